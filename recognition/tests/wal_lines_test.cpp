// Girder lines: runs along a line and their breaks, the record and the piece marks, the
// depth excess of wall girders, and the end lengths against supporting pieces.
#include "recognition/wal_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/gl_elm.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;

namespace {

class GirderLines : public wal_test::WallFixture {
 protected:
  // Girders of 300 x 600 on the spans of line y 1, level 1, with the lengths given, and a
  // y span of 3000.
  static yk_test::Building girders(std::vector<int32_t> spans) {
    yk_test::Plan p;
    p.spans_x = std::move(spans);
    p.spans_y = {3000};
    p.storeys = {2700};
    yk_test::Building b(p);
    for (WSeg& s : b.segs) s.wall_column = 0;
    b.add_beam_list(1, 300, 600);
    return b;
  }
  static void beams_on(yk_test::Building& b, std::vector<int> xs, int32_t list = 1) {
    for (int x : xs) b.beam(x, 1, 1, list);
  }
  // The element positions and the girder lines, on shapes already made.
  static void lines() {
    wfc_del(F_GL_ELM);
    for (int16_t y = 1; y < auto_ny() - 1; y += 2)
      for (int16_t z = 0; z < auto_nz(); ++z) wal_line_positions(0, y, z, 0);
    wal_gl_lines();
  }
  static std::vector<int> marks(int x) {
    std::vector<int> out;
    const WlElm& e = elm(x);
    for (int i = 0; i < e.N; ++i) out.push_back(static_cast<int>(e.ELM[i].P & 0x700));
    return out;
  }
};

TEST_F(GirderLines, ThreeSpansMakeOneLine) {
  yk_test::Building b = girders({3000, 3600, 3000});
  beams_on(b, {2, 4, 6});
  load(b);
  shapes();
  lines();
  const std::vector<GlElm> r = read_table<GlElm>(F_GL_ELM);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(std::vector<int>(r[0].L, r[0].L + 3), (std::vector<int>{9600, 600, 300}));
  EXPECT_EQ(r[0].FRD, 0);
  EXPECT_EQ(r[0].MD_L[0] | r[0].MD_L[1], 0);
  for (uint8_t byte : r[0].reserved) EXPECT_EQ(byte, 0);
  EXPECT_EQ(marks(2), std::vector<int>{0x100});
  EXPECT_EQ(marks(4), std::vector<int>{0x400});
  EXPECT_EQ(marks(6), std::vector<int>{0x200});
  EXPECT_EQ(elm(2).ELM[0].GL_MP, 0);
  EXPECT_EQ(elm(4).ELM[0].GL_MP, 3000);
  EXPECT_EQ(elm(6).ELM[0].GL_MP, 6600);
  EXPECT_EQ(elm(6).MP, 6600);
  EXPECT_EQ(elm(8).MP, 9600);
}

TEST_F(GirderLines, WallColumnsMakeNoLine) {
  yk_test::Building b = girders({3000, 3000});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.wall(4, 1, 1, wall);
  load(b);
  shapes();
  lines();
  EXPECT_TRUE(read_table<GlElm>(F_GL_ELM).empty());
}

// What meets the inner node (3, 1) or the second span decides whether the line goes on.
TEST_F(GirderLines, Breaks) {
  struct Case {
    const char* name;
    int framing;           // 0 none, 1 a girder on the y span at the node, 2 a wall there
    int16_t second_width;  // width of the girder of the second span
    int removed;           // 1 the second span is removed, a third span carries a girder
    size_t records;
  };
  const Case cases[] = {
      {"girder framing in", 1, 300, 0, 3},  // the girder framing in is a line of its own
      {"wall column at the node", 2, 300, 0, 1},
      {"width change", 0, 350, 0, 2},
      {"removed cell in the middle", 0, 300, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = girders({3000, 3000, 3000});
    const int32_t wide = b.add_beam_list(1, c.second_width, 600);
    b.beam(2, 1, 1, 1);
    if (c.removed) {
      b.cell(4, 1, 1).flags |= 0x8000000;
      b.beam(6, 1, 1, 1);
    } else {
      b.beam(4, 1, 1, wide);
    }
    if (c.framing == 1) b.beam(3, 2, 1, 1);
    if (c.framing == 2) b.wall(3, 2, 1, b.add_wall_list(1, kThickness));
    load(b);
    shapes();
    lines();
    EXPECT_EQ(read_table<GlElm>(F_GL_ELM).size(), c.records);
  }
}

// With the column bits of the wall step set: a wall column beside the start of a girder (on
// the perpendicular span at the inner node) splits the line there; one straight on, in the
// line itself, leaves the girders after it one line.
TEST_F(GirderLines, WallColumnBitsAtTheStart) {
  struct Case {
    const char* name;
    bool perpendicular;  // the wall on the y span at node (3, 1), else on the x span (2, 1)
    uint16_t bit;        // the column bit element (4, 1) gets at its start
    size_t records;
  };
  const Case cases[] = {
      {"perpendicular wall column at the inner node", true, 0x2, 2},
      {"wall column in line before the girders", false, 0x4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = girders({3000, 3000, 3000});
    const int32_t wall = b.add_wall_list(1, kThickness);
    if (c.perpendicular) {
      beams_on(b, {2, 4, 6});
      b.wall(3, 2, 1, wall);
    } else {
      b.wall(2, 1, 1, wall);
      beams_on(b, {4, 6});
    }
    load(b);
    shapes();
    for (int16_t z = 0; z < auto_nz(); ++z)
      for (int16_t y = 0; y < auto_ny(); ++y)
        for (int16_t x = 0; x < auto_nx(); ++x)
          if ((x + y) % 2 == 1) wal_column_bits(x, y, z);
    EXPECT_EQ(elm(4).BTS & 0x0F07, c.bit);
    lines();
    EXPECT_EQ(read_table<GlElm>(F_GL_ELM).size(), c.records);
  }
}

// A deeper wall girder joins the line: the line keeps the least depth, the excess goes to
// the wall above.
TEST_F(GirderLines, DeeperWallGirder) {
  yk_test::Building b = girders({3000, 3000});
  beams_on(b, {2, 4});
  load(b);
  shapes();
  ElmPiece& p = elm(4).ELM[0];
  p.P = 0x2;
  p.OT[1] = 900;
  p.ZA[1][1] = 100;
  lines();
  const std::vector<GlElm> r = read_table<GlElm>(F_GL_ELM);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].L[1], 600);
  EXPECT_EQ(p.P & 0x10u, 0x10u);
  EXPECT_EQ(v3(p.ZA[1]), (std::vector<int>{3000, 400, 300}));
  EXPECT_EQ(p.OT[1], 600);
}

// A top edge bent by less than 0.1 degree keeps the line, by more breaks it.
TEST_F(GirderLines, TopEdgeAngle) {
  for (int rise : {5, 6}) {  // 0.0955 and 0.1146 degrees over 3000
    SCOPED_TRACE(rise);
    restart();
    yk_test::Building b = girders({3000, 3000});
    beams_on(b, {2, 4});
    load(b);
    shapes();
    elm(4).PT[2][1] += rise;
    lines();
    EXPECT_EQ(read_table<GlElm>(F_GL_ELM).size(), rise == 5 ? 1u : 2u);
  }
}

TEST_F(GirderLines, NodeBeamElementHasItsOwnRecord) {
  yk_test::Building b = girders({3000, 3000, 3000});
  beams_on(b, {2, 4, 6});
  load(b);
  shapes();
  elm(4).CGB = 1;
  lines();
  EXPECT_EQ(read_table<GlElm>(F_GL_ELM).size(), 3u);
  EXPECT_EQ(elm(4).ELM[0].GL_REC, 1);
  EXPECT_EQ(elm(4).ELM[0].P & 0x700u, 0u);
}

// A line that ends on removed cells while its run is open still gets its record.
TEST_F(GirderLines, RunOpenAtARemovedEnd) {
  yk_test::Building b = girders({3000, 3000, 3000});
  b.beam(2, 1, 0, 1);  // record 0, on level 0
  beams_on(b, {2, 4});
  b.cell(6, 1, 1).flags |= 0x8000000;
  b.cell(8, 1, 1).flags |= 0x8000000;
  load(b);
  shapes();
  lines();
  const std::vector<GlElm> r = read_table<GlElm>(F_GL_ELM);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].L[0], 6000);
  EXPECT_EQ(elm(2).ELM[0].GL_REC, 1);
  EXPECT_EQ(elm(4).ELM[0].GL_REC, 1);
}

// End lengths with GL_END_SW 1 and GL_END_DIV 4 of a 600-deep girder ending against a wall
// column: half the column, at most 150.
TEST_F(GirderLines, EndLengths) {
  struct Case {
    const char* name;
    int16_t st0, ot0;
    uint32_t extra;
    int16_t want;
  };
  const Case cases[] = {
      {"ST 500", 500, 1000, 0, 150},
      {"ST 200", 200, 1000, 0, 100},
      {"ST 0, OT 450", 0, 450, 0, 150},
      {"transfer record", 500, 1000, 0x40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    yk_test::Building b = girders({3000});
    b.jis_k.gl_end_sw = 1;
    b.jis_k.gl_end_div = 4;
    load(b);
    shapes();
    WlElm& e = elm(2);
    e.N = 2;
    e.ELM[0].P = 0x4 | c.extra, e.ELM[0].MP = 0, e.ELM[0].EP = 2000;
    set(e.ELM[0].OT, 2000, 600, 300);
    e.ELM[1].P = 0x1, e.ELM[1].MP = 2000, e.ELM[1].EP = 3000;
    set(e.ELM[1].OT, c.ot0, 2700, 300);
    e.ELM[1].ST[0] = c.st0;
    lines();
    EXPECT_EQ(wal_gl_ends(), 0);
    EXPECT_EQ(e.ELM[0].MD_L[1], c.want);
    EXPECT_EQ(e.ELM[1].MD_L[0], c.want);
    EXPECT_EQ(e.ELM[0].MD_L[0], 0);
    EXPECT_EQ(read_table<GlElm>(F_GL_ELM).at(0).MD_L[1], c.want);
  }
}

// The wall straight on at the girder's start counts only within 1 degree in plan.
TEST_F(GirderLines, EndLengthAgainstTheNextElement) {
  for (int shift : {26, 79}) {  // 0.50 and 1.51 degrees
    SCOPED_TRACE(shift);
    restart();
    yk_test::Building b = girders({3000, 3000});
    b.jis_k.gl_end_sw = 1;
    b.jis_k.gl_end_div = 4;
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    b.beam(4, 1, 1, 1);
    b.node(5, 1, 1).y += shift;
    load(b);
    shapes();
    lines();
    wal_gl_ends();
    EXPECT_EQ(elm(4).ELM[0].MD_L[0], shift == 26 ? 150 : 0);
  }
}

TEST_F(GirderLines, NodeShift) {
  yk_test::Building b = girders({3000});
  b.cell(1, 1, 1).flags |= 0x20000000;
  b.cell(3, 1, 1).flags |= 0x80000000;
  b.cell(1, 3, 1).flags |= 0x30000000;
  load(b);
  int dx, dy;
  wal_node_shift(1, 1, 1, &dx, &dy);
  EXPECT_EQ(std::vector<int>({dx, dy}), std::vector<int>({2, 0}));
  wal_node_shift(3, 1, 1, &dx, &dy);
  EXPECT_EQ(std::vector<int>({dx, dy}), std::vector<int>({0, 2}));
  wal_node_shift(1, 3, 1, &dx, &dy);
  EXPECT_EQ(std::vector<int>({dx, dy}), std::vector<int>({0, 0}));
}

}  // namespace
