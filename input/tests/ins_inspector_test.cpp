// Wall element overlay: the quadrilaterals of each piece in its wall's plane (column-type
// pieces standing on the floor, strips hanging from the sloping top line, the two extra
// parts), the level-0 wall lowered by its beam, and the fills over the plan window.
#include "input/ins_inspector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wl_elm.h"
#include "input/tests/grid_test_support.h"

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
