// Whole recognition runs of the built program on a small building made here: two spans of
// 6000 by one of 4000, two storeys of 3000, bearing walls round the outside, a girder on the
// middle line, foundation girders under every span, a slab in every panel and one window;
// the elements, girder lines and counts it writes, the floor loads, the window wall's
// element record against its golden file, and the end screenshot.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/platform/png.h"
#include "common/tables/chkrsl.h"
#include "common/tables/gl_elm.h"
#include "common/tables/kicnt.h"
#include "common/tables/klist.h"
#include "recognition/tests/flr_fixture.h"

using calc_test::read_table;

namespace {

constexpr double kTol = 1e-3;

class WholeRun : public flr_test::FloorTest {
 protected:
  // The building, written into the project with its level materials and snow.
  void write_building() {
    yk_test::Plan plan;
    plan.spans_x = {6000, 6000};
    plan.storeys = {3000, 3000};
    yk_test::Building b(plan);
    const int32_t slab = add_test_slab(b);
    const int32_t wall = b.add_wall_list(1, 150);
    const int32_t girder = b.add_beam_list(1, 300, 600), footing = b.add_beam_list(2, 400, 1200);
    for (auto [x, y] : {std::pair{2, 1}, {4, 1}, {2, 3}, {4, 3}, {1, 2}, {3, 2}, {5, 2}}) b.beam(x, y, 0, footing);
    for (int z = 1; z <= 2; ++z) {
      for (auto [x, y] : {std::pair{2, 1}, {4, 1}, {2, 3}, {4, 3}, {1, 2}, {5, 2}}) b.wall(x, y, z, wall);
      b.beam(3, 2, z, girder);
      b.slab(2, 2, z, slab);
      b.slab(4, 2, z, slab);
    }
    KlistOpening window{};
    window.ref_x = 2100, window.ref_y = 900, window.width = 1800, window.height = 1200;
    b.opening(2, 1, 1, b.add_opening_list({window}));
    b.write();
    masters(b.nz);
  }

  static std::string file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(WholeRun, SmallBuildingFromItsInputTables) {
  write_building();
  plat::clipboard_set_text("START");
  const char* keep = std::getenv("VERTA_SHOT_DIR");
  const std::string shot = std::string(keep ? keep : root_.c_str()) + "/recognition-building.png";
  ASSERT_EQ(run_program("", shot), 0) << get("out.txt");
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits, 3u);
  EXPECT_EQ(table("JERR"), "");
  for (const ChkrslRecord& c : read_table<ChkrslRecord>(F_CHKRSL)) {
    EXPECT_NE(c.code, 53) << c.location;
    EXPECT_NE(c.code, 61) << c.location;
  }
  // Elements, counts and girder lines.
  EXPECT_EQ(read_table<WlElm>(F_WL_ELM).size(), 51u);
  const std::vector<Kicnt> k = read_table<Kicnt>(F_KICNT);
  ASSERT_EQ(k.size(), 1u);
  EXPECT_EQ(k[0].ELM_CNT, 51);
  EXPECT_EQ(k[0].GL_CNT, 5);
  EXPECT_EQ(k[0].COL_LOADS, 20);
  EXPECT_EQ(k[0].GIR_LOADS, 5);
  const std::vector<GlElm> gl = read_table<GlElm>(F_GL_ELM);
  ASSERT_EQ(gl.size(), 5u);
  EXPECT_EQ(gl[4].L[0], 4000);
  // The loads: the roof girder takes a triangle from each panel, the roof's walls their faces.
  const std::vector<KwKjgw> g = read_table<KwKjgw>(F_KW_KJGW);
  ASSERT_EQ(g.size(), 5u);
  const KwKjgw& roof = g[4];
  for (int e = 0; e < 2; ++e) {
    EXPECT_NEAR(roof.S_K[e], 23.6, kTol);
    EXPECT_NEAR(roof.S_J[e], 20.44, kTol);
    EXPECT_NEAR(roof.S_S[e], 2.4, kTol);
  }
  EXPECT_NEAR(roof.C[1][0], -19.667, kTol);
  EXPECT_NEAR(roof.C[1][1], 19.667, kTol);
  EXPECT_NEAR(roof.M[1], 31.467, kTol);
  const std::vector<KwKjcw> c = read_table<KwKjcw>(F_KW_KJCW);
  ASSERT_EQ(c.size(), 20u);
  for (size_t i = 14; i <= 17; ++i) EXPECT_NEAR(c[i].S_K, 47.2, kTol) << i;
  for (size_t i = 18; i <= 19; ++i) EXPECT_NEAR(c[i].S_K, 23.6, kTol) << i;
  // Every level's slab load reaches its members: 48 m2 x 5.9 on each of levels 1 and 2. A
  // girder line's record is counted once, whichever of its pieces names it.
  const std::vector<WlElm> elements = read_table<WlElm>(F_WL_ELM);
  const std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
  const int per_level = 7 * 5;
  for (int z = 0; z < 3; ++z) {
    std::set<int32_t> columns, girders;
    for (int i = z * per_level; i < (z + 1) * per_level; ++i) {
      const IdSeg& cell = cells[static_cast<size_t>(i)];
      if (cell.kind != cell_kind::segment || cell.element < 0) continue;
      const WlElm& e = elements.at(static_cast<size_t>(cell.element));
      for (int p = 0; p < e.N && p < kWlElmPieces; ++p)
        (piece_column_type(e.ELM[p].P) ? columns : girders).insert(e.ELM[p].FRD);
    }
    double sum = 0;
    for (int32_t r : columns) sum += c.at(static_cast<size_t>(r)).S_K;
    for (int32_t r : girders) sum += g.at(static_cast<size_t>(r)).S_K[0] + g.at(static_cast<size_t>(r)).S_K[1];
    EXPECT_NEAR(sum, z == 0 ? 0.0 : 283.2, 0.01) << z;
  }
  // The window wall: three pieces (the piers 0 to 2100 and 3900 to 6000 as wall columns, the
  // wall girder over the window on its sill wall of 900), each with the slab's thickness on
  // its panel side, and the window's corners; the record as a whole against the golden one.
  const WlElm& w = elements.at(static_cast<size_t>(cells[(1 * 5 + 1) * 7 + 2].element));
  ASSERT_EQ(w.N, 3);
  EXPECT_EQ(w.ELM[1].P, 0x2u | 0x8u | 0x100u | 0x200u | 0x2000u | 0x80000u);
  EXPECT_EQ(w.ELM[1].OT[1], 900);
  for (const ElmPiece& p : w.ELM) EXPECT_EQ(p.SLB_REC[0], &p - w.ELM < 3 ? 150 : 0);
  const std::string golden = file(std::string(VERTA_SOURCE_DIR) + "/recognition/tests/data/window_wall_element.bin");
  ASSERT_EQ(golden.size(), sizeof(WlElm));
  EXPECT_EQ(std::memcmp(golden.data(), &w, sizeof w), 0);
  // The end screenshot, looked at: the step lines in rows 1 to 7 over the top level's grid.
  plat::Surface s, ref;
  ASSERT_TRUE(plat::png_read(shot, &s));
  ASSERT_TRUE(plat::png_read(std::string(VERTA_SOURCE_DIR) + "/recognition/tests/data/recognition-building.png", &ref));
  EXPECT_EQ(s.pixels, ref.pixels);
}

}  // namespace
