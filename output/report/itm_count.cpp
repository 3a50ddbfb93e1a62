// Data line counts of the report items: how many value lines each item has, from the record
// counts of its tables, a few record contents and walks over the plan grid. An item without
// data lines is not offered.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/box_inp.h"
#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"
#include "common/tables/w_seg.h"
#include "common/tables/w_seg2.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"

namespace {

// The value arrays are sized from a 16-bit count.
constexpr int64_t kMaxLines = INT16_MAX;

int64_t count(int16_t table) { return std::max<int32_t>(wfc_rcnt(table), 0); }

int64_t itm_count_storeys() {
  const Wkibo& k = outp_state().wkibo;
  return static_cast<int64_t>(k.above) + k.basement + k.penthouse;
}

// Visits every record of a table (its bytes and size), all read at once. False when the table
// has records that cannot be read (an empty table has none to visit).
template <typename Visit>
bool itm_count_each_record(int16_t table, Visit visit) {
  int32_t n = std::max<int32_t>(wfc_rcnt(table), 0);
  int32_t size = std::max<int32_t>(wfc_rsize(table), 0);
  if (n == 0 || size == 0) return true;
  std::vector<uint8_t> data(static_cast<size_t>(n) * static_cast<size_t>(size), 0);
  if (wfc_read(table, 0, n, data.data()) < 0) return false;
  for (int32_t r = 0; r < n; ++r) visit(data.data() + static_cast<size_t>(r) * static_cast<size_t>(size), size);
  return true;
}

// The non-zero bytes of bytes first .. first + n - 1 of every record (as far as the records
// reach); -1 when the table cannot be read.
int64_t nonzero_bytes(int16_t table, int32_t first, int32_t n) {
  int64_t total = 0;
  bool read = itm_count_each_record(table, [&](const uint8_t* rec, int32_t size) {
    for (int32_t b = first; b < first + n && b < size; ++b) total += rec[b] != 0;
  });
  return read ? total : -1;
}

int16_t word_at(const uint8_t* record, int32_t size, int32_t offset) {
  int16_t v = 0;
  if (offset >= 0 && offset + 2 <= size) std::memcpy(&v, record + offset, sizeof v);
  return v;
}

// Item 136: the girders of the frame model without a force record of their own (foundation
// girders, member number below 0); a table that cannot be read counts none.
int64_t foundation_girders() {
  int64_t total = 0;
  itm_count_each_record(F_WT_ELM, [&](const uint8_t* rec, int32_t size) {
    if (size < static_cast<int32_t>(sizeof(WtElm))) return;
    WtElm e;
    std::memcpy(&e, rec, sizeof e);
    total += e.kind == kWtElmGirder && e.member_number < 0;
  });
  return total;
}

// Item 141: the entry counts at bytes 16 and 18 of every KW_YOKO record, each held to the
// five entries a record has room for.
int64_t shear_bar_entries() {
  int64_t total = 0;
  itm_count_each_record(F_KW_YOKO, [&](const uint8_t* rec, int32_t size) {
    total += std::clamp<int16_t>(word_at(rec, size, 16), 0, 5);
    total += std::clamp<int16_t>(word_at(rec, size, 18), 0, 5);
  });
  return total;
}

// Item 301: the reinforcement masters in use (byte 32 set).
int64_t bars_in_use() {
  int64_t total = 0;
  itm_count_each_record(F_MTETSU, [&](const uint8_t* rec, int32_t size) { total += size > 32 && rec[32] != 0; });
  return total;
}

// Item 158: the warnings raised among the first 60 bytes of record 0 of KW_WARN.
int64_t itm_count_warnings() {
  uint8_t head[60] = {};
  int32_t size = std::clamp<int32_t>(wfc_rsize(F_KW_WARN), 0, 1 << 20);
  std::vector<uint8_t> rec(static_cast<size_t>(size), 0);
  if (count(F_KW_WARN) > 0 && size > 0 && wfc_read(F_KW_WARN, 0, 1, rec.data()) >= 0)
    std::memcpy(head, rec.data(), std::min<size_t>(sizeof head, rec.size()));
  return std::count_if(std::begin(head), std::end(head), [](uint8_t b) { return b != 0; });
}

// The plan grid's positions of every storey; a cell outside the loaded tables is passed over.
template <typename Visit>
void each_cell(int x0, int x_step, int x_end, int y0, int y_step, int y_end, Visit visit) {
  const GridState& g = outp_grid();
  for (int k = 0; k < g.nz; ++k)
    for (int y = y0; y < y_end; y += y_step)
      for (int x = x0; x < x_end; x += x_step)
        if (const IdSeg* cell = outp_cell(x, y, k)) visit(*cell);
}

// Item 401: the cantilever beams of the nodes.
int64_t node_cantilevers() {
  const GridState& g = outp_grid();
  int64_t total = 0;
  each_cell(1, 2, g.nx - 1, 1, 2, g.ny - 1, [&](const IdSeg& cell) {
    if (const PSeg* node = outp_cell_node(&cell))
      for (const CantileverBeamSlot& b : node->cantilever) total += b.beam_list > 0;
  });
  return total;
}

const WSeg2* cell_segment2(const IdSeg& cell) {
  const GridState& g = outp_grid();
  if (g.segments2 == nullptr || cell.record < 0 || cell.record >= g.segment_count) return nullptr;
  return &g.segments2[cell.record];
}

// Items 400 and 600: the cantilever slabs of the segments (upper from W_SEG, lower from
// W_SEG2), over the segments along x and then along y.
int64_t segment_cantilevers(bool lower) {
  const GridState& g = outp_grid();
  int64_t total = 0;
  auto visit = [&](const IdSeg& cell) {
    if (lower) {
      if (const WSeg2* s = cell_segment2(cell))
        for (const CantileverSlabBlock& b : s->lower) total += b.slab_list > 0;
    } else if (const WSeg* s = outp_cell_segment(&cell)) {
      for (const CantileverSlabBlock& b : s->cantilever) total += b.slab_list > 0;
    }
  };
  each_cell(1, 2, g.nx - 1, 2, 2, g.ny - 2, visit);
  each_cell(2, 2, g.nx - 2, 1, 2, g.ny - 1, visit);
  return total;
}

// The most cantilever entries a piece's list is taken to hold.
constexpr int kItmCountPieceCantileverRoom = 7;
constexpr uint32_t kCellNoElement = 1u << 27;

// Item 308: a row for every girder piece with a cantilever end and one for every cantilever
// entry of a piece, so the item's builder finds a value slot for each row it writes.
int64_t cantilever_rows() {
  const GridState& g = outp_grid();
  int32_t elements = std::max<int32_t>(wfc_rcnt(F_WL_ELM), 0);
  int64_t total = 0;
  WlElm elm;
  each_cell(0, 1, g.nx, 0, 1, g.ny, [&](const IdSeg& cell) {
    if (cell.kind != cell_kind::segment || (cell.flags & kCellNoElement) != 0) return;
    if (cell.element < 0 || cell.element >= elements) return;
    if (wfc_read(F_WL_ELM, cell.element, 1, &elm) < 0) return;
    int pieces = std::min<int>(elm.N, kWlElmPieces);
    for (int p = 0; p < pieces; ++p) {
      const ElmPiece& piece = elm.ELM[p];
      uint32_t type = piece.P & piece_flag::kind_mask;
      if ((type == 2 || type == 4 || type == 0x800) && (piece.P & 0xC0) != 0) ++total;
      total += std::clamp<int>(piece.CGA_N, 0, kItmCountPieceCantileverRoom);
    }
  });
  return total;
}

// The data line count of an item code; -1 when a table it needs cannot be read.
int64_t data_lines(int16_t code) {
  switch (code) {
    case 23: {
      const Wkibo& k = outp_state().wkibo;
      return std::max<int64_t>(k.spans_x, k.spans_y) + 1;
    }
    case 31:
      return count(31) - 1;
    case 64:
      return count(64) * 30;
    case 66:
    case 108:
      return count(code) * 20;
    case 136:
      // A foundation girder has no force record but a row of its own saying so.
      return count(136) * (outp_state().snow_mode != 0 ? 4 : 3) + foundation_girders();
    case 137:
      return count(code) * (outp_state().snow_mode != 0 ? 4 : 3);
    case 141:
      return shear_bar_entries();
    case 154:
    case 155:
      return count(code) * 2;
    case 158:
      return itm_count_warnings();
    case 168:
      return count(168);
    case 172:
    case 173:
    case 177:
    case 178:
      return count(code) + itm_count_storeys();
    case 174:
      return count(174) + count(173) + itm_count_storeys();
    case 199:
      return count(199) * kBoxPointLoads;
    case 300:
      return count(101);
    case 301:
      return bars_in_use();
    case 302:
      return nonzero_bytes(F_SLIST, 68, 11);
    case 303:
      return nonzero_bytes(F_GLIST, 28, 11);
    case 304:
      return nonzero_bytes(F_WLIST, 24, 10);
    case 305:
      return itm_count_storeys();
    case 306:
    case 314:
    case 316:
      return count(152);
    case 307:
    case 311:
    case 312:
      return count(131);
    case 308:
      return cantilever_rows();
    case 309:
      return count(135);
    case 310:
      return count(20);
    case 313:
      return count(155) * 2;
    case 315:
      return count(153);
    case 317:
      return count(153) * 12;
    case 400:
      return segment_cantilevers(false);
    case 401:
      return node_cantilevers();
    case 500:
      return count(155);
    case 501:
      return count(163);
    case 556:
    case 557:
      return 1;
    case 600:
      return segment_cantilevers(true);
    case 601:
    case 602:
      return count(168) * 2;
    case 603:
      return count(169);
    case 604:
    case 611:
      return count(173);
    case 605:
      // The strip-foundation beams (KW_BTBN) with KW_BTSN, as the item's builder writes them.
      return count(180) + count(178) + itm_count_storeys();
    case 606:
      return count(150);
    case 607:
      // Every list, a refused one too (printed as refused where its design would stand).
      return count(199);
    case 610:
      return count(200);
    case 608:
      return count(200) * 32;
    case 609:
      return count(200) * 5;
    default:
      return count(code);
  }
}

}  // namespace

int itm_count_lines(int row) {
  ItemWork* w = itw_row(row);
  const ReportItem* item = outp_item(row);
  if (w == nullptr || item == nullptr) return -1;
  int16_t code = item->code;
  if (code == 59) {
    uint8_t first = 0;
    std::vector<uint8_t> rec(static_cast<size_t>(std::clamp<int32_t>(wfc_rsize(F_HOSF), 1, 1 << 20)), 0);
    if (count(F_HOSF) > 0 && wfc_read(F_HOSF, 0, 1, rec.data()) >= 0) first = rec[0];
    if (first == 0) return -1;
  }
  w->lines_used = 0;
  w->widest_line = 0;
  w->value_slots = 0;
  int64_t lines = data_lines(code);
  w->value_slots = static_cast<int16_t>(std::clamp<int64_t>(lines, 0, kMaxLines));
  w->row_count = 0;
  return lines > 0 ? 1 : -1;
}
