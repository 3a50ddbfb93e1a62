// Horizontal shear reinforcement of walls: minimum thickness and basic ratio by storey, the
// required ratio from the wall quantity with its floor, the largest pitch and judgement by
// arrangement type, the wall kinds of a storey and direction, and an allocation failure.
#include "calculation/sections/ps_yoko.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calculation/sections/tests/ps_fixture.h"

namespace ps_test {
namespace {

class Horizontal : public ShearWalls {
 protected:
  std::vector<KwYoko> records() {
    wfc_close_all();
    return read_table<KwYoko>(F_KW_YOKO);
  }
};

TEST_F(Horizontal, ThicknessAndBasicRatioByStorey) {
  struct Case {
    const char* what;
    int16_t rn, rb;
    int record;
    float pso;
    int16_t to;
  } cases[] = {
      // The notice's table: the top storey 0.15 % whatever the number of storeys.
      {"one storey", 1, 0, 0, 0.15f, 140},  {"three storeys, top", 3, 0, 0, 0.15f, 159},
      {"two storeys, top", 2, 0, 0, 0.15f, 159},
      {"three storeys, 2nd", 3, 0, 1, 0.2f, 180}, {"three storeys, 3rd", 3, 0, 2, 0.25f, 180},
      {"two storeys", 2, 0, 1, 0.2f, 159},  {"basement", 1, 1, 1, 0.25f, 194},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    std::vector<int16_t> ids;
    for (int s = 0; s <= c.rn + c.rb; ++s) ids.push_back(static_cast<int16_t>(s));
    storeys(ids, c.rn, c.rb);
    install();
    std::vector<Kw2iaw> iaw(static_cast<size_t>(c.rn + c.rb));
    for (size_t i = 0; i < iaw.size(); ++i) std::snprintf(iaw[i].name, sizeof iaw[i].name, "%dF", static_cast<int>(i % 10));
    write_table(F_KW_2IAW, iaw);
    ASSERT_EQ(ps_yoko_main(), 0);
    const std::vector<KwYoko> r = records();
    ASSERT_EQ(r.size(), iaw.size());
    const KwYoko& y = r[static_cast<size_t>(c.record)];
    EXPECT_EQ(y.to, c.to);
    for (float v : y.pso) EXPECT_EQ(v, c.pso);
    EXPECT_EQ(std::string(y.name), std::to_string(c.record) + "F");
    EXPECT_EQ(y.max[0], 0);
  }
  EXPECT_NE(log().find("横方向せん断補強筋"), std::string::npos);
}

TEST_F(Horizontal, RequiredRatioFromTheWallQuantity) {
  struct Case {
    float L, Si, Nlw, pso;
    float ps;
    int16_t floor;
  } cases[] = {
      {2000, 100, 12, 0.25f, 0.15f, 0},   // Lw 20
      {3000, 100, 12, 0.25f, 0.15f, 1},   // Lw 30: 0.1 raised
      {1200, 100, 12, 0.25f, 0.25f, 0},   // Lw equal to Lwo
      {1200, 0, 12, 0.25f, 0.25f, 0},     // no floor area: Lw 0
      {1500, 100, 12.9f, 0.2f, 0.16f, 0},  // Lwo truncated to 12
      {3000, 100, 12, 0.15f, 0.15f, 0},   // the top storey's 0.15 is the floor: nothing reduced
  };
  PsYokoState& st = ps_yoko_state();
  st.wbcnt = 1;
  st.rn = 1;
  st.yoko = static_cast<KwYoko*>(iimalloc(sizeof(KwYoko)));
  st.iaw = static_cast<Kw2iaw*>(iimalloc(sizeof(Kw2iaw)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.L);
    Kw2iaw& q = st.iaw[0];
    q.L[0] = q.L[1] = c.L;
    q.Si = c.Si;
    q.Nlw[0] = q.Nlw[1] = c.Nlw;
    ps_yoko_wall_quantity(0);
    for (float& v : st.yoko[0].pso) v = c.pso;
    ps_yoko_ratio(0);
    const KwYoko& r = st.yoko[0];
    EXPECT_EQ(r.Lwo[0], static_cast<int16_t>(c.Nlw));
    for (int e = 0; e < 10; ++e) {
      EXPECT_EQ(r.Lw[e], c.Si != 0 ? c.L / c.Si : 0.0f);
      EXPECT_FLOAT_EQ(r.ps[e], c.ps);
      EXPECT_EQ(r.ps_floor[e], c.floor);
    }
  }
}

TEST_F(Horizontal, LargestPitchAndJudgement) {
  struct Case {
    const char* what;
    int16_t type, kei1, kei2, pich;
    double X;
    int16_t han;
    float t = 18.0f;  // cm
  } cases[] = {
      {"double, one size", 2, 10, 0, 300, 31.56, 1},
      {"double, one size, wider pitch", 2, 10, 0, 320, 31.56, 0},
      {"single, two sizes", 1, 10, 13, 200, 22.0, 1},
      {"single, second size only", 1, 0, 13, 200, 1.27 / 0.045, 1},
      {"staggered, two sizes", 3, 6, 51, 200, (0.32 + 20.27) / 0.045, 1},
      {"unknown arrangement", 4, 10, 0, 10, 0.0, 0},
      // No thickness to spread the bars over: no pitch, and even a pitch of 0 does not pass.
      {"no thickness", 2, 10, 0, 0, 0.0, 0, 0.0f},
  };
  PsYokoState& st = ps_yoko_state();
  st.wbcnt = 1;
  st.yoko = static_cast<KwYoko*>(iimalloc(sizeof(KwYoko)));
  st.masters = static_cast<int32_t*>(iimalloc(10 * sizeof(int32_t)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KwYoko& r = st.yoko[0];
    r = KwYoko{};
    std::snprintf(r.name, sizeof r.name, "2F");
    r.max[1] = 1;  // one kind in Y
    r.type[1] = c.type;
    r.kei1[1] = c.kei1;
    r.kei2[1] = c.kei2;
    r.pich[1] = c.pich;
    r.t[1] = c.t;
    r.ps[1] = 0.25f;
    st.masters[1] = 7;
    ps_yoko_max_pitch(0);
    ps_yoko_judge(0);
    EXPECT_NEAR(r.X[1], c.X, 0.01);
    EXPECT_EQ(r.han[1], c.han);
    EXPECT_EQ(r.X[0], 0.0f);  // no kind in X
  }
  EXPECT_NE(log().find("Ps: storey [2F] Y master 7: arrangement type 4 unknown"), std::string::npos);
  EXPECT_NE(log().find("Ps: storey [2F] Y master 7: t 0.0 ps 0.250, no pitch"), std::string::npos) << log();
}

TEST_F(Horizontal, WallKindsOfAStoreyAndDirection) {
  // Grid storeys 1 and 2 share storey id 1; grid storey 3 is the top storey. The storeys
  // above ground are counted by grid storey, so the third record stays without kinds.
  storeys({0, 1, 1, 2}, 3, 0);
  // Top storey, X: six pairs on two lines; the sixth is not taken.
  wall(2, 1, 3, {{1, 200}, {1, 180}});
  wall(4, 1, 3, {{2, 180}, {1, 180}});  // the second piece is a known kind
  wall(2, 3, 3, {{3, 150}, {0, 220}}, 4);  // the segment's master stands in for 0
  wall(4, 3, 3, {{5, 120}, {0, 0}});      // no master at all: no kind
  // Y: one kind, the master of the segment.
  wall(1, 2, 3, {{0, 150}}, 2);
  // The lower record: X gets five kinds on grid storey 2, grid storey 1 adds nothing to X
  // but its Y walls count.
  wall(2, 1, 2, {{1, 120}, {2, 130}, {3, 140}, {4, 150}, {5, 160}});
  wall(4, 1, 2, {{1, 170}});
  wall(2, 1, 1, {{2, 190}});
  wall(3, 2, 1, {{3, 200}});
  wall(5, 2, 2, {{1, 210}, {9, 220}});  // master 9 does not exist
  install();
  write_table(F_MLWLL, std::vector<Mlwll>{master(1, 10, 0), master(2, 13, 0), master(2, 10, 13), master(3, 13, 0),
                                          master(1, 16, 0)});
  write_table(F_KW_2IAW, std::vector<Kw2iaw>(3));
  ASSERT_EQ(ps_yoko_main(), 0);
  const std::vector<KwYoko> r = records();
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[2].max[0], 0);
  EXPECT_EQ(r[2].max[1], 0);
  // Sorted by thickness, the first of equal thicknesses first: (1,180) (2,180) (3,150) (4,220) (1,200) met.
  EXPECT_EQ(r[0].max[0], 5);
  const float tx[5] = {15, 18, 18, 20, 22};
  const int16_t types[5] = {2, 1, 2, 1, 3};  // masters 3, 1, 2, 1 and 4 (the segment's)
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(r[0].t[2 * k], tx[k]);
    EXPECT_EQ(r[0].type[2 * k], types[k]);
    EXPECT_EQ(r[0].pich[2 * k], 200);
  }
  EXPECT_EQ(r[0].kei1[0], 10);
  EXPECT_EQ(r[0].kei2[0], 13);
  EXPECT_EQ(r[0].max[1], 1);
  EXPECT_EQ(r[0].t[1], 15.0f);
  EXPECT_EQ(r[0].type[1], 2);
  EXPECT_EQ(r[1].max[0], 5);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r[1].t[2 * k], 12.0f + k) << k;
  EXPECT_EQ(r[1].max[1], 2);  // (3, 200) of grid storey 1 and (1, 210) of grid storey 2
  EXPECT_EQ(r[1].t[1], 20.0f);
  EXPECT_EQ(r[1].t[3], 21.0f);
}

TEST_F(Horizontal, AllocationFailureLeavesTheTableEmpty) {
  struct Case {
    int nth;
    const char* line;
  } cases[] = {{1, "===== (YOKO) Malloc Error! ====="}, {2, "===== (2IAW) Malloc Error! ====="},
               {3, "===== (YOKO) Malloc Error! ====="}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.nth);
    restart();
    wfc_log(nullptr);
    storeys({0, 1}, 1, 0);
    install();
    write_table(F_KW_YOKO, std::vector<KwYoko>(1));
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(ps_yoko_main(), -1);
    plat::reset_memory();
    EXPECT_NE(log().find(c.line), std::string::npos);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(ps_yoko_state().yoko, nullptr);
  }
}

}  // namespace
}  // namespace ps_test
