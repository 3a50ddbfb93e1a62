// S_SEG (table 4): the panel record of the plan grid, one per panel cell, as the slab
// tools fill it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int32_t kSegRemovedMark = -999;  // first word of a record being compacted away

struct SSeg {
  int32_t mark;               // kSegRemovedMark while compaction removes the record
  uint8_t unused0[56];
  int32_t region_code;        // +60
  uint16_t beam_flags;        // +64: direction bits 0-1, swapped, division edge, equal, reference edge
  int16_t beam_count;         // +66: small beams, 0 to 5
  int16_t beam_list[5];       // +68: list record + 1
  int16_t strip_slab[6];      // +78
  int16_t spacing[5];         // +90, mm
  int16_t ref_x_index;        // +100: far corner of an owner, owner of a covered panel
  int16_t ref_y_index;        // +102
  int32_t ref_x;              // +104, mm
  int32_t ref_y;
  int32_t ref_z;
  int16_t beam_table[7][6];   // +116: two end points relative to the reference point
  int16_t lower_slab[6];      // +200
  uint8_t unused1[4];
  float beta;                 // +216
  int16_t mat_link;           // +220: KW_BTS record + 1 of the mat panel, in memory only
  uint8_t unused2[10];
};
static_assert(sizeof(SSeg) == 232);
static_assert(offsetof(SSeg, region_code) == 60);
static_assert(offsetof(SSeg, beam_flags) == 64);
static_assert(offsetof(SSeg, beam_count) == 66);
static_assert(offsetof(SSeg, beam_list) == 68);
static_assert(offsetof(SSeg, strip_slab) == 78);
static_assert(offsetof(SSeg, spacing) == 90);
static_assert(offsetof(SSeg, ref_x_index) == 100);
static_assert(offsetof(SSeg, ref_x) == 104);
static_assert(offsetof(SSeg, ref_z) == 112);
static_assert(offsetof(SSeg, beam_table) == 116);
static_assert(offsetof(SSeg, lower_slab) == 200);
static_assert(offsetof(SSeg, beta) == 216);
static_assert(offsetof(SSeg, mat_link) == 220);

// The mat slab list: ten slab-list numbers from +200, running on over the words after
// lower_slab, which the mat foundation reads as one list.
constexpr int kSSegMatSlabs = 10;
inline int16_t sseg_mat_slab(const SSeg& s, int i) {
  int16_t v;
  std::memcpy(&v, reinterpret_cast<const unsigned char*>(&s) + offsetof(SSeg, lower_slab) + 2 * i, sizeof v);
  return v;
}
