// KW_CHIHAN (table 164): the floor-cell sums of the axial-force step, one record per floor
// panel of every level in the order the panels are visited, lowest level first: the panel's
// area, the axial forces of the walls on its sides and the pressure they give with its mat
// value. The reserved bytes are written as zeros.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwChihan {
  int16_t x;            // grid x index of the panel cell / 2
  int16_t y;            // grid y index / 2
  int16_t z;            // level
  int16_t far_x;        // far corner x / 2
  int16_t far_y;        // far corner y / 2
  uint8_t reserved10[2];
  float B;              // side load: the wall forces on the panel's sides, kN
  float A;              // area of the panel, m2
  float w;              // the panel's mat value
  float pressure;       // (B + w A) / A, 0 for a panel of no area
  uint8_t reserved28[28];
};
static_assert(sizeof(KwChihan) == 56);
static_assert(offsetof(KwChihan, far_x) == 6);
static_assert(offsetof(KwChihan, far_y) == 8);
static_assert(offsetof(KwChihan, B) == 12);
static_assert(offsetof(KwChihan, A) == 16);
static_assert(offsetof(KwChihan, w) == 20);
static_assert(offsetof(KwChihan, pressure) == 24);
static_assert(offsetof(KwChihan, reserved28) == 28);
