// Storey-wise tables: the default records, the reset of every table, the selection window
// and the opening of one record in its form.
#include "input/sty_storey_wise.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/platform/msgbox.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"
#include "input/scr_command.h"
#include "input/tests/input_test_support.h"

namespace {

int16_t i16(const std::vector<uint8_t>& r, size_t at) {
  int16_t v;
  std::memcpy(&v, r.data() + at, 2);
  return v;
}
float f32(const std::vector<uint8_t>& r, size_t at) {
  float v;
  std::memcpy(&v, r.data() + at, 4);
  return v;
}

// A default record of the table, built in a buffer of its catalogue size.
std::vector<uint8_t> default_of(int16_t table, size_t size) {
  std::vector<uint8_t> r(size);
  sty_default_story_record(table, r.data());
  return r;
}

TEST(StoryDefaults, EveryTableGetsItsValuesAndNothingElse) {
  struct Case {
    int16_t table;
    size_t size;
    std::vector<std::pair<size_t, int16_t>> words;  // int16 values
    std::vector<std::pair<size_t, float>> floats;
  };
  const std::vector<Case> cases = {
      {F_KI_WL, 52, {{0, 1}}, {}},
      {F_SO_GS, 40, {{0, 1}, {4, 1}}, {}},
      {F_KI_QI, 68, {}, {}},
      {F_S_S, 44, {{8, 1}}, {{0, 0.00001f}}},
      {F_O_WARI,
       96,
       {},
       {{0, 1.f}, {4, 1.f}, {8, 1.f}, {12, 1.f}, {16, 1.f}, {20, 1.f}, {24, 1.f}, {28, 1.f},
        {32, 1.f}, {36, 1.f}, {40, 1.f}, {44, 1.f}, {48, 1.f}, {52, 1.f}, {56, 1.f}, {60, 1.f}}},
      {F_SO_GP, 56, {}, {{0, 6.f}, {4, 6.f}}},
      {F_WIND, 56, {}, {}},
      {F_KI_MC,
       80,
       {{0, 120}, {2, 150}, {4, 180}, {6, 120}, {8, 150}, {10, 180}, {16, 1}, {18, 2}, {20, 3}, {22, 4},
        {24, 1}, {26, 2}, {28, 3}, {30, 4}, {32, 1}, {34, 2}, {36, 3}, {38, 3}, {40, 1}, {42, 2}, {44, 3},
        {46, 3}},
       {}},
      {F_KI_MG,
       80,
       {{0, 120}, {2, 150}, {4, 180}, {6, 120}, {8, 150}, {10, 180}, {16, 1}, {18, 2}, {20, 3}, {22, 4},
        {24, 1}, {26, 2}, {28, 3}, {30, 4}},
       {}},
      {F_KI_HOXY, 40, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    const std::vector<uint8_t> r = default_of(c.table, c.size);
    std::vector<bool> set(c.size);
    for (auto [at, v] : c.words) {
      EXPECT_EQ(i16(r, at), v) << at;
      set[at] = set[at + 1] = true;
    }
    for (auto [at, v] : c.floats) {
      EXPECT_EQ(f32(r, at), v) << at;
      for (size_t k = 0; k < 4; ++k) set[at + k] = true;
    }
    for (size_t at = 0; at < c.size; ++at) {
      if (!set[at]) {
        EXPECT_EQ(r[at], 0) << "byte " << at;
      }
    }
  }
}

TEST(StoryDefaults, ATableOutsideTheListIsLeftAsItIs) {
  std::vector<uint8_t> r(60, 0x42);
  sty_default_story_record(F_WEKST, r.data());
  EXPECT_EQ(r, std::vector<uint8_t>(60, 0x42));
}


class StoreyWise : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_editing();
    scr_edit_mode().mode_code = 11;
    scr_edit_mode().current_value = 1;
    scr_test_hooks().open_form = edit_form;
    form_calls() = 0;
  }
  void TearDown() override {
    sty_close_story_select();
    scr_test_hooks() = ScrTestHooks{};
    InputTest::TearDown();
  }

  static int& form_calls() {
    static int n = 0;
    return n;
  }
  // The form: marks the record's last byte and counts the calls.
  static int16_t edit_form(int16_t mode, const char*, void* record, int32_t size) {
    EXPECT_EQ(mode, 1);
    static_cast<uint8_t*>(record)[size - 1] = 0x5A;
    ++form_calls();
    return 0;
  }

  static void building(int above, int basement = 0, int penthouse = 0) {
    Wkibo w{};
    w.above = static_cast<int16_t>(above);
    w.basement = static_cast<int16_t>(basement);
    w.penthouse = static_cast<int16_t>(penthouse);
    wfc_writ(F_WKIBO, 0, 1, &w);
    const int rows = above + basement + penthouse + 2;
    std::vector<Wkai> k(static_cast<size_t>(rows));
    for (int i = 0; i < rows; ++i) {
      std::snprintf(k[i].level_name, sizeof k[i].level_name, "L%d", i % 100);
      if (i > 0) std::snprintf(k[i].storey_name, sizeof k[i].storey_name, "S%d", i % 100);
    }
    wfc_del(F_WKAI);
    wfc_writ(F_WKAI, 0, rows, k.data());
  }

  static std::vector<uint8_t> record(int16_t table, int32_t r) {
    std::vector<uint8_t> b(static_cast<size_t>(wfc_rsize(table)));
    wfc_read(table, r, 1, b.data());
    return b;
  }

  static void send(FwEvent ev) { sty_story_click(&ev); }
};

TEST_F(StoreyWise, DefaultRecordsFollowTheLevels) {
  building(3);
  for (const StyStoryTable& t : sty_story_tables) {  // something to replace
    std::vector<uint8_t> junk(static_cast<size_t>(wfc_rsize(t.id)), 0x42);
    wfc_writ(t.id, 0, 1, junk.data());
    wfc_writ(t.id, 6, 1, junk.data());
  }
  ASSERT_EQ(sty_default_records(), 0);
  for (const StyStoryTable& t : sty_story_tables) {
    SCOPED_TRACE(t.id);
    const bool per_storey = t.id == F_KI_MC || t.id == F_KI_HOXY || t.id == F_WIND;
    ASSERT_EQ(wfc_rcnt(t.id), per_storey ? 3 : 4);
    for (int32_t r = 0; r < wfc_rcnt(t.id); ++r) EXPECT_EQ(record(t.id, r), default_of(t.id, static_cast<size_t>(wfc_rsize(t.id))));
  }
  const std::vector<uint8_t> mc = record(F_KI_MC, 0);
  const int16_t want[16] = {120, 150, 180, 120, 150, 180, 0, 0, 1, 2, 3, 4, 1, 2, 3, 4};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(i16(mc, static_cast<size_t>(2 * i)), want[i]) << i;
}

TEST_F(StoreyWise, TheSelectionShowsStoreysLevelsOrLines) {
  building(3);
  Wsp s{};
  std::snprintf(s.line_name, sizeof s.line_name, "X1");
  wfc_writ(F_WSPX, 0, 1, &s);
  std::snprintf(s.line_name, sizeof s.line_name, "X2");
  wfc_writ(F_WSPX, 1, 1, &s);
  struct Case {
    int16_t kind;
    int16_t cells;
    const char* first;
    const char* last;
  } cases[] = {{0, 3, "S1", "S3"}, {1, 4, "L0", "L3"}, {2, 2, "X1", "X2"}, {3, 0, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(sty_story_select(c.kind, F_KI_WL, "ki_wl"), 0);
    const StySelection& sel = sty_selection();
    EXPECT_EQ(sel.cells, c.cells);
    if (c.cells > 0) {
      EXPECT_STREQ(sel.names[0].name, c.first);
      EXPECT_STREQ(sel.names[c.cells - 1].name, c.last);
      EXPECT_EQ(sel.names[c.cells - 1].record, c.cells - 1);
    }
    EXPECT_TRUE(fw_slot_open(kFwListSlot));
    sty_close_story_select();
    EXPECT_FALSE(fw_slot_open(kFwListSlot));
    EXPECT_EQ(scr_edit_mode().current_value, 0);
    scr_edit_mode().current_value = 1;
    wfc_del(F_KI_WL);
  }
}

// KI_WL by storey: 3 cells. A press in the fourth cell's place beeps and keeps the cell; a
// press on the third selects it; the button opens it.
TEST_F(StoreyWise, CellsAreSelectedByThePressAndOpenedByTheButton) {
  building(3);
  ASSERT_EQ(sty_story_select(0, F_KI_WL, "ki_wl"), 0);
  // Defaults written for every cell before anything is opened.
  ASSERT_EQ(wfc_rcnt(F_KI_WL), 3);
  const std::vector<uint8_t> plain = default_of(F_KI_WL, 52);
  const int beeps = plat::ui_signals().beeps;
  // Cell j of column 0 lies at text row j + 2: y from the bottom (8 - j) * 16 .. + 15.
  send(input_test::at_point(20, 8 * 16 - 3 * 16 + 4, ev_left_down));  // cell 3: none
  EXPECT_EQ(plat::ui_signals().beeps, beeps + 1);
  EXPECT_EQ(sty_selection().current, 0);
  send(input_test::at_point(20, 8 * 16 - 2 * 16 + 4, ev_left_down));  // cell 2
  EXPECT_EQ(sty_selection().current, 2);
  EXPECT_EQ(scr_edit_mode().current_value, 3);
  EXPECT_EQ(form_calls(), 0);
  send(input_test::at_point(120, 160, ev_left_down));  // the button
  EXPECT_EQ(form_calls(), 1);
  EXPECT_EQ(record(F_KI_WL, 2).back(), 0x5A);
  EXPECT_EQ(record(F_KI_WL, 1), plain);
  EXPECT_EQ(record(F_KI_WL, 0), plain);
  // A double click selects and opens.
  send(input_test::at_point(20, 8 * 16 + 4, ev_double_click));
  EXPECT_EQ(sty_selection().current, 0);
  EXPECT_EQ(form_calls(), 2);
  EXPECT_EQ(record(F_KI_WL, 0).back(), 0x5A);
  EXPECT_EQ(record(F_KI_WL, 1), plain);
}

// Record r of every table belongs to level L - 1 - r, per level or per storey alike: a
// position is the same record in both kinds, and a removal closes the gap.
TEST_F(StoreyWise, ResizingInsertsOrRemovesARecordAtAPosition) {
  building(2);
  ASSERT_EQ(sty_default_records(), 0);  // KI_WL 3 records, WIND 2
  auto marked = [&](int16_t table, int32_t r, uint8_t mark) {
    std::vector<uint8_t> b = record(table, r);
    b.back() = mark;
    wfc_writ(table, r, 1, b.data());
  };
  marked(F_KI_WL, 0, 1);
  marked(F_KI_WL, 1, 2);
  marked(F_WIND, 0, 1);
  marked(F_WIND, 1, 2);
  ASSERT_EQ(sty_resize_records(1, 1), 0);
  ASSERT_EQ(wfc_rcnt(F_KI_WL), 4);
  ASSERT_EQ(wfc_rcnt(F_WIND), 3);
  for (int16_t t : {F_KI_WL, F_WIND}) {
    SCOPED_TRACE(t);
    EXPECT_EQ(record(t, 0).back(), 1);
    EXPECT_EQ(record(t, 1), default_of(t, static_cast<size_t>(wfc_rsize(t))));
    EXPECT_EQ(record(t, 2).back(), 2);
  }
  // Removing the inserted record again gives the tables back as they were.
  ASSERT_EQ(sty_resize_records(0, 1), 0);
  ASSERT_EQ(wfc_rcnt(F_KI_WL), 3);
  ASSERT_EQ(wfc_rcnt(F_WIND), 2);
  EXPECT_EQ(record(F_KI_WL, 1).back(), 2);
  EXPECT_EQ(record(F_WIND, 1).back(), 2);
  // The base level's position: a per-storey table has no record there and loses its last.
  ASSERT_EQ(sty_resize_records(0, 2), 0);
  EXPECT_EQ(wfc_rcnt(F_KI_WL), 2);
  EXPECT_EQ(wfc_rcnt(F_WIND), 1);
  EXPECT_EQ(record(F_KI_WL, 1).back(), 2);
}

// After a level change every table must fit the levels; one that does not (here one left
// empty, one too long) is rebuilt with defaults and the run log names it.
TEST_F(StoreyWise, ALevelChangeRebuildsOnlyTheTablesThatDoNotFit) {
  building(2);
  ASSERT_EQ(sty_default_records(), 0);
  std::vector<uint8_t> mark = record(F_O_WARI, 0);
  mark.back() = 9;
  wfc_writ(F_O_WARI, 0, 1, mark.data());
  wfc_del(F_S_S);
  wfc_writ(F_SO_GP, 3, 1, record(F_SO_GP, 0).data());  // 4 records for 3 levels
  building(1);  // level 1 gone: 2 levels left
  ASSERT_EQ(sty_follow_level_change(0, 1), 0);
  EXPECT_EQ(wfc_rcnt(F_O_WARI), 2);
  EXPECT_EQ(record(F_O_WARI, 0).back(), 9);
  EXPECT_EQ(wfc_rcnt(F_S_S), 2);
  EXPECT_EQ(wfc_rcnt(F_SO_GP), 2);
  EXPECT_EQ(record(F_SO_GP, 1), default_of(F_SO_GP, static_cast<size_t>(wfc_rsize(F_SO_GP))));
  const std::string log = get("c/ODRIX4/ZELVO.LOG");
  EXPECT_NE(log.find("S_S: 0 records for 2 levels, rebuilt with defaults"), std::string::npos) << log;
  EXPECT_NE(log.find("SO_GP: 3 records for 2 levels, rebuilt with defaults"), std::string::npos) << log;
  EXPECT_EQ(log.find("O_WARI"), std::string::npos) << log;
}

}  // namespace
