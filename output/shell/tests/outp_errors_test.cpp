// Tests of the error overview: Error.dat from the recognition and calculation error lists.
#include "output/shell/outp_errors.h"

#include <gtest/gtest.h>

#include <string>

#include "common/storage/tests/storage_fixture.h"

namespace {

// Checks how two error lists are merged into Error.dat: section titles, step headings, line ends
// and the result code. The tests write Jerr.dat and Cerr.dat into the project folder, call
// outp_build_error_list and compare the whole output; one test calls outp_copy_error_file
// directly. A heading depends on the code of the line before it, which is kept in global state
// across lists and runs, so SetUp resets that state after the base fixture is ready.
class ErrorListTest : public storage_test::StorageTest {
 protected:
  static constexpr const char* kJerr = "c/ODRIX4/DATA/zd001/Jerr.dat";
  static constexpr const char* kCerr = "c/ODRIX4/DATA/zd001/Cerr.dat";
  static constexpr const char* kOut = "c/ODRIX4/DATA/zd001/Error.dat";

  void SetUp() override {
    StorageTest::SetUp();
    outp_error_reset();
  }
};

// A heading appears when the thousand of the code changes: 1001 opens one, 1002 does not, 2001
// opens the next. Codes 4001 and 13000 change the thousand but have no heading of their own. Input
// lines ending in CR LF and in LF alone both come out with CR LF.
TEST_F(ErrorListTest, BothListsWithStepHeadings) {
  put(kJerr, "1001 開口エラー\t1階 X1\r\n1002 開口エラー\t1階 X2\r\n2001 壁エラー\t2階\r\n");
  put(kCerr, "2005 壁\tY1\n4001 なし\tY2\n13000 なし\tY3\n");
  EXPECT_EQ(outp_build_error_list(1), 0);
  EXPECT_EQ(get(kOut),
            "\r\n------------- 自動処理 -------------\r\n"
            "●開口分割\r\n"
            "1001 開口エラー\t1階 X1\r\n"
            "1002 開口エラー\t1階 X2\r\n"
            "●壁自動\r\n"
            "2001 壁エラー\t2階\r\n"
            "\r\n------------- 計算処理 -------------\r\n"
            "2005 壁\tY1\r\n"  // same thousand as the last recognition code: no heading
            "4001 なし\tY2\r\n"
            "13000 なし\tY3\r\n");
}

// The result adds 10 for a missing recognition list and 1 for a missing calculation list. A list
// that exists but is empty counts as present and still gets its section title; the text for no
// errors appears when both files are missing.
TEST_F(ErrorListTest, MissingListsAndTheirResults) {
  struct Case {
    bool jerr, cerr;
    int result;
    const char* out;
  };
  const Case cases[] = {
      {false, false, 11, "\r\n   エラーはありません"},
      {false, true, 10, "\r\n------------- 計算処理 -------------\r\n"},
      {true, false, 1, "\r\n------------- 自動処理 -------------\r\n"},
      {true, true, 0,
       "\r\n------------- 自動処理 -------------\r\n\r\n------------- 計算処理 -------------\r\n"},
  };
  for (const Case& c : cases) {
    // Both lists are removed first, since the previous case may have left them behind.
    std::filesystem::remove(root_ + "/" + kJerr);
    std::filesystem::remove(root_ + "/" + kCerr);
    if (c.jerr) put(kJerr, "");
    if (c.cerr) put(kCerr, "");
    // Old contents show that Error.dat is replaced and not appended to.
    put(kOut, "old contents that must go\r\n");
    EXPECT_EQ(outp_build_error_list(1), c.result);
    EXPECT_EQ(get(kOut), c.out) << c.result;
  }
}

// Tests the heading of a single line without the section titles. At this level the heading ends in
// a bare LF, unlike the CR LF found in the finished Error.dat.
TEST_F(ErrorListTest, EveryStepHeadingByItsRange) {
  struct Case {
    int32_t code;
    const char* heading;  // "" for none
  };
  const Case cases[] = {
      {999, ""},          {1000, "●開口分割\n"},         {1999, "●開口分割\n"},
      {2000, "●壁自動\n"}, {3500, "●床荷重分割\n"},       {4000, ""},
      {4101, "●杭の設計（入力データ）\n"}, {4199, "●杭の設計（入力データ）\n"}, {4200, ""},
      {5000, "●小梁荷重分割\n"}, {6999, "●荷重計算\n"},   {7000, "●計算イニシャライズ\n"},
      {8000, "●荷重計算\n"}, {9000, "●軸力計算\n"},       {10000, "●地震力用荷重\n"},
      {11000, "●地震力計算\n"}, {12000, "●壁量・壁率（基準）\n"}, {13000, ""},
      {14000, "●壁量・壁率（基準案）\n"}, {15000, "●剛性率変心率層間変形角\n"},
      {16000, "●剛性率変心率プリセット\n"}, {17000, "●------------\n"}, {18000, "●Ｐｓ算定Ａ\n"},
      {19000, "●Ｐｓ算定Ｂ\n"}, {20000, "●応力計算\n"}, {21000, "●梁断面検定\n"},
      {22000, "●柱断面検定\n"}, {23999, "●終了処理\n"}, {24000, ""},
  };
  std::string path = root_ + "/heading.txt";
  for (const Case& c : cases) {
    // Set anew for each case, because the call leaves its own code behind; neighbours such as 1000
    // and 1999 would otherwise share a thousand and the second would get no heading.
    outp_error_state().previous_code = 500000;  // another thousand than every case
    FILE* f = std::fopen(path.c_str(), "wb");
    outp_copy_error_file(f, c.code, "line\n");
    std::fclose(f);
    EXPECT_EQ(get("heading.txt"), std::string(c.heading) + "line\n") << c.code;
    // The code is remembered even when it has no heading, so it still counts as the previous one
    // for the next line.
    EXPECT_EQ(outp_error_state().previous_code, c.code);
  }
}

// The second 22002 gets its heading again because the 4102 before it belongs to another thousand.
// The result is 10 as there is no recognition list.
TEST_F(ErrorListTest, PileDesignCodesHaveTheirHeadingOnce) {
  // The pile design's input errors get their heading once, whatever the codes before them.
  put(kCerr, "22002 a\n4101 b\n4102 c\n22002 d\n");
  EXPECT_EQ(outp_build_error_list(1), 10);
  EXPECT_EQ(get(kOut),
            "\r\n------------- 計算処理 -------------\r\n●柱断面検定\r\n22002 a\r\n●杭の設計（入力データ）\r\n4101 b\r\n4102 c\r\n"
            "●柱断面検定\r\n22002 d\r\n");
}

// 1600 follows 1500 within the same thousand, so the second list starts without a heading. The
// second run starts from 1600 and therefore omits the heading of 1500 too, while the section
// titles are written each time.
TEST_F(ErrorListTest, PreviousCodeIsKeptBetweenListsAndRuns) {
  put(kJerr, "1500 a\n");
  put(kCerr, "1600 b\n");
  EXPECT_EQ(outp_build_error_list(1), 0);
  EXPECT_EQ(get(kOut),
            "\r\n------------- 自動処理 -------------\r\n●開口分割\r\n1500 a\r\n"
            "\r\n------------- 計算処理 -------------\r\n1600 b\r\n");
  // A second run goes on from the last code of the first.
  EXPECT_EQ(outp_build_error_list(1), 0);
  EXPECT_EQ(get(kOut),
            "\r\n------------- 自動処理 -------------\r\n1500 a\r\n"
            "\r\n------------- 計算処理 -------------\r\n1600 b\r\n");
}

TEST_F(ErrorListTest, LongLinesAreCopiedWholeInPieces) {
  // 250 bytes of double-byte text after the code: the 199-byte piece ends inside a character.
  std::string text;
  // With two bytes per character, the first piece holds the 6 bytes "21001 " and 193 bytes of
  // text, which is 96 characters and half of the next. The expected output has the line unbroken,
  // so the pieces must be joined without a line end or a heading between them.
  for (int i = 0; i < 123; ++i) text += "壁";
  std::string line = "21001 " + text;
  put(kCerr, line + "\r\n21002 x\r\n");
  EXPECT_EQ(outp_build_error_list(1), 10);
  EXPECT_EQ(get(kOut),
            "\r\n------------- 計算処理 -------------\r\n●梁断面検定\r\n" + line +
                "\r\n"
                // The second piece took code 0, so the next line enters its thousand again.
                "●梁断面検定\r\n21002 x\r\n");
}

// Removing the folder takes both lists away as well, yet the result is -1 and not the 11 for two
// missing lists.
TEST_F(ErrorListTest, ErrorDatThatCannotBeCreated) {
  std::filesystem::remove_all(root_ + "/c/ODRIX4/DATA/zd001");
  EXPECT_EQ(outp_build_error_list(1), -1);
}

}  // namespace
