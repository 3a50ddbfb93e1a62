// Spatial index of a drawing on paper: a uniform grid of buckets about a label's size, so that
// a label being placed is tested against what stands near it alone, and the labels written so
// far with the positions of their edges, for the slides that clear a name of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

// The box a label takes on paper, in mm with y upwards.
struct DrwLabelBox {
  double left = 0, bottom = 0, right = 0, top = 0;
};

// Items (numbered by the caller) filed under every grid cell their extent (mm) covers.
class DrwBoxGrid {
 public:
  static constexpr double kCell = 8;  // mm: a few labels a cell

  void clear();
  void insert(uint32_t id, const DrwLabelBox& extent);
  // The ids, each once, of the items filed under a cell that the box covers: every item whose
  // extent meets the box is among them (more may be), those without finite extents first. An
  // item or box with an edge that is not a finite number meets everything.
  void query(const DrwLabelBox& box, std::vector<uint32_t>& out) const;
  uint32_t size() const { return count_; }

  // The keys of the cells a finite box covers, in the order a query visits them.
  static void cells(const DrwLabelBox& box, std::vector<uint64_t>& out);
  // Makes ready the cells of the keys (as cells gives them) and room for ids below count: from
  // then on, items filed within cells so made ready, with such ids, change no more than their
  // cells' lists. Threads may then query and file at once where they keep to cells of their
  // own (a query's scratch is each thread's).
  void make_ready(const std::vector<uint64_t>& keys);
  void make_ready(uint32_t count) { count_ = std::max(count_, count); }

 private:
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells_;
  std::vector<uint32_t> everywhere_;  // items without finite extents
  uint32_t count_ = 0;
};

// The boxes of the labels written on paper since the drawing began, in their order, indexed.
class DrwLabelSet {
 public:
  void clear();
  void push_back(const DrwLabelBox& box);
  DrwLabelSet& operator=(const std::vector<DrwLabelBox>& boxes);

  const std::vector<DrwLabelBox>& boxes() const { return boxes_; }
  const DrwBoxGrid& grid() const { return grid_; }
  // The distinct values of the labels' right and left edges (x) or top and bottom edges (y).
  const std::set<double>& high_edges(bool y) const { return y ? tops_ : rights_; }
  const std::set<double>& low_edges(bool y) const { return y ? bottoms_ : lefts_; }
  // False once a label with an edge that is not a finite number was written: its edges do not
  // order.
  bool ordered() const { return ordered_; }

 private:
  std::vector<DrwLabelBox> boxes_;
  DrwBoxGrid grid_;
  std::set<double> rights_, lefts_, tops_, bottoms_;
  bool ordered_ = true;
};
