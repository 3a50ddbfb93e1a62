// Tests of the spatial index of a drawing on paper: every item that meets a box is found,
// whatever cells it spans, and items or boxes that are not finite meet everything.
#include "output/drawings/drw_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

bool meet(const DrwLabelBox& a, const DrwLabelBox& b) {
  return std::min(a.right, b.right) > std::max(a.left, b.left) && std::min(a.top, b.top) > std::max(a.bottom, b.bottom);
}

TEST(DrwIndex, AQueryFindsEveryItemThatMeetsItOnce) {
  const std::vector<DrwLabelBox> items = {
      {0, 0, 4, 2},          // within one cell
      {7, 7, 9, 9},          // across four cells
      {-30, 3, 300, 3.5},    // a long flat stroke
      {-12, -20, -11, 400},  // a long upright one, left of the origin
      {5e7, 5e7, 5e7 + 1, 5e7 + 1},  // far off the paper: the cells clamp
      {kNan, 0, 1, 1},       // not a number: everywhere
      {2, 2, 3, kInf},       // unbounded: everywhere
  };
  DrwBoxGrid grid;
  for (uint32_t i = 0; i < items.size(); ++i) grid.insert(i, items[i]);
  const DrwLabelBox queries[] = {{1, 1, 2, 1.5},   {8.5, 8.5, 8.6, 8.6}, {250, 3.2, 251, 3.3},
                                 {-11.5, 390, -11.4, 391}, {5e7 + 0.5, 5e7 + 0.5, 5e7 + 0.6, 5e7 + 0.6},
                                 {-7.99, -7.99, -0.01, -0.01}, {1e9, -1e9, 2e9, -5e8}};
  for (const DrwLabelBox& q : queries) {
    std::vector<uint32_t> found;
    grid.query(q, found);
    std::vector<uint32_t> once = found;
    std::sort(once.begin(), once.end());
    EXPECT_EQ(std::adjacent_find(once.begin(), once.end()), once.end()) << q.left;
    for (uint32_t i = 0; i < items.size(); ++i) {
      const bool listed = std::find(found.begin(), found.end(), i) != found.end();
      const bool everywhere = !std::isfinite(items[i].left) || !std::isfinite(items[i].top);
      if (meet(items[i], q) || everywhere) {
        EXPECT_TRUE(listed) << "query " << q.left << " item " << i;
      }
    }
  }
  std::vector<uint32_t> all;
  grid.query({kNan, 0, 1, 1}, all);
  EXPECT_EQ(all.size(), items.size());
  grid.clear();
  grid.query({0, 0, 10, 10}, all);
  EXPECT_TRUE(all.empty());
}

TEST(DrwIndex, TheLabelSetKeepsBoxesInOrderAndTheirDistinctEdges) {
  DrwLabelSet set;
  set = std::vector<DrwLabelBox>{{0, 0, 4, 2}, {4, 0, 8, 2}, {0, 5, 4, 7}};
  ASSERT_EQ(set.boxes().size(), 3u);
  EXPECT_EQ(set.boxes()[1].left, 4);
  EXPECT_EQ(set.high_edges(false), (std::set<double>{4, 8}));
  EXPECT_EQ(set.low_edges(false), (std::set<double>{0, 4}));
  EXPECT_EQ(set.high_edges(true), (std::set<double>{2, 7}));
  EXPECT_EQ(set.low_edges(true), (std::set<double>{0, 5}));
  EXPECT_TRUE(set.ordered());
  set.push_back({kNan, 0, 1, 1});
  EXPECT_FALSE(set.ordered());
  EXPECT_EQ(set.grid().size(), 4u);
  set.clear();
  EXPECT_TRUE(set.boxes().empty());
  EXPECT_TRUE(set.ordered());
  EXPECT_TRUE(set.high_edges(false).empty());
}

}  // namespace
