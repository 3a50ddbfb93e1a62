// The Computation dialog and the step driver.
#include "calculation/driver/program/calc_steps.h"

#include <cstring>
#include <ctime>
#include <utility>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/program/calc_entries.h"
#include "calculation/driver/program/calc_main.h"
#include "calculation/driver/sq_settings.h"
#include "calculation/driver/wall_rules.h"
#include "calculation/driver/warn.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/window.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"

namespace {

constexpr int kGhanBendingReturn = 23;  // GHAN byte: non-zero asks for the bending return
constexpr int kLastBit = 13;            // the highest completion bit of the calculation
constexpr int kBoxes = kCalcSteps;
constexpr int kAllSteps = 9;            // "全マーク" ticks steps 0 to 8
// The steps whose results the foundations read: a run of one makes theirs out of date.
constexpr int kStepsBeforeFoundations[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12};
constexpr double kStoreyHeightLimit = kWallStoreyHeightLimit / 1000.0;  // m: a higher storey sets warning slot 8

CalcDriverState g_driver;

// ---- the dialog ----

plat::DialogItem button(int id, uint32_t kind, const char* text, int x, int y) {
  return {id, plat::ctl::button_class, plat::style::tab_stop | kind, text, x, y, 50, 14};
}

plat::DialogItem box(int step, const char* text, int x, int y, int cx, int cy) {
  return {calc_dlg::first_box + step, plat::ctl::button_class, plat::style::tab_stop | plat::bs::auto_check, text,
          x, y, cx, cy};
}

plat::DialogTemplate computation_template() {
  plat::DialogTemplate t;
  t.caption = "Computation";
  t.font_face = "標準明朝";
  t.font_points = 11;
  t.x = 50;
  t.y = 50;
  t.cx = 196;
  t.cy = 146;
  t.style = plat::style::popup | plat::style::caption | plat::style::modal_frame | plat::style::visible;
  t.items = {
      button(calc_dlg::run, plat::bs::default_push, "実行", 136, 124),
      button(calc_dlg::cancel, plat::bs::push, "中止", 86, 124),
      box(0, "荷重軸力計算", 15, 8, 64, 10),
      box(1, "地震用荷重集計", 15, 27, 78, 11),
      box(2, "地震力計算", 15, 47, 69, 11),
      box(3, "壁量", 15, 67, 76, 10),
      box(4, "剛性率偏心率", 15, 86, 69, 10),
      box(5, "Ｐｓ算定", 15, 105, 48, 10),
      box(6, "応力計算", 101, 8, 48, 10),
      box(7, "梁断面検定", 101, 24, 56, 10),
      box(8, "柱断面検定", 101, 40, 56, 10),
      button(calc_dlg::all, plat::bs::push, "全マーク", 14, 124),
      box(9, "保有水平耐力", 101, 72, 64, 10),
      box(10, "基礎", 101, 88, 64, 10),
      box(11, "地下室の設計", 101, 104, 84, 10),
      box(12, "総曲げ抵抗ﾓｰﾒﾝﾄの算定", 101, 56, 95, 10),
  };
  return t;
}

// ---- the driver ----

uint32_t& done_bits() { return calc_grid().ccpm.done_bits; }

uint32_t g_run_bits = 0;  // the marks this run has cleared or set

void clear_bits(int from) {
  for (int b = from; b <= kLastBit; ++b) {
    done_bits() &= ~(1u << b);
    g_run_bits |= 1u << b;
  }
  // The foundations read the forces of the steps before them: their results stand no more.
  done_bits() &= ~kCcpmFoundationsDone;
  g_run_bits |= kCcpmFoundationsDone;
}

void set_mark(uint32_t mark) {
  done_bits() |= mark;
  g_run_bits |= mark;
}

void set_bit(int b) { set_mark(1u << b); }

// One of steps 1 to 8: progress line, stage start, its bits cleared, its work, its bit set.
// False when a work routine failed.
bool run_plain_step(int step) {
  const CalcStepEntries& e = g_driver.entries;
  static const char* const kLines[] = {nullptr,        "水平荷重集計\n", "地震力計算\n", "壁量\n",
                                       "剛性率偏心率計算\n", "Ps算定\n", "応力\n", "梁断面検定\n",
                                       "柱断面検定\n"};
  const int bit = step + 3;
  calc_progress(kLines[step]);
  warn_begin_step(step + 3);
  clear_bits(bit);
  bool ok = true;
  switch (step) {
    case 1: ok = e.horizontal() == 0; break;
    case 2: ok = e.seismic() == 0; break;
    case 3: ok = e.wall_stress(0) == 0 && e.wall_hook() == 0 && e.wall_quantity() == 0; break;
    case 4: ok = e.rigidity() == 0 && e.centres() == 0 && e.eccentricity() == 0; break;
    case 5: ok = e.ps_horizontal() == 0 && e.ps_vertical() == 0; break;
    case 6:
      ok = e.wall_stress(1) == 0;
      if (ok) e.stress_post();
      break;
    case 7: ok = e.beam_check() == 0; break;
    case 8: ok = e.column_check() == 0; break;
  }
  if (ok) set_bit(bit);
  return ok;
}

bool run_step0() {
  const CalcStepEntries& e = g_driver.entries;
  calc_progress("ファイル初期化\n");
  // The file initialisation deletes the load records: no completion bit may outlive them.
  clear_bits(2);
  if (e.file_init() != 0) return false;
  warn_begin_step(2);
  e.concrete_use();
  if (e.floor_areas() != 0) return false;
  calc_progress("荷重計算\n");
  clear_bits(2);
  if (e.load(0) != 0) return false;
  set_bit(2);
  fw_pump();
  calc_progress("軸力計算\n");
  warn_begin_step(3);
  clear_bits(3);
  if (e.axial(0) != 0) return false;
  set_bit(3);
  return true;
}

bool run_step12() {
  warn_begin_step(12);
  clear_bits(12);
  if (g_driver.entries.ultimate(1) != 0) return false;
  set_bit(13);
  return true;
}

bool run_step9() {
  calc_progress("保有水平耐力\n");
  warn_begin_step(12);
  clear_bits(12);
  if (g_driver.entries.ultimate(0) != 0) return false;
  set_bit(12);
  return true;
}

void run_step10() {
  const CalcStepEntries& e = g_driver.entries;
  calc_progress("基礎\n");
  warn_begin_step(13);
  done_bits() &= ~kCcpmFoundationsDone;
  g_run_bits |= kCcpmFoundationsDone;
  wfc_log("beta_main() in\n");
  e.mat();
  wfc_log("nuno_main() in\n");
  e.strip();
  wfc_log("KISO_MAIN() in\n");
  e.foundations();
  wfc_log("KISO_MAIN() out\n");
  set_mark(kCcpmFoundationsDone);
}

void run_step11() {
  calc_progress("ボックスカルバート\n");
  done_bits() &= ~kCcpmBasementDone;
  g_run_bits |= kCcpmBasementDone;
  g_driver.entries.basement();
  set_mark(kCcpmBasementDone);
}

// The end of a step, whether it succeeded: its tables and run-log lines reach their files. A
// write that failed on the way (here or before) ends the chain, and the marks the step set
// (before holds the bits at its start) go: its results are not whole.
bool step_ended(bool ok, uint32_t before) {
  wfc_flush();
  wfc_log_flush();
  if (!wfc_write_failure()) return ok;
  done_bits() &= before;
  return false;
}

// The chain from step first; returns when it ends, normally or by a failure.
void run_chain(int first, int last, const int16_t* states) {
  enum Next { kFoundations, kBasement, kStep12, kStep9, kEnd };
  Next next = kEnd;
  if (first <= 8) {
    for (int step = first; step <= 8; ++step) {
      const uint32_t before = done_bits();
      if (!step_ended(step == 0 ? run_step0() : run_plain_step(step), before)) return;
      if (step == last) return;
      fw_pump();
      if (step == 7 && g_driver.ghan[kGhanBendingReturn]) {
        // The bending return changes the inflection points: the stress step and the beam
        // check run once more with them.
        g_driver.ghan[kGhanBendingReturn] = 0;
        calc_progress("曲げもどし\n");
        g_driver.entries.bending_return();
        g_driver.entries.settings_store();
        warn_set_reclear();
        step = 5;  // on to step 6 again, without a pump turn
      }
    }
    if (states[9] || last < 10)
      next = kStep9;
    else if (states[12])
      next = kStep12;
    else if (states[10])
      next = kFoundations;
    else if (states[11])
      next = kBasement;
  } else {
    next = first == 9 ? kStep9 : first == 10 ? kFoundations : first == 11 ? kBasement : kStep12;
  }
  if (next == kStep12 || next == kStep9) {
    const uint32_t before = done_bits();
    if (!step_ended(next == kStep12 ? run_step12() : run_step9(), before)) return;
    fw_pump();
    if (next == kStep9 && last < 10) return;
    next = states[10] ? kFoundations : states[11] ? kBasement : kEnd;
  }
  if (next == kFoundations) {
    const uint32_t before = done_bits();
    run_step10();
    if (!step_ended(true, before) || !states[11]) return;
    fw_pump();
    next = kBasement;
  }
  if (next == kBasement) {
    const uint32_t before = done_bits();
    run_step11();
    step_ended(true, before);
  }
}

// When the last writes fail, no mark of a step this run has started stands.
void end_of_run() {
  WarnState& w = warn_state();
  if (!w.started) {
    // No stage started (the file initialisation failed): the stored warnings must not be
    // written over with an empty record.
    std::memset(&w.record, 0, sizeof w.record);
    wfc_read(F_KW_WARN, 0, 1, &w.record);
  }
  warn_clear(8);
  const CalcModel& m = calc_model();
  // The count of the storeys over the limit: on route 1 each is an NG of its own.
  int over = 0;
  for (int32_t r = 0; r < m.stor_count; ++r)
    if (m.stor[r].H > kStoreyHeightLimit) ++over;
  if (over > 0) warn_set(8, over);
  const WfcWriteFailure* failure = wfc_write_failure();
  const int failed = failure ? failure->count : 0;  // a failed step has undone its own marks
  warn_write();
  calc_save_model();
  wfc_flush();
  failure = wfc_write_failure();
  if (failure && failure->count > failed) {
    // The status record may have reached its file before the tables that failed: it is
    // written again, in place, with the marks of the steps whose results were not all written.
    done_bits() &= ~g_run_bits;
    wfc_writ(F_CCPM, 0, 1, &calc_grid().ccpm);
    wfc_flush();
  }
  calc_free_model();
  fw_alert();
  calc_base_axial_sum();
}

}  // namespace

CalcStepEntries calc_default_entries() {
  return CalcStepEntries{calc_file_init, lst_concrete_use, flr_areas,    load_main,    axl_main,
                         hld_main,       seis_main,        wst_main,     calc_wall_hook, WKWALK,
                         rig_rigidity,   rig_centres,      wk_gohen,     ps_yoko_main, ps_tate_main,
                         wst_post,       beamchk_main,     bret_main,    sq_store,     colchk_main,
                         ult_main,       beta_main,        nuno_main,    KISO_MAIN,    box_main};
}

CalcDriverState& calc_driver_state() { return g_driver; }

namespace {

// The two steps run only when ticked whose results stored are not those of the present input:
// their marks are clear while the project has lists for them.
bool foundations_stale() { return !(done_bits() & kCcpmFoundationsDone) && wfc_holds_named_record(F_KSLIST); }
bool basement_stale() { return !(done_bits() & kCcpmBasementDone) && wfc_holds_named_record(F_BOX_INP); }

// Ticks (never unticks) the steps run only when ticked that a run of the steps ticked in the
// dialog would leave with results not those of the input: the foundations where the project
// has load-concentration lists and their mark is clear, or a step before them is ticked (its
// run clears their mark); the basement boxes where their mark is clear with basement lists.
void tick_stale_steps(plat::Hwnd dlg, int16_t* states) {
  bool before = false;
  for (const int step : kStepsBeforeFoundations) before = before || states[step] != 0;
  const bool foundations = (before && wfc_holds_named_record(F_KSLIST)) || foundations_stale();
  const std::pair<int, bool> ticks[] = {{10, foundations}, {11, basement_stale()}};
  for (const auto& [step, tick] : ticks)
    if (tick && !states[step]) {
      states[step] = 1;
      plat::check_item(dlg, calc_dlg::first_box + step, true);
    }
}

}  // namespace

const char* calc_stale_steps_line() {
  const bool foundations = foundations_stale();
  const bool basement = basement_stale();
  if (foundations && basement) return "基礎と地下室の設計は入力の変更後に未計算です：チェックしてあります\n";
  if (foundations) return "基礎は入力の変更後に未計算です：チェックしてあります\n";
  if (basement) return "地下室の設計は入力の変更後に未計算です：チェックしてあります\n";
  return nullptr;
}

const char* calc_ticked_steps_line(const int16_t* states) {
  if (const char* stale = calc_stale_steps_line()) return stale;
  if (!states[10] || !wfc_holds_named_record(F_KSLIST)) return nullptr;
  for (const int step : kStepsBeforeFoundations)
    if (states[step]) return "基礎は前の段階の計算で結果が変わるため再計算します：チェックしてあります\n";
  return nullptr;
}

void calc_reset_driver() { g_driver = CalcDriverState{}; }

plat::LResult calc_dialog_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  CalcDriverState& d = g_driver;
  if (kind == plat::dm::init) {
    for (int i = 0; i < kBoxes; ++i) {
      d.states[i] = calc_grid().presets[i];
      plat::check_item(dlg, calc_dlg::first_box + i, d.states[i] != 0);
    }
    // The two steps that run only when ticked are ticked where their results would not be
    // those of the input after the run, and the progress line names the one not run since its
    // input changed, so that a run of the dialog as it opens leaves no result out of date.
    tick_stale_steps(dlg, d.states);
    if (const char* line = calc_ticked_steps_line(d.states)) calc_progress(line);
    plat::focus_item(dlg, calc_dlg::run);
    return 1;
  }
  if (kind != plat::msg::command) return 0;
  const int id = static_cast<int>(wp & 0xFFFF);
  const int code = static_cast<int>((wp >> 16) & 0xFFFF);
  if (code != static_cast<int>(plat::bn::clicked)) return 0;
  if (id >= calc_dlg::first_box && id < calc_dlg::first_box + kBoxes) {
    d.states[id - calc_dlg::first_box] ^= 1;
    return 1;
  }
  switch (id) {
    case calc_dlg::all:
      d.all_switch ^= 1;
      for (int i = 0; i < kAllSteps; ++i) {
        plat::check_item(dlg, calc_dlg::first_box + i, d.all_switch != 0);
        d.states[i] = d.all_switch;
      }
      if (d.all_switch) {
        const bool foundations = d.states[10] != 0;
        tick_stale_steps(dlg, d.states);  // steps 0 to 8 clear the foundations' mark
        // The dialog says why it ticked the foundations, as it does when it opens.
        if (!foundations && d.states[10])
          if (const char* line = calc_ticked_steps_line(d.states)) calc_progress(line);
      }
      return 1;
    case calc_dlg::run: {
      plat::end_dialog(dlg, 0);
      // The run turns the message pump: the ended dialog must take no second press.
      plat::show_window(dlg, plat::show::hide);
      int first = -1, last = -1;
      for (int i = 0; i < kBoxes; ++i)
        if (d.states[i]) {
          if (first < 0) first = i;
          last = i;
        }
      if (first >= 0) calc_run_steps(first, last, d.states);
      return 1;
    }
    case calc_dlg::cancel:
      plat::end_dialog(dlg, calc_dlg::cancel);
      return 1;
    default:
      return 0;
  }
}

void calc_step_prereq(int* first) {
  for (;;) {
    const int s = *first;
    int bit;
    if (s >= 1 && s <= 8)
      bit = s + 2;
    else if (s == 9 || s == 12)
      bit = 11;
    else
      return;
    if (done_bits() & (1u << bit)) return;
    *first = s <= 8 ? s - 1 : 8;
  }
}

int calc_run_steps(int first, int last, const int16_t* states) {
  std::memset(g_driver.ghan, 0, sizeof g_driver.ghan);
  wfc_read(F_GHAN, 0, 1, g_driver.ghan);
  wfc_log(nullptr);
  wfc_clear_errors();
  calc_step_prereq(&first);
  if (calc_load_storeys(first) != 0) return -1;
  if (calc_load_elements() != 0) return -1;
  sq_apply();
  fw_pump();
  g_run_bits = 0;
  // The results of this run are dated by it: the report pages carry the date of the run
  // whose results they print, not that of the recognition before it.
  ccpm_stamp_run(calc_grid().ccpm, g_driver.clock ? g_driver.clock() : std::time(nullptr));
  run_chain(first, last, states);
  end_of_run();
  return 0;
}

int calc_wall_hook() { return 0; }

int calc_dialog_show() {
  return plat::dialog_box(computation_template(), fw_hwnd(kFwMainSlot), calc_dialog_proc) == calc_dlg::cancel ? 1 : 0;
}
