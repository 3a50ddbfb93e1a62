// Mat foundation records KW_BETA (one per storey with a mat foundation) and their strip
// foundation twins KW_BETAN: the storey's totals and the list of its slab panels (strip
// footings). Written by the mat and strip foundation steps.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKwBetaValues = 14;   // floats 4..56
constexpr int kKwBetaPanels = 577;  // panel indices the record holds

// The contact area's verdict. The ground takes pressure only: where the straight-line
// pressure that carries the load turns to tension in the area still bearing, the pressures are
// those found over that area with none negative (part of it then bears nothing); where the
// load's centre lies outside that area no pressure without tension can carry it and the mat
// overturns (NG); where no pressure without tension was found the mat is NG as lifting.
constexpr uint8_t kBetaContactBears = 0;       // straight-line pressure, compression everywhere
constexpr uint8_t kBetaContactNoTension = 1;   // pressures found with no tension
constexpr uint8_t kBetaContactOverturns = 2;   // NG: the load's centre outside the bearing area
constexpr uint8_t kBetaContactUnsolved = 3;    // NG: no pressure without tension found

struct KwBetaRecord {
  int16_t storey;                    // storey index of the plan grid
  uint8_t contact;                   // the contact area's verdict after the passes (kBetaContact...)
  uint8_t reserved3;
  float values[kKwBetaValues];       // totals and X/Y values of the contact pressure tables, offsets 4..56
  float values60[7];                 // r, Ip, the two eccentricity ratios, Mx, My, sigma0: 60..84
  int16_t panel_count;               // slab panels (strip footings) listed
  int16_t panels[kKwBetaPanels];     // 0-based KW_BTS (KW_BTSN) records
};

static_assert(sizeof(KwBetaRecord) == 1244);
static_assert(offsetof(KwBetaRecord, storey) == 0);
static_assert(offsetof(KwBetaRecord, contact) == 2);
static_assert(offsetof(KwBetaRecord, values) == 4);
static_assert(offsetof(KwBetaRecord, values60) == 60);
static_assert(offsetof(KwBetaRecord, panel_count) == 88);
static_assert(offsetof(KwBetaRecord, panels) == 90);

// The float of values at a byte offset of the record (4 to 56).
constexpr int kw_beta_value(int offset) { return (offset - 4) / 4; }

// The float of the record at a byte offset, 4 to 84.
inline float& kw_beta_at(KwBetaRecord& r, int offset) {
  return offset < 60 ? r.values[(offset - 4) / 4] : r.values60[(offset - 60) / 4];
}
