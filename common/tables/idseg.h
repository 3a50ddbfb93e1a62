// IDSEG (table 1): one cell of the plan grid per grid position (x, y, level), at entry
// x + X (y + Y level). Odd indices lie on grid lines: a cell is a node (both odd), a segment
// (one odd) or a panel (both even).
#pragma once

#include <cstddef>
#include <cstdint>

namespace cell_kind {
constexpr uint8_t node = 1;
constexpr uint8_t segment = 2;
constexpr uint8_t panel = 4;
constexpr uint8_t inserted = 8;  // made by a grid-line insertion until the floor tool resets kinds
}  // namespace cell_kind

// Flag bits of a node cell.
namespace node_flag {
constexpr uint32_t cantilever_beam = 0x1;
constexpr uint32_t state_x = 0x100;  // node state "X", set on every inner node of a new grid
constexpr uint32_t state_y = 0x200;
}  // namespace node_flag

// Flag bits of a segment cell.
namespace segment_flag {
constexpr uint32_t wall = 0x1;                // the segment has a wall (and a wall list)
constexpr uint32_t opening = 0x2;
constexpr uint32_t beam = 0x4;
constexpr uint32_t cantilever_slab = 0x8;
constexpr uint32_t special_load = 0x10;       // kind k: 0x10 << k
constexpr uint32_t lower_cantilever_slab = 0x400;
constexpr uint32_t wall_face = 0x10000;       // the wall's face offset is set
constexpr uint32_t beam_face = 0x20000;
constexpr uint32_t end_shift = 0x1000000;     // either bit: the segment carries end shifts
constexpr uint32_t end_shift2 = 0x2000000;
constexpr uint32_t merged_away = 0x8000000;   // merged away by a node merge: out of every scan
}  // namespace segment_flag

// Flag bits of a panel cell.
namespace panel_flag {
constexpr uint32_t slab = 0x1;              // one slab over the panel range
constexpr uint32_t small_beams = 0x2;       // slab labelled per piece
constexpr uint32_t floor_panel = 0x8;       // a floor panel of the floor-cell sums
constexpr uint32_t lower_slab = 0x10;
constexpr uint32_t lower_slab_pieces = 0x20;
}  // namespace panel_flag

struct IdSeg {
  uint8_t kind;        // cell_kind
  uint8_t pad[3];
  int32_t record;      // node, segment or panel record; a margin cell's name record
  int32_t own_record;  // a merged node's own node record
  uint32_t flags;      // member bits by kind
  int32_t element;     // element number written by the recognition program
  int32_t unused[4];
};
static_assert(sizeof(IdSeg) == 36);
static_assert(offsetof(IdSeg, record) == 4);
static_assert(offsetof(IdSeg, own_record) == 8);
static_assert(offsetof(IdSeg, flags) == 12);
static_assert(offsetof(IdSeg, element) == 16);
