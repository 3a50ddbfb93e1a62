// Master menu: function-key boxes, the three selection levels, the general master's work
// copy and the transfer.
#include "pilemaster/masters/mas_menu.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/storage/af_files.h"
#include "common/storage/wfc_locks.h"
#include "pilemaster/datafiles/cmftdset.h"
#include "pilemaster/datafiles/ds_sets.h"
#include "pilemaster/datafiles/wks_files.h"
#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_record.h"
#include "pilemaster/shell/ks_main.h"

namespace {

constexpr int kBlack = 40, kFace = 146, kLabelBg = 150, kPanel = 149, kOutline = 160, kBrick = 166, kMortar = 160;
constexpr int kNavy = 78, kGold = 156;
constexpr int kF1 = 224, kF2 = 225, kF3 = 226, kF4 = 227, kF5 = 228, kF10 = 145, kEsc = 27, kEnter = 13, kUp = 242,
              kDown = 243, kLeft = 240, kRight = 241;
constexpr size_t kMasterBytes = sizeof(PileMasterRecord) * kPileGuidelines;

enum Box { kBoxF1, kBoxF2, kBoxF3, kBoxF4, kBoxF5, kBoxF10, kBoxCount };
KsFkeyBox g_boxes[kBoxCount] = {
    {" f1: 個別マスタ  ", 0, 24, 693, 152, 32, kFace, 24, 693, 152, 32, kFace, -1},
    {" f2: 名 称 入 力 ", 0, 184, 693, 152, 32, kFace, 184, 693, 152, 32, kFace, -1},
    {" f3:             ", 0, 344, 693, 152, 32, kFace, 344, 693, 152, 32, kFace, -1},
    {" f4:  転     送  ", 0, 504, 693, 152, 32, kFace, 504, 693, 152, 32, kFace, -1},
    {" f5: 支持力マスタ", 0, 664, 693, 152, 32, kFace, 664, 693, 152, 32, kFace, -1},
    {" f10: 戻     る  ", 0, 848, 693, 152, 32, kFace, 848, 693, 152, 32, kFace, -1},
};

struct MasState {
  int window = 0;  // the master window
  bool end = false;
  PileMasterRecord* work = nullptr;
  PileMasterRecord* general = nullptr;  // the general master's work copy
  std::vector<char> loaded;  // the general master as read into the work copy
};
MasState g_mas;

// Pattern-fills an area of the current window.
void pattern_fill(int x, int y, int w, int h) {
  xs_tile_pattern(x, y, w, h, 64, 32, ks_brick_pattern(), kBrick, kMortar);
}

void fkey_bar(Box b, bool enabled) {
  const KsFkeyBox& box = g_boxes[b];
  const int before = xw_current_window();
  if (xw_select_window(box.window) < 0) return;
  if (enabled) {
    xw_set_fg(box.face);
    xs_fill_rect(0, 0, 0, box.w, box.h);
    xw_set_fg(kBlack);
    xw_set_bg(kLabelBg);
    xw_text(0, 8, box.h / 2 + 6, box.label);
    ks_fkey_box(&box, 0);
  } else {
    pattern_fill(0, 0, box.w, box.h);
  }
  xs_flush();
  xw_select_window(before);
}

void press(Box b, int pressed) {
  const int before = xw_current_window();
  ks_fkey_box(&g_boxes[b], pressed);
  xw_select_window(before);
}

// The box whose window a click happened in, or -1.
int box_of(int window) {
  for (int b = 0; b < kBoxCount; ++b)
    if (g_boxes[b].window == window) return b;
  return -1;
}

// A text of a fixed-width field: up to its first NUL within width bytes.
std::string field_text(const char* s, size_t width) { return std::string(s, strnlen(s, width)); }

void cell_text(int col, int row, const std::string& text, int fg, int bg) {
  xw_select_window(g_mas.window);
  xw_set_fg(fg);
  xw_set_bg(bg);
  xw_text_cell(0, col, row, text.c_str());
}

enum RowLook { kNormal, kCurrent, kChosen };
void row_colours(RowLook look, int* fg, int* bg) {
  *fg = look == kNormal ? kBlack : kNavy;
  *bg = look == kCurrent ? kGold : kPanel;
}

// One level of the selection: rows at cells, their texts, the click area.
struct Level {
  int rows;
  std::vector<std::string> texts;
  std::vector<std::pair<int, int>> cells;
};

void draw_row(const Level& l, int i, RowLook look) {
  int fg, bg;
  row_colours(look, &fg, &bg);
  cell_text(l.cells[i].first, l.cells[i].second, l.texts[i], fg, bg);
}

void draw_rows(const Level& l, int current) {
  for (int i = 0; i < l.rows; ++i) draw_row(l, i, i == current ? kCurrent : kNormal);
  xs_flush();
}

std::string padded(const std::string& s, size_t width) { return s.size() < width ? s + std::string(width - s.size(), ' ') : s; }

Level guideline_level() {
  Level l{kPileGuidelines, {}, {}};
  for (int i = 0; i < kPileGuidelines; ++i) {
    l.texts.push_back(padded(field_text(g_mas.work[i].guideline_name, 32), 32));
    l.cells.push_back({4, 4 + i});
  }
  return l;
}

Level pile_type_level(int g) {
  Level l{kPileTypesPerGuideline, {}, {}};
  for (int j = 0; j < kPileTypesPerGuideline; ++j) {
    l.texts.push_back(padded(field_text(g_mas.work[g].pile_types[j].pile_type_name, 32), 32));
    l.cells.push_back({4, 16 + j});
  }
  return l;
}

Level entry_level(int g, int t) {
  Level l{kPileEntriesPerType, {}, {}};
  for (int k = 0; k < kPileEntriesPerType; ++k) {
    l.texts.push_back(field_text(g_mas.work[g].pile_types[t].entries[k].entry_short_name, 16));
    l.cells.push_back({k < 10 ? 4 : 21, 29 + k % 10});
  }
  return l;
}

void free_general() {
  ds_release(g_mas.general);
  g_mas.general = nullptr;
  g_mas.loaded = {};
}

// On the standard masters' own session (project 0) the general master is the master this
// program loaded at its start and saves at its end: it is edited there, in memory, never
// through a second copy that one of the two saves would write over.
bool general_is_held_master() { return af_bget() == 0; }

// The general master is edited by one program at a time, from its loading to its save: the
// standard masters' lock is taken first (a program on project 0 holds it for its whole run),
// so that no other copy saves in between, nor this one writes back a copy loaded before
// another's save. False, after a box naming the folder, when another program holds it or no
// lock can be had there.
bool hold_general() {
  std::string folder;
  if (!Wks_folder(0, folder)) return false;
  const std::string refusal = wfc_lock(WfcLock::standard_masters, folder);
  if (refusal.empty()) return true;
  xs_refuse(refusal.c_str());
  return false;
}

void open_formula(int g, int t, int k) {
  PileMasterEntry* e = &g_mas.work[g].pile_types[t].entries[k];
  const int kind = mas_formula_kind(g_mas.work[g], t);
  xs_trace("PMAS2[%d].NO=%d syu=%d\n", g, g_mas.work[g].guideline_no, kind);
  switch (mas_formula_screen(kind)) {
    case kMasScreenKind12: mas01_formula_1(e); break;
    case 3: mas01_formula_3(e); break;
    case 4: mas01_formula_4(e); break;
    case 5: mas01_formula_5(e); break;
    case 6: mas01_formula_6(e); break;
    case 7: mas01_formula_7(e); break;
    case 8: mas01_formula_8(e); break;
    case 9: mas01_formula_9(e); break;
    default: break;
  }
}

}  // namespace

PileMasterRecord* mas_work() { return g_mas.work; }
int mas_window() { return g_mas.window; }

int mas_main() {
  mas_open_window();
  mas_run();
  mas_close_window();
  return 0;
}

int mas_open_window() {
  g_mas.end = false;
  g_mas.window = xw_current_window();
  for (KsFkeyBox& b : g_boxes) b.window = xw_create_window(b.x, b.y, b.w, b.h, kBlack);
  xw_select_window(g_mas.window);
  fkey_bar(kBoxF3, false);
  xs_flush();
  return 0;
}

int mas_close_window() {
  for (KsFkeyBox& b : g_boxes) {
    xw_destroy_window(b.window);
    b.window = -1;
  }
  xw_select_window(g_mas.window);
  return 0;
}

int mas_run() {
  mas_clear();
  return mas_menu();
}

int mas_clear() {
  xw_select_window(g_mas.window);
  xw_set_fg(kBlack);
  xs_fill_rect(0, 310, 2, 691, 685);
  xs_flush();
  return 0;
}

int mas_panel(int window, int x, int y, int w, int h) {
  xw_select_window(window);
  const int top = y - 34;
  xw_set_fg(kPanel);
  xs_fill_rect(0, x, top, w, h);
  xw_set_fg(kFace);
  xs_fill_rect(0, x, top, w, 48);
  xw_set_fg(kOutline);
  const int xs[] = {x, x + w - 1, x + w - 1, x, x}, ys[] = {top, top, top + h - 1, top + h - 1, top};
  xs_draw_polyline(0, 5, xs, ys);
  xs_draw_line(0, x, y + 14, x + w, y + 14);
  return 0;
}

int mas_menu() {
  fkey_bar(kBoxF1, true);
  fkey_bar(kBoxF2, true);
  fkey_bar(kBoxF10, true);
  bool made_up = true;  // the menu opens the project master at once
  while (!g_mas.end) {
    uint8_t key = 0;
    int x = 0, y = 0, window = 0, code;
    if (made_up) {
      made_up = false;
      code = 1;
      key = kF1;
    } else {
      code = xw_next_event(&key, &x, &y, &window);
    }
    int act = -1;  // the key the event stands for
    if (code == 1) {
      act = key;
    } else if (code == 3) {
      const int b = box_of(window);
      const int keys[kBoxCount] = {kF1, kF2, kF3, kF4, kF5, kF10};
      if (b >= 0) act = keys[b];
    }
    switch (act) {
      case kF1:
        press(kBoxF1, 1);
        fkey_bar(kBoxF4, false);
        fkey_bar(kBoxF5, false);
        mas_select_guideline(1);
        fkey_bar(kBoxF4, true);
        fkey_bar(kBoxF5, true);
        press(kBoxF1, 0);
        break;
      case kF5:
        press(kBoxF5, 1);
        fkey_bar(kBoxF1, false);
        fkey_bar(kBoxF4, false);
        mas_select_guideline(0);
        fkey_bar(kBoxF1, true);
        fkey_bar(kBoxF4, true);
        press(kBoxF5, 0);
        break;
      case kF4:
        press(kBoxF4, 1);
        mas_transfer();
        press(kBoxF4, 0);
        break;
      case kF2:
      case kF3: {
        const Box b = act == kF2 ? kBoxF2 : kBoxF3;
        press(b, 1);
        press(b, 0);
        break;
      }
      case kF10:
        press(kBoxF10, 1);
        press(kBoxF10, 0);
        g_mas.end = true;
        break;
      case kEsc:
        g_mas.end = true;
        break;
      default:
        break;
    }
  }
  return 0;
}

namespace {

// The next event of a selection list as the key it stands for: a key press, -kEnter for
// Enter's second report and for event 4, -1 for anything else (code tells the event).
int next_action(int* x, int* y, int* window, int* code) {
  uint8_t key = 0;
  *code = xw_next_event(&key, x, y, window);
  if (*code == 1) return key;
  if ((*code == -1 && key == kEnter) || *code == 4) return -kEnter;
  return -1;
}

// One of the two upper selection lists: its rows, click area, name screen and next level.
struct ListLevel {
  std::function<Level()> build;
  int x_min, x_max, first_row;  // a click with x_min <= px <= x_max on rows from first_row
  std::function<void()> names;  // F2
  std::function<void(int)> open;  // Enter (second report) or event 4 on a row
};

// Runs a selection list until Esc, F10 or the right button.
void run_level(const ListLevel& list) {
  Level l = list.build();
  int cur = 0;
  draw_rows(l, cur);
  for (;;) {
    int x = 0, y = 0, window = 0, code = 0;
    int act = next_action(&x, &y, &window, &code);
    if (code == 5) break;
    if (code == 3) {
      const int b = box_of(window);
      if (b == kBoxF2) act = kF2;
      if (b == kBoxF10) act = kF10;
      const int row = y / 16 - list.first_row;
      if (window == g_mas.window && x >= list.x_min && x <= list.x_max && row >= 0 && row < l.rows) {
        cur = row;
        draw_rows(l, cur);
      }
    }
    if (act == kUp && cur > 0) draw_rows(l, --cur);
    if (act == kDown && cur < l.rows - 1) draw_rows(l, ++cur);
    if (act == kF2) {
      press(kBoxF2, 1);
      list.names();
      press(kBoxF2, 0);
      l = list.build();
      draw_rows(l, cur);
    }
    if (act == kEsc || act == kF10) {
      press(kBoxF10, 1);
      press(kBoxF10, 0);
      break;
    }
    if (act == -kEnter) {
      draw_row(l, cur, kChosen);
      list.open(cur);
      l = list.build();
      draw_row(l, cur, kCurrent);
    }
  }
}

}  // namespace

int mas_select_guideline(int which) {
  fkey_bar(kBoxF2, true);
  if (which == 1 || general_is_held_master()) {
    g_mas.work = static_cast<PileMasterRecord*>(cmft_member(kFtMemberFtpmas2));
  } else {
    if (!hold_general()) return -1;
    if (masmas_read() != 0) {
      wfc_unlock(WfcLock::standard_masters);
      return -1;
    }
    g_mas.work = g_mas.general;
  }
  if (!g_mas.work) return -1;
  mas_panel(g_mas.window, 24, 36, 280, 176);
  cell_text(6, 1, which == 1 ? " 個別支持力マスター指針(2001) " : "   支持力マスター指針(2001) ", kBlack, kFace);
  run_level({guideline_level, 48, 296, 4, [] { mas01_guideline_names(); }, [](int row) { mas_select_pile_type(row); }});
  xw_select_window(g_mas.window);
  pattern_fill(24, 36, 281, 176);
  fkey_bar(kBoxF2, false);
  if (which == 0) mas_save_general();
  return -1;
}

int mas_select_pile_type(int g) {
  fkey_bar(kBoxF2, true);
  mas_panel(g_mas.window, 24, 228, 280, 208);
  cell_text(5, 13, field_text(g_mas.work[g].guideline_name, 32), kBlack, kFace);
  run_level({[g] { return pile_type_level(g); }, 24, 288, 16, [g] { mas01_pile_type_names(g); },
             [g](int row) { mas_select_entry(g, row); }});
  xw_select_window(g_mas.window);
  pattern_fill(24, 228, 281, 208);
  fkey_bar(kBoxF2, false);
  return -1;
}

int mas_select_entry(int g, int t) {
  fkey_bar(kBoxF2, false);
  xw_select_window(g_mas.window);
  xw_set_fg(kPanel);
  xs_fill_rect(0, 24, 452, 280, 184);
  Level l = entry_level(g, t);
  int cur = 0;
  draw_rows(l, cur);
  for (;;) {
    int x = 0, y = 0, window = 0, code = 0;
    int act = next_action(&x, &y, &window, &code);
    if (code == 5) break;
    if (code == 3) {
      if (box_of(window) == kBoxF10) act = kF10;
      if (window == g_mas.window && x >= 24 && x <= 288 && y / 16 >= 29 && y / 16 < 39) {
        cur = y / 16 - 29 + (x > 160 ? 10 : 0);
        draw_rows(l, cur);
      }
    }
    int next = cur;
    if (act == kUp && cur > 0) next = cur - 1;
    if (act == kDown && cur < kPileEntriesPerType - 1) next = cur + 1;
    if (act == kLeft && cur - 10 >= 0) next = cur - 10;
    if (act == kRight && cur + 10 < kPileEntriesPerType) next = cur + 10;
    if (next != cur) draw_rows(l, cur = next);
    if (act == kEsc || act == kF10) {
      press(kBoxF10, 1);
      press(kBoxF10, 0);
      break;
    }
    if (act == -kEnter) {
      draw_row(l, cur, kChosen);
      open_formula(g, t, cur);
      l = entry_level(g, t);
      draw_row(l, cur, kCurrent);
    }
  }
  xw_select_window(g_mas.window);
  pattern_fill(24, 452, 281, 184);
  fkey_bar(kBoxF2, true);
  return -1;
}

int masmas_read() {
  free_general();
  auto* copy = static_cast<PileMasterRecord*>(ds_calloc(kMasterBytes));
  if (!copy) {
    xs_trace("mas_gam malloc error(pmas2)\n");
    return -1;
  }
  xs_trace("masmas_read\n");
  // A short or missing general master is not edited, saved or transferred.
  if (Wks_readnb(kAfKindFtpmas2, 0, 0, copy, kPileGuidelines, nullptr) != kPileGuidelines) {
    ds_release(copy);
    xs_message_box("標準マスターを読み込めません");
    return -1;
  }
  g_mas.general = copy;
  const char* bytes = reinterpret_cast<const char*>(copy);
  g_mas.loaded.assign(bytes, bytes + kMasterBytes);
  return 0;
}

int mas_save_general() {
  if (g_mas.general) {
    // Written only when changed, at its workspace path, never at the library's own bare-name
    // path, and only whole: a failed save is told and the file stays as it was.
    if (std::memcmp(g_mas.general, g_mas.loaded.data(), kMasterBytes) != 0)
      Wks_save(kAfKindFtpmas2, 0, g_mas.general, kPileGuidelines, nullptr);
    if (g_mas.work == g_mas.general) g_mas.work = nullptr;
    free_general();
  }
  wfc_unlock(WfcLock::standard_masters);
  return 0;
}

int mas_transfer() {
  // On project 0 the two masters are one: there is nothing to copy, and a copy of the file
  // would undo the edits not yet saved.
  if (mas_confirm_transfer() == 1 && !general_is_held_master() && masmas_read() == 0) {
    if (void* project = cmft_member(kFtMemberFtpmas2)) {
      std::memcpy(project, g_mas.general, kMasterBytes);
      Wks_save(kAfKindFtpmas2, af_bget(), project, kPileGuidelines, nullptr);
    }
    free_general();
  }
  mas_clear();
  return 0;
}

int mas_confirm_transfer() {
  mas_panel(g_mas.window, 480, 528, 280, 176);
  cell_text(60, 32, "      支持力マスター転送(2001) ", kBlack, kFace);
  cell_text(61, 35, "個別支持力マスターに転送します。", kNavy, kPanel);
  cell_text(61, 36, "すでにあるデータを書き換えます。", kNavy, kPanel);
  fe_prompt(0, 576, 638, " 実    行 ");
  xw_set_fg(kBlack);
  xw_set_bg(kPanel);
  xw_text(0, 544, 662, "ｷｬﾝｾﾙ:ESC,ﾏｳｽ右ﾎﾞﾀﾝ");
  xs_flush();
  int result = -1;
  while (result < 0) {
    uint8_t key = 0;
    int x = 0, y = 0, window = 0;
    const int code = xw_next_event(&key, &x, &y, &window);
    if (code == 1 && key == kEnter) result = 1;
    if (code == 1 && key == kEsc) result = 0;
    if (code == 5) result = 0;
    if (code == 4 || (code == 3 && window == g_mas.window && x > 576 && x <= 656 && y > 622 && y <= 638)) {
      fe_prompt(1, 576, 638, " 実    行 ");
      result = 1;
    }
  }
  xs_flush();
  return result;
}
