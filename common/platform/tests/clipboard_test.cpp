/*
 * Checks the clipboard store, a file shared between processes, through the clipboard calls and
 * through its raw bytes. The fixture points the runtime folder at a temporary root before each
 * test, so calls made here and in the helper tool meet in the same file. Environment variables
 * carry that folder and the tool's output path to the child, so they must be set before it starts.
 * Some tests rewrite the file by hand to see what the reader accepts, and the last one runs two
 * writers at once.
 */
#include "common/platform/clipboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "common/platform/process.h"
#include "common/platform/tests/test_support.h"

using namespace plat;

namespace {

const std::string kTool = std::string(VERTA_TEST_BIN) + "/verta_platform_clip_tool";

// A temporary root that also stands in for $XDG_RUNTIME_DIR, so the user's own store is never
// touched.
class Clipboard : public verta_test::TempRoot {
 protected:
  // The base runs first because the paths below are built from root_.
  void SetUp() override {
    TempRoot::SetUp();
    const char* old = getenv("XDG_RUNTIME_DIR");
    had_xdg_ = old != nullptr;
    if (old) old_xdg_ = old;
    setenv("XDG_RUNTIME_DIR", root_.c_str(), 1);
    out_ = root_ + "/tool.out";
    setenv("VERTA_ECHO_OUT", out_.c_str(), 1);
  }
  void TearDown() override {
    if (had_xdg_)
      setenv("XDG_RUNTIME_DIR", old_xdg_.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    unsetenv("VERTA_ECHO_OUT");
    process_reset();
    TempRoot::TearDown();
  }
  // Runs the clipboard tool in another process; its exit code.
  int tool(const std::string& args) {
    // A result below 32 means the program did not start, so there is no handle to wait on and -1
    // stands in for the exit code.
    int h = start_program(kTool + " " + args);
    EXPECT_GE(h, 32);
    return h < 32 ? -1 : wait_program(h);
  }
  // Pixels count up from first, so a lost or shifted one shows in a comparison: bitmap(2, 2, 1)
  // holds 1, 2, 3, 4.
  static ClipBitmap bitmap(int w, int h, uint32_t first) {
    ClipBitmap b;
    b.width = w;
    b.height = h;
    for (int i = 0; i < w * h; i++) b.pixels.push_back(first + static_cast<uint32_t>(i));
    return b;
  }
  std::string out_;

 private:
  // Kept apart from the text because a variable set to an empty string must be restored as set,
  // not removed.
  bool had_xdg_ = false;
  std::string old_xdg_;
};

}  // namespace

TEST_F(Clipboard, StoreLivesInTheRuntimeFolderElseUnderTheRoot) {
  EXPECT_EQ(clipboard_path(), root_ + "/verta-clipboard");
  // TearDown puts the variable back, so removing it here does not reach later tests.
  unsetenv("XDG_RUNTIME_DIR");
  EXPECT_EQ(clipboard_path(), root_ + "/clipboard");
  ASSERT_TRUE(clipboard_set_text("x"));
  EXPECT_TRUE(has("clipboard"));
}

TEST_F(Clipboard, NoStoreIsAnEmptyClipboard) {
  EXPECT_FALSE(clipboard_get_text());
  EXPECT_FALSE(clipboard_get_bitmap());
}

TEST_F(Clipboard, TextCrossesBetweenProcesses) {
  ASSERT_TRUE(clipboard_set_text("START 開始"));
  ASSERT_EQ(tool("get"), 0);
  EXPECT_EQ(get("tool.out"), "START 開始");

  ASSERT_EQ(tool("set ENDSIM"), 0);
  EXPECT_EQ(clipboard_get_text(), "ENDSIM");

  ASSERT_TRUE(clipboard_empty());
  // The tool reports an empty clipboard by exit code 3.
  EXPECT_EQ(tool("get"), 3);
}

TEST_F(Clipboard, StoreIsPrivateToTheUser) {
  mode_t old = umask(0);  // even a permissive umask must not open it up
  // The result is held until the umask is restored, since a failing ASSERT returns at once and
  // would leave the process with umask 0.
  bool ok = clipboard_set_text("secret");
  umask(old);
  ASSERT_TRUE(ok);
  struct stat st;
  ASSERT_EQ(stat(clipboard_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((clipboard_path() + ".lock").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(Clipboard, FormatsAreKeptOrEmptiedAsEachCallSays) {
  ASSERT_TRUE(clipboard_set_bitmap(bitmap(3, 2, 0x102030)));
  ASSERT_TRUE(clipboard_add_text("text"));  // keeps the bitmap
  auto b = clipboard_get_bitmap();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 3);
  EXPECT_EQ(b->height, 2);
  EXPECT_EQ(b->pixels, bitmap(3, 2, 0x102030).pixels);
  ASSERT_TRUE(clipboard_set_bitmap(bitmap(1, 1, 7)));  // keeps the text
  EXPECT_EQ(clipboard_get_text(), "text");
  EXPECT_EQ(clipboard_get_bitmap()->pixels, std::vector<uint32_t>{7});
  ASSERT_TRUE(clipboard_set_text(""));  // empties the bitmap; an empty text is still a text
  EXPECT_EQ(clipboard_get_text(), "");
  EXPECT_FALSE(clipboard_get_bitmap());
  ASSERT_TRUE(clipboard_empty());
  EXPECT_FALSE(clipboard_get_text());
}

TEST_F(Clipboard, BadBitmapsAreRefused) {
  ClipBitmap short_pixels = bitmap(4, 4, 0);
  short_pixels.pixels.pop_back();
  ClipBitmap huge;
  // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits and would then match the empty pixel
  // vector.
  huge.width = huge.height = 65536;
  for (const ClipBitmap& b : {ClipBitmap{}, short_pixels, huge}) EXPECT_FALSE(clipboard_set_bitmap(b));
  EXPECT_FALSE(clipboard_get_bitmap());
}

TEST_F(Clipboard, DamagedStoreReadsAsEmpty) {
  ASSERT_TRUE(clipboard_set_text("abcd"));
  ASSERT_TRUE(clipboard_set_bitmap(bitmap(2, 2, 1)));
  std::string good = get("verta-clipboard");
  // A 32-byte header, 4 bytes of text and 2 * 2 pixels of 4 bytes: 52 in all. The offsets patched
  // below rely on this layout: flags at 8, text length at 12, width at 16, height at 20.
  ASSERT_EQ(good.size(), 32u + 4 + 16);
  // Patches a copy, so each case differs from the good store just in the bytes it names.
  auto with = [&](size_t off, const void* v, size_t n) {
    std::string s = good;
    memcpy(s.data() + off, v, n);
    return s;
  };
  int32_t big = 65536, neg = -2;
  // Added to the 32-byte header in 32 bits, huge_len wraps round to 16, which a careless bounds
  // check would accept.
  uint32_t huge_len = 0xFFFFFFF0u, unknown_flag = 7, text_only = 1;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"header cut", good.substr(0, 20)},
      {"pixels cut", good.substr(0, good.size() - 1)},
      {"trailing bytes", good + "x"},
      {"bad magic", with(0, "XXXXXXXX", 8)},
      {"unknown flag", with(8, &unknown_flag, 4)},
      {"text length past the end", with(12, &huge_len, 4)},
      {"width*height wraps 32 bits", with(16, &big, 4).replace(20, 4, std::string(reinterpret_cast<char*>(&big), 4))},
      {"negative width", with(16, &neg, 4)},
      {"size without bitmap flag", with(8, &text_only, 4)},
  };
  for (auto& c : cases) {
    put("verta-clipboard", c.bytes);
    EXPECT_FALSE(clipboard_get_text()) << c.what;
    EXPECT_FALSE(clipboard_get_bitmap()) << c.what;
  }
  // Something other than a file in its place reads as empty too, without blocking.
  unlink(clipboard_path().c_str());
  // Opening a FIFO for reading normally waits for a writer, so a plain open would hang the test
  // here.
  ASSERT_EQ(mkfifo(clipboard_path().c_str(), 0600), 0);
  EXPECT_FALSE(clipboard_get_text());
  // A writer that finds a damaged store starts from an empty one.
  ASSERT_TRUE(clipboard_add_text("new"));
  EXPECT_EQ(clipboard_get_text(), "new");
  EXPECT_FALSE(clipboard_get_bitmap());
}

// The tool stores bitmaps while this process adds texts, and each write must carry over the
// other's format. The wait for a first bitmap makes the two overlap, and it also ends if the tool
// exits early.
TEST_F(Clipboard, ConcurrentWritersKeepEachOthersFormats) {
  constexpr int kRounds = 300;
  int h = start_program(kTool + " bitmaps " + std::to_string(kRounds));
  ASSERT_GE(h, 32);
  while (!clipboard_get_bitmap() && !program_exited(h)) usleep(1000);  // overlap the writers
  for (int i = 1; i <= kRounds; i++) ASSERT_TRUE(clipboard_add_text(std::to_string(i)));
  ASSERT_EQ(wait_program(h), 0);
  // Each writer's last write survives the other's read-modify-write.
  EXPECT_EQ(clipboard_get_text(), std::to_string(kRounds));
  auto b = clipboard_get_bitmap();
  ASSERT_TRUE(b);
  // The tool's last bitmap is a single pixel holding the round count, 300.
  EXPECT_EQ(b->pixels, std::vector<uint32_t>{kRounds});
}
