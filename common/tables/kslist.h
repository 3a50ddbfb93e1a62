// Foundation load-concentration list KSLIST: one list gathers the wall columns whose loads a
// footing or pile cap carries. Written by the input and recognition programs; the foundation
// step adds the summed forces and the numbers of the point and of the spread-footing design.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKslistMembers = 100;  // member slots of one list

struct KslistRecord {
  char name[8];                     // list name
  uint8_t reserved8[2];
  int16_t member_count;
  int32_t centre_position;          // footing centre along the member, mm; 9999999 = middle
  int16_t members[kKslistMembers];  // 1-based KW_KJC record numbers; 0 or negative = empty
  float shares[kKslistMembers];     // share of each member, percent
  int16_t pile_list;                // 1-based FTPIL record
  int16_t pile_count_list;          // 1-based FTPIND record
  uint8_t reserved620[8];
  float added_load;                 // kN
  int16_t footing_list;             // 1-based FTFTIN record
  uint8_t footing_kind;             // 1 = spread footing
  uint8_t adjacent_site;            // adjacent-site flag
  float seismic_x[2];               // seismic axial forces in X, first and second case, kN
  float seismic_y[2];               // the same in Y
  float n_long_sum;                 // summed long-term axial force, kN
  int16_t point;                    // foundation point number
  uint8_t reserved658[2];
  float ns_sum;                     // summed N_S, kN
  int16_t spread_design;            // spread-footing design record number
  uint8_t reserved666[110];
};

static_assert(sizeof(KslistRecord) == 776);
static_assert(offsetof(KslistRecord, name) == 0);
static_assert(offsetof(KslistRecord, member_count) == 10);
static_assert(offsetof(KslistRecord, centre_position) == 12);
static_assert(offsetof(KslistRecord, members) == 16);
static_assert(offsetof(KslistRecord, shares) == 216);
static_assert(offsetof(KslistRecord, pile_list) == 616);
static_assert(offsetof(KslistRecord, pile_count_list) == 618);
static_assert(offsetof(KslistRecord, added_load) == 628);
static_assert(offsetof(KslistRecord, footing_list) == 632);
static_assert(offsetof(KslistRecord, footing_kind) == 634);
static_assert(offsetof(KslistRecord, adjacent_site) == 635);
static_assert(offsetof(KslistRecord, seismic_x) == 636);
static_assert(offsetof(KslistRecord, seismic_y) == 644);
static_assert(offsetof(KslistRecord, n_long_sum) == 652);
static_assert(offsetof(KslistRecord, point) == 656);
static_assert(offsetof(KslistRecord, ns_sum) == 660);
static_assert(offsetof(KslistRecord, spread_design) == 664);
