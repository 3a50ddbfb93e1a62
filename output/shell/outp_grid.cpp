// Plan-grid tables of the output program: loading, the coordinate shift, the cantilever
// margins and the frame-line and floor lists.
#include "output/shell/outp_grid.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "output/shell/outp_memory.h"

namespace {

// The text that a failure passes to the error-message sink (which shows nothing here).
void sink(const char* text) { storage_hooks().message_box(text); }

// Records to load from a table: what RCNT counts and the table holds, whichever are fewer.
int32_t records_to_load(int16_t table, int32_t counted) {
  return std::max(0, std::min(counted, wfc_rcnt(table)));
}

// A zero-filled block for n records (one at least, so that an empty table still has one).
template <typename T>
T* alloc_records(int32_t n) {
  return static_cast<T*>(outp_galloc(sizeof(T) * static_cast<size_t>(std::max(1, n))));
}

// Calls f(x, y, k) for every node position: x and y odd below NX and NY, every storey.
template <typename F>
void each_node_position(const GridState& g, int32_t storeys, F f) {
  for (int32_t k = 0; k < storeys; ++k)
    for (int32_t y = 1; y < g.ny; y += 2)
      for (int32_t x = 1; x < g.nx; x += 2) f(x, y, k);
}

// A node that the shift moves: its cell's flag word below kNodeFixedFlags.
PSeg* movable_node(int32_t x, int32_t y, int32_t k) {
  IdSeg* c = outp_cell(x, y, k);
  return c && c->flags < kNodeFixedFlags ? outp_cell_node(c) : nullptr;
}

// The slab panel at the panel cell (x, y, k) when its flag word says it has one.
SSeg* slab_panel(int32_t x, int32_t y, int32_t k) {
  IdSeg* c = outp_cell(x, y, k);
  return c && (c->flags & kPanelSlabFlag) ? outp_cell_panel(c) : nullptr;
}

// Moves the nodes and slabs by (dx, dy) and node heights by dz.
void move_all(int32_t dx, int32_t dy, int32_t dz) {
  GridState& g = outp_grid();
  each_node_position(g, g.nz, [&](int32_t x, int32_t y, int32_t k) {
    if (PSeg* p = movable_node(x, y, k)) {
      p->x += dx;
      p->y += dy;
      p->z += dz;
    }
    if (SSeg* s = slab_panel(x + 1, y + 1, k)) {
      s->ref_x += dx;
      s->ref_y += dy;
    }
  });
}

// The projection beyond its line of one end node's cantilever: start - end along x (axis 0)
// or y (axis 1). The node's own offset of the entry's sub-record wins over the slab's length.
int32_t projection(const PSeg& p, const CantileverSlabBlock& entry, int e, int axis) {
  const CantileverBeamSlot& own = p.cantilever[e];
  int32_t base = axis == 0 ? p.x : p.y;
  int32_t start, end;
  if (own.beam_list > 0) {  // present: offset at +8/+10, extent at +12/+14
    start = base + (axis == 0 ? own.panel_a : own.panel_b);
    end = start + (axis == 0 ? own.dx : own.dy);
  } else {
    start = base;
    end = entry.side == 0 ? start - entry.projection : start + entry.projection;
  }
  return start - end;
}

// Largest projection over the segments of the first grid line of one axis.
int32_t margin_along(int axis) {
  GridState& g = outp_grid();
  int32_t margin = 0;
  int32_t along = axis == 0 ? g.ny : g.nx;
  for (int32_t k = 0; k < g.nz; ++k)
    for (int32_t t = 2; t < along - 2; t += 2) {
      IdSeg* cell = axis == 0 ? outp_cell(1, t, k) : outp_cell(t, 1, k);
      WSeg* w = outp_cell_segment(cell);
      if (!w) continue;
      for (int e = 0; e < 2; ++e) {
        const CantileverSlabBlock& entry = w->cantilever[e];
        if (entry.slab_list <= 0) continue;
        for (int end = -1; end <= 1; end += 2) {
          IdSeg* nc = axis == 0 ? outp_cell(1, t + end, k) : outp_cell(t + end, 1, k);
          if (PSeg* p = outp_cell_node(nc)) margin = std::max(margin, projection(*p, entry, e, axis));
        }
      }
    }
  return margin;
}

// The first name field of a record into an entry: at most 7 bytes, never half a character.
void copy_name(char (&to)[8], const char* from, size_t field) {
  size_t n = strnlen(from, field);
  std::string cut = plat::sjis_cut(std::string_view(from, n), sizeof to - 1);
  std::memset(to, 0, sizeof to);
  std::memcpy(to, cut.data(), cut.size());
}

template <typename T>
void free_block(T*& p) {
  iifree(p);
  p = nullptr;
}

}  // namespace

GridState& outp_grid() {
  static GridState g;
  return g;
}

IdSeg* outp_cell(int32_t x, int32_t y, int32_t k) {
  GridState& g = outp_grid();
  if (!g.cells || x < 0 || y < 0 || k < 0 || x >= g.nx || y >= g.ny || k >= g.nz) return nullptr;
  size_t index = static_cast<size_t>(g.nx) * (static_cast<size_t>(y) + static_cast<size_t>(g.ny) * k) + x;
  return index < static_cast<size_t>(g.cell_count) ? &g.cells[index] : nullptr;
}

PSeg* outp_cell_node(const IdSeg* cell) {
  GridState& g = outp_grid();
  return cell && cell->record >= 0 && cell->record < g.node_count ? &g.nodes[cell->record] : nullptr;
}

WSeg* outp_cell_segment(const IdSeg* cell) {
  GridState& g = outp_grid();
  return cell && cell->record >= 0 && cell->record < g.segment_count ? &g.segments[cell->record] : nullptr;
}

SSeg* outp_cell_panel(const IdSeg* cell) {
  GridState& g = outp_grid();
  return cell && cell->record >= 0 && cell->record < g.panel_count ? &g.panels[cell->record] : nullptr;
}

int M_INIT() {
  GridState& g = outp_grid();
  if (wfc_rcnt(F_WKIBO) < 1) {
    sink("規模データエラー");
    return -1;
  }
  g.rcnt = Rcnt{};
  wfc_read(F_RCNT, 0, 1, &g.rcnt);
  g.nx = std::max(0, g.rcnt.cells_x);
  g.ny = std::max(0, g.rcnt.cells_y);
  g.nz = std::max(0, g.rcnt.cell_levels);
  g.cell_count = records_to_load(F_IDSEG, g.rcnt.cell_count);
  g.node_count = records_to_load(F_P_SEG, g.rcnt.node_count);
  g.segment_count = records_to_load(F_W_SEG, g.rcnt.segment_count);
  int32_t segment2_count = records_to_load(F_W_SEG2, g.rcnt.segment_count);
  g.panel_count = records_to_load(F_S_SEG, g.rcnt.panel_count);
  g.area_count = records_to_load(F_A_SEG, g.rcnt.name_count);

  if (!(g.cells = alloc_records<IdSeg>(g.cell_count))) return sink("idseg malloc error"), -2;
  if (!(g.nodes = alloc_records<PSeg>(g.node_count))) return sink("p_seg malloc error"), -3;
  if (!(g.stored_nodes = alloc_records<PSeg>(g.node_count))) return sink("rp_seg malloc error"), -3;
  if (!(g.segments = alloc_records<WSeg>(g.segment_count))) return sink("w_seg malloc error"), -4;
  // The extras are read with the segment count: a segment without its extra stays zero.
  if (!(g.segments2 = alloc_records<WSeg2>(g.segment_count))) return sink("w_seg2 realloc error"), -44;
  if (!(g.panels = alloc_records<SSeg>(g.panel_count))) return sink("s_seg malloc error"), -5;
  if (!(g.areas = alloc_records<ASeg>(g.area_count))) return sink("a_seg malloc error"), -6;

  if (wfc_rcnt(F_IDSEG) < 1) return sink("IDSEG Undefined"), -7;
  if (g.cell_count > 0) wfc_read(F_IDSEG, 0, g.cell_count, g.cells);
  if (wfc_rcnt(F_P_SEG) < 1) return sink("P_SEG Undefined"), -8;
  if (g.node_count > 0) {
    wfc_read(F_P_SEG, 0, g.node_count, g.nodes);
    wfc_read(F_P_SEG, 0, g.node_count, g.stored_nodes);
  }
  if (wfc_rcnt(F_W_SEG) < 1) return sink("W_SEG Undefined"), -9;
  if (g.segment_count > 0) wfc_read(F_W_SEG, 0, g.segment_count, g.segments);
  if (wfc_rcnt(F_W_SEG2) < 1) return sink("W_SEG2 Undefined"), -99;
  if (segment2_count > 0) wfc_read(F_W_SEG2, 0, segment2_count, g.segments2);
  if (wfc_rcnt(F_S_SEG) < 1) return sink("S_SEG Undefined"), -10;
  if (g.panel_count > 0) wfc_read(F_S_SEG, 0, g.panel_count, g.panels);
  if (wfc_rcnt(F_A_SEG) < 1) return sink("A_SEG Undefined"), -11;
  if (g.area_count > 0) wfc_read(F_A_SEG, 0, g.area_count, g.areas);
  return 0;
}

const char* outp_init_table(int code) {
  static const struct {
    int code;
    const char* table;
  } kTables[] = {{-1, "WKIBO"}, {-2, "IDSEG"},  {-7, "IDSEG"},  {-3, "P_SEG"},   {-8, "P_SEG"},
                 {-4, "W_SEG"}, {-9, "W_SEG"},  {-44, "W_SEG2"}, {-99, "W_SEG2"}, {-5, "S_SEG"},
                 {-10, "S_SEG"}, {-6, "A_SEG"}, {-11, "A_SEG"}};
  for (const auto& t : kTables)
    if (t.code == code) return t.table;
  return "";
}

void outp_cantilever_margins(int32_t* margin_x, int32_t* margin_y) {
  *margin_x = margin_along(0);
  *margin_y = margin_along(1);
}

bool outp_shift_coordinates() {
  GridState& g = outp_grid();
  g.shift_count = std::max({g.nx, g.ny, g.nz});
  free_block(g.shift);
  g.shift = alloc_records<ShiftEntry>(g.shift_count);
  if (!g.shift) return false;

  int32_t min_x = 0, min_y = 0, min_z = 0;
  each_node_position(g, g.nz, [&](int32_t x, int32_t y, int32_t k) {
    if (PSeg* p = outp_cell_node(outp_cell(x, y, k))) {
      min_x = std::min(min_x, p->x);
      min_y = std::min(min_y, p->y);
      min_z = std::min(min_z, p->z);
    }
  });
  if (min_x < 0 || min_y < 0) move_all(-min_x, -min_y, 0);
  int32_t margin_x = 0, margin_y = 0;
  outp_cantilever_margins(&margin_x, &margin_y);
  if (min_z < 0 || margin_x > 0 || margin_y > 0) move_all(margin_x, margin_y, -min_z);
  for (int32_t i = 0; i < std::max(1, g.shift_count); ++i) g.shift[i] = ShiftEntry{min_x - margin_x, min_y - margin_y, min_z};

  g.min_storey_height = kNoStoreyHeight;
  each_node_position(g, g.nz - 1, [&](int32_t x, int32_t y, int32_t k) {
    PSeg* low = outp_cell_node(outp_cell(x, y, k));
    PSeg* high = outp_cell_node(outp_cell(x, y, k + 1));
    if (low && high) g.min_storey_height = std::min(g.min_storey_height, high->z - low->z);
  });
  return true;
}

int32_t outp_line_entries(int x_spans, int y_spans) {
  return std::max(0, x_spans + 1) + std::max(0, y_spans + 1);
}

int32_t outp_floor_entries(int storeys) { return std::max(0, storeys + 1); }

void outp_build_line_list(PrintLineEntry* list, int x_spans, int y_spans) {
  int32_t n = 0;
  auto add = [&](int16_t table, int16_t direction, int spans) {
    for (int i = 0; i <= spans; ++i) {
      Wsp rec{};
      wfc_read(table, i, 1, &rec);
      PrintLineEntry& e = list[n++];
      e = PrintLineEntry{direction, static_cast<int16_t>(i), {}, 1};
      copy_name(e.name, rec.line_name, sizeof rec.line_name);
    }
  };
  add(F_WSPY, 0, y_spans);
  add(F_WSPX, 1, x_spans);
}

void outp_build_floor_list(PrintLineEntry* list, int storeys) {
  for (int i = 0; i <= storeys; ++i) {
    Wkai rec{};
    wfc_read(F_WKAI, i, 1, &rec);
    PrintLineEntry& e = list[i];
    e = PrintLineEntry{static_cast<int16_t>(i), 0, {}, 1};
    copy_name(e.name, rec.level_name, sizeof rec.level_name);
  }
}

namespace {
std::string name_of(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
}  // namespace

std::string outp_wkai_name(int record, bool storey) {
  Wkai w{};
  if (wfc_read(F_WKAI, record, 1, &w) == -1) return "";
  return storey ? name_of(w.storey_name, sizeof w.storey_name) : name_of(w.level_name, sizeof w.level_name);
}

std::string outp_line_name(int16_t table, int record) {
  Wsp w{};
  if (wfc_read(table, record, 1, &w) == -1) return "";
  return name_of(w.line_name, sizeof w.line_name);
}

void outp_free_tables() {
  GridState& g = outp_grid();
  free_block(g.cells);
  free_block(g.nodes);
  free_block(g.stored_nodes);
  free_block(g.segments);
  free_block(g.segments2);
  free_block(g.panels);
  free_block(g.areas);
  free_block(g.shift);
}

void outp_grid_reset() {
  GridState& g = outp_grid();
  outp_free_tables();
  free_block(g.lines);
  free_block(g.floors);
  g = GridState{};
}
