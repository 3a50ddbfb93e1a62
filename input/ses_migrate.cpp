// Data-version migration: the changes of table layouts between releases, applied to the
// tables of a project written by an older release.
#include <cstring>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/draw.h"
#include "common/tables/jis_k.h"
#include "common/tables/out_memo.h"
#include "common/tables/webase.h"
#include "common/tables/wkai.h"
#include "input/ses_main.h"

namespace {

// A release's nominal version acts as 0.001 above it (1.05 as 1.051).
constexpr double kVersionSlack = 0.001;

// The slack makes a project stored at exactly the nominal version count as older: below(1.05,
// 1.05) is true since 1.05 < 1.051, while 1.06 gives false.
bool below(double version, double nominal) { return version < nominal + kVersionSlack; }

// A table's records are only touched when their size is the layout's.
template <typename T>
bool sized(int16_t id) {
  return wfc_rsize(id) == static_cast<int32_t>(sizeof(T));
}

// An empty table or another record size leaves rec as the caller set it, so callers pass a zeroed
// record.
template <typename T>
void read0(int16_t id, T& rec) {
  if (sized<T>(id) && wfc_rcnt(id) > 0) wfc_read(id, 0, 1, &rec);
}

// Unlike read0 this does not ask for an existing record, so an empty table gains a record 0.
template <typename T>
void write0(int16_t id, const T& rec) {
  if (sized<T>(id)) wfc_writ(id, 0, 1, &rec);
}

void clear_output_scale() {
  Webase w{};
  read0(F_WEBASE, w);
  w.own_building_area = 0;
  w.own_floor_area = 0;
  w.building_area = 0;
  w.floor_area = 0;
  std::memset(w.block, 0, sizeof w.block);
  // The record must be in w by now, because the table is dropped here and written anew with that
  // one record.
  wfc_del(F_WEBASE);
  write0(F_WEBASE, w);
}

void move_output_memo() {
  if (wfc_rcnt(F_OUT_MEMO) <= 0 || !sized<OutMemo>(F_OUT_MEMO)) return;
  OutMemo m{};
  wfc_read(F_OUT_MEMO, 0, 1, &m);
  uint8_t* b = reinterpret_cast<uint8_t*>(&m);
  std::memcpy(b + offsetof(OutMemo, printer), b + kOutMemoOlderFlags, 4);
  m.axial = b[kOutMemoOlderAxial];
  std::memcpy(b + offsetof(OutMemo, basement_diagrams), b + kOutMemoOlderBasement, kOutMemoBasementBytes);
  // The old places are zeroed only after all three copies have read them. A second run would copy
  // these zeros over the moved values, so the version test must keep this step to older data.
  std::memset(b + kOutMemoOlderFlags, 0, 4);
  b[kOutMemoOlderAxial] = 0;
  std::memset(b + kOutMemoOlderBasement, 0, kOutMemoBasementBytes);
  wfc_writ(F_OUT_MEMO, 0, 1, &m);
}

void seismic_defaults_and_support() {
  JisK j{};
  read0(F_JIS_K, j);
  j.byte86 = 3;
  j.byte87 = 3;
  j.byte71 = 0;
  write0(F_JIS_K, j);
  const int32_t n = wfc_rcnt(F_WKAI);
  if (n <= 0 || !sized<Wkai>(F_WKAI)) return;
  std::vector<Wkai> rows(static_cast<size_t>(n));
  // A failed read returns before the write, so the stored rows are not replaced by zeroed ones.
  if (wfc_read(F_WKAI, 0, n, rows.data()) < 0) return;
  for (Wkai& r : rows) r.support_distance = r.storey_height;
  wfc_writ(F_WKAI, 0, n, rows.data());
}

void clear_draw_word() {
  if (wfc_rcnt(F_DRAW) <= 0 || !sized<Draw>(F_DRAW)) return;
  Draw d{};
  wfc_read(F_DRAW, 0, 1, &d);
  d.colour[13] = 0;
  wfc_writ(F_DRAW, 0, 1, &d);
}

void seismic_value88() {
  JisK j{};
  // Reading the record first keeps its other fields, among them the bytes that
  // seismic_defaults_and_support may just have set.
  read0(F_JIS_K, j);
  j.value88 = 15.0f;
  write0(F_JIS_K, j);
}

}  // namespace

// The steps add up, oldest first: 1.05 skips only the first, 1.57 runs only the last.
int16_t ses_migrate_data_version(double version) {
  if (below(version, 1.03)) clear_output_scale();
  if (below(version, 1.05)) move_output_memo();
  if (below(version, 1.06)) seismic_defaults_and_support();
  if (below(version, 1.56)) clear_draw_word();
  if (below(version, 1.58)) seismic_value88();
  return 0;
}
