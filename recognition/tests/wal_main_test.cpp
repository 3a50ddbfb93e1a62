// Wall step driver: the order of the passes, the neighbour table with merged nodes, the
// member, end-kind and column bits, the end thicknesses and the free girder ends.
#include "recognition/wal_main.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "recognition/auto_steps.h"
#include "recognition/testing/yk_test_fixture.h"

namespace {

bool g_tracing = false;
std::vector<std::string> g_traced;

}  // namespace

// The trace sink, read back while a test asks for it.
void fw_trace(const char* text) {
  if (g_tracing) g_traced.emplace_back(text);
}

namespace {

using Tp = std::pair<int, int>;

class WallStep : public yk_test::YkTest {
 protected:
  // A plan of three spans of 3 m along x, two along y, one storey: nx 9, ny 7, nz 2.
  yk_test::Building plan() {
    yk_test::Plan p;
    p.spans_x = {3000, 3000, 3000};
    p.spans_y = {3000, 3000};
    return yk_test::Building(p);
  }
  void load(const yk_test::Building& b) {
    b.write();
    ASSERT_EQ(m_init(), 0);
  }
  static Tp tp(int x, int y, int j) {
    const WlElm& e = *ELMI(static_cast<int16_t>(x), static_cast<int16_t>(y), 1);
    return {e.TP[j][0], e.TP[j][1]};
  }
  // One piece of the element at (x, y, 1) from a to b with the flags.
  static void piece(int x, int y, uint32_t flags, int32_t a, int32_t b, int32_t length) {
    WlElm& e = *ELMI(static_cast<int16_t>(x), static_cast<int16_t>(y), 1);
    ElmPiece& p = e.ELM[e.N++];
    p.P = flags;
    p.MP = a;
    p.EP = b;
    e.PT[1][0] = length;
  }
  // Neighbour tables, member bits and end kinds of every span cell of level 1.
  static void neighbours() {
    for (int16_t y = 0; y < auto_ny(); ++y)
      for (int16_t x = 0; x < auto_nx(); ++x)
        if ((x + y) % 2 == 1) {
          wal_neighbours(x, y, 1);
          wal_end_kinds(x, y, 1);
        }
  }
};

// The node at an element's end merged onto the next node: the neighbours are taken at the
// partner node, for a code away along the element and for one towards its left.
TEST_F(WallStep, MergedNodesMoveTheNeighbours) {
  struct Case {
    const char* name;
    int node_x, node_y;
    uint32_t code;
    int x, y;
    std::vector<std::pair<int, Tp>> want;
  };
  const Case cases[] = {
      {"+x at the end node", 3, 1, 0x20000000, 2, 1, {{7, {6, 1}}, {10, {5, 2}}, {11, {5, 0}}, {8, {3, 2}}}},
      {"+y at the end node", 3, 3, 0x80000000, 2, 3, {{8, {3, 6}}, {10, {4, 5}}, {12, {2, 5}}, {7, {4, 3}}}},
      {"back along: no change", 3, 1, 0x10000000, 2, 1, {{7, {4, 1}}, {10, {0, 0}}}},
      {"two code bits count as none", 3, 1, 0x30000000, 2, 1, {{7, {4, 1}}, {10, {0, 0}}}},
      {"the partner beyond carries the code back", 5, 1, 0x10000000, 2, 1, {{7, {6, 1}}, {10, {5, 2}}}},
      {"the node below carries +y", 3, 1, 0x80000000, 2, 3, {{9, {3, 0}}, {11, {4, 1}}, {13, {2, 1}}}},
      {"a neighbour outside the grid is none", 1, 3, 0x10000000, 1, 2, {{8, {0, 0}}, {10, {0, 0}}, {12, {0, 0}}, {7, {1, 4}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = plan();
    b.cell(c.node_x, c.node_y, 1).flags |= c.code;
    load(b);
    wal_neighbour_table(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), 1);
    for (const auto& [j, want] : c.want) EXPECT_EQ(tp(c.x, c.y, j), want) << j;
  }
}

TEST_F(WallStep, OuterAndRemovedCells) {
  yk_test::Building b = plan();
  b.cell(4, 3, 1).flags |= 0x8000000;
  b.wall(4, 3, 1, b.add_wall_list(1, 180));
  load(b);
  neighbours();
  for (int j = 0; j < 7; ++j) EXPECT_EQ(tp(0, 1, j), Tp(0, 0)) << j;
  EXPECT_EQ(tp(0, 1, 7), Tp(2, 1));
  for (int j = 7; j < 14; ++j) EXPECT_EQ(tp(8, 1, j), Tp(0, 0)) << j;
  EXPECT_EQ(tp(8, 1, 0), Tp(6, 1));
  const WlElm& gone = *ELMI(4, 3, 1);
  EXPECT_EQ(gone.P, 0);
  for (int j = 0; j < 14; ++j) EXPECT_EQ(tp(4, 3, j), Tp(0, 0)) << j;
  EXPECT_EQ(gone.BIT | gone.EBIT, 0);
  EXPECT_EQ(ELMI(2, 3, 1)->P, 1);
  EXPECT_EQ(ELMI(3, 2, 1)->P, 2);
}

// BIT: members around the ends; EBIT: neighbours that end at the shared node.
TEST_F(WallStep, MemberAndEndBits) {
  yk_test::Building b = plan();
  const int32_t wall = b.add_wall_list(1, 180), beam = b.add_beam_list(1, 300, 600);
  b.wall(6, 3, 1, wall);  // straight on at the end
  b.beam(5, 4, 1, beam);  // left at the end
  b.wall(3, 2, 1, wall);  // right at the start
  load(b);
  ELMI(4, 3, 1)->EBIT = 0x8000;  // bits are only added
  neighbours();
  const WlElm& e = *ELMI(4, 3, 1);
  EXPECT_EQ(e.BIT, 0x8 | 0x20 | 0x1);
  EXPECT_EQ(e.EBIT, 0x4 | 0x1 | 0x10 | 0x8000);
  EXPECT_EQ(ELMI(3, 4, 1)->EBIT, 0x4 | 0x2 | 0x20);
}

// A wall ending in a wall column between the columns of a 150-mm and a 180-mm wall takes
// half the thicker; a wall column straight on keeps the end as it is.
TEST_F(WallStep, EndThicknessFromTheCrossingWalls) {
  for (bool straight_on : {false, true}) {
    SCOPED_TRACE(straight_on ? "column straight on" : "no column straight on");
    restart();
    yk_test::Building b = plan();
    const int32_t w180 = b.add_wall_list(1, 180), w150 = b.add_wall_list(1, 150);
    b.wall(4, 3, 1, w180);
    b.wall(5, 4, 1, w150);  // left at the end node (5, 3): starts there
    b.wall(5, 2, 1, w180);  // right: ends there
    if (straight_on) b.wall(6, 3, 1, w180);
    load(b);
    neighbours();
    piece(4, 3, 0x1, 0, 400, 3000);
    piece(4, 3, 0x1, 2600, 3000, 3000);
    piece(5, 4, 0x1, 0, 400, 3000);
    piece(5, 2, 0x1, 2600, 3000, 3000);
    if (straight_on) piece(6, 3, 0x1, 0, 400, 3000);
    wal_column_bits(4, 3, 1);
    wal_end_thickness(4, 3, 1);
    const WlElm& e = *ELMI(4, 3, 1);
    EXPECT_EQ(e.BTS & 0x30, 0x30);
    EXPECT_EQ(e.WSID[1], straight_on ? 0 : 90);
    EXPECT_EQ(e.WSID[0], 0);
  }
}

// A girder free at its start marks its first piece, and the mark runs on along girders that
// meet straight on; a chain free at both ends keeps no mark.
TEST_F(WallStep, FreeGirderEnds) {
  struct Case {
    const char* name;
    bool second, support;
    uint32_t first_flags, second_flags;
  };
  const Case cases[] = {
      {"single girder", false, true, 0x4 | 0x80, 0},
      {"two girders straight on", true, true, 0x4 | 0x80, 0x4 | 0x80},
      {"free at both ends", true, false, 0x4, 0x4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = plan();
    const int32_t beam = b.add_beam_list(1, 300, 600), wall = b.add_wall_list(1, 180);
    b.beam(2, 1, 1, beam);
    const int end_x = c.second ? 5 : 3;
    if (c.second) b.beam(4, 1, 1, beam);
    if (c.support) b.wall(end_x, 2, 1, wall);
    load(b);
    neighbours();
    piece(2, 1, 0x4, 0, 3000, 3000);
    if (c.second) piece(4, 1, 0x4, 0, 3000, 3000);
    wal_free_ends_line(1, 1, 0);
    EXPECT_EQ(ELMI(2, 1, 1)->ELM[0].P, c.first_flags);
    if (c.second) {
      EXPECT_EQ(ELMI(4, 1, 1)->ELM[0].P, c.second_flags);
    }
  }
}

TEST_F(WallStep, PassesRunInTheirOrder) {
  load(plan());
  g_traced.clear();
  g_tracing = true;
  EXPECT_EQ(wal_main(), 0);
  g_tracing = false;
  std::vector<std::string> passes;
  for (const std::string& t : g_traced)
    if (t.rfind("wal_main(", 0) == 0) passes.push_back(t);
  const std::vector<std::string> want = {
      "wal_main(1) JIS_K\n",
      "wal_main(2) wal_neighbours\n",
      "wal_main(3) wal_neighbours\n",
      "wal_main(4) wal_shape_cell\n",
      "wal_main(5) wal_shape_cell\n",
      "wal_main(6) wal_enclosing_openings\n",
      "wal_main(7) wal_opening_pieces_all\n",
      "wal_main(8) wal_beams_on_thin_walls\n",
      "wal_main(9) wal_column_runs_all\n",
      "wal_main(10) wal_merge_sill_pieces\n",
      "wal_main(11) wal_fg_pieces\n",
      "wal_main(12) wal_write_ircg\n",
      "wal_main(13) wal_free_ends\n",
      "wal_main(14) wal_column_bits\n",
      "wal_main(15) wal_line_positions\n",
      "wal_main(16) wal_gl_lines\n",
      "wal_main(17) wal_piece_wall_loads\n",
      "wal_main(18) wal_line_origins\n",
      "wal_main(19) wal_line_piece_origin\n",
      "wal_main(20) wal_wall_quantities\n",
      "wal_main(21) wal_level_bottoms\n",
      "wal_main(22) wal_min_thickness\n",
      "wal_main(23) wal_gl_ends\n",
      "wal_main(24) use_tekkin\n",
  };
  EXPECT_EQ(passes, want);
  for (int z = 0; z < 2; ++z)
    for (int j = 0; j < 7; ++j) {
      const WlElm& outer = *ELMI(0, 3, static_cast<int16_t>(z));
      EXPECT_EQ(Tp(outer.TP[j][0], outer.TP[j][1]), Tp(0, 0)) << j;
    }
  EXPECT_EQ(ELMI(0, 3, 1)->P, 1);
  EXPECT_EQ(ELMI(3, 0, 0)->P, 2);
}

// Settings that cannot be read leave the step's copy zero.
TEST_F(WallStep, UnreadableSettingsLeaveZero) {
  yk_test::Building b = plan();
  b.jis_k.byte71 = 1;
  load(b);
  wal_main();
  EXPECT_EQ(wal_jis_k().byte71, 1);
  wfc_del(F_JIS_K);
  wal_main();
  EXPECT_EQ(wal_jis_k().byte71, 0);
}

}  // namespace
