// Element model and storey table: the storey table from the storey tables of the input, the
// element of a grid position and its refusals, the arbitrary point loads, and the model's
// load and write-back.
#include "calculation/driver/calc_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/s_s.h"
#include "common/tables/wekst.h"
#include "common/tables/wkouzsn.h"

using calc_test::read_table;
using calc_test::write_table;
using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

namespace {

struct Line {
  const char* level;
  const char* storey;
  int kind;
  int z;
  int height;
  int drop_x;
};

class Model : public calc_test::CalcTest {
 protected:
  // A building of `above` storeys whose storey lines are replaced by lines.
  void build(int above, const std::vector<Line>& lines) {
    calc_test::BuildingPlan plan;
    plan.above = above;
    building_ = calc_test::write_building(plan);
    std::vector<Wekst> weks(lines.size());
    std::vector<Wkouzsn> drops(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
      std::snprintf(weks[i].level_name, 8, "%-5s", lines[i].level);
      std::snprintf(weks[i].storey_name, 8, "%-5s", lines[i].storey);
      weks[i].level_position = static_cast<int16_t>(lines[i].kind);
      weks[i].output_storey = static_cast<int16_t>(lines[i].z);
      weks[i].storey_height = lines[i].height;
      drops[i].hang_x = lines[i].drop_x;
    }
    write_table(F_WEKST, weks);
    write_table(F_WKOUZSN, drops);
    load_grid();
  }
  // A one-storey building whose element table holds n records numbered by R, more than one
  // read of the load takes; the records as written.
  std::vector<WlElm> build_numbered_elements(int32_t n) {
    build(1, {{"RF", "", 1, 1, 0, 0}, {"1F", "1F", 0, 0, 3000, 0}, {"FS", "F", 0, 0, 0, 0}});
    std::vector<WlElm> elms(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) elms[static_cast<size_t>(i)].R = i;
    write_table(F_WL_ELM, elms);
    Kicnt k = read_table<Kicnt>(F_KICNT).at(0);
    k.ELM_CNT = n;
    write_table(F_KICNT, std::vector<Kicnt>{k});
    return elms;
  }
  calc_test::Building building_;
};

const std::vector<Line> kFourLevels = {
    {"RF", "", 1, 3, 0, 0},      {"3F", "3F", 1, 2, 2800, 150}, {"2F", "2F", 1, 1, 3000, 0},
    {"1F", "1F", 0, 0, 3200, 0}, {"FS", "F", 0, 0, 0, 0},
};

TEST_F(Model, StoreyHeightsAndDropsFromTheStoreyLines) {
  build(3, kFourLevels);
  ASSERT_EQ(calc_load_storeys(0), 0);
  const CalcModel& m = calc_model();
  ASSERT_EQ(m.stor_count, 4);
  const float h[] = {0.0f, 3.2f, 3.0f, 2.8f};
  const float hsx[] = {0.0f, 3.2f, 2.85f, 2.95f};
  const char* names[] = {"1F   ", "2F   ", "3F   ", "RF   "};
  const char* floors[] = {"F    ", "1F   ", "2F   ", "3F   "};
  const int z[] = {0, 1, 2, 3}, b[] = {0, 1, 1, 1};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_FLOAT_EQ(m.stor[r].H, h[r]);
    EXPECT_FLOAT_EQ(m.stor[r].HSX, hsx[r]);
    EXPECT_FLOAT_EQ(m.stor[r].HSY, h[r]);
    EXPECT_STREQ(m.stor[r].NAME, names[r]);
    EXPECT_STREQ(m.stor[r].FLNAME, floors[r]);
    EXPECT_EQ(m.stor[r].Z, z[r]);
    EXPECT_EQ(m.stor[r].B, b[r]);
    EXPECT_EQ(m.stor[r].SIF, 1);  // the builder's S_S asks for computed areas
  }
  // One line per level, from the top.
  const std::string lines = "(1) [3F   ][RF   ]Z(3)B(1)H(2.800000)SI(0.000000)CSI(0.000000)SIF(1)\r\n"
                            "(1) [2F   ][3F   ]Z(2)B(1)H(3.000000)SI(0.000000)CSI(0.000000)SIF(1)\r\n"
                            "(1) [1F   ][2F   ]Z(1)B(1)H(3.200000)SI(0.000000)CSI(0.000000)SIF(1)\r\n"
                            "(1) [F    ][1F   ]Z(0)B(0)H(0.000000)SI(0.000000)CSI(0.000000)SIF(1)\r\n";
  EXPECT_NE(log().find(lines), std::string::npos) << log();
}

// Two consecutive levels of one storey: the lower keeps its own height, the upper carries
// the sum, both the upper level's names; a level of kind 0 within the group adds nothing.
TEST_F(Model, LevelsOfOneStoreyShareNamesAndSumTheirHeights) {
  struct Case {
    const char* name;
    std::vector<Line> lines;
    std::vector<float> h;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"two levels",
       {{"RF", "", 1, 2, 0, 0}, {"3F", "3F", 1, 1, 2500, 0}, {"2F", "2F", 1, 1, 3000, 0},
        {"1F", "1F", 0, 0, 3200, 0}, {"FS", "F", 0, 0, 0, 0}},
       {0.0f, 3.2f, 6.2f, 2.5f},
       {"1F   ", "3F   ", "3F   ", "RF   "}},
      {"merged level between",
       {{"RF", "", 1, 2, 0, 0}, {"3F", "3F", 1, 1, 2500, 0}, {"M", "M", 0, 1, 400, 0},
        {"2F", "2F", 1, 1, 3000, 0}, {"FS", "F", 0, 0, 3200, 0}},
       {3.2f, 0.0f, 3.6f, 2.5f},
       {"3F   ", "3F   ", "3F   ", "RF   "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    build(3, c.lines);
    ASSERT_EQ(calc_load_storeys(0), 0);
    const CalcModel& m = calc_model();
    for (int r = 0; r < 4; ++r) {
      EXPECT_FLOAT_EQ(m.stor[r].H, c.h[static_cast<size_t>(r)]) << r;
      EXPECT_EQ(m.stor[r].NAME, c.names[static_cast<size_t>(r)]) << r;
    }
    EXPECT_STREQ(m.stor[1].FLNAME, m.stor[2].FLNAME);
  }
}

TEST_F(Model, FloorAreasFromTheInputOrFromTheStoredTable) {
  build(3, kFourLevels);
  // Six S_S records for four levels: the last four belong to levels 3 down to 0.
  std::vector<SS> areas(6);
  for (size_t i = 0; i < areas.size(); ++i) {
    areas[i].area = 10.0f * static_cast<float>(i);
    areas[i].cantilever_area = 1.0f * static_cast<float>(i);
  }
  areas[4].computed = 1;
  write_table(F_S_S, areas);
  KwStor stored[4] = {};
  for (int r = 0; r < 4; ++r) {
    stored[r].SI = 77.0f + r;
    stored[r].SIF = 1;
    stored[r].HSX = 9.0f;
  }
  write_table(F_KW_STOR, std::vector<KwStor>(stored, stored + 4));

  ASSERT_EQ(calc_load_storeys(1), 0);
  const CalcModel& m = calc_model();
  EXPECT_FLOAT_EQ(m.stor[0].SI, 50.0f);
  EXPECT_FLOAT_EQ(m.stor[0].CSI, 5.0f);
  EXPECT_EQ(m.stor[0].SIF, 0);
  EXPECT_FLOAT_EQ(m.stor[1].SI, 0.0f);  // computed: 0 until the floor areas are worked out
  EXPECT_EQ(m.stor[1].SIF, 1);
  EXPECT_FLOAT_EQ(m.stor[3].SI, 20.0f);
  EXPECT_FLOAT_EQ(m.stor[0].HSX, 0.0f);

  ASSERT_EQ(calc_load_storeys(2), 0);
  for (int r = 0; r < 4; ++r) {
    EXPECT_FLOAT_EQ(m.stor[r].SI, 77.0f + r);
    EXPECT_EQ(m.stor[r].SIF, 1);
  }
  EXPECT_FLOAT_EQ(m.stor[0].HSX, 9.0f);  // the ground level keeps its stored drop height
  EXPECT_FLOAT_EQ(m.stor[2].HSX, 2.85f);
}

TEST_F(Model, TooFewStoreyLinesAreNoStoreyTable) {
  std::vector<Line> lines(kFourLevels.begin(), kFourLevels.end() - 1);  // nz lines, not nz + 1
  build(3, lines);
  EXPECT_EQ(calc_load_storeys(0), -1);
  EXPECT_EQ(errors(), std::string("7002 出力用階データがありません\t\r\n"));
  EXPECT_NE(log().find(std::string("(1) 出力用階データが有りません\r\n")), std::string::npos);
}

TEST_F(Model, ElementsAndTheirRefusals) {
  build(1, {{"RF", "", 1, 1, 0, 0}, {"1F", "1F", 0, 0, 3000, 0}, {"FS", "F", 0, 0, 0, 0}});
  ASSERT_EQ(calc_load_storeys(0), 0);
  ASSERT_EQ(calc_load_elements(), 0);
  const CalcModel& m = calc_model();
  EXPECT_EQ(m.elm_count, building_.elements);
  EXPECT_EQ(ELMS(0, 0, 0), &m.elms[0]);
  EXPECT_EQ(ELMS(2, 1, 1), &m.elms[calc_test::element_number(building_, 2, 1, 1)]);
  EXPECT_EQ(ELMS(2, 1, 1)->N, 1);
  EXPECT_TRUE(boxes_seen().empty());

  // A cell whose element number is the element count.
  calc_cell(3, 2, 0)->element = m.elm_count;
  struct Case {
    int16_t x, y, z;
    const char* text;
  };
  const int16_t nx = static_cast<int16_t>(calc_nx());
  const Case cases[] = {
      {-1, 0, 0, "ELMS Access Over (-1,0,0)"},
      {nx, 0, 0, "ELMS Access Over (7,0,0)"},
      {0, 0, 2, "ELMS Access Over (0,0,2)"},
      {3, 2, 0, "ELMS Access Over (3,2,0)"},
  };
  std::string expected_errors;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    answer_boxes_with({"Escape"});
    WlElm* e = ELMS(c.x, c.y, c.z);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->N, 0);
    e->N = 5;  // a step writing into what it got must not reach the next refusal
    ASSERT_EQ(boxes_seen().size(), 1u);
    EXPECT_EQ(boxes_seen()[0].text, c.text);
    EXPECT_EQ(boxes_seen()[0].caption, std::string("エラー・・・強制終了しますか？"));
    expected_errors += std::string("7003 エレメントアクセス位置不正\t\r\n");
    EXPECT_EQ(errors(), expected_errors);
  }
}

TEST_F(Model, NoElementsStopTheRun) {
  build(1, {{"RF", "", 1, 1, 0, 0}, {"1F", "1F", 0, 0, 3000, 0}, {"FS", "F", 0, 0, 0, 0}});
  write_table(F_KICNT, std::vector<Kicnt>{Kicnt{}});
  ASSERT_EQ(calc_load_storeys(0), 0);
  EXPECT_EQ(calc_load_elements(), -1);
  EXPECT_EQ(errors(), std::string("7001 自動処理を実行していません\t\r\n"));
  EXPECT_NE(log().find(std::string("(1) 自動処理を実行してからにしてもらえないでしょうか\r\n")), std::string::npos);
}

TEST_F(Model, SaveWritesTheModelBack) {
  build(1, {{"RF", "", 1, 1, 0, 0}, {"1F", "1F", 0, 0, 3000, 0}, {"FS", "F", 0, 0, 0, 0}});
  const std::string elms_before = table("WL_ELM");
  // Without girder lines, no GL_ELM record is written.
  Kicnt k = read_table<Kicnt>(F_KICNT).at(0);
  k.GL_CNT = 0;
  write_table(F_KICNT, std::vector<Kicnt>{k});
  wfc_del(F_GL_ELM);
  ASSERT_EQ(calc_load_storeys(0), 0);
  ASSERT_EQ(calc_load_elements(), 0);
  EXPECT_EQ(calc_model().glms, nullptr);
  calc_grid().ccpm.done_bits = 0x7;
  EXPECT_EQ(calc_save_model(), 0);
  EXPECT_EQ(calc_free_model(), 0);
  wfc_close_all();
  EXPECT_EQ(table("WL_ELM"), elms_before);
  EXPECT_EQ(wfc_rcnt(F_GL_ELM), 0);
  const std::vector<KwStor> stor = read_table<KwStor>(F_KW_STOR);
  ASSERT_EQ(stor.size(), 2u);
  EXPECT_FLOAT_EQ(stor[1].H, 3.0f);
  EXPECT_EQ(read_table<Ccpm>(F_CCPM).at(0).done_bits, 0x7u);
  EXPECT_EQ(read_table<Kicnt>(F_KICNT).at(0).GL_CNT, 0);
}

// The write-back leaves the element records that the run did not change as the table holds
// them (a record changed in the table meanwhile stays so), and writes those it changed; when
// the table held fewer records than the counts give, every record is written.
TEST_F(Model, SaveWritesTheElementsTheRunChanged) {
  for (const bool short_table : {false, true}) {
    SCOPED_TRACE(short_table ? "table shorter than the count" : "table whole");
    restart();
    build(1, {{"RF", "", 1, 1, 0, 0}, {"1F", "1F", 0, 0, 3000, 0}, {"FS", "F", 0, 0, 0, 0}});
    const int32_t n = building_.elements;
    ASSERT_GE(n, 6);
    if (short_table) {
      Kicnt k = read_table<Kicnt>(F_KICNT).at(0);
      k.ELM_CNT = n + 2;
      write_table(F_KICNT, std::vector<Kicnt>{k});
    }
    ASSERT_EQ(calc_load_storeys(0), 0);
    ASSERT_EQ(calc_load_elements(), 0);
    CalcModel& m = calc_model();
    m.elms[1].PT[0][0] = 111;
    m.elms[2].PT[0][0] = 222;
    m.elms[m.elm_count - 1].PT[0][0] = 333;
    const int32_t read = m.elms[4].PT[0][0];
    WlElm behind = m.elms[4];
    behind.PT[0][0] = 444;
    ASSERT_NE(wfc_writ(F_WL_ELM, 4, 1, &behind), -1);
    EXPECT_EQ(calc_save_model(), 0);
    calc_free_model();
    wfc_close_all();
    const std::vector<WlElm> after = read_table<WlElm>(F_WL_ELM);
    ASSERT_EQ(after.size(), static_cast<size_t>(short_table ? n + 2 : n));
    EXPECT_EQ(after[1].PT[0][0], 111);
    EXPECT_EQ(after[2].PT[0][0], 222);
    EXPECT_EQ(after.back().PT[0][0], 333);
    EXPECT_EQ(after[4].PT[0][0], short_table ? read : 444);
  }
}

// A change of a single byte or bit anywhere in a record, the first and last bytes, either
// side of an 8-byte word and of a 32-byte group, the middle and the tail, is seen and written
// back; the records around it stay as the table holds them.
TEST_F(Model, SaveWritesARecordChangedInOneByte) {
  struct Case {
    size_t at;
    unsigned char flip;
  };
  const Case cases[] = {{0, 0x01},    {1, 0x80},    {7, 0x01},    {8, 0x01},    {31, 0x40},
                        {32, 0x01},   {33, 0x02},   {100, 0xFF},  {3240, 0x10}, {6399, 0x01},
                        {6400, 0x01}, {6471, 0x80}, {6472, 0x01}, {6478, 0x08}, {6479, 0x80}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    restart();
    build(1, {{"RF", "", 1, 1, 0, 0}, {"1F", "1F", 0, 0, 3000, 0}, {"FS", "F", 0, 0, 0, 0}});
    ASSERT_EQ(calc_load_storeys(0), 0);
    ASSERT_EQ(calc_load_elements(), 0);
    CalcModel& m = calc_model();
    ASSERT_GE(m.elm_count, 3);
    const int32_t target = m.elm_count / 2;
    // Behind the run's back, so that a record written although unchanged shows.
    WlElm before = m.elms[target - 1], after = m.elms[target + 1];
    before.PT[0][0] ^= 0x5A;
    after.PT[0][0] ^= 0x5A;
    ASSERT_NE(wfc_writ(F_WL_ELM, target - 1, 1, &before), -1);
    ASSERT_NE(wfc_writ(F_WL_ELM, target + 1, 1, &after), -1);
    reinterpret_cast<unsigned char*>(&m.elms[target])[c.at] ^= c.flip;
    const WlElm changed = m.elms[target];
    EXPECT_EQ(calc_save_model(), 0);
    calc_free_model();
    wfc_close_all();
    const std::vector<WlElm> table = read_table<WlElm>(F_WL_ELM);
    ASSERT_EQ(table.size(), static_cast<size_t>(building_.elements));
    EXPECT_EQ(std::memcmp(&table[target], &changed, sizeof changed), 0);
    EXPECT_EQ(std::memcmp(&table[target - 1], &before, sizeof before), 0);
    EXPECT_EQ(std::memcmp(&table[target + 1], &after, sizeof after), 0);
  }
}

// A table larger than what one read takes: every record is read, and of the records either
// side of a read's end only those the run changed are written back.
TEST_F(Model, SaveWritesTheChangedRecordsOfALargeTable) {
  constexpr int32_t kCount = 1001;
  const std::vector<WlElm> elms = build_numbered_elements(kCount);
  ASSERT_EQ(calc_load_storeys(0), 0);
  ASSERT_EQ(calc_load_elements(), 0);
  CalcModel& m = calc_model();
  ASSERT_EQ(m.elm_count, kCount);
  for (int32_t n = 0; n < kCount; ++n) ASSERT_EQ(m.elms[n].R, n);
  const int32_t changed[] = {0, 399, 400, 801, kCount - 1};
  for (const int32_t n : changed) m.elms[n].KX = 7;
  // Behind the run's back, so that a record written although unchanged shows.
  for (const int32_t n : {1, 398, 401, 799, 800, kCount - 2}) {
    WlElm behind = elms[n];
    behind.KX = 5;
    ASSERT_NE(wfc_writ(F_WL_ELM, n, 1, &behind), -1);
  }
  EXPECT_EQ(calc_save_model(), 0);
  calc_free_model();
  wfc_close_all();
  const std::vector<WlElm> after = read_table<WlElm>(F_WL_ELM);
  ASSERT_EQ(after.size(), static_cast<size_t>(kCount));
  for (int32_t n = 0; n < kCount; ++n) {
    const bool run_changed = std::find(std::begin(changed), std::end(changed), n) != std::end(changed);
    const bool behind = n == 1 || n == 398 || n == 401 || n == 799 || n == 800 || n == kCount - 2;
    EXPECT_EQ(after[n].KX, run_changed ? 7 : behind ? 5 : 0) << n;
    EXPECT_EQ(after[n].R, n);
  }
}

// The load reads the records straight from the table's file: records written to the table
// and still held for the file are read as written, at either end of a read and within one.
TEST_F(Model, TheLoadGivesRecordsNotYetInTheFile) {
  constexpr int32_t kCount = 1001;
  const std::vector<WlElm> elms = build_numbered_elements(kCount);
  const int32_t held[] = {0, 250, 399, 400, kCount - 1};
  for (const int32_t n : held) {
    WlElm e = elms[n];
    e.R = -n - 5;
    ASSERT_NE(wfc_writ(F_WL_ELM, n, 1, &e), -1);
  }
  ASSERT_EQ(calc_load_storeys(0), 0);
  ASSERT_EQ(calc_load_elements(), 0);
  const CalcModel& m = calc_model();
  ASSERT_EQ(m.elm_count, kCount);
  for (int32_t n = 0; n < kCount; ++n) {
    const bool written = std::find(std::begin(held), std::end(held), n) != std::end(held);
    EXPECT_EQ(m.elms[n].R, written ? -n - 5 : n) << n;
  }
}

TEST_F(Model, PointLoadsFromTheTopOneByOne) {
  std::vector<Alod> loads(5);
  for (int i = 0; i < 4; ++i) std::snprintf(loads[static_cast<size_t>(i)].name, 9, "P%d", i);
  loads[1].in_calc = 1;
  loads[3].in_calc = 1;
  loads[4].in_calc = 1;  // no name: not in use
  write_table(F_ALOD, loads);
  Alod rec;
  EXPECT_EQ(alod_next(&rec), 4);
  EXPECT_STREQ(rec.name, "P3");
  EXPECT_EQ(alod_next(&rec), 2);
  EXPECT_STREQ(rec.name, "P1");
  EXPECT_EQ(alod_next(&rec), 0);
  EXPECT_EQ(calc_model().alod_names, nullptr);
  EXPECT_EQ(alod_next(&rec), 4);
}

}  // namespace
