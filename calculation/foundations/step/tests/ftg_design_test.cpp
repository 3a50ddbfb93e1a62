// Footing design: the spread-footing records against hand values worked in SI, their numbering
// and links, the lists passed over; the pile-cap torsion check against hand values, its skips
// and the footings whose sizes or stresses would divide by zero.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/foundations/ftcv_units.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/foundations/step/foundation_design.h"
#include "calculation/foundations/step/tests/footing_masters.h"
#include "common/tables/ftftin.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/t_dkiso.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;

template <typename T>
float at(const T& rec, size_t off) {
  float v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&rec) + off, sizeof v);
  return v;
}

class FootingDesign : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    zcmft_reset();
    zcmft.kyopi.resize(1);
    write_footing_masters();
  }
  void TearDown() override {
    zcmft_reset();
    CalcTest::TearDown();
  }

  static KslistRecord list(const char* name, uint8_t kind, int16_t footing, float n = 0) {
    KslistRecord l{};
    std::memcpy(l.name, name, std::strlen(name));
    l.footing_kind = kind;
    l.footing_list = footing;
    l.n_long_sum = n;
    return l;
  }
  // The 2 m square footing: q 10 kN/m2, Df 1 m, w 20 kN/m3, a 7 cm, D 0.5 m, l 0.7 m.
  static FtftinRecord square() {
    FtftinRecord f{};
    f.area_load = 10;
    f.depth_df = 1;
    f.unit_weight = 20;
    f.pressure_factor = 1;
    f.bar_centre = 7;
    f.cover = 0.07f;
    f.length_x = f.length_y = 2;
    f.depth = 0.5f;
    f.projection = 0.7f;
    f.concrete = 1;
    f.bar_master = 1;
    f.bar_size = 13;
    f.bar_code2 = 2;
    return f;
  }
};

TEST_F(FootingDesign, SpreadFootingRecordsInSi) {
  zcmft.kyopi[0].footing_values[0] = 150;
  zcmft.kyopi[0].footing_values[1] = 300;
  KslistRecord seismic = list("SP4", 1, 1, 400);
  seismic.seismic_x[0] = 40;
  seismic.seismic_x[1] = -40;
  seismic.seismic_y[0] = 20;
  KslistRecord missing = list("NF2", 1, 0);
  missing.spread_design = 7;
  write_table(F_KSLIST, std::vector<KslistRecord>{list("SP1", 1, 1, 400), missing, list("PL3", 0, 1), seismic});
  write_table(F_FTFTIN, std::vector<FtftinRecord>{square()});
  write_table(F_T_DKISO, std::vector<TDkisoRecord>(3));  // an earlier run's records go

  ASSERT_EQ(ftg_design_set(), 0);

  const auto design = read_table<TDkisoRecord>(F_T_DKISO);
  ASSERT_EQ(design.size(), 2u);
  const TDkisoRecord& r = design[0];
  const double j = 0.37625;
  // Long-term, both directions alike: N + W = 400 + 4 (10 + 20) kN on 4 m2.
  for (size_t d : {0, 40}) {
    EXPECT_NEAR(at(r, 1576 + d), 130, 1e-3) << d;
    EXPECT_NEAR(at(r, 1656 + d), 100, 1e-3) << d;
    EXPECT_NEAR(at(r, 2056 + d), 24.5 / (195000 * j) * 1e4, 1e-4) << d;  // 3.339 cm2/m
    EXPECT_NEAR(at(r, 2216 + d), 70 / (700 * j) * 100, 1e-3) << d;
    EXPECT_NEAR(at(r, 2456 + d), 70 / j / 1000, 1e-6) << d;              // 0.1860 N/mm2
  }
  EXPECT_NEAR(at(r, 2056), 3.339, 1e-3);
  EXPECT_NEAR(at(r, 2456), 0.1860, 1e-4);
  for (size_t d : {0, 4}) {
    EXPECT_NEAR(at(r, 136 + d), 24.5, 1e-4);
    EXPECT_NEAR(at(r, 176 + d), 70, 1e-4);
    EXPECT_NEAR(at(r, 96 + d), 520, 1e-3);
    EXPECT_FLOAT_EQ(at(r, 80 + d), 0.37625f);
  }
  // The footing's own values as read, the settings' two limits too.
  EXPECT_NEAR(r.q, 10, 1e-5);
  EXPECT_NEAR(r.w, 20, 1e-5);
  EXPECT_NEAR(at(r, 64), 150, 1e-4);
  EXPECT_NEAR(at(r, 68), 300, 1e-4);
  EXPECT_EQ(r.lx, 2);
  EXPECT_EQ(r.ly, 2);
  EXPECT_EQ(at(r, 8), 0.5f);
  EXPECT_EQ(at(r, 12), 0.5f);
  EXPECT_EQ(r.h, 1);
  for (size_t off : {52, 56, 60}) EXPECT_EQ(at(r, off), 7) << off;
  EXPECT_EQ(r.bar_size, 13);
  EXPECT_EQ(r.bar_code2, 2);
  EXPECT_EQ(std::string(r.name, 3), "SP1");
  EXPECT_EQ(r.list, 1);
  // Seismic cases, with the short-term stresses: [direction, case] = N_k.
  const TDkisoRecord& s = design[1];
  EXPECT_EQ(s.list, 4);
  struct Case {
    size_t j, k;
    double nk;
  } cases[] = {{0, 0, 40}, {0, 1, -40}, {1, 0, 20}, {1, 1, 0}};
  for (const Case& c : cases) {
    const double sigma = (400 + c.nk) / 4, M = sigma * 0.49 / 2, Q = sigma * 0.7;
    const size_t b = 40 * c.j + 8 * c.k, f = 16 * c.j + 4 * c.k;
    SCOPED_TRACE(testing::Message() << "j " << c.j << " k " << c.k);
    EXPECT_NEAR(at(s, 1584 + b), (520 + c.nk) / 4, 1e-3);
    EXPECT_NEAR(at(s, 1664 + b), sigma, 1e-3);
    EXPECT_NEAR(at(s, 144 + f), M, 1e-4);
    EXPECT_NEAR(at(s, 184 + f), Q, 1e-4);
    EXPECT_NEAR(at(s, 104 + f), 520 + c.nk, 1e-3);
    EXPECT_NEAR(at(s, 2064 + b), M / (295000 * j) * 1e4, 1e-4);
    EXPECT_NEAR(at(s, 2224 + b), Q / (1050 * j) * 100, 1e-3);
    EXPECT_NEAR(at(s, 2464 + b), Q / j / 1000, 1e-6);
  }

  const auto lists = read_table<KslistRecord>(F_KSLIST);
  EXPECT_EQ(lists[0].spread_design, 1);
  EXPECT_EQ(lists[1].spread_design, 7);
  EXPECT_EQ(lists[2].spread_design, 0);
  EXPECT_EQ(lists[3].spread_design, 2);
  EXPECT_NE(log().find(" 基礎用荷重集中リスト[  2]  名称[NF2]  フーチングリストを指定していません\r\n"), std::string::npos);
}

TEST_F(FootingDesign, ShearStressIsTheShearPerMetreOverTheLeverArm) {
  // A 1.6 m footing (and a 1.6 x 1.2 m one), D 0.5 m, a 7 cm: d = 0.43 m, j = 7/8 d = 0.37625 m;
  // projection l 0.6 m. N = 100 kN/m2 x A, so sigma = 100 kN/m2 and Q = sigma l = 60 kN per m
  // of width; by hand tau = Q / j = 60 / 0.37625 = 159.47 kN/m2 = 0.1595 N/mm2 in both
  // directions, whatever the width (Q / (b j) would give 0.0997 over 1.6 m, 0.1329 over 1.2 m).
  // Seismic case 1 of X, Nk = +25 % of N: sigma 125, Qk = 75 kN/m, tau = 0.1993 N/mm2.
  struct Case {
    float lx, ly;
  } cases[] = {{1.6f, 1.6f}, {1.6f, 1.2f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lx << " x " << c.ly);
    restart();
    zcmft_reset();
    zcmft.kyopi.resize(1);
    write_footing_masters();
    FtftinRecord f = square();
    f.length_x = c.lx;
    f.length_y = c.ly;
    f.projection = 0.6f;
    const double area = static_cast<double>(c.lx) * c.ly;
    KslistRecord l = list("F16", 1, 1, static_cast<float>(100 * area));
    l.seismic_x[0] = static_cast<float>(25 * area);
    write_table(F_KSLIST, std::vector<KslistRecord>{l});
    write_table(F_FTFTIN, std::vector<FtftinRecord>{f});
    ASSERT_EQ(ftg_design_set(), 0);
    const auto design = read_table<TDkisoRecord>(F_T_DKISO);
    ASSERT_EQ(design.size(), 1u);
    const TDkisoRecord& r = design[0];
    for (size_t d : {0, 40}) {
      EXPECT_NEAR(at(r, 1656 + d), 100, 1e-3) << d;
      EXPECT_NEAR(at(r, 2456 + d), 0.15947, 1e-5) << d;
    }
    EXPECT_NEAR(at(r, 176), 60, 1e-3);
    EXPECT_NEAR(at(r, 180), 60, 1e-3);
    EXPECT_NEAR(at(r, 184), 75, 1e-3);
    EXPECT_NEAR(at(r, 2464), 0.19934, 1e-5);
  }
}

// A footing joined with others into one strip takes the strip's pressure under it, the one its
// strip page judges: the largest the no-tension plane gives where it bears, 0 where it lies
// wholly on the part of the strip that lifts. The slab bends under that pressure less its own
// weight and the soil's, W / A = 10 + 1 x 20 = 30 kN/m2. A footing standing alone keeps its own
// (N + W) / A = (400 + 120) / 4 = 130. One of a strip that overturns, or whose pressure only
// tension could give, has no pressure at all: no slab is designed for it (M, Q, bars and bond
// 0), and its own (N + W) / A stays only as the load its foundation girders share.
TEST_F(FootingDesign, FootingJoinedIntoAStripTakesTheStripsPressure) {
  struct Case {
    const char* name;
    uint8_t joined, state;
    float sigma_m;
    double pressure;
    bool designed;
  } cases[] = {
      {"joined, bearing", 1, kStripFootingBears, 160.5f, 160.5, true},
      {"joined, on the lifted part", 1, kStripFootingLifted, 0, 0, true},
      {"alone", 0, kStripFootingBears, 130, 130, true},
      {"alone, a strip state of no meaning", 0, kStripFootingOverturns, 130, 130, true},
      {"joined, the strip overturning", 1, kStripFootingOverturns, 0, 130, false},
      {"joined, no pressure without tension", 1, kStripFootingUnsolved, 0, 130, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write_table(F_KSLIST, std::vector<KslistRecord>{list("SP1", 1, 1, 400)});
    write_table(F_FTFTIN, std::vector<FtftinRecord>{square()});
    KwBtsRecord strip{};
    strip.kind = 2;
    strip.list = 1;
    strip.joined = c.joined;
    strip.strip_state = c.state;
    strip.sigma_m = c.sigma_m;
    write_table(F_KW_BTSN, std::vector<KwBtsRecord>{strip});
    ASSERT_EQ(ftg_design_set(), 0);
    const auto design = read_table<TDkisoRecord>(F_T_DKISO);
    ASSERT_EQ(design.size(), 1u);
    const double net = c.pressure - 30;
    EXPECT_NEAR(design[0].pressure_e[0][0], c.pressure, 1e-3);
    EXPECT_NEAR(design[0].pressure[0][0], net, 1e-3);
    const double slab = c.designed ? 1 : 0;
    EXPECT_NEAR(design[0].moment[0], slab * net * 0.49 / 2, 1e-3);
    EXPECT_NEAR(design[0].shear[0], slab * net * 0.7, 1e-3);
    for (int j = 0; j < 2; ++j)
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(design[0].moment_k[j][k] != 0, c.designed) << j << k;
        EXPECT_EQ(design[0].bar_area[j][2 + 2 * k] != 0, c.designed) << j << k;
        EXPECT_EQ(design[0].bar_perimeter[j][2 + 2 * k] != 0, c.designed) << j << k;
        EXPECT_EQ(design[0].tau[j][2 + 2 * k] != 0, c.designed) << j << k;
      }
    EXPECT_EQ(design[0].bar_area[0][0] != 0, c.designed);
  }
}

TEST_F(FootingDesign, ListsPassedOverGetNoRecord) {
  FtftinRecord no_concrete = square(), no_bar = square(), far_bar = square();
  no_concrete.concrete = 0;
  no_bar.bar_master = 0;
  far_bar.bar_master = 5;
  write_table(F_FTFTIN, std::vector<FtftinRecord>{no_concrete, no_bar, far_bar});
  write_table(F_KSLIST, std::vector<KslistRecord>{list("A", 0, 1, 400), list("B", 1, 1, 400), list("C", 1, 2, 400),
                                                  list("D", 1, 3, 400), list("E", 1, 9, 400), list("F", 1, -1, 400)});
  ASSERT_EQ(ftg_design_set(), 0);
  EXPECT_TRUE(read_table<TDkisoRecord>(F_T_DKISO).empty());
  for (const KslistRecord& l : read_table<KslistRecord>(F_KSLIST)) EXPECT_EQ(l.spread_design, 0) << l.name[0];
  EXPECT_EQ(log().find("フーチングリストを指定していません"), std::string::npos);
  // The numbers that name no footing list are named; the lists with a footing but no masters
  // are not.
  const std::string text = log();
  EXPECT_NE(text.find(" 基礎用荷重集中リスト[  5]  名称[E]  フーチングリスト[  9]がありません（検討できません）\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" 基礎用荷重集中リスト[  6]  名称[F]  フーチングリスト[ -1]がありません（検討できません）\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("名称[B]"), std::string::npos) << text;
}

TEST_F(FootingDesign, FootingWithoutSizeOrStressKeepsFiniteValues) {
  FtftinRecord flat = square(), thin = square();
  flat.length_x = 0;      // no area, no width in X
  thin.bar_centre = 50;   // d = 0: no lever arm
  write_table(F_FTFTIN, std::vector<FtftinRecord>{flat, thin});
  write_table(F_KSLIST, std::vector<KslistRecord>{list("Z", 1, 1, 400), list("T", 1, 2, 400)});
  ASSERT_EQ(ftg_design_set(), 0);
  const auto design = read_table<TDkisoRecord>(F_T_DKISO);
  ASSERT_EQ(design.size(), 2u);
  for (const TDkisoRecord& r : design)
    for (size_t off = 0; off + 4 <= 2800; off += 4) ASSERT_TRUE(std::isfinite(at(r, off))) << r.name[0] << " " << off;
  EXPECT_EQ(at(design[0], 1576), 0);
  EXPECT_EQ(at(design[0], 136), 0);
  EXPECT_NEAR(at(design[1], 136), 24.5, 1e-4);
  EXPECT_EQ(at(design[1], 2056), 0);
  // The footing of no area is named: its pressure of 0 is no pressure a ground bears.
  const std::string text = log();
  EXPECT_NE(text.find(" 基礎用荷重集中リスト[  1]  名称[Z]  フーチングリスト[  1]  Lx 0.000 Ly 2.000：大きさのないフーチングは検討できません（判定 NG）"),
            std::string::npos)
      << text;
  EXPECT_EQ(text.find("名称[T]"), std::string::npos) << text;
}

// --- pile-cap torsion ----------------------------------------------------------------------

class CapTorsion : public FootingDesign {
 protected:
  void SetUp() override {
    FootingDesign::SetUp();
    Mtetsu b{};
    b.ft_short = 34500;
    write_table(F_MTETSU, std::vector<Mtetsu>{b});
  }
  // B 200 cm, H 50, cover 7, a 7, ten D10 bars.
  static FtftinRecord cap() {
    FtftinRecord f = square();
    f.length_y = 3;
    f.bar_size = 10;
    f.bar_count = 10;
    return f;
  }
  // Points on list i + 1, FTS_SUI record i + 1 each, N 100 t.
  void points(int n) {
    zcmft.points = n;
    zcmft.outp.assign(static_cast<size_t>(n), FtoutpRecord{});
    zcmft.ssui.assign(static_cast<size_t>(n), FtsSuiRecord{});
    for (int i = 0; i < n; ++i) {
      FtoutpRecord& p = zcmft.outp[static_cast<size_t>(i)];
      p.kslist_rec = static_cast<int16_t>(i + 1);
      p.ssui_rec = i + 1;
      p.n_long = 100;
      // Appended rather than "K" + ...: GCC 12 takes a literal inserted in front of a string,
      // inlined into the optimised build, for an overlapping copy.
      std::string name = "K";
      name += std::to_string(i + 1);
      std::memcpy(p.list_name, name.data(), name.size());
    }
  }
  static float result(const FtoutpRecord& p, size_t off) { return at(p, off); }
  // A fresh project with the footing masters, the bar's short-term tension 345 N/mm2.
  void fresh_masters() {
    restart();
    zcmft_reset();
    write_footing_masters();
    Mtetsu b{};
    b.ft_short = 34500;
    write_table(F_MTETSU, std::vector<Mtetsu>{b});
  }
  // One point on list K1 with footing f and pile-head forces in both directions, through the
  // step; the point as written.
  FtoutpRecord one_cap(const FtftinRecord& f) {
    write_table(F_KSLIST, std::vector<KslistRecord>{list("K1", 0, 1)});
    write_table(F_FTFTIN, std::vector<FtftinRecord>{f});
    FtsSuiRecord s{};
    for (int j = 0; j < 2; ++j) s.m_head[j][0] = 5, s.q_pile[j][0] = 3, s.all_hon[j][0] = 4;
    write_table(F_FTS_SUI, std::vector<FtsSuiRecord>{s});
    points(1);
    EXPECT_EQ(ftg_load_conc(), 0);
    return read_table<FtoutpRecord>(F_FTOUTP).at(0);
  }
};

TEST_F(CapTorsion, PileHeadForcesTwistTheFooting) {
  write_table(F_KSLIST, std::vector<KslistRecord>{list("K1", 0, 1), list("K2", 0, 1)});
  write_table(F_FTFTIN, std::vector<FtftinRecord>{cap()});
  FtsSuiRecord s{};
  s.m_head[0][0] = -5;  // the moment counts by its size,
  s.q_pile[0][0] = 3;
  s.all_hon[0][0] = 4;
  s.m_head[1][0] = 2;
  s.q_pile[1][0] = -1;  // the shear with its sign
  s.all_hon[1][0] = 2;
  write_table(F_FTS_SUI, std::vector<FtsSuiRecord>{s, FtsSuiRecord{}});
  points(2);

  ASSERT_EQ(ftg_load_conc(), 0);

  const FtoutpRecord& p = zcmft.outp[0];
  EXPECT_EQ(zcmft.ssui[0].all_hon[0][0], 4) << "read into the work set";
  EXPECT_EQ(std::vector<uint8_t>(p.torsion_codes, p.torsion_codes + 4), (std::vector<uint8_t>{10, 2, 1, 1}));
  struct Want {
    size_t off;
    double v, tol;
  } want[] = {
      {56, 7, 0},        {60, 7, 0},         {64, 2, 0},         {68, 3, 0},         {72, 0.5, 0},
      {76, 0.5, 0},      {496, 200, 0},      {504, 300, 0},      {512, 31.5, 1e-4},  {116, 430, 1e-3},
      {520, 2.9, 1e-5},  {536, 5394, 1e-2},  {616, 22.16, 1e-4}, {108, 25.107, 1e-3}, {568, 12.16, 1e-2},
      {592, 15.8855, 1e-3}, {600, 1.6525, 1e-4}, {608, 3.9683, 1e-4}, {624, 5, 0},     {632, 3, 1e-6},
      {640, 12, 1e-5},   {648, 25, 1e-5},    {560, 0.71, 1e-6},  {576, 3518.0, 0.1}, {584, 10.707, 1e-3},
      {528, (186 + 2.9) / 2, 1e-4},          {544, 2216000 * 2.9 / (2 * 3518.02 * 5394), 1e-4},
      // Y: B 300; T = (2 t m + (25 - 7) cm x -1000 kgf) x 2.
      {500, 300, 0},     {508, 200, 0},      {620, 3.64, 1e-4},  {628, 2, 0},        {636, -1, 1e-6},
      {644, -2, 1e-6},   {652, 50, 1e-5},    {604, -2000 / (43.0 * 293 * 7 / 8), 1e-5},
      {612, 50000 / (300 * 31.5), 1e-4},     {540, 286 * 29.0, 1e-2},
      // The page's one depth: the cover 0.07 m with a (7 cm at 56) gives dt = 0.14 m, so j =
      // 7/8 (0.50 - 0.14) = 0.315 m (512) and e = 0.50 / 2 - 0.07 = 0.18 m.
      {kFtoutpTorsionCover, 0.07, 1e-7},     {kFtoutpTorsionLever, 0.18, 1e-6},
  };
  for (const Want& w : want) EXPECT_NEAR(result(p, w.off), w.v, w.tol) << w.off;

  // No pile-head forces: no torsion, a spacing of 0; no piles: no axial force per pile.
  const FtoutpRecord& q = zcmft.outp[1];
  for (size_t off : {616, 568, 592, 648, 608, 620, 572, 596, 652, 612}) EXPECT_EQ(result(q, off), 0) << off;
  EXPECT_NEAR(result(q, 512), 31.5, 1e-4);

  // The file holds the work set; the driver's conversion gives the stresses in N/mm2.
  ASSERT_EQ(read_table<FtoutpRecord>(F_FTOUTP).size(), 2u);
  EXPECT_EQ(std::memcmp(&read_table<FtoutpRecord>(F_FTOUTP)[0], &p, sizeof p), 0);
  ftcv_outp(0);
  EXPECT_NEAR(result(zcmft.outp[0], 592), 1.55783, 1e-4);
  EXPECT_NEAR(result(zcmft.outp[0], 600), 0.16206, 1e-5);
  EXPECT_NEAR(result(zcmft.outp[0], 608), 0.38915, 1e-5);
}

TEST_F(CapTorsion, TorsionStressTakesTheSectionsShorterSideWhicheverItIs) {
  // τT = (3 + 2.6 / (D / b + 0.45)) T / (b^2 D) with b the shorter and D the longer of the
  // footing's width B and depth H; pile heads 5 t m and 3 t on 4 piles, cover 7 cm, so T =
  // (500,000 + (H / 2 - 7) x 3,000) x 4 kgf cm. A cap wider than deep takes its depth for b:
  // B 200, H 50 gives 3.5843 x 2,216,000 / (50^2 x 200) = 15.8855 (7.4394 with the width for
  // b); a cap deeper than wide, or square, takes its width as before.
  struct Case {
    const char* name;
    float lx, ly, depth;
    double x, y;  // kgf/cm2
  } cases[] = {
      {"wider than deep", 2, 3, 0.5f, 15.8855, 10.0550},     // b 50: D 200 and 300
      {"deeper than wide", 0.6f, 0.8f, 1.2f, 24.7810, 14.8733},  // D 120: b 60 and 80
      {"square", 1, 1, 1, 12.0594, 12.0594},                  // b = D = 100: ψ 4.7931
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_masters();
    FtftinRecord f = cap();
    f.length_x = c.lx;
    f.length_y = c.ly;
    f.depth = c.depth;
    const FtoutpRecord p = one_cap(f);
    EXPECT_NEAR(result(p, 592), c.x, 1e-3);
    EXPECT_NEAR(result(p, 596), c.y, 1e-3);
  }
}

TEST_F(CapTorsion, StirrupPitchHeldToTheLargestAndNgWhereTheBarsCannotBeLaid) {
  // The cap of B 200, H 50, cover 7 and D10 stirrups: the largest pitch is 250 mm and half
  // the shorter side (50 / 2 = 25 cm), the closest D10 can be laid at 11 + 25 = 36 mm. The
  // page shows how T = n (M + e Q) is formed: e = 50 / 2 - 7 = 18 cm, n the piles.
  const struct {
    const char* what;
    float m, q;      // pile-head moment (t m) and shear (t)
    double spacing;  // cm
    bool ng;
  } cases[] = {
      // T = (5 t m + 18 x 3 t) x 4 = 2,216,000 kgf cm asks 12.16 cm: kept.
      {"ordinary", 5, 3, 12.16, false},
      // T = 0.01 t m x 4 = 4,000 kgf cm asks 67.4 m: held to 25 cm.
      {"small torsion", 0.01f, 0, 25.0, false},
      // A hundred times the ordinary torsion asks 1.2 mm: NG, kept to show it.
      {"large torsion", 500, 300, 0.1216, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_masters();
    write_table(F_KSLIST, std::vector<KslistRecord>{list("K1", 0, 1)});
    write_table(F_FTFTIN, std::vector<FtftinRecord>{cap()});
    FtsSuiRecord s{};
    for (int j = 0; j < 2; ++j) s.m_head[j][0] = c.m, s.q_pile[j][0] = c.q, s.all_hon[j][0] = 4;
    write_table(F_FTS_SUI, std::vector<FtsSuiRecord>{s});
    points(1);
    const size_t from = log().size();
    ASSERT_EQ(ftg_load_conc(), 0);
    const FtoutpRecord& p = zcmft.outp[0];
    EXPECT_NEAR(result(p, 568), c.spacing, 1e-2);
    EXPECT_EQ(result(p, kFtoutpTorsionLeastPitch), 36);
    EXPECT_NEAR(result(p, kFtoutpTorsionLever), 0.18, 1e-6);
    EXPECT_EQ(result(p, kFtoutpTorsionPiles), 4);
    EXPECT_EQ(result(p, kFtoutpTorsionPiles + 4), 4);
    const bool logged = log().find("Ｘ方向  杭頭のねじれ：スターラップＤ10 の必要間隔 1mm が鉄筋を並べられる間隔 36mm より狭い NG", from) != std::string::npos;
    EXPECT_EQ(logged, c.ng) << log().substr(from);
  }
}

TEST_F(CapTorsion, ZeroDivisorSkipsTheDirectionWithALogLine) {
  struct Case {
    const char* name;
    void (*change)(FtftinRecord&, Mtetsu&);
    int directions;  // directions passed over
  } cases[] = {
      {"no depth", [](FtftinRecord& f, Mtetsu&) { f.depth = 0; f.cover = 0; }, 2},
      {"no stress", [](FtftinRecord&, Mtetsu& b) { b.ft_short = 0; }, 2},
      {"no core in X", [](FtftinRecord& f, Mtetsu&) { f.length_x = 0.5f; f.bar_centre = 25; }, 1},
      {"no width in X", [](FtftinRecord& f, Mtetsu&) { f.length_x = 0; }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    zcmft_reset();
    const size_t from = log().size();
    FtftinRecord f = cap();
    Mtetsu b{};
    b.ft_short = 34500;
    c.change(f, b);
    write_table(F_MCONC, std::vector<Mconc>(1));
    write_table(F_MTETSU, std::vector<Mtetsu>{b});
    const FtoutpRecord p = one_cap(f);
    for (float v : p.torsion_results) EXPECT_TRUE(std::isfinite(v));
    for (float v : p.torsion_values) EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(result(p, 592), 0);
    EXPECT_EQ(result(p, 616), 0);
    EXPECT_EQ(result(p, 596) == 0, c.directions == 2);
    const std::string x = " 基礎用荷重集中リスト[  1]  名称[K1]  Ｘ方向  杭頭のねじれを検定できません";
    const std::string y = " 基礎用荷重集中リスト[  1]  名称[K1]  Ｙ方向  杭頭のねじれを検定できません";
    const std::string lines = log().substr(from);
    EXPECT_NE(lines.find(x), std::string::npos);
    EXPECT_EQ(lines.find(y) != std::string::npos, c.directions == 2);
  }
}

TEST_F(CapTorsion, FootingWithoutBarsIsCheckedForAllThatNeedsNoBars) {
  // B 200 cm, H 50, cover 7, a 7 in X; pile heads 5 t m and 3 t on 4 piles, N 100 t. By hand:
  // T = (5 x 100,000 + (25 - 7) x 3,000) x 4 = 2,216,000 kgf cm (22.16 t m); τT = (2.6 / (200 /
  // 50 + 0.45) + 3) x T / (50^2 x 200) = 15.8855; τQ = 12,000 / (43 x 193 x 7/8) = 1.6525; τN =
  // 25,000 / (200 x 31.5) = 3.9683 kgf/cm2; P = 2 (186 + 29) = 430, Ak = 186 x 29 = 5,394,
  // aL = T P / (2 ft Ak) = 25.107 cm2 with ft = 3,518.0. The bar pitch e, a1, a2 and the
  // stirrup spacing need the bars: 0, and the run log names the list once.
  struct Case {
    const char* name;
    int8_t count;
    uint8_t size;
  } cases[] = {{"no count", 0, 10}, {"no size", 10, 0}, {"negative count", -1, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_masters();
    const size_t from = log().size();
    FtftinRecord f = cap();
    f.bar_count = c.count;
    f.bar_size = c.size;
    const FtoutpRecord p = one_cap(f);
    const struct {
      size_t off;
      double v, tol;
    } want[] = {{616, 22.16, 1e-4}, {592, 15.8855, 1e-3}, {600, 1.6525, 1e-4}, {608, 3.9683, 1e-4},
                {116, 430, 1e-3},   {536, 5394, 1e-2},   {108, 25.107, 1e-3}, {512, 31.5, 1e-4}};
    for (const auto& w : want) EXPECT_NEAR(result(p, w.off), w.v, w.tol) << w.off;
    for (size_t off : {520, 528, 544, 552, 568, 524, 532, 548, 556, 572}) EXPECT_EQ(result(p, off), 0) << off;
    const std::string lines = log().substr(from);
    const std::string named = " 基礎用荷重集中リスト[  1]  名称[K1]  配筋なし：杭頭のねじれの鉄筋（ピッチ・a1・a2・スターラップ間隔）は検定していません\r\n";
    EXPECT_NE(lines.find(named), std::string::npos) << lines;
    EXPECT_EQ(lines.find(named, lines.find(named) + 1), std::string::npos) << "one line for the list";
    EXPECT_EQ(lines.find("杭頭のねじれを検定できません"), std::string::npos) << lines;
  }
}

TEST_F(CapTorsion, MastersByTheirWholeNumbers) {
  // Bar master 257: its stored byte is 1, but the record read is number 257, whose stress is
  // 0 here (record 1 would give a full check).
  std::vector<Mtetsu> bars(257);
  bars[0].ft_short = 34500;
  write_table(F_MTETSU, bars);
  FtftinRecord f = cap();
  f.bar_master = 257;
  const FtoutpRecord p = one_cap(f);
  EXPECT_EQ(p.torsion_codes[3], 1) << "the stored byte stays the low byte";
  EXPECT_EQ(result(p, 592), 0);
  EXPECT_NE(log().find("Ｘ方向  杭頭のねじれを検定できません"), std::string::npos);

  // The same with bar master 1 checks the torsion.
  f.bar_master = 1;
  EXPECT_NE(result(one_cap(f), 592), 0);
}

TEST_F(CapTorsion, PointsPassedOver) {
  // 1: no list; 2: a spread footing; 3: no footing list; 4: footing list out of the table;
  // 5: no concrete master; 6: FTS_SUI number 0; 7: FTS_SUI number beyond the work set.
  FtftinRecord no_master = cap();
  no_master.concrete = 0;
  write_table(F_FTFTIN, std::vector<FtftinRecord>{cap(), no_master});
  write_table(F_KSLIST, std::vector<KslistRecord>{list("K1", 0, 1), list("K2", 1, 1), list("K3", 0, 0),
                                                  list("K4", 0, 5), list("K5", 0, 2), list("K6", 0, 1),
                                                  list("K7", 0, 1)});
  FtsSuiRecord s{};
  s.m_head[0][0] = s.m_head[1][0] = 5;
  s.all_hon[0][0] = s.all_hon[1][0] = 4;
  write_table(F_FTS_SUI, std::vector<FtsSuiRecord>(7, s));
  points(7);
  zcmft.outp[0].kslist_rec = 0;
  zcmft.outp[5].ssui_rec = 0x70000;  // the low 16 bits are the number
  zcmft.outp[6].ssui_rec = 8;
  ASSERT_EQ(ftg_load_conc(), 0);
  const auto out = read_table<FtoutpRecord>(F_FTOUTP);
  ASSERT_EQ(out.size(), 7u);
  for (size_t i = 0; i < 7; ++i) {
    const bool copied = i == 4 || i == 5 || i == 6;  // the footing's values are stored first
    EXPECT_EQ(at(out[i], 64) != 0, copied) << i;
    EXPECT_EQ(result(out[i], 616), 0) << i;
    EXPECT_EQ(result(out[i], 496), 0) << i;
  }
  EXPECT_EQ(out[4].torsion_codes[2], 0);
  EXPECT_EQ(out[4].torsion_codes[3], 1);
  // The points without a horizontal record (6 and 7) have no torsion to check, and the run log
  // says so for each direction; no point is named as one that cannot be checked.
  const std::string text = log();
  EXPECT_EQ(text.find("杭頭のねじれを検定できません"), std::string::npos);
  size_t unchecked = 0;
  for (size_t at = text.find("杭頭のねじれ：水平力未検討"); at != std::string::npos; at = text.find("杭頭のねじれ：水平力未検討", at + 1))
    ++unchecked;
  EXPECT_EQ(unchecked, 4u);
  for (const char* name : {"名称[K6]  Ｘ方向", "名称[K6]  Ｙ方向", "名称[K7]  Ｘ方向", "名称[K7]  Ｙ方向"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
}

TEST_F(CapTorsion, CapOfPilesWithoutHorizontalForceIsNamed) {
  // K1 in no horizontal group, K2 in group 1 whose force is 0 in X, K3 in group 1 with force
  // both ways: the torsion of K1 (both directions) and of K2 in X is 0 and no check.
  write_table(F_FTFTIN, std::vector<FtftinRecord>{cap()});
  write_table(F_KSLIST, std::vector<KslistRecord>{list("K1", 0, 1), list("K2", 0, 1), list("K3", 0, 1)});
  FtsSuiRecord s{};
  s.m_head[0][0] = s.m_head[1][0] = 5;
  s.all_hon[0][0] = s.all_hon[1][0] = 4;
  FtsSuiRecord none = s, no_x = s, both = s;
  none.sui_no = 0;
  no_x.sui_no = both.sui_no = 1;
  no_x.shear[1] = both.shear[0] = both.shear[1] = 10;
  write_table(F_FTS_SUI, std::vector<FtsSuiRecord>{none, no_x, both});
  points(3);
  ASSERT_EQ(ftg_load_conc(), 0);
  const std::string text = log();
  for (const char* name : {"名称[K1]  Ｘ方向  杭頭のねじれ：水平力未検討", "名称[K1]  Ｙ方向  杭頭のねじれ：水平力未検討",
                           "名称[K2]  Ｘ方向  杭頭のねじれ：水平力未検討"})
    EXPECT_NE(text.find(name), std::string::npos) << name << text;
  for (const char* name : {"名称[K2]  Ｙ方向  杭頭のねじれ：水平力未検討", "名称[K3]"})
    EXPECT_EQ(text.find(name), std::string::npos) << name;
}

}  // namespace
