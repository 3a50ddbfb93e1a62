// Spread footing design T_DKISO: one record per designed spread footing, direction j (0 X,
// 1 Y) and seismic case k (0, 1). Written in SI by the footing design of the foundation step.
#pragma once

#include <cstddef>
#include <cstdint>

// Result blocks of 40 bytes per direction: the long-term value at [j][0], the seismic case k
// at [j][2 + 2k].
constexpr int kTDkisoBlock = 10;

struct TDkisoRecord {
  float lx, ly;                            // m
  float depth[2];                          // D, m, twice
  float q;                                 // kN/m2
  float h;                                 // m
  float w;                                 // kN/m3
  uint8_t reserved28[24];
  float a[3];                              // cm
  float limits[2];                         // long- and short-term limits of the contact pressure,
                                           // kN/m2 (floats 56 and 60 of the foundation settings)
  uint8_t reserved72[8];
  float lever[2];                          // lever arm j = 7/8 d, m, twice
  uint8_t reserved88[8];
  float n_w[2];                            // N + W per direction, kN
  float n_w_k[2][4];                       // N + W + Nk: [j][k]
  float moment[2];                         // long-term moment per direction, kN m per m
  float moment_k[2][4];                    // seismic moment: [j][k]
  float shear[2];                          // long-term shear per direction, kN per m
  float shear_k[2][4];                     // seismic shear: [j][k]
  uint8_t reserved216[1360];
  float pressure_e[2][kTDkisoBlock];       // contact pressure with the footing weight
  float pressure[2][kTDkisoBlock];         // without it
  uint8_t reserved1736[320];
  float bar_area[2][kTDkisoBlock];         // required bar area
  uint8_t reserved2136[80];
  float bar_perimeter[2][kTDkisoBlock];    // required bar perimeter
  uint8_t reserved2296[160];
  float tau[2][kTDkisoBlock];              // shear stress
  uint8_t reserved2536[266];
  uint8_t bar_size;                        // bar size code
  uint8_t bar_code2;                       // second code of the footing list
  char name[8];                            // list name
  uint8_t reserved2812[40];
  int16_t list;                            // 1-based KSLIST record
  uint8_t reserved2854[2];
};

static_assert(sizeof(TDkisoRecord) == 2856);
static_assert(offsetof(TDkisoRecord, lx) == 0);
static_assert(offsetof(TDkisoRecord, ly) == 4);
static_assert(offsetof(TDkisoRecord, depth) == 8);
static_assert(offsetof(TDkisoRecord, q) == 16);
static_assert(offsetof(TDkisoRecord, h) == 20);
static_assert(offsetof(TDkisoRecord, w) == 24);
static_assert(offsetof(TDkisoRecord, a) == 52);
static_assert(offsetof(TDkisoRecord, limits) == 64);
static_assert(offsetof(TDkisoRecord, lever) == 80);
static_assert(offsetof(TDkisoRecord, n_w) == 96);
static_assert(offsetof(TDkisoRecord, n_w_k) == 104);
static_assert(offsetof(TDkisoRecord, moment) == 136);
static_assert(offsetof(TDkisoRecord, moment_k) == 144);
static_assert(offsetof(TDkisoRecord, shear) == 176);
static_assert(offsetof(TDkisoRecord, shear_k) == 184);
static_assert(offsetof(TDkisoRecord, pressure_e) == 1576);
static_assert(offsetof(TDkisoRecord, pressure) == 1656);
static_assert(offsetof(TDkisoRecord, bar_area) == 2056);
static_assert(offsetof(TDkisoRecord, bar_perimeter) == 2216);
static_assert(offsetof(TDkisoRecord, tau) == 2456);
static_assert(offsetof(TDkisoRecord, bar_size) == 2802);
static_assert(offsetof(TDkisoRecord, bar_code2) == 2803);
static_assert(offsetof(TDkisoRecord, name) == 2804);
static_assert(offsetof(TDkisoRecord, list) == 2852);
