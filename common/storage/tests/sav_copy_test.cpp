// Tests of the table file copy.
#include <gtest/gtest.h>

#include <string>

#include "common/platform/lzcopy.h"
#include "common/storage/sav_copy.h"
#include "common/storage/tests/storage_fixture.h"

namespace storage_test {
namespace {

using Copy = StorageTest;

// Builds a compressed file: 8 signature bytes, the method, 'T', the unpacked length in four bytes,
// low byte first (5 gives 05 00 00 00), then the body.
std::string szdd(char method, uint32_t length, const std::string& body) {
  std::string s("SZDD\x88\xF0\x27\x33", 8);
  s += method;
  s += 'T';
  for (int i = 0; i < 4; i++) s += static_cast<char>((length >> (8 * i)) & 0xFF);
  return s + body;
}

TEST_F(Copy, PlainAndCompressedSources) {
  std::string plain(70000, '\0');
  // The period 251 divides no power-of-two block size, so a block copied to the wrong place shows:
  // byte 4096 is 80, not 0.
  for (size_t i = 0; i < plain.size(); i++) plain[i] = static_cast<char>(i % 251);
  put("c/SRC/A.DAT", plain);
  EXPECT_EQ(sav_copy_file("C:\\SRC\\A.DAT", "C:\\DST\\A.DAT"), -2);  // no folder DST
  std::filesystem::create_directories(root_ + "/c/DST");
  EXPECT_EQ(sav_copy_file("C:\\SRC\\A.DAT", "C:\\DST\\A.DAT"), 0);
  EXPECT_EQ(get("c/DST/A.DAT"), plain);

  // Set bits in the flag byte 0xFF mark literals; the length 5 ends the output after "hello".
  put("c/SRC/B.DA_", szdd('A', 5, std::string("\xFF" "hello", 6)));
  EXPECT_EQ(sav_copy_file("C:\\SRC\\B.DA_", "C:\\DST\\B.DAT"), 0);
  EXPECT_EQ(get("c/DST/B.DAT"), "hello");
  // The earlier -2 counts here too: a missing target folder shows no box.
  EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Copy, AMissingSourceLeavesTheTargetAlone) {
  // Existing content reveals a target truncated before the source is opened.
  put("c/DST/WKIBO.DAT", "current table");
  EXPECT_EQ(sav_copy_file("C:\\SRC\\WKIBO.DAT", "C:\\DST\\WKIBO.DAT"), plat::LZ_BAD_INHANDLE);
  EXPECT_EQ(get("c/DST/WKIBO.DAT"), "current table");
  EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Copy, FailuresShowTheirMessage) {
  put("c/SRC/M.DA_", szdd('B', 5, "xxxxxx"));
  put("c/SRC/D.DA_", szdd('A', 50, std::string("\xFF" "hello", 6)));  // shorter than promised
  put("c/SRC/P.DAT", "some bytes");
  EXPECT_EQ(sav_copy_file("C:\\SRC\\M.DA_", "C:\\SRC\\M.DAT"), plat::LZ_UNKNOWNALG);
  EXPECT_EQ(sav_copy_file("C:\\SRC\\D.DA_", "C:\\SRC\\D.DAT"), plat::LZ_READ);
  // /dev/full opens normally but fails writes with ENOSPC, which reaches the write error.
  EXPECT_EQ(sav_copy_file("C:\\SRC\\P.DAT", "/dev/full"), plat::LZ_WRITE);
  ASSERT_EQ(rec.boxes.size(), 3u);
  EXPECT_EQ(rec.boxes[0], "認識できない[C:\\SRC\\M.DA_]->[C:\\SRC\\M.DAT]");
  // A read error shares the unknown method's text; only the write failure's differs.
  EXPECT_EQ(rec.boxes[1], "認識できない[C:\\SRC\\D.DA_]->[C:\\SRC\\D.DAT]");
  EXPECT_EQ(rec.boxes[2], "容量オーバー[C:\\SRC\\P.DAT]->[/dev/full]");
}

}  // namespace
}  // namespace storage_test
