// The built program in an installation of its own, driven by a script: the splash, a new
// project, the input screen and the end with the tables saved.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/platform/tests/test_support.h"
#include "input/tests/input_test_support.h"

namespace fs = std::filesystem;

namespace {

class Odrix4 : public verta_test::TempRoot {};

TEST_F(Odrix4, StartsCreatesAProjectShowsTheInputScreenAndEnds) {
  const std::string inst = root_ + "/c/ODRIX4";
  fs::create_directories(inst + "/scr");
  fs::create_directories(root_ + "/c/ODRIX4DATA");
  fs::copy_file(ODRIX4_PATH, inst + "/ODRIX4");
  fs::copy_file(std::string(VERTA_SOURCE_DIR) + "/install/scr/odrix.bmp", inst + "/scr/odrix.bmp");
  put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
  put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4DATA\\\r\n");
  put("c/ODRIX4DATA/WBUK.DAT", "3");
  const std::string script = put("script.txt", input_test::u8s(
      u8"wait ヴェルタ４\n"
      u8"screenshot " ) + root_ + "/splash.png\n" + input_test::u8s(
      u8"key Escape\n"
      u8"window \"Select Data\"\nkey Enter\n"
      u8"window 初期データ\n"
      u8"ctl-set #1000 試験\nctl-set #1086 2\nctl-set #1087 0\nctl-set #1088 0\n"
      u8"ctl-set #1089 3\nctl-set #1090 2\nctl-click 決定\n") + input_test::end_new_editors() + input_test::u8s(
      u8"screenshot ") + root_ + "/screen.png\n" + "key Escape\nanswer Yes\n");
  const std::string cmd = "cd '" + inst + "' && VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' VERTA_SCRIPT='" + script +
                          "' ./ODRIX4 > '" + root_ + "/out.txt' 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << get("out.txt");
  EXPECT_GT(fs::file_size(root_ + "/splash.png"), 0u);
  EXPECT_GT(fs::file_size(root_ + "/screen.png"), 0u);
  const std::string rcnt = get("c/ODRIX4DATA/zd003/RCNT.DAT");
  const Rcnt r = input_test::record_at<Rcnt>(rcnt, 0);
  EXPECT_EQ(r.nx, 4);
  EXPECT_EQ(r.ny, 3);
  EXPECT_EQ(r.levels, 3);
  EXPECT_TRUE(has("c/ODRIX4DATA/zd999/WKIBO.DAT"));
  EXPECT_EQ(get("c/ODRIX4DATA/WBUK.DAT"), "3");
  EXPECT_NE(get("windows/ODRIX4.INI").find("w_menu_x=784"), std::string::npos);
}

}  // namespace
