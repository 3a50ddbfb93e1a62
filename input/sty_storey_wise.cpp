// Storey-wise table input: the tables with one record per level or per storey, their default
// records and their selection window.
#include "input/sty_storey_wise.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/o_wari.h"
#include "common/tables/s_s.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"
#include "input/ifm_form.h"
#include "input/lst_list.h"
#include "input/scr_command.h"
#include "input/scr_screen.h"
#include "input/ses_main.h"
#include "input/ses_state.h"

// Supplies default records for the tables listed here, keeps their record counts in step with the
// building's levels, and runs a window for picking a storey, level or grid line and editing its
// record. sty_story_select loads the names into one shared selection and installs hooks; clicks
// then move the current cell or open its form until sty_close_story_select releases everything.
// The default and resize functions bypass the window and work directly on the tables. In this list
// kind 0 means one record per level and 1 means one fewer, whereas the selection's kind 0 means
// storeys and 1 levels.
const StyStoryTable sty_story_tables[kStyStoryTables] = {
    {F_SO_GS, 0}, {F_KI_WL, 0}, {F_O_WARI, 0}, {F_S_S, 0},     {F_SO_GP, 0},
    {F_KI_MC, 1}, {F_KI_MG, 0}, {F_KI_QI, 0},  {F_KI_HOXY, 1}, {F_WIND, 1},
};

namespace {

// The thresholds and master numbers that both reinforcement choice tables start with.
constexpr int16_t kThresholds[3] = {120, 150, 180};
constexpr int16_t kMasters[4] = {1, 2, 3, 4};

// Applies fill to the record seen as a T; the record need not be aligned for T.
template <typename T, typename F>
void edit_as(void* record, F fill) {
  T r;
  // The record is copied in before fill runs, so fields that fill does not set keep their previous
  // bytes. The buffer must hold at least sizeof(T) bytes, since the whole T is copied both ways.
  std::memcpy(&r, record, sizeof r);
  fill(r);
  std::memcpy(record, &r, sizeof r);
}

template <typename T>
void set_thresholds(T& r) {
  for (int d = 0; d < 2; ++d)
    for (int i = 0; i < 3; ++i) r.threshold[d][i] = kThresholds[i];
}

}  // namespace

// Chooses the record type by table id and overwrites only the fields named in that case. It does
// not clear the rest, so a caller that needs zeros there has to clear the buffer first. An id
// without a case leaves the record unchanged.
void sty_default_story_record(int16_t table, void* record) {
  switch (table) {
    case F_KI_WL:
      edit_as<KiWl>(record, [](auto& r) {
        r.concrete = 1;
      });
      break;
    case F_SO_GS:
      edit_as<SoGs>(record, [](auto& r) {
        r.beam_concrete = 1;
        r.slab_concrete = 1;
      });
      break;
    case F_KI_QI:
      edit_as<KiQi>(record, [](auto& r) {
        for (int d = 0; d < 2; ++d) r.weight[d] = r.ai[d] = r.ci[d] = r.qi[d] = 0.0f;
        r.direct = 0;
      });
      break;
    case F_S_S:
      edit_as<SS>(record, [](auto& r) {
        r.area = 0.00001f;  // a zero area would raise the check's warning on every level
        r.cantilever_area = 0.0f;
        r.computed = 1;
      });
      break;
    case F_O_WARI:
      edit_as<OWari>(record, [](auto& r) {
        // The eight members are arrays, so the list holds pointers into r itself and the loop sets
        // both elements of each to 1.
        float* f[8] = {r.beam_long_moment,   r.beam_long_shear,   r.beam_seismic_moment,   r.beam_seismic_shear,
                       r.column_long_moment, r.column_long_shear, r.column_seismic_moment, r.column_seismic_shear};
        for (float* pair : f) pair[0] = pair[1] = 1.0f;
      });
      break;
    case F_SO_GP:
      edit_as<SoGp>(record, [](auto& r) {
        r.dt[0] = r.dt[1] = 6.0f;
      });
      break;
    case F_WIND:
      edit_as<Wind>(record, [](auto& r) {
        for (int d = 0; d < 2; ++d) r.pressure[d] = r.force_coefficient[d] = r.area[d] = 0.0f;
      });
      break;
    case F_KI_MC:
      edit_as<KiMc>(record, [](auto& r) {
        set_thresholds(r);
        // The last two wall entries share master 3, unlike the shear entries, which run from 1 to
        // 4.
        constexpr int16_t kWallMasters[4] = {1, 2, 3, 3};
        for (int d = 0; d < 2; ++d)
          for (int i = 0; i < 4; ++i) {
            r.shear_master[d][i] = kMasters[i];
            r.wall_master[d][i] = kWallMasters[i];
          }
      });
      break;
    case F_KI_MG:
      edit_as<KiMg>(record, [](auto& r) {
        set_thresholds(r);
        for (int d = 0; d < 2; ++d)
          for (int i = 0; i < 4; ++i) r.beam_master[d][i] = kMasters[i];
      });
      break;
    case F_KI_HOXY:
      edit_as<KiHoxy>(record, [](auto& r) {
        r.force[0] = r.force[1] = 0.0f;
      });
      break;
    default:
      break;
  }
}


// ---- the selection window ----

namespace {

constexpr int16_t kStyStoreyWiseSlot = kFwListSlot;
constexpr int16_t kStyStoreyWiseWindowKind = 5;
constexpr int16_t kStyStoreyWiseWidth = 784, kStyStoreyWiseHeight = 176;
constexpr int16_t kStyStoreyWiseFace = 46, kStyStoreyWiseLight = 1, kStyStoreyWiseAreaFace = 22, kStyStoreyWiseCurrentFace = 23;
constexpr int kStyStoreyWiseColumns = 8, kStyStoreyWiseRows = 8;
// A column is 12 text cells for drawing and 96 pixels for hit testing, 8 pixels per cell. Both
// constants describe the same column and have to change together, or clicks would land on a
// different cell from the one drawn.
constexpr int16_t kStyStoreyWiseColumnCells = 12, kStyStoreyWiseColumnWidth = 96;
constexpr int16_t kButtonLeft = 100, kButtonRight = 180, kButtonBottom = 151, kStyStoreyWiseButtonTop = 168;

struct SelectionKind {
  const char* title;
  const char* suffix;
};
// Indexed by the selection kind: 0 storeys, 1 levels, 2 X grid lines, 3 Y grid lines.
// sty_story_select turns away other values before indexing.
constexpr SelectionKind kKinds[4] = {
    {"階選択", "階 "}, {"層選択", "階 "}, {"Ｘ通り選択", "通 "}, {"Ｙ通り選択", "通 "}};

// Owns the names and record buffers. Assigning a fresh StySelection without calling free_selection
// first would lose both pointers.
StySelection g_sty_storey_wise_sel;

void free_selection() {
  iifree(g_sty_storey_wise_sel.names);
  iifree(g_sty_storey_wise_sel.record);
  g_sty_storey_wise_sel.names = nullptr;
  g_sty_storey_wise_sel.record = nullptr;
}

// Tests against the number of filled cells, not the visible ones, and is false for every index
// while no names are loaded.
bool valid_cell(int i) { return g_sty_storey_wise_sel.names && i >= 0 && i < g_sty_storey_wise_sel.cells; }

// Cells run down a column of eight and then on to the next. Offset 19 from the first cell is
// column 2, row 3, drawn at text position 25, 5. Positions past the last cell show dashes, and a
// cell with an empty name shows blanks. Indexes outside the 64 visible places are ignored.
void sty_storey_wise_draw_cell(int i, bool current) {
  const int offset = i - g_sty_storey_wise_sel.first;
  if (offset < 0 || offset >= kStyStoreyWiseColumns * kStyStoreyWiseRows) return;
  std::string text;
  if (!valid_cell(i))
    text = "|----------|";
  else if (g_sty_storey_wise_sel.names[i].name[0] == 0)
    text = "|          |";
  else
    text = plat::sformat("| %s%s |", g_sty_storey_wise_sel.names[i].name, kKinds[g_sty_storey_wise_sel.kind].suffix);
  fw_set_colour(kStyStoreyWiseLight);
  fw_set_bkcolour(current ? kStyStoreyWiseCurrentFace : kStyStoreyWiseAreaFace);
  fw_cell_text(static_cast<int16_t>(kStyStoreyWiseColumnCells * (offset / kStyStoreyWiseRows) + 1), static_cast<int16_t>(offset % kStyStoreyWiseRows + 2),
               text.c_str());
}

void draw_cells() {
  fw_select_slot(kStyStoreyWiseSlot);
  for (int k = 0; k < kStyStoreyWiseColumns * kStyStoreyWiseRows; ++k) sty_storey_wise_draw_cell(g_sty_storey_wise_sel.first + k, g_sty_storey_wise_sel.first + k == g_sty_storey_wise_sel.current);
}

bool sty_storey_wise_in_list_area(const FwEvent& ev) { return ev.x > 6 && ev.x <= 778 && ev.y > 14 && ev.y < 144; }

// Selects the cell under the press; a position past the last cell only sounds the alert.
void sty_storey_wise_select_at(const FwEvent& ev) {
  // Mouse y grows upwards while rows count downwards, hence the subtraction. With first at 0, a
  // press at x 200, y 100 gives column 192 / 96 = 2, so 16, then 16 - 6 + 8 = 18, which is column
  // 2, row 2.
  const int i = (ev.x - 8) / kStyStoreyWiseColumnWidth * kStyStoreyWiseRows + g_sty_storey_wise_sel.first - ev.y / 16 + kStyStoreyWiseRows;
  if (!valid_cell(i)) {
    fw_alert();
    return;
  }
  fw_select_slot(kStyStoreyWiseSlot);
  // The old cell is repainted in the plain face before current changes, because afterwards its
  // index is gone and it would stay highlighted.
  sty_storey_wise_draw_cell(g_sty_storey_wise_sel.current, false);
  g_sty_storey_wise_sel.current = static_cast<int16_t>(i);
  sty_storey_wise_draw_cell(g_sty_storey_wise_sel.current, true);
  // Stored counting from 1, which leaves 0 free for the value that closing the window sets.
  scr_edit_mode().current_value = static_cast<int16_t>(i + 1);
}

// Edits the record of the current cell in its form and writes it back in place.
void open_cell() {
  StySelection& s = g_sty_storey_wise_sel;
  if (!valid_cell(s.current) || !s.record) return;
  lst_draw_button(0, 1);
  const int16_t r = s.names[s.current].record;
  // The record is read afresh each time, so the form starts from what the table holds now rather
  // than from the cell edited before.
  wfc_read(s.table, r, 1, s.record);
  auto hook = scr_test_hooks().open_form;
  if (hook)
    hook(1, s.form, s.record, s.record_size);
  else
    ifm_open_form(1, s.form, s.record, s.record_size);
  wfc_writ(s.table, r, 1, s.record);
  // The window may have been closed while the form was up; then there is nothing left to redraw.
  if (!fw_slot_open(kStyStoreyWiseSlot)) return;
  draw_cells();
  lst_draw_button(0, 0);
}

// The names of the cells: storeys or levels of the storey table, or grid lines.
int32_t read_names(int16_t kind, StyName* names, int32_t capacity, const void* rows) {
  int32_t cells = 0;
  if (kind <= 1) {
    const auto* k = static_cast<const Wkai*>(rows);
    const int32_t levels = capacity - 1;  // every storey-table row but the foundation row
    cells = kind == 0 ? levels - 1 : levels;
    for (int32_t i = 0; i < cells; ++i) {
      const char* field = kind == 0 ? k[i + 1].storey_name : k[i].level_name;
      std::memcpy(names[i].name, field, strnlen(field, sizeof k[i].level_name));
    }
  } else {
    const auto* s = static_cast<const Wsp*>(rows);
    cells = capacity;
    for (int32_t i = 0; i < cells; ++i)
      std::memcpy(names[i].name, s[i].line_name, strnlen(s[i].line_name, sizeof s[i].line_name));
  }
  return cells < 0 ? 0 : cells;
}

}  // namespace

StySelection& sty_selection() { return g_sty_storey_wise_sel; }

// Opens the window, builds the selection and fills an empty target table with defaults. Returns 0,
// also for an unknown kind, which opens nothing, and -1 when memory runs out. The hooks are
// installed last, so they are not set by a call that fails.
int16_t sty_story_select(int16_t kind, int16_t table, const char* name) {
  if (kind < 0 || kind > 3) return 0;
  const ScrLayout& layout = ses_state().layout;
  fw_open_window(kStyStoreyWiseSlot, static_cast<int16_t>(layout.list_x), static_cast<int16_t>(layout.list_y), kStyStoreyWiseWidth, kStyStoreyWiseHeight,
                 kStyStoreyWiseWindowKind, kKinds[kind].title);
  fw_select_slot(kStyStoreyWiseSlot);
  fw_set_colour(kStyStoreyWiseFace);
  fw_fill_box(0, 0, kStyStoreyWiseWidth, kStyStoreyWiseHeight);

  free_selection();
  g_sty_storey_wise_sel = StySelection{};
  StySelection& s = g_sty_storey_wise_sel;
  s.kind = kind;
  s.table = table;
  std::snprintf(s.form, sizeof s.form, "%s", name);
  const int32_t rsize = wfc_rsize(table);
  // A size outside the int16_t range becomes 0, which also skips the default filling below. At
  // least one byte is still requested, so a null result means that memory ran out.
  s.record_size = static_cast<int16_t>(rsize > 0 && rsize <= INT16_MAX ? rsize : 0);
  s.record = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(s.record_size > 0 ? s.record_size : 1)));
  if (!s.record) {
    ses_report_error("ctl.data malloc error");
    return -1;
  }
  const int16_t source = kind <= 1 ? F_WKAI : kind == 2 ? F_WSPX : F_WSPY;
  const size_t source_size = kind <= 1 ? sizeof(Wkai) : sizeof(Wsp);
  int32_t count = wfc_rcnt(source);
  // A stored record size that differs from the struct would make every row misread, and cell
  // numbers are int16_t, so either mismatch gives an empty list instead.
  if (wfc_rsize(source) != static_cast<int32_t>(source_size) || count > INT16_MAX) count = 0;
  s.names = static_cast<StyName*>(iimalloc(sizeof(StyName) * static_cast<size_t>(count > 0 ? count : 1)));
  void* rows = iimalloc(source_size * static_cast<size_t>(count > 0 ? count : 1));
  if (!s.names || !rows) {
    iifree(rows);
    ses_report_error("ftbl malloc error");
    return -1;
  }
  if (count > 0) wfc_read(source, 0, count, rows);
  // Cell i stands for record i of the target table, whichever name source is used; open_cell reads
  // and writes through this number.
  for (int32_t i = 0; i < count; ++i) s.names[i].record = static_cast<int16_t>(i);
  s.count = static_cast<int16_t>(count);
  s.cells = static_cast<int16_t>(read_names(kind, s.names, count, rows));
  iifree(rows);

  // An empty table gets one default record per cell, so that each cell has a record to edit. The
  // buffer is cleared first because the defaults set only some fields. A table that already has
  // records is left as it is.
  if (wfc_rcnt(table) == 0 && s.record_size > 0) {
    std::memset(s.record, 0, static_cast<size_t>(s.record_size));
    sty_default_story_record(table, s.record);
    for (int16_t i = 0; i < s.cells; ++i) wfc_writ(table, i, 1, s.record);
  }
  scr_set_window_hook(kStyStoreyWiseSlot, sty_draw_story_select);
  scr_set_list_click_hook(kStyStoreyWiseSlot, sty_story_click);
  sty_draw_story_select();
  return 0;
}

// Serves as the window's redraw hook as well as the first draw. The cells are skipped when no
// names are loaded.
int16_t sty_draw_story_select() {
  lst_draw_area();
  lst_draw_button(0, 0);
  if (g_sty_storey_wise_sel.names) draw_cells();
  return 0;
}

// A single press in the list only selects. The button opens whichever cell was selected earlier,
// and a double click selects and opens in one go.
int16_t sty_story_click(FwEvent* event) {
  const FwEvent& ev = *event;
  if (ev.code == ev_left_down) {
    if (sty_storey_wise_in_list_area(ev))
      sty_storey_wise_select_at(ev);
    else if (ev.x >= kButtonLeft && ev.x <= kButtonRight && ev.y > kButtonBottom && ev.y <= kStyStoreyWiseButtonTop)
      open_cell();
  } else if (ev.code == ev_double_click && sty_storey_wise_in_list_area(ev)) {
    sty_storey_wise_select_at(ev);
    open_cell();
  }
  return 0;
}

// The hooks are removed before the selection is freed and the window closed, so neither can be
// called for a window that is going away. The edit mode's pick state is reset too.
int16_t sty_close_story_select() {
  scr_set_window_hook(kStyStoreyWiseSlot, nullptr);
  scr_set_list_click_hook(kStyStoreyWiseSlot, nullptr);
  free_selection();
  g_sty_storey_wise_sel = StySelection{};
  ScrEditMode& mode = scr_edit_mode();
  mode.member_draw = nullptr;
  mode.current_value = 0;
  mode.pick_kind = 0;
  fw_close_window(kStyStoreyWiseSlot);
  return 0;
}

// ---- defaults for every table ----

namespace {

// The zeroed record makes a missing plan count as one level. Three storeys above, one basement and
// no penthouse give 3 + 1 + 0 + 1 = 5 levels, so 5 records for a kind 0 table and 4 for kind 1.
int32_t plan_levels() {
  Wkibo w{};
  if (wfc_rcnt(F_WKIBO) > 0) wfc_read(F_WKIBO, 0, 1, &w);
  return w.above + w.basement + w.penthouse + 1;
}

int32_t records_of(const StyStoryTable& t, int32_t levels) {
  const int32_t n = t.kind == 0 ? levels : levels - 1;
  return n > 0 ? n : 0;
}

}  // namespace

namespace {

// Writes table t anew with `records` default records. false when memory runs out.
bool write_defaults(const StyStoryTable& t, int32_t records) {
  // Without the deletion, old records beyond the new count would remain when the table shrinks.
  wfc_del(t.id);
  const int32_t size = wfc_rsize(t.id);
  auto* record = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(size > 0 ? size : 0)));
  if (!record) {
    fw_trace(plat::sformat("ddadad malloc(%d) erere\n", size).c_str());
    return false;
  }
  sty_default_story_record(t.id, record);
  for (int32_t r = 0; r < records; ++r) wfc_writ(t.id, r, 1, record);
  iifree(record);
  return true;
}

}  // namespace

// Discards whatever the listed tables held. It stops at the first failed allocation, with the
// earlier tables already rewritten.
int16_t sty_default_records() {
  const int32_t levels = plan_levels();
  for (const StyStoryTable& t : sty_story_tables)
    if (!write_defaults(t, records_of(t, levels))) return -1;
  return 0;
}

// Opens or closes a gap of one record at position in each listed table that has records; a nonzero
// insert adds, 0 removes. Empty tables are passed over. Returns -1 when memory runs out, with the
// tables before that point already shifted.
int16_t sty_resize_records(int16_t insert, int16_t position) {
  for (const StyStoryTable& t : sty_story_tables) {
    const int32_t count = wfc_rcnt(t.id);
    if (count <= 0) continue;
    // A per-storey table has no record for the base level: removing there drops its last.
    const int32_t at = insert ? position : std::min<int32_t>(position, count - 1);
    if (at < 0 || at > count) continue;  // nothing there to move
    const int32_t size = wfc_rsize(t.id);
    // Inserting at 2 in five records moves three, and removing 2 moves the two behind it. Removing
    // at 4 from a per-storey table of four is pulled back to 3, so nothing moves and only the
    // count drops.
    const int32_t moved = insert ? count - at : count - at - 1;
    auto* block = static_cast<uint8_t*>(iimalloc(static_cast<size_t>(size) * static_cast<size_t>(moved + 1)));
    if (!block) {
      fw_trace("ddadad malloc erere\n");
      return -1;
    }
    if (insert) {
      // The default goes first in the block with the moved records behind it, so one write from
      // position at both places the new record and shifts the others. Inserting at the very end
      // writes just the default.
      sty_default_story_record(t.id, block);
      if (moved > 0) wfc_read(t.id, at, moved, block + size);
      wfc_writ(t.id, at, moved + 1, block);
      fw_trace(plat::sformat("rec=(%d),(%d)\n", at, moved).c_str());
    } else {
      if (moved > 0) {
        wfc_read(t.id, at + 1, moved, block);
        wfc_writ(t.id, at, moved, block);
      }
      // Moving records down leaves a stale copy of the last one at the end, so the count is
      // lowered directly to cut it off.
      wfc_slot(t.id)->rcount = count - 1;
    }
    iifree(block);
  }
  return 0;
}

// The plan record must already hold the new level counts when this is called: the shifted tables
// are compared with it, and any whose count differs loses its records to defaults. Tables that
// were empty are filled here, since the resize skips them.
int16_t sty_follow_level_change(int16_t insert, int16_t position) {
  if (sty_resize_records(insert, position) != 0) return -1;
  const int32_t levels = plan_levels();
  for (const StyStoryTable& t : sty_story_tables) {
    const int32_t count = wfc_rcnt(t.id), want = records_of(t, levels);
    if (count == want) continue;
    // The table did not follow the levels (it was empty or held another count before): its
    // records no longer belong to known storeys, so it starts again from the defaults.
    wfc_logf("%s: %d records for %d levels, rebuilt with defaults\n", wfc_slot(t.id)->name, count,
             static_cast<int>(levels));
    if (!write_defaults(t, want)) return -1;
  }
  return 0;
}
