// Test support of the footing and mat-slab checks: one concrete and one bar grade as masters
// record 1 (unit weight 24 kN/m3; allowable shear 105, bond 70 and 105, tension 19,500 and
// 29,500 N/cm2, long-term then short-term).
#pragma once

#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"

inline void write_footing_masters() {
  Mconc c{};
  c.unit_weight = 24;
  c.shear_short = 105;
  c.bond_long = 70;
  c.bond_short = 105;
  calc_test::write_table(F_MCONC, std::vector<Mconc>{c});
  Mtetsu b{};
  b.ft_long = 19500;
  b.ft_short = 29500;
  calc_test::write_table(F_MTETSU, std::vector<Mtetsu>{b});
}
