// Opening step: the parts of openings on the elements of their line (inside, covering,
// crossing), the limits, the enclosing-opening groups and the opening-list cache.
#include "recognition/opn_openings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/hftbl.h"
#include "recognition/auto_steps.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;

namespace {

class Openings : public wal_test::WallFixture {
 protected:
  // A line of spans along x on one storey of 2800 mm, walls on every span of level 1 (or
  // on those walls says), an opening list on span (2, 1, 1).
  yk_test::Building line(std::vector<int32_t> spans, const std::vector<KlistOpening>& openings,
                         std::vector<bool> walls = {}) {
    yk_test::Plan plan;
    plan.spans_x = std::move(spans);
    plan.storeys = {2800};
    yk_test::Building b(plan);
    const int32_t wall = b.add_wall_list(1, 180);
    for (int x = 2; x <= b.nx - 3; x += 2)
      if (walls.empty() || walls[static_cast<size_t>(x / 2 - 1)]) b.wall(x, 1, 1, wall);
    b.opening(2, 1, 1, b.add_opening_list(openings));
    b.opening_lists.back().weight = 650;
    return b;
  }
  void run(const yk_test::Building& b) { load(b); }
  static KlistOpening opening(int16_t x, int16_t y, int16_t w, int16_t h, int16_t group = 0) {
    return window(x, y, w, h, group);
  }
  // Corners of an OLST entry: x0, y0, x1, y1, x2, y2, x3, y3.
  static std::vector<int> corners(const OlstEntry& o) {
    return {o.EP[0][0], o.EP[0][1], o.EP[1][0], o.EP[1][1], o.EP[2][0], o.EP[2][1], o.EP[3][0], o.EP[3][1]};
  }
};

TEST_F(Openings, OpeningInsideOneSpan) {
  run(line({3000, 3000}, {opening(500, 0, 900, 2000)}));
  const WlElm& e = *ELMI(2, 1, 1);
  ASSERT_EQ(e.FLG, 1);
  EXPECT_EQ(corners(e.OLST[0]), (std::vector<int>{500, 0, 1400, 0, 1400, 2000, 500, 2000}));
  const uint8_t want[16] = {0xF4, 0x01, 0, 0, 0x78, 0x05, 0, 0, 0x78, 0x05, 0xD0, 0x07, 0xF4, 0x01, 0xD0, 0x07};
  EXPECT_EQ(std::memcmp(&e.OLST[0], want, sizeof want), 0);
  EXPECT_EQ(e.OLST[0].K_WT, 650);
  EXPECT_EQ(e.OLST[0].klist, 1);
  EXPECT_EQ(e.OLST[0].type, 1);
  EXPECT_EQ(e.OLST[0].HMN, 0);
  EXPECT_EQ(ELMI(4, 1, 1)->FLG, 0);  // the walk stopped
  EXPECT_EQ(wfc_rcnt(F_HFTBL), 0);
  const std::string l = log();
  EXPECT_NE(l.find("(1) !!!YK_KSET\r\n(1) YKKS(2,1,1)\r\n(1) YKKCHKSS (2,1,1)\r\n(1) YKKSET END\r\n"), std::string::npos)
      << l;
  EXPECT_EQ(l.find("eeeee"), std::string::npos);
}

// Crossing parts on the spans an opening runs over; the span it only touches gets a part of
// no width, which is dropped.
TEST_F(Openings, OpeningOverSeveralSpans) {
  run(line({3000, 3000, 3000}, {opening(2000, 0, 4000, 1200)}));
  ASSERT_EQ(ELMI(2, 1, 1)->FLG, 1);
  EXPECT_EQ(corners(ELMI(2, 1, 1)->OLST[0]), (std::vector<int>{2000, 0, 3000, 0, 3000, 1200, 2000, 1200}));
  ASSERT_EQ(ELMI(4, 1, 1)->FLG, 1);
  EXPECT_EQ(corners(ELMI(4, 1, 1)->OLST[0]), (std::vector<int>{0, 0, 3000, 0, 3000, 1200, 0, 1200}));
  EXPECT_EQ(ELMI(6, 1, 1)->FLG, 0);
  EXPECT_NE(log().find("(1) ep[0].x(0)..ep[1].x(0)\r\n(1) SMALL! (3)\r\n"), std::string::npos) << log();
}

// An element that the opening covers whole takes its whole rectangle; a span without a wall
// inside the walk still moves the offsets on.
TEST_F(Openings, CoveredElementsAndSpansWithoutWall) {
  run(line({3000, 2000, 3000, 3000}, {opening(1000, 0, 8000, 2800)}, {true, true, false, true}));
  EXPECT_EQ(corners(ELMI(4, 1, 1)->OLST[0]), (std::vector<int>{0, 0, 2000, 0, 2000, 2800, 0, 2800}));
  EXPECT_EQ(ELMI(6, 1, 1)->FLG, 0);
  ASSERT_EQ(ELMI(8, 1, 1)->FLG, 1);  // the fourth span starts at 8000
  EXPECT_EQ(corners(ELMI(8, 1, 1)->OLST[0]), (std::vector<int>{0, 0, 1000, 0, 1000, 2800, 0, 2800}));
}

TEST_F(Openings, SixthPartIsRefused) {
  yk_test::Building b = line({3000}, {opening(100, 0, 200, 200)});
  b.write();
  ASSERT_EQ(m_init(), 0);
  wfc_log(nullptr);
  ELMI(2, 1, 1)->FLG = 5;
  const int32_t O[5][2] = {{100, 0}, {300, 0}, {300, 200}, {100, 200}, {100, 0}};
  const int32_t E[5][2] = {{0, 0}, {3000, 0}, {3000, 2800}, {0, 2800}, {0, 0}};
  EXPECT_EQ(opn_place_opening(2, 1, 1, O, E, OpnListInfo{}), 0);
  EXPECT_EQ(ELMI(2, 1, 1)->FLG, 5);
  EXPECT_EQ(table("JERR"), "1001 開口個数が多すぎます\tX方向 階[1] 通り[1] スパン[1]\r\n");
  EXPECT_NE(log().find("(1) OVER K_MAX(1)\r\n"), std::string::npos);
}

// One HFTBL record per group number of a span's list, numbered across the run; a group whose
// openings gave no part is written with no member.
TEST_F(Openings, EnclosingGroups) {
  yk_test::Building b = line({3000, 3000}, {opening(300, 0, 600, 2000, 7), opening(1200, 0, 2 /*mm*/, 2000, 3),
                                            opening(2000, 0, 600, 2000, 7), opening(2800, 1000, 600, 500)});
  run(b);
  const std::vector<Hftbl> groups = read_table<Hftbl>(F_HFTBL);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].count, 2);
  EXPECT_EQ(groups[1].count, 0);
  const WlElm& e = *ELMI(2, 1, 1);
  ASSERT_EQ(e.FLG, 3);  // 7, 7, and the ungrouped one, which crosses into the next span
  EXPECT_EQ(e.OLST[0].HMN, 7);
  EXPECT_EQ(e.OLST[0].group, 0);
  EXPECT_EQ(e.OLST[1].member, 1);
  EXPECT_EQ(groups[0].slot[0], 0);
  EXPECT_EQ(groups[0].slot[1], 1);
  EXPECT_EQ(groups[0].cell[1][0], 2);
  EXPECT_EQ(groups[0].cell[1][1], 1);
  EXPECT_EQ(groups[0].cell[1][2], 1);
  EXPECT_EQ(e.OLST[2].HMN, 0);
  EXPECT_EQ(ELMI(4, 1, 1)->FLG, 1);
  const std::string l = log();
  EXPECT_NE(l.find("(1) eeeee REC(0)\r\n(1) eeeee n(2)\r\n(1) eeeee (2,1,1)_(0)\r\n(1) eeeee (2,1,1)_(1)\r\n"
                   "(1) eeeee n(0)\r\n"),
            std::string::npos)
      << l;
}

TEST_F(Openings, ListCacheReplacesTheLeastUsed) {
  yk_test::Building b = line({3000}, {opening(100, 0, 200, 200)});
  for (int i = 0; i < 17; ++i) b.add_opening_list({opening(static_cast<int16_t>(i), 0, 10, 10)});
  b.write();
  ASSERT_EQ(m_init(), 0);
  WSeg* seg = calc_cell_wseg(calc_cell(2, 1, 1));
  Klist k{};
  for (int n = 1; n <= 16; ++n) {
    seg->opening_list = n;
    EXPECT_EQ(opn_klist_cache(2, 1, 1, &k), 1);
  }
  for (int n = 1; n <= 16; ++n) {  // every entry used once, entry 3 twice
    seg->opening_list = n;
    EXPECT_EQ(opn_klist_cache(2, 1, 1, &k), 0);
  }
  seg->opening_list = 4;
  opn_klist_cache(2, 1, 1, &k);
  seg->opening_list = 17;
  EXPECT_EQ(opn_klist_cache(2, 1, 1, &k), 1);
  EXPECT_EQ(k.openings[0].ref_x, 15);
  EXPECT_EQ(opn_state().cache[0].key, 17);  // the lowest index of the least used
  EXPECT_EQ(opn_state().cache[0].uses, 0);
  EXPECT_EQ(opn_state().cache[3].uses, 2);
  for (int32_t absent : {0, 99}) {  // a list number that names no record: an empty list
    seg->opening_list = absent;
    EXPECT_EQ(opn_klist_cache(2, 1, 1, &k), 1);
    EXPECT_EQ(k.count, 0);
  }
}

// An entry count beyond the list's five openings is not trusted.
TEST_F(Openings, EntryCountIsClamped) {
  yk_test::Building b = line({3000}, {opening(100, 0, 200, 200)});
  b.opening_lists.back().count = 40;
  run(b);
  EXPECT_EQ(ELMI(2, 1, 1)->FLG, 1);
}

}  // namespace
