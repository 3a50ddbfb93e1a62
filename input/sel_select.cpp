// Project selection screen: the project table, its page, the cursors and their markers, the
// key loop with copy, delete, backup, restore and renumbering, and the unit check.
#include "input/sel_select.h"

#include <bitset>
#include <cstring>
#include <string>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_launch.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkibo.h"
#include "input/scr_screen.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_snapshot.h"
#include "input/ses_state.h"

namespace {

SelState g_sel;

constexpr int kNameAt = 5;
constexpr int kNameCells = 60;
constexpr int kExistsAt = 68;
constexpr int16_t kSelSelectSlot = 0;
constexpr int16_t kWidth = 616, kHeight = 528;
constexpr int16_t kKind = 6;
constexpr int16_t kBackground = 39;
constexpr int16_t kRowColour = 1, kRowBackground = 22;
constexpr int16_t kMarkerColour = 12;
constexpr int16_t kCopyingColour = 19;
constexpr int16_t kListColumn = 5;
constexpr int16_t kCopyColumn = 9;
constexpr int16_t kSelSelectFirstRow = 2;
constexpr int16_t kLastColumn = 69;
constexpr int16_t kMarkerSize = 11;
constexpr int16_t kMarkerFrame = 14;
constexpr char kHelp[] = "（決定:RET  複写:'C'  削除:DEL  終了:ESC）";
constexpr char kEmpty[] = " << 空 き >>";
constexpr char kCopying[] = " コピー中・・・   ";
// Page arrows, framework pixels.
constexpr int16_t kArrowLeft = 565, kArrowRight = 597;
constexpr int16_t kUpBottom = 464, kUpTop = 496;
constexpr int16_t kDownBottom = 15, kDownTop = 47;
constexpr int16_t kLastPage = kSelProjects - kSelPageRows;

namespace key {
constexpr uint8_t comma = ',';
}

char* entry(char* table, int n) { return table + (n - 1) * kSelEntryBytes; }
bool exists(const char* table, int n) { return table[(n - 1) * kSelEntryBytes + kExistsAt] != 0; }
int16_t page_of(int n) { return static_cast<int16_t>(((n - 1) / kSelPageRows) * kSelPageRows); }
bool on_page(int n) { return n > g_sel.page && n <= g_sel.page + kSelPageRows; }
int16_t row_of(int n) { return static_cast<int16_t>((n - 1) % kSelPageRows + kSelSelectFirstRow); }

// The name field of an entry: the name, or the empty text, padded with blanks to 60 cells.
void sel_select_set_name(char* e, std::string_view name) {
  std::memset(e + kNameAt, ' ', kNameCells);
  const size_t n = plat::sjis_cut_len(name, kNameCells);
  std::memcpy(e + kNameAt, name.data(), n);
}

// Record 0 of project n's WKIBO.DAT: -1 when the file cannot be opened, 0 when the record
// cannot be read (w then empty), 1 when read.
int read_project_record(int n, Wkibo& w) {
  wfc_flush();  // the file itself is read: records this program holds go to it first
  FILE* f = plat::file_open(plat::sformat("%szd%03d\\WKIBO.DAT", wfc_datadir(), n), "rb");
  if (!f) return -1;
  w = Wkibo{};
  const bool ok = std::fseek(f, kWfcHeaderSize, SEEK_SET) == 0 && std::fread(&w, sizeof w, 1, f) == 1;
  std::fclose(f);
  if (!ok) w = Wkibo{};
  return ok ? 1 : 0;
}

// The project's name from its WKIBO.DAT; false when the file cannot be opened.
bool read_name(int n, std::string& name) {
  Wkibo w;
  if (read_project_record(n, w) < 0) return false;
  name.assign(w.name, strnlen(w.name, sizeof w.name));
  return true;
}

void draw_row(const char* table, int n) {
  if (!on_page(n)) return;
  char text[kNameAt + kNameCells + 1];
  std::memcpy(text, table + (n - 1) * kSelEntryBytes, sizeof text - 1);
  text[sizeof text - 1] = 0;
  fw_set_colour(kRowColour);
  fw_set_bkcolour(kRowBackground);
  fw_cell_text(kListColumn, row_of(n), text);
}

// Framework point of the middle of a project's row at a column's marker place.
void marker_centre(int n, int16_t column, int16_t* x, int16_t* y) {
  *x = static_cast<int16_t>(8 * column - 16);
  *y = static_cast<int16_t>(kFwCellHeight * row_of(n) + kFwCellHeight / 2);  // device rows from the top
}

void draw_marker(int n, int16_t column, int16_t colour, bool xor_mode) {
  if (!on_page(n)) return;
  int16_t x, y;
  marker_centre(n, column, &x, &y);
  fw_set_xor(xor_mode ? 1 : 0);
  fw_set_colour(colour);
  fw_framed_box(x, y, kMarkerSize, kMarkerSize);
  fw_set_xor(0);
}

// Draws the markers of the cursors as they stand.
void draw_markers() { sel_highlight_row(g_sel.active); }

// Moves the active cursor's marker from project from to project to.
void move_marker(int from, int to) {
  if (g_sel.active) {
    draw_marker(from, kCopyColumn, kMarkerColour, true);
    draw_marker(to, kCopyColumn, kMarkerColour, true);
  } else {
    draw_marker(from, kListColumn, kBackground, false);
    draw_marker(to, kListColumn, kMarkerColour, false);
  }
}

void show_page(const char* table, int16_t page) {
  g_sel.page = page;
  sel_draw_list(table);
  draw_markers();
}

int16_t& active_cursor() { return g_sel.active ? g_sel.target : g_sel.selection; }

void move_cursor(const char* table, int to) {
  int16_t& c = active_cursor();
  const int from = c;
  c = static_cast<int16_t>(to);
  if (!on_page(to)) {
    show_page(table, page_of(to));
    return;
  }
  move_marker(from, to);
}

void leave_copy_mode() {
  draw_marker(g_sel.target, kCopyColumn, kMarkerColour, true);  // removes the target's marker
  g_sel.active = 0;
  g_sel.column = kListColumn;
}

void cancel_copy() {
  leave_copy_mode();
  draw_markers();
}

void confirm_copy(char* table) {
  const int16_t from = g_sel.selection, to = g_sel.target;
  leave_copy_mode();
  if (to != from) {
    // A project in the target is only replaced when the user agrees.
    if (exists(table, to) && !fw_ask("上書きしますか？")) {
      draw_markers();
      return;
    }
    if (!ses_claim_project(to)) {
      draw_markers();
      return;
    }
    if (on_page(to)) {
      fw_set_colour(kCopyingColour);
      fw_set_bkcolour(kRowBackground);
      fw_cell_text(kCopyColumn, row_of(to), kCopying);
    }
    wfc_close_all();
    const int copied = wfc_copy_project(from, to);
    ses_release_project(to);
    if (copied != 0) {
      // Nothing of the copy stands: the row shows what it holds, an empty row's folder gone.
      sel_build_entry(table, to);
      draw_row(table, to);
      draw_markers();
      return;
    }
    entry(table, to)[kExistsAt] = 1;
  }
  std::memcpy(entry(table, to) + kNameAt, entry(table, from) + kNameAt, kNameCells);
  draw_row(table, to);
  draw_markers();
}

void page_arrows(const char* table, const FwEvent& ev) {
  if (ev.x < kArrowLeft || ev.x > kArrowRight) return;
  if (ev.y >= kUpBottom && ev.y <= kUpTop && g_sel.page > 0)
    show_page(table, static_cast<int16_t>(g_sel.page - kSelPageRows));
  else if (ev.y >= kDownBottom && ev.y <= kDownTop && g_sel.page < kLastPage)
    show_page(table, static_cast<int16_t>(g_sel.page + kSelPageRows));
}

// Renumbers the cells of project n, whose lock is held; -1 when the cell array cannot be had.
int16_t renumber_held(int16_t n) {
  wfc_select(n);
  if (fw_refuse_damaged_project() >= 0) return 0;  // renumbering would write over it
  if (wfc_rcnt(F_RCNT) <= 0 || wfc_rsize(F_RCNT) != static_cast<int32_t>(sizeof(Rcnt))) return 0;
  SesModel& m = ses_model();
  const Rcnt kept_rcnt = m.rcnt;
  IdSeg* const kept_cells = m.cells;
  Rcnt r{};
  wfc_read(F_RCNT, 0, 1, &r);
  ses_grid_counts(r);
  IdSeg* cells = r.cell_count > 0 ? static_cast<IdSeg*>(iimalloc(static_cast<size_t>(r.cell_count) * sizeof(IdSeg)))
                                  : nullptr;
  if (!cells) {
    ses_report_error("idseg malloc error");
    return -1;
  }
  if (wfc_rsize(F_IDSEG) == static_cast<int32_t>(sizeof(IdSeg))) {
    const int32_t have = std::min(wfc_rcnt(F_IDSEG), r.cell_count);
    if (have > 0) wfc_read(F_IDSEG, 0, have, cells);
  } else {
    wfc_del(F_IDSEG);  // records of another size: numbered afresh
  }
  m.rcnt = r;
  m.cells = cells;
  ses_number_cells();
  wfc_writ(F_IDSEG, 0, r.cell_count, cells);
  wfc_close_all();
  m.cells = kept_cells;
  m.rcnt = kept_rcnt;
  iifree(cells);
  return 0;
}

// Renumbers the cells of project n; -1 when the cell array cannot be had.
int16_t renumber(int16_t n) {
  wfc_close_all();
  bool made = false;
  if (!ses_claim_project(n, &made)) return 0;
  const int16_t r = renumber_held(n);
  ses_release_project(n, made);
  return r;
}

void delete_project(char* table) {
  const int16_t n = active_cursor();
  if (!exists(table, n)) return;
  if (!on_page(n)) show_page(table, page_of(n));
  if (!fw_ask("削除しますか")) return;
  if (!ses_claim_project(n)) return;
  wfc_close_all();
  if (wfc_delete_project(n) != 0) return;  // nothing deleted (it said why); lets go of the lock
  sel_select_set_name(entry(table, n), kEmpty);
  entry(table, n)[kExistsAt] = 0;
  draw_row(table, n);
  draw_markers();
}

void start_copy(char* table) {
  if (!exists(table, g_sel.selection)) return;
  g_sel.active = 1;
  g_sel.column = kCopyColumn;
  for (int n = 1; n <= kSelProjects; ++n)
    if (!exists(table, n)) {
      g_sel.target = static_cast<int16_t>(n);
      break;
    }
  if (!on_page(g_sel.target))
    show_page(table, page_of(g_sel.target));
  else
    draw_marker(g_sel.target, kCopyColumn, kMarkerColour, true);
}

void restore_project(char* table) {
  const int16_t n = g_sel.selection;
  bool made = false;
  if (!ses_claim_project(n, &made)) return;
  const int restored = wfc_archive(1, n);
  ses_release_project(n, made && restored == -1);
  if (restored == -1) return;
  std::string name;
  read_name(n, name);
  sel_select_set_name(entry(table, n), name);
  entry(table, n)[kExistsAt] = 1;
  show_page(table, g_sel.page);
}

// Row n of the list as an empty number, nothing of it looked for.
char* empty_entry(char* table, int n) {
  char* e = entry(table, n);
  std::memset(e, 0, kSelEntryBytes);
  std::snprintf(e, kNameAt + 1, "|%3d|", n);
  sel_select_set_name(e, kEmpty);
  return e;
}

}  // namespace

SelState& sel_state() { return g_sel; }

void sel_build_entry(char* table, int n) {
  char* e = empty_entry(table, n);
  // A folder whose creation never finished (the program ended in the new project's first
  // dialogs or before its first save) holds no project: what the creation left goes, and
  // the number is free again; so is one whose deletion began. Files replaced together (a
  // restore) are all in place or none.
  if (wfc_creation_unfinished(static_cast<int16_t>(n)) || wfc_deletion_unfinished(static_cast<int16_t>(n)))
    wfc_delete_project(static_cast<int16_t>(n));
  wfc_stage_settle(wfc_project_dir(static_cast<int16_t>(n)));
  std::string name;
  // A folder that holds a table is a project even when its WKIBO cannot be read (its name
  // then shows blank, and opening it names the table): it is never taken as new, which
  // would copy the masters over its tables.
  const bool found = read_name(n, name) || wfc_project_holds_tables(static_cast<int16_t>(n));
  sel_select_set_name(e, found ? std::string_view(name) : std::string_view(kEmpty));
  e[kExistsAt] = found ? 1 : 0;
}

void sel_draw_list(const char* table) {
  fw_set_xor(0);
  fw_set_colour(kBackground);
  fw_fill_box(0, 0, kWidth, kHeight);
  fw_set_colour(0);
  fw_text(120, 500, kHelp);
  for (int r = 0; r < kSelPageRows; ++r) {
    const int n = g_sel.page + r + 1;
    draw_row(table, n);
    int16_t x, y;
    marker_centre(n, kListColumn, &x, &y);
    const int16_t fy = static_cast<int16_t>(fw_slot(kSelSelectSlot)->height - 1 - y);
    scr_draw_frame(static_cast<int16_t>(x - kMarkerFrame / 2), static_cast<int16_t>(fy - kMarkerFrame / 2), kMarkerFrame,
          kMarkerFrame, 0, 1);
  }
  const int16_t cell[2] = {kListColumn, 31};
  int16_t corner[2] = {};
  fw_cell_to_pixel(kSelSelectSlot, cell, corner);
  scr_draw_frame(corner[0], corner[1], 522, 482, 1, 0);
  fw_bmp_draw(kArrowLeft, kUpBottom, ses_bitmap_path("uparr2.bmp"));
  fw_bmp_draw(kArrowLeft, kDownBottom, ses_bitmap_path("dwarr2.bmp"));
}

void sel_highlight_row(int16_t active) {
  if (active) {
    draw_marker(g_sel.selection, kListColumn, kMarkerColour, false);
    draw_marker(g_sel.target, kCopyColumn, kMarkerColour, true);
  } else {
    draw_marker(g_sel.selection, kListColumn, kMarkerColour, false);
  }
}

int16_t sel_key_loop(char* table) {
  SelState& s = g_sel;
  FwEvent& ev = ses_state().event;
  sel_highlight_row(0);
  for (;;) {
    const int code = fw_wait_event(&ev);
    const uint8_t k = ev.key;
    if (code == ev_key) {
      s.last_key = k;
      if (k == fw_key::del) {
        delete_project(table);
      } else if (k == key::comma) {
        if (renumber(s.selection) < 0) return -1;
      } else if ((k == 'C' || k == 'c') && !s.active) {
        start_copy(table);
      } else if ((k == 'F' || k == 'f') && !s.active) {
        restore_project(table);
      } else if ((k == 'H' || k == 'h') && !s.active) {
        wfc_archive(0, s.selection);
      } else if (k == fw_key::up && active_cursor() > 1) {
        move_cursor(table, active_cursor() - 1);
      } else if (k == fw_key::down && active_cursor() < kSelProjects) {
        move_cursor(table, active_cursor() + 1);
      }
    } else if (code == ev_left_down) {
      const int16_t point[2] = {ev.x, ev.y};
      int16_t cell[2] = {};
      fw_pixel_to_cell(kSelSelectSlot, point, cell);
      if (cell[1] >= kSelSelectFirstRow && cell[1] <= kSelSelectFirstRow + kSelPageRows - 1 && cell[0] <= kLastColumn)
        move_cursor(table, s.page + cell[1] - kSelSelectFirstRow + 1);
      else
        page_arrows(table, ev);
    } else if (code == ev_double_click) {
      if (ev.x > kArrowLeft - 1)
        page_arrows(table, ev);
      else if (s.active)
        confirm_copy(table);
      else
        return 0;
    } else if (code == ev_right_up) {
      if (!s.active) return 0;
      cancel_copy();
    } else if (code == ev_key_up && k == s.last_key && (k == fw_key::enter || k == fw_key::escape)) {
      if (s.active) {
        if (k == fw_key::enter)
          confirm_copy(table);
        else
          cancel_copy();
      } else {
        return k == fw_key::enter ? 0 : 1;
      }
    } else if (code == ev_paint) {
      show_page(table, s.page);
    } else if (code == ev_close) {
      if (s.closes++ > 0) return 1;
    }
  }
}

int16_t sel_select_project() {
  SesState& st = ses_state();
  g_sel = SelState{};
  int n = wfc_curno(0);
  if (n < 1 || n > kSelProjects) n = 1;  // a number from the file that names no project folder
  g_sel.selection = static_cast<int16_t>(n);
  g_sel.page = page_of(n);
  fw_open_window(kSelSelectSlot, -1, -1, kWidth, kHeight, kKind, "Select Data");
  const int16_t kept = fw_current_slot();
  fw_select_slot(kSelSelectSlot);
  char* table = static_cast<char*>(iimalloc(kSelProjects * kSelEntryBytes));
  if (!table) {
    ses_report_error("btbl malloc error");
    return -1;
  }
  // The rows that nothing in the data folder belongs to are empty as they are: one listing of
  // the folder spares the looks below each of their folders, most of the rows of a list.
  std::bitset<1000> present;
  const bool listed = wfc_rows_in_data_folder(present);
  for (int p = 1; p <= kSelProjects; ++p) {
    if (listed && !present.test(static_cast<size_t>(p)))
      empty_entry(table, p);
    else
      sel_build_entry(table, p);
  }
  sel_draw_list(table);
  int16_t result = sel_key_loop(table);
  // The project chosen is this program's to write until its session ends; one that another
  // program writes is not opened, and the list stays.
  while (result == 0 && !ses_claim_project(g_sel.selection)) result = sel_key_loop(table);
  const int16_t chosen = g_sel.selection;
  st.current_project = chosen;
  st.created_project = false;
  if (result == 0) {
    wfc_close_all();
    // A new project is created before the snapshot, so that 999 never holds another's data.
    if (!exists(table, chosen)) {
      wfc_create_project(chosen);
      st.created_project = true;
    }
    wfc_close_all();
    // A project the program refuses to open (a damaged or unreadable table) is told as such
    // when it opens; a copy of it is neither wanted nor possible.
    wfc_select(chosen);
    if (wfc_project_fault().id < 0) ses_take_snapshot(chosen);
    wfc_curno(chosen);
  }
  wfc_select(chosen);
  iifree(table);
  fw_close_window(kSelSelectSlot);
  fw_select_slot(kept);
  st.running = ses_run::editing;
  return result;
}

int16_t sel_check_units() {
  const int16_t n = ses_state().current_project;
  Wkibo w;
  if (read_project_record(n, w) != 1 || w.unit_flag != 0) return 0;
  if (fw_ask("重量単位(Ver1.58以前)で入力された物件データです。\n       変換プログラムでＳＩ単位に変換して下さい。\n\n"
             "                   今すぐ変換しますか？"))
    fw_run_converter(plat::sformat("%s\\%s\\mufa.exe %d", wfc_drive(), wfc_folder(), n).c_str());
  return 1;
}
