// Per-element settings between WL_SQAR and the element table.
#include "calculation/driver/sq_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wl_sqar.h"

namespace {


enum class Kind { any, column, girder };

struct Setting {
  size_t item;   // offset in the WL_SQAR item
  size_t piece;  // offset in the element piece
  size_t size;
  bool is_float;
  Kind kind;     // the pieces the setting is taken for
};

constexpr Setting kSettings[] = {
    {offsetof(WlSqarItem, inflection), offsetof(ElmPiece, INFL_H), 4, true, Kind::column},
    {offsetof(WlSqarItem, beam_bar), offsetof(ElmPiece, BEAM_BAR), 2, false, Kind::girder},
    {offsetof(WlSqarItem, section_out), offsetof(ElmPiece, SEC_OUT), 1, false, Kind::any},
    {offsetof(WlSqarItem, transfer), offsetof(ElmPiece, TRANS_BEAM), 1, false, Kind::any},
    {offsetof(WlSqarItem, beam_section), offsetof(ElmPiece, BEAM_SEC), 2, false, Kind::girder},
    {offsetof(WlSqarItem, wall_bar), offsetof(ElmPiece, WALL_BAR), 2, false, Kind::column},
    {offsetof(WlSqarItem, shear_bar), offsetof(ElmPiece, SHEAR_BAR), 2, false, Kind::column},
    {offsetof(WlSqarItem, wing_wall), offsetof(ElmPiece, SPANDREL), 1, false, Kind::any},
    {offsetof(WlSqarItem, footing), offsetof(ElmPiece, FOOT_GRP), 2, false, Kind::column},
    {offsetof(WlSqarItem, ground_beam), offsetof(ElmPiece, GBEAM), 2, false, Kind::girder},
    {offsetof(WlSqarItem, dt), offsetof(ElmPiece, DT), 4, true, Kind::any},
};

bool non_zero(const unsigned char* p, const Setting& s) {
  if (s.is_float) {
    float f;
    std::memcpy(&f, p, sizeof f);
    return f != 0.0f;
  }
  for (size_t i = 0; i < s.size; ++i)
    if (p[i]) return true;
  return false;
}

bool takes(const ElmPiece& piece, Kind kind) {
  switch (kind) {
    case Kind::column: return (piece.P & piece_flag::wall_column) != 0;
    case Kind::girder: return (piece.P & piece_flag::girder_types) != 0;
    default: return true;
  }
}

WlSqar* sq_settings_read_all(int32_t n) {
  auto* recs = static_cast<WlSqar*>(iimalloc(static_cast<size_t>(n) * sizeof(WlSqar)));
  if (recs) wfc_read(F_WL_SQAR, 0, n, recs);
  return recs;
}

// WL_SQAR records read at a time by sq_apply (19.7 MB): a whole number of the storage's
// read pieces, so that a read that fails keeps the same records as one read of the table.
constexpr int32_t kApplyBlock = 8000;
static_assert(kApplyBlock * sizeof(WlSqar) % kWfcPiece == 0);
static_assert(offsetof(WlSqar, count) == sizeof(WlSqar::item));

// Copies the non-zero settings of one WL_SQAR record's items into their pieces.
void apply_record(const WlSqar& rec) {
  const int items = std::clamp<int>(rec.count, 0, kWlSqarItems);
  for (int j = 0; j < items; ++j) {
    const WlSqarItem& item = rec.item[j];
    // A damaged item that points outside the grid must not stop the run in the access box.
    if (!calc_cell(item.x, item.y, item.level)) continue;
    WlElm* el = ELMS(item.x, item.y, item.level);
    if (item.piece >= el->N || item.piece >= kWlElmPieces) continue;
    ElmPiece& piece = el->ELM[item.piece];
    const auto* from = reinterpret_cast<const unsigned char*>(&item);
    auto* to = reinterpret_cast<unsigned char*>(&piece);
    for (const Setting& s : kSettings)
      if (non_zero(from + s.item, s) && takes(piece, s.kind)) std::memcpy(to + s.piece, from + s.item, s.size);
  }
}

}  // namespace

int sq_apply() {
  calc_each_segment([](int x, int y, int z, const IdSeg&) {
    WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    for (int i = 0; i < elm_pieces(el); ++i) {
      auto* p = reinterpret_cast<unsigned char*>(&el->ELM[i]);
      for (const Setting& s : kSettings) std::memset(p + s.piece, 0, s.size);
    }
  });
  const int32_t n = wfc_rcnt(F_WL_SQAR);
  if (n <= 0) return 0;
  // The records are taken in order a block at a time through one buffer: the table is large,
  // and each record is only looked at once. A record whose count a failed read did not reach
  // has no items (its count is the last thing it holds), and nothing after it is read.
  const int32_t block = std::min(n, kApplyBlock);
  WlSqar* recs = static_cast<WlSqar*>(iimalloc(static_cast<size_t>(block) * sizeof(WlSqar)));
  if (!recs) return -1;
  for (int32_t first = 0; first < n; first += block) {
    const int32_t count = std::min(block, n - first);
    for (int32_t r = 0; r < count; ++r) recs[r].count = 0;
    const bool read = wfc_read(F_WL_SQAR, first, count, recs) != -1;
    for (int32_t r = 0; r < count; ++r) apply_record(recs[r]);
    if (!read) break;
  }
  iifree(recs);
  return 0;
}

int sq_store() {
  const int32_t n = wfc_rcnt(F_WL_SQAR);
  if (n <= 0) return 0;
  WlSqar* recs = sq_settings_read_all(n);
  if (!recs) return -1;
  calc_each_segment([&](int x, int y, int z, const IdSeg& cell) {
    // A grid changed since the last recognition run can name an element without a record.
    if (cell.element < 0 || cell.element >= n) return;
    WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    WlSqar& rec = recs[cell.element];
    for (int i = 0; i < elm_pieces(el); ++i) {
      const auto* from = reinterpret_cast<const unsigned char*>(&el->ELM[i]);
      auto* to = reinterpret_cast<unsigned char*>(&rec.item[i]);
      for (const Setting& s : kSettings)
        if (non_zero(from + s.piece, s)) std::memcpy(to + s.item, from + s.piece, s.size);
    }
  });
  wfc_writ(F_WL_SQAR, 0, n, recs);
  iifree(recs);
  return 0;
}
