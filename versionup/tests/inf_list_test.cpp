/*
 * Feeds small INF texts to the install list reader and checks what it keeps, refuses and finds
 * again. Some tests hand text straight to inf_parse, which returns 1 when it reaches [End] and 0
 * otherwise. The others write files and read them with inf_load, which also checks the numbers
 * that file lines refer to. Both fill one shared list, so a test that reads several texts calls
 * inf_list_init before each.
 */
#include "versionup/inf_list.h"

#include <gtest/gtest.h>

#include <string>

#include "versionup/tests/upd_test_support.h"

namespace {

// Lines joined with CR LF.
std::string crlf(std::initializer_list<const char*> lines) {
  std::string s;
  for (const char* l : lines) s += std::string(l) + "\r\n";
  return s;
}

// Defines disk 1, source folders 1 and 2, and target folders 1 and 3; a file line that uses 9
// refers to nothing. It ends inside [DstDirs], so appended text must open its own section.
const char* kHead = "[App]\r\nAppName=Verta\r\n[Disks]\r\n1=Disk 1\r\n[SrcDirs]\r\n1=.\r\n2=bin\r\n[DstDirs]\r\n1=.\r\n3=sub\r\n";

using InfList = verta_test::InfTest;

TEST_F(InfList, HeadersAndSections) {
  // The file count is checked apart from the parse result, because entries read before a failure
  // stay: the unknown section [Other] gives 0 with one file.
  struct Case {
    std::string text;
    int parse;
    int files;
  };
  // Lines before the first header, empty lines and lines starting with a semicolon add nothing,
  // and reading stops at [End]. Of the entries a, b and c in one text only c counts: a precedes
  // [Files] and b is commented out.
  const Case cases[] = {
      {crlf({"[files]", "a,1-1:a,1:a,", "[End]"}), 1, 1},
      {crlf({"[FILES]", "a,1-1:a,1:a,", "[end]"}), 1, 1},
      {crlf({"  [Files]\t", "a,1-1:a,1:a,", " [END] "}), 1, 1},
      {crlf({"[Files]", "a,1-1:a,1:a,", "[Other]", "b,1-1:b,1:b,", "[End]"}), 0, 1},
      {crlf({"[App]", "[End]"}), 1, 0},
      {crlf({"[Files]", "a,1-1:a,1:a,", "[End]", "b,1-1:b,1:b,", "garbage without separators"}), 1, 1},
      {crlf({"[Files]", "a,1-1:a,1:a,"}), 0, 1},  // no [End]
      {crlf({"a,1-1:a,1:a,", "[Files]", "; b,1-1:b,1:b,", "", "c,1-1:c,1:c,", "[End]"}), 1, 1},
      {"[Files]\r\na,1-1:a,1:a,\r\n[End]", 1, 1},  // last line without a line end
      {"[Files]\na,1-1:a,1:a,\n[End]\n", 1, 1},     // lines end at a LF only
      {"[Files]\ra,1-1:a,1:a,\r[End]\r", 1, 1},     // at a CR only
      {"[Files]\r\n\na,1-1:a,1:a,\n\r\r[End]", 1, 1},  // mixed, with empty lines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    inf_list_init();
    EXPECT_EQ(inf_parse(c.text), c.parse);
    EXPECT_EQ(inf_file_count(), c.files);
  }
}

TEST_F(InfList, AppNameKey) {
  struct Case {
    const char* line;
    const char* name;
  };
  // The key ignores case but must touch its equals sign. The value starts right after the first
  // equals sign: a leading blank stays, a blank at the end of the line goes, and "a=b" survives
  // whole. A line without an equals sign does not fail the parse here.
  const Case cases[] = {
      {"AppName=X", "X"},       {"appname=X", "X"},          {"AppName = X", ""},
      {"APPNAME= X ", " X"},    {"Other=X", ""},             {"AppName", ""},
      {"AppName=a=b", "a=b"},   {"AppName=ヴェルタ４", "ヴェルタ４"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    inf_list_init();
    EXPECT_EQ(inf_parse(crlf({"[App]", c.line, "[End]"})), 1);
    EXPECT_EQ(inf_app_name(), c.name);
  }
}

TEST_F(InfList, NumberedEntries) {
  // Numbers wrap at 16 bits: 65537 - 65536 = 1. Text without digits counts as 0, and 07 is 7. A
  // blank before the equals sign is allowed here, unlike after AppName; the blank behind it
  // becomes part of the label.
  ASSERT_EQ(inf_parse(crlf({"[Disks]", "2=Disk 2", "2 = Disk 2", "65537=wrapped", "x=none", "[SrcDirs]", "7=.",
                            "[DstDirs]", "07=sub\\dir", "[End]"})),
            1);
  const InstallList& l = inf_list();
  ASSERT_EQ(l.disks.size(), 4u);
  EXPECT_EQ(l.disks[0].number, 2);
  EXPECT_EQ(l.disks[0].label, "Disk 2");
  EXPECT_EQ(l.disks[1].number, 2);
  EXPECT_EQ(l.disks[1].label, " Disk 2");
  EXPECT_EQ(l.disks[2].number, 1);
  EXPECT_EQ(l.disks[3].number, 0);
  ASSERT_NE(inf_find_disk(2), nullptr);
  EXPECT_EQ(inf_find_disk(2)->label, "Disk 2");  // the first with the number
  EXPECT_EQ(inf_find_disk(3), nullptr);
  EXPECT_EQ(inf_find_src_dir(7)->folder, ".");
  EXPECT_EQ(inf_find_dst_dir(7)->folder, "sub\\dir");
  EXPECT_EQ(inf_find_src_dir(8), nullptr);
}

TEST_F(InfList, FileLines) {
  struct Case {
    const char* line;
    const char* name;
    int disk, src;
    const char* src_name;
    int dst;
    const char* dst_name;
    int shared;
  };
  // Blanks after a separator are dropped, those before the next one kept, so " src.exe ," gives
  // "src.exe " with its final blank. The shared mark depends on the first non-blank character, in
  // either case. No disk or folder is defined, yet the parse returns 1: inf_parse does not check
  // what the numbers refer to.
  const Case cases[] = {
      {"a.exe,1-2:a.exe,3:a.exe,y", "a.exe", 1, 2, "a.exe", 3, "a.exe", 1},
      {"a.exe,1-2:a.exe,3:a.exe,Yes", "a.exe", 1, 2, "a.exe", 3, "a.exe", 1},
      {"a.exe,1-2:a.exe,3:a.exe,n", "a.exe", 1, 2, "a.exe", 3, "a.exe", 0},
      {"a.exe,1-2:a.exe,3:a.exe,", "a.exe", 1, 2, "a.exe", 3, "a.exe", 0},
      {"a.exe,1-2:a.exe,3:a.exe, \ty", "a.exe", 1, 2, "a.exe", 3, "a.exe", 1},
      {"Main program ,\t1 - 2 :  src.exe ,\t3 :\tdst.exe , N", "Main program ", 1, 2, "src.exe ", 3, "dst.exe ", 0},
      {"表示名,1-2:表示.exe,3:表示.exe,y", "表示名", 1, 2, "表示.exe", 3, "表示.exe", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    inf_list_init();
    ASSERT_EQ(inf_parse(crlf({"[Files]", c.line, "[End]"})), 1);
    ASSERT_EQ(inf_file_count(), 1);
    const InstallFile& f = inf_list().files[0];
    EXPECT_EQ(f.name, c.name);
    EXPECT_EQ(f.disk, c.disk);
    EXPECT_EQ(f.src_dir, c.src);
    EXPECT_EQ(f.src_name, c.src_name);
    EXPECT_EQ(f.dst_dir, c.dst);
    EXPECT_EQ(f.dst_name, c.dst_name);
    EXPECT_EQ(f.shared, c.shared);
    // Parsing leaves this folder empty; inf_set_target_dir fills it later.
    EXPECT_EQ(f.installed_dir, "");
  }
}

// A list that does not fit its fields or sections, or lacks a separator, is no list.
TEST_F(InfList, FaultyEntriesEndTheParse) {
  // Each pair holds the longest accepted text and one character more: 31 for a file line's name,
  // 55 for its source and target names, 259 for a folder.
  std::string s31(31, 'n'), s32(32, 'n'), s55(55, 'f'), s56(56, 'f'), s259(259, 'd'), s260(260, 'd');
  struct Case {
    std::string section, line;
    int parse;
  };
  // The last rows each spoil one separator of a valid file line. The comma after the target name
  // is required even when no shared mark follows: "a,1-1:a,1:a" fails where "a,1-1:a,1:a," passes.
  const Case cases[] = {
      {"[App]", "AppName=" + std::string(39, 'a'), 1},
      {"[App]", "AppName=" + std::string(40, 'a'), 0},
      {"[Disks]", "1=" + std::string(51, 'l'), 1},
      {"[Disks]", "1=" + std::string(52, 'l'), 0},
      {"[Disks]", "1 Disk", 0},
      {"[SrcDirs]", "1=" + s259, 1},
      {"[SrcDirs]", "1=" + s260, 0},
      {"[DstDirs]", "1=" + s260, 0},
      {"[DstDirs]", "1", 0},
      {"[Files]", s31 + ",1-1:a,1:a,", 1},
      {"[Files]", s32 + ",1-1:a,1:a,", 0},
      {"[Files]", "a,1-1:" + s55 + ",1:" + s55 + ",", 1},
      {"[Files]", "a,1-1:" + s56 + ",1:a,", 0},
      {"[Files]", "a,1-1:a,1:" + s56 + ",", 0},
      {"[Files]", "a 1-1:a,1:a,", 0},
      {"[Files]", "a,1 1:a,1:a,", 0},
      {"[Files]", "a,1-1 a,1:a,", 0},
      {"[Files]", "a,1-1:a 1:a,", 0},
      {"[Files]", "a,1-1:a,1 a,", 0},
      {"[Files]", "a,1-1:a,1:a", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    inf_list_init();
    EXPECT_EQ(inf_parse(crlf({c.section.c_str(), c.line.c_str(), "[End]"})), c.parse);
  }
}

TEST_F(InfList, SectionLimits) {
  struct Case {
    const char* section;
    int limit;
    const char* line;
  };
  const Case cases[] = {{"[Disks]", kInfMaxDisks, "1=d"},
                        {"[SrcDirs]", kInfMaxSrcDirs, "1=."},
                        {"[DstDirs]", kInfMaxDstDirs, "1=."},
                        {"[Files]", kInfMaxFiles, "a,1-1:a,1:a,"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    // First the section is filled exactly to its limit; one entry more must turn the result to 0.
    for (int extra = 0; extra <= 1; ++extra) {
      std::string text = std::string(c.section) + "\r\n";
      for (int i = 0; i < c.limit + extra; ++i) text += std::string(c.line) + "\r\n";
      inf_list_init();
      EXPECT_EQ(inf_parse(text + "[End]\r\n"), extra ? 0 : 1);
    }
  }
}

TEST_F(InfList, LoadResults) {
  std::string good = std::string(kHead) + crlf({"[Files]", "a.exe,1-2:a.exe,3:a.exe,y", "[End]"});
  put("d/rel/GOOD.INF", good);
  put("d/rel/OTHER.INF", crlf({"[App]", "AppName=x", "[Other]", "[End]"}));
  put("d/rel/NOEND.INF", crlf({"[App]", "AppName=x"}));
  // Number 9 is defined in no section of kHead. These three texts are well formed, so their
  // failure comes from the check inf_load makes beyond parsing.
  put("d/rel/NODISK.INF", std::string(kHead) + crlf({"[Files]", "a,9-1:a,1:a,", "[End]"}));
  put("d/rel/NOSRC.INF", std::string(kHead) + crlf({"[Files]", "a,1-9:a,1:a,", "[End]"}));
  put("d/rel/NODST.INF", std::string(kHead) + crlf({"[Files]", "a,1-1:a,9:a,", "[End]"}));
  put("d/rel/NUL.INF", std::string("[App]\r\n") + std::string(1, '\0') + "[End]\r\n");  // the text ends at the NUL
  struct Case {
    const char* path;
    int result;
  };
  // 0 means a usable list, 2 that no file could be read at the path (absent, or a folder), 3 that
  // the file was read but is no valid list. The lower-case good.inf finds GOOD.INF.
  const Case cases[] = {{"D:\\rel\\good.inf", 0}, {"D:\\rel\\OTHER.INF", 3}, {"D:\\rel\\NOEND.INF", 3},
                        {"D:\\rel\\NODISK.INF", 3}, {"D:\\rel\\NOSRC.INF", 3}, {"D:\\rel\\NODST.INF", 3},
                        {"D:\\rel\\MISSING.INF", 2}, {"D:\\rel", 2}, {"D:\\rel\\NUL.INF", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    inf_list_init();
    EXPECT_EQ(inf_load(c.path), c.result);
  }
  inf_list_init();
  ASSERT_EQ(inf_load("D:\\rel\\OTHER.INF"), 3);
  EXPECT_EQ(inf_app_name(), "x");  // what came before the fault stays
  inf_list_init();
  ASSERT_EQ(inf_load("D:\\rel\\GOOD.INF"), 0);
  std::string label, name, src, src_name, dst, dst_name;
  EXPECT_EQ(inf_file_entry(0, label, name, src, src_name, dst, dst_name), 1);
  EXPECT_EQ(label, "Disk 1");
  EXPECT_EQ(name, "a.exe");
  EXPECT_EQ(src, "bin");
  EXPECT_EQ(src_name, "a.exe");
  EXPECT_EQ(dst, "sub");
  EXPECT_EQ(dst_name, "a.exe");
  EXPECT_EQ(inf_file_entry(1, label, name, src, src_name, dst, dst_name), -1);
  inf_set_target_dir(0, "C:\\ODRIX4\\sub");
  inf_set_target_dir(5, "ignored");
  EXPECT_EQ(inf_list().files[0].installed_dir, "C:\\ODRIX4\\sub");
  inf_list_free();
  EXPECT_EQ(inf_file_count(), 0);
  EXPECT_EQ(inf_find_disk(1), nullptr);
}

// A list saved with LF or CR line ends (by another system's editor) reads as its CR LF copy.
TEST_F(InfList, AnyLineEndGivesTheSameList) {
  const std::string crlf_text = std::string(kHead) + crlf({"[Files]", "a.exe,1-2:a.exe,3:a.exe,y", "b,1-1:b,1:c,n", "[End]"});
  // Rebuilds the text with another line end. The text must end in CR LF, so that each search finds
  // one and the position lands exactly on the size at the end.
  auto with_ends = [&](const char* end) {
    std::string t;
    for (size_t at = 0; at < crlf_text.size();) {
      size_t e = crlf_text.find("\r\n", at);
      t += crlf_text.substr(at, e - at) + end;
      at = e + 2;
    }
    return t;
  };
  put("d/rel/CRLF.INF", crlf_text);
  inf_list_init();
  ASSERT_EQ(inf_load("D:\\rel\\CRLF.INF"), 0);
  // A copy, because inf_list() refers to the shared list that the loop below resets and fills
  // again.
  const InstallList want = inf_list();
  for (const char* end : {"\n", "\r"}) {
    SCOPED_TRACE(end[0] == '\n' ? "LF" : "CR");
    put("d/rel/OTHER.INF", with_ends(end));
    inf_list_init();
    ASSERT_EQ(inf_load("D:\\rel\\OTHER.INF"), 0);
    const InstallList& got = inf_list();
    EXPECT_EQ(got.app_name, want.app_name);
    ASSERT_EQ(got.disks.size(), want.disks.size());
    EXPECT_EQ(got.disks[0].label, want.disks[0].label);
    ASSERT_EQ(got.src_dirs.size(), want.src_dirs.size());
    ASSERT_EQ(got.dst_dirs.size(), want.dst_dirs.size());
    for (size_t i = 0; i < want.dst_dirs.size(); ++i) EXPECT_EQ(got.dst_dirs[i].folder, want.dst_dirs[i].folder);
    ASSERT_EQ(got.files.size(), 2u);
    for (size_t i = 0; i < want.files.size(); ++i) {
      EXPECT_EQ(got.files[i].name, want.files[i].name);
      EXPECT_EQ(got.files[i].dst_name, want.files[i].dst_name);
      EXPECT_EQ(got.files[i].shared, want.files[i].shared);
    }
  }
}

// Only the first 40,959 bytes of a long file are read: the [End] beyond them is never seen.
TEST_F(InfList, LongFileReadFromItsFirstBytes) {
  std::string head = std::string(kHead) + "[Files]\r\n";
  // Returns exactly size bytes: the head, comment lines of 100 bytes (1 + 97 + 2), a run of 1 to
  // 100 semicolons closed by the tail's CR LF, and the tail. Size must not be below head and tail
  // together, since the subtraction is unsigned.
  auto padded = [&](size_t size, const std::string& tail) {
    std::string text = head;
    std::string filler = ";" + std::string(97, 'x') + "\r\n";
    while (text.size() + filler.size() + tail.size() < size) text += filler;
    text += std::string(size - text.size() - tail.size(), ';');
    return text + tail;
  };
  std::string end = "\r\n[End]\r\n";  // 9 bytes
  // FITS has exactly the 40,959 bytes that are read. EDGE has 40,960 and loses 1; EDGE2 has 40,962
  // and loses 3; CUT loses its whole tail.
  put("d/rel/FITS.INF", padded(kInfBufferSize - 1, end));
  put("d/rel/CUT.INF", padded(50000, end));
  put("d/rel/EDGE.INF", padded(kInfBufferSize, end));  // its last byte (the LF) is cut: still a list
  put("d/rel/EDGE2.INF", padded(kInfBufferSize + 2, end));  // "]" and the line end are cut: "[End" is no header
  ASSERT_EQ(padded(50000, end).size(), 50000u);
  inf_list_init();
  EXPECT_EQ(inf_load("D:\\rel\\FITS.INF"), 0);
  inf_list_init();
  EXPECT_EQ(inf_load("D:\\rel\\CUT.INF"), 3);
  inf_list_init();
  EXPECT_EQ(inf_load("D:\\rel\\EDGE.INF"), 0);
  inf_list_init();
  EXPECT_EQ(inf_load("D:\\rel\\EDGE2.INF"), 3);
}

}  // namespace
