// Test support of the floor step: a building written and started as the run does with the
// floor host set, single-piece girders with their girder lines, the one-cell panel of 6000
// by 4000 on four girders, and the readers of the tables and the run log.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/poly_split.h"
#include "calculation/driver/testing/calc_building.h"
#include "common/storage/wfc_paths.h"
#include "common/tables/gl_elm.h"
#include "common/tables/ki_wl.h"
#include "common/tables/snows.h"
#include "common/tables/so_gs.h"
#include "recognition/auto_steps.h"
#include "recognition/floor/cmq_elements.h"
#include "recognition/floor/cmq_floor_loads.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/testing/yk_test_fixture.h"

namespace flr_test {

template <typename T>
std::vector<T> records(int16_t id) {
  std::vector<T> out(static_cast<size_t>(wfc_rcnt(id)));
  if (!out.empty()) wfc_read(id, 0, static_cast<int32_t>(out.size()), out.data());
  return out;
}

class FloorTest : public yk_test::YkTest {
 protected:
  void fresh_state() override {
    YkTest::fresh_state();
    flr_reset_work();
    flr_reset_loads();
    flr_recorded_requests().clear();
    flr_record_requests(true);
    poly_reset_skeleton();
    cmq_reset();
    cmq_reset_floor_loads();
  }

  // Writes the building and starts up as the run does, with the floor host set.
  void load(const yk_test::Building& b) {
    b.write();
    ASSERT_EQ(m_init(), 0);
    yk_floor_host();
  }

  static WlElm& elm(int x, int y, int z) {
    return *ELMI(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  }

  // One piece per segment of a girder of its own: flags, length, load number, girder line.
  static void girder(int x, int y, int z, int32_t length, int32_t load, uint32_t flags = 0x4 | 0x100 | 0x200) {
    WlElm& e = elm(x, y, z);
    e.N = 1;
    e.ELM[0] = ElmPiece{};
    e.ELM[0].P = flags;
    e.ELM[0].OT[0] = static_cast<int16_t>(length);
    e.ELM[0].FRD = load;
    e.ELM[0].GL_REC = load;
    GlElm gl{};
    gl.L[0] = length;
    gl.FRD = load;
    wfc_writ(F_GL_ELM, load, 1, &gl);
  }

  // The six single-piece girders round a panel of two 3000 spans by 4000 at level 1: loads
  // 0 and 1 along the bottom, 2 on the right, 3 and 4 along the top, 5 on the left.
  static void two_span_girders() {
    girder(5, 2, 1, 4000, 2);
    girder(4, 3, 1, 3000, 3);
    girder(2, 3, 1, 3000, 4);
    girder(1, 2, 1, 4000, 5);
    girder(2, 1, 1, 3000, 0);
    girder(4, 1, 1, 3000, 1);
  }

  // The slab of the load tests: 150 mm with a finish of 500 N/m2, snow 600 N/m2, frame live
  // load 1800 and seismic live load 800 N/m2: K 5.9 and S 0.6 kN/m2, J 5.11 with the snow of
  // masters(). Its number.
  static int32_t add_test_slab(yk_test::Building& b) {
    const int32_t n = b.add_slab_list(150);
    Slist& s = b.slab_lists.back();
    s.finish_load = 500;
    const int32_t loads[5] = {600, 0, 0, 1800, 800};
    std::copy(loads, loads + 5, s.loads);
    return n;
  }

  // A small beam of 300 x 600 under a 150 slab without finish; its number.
  static int32_t add_small_beam_list(yk_test::Building& b) {
    const int32_t n = b.add_beam_list(3, 300, 600);
    b.beam_lists.back().shape = 0;
    b.beam_lists.back().slab_thickness = 150;
    return n;
  }

  // The level materials (concrete 1, unit weight 24, for beams and slabs of every level, and
  // the wall materials the masters are read with) and the snow settings of the kind given,
  // 0.7 long-term and 0.35 seismic.
  static void masters(int levels, int16_t snow_kind = 2) {
    calc_test::write_table(F_KI_WL, std::vector<KiWl>(static_cast<size_t>(levels)));
    SoGs g{};
    g.beam_concrete = 1;
    g.slab_concrete = 1;
    calc_test::write_table(F_SO_GS, std::vector<SoGs>(static_cast<size_t>(levels), g));
    Snows s{};
    s.mode = snow_kind;
    s.long_share = 0.7f;
    s.seismic_share = 0.35f;
    calc_test::write_table(F_SNOWS, std::vector<Snows>{s});
  }

  // The one-cell panel of 6000 by 4000 at level 1, bounded by four single-piece girders, with
  // the test slab as list 1.
  void one_cell_panel(int32_t slab_list = 1) {
    yk_test::Building b;
    add_test_slab(b);
    b.slab(2, 2, 1, slab_list);
    if (slab_list == 0) b.cell(2, 2, 1).flags |= 0x1;
    load(b);
    masters(b.nz);
    girder(2, 1, 1, 6000, 0);
    girder(3, 2, 1, 4000, 1);
    girder(2, 3, 1, 6000, 2);
    girder(1, 2, 1, 4000, 3);
    auto_elements().kicnt.GIR_LOADS = 4;
    yk_floor_host();
  }

  // The run log without its carriage returns.
  std::string text() {
    std::string t = log();
    std::erase(t, '\r');
    return t;
  }

  static std::vector<int> pts(const int32_t (*p)[3], int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.insert(out.end(), {p[i][0], p[i][1], p[i][2]});
    return out;
  }
};

}  // namespace flr_test
