// Progress line and run log of the calculation program.
#include "calculation/driver/calc_progress.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/fw_version.h"
#include "common/platform/display.h"
#include "common/platform/profile.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"

namespace {

CalcProgressState g_progress;

}  // namespace

CalcProgressState& calc_progress_state() { return g_progress; }

void calc_reset_progress() { g_progress = CalcProgressState{}; }

int calc_progress(const char* text) { return calc_progress_on(g_progress, text, kCalcProgressLine - 1); }

int calc_progress_on(CalcProgressState& page, const char* text, size_t max_bytes) {
  wfc_log(text);
  fw_select_slot(kFwMainSlot);
  if (page.clear) {
    // The whole client, also where the user made the window larger than its first size.
    int16_t size[2] = {};
    fw_window_size(kFwMainSlot, size);
    fw_set_colour(0);
    fw_fill_box(0, 0, std::max<int16_t>(size[0], kCalcProgressWidth), std::max<int16_t>(size[1], kCalcProgressHeight));
    page.clear = 0;
  }
  fw_set_colour(1);
  fw_set_bkcolour(0);
  std::string_view s(text);
  if (!s.empty() && s.back() == '\n') s.remove_suffix(1);
  // A line longer than the buffer is cut between two characters, never inside one.
  const size_t n = plat::sjis_cut_len(s, std::min<size_t>(max_bytes, kCalcProgressLine - 1));
  char line[kCalcProgressLine];
  std::memcpy(line, s.data(), n);
  line[n] = '\0';
  fw_cell_text(1, page.row, line);
  // The step that follows the line computes without taking a message, and a display shows
  // drawing that comes soon after the last showing only with the next drawing: the line of the
  // step that runs would be seen when the step has ended. Headless nothing is shown.
  plat::display_present_changed();
  if (++page.row >= kCalcProgressRows) {
    page.row = 0;
    page.clear = 1;
  }
  return 0;
}

void calc_progress_place(int16_t place[4]) {
  char windir[kWfcWindirSize];
  wfc_windir(windir);
  const std::string ini = std::string(windir) + "\\ODRIX4.ini";
  place[0] = static_cast<int16_t>(plat::profile_get_int("WINDOW", "w_zoom_x", 0, ini));
  place[1] = static_cast<int16_t>(plat::profile_get_int("WINDOW", "w_zoom_y", 0, ini));
  place[2] = static_cast<int16_t>(plat::profile_get_int("WINDOW", "w_zoom_w", kCalcProgressWidth, ini));
  place[3] = static_cast<int16_t>(plat::profile_get_int("WINDOW", "w_zoom_h", kCalcProgressHeight, ini));
}

int calc_window_title(int16_t project, const char* name) {
  char title[128];
  std::snprintf(title, sizeof title, "ヴェルタ４ v%s 物件 %3d: %s", kFwVersion, project, name);
  fw_set_title(kFwMainSlot, title);
  return 0;
}

int calc_base_axial_sum() {
  double x = 0.0, y = 0.0;
  const int32_t n = wfc_rcnt(F_KW_KJC);
  for (int32_t i = 0; i < n; ++i) {
    KwKjc rec{};
    if (wfc_read(F_KW_KJC, i, 1, &rec) == -1) continue;
    if (rec.NAME_Z != 0) continue;
    if (rec.NAME_DIR == 0)
      x += rec.N_T;
    else
      y += rec.N_T;
  }
  wfc_logf("最下層の軸力合計の集計Ｘ[%f]\n", x);
  wfc_logf("最下層の軸力合計の集計Ｙ[%f]\n", y);
  return 0;
}
