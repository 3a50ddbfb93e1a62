// Frame lines and centres of mass of the storey blocks.
#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/axl_main.h"
#include "calculation/seismic/rig_main.h"
#include "calculation/seismic/seis_records.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/alod.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/webase.h"
#include "common/tables/wsp.h"

namespace {

// Turns frame lines and wall and point loads into line equations and centres of mass for the
// storey blocks, stored in F_KW_NEZI and F_KW_HEN. rig_centres first has rig_mass_centre weigh the
// blocks, then gives the frame lines a unit normal and measures them from the origin and from the
// centre. Records go out block by block, lines in X before lines in Y, and rig_wall_stiffness and
// rig_ratios later index them by that order.
constexpr int kSlotPointLoad = 59;
constexpr double kRigCentresRadian = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;

int storeys() { return calc_model().stor ? calc_model().stor_count : 0; }
const KwStor& level(int s) { return calc_model().stor[s]; }

// The lowest level with storey number z, -1 for none.
int first_level(int z) {
  for (int s = 0; s < storeys(); ++s)
    if (level(s).Z == z) return s;
  return -1;
}

const PSeg* node(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c ? calc_cell_pseg(c) : nullptr;
}

// The wall pieces of level s, each at the middle of its length along its segment.
void wall_masses(int s, double& W, double& Mx, double& My) {
  // Adds to W, Mx and My without clearing them, so the caller starts them at zero. Leaving out the
  // outer ring of cells keeps the x - 1 and y - 1 neighbours inside the grid.
  const int nx = calc_nx(), ny = calc_ny();
  for (int y = 1; y <= ny - 2; ++y)
    for (int x = 1; x <= nx - 2; ++x) {
      const IdSeg* c = calc_cell(x, y, s);
      if (!c || c->kind != cell_kind::segment || (c->flags & segment_flag::merged_away)) continue;
      const double theta = axl_member_angle(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s)) * kRigCentresRadian;
      const PSeg* ref = y % 2 != 0 ? node(x - 1, y, s) : node(x, y - 1, s);
      const double X = ref ? ref->x : 0.0, Y = ref ? ref->y : 0.0;
      const WlElm& el = *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s));
      for (int k = 0; k < elm_pieces(&el); ++k) {
        const ElmPiece& p = el.ELM[k];
        if (!(p.P & piece_flag::wall_column) || (p.P & piece_flag::foundation_girder)) continue;
        KwKjc col{};
        seis_read_record(F_KW_KJC, p.FRD, col);
        const double w = col.N_T;
        // Middle of the piece in metres from the start node: a length of 1200 mm at offset 400 mm
        // gives (600 + 400) / 1000 = 1.0.
        const double dist = (p.OT[0] / 2.0 + p.MP) / 1000.0;
        W += w;
        Mx += w * (std::cos(theta) * dist + X / 1000.0);
        My += w * (std::sin(theta) * dist + Y / 1000.0);
      }
    }
}

}  // namespace

void rig_line_counts(int& nly, int& nlx) {
  Webase base{};
  seis_read_record(F_WEBASE, 0, base);
  nly = base.spans_y + 1;
  nlx = base.spans_x + 1;
}

int rig_mass_centre(int blocks, std::vector<double>& gx, std::vector<double>& gy) {
  gx.assign(static_cast<size_t>(std::max(blocks, 0)), 0.0);
  gy.assign(gx.size(), 0.0);
  const int nz = storeys();
  for (int z = 0; z < blocks; ++z) {
    const int first = first_level(z);
    if (first < 0) continue;
    const int s = first + 1;  // the block's walls and loads stand on its level
    double W = 0.0, Mx = 0.0, My = 0.0;
    if (s < nz) wall_masses(s, W, Mx, My);
    Alod a{};
    // With five levels, point-load storey 1 maps to level 4 and storey 4 to level 1.
    while (alod_next(&a) != 0) {
      // Point loads name their storey from the highest level down, 1 the highest.
      if (nz - 1 - (a.storey - 1) != s) continue;
      W += a.load_mass;
      Mx += a.load_mass * (a.x / 1000.0);
      My += a.load_mass * (a.y / 1000.0);
      warn_set(kSlotPointLoad, 0);
    }
    // A total within 0.00001 of zero leaves the centre at (0, 0) instead of dividing by almost
    // nothing.
    if (W < -0.00001 || W > 0.00001) {
      gx[static_cast<size_t>(z)] = Mx / W;
      gy[static_cast<size_t>(z)] = My / W;
    }
  }
  return 0;
}

int rig_line_equation(int nly, int nlx, int j, int z, double& a, double& b, double& c, double P1[2], double P2[2]) {
  a = b = c = 0.0;
  P1[0] = P1[1] = P2[0] = P2[1] = 0.0;
  const int s = first_level(z);
  if (s < 0 || j < 0 || j >= nly + nlx) return -1;
  const bool in_x = j < nly;
  // Lines sit on the odd grid numbers: with nly = 3, j = 1 is row 3 and j = 4 is column 3.
  const int line = in_x ? 2 * j + 1 : 2 * (j - nly) + 1;
  const PSeg* p1 = in_x ? node(1, line, s) : node(line, 1, s);
  const PSeg* p2 = in_x ? node(calc_nx() - 2, line, s) : node(line, calc_ny() - 2, s);
  if (p1) P1[0] = p1->x / 1000.0, P1[1] = p1->y / 1000.0;
  if (p2) P2[0] = p2->x / 1000.0, P2[1] = p2->y / 1000.0;
  const double dx = P2[0] - P1[0], dy = P2[1] - P1[1];
  const double len = std::sqrt(dx * dx + dy * dy);
  // Coinciding end points, or two missing nodes, leave a, b and c at zero, yet the level is still
  // returned.
  if (std::fabs(len) < 0.000001) return s;
  // Unit normal and offset from the two ends: (0, 2) to (6, 2) gives a = 0, b = 1 and c = -12 / 6
  // = -2, the line y = 2.
  a = -dy / len;
  b = dx / len;
  c = (P1[0] * P2[1] - P2[0] * P1[1]) / len;
  return s;
}

int rig_distance(double a, double b, double c, double x, double y, double& distance, double& angle) {
  // For a line from rig_line_equation n is about 1, or 0 when it has no length. For y = 2 the
  // origin gives -(0 + 0 - 2) / 1 = 2.
  const float n = std::sqrt(static_cast<float>(a * a + b * b));
  // A line of no length has no distance: 0 rather than a value without meaning.
  distance = n != 0.0f ? -(a * x + b * y + c) / n : 0.0;
  angle = std::atan2(-a, b) / kPi * 180.0;
  return 0;
}

int rig_centres() {
  wfc_del(F_KW_NEZI);
  wfc_del(F_KW_HEN);
  const int nz = storeys();
  // The walls of block z stand on the level above its own, so the storey number of the top level
  // serves as the block count.
  const int zmax = nz > 0 ? level(nz - 1).Z : 0;
  int nly = 0, nlx = 0;
  rig_line_counts(nly, nlx);
  Webase base{};
  seis_read_record(F_WEBASE, 0, base);
  std::vector<double> gx, gy;
  rig_mass_centre(zmax, gx, gy);
  const int L = nly + nlx;
  std::vector<KwNezi> lines(static_cast<size_t>(std::max(L, 0)));
  int32_t rec = 0;
  for (int z = 0; z < zmax; ++z) {
    int s = -1;
    for (int j = 0; j < L; ++j) {
      double a, b, c, P1[2], P2[2], d0, th0, dg, thg;
      s = rig_line_equation(nly, nlx, j, z, a, b, c, P1, P2);
      rig_distance(a, b, c, 0.0, 0.0, d0, th0);
      rig_distance(a, b, c, gx[static_cast<size_t>(z)], gy[static_cast<size_t>(z)], dg, thg);
      KwNezi& r = lines[static_cast<size_t>(j)];
      r = KwNezi{};
      if (s >= 0) calc_copy_name(r.NAME, level(s).NAME);
      Wsp w{};
      if (j < nly ? seis_read_record(F_WSPY, j, w) : seis_read_record(F_WSPX, j - nly, w)) calc_copy_name(r.LINE, w.line_name);
      r.LA = static_cast<float>(a);
      r.LB = static_cast<float>(b);
      r.LC = static_cast<float>(c);
      r.P1[0] = static_cast<float>(P1[0]);
      r.P1[1] = static_cast<float>(P1[1]);
      r.P2[0] = static_cast<float>(P2[0]);
      r.P2[1] = static_cast<float>(P2[1]);
      r.TH0 = static_cast<float>(th0);
      r.D0 = static_cast<float>(d0);
      r.DG = static_cast<float>(dg);
      r.THG = static_cast<float>(thg);
    }
    // A block without a level is written too, with zero geometry, so that record z * L + j stays
    // line j of block z.
    if (L > 0) wfc_writ(F_KW_NEZI, rec, L, lines.data());
    rec += L;
    if (s < 0) s = first_level(z);
    KwHen h{};
    if (s >= 0) {
      calc_copy_name(h.NAME, level(s).NAME);
      h.ZID = level(s).Z;
    }
    h.G[0] = static_cast<float>(gx[static_cast<size_t>(z)]);
    h.G[1] = static_cast<float>(gy[static_cast<size_t>(z)]);
    // With zmax = 6 and penthouse = 1, block 5 loses its name but keeps its record and centre.
    if (z >= zmax - base.penthouse) h.NAME[0] = 0;  // penthouse blocks are not listed
    wfc_writ(F_KW_HEN, z, 1, &h);
  }
  return 0;
}
