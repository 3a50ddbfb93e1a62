// Tests of the screen view: the start-up check, the view scale, the layout of a storey and its
// content extent, the cantilever reach and the screen bands.
#include "output/drawings/drw_view.h"

#include <gtest/gtest.h>

#include "common/tables/ftverp.h"
#include "common/tables/k_psan.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/tests/drw_fixture.h"

namespace {

using drw_test::DrwTest;
using drw_test::SmallBuilding;

class DrwViewTest : public DrwTest {
 protected:
  void SetUp() override {
    DrwTest::SetUp();
    drw_shared_reset();
    drw_shared().recorder = &rec;
    drw_shared().client = plat::Rect{0, 0, 640, 480};
  }
  void TearDown() override {
    drw_shared_reset();
    DrwTest::TearDown();
  }
  // The screen points of every record, in order.
  std::vector<plat::Point> screen_points() const {
    std::vector<plat::Point> out;
    for (const DrwRecord& r : rec) out.insert(out.end(), r.screen.begin(), r.screen.end());
    return out;
  }
  // Create, then paint without a device (the metrics of create stand), recording.
  void create_and_paint(int row) {
    drw_view(drw_mode::create, 0, nullptr, row, 0, 0);
    drw_view(drw_mode::paint, 0, nullptr, row, 0, 0);
  }
};

TEST_F(DrwViewTest, ViewScaleFromTheSpansAndTheSizeSetting) {
  SmallBuilding short_spans;
  short_spans.xs = {0, 1000, 2400};
  short_spans.ys = {0, 1400};
  struct Case {
    bool short_building;
    int size;
    int16_t base, view;
  } cases[] = {
      // Y 5000 gives 1666, X 6000 then 1500, X 4000 then 1000.
      {false, 10, 1000, 1000}, {false, 0, 1000, 3000}, {false, 20, 1000, 340}, {false, 5, 1000, 2000},
      {true, 10, 5000, 5000},  {true, 20, 5000, 1670},
  };
  for (const Case& k : cases) {
    outp_grid_reset();
    load(k.short_building ? short_spans : SmallBuilding());
    ItemWork& w = drawing_row(kRowWallPlan, -100);
    itw_draw_size(w) = k.size;
    drw_view(drw_mode::create, 0, nullptr, kRowWallPlan, 0, 0);
    EXPECT_EQ(itw_draw_base_scale(w), k.base) << k.short_building << " " << k.size;
    EXPECT_EQ(itw_draw_scale(w), k.view) << k.short_building << " " << k.size;
  }
}

TEST_F(DrwViewTest, CreateLaysTheStoreyOut) {
  load();
  ItemWork& w = drawing_row(kRowWallPlan, -100);
  DrwContext& c = drw_shared();
  c.row = kRowWallPlan;
  drw_view_setup(c, drw_mode::create, 0, nullptr, 0, 0);
  EXPECT_EQ(c.view_scale, 1000);
  EXPECT_EQ(c.model_extent, 5000);
  EXPECT_EQ(itw_draw_height(w), 225);  // 5000 x 20 / 1000 + 6 x 20 + 5
  EXPECT_EQ(itw_draw_width(w), 0);
  EXPECT_EQ(c.origin_x, 80);
  EXPECT_EQ(c.origin_y, 60);
  EXPECT_EQ(c.left_margin, 80);
  EXPECT_EQ(c.base_line, 60);
  EXPECT_EQ(c.band_line, 480);
  EXPECT_EQ(drw_view(drw_mode::create, 0, nullptr, kRowWallPlan, 0, 0), 1);
  EXPECT_EQ(itw_draw_width(w), 335);   // X3 at 80 + 25 + 200, and 3 cells
  EXPECT_EQ(itw_draw_height(w), 240);  // the lowest wall at 160, and 3 lines and 2 cells below
  // Other modes do nothing.
  EXPECT_EQ(drw_view(3, 0, nullptr, kRowWallPlan, 0, 0), -1);
  EXPECT_EQ(drw_view(-1, 0, nullptr, kRowWallPlan, 0, 0), -1);
}

TEST_F(DrwViewTest, ScrollPositionsMoveTheOrigin) {
  load();
  drawing_row(kRowWallPlan, -100);
  DrwContext& c = drw_shared();
  c.row = kRowWallPlan;
  drw_view_setup(c, drw_mode::create, 0, nullptr, 2, 3);
  EXPECT_EQ(c.origin_x, 80 - 30);
  EXPECT_EQ(c.origin_y, 60 - 40);
}

TEST_F(DrwViewTest, ShiftedBuildingDrawsTheSame) {
  load();
  drawing_row(kRowWallPlan, -100);
  create_and_paint(kRowWallPlan);
  std::vector<plat::Point> plain = screen_points();
  ASSERT_FALSE(plain.empty());
  rec.clear();
  outp_grid_reset();
  SmallBuilding moved;
  moved.xs = {-1500, 4500, 8500};  // shifted by 1500 on loading
  load(moved);
  create_and_paint(kRowWallPlan);
  EXPECT_EQ(screen_points(), plain);
}

TEST_F(DrwViewTest, CheckAsksEveryFloorAndThePilePagesTheirTables) {
  load();
  drawing_row(kRowWallPlan, -100);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), 1);
  EXPECT_TRUE(rec.empty());  // nothing drawn
  // Pile pages: available with a record of their table, whatever the plan holds.
  drawing_row(kRowWallPlan, -901);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), -1);
  drawing_row(kRowWallPlan, -911);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), -1);
  KPsanRecord k{};
  ASSERT_GE(wfc_writ(F_K_PSAN, 0, 1, &k), 0);
  drawing_row(kRowWallPlan, -901);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), 1);
  FtverpRecord f{};
  ASSERT_GE(wfc_writ(F_FTVERP, 0, 1, &f), 0);
  drawing_row(kRowWallPlan, -911);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), 1);
}

TEST_F(DrwViewTest, CheckOfAnEmptyItemLeavesTheLastDirectionTried) {
  SmallBuilding bare;
  bare.walls.clear();
  bare.beam = {0, 0};
  load(bare);
  drawing_row(kRowWallPlan, -100);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), -1);
  ItemWork& w = drawing_row(kRowWallPlan, -306);
  EXPECT_EQ(drw_view(drw_mode::check, 0, nullptr, kRowWallPlan, -1, -1), -1);
  EXPECT_EQ(itw_draw_direction(w), 1);
}

TEST_F(DrwViewTest, CantileverReachBeyondTheLastGridLines) {
  load();
  GridState& g = outp_grid();
  // The Y span on the last X grid line (x = 5) and the X span on the last Y grid line (y = 3).
  WSeg* y_span = outp_cell_segment(outp_cell(5, 2, 1));
  WSeg* x_span = outp_cell_segment(outp_cell(4, 3, 2));
  PSeg* node = outp_cell_node(outp_cell(5, 1, 1));
  ASSERT_TRUE(y_span && x_span && node);
  struct Case {
    int16_t y_side, x_side;
    int16_t node_beam, node_dx;
    int32_t x, y;
  } cases[] = {
      {0, 0, 0, 0, 0, 1200},     // toward -x: nothing beyond X3; toward +y: beyond Y2
      {1, 1, 0, 0, 1200, 0},     // the other sides
      {1, 0, 1, 1700, 1700, 1200},  // the end node's cantilever beam sets the reach
  };
  for (const Case& k : cases) {
    y_span->cantilever[0] = CantileverSlabBlock{k.y_side, 1, 0, 1000, 1200, 0, 0, {}};
    x_span->cantilever[1] = CantileverSlabBlock{k.x_side, 1, 0, 1000, 1200, 0, 0, {}};
    node->cantilever[0].beam_list = k.node_beam;
    node->cantilever[0].dx = k.node_dx;
    int32_t reach[2];
    drw_cantilever_reach(reach);
    EXPECT_EQ(reach[0], k.x) << k.y_side;
    EXPECT_EQ(reach[1], k.y) << k.x_side;
  }
  // The cantilever plan is taller by the Y reach; the wall plan is not.
  (void)g;
  DrwContext& c = drw_shared();
  for (int16_t code : {int16_t{-205}, int16_t{-100}}) {
    drawing_row(kRowWallPlan, code);
    c.row = kRowWallPlan;
    drw_view_setup(c, drw_mode::create, 0, nullptr, 0, 0);
    EXPECT_EQ(c.model_extent, code == -205 ? 6200 : 5000) << code;
  }
}

class DrwScreenBandsTest : public DrwTest {
 protected:
  // The building at the test's screen values, the band line at 200 in a 640 x 480 client.
  void SetUp() override {
    DrwTest::SetUp();
    load();
    drawing_row(kRowWallPlan, -100);
    screen_values();
    c.row = kRowWallPlan;
    c.category = 1;
    c.band_line = 200;
    c.client = plat::Rect{0, 0, 640, 480};
  }
  bool has_text(const std::string& t, int x, int y) const {
    for (const DrwRecord& r : of("screen_text"))
      if (r.text == t && r.screen[0].x == x && r.screen[0].y == y) return true;
    return false;
  }
  bool has_line(int x0, int y0, int x1, int y1) const {
    for (const DrwRecord& r : of("band_line"))
      if (r.screen[0] == plat::Point{x0, y0} && r.screen[1] == plat::Point{x1, y1}) return true;
    return false;
  }
};

TEST_F(DrwScreenBandsTest, NamesTicksAndSpans) {
  drw_screen_grid_dims(c, nullptr, 0);
  // Below: X1, X2, X3 at 105, 225, 305; ticks from B + 20 to B + 40; spans at B + 30.
  for (int x : {105, 225, 305}) EXPECT_TRUE(has_line(x, 220, x, 240)) << x;
  EXPECT_TRUE(has_text("X1", 105 - 6, 240));  // centred: half of 2 characters 6 pixels wide
  EXPECT_TRUE(has_line(105, 230, 225, 230));
  EXPECT_TRUE(has_line(225, 230, 305, 230));
  EXPECT_TRUE(has_text("6000", 165 - 12, 226));
  EXPECT_TRUE(has_text("4000", 265 - 12, 226));
  // Left: Y1 at 160, Y2 at 60; ticks from 40 to 60; the span at x 50, its text at (20, 104).
  EXPECT_TRUE(has_line(40, 160, 60, 160));
  EXPECT_TRUE(has_line(40, 60, 60, 60));
  EXPECT_TRUE(has_text("Y1", 5, 150));
  EXPECT_TRUE(has_text("Y2", 5, 50));
  EXPECT_TRUE(has_line(50, 160, 50, 60));
  EXPECT_TRUE(has_text("5000", 20, 104));
  EXPECT_EQ(of("band_line").size(), 3u + 2u + 2u + 1u);
}

TEST_F(DrwScreenBandsTest, ScrolledGridLinesLoseTheirTicksButKeepTheirSpans) {
  c.origin_x = 80 - 3 * 10;  // three columns scrolled: X1 at 75, left of the band
  c.band_line = 150;          // Y1 (at 160) lies below the band line
  drw_screen_grid_dims(c, nullptr, 0);
  EXPECT_FALSE(has_line(75, 170, 75, 190));
  EXPECT_TRUE(has_line(75, 180, 195, 180));  // its span reaches into view
  EXPECT_TRUE(has_line(195, 170, 195, 190));
  EXPECT_FALSE(has_line(40, 160, 60, 160));  // no tick below the band line
  EXPECT_TRUE(has_line(50, 160, 50, 60));    // the span still reaches up into the band
}

TEST_F(DrwScreenBandsTest, PaintedBandsKeepTheClipOfTheChild) {
  plat::Surface s(640, 480, 0xFFFFFF);
  plat::Dc dc(s);
  dc.set_clip(plat::Region(plat::Rect{80, 0, 640, 480}));
  drw_screen_grid_dims(c, &dc, 0);
  ASSERT_TRUE(dc.clip().has_value());
  EXPECT_EQ(dc.clip()->bounds(), (plat::Rect{80, 0, 640, 480}));
  // The left band was painted under its own clip: Y1's tick is black.
  EXPECT_EQ(dc.get_pixel(50, 160) & 0xFFFFFF, 0u);
}

}  // namespace
