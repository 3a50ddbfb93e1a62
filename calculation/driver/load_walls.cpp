// Wall weight transfer of the load step.
#include "calculation/driver/load_walls.h"

#include <cmath>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/load_constants.h"
#include "calculation/driver/load_members.h"
#include "calculation/driver/load_records.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wlist.h"

namespace {

constexpr int16_t kLoadWallsErrNoWallList = 8002;
constexpr int16_t kErrTransferKind = 8003;
constexpr int16_t kErrLowestLevel = 8005;
constexpr double kNoWeight = 1e-7;          // kN: a part this light is not sent anywhere
constexpr uint32_t kCarriesWall = piece_flag::wall_strip_below | piece_flag::wall_strip_above | piece_flag::has_openings;

// Transfer kinds of the wall list.
constexpr int16_t kUpAndDown = 1;
constexpr int16_t kToEnds = 2;
constexpr int16_t kAllDown = 3;
constexpr int16_t kAllUp = 4;

// One part of a wall's weight as the girder it belongs to receives it (kN, kN.m).
struct WallPart {
  double ri = 0, rj = 0;  // end reactions
  double ci = 0, cj = 0;  // fixed-end moments
  double qi = 0, qj = 0;  // end shears
  double m0 = 0;          // mid-span moment
  double total() const { return ri + rj; }
};

WallPart part_of(const float unit_q[2], const float unit_c[2], float unit_m0, double q, const double* b, int iq,
                 int ic, int im, double O) {
  WallPart w;
  w.qi = unit_q[0] * q + b[iq] * O;
  w.qj = unit_q[1] * q + b[iq + 1] * O;
  w.ri = -w.qi;
  w.rj = w.qj;
  w.ci = unit_c[0] * q + b[ic] * O;
  w.cj = unit_c[1] * q + b[ic + 1] * O;
  w.m0 = unit_m0 * q + b[im] * O;
  return w;
}

bool load_walls_girder_type(const ElmPiece& pc) { return (pc.P & piece_flag::girder_types) != 0; }
bool load_walls_column_type(const ElmPiece& pc) { return (pc.P & piece_flag::kind_mask) == piece_flag::wall_column; }

// The piece of an element, nullptr for a piece number the element does not hold.
ElmPiece* load_walls_piece_of(WlElm* el, int p) { return p >= 0 && p < elm_pieces(el) ? &el->ELM[p] : nullptr; }

// The wall weight enters the end value and every axial-force field of one end.
void add_wall_end(KwKjg& r, int end, double v) {
  r.M_D[end] += static_cast<float>(v);
  r.N_T[end] += static_cast<float>(v);
  r.N_K[end] += static_cast<float>(v);
  r.N_JT[end] += static_cast<float>(v);
  r.N_JK[end] += static_cast<float>(v);
}

void add_wall_weight(KwKjc& r, double v) {
  r.M_D += static_cast<float>(v);
  r.N_T += static_cast<float>(v);
  r.N_K += static_cast<float>(v);
  r.N_JT += static_cast<float>(v);
  r.N_JK += static_cast<float>(v);
}

void load_walls_add_row(KwKjg& r, double ci, double cj, double qi, double qj, double m0) {
  r.C[kj_row::wall_weight][0] += static_cast<float>(ci);
  r.C[kj_row::wall_weight][1] += static_cast<float>(cj);
  r.Q[kj_row::wall_weight][0] += static_cast<float>(qi);
  r.Q[kj_row::wall_weight][1] += static_cast<float>(qj);
  r.M[kj_row::wall_weight] += static_cast<float>(m0);
}

// Places the parts of a wall on the girder the wall piece belongs to.
void place_on_girder(const ElmPiece& pc, const WallPart* parts, int n) {
  WallPart s;
  for (int i = 0; i < n; ++i) {
    s.ri += parts[i].ri;
    s.rj += parts[i].rj;
    s.ci += parts[i].ci;
    s.cj += parts[i].cj;
    s.qi += parts[i].qi;
    s.qj += parts[i].qj;
    s.m0 += parts[i].m0;
  }
  KwKjg r{};
  if (kj_read_girder(pc.FRD, r) != 0) return;
  if (pc.P & piece_flag::cantilever_i) {
    add_wall_end(r, 0, s.total());
    r.Q[kj_row::wall_weight][0] += static_cast<float>(s.qi - s.qj);
    r.M[kj_row::wall_weight] += static_cast<float>(s.m0);
  } else if (pc.P & piece_flag::cantilever_j) {
    add_wall_end(r, 1, s.total());
    r.Q[kj_row::wall_weight][1] += static_cast<float>(s.qj - s.qi);
    r.M[kj_row::wall_weight] += static_cast<float>(s.m0);
  } else {
    add_wall_end(r, 0, s.ri);
    add_wall_end(r, 1, s.rj);
    load_walls_add_row(r, s.ci, s.cj, s.qi, s.qj, s.m0);
  }
  kj_write_girder(pc.FRD, r);
}

// Hands both parts to the supports at the girder's ends.
void place_at_ends(const ElmPiece& pc, const WallPart& up, const WallPart& dn) {
  KwKjg r{};
  if (kj_read_girder(pc.FRD, r) != 0) return;
  const double ri = up.ri + dn.ri, rj = up.rj + dn.rj;
  if (pc.P & piece_flag::cantilever_i) {
    r.WT[0] += static_cast<float>(ri + rj);
  } else if (pc.P & piece_flag::cantilever_j) {
    r.WT[1] += static_cast<float>(ri + rj);
  } else {
    r.WT[0] += static_cast<float>(ri);
    r.WT[1] += static_cast<float>(rj);
  }
  kj_write_girder(pc.FRD, r);
}

// The share of the wall [B, E] (mm) that a piece below over [m, u] carries, with the start s
// and length a (m) of the load on that piece; false when it carries none.
bool share_below(int64_t B, int64_t E, int64_t m, int64_t u, double& v, double& s, double& a) {
  const double len = static_cast<double>(E - B);
  if (m <= B && u >= E) {
    v = 1.0, s = (B - m) / 1000.0, a = (E - B) / 1000.0;
  } else if (m >= B && u <= E) {
    v = (u - m) / len, s = 0.0, a = (u - m) / 1000.0;
  } else if (m >= B && m < E && u >= E) {
    v = (E - m) / len, s = 0.0, a = (E - m) / 1000.0;
  } else if (m <= B && u > B && u <= E) {
    v = (u - B) / len, s = (B - m) / 1000.0, a = (u - B) / 1000.0;
  } else {
    return false;
  }
  // A piece of no length carries nothing (and must not divide by its length).
  return v != 0.0 && a > 0.0;
}

// Places the share P of a wall's weight, spread over [start, start + len] of the girder
// piece below, on its record. false when the record could not be read.
bool send_to_girder(const ElmPiece& below, double P, double s, double a, double q) {
  KwKjg r{};
  if (kj_read_girder(below.FRD, r) != 0) return false;
  BeamLoad ld{};
  ld.span = r.BZ[0];
  ld.start = s + below.GL_MP / 1000.0;
  ld.len = a;
  ld.w = std::fabs(q) < 0.0001 ? 1.0 : q;
  ld.k1 = P / ld.w / a;  // intensity P / a
  CmqResult c{};
  bmf_part_uniform(ld, c);
  const double ri = -c.qi, rj = c.qj;
  if (below.P & piece_flag::cantilever_i) {
    add_wall_end(r, 0, ri + rj);
    r.Q[kj_row::wall_weight][0] += static_cast<float>(-P);
    // Root moment of the spread share about the fixed end i.
    r.M[kj_row::wall_weight] += static_cast<float>(P * (ld.start + ld.len / 2.0));
  } else if (below.P & piece_flag::cantilever_j) {
    add_wall_end(r, 1, ri + rj);
    r.Q[kj_row::wall_weight][1] += static_cast<float>(P);
    r.M[kj_row::wall_weight] += static_cast<float>(P * (ld.span - ld.start - ld.len / 2.0));
  } else {
    add_wall_end(r, 0, ri);
    add_wall_end(r, 1, rj);
    load_walls_add_row(r, c.ci, c.cj, c.qi, c.qj, c.m0);
  }
  kj_write_girder(below.FRD, r);
  return true;
}

bool send_to_column(const ElmPiece& below, double w) {
  KwKjc r{};
  if (kj_read_column(below.FRD, r) != 0) return false;
  add_wall_weight(r, w);
  kj_write_column(below.FRD, r);
  return true;
}

// What no member below carries stays with the wall's own member: halved onto the two ends
// of its girder, or whole into its own column-type record.
void keep_remainder(const ElmPiece& pc, double rest) {
  if (load_walls_girder_type(pc)) {
    KwKjg r{};
    if (kj_read_girder(pc.FRD, r) != 0) return;
    r.WT[0] += static_cast<float>(rest / 2.0);
    r.WT[1] += static_cast<float>(rest / 2.0);
    kj_write_girder(pc.FRD, r);
  } else if (load_walls_column_type(pc)) {
    send_to_column(pc, rest);
  }
}

}  // namespace

double load_interpolate(double x1, double y1, double x2, double y2, double x) {
  if (x2 == x1) return -1.0;
  return y1 + (y2 - y1) / (x2 - x1) * (x - x1);
}

int load_wall_line(int16_t x, int16_t y, int16_t z, int p, double b[kWallOpeningValues], double& O) {
  WlElm* el = ELMS(x, y, z);
  const ElmPiece* pc = load_walls_piece_of(el, p);
  if (!pc) return 0;
  // The top line runs from its first point (PT[3]) to its second (PT[2]); PT[3]'s height is
  // also the plain wall height.
  const double x1 = el->PT[3][0], y1 = el->PT[3][1], x2 = el->PT[2][0], y2 = el->PT[2][1];
  double h_start = 0.0, h_end = 0.0;
  if (el->KJ & (elm_slope::at_piece_end | elm_slope::at_piece_start)) {
    // A vertical top line has no slope to follow: the plain height stands.
    h_start = (x1 != x2 ? load_interpolate(x1, y1, x2, y2, pc->MP) : y1) - pc->STLST;
    h_end = (x1 != x2 ? load_interpolate(x1, y1, x2, y2, pc->EP) : y1) - pc->STLST;
  }
  double span = 0.0;
  const CalcModel& m = calc_model();
  if (m.glms && pc->GL_REC >= 0 && pc->GL_REC < m.gl_count) span = m.glms[pc->GL_REC].L[0] / 1000.0;
  const int openings = el->FLG < kWlElmOpenings ? el->FLG : kWlElmOpenings;
  for (int k = 0; k < openings; ++k) {
    const OlstEntry& o = el->OLST[k];
    const int32_t x0 = o.EP[0][0];
    if (x0 < pc->MP || x0 >= pc->EP) continue;
    const double H = (el->KJ & elm_slope::at_piece_end)     ? h_end
                     : (el->KJ & elm_slope::at_piece_start) ? h_start
                                                            : y1;
    const double bottom = o.EP[0][1], top = o.EP[3][1];
    BeamLoad ld{};
    ld.w = 1.0;
    ld.span = span;
    ld.start = (x0 - pc->MP) / 1000.0 + pc->GL_MP / 1000.0;
    ld.len = (o.EP[1][0] - x0) / 1000.0;
    CmqResult r{};
    auto upper = [&](double k1) {
      ld.k1 = k1;
      bmf_part_uniform(ld, r);
      b[0] = r.qi, b[1] = r.qj, b[4] = r.ci, b[5] = r.cj, b[8] = r.m0;
    };
    auto lower = [&](double k1) {
      ld.k1 = k1;
      bmf_part_uniform(ld, r);
      b[2] = r.qi, b[3] = r.qj, b[6] = r.ci, b[7] = r.cj, b[9] = r.m0;
    };
    if (bottom >= H / 2.0) {
      upper((top - bottom) / 1000.0);
    } else if (top <= H / 2.0) {
      lower((top - bottom) / 1000.0);
    } else {
      upper((top - H / 2.0) / 1000.0);
      lower((H / 2.0 - bottom) / 1000.0);
    }
    O = o.K_WT / 1000.0;
  }
  return 0;
}

int load_send_weight(double W, int16_t x, int16_t y, int16_t z, int p, double q) {
  if (W <= kNoWeight) {
    wfc_logf("SEND WEIGHT Zero Error(%d)(%d)(%d)\n", x, y, z);
    return 0;
  }
  if (z == 0) {
    wfc_error(kErrLowestLevel, x, y, z);
    wfc_log("ZZZ Zero Error\n");
    return 0;
  }
  WlElm* el = ELMS(x, y, z);
  const ElmPiece* pc = load_walls_piece_of(el, p);
  if (!pc) return 0;
  const int64_t B = static_cast<int64_t>(el->MP) + pc->MP;
  const int64_t E = B + (pc->ZA[0][0] != 0 ? pc->ZA[0][0] : static_cast<int64_t>(pc->EP) - pc->MP);
  if (E <= B) {
    // A wall of no length cannot be shared out.
    wfc_logf("SEND WEIGHT Zero Error(%d)(%d)(%d)\n", x, y, z);
    return 0;
  }
  // The cell below without an element (or without pieces) carries nothing: all is remainder.
  WlElm* below = ELMS(x, y, static_cast<int16_t>(z - 1));
  double taken = 0.0;
  for (int i = 0; i < elm_pieces(below) && taken < 1.0; ++i) {
    const ElmPiece& bp = below->ELM[i];
    const int64_t m = static_cast<int64_t>(below->MP) + bp.MP, u = m + bp.OT[0];
    double v = 0.0, s = 0.0, a = 0.0;
    if (!share_below(B, E, m, u, v, s, a)) continue;
    bool took = false;
    if (load_walls_column_type(bp))
      took = send_to_column(bp, W * v);
    else if (load_walls_girder_type(bp))
      took = send_to_girder(bp, W * v, s, a, q);
    // A share whose record could not be read stays in the remainder rather than be lost.
    if (took) taken += v;
  }
  if (taken < 1.0) keep_remainder(*pc, W * (1.0 - taken));
  return 1;
}

int load_wall_transfer(int16_t x, int16_t y, int16_t z, int p) {
  const IdSeg* cell = calc_cell(x, y, z);
  if (!cell || !(cell->flags & segment_flag::wall)) {
    wfc_error(kLoadWallsErrNoWallList, x, y, z);
    wfc_logf("KABE LIST NASI (%d)(%d)(%d)!!!!!!!!!!!\n", x, y, z);
    return 0;
  }
  WlElm* el = ELMS(x, y, z);
  const ElmPiece* pc = load_walls_piece_of(el, p);
  if (!pc) return 0;
  const WSeg* seg = calc_cell_wseg(cell);
  const int32_t list = seg ? seg->wall_list : 0;
  WlistRecord wl{};
  if (list >= 1) wfc_read(F_WLIST, list - 1, 1, &wl);
  const double q = load_wlist_rec(list - 1) + wl.thickness / 1000.0 * load_wall_unit_weight(z);

  double b[kWallOpeningValues] = {};
  double O = 0.0;
  load_wall_line(x, y, z, p, b, O);
  const WallPart up = part_of(pc->UP_Q, pc->UP_C, pc->UP_M0, q, b, 0, 4, 8, O);
  const WallPart dn = part_of(pc->DN_Q, pc->DN_C, pc->DN_M0, q, b, 2, 6, 9, O);
  auto send_down = [&](const WallPart& part) {
    if (part.total() > kNoWeight) load_send_weight(part.total(), x, y, z, p, q);
  };
  auto no_girder = [&]() { wfc_log("上側に梁が無いので下に伝達した\n"); };

  switch (wl.transfer) {
    case kUpAndDown:
      send_down(dn);
      if (load_walls_girder_type(*pc)) {
        place_on_girder(*pc, &up, 1);
      } else {
        no_girder();
        send_down(up);
      }
      break;
    case kToEnds:
      if (load_walls_girder_type(*pc)) {
        place_at_ends(*pc, up, dn);
      } else {
        no_girder();
        send_down(up);
        send_down(dn);
      }
      break;
    case kAllDown:
      send_down(up);
      send_down(dn);
      break;
    case kAllUp:
      if (load_walls_girder_type(*pc)) {
        const WallPart both[2] = {dn, up};
        place_on_girder(*pc, both, 2);
      } else {
        no_girder();
        send_down(up);
        send_down(dn);
      }
      break;
    default:
      wfc_error(kErrTransferKind, x, y, z);
      return 0;
  }
  return 1;
}

int load_wall_weights() {
  calc_each_segment([](int x, int y, int z, const IdSeg&) {
    WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    for (int i = 0; i < elm_pieces(el); ++i)
      if (el->ELM[i].P & kCarriesWall)
        load_wall_transfer(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), i);
  });
  return 0;
}
