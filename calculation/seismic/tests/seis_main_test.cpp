// Horizontal load summation, seismic forces and wind loads: the per-line sums of the wall
// pieces, the level weights with the direct inputs and point loads, the Ai distribution,
// Rt, penthouse and basement levels, the run-log lines, and the wind force per storey.
#include "calculation/seismic/seis_main.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/driver/warn.h"
#include "calculation/driver/wind_loads.h"
#include "calculation/seismic/hld_main.h"
#include "common/tables/alod.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_sui.h"
#include "common/tables/kw_wind.h"
#include "common/tables/wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

constexpr double kSeisTol = 1e-3;

// The test building with two storeys above its base level; walls on every line.
class LoadSums : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    calc_test::BuildingPlan plan;
    plan.above = 2;
    b_ = calc_test::write_building(plan);
    load_model();
  }
  int32_t frd(int x, int y, int z) {
    return calc_model().elms[calc_test::element_number(b_, x, y, z)].ELM[0].FRD;
  }
  calc_test::Building b_;
};

TEST_F(LoadSums, WallWeightHalvesAndLineTotals) {
  struct Case {
    bool whole_storey;
    double w2, first2, second2, w1, second1;
  } cases[] = {{false, 38.88, 38.88, 0, 38.88, 38.88}, {true, 77.76, 0, 77.76, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.whole_storey);
    std::vector<KwKjc> walls(static_cast<size_t>(b_.column_loads));
    walls[static_cast<size_t>(frd(2, 1, 2))].W_D = 77.76f;
    walls[static_cast<size_t>(frd(2, 1, 1))].S_J = 5.0f;
    write_table(F_KW_KJC, walls);
    ElmPiece& p = calc_model().elms[calc_test::element_number(b_, 2, 1, 2)].ELM[0];
    p.P = piece_flag::wall_column | (c.whole_storey ? piece_flag::foundation_girder : 0);
    ASSERT_EQ(hld_main(), 0);
    wfc_close_all();
    const std::vector<KwSui> sui = read_table<KwSui>(F_KW_SUI);
    ASSERT_EQ(sui.size(), static_cast<size_t>((3 + 2) * 3));
    const KwSui& s2 = sui[static_cast<size_t>(hld_line_index(0, 2, 1, 2))];
    const KwSui& s1 = sui[static_cast<size_t>(hld_line_index(0, 2, 1, 1))];
    const KwSui& s0 = sui[static_cast<size_t>(hld_line_index(0, 2, 1, 0))];
    EXPECT_EQ(s2.TN, 0);
    EXPECT_EQ(s2.HK, 0);
    EXPECT_EQ(s2.KN, 2);
    EXPECT_EQ(s2.ZID, 2);
    EXPECT_NEAR(s2.W, c.w2, kSeisTol);
    EXPECT_NEAR(s2.WPR[0], c.first2, kSeisTol);
    EXPECT_NEAR(s2.WPR[1], c.second2, kSeisTol);
    EXPECT_NEAR(s1.W, c.w1, kSeisTol);
    EXPECT_NEAR(s1.WPR[1], c.second1, kSeisTol);
    EXPECT_NEAR(s1.S, 5.0, kSeisTol);
    EXPECT_EQ(s2.NTL, s2.TL);
    EXPECT_NEAR(s0.NTL, s0.TL + s1.TL + s2.TL, kSeisTol);
    EXPECT_NEAR(s1.WS, s1.W + s1.S, kSeisTol);
    // A line in Y carries nothing of it.
    const KwSui& y_line = sui[static_cast<size_t>(hld_line_index(1, 1, 2, 2))];
    EXPECT_EQ(y_line.HK, 1);
    EXPECT_EQ(y_line.TL, 0.0f);
  }
}

// Storeys given by their kinds (level l = storey l), 3 m high, and their KW_SUI weights.
class Seismic : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    wfc_log(nullptr);
    JisK& k = calc_model().jis_k;
    k.height = 9000;
    k.zone_z = 1.0f;
    k.soil_tc = 0.6f;
    k.co[0] = k.co[1] = 0.2f;
    k.ci_factor = 1.0f;
    k.penthouse_k = 1.0f;
  }
  void levels(const std::vector<int16_t>& kinds, const std::vector<float>& weights) {
    const int n = static_cast<int>(kinds.size());
    calc_test::install_storeys(n, 1);
    std::vector<KwSui> sui;
    for (int s = 0; s < n; ++s) {
      KwStor& st = calc_model().stor[s];
      st.Z = static_cast<int16_t>(s);
      st.B = kinds[static_cast<size_t>(s)];
      st.H = 3.0f;
      std::snprintf(st.FLNAME, sizeof st.FLNAME, "%dF", static_cast<int16_t>(s));
      KwSui r{};
      r.ZID = static_cast<int16_t>(s);
      r.TL = weights[static_cast<size_t>(s)];
      r.WPR[1] = weights[static_cast<size_t>(s)];
      sui.push_back(r);
    }
    write_table(F_KW_SUI, sui);
  }
  std::vector<KwJis> jis() {
    wfc_close_all();
    return read_table<KwJis>(F_KW_JIS);
  }
};

TEST_F(Seismic, AiDistributionOverThreeStoreys) {
  levels({0, 1, 1, 1}, {500, 1200, 1200, 1000});
  ASSERT_EQ(seis_main(), 0);
  const std::vector<KwJis> r = jis();
  ASSERT_EQ(r.size(), 8u);
  wfc_close_all();
  const KwJist t = read_table<KwJist>(F_KW_JIST).at(0);
  EXPECT_NEAR(t.value[jist::Tn], 0.18, 1e-6);
  EXPECT_EQ(t.value[jist::Rt], 1.0f);
  EXPECT_NEAR(t.SW, 3400, kSeisTol);
  struct Want {
    double ai, Ai, Ci, Qi, pi;
  } want[] = {{1.0, 1.0, 0.2, 680.0, 178.69},
              {0.64706, 1.13935, 0.22787, 501.31, 228.86},
              {0.29412, 1.36229, 0.27246, 272.46, 272.46}};
  for (int l = 1; l <= 3; ++l)
    for (int d = 0; d < 2; ++d) {
      const KwJis& j = r[static_cast<size_t>(2 * l + d)];
      const Want& w = want[l - 1];
      SCOPED_TRACE(l);
      EXPECT_NEAR(j.ai, w.ai, 1e-4);
      EXPECT_NEAR(j.Ai, w.Ai, 1e-4);
      EXPECT_NEAR(j.Ci, w.Ci, 1e-4);
      EXPECT_NEAR(j.Qi, w.Qi, 0.01);
      EXPECT_NEAR(j.pi, w.pi, 0.01);
      EXPECT_EQ(j.ZID, l);
    }
  EXPECT_EQ(r[0].Qi, 0.0f);
  EXPECT_EQ(std::string(r[6].name), "3F");
  // One line per level and direction, X from the top first.
  const std::string l = log();
  const size_t x3 = l.find("(1) X[3F]H(3.000)WI(1000.00)Win(1000.00)TWi(1000.00)TWin(0.00)ai(0.29)Ai(1.36)Ci(0.27)"
                           "Qi(272.46)Si(0.00)ki(0.000)kw(0.000)pi(272.458)\r\n");
  const size_t x0 = l.find("(1) X[0F]"), y3 = l.find("(1) Y[3F]");
  ASSERT_NE(x3, std::string::npos) << l;
  EXPECT_LT(x3, x0);
  EXPECT_LT(x0, y3);
}

TEST_F(Seismic, VibrationCharacteristic) {
  // The period height, when given, sets T; the building height stays hb of the report.
  struct Case {
    int height, period_height;
    float period;
    double T, Rt;
    bool slot;
  } cases[] = {{12000, 0, 0, 0.24, 1.0, false},      {12000, 11000, 0, 0.22, 1.0, false},
               {40000, 0, 0, 0.8, 0.97778, false},   {12000, 40000, 0, 0.8, 0.97778, false},
               {9000, 0, 1.5f, 1.5, 0.64, true},     {9000, 11000, 1.5f, 1.5, 0.64, true},
               {12000, -5000, 0, 0.24, 1.0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.height) + " " + std::to_string(c.period_height));
    levels({0, 1}, {100, 100});
    calc_model().jis_k.height = c.height;
    calc_model().jis_k.period_height = c.period_height;
    calc_model().jis_k.period[0] = c.period;
    warn_reset();
    KwJist jist{};
    ASSERT_EQ(seis_setup(jist), 2);
    EXPECT_NEAR(jist.value[jist::hb], c.height / 1000.0, 1e-6);
    EXPECT_NEAR(jist.value[jist::Tn], c.T, 1e-5);
    EXPECT_NEAR(jist.value[jist::Rt], c.Rt, 1e-5);
    EXPECT_EQ(warn_state().record.flag[15], c.slot ? 1 : 0);
  }
}

// A building 12 m high whose period height is 11 m: T = 0.22 s, not 0.24 s. With Tc 0.2 s,
// Rt = 1 - 0.2 x (0.22 / 0.2 - 1)^2 = 0.998, and Ai, Ci and Qi of each storey follow, as a
// hand computation in double precision gives them.
TEST_F(Seismic, PeriodHeightSetsRtAndTheAiDistribution) {
  levels({0, 1, 1, 1}, {500, 1200, 1200, 1000});
  JisK& k = calc_model().jis_k;
  k.height = 12000;
  k.period_height = 11000;
  k.soil_tc = 0.2f;
  ASSERT_EQ(seis_main(), 0);
  const std::vector<KwJis> r = jis();
  ASSERT_EQ(r.size(), 8u);
  const double T = 0.02 * 11.0, Rt = 1 - 0.2 * (T / 0.2 - 1) * (T / 0.2 - 1), sum = 3400;
  const KwJist t = read_table<KwJist>(F_KW_JIST).at(0);
  EXPECT_NEAR(t.value[jist::hb], 12.0, 1e-6);
  for (int d = 0; d < 2; ++d) {
    EXPECT_NEAR(t.value[jist::Tn + d], 0.22, 1e-6);
    EXPECT_NEAR(t.value[jist::Rt + d], Rt, 1e-6);
  }
  const double above[] = {3400, 2200, 1000};  // TWi of levels 1 to 3
  for (int l = 1; l <= 3; ++l)
    for (int d = 0; d < 2; ++d) {
      SCOPED_TRACE(l * 10 + d);
      const KwJis& j = r[static_cast<size_t>(2 * l + d)];
      const double a = above[l - 1] / sum;
      const double Ai = 1 + (1 / std::sqrt(a) - a) * 2 * T / (1 + 3 * T);
      const double Ci = 1.0 * Rt * Ai * 0.2 * 1.0;
      EXPECT_NEAR(j.Ai, Ai, Ai * 1e-5);
      EXPECT_NEAR(j.Ci, Ci, Ci * 1e-5);
      EXPECT_NEAR(j.Qi, Ci * above[l - 1], Ci * above[l - 1] * 1e-5);
    }
}

// Without a soil period (which the data check refuses) Rt is 0, never 0 / 0, and the run
// log says why.
TEST_F(Seismic, NoSoilPeriodGivesRtZeroWithALogLine) {
  for (int height : {0, 12000}) {
    SCOPED_TRACE(height);
    levels({0, 1}, {100, 100});
    calc_model().jis_k.height = height;
    calc_model().jis_k.soil_tc = 0.0f;
    KwJist jist{};
    ASSERT_EQ(seis_setup(jist), 2);
    EXPECT_EQ(jist.value[jist::Rt], 0.0f);
    EXPECT_EQ(jist.value[jist::Rt + 1], 0.0f);
  }
  EXPECT_NE(log().find("Rt: soil period Tc (0) not above 0, Rt 0"), std::string::npos) << log();
}

TEST_F(Seismic, DirectInputsAndPointLoads) {
  levels({0, 1, 1, 1}, {100, 400, 300, 200});
  std::vector<KiQi> inputs(4);  // top storey first: record 0 is level 3
  inputs[2].direct = 1;
  inputs[2].weight[0] = 900;       // level 1, X
  inputs[1].direct = 1;
  inputs[1].added_weight[0] = 50;  // level 2, X
  write_table(F_KI_QI, inputs);
  std::vector<Alod> loads(2);
  for (Alod& a : loads) {
    a.name[0] = 'A';
    a.in_calc = 1;
    a.load_weight = 30;
  }
  loads[0].storey = 1;   // the top level
  loads[1].storey = 40;  // no such level
  write_table(F_ALOD, loads);
  ASSERT_EQ(seis_main(), 0);
  const std::vector<KwJis> r = jis();
  EXPECT_NEAR(r[2].WI, 900, kSeisTol);  // level 1 X: the direct weight in both
  EXPECT_NEAR(r[2].Win, 900, kSeisTol);
  EXPECT_NEAR(r[3].WI, 400, kSeisTol);  // level 1 Y: summed
  EXPECT_NEAR(r[4].WI, 300 + 50, kSeisTol);
  EXPECT_NEAR(r[4].Win, 300, kSeisTol);  // the added weight is not in Win
  EXPECT_NEAR(r[6].WI, 200 + 30, kSeisTol);
  EXPECT_NEAR(r[7].WI, 200 + 30, kSeisTol);
  const KwWarn& w = warn_state().record;
  EXPECT_EQ(w.flag[11], 1);
  EXPECT_EQ(w.flag[58], 1);
  EXPECT_EQ(w.flag[59], 1);
}

TEST_F(Seismic, PenthouseAndBasementLevels) {
  levels({0, -1, 1, 1, 2}, {100, 200, 300, 300, 50});
  ASSERT_EQ(seis_main(), 0);
  std::vector<KwJis> r = jis();
  const KwJis& ph = r[8];
  EXPECT_EQ(ph.Ci, 1.0f);
  EXPECT_NEAR(ph.Qi, 50.0, kSeisTol);
  EXPECT_EQ(ph.ai, 0.0f);
  EXPECT_EQ(ph.Ai, 0.0f);
  // The single basement level stores its coefficient in the level above; without basement
  // storeys in WEBASE there are no basement shears.
  EXPECT_NEAR(r[4].K, 0.1, 1e-6);
  EXPECT_EQ(r[2].K, 0.0f);
  EXPECT_NEAR(r[2].Hd, 3.0, 1e-6);
  EXPECT_EQ(r[2].kw, 0.0f);
  EXPECT_EQ(r[2].TWin, 0.0f);
  // With a basement storey the uppermost basement routine runs.
  calc_model().storey_counts[1] = 1;
  wfc_log(nullptr);
  ASSERT_EQ(seis_main(), 0);
  EXPECT_NE(log().find("(1) WD(0.000000)WU(0.000000)Ci("), std::string::npos) << log();
  r = jis();
  EXPECT_NEAR(r[2].ki, 0.0, 1e-6);
}

class Wind : public calc_test::CalcTest {
 protected:
  void write(int terrain, int height, const std::vector<::Wind>& input) {
    Wkibo w{};
    w.above = 3;
    write_table(F_WKIBO, std::vector<Wkibo>{w});
    JisK k{};
    k.height = k.eaves_height = height;
    k.terrain = static_cast<uint8_t>(terrain);
    k.wind_speed = 34;
    write_table(F_JIS_K, std::vector<JisK>{k});
    std::vector<Wkai> rows(5);
    for (int r = 1; r <= 3; ++r) {
      rows[static_cast<size_t>(r)].storey_height = 3000;
      std::snprintf(rows[static_cast<size_t>(r)].storey_name, 8, "%dF", 4 - r);
    }
    write_table(F_WKAI, rows);
    write_table(F_WIND, input);
    wfc_log(nullptr);
  }
  std::vector<KwWind> records() {
    wfc_close_all();
    return read_table<KwWind>(F_KW_WIND);
  }
  static ::Wind area(float x) {
    ::Wind w{};
    w.area[0] = x;
    return w;
  }
};

TEST_F(Wind, ComputedPressureAndCoefficient) {
  write(2, 9000, std::vector<::Wind>(3, area(30)));
  ASSERT_EQ(wind_by_storey(), 0);
  const std::vector<KwWind> r = records();
  ASSERT_EQ(r.size(), 3u);
  const double cf[] = {1.2, 1.10837, 1.07067}, p[] = {52.940, 48.898, 47.234};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(r[i].Q[0], 1470.56, 0.05);
    EXPECT_NEAR(r[i].CF[0], cf[i], 1e-4);
    EXPECT_NEAR(r[i].P[0], p[i], 2e-3);
    EXPECT_EQ(r[i].P[1], 0.0f);  // no area in Y
  }
  EXPECT_EQ(std::string(r[0].NAME), "3F");
  // A low building: Zb is used in Er and kz is 1.
  write(2, 4500, std::vector<::Wind>(3, area(30)));
  ASSERT_EQ(wind_by_storey(), 0);
  for (const KwWind& w : records()) {
    EXPECT_NEAR(w.Q[0], 1232.82, 0.05);
    EXPECT_NEAR(w.CF[0], 1.2, 1e-6);
  }
}

TEST_F(Wind, EnteredValuesAndUnknownTerrain) {
  ::Wind entered = area(10);
  entered.pressure[0] = 800;
  entered.force_coefficient[0] = 1.0f;
  write(5, 9000, {entered, area(0), area(20)});
  ASSERT_EQ(wind_by_storey(), 0);
  const std::vector<KwWind> r = records();
  EXPECT_NEAR(r[0].P[0], 8.0, 1e-5);
  EXPECT_EQ(r[1].P[0], 0.0f);
  EXPECT_EQ(r[2].Q[0], 0.0f);
  EXPECT_EQ(r[2].P[0], 0.0f);
  EXPECT_NE(log().find("WIND terrain category (5) error"), std::string::npos);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&r[0]);
  for (size_t i = 36; i < sizeof(KwWind); ++i) EXPECT_EQ(bytes[i], 0);
  // With terrain 2 the storey without area still gets q and Cf.
  write(2, 9000, {entered, area(0), area(20)});
  ASSERT_EQ(wind_by_storey(), 0);
  const KwWind second = records()[1];
  EXPECT_EQ(second.P[0], 0.0f);
  EXPECT_GT(second.Q[0], 1000.0f);
  EXPECT_GT(second.CF[0], 1.0f);
}

}  // namespace
