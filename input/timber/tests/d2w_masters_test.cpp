// Tests of the master text files, the joint, opening and room sections and the heap result
// sets of a timber data file.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/files.h"
#include "input/timber/d2w_sections.h"
#include "input/timber/tests/d2w_test_support.h"

namespace d2w_test {
namespace {

using Masters = D2wTest;

// A line of n zeros.
std::string zeros(int n) {
  std::string s;
  for (int k = 0; k < n; ++k) s += " 0";
  return s + "\n";
}

// n rows of a CJOIN section; row k has number base + k and a = base + k.
std::string cjoin(int n, int base) {
  std::string s = "*_CJOIN_柱接合部_*\n" + std::to_string(n) + "\n";
  for (int k = 0; k < n; ++k) {
    std::string v = std::to_string(base + k);
    s += ":C" + v + "\n:name " + v + "\ndropped\n" + v + " 1 " + v + " 2 3 0 0 0 0 0\n";
  }
  return s;
}

TEST_F(Masters, JointMastersAreReadFromTheInstallationFolderOnly) {
  install("cjoin.txt", "=== TITLE ===\n=== DEFAULT ===\n" + cjoin(5, 100) + cjoin(3, 200));
  ASSERT_EQ(load(""), 0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.column_joint[2].number, 202);  // the second section cleared the first one's rows
  EXPECT_STREQ(m.column_joint[2].code, "C202");
  EXPECT_STREQ(m.column_joint[2].name, "name 202");
  EXPECT_EQ(m.column_joint[2].a, 202);
  EXPECT_EQ(m.column_joint[2].c, 2);  // values 3, 4 and 5 go to a, c and b
  EXPECT_EQ(m.column_joint[2].b, 3);
  for (int k = 3; k < 60; ++k) EXPECT_EQ(m.column_joint[k].number, 0) << k;

  // A section of the data file writes from row 0 and keeps the master's rows beyond it.
  ASSERT_EQ(load(cjoin(2, 300)), 0);
  EXPECT_EQ(d2w_model().column_joint[1].number, 301);
  EXPECT_EQ(d2w_model().column_joint[2].number, 202);

  // A master beside the data file, in the current folder, is not read.
  put("c/ODRIX4/CJOIN.TXT", "");
  put("c/work/CJOIN.TXT", "t\nt\n" + cjoin(1, 400));
  put("c/work/x.D2W", "***51**\nTitle\n");
  ASSERT_TRUE(plat::set_current_dir("C:\\work"));
  ASSERT_EQ(d2w_load("x.D2W"), 0);
  EXPECT_EQ(d2w_model().column_joint[0].number, 0);
}

TEST_F(Masters, ReadMasterResults) {
  install("A.TXT", "");
  install("B.TXT", "one\n");
  install("C.TXT", "one\ntwo\n*_SJOIN_床接合部_*\n1\n:S\n:name\nx\n7 2 0 0 0 0 0 0 0 0\n");
  EXPECT_EQ(d2w_read_master(nullptr), 3);
  EXPECT_EQ(d2w_read_master("C:\\ODRIX4\\none.txt"), 2);
  EXPECT_EQ(d2w_read_master("C:\\ODRIX4\\A.TXT"), -1);
  EXPECT_EQ(d2w_read_master("C:\\ODRIX4\\B.TXT"), -2);
  EXPECT_EQ(d2w_read_master("C:\\ODRIX4\\C.TXT"), 0);
  EXPECT_EQ(d2w_model().floor_joint[0].number, 7);
  EXPECT_EQ(d2w_model().floor_joint[0].kind, 2);
}

TEST_F(Masters, StressMasterClearsTheFirst192Values) {
  install("KYOYOUO.TXT", "=== KYOYOUOURYOKUDO MASUTA ====\n=== DEFAULT DATA           ====\n:ORYOKUDO\n" +
                             lines(6, "s\n5 0 0 0 0 0"));
  ASSERT_EQ(load(""), 0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.stress_count, 6);
  EXPECT_EQ(m.stress_row[0][6], 0);  // default 1480, cleared
  EXPECT_EQ(m.stress_row[3][10], 0);
  EXPECT_STREQ(m.stress_name[0], "s");
}

TEST_F(Masters, SideFiles) {
  install("SIYOUZAI.TXT", "first\r\n" + lines(70, "m") + "last");
  std::string yb;
  for (int n : {0, 51, 50, 1}) {
    std::string v = std::to_string(n);
    yb += "name " + v + "\n" + v + " 2 1.5 2.5 3.5 4.5 5.5 8 9 10 11\n";
  }
  install("ybsiyou.txt", yb + "only a name\n");
  ASSERT_EQ(load(""), 0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.material_line_count, 64);
  EXPECT_STREQ(m.material_text[0], "first");
  EXPECT_STREQ(m.material_text[63], "m");
  EXPECT_STREQ(m.ybsiyou_table[49].name, "name 50");
  EXPECT_EQ(m.ybsiyou_table[49].number, 50);
  EXPECT_EQ(m.ybsiyou_table[49].value1, 2);
  EXPECT_EQ(m.ybsiyou_table[49].value2, 8);
  EXPECT_EQ(m.ybsiyou_table[49].r[4], 5.5f);
  EXPECT_STREQ(m.ybsiyou_table[0].name, "name 1");
  for (int k = 1; k < 49; ++k) EXPECT_EQ(m.ybsiyou_table[k].number, 0) << k;
  EXPECT_EQ(d2w_read_ybsiyou(), 0);

  wfc_reset();  // no installation known: no side file, no error
  ASSERT_EQ(load(""), 0);
  EXPECT_EQ(d2w_model().material_line_count, 0);
  EXPECT_EQ(d2w_read_ybsiyou(), 1);
}

TEST_F(Masters, JointOpeningAndRoomSections) {
  std::string rooms = "*_HEYAMEI2_部屋名称(2階)_*\n101\n";
  for (int k = 0; k < 101; ++k)
    rooms += ":room" + std::to_string(k) + "\n" + lines(15, "x") + "-1 " + std::to_string(k) + zeros(18) +
             zeros(20) + "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20\n" + zeros(20);
  const std::string tate0 = "*_TATE_建物形状とスパン_*\n1 0 0 0 0 0 0\n0 0 0 0\n0.91\n0\n" + lines(4, "X,1");
  ASSERT_EQ(load("*_BRACE_筋交い仕様_*\n31\n" + lines(31, ":B1\n:brace\nx\n9 1 2.5 0 0 0 0 0 0 0") +
                 "*_DJOIN_胴差し接合部_*\n1\n:D1\n:second\n:first\n5 0 0 0 0 0 0 0 0 0\n" +
                 "*_KAIKOU_開口仕様_*\n1\n:0123456789ABCDEFGH\n:opening\nx\n1 2 3 4 5 6 7 8 9 10\n" + rooms + tate0 +
                 "*_KABEMEN_壁面仕様_*\n0\n" + kNextTag, "***03**"),
            0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.brace[29].number, 9);
  EXPECT_EQ(m.brace[29].factor, 2.5f);
  EXPECT_STREQ(m.girth_joint[0].code, "D1");
  EXPECT_STREQ(m.girth_joint[0].text1, "first");
  EXPECT_STREQ(m.girth_joint[0].text2, "second");
  EXPECT_EQ(m.girth_joint[0].number, 5);
  EXPECT_STREQ(m.opening[0].code, "0123456789ABCDE");  // 16 bytes with the terminator
  EXPECT_EQ(m.opening[0].r[2], 3);
  EXPECT_EQ(m.room_count[1], 100);
  EXPECT_STREQ(m.room[1][99].name, "room99");
  EXPECT_EQ(m.room[1][99].cell[0], 65535);
  EXPECT_EQ(m.room[1][99].cell[1], 99);
  EXPECT_EQ(m.room[1][99].real[15], 16);
  EXPECT_EQ(m.shape_flag, 1);  // TATE gave 0, KABEMEN without rows made it 1
  EXPECT_TRUE(next_tag_found());
}

TEST_F(Masters, ResultSets) {
  auto calslb = [](int n, int value) {
    std::string v = std::to_string(value);
    std::string s = "*_CALSLB_床倍率結果_*\n";
    for (int q = 0; q < 4; ++q) {
      s += std::to_string(n) + "\n";
      for (int k = 0; k < n; ++k) {
        std::string w;
        for (int i = 0; i < 16; ++i) w += std::to_string(i) + " ";
        s += w + "\n" + w + "\n" + lines(2, v + " 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
      }
    }
    return s;
  };
  const std::string calwal = "*_CALWAL_耐力壁線結果_*\n-5\n1\n" + lines(1, "0 1 2 3 4 5 6 7 8 9 10 1.5 2.5 3.5 11 12") +
                             lines(1, "13 14 15 16 17 18 19 20 4 5 6 7 8 9 10 11") + "0\n0\n";
  const std::string calkoya = "*_CALKOYA_小屋裏結果_*\n0\n0\n0\n2\n" + lines(2, "7 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19");
  ASSERT_EQ(load(calslb(1, 5) + calslb(2, 6) + calwal + calwal + calkoya + calkoya + kNextTag), 0);
  D2wState& s = d2w_state();
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.slab_result_count[1][1], 2);
  ASSERT_EQ(s.slab_result[1][1].size(), 6u);  // count + 4
  const SlabResultRecord& r = s.slab_result[1][1][1];
  EXPECT_EQ(r.word[14], 14);
  EXPECT_EQ(r.word[17], 15);   // the last value of line 1
  EXPECT_EQ(r.word[15], 0);    // line 2 begins with words 15 and 16
  EXPECT_EQ(r.word[18], 2);
  EXPECT_EQ(r.real[0], 6);
  EXPECT_EQ(r.real[24], 14);
  EXPECT_EQ(r.real[14], 6);    // line 4 begins at real 14
  EXPECT_EQ(r.real[31], 15);
  EXPECT_EQ(m.wall_line_result_count[0][0], 0);  // a count of -5
  EXPECT_TRUE(s.wall_line_result[0][0].empty());
  EXPECT_EQ(m.wall_line_result_count[0][1], 1);
  EXPECT_EQ(s.wall_line_result[0][1][0].real[2], 3.5f);
  EXPECT_EQ(s.wall_line_result[0][1][0].word[12], 12);
  EXPECT_EQ(s.wall_line_result[0][1][0].word[20], 20);
  EXPECT_EQ(s.wall_line_result[0][1][0].real[10], 11);
  EXPECT_EQ(m.attic_result_count[1][1], 2);
  EXPECT_EQ(s.attic_result[1][1][1].real[18], 19);
  EXPECT_TRUE(next_tag_found());

  // A count beyond what the file can hold builds nothing; the next load drops the sets.
  ASSERT_EQ(load("*_CALKOYA_小屋裏結果_*\n2000000000\n"), 0);
  EXPECT_EQ(d2w_model().attic_result_count[0][0], 0);
  EXPECT_TRUE(s.attic_result[0][0].empty());
  ASSERT_EQ(load(""), 0);
  EXPECT_TRUE(s.slab_result[1][1].empty());
}

}  // namespace
}  // namespace d2w_test
