// Wall quantity records and wall-piece passes: walls as runs of wall columns with their end
// lengths and foundation bits, level totals, beams on thin walls, the column-run split and
// the element origins along the lines.
#include "recognition/wal_quantities.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/warn.h"
#include "common/tables/wk_elm.h"
#include "common/tables/wk_ttl.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;

namespace {

class WallQuantities : public wal_test::WallFixture {};

TEST_F(WallQuantities, OneWallAndTheLevelTotals) {
  yk_test::Building b = line({3000}, {2700, 2700});
  b.wall(2, 1, 1, b.add_wall_list(1, 150));
  load(b);
  shapes();
  wal_wall_quantities();
  const std::vector<WkElm> w = read_table<WkElm>(F_WK_ELM);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].t, 150);
  EXPECT_EQ(w[0].l, 3000);
  EXPECT_FLOAT_EQ(w[0].wa, 4500.0f);
  EXPECT_EQ(w[0].sp, 0);
  EXPECT_EQ(elm(2).ELM[0].WK_REC, 0);
  const std::vector<WkTtl> t = read_table<WkTtl>(F_WK_TTL);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_FLOAT_EQ(t[0].ttl[0], 4500.0f);
  EXPECT_FLOAT_EQ(t[0].ttl[1], 0.0f);
  EXPECT_FLOAT_EQ(t[1].ttl[0], 0.0f);  // level 2 has no walls
  EXPECT_FLOAT_EQ(t[1].ttl[1], 0.0f);
}

// Columns of neighbouring elements meeting at the node are one wall: the end length of the
// first element's end counts, the second element's start does not (it continues the wall).
TEST_F(WallQuantities, ColumnsMeetingAtANodeAreOneWall) {
  yk_test::Building b = line({3000, 3000});
  const int32_t wall = b.add_wall_list(1, 150);
  b.wall(2, 1, 1, wall);
  b.wall(4, 1, 1, wall);
  load(b);
  shapes();
  elm(2).WSID[0] = 40;
  elm(2).WSID[1] = 50;
  elm(4).WSID[0] = 60;
  wal_wall_quantities();
  const std::vector<WkElm> w = read_table<WkElm>(F_WK_ELM);
  ASSERT_EQ(w.size(), 1u);
  EXPECT_EQ(w[0].l, 40 + 3000 + 50 + 3000);
  EXPECT_EQ(elm(4).ELM[0].WK_REC, 0);
}

// Two columns with a gap are two walls.
TEST_F(WallQuantities, GapMakesTwoWalls) {
  yk_test::Building b = line({3600});
  b.wall(2, 1, 1, b.add_wall_list(1, 150));
  b.opening(2, 1, 1, b.add_opening_list({window(900, 0, 1800, 2000)}));
  load(b);
  shapes();
  wal_wall_quantities();
  const std::vector<WkElm> w = read_table<WkElm>(F_WK_ELM);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(elm(2).ELM[2].WK_REC, 1);
}

// A wall on a foundation girder with no wall beside it below has both foundation bits.
TEST_F(WallQuantities, EndsOnAFoundationGirder) {
  yk_test::Building b = line({3000});
  b.wall(2, 1, 1, b.add_wall_list(1, 150));
  b.beam(2, 1, 0, b.add_beam_list(2, 400, 1200));
  load(b);
  shapes();
  wal_wall_quantities();
  EXPECT_EQ(read_table<WkElm>(F_WK_ELM).at(0).sp, 0x3);
}

TEST_F(WallQuantities, BeamsOnThinWalls) {
  struct Case {
    const char* name;
    int16_t wall_kind, t, beam_kind;
    uint32_t flags;
    bool warned;
  };
  const Case cases[] = {
      {"110 bearing under a girder", 1, 110, 1, 0x4 | 0x18, true},
      {"110 bearing under a beam", 1, 110, 3, 0x800 | 0x18, true},
      {"non-bearing", 2, 200, 1, 0x4 | 0x18, false},
      {"120 bearing", 1, 120, 1, 0x21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = line({3000});
    b.wall(2, 1, 1, b.add_wall_list(c.wall_kind, c.t));
    const int32_t beam = b.add_beam_list(c.beam_kind, 300, 500);
    b.beam(2, 1, 1, beam);
    load(b);
    shapes();
    wal_beams_on_thin_walls();
    const ElmPiece& p = elm(2).ELM[0];
    EXPECT_EQ(p.P, c.flags);
    EXPECT_EQ(warn_state().record.flag[kWalBeamOnThinWall], c.warned ? 1 : 0);
    if (c.flags != 0x21) {
      EXPECT_EQ(v3(p.OT), (std::vector<int>{3000, 500, 300}));
      EXPECT_EQ(p.LST, beam);
      EXPECT_EQ(p.STLST, 500);
      EXPECT_EQ(v3(p.ZA[0]), (std::vector<int>{3000, 1100, 300}));
      EXPECT_EQ(v3(p.ZA[1]), (std::vector<int>{3000, 1100, 300}));
    }
  }
}

// A 900-mm column whose first 300 mm stand on a column below.
TEST_F(WallQuantities, ColumnRunSplit) {
  yk_test::Building b = line({3000});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 1200, 1200)}));
  load(b);
  shapes();
  WlElm& e = elm(2);
  ASSERT_EQ(e.N, 3);
  const ElmPiece after = e.ELM[1];
  WalColumnRuns runs;
  runs.m = 2;
  runs.run[0] = {1, 300, 0};
  runs.run[1] = {2, 600, 300};
  wal_column_run_split(2, 1, 1, runs);
  ASSERT_EQ(e.N, 4);
  EXPECT_EQ(e.ELM[0].P, 0x1u);
  EXPECT_EQ(v3(e.ELM[0].OT), (std::vector<int>{300, 2700, kThickness}));
  EXPECT_EQ(e.ELM[0].EP, 300);
  EXPECT_EQ(e.ELM[1].P, 0x2u | 0x18u);
  EXPECT_EQ(e.ELM[1].MP, 300);
  EXPECT_EQ(e.ELM[1].EP, 900);
  EXPECT_EQ(v3(e.ELM[1].OT), (std::vector<int>{600, 1350, kThickness}));
  EXPECT_EQ(e.ELM[1].SPLIT_MARK, 1);
  EXPECT_EQ(e.ELM[1].LST, wall);
  EXPECT_EQ(v3(e.ELM[1].ZA[0]), (std::vector<int>{600, 675, kThickness}));
  EXPECT_EQ(v3(e.ELM[1].ZA[1]), (std::vector<int>{600, 675, kThickness}));
  EXPECT_EQ(std::memcmp(&e.ELM[2], &after, sizeof after), 0);

  // A split past the 22 pieces of an element is refused.
  e.N = 21;
  wfc_log(nullptr);
  runs.m = 3;
  runs.run[2] = {1, 100, 900};
  wal_column_run_split(2, 1, 1, runs);
  EXPECT_EQ(e.N, 21);
  EXPECT_NE(log().find("wal_column_run_split() too many pieces (2,1,1)"), std::string::npos);
}

TEST_F(WallQuantities, OriginsAndBottoms) {
  yk_test::Building b = line({3000, 3000}, {2700, 3000});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.wall(4, 1, 1, wall);
  load(b);
  shapes();
  for (int16_t z = 0; z < 3; ++z) wal_line_positions(0, 1, z, 0);
  wal_line_origins();
  wal_kx();
  EXPECT_NE(log().find("xo[0] yo[0]"), std::string::npos);
  EXPECT_EQ(elm(4).PT[4][1], 3000);
  EXPECT_EQ(elm(4).KX, 3000);
  EXPECT_EQ(elm(0).PT[4][1], 0);
  for (int16_t x = 2; x < auto_nx(); x += 2) wal_level_bottoms(x, 1, 0);
  EXPECT_EQ(elm(2, 1, 0).PT[4][0], 0);
  EXPECT_EQ(elm(2, 1, 1).PT[4][0], 0);
  EXPECT_EQ(elm(2, 1, 2).PT[4][0], 2700);
  EXPECT_EQ(elm(0, 1, 2).PT[4][0], 2700);
  // An outline that starts on a slant moves its pieces to 0; a vertical start keeps them.
  WlElm& e = elm(4);
  e.PT[3][0] = 200;
  e.ELM[0].MP = 200;
  wal_line_piece_origin(0, 1, 1, 0);
  EXPECT_EQ(e.ELM[0].MP, 0);
  EXPECT_EQ(e.ELM[0].EP, 2800);
  EXPECT_EQ(e.MP, 3200);
  EXPECT_EQ(elm(2).ELM[0].MP, 0);
  EXPECT_EQ(elm(2).MP, 0);
}

}  // namespace
