#include "calculation/foundations/mat/mat_foundation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/ftftin.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/slist.h"
#include "common/tables/wl_sqar.h"

namespace {

constexpr float kTol = 0.001f;

// A wall on a foundation girder: the segment cell, its load record and its span.
struct Wall {
  int x, y, z;
  int32_t frd;
};

class MatFoundation : public calc_test::CalcTest {
 protected:
  void fresh_state() override {
    CalcTest::fresh_state();
    beta_reset();
  }

  // A plan of nx by ny cells and nz storeys, nodes every 6,000 mm in x and 4,000 mm in y.
  void plan(int nx, int ny, int nz) {
    g_ = calc_test::PlanGrid(nx, ny, nz);
    nx_ = nx, ny_ = ny, nz_ = nz;
    for (int z = 0; z < nz; ++z)
      for (int y = 1; y < ny; y += 2)
        for (int x = 1; x < nx; x += 2) g_.node(x, y, z, (x - 1) / 2 * 6000, (y - 1) / 2 * 4000);
  }
  // A wall-column piece on a foundation girder over the whole span of the cell.
  void wall(const Wall& w, int16_t footing = 0, int pieces = 1) {
    g_.segment(w.x, w.y, w.z, 0, static_cast<int32_t>(elms_.size()));
    WlElm el{};
    el.N = static_cast<uint8_t>(pieces);
    for (int p = 0; p < pieces; ++p) {
      el.ELM[p].P = 0x1001;
      el.ELM[p].MP = 0;
      el.ELM[p].OT[0] = static_cast<int16_t>(w.y % 2 ? 6000 : 4000);
      el.ELM[p].FRD = w.frd + p;
      el.ELM[p].FOOT_GRP = static_cast<int16_t>(footing ? footing + p : 0);
    }
    elms_.push_back(el);
  }
  // A mat panel cell over one span with the slab list given.
  SSeg& panel(int x, int y, int z, int16_t slab, uint32_t flags = 0x10) {
    SSeg& s = g_.panel(x, y, z, flags);
    std::memcpy(reinterpret_cast<char*>(&s) + 200, &slab, 2);
    return s;
  }
  void loads(int16_t table, const std::vector<float>& n) {
    std::vector<KwKjc> r(n.size());
    for (size_t i = 0; i < n.size(); ++i) r[i].N_T = n[i];
    wfc_writ(table, 0, static_cast<int32_t>(r.size()), r.data());
  }
  void slabs(const std::vector<std::pair<int32_t, int32_t>>& wu) {
    std::vector<Slist> r(wu.size());
    for (size_t i = 0; i < wu.size(); ++i) r[i].mat_values[0] = wu[i].first, r[i].mat_values[1] = wu[i].second, r[i].thickness = 200;
    wfc_writ(F_SLIST, 0, static_cast<int32_t>(r.size()), r.data());
  }
  void uplift(uint8_t on) {
    FtkyopiRecord k{};
    k.mat_uplift = on;
    wfc_writ(F_FTKYOPI, 0, 1, &k);
  }
  void install() {
    g_.install();
    calc_grid().rcnt.nx = static_cast<int16_t>(nx_ / 2);
    calc_grid().rcnt.ny = static_cast<int16_t>(ny_ / 2);
    calc_test::install_elements(elms_);
  }
  template <typename T>
  std::vector<T> records(int16_t id) {
    std::vector<T> r(static_cast<size_t>(std::max(wfc_rcnt(id), 0)));
    if (!r.empty()) wfc_read(id, 0, static_cast<int32_t>(r.size()), r.data());
    return r;
  }
  // One 6 x 4 m mat panel with walls on its four sides, load records 0 bottom, 1 right, 2
  // top, 3 left.
  void one_panel(const std::vector<float>& n) {
    plan(5, 5, 1);
    for (const Wall& w : {Wall{2, 1, 0, 0}, Wall{3, 2, 0, 1}, Wall{2, 3, 0, 2}, Wall{1, 2, 0, 3}}) wall(w);
    panel(2, 2, 0, 1);
    loads(F_KW_KJC2, n);
    slabs({{0, 0}});
    install();
  }
  static bool finite(const void* rec, size_t bytes) {
    for (size_t off = 0; off + 4 <= bytes; off += 4) {
      float f;
      std::memcpy(&f, static_cast<const char*>(rec) + off, 4);
      if (!std::isfinite(f)) return false;
    }
    return true;
  }

  calc_test::PlanGrid g_{1, 1, 1};
  std::vector<WlElm> elms_;
  int nx_ = 0, ny_ = 0, nz_ = 0;
};

TEST_F(MatFoundation, OnePanelWithFourEqualWalls) {
  one_panel({100, 100, 100, 100});
  ASSERT_EQ(beta_contact(), 0);
  auto beta = records<KwBetaRecord>(F_KW_BETA);
  ASSERT_EQ(beta.size(), 1u);
  KwBetaRecord& b = beta[0];
  EXPECT_NEAR(kw_beta_at(b, 4), 400, kTol);
  EXPECT_NEAR(kw_beta_at(b, 16), 24, kTol);
  EXPECT_NEAR(kw_beta_at(b, 28), 3, kTol);
  EXPECT_NEAR(kw_beta_at(b, 32), 2, kTol);
  EXPECT_NEAR(kw_beta_at(b, 36), 3, kTol);
  EXPECT_NEAR(kw_beta_at(b, 40), 2, kTol);
  EXPECT_NEAR(kw_beta_at(b, 52), 0, kTol);
  EXPECT_NEAR(kw_beta_at(b, 56), 0, kTol);
  EXPECT_NEAR(kw_beta_at(b, 44), 32, kTol);
  EXPECT_NEAR(kw_beta_at(b, 48), 72, kTol);
  EXPECT_NEAR(kw_beta_at(b, 84), 16.667, kTol);
  EXPECT_EQ(b.panel_count, 1);
  EXPECT_EQ(b.panels[0], 0);

  auto bts = records<KwBtsRecord>(F_KW_BTS);
  ASSERT_EQ(bts.size(), 1u);
  EXPECT_NEAR(bts[0].value524, 24, kTol);
  EXPECT_EQ(bts[0].lx, 6000);
  EXPECT_EQ(bts[0].ly, 4000);
  EXPECT_EQ(bts[0].length528, 3000);
  EXPECT_NEAR(bts[0].length532, 2000, 1);
  EXPECT_NEAR(bts[0].sigma_m, 16.667, kTol);
  EXPECT_EQ(bts[0].active, 1);
  EXPECT_EQ(bts[0].slab_list, 1);
  EXPECT_EQ(bts[0].thickness, 200);
  ASSERT_EQ(bts[0].point_count, 4);
  // Points are numbered in the scan (x grid lines, then y grid lines: bottom, top, left,
  // right); the list walks bottom, right, top, left.
  EXPECT_EQ(std::vector<int16_t>(bts[0].points, bts[0].points + 4), (std::vector<int16_t>{0, 3, 1, 2}));

  auto btb = records<KwBtbRecord>(F_KW_BTB);
  ASSERT_EQ(btb.size(), 4u);
  for (const KwBtbRecord& p : btb) {
    EXPECT_NEAR(p.pressure, 16.667, kTol);
    EXPECT_EQ(p.active, 1);
  }
  // Load points at the middle of each wall.
  EXPECT_EQ(btb[0].length12, 3000);
  EXPECT_EQ(btb[0].length16, 0);
  EXPECT_EQ(btb[2].length12, 0);
  EXPECT_EQ(btb[2].length16, 2000);
  EXPECT_EQ(calc_grid().sseg[0].mat_link, 1);
  EXPECT_EQ(wfc_rcnt(F_S_SEG), 0);
}

TEST_F(MatFoundation, EccentricLoadGivesLinearPressure) {
  one_panel({100, 200, 100, 100});
  ASSERT_EQ(beta_contact(), 0);
  auto b = records<KwBetaRecord>(F_KW_BETA).at(0);
  EXPECT_NEAR(kw_beta_at(b, 4), 500, kTol);
  EXPECT_NEAR(kw_beta_at(b, 28), 3.6, kTol);
  EXPECT_NEAR(kw_beta_at(b, 52), 0.6, kTol);
  EXPECT_NEAR(kw_beta_at(b, 76), 300, 0.01);
  EXPECT_NEAR(kw_beta_at(b, 84), 20.833, kTol);
  auto btb = records<KwBtbRecord>(F_KW_BTB);
  // Records follow the scan: bottom (3, 0), top (3, 4), left (0, 2), right (6, 2).
  const float want[4] = {20.833f, 20.833f, 8.333f, 33.333f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(btb.at(static_cast<size_t>(i)).pressure, want[i], kTol) << i;
}

// Two panels side by side; the right one carries light walls and a high uplift limit, the
// middle wall lies on the edges of both. The right panel weighs weight_b N/m2.
class MatUplift : public MatFoundation {
 protected:
  void two_panels(uint8_t on, int32_t weight_b = 0) {
    plan(7, 5, 1);
    // Load records: 0 A bottom, 1 B bottom, 2 A top, 3 B top, 4 left, 5 middle, 6 right.
    for (const Wall& w : {Wall{2, 1, 0, 0}, Wall{4, 1, 0, 1}, Wall{2, 3, 0, 2}, Wall{4, 3, 0, 3}, Wall{1, 2, 0, 4},
                          Wall{3, 2, 0, 5}, Wall{5, 2, 0, 6}})
      wall(w);
    panel(2, 2, 0, 1);
    panel(4, 2, 0, 2);
    loads(F_KW_KJC2, {100, 10, 100, 10, 100, 100, 10});
    slabs({{0, 0}, {weight_b, 30000}});
    uplift(on);
    install();
    ASSERT_EQ(beta_contact(), 0);
  }
};

TEST_F(MatUplift, LiftedPanelLeavesTheAreaButKeepsItsLoads) {
  two_panels(1);
  auto b = records<KwBetaRecord>(F_KW_BETA).at(0);
  EXPECT_NEAR(kw_beta_at(b, 4), 430, kTol);  // every wall stays in the load
  EXPECT_NEAR(kw_beta_at(b, 16), 24, kTol);
  EXPECT_NEAR(kw_beta_at(b, 36), 3, kTol);
  auto bts = records<KwBtsRecord>(F_KW_BTS);
  ASSERT_EQ(bts.size(), 2u);
  EXPECT_EQ(bts[1].active, 0);
  EXPECT_EQ(bts[1].sigma_m, 0);
  EXPECT_EQ(bts[1].value524, 0);
  EXPECT_EQ(bts[0].active, 1);
  auto btb = records<KwBtbRecord>(F_KW_BTB);
  // Records follow the scan: A bottom, B bottom, A top, B top, left, middle, right. The walls
  // of B alone lose their contact; the middle wall stands on A as well and keeps it.
  const int active[7] = {1, 0, 1, 0, 1, 1, 0};
  for (size_t j = 0; j < 7; ++j) {
    EXPECT_EQ(btb.at(j).active, active[j]) << j;
    if (!active[j]) {
      EXPECT_EQ(btb.at(j).pressure, 0) << j;
    }
  }
}

TEST_F(MatUplift, PanelsStillBearingCarryTheWholeLoad) {
  // By hand. First pass over both panels (48 m2): x0 = 6, Iy = 2 x (24 x 3^2 + 4 x 6^3 / 12)
  // = 576; B's walls (B bottom, B top, right, middle) give B a mean below its limit of 30, so
  // B lifts off (with no own weight: sigma = 8.958 - 1.875 dx, mean 3.333; weighing 2 kN/m2,
  // 48 kN more at x = 9: sigma = 9.958 - 1.625 dx, mean 5.083). Its loads stay: sum W = 430
  // (478) kN with the x-moment 1500 (1932) kN m. Panel A alone: sum A = 24 m2, x0 = 3, Iy =
  // 4 x 6^3 / 12 = 72, Mx = 1500 - 430 x 3 = 210 (1932 - 478 x 3 = 498) kN m, sigma0 = 430 /
  // 24 = 17.917 (478 / 24 = 19.917), sigma = sigma0 + Mx / 72 dx: A bottom and A top (dx 0)
  // sigma0, left (dx -3) 9.167 (-0.833), middle (dx 3) 26.667 (40.667). The ground takes no
  // tension: with B weighing 2 kN/m2 the walls get the pressure found without it (a triangle,
  // ContactWithoutTensionIsJudged): A bottom and top 19.908, left 0, middle 40.684; the
  // summary keeps the straight line's figures. Over A the field
  // integrates to sigma0 x 24 = sum W: the whole storey, the lifted panel's walls and weight
  // included (the loads were taken out with the panel before, and A carried 300 kN of 430).
  const struct {
    int32_t weight_b;
    float load, sigma0, mx, bottom, left, middle;
  } cases[] = {{0, 430, 17.9167f, 210, 17.9167f, 9.1667f, 26.6667f}, {2000, 478, 19.9167f, 498, 19.908f, 0, 40.684f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight_b);
    restart();
    elms_.clear();
    two_panels(1, c.weight_b);
    KwBetaRecord b = records<KwBetaRecord>(F_KW_BETA).at(0);
    const float load = kw_beta_at(b, 4), sigma0 = kw_beta_at(b, 84);
    EXPECT_NEAR(load, c.load, kTol);
    EXPECT_NEAR(sigma0, c.sigma0, kTol);
    EXPECT_NEAR(kw_beta_at(b, 76), c.mx, 0.01);
    EXPECT_NEAR(kw_beta_at(b, 48), 72, kTol);
    auto btb = records<KwBtbRecord>(F_KW_BTB);
    EXPECT_NEAR(btb.at(0).pressure, c.bottom, kTol);
    EXPECT_NEAR(btb.at(2).pressure, c.bottom, kTol);
    EXPECT_NEAR(btb.at(4).pressure, c.left, kTol);
    EXPECT_NEAR(btb.at(5).pressure, c.middle, kTol);

    // The field of the summary over the panels that bear, at each panel's centroid times its
    // area: the storey's whole load, and its moment about the centre of area.
    const float x0 = kw_beta_at(b, 36), y0 = kw_beta_at(b, 40);
    const double mx = kw_beta_at(b, 76), my = kw_beta_at(b, 80), ix = kw_beta_at(b, 44), iy = kw_beta_at(b, 48);
    double carried = 0, moment = 0;
    for (const KwBtsRecord& p : records<KwBtsRecord>(F_KW_BTS)) {
      if (!p.active) continue;
      const double dx = p.length528 / 1000.0 - x0, dy = p.length532 / 1000.0 - y0;
      const double lx = p.lx / 1000.0;
      carried += (sigma0 + mx / iy * dx + my / ix * dy) * p.value524;
      // The x-moment of the field over the panel: its centroid's share plus the slope's.
      moment += (sigma0 + mx / iy * dx + my / ix * dy) * p.value524 * dx + mx / iy * p.value524 * lx * lx / 12;
    }
    EXPECT_NEAR(carried, c.load, 1e-3 * c.load);
    EXPECT_NEAR(moment, c.mx, 0.01);
  }
}

TEST_F(MatUplift, ContactWithoutTensionIsJudged) {
  // The ground takes no tension. By hand, panel A (0..6 m in x, 4 m wide) bearing alone after
  // B lifts off:
  // - B weighing 0: sum W = 430 kN at xg = 1500 / 430 = 3.488 m, e = 0.488 m <= 6 / 6: every
  //   pressure is a compression (left 9.167 kN/m2), the mat bears as before.
  // - B weighing 2 kN/m2: sum W = 478 kN at xg = 1932 / 478 = 4.042 m, e = 1.042 m > 6 / 6: the
  //   straight line would pull at the left wall (-0.833 kN/m2). Without tension the pressure is
  //   a triangle of length 3 (3 - 1.0418) = 5.8745 m from the right edge, its peak there
  //   2 x 478 / (3 x 4 x 1.9582) = 40.684 kN/m2: A bottom and top (x = 3) 40.684 x 2.8745 /
  //   5.8745 = 19.908, left (x = 0) 0, middle (x = 6) 40.684. A bears the whole load: its mean
  //   (the pressure's resultant over its area) 478 / 24 = 19.917, σm × A = ΣW.
  // - B weighing 20 kN/m2 (480 kN at x = 9): first pass over both panels, sum W = 910 kN,
  //   x0 = 6, M = 5820 - 910 x 6 = 360 kN m, Iy = 576: B's walls 20.833, 20.833, 22.708 and
  //   18.958, mean 20.83 < 30, B lifts. A alone must carry 910 kN whose centre, 5820 / 910 =
  //   6.396 m, lies beyond its edge at 6 m (e = 3.396 m from its centre 3 m): no pressure
  //   without tension can, the mat overturns: NG, 転倒, its straight-line pressures left as
  //   computed (sigma0 = 910 / 24 = 37.917, M = 5820 - 910 x 3 = 3090 kN m over Iy = 72: left
  //   -90.833, middle 166.667).
  const struct {
    int32_t weight_b;
    uint8_t contact;
    float load, xg, ecc, bottom, left, middle, mean;
    const char* line;
  } cases[] = {
      {0, kBetaContactBears, 430, 3.4884f, 0.4884f, 17.9167f, 9.1667f, 26.6667f, 17.9167f, nullptr},
      {2000, kBetaContactNoTension, 478, 4.0418f, 1.0418f, 19.908f, 0, 40.684f, 19.917f,
       "beta storey 0: 浮き上がり：接地圧は引張を除いて求めた（直線分布の最小 -0.8 kN/m2）、偏心 ex = 1.042 m"},
      {20000, kBetaContactOverturns, 910, 6.3956f, 3.3956f, 37.917f, -90.833f, 166.667f, 37.917f,
       "beta storey 0: ( NG ) 転倒：荷重の重心 (6.396, 2.000) m が接地している範囲の外、偏心 ex = 3.396 m"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.weight_b);
    restart();
    elms_.clear();
    two_panels(1, c.weight_b);
    KwBetaRecord b = records<KwBetaRecord>(F_KW_BETA).at(0);
    EXPECT_EQ(b.contact, c.contact);
    EXPECT_NEAR(kw_beta_at(b, 4), c.load, kTol);
    EXPECT_NEAR(kw_beta_at(b, 28), c.xg, kTol);
    EXPECT_NEAR(kw_beta_at(b, 52), c.ecc, kTol);
    auto bts = records<KwBtsRecord>(F_KW_BTS);
    EXPECT_EQ(bts.at(1).active, 0);
    EXPECT_NEAR(bts.at(0).sigma_m, c.mean, 0.002);
    auto btb = records<KwBtbRecord>(F_KW_BTB);
    EXPECT_NEAR(btb.at(0).pressure, c.bottom, 0.002);
    EXPECT_NEAR(btb.at(2).pressure, c.bottom, 0.002);
    EXPECT_NEAR(btb.at(4).pressure, c.left, 0.002);
    EXPECT_NEAR(btb.at(5).pressure, c.middle, 0.002);
    const std::string text = log();
    if (c.line) {
      EXPECT_NE(text.find(c.line), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find("浮き上がり"), std::string::npos) << text;
      EXPECT_EQ(text.find("( NG )"), std::string::npos) << text;
    }
  }
}

TEST_F(MatFoundation, TriangularPressureOfOnePanelBeyondItsMiddleThird) {
  // One 6 x 4 m panel, walls bottom 100, right 200, top 100, left 0 kN: sum W = 400 kN at
  // xg = (100 x 3 + 200 x 6 + 100 x 3) / 400 = 4.5 m, e = 1.5 m > 6 / 6. The straight line
  // (sigma0 16.667, M / Iy = 600 / 72) would give -8.333 at the left wall. Without tension:
  // a triangle of length 3 (3 - 1.5) = 4.5 m from the right edge, peak 2 x 400 / (3 x 4 x 1.5)
  // = 44.444 kN/m2; bottom and top (x = 3) 44.444 x 1.5 / 4.5 = 14.815, left 0, right 44.444,
  // Its resultant: 1/2 x 4.5 x 44.444 x 4 = 400 kN at 6 - 4.5 / 3 = 4.5 m, so the panel's mean
  // is 400 / 24 = 16.667 (σm × A = ΣW), not the mean of its walls (2 x 14.815 + 44.444) / 4 =
  // 18.519, which would carry 444 kN.
  one_panel({100, 200, 100, 0});
  ASSERT_EQ(beta_contact(), 0);
  KwBetaRecord b = records<KwBetaRecord>(F_KW_BETA).at(0);
  EXPECT_EQ(b.contact, kBetaContactNoTension);
  EXPECT_NEAR(kw_beta_at(b, 84), 16.667, kTol) << "the summary keeps its straight-line figures";
  auto btb = records<KwBtbRecord>(F_KW_BTB);
  const float want[4] = {14.815f, 14.815f, 0, 44.444f};  // bottom, top, left, right
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(btb.at(static_cast<size_t>(i)).pressure, want[i], 0.001) << i;
  EXPECT_NEAR(records<KwBtsRecord>(F_KW_BTS).at(0).sigma_m, 16.667, 0.001);

  // Straight-line pressures of a load within the middle third stay as they were, bit for bit
  // (EccentricLoadGivesLinearPressure): no verdict, no line.
  restart();
  elms_.clear();
  one_panel({100, 200, 100, 100});
  ASSERT_EQ(beta_contact(), 0);
  EXPECT_EQ(records<KwBetaRecord>(F_KW_BETA).at(0).contact, kBetaContactBears);
}

TEST_F(MatUplift, EveryPanelLiftingOffLeavesNoContactAreaAndSaysSo) {
  // One 6 x 4 m panel of 400 kN (16.7 kN/m2) under an uplift limit of 30 kN/m2: it is taken
  // out, and with it every point; the storey keeps no area, its values stay finite.
  plan(5, 5, 1);
  for (const Wall& w : {Wall{2, 1, 0, 0}, Wall{3, 2, 0, 1}, Wall{2, 3, 0, 2}, Wall{1, 2, 0, 3}}) wall(w);
  panel(2, 2, 0, 1);
  loads(F_KW_KJC2, {100, 100, 100, 100});
  slabs({{0, 30000}});
  uplift(1);
  install();
  ASSERT_EQ(beta_contact(), 0);
  KwBetaRecord b = records<KwBetaRecord>(F_KW_BETA).at(0);
  EXPECT_TRUE(finite(&b, sizeof b));
  EXPECT_EQ(kw_beta_at(b, 16), 0);
  EXPECT_EQ(kw_beta_at(b, 84), 0);
  EXPECT_EQ(records<KwBtsRecord>(F_KW_BTS).at(0).active, 0);
  for (const KwBtbRecord& p : records<KwBtbRecord>(F_KW_BTB)) EXPECT_EQ(p.active, 0);
  const std::string text = log();
  EXPECT_NE(text.find("beta storey 0: every panel lifts off, no contact area left"), std::string::npos) << text;
  EXPECT_EQ(text.find("no contact area\r\n"), std::string::npos) << "one line for the storey";
}

TEST_F(MatUplift, SwitchOffKeepsOnePass) {
  // No panel is taken out; the ground still takes no tension. Over the two panels (0..12 m by
  // 4 m) sum W = 430 kN stands at xg = 1500 / 430 = 3.488 m, e = 2.512 m > 12 / 6: the
  // straight line (sigma = 8.958 - 1.875 dx, B's mean 3.333) would pull at the right wall.
  // Without tension: a triangle of length 3 x 3.488 = 10.465 m from the left edge, peak
  // 2 x 430 / (3 x 4 x 3.488) = 20.544 kN/m2; B bottom and top (x = 9) 2.876, right (x = 12)
  // 0, middle (x = 6) 8.766. B bears 4 x 20.544 x (10.465 - 6)^2 / (2 x 10.465) = 78.28 kN,
  // its mean 78.28 / 24 = 3.262, and A the rest, (430 - 78.28) / 24 = 14.655: σm × A adds up
  // to ΣW.
  two_panels(0);
  auto bts = records<KwBtsRecord>(F_KW_BTS);
  ASSERT_EQ(bts.size(), 2u);
  EXPECT_EQ(bts[1].active, 1);
  EXPECT_NEAR(bts[1].sigma_m, 3.262, 0.001);
  EXPECT_NEAR(bts[0].sigma_m, 14.655, 0.001);
  EXPECT_NEAR((bts[0].sigma_m + bts[1].sigma_m) * 24, 430, 0.01);
  EXPECT_EQ(records<KwBetaRecord>(F_KW_BETA).at(0).contact, kBetaContactNoTension);
  EXPECT_LT(bts[1].sigma_m, 30);
  EXPECT_NEAR(kw_beta_at(records<KwBetaRecord>(F_KW_BETA).at(0), 4), 430, kTol);
}

TEST_F(MatFoundation, StoreysWithoutPanelsKeepTheirPoints) {
  plan(5, 5, 2);
  for (int z = 0; z < 2; ++z)
    for (const Wall& w : {Wall{2, 1, z, 4 * z}, Wall{3, 2, z, 4 * z + 1}, Wall{2, 3, z, 4 * z + 2}, Wall{1, 2, z, 4 * z + 3}}) wall(w);
  panel(2, 2, 1, 1);
  loads(F_KW_KJC2, std::vector<float>(8, 100));
  slabs({{0, 0}});
  install();
  ASSERT_EQ(beta_contact(), 0);
  auto beta = records<KwBetaRecord>(F_KW_BETA);
  ASSERT_EQ(beta.size(), 1u);
  EXPECT_EQ(beta[0].storey, 1);
  EXPECT_EQ(records<KwBtbRecord>(F_KW_BTB).size(), 8u);
  auto bts = records<KwBtsRecord>(F_KW_BTS);
  ASSERT_EQ(bts.size(), 1u);
  EXPECT_EQ(bts[0].points[0], 4);  // numbered over the storeys
}

TEST_F(MatFoundation, PanelSlabEntries) {
  struct Case {
    const char* name;
    uint32_t flags;
    std::vector<int16_t> entries;
    int16_t count;
    int panels;
    int32_t slab;
  } cases[] = {
      {"flag 2, all zero", 0x2, {0, 0, 0}, 2, 0, 0},
      {"flag 2, first non-zero", 0x2, {0, 0, 2}, 2, 1, 2},
      {"flag 2, beyond the count", 0x2, {0, 0, 2}, 1, 0, 0},
      {"flag 0x10, first entry", 0x10, {2, 1}, 1, 1, 2},
      {"flag 0x10, number 0 is passed over", 0x10, {0, 1}, 1, 0, 0},
      {"count past the list is bounded", 0x2, {0, 0, 0}, 300, 0, 0},
      {"neither flag", 0x1, {1}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    restart();
    beta_reset();
    elms_.clear();
    plan(5, 5, 1);
    SSeg& s = panel(2, 2, 0, 0, c.flags);
    for (size_t i = 0; i < c.entries.size(); ++i) std::memcpy(reinterpret_cast<char*>(&s) + 200 + 2 * i, &c.entries[i], 2);
    s.beam_count = c.count;
    slabs({{0, 0}, {1000, 0}});
    loads(F_KW_KJC2, {0});
    install();
    ASSERT_EQ(beta_contact(), 0) << c.name;
    auto bts = records<KwBtsRecord>(F_KW_BTS);
    ASSERT_EQ(static_cast<int>(bts.size()), c.panels) << c.name;
    if (c.panels) {
      EXPECT_EQ(bts[0].slab_list, c.slab) << c.name;
    }
  }
}

TEST_F(MatFoundation, NoAreaWritesZerosAndOneLogLine) {
  plan(5, 5, 1);
  for (const Wall& w : {Wall{2, 1, 0, 0}, Wall{2, 3, 0, 1}}) wall(w);
  panel(2, 2, 0, 1);
  // All nodes on one line: the panel has no area.
  for (int y : {1, 3})
    for (int x : {1, 3}) g_.node(x, y, 0, (x - 1) / 2 * 6000, 0);
  loads(F_KW_KJC2, {100, 100});
  slabs({{1000, 0}});
  install();
  ASSERT_EQ(beta_contact(), 0);
  auto b = records<KwBetaRecord>(F_KW_BETA).at(0);
  EXPECT_TRUE(finite(&b, sizeof b));
  EXPECT_EQ(kw_beta_at(b, 84), 0);
  for (const KwBtbRecord& p : records<KwBtbRecord>(F_KW_BTB)) EXPECT_TRUE(finite(&p, sizeof p));
  for (const KwBtsRecord& p : records<KwBtsRecord>(F_KW_BTS)) EXPECT_TRUE(finite(&p, sizeof p));
  const std::string text = log();
  size_t n = 0;
  for (size_t at = text.find("no contact area"); at != std::string::npos; at = text.find("no contact area", at + 1)) ++n;
  EXPECT_EQ(n, 1u);
}

TEST_F(MatFoundation, StoreyOverItsPanelsRefusesTheRestWithOneLine) {
  // 25 x 24 = 600 panels a storey, two storeys: each lists its first 577 and refuses 23.
  plan(53, 51, 2);
  for (int z = 0; z < 2; ++z)
    for (int y = 2; y < 49; y += 2)
      for (int x = 2; x < 51; x += 2) panel(x, y, z, 1);
  slabs({{1000, 0}});
  loads(F_KW_KJC2, {0});
  install();
  ASSERT_EQ(beta_contact(), 0);
  auto beta = records<KwBetaRecord>(F_KW_BETA);
  ASSERT_EQ(beta.size(), 2u);
  for (int z = 0; z < 2; ++z) {
    EXPECT_EQ(beta[z].panel_count, kKwBetaPanels);
    EXPECT_EQ(beta[z].panels[0], z * kKwBetaPanels);
    EXPECT_EQ(beta[z].panels[kKwBetaPanels - 1], (z + 1) * kKwBetaPanels - 1);
  }
  EXPECT_EQ(wfc_rcnt(F_KW_BTS), 2 * kKwBetaPanels);
  // The 578th panel of a storey is the third of its 24th row: cell (6, 48).
  const std::string text = log();
  EXPECT_NE(text.find("beta panel over (6,48,0): 23 refused on storey 0"), std::string::npos) << text;
  EXPECT_NE(text.find("beta panel over (6,48,1): 23 refused on storey 1"), std::string::npos) << text;
  size_t n = 0;
  for (size_t at = text.find("panel over"); at != std::string::npos; at = text.find("panel over", at + 1)) ++n;
  EXPECT_EQ(n, 2u);
}

TEST_F(MatFoundation, AllocationFailuresClearTheTables) {
  struct Case {
    int fail_at;
    const char* message;
  } cases[] = {{1, "beta malloc error"}, {2, "seta malloc error"}};
  for (const Case& c : cases) {
    restart();
    beta_reset();
    elms_.clear();
    one_panel({100, 100, 100, 100});
    const KwBetaRecord old{};
    wfc_writ(F_KW_BETA, 0, 1, &old);
    static int calls, fail_at;
    calls = 0, fail_at = c.fail_at;
    beta_state().alloc = [](size_t n) { return ++calls == fail_at ? nullptr : iimalloc(n); };
    EXPECT_EQ(beta_contact(), -1);
    EXPECT_NE(log().find(c.message), std::string::npos) << c.message;
    for (int16_t id : {F_KW_BETA, F_KW_BTS, F_KW_BTB}) EXPECT_EQ(wfc_rcnt(id), 0) << c.message;
    EXPECT_EQ(beta_state().points, nullptr);
  }
}

// A load table larger than what one read takes: every record's axial force is kept, in order.
TEST_F(MatFoundation, EveryAxialForceOfALargeLoadTable) {
  plan(3, 3, 1);
  std::vector<float> forces(16001);
  for (size_t i = 0; i < forces.size(); ++i) forces[i] = static_cast<float>(i) + 0.5f;
  loads(F_KW_KJC2, forces);
  ASSERT_EQ(beta_alloc(), 0);
  EXPECT_EQ(beta_state().loads, forces);
  beta_free();
}

TEST(MatCentroid, PolygonCentroid) {
  const double rect[4][2] = {{0, 0}, {6000, 0}, {6000, 4000}, {0, 4000}};
  const double ell[6][2] = {{0, 0}, {6000, 0}, {6000, 2000}, {3000, 2000}, {3000, 4000}, {0, 4000}};
  double c[2];
  beta_centroid(4, rect, c);
  EXPECT_NEAR(c[0], 3000, 1e-6);
  EXPECT_NEAR(c[1], 2000, 1e-6);
  beta_centroid(6, ell, c);  // two 3 x 2 rectangles over a 3 x 2 one
  EXPECT_NEAR(c[0], 2500, 1e-6);
  EXPECT_NEAR(c[1], 1666.6667, 1e-3);
}

// The strip foundation: one member along x with a footing of list 1.
class StripFoundation : public MatFoundation {
 protected:
  void footing_tables(float sx, float sy) {
    KslistRecord k{};
    k.footing_kind = 1;
    k.footing_list = 1;
    k.centre_position = 9999999;
    k.member_count = 3;
    k.members[0] = 1, k.members[1] = 2, k.members[2] = 0;
    k.shares[0] = 60, k.shares[1] = 40;
    KslistRecord k2 = k;
    k2.footing_list = 2;
    const KslistRecord ks[2] = {k, k2};
    wfc_writ(F_KSLIST, 0, 2, ks);
    FtftinRecord f[2] = {};
    f[0].length_x = sx, f[0].length_y = sy;
    f[1].length_x = 1.2f, f[1].length_y = 0.8f;
    for (FtftinRecord& r : f) r.depth_df = 1.0f, r.unit_weight = 20;
    wfc_writ(F_FTFTIN, 0, 2, f);
  }
  // The member at cell (x, y) from (0, 0) to end, its load record 0 a footing, record 1 not
  // on a foundation girder.
  void member(int x, int y, int32_t ex, int32_t ey, int pieces = 1) {
    plan(5, 5, 1);
    wall({x, y, 0, 0}, 1, pieces);
    loads(F_KW_KJC, {100, 200, 300});
    WlSqar sq{};
    sq.item[0].outline[2][0] = ex, sq.item[0].outline[2][1] = ey;
    wfc_writ(F_WL_SQAR, 0, 1, &sq);
    install();
  }
};

TEST_F(StripFoundation, FootingAlongX) {
  footing_tables(1.2f, 0.8f);
  member(2, 1, 6000, 0);
  ASSERT_EQ(nuno_main(), 0);
  auto bts = records<KwBtsRecord>(F_KW_BTSN);
  ASSERT_EQ(bts.size(), 1u);
  const KwBtsRecord& f = bts[0];
  EXPECT_EQ(f.lx, 1200);
  EXPECT_EQ(f.ly, 800);
  EXPECT_NEAR(f.value524, 0.96, 1e-6);
  EXPECT_EQ(f.w, 20000);
  EXPECT_NEAR(f.value568[0], 19.2, kTol);
  EXPECT_NEAR(f.total_load, 159.2, kTol);
  EXPECT_EQ(f.kind, 2);
  EXPECT_EQ(f.list, 1);
  // The sizes are single-precision: the corners may fall a millimetre short.
  EXPECT_NEAR(f.length528, 3000, 1);
  EXPECT_EQ(f.length532, 0);
  ASSERT_EQ(f.point_count, 3);
  EXPECT_EQ(f.points[0], 0);
  EXPECT_EQ(f.points[1], -1);  // record 2 carries no load point
  EXPECT_EQ(f.points[2], -1);  // empty entry
  EXPECT_NEAR(f.sigma_m, records<KwBtbRecord>(F_KW_BTBN).at(0).pressure, kTol);
  EXPECT_EQ(records<KwBetaRecord>(F_KW_BETAN).size(), 1u);
}

TEST_F(StripFoundation, FootingAlongYTakesItsLengthFromY) {
  footing_tables(1.2f, 0.8f);
  member(1, 2, 0, 4000);
  ASSERT_EQ(nuno_main(), 0);
  auto bts = records<KwBtsRecord>(F_KW_BTSN);
  ASSERT_EQ(bts.size(), 1u);
  EXPECT_EQ(bts[0].lx, 800);
  EXPECT_EQ(bts[0].ly, 1200);
  EXPECT_EQ(bts[0].length528, 0);
  EXPECT_NEAR(bts[0].length532, 2000, 1);
}

TEST_F(StripFoundation, SecondMomentsTakeTheFootingAsItLies) {
  // A footing of 1.2 m in x by 0.8 m in y, under a member along x (1.2 m along it) and under
  // a member along y (0.8 m along it, kept in the Lx field): it lies the same way in both. As
  // the one footing of the storey, about its own centroid: Ix = 1.2 x 0.8^3 / 12 = 0.0512 m4,
  // Iy = 0.8 x 1.2^3 / 12 = 0.1152 m4 (taking the size along a y member for the x extent
  // swaps the two).
  struct Case {
    int x, y;
    int32_t ex, ey;
  } cases[] = {{2, 1, 6000, 0}, {1, 2, 0, 4000}};
  const double ix = 1.2 * 0.512 / 12, iy = 0.8 * 1.728 / 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "member at " << c.x << "," << c.y);
    restart();
    beta_reset();
    elms_.clear();
    footing_tables(1.2f, 0.8f);
    member(c.x, c.y, c.ex, c.ey);
    ASSERT_EQ(nuno_main(), 0);
    const KwBtsRecord f = records<KwBtsRecord>(F_KW_BTSN).at(0);
    EXPECT_NEAR(f.value536[2], ix, 1e-5);
    EXPECT_NEAR(f.value536[3], iy, 1e-5);
    KwBetaRecord b = records<KwBetaRecord>(F_KW_BETAN).at(0);
    EXPECT_NEAR(kw_beta_at(b, 44), ix, 1e-5);
    EXPECT_NEAR(kw_beta_at(b, 48), iy, 1e-5);
  }
}

// One load-concentration list placed on two members (along X at y 1 and y 3) is one footing,
// which carries the list's members: by hand 100 x 60 % + 200 x 40 % = 140 kN and its own
// weight 1.2 x 0.8 x 1.0 x 20 = 19.2 kN, 159.2 kN on 0.96 m2, under the first member. The
// storey's contact area is that one footing with the load its list gives it, σ0 = 159.2 / 0.96
// = 165.83 kN/m2, not two footings of the same list (half the pressure the one footing gets);
// the run log names the list.
TEST_F(StripFoundation, AListOnTwoMembersIsOneFooting) {
  footing_tables(1.2f, 0.8f);
  plan(5, 5, 1);
  wall({2, 1, 0, 0}, 1);
  wall({2, 3, 0, 0}, 1);
  loads(F_KW_KJC, {100, 200, 300});
  WlSqar sq[2] = {};
  sq[0].item[0].outline[2][0] = 6000;
  sq[1].item[0].outline[3][1] = sq[1].item[0].outline[2][1] = 4000;
  sq[1].item[0].outline[2][0] = 6000;
  wfc_writ(F_WL_SQAR, 0, 2, sq);
  install();
  wfc_log(nullptr);
  ASSERT_EQ(nuno_main(), 0);
  const auto bts = records<KwBtsRecord>(F_KW_BTSN);
  ASSERT_EQ(bts.size(), 1u);
  EXPECT_EQ(bts[0].y, 1);
  EXPECT_EQ(bts[0].list, 1);
  EXPECT_NEAR(bts[0].total_load, 159.2, kTol);
  KwBetaRecord b = records<KwBetaRecord>(F_KW_BETAN).at(0);
  EXPECT_NEAR(kw_beta_at(b, 16), 0.96, 1e-5);
  EXPECT_NEAR(kw_beta_at(b, 84), 159.2 / 0.96, 1e-2);
  EXPECT_NEAR(bts[0].sigma_m, 159.2 / 0.96, 1e-2);
  EXPECT_NE(log().find("基礎荷重集中リスト[  1]は複数の部材に配置されています"), std::string::npos);
  EXPECT_NE(log().find("（(2,3,0)には作りません）"), std::string::npos);
}

// Piece 0 stands on list 1, whose footing has no length (a project saved before the form
// refused it), piece 1 on list 2's sound 1.2 x 0.8 m footing in the same cell: the first is
// named in the run log and passed over, the second is made and bears as ever.
TEST_F(StripFoundation, ZeroSizeFootingIsNamedAndHidesNoOther) {
  footing_tables(0.0f, 0.8f);
  member(2, 1, 6000, 0, 2);
  wfc_log(nullptr);
  ASSERT_EQ(nuno_main(), 0);
  const auto bts = records<KwBtsRecord>(F_KW_BTSN);
  ASSERT_EQ(bts.size(), 1u);
  EXPECT_EQ(bts[0].list, 2);
  EXPECT_EQ(bts[0].lx, 1200);
  EXPECT_EQ(bts[0].strip_state, kStripFootingBears);
  EXPECT_GT(bts[0].sigma_m, 0.0f);
  EXPECT_EQ(wfc_rcnt(F_KW_BETAN), 1);
  EXPECT_EQ(wfc_rcnt(F_KW_BTBN), 2);
  EXPECT_NE(log().find("基礎荷重集中リスト[  1]のフーチングリスト[  1]は大きさがありません"), std::string::npos) << log();
}

// Strip foundations whose footings carry what their lists name: a load-concentration list per
// footing, its walls' shares, its added load and its own weight A (q + Df γ), and nothing of a
// pile list or of a wall that no list names.
class StripLoads : public StripFoundation {
 protected:
  struct Member {
    int x, y;     // segment cell
    float n;      // the wall's long-term axial force, kN
    int16_t list; // its load-concentration list, 0 none
  };
  // The members in the order given, member i with load record i, from its first node to its
  // second (nodes every 6 m in x, 4 m in y).
  void members(int nx, const std::vector<Member>& m) {
    plan(nx, 5, 1);
    std::vector<float> n;
    std::vector<WlSqar> sq(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
      const Member& w = m[i];
      wall({w.x, w.y, 0, static_cast<int32_t>(i)}, w.list);
      n.push_back(w.n);
      int32_t* p1 = sq[i].item[0].outline[3];
      int32_t* p2 = sq[i].item[0].outline[2];
      if (w.y % 2) {
        p1[0] = (w.x - 2) / 2 * 6000, p1[1] = p2[1] = (w.y - 1) / 2 * 4000, p2[0] = p1[0] + 6000;
      } else {
        p1[1] = (w.y - 2) / 2 * 4000, p1[0] = p2[0] = (w.x - 1) / 2 * 6000, p2[1] = p1[1] + 4000;
      }
    }
    loads(F_KW_KJC, n);
    wfc_writ(F_WL_SQAR, 0, static_cast<int32_t>(sq.size()), sq.data());
    install();
  }
  // A list of kind 1 (footing) or 0 (piles) on footing list ft, carrying the walls of the load
  // records given at 100 %.
  static KslistRecord list(uint8_t kind, int16_t ft, const std::vector<int16_t>& frd, float added = 0) {
    KslistRecord k{};
    k.footing_kind = kind;
    k.footing_list = ft;
    k.centre_position = 9999999;
    k.added_load = added;
    k.member_count = static_cast<int16_t>(frd.size());
    for (size_t i = 0; i < frd.size(); ++i) k.members[i] = static_cast<int16_t>(frd[i] + 1), k.shares[i] = 100;
    return k;
  }
  static FtftinRecord ftftin(float along_x, float along_y, float q = 0) {
    FtftinRecord f{};
    f.length_x = along_x, f.length_y = along_y;
    f.area_load = q, f.depth_df = 1.0f, f.unit_weight = 20;
    return f;
  }
  void tables(const std::vector<KslistRecord>& ks, const std::vector<FtftinRecord>& ft) {
    wfc_writ(F_KSLIST, 0, static_cast<int32_t>(ks.size()), ks.data());
    wfc_writ(F_FTFTIN, 0, static_cast<int32_t>(ft.size()), ft.data());
  }
  struct Run {
    std::vector<KwBtsRecord> footings;
    std::vector<KwBtbRecord> points;
    KwBetaRecord summary{};
  };
  Run run() {
    EXPECT_EQ(nuno_main(), 0);
    Run r{records<KwBtsRecord>(F_KW_BTSN), records<KwBtbRecord>(F_KW_BTBN), {}};
    const auto b = records<KwBetaRecord>(F_KW_BETAN);
    if (!b.empty()) r.summary = b[0];
    return r;
  }
  // The load point of load record frd.
  static const KwBtbRecord& point(const Run& r, int32_t frd) {
    for (const KwBtbRecord& b : r.points)
      if (b.member == frd) return b;
    ADD_FAILURE() << "no load point of record " << frd;
    return r.points.at(0);
  }
};

// The README building: footing K1 (FT1, 2.0 x 2.0 m, Df 1.0 m, 20 kN/m3) under the wall of
// line X1 (136.4 kN), pile cap K2 under X2 (136.4 kN), the walls of Y1 and Y2 (224.2 kN each)
// on no list. By hand the footing carries its wall and its weight 20 x 1.0 x 2.0 x 2.0 = 80 kN:
// (136.4 + 80) / 4.0 = 54.10 kN/m2, as its spread-footing design; no pressure stands under the
// pile's wall or the walls on no footing.
TEST_F(StripLoads, TheReadmeBuildingsFootingCarriesItsOwnLoad) {
  tables({list(1, 1, {2}), list(0, 1, {3})}, {ftftin(2.0f, 2.0f)});
  members(5, {{2, 1, 224.2f, 0}, {2, 3, 224.2f, 0}, {1, 2, 136.4f, 1}, {3, 2, 136.4f, 2}});
  Run r = run();
  ASSERT_EQ(r.footings.size(), 1u);
  const KwBtsRecord& f = r.footings[0];
  EXPECT_NEAR(f.total_load, 216.4, kTol);
  EXPECT_NEAR(f.sigma_m, 54.10, kTol);
  EXPECT_EQ(f.strip_state, kStripFootingBears);
  EXPECT_NEAR(point(r, 2).pressure, 54.10, kTol);
  EXPECT_EQ(point(r, 2).bearing, kStripPointOnFooting);
  EXPECT_EQ(point(r, 3).bearing, kStripPointPile);
  for (int32_t frd : {0, 1, 3}) EXPECT_EQ(point(r, frd).pressure, 0.0f) << frd;
  EXPECT_EQ(point(r, 0).bearing, kStripPointNoFooting);
  EXPECT_NEAR(kw_beta_at(r.summary, 4), 216.4, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 16), 4.0, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 84), 54.10, kTol);
}

// Separate footings with a pile cap between them: lists 1 and 3 on footings of 2.0 x 1.0 m
// (q 10 kN/m2, Df 1.0 m, 20 kN/m3: w = 30 kN/m2, W = 60 kN) with 20 kN added each, list 2 a
// pile list. The footings (x 2..4 m and 14..16 m) do not touch: each carries its own load
// uniformly. By hand (300 + 20 + 60) / 2 = 190.00 and (100 + 20 + 60) / 2 = 90.00 kN/m2; the
// pile's 500 kN and the wall on no list (50 kN) reach neither.
TEST_F(StripLoads, SeparateFootingsEachCarryTheirOwn) {
  tables({list(1, 1, {0}, 20), list(0, 1, {1}), list(1, 1, {2}, 20)}, {ftftin(2.0f, 1.0f, 10)});
  members(9, {{2, 1, 300, 1}, {4, 1, 500, 2}, {6, 1, 100, 3}, {2, 3, 50, 0}});
  Run r = run();
  ASSERT_EQ(r.footings.size(), 2u);
  EXPECT_EQ(r.footings[0].w, 30000);
  EXPECT_NEAR(r.footings[0].value568[0], 60, kTol);
  EXPECT_NEAR(r.footings[0].total_load, 380, kTol);
  EXPECT_NEAR(r.footings[0].sigma_m, 190, kTol);
  EXPECT_NEAR(r.footings[1].sigma_m, 90, kTol);
  EXPECT_NEAR(point(r, 0).pressure, 190, kTol);
  EXPECT_NEAR(point(r, 2).pressure, 90, kTol);
  EXPECT_EQ(point(r, 1).bearing, kStripPointPile);
  EXPECT_EQ(point(r, 1).pressure, 0.0f);
  EXPECT_EQ(point(r, 3).bearing, kStripPointNoFooting);
  EXPECT_NEAR(kw_beta_at(r.summary, 4), 560, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 16), 4, kTol);
}

// Three footings of 6.0 x 1.0 m end to end under walls of 300, 300 and 600 kN: one strip of
// 18 x 1 m, W = 3 x 120 kN. By hand ΣN = 1,560 kN on 18 m2 (86.667 kN/m2); the load's centre
// (300 x 3 + 300 x 9 + 600 x 15 + 120 x 27) / 1560 = 10.1538 m, e = 1.1538 m from the strip's
// middle, M = 1,800 kN m, I = 18^3 / 12 = 486 m4: σ = 86.667 + 3.7037 x, 53.33 to 120.00 kN/m2.
// Each footing shows the largest pressure under it (75.556, 97.778, 120.000), each wall the
// pressure where it stands (64.444, 86.667, 108.889).
TEST_F(StripLoads, JoinedFootingsAreOneStrip) {
  tables({list(1, 1, {0}), list(1, 1, {1}), list(1, 1, {2})}, {ftftin(6.0f, 1.0f)});
  members(9, {{2, 1, 300, 1}, {4, 1, 300, 2}, {6, 1, 600, 3}});
  Run r = run();
  ASSERT_EQ(r.footings.size(), 3u);
  const double sigma[3] = {75.556, 97.778, 120.000}, at[3] = {64.444, 86.667, 108.889};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(r.footings[static_cast<size_t>(i)].sigma_m, sigma[i], 2e-3) << i;
    EXPECT_EQ(r.footings[static_cast<size_t>(i)].strip_state, kStripFootingBears) << i;
    EXPECT_NEAR(point(r, i).pressure, at[i], 2e-3) << i;
  }
  EXPECT_NEAR(kw_beta_at(r.summary, 16), 18, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 84), 86.667, 2e-3);
  EXPECT_NEAR(kw_beta_at(r.summary, 52), 1.1538, 1e-3);
}

// Two footings at a corner: 7.0 x 1.0 m under the wall along x (x -0.5..6.5 m) and 1.0 x 5.0 m
// under the wall along y (y -0.5..4.5 m) share 1.0 m2 at the corner, counted once: 7 + 5 - 1 =
// 11 m2, and its weight (20 kN) once: 100 + 140 + 100 + 100 - 20 = 420 kN.
TEST_F(StripLoads, ACornerSharedByTwoFootingsCountsOnce) {
  tables({list(1, 1, {0}), list(1, 2, {1})}, {ftftin(7.0f, 1.0f), ftftin(1.0f, 5.0f)});
  members(5, {{2, 1, 100, 1}, {1, 2, 100, 2}});
  Run r = run();
  ASSERT_EQ(r.footings.size(), 2u);
  EXPECT_NEAR(kw_beta_at(r.summary, 16), 11, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 4), 420, kTol);
  for (const KwBtsRecord& f : r.footings) {
    EXPECT_EQ(f.strip_state, kStripFootingBears);
    EXPECT_GT(f.sigma_m, 0);
  }
}

// Three footings over one square: 7.0 x 1.0 m under the wall along x at y = 0 (x -0.5..6.5, y
// -0.5..0.5 m), 1.0 x 5.0 m under the wall of x = 0 from y 0 to 4 (y -0.5..4.5) and, under the
// wall along x at y = 4, one 1.0 m along it and 9.0 m across, centred at the wall's start
// (x -0.5..0.5, y -0.5..8.5). The second and the third share 5 m2, each of them the first's
// corner square, which all three share: the union
// is 7 + 5 + 9 - (1 + 1 + 5) + 1 = 15 m2 and its own weight 15 x 20 = 300 kN, once over the
// corner, 600 kN with the walls' 300 (taken pair by pair, the corner would drop out: 14 m2 and
// 580 kN).
TEST_F(StripLoads, ASquareSharedByThreeFootingsCountsOnce) {
  KslistRecord third = list(1, 3, {2});
  third.centre_position = 0;
  tables({list(1, 1, {0}), list(1, 2, {1}), third}, {ftftin(7.0f, 1.0f), ftftin(1.0f, 5.0f), ftftin(1.0f, 9.0f)});
  members(5, {{2, 1, 100, 1}, {1, 2, 100, 2}, {2, 3, 100, 3}});
  Run r = run();
  ASSERT_EQ(r.footings.size(), 3u);
  EXPECT_NEAR(kw_beta_at(r.summary, 16), 15, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 4), 600, kTol);
  EXPECT_NEAR(kw_beta_at(r.summary, 84), 40, kTol);
  for (const KwBtsRecord& f : r.footings) EXPECT_EQ(f.joined, 1);
}

// Two footings of 6.0 x 1.0 m end to end (x 0..12 m) under walls of 300 kN, list 2 naming
// also a wall of 1,000 kN at x = 15 m with no footing under it. The load (1,840 kN) stands at
// (300 x 3 + 300 x 9 + 1000 x 15 + 120 x 12) / 1840 = 10.8913 m, c = 1.1087 m from the
// strip's end: outside its middle third, the ground bears 3c = 3.3261 m only, with
// σmax = 2 x 1840 / (3 x 1.1087 x 1.0) = 1106.41 kN/m2 at the end. Footing 1 lies wholly on
// the part that bears nothing (浮上); the wall at 9 m feels 1106.41 x (9 - 8.6739) / 3.3261
// = 108.47; the wall at 15 m stands beside the footing and has no pressure.
TEST_F(StripLoads, AStripWhoseLoadPullsBearsWithoutTension) {
  tables({list(1, 1, {0}), list(1, 1, {1, 2})}, {ftftin(6.0f, 1.0f)});
  members(9, {{2, 1, 300, 1}, {4, 1, 300, 2}, {6, 1, 1000, 0}});
  Run r = run();
  ASSERT_EQ(r.footings.size(), 2u);
  const double c = 12 - (300.0 * 3 + 300.0 * 9 + 1000.0 * 15 + 120.0 * 12) / 1840, top = 2 * 1840 / (3 * c);
  EXPECT_EQ(r.footings[0].strip_state, kStripFootingLifted);
  EXPECT_EQ(r.footings[0].sigma_m, 0.0f);
  EXPECT_NEAR(r.footings[1].sigma_m, top, 0.01);
  EXPECT_NEAR(top, 1106.41, 0.01);
  EXPECT_EQ(point(r, 0).bearing, kStripPointLifted);
  EXPECT_EQ(point(r, 0).pressure, 0.0f);
  EXPECT_NEAR(point(r, 1).pressure, top * (9 - (12 - 3 * c)) / (3 * c), 0.01);
  EXPECT_EQ(point(r, 2).bearing, kStripPointBeside);
  EXPECT_EQ(point(r, 2).pressure, 0.0f);
  for (const KwBtbRecord& b : r.points) EXPECT_GE(b.pressure, 0.0f);
}

// The same strip with 3,000 kN at x = 15 m: the load stands at (900 + 2700 + 45000 + 1440) /
// 3840 = 13.03 m, beyond the strip's end at 12 m. It overturns: no footing or wall of it has a
// pressure, and the run log says 転倒.
TEST_F(StripLoads, AStripWhoseLoadStandsOutsideItOverturns) {
  tables({list(1, 1, {0}), list(1, 1, {1, 2})}, {ftftin(6.0f, 1.0f)});
  members(9, {{2, 1, 300, 1}, {4, 1, 300, 2}, {6, 1, 3000, 0}});
  wfc_log(nullptr);
  Run r = run();
  ASSERT_EQ(r.footings.size(), 2u);
  for (const KwBtsRecord& f : r.footings) {
    EXPECT_EQ(f.strip_state, kStripFootingOverturns);
    EXPECT_EQ(f.sigma_m, 0.0f);
  }
  for (const KwBtbRecord& b : r.points) {
    EXPECT_EQ(b.bearing, kStripPointOverturns);
    EXPECT_EQ(b.pressure, 0.0f);
  }
  EXPECT_NE(log().find("転倒"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(MatFoundation, MainRunsItsStepsInOrder) {
  one_panel({100, 100, 100, 100});
  calc_test::install_storeys(1, 1);
  EXPECT_EQ(beta_main(), 0);
  const std::string text = log();
  size_t at = 0;
  for (const char* mark : {"beta(1)", "beta(2)", "beta(3)", "beta(4)", "beta(5)", "beta(6)"}) {
    at = text.find(mark, at);
    ASSERT_NE(at, std::string::npos) << mark;
  }
}

}  // namespace
