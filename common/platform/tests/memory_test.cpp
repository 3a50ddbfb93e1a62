#include "common/platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

using namespace plat;

// AddressSanitizer stops the program on an impossible size instead of returning null.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kHugeFails = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kHugeFails = false;
#else
constexpr bool kHugeFails = true;
#endif
#else
constexpr bool kHugeFails = true;
#endif

TEST(Memory, AllocIsZeroFilledAndZeroBytesGiveNull) {
  EXPECT_EQ(mem_alloc(0), nullptr);
  auto* p = static_cast<unsigned char*>(mem_alloc(4096));
  ASSERT_NE(p, nullptr);
  for (size_t i = 0; i < 4096; i++) ASSERT_EQ(p[i], 0) << i;
  mem_free(p);
  mem_free(nullptr);
}

TEST(Memory, ReallocKeepsContentsAndTheOldBlockOnFailure) {
  auto* p = static_cast<char*>(mem_alloc(8));
  ASSERT_NE(p, nullptr);
  memcpy(p, "abcdefg", 8);
  p = static_cast<char*>(mem_realloc(p, 100000));
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p, "abcdefg");
  // A size no heap can give fails and leaves the block usable.
  if (kHugeFails) {
    EXPECT_EQ(mem_realloc(p, SIZE_MAX / 2), nullptr);
  }
  EXPECT_EQ(mem_realloc(p, 0), nullptr);
  EXPECT_STREQ(p, "abcdefg");
  p = static_cast<char*>(mem_realloc(p, 3));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(memcmp(p, "abc", 3), 0);
  mem_free(p);
  void* q = mem_realloc(nullptr, 16);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(static_cast<unsigned char*>(q)[15], 0);
  mem_free(q);
}

// Blocks of 8 MB and more are asked to be backed by huge pages: still zero-filled, still
// resized with their contents, whether the system grants the huge pages or not.
TEST(Memory, LargeBlocksAreZeroFilledAndKeepTheirContents) {
  constexpr size_t kLarge = size_t{24} << 20;
  auto* p = static_cast<unsigned char*>(mem_alloc(kLarge + 123));
  ASSERT_NE(p, nullptr);
  for (size_t i = 0; i < kLarge + 123; i += 4093) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(p[kLarge + 122], 0);
  for (size_t i = 0; i < kLarge + 123; i += 4093) p[i] = static_cast<unsigned char>(i % 251 + 1);
  p = static_cast<unsigned char*>(mem_realloc(p, 2 * kLarge));
  ASSERT_NE(p, nullptr);
  for (size_t i = 0; i < kLarge + 123; i += 4093) ASSERT_EQ(p[i], i % 251 + 1) << i;
  mem_free(p);
}

TEST(Memory, HugeAllocFailsWithNull) {
  if (!kHugeFails) GTEST_SKIP() << "the sanitizer aborts on impossible sizes";
  EXPECT_EQ(mem_alloc(SIZE_MAX / 2), nullptr);
}

// The failure hook of the tests: only the n-th allocation fails, and a reset ends it.
TEST(Memory, NthAllocationFails) {
  mem_fail_nth(2);
  void* a = mem_alloc(8);
  void* b = mem_alloc(8);
  void* c = mem_alloc(8);
  EXPECT_NE(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_NE(c, nullptr);
  mem_fail_nth(1);
  reset_memory();
  void* d = mem_alloc(8);
  EXPECT_NE(d, nullptr);
  for (void* p : {a, c, d}) mem_free(p);
}
