// The member record's wide record numbers: the links, the footing-force and foundation-beam
// records of a large building outgrow their 16-bit fields and keep the rest beside them.
#include "common/tables/wt_elm.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// Every value a building can give, from none (0) and not checked (-1) through the 16-bit
// edges to the links of a plan of 100 x 100 spans (about 222,000 members) above and below.
TEST(WtElmWide, NumbersKeepTheirOldFieldWhereTheyFitAndPassItWhereNot) {
  const int32_t values[] = {0, 1, -1, 32767, -32768, 32768, -32769, 40000, -40000, 65535, 65536, 222220, -222220};
  for (int32_t v : values) {
    SCOPED_TRACE(v);
    WtElm e{};
    wt_set_left_link(e, v);
    wt_set_right_link(e, -v);
    wt_set_fogkm_record(e, v);
    wt_set_foundation_beam(e, v);
    EXPECT_EQ(wt_left_link(e), v);
    EXPECT_EQ(wt_right_link(e), -v);
    EXPECT_EQ(wt_fogkm_record(e), v);
    EXPECT_EQ(wt_foundation_beam(e), v);
    if (v >= INT16_MIN && v <= INT16_MAX) {
      // A record of a smaller building reads as it always did, without the high parts.
      EXPECT_EQ(e.left_link, v);
      EXPECT_EQ(e.fogkm_record, v);
      EXPECT_EQ(e.foundation_beam, v);
      EXPECT_EQ(e.left_link_high, 0);
      EXPECT_EQ(e.fogkm_record_high, 0);
      EXPECT_EQ(e.foundation_beam_high, 0);
    }
  }
}

// A member's order on its floor: a line of 100 spans with two openings in each span's wall
// holds 401 members a floor.
TEST(WtElmWide, PositionKeepsItsByteBelow256AndPassesItAbove) {
  for (int32_t p : {0, 1, 255, 256, 257, 400, 2199}) {
    SCOPED_TRACE(p);
    WtElm e{};
    wt_set_position(e, p);
    EXPECT_EQ(wt_position(e), p);
    EXPECT_EQ(e.position, p % 256);
    EXPECT_EQ(e.position_high, p / 256);
  }
}

}  // namespace
