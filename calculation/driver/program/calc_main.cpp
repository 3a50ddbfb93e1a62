// The calculation program Vorn: start-up, plan grid, window title and the orderly end.
#include "calculation/driver/program/calc_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_main.h"
#include "common/framework/fw_slots.h"
#include "common/platform/msgbox.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

namespace {

constexpr int16_t kWindowKind = 3;  // overlapped with a caption
constexpr char kWindowTitle[] = "計算";

// The last line the progress window showed (the reason of a refusal): a start that stops says
// it on standard error too.
std::string g_last_report;

}  // namespace

int calc_main(const char*) {
  wfc_init();
  int16_t place[4];
  calc_progress_place(place);
  fw_open_window(kFwMainSlot, place[0], place[1], place[2], place[3], kWindowKind, kWindowTitle);
  CalcGrid& g = calc_grid();
  g.project = static_cast<int16_t>(wfc_curno(0));
  wfc_select(g.project);
  int code = 0;
  // Nothing of the project is read or written before it is this program's.
  if (!fw_claim_project(g.project)) {
    code = kCalcRefused;
  } else if (fw_refuse_damaged_project() >= 0) {
    // A table that cannot be used: no step runs and nothing is written.
    code = kCalcRefused;
  } else if (calc_load_scale() == 0) {
    if (calc_show_dialog() != 0) code = kCalcCancelled;
    calc_end_hook();
    calc_free_scale();
    wfc_close_all();
  } else {
    // The tables are closed before the window, whose close releases the waiting caller.
    wfc_close_all();
    code = kCalcRefused;
    // The reason stands in the window only: a terminal or a script that started the program
    // sees it too.
    const std::string line = plat::box_line(g_last_report, kWindowTitle) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  fw_close_window(kFwMainSlot);
  fw_release_project();
  return code;
}

int calc_load_scale() {
  CalcGrid& g = calc_grid();
  if (wfc_rcnt(F_WKIBO) <= 0) {
    calc_report("規模データエラー");
    return -1;
  }
  Wkibo wkibo{};
  wfc_read(F_WKIBO, 0, 1, &wkibo);
  wfc_read(F_RCNT, 0, 1, &g.rcnt);
  wfc_read(F_CCPM, 0, 1, &g.ccpm);
  if ((g.ccpm.done_bits & 0x3u) != 0x3u) {
    calc_report("自動処理を実行してません");
    return -1;
  }
  calc_number_run(g.ccpm, std::time(nullptr));
  if (calc_grid_load(calc_report) != 0) return -1;
  calc_set_title(&wkibo);
  for (int i = 0; i < kCalcSteps; ++i) g.presets[i] = 0;
  for (int i = 0; i <= 8; ++i) g.presets[i] = (g.ccpm.done_bits >> (i + 3)) & 1u ? 0 : 1;
  return 0;
}

void calc_number_run(Ccpm& ccpm, std::time_t now) {
  if (ccpm.word4 == 0) ccpm.word4 = ccpm_run_number(now, std::srand, std::rand);
}

int calc_free_scale() {
  calc_grid_free(false);
  return 0;
}

int calc_set_title(const Wkibo* wkibo) {
  char name[sizeof wkibo->name + 1];
  std::memcpy(name, wkibo->name, sizeof wkibo->name);
  name[sizeof wkibo->name] = '\0';
  return calc_window_title(calc_grid().project, name);
}

int calc_report(const char* text) {
  g_last_report = text ? text : "";
  calc_progress(text);
  return 0;
}

int calc_show_dialog() {
  const int cancelled = calc_dialog_show();
  wfc_close_all();
  fw_report_write_failure();  // before the window's close releases the waiting caller
  fw_close_window(kFwMainSlot);
  return cancelled;
}

int calc_end_hook() { return 0; }
