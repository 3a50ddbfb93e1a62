// Plan grid model: opening, creating, numbering, saving and freeing the grid arrays.
#include "input/ses_model.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_scale_dialog.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/webase.h"
#include "input/lst_list.h"
#include "input/scr_command.h"
#include "input/ses_main.h"
#include "input/ses_state.h"
#include "input/sty_editors.h"
#include "input/sty_storey_wise.h"

namespace {

SesModel g_model;

constexpr int kScaleTexts = 10;     // text items handed to the building-scale dialog
constexpr int kSesModelScaleTextBytes = 35;
constexpr char kNewName[] = "UnName";
constexpr uint8_t kUnitsSi = 1;
// Masters and wall-column setting of every inner segment of a new grid.
constexpr int32_t kNewMaster = 1;
constexpr int32_t kNewWallColumn = 3;

// Reads record 0 of a table into rec when the table's records are of that size (the
// storage layer gives them so whatever size the file holds); else the record stays as it was.
template <typename T>
void ses_model_read_record0(int16_t id, T& rec) {
  if (wfc_rcnt(id) > 0 && wfc_rsize(id) == static_cast<int32_t>(sizeof(T))) wfc_read(id, 0, 1, &rec);
}

// Writes n records of size bytes from record 0. A table file that holds records of another
// size is written anew in this size: the records were read from it, so they are saved whole.
void write_records(int16_t id, int32_t n, const void* data, size_t size) {
  if (wfc_file_rsize(id) != static_cast<int32_t>(size)) wfc_del(id);
  wfc_writ(id, 0, n, data);
}

// Reads as many records as the table has, at most n, when its record size is size.
void read_records(int16_t id, int32_t n, void* data, size_t size) {
  if (wfc_rsize(id) != static_cast<int32_t>(size)) return;
  int32_t have = wfc_rcnt(id);
  if (have > n) have = n;
  if (have > 0) wfc_read(id, 0, have, data);
}

// A zero-filled array of n records, or null when n is not positive or too large.
template <typename T>
T* alloc_array(int32_t n) {
  if (n <= 0 || static_cast<uint64_t>(n) > std::numeric_limits<int32_t>::max() / sizeof(T)) return nullptr;
  return static_cast<T*>(iimalloc(static_cast<size_t>(n) * sizeof(T)));
}

// A grid-line or level deletion leaves the records of the removed cells in their tables
// until the data optimisation compacts them, so a stored record count may exceed the
// formula: it is kept when the table holds that many records of its size.
void keep_uncompacted(Rcnt& r, const Rcnt& stored) {
  struct Count {
    int32_t* count;
    int32_t was;
    int16_t id;
    size_t size;
  };
  const Count counts[] = {{&r.node_count, stored.node_count, F_P_SEG, sizeof(PSeg)},
                          {&r.segment_count, stored.segment_count, F_W_SEG, sizeof(WSeg)},
                          {&r.panel_count, stored.panel_count, F_S_SEG, sizeof(SSeg)},
                          {&r.name_count, stored.name_count, F_A_SEG, sizeof(ASeg)}};
  for (const Count& c : counts)
    if (*c.count > 0 && c.was > *c.count && wfc_rsize(c.id) == static_cast<int32_t>(c.size) &&
        c.was <= wfc_rcnt(c.id))
      *c.count = c.was;
}

int16_t count_of(const char* text) { return static_cast<int16_t>(std::atoi(text)); }

// Builds the project, output scale and grid-count records of a new project from the
// building-scale dialog; false when the dialog ended without a name.
bool create_project_records(SesModel& m) {
  char texts[kScaleTexts][kSesModelScaleTextBytes] = {};
  std::strcpy(texts[fw_scale::name], kNewName);
  for (int i = fw_scale::above; i <= fw_scale::spans_y; ++i) std::strcpy(texts[i], "0");
  char* items[fw_scale::count];
  for (int i = 0; i < fw_scale::count; ++i) items[i] = texts[i];
  fw_scale_dialog(0, items);
  if (texts[fw_scale::name][0] == 0) return false;

  Wkibo w{};
  std::string name = plat::sjis_cut(texts[fw_scale::name], kProjectNameMax);
  std::memcpy(w.name, name.data(), name.size());
  w.above = count_of(texts[fw_scale::above]);
  w.basement = count_of(texts[fw_scale::basement]);
  w.penthouse = count_of(texts[fw_scale::penthouse]);
  w.spans_x = count_of(texts[fw_scale::spans_x]);
  w.spans_y = count_of(texts[fw_scale::spans_y]);
  w.unit_flag = kUnitsSi;
  wfc_writ(F_WKIBO, 0, 1, &w);
  m.project = w;

  Webase e{};
  std::memcpy(e.name, name.data(), name.size());
  ses_fill_report_name(e, name);
  ses_scale_counts(w, e);
  wfc_writ(F_WEBASE, 0, 1, &e);

  Rcnt r{};
  r.nx = static_cast<int16_t>(w.spans_x + 1);
  r.ny = static_cast<int16_t>(w.spans_y + 1);
  r.above = w.above;
  r.basement = w.basement;
  r.penthouse = w.penthouse;
  r.levels = static_cast<int16_t>(w.above + w.basement + w.penthouse + 1);
  ses_grid_counts(r);
  m.rcnt = r;
  return true;
}

// Inner cells of a new grid: node state "X" on nodes, the standard masters and wall-column
// setting on segments.
void mark_new_grid(SesModel& m) {
  const Rcnt& r = m.rcnt;
  for (int lv = 0; lv < r.levels; ++lv)
    for (int y = 1; y <= r.cells_y - 2; ++y)
      for (int x = 1; x <= r.cells_x - 2; ++x) {
        IdSeg& c = m.cells[ses_cell_index(x, y, lv)];
        const uint8_t kind = ses_cell_kind(x, y);
        if (kind == cell_kind::node) {
          c.flags |= node_flag::state_x;
        } else if (kind == cell_kind::segment && c.record >= 0 && c.record < r.segment_count) {
          WSeg& s = m.segments[c.record];
          s.mlwll = kNewMaster;
          s.mlgir = kNewMaster;
          s.mhiwll = kNewMaster;
          s.wall_column = kNewWallColumn;
        }
      }
}

}  // namespace

SesModel& ses_model() { return g_model; }

void ses_scale_counts(const Wkibo& w, Webase& e) {
  e.above = w.above;
  e.basement = w.basement;
  e.penthouse = w.penthouse;
  e.spans_x = w.spans_x;
  e.spans_y = w.spans_y;
}

bool ses_fill_report_name(Webase& e, const std::string& name) {
  const char* f = e.project_name;
  const size_t used = strnlen(f, sizeof e.project_name);
  for (size_t i = 0; i < used; ++i)
    if (f[i] != ' ') return false;
  const size_t n = name.size() < sizeof e.project_name ? name.size() : sizeof e.project_name - 1;
  std::memset(e.project_name, 0, sizeof e.project_name);
  std::memcpy(e.project_name, name.data(), n);
  return true;
}

void ses_grid_counts(Rcnt& r) {
  const int64_t nx = r.nx, ny = r.ny, lv = r.levels;
  const int64_t limit = std::numeric_limits<int32_t>::max();
  auto fit = [&](int64_t v) { return static_cast<int32_t>(v < 0 || v > limit ? -1 : v); };
  r.cells_x = fit(2 * nx + 1);
  r.cells_y = fit(2 * ny + 1);
  r.cell_levels = fit(lv);
  // A grid without lines or levels has no cells at all: its counts cannot be allocated.
  const bool empty = nx < 1 || ny < 1 || lv < 1;
  r.cell_count = empty ? -1 : fit((2 * nx + 1) * (2 * ny + 1) * lv);
  r.node_count = empty ? -1 : fit(nx * ny * lv);
  r.segment_count = empty ? -1 : fit(((nx - 1) * ny + nx * (ny - 1)) * lv);
  r.panel_count = empty ? -1 : fit((nx - 1) * (ny - 1) * lv);
  r.name_count = empty ? -1 : fit(nx + ny + lv);
}

int16_t ses_open_model() {
  SesModel& m = g_model;
  SesState& st = ses_state();
  std::memset(&m.status, 0, sizeof m.status);
  // A project whose tables do not fit their layouts is not opened: nothing of it is read,
  // so nothing of it could be saved over it. Nor is a project that holds a plan without its
  // scale record offered as a new one.
  if (fw_refuse_damaged_project() >= 0) return -3;
  if (wfc_stored_rcnt(F_WKIBO) <= 0 && (wfc_stored_rcnt(F_RCNT) > 0 || wfc_stored_rcnt(F_IDSEG) > 0)) {
    fw_refuse(fw_damaged_text(F_WKIBO).c_str());
    return -3;
  }
  const bool existing = wfc_rcnt(F_WKIBO) > 0;
  if (existing) {
    m.project = Wkibo{};
    m.rcnt = Rcnt{};
    ses_model_read_record0(F_WKIBO, m.project);
    m.project.name[kProjectNameMax] = 0;
    ses_model_read_record0(F_RCNT, m.rcnt);
    ses_model_read_record0(F_CCPM, m.status);
    // The array sizes and every cell index follow from the line and level counts; counts in
    // the file that disagree with them would let the arrays be smaller than the grid.
    const Rcnt stored = m.rcnt;
    ses_grid_counts(m.rcnt);
    keep_uncompacted(m.rcnt, stored);
  } else if (!create_project_records(m)) {
    return -2;
  }

  m.rcnt.data_version = kSesDataVersion;
  ses_set_title(&m.project);

  const Rcnt& r = m.rcnt;
  if (!(m.cells = alloc_array<IdSeg>(r.cell_count))) {
    ses_report_error("idseg malloc error");
    return -1;
  }
  if (!(m.nodes = alloc_array<PSeg>(r.node_count))) {
    ses_report_error("p_seg malloc error");
    return -1;
  }
  if (!(m.segments = alloc_array<WSeg>(r.segment_count))) {
    ses_report_error("w_seg malloc error");
    return -1;
  }
  if (!(m.segments2 = alloc_array<WSeg2>(r.segment_count))) {
    ses_report_error("w_seg2 malloc error");
    return -1;
  }
  if (!(m.panels = alloc_array<SSeg>(r.panel_count))) {
    ses_report_error("s_seg malloc error");
    return -1;
  }
  if (!(m.names = alloc_array<ASeg>(r.name_count))) {
    ses_report_error("a_seg malloc error");
    return -1;
  }

  if (existing) {
    for (const SesArray& a : ses_model_arrays()) read_records(a.table, a.count, a.data, a.size);
  } else {
    ses_number_cells();
    sty_edit_wkai();
    sty_edit_spans();
    sty_default_records();
    mark_new_grid(m);
  }
  // A new project starts with, and an older one is mended to, a record in every settings
  // table that the programs read without the form ever having been opened.
  scr_default_settings_records();

  st.view_kind = ses_view::plan;
  st.current_x_line = 1;
  st.current_y_line = 1;
  st.current_level = static_cast<int16_t>(r.levels - 1);
  return 0;
}

int16_t ses_number_cells() {
  SesModel& m = g_model;
  const Rcnt& r = m.rcnt;
  if (!m.cells) return 0;
  const int X = r.cells_x, Y = r.cells_y, L = r.levels;
  auto cell = [&](int x, int y, int lv) -> IdSeg& { return m.cells[ses_cell_index(x, y, lv)]; };

  int32_t next = 0;
  for (int lv = 0; lv < L; ++lv)
    for (int y = 1; y <= Y - 2; y += 2)
      for (int x = 1; x <= X - 2; x += 2) {
        cell(x, y, lv).kind = cell_kind::node;
        cell(x, y, lv).record = next++;
      }

  next = 0;
  for (int lv = 0; lv < L; ++lv) {
    for (int y = 1; y <= Y - 2; y += 2)
      for (int x = 0; x <= X - 1; x += 2) {
        IdSeg& c = cell(x, y, lv);
        c.kind = cell_kind::segment;
        c.record = (x >= 2 && x <= X - 3) ? next++ : 0;
      }
    for (int x = 1; x <= X - 2; x += 2)
      for (int y = 0; y <= Y - 1; y += 2) {
        IdSeg& c = cell(x, y, lv);
        c.kind = cell_kind::segment;
        c.record = (y >= 2 && y <= Y - 3) ? next++ : 0;
      }
  }

  next = 0;
  for (int lv = 0; lv < L; ++lv)
    for (int y = 0; y <= Y - 1; y += 2)
      for (int x = 0; x <= X - 1; x += 2) {
        IdSeg& c = cell(x, y, lv);
        c.kind = cell_kind::panel;
        c.record = (x >= 2 && x <= X - 3 && y >= 2 && y <= Y - 3) ? next++ : 0;
      }

  next = 0;
  for (int x = 1; x <= X - 2; x += 2) cell(x, 0, 0).record = next++;
  for (int y = 1; y <= Y - 2; y += 2) cell(0, y, 0).record = next++;
  for (int lv = 0; lv < L; ++lv) cell(0, 0, lv).record = next++;
  return 0;
}

std::array<SesArray, 6> ses_model_arrays() {
  SesModel& m = g_model;
  const Rcnt& r = m.rcnt;
  return {{{F_IDSEG, m.cells, r.cell_count, sizeof(IdSeg)},
           {F_P_SEG, m.nodes, r.node_count, sizeof(PSeg)},
           {F_W_SEG, m.segments, r.segment_count, sizeof(WSeg)},
           {F_W_SEG2, m.segments2, r.segment_count, sizeof(WSeg2)},
           {F_S_SEG, m.panels, r.panel_count, sizeof(SSeg)},
           {F_A_SEG, m.names, r.name_count, sizeof(ASeg)}}};
}

int16_t ses_save_model() {
  ses_wait_for_readers();  // nothing is written while the output program still holds the project
  SesModel& m = g_model;
  for (const SesArray& a : ses_model_arrays()) {
    if (!a.data) return 0;
    write_records(a.table, a.count, a.data, a.size);
  }
  write_records(F_RCNT, 1, &m.rcnt, sizeof m.rcnt);
  write_records(F_CCPM, 1, &m.status, sizeof m.status);
  wfc_curno(ses_state().current_project);
  // The save stands whole or not at all: the headers, then the commit.
  wfc_close_all();
  wfc_commit();
  return 0;
}

int16_t ses_free_model() {
  SesModel& m = g_model;
  lst_close();
  sty_close_story_select();
  iifree(m.cells);
  iifree(m.nodes);
  iifree(m.segments);
  iifree(m.segments2);
  iifree(m.panels);
  iifree(m.names);
  m.cells = nullptr;
  m.nodes = nullptr;
  m.segments = nullptr;
  m.segments2 = nullptr;
  m.panels = nullptr;
  m.names = nullptr;
  SesState& st = ses_state();
  isfree(st.panel_list);
  st.panel_list = nullptr;
  return 0;
}
