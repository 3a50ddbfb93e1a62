// Wall element overlay: the quadrilaterals of each piece in its wall's plane (column-type
// pieces standing on the floor, strips hanging from the sloping top line, the two extra
// parts), the level-0 wall lowered by its beam, and the fills over the plan window.
#include "input/ins_inspector.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/clipboard.h"
#include "common/platform/display.h"
#include "common/platform/memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wl_elm.h"
#include "input/scr_screen.h"
#include "input/tests/grid_test_support.h"
#include "input/tests/sample_projects.h"

namespace {

using input_test::GridTest;
using Quad = std::array<std::array<int32_t, 3>, 4>;

// 2 x 2 spans, levels 0 to 2 of 3000 mm, the plan of level 1; the segment (2, 1) of each
// level is element `level`.
class WallOverlay : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    building(2, 2, 2);
    for (int l = 0; l < 3; ++l) cell(2, 1, l).element = l;
    elements_.assign(3, WlElm{});
  }
  ElmPiece& add(int element, uint32_t flags, int32_t mp, int16_t w, int16_t d) {
    WlElm& e = elements_[static_cast<size_t>(element)];
    ElmPiece& p = e.ELM[e.N++];
    p.P = flags, p.MP = mp, p.OT[0] = w, p.OT[1] = d;
    return p;
  }
  void store() { wfc_writ(F_WL_ELM, 0, static_cast<int32_t>(elements_.size()), elements_.data()); }
  static std::vector<InsQuad> quads(int x, int y, int level) {
    std::vector<InsQuad> q(kInsQuadsPerWall);
    const int16_t c[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(level)};
    const int n = ins_wall_element_quads(c, q.data(), kInsQuadsPerWall);
    q.resize(static_cast<size_t>(std::max(n, 0)));
    return q;
  }
  static Quad corners(const InsQuad& q) {
    Quad out{};
    for (int k = 0; k < 4; ++k) out[k] = {q.point[k][0], q.point[k][1], q.point[k][2]};
    return out;
  }
  std::vector<WlElm> elements_;
};

// A wall rising 1000 mm over its 5000 mm span (e = 0.2): every corner as computed by hand.
TEST_F(WallOverlay, APiecesCornersFollowTheSlopingWall) {
  node(3, 1, 1).z += 1000;
  add(1, piece_flag::wall_column, 500, 1000, 0);
  ElmPiece& strip = add(1, piece_flag::wall_girder | piece_flag::wall_strip_below | piece_flag::wall_strip_above, 2000,
                        1000, 600);
  strip.ZA[0][0] = 700, strip.ZA[0][1] = 900;  // below: length, height
  strip.ZA[1][0] = 800, strip.ZA[1][1] = 300;  // above: length, depth
  store();
  const std::vector<InsQuad> q = quads(2, 1, 1);
  ASSERT_EQ(q.size(), 4u);
  struct Want {
    int16_t colour;
    Quad corners;
  } want[] = {
      {14, {{{500, 0, 0}, {1500, 0, 0}, {1500, 0, 3300}, {500, 0, 3100}}}},
      // d = 600 / cos + 0.5 = 612; the far end 980 further and 196 higher.
      {17, {{{2000, 0, 2788}, {2980, 0, 2984}, {2980, 0, 3596}, {2000, 0, 3400}}}},
      {12, {{{2000, 0, 0}, {2700, 0, 0}, {2700, 0, 900}, {2000, 0, 900}}}},
      {28, {{{2000, 0, 2488}, {2800, 0, 2648}, {2800, 0, 2948}, {2000, 0, 2788}}}},
  };
  for (size_t i = 0; i < q.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(q[i].colour, want[i].colour);
    EXPECT_EQ(corners(q[i]), want[i].corners);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(q[i].point[4][k], q[i].point[0][k]);
  }
}

// Level 0 stands on its nodes lowered by the beam's depth; a level wall's strips are level; a
// column-type piece with the foundation bit hangs as a strip in the column colour, and its
// extra strip above hangs from the top line when the piece stood (d = 0).
TEST_F(WallOverlay, LevelZeroIsLoweredByItsBeamAndLevelStripsStayLevel) {
  beam_list(1, 300, 800);
  segment(2, 1, 0).beam_list = 1;
  add(0, piece_flag::wall_column, 0, 1000, 0);
  add(0, piece_flag::wall_column | piece_flag::foundation_girder, 1000, 1000, 500);
  ElmPiece& p = add(1, piece_flag::wall_column | piece_flag::wall_strip_above, 0, 1000, 0);
  p.ZA[1][0] = 1000, p.ZA[1][1] = 400;
  add(1, piece_flag::girder, 2000, 1000, 600);
  store();
  const std::vector<InsQuad> level0 = quads(2, 1, 0);
  ASSERT_EQ(level0.size(), 2u);
  EXPECT_EQ(corners(level0[0]), (Quad{{{0, 0, -800}, {1000, 0, -800}, {1000, 0, 0}, {0, 0, 0}}}));
  EXPECT_EQ(level0[1].colour, 14);
  EXPECT_EQ(corners(level0[1]), (Quad{{{1000, 0, -500}, {2000, 0, -500}, {2000, 0, 0}, {1000, 0, 0}}}));
  const std::vector<InsQuad> level1 = quads(2, 1, 1);
  ASSERT_EQ(level1.size(), 3u);
  EXPECT_EQ(corners(level1[1]), (Quad{{{0, 0, 2600}, {1000, 0, 2600}, {1000, 0, 3000}, {0, 0, 3000}}}));
  EXPECT_EQ(level1[2].colour, 17);
  EXPECT_EQ(corners(level1[2]), (Quad{{{2000, 0, 2400}, {3000, 0, 2400}, {3000, 0, 3000}, {2000, 0, 3000}}}));
}

// Without records nothing is drawn; an element number beyond the records is not read; a
// collapsed segment draws nothing; a piece count beyond the record's capacity is bounded.
TEST_F(WallOverlay, RecordsThatAreNotThereDrawNothing) {
  clear();
  const std::vector<uint32_t> before = frame();
  EXPECT_EQ(ins_draw_wall_elements(), 0);
  EXPECT_EQ(frame(), before);
  const int16_t c[3] = {2, 1, 1};
  std::vector<InsQuad> q(kInsQuadsPerWall);
  EXPECT_EQ(ins_wall_element_quads(c, q.data(), kInsQuadsPerWall), -1);
  add(1, piece_flag::wall_column, 0, 1000, 0);
  elements_[1].N = 200;
  store();
  EXPECT_EQ(quads(2, 1, 1).size(), static_cast<size_t>(kWlElmPieces));
  cell(2, 1, 1).element = 7;
  EXPECT_EQ(ins_wall_element_quads(c, q.data(), kInsQuadsPerWall), -1);
  cell(2, 1, 1).element = 1;
  cell(2, 1, 1).flags |= segment_flag::merged_away;
  EXPECT_EQ(quads(2, 1, 1).size(), 0u);
}

// In the frame view along Y line 1 the pieces show as areas in their colours.
TEST_F(WallOverlay, TheFrameViewShowsThePiecesAsAreas) {
  add(1, piece_flag::wall_column, 0, 2000, 0);
  add(1, piece_flag::girder, 2500, 2000, 1000);
  store();
  axis(ses_view::frame_x, 1);
  clear();
  ins_draw_wall_elements();
  const int32_t column[3] = {1000, 0, 1500}, strip[3] = {3500, 0, 2500};
  int16_t a[2], b[2];
  pld_fill_scene();
  ASSERT_EQ(v3d_project(column, a), 0);
  ASSERT_EQ(v3d_project(strip, b), 0);
  EXPECT_TRUE(has(a[0], a[1], 14));
  EXPECT_TRUE(has(b[0], b[1], 17));
}

}  // namespace

namespace {

// The inspector's formatters on element 0 of segment (2, 1) of level 1.
class Inspector : public WallOverlay {
 protected:
  void SetUp() override {
    WallOverlay::SetUp();
    ins_reset_state();
  }
  void TearDown() override {
    plat::reset_memory();
    ins_reset_state();
    WallOverlay::TearDown();
  }
  static int32_t packed(int x, int y) { return (y << 16) | x; }
  static std::vector<std::string> lines(int16_t kind) {
    ins_format(kind, packed(2, 1), 1);
    return ins_lines();
  }
};

// Without recognition results every formatter shows its heading and the read error.
TEST_F(Inspector, WithoutRecordsTheHeadingAndTheReadErrorShow) {
  cell(2, 1, 1).element = 0;
  EXPECT_EQ(lines(2), (std::vector<std::string>{">>>>>----(2)(1)(1)------REC(0)------------>", "WL_ELM READ ERROR"}));
  EXPECT_EQ(lines(1), (std::vector<std::string>{">>>>>----(2)(1)(1)-------ELM_REC(0)---------------->", "WL_ELM READ ERROR"}));
}

// Formatter 2: the element's header line and a piece's flag word bit by bit with its tags.
TEST_F(Inspector, PointsShowTheFlagWordBitByBitWithItsTags) {
  ElmPiece& p = add(1, 0x805, 100, 1000, 600);
  p.GL_REC = 5;  // no girder line records: the read error ends the lines
  elements_[1].P = 1;
  elements_[1].MP = 2500;
  store();
  const std::vector<std::string> l = lines(2);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[0], ">>>>>----(2)(1)(1)------REC(1)------------>");
  EXPECT_EQ(l[1], "P(1)N(1)WSID(  0,  0)CGB(0)MP(2500)FCNT(  0)R(0)FLG(0)KJ(0)");
  const std::string flags = "    P(" + std::string(20, 'o') + "I" + std::string(8, 'o') + "IoI,WCCCCC,GGGGGG,BBBBBB)";
  EXPECT_NE(std::find(l.begin(), l.end(), flags), l.end());
  EXPECT_EQ(l.back(), "GL_ELM READ ERROR");
}

// Formatter 1: a piece of type 0x800 gets the heading of B characters; a piece without a
// member gets no load lines but its sub-girders are listed; a failed read ends the lines.
TEST_F(Inspector, LoadRecordsFollowThePieceType) {
  ElmPiece& none = add(1, 0, 0, 1000, 0);
  none.CGA_N = 9;  // bounded to the four entries
  none.CGA[0].FRD = 3;
  store();
  EXPECT_EQ(lines(1), (std::vector<std::string>{">>>>>----(2)(1)(1)-------ELM_REC(1)---------------->", "    CGA[0]FRD(3)",
                                                "CAN KW_KJG READ ERROR"}));
  elements_[1] = WlElm{};
  add(1, piece_flag::beam_kind3, 0, 1000, 0).FRD = 0;
  store();
  KwKjg g{};
  std::memcpy(g.NAME, "G1", 2);
  g.BZ[0] = 5.0f;
  wfc_writ(F_KW_KJG, 0, 1, &g);
  const std::vector<std::string> l = lines(1);
  ASSERT_GE(l.size(), 3u);
  EXPECT_EQ(l[1], "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_ELM[0].FRD(0)");
  EXPECT_EQ(l[2], "NAME[G1]CON_W(0.00)CON_S(0.00)|----|");
  EXPECT_EQ(l[3], "BZ(5.000,0.000,0.000)");
  EXPECT_EQ(l.back(), "(5)C(0.000,0.000)Q(0.000,0.000)M(0.000)");
  EXPECT_EQ(lines(3).back(), "KW_KJGW READ ERROR");
}

// The line buffer keeps 128 lines and cuts a text at 255 characters.
TEST_F(Inspector, TheLineBufferIsBounded) {
  ins_format(2, packed(2, 1), 1);
  for (int i = 0; i < 200; ++i) ins_add_line(1, static_cast<int16_t>(i), std::string(300, 'a').c_str());
  const std::vector<std::string> l = ins_lines();
  EXPECT_EQ(l.size(), 128u);
  EXPECT_EQ(l.back().size(), 255u);
}

// A line buffer that cannot be had shows the prompt in the plan window and loses that line;
// the next line gets a buffer.
TEST_F(Inspector, ALineBufferThatCannotBeHadLosesTheLineWithAPrompt) {
  clear();
  ses_show_prompt("mmj iimalloc error\n");
  const std::vector<uint32_t> prompt = frame();
  clear();
  const std::vector<uint32_t> nothing = frame();
  ASSERT_NE(prompt, nothing);
  plat::mem_fail_nth(1);  // the buffer, asked for by the heading
  ins_format(2, packed(2, 1), 1);
  plat::reset_memory();
  EXPECT_EQ(frame(), prompt);
  EXPECT_EQ(ins_lines(), std::vector<std::string>{"WL_ELM READ ERROR"});
  clear();
  ins_format(2, packed(2, 1), 1);  // the buffer is kept: no prompt
  EXPECT_EQ(frame(), nothing);
  EXPECT_EQ(ins_lines().size(), 2u);
}

// The text window: the arrows walk along the line's spans and stay on them at both ends (the
// left arrow on the first span shows it again); Esc closes it and frees the lines.
TEST_F(Inspector, TheArrowsStayOnTheLinesSpans) {
  ins_select_formatter(2);
  std::vector<std::string> seen;
  auto key = [&seen](const char* k) {
    return [&seen, k] {
      const std::vector<std::string> l = ins_lines();
      if (!l.empty() && (seen.empty() || seen.back() != l.front())) seen.push_back(l.front());
      plat::press_keys(k);
    };
  };
  for (const char* k : {"Right", "Right", "Left", "Left", "Left", "Escape"}) then(key(k));
  ins_format(2, packed(2, 1), 1);
  ins_text_window(packed(2, 1), 1);
  EXPECT_EQ(seen, (std::vector<std::string>{">>>>>----(2)(1)(1)------REC(1)------------>",
                                            ">>>>>----(4)(1)(1)------REC(0)------------>",
                                            ">>>>>----(2)(1)(1)------REC(1)------------>"}));
  EXPECT_TRUE(ins_lines().empty());
}

// Pictures of the inspector window on an element with two pieces and of the wall element
// overlay in the frame view (written to $VERTA_SHOTS too when it is set).
TEST_F(Inspector, Screenshots) {
  auto shot = [this](plat::Hwnd h, const std::string& name) {
    EXPECT_TRUE(plat::screenshot_window(h, root_ + "/" + name)) << name;
    if (const char* dir = std::getenv("VERTA_SHOTS")) plat::screenshot_window(h, std::string(dir) + "/" + name);
  };
  ElmPiece& column = add(1, 0x805, 0, 2000, 0);
  column.GL_REC = 0;
  add(1, piece_flag::wall_girder | piece_flag::wall_strip_above, 2500, 2000, 800).ZA[1][0] = 1500;
  elements_[1].ELM[1].ZA[1][1] = 400;
  store();
  GlElm gl{};
  gl.L[0] = 5000;
  wfc_writ(F_GL_ELM, 0, 1, &gl);
  ins_select_formatter(2);
  then([&] {
    shot(fw_hwnd(8), "inspector.png");
    plat::press_keys("Escape");
  });
  ins_format(2, packed(2, 1), 1);
  ins_text_window(packed(2, 1), 1);
  axis(ses_view::frame_x, 1);
  pld_redraw_plan();
  ins_draw_wall_elements();
  shot(fw_hwnd(0), "wall_elements.png");
}

}  // namespace

namespace {

// The inspector on the two sample projects that the input program's scripts entered: first as
// the input program left them, without recognition results, then after a whole run of the
// built recognition program over them.
class InspectorOnSamples : public GridTest {
 protected:
  void SetUp() override {
    GridTest::SetUp();
    ins_reset_state();
  }
  void TearDown() override {
    ins_reset_state();
    GridTest::TearDown();
  }
  // The sample in place of project 1, its model open.
  void open_sample(const char* which) {
    ses_free_model();
    wfc_close_all();
    std::filesystem::remove_all(root_ + "/" + kProject);
    // The inspector reads no pile master: empty ones stand for the installation's.
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install(which, root_ + "/" + kProject, root_ + "/zmast"));
    open_model();
  }
  // The model of project 1 open, the plan of its top level at the test scale with only that
  // level switched on.
  void open_model() {
    ASSERT_EQ(ses_open_model(), 0);
    scr_reset_views();
    const int16_t level = ses_state().current_level;
    for (int i = 0; i < ses_state().panel_rows; ++i) ses_state().panel_list[i * kScrPanelEntry + kScrPanelEntry - 1] = i == level;
    view(v3d_view::plan);
    plan_mapping();
  }
  // The recognition program run headless on project 1; its exit code.
  int recognise() {
    ses_free_model();
    wfc_close_all();
    plat::clipboard_set_text("START");
    const std::string cmd = "VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' XDG_RUNTIME_DIR='" + root_ + "' '" + YUSK4_PATH +
                            "' 1 > '" + root_ + "/out.txt' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
    return WEXITSTATUS(status);
  }
  // Every segment cell of the model whose element number is set, as (x, y, level).
  static std::vector<std::array<int16_t, 3>> element_cells() {
    std::vector<std::array<int16_t, 3>> out;
    const Rcnt& r = ses_model().rcnt;
    for (int z = 0; z < r.levels; ++z)
      for (int y = 0; y < r.cells_y; ++y)
        for (int x = 0; x < r.cells_x; ++x)
          if (cell(x, y, z).kind == cell_kind::segment && cell(x, y, z).element >= 0)
            out.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
    return out;
  }
  static std::vector<std::string> lines(int16_t kind, const std::array<int16_t, 3>& c) {
    ins_format(kind, (c[1] << 16) | c[0], c[2]);
    return ins_lines();
  }
  static int count_prefix(const std::vector<std::string>& l, const std::string& prefix) {
    return static_cast<int>(std::count_if(l.begin(), l.end(), [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
  }
};

TEST_F(InspectorOnSamples, BeforeAndAfterARecognitionRun) {
  for (const char* which : {"sample_a", "sample_b"}) {
    SCOPED_TRACE(which);
    open_sample(which);
    ASSERT_EQ(wfc_rcnt(F_WL_ELM), 0);

    // Without recognition results a click on a wall of the plan shows the heading and the
    // read error.
    const int16_t level = ses_state().current_level;
    const Rcnt& r = ses_model().rcnt;
    std::array<int16_t, 3> wall{-1, -1, -1};
    for (int y = 1; y < r.cells_y - 1 && wall[0] < 0; y += 2)
      for (int x = 2; x < r.cells_x - 2 && wall[0] < 0; x += 2)
        if (cell(x, y, level).flags & segment_flag::wall) wall = {static_cast<int16_t>(x), static_cast<int16_t>(y), level};
    ASSERT_GE(wall[0], 0);
    const PSeg& a = node(wall[0] - 1, wall[1], level);
    const PSeg& b = node(wall[0] + 1, wall[1], level);
    const int32_t middle[3] = {(a.x + b.x) / 2, (a.y + b.y) / 2, a.z};
    int16_t at[2];
    pld_fill_scene();
    ASSERT_EQ(v3d_project(middle, at), 0);
    std::vector<std::string> shown;
    then([&shown] {
      shown = ins_lines();
      plat::press_keys("Escape");
    });
    ins_select_formatter(2);
    const int16_t gesture[4] = {at[0], at[1], at[0], at[1]};
    ins_click_tool(1, gesture);
    EXPECT_EQ(shown, (std::vector<std::string>{plat::sformat(">>>>>----(%d)(%d)(%d)------REC(%d)------------>", wall[0],
                                                             wall[1], level, cell(wall[0], wall[1], level).element),
                                               "WL_ELM READ ERROR"}));
    EXPECT_TRUE(ins_lines().empty());  // the window closed and gave its lines back

    ASSERT_EQ(recognise(), 0) << get("out.txt");
    open_model();
    std::vector<WlElm> elements(static_cast<size_t>(wfc_rcnt(F_WL_ELM)));
    ASSERT_FALSE(elements.empty());
    wfc_read(F_WL_ELM, 0, static_cast<int32_t>(elements.size()), elements.data());
    const std::vector<std::array<int16_t, 3>> cells = element_cells();
    ASSERT_FALSE(cells.empty());
    int pieces = 0;
    for (const auto& c : cells) {
      SCOPED_TRACE(plat::sformat("(%d)(%d)(%d)", c[0], c[1], c[2]));
      const int32_t e = cell(c[0], c[1], c[2]).element;
      ASSERT_LT(static_cast<size_t>(e), elements.size());
      const WlElm& w = elements[static_cast<size_t>(e)];
      const int n = std::min<int>(w.N, kWlElmPieces);
      int loaded = 0, subs = 0;
      for (int i = 0; i < n; ++i) {
        const uint32_t k = w.ELM[i].P & piece_flag::kind_mask;
        loaded += k == 1 || k == 2 || k == 4 || k == piece_flag::beam_kind3;
        subs += std::clamp<int>(w.ELM[i].CGA_N, 0, kWlElmCga);
      }
      // Points: the heading, the element's header line, and each piece's flag word bit by bit;
      // every girder line and transfer record the pieces name is there.
      const std::vector<std::string> p = lines(2, c);
      ASSERT_GE(p.size(), 2u);
      EXPECT_EQ(p[0], plat::sformat(">>>>>----(%d)(%d)(%d)------REC(%d)------------>", c[0], c[1], c[2], e));
      EXPECT_EQ(p[1], plat::sformat("P(%d)N(%d)WSID(%3d,%3d)CGB(%d)MP(%d)FCNT(%3d)R(%d)FLG(%d)KJ(%d)", w.P, w.N, w.WSID[0],
                                    w.WSID[1], static_cast<int8_t>(w.CGB), w.MP, w.FCNT, w.R,
                                    static_cast<int8_t>(w.FLG), static_cast<int8_t>(w.KJ)));
      EXPECT_EQ(count_prefix(p, "GL_ELM READ ERROR"), 0);
      if (p.size() < 128) {
        EXPECT_EQ(count_prefix(p, "<-----84218421842184218421842184218421<-----"), n);
        for (int i = 0; i < n; ++i) {
          std::string bits;
          for (int bit = 31; bit >= 0; --bit) bits += (w.ELM[i].P >> bit) & 1 ? 'I' : 'o';
          EXPECT_EQ(count_prefix(p, "    P(" + bits), std::count_if(w.ELM, w.ELM + n, [&](const ElmPiece& q) {
                      return q.P == w.ELM[i].P;
                    })) << i;
        }
      }
      // Floor loads: a heading for every piece with a load record, each record there.
      const std::vector<std::string> f = lines(3, c);
      for (const std::string& s : f) EXPECT_EQ(s.find("READ ERROR"), std::string::npos) << s;
      if (f.size() < 128) {
        EXPECT_EQ(count_prefix(f, "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC_ELM[") + count_prefix(f, "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG_ELM[") +
                      count_prefix(f, "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_ELM["),
                  loaded);
        EXPECT_EQ(count_prefix(f, "    CGA["), subs);
      }
      // Member loads: the calculation has not run, so the first load record read fails and
      // ends the lines.
      const std::vector<std::string> m = lines(1, c);
      if (loaded + subs == 0) {
        EXPECT_EQ(m.size(), 1u);
      } else {
        const std::string last = m.back();
        EXPECT_TRUE(last == "KW_KJC READ ERROR" || last == "KW_KJG READ ERROR" || last == "CAN KW_KJG READ ERROR") << last;
        EXPECT_EQ(m.size(), 3u);
      }
      pieces += n;
    }
    EXPECT_GT(pieces, 0);
  }
}

}  // namespace
