// Test support of the stress model: one X-direction grid line (y = 1) of a few spans of
// 6000 mm over a few levels of 3000 mm, built in memory: the nodes with their coordinates,
// the span cells with their elements and pieces, the storey numbers, and the tables the
// model reads (WKIBO, WKOUZSN, HAN_I, JIS_K, KW_KJC, KW_KJG), written into the project.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/seismic/sec_props.h"
#include "calculation/seismic/wst_model.h"
#include "common/tables/gl_elm.h"
#include "common/tables/han_i.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wt_ctl.h"

namespace wst_test {

using calc_test::read_table;
using calc_test::write_table;

constexpr int kSpan = 6000;
constexpr int kStorey = 3000;

class StressLine : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    sec_reset();
    wfc_log(nullptr);
  }

  // Forgets the model built so far (one case of a table).
  void clear() {
    grid_.reset();
    elms_.clear();
    columns_.clear();
    girders_.clear();
    lines_.clear();
    jis_ = JisK{};
  }

  // A line of `spans` spans over `levels` levels; storey numbers default to the level index.
  void frame(int spans, int levels) {
    nx_ = 2 * spans + 3;
    nz_ = levels;
    grid_ = std::make_unique<calc_test::PlanGrid>(nx_, 3, nz_);
    storeys_.assign(static_cast<size_t>(nz_), 0);
    for (int z = 0; z < nz_; ++z) {
      storeys_[static_cast<size_t>(z)] = static_cast<int16_t>(z);
      for (int x = 1; x < nx_ - 1; x += 2) grid_->node(x, 1, z, (x / 2) * kSpan, 0).z = z * kStorey;
    }
    elms_.assign(1, WlElm{});  // element 0: the empty element of every other cell
    hanx_.assign(static_cast<size_t>(nz_), 0.0f);
    drops_.assign(static_cast<size_t>(nz_), 0);
  }

  // The element of span cell (x, 1, z), its base height the level's height.
  WlElm& span(int x, int z, uint32_t cell_flags = 0) {
    grid_->segment(x, 1, z, cell_flags, static_cast<int32_t>(elms_.size()));
    WlElm el{};
    el.P = 1;
    el.PT[1][0] = kSpan;
    el.PT[4][0] = z * kStorey;
    el.O_PT[0] = (x / 2 - 1) * kSpan;
    elms_.push_back(el);
    return elms_.back();
  }
  WlElm& at(int x, int z) { return elms_[static_cast<size_t>(grid_->cell(x, 1, z).element)]; }

  // A wall piece from mp to ep, `height` high and `thick` thick, with its column load record.
  ElmPiece& wall(WlElm& el, int32_t mp, int32_t ep, int16_t height = kStorey, int16_t thick = 180, float n_t = 0) {
    ElmPiece& p = el.ELM[el.N++];
    p.P = piece_flag::wall_column;
    p.MP = mp;
    p.EP = ep;
    p.OT[0] = static_cast<int16_t>(ep - mp);
    p.OT[1] = height;
    p.OT[2] = thick;
    p.FRD = static_cast<int32_t>(columns_.size());
    KwKjc c{};
    c.N_T = n_t;
    columns_.push_back(c);
    return p;
  }
  // A girder piece with its own girder line and load record.
  ElmPiece& girder(WlElm& el, int32_t mp, int32_t ep, int16_t depth = 600, int16_t width = 300, uint32_t extra = 0) {
    ElmPiece& p = el.ELM[el.N++];
    p.P = piece_flag::girder | extra;
    p.MP = mp;
    p.EP = ep;
    p.OT[0] = static_cast<int16_t>(ep - mp);
    p.OT[1] = depth;
    p.OT[2] = width;
    p.GL_REC = static_cast<int32_t>(lines_.size());
    p.FRD = p.GL_REC;  // a girder piece names its line's load record, numbered as the lines
    GlElm g{};
    g.L[0] = ep - mp;
    g.FRD = static_cast<int32_t>(girders_.size());
    lines_.push_back(g);
    girders_.push_back(KwKjg{});
    return p;
  }
  // An opening of the element: bottom-left (u0, v0), top-right (u1, v1).
  OlstEntry& opening(WlElm& el, uint16_t u0, uint16_t v0, uint16_t u1, uint16_t v1) {
    OlstEntry& o = el.OLST[el.FLG++];
    o.EP[0][0] = u0, o.EP[0][1] = v0;
    o.EP[1][0] = u1, o.EP[1][1] = v0;
    o.EP[2][0] = u1, o.EP[2][1] = v1;
    o.EP[3][0] = u0, o.EP[3][1] = v1;
    return o;
  }

  // Hands the grid and the model to the calculation state and writes the tables.
  void install() {
    grid_->install();
    calc_test::install_elements(elms_);
    calc_test::install_storeys(nz_, 1);
    CalcModel& m = calc_model();
    for (int z = 0; z < nz_; ++z) m.stor[z].Z = storeys_[static_cast<size_t>(z)];
    m.kicnt.ELM_CNT = static_cast<int32_t>(elms_.size());
    m.kicnt.COL_LOADS = static_cast<int32_t>(columns_.size());
    m.kicnt.GIR_LOADS = static_cast<int32_t>(girders_.size());
    m.kicnt.GL_CNT = static_cast<int32_t>(lines_.size());
    iifree(m.glms);
    m.glms = nullptr;
    m.gl_count = static_cast<int32_t>(lines_.size());
    if (!lines_.empty()) {
      m.glms = static_cast<GlElm*>(iimalloc(lines_.size() * sizeof(GlElm)));
      std::memcpy(static_cast<void*>(m.glms), lines_.data(), lines_.size() * sizeof(GlElm));
    }
    Wkibo wkibo{};
    wkibo.spans_x = static_cast<int16_t>((nx_ - 3) / 2);
    wkibo.spans_y = 0;
    write_table(F_WKIBO, std::vector<Wkibo>{wkibo});
    // Both tables hold the top level first.
    std::vector<Wkouzsn> drops(static_cast<size_t>(nz_));
    std::vector<HanI> han(static_cast<size_t>(nz_));
    for (int z = 0; z < nz_; ++z) {
      drops[static_cast<size_t>(nz_ - 1 - z)].hang_x = drops_[static_cast<size_t>(z)];
      if (z > 0) han[static_cast<size_t>(nz_ - z)].HAN[0] = hanx_[static_cast<size_t>(z)];
    }
    write_table(F_WKOUZSN, drops);
    write_table(F_HAN_I, han);
    write_table(F_JIS_K, std::vector<JisK>{jis_});
    write_table(F_KW_KJC, columns_);
    write_table(F_KW_KJG, girders_);
  }

  // The WT_ELM records of the run.
  std::vector<WtElm> members() { return read_table<WtElm>(F_WT_ELM); }

  int nx_ = 0, nz_ = 0;
  std::unique_ptr<calc_test::PlanGrid> grid_;
  std::vector<WlElm> elms_;
  std::vector<KwKjc> columns_;
  std::vector<KwKjg> girders_;
  std::vector<GlElm> lines_;
  std::vector<int16_t> storeys_;
  std::vector<float> hanx_;     // HAN_I ratio for X by floor index
  std::vector<int32_t> drops_;  // X drop by level
  JisK jis_{};
};

}  // namespace wst_test
