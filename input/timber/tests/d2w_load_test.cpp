// Tests of the timber model import: load results, the header, the section tags and the
// three figures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "common/platform/tests/test_support.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"

namespace {

class D2wLoad : public verta_test::TempRoot {
 protected:
  std::string figure(int which, int include_floor2) {
    char text[kD2wFigureSize] = "unchanged";
    EXPECT_EQ(d2w_timber_weight(text, which, include_floor2), 0);
    return text;
  }
};

TEST_F(D2wLoad, Results) {
  const std::string one = put("one.D2W", "***51**\r\n");
  const std::string empty = put("empty.D2W", "");
  const std::string two = put("two.D2W", "***51**\r\nTitle\r\n");
  const std::string ro = put("ro.D2W", "***03**\nRead only\n");
  ASSERT_EQ(chmod(ro.c_str(), 0444), 0);

  EXPECT_EQ(d2w_load(nullptr), 3);
  EXPECT_EQ(d2w_state().span_count, 50);
  EXPECT_EQ(d2w_load((root_ + "/missing.D2W").c_str()), 2);
  EXPECT_EQ(d2w_load(root_.c_str()), 2);  // a folder is no file
  EXPECT_EQ(d2w_load(empty.c_str()), -1);

  EXPECT_EQ(d2w_load(one.c_str()), -2);
  EXPECT_STREQ(d2w_model().model_header, "***51**");

  EXPECT_EQ(d2w_load(ro.c_str()), 0);
  EXPECT_STREQ(d2w_model().model_title, "Read only");
  EXPECT_EQ(d2w_state().span_count, 2);

  EXPECT_EQ(d2w_load(two.c_str()), 0);
  EXPECT_STREQ(d2w_model().model_header, "***51**");
  EXPECT_STREQ(d2w_model().model_title, "Title");
  EXPECT_STREQ(d2w_model().model_title_out, "Title");
  EXPECT_EQ(d2w_state().span_count, 50);
  EXPECT_EQ(figure(0, 1), "0.00");
  EXPECT_EQ(figure(1, 1), "0.00");
  EXPECT_EQ(figure(2, 1), "0");
}

TEST_F(D2wLoad, HeaderNumber) {
  struct Case {
    const char* header;
    int32_t span_count;
  } cases[] = {
      {"***51**", 50},
      {"***03**", 2},
      {"***100**", 99},
      {"***9**", ('9' - '0') * 10 + ('*' - '0') - 1},  // digits taken by their codes
      {"*******", ('*' - '0') * 10 + ('*' - '0') - 1},
      {"***", -48 * 10 - 48 - 1},                        // characters past the end count as zero
  };
  for (const Case& c : cases) EXPECT_EQ(d2w_header_span_count(c.header), c.span_count) << c.header;
  EXPECT_LT(d2w_header_span_count("*******"), 0);
}

TEST_F(D2wLoad, TagsAreMatchedExactly) {
  struct Case {
    const char* line;
    bool tag;
  } cases[] = {
      {"*_IP_一般事項_*", true},
      {":GENERAL1", true},
      {"*_HOPT_配置設定_", true},        // one of the tags without the closing '*'
      {"*_KAN2_簡易用領域(2階)_*", true},
      {":KANI_YUKA3", true},
      {"*_KAITOORI2_階別通り別結果２_*", true},
      {"*_IP_一般事項_* ", false},       // a trailing blank
      {" *_IP_一般事項_*", false},
      {"*_IP_一般事項_", false},
      {":HARI1", false},
      {":KABE2", false},
      {"*_KAN4_簡易用領域(4階)_*", false},  // fourth-storey sections are passed over
      {"*_TW1_耐力壁(1階)_*", false},
      {"*_GG1_梁(1階)_", false},
      {"*_SG_梁計算指定_*", false},
      {"", false},
  };
  for (const Case& c : cases) {
    D2wFile f;
    f.open_bytes("");
    EXPECT_EQ(d2w_dispatch(c.line, f), c.tag) << c.line;
  }
}

TEST_F(D2wLoad, EveryLoadStartsFromAZeroedModel) {
  ASSERT_EQ(d2w_load_bytes("***51**\nT\n"), 0);
  D2wState& s = d2w_state();
  TimberModel* model = s.model;
  D2wStorage* storage = s.storage;
  s.results[1].block_r[4] = 7;
  s.columns[2][499].kc_r[39] = 7;
  s.bearing_walls[3][0].kt_i[0] = 7;
  s.nodes[3][51][51].move_y = 7;
  s.flags->member[0][0][0] = 7;
  d2w_model().general[kD2wSnowSwitch].i = -1;

  ASSERT_EQ(d2w_load_bytes("***03**\nT\n"), 0);
  EXPECT_EQ(s.model, model);  // allocated once
  EXPECT_EQ(s.storage, storage);
  EXPECT_EQ(s.results, &model->result_store[0][0]);
  EXPECT_EQ(s.bearing_walls[3], &storage->bearing_walls[0][3][0]);
  EXPECT_EQ(s.node_forces, &model->node_force_store[0][0]);
  EXPECT_EQ(s.nodes[3][51], &storage->nodes[3][51][0]);
  EXPECT_EQ(s.results[1].block_r[4], 0);
  EXPECT_EQ(s.columns[2][499].kc_r[39], 0);
  EXPECT_EQ(s.bearing_walls[3][0].kt_i[0], 0);
  EXPECT_EQ(s.nodes[3][51][51].move_y, 0);
  EXPECT_EQ(s.flags->member[0][0][0], 0);
  EXPECT_EQ(d2w_model().general[kD2wSnowSwitch].i, 0);

  // Status groups of the check flags read 0, -1, 0, 0.
  for (const auto& group : {s.flags->member_status[3][2], s.flags->area_status[1], s.flags->design_status}) {
    EXPECT_EQ(group[0], 0);
    EXPECT_EQ(group[1], -1);
    EXPECT_EQ(group[2], 0);
    EXPECT_EQ(group[3], 0);
  }
}

// The worked example: a model set by hand.
void set_example_model() {
  ASSERT_EQ(d2w_load(nullptr), 3);
  FloorResultBlock* R = d2w_state().results;
  R[1].block_r[4] = 2000;
  R[1].block_r[5] = 1000;
  R[1].block_r[12] = 4;
  R[1].block_r[13] = 5;
  R[1].block_r[14] = 500;
  R[1].block_r[15] = 1000;
  R[2].block_r[0] = 100;
  R[2].block_r[1] = 200;
  R[2].block_r[6] = 10;
  R[2].block_r[7] = 20;
  R[2].block_r[24] = 300;
  R[2].block_r[25] = 400;
  R[3].block_r[0] = 50;
  R[3].block_r[1] = 60;
  TimberModel& m = d2w_model();
  m.height[kD2wFloor2Area].r = 50;
  m.general[kD2wSnowSwitch].i = -1;
  m.general[kD2wSnowDepth].r = 30;
  m.general[kD2wSnowUnitWeight2].r = 20;
  m.general[kD2wSnowLongTermPercent].r = 70;
  m.general[kD2wSnowSeismicPercent].r = 35;
  m.load_item_b[0] = -1;
}

TEST_F(D2wLoad, Figures) {
  set_example_model();
  EXPECT_EQ(figure(0, 1), "2282.65");
  EXPECT_EQ(figure(1, 1), "2266.60");
  EXPECT_EQ(figure(2, 1), "600");
  EXPECT_EQ(figure(0, 0), "2282.40");
  EXPECT_EQ(figure(1, 0), "2266.40");
  EXPECT_EQ(figure(3, 1), "unchanged");
  EXPECT_EQ(figure(-1, 1), "unchanged");

  // Item 1 marked as well: values 9 and 10 of the first real line of blocks 2 and 3.
  d2w_model().load_item_b[1] = -1;
  d2w_state().results[2].block_r[8] = 10;  // u = 210: S grows by 2.1
  d2w_state().results[3].block_r[9] = 10;  // t = 420: T grows by 4.2
  EXPECT_EQ(figure(0, 1), "2278.45");
  EXPECT_EQ(figure(1, 1), "2264.50");
  // Items 2 to 8 use block reals 80 to 93.
  d2w_model().load_item_b[8] = -1;
  d2w_state().results[2].block_r[92] = 10;
  d2w_state().results[2].block_r[93] = 10;
  EXPECT_EQ(figure(0, 1), "2274.25");
  EXPECT_EQ(figure(1, 1), "2262.40");

  // Without the snow switch nothing is deducted and the snow load uses the first unit weight.
  set_example_model();
  TimberModel& m = d2w_model();
  m.general[kD2wSnowSwitch].i = 0;
  m.general[kD2wSnowUnitWeight].r = 15;
  EXPECT_EQ(figure(0, 1), "2400.25");
  EXPECT_EQ(figure(1, 1), "2300.20");
  EXPECT_EQ(figure(2, 1), "450");
  m.general[kD2wSnowUnitWeight].r = 19.997f;  // 599.91: cut toward zero
  EXPECT_EQ(figure(2, 1), "599");
  m.general[kD2wSnowUnitWeight].r = 3e38f;    // beyond an int: its end, no undefined cut
  EXPECT_EQ(figure(2, 1), "2147483647");
  m.general[kD2wSnowDepth].r = -30;
  EXPECT_EQ(figure(2, 1), "-2147483648");
}

}  // namespace
