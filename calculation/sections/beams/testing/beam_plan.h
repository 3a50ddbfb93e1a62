// Test support of the beam checks: a small plan with beams, their joints, member-load records,
// end forces and bar masters, written to the tables the beam check reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "common/platform/memory.h"
#include "common/tables/gdlist.h"
#include "common/tables/gdxy.h"
#include "common/tables/ghan.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"

namespace beam_test {

using calc_test::write_table;

constexpr int kLevels = 3;

// A plan of 7 x 7 cells over three levels. Beams sit on level 1 (storey 1): an X beam at
// (2, 1) and a Y beam at (1, 2), each 6 m between node offsets of 300 mm, 300 x 600, with
// 3-D22 at both faces; a wall of storey 1 on the X line.
class BeamPlanTest : public calc_test::CalcTest {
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

  // Writes the tables; the members make one line.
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

}  // namespace beam_test
