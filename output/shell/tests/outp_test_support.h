// Test support of the output program: a temporary installation C:\ODRIX4 with its data
// folder and the current project 7, fresh platform, storage and program state, and a small
// plan grid of one bay written straight into the project's tables.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/syscolour.h"
#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "common/tables/webase.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_main.h"

namespace outp_test {

// A plan grid of one bay by one bay: X lines at x[0], x[1], Y lines at y[0], y[1], one level
// of nodes a height in z. Grid indices 0..4 each way: nodes at odd (i, j), segments between,
// the panel at (2, 2). The segment on the first X line (1, 2) may carry a cantilever slab.
struct TinyGrid {
  int32_t x[2] = {0, 6000};
  int32_t y[2] = {0, 5000};
  std::vector<int32_t> z = {0};
  bool cantilever = false;
  int16_t side = 0;          // 0: toward negative x
  int16_t length = 1000;     // projection of the cantilever slab
  bool write_w_seg2 = true;
  int32_t extra_cells = 0;   // RCNT counts this many cells more than IDSEG holds (a damaged grid)

  static constexpr int kSide = 5;

  void write() const {
    const int levels = static_cast<int>(z.size());
    std::vector<IdSeg> cells(static_cast<size_t>(kSide * kSide * levels));
    std::vector<PSeg> nodes;
    std::vector<WSeg> segs;
    std::vector<SSeg> panels;
    for (int k = 0; k < levels; ++k)
      for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i) {
          IdSeg& c = cells[static_cast<size_t>(i + kSide * (j + kSide * k))];
          bool xi = i & 1, yj = j & 1;
          if (i == 0 || j == 0 || i == kSide - 1 || j == kSide - 1) continue;  // margin cells
          if (xi && yj) {
            PSeg p{};
            p.x = x[i / 2];
            p.y = y[j / 2];
            p.z = z[static_cast<size_t>(k)];
            c.kind = cell_kind::node;
            c.record = static_cast<int32_t>(nodes.size());
            nodes.push_back(p);
          } else if (xi || yj) {
            WSeg w{};
            if (cantilever && i == 1 && j == 2) w.cantilever[0] = CantileverSlabBlock{side, 1, 0, length, length, 0, 0, {}};
            c.kind = cell_kind::segment;
            c.record = static_cast<int32_t>(segs.size());
            segs.push_back(w);
          } else {
            SSeg s{};
            s.ref_x = x[0];
            s.ref_y = y[0];
            c.kind = cell_kind::panel;
            c.flags = kPanelSlabFlag;
            c.record = static_cast<int32_t>(panels.size());
            panels.push_back(s);
          }
        }
    Rcnt r{};
    r.nx = 2;
    r.ny = 2;
    r.levels = static_cast<int16_t>(levels);
    r.cells_x = kSide;
    r.cells_y = kSide;
    r.cell_levels = levels;
    r.cell_count = static_cast<int32_t>(cells.size()) + extra_cells;
    r.node_count = static_cast<int32_t>(nodes.size());
    r.segment_count = static_cast<int32_t>(segs.size());
    r.panel_count = static_cast<int32_t>(panels.size());
    r.name_count = 4 + levels;
    std::vector<ASeg> areas(static_cast<size_t>(r.name_count));
    std::vector<WSeg2> segs2(segs.size());
    ASSERT_GE(wfc_writ(F_RCNT, 0, 1, &r), 0);
    ASSERT_GE(wfc_writ(F_IDSEG, 0, static_cast<int32_t>(cells.size()), cells.data()), 0);
    ASSERT_GE(wfc_writ(F_P_SEG, 0, static_cast<int32_t>(nodes.size()), nodes.data()), 0);
    ASSERT_GE(wfc_writ(F_W_SEG, 0, static_cast<int32_t>(segs.size()), segs.data()), 0);
    if (write_w_seg2) {
      ASSERT_GE(wfc_writ(F_W_SEG2, 0, static_cast<int32_t>(segs2.size()), segs2.data()), 0);
    }
    ASSERT_GE(wfc_writ(F_S_SEG, 0, static_cast<int32_t>(panels.size()), panels.data()), 0);
    ASSERT_GE(wfc_writ(F_A_SEG, 0, static_cast<int32_t>(areas.size()), areas.data()), 0);
  }
};

// Writes the project record (one span each way, one storey above ground), the span and storey
// tables, the overview record with the project name and the status record.
inline void write_project(const char* name, int32_t job, const char* date = "07/21/09", const char* time = "13:45:10",
                          uint32_t status = 0) {
  Wkibo k{};
  std::snprintf(k.name, sizeof k.name, "%s", name);
  k.above = 1;
  k.spans_x = 1;
  k.spans_y = 1;
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &k), 0);
  Webase w{};
  std::snprintf(w.project_name, sizeof w.project_name, "%s", name);
  ASSERT_GE(wfc_writ(F_WEBASE, 0, 1, &w), 0);
  Ccpm c{};
  c.done_bits = status;
  c.word4 = job;
  std::snprintf(c.run_date, sizeof c.run_date, "%s", date);
  std::snprintf(c.run_time, sizeof c.run_time, "%s", time);
  ASSERT_GE(wfc_writ(F_CCPM, 0, 1, &c), 0);
  const char* names[2] = {"X1", "X2"};
  for (int i = 0; i < 2; ++i) {
    Wsp s{};
    std::snprintf(s.line_name, sizeof s.line_name, "%s", names[i]);
    ASSERT_GE(wfc_writ(F_WSPX, i, 1, &s), 0);
    s.line_name[0] = 'Y';
    ASSERT_GE(wfc_writ(F_WSPY, i, 1, &s), 0);
  }
  const char* floors[2] = {"RF", "1F"};
  for (int i = 0; i < 2; ++i) {
    Wkai f{};
    std::snprintf(f.level_name, sizeof f.level_name, "%s", floors[i]);
    ASSERT_GE(wfc_writ(F_WKAI, i, 1, &f), 0);
  }
}

// A shown top-level window of a class of its own that does nothing (an owner for dialogs).
inline plat::Hwnd plain_frame(const char* class_name) {
  plat::WindowClass wc;
  wc.name = class_name;
  wc.proc = plat::default_window_proc;
  plat::register_class(wc);
  return plat::create_window(class_name, "frame", plat::style::overlapped_window | plat::style::visible, 0, 0, 800, 600);
}

// The installation, data folder and project folders of a test, and fresh state.
class OutpTest : public verta_test::TempRoot {
 protected:
  static constexpr int kProject = 7;

  void SetUp() override {
    TempRoot::SetUp();
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n[OTHER]\r\nkey=1\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    put("c/ODRIX4/DATA/WBUK.DAT", "7");
    for (int n : {kProject, 300}) std::filesystem::create_directories(root_ + plat::sformat("/c/ODRIX4/DATA/zd%03d", n));
    fresh();
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(kProject);
  }
  void TearDown() override {
    fresh();
    plat::display_stop();
    TempRoot::TearDown();
  }
  static void fresh() {
    verta_test::dialog_reset();
    verta_test::script_errors().clear();
    plat::script_set_error_handler([](const std::string& m) { verta_test::script_errors().push_back(m); });
    plat::set_idle_interval(5);
    plat::reset_sys_colours();
    wfc_reset();
    wfc_configure(WfcProgram::output);
    outp_reset();
  }
  // Makes project n the current one (tables written from here on go to it).
  static void select(int n) {
    wfc_close_all();
    wfc_select(static_cast<int16_t>(n));
  }
};

}  // namespace outp_test
