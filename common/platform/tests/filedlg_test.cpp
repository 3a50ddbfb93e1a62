// Tests of the file-open dialog: folders browsed through the path mapping, files filtered,
// a typed name that does not exist accepted and returned as the full Windows path of the
// folder it was chosen in, patterns, a missing folder, Cancel, and choose-file.
#include "common/platform/filedlg.h"

#include <gtest/gtest.h>

#include "common/platform/files.h"
#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"

using namespace plat;
using verta_test::script_errors;
using verta_test::u8s;
using verta_test::Watchdog;

namespace {

// Script lines (UTF-8). In words without quotes a backslash is itself.
class FileDialog : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    verta_test::dialog_begin();
    put("c/ODRIX4/DATA/OLD.WBD", "x");
    put("c/ODRIX4/DATA/plan.d2w", "x");
    put("c/ODRIX4/DATA/sub/keep.txt", "x");
    put("c/ODRIX4/readme.txt", "x");
    put("d/backup/x.txt", "x");
  }
  void TearDown() override {
    verta_test::dialog_end();
    TempRoot::TearDown();
  }
  void script(const std::string& text) {
    std::string err;
    ASSERT_TRUE(script_load_text(text, &err)) << err;
  }
  // Runs the dialog; "" when it was cancelled (the path then unchanged).
  std::string run(std::vector<FileFilter> filters, std::string_view dir, std::string_view name) {
    Watchdog dog;
    std::string path = "unchanged";
    bool ok = open_file_dialog(0, filters, dir, name, path);
    EXPECT_TRUE(script_errors().empty()) << script_errors().front();
    EXPECT_FALSE(dog.fired());
    if (!ok) {
      EXPECT_EQ(path, "unchanged");
      return "";
    }
    return path;
  }
};

TEST_F(FileDialog, ATypedNameThatDoesNotExistIsReturnedInTheChosenFolder) {
  // The folder is entered from the list; the answer is mapped back with the spelling found
  // on disk, whatever case the caller gave.
  script(u8s(u8"window ファイルを開く\n"
             "expect-text #1088 C:\\ODRIX4\n"
             "expect-text #1152 ODRIX.WBD\n"
             "ctl-open #1121 [DATA]\n"
             "expect-text #1088 C:\\ODRIX4\\DATA\n"
             "ctl-set #1152 NEW.WBD\n"
             "key Enter\n"));
  EXPECT_EQ(run({{"保存先データ(ODRIX.WBD)", ""}}, "c:\\odrix4", "ODRIX.WBD"), "C:\\ODRIX4\\DATA\\NEW.WBD");
}

TEST_F(FileDialog, TheFileListFollowsTheFilterAndAPatternTyped) {
  script(u8s(u8"window ファイルを開く\n"
             "ctl-select #1120 plan.d2w\n"
             "expect-text #1152 plan.d2w\n"
             "ctl-set #1152 *.WBD\n"
             "key Enter\n"
             "expect-selected #1120 \"\"\n"
             "ctl-select #1120 OLD.WBD\n"
             "ctl-click OK\n"));
  EXPECT_EQ(run({{"ザムロ3ﾌｧｲﾙ(*.D2W)", ""}}, "C:\\ODRIX4\\DATA", "*.d2w"), "C:\\ODRIX4\\DATA\\OLD.WBD");
}

TEST_F(FileDialog, FoldersUpDrivesAndAFullPathTyped) {
  script(u8s(u8"window ファイルを開く\n"
             "ctl-open #1121 [..]\n"
             "expect-text #1088 C:\\ODRIX4\\DATA\n"
             "ctl-select #1137 d:\n"
             "expect-text #1088 D:\\\n"
             "ctl-open #1121 [backup]\n"
             "expect-text #1088 D:\\backup\n"
             "ctl-set #1152 C:\\ODRIX4\\readme.txt\n"
             "key Enter\n"));
  EXPECT_EQ(run({{"全て", "*.*"}}, "C:\\ODRIX4\\DATA\\sub", "x"), "C:\\ODRIX4\\readme.txt");
}

TEST_F(FileDialog, AMissingFolderIsRefusedAndCancelReturnsFalse) {
  script(u8s(u8"window ファイルを開く\n"
             "ctl-set #1152 NOPE\\A.WBD\n"
             "key Enter\n"
             "expect-message \"C:\\\\ODRIX4\\\\NOPE\\\\A.WBD\\nフォルダが見つかりません。\\nフォルダ名を確かめてください。\"\n"
             "answer OK\n"
             "window ファイルを開く\n"
             "expect-text #1152 NOPE\\A.WBD\n"
             "answer Cancel\n"));
  EXPECT_EQ(run({{"保存先データ(ODRIX.WBD)", ""}}, "C:\\ODRIX4", ""), "");
}

TEST_F(FileDialog, ChooseFileFromAScriptAndTheCurrentFolder) {
  ASSERT_TRUE(set_current_dir("C:\\ODRIX4"));
  script(u8s(u8"choose-file DATA\\NEW.D2W\n"));
  EXPECT_EQ(run({{"ザムロ3ﾌｧｲﾙ(*.D2W)", "*.d2w"}}, "", "*.d2w"), "C:\\ODRIX4\\DATA\\NEW.D2W");
  // A start folder that does not exist: the current folder.
  script(u8s(u8"window ファイルを開く\nexpect-text #1088 C:\\ODRIX4\nanswer Cancel\n"));
  EXPECT_EQ(run({}, "C:\\NOWHERE", ""), "");
}

}  // namespace
