// Wall-column section check, the step and the section data: records of the walls only with
// their numbers in the members, the failures that stop the step or pass an element over, the
// copies of failing and B-flag records, the design forces with snow and the storey factors,
// the face shift, the opening reduction, the neighbouring beams and the bar masters.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "calculation/sections/columns/tests/colchk_fixture.h"
#include "common/tables/kw_warn.h"

namespace colchk_test {
namespace {

// The line mixes all three member kinds, so the two walls at positions 0 and 2 must get the
// consecutive records 0 and 1, while the girder and the narrow wall produce none and keep the
// check number they came with.
TEST_F(ColumnCheck, RecordsOfTheWallsOnly) {
  line({wall(), girder(7), wall(), narrow()});
  ASSERT_EQ(colchk_main(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(wfc_rsize(F_KW_CDAW), 1296);
  const char* names[2] = {"W1", "W3"};
  for (int k = 0; k < 2; ++k) {
    SCOPED_TRACE(k);
    KwKjc load{};
    // The expected name is built in a zeroed KwKjc, just as the fixture builds it, because the
    // comparison covers 10 bytes and so includes the zeros after the short text.
    std::snprintf(load.NAME, sizeof load.NAME, "%s", names[k]);
    EXPECT_EQ(std::memcmp(r[k].name, load.NAME, 10), 0);
    EXPECT_EQ(r[k].storey, 1);
    EXPECT_EQ(r[k].line, 2);
    // The ordinal is the member's place in the line and not the record number: record 1 carries
    // ordinal 2.
    EXPECT_EQ(r[k].ordinal, 2 * k);
    EXPECT_EQ(r[k].direction, 0);
    EXPECT_FLOAT_EQ(r[k].opening_factor, 1.0f);  // no openings
    // Lengths change unit on the way into the record: 180 mm thickness becomes 18 cm, 3000 mm
    // length 300 cm, and 3000 mm height 3 m.
    EXPECT_FLOAT_EQ(r[k].thickness[2][0], 18.0f);
    EXPECT_FLOAT_EQ(r[k].length[1][0], 300.0f);
    EXPECT_FLOAT_EQ(r[k].h, 3.0f);
  }
  const auto e = members();
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(e[0].check_record, 0);
  EXPECT_EQ(e[1].check_record, 7);  // the girder's stays
  EXPECT_EQ(e[2].check_record, 1);
  EXPECT_EQ(e[3].check_record, 0);  // the narrow wall's stays
  EXPECT_TRUE(records(F_KW_CDAWN).empty());
  EXPECT_TRUE(records(F_KW_CDAWB).empty());
}

TEST_F(ColumnCheck, NoLevelsStopsTheStep) {
  line({wall()});
  // line() has already written two levels through masters(), so the empty table has to replace
  // them afterwards.
  write_table(F_KI_WL, std::vector<KiWl>{});
  // Two old records are planted so that the empty table below proves that the step clears earlier
  // results even when it stops.
  write_table(F_KW_CDAW, std::vector<KwCdaw>(2));
  EXPECT_EQ(colchk_main(), -1);
  EXPECT_NE(errors().find("22001 階別耐力壁ファイルがありません\t"), std::string::npos) << errors();
  EXPECT_NE(log().find("(1) KI_WL 無し"), std::string::npos);
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(records(F_KW_CDAWN).empty());
  EXPECT_TRUE(records(F_KW_CDAWB).empty());
}

TEST_F(ColumnCheck, WallWithoutJointsIsPassedOver) {
  Member lost = wall();
  lost.joints = 0;
  line({lost, girder(5), wall()});
  ASSERT_EQ(colchk_main(), 0);
  EXPECT_NE(errors().find("22002 柱が無いのに計算しようとしました\tX方向 階[1] 通り[3]"), std::string::npos) << errors();
  EXPECT_NE(log().find("HASIRA NASI"), std::string::npos);
  const auto e = members();
  // The member started with 0, which is the number the third member's record receives. Left
  // unchanged, it would point at that other wall's result, hence -1.
  EXPECT_EQ(e[0].check_record, -1);  // names no record of another wall
  EXPECT_EQ(e[2].check_record, 0);
  EXPECT_EQ(records().size(), 1u);
}

// Each case makes one allocation of the step fail, counted in the order in which the step asks for
// them. The first four end the step with -1; the fifth concerns just one group of members, so the
// step goes on and returns 0.
TEST_F(ColumnCheck, MemoryFailures) {
  struct Case {
    int nth;
    const char* text;
    int result;
  } cases[] = {
      {1, "con malloc error", -1},
      {2, "tet malloc error", -1},
      {3, "mwr malloc error", -1},
      {4, "wct malloc error", -1},
      {5, "wte n=(2) malloc error", 0},  // the group is passed over
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    restart();
    colchk_reset();
    line({wall(), girder(3)});
    // Armed after line(), so that the count starts with the step and not with the setup of its
    // tables.
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(colchk_main(), c.result);
    plat::reset_memory();
    EXPECT_NE(errors().find("22000 "), std::string::npos);
    EXPECT_NE(log().find(c.text), std::string::npos) << log();
    EXPECT_TRUE(records().empty());
    const auto e = members();
    // No record was written, so both members must still hold the numbers they had before the step.
    EXPECT_EQ(e[0].check_record, 0);
    EXPECT_EQ(e[1].check_record, 3);
  }
}

// Drives colchk_put() directly with a state set by hand. Each case puts two records, so the
// expected table sizes and failure counts are twice the case's figures. In the last case, a
// failing and flagged record of direction 1, both copy tables hold 2 records and the failure
// counts are 0 and 2.
TEST_F(ColumnCheck, FailingAndFlaggedCopies) {
  struct Case {
    uint8_t direction;
    uint8_t fails;
    bool b_flag;
    size_t failing, flagged;
    int32_t x, y;
  } cases[] = {
      {0, 1, false, 1, 0, 1, 0},
      {1, 1, false, 1, 0, 0, 1},
      {0, 0, true, 0, 1, 0, 0},
      {1, 1, true, 1, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.direction) << int(c.fails) << c.b_flag);
    restart();
    colchk_reset();
    // The tables must be empty first, because the numbers handed back to the members are expected
    // to begin at 0.
    for (int16_t id : {F_KW_CDAW, F_KW_CDAWN, F_KW_CDAWB}) wfc_del(id);
    ColchkState& st = colchk_state();
    st.rec.direction = c.direction;
    // The first flag of the record marks it as failing, whereas the B flag is held in the state
    // beside the record. The two are independent, so one record can go to both copy tables.
    st.rec.flags[0] = c.fails;
    st.b_flag = c.b_flag;
    WtElm first{}, second{};
    colchk_put(first);
    colchk_put(second);
    EXPECT_EQ(first.check_record, 0);
    EXPECT_EQ(second.check_record, 1);
    EXPECT_EQ(records().size(), 2u);
    EXPECT_EQ(records(F_KW_CDAWN).size(), 2 * c.failing);
    EXPECT_EQ(records(F_KW_CDAWB).size(), 2 * c.flagged);
    EXPECT_EQ(st.failing[0], 2 * c.x);
    EXPECT_EQ(st.failing[1], 2 * c.y);
  }
}

TEST_F(ColumnCheck, BFlagAndNoWallColumns) {
  Member flagged = wall();
  // A nonzero SEC_OUT on the member's piece is what sets the B flag; the plain wall in the same
  // line shows that the flag does not carry over from one member to another.
  flagged.piece.SEC_OUT = 1;
  line({wall(), girder(3), flagged});
  ASSERT_EQ(colchk_main(), 0);
  const auto b = records(F_KW_CDAWB);
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].ordinal, 2);

  restart();
  colchk_reset();
  // Without a wall the step still succeeds, leaves the three tables empty and raises neither of
  // the two warning flags.
  line({girder(3), narrow()});
  ASSERT_EQ(colchk_main(), 0);
  EXPECT_TRUE(records().empty());
  EXPECT_TRUE(records(F_KW_CDAWN).empty());
  EXPECT_TRUE(records(F_KW_CDAWB).empty());
  EXPECT_EQ(warn_state().record.flag[42], 0);
  EXPECT_EQ(warn_state().record.flag[43], 0);
}

TEST_F(ColumnCheck, PerMemberDtIsInMetres) {
  Member m = wall();
  // The piece gives 0.05 m, and both the state and the record hold 5 cm.
  m.piece.DT = 0.05f;
  line({m});
  ASSERT_EQ(colchk_main(), 0);
  EXPECT_TRUE(colchk_state().dt_override);
  EXPECT_NEAR(colchk_state().dt_value, 5.0, 1e-5);
  EXPECT_NEAR(records().at(0).dt, 5.0, 1e-5);

  restart();
  colchk_reset();
  m.piece.DT = 0.01f;  // not above the threshold
  line({m});
  ASSERT_EQ(colchk_main(), 0);
  EXPECT_FALSE(colchk_state().dt_override);
}

// Design forces of one element straight from a force record.
class Forces : public ColumnCheck {
 protected:
  // Computes one member with no neighbours, so no moment is moved to a beam face and the results
  // are plain combinations of the force record. The three snow factors differ from one another, so
  // a result shows which one was applied.
  void run(const KwFow& f0, int16_t mode, uint8_t mark = 0) {
    ColchkState& st = colchk_state();
    st.snows.mode = mode;
    st.snows.long_share = 0.7f;
    st.snows.coefficient16 = 1.0f;
    st.snows.coefficient20 = 0.35f;
    WtElm e[1] = {};
    e[0].left_height = e[0].right_height = 3000;
    e[0].group_mark = mark;
    Wtjt joints[1] = {};
    ColWork w{};
    // colchk_forces() takes the force record by non-const reference, so it gets a copy and the
    // caller's record stays as it was.
    KwFow f = f0;
    colchk_forces(0, e, joints, w, f, 1);
  }
  static KwFow sample() {
    // Index 0 holds the long-term force, 1 the snow force and 2 the seismic force.
    KwFow f{};
    f.N[0] = 300;
    f.N[1] = 30;
    f.N[2] = 120;
    f.ML[0] = 10;
    f.ML[1] = 4;
    f.ML[2] = 50;
    return f;
  }
};

// Results are ordered long-term, seismic added, seismic subtracted, long-term with full snow. With
// heavy snow the second axial force is 300 + 0.35 * 30 + 120 = 430.5 and the head moment -(10 +
// 0.35 * 4 + 50) = -61.4. The long-term moment takes the 0.7 snow share, -(10 + 2.8) = -12.8, but
// the long-term axial force stays 300. Without snow the fourth result is 0, and the mark drops
// just the seismic axial force, not the seismic moment.
TEST_F(Forces, SnowModesAndAxialMark) {
  struct Case {
    const char* what;
    int16_t mode;
    uint8_t mark;
    float N[4];
    float M0[4];
  } cases[] = {
      {"heavy snow", 2, 0, {300, 430.5f, 190.5f, 330}, {-12.8f, -61.4f, 38.6f, -14.0f}},
      {"no snow", 0, 0, {300, 420, 180, 0}, {-10, -60, 40, 0}},
      {"no snow, no seismic axial force", 0, 1, {300, 300, 300, 0}, {-10, -60, 40, 0}},
      {"heavy snow, no seismic axial force", 2, 1, {300, 310.5f, 310.5f, 330}, {-12.8f, -61.4f, 38.6f, -14.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(sample(), c.mode, c.mark);
    const ColForces& F = colchk_state().f;
    for (int k = 0; k < 4; ++k) {
      EXPECT_NEAR(F.N[k], c.N[k], 1e-4) << k;
      EXPECT_NEAR(F.M[0][k], c.M0[k], 1e-4) << k;
    }
    // The seismic moment at the head takes the sign of the design moment, -ML, so 50 is recorded
    // as -50.
    EXPECT_NEAR(colchk_state().rec.seismic_moment[0], -50, 1e-5);
  }
}

// Positions 0, 1 and 2 are head, centre and foot. Unlike the head moment, the centre and foot
// moments keep the sign of the force record.
TEST_F(Forces, ShearsAndFootMoments) {
  KwFow f{};
  f.MC[0] = 2, f.MC[1] = 1, f.MC[2] = 8;
  f.MR[0] = 5, f.MR[1] = 2, f.MR[2] = 40;
  f.QL[0] = 6, f.QL[1] = 2, f.QL[2] = 20;
  f.QR[0] = 4, f.QR[1] = 4, f.QR[2] = -30;
  f.top_factor = 0.5f;
  run(f, 2);
  const ColForces& F = colchk_state().f;
  // The centre moment in the sense of the head's -ML and the foot's MR: on the line between
  // them, MC = (MR - ML) / 2 keeps its sign.
  const float M1[4] = {2.7f, 10.35f, -5.65f, 3}, M2[4] = {6.4f, 45.7f, -34.3f, 7};
  // The centre shear is the mean of the two ends. With seismic force added, the head has 6 + 0.35
  // * 2 + 20 = 26.7, the foot 4 + 0.35 * 4 - 30 = -24.6, and the centre 1.05.
  const float Q0[4] = {7.4f, 26.7f, -13.3f, 8}, Q1[4] = {7.1f, 1.05f, 11.05f, 8}, Q2[4] = {6.8f, -24.6f, 35.4f, 8};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(F.M[1][k], M1[k], 1e-4);
    EXPECT_NEAR(F.M[2][k], M2[k], 1e-4);
    EXPECT_NEAR(F.Q[0][k], Q0[k], 1e-4);
    EXPECT_NEAR(F.Q[1][k], Q1[k], 1e-4);
    EXPECT_NEAR(F.Q[2][k], Q2[k], 1e-4);
  }
  const KwCdaw& r = colchk_state().rec;
  EXPECT_NEAR(r.seismic_moment[1], 8, 1e-5);
  EXPECT_NEAR(r.seismic_moment[2], 40, 1e-5);
  // The end shears are 20 and -30; the record takes the larger magnitude without its sign.
  EXPECT_NEAR(r.seismic_shear, 30, 1e-5);
  EXPECT_FLOAT_EQ(r.top_factor, 0.5f);
}

// The moment varies linearly over the 3000 mm between head and foot. In the first case it runs
// from -60 to 45, which is 0.035 per mm. The girder beside reaches 600 - 100 = 500 mm below the
// wall's top, giving -60 + 17.5 = -42.5, and the bottom drop of 200 mm gives 45 - 7 = 38. In the
// second case the depth equals the top drop and no girder lies below, so both ends keep their full
// moments.
TEST_F(Forces, ShiftToTheBeamFaces) {
  struct Case {
    const char* what;
    int16_t depth;
    bool below;
    float M0[2], M2[2];
  } cases[] = {
      {"deep girder beside, girder below", 600, true, {-42.5f, 27.5f}, {38, -30}},
      {"girder no deeper than the top offset, no support", 100, false, {-60, 40}, {45, -35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WtElm e[4] = {};
    e[0].kind = kWtElmNarrow;  // index 0 names nothing
    e[0].wza[WtElm::L_D][WtElm::U] = e[0].wza[WtElm::R_D][WtElm::U] = -50000;
    e[1].kind = c.below ? kWtElmGirder : kWtElmNarrow;  // the storey below
    e[1].wza[WtElm::R_D][WtElm::U] = 1000;
    e[2].kind = kWtElmGirder;
    e[2].floor = e[3].floor = 1;
    // The girder's right end meets the wall's left end at 1000, which makes it the beam beside;
    // element 1 ends at the same place one floor lower.
    e[2].wza[WtElm::R_D][WtElm::U] = 1000;
    e[2].left_height = e[2].right_height = c.depth;
    e[3].position = 1;
    e[3].wza[WtElm::L_D][WtElm::U] = 1000;
    e[3].wza[WtElm::R_D][WtElm::U] = 4000;
    e[3].left_height = e[3].right_height = 3000;
    e[3].top_drop = 100;
    e[3].bottom_drop = 200;
    e[3].joint_count = 1;
    Wtjt joints[1] = {};
    ColWork w{};
    w.joint_count = 1;  // its cell is not in the grid: not supported by the level below
    KwFow f{};
    f.ML[0] = 10, f.ML[2] = 50, f.MR[0] = 5, f.MR[2] = 40;
    colchk_forces(3, e, joints, w, f, 4);
    const ColForces& F = colchk_state().f;
    EXPECT_NEAR(F.M[0][1], c.M0[0], 1e-4);
    EXPECT_NEAR(F.M[0][2], c.M0[1], 1e-4);
    EXPECT_NEAR(F.M[2][1], c.M2[0], 1e-4);
    EXPECT_NEAR(F.M[2][2], c.M2[1], 1e-4);
  }
}

// Long-term and seismic forces are scaled separately before they are added: the moment is -(10 * 2
// + 50 * 3) = -170 and the shear 4 * 1.5 + 6 * 0.5 = 9. With an empty factor table each factor
// counts as 1, giving -60 and 10.
TEST_F(ColumnCheck, StoreyFactors) {
  Member m = wall();
  m.forces.ML[0] = 10, m.forces.ML[2] = 50, m.forces.QL[0] = 4, m.forces.QL[2] = 6;
  for (bool factors : {true, false}) {
    SCOPED_TRACE(factors);
    restart();
    colchk_reset();
    line({m});
    OWari o{};
    o.column_long_moment[0] = 2, o.column_seismic_moment[0] = 3;
    o.column_long_shear[0] = 1.5f, o.column_seismic_shear[0] = 0.5f;
    o.column_long_moment[1] = o.column_seismic_moment[1] = 9;  // the other direction's
    // Record 0 belongs to the top level, the member's level 1 of 2.
    write_table(F_O_WARI, factors ? std::vector<OWari>{o} : std::vector<OWari>{});
    ASSERT_EQ(colchk_main(), 0);
    const KwCdaw r = records().at(0);
    EXPECT_NEAR(r.design_moment[0][0], factors ? -20 : -10, 1e-4);
    EXPECT_NEAR(r.design_moment[0][1], factors ? -170 : -60, 1e-4);
    EXPECT_NEAR(r.design_shear[0][1], factors ? 9 : 10, 1e-4);
    EXPECT_NEAR(r.seismic_moment[0], factors ? -150 : -50, 1e-4);
  }
}

// A wall of the given length and height with one opening of 900 mm from 700 mm, 2,000 mm
// high (opening list 1, its second opening), written as the line, its KW_CDAW record read
// after the step.
class Openings : public ColumnCheck {
 protected:
  KwCdaw check_with_opening(int32_t length = 3000, int16_t height = 3000) {
    Member m = wall();
    m.length = length;
    m.height = height;
    m.piece.P |= piece_flag::has_openings;
    m.piece.MP = 700;
    m.piece.OT[0] = 900;
    // Has to be filled before line(), which copies element_ into every cell. List number 1 means
    // record 0 of KLIST, and type 2 its entry openings[1].
    element_ = WlElm{};
    element_.FLG = 1;
    element_.OLST[0].EP[0][0] = 700;
    element_.OLST[0].klist = 1;
    element_.OLST[0].type = 2;
    line({m});
    Klist k{};
    k.name[0] = 'K';
    k.openings[1].height = 2000;
    write_table(F_KLIST, std::vector<Klist>{k});
    EXPECT_EQ(colchk_main(), 0);
    return records().at(0);
  }
};

TEST_F(Openings, OpeningReduction) {
  const KwCdaw r = check_with_opening();
  // The area term governs: sqrt(2000 * 900 / (3000 * 3000)) = sqrt(0.2) = 0.447, more than the
  // length term 900 / 3000 = 0.3. The factor is 1 less the larger term, so about 0.553 and not
  // 0.7.
  const double factor = 1 - std::sqrt(0.2);  // below 1 - 900/3000
  EXPECT_NEAR(r.opening_factor, factor, 1e-6);
  // Every case block takes it: the long-term allowable shear r·fs·t·j without forces (α 1).
  for (int p = 0; p < 3; ++p) EXPECT_NEAR(r.allow_shear[p][0], factor * 70 * 18 * 240 / 1000, 1e-3) << p;
}

// A wall without height or length has no face to reduce: the reduction of that divisor is
// none and logged, and no infinite or undefined factor reaches the record.
TEST_F(Openings, OpeningReductionWithoutHeightOrLength) {
  struct Case {
    const char* what;
    // A zero height removes just the area term, so the length term remains and the factor is 0.7.
    // A zero length is the divisor in both terms, so nothing is reduced and the factor is 1.
    int32_t length;
    int16_t height;
    double factor;
    const char* log;
  } cases[] = {
      {"no height", 3000, 0, 1 - 900 / 3000.0, "opening reduction (0,2,1): h*L 0, sqrt(h0*l0/(h*L)) taken as 0"},
      {"no length", 0, 3000, 1, "opening reduction (0,2,1): length 0, l0/L taken as 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    colchk_reset();
    const KwCdaw r = check_with_opening(c.length, c.height);
    EXPECT_NEAR(r.opening_factor, c.factor, 1e-6);
    EXPECT_NE(log().find(c.log), std::string::npos) << log();
    for (int p = 0; p < 3; ++p)
      for (int k = 0; k < 4; ++k) EXPECT_TRUE(std::isfinite(r.allow_shear[p][k])) << p << k;
  }
}

// Slots 0 and 1 belong to the beam on the left and slots 2 and 3 to the one on the right. The
// girder gives its first two values to the wall on its left (7 * 110000 = 770000) and its last two
// to the wall on its right (100 * 110000 = 11000000). A narrow wall or the end of the line counts
// as no beam and leaves 0. The girder's check number 0 is a valid record number.
TEST_F(ColumnCheck, NeighbouringBeams) {
  line({wall(), girder(0), wall(), narrow(), wall()});
  KwGdaw g{};
  g.ultimate[0] = 7, g.ultimate[1] = 8, g.ultimate[2] = 100, g.ultimate[3] = 50;
  write_table(F_KW_GDAW, std::vector<KwGdaw>{g});
  ASSERT_EQ(colchk_main(), 0);
  const auto r = records();
  ASSERT_EQ(r.size(), 3u);
  const float expect[3][4] = {{0, 0, 770000, 880000}, {11000000, 5500000, 0, 0}, {0, 0, 0, 0}};
  for (int k = 0; k < 3; ++k)
    for (int s = 0; s < 4; ++s) EXPECT_NEAR(r[k].beam_ultimate[s], expect[k][s], 0.5) << k << s;
}

// The wall column takes the concrete of its own level (KI_WL holds one record a level, the
// top first), also where its level 1 shares storey number 0 with the level below: level 1's
// concrete 2 (long-term shear 80 N/cm² against 70) raises the long-term allowable shear
// alpha r fs t j by 80/70 at every position.
TEST_F(ColumnCheck, ConcreteOfTheWallsOwnLevel) {
  line({wall()});
  ASSERT_EQ(colchk_main(), 0);
  const KwCdaw base = records().at(0);
  // Concrete numbers count from 1 in KI_WL and from 0 in the record.
  ASSERT_EQ(base.concrete, 0);
  // If the base value were 0, the ratio checked below would hold whatever concrete was used.
  ASSERT_GT(base.allow_shear[1][0], 0);
  Mconc stronger = concrete_master();
  stronger.shear_long = 80;
  KiWl top{}, below{};
  top.concrete = 2;
  below.concrete = 1;
  for (int16_t z : {0, 1}) {
    SCOPED_TRACE(z);
    restart();
    colchk_reset();
    line({wall()});
    // Set after line(), which installs the storey table anew.
    calc_model().stor[1].Z = z;
    write_table(F_KI_WL, std::vector<KiWl>{top, below});
    write_table(F_MCONC, std::vector<Mconc>{concrete_master(), stronger});
    ASSERT_EQ(colchk_main(), 0);
    const KwCdaw r = records().at(0);
    EXPECT_EQ(r.concrete, 1);
    for (int p = 0; p < kCdawPositions; ++p) EXPECT_NEAR(r.allow_shear[p][0], base.allow_shear[p][0] * 80 / 70, 1e-2) << p;
  }
}

TEST_F(ColumnCheck, BarMasters) {
  struct Case {
    const char* what;
    int16_t column, wall;           // the piece's masters
    int32_t seg_column, seg_wall;   // the segment's
    uint8_t count, size;
    int16_t steel;
    const char* missing;
  } cases[] = {
      {"the piece's", 1, 1, 0, 0, 2, 19, 2, nullptr},
      {"the segment's", 0, 0, 1, 1, 2, 19, 2, nullptr},
      {"no column master", 0, 1, 0, 0, 0, 0, 2, "柱配筋マスターが無い(1,1,1)"},
      {"a wall master beyond the table", 1, 4, 0, 0, 2, 19, 0, "壁配筋マスターが無い(1,1,1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    colchk_reset();
    // line() writes these numbers into the segments, so they must be set before it is called.
    segment_column_master_ = c.seg_column;
    segment_wall_master_ = c.seg_wall;
    line({wall(c.column, c.wall)});
    ASSERT_EQ(colchk_main(), 0);
    const KwCdaw r = records().at(0);
    for (int end = 0; end < 2; ++end) {
      EXPECT_EQ(r.bar_counts[end][0], c.count);
      EXPECT_EQ(r.bar_sizes[end][0], c.size);
      EXPECT_EQ(r.bar_counts[end][1], 0);
    }
    // The shear bars keep the master's steel number 2, counted from 1, while wall_steel and
    // column_steel are indices from 0. That is why the same steel reads 1 there, and why a missing
    // column master gives -1.
    EXPECT_EQ(r.shear_bar_steel, c.steel);
    EXPECT_EQ(r.bar_steel[2], c.steel);
    if (c.steel != 0) {
      EXPECT_EQ(r.shear_bar_sizes[0], 10);
      EXPECT_EQ(r.shear_bar_sizes[4], 10);
      EXPECT_EQ(r.shear_bar_pitch[0], 200);
      EXPECT_EQ(r.shear_bar_pitch[2], 200);
      EXPECT_EQ(r.shear_bar_type[0], 2);
      EXPECT_EQ(r.wall_steel, 1);
    }
    EXPECT_EQ(r.column_steel, c.count != 0 ? 0 : -1);
    if (c.missing) {
      EXPECT_NE(log().find(c.missing), std::string::npos) << log();
    }
  }
  segment_column_master_ = segment_wall_master_ = 0;
}

}  // namespace
}  // namespace colchk_test
