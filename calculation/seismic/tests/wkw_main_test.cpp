// Wall quantity: the measured lengths and cross-sections with their angle weighting, the
// required quantity with its factors and code bits, the judgements and failure counts, the
// base values by storey, a level without concrete, and an allocation failure.
#include "calculation/seismic/wkw_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "common/platform/memory.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/mconc.h"
#include "common/tables/webase.h"
#include "common/tables/wkai.h"
#include "common/tables/wlist.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

constexpr uint32_t kBearing = 0x8000 | piece_flag::wall_column;

// One storey above its base level on a grid of 2 x 2 lines: X walls on the rows y = 1 and 3,
// Y walls on the columns x = 1 and 3, each one piece of the given length (m), 150 mm thick.
class WallQuantity : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    wfc_log(nullptr);
    wkw_reset();
  }
  void TearDown() override {
    plat::reset_memory();
    wkw_reset();
    CalcTest::TearDown();
  }

  // far: the plan position of node (3, 1), which sets the angle of the X segment (2, 1).
  // levels: 3 adds a level 2 above level 1 in the same storey number 1, without walls or floor.
  void build(double x_len, double y_len, int32_t far_x = 12000, int32_t far_y = 0, int16_t concrete = 1,
             float area = 120.0f, int levels = 2) {
    calc_test::PlanGrid g(5, 5, levels);
    for (int z = 0; z < levels; ++z) {
      g.node(1, 1, z, 0, 0);
      g.node(3, 1, z, far_x, far_y);
      g.node(1, 3, z, 0, 4000);
      g.node(3, 3, z, 12000, 4000);
    }
    std::vector<WlElm> elms(1);
    std::vector<KwKjc> cols;
    auto wall = [&](int x, int y, double len) {
      if (len <= 0) return;
      g.segment(x, y, 1, segment_flag::wall, static_cast<int32_t>(elms.size())).wall_list = lists_[y % 2 ? 0 : 1];
      WlElm el{};
      el.P = y % 2 ? 1 : 2;
      el.N = 1;
      el.ELM[0].P = kBearing;
      el.ELM[0].FRD = static_cast<int32_t>(cols.size());
      elms.push_back(el);
      KwKjc c{};
      c.BZ[0] = static_cast<float>(len);
      c.BZ[2] = 0.15f;
      cols.push_back(c);
    };
    wall(2, 1, x_len / 2);
    wall(2, 3, x_len / 2);
    wall(1, 2, y_len / 2);
    wall(3, 2, y_len / 2);
    g.install();
    calc_test::install_elements(elms);
    calc_test::install_storeys(levels, 1);
    for (int s = 0; s < levels; ++s) {
      KwStor& st = calc_model().stor[s];
      st.Z = static_cast<int16_t>(std::min(s, 1));
      st.B = static_cast<int16_t>(std::min(s, 1));
      st.H = 3.0f;
      std::snprintf(st.FLNAME, sizeof st.FLNAME, "%dF", s);
    }
    calc_model().stor[1].SI = area;
    write_table(F_KW_KJC, cols);
    Webase base{};
    base.above = 1;
    write_table(F_WEBASE, std::vector<Webase>{base});
    KwJist jist{};
    jist.value[jist::z] = 1.0f;
    write_table(F_KW_JIST, std::vector<KwJist>{jist});
    std::vector<KwJis> jis(4);
    for (int l = 0; l < 2; ++l)
      for (int d = 0; d < 2; ++d) {
        KwJis& r = jis[static_cast<size_t>(2 * l + d)];
        r.ZID = static_cast<int16_t>(l);
        r.Ai = l == 1 ? 1.0f : 0.0f;
        r.TWi = l == 1 ? 400.0f : 0.0f;
      }
    write_table(F_KW_JIS, jis);
    std::vector<KiWl> wl(static_cast<size_t>(levels));
    for (int s = 1; s < levels; ++s) wl[static_cast<size_t>(levels - 1 - s)].concrete = concrete;  // the top level first
    write_table(F_KI_WL, wl);
    Mconc c{};
    c.name[0] = 'C';
    c.strength = 2400.0f;
    write_table(F_MCONC, std::vector<Mconc>{c});
  }
  int32_t lists_[2] = {0, 0};  // the wall list (1-based) of the X and of the Y walls, 0 none

  Kw2iaw result() {
    wfc_close_all();
    const std::vector<Kw2iaw> r = read_table<Kw2iaw>(F_KW_2IAW);
    EXPECT_EQ(r.size(), 1u);
    return r.empty() ? Kw2iaw{} : r[0];
  }
};

TEST_F(WallQuantity, OneStoreyJudgedAgainstTheRequiredQuantity) {
  build(18.0, 8.0);
  ASSERT_EQ(WKWALK(), 0);
  const Kw2iaw q = result();
  EXPECT_STREQ(q.name, "1F");
  EXPECT_EQ(q.zid, 1);
  EXPECT_NEAR(q.L[0], 1800, 1e-3);
  EXPECT_NEAR(q.L[1], 800, 1e-3);
  EXPECT_NEAR(q.quantity[0], 27000, 1e-2);
  EXPECT_NEAR(q.quantity[1], 12000, 1e-2);
  EXPECT_NEAR(q.KX, 0.8 * std::sqrt(18.0 / 24) * 12, 1e-4);  // 8.3138
  EXPECT_NEAR(q.KY, q.KX, 1e-5);
  EXPECT_EQ(q.mark[0], iaw_code::thickness | iaw_code::strength);
  EXPECT_EQ(q.mark[1], q.mark[0]);
  EXPECT_NEAR(q.Niaw, 11.547, 1e-3);
  EXPECT_EQ(q.Nlw[0], 12.0f);
  EXPECT_EQ(q.Nlw[1], 12.0f);
  EXPECT_EQ(q.Wi, 400.0f);
  EXPECT_EQ(q.Ai, 1.0f);
  EXPECT_EQ(q.Si, 120.0f);
  EXPECT_EQ(q.checks, 13);  // 1800 / 120 = 15 passes, 800 / 120 = 6.67 fails; both sections pass
  EXPECT_EQ(warn_state().record.flag[22], 0);
  EXPECT_EQ(warn_state().record.flag[23], 1);
  EXPECT_EQ(warn_get(23), 1.0f);
  const std::string log = this->log();
  EXPECT_NE(log.find("SKIP=[0] jZ=[1.000000]"), std::string::npos);
  EXPECT_NE(log.find("[1F]zid(1)H[13] Si[120.000000]"), std::string::npos);
  EXPECT_NE(log.find("KDKD HH[3.000000] T0[0.120000]"), std::string::npos);
}

TEST_F(WallQuantity, SegmentsCountByTheirAngleToTheirOwnLine) {
  struct Case {
    const char* what;
    int32_t fx, fy;
    double x_share;
  } cases[] = {
      {"30 degrees", 8660254, 5000000, 0.75},
      {"45 degrees", 10000, 10000, 0.5},
      {"46 degrees", 10000, 10355, 0.0},  // out of X, and a segment of an X line never counts in Y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    wfc_log(nullptr);
    build(18.0, 0.0, c.fx, c.fy);
    ASSERT_EQ(WKWALK(), 0);
    const Kw2iaw q = result();
    // Only segment (2, 1) leans; (2, 3) runs straight along X.
    EXPECT_NEAR(q.L[0], 900 + 900 * c.x_share, 1e-2);
    EXPECT_NEAR(q.quantity[0], 15 * (900 + 900 * c.x_share), 1);
    EXPECT_EQ(q.L[1], 0.0f);
  }
}

TEST_F(WallQuantity, LevelWithoutConcreteKeepsItsMeasuredSums) {
  build(18.0, 8.0, 12000, 0, 0);
  ASSERT_EQ(WKWALK(), 0);
  const Kw2iaw q = result();
  EXPECT_NEAR(q.L[0], 1800, 1e-3);
  EXPECT_NEAR(q.quantity[1], 12000, 1e-2);
  EXPECT_NEAR(q.KX, 15.0 / 12 * 1800, 1e-2);  // the equivalent lengths
  EXPECT_NEAR(q.KY, 15.0 / 12 * 800, 1e-2);
  EXPECT_EQ(q.checks, 0);
  EXPECT_EQ(q.Niaw, 0.0f);
  EXPECT_EQ(warn_state().record.flag[22], 0);
  EXPECT_EQ(warn_state().record.flag[23], 0);
}

// Levels 1 and 2 share storey number 1 and are one entry, measured and judged with one wall
// concrete whichever level names which: the weaker Fc 24 of the two (30 the other). By hand:
// Niaw = z Ai TWi sqrt(18/24) 10 / (Si 2.5) = 400 x 0.8660 x 10 / 300 = 11.547, and the
// required quantity takes the strength factor sqrt(18/24) (code bit 4).
TEST_F(WallQuantity, GroupedLevelsTakeTheirWeakerConcrete) {
  Mconc weak{}, strong{};
  weak.name[0] = strong.name[0] = 'C';
  weak.strength = 2400.0f;
  strong.strength = 3000.0f;
  // Both levels naming the weaker concrete give the reference.
  const int16_t names[3][2] = {{1, 1}, {1, 2}, {2, 1}};  // level 2's, level 1's
  Kw2iaw reference{};
  for (const auto& n : names) {
    SCOPED_TRACE(std::to_string(n[0]) + "/" + std::to_string(n[1]));
    restart();
    wfc_log(nullptr);
    build(18.0, 8.0, 12000, 0, 1, 120.0f, 3);
    write_table(F_MCONC, std::vector<Mconc>{weak, strong});
    std::vector<KiWl> wl(3);
    wl[0].concrete = n[0];
    wl[1].concrete = n[1];
    write_table(F_KI_WL, wl);
    ASSERT_EQ(WKWALK(), 0);
    const Kw2iaw q = result();
    if (&n == &names[0]) reference = q;
    EXPECT_EQ(q.zid, 1);
    EXPECT_NEAR(q.Niaw, 400 * std::sqrt(18.0 / 24) * 10 / 300, 1e-3);
    EXPECT_NE(q.mark[0] & iaw_code::strength, 0);
    EXPECT_EQ(q.KX, reference.KX);
    EXPECT_EQ(q.KY, reference.KY);
  }
}

TEST_F(WallQuantity, LevelWithoutFloorAreaIsJudgedByItsWalls) {
  build(18.0, 0.0, 12000, 0, 1, 0.0f);
  ASSERT_EQ(WKWALK(), 0);
  const Kw2iaw q = result();
  EXPECT_EQ(q.checks, 15 & ~iaw_check::quantity_y);
  EXPECT_EQ(q.KX, 12.0f);
  EXPECT_EQ(q.KY, 12.0f);
  EXPECT_EQ(q.Niaw, 0.0f);
  EXPECT_EQ(warn_state().record.flag[22], 0);
  EXPECT_EQ(warn_get(23), 1.0f);
}

TEST_F(WallQuantity, RequiredQuantityFactorsAndFloor) {
  build(18.0, 8.0);
  ASSERT_EQ(wkw_init(), 0);
  WkwState& st = wkw_state();
  Kw2iaw& q = st.iaw[0];
  WkwWork& w = st.kd[0];
  struct Case {
    const char* what;
    float T0, z, Fc, L;
    double TL;
    int code;
    double required;
  } cases[] = {
      {"thickness 18 cm where 15 are asked", 0.15f, 1.0f, 18.0f, 100, 1800, iaw_code::thickness, 12 * 15.0 / 18},
      // The walls' thickness comes from the same single-precision metres as T0.
      {"thickness as asked, Fc 18", 0.15f, 1.0f, 18.0f, 100, static_cast<double>(0.15f) * 100 * 100, 0, 12},
      // 180 mm walls where 0.18f is asked: the two roundings differ in the last bits only.
      {"18 cm as asked, from the list's millimetres", 0.18f, 1.0f, 18.0f, 100, 18.0 * 100, 0, 12},
      // Thinner walls fail the thickness rule; they do not ask for more length.
      {"thickness 12 cm where 15 are asked", 0.15f, 1.0f, 18.0f, 100, 1200, 0, 12},
      {"no walls, zone 0.8", 0.15f, 0.8f, 0.0f, 0, 0, iaw_code::zone, 12 * 0.8},
      {"zone within 0.0001 of 1", 0.15f, 1.00005f, 0.0f, 0, 0, 0, 12},
      {"Fc 24", 0.15f, 1.0f, 24.0f, 0, 0, iaw_code::strength, 12 * std::sqrt(18.0 / 24)},
      {"never below the base less 5", 0.12f, 0.7f, 36.0f, 100, 1800, 15, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    w.T0 = c.T0;
    w.Fc = c.Fc;
    st.z = c.z;
    q.Nlw[0] = 12.0f;
    q.L[0] = c.L;
    float required = 0;
    EXPECT_EQ(wkw_ratio(0, 0, c.TL, required), c.code);
    EXPECT_NEAR(required, c.required, 1e-4);
  }
}

// The bearing walls a list places are held to the least thickness of their storey whatever
// the settings: by the storey count (a one-storey building here: 120 mm), and by the height
// between supports only where the design checks the walls by the storey height (route 1 with
// the setting on: 3500 / 25 = 140 mm). Each direction with a thinner bearing wall fails, also
// where its wall quantity passes; a non-bearing list is not held to it.
TEST_F(WallQuantity, BearingWallsThinnerThanTheStoreysMinimumFailTheirDirection) {
  struct Case {
    const char* name;
    int16_t kind_x, thickness_x, thickness_y;
    uint8_t route, by_height;
    int16_t thin;  // the expected iaw_check thin bits
  } cases[] = {
      {"route 1, setting off: 110 X fails, 120 Y passes", 1, 110, 120, 1, 0, iaw_check::thin_x},
      {"route 3 with the setting on: the ratio is not the rule", 1, 110, 120, 3, 1, iaw_check::thin_x},
      {"route 1, setting on: h/25 = 140 fails both", 1, 130, 120, 1, 1, iaw_check::thin_x | iaw_check::thin_y},
      {"a non-bearing list is not judged", 2, 100, 150, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wkw_reset();
    warn_reset();
    lists_[0] = 1;
    lists_[1] = 2;
    build(18.0, 18.0);
    std::vector<WlistRecord> lists(2);
    lists[0].name[0] = 'X';
    lists[0].kind = c.kind_x;
    lists[0].thickness = c.thickness_x;
    lists[1].name[0] = 'Y';
    lists[1].kind = 1;
    lists[1].thickness = c.thickness_y;
    write_table(F_WLIST, lists);
    std::vector<Wkai> storeys(3);
    storeys[1].storey_height = storeys[1].support_distance = 3500;
    write_table(F_WKAI, storeys);
    calc_model().jis_k.byte86 = c.route;
    calc_model().jis_k.byte71 = c.by_height;
    ASSERT_EQ(WKWALK(), 0);
    const Kw2iaw q = result();
    EXPECT_EQ(q.checks & (iaw_check::thin_x | iaw_check::thin_y), c.thin);
    // 1800 / 120 = 15 passes the wall quantity in both directions: only the thickness fails.
    EXPECT_EQ(q.checks & (iaw_check::quantity_x | iaw_check::quantity_y), iaw_check::quantity_x | iaw_check::quantity_y);
    for (int d = 0; d < 2; ++d) {
      const bool failed = (c.thin & (iaw_check::thin_x << d)) != 0;
      EXPECT_EQ(warn_state().record.flag[22 + d], failed ? 1 : 0) << d;
      if (failed) {
        EXPECT_EQ(warn_get(22 + d), 1.0f) << d;
      }
    }
  }
}

TEST_F(WallQuantity, BaseValuesByStorey) {
  WkwState& st = wkw_state();
  st.count = 6;
  st.kd = static_cast<WkwWork*>(iimalloc(6 * sizeof(WkwWork)));
  struct Case {
    int16_t above;
    float T0[6];
    float L0[6];
  } cases[] = {
      {1, {0.12f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f}, {12, 20, 20, 20, 20, 20}},
      {2, {0.15f, 0.15f, 0.18f, 0.18f, 0.18f, 0.18f}, {12, 12, 20, 20, 20, 20}},
      {3, {0.15f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f}, {12, 12, 12, 20, 20, 20}},
      {5, {0.15f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f}, {12, 12, 12, 15, 15, 20}},
      {0, {0.15f, 0.18f, 0.18f, 0.18f, 0.18f, 0.18f}, {12, 20, 20, 20, 20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    Webase base{};
    base.above = c.above;
    ASSERT_EQ(wkw_required(base), 0);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(st.kd[i].T0, c.T0[i]) << i;
      EXPECT_EQ(st.kd[i].L0, c.L0[i]) << i;
    }
  }
}

TEST_F(WallQuantity, AllocationFailureEndsTheStepWithoutATable) {
  struct Case {
    int nth;
    const char* line;
  } cases[] = {{1, "iaw iimalloc error"}, {2, "kd iimalloc error"}, {3, "stor2 iimalloc error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    restart();
    wfc_log(nullptr);
    build(18.0, 8.0);
    write_table(F_KW_2IAW, std::vector<Kw2iaw>(2));
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(WKWALK(), 1);
    plat::reset_memory();
    EXPECT_NE(log().find(c.line), std::string::npos);
    wfc_close_all();
    EXPECT_TRUE(read_table<Kw2iaw>(F_KW_2IAW).empty());
    EXPECT_EQ(wkw_state().iaw, nullptr);
  }
}

}  // namespace
