// Test support of the foundation diagrams: the pile forces by depth under frame line Y1 of the
// small building (written with its elements) and the foundation beam of its frame model,
// written straight into the project's tables.
//
// The two pile records of the small building get their head moments and force-by-depth
// records: the 12.5 m PHC pile of foundation list 1 (under the middle of the level-0
// foundation beam X1-X2, band from (0, -600)) has head moments 80 (X) and -60 (Y), FTSIGX
// record 1 with the points (depth m, moment kN·m) (0, 80), (2.5, 60), (5.0, 40), (12.5, 0) and
// FTSIGY record 1 with (0, -60), (5.0, -30), (12.5, 0); the 10 m cast-in-place pile of list 2
// (1000 from the start of the column piece X2-X3, band from (6000, -500)) has head moments 50
// (X) and -80 (Y), FTSIGX record 2 with the one point (0, 50) and FTSIGY record 2 with (0, -80),
// (10, 0).
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/fts_sui.h"
#include "common/tables/ftsigx.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_fogkm.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/drawings/tests/drw_stress_fixture.h"

namespace drw_test {

struct PileForces {
  using Points = std::vector<std::pair<float, float>>;  // depth, moment
  float head[2][2] = {{80, -60}, {50, -80}};            // pile, direction
  Points x[2] = {{{0, 80}, {2.5f, 60}, {5.0f, 40}, {12.5f, 0}}, {{0, 50}}};
  Points y[2] = {{{0, -60}, {5.0f, -30}, {12.5f, 0}}, {{0, -80}, {10, 0}}};

  static FtsigRecord record(const Points& points) {
    FtsigRecord r{};
    r.node_count = static_cast<int16_t>(points.size());
    for (size_t i = 0; i < points.size(); ++i) r.nodes[i].depth = points[i].first, r.nodes[i].moment = points[i].second;
    return r;
  }

  // Completes the pile records 0 and 1 and writes the force-by-depth records.
  void write() const {
    for (int i = 0; i < 2; ++i) {
      FtsSuiRecord pile{};
      ASSERT_GE(wfc_read(F_FTS_SUI, i, 1, &pile), 0);
      pile.m_head[0][0] = head[i][0];
      pile.m_head[1][0] = head[i][1];
      pile.sigl[0][0] = pile.sigl[1][0] = i + 1;
      ASSERT_GE(wfc_writ(F_FTS_SUI, i, 1, &pile), 0);
      const FtsigRecord fx = record(x[i]), fy = record(y[i]);
      ASSERT_GE(wfc_writ(F_FTSIGX, i, 1, &fx), 0);
      ASSERT_GE(wfc_writ(F_FTSIGY, i, 1, &fy), 0);
    }
  }
};

// The beam B of the frame model of Y1 made a foundation beam: footing forces KW_FOGKM 1 and
// check KM_GDAW 0; its one joint entry (WTJT 0) names the level-0 foundation beam piece of the
// small building's elements (cell (2, 1, 0), piece 0), whose foundation-beam list KMM 1 names
// foundation list 1, a pile foundation.
// KW_FOGKM 1, load cases 0, 1, 2: left moments -50, -40, -30, mid-span 30, 20, 10, right 60,
// 45, 35; left shears 15, 12, 9, right -15, -12, -9; the switch at offset 292 0.
// KM_GDAW 0: case-1 design moments (the scale) 40, -100, 60 over long-term design moments 7,
// -122, 5; the beam check's long-term moments 11, 12, 13 and shears 21 (left), 23 (right),
// which a foundation beam's record never holds; "seismic +" moments, the pile heads left out,
// 31, 17, 19; shears at 360 + 32 p 10, 5, 20 and at 372 + 32 p 45, 25, 70: the seismic diagram
// shows the case-1 moments less the long-term ones, 33, 22, 55 in the beam's sense (-33, -22,
// 55 in the frame's), with the case-1 shears less the long-term ones, 35 (left end) and 50
// (right end).
struct FoundationBeam {
  int16_t switch_292 = 0;

  static void apply(StressModel& model) {
    WtElm& b = model.elements[2];
    b.fogkm_record = 1;
    b.foundation_beam = 0;
    b.first_joint = 0;
    b.joint_count = 1;
  }

  void write() const {
    KwFogkm f{};
    const float left[3] = {-50, -40, -30}, middle[3] = {30, 20, 10}, rgt[3] = {60, 45, 35};
    const float ql[3] = {15, 12, 9};
    for (int k = 0; k < 3; ++k) {
      f.forces.ML[k] = left[k], f.forces.MC[k] = middle[k], f.forces.MR[k] = rgt[k];
      f.forces.QL[k] = ql[k], f.forces.QR[k] = -ql[k];
    }
    f.span_count = switch_292;
    ASSERT_GE(wfc_writ(F_KW_FOGKM, 0, 1, &f), 0);
    KmGdawRecord m{};
    const float design[3] = {40, -100, 60}, long_term_design[3] = {7, -122, 5};
    const float long_term[3] = {11, 12, 13}, seismic[3] = {31, 17, 19};
    const float first[3] = {10, 5, 20}, second[3] = {45, 25, 70};
    for (int p = 0; p < 3; ++p) {
      m.design_moment[p][0] = long_term_design[p];
      m.design_moment[p][1] = seismic[p];
      m.design_moment[p][3] = design[p];
      m.member_moment[p][0] = long_term[p];
      m.design_shear[p][0] = first[p];
      m.design_shear[p][3] = second[p];
    }
    m.member_shear[0][0] = 21;
    m.member_shear[2][0] = 23;
    ASSERT_GE(wfc_writ(F_KM_GDAW, 0, 1, &m), 0);
    const Wtjt joint{2, 1, 0, 0, {}};
    ASSERT_GE(wfc_writ(F_WTJT, 0, 1, &joint), 0);
    KmmRecord list{};
    list.end_list[0] = 1;
    ASSERT_GE(wfc_writ(F_KMM, 0, 1, &list), 0);
    std::vector<unsigned char> raw(sizeof(WlElm), 0);
    ASSERT_GE(wfc_read(F_WL_ELM, 2, 1, raw.data()), 0);
    reinterpret_cast<WlElm*>(raw.data())->ELM[0].GBEAM = 1;
    ASSERT_GE(wfc_writ(F_WL_ELM, 2, 1, raw.data()), 0);
  }
};

}  // namespace drw_test
