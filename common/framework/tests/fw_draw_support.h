// Test support of the framework's drawing: a fresh drawing state and slot 0 open as a
// 200 x 400 popup (black), with readers of its frame buffer in device pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/window.h"

namespace verta_test {

class DrawTest : public FwTest {
 protected:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 400;

  void SetUp() override {
    FwTest::SetUp();
    fw_reset_draw_state();
    fw_init();
    ASSERT_EQ(fw_open_window(0, 0, 0, kWidth, kHeight, 0, "draw"), 0);
    fw_select_slot(0);
  }
  void TearDown() override {
    fw_reset_draw_state();
    FwTest::TearDown();
  }

  // The colour of device pixel (x, y) of slot 0's client area (popup: no frame).
  static uint32_t px(int x, int y) { return plat::window_surface(fw_hwnd(0))->get(x, y); }
  // The colour of framework pixel (x, y).
  static uint32_t fpx(int x, int y) { return px(x, kHeight - 1 - y); }
  static std::vector<uint32_t> frame() { return plat::window_surface(fw_hwnd(0))->pixels; }
  // The device rows (or columns) in which any pixel differs from black.
  static std::vector<int> lit_rows() {
    std::vector<int> rows;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        if (px(x, y) != 0) {
          rows.push_back(y);
          break;
        }
    return rows;
  }
  static std::vector<int> lit_columns() {
    std::vector<int> cols;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (px(x, y) != 0) {
          cols.push_back(x);
          break;
        }
    return cols;
  }
  static std::vector<int> range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
  }
};

}  // namespace verta_test
