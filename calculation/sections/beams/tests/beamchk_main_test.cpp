// Beam section check step: beams of a small plan checked into KW_GDAW, their record numbers in
// WT_ELM, the placement problems of section lists, the missing bar master, the shallow beam
// and the re-check under a wall standing on the beam.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/beams/testing/beam_plan.h"
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "common/platform/memory.h"
#include "common/tables/gdlist.h"
#include "common/tables/gdxy.h"
#include "common/tables/glist.h"
#include "common/tables/o_wari.h"
#include "common/tables/ghan.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"

namespace {

using beam_test::kLevels;

using calc_test::read_table;
using calc_test::write_table;
using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

// Writes the tables and runs the step.
class BeamStepTest : public beam_test::BeamPlanTest {
 protected:
  int run() {
    install_all();
    return beamchk_main();
  }
  // The beam split at a wall's axis into parts of 4 m and 2 m over its node-to-node span of
  // 6 m (the faces at 0.3 m and 5.7 m), its parts' seismic forces given; the chain's record.
  KwGsepa split(WtElm& b) {
    b.wall_group = 1;
    KwFog left = forces_.back(), right = forces_.back();
    left.ML[2] = 20, left.MR[2] = -10, left.QL[2] = left.QR[2] = 2.5f;
    right.ML[2] = 30, right.MR[2] = 20, right.QL[2] = right.QR[2] = 25;
    forces_.push_back(left);
    forces_.push_back(right);
    KwGsepa part{};
    part.SEG = 4, part.RIGHT = 2, part.SPAN = 6;
    part.FOG_L = 2, part.FOG_R = 3;
    write_table(F_KW_GSEPA, std::vector<KwGsepa>{part});
    return part;
  }
  // The faces' seismic forces of those parts on the sheet.
  void expect_faces_of_parts(const KwGdaw& g) {
    EXPECT_NEAR(g.seismic_moment[0], -(20 - 10 * 30.0 / 400), 1e-4);
    EXPECT_NEAR(g.seismic_moment[2], -(30 - 50 * 170.0 / 200), 1e-4);
    EXPECT_NEAR(g.seismic_shear, 25, 1e-4);
  }
};

TEST_F(BeamStepTest, TwoBeamsChecked) {
  beam(2, 1);
  wall(2000, 4000, 1);
  beam(1, 2);
  ASSERT_EQ(run(), 0);
  const auto gdaw = read_table<KwGdaw>(F_KW_GDAW);
  ASSERT_EQ(gdaw.size(), 2u);
  EXPECT_EQ(gdaw[0].direction, 0);
  EXPECT_EQ(gdaw[1].direction, 1);
  EXPECT_EQ(std::string(gdaw[0].name), "G1");
  EXPECT_EQ(gdaw[0].bar_master, 1);
  EXPECT_FLOAT_EQ(gdaw[0].node_length, 600.0f);
  EXPECT_FLOAT_EQ(gdaw[0].depth[1], 60.0f);
  const auto ms = read_table<WtElm>(F_WT_ELM);
  EXPECT_EQ(ms[0].check_record, 0);
  EXPECT_EQ(ms[1].check_record, 7);  // the wall's field is left alone
  EXPECT_EQ(ms[2].check_record, 1);
  for (const KwGdaw& g : gdaw) EXPECT_EQ(g.MES[0] | g.MES[4], 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAWN), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAWB), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAWH), 0);
  EXPECT_EQ(warn_get(40), 0.0f);
  EXPECT_EQ(warn_get(41), 0.0f);
  EXPECT_TRUE(boxes_seen().empty());
}

// A beam failing in shear (no stirrup strength left) is copied to KW_GDAWN and counted for
// its direction; the B flag copies it to KW_GDAWB.
TEST_F(BeamStepTest, FailingBeamCountedAndCopied) {
  WtElm& e = beam(2, 1);
  forces_[0].QL[0] = 900, forces_[0].QR[0] = -900;
  piece_of(e).SEC_OUT = 1;
  ASSERT_EQ(run(), 0);
  const auto gdaw = read_table<KwGdaw>(F_KW_GDAW);
  ASSERT_EQ(gdaw.size(), 1u);
  EXPECT_NE(gdaw[0].MES[4], 0);
  EXPECT_EQ(read_table<KwGdaw>(F_KW_GDAWN).size(), 1u);
  EXPECT_EQ(read_table<KwGdaw>(F_KW_GDAWB).size(), 1u);
  EXPECT_EQ(warn_get(40), 1.0f);
}

// Section lists on the wrong storey: the run log names each, the beams are not checked, and
// one box follows the loop.
TEST_F(BeamStepTest, SectionListPlacedOnTheWrongStorey) {
  ghan_.section_lists = 1;
  piece_of(beam(2, 1)).BEAM_SEC = 1;
  piece_of(beam(4, 3)).BEAM_SEC = 1;
  section_list(1, 1, 1);  // the top level, not storey 1
  answer_boxes_with({"Return"});
  ASSERT_EQ(run(), 0);
  EXPECT_NE(log().find("梁断面リストの指定階が間違っています\r\n方向(X) 階(2F) 通り(Y1) ｽﾊﾟﾝ(1)\r\n"), std::string::npos);
  EXPECT_NE(log().find("方向(X) 階(2F) 通り(Y2) ｽﾊﾟﾝ(2)\r\n"), std::string::npos);
  ASSERT_EQ(boxes_seen().size(), 1u);
  EXPECT_EQ(boxes_seen()[0].text, "梁断面リスト配置に問題があります。\nデータチェック参照");
  const auto ms = read_table<WtElm>(F_WT_ELM);
  EXPECT_EQ(ms[0].check_record, -1);
  EXPECT_EQ(ms[1].check_record, -1);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAW), 0);
}

// A section list on the second piece of a beam: used when it fits the beam's storey, cell and
// beam list (its bar master 2 then describes the beam), else the placement problem is logged;
// with section lists switched off it is not looked at. The shallower piece sets the depth.
TEST_F(BeamStepTest, SectionListPlacement) {
  const struct {
    uint8_t lists;
    int16_t level, beam_list;
    bool placed;
    const char* text;  // nullptr: checked
  } cases[] = {
      {1, 2, 1, true, nullptr},
      {1, 2, 1, false, "梁断面リストが配置されているが、梁が配置されていない\r\n方向(X) 階(2F) 通り(Y1) ｽﾊﾟﾝ(1)"},
      {1, 2, 2, true, "梁断面リストで指定した梁リストと配置されている梁が異なっている\r\n方向(X) 階(2F) 通り(Y1) ｽﾊﾟﾝ(1)"},
      {0, 1, 1, true, nullptr},
  };
  for (const auto& c : cases) {
    restart();
    fresh();
    ghan_.section_lists = c.lists;
    beam(2, 1);
    second_piece(0.5f).BEAM_SEC = 1;
    if (!c.placed) grid_->cell(2, 1, 1).flags = 0;
    Mlgir other = masters_[0];
    other.value26[2] = 200;
    masters_.push_back(other);
    section_list(c.level, c.beam_list, 2);
    if (c.text) answer_boxes_with({"Return"});
    ASSERT_EQ(run(), 0);
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    if (c.text) {
      EXPECT_NE(log().find(c.text), std::string::npos) << c.text;
      EXPECT_EQ(g.size(), 0u);
      EXPECT_EQ(boxes_seen().size(), 1u);
      continue;
    }
    ASSERT_EQ(g.size(), 1u) << int(c.lists);
    EXPECT_EQ(g[0].section_list, c.lists) << int(c.lists);
    EXPECT_EQ(g[0].bar_master, c.lists ? 2 : 1);
    EXPECT_EQ(g[0].own_master, c.lists ? 2 : 0);
    EXPECT_EQ(g[0].stirrups[0][2], c.lists ? 200 : 100);
    EXPECT_FLOAT_EQ(g[0].depth[0], 50.0f);
    EXPECT_TRUE(boxes_seen().empty());
  }
}

// No bar master: the run-log line only; a beam under 15 cm deep: skipped without a word.
TEST_F(BeamStepTest, BeamsThatCannotBeChecked) {
  beam(4, 3, 0.6f, 0);
  beam(2, 1, 0.1f);
  masters_.push_back(masters_[0]);
  ASSERT_EQ(run(), 0);
  EXPECT_NE(log().find("梁配筋マスターが無い(4,3,1)\r\n"), std::string::npos);
  EXPECT_EQ(log().find("15cm"), std::string::npos);
  const auto ms = read_table<WtElm>(F_WT_ELM);
  EXPECT_EQ(ms[0].check_record, -1);
  EXPECT_EQ(ms[1].check_record, -1);
  EXPECT_TRUE(boxes_seen().empty());
  EXPECT_EQ(wfc_rcnt(F_KW_GDAW), 0);
}

// A foundation girder under walls: most of its joints are wall-column pieces, whose load
// numbers count the column records (KW_KJC), not the girder records. Read as girder records
// they named another beam's record (its depth) or none past the table's end (a zeroed record,
// depth 0, and the beam skipped unseen). The depth and the label come from the girder pieces.
TEST_F(BeamStepTest, WallColumnJointsOfAFoundationGirder) {
  struct Case {
    const char* name;
    int32_t column_load;  // the wall column's load number
    bool column_first;    // the wall column is the first joint
  };
  const Case cases[] = {
      {"a column record past the girder table", 9, false},
      {"a column record naming a shallower beam's record", 0, false},
      {"the first joint a column", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    beam(4, 3, 0.3f);  // girder record 0: 300 deep
    WtElm& e = beam(2, 1, 0.6f);
    ElmPiece& column = second_piece(0.6f);
    column.P = 0x1000 | 0x1;
    column.FRD = c.column_load;
    loads_.pop_back();  // the column has no girder record
    if (c.column_first) std::swap(joints_[1], joints_[2]);
    (void)e;
    ASSERT_EQ(run(), 0);
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    ASSERT_EQ(g.size(), 2u);
    EXPECT_FLOAT_EQ(g[1].depth[1], 60.0f);
    EXPECT_FLOAT_EQ(g[1].width[1], 30.0f);
    EXPECT_EQ(std::string(g[1].name), "G2");
    EXPECT_EQ(read_table<WtElm>(F_WT_ELM)[1].check_record, 1);
  }

  // Only wall-column pieces (a foundation girder under a wall): the section is the beam list
  // placed on the segment, 300 x 700, and the label the member's own.
  fresh();
  beam(2, 1, 0.6f).joint_count = 1;
  piece_of(members_.back()).P = 0x1000 | 0x1;
  GlistRecord list{};
  list.width = 300, list.depth = 700;
  write_table(F_GLIST, std::vector<GlistRecord>{list});
  ASSERT_EQ(run(), 0);
  const auto placed = read_table<KwGdaw>(F_KW_GDAW);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_FLOAT_EQ(placed[0].depth[1], 70.0f);
  EXPECT_FLOAT_EQ(placed[0].width[1], 30.0f);
  EXPECT_EQ(std::string(placed[0].name, 8), "Y01-01A2");

  // Without a size there: nothing to check; the run log says so.
  list.depth = 0;
  write_table(F_GLIST, std::vector<GlistRecord>{list});
  wfc_log(nullptr);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAW), 0);
  EXPECT_NE(log().find("梁の断面寸法が無い(2,1,1)\r\n"), std::string::npos);
}

// A wall of the next storey standing within the beam (2 m long, TAU 50, 180 thick, 3 m
// high) adds its couple P = V·h/l at its two ends and the beam is checked again into
// KW_GDAWH; a wall reaching beyond the beam's end does not; the wall may come first.
TEST_F(BeamStepTest, RecheckUnderAWallAbove) {
  const struct {
    int32_t u0, u1;
    bool wall_first;
    size_t rechecks;
  } cases[] = {{2000, 4000, false, 1}, {4000, 6000, false, 0}, {2000, 4000, true, 1}};
  for (const auto& c : cases) {
    restart();
    fresh();
    if (c.wall_first) wall(c.u0, c.u1);
    piece_of(beam(2, 1)).TRANS_BEAM = 1;
    if (!c.wall_first) wall(c.u0, c.u1);
    ASSERT_EQ(run(), 0);
    const auto h = read_table<KwGdaw>(F_KW_GDAWH);
    ASSERT_EQ(h.size(), c.rechecks) << c.u0;
    if (h.empty()) continue;
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    ASSERT_EQ(g.size(), 1u);
    // The couple's fixed-end moments over the beam's node-to-node span of 6 m.
    const double V = 2.0 * 0.18 * 50 * 10, P = V * 3.0 / 2.0;
    BeamLoad ld{};
    ld.span = 6;
    double ci = 0, cj = 0;
    for (const auto& [p, a] : {std::pair{-P, 2.0}, std::pair{P, 4.0}}) {
      ld.p = p, ld.start = a;
      CmqResult r{};
      bmf_point(ld, r);
      ci += r.ci, cj += r.cj;
    }
    const double F8 = 20 + ci, F40 = 20 + cj;
    EXPECT_NEAR(h[0].seismic_moment[0], -(F8 - (F8 + F40) * 30 / 600), 1e-3);
    EXPECT_NEAR(h[0].seismic_moment[2], -(F8 - (F8 + F40) * 570 / 600), 1e-3);
    EXPECT_NEAR(g[0].seismic_moment[0], -(20 - 40 * 30.0 / 600), 1e-3);
  }
}

// A beam split by the wall-group step at the axis of a wall standing on it, that wall reaching
// beyond the beam (no re-check): the first check takes the seismic forces of the parts, the face
// moments from the part that holds each face and their shears, and the centre's from the part
// that holds it, not the beam's record from before the split.
TEST_F(BeamStepTest, BeamSplitByAWallOnItTakesItsParts) {
  const KwGsepa part = split(beam(2, 1));
  wall(-1000, 9000);
  ASSERT_EQ(run(), 0);
  const auto g = read_table<KwGdaw>(F_KW_GDAW);
  ASSERT_EQ(g.size(), 1u);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAWH), 0);
  expect_faces_of_parts(g[0]);
  // The centre (3.0 m) lies in the left part, not on the line through the faces: its moment
  // and shear are that part's there, not the mean of the faces'.
  EXPECT_NEAR(g[0].seismic_moment[1], -(20 - 10 * 300.0 / 400), 1e-4);
  EXPECT_NEAR(g[0].moment[1][1], -(20 - 10 * 300.0 / 400), 1e-4);
  EXPECT_NEAR(g[0].shear[1][1], 2.5, 1e-4);
  EXPECT_NEAR(g[0].shear[0][1], 2.5, 1e-4);
  EXPECT_NEAR(g[0].shear[2][1], 25, 1e-4);

  // A chain that cannot be read whole leaves the beam's own record.
  restart();
  fresh();
  beam(2, 1).wall_group = 2;
  write_table(F_KW_GSEPA, std::vector<KwGsepa>{part});
  ASSERT_EQ(run(), 0);
  const auto own = read_table<KwGdaw>(F_KW_GDAW);
  ASSERT_EQ(own.size(), 1u);
  EXPECT_NEAR(own[0].seismic_moment[0], -(20 - 40 * 30.0 / 600), 1e-4);
  EXPECT_NEAR(own[0].seismic_shear, 5, 1e-4);
}

// A stress-transfer beam (its piece marked) split at the wall standing within it: its sheet
// keeps the seismic forces of its own parts, and the re-check adds the wall's couple to the
// record from before the split. A re-check that fails where the first check passes makes the
// beam fail, counted once for its direction.
TEST_F(BeamStepTest, StressTransferBeamKeepsItsPartsAndItsReCheckCounts) {
  for (const float tau : {50.0f, 5000.0f}) {
    SCOPED_TRACE(tau);
    restart();
    fresh();
    WtElm& b = beam(2, 1);
    piece_of(b).TRANS_BEAM = 1;
    split(b);
    wall(2000, 4000).TAU = tau;
    ASSERT_EQ(run(), 0);
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    ASSERT_EQ(g.size(), 1u);
    expect_faces_of_parts(g[0]);
    const auto h = read_table<KwGdaw>(F_KW_GDAWH);
    ASSERT_EQ(h.size(), 1u);
    const bool first_fails = (g[0].MES[0] | g[0].MES[4]) != 0, recheck_fails = (h[0].MES[0] | h[0].MES[4]) != 0;
    EXPECT_FALSE(first_fails);
    EXPECT_EQ(recheck_fails, tau > 100);
    EXPECT_EQ(warn_get(40), recheck_fails ? 1.0f : 0.0f);
  }
}

TEST_F(BeamStepTest, ProjectWithoutBeams) {
  wall(2000, 4000, 1);
  ASSERT_EQ(run(), 0);
  for (int16_t id : {F_KW_GDAW, F_KW_GDAWB, F_KW_GDAWN, F_KW_GDAWH}) EXPECT_EQ(wfc_rcnt(id), 0) << id;
  EXPECT_EQ(warn_get(40), 0.0f);
  EXPECT_TRUE(boxes_seen().empty());
}

// The per-member Dt is held in metres: above 1 mm it replaces the storey's 6 cm.
TEST_F(BeamStepTest, PerMemberDt) {
  const struct {
    float dt;
    float depth;
  } cases[] = {{0, 54}, {0.05f, 55}, {0.0005f, 54}};
  for (const auto& c : cases) {
    restart();
    fresh();
    piece_of(beam(2, 1)).DT = c.dt;
    ASSERT_EQ(run(), 0);
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].top_depth[0], c.depth, 1e-4) << c.dt;
    EXPECT_NEAR(g[0].layer_depths[0][0], c.depth, 1e-4) << c.dt;
  }
}

// The bar depth comes from SO_GP by the beam's own level (record 1 of three, 6 cm: depth 54),
// also when that level shares its storey number with the level below (Z 0, whose record 2
// has 4 cm).
TEST_F(BeamStepTest, StoreyTablesByTheBeamsLevel) {
  for (int16_t z : {1, 0}) {
    SCOPED_TRACE(z);
    restart();
    fresh();
    beam(2, 1);
    install_all();
    calc_model().stor[1].Z = z;
    std::vector<SoGp> gp(kLevels);
    for (int r = 0; r < kLevels; ++r) gp[static_cast<size_t>(r)].dt[0] = gp[static_cast<size_t>(r)].dt[1] = 8.0f - 2 * r;
    write_table(F_SO_GP, gp);
    ASSERT_EQ(beamchk_main(), 0);
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].top_depth[0], 54, 1e-4);
  }
}

// The storey's force factors scale the seismic moments; without a record for the storey
// the forces stay as they are.
TEST_F(BeamStepTest, StoreyForceFactors) {
  const struct {
    size_t records;
    double EL;
  } cases[] = {{2, -36}, {1, -18}};
  for (const auto& c : cases) {
    restart();
    fresh();
    beam(2, 1);
    std::vector<OWari> factors(c.records);
    for (OWari& o : factors) o.beam_long_moment[0] = o.beam_long_shear[0] = o.beam_seismic_moment[0] = o.beam_seismic_shear[0] = 1;
    factors.back().beam_seismic_moment[0] = 2;  // the record of storey 1 when there are two
    write_table(F_O_WARI, factors);
    ASSERT_EQ(run(), 0);
    const auto g = read_table<KwGdaw>(F_KW_GDAW);
    ASSERT_EQ(g.size(), 1u);
    EXPECT_NEAR(g[0].seismic_moment[0], c.EL, 1e-4) << c.records;
  }
}

// Without room for the masters or the groups the step stops with its run-log line; without
// room for the group of a beam carrying a wall, only the re-check is left out.
TEST_F(BeamStepTest, MemoryShort) {
  const struct {
    int nth;
    int result;
    const char* text;
  } cases[] = {{1, -1, "con malloc error"}, {2, -1, "tet malloc error"}, {3, -1, "mgr malloc error"},
               {4, -1, "wct malloc error"}, {5, 0, "wtea malloc error n(2)"}};
  for (const auto& c : cases) {
    restart();
    fresh();
    piece_of(beam(2, 1)).TRANS_BEAM = 1;
    wall(2000, 4000);
    install_all();
    plat::mem_fail_nth(c.nth);
    EXPECT_EQ(beamchk_main(), c.result) << c.text;
    EXPECT_NE(log().find(c.text), std::string::npos) << c.text;
    EXPECT_EQ(wfc_rcnt(F_KW_GDAW), c.result == 0 ? 1 : 0) << c.text;
    EXPECT_EQ(wfc_rcnt(F_KW_GDAWH), 0) << c.text;
    if (c.result == 0) {
      EXPECT_NE(errors().find("25000"), std::string::npos);
    }
  }
}

TEST_F(BeamStepTest, NoStoreyTables) {
  EXPECT_EQ(beamchk_main(), -1);
  EXPECT_EQ(wfc_rcnt(F_KW_GDAW), 0);
}

}  // namespace
