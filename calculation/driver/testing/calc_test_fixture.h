// Test fixture of the calculation program: a temporary installation C:\ODRIX4 with its data
// folder C:\ODRIX4\DATA\ and project 1, the storage layer configured for the calculation
// program, fresh framework, platform and calculation state.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/load_constants.h"
#include "calculation/driver/load_members.h"
#include "calculation/driver/load_records.h"
#include "calculation/driver/warn.h"
#include "calculation/driver/testing/calc_building.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_memory.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

namespace calc_test {


class CalcTest : public verta_test::FwTest {
 protected:
  static constexpr const char* kProject = "c/ODRIX4/DATA/zd001/";
  static constexpr const char* kLog = "c/ODRIX4/ZELVO.LOG";

  void SetUp() override {
    FwTest::SetUp();
    fresh_state();
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    put("c/ODRIX4/DATA/WBUK.DAT", "1");
    std::filesystem::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    calc_grid().project = 1;
  }
  void TearDown() override {
    fresh_state();
    FwTest::TearDown();
  }

  // The state of every layer as at a process start; a program's own fixture adds its own.
  virtual void fresh_state() {
    plat::reset_script();
    plat::reset_dialogs();
    plat::reset_controls();
    plat::reset_ui();
    plat::set_idle_interval(5);
    plat::reset_ui_signals();
    plat::controls_register();
    fw_reset_state();
    verta_test::box_answers() = verta_test::BoxAnswers{};
    fw_reset_draw_state();
    wfc_reset();
    wfc_configure(WfcProgram::calculation);
    storage_reset_hooks();
    calc_reset_grid();
    calc_reset_model();
    calc_reset_progress();
    load_reset_constants();
    load_reset_members();
    kj_reset();
    warn_reset();
  }

  // Back to a fresh start on project 1, as at the start of a process (one case of a table).
  void restart() {
    fresh_state();
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    calc_grid().project = 1;
  }

  // Loads RCNT and IDSEG of the project into the grid state, as the start-up does.
  void load_grid() {
    CalcGrid& g = calc_grid();
    wfc_read(F_RCNT, 0, 1, &g.rcnt);
    wfc_read(F_CCPM, 0, 1, &g.ccpm);
    g.idseg = static_cast<IdSeg*>(iimalloc(static_cast<size_t>(g.rcnt.cell_count) * sizeof(IdSeg)));
    wfc_read(F_IDSEG, 0, g.rcnt.cell_count, g.idseg);
  }

  // Loads the project's plan grid, storey table and element model as a run of the
  // calculation does before its steps.
  void load_model() {
    wfc_read(F_RCNT, 0, 1, &calc_grid().rcnt);
    ASSERT_EQ(calc_grid_load([](const char*) { return 0; }), 0);
    ASSERT_EQ(calc_load_storeys(0), 0);
    ASSERT_EQ(calc_load_elements(), 0);
  }

  std::string table(const char* name) { return get(std::string(kProject) + name + ".DAT"); }
  std::string log() {
    wfc_log_flush();  // the lines the run still holds
    return get(kLog);
  }
  std::string errors() { return table("CERR"); }
};

}  // namespace calc_test
