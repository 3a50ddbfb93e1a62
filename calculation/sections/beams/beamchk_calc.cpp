// Beam section check: bending with the required bars, shear with the ultimate moments, and
// bond.
#include <algorithm>
#include <cmath>

#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "common/storage/wfc_paths.h"

namespace {

// Checks a beam at each position and load case, leaving its results in one shared BeamWork.
// Bending comes first: it settles the tension side, the moment, the bar ratio and the bar
// perimeters of each BeamCase. Shear then reads these, together with the largest bar areas that
// beamchk_checks gathers between the two steps, to get the design shear and the capacity. The two
// bond checks come last because they need both the perimeters from bending and the shears.
// Failures are collected as bits and flags in BeamWork, from which the result record is filled.
constexpr double kN = 15;            // Young's modulus ratio
constexpr double kZero = 0.00001;
constexpr double kLowRatio = 0.004;  // long-term tension ratio below which 4/3 of M is checked
constexpr double kRaise = 4.0 / 3.0;
constexpr double kPtMax = 0.04;
// Step sizes of the searches in beam_bend_required: a coarse walk brackets the answer and a fine
// one settles it. The second pair steps the compression ratio in the same way.
constexpr double kCoarse = 0.0001, kFine = 0.000005;
constexpr double kGammaCoarse = 0.1, kGammaFine = 0.05;

bool small(double v) { return std::fabs(v) <= kZero; }
int other(int side) { return 1 - side; }

// Factor shared by beam_c1 and beam_c2, so the two differ only in which material's stress sets the
// limit.
double bracket(double gamma, double xn1, double dc1) {
  return (1 - xn1) * (3 - xn1) - gamma * (xn1 - dc1) * (3 * dc1 - xn1);
}

// The concrete of the case: allowable compression, shear and bond by duration.
bool long_term(int c) { return c == 0; }
// Only case 0 takes long-term strengths; the snow case, 3, takes short-term ones like the seismic
// cases 1 and 2.
double fc_of(const BeamWork& w, int c) { return long_term(c) ? w.concrete->compression_long : w.concrete->compression_short; }
double ft_of(const BeamWork& w, int c) { return long_term(c) ? w.main_steel->ft_long : w.main_steel->ft_short; }

}  // namespace

// Neutral axis depth as a share of d, from the tension ratio pt, the compression-to-tension bar
// ratio gamma and the compression cover share dc1. With pt 0.01, gamma 0 and any dc1, npt is 0.15,
// the root is 3.786 and the result about 0.418. A vanishing npt skips the division and gives
// practically zero.
double beam_xn1(double pt, double gamma, double dc1) {
  const double npt = kN * pt;
  double root = 0;
  if (!small(npt)) {
    const double r = (1 + gamma) * (1 + gamma) + (2 / npt) * (1 + gamma * dc1);
    root = r < 0 ? 0 : std::sqrt(r);
  }
  return npt * (root - (1 + gamma));
}

// Moment over b d² at which the concrete reaches fc. Zero steel gives 0, which also keeps xn1 out
// of the divisor.
double beam_c1(double pt, double gamma, double dc1, double fc) {
  const double xn1 = beam_xn1(pt, gamma, dc1);
  if (pt <= 0 || small(xn1)) return 0;
  return kN * pt * fc / (3 * xn1) * bracket(gamma, xn1, dc1);
}

// Moment over b d² at which the tension steel reaches ft; the smaller of this and beam_c1 is the
// section's capacity.
double beam_c2(double pt, double gamma, double dc1, double ft) {
  const double xn1 = beam_xn1(pt, gamma, dc1);
  if (small(pt) || small(xn1)) return 0;
  return pt * ft / (3 * (1 - xn1)) * bracket(gamma, xn1, dc1);
}

// Finds the ratio ptb at which concrete and steel reach their limits together, and returns the
// capacity there. With gamma 0, fc 100 and ft 1500, k is 2, X is 60 and ptb is 1/60; xn1 is then
// 0.5, and beam_c1 and beam_c2 both give 20.83. ptb stays 0 when fc or X is practically zero.
double beam_balanced(double gamma, double dc1, double fc, double ft, double& ptb) {
  ptb = 0;
  if (small(fc)) {
    wfc_log("(c3)fc=Zero\n");
    return 0;
  }
  const double k = ft / (kN * fc) + 1;
  const double X = ((gamma * dc1 + 1) * (ft / fc) - (1 - dc1) * gamma * kN) * 2 * k;
  if (small(X)) return 0;
  ptb = 1 / X;
  const double xn1 = beam_xn1(ptb, gamma, dc1);
  if (small(1 - xn1)) return 0;
  return beam_c2(ptb, gamma, dc1, ft);
}

void beam_bend_check(BeamWork& w, int i, int c, double fc, double ft, double d, double dc) {
  BeamCase& k = w.c[i][c];
  const double at = k.area[k.side], ac = k.area[other(k.side)];
  // Compression bars beyond the tension area are not counted, so gamma stays within 0 to 1.
  k.gamma = at > 0 ? std::min(ac / at, 1.0) : 0.0;
  k.pt = at / (w.b * d);
  const double dc1 = dc / d;
  const double C = std::min(beam_c1(k.pt, k.gamma, dc1, fc), beam_c2(k.pt, k.gamma, dc1, ft));
  double M = k.M;
  if (c == 0 && k.pt < kLowRatio) {
    M *= kRaise;
    w.low_ratio[i] = 1;
  }
  // The raise to 4/3 touches only the demand M; Ma is the plain capacity, and k.M keeps the
  // unraised moment for the shear span ratio.
  k.Ma = C * w.b * d * d;
  k.bend_ng = C < M / (w.b * d * d);
  if (k.bend_ng) {
    // Two bits a position, one a side: position 1 with side 1 sets bit 3, value 8.
    const auto bit = static_cast<uint8_t>(1 << (2 * i + k.side));
    w.bend_bits |= bit;
    w.bend_case_bits[c] |= bit;
  }
  for (int s = 0; s < 2; ++s)
    k.perimeter[s] = rbar_perim_s(k.bars[s][0], k.D1) + rbar_perim_s(k.bars[s][1], k.D2);
}

void beam_bend_required(BeamWork& w, int i, int c, double fc, double ft, double d, double dc) {
  BeamCase& k = w.c[i][c];
  const double dc1 = dc / d;
  const double gamma0 = w.concrete->kind == 1 ? 0.2 : 0.4;
  // Finds pt and gamma for a demand mreq by comparing it with the balanced capacities at gamma0
  // and at equal bars. Below both the steel limit decides, above both the concrete limit, and
  // between them gamma itself is searched.
  auto solve = [&](double mreq, double& pt, double& gamma) {
    double ptb0 = 0, ptb1 = 0;
    const double Cb0 = beam_balanced(gamma0, dc1, fc, ft, ptb0);
    const double Cb1 = beam_balanced(1.0, dc1, fc, ft, ptb1);
    if (mreq < Cb0) {
      // The steel governs: walk down from the balanced ratio, one step back, then finer.
      gamma = gamma0;
      pt = ptb0;
      auto C2 = [&] { return beam_c2(pt, gamma, dc1, ft); };
      while (pt > 0 && C2() > mreq) pt = std::max(pt - kCoarse, 0.0);
      // Stepping back above the demand before the fine walk, and once more after it, leaves pt on
      // the side that satisfies mreq.
      if (C2() < mreq) {
        pt += kCoarse;
        while (pt > 0 && C2() > mreq) pt = std::max(pt - kFine, 0.0);
        if (C2() < mreq) pt += kFine;
      }
    } else if (mreq > Cb1) {
      // The concrete governs even with equal bars: walk up from the balanced ratio.
      gamma = 1.0;
      pt = ptb1;
      auto C1 = [&] { return beam_c1(pt, gamma, dc1, fc); };
      while (pt < kPtMax && C1() < mreq) pt += kCoarse;
      if (C1() >= mreq) {
        pt -= kCoarse;
        while (pt < kPtMax && C1() < mreq) pt += kFine;
      }
      // A demand still unmet at 4% ends here, so the required area is then a cap and not a
      // solution.
      pt = std::min(pt, kPtMax);
    } else {
      // Between: the balanced state of the compression ratio that reaches the demand.
      double ptb = 0;
      gamma = gamma0;
      while (gamma <= 1.0 + kZero && beam_balanced(gamma, dc1, fc, ft, ptb) < mreq) gamma += kGammaCoarse;
      // If gamma 0.5 falls short and 0.6 suffices, this returns to 0.5 and the fine walk tries
      // 0.5, 0.55 and then 0.6. ptb holds the ratio from the last beam_balanced call, which is why
      // pt is read after the loop.
      gamma -= kGammaCoarse;
      while (gamma <= 1.0 + kGammaFine && beam_balanced(gamma, dc1, fc, ft, ptb) < mreq) gamma += kGammaFine;
      pt = ptb;
    }
  };
  const double bd2 = w.b * d * d;
  double pt = 0, gamma = 0;
  solve(k.M / bd2, pt, gamma);
  // Long-term steel is the smaller of two: the ratio for M, at least 0.4%, and the ratio for 4/3
  // of M. Ratios of 0.24% and 0.32% give 0.32%; 0.35% and 0.47% give 0.4%; 0.6% and 0.8% give
  // 0.6%. gamma always travels with the ratio chosen.
  if (c == 0) {
    const double ptmin = pt <= kLowRatio ? kLowRatio : pt, gamma_min = gamma;
    solve(kRaise * k.M / bd2, pt, gamma);
    if (!(pt < ptmin)) pt = ptmin, gamma = gamma_min;
  }
  const double tension = pt * w.b * d;
  k.required[k.side] = tension;
  k.required[other(k.side)] = gamma * tension;
}

// Must run before the shear of the same case, which reads k.side, k.M and k.pt. M is a reference,
// so a zero moment is replaced in BeamWork itself and counts as side 0.
void beamchk_bending(BeamWork& w, int i, int c) {
  double& M = w.M[i][c];
  if (M == 0) M = kZero;
  BeamCase& k = w.c[i][c];
  const double fc = fc_of(w, c), ft = ft_of(w, c);
  k.side = M >= 0 ? 0 : 1;
  // From kN m to N cm, matching strengths in N/cm² and lengths in cm.
  k.M = std::fabs(M) * 100000;
  // The cover is that of the opposite side, where the compression bars lie.
  const double d = w.depth[i][k.side], dc = w.cover[i][other(k.side)];
  beam_bend_required(w, i, c, fc, ft, d, dc);
  beam_bend_check(w, i, c, fc, ft, d, dc);
}

// Ultimate end moments from the largest bar areas, ordered left top, left bottom, right top, right
// bottom. Each sum pairs one end's bottom with the other end's top, as they act together when the
// beam sways one way, plus the slab bars.
void beam_ult_moments(BeamWork& w) {
  const double sy = w.main_steel->ft_short;
  auto mu = [&](int i, int side) { return 0.9 * sy * w.largest[i][side] * w.d * w.g0; };
  w.Mu[0] = mu(0, kBeamTop), w.Mu[1] = mu(0, kBeamBottom), w.Mu[2] = mu(2, kBeamTop), w.Mu[3] = mu(2, kBeamBottom);
  w.Mus = beamchk_slab_moment(w);
  w.sum_Mu[0] = w.Mu[1] + w.Mu[2] + w.Mus;
  w.sum_Mu[1] = w.Mu[0] + w.Mu[3] + w.Mus;
  const double lt = w.Mu[0], lb = w.Mu[1], rt = w.Mu[2], rb = w.Mu[3];
  if (w.L > 0) {
    const double one = small(lb + rt) ? 0 : lb + rt, two = small(lt + rb) ? 0 : lt + rb;
    // Extends the face moment along the straight line to the node: faces of 300 and 200, a_left 30
    // and L 500 give 300 + 500 × 30 / 500 = 330.
    w.Mu_nodes[0] = lt + two * w.a_left / w.L;
    w.Mu_nodes[1] = lb + one * w.a_left / w.L;
    w.Mu_nodes[2] = rt + one * w.a_right / w.L;
    w.Mu_nodes[3] = rb + two * w.a_right / w.L;
  } else {
    std::copy(w.Mu, w.Mu + 4, w.Mu_nodes);
  }
}

void beamchk_shear(BeamWork& w, int i, int c) {
  BeamCase& k = w.c[i][c];
  const BeamOptions& o = beamchk_options();
  k.Q = std::fabs(w.Q[i][c]) * 1000;
  const double aw = rbar_area_s(k.stirrup_legs, k.stirrup_size);
  k.pt_shear = k.area[k.side] / (w.b_shear * w.d);
  // Computed once, at the first seismic case of the first position; the later positions and case 2
  // reuse sum_Mu, so position 0 has to come first.
  if (i == 0 && c == 1) beam_ult_moments(w);
  if (c == 0 || c == 3) {
    k.QD = k.Q;
  } else {
    const double s = c == 1 ? 1 : -1;
    const double v0 = w.v0_given ? w.v0[i]
                      : i == 0   ? w.load.CQM_K[kj_cqm::q_i]
                      : i == 2   ? w.load.CQM_K[kj_cqm::q_j]
                                 : (w.load.CQM_K[kj_cqm::q_i] + w.load.CQM_K[kj_cqm::q_j]) / 2.0;
    const double per_span = small(w.L) ? 0 : w.sum_Mu[c - 1] / w.L;
    // QD1 adds the shear of the ultimate end moments to v0; QD2 adds the factored seismic shear to
    // the long-term shear. Case 2 reverses the sign of the added part.
    const double QD1 = std::fabs(v0 * 1000 + s * per_span);
    const double QD2 = std::fabs(w.Q[i][0] * 1000 + s * o.shear_factor[w.dir] * w.QE * 1000);
    switch (o.shear_method[w.dir]) {
      case 0: k.QD = QD1 < QD2 ? QD1 : QD2; break;
      case 1: k.QD = QD1; break;
      case 2: k.QD = QD2; break;
      default: k.QD = 0; break;
    }
  }
  const double Qd = k.Q * w.d;
  const double ratio = small(Qd) ? -1 : k.M / Qd;
  const bool allowable_form = c == 0 || o.short_term_shear == 1;
  if (c == 3) {
    k.alpha = 1;
  } else if (allowable_form) {
    // A ratio M/(Qd) of 1 or less gives 2, and 3 or more gives 1. Without shear the ratio is
    // marked -1 and takes the upper bound.
    k.alpha = ratio < 0 ? 2 : std::clamp(4 / (ratio + 1), 1.0, 2.0);
    if (c != 0) w.ultimate_shear = 0;
  } else {
    k.alpha = ratio < 0 ? 3 : std::clamp(ratio, 1.0, 3.0);
    w.ultimate_shear = 1;
  }
  // The factor 10 goes with a pitch in mm beside a width in cm: area 1.5, width 30 and pitch 100
  // give 0.005.
  k.pw = k.stirrup_pitch > 0 ? aw / (w.b * k.stirrup_pitch) * 10 : 0;
  // Allowable shear with the stirrup ratio held within its limits.
  const double pw_max = o.stirrup_upper[w.dir] / 100, pw_min = o.stirrup_lower[w.dir] / 100;
  // The held ratio replaces k.pw, so the capacity below uses it, and the flags tell the record
  // that it was changed.
  if (k.pw > pw_max) k.pw = pw_max, w.pw_cut = 1;
  if (k.pw < pw_min) k.pw = pw_min, w.pw_raised = 1;
  const double j = 7 * w.d / 8;
  const bool lt = long_term(c);
  if (c == 0 || o.short_term_shear == 1) {
    const double wft = lt ? w.stirrup_steel->stress24 : w.stirrup_steel->stress28;
    const double fs = lt ? w.concrete->shear_long : w.concrete->shear_short;
    k.Qa = (0.5 * wft * (k.pw - 0.002) + k.alpha * fs) * w.b * j;
  } else {
    const double swy = lt ? w.stirrup_steel->ft_long : w.stirrup_steel->ft_short;
    k.Qa = (0.053 * std::pow(k.pt, 0.23) * (w.concrete->strength + 1800) / (k.alpha + 0.12) + 8.5 * std::sqrt(k.pw * swy)) * w.b * j;
  }
}

// Solves the short-term capacity formula for the stirrup ratio that carries QD, with a floor of
// 0.002. In the allowable form, QD/bj 17, alpha 1, fs 11 and wft 3000 give 6 / 1500 + 0.002 =
// 0.006.
double beam_shear_required(const BeamWork& w, int i, int c) {
  const BeamCase& k = w.c[i][c];
  const double j = 7 * w.d / 8, bj = w.b * j;
  const double fs = w.concrete->shear_short, wft = w.stirrup_steel->stress28, swy = w.stirrup_steel->ft_short;
  double pw = 0;
  if (beamchk_options().short_term_shear == 1) {
    if (!small(bj) && !small(0.5 * wft)) pw = (k.QD / bj - k.alpha * fs) / (0.5 * wft) + 0.002;
  } else {
    const double Qc = small(k.alpha + 0.12) ? 0 : 0.053 * std::pow(k.pt_shear, 0.23) * (w.concrete->strength + 1800) / (k.alpha + 0.12);
    if (!small(bj) && swy != 0) pw = std::pow((k.QD / bj - Qc) / 8.5, 2) / swy;
  }
  return std::max(pw, 0.002);
}

void beam_shear_check(BeamWork& w, int i, int c) {
  BeamCase& k = w.c[i][c];
  // Without a pitch no shear verdict is given and no bit is set.
  if (k.stirrup_pitch <= 0) return;
  k.shear_ng = std::fabs(k.Qa) < std::fabs(k.QD);
  if (!k.shear_ng) return;
  const auto bit = static_cast<uint8_t>(1 << i);
  w.shear_bits |= bit;
  w.shear_case_bits[c] |= bit;
  if (c <= 2) k.pw_required = beam_shear_required(w, i, c);
}

// Compares the bar perimeter needed for QD with the one placed, side by side. Needs the perimeters
// from beam_bend_check and QD from beamchk_shear.
void beam_bond(BeamWork& w) {
  const BeamOptions& o = beamchk_options();
  for (int i = 0; i < kBeamPositions; ++i) {
    double placed[2] = {};
    for (const BeamCase& k : w.c[i])
      for (int s = 0; s < 2; ++s) placed[s] = std::max(placed[s], k.perimeter[s]);
    for (int c = 0; c < kBeamCases; ++c) {
      if (c == 3 && !o.snow) continue;
      BeamCase& k = w.c[i][c];
      const bool lt = long_term(c);
      const double fa[2] = {lt ? w.concrete->bond_top_long : w.concrete->bond_top_short, lt ? w.concrete->bond_long : w.concrete->bond_short};
      const double ft = ft_of(w, c);
      const double psi1 = rbar_perim_s(1, k.D1);
      for (int s = 0; s < 2; ++s) {
        const double j = w.arm[i][s];
        k.psi_required[s] = fa[s] * j == 0 ? 0 : std::fabs(k.QD) / (fa[s] * j);
        if (k.psi_required[s] <= placed[s]) continue;
        k.bond_ng = true;
        const double div = 0.8 * fa[s] * placed[s];
        k.anchorage[s] = div == 0 ? 0 : ft * k.area[s] / div + std::min(j, 50.0);
        // Truncating and adding one rounds up: 23.4 needed with 6 a bar gives 4. An exact multiple
        // also gains a bar.
        k.count[s] = psi1 == 0 ? 0 : static_cast<int32_t>(k.psi_required[s] / psi1) + 1;
      }
      // bond_method decides which bond check can fail the beam: 0 this one, otherwise
      // beam_bond_anchorage. Both still fill in their figures.
      if (k.bond_ng && o.bond_method == 0) w.bond_fail = 1;
    }
  }
}

void beam_bond_anchorage(BeamWork& w) {
  const BeamOptions& o = beamchk_options();
  const double Fc = w.concrete->strength;
  for (int i = 0; i < kBeamPositions; ++i) {
    bool crack = false;
    for (int c = 1; c <= 2; ++c) {
      const BeamCase& k = w.c[i][c];
      const double j = w.j;
      // crack_test 0 uses only this test, 1 only the next, and other values both, where either one
      // is enough.
      if (o.crack_test != 1 && w.concrete->shear_short * k.alpha * w.b * j < k.Q) crack = true;
      if (o.crack_test != 0 && !small(k.Q * w.d) &&
          0.065 * 0.72 * (Fc / 100 + 50) / (k.M / (k.Q * w.d) + 1.7) * w.b * j * 100 < k.Q)
        crack = true;
    }
    w.crack[i] = crack ? 1 : 0;
    // A crack lengthens la by half of d, but the depth is taken off again below: L 600 and d 60
    // give 330, leaving 270 at a depth of 60, against 300 uncracked.
    w.la[i] = crack ? (w.L + w.d) / 2 : w.L / 2;
    const double Q[2] = {w.c[i][0].Q, std::max(w.c[i][1].QD, w.c[i][2].QD)};
    const double sigma[2] = {static_cast<double>(w.main_steel->ft_long), static_cast<double>(w.main_steel->ft_short)};
    const double bond[2][2] = {{w.concrete->bond_top_long, w.concrete->bond_long}, {w.concrete->bond_top_short, w.concrete->bond_short}};
    for (int t = 0; t < 2; ++t)
      for (int s = 0; s < 2; ++s) {
        double psi = 0;
        for (const BeamCase& k : w.c[i]) psi = std::max(psi, k.perimeter[s]);
        const double fb = bond[t][s] / 100;
        w.fb[t][s] = fb;
        const double j = w.arm[i][s];
        double& tau = w.tau[i][t][s][0];
        double& tau_d = w.tau[i][t][s][1];
        uint8_t* marks = w.bond_marks[i][t][s];
        // No bars on the side, or no length left beyond the depth past a crack: the bond
        // cannot be had, and the check fails rather than divide by zero.
        if (psi * j == 0) {
          tau = 0;
          marks[0] = Q[t] > 0 ? 1 : 0;
        } else {
          tau = Q[t] / (psi * 10 * j * 10);
          marks[0] = fb < tau ? 1 : 0;
        }
        const double length = w.la[i] - (crack ? w.depth[i][s] : 0);
        if (length <= 0) {
          tau_d = 0;
          marks[1] = 1;
        } else {
          // Stress needed to anchor a bar over the length, its area over perimeter being D1/4.
          // With sigma 21600, D1 25 and length 270 it is 216 × 25 / 10800 = 0.5, which passes if
          // 0.8 fb is at least that.
          tau_d = (sigma[t] / 100) * w.c[i][0].D1 / (length * 4 * 10);
          marks[1] = 0.8 * fb < tau_d ? 1 : 0;
        }
        if (o.bond_method != 0 && (marks[0] || marks[1])) w.bond_fail = 1;
      }
  }
}
