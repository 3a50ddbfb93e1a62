#include "common/platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/tests/test_support.h"

using namespace plat;

class Files : public verta_test::TempRoot {};

TEST_F(Files, DriveLettersAndCaseInsensitiveComponents) {
  put("c/ODRIX4/ZD001/wkibo.dat", "abc");
  FILE* f = file_open("C:\\ODRIX4\\zd001\\WKIBO.DAT", "rb");
  ASSERT_NE(f, nullptr);
  char buf[4] = {};
  EXPECT_EQ(fread(buf, 1, 3, f), 3u);
  fclose(f);
  EXPECT_STREQ(buf, "abc");
  EXPECT_EQ(map_path("c:\\odrix4\\Zd001\\Wkibo.Dat"), root_ + "/c/ODRIX4/ZD001/wkibo.dat");
  EXPECT_EQ(map_path("D:/x/y"), root_ + "/d/x/y");
  EXPECT_EQ(map_path("C:\\WINDOWS\\ODRIX4.INI"), root_ + "/windows/ODRIX4.INI");
  EXPECT_EQ(map_path("c:\\windows"), root_ + "/windows");
  EXPECT_EQ(map_path("/tmp/native"), "/tmp/native");
}

// ".." climbs within a drive (or the Windows directory) but never above it.
TEST_F(Files, ParentComponentsStayOnTheirDrive) {
  struct Case {
    const char* path;
    std::string native;
  } cases[] = {
      {"C:\\a\\..\\b", "/c/b"},
      {"C:\\a\\.\\b\\..", "/c/a"},
      {"C:\\..\\..\\..\\etc\\passwd", "/c/etc/passwd"},
      {"C:\\WINDOWS\\..\\..\\ODRIX4.INI", "/windows/ODRIX4.INI"},
      {"D:\\x\\..\\..\\C:\\y", "/d/C:/y"},
  };
  for (const Case& c : cases) EXPECT_EQ(map_path(c.path), root_ + c.native) << c.path;
  // So do relative paths from a current folder on a drive.
  ASSERT_TRUE(make_dir("C:\\ODRIX4") && make_dir("C:\\ODRIX4\\SUB") && make_dir("C:\\WINDOWS"));
  ASSERT_TRUE(set_current_dir("C:\\ODRIX4\\SUB"));
  EXPECT_EQ(map_path("..\\..\\..\\etc\\passwd"), root_ + "/c/etc/passwd");
  EXPECT_EQ(map_path("..\\x"), root_ + "/c/ODRIX4/x");
  ASSERT_TRUE(set_current_dir("C:\\WINDOWS"));
  EXPECT_EQ(map_path("..\\..\\c\\y"), root_ + "/windows/c/y");
  // Back from a folder that does not exist, names are matched without regard to case again.
  put("c/ODRIX4/ZD001/WKIBO.DAT", "x");
  EXPECT_EQ(map_path("C:\\nope\\..\\odrix4\\zd001\\wkibo.dat"), root_ + "/c/ODRIX4/ZD001/WKIBO.DAT");
}

TEST_F(Files, DoubleByteTrailBackslashIsNoSeparator) {
  // "ソ" is 83 5C: its trail byte is a backslash.
  ASSERT_TRUE(make_dir("C:\\ソフト"));
  ASSERT_TRUE(make_dir("C:\\ソフト\\sub"));
  EXPECT_TRUE(has("c/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88/sub"));
  EXPECT_EQ(list_dir("C:\\").size(), 1u);
  EXPECT_EQ(unmap_path(map_path("C:\\ソフト\\sub")), "C:\\ソフト\\sub");
}

TEST_F(Files, NewNamesKeepTheirSpelling) {
  ASSERT_TRUE(make_dir("C:\\Odrix4"));
  FILE* f = file_open("C:\\ODRIX4\\New.Txt", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(has("c/Odrix4/New.Txt"));
}

// A path that exists as spelled, or whose folder does, is looked at whole; the names it gives
// are those of the lookup component by component.
TEST_F(Files, WholePathsNameWhatTheComponentsDo) {
  put("c/ODRIX4/DATA/zd001/WL_ELM.DAT", "e");
  put("c/odrix4/data/x.dat", "x");
  put("c/ODRIX4/DATA/zd001/Name.dat", "1");
  put("c/ODRIX4/DATA/zd001/NAME.dat", "2");
  put("c/FILE", "f");
  struct Case {
    const char* path;
    const char* native;
  } cases[] = {
      {"C:\\ODRIX4\\DATA\\zd001\\WL_ELM.DAT", "/c/ODRIX4/DATA/zd001/WL_ELM.DAT"},
      {"C:\\odrix4\\data\\x.dat", "/c/odrix4/data/x.dat"},               // the exact variant wins
      {"C:\\ODRIX4\\DATA\\x.dat", "/c/ODRIX4/DATA/x.dat"},               // a new name in a folder as spelled
      {"C:\\ODRIX4\\DATA\\zd001\\name.DAT", "/c/ODRIX4/DATA/zd001/NAME.dat"},  // the smallest variant
      {"C:\\Odrix4\\DATA\\ZD001\\wl_elm.dat", "/c/ODRIX4/DATA/zd001/WL_ELM.DAT"},
      {"C:\\FILE\\x", "/c/FILE/x"},                                         // below a file
      {"C:\\ODRIX4\\DATA\\zd001\\new\\y.dat", "/c/ODRIX4/DATA/zd001/new/y.dat"},
      {"C:\\", "/c"},
  };
  for (const Case& c : cases) EXPECT_EQ(map_path(c.path), root_ + c.native) << c.path;
}

// A folder is looked through for names given in another case; what is kept of a folder that
// had not changed for a while must not outlive its next change.
TEST_F(Files, FolderListingsFollowTheirChanges) {
  put("c/DIR/Name.DAT", "x");
  const timespec settle{3, 200'000'000};
  nanosleep(&settle, nullptr);  // long unchanged: its listing is kept
  EXPECT_EQ(map_path("C:\\DIR\\NAME.DAT"), root_ + "/c/DIR/Name.DAT");
  EXPECT_EQ(map_path("C:\\DIR\\name.dat"), root_ + "/c/DIR/Name.DAT");
  put("c/DIR/NAME.dat", "y");  // a smaller case variant appears
  EXPECT_EQ(map_path("C:\\DIR\\NAME.DAT"), root_ + "/c/DIR/NAME.dat");
  ASSERT_TRUE(delete_file("C:\\DIR\\NAME.dat"));
  ASSERT_TRUE(delete_file("C:\\DIR\\Name.DAT"));
  EXPECT_EQ(map_path("C:\\DIR\\NAME.DAT"), root_ + "/c/DIR/NAME.DAT");  // none left: as given
  ASSERT_EQ(std::rename((root_ + "/c/DIR").c_str(), (root_ + "/c/Old").c_str()), 0);
  put("c/DIR/nAME.DAT", "z");  // another folder under the same path
  EXPECT_EQ(map_path("C:\\DIR\\NAME.DAT"), root_ + "/c/DIR/nAME.DAT");
}

// A listing kept at once (as if its folder had long been left alone) still follows every
// change of its folder's entries made afterwards: a name added is found, one removed is not,
// also where the folder looked through is one found on the way up from a missing path.
TEST_F(Files, KeptListingsSeeNamesAddedAndRemoved) {
  struct ClockAhead {
    ClockAhead() { listings_clock_ahead(int64_t{3600} * 1'000'000'000); }
    ~ClockAhead() { listings_clock_ahead(0); }
  } ahead;
  put("c/DIR/Name.DAT", "x");
  EXPECT_EQ(map_path("C:\\DIR\\NAME.DAT"), root_ + "/c/DIR/Name.DAT");
  EXPECT_EQ(map_path("C:\\DIR\\other.dat"), root_ + "/c/DIR/other.dat");
  EXPECT_FALSE(file_exists("C:\\DIR\\other.dat"));
  std::vector<std::string> names;
  ASSERT_TRUE(folder_names("C:\\dir", names));
  EXPECT_EQ(names, std::vector<std::string>{"Name.DAT"});
  put("c/DIR/OTHER.dat", "o");  // added after the listing was kept
  EXPECT_EQ(map_path("C:\\DIR\\other.dat"), root_ + "/c/DIR/OTHER.dat");
  EXPECT_TRUE(file_exists("C:\\DIR\\other.dat"));
  ASSERT_TRUE(folder_names("C:\\DIR\\", names));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Name.DAT", "OTHER.dat"}));
  put("c/DIR/NAME.dat", "y");  // a smaller case variant
  EXPECT_EQ(map_path("C:\\DIR\\name.dat"), root_ + "/c/DIR/NAME.dat");
  ASSERT_TRUE(delete_file("C:\\DIR\\NAME.dat"));
  EXPECT_EQ(map_path("C:\\DIR\\name.dat"), root_ + "/c/DIR/Name.DAT");
  ASSERT_TRUE(delete_file("C:\\DIR\\Name.DAT"));
  ASSERT_TRUE(delete_file("C:\\DIR\\OTHER.dat"));
  EXPECT_EQ(map_path("C:\\DIR\\name.dat"), root_ + "/c/DIR/name.dat");  // none left: as given
  EXPECT_FALSE(file_exists("C:\\DIR\\other.dat"));
  ASSERT_TRUE(folder_names("C:\\DIR", names));
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(folder_names("C:\\DIR\\sub", names));  // no such folder
  // Below a folder that is missing, then made, then made again in another case.
  EXPECT_EQ(map_path("C:\\DIR\\sub\\x.dat"), root_ + "/c/DIR/sub/x.dat");
  ASSERT_TRUE(make_dir("C:\\DIR\\SUB"));
  EXPECT_EQ(map_path("C:\\DIR\\sub\\x.dat"), root_ + "/c/DIR/SUB/x.dat");
  ASSERT_TRUE(remove_dir("C:\\DIR\\SUB"));
  EXPECT_EQ(map_path("C:\\DIR\\sub\\x.dat"), root_ + "/c/DIR/sub/x.dat");
  ASSERT_TRUE(make_dir("C:\\DIR\\Sub"));
  EXPECT_EQ(map_path("C:\\DIR\\sub\\x.dat"), root_ + "/c/DIR/Sub/x.dat");
  FILE* f = file_open("C:\\DIR\\SUB\\x.dat", "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(has("c/DIR/Sub/x.dat"));
  EXPECT_TRUE(file_exists("C:\\dir\\sub\\X.DAT"));
}

// A missing path is looked for from its deepest folder that exists as spelled: the names it
// gives are those of the lookup component by component from the drive, case variants and all.
TEST_F(Files, MissingPathsSpellTheirFoldersAsTheLookupDoes) {
  put("c/ODRIX4/DATA/zd001/x.dat", "x");
  put("c/odrix4/data/y.dat", "y");
  put("c/Odrix4/Data/z.dat", "z");
  ASSERT_EQ(symlink("../nowhere", (root_ + "/c/ODRIX4/dead").c_str()), 0);
  struct Case {
    const char* path;
    const char* native;
  } cases[] = {
      {"C:\\ODRIX4\\DATA\\zd002\\NAME", "/c/ODRIX4/DATA/zd002/NAME"},
      {"C:\\odrix4\\data\\ZD001\\NAME", "/c/odrix4/data/ZD001/NAME"},     // the exact variants win
      {"C:\\ODRIX4\\data\\ZD001\\NEW\\X", "/c/ODRIX4/DATA/zd001/NEW/X"},  // matched below the exact one
      {"C:\\oDRIX4\\Data\\zd001\\X.DAT", "/c/ODRIX4/DATA/zd001/x.dat"},   // the smallest variant
      {"C:\\Odrix4\\data\\Z.dat", "/c/Odrix4/Data/z.dat"},
      {"C:\\Odrix4\\Data\\Y.DAT", "/c/Odrix4/Data/Y.DAT"},
      {"C:\\ODRIX4\\DEAD\\x", "/c/ODRIX4/dead/x"},  // a link to nothing is there, as lstat says
      {"C:\\NEWDIR\\a\\b", "/c/NEWDIR/a/b"},
      {"E:\\a\\b", "/e/a/b"},
      {"F:\\", "/f"},
  };
  for (const Case& c : cases) EXPECT_EQ(map_path(c.path), root_ + c.native) << c.path;
  EXPECT_TRUE(has("e") && has("f"));  // a drive used is made
  // What the lookups find is what is opened and asked of, and a miss is told as one.
  EXPECT_TRUE(file_exists("C:\\oDRIX4\\Data\\zd001\\X.DAT"));
  EXPECT_EQ(file_size("C:\\Odrix4\\data\\Z.dat"), 1);
  EXPECT_FALSE(file_exists("C:\\ODRIX4\\DATA\\zd002\\NAME"));
  EXPECT_FALSE(dir_exists("C:\\ODRIX4\\DEAD"));
  errno = 0;
  EXPECT_EQ(file_open("C:\\ODRIX4\\DATA\\zd002\\NAME", "rb"), nullptr);
  EXPECT_EQ(errno, ENOENT);
  ASSERT_EQ(symlink("DATA/zd001/x.dat", (root_ + "/c/ODRIX4/link.dat").c_str()), 0);
  EXPECT_TRUE(file_exists("C:\\ODRIX4\\link.dat"));
  EXPECT_TRUE(file_exists("C:\\ODRIX4\\LINK.DAT"));
  EXPECT_FALSE(file_exists("C:\\ODRIX4\\dead"));
}

// Opening tries the name as written before looking through folders; whichever way, the file
// opened is the one the lookup names.
TEST_F(Files, OpensWhatTheLookupNames) {
  put("c/Odrix4/ZD001/Wkibo.dat", "variant");
  put("c/Odrix4/ZD001/WKIBO.DAT", "exact");
  put("windows/ODRIX4.INI", "windows");
  put("c/Windows/ODRIX4.INI", "a folder of drive C");
  put("c/Odrix4/\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88/a.txt", "double-byte");
  ASSERT_TRUE(set_current_dir("C:\\ODRIX4"));
  const char* paths[] = {"C:\\Odrix4\\ZD001\\WKIBO.DAT", "C:\\ODRIX4\\zd001\\wkibo.dat", "C:\\Odrix4\\ZD001\\Wkibo.dat",
                         "c:/Odrix4//ZD001/WKIBO.DAT",   "C:\\Windows\\ODRIX4.INI",    "C:\\WINDOWS\\odrix4.ini",
                         "ZD001\\WKIBO.DAT",              "zd001\\Wkibo.dat",           "ZD001\\..\\ZD001\\wkibo.dat",
                         "C:\\Odrix4\\ソフト\\a.txt",      "ソフト\\A.TXT"};
  for (const char* path : paths) {
    FILE* f = file_open(path, "rb");
    ASSERT_NE(f, nullptr) << path;
    char buf[32] = {};
    const size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    std::ifstream in(map_path(path), std::ios::binary);
    const std::string expected(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(std::string(buf, n), expected) << path;
    EXPECT_TRUE(file_exists(path)) << path;
    EXPECT_EQ(file_size(path), static_cast<int64_t>(expected.size())) << path;
  }
  // Writing a case variant of an existing name writes that file; an exclusive creation of one
  // is refused; a folder is found in either case.
  FILE* f = file_open("C:\\ODRIX4\\ZD001\\wkibo.DAT", "w");
  ASSERT_NE(f, nullptr);
  fputs("new", f);
  fclose(f);
  EXPECT_EQ(get("c/Odrix4/ZD001/WKIBO.DAT"), "new");  // the smallest of the case variants
  EXPECT_EQ(get("c/Odrix4/ZD001/Wkibo.dat"), "variant");
  EXPECT_FALSE(has("c/Odrix4/ZD001/wkibo.DAT"));
  EXPECT_EQ(low_open("zd001\\WKIBO.dat", kLowWrite | kLowCreate | kLowExclusive), -1);
  EXPECT_EQ(errno, EEXIST);
  EXPECT_TRUE(dir_exists("C:\\odrix4\\Zd001"));
  EXPECT_FALSE(file_exists("C:\\odrix4\\Zd001"));
}

TEST_F(Files, TextModeWritesCrLfAndReadsBoth) {
  ASSERT_TRUE(make_dir("C:\\t"));
  FILE* f = file_open("C:\\t\\a.txt", "w");
  ASSERT_NE(f, nullptr);
  fputs("one\ntwo\n", f);
  fclose(f);
  EXPECT_EQ(get("c/t/a.txt"), "one\r\ntwo\r\n");
  f = file_open("C:\\t\\a.txt", "a");
  fputs("3\n", f);
  fclose(f);
  EXPECT_EQ(get("c/t/a.txt"), "one\r\ntwo\r\n3\r\n");

  put("c/t/b.txt", "x\r\ny\nz\rw");
  f = file_open("C:\\t\\b.txt", "r");
  ASSERT_NE(f, nullptr);
  char line[32];
  std::string all;
  while (fgets(line, sizeof line, f)) all += line;
  fclose(f);
  EXPECT_EQ(all, "x\ny\nz\rw");
  // A CR LF split across two reads of the stream still reads as one line end.
  std::string big(4095, 'a');
  put("c/t/c.txt", big + "\r\nb");
  f = file_open("C:\\t\\c.txt", "rt");
  std::string got;
  int c;
  while ((c = fgetc(f)) != EOF) got += static_cast<char>(c);
  fclose(f);
  EXPECT_EQ(got, big + "\nb");
}

// Every line end of a write becomes CR LF, wherever it stands in the bytes written.
TEST_F(Files, TextModeLineEndsAnywhereInAWrite) {
  struct Case {
    const char* written;
    const char* stored;
  } cases[] = {{"", ""},           {"no end", "no end"},        {"\n", "\r\n"},
               {"\n\nx", "\r\n\r\nx"}, {"a\nb", "a\r\nb"},         {"a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n"}};
  ASSERT_TRUE(make_dir("C:\\t"));
  for (const Case& c : cases) {
    FILE* f = file_open("C:\\t\\e.txt", "w");
    ASSERT_NE(f, nullptr);
    fputs(c.written, f);
    fclose(f);
    EXPECT_EQ(get("c/t/e.txt"), c.stored) << c.written;
  }
}

// A lone CR held back at the end of one read must survive a reader that takes one byte at a
// time and a position query in between.
TEST_F(Files, TextModeLoneCarriageReturns) {
  std::string big(4095, 'a');
  struct Case {
    const char* what;
    std::string bytes, want;
    bool unbuffered;
    long tell_after;  // -1: no position query
  } cases[] = {
      {"unbuffered", "a\rb\r\nc\r\rd\r", "a\rb\nc\r\rd\r", true, -1},
      {"unbuffered CR LF", "\r\n\r\n", "\n\n", true, -1},
      {"query after a held CR", big + "\rb\r\nc", big + "\rb\nc", false, 4000},
      {"unbuffered query", "x\ry\r\nz", "x\ry\nz", true, 2},
  };
  for (const Case& c : cases) {
    put("c/t/cr.txt", c.bytes);
    FILE* f = file_open("C:\\t\\cr.txt", "r");
    ASSERT_NE(f, nullptr) << c.what;
    if (c.unbuffered) setvbuf(f, nullptr, _IONBF, 0);
    std::string got;
    int ch;
    while ((ch = fgetc(f)) != EOF) {
      got += static_cast<char>(ch);
      if (static_cast<long>(got.size()) == c.tell_after) {
        EXPECT_GE(ftell(f), 0) << c.what;
      }
    }
    fclose(f);
    EXPECT_EQ(got, c.want) << c.what;
  }
  // A seek from the current place counts from the next byte the reader gets.
  put("c/t/cr.txt", big + "\rXYZ");
  FILE* f = file_open("C:\\t\\cr.txt", "r");
  ASSERT_NE(f, nullptr);
  setvbuf(f, nullptr, _IONBF, 0);
  for (size_t i = 0; i < big.size(); i++) fgetc(f);
  ASSERT_EQ(fseek(f, 2, SEEK_CUR), 0);
  EXPECT_EQ(fgetc(f), 'Y');
  fclose(f);
}

TEST_F(Files, BinaryModesAndCreation) {
  ASSERT_TRUE(make_dir("C:\\b"));
  EXPECT_EQ(file_open("C:\\b\\none.dat", "r+b"), nullptr);
  FILE* f = file_open("C:\\b\\x.dat", "w+b");
  ASSERT_NE(f, nullptr);
  fwrite("a\nb", 1, 3, f);
  fclose(f);
  EXPECT_EQ(get("c/b/x.dat"), "a\nb");
  struct stat st;
  ASSERT_EQ(stat((root_ + "/c/b/x.dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  f = file_open("C:\\B\\X.DAT", "r+b");
  ASSERT_NE(f, nullptr);
  fseek(f, 1, SEEK_SET);
  fputc('Z', f);
  fclose(f);
  EXPECT_EQ(get("c/b/x.dat"), "aZb");
  EXPECT_EQ(file_size("C:\\b\\X.dat"), 3);
  EXPECT_EQ(file_size("C:\\b\\missing"), -1);
  // A file in a folder that does not exist cannot be created.
  EXPECT_EQ(file_open("C:\\nofolder\\x.dat", "wb"), nullptr);
}

// A plain file is a regular file reached without a link, its FIFO never waited on; what is
// opened reads and writes as a file opened in the mode asked (blocking again, appending
// where asked). A folder opened for reading is refused, plain or not.
TEST_F(Files, PlainOpensTakeRegularFilesOnly) {
  put("c/p/file.dat", "abc");
  ASSERT_EQ(symlink((root_ + "/c/p/file.dat").c_str(), (root_ + "/c/p/link.dat").c_str()), 0);
  ASSERT_EQ(mkfifo((root_ + "/c/p/fifo.dat").c_str(), 0644), 0);
  ASSERT_TRUE(make_dir("C:\\p\\folder"));
  struct Case {
    const char* path;
    const char* mode;
    bool plain;
    int error;  // 0: opened
    int status;  // the status flags left on an opened file (O_APPEND or not)
  } cases[] = {
      {"C:\\p\\file.dat", "rb", true, 0, 0},
      {"C:\\p\\file.dat", "r+b", true, 0, 0},
      {"C:\\p\\file.dat", "ab", true, 0, O_APPEND},
      {"C:\\p\\link.dat", "rb", true, ELOOP, 0},
      {"C:\\p\\fifo.dat", "rb", true, EINVAL, 0},
      {"C:\\p\\fifo.dat", "r+b", true, EINVAL, 0},
      {"C:\\p\\folder", "rb", true, EISDIR, 0},
      {"C:\\p\\folder", "rb", false, EISDIR, 0},
      {"C:\\p\\link.dat", "rb", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + c.mode + (c.plain ? " plain" : ""));
    errno = 0;
    FILE* f = c.plain ? file_open_plain(c.path, c.mode) : file_open(c.path, c.mode);
    if (c.error) {
      EXPECT_EQ(f, nullptr);
      EXPECT_EQ(errno, c.error);
      if (f) fclose(f);
      continue;
    }
    ASSERT_NE(f, nullptr);
    const int flags = fcntl(fileno(f), F_GETFL);
    EXPECT_EQ(flags & O_NONBLOCK, 0);
    EXPECT_EQ(flags & O_APPEND, c.status);
    fclose(f);
  }
  // Appended at the end, whatever the position.
  FILE* f = file_open_plain("C:\\p\\file.dat", "ab");
  ASSERT_NE(f, nullptr);
  fputc('d', f);
  fclose(f);
  EXPECT_EQ(get("c/p/file.dat"), "abcd");
}

TEST_F(Files, Folders) {
  EXPECT_TRUE(make_dir("C:\\d"));
  EXPECT_TRUE(make_dir("C:\\D"));  // an existing folder is no error
  EXPECT_TRUE(dir_exists("c:\\d"));
  put("c/d/f", "1");
  EXPECT_FALSE(remove_dir("C:\\d"));  // not empty
  EXPECT_TRUE(delete_file("C:\\d\\F"));
  EXPECT_FALSE(delete_file("C:\\d\\F"));
  EXPECT_TRUE(remove_dir("C:\\d"));
  EXPECT_FALSE(dir_exists("c:\\d"));
  // A moved file takes the place of one there, found whatever the case of its name.
  put("c/e/new", "new");
  put("c/e/OLD.DAT", "old");
  EXPECT_TRUE(move_file("C:\\e\\NEW", "C:\\e\\old.dat"));
  EXPECT_EQ(get("c/e/OLD.DAT"), "new");
  EXPECT_FALSE(file_exists("C:\\e\\new"));
  EXPECT_FALSE(move_file("C:\\e\\new", "C:\\e\\OLD.DAT"));
  EXPECT_EQ(get("c/e/OLD.DAT"), "new");
  EXPECT_GT(free_bytes("C:\\no\\such\\folder"), 0u);
}

TEST_F(Files, CurrentDriveAndFolder) {
  ASSERT_TRUE(make_dir("D:\\"));
  ASSERT_TRUE(make_dir("D:\\work"));
  ASSERT_TRUE(set_current_dir("D:\\WORK"));
  EXPECT_EQ(current_drive(), 'D');
  EXPECT_EQ(current_dir(), "D:\\work");
  FILE* f = file_open("rel.txt", "wb");
  ASSERT_NE(f, nullptr);
  fclose(f);
  EXPECT_TRUE(has("d/work/rel.txt"));
  EXPECT_EQ(map_path("\\top"), root_ + "/d/top");
}

TEST(Wildcards, Match) {
  struct Case { const char* pat; const char* name; bool match; } cases[] = {
      {"*.DAT", "wkibo.dat", true}, {"*.DAT", "wkibo.dax", false}, {"hoz*", "HOZ12", true},
      {"hoz*", "xhoz", false}, {"?D*", "zd001", true}, {"*", "", true}, {"a?c", "a表c", true},
      {"a?c", "a表bc", false}, {"*表", "ab表", true}};
  for (auto& c : cases) EXPECT_EQ(name_matches(c.pat, c.name), c.match) << c.pat << " " << c.name;
}
