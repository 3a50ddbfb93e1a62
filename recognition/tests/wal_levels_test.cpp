// Pieces matched between levels: the foundation girder cut under the wall above it, and the
// column runs of a wall over the wall columns one level down.
#include "recognition/wal_levels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/memory.h"
#include "recognition/tests/wal_fixture.h"

namespace {

class Levels : public wal_test::WallFixture {
 protected:
  struct Piece {
    uint32_t P;
    int32_t MP, EP;
    bool operator==(const Piece&) const = default;
  };
  static std::vector<Piece> pieces(int x, int z) {
    std::vector<Piece> out;
    const WlElm& e = elm(x, 1, z);
    for (int i = 0; i < e.N; ++i) out.push_back({e.ELM[i].P & 0x101F, e.ELM[i].MP, e.ELM[i].EP});
    return out;
  }
  // Hand-made pieces of the element at (x, 1, z): wall columns unless a flag is given.
  static void set_pieces(int x, int z, const std::vector<Piece>& ps) {
    WlElm& e = elm(x, 1, z);
    e.N = static_cast<uint8_t>(ps.size());
    for (size_t i = 0; i < ps.size(); ++i) {
      ElmPiece& p = e.ELM[i];
      p = ElmPiece{};
      p.P = ps[i].P, p.MP = ps[i].MP, p.EP = ps[i].EP;
      set(p.OT, ps[i].EP - ps[i].MP, 2700, kThickness);
    }
  }
};

TEST_F(Levels, FoundationGirderFollowsTheWallAbove) {
  yk_test::Building b = line({3000});
  const int32_t fg = b.add_beam_list(2, 400, 1200);
  b.beam(2, 1, 0, fg);
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  b.opening(2, 1, 1, b.add_opening_list({window(600, 0, 1800, 2000)}));
  load(b);
  shapes();
  ASSERT_EQ(elm(2).N, 3);
  elm(2, 1, 0).ELM[0].P |= 0x80;
  wal_fg_pieces(2, 1, 0, 0);
  EXPECT_EQ(pieces(2, 0), (std::vector<Piece>{{0x1001, 0, 600}, {0x1004, 600, 2400}, {0x1001, 2400, 3000}}));
  for (int i = 0; i < 3; ++i) {
    const ElmPiece& p = elm(2, 1, 0).ELM[i];
    EXPECT_EQ(v3(p.OT), (std::vector<int>{p.EP - p.MP, 1200, 400}));
    EXPECT_EQ(p.LST, fg);
    EXPECT_EQ(p.P & 0xC0u, 0u);
  }
}

TEST_F(Levels, FoundationGirderWithNothingAbove) {
  yk_test::Building b = line({3000});
  b.beam(2, 1, 0, b.add_beam_list(2, 400, 1200));
  load(b);
  shapes();
  wal_fg_pieces(2, 1, 0, 0);
  EXPECT_EQ(pieces(2, 0), (std::vector<Piece>{{0x1004, 0, 3000}}));
}

// An outline above that starts on a slant takes no gap piece before its first piece when
// the element two cells back ends with a wall column; past 22 pieces nothing changes.
TEST_F(Levels, SlantStartAndTooManyPieces) {
  for (bool column_back : {false, true}) {
    SCOPED_TRACE(column_back);
    restart();
    yk_test::Building b = line({3000});
    b.beam(2, 1, 0, b.add_beam_list(2, 400, 1200));
    load(b);
    shapes();
    set_pieces(2, 1, {{0x1, 200, 3000}});
    elm(2).PT[3][0] = 200;
    if (column_back) set_pieces(0, 1, {{0x1, -5000, 0}});
    wal_fg_pieces(2, 1, 0, 0);
    if (column_back) {
      EXPECT_EQ(pieces(2, 0), (std::vector<Piece>{{0x1001, 200, 3000}}));
    } else {
      EXPECT_EQ(pieces(2, 0), (std::vector<Piece>{{0x1004, 0, 200}, {0x1001, 200, 3000}}));
    }
  }
  std::vector<Piece> many;
  for (int k = 0; k < 12; ++k) many.push_back({0x1, 200 * k + 50, 200 * k + 150});
  set_pieces(2, 1, many);
  elm(2).PT[3][0] = 0;
  const std::vector<Piece> before = pieces(2, 0);
  wfc_log(nullptr);
  wal_fg_pieces(2, 1, 0, 0);
  EXPECT_EQ(pieces(2, 0), before);
  EXPECT_NE(log().find("wal_fg_pieces() too many pieces (2,1,0)"), std::string::npos);
}

// A 900-mm column standing 300 mm on a column below: a column over the overlap, a wall
// girder elsewhere, in order along the element.
TEST_F(Levels, ColumnRuns) {
  struct Case {
    const char* name;
    int run_sw;
    int32_t below_from, below_to;
    std::vector<Piece> want;
  };
  const Case cases[] = {
      {"overlap at the start", 2, 0, 300, {{0x1, 0, 300}, {0x1A, 300, 900}, {0x1, 2000, 3000}}},
      {"overlap at the end", 2, 600, 900, {{0x1A, 0, 600}, {0x1, 600, 900}, {0x1, 2000, 3000}}},
      {"switch off", 1, 0, 300, {{0x1, 0, 900}, {0x1, 2000, 3000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = line({3000}, {2700, 2700, 2700});
    b.jis_k.col_run_sw = static_cast<uint8_t>(c.run_sw);
    const int32_t wall = b.add_wall_list(1, kThickness);
    for (int z = 1; z <= 2; ++z) b.wall(2, 1, z, wall);
    load(b);
    shapes();
    wal_jis_k() = b.jis_k;
    set_pieces(2, 1, {{0x1, c.below_from, c.below_to}, {0x1, 2000, 3000}});
    set_pieces(2, 2, {{0x1, 0, 900}, {0x1, 2000, 3000}});
    // Level 1 stands on level 0 and is never split.
    set_pieces(2, 0, {{0x1, 0, 100}});
    wal_column_runs_all();
    EXPECT_EQ(pieces(2, 2), c.want);
    EXPECT_EQ(pieces(2, 1), (std::vector<Piece>{{0x1, c.below_from, c.below_to}, {0x1, 2000, 3000}}));
  }
}

TEST_F(Levels, MapThatCannotBeHad) {
  yk_test::Building b = line({3000}, {2700, 2700});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.wall(2, 1, 2, wall);
  load(b);
  shapes();
  verta_test::answer_boxes_with({"Escape"});
  plat::mem_fail_nth(1);
  EXPECT_EQ(wal_column_runs(2, 1, 2), -1);
  plat::set_input_feed(nullptr);
  ASSERT_EQ(verta_test::boxes_seen().size(), 1u);
  EXPECT_EQ(verta_test::boxes_seen()[0].text, "壁自動(4) Malloc Error!");
  EXPECT_EQ(elm(2, 1, 2).N, 1);
}

}  // namespace
