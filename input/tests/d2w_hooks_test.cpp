// Tests of the input program's timber-import hooks: they load a timber data file and give its
// figures.
#include <gtest/gtest.h>

#include <string>

#include "common/framework/fw_hooks.h"
#include "common/platform/tests/test_support.h"
#include "input/timber/d2w_model.h"

namespace {

using TimberHooks = verta_test::TempRoot;

TEST_F(TimberHooks, OpenAndValueAreTheTimberImport) {
  // Block 1 of the results: a weight of 2000 x 500 / 1000 and 1000 x 1000 / 1000 kN.
  const std::string ints = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  const std::string zeros = "0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
  std::string file = "***01**\nHouse\n*_KKT_階別通り別計算結果_*\n2 0 0\n" + ints + zeros + zeros + zeros + ints +
                     "0 0 0 0 2000 1000 0 0 0 0 0 0 0 0 500 1000 0 0 0 0\n" + zeros + zeros;
  const std::string path = put("House.D2W", file);
  EXPECT_EQ(hook_d2w_open((root_ + "/none.D2W").c_str()), 2);
  ASSERT_EQ(hook_d2w_open(path.c_str()), 0);
  char text[kD2wFigureSize] = "";
  hook_d2w_value(text, 0, 1);
  EXPECT_STREQ(text, "2000.00");
  hook_d2w_value(text, 1, 0);
  EXPECT_STREQ(text, "2000.00");
  hook_d2w_value(text, 2, 1);
  EXPECT_STREQ(text, "0");
}

}  // namespace
