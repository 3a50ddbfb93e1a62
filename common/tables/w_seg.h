// W_SEG (table 3): the segment record of the plan grid, one per segment cell, and the
// cantilever-slab block that it and W_SEG2 hold.
#pragma once

#include <cstddef>
#include <cstdint>

// One side of a cantilever slab along a segment.
struct CantileverSlabBlock {
  int16_t side;        // 0: +90 degrees from the segment direction, else -90
  int16_t slab_list;   // list record + 1
  int16_t start;       // offset from the segment's start, mm
  int16_t length;      // mm
  int16_t projection;  // mm
  int16_t unused0;
  int32_t panel_value;
  uint8_t unused1[12];
};
static_assert(sizeof(CantileverSlabBlock) == 28);
static_assert(offsetof(CantileverSlabBlock, projection) == 8);
static_assert(offsetof(CantileverSlabBlock, panel_value) == 12);

struct WSeg {
  int32_t wall_list;        // word 0: list record + 1, 0 none
  int32_t opening_list;     // word 1
  int32_t beam_list;        // word 2
  int32_t special_load[4];  // words 3-6: list in the low 16 bits, further spans in the high
  int32_t wall_face;        // word 7: wall face offset, mm
  int32_t beam_face;        // word 8: beam face offset, mm
  int32_t word9;
  int32_t mlwll;            // word 10: wall reinforcement master
  int32_t mlgir;            // word 11: beam reinforcement master
  int32_t slab_bar;         // word 12: slab-bar list
  int32_t mhiwll;           // word 13: wall shear reinforcement master
  int32_t wall_column;      // word 14: wall-column setting
  int32_t word15;
  CantileverSlabBlock cantilever[2];  // +64: the two sides
  int16_t end_offset[4];    // 16-bit words 60-63: start-end along y, along x; far-end along y, along x
  uint8_t unused[20];
};
static_assert(sizeof(WSeg) == 148);
static_assert(offsetof(WSeg, special_load) == 12);
static_assert(offsetof(WSeg, wall_face) == 28);
static_assert(offsetof(WSeg, mlwll) == 40);
static_assert(offsetof(WSeg, mlgir) == 44);
static_assert(offsetof(WSeg, slab_bar) == 48);
static_assert(offsetof(WSeg, mhiwll) == 52);
static_assert(offsetof(WSeg, wall_column) == 56);
static_assert(offsetof(WSeg, cantilever) == 64);
static_assert(offsetof(WSeg, end_offset) == 120);
