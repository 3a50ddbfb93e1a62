// GHAN (table 37, one record): the beam and wall judgement settings of the calculation,
// entered on the input program's form "ghan".
#pragma once

#include <cstddef>
#include <cstdint>

struct Ghan {
  float strength_factor;        // factor of the ultimate moments (and of the girder yield strength)
  float stirrup_lower[2];       // lower stirrup ratio X, Y, percent
  float stirrup_upper[2];       // upper stirrup ratio X, Y, percent
  uint8_t reserved20;
  uint8_t short_term_shear;     // 1: short-term shear by the allowable-stress formula
  uint8_t extra_depth;          // not 0: extra depth from the element above for all beams
  uint8_t bending_return;       // not 0: the bending return runs after the beam check
  float factor24;               // bending-return factor; a value near 0 is taken as 0.9 when the form opens
  uint8_t section_lists;        // not 0: beam section lists in use
  uint8_t reserved29;
  uint8_t bond_method;          // 0 required perimeter, else bond stress (also the girder bond check)
  uint8_t crack_test;           // 0 allowable shear, 1 crack formula, other both
  uint8_t reserved32[24];
};

static_assert(sizeof(Ghan) == 56);
static_assert(offsetof(Ghan, stirrup_lower) == 4);
static_assert(offsetof(Ghan, stirrup_upper) == 12);
static_assert(offsetof(Ghan, short_term_shear) == 21);
static_assert(offsetof(Ghan, extra_depth) == 22);
static_assert(offsetof(Ghan, bending_return) == 23);
static_assert(offsetof(Ghan, factor24) == 24);
static_assert(offsetof(Ghan, section_lists) == 28);
static_assert(offsetof(Ghan, bond_method) == 30);
static_assert(offsetof(Ghan, crack_test) == 31);
