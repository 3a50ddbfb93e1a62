// Element shapes, narrow wall columns and enclosing-opening groups: outlines in the element
// plane, the pieces of walls, beams and openings, the conversions of slender wall columns
// and the merge of sill pieces.
#include "recognition/wal_shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "recognition/tests/wal_fixture.h"
#include "recognition/wal_columns.h"

namespace {

class Shapes : public wal_test::WallFixture {
 protected:
  // A 3600-mm wall with a window from 900 to 2700, sill 900, top 2100.
  yk_test::Building window_wall() {
    yk_test::Building b = line({3600});
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 1800, 1200)}));
    return b;
  }
};

TEST_F(Shapes, PlainWall) {
  yk_test::Building b = line({3600});
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  load(b);
  shapes();
  const WlElm& e = elm(2);
  ASSERT_EQ(e.N, 1);
  const ElmPiece& p = e.ELM[0];
  EXPECT_EQ(p.P, 0x1u);
  EXPECT_EQ(p.MP, 0);
  EXPECT_EQ(p.EP, 3600);
  EXPECT_EQ(v3(p.OT), (std::vector<int>{3600, 2700, kThickness}));
  EXPECT_EQ(p.ST[0], 3600);
  EXPECT_EQ(e.KJ, 0);
  EXPECT_EQ(pt(e.PT[2]), (std::vector<int>{3600, 2700}));
  EXPECT_EQ(pt(e.PT[3]), (std::vector<int>{0, 2700}));
  // The outer cells get their 5000-mm dummy outlines.
  EXPECT_EQ(pt(elm(0).PT[0]), (std::vector<int>{-5000, 0}));
  EXPECT_EQ(pt(elm(0).PT[2]), (std::vector<int>{0, 2700}));
  EXPECT_EQ(pt(elm(0).PT[3]), (std::vector<int>{-5000, 2700}));
  EXPECT_EQ(pt(elm(4).PT[1]), (std::vector<int>{5000, 0}));
  EXPECT_EQ(pt(elm(4).PT[2]), (std::vector<int>{5000, 2700}));
  EXPECT_EQ(pt(elm(4).PT[3]), (std::vector<int>{0, 2700}));
  EXPECT_EQ(elm(4).O_PT[0], 3600);
  EXPECT_EQ(elm(4).O_PT[2], 0);
}

// A window cuts the wall into two piers and the piece over and under it; the three piece
// records are compared byte for byte with the records worked out by hand.
TEST_F(Shapes, WindowPiecesMatchTheGoldenRecords) {
  load(window_wall());
  shapes();
  const WlElm& e = elm(2);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.ELM[1].P, 0x2u | 0x8u | 0x80000u);
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/recognition/tests/data/window_pieces.bin", std::ios::binary);
  const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(golden.size(), 3 * sizeof(ElmPiece));
  EXPECT_EQ(std::memcmp(golden.data(), e.ELM, golden.size()), 0);
}

// The sloped top: the rotation and tilt into the plane, the depth of a beam measured
// vertically and the length along the top.
TEST_F(Shapes, SlopedBeam) {
  yk_test::Building b = line({3600});
  b.node(3, 1, 1).z = 3000;
  const int32_t beam = b.add_beam_list(1, 300, 600);
  b.beam(2, 1, 1, beam);
  load(b);
  shapes();
  const WlElm& e = elm(2);
  EXPECT_EQ(pt(e.PT[3]), (std::vector<int>{0, 2700}));
  EXPECT_EQ(pt(e.PT[2]), (std::vector<int>{3600, 3000}));
  EXPECT_EQ(e.KJ, 0x1);
  ASSERT_EQ(e.N, 1);
  EXPECT_EQ(e.ELM[0].P, 0x4u);
  EXPECT_EQ(v3(e.ELM[0].OT), (std::vector<int>{3612, 600, 300}));
  EXPECT_EQ(e.ELM[0].STLST, 602);
  EXPECT_EQ(e.ELM[0].LST, beam);
}

// A window in a wall with a rising top: the depth over it from the corner nearest the top
// line, the mean heights rounded half away from zero.
TEST_F(Shapes, SlopedWallWithWindow) {
  yk_test::Building b = window_wall();
  b.node(3, 1, 1).z = 3000;
  load(b);
  shapes();
  const WlElm& e = elm(2);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(v3(e.ELM[0].OT), (std::vector<int>{900, 2738, kThickness}));
  EXPECT_EQ(e.ELM[0].ST[0], 903);
  EXPECT_EQ(e.ELM[1].P, 0x2u | 0x8u | 0x10u | 0x80000u);
  EXPECT_EQ(v3(e.ELM[1].OT), (std::vector<int>{1806, 673, kThickness}));
  EXPECT_EQ(e.ELM[1].STLST, 675);
  EXPECT_EQ(v3(e.ELM[2].OT), (std::vector<int>{900, 2963, kThickness}));
  EXPECT_EQ(e.ELM[2].ST[0], 903);
}

// A wall carrying a beam: the beam's section in ST and its list in STLST; over a window the
// beam becomes the piece over the opening with the wall between in ZA[1].
TEST_F(Shapes, WallsCarryingBeams) {
  yk_test::Building b = line({3600, 3600});
  const int32_t wall = b.add_wall_list(1, kThickness), beam = b.add_beam_list(1, 300, 500);
  b.wall(2, 1, 1, wall);
  b.beam(2, 1, 1, beam);
  b.wall(4, 1, 1, wall);
  b.beam(4, 1, 1, beam);
  b.opening(4, 1, 1, b.add_opening_list({window(900, 900, 1800, 1000)}));
  load(b);
  shapes();
  const ElmPiece& whole = elm(2).ELM[0];
  EXPECT_EQ(whole.P, 0x21u);
  EXPECT_EQ(v3(whole.ST), (std::vector<int>{3600, 500, 300}));
  EXPECT_EQ(whole.STLST, beam);
  const WlElm& e = elm(4);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.ELM[0].P, 0x21u);
  EXPECT_EQ(e.ELM[1].P, 0x4u | 0x8u | 0x10u | 0x80000u);
  EXPECT_EQ(v3(e.ELM[1].OT), (std::vector<int>{1800, 500, 300}));
  EXPECT_EQ(v3(e.ELM[1].ZA[1]), (std::vector<int>{1800, 300, kThickness}));
  EXPECT_EQ(e.ELM[1].STLST, 500);
}

TEST_F(Shapes, TriangularOutlineIsReported) {
  yk_test::Building b = line({3600});
  b.node(3, 1, 1).z = 0;  // the end's top node at the height of its bottom node
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  load(b);
  shapes();
  EXPECT_EQ(elm(2).KJ & 0x4, 0x4);
  EXPECT_EQ(elm(2).N, 0);
  EXPECT_EQ(table("JERR").rfind("2001 形状が３角形か直線です\tX方向 階[1] 通り[1] スパン[1]\r\n", 0), 0u);
  EXPECT_NE(log().find("YK_ELKE() 形状が３角形か直線です(2,1,1)"), std::string::npos);
}

// Level-0 elements are lines: no face offsets, KJ 0, a foundation girder flagged 0x1000.
TEST_F(Shapes, LevelZeroIsALine) {
  yk_test::Building b = line({3600});
  b.beam(2, 1, 0, b.add_beam_list(2, 400, 1200));
  b.cell(2, 1, 0).flags |= 0x3000000;
  b.seg(2, 1, 0).end_offset[1] = 100;
  b.seg(2, 1, 0).end_offset[3] = 100;
  load(b);
  shapes();
  const WlElm& e = elm(2, 1, 0);
  EXPECT_EQ(e.KJ, 0);
  EXPECT_EQ(pt(e.PT[2]), (std::vector<int>{3600, 0}));
  EXPECT_EQ(e.O_PT[1], 0);
  ASSERT_EQ(e.N, 1);
  EXPECT_EQ(e.ELM[0].P, 0x1000u);
  EXPECT_EQ(e.ELM[0].OT[0], 3600);
}

TEST_F(Shapes, FaceOffsets) {
  yk_test::Building b = line({3600});
  b.cell(2, 1, 1).flags |= 0x1000000;
  const int16_t shifts[4] = {10, 20, 30, 40};
  std::memcpy(b.seg(2, 1, 1).end_offset, shifts, sizeof shifts);
  load(b);
  int32_t out[4];
  EXPECT_EQ(wal_face_offsets(2, 1, 1, out), 0);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{10, 20, 0, 0}));
  // A cell at nx is outside the grid too.
  EXPECT_EQ(wal_face_offsets(static_cast<int16_t>(auto_nx()), 1, 1, out), -1);
  EXPECT_EQ(wal_face_offsets(2, 1, 0, out), -1);
  EXPECT_EQ(std::vector<int>(out, out + 4), (std::vector<int>{0, 0, 0, 0}));
}

// Overlapping windows make one group, touching ones two groups with a pier of length 0 that
// the compaction drops.
TEST_F(Shapes, OpeningGroupsAndSillMerge) {
  yk_test::Building b = line({3600, 3600});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.wall(4, 1, 1, wall);
  b.opening(2, 1, 1, b.add_opening_list({window(500, 600, 1000, 1500), window(1000, 900, 1000, 1300)}));
  b.opening(4, 1, 1, b.add_opening_list({window(500, 900, 1000, 1200), window(1500, 900, 1000, 1200)}));
  load(b);
  shapes();
  const WlElm& over = elm(2);
  ASSERT_EQ(over.N, 4);
  EXPECT_EQ(over.ELM[1].P, 0x8u | 0x80000u);  // the sill in the slot of the lower window
  EXPECT_EQ(v3(over.ELM[1].ZA[0]), (std::vector<int>{1500, 600, kThickness}));
  EXPECT_EQ(over.ELM[2].P, 0x2u);  // over both, in the slot of the higher window
  EXPECT_EQ(v3(over.ELM[2].OT), (std::vector<int>{1500, 500, kThickness}));
  const WlElm& touching = elm(4);
  ASSERT_EQ(touching.N, 4);
  EXPECT_EQ(touching.ELM[1].MP, 500);
  EXPECT_EQ(touching.ELM[2].MP, 1500);
  EXPECT_EQ(touching.ELM[3].MP, 2500);

  wal_merge_sill_pieces(2, 1, 1);
  ASSERT_EQ(over.N, 3);
  EXPECT_EQ(over.ELM[1].P, 0x2u | 0x8u);
  EXPECT_EQ(v3(over.ELM[1].ZA[0]), (std::vector<int>{1500, 600, kThickness}));
  EXPECT_EQ(over.ELM[3].P, 0u);  // the slot that fell free
}

// A sill piece under a beam of kind 3 has no partner and stays.
TEST_F(Shapes, SillUnderABeamStays) {
  yk_test::Building b = line({3600});
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  b.beam(2, 1, 1, b.add_beam_list(3, 300, 500));
  b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 1800, 1000)}));
  load(b);
  shapes();
  WlElm& e = elm(2);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.ELM[1].P, 0x800u | 0x8u | 0x10u | 0x80000u);
  // The same sill apart from its beam, in a slot of its own.
  e.ELM[3] = e.ELM[2];
  e.ELM[2] = e.ELM[1];
  e.ELM[2].P = 0x8;
  e.N = 4;
  wal_merge_sill_pieces(2, 1, 1);
  EXPECT_EQ(e.N, 4);
}

// End columns: narrower than 450 mm, or than 0.3 times the opening beside them, become
// girder pieces, unless the span exempts the end.
TEST_F(Shapes, EndColumns) {
  struct Case {
    const char* name;
    int32_t span;
    int16_t opening_height;  // 0 none; a door from 500 to span - 500 otherwise
    int32_t exempt;
    uint32_t start_flags, end_flags;
  };
  const Case cases[] = {
      {"400 alone", 400, 0, 0, 0x1A, 0x1A},
      {"450 alone", 450, 0, 0, 0x1, 0x1},
      {"500 beside 2000", 3000, 2000, 0, 0x1A, 0x1A},
      {"500 beside 1500", 3000, 1500, 0, 0x1, 0x1},
      {"start exempt", 3000, 2000, 1, 0x1, 0x1A},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    opn_reset();
    yk_test::Building b = line({c.span});
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    b.seg(2, 1, 1).wall_column = c.exempt;
    if (c.opening_height)
      b.opening(2, 1, 1, b.add_opening_list({window(500, 0, static_cast<int16_t>(c.span - 1000), c.opening_height)}));
    load(b);
    shapes();
    const WlElm& e = elm(2);
    ASSERT_GE(e.N, 1);
    EXPECT_EQ(e.ELM[0].P, c.start_flags);
    EXPECT_EQ(e.ELM[e.N - 1].P, c.end_flags);
  }
}

TEST_F(Shapes, NarrowSingleColumnOnLevelAndSlopedTops) {
  for (bool sloped : {false, true}) {
    SCOPED_TRACE(sloped ? "sloped" : "level");
    restart();
    yk_test::Building b = line({400});
    if (sloped) b.node(3, 1, 1).z = 2800;
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    load(b);
    shapes();
    const ElmPiece& p = elm(2).ELM[0];
    EXPECT_EQ(p.P, 0x1Au);
    if (!sloped) {
      EXPECT_EQ(p.OT[1], 1350);
      EXPECT_EQ(v3(p.ZA[0]), (std::vector<int>{400, 675, kThickness}));
      EXPECT_EQ(v3(p.ZA[1]), (std::vector<int>{400, 675, kThickness}));
    } else {
      EXPECT_EQ(p.STLST, 1350);
      EXPECT_EQ(v3(p.OT), (std::vector<int>{412, 1310, kThickness}));
      EXPECT_EQ(v3(p.ZA[0]), (std::vector<int>{400, 675, kThickness}));
      EXPECT_EQ(v3(p.ZA[1]), (std::vector<int>{0, 0, 0}));
    }
  }
}

// Two windows of one group in neighbouring elements: the columns between them turn into
// wall girders in both elements, the columns outside stay.
TEST_F(Shapes, GroupColumnsBetweenTheOpenings) {
  yk_test::Building b = line({3000, 3000});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.wall(4, 1, 1, wall);
  b.opening(2, 1, 1, b.add_opening_list({window(1500, 900, 800, 1200, 1), window(3700, 900, 800, 1200, 1)}));
  load(b);
  shapes();
  const WlElm& left = elm(2);
  const WlElm& right = elm(4);
  ASSERT_EQ(left.N, 3);
  ASSERT_EQ(right.N, 3);
  EXPECT_EQ(left.ELM[0].P, 0x1u);
  EXPECT_EQ(right.ELM[2].P, 0x1u);
  for (const ElmPiece* p : {&left.ELM[2], &right.ELM[0]}) {
    EXPECT_EQ(p->P, 0x1Au | 0x200000u);
    EXPECT_EQ(v3(p->OT), (std::vector<int>{700, 600, kThickness}));
    EXPECT_EQ(v3(p->ZA[0]), (std::vector<int>{700, 900, kThickness}));
    EXPECT_EQ(v3(p->ZA[1]), (std::vector<int>{700, 1200, kThickness}));
  }
}

TEST_F(Shapes, GroupOnTwoLevelsStopsThePass) {
  yk_test::Building b = line({3000}, {2700, 2700});
  const int32_t wall = b.add_wall_list(1, kThickness);
  b.wall(2, 1, 1, wall);
  b.wall(2, 1, 2, wall);
  b.opening(2, 1, 1, b.add_opening_list({window(500, 900, 800, 1200)}));
  b.opening(2, 1, 2, b.add_opening_list({window(500, 900, 800, 1200)}));
  load(b);
  shapes();
  Hftbl split{};
  split.count = 2;
  const int16_t cells[2][3] = {{2, 1, 1}, {2, 1, 2}};
  std::memcpy(split.cell, cells, sizeof cells);
  Hftbl bad{};
  bad.count = 200;  // read from the file: clamped to 31, members naming no opening passed over
  bad.cell[0][0] = 2, bad.cell[0][1] = 1, bad.cell[0][2] = 1;
  bad.cell[1][0] = 900;
  ASSERT_GE(wfc_writ(F_HFTBL, 0, 1, &bad), 0);
  ASSERT_GE(wfc_writ(F_HFTBL, 1, 1, &split), 0);
  wfc_log(nullptr);
  EXPECT_EQ(wal_enclosing_openings(), -1);
  const std::string text = log();
  EXPECT_NE(text.find("(1)n[2]"), std::string::npos);
  EXPECT_NE(text.find("\t(1)(2,1,2--0)"), std::string::npos);
  EXPECT_NE(text.find("包括開口が同一階にない"), std::string::npos);
  EXPECT_NE(text.find("(0)n[31]"), std::string::npos);
}

TEST_F(Shapes, CompactionDropsEmptySlots) {
  yk_test::Building b = line({3000});
  load(b);
  WlElm& e = elm(2);
  const uint32_t flags[] = {0x1, 0, 0x80000, 0x1, 0x2, 0x80008};
  for (int i = 0; i < 6; ++i) {
    e.ELM[i].P = flags[i];
    e.ELM[i].OT[0] = static_cast<int16_t>(i == 3 ? 0 : 100);
    e.ELM[i].MP = i;
  }
  e.N = 6;
  wal_compact_pieces(2, 1, 1);
  ASSERT_EQ(e.N, 3);
  EXPECT_EQ(e.ELM[0].MP, 0);
  EXPECT_EQ(e.ELM[1].MP, 4);
  EXPECT_EQ(e.ELM[2].MP, 5);
  EXPECT_EQ(e.ELM[3].P, 0u);
  EXPECT_EQ(e.ELM[5].P, 0u);
}

}  // namespace
