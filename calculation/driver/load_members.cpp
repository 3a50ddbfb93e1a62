// Element self-weight and member loads.
#include "calculation/driver/load_members.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/list_cache.h"
#include "calculation/driver/load_constants.h"
#include "calculation/driver/load_records.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/klist.h"
#include "common/tables/wlist.h"

namespace {

constexpr int16_t kErrZeroSize = 8001;
constexpr int16_t kErrNoWallList = 8006;
constexpr int16_t kErrNoBeamList = 8007;
constexpr double kNoDepth = 0.0001;    // m: a girder no deeper than its slab has no finished face
constexpr double kNoFace = 1e-9;       // m2: a face this small (a girder of no length) takes no finish
constexpr double kThickerWall = 0.00001;  // m: a wall this much thicker than its girder gives the width
constexpr int kSideWall = 0;           // wk_gmd side of a wall girder: its list is a wall list

LoadMembersState g_members;

double mm(double v) { return v / 1000.0; }

// The list number of an error location, kept within the location's range.
int16_t list_number(int32_t index) {
  return static_cast<int16_t>(std::max<int32_t>(index + 1, std::numeric_limits<int16_t>::min()));
}

// Finish weight per m2 of beam side face x (y - H) by the list's finish type: the finished
// area of the type over that face.
double beam_finish(const GlistRecord& g, double x, double y, double z) {
  const double H = mm(g.slab_thickness);
  const double d = y - H;
  if (d < kNoDepth) return 0.0;
  double area = 0.0;
  switch (g.shape) {
    case 1: area = x * (z + 2.0 * d); break;
    case 2: area = x * (z / 2.0 + d); break;
    case 3: area = x * d; break;
    case 4: area = x * (z + y); break;
    case 5: area = x * (z / 2.0 + y); break;
    case 6: area = x * y; break;
    default: return 0.0;
  }
  const double F = x * d;
  if (std::fabs(F) < kNoFace) return 0.0;
  return g.finish_load / 1000.0 * area / F;
}

// Thickness (mm) of the wall list numbered list (1-based); 0 when there is none.
int16_t wall_thickness(int32_t list) {
  WlistRecord wl{};
  if (list >= 1) wfc_read(F_WLIST, list - 1, 1, &wl);
  return wl.thickness;
}

int32_t cell_list(const IdSeg* cell, bool beam) {
  const WSeg* seg = cell ? calc_cell_wseg(cell) : nullptr;
  if (!seg) return 0;
  return beam ? seg->beam_list : seg->wall_list;
}

int cga_entries(const ElmPiece& pc) { return std::clamp<int>(pc.CGA_N, 0, kWlElmCga); }

void load_members_add_pair(float (&to)[2], const float (&v)[2]) {
  to[0] += v[0];
  to[1] += v[1];
}

// The end values of a self-weight into the four axial-force pairs.
void add_axial(KwKjg& r, const float (&v)[2]) {
  load_members_add_pair(r.N_T, v);
  load_members_add_pair(r.N_K, v);
  load_members_add_pair(r.N_JT, v);
  load_members_add_pair(r.N_JK, v);
}

// A root shear q at end `end` of a cantilever: its end value, row 0 and both totals.
void add_root_shear(KwKjg& r, int end, double q) {
  const auto v = static_cast<float>(q);
  r.G_D[end] += v;
  r.CQM_K[kj_cqm::q_i + end] += v;
  r.CQM_J[kj_cqm::q_i + end] += v;
  r.Q[kj_row::self_weight][end] += v;
}

void add_root_moment(KwKjg& r, double m) {
  const auto v = static_cast<float>(m);
  r.CQM_K[kj_cqm::m0] += v;
  r.CQM_J[kj_cqm::m0] += v;
  r.M[kj_row::self_weight] += v;
}

// What steps of a girder's self-weight share: its sizes, the working width z (less the
// wall's thickness), the finish f, the unit weight and the list's slab thickness t (mm).
struct GirderWeight {
  double L = 0, D = 0, B = 0;
  double z = 0;
  double f = 0;
  double gamma = 0;
  double t = 0;
};

// Sizes from the girder line of pc into BZ, then the finish and unit weight. false, with
// the run-log line of the caller's kind, when a size is 0.
bool girder_weight(const ElmPiece& pc, KwKjg& r, int32_t list, int side, int16_t x, int16_t y, int16_t z,
                   bool cantilever, GirderWeight& g) {
  const CalcModel& m = calc_model();
  if (m.glms && pc.GL_REC >= 0 && pc.GL_REC < m.gl_count) {
    const GlElm& gl = m.glms[pc.GL_REC];
    g.L = mm(gl.L[0]), g.D = mm(gl.L[1]), g.B = mm(gl.L[2]);
  }
  r.BZ[0] = static_cast<float>(g.L);
  r.BZ[1] = static_cast<float>(g.D);
  r.BZ[2] = static_cast<float>(g.B);
  g.z = g.B;
  const IdSeg* cell = calc_cell(x, y, z);
  if (cell && (cell->flags & segment_flag::wall)) g.z -= mm(wall_thickness(cell_list(cell, false)));
  if (g.L == 0 || g.D == 0 || g.B == 0) {
    if (cantilever)
      wfc_logf("wk_gmdcg glrec(%d) Bz Zero(%f)(%f)(%f)\n", pc.GL_REC, g.L, g.D, g.B);
    else
      wfc_logf("wk_gmd glrec(%d) BZ zero (%f)(%f)(%f)\n", pc.GL_REC, g.L, g.D, g.B);
    return false;
  }
  if (side == kSideWall) {
    g.f = load_wlist_rec(list);
    g.gamma = r.CON_W;
  } else {
    int16_t t = 0;
    g.f = load_glist_rec(list, g.L, g.D, g.z, &t);
    g.t = t;
    g.gamma = r.CON_F;
  }
  return true;
}

// The storey number of plan level z, or what the record holds when the table lacks it.
int16_t storey_of(int z, int16_t held) {
  const CalcModel& m = calc_model();
  return m.stor && z >= 0 && z < m.stor_count ? m.stor[z].Z : held;
}

void zero_size(int16_t x, int16_t y, int16_t z, int piece) {
  wfc_error(kErrZeroSize, x, y, z);
  load_locate(x, y, z, piece);
}

// One piece of the element at (x, y, z): its own record, then its sub-girders.
void piece_weight(const WlElm& el, int i, int16_t x, int16_t y, int16_t z, int32_t wall_list, int32_t beam_list) {
  const ElmPiece& pc = el.ELM[i];
  if (piece_column_type(pc.P)) {
    KwKjc r{};
    if (kj_read_column(pc.FRD, r) == 0 && !(r.B & kj_state::self_weight)) {
      const int32_t list = ((pc.P & piece_flag::foundation_girder) ? beam_list : wall_list) - 1;
      if (wk_cmd(x, y, z, i, r, list) == -1) zero_size(x, y, z, i);
      r.NAME_Z = storey_of(z, r.NAME_Z);
      kj_write_column(pc.FRD, r);
    }
  } else if (piece_girder_type(pc.P)) {
    const int side = (pc.P & piece_flag::kind_mask) == piece_flag::wall_girder ? kSideWall : 2;
    KwKjg r{};
    if (kj_read_girder(pc.FRD, r) == 0 && !(r.B & kj_state::self_weight)) {
      int32_t list = (side == kSideWall ? wall_list : beam_list) - 1;
      int result = 0;
      // A cantilever of a node beam element carries its beam list itself.
      if ((pc.P & (piece_flag::cantilever_i | piece_flag::cantilever_j)) && el.CGB != 0) {
        list = pc.LST - 1;
        result = wk_gmdcg(pc, r, list, side, x, y, z);
      } else {
        result = wk_gmd(pc, r, list, side, x, y, z);
      }
      if (result == -1) zero_size(x, y, z, i);
      r.NAME_Z = storey_of(z, r.NAME_Z);
      kj_write_girder(pc.FRD, r);
    }
  }
  if (cga_entries(pc) > 0 && wk_cgmd(pc) == -1) zero_size(x, y, z, i);
}

}  // namespace

LoadMembersState& load_members_state() { return g_members; }

void load_reset_members() { g_members = LoadMembersState{}; }

double load_wlist_rec(int32_t index) {
  if (index < 0) {
    wfc_error(kErrNoWallList, list_number(index), 0, 0);
    wfc_logf("WLIST rec(%d) error\n", index);
    return 0.0;
  }
  bool found = false;
  WallFinishSlot* s = list_cache_find(g_members.walls, index, found);
  if (!found) {
    WlistRecord wl{};
    wfc_read(F_WLIST, index, 1, &wl);
    s->sides = wl.finished_faces;
    s->weight = static_cast<int16_t>(wl.finish_load & 0xffff);  // the per-face weight is a 16-bit value
  }
  return s->sides * s->weight / 1000.0;
}

double load_glist_rec(int32_t index, double x, double y, double z, int16_t* slab) {
  if (index < 0) {
    wfc_error(kErrNoBeamList, list_number(index), 0, 0);
    wfc_logf("GLIST rec(%d) error\n", index);
    if (slab) *slab = 0;
    return 0.0;
  }
  bool found = false;
  BeamFinishSlot* s = list_cache_find(g_members.beams, index, found);
  if (!found) {
    GlistRecord g{};
    wfc_read(F_GLIST, index, 1, &g);
    s->slab = g.slab_thickness;
    s->value = static_cast<float>(beam_finish(g, x, y, z));
  }
  if (slab) *slab = s->slab;
  return s->value;
}

int wk_cmd(int16_t x, int16_t y, int16_t z, int p, KwKjc& r, int32_t list) {
  const WlElm* el = ELMS(x, y, z);
  if (p < 0 || p >= elm_pieces(el)) return 0;
  const ElmPiece& pc = el->ELM[p];
  const double gamma_w = r.CON_W, gamma_f = r.CON_F;
  double t_top = 0.0, t_slab = 0.0, G = 0.0;
  if (pc.P & piece_flag::column_with_beam) {
    // The girder on the wall: its part below the slab and outside the wall, with its finish.
    const double gx = mm(pc.ST[0]), gy = mm(pc.ST[1]);
    const double gz = std::max(0.0, mm(pc.ST[2] - pc.OT[2]));
    int16_t slab = 0;
    const double fg = load_glist_rec(pc.STLST - 1, gx, gy, gz, &slab);
    GlistRecord g{};
    if (pc.STLST >= 1) wfc_read(F_GLIST, pc.STLST - 1, 1, &g);
    t_top = mm(g.depth);
    t_slab = mm(slab);
    G = (gy - t_slab) * gx * (gz * gamma_f + fg);
  }
  const double L = mm(pc.OT[0]), H = mm(pc.OT[1]), T = mm(pc.OT[2]);
  r.BZ[0] = static_cast<float>(L);
  r.BZ[1] = static_cast<float>(H);
  r.BZ[2] = static_cast<float>(T);
  if (L == 0 || H == 0 || T == 0) {
    wfc_logf("wk_cmd BZ zero (%f)(%f)(%f)\n", L, H, T);
    return -1;
  }
  double gamma = gamma_w, f = 0.0;
  if (pc.P & piece_flag::foundation_girder) {
    int16_t slab = 0;
    gamma = gamma_f;
    f = load_glist_rec(list, L, H, T, &slab);
    t_slab = mm(slab);
  } else {
    f = load_wlist_rec(list);
  }
  double W = r.W_D;
  W += (H - t_slab) * L * T * gamma;
  W += (H - std::max(t_top, t_slab)) * L * f;
  if (pc.P & piece_flag::has_openings) {
    const int openings = std::min<int>(el->FLG, kWlElmOpenings);
    for (int k = 0; k < openings; ++k) {
      const OlstEntry& o = el->OLST[k];
      // An opening belongs to the piece it starts in; one that starts at the piece's start
      // is taken off here.
      if (static_cast<int32_t>(o.EP[0][0]) != pc.MP) continue;
      if (o.klist < 1 || o.type < 1 || o.type > kKlistOpenings) continue;
      Klist kl{};
      if (wfc_read(F_KLIST, o.klist - 1, 1, &kl) == -1) continue;
      const double w = mm(kl.openings[o.type - 1].width), h = mm(kl.openings[o.type - 1].height);
      W -= w * h * T * gamma;
      W -= w * h * f;
    }
  }
  W += G;
  r.W_D = static_cast<float>(W);
  r.N_T += r.W_D;
  r.N_K += r.W_D;
  r.N_JT += r.W_D;
  r.N_JK += r.W_D;
  r.B |= kj_state::self_weight;
  return 0;
}

int wk_gmd(const ElmPiece& pc, KwKjg& r, int32_t list, int side, int16_t x, int16_t y, int16_t z) {
  GirderWeight g;
  if (!girder_weight(pc, r, list, side, x, y, z, false, g)) return -1;
  // A wall thicker than its girder gives the width of the girder's concrete.
  const double b = g.z < -kThickerWall ? g.B - g.z : g.B;
  BeamLoad ld{};
  ld.w = b * g.gamma + g.f;
  ld.k1 = g.D - mm(g.t);
  ld.span = g.L;
  ld.start = 0.0;
  ld.len = g.L;
  CmqResult c{};
  bmf_part_uniform(ld, c);
  const float ends[2] = {static_cast<float>(-c.qi), static_cast<float>(c.qj)};
  load_members_add_pair((pc.P & piece_flag::kind_mask) == piece_flag::beam_kind3 ? r.B_D : r.G_D, ends);
  const float values[kKjCqm] = {static_cast<float>(c.ci), static_cast<float>(c.cj), static_cast<float>(c.qi),
                                static_cast<float>(c.qj), static_cast<float>(c.m0)};
  r.C[kj_row::self_weight][0] += values[kj_cqm::c_i];
  r.C[kj_row::self_weight][1] += values[kj_cqm::c_j];
  r.Q[kj_row::self_weight][0] += values[kj_cqm::q_i];
  r.Q[kj_row::self_weight][1] += values[kj_cqm::q_j];
  r.M[kj_row::self_weight] += values[kj_cqm::m0];
  for (int k = 0; k < kKjCqm; ++k) {
    r.CQM_K[k] += values[k];
    r.CQM_J[k] += values[k];
  }
  add_axial(r, r.G_D);
  add_axial(r, r.B_D);
  r.B |= kj_state::self_weight;
  return 0;
}

int wk_gmdcg(const ElmPiece& pc, KwKjg& r, int32_t list, int side, int16_t x, int16_t y, int16_t z) {
  GirderWeight g;
  if (!girder_weight(pc, r, list, side, x, y, z, true, g)) return -1;
  BeamLoad ld{};
  ld.p = g.gamma * g.B + g.f;
  ld.lc = g.L;
  ld.h = g.D - mm(g.t);
  CantResult c{};
  bmf_cant_line(ld, c);
  add_root_shear(r, (pc.P & piece_flag::cantilever_j) ? 1 : 0, c.q);
  add_root_moment(r, c.m);
  add_axial(r, r.G_D);
  r.B |= kj_state::self_weight;
  return 0;
}

int wk_cgmd(const ElmPiece& pc) {
  int result = 0;
  for (int p = 0; p < cga_entries(pc); ++p) {
    const CgaEntry& e = pc.CGA[p];
    KwKjg r{};
    if (kj_read_girder(e.FRD, r) != 0) continue;
    const double L = mm(e.OT[0]), D = mm(e.OT[1]), B = mm(e.OT[2]);
    r.BZ[0] = static_cast<float>(L);
    r.BZ[1] = static_cast<float>(D);
    r.BZ[2] = static_cast<float>(B);
    if (L == 0 || D == 0 || B == 0) {
      wfc_logf("wk_cgmd cga[%d] Bz Zero(%f)(%f)(%f)\n", p, L, D, B);
      result = -1;
      continue;
    }
    int16_t t = 0;
    const double f = load_glist_rec(e.LST - 1, L, D, B, &t);
    BeamLoad ld{};
    ld.p = B * r.CON_W + f;
    ld.lc = L;
    ld.h = D - mm(t);
    CantResult c{};
    bmf_cant_line(ld, c);
    // Side codes 0 and 1 frame in at end i, 2 and 3 at end j; others add their moment only.
    if (e.NS >= 0 && e.NS <= 3) add_root_shear(r, e.NS <= 1 ? 0 : 1, c.q);
    add_root_moment(r, c.m);
    add_axial(r, r.G_D);
    r.B |= kj_state::self_weight;
    kj_write_girder(e.FRD, r);
  }
  return result;
}

int load_members() {
  calc_each_segment([](int x, int y, int z, const IdSeg& cell) {
    const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    const int32_t wall_list = cell_list(&cell, false), beam_list = cell_list(&cell, true);
    for (int i = 0; i < elm_pieces(el); ++i)
      piece_weight(*el, i, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z), wall_list,
                   beam_list);
  });
  return 0;
}
