// Wall thickness and bar use: the least thickness by storey, the marks and the warning, the
// rule of the storey below, the strip thickness and the in-use marks of the bar master.
#include "recognition/wal_thickness.h"

#include <gtest/gtest.h>

#include <vector>

#include "calculation/driver/warn.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mlwll.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Thickness : public wal_test::WallFixture {
 protected:
  // Every piece of the element at level z has the non-bearing mark.
  static bool marked(int z) {
    const WlElm& e = elm(2, 1, z);
    if (e.N == 0) return false;
    for (int i = 0; i < e.N; ++i)
      if (!(e.ELM[i].P & 0x20000u)) return false;
    return true;
  }
};

TEST_F(Thickness, LeastThicknessByStorey) {
  struct Case {
    const char* name;
    std::vector<int32_t> storeys;
    int16_t basement;
    bool switches;
    int16_t kind, t;
    bool marked, warned;
  };
  // The storeys are storey heights; the rule takes the support distances, 500 less.
  const Case cases[] = {
      {"150 in two storeys of 2900", {2900, 2900}, 0, true, 1, 150, false, false},
      {"150 in the lowest of three", {2900, 2900, 2900}, 0, true, 1, 150, true, true},
      {"180 in a basement with supports 3600 apart", {4100, 2900}, 1, true, 1, 180, true, true},
      {"200 in a basement with supports 3600 apart", {4100, 2900}, 1, true, 1, 200, false, false},
      {"110 without the switches", {2900}, 0, false, 1, 110, true, false},
      {"120 without the switches", {2900}, 0, false, 1, 120, false, false},
      {"non-bearing", {2900}, 0, false, 2, 300, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = line({3000}, c.storeys);
    if (c.basement) {
      b.rcnt.basement = c.basement;
      b.rcnt.above = static_cast<int16_t>(b.rcnt.above - c.basement);
    }
    b.jis_k.byte71 = b.jis_k.byte86 = c.switches ? 1 : 0;
    b.wall(2, 1, 1, b.add_wall_list(c.kind, c.t));
    load(b);
    shapes();
    wal_jis_k() = b.jis_k;
    wal_min_thickness(2, 1, 1);
    EXPECT_EQ(marked(1), c.marked);
    EXPECT_EQ(warn_state().record.flag[kWalThinWallWarning], c.warned ? 1 : 0);
  }
}

// The rule takes the distance between vertical supports, not the storey height: a 150 mm
// wall in the top storey of three, 3500 high with supports 3000 apart, passes by
// h/22 = 136 (by the storey height it would need 159).
TEST_F(Thickness, SupportDistanceNotStoreyHeight) {
  yk_test::Building b = line({3000}, {3000, 3000, 3500});
  ASSERT_EQ(b.storeys[1].storey_height, 3500);
  ASSERT_EQ(b.storeys[1].support_distance, 3000);
  b.jis_k.byte71 = b.jis_k.byte86 = 1;
  b.wall(2, 1, 3, b.add_wall_list(1, 150));
  load(b);
  shapes();
  wal_jis_k() = b.jis_k;
  EXPECT_EQ(wal_thickness_limit(3), 150);
  wal_min_thickness(2, 1, 3);
  const WlElm& e = elm(2, 1, 3);
  ASSERT_GT(e.N, 0);
  for (int i = 0; i < e.N; ++i) EXPECT_EQ(e.ELM[i].P & 0x20000u, 0u) << i;
  EXPECT_EQ(warn_state().record.flag[kWalThinWallWarning], 0);
}

// A non-bearing wall's girder pieces keep no mark.
TEST_F(Thickness, GirderPiecesOfANonBearingWall) {
  yk_test::Building b = line({3600});
  b.wall(2, 1, 1, b.add_wall_list(2, 180));
  b.beam(2, 1, 1, b.add_beam_list(1, 300, 500));
  b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 1800, 1000)}));
  load(b);
  shapes();
  wal_min_thickness(2, 1, 1);
  const WlElm& e = elm(2);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.ELM[0].P & 0x20000u, 0x20000u);
  EXPECT_EQ(e.ELM[1].P & 0x20000u, 0u);
  EXPECT_EQ(e.ELM[2].P & 0x20000u, 0x20000u);
}

// With COL_RUN_SW 2 a wall on a marked wall is marked from level 2 on.
TEST_F(Thickness, FollowTheStoreyBelow) {
  for (int run_sw : {2, 1}) {
    SCOPED_TRACE(run_sw);
    restart();
    yk_test::Building b = line({3000}, {2700, 2700, 2700});
    b.jis_k.col_run_sw = static_cast<uint8_t>(run_sw);
    const int32_t weak = b.add_wall_list(2, 180), strong = b.add_wall_list(1, 200);
    b.wall(2, 1, 1, weak);
    b.wall(2, 1, 2, strong);
    b.wall(2, 1, 3, strong);
    load(b);
    shapes();
    wal_jis_k() = b.jis_k;
    elm(2, 1, 0).N = 1;
    elm(2, 1, 0).ELM[0].P = 0x20000;  // marked at level 0: level 1 does not follow it
    for (int16_t z = 1; z <= 3; ++z) wal_min_thickness(2, 1, z);
    EXPECT_TRUE(marked(1));
    EXPECT_EQ(marked(2), run_sw == 2);
    EXPECT_EQ(marked(3), run_sw == 2);
  }
}

TEST_F(Thickness, LevelOneIgnoresLevelZero) {
  yk_test::Building b = line({3000});
  b.jis_k.col_run_sw = 2;
  b.wall(2, 1, 1, b.add_wall_list(1, 200));
  load(b);
  shapes();
  wal_jis_k() = b.jis_k;
  elm(2, 1, 0).N = 1;
  elm(2, 1, 0).ELM[0].P = 0x20000;
  wal_min_thickness(2, 1, 1);
  EXPECT_FALSE(marked(1));
}

TEST_F(Thickness, StripThicknessFilled) {
  yk_test::Building b = line({3600});
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  load(b);
  shapes();
  ElmPiece& p = elm(2).ELM[0];
  p.P |= 0x10;
  wal_fill_za_thickness(2, 1, 1);
  EXPECT_EQ(p.ZA[1][2], kThickness);
  p.ZA[1][2] = 99;
  wal_fill_za_thickness(2, 1, 1);
  EXPECT_EQ(p.ZA[1][2], 99);
}

// Bars named by a master are in use; the others are cleared; an empty master names none.
TEST_F(Thickness, BarUse) {
  for (bool beams : {true, false}) {
    SCOPED_TRACE(beams ? "with MLGIR" : "MLGIR empty");
    restart();
    yk_test::Building b = line({3000});
    b.bars.assign(4, Mtetsu{});
    for (Mtetsu& m : b.bars) m.in_use = 1;
    b.write();
    Mlwll lw{};
    lw.steel = 2;
    write_table(F_MLWLL, std::vector<Mlwll>{lw});
    Mhiwll hw{};
    hw.steel[1] = 3;
    write_table(F_MHIWLL, std::vector<Mhiwll>{hw});
    Mlgir g{};
    g.stirrup_steel = 4;
    write_table(F_MLGIR, beams ? std::vector<Mlgir>{g} : std::vector<Mlgir>{});
    EXPECT_EQ(use_tekkin(), 0);
    std::vector<int> in_use;
    for (const Mtetsu& m : read_table<Mtetsu>(F_MTETSU)) in_use.push_back(m.in_use);
    EXPECT_EQ(in_use, (std::vector<int>{0, 1, 1, beams ? 1 : 0}));
  }
}

}  // namespace
