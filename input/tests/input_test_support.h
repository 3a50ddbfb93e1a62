// Test support of the input program: a temporary installation (C:\ODRIX4, data folder
// C:\ODRIX4DATA\, ODRIX4.INI), fresh platform, framework, storage and editing state, a clock
// that tests set, and scripts that drive the program in this process with commands of their
// own ("clock", "poke-flag", "expect-flag").
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_main.h"
#include "common/framework/fw_slots.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "common/platform/script.h"
#include "common/platform/tests/program_runs.h"
#include "common/platform/text.h"
#include "common/platform/window.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/a_seg.h"
#include "common/tables/cski.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/jis_k.h"
#include "common/tables/wind.h"
#include "input/scr_layout.h"
#include "input/scr_screen.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace input_test {

// The seismic settings and the wall-column formulas as their forms start them, with the
// building height an engineer enters (3 m): the values the data check needs before it lets a
// calculation start.
inline JisK seismic_settings() {
  JisK j{};
  j.height = j.eaves_height = 3000;
  j.zone_z = 1.0f;
  j.soil_tc = 0.6f;
  j.co[0] = j.co[1] = 0.2f;
  j.terrain = 3;
  return j;
}
inline Cski column_formulas() {
  Cski c{};
  c.shear_factor[0][0] = c.shear_factor[0][1] = 1.5f;
  return c;
}
// Writes both as record 0 of JIS_K and CSKI, and unless `wind` is false a wind-receiving area
// of 10 m2 in both directions for every storey of the open project (WIND, one record a storey).
inline void write_settings(const JisK& j = seismic_settings(), const Cski& c = column_formulas(), bool wind = true) {
  wfc_writ(F_JIS_K, 0, 1, &j);
  wfc_writ(F_CSKI, 0, 1, &c);
  if (!wind) return;
  Wind w{};
  w.area[0] = w.area[1] = 10.0f;
  const Wkibo& k = ses_model().project;
  for (int i = 0; i < k.above + k.basement + k.penthouse; ++i) wfc_writ(F_WIND, i, 1, &w);
}

inline std::string u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// Writes a line, level or storey name, a letter and a number ("X3", "L0"), into a record's name
// field as strncpy with a bound of 5 would: at most 5 characters, the rest of the 5 bytes zero.
// Appended rather than "X" + ...: GCC 12 takes a literal inserted in front of a string, inlined
// into the optimised build, for an overlapping copy; and copied by length, where strncpy from a
// std::string warns in the optimised build of a cut no name here comes near.
template <size_t N>
inline void put_numbered_name(char (&field)[N], char letter, int number) {
  static_assert(N > 5, "a name field holds 5 characters and more");
  std::string name(1, letter);
  name += std::to_string(number);
  std::memset(field, 0, 5);
  std::memcpy(field, name.data(), std::min<size_t>(name.size(), 5));
}

inline int32_t& fake_now() {
  static int32_t now = 1000;
  return now;
}
inline int32_t fake_clock() { return fake_now(); }

inline std::vector<std::string>& script_errors() {
  static std::vector<std::string> e;
  return e;
}

// The script lines that end the storey-height and span editors that a new project opens
// with: Escape in each, which ends that editor alone.
inline std::string end_new_editors() {
  return "window \"STORY LENGTH\"\nkey Escape\nwindow \"SPAN LENGTH\"\nkey Escape\n";
}

// Flag bit that the scripts set on node (1, 1, 0): a change made while editing.
constexpr uint32_t kPokedFlag = 0x1;

using verta_test::Watchdog;

// Palette colour n at framework point (x, y) of a slot's client area.
inline bool pixel_is(int16_t slot, int x, int y, int colour) {
  plat::Hwnd h = fw_hwnd(slot);
  const plat::Surface* s = plat::window_surface(h);
  if (!s) return false;
  const plat::Point o = plat::client_offset(h);
  return s->get(o.x + x, o.y + fw_slot(slot)->height - 1 - y) == fw_palette_rgb(colour);
}

inline int arg(const plat::ScriptCall& c, size_t i) { return std::atoi(c.args.at(i).c_str()); }

// A table file: the header and count records of rsize bytes of 0x42.
inline std::string table_file(const char* name, int32_t rsize, int32_t count) {
  TableHeader h{};
  std::strncpy(h.name, name, sizeof h.name - 1);
  h.rsize = rsize;
  h.rcount = count;
  h.offset = kWfcHeaderSize;
  h.hint = 1;
  h.flags = kWfcDefined | kWfcOpen;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h) + std::string(static_cast<size_t>(rsize * count), '\x42');
}

inline IdSeg* node_11() {
  SesModel& m = ses_model();
  return m.cells ? &m.cells[ses_cell_index(1, 1, 0)] : nullptr;
}

class InputTest : public verta_test::FwTest {
 protected:
  static constexpr const char* kProject = "c/ODRIX4DATA/zd001/";

  void SetUp() override {
    FwTest::SetUp();
    fresh_state();
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4DATA\\\r\n");
    put("c/ODRIX4DATA/WBUK.DAT", "1");
    plat::script_register("clock", [](plat::ScriptCall& c) {
      fake_now() = std::atoi(c.args.at(0).c_str());
      return plat::ScriptResult::done();
    });
    plat::script_register("poke-flag", [](plat::ScriptCall&) {
      if (IdSeg* c = node_11()) c->flags |= kPokedFlag;
      return plat::ScriptResult::done();
    });
    // expect-pixel SLOT X Y COLOUR: framework point of the slot's window in palette colour.
    plat::script_register("expect-pixel", [](plat::ScriptCall& c) {
      if (!pixel_is(static_cast<int16_t>(arg(c, 0)), arg(c, 1), arg(c, 2), arg(c, 3)))
        return plat::ScriptResult::fail("pixel differs");
      return plat::ScriptResult::done();
    });
    // expect-cell-colour SLOT COLUMN ROW COLOUR: some pixel of the character cell has it.
    plat::script_register("expect-cell-colour", [](plat::ScriptCall& c) {
      const int16_t slot = static_cast<int16_t>(arg(c, 0));
      const int h = fw_slot(slot)->height;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
          if (pixel_is(slot, 8 * arg(c, 1) + x, h - 1 - (16 * arg(c, 2) + y), arg(c, 3)))
            return plat::ScriptResult::done();
      return plat::ScriptResult::fail("colour not in the cell");
    });
    plat::script_register("expect-flag", [](plat::ScriptCall& c) {
      IdSeg* cell = node_11();
      const bool want = c.args.at(0) == "1";
      if (!cell || ((cell->flags & kPokedFlag) != 0) != want) return plat::ScriptResult::fail("flag differs");
      return plat::ScriptResult::done();
    });
  }
  void TearDown() override {
    ses_free_model();
    plat::reset_script();
    plat::reset_dialogs();
    plat::reset_controls();
    wfc_reset();
    storage_reset_hooks();
    ses_reset_state();
    fw_reset_draw_state();
    FwTest::TearDown();
  }

  // A program start from nothing: state of every layer as at the start of a process.
  void fresh_state() {
    plat::reset_script();
    plat::reset_dialogs();
    plat::reset_controls();
    plat::reset_ui();
    plat::set_idle_interval(5);
    plat::reset_ui_signals();
    plat::controls_register();
    fw_reset_state();
    fw_reset_draw_state();
    wfc_reset();
    storage_reset_hooks();
    ses_reset_state();
    scr_reset_state();
    fake_now() = 1000;
    ses_set_clock(fake_clock);
    script_errors().clear();
    // Said at once as well: a script that stops leaves a form or box waiting, and the watchdog
    // may end the test program before the test looks at the errors.
    plat::script_set_error_handler([](const std::string& m) {
      std::fprintf(stderr, "script error: %s\n", m.c_str());
      script_errors().push_back(m);
    });
  }

  // Loads a script (UTF-8 lines) that the program in this process then runs.
  void load(const std::string& lines) {
    std::string err;
    ASSERT_TRUE(plat::script_load_text("timeout 5000\n" + lines, &err)) << err;
  }

  // Runs the whole program on a script; no script error may occur and it must be through.
  void run_program(const std::string& lines) {
    load(lines);
    {
      Watchdog dog(20000);
      fw_win_main("", ses_program_main);
    }
    EXPECT_EQ(script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0) << "the program ended before the script was through";
  }

  // The script lines that end the splash, choose the current project, create it in dialog 120
  // and end the editors of its storey and span tables.
  static std::string new_project(const std::string& name = u8s(u8"テスト"), const char* counts = "1 0 0 1 1") {
    int a, b, c, x, y;
    std::sscanf(counts, "%d %d %d %d %d", &a, &b, &c, &x, &y);
    return u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwindow 初期データ\nctl-set #1000 ") + name +
           "\nctl-set #1086 " + std::to_string(a) + "\nctl-set #1087 " + std::to_string(b) +
           "\nctl-set #1088 " + std::to_string(c) + "\nctl-set #1089 " + std::to_string(x) +
           "\nctl-set #1090 " + std::to_string(y) + u8s(u8"\nctl-click 決定\n") + end_new_editors();
  }

  std::string table(const char* name) { return get(std::string(kProject) + name + ".DAT"); }

  // The screen, panel and picture definitions of the source tree in the test's installation
  // folder, the text definitions in Shift-JIS as the build lays them out.
  void lay_out_screens() {
    namespace fs = std::filesystem;
    for (const char* folder : {"wsr", "wvr", "scr"}) {
      const fs::path from = fs::path(VERTA_SOURCE_DIR) / "install" / folder;
      ASSERT_TRUE(fs::is_directory(from)) << from;
      for (const fs::directory_entry& e : fs::directory_iterator(from)) {
        const std::string name = e.path().filename().string();
        if (name == "README.md") continue;
        std::string data = verta_test::file_bytes(e.path().string());
        const std::string ext = e.path().extension().string();
        if (ext == ".ws" || ext == ".wv") {
          bool ok = false;
          data = plat::utf8_to_cp932(data, &ok);
          ASSERT_TRUE(ok) << name << ": a character without a Shift-JIS form";
        }
        put(std::string("c/ODRIX4/") + folder + "/" + name, data);
      }
    }
  }

  // The project database started on the installation with project 1 selected.
  void start_database() {
    std::filesystem::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
  }
  // An editing session without the screen: the framework, the database, the screen's state
  // and a status record without change marks.
  void start_editing() {
    fw_init();
    start_database();
    scr_reset_state();
    ses_model().status = Ccpm{};
  }
  // The database and the four windows of the input screen at their default places.
  void start_screen() {
    start_database();
    fw_init();
    scr_read_layout();
  }
};

// An event of the list window (slot 4) at framework point (x, y).
inline FwEvent at_point(int16_t x, int16_t y, int32_t code) {
  FwEvent ev;
  ev.slot = kFwListSlot;
  ev.code = code;
  ev.x = x;
  ev.y = y;
  return ev;
}

template <typename T>
T record_at(const std::string& file, int index) {
  T r{};
  const size_t at = 40 + static_cast<size_t>(index) * sizeof(T);
  if (file.size() >= at + sizeof(T)) std::memcpy(&r, file.data() + at, sizeof(T));
  return r;
}

inline int32_t header_count(const std::string& file) {
  int32_t n = -1;
  if (file.size() >= 28) std::memcpy(&n, file.data() + 24, 4);
  return n;
}

// Fills each plan table of the current project up to the count RCNT names with blank records,
// as the model starts them: a saved project holds them, and one whose plan tables are shorter
// than its counts is refused as damaged. Records already written stay.
inline void fill_plan_tables(const Rcnt& r) {
  const std::pair<int16_t, std::pair<int32_t, size_t>> plan[] = {
      {F_IDSEG, {r.cell_count, sizeof(IdSeg)}}, {F_P_SEG, {r.node_count, sizeof(PSeg)}},
      {F_W_SEG, {r.segment_count, sizeof(WSeg)}}, {F_S_SEG, {r.panel_count, sizeof(SSeg)}},
      {F_A_SEG, {r.name_count, sizeof(ASeg)}}};
  for (const auto& [id, table] : plan) {
    const int32_t have = std::max(wfc_rcnt(id), 0);
    if (table.first <= have) continue;
    const std::vector<char> blank(static_cast<size_t>(table.first - have) * table.second);
    wfc_writ(id, have, table.first - have, blank.data());
  }
}

}  // namespace input_test
