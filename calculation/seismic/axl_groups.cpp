// Node-group sub-models of the axial-force step.
#include "calculation/seismic/axl_groups.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "calculation/driver/load_records.h"
#include "calculation/seismic/axl_cells.h"
#include "calculation/seismic/axl_main.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

using namespace axl;

namespace {

constexpr int16_t kErrMemory = 9000;
constexpr int16_t kErrInvert = 9101;
constexpr int16_t kErrProduct = 9102;
constexpr int16_t kErrTooMany = 9103;
constexpr int kMatrixMost = 63;          // the largest matrix the inversion takes
constexpr double kPivotLeast = 1e-6;     // a pivot must exceed this
constexpr double kGroundSpring = 1000.0;  // stiffness tying a supported node to the ground

// Merge bits of a node cell: merged with the node two cells away in that direction.
constexpr uint32_t kMergedMinusX = 0x10000000;
constexpr uint32_t kMergedPlusX = 0x20000000;
constexpr uint32_t kMergedMinusY = 0x40000000;
constexpr uint32_t kMergedPlusY = 0x80000000;
constexpr uint32_t kMerged = 0xF0000000;

// Bits of a cantilever record whose root went into a model: both ends handed on, and linked.
constexpr uint32_t kCantileverDone =
    kj_state::end_i_onward | kj_state::end_j_onward | kj_state::group_i | kj_state::group_j;

// Shared by the whole step. counter is the last KW_MTD number given out, and number n is stored at
// record index n - 1; joints maps the nodes of the current level to these numbers, 0 meaning no
// joint or one already worked into a model.
AxlGroupState g_groups;

// The girder record fields of the 14 components, in their order.
constexpr float (KwKjg::*kComponents[kMtdLoads])[2] = {
    &KwKjg::N_T, &KwKjg::N_K, &KwKjg::N_S, &KwKjg::E_K, &KwKjg::G_D, &KwKjg::S_K,  &KwKjg::S_J,
    &KwKjg::S_S, &KwKjg::T_K, &KwKjg::M_D, &KwKjg::B_D, &KwKjg::WT,  &KwKjg::N_JT, &KwKjg::N_JK};

// An absent cell reads as 0, hence as not merged.
uint32_t node_flags(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c ? c->flags : 0;
}

// The joint number of a node of the level being processed; nullptr outside the grid.
int32_t* joint_at(int x, int y) {
  if (!in_grid(x, y) || g_groups.joints.empty()) return nullptr;
  return &g_groups.joints[static_cast<size_t>(y * g_groups.level_nx + x)];
}

// Only the joint map starts afresh for a level. The counter runs on, so a later level does not
// overwrite the KW_MTD records of an earlier one.
void start_level() {
  g_groups.level_nx = calc_nx();
  g_groups.joints.assign(static_cast<size_t>(std::max(calc_nx() * calc_ny(), 0)), 0);
}

// The piece of a member touching the node, nullptr when its element has no pieces.
const ElmPiece* touching(int nx, int ny, int z, const AxlMember& m) {
  const int x = nx + m.dx, y = ny + m.dy;
  if (!in_grid(x, y)) return nullptr;
  const WlElm& el = element(x, y, z);
  const int n = elm_pieces(&el);
  if (n == 0) return nullptr;
  // With e = 1 the member ends at the node, so its last piece touches it; with e = 0 it starts
  // there and the first piece does.
  return &el.ELM[m.e == 1 ? n - 1 : 0];
}

// A line the table does not hold gives 0, which axl_solve_group turns into a link without
// stiffness.
int32_t link_length(const ElmPiece& p) {
  double L = 0.0;
  line_length(p, L);
  return static_cast<int32_t>(L);
}

// Error without a location, and its run-log line.
int fail(int16_t code, const char* line, int result) {
  wfc_error(code, -1, -1, -1);
  if (line) wfc_log(line);
  return result;
}

// A block of rows x cols doubles with its row table; empty when it cannot be had.
struct Matrix {
  double* block = nullptr;
  std::vector<double*> rows;
  // Callers must test block before using rows, since the row table stays empty when the allocation
  // fails.
  Matrix(int r, int c) {
    block = static_cast<double*>(iimalloc(static_cast<size_t>(r) * static_cast<size_t>(c) * sizeof(double)));
    if (block)
      for (int i = 0; i < r; ++i) rows.push_back(block + static_cast<size_t>(i) * static_cast<size_t>(c));
  }
  ~Matrix() { iifree(block); }
  // The destructor frees the block, so a copy would free it twice.
  Matrix(const Matrix&) = delete;
  Matrix& operator=(const Matrix&) = delete;
};

// Overflow of a group's lists: reported, the group abandoned.
int overflow(const char* what) {
  fw_trace(what);
  return fail(kErrTooMany, nullptr, -1);
}

}  // namespace

AxlGroupState& axl_group_state() { return g_groups; }

// Also sets the counter back to zero, so numbering in KW_MTD begins again at record 0.
void axl_reset_groups() { g_groups = AxlGroupState{}; }

// Lists the member cells around a node as offsets, with e the member end that touches the node.
// Opposite members stand next to each other (above and below, then right and left); the
// straight-line tests in axl_second_pass_core and axl_node_accept compare neighbours in the list
// and depend on this order.
std::vector<AxlMember> axl_group_members(int16_t x, int16_t y, int16_t z) {
  std::vector<AxlMember> list = {{0, 1, 0}, {0, -1, 1}, {1, 0, 0}, {-1, 0, 1}};
  // The member towards the merged node is replaced by the one on its far side, and that node's two
  // side members fill slots 4 and 5. The list therefore has at most six entries.
  auto six = [&](AxlMember a, AxlMember four, AxlMember five, int at) {
    list.resize(6);
    list[static_cast<size_t>(at)] = a;
    list[4] = four;
    list[5] = five;
  };
  // The bit is read from the neighbour, which is merged into this node. For a node at (5, 5) with
  // (5, 7) merged into it, the member above is at (5, 8) and the side members are at (4, 7) and
  // (6, 7).
  if (y + 2 < calc_ny() && (node_flags(x, y + 2, z) & kMergedMinusY)) six({0, 3, 0}, {-1, 2, 1}, {1, 2, 0}, 0);
  if (y - 2 >= 0 && (node_flags(x, y - 2, z) & kMergedPlusY)) six({0, -3, 1}, {-1, -2, 1}, {1, -2, 0}, 1);
  if (x + 2 < calc_nx() && (node_flags(x + 2, y, z) & kMergedMinusX)) six({3, 0, 0}, {2, 1, 0}, {2, -1, 1}, 2);
  if (x - 2 >= 0 && (node_flags(x - 2, y, z) & kMergedPlusX)) six({-3, 0, 1}, {-2, 1, 0}, {-2, -1, 1}, 3);
  return list;
}

void axl_merge_partner(int16_t& x, int16_t& y, int16_t z) {
  // Moves one step at most, and the first bit in this order decides; a node without a merge bit
  // keeps its position.
  const uint32_t f = node_flags(x, y, z);
  if (f & kMergedMinusX) x = static_cast<int16_t>(x - 2);
  else if (f & kMergedPlusX) x = static_cast<int16_t>(x + 2);
  else if (f & kMergedMinusY) y = static_cast<int16_t>(y - 2);
  else if (f & kMergedPlusY) y = static_cast<int16_t>(y + 2);
}

// Mode 0 gathers a girder end into the entry, mode 1 overwrites the end with the entry, and mode 2
// adds the entry to the end. Only mode 0 changes the entry and only the others change the record,
// which the caller must then write back.
void axl_group_move_loads(int mode, int e, KwMtd& entry, KwKjg& rec) {
  for (int k = 0; k < kMtdLoads; ++k) {
    float& end = (rec.*kComponents[k])[e];
    if (mode == 0)
      entry.L[k] += end;
    else if (mode == 1)
      end = entry.L[k];
    else
      end += entry.L[k];
  }
}

// Gauss-Jordan inversion with row pivoting. It runs on a copy, and rows is overwritten only at the
// end, so a failure leaves the caller's matrix as it was. The result is 0 on success, 1 for a size
// outside 2 to 63, and -1 when memory or a pivot is lacking.
int mtx_invert(double* const* rows, int a, int b) {
  (void)b;
  if (a < 2 || a > kMatrixMost) return fail(kErrTooMany, "ZBS OVER\n", 1);
  Matrix w(a, a);
  if (!w.block) return fail(kErrMemory, "a malloc reoror\n", -1);
  double* const* A = w.rows.data();
  std::vector<int> p(static_cast<size_t>(a));
  for (int i = 0; i < a; ++i) {
    std::memcpy(A[i], rows[i], static_cast<size_t>(a) * sizeof(double));
    p[static_cast<size_t>(i)] = i;
  }
  for (int r = 0; r < a; ++r) {
    int pivot = -1;
    // Starting from the least pivot instead of 0 makes a column with no entry above 1e-6 leave
    // pivot at -1, and the matrix is then treated as singular.
    double best = kPivotLeast;
    for (int s = r; s < a; ++s)
      if (std::fabs(A[s][r]) > best) {
        best = std::fabs(A[s][r]);
        pivot = s;
      }
    if (pivot < 0) {
      wfc_log("GOSA erororo\n");
      return -1;
    }
    if (pivot != r) {
      for (int c = 0; c < a; ++c) std::swap(A[r][c], A[pivot][c]);
      // p records which original row now stands in each place; the column exchanges at the end
      // need it.
      std::swap(p[static_cast<size_t>(r)], p[static_cast<size_t>(pivot)]);
    }
    const double v = A[r][r];
    for (int c = 0; c < a; ++c) A[r][c] /= v;
    for (int s = 0; s < a; ++s) {
      if (s == r) continue;
      // The inverse builds up in the same storage: column r of the other rows becomes -t / v and
      // the pivot 1 / v. For rows (2, 1) and (0, 4) the first step leaves (0.5, 0.5) and (0, 4),
      // the second (0.5, -0.125) and (0, 0.25).
      const double t = A[s][r];
      if (t == 0.0) continue;
      for (int c = 0; c < a; ++c)
        if (c != r) A[s][c] -= t * A[r][c];
      A[s][r] = -t / v;
    }
    A[r][r] = 1.0 / v;
  }
  // The row exchanges come back as column exchanges of the inverse.
  for (int s = 0; s < a; ++s)
    while (p[static_cast<size_t>(s)] != s) {
      // Each exchange brings column k to its final place, so the inner loop ends once the cycle
      // through s is closed.
      const int k = p[static_cast<size_t>(s)];
      std::swap(p[static_cast<size_t>(s)], p[static_cast<size_t>(k)]);
      for (int i = 0; i < a; ++i) std::swap(A[i][s], A[i][k]);
    }
  for (int i = 0; i < a; ++i) std::memcpy(rows[i], A[i], static_cast<size_t>(a) * sizeof(double));
  return 0;
}

// Computes c = a * b, with a of m x n and b of n x q. Both factors are copied first, so c may
// share storage with either.
int mtx_product3(const double* const* a, const double* const* b, double* const* c, int m, int n, int q) {
  if (m <= 0 || n <= 0 || q <= 0) return -1;
  Matrix A(m, n), B(n, q);
  if (!A.block || !B.block) return fail(kErrMemory, nullptr, -1);
  for (int i = 0; i < m; ++i) std::memcpy(A.rows[static_cast<size_t>(i)], a[i], static_cast<size_t>(n) * sizeof(double));
  for (int i = 0; i < n; ++i) std::memcpy(B.rows[static_cast<size_t>(i)], b[i], static_cast<size_t>(q) * sizeof(double));
  for (int i = 0; i < m; ++i)
    for (int j = 0; j < q; ++j) {
      double sum = 0.0;
      for (int k = 0; k < n; ++k) sum += A.rows[static_cast<size_t>(i)][k] * B.rows[static_cast<size_t>(k)][j];
      c[i][j] = sum;
    }
  return 0;
}

// Spreads the joint loads over the supported nodes, one load component at a time. On return L
// holds the reaction at a node with F1 = 1 and zero elsewhere, so the loads have moved entirely to
// the supports. Any nonzero result means that the entries must not be taken as solved.
int axl_solve_group(KwMtd* nodes, const AxlLink* links, int n, int m, int components) {
  Matrix K(n, n);
  if (!K.block) return fail(kErrMemory, "ff malloc rorore\n", -1);
  Matrix F(n, 1);
  if (!F.block) return fail(kErrMemory, "fa malloc eroror\n", -1);
  Matrix R(n, 1);
  if (!R.block) return fail(kErrMemory, "fb malloc roror\n", -1);
  double* const* k = K.rows.data();
  for (int i = 0; i < m; ++i) {
    const AxlLink& l = links[i];
    // Stiffness is the inverse of the length in metres. A joint tied to two supports by links of
    // 4000 and 2000 mm gets 0.25 and 0.5, so the nearer support takes about two thirds of its
    // load.
    const double s = l.L > 0 ? 1.0 / (l.L / 1000.0) : 0.0;
    k[l.S][l.S] += s;
    k[l.S][l.E] -= s;
    k[l.E][l.S] -= s;
    k[l.E][l.E] += s;
  }
  for (int i = 0; i < n; ++i)
    if (nodes[i].F1 == 1) k[i][i] += kGroundSpring;
  for (int i = 0; i < n; ++i)
    if (k[i][i] == 0.0) k[i][i] = 1.0;
  // Inverted once, then used for each load component.
  if (mtx_invert(k, n, n) != 0) return fail(kErrInvert, "nk_inv error\n", 1);
  for (int p = 0; p < components; ++p) {
    for (int j = 0; j < n; ++j) F.rows[static_cast<size_t>(j)][0] = nodes[j].L[p];
    if (mtx_product3(k, F.rows.data(), R.rows.data(), n, n, 1) != 0) return fail(kErrProduct, "nk_mul error\n", 1);
    // Spring stiffness times displacement is the reaction. A load already on a supported node is
    // part of it, so own load and share come back together.
    for (int j = 0; j < n; ++j)
      nodes[j].L[p] = nodes[j].F1 == 1 ? static_cast<float>(kGroundSpring * R.rows[static_cast<size_t>(j)][0]) : 0.0f;
  }
  return 0;
}

// Passes the end load of a cantilever at its root to the girders meeting there. Only the outermost
// piece at an unlinked end of a line qualifies; e is the root end, 0 for the start and 1 for the
// end.
void axl_second_pass_core(int16_t x, int16_t y, int16_t z, int c) {
  const WlElm& el = element(x, y, z);
  const int n = elm_pieces(&el);
  const ElmPiece& p = el.ELM[c];
  int e = 0;
  if ((p.P & piece_flag::cantilever_i) && c == 0 && !(el.BTS & kElmStartLinks) && (p.P & kLineStart))
    e = 0;
  else if ((p.P & piece_flag::cantilever_j) && c == n - 1 && !(el.BTS & kElmEndLinks) && (p.P & kLineEnd))
    e = 1;
  else
    return;
  const bool in_x = along_x(y);
  // The root node is one cell before the start of the line or one after its end, along the line's
  // own direction.
  const int16_t rx = static_cast<int16_t>(in_x ? (e == 0 ? x - 1 : x + 1) : x);
  const int16_t ry = static_cast<int16_t>(in_x ? y : (e == 0 ? y - 1 : y + 1));
  KwKjg& cur = axl_state().girder;
  if (kj_read_girder(p.FRD, cur) != 0) return;
  std::array<KwMtd, kAxlCantileverModel> nodes{};
  std::array<AxlLink, kAxlCantileverModel> links{};
  // Entry 0 the root with its loads, entry 1 the unloaded, unsupported tip.
  axl_group_move_loads(0, e, nodes[0], cur);
  // In this pass REC holds a girder end, 0 or 1, and not a KW_MTD number; the write-back uses it
  // to pick the end of the record.
  nodes[0].REC = static_cast<int16_t>(e);
  nodes[1].REC = static_cast<int16_t>(1 - e);
  links[0] = {0, 1, link_length(p), p.FRD};
  int count = 2, m = 1, j = 0;
  int32_t remembered = 0;
  for (const AxlMember& mem : axl_group_members(rx, ry, z)) {
    const ElmPiece* t = touching(rx, ry, z, mem);
    if (!t || (t->P & kCantilever) || !(t->P & kWallGirders)) continue;
    // Two successive members with the same record are one line running through. With records 7 and
    // 7 above and below the root, the first is remembered, the second matches, and j = 0 leads to
    // axl_send_side.
    if (j % 2 == 1 && t->FRD == remembered) {
      j = 0;  // one girder line passing straight through the root node
      break;
    }
    if (j % 2 == 0) remembered = t->FRD;
    if (count >= kAxlCantileverModel) break;
    nodes[static_cast<size_t>(count)] = KwMtd{};
    nodes[static_cast<size_t>(count)].F1 = 1;
    // The new node stands for the far end of the neighbouring girder, which acts as the support.
    nodes[static_cast<size_t>(count)].REC = static_cast<int16_t>(1 - mem.e);
    links[static_cast<size_t>(m)] = {static_cast<int16_t>(count), 0, link_length(*t), t->FRD};
    ++count, ++m, ++j;
  }
  if (j == 0) {
    // No girder shares the root, or one line passes through it: a point load on that line.
    axl_send_side(e, x, y, z, c);
    return;
  }
  // cur still holds the cantilever's record here and is reused below, so it has to be written
  // first. The bits keep axl_node_accept and axl_group_build from taking the same load again.
  cur.B |= kCantileverDone;
  kj_write_girder(p.FRD, cur);
  axl_solve_group(nodes.data(), links.data(), count, m, kMtdLoads);
  for (int i = 0; i < m; ++i) {
    const AxlLink& l = links[static_cast<size_t>(i)];
    KwMtd& s = nodes[static_cast<size_t>(l.S)];
    // The cantilever's own link joins two unsupported nodes and is skipped; in the other links S
    // is the supported far end that receives a share.
    if (s.F1 != 1 && nodes[static_cast<size_t>(l.E)].F1 != 1) continue;
    if (kj_read_girder(l.rec, cur) != 0) continue;
    // Added, because the far end keeps the load it already has.
    axl_group_move_loads(2, s.REC, s, cur);
    kj_write_girder(l.rec, cur);
  }
}

int axl_second_pass(int16_t z, int mode) {
  // Selects the record set that the later girder reads and writes work on, so it must come before
  // the walk.
  kj_select(mode);
  each_piece(z, [](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
    if (el.ELM[i].P & kCantilever) axl_second_pass_core(x, y, zz, i);
  });
  return 0;
}

int axl_node_accept(int16_t x, int16_t y, int16_t z) {
  const std::vector<AxlMember> list = axl_group_members(x, y, z);
  // One bit per span girder found: G gets a 1 each time, S a 1 only when the girder continues the
  // record before it. A column at the node clears G, as the loads can go down there.
  uint8_t G = 0, S = 0;
  int32_t previous = -1;
  bool any = false;
  for (const AxlMember& m : list) {
    const ElmPiece* t = touching(x, y, z, m);
    if (!t) continue;
    if (is_span_girder(*t)) {
      G = static_cast<uint8_t>(G << 1);
      S = static_cast<uint8_t>(S << 1);
      if (any && t->FRD == previous)
        S |= 1;
      else
        previous = t->FRD;
      any = true;
      G |= 1;
    } else if (is_column(*t)) {
      G = 0;
      break;
    }
  }
  // A column, no girder, or girder lines that only pass straight through: no joint.
  if (G == 0 || G - S == 2 * S) return 0;
  // The caller raises the counter only after a result of 1, and must do so at once for its number
  // to match this one.
  const int32_t number = g_groups.counter + 1;
  KwMtd entry{};
  KwKjg& cur = axl_state().girder;
  for (const AxlMember& m : list) {
    const ElmPiece* t = touching(x, y, z, m);
    // Wider than the test above: a cantilever does not make a node a joint, but one with a girder
    // bit does hand its load in.
    if (!t || !(t->P & kWallGirders) || kj_read_girder(t->FRD, cur) != 0) continue;
    const uint32_t handed = m.e == 0 ? kj_state::end_i_onward : kj_state::end_j_onward;
    // The bit is kept per end, so an end whose load has gone on is not counted twice.
    if (cur.B & handed) continue;
    // axl_group_build finds the joint at the other end of a girder through this number.
    cur.MTD[m.e] = static_cast<int16_t>(number);
    axl_group_move_loads(0, m.e, entry, cur);
    cur.B |= handed;
    kj_write_girder(t->FRD, cur);
  }
  entry.F1 = 0;
  entry.REC = static_cast<int16_t>(number);
  entry.x = x;
  entry.y = y;
  wfc_writ(F_KW_MTD, g_groups.counter, 1, &entry);
  return 1;
}

// Walks from the girder cell away from the joint to the nearest node that still has a number.
// Nodes lie at odd coordinates: from joint 5 through girder cell 6 it tries 7, 9 and so on, to the
// last node of the grid. -1 when none is found.
int axl_next_joint(int16_t jx, int16_t jy, int16_t ex, int16_t ey, int16_t z, AxlSearchPoint& found) {
  const bool in_x = along_x(ey);
  const int s = in_x ? (ex > jx ? 1 : -1) : (ey > jy ? 1 : -1);
  const int last = in_x ? calc_nx() - 2 : calc_ny() - 2;
  for (int k = (in_x ? ex : ey) + s; k >= 1 && k <= last; k += 2 * s) {
    int16_t nx = static_cast<int16_t>(in_x ? k : ex), ny = static_cast<int16_t>(in_x ? ey : k);
    // A merged node has no number of its own; its joint is kept at the node it is merged with.
    if (node_flags(nx, ny, z) & kMerged) axl_merge_partner(nx, ny, z);
    const int32_t* j = joint_at(nx, ny);
    if (j && *j != 0) {
      found.x = nx;
      found.y = ny;
      return 0;
    }
  }
  return -1;
}

// Adds to the model what hangs on joint w at (x, y): a link per girder and a node per far end not
// yet present. Far ends that are joints go to points for axl_group_solve to visit. Returns how
// many points were added, or -1 when a list is too long.
int axl_group_build(int16_t z, int w, int16_t x, int16_t y, std::vector<KwMtd>& nodes, std::vector<AxlLink>& links,
                    std::vector<AxlSearchPoint>& points) {
  int32_t* number = joint_at(x, y);
  if (!number || *number == 0) return 0;
  int added = 0;
  KwKjg& cur = axl_state().girder;
  const CalcModel& model = calc_model();
  for (const AxlMember& m : axl_group_members(x, y, z)) {
    const ElmPiece* t = touching(x, y, z, m);
    if (!t || !(t->P & kWallGirders)) continue;
    if (!model.glms || t->GL_REC < 0 || t->GL_REC >= model.gl_count) continue;
    const int32_t rec = model.glms[t->GL_REC].FRD;
    if (kj_read_girder(rec, cur) != 0) continue;
    const int far = 1 - m.e;
    // The girder was already linked from its other end.
    if ((m.e == 0 && (cur.B & kj_state::group_j)) || (m.e == 1 && (cur.B & kj_state::group_i))) continue;
    int other = -1;
    bool fresh = false;
    KwMtd entry{};
    // A number at the far end means another joint, which may already be in the model; otherwise
    // its gathered loads are read from KW_MTD.
    if (cur.MTD[far] != 0) {
      for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].REC == cur.MTD[far]) other = static_cast<int>(i);
      if (other >= 0) {
        points.push_back({nodes[static_cast<size_t>(other)].x, nodes[static_cast<size_t>(other)].y, other});
        ++added;
      } else {
        wfc_read(F_KW_MTD, cur.MTD[far] - 1, 1, &entry);
        fresh = true;
        other = static_cast<int>(nodes.size());
        AxlSearchPoint p;
        if (axl_next_joint(x, y, static_cast<int16_t>(x + m.dx), static_cast<int16_t>(y + m.dy), z, p) == 0) {
          p.index = other;
          points.push_back(p);
          ++added;
        }
      }
      cur.B |= m.e == 0 ? kj_state::group_i : kj_state::group_j;
    } else {
      // The far end is no joint: it enters with its own load and becomes a support, except at the
      // free tip of a cantilever, whose load must travel back to the joint.
      axl_group_move_loads(0, far, entry, cur);
      const bool free_tip = (m.e == 0 && (t->P & piece_flag::cantilever_i)) || (m.e == 1 && (t->P & piece_flag::cantilever_j));
      entry.F1 = free_tip ? 0 : 1;
      entry.REC = static_cast<int16_t>(g_groups.counter + 1);
      entry.end = static_cast<uint8_t>(m.e);
      fresh = true;
      other = static_cast<int>(nodes.size());
    }
    kj_write_girder(rec, cur);
    if (fresh) {
      nodes.push_back(entry);
      // Raised for a joint read from KW_MTD too, so numbers may be skipped but are not given
      // twice.
      ++g_groups.counter;
      if (static_cast<int>(nodes.size()) > kAxlGroupMost) return overflow("MTDMAX OVER");
    }
    // Looks in both directions, so that two nodes get one link and its stiffness is not doubled.
    const bool linked = std::any_of(links.begin(), links.end(), [&](const AxlLink& l) {
      return (l.S == w && l.E == other) || (l.S == other && l.E == w);
    });
    if (!linked) {
      links.push_back({static_cast<int16_t>(w), static_cast<int16_t>(other), link_length(*t), t->FRD});
      if (static_cast<int>(links.size()) > kAxlGroupMost) return overflow("ZBSMAX OVER");
    }
  }
  *number = 0;
  return added;
}

// Builds and solves the model of all joints reachable from (x, y). axl_group_build clears the
// number of each joint it finishes, so a later call for a joint of the same group returns here.
int axl_group_solve(int16_t x, int16_t y, int16_t z) {
  const int32_t* number = joint_at(x, y);
  if (!number || *number == 0) return 0;
  std::vector<KwMtd> nodes(1);
  std::vector<AxlLink> links;
  wfc_read(F_KW_MTD, *number - 1, 1, &nodes[0]);
  std::vector<AxlSearchPoint> search = {{x, y, 0}};
  // The list grows while it is walked, so it is addressed by index; an insertion would invalidate
  // iterators and references.
  for (size_t k = 0; k < search.size(); ++k) {
    std::vector<AxlSearchPoint> fresh;
    if (axl_group_build(z, search[k].index, search[k].x, search[k].y, nodes, links, fresh) < 0) return -1;
    size_t at = k + 1;
    for (const AxlSearchPoint& p : fresh) {
      const bool known = std::any_of(search.begin(), search.end(),
                                     [&](const AxlSearchPoint& s) { return s.x == p.x && s.y == p.y; });
      // New points go right behind the current one, in the order found, so a branch is followed
      // before the remaining points are visited.
      if (!known) search.insert(search.begin() + static_cast<std::ptrdiff_t>(at++), p);
    }
  }
  // A model that cannot be solved leaves every girder end with its own values: writing the
  // unsolved entries back would give each girder at a joint the joint's whole load.
  if (axl_solve_group(nodes.data(), links.data(), static_cast<int>(nodes.size()), static_cast<int>(links.size()),
                      kMtdLoads) != 0)
    return 0;
  KwKjg& cur = axl_state().girder;
  for (const AxlLink& l : links) {
    if (kj_read_girder(l.rec, cur) != 0) continue;
    KwMtd& s = nodes[static_cast<size_t>(l.S)];
    KwMtd& e = nodes[static_cast<size_t>(l.E)];
    // Joint numbers are stored in MTD, but the numbers of supports are not; when S is not the
    // joint at the start, the start belongs to E.
    const bool s_at_start = s.REC == cur.MTD[0];
    // Overwriting is right here because the entries had gathered the old end values: an end at a
    // joint becomes zero, and a supported end gets its own load plus its share.
    axl_group_move_loads(1, 0, s_at_start ? s : e, cur);
    axl_group_move_loads(1, 1, s_at_start ? e : s, cur);
    kj_write_girder(l.rec, cur);
  }
  for (const KwMtd& n : nodes) wfc_writ(F_KW_MTD, n.REC - 1, 1, &n);
  return 0;
}

// Works in two passes. The first must number the joints of the whole level and mark their girders,
// because building a model follows girders to joints further on. The second solves one model per
// connected group.
int axl_node_groups(int16_t z, int mode) {
  kj_select(mode);
  start_level();
  bool any = false;
  for (int y = 1; y < calc_ny() - 1; y += 2)
    for (int x = 1; x < calc_nx() - 1; x += 2) {
      // The girders of a merged node are gathered by the node it is merged with, through
      // axl_group_members.
      if (!calc_cell(x, y, z) || (node_flags(x, y, z) & kMerged)) continue;
      if (axl_node_accept(static_cast<int16_t>(x), static_cast<int16_t>(y), z)) {
        *joint_at(x, y) = ++g_groups.counter;
        any = true;
      }
    }
  if (any)
    for (int y = 1; y < calc_ny() - 1; y += 2)
      for (int x = 1; x < calc_nx() - 1; x += 2) {
        const int32_t* j = joint_at(x, y);
        // A joint already taken into an earlier group has number 0 by now and is passed over.
        if (j && *j != 0) axl_group_solve(static_cast<int16_t>(x), static_cast<int16_t>(y), z);
      }
  // With the map empty, joint_at returns null until the next start_level.
  g_groups.joints.clear();
  return 0;
}
