// KW_FOGKM (table 176, cleared, records numbered from 1 in writing order): the member end
// forces a foundation beam takes from the ground contact pressure under it and from the
// reactions and head moments of its piles, one record per girder element resting on
// footings. Written by the foundation step in SI (kN, kN·m, kN/m2, m); the foundation beam
// check adds them to the beam's own forces and the drawings show them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/kw_fog.h"

// One set of end forces: moments at the left end, mid-span and right end, shears at both ends.
struct KwFogkmSet {
  float ML;
  float MC;
  float MR;
  float QL;
  float QR;
};
static_assert(sizeof(KwFogkmSet) == 20);

inline constexpr int kFogkmPileHeadSets = 2;

struct KwFogkm {
  // Cases 0 long term, 1 snow, 2 first seismic case; index 3 stays 0.
  KwFog forces;
  KwFogkmSet seismic2;               // the second seismic case
  float pile_load;                   // -NL, minus the long-term axial force per pile
  float snow_pile_load;              // the snow-case pile load (0 unless snow mode 2)
  KwFogkmSet pile_head[kFogkmPileHeadSets];  // from the pile-head moments, seismic cases 1, 2
  float sigma0;                      // ground contact pressure, kN/m2
  float delta_sigma[2];              // contact-pressure increments of the two seismic cases
  float span;                        // L, m
  uint8_t reserved164[128];
  int16_t span_count;                // n of the foundation-girder list
  uint8_t reserved294[130];
};
static_assert(sizeof(KwFogkm) == 424);
static_assert(offsetof(KwFogkm, forces) == 0);
static_assert(offsetof(KwFogkm, forces.MC) == 16);
static_assert(offsetof(KwFogkm, forces.MR) == 32);
static_assert(offsetof(KwFogkm, forces.QL) == 48);
static_assert(offsetof(KwFogkm, forces.QR) == 64);
static_assert(offsetof(KwFogkm, seismic2) == 80);
static_assert(offsetof(KwFogkm, seismic2.MC) == 84);
static_assert(offsetof(KwFogkm, seismic2.MR) == 88);
static_assert(offsetof(KwFogkm, seismic2.QL) == 92);
static_assert(offsetof(KwFogkm, seismic2.QR) == 96);
static_assert(offsetof(KwFogkm, pile_load) == 100);
static_assert(offsetof(KwFogkm, snow_pile_load) == 104);
static_assert(offsetof(KwFogkm, pile_head) == 108);
static_assert(offsetof(KwFogkm, pile_head[1]) == 128);
static_assert(offsetof(KwFogkm, pile_head[1].QR) == 144);
static_assert(offsetof(KwFogkm, sigma0) == 148);
static_assert(offsetof(KwFogkm, delta_sigma) == 152);
static_assert(offsetof(KwFogkm, span) == 160);
static_assert(offsetof(KwFogkm, span_count) == 292);
