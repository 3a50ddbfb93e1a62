// Calculation result items of the run and its inputs: warnings, the calculation-end summary,
// materials and loads, wind, wall quantity and ratio, torsion and the cantilevers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/tables/ccpm.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_edms.h"
#include "common/tables/kw_warn.h"
#include "common/tables/kw_wind.h"
#include "common/tables/wl_elm.h"
#include "output/itemdata/idat_calc_results.h"
#include "output/itemdata/idat_slots.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/report/itm_engine.h"

namespace {

using idat_test::IdatTest;

constexpr int kRowConcretes = 72, kRowFloorLoads = 74, kRowBeamLoads = 75, kRowCantilevers = 78, kRowQuantity2 = 85,
              kRowEndBars = 92, kRowWind = 120, kRowRatio = 124, kRowWarnings = 127, kRowSummary = 128;

TEST_F(IdatTest, WarningsWithTheirStagesMessagesAndValues) {
  KwWarn w{};
  for (int slot : {2, 22, 29, 44, 51, 52}) w.flag[slot] = 1;
  w.flag[52] = 2;
  w.value[2] = 17.5f;
  w.value[22] = 3.9f;
  w.value[44] = 2.7f;
  w.value[62] = 1.2f;
  write(F_KW_WARN, w);
  ASSERT_EQ(build(kRowWarnings, 6), 0);
  ASSERT_EQ(lines(kRowWarnings), 6);
  EXPECT_EQ(text(kRowWarnings, 3, 0), "     17.50 度");
  EXPECT_EQ(text(kRowWarnings, 0, 0), "入力、形状認識");
  EXPECT_EQ(text(kRowWarnings, 3, 1), "      3");
  EXPECT_EQ(text(kRowWarnings, 0, 2), "？？？");
  EXPECT_EQ(shorts(kRowWarnings, 1, 2), 13);
  EXPECT_EQ(text(kRowWarnings, 2, 2), "判断できないメッセージ");
  EXPECT_EQ(text(kRowWarnings, 3, 3), "(X) 2  (Y) 1");
  EXPECT_EQ(text(kRowWarnings, 2, 4), "総曲げ抵抗ﾓｰﾒﾝﾄの算定で梁がせん断破壊している箇所がある（ＮＧ数）");
  EXPECT_EQ(text(kRowWarnings, 0, 4), "総曲げ抵抗ﾓｰﾒﾝﾄ");
  EXPECT_EQ(shorts(kRowWarnings, 1, 4), 9);
  EXPECT_EQ(text(kRowWarnings, 2, 5), "計算処理内容      Ｘ方向    保有水平耐力まで行った");
  EXPECT_EQ(text(kRowWarnings, 3, 5), "");

  outp_state().ccpm.done_bits = 0x1000;
  w.flag[52] = 1;
  write(F_KW_WARN, w);
  ASSERT_EQ(build(kRowWarnings, 6), 0);
  EXPECT_EQ(text(kRowWarnings, 2, 5), "計算処理内容      Ｘ方向    断面検定まで行った");
  EXPECT_EQ(text(kRowWarnings, 0, 4), "保有水平耐力");
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, SummaryCountsPerStageWithTheirTotals) {
  KwEdms e{};
  e.errors_8000 = 1;
  e.word36 = 4;
  e.value22 = 2;
  e.value23 = 3;
  e.value35 = 5;
  e.warn_30_31 = 1;
  e.stage[0] = 1;
  e.result_bits = 3;
  write(F_KW_EDMS, e);
  ASSERT_EQ(build(kRowSummary, 1), 0);
  ASSERT_EQ(lines(kRowSummary), 1);
  EXPECT_EQ(shorts(kRowSummary, 7), 5);  // the NG counts 2 + 3 shown as warnings
  EXPECT_EQ(shorts(kRowSummary, 8), 0);
  EXPECT_EQ(shorts(kRowSummary, 9), 0);
  EXPECT_EQ(shorts(kRowSummary, 18), 6);  // with its own warning
  EXPECT_EQ(text(kRowSummary, 3), "      計算済");
  EXPECT_EQ(text(kRowSummary, 6), "      未計算");
  EXPECT_EQ(text(kRowSummary, 33), "  両方向計算済み");
  EXPECT_EQ(shorts(kRowSummary, 34), 1);
  EXPECT_EQ(shorts(kRowSummary, 35), 11);
  EXPECT_EQ(shorts(kRowSummary, 36), 0);
  EXPECT_EQ(text(kRowSummary, 28), "保有水平耐力の検討");

  // Bit 13 forces the text of both directions; the counts follow the stored byte.
  e.result_bits = 1;
  write(F_KW_EDMS, e);
  outp_state().ccpm.done_bits = 0x2000;
  ASSERT_EQ(build(kRowSummary, 1), 0);
  EXPECT_EQ(text(kRowSummary, 33), "  両方向計算済み");
  EXPECT_EQ(shorts(kRowSummary, 7), 4);
  EXPECT_EQ(shorts(kRowSummary, 8), 2);
  EXPECT_EQ(shorts(kRowSummary, 9), 3);
  EXPECT_EQ(shorts(kRowSummary, 36), 7);
  EXPECT_EQ(text(kRowSummary, 28), "総曲げ抵抗ﾓｰﾒﾝﾄ算定");
  // Route 1 leaves the ultimate lateral strength out: it is not shown as a step not done.
  outp_state().ccpm.done_bits = 0;
  e.result_bits = 0;
  write(F_KW_EDMS, e);
  for (uint8_t route : {3, 1}) {
    JisK j{};
    j.byte86 = route;
    write(F_JIS_K, j);
    ASSERT_EQ(build(kRowSummary, 1), 0);
    EXPECT_EQ(text(kRowSummary, 33), route == 1 ? "  ルート１では不要" : "      未計算");
  }
  e.result_bits = 5;
  write(F_KW_EDMS, e);
  ASSERT_EQ(build(kRowSummary, 1), 0);
  EXPECT_EQ(text(kRowSummary, 33), "");
  EXPECT_TRUE(idat_state().dropped.empty());
}

// The foundation and basement rows count the NG marks their chapters' built items print, one
// for each field of each line ("NG" or "ＮＧ", never a double-byte character's second byte
// read as an N), and add them to ＮＧ計; a step that did not run says so and counts nothing, and
// an item without data lines adds nothing. Both directions taken to the ultimate strength turn
// the wall quantity's NGs into warnings, but not those of a storey direction whose bearing walls
// are thinner than the notice's minimum.
TEST_F(IdatTest, SummaryCountsTheFoundationAndBasementChaptersAndThinWallsOnEveryRoute) {
  constexpr int kRowStrip = 177, kRowPileSections = 168, kRowBearing = 193, kRowSliding = 194;
  KwEdms e{};
  e.value22 = 2;  // wall quantity X: one storey thin, one short of walls
  e.value23 = 1;
  e.result_bits = 3;
  write(F_KW_EDMS, e);
  Kw2iaw thin{}, fine{};
  thin.checks = iaw_check::thin_x;
  write(F_KW_2IAW, std::vector<Kw2iaw>{thin, fine});
  outp_state().ccpm.done_bits = kCcpmFoundationsDone | 0x1000;
  ASSERT_EQ(build(kRowSummary, 1), 0);
  EXPECT_EQ(shorts(kRowSummary, 7), 2);  // warnings: the short storey and Y
  EXPECT_EQ(shorts(kRowSummary, 8), 1);  // NG X: the thin storey
  EXPECT_EQ(shorts(kRowSummary, 9), 0);
  EXPECT_EQ(text(kRowSummary, 38), "ＮＧ計 1");
  EXPECT_EQ(text(kRowSummary, 40), "      計算済");
  EXPECT_EQ(text(kRowSummary, 42), "      未計算");

  // Built foundation and basement items: the strip's two NG lines of four, a pile section's
  // note, and the basement's reactions and sliding.
  auto marks = [&](int row, int lines, const std::vector<std::string>& texts) {
    clear_row(row);
    ASSERT_EQ(load(row, lines), 0);
    int field = -1;
    for (int f = 0; f < work(row).field_count && field < 0; ++f)
      if (work(row).fields[f].type == kFieldText && work(row).fields[f].placeholder > 0) field = f;
    ASSERT_GE(field, 0);
    for (size_t i = 0; i < texts.size(); ++i) idat_put_text(row, field, static_cast<int>(i), "%s", texts[i].c_str());
    idat_set_lines(row, lines);
  };
  marks(kRowStrip, 4, {" OK", " NG", " NG", "ＯＫ"});
  marks(kRowPileSections, 2, {"Ｙ水平力30.0kN負担杭なしNG", "クG"});  // ク is 0x83 0x4E: no N of an NG
  marks(kRowBearing, 3, {"ＮＧ 浮き上がり", "ＮＧ", "ＯＫ"});
  marks(kRowSliding, 1, {"ＮＧ（浮き上がり）"});
  EXPECT_EQ(idat_summary_chapter_ngs(), 4);  // 1 + the foundations' 3; the basement did not run
  EXPECT_EQ(shorts(kRowSummary, 39), 3);
  EXPECT_EQ(shorts(kRowSummary, 41), 0);
  EXPECT_EQ(text(kRowSummary, 38), "ＮＧ計 4");

  outp_state().ccpm.done_bits |= kCcpmBasementDone;
  ASSERT_EQ(build(kRowSummary, 1), 0);
  EXPECT_EQ(text(kRowSummary, 42), "      計算済");
  EXPECT_EQ(idat_summary_chapter_ngs(), 7);
  EXPECT_EQ(shorts(kRowSummary, 41), 3);
  EXPECT_EQ(text(kRowSummary, 38), "ＮＧ計 7");
  EXPECT_TRUE(idat_state().dropped.empty());
}

// The NGs of no direction (the concrete, the storeys over 3.5 m) are one count across both NG
// columns, kept out of the X total; a storey direction without bearing walls is an NG of the
// walls' check; ＮＧ計 counts every NG of the page once. The warnings name the storeys without
// walls with their count.
TEST_F(IdatTest, SummaryCountsNgsOfNoDirectionOnceAndStoreysWithoutWallsAsWallNgs) {
  KwEdms e{};
  e.warn5 = 3;  // the concrete and two storeys over 3.5 m
  e.value22 = 1;
  e.value40[2] = 2;
  e.no_wall[0] = 1;
  e.no_wall[1] = 1;
  write(F_KW_EDMS, e);
  ASSERT_EQ(build(kRowSummary, 1), 0);
  EXPECT_EQ(shorts(kRowSummary, 2), 3);
  EXPECT_EQ(shorts(kRowSummary, 25), 3);  // wall check X: 2 walls + 1 storey without any
  EXPECT_EQ(shorts(kRowSummary, 26), 1);
  EXPECT_EQ(shorts(kRowSummary, 36), 4);  // X total: wall quantity 1 + walls 3, not the 3 of no direction
  EXPECT_EQ(shorts(kRowSummary, 37), 1);
  EXPECT_EQ(text(kRowSummary, 38), "ＮＧ計 8");

  KwWarn w{};
  w.flag[27] = 1;
  w.value[27] = 2.0f;
  write(F_KW_WARN, w);
  ASSERT_EQ(build(kRowWarnings, 1), 0);
  ASSERT_EQ(lines(kRowWarnings), 1);
  EXPECT_EQ(text(kRowWarnings, 0), "層間変形角");
  EXPECT_EQ(text(kRowWarnings, 2), "耐力壁のない階でのＮＧ数（Ｘ）");
  EXPECT_EQ(text(kRowWarnings, 3), "      2");
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, ConcretesInUseFromTheStoreysAndTheFloors) {
  std::vector<Mconc> masters(5);
  for (size_t i = 0; i < masters.size(); ++i) {
    std::snprintf(reinterpret_cast<char*>(masters[i].name), sizeof masters[i].name, "Fc%d", static_cast<int16_t>(i));
    masters[i].kind = 1;
    masters[i].compression_long = 700;
    masters[i].young = 2059.61f;  // Fc 18: E 20.596 kN/mm2, G = E / 2.4 (kept × 100)
    masters[i].shear = 858.171f;
  }
  write(F_MCONC, masters);
  std::vector<KiWl> storeys(3);
  storeys[0].concrete = 1;
  storeys[1].concrete = 99;  // beyond the masters: ignored
  storeys[2].concrete = 3;   // the last record: not looked at
  write(F_KI_WL, storeys);
  SoGs g{};
  g.beam_concrete = 2;
  g.slab_concrete = 5;
  write(F_SO_GS, g);
  ASSERT_EQ(build(kRowConcretes, 5), 0);
  ASSERT_EQ(lines(kRowConcretes), 3);
  const int16_t listed[3] = {1, 2, 5};
  for (int n = 0; n < 3; ++n) EXPECT_EQ(shorts(kRowConcretes, 0, n), listed[n]);
  EXPECT_FLOAT_EQ(reals(kRowConcretes, 3), 700 * 0.01f + 0.000001f);
  EXPECT_EQ(text(kRowConcretes, 1), "普通コンクリート");
  // The moduli the analysis takes stand beside the stresses, in kN/mm2.
  EXPECT_NEAR(reals(kRowConcretes, 11), 20.5961, 1e-4);
  EXPECT_NEAR(reals(kRowConcretes, 12), 8.58171, 1e-5);
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, FloorAndBeamLoadsPerConcreteEntry) {
  std::vector<Mconc> masters(2);
  for (size_t i = 0; i < masters.size(); ++i) {
    masters[i].name[0] = 'C';
    masters[i].unit_weight = 24.0f + static_cast<float>(i);
  }
  write(F_MCONC, masters);
  Slist s = named<Slist>("S15");
  s.thickness = 150;
  s.finish_load = 400;
  s.concrete[0] = 1;
  s.concrete[3] = 2;
  s.loads[0] = 1800;
  s.loads[1] = 1300;
  write(F_SLIST, s);
  ASSERT_EQ(build(kRowFloorLoads, 2), 0);
  ASSERT_EQ(lines(kRowFloorLoads), 2);
  EXPECT_EQ(longs(kRowFloorLoads, 7, 0), 4000);  // 150 x 24 + 400
  EXPECT_EQ(longs(kRowFloorLoads, 7, 1), 4150);
  EXPECT_EQ(longs(kRowFloorLoads, 6, 0), 1800);
  EXPECT_EQ(longs(kRowFloorLoads, 9, 1), 4150 + 1300);
  EXPECT_EQ(longs(kRowFloorLoads, 8, 0), longs(kRowFloorLoads, 8, 1));

  GlistRecord gl = named<GlistRecord>("G1");
  gl.kind = 2;
  gl.width = 175;
  gl.depth = 600;
  gl.slab_thickness = 150;
  gl.shape = 2;
  gl.finish_load = 1000;
  gl.concretes[0] = 1;
  write(F_GLIST, gl);
  ASSERT_EQ(build(kRowBeamLoads, 1), 0);
  ASSERT_EQ(lines(kRowBeamLoads), 1);
  EXPECT_EQ(longs(kRowBeamLoads, 7), 1890);
  EXPECT_EQ(longs(kRowBeamLoads, 8), 537);  // (87 + 450) x 1000 / 1000
  EXPECT_EQ(longs(kRowBeamLoads, 9), 2427);
  EXPECT_EQ(text(kRowBeamLoads, 2), "基礎梁");
  EXPECT_TRUE(idat_state().dropped.empty());
}

TEST_F(IdatTest, WallEndBarsByStoreyPosition) {
  Wkibo k{};
  k.above = 5;
  k.basement = 1;
  k.penthouse = 1;
  write(F_WKIBO, k);
  ASSERT_EQ(build(kRowEndBars, 7), 0);
  ASSERT_EQ(lines(kRowEndBars), 6);
  const char* expected[6][2] = {{"1-D13", "2-D13"}, {"2-D13", "2-D13"}, {"2-D13", "2-D16"},
                                {"2-D13", "2-D16"}, {"2-D16", "2-D19"}, {"2-D16", "2-D19"}};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(text(kRowEndBars, 1, n), expected[n][0]) << n;
    EXPECT_EQ(text(kRowEndBars, 2, n), expected[n][1]) << n;
  }
}

// The wall quantity pages over one entry with Wi = Ai = 1 and 4 cm2 of walls in X (4 x 2.5 x
// 100 / 1000 = 1.0 before alpha), Z 1 and K 2.
class WallQuantityPages : public IdatTest {
 protected:
  void TearDown() override {
    outp_grid().rcnt.penthouse = 0;  // the grid outlives the test
    IdatTest::TearDown();
  }
  void write_one_wall_quantity() {
    Kw2iaw q{};
    q.Wi = 1;
    q.Ai = 1;
    q.quantity[0] = 4;
    write(F_KW_2IAW, q);
    JisK j{};
    j.zone_z = 1.0f;
    write(F_JIS_K, j);
    KwJist jist{};
    jist.value[1] = 2;
    write(F_KW_JIST, jist);
  }
};

TEST_F(WallQuantityPages, WallQuantityAndRatioByConcreteStrength) {
  struct Case {
    float fc;
    double alpha, beta;
  };
  const Case cases[] = {{21, std::sqrt(21.0 / 18), std::sqrt(18.0 / 21)},
                        {45, std::sqrt(2.0), std::sqrt(0.5)},
                        {18, 1.0, 1.0},
                        {36, std::sqrt(2.0), std::sqrt(0.5)},
                        {37, std::sqrt(2.0), std::sqrt(0.5)},
                        {17, 1.0, 1.0}};
  write_one_wall_quantity();
  write(F_KI_WL, KiWl{1, {}});
  for (const Case& c : cases) {
    Mconc m{};
    m.name[0] = 'C';
    m.strength = c.fc * 100;
    write(F_MCONC, m);
    ASSERT_EQ(build(kRowQuantity2, 1), 0);
    ASSERT_EQ(lines(kRowQuantity2), 1);
    EXPECT_NEAR(reals(kRowQuantity2, 3), c.alpha, 1e-6) << c.fc;
    ASSERT_EQ(build(kRowRatio, 1), 0);
    EXPECT_NEAR(reals(kRowRatio, 2), 2 * c.beta, 1e-6) << c.fc;
    EXPECT_EQ(reals(kRowRatio, 6), 0.0f);  // Si of 0
  }
  // LX equal to R: 1.0 with Fc below 18 (the last case).
  EXPECT_FLOAT_EQ(reals(kRowQuantity2, 1), 1.0f);
  EXPECT_FLOAT_EQ(reals(kRowQuantity2, 2), 1.0f);
  EXPECT_EQ(text(kRowQuantity2, 4), "ＯＫ");
  EXPECT_TRUE(idat_state().dropped.empty());
}

// KI_WL starts with the penthouse storeys, KW_2IAW with the main part: with one penthouse the
// first storey of the ratio takes the concrete of KI_WL record 1, as the quantity does.
TEST_F(IdatTest, WallRatioTakesTheStoreysConcretePastThePenthouse) {
  Kw2iaw q{};
  q.Wi = 1;
  q.Ai = 1;
  write(F_KW_2IAW, q);
  write(F_JIS_K, JisK{});
  KwJist jist{};
  jist.value[1] = 1;
  write(F_KW_JIST, jist);
  write(F_KI_WL, std::vector<KiWl>{KiWl{1, {}}, KiWl{2, {}}});
  Mconc penthouse{}, storey{};
  penthouse.name[0] = storey.name[0] = 'C';
  penthouse.strength = 36 * 100;  // beta sqrt(0.5), alpha sqrt(2)
  storey.strength = 24 * 100;     // beta sqrt(18 / 24), alpha sqrt(24 / 18)
  write(F_MCONC, std::vector<Mconc>{penthouse, storey});
  outp_grid().rcnt.penthouse = 1;
  outp_grid().rcnt.basement = 0;
  ASSERT_EQ(build(kRowRatio, 1), 0);
  ASSERT_EQ(lines(kRowRatio), 1);
  EXPECT_NEAR(reals(kRowRatio, 2), std::sqrt(18.0 / 24), 1e-6);
  ASSERT_EQ(build(kRowQuantity2, 1), 0);
  ASSERT_EQ(lines(kRowQuantity2), 1);
  EXPECT_NEAR(reals(kRowQuantity2, 3), std::sqrt(24.0 / 18), 1e-6);
  outp_grid().rcnt.penthouse = 0;
}

// Under a penthouse storey the wall quantity's first entry is the top main storey: KI_WL
// lists the penthouse first (Fc 45), then that storey (Fc 21). Both pages take 21.
TEST_F(WallQuantityPages, WallQuantityAndRatioTakeTheStoreyBelowThePenthouse) {
  write_one_wall_quantity();
  write(F_KI_WL, std::vector<KiWl>{KiWl{2, {}}, KiWl{1, {}}, KiWl{1, {}}});
  std::vector<Mconc> m(2);
  for (Mconc& c : m) c.name[0] = 'C';
  m[0].strength = 2100;
  m[1].strength = 4500;
  write(F_MCONC, m);
  outp_grid().rcnt.penthouse = 1;
  ASSERT_EQ(build(kRowQuantity2, 1), 0);
  EXPECT_NEAR(reals(kRowQuantity2, 3), std::sqrt(21.0 / 18), 1e-6);
  ASSERT_EQ(build(kRowRatio, 1), 0);
  EXPECT_NEAR(reals(kRowRatio, 2), 2 * std::sqrt(18.0 / 21), 1e-6);
}

TEST_F(IdatTest, WindSumsGrowDownTheStoreys) {
  std::vector<KwWind> w(3);
  for (int i = 0; i < 3; ++i) w[static_cast<size_t>(i)].P[0] = w[static_cast<size_t>(i)].P[1] = 10.0f * (i + 1);
  write(F_KW_WIND, w);
  ASSERT_EQ(build(kRowWind, 3), 0);
  ASSERT_EQ(lines(kRowWind), 3);
  const float sums[3] = {10, 30, 60};
  for (int n = 0; n < 3; ++n) {
    EXPECT_FLOAT_EQ(reals(kRowWind, 4, n), sums[n]);
    EXPECT_FLOAT_EQ(reals(kRowWind, 8, n), sums[n]);
  }
}

TEST_F(IdatTest, CantileverRowsShareTheirPieceCounter) {
  write_sample_project();
  write_sample_lists_and_results();
  // A girder piece with a cantilever end and two cantilever entries, in the element of one
  // segment of the tiny grid (the other segments name the empty element 0).
  IdSeg* cell = outp_cell(1, 2, 0);
  ASSERT_NE(cell, nullptr);
  cell->element = 3;
  WlElm elm{};
  elm.N = 2;
  elm.ELM[1].P = 2 | 0x40;
  elm.ELM[1].FRD = 0;
  elm.ELM[1].CGA_N = 2;
  elm.ELM[1].CGA[0].FRD = 1;
  elm.ELM[1].CGA[0].NS = 3;
  elm.ELM[1].CGA[1].FRD = 1;
  write(F_WL_ELM, std::vector<WlElm>{WlElm{}, WlElm{}, WlElm{}, elm});
  std::vector<KwKjg> loads(2);
  for (int g = 0; g < kKjRows; ++g) {
    loads[1].M[g] = static_cast<float>(g + 1);
    loads[1].Q[g][0] = 10.0f * (g + 1);
    loads[1].Q[g][1] = 100.0f * (g + 1);
  }
  write(F_KW_KJG, loads);
  ASSERT_EQ(build(kRowCantilevers, 8), 0);
  ASSERT_EQ(lines(kRowCantilevers), 3);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(shorts(kRowCantilevers, 5, n), 2) << n;
  EXPECT_FLOAT_EQ(reals(kRowCantilevers, 10, 1), 3 + 1 + 4);       // groups 2, 0 and 3
  EXPECT_FLOAT_EQ(reals(kRowCantilevers, 15, 1), 300 + 100 + 400);  // side code 3: the right end
  EXPECT_FLOAT_EQ(reals(kRowCantilevers, 15, 2), 30 + 10 + 40);     // side code 0: the left end
  EXPECT_EQ(text(kRowCantilevers, 6, 0), "M");
  EXPECT_TRUE(idat_state().dropped.empty());
  outp_grid_reset();
}

TEST_F(IdatTest, EveryTemplateOfTheRunItemsTakesEveryWrite) {
  write_sample_project();
  write_sample_lists_and_results();
  write_sample_member_results();
  KwWarn w{};
  w.flag[2] = w.flag[44] = w.flag[52] = 1;
  write(F_KW_WARN, w);
  write(F_KW_EDMS, KwEdms{});
  write(F_KW_WIND, KwWind{"1F", {}, {}, {}, {}});
  Mtetsu used{};
  std::snprintf(used.name, sizeof used.name, "%s", "SD345");
  used.in_use = 1;
  write(F_MTETSU, used);
  std::vector<GlistRecord> beams(1, named<GlistRecord>("G1"));
  beams[0].concretes[0] = 1;
  write(F_GLIST, beams);
  WlistRecord wall = named<WlistRecord>("W18");
  wall.concretes[0] = 1;
  write(F_WLIST, wall);
  Slist slab = named<Slist>("S15");
  slab.concrete[0] = 1;
  write(F_SLIST, slab);
  for (int row : {72, 73, 74, 75, 76, 85, 89, 92, 120, 124, 127, 128}) expect_every_write(row);
  outp_grid_reset();
}

}  // namespace
