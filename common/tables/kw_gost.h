// KW_GOSTC (table 125, walls) and KW_GOSTG (table 126, girders and wall girders): the section
// properties of the stress model's members, one record per member at its member number.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwGost {
  char name[10];        // member label; first byte 0 for an empty record
  uint8_t reserved10[4];
  int16_t line;         // line index
  int16_t direction;    // 0 X, 1 Y
  int16_t storey;       // storey number
  int16_t width;        // b, mm (walls: thickness)
  int16_t depth;        // D, mm (walls: length)
  float span;           // girder-line length, m; walls 0
  float A;              // area, m2
  uint8_t reserved32[4];
  float I0;             // D^3 b / 12, m4
  float I;              // effective second moment of area, m4
  float A2;             // the area again, m2
  float reserved48;
  float st;             // stiffness ratio
};
static_assert(sizeof(KwGost) == 56);
static_assert(offsetof(KwGost, line) == 14);
static_assert(offsetof(KwGost, direction) == 16);
static_assert(offsetof(KwGost, storey) == 18);
static_assert(offsetof(KwGost, width) == 20);
static_assert(offsetof(KwGost, depth) == 22);
static_assert(offsetof(KwGost, A) == 28);
static_assert(offsetof(KwGost, I0) == 36);
static_assert(offsetof(KwGost, I) == 40);
static_assert(offsetof(KwGost, A2) == 44);
static_assert(offsetof(KwGost, st) == 52);
