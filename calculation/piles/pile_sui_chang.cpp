// Chang's solution of a pile on an elastic foundation under a horizontal force at its head:
// the coefficients of the last pile set up, the response at a depth, the depth of the largest
// moment, the slot's results, its depth table and the check against the allowable moment.
// Lengths in cm, forces in kgf, moduli in kgf/cm2 inside; t, t m and m in the records.
#include <cmath>

#include "calculation/piles/pile_material.h"
#include "calculation/piles/pile_sui.h"
#include "calculation/piles/sections/pile_allow.h"
#include "calculation/piles/sections/pilesec_prc.h"
#include "calculation/piles/sections/pilesec_sc.h"

namespace {

constexpr double kLongPile = 3.0;      // beta l from which a pile is long
constexpr double kTonToKgf = 1000.0;
constexpr double kKgfCmToTm = 100000.0;
constexpr int kTableNodes = kFtsigNodes;

// The slot's values as the formulas take them.
struct Pile {
  double beta, beta_l, h, e, i, alpha, l;
};

Pile pile_of(int d, int k, const PileSuiWork& w) {
  const FtsSuiRecord& f = w.fts_sui;
  return Pile{f.beta[k], f.beta_l[k], f.q_pile[d][k] * kTonToKgf, f.modulus[k] * kTonToKgf, f.inertia[k],
              f.alpha_r[d], f.length * 100.0};
}

// The four bracketed sums of the response at z; a term whose coefficients are both zero is
// left out so that a long pile's vanishing e^z terms stay finite.
struct Terms {
  double y, theta, m, q;
};
Terms terms(double z) {
  const double* c = pile_sui_state().c;
  const double cz = std::cos(z), sz = std::sin(z);
  Terms t{0, 0, 0, 0};
  if (c[0] != 0 || c[1] != 0) {
    const double ez = std::exp(z);
    t.y += ez * (c[0] * cz + c[1] * sz);
    t.theta += ez * ((c[0] + c[1]) * cz + (c[1] - c[0]) * sz);
    t.m += ez * (c[1] * cz - c[0] * sz);
    t.q += ez * ((c[1] - c[0]) * cz - (c[1] + c[0]) * sz);
  }
  const double emz = std::exp(-z);
  t.y += emz * (c[2] * cz + c[3] * sz);
  t.theta -= emz * ((c[2] - c[3]) * cz + (c[2] + c[3]) * sz);
  t.m -= emz * (c[3] * cz - c[2] * sz);
  t.q += emz * ((c[2] + c[3]) * cz - (c[2] - c[3]) * sz);
  return t;
}

// Shear at depth x (cm) for a head force h in any unit.
double shear_at(double x, double h, double beta) { return h / 2 * terms(beta * x).q; }

// Bisection of [lo, hi] for the zero of the shear; true when found.
bool zero_shear(double lo, double hi, double h, double beta, double& mid) {
  double q = 0;
  for (int n = 0; n < 20; ++n) {
    mid = (lo + hi) / 2;
    q = shear_at(mid, h, beta);
    if (hi - lo <= 0.001 || std::fabs(q) <= 0.001) break;
    if (q > 0)
      lo = mid;
    else
      hi = mid;
  }
  return std::fabs(q) <= 0.001;
}

double moment_tm(int d, int k, const PileSuiWork& w, double x) {
  double y, theta, m, q;
  pile_sui_at(d, k, w, x, y, theta, m, q);
  return m / kKgfCmToTm;
}

}  // namespace

int pile_sui_coef(int d, int k, PileSuiWork& w, int ct, double& y0, double& theta0, double& m0, double& stiffness) {
  const Pile p = pile_of(d, k, w);
  const double bl = p.beta_l;
  const double wv = std::exp(-2 * bl), u = std::exp(-4 * bl), v = std::cos(2 * bl), r = std::sin(2 * bl);
  const double sh = std::sinh(bl), ch = std::cosh(bl), s = std::sin(bl), c = std::cos(bl);
  const bool long_pile = bl >= kLongPile;

  double f = 1;
  if (!long_pile) {
    const double pp = sh * ch + s * c;
    f = ct == 1 ? pp / (sh * sh + c * c) : (sh * sh + s * s) / pp;
  }
  double den, e[4], q[4];
  switch (ct) {
    case 0:
      den = u + 1 - 2 * wv * (2 - v);
      e[0] = wv * (1 - r) - u;
      q[0] = wv * (v + r) - u;
      e[1] = -wv * (1 - v);
      q[1] = wv * (2 - v + r) - u;
      e[2] = 1 - wv * (r + 1);
      q[2] = wv * (v - r) - 1;
      e[3] = -wv * (1 - v);
      q[3] = 1 - wv * (2 - v - r);
      break;
    case 1:
      den = -(1 - 2 * wv * r - u);
      e[0] = wv * v - u;
      q[0] = -wv * (v - r) - u;
      e[1] = wv * r;
      q[1] = -wv * (v + r) - u;
      e[2] = wv * v - 1;
      q[2] = wv * (v + r) + 1;
      e[3] = wv * r;
      q[3] = wv * (r - v) - 1;
      break;
    case 2:
      den = u + 2 * wv * (v + 2) + 1;
      e[0] = -wv * (r + 1) - u;
      q[0] = wv * (v + r) - u;
      e[1] = wv * (v + 1);
      q[1] = -wv * (v + 2 - r) - u;
      e[2] = wv * (1 - r) + 1;
      q[2] = wv * (v - r) - 1;
      e[3] = wv * (v + 1);
      q[3] = wv * (r + v + 2) + 1;
      break;
    default:
      return -1;  // no such end condition
  }
  if (den == 0 || !std::isfinite(f)) return -1;
  double* cc = pile_sui_state().c;
  for (int i = 0; i < 4; ++i) cc[i] = (2 * e[i] + p.alpha * f * q[i]) / den;

  double a = 1, b = 1, cf = 1, df = 1;
  if (!long_pile) {
    const double area = sh * sh + s * s, dm = sh * ch - s * c, dp = sh * ch + s * c;
    b = area / dp;
    switch (ct) {
      case 0:
        a = df = area / (sh * sh - s * s);
        cf = dm / (sh * sh - s * s);
        break;
      case 1:
        // The head rotation of a pile pinned at its tip: D+/D-, the same ratio the response
        // coefficients give at the head.
        a = dp / dm;
        df = dp / dm;
        cf = area / dm;
        b = dp / (c * c + sh * sh);
        break;
      default:
        a = df = area / (ch * ch + c * c);
        cf = dm / (ch * ch + c * c);
        break;
    }
  }
  const double b3 = p.beta * p.beta * p.beta, b2 = p.beta * p.beta;
  y0 = p.h / (4 * p.e * p.i * b3) * (2 * cf - p.alpha * df * b);
  theta0 = p.h / (2 * p.e * p.i * b2) * (1 - p.alpha) * a;
  m0 = p.alpha * p.h / (2 * p.beta) * b;
  if (!std::isfinite(y0) || !std::isfinite(theta0) || !std::isfinite(m0)) return -1;
  stiffness = p.h == 0 || y0 == 0 ? 0 : p.h / y0;
  if (!long_pile) {
    w.fts_sui.c_y0[d][k] = static_cast<float>(2 * cf - p.alpha * df * b);
    w.fts_sui.c_m0[d][k] = static_cast<float>(p.alpha * b);
  }
  return 0;
}

int pile_sui_stiff(int d, int k, PileSuiWork& w, double& stiffness) {
  const FtsSuiRecord& f = w.fts_sui;
  if (f.beta[k] == 0) return -1;
  const int ct = f.beta_l[k] >= kLongPile ? 1 : w.end_condition;
  double y0, theta0, m0;
  return pile_sui_coef(d, k, w, ct, y0, theta0, m0, stiffness);
}

int pile_sui_at(int d, int k, const PileSuiWork& w, double x, double& y, double& theta, double& m, double& q) {
  const Pile p = pile_of(d, k, w);
  const Terms t = terms(p.beta * x);
  const double b2 = p.beta * p.beta, b3 = b2 * p.beta;
  y = p.h / (4 * p.e * p.i * b3) * t.y;
  theta = p.h / (4 * p.e * p.i * b2) * t.theta;
  m = p.h / (2 * p.beta) * t.m;
  q = p.h / 2 * t.q;
  return 0;
}

double pile_sui_mmax_depth(int, double l, double h, double beta) {
  double mid = 0;
  if (!zero_shear(0, l / 2, h, beta, mid)) zero_shear(l / 2, l, h, beta, mid);
  return mid;
}

int pile_sui_calc(int d, int k, PileSuiWork& w) {
  FtsSuiRecord& f = w.fts_sui;
  if (f.beta[k] == 0) return -1;
  const Pile p = pile_of(d, k, w);
  const bool long_pile = p.beta_l >= kLongPile;
  if (long_pile) {
    f.c_y0[d][k] = static_cast<float>(2 - p.alpha);
    f.c_m0[d][k] = static_cast<float>(p.alpha);
    double rm = 0.2079, blm = 1.5707964;
    if (p.alpha != 1) {
      blm = std::atan(1 / (1 - p.alpha));
      rm = std::exp(-blm) * std::sqrt((1 - p.alpha) * (1 - p.alpha) + 1);
    }
    f.c_mmax[d][k] = static_cast<float>(rm);
    f.c_lm[d][k] = static_cast<float>(blm);
  }
  f.pile_class = long_pile ? 1 : 2;
  double stiffness = 0;
  if (pile_sui_stiff(d, k, w, stiffness) != 0) return -1;
  w.k_one[k] = stiffness;
  const double lm = pile_sui_mmax_depth(0, p.l, f.q_pile[d][k], p.beta);
  f.lm[d][k] = static_cast<float>(lm / 100);
  double y, theta, m, q;
  pile_sui_at(d, k, w, 0, y, theta, m, q);
  f.y0[d][k] = static_cast<float>(y);
  f.m_head[d][k] = static_cast<float>(m / kKgfCmToTm);
  pile_sui_at(d, k, w, lm, y, theta, m, q);
  f.m_max[d][k] = static_cast<float>(m / kKgfCmToTm);
  if (!long_pile && std::fabs(p.h) > 0.00001) {
    f.c_mmax[d][k] = static_cast<float>(m * 2 * p.beta / p.h);
    f.c_lm[d][k] = static_cast<float>(lm * p.beta);
  }
  double depth = 0;
  pile_sui_allow(d, k, 0, p.l, w, depth);
  f.ng_depth[d][k] = static_cast<float>(depth / 100);
  f.m_tip[d][k] = static_cast<float>(moment_tm(d, k, w, p.l));
  return 0;
}

void pile_sui_table(int d, int k, PileSuiWork& w) {
  FtsigRecord& t = w.depth[k];
  const double l = w.fts_sui.length * 100.0;
  const auto node = [&](int i, double x) {
    double y, theta, m, q;
    pile_sui_at(d, k, w, x, y, theta, m, q);
    FtsigNode& n = t.nodes[i];
    n.depth = static_cast<float>(x / 100);
    n.displacement = static_cast<float>(y);
    n.rotation = static_cast<float>(theta);  // already an angle in radians
    n.moment = static_cast<float>(m / kKgfCmToTm);
    n.shear = static_cast<float>(q / kTonToKgf);
  };
  for (int i = 0; i < kTableNodes; ++i) node(i, i * l / kTableNodes);
  node(0, 0);
  node(kTableNodes - 1, l);
  t.node_count = kTableNodes;
  t.length = w.fts_sui.length;
}

int pile_sui_allow(int d, int k, double lower, double upper, PileSuiWork& w, double& depth) {
  depth = 0;
  const FtsSuiRecord& f = w.fts_sui;
  const int type = k < kFtsSuiKinds ? f.pile_type[k] : 0;
  const PileMaterialRecord& mat = w.mat[k];
  // The section carries its allowable moment at the axial force of one pile, as the section
  // check takes it: the point's force shared by its piles.
  const double n_l = f.hon[k] > 0 ? w.n_long[k] / f.hon[k] : 0;
  const double* n_pile = w.n_pile_bounds[d][k];
  double ma[2] = {0, 0};
  int bounds = 1;
  switch (type) {
    case kPilePhcDriven:
    case kPilePhcEmbedded:
    case kPileNodular:
      ma[0] = pile_pc_allow_at(f.kei[k], mat.fc_s, mat.ft_s, w.area[d][k], w.inertia[d][k], mat.sigma_e,
                               n_pile[0] * kTonToKgf, n_pile[1] * kTonToKgf);
      break;
    case kPileSteel: {
      const double corrosion[2] = {w.corrosion_out[k], w.corrosion_in[k]};
      pile_pipe_allow(f.kei[k], f.thickness[k], corrosion, mat.sc_s, mat.sb_s, mat.st_s, ma[0], ma[1]);
      bounds = 2;
      break;
    }
    case kPileSc:
      pilesec_sc_allow(f.kei[k] / 10, w.ts[k] / 10, f.thickness[k] / 10, n_l * kTonToKgf, w.ec[k] * kTonToKgf,
                       w.e2[k] * kTonToKgf, mat.fc_s, mat.st_s, mat.sc_s, w.corrosion_out[k], ma[0]);
      break;
    case kPilePrc: {
      PrcSectionRecord prc = w.prc[k];
      prc.nt = n_l * kTonToKgf;
      prc.fc_limit = mat.fc_s;
      pilesec_cap_search2(prc);
      ma[0] = prc.m / kKgfCmToTm;
      break;
    }
    default:
      return 0;  // cast-in-place and TB sections are not compared
  }
  int fails = 0;
  for (int n = 0; n < 10 && upper - lower > 0.000001; ++n) {
    const double x = (lower + upper) / 2;
    const double m = std::fabs(moment_tm(d, k, w, x));
    bool fail = false;
    for (int b = 0; b < bounds; ++b) fail = fail || std::fabs(ma[b]) < m;
    if (fail) {
      depth = x;
      fails = 1;
      lower = x;
    } else {
      upper = x;
    }
  }
  return fails;
}
