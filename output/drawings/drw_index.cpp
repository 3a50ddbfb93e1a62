// Spatial index of a drawing on paper: the grid of buckets and the set of labels written.
#include "output/drawings/drw_index.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kFarthest = 1 << 20;  // cells: paper never reaches this far; beyond it cells clamp

bool finite(const DrwLabelBox& b) {
  return std::isfinite(b.left) && std::isfinite(b.bottom) && std::isfinite(b.right) && std::isfinite(b.top);
}

// The cell of a coordinate; monotonic, so a box that meets another covers a cell range that
// meets the other's.
int64_t cell(double v) { return static_cast<int64_t>(std::clamp(std::floor(v / DrwBoxGrid::kCell), -kFarthest, kFarthest)); }

uint64_t key(int64_t x, int64_t y) { return (static_cast<uint64_t>(x) << 32) ^ static_cast<uint32_t>(y); }

}  // namespace

void DrwBoxGrid::clear() {
  cells_.clear();
  everywhere_.clear();
  count_ = 0;
}

void DrwBoxGrid::insert(uint32_t id, const DrwLabelBox& e) {
  if (id >= count_) count_ = id + 1;
  if (!finite(e)) {
    everywhere_.push_back(id);
    return;
  }
  const int64_t x1 = cell(std::max(e.left, e.right)), y1 = cell(std::max(e.bottom, e.top));
  for (int64_t x = cell(std::min(e.left, e.right)); x <= x1; ++x)
    for (int64_t y = cell(std::min(e.bottom, e.top)); y <= y1; ++y) {
      // Found first: a cell made ready is filed under without touching the table of cells.
      auto at = cells_.find(key(x, y));
      if (at == cells_.end()) at = cells_.emplace(key(x, y), std::vector<uint32_t>{}).first;
      at->second.push_back(id);
    }
}

void DrwBoxGrid::cells(const DrwLabelBox& b, std::vector<uint64_t>& out) {
  out.clear();
  if (!finite(b)) return;
  const int64_t x1 = cell(std::max(b.left, b.right)), y1 = cell(std::max(b.bottom, b.top));
  for (int64_t x = cell(std::min(b.left, b.right)); x <= x1; ++x)
    for (int64_t y = cell(std::min(b.bottom, b.top)); y <= y1; ++y) out.push_back(key(x, y));
}

void DrwBoxGrid::make_ready(const std::vector<uint64_t>& keys) {
  for (uint64_t k : keys) cells_.try_emplace(k);
}

void DrwBoxGrid::query(const DrwLabelBox& b, std::vector<uint32_t>& out) const {
  out.clear();
  if (!finite(b)) {
    for (uint32_t i = 0; i < count_; ++i) out.push_back(i);
    return;
  }
  out = everywhere_;
  // An item filed under several cells is listed at the first: the query's number marks it. The
  // marks are the thread's, one number a query whichever grid it asks.
  thread_local std::vector<uint32_t> seen;
  thread_local uint32_t stamp = 0;
  if (seen.size() < count_) seen.resize(count_, 0);
  if (++stamp == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    stamp = 1;
  }
  const int64_t x1 = cell(std::max(b.left, b.right)), y1 = cell(std::max(b.bottom, b.top));
  for (int64_t x = cell(std::min(b.left, b.right)); x <= x1; ++x)
    for (int64_t y = cell(std::min(b.bottom, b.top)); y <= y1; ++y)
      if (const auto at = cells_.find(key(x, y)); at != cells_.end())
        for (uint32_t id : at->second)
          if (seen[id] != stamp) {
            seen[id] = stamp;
            out.push_back(id);
          }
}

void DrwLabelSet::clear() {
  boxes_.clear();
  grid_.clear();
  rights_.clear();
  lefts_.clear();
  tops_.clear();
  bottoms_.clear();
  ordered_ = true;
}

void DrwLabelSet::push_back(const DrwLabelBox& b) {
  grid_.insert(static_cast<uint32_t>(boxes_.size()), b);
  boxes_.push_back(b);
  if (!finite(b)) {
    ordered_ = false;
    return;
  }
  rights_.insert(b.right);
  lefts_.insert(b.left);
  tops_.insert(b.top);
  bottoms_.insert(b.bottom);
}

DrwLabelSet& DrwLabelSet::operator=(const std::vector<DrwLabelBox>& boxes) {
  clear();
  for (const DrwLabelBox& b : boxes) push_back(b);
  return *this;
}
