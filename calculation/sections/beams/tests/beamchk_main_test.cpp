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
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "common/platform/memory.h"
#include "common/tables/gdlist.h"
#include "common/tables/gdxy.h"
#include "common/tables/o_wari.h"
#include "common/tables/ghan.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;
using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

constexpr int kLevels = 3;

// A plan of 7 x 7 cells over three levels. Beams sit on level 1 (storey 1): an X beam at
// (2, 1) and a Y beam at (1, 2), each 6 m between node offsets of 300 mm, 300 x 600, with
// 3-D22 at both faces; a wall of storey 1 on the X line.
class BeamStepTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    fresh();
  }
  // A plan without beams (one case of a table).
  void fresh() {
    beamchk_reset();
    wfc_log(nullptr);
    loads_.clear(), forces_.clear(), joints_.clear(), members_.clear();
    ghan_ = Ghan{};
    grid_ = std::make_unique<calc_test::PlanGrid>(7, 7, kLevels);
    elms_.assign(1, WlElm{});
    Mlgir m{};
    m.name[0] = 'G';
    m.value10 = 22;
    m.main_steel = 1, m.stirrup_steel = 1;
    m.value26[0] = 10, m.value26[1] = 2, m.value26[2] = 100;
    for (int i = 0; i < 3; ++i) m.bars[4 * i] = m.bars[4 * i + 2] = 3;
    masters_ = {m};
    ghan_.strength_factor = 1;
    ghan_.stirrup_lower[0] = ghan_.stirrup_lower[1] = 0.2f;
    ghan_.stirrup_upper[0] = ghan_.stirrup_upper[1] = 1.2f;
    ghan_.short_term_shear = 1;
  }
  void TearDown() override {
    plat::reset_memory();
    beamchk_reset();
    CalcTest::TearDown();
  }

  // A beam element at (x, y, 1) with one girder piece; its segment names bar master 1.
  WtElm& beam(int x, int y, float depth = 0.6f, int32_t master = 1) {
    const int element = static_cast<int>(elms_.size());
    WSeg& seg = grid_->segment(x, y, 1, 4, element);
    seg.mlgir = master;
    seg.beam_list = 1;
    WlElm el{};
    el.N = 1;
    ElmPiece& p = el.ELM[0];
    p.P = 0x4;
    p.FRD = static_cast<int32_t>(loads_.size());
    elms_.push_back(el);
    KwKjg k{};
    std::snprintf(k.NAME, sizeof k.NAME, "G%zu", loads_.size() + 1);
    k.BZ[0] = 6, k.BZ[1] = depth, k.BZ[2] = 0.3f;
    loads_.push_back(k);
    WtElm e{};
    e.kind = kWtElmGirder;
    e.floor = 1;
    e.line = static_cast<uint8_t>((x % 2 == 0 ? y : x) / 2);
    e.direction = x % 2 == 0 ? 0 : 1;
    e.D1[0] = 300, e.D2[0] = 5700;
    e.length = 5400, e.ext_left = e.ext_right = 300;
    e.first_joint = static_cast<int16_t>(joints_.size());
    e.joint_count = 1;
    e.member_number = static_cast<int32_t>(forces_.size());
    e.check_record = 7;
    joints_.push_back(Wtjt{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 0, {}});
    KwFog f{};
    f.ML[0] = -20, f.MR[0] = 20, f.MC[0] = 10, f.QL[0] = 30, f.QR[0] = -30;
    f.ML[2] = 20, f.MR[2] = 20, f.QL[2] = -5, f.QR[2] = -5;
    forces_.push_back(f);
    members_.push_back(e);
    return members_.back();
  }
  // A second girder piece of the last beam's element, with its own load record and joint.
  ElmPiece& second_piece(float depth) {
    WtElm& e = members_.back();
    const Wtjt first = joints_[static_cast<size_t>(e.first_joint)];
    WlElm& el = elms_[static_cast<size_t>(grid_->cell(first.x, first.y, 1).element)];
    ElmPiece& p = el.ELM[el.N++];
    p.P = 0x4;
    p.FRD = static_cast<int32_t>(loads_.size());
    KwKjg k = loads_.back();
    k.BZ[1] = depth;
    loads_.push_back(k);
    joints_.push_back(Wtjt{first.x, first.y, 1, 1, {}});
    ++e.joint_count;
    return p;
  }
  // Beam section list 1 and the names of the placement texts: level 1 "2F", lines Y1 and Y2.
  void section_list(int16_t level, int16_t beam_list, int16_t master) {
    Gdlist list{};
    list.beam_list = beam_list, list.bar_master = master, list.level = level;
    write_table(F_GDLIST, std::vector<Gdlist>{list});
    std::vector<Wkai> wkai(kLevels);
    std::strcpy(wkai[1].level_name, "2F");
    write_table(F_WKAI, wkai);
    std::vector<Wsp> wspy(4);
    std::strcpy(wspy[0].line_name, "Y1");
    std::strcpy(wspy[1].line_name, "Y2");
    write_table(F_WSPY, wspy);
  }
  ElmPiece& piece_of(const WtElm& e) { return elms_[static_cast<size_t>(grid_->cell(joints_[static_cast<size_t>(e.first_joint)].x, joints_[static_cast<size_t>(e.first_joint)].y, 1).element)].ELM[0]; }
  // A wall of the storey above the beams, from u0 to u1 along the line.
  WtElm& wall(int32_t u0, int32_t u1, uint8_t floor = 2) {
    WtElm e{};
    e.kind = kWtElmWall;
    e.floor = floor;
    e.wza[WtElm::L_D][0] = u0, e.wza[WtElm::R_D][0] = u1;
    e.D1[0] = e.D2[0] = (u0 + u1) / 2;
    e.length = u1 - u0, e.thickness = 180, e.TAU = 50;
    e.left_height = e.right_height = 3000;
    e.check_record = 7;
    members_.push_back(e);
    return members_.back();
  }

  // Writes the tables and runs the step; the members make one line.
  int run() {
    install_all();
    return beamchk_main();
  }
  void install_all() {
    grid_->install();
    calc_grid().rcnt.levels = kLevels;
    calc_test::install_elements(elms_);
    calc_test::install_storeys(kLevels, 1);
    for (int z = 0; z < kLevels; ++z) calc_model().stor[z].Z = static_cast<int16_t>(z);
    Mconc c{};
    c.name[0] = 'C';
    c.kind = 1, c.strength = 2100;
    c.compression_long = 700, c.compression_short = 1400, c.shear_long = 70, c.shear_short = 105;
    c.bond_top_long = 140, c.bond_long = 210, c.bond_top_short = 210, c.bond_short = 315;
    write_table(F_MCONC, std::vector<Mconc>{c});
    Mtetsu s{};
    s.name[0] = 'S';
    s.ft_long = 19500, s.ft_short = 34500, s.stress24 = 19500, s.stress28 = 29500;
    write_table(F_MTETSU, std::vector<Mtetsu>{s});
    write_table(F_MLGIR, masters_);
    std::vector<SoGs> gs(kLevels);
    std::vector<SoGp> gp(kLevels);
    for (auto& r : gs) r.beam_concrete = 1;
    for (auto& r : gp) r.dt[0] = r.dt[1] = 6;
    write_table(F_SO_GS, gs);
    write_table(F_SO_GP, gp);
    write_table(F_GHAN, std::vector<Ghan>{ghan_});
    write_table(F_GDXY, std::vector<Gdxy>{Gdxy{}});
    write_table(F_KW_KJG, loads_);
    write_table(F_KW_FOG, forces_);
    write_table(F_WTJT, joints_);
    write_table(F_WT_ELM, members_);
    WtCtl line{};
    line.beams = static_cast<int16_t>(members_.size());
    write_table(F_WT_CTL, std::vector<WtCtl>{line});
  }

  std::unique_ptr<calc_test::PlanGrid> grid_;
  std::vector<WlElm> elms_;
  std::vector<KwKjg> loads_;
  std::vector<KwFog> forces_;
  std::vector<Wtjt> joints_;
  std::vector<WtElm> members_;
  std::vector<Mlgir> masters_;
  Ghan ghan_{};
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
