// Whole recognition runs of the built program on a small building made here: two spans of
// 6000 by one of 4000, two storeys of 3000, bearing walls round the outside, a girder on the
// middle line, foundation girders under every span, a slab in every panel and one window;
// the elements, girder lines and counts it writes, the floor loads, the window wall's
// element record against its golden file, and the end screenshot; and the two sample
// projects the input program's scripts entered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <filesystem>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "common/platform/png.h"
#include "common/tables/chkrsl.h"
#include "common/tables/gl_elm.h"
#include "common/tables/kicnt.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_stor.h"
#include "common/tables/klist.h"
#include "common/tables/mconc.h"
#include "common/tables/mload.h"
#include "common/tables/slist.h"
#include "common/tables/so_gs.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "input/tests/sample_projects.h"
#include "recognition/tests/flr_fixture.h"
#include "common/platform/process.h"

using calc_test::read_table;

namespace {

constexpr double kTol = 1e-3;

// The calculation dialog's steps 0 to 4: all of 0 to 8 ticked, 5 to 8 unticked again, then
// 実行.
constexpr const char* kStepsZeroToFour =
    "timeout 30000\nwindow Computation\nctl-click #100\n"
    "ctl-click #1006\nctl-click #1007\nctl-click #1008\nctl-click #1009\n"
    "expect-checked #1005 1\nexpect-checked #1010 0\nexpect-checked #1013 0\nctl-click #1\n";

// The slabs of a level: their area, the area of its cantilever slabs, and the seismic load
// of both by their lists (kN).
struct LevelSlabs {
  double area = 0, cantilever_area = 0, seismic = 0;
};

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

  // The pieces of every element of level z: their column and girder load records, each once.
  static void level_records(int z, std::set<int32_t>& columns, std::set<int32_t>& girders) {
    const std::vector<WlElm> elements = read_table<WlElm>(F_WL_ELM);
    const std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
    const Rcnt counts = read_table<Rcnt>(F_RCNT).at(0);
    const int per_level = counts.cells_x * counts.cells_y;
    for (int i = z * per_level; i < (z + 1) * per_level && i < static_cast<int>(cells.size()); ++i) {
      const IdSeg& cell = cells[static_cast<size_t>(i)];
      if (cell.kind != cell_kind::segment || cell.element < 0) continue;
      const WlElm& e = elements.at(static_cast<size_t>(cell.element));
      for (int p = 0; p < e.N && p < kWlElmPieces; ++p)
        (piece_column_type(e.ELM[p].P) ? columns : girders).insert(e.ELM[p].FRD);
    }
  }

  // The built calculation program after the recognition, through its dialog: steps 0 to 4.
  // It must end with exit code 0 (a sanitizer's report would end it otherwise) and "ENDSIM".
  void calculate(const std::string& screenshot = "") {
    plat::clipboard_set_text("START");
    EXPECT_EQ(run_program(kStepsZeroToFour, screenshot, VORN4_PATH), 0) << get("out.txt");
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
    EXPECT_EQ(get("out.txt").find("runtime error"), std::string::npos) << get("out.txt");
  }

  // What the calculation of a sample gives after its recognition: steps 0 to 4 complete and
  // no later one; the storey heights (m, from the lowest storey up) and floor areas; the
  // seismic slab loads its members take, as its slab lists give them; and the wall lengths
  // of the wall quantity, the bearing wall pieces and the end extensions the recognition
  // recorded.
  void check_calculation(const std::vector<float>& heights, const std::vector<LevelSlabs>& slabs_of) {
    SCOPED_TRACE("calculation");
    EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits & 0x3FFF, 0xFFu);
    const std::vector<KwStor> stor = read_table<KwStor>(F_KW_STOR);
    ASSERT_EQ(stor.size(), heights.size() + 1);
    const std::vector<WlElm> elements = read_table<WlElm>(F_WL_ELM);
    const std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
    const std::vector<KwKjcw> c = read_table<KwKjcw>(F_KW_KJCW);
    const std::vector<KwKjgw> g = read_table<KwKjgw>(F_KW_KJGW);
    const std::vector<Kw2iaw> quantities = read_table<Kw2iaw>(F_KW_2IAW);
    for (int z = 1; z < calc_nz(); ++z) {
      SCOPED_TRACE(z);
      const KwStor& r = stor[static_cast<size_t>(z)];
      const LevelSlabs& l = slabs_of[static_cast<size_t>(z)];
      EXPECT_EQ(r.B, 1);
      EXPECT_FLOAT_EQ(r.H, heights[static_cast<size_t>(z - 1)]);
      if (l.area > 0) {
        EXPECT_NEAR(r.SI, 54.0, 1e-3);
      }
      EXPECT_NEAR(r.CSI, l.cantilever_area, 1e-3);
      // The slab loads reach walls and girders; a cantilever slab's in their CSJ.
      std::set<int32_t> columns, girders;
      level_records(z, columns, girders);
      double seismic = 0;
      for (int32_t k : columns) seismic += c.at(static_cast<size_t>(k)).S_J + c.at(static_cast<size_t>(k)).CSJ;
      for (int32_t k : girders) {
        const KwKjgw& w = g.at(static_cast<size_t>(k));
        seismic += w.S_J[0] + w.S_J[1] + w.CSJ[0] + w.CSJ[1];
      }
      EXPECT_NEAR(seismic, l.seismic, l.seismic * 0.005);
      double length[2] = {};
      for (int y = 1; y < calc_ny() - 1; ++y)
        for (int x = 1; x < calc_nx() - 1; ++x) {
          const IdSeg& cell = cells.at(static_cast<size_t>((z * calc_ny() + y) * calc_nx() + x));
          if (cell.kind != cell_kind::segment || cell.element < 0) continue;
          const WlElm& e = elements.at(static_cast<size_t>(cell.element));
          bool first = false, last = false;
          for (int p = 0; p < e.N && p < kWlElmPieces; ++p) {
            const ElmPiece& piece = e.ELM[p];
            if (!(piece.P & 0x8000u) || !(piece.P & piece_flag::wall_column)) continue;  // bearing walls
            length[y % 2 == 1 ? 0 : 1] += (piece.EP - piece.MP) / 10.0;
            first = first || p == 0;
            last = last || p == e.N - 1;
          }
          length[y % 2 == 1 ? 0 : 1] += ((first ? e.WSID[0] : 0) + (last ? e.WSID[1] : 0)) / 10.0;
        }
      const auto q = std::find_if(quantities.begin(), quantities.end(), [&](const Kw2iaw& a) { return a.zid == r.Z; });
      ASSERT_NE(q, quantities.end());
      EXPECT_NEAR(q->L[0], length[0], 0.01);
      EXPECT_NEAR(q->L[1], length[1], 0.01);
      EXPECT_GT(length[0] * length[1], 0.0);
    }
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
  for (int z = 0; z < 3; ++z) {
    std::set<int32_t> columns, girders;
    level_records(z, columns, girders);
    double sum = 0;
    for (int32_t r : columns) sum += c.at(static_cast<size_t>(r)).S_K;
    for (int32_t r : girders) sum += g.at(static_cast<size_t>(r)).S_K[0] + g.at(static_cast<size_t>(r)).S_K[1];
    EXPECT_NEAR(sum, z == 0 ? 0.0 : 283.2, 0.01) << z;
  }
  const std::vector<WlElm> elements = read_table<WlElm>(F_WL_ELM);
  const std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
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

// Recognised and then calculated, the box building gives the seismic weights and forces
// worked by hand for its model; and the calculation's progress window at the end, looked at,
// holds the run's progress lines and none of the lines that go to the run log alone.
// A project whose IDSEG.DAT gives record size 72 (the catalogue's is 36): the recognition and
// the calculation each say so, naming the table and the project, and end without running a
// step, with exit code 1; every file of the project stays as it was.
TEST_F(WholeRun, ADamagedTableIsRefusedAndTheProjectLeftAsItWas) {
  write_building();
  ASSERT_EQ(wfc_close_all(), 0);
  std::string idseg = table("IDSEG");
  ASSERT_GT(idseg.size(), 40u + 72);
  const int32_t rsize = 72, count = static_cast<int32_t>((idseg.size() - 40) / 72);
  idseg.replace(20, 4, reinterpret_cast<const char*>(&rsize), 4);
  idseg.replace(24, 4, reinterpret_cast<const char*>(&count), 4);
  put(std::string(kProject) + "IDSEG.DAT", idseg);
  auto files = [&] {
    plat::run_before_start();  // what this test wrote stands, as a program leaves it
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::directory_iterator(root_ + "/" + kProject))
      all[e.path().filename().string()] = get(std::string(kProject) + e.path().filename().string());
    return all;
  };
  const std::map<std::string, std::string> before = files();
  const std::string script = reinterpret_cast<const char*>(
      u8"timeout 20000\nwait ！！！\nexpect-message \"IDSEG のデータが壊れています\\nC:\\ODRIX4\\DATA\\zd001\"\n"
      u8"answer OK\n");
  for (const char* program : {YUSK4_PATH, VORN4_PATH}) {
    SCOPED_TRACE(program);
    EXPECT_EQ(run_program(script, "", program), 1) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("Sanitizer"), std::string::npos) << get("out.txt");
    EXPECT_EQ(get("out.txt").find("runtime error"), std::string::npos) << get("out.txt");
    EXPECT_TRUE(files() == before);
  }
}

TEST_F(WholeRun, BoxBuildingFromItsInputTablesThroughTheCalculation) {
  // The box building of the calculation's dialog test as the input program leaves it.
  yk_test::write_box_input(2, 1, 2);
  wfc_close_all();
  wfc_commit();  // the program finds the input committed, not under way in this process
  plat::clipboard_set_text("START");
  ASSERT_EQ(run_program(""), 0) << get("out.txt");
  const char* keep = std::getenv("VERTA_SHOT_DIR");
  const std::string shot = std::string(keep ? keep : root_.c_str()) + "/calculation-box-building.png";
  calculate(shot);
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits & 0x3FFF, 0xFFu);
  const std::vector<KwJis> jis = read_table<KwJis>(F_KW_JIS);
  ASSERT_EQ(jis.size(), 6u);
  for (const KwJis& j : jis) {
    SCOPED_TRACE(j.ZID);
    ASSERT_TRUE(j.ZID >= 0 && j.ZID <= 2);
    const double wi[] = {233.28, 706.56, 473.28}, qi[] = {0, 235.97, 114.33};
    EXPECT_NEAR(j.WI, wi[j.ZID], wi[j.ZID] * 0.001);
    EXPECT_NEAR(j.Qi, qi[j.ZID], qi[j.ZID] * 0.001);
  }
  plat::Surface s, ref;
  ASSERT_TRUE(plat::png_read(shot, &s));
  ASSERT_TRUE(plat::png_read(std::string(VERTA_SOURCE_DIR) + "/recognition/tests/data/calculation-box-building.png", &ref));
  EXPECT_EQ(s.pixels, ref.pixels);
}

// A recognition result cut to nothing (a 0-byte WL_ELM, as a crash may leave it) is mended
// at the calculation's start: its marks go, so the calculation has no recognition to go on
// and refuses with exit code 1, and says why on standard error as well as in its window.
TEST_F(WholeRun, CalculationRefusedAfterAMendedResultSaysWhyOnStandardError) {
  yk_test::write_box_input(2, 1, 2);
  wfc_close_all();
  wfc_commit();
  plat::clipboard_set_text("START");
  ASSERT_EQ(run_program(""), 0) << get("out.txt");
  put(std::string(kProject) + "WL_ELM.DAT", "");
  plat::clipboard_set_text("START");
  EXPECT_EQ(run_program("", "", VORN4_PATH), 1) << get("out.txt");
  EXPECT_NE(get("out.txt").find(reinterpret_cast<const char*>(u8"VORN4: 計算: 自動処理を実行してません\n")),
            std::string::npos)
      << get("out.txt");
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits & 0x3, 0u);
}

// A long building of 100 x 12 spans and four storeys with two windows in the wall of every
// span makes more frame members than 16 bits count, and more on a floor of an X-direction line
// than 8 bits: on every floor of a line a wall, then for each span the girder over a window
// and the wall after it, twice. Each member's order on its floor is whole. The stress step
// links each wall to the girders at its top corners and each girder to the walls under its
// ends by record numbers across the whole table; from the Y-direction line 61 on those pass
// 32,767. Each link names the neighbour the outlines meet at, and the last line (all past
// 32,767) is linked as the first (all below it), which stands in the same place of the plan.
TEST_F(WholeRun, MemberLinksPastSixteenBitsOnALongBuilding) {
  constexpr int kSpansX = 100, kSpansY = 12, kStoreys = 4;
  constexpr const char* kStepsZeroToSix =
      "timeout 600000\nwindow Computation\nctl-click #100\nctl-click #1008\nctl-click #1009\n"
      "expect-checked #1007 1\nexpect-checked #1008 0\nctl-click #1\n";
  yk_test::write_box_input(kSpansX, kSpansY, kStoreys, 180, 2);
  plat::clipboard_set_text("START");
  ASSERT_EQ(run_program(""), 0) << get("out.txt");
  plat::clipboard_set_text("START");
  ASSERT_EQ(run_program(kStepsZeroToSix, "", VORN4_PATH), 0) << get("out.txt");
  ASSERT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");

  const std::vector<WtElm> e = read_table<WtElm>(F_WT_ELM);
  const std::vector<WtCtl> lines = read_table<WtCtl>(F_WT_CTL);
  const int32_t members = kStoreys * ((kSpansY + 1) * (4 * kSpansX + 1) + (kSpansX + 1) * (4 * kSpansY + 1));
  ASSERT_EQ(static_cast<int32_t>(e.size()), members);  // 40,648
  ASSERT_EQ(lines.size(), static_cast<size_t>(kSpansY + 1 + kSpansX + 1));

  // Link n names record |n| - 1: on the member's floor for n > 0, on the floor above for
  // n < 0. The left support's upper-right corner is the member's upper-left, and the right
  // support's upper-left its upper-right; a wall's supports are girders and a girder's walls.
  auto corner = [](const WtElm& m, int c) { return std::pair{m.wza[c][0], m.wza[c][1]}; };
  int past = 0, largest = 0, most_on_a_floor = 0;
  for (const WtCtl& line : lines) {
    const int32_t end = line.first_record + line.walls + line.beams;
    ASSERT_LE(end, members);
    int32_t floor_start = line.first_record;
    for (int32_t r = line.first_record; r < end; ++r) {
      const WtElm& m = e[static_cast<size_t>(r)];
      if (r > line.first_record && m.floor != e[static_cast<size_t>(r - 1)].floor) floor_start = r;
      ASSERT_EQ(wt_position(m), r - floor_start) << "record " << r;
      most_on_a_floor = std::max(most_on_a_floor, wt_position(m) + 1);
      for (int side = 0; side < 2; ++side) {
        const int32_t n = side == 0 ? wt_left_link(m) : wt_right_link(m);
        if (n == 0) continue;
        SCOPED_TRACE(::testing::Message() << "record " << r << (side == 0 ? " left " : " right ") << n);
        const int32_t t = std::abs(n) - 1;
        ASSERT_TRUE(t >= line.first_record && t < end);
        const WtElm& s = e[static_cast<size_t>(t)];
        EXPECT_EQ(s.floor, m.floor + (n < 0 ? 1 : 0));
        EXPECT_NE(s.kind == kWtElmWall, m.kind == kWtElmWall);
        if (side == 0)
          EXPECT_EQ(corner(s, WtElm::R_U), corner(m, WtElm::L_U));
        else
          EXPECT_EQ(corner(s, WtElm::L_U), corner(m, WtElm::R_U));
        past += std::abs(n) > INT16_MAX;
        largest = std::max(largest, std::abs(n));
      }
    }
  }
  EXPECT_EQ(largest, members);
  EXPECT_GT(past, 15000);
  EXPECT_EQ(most_on_a_floor, 4 * kSpansX + 1);

  // The first and last Y-direction lines: the same members in the same order, linked alike
  // relative to their first records.
  const WtCtl& low = lines[static_cast<size_t>(kSpansY + 1)];
  const WtCtl& high = lines.back();
  ASSERT_LT(low.first_record + low.walls + low.beams, INT16_MAX);
  ASSERT_GT(high.first_record, INT16_MAX);
  ASSERT_EQ(low.walls, high.walls);
  ASSERT_EQ(low.beams, high.beams);
  auto relative = [](int32_t n, int32_t first) { return n > 0 ? n - first : n < 0 ? n + first : 0; };
  for (int32_t k = 0; k < low.walls + low.beams; ++k) {
    SCOPED_TRACE(k);
    const WtElm& a = e[static_cast<size_t>(low.first_record + k)];
    const WtElm& b = e[static_cast<size_t>(high.first_record + k)];
    EXPECT_EQ(std::memcmp(a.wza, b.wza, sizeof a.wza), 0);
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(relative(wt_left_link(a), low.first_record), relative(wt_left_link(b), high.first_record));
    EXPECT_EQ(relative(wt_right_link(a), low.first_record), relative(wt_right_link(b), high.first_record));
  }
}

// The sample projects: each run ends well, every level's slab load equals its slab area
// times the K of its slab, and in B the special load and the balcony reach their walls.
TEST_F(WholeRun, SampleProjects) {
  for (const char* which : {"sample_a", "sample_b"}) {
    SCOPED_TRACE(which);
    restart();
    std::filesystem::remove_all(root_ + "/" + kProject);
    // The recognition reads no pile master: empty ones stand for the installation's.
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install(which, root_ + "/" + kProject, root_ + "/zmast"));
    plat::clipboard_set_text("START");
    ASSERT_EQ(run_program(""), 0) << get("out.txt");
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
    EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits, 3u);
    ASSERT_EQ(m_init(), 0);  // the grid, to find the levels and panels
    const std::vector<KwKjcw> c = read_table<KwKjcw>(F_KW_KJCW);
    const std::vector<KwKjgw> g = read_table<KwKjgw>(F_KW_KJGW);
    const std::vector<Slist> slabs = read_table<Slist>(F_SLIST);
    const std::vector<SoGs> levels = read_table<SoGs>(F_SO_GS);
    const std::vector<Mconc> concretes = read_table<Mconc>(F_MCONC);
    // The load of slab list n on level z with live load `live` of the list: 3 the frame live
    // load (K), 4 the seismic one (J); kN/m2.
    auto load = [&](int n, int z, int live) {
      const Slist& s = slabs.at(static_cast<size_t>(n - 1));
      const int concrete = levels.at(static_cast<size_t>(calc_nz() - z - 1)).slab_concrete;
      const double gamma = concretes.at(static_cast<size_t>(concrete - 1)).unit_weight;
      return s.thickness * 0.001 * gamma + s.finish_load * 0.001 + s.loads[live] * 0.001;
    };
    std::vector<LevelSlabs> slabs_of(static_cast<size_t>(calc_nz()));
    int loaded = 0;
    for (int z = 1; z < calc_nz(); ++z) {
      double want = 0;
      LevelSlabs& l = slabs_of[static_cast<size_t>(z)];
      for (int y = 2; y < calc_ny() - 2; y += 2)
        for (int x = 2; x < calc_nx() - 2; x += 2) {
          const IdSeg* cell = calc_cell(x, y, z);
          const SSeg* p = calc_cell_sseg(cell);
          if (!p || !(cell->flags & 0x1) || p->strip_slab[0] < 1 || p->ref_x_index < x || p->ref_y_index < y) continue;
          const PSeg* a = calc_cell_pseg(calc_cell(x - 1, y - 1, z));
          const PSeg* b = calc_cell_pseg(calc_cell(p->ref_x_index + 1, p->ref_y_index + 1, z));
          const double area = (b->x - a->x) * 0.001 * (b->y - a->y) * 0.001;
          want += area * load(p->strip_slab[0], z, 3);
          l.area += area;
          l.seismic += area * load(p->strip_slab[0], z, 4);
        }
      for (int y = 1; y < calc_ny() - 1; ++y)
        for (int x = 1; x < calc_nx() - 1; ++x) {
          const IdSeg* cell = calc_cell(x, y, z);
          const WSeg* w = cell && cell->kind == cell_kind::segment ? calc_cell_wseg(cell) : nullptr;
          if (!w) continue;
          for (const CantileverSlabBlock& k : w->cantilever) {
            if (k.slab_list < 1) continue;
            const double area = k.length * 0.001 * k.projection * 0.001;
            l.cantilever_area += area;
            l.seismic += area * load(k.slab_list, z, 4);
          }
        }
      std::set<int32_t> columns, girders;
      level_records(z, columns, girders);
      double sum = 0;
      for (int32_t r : columns) sum += c.at(static_cast<size_t>(r)).S_K;
      for (int32_t r : girders) sum += g.at(static_cast<size_t>(r)).S_K[0] + g.at(static_cast<size_t>(r)).S_K[1];
      EXPECT_NEAR(sum, want, want * 0.005) << "level " << z;
      loaded += want > 0;
    }
    EXPECT_GT(loaded, 0);
    calculate();
    check_calculation(std::string(which) == "sample_a" ? std::vector<float>{3.0f, 2.9f} : std::vector<float>{3.0f, 3.0f, 3.0f},
                      slabs_of);
    if (std::string(which) != "sample_b") continue;
    const std::vector<WlElm> elements = read_table<WlElm>(F_WL_ELM);
    const std::vector<IdSeg> cells = read_table<IdSeg>(F_IDSEG);
    auto wall = [&](int x, int y, int z, float KwKjcw::*field) {
      const IdSeg& cell = cells.at(static_cast<size_t>((z * calc_ny() + y) * calc_nx() + x));
      const WlElm& e = elements.at(static_cast<size_t>(cell.element));
      double v = 0;
      for (int p = 0; p < e.N && p < kWlElmPieces; ++p)
        if (piece_column_type(e.ELM[p].P)) v += c.at(static_cast<size_t>(e.ELM[p].FRD)).*field;
      return v;
    };
    EXPECT_NEAR(wall(4, 1, 3, &KwKjcw::T_K), 20.0, kTol);  // 5.0 kN/m over 4000
    EXPECT_NEAR(wall(2, 3, 2, &KwKjcw::CSK), 6.0 * load(2, 2, 3), 0.01);  // the balcony, 5000 x 1200
  }
}

}  // namespace
