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
  uint8_t reserved60[28];
  int16_t panel_count;               // slab panels (strip footings) listed
  int16_t panels[kKwBetaPanels];     // 0-based KW_BTS (KW_BTSN) records
};

static_assert(sizeof(KwBetaRecord) == 1244);
static_assert(offsetof(KwBetaRecord, storey) == 0);
static_assert(offsetof(KwBetaRecord, values) == 4);
static_assert(offsetof(KwBetaRecord, panel_count) == 88);
static_assert(offsetof(KwBetaRecord, panels) == 90);

// The float of values at a byte offset of the record (4 to 56).
constexpr int kw_beta_value(int offset) { return (offset - 4) / 4; }
