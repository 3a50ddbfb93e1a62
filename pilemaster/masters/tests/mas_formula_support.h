// Test support of the formula screens: the checks of a generated field table against a
// screen's tables, a filled entry, and a headless form on which a screen runs with a script
// of keys and whose master window a script command can grab.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "common/platform/messages.h"
#include "common/platform/script.h"
#include "common/platform/tests/test_support.h"
#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_formula.h"
#include "pilemaster/masters/mas_menu.h"

namespace mas_test {

inline const char* utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
inline std::string bytes(const char* s) { return std::string(s); }

// One field given on its own, as a screen's table gives it.
struct HeadRow {
  int field, label_col, label_row;
  const char* label;
  size_t label_bytes;
  int col, row, width;
  const char* format;
  MasValueKind kind;
  int where;  // entry offset of a text or code, num index of a number
  double high;
  MasPair pair;
  bool below = false;
  double low = 0;  // lowest accepted value
};

// One line of the size table: its field of sub-row s stands at h[s - 1] + col_offset.
struct LineRow {
  int base;
  const char* label;
  const char* label2;
  size_t label_bytes;
  int row;  // block 1
  int col_offset;
  int width;
  const char* format;
  int item;
  double high;
  MasPair pair;
  bool below = false;
};

// Where the sub-rows lie: their columns h, the first sub-row of block 2 and its row offset.
struct Layout {
  int h[10];
  int block2_first;
  int block2_rows;
};
constexpr Layout kFiveAndFive = {{68, 80, 92, 104, 116, 68, 80, 92, 104, 116}, 6, 10};

inline void check_head(const MasScreen& s, const HeadRow& h) {
  SCOPED_TRACE(testing::Message() << "field " << h.field);
  ASSERT_LT(static_cast<size_t>(h.field), s.fields.size());
  const FieldRecord& f = s.fields[static_cast<size_t>(h.field)];
  const MasValue& v = s.values[static_cast<size_t>(h.field)];
  EXPECT_EQ(f.label_col, h.label_col);
  EXPECT_EQ(f.label_row, h.label_row);
  EXPECT_EQ(bytes(f.label), bytes(h.label));
  EXPECT_EQ(std::strlen(f.label), h.label_bytes);
  EXPECT_EQ(f.col, h.col);
  EXPECT_EQ(f.row, h.row);
  EXPECT_EQ(f.width, h.width);
  EXPECT_STREQ(f.format, h.format);
  EXPECT_EQ(v.kind, h.kind);
  EXPECT_EQ(v.where, h.where);
  EXPECT_EQ(v.high, h.high);
  EXPECT_EQ(v.low, h.low);
  EXPECT_EQ(v.pair, h.pair);
  EXPECT_EQ(v.below, h.below);
  if (h.kind == kMasText) {
    EXPECT_EQ(v.size, h.width);
  }
}

inline void check_line(const MasScreen& s, const Layout& layout, const LineRow& l) {
  for (int sub = 1; sub <= 10; ++sub) {
    SCOPED_TRACE(testing::Message() << "line " << l.base << " sub-row " << sub);
    const int field = l.base + sub - 1;
    ASSERT_LT(static_cast<size_t>(field), s.fields.size());
    const FieldRecord& f = s.fields[static_cast<size_t>(field)];
    const MasValue& v = s.values[static_cast<size_t>(field)];
    const bool block2 = sub >= layout.block2_first;
    EXPECT_EQ(f.row, l.row + (block2 ? layout.block2_rows : 0));
    EXPECT_EQ(f.col, layout.h[sub - 1] + l.col_offset);
    EXPECT_EQ(f.width, l.width);
    EXPECT_STREQ(f.format, l.format);
    EXPECT_EQ(v.kind, kMasNumber);
    EXPECT_EQ(v.where, 47 + 20 * (sub - 1) + l.item);
    EXPECT_EQ(v.high, l.high);
    EXPECT_EQ(v.pair, l.pair);
    EXPECT_EQ(v.below, l.below);
    if (sub == 1 || sub == layout.block2_first) {
      const char* want = block2 && l.label2 ? l.label2 : l.label;
      EXPECT_EQ(bytes(f.label), bytes(want));
      EXPECT_EQ(std::strlen(f.label), l.label_bytes);
      EXPECT_EQ(f.label_col, 40);
      EXPECT_EQ(f.label_row, f.row);
    } else {
      EXPECT_STREQ(f.label, "");
    }
  }
}

// The next links from field order[0] visit every field once in the given order and come
// back; prev is the exact reverse.
inline void check_chain(const MasScreen& s, const std::vector<int>& order) {
  ASSERT_EQ(order.size(), s.fields.size());
  EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), order.size());
  const size_t n = order.size();
  for (size_t i = 0; i < n; ++i) {
    const FieldRecord& f = s.fields[static_cast<size_t>(order[i])];
    EXPECT_EQ(f.next, order[(i + 1) % n]) << "field " << order[i];
    EXPECT_EQ(f.prev, order[(i + n - 1) % n]) << "field " << order[i];
  }
}

// The chain the screens list: head fields, each sub-row's lines, tail fields.
inline std::vector<int> chain(std::vector<int> head, const std::vector<int>& bases, const std::vector<int>& tail) {
  for (int sub = 0; sub < 10; ++sub)
    for (int b : bases) head.push_back(b + sub);
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

inline std::vector<int> range(int first, int last) {
  std::vector<int> v;
  for (int i = first; i <= last; ++i) v.push_back(i);
  return v;
}

// The fixed text of a screen at a cell, or "(none)".
inline std::string text_at(const MasScreen& s, int col, int row) {
  for (const MasText& t : s.layout.texts)
    if (t.col == col && t.row == row) return t.text;
  return "(none)";
}

// What a typed value becomes in the entry: a float, times the pair's factor, a float again.
inline float stored_as(double typed, long double factor) {
  return static_cast<float>(static_cast<long double>(static_cast<float>(typed)) * factor);
}

// An entry with a value in every field the three screens show.
inline void fill_entry(PileMasterEntry* e) {
  std::memset(e, 0, sizeof *e);
  std::memcpy(e->entry_name, "ＰＨＣ杭　Ａ種", 14);
  std::memcpy(e->entry_short_name, "ＰＨＣ-A", 8);
  e->entry_pile_type_no = 1;
  e->sel_a = 1;
  e->num[0] = 40.0f;
  e->num[1] = 2400.0f;
  e->num[2] = 1.0f;
  e->num[3] = 0.5f;
  e->num[4] = 800.0f;
  e->num[11] = 100.0f;
  e->num[12] = 70.0f;
  e->num[13] = 10.0f;
  const float coefficients[] = {1.0f, 25.0f, 10.0f, 5.0f, 0.5f, 2.0f};
  for (int i = 0; i < 6; ++i) e->num[16 + i] = coefficients[i];
  e->num[41] = 400.0f;
  e->num[42] = 2100.0f;
  for (int s = 1; s <= 10; ++s) {
    e->num[pile_size_item(s, 0)] = 250.0f + 50.0f * static_cast<float>(s);
    e->num[pile_size_item(s, 1)] = 60.0f + 5.0f * static_cast<float>(s);
    e->num[pile_size_item(s, 8)] = 400.0f + 100.0f * static_cast<float>(s);
    e->num[pile_size_item(s, 9)] = 100000.0f * static_cast<float>(s);
    e->num[pile_size_item(s, 11)] = 150.0f;
    e->num[pile_size_item(s, 12)] = 300.0f;
    e->num[pile_size_item(s, 13)] = 120.0f + static_cast<float>(s);
    e->num[pile_size_item(s, 16)] = 9.0f;
  }
}


inline plat::Surface g_grab;  // the master window as the last "grab" command saw it
inline std::vector<std::string> g_errors;

class Screens : public verta_test::TempRoot {
 protected:
  static void SetUpTestSuite() {
    plat::script_register("grab", [](plat::ScriptCall&) {
      g_grab = *xs_slot_surface(xw_window(mas_window()).window_slot);
      return plat::ScriptResult::done();
    });
  }
  void SetUp() override {
    TempRoot::SetUp();
    setenv("VERTA_TRACE", "1", 1);  // the trace lines tell which screen opened
    plat::reset_ui();
    plat::set_idle_interval(5);
    g_errors.clear();
    plat::script_set_error_handler([](const std::string& m) { g_errors.push_back(m); });
    xs_reset_state();
    xs_create_form(true);
    xs_reset();
    xw_init();
    xw_select_window(xw_create_window(0, 0, 1016, 736, 40));
    mas_open_window();
    uint8_t k;
    int x, y, w;
    xs_poll_event(&k, &x, &y, &w);  // the form shows
    fill_entry(&entry_);
  }
  void TearDown() override {
    unsetenv("VERTA_TRACE");
    mas_close_window();
    xs_reset_state();
    plat::set_input_feed(nullptr);
    plat::reset_ui();
    TempRoot::TearDown();
  }
  // Runs a screen on the entry with a script (after the form's window is chosen).
  void run(int (*screen)(PileMasterEntry*), const std::string& keys) {
    const std::string script = std::string("window ") + utf8(u8"ヴェルタ杭マスター入力") + "\n" + keys;
    ASSERT_TRUE(plat::script_load_text(script, nullptr));
    EXPECT_EQ(screen(&entry_), 0);
    EXPECT_TRUE(g_errors.empty()) << (g_errors.empty() ? "" : g_errors[0]);
  }
  // A text typed in one go (one batch of key messages).
  static std::string keys(const std::string& text) { return "type " + text + "\n"; }
  // A click (press and release in one batch) on the value cell of a field.
  static std::string click(const FieldRecord& f) {
    const int x = 8 * f.col + 4, y = 16 * (f.row - 1) + 8;
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
  }
  PileMasterEntry entry_ = {};
};


// The pixels of n cells from cell (col, row) of a surface: the boxes texts are drawn in.
inline std::vector<uint32_t> cells(const plat::Surface& s, int col, int row, int n) {
  std::vector<uint32_t> px;
  for (int y = 16 * row - 14; y < 16 * row + 2; ++y)
    for (int x = 8 * col; x < 8 * (col + n); ++x) px.push_back(s.get(x, y));
  return px;
}

// The same cells after the text alone is drawn there on a cleared work area.
inline std::vector<uint32_t> drawn_alone(int col, int row, const char* text, int fg, int bg, int n) {
  mas_clear();
  xw_select_window(mas_window());
  xw_set_fg(fg);
  xw_set_bg(bg);
  if (text) xw_text(0, 8 * col, 16 * row, text);
  const std::vector<uint32_t> px = cells(*xs_slot_surface(xw_window(mas_window()).window_slot), col, row, n);
  mas_clear();
  return px;
}

}  // namespace mas_test
