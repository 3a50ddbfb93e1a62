// Section properties of girders and wall columns.
#include "calculation/seismic/sec_props.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/seismic/axl_main.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/sl_go.h"

namespace {

// Computes area, second moments and the factor st for girders and wall columns, and the loads that
// attached columns bring to a wall. sec_girder joins the girder rectangle with the strips found by
// sec_nearest_element and adds the slab effect; sec_column treats a plain rectangle. Both first
// call sec_slab_factors, which keeps the two slab factors in g_sec until sec_reset. Separately,
// wsec_attached uses wsec_angle to place attached columns along the wall.
constexpr float kOneSide = 1.5f, kSecPropsBothSides = 1.8f;  // slab factors without a record
constexpr uint32_t kStripBelow = 0x8, kStripAbove = 0x10, kSlabs = 0x6000, kSlabA = 0x2000, kSlabB = 0x4000;
constexpr double kSecPropsDegree = 57.29577951308232;

SecState g_sec;

// Rounds non-negative sizes to five decimals: 0.123456 becomes trunc(12346.1) / 100000 = 0.12346.
double round5(double v) { return std::trunc(v * 100000 + 0.5) / 100000; }

bool segment(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::segment && !(c->flags & segment_flag::merged_away);
}

void fill(KwGost& out, double A, double I0, double I, double st, double b, double d) {
  out.width = static_cast<int16_t>(b * 1000);
  out.depth = static_cast<int16_t>(d * 1000);
  out.A = out.A2 = static_cast<float>(A);
  out.I0 = static_cast<float>(I0);
  out.I = static_cast<float>(I);
  out.reserved48 = 0;
  out.st = static_cast<float>(st);
}

// Plan direction of the element at (x, y) from its two nodes on level z, degrees.
double element_direction(int x, int y, int z, bool swapped) {
  int x1 = x - 1, y1 = y, x2 = x + 1, y2 = y;
  if (y % 2 == 0) x1 = x2 = x, y1 = y - 1, y2 = y + 1;
  if (swapped) std::swap(x1, x2), std::swap(y1, y2);
  const auto node = [z](int nx, int ny, double& px, double& py) {
    px = py = 0;
    const IdSeg* c = calc_cell(nx, ny, z);
    const PSeg* p = c && c->kind == cell_kind::node ? calc_cell_pseg(c) : nullptr;
    if (p) px = p->x, py = p->y;
  };
  double X1, Y1, X2, Y2;
  node(x1, y1, X1, Y1);
  node(x2, y2, X2, Y2);
  return std::atan2(Y2 - Y1, X2 - X1) * kSecPropsDegree;
}

}  // namespace

SecState& sec_state() { return g_sec; }
void sec_reset() { g_sec = SecState{}; }

int sec_slab_factors() {
  // A phi2 of -1 marks factors not read yet. The deletes sit behind this test so that later calls
  // do not wipe the result tables again.
  if (g_sec.phi2 != -1.0f) return 0;
  wfc_del(F_KW_GOSTC);
  wfc_del(F_KW_GOSTG);
  SlGo r{};
  if (wfc_rcnt(F_SL_GO) < 1 || wfc_read(F_SL_GO, 0, 1, &r) == -1) {
    g_sec.phi2 = kSecPropsBothSides;
    g_sec.phi1 = kOneSide;
  } else {
    g_sec.phi1 = r.one_side;
    g_sec.phi2 = r.both_sides;
  }
  return 0;
}

int sec_girder(int16_t x, int16_t y, int16_t s, int piece, KwGost& out) {
  sec_slab_factors();
  const CalcModel& model = calc_model();
  const WlElm& el = *ELMS(x, y, s);
  if (piece < 0 || piece >= elm_pieces(&el)) return -1;
  const ElmPiece& p = el.ELM[piece];
  KwKjg k{};
  // An FRD outside the table leaves k zeroed, and the girder then fails one of the zero checks
  // below.
  if (p.FRD >= 0 && p.FRD < wfc_rcnt(F_KW_KJG)) wfc_read(F_KW_KJG, p.FRD, 1, &k);
  const double d = round5(k.BZ[1]), b = round5(k.BZ[2]);
  const double line = model.glms && p.FRD >= 0 && p.FRD < model.gl_count ? model.glms[p.FRD].L[0] : 0;
  // Window of the whole girder member in mm: el.MP = 0, p.MP = 2000, GL_MP = 500 and a length of
  // 3000 give 1500 to 4500.
  const int32_t lo = el.MP + p.MP - p.GL_MP;
  const int32_t hi = lo + static_cast<int32_t>(line);
  double dw1 = 0, tw1 = 0, dw2 = 0, tw2 = 0;
  int16_t ends[8] = {};
  bool have_ends = false;
  int16_t strip[3];
  if (s < calc_nz() - 1) {
    axl_find_supports(x, y, s, piece, ends);
    have_ends = true;
    if (sec_nearest_element(ends[0], ends[1], s + 1, ends[4], ends[5], 0, lo, hi, kStripBelow, 0, strip))
      dw1 = strip[1] / 1000.0, tw1 = strip[2] / 1000.0;
  }
  if (s != 0 && (p.P & kStripAbove)) {
    // On the last level the first search was skipped, so the supports are still to be found.
    if (!have_ends) axl_find_supports(x, y, s, piece, ends);
    if (sec_nearest_element(x, y, s, ends[4], ends[5], piece, lo, hi, kStripAbove, 1, strip))
      dw2 = strip[1] / 1000.0, tw2 = strip[2] / 1000.0;
  }
  const uint32_t slab = p.P & kSlabs;
  const double ks = slab == kSlabs ? g_sec.phi2 - 1.0 : (slab == kSlabA || slab == kSlabB) ? g_sec.phi1 - 1.0 : 0.0;
  const double A = dw1 * tw1 + dw2 * tw2 + d * b;
  if (A == 0) {
    wfc_logf("G wA Zero Error (%d)(%d)(%d)..n(%d)\n", x, y, s, piece);
    return -1;
  }
  // Stacked from the bottom: the lower strip, the girder, the upper strip.
  const double yc = (dw1 * tw1 * (dw1 / 2 + dw2 + d) + d * b * (d / 2 + dw2) + dw2 * tw2 * dw2 / 2) / A;
  // Parallel axes, with yc measured from the outer edge of strip 2. For d = 0.6, b = 0.4, dw1 =
  // 0.4, tw1 = 0.2 and no strip 2, yc = 0.425 and I = 0.0233 against I0 = 0.0072.
  const double I = d * d * d * b / 12 + dw1 * dw1 * dw1 * tw1 / 12 + dw2 * dw2 * dw2 * tw2 / 12 +
                   std::pow(dw1 / 2 + d + dw2 - yc, 2) * dw1 * tw1 + std::pow(d / 2 + dw2 - yc, 2) * b * d +
                   std::pow(dw2 / 2 - yc, 2) * dw2 * tw2;
  const double I0 = d * d * d * b / 12;
  // Strips can give an area while the girder has none, and I / I0 would then divide by zero.
  // Nothing has been written to out yet.
  if (I0 == 0) {
    wfc_logf("G wIO Zero Error (%d)(%d)(%d)..n(%d)\n", x, y, s, piece);
    return -1;
  }
  std::memcpy(out.name, k.NAME, sizeof out.name);
  out.line = k.NAME_LINE;
  out.direction = k.NAME_DIR;
  out.storey = k.NAME_Z;
  out.span = static_cast<float>(line / 1000.0);
  fill(out, A, I0, I + I0 * ks, I / I0 + ks, b, d);
  return 0;
}

// depth and width come in mm. The line, direction, storey and span of out are left as the caller
// had them.
int sec_column(const char* label, double depth, double width, KwGost& out) {
  sec_slab_factors();
  const double d = depth / 1000, b = width / 1000, A = d * b;
  if (A == 0) {
    wfc_logf("C wA Zero b(%f)d(%f)\n", b, d);
    return -1;
  }
  // The centroid lies at d / 2: no transfer term remains.
  const double I = d * d * d * b / 12, I0 = I;
  if (I0 == 0) {
    wfc_logf("wIO\n");
    return -1;
  }
  // The label fills the fixed field, NUL-padded; one of the field's full width has no end byte.
  std::memset(out.name, 0, sizeof out.name);
  std::memcpy(out.name, label, strnlen(label, sizeof out.name));
  fill(out, A, I0, I, I / I0, b, d);
  return 0;
}

// Walks the cells from (x0, y0) to (x1, y1) and keeps the strip of least depth among those that
// count for the window lo to hi. A piece in the window with neither the mask bit nor bit 1, or
// with both, ends the search without a result; one with bit 1 alone is passed over.
int sec_nearest_element(int x0, int y0, int s, int x1, int y1, int first, int32_t lo, int32_t hi, uint32_t mask, int e,
                        int16_t out[3]) {
  out[0] = 0, out[1] = 32000, out[2] = 0;
  bool found = false, stop = false, take = true, first_cell = true;
  for (int y = y0; y <= y1 && !stop; ++y)
    for (int x = x0; x <= x1 && !stop; ++x) {
      // first applies to the starting cell alone, and is used up even when that cell is no
      // segment.
      const int from = first_cell ? first : 0;
      first_cell = false;
      if (!segment(x, y, s)) continue;
      const WlElm& el = *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s));
      for (int i = from < 0 ? 0 : from; i < elm_pieces(&el) && !stop; ++i) {
        const ElmPiece& p = el.ELM[i];
        const int32_t si = el.MP + p.MP;
        if (si + p.OT[0] <= lo || si >= hi) continue;
        const uint32_t sel = p.P & (mask | 1);
        if (sel == 1) continue;
        if (sel == kStripBelow || sel == kStripAbove) {
          const int32_t end = si + p.ZA[e][0];
          // The first strip met counts regardless, later ones must touch the window: with lo =
          // 1000 and hi = 4000, a strip from 3500 to 4200 contains hi, so it counts and ends the
          // walk.
          if ((lo >= si && lo <= end) || (hi >= si && hi <= end) || (si >= lo && end <= hi)) take = true;
          if (take) {
            if (end >= hi) stop = true;
            if (p.ZA[e][1] < out[1]) {
              out[0] = p.ZA[e][0], out[1] = p.ZA[e][1], out[2] = p.ZA[e][2];
              found = true;
            }
            take = false;
          }
          continue;
        }
        stop = true;
        found = false;
      }
    }
  if (!found) out[0] = out[1] = out[2] = 0;
  return found ? 1 : 0;
}

int wsec_angle(int ax, int ay, int as, int bx, int by, int end, double& angle) {
  const double ta = element_direction(ax, ay, as - 1, false);
  const double tb = element_direction(bx, by, as - 1, end != 0);
  angle = std::fabs(ta - tb);
  // Measures the deviation from a right angle with a tolerance of 3 degrees: 120 gives 30 and
  // returns 1, 60 gives 30 and returns 2. From 87 to 93 the angle stays as measured and the result
  // is 0.
  if (angle > 93) {
    angle -= 90;
    return 1;
  }
  if (angle < 87) {
    angle = 90 - angle;
    return 2;
  }
  return 0;
}

int wsec_attached(const WtElm& w, const Wtjt* joints, double& n, double m[2]) {
  n = 0, m[0] = m[1] = 0;
  const int32_t half = w.length / 2;
  int32_t acc = 0;
  const int count = joints ? std::min<int>(w.joint_count, kWtjtMax) : 0;
  const auto attached = [&](const WlElm& el, int x, int y, int s, uint16_t bit, int pair) {
    if (!(el.BTS & bit)) return;
    const int tx = el.TP[pair][0], ty = el.TP[pair][1];
    if (!segment(tx, ty, s)) return;
    const WlElm& a = *ELMS(static_cast<int16_t>(tx), static_cast<int16_t>(ty), static_cast<int16_t>(s));
    const int na = elm_pieces(&a);
    if (na == 0) return;
    const bool end = el.EBIT & bit;
    const ElmPiece& p = a.ELM[end ? na - 1 : 0];
    KwKjc k{};
    if (p.FRD < 0 || p.FRD >= wfc_rcnt(F_KW_KJC) || wfc_read(F_KW_KJC, p.FRD, 1, &k) == -1) return;
    double angle = 0;
    const int r = wsec_angle(x, y, s, tx, ty, end, angle);
    int32_t offset = 0;
    if (r != 0) {
      // Half the column length projected on the wall, in mm: 30 degrees and BZ[0] = 1.0 give 250,
      // turned negative when r is 1.
      const double v = std::sin(angle / kSecPropsDegree) * k.BZ[0] * 1000 / 2;
      offset = static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5);
      if (r == 1) offset = -offset;
    }
    const double share = k.N_T * 0.25;
    n += share;
    // Lever from mid-wall in whole cm: length 4000, acc = 0 and no offset give 200, so N_T = 100
    // adds a share of 25 and moments of 5000 and -5000.
    const int32_t lever = (half - (acc + offset)) / 10;
    m[0] += lever * share;
    m[1] -= lever * share;
  };
  for (int i = 0; i < count; ++i) {
    const Wtjt& j = joints[i];
    if (!segment(j.x, j.y, j.level)) continue;
    const WlElm& el = *ELMS(j.x, j.y, j.level);
    const int np = elm_pieces(&el);
    if (j.piece < 0 || j.piece >= np) continue;
    if (j.piece == 0) {
      // acc is the position along the wall, so start attachments are taken before it grows and end
      // attachments after the last piece is added.
      attached(el, j.x, j.y, j.level, 0x2, 1);
      attached(el, j.x, j.y, j.level, 0x1, 2);
    }
    acc += el.ELM[j.piece].OT[0];
    if (j.piece == 0) acc += el.WSID[0];
    if (j.piece == np - 1) acc += el.WSID[1];
    if (i == count - 1 && j.piece == np - 1) {
      attached(el, j.x, j.y, j.level, 0x20, 8);
      attached(el, j.x, j.y, j.level, 0x10, 9);
    }
  }
  return 0;
}
