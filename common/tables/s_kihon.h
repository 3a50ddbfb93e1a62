// Vertical bearing summary S_KIHON: one record per pile point designed by the vertical
// bearing step, with the forces, capacities, counts and sizes of its three pile-type slots.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kSKihonSlots = 3;

struct SKihonRecord {
  char point_name[8];                   // the first 8 bytes of the foundation point record
  float n_long;                         // long-term axial force N
  float dx[2];                          // X increments, positive and negative
  float dy[2];                          // Y increments, positive and negative
  float design_long[kSKihonSlots];      // long-term design force of the footing, N + W
  float seismic[kSKihonSlots][2];       // largest and smallest seismic design force
  float capacity[kSKihonSlots][2];      // design capacity of the footing, long-term and short-term
  float ratio[kSKihonSlots][2];         // long-term and short-term ratio of force to capacity
  float weight[kSKihonSlots];           // footing weight W
  float diameter[kSKihonSlots];         // pile diameter, mm
  int16_t pile_list;
  int16_t pile_count[kSKihonSlots];
  int16_t row[kSKihonSlots];            // size row number, 1-based
  int16_t stamp150;                     // filled by the foundation driver
  int16_t stamp152;                     // filled by the foundation driver
  uint8_t formula_kind[kSKihonSlots];   // formula kind of the slot's pile-type block
  uint8_t done;                         // 1
  uint8_t reserved158[14];
};

static_assert(sizeof(SKihonRecord) == 172);
static_assert(offsetof(SKihonRecord, point_name) == 0);
static_assert(offsetof(SKihonRecord, n_long) == 8);
static_assert(offsetof(SKihonRecord, dx) == 12);
static_assert(offsetof(SKihonRecord, dy) == 20);
static_assert(offsetof(SKihonRecord, design_long) == 28);
static_assert(offsetof(SKihonRecord, seismic) == 40);
static_assert(offsetof(SKihonRecord, capacity) == 64);
static_assert(offsetof(SKihonRecord, ratio) == 88);
static_assert(offsetof(SKihonRecord, weight) == 112);
static_assert(offsetof(SKihonRecord, diameter) == 124);
static_assert(offsetof(SKihonRecord, pile_list) == 136);
static_assert(offsetof(SKihonRecord, pile_count) == 138);
static_assert(offsetof(SKihonRecord, row) == 144);
static_assert(offsetof(SKihonRecord, stamp150) == 150);
static_assert(offsetof(SKihonRecord, stamp152) == 152);
static_assert(offsetof(SKihonRecord, formula_kind) == 154);
static_assert(offsetof(SKihonRecord, done) == 157);

// Whether slot s holds piles whose load passes their capacity, long or short term, both
// capacities being there (a capacity under 0.00001 carries nothing and is a fault of its
// own): a given pile count, or a fixed row whose search ran out of piles, kept as given.
inline bool s_kihon_overloaded(const SKihonRecord& k, int s) {
  constexpr double kNoCapacity = 0.00001;
  return k.capacity[s][0] >= kNoCapacity && k.capacity[s][1] >= kNoCapacity &&
         (k.ratio[s][0] > 1.0f || k.ratio[s][1] > 1.0f);
}
