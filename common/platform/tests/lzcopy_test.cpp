/*
 * Checks the SZDD expander and the file copy built on it, using streams packed here. szdd_compress
 * keeps its own copy of the decoder's ring, so each reference it emits points at bytes the decoder
 * will hold at that moment. The LzExpand tests pass such streams to expand in memory, whole, cut
 * short or corrupted, and compare the result code and the bytes. The LzCopy tests put the same
 * kind of data into files under a temporary root, copy them by drive-letter paths and also check
 * what a failed copy leaves behind.
 */
#include "common/platform/lzcopy.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <random>

#include "common/platform/tests/test_support.h"

using namespace plat;

namespace {

// A reference stores its position in 12 bits, so the ring must have exactly 4096 places.
constexpr size_t kRing = 4096;

// Fourteen bytes: eight of magic, the method, one character, then the length with its lowest byte
// first. Length 13 gives 0D 00 00 00 at offsets 10 to 13; the damage tests below rely on those
// offsets.
std::string szdd_header(uint32_t length, char method = 'A') {
  std::string h = "SZDD\x88\xF0\x27\x33";
  h += method;
  h += 'T';  // the last character of the name, which the expander ignores
  for (int i = 0; i < 4; i++) h += static_cast<char>((length >> (8 * i)) & 0xFF);
  return h;
}

// A small greedy SZDD compressor: the decoder's ring is simulated, and a reference may
// overlap the bytes it writes itself, as the format allows.
std::string szdd_compress(const std::string& data) {
  // The ring starts full of blanks and writing starts at 4080, so data that opens with spaces can
  // be packed as references before anything was written. Another fill or start would make the
  // references point at the wrong bytes.
  std::vector<uint8_t> ring(kRing, ' ');
  size_t pos = kRing - 16;
  std::string body, group;
  uint8_t flags = 0;
  int items = 0;
  // The flag byte precedes its items but is known only once they are chosen, so up to eight items
  // wait in group. A set bit means a literal, a clear one a reference.
  auto flush = [&] {
    body += static_cast<char>(flags);
    body += group;
    group.clear();
    flags = 0;
    items = 0;
  };
  for (size_t i = 0; i < data.size();) {
    size_t best_len = 0, best_from = 0;
    for (size_t from = 0; from < kRing; from++) {
      if (ring[from] != static_cast<uint8_t>(data[i])) continue;
      size_t len = 0;
      // The length is stored as four bits plus 3, which makes 18 the longest match.
      while (len < 18 && i + len < data.size()) {
        size_t at = (from + len) % kRing;
        // This is how far the read position lies ahead of the write position. Below len, the
        // decoder has already overwritten that place during this copy, so the byte comes from
        // data. With "ABC" at 4080 and pos 4083, the fourth byte read is at 4083: written is 0,
        // and data[i], the new 'A', is used.
        size_t written = (at + kRing - pos) % kRing;  // inside what this copy writes?
        uint8_t c = written < len ? static_cast<uint8_t>(data[i + written]) : ring[at];
        if (c != static_cast<uint8_t>(data[i + len])) break;
        len++;
      }
      if (len > best_len) best_len = len, best_from = from;
    }
    size_t take;
    // A reference takes two bytes and cannot express fewer than three, so shorter matches go out
    // as literals.
    if (best_len >= 3) {
      group += static_cast<char>(best_from & 0xFF);
      // The high four bits carry position bits 8 to 11, the low four the length less 3. Position
      // 4080 with length 6 becomes F0 F3.
      group += static_cast<char>(((best_from >> 4) & 0xF0) | (best_len - 3));
      take = best_len;
    } else {
      flags |= static_cast<uint8_t>(1 << items);
      group += data[i];
      take = 1;
    }
    // Literals enter the ring as well as matches, since later references may point at either.
    for (size_t k = 0; k < take; k++) {
      ring[pos] = static_cast<uint8_t>(data[i + k]);
      pos = (pos + 1) % kRing;
    }
    i += take;
    if (++items == 8) flush();
  }
  // Writes a last group of fewer than eight items. Empty data has no group and packs to the header
  // alone.
  if (items) flush();
  return szdd_header(static_cast<uint32_t>(data.size())) + body;
}

int expand(const std::string& in, std::string& out) {
  return lz_expand(reinterpret_cast<const uint8_t*>(in.data()), in.size(), out);
}

std::string sample_text() {
  std::string s;
  for (int i = 0; i < 120; i++) s += "WKIBO " + std::to_string(i * 37) + " 壁の伝達方向\r\n";
  return s;
}

// The fixed seed gives the same 3000 bytes on each call, which the tests use when they call it
// again to compare sizes. Stray bytes break up a five-letter cycle, so both literals and
// references occur.
std::string sample_binary() {
  std::mt19937 rng(7);
  std::string s;
  for (int i = 0; i < 3000; i++) s += static_cast<char>(rng() % 6 == 0 ? rng() & 0xFF : 'a' + i % 5);
  return s;
}

}  // namespace

// A hand-made stream: three literals, a reference that overlaps its own output, a reference
// into the blank-filled ring, and a literal.
TEST(LzExpand, HandMadeStream) {
  // 13 is the sum of the items: three literals, 6 and 3 bytes from the references, one literal.
  // The flag byte 0x27 is 00100111, read from the lowest bit.
  std::string in = szdd_header(13);
  in += '\x27';  // items: literal, literal, literal, reference, reference, literal
  in += "ABC";
  in += "\xF0\xF3";  // position 4080 (where 'A' went), length 6
  in += std::string(2, '\0');  // position 0, length 3: blanks
  in += 'Z';
  std::string out;
  ASSERT_EQ(expand(in, out), 0);
  EXPECT_EQ(out, "ABCABCABC   Z");
}

// The 5000 blanks match the untouched ring from the first byte and are long enough to wrap it.
TEST(LzExpand, CompressedSamplesExpandToTheirBytes) {
  for (const std::string& data : {std::string(), std::string("x"), std::string(5000, ' '), sample_text(),
                                  sample_binary()}) {
    std::string packed = szdd_compress(data), out;
    ASSERT_EQ(expand(packed, out), 0) << data.size();
    EXPECT_EQ(out, data);
  }
  // A compressor that wrote only literals would pass the loop above; this shows that references
  // are really exercised.
  EXPECT_LT(szdd_compress(sample_text()).size(), sample_text().size() / 2);
}

// Seven of the eight magic bytes are still plain data. The explicit lengths keep the zero byte
// inside the last sample.
TEST(LzExpand, DataWithoutMagicIsReturnedAsItIs) {
  for (const std::string& data : {std::string(), std::string("SZDD"), std::string("SZDD\x88\xF0\x27", 7),
                                  std::string("plain\0bytes", 11)}) {
    std::string out;
    ASSERT_EQ(expand(data, out), 0);
    EXPECT_EQ(out, data);
  }
}

TEST(LzExpand, DamagedInputGivesAnError) {
  std::string good = szdd_compress(sample_text());
  std::string half_ref = szdd_header(4) + '\x07' + "abc" + '\x10';  // second byte missing
  std::string too_long = good;
  too_long[10] = static_cast<char>(too_long[10] + 1);  // one byte more promised than given
  std::string too_short = good;
  too_short[10] = static_cast<char>(too_short[10] - 1);  // the stream gives one byte more
  // Two bytes yield at most 18, so nine bytes of stream can never reach the promised 4294967295.
  std::string huge = szdd_header(0xFFFFFFFFu) + '\xFF' + "abcdefgh";
  struct Case {
    const char* what;
    std::string in;
    int want;
  } cases[] = {
      {"header cut", good.substr(0, 12), LZ_READ},
      {"stream cut", good.substr(0, good.size() / 2), LZ_READ},
      {"half a reference", half_ref, LZ_READ},
      {"length not reached", too_long, LZ_READ},
      {"more than the length", too_short, LZ_READ},
      {"length beyond any expansion", huge, LZ_READ},
      {"method B", szdd_header(3, 'B') + "\x07" + "abc", LZ_UNKNOWNALG},
  };
  for (const Case& c : cases) {
    // Starts non-empty so that a failure which leaves the output untouched is caught.
    std::string out = "old";
    EXPECT_EQ(expand(c.in, out), c.want) << c.what;
    EXPECT_TRUE(out.empty()) << c.what;
  }
}

TEST(LzExpand, RandomCorruptionNeverCrashes) {
  std::string good = szdd_compress(sample_binary());
  std::mt19937 rng(11);
  for (int i = 0; i < 300; i++) {
    std::string bad = good;
    // Offsets start at 14, so magic and method stay valid and only success or LZ_READ can result.
    // The resize keeps between 14 bytes, the bare header, and the full length.
    for (int k = 0; k < 4; k++) bad[14 + rng() % (bad.size() - 14)] = static_cast<char>(rng());
    bad.resize(14 + rng() % (bad.size() - 13));
    std::string out;
    int r = expand(bad, out);
    EXPECT_TRUE(r == 0 || r == LZ_READ);
    // Damage that changes only byte values or positions can still expand, but then the size must
    // be the one the header promised.
    if (r == 0) {
      EXPECT_EQ(out.size(), sample_binary().size());
    }
  }
}

class LzCopy : public verta_test::TempRoot {};

TEST_F(LzCopy, ExpandsCompressedAndCopiesPlainFiles) {
  std::string text = sample_text();
  put("c/zmast/WKIBO.DAT", szdd_compress(text));
  // Begins like a packed file but lacks the full magic, so all 7 + 3000 bytes must arrive
  // unchanged.
  put("c/zmast/PLAIN.DAT", std::string("SZDD\0\1\2", 7) + sample_binary());
  put("c/zd001/.keep", "");
  EXPECT_EQ(lz_copy("C:\\ZMAST\\wkibo.dat", "C:\\zd001\\WKIBO.DAT"), static_cast<int64_t>(text.size()));
  EXPECT_EQ(get("c/zd001/WKIBO.DAT"), text);
  EXPECT_EQ(lz_copy("C:\\zmast\\PLAIN.DAT", "C:\\zd001\\PLAIN.DAT"), static_cast<int64_t>(7 + 3000));
  EXPECT_EQ(get("c/zd001/PLAIN.DAT"), get("c/zmast/PLAIN.DAT"));
  put("c/zmast/EMPTY.DAT", "");
  put("c/zd001/EMPTY.DAT", "old contents");
  EXPECT_EQ(lz_copy("C:\\zmast\\EMPTY.DAT", "C:\\zd001\\EMPTY.DAT"), 0);
  EXPECT_TRUE(has("c/zd001/EMPTY.DAT"));
  EXPECT_EQ(get("c/zd001/EMPTY.DAT"), "");
}

TEST_F(LzCopy, MissingSourceLeavesTheTargetAlone) {
  put("c/zd001/WKIBO.DAT", "keep me");
  EXPECT_EQ(lz_copy("C:\\zmast\\NONE.DAT", "C:\\zd001\\WKIBO.DAT"), LZ_BAD_INHANDLE);
  EXPECT_EQ(get("c/zd001/WKIBO.DAT"), "keep me");
  EXPECT_EQ(lz_copy("C:\\zmast\\NONE.DAT", "C:\\zd001\\NEW.DAT"), LZ_BAD_INHANDLE);
  EXPECT_FALSE(has("c/zd001/NEW.DAT"));
}

TEST_F(LzCopy, ErrorCodes) {
  put("c/s/A.DAT", "abc");
  put("c/s/B.DAT", szdd_header(3, 'Q') + "\x07" + "abc");
  put("c/s/C.DAT", szdd_compress(sample_text()).substr(0, 200));
  // Eleven bytes hold the whole magic but cut the length field, so this is a damaged packed file
  // and not a plain one.
  put("c/s/D.DAT", szdd_compress(sample_text()).substr(0, 11));
  put("c/t/X.DAT", "untouched");
  EXPECT_EQ(lz_copy("", "C:\\t\\X.DAT"), LZ_BAD_VALUE);
  EXPECT_EQ(lz_copy("C:\\s\\A.DAT", ""), LZ_BAD_VALUE);
  EXPECT_EQ(lz_copy("C:\\s\\A.DAT", "C:\\nofolder\\X.DAT"), LZ_BAD_OUTHANDLE);
  EXPECT_EQ(lz_copy("C:\\s\\A.DAT", "C:\\t"), LZ_BAD_OUTHANDLE);  // a folder
  EXPECT_EQ(lz_copy("C:\\s", "C:\\t\\X.DAT"), LZ_BAD_INHANDLE);
  EXPECT_EQ(lz_copy("C:\\s\\B.DAT", "C:\\t\\X.DAT"), LZ_UNKNOWNALG);
  EXPECT_EQ(lz_copy("C:\\s\\D.DAT", "C:\\t\\X.DAT"), LZ_READ);
  EXPECT_EQ(get("c/t/X.DAT"), "untouched");  // the header is judged before the target is made
  EXPECT_EQ(lz_copy("C:\\s\\C.DAT", "C:\\t\\X.DAT"), LZ_READ);
}

// A copy that fails part-way (damaged compressed data, a full disk) leaves the target as it
// was, or no target at all, and nothing beside it.
TEST_F(LzCopy, AFailedCopyLeavesNoPartOfTheTarget) {
  const std::string packed = szdd_compress(sample_text());
  put("c/s/DAMAGED.DAT", packed.substr(0, 200));
  put("c/s/PACKED.DAT", packed);
  put("c/s/PLAIN.DAT", std::string(100000, 'q'));
  put("c/t/OLD.DAT", "old contents");
  struct Case {
    const char* what;
    const char* source;
    const char* target;
    int64_t room;  // file-size limit, 0 none
    int64_t result;
  };
  const Case cases[] = {
      {"damaged data, new target", "C:\\s\\DAMAGED.DAT", "C:\\t\\NEW.DAT", 0, LZ_READ},
      {"damaged data, old target", "C:\\s\\DAMAGED.DAT", "C:\\t\\OLD.DAT", 0, LZ_READ},
      {"full disk while expanding", "C:\\s\\PACKED.DAT", "C:\\t\\OLD.DAT", 1000, LZ_WRITE},
      {"full disk while copying", "C:\\s\\PLAIN.DAT", "C:\\t\\NEW.DAT", 50000, LZ_WRITE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit low = old;
    // Only the soft limit is lowered, so the old value can be set again afterwards.
    if (c.room) low.rlim_cur = static_cast<rlim_t>(c.room);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error that
    // lz_copy can report.
    auto* old_handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    const int64_t r = lz_copy(c.source, c.target);
    // Limit and handler belong to the whole process, so they are put back before the checks run.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, old_handler);
    EXPECT_EQ(r, c.result);
    EXPECT_FALSE(has("c/t/NEW.DAT"));
    EXPECT_EQ(get("c/t/OLD.DAT"), "old contents");
    // The single entry is OLD.DAT, so no temporary file stayed in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(root_ + "/c/t"), {}), 1);
  }
  // A whole copy replaces the target and keeps its mode.
  std::filesystem::permissions(root_ + "/c/t/OLD.DAT", std::filesystem::perms(0600));
  EXPECT_EQ(lz_copy("C:\\s\\PACKED.DAT", "C:\\t\\OLD.DAT"), static_cast<int64_t>(sample_text().size()));
  EXPECT_EQ(get("c/t/OLD.DAT"), sample_text());
  EXPECT_EQ(std::filesystem::status(root_ + "/c/t/OLD.DAT").permissions(), std::filesystem::perms(0600));
}

// The two paths differ only in case and name one file, so the copy must be refused before the
// source is overwritten.
TEST_F(LzCopy, CopyOntoItselfKeepsTheFile) {
  put("c/s/A.DAT", "abc");
  EXPECT_EQ(lz_copy("C:\\s\\A.DAT", "c:\\S\\a.dat"), LZ_BAD_VALUE);
  EXPECT_EQ(get("c/s/A.DAT"), "abc");
}

// On Linux each write to /dev/full fails for lack of space, which gives a full disk without
// filling one.
TEST_F(LzCopy, FullDiskIsAWriteError) {
  put("c/s/SMALL.DAT", "abc");
  put("c/s/BIG.DAT", std::string(100000, 'q'));
  put("c/s/PACKED.DAT", szdd_compress(sample_text()));
  EXPECT_EQ(lz_copy("C:\\s\\SMALL.DAT", "/dev/full"), LZ_WRITE);  // fails on the last flush
  EXPECT_EQ(lz_copy("C:\\s\\BIG.DAT", "/dev/full"), LZ_WRITE);
  EXPECT_EQ(lz_copy("C:\\s\\PACKED.DAT", "/dev/full"), LZ_WRITE);
}
