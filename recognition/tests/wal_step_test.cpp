// The whole wall step and the arrangement step on a small building of every member kind:
// 3 x 2 spans, three levels, walls with openings and a group across two spans, beams, node
// beams and foundation girders, with every switch of the step on; the sanitizers watch the
// passes for reads and writes outside their records.
#include <gtest/gtest.h>

#include <vector>

#include "common/tables/gl_elm.h"
#include "common/tables/ircg.h"
#include "common/tables/wk_elm.h"
#include "common/tables/wk_ttl.h"
#include "common/tables/wl_sqar.h"
#include "recognition/tests/wal_fixture.h"

using calc_test::read_table;

namespace {

class WholeStep : public wal_test::WallFixture {};

TEST_F(WholeStep, EveryMemberKind) {
  yk_test::Plan plan;
  plan.spans_x = {3600, 3000, 3600};
  plan.spans_y = {4000, 3000};
  plan.storeys = {2900, 2700};
  yk_test::Building b(plan);
  for (WSeg& s : b.segs) s.wall_column = 0;
  b.jis_k.col_run_sw = 2;
  b.jis_k.gl_end_sw = 1;
  b.jis_k.gl_end_div = 4;
  b.jis_k.byte71 = b.jis_k.byte86 = 1;
  const int32_t wall = b.add_wall_list(1, 180), thin = b.add_wall_list(1, 110);
  const int32_t girder = b.add_beam_list(1, 300, 600), fg = b.add_beam_list(2, 400, 1200);
  const int32_t small = b.add_beam_list(3, 200, 400);
  for (int x = 2; x <= 6; x += 2) {
    b.beam(x, 1, 0, fg);
    b.beam(x, 5, 0, fg);
  }
  for (int z = 1; z <= 2; ++z) {
    for (int x = 2; x <= 6; x += 2) b.wall(x, 1, z, wall);
    for (int y = 2; y <= 4; y += 2) {
      b.wall(1, y, z, wall);
      b.wall(7, y, z, wall);
    }
    b.beam(4, 3, z, girder);
    b.beam(5, 4, z, girder);
    b.beam(2, 5, z, girder);
    b.beam(6, 5, z, small);
    b.wall(4, 5, z, thin);
    b.beam(4, 5, z, girder);
  }
  b.opening(2, 1, 1, b.add_opening_list({window(900, 900, 1800, 1200), window(3300, 900, 600, 1200, 1),
                                         window(4200, 900, 300, 300, 1)}));
  b.opening(6, 1, 2, b.add_opening_list({window(1200, 900, 300, 300)}));
  b.node_beam(3, 3, 1, 0, static_cast<int16_t>(girder), 1500, 1);
  b.node(3, 3, 1).cantilever[0].panel_a = 0;
  b.node_beam(5, 3, 2, 0, static_cast<int16_t>(girder), 1200, 0);
  b.node(5, 3, 2).cantilever[0].panel_b = 1500;
  b.node_beam(1, 1, 1, 1, static_cast<int16_t>(girder), 1000, 2);
  load(b);
  wfc_del(F_GL_ELM);
  wfc_del(F_IRCG);
  EXPECT_EQ(wal_main(), 0);
  EXPECT_EQ(auto_count_elements(), 0);
  EXPECT_EQ(arr_main(), 0);

  EXPECT_FALSE(read_table<GlElm>(F_GL_ELM).empty());
  EXPECT_EQ(read_table<Ircg>(F_IRCG).size(), 3u);
  EXPECT_FALSE(read_table<WkElm>(F_WK_ELM).empty());
  EXPECT_EQ(read_table<WkTtl>(F_WK_TTL).size(), 2u);
  EXPECT_EQ(static_cast<int32_t>(read_table<WlSqar>(F_WL_SQAR).size()), auto_elements().count);
  // The foundation girders follow the walls above them.
  EXPECT_EQ(elm(2, 1, 0).ELM[0].P & 0x1001u, 0x1001u);
  // The thin wall under a girder became the girder.
  EXPECT_EQ(elm(4, 5, 1).ELM[0].P & 0x4u, 0x4u);
}

}  // namespace
