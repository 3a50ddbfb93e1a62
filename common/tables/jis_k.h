// JIS_K (table 25, one record): the seismic, wind and load calculation settings, entered on
// the input program's form "jis_k".
#pragma once

#include <cstddef>
#include <cstdint>

struct JisK {
  int32_t height;            // building height, mm
  int32_t eaves_height;      // mm (÷ 1000 on the overview sheet)
  int32_t period_height;     // building height for the natural period, mm
  int32_t ground_offset;     // ground level offset, mm
  float penthouse_k;         // seismic coefficient of the penthouse levels
  float zone_z;              // zone factor Z (also on the required wall quantity)
  float soil_tc;             // soil period Tc, s
  float co[2];               // standard shear coefficient Co, X and Y
  float ci_factor;           // factor on every computed Ci and basement coefficient
  float period[2];           // natural period T, X and Y; 0: computed
  uint8_t unused48[3];
  uint8_t col_run_sw;        // 1 every storey by itself, 2 a wall on a slender wall below is slender too
  uint8_t unused52[4];
  float transfer_angle;      // load transfer angle between storeys, degrees
  float end_moment_factor;   // beam design forces: factor of the end moments
  float centre_moment_factor;  // and of the centre moments
  uint8_t gl_end_sw;         // not 0: the girder-line end lengths apply
  uint8_t gl_end_div;        // an end length is at most the girder depth / this
  uint8_t terrain;           // terrain category 1 to 4
  uint8_t byte71;            // THK_CHK_SW2: 1 checks the minimum wall thickness (with route 1)
  uint8_t unused72[12];
  int16_t wind_speed;        // basic wind speed, m/s
  uint8_t byte86;            // THK_CHK_SW, the calculation route: 1 route 1, else route 3
  uint8_t byte87;            // set to 3 by the migration of old data; read by no program
  float value88;             // tolerance angle for collinear members, degrees; negative: 15
  uint8_t unused92[16];
};
static_assert(sizeof(JisK) == 108);
static_assert(offsetof(JisK, eaves_height) == 4);
static_assert(offsetof(JisK, period_height) == 8);
static_assert(offsetof(JisK, ground_offset) == 12);
static_assert(offsetof(JisK, penthouse_k) == 16);
static_assert(offsetof(JisK, zone_z) == 20);
static_assert(offsetof(JisK, soil_tc) == 24);
static_assert(offsetof(JisK, co) == 28);
static_assert(offsetof(JisK, ci_factor) == 36);
static_assert(offsetof(JisK, period) == 40);
static_assert(offsetof(JisK, col_run_sw) == 51);
static_assert(offsetof(JisK, transfer_angle) == 56);
static_assert(offsetof(JisK, end_moment_factor) == 60);
static_assert(offsetof(JisK, centre_moment_factor) == 64);
static_assert(offsetof(JisK, gl_end_sw) == 68);
static_assert(offsetof(JisK, gl_end_div) == 69);
static_assert(offsetof(JisK, terrain) == 70);
static_assert(offsetof(JisK, byte71) == 71);
static_assert(offsetof(JisK, wind_speed) == 84);
static_assert(offsetof(JisK, byte86) == 86);
static_assert(offsetof(JisK, byte87) == 87);
static_assert(offsetof(JisK, value88) == 88);
