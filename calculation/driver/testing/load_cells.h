// Test support of the load step: one segment cell at (2, 1) on each of a few levels, each
// with its own element (element z + 1; element 0 is the empty element of every other cell),
// a storey table whose storey numbers are the levels, the girder lines, and the member load
// tables of the current project.
#pragma once

#include <cstring>
#include <vector>

#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"

namespace calc_test {

// Both ends of a pair of a load record.
inline void expect_pair(const float* got, double i, double j, double tol = 1e-4) {
  EXPECT_NEAR(got[0], i, tol);
  EXPECT_NEAR(got[1], j, tol);
}

class LoadCells : public CalcTest {
 protected:
  static constexpr int kX = 2;
  static constexpr int kY = 1;

  void SetUp() override {
    CalcTest::SetUp();
    prepare();
  }
  // What a test starts from besides a fresh project: an empty run log; a fixture adds its
  // model and tables.
  virtual void prepare() { wfc_log(nullptr); }
  // A fresh start with the fixture's model and tables (one case of a table).
  void redo() {
    restart();
    prepare();
  }

  // nz levels of walls (segment flag 0x1) with wall list 1 and beam list 1; nothing installed yet.
  void levels(int nz) {
    elms_.assign(static_cast<size_t>(nz + 1), WlElm{});
    segs_.assign(static_cast<size_t>(nz), WSeg{});
    flags_.assign(static_cast<size_t>(nz), segment_flag::wall);
    for (WSeg& s : segs_) s.wall_list = s.beam_list = 1;
    for (int z = 1; z <= nz; ++z) elms_[static_cast<size_t>(z)].P = 1;
  }
  WlElm& element(int z) { return elms_[static_cast<size_t>(z + 1)]; }
  WSeg& seg(int z) { return segs_[static_cast<size_t>(z)]; }
  uint32_t& cell_flags(int z) { return flags_[static_cast<size_t>(z)]; }
  ElmPiece& piece(int z, int i) {
    WlElm& el = element(z);
    if (el.N <= i) el.N = static_cast<uint8_t>(i + 1);
    return el.ELM[i];
  }

  // Hands the grid, the elements, the storey table and the girder lines to the calculation.
  void install(const std::vector<GlElm>& lines = {}) {
    const int nz = static_cast<int>(segs_.size());
    PlanGrid g(5, 3, nz);
    for (int z = 0; z < nz; ++z) g.segment(kX, kY, z, flags_[static_cast<size_t>(z)], z + 1) = segs_[static_cast<size_t>(z)];
    g.install();
    install_elements(elms_);
    install_storeys(nz, 1);
    for (int z = 0; z < nz; ++z) calc_model().stor[z].Z = static_cast<int16_t>(z);
    CalcModel& m = calc_model();
    iifree(m.glms);
    m.glms = nullptr;
    m.gl_count = static_cast<int32_t>(lines.size());
    if (!lines.empty()) {
      m.glms = static_cast<GlElm*>(iimalloc(lines.size() * sizeof(GlElm)));
      std::memcpy(static_cast<void*>(m.glms), lines.data(), lines.size() * sizeof(GlElm));
    }
  }

  // A girder line of length, depth and width (mm).
  static GlElm line(int32_t length, int32_t depth, int32_t width) {
    GlElm g{};
    g.L[0] = length;
    g.L[1] = depth;
    g.L[2] = width;
    return g;
  }

  std::vector<KwKjg> girders(int16_t id = F_KW_KJG) {
    wfc_close_all();
    return read_table<KwKjg>(id);
  }
  std::vector<KwKjc> columns(int16_t id = F_KW_KJC) {
    wfc_close_all();
    return read_table<KwKjc>(id);
  }

 private:
  std::vector<WlElm> elms_;
  std::vector<WSeg> segs_;
  std::vector<uint32_t> flags_;
};

}  // namespace calc_test
