// Mat foundation beam pieces KW_BTB (load points of the mat) and their strip foundation twins
// KW_BTBN (the same layout): written by the mat and strip foundation steps.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwBtbRecord {
  int16_t x, y;          // grid position
  int16_t storey;        // storey index
  int16_t piece;         // piece index in the cell's WL_ELM record
  float weight;          // weight of the beam, kN
  int32_t length12;      // mm
  int32_t length16;      // mm
  float value20;
  float value24;
  float dx, dy;          // distance from the centre of area of the contact area, m
  float pressure;        // contact pressure
  uint8_t active;        // 1 while the point belongs to the contact area
  uint8_t bearing;       // strip foundation: what carries the point (kStripPoint...)
  uint8_t reserved42[2];
  int32_t member;        // member number, from 0
  uint8_t reserved48[120];
};

static_assert(sizeof(KwBtbRecord) == 168);
static_assert(offsetof(KwBtbRecord, storey) == 4);
static_assert(offsetof(KwBtbRecord, piece) == 6);
static_assert(offsetof(KwBtbRecord, weight) == 8);
static_assert(offsetof(KwBtbRecord, length12) == 12);
static_assert(offsetof(KwBtbRecord, length16) == 16);
static_assert(offsetof(KwBtbRecord, value20) == 20);
static_assert(offsetof(KwBtbRecord, value24) == 24);
static_assert(offsetof(KwBtbRecord, dx) == 28);
static_assert(offsetof(KwBtbRecord, pressure) == 36);
static_assert(offsetof(KwBtbRecord, active) == 40);
static_assert(offsetof(KwBtbRecord, bearing) == 41);
static_assert(offsetof(KwBtbRecord, member) == 44);

// What carries a load point of the strip foundation. Only a point on a footing that bears has
// a contact pressure: a wall whose list is a pile list stands on its piles, a wall named by no
// footing list stands on no footing (its load reaches no ground of this check).
enum : uint8_t {
  kStripPointNoFooting = 0,  // named by no footing list
  kStripPointOnFooting = 1,  // on a footing, its pressure judged
  kStripPointPile = 2,       // named by a pile list: its piles carry it
  kStripPointLifted = 3,     // on the part of a strip that bears nothing
  kStripPointOverturns = 4,  // on a strip whose load stands outside it
  kStripPointBeside = 5,     // named by a footing list, but beside its footing
};
