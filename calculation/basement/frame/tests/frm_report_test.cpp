// The frame analysis report: the data dump and results listing of a solved two-member beam
// in both languages against their golden files, and the report's special cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "calculation/basement/frame/frm_k5load.h"
#include "calculation/basement/frame/frm_report.h"
#include "calculation/basement/frame/tests/frame_support.h"
#include "common/platform/text.h"

namespace frame_test {
namespace {

using Report = FrameTest;

// A beam of two members over 6 m on a rigid and a pinned support, a uniform load in case 1,
// a point load and a joint load in case 2, and a combination of both.
void two_member_beam() {
  frm_input_arrays(1);
  FrameControl& c = *frm_list<kFrmControl>();
  std::strcpy(c.title, "２スパン梁");
  std::strcpy(c.location, "TEST");
  std::strcpy(c.comment, "BEAM");
  std::memcpy(c.date, "20261213", 8);
  c.nc = 3;
  c.ns = 2;
  c.ms = 1;
  c.mc = 2;
  c.nl = 2;
  c.ln = 3;
  c.cn = 1;
  c.comb_cases = 2;
  c.comb_terms = 3;
  c.sections = 1;
  frm_list<kFrmJoint>()[2].x = 3;
  frm_list<kFrmJoint>()[3].x = 6;
  frm_list<kFrmSupport>()[1] = {1, {}, 1.0, 1.0, 1.0, 0};
  frm_list<kFrmSupport>()[2] = {3, {}, 0.0, 1.0, 0.0, 0};
  frm_list<kFrmMaterial>()[1] = {2100, 900, 3000, 225000, 2500};
  FrameSection& s = frm_list<kFrmSection>()[1];
  s.type = 1;
  s.material = 1;
  std::strcpy(s.comment, "梁 300x750");
  s.value[0] = 30;
  s.value[1] = 75;
  s.value[2] = 1;
  s.value[3] = 1;
  for (int m = 1; m <= 2; m++) {
    FrameMember& b = frm_list<kFrmMember>()[m];
    b.im = m;
    b.jm = m + 1;
    b.material = 1;
    b.stiff_factor = 1;
    b.area_factor = 1;
  }
  frm_list<kFrmMember>()[2].kc = 2;
  frm_list<kFrmMember>()[2].kj = 5;
  frm_list<kFrmMemberLoad>()[1] = {1, 2, 1, 5, 1, 1, {10, 1}};
  frm_list<kFrmMemberLoad>()[2] = {2, 3, 1, 5, 1, 2, {10, 1}};
  frm_list<kFrmMemberLoad>()[3] = {2, 3, 2, 2, 1, 2, {20, -0.5}};
  frm_list<kFrmJointLoad>()[1] = {2, 2, 5, 0, 1.5, 0};
  frm_list<kFrmCombination>()[1] = {1, 1, 1.0};
  frm_list<kFrmCombination>()[2] = {1, 2, 0.5};
  frm_list<kFrmCombination>()[3] = {1, 3, 9.0};  // a case beyond NL adds nothing
  std::strcpy(frm_list<kFrmCaseName>()[1].text, "固定荷重");
  std::strcpy(frm_list<kFrmCaseName>()[2].text, "LIVE");
}

std::string golden(const char* name) {
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/calculation/basement/frame/tests/golden/" + name,
                   std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(Report, BothLanguagesOfASolvedBeam) {
  two_member_beam();
  ASSERT_EQ(k5load(), 0);
  struct Case {
    int language;
    const char* file;
  } cases[] = {{0, "frame_report_ja.txt"}, {1, "frame_report_en.txt"}};
  for (const Case& c : cases) {
    wfc_log(nullptr);
    EXPECT_EQ(frm_report_data(c.language), 0);
    EXPECT_EQ(frm_report_results(c.language), 0);
    std::string got = plat::cp932_to_utf8(progress());
    got.erase(std::remove(got.begin(), got.end(), '\r'), got.end());
    if (const char* out = getenv("VERTA_GOLDEN_OUT"))
      std::ofstream(std::string(out) + "/" + c.file, std::ios::binary) << got;
    EXPECT_EQ(got, golden(c.file)) << c.file;
  }
}

TEST_F(Report, OneJointAndMissingArrays) {
  EXPECT_EQ(frm_report_results(0), -2);
  frm_input_arrays(1);
  EXPECT_EQ(frm_report_results(1), -3);
  EXPECT_EQ(progress(), "");
  FrameControl& c = *frm_list<kFrmControl>();
  c.nc = 1;
  frm_result_arrays(1);
  frm_list<kFrmFoa>()->nc = 1;
  frm_list<kFrmFob>()[1].joint = 1;
  frm_list<kFrmFob>()[1].x = 250;
  frm_report();
  std::string got = progress();  // Shift-JIS, as the literals here
  EXPECT_EQ(got.find("2     節点座標"), std::string::npos);  // the dump needs two joints
  EXPECT_NE(got.find("2     節点データ"), std::string::npos);
  EXPECT_NE(got.find("    1         2.500      0.000       0       0       0"), std::string::npos);
  EXPECT_EQ(got.find("荷重ケース        1"), std::string::npos);  // no load case
}

}  // namespace
}  // namespace frame_test
