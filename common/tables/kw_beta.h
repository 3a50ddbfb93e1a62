// Mat foundation records KW_BETA (one per storey with a mat foundation) and their strip
// foundation twins KW_BETAN: the storey's totals and the list of its slab panels (strip
// footings). Written by the mat and strip foundation steps.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kKwBetaValues = 14;   // floats 4..56
constexpr int kKwBetaPanels = 577;  // panel indices the record holds

struct KwBetaRecord {
  int16_t storey;                    // storey index of the plan grid
  uint8_t reserved2[2];
  float values[kKwBetaValues];       // totals and X/Y values of the contact pressure tables, offsets 4..56
  float values60[7];                 // r, Ip, the two eccentricity ratios, Mx, My, sigma0: 60..84
  int16_t panel_count;               // slab panels (strip footings) listed
  int16_t panels[kKwBetaPanels];     // 0-based KW_BTS (KW_BTSN) records
};

static_assert(sizeof(KwBetaRecord) == 1244);
static_assert(offsetof(KwBetaRecord, storey) == 0);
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
