// Tests of the byte-pair compressor and its expander.
#include "common/storage/bpe_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "common/platform/files.h"
#include "common/storage/tests/storage_fixture.h"

namespace storage_test {
namespace {

std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

FILE* stream_of(const std::string& s) {
  FILE* f = tmpfile();
  fwrite(s.data(), 1, s.size(), f);
  rewind(f);
  return f;
}

std::string rest_of(FILE* f) {
  std::string s;
  int c;
  while ((c = getc(f)) != EOF) s += static_cast<char>(c);
  return s;
}

// Runs the compressor or the expander over s; rc receives its result.
std::string run(int (*fn)(FILE*, FILE*), const std::string& s, int* rc = nullptr) {
  FILE* in = stream_of(s);
  FILE* out = tmpfile();
  int r = fn(in, out);
  if (rc) *rc = r;
  rewind(out);
  std::string result = rest_of(out);
  fclose(in);
  fclose(out);
  return result;
}

std::string compress(const std::string& s) { return run(bpe_compress, s); }

std::string expand(const std::string& s, int* rc) { return run(bpe_expand, s, rc); }

std::string round_trip(const std::string& s) {
  int rc = 1;
  std::string back = expand(compress(s), &rc);
  EXPECT_EQ(rc, 0);
  return back;
}

// The table of an all-literal block: FE 7F FE FF.
const std::string kLiterals = bytes({0xFE, 0x7F, 0xFE, 0xFF});

TEST(Bpe, StreamsOfSmallInputs) {
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"empty", "", kLiterals + bytes({0x00, 0x00})},
      {"aaaa", "aaaa", bytes({0xFE, 0x7F, 0xFE, 0x61, 0x61, 0x00, 0x02, 0xFF, 0xFF})},
      {"abababab", "abababab",
       bytes({0xFE, 0x7F, 0xFD, 0xFF, 0xFF, 0x00, 0x61, 0x62, 0x00, 0x02, 0xFE, 0xFE})},
      {"no pair three times", "abcabdxy", kLiterals + bytes({0x00, 0x08}) + "abcabdxy"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compress(c.in), c.out) << c.what;
    int rc = 1;
    EXPECT_EQ(expand(c.out, &rc), c.in) << c.what;
    EXPECT_EQ(rc, 0) << c.what;
  }
}

TEST(Bpe, AFullBlockIsFollowedByAnEmptyOne) {
  std::string in(kBpeBlockSize, 'x');
  std::string out = compress(in);
  const std::string empty_block = kLiterals + bytes({0x00, 0x00});
  ASSERT_GT(out.size(), empty_block.size());
  EXPECT_EQ(out.substr(out.size() - empty_block.size()), empty_block);
  EXPECT_LT(out.size(), 100u);
  EXPECT_EQ(round_trip(in), in);
}

TEST(Bpe, BlocksEndAtTheSizeAtTheDistinctLimitAndAtAFullCountTable) {
  // The reader stops at 5,000 bytes even when nothing follows.
  FILE* f = stream_of(std::string(kBpeBlockSize, 'q'));
  EXPECT_FALSE(bpe_fill_block(f));
  EXPECT_EQ(bpe_state().size, kBpeBlockSize);
  EXPECT_TRUE(bpe_fill_block(f));
  EXPECT_EQ(bpe_state().size, 0);
  fclose(f);

  // The byte that brings the distinct values to 200 ends the block.
  std::string distinct;
  for (int i = 0; i < 201; i++) distinct += static_cast<char>(i);
  f = stream_of(distinct);
  EXPECT_FALSE(bpe_fill_block(f));
  EXPECT_EQ(bpe_state().size, kBpeMaxDistinct);
  EXPECT_EQ(getc(f), 200);
  fclose(f);

  // 199 values in no order make more than 4,096 different pairs: the block ends where the
  // table is full, and the byte that found it so starts the next block.
  std::mt19937 gen(7);
  std::string scattered;
  for (int i = 0; i < kBpeBlockSize; i++) scattered += static_cast<char>(gen() % 199);
  f = stream_of(scattered);
  EXPECT_FALSE(bpe_fill_block(f));
  int size = bpe_state().size;
  EXPECT_GT(size, kBpeCountSlots);
  EXPECT_LT(size, kBpeBlockSize);
  EXPECT_EQ(getc(f), static_cast<uint8_t>(scattered[size]));
  fclose(f);
  EXPECT_EQ(round_trip(scattered), scattered);
}

TEST(Bpe, LookupHashesProbesAndNeverLoops) {
  bpe_reset();
  const int home = 1 ^ (2 << 5);
  EXPECT_EQ(bpe_lookup(1, 2), home);
  bpe_state().counts[home].count = 1;
  EXPECT_EQ(bpe_lookup(1, 2), home);
  EXPECT_EQ(bpe_lookup(65, 0), home + 1);  // the same home entry, taken: the next one
  EXPECT_EQ(bpe_lookup(65, 0), home + 1);  // claimed but still free (count 0)
  bpe_state().counts[0xFFF] = {1, 1, 3};
  EXPECT_EQ(bpe_lookup(0x1F, 0x7F), 0);    // home 0xFFF taken: round to the start
  for (BpePairCount& e : bpe_state().counts) e = {7, 7, 1};
  EXPECT_EQ(bpe_lookup(7, 7), 7 ^ (7 << 5));
  EXPECT_EQ(bpe_lookup(1, 2), -1);  // every entry holds another pair
  bpe_reset();
}

TEST(Bpe, RoundTripsEveryLengthUpToABlock) {
  std::mt19937 gen(11);
  std::string text;
  const char* words[] = {"WL_ELM", "KW_STOR", "\x95\xC7", "0000", " ", "\r\n", "IDSEG"};
  while (text.size() < kBpeBlockSize) {
    if (gen() % 3 == 0)
      text += static_cast<char>(gen() % 256);
    else
      text += words[gen() % 7];
  }
  text.resize(kBpeBlockSize);
  for (size_t n = 0; n <= text.size(); n++) {
    std::string in = text.substr(0, n);
    ASSERT_EQ(round_trip(in), in) << n;
  }
}

TEST(Bpe, RoundTripsRandomAndTableShapedData) {
  std::mt19937 gen(3);
  std::string random(40000, '\0');
  for (char& c : random) c = static_cast<char>(gen());
  EXPECT_EQ(round_trip(random), random);

  // A table file: a header, then records of names, small numbers and zero runs.
  std::string table = header_bytes("WKAI", 120, 300);
  for (int r = 0; r < 300; r++) {
    std::string rec(120, '\0');
    std::snprintf(&rec[0], 16, "%dF", r % 7 + 1);
    int32_t vals[] = {r * 10, 3000 + r % 5, -r, 0};
    std::memcpy(&rec[40], vals, sizeof vals);
    rec[100] = static_cast<char>(0x82);
    rec[101] = static_cast<char>(0xA0 + r % 40);
    table += rec;
  }
  std::string packed = compress(table);
  EXPECT_LT(packed.size(), table.size() / 3);
  EXPECT_EQ(round_trip(table), table);
}

// A block whose codes top to FF each stand for the code above twice (FF for "aa"), and
// whose data is the single code top: it expands to 2^(256 - top) bytes.
std::string doubling_block(int top) {
  std::string s = bytes({0xFE, 0x7F, 127 + top - 128});
  for (int c = top; c <= 0xFF; c++) {
    if (c == top + 1) s += static_cast<char>(0xFF - top - 1);
    s += c == 0xFF ? bytes({'a', 'a'}) : bytes({c + 1, c + 1});
  }
  return s + bytes({0x00, 0x01, top});
}

TEST(Bpe, DamagedStreamsAreRefused) {
  const std::string good = compress("abababab");  // FF = 61 62, FE = FF FF
  const std::string size2 = bytes({0x00, 0x02});
  struct Case {
    const char* what;
    std::string stream;
  } cases[] = {
      {"end inside the table", good.substr(0, 4)},
      {"end after a group", good.substr(0, 2)},
      {"end inside the size", good.substr(0, 10)},
      {"end inside the data", good.substr(0, 11)},
      {"code refers to itself", bytes({0xFE, 0x7F, 0xFE, 0x61, 0xFF}) + size2 + bytes({0xFF, 0xFF})},
      {"code refers to one not yet defined",
       bytes({0xFE, 0x7F, 0xFD, 0xFF, 0x61, 0x00, 0xFE, 0xFE}) + size2 + bytes({0xFF, 0xFF})},
      {"packed size above a block", kLiterals + bytes({0x13, 0x89}) + std::string(5001, 'a')},
      {"group past code 255", bytes({0xFE, 0x7F, 0xFD, 0xFE, 0x05, 0x61, 0x62, 0x63}) + size2},
      {"skip past code 255", bytes({0xFE, 0x7F, 0x80, 0x81, 0xFF, 0x00, 0x00})},
      {"block growing past 5,000 bytes", doubling_block(0xF3)},
  };
  for (const Case& c : cases) {
    int rc = 0;
    expand(c.stream, &rc);
    EXPECT_EQ(rc, -1) << c.what;
  }
  // The same shapes within the limits expand.
  int rc = 1;
  EXPECT_EQ(expand(doubling_block(0xF4), &rc), std::string(4096, 'a'));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(expand(bytes({0xFE, 0x7F, 0x80, 0x81, 0xFD, 0x00, 0x00}), &rc), "");
  EXPECT_EQ(rc, 0);
}

}  // namespace

using BpeFiles = StorageTest;

TEST_F(BpeFiles, FilesAreReplacedOnlyByAWholeExpansion) {
  put("c/T/A.DAT", std::string(3000, 'k') + "tail");
  EXPECT_EQ(bpe_compress_file("C:\\T\\A.DAT", "C:\\T\\A.BPE"), 0);
  EXPECT_EQ(bpe_expand_file("C:\\T\\A.BPE", "C:\\T\\B.DAT"), 0);
  EXPECT_EQ(get("c/T/B.DAT"), std::string(3000, 'k') + "tail");

  // A damaged stream leaves the table as it was and no file beside it.
  std::string packed = get("c/T/A.BPE");
  put("c/T/CUT.BPE", packed.substr(0, packed.size() - 1));
  put("c/T/WKIBO.DAT", "current table");
  EXPECT_EQ(bpe_expand_file("C:\\T\\CUT.BPE", "C:\\T\\WKIBO.DAT"), -1);
  EXPECT_EQ(get("c/T/WKIBO.DAT"), "current table");
  EXPECT_EQ(plat::list_dir("C:\\T").size(), 5u);

  // A missing input creates no output.
  EXPECT_EQ(bpe_compress_file("C:\\T\\NONE.DAT", "C:\\T\\NONE.BPE"), -1);
  EXPECT_FALSE(has("c/T/NONE.BPE"));
  EXPECT_EQ(bpe_expand_file("C:\\T\\NONE.BPE", "C:\\T\\WKIBO.DAT"), -1);
  EXPECT_EQ(get("c/T/WKIBO.DAT"), "current table");
  EXPECT_EQ(bpe_compress_file("C:\\T\\A.DAT", "C:\\NOFOLDER\\A.BPE"), -1);
}

}  // namespace storage_test
