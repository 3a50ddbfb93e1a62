// Axial-force takedown step.
#include "calculation/seismic/axl_main.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/load_records.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/axl_cells.h"
#include "calculation/seismic/axl_floor.h"
#include "calculation/seismic/axl_groups.h"
#include "calculation/seismic/lawp_angle.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kslist.h"
#include "common/tables/snows.h"

using namespace axl;

namespace {

constexpr int16_t kErrNoCarrier = 9001;
constexpr int kAngleWarnSlot = 10;
constexpr float kPlainAngle = 45.0f;               // degrees: the usual load transfer angle
constexpr double kRadian = 0.017453292519943295;   // per degree
constexpr int kStartSide = 0, kEndSide = 1, kBothSides = 2;

constexpr uint32_t kGirderTypes = piece_flag::girder_types;  // 0x806
constexpr uint32_t kLineEnds = kLineStart | kLineEnd;

AxlState g_axl;

// The loads of a unit point load at a (m) on a girder line of length L (m).
CmqResult unit_point(double L, double a) {
  BeamLoad ld{};
  ld.p = 1.0;
  ld.span = L;
  ld.start = a;
  CmqResult c{};
  bmf_point(ld, c);
  return c;
}

// A point load P into a load row.
void add_point_row(KwKjg& r, int row, double P, const CmqResult& u) {
  r.C[row][0] += static_cast<float>(P * u.ci);
  r.C[row][1] += static_cast<float>(P * u.cj);
  r.Q[row][0] += static_cast<float>(P * u.qi);
  r.Q[row][1] += static_cast<float>(P * u.qj);
  r.M[row] += static_cast<float>(P * u.m0);
}

// A point load P into a five-value group.
void add_point_group(float (&g)[kKjCqm], double P, const CmqResult& u) {
  g[kj_cqm::c_i] += static_cast<float>(P * u.ci);
  g[kj_cqm::c_j] += static_cast<float>(P * u.cj);
  g[kj_cqm::q_i] += static_cast<float>(P * u.qi);
  g[kj_cqm::q_j] += static_cast<float>(P * u.qj);
  g[kj_cqm::m0] += static_cast<float>(P * u.m0);
}

// The end pairs that travel with a girder end, in the order they are handed on.
constexpr float (KwKjg::*kEndPairs[])[2] = {&KwKjg::G_D,  &KwKjg::B_D, &KwKjg::S_K,  &KwKjg::S_J,  &KwKjg::S_S,
                                            &KwKjg::T_K,  &KwKjg::M_D, &KwKjg::N_T,  &KwKjg::N_K,  &KwKjg::N_JT,
                                            &KwKjg::N_JK, &KwKjg::N_S, &KwKjg::E_K,  &KwKjg::WT};
// The same fields of a column record, WT aside.
struct EndField {
  float (KwKjg::*from)[2];
  float KwKjc::*to;
};
constexpr EndField kColumnFields[] = {
    {&KwKjg::G_D, &KwKjc::G_D},   {&KwKjg::B_D, &KwKjc::B_D},   {&KwKjg::S_K, &KwKjc::S_K},
    {&KwKjg::S_J, &KwKjc::S_J},   {&KwKjg::S_S, &KwKjc::S_S},   {&KwKjg::T_K, &KwKjc::T_K},
    {&KwKjg::M_D, &KwKjc::M_D},   {&KwKjg::N_T, &KwKjc::N_T},   {&KwKjg::N_K, &KwKjc::N_K},
    {&KwKjg::N_JT, &KwKjc::N_JT}, {&KwKjg::N_JK, &KwKjc::N_JK}, {&KwKjg::N_S, &KwKjc::N_S},
    {&KwKjg::E_K, &KwKjc::E_K},
};

// The ends a side stands for.
int first_end(int side) { return side == kBothSides ? 0 : side; }
int last_end(int side) { return side == kBothSides ? 1 : side; }

// Calls f(cx, cy, el, i) for every column-type piece i of the level along the grid line of
// (x, y), span positions from the line's start, excluded cells passed over.
template <typename F>
void walk_line_pieces(int x, int y, int z, F f) {
  const bool in_x = along_x(y);
  const int last = in_x ? calc_nx() - 1 : calc_ny() - 1;
  for (int k = 0; k <= last; k += 2) {
    const int cx = in_x ? k : x, cy = in_x ? y : k;
    if (excluded(cx, cy, z)) continue;
    const WlElm& el = element(cx, cy, z);
    for (int i = 0; i < elm_pieces(&el); ++i)
      if (is_column(el.ELM[i])) f(cx, cy, el, i);
  }
}

// The same, calling f(el, piece).
template <typename F>
void walk_line_columns(int x, int y, int z, F f) {
  walk_line_pieces(x, y, z, [&f](int, int, const WlElm& el, int i) { f(el, el.ELM[i]); });
}

// The column-type pieces of the grid lines of one level in the order walk_line_columns
// visits them, each with the extent it covers along its line, so that a member below visits
// only the pieces that can share in its range instead of its whole line: on a building of
// n x n spans the whole walks grow with the cube of n. A share needs the piece's extent and
// the range to meet (both taken from their smaller to their larger end), so the pieces passed
// over are exactly those the share would refuse, and the visited ones keep the walk's order.
class LineColumns {
 public:
  // Starts answering for level z; every line is indexed when first asked for.
  void start(int z) {
    level_ = z;
    lines_.assign(static_cast<size_t>(std::max(calc_nx(), 0) + std::max(calc_ny(), 0)), Line{});
  }
  void stop() {
    level_ = -1;
    lines_.clear();
  }
  bool serves(int z) const { return level_ >= 0 && z == level_; }

  // Calls f(el, piece) for the column-type pieces of the line of (x, y) whose extent meets
  // [lo, hi], in the walk's order.
  template <typename F>
  void visit(int x, int y, double lo, double hi, F f) {
    if (!(lo <= hi)) return;  // a range that is not a number meets nothing
    const Line& line = indexed(x, y);
    const std::vector<Entry>& e = line.entries;
    // The entries before the first whose reach comes to lo all end before it.
    const auto first = std::lower_bound(line.reach.begin(), line.reach.end(), lo);
    for (size_t i = static_cast<size_t>(first - line.reach.begin()); i < e.size(); ++i) {
      if (line.ordered && e[i].lo > hi) break;
      if (e[i].hi < lo || e[i].lo > hi) continue;
      const WlElm& el = element(e[i].x, e[i].y, level_);
      f(el, el.ELM[e[i].piece]);
    }
  }

 private:
  struct Entry {
    double lo, hi;
    int x, y, piece;
  };
  struct Line {
    bool built = false;
    bool ordered = true;          // the starts never decrease along the walk
    std::vector<Entry> entries;
    std::vector<double> reach;    // the largest end of the entries up to each
  };

  Line& indexed(int x, int y) {
    const bool in_x = along_x(y);
    Line& line = lines_.at(static_cast<size_t>(in_x ? y : calc_ny() + x));
    if (line.built) return line;
    line.built = true;
    walk_line_pieces(x, y, level_, [&line](int cx, int cy, const WlElm& el, int i) {
      const ElmPiece& c = el.ELM[i];
      const double CS = static_cast<double>(el.MP) + c.MP, CE = CS + c.OT[0];
      const double lo = std::min(CS, CE), hi = std::max(CS, CE);
      if (!line.entries.empty() && lo < line.entries.back().lo) line.ordered = false;
      line.reach.push_back(line.reach.empty() ? hi : std::max(line.reach.back(), hi));
      line.entries.push_back({lo, hi, cx, cy, i});
    });
    return line;
  }

  int level_ = -1;
  std::vector<Line> lines_;
};

// The lines of the level above while a level's columns take its loads.
LineColumns g_upper;

// The neighbouring element position along the line, `step` spans away (negative towards
// the start).
void along(int x, int y, int step, int& nx, int& ny) {
  nx = along_x(y) ? x + 2 * step : x;
  ny = along_x(y) ? y : y + 2 * step;
}

// Scans the pieces of one element for a support: from `from` by `dir` while inside it. A
// girder-type piece is passed over and remembered; a column-type piece is the support;
// any other piece stops. 1 found, 0 passed through, -1 stopped.
int scan_pieces(int x, int y, int z, const WlElm& el, int from, int dir, int16_t* far, int16_t* found) {
  for (int j = from; j >= 0 && j < elm_pieces(&el); j += dir) {
    const ElmPiece& p = el.ELM[j];
    if (is_girder(p)) {
      far[0] = static_cast<int16_t>(x), far[1] = static_cast<int16_t>(y), far[2] = static_cast<int16_t>(z);
      far[3] = static_cast<int16_t>(j);
    } else if (is_column(p)) {
      found[0] = static_cast<int16_t>(x), found[1] = static_cast<int16_t>(y), found[2] = static_cast<int16_t>(z);
      found[3] = static_cast<int16_t>(j);
      return 1;
    } else {
      return -1;
    }
  }
  return 0;
}

// One side of axl_find_supports: dir -1 towards the start, +1 towards the end.
bool find_support(int x, int y, int z, int piece, int dir, int16_t* out) {
  int16_t far[4] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z),
                    static_cast<int16_t>(piece)};
  int16_t found[4] = {};
  const WlElm& own = element(x, y, z);
  int r = scan_pieces(x, y, z, own, piece + dir, dir, far, found);
  if (r != 1) {
    for (int step = 1;; ++step) {
      int cx = 0, cy = 0;
      along(x, y, dir * step, cx, cy);
      if (!in_grid(cx, cy)) break;
      if (excluded(cx, cy, z)) continue;
      const WlElm& el = element(cx, cy, z);
      const int n = elm_pieces(&el);
      if (n == 0) break;
      r = scan_pieces(cx, cy, z, el, dir < 0 ? n - 1 : 0, dir, far, found);
      if (r != 0) break;
    }
  }
  const int16_t* res = r == 1 ? found : far;
  if (out) std::copy(res, res + 4, out);
  return r == 1;
}

// Elements along the line from (x, y) by dir, excluded cells passed over: calls f(el) for
// each until it answers 0 (no) or 1 (yes); -1 goes on. The grid edge gives `edge`.
template <typename F>
int walk_elements(int x, int y, int z, int dir, int edge, F f) {
  for (int step = 1;; ++step) {
    int cx = 0, cy = 0;
    along(x, y, dir * step, cx, cy);
    if (!in_grid(cx, cy)) return edge;
    if (excluded(cx, cy, z)) continue;
    const int r = f(element(cx, cy, z), cx, cy);
    if (r >= 0) return r;
  }
}

// Share of a range [S, E] that a piece [CS, CE] of the level above has inside it (catch
// range of a column), by the first matching case; false when it has none.
bool catch_share(double S, double E, double CS, double CE, double& par) {
  if (S <= CS && CE <= E) {
    par = 1.0;
  } else if (CS <= S && E <= CE) {
    par = (E - S) / (CE - CS);
  } else if (CS < S && S < CE && CE <= E) {
    par = (CE - S) / (CE - CS);
  } else if (S <= CS && CS < E && E < CE) {
    par = (E - CS) / (CE - CS);
  } else {
    return false;
  }
  return true;
}

// Share and centre of the part of a piece [CS, CE] of the level above standing on the
// girder range [GS, GE]; false when none.
bool girder_share(double GS, double GE, double CS, double CE, double& par, double& m) {
  if (GS <= CS && CE <= GE) {
    par = 1.0, m = CS + (CE - CS) / 2.0;
  } else if (CS <= GS && GE <= CE) {
    par = (GE - GS) / (CE - CS), m = GS + (GE - GS) / 2.0;
  } else if (CS <= GS && GS < CE && CE <= GE) {
    par = (CE - GS) / (CE - CS), m = GS + (CE - GS) / 2.0;
  } else if (GS <= CS && CS < GE && GE <= CE) {
    par = (GE - CS) / (CE - CS), m = CS + (GE - CS) / 2.0;
  } else {
    return false;
  }
  return true;
}

// Long-term share of the snow: SNOWS record 0, 0 without one.
float snow_long() {
  Snows s{};
  if (wfc_rcnt(F_SNOWS) > 0) wfc_read(F_SNOWS, 0, 1, &s);
  return s.long_share;
}

// The support table of axl_send_side: bits needed in BIT, the direction, and where the
// node lies on the touching piece.
enum class Offset { even_end, odd_end, piece_end };
struct SupportRow {
  uint16_t bits;
  int d;
  Offset offset;
};
constexpr SupportRow kStartRows[] = {
    {0x2, 1, Offset::even_end},      {0x1, 2, Offset::odd_end},         {0x100 | 0x200, 4, Offset::odd_end},
    {0x400 | 0x800, 6, Offset::odd_end}, {0x100 | 0x400, 3, Offset::piece_end}, {0x200 | 0x800, 4, Offset::piece_end},
};
constexpr SupportRow kEndRows[] = {
    {0x20, 8, Offset::even_end},         {0x10, 9, Offset::odd_end},
    {0x1000 | 0x2000, 11, Offset::odd_end}, {0x4000 | 0x8000, 13, Offset::odd_end},
    {0x1000 | 0x4000, 12, Offset::piece_end}, {0x2000 | 0x8000, 13, Offset::piece_end},
};

int pass_side(int side, int16_t x, int16_t y, int16_t z, int piece);

}  // namespace

AxlState& axl_state() { return g_axl; }

void axl_reset() {
  g_axl = AxlState{};
  g_upper.stop();
}

int axl_link_test(const WlElm& el, int d, const WlElm& n) {
  if (d < 0 || d >= kElmLinks) return 0;
  return (el.EBIT & kElmLinkBits[d]) ? std::max(elm_pieces(&n) - 1, 0) : 0;
}

int axl_cell_supports(const WlElm& el, int piece) {
  const int n = elm_pieces(&el);
  int bits = 0;
  if (piece == 0 ? (el.BTS & kElmStartLinks) != 0 : is_column(el.ELM[piece - 1])) bits |= 1;
  if (piece == n - 1 ? (el.BTS & kElmEndLinks) != 0 : piece + 1 < n && is_column(el.ELM[piece + 1])) bits |= 2;
  return bits;
}

double axl_member_angle(int16_t x, int16_t y, int16_t z) {
  const bool in_x = along_x(y);
  const int pos = in_x ? x : y, last = in_x ? calc_nx() - 1 : calc_ny() - 1;
  double angle = 0.0;
  if (pos > 0 && pos < last && lawp_node_angle(x, y, z, angle)) return angle;
  return element(x, y, z).R / 100.0;
}

int axl_find_supports(int16_t x, int16_t y, int16_t z, int piece, int16_t* result) {
  int bits = 0;
  if (find_support(x, y, z, piece, -1, result)) bits |= 1;
  if (find_support(x, y, z, piece, 1, result ? result + 4 : nullptr)) bits |= 2;
  return bits;
}

int axl_support_search(int16_t x, int16_t y, int16_t z, int piece, int side) {
  const WlElm& el = element(x, y, z);
  const int n = elm_pieces(&el);
  if (side == kStartSide) {
    if (piece > 0) return (el.ELM[piece - 1].P & kWallGirders) ? 1 : 0;
    return walk_elements(x, y, z, -1, 0, [](const WlElm& e, int, int) {
      const int k = elm_pieces(&e);
      if (k == 0) return 0;
      return (e.ELM[k - 1].P & kWallGirders) ? 1 : -1;
    });
  }
  // The end piece of the girder line: this piece, one after it, or one in the elements beyond.
  int ex = x, ey = y, ek = -1;
  for (int j = piece; j < n; ++j)
    if (el.ELM[j].P & kLineEnd) {
      ek = j;
      break;
    }
  if (ek < 0) {
    const int r = walk_elements(x, y, z, 1, 0, [&](const WlElm& e, int cx, int cy) {
      const int k = elm_pieces(&e);
      if (k == 0) return 0;
      for (int j = 0; j < k; ++j)
        if (e.ELM[j].P & kLineEnd) {
          ex = cx, ey = cy, ek = j;
          return 1;
        }
      return -1;
    });
    if (r == 0) return 0;
  }
  const WlElm& end_el = element(ex, ey, z);
  if (ek < elm_pieces(&end_el) - 1) return (end_el.ELM[ek + 1].P & kWallGirders) ? 1 : 0;
  const bool in_x = along_x(ey);
  return walk_elements(ex, ey, z, 1, 0, [in_x](const WlElm& e, int, int) {
    if (elm_pieces(&e) == 0) return in_x ? 0 : -1;
    return (e.ELM[0].P & kWallGirders) ? 1 : -1;
  });
}

void axl_point_shares(int side, double L, double p, KwKjg& T) {
  const KwKjg& S = g_axl.girder;
  const CmqResult u = unit_point(L / 1000.0, p / 1000.0);
  for (int e = first_end(side); e <= last_end(side); ++e) {
    for (float (KwKjg::*f)[2] : kEndPairs) {
      (T.*f)[0] += static_cast<float>((S.*f)[e] * -u.qi);
      (T.*f)[1] += static_cast<float>((S.*f)[e] * u.qj);
    }
    add_point_row(T, kj_row::floor_dead, S.G_D[e], u);
    add_point_row(T, kj_row::floor_dead, S.B_D[e], u);
    add_point_row(T, kj_row::floor_slab, S.S_K[e], u);
    // Each group travels as its end reaction: -Q_i at the start, Q_j at the end.
    for (float (KwKjg::*g)[kKjCqm] : {&KwKjg::CQM_K, &KwKjg::CQM_X, &KwKjg::CQM_J}) {
      const double P = e == 0 ? -(S.*g)[kj_cqm::q_i] : (S.*g)[kj_cqm::q_j];
      add_point_group(T.*g, P, u);
    }
  }
}

void axl_add_force(int side, int n, KwKjc& K, const KwKjg& S) {
  const float d = n == 0 ? 1.0f : static_cast<float>(n);
  for (int e = first_end(side); e <= last_end(side); ++e) {
    for (const EndField& f : kColumnFields) K.*f.to += (S.*f.from)[e] / d;
    K.N_T += S.WT[e] / d;
    K.N_K += S.WT[e] / d;
    K.M_D += S.WT[e] / d;
    if (n == 0) K.MV[1 - e] = S.MV[e];
  }
}

int axl_send_side(int side, int16_t x, int16_t y, int16_t z, int piece) {
  (void)piece;
  const WlElm& el = element(x, y, z);
  const SupportRow* row = nullptr;
  for (const SupportRow& r : side == kStartSide ? kStartRows : kEndRows)
    if ((el.BIT & r.bits) == r.bits) {
      row = &r;
      break;
    }
  if (!row) {
    wfc_error(kErrNoCarrier, x, y, z);
    if (side == kStartSide) wfc_logf("LEFT DAME (%d,%d,%d)\n", x, y, z);
    return 0;
  }
  const int nx = el.TP[row->d][0], ny = el.TP[row->d][1];
  if (!in_grid(nx, ny)) return 0;
  const WlElm& n = element(nx, ny, z);
  if (elm_pieces(&n) == 0) return 0;
  const ElmPiece& touch = n.ELM[axl_link_test(el, row->d, n)];
  const bool odd = nx % 2 != 0;
  const bool at_end = row->offset == Offset::piece_end || (row->offset == Offset::even_end ? !odd : odd);
  double L = 0.0;
  KwKjg target{};
  if (!line_length(touch, L) || kj_read_girder(touch.FRD, target) != 0) return 0;
  const double distance = (at_end ? touch.OT[0] : 0) + static_cast<double>(touch.GL_MP);
  axl_point_shares(side, L, distance, target);
  kj_write_girder(touch.FRD, target);
  return 1;
}

void axl_storey_pass(int s, int16_t x, int16_t y, int16_t z, int piece) {
  const WlElm& el = element(x, y, z);
  const ElmPiece& p = el.ELM[piece];
  const int sup = axl_cell_supports(el, piece);
  if (s == 0 && sup == 3) return;
  KwKjg& g = g_axl.girder;
  if (kj_read_girder(p.FRD, g) != 0) return;
  int count = 0;
  if (!(p.P & piece_flag::cantilever_j) && !(g.B & kj_state::end_i_onward) &&
      (p.P & (kLineStart | piece_flag::cantilever_i)) && !(sup & 1) && axl_send_side(kStartSide, x, y, z, piece)) {
    g.B |= kj_state::end_i_onward;
    ++count;
  }
  if (!(p.P & piece_flag::cantilever_i) && !(g.B & kj_state::end_j_onward) &&
      (p.P & (kLineEnd | piece_flag::cantilever_j)) && !(sup & 2) && axl_send_side(kEndSide, x, y, z, piece)) {
    g.B |= kj_state::end_j_onward;
    ++count;
  }
  if (count) kj_write_girder(p.FRD, g);
}

int axl_pass_direct(int side, int16_t x, int16_t y, int16_t z, int piece, const KwKjg& source) {
  (void)piece;
  const WlElm& el = element(x, y, z);
  struct Candidate {
    int32_t frd;
    double diff;
  };
  std::vector<Candidate> cands;
  const double own = axl_member_angle(x, y, z);
  for (int d = side * 7; d < side * 7 + 7; ++d) {
    const uint16_t bit = kElmLinkBits[d];
    if (!(el.BIT & bit) || !(el.BTS & bit)) continue;
    const int nx = el.TP[d][0], ny = el.TP[d][1];
    if (!in_grid(nx, ny)) continue;
    const WlElm& n = element(nx, ny, z);
    if (elm_pieces(&n) == 0) continue;
    const ElmPiece& touch = n.ELM[axl_link_test(el, d, n)];
    cands.push_back({touch.FRD, axl_member_angle(static_cast<int16_t>(nx), static_cast<int16_t>(ny), z) - own});
  }
  if (cands.empty()) return 0;
  auto within = [](double v, double c) { return v >= c - 0.5 && v <= c + 0.5; };
  KwKjc& K = g_axl.column;
  for (const Candidate& c : cands)
    if (within(c.diff, 0) || within(c.diff, 180) || within(c.diff, -180)) {
      if (kj_read_column(c.frd, K) != 0) return 0;
      axl_add_force(side, 0, K, source);
      kj_write_column(c.frd, K);
      return 1;
    }
  std::vector<int32_t> sharing;
  for (const Candidate& c : cands)
    if (within(c.diff, 90) || within(c.diff, -90) || within(c.diff, -270) || within(c.diff, 270))
      sharing.push_back(c.frd);
  if (sharing.empty())
    for (const Candidate& c : cands) sharing.push_back(c.frd);
  const int count = static_cast<int>(sharing.size());
  for (int32_t frd : sharing) {
    if (kj_read_column(frd, K) != 0) continue;
    axl_add_force(side, count, K, source);
    kj_write_column(frd, K);
  }
  return 1;
}

namespace {

// axl_pass_left (side 0) and axl_pass_right (side 1).
int pass_side(int side, int16_t x, int16_t y, int16_t z, int piece) {
  const WlElm& el = element(x, y, z);
  const int n = elm_pieces(&el), dir = side == kStartSide ? -1 : 1;
  bool any = false;
  for (int j = piece + dir; j >= 0 && j < n; j += dir) any = any || is_column(el.ELM[j]);
  if (!any) return axl_pass_direct(side, x, y, z, piece, g_axl.girder);
  const int next = piece + dir;
  if (is_column(el.ELM[next])) {
    KwKjc& K = g_axl.column;
    if (kj_read_column(el.ELM[next].FRD, K) != 0) return 0;
    axl_add_force(side, 0, K, g_axl.girder);
    kj_write_column(el.ELM[next].FRD, K);
    return 1;
  }
  wfc_error(kErrNoCarrier, x, y, z);
  if (side == kStartSide)
    wfc_logf("左への伝達重量を伝達出来ない(%d)(%d)(%d)\n", x, y, z);
  else
    wfc_logf("右への伝達重量を伝達出来ない(%d)(%d)(%d)\n", x, y, z);
  return 0;
}

}  // namespace

int axl_pass_left(int16_t x, int16_t y, int16_t z, int piece) { return pass_side(kStartSide, x, y, z, piece); }
int axl_pass_right(int16_t x, int16_t y, int16_t z, int piece) { return pass_side(kEndSide, x, y, z, piece); }

void axl_lr_transfer(int16_t x, int16_t y, int16_t z, int piece) {
  const ElmPiece& p = element(x, y, z).ELM[piece];
  KwKjg& g = g_axl.girder;
  if (kj_read_girder(p.FRD, g) != 0) return;
  int count = 0;
  if (!(g.B & kj_state::end_i_onward) && !(p.P & piece_flag::cantilever_j) &&
      (p.P & (kLineStart | piece_flag::cantilever_i)) && !(g.B & kj_state::end_i_columns) &&
      axl_pass_left(x, y, z, piece)) {
    g.B |= kj_state::end_i_columns;
    ++count;
  }
  if (!(g.B & kj_state::end_j_onward) && !(p.P & piece_flag::cantilever_i) &&
      (p.P & (kLineEnd | piece_flag::cantilever_j)) && !(g.B & kj_state::end_j_columns) &&
      axl_pass_right(x, y, z, piece)) {
    g.B |= kj_state::end_j_columns;
    ++count;
  }
  if (count) kj_write_girder(p.FRD, g);
}

void axl_distribute(int16_t x, int16_t y, int16_t z, int piece) {
  const WlElm& el = element(x, y, z);
  const ElmPiece& p = el.ELM[piece];
  KwKjc own{};
  if (kj_read_column(p.FRD, own) != 0) return;
  const double start = static_cast<double>(el.MP) + p.MP;
  const double WS = start - own.MV[0] * 1000.0, WE = start + p.OT[0] + own.MV[1] * 1000.0;
  auto take = [&](const WlElm& upper, const ElmPiece& c) {
    const double CS = static_cast<double>(upper.MP) + c.MP, CE = CS + c.OT[0];
    double par = 0.0;
    KwKjc up{};
    if (!catch_share(WS, WE, CS, CE, par) || kj_read_column(c.FRD, up) != 0) return;
    own.N_T += static_cast<float>(up.N_T * par);
    own.N_JT += static_cast<float>(up.N_JT * par);
    own.N_S += static_cast<float>(up.N_S * par);
  };
  if (g_upper.serves(z + 1))
    g_upper.visit(x, y, std::min(WS, WE), std::max(WS, WE), take);
  else
    walk_line_columns(x, y, z + 1, take);
  kj_write_column(p.FRD, own);
}

void axl_distribute_level(int16_t z) {
  g_upper.start(z + 1);
  each_piece(z, [](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
    if (is_column(el.ELM[i])) axl_distribute(x, y, zz, i);
  });
  g_upper.stop();
}

void axl_side_transfer(int16_t x, int16_t y, int16_t z, int piece) {
  const float f = snow_long();
  const WlElm& el = element(x, y, z);
  const ElmPiece& p = el.ELM[piece];
  KwKjg& g = g_axl.girder;
  if (kj_read_girder(p.FRD, g) != 0 || (g.B & kj_state::side_walls)) return;
  int o = axl_find_supports(x, y, z, piece, nullptr);
  // A support beyond which a wall girder or girder goes on gives no spread zone.
  if ((o & 1) && axl_support_search(x, y, z, piece, kStartSide)) o &= ~1;
  if ((o & 2) && axl_support_search(x, y, z, piece, kEndSide)) o &= ~2;
  double s = 0.0;
  if (o != 0) {
    const double theta = calc_model().jis_k.transfer_angle * kRadian;
    s = g.BZ[1] * std::cos(theta) / std::sin(theta);
  }
  const double L = g.BZ[0];
  double sL = 0.0, sR = 0.0;  // mm
  const int kase = (p.P & piece_flag::cantilever_i) ? 1 : (p.P & piece_flag::cantilever_j) ? 2 : 3;
  bool done = false;
  if (kase == 1 && (o & 1)) {
    sL = std::floor(1000.0 * s + 0.5);
    g.MV[0] = static_cast<float>(s);
    if (L <= s) g.MV[0] = static_cast<float>(L), done = true;
  } else if (kase == 2 && (o & 2)) {
    sR = std::floor(1000.0 * s + 0.5);
    g.MV[1] = static_cast<float>(s);
    if (L <= s) g.MV[1] = static_cast<float>(L), done = true;
  } else if (kase == 3) {
    if (o & 1) sL = std::floor(1000.0 * s + 0.5), g.MV[0] = static_cast<float>(s);
    if (o & 2) sR = std::floor(1000.0 * s + 0.5), g.MV[1] = static_cast<float>(s);
    if (sL + sR >= std::trunc(1000.0 * L)) {
      // The spread zones cover the whole girder: the supports take the walls above it.
      if (o == 3) g.MV[0] = g.MV[1] = static_cast<float>(L / 2.0);
      if (o == 1) g.MV[0] = static_cast<float>(L), g.MV[1] = 0.0f;
      if (o == 2) g.MV[0] = 0.0f, g.MV[1] = static_cast<float>(L);
      done = true;
    }
  }
  if (!done && L != 0.0) {
    const double G0 = static_cast<double>(el.MP) + p.MP;
    const double GS = G0 + sL, GE = G0 + std::floor(1000.0 * L + 0.5) - sR;
    walk_line_columns(x, y, z + 1, [&](const WlElm& upper, const ElmPiece& c) {
      const double CS = static_cast<double>(upper.MP) + c.MP, CE = CS + c.OT[0];
      double par = 0.0, m = 0.0;
      KwKjc up{};
      if (!girder_share(GS, GE, CS, CE, par, m) || kj_read_column(c.FRD, up) != 0) return;
      const double a = (m - G0) / 1000.0, b = L - a;
      const double PT = up.N_T * par, PJ = up.N_JT * par, PS = up.N_S * par, PF = f * up.N_S * par;
      add_point_row(g, kj_row::walls_above, PT - PF, unit_point(L, a));
      if (kase == 3) {
        g.N_T[0] += static_cast<float>(PT * b / L), g.N_T[1] += static_cast<float>(PT * a / L);
        g.N_JT[0] += static_cast<float>(PJ * b / L), g.N_JT[1] += static_cast<float>(PJ * a / L);
        g.N_S[0] += static_cast<float>(PS * b / L), g.N_S[1] += static_cast<float>(PS * a / L);
      } else {
        const int e = kase == 1 ? 0 : 1;
        g.N_T[e] += static_cast<float>(PT);
        g.N_JT[e] += static_cast<float>(PJ);
        g.N_S[e] += static_cast<float>(PS);
      }
    });
  }
  g.B |= kj_state::side_walls;
  kj_write_girder(p.FRD, g);
}

void axl_sub_girder_reactions(int16_t x, int16_t y, int16_t z, int piece) {
  const ElmPiece& p = element(x, y, z).ELM[piece];
  const uint32_t kind = p.P & piece_flag::kind_mask;
  if (kind != kColumn && kind != piece_flag::wall_girder && kind != piece_flag::girder && kind != piece_flag::beam_kind3)
    return;
  const int entries = std::clamp<int>(p.CGA_N, 0, kWlElmCga);
  if (entries == 0) return;
  KwKjc own_column{};
  KwKjg own_girder{};
  if (kind == kColumn ? kj_read_column(p.FRD, own_column) != 0 : kj_read_girder(p.FRD, own_girder) != 0) return;
  const double L = std::trunc(1000.0 * own_girder.BZ[0]);
  for (int j = 0; j < entries; ++j) {
    const CgaEntry& e = p.CGA[j];
    if (kj_read_girder(e.FRD, g_axl.girder) != 0) continue;
    if (kind == kColumn)
      axl_add_force(kBothSides, 0, own_column, g_axl.girder);
    else
      axl_point_shares(kBothSides, L, static_cast<double>(e.OFF) + p.GL_MP, own_girder);
  }
  if (kind == kColumn)
    kj_write_column(p.FRD, own_column);
  else
    kj_write_girder(p.FRD, own_girder);
}

void axl_member_kslist(int16_t x, int16_t y, int16_t z) {
  WlElm& el = element(x, y, z);
  const int32_t lists = wfc_rcnt(F_KSLIST), columns = wfc_rcnt(F_KW_KJC);
  for (int i = 0; i < elm_pieces(&el); ++i) {
    ElmPiece& p = el.ELM[i];
    if (p.FOOT_GRP == 0) continue;
    p.KS_N = 0.0f;
    KslistRecord list{};
    if (p.FOOT_GRP < 1 || p.FOOT_GRP > lists || wfc_read(F_KSLIST, p.FOOT_GRP - 1, 1, &list) == -1) continue;
    const int count = std::clamp<int>(list.member_count, 0, kKslistMembers);
    for (int k = 0; k < count; ++k) {
      const int r = list.members[k];
      KwKjc c{};
      // The footing lists name the calculation's own column records, whichever set the step runs on.
      if (r <= 0 || r > columns || wfc_read(F_KW_KJC, r - 1, 1, &c) == -1) continue;
      p.KS_N += c.N_T * list.shares[k] / 100.0f;
    }
  }
}

void axl_walk_members() {
  for (int z = 0; z < calc_nz(); ++z) {
    for (int y = 1; y < calc_ny(); y += 2)
      for (int x = 2; x < calc_nx() - 1; x += 2)
        if (span_cell(x, y, z)) axl_member_kslist(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    for (int x = 1; x < calc_nx(); x += 2)
      for (int y = 2; y < calc_ny() - 1; y += 2)
        if (span_cell(x, y, z)) axl_member_kslist(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
  }
}

int axl_main(int mode) {
  kj_select(mode);
  const float theta = calc_model().jis_k.transfer_angle;
  if (theta != kPlainAngle) warn_set(kAngleWarnSlot, theta);
  const int nz = calc_nz();
  for (int z = nz - 1; z >= 0; --z) {
    const bool below_top = z < nz - 1;
    if (below_top)
      each_piece(z, [](int16_t x, int16_t y, int16_t zz, const WlElm&, int i) {
        const ElmPiece& p = element(x, y, zz).ELM[i];
        if (is_girder(p) && (p.P & kLineStart)) axl_side_transfer(x, y, zz, i);
      });
    each_piece(z, [](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
      if (el.ELM[i].P != 0) axl_sub_girder_reactions(x, y, zz, i);
    });
    axl_second_pass(static_cast<int16_t>(z), mode);
    for (int s = 0; s < 2; ++s)
      each_piece(z, [s](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
        const uint32_t P = el.ELM[i].P;
        if ((P & piece_flag::beam_kind3) && (P & kLineEnds) && !(P & kCantilever)) axl_storey_pass(s, x, y, zz, i);
      });
    axl_node_groups(static_cast<int16_t>(z), mode);
    for (int s = 0; s < 2; ++s)
      each_piece(z, [s](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
        const uint32_t P = el.ELM[i].P;
        if ((P & kGirderTypes) && (P & kLineEnds) && !(P & kCantilever)) axl_storey_pass(s, x, y, zz, i);
      });
    each_piece(z, [](int16_t x, int16_t y, int16_t zz, const WlElm& el, int i) {
      const uint32_t P = el.ELM[i].P;
      if ((P & kGirderTypes) && (P & (kLineEnds | kCantilever))) axl_lr_transfer(x, y, zz, i);
    });
    if (below_top) axl_distribute_level(static_cast<int16_t>(z));
  }
  axl_floor_sums();
  axl_walk_members();
  return 0;
}
