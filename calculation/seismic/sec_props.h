// Section properties of the stress model's members: girders as a composite of the girder, the
// wall strips on and under it and the slab beside it; wall columns as plain rectangles; the
// search for the wall strips along a girder's line; and the walls attached across a wall at
// its ends, whose axial force the wall checks add with its moment about the wall's middle.
#pragma once

#include <cstdint>

#include "common/tables/kw_gost.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

// The slab factors of the run: phi1 for slab on one side, phi2 on both sides.
struct SecState {
  float phi1 = -1.0f;
  float phi2 = -1.0f;  // -1: not loaded yet
};
SecState& sec_state();
// Not loaded (tests).
void sec_reset();

// Loads the slab factors on the first call of a run from SL_GO (1.5 and 1.8 without a
// record), deleting KW_GOSTC and KW_GOSTG first; later calls return at once. 0.
int sec_slab_factors();

// Section properties of girder piece `piece` of the element at (x, y, s) into out. 0; -1
// with out untouched when the area or I0 is zero.
int sec_girder(int16_t x, int16_t y, int16_t s, int piece, KwGost& out);

// Section properties of a wall column named label (10 bytes), of depth (its length) and
// width (its thickness) in mm, into out. 0; -1 with out untouched when the area or I0 is
// zero.
int sec_column(const char* label, double depth, double width, KwGost& out);

// The wall strip with the smallest height among those flagged `mask` along the cells from
// (x0, y0, s) to (x1, y1, s) within [lo, hi] mm of the line, from piece `first` of the first
// cell: out takes ZA[e] of it (length, height, thickness). 1 found; 0 with out zero.
int sec_nearest_element(int x0, int y0, int s, int x1, int y1, int first, int32_t lo, int32_t hi, uint32_t mask, int e,
                        int16_t out[3]);

// The angle between the element at a and the one at b (end: b meets a with its last piece):
// 1 when above 93 degrees (angle - 90), 2 when below 87 (90 - angle), else 0.
int wsec_angle(int ax, int ay, int as, int bx, int by, int end, double& angle);

// The walls attached across wall w at its ends: a quarter of each one's N_T summed into n,
// and its moment about w's middle (levers in cm) into m[0] and, negated, m[1]. 0.
int wsec_attached(const WtElm& w, const Wtjt* joints, double& n, double m[2]);
