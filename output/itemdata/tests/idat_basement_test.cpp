// Basement items: the input list, the member design table, the slabs across the frame, the
// support reactions and the sliding check, from basement records written into the project.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "common/tables/box_inp.h"
#include "common/tables/box_output.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/tests/box_sample.h"
#include "output/itemdata/idat_basement.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::sj;

constexpr int kInputRow = 190, kDesignRow = 191, kSlabRow = 192, kReactionRow = 193, kSlidingRow = 194;

// The closed cell of the design's tests, earth on the left up to 2.0 m, in a box 6.0 m long.
BoxInp box_list(const char* name) {
  BoxInp in = box_sample::closed_box();
  std::memset(in.name, 0, sizeof in.name);
  std::memcpy(in.name, name, std::strlen(name));
  std::memcpy(in.comment, "one cell", 8);
  in.earth_side = 0;
  in.cover = 70;
  for (int16_t& b : in.bar1) b = 13;
  in.ground_left = 2.0f;
  in.gamma_concrete = 24.0f;
  in.length = 6.0f;
  in.bearing = 50.0f;
  in.friction = 0.5f;
  return in;
}

// Its design record as the design leaves it: four groups, reactions of 42.96 kN, earth on
// the left, two transverse slab records.
std::unique_ptr<BoxOutput> box_result(const char* name, int16_t list) {
  auto o = std::make_unique<BoxOutput>();
  std::memset(o->bytes, 0, sizeof o->bytes);
  BoxHead& h = o->head();
  std::memcpy(h.name, name, std::strlen(name));
  std::memcpy(h.comment, "one cell", 8);
  h.ns = 2;
  h.spans = 1;
  h.concrete = 1;
  h.steel = 1;
  h.list = list;
  h.groups = 4;
  h.slabs = 2;
  h.weight = h.sum_w = 124.8f;
  h.span_sum = 4.0f;
  h.wl1 = 18.0f;
  h.extreme[kBoxLeftEarth].max = 18.0f;
  h.q_max = h.q_min = h.q_avg = 31.2f;
  const int16_t kinds[] = {6, 1, 3, 4};
  for (int g = 1; g <= 4; g++) {
    BoxDesign& d = o->design(g);
    d.group = d.group2 = static_cast<int16_t>(g);
    d.kind = kinds[g - 1];
    d.length = g == 1 || g == 4 ? 4.0f : 3.0f;
    d.depth = 0.3f;
    d.cover = 0.07f;
    d.d = 0.23f;
    d.j = 0.20125f;
    d.ft = 195.0f;
    d.fa = 1.4f;
    d.bar1 = 1.3f;
    d.m_i = -19.07f;
    d.m_j = 19.5f;
    d.m_mid = 12.0f;
    d.delta = 0.0636f;
    d.ok_deflection = static_cast<uint8_t>(g == 3 ? 2 : 1);
    d.pitch_needed[0] = 250;
    d.bars_needed[1] = 55;  // a needed spacing at mid-span below the pitch step: no pitch
    d.pitch_provided[0] = 200;
    d.m_ratio[0] = 0.5f;
    d.ok_moment_end = 1;
    d.fs = 0.6f;
    d.shear_stress = g == 1 ? 7151.6f : 400.0f;  // kN/m²: 7.15 and 0.40 N/mm²
  }
  for (int s = 1; s <= 2; s++) {
    BoxSupportResult& r = o->support(s);
    r.support = s;
    r.joint = s == 1 ? 1 : 9;
    r.ry = 42.96f;
    r.rx = s == 1 ? -9.0f : -9.0f;
  }
  for (int k = 1; k <= 2; k++) {
    BoxSlab& s = o->slab(k);
    s.kind = k == 1 ? 6 : 4;
    s.group = k == 1 ? 1 : 4;
    s.bar1 = 13;
    s.bar2 = k == 1 ? 16 : 0;
    s.pitch[0][0] = 250;
    s.pitch[1][1] = 300;
    s.lx = 4.0f;
    s.ly = 6.0f;
    s.w = 10.74f;
    s.wx = 8.969f;
    s.moment[0][0] = -11.96f;
    s.moment[1][1] = 4.77f;
    s.shear[0] = 22.34f;
    s.area[1][1] = 0.0001f;
    s.perim[1] = 0.08f;
    s.d2 = 0.23f;
    if (k == 1) s.shear_stress[0] = 1328.0f;  // kN/m², over fs 600
  }
  return o;
}

class IdatBasementTest : public idat_test::IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    Mconc c{};
    std::memcpy(c.name, "Fc21", 4);
    Mtetsu s{};
    std::memcpy(s.name, "SD295", 5);
    c.shear_long = 60.0f;  // fs 0.6 N/mm²
    write(F_MCONC, c);
    write(F_MTETSU, s);
  }
  void put_lists(const std::vector<BoxInp>& lists) { write(F_BOX_INP, lists); }
  void put_result(const BoxOutput& o, int index) { ASSERT_GE(wfc_writ(F_BOX_OUTPUT, index, 1, o.bytes), 0); }

  // Loads the row with the line count the engine gives its code and builds it.
  int build_item(int row) {
    clear_row(row);
    const int code = outp_item(row)->code;
    int lines = code == 199 ? wfc_rcnt(F_BOX_INP) * kBoxPointLoads : wfc_rcnt(F_BOX_OUTPUT);
    if (code == 608) lines *= 32;
    if (code == 609) lines *= 5;
    if (lines <= 0) return -100;
    EXPECT_EQ(load(row, lines), 0) << "template of row " << row;
    return idat_dispatch(code, row);
  }
};

TEST_F(IdatBasementTest, InputListShowsSevenLinesOrEveryPointLoad) {
  BoxInp none = box_list("B1");
  BoxInp eight = box_list("B2");
  eight.point_count = 8;
  BoxInp eleven = box_list("B3");
  eleven.point_count = 11;
  for (int k = 0; k < kBoxPointLoads; k++) {
    eight.point[k] = eleven.point[k] = {static_cast<int16_t>(k % 2), 1, 1, {}, 0.5f * (k + 1), 20.0f, 1.5f, {}};
  }
  BoxInp unnamed = box_list("");
  put_lists({none, eight, unnamed, eleven});
  ASSERT_EQ(build_item(kInputRow), 0);
  ASSERT_EQ(lines(kInputRow), 7 + 8 + 11);
  EXPECT_TRUE(idat_state().dropped.empty());

  // The first list.
  EXPECT_EQ(text(kInputRow, 0, 0), "  1");
  EXPECT_EQ(shorts(kInputRow, 1, 5), 0);
  EXPECT_EQ(text(kInputRow, 2, 0), "B1");
  EXPECT_EQ(text(kInputRow, 2, 2), "one cell            ");
  EXPECT_EQ(text(kInputRow, 2, 4), sj("        計算指定:ON"));
  EXPECT_EQ(text(kInputRow, 3, 0), "  1");
  EXPECT_EQ(text(kInputRow, 3, 1), "  4.000");
  EXPECT_EQ(text(kInputRow, 3, 2), sj("   ―"));
  EXPECT_EQ(text(kInputRow, 3, 5), "");
  EXPECT_EQ(text(kInputRow, 4, 0), "  3.000");
  EXPECT_EQ(text(kInputRow, 4, 1), "  6.000");
  EXPECT_EQ(text(kInputRow, 4, 2), sj(" なし"));
  EXPECT_EQ(text(kInputRow, 5, 0), sj(" 左方向"));
  EXPECT_EQ(text(kInputRow, 5, 1), sj("長期解析"));
  EXPECT_EQ(text(kInputRow, 5, 2), sj("考慮しない"));
  EXPECT_EQ(text(kInputRow, 6, 0), "Fc21");
  EXPECT_EQ(text(kInputRow, 6, 1), "SD295");
  EXPECT_EQ(text(kInputRow, 6, 2), "   70");
  EXPECT_EQ(text(kInputRow, 7, 3), sj("頂版"));
  EXPECT_EQ(text(kInputRow, 7, 4), sj("底版"));
  EXPECT_EQ(text(kInputRow, 8, 4), " 30.0");
  EXPECT_EQ(text(kInputRow, 9, 0), "D13  D 0");
  EXPECT_EQ(text(kInputRow, 13, 0), "  1000.0");
  EXPECT_EQ(text(kInputRow, 13, 1), "    50");
  // Each column holds what its heading says, every row labelled: the levels under 地盤面・水位,
  // the loads (N/m²) and unit weights (kN/m³) under 荷重・単重.
  for (const auto& [column, k, want] : std::vector<std::tuple<int, int, const char*>>{
           {14, 0, "GL左  2.00"}, {14, 1, "GL右  0.00"}, {14, 2, "WL左  0.00"}, {14, 3, "WL右  0.00"},
           {14, 4, ""}, {15, 0, "固頂  1000"}, {15, 1, "固底  1000"}, {15, 2, "積頂  2000"},
           {15, 3, "積底  2000"}, {15, 4, "γs   18.0"}, {15, 5, "γw   10.0"}, {15, 6, "γc   24.0"}}) {
    EXPECT_EQ(text(kInputRow, column, k), sj(want)) << column << " " << k;
  }
  EXPECT_EQ(text(kInputRow, 16, 0), "");

  // The second list: eight point loads on lines 0-7; the list number once per list.
  EXPECT_EQ(text(kInputRow, 0, 7), "  2");
  EXPECT_EQ(shorts(kInputRow, 1, 7), 1);
  EXPECT_EQ(text(kInputRow, 16, 7), sj(" 1. 0.50  20.0   1.5 頂"));
  EXPECT_EQ(text(kInputRow, 16, 14), sj(" 8. 4.00  20.0   1.5 底"));
  // The third list has no name and is left out; the fourth shows all eleven of its loads, as
  // the calculation counts them all.
  EXPECT_EQ(text(kInputRow, 0, 15), "  4");
  EXPECT_EQ(text(kInputRow, 16, 24), sj("10. 5.00  20.0   1.5 底"));
  EXPECT_EQ(text(kInputRow, 16, 25), sj("11. 5.50  20.0   1.5 頂"));
}

TEST_F(IdatBasementTest, DesignTableCellsByGroup) {
  put_lists({box_list("B1")});
  std::unique_ptr<BoxOutput> o = box_result("B1", 1);
  o->design(2).group2 = 0;  // an empty record in the middle of the block
  put_result(*o, 0);
  ASSERT_EQ(build_item(kDesignRow), 0);
  ASSERT_EQ(lines(kDesignRow), 1);
  EXPECT_TRUE(idat_state().dropped.empty());
  EXPECT_EQ(text(kDesignRow, 0), "     B1");
  EXPECT_EQ(text(kDesignRow, 1), sj("     one cell　［ 長 期 ］"));
  EXPECT_EQ(text(kDesignRow, 2), "     Fc21    SD295      195.00     1.40");
  EXPECT_EQ(text(kDesignRow, 3), "      1000     1000     2000     2000 ");
  EXPECT_EQ(text(kDesignRow, 4), "     18000    10000    24000     0.50     2.00     0.00");
  EXPECT_EQ(text(kDesignRow, 5), std::string(99, ' '));
  EXPECT_EQ(text(kDesignRow, 8), "     18000        0        0        0");
  EXPECT_EQ(text(kDesignRow, 10), "         0    31200    31200        0 ");

  // Block A holds the four groups of one span; group 2's cell stays blank.
  struct Row {
    int m;
    const char* want;
  };
  for (const Row& r : std::vector<Row>{
           {0, "  1               3       4 "},
           {1, " 底版            右壁    頂版"},
           {2, " 4000            3000    4000"},
           {6, "  201             201     201"},
           {7, "  19.50           19.50   19.50"},
           {11, "   0.64            0.64*   0.64 "},
           {16, "D13@250         D13@250 D13@250"},
           {21, " 55本NG          55本NG  55本NG"},
           {26, "D13@200         D13@200 D13@200"},
           {28, "   0.50            0.50    0.50 "},
           // No pitch specified at mid-span: nothing checked there, said so, no 0.00 ratios.
           {29, "                               "},
           {30, "                                "},
           {33, "   なし            なし    なし"},
           {34, "                               "},
           {35, "                                "},
           // τ = Q/(b·j) against fs 0.60: group 1's 7.15 N/mm² is NG.
           {36, "   7.15            0.40    0.40"},
           {37, "  11.92*           0.67    0.67 "},
           // The largest spacing with none in the list: slabs 4.0 m across a box 6.0 m
           // long (their short direction) 200 mm, walls 300 mm.
           {38, "    200             300     200"},
       }) {
    SCOPED_TRACE(r.m);
    EXPECT_EQ(text(kDesignRow, 11 + 2 * r.m), r.want);
    EXPECT_EQ(text(kDesignRow, 12 + 2 * r.m), "");  // no block B
  }
}

// The one cell of 4.0 m with 30-cm walls: a load at x = 4.10 stands on the right wall's top,
// inside its face at 4.15, and counts; one at x = 4.20 stands beyond it, and the calculation
// left it out: its design page says so where its forces would be.
TEST_F(IdatBasementTest, DesignPageMarksALoadLeftOut) {
  BoxInp in = box_list("B1");
  in.point_count = 2;
  in.point[0] = {0, 0, 0, {}, 4.10f, 10.0f, 1.0f, {}};
  in.point[1] = {0, 0, 0, {}, 4.20f, 20.0f, 2.0f, {}};
  put_lists({in});
  put_result(*box_result("B1", 1), 0);
  ASSERT_EQ(build_item(kDesignRow), 0);
  EXPECT_EQ(text(kDesignRow, 5).substr(0, 18), sj(" 頂: 4.10 頂: 4.20"));
  EXPECT_EQ(text(kDesignRow, 6).substr(0, 18), sj("    10000   計算外"));
  EXPECT_EQ(text(kDesignRow, 7).substr(0, 18), sj("     1000   計算外"));
}

// Every point load the form takes is on the design page: the eleventh in its own column.
TEST_F(IdatBasementTest, DesignPageShowsElevenPointLoads) {
  BoxInp in = box_list("B1");
  in.point_count = 11;
  for (int k = 0; k < kBoxPointLoads; k++) in.point[k] = {0, 0, 0, {}, 0.25f * (k + 1), 1.0f * (k + 1), 0.0f, {}};
  put_lists({in});
  put_result(*box_result("B1", 1), 0);
  ASSERT_EQ(build_item(kDesignRow), 0);
  EXPECT_EQ(text(kDesignRow, 5).size(), 11u * 9);
  EXPECT_EQ(text(kDesignRow, 5).substr(10 * 9), sj(" 頂: 2.75"));
  EXPECT_EQ(text(kDesignRow, 6).substr(10 * 9), "    11000");
  EXPECT_EQ(text(kDesignRow, 7).substr(10 * 9), "        0");
}

TEST_F(IdatBasementTest, DesignTableBlocksBySpanCount) {
  struct Case {
    int16_t spans;
    int a_cells, b_cells;
  };
  put_lists({box_list("B1")});
  for (const Case& c : std::vector<Case>{{2, 7, 0}, {3, 7, 3}, {4, 7, 6}, {9, 7, 6}, {0, 0, 0}}) {
    SCOPED_TRACE(c.spans);
    std::unique_ptr<BoxOutput> o = box_result("B1", 1);
    o->head().spans = c.spans;
    for (int g = 1; g <= kBoxGroups; g++) o->design(g).group = o->design(g).group2 = static_cast<int16_t>(g);
    put_result(*o, 0);
    ASSERT_EQ(build_item(kDesignRow), 0);
    // Eight characters a cell, the last one without its separator.
    auto width = [](int cells) { return cells == 0 ? 0 : 8 * cells - 4; };
    EXPECT_EQ(text(kDesignRow, 11).size(), static_cast<size_t>(width(c.a_cells)));
    EXPECT_EQ(text(kDesignRow, 12).size(), static_cast<size_t>(width(c.b_cells)));
    if (c.b_cells > 0) {
      EXPECT_EQ(text(kDesignRow, 12).substr(0, 4), "  8 ");
    }
    EXPECT_TRUE(idat_state().dropped.empty());
  }
}

TEST_F(IdatBasementTest, SlabRecordsFourLinesEach) {
  BoxInp in = box_list("B1");
  BoxInp flat = box_list("B2");
  flat.length = 0.0f;
  put_lists({in, flat});
  put_result(*box_result("B1", 1), 0);
  put_result(*box_result("B2", 2), 1);
  ASSERT_EQ(build_item(kSlabRow), 0);
  ASSERT_EQ(lines(kSlabRow), 8);  // none for the box of length 0
  EXPECT_TRUE(idat_state().dropped.empty());
  EXPECT_EQ(text(kSlabRow, 0, 0), "   B1");
  EXPECT_EQ(shorts(kSlabRow, 1, 7), 0);
  EXPECT_EQ(text(kSlabRow, 2, 0), sj("  1  底版"));
  EXPECT_EQ(text(kSlabRow, 2, 4), sj("  4  頂版"));
  EXPECT_EQ(shorts(kSlabRow, 3, 4), 4);
  EXPECT_EQ(text(kSlabRow, 4, 5), sj("短辺 中央"));
  EXPECT_EQ(text(kSlabRow, 4, 7), sj("長辺 中央"));
  EXPECT_FLOAT_EQ(reals(kSlabRow, 7, 0), 23.0f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 10, 0), 4.0f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 10, 2), 6.0f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 12, 0), 8.969f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 13, 0), -11.96f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 13, 3), 4.77f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 14, 0), 22.34f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 15, 3), 1.0f);
  EXPECT_FLOAT_EQ(reals(kSlabRow, 16, 3), 8.0f);
  EXPECT_EQ(text(kSlabRow, 19, 0), "D13D16@250");
  EXPECT_EQ(text(kSlabRow, 19, 7), " D13@300");
  // The slab's τ against fs 600 kN/m²: 1,328 is NG, no shear passes.
  EXPECT_EQ(text(kSlabRow, 18, 0), " 2.21 NG");
  EXPECT_EQ(text(kSlabRow, 18, 2), " 0.00   ");
}

// V is the ground's force under a support's width and V/w its mean, read from the one ground
// pressure; an even 31.2 kN/m² gives 62.4 kN over 2.0 m under each support of the cell, what
// the frame's reactions (42.96 kN) leave to it does not matter. A support of no width bears
// nothing and is not judged.
TEST_F(IdatBasementTest, ReactionsAgainstTheBearingPressure) {
  struct Case {
    float bearing, span, v, p;
    const char* judge;
  };
  for (const Case& c : std::vector<Case>{{20.0f, 4.0f, 62.4f, 31.2f, "ＮＧ"},
                                         {50.0f, 4.0f, 62.4f, 31.2f, "ＯＫ"},
                                         {50.0f, 0.0f, 0.0f, 0.0f, " ― "}}) {
    SCOPED_TRACE(c.judge);
    BoxInp in = box_list("B1");
    in.bearing = c.bearing;
    in.span[0] = c.span;
    put_lists({in});
    std::unique_ptr<BoxOutput> o = box_result("B1", 1);
    put_result(*o, 0);
    ASSERT_EQ(build_item(kReactionRow), 0);
    ASSERT_EQ(lines(kReactionRow), 2);
    for (int i = 0; i < 2; i++) {
      EXPECT_EQ(text(kReactionRow, 0, i), "   B1");
      EXPECT_EQ(shorts(kReactionRow, 2, i), i + 1);
      EXPECT_NEAR(reals(kReactionRow, 3, i), c.v, 1e-4);
      EXPECT_FLOAT_EQ(reals(kReactionRow, 4, i), c.span / 2);
      EXPECT_NEAR(reals(kReactionRow, 5, i), c.p, 1e-4);
      EXPECT_FLOAT_EQ(reals(kReactionRow, 6, i), 31.2f);  // an even pressure, the mean
      EXPECT_FLOAT_EQ(reals(kReactionRow, 7, i), c.bearing);
      EXPECT_EQ(text(kReactionRow, 8, i), sj(c.judge));
    }
  }
}

// An eccentric box: ΣW 144.8 kN over S 4.0 m, e 0.13812 m, qmin 28.7 and qmax 43.7 kN/m²
// at the left and right end. Under the left support the pressure runs from 28.7 to 36.2
// across its width, V/w 32.45 and the largest 36.2: OK against qa 40; under the right one
// from 36.2 to 43.7, V/w 39.95 and the largest 43.7 at the edge: NG.
TEST_F(IdatBasementTest, ReactionsHoldTheEdgePressureToQa) {
  BoxInp in = box_list("B1");
  in.bearing = 40.0f;
  put_lists({in});
  std::unique_ptr<BoxOutput> o = box_result("B1", 1);
  BoxHead& h = o->head();
  h.weight = h.sum_w = 144.8f;
  h.ecc = 0.13812f;
  h.q_avg = 36.2f;
  h.q_max = 43.7f;
  h.q_min = 28.7f;
  put_result(*o, 0);
  ASSERT_EQ(build_item(kReactionRow), 0);
  ASSERT_EQ(lines(kReactionRow), 2);
  EXPECT_NEAR(reals(kReactionRow, 5, 0), 32.45, 1e-4);
  EXPECT_NEAR(reals(kReactionRow, 5, 1), 39.95, 1e-4);
  EXPECT_NEAR(reals(kReactionRow, 6, 0), 36.2, 1e-4);
  EXPECT_NEAR(reals(kReactionRow, 6, 1), 43.7, 1e-4);
  EXPECT_EQ(text(kReactionRow, 8, 0), sj("ＯＫ"));
  EXPECT_EQ(text(kReactionRow, 8, 1), sj("ＮＧ"));
}

// B1 of the test building, earth to 3.0 m and water to 1.0 m on the left: ΣW 81.8 kN, e =
// (40.5 × 1.0 + 5.0 / 3) / 81.8 = 0.51548 m, qmin 4.638 and qmax 36.262 kN/m². The left
// support's width takes (4.638 + 20.45) / 2 × 2.0 = 25.09 kN (V/w 12.54), the right one's
// (20.45 + 36.262) / 2 × 2.0 = 56.71 kN (V/w 28.36), 81.80 kN in all; no V/w above the
// largest pressure under its own width. A box that pushes the resultant outside the middle
// third bears on a triangle: the support off the ground takes nothing.
TEST_F(IdatBasementTest, TheMeanAndTheLargestFromOnePressure) {
  struct Case {
    float sum_w, ecc, q_max, q_min;
    float v[2], p[2], edge[2];
  };
  const double e = (40.5 + 5.0 / 3) / 81.8;
  const float q_max = static_cast<float>(20.45 * (1 + 6 * e / 4)), q_min = static_cast<float>(20.45 * (1 - 6 * e / 4));
  for (const Case& c : std::vector<Case>{
           {81.8f, static_cast<float>(e), q_max, q_min, {25.088f, 56.712f}, {12.544f, 28.356f}, {20.45f, 36.262f}},
           // e = 1.5 m on S 4.0: a contact width of 1.5 m from the right end, qmax 2 × 81.8 / 1.5.
           {81.8f, 1.5f, 109.0667f, 0.0f, {0.0f, 81.8f}, {0.0f, 40.9f}, {0.0f, 109.0667f}},
       }) {
    SCOPED_TRACE(c.ecc);
    BoxInp in = box_list("B1");
    in.bearing = 100.0f;
    put_lists({in});
    std::unique_ptr<BoxOutput> o = box_result("B1", 1);
    BoxHead& h = o->head();
    h.sum_w = c.sum_w;
    h.weight = 124.8f;
    h.ecc = c.ecc;
    h.q_avg = c.sum_w / 4;
    h.q_max = c.q_max;
    h.q_min = c.q_min;
    put_result(*o, 0);
    ASSERT_EQ(build_item(kReactionRow), 0);
    ASSERT_EQ(lines(kReactionRow), 2);
    float total = 0;
    for (int i = 0; i < 2; i++) {
      EXPECT_NEAR(reals(kReactionRow, 3, i), c.v[i], 2e-3);
      EXPECT_NEAR(reals(kReactionRow, 5, i), c.p[i], 2e-3);
      EXPECT_NEAR(reals(kReactionRow, 6, i), c.edge[i], 2e-3);
      EXPECT_LE(reals(kReactionRow, 5, i), reals(kReactionRow, 6, i));
      total += reals(kReactionRow, 3, i);
    }
    EXPECT_NEAR(total, c.sum_w, 1e-3);
  }
  EXPECT_NEAR(q_max, 36.26, 0.005);
}

TEST_F(IdatBasementTest, TributaryWidthsOfAMiddleSupport) {
  BoxInp in = box_list("B1");
  in.spans = 2;
  in.span[1] = 6.0f;
  put_lists({in});
  std::unique_ptr<BoxOutput> o = box_result("B1", 1);
  o->head().ns = 3;
  o->support(3).support = 3;
  put_result(*o, 0);
  ASSERT_EQ(build_item(kReactionRow), 0);
  ASSERT_EQ(lines(kReactionRow), 3);
  EXPECT_FLOAT_EQ(reals(kReactionRow, 4, 0), 2.0f);
  EXPECT_FLOAT_EQ(reals(kReactionRow, 4, 1), 5.0f);
  EXPECT_FLOAT_EQ(reals(kReactionRow, 4, 2), 3.0f);
}

TEST_F(IdatBasementTest, SlidingCountsTheAppliedHorizontalLoads) {
  BoxInp in = box_list("B1");
  in.point_count = 2;
  in.point[0] = {0, 1, 1, {}, 1.0f, 0.0f, 5.0f, {}};
  in.point[1] = {1, 0, 0, {}, 9.0f, 0.0f, 7.0f, {}};  // not put on the frame
  BoxInp plain = box_list("B2");
  put_lists({in, plain});
  put_result(*box_result("B1", 1), 0);
  put_result(*box_result("B2", 2), 1);
  ASSERT_EQ(build_item(kSlidingRow), 0);
  ASSERT_EQ(lines(kSlidingRow), 2);
  EXPECT_TRUE(idat_state().dropped.empty());
  EXPECT_EQ(text(kSlidingRow, 0, 0), "         B1");
  EXPECT_EQ(text(kSlidingRow, 2, 1), "     18.00       0.00      18.00");
  EXPECT_EQ(text(kSlidingRow, 4, 1), "                           18.00");
  EXPECT_EQ(text(kSlidingRow, 8, 1), "                            0.00");
  EXPECT_EQ(text(kSlidingRow, 9, 0), "                            5.00");
  EXPECT_EQ(text(kSlidingRow, 10, 0), "                23.00");
  EXPECT_EQ(text(kSlidingRow, 9, 1), "                            0.00");
  EXPECT_EQ(text(kSlidingRow, 10, 1), "                18.00");
  EXPECT_EQ(text(kSlidingRow, 11, 1), "    124.80       0.50      62.40");
  EXPECT_EQ(text(kSlidingRow, 12, 1), sj("              ＯＫ"));
}

// The closed cell of 4.0 m, 124.8 kN: the ground's force under each support adds up to ΣW,
// the weight less the uplift, pressing evenly; a box that floats bears on nothing.
TEST_F(IdatBasementTest, BearingCarriesTheWallsAndTheUplift) {
  struct Case {
    float sum_w;    // ΣW: 124.8 less the uplift
    float v, p;     // per support: V kN, V/w kN/m² over w = 2.0 m
    const char* judge;
  };
  for (const Case& c : std::vector<Case>{{124.8f, 62.40f, 31.20f, "ＮＧ"},        // no water: 31.20 > 30
                                         {81.8f, 40.90f, 20.45f, "ＯＫ"},         // 43.0 kN of uplift
                                         {-4.2f, 0.0f, 0.0f, "ＮＧ 浮き上がり"}}) {  // it floats
    SCOPED_TRACE(c.sum_w);
    BoxInp in = box_list("B1");
    in.bearing = 30.0f;
    put_lists({in});
    std::unique_ptr<BoxOutput> o = box_result("B1", 1);
    BoxHead& h = o->head();
    h.sum_w = c.sum_w;
    h.q_avg = c.sum_w > 0 ? c.sum_w / 4 : 0.0f;  // the box presses evenly with what the water leaves
    h.q_max = h.q_min = h.q_avg;
    h.w_left = h.w_right = 7.2f;
    h.clear_height = 2.7f;
    put_result(*o, 0);
    ASSERT_EQ(build_item(kReactionRow), 0);
    ASSERT_EQ(lines(kReactionRow), 2);
    float total = 0;
    for (int i = 0; i < 2; i++) {
      EXPECT_NEAR(reals(kReactionRow, 3, i), c.v, 1e-4);
      EXPECT_FLOAT_EQ(reals(kReactionRow, 4, i), 2.0f);
      EXPECT_NEAR(reals(kReactionRow, 5, i), c.p, 1e-4);
      EXPECT_EQ(text(kReactionRow, 8, i), sj(c.judge));
      total += reals(kReactionRow, 3, i);
    }
    EXPECT_NEAR(total, c.sum_w > 0 ? c.sum_w : 0.0f, 1e-4);
  }
}

// Sliding is resisted by friction on the force that presses the box on the ground, its
// weight less the uplift: 124.8 - 43.0 = 81.8 kN, R = 0.5 × 81.8 = 40.90 kN < F = 45 + 5 =
// 50 kN. A box lighter than its uplift (65.1 kN against 96.0 kN) has no friction and floats.
TEST_F(IdatBasementTest, SlidingResistsWithTheWeightLessTheUplift) {
  struct Case {
    float weight, sum_w;
    const char* resistance;
    const char* judge;
  };
  for (const Case& c : std::vector<Case>{{124.8f, 81.8f, "     81.80       0.50      40.90", "              ＮＧ"},
                                         {124.8f, 124.8f, "    124.80       0.50      62.40", "              ＯＫ"},
                                         {65.1f, -30.9f, "    -30.90       0.50       0.00",
                                          "              ＮＧ（浮き上がり）"}}) {
    SCOPED_TRACE(c.sum_w);
    put_lists({box_list("B1")});
    std::unique_ptr<BoxOutput> o = box_result("B1", 1);
    BoxHead& h = o->head();
    h.weight = c.weight;
    h.sum_w = c.sum_w;
    h.wl1 = 45.0f;
    h.wl2 = 5.0f;
    put_result(*o, 0);
    ASSERT_EQ(build_item(kSlidingRow), 0);
    ASSERT_EQ(lines(kSlidingRow), 1);
    EXPECT_EQ(text(kSlidingRow, 10, 0), "                50.00");
    EXPECT_EQ(text(kSlidingRow, 11, 0), c.resistance);
    EXPECT_EQ(text(kSlidingRow, 12, 0), sj(c.judge));
  }
}

// A needed spacing of 20.5 mm is below the 25-mm step of the pitch: no pitch of 0 is shown,
// but NG with the bars a metre needs, trunc(1000/20.5) + 1 = 49.
TEST_F(IdatBasementTest, SlabSpacingBelowThePitchStepIsNG) {
  put_lists({box_list("B1")});
  std::unique_ptr<BoxOutput> o = box_result("B1", 1);
  for (int k = 1; k <= 2; k++) {
    o->slab(k).pitch[0][0] = 0;
    o->slab(k).spacing[0][0] = 0.0205f;
  }
  o->slab(1).pitch[0][1] = 0;  // no moment, no spacing: no bars asked
  put_result(*o, 0);
  ASSERT_EQ(build_item(kSlabRow), 0);
  ASSERT_EQ(lines(kSlabRow), 8);
  EXPECT_EQ(text(kSlabRow, 19, 0), "49-D13D16NG");
  EXPECT_EQ(text(kSlabRow, 19, 4), "49-D13 NG");
  EXPECT_EQ(text(kSlabRow, 19, 1), "D13D16@0  ");
}

TEST_F(IdatBasementTest, CountsFromTheRecordStayInsideIt) {
  BoxInp in = box_list("B1");
  in.point_count = 200;
  in.spans = 30;
  put_lists({in});
  std::unique_ptr<BoxOutput> o = box_result("B1", 1);
  o->head().ns = 9;
  o->head().slabs = 20;
  o->head().spans = 30;
  put_result(*o, 0);
  for (int row : {kInputRow, kDesignRow, kSlabRow, kReactionRow, kSlidingRow}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(build_item(row), 0);
    EXPECT_TRUE(idat_state().dropped.empty());
  }
  EXPECT_EQ(lines(kInputRow), 11);  // the 11 loads the record holds
  EXPECT_EQ(lines(kSlabRow), 32);
  EXPECT_EQ(lines(kReactionRow), 5);
  EXPECT_EQ(text(kDesignRow, 12).size(), 8u * 6 - 4);
}

TEST_F(IdatBasementTest, OtherCodesBuildNothing) { EXPECT_EQ(idat_basement(611, kSlidingRow), -1); }

}  // namespace
