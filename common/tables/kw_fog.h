// KW_FOG (table 136, girders and wall girders) and KW_FOW (table 137, walls): the member end
// forces of the stress step, one record per member at its member number. Every array holds
// the four load cases: 0 long term, 1 snow, 2 seismic, 3 always 0.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kFoCases = 4;

struct KwFog {
  float ML[kFoCases];  // moment at the left end
  float MC[kFoCases];  // moment at mid-span
  float MR[kFoCases];  // moment at the right end
  float QL[kFoCases];  // shear at the left end
  float QR[kFoCases];  // shear at the right end
};
static_assert(sizeof(KwFog) == 80);
static_assert(offsetof(KwFog, MC) == 16);
static_assert(offsetof(KwFog, MR) == 32);
static_assert(offsetof(KwFog, QL) == 48);
static_assert(offsetof(KwFog, QR) == 64);

struct KwFow {
  float N[kFoCases];   // axial force
  float ML[kFoCases];  // moment at the top end
  float MC[kFoCases];  // moment at mid-height
  float MR[kFoCases];  // moment at the bottom end
  float QL[kFoCases];
  float QR[kFoCases];
  float top_factor;    // 0.5 when a wall stands on this wall, else 1.0
};
static_assert(sizeof(KwFow) == 100);
static_assert(offsetof(KwFow, ML) == 16);
static_assert(offsetof(KwFow, MC) == 32);
static_assert(offsetof(KwFow, MR) == 48);
static_assert(offsetof(KwFow, QL) == 64);
static_assert(offsetof(KwFow, QR) == 80);
static_assert(offsetof(KwFow, top_factor) == 96);
