// WKIBO (table 6): the project record: name, storeys, spans and the unit flag.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kProjectNameMax = 30;  // characters of the project name

struct Wkibo {
  char name[kProjectNameMax + 1];  // NUL-terminated
  uint8_t unused0;
  int16_t above;      // storeys above ground
  int16_t basement;
  int16_t penthouse;
  int16_t spans_x;
  int16_t spans_y;
  uint8_t unit_flag;  // 1: SI units; 0: gravitational units of the releases up to 1.58
  uint8_t unused1[33];
};
static_assert(sizeof(Wkibo) == 76);
static_assert(offsetof(Wkibo, above) == 32);
static_assert(offsetof(Wkibo, basement) == 34);
static_assert(offsetof(Wkibo, penthouse) == 36);
static_assert(offsetof(Wkibo, spans_x) == 38);
static_assert(offsetof(Wkibo, spans_y) == 40);
static_assert(offsetof(Wkibo, unit_flag) == 42);
