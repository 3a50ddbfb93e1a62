// Floors and grid lines: line and level insertion and deletion through the release tool of
// command 901 (counts, cells, records, names, coordinates, span tables), the floor copy drag,
// the data optimisation, the coordinate resets and the editors' bookkeeping.
#include "input/grd_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/platform/input.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_qi.h"
#include "common/tables/kw_stor.h"
#include "common/tables/o_wari.h"
#include "common/tables/webase.h"
#include "input/scr_command.h"
#include "input/sty_storey_wise.h"
#include "input/tests/grid_test_support.h"

namespace {

using input_test::GridTest;
using input_test::kSpan;
using input_test::kStorey;

constexpr uint32_t kMergedPlusX = 0x20000000u;

class Grid : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    scr_edit_mode().mode_code = 77;
  }
  // A release of the floor and line tool at framework pixel (x, y) of the plan window.
  static int16_t release(int16_t button, int16_t x, int16_t y) {
    const int16_t rect[4] = {x, y, x, y};
    return grd_floor_line_tool(button, rect);
  }
  // The distance field takes its preset, 1000 mm.
  static void accept_distance() { plat::press_keys("Enter"); }
  static std::vector<int32_t> x_lines(int level = 1, int y = 1) {
    std::vector<int32_t> xs;
    for (int x = 1; x < ses_model().rcnt.cells_x - 1; x += 2) xs.push_back(node(x, y, level).x);
    return xs;
  }
  static std::string u(const char8_t* s) { return input_test::u8s(s); }
  static std::string sjis(const char* s) { return s; }
};

TEST_F(Grid, InsertingALineRightOfLineThreeMovesTheLinesAfterIt) {
  building(4, 1, 1);
  const Rcnt& r = ses_model().rcnt;
  ASSERT_EQ(r.node_count, 20);
  ASSERT_EQ(r.segment_count, 26);
  ASSERT_EQ(r.panel_count, 8);
  ASSERT_EQ(r.name_count, 9);
  answer({"Enter", "Enter"});
  accept_distance();
  release(1, px(2 * kSpan), px(kSpan / 2));  // the segment of X line 3
  EXPECT_EQ(boxes(), (std::vector<std::string>{"X3 通りの右側に追加しますか？", "右側に追加します."}));
  EXPECT_EQ(r.nx, 6);
  EXPECT_EQ(r.cells_x, 13);
  EXPECT_EQ(r.node_count, 24);
  EXPECT_EQ(r.segment_count, 32);
  EXPECT_EQ(r.panel_count, 10);
  EXPECT_EQ(r.name_count, 10);
  EXPECT_EQ(r.length_x, 21000);
  EXPECT_EQ(x_lines(), (std::vector<int32_t>{0, 5000, 10000, 11000, 16000, 21000}));
  EXPECT_EQ(x_lines(0, 3), x_lines());
  EXPECT_EQ(name_of(x_name(3)), "addit");
  EXPECT_EQ(x_name(3)->coordinate, 11000);
  EXPECT_EQ(name_of(x_name(4)), "X4");
  EXPECT_EQ(x_name(5)->coordinate, 21000);
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(node(7, 3, l).y, kSpan);
    EXPECT_EQ(node(7, 3, l).z, kStorey * l);
    EXPECT_EQ(cell(7, 3, l).kind, cell_kind::node);
    // The new segments and panel hold nothing but the standard masters the tool gives.
    for (const WSeg* s : {&segment(7, 2, l), &segment(6, 1, l), &segment(6, 3, l)}) {
      WSeg want{};
      want.mlwll = want.mlgir = want.mhiwll = 1;
      EXPECT_EQ(std::memcmp(s, &want, sizeof want), 0);
    }
    const SSeg zero{};
    EXPECT_EQ(std::memcmp(&panel(6, 2, l), &zero, sizeof zero), 0);
  }
  const std::vector<Wsp> spans = table_rows<Wsp>(F_WSPX);
  ASSERT_EQ(spans.size(), 6u);
  EXPECT_STREQ(spans[3].line_name, "addit");
  EXPECT_EQ(spans[3].span_length, 1000);
  EXPECT_STREQ(spans[4].line_name, "X4");
  EXPECT_EQ(table_rows<Wkibo>(F_WKIBO)[0].spans_x, 5);
  // Saved: the second segment table follows the first.
  EXPECT_EQ(wfc_rcnt(F_W_SEG), 32);
  EXPECT_EQ(wfc_rcnt(F_W_SEG2), 32);
  EXPECT_EQ(wfc_rcnt(F_IDSEG), 13 * 5 * 2);
}

TEST_F(Grid, InsertingLeftOfTheFirstXLineIsRefusedAndBelowTheFirstYLineWorks) {
  building(2, 1, 1);
  answer({"N", "Enter", "Enter"});
  accept_distance();
  release(1, px(0), px(kSpan / 2));
  EXPECT_EQ(boxes(), (std::vector<std::string>{"X1 通りの右側に追加しますか？", "左側に追加します.", "処理出来ません"}));
  EXPECT_EQ(ses_model().rcnt.nx, 3);

  answer({"N", "Enter"});
  accept_distance();
  release(1, px(kSpan / 2), px(0));
  EXPECT_EQ(boxes(), (std::vector<std::string>{"Y1 通りの上側に追加しますか？", "下側に追加します."}));
  ASSERT_EQ(ses_model().rcnt.ny, 3);
  EXPECT_EQ(node(1, 1, 1).y, 0);     // the new line takes the picked line's place
  EXPECT_EQ(node(1, 3, 1).y, 1000);  // the picked line moves on
  EXPECT_EQ(node(1, 5, 1).y, 6000);
  EXPECT_EQ(name_of(y_name(0)), "addit");
  EXPECT_EQ(name_of(y_name(1)), "Y1");
  EXPECT_EQ(y_name(1)->coordinate, 1000);
}

TEST_F(Grid, AnEntryNotEndedWithEnterOrANoChangesNothing) {
  building(2, 1, 1);
  plat::press_keys("Escape");
  release(1, px(0), px(kSpan / 2));
  EXPECT_TRUE(boxes().empty());
  plat::pump_messages();  // the character message of Escape
  answer({"Enter", "N"});
  accept_distance();
  release(1, px(0), px(kSpan / 2));
  EXPECT_EQ(boxes().size(), 2u);
  EXPECT_EQ(ses_model().rcnt.nx, 3);
  EXPECT_EQ(ses_model().status.change_mark[77], 0);
}

TEST_F(Grid, DeletingALineKeepsTheOtherLines) {
  struct Case {
    const char* what;
    int32_t at;                      // x of the picked X line, mm
    std::vector<std::string> keys;   // answers
    std::vector<int32_t> lines;      // x of the lines left
    int32_t length;
    std::vector<int32_t> spans;      // WSPX span lengths left
    std::vector<std::string> names;  // their names
  } cases[] = {
      {"first line", 0, {"Enter"}, {5000, 10000, 15000, 20000}, 20000, {5000, 5000, 5000, 5000},
       {"X2", "X3", "X4", "X5"}},
      {"last line", 20000, {"Enter"}, {0, 5000, 10000, 15000}, 15000, {0, 5000, 5000, 5000}, {"X1", "X2", "X3", "X4"}},
      {"middle line, span after it", 10000, {"Enter", "Enter"}, {0, 5000, 15000, 20000}, 20000, {0, 5000, 10000, 5000},
       {"X1", "X2", "X4", "X5"}},
      {"middle line, span before it", 10000, {"N", "Enter"}, {0, 5000, 15000, 20000}, 20000, {0, 5000, 10000, 5000},
       {"X1", "X2", "X4", "X5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    building(4, 1, 1);
    answer(c.keys);
    release(0, px(c.at), px(kSpan / 2));
    ASSERT_EQ(ses_model().rcnt.nx, 4);
    EXPECT_EQ(ses_model().rcnt.cells_x, 9);
    EXPECT_EQ(ses_model().rcnt.node_count, 20);  // the removed records stay until compacted
    EXPECT_EQ(x_lines(), c.lines);
    EXPECT_EQ(x_lines(0, 3), c.lines);
    EXPECT_EQ(ses_model().rcnt.length_x, c.length);
    const std::vector<Wsp> spans = table_rows<Wsp>(F_WSPX);
    ASSERT_EQ(spans.size(), 4u);
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].span_length, c.spans[i]) << i;
      EXPECT_EQ(std::string(spans[i].line_name), c.names[i]) << i;
      EXPECT_EQ(name_of(x_name(static_cast<int>(i))), c.names[i]) << i;
    }
    EXPECT_EQ(table_rows<Wkibo>(F_WKIBO)[0].spans_x, 3);
    EXPECT_EQ(table_rows<Webase>(F_WEBASE)[0].spans_x, 3);
  }
  // The question names the line and the side of a line between others.
  EXPECT_EQ(boxes(), (std::vector<std::string>{"削除するスパンはX3通りから右側？", "X3 通りを削除しますか？"}));
}

TEST_F(Grid, DeletionsThatCannotBeAreRefused) {
  building(1, 1, 1);
  answer({});
  release(0, px(0), px(kSpan / 2));  // two lines left
  EXPECT_TRUE(boxes().empty());
  building(4, 1, 1);
  std::vector<Wsp> xs = table_rows<Wsp>(F_WSPX);
  wfc_del(F_WSPX);
  wfc_writ(F_WSPX, 0, 3, xs.data());  // a span table shorter than the grid
  answer({"Enter"});
  release(0, px(4 * kSpan), px(kSpan / 2));
  EXPECT_EQ(boxes(), std::vector<std::string>{"X5 通りを削除しますか？"});  // then the prompt line only
  EXPECT_EQ(ses_model().rcnt.nx, 5);
}

TEST_F(Grid, AnInsertedStoreyIsAboveGroundBasementOrPenthouse) {
  struct Case {
    std::vector<std::string> keys;
    int16_t above, basement, penthouse;
  } cases[] = {{{"Enter", "Enter"}, 2, 0, 0}, {{"Enter", "N", "Enter"}, 1, 1, 0}, {{"Enter", "N", "N"}, 1, 0, 1}};
  for (const Case& c : cases) {
    building(1, 1, 1);
    axis(v3d_view::frame_x, 1);
    answer(c.keys);
    accept_distance();
    release(1, px(kSpan / 2), px(kStorey));
    const Wkibo w = table_rows<Wkibo>(F_WKIBO)[0];
    EXPECT_EQ(w.above, c.above);
    EXPECT_EQ(w.basement, c.basement);
    EXPECT_EQ(w.penthouse, c.penthouse);
    EXPECT_EQ(ses_model().rcnt.basement, c.basement);
    EXPECT_EQ(table_rows<Webase>(F_WEBASE)[0].penthouse, c.penthouse);
  }
}

TEST_F(Grid, ASpecialLoadRunningPastTheNewLastLineEndsThere) {
  building(4, 1, 1);
  cell(2, 1, 1).flags |= 0x10 | 0x40;
  segment(2, 1, 1).special_load[0] = 7 | (3 << 16);  // spans 1 to 4
  segment(2, 1, 1).special_load[2] = 8 | (1 << 16);  // spans 1 and 2
  cell(1, 2, 1).flags |= 0x20;
  segment(1, 2, 1).special_load[1] = 5 | (4 << 16);  // along y: past the single Y span
  segment(4, 1, 1).mlgir = 0;
  answer({"Enter"});
  release(0, px(4 * kSpan), px(kSpan / 2));
  EXPECT_EQ(segment(2, 1, 1).special_load[0], 7 | (2 << 16));
  EXPECT_EQ(segment(2, 1, 1).special_load[2], 8 | (1 << 16));
  EXPECT_EQ(segment(1, 2, 1).special_load[1], 5);
  EXPECT_EQ(segment(4, 1, 1).mlgir, 1);
}

TEST_F(Grid, LevelsAreDeletedAndInsertedInAxisViews) {
  building(1, 1, 2);  // levels 0 to 2
  axis(v3d_view::frame_x, 1);
  KwStor s{};
  wfc_writ(F_KW_STOR, 0, 1, &s);
  answer({"Enter"});
  release(0, px(kSpan / 2), px(4500));  // the wall between levels 1 and 2
  EXPECT_EQ(boxes(), std::vector<std::string>{"L1 階を削除しますか？"});
  const Rcnt& r = ses_model().rcnt;
  ASSERT_EQ(r.levels, 2);
  EXPECT_EQ(r.cell_levels, 2);
  EXPECT_EQ(r.above, 1);
  EXPECT_EQ(wfc_rcnt(F_KW_STOR), 0);
  EXPECT_EQ(wfc_rcnt(F_WKAI), 3);
  EXPECT_EQ(name_of(level_name(1)), "L2");
  EXPECT_EQ(node(3, 3, 1).z, kStorey);
  EXPECT_EQ(r.height, kStorey);
  EXPECT_EQ(ses_state().current_level, 1);

  answer({});
  release(0, px(kSpan / 2), px(1500));  // two levels left: refused without a word
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(r.levels, 2);

  answer({"Enter", "Enter"});
  release(1, px(kSpan / 2), px(0));  // the beam of level 0
  EXPECT_TRUE(boxes().empty());      // nothing is inserted at level 0
  accept_distance();
  release(1, px(kSpan / 2), px(kStorey));
  EXPECT_EQ(boxes(), (std::vector<std::string>{"L2 階に追加しますか？", "地上階として追加しますか？"}));
  ASSERT_EQ(r.levels, 3);
  EXPECT_EQ(r.above, 2);
  EXPECT_EQ(r.node_count, 16);  // the deletion's records are still there
  EXPECT_EQ(name_of(level_name(1)), "L2");     // the picked level keeps its name
  EXPECT_EQ(name_of(level_name(2)), "addit");  // the new level above it
  EXPECT_EQ(node(3, 3, 2).z, kStorey + 1000);
  EXPECT_EQ(level_name(2)->coordinate, kStorey + 1000);
  EXPECT_EQ(r.height, kStorey + 1000);
  EXPECT_EQ(wfc_rcnt(F_WKAI), 4);
}

// The storey-wise settings stay with their storeys when a level is inserted and deleted again;
// the new storey starts from the defaults. Record 0 is the top storey.
TEST_F(Grid, StoreySettingsFollowTheirStoreysWhenLevelsComeAndGo) {
  building(1, 1, 2);  // storeys 1 (levels 0 to 1) and 2 (levels 1 to 2)
  ASSERT_EQ(sty_default_records(), 0);
  std::vector<OWari> factors = table_rows<OWari>(F_O_WARI);
  ASSERT_EQ(factors.size(), 3u);
  const OWari plain = factors[0];
  factors[0].column_seismic_shear[0] = 1.25f;  // storey 2
  factors[1].column_seismic_shear[0] = 1.1f;   // storey 1
  wfc_writ(F_O_WARI, 0, 3, factors.data());
  KiQi given{};
  given.direct = 1;
  given.qi[0] = 250.0f;
  wfc_writ(F_KI_QI, 0, 1, &given);  // storey 2
  axis(v3d_view::frame_x, 1);

  answer({"Enter", "Enter"});
  accept_distance();
  release(1, px(kSpan / 2), px(kStorey));  // level 1, the top of storey 1: a storey above it
  ASSERT_EQ(ses_model().rcnt.levels, 4);
  factors = table_rows<OWari>(F_O_WARI);
  ASSERT_EQ(factors.size(), 4u);
  EXPECT_FLOAT_EQ(factors[0].column_seismic_shear[0], 1.25f);  // storey 2, now storey 3
  EXPECT_EQ(std::memcmp(&factors[1], &plain, sizeof plain), 0);  // the new storey
  EXPECT_FLOAT_EQ(factors[2].column_seismic_shear[0], 1.1f);
  std::vector<KiQi> q = table_rows<KiQi>(F_KI_QI);
  ASSERT_EQ(q.size(), 4u);
  EXPECT_EQ(q[0].direct, 1);
  EXPECT_FLOAT_EQ(q[0].qi[0], 250.0f);
  EXPECT_EQ(q[1].direct, 0);
  EXPECT_EQ(wfc_rcnt(F_KI_MC), 3);  // one a storey
  EXPECT_EQ(get("c/ODRIX4/ZELVO.LOG").find("rebuilt"), std::string::npos) << "no table was rebuilt";

  answer({"Enter"});
  release(0, px(kSpan / 2), px(kStorey + 1000 + kStorey / 2));  // the storey above the new level
  ASSERT_EQ(ses_model().rcnt.levels, 3);
  factors = table_rows<OWari>(F_O_WARI);
  ASSERT_EQ(factors.size(), 3u);
  EXPECT_FLOAT_EQ(factors[0].column_seismic_shear[0], 1.25f);
  EXPECT_FLOAT_EQ(factors[1].column_seismic_shear[0], 1.1f);
  q = table_rows<KiQi>(F_KI_QI);
  ASSERT_EQ(q.size(), 3u);
  EXPECT_FLOAT_EQ(q[0].qi[0], 250.0f);
  EXPECT_EQ(wfc_rcnt(F_KI_MC), 2);
}

// A level inserted above level 1 (storey heights 3,000 and 3,500 around it) and deleted
// again leaves WKAI as it was byte for byte, and every level its name and height; between
// the two the new level is named anew 1,000 above the picked one, which keeps its name, and
// the storey that stood on the picked level stands on the new one.
TEST_F(Grid, ALevelInsertedAndDeletedAgainLeavesTheLevelsAsTheyWere) {
  building(1, 1, 3);
  std::vector<Wkai> rows = table_rows<Wkai>(F_WKAI);
  ASSERT_EQ(rows.size(), 5u);  // the top level's row first
  rows[2].storey_height = 3500;  // the storey on level 1
  rows[2].support_distance = 3300;
  wfc_writ(F_WKAI, 0, 5, rows.data());
  grd_reset_heights();
  auto bytes = [](const std::vector<Wkai>& k) {
    return std::string(reinterpret_cast<const char*>(k.data()), k.size() * sizeof(Wkai));
  };
  const std::string before = bytes(table_rows<Wkai>(F_WKAI));
  auto levels = [] {
    std::vector<std::pair<std::string, int32_t>> l;
    for (int i = 0; i < ses_model().rcnt.levels; ++i) l.emplace_back(name_of(level_name(i)), level_name(i)->coordinate);
    return l;
  };
  const auto was = levels();
  ASSERT_EQ(was[2].second, kStorey + 3500);
  axis(v3d_view::frame_x, 1);

  answer({"Enter", "Enter"});
  accept_distance();
  release(1, px(kSpan / 2), px(kStorey));
  ASSERT_EQ(ses_model().rcnt.levels, 5);
  const auto grown = levels();
  EXPECT_EQ(grown[1], was[1]);
  EXPECT_EQ(grown[2], std::make_pair(std::string("addit"), kStorey + 1000));
  EXPECT_EQ(grown[3], std::make_pair(was[2].first, kStorey + 1000 + 3500));
  const std::vector<Wkai> inserted = table_rows<Wkai>(F_WKAI);
  ASSERT_EQ(inserted.size(), 6u);
  EXPECT_EQ(inserted[2].storey_height, 3500);  // the storey on the new level
  EXPECT_EQ(inserted[2].support_distance, 3300);
  EXPECT_EQ(inserted[3].storey_height, 1000);  // the new storey on the picked level

  answer({"Enter"});
  release(0, px(kSpan / 2), px(kStorey + 1000 + 3500 / 2));  // the storey on the new level
  ASSERT_EQ(ses_model().rcnt.levels, 4);
  EXPECT_EQ(bytes(table_rows<Wkai>(F_WKAI)), before);
  EXPECT_EQ(levels(), was);
}

TEST_F(Grid, TheTwentyFirstStoreyIsRefused) {
  building(1, 1, 1);
  axis(v3d_view::frame_x, 1);
  ses_model().rcnt.above = 17;
  ses_model().rcnt.basement = 2;
  ses_model().rcnt.penthouse = 1;
  answer({});
  release(1, px(kSpan / 2), px(kStorey));
  EXPECT_EQ(boxes(), std::vector<std::string>{"最大２０階までです"});
  EXPECT_EQ(ses_model().rcnt.levels, 2);
}

TEST_F(Grid, AFailedAllocationLeavesTheModelAsItWas) {
  building(2, 1, 1);
  const Rcnt before = ses_model().rcnt;
  const IdSeg* cells = ses_model().cells;
  for (int fail = 0; fail < 2; ++fail) {  // the span buffer, then the cell array
    SCOPED_TRACE(fail);
    grd_reset_state();
    grd_state().fail_allocation = fail;
    answer({"Enter", "Escape"});  // Cancel on the error box goes on
    const int16_t at[3] = {1, 2, 1};
    EXPECT_EQ(grd_delete_floor_or_line(0, at), 0);
    ses_state().running = ses_run::editing;
    EXPECT_EQ(std::memcmp(&ses_model().rcnt, &before, sizeof before), 0);
    EXPECT_EQ(ses_model().cells, cells);
    EXPECT_EQ(wfc_rcnt(F_WSPX), 3);
  }
  EXPECT_EQ(boxes(), (std::vector<std::string>{"X1 通りを削除しますか？", "idseg realloc error"}));
}

TEST_F(Grid, OptimisationCompactsTheTablesAfterChanges) {
  building(4, 1, 1);
  answer({"Enter", "Enter", "Enter"});
  accept_distance();
  release(1, px(2 * kSpan), px(kSpan / 2));  // insert right of X3
  release(0, px(0), px(kSpan / 2));          // delete X1
  SesModel& m = ses_model();
  Rcnt& r = m.rcnt;
  ASSERT_EQ(r.nx, 5);
  ASSERT_EQ(r.node_count, 24);
  // Every member record carries its cell's position; nodes keep their saved index.
  auto sign = [](int x, int y, int l) { return 10000 * l + 100 * y + x; };
  for (int l = 0; l < r.levels; ++l)
    for (int y = 1; y < r.cells_y - 1; ++y)
      for (int x = 1; x < r.cells_x - 1; ++x) {
        IdSeg& c = cell(x, y, l);
        if (c.kind == cell_kind::node) {
          c.own_record = c.record;
          node(x, y, l).cantilever[0].beam_list = static_cast<int16_t>(sign(x, y, l));
        } else if (c.kind == cell_kind::segment) {
          segment(x, y, l).opening_list = sign(x, y, l);
          segment2(x, y, l).lower[0].start = static_cast<int16_t>(sign(x, y, l));
        } else if (x > 1 && y > 1 && x < r.cells_x - 2 && y < r.cells_y - 2) {
          panel(x, y, l).region_code = sign(x, y, l);
        }
      }
  answer({});
  ASSERT_EQ(grd_optimise_data(), 1);  // compacted: the command says so on the prompt line too
  EXPECT_EQ(boxes(), std::vector<std::string>{"最適化終了しました。"});
  EXPECT_EQ(r.node_count, 20);
  EXPECT_EQ(r.segment_count, 26);
  EXPECT_EQ(r.panel_count, 8);
  EXPECT_EQ(wfc_rcnt(F_P_SEG), 20);
  EXPECT_EQ(wfc_rcnt(F_W_SEG2), 26);
  for (int l = 0; l < r.levels; ++l)
    for (int y = 1; y < r.cells_y - 1; ++y)
      for (int x = 1; x < r.cells_x - 1; ++x) {
        SCOPED_TRACE(testing::Message() << x << "," << y << "," << l);
        const IdSeg& c = cell(x, y, l);
        if (c.kind == cell_kind::node) {
          ASSERT_LT(c.record, r.node_count);
          EXPECT_EQ(c.own_record, c.record);
          EXPECT_EQ(node(x, y, l).cantilever[0].beam_list, sign(x, y, l));
          EXPECT_NE(node(x, y, l).special_list[0], -999);
        } else if (c.kind == cell_kind::segment) {
          ASSERT_LT(c.record, r.segment_count);
          EXPECT_EQ(segment(x, y, l).opening_list, sign(x, y, l));
          EXPECT_EQ(segment2(x, y, l).lower[0].start, sign(x, y, l));
          EXPECT_NE(segment(x, y, l).wall_list, -999);
        } else if (x > 1 && y > 1 && x < r.cells_x - 2 && y < r.cells_y - 2) {
          ASSERT_LT(c.record, r.panel_count);
          EXPECT_EQ(panel(x, y, l).region_code, sign(x, y, l));
        }
      }
  answer({});
  EXPECT_EQ(grd_optimise_data(), 0);
  EXPECT_TRUE(boxes().empty());  // compact already
}

TEST_F(Grid, ResetPutsMovedNodesBackAndTakesTheNamesAgain) {
  building(2, 2, 1);
  for (int l = 0; l < 2; ++l) {
    node(3, 3, l).x += 150;
    node(3, 3, l).z += 40;
  }
  std::vector<Wsp> xs = table_rows<Wsp>(F_WSPX);
  std::strcpy(xs[1].line_name, "ABCDEFG");
  wfc_writ(F_WSPX, 0, 3, xs.data());
  std::vector<Wkai> k = table_rows<Wkai>(F_WKAI);
  std::strcpy(k[1].level_name, "GROUND");  // level 0's row
  wfc_writ(F_WKAI, 0, 3, k.data());
  ASSERT_EQ(grd_reset_heights(), 0);
  ASSERT_EQ(grd_reset_spans(), 0);
  for (int l = 0; l < 2; ++l) {
    EXPECT_EQ(node(3, 3, l).x, kSpan);
    EXPECT_EQ(node(3, 3, l).y, kSpan);
    EXPECT_EQ(node(3, 3, l).z, kStorey * l);
  }
  EXPECT_EQ(name_of(x_name(1)), "ABCDE");
  EXPECT_EQ(name_of(level_name(0)), "GROUN");
  EXPECT_EQ(ses_model().rcnt.length_x, 2 * kSpan);
  EXPECT_EQ(ses_model().rcnt.height, kStorey);
}

TEST_F(Grid, TheStoreyEditorsChangeMovesTheLevelsAbove) {
  building(1, 1, 3);  // levels at 0, 3000, 6000, 9000
  std::vector<Wkai> k = table_rows<Wkai>(F_WKAI);
  k[2].storey_height += 100;  // the storey above level 1
  std::strcpy(k[2].level_name, "NEW");
  ASSERT_EQ(grd_story_sums(k.data()), 0);
  for (int l = 0; l < 4; ++l) EXPECT_EQ(node(3, 1, l).z, kStorey * l + (l >= 2 ? 100 : 0)) << l;
  EXPECT_EQ(level_name(2)->coordinate, 6100);
  EXPECT_EQ(level_name(1)->coordinate, kStorey);
  EXPECT_EQ(name_of(level_name(1)), "NEW");
  EXPECT_EQ(ses_model().rcnt.height, 9100);
  EXPECT_EQ(ses_model().status.change_mark[77], 1);
}

TEST_F(Grid, TheSpanEditorsChangeMovesTheLinesAfter) {
  building(2, 1, 1);
  std::vector<Wsp> xs = table_rows<Wsp>(F_WSPX), ys = table_rows<Wsp>(F_WSPY);
  xs[1].span_length += 500;
  ys[1].span_length -= 200;
  ASSERT_EQ(grd_span_sums(xs.data(), ys.data()), 0);
  EXPECT_EQ(x_lines(), (std::vector<int32_t>{0, 5500, 10500}));
  EXPECT_EQ(node(5, 3, 0).y, 4800);
  EXPECT_EQ(node(1, 1, 0).y, 0);
}

// The floor copy on levels 0 to 4 of the X frame of Y line 1.
class FloorCopy : public Grid {
 protected:
  void SetUp() override {
    Grid::SetUp();
    building(1, 1, 4);
    axis(v3d_view::frame_x, 1);
    scr_edit_mode().mode_code = 78;
    cell(2, 1, 2).flags |= segment_flag::wall;
    segment(2, 1, 2).wall_list = 3;
    cell(1, 2, 2).flags |= segment_flag::beam;  // off the shown frame
    segment(1, 2, 2).beam_list = 4;
    node(1, 1, 2).cantilever[0].beam_list = 5;
    cell(2, 2, 2).flags |= panel_flag::slab;
    panel(2, 2, 2).strip_slab[0] = 6;
    segment2(2, 1, 4).lower[0].slab_list = 9;
  }
  static plat::Point client(int16_t x, int16_t y) { return plat::Point{x, fw_slot(0)->height - 1 - y}; }
};

TEST_F(FloorCopy, ADragOntoAnotherStoreyCopiesEveryCellOfItsPlan) {
  answer({"Enter"});
  const plat::Hwnd plan = fw_hwnd(0);
  const int16_t press[2] = {px(2500), px(4500)};  // the storey under level 2
  plat::mouse_press_at(plan, client(press[0], press[1]));
  plat::mouse_move_to(plan, client(px(2500), px(7000)));
  plat::mouse_release_at(plan, client(px(2500), px(10500)));
  grd_copy_floor_tool(1, press);
  EXPECT_EQ(boxes(), std::vector<std::string>{"L2→L4へコピーしますか？"});
  EXPECT_TRUE(cell(2, 1, 4).flags & segment_flag::wall);
  EXPECT_EQ(segment(2, 1, 4).wall_list, 3);
  EXPECT_EQ(segment(1, 2, 4).beam_list, 4);
  EXPECT_EQ(node(1, 1, 4).cantilever[0].beam_list, 5);
  EXPECT_EQ(panel(2, 2, 4).strip_slab[0], 6);
  EXPECT_EQ(node(1, 1, 4).z, 4 * kStorey);          // the points stay
  EXPECT_EQ(segment2(2, 1, 4).lower[0].slab_list, 9);  // and the second segment records
  EXPECT_EQ(ses_model().status.change_mark[78], 1);
}

TEST_F(FloorCopy, AReleaseOutsideEveryWindowEndsTheDragWithTheBandsErased) {
  pld_redraw_plan();
  const std::vector<uint32_t> before = frame();
  answer({});
  const plat::Hwnd plan = fw_hwnd(0);
  const int16_t press[2] = {px(2500), px(4500)};
  plat::mouse_press_at(plan, client(press[0], press[1]));
  plat::mouse_move_to(plan, client(px(2500), px(7000)));
  plat::mouse_move_screen(plat::Point{1020, 764});
  plat::input_mouse_button(plat::button::left, false);
  grd_copy_floor_tool(1, press);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(frame(), before);
  EXPECT_EQ(segment(2, 1, 4).wall_list, 0);
  EXPECT_EQ(fw_xor_mode(), 0);
}

TEST_F(FloorCopy, ARightButtonOrTheSourceStoreyCopiesNothing) {
  answer({});
  const plat::Hwnd plan = fw_hwnd(0);
  const int16_t press[2] = {px(2500), px(4500)};
  plat::mouse_press_at(plan, client(press[0], press[1]));
  plat::mouse_release_at(plan, client(px(2500), px(4000)));  // the source storey itself
  grd_copy_floor_tool(1, press);
  plat::mouse_press_at(plan, client(press[0], press[1]));
  plat::mouse_press_at(plan, client(px(2500), px(10500)), plat::button::right);
  grd_copy_floor_tool(1, press);
  grd_copy_floor_tool(0, press);
  EXPECT_TRUE(boxes().empty());
  EXPECT_EQ(segment(2, 1, 4).wall_list, 0);
}

TEST_F(Grid, TheViewCellsLeaveTheWideRangeOut) {
  building(2, 2, 2);
  pld_state().wide = 1;
  axis(v3d_view::frame_y, 3);
  int16_t low[3], high[3];
  grd_view_cells(low, high);
  EXPECT_EQ(std::vector<int16_t>(low, low + 3), (std::vector<int16_t>{3, 1, 0}));
  EXPECT_EQ(std::vector<int16_t>(high, high + 3), (std::vector<int16_t>{3, 5, 2}));
  EXPECT_EQ(pld_state().wide, 1);
}

TEST_F(Grid, AReloadKeepsTheRecordsADeletionLeft) {
  building(4, 1, 1);
  answer({"Enter"});
  release(0, px(0), px(kSpan / 2));
  ASSERT_EQ(ses_model().rcnt.node_count, 20);
  node(7, 3, 1).cantilever[0].beam_list = 42;
  const int32_t record = cell(7, 3, 1).record;
  ASSERT_GE(record, 16);  // beyond the formula of four lines
  ses_save_model();
  ses_free_model();
  wfc_close_all();
  ASSERT_EQ(ses_open_model(), 0);
  EXPECT_EQ(ses_model().rcnt.node_count, 20);
  EXPECT_EQ(cell(7, 3, 1).record, record);
  EXPECT_EQ(node(7, 3, 1).cantilever[0].beam_list, 42);
}

}  // namespace
