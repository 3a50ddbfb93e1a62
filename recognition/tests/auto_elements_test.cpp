// Element grid: the numbering of the span cells, the start-up with its refusals and its CCPM
// fields, the element accessor and the load numbering.
#include "recognition/auto_elements.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "common/framework/fw_main.h"
#include "common/platform/window.h"
#include "common/tables/gl_elm.h"
#include "recognition/testing/yk_test_fixture.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

class Elements : public yk_test::YkTest {
 protected:
  void SetUp() override {
    YkTest::SetUp();
    yk_test::inject_run_sources(true);
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, kAutoViewWidth, kAutoViewHeight, kAutoWindowKind, "計算中");
  }
  void TearDown() override {
    fw_end();
    yk_test::inject_run_sources(false);
    YkTest::TearDown();
  }
  // m_init with every fatal box answered Cancel; the box texts in order.
  int init_cancelled(std::vector<std::string>* texts) {
    verta_test::answer_boxes_with({"Escape"});
    const int r = m_init();
    for (const verta_test::BoxSeen& b : verta_test::boxes_seen()) {
      EXPECT_EQ(b.caption, "エラー・・・強制終了しますか？");
      texts->push_back(b.text);
    }
    plat::set_input_feed(nullptr);
    return r;
  }
};

TEST_F(Elements, SpanCellsAreNumberedLinesAlongXFirst) {
  yk_test::Building b;  // one span each way, two levels: nx = ny = 5, nz = 2
  b.write();
  ASSERT_EQ(m_init(), 0);
  EXPECT_EQ(auto_elements().count, 24);
  struct Cell {
    int x, y, z, number;
  };
  const Cell cells[] = {
      {0, 1, 0, 0},  {2, 1, 0, 1},  {4, 1, 0, 2},  {0, 1, 1, 3},  {2, 1, 1, 4},  {4, 1, 1, 5},
      {0, 3, 0, 6},  {4, 3, 1, 11}, {1, 0, 0, 12}, {1, 2, 0, 13}, {1, 4, 0, 14}, {1, 0, 1, 15},
      {3, 0, 0, 18}, {3, 4, 1, 23},
  };
  const CalcGrid& g = calc_grid();
  for (const Cell& c : cells)
    EXPECT_EQ(g.idseg[(c.z * 5 + c.y) * 5 + c.x].element, c.number) << c.x << "," << c.y << "," << c.z;
  EXPECT_EQ(ELMI(4, 3, 1), &auto_elements().elms[11]);
}

TEST_F(Elements, ElementCountFollowsTheGrid) {
  struct Case {
    std::vector<int32_t> spans_x, spans_y, storeys;
    int32_t count;
  };
  const Case cases[] = {
      {{6000}, {4000}, {3000}, 24},
      {{6000, 6000, 6000}, {4000, 4000}, {3000, 3000}, 93},  // nx 9, ny 7, nz 3: 3*3*5 + 4*3*4
  };
  for (const Case& c : cases) {
    restart();
    yk_test::Plan plan;
    plan.spans_x = c.spans_x;
    plan.spans_y = c.spans_y;
    plan.storeys = c.storeys;
    yk_test::Building(plan).write();
    ASSERT_EQ(m_init(), 0);
    EXPECT_EQ(auto_elements().count, c.count);
  }
}

// The run number, time, date and version go into CCPM; every other byte stays; the title
// names the project; the view is the plan of the top level.
TEST_F(Elements, StartUpStoresTheRunInCcpm) {
  yk_test::Plan plan;
  plan.status = 0x3FFC;
  yk_test::Building b(plan);
  for (size_t i = 0; i < sizeof b.ccpm.change_mark; ++i) b.ccpm.change_mark[i] = static_cast<uint8_t>(i + 1);
  b.ccpm.word4 = 4242;
  std::memset(b.ccpm.run_date, 'd', sizeof b.ccpm.run_date);
  b.write();
  ASSERT_EQ(m_init(), 0);
  Ccpm want = b.ccpm;
  want.word4 = 78901;
  std::memcpy(want.run_date, "12/13/26", 9);
  std::memcpy(want.run_time, "09:05:07", 9);
  std::memset(want.run_ver, 0, sizeof want.run_ver);
  std::memcpy(want.run_ver, "1.60", 5);
  EXPECT_EQ(std::memcmp(&calc_grid().ccpm, &want, sizeof want), 0);
  EXPECT_EQ(yk_test::FixedDraws::seed, static_cast<unsigned>(yk_test::fixed_clock()));
  EXPECT_EQ(plat::window_title(fw_hwnd(kFwMainSlot)), std::string("ヴェルタ４ v1.60 物件   1: テスト物件"));
  const V3dScene& scene = v3d_state().scene;
  EXPECT_EQ(scene.view_kind, v3d_view::plan);
  EXPECT_EQ(scene.current_level, 1);
  EXPECT_EQ(scene.current_x_line, 1);
  EXPECT_EQ(scene.current_y_line, 1);
  ASSERT_NE(v3d_scene_node(3, 3, 1), nullptr);
  EXPECT_EQ(v3d_scene_node(3, 3, 1)->z, 3000);
}

TEST_F(Elements, RunNumberHasFiveDigits) {
  EXPECT_EQ(auto_run_number(), 78901);
  auto_reset_run();  // the system clock and generator
  for (int i = 0; i < 20; ++i) {
    const int32_t n = auto_run_number();
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 99999);
  }
}

TEST_F(Elements, StartUpRefusesWhatItCannotLoad) {
  using B = yk_test::Building;
  struct Case {
    const char* name;
    void (*spoil)(B&);
    int16_t emptied;  // a table emptied after the building was written, or -1
    const char* text;
  };
  const Case cases[] = {
      {"no project record", [](B&) {}, F_WKIBO, "規模データエラー"},
      {"no cells", [](B&) {}, F_IDSEG, "IDSEG Undefined"},
      {"no second segments", [](B&) {}, F_W_SEG2, "W_SEG2 Undefined"},
      {"no names", [](B&) {}, F_A_SEG, "A_SEG Undefined"},
      {"no node records", [](B& b) { b.rcnt.node_count = 0; }, -1, "p_seg malloc error"},
      {"even nx", [](B& b) { b.rcnt.cells_x = 6; }, -1, "規模データエラー"},
      {"nx below 5", [](B& b) { b.rcnt.cells_x = 3, b.rcnt.nx = 1; }, -1, "規模データエラー"},
      {"no level", [](B& b) { b.rcnt.cell_levels = 0; }, -1, "規模データエラー"},
      {"more cells than IDSEG", [](B& b) { b.rcnt.cell_levels = 3; }, -1, "規模データエラー"},
      {"grid lines disagree", [](B& b) { b.rcnt.ny = 3; }, -1, "規模データエラー"},
      {"node record outside", [](B& b) { b.cell(3, 3, 1).record = b.rcnt.node_count; }, -1, "規模データエラー"},
      {"span record outside", [](B& b) { b.cell(2, 1, 0).record = -1; }, -1, "規模データエラー"},
      {"panel record outside", [](B& b) { b.cell(2, 2, 1).record = b.rcnt.panel_count; }, -1, "規模データエラー"},
      {"margin record outside", [](B& b) { b.cell(4, 2, 0).record = b.rcnt.name_count; }, -1, "規模データエラー"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, kAutoViewWidth, kAutoViewHeight, kAutoWindowKind, "計算中");
    B b;
    c.spoil(b);
    b.write();
    if (c.emptied >= 0) wfc_del(c.emptied);
    std::vector<std::string> texts;
    EXPECT_EQ(init_cancelled(&texts), -1);
    EXPECT_EQ(texts, std::vector<std::string>{c.text});
    EXPECT_EQ(auto_elements().elms, nullptr);
    fw_end();
  }
}

TEST_F(Elements, MarginCellsNameLinesAndLevels) {
  yk_test::Plan plan;
  plan.storeys = {3000, 3000, 3000};  // (0, 0, 3) names level 3, beyond the panels
  yk_test::Building b(plan);
  ASSERT_EQ(b.cell(0, 0, 3).record, b.rcnt.name_count - 1);
  ASSERT_GT(b.cell(0, 0, 3).record, b.rcnt.panel_count);
  b.write();
  EXPECT_EQ(m_init(), 0);
}

TEST_F(Elements, AccessOutsideTheGridShowsTheBoxAndGivesAnEmptyElement) {
  yk_test::Building().write();
  ASSERT_EQ(m_init(), 0);
  verta_test::answer_boxes_with({"Escape"});
  WlElm* e = ELMI(0, 0, 2);
  ASSERT_EQ(verta_test::boxes_seen().size(), 1u);
  EXPECT_EQ(verta_test::boxes_seen()[0].text, "ELMI Access Error 位置(0,0,2)\n");
  ASSERT_NE(e, nullptr);
  e->N = 5;  // writes into it go nowhere
  e->ELM[0].P = 1;
  WlElm* again = ELMI(-1, 1, 0);
  EXPECT_EQ(again->N, 0);
  EXPECT_EQ(again->ELM[0].P, 0u);
  EXPECT_EQ(verta_test::boxes_seen().size(), 2u);
  plat::set_input_feed(nullptr);
  for (int32_t n = 0; n < auto_elements().count; ++n) EXPECT_EQ(auto_elements().elms[n].N, 0) << n;
  // A node cell's number is whatever the file held; outside the array it gives the empty one.
  calc_grid().idseg[(1 * 5 + 1) * 5 + 1].element = 9999;
  EXPECT_EQ(ELMI(1, 1, 1)->N, 0);
  EXPECT_EQ(verta_test::boxes_seen().size(), 2u);
}

TEST_F(Elements, OkInTheBoxEndsTheProgram) {
  yk_test::Building().write();
  ASSERT_EQ(m_init(), 0);
  EXPECT_EXIT(
      {
        verta_test::answer_boxes_with({"Enter"});
        ELMI(5, 1, 0);
      },
      ::testing::ExitedWithCode(1), "");
}

// Pieces by kind: column-type take the next column load, girder-type their girder line's
// record (written into GL_ELM too); a wall column that is also a wall girder takes none.
// Sub-girders follow the girder lines in grid order.
TEST_F(Elements, LoadRecordsAreNumbered) {
  yk_test::Building().write();
  write_table(F_GL_ELM, std::vector<GlElm>(2));
  ASSERT_EQ(m_init(), 0);
  wfc_writ(F_WL_ELM, 0, auto_elements().count, auto_elements().elms);  // as after the opening step
  struct Piece {
    uint32_t flags;
    int32_t gl_rec;
    int16_t cga;
    int32_t frd;
  };
  const Piece pieces[] = {
      {0x1, 0, 0, 0}, {0x2, 1, 1, 1}, {0x4, 0, 0, 0}, {0x800, 1, 2, 1}, {0x3, 1, 0, -7}, {0x21, 0, 0, 1},
  };
  // Element 1 is cell (2, 1, 0); element 13 is cell (1, 2, 0), later in grid order.
  WlElm& a = *ELMI(2, 1, 0);
  a.P = 1;
  a.N = static_cast<uint8_t>(std::size(pieces));
  for (size_t i = 0; i < std::size(pieces); ++i) {
    a.ELM[i].P = pieces[i].flags;
    a.ELM[i].GL_REC = pieces[i].gl_rec;
    a.ELM[i].CGA_N = pieces[i].cga;
    a.ELM[i].FRD = -7;
  }
  WlElm& b = *ELMI(1, 2, 0);
  b.P = 2;
  b.N = 1;
  b.ELM[0].P = 0x1;
  WlElm& none = *ELMI(4, 1, 0);  // no direction: not numbered
  none.N = 1;
  none.ELM[0].P = 0x1;
  none.ELM[0].FRD = -7;
  ASSERT_EQ(auto_count_elements(), 0);
  for (size_t i = 0; i < std::size(pieces); ++i) EXPECT_EQ(a.ELM[i].FRD, pieces[i].frd) << i;
  EXPECT_EQ(b.ELM[0].FRD, 2);
  EXPECT_EQ(none.ELM[0].FRD, -7);
  EXPECT_EQ(a.ELM[1].CGA[0].FRD, 2);
  EXPECT_EQ(a.ELM[3].CGA[0].FRD, 3);
  EXPECT_EQ(a.ELM[3].CGA[1].FRD, 4);
  const std::vector<Kicnt> kicnt = read_table<Kicnt>(F_KICNT);
  ASSERT_EQ(kicnt.size(), 1u);
  EXPECT_EQ(kicnt[0].ELM_CNT, 24);
  EXPECT_EQ(kicnt[0].GL_CNT, 2);
  EXPECT_EQ(kicnt[0].COL_LOADS, 3);
  EXPECT_EQ(kicnt[0].GIR_LOADS, 5);
  const std::vector<GlElm> lines = read_table<GlElm>(F_GL_ELM);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].FRD, 0);
  EXPECT_EQ(lines[1].FRD, 1);
}

// A girder line that the table does not hold is not written: the table keeps its length.
TEST_F(Elements, MissingGirderLineIsNotAppended) {
  yk_test::Building().write();
  write_table(F_GL_ELM, std::vector<GlElm>(1));
  ASSERT_EQ(m_init(), 0);
  WlElm& a = *ELMI(2, 1, 0);
  a.P = 1;
  a.N = 1;
  a.ELM[0].P = 0x4;
  a.ELM[0].GL_REC = 3;
  auto_count_elements();
  EXPECT_EQ(a.ELM[0].FRD, 3);
  EXPECT_EQ(wfc_rcnt(F_GL_ELM), 1);
}

// Load numbers are 32-bit: sub-girders numbered after many girder lines do not wrap.
TEST_F(Elements, SubGirderNumbersPassSixteenBits) {
  yk_test::Building().write();
  write_table(F_GL_ELM, std::vector<GlElm>(40000));
  ASSERT_EQ(m_init(), 0);
  WlElm& a = *ELMI(2, 1, 0);
  a.P = 1;
  a.N = 1;
  a.ELM[0].P = 0x4;
  a.ELM[0].CGA_N = 2;
  auto_count_elements();
  EXPECT_EQ(a.ELM[0].CGA[0].FRD, 40000);
  EXPECT_EQ(a.ELM[0].CGA[1].FRD, 40001);
  EXPECT_EQ(auto_elements().kicnt.GIR_LOADS, 40002);
}

}  // namespace
