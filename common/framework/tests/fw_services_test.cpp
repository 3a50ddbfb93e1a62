#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/clipboard.h"

namespace {

using Services = verta_test::FwTest;

TEST_F(Services, ClipboardModes) {
  char start[] = "START";
  EXPECT_EQ(fw_clipboard_text(1, 5, start), 1);
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(fw_clipboard_text(0, 6, buf), 1);
  EXPECT_STREQ(buf, "START");

  // A text longer than n: n bytes and no NUL.
  char endsim_more[] = "ENDSIM and more";
  EXPECT_EQ(fw_clipboard_text(1, 15, endsim_more), 1);
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(fw_clipboard_text(0, 6, buf), 1);
  EXPECT_EQ(std::string(buf, 8), "ENDSIMxx");

  // Only the first n bytes go on, and a NUL within them ends the text.
  char longer[] = "ABCDEF";
  fw_clipboard_text(1, 3, longer);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ABC");
  char with_nul[] = "AB\0CD";
  fw_clipboard_text(1, 5, with_nul);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "AB");

  // Mode 2 keeps the bitmap that mode 1 would empty away.
  plat::clipboard_set_bitmap(plat::ClipBitmap{1, 1, {0x123456}});
  char added[] = "added";
  EXPECT_EQ(fw_clipboard_text(2, 5, added), 1);
  EXPECT_TRUE(plat::clipboard_get_bitmap().has_value());
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "added");
  EXPECT_EQ(fw_clipboard_text(1, 5, added), 1);
  EXPECT_FALSE(plat::clipboard_get_bitmap().has_value());

  EXPECT_EQ(fw_clipboard_text(7, 5, added), 1);  // opens and closes only
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "added");

  plat::clipboard_empty();
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(fw_clipboard_text(0, 6, buf), 0);
  EXPECT_EQ(buf[0], 'x');
}

TEST_F(Services, MemoryBlocks) {
  auto* a = static_cast<unsigned char*>(iimalloc(64));
  ASSERT_NE(a, nullptr);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(a[i], 0);
  a[63] = 7;
  a = static_cast<unsigned char*>(iirealloc(a, 128));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a[63], 7);
  EXPECT_EQ(iirealloc(a, 0), nullptr);  // not resized: the block stays valid
  EXPECT_EQ(a[63], 7);
  iifree(a);
  EXPECT_EQ(iimalloc(0), nullptr);
  auto* b = static_cast<unsigned char*>(ismalloc(10));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b[9], 0);
  isfree(b);
  iifree(nullptr);
  isfree(nullptr);
}

// The hooks a program does not define keep their empty bodies.
TEST_F(Services, EmptyHooks) {
  EXPECT_EQ(hook_colours_chosen(), 0u);
  EXPECT_EQ(hook_d2w_open("C:\\A.D2W"), 0);
  char text[8] = "keep";
  hook_d2w_value(text, 0, 1);
  EXPECT_STREQ(text, "keep");
  hook_mask_chosen(0x1FF);
  hook_list_choice(3);
  hook_frame_abort(3);
  fw_trace("nothing\n");
}

}  // namespace
