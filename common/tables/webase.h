// WEBASE (table 20): the output scale record: the project name, the output counts of
// storeys and spans and the blocks of the report settings.
#pragma once

#include <cstddef>
#include <cstdint>

struct Webase {
  char name[31];          // the project name, NUL-terminated
  uint8_t unused0[161];
  char designer[64];      // +192: the structural designer's name, NUL-terminated or full
  char project_name[64];  // +256: the project name of the status bar, NUL-padded
  int16_t above;          // +320
  int16_t basement;
  int16_t penthouse;
  int16_t spans_x;
  int16_t spans_y;        // +328
  int16_t word330;        // cleared for data before 1.03
  int32_t word332;
  int32_t word336;
  uint8_t unused1[24];
  uint8_t block[4][192];  // +364, +556, +748, +940
  uint8_t unused2[240];
};
static_assert(sizeof(Webase) == 1372);
static_assert(offsetof(Webase, designer) == 192);
static_assert(offsetof(Webase, project_name) == 256);
static_assert(offsetof(Webase, above) == 320);
static_assert(offsetof(Webase, spans_y) == 328);
static_assert(offsetof(Webase, word330) == 330);
static_assert(offsetof(Webase, word332) == 332);
static_assert(offsetof(Webase, word336) == 336);
static_assert(offsetof(Webase, block) == 364);
