// Small openings merged into walls: the size test, the walls needed on both sides, openings
// walked over together, the keep byte and the merge under a beam.
#include "recognition/wal_small_openings.h"

#include <gtest/gtest.h>

#include <vector>

#include "recognition/tests/wal_fixture.h"

namespace {

class SmallOpenings : public wal_test::WallFixture {};

TEST(SmallOpeningSize, SumAndRatio) {
  struct Case {
    int32_t w, h;
    bool small;
  };
  const Case cases[] = {{300, 300, true}, {400, 200, true}, {200, 400, true}, {300, 700, false},
                        {600, 300, false}, {500, 400, false}, {0, 300, false}, {300, -1, false}};
  for (const Case& c : cases) EXPECT_EQ(wal_small_opening(c.w, c.h), c.small) << c.w << " x " << c.h;
}

// One wall with one opening at x 900 (or as the case gives), sill 900.
TEST_F(SmallOpenings, OneOpeningInAWall) {
  struct Case {
    const char* name;
    int32_t before, after;  // wall on each side, mm
    int16_t w, h;
    bool keep;
    bool merged;
  };
  const Case cases[] = {
      {"300 x 300 between 900 and 900", 900, 900, 300, 300, false, true},
      {"150 of wall after it", 900, 150, 300, 300, false, false},
      {"150 of wall before it", 150, 900, 300, 300, false, false},
      {"500 x 400 beside 450", 450, 900, 500, 400, false, false},
      {"400 x 300 beside 350", 350, 900, 400, 300, false, false},
      {"300 x 700", 900, 900, 300, 700, false, false},
      {"600 x 300", 900, 900, 600, 300, false, false},
      {"keep byte", 900, 900, 300, 300, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    opn_reset();
    yk_test::Building b = line({c.before + c.w + c.after});
    b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
    b.seg(2, 1, 1).wall_column = 3;  // keep the narrow end columns as columns
    KlistOpening o = window(static_cast<int16_t>(c.before), 900, c.w, c.h);
    o.not_in_wall = c.keep ? 1 : 0;
    b.opening(2, 1, 1, b.add_opening_list({o}));
    load(b);
    shapes();
    wal_opening_pieces_all();
    const WlElm& e = elm(2);
    ASSERT_EQ(e.N, 3);
    const ElmPiece& p = e.ELM[1];
    EXPECT_EQ(p.OPN_DONE, 1);
    if (c.merged) {
      EXPECT_EQ(p.P, 0x80001u);
      EXPECT_EQ(v3(p.OT), (std::vector<int>{c.w, 2700, kThickness}));
      EXPECT_EQ(p.ST[0], c.w);
      EXPECT_EQ(p.LST, 0);
      EXPECT_EQ(p.STLST, 0);
    } else {
      EXPECT_NE(p.P & 0x80000u, 0u);
      EXPECT_EQ(p.P & 0x1u, 0u);
    }
  }
}

// Two small openings with only opening pieces between them go together.
TEST_F(SmallOpenings, TwoOpeningsOneAfterTheOther) {
  yk_test::Building b = line({2200});
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 200, 200), window(1100, 900, 200, 200)}));
  load(b);
  shapes();
  wal_opening_pieces_all();
  const WlElm& e = elm(2);
  ASSERT_EQ(e.N, 4);
  EXPECT_EQ(e.ELM[1].P, 0x80001u);
  EXPECT_EQ(e.ELM[2].P, 0x80001u);
  EXPECT_EQ(e.ELM[2].MP, 1100);
  EXPECT_EQ(e.ELM[2].OPN_DONE, 1);
}

// Under a beam the merged piece keeps the beam's list and section.
TEST_F(SmallOpenings, UnderABeam) {
  yk_test::Building b = line({2100});
  b.wall(2, 1, 1, b.add_wall_list(1, kThickness));
  const int32_t beam = b.add_beam_list(1, 300, 500);
  b.beam(2, 1, 1, beam);
  b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 300, 300)}));
  load(b);
  shapes();
  wal_opening_pieces_all();
  const ElmPiece& p = elm(2).ELM[1];
  EXPECT_EQ(p.P, 0x80021u);
  EXPECT_EQ(p.STLST, beam);
  EXPECT_EQ(p.LST, 0);
  EXPECT_EQ(v3(p.ST), (std::vector<int>{300, 500, 300}));
  EXPECT_EQ(v3(p.OT), (std::vector<int>{300, 2700, 300}));
}

}  // namespace
