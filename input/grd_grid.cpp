// Floors and grid lines: the structure changes of the plan grid (command 901), the floor copy
// (902), the data optimisation (504), the coordinate resets (505) and the bookkeeping that
// carries the storey and span editors' changes into the points.
//
// A structure change allocates every array and buffer it needs before it changes anything,
// so that a failed allocation leaves the model as it was.
#include "input/grd_grid.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/webase.h"
#include "common/tables/wkibo.h"
#include "input/crd_tools.h"
#include "input/lin_field.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/slb_tools.h"
#include "input/sty_editors.h"
#include "input/sty_storey_wise.h"
#include "input/wsq_settings.h"

namespace {

// Carries two things between calls: the allocation counter that grd_alloc compares with
// fail_allocation, and the merged pairs that grd_keep_merged_nodes(0) parks for a later
// grd_keep_merged_nodes(1).
GrdState g_grd;

constexpr int16_t kPlanSlot = 0;
constexpr char kAddedName[] = "addit";
constexpr char kDistancePreset[] = "1000";
constexpr int16_t kGrdGridPromptColumn = 5, kFieldColumn = 40, kPromptRow = 31;
constexpr int16_t kPromptInk = 1, kPromptPaper = 21;
constexpr int16_t kFieldWidth = 7;
// Entry k is the flag bit that tells fit_segment whether special_load[k] of a segment is in use,
// so the order must match that array.
constexpr uint32_t kSpecialLoadFlags[4] = {0x10, 0x20, 0x40, 0x80};
// A panel with one of these flags owns a region whose far corner is stored in its record;
// after_structure_change has that corner derived again.
constexpr uint32_t kRegionOwner = panel_flag::slab | panel_flag::small_beams | panel_flag::lower_slab;
constexpr int16_t kRemovedNode = -999;
constexpr char kTooManyStoreys[] = "最大２０階までです";
constexpr char kCannot[] = "処理出来ません";
constexpr char kNoSpan[] = "だめです";
constexpr char kOptimised[] = "最適化終了しました。";
constexpr char kBufferFailure[] = "malloc rrororor\n";

// ---- memory and tables

// A zero-filled array of n records (at least one), or null when it cannot be had.
template <typename T>
T* grd_alloc(int64_t n) {
  // The counter advances on each call, also when the call fails. With fail_allocation at 3 the
  // fourth call since the counter was 0 returns null, which lets the failure paths of the
  // structure changes be exercised.
  const bool fail = g_grd.fail_allocation == g_grd.allocations++;
  // An empty table still gets one record, so a null result means failure and not "no rows".
  if (n < 1) n = 1;
  // The byte size must stay within a signed 32-bit value. A count that grown() clamped to the
  // largest int32_t is refused here for record types larger than one byte, so a grid that
  // overflows ends as an ordinary allocation failure.
  if (fail || static_cast<uint64_t>(n) > std::numeric_limits<int32_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(iimalloc(static_cast<size_t>(n) * sizeof(T)));
}

// n records of the table into a new array (zeros where the table has fewer, or records of
// another size); null when memory runs out.
template <typename T>
T* read_rows(int16_t id, int64_t n) {
  T* rows = grd_alloc<T>(n);
  if (!rows) return nullptr;
  int32_t have = wfc_rcnt(id);
  // Rows of another record size cannot be laid over T, so such a table counts as empty and the
  // caller gets zeros.
  if (wfc_rsize(id) != static_cast<int32_t>(sizeof(T))) have = 0;
  if (have > n) have = static_cast<int32_t>(n);
  if (have > 0) wfc_read(id, 0, have, rows);
  return rows;
}

// Record 0 of the table, or an all-zero record when the table is empty or its record size is not
// that of T; callers cannot tell the two cases from a stored record of zeros.
template <typename T>
T grd_grid_read_record0(int16_t id) {
  T rec{};
  if (wfc_rcnt(id) > 0 && wfc_rsize(id) == static_cast<int32_t>(sizeof(T))) wfc_read(id, 0, 1, &rec);
  return rec;
}

// Rewrites the table with n records.
template <typename T>
void write_rows(int16_t id, const T* rows, int32_t n) {
  // The table is dropped first so that a shorter set of rows leaves no old rows behind the new
  // ones. With n at 0 it stays dropped.
  wfc_del(id);
  if (n > 0) wfc_writ(id, 0, n, rows);
}

// ---- the grid

IdSeg& cell_of(IdSeg* cells, const Rcnt& r, int x, int y, int level) {
  // x runs fastest, then y, then the level. The array and its counts are parameters because a
  // structure change also addresses arrays that are not in the model yet. With 7 by 5 cells, cell
  // (2, 1) of level 1 is 2 + 7 * (1 + 5 * 1) = 44.
  return cells[x + static_cast<int64_t>(r.cells_x) * (y + static_cast<int64_t>(r.cells_y) * level)];
}

// Goes through the cell to its record, since cell order and record order differ after insertions
// and compaction. Null for a missing cell, a missing array or a record number out of range, so the
// placing loops need no checks of their own.
PSeg* grd_grid_node_record(int x, int y, int level) {
  SesModel& m = ses_model();
  const IdSeg* c = pld_cell(x, y, level);
  if (!c || !m.nodes || c->record < 0 || c->record >= m.rcnt.node_count) return nullptr;
  return &m.nodes[c->record];
}

// The name records are reached through margin cells: row 0 of level 0 for X lines, column 0 of
// level 0 for Y lines and the corner cell of a level for its name.
ASeg* name_record(int x, int y, int level) {
  SesModel& m = ses_model();
  const IdSeg* c = pld_cell(x, y, level);
  if (!c || !m.names || c->record < 0 || c->record >= m.rcnt.name_count) return nullptr;
  return &m.names[c->record];
}

// The name records of X line m, Y line m and level m.
ASeg* x_line_name(int m) { return name_record(2 * m + 1, 0, 0); }
ASeg* y_line_name(int m) { return name_record(0, 2 * m + 1, 0); }
ASeg* level_name(int m) { return name_record(0, 0, m); }

// The length is bounded because a name that fills its field has no terminating zero.
std::string shown_name(const ASeg* a) { return a ? std::string(a->name, strnlen(a->name, sizeof a->name)) : ""; }

// The first five characters of a table's name field (never half of a double-byte one).
void set_name(ASeg* a, const char* field, size_t field_size) {
  if (!a) return;
  const std::string cut = plat::sjis_cut(std::string_view(field, strnlen(field, field_size)), kGrdNameLength);
  // Clearing the whole field first keeps the tail of a longer old name from showing behind a
  // shorter new one.
  std::memset(a->name, 0, sizeof a->name);
  std::memcpy(a->name, cut.data(), cut.size());
}

// The copy stops one byte short of the zeroed field, so the text is terminated. Unlike set_name it
// may cut a double-byte character, so it suits plain ASCII text such as kAddedName.
void put_name(char* field, size_t size, const char* text) {
  std::memset(field, 0, size);
  std::strncpy(field, text, size - 1);
}

void set_cell_pos(int16_t out[3], int x, int y, int level) {
  out[0] = static_cast<int16_t>(x);
  out[1] = static_cast<int16_t>(y);
  out[2] = static_cast<int16_t>(level);
}

// ---- placing points on the storey and span tables

// How a scan places the points: every point on its line or level, or only the new points
// (kind 8) with the old points after the first new one moved by the offset.
struct Placing {
  // False puts each point on its line, which also discards any distance it had from that line.
  // True is for the scan after an insertion.
  bool inserted = false;
  int32_t offset = 0;
  // Set by the first new point met, so the scan must run from the lowest line or level upwards.
  // The scans take Placing by value, so one axis does not pass this on to the next.
  bool seen_new = false;

  void place(IdSeg& c, int32_t& coordinate, int32_t line) {
    if (!inserted) {
      coordinate = line;
    } else if (c.kind == cell_kind::inserted) {
      coordinate = line;
      seen_new = true;
    } else if (seen_new) {
      // An old point is shifted, not put on its line, so that it keeps its distance from it: a
      // point at 6150 on a line at 6000 goes to 7150 with an offset of 1000.
      coordinate += offset;
    }
  }
};

// Levels from the storey table (top row first): level i at the sum of the storey heights
// below it, named after its row.
void place_levels(const Wkai* rows, int32_t count, Placing p) {
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  // Summed in 64 bits; the coordinates take the low 32 bits.
  int64_t s = 0;
  for (int i = 0; i < r.levels; ++i) {
    // The table runs from the top down and its last row belongs to no level: with 6 rows, level 0
    // reads row 4 and level 4 reads row 0. A level without a row keeps its name and adds no
    // height.
    const int32_t row = count - i - 2;
    const Wkai* k = row >= 0 && row < count ? &rows[row] : nullptr;
    if (ASeg* a = level_name(i)) {
      a->coordinate = static_cast<int32_t>(s);
      if (k) set_name(a, k->level_name, sizeof k->level_name);
    }
    for (int y = 1; y < r.cells_y - 1; y += 2)
      for (int x = 1; x < r.cells_x - 1; x += 2)
        if (PSeg* n = grd_grid_node_record(x, y, i)) p.place(m.cells[ses_cell_index(x, y, i)], n->z, static_cast<int32_t>(s));
    // Added after the level is placed, because a row's height is that of the storey standing on
    // its level. Heights of 3000 on level 0 and 3500 on level 1 put levels 0, 1 and 2 at 0, 3000
    // and 6500.
    if (k) s += k->storey_height;
  }
  m.rcnt.height = static_cast<int32_t>(s);
}

// Lines of one axis (0 X lines, 1 Y lines) from their span table.
void place_lines(int axis, const Wsp* rows, Placing p) {
  // The rows array must hold a record for each line of the axis, since it is indexed without a
  // check; read_span_tables sees to that by asking for r.nx and r.ny rows.
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  const int lines = axis == 0 ? r.nx : r.ny;
  int64_t s = 0;
  for (int line = 0; line < lines; ++line) {
    if (ASeg* a = axis == 0 ? x_line_name(line) : y_line_name(line)) {
      a->coordinate = static_cast<int32_t>(s);
      set_name(a, rows[line].line_name, sizeof rows[line].line_name);
    }
    const int g = 2 * line + 1;
    const int across = axis == 0 ? r.cells_y : r.cells_x;
    for (int o = 1; o < across - 1; o += 2)
      for (int l = 0; l < r.levels; ++l) {
        // g is the cell on the scanned line and o runs across it over the other axis's lines, so
        // one loop serves both axes.
        const int x = axis == 0 ? g : o, y = axis == 0 ? o : g;
        if (PSeg* n = grd_grid_node_record(x, y, l))
          p.place(m.cells[ses_cell_index(x, y, l)], axis == 0 ? n->x : n->y, static_cast<int32_t>(s));
      }
    // A row holds the span between the line before it and its own line, so the length of row 0 is
    // not used. Rows of 0, 6000 and 7000 put the lines at 0, 6000 and 13000.
    if (line + 1 < lines) s += rows[line + 1].span_length;
  }
  (axis == 0 ? m.rcnt.length_x : m.rcnt.length_y) = static_cast<int32_t>(s);
}

// Both span tables read for the current line counts; false (reported) when memory runs out.
bool read_span_tables(Wsp** x_rows, Wsp** y_rows) {
  const Rcnt& r = ses_model().rcnt;
  *x_rows = read_rows<Wsp>(F_WSPX, r.nx);
  if (!*x_rows) {
    ses_report_error("wspn x malloc error");
    return false;
  }
  *y_rows = read_rows<Wsp>(F_WSPY, r.ny);
  if (!*y_rows) {
    // On failure nothing is left for the caller to free, and neither pointer may be used.
    iifree(*x_rows);
    ses_report_error("wspn y malloc error");
    return false;
  }
  return true;
}

// ---- merged nodes

// The partner of a merged node: two cells away in the direction of its merge bits.
bool merge_partner(uint32_t flags, int x, int y, int16_t out[2]) {
  // The first bit found in this order decides. A node at (3, 5) with 0x20000000 has its partner at
  // (5, 5), one line further along X. The result is not checked against the grid.
  int dx = 0, dy = 0;
  if (flags & 0x10000000u) dx = -2;
  else if (flags & 0x20000000u) dx = 2;
  else if (flags & 0x40000000u) dy = -2;
  else if (flags & 0x80000000u) dy = 2;
  else return false;
  out[0] = static_cast<int16_t>(x + dx);
  out[1] = static_cast<int16_t>(y + dy);
  return true;
}

// ---- questions and the typed distance

bool ask(const std::string& text) { return fw_ask(text.c_str()) != 0; }

// Shows the question at the foot of the plan window and lets the user type a distance there
// (preset 1000). False unless the entry ends with Enter.
bool ask_distance(const std::string& question, int32_t* distance) {
  // The caller's drawing slot is put back before the result is looked at, so a cancelled entry
  // restores it too.
  const int16_t kept = fw_current_slot();
  fw_select_slot(kPlanSlot);
  fw_set_colour(kPromptInk);
  fw_set_bkcolour(kPromptPaper);
  fw_cell_text(kGrdGridPromptColumn, kPromptRow, question.c_str());
  char text[kFieldWidth + 9] = {};
  std::strcpy(text, kDistancePreset);
  const int16_t end = lin_edit_field(kFieldColumn, kPromptRow, text, kFieldWidth, kPromptInk, kPromptPaper,
                                     &ses_state().event);
  fw_select_slot(kept);
  // On this path *distance is not written; both insertions then return before they have changed
  // anything. After Enter, text without leading digits counts as 0.
  if (end != fw_key::enter) return false;
  *distance = static_cast<int32_t>(std::atoi(text));
  return true;
}

// ---- the arrays of a structure change

// The six arrays of a grid's new counts, allocated before anything changes.
struct NewArrays {
  // Serves as a bundle of the six array pointers; the counts that belong to them are the Rcnt
  // given to allocate().
  SesModel a;

  void free_all() {
    iifree(a.cells);
    iifree(a.nodes);
    iifree(a.segments);
    iifree(a.segments2);
    iifree(a.panels);
    iifree(a.names);
    a = SesModel{};
  }
  // All six for the counts of r; false (reported, nothing kept) when one cannot be had.
  bool allocate(const Rcnt& r) {
    struct Want {
      bool ok;
      const char* message;
    };
    // The initialisers run in order and all six allocations are tried before the first result is
    // looked at. The loop below reports the first one that failed and frees the others.
    const Want wants[] = {
        {(a.cells = grd_alloc<IdSeg>(r.cell_count)) != nullptr, "idseg realloc error"},
        {(a.nodes = grd_alloc<PSeg>(r.node_count)) != nullptr, "p_seg realloc error"},
        {(a.segments = grd_alloc<WSeg>(r.segment_count)) != nullptr, "w_seg realloc error"},
        {(a.segments2 = grd_alloc<WSeg2>(r.segment_count)) != nullptr, "w_seg2 realloc error"},
        {(a.panels = grd_alloc<SSeg>(r.panel_count)) != nullptr, "s_seg realloc error"},
        {(a.names = grd_alloc<ASeg>(r.name_count)) != nullptr, "a_seg realloc error"},
    };
    for (const Want& w : wants)
      if (!w.ok) {
        free_all();
        ses_report_error(w.message);
        return false;
      }
    return true;
  }
};

// The cell array of a grid that lost a level or a line (nr, whose cell count is set here);
// null, with buffer freed and the failure reported, when it cannot be had.
IdSeg* smaller_cells(Rcnt& nr, void* buffer) {
  // A deletion replaces just the cell array. The node, segment, panel and name arrays keep their
  // size, and the records of the removed cells stay behind unused until grd_optimise_data closes
  // the holes.
  nr.cell_count = nr.cells_x * nr.cells_y * nr.levels;
  IdSeg* cells = grd_alloc<IdSeg>(nr.cell_count);
  if (!cells) {
    iifree(buffer);
    ses_report_error("idseg realloc error");
  }
  return cells;
}

// Moves the old records to the front of the larger array, frees the old array and hands the new
// one to the model. count is the old record count; what lies beyond it stays zero for the new
// records. Clearing "into" leaves a single owner.
template <typename T>
void carry(T*& into, T*& kept, int32_t count) {
  if (kept && into && count > 0) std::memcpy(into, kept, static_cast<size_t>(count) * sizeof(T));
  iifree(kept);
  kept = into;
  into = nullptr;
}

// The grid-count record with the counts of a grid of nx by ny lines and `levels` levels,
// the record counts grown by the records that an insertion adds.
Rcnt grown(const Rcnt& r, int16_t axis) {
  Rcnt n = r;
  const int64_t nx = r.nx, ny = r.ny, L = r.levels;
  int64_t nodes = 0, segments = 0, panels = 0;
  if (axis == grd_axis::x_line) {
    ++n.nx;
    // Per level an X line brings ny nodes, ny - 1 segments on the line itself, ny segments across
    // the new span and ny - 1 panels. With ny = 3 and 4 levels that makes 12 nodes, 20 segments
    // and 8 panels.
    nodes = ny * L, segments = (2 * ny - 1) * L, panels = (ny - 1) * L;
  } else if (axis == grd_axis::y_line) {
    ++n.ny;
    nodes = nx * L, segments = (2 * nx - 1) * L, panels = (nx - 1) * L;
  } else {
    ++n.levels;
    nodes = nx * ny, segments = ny * (nx - 1) + nx * (ny - 1), panels = (nx - 1) * (ny - 1);
  }
  // Counts too large for 32 bits are clamped to the maximum instead of wrapping round to a small
  // number, so that the allocation is refused and not made too short.
  auto fit = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -1, std::numeric_limits<int32_t>::max())); };
  // Lines on odd cells, spans on even ones and a margin cell at each end: 3 lines take 7 cells, of
  // which 0 and 6 are the margin.
  n.cells_x = 2 * n.nx + 1;
  n.cells_y = 2 * n.ny + 1;
  n.cell_levels = n.levels;
  n.cell_count = fit(static_cast<int64_t>(n.cells_x) * n.cells_y * n.levels);
  // The new records are added to the present count, not to one worked out from the grid, because
  // earlier deletions may have left unused records in the arrays.
  n.node_count = fit(r.node_count + nodes);
  n.segment_count = fit(r.segment_count + segments);
  n.panel_count = fit(r.panel_count + panels);
  n.name_count = fit(static_cast<int64_t>(r.name_count) + 1);
  return n;
}

// Keeps the copies of the storey counts equal: the model's project record, the two tables and
// m.rcnt. The callers assign the new m.rcnt before this call; assigned afterwards, it would bring
// the old above, basement and penthouse counts back.
void store_counts(const Wkibo& w) {
  SesModel& m = ses_model();
  m.project = w;
  Webase e = grd_grid_read_record0<Webase>(F_WEBASE);
  ses_scale_counts(w, e);
  wfc_writ(F_WEBASE, 0, 1, &e);
  wfc_writ(F_WKIBO, 0, 1, &w);
  m.rcnt.above = w.above;
  m.rcnt.basement = w.basement;
  m.rcnt.penthouse = w.penthouse;
}

// The tables that hang on the storeys, after a level was inserted or removed at record
// position `position` of the storey-wise tables (record r belongs to level L - 1 - r): the
// settings the engineer entered for the other storeys stay with their storeys.
void rebuild_storey_tables(int16_t insert, int32_t position) {
  // Example for an insertion: with 5 levels and level 2 picked, the position is 5 - 1 - 2 = 2. The
  // new level 3 of the then 6 levels belongs to record 6 - 1 - 3 = 2, the same place.
  sty_init_wkouzsn();
  sty_follow_level_change(insert, static_cast<int16_t>(position));
  sty_init_wekst();
}

// ---- deleting

int16_t delete_level(int level) {
  // The picked position names the upper level of a storey and the level below it, level - 1, is
  // the one that goes. Everything that can fail or be declined comes before
  // grd_keep_merged_nodes(0), the first step that changes the model.
  SesModel& m = ses_model();
  const Rcnt old = m.rcnt;
  // At least two levels must remain, and level 0 has no level below it to remove.
  if (old.levels <= 2 || level <= 0 || level >= old.levels) return 0;
  if (!ask(plat::sformat("%s 階を削除しますか？", shown_name(level_name(level - 1)).c_str()))) return 0;

  const int32_t rows = wfc_rcnt(F_WKAI);
  Wkai* k = read_rows<Wkai>(F_WKAI, rows);
  if (!k) {
    fw_trace(kBufferFailure);
    return 0;
  }
  Rcnt nr = old;
  --nr.levels;
  --nr.cell_levels;
  IdSeg* cells = smaller_cells(nr, k);
  if (!cells) return 0;

  // The merges are undone while the old cells are still in place, because the pairs are found by
  // their cell positions.
  grd_keep_merged_nodes(0);
  Wkibo w = grd_grid_read_record0<Wkibo>(F_WKIBO);
  // Levels count from the bottom through basement, above-ground and penthouse storeys. With 1
  // basement and 5 above-ground storeys, level 1 takes from the basement, level 3 from above and
  // level 7 from the penthouses.
  if (w.above + w.basement < level)
    --w.penthouse;
  else if (w.basement == 0 || w.basement < level)
    --w.above;
  else
    --w.basement;
  const int32_t gone = rows - level - 1;  // the row of level - 1
  if (gone >= 0 && gone < rows) {
    // The storey under the removed level goes with it, as in the storey-wise tables: the
    // level below takes the storey that stood on the removed one (its name, height and
    // support distance) and keeps its own name. A level inserted and deleted again so leaves
    // the table as it was.
    if (gone + 1 < rows) {
      // With heights of 3000 on level 0 and 3500 on level 1, removing level 1 leaves level 0 with
      // 3500, so the former level 2 comes down from 6500 to 3500.
      Wkai& below = k[gone + 1];
      char name[sizeof below.level_name];
      std::memcpy(name, below.level_name, sizeof name);
      below = k[gone];
      std::memcpy(below.level_name, name, sizeof name);
    }
    std::memmove(&k[gone], &k[gone + 1], static_cast<size_t>(rows - gone - 1) * sizeof(Wkai));
    write_rows(F_WKAI, k, rows - 1);
  }
  iifree(k);

  // The new counts must be in the model before the cells are copied, because
  // grd_copy_old_cells_delete takes the size of the target array from them.
  m.rcnt = nr;
  store_counts(w);
  grd_copy_old_cells_delete(old, m.cells, cells, grd_axis::level, static_cast<int16_t>(level - 1), 0);
  iifree(m.cells);
  m.cells = cells;
  // The stored cell table was written for the larger grid, so it is dropped; the save that follows
  // writes it anew.
  wfc_del(F_IDSEG);

  // Puts the nodes of all levels back on their level heights, so vertical shifts of single points
  // are lost when a level is deleted.
  grd_reset_heights();
  wfc_del(F_WEKST);
  // With 5 levels and level 2 picked, level 1 goes and its record is 5 - 1 - 1 = 3, which equals 5
  // - 2.
  rebuild_storey_tables(0, old.levels - level);  // the records of the removed level - 1
  grd_keep_merged_nodes(1);
  return 1;
}

int16_t delete_line(const int16_t pos[3]) {
  SesModel& m = ses_model();
  const Rcnt old = m.rcnt;
  const bool y_line = (pos[1] & 1) != 0;
  const int line = y_line ? pos[1] : pos[0];
  const int cells = y_line ? old.cells_y : old.cells_x;
  // Five cells are two lines, the least that a grid may keep.
  if (cells == 5) return 0;
  const std::string name = shown_name(y_line ? y_line_name(line / 2) : x_line_name(line / 2));
  int16_t side = grd_side::after;
  // The last line can only go with the span before it and the first only with the span after it,
  // so the user is asked about the side for the lines between them.
  if (line == cells - 2)
    side = grd_side::before;
  else if (line != 1)
    side = ask(plat::sformat("削除するスパンは%s通りから%s側？", name.c_str(), y_line ? "上" : "右")) ? grd_side::after
                                                                                                     : grd_side::before;
  if (!ask(plat::sformat("%s 通りを削除しますか？", name.c_str()))) return 0;

  const int16_t table = y_line ? F_WSPY : F_WSPX;
  const int32_t rows = wfc_rcnt(table);
  // Row number of the span whose cells go: for the line at cell 5, row 3 after it or row 2 before
  // it. Row 0 stands for no span, hence the check that follows.
  const int span = side == grd_side::after ? (line + 1) / 2 : (line - 1) / 2;
  if (span < 1 || span >= rows) {
    ses_show_prompt(kNoSpan);
    return 0;
  }
  Wsp* spans = read_rows<Wsp>(table, rows);
  if (!spans) {
    fw_trace(kBufferFailure);
    return 0;
  }
  Rcnt nr = old;
  (y_line ? nr.ny : nr.nx)--;
  (y_line ? nr.cells_y : nr.cells_x) -= 2;
  IdSeg* fresh = smaller_cells(nr, spans);
  if (!fresh) return 0;

  wsq_on_span_delete(-1, y_line ? 1 : 2, static_cast<int16_t>(span));
  grd_keep_merged_nodes(0);
  Wkibo w = grd_grid_read_record0<Wkibo>(F_WKIBO);
  (y_line ? w.spans_y : w.spans_x)--;
  const int d = (line - 1) / 2;
  const int32_t removed = d < rows ? spans[d].span_length : 0;
  // For a line between two others the next span takes over the length of the one before it,
  // whichever side was chosen, so the remaining lines keep their places: spans of 6000 and 7000
  // become one of 13000.
  if (d + 1 < rows) spans[d + 1].span_length += removed;
  if (d < rows) {
    std::memmove(&spans[d], &spans[d + 1], static_cast<size_t>(rows - d - 1) * sizeof(Wsp));
    write_rows(table, spans, rows - 1);
  }
  iifree(spans);
  const bool first = d == 0, last = line == cells - 2;
  if (first || last) (y_line ? nr.length_y : nr.length_x) -= removed;

  m.rcnt = nr;
  store_counts(w);
  grd_copy_old_cells_delete(old, m.cells, fresh, y_line ? grd_axis::y_line : grd_axis::x_line,
                            static_cast<int16_t>(line), side);
  iifree(m.cells);
  m.cells = fresh;
  if (first && removed != 0 && m.nodes)
    for (int32_t i = 0; i < m.rcnt.node_count; ++i) (y_line ? m.nodes[i].y : m.nodes[i].x) -= removed;
  wfc_del(F_IDSEG);
  grd_keep_merged_nodes(1);
  return 1;
}

// ---- inserting

// Swaps the new arrays in, each starting with the old records; then the coordinates.
int16_t finish_insertion(const Rcnt& old, NewArrays& a, int16_t axis, int16_t index, int16_t side,
                         const int32_t offsets[3]) {
  // Expects m.rcnt to hold the new counts and the tables to hold the new row already. The cells go
  // in first, because the placing reads their "inserted" mark, and the merges come back last, once
  // the points have their coordinates.
  SesModel& m = ses_model();
  grd_copy_old_cells_add(old, m.cells, a.a.cells, axis, index, side);
  iifree(m.cells);
  m.cells = a.a.cells;
  // The model owns the array from here on; the holder must not keep a second pointer to it.
  a.a.cells = nullptr;
  carry(a.a.nodes, m.nodes, old.node_count);
  carry(a.a.segments, m.segments, old.segment_count);
  carry(a.a.segments2, m.segments2, old.segment_count);
  carry(a.a.panels, m.panels, old.panel_count);
  carry(a.a.names, m.names, old.name_count);
  grd_reset_all_coordinates(offsets);
  // The new level follows the picked one: its records go in above the picked level's.
  if (axis == grd_axis::level) rebuild_storey_tables(1, old.levels - 1 - index);
  grd_keep_merged_nodes(1);
  return 1;
}

int16_t insert_level(int level) {
  SesModel& m = ses_model();
  const Rcnt old = m.rcnt;
  if (old.above + old.basement + old.penthouse >= kGrdMaxStoreys) {
    fw_notify(kTooManyStoreys);
    return 0;
  }
  if (level <= 0 || level >= old.levels) return 0;
  const std::string name = shown_name(level_name(level));
  int32_t distance = 0;
  if (!ask_distance(plat::sformat("%s 階からの垂直距離？(mm)", name.c_str()), &distance)) return 0;
  if (!ask(plat::sformat("%s 階に追加しますか？", name.c_str()))) return 0;

  const int32_t rows = wfc_rcnt(F_WKAI);
  // One row more than the table has; it gives the memmove below its room.
  Wkai* k = read_rows<Wkai>(F_WKAI, static_cast<int64_t>(rows) + 1);
  if (!k) {
    fw_trace(kBufferFailure);
    return 0;
  }
  const Rcnt nr = grown(old, grd_axis::level);
  NewArrays a;
  // The last step that can fail. Up to here the tables and the model are untouched, so backing out
  // means freeing the row buffer.
  if (!a.allocate(nr)) {
    iifree(k);
    return 0;
  }

  grd_keep_merged_nodes(0);
  Wkai added{};
  put_name(added.level_name, sizeof added.level_name, kAddedName);
  put_name(added.storey_name, sizeof added.storey_name, kAddedName);
  added.storey_height = distance;
  Wkibo w = grd_grid_read_record0<Wkibo>(F_WKIBO);
  if (ask("地上階として追加しますか？"))
    ++w.above;
  else if (ask("地下階として追加しますか？"))
    ++w.basement;
  else
    ++w.penthouse;
  // With 5 levels, 6 rows and level 2 picked, the new row is row 3. In the 7 rows that result, row
  // 3 belongs to level 2 and row 2 to the new level 3, which keeps the storey that stood on level
  // 2.
  const int32_t at = std::clamp<int32_t>(old.levels - level, 0, rows);
  std::memmove(&k[at + 1], &k[at], static_cast<size_t>(rows - at) * sizeof(Wkai));
  k[at] = added;
  // The row put in is the new storey on the picked level, which keeps its own name; the new
  // level above it is the one that is named anew and carries the storey that stood there.
  if (at > 0) std::swap(k[at].level_name, k[at - 1].level_name);
  write_rows(F_WKAI, k, rows + 1);
  iifree(k);

  m.rcnt = nr;
  store_counts(w);
  const int32_t offsets[3] = {0, 0, distance};
  return finish_insertion(old, a, grd_axis::level, static_cast<int16_t>(level), 0, offsets);
}

int16_t insert_line(const int16_t pos[3]) {
  SesModel& m = ses_model();
  const Rcnt old = m.rcnt;
  // An even y means that the segment runs along Y and so lies on an X line.
  const bool x_line = (pos[1] & 1) == 0;
  const int line = x_line ? pos[0] : pos[1];
  const char* first_side = x_line ? "右" : "上";
  const char* other_side = x_line ? "左" : "下";
  const std::string name = shown_name(x_line ? x_line_name(line / 2) : y_line_name(line / 2));
  int32_t distance = 0;
  if (!ask_distance(plat::sformat("%s 通りからの水平,垂直距離？(mm)", name.c_str()), &distance)) return 0;
  const int16_t side =
      ask(plat::sformat("%s 通りの%s側に追加しますか？", name.c_str(), first_side)) ? grd_side::after : grd_side::before;
  if (!ask(plat::sformat("%s側に追加します.", side == grd_side::after ? first_side : other_side))) return 0;

  const int16_t table = x_line ? F_WSPX : F_WSPY;
  const int32_t rows = wfc_rcnt(table);
  const int k = (line + 1) / 2;
  if (k < 1 || k > rows || (x_line && side == grd_side::before && line == 1)) {
    fw_notify(kCannot);
    return 0;
  }
  Wsp* spans = read_rows<Wsp>(table, static_cast<int64_t>(rows) + 1);
  if (!spans) {
    fw_trace(kBufferFailure);
    return 0;
  }
  const int16_t axis = x_line ? grd_axis::x_line : grd_axis::y_line;
  const Rcnt nr = grown(old, axis);
  NewArrays a;
  if (!a.allocate(nr)) {
    iifree(spans);
    return 0;
  }

  grd_keep_merged_nodes(0);
  Wkibo w = grd_grid_read_record0<Wkibo>(F_WKIBO);
  (x_line ? w.spans_x : w.spans_y)++;
  std::memmove(&spans[k + 1], &spans[k], static_cast<size_t>(rows - k) * sizeof(Wsp));
  spans[k] = Wsp{};
  spans[k].span_length = distance;
  // The side decides which of the two rows is the new line. After: the new line is at 7000 in that
  // example and the picked one stays at 6000. Before: the new line takes the place at 6000, and
  // the picked one moves to 7000 along with its name.
  if (side == grd_side::after) {
    put_name(spans[k].line_name, sizeof spans[k].line_name, kAddedName);
  } else {
    std::memcpy(spans[k].line_name, spans[k - 1].line_name, sizeof spans[k].line_name);
    put_name(spans[k - 1].line_name, sizeof spans[k - 1].line_name, kAddedName);
  }
  write_rows(table, spans, rows + 1);
  iifree(spans);

  m.rcnt = nr;
  store_counts(w);
  // The offset of the other two directions must be 0, because the old points behind the first new
  // one are shifted in all three scans.
  const int32_t offsets[3] = {x_line ? distance : 0, x_line ? 0 : distance, 0};
  return finish_insertion(old, a, axis, static_cast<int16_t>(line), side, offsets);
}

// ---- command 901's pass over the changed grid

// A special-load run that would reach past the last span ends at it; masters that a new
// segment lacks become the standard ones.
void fit_segment(int x, int y, int level, const IdSeg& c) {
  WSeg* s = pld_segment(x, y, level);
  if (!s) return;
  const Rcnt& r = ses_model().rcnt;
  const bool along_y = (y & 1) == 0;
  const int at = along_y ? y : x, cells = along_y ? r.cells_y : r.cells_x;
  for (int k = 0; k < 4; ++k) {
    if (!(c.flags & kSpecialLoadFlags[k])) continue;
    const uint32_t word = static_cast<uint32_t>(s->special_load[k]);
    // The upper half of the word is the number of further spans that the load covers, the lower
    // half is kept as it is. A run of 0 stays on its own segment and needs no fitting.
    int n = static_cast<int16_t>(word >> 16);
    if (n == 0) continue;
    // The last span is at cells - 3. With 9 cells, a run of 4 from cell 2 would reach cell 10; it
    // is cut to (9 - 3 - 2) / 2 = 2 and ends at cell 6.
    if (at + 2 * n >= cells - 2) {
      n = (cells - 3 - at) / 2;
      s->special_load[k] = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(n)) << 16) | (word & 0xFFFFu));
    }
  }
  // Inserted records start as zeros, so this gives them valid masters; numbers already entered are
  // left alone.
  for (int32_t* master : {&s->mlwll, &s->mlgir, &s->mhiwll})
    if (*master == 0) *master = 1;
}

// The region of an owner panel derived again over the changed grid.
void refit_region(int x, int y, int level, const IdSeg& c) {
  SSeg* p = pld_panel(x, y, level);
  if (!p) return;
  int16_t owner[3], far[3];
  set_cell_pos(owner, x, y, level);
  // The stored far corner is needed for the first marking call. Only then is the extent derived
  // anew, and the region marked with it and stored, so the order of the three calls matters.
  set_cell_pos(far, p->ref_x_index, p->ref_y_index, level);
  slb_mark_region(0, owner, far);
  slb_region_extent(owner, far);
  slb_mark_region(1, owner, far);
  p->ref_x_index = far[0];
  p->ref_y_index = far[1];
  if (c.flags & panel_flag::small_beams) slb_fit_small_beams(owner, far);
}

// The first pass turns the "inserted" kind back into the kind that belongs to the position; it
// must come after the placing, which depends on that mark. It finishes the whole grid before the
// second pass, which picks segments and panels by kind and so also reaches the new ones.
void after_structure_change() {
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  for (int l = 0; l < r.levels; ++l)
    for (int y = 0; y < r.cells_y; ++y)
      for (int x = 0; x < r.cells_x; ++x) m.cells[ses_cell_index(x, y, l)].kind = ses_cell_kind(x, y);
  for (int l = 0; l < r.levels; ++l)
    for (int y = 1; y < r.cells_y - 1; ++y)
      for (int x = 1; x < r.cells_x - 1; ++x) {
        const IdSeg& c = m.cells[ses_cell_index(x, y, l)];
        if (c.kind == cell_kind::segment)
          fit_segment(x, y, l, c);
        else if (c.kind == cell_kind::panel && (c.flags & kRegionOwner))
          refit_region(x, y, l, c);
      }
}

// ---- compaction

// Fills the holes of one record table: records no cell refers to are marked, then the
// records beyond the new end move into the holes and their cells follow. Returns whether
// anything was not in use.
template <typename Rec, typename Mark, typename Move>
bool compact(Rec* records, int32_t count, const std::vector<int32_t*>& refs, Mark mark, Move move, bool saved_index) {
  // refs point straight at the record fields of the cells, so writing through them renumbers the
  // cells. The caller drops the stored table and sets the new count when the result is true.
  if (!records || count <= 0) return false;
  std::vector<char> used(static_cast<size_t>(count), 0);
  for (int32_t* ref : refs)
    if (*ref >= 0 && *ref < count) used[static_cast<size_t>(*ref)] = 1;
  int32_t unused = 0;
  for (int32_t i = 0; i < count; ++i)
    if (!used[static_cast<size_t>(i)]) {
      mark(records[i]);
      ++unused;
    }
  // Last index that remains in use. With 6 records of which 1 and 4 are unused it is 3: record 5
  // moves into hole 1, and record 4 lies beyond the end and needs no move.
  const int32_t limit = count - unused - 1;
  SesModel& m = ses_model();
  for (int32_t j = 0; j <= limit && j < count; ++j) {
    if (used[static_cast<size_t>(j)]) continue;
    int32_t* from = nullptr;
    for (int32_t* ref : refs)
      if (*ref > limit && *ref < count) {
        from = ref;
        break;
      }
    if (!from) break;
    // Taken as a value because the loop below overwrites *from with the new number.
    const int32_t old = *from;
    move(old, j);
    used[static_cast<size_t>(j)] = 1;
    // Cells may share a record, so the search does not stop at the first match.
    for (int32_t* ref : refs)
      if (*ref == old) *ref = j;
    // A node cell also holds a record number in own_record. It has to follow the move, or it would
    // lead to a record beyond the new end.
    if (saved_index)
      for (int32_t i = 0; i < m.rcnt.cell_count; ++i)
        if (m.cells[i].own_record == old && m.cells[i].kind == cell_kind::node) m.cells[i].own_record = j;
  }
  return unused > 0;
}

}  // namespace

GrdState& grd_state() { return g_grd; }
void grd_reset_state() { g_grd = GrdState{}; }

// Button 0 deletes, any other button inserts. The change functions return 0 when they refuse or
// the user declines, and then nothing is marked or redrawn. The result of the tool itself is 0 in
// all cases.
int16_t grd_floor_line_tool(int16_t button, const int16_t rect[4]) {
  const int16_t g[4] = {rect[0], rect[1], rect[0], rect[1]};
  int16_t found[6];
  if (pick_cell(button == 0 ? pick_kind::wall_face : pick_kind::segment, g, found) == 0) return 0;
  // The stored tables are brought up to date first, because the change works on tables and arrays
  // together.
  ses_save_model();
  const uint8_t view = ses_state().view_kind;
  if (button == 0) {
    if (!grd_delete_floor_or_line(view, found)) return 0;
    scr_mark_current_change();
    wfc_del(F_KW_STOR);
  } else {
    if (!grd_add_floor_or_line(view, found)) return 0;
    scr_mark_current_change();
  }
  // Must follow both kinds of change before the save, so that no cell is stored with the
  // "inserted" kind and no run or region reaches past the new grid.
  after_structure_change();
  ses_save_model();
  SesState& st = ses_state();
  const Rcnt& r = ses_model().rcnt;
  // The current line or level may have been the one deleted. With 7 cells left, a current X line
  // at cell 7 comes back to cell 5, the last line.
  st.current_x_line = static_cast<int16_t>(std::clamp<int32_t>(st.current_x_line, 1, r.cells_x - 2));
  st.current_y_line = static_cast<int16_t>(std::clamp<int32_t>(st.current_y_line, 1, r.cells_y - 2));
  st.current_level = static_cast<int16_t>(std::clamp<int32_t>(st.current_level, 0, r.levels - 1));
  slb_refit_all();
  // The side panel lists the levels or lines of the view: it follows the new grid.
  scr_story_names();
  scr_redraw_window(1);
  pld_redraw_plan();
  return 0;
}

// In the plan view a grid line goes, in any other view a level. Returns 1 when the grid was
// changed.
int16_t grd_delete_floor_or_line(int16_t view, const int16_t position[3]) {
  wfc_close_all();
  return view == ses_view::plan ? delete_line(position) : delete_level(position[2]);
}

int16_t grd_add_floor_or_line(int16_t view, const int16_t position[3]) {
  wfc_close_all();
  return view == ses_view::plan ? insert_line(position) : insert_level(position[2]);
}

int16_t grd_copy_old_cells_delete(const Rcnt& old, const IdSeg* from, IdSeg* to, int16_t axis, int16_t index,
                                  int16_t side) {
  const Rcnt& r = ses_model().rcnt;
  // The line's own column always goes, with the span column on the chosen side: for a line at cell
  // 3, columns 3 and 4 after it or 2 and 3 before it. A level change does not use this value.
  const int gone = side == grd_side::after ? index : index - 1;  // first of the two columns or rows
  int64_t next = 0;
  const int64_t room = r.cell_count;
  for (int l = 0; l < old.levels; ++l) {
    if (axis == grd_axis::level && l == index) continue;
    for (int y = 0; y < old.cells_y; ++y) {
      if (axis == grd_axis::y_line && (y == gone || y == gone + 1)) continue;
      for (int x = 0; x < old.cells_x; ++x) {
        if (axis == grd_axis::x_line && (x == gone || x == gone + 1)) continue;
        if (next >= room) return 0;
        // Old and new grid run through the cells in the same order, so leaving out the removed
        // ones and packing the rest puts each cell at its new index. The record numbers inside the
        // cells do not change.
        to[next++] = from[x + static_cast<int64_t>(old.cells_x) * (y + static_cast<int64_t>(old.cells_y) * l)];
      }
    }
  }
  return 0;
}

int16_t grd_copy_old_cells_add(const Rcnt& old, const IdSeg* from, IdSeg* to, int16_t axis, int16_t index,
                               int16_t side) {
  const Rcnt& r = ses_model().rcnt;
  // The first of the two new columns, rows or the new level, in new indices.
  const int first = axis == grd_axis::level ? index + 1 : (side == grd_side::after ? index + 1 : index);
  // New records are numbered on from the old ones, which carry() keeps at the front of the arrays.
  // grown() has counted exactly these additions, so the two must change together.
  int32_t counter[3] = {old.node_count, old.segment_count, old.panel_count};
  for (int l = 0; l < r.levels; ++l)
    for (int y = 0; y < r.cells_y; ++y)
      for (int x = 0; x < r.cells_x; ++x) {
        IdSeg& c = cell_of(to, r, x, y, l);
        const int at = axis == grd_axis::x_line ? x : axis == grd_axis::y_line ? y : l;
        const bool fresh = axis == grd_axis::level ? at == first : at == first || at == first + 1;
        if (!fresh) {
          // Cells behind the two new columns come from two columns earlier: with first at 4, the
          // new column 6 is the old column 4.
          const int ox = axis == grd_axis::x_line && x > first ? x - 2 : x;
          const int oy = axis == grd_axis::y_line && y > first ? y - 2 : y;
          const int ol = axis == grd_axis::level && l > first ? l - 1 : l;
          c = from[ox + static_cast<int64_t>(old.cells_x) * (oy + static_cast<int64_t>(old.cells_y) * ol)];
          continue;
        }
        c = IdSeg{};
        // The mark by which Placing tells new points from old ones; after_structure_change removes
        // it.
        c.kind = cell_kind::inserted;
        if (x < 1 || y < 1 || x > r.cells_x - 2 || y > r.cells_y - 2) continue;  // margins: no record
        const uint8_t kind = ses_cell_kind(x, y);
        const int which = kind == cell_kind::node ? 0 : kind == cell_kind::segment ? 1 : 2;
        c.record = counter[which]++;
      }
  return 0;
}

int16_t grd_reset_all_coordinates(const int32_t offsets[3]) {
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  // Name records are numbered afresh: X lines, Y lines, then levels. With 3 X lines, 2 Y lines and
  // 4 levels they get 0 to 2, 3 to 4 and 5 to 8. The records still hold the names of the old order
  // until the placing below rewrites them from the tables.
  int32_t next = 0;
  for (int x = 1; x < r.cells_x - 1; x += 2) m.cells[ses_cell_index(x, 0, 0)].record = next++;
  for (int y = 1; y < r.cells_y - 1; y += 2) m.cells[ses_cell_index(0, y, 0)].record = next++;
  for (int l = 0; l < r.levels; ++l) m.cells[ses_cell_index(0, 0, l)].record = next++;

  const int32_t rows = wfc_rcnt(F_WKAI);
  Wkai* k = read_rows<Wkai>(F_WKAI, rows);
  if (!k) {
    ses_report_error("wkai malloc error");
    return -1;
  }
  // The offsets are in the order x, y, z. The tables must already contain the new row, since the
  // new points take their coordinate from it.
  place_levels(k, rows, Placing{true, offsets[2]});
  iifree(k);
  Wsp *xs = nullptr, *ys = nullptr;
  if (!read_span_tables(&xs, &ys)) return -1;
  place_lines(0, xs, Placing{true, offsets[0]});
  place_lines(1, ys, Placing{true, offsets[1]});
  iifree(xs);
  iifree(ys);
  return 0;
}

// Mode 0 undoes the merges and notes the pairs, any other mode merges them again. The structure
// changes and the compaction run between the two calls, so that they meet nodes with records of
// their own.
int16_t grd_keep_merged_nodes(int16_t mode) {
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  if (!m.cells) return 0;
  if (mode == 0) {
    g_grd.merged_count = 0;
    bool released = false;
    for (int y = 1; y < r.cells_y - 1; y += 2)
      for (int x = 1; x < r.cells_x - 1; x += 2) {
        // The merge bits are read on level 0 only; a pair is noted as a position in plan and holds
        // no level.
        const uint32_t flags = m.cells[ses_cell_index(x, y, 0)].flags;
        int16_t partner[2];
        if (!merge_partner(flags, x, y, partner)) continue;
        if (g_grd.merged_count < kGrdMergedPairs) {
          int16_t* pair = g_grd.merged[g_grd.merged_count++];
          pair[0] = static_cast<int16_t>(x), pair[1] = static_cast<int16_t>(y);
          pair[2] = partner[0], pair[3] = partner[1];
        }
        const int16_t node[2] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
        crd_merge_undo(node);
        released = true;
      }
    if (released) ses_save_model();
    return 0;
  }
  if (g_grd.merged_count == 0) return 0;
  for (int i = 0; i < g_grd.merged_count; ++i) {
    const int16_t* pair = g_grd.merged[i];
    // The noted positions are those before the change. A pair that no longer lies between the
    // margins of the present grid is dropped.
    const bool inside = pair[0] > 0 && pair[0] < r.cells_x - 1 && pair[1] > 0 && pair[1] < r.cells_y - 1 &&
                        pair[2] > 0 && pair[2] < r.cells_x - 1 && pair[3] > 0 && pair[3] < r.cells_y - 1;
    if (inside) crd_merge_check(pair, pair + 2);
  }
  // Emptied so that a second call without a new mode 0 does nothing.
  g_grd.merged_count = 0;
  ses_save_model();
  return 0;
}

int16_t grd_copy_floor_tool(int16_t button, const int16_t point[2]) {
  if (button != 1) return 0;
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  const SesState& st = ses_state();
  const int16_t g[4] = {point[0], point[1], point[0], point[1]};
  int16_t found[6];
  // The picked level stands for the storey below it, and level 0 has none.
  if (pick_cell(pick_kind::wall_face, g, found) == 0 || found[2] == 0) return 0;
  const int source = found[2];

  // The band of the source storey: its line from the first to the last node, levels source
  // and source - 1.
  const bool frame_x = st.view_kind == ses_view::frame_x;
  const int ends[2] = {1, frame_x ? r.cells_x - 2 : r.cells_y - 2};
  const int corners[4][2] = {{ends[0], source}, {ends[1], source}, {ends[1], source - 1}, {ends[0], source - 1}};
  int16_t band[8];
  for (int i = 0; i < 4; ++i) {
    const int x = frame_x ? corners[i][0] : st.current_x_line;
    const int y = frame_x ? st.current_y_line : corners[i][0];
    int32_t w[3] = {0, 0, 0};
    if (const PSeg* n = pld_node(x, y, corners[i][1])) w[0] = n->x, w[1] = n->y, w[2] = n->z;
    v3d_project(w, band + 2 * i);
  }

  const int16_t kept = fw_current_slot();
  fw_select_slot(kPlanSlot);
  // In XOR mode, drawing a band a second time erases it. The loop and the end of this function
  // therefore redraw what is on the screen instead of repainting the plan.
  fw_set_xor(1);
  fw_set_colour(kGrdCopyBandColour);
  fw_fill_polygon(4, band);
  int16_t moving[8];
  bool shown = false;
  int target = -1;
  FwEvent& ev = ses_state().event;
  fw_capture(1, kPlanSlot);
  for (;;) {
    const int code = fw_wait_event(&ev);
    if (code == ev_move && ev.slot == kPlanSlot) {
      if (shown) fw_fill_polygon(4, moving);
      for (int i = 0; i < 4; ++i) {
        moving[2 * i] = band[2 * i];
        // The band follows the pointer vertically only, measured from the point where the tool was
        // started.
        moving[2 * i + 1] = static_cast<int16_t>(band[2 * i + 1] + (ev.y - point[1]));
      }
      fw_fill_polygon(4, moving);
      shown = true;
    } else if (code == ev_right_down || code == ev_right_up || code == ev_close) {
      break;
    } else if (code == ev_left_up) {
      const WindowSlot* plan = fw_slot(kPlanSlot);
      const bool inside = ev.slot == kPlanSlot && ev.x >= 0 && ev.y >= 0 && ev.x < plan->width && ev.y < plan->height;
      const int16_t at[4] = {ev.x, ev.y, ev.x, ev.y};
      int16_t picked[6];
      // Level 0 and the source itself are no targets; target then stays -1, and the tool ends
      // without a question, as it does after a right click.
      if (inside && pick_cell(pick_kind::wall_face, at, picked) != 0 && picked[2] != 0 && picked[2] != source)
        target = picked[2];
      break;
    }
  }
  fw_capture(0, kPlanSlot);
  bool confirmed = false;
  // Asked while both bands are still on the screen, so that the user sees source and target.
  if (target >= 0)
    confirmed = ask(plat::sformat("%s→%sへコピーしますか？", shown_name(level_name(source)).c_str(),
                                  shown_name(level_name(target)).c_str()));
  fw_select_slot(kPlanSlot);
  fw_set_xor(1);
  fw_set_colour(kGrdCopyBandColour);
  if (shown) fw_fill_polygon(4, moving);
  fw_fill_polygon(4, band);
  fw_set_xor(0);
  if (!confirmed) {
    fw_select_slot(kept);
    return 0;
  }

  scr_mark_current_change();
  // Nodes, segments and panels between the margins are copied alike; grd_copy_cell tells them
  // apart. The slabs are refitted once after the last cell, when the target level is complete.
  for (int y = 1; y < r.cells_y - 1; ++y)
    for (int x = 1; x < r.cells_x - 1; ++x) {
      int16_t from[3], to[3];
      set_cell_pos(from, x, y, source);
      set_cell_pos(to, x, y, target);
      grd_copy_cell(from, to);
    }
  slb_refit_all();
  pld_redraw_plan();
  fw_select_slot(kept);
  return 0;
}

int16_t grd_copy_cell(const int16_t source[3], const int16_t target[3]) {
  const IdSeg* s = pld_cell(source[0], source[1], source[2]);
  IdSeg* t = pld_cell(target[0], target[1], target[2]);
  if (!s || !t) return 0;
  // Copied before the record, because the panel case below reads the small-beam flag from the
  // target.
  t->flags = s->flags;
  // The member part of each record: a node's specials and cantilever beams, a segment's
  // words and cantilever-slab sides, a panel's slab and small-beam block; never the points.
  auto copy = [](auto* to, const auto* from, size_t a, size_t b, size_t c) {
    if (!to || !from) return;
    // Copies bytes 0 to a and b to c and leaves the gap between them alone. For a node the gap is
    // bytes 4 to 15, its coordinates; segments and panels have a equal to b and so no gap. The
    // numbers depend on the record layout and must change with it.
    std::memcpy(reinterpret_cast<char*>(to), reinterpret_cast<const char*>(from), a);
    std::memcpy(reinterpret_cast<char*>(to) + b, reinterpret_cast<const char*>(from) + b, c - b);
  };
  switch (s->kind) {
    case cell_kind::node: {
      const PSeg* from = pld_node(source[0], source[1], source[2]);
      copy(grd_grid_node_record(target[0], target[1], target[2]), from, 4, 16, 80);
      break;
    }
    case cell_kind::segment:
      copy(pld_segment(target[0], target[1], target[2]), pld_segment(source[0], source[1], source[2]), 64, 64, 120);
      break;
    case cell_kind::panel: {
      SSeg* to = pld_panel(target[0], target[1], target[2]);
      copy(to, pld_panel(source[0], source[1], source[2]), 64, 64, 216);
      if (to && (t->flags & panel_flag::small_beams)) {
        // The far corner has the same cell indices as in the source but lies on the target's
        // level.
        const int16_t far[3] = {to->ref_x_index, to->ref_y_index, target[2]};
        slb_fit_small_beams(target, far);
      }
      break;
    }
    default:
      break;
  }
  return 0;
}

int16_t grd_optimise_data() {
  wfc_close_all();
  // Merged nodes are separated first, so that the compaction works on the plain cell-to-record
  // assignment; the last step merges them again.
  grd_keep_merged_nodes(0);
  SesModel& m = ses_model();
  Rcnt& r = m.rcnt;
  // These hold addresses inside m.cells, so the cell array must not be replaced while they are in
  // use.
  std::vector<int32_t*> nodes, segments, panels;
  for (int l = 0; l < r.levels; ++l)
    for (int y = 1; y < r.cells_y - 1; ++y)
      for (int x = 1; x < r.cells_x - 1; ++x) {
        IdSeg& c = m.cells[ses_cell_index(x, y, l)];
        switch (ses_cell_kind(x, y)) {
          case cell_kind::node:
            nodes.push_back(&c.record);
            break;
          case cell_kind::segment:
            segments.push_back(&c.record);
            break;
          default:
            if (x >= 2 && x <= r.cells_x - 3 && y >= 2 && y <= r.cells_y - 3) panels.push_back(&c.record);
            break;
        }
      }
  const int64_t nx = r.nx, ny = r.ny, L = r.levels;
  bool changed = false;
  // One record for each crossing of lines on each level, the count to which a grid without holes
  // comes down.
  const int32_t full_nodes = static_cast<int32_t>(nx * ny * L);
  if (compact(
          m.nodes, r.node_count, nodes, [](PSeg& p) { p.special_list[0] = kRemovedNode; },
          [&](int32_t from, int32_t to) { m.nodes[to] = m.nodes[from]; }, true)) {
    r.node_count = full_nodes;
    wfc_del(F_P_SEG);
    changed = true;
  }
  const int32_t full_segments = static_cast<int32_t>((nx * (ny - 1) + ny * (nx - 1)) * L);
  if (compact(
          m.segments, r.segment_count, segments, [](WSeg& s) { s.wall_list = kSegRemovedMark; },
          [&](int32_t from, int32_t to) {
            m.segments[to] = m.segments[from];
            // The second segment array shares its index with the first, so both move together and
            // one cell reference serves both.
            if (m.segments2) m.segments2[to] = m.segments2[from];
          },
          false)) {
    r.segment_count = full_segments;
    wfc_del(F_W_SEG);
    wfc_del(F_W_SEG2);
    changed = true;
  }
  const int32_t full_panels = static_cast<int32_t>((nx - 1) * (ny - 1) * L);
  if (compact(
          m.panels, r.panel_count, panels, [](SSeg& s) { s.mark = kSegRemovedMark; },
          [&](int32_t from, int32_t to) { m.panels[to] = m.panels[from]; }, false)) {
    r.panel_count = full_panels;
    wfc_del(F_S_SEG);
    changed = true;
  }
  if (changed) {
    ses_save_model();
    fw_notify(kOptimised);
  }
  grd_keep_merged_nodes(1);
  return changed ? 1 : 0;
}

int16_t grd_reset_heights() {
  if (!ses_model().cells) return 0;  // no grid open: no points to place
  const int32_t rows = wfc_rcnt(F_WKAI);
  Wkai* k = read_rows<Wkai>(F_WKAI, rows);
  if (!k) {
    ses_report_error("wkai malloc error");
    return -1;
  }
  // A default Placing puts all points on their level, also those that had been shifted from it.
  place_levels(k, rows, Placing{});
  iifree(k);
  return 0;
}

int16_t grd_reset_spans() {
  if (!ses_model().cells) return 0;
  Wsp *xs = nullptr, *ys = nullptr;
  if (!read_span_tables(&xs, &ys)) return -1;
  place_lines(0, xs, Placing{});
  place_lines(1, ys, Placing{});
  iifree(xs);
  iifree(ys);
  return 0;
}

// Takes the edited rows while the tables still hold the old ones, and moves the points by the
// difference. It must therefore be called before the editor writes its rows.
int16_t grd_span_sums(const Wsp* x_lines, const Wsp* y_lines) {
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  if (!m.cells) return 0;
  const int32_t counts[2] = {wfc_rcnt(F_WSPX), wfc_rcnt(F_WSPY)};
  Wsp* old[2] = {read_rows<Wsp>(F_WSPX, counts[0]), nullptr};
  if (old[0]) old[1] = read_rows<Wsp>(F_WSPY, counts[1]);
  if (!old[0] || !old[1]) {
    iifree(old[0]);
    fw_trace("svs malloc error\n");
    return -1;
  }
  const Wsp* edited[2] = {x_lines, y_lines};
  for (int axis = 0; axis < 2; ++axis) {
    const int lines = std::min<int32_t>(axis == 0 ? r.nx : r.ny, counts[axis]);
    if (lines < 1 || !edited[axis]) continue;
    set_name(axis == 0 ? x_line_name(0) : y_line_name(0), edited[axis][0].line_name, sizeof(Wsp::line_name));
    int64_t now = 0, before = 0;
    for (int line = 1; line < lines; ++line) {
      ASeg* a = axis == 0 ? x_line_name(line) : y_line_name(line);
      set_name(a, edited[axis][line].line_name, sizeof(Wsp::line_name));
      now += edited[axis][line].span_length;
      before += old[axis][line].span_length;
      const int32_t shift = static_cast<int32_t>(now - before);
      if (shift == 0) continue;
      if (a) a->coordinate += shift;
      const int g = 2 * line + 1;
      const int across = axis == 0 ? r.cells_y : r.cells_x;
      for (int l = 0; l < r.levels; ++l)
        for (int o = 1; o < across - 1; o += 2)
          if (PSeg* n = axis == 0 ? grd_grid_node_record(g, o, l) : grd_grid_node_record(o, g, l)) (axis == 0 ? n->x : n->y) += shift;
    }
  }
  iifree(old[0]);
  iifree(old[1]);
  crd_refit_after_move();
  scr_mark_current_change();
  return 0;
}

// Same method as grd_span_sums for the levels: the table must still hold the old rows, and the
// points are shifted, not reset as grd_reset_heights would do.
int16_t grd_story_sums(const Wkai* rows) {
  SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  if (!m.cells) return 0;
  const int32_t n = wfc_rcnt(F_WKAI);
  Wkai* old = read_rows<Wkai>(F_WKAI, n);
  if (!old) {
    fw_trace("mek malloc error\n");
    return -1;
  }
  if (n >= 2 && rows) {
    set_name(level_name(0), rows[n - 2].level_name, sizeof(Wkai::level_name));
    int64_t now = 0, before = 0;
    int32_t shift = 0;
    for (int j = 1; j <= n - 2 && j < r.levels; ++j) {
      // The storey under level j is one row below the row of the level itself. With 6 rows, level
      // 1 takes its name from row 3 and moves by the change of the height in row 4.
      const int32_t i = n - 1 - j;
      set_name(level_name(j), rows[n - 2 - j].level_name, sizeof(Wkai::level_name));
      now += rows[i].storey_height;
      before += old[i].storey_height;
      shift = static_cast<int32_t>(now - before);
      if (shift == 0) continue;
      if (ASeg* a = level_name(j)) a->coordinate += shift;
      for (int y = 1; y < r.cells_y - 1; y += 2)
        for (int x = 1; x < r.cells_x - 1; x += 2)
          if (PSeg* p = grd_grid_node_record(x, y, j)) p->z += shift;
    }
    m.rcnt.height += shift;
  }
  iifree(old);
  scr_mark_current_change();
  return 0;
}

PSeg* grd_node(int x, int y, int level) { return grd_grid_node_record(x, y, level); }

ASeg* grd_name_record(int16_t axis, int m) {
  return axis == grd_axis::x_line ? x_line_name(m) : axis == grd_axis::y_line ? y_line_name(m) : level_name(m);
}

int16_t grd_view_cells(int16_t low[3], int16_t high[3]) {
  PldState& p = pld_state();
  const int16_t wide = p.wide;
  // The range is wanted with wide at 0; the plan's own value is put back afterwards, so its next
  // drawing is not affected.
  p.wide = 0;
  pld_view_cell_range(low, high);
  p.wide = wide;
  return 0;
}
