// Test support of the foundation diagrams: the pile forces by depth under frame line Y1 of the
// small building (written with its elements), written straight into the project's tables.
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

}  // namespace drw_test
