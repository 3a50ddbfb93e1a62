// Recognition run: the driver, the progress window and the run number.
#include "recognition/auto_run.h"

#include <algorithm>
#include <cstdlib>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/warn.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_main.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_steps.h"

namespace {

AutoRun g_run;

constexpr uint32_t kRecognitionBits = 0x3;  // status bits 0 (wall step) and 1 (floor step)

// The recognition bits on disk go with the element tables that step 3 empties: until the
// run writes them again the project must not count as recognised.
void clear_recognition_bits() {
  if (wfc_rcnt(F_CCPM) <= 0) return;
  Ccpm ccpm{};
  if (wfc_read(F_CCPM, 0, 1, &ccpm) == -1) return;
  ccpm.done_bits &= ~kRecognitionBits;
  wfc_writ(F_CCPM, 0, 1, &ccpm);
}

// The end of every way out: tables closed before the window, whose close releases the
// waiting caller. A write that failed is told first; where the status record already marks a
// step done, the marks go again (the record is rewritten in place, which a full disk allows).
void finish() {
  calc_free_scale();
  wfc_close_all();
  if (fw_report_write_failure()) {
    clear_recognition_bits();
    wfc_close_all();
    wfc_clear_write_failure();  // told already; the exit code says so
  }
  fw_close_window(kFwMainSlot);
  calc_grid_free(false);
}

// A write-back that failed ends the run: the step is not marked done.
bool written_back() {
  if (auto_write_back() == 0) return true;
  finish();
  return false;
}

}  // namespace

// The recognition program takes no messages while it runs.
int16_t fw_pump() { return 0; }

AutoRun& auto_run() { return g_run; }

void auto_reset_run() { g_run = AutoRun{}; }

namespace {

// The run on the project selected, which this program alone writes.
int recognise() {
  // A table that cannot be used ends the run before anything is cleared or written; so does
  // a project without its scale record, which the run would refuse after clearing.
  if (fw_refuse_damaged_project() >= 0) return kAutoRefused;
  if (wfc_stored_rcnt(F_WKIBO) <= 0) {
    auto_init_error(kAutoScaleError);
    return kAutoRefused;
  }
  // The marks go before the tables they vouch for: when they cannot be cleared, nothing is
  // deleted and nothing more is written.
  clear_recognition_bits();
  wfc_close_all();
  if (fw_report_write_failure()) return kAutoWriteFailed;
  wfc_del(F_WL_ELM);
  wfc_del(F_GL_ELM);
  wfc_del(F_IRCG);
  wfc_log(nullptr);
  wfc_clear_errors();

  int16_t place[4];
  calc_progress_place(place);
  fw_open_window(kFwMainSlot, place[0], place[1], place[2], place[3], kAutoWindowKind, "計算中");
  if (m_init() != 0) {
    wfc_log("m_init error\n");
    finish();
    return kAutoRefused;
  }

  Ccpm& ccpm = calc_grid().ccpm;
  auto_step_log("イニシャライズ\n");
  auto_view_setup();
  auto_draw_grid();
  warn_begin_step(0);
  ccpm.done_bits = 0;

  // The cells and the element records stay in memory from step to step and reach their
  // tables once, at the end: each step rewrites them whole, and nothing reads them from the
  // tables before the run ends.
  auto_step_log("開口分割\n");
  YK_KSET();

  auto_step_log("壁分割\n");
  wal_main();
  auto_count_elements();
  ccpm.done_bits |= 0x1;

  auto_step_log("配置用データ作成\n");
  arr_main();

  auto_step_log("床分割\n");
  YK_MAIN();
  ccpm.done_bits |= 0x2;
  warn_write();
  if (!written_back()) return kAutoWriteFailed;
  finish();
  return 0;
}

}  // namespace

int auto_main(const char*) {
  AutoRun& run = g_run;
  wfc_init();
  run.project = static_cast<int16_t>(wfc_curno(0));
  wfc_select(run.project);
  // Nothing of the project is read or written before it is this program's.
  if (!fw_claim_project(run.project)) return kAutoRefused;
  const int code = recognise();
  fw_release_project();
  return code;
}

// A step's line: the step before it has ended, and its run-log lines reach the file.
int auto_step_log(const char* text) {
  wfc_log_flush();
  return calc_progress_on(g_run.page, text, kAutoShownLine);
}

int auto_write_back() {
  const CalcGrid& g = calc_grid();
  const AutoElements& e = auto_elements();
  const bool cells = wfc_writ(F_IDSEG, 0, g.rcnt.cell_count, g.idseg) != -1;
  const bool elements = wfc_writ(F_WL_ELM, 0, e.count, e.elms) != -1;
  // The completion bits go with the tables once these are in their files: without them whole
  // the project stays unrecognised.
  if (!cells || !elements || wfc_flush() != 0 || wfc_write_failure()) return -1;
  if (wfc_writ(F_CCPM, 0, 1, &g.ccpm) == -1) return -1;
  return wfc_flush() != 0 || wfc_write_failure() ? -1 : 0;
}

int auto_init_error(const char* text) {
  fw_fatal(text);
  return 0;
}

void auto_view_setup() {
  const Rcnt& r = calc_grid().rcnt;
  fw_select_slot(kFwMainSlot);
  v3d_set_viewport(0, 0, kAutoViewWidth, kAutoViewHeight);
  // Seen from straight above: the camera's centre on the middle of the building (metres),
  // its eye at the viewing distance over it.
  ViewCamera& c = g_run.camera;
  c = ViewCamera{};
  c.centre[0] = r.length_x * 0.0005;
  c.centre[1] = r.length_y * 0.0005;
  const int16_t top = static_cast<int16_t>(auto_nz() - 1);
  const PSeg* node = v3d_scene_node(1, 1, top);
  const int32_t z = node ? node->z : 0;
  c.centre[2] = z / 1000.0;
  c.eye[2] = std::max(r.length_x, r.length_y) * 0.0037;
  v3d_set_camera(&c);
  const int32_t p0[3] = {0, 0, z};
  const int32_t p1[3] = {r.length_x, r.length_y, z};
  v3d_fit(p0, p1);
}

void auto_draw_grid() {
  const int32_t nx = auto_nx(), ny = auto_ny();
  const int16_t top = static_cast<int16_t>(auto_nz() - 1);
  fw_select_slot(kFwMainSlot);
  int16_t size[2];
  fw_window_size(kFwMainSlot, size);
  fw_set_colour(0);
  fw_fill_box(0, 0, size[0], size[1]);
  fw_set_colour(kAutoGridColour);
  // One grid line: a segment from each node to the next.
  auto draw_line = [top](int32_t x, int32_t y, int32_t step_x, int32_t step_y, int32_t end) {
    int16_t pair[4] = {};
    for (int32_t i = 1; i < end; i += 2, x += step_x, y += step_y) {
      const PSeg* node = v3d_scene_node(x, y, top);
      const int32_t world[3] = {node ? node->x : 0, node ? node->y : 0, node ? node->z : 0};
      v3d_project(world, &pair[2]);
      if (i > 1) fw_segments(1, pair);
      pair[0] = pair[2];
      pair[1] = pair[3];
    }
  };
  for (int32_t y = 1; y < ny - 1; y += 2) draw_line(1, y, 2, 0, nx - 1);
  for (int32_t x = 1; x < nx - 1; x += 2) draw_line(x, 1, 0, 2, ny - 1);
}

int32_t auto_run_number() {
  AutoRun& run = g_run;
  const std::time_t now = run.clock ? run.clock() : std::time(nullptr);
  return ccpm_run_number(now, run.seed ? run.seed : std::srand, run.draw ? run.draw : std::rand);
}

int calc_set_title(const char* title) { return calc_window_title(g_run.project, title); }

int calc_free_scale() {
  AutoElements& e = auto_elements();
  calc_grid_free(true);
  iifree(e.elms);
  e.elms = nullptr;
  e.count = 0;
  return 0;
}
