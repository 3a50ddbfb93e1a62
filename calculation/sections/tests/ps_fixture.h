// Test support of the walls' shear reinforcement: a grid of three lines of constant x and
// two of constant y over a few grid storeys, wall cells with their bearing-wall pieces (wall
// master, thickness, wall-quantity record), the storey table and counts, and the tables the
// step reads (MLWLL, KW_2IAW, WK_ELM, WSPX, WSPY), written into the project.
#pragma once

#include <cstdio>
#include <memory>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/sections/ps_tate.h"
#include "calculation/sections/ps_yoko.h"
#include "common/platform/memory.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/mlwll.h"
#include "common/tables/wk_elm.h"
#include "common/tables/wsp.h"

namespace ps_test {

using calc_test::read_table;
using calc_test::write_table;

constexpr uint32_t kBearing = 0x8000 | piece_flag::wall_column;
constexpr int kNx = 7, kNy = 5;  // X-line cells x = 2, 4 on y = 1 and 3; Y-line cells y = 2 on x = 1, 3, 5

// One bearing-wall piece: its own wall master (0: the segment's), thickness (mm) and
// wall-quantity record.
struct Piece {
  int16_t master;
  int16_t thickness;
  int32_t wall = 0;
};

class ShearWalls : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    wfc_log(nullptr);
    ps_yoko_reset();
    ps_tate_reset();
  }
  void TearDown() override {
    plat::reset_memory();
    ps_yoko_reset();
    ps_tate_reset();
    CalcTest::TearDown();
  }

  // Grid storeys 0 .. ids.size() - 1 with the given storey ids, 3.5 m high, rn and rb.
  void storeys(const std::vector<int16_t>& ids, int16_t rn, int16_t rb) {
    nz_ = static_cast<int>(ids.size());
    ids_ = ids;
    grid_ = std::make_unique<calc_test::PlanGrid>(kNx, kNy, nz_);
    elms_.assign(1, WlElm{});
    rn_ = rn;
    rb_ = rb;
  }
  // A wall cell at (x, y, z) with its pieces; seg_master is the segment's wall master.
  void wall(int x, int y, int z, const std::vector<Piece>& pieces, int32_t seg_master = 0) {
    WSeg& s = grid_->segment(x, y, z, segment_flag::wall, static_cast<int32_t>(elms_.size()));
    s.mlwll = seg_master;
    WlElm el{};
    el.P = y % 2 ? 1 : 2;
    for (const Piece& p : pieces) {
      ElmPiece& e = el.ELM[el.N++];
      e.P = kBearing;
      e.OT[2] = p.thickness;
      e.SHEAR_BAR = p.master;
      e.WK_REC = p.wall;
    }
    elms_.push_back(el);
  }
  // Hands the grid, the elements and the storey table to the calculation.
  void install() {
    grid_->install();
    calc_test::install_elements(elms_);
    calc_test::install_storeys(nz_, 1);
    CalcModel& m = calc_model();
    for (int s = 0; s < nz_; ++s) {
      m.stor[s].Z = ids_[static_cast<size_t>(s)];
      m.stor[s].H = 3.5f;
    }
    m.storey_counts[0] = rn_;
    m.storey_counts[1] = rb_;
  }
  // A wall master of arrangement type with horizontal (or vertical) bars a and b at pitch.
  static Mlwll master(int16_t type, int16_t a, int16_t b, int16_t pitch = 200) {
    Mlwll m{};
    m.name[0] = 'W';
    m.arrangement = type;
    m.bar[0] = m.bar[2] = a;
    m.bar[1] = m.bar[3] = b;
    m.pitch[0] = m.pitch[1] = pitch;
    return m;
  }

  int nz_ = 0;
  int16_t rn_ = 0, rb_ = 0;
  std::vector<int16_t> ids_;
  std::unique_ptr<calc_test::PlanGrid> grid_;
  std::vector<WlElm> elms_;
};

}  // namespace ps_test
