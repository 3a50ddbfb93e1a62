// Result summary: KW_EDMS built from the warning record, the seismic settings, the completion
// bits and the error lists JERR.DAT and CERR.DAT.
#include "input/cres_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_warn.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

constexpr int kSummaryWarnings = 60;  // warnings 0 to 59 enter the summary
constexpr int kLineMax = 200;         // characters read of an error-list line
constexpr uint32_t kBendingBit = 1u << 13;

// Warning sets counted into one field.
constexpr int kGeneral[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 21, 26, 58, 59};
constexpr int kStoreyHeight = 8;  // a storey over 3.5 m: the count of such storeys
constexpr int k16to20[] = {16, 17, 18, 19, 20};
constexpr int k32[] = {32, 33, 34, 37, 55};
constexpr int k30[] = {30, 31};
constexpr int k49[] = {49, 50, 56, 57};
// Warnings the settings make void.
constexpr int kVoidByFlag71[] = {24, 25, 30, 31, 35, 36};
constexpr int kVoidWithoutBending[] = {49, 50, 51, 52, 53, 54, 56, 57};

// Stage bytes: the number of stages reached by the highest completion bit 0 to 12, and the
// byte each stage sets.
constexpr int kStagesByBit[13] = {2, 2, 2, 2, 2, 2, 3, 5, 5, 6, 7, 8, 9};
constexpr int kStageByte[9] = {0, 1, 2, 4, 5, 3, 6, 7, 8};
constexpr int kSkippedStage = 8;

// Error-code ranges and the field each counts into.
struct CodeRange {
  int low, high;
  int16_t KwEdms::*field;
};
constexpr CodeRange kRanges[] = {
    {1000, 7999, &KwEdms::errors_1000},   {8000, 14999, &KwEdms::errors_8000},
    {15000, 19999, &KwEdms::errors_15000}, {20000, 21999, &KwEdms::errors_20000},
    {22000, 22999, &KwEdms::errors_22000},
};

// A warning's float cut toward zero to 16 bits; values beyond the range saturate (the
// conversion of an out-of-range float is undefined).
int16_t cut16(double v) {
  if (std::isnan(v)) return 0;
  v = std::trunc(v);
  if (v > INT16_MAX) return INT16_MAX;
  if (v < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(v);
}

int16_t count_set(const KwWarn& w, const int* set, size_t n) {
  int16_t c = 0;
  for (size_t i = 0; i < n; ++i) c = static_cast<int16_t>(c + (w.flag[set[i]] != 0));
  return c;
}

template <size_t N>
int16_t count_set(const KwWarn& w, const int (&set)[N]) {
  return count_set(w, set, N);
}

template <size_t N>
void clear_flags(KwWarn& w, const int (&set)[N]) {
  for (int f : set) w.flag[f] = 0;
}

// Reads record 0 of a table whose records have the struct's size; false leaves it zero.
template <typename T>
bool read_record0(int16_t id, T& rec) {
  rec = T{};
  if (wfc_rcnt(id) < 1 || wfc_rsize(id) != static_cast<int32_t>(sizeof(T))) return false;
  return wfc_read(id, 0, 1, &rec) >= 0;
}

// route1: the building takes route 1, where a storey over the notice's height limit is an NG
// (one for each such storey) and no longer a mere warning.
void add_warnings(const KwWarn& w, KwEdms& s, bool route1) {
  s.warn_general = count_set(w, kGeneral);
  if (route1 && w.flag[kStoreyHeight]) {
    --s.warn_general;
    s.warn5 = static_cast<int16_t>(s.warn5 + std::max<int16_t>(1, cut16(w.value[kStoreyHeight])));
  }
  s.warn_16_20 = count_set(w, k16to20);
  s.warn_32 = count_set(w, k32);
  s.warn_30_31 = count_set(w, k30);
  s.warn_49 = count_set(w, k49);
  if (w.flag[5]) ++s.warn5;
  auto value = [&](int f) -> int16_t { return w.flag[f] ? cut16(w.value[f]) : 0; };
  s.no_wall[0] = value(27);
  s.no_wall[1] = value(28);
  s.value22 = value(22);
  s.value23 = value(23);
  s.value24 = value(24);
  s.value25 = value(25);
  s.value35 = value(35);
  s.value36 = value(36);
  for (int i = 0; i < 4; ++i) s.value40[i] = value(40 + i);
  int32_t sum = 0;
  for (int f : {44, 51, 54, 56}) sum += value(f);
  s.sum_values = cut16(sum);
  // The second values of 44, 51 and 54 are floats 62, 60 and 61.
  int32_t seconds = 0;
  if (w.flag[44]) seconds += cut16(w.value[62]);
  if (w.flag[51]) seconds += cut16(w.value[60]);
  if (w.flag[54]) seconds += cut16(w.value[61]);
  seconds += value(57);
  s.sum_seconds = cut16(seconds);
  if (w.flag[52] == 2) s.result_bits |= 0x1;
  if (w.flag[53] == 2) s.result_bits |= 0x2;
}

void set_stages(uint32_t done, KwEdms& s) {
  int n = 0;
  for (int bit = 12; bit >= 0; --bit)
    if (done & (1u << bit)) {
      n = kStagesByBit[bit];
      break;
    }
  for (int i = 0; i < n; ++i)
    if (i != kSkippedStage) s.stage[kStageByte[i]] = 1;
}

void count_file(const std::string& path, KwEdms& s) {
  FILE* f = plat::file_open(path, "r");
  if (!f) return;
  char line[kLineMax + 1];
  while (std::fgets(line, sizeof line, f)) {
    const long code = std::strtol(line, nullptr, 10);
    for (const CodeRange& r : kRanges)
      if (code >= r.low && code <= r.high) {
        int16_t& field = s.*r.field;
        if (field < INT16_MAX) ++field;
      }
    // A line longer than the buffer goes on in the next read: skip its rest.
    while (!std::strchr(line, '\n') && std::fgets(line, sizeof line, f)) {
    }
  }
  std::fclose(f);
}

}  // namespace

int16_t cres_count_error_codes(KwEdms* summary) {
  const int project = ses_state().current_project;
  for (const char* name : {"JERR.DAT", "CERR.DAT"})
    count_file(plat::sformat("%szd%03d\\%s", wfc_datadir(), project, name), *summary);
  return 0;
}

int16_t cres_build_summary() {
  wfc_del(F_KW_EDMS);
  KwEdms s{};
  KwWarn w{};
  JisK jis{};
  const bool have_warnings = read_record0(F_KW_WARN, w);
  read_record0(F_JIS_K, jis);
  const uint32_t done = ses_model().status.done_bits;
  const bool bending = (done & kBendingBit) != 0;

  // The thickness-to-height rule stands for the drift and regularity checks only where every
  // storey has bearing walls in both directions: a storey without any is judged by them.
  const bool walls_everywhere = !w.flag[27] && !w.flag[28];
  const bool void_by_thickness = jis.byte71 == 1 && walls_everywhere;
  if (jis.byte86 == 1) {
    if (void_by_thickness) clear_flags(w, kVoidByFlag71);
    if (!bending) clear_flags(w, kVoidWithoutBending);
    // Only the record as read goes back: a project without warnings gets none written.
    if (have_warnings) wfc_writ(F_KW_WARN, 0, 1, &w);
  }

  add_warnings(w, s, jis.byte86 == 1);
  set_stages(done, s);

  read_record0(F_JIS_K, jis);
  if (jis.byte86 == 1) {
    if (!bending) {
      s.warn_49 = 0;
      s.sum_values = 0;
      s.sum_seconds = 0;
      s.result_bits = 0;
    }
    if (void_by_thickness) {
      s.warn_30_31 = 0;
      s.value24 = s.value25 = 0;
      s.value35 = s.value36 = 0;
      s.stage[4] = s.stage[5] = 0;
    }
  }
  cres_count_error_codes(&s);
  wfc_writ(F_KW_EDMS, 0, 1, &s);
  return 0;
}
