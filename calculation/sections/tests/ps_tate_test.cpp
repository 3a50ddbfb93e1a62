// Vertical shear reinforcement of walls: the required bar area and the bar count with its
// rounding and evening, the mean area of two sizes, the walls of a line with the long ones
// passed over, the storeys written once, and the allocation failures.
#include "calculation/sections/ps_tate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/sections/tests/ps_fixture.h"

namespace ps_test {
namespace {

class Vertical : public ShearWalls {
 protected:
  // KW_YOKO of one storey named "1F" with ratios X and Y; the three span lines.
  void tables(float ps_x, float ps_y, const std::vector<WkElm>& walls, const std::vector<Mlwll>& masters) {
    KwYoko y{};
    std::snprintf(y.name, sizeof y.name, "1F");
    for (int k = 0; k < kYokoKinds; ++k) {
      y.ps[2 * k] = ps_x;
      y.ps[2 * k + 1] = ps_y;
    }
    write_table(F_KW_YOKO, std::vector<KwYoko>{y, y});
    std::vector<Wsp> xs(3), ys(2);
    std::snprintf(xs[0].line_name, 8, "X1");
    std::snprintf(xs[1].line_name, 8, "X2");
    std::snprintf(xs[2].line_name, 8, "X3");
    std::memcpy(ys[0].line_name, "ABCDEFGH", 8);  // a name that fills the field
    std::snprintf(ys[1].line_name, 8, "Y2");
    write_table(F_WSPX, xs);
    write_table(F_WSPY, ys);
    write_table(F_WK_ELM, walls);
    write_table(F_MLWLL, masters);
  }
  static WkElm wall_of(int16_t t, int32_t l) {
    WkElm w{};
    w.t = t;
    w.l = l;
    return w;
  }
  std::vector<KwTate> records() {
    wfc_close_all();
    return read_table<KwTate>(F_KW_TATE);
  }
};

TEST_F(Vertical, BarAreaAndCount) {
  struct Case {
    const char* what;
    Mlwll master;
    float ps;
    int32_t l;  // mm, 180 mm thick
    double aw;
    int16_t n;
  } cases[] = {
      {"bars 13", master(1, 13, 0), 0.25f, 1500, 6.75, 6},
      {"bars 13, double", master(2, 13, 0), 0.25f, 1500, 6.75, 6},
      {"bars 10", master(1, 10, 0), 0.25f, 1500, 6.75, 10},
      {"sizes 10 and 13", master(1, 10, 13), 0.25f, 1500, 6.75, 7},  // 6.75 / 0.99 = 6.82
      {"no master: the default area", Mlwll{}, 0.25f, 1500, 6.75, 10},
      {"2,000 mm", master(1, 13, 0), 0.25f, 2000, 9.0, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    storeys({0, 1}, 1, 0);
    install();
    tables(c.ps, 0.3f, {wall_of(180, c.l)}, {c.master});
    ASSERT_EQ(ps_tate_read(), 0);
    KwTate r{};
    ASSERT_EQ(ps_tate_element(0, c.master.arrangement != 0 ? 1 : 0, 3, 0, 1, r, 0), 0);
    ps_tate_log();
    EXPECT_EQ(r.hoko, 0);
    EXPECT_EQ(r.iti, 3);
    EXPECT_STREQ(r.name, "1F");
    EXPECT_EQ(r.t, 18.0f);
    EXPECT_EQ(r.l, c.l / 10.0f);
    EXPECT_NEAR(r.aw, c.aw, 1e-5);
    EXPECT_EQ(r.n, c.n);
    EXPECT_EQ(r.d[0], c.master.bar[0]);
    EXPECT_EQ(r.d[1], c.master.bar[1]);
    EXPECT_EQ(std::string(r.tname, 2), "Y2");
    EXPECT_EQ(r.tname[2], 0);
  }
  EXPECT_NEAR(ps_bar_area_pair(10, 13), 0.99, 1e-12);
  EXPECT_NEAR(ps_bar_area_pair(0, 13), 1.27, 1e-12);
  EXPECT_NEAR(ps_bar_area_pair(13, 0), 1.27, 1e-12);
}

// 100 mm by 640 mm with bars 6 (0.32 cm2): aw / a = 5 ps / 0.25.
TEST_F(Vertical, FractionsBelowAThousandthAreDropped) {
  struct Case {
    float ps;
    int16_t type, n;
  } cases[] = {
      {0.25f, 1, 5}, {0.250025f, 1, 5}, {0.2501f, 1, 6}, {0.25f, 2, 6}, {0.25f, 3, 6}, {0.2501f, 2, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ps << " type " << c.type);
    restart();
    storeys({0, 1}, 1, 0);
    install();
    tables(c.ps, c.ps, {wall_of(100, 640)}, {master(c.type, 6, 0)});
    ASSERT_EQ(ps_tate_read(), 0);
    KwTate r{};
    ASSERT_EQ(ps_tate_element(0, 1, 1, 0, 0, r, 1), 0);
    ps_tate_log();
    EXPECT_EQ(r.n, c.n);
    EXPECT_EQ(r.hoko, 1);
    EXPECT_STREQ(r.tname, "X1");
  }
}

TEST_F(Vertical, WallsOfTheLinesInOrder) {
  // Grid storeys 1 and 2 form storey id 1 (written from grid storey 1); 3 is the top storey.
  storeys({0, 1, 1, 2}, 3, 0);
  wall(2, 1, 3, {{1, 180, 0}, {1, 180, 0}});  // one element over two pieces
  wall(4, 1, 3, {{1, 180, 1}, {1, 180, 2}});  // a long wall, then the next one
  wall(2, 3, 3, {{0, 180, 3}}, 1);            // the segment's master
  wall(3, 2, 3, {{1, 150, 4}});
  wall(2, 1, 2, {{1, 180, 5}});               // passed over with its grid storey
  wall(4, 1, 1, {{1, 180, 6}});
  install();
  std::vector<WkElm> walls = {wall_of(180, 1500), wall_of(180, 2001), wall_of(180, 900), wall_of(180, 1000),
                              wall_of(150, 800),  wall_of(180, 700),  wall_of(180, 600)};
  tables(0.25f, 0.25f, walls, {master(2, 13, 0)});
  KwYoko second{};
  std::snprintf(second.name, sizeof second.name, "1F");
  KwYoko top = second;
  std::snprintf(top.name, sizeof top.name, "2F");
  for (float& v : top.ps) v = 0.25f;
  for (float& v : second.ps) v = 0.2f;
  write_table(F_KW_YOKO, std::vector<KwYoko>{top, second});
  ASSERT_EQ(ps_tate_main(), 0);
  const std::vector<KwTate> r = records();
  struct Want {
    int8_t hoko;
    const char* line;
    int16_t iti;
    const char* storey;
    float l;
  } want[] = {
      {0, "ABCDEFGH", 1, "2F", 150}, {0, "ABCDEFGH", 3, "2F", 90}, {0, "Y2", 1, "2F", 100},
      {1, "X2", 1, "2F", 80},        {0, "ABCDEFGH", 1, "1F", 60},
  };
  ASSERT_EQ(r.size(), std::size(want));
  for (size_t i = 0; i < r.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r[i].hoko, want[i].hoko);
    EXPECT_EQ(std::string(r[i].tname, strnlen(r[i].tname, 8)), want[i].line);
    EXPECT_EQ(r[i].iti, want[i].iti);
    EXPECT_STREQ(r[i].name, want[i].storey);
    EXPECT_EQ(r[i].l, want[i].l);
  }
  EXPECT_NEAR(r[4].aw, 18 * 60 * 0.2 / 100, 1e-5);
  EXPECT_NE(log().find("縦方向せん断補強筋"), std::string::npos);
}

TEST_F(Vertical, AllocationFailureEndsTheHalf) {
  struct Case {
    int nth;
    const char* line;
  } cases[] = {{1, "===== (YOKO) Malloc Error! ====="}, {2, "===== (XSPN) Malloc Error! ====="},
               {3, "===== (YSPN) Malloc Error! ====="}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    restart();
    wfc_log(nullptr);
    storeys({0, 1}, 1, 0);
    install();
    tables(0.25f, 0.25f, {wall_of(180, 1500)}, {master(1, 13, 0)});
    write_table(F_KW_TATE, std::vector<KwTate>(1));
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(ps_tate_main(), -1);
    plat::reset_memory();
    EXPECT_NE(log().find(c.line), std::string::npos);
    EXPECT_TRUE(records().empty());
  }
}

}  // namespace
}  // namespace ps_test
