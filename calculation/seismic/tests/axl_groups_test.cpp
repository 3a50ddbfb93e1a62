// Node-group sub-models: the matrix inversion and product against a reference, the joints
// a node makes, the spring model of one and of two joints, the cantilever roots, the
// failures (overflow, a model without support) and the program-wide node counter.
#include "calculation/seismic/axl_groups.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "calculation/driver/load_records.h"
#include "calculation/driver/testing/calc_plan.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "calculation/seismic/axl_main.h"

using calc_test::read_table;
using calc_test::write_table;

namespace {

// Rows of a matrix held in a vector.
struct Rows {
  std::vector<double> data;
  std::vector<double*> rows;
  Rows(int r, int c, std::vector<double> values = {}) : data(std::move(values)) {
    data.resize(static_cast<size_t>(r * c));
    for (int i = 0; i < r; ++i) rows.push_back(data.data() + i * c);
  }
};

class Matrices : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    wfc_log(nullptr);
  }
};

TEST_F(Matrices, InverseOfASmallMatrixNeedingPivots) {
  Rows m(3, 3, {0, 2, 1, 1, 1, 0, 2, 0, 3});
  ASSERT_EQ(mtx_invert(m.rows.data(), 3, 3), 0);
  const double want[] = {-0.375, 0.75, 0.125, 0.375, 0.25, -0.125, 0.25, -0.5, 0.25};
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(m.data[static_cast<size_t>(i)], want[i], 1e-12) << i;
}

TEST_F(Matrices, RefusedMatrices) {
  Rows singular(2, 2, {1, 2, 2, 4});
  EXPECT_EQ(mtx_invert(singular.rows.data(), 2, 2), -1);
  EXPECT_NE(log().find("(1) GOSA erororo\r\n"), std::string::npos);
  EXPECT_EQ(errors(), "");
  for (int n : {1, 64}) {
    Rows m(n, n);
    EXPECT_EQ(mtx_invert(m.rows.data(), n, n), 1) << n;
  }
  EXPECT_EQ(errors(), "9103 梁だけでつながる部分が多すぎます\t\r\n9103 梁だけでつながる部分が多すぎます\t\r\n");
  EXPECT_NE(log().find("(1) ZBS OVER\r\n"), std::string::npos);
}

TEST_F(Matrices, AgreesWithAReferenceInverseAtEverySize) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1.0, 1.0);
  for (int n = 2; n <= 63; ++n) {
    Eigen::MatrixXd a(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) a(i, j) = value(random) + (i == j ? n : 0.0);  // diagonally dominant
    Rows m(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) m.rows[static_cast<size_t>(i)][j] = a(i, j);
    ASSERT_EQ(mtx_invert(m.rows.data(), n, n), 0) << n;
    const Eigen::MatrixXd ref = a.partialPivLu().inverse();
    double worst = 0.0;
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) worst = std::max(worst, std::fabs(m.rows[static_cast<size_t>(i)][j] - ref(i, j)));
    EXPECT_LE(worst, 1e-9 * ref.cwiseAbs().maxCoeff()) << n;
  }
}

TEST_F(Matrices, Product) {
  Rows a(2, 3, {1, 2, 3, 4, 5, 6}), b(3, 1, {1, 0, -1}), c(2, 1);
  ASSERT_EQ(mtx_product3(a.rows.data(), b.rows.data(), c.rows.data(), 2, 3, 1), 0);
  EXPECT_EQ(c.data, (std::vector<double>{-2, -2}));
  EXPECT_EQ(mtx_product3(a.rows.data(), b.rows.data(), c.rows.data(), 2, 0, 1), -1);
}

// A plan grid on one level with girders and wall columns placed by the test: girder
// elements of one piece flagged as a girder line of their own (unless two share a line),
// their GL_ELM records, and the member load tables.
class Groups : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    prepare();
  }
  // A fresh program: no node numbered yet, an empty run log.
  void prepare() {
    axl_reset_groups();
    axl_reset();
    wfc_log(nullptr);
  }
  void TearDown() override {
    axl_reset_groups();
    CalcTest::TearDown();
  }
  void grid(int nx, int ny) {
    nx_ = nx, ny_ = ny;
    elms_.assign(1, WlElm{});
    lines_.clear();
    girders_.clear();
    cells_.clear();
    cell_elements_.clear();
  }
  // A girder of length mm at span cell (x, y); line -1 starts a girder line of its own,
  // else it continues line `line` (starting at offset mm on it). Returns its line.
  int girder(int x, int y, int length, int line = -1, int offset = 0, uint32_t extra = 0) {
    WlElm el{};
    el.P = 1;
    el.N = 1;
    ElmPiece& p = el.ELM[0];
    p.P = piece_flag::girder | extra;
    p.OT[0] = static_cast<int16_t>(length);
    p.EP = length;
    if (line < 0) {
      line = static_cast<int>(lines_.size());
      lines_.push_back(GlElm{});
      lines_.back().FRD = line;
    }
    GlElm& g = lines_[static_cast<size_t>(line)];
    g.L[0] += length;
    p.GL_REC = line;
    p.FRD = line;
    p.GL_MP = offset;
    p.P |= offset == 0 ? 0x100 : 0;
    add(x, y, el, segment_flag::beam);
    return line;
  }
  // Marks the last piece of a girder line as holding the line's end.
  void line_end(int x, int y) { elms_[static_cast<size_t>(cell_elements_.at(key(x, y)))].ELM[0].P |= 0x200; }
  void column(int x, int y, int32_t frd) {
    WlElm el{};
    el.P = 1;
    el.N = 1;
    el.ELM[0].P = piece_flag::wall_column;
    el.ELM[0].OT[0] = 1000;
    el.ELM[0].FRD = frd;
    add(x, y, el, segment_flag::wall);
  }
  void install(uint32_t node_flag_at_5_3 = 0) {
    calc_test::PlanGrid g(nx_, ny_, 1);
    for (const auto& [k, e] : cell_elements_) g.segment(k % nx_, k / nx_, 0, cells_.at(k), e);
    for (int y = 1; y < ny_; y += 2)
      for (int x = 1; x < nx_; x += 2) g.node(x, y, 0, x * 1000, y * 1000, x == 5 && y == 3 ? node_flag_at_5_3 : 0);
    g.install();
    calc_test::install_elements(elms_);
    CalcModel& m = calc_model();
    iifree(m.glms);
    m.gl_count = static_cast<int32_t>(lines_.size());
    m.glms = static_cast<GlElm*>(iimalloc(std::max<size_t>(lines_.size(), 1) * sizeof(GlElm)));
    for (size_t i = 0; i < lines_.size(); ++i) m.glms[i] = lines_[i];
    write_table(F_KW_KJG, girders_.empty() ? std::vector<KwKjg>(lines_.size()) : girders_);
    write_table(F_KW_KJC, std::vector<KwKjc>(4));
    write_table(F_KW_MTD, std::vector<KwMtd>{});
  }
  // Every one of the 14 components of girder line n's end e set to v.
  void end_load(int n, int e, float v) {
    if (girders_.size() < lines_.size()) girders_.resize(lines_.size());
    KwKjg& r = girders_[static_cast<size_t>(n)];
    for (float* f : {r.N_T, r.N_K, r.N_S, r.E_K, r.G_D, r.S_K, r.S_J, r.S_S, r.T_K, r.M_D, r.B_D, r.WT, r.N_JT, r.N_JK})
      f[e] = v;
  }
  std::vector<KwKjg> girders(int16_t id = F_KW_KJG) {
    wfc_close_all();
    return read_table<KwKjg>(id);
  }
  std::vector<KwMtd> nodes() {
    wfc_close_all();
    return read_table<KwMtd>(F_KW_MTD);
  }
  int key(int x, int y) const { return y * nx_ + x; }

  int nx_ = 0, ny_ = 0;
  std::vector<WlElm> elms_;
  std::vector<GlElm> lines_;
  std::vector<KwKjg> girders_;
  std::map<int, uint32_t> cells_;
  std::map<int, int> cell_elements_;

 private:
  void add(int x, int y, const WlElm& el, uint32_t flags) {
    cell_elements_[key(x, y)] = static_cast<int>(elms_.size());
    cells_[key(x, y)] = flags;
    elms_.push_back(el);
  }
};

// Every component of end e of a girder record.
void expect_end(const KwKjg& r, int e, double v, double tol = 1e-3) {
  for (const float* f : {r.N_T, r.N_K, r.N_S, r.E_K, r.G_D, r.S_K, r.S_J, r.S_S, r.T_K, r.M_D, r.B_D, r.WT, r.N_JT, r.N_JK})
    EXPECT_NEAR(f[e], v, tol);
}

TEST_F(Groups, CornerJointSharesByStiffness) {
  // Node (5, 3): a 6 m girder from (1, 3) along x and a 3 m girder up to (5, 7), far ends on
  // wall columns.
  grid(9, 9);
  const int six = girder(4, 3, 6000);
  line_end(4, 3);
  const int three = girder(5, 4, 3000);
  line_end(5, 4);
  column(3, 2, 0);
  column(6, 5, 1);  // beside the 3 m girder's far node (5, 5)
  column(4, 5, 2);
  end_load(six, 1, 60.0f);
  end_load(three, 0, 40.0f);
  install();
  ASSERT_EQ(axl_node_groups(0, 0), 0);
  const std::vector<KwKjg> g = girders();
  expect_end(g[static_cast<size_t>(six)], 1, 0.0);
  expect_end(g[static_cast<size_t>(three)], 0, 0.0);
  expect_end(g[static_cast<size_t>(three)], 1, 66.663);
  expect_end(g[static_cast<size_t>(six)], 0, 33.337);
  EXPECT_EQ(g[static_cast<size_t>(six)].MTD[1], 1);
  EXPECT_EQ(g[static_cast<size_t>(three)].MTD[0], 1);
  const std::vector<KwMtd> n = nodes();
  ASSERT_EQ(n.size(), 3u);
  EXPECT_EQ(n[0].REC, 1);
  EXPECT_EQ(n[0].F1, 0);
  EXPECT_EQ(n[0].x, 5);
  EXPECT_EQ(n[0].y, 3);
  EXPECT_EQ(n[0].L[0], 0.0f);
  for (size_t i = 1; i < 3; ++i) EXPECT_EQ(n[i].F1, 1);
  EXPECT_NEAR(n[1].L[0] + n[2].L[0], 100.0, 1e-3);
  EXPECT_EQ(errors(), "");
}

TEST_F(Groups, TwoJointsSolvedTogether) {
  // Along y = 3: 3 m from (1, 3) to A (3, 3), 4 m to B (5, 3), 5 m to (7, 3); columns at
  // the two outer nodes.
  grid(9, 7);
  const int a = girder(2, 3, 3000);
  line_end(2, 3);
  const int mid = girder(4, 3, 4000);
  line_end(4, 3);
  const int b = girder(6, 3, 5000);
  line_end(6, 3);
  column(1, 4, 0);
  column(7, 4, 1);
  end_load(a, 1, 60.0f);
  end_load(b, 0, 40.0f);
  install();
  ASSERT_EQ(axl_node_groups(0, 0), 0);
  const std::vector<KwKjg> g = girders();
  expect_end(g[static_cast<size_t>(a)], 0, 61.665);
  expect_end(g[static_cast<size_t>(b)], 1, 38.335);
  for (int e = 0; e < 2; ++e) expect_end(g[static_cast<size_t>(mid)], e, 0.0);
  expect_end(g[static_cast<size_t>(a)], 1, 0.0);
  // Joints 1 and 2, far ends 4 and 5: bringing joint 2 into the group took number 3 too.
  const std::vector<KwMtd> n = nodes();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_EQ(n[2].REC, 0);
  for (int p = 0; p < kMtdLoads; ++p) {
    double sum = 0;
    for (const KwMtd& e : n) sum += e.L[p];
    EXPECT_NEAR(sum, 100.0, 1e-3) << p;
  }
  EXPECT_EQ(n[0].L[0], 0.0f);
  EXPECT_EQ(n[1].L[0], 0.0f);
  EXPECT_EQ(axl_group_state().counter, 5);
}

TEST_F(Groups, WhichNodesAreJoints) {
  // Around node (5, 3): left (4, 3), right (6, 3), below (5, 2), above (5, 4).
  struct Case {
    const char* what;
    bool left, right, below, above;
    bool left_right_one_line, below_above_one_line;
    int column_at;  // 0 none, 1 left, 2 right, 3 below, 4 above
    bool joint;
  } cases[] = {
      {"one line straight through", true, true, false, false, true, false, 0, false},
      {"two lines crossing straight through", true, true, true, true, true, true, 0, false},
      {"three girders, two of one line", true, true, false, true, true, false, 0, true},
      {"a corner of two girders", true, false, false, true, false, false, 0, true},
      {"a column to the left", false, true, false, true, false, false, 1, false},
      {"a column to the right", true, false, true, false, false, false, 2, false},
      {"a column below", true, true, false, false, false, false, 3, false},
      {"a column above", true, true, false, false, false, false, 4, false},
      {"nothing", false, false, false, false, false, false, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    prepare();
    grid(11, 7);
    int line = -1;
    if (c.left) line = girder(4, 3, 2000);
    if (c.right) girder(6, 3, 2000, c.left_right_one_line ? line : -1, 2000);
    line = -1;
    if (c.below) line = girder(5, 2, 2000);
    if (c.above) girder(5, 4, 2000, c.below_above_one_line ? line : -1, 2000);
    const int at[][2] = {{0, 0}, {4, 3}, {6, 3}, {5, 2}, {5, 4}};
    if (c.column_at) column(at[c.column_at][0], at[c.column_at][1], 0);
    install();
    EXPECT_EQ(axl_node_accept(5, 3, 0), c.joint ? 1 : 0);
  }
  // A merged node is never a joint itself.
  restart();
  prepare();
  grid(11, 7);
  girder(4, 3, 2000);
  girder(5, 4, 2000);
  column(5, 6, 0);  // the far end of the girder above
  install(0x10000000);
  ASSERT_EQ(axl_node_groups(0, 0), 0);
  // Its partner (3, 3) takes its members: the girder above is a joint's there.
  const std::vector<KwMtd> n = nodes();
  ASSERT_FALSE(n.empty());
  EXPECT_EQ(n[0].x, 3);
  EXPECT_EQ(n[0].y, 3);
  for (const KwMtd& e : n) EXPECT_FALSE(e.x == 5 && e.y == 3);
}

TEST_F(Groups, CantileverRootSharedByTheGirdersAtIt) {
  // Root node (5, 3): a 2 m cantilever to the right, a 6 m girder to the left and a 3 m one up.
  grid(11, 9);
  const int cant = girder(6, 3, 2000, -1, 0, piece_flag::cantilever_i | 0x200);
  const int six = girder(4, 3, 6000);
  line_end(4, 3);
  const int three = girder(5, 4, 3000);
  line_end(5, 4);
  end_load(cant, 0, 90.0f);
  install();
  ASSERT_EQ(axl_second_pass(0, 0), 0);
  const std::vector<KwKjg> g = girders();
  expect_end(g[static_cast<size_t>(three)], 1, 90.0 * 0.66663, 5e-3);
  expect_end(g[static_cast<size_t>(six)], 0, 90.0 * 0.33337, 5e-3);
  expect_end(g[static_cast<size_t>(six)], 1, 0.0);
  EXPECT_EQ(g[static_cast<size_t>(cant)].B & 0x3030u, 0x3030u);
  expect_end(g[static_cast<size_t>(cant)], 0, 90.0);  // the cantilever keeps its own values
}

TEST_F(Groups, CantileverRootOnALinePassingThrough) {
  // The root node (5, 3) lies on one girder line from (5, 1) to (5, 5), 3 m on each side.
  grid(11, 9);
  const int cant = girder(6, 3, 2000, -1, 0, piece_flag::cantilever_i | 0x200);
  const int line = girder(5, 2, 3000);
  girder(5, 4, 3000, line, 3000);
  line_end(5, 4);
  end_load(cant, 0, 90.0f);
  install();
  // The link words of the cantilever's element: the line's pieces above and below its root.
  WlElm& el = calc_model().elms[1];
  el.BIT = 0x2 | 0x1;
  el.TP[1][0] = 5, el.TP[1][1] = 4;
  el.TP[2][0] = 5, el.TP[2][1] = 2;
  el.EBIT = 0x1;
  ASSERT_EQ(axl_second_pass(0, 0), 0);
  const std::vector<KwKjg> g = girders();
  expect_end(g[static_cast<size_t>(line)], 0, 45.0);  // a point load at mid-span
  expect_end(g[static_cast<size_t>(line)], 1, 45.0);
  EXPECT_EQ(g[static_cast<size_t>(cant)].B, 0u);
}

TEST_F(Groups, GroupTooLargeIsLeftUnsolved) {
  // 66 girders of their own lines in a row along y = 1: 65 joints in one group.
  grid(135, 3);
  for (int x = 2; x <= 132; x += 2) {
    const int n = girder(x, 1, 1000);
    line_end(x, 1);
    end_load(n, 0, 1.0f);
  }
  column(1, 2, 0);
  column(133, 2, 1);
  install();
  std::vector<int32_t> loaded;
  for (int i = 0; i < 135 * 3; ++i) loaded.push_back(calc_grid().idseg[i].element);
  ASSERT_EQ(axl_node_groups(0, 0), 0);
  EXPECT_NE(errors().find("9103 梁だけでつながる部分が多すぎます"), std::string::npos);
  // The first group is abandoned: the girder ends at its joints keep their own values.
  const std::vector<KwKjg> g = girders();
  for (size_t i = 1; i <= 10; ++i) {
    expect_end(g[i], 0, 1.0);
    EXPECT_TRUE(g[i].B & kj_state::end_i_onward);
  }
  const std::vector<KwMtd> n = nodes();
  ASSERT_GE(n.size(), 65u);
  EXPECT_EQ(n[0].L[0], 1.0f);  // the joint keeps what it gathered
  for (int i = 0; i < 135 * 3; ++i) EXPECT_EQ(calc_grid().idseg[i].element, loaded[static_cast<size_t>(i)]);
}

TEST_F(Groups, GroupWithoutSupportKeepsItsEnds) {
  grid(9, 5);
  const int n = girder(4, 1, 4000);
  line_end(4, 1);
  end_load(n, 0, 10.0f);
  end_load(n, 1, 20.0f);
  install();
  ASSERT_EQ(axl_node_groups(0, 0), 0);
  EXPECT_NE(errors().find("9101 梁だけでつながる部分が多すぎます"), std::string::npos) << errors();
  EXPECT_NE(log().find("nk_inv error"), std::string::npos);
  const KwKjg g = girders()[0];
  expect_end(g, 0, 10.0);
  expect_end(g, 1, 20.0);
  EXPECT_EQ(g.MTD[0], 1);
  EXPECT_EQ(g.MTD[1], 2);
  EXPECT_EQ(g.B, kj_state::end_i_onward | kj_state::end_j_onward | kj_state::group_i);
}

TEST_F(Groups, LaterRunsAppendTheirNodes) {
  grid(9, 9);
  girder(4, 3, 6000);
  line_end(4, 3);
  girder(5, 4, 3000);
  line_end(5, 4);
  column(3, 2, 0);
  column(6, 5, 1);
  install();
  write_table(F_KW_KJG2, std::vector<KwKjg>(lines_.size()));
  ASSERT_EQ(axl_node_groups(0, 0), 0);
  ASSERT_EQ(axl_node_groups(0, 1), 0);
  const std::vector<KwMtd> n = nodes();
  ASSERT_EQ(n.size(), 6u);
  for (size_t i = 0; i < n.size(); ++i) EXPECT_EQ(n[i].REC, static_cast<int16_t>(i + 1));
  EXPECT_EQ(n[3].F1, 0);  // the second run's joint
  EXPECT_EQ(girders(F_KW_KJG2)[0].MTD[1], 4);
}

}  // namespace
