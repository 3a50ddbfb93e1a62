// WEBASE (table 20, one record): the output scale record: the project's texts of the report,
// the output counts of storeys and spans and the designer block.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kWebaseText = 64;  // every text field, NUL-padded

struct Webase {
  char name[kWebaseText];          // building name
  char site[kWebaseText];          // +64, building site
  char use[kWebaseText];           // +128, use of the building
  char designer[kWebaseText];      // +192, structural designer
  char project_name[kWebaseText];  // +256, the project name of the report's pages
  int16_t above;                   // +320
  int16_t basement;
  int16_t penthouse;
  int16_t spans_x;
  int16_t spans_y;                 // +328
  uint8_t own_building_area;       // +330, 1: the stored building area is used
  uint8_t own_floor_area;          // +331, 1: the stored total floor area is used
  float building_area;             // +332, m2
  float floor_area;                // +336, m2
  uint8_t unused1[24];
  char block[12][kWebaseText];     // +364, the designer block: four rows of three, row by row
  uint8_t unused2[240];
};
static_assert(sizeof(Webase) == 1372);
static_assert(offsetof(Webase, site) == 64);
static_assert(offsetof(Webase, use) == 128);
static_assert(offsetof(Webase, designer) == 192);
static_assert(offsetof(Webase, project_name) == 256);
static_assert(offsetof(Webase, above) == 320);
static_assert(offsetof(Webase, spans_y) == 328);
static_assert(offsetof(Webase, own_building_area) == 330);
static_assert(offsetof(Webase, own_floor_area) == 331);
static_assert(offsetof(Webase, building_area) == 332);
static_assert(offsetof(Webase, floor_area) == 336);
static_assert(offsetof(Webase, block) == 364);
