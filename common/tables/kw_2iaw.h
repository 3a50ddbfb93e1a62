// KW_2IAW (table 131): the wall quantity of every level that is not a penthouse, one record
// per level from the top, written whole by the wall-quantity step. The names of the step
// that writes it are given beside each field.
#pragma once

#include <cstddef>
#include <cstdint>

// Result code bits of the required quantity (mark): the thickness factor differs from 1,
// the zone factor, the concrete-strength factor, the floor value.
namespace iaw_code {
constexpr uint8_t thickness = 1, zone = 2, strength = 4, floor = 8;
}  // namespace iaw_code

// Judgement bits (checks, H).
namespace iaw_check {
constexpr int16_t quantity_x = 1, quantity_y = 2, section_x = 4, section_y = 8;
// Set where a bearing wall of the direction is thinner than the level's minimum thickness.
constexpr int16_t thin_x = 0x10, thin_y = 0x20;
}  // namespace iaw_check

struct Kw2iaw {
  char name[10];       // KNAME: level name, NUL-terminated
  uint8_t mark[2];     // RCX, RCY: result codes of the required quantity (iaw_code)
  int16_t zid;         // the level's storey number Z
  int16_t checks;      // H: judgement bits (iaw_check)
  float Si;            // floor area, m2
  float Wi;            // TWi of the level
  float Ai;
  float Niaw;          // required wall cross-section per floor area
  float Nlw[2];        // the base required quantity L0, stored twice (cm/m2)
  float L[2];          // LX, LY: wall length, cm
  float KX;            // required quantity, cm/m2; the equivalent length (cm) when the level
  float KY;            // has no defined concrete
  float quantity[2];   // SX, SY: wall cross-section, cm2
};
static_assert(sizeof(Kw2iaw) == 64);
static_assert(offsetof(Kw2iaw, mark) == 10);
static_assert(offsetof(Kw2iaw, zid) == 12);
static_assert(offsetof(Kw2iaw, checks) == 14);
static_assert(offsetof(Kw2iaw, Si) == 16);
static_assert(offsetof(Kw2iaw, Wi) == 20);
static_assert(offsetof(Kw2iaw, Ai) == 24);
static_assert(offsetof(Kw2iaw, Niaw) == 28);
static_assert(offsetof(Kw2iaw, Nlw) == 32);
static_assert(offsetof(Kw2iaw, L) == 40);
static_assert(offsetof(Kw2iaw, KX) == 48);
static_assert(offsetof(Kw2iaw, KY) == 52);
static_assert(offsetof(Kw2iaw, quantity) == 56);
