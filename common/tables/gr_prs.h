// GR_PRS (table 26, one record): the earth pressure settings, entered on the form "gr_prs"
// and listed by the report.
#pragma once

#include <cstddef>
#include <cstdint>

struct GrPrs {
  float k0;             // coefficient of earth pressure at rest
  float soil_weight;    // unit weight of the soil, kN/m3
  float surcharge;      // surcharge on the ground, kN/m2
  float water_level;    // ground water level below the ground, m
  uint8_t unused16[32];
};
static_assert(sizeof(GrPrs) == 48);
static_assert(offsetof(GrPrs, soil_weight) == 4);
static_assert(offsetof(GrPrs, surcharge) == 8);
static_assert(offsetof(GrPrs, water_level) == 12);
