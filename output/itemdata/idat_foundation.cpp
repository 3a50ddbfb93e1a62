// Foundation item frame: the dispatch of the foundation and pile item codes to their
// builders, the bounded row counter and the storey and master name lookups.
#include "output/itemdata/idat_foundation.h"

#include <array>
#include <cstdarg>
#include <cstdint>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/wkai.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"
#include "output/shell/outp_main.h"

// Routes a foundation item code to the builder that fills it and turns the builder's result into
// the item's row count. idat_foundation finds the work row, idat_foundation_build picks the
// builder by code, and a negative result leaves the row count as it was. FdRows holds the item row
// and a line counter, so a builder writes the fields of its current line through one object. The
// two name lookups turn a storey or master number, both counted from 1, into text.
FdRows::FdRows(int item_row) : row(item_row) {
  const ItemWork* w = itw_row(item_row);
  slots = w != nullptr && w->value_slots > 0 ? w->value_slots : 0;
}

void FdRows::text(int field, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  // The text is formatted here and passed on as a "%s" argument, so a percent sign in the result
  // is not read as a format a second time.
  const std::string s = plat::vsformat(format, ap);
  va_end(ap);
  idat_put_text(row, field, line, "%s", s.c_str());
}

void FdRows::real(int field, float value) const { idat_put_real(row, field, line, value); }

void FdRows::shorts(int field, int16_t value) const { idat_put_short(row, field, line, value); }

std::string idat_fd_storey_name(int storey) {
  const Wkibo& k = outp_state().wkibo;
  // Storeys count up from 1 while the records run the other way: with a total of 7, storey 1 reads
  // record 6 and storey 7 reads record 0.
  const int total = k.above + k.basement + k.penthouse;
  Wkai w;
  if (storey < 1 || storey > total || !idat_read(F_WKAI, total - storey, w)) return {};
  return idat_text(w.level_name);
}

std::string idat_fd_master_name(int16_t table, int master, bool* read) {
  // Stays false for a table other than the two below, so read tells a failed lookup from a record
  // whose name is blank.
  bool ok = false;
  std::string name;
  if (table == F_MCONC) {
    Mconc m;
    if ((ok = idat_read(table, master - 1, m))) name = idat_text(m.name);
  } else if (table == F_MTETSU) {
    Mtetsu m;
    if ((ok = idat_read(table, master - 1, m))) name = idat_text(m.name);
  }
  if (read != nullptr) *read = ok;
  return name;
}

namespace {

// Codes 108 to 175 by code - 108: the item of each code, kNone for a code that is none.
enum : int8_t { kPileMaster, kBearing, kHeadMoment, kPileSections, kMat3, kMat1, kMat2, kDirect, kNone };
constexpr std::array<int8_t, 68> kUpperCodes = [] {
  std::array<int8_t, 68> t{};
  // The fill must come first: a zeroed entry would mean kPileMaster and send unlisted codes to the
  // pile builder.
  t.fill(kNone);
  t[108 - 108] = kPileMaster;
  t[165 - 108] = kBearing;
  t[168 - 108] = kHeadMoment;
  t[169 - 108] = kPileSections;
  t[172 - 108] = kMat3;
  t[173 - 108] = kMat1;
  t[174 - 108] = kMat2;
  t[175 - 108] = kDirect;
  return t;
}();

int idat_foundation_build(int code, int row) {
  if (code >= 63 && code <= 69) {
    switch (code - 63) {
      case 0:
        return idat_fd_loads(row);
      case 1:
        return idat_fd_pile_lists(row);
      case 2:
        return idat_fd_pile_counts(row);
      case 3:
        return idat_fd_resistance(row);
      case 4:
        return idat_fd_torsion(row);
      case 5:
        return idat_fd_common(row);
      // Only code 69 gets here, because the range test above limits the offset to 0 to 6.
      default:
        return idat_fd_footings(row);
    }
  }
  if (code >= 108 && code <= 175) {
    switch (kUpperCodes[code - 108]) {
      case kPileMaster:
      case kPileSections:
        return idat_fd_piles(code, row);
      case kBearing:
        return idat_fd_pile_bearing(row);
      case kHeadMoment:
        return idat_fd_head_moments(row);
      case kMat3:
      case kMat1:
      case kMat2:
      case kDirect:
        return idat_fd_slabs(code, row);
      default:
        return -1;
    }
  }
  if (code == 77) return idat_fd_beams(row);
  if (code == 177 || code == 178 || code == 604 || code == 605 || code == 611) return idat_fd_slabs(code, row);
  if (code == 603) return idat_fd_piles(code, row);
  if (code == 601 || code == 602 || code == 606) return idat_fd_sections(code, row);
  return -1;
}

}  // namespace

int idat_foundation(int code, int row) {
  ItemWork* w = itw_row(row);
  if (w == nullptr) return -1;
  const int rows = idat_foundation_build(code, row);
  // Zero rows is a success and is stored; only a negative result counts as failure.
  if (rows < 0) return -1;
  w->row_count = static_cast<int16_t>(rows);
  return 0;
}
