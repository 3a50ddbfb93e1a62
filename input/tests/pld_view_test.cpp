// The plan window's view: its set-up from the building, the eye factor, zooms, the shown
// range, the fonts from the scale, the drawing settings and the redraw.
#include "input/pld_view.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_text.h"
#include "common/platform/display.h"
#include "common/platform/messages.h"
#include "common/platform/png.h"
#include "common/tables/draw.h"
#include "input/mdr_settings.h"
#include "input/scr_screen.h"
#include "input/tests/plan_test_support.h"

namespace {

using input_test::kSpan;
using input_test::kStorey;
using input_test::PlanTest;
using input_test::u8s;

TEST_F(PlanTest, SetUpFitsThePlanOfTheShownLevel) {
  build(2, 1, 1);  // extents 10000 x 5000, level 1 at z = 3000
  ASSERT_EQ(fw_slot(0)->width, 616);
  ASSERT_EQ(fw_slot(0)->height, 528);
  EXPECT_NEAR(pld_state().eye_factor, 0.002844, 1e-12);
  EXPECT_DOUBLE_EQ(v3d_state().view_scale, 0.045);
  EXPECT_EQ(v3d_state().view_origin_x, 83);
  EXPECT_EQ(v3d_state().view_origin_y, 151);
  mdr_label_font();
  int16_t font[2];
  fw_font_size(font);
  EXPECT_EQ(font[0], 11);
  EXPECT_EQ(font[1], 22);
  EXPECT_EQ(pld_state().box[0], 10000);
  EXPECT_EQ(pld_state().box[1], 5000);
}

TEST_F(PlanTest, EyeFactorFollowsTheWindowsSmallerOuterSide) {
  build(2, 1, 1);
  struct Case {
    int16_t width, height;  // client; the caption adds 24 to the outer height
    double f;
  };
  const Case cases[] = {
      {600, 476, 0.003},      // 500
      {600, 470, 0.003},      // 494
      {700, 526, 0.00285},    // 550
      {1000, 744, 0.002196},  // 768: the screen's height
      {1020, 976, 0.0015},    // 1000
  };
  for (const Case& c : cases) {
    fw_move_window(0, 0, 0, c.width, c.height);
    ses_state().plan_width = c.width;
    ses_state().plan_height = c.height;
    pld_setup_projection();
    const plat::Rect r = plat::window_rect(fw_hwnd(0));
    EXPECT_NEAR(pld_state().eye_factor, c.f, 1e-12) << r.right - r.left << " x " << r.bottom - r.top;
  }
}

TEST_F(PlanTest, FramesFitTheirTwoAxes) {
  build(2, 1, 2);
  view(v3d_view::frame_x, 1);
  const double sx = v3d_state().view_scale;
  EXPECT_GT(sx, 0);
  // The frame's world point (0, z 0) lies at the origin; z goes up the screen.
  const int32_t base[3] = {0, 0, 0}, top[3] = {0, 0, 2 * kStorey};
  int16_t a[2], b[2];
  ASSERT_EQ(v3d_project(base, a), 0);
  ASSERT_EQ(v3d_project(top, b), 0);
  EXPECT_EQ(a[0], b[0]);
  EXPECT_GT(b[1], a[1]);
  view(v3d_view::frame_y, 3);
  const int32_t far_y[3] = {5000, kSpan, 0};
  ASSERT_EQ(v3d_project(far_y, b), 0);
  ASSERT_EQ(v3d_project(base, a), 0);
  EXPECT_GT(b[0], a[0]);  // world y goes across the screen
  int32_t w[3];
  v3d_unproject(a, w);
  EXPECT_EQ(w[0], kSpan);  // the x of X line 3
}

TEST_F(PlanTest, AClickRecentresAndABandZooms) {
  build(2, 1, 1);
  const double scale = v3d_state().view_scale;
  const int16_t press[2] = {100, 100};
  int32_t picked[3];
  v3d_unproject(press, picked);
  const int16_t click[2] = {132, 132};
  pld_zoom_to_rect(press, click);
  EXPECT_NEAR(v3d_state().view_scale, scale, 0.0002);  // no zoom
  int16_t p[2];
  ASSERT_EQ(v3d_project(picked, p), 0);
  EXPECT_NEAR(p[0], 308, 2);  // the picked point comes to the centre
  EXPECT_NEAR(p[1], 264, 2);
  const struct {
    int16_t x, y;
  } bands[] = {{133, 100}, {100, 133}};
  for (const auto& b : bands) {
    pld_setup_projection();
    const int16_t release[2] = {b.x, b.y};
    pld_zoom_to_rect(press, release);
    EXPECT_GT(v3d_state().view_scale, 5 * scale) << b.x << "," << b.y;
  }
}

TEST_F(PlanTest, ShownRangeWithTheWideRange) {
  build(3, 2, 2);  // cells 9 x 7, levels 3
  struct Case {
    uint8_t view;
    int16_t level, line, wide;
    int16_t low[3], high[3];
  };
  const Case cases[] = {
      {v3d_view::plan, 1, 1, 0, {1, 1, 1}, {7, 5, 1}},
      {v3d_view::plan, 1, 1, 1, {1, 1, 1}, {7, 5, 2}},
      {v3d_view::plan, 2, 1, 1, {1, 1, 2}, {7, 5, 2}},      // the top level stays alone
      {v3d_view::frame_x, 0, 1, 1, {1, 1, 0}, {7, 2, 2}},   // low y 0 becomes 1
      {v3d_view::frame_x, 0, 5, 0, {1, 5, 0}, {7, 5, 2}},
      {v3d_view::frame_y, 0, 7, 1, {6, 1, 0}, {8, 5, 2}},
  };
  for (const Case& c : cases) {
    ses_state().view_kind = c.view;
    ses_state().current_level = c.level;
    ses_state().current_x_line = ses_state().current_y_line = c.line;
    pld_state().wide = c.wide;
    int16_t low[3], high[3];
    pld_view_cell_range(low, high);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(low[k], c.low[k]) << int(c.view) << " " << c.line << " " << c.wide << " " << k;
      EXPECT_EQ(high[k], c.high[k]) << int(c.view) << " " << c.line << " " << c.wide << " " << k;
    }
  }
  pld_state().wide = 0;
  EXPECT_EQ(pld_toggle_wide_range(), 1);
  EXPECT_EQ(pld_toggle_wide_range(), 0);
}

TEST_F(PlanTest, FontsFromTheScale) {
  build(1, 1, 1);
  struct Case {
    double scale;
    int16_t grid, label;
  };
  const Case cases[] = {
      {0.003, 8, 1}, {0.0039, 8, 1}, {0.045, 11, 11}, {0.08, 20, 20}, {0.2, 20, 50},
  };
  for (const Case& c : cases) {
    v3d_state().view_scale = c.scale;
    int16_t font[2];
    mdr_grid_font();
    fw_font_size(font);
    EXPECT_EQ(font[0], c.grid) << c.scale;
    EXPECT_EQ(font[1], 2 * c.grid) << c.scale;
    mdr_label_font();
    fw_font_size(font);
    EXPECT_EQ(font[0], c.label) << c.scale;
  }
}

Draw stored_draw() {
  Draw d{};
  wfc_read(F_DRAW, 0, 1, &d);
  return d;
}

TEST_F(PlanTest, DrawingSettingsDefaultsAndTheirRecord) {
  build(1, 1, 1);
  EXPECT_EQ(wfc_rcnt(F_DRAW), 0);
  EXPECT_EQ(pld_get_draw_flags(), 0xFFFFFFFFu);
  EXPECT_EQ(pld_state().background, 0);
  for (int k = 0; k < kMemberColours; ++k) EXPECT_EQ(scr_member_colours()[k], kMdrDefaultColours[k]) << k;
  struct Case {
    uint32_t mask;
    const char8_t* lines;
    uint32_t stored;
  } cases[] = {
      {0xFFFFFFFFu, u8"ctl-click OK\n", 0x3FF},            // every box ticked
      {0x1234, u8"ctl-click ｷｬﾝｾﾙ\n", 0x1234},             // written unchanged
      {0x200, u8"ctl-click OK\n", 0x200},                  // bit 9 has no box and stays
  };
  for (const auto& c : cases) {
    pld_state().draw_flags = c.mask;
    load(u8s(u8"window 描画設定\n") + u8s(c.lines));
    {
      input_test::Watchdog dog(8000);
      pld_drawing_settings();
    }
    EXPECT_EQ(pld_get_draw_flags(), c.stored) << u8s(c.lines);
    EXPECT_EQ(wfc_rcnt(F_DRAW), 1);
    EXPECT_EQ(stored_draw().mask, c.stored) << u8s(c.lines);
  }
  // A stored record gives its colours, mask and background at the next set-up.
  Draw d{};
  for (int k = 0; k < kMemberColours; ++k) d.colour[k] = static_cast<int16_t>(20 + k);
  d.mask = 0x5;
  wfc_writ(F_DRAW, 0, 1, &d);
  pld_setup_projection();
  EXPECT_EQ(pld_get_draw_flags(), 0x5u);
  EXPECT_EQ(scr_member_colours()[1], 21);
  EXPECT_EQ(pld_state().background, 33);
}

TEST_F(PlanTest, RedrawWithoutAViewDrawsNothing) {
  build(1, 1, 1);
  clear();
  const auto before = frame();
  ses_state().view_kind = kPldNoView;
  pld_redraw_plan();
  EXPECT_EQ(frame(), before);
}

// A wall on the segment along x of level 1 in a plan of 1 x 1 spans.
class PlanRedraw : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    build(1, 1, 1);
    wall_list(1, 200);
    cell(2, 1, 1).flags |= segment_flag::wall;
    segment(2, 1, 1).wall_list = 1;
  }
};

TEST_F(PlanRedraw, GridAndMembersOverTheBackground) {
  pld_redraw_plan();
  int16_t p[2];
  const int32_t face[3] = {kSpan / 2, 100, kStorey};  // the wall's face, 100 mm from its line
  ASSERT_EQ(v3d_project(face, p), 0);
  EXPECT_TRUE(has(p[0], p[1], 1));
  const int32_t grid[3] = {0, kSpan / 2, kStorey};
  ASSERT_EQ(v3d_project(grid, p), 0);
  EXPECT_TRUE(has(p[0], p[1], 21));  // the Y-direction grid line
  EXPECT_EQ(fw_current_slot(), 0);
  int16_t font[2];
  fw_font_size(font);
  EXPECT_EQ(font[0], 8);  // the font back to 8 x 16
  EXPECT_EQ(fw_draw_state().clip_on, 0);
}

TEST_F(PlanRedraw, ALeftPressStopsTheRedraw) {
  plat::post_message(fw_hwnd(0), plat::msg::left_down, 0, 0);
  pld_redraw_plan();
  EXPECT_TRUE(points_of(1).empty());  // the wall was not reached
  EXPECT_EQ(fw_draw_state().clip_on, 0);
  pld_redraw_plan();
  EXPECT_FALSE(points_of(1).empty());
}

TEST_F(PlanRedraw, FlagsChooseTheKinds) {
  pld_state().draw_flags = ~draw_bit::walls;
  pld_redraw_plan();
  EXPECT_TRUE(points_of(1).empty());
  EXPECT_FALSE(points_of(21).empty());
  pld_state().draw_flags = ~draw_bit::grid;
  pld_redraw_plan();
  EXPECT_FALSE(points_of(1).empty());
  EXPECT_TRUE(points_of(21).empty());
}

TEST_F(PlanRedraw, TheSettingsHookIsCalledAfterTheGrid) {
  static int calls = 0;
  calls = 0;
  pld_set_settings_hook([] { ++calls; });
  pld_redraw_plan();
  EXPECT_EQ(calls, 1);
  pld_set_settings_hook(nullptr);
  pld_redraw_plan();
  EXPECT_EQ(calls, 1);
}

TEST_F(PlanRedraw, ScrollMovesTheOriginAndTheTarget) {
  const int16_t ox = v3d_state().view_origin_x, oy = v3d_state().view_origin_y;
  pld_scroll_view(fw_key::left);
  pld_scroll_view(fw_key::up);
  EXPECT_EQ(v3d_state().view_origin_x, ox + 5);
  EXPECT_EQ(v3d_state().view_origin_y, oy - 5);
  EXPECT_EQ(pld_state().camera.target[0], -0.5);
  EXPECT_EQ(pld_state().camera.target[1], 0.5);
}

TEST_F(PlanRedraw, WheelZoomsByASixthAboutTheCursor) {
  const double scale = v3d_state().view_scale;
  const int16_t centre[2] = {308, 264};
  pld_wheel_zoom(centre, 0);
  const double in = v3d_state().view_scale;
  EXPECT_NEAR(in / scale, 1.5, 0.1);  // two thirds of the reference size
  pld_wheel_zoom(centre, 1);
  EXPECT_NEAR(v3d_state().view_scale / in, 0.75, 0.1);  // four thirds
  int16_t cursor[2];
  fw_cursor_pos(0, cursor);
  const plat::Point c = plat::client_to_screen(fw_hwnd(0), plat::Point{308, 527 - 264});
  EXPECT_EQ(cursor[0], c.x);
  EXPECT_EQ(cursor[1], c.y);
}

}  // namespace

// A plan of 2 x 2 spans and two storeys with every member kind, drawn in the plan of level 1
// and in the X frame of Y line 1; the screenshots are kept in VERTA_SHOT_DIR when it is set.
class PlanPicture : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    plat::display_start();
    build(2, 2, 2);
    wall_list(1, 180);
    beam_list(1, 300, 700);
    beam_list(2, 200, 450);
    opening_list(1, {{1500, 900, 2000, 1200}});
    for (int z = 1; z <= 2; ++z) {
      // Walls round the outside, beams on every line.
      for (int y = 1; y <= 5; y += 2)
        for (int x = 2; x <= 4; x += 2) member(x, y, z, y != 3);
      for (int x = 1; x <= 5; x += 2)
        for (int y = 2; y <= 4; y += 2) member(x, y, z, x != 3);
      for (int y = 2; y <= 4; y += 2)
        for (int x = 2; x <= 4; x += 2) {
          SSeg& p = panel(x, y, z);
          p.strip_slab[0] = static_cast<int16_t>(x + 10 * y);
          p.ref_x_index = static_cast<int16_t>(x);
          p.ref_y_index = static_cast<int16_t>(y);
          cell(x, y, z).flags |= panel_flag::slab;
        }
    }
    cell(2, 1, 1).flags |= segment_flag::opening;
    segment(2, 1, 1).opening_list = 1;
    // Small beams across panel (4, 4); a cantilever slab beyond the top line; a special load.
    SSeg& p = panel(4, 4, 1);
    cell(4, 4, 1).flags = panel_flag::small_beams;
    p.beam_count = 1;
    p.beam_list[0] = 2;
    p.ref_x = kSpan, p.ref_y = kSpan, p.ref_z = kStorey;
    const int16_t lines[3][6] = {{0, 0, 0, 0, kSpan, 0}, {kSpan / 2, 0, 0, kSpan / 2, kSpan, 0}, {kSpan, 0, 0, kSpan, kSpan, 0}};
    std::memcpy(p.beam_table, lines, sizeof lines);
    p.strip_slab[0] = 1;
    p.strip_slab[1] = 2;
    cell(2, 5, 1).flags |= segment_flag::cantilever_slab;
    segment(2, 5, 1).cantilever[0] = CantileverSlabBlock{0, 1, 0, kSpan, 1200, 0, 0, {}};
    cell(2, 3, 1).flags |= segment_flag::special_load;
    segment(2, 3, 1).special_load[0] = (1 << 16) | 1;
  }
  void member(int x, int y, int z, bool wall) {
    IdSeg& c = cell(x, y, z);
    c.flags |= segment_flag::beam | (wall ? segment_flag::wall : 0);
    segment(x, y, z).wall_list = 1;
    segment(x, y, z).beam_list = 1;
  }
  void shot(const char* name) {
    const char* keep = std::getenv("VERTA_SHOT_DIR");
    const std::string path = std::string(keep ? keep : root_.c_str()) + "/" + name;
    ASSERT_TRUE(plat::screenshot_window(fw_hwnd(0), path));
  }
};

TEST_F(PlanPicture, PlanAndFrame) {
  pld_redraw_plan();
  shot("plan.png");
  int16_t p[2];
  const int32_t corner[3] = {0, 0, kStorey};
  ASSERT_EQ(v3d_project(corner, p), 0);
  EXPECT_FALSE(points_of(1).empty());    // walls
  EXPECT_FALSE(points_of(11).empty());   // beams
  EXPECT_FALSE(points_of(14).empty());   // the opening
  EXPECT_FALSE(points_of(3).empty());    // small beams
  EXPECT_FALSE(points_of(19).empty());   // slab labels
  EXPECT_FALSE(points_of(12).empty());   // the cantilever slab
  EXPECT_FALSE(points_of(6).empty());    // the special load
  view(v3d_view::frame_x, 1);
  pld_redraw_plan();
  shot("frame.png");
  EXPECT_FALSE(points_of(1).empty());
  EXPECT_FALSE(points_of(14).empty());
}
