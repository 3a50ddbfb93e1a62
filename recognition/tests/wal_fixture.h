// Test support of the wall-step passes: a line of spans along x (y line 1) with a storey of
// 2700 mm, loaded by the start-up and cut by the opening step, and the shape passes run over
// it as the wall step runs them.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "common/storage/wfc_paths.h"
#include "recognition/auto_steps.h"
#include "recognition/opn_openings.h"
#include "recognition/testing/yk_test_fixture.h"
#include "recognition/wal_main.h"
#include "recognition/wal_passes.h"

namespace wal_test {

class WallFixture : public yk_test::YkTest {
 protected:
  static constexpr int16_t kThickness = 180;

  void SetUp() override {
    YkTest::SetUp();
    opn_reset();
  }
  void TearDown() override {
    opn_reset();
    YkTest::TearDown();
  }
  // Spans along x, one y span, storeys from the lowest; no wall-column exemptions.
  static yk_test::Building line(std::vector<int32_t> spans, std::vector<int32_t> storeys = {2700}) {
    yk_test::Plan plan;
    plan.spans_x = std::move(spans);
    plan.storeys = std::move(storeys);
    yk_test::Building b(plan);
    for (WSeg& s : b.segs) s.wall_column = 0;
    return b;
  }
  static KlistOpening window(int16_t x, int16_t y, int16_t w, int16_t h, int16_t group = 0) {
    KlistOpening o{};
    o.ref_x = x, o.ref_y = y, o.width = w, o.height = h, o.group = group;
    return o;
  }
  // Writes the building, starts up and places the openings.
  void load(const yk_test::Building& b) {
    b.write();
    ASSERT_EQ(m_init(), 0);
    wfc_log(nullptr);
    YK_KSET();
  }
  // The neighbour tables and the element shapes of every interior span, then the groups.
  static void shapes() {
    for (int16_t z = 0; z < auto_nz(); ++z)
      for (int16_t y = 0; y < auto_ny(); ++y)
        for (int16_t x = 0; x < auto_nx(); ++x)
          if ((x + y) % 2 == 1) {
            wal_neighbours(x, y, z);
            wal_end_kinds(x, y, z);
          }
    for (int16_t y = 1; y < auto_ny() - 1; y += 2)
      for (int16_t z = 0; z < auto_nz(); ++z)
        for (int16_t x = 2; x <= auto_nx() - 3; x += 2) wal_shape_cell(x, y, z);
    for (int16_t x = 1; x < auto_nx() - 1; x += 2)
      for (int16_t z = 0; z < auto_nz(); ++z)
        for (int16_t y = 2; y <= auto_ny() - 3; y += 2) wal_shape_cell(x, y, z);
    wal_enclosing_openings();
  }
  static WlElm& elm(int x, int y = 1, int z = 1) {
    return *ELMI(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  }
  static std::vector<int> v3(const int16_t a[3]) { return {a[0], a[1], a[2]}; }
  static std::vector<int> pt(const int32_t a[2]) { return {a[0], a[1]}; }
  static void set(int16_t out[3], int a, int b, int c) {
    out[0] = static_cast<int16_t>(a), out[1] = static_cast<int16_t>(b), out[2] = static_cast<int16_t>(c);
  }
};

}  // namespace wal_test
