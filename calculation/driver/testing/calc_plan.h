// Test support: a plan grid and an element model built in memory and handed to the
// calculation state, for tests that need a few cells at chosen positions rather than a
// whole building.
#pragma once

#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "common/framework/fw_memory.h"

namespace calc_test {

class PlanGrid {
 public:
  PlanGrid(int nx, int ny, int nz) : nx_(nx), ny_(ny), nz_(nz), cells_(static_cast<size_t>(nx * ny * nz)) {}

  IdSeg& cell(int x, int y, int z) { return cells_[static_cast<size_t>((z * ny_ + y) * nx_ + x)]; }

  // A node at plan point (px, py) mm; the record stays valid until the next node is added.
  PSeg& node(int x, int y, int z, int32_t px, int32_t py, uint32_t flags = 0) {
    IdSeg& c = cell(x, y, z);
    c.kind = cell_kind::node;
    c.flags = flags;
    c.record = static_cast<int32_t>(nodes_.size());
    nodes_.push_back(PSeg{});
    nodes_.back().x = px;
    nodes_.back().y = py;
    return nodes_.back();
  }
  WSeg& segment(int x, int y, int z, uint32_t flags, int32_t element = 0) {
    IdSeg& c = cell(x, y, z);
    c.kind = cell_kind::segment;
    c.flags = flags;
    c.element = element;
    c.record = static_cast<int32_t>(segs_.size());
    segs_.push_back(WSeg{});
    lower_.push_back(WSeg2{});
    return segs_.back();
  }
  WSeg2& lower(int x, int y, int z) { return lower_[static_cast<size_t>(cell(x, y, z).record)]; }
  SSeg& panel(int x, int y, int z, uint32_t flags) {
    IdSeg& c = cell(x, y, z);
    c.kind = cell_kind::panel;
    c.flags = flags;
    c.record = static_cast<int32_t>(panels_.size());
    panels_.push_back(SSeg{});
    panels_.back().ref_x_index = static_cast<int16_t>(x);
    panels_.back().ref_y_index = static_cast<int16_t>(y);
    return panels_.back();
  }

  // Hands the grid to calc_grid(), replacing what it held.
  void install() {
    calc_reset_grid();
    CalcGrid& g = calc_grid();
    g.rcnt.cells_x = nx_;
    g.rcnt.cells_y = ny_;
    g.rcnt.cell_levels = nz_;
    g.rcnt.cell_count = nx_ * ny_ * nz_;
    g.rcnt.node_count = static_cast<int32_t>(nodes_.size());
    g.rcnt.segment_count = static_cast<int32_t>(segs_.size());
    g.rcnt.panel_count = static_cast<int32_t>(panels_.size());
    g.idseg = copy(cells_);
    g.pseg = copy(nodes_);
    g.wseg = copy(segs_);
    g.wseg2 = copy(lower_);
    g.sseg = copy(panels_);
  }

 private:
  template <typename T>
  static T* copy(const std::vector<T>& v) {
    if (v.empty()) return nullptr;
    T* out = static_cast<T*>(iimalloc(v.size() * sizeof(T)));
    std::memcpy(static_cast<void*>(out), v.data(), v.size() * sizeof(T));
    return out;
  }
  int nx_, ny_, nz_;
  std::vector<IdSeg> cells_;
  std::vector<PSeg> nodes_;
  std::vector<WSeg> segs_;
  std::vector<WSeg2> lower_;
  std::vector<SSeg> panels_;
};

// Hands elements to calc_model(), replacing those it held.
inline void install_elements(const std::vector<WlElm>& elms) {
  CalcModel& m = calc_model();
  iifree(m.elms);
  m.elms = static_cast<WlElm*>(iimalloc(elms.size() * sizeof(WlElm)));
  if (!elms.empty()) std::memcpy(static_cast<void*>(m.elms), elms.data(), elms.size() * sizeof(WlElm));
  m.elm_count = static_cast<int32_t>(elms.size());
}

// A storey table of nz levels with the given SIF, SI and CSI.
inline void install_storeys(int nz, uint16_t sif) {
  CalcModel& m = calc_model();
  iifree(m.stor);
  m.stor = static_cast<KwStor*>(iimalloc(static_cast<size_t>(nz) * sizeof(KwStor)));
  m.stor_count = nz;
  for (int z = 0; z < nz; ++z) m.stor[z].SIF = sif;
}

}  // namespace calc_test
