// Test support of the wall-column check: one frame line of level 1 along x (grid line y = 1)
// whose members each stand on a cell of their own (x = 1, 3, 5, ...), with the element
// pieces, the storey table and the tables the step reads, written into the project. A line
// along y stands on the cells of y = 2 instead.
#pragma once

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/columns/colchk.h"
#include "common/platform/memory.h"
#include "common/tables/ki_wl.h"
#include "common/tables/klist.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/mhiwll.h"

namespace colchk_test {

using calc_test::read_table;
using calc_test::write_table;

constexpr uint32_t kWallPiece = 0x8000 | piece_flag::wall_column;

// One member of the line: its kind, the piece of its cell, and its forces.
struct Member {
  uint8_t kind = kWtElmWall;
  int32_t length = 3000;     // mm
  int16_t thickness = 180;   // mm
  int16_t height = 3000;     // both inflection heights, mm
  int32_t check = 0;         // the check record it holds before the step
  int16_t joints = 1;        // 0: a wall without joints
  ElmPiece piece{};          // the piece of its cell (the flags default to a wall piece)
  KwFow forces{};
};

class ColumnCheck : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    colchk_reset();
  }
  void TearDown() override {
    plat::reset_memory();
    colchk_reset();
    CalcTest::TearDown();
  }

  static Member wall(int16_t column_master = 1, int16_t wall_master = 1) {
    Member m;
    m.piece.P = kWallPiece;
    m.piece.OT[0] = 3000;
    m.piece.EP = 3000;
    m.piece.WALL_BAR = column_master;
    m.piece.SHEAR_BAR = wall_master;
    return m;
  }
  static Member girder(int32_t check) {
    Member m;
    m.kind = kWtElmGirder;
    m.check = check;
    m.piece.P = piece_flag::girder;
    return m;
  }
  static Member narrow() {
    Member m;
    m.kind = kWtElmNarrow;
    m.piece.P = piece_flag::wall_column;
    return m;
  }

  // The line of the members on level 1 (storey index 1, line index 2), written with the
  // masters; cell element k + 1 is member k's, its load record k, its force record k.
  void line(std::vector<Member> members, uint8_t direction = 0) {
    members_ = members;
    grid_ = std::make_unique<calc_test::PlanGrid>(2 * static_cast<int>(members.size()) + 1, 3, 2);
    std::vector<WlElm> elms(1);
    std::vector<WtElm> e;
    std::vector<Wtjt> joints;
    std::vector<KwKjc> loads;
    std::vector<KwFow> forces;
    for (size_t k = 0; k < members.size(); ++k) {
      const Member& m = members[k];
      const int x = 2 * static_cast<int>(k) + 1, y = direction == 0 ? 1 : 2;  // an odd y: along x
      WSeg& seg = grid_->segment(x, y, 1, segment_flag::wall, static_cast<int32_t>(elms.size()));
      seg.mhiwll = segment_column_master_;
      seg.mlwll = segment_wall_master_;
      WlElm el = element_;
      el.P = 1;
      el.N = 1;
      el.ELM[0] = m.piece;
      el.ELM[0].FRD = static_cast<int32_t>(k);
      elms.push_back(el);
      WtElm w{};
      w.direction = direction;
      w.line = 2;
      w.floor = 1;
      w.position = static_cast<uint8_t>(k);
      w.ordinal = static_cast<uint8_t>(k);
      w.kind = m.kind;
      w.length = m.length;
      w.thickness = m.thickness;
      w.left_height = w.right_height = m.height;
      w.member_number = static_cast<int32_t>(k);
      w.check_record = m.check;
      w.first_joint = static_cast<int16_t>(joints.size());
      w.joint_count = m.joints;
      const int32_t u = static_cast<int32_t>(k) * 4000;
      w.wza[WtElm::L_D][WtElm::U] = w.wza[WtElm::L_U][WtElm::U] = u;
      w.wza[WtElm::R_D][WtElm::U] = w.wza[WtElm::R_U][WtElm::U] = u + m.length;
      e.push_back(w);
      if (m.joints > 0) {
        Wtjt t{};
        t.x = static_cast<int16_t>(x);
        t.y = static_cast<int16_t>(y);
        t.level = 1;
        joints.push_back(t);
      }
      KwKjc load{};
      std::snprintf(load.NAME, sizeof load.NAME, "W%d", static_cast<int>(k % 100) + 1);
      loads.push_back(load);
      forces.push_back(m.forces);
    }
    grid_->install();
    calc_test::install_elements(elms);
    calc_test::install_storeys(2, 1);
    WtCtl ctl{};
    ctl.direction = direction;
    ctl.line = 2;
    for (const Member& m : members) ++(m.kind == kWtElmWall ? ctl.walls : ctl.beams);
    write_table(F_WT_CTL, std::vector<WtCtl>{ctl});
    write_table(F_WT_ELM, e);
    write_table(F_WTJT, joints);
    write_table(F_KW_KJC, loads);
    write_table(F_KW_FOW, forces);
    masters();
  }

  // The concrete of the masters: Fc 21 (N/cm²).
  static Mconc concrete_master() {
    Mconc c{};
    c.name[0] = 'C';
    c.compression_long = 700;
    c.compression_short = 1400;
    c.shear_long = 70;
    c.shear_short = 105;
    c.bond_long = 140;
    c.bond_short = 210;
    return c;
  }
  // The steels: SD345 (number 1) and the wall bars' SD295 (number 2).
  static std::vector<Mtetsu> steel_masters() {
    Mtetsu s{};
    s.name[0] = 'S';
    s.ft_long = 21500;
    s.ft_short = 34500;
    s.stress24 = 19500;
    s.stress28 = 29500;
    Mtetsu w = s;
    w.ft_short = 29500;
    return {s, w};
  }

  // The two levels' wall concrete and one record of each master: the concrete and steels
  // above, a wall master of D10@200 double, a column master of 2-D19.
  void masters() {
    KiWl ki{};
    ki.concrete = 1;
    write_table(F_KI_WL, std::vector<KiWl>{ki, ki});
    write_table(F_MCONC, std::vector<Mconc>{concrete_master()});
    write_table(F_MTETSU, steel_masters());
    Mlwll m{};
    m.name[0] = 'W';
    m.arrangement = 2;
    m.bar[0] = m.bar[2] = 10;
    m.pitch[0] = m.pitch[1] = 200;
    m.steel = 2;
    write_table(F_MLWLL, std::vector<Mlwll>{m});
    Mhiwll h{};
    h.name[0] = 'H';
    h.value12 = 19;
    h.value20 = 2;
    h.steel[0] = 1;
    write_table(F_MHIWLL, std::vector<Mhiwll>{h});
  }

  std::vector<KwCdaw> records(int16_t id = F_KW_CDAW) {
    wfc_close_all();
    return read_table<KwCdaw>(id);
  }
  std::vector<WtElm> members() {
    wfc_close_all();
    return read_table<WtElm>(F_WT_ELM);
  }

  std::vector<Member> members_;
  std::unique_ptr<calc_test::PlanGrid> grid_;
  WlElm element_{};                   // the element every cell starts from
  int32_t segment_column_master_ = 0;  // the segments' masters
  int32_t segment_wall_master_ = 0;
};

}  // namespace colchk_test
