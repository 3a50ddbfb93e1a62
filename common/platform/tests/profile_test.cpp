/*
 * Checks the reading and writing of INI files named by DOS paths, with the files themselves below
 * a temporary root. The tests lay out raw bytes with put, call the profile functions with a
 * C:\WINDOWS path, and compare the results, or the file's whole bytes through get. A read that
 * finds nothing must give the caller's default. A write must touch only the lines of its own key
 * or section, or fail and leave the file as it was.
 */
#include "common/platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "common/platform/tests/test_support.h"

using namespace plat;

namespace {

// The same file is windows/ODRIX4.INI to put and get, so the two spellings have to change
// together.
const char* const kIni = "C:\\WINDOWS\\ODRIX4.INI";

// An ODRIX4.INI as the programs leave it: the installation path on line 1, then sections.
const std::string kOdrix =
    "C:\\ODRIX4\\\r\n"
    "[WINDOW]\r\n"
    "w_zoom_x=10\r\n"
    "  W_Zoom_Y = 20 \r\n"
    "w_zoom_w=abc\r\n"
    "w_zoom_h=-7px\r\n"
    "\r\n"
    "[Other]\n"
    "w_list_x=5\n"
    "big=99999999999\n"
    "small=-99999999999\n"
    "empty=\n"
    "plus=+12\n";

}  // namespace

class Profile : public verta_test::TempRoot {};

TEST_F(Profile, ReadsIntegersByCaseFoldedSectionAndKey) {
  put("windows/ODRIX4.INI", kOdrix);
  struct Case {
    const char* section;
    const char* key;
    int want;
  } cases[] = {
      {"WINDOW", "w_zoom_x", 10},     {"window", "W_ZOOM_Y", 20},   {"WINDOW", "w_zoom_w", -1},
      {"WINDOW", "w_zoom_h", -7},     {"WINDOW", "w_list_x", -1},   {"OTHER", "W_LIST_X", 5},
      {"other", "big", INT_MAX},      {"other", "small", INT_MIN},  {"other", "empty", -1},
      {"other", "plus", 12},          {"NONE", "w_zoom_x", -1},     {"WINDOW", "C:\\ODRIX4\\", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(profile_get_int(c.section, c.key, -1, kIni), c.want) << c.key;
  EXPECT_EQ(profile_get_int("WINDOW", "w_zoom_x", 616, "C:\\WINDOWS\\NONE.INI"), 616);
  // The path is matched without regard to case too, though the file on disk has an upper-case
  // name.
  EXPECT_EQ(profile_get_int("WINDOW", "w_zoom_x", 616, "c:\\windows\\odrix4.ini"), 10);
}

TEST_F(Profile, ReadsStringsTrimmedWithDefaults) {
  put("windows/ODRIX4.INI", kOdrix);
  EXPECT_EQ(profile_get_string("WINDOW", "w_zoom_y", "d", kIni), "20");
  EXPECT_EQ(profile_get_string("other", "empty", "d", kIni), "");  // present but empty
  EXPECT_EQ(profile_get_string("other", "none", "d", kIni), "d");
  EXPECT_EQ(profile_get_string("other", "none", "d", "C:\\WINDOWS\\NONE.INI"), "d");
}

TEST_F(Profile, DoubleByteNamesAreMatchedWholeCharacters) {
  // "云" ends in the byte ']', "表" in '\'; "ア" (83 41) and 83 61 differ only in a trail
  // byte that ASCII folding would make equal.
  put("windows/J.INI", "[\x89\x5D]\r\n\x83\x61=1\r\n\x83\x41=2\r\n\x95\x5C=x=y\r\n");
  // Folding the trail byte 61 to 41 would make the first key match and give 1.
  EXPECT_EQ(profile_get_int("\x89\x5D", "\x83\x41", 0, "C:\\WINDOWS\\J.INI"), 2);
  // Only the first '=' divides key from value, so the second one stays in the value.
  EXPECT_EQ(profile_get_string("\x89\x5D", "\x95\x5C", "", "C:\\WINDOWS\\J.INI"), "x=y");
  ASSERT_TRUE(profile_write_string("\x89\x5D", "\x83\x41", "3", "C:\\WINDOWS\\J.INI"));
  EXPECT_EQ(get("windows/J.INI"), "[\x89\x5D]\r\n\x83\x61=1\r\n\x83\x41=3\r\n\x95\x5C=x=y\r\n");
}

TEST_F(Profile, RewritingAKeyKeepsLineOneAndEveryOtherLine) {
  put("windows/ODRIX4.INI", kOdrix);
  ASSERT_TRUE(profile_write_string("window", "w_zoom_y", "300", kIni));
  std::string want = kOdrix;
  // The 16 characters are the whole old line without its line end. The key keeps the file's
  // spelling, not the caller's, and the blanks around it go.
  want.replace(want.find("  W_Zoom_Y = 20 "), 16, "W_Zoom_Y=300");
  EXPECT_EQ(get("windows/ODRIX4.INI"), want);
  EXPECT_EQ(profile_get_int("WINDOW", "w_zoom_y", 0, kIni), 300);
}

TEST_F(Profile, MissingKeysAndSectionsAreAdded) {
  put("windows/ODRIX4.INI", kOdrix.substr(0, kOdrix.size() - 1));  // no line end at the end
  ASSERT_TRUE(profile_write_string("WINDOW", "w_menu_x", "784", kIni));
  ASSERT_TRUE(profile_write_string("other", "w_list_y", "553", kIni));
  ASSERT_TRUE(profile_write_string("NEW", "a", "1", kIni));
  std::string want = kOdrix;
  // The match starts at the line end of w_zoom_h, so 2 further on is the start of the blank line.
  want.insert(want.find("\r\n\r\n[Other]") + 2, "w_menu_x=784\r\n");  // before the blank line
  want.pop_back();
  // The last line had no end, so one is written before the new key; otherwise the key would become
  // part of "plus=+12".
  want += "\r\nw_list_y=553\r\n[NEW]\r\na=1\r\n";
  EXPECT_EQ(get("windows/ODRIX4.INI"), want);
  EXPECT_EQ(profile_get_int("window", "W_MENU_X", 0, kIni), 784);
  EXPECT_EQ(profile_get_int("other", "w_list_y", 0, kIni), 553);
  EXPECT_EQ(profile_get_int("new", "a", 0, kIni), 1);
}

TEST_F(Profile, WritingCreatesTheFileAndLeavesNoTemporaries) {
  ASSERT_TRUE(profile_write_string("WINDOW", "w_zoom_x", "0", kIni));
  ASSERT_TRUE(profile_write_string("WINDOW", "w_zoom_y", "5", kIni));
  EXPECT_EQ(get("windows/ODRIX4.INI"), "[WINDOW]\r\nw_zoom_x=0\r\nw_zoom_y=5\r\n");
  size_t files = 0;
  // A temporary file left beside the INI file would make the count 2.
  for (auto& e : std::filesystem::directory_iterator(root_ + "/windows")) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
  struct stat st;
  ASSERT_EQ(stat((root_ + "/windows/ODRIX4.INI").c_str(), &st), 0);
  // Write permission for group and others is left out of the comparison, so 0664 passes but 0600
  // does not.
  EXPECT_EQ(st.st_mode & 0777 & ~0022u, 0644u & ~0022u);
}

TEST_F(Profile, RewriteKeepsThePermissions) {
  std::string path = put("windows/ODRIX4.INI", kOdrix);
  // A mode other than the usual 0644 shows whether a rewrite carries the old mode over.
  chmod(path.c_str(), 0600);
  ASSERT_TRUE(profile_write_string("WINDOW", "w_zoom_x", "1", kIni));
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Profile, WritesThatCannotBeMadeFailAndChangeNothing) {
  put("windows/ODRIX4.INI", kOdrix);
  // A file put inside DIR.INI makes DIR.INI itself a folder.
  put("windows/DIR.INI/x", "");
  // Names and values that would read back as something else are refused: "a=b" would come back as
  // key a, and a value with a line end would start a section [X].
  struct Case {
    const char* section;
    const char* key;
    const char* value;
    const char* path;
  } cases[] = {
      {"WINDOW", "a", "1", "C:\\nofolder\\X.INI"},
      {"WINDOW", "a", "1", "C:\\WINDOWS\\DIR.INI"},  // a folder
      {"WINDOW", "a", "1", ""},
      {"", "a", "1", kIni},
      {"WINDOW", " ", "1", kIni},
      {"WINDOW", "a=b", "1", kIni},
      {"WINDOW", "[a", "1", kIni},
      {"WIN]DOW", "a", "1", kIni},
      {"WINDOW", "a", "1\r\n[X]", kIni},
      {"WINDOW\n", "a", "1", kIni},
      {"WINDOW", "w_zoom\x82", "1", kIni},  // the lone lead byte would swallow the '='
      {"WIN\x82", "a", "1", kIni},          // ... or the ']'
  };
  for (const Case& c : cases)
    EXPECT_FALSE(profile_write_string(c.section, c.key, c.value, c.path)) << c.section << c.key << c.value;
  EXPECT_EQ(get("windows/ODRIX4.INI"), kOdrix);
  // A missing folder is not made on the way to the failure.
  EXPECT_FALSE(has("c/nofolder"));
}
