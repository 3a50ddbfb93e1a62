// Test support of the plan window: a building of square spans written into the model with
// its grid numbered, the lists it names, and readers of the plan window's pixels.
#pragma once

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/v3d_view.h"
#include "common/platform/window.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/klist.h"
#include "common/tables/wlist.h"
#include "input/mdr_draw.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/tests/screen_test_support.h"

namespace input_test {

constexpr int32_t kSpan = 5000;    // mm
constexpr int32_t kStorey = 3000;  // mm

class PlanTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    fresh_plan_state();
  }
  void TearDown() override {
    fresh_plan_state();
    ScreenTest::TearDown();
  }
  static void fresh_plan_state() {
    pld_reset_state();
    v3d_reset_state();
    mdr_clear_list_caches();
    plt_reset_segment_cache();
  }

  // spans_x by spans_y spans and `above` storeys; node (x, y, level) at (2500 (x - 1),
  // 2500 (y - 1), 3000 level). The view is the plan of level 1, set up.
  void build(int spans_x, int spans_y, int above) {
    ses_free_model();  // a table of cases builds again
    open_project(above, spans_x + 1, spans_y + 1);
    SesModel& m = ses_model();
    ses_number_cells();
    Rcnt& r = m.rcnt;
    for (int z = 0; z < r.levels; ++z)
      for (int y = 1; y < r.cells_y - 1; y += 2)
        for (int x = 1; x < r.cells_x - 1; x += 2) {
          PSeg& n = m.nodes[cell(x, y, z).record];
          n.x = kSpan / 2 * (x - 1);
          n.y = kSpan / 2 * (y - 1);
          n.z = kStorey * z;
        }
    // Line names X1.., Y1.. and level names L0.., in the order of the margin cells' records.
    int name = 0;
    auto put_name = [&](char letter, int number) { put_numbered_name(m.names[name++].name, letter, number); };
    for (int x = 1; x < r.cells_x - 1; x += 2) put_name('X', x / 2 + 1);
    for (int y = 1; y < r.cells_y - 1; y += 2) put_name('Y', y / 2 + 1);
    for (int z = 0; z < r.levels; ++z) put_name('L', z);
    r.length_x = kSpan * spans_x;
    r.length_y = kSpan * spans_y;
    r.height = kStorey * above;
    fresh_plan_state();
    ses_state().current_level = static_cast<int16_t>(std::min(1, above));
    view(v3d_view::plan);
  }
  // Switches the view and sets it up.
  static void view(uint8_t kind, int16_t line = 1) {
    ses_state().view_kind = kind;
    ses_state().current_x_line = line;
    ses_state().current_y_line = line;
    pld_setup_projection();
  }
  // Flat mapping of scale pixels per mm with the origin at (ox, oy).
  static void mapping(double scale, int16_t ox, int16_t oy) {
    v3d_state().view_scale = scale;
    v3d_state().view_origin_x = ox;
    v3d_state().view_origin_y = oy;
  }

  static IdSeg& cell(int x, int y, int z) { return ses_model().cells[ses_cell_index(x, y, z)]; }
  static PSeg& node(int x, int y, int z) { return ses_model().nodes[cell(x, y, z).record]; }
  static WSeg& segment(int x, int y, int z) { return ses_model().segments[cell(x, y, z).record]; }
  static WSeg2& segment2(int x, int y, int z) { return ses_model().segments2[cell(x, y, z).record]; }
  static SSeg& panel(int x, int y, int z) { return ses_model().panels[cell(x, y, z).record]; }

  static void wall_list(int n, int16_t thickness) {
    WlistRecord w{};
    std::strcpy(w.name, "W");
    w.thickness = thickness;
    wfc_writ(F_WLIST, n - 1, 1, &w);
  }
  static void beam_list(int n, int16_t width, int16_t depth) {
    GlistRecord g{};
    std::strcpy(g.name, "G");
    g.width = width;
    g.depth = depth;
    wfc_writ(F_GLIST, n - 1, 1, &g);
  }
  // An opening list of (distance, sill, width, height) entries.
  static void opening_list(int n, std::vector<std::array<int16_t, 4>> openings) {
    Klist k{};
    std::strcpy(k.name, "K");
    k.count = static_cast<int16_t>(openings.size());
    for (size_t i = 0; i < openings.size() && i < kKlistOpenings; ++i) {
      k.openings[i].ref_x = openings[i][0];
      k.openings[i].ref_y = openings[i][1];
      k.openings[i].width = openings[i][2];
      k.openings[i].height = openings[i][3];
    }
    wfc_writ(F_KLIST, n - 1, 1, &k);
  }

  // The colour of framework point (x, y) of the plan window.
  static uint32_t at(int x, int y) {
    const plat::Hwnd h = fw_hwnd(0);
    const plat::Point o = plat::client_offset(h);
    return plat::window_surface(h)->get(o.x + x, o.y + fw_slot(0)->height - 1 - y);
  }
  static bool has(int x, int y, int palette) { return at(x, y) == fw_palette_rgb(palette); }
  // Every framework point of the plan window in the palette colour.
  static std::vector<std::array<int, 2>> points_of(int palette) {
    std::vector<std::array<int, 2>> out;
    const uint32_t rgb = fw_palette_rgb(palette);
    for (int y = 0; y < fw_slot(0)->height; ++y)
      for (int x = 0; x < fw_slot(0)->width; ++x)
        if (at(x, y) == rgb) out.push_back({x, y});
    return out;
  }
  static std::vector<uint32_t> frame() {
    return plat::window_surface(fw_hwnd(0))->pixels;
  }
  // The plan window cleared to black.
  static void clear() {
    fw_select_slot(0);
    fw_set_colour(0);
    fw_fill_box(0, 0, fw_slot(0)->width, fw_slot(0)->height);
  }
};

}  // namespace input_test
