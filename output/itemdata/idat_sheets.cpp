// The two sheet items and the contents page: the overview and designer sheet (20), the
// structural design overview (310) and the contents page (557) with its page index table.
#include <cstdint>
#include <string>

#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_stor.h"
#include "common/tables/mokup.h"
#include "common/tables/webase.h"
#include "output/itemdata/idat_builders.h"
#include "output/itemdata/idat_slots.h"
#include "output/shell/outp_main.h"

namespace {

// The NUL-padded 64-byte text of WEBASE at offset.
std::string webase_text(const Webase& w, int offset) {
  return idat_text(reinterpret_cast<const char*>(&w) + offset, kWebaseText);
}

// Overview and designer sheet.
int overview_sheet(IdatLine& l) {
  Webase w;
  if (!idat_read(F_WEBASE, l.record, w)) return -1;
  for (int k = 0; k < 5; ++k) idat_put_text(l.row, k, l.line, "%s", webase_text(w, 64 * k).c_str());
  const int16_t values[5] = {w.above, w.basement, w.penthouse, w.spans_x, w.spans_y};
  for (int k = 0; k < 5; ++k) idat_put_short(l.row, 5 + k, l.line, values[k]);
  idat_put_text(l.row, 10, l.line, "%05ld", static_cast<long>(outp_state().ccpm.word4));
  idat_put_text(l.row, 11, l.line, "%s", idat_text(outp_state().calc_date).c_str());
  idat_put_text(l.row, 13, l.line, " ");
  idat_put_text(l.row, 14, l.line, " ");
  idat_put_text(l.row, 15, l.line, "                        /");
  // The designer block is stored row by row (four rows of three) and shown column by column.
  static constexpr int kOrder[12] = {0, 3, 6, 9, 1, 4, 7, 10, 2, 5, 8, 11};
  for (int k = 0; k < 12; ++k) idat_put_text(l.row, 16 + k, l.line, "%s", idat_text(w.block[kOrder[k]]).c_str());
  return 1;
}

// Storey records of the design overview: at most this many are collected.
constexpr int kOverviewStoreys = 10;

// Structural design overview: one line whatever the item's record count.
int design_overview(IdatLine& l) {
  l.line = 0;
  const Wkibo& b = outp_state().wkibo;
  const int storeys = b.above + b.basement + b.penthouse;
  const int32_t records = wfc_rcnt(F_KW_STOR);
  // The storey records from the highest storey index down, penthouses left out.
  int kept[kOverviewStoreys];
  int count = 0;
  for (int s = storeys; s >= 0 && count < kOverviewStoreys; --s)
    for (int32_t j = 0; j < records && count < kOverviewStoreys; ++j) {
      KwStor r;
      if (idat_read(F_KW_STOR, j, r) && r.Z == s && r.B != 2) kept[count++] = j;
    }
  // The first kept record, the highest storey, does not count in the areas.
  float sum = 0, largest = 0;
  for (int k = 1; k < count; ++k) {
    KwStor r;
    if (!idat_read(F_KW_STOR, kept[k], r)) return -1;
    const float a = r.SI + r.CSI;
    sum += a;
    if (a > largest) largest = a;
  }
  Webase w;
  JisK j;
  if (!idat_read(F_WEBASE, 0, w) || !idat_read(F_JIS_K, 0, j)) return -1;
  idat_put_text(l.row, 0, 0, "%s", webase_text(w, 64).c_str());
  idat_put_short(l.row, 1, 0, w.basement);
  idat_put_short(l.row, 2, 0, w.above);
  idat_put_short(l.row, 3, 0, w.penthouse);
  idat_put_real(l.row, 4, 0, w.own_building_area != 0 ? w.building_area : largest);
  idat_put_real(l.row, 5, 0, static_cast<float>(j.eaves_height / 1000.0));
  idat_put_real(l.row, 6, 0, w.own_floor_area != 0 ? w.floor_area : sum);
  idat_put_real(l.row, 7, 0, static_cast<float>(j.height / 1000.0));
  idat_put_short(l.row, 8, 0, w.spans_x);
  idat_put_short(l.row, 9, 0, w.spans_y);
  return 1;
}

// The rows of the basement chapter in print order: its field shows the first of them printed.
constexpr int16_t kBasementChapter[] = {190, 191, 192, 193, 194};

// The item row whose first page each field of the contents page shows.
constexpr int16_t kContentsRows[] = {126, 97, 60,  203, 61,  13, 103, 107, 200, 72,  73,  83,  84, 69,
                                     85,  127, 128, 86,  87, 74, 25,  118, 115, 125, 114, 78,  119, 79,
                                     80,  10,  81,  82,  120, 122, 132, 100, 88,  90,  91,  92,  89,  121,
                                     kBasementChapter[0]};
constexpr int kContentsFields = sizeof kContentsRows / sizeof kContentsRows[0];

// Contents page: the first page of every listed item of the latest print job.
int contents_page(IdatLine& l) {
  const int fields = idat_field_count(l.row);
  const int32_t* index = outp_state().page_index;
  bool numbered = false;
  for (int k = 0; k < fields; ++k) idat_put_text(l.row, k, l.line, " ");
  for (int k = 0; k < fields && k < kContentsFields; ++k) {
    int page = index[kContentsRows[k]];
    if (kContentsRows[k] == kBasementChapter[0])
      for (int16_t row : kBasementChapter)
        if (page == 0) page = index[row];
    if (page == 0) continue;
    idat_put_text(l.row, k, l.line, "P.%d", page);
    numbered = true;
  }
  // The index is kept only for a job that printed something listed; a failed write changes
  // nothing on the page.
  // Only a table whose records are the index's size is written from it (a file of another
  // release keeps its own record size; the storage layer writes the index into its record).
  static_assert(sizeof(outp_state().page_index) == sizeof(Mokup));
  if (numbered && wfc_rsize(F_MOKUP) == static_cast<int32_t>(sizeof(Mokup))) wfc_writ(F_MOKUP, 0, 1, index);
  return 1;
}

}  // namespace

IdatLineBuilder idat_sheet_builder(int code) {
  switch (code) {
    case 20:
      return overview_sheet;
    case 310:
      return design_overview;
    case 557:
      return contents_page;
    default:
      return nullptr;
  }
}
