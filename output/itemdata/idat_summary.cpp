// Summary values in the page image: single numbers that some calculation-result items carry
// inside the fixed text of their template rather than as value lines.
#include "output/itemdata/idat_summary.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/hosf.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_jist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/snows.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"

namespace {

constexpr int kNoTerminatorChars = 10;  // a copy without terminator stops after this many

// Copies text into line, column of the page image: with its terminating NUL, or without one
// and at most kNoTerminatorChars characters. Never past the end of the line.
void idat_summary_put(ItemWork& w, int line, int column, bool terminated, const std::string& text) {
  if (line < 0 || line >= kWsImageLines || column < 0 || column >= kWsLineBytes - 1) return;
  char* at = w.page_image[line] + column;
  size_t room = static_cast<size_t>(kWsLineBytes - 1 - column);  // the line's last byte stays its NUL
  size_t n = terminated ? text.size() : std::min(text.size(), static_cast<size_t>(kNoTerminatorChars));
  n = plat::sjis_cut_len(text, std::min(n, room));
  std::memcpy(at, text.data(), n);
  if (terminated && n < room) at[n] = '\0';
}

void axial_total(ItemWork& w) {
  float x = 0, y = 0;
  const int32_t records = wfc_rcnt(F_KW_KJC);
  for (int32_t i = 0; i < records; ++i) {
    KwKjc r;
    if (!idat_read(F_KW_KJC, i, r)) continue;  // an unreadable record stays out of the sums
    if (r.NAME_Z != 0) continue;
    (r.NAME_DIR != 0 ? y : x) += r.N_T;
  }
  idat_summary_put(w, 4, 94, true,
      plat::sformat("最下層軸力合計 = %10.2f   ( X : %10.2f   Y : %10.2f )", static_cast<double>(x + y),
                    static_cast<double>(x), static_cast<double>(y)));
}

int wind_settings(ItemWork& w) {
  JisK j;
  if (!idat_read(F_JIS_K, 0, j)) return -1;
  idat_summary_put(w, 1, 105, false, plat::sformat("%3d", j.terrain));
  idat_summary_put(w, 2, 105, false, plat::sformat("%3d", j.wind_speed));
  return 0;
}

int seismic_coefficients(ItemWork& w) {
  KwJist r;
  if (!idat_read(F_KW_JIST, 0, r)) return -1;
  struct Place {
    const char* format;
    int line, column;
  };
  static constexpr Place kPlaces[11] = {{"%6.2f", 8, 30},  {"%4.2f", 9, 32},  {"%4.2f", 10, 32}, {"%5.3f", 8, 68},
                                        {"%5.3f", 9, 68},  {"%4.2f", 10, 68}, {"%4.2f", 11, 68}, {"%4.2f", 8, 107},
                                        {"%4.2f", 9, 107}, {"%4.2f", 10, 107}, {"%4.2f", 11, 107}};
  char text[32];
  for (int k = 0; k < 11; ++k) {
    std::snprintf(text, sizeof text, kPlaces[k].format, static_cast<double>(r.value[k]));
    idat_summary_put(w, kPlaces[k].line, kPlaces[k].column, false, text);
  }
  Snows s;
  if (idat_read(F_SNOWS, 0, s) && s.mode == 2) {
    const auto percent = static_cast<int16_t>((s.seismic_share + 0.0001) * 100);
    idat_summary_put(w, 11, 118, true, plat::sformat("〔 重量には積雪荷重 %d ％ 含まれています。〕", percent));
  }
  for (int line = 8; line <= 11; ++line)
    for (char& c : w.page_image[line])
      if (c == '\0') c = ' ';
  return 0;
}

void strength_factor(ItemWork& w) {
  Hosf h;
  idat_read(F_HOSF, 0, h);
  const float v = h.ds;
  const bool given = kHosfDsLow < v && v < kHosfDsHigh;
  const double ds = given ? static_cast<double>(v) : 0.5;
  idat_summary_put(w, 2, 67, false, plat::sformat("%4.2f", ds));
  // How Ds was set, and the walls whose shear failure the summary counts: the examiner finds
  // both on the table the verdicts stand in.
  idat_summary_put(w, 3, 1, true,
      plat::sformat("Ds : 各階 %4.2f （%s。部材の破壊形式からは求めていない）", ds,
                    given ? "保有水平耐力の計算条件で与えた値" : "計算条件に値がなく既定値"));
  const std::string walls = idat_calc::shear_failing_walls();
  idat_summary_put(w, 4, 1, true, "せん断破壊する耐力壁 :" + (walls.empty() ? std::string(" なし") : walls));
}

}  // namespace

int idat_summary_into_page(int row) {
  ItemWork* w = itw_row(row);
  if (w == nullptr) return 0;
  switch (row) {
    case 79:
      axial_total(*w);
      return 0;
    case 82:
      return seismic_coefficients(*w);
    case 114:
      strength_factor(*w);
      return 0;
    case 120:
      return wind_settings(*w);
    default:
      return 0;
  }
}
