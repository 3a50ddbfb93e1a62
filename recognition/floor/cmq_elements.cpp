// Floor load elements onto members.
#include "recognition/floor/cmq_elements.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_members.h"
#include "calculation/driver/warn.h"
#include "recognition/floor/cmq_floor_loads.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_panel.h"
#include "recognition/floor/flr_runs.h"

namespace {

constexpr int kSlotEdgeLoad = 20;  // warning: a cantilever slab carries an edge line load
constexpr double kNoTurn = 0.0001;  // degrees: a smaller angle is not turned
constexpr int16_t kTooManyVertices = 53;

bool g_record = false;
std::vector<FloorLoadRequest> g_requests;

// Whole millimetres: 0.01 away from zero, then the fraction dropped.
int32_t whole_mm(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.01 : v - 0.01); }
int32_t half_up(double v) { return static_cast<int32_t>(v + 0.5); }

CmqPt point(const int32_t p[3]) {
  return CmqPt{static_cast<double>(p[0]), static_cast<double>(p[1]), static_cast<double>(p[2])};
}

double distance(const CmqPt& a, const CmqPt& b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z)); }

bool is_girder(const FlrElA& a) { return !(a.p & (flr_type::small_beam | flr_type::column)); }

// The request in the member's frame: the load line from the origin along +x, Lm long, the
// polygon in the x-y plane on the +y side, and the edge that carries the edge line load.
struct Frame {
  int n = 0;
  CmqPt v[kZpLimit];
  double Lm = 0;
  double edge[4] = {0, 0, 1, 0};
};

void to_frame(const FloorLoadRequest& rq, int n, bool reverse, Frame& f) {
  f.n = n;
  CmqPt pts[kZpLimit + 2];
  const CmqPt A = point(rq.line[0]);
  pts[0] = CmqPt{};
  const CmqPt B = point(rq.line[1]);
  pts[1] = CmqPt{B.x - A.x, B.y - A.y, B.z - A.z};
  for (int i = 0; i < n; ++i) {
    const CmqPt p = point(rq.points[i]);
    pts[i + 2] = CmqPt{p.x - A.x, p.y - A.y, p.z - A.z};
  }
  const int all = n + 2;
  CmqPt* v = pts + 2;
  const double plan = cmq_angle(0, 0, pts[1].x, pts[1].y);
  if (plan > kNoTurn) cmq_rotate_z(all, pts, 360.0 - plan);
  const double slope = cmq_angle(0, 0, pts[1].x, pts[1].z);
  if (slope > kNoTurn) cmq_rotate_y(all, pts, slope);
  int k = 1;
  if (n > 2) {
    k = 2;
    for (int i = 3; i < n; ++i)
      if (std::fabs(v[i].y) > std::fabs(v[k].y)) k = i;
  }
  const double tilt = cmq_angle(0, 0, v[k].y, v[k].z);
  if (tilt > kNoTurn) cmq_rotate_x(all, pts, 360.0 - tilt);
  f.Lm = pts[1].x;
  const int e = cmq_tip_edge();
  if (e > 0 && e <= n) {
    const CmqPt& a = v[e - 1];
    const CmqPt& b = v[e == n ? 0 : e];
    f.edge[0] = a.x, f.edge[1] = a.y, f.edge[2] = b.x, f.edge[3] = b.y;
  }
  if (reverse) {
    for (int i = 0; i < n; ++i) v[i].x = f.Lm - v[i].x;
    f.edge[0] = f.Lm - f.edge[0];
    f.edge[2] = f.Lm - f.edge[2];
    if (e != 0) std::swap(f.edge[0], f.edge[2]), std::swap(f.edge[1], f.edge[3]);
    if (n >= 2) std::swap(v[0], v[1]);
    std::reverse(v + 2, v + n);
  }
  for (int i = 0; i < n; ++i) f.v[i] = v[i];
}

MemberLoadPolygon polygon_of(const Frame& f, double x0) {
  MemberLoadPolygon m{};
  for (int i = 0; i < f.n; ++i) m.PTS[i][0] = f.v[i].x - x0, m.PTS[i][1] = f.v[i].y;
  m.NPT = static_cast<int16_t>(f.n);
  m.SOURCE = static_cast<uint8_t>(cmq_load_mode());
  return m;
}

// The strip between the member line and the line y = -offset over the loaded stretch.
void strip(MemberLoadPolygon& m, int16_t offset) {
  m.NPT = 4;
  m.PTS[2][0] = m.PTS[1][0], m.PTS[2][1] = -offset;
  m.PTS[3][0] = m.PTS[0][0], m.PTS[3][1] = -offset;
}

// The end records of one end of a small beam, and which attachments took a share in them.
struct EndShares {
  KwKjgw girder[2]{};
  KwKjcw column[2]{};
  bool girder_share[2] = {false, false};
  bool column_share[2] = {false, false};
  int32_t frd[2] = {-1, -1};
};

// One end (side 0 the start, 1 the end) of a small beam: each outline entry it rests on
// takes its share, directly or through the end records, which are then shared out.
void small_beam_side(const FloorLoadRequest& rq, const Frame& f, const FlrResid& rs, int side, bool reverse,
                     int storey_top, int16_t list) {
  int N = std::min<int>(rs.n[side], 2);
  const int16_t* ps = side == 0 ? rs.ps0 : rs.ps1;
  const FlrElA* at[2] = {flr_entry(ps[0], ps[1], ps[2]), flr_entry(ps[3], ps[4], ps[5])};
  if (N >= 2 && at[0] && at[1] && is_girder(*at[0]) && is_girder(*at[1])) {
    const ElmPiece* p0 = flr_entry_piece(*at[0]);
    const ElmPiece* p1 = flr_entry_piece(*at[1]);
    if (p0 && p1 && p0->FRD == p1->FRD) N = 1;  // the joint of one girder line
  }
  const CmqPt A = point(rq.line[0]), B = point(rq.line[1]);
  EndShares sh;
  for (int j = 0; j < N; ++j) {
    const FlrElA* t = at[j];
    const ElmPiece* piece = t ? flr_entry_piece(*t) : nullptr;
    if (!piece || (t->p & flr_type::small_beam)) continue;
    sh.frd[j] = piece->FRD;
    MemberLoadPolygon m = polygon_of(f, 0);
    m.SLAB_NO = rq.lst;
    m.GIRDER_NO = list;
    m.STOREY_TOP = static_cast<int16_t>(storey_top);
    if (t->p & flr_type::column) {
      m.OUT.column = flr_column_load(piece->FRD);
      if (!m.OUT.column) continue;
      m.POS = N >= 2 ? 0 : 500;
      m.LEN = 1000;
      m.BYTE_A = static_cast<uint8_t>(side ^ (reverse ? 1 : 0));
      if (cmq_small_beam_column(m, sh.column[j]) == 1) sh.column_share[j] = true;
      continue;
    }
    int32_t g[6];
    const int line = flr_load_line(ps[3 * j], ps[3 * j + 1], ps[3 * j + 2], g);
    if (line == 0) {
      if (flr_line_refine(ps[3 * j], ps[3 * j + 1], ps[3 * j + 2], g) != 1) continue;
    } else if (line != 1) {
      continue;  // no line: a failed one or a small beam
    }
    m.OUT.girder = flr_girder_load(piece->FRD);
    if (!m.OUT.girder) continue;
    const CmqPt G0 = point(g), G1 = point(g + 3);
    m.LEN = half_up(distance(G0, G1));
    const CmqPt mine[2] = {A, B}, theirs[2] = {G0, G1};
    const int r = cmq_same_segment(mine, theirs);
    m.BYTE_A = static_cast<uint8_t>(r ^ (reverse ? 1 : 0));
    const CmqPt& touch = r == 1 ? B : A;
    if (N >= 2) {
      const double d = distance(touch, (r == 1) != reverse ? G0 : G1);
      m.POS = d > m.LEN / 2.0 ? m.LEN : 0;
    } else {
      const FlrElsm* slot = flr_side(ps[3 * j], ps[3 * j + 1]);
      const bool back = slot && slot->p == 1;
      m.POS = half_up(distance(touch, back ? G1 : G0));
    }
    m.BYTE_B = static_cast<uint8_t>(cmq_end_mode());
    if (cmq_small_beam_girder(m, sh.girder[j]) == 1) sh.girder_share[j] = true;
  }
  KwKjgw* g0 = flr_girder_load(sh.frd[0]);
  KwKjgw* g1 = flr_girder_load(sh.frd[1]);
  KwKjcw* c0 = flr_column_load(sh.frd[0]);
  KwKjcw* c1 = flr_column_load(sh.frd[1]);
  if (N == 1) {
    if (sh.girder_share[0] && g0)
      cmq_add_girder_loads(*g0, sh.girder[0], 1.0);
    else if (sh.column_share[0] && c0)
      cmq_add_column_loads(*c0, sh.column[0], 1.0);
  } else if (N == 2) {
    if (sh.girder_share[0] && sh.girder_share[1]) {
      if (g0) cmq_add_girder_reactions(*g0, sh.girder[0], 0.5);
      if (g1) cmq_add_girder_reactions(*g1, sh.girder[1], 0.5);
    } else if (sh.column_share[0] && sh.column_share[1]) {
      if (c0) cmq_add_column_loads(*c0, sh.column[0], 0.5);
      if (c1) cmq_add_column_loads(*c1, sh.column[1], 0.5);
    } else if (sh.girder_share[0] && sh.column_share[1]) {
      if (c1) cmq_add_column_loads(*c1, sh.column[1], 1.0);
    } else if (sh.column_share[0] && sh.girder_share[1]) {
      if (c0) cmq_add_column_loads(*c0, sh.column[0], 1.0);
    }
  }
}

}  // namespace

void flr_record_requests(bool on) { g_record = on; }
std::vector<FloorLoadRequest>& flr_recorded_requests() { return g_requests; }

int CALINIT() {
  cmq_begin();
  cmq_load_mode() = 1;
  return 0;
}

int cmq_cs_element_loads(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column, int edge, int16_t edge_load,
                         int16_t cantilever_end) {
  if (edge_load != 0) warn_set(kSlotEdgeLoad, 0);
  cmq_load_mode() = 2;
  cmq_tip_load() = edge_load;
  cmq_tip_edge() = static_cast<int16_t>(edge != 0 ? edge + 1 : 0);
  cmq_end_mode() = cantilever_end;
  const int r = cmq_element_loads(rq, girder, column);
  cmq_end_mode() = 0;
  cmq_tip_load() = 0;
  cmq_tip_edge() = 0;
  cmq_load_mode() = 1;
  return r;
}

int cmq_element_loads(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column) {
  if (g_record) g_requests.push_back(rq);
  cmq_last_thickness() = 0;
  const int16_t cantilever = cmq_end_mode();
  enum { girder_type, column_type, small_beam } kind = girder_type;
  int storey_top = 0;
  bool reverse = false;
  const FlrElA* a = nullptr;
  const int16_t* cell = nullptr;
  if (cantilever != 0) {
    storey_top = calc_nz() - rq.level - 1;
    reverse = rq.entry == 0;
  } else {
    a = flr_entry(rq.level, rq.side, rq.entry);
    const FlrElsm* sd = flr_side(rq.level, rq.side);
    if (!a || !sd) return 0;
    if (a->p & flr_type::small_beam)
      kind = small_beam;
    else if (a->p & flr_type::column)
      kind = column_type;
    if (kind != small_beam && rq.lst < 1) return 0;
    const FlrSkn& level = flr_work().SKN[rq.level];
    storey_top = calc_nz() - level.c[2] - 1;
    reverse = sd->p == 1;
    cell = kind == small_beam ? level.c : a->elp;
  }
  const int result = kind == small_beam ? 1 : 0;
  if (rq.n > kMemberLoadVertices) {
    flr_logf("cmq_element_loads: %d vertices over %d\n", rq.n, kMemberLoadVertices);
    flr_put_chkrsl(kTooManyVertices, cell, 2, 0, 0.0, 0);
    return result;
  }
  if (rq.n < 2) return result;
  static Frame f;
  to_frame(rq, rq.n, reverse, f);

  if (kind == small_beam) {
    const int run = a->elp[0];
    if (run < 0 || run >= kFlrRuns) return result;
    for (int side = 0; side < 2; ++side)
      small_beam_side(rq, f, flr_work().RESID[run], side, reverse, storey_top, a->elp[3]);
    return result;
  }

  const double x0 = f.v[0].x;
  MemberLoadPolygon m = polygon_of(f, x0);
  m.LEN = whole_mm(f.Lm);
  m.POS = whole_mm(x0);
  m.SLAB_NO = rq.lst;
  m.STOREY_TOP = static_cast<int16_t>(storey_top);
  double line[4];
  if (kind == girder_type) {
    if (!girder) return result;
    m.OUT.girder = girder;
    m.BYTE_A = static_cast<uint8_t>(cantilever);
    m.BYTE_B = static_cast<uint8_t>(cmq_tip_edge());
    m.LINE_W = cmq_tip_load();
    std::copy(f.edge, f.edge + 4, line);
    YK_WHT_G(m, line);
    if (rq.offset != 0) {
      strip(m, rq.offset);
      m.BYTE_B = 0;
      m.LINE_W = 0;
      std::copy(f.edge, f.edge + 4, line);
      YK_WHT_G(m, line);
    }
  } else {
    if (!column) return result;
    m.OUT.column = column;
    m.BYTE_A = static_cast<uint8_t>(cmq_tip_edge());
    m.BYTE_B = 0;
    m.LINE_W = cmq_tip_load();
    std::copy(f.edge, f.edge + 4, line);
    cmq_column_slab(m, line);
    if (rq.offset != 0) {
      strip(m, rq.offset);
      m.BYTE_B = rq.offset > 0 ? 1 : 0;
      m.BYTE_A = 0;
      m.LINE_W = 0;
      std::copy(f.edge, f.edge + 4, line);
      cmq_column_slab(m, line);
    }
  }
  if (cantilever == 0 && a) {
    if (ElmPiece* p = flr_entry_piece(*a)) p->SLB_REC[reverse ? 1 : 0] = cmq_last_thickness();
  }
  return result;
}

namespace {

constexpr float(KwKjgw::*kGirderPairs[])[2] = {&KwKjgw::B_D, &KwKjgw::S_K, &KwKjgw::S_J, &KwKjgw::S_S, &KwKjgw::CSK,
                                               &KwKjgw::CSJ, &KwKjgw::CSS, &KwKjgw::T_K, &KwKjgw::T_KE};
constexpr float KwKjcw::*kColumnValues[] = {&KwKjcw::B_D, &KwKjcw::S_K, &KwKjcw::S_J, &KwKjcw::S_S, &KwKjcw::CSK,
                                            &KwKjcw::CSJ, &KwKjcw::CSS, &KwKjcw::T_K, &KwKjcw::T_KE};

void scaled_add(float& t, float s, double f) { t += static_cast<float>(f * s); }

}  // namespace

void cmq_add_girder_reactions(KwKjgw& target, const KwKjgw& source, double f) {
  for (auto pair : kGirderPairs)
    for (int k = 0; k < 2; ++k) scaled_add((target.*pair)[k], (source.*pair)[k], f);
}

void cmq_add_girder_loads(KwKjgw& target, const KwKjgw& source, double f) {
  cmq_add_girder_reactions(target, source, f);
  for (int row = 0; row < kKjwRows; ++row) {
    for (int k = 0; k < 2; ++k) {
      scaled_add(target.C[row][k], source.C[row][k], f);
      scaled_add(target.Q[row][k], source.Q[row][k], f);
    }
    scaled_add(target.M[row], source.M[row], f);
  }
}

void cmq_add_column_loads(KwKjcw& target, const KwKjcw& source, double f) {
  for (auto value : kColumnValues) scaled_add(target.*value, source.*value, f);
}
