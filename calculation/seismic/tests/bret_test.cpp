// Bending return: the ratio from the wall's seismic end forces and the beams' shares at its
// top corners, which ends take part, and the ratio written into the pieces of the wall.
#include "calculation/seismic/bret.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "calculation/seismic/tests/wst_fixture.h"
#include "common/tables/ghan.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gou.h"
#include "common/tables/wl_sqar.h"
#include "calculation/driver/sq_settings.h"

namespace wst_test {
namespace {

// A wall at position 3 of floor 0 (axis at u 6000, 3 m high, ML 30, MR -80, QL 20 in the
// seismic case), a beam ending at its left axis end (position 1, MR 40) and one starting at
// its right end (position 5, ML -10).
class BendingReturn : public StressLine {
 protected:
  void SetUp() override {
    StressLine::SetUp();
    WtElm left{}, wall{}, right{};
    left.kind = right.kind = kWtElmGirder;
    left.position = 1, wall.position = 2, right.position = 3;
    left.D2[0] = 5800, left.ext_right = 200;
    right.D1[0] = 6300, right.ext_left = 300;
    left.check_record = 0, right.check_record = 1;
    left.member_number = 0, right.member_number = 1;
    wall.D1[0] = wall.D2[0] = 6000;
    wall.left_height = wall.right_height = 3000;
    members_ = {left, wall, right};
    KwFow fw{};
    fw.ML[2] = 30, fw.MR[2] = -80, fw.QL[2] = 20;
    write_table(F_KW_FOW, std::vector<KwFow>{fw});
    KwFog fl{}, fr{};
    fl.MR[2] = 40;
    fr.ML[2] = -10;
    write_table(F_KW_FOG, std::vector<KwFog>{fl, fr});
    Ghan g{};
    g.factor24 = 1.0f;
    write_table(F_GHAN, std::vector<Ghan>{g});
  }
  // The check records of the left and right beam: end marks and the value giving m.
  void checks(uint8_t left_marks, uint8_t left_refused, float left_m, uint8_t right_marks, float right_m) {
    KwGdaw l{}, r{};
    l.MES2[1] = left_marks;
    l.MES2[0] = left_refused;
    l.moment[2][1] = 1.0f;
    l.allow_moment[2][2] = left_m;
    r.MES2[2] = right_marks;
    r.moment[0][1] = 1.0f;
    r.allow_moment[0][2] = right_m;
    write_table(F_KW_GDAW, std::vector<KwGdaw>{l, r});
  }
  std::vector<WtElm> members_;
};

TEST_F(BendingReturn, RatioByTheEndsTakingPart) {
  const struct {
    uint8_t left_marks, left_refused;
    float left_m;
    uint8_t right_marks;
    float right_m;
    int count;  // 2: no right beam
    int result;
    float ratio;
  } cases[] = {
      {0x10, 0, 0.5f, 0, 0, 2, 0, 0.5f},                // a left beam only: S = 20
      {0x10, 0, 0.5f, 0, 0, 3, 0, 25.0f / 60},          // the right beam's share counts, m 0.5
      {0x10, 0, 0.8f, 0x1, 0.6f, 3, 0, 20.0f / 60},     // both take part: m = 0.6, S = 24 + 6
      {0x10, 0x10, 0.5f, 0, 0, 3, -1, 0},               // the left end refused, the right not marked
      {0x20, 0, 0.5f, 0, 0, 3, 0, 50.0f / 60},          // b2 alone: d = |A2| + |L| = 0
  };
  for (const auto& c : cases) {
    checks(c.left_marks, c.left_refused, c.left_m, c.right_marks, c.right_m);
    float ratio = -9;
    EXPECT_EQ(bret_value(members_.data(), c.count, 1, ratio), c.result) << int(c.left_marks) << " " << c.count;
    if (c.result == 0) {
      EXPECT_NEAR(ratio, c.ratio, 1e-5) << int(c.left_marks) << " " << c.count;
    }
  }
  // Without a beam beside it the wall gets nothing.
  float none = 0;
  EXPECT_EQ(bret_value(members_.data() + 1, 1, 0, none), -1);
}

// A floor of a long line holds more than 256 members: the beams beside a wall are found by
// the whole order on the floor, so the wall at 256 takes the beams at 255 and 257 as the wall
// at 2 takes those at 1 and 3.
TEST_F(BendingReturn, BeamsBesideAWallPastEightBits) {
  checks(0x10, 0, 0.8f, 0x1, 0.6f);
  for (int32_t first : {1, 255}) {
    SCOPED_TRACE(first);
    for (int32_t i = 0; i < 3; ++i) wt_set_position(members_[static_cast<size_t>(i)], first + i);
    float ratio = -9;
    EXPECT_EQ(bret_value(members_.data(), 3, 1, ratio), 0);
    EXPECT_NEAR(ratio, 20.0f / 60, 1e-5);
  }
}

// The ratio goes into the pieces named by the wall's joints; a slender wall keeps its own.
TEST_F(BendingReturn, WrittenIntoTheWallsPieces) {
  frame(2, 1);
  wall(span(2, 0), 0, 3000);
  wall(at(2, 0), 3000, 6000);
  wall(span(4, 0), 0, 6000);
  install();
  checks(0x10, 0, 0.5f, 0, 0);
  std::vector<WtElm> members = members_;
  members[1].first_joint = 0;
  members[1].joint_count = 2;
  WtElm slender = members[1];
  slender.kind = kWtElmNarrow;
  slender.first_joint = 2;
  slender.joint_count = 1;
  slender.floor = 1;
  members.push_back(slender);
  write_table(F_WT_ELM, members);
  write_table(F_WTJT, std::vector<Wtjt>{{2, 1, 0, 0, {}}, {2, 1, 0, 1, {}}, {4, 1, 0, 0, {}}});
  WtCtl line{};
  line.walls = 2, line.beams = 2;
  write_table(F_WT_CTL, std::vector<WtCtl>{line});
  ASSERT_EQ(bret_main(), 0);
  EXPECT_FLOAT_EQ(at(2, 0).ELM[0].INFL_H, 0.0f);  // the fixture's copy is untouched
  const CalcModel& m = calc_model();
  const WlElm& a = m.elms[grid_->cell(2, 1, 0).element];
  const WlElm& b = m.elms[grid_->cell(4, 1, 0).element];
  EXPECT_FLOAT_EQ(a.ELM[0].INFL_H, 25.0f / 60);
  EXPECT_FLOAT_EQ(a.ELM[1].INFL_H, 25.0f / 60);
  EXPECT_FLOAT_EQ(b.ELM[0].INFL_H, 0.0f);
}

// The returned ratio reaches the per-member settings and the next stress step, where it
// becomes the wall's HAN with its warning.
TEST_F(BendingReturn, RatioReachesTheSettingsAndTheNextStressStep) {
  frame(1, 1);
  wall(span(2, 0), 0, 3000);
  wall(at(2, 0), 3000, 6000);
  install();
  write_table(F_WL_SQAR, std::vector<WlSqar>(elms_.size()));
  write_table(F_KW_NEZI, std::vector<KwNezi>(6));
  checks(0x10, 0, 0.5f, 0, 0);
  std::vector<WtElm> members = {members_[0], members_[1]};  // the left beam alone
  members[1].first_joint = 0;
  members[1].joint_count = 2;
  write_table(F_WT_ELM, members);
  write_table(F_WTJT, std::vector<Wtjt>{{2, 1, 0, 0, {}}, {2, 1, 0, 1, {}}});
  WtCtl line{};
  line.walls = 1, line.beams = 1;
  write_table(F_WT_CTL, std::vector<WtCtl>{line});
  ASSERT_EQ(bret_main(), 0);
  const int element = grid_->cell(2, 1, 0).element;
  for (int piece = 0; piece < 2; ++piece) EXPECT_FLOAT_EQ(calc_model().elms[element].ELM[piece].INFL_H, 0.5f) << piece;
  ASSERT_EQ(sq_store(), 0);
  const auto sqar = read_table<WlSqar>(F_WL_SQAR);
  for (int piece = 0; piece < 2; ++piece) {
    float stored = 0;
    std::memcpy(&stored, reinterpret_cast<const char*>(&sqar[static_cast<size_t>(element)].item[piece]) + 68, sizeof stored);
    EXPECT_FLOAT_EQ(stored, 0.5f) << piece;
  }
  ASSERT_EQ(wst_main(1), 0);
  const auto ms = read_table<WtElm>(F_WT_ELM);
  ASSERT_EQ(ms.size(), 1u);
  EXPECT_FLOAT_EQ(ms[0].HAN, 0.5f);
  EXPECT_EQ(warn_get(32), 1.0f);
}

TEST_F(BendingReturn, NoLineRecords) {
  EXPECT_EQ(bret_main(), -1);
  EXPECT_NE(log().find("WCT malloc error"), std::string::npos);
  EXPECT_NE(errors().find("24000"), std::string::npos);
}

}  // namespace
}  // namespace wst_test
