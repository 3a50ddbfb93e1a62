// Test support of the ultimate-strength step: the inputs that several fixtures share.
#pragma once

#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/wekst.h"
#include "common/tables/wkouzsn.h"

namespace ult_test {

// One storey above ground of H 3 m, ΣW 2,000 kN and Ai 1 with z = c = 1 (Qud 2,000 kN), and
// a storey table of two rows without level offsets.
inline void write_one_storey() {
  KwJis j{};
  j.kind = 1, j.H = 3, j.TWi = 2000, j.Ai = 1;
  calc_test::write_table(F_KW_JIS, std::vector<KwJis>{j, j});
  KwJist jist{};
  jist.value[jist::z] = 1, jist.value[5] = jist.value[6] = 1;
  calc_test::write_table(F_KW_JIST, std::vector<KwJist>{jist});
  Wekst w{};
  w.level_position = 1;
  calc_test::write_table(F_WEKST, std::vector<Wekst>(2, w));
  calc_test::write_table(F_WKOUZSN, std::vector<Wkouzsn>(2));
}

// Steel 0 with a yield strength of 34,500 N/cm², steel 1 with 29,500 for shear bars, and
// concrete 0 of Fc 2,100 N/cm².
inline void write_materials() {
  Mtetsu main{}, shear{};
  main.ft_short = 34500;
  shear.stress28 = 29500;
  calc_test::write_table(F_MTETSU, std::vector<Mtetsu>{main, shear});
  Mconc c{};
  c.strength = 2100;
  calc_test::write_table(F_MCONC, std::vector<Mconc>{c});
}

}  // namespace ult_test
