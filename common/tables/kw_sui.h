// KW_SUI (table 127): the horizontal loads per direction, frame line and storey, written by
// the horizontal load summation; record L x (line + NY x direction) + storey. Loads in kN.
#pragma once

#include <cstddef>
#include <cstdint>

struct KwSui {
  int16_t TN;   // line index
  int16_t HK;   // direction
  int16_t KN;   // storey index
  int16_t ZID;  // level number Z of the storey
  float S;      // sum of S_J
  float G;      // sum of G_D and B_D
  float T;      // sum of E_K
  float W;      // wall weight lumped at this storey: M_D and the wall-weight shares
  float WPR[2]; // M_D and the upper halves of the own walls; the lower halves from above and whole own-level walls
  float WS;     // W + S
  float TL;     // S + G + T + W
  float NTL;    // TL summed over this storey and those above
};
static_assert(sizeof(KwSui) == 44);
static_assert(offsetof(KwSui, ZID) == 6);
static_assert(offsetof(KwSui, S) == 8);
static_assert(offsetof(KwSui, WPR) == 24);
static_assert(offsetof(KwSui, WS) == 32);
static_assert(offsetof(KwSui, W) == 20);
static_assert(offsetof(KwSui, TL) == 36);
static_assert(offsetof(KwSui, NTL) == 40);

// Record number of the line through (x, y) in direction 0 (X, the line at odd y) or 1 (Y,
// the line at odd x) and storey: levels x (line + y_lines x direction) + storey, y_lines
// being the number of grid lines at odd y.
inline int32_t kw_sui_record(int levels, int y_lines, int direction, int x, int y, int storey) {
  const int line = direction == 0 ? (y - 1) / 2 : (x - 1) / 2;
  return levels * (line + y_lines * direction) + storey;
}
