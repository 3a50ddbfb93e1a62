// Installation data files: texts converted to Shift-JIS, other files copied, each written
// only when missing or older than its source; a text without a Shift-JIS form names its file.
#include "install/tools/inst_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Source texts are UTF-8, whatever the execution character set makes of a narrow literal.
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

struct InstFiles : ::testing::Test {
  fs::path root = fs::temp_directory_path() / ("inst_files_" + std::to_string(::getpid()));
  fs::path src = root / "src";
  fs::path inst = root / "inst";

  void SetUp() override {
    fs::remove_all(root);
    for (const char* d : {"wsr", "wvr", "wsdir", "scr"}) fs::create_directories(src / d);
    fs::create_directories(inst);
  }
  void TearDown() override { fs::remove_all(root); }

  static void put(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
  }
  static std::string get(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  InstLayout lay() {
    InstLayout done;
    std::string error;
    EXPECT_EQ(inst_lay_files(src.string(), inst.string(), done, error), 0) << error;
    return done;
  }
};

TEST_F(InstFiles, TextsAreConvertedOtherFilesCopiedNotesLeftBehind) {
  put(src / "wsdir" / "D-20.WS", utf8(u8"データチェック\n"));
  put(src / "wvr" / "a.wv", utf8(u8"壁\n"));
  put(src / "scr" / "x.bmp", std::string("BM\0\xff", 4));
  put(src / "wsdir" / "README.md", "notes");
  put(src / "RAVLET.HLP", utf8(u8"出力\n"));
  const InstLayout done = lay();
  EXPECT_EQ(done.written, 4);
  EXPECT_EQ(get(inst / "wsdir" / "D-20.WS"), "データチェック\n");  // literals are Shift-JIS
  EXPECT_EQ(get(inst / "wvr" / "a.wv"), "壁\n");
  EXPECT_EQ(get(inst / "scr" / "x.bmp"), std::string("BM\0\xff", 4));
  EXPECT_EQ(get(inst / "RAVLET.HLP"), "出力\n");
  EXPECT_FALSE(fs::exists(inst / "wsdir" / "README.md"));
}

TEST_F(InstFiles, OnlyWhatIsOlderThanItsSourceIsWrittenAgain) {
  put(src / "wsdir" / "A.WS", utf8(u8"一\n"));
  put(src / "wsdir" / "B.WS", utf8(u8"二\n"));
  lay();
  // The installed B is older than its source (the source changed since); A is up to date but
  // holds other bytes, which shows that it is not written again.
  const auto now = fs::file_time_type::clock::now();
  fs::last_write_time(src / "wsdir" / "A.WS", now - std::chrono::hours(2));
  put(inst / "wsdir" / "A.WS", "kept");
  fs::last_write_time(inst / "wsdir" / "A.WS", now - std::chrono::hours(1));
  put(inst / "wsdir" / "B.WS", "stale");
  fs::last_write_time(inst / "wsdir" / "B.WS", now - std::chrono::hours(3));
  const InstLayout done = lay();
  EXPECT_EQ(done.written, 1);
  EXPECT_EQ(done.kept, 1);
  EXPECT_EQ(get(inst / "wsdir" / "A.WS"), "kept");
  EXPECT_EQ(get(inst / "wsdir" / "B.WS"), "二\n");
}

TEST_F(InstFiles, ATextWithoutAShiftJisFormIsNamedAndLeavesNoHalfFile) {
  put(src / "wsr" / "bad.ws", "\xff\xfe broken");
  InstLayout done;
  std::string error;
  EXPECT_EQ(inst_lay_files(src.string(), inst.string(), done, error), -1);
  EXPECT_NE(error.find("bad.ws"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(inst / "wsr" / "bad.ws"));
  EXPECT_TRUE(fs::is_empty(inst / "wsr"));
}

}  // namespace
