// The progress line reaches the run log unchanged, a trailing newline included.
#include <gtest/gtest.h>

#include "calculation/driver/calc_progress.h"
#include "common/storage/tests/storage_fixture.h"

namespace {

using Progress = storage_test::StorageTest;

TEST_F(Progress, LinesGoToTheRunLogUnchanged) {
  wfc_configure(WfcProgram::calculation);
  wfc_log(nullptr);
  EXPECT_EQ(calc_progress("荷重計算\n"), 0);
  EXPECT_EQ(calc_progress("no newline"), 0);
  EXPECT_EQ(log(), "Execute Compulate Number(1)\r\n(1) 荷重計算\r\n(1) no newline");
}

}  // namespace
