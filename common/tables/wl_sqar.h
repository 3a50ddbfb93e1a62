// WL_SQAR (table 85): the per-member settings of one element (record n belongs to element
// n), as the plan editor stores them: one item per member piece.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kWlSqarItems = 22;

// Bits of an item's kind flags.
namespace sq_flag {
constexpr uint8_t column = 0x01;      // column-type piece
constexpr uint8_t other = 0x02;       // any other piece
constexpr uint8_t foundation = 0x04;  // foundation piece
constexpr uint8_t selected = 0x10;    // selected in the per-member settings editor
}  // namespace sq_flag

struct WlSqarItem {
  // The piece's outline for drawing and picking, world mm (x, y, z): bottom-start,
  // bottom-end, top-end, top-start, and bottom-start again.
  int32_t outline[5][3];
  uint8_t x;              // grid position and piece of the member
  uint8_t y;
  uint8_t level;
  uint8_t piece;
  uint8_t kind;           // sq_flag bits
  uint8_t section_out;    // section output switch
  int16_t beam_bar;       // beam reinforcement list
  float inflection;       // inflection-point height ratio
  uint8_t transfer;       // stress-transfer switch
  uint8_t wing_wall;      // wing-wall switch
  uint8_t unused74[2];
  int16_t beam_section;   // beam section list
  int16_t footing;        // foundation load concentration list
  int16_t col_load;       // column load number of a foundation column piece at the last run
  int16_t wall_bar;       // wall reinforcement list
  int16_t shear_bar;      // wall shear reinforcement list
  int16_t ground_beam;    // foundation beam data
  float dt;               // Dt, m
  uint8_t unused92[20];
};
static_assert(sizeof(WlSqarItem) == 112);
static_assert(offsetof(WlSqarItem, outline) == 0);
static_assert(offsetof(WlSqarItem, x) == 60);
static_assert(offsetof(WlSqarItem, piece) == 63);
static_assert(offsetof(WlSqarItem, kind) == 64);
static_assert(offsetof(WlSqarItem, section_out) == 65);
static_assert(offsetof(WlSqarItem, beam_bar) == 66);
static_assert(offsetof(WlSqarItem, inflection) == 68);
static_assert(offsetof(WlSqarItem, transfer) == 72);
static_assert(offsetof(WlSqarItem, wing_wall) == 73);
static_assert(offsetof(WlSqarItem, beam_section) == 76);
static_assert(offsetof(WlSqarItem, footing) == 78);
static_assert(offsetof(WlSqarItem, col_load) == 80);
static_assert(offsetof(WlSqarItem, wall_bar) == 82);
static_assert(offsetof(WlSqarItem, shear_bar) == 84);
static_assert(offsetof(WlSqarItem, ground_beam) == 86);
static_assert(offsetof(WlSqarItem, dt) == 88);

struct WlSqar {
  WlSqarItem item[kWlSqarItems];
  int16_t count;          // items in use
  int8_t line_shift;      // pending shift of every item's grid position, in grid lines
  uint8_t unused2467;
};
static_assert(sizeof(WlSqar) == 2468);
static_assert(offsetof(WlSqar, count) == 2464);
static_assert(offsetof(WlSqar, line_shift) == 2466);
