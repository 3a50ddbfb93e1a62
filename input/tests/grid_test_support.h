// Test support of the plan editor's tools: a building whose storey and span tables agree with
// its points, a flat mapping that turns millimetres into whole pixels, and message boxes
// answered one after the other with keys of the test's choosing.
#pragma once

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/framework/fw_slots.h"
#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/window.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "input/grd_grid.h"
#include "input/tests/plan_test_support.h"
#include "input/wvp_panel.h"

namespace input_test {

// Message boxes answered in turn: box n gets keys[n] ("Enter" for Yes or OK, "N" for No),
// Enter once the list is through; their texts are kept. While no box is open, each time the
// program waits for input the next step gives it some (input given at once could be taken
// by a redraw that looks for a press).
struct BoxTurns {
  std::vector<std::string> keys;
  size_t next = 0;
  std::vector<std::string> texts;
  std::vector<plat::Hwnd> done;
  std::deque<std::function<void()>> steps;
};

inline BoxTurns& box_turns() {
  static BoxTurns t;
  return t;
}

inline int answer_boxes_in_turn() {
  BoxTurns& t = box_turns();
  std::vector<plat::Hwnd> tops = plat::screen_windows();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    if (!plat::is_message_box(*it)) continue;
    if (std::find(t.done.begin(), t.done.end(), *it) != t.done.end()) return 5;
    t.texts.push_back(plat::message_box_text(*it));
    t.done.push_back(*it);
    plat::press_keys(t.next < t.keys.size() ? t.keys[t.next++] : "Enter");
    return 0;
  }
  if (t.steps.empty()) return 5;
  const std::function<void()> step = t.steps.front();
  t.steps.pop_front();
  step();
  return 0;
}

class GridTest : public PlanTest {
 protected:
  static constexpr double kScale = 0.01;  // pixels per mm: 5000 mm are 50 pixels
  static constexpr int16_t kOrigin = 50;

  void SetUp() override {
    PlanTest::SetUp();
    grd_reset_state();
    answer(std::vector<std::string>{});
  }
  void TearDown() override {
    plat::set_input_feed(nullptr);
    grd_reset_state();
    PlanTest::TearDown();
  }

  // The boxes from here on get these keys in turn.
  static void answer(std::vector<std::string> keys) {
    box_turns() = BoxTurns{};
    box_turns().keys = std::move(keys);
    plat::set_input_feed(answer_boxes_in_turn);
  }
  static const std::vector<std::string>& boxes() { return box_turns().texts; }
  // Input the program gets the next time it waits.
  static void then(std::function<void()> step) { box_turns().steps.push_back(std::move(step)); }

  // spans_x by spans_y spans of 5000 mm and `above` storeys of 3000 mm, the storey and span
  // tables giving the same lengths; the plan of level 1 (or 0) mapped at kScale from kOrigin.
  void building(int spans_x, int spans_y, int above) {
    build(spans_x, spans_y, above);
    const int rows = wfc_rcnt(F_WKAI);
    std::vector<Wkai> k(static_cast<size_t>(rows));
    wfc_read(F_WKAI, 0, rows, k.data());
    for (int c = 1; c < rows - 1; ++c) k[static_cast<size_t>(c)].storey_height = kStorey;
    wfc_writ(F_WKAI, 0, rows, k.data());
    for (int16_t table : {F_WSPX, F_WSPY}) {
      const int n = wfc_rcnt(table);
      std::vector<Wsp> s(static_cast<size_t>(n));
      wfc_read(table, 0, n, s.data());
      for (int i = 1; i < n; ++i) s[static_cast<size_t>(i)].span_length = kSpan;
      wfc_writ(table, 0, n, s.data());
    }
    // The name records at the lines' and levels' coordinates.
    SesModel& m = ses_model();
    const Rcnt& r = m.rcnt;
    for (int x = 1; x < r.cells_x - 1; x += 2) m.names[cell(x, 0, 0).record].coordinate = kSpan * (x / 2);
    for (int y = 1; y < r.cells_y - 1; y += 2) m.names[cell(0, y, 0).record].coordinate = kSpan * (y / 2);
    for (int l = 0; l < r.levels; ++l) m.names[cell(0, 0, l).record].coordinate = kStorey * l;
    plan_mapping();
  }
  static void plan_mapping() { mapping(kScale, kOrigin, kOrigin); }
  // A parameter panel of number cells holding the values (item 1 first); the items are the
  // test's own, so they must be dropped (drop_panel) before anything frees the panel.
  void panel_values(std::vector<int32_t> values) {
    static WvCell number{'l', 99999, -99999, 0, 7, 0};
    panel_items_.assign(values.size(), WvItem{});
    for (size_t i = 0; i < values.size(); ++i) {
      panel_items_[i].value = values[i];
      panel_items_[i].kind = 1;
      panel_items_[i].block = &number;
      panel_items_[i].y = static_cast<int16_t>(i);
    }
    wvp_state().items = panel_items_.data();
    wvp_state().item_count = static_cast<int16_t>(panel_items_.size());
  }
  static void drop_panel() {
    wvp_state().items = nullptr;
    wvp_state().item_count = 0;
  }
  std::vector<WvItem> panel_items_;
  // An axis view of line `line` (grid index) mapped as the plan.
  static void axis(uint8_t kind, int16_t line) {
    view(kind, line);
    plan_mapping();
  }
  // The screen point of world coordinates (a, b) shown by the view.
  static int16_t px(int32_t mm) { return static_cast<int16_t>(kOrigin + mm * kScale); }

  template <typename T>
  static std::vector<T> table_rows(int16_t id) {
    std::vector<T> r(static_cast<size_t>(std::max(0, wfc_rcnt(id))));
    if (!r.empty()) wfc_read(id, 0, static_cast<int32_t>(r.size()), r.data());
    return r;
  }
  static std::string name_of(const ASeg* a) { return a ? std::string(a->name, strnlen(a->name, sizeof a->name)) : "?"; }
  // Name records of X line m, Y line m and level m.
  static const ASeg* x_name(int m) { return name(cell(2 * m + 1, 0, 0).record); }
  static const ASeg* y_name(int m) { return name(cell(0, 2 * m + 1, 0).record); }
  static const ASeg* level_name(int m) { return name(cell(0, 0, m).record); }
  static const ASeg* name(int32_t record) {
    const SesModel& m = ses_model();
    return record >= 0 && record < m.rcnt.name_count ? &m.names[record] : nullptr;
  }
};

}  // namespace input_test
