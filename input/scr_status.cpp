// Status bits of the project: change marks, the clearing table, and the runs of the
// recognition and calculation programs (commands 51, 53 and 55).
#include "input/scr_status.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_main.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "input/chk_check.h"
#include "input/cres_summary.h"
#include "input/pcl_masters.h"
#include "input/scr_command.h"
#include "input/ses_main.h"
#include "input/ses_model.h"

namespace {

// Completion bits: 0 and 1 the recognition program's steps, 2 to 13 the calculation's.
constexpr uint32_t kScrStatusRecognitionBits = 0x3;
constexpr char kCalculationEnded[] = "一貫計算が終了しました";
constexpr char kCalculationCancelled[] = "一貫計算を中止しました";
constexpr char kCalculationFailed[] = "一貫計算を完了できませんでした";
// The steps 0 to 8 of the calculation, as its dialog names them; step i's completion bit is
// bit i + 3.
constexpr const char* kStepNames[] = {"荷重軸力計算", "地震用荷重集計", "地震力計算", "壁量",       "剛性率偏心率",
                                      "Ｐｓ算定",     "応力計算",       "梁断面検定", "柱断面検定"};
constexpr int kFirstStepBit = 3;

constexpr uint32_t bits(int from, int to) {
  uint32_t b = 0;
  for (int i = from; i <= to; ++i) b |= 1u << i;
  return b;
}

constexpr uint32_t kWholeWord = 0xFFFFFFFFu;

struct Clearing {
  uint32_t cleared;
  int16_t codes[32];  // ends at the first 0
};

// Mode codes and the completion bits an edit in them invalidates.
constexpr Clearing kClearing[] = {
    {kWholeWord, {1, 2, 3, 5, 11, 16, 20, 21, 22, 23, 25, 26, 31, 32, 33, 35, 53, 62, 63, 65, 67, 68, 70, 71, 72,
                  73, 75, 76, 77, 78}},
    {bits(2, 11), {6, 12, 15, 17}},
    // The masters: the foundations and the basement boxes take their materials too.
    {bits(2, 11) | kCcpmFoundationsDone | kCcpmBasementDone, {55, 56, 57}},
    {kCcpmFoundationsDone, {kScrFoundationMode}},
    {kCcpmBasementDone, {kScrBasementMode}},
    {bits(5, 12), {80}},
    {bits(7, 12), {10}},
    {bits(8, 12), {58, 60}},
    {bits(9, 12), {7, 18}},
    {bits(10, 12), {30, 36, 37, 38}},
    {bits(11, 12), {50, 51, 61}},
    {bits(12, 12), {81, 82}},
};

bool valid_code(int16_t code) { return code >= 1 && code < kScrModeCodes; }

// The data check before a run; with errors the count is shown and nothing runs.
bool check_data(int16_t keep) {
  auto check = scr_test_hooks().data_check;
  const int16_t errors = check ? check(keep) : chk_run_data_check(keep);
  if (errors != 0) {
    char text[32];
    std::snprintf(text, sizeof text, "%d個のエラーあり", errors);
    fw_refuse(text);
    // The box goes; the prompt line keeps why the calculation did not run.
    ses_show_prompt(plat::sformat("計算は実行していません：データチェックのエラー %d件", static_cast<int>(errors)).c_str());
    return false;
  }
  return true;
}

std::string program_line(const char* program) {
  return plat::sformat("%s\\%s\\%s %d", wfc_drive(), wfc_folder(), program, static_cast<int>(fw_startup_number()));
}

// The recognition, then the calculation when the recognition has done its work. False when
// either failed (its box has named it).
// 0 when both ran, kSesChildCancelled when the calculation's dialog was cancelled, else -1.
int16_t run_both() {
  if (ses_run_child(ses_child::save_only, program_line("YUSK4.EXE").c_str(), "YUSK4", kScrStatusRecognitionBits) != 0)
    return -1;
  return ses_run_child(ses_child::reload_only, program_line("VORN4.exe").c_str(), "VORN4");
}

// The results read back, and the end of the run said on the prompt line: the plan looks the
// same before and after a calculation, and a failed run has said so in a box.
void calculation_ended() {
  cres_build_summary();
  const char* stale = scr_stale_steps_text();
  ses_show_prompt(*stale ? plat::sformat("%s　%s", kCalculationEnded, stale).c_str() : kCalculationEnded);
}

// The foundations and the basement boxes: out of date while the project has their lists and
// their completion marks are clear.
bool foundations_stale(uint32_t done) { return !(done & kCcpmFoundationsDone) && wfc_holds_named_record(F_KSLIST); }
bool basement_stale(uint32_t done) { return !(done & kCcpmBasementDone) && wfc_holds_named_record(F_BOX_INP); }

// The steps out of date after a calculation cancelled before it ran: steps 0 to 8 whose
// completion bits are clear (a run of the same steps in a row as "A～B"), and the foundations
// and basement boxes as scr_stale_steps_text names them. "" when none is.
std::string out_of_date_steps() {
  const uint32_t done = ses_model().status.done_bits;
  std::vector<int> steps;
  for (int i = 0; i < static_cast<int>(std::size(kStepNames)); ++i)
    if (!(done & (1u << (i + kFirstStepBit)))) steps.push_back(i);
  std::vector<std::string> parts;
  if (steps.size() > 2 && steps.back() - steps.front() + 1 == static_cast<int>(steps.size())) {
    parts.push_back(std::string(kStepNames[steps.front()]) + "～" + kStepNames[steps.back()]);
  } else if (!steps.empty()) {
    std::string names;
    for (int i : steps) names += (names.empty() ? "" : "・") + std::string(kStepNames[i]);
    parts.push_back(names);
  }
  if (foundations_stale(done)) parts.push_back("基礎");
  if (basement_stale(done)) parts.push_back("地下室の設計");
  std::string text;
  for (const std::string& p : parts) text += (text.empty() ? "" : "と") + p;
  return text.empty() ? text : text + "は未計算です";
}

// A calculation cancelled in its dialog: no step ran, and the prompt line says so and what is
// out of date, so that it is never taken for a run that ended.
void calculation_cancelled() {
  const std::string stale = out_of_date_steps();
  ses_show_prompt(stale.empty() ? kCalculationCancelled : plat::sformat("%s　%s", kCalculationCancelled, stale.c_str()).c_str());
}

// The prompt line after the calculation's run: ended, cancelled, or not completed (a failed run
// has said why in its box).
void calculation_over(int16_t run) {
  if (run == 0)
    calculation_ended();
  else if (run == kSesChildCancelled)
    calculation_cancelled();
  else
    ses_show_prompt(kCalculationFailed);
}


}  // namespace

const char* scr_stale_steps_text() {
  const uint32_t done = ses_model().status.done_bits;
  const bool foundations = foundations_stale(done);
  const bool basement = basement_stale(done);
  if (foundations && basement) return "基礎と地下室の設計は入力の変更後に未計算です";
  if (foundations) return "基礎は入力の変更後に未計算です";
  if (basement) return "地下室の設計は入力の変更後に未計算です";
  return "";
}

uint32_t scr_cleared_bits(int16_t code) {
  for (const Clearing& c : kClearing)
    for (int16_t k : c.codes) {
      if (k == 0) break;
      if (k == code) return c.cleared;
    }
  return 0;
}

int16_t scr_set_change_mark(int16_t code) {
  if (valid_code(code)) ses_model().status.change_mark[code] = 1;
  return 0;
}

int16_t scr_mark_current_change() { return scr_set_change_mark(scr_edit_mode().mode_code); }

int16_t scr_clear_status_bits(int16_t code) {
  Ccpm& s = ses_model().status;
  s.done_bits &= ~scr_cleared_bits(code);
  if (valid_code(code)) s.change_mark[code] = 0;
  return 0;
}

int16_t scr_apply_change_marks() {
  Ccpm& s = ses_model().status;
  for (int16_t code = 1; code < kScrModeCodes; ++code) {
    if (!s.change_mark[code]) continue;
    scr_clear_status_bits(code);
    s.word4 = 0;
  }
  return 0;
}

int16_t scr_run_integrated() {
  scr_apply_change_marks();
  pcl_select_bar_masters();
  // Counted after the marks are applied: an edit since the last recognition clears its bits.
  const bool recognised = (ses_model().status.done_bits & kScrStatusRecognitionBits) == kScrStatusRecognitionBits;
  if (!check_data(recognised ? 1 : 0)) return 0;
  calculation_over(recognised ? ses_run_child(ses_child::save_and_reload, program_line("VORN4.exe").c_str(), "VORN4")
                              : run_both());
  return 0;
}

int16_t scr_run_submission() {
  scr_apply_change_marks();
  pcl_select_bar_masters();
  if (!check_data(0)) return 0;
  calculation_over(run_both());
  return 0;
}

int16_t scr_run_recognition() {
  scr_apply_change_marks();
  ses_run_child(ses_child::save_and_reload, program_line("YUSK4.EXE").c_str(), "YUSK4", kScrStatusRecognitionBits);
  return 0;
}
