// Node beams and transfer records: cantilever elements in empty spans, sub-girder entries
// where a beam with an offset lands, the joint rule, and the refusals.
#include "recognition/wal_ircg.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tables/ircg.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;

namespace {

class NodeBeams : public wal_test::WallFixture {
 protected:
  static constexpr int16_t kAngle = 123;

  // Two spans each way; the beam list (kind k, 300 x 600) is list 1.
  static yk_test::Building grid(int16_t kind = 1) {
    yk_test::Building b([] {
      yk_test::Plan q;
      q.spans_x = {3000, 3000};
      q.spans_y = {3000, 3000};
      q.storeys = {2700};
      return q;
    }());
    for (WSeg& s : b.segs) s.wall_column = 0;
    b.add_beam_list(kind, 300, 600);
    return b;
  }
  static void beam(yk_test::Building& b, int x, int y, int entry, int16_t length, int16_t direction,
                   int16_t offset = 0) {
    b.node_beam(x, y, 1, entry, 1, length, direction);
    CantileverBeamSlot& s = b.node(x, y, 1).cantilever[entry];
    s.angle = kAngle;
    (direction == 0 || direction == 2 ? s.panel_b : s.panel_a) = offset;
  }
  static std::vector<int> record(const Ircg& r) {
    return {r.P[0], r.P[1], r.P[2], r.N, r.EP[0], r.EP[1], r.EP[2], r.EN, r.ECN, r.F};
  }
  void run(const yk_test::Building& b, int x, int y) {
    load(b);
    shapes();
    wfc_del(F_IRCG);
    wal_ircg_reset();
    wal_write_ircg(static_cast<int16_t>(x), static_cast<int16_t>(y), 1);
  }
};

TEST_F(NodeBeams, CantileverInAnEmptySpan) {
  for (int16_t kind : {1, 2}) {
    SCOPED_TRACE(kind);
    restart();
    yk_test::Building b = grid(kind);
    beam(b, 1, 1, 0, 1200, 0);
    b.wall(1, 2, 1, b.add_wall_list(1, kThickness));
    run(b, 1, 1);
    const WlElm& e = elm(2, 1);
    ASSERT_EQ(e.N, 1);
    EXPECT_EQ(e.ELM[0].P, (kind == 2 ? 0x1000u : 0x4u) | 0x40u);
    EXPECT_EQ(e.ELM[0].MP, 0);
    EXPECT_EQ(e.ELM[0].EP, 1200);
    EXPECT_EQ(v3(e.ELM[0].OT), (std::vector<int>{1200, 600, 300}));
    EXPECT_EQ(e.CGB, 1);
    EXPECT_EQ(e.R, kAngle);
    EXPECT_EQ(e.ELM[0].IREC, 0);
    const std::vector<Ircg> r = read_table<Ircg>(F_IRCG);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(record(r[0]), (std::vector<int>{1, 1, 1, 0, 2, 1, 1, 0, 0, 0}));
    // The wall on the left of the element's start node learns of the beam.
    EXPECT_EQ(elm(1, 2).BIT & 0x1, 0x1);
  }
}

TEST_F(NodeBeams, SpanWithAWallTakesNothing) {
  yk_test::Building b = grid();
  beam(b, 1, 1, 0, 1200, 0);
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  run(b, 1, 1);
  EXPECT_EQ(elm(2, 1).N, 1);
  EXPECT_EQ(elm(2, 1).ELM[0].P, 0x1u);
  EXPECT_TRUE(read_table<Ircg>(F_IRCG).empty());
}

TEST_F(NodeBeams, MinusXFromTheFirstLineGoesIntoTheMargin) {
  yk_test::Building b = grid();
  beam(b, 1, 1, 0, 1200, 2);
  run(b, 1, 1);
  const WlElm& e = elm(0, 1);
  ASSERT_EQ(e.N, 1);
  EXPECT_EQ(e.ELM[0].P, 0x4u | 0x80u);
  EXPECT_EQ(e.ELM[0].MP, -1200);
  EXPECT_EQ(e.ELM[0].EP, 0);
  EXPECT_EQ(e.CGB, 2);
  EXPECT_EQ(e.R, 18000 + kAngle);
}

// An offset lands the beam across the element on the line along y: from its start, or back
// from its end; entry 1 is marked in the entry.
TEST_F(NodeBeams, OffsetsLandOnPieces) {
  struct Case {
    const char* name;
    int entry;
    int16_t offset;
    int target_y;
    int off;
    int flags;
  };
  const Case cases[] = {
      {"+1500 above", 0, 1500, 4, 1500, 0},
      {"-1500 below", 0, -1500, 2, 1500, 0x2},
      {"entry 1", 1, 1500, 4, 1500, 0x1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    opn_reset();
    yk_test::Building b = grid();
    const int32_t wall = b.add_wall_list(1, kThickness);
    b.wall(3, 2, 1, wall);
    b.wall(3, 4, 1, wall);
    beam(b, 3, 3, c.entry, 800, 0, c.offset);
    run(b, 3, 3);
    const ElmPiece& p = elm(3, c.target_y).ELM[0];
    ASSERT_EQ(p.CGA_N, 1);
    EXPECT_EQ(p.CGA[0].OFF, c.off);
    EXPECT_EQ(p.CGA[0].CGA_FLG, c.flags);
    EXPECT_EQ(p.CGA[0].LST, 1);
    EXPECT_EQ(p.CGA[0].R, kAngle);
    EXPECT_EQ(v3(p.CGA[0].OT), (std::vector<int>{800, 600, 300}));
    const std::vector<Ircg> r = read_table<Ircg>(F_IRCG);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(record(r[0]), (std::vector<int>{3, 3, 1, c.entry, 3, c.target_y, 1, 0, 0, 1}));
  }
}

// A landing on a joint goes to a wall column before it, else to the later piece; before the
// first piece, or on a piece with four entries, nothing is placed.
TEST_F(NodeBeams, CarryingPiece) {
  struct Case {
    const char* name;
    uint32_t first_flags;
    int32_t first_start;
    int16_t entries;
    int piece;  // -1 refused
  };
  const Case cases[] = {
      {"joint after a wall column", 0x1, 0, 0, 0},
      {"joint after a girder", 0x4, 0, 0, 1},
      {"before the first piece", 0x1, 600, 0, -1},
      {"a fifth entry", 0x4, 0, 4, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = grid();
    beam(b, 3, 1, 0, 800, 0, 500);
    load(b);
    shapes();
    WlElm& e = elm(3, 2);
    e.N = 2;
    e.ELM[0].P = c.first_flags, e.ELM[0].MP = c.first_start, e.ELM[0].EP = 500;
    e.ELM[1].P = 0x4, e.ELM[1].MP = 500, e.ELM[1].EP = 3000;
    e.ELM[1].CGA_N = c.entries;
    wfc_log(nullptr);
    wfc_del(F_IRCG);
    wal_ircg_reset();
    wal_write_ircg(3, 1, 1);
    const std::vector<Ircg> r = read_table<Ircg>(F_IRCG);
    if (c.piece < 0) {
      EXPECT_TRUE(r.empty());
      EXPECT_NE(log().find("wal_write_ircg() node beam not placed (3,1,1)[0]"), std::string::npos);
      EXPECT_EQ(e.ELM[1].CGA_N, c.entries);
    } else {
      ASSERT_EQ(r.size(), 1u);
      EXPECT_EQ(r[0].EN, c.piece);
      EXPECT_EQ(e.ELM[c.piece].CGA_N, 1);
    }
  }
}

}  // namespace
