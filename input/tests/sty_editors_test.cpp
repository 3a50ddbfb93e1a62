// Storey and span tables: the fresh tables, the five editors driven by scripts (what they
// take, carry down and ignore, where their keys and clicks lead), the rebuilds after the
// storey table changed and the output storeys.
#include "input/sty_editors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/framework/fw_memory.h"
#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "common/platform/window.h"
#include "common/tables/han_i.h"
#include "common/tables/webase.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wsp.h"
#include "input/scr_command.h"
#include "input/scr_screen.h"
#include "input/tests/input_test_support.h"

namespace {

constexpr int16_t kMode = 2;  // the storey editor's mode code, whose change mark the edits set

std::string name_of(const char* field) { return std::string(field, strnlen(field, 8)); }

class Editors : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_editing();
    ses_model().rcnt = Rcnt{};
    scr_edit_mode().mode_code = kMode;
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 528, 0, "Zoom Window"), 0);
  }

  static void scale(int above, int basement, int penthouse, int spans_x = 1, int spans_y = 1) {
    Wkibo w{};
    w.above = static_cast<int16_t>(above);
    w.basement = static_cast<int16_t>(basement);
    w.penthouse = static_cast<int16_t>(penthouse);
    w.spans_x = static_cast<int16_t>(spans_x);
    w.spans_y = static_cast<int16_t>(spans_y);
    wfc_writ(F_WKIBO, 0, 1, &w);
  }

  template <typename T>
  static std::vector<T> rows(int16_t table) {
    std::vector<T> r(static_cast<size_t>(wfc_rcnt(table)));
    if (!r.empty()) wfc_read(table, 0, static_cast<int32_t>(r.size()), r.data());
    return r;
  }
  template <typename T>
  static void put_rows(int16_t table, const std::vector<T>& r) {
    wfc_del(table);
    wfc_writ(table, 0, static_cast<int32_t>(r.size()), r.data());
  }

  // Runs an editor on a script of UTF-8 lines that must be through when it returns. What an
  // earlier run left in the queue (the character message of its Esc) is taken first.
  int16_t run(const std::function<int16_t()>& editor, const std::string& lines) {
    plat::pump_messages();
    load(lines);
    int16_t result;
    {
      input_test::Watchdog dog(8000);
      result = editor();
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << "the editor ended before the script was through";
    return result;
  }

  // An existing storey table of names and heights (support distances equal to them).
  static void storeys(const std::vector<std::pair<const char*, const char*>>& names, const std::vector<int>& heights) {
    std::vector<Wkai> k(names.size());
    for (size_t i = 0; i < k.size(); ++i) {
      std::snprintf(k[i].level_name, sizeof k[i].level_name, "%s", names[i].first);
      std::snprintf(k[i].storey_name, sizeof k[i].storey_name, "%s", names[i].second);
      k[i].storey_height = k[i].support_distance = heights[i];
    }
    put_rows(F_WKAI, k);
  }

  static bool marked() { return ses_model().status.change_mark[kMode] != 0; }
};

TEST_F(Editors, AFreshStoreyTableFollowsTheStoreyCounts) {
  struct Case {
    int above, basement, penthouse;
    std::vector<std::string> levels, storeys;
    std::vector<int> heights;
  };
  const std::vector<Case> cases = {
      {2, 0, 0, {"RF   ", "2F   ", "1F   ", "FS   "}, {"", "2F   ", "1F   ", "F    "}, {0, 3000, 3000, 0}},
      {1, 1, 1,
       {"PHR  ", "PH1F ", "1F   ", "B1F  ", "FS   "},
       {"", "PH1F ", "1F   ", "B1F  ", "F    "},
       {0, 3000, 3000, 3000, 0}},
      {10, 0, 0, {"RF   ", "10F  ", "9F   "}, {"", "10F  ", "9F   "}, {0, 3000, 3000}},  // the first rows
      // A count below 0 in the scale record counts as none: the table is not sized by the sum.
      {2, -1, 0, {"RF   ", "2F   ", "1F   ", "FS   "}, {"", "2F   ", "1F   ", "F    "}, {0, 3000, 3000, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.above);
    wfc_del(F_WKAI);
    scale(c.above, c.basement, c.penthouse);
    ASSERT_EQ(run(sty_edit_wkai, "window \"STORY LENGTH\"\nkey Escape\n"), 0);
    const std::vector<Wkai> k = rows<Wkai>(F_WKAI);
    ASSERT_EQ(k.size(), static_cast<size_t>(std::max(c.above, 0) + std::max(c.basement, 0) + std::max(c.penthouse, 0) + 2));
    for (size_t i = 0; i < c.levels.size(); ++i) {
      EXPECT_EQ(name_of(k[i].level_name), c.levels[i]) << i;
      EXPECT_EQ(name_of(k[i].storey_name), c.storeys[i]) << i;
      EXPECT_EQ(k[i].storey_height, c.heights[i]) << i;
      EXPECT_EQ(k[i].support_distance, c.heights[i]) << i;
      EXPECT_EQ(k[i].level_name[5], 0);
    }
    // The per-row tables follow the new storey table.
    EXPECT_EQ(wfc_rcnt(F_WEKST), static_cast<int32_t>(k.size()));
    EXPECT_EQ(wfc_rcnt(F_WKOUZSN), static_cast<int32_t>(k.size()));
    EXPECT_EQ(wfc_rcnt(F_HAN_I), static_cast<int32_t>(k.size()));
    EXPECT_FALSE(fw_slot_open(5));
  }
}

// Row 1's height typed as 2800; Down through the column and Esc on the last storey.
TEST_F(Editors, AFreshTableCarriesATypedLengthDownItsColumn) {
  struct Case {
    bool fresh;
    std::vector<int> heights;
  } cases[] = {{true, {0, 2800, 2800, 2800, 0}}, {false, {0, 2800, 3000, 3000, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fresh);
    scale(3, 0, 0);
    if (c.fresh)
      wfc_del(F_WKAI);
    else
      storeys({{"RF", ""}, {"3F", "3F"}, {"2F", "2F"}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 3000, 3000, 0});
    ASSERT_EQ(run(sty_edit_wkai, "window \"STORY LENGTH\"\nkey Down Enter Enter\ntype 2800\nkey Down Down Escape\n"), 0);
    const std::vector<Wkai> k = rows<Wkai>(F_WKAI);
    ASSERT_EQ(k.size(), 5u);
    for (size_t i = 0; i < k.size(); ++i) EXPECT_EQ(k[i].storey_height, c.heights[i]) << i;
  }
}

// A value a length or ratio cell does not take leaves the old value and a box that says what
// the cell takes; Enter after it leaves the user on the cell to type again.
TEST_F(Editors, TypedValuesAreTakenOrIgnoredByTheirRules) {
  struct Case {
    const char* name;
    std::function<int16_t()> editor;
    const char* reach;  // script lines from the editor's first cell to the cell
    const char* typed;
    std::function<double()> stored;
    double want;
    bool mark;
    const char8_t* box = nullptr;  // the box the value gives, its line break as \n
    const char* key = "Enter";    // what ends the field
    const char* then = "";        // script lines after the box; Escape then ends the editor
  };
  const char8_t* height_box = u8"階高不正\\n1以上の整数(mm)で入力して下さい";
  const char8_t* ratio_box = u8"反曲点高比不正\\n0.001～99.999で入力して下さい";
  const char8_t* span_box = u8"スパン長さ不正\\n1以上の整数(mm)で入力して下さい";
  auto height = [] { return rows<Wkai>(F_WKAI)[1].storey_height; };
  auto hang = [] { return rows<Wkouzsn>(F_WKOUZSN)[0].hang_x; };
  auto ratio = [] { return static_cast<double>(rows<HanI>(F_HAN_I)[1].HAN[0]); };
  auto span = [] { return rows<Wsp>(F_WSPX)[1].span_length; };
  const char* to_height = "key Down Enter Enter\n";
  const char* to_hang = "sleep 300\n";   // two fixed cells pass on idle messages
  const char* to_ratio = "sleep 600\n";  // six fixed cells
  const char* to_span = "key Down Enter\n";
  const std::vector<Case> cases = {
      {"height 0", sty_edit_wkai, to_height, "0", height, 3000, false, height_box},
      {"height -5", sty_edit_wkai, to_height, "-5", height, 3000, false, height_box},
      {"height 0, Enter, then 2800", sty_edit_wkai, to_height, "0", height, 2800, true, height_box, "Enter",
       "type 2800\nkey Enter\n"},
      {"height 2750, then Escape", sty_edit_wkai, to_height, "2750", height, 3000, false, nullptr, "Escape"},
      {"height 12x", sty_edit_wkai, to_height, "12x", height, 3000, false, height_box},
      {"support distance 0", sty_edit_wkai, "key Down Enter Enter Enter\n", "0",
       [] { return rows<Wkai>(F_WKAI)[1].support_distance; }, 3000, false,
       u8"鉛直支点間距離不正\\n1以上の整数(mm)で入力して下さい"},
      {"height 2750", sty_edit_wkai, to_height, "2750", height, 2750, true},
      {"same height", sty_edit_wkai, to_height, "3000", height, 3000, false},
      {"hanging distance 0", sty_edit_wkouzsn, to_hang, "0", hang, 0, true},
      {"hanging distance -40", sty_edit_wkouzsn, to_hang, "-40", hang, -40, true},
      {"hanging distance x1", sty_edit_wkouzsn, to_hang, "x1", hang, 120, false,
       u8"さがり距離不正\\n整数(mm)で入力して下さい"},
      {"ratio 0.5x", sty_edit_han_i, to_ratio, "0.5x", ratio, 0.25, false, ratio_box},
      {"ratio 100", sty_edit_han_i, to_ratio, "100", ratio, 0.25, false, ratio_box},
      {"ratio 0.0005", sty_edit_han_i, to_ratio, "0.0005", ratio, 0.25, false, ratio_box},
      {"ratio 0.001", sty_edit_han_i, to_ratio, "0.001", ratio, 0.001f, true},
      {"ratio 99.999", sty_edit_han_i, to_ratio, "99.999", ratio, 99.999f, true},
      {"span 0", sty_edit_spans, to_span, "0", span, 6000, false, span_box},
      {"span -4000", sty_edit_spans, to_span, "-4000", span, 6000, false, span_box},
      {"same span", sty_edit_spans, to_span, "6000", span, 6000, false},
      {"span 6500", sty_edit_spans, to_span, "6500", span, 6500, true},
      // A sixth digit in the five cells of a span: the old value stands, never 12346 or 10000.
      {"span 123456", sty_edit_spans, to_span, "123456", span, 6000, false, span_box},
      {"span 100000", sty_edit_spans, to_span, "100000", span, 6000, false, span_box},
      {"span 6500 in full-width digits", sty_edit_spans, to_span, reinterpret_cast<const char*>(u8"６５００"), span, 6500,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scale(2, 0, 0, 2, 1);
    storeys({{"RF", ""}, {"2F", "2F"}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 3000, 0});
    Wkouzsn z{};
    z.hang_x = 120;
    put_rows(F_WKOUZSN, std::vector<Wkouzsn>(4, z));
    HanI h{};
    h.HAN[0] = h.HAN[1] = 0.25f;
    put_rows(F_HAN_I, std::vector<HanI>(4, h));
    Wsp s{};
    s.span_length = 6000;
    put_rows(F_WSPX, std::vector<Wsp>(3, s));
    put_rows(F_WSPY, std::vector<Wsp>(2, s));
    ses_model().status.change_mark[kMode] = 0;
    const std::string title = c.reach == to_span ? "\"SPAN LENGTH\"" : "\"STORY LENGTH\"";
    std::string box;
    if (c.box) box = "expect-message " + input_test::u8s(c.box) + "\nanswer OK\n" + c.then;
    const std::string end = std::string(c.key) == "Escape" ? "" : "key Escape\n";
    ASSERT_EQ(run(c.editor, "window " + title + "\n" + c.reach + "type " + c.typed + "\nkey " + c.key + "\n" + box + end),
              0);
    EXPECT_EQ(c.stored(), c.want);
    EXPECT_EQ(marked(), c.mark);
  }
}

// A value wider than its field is shown cut; passing its cell keeps the whole value.
TEST_F(Editors, PassingAWideValueKeepsIt) {
  scale(1, 0, 0);
  storeys({{"RF", ""}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 0});
  std::vector<Wkai> k = rows<Wkai>(F_WKAI);
  k[1].support_distance = 123456;
  put_rows(F_WKAI, k);
  ASSERT_EQ(run(sty_edit_wkai, "window \"STORY LENGTH\"\nkey Down Enter Enter Enter Escape\n"), 0);
  EXPECT_EQ(rows<Wkai>(F_WKAI)[1].support_distance, 123456);
  EXPECT_FALSE(marked());
}

// A typed name is stored in 5 bytes and terminated at byte 5.
TEST_F(Editors, ATypedNameTakesFiveBytes) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"A", "A    "}, {"ABCDEFG", "ABCDE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    scale(1, 0, 0);
    storeys({{"RF", ""}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 0});
    // The field of a name is 5 cells: what is typed past its last cell is not taken.
    ASSERT_EQ(run(sty_edit_wkai, std::string("window \"STORY LENGTH\"\nkey Down\ntype ") + c.typed + "\nclick 8 8 right\n"),
              0);
    const Wkai k = rows<Wkai>(F_WKAI)[1];
    EXPECT_EQ(name_of(k.level_name), std::string(c.stored));
    EXPECT_EQ(k.level_name[5], 0);
  }
}

TEST_F(Editors, FreshSpanTablesAndTheirTotals) {
  scale(1, 0, 0, 2, 1);
  // Line 1's length typed as 4000 is carried down to line 2 of X; Enter after X's last line
  // goes on to Y's line 0, whose name is typed.
  ASSERT_EQ(run(sty_edit_spans,
                "window \"SPAN LENGTH\"\nkey Down Enter\ntype 4000\nkey Enter Enter Enter\ntype YA\nclick 8 8 right\n"),
            0);
  const std::vector<Wsp> x = rows<Wsp>(F_WSPX), y = rows<Wsp>(F_WSPY);
  ASSERT_EQ(x.size(), 3u);
  ASSERT_EQ(y.size(), 2u);
  EXPECT_EQ(name_of(x[0].line_name), "X1   ");
  EXPECT_EQ(name_of(x[2].line_name), "X3   ");
  EXPECT_EQ(x[0].span_length, 0);
  EXPECT_EQ(x[1].span_length, 4000);
  EXPECT_EQ(x[2].span_length, 4000);
  EXPECT_EQ(name_of(y[0].line_name), "YA   ");
  EXPECT_EQ(name_of(y[1].line_name), "Y2   ");
  EXPECT_EQ(y[1].span_length, 5000);
  EXPECT_EQ(ses_model().rcnt.length_x, 8000);
  EXPECT_EQ(ses_model().rcnt.length_y, 5000);
}

// Down past the 40 rows shown scrolls, and the cell typed there is the line's.
TEST_F(Editors, TheSpanEditorScrollsByFortyLines) {
  scale(1, 0, 0, 45, 1);
  std::string downs = "key";
  for (int i = 0; i < 41; ++i) downs += " Down";
  ASSERT_EQ(run(sty_edit_spans, "window \"SPAN LENGTH\"\n" + downs + "\ntype Z\nclick 8 8 right\n"), 0);
  const std::vector<Wsp> x = rows<Wsp>(F_WSPX);
  ASSERT_EQ(x.size(), 46u);
  EXPECT_EQ(name_of(x[41].line_name), "Z    ");
  EXPECT_EQ(name_of(x[40].line_name), "X41  ");
}

TEST_F(Editors, ALeftClickOnThePlanEndsTheEditor) {
  struct Case {
    bool fresh;
    int16_t redispatch;
  } cases[] = {{true, 0}, {false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fresh);
    scale(1, 0, 0);
    if (c.fresh)
      wfc_del(F_WKAI);
    else
      storeys({{"RF", ""}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 0});
    ses_state().redispatch = 0;
    ASSERT_EQ(run(sty_edit_wkai, "window \"STORY LENGTH\"\nwindow \"Zoom Window\"\nclick 100 100\n"), 0);
    EXPECT_EQ(ses_state().redispatch, c.redispatch);
    EXPECT_FALSE(fw_slot_open(5));
  }
}

// Clicks inside the storey editor select cells by the window's map; the height of row 2 is
// clicked and typed.
TEST_F(Editors, AClickInsideTheStoreyEditorSelectsTheCell) {
  scale(3, 0, 0);
  storeys({{"RF", ""}, {"3F", "3F"}, {"2F", "2F"}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 3000, 3000, 0});
  // Row 2 lies at text row 4: client pixels 64 to 79 from the top; x 180 is column 2.
  ASSERT_EQ(run(sty_edit_wkai, "window \"STORY LENGTH\"\nclick 180 70\ntype 2500\nclick 8 8 right\n"), 0);
  const std::vector<Wkai> k = rows<Wkai>(F_WKAI);
  EXPECT_EQ(k[1].storey_height, 3000);
  EXPECT_EQ(k[2].storey_height, 2500);
}

TEST_F(Editors, OutputStoreysCountGroupedRowsOnce) {
  struct Case {
    std::vector<int16_t> groups;
    std::vector<int16_t> positions, storeys;
    int16_t above, below, penthouse;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0}, {2, 1, 1, 0, -1, 0}, {4, 3, 2, 1, 0, 0}, 2, 1, 1},
      {{0, 0, 1, 1, 0, 0}, {2, 1, 1, 0, -1, 0}, {3, 2, 1, 1, 0, 0}, 1, 1, 1},
  };
  for (const Case& c : cases) {
    scale(2, 1, 1);
    auto* rows6 = static_cast<Wekst*>(iimalloc(6 * sizeof(Wekst)));
    for (int i = 0; i < 6; ++i) rows6[i].group = c.groups[static_cast<size_t>(i)];
    ASSERT_EQ(sty_store_wekst(rows6, 6), 0);
    const std::vector<Wekst> e = rows<Wekst>(F_WEKST);
    ASSERT_EQ(e.size(), 6u);
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(e[i].level_position, c.positions[i]) << i;
      EXPECT_EQ(e[i].output_storey, c.storeys[i]) << i;
    }
    const Webase b = rows<Webase>(F_WEBASE).at(0);
    EXPECT_EQ(b.above, c.above);
    EXPECT_EQ(b.basement, c.below);
    EXPECT_EQ(b.penthouse, c.penthouse);
  }
}

// The output storey editor: rows 2 and 3 put in group 1 make one storey.
TEST_F(Editors, TheOutputStoreyEditorGroupsRows) {
  scale(2, 1, 1);
  storeys({{"PHR", ""}, {"PH1F", "PH1F"}, {"2F", "2F"}, {"1F", "1F"}, {"B1F", "B1F"}, {"FS", "F"}},
          {0, 3000, 3000, 3000, 3000, 0});
  ASSERT_EQ(sty_init_wekst(), 0);
  EXPECT_EQ(rows<Webase>(F_WEBASE).at(0).above, 2);
  ASSERT_EQ(run(sty_edit_wekst, "window \"STORY LENGTH\"\nkey Down Down\ntype 1\nkey Down\ntype 1\nclick 8 8 right\n"), 0);
  const std::vector<Wekst> e = rows<Wekst>(F_WEKST);
  EXPECT_EQ(e[2].group, 1);
  EXPECT_EQ(e[3].group, 1);
  EXPECT_EQ(e[2].output_storey, 1);
  EXPECT_EQ(e[3].output_storey, 1);
  EXPECT_EQ(rows<Webase>(F_WEBASE).at(0).above, 1);
  // Without rows there is nothing to edit.
  wfc_del(F_WEKST);
  EXPECT_EQ(sty_edit_wekst(), -1);
}

// A storey added on top: the ratios go with the storey names, the hanging distances with the
// row positions.
TEST_F(Editors, RebuildsAfterAStoreyIsAdded) {
  scale(2, 0, 0);
  storeys({{"RF", ""}, {"2F", "2F"}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 3000, 0});
  ASSERT_EQ(sty_init_wkouzsn(), 0);
  std::vector<HanI> h = rows<HanI>(F_HAN_I);
  ASSERT_EQ(h.size(), 4u);
  EXPECT_EQ(h[1].HAN[0], 0.5f);
  h[1].HAN[0] = 0.6f;  // 2F
  h[2].HAN[1] = 0.7f;  // 1F
  put_rows(F_HAN_I, h);
  std::vector<Wkouzsn> z = rows<Wkouzsn>(F_WKOUZSN);
  for (size_t i = 0; i < z.size(); ++i) z[i].hang_x = static_cast<int32_t>(10 * (i + 1));
  put_rows(F_WKOUZSN, z);

  storeys({{"RF", ""}, {"3F", "3F"}, {"2F", "2F"}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 3000, 3000, 0});
  ASSERT_EQ(sty_init_wkouzsn(), 0);
  h = rows<HanI>(F_HAN_I);
  ASSERT_EQ(h.size(), 5u);
  EXPECT_EQ(h[1].HAN[0], 0.5f);  // 3F is new
  EXPECT_EQ(h[1].HAN[1], 0.5f);
  EXPECT_EQ(h[2].HAN[0], 0.6f);  // 2F
  EXPECT_EQ(h[3].HAN[1], 0.7f);  // 1F
  EXPECT_EQ(name_of(h[1].storey_name), "3F");
  z = rows<Wkouzsn>(F_WKOUZSN);
  ASSERT_EQ(z.size(), 5u);
  const int32_t hang[5] = {10, 20, 30, 40, 0};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(z[i].hang_x, hang[i]) << i;
  EXPECT_EQ(name_of(z[1].level_name), "3F");

  // A level deleted: WEKST keeps no row of the taller building.
  ASSERT_EQ(sty_init_wekst(), 0);
  storeys({{"RF", ""}, {"1F", "1F"}, {"FS", "F"}}, {0, 3000, 0});
  scale(1, 0, 0);
  ASSERT_EQ(sty_init_wekst(), 0);
  EXPECT_EQ(wfc_rcnt(F_WEKST), 3);
}

// Pictures of the storey-height editor of a three-storey building, of the span editor and of
// the output storey editor (written to $VERTA_SHOTS too when it is set).
TEST_F(Editors, Screenshots) {
  // editor-shot NAME: the editor's window as a picture in this test's own folder. A command of
  // its own name: a command is registered once per process, and another test's "shot" may
  // already stand; it reads the folder of the test that runs.
  static std::string folder;
  folder = root_;
  plat::script_register("editor-shot", [](plat::ScriptCall& c) {
    const std::string name = c.args.at(0);
    if (!plat::screenshot_window(fw_hwnd(5), folder + "/" + name)) return plat::ScriptResult::fail("no picture");
    if (const char* dir = std::getenv("VERTA_SHOTS")) plat::screenshot_window(fw_hwnd(5), std::string(dir) + "/" + name);
    return plat::ScriptResult::done();
  });
  scale(3, 0, 0, 3, 2);
  wfc_del(F_WKAI);
  ASSERT_EQ(run(sty_edit_wkai, "window \"STORY LENGTH\"\neditor-shot storey_editor.png\nkey Escape\n"), 0);
  ASSERT_EQ(run(sty_edit_spans, "window \"SPAN LENGTH\"\neditor-shot span_editor.png\nkey Escape\n"), 0);
  ASSERT_EQ(run(sty_edit_wekst, "window \"STORY LENGTH\"\neditor-shot output_storeys.png\nkey Escape\n"), 0);
  for (const char* name : {"storey_editor.png", "span_editor.png", "output_storeys.png"})
    EXPECT_TRUE(std::filesystem::exists(root_ + "/" + name)) << name;
}

}  // namespace
