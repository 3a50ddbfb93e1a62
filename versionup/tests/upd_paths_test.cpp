/*
 * Checks path text handling and the guards that keep an update's files within the installation
 * folder. The first tests pass strings straight to the path functions. The later ones parse small
 * lists into the shared installation list, then ask for the first name or target that is refused,
 * where an empty answer means that none was. The fixture empties that list before a test and frees
 * it afterwards, so a test that parses several lists resets it in between.
 */
#include "versionup/upd_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/platform/files.h"
#include "versionup/tests/upd_test_support.h"
#include "versionup/inf_list.h"

namespace {

using UpdPaths = verta_test::InfTest;

// Joining adds a backslash unless the folder already ends in one, and an empty folder gives the
// bare name. The folder part keeps its closing backslash, so a name can follow it directly.
TEST_F(UpdPaths, JoinAndFolder) {
  EXPECT_EQ(upd_join("C:\\ODRIX4", "a.exe"), "C:\\ODRIX4\\a.exe");
  EXPECT_EQ(upd_join("C:\\ODRIX4\\", "a.exe"), "C:\\ODRIX4\\a.exe");
  EXPECT_EQ(upd_join("D:\\ソ", "a.exe"), "D:\\ソ\\a.exe");  // its trail byte is a backslash's code
  EXPECT_EQ(upd_join("", "a.exe"), "a.exe");
  EXPECT_EQ(upd_folder_of("D:\\rel\\SIDLO"), "D:\\rel\\");
  EXPECT_EQ(upd_folder_of("D:\\ソ"), "D:\\");
  EXPECT_EQ(upd_folder_of("SIDLO"), "");
}

TEST_F(UpdPaths, FoldersMadeAbsoluteFromTheCurrentFolder) {
  std::filesystem::create_directories(root_ + "/d/rel");
  // The current folder supplies what a relative path lacks: its whole path for "ODRIX4\\", but
  // just its drive for "\\ODRIX4", giving "D:\\ODRIX4". A ".." is carried along unresolved, and
  // native, complete and empty paths come back unchanged.
  ASSERT_TRUE(plat::set_current_dir("D:\\rel"));
  struct Case {
    const char* folder;
    const char* absolute;
  };
  const Case cases[] = {
      {"ODRIX4\\", "D:\\rel\\ODRIX4\\"}, {"..\\ODRIX4", "D:\\rel\\..\\ODRIX4"}, {"\\ODRIX4", "D:\\ODRIX4"},
      {"C:\\ODRIX4\\", "C:\\ODRIX4\\"},   {"/opt/odrix4", "/opt/odrix4"},           {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(upd_absolute(c.folder), c.absolute) << c.folder;
}

TEST_F(UpdPaths, UnusableNames) {
  struct Case {
    const char* name;
    bool folder, file;
  };
  // Folders may have several parts, files may not, so "sub\\dir" is refused just as a file. A ".."
  // counts when it is a whole part, with either slash: "x/../y" is refused but "a..b" and "..."
  // pass. "C:x" has no root yet still names a drive, so it is refused too.
  const Case cases[] = {
      {".", false, true},        {"sub", false, false},       {"sub\\dir", false, true},
      {"..\\x", true, true},     {"x\\..", true, true},       {"x\\..\\y", true, true},
      {"C:\\x", true, true},     {"C:x", true, true},         {"\\x", true, true},
      {"/etc", true, true},      {"x/../y", true, true},      {"..", true, true},
      {"a..b", false, false},    {"...", false, false},       {"ソフト", false, false},
      {"a.exe", false, false},   {"sub/a.exe", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(upd_unusable_folder(c.name), c.folder);
    EXPECT_EQ(upd_unusable_file_name(c.name), c.file);
  }
}

TEST_F(UpdPaths, ListNamesChecked) {
  struct Case {
    const char* text;
    const char* bad;
  };
  // The last two rows put the bad name first on the source side and then on the target side of a
  // file entry, so both are checked.
  const Case cases[] = {
      {"[SrcDirs]\r\n1=.\r\n2=bin\r\n[DstDirs]\r\n1=.\r\n2=sub\\x\r\n[Files]\r\na,1-1:a,2:a,\r\n[End]\r\n", ""},
      {"[SrcDirs]\r\n1=..\\up\r\n[End]\r\n", "..\\up"},
      {"[DstDirs]\r\n1=C:\\x\r\n[End]\r\n", "C:\\x"},
      {"[DstDirs]\r\n1=\\x\r\n[End]\r\n", "\\x"},
      {"[Files]\r\na,1-1:..\\a.exe,1:a.exe,\r\n[End]\r\n", "..\\a.exe"},
      {"[Files]\r\na,1-1:a.exe,1:sub\\a.exe,\r\n[End]\r\n", "sub\\a.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Starts from an empty list, so that a bad name from the row before can't be the one reported.
    inf_list_init();
    ASSERT_EQ(inf_parse(c.text), 1);
    EXPECT_EQ(upd_check_list_names(), c.bad);
  }
}

TEST_F(UpdPaths, TargetsResolvedInsideTheInstallation) {
  namespace fs = std::filesystem;
  put("c/ODRIX4/sub/a.exe", "x");
  put("outside/a.exe", "x");
  // One link leads out through a folder, one leads out through a file, and the third stays inside.
  // Together they show that the place a link resolves to decides, not the link itself.
  fs::create_directory_symlink(root_ + "/outside", root_ + "/c/ODRIX4/link");
  fs::create_symlink(root_ + "/outside/a.exe", root_ + "/c/ODRIX4/sub/b.exe");
  fs::create_symlink(root_ + "/c/ODRIX4/sub/a.exe", root_ + "/c/ODRIX4/sub/c.exe");
  struct Case {
    const char* path;
    bool inside;
  };
  // Case is ignored and parts that don't exist yet are accepted, as new files need. "C:\\ODRIX4X"
  // shares the leading text but is a different folder, so comparing prefixes alone would wrongly
  // accept it.
  const Case cases[] = {
      {"C:\\ODRIX4", true},          {"C:\\ODRIX4\\SUB\\A.EXE", true}, {"C:\\odrix4\\new\\deeper\\x", true},
      {"C:\\ODRIX4\\link", false},   {"C:\\ODRIX4\\LINK\\a.exe", false}, {"C:\\ODRIX4\\sub\\b.exe", false},
      {"C:\\ODRIX4\\sub\\c.exe", true}, {"C:\\ODRIX4X", false},       {"C:\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(upd_inside("C:\\ODRIX4\\", c.path), c.inside);
  }
  // Folder 3 leads outside, but no file entry uses it, so the list passes. In the next list entry
  // b goes to folder 3 and the folder's name is reported.
  ASSERT_EQ(inf_parse("[DstDirs]\r\n1=.\r\n2=sub\r\n3=link\r\n[Files]\r\na,1-1:a,1:a.exe,\r\nb,1-1:a,2:a.exe,\r\n[End]\r\n"), 1);
  EXPECT_EQ(upd_check_list_targets("C:\\ODRIX4\\"), "");
  inf_list_init();
  ASSERT_EQ(inf_parse("[DstDirs]\r\n2=sub\r\n3=link\r\n[Files]\r\na,1-1:a,2:a.exe,\r\nb,1-1:a,3:a.exe,\r\n[End]\r\n"), 1);
  EXPECT_EQ(upd_check_list_targets("C:\\ODRIX4\\"), "link");
  inf_list_init();
  // Here the folder is fine and the target file itself is a link to the outside, so the file's
  // name is reported.
  ASSERT_EQ(inf_parse("[DstDirs]\r\n2=sub\r\n[Files]\r\na,1-1:a,2:b.exe,\r\n[End]\r\n"), 1);
  EXPECT_EQ(upd_check_list_targets("C:\\ODRIX4\\"), "b.exe");
}

}  // namespace
