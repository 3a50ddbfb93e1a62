// Wall-column section check: the bending check with the required bars and the lever arm, the
// shear check with the design shear, the allowable shear and the required shear bars, and the
// bond checks of the end bars.
#include <algorithm>
#include <cmath>

#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/bars/rc_section.h"
#include "calculation/sections/columns/colchk.h"

namespace {

// Works out bending, shear and bond results for one wall column at several positions along its
// height and for several load cases. Forces, masters and the result record come through
// colchk_state(), while ColWork carries the geometry, the per-case results and the cursors p and c
// that the helpers read. Bending has to run before shear and bond, since it leaves the bar depth,
// the lever arm j and the end forces S. The shear pass fills the design shears and their codes, on
// which the verdict, the tension side and the bond checks depend.
constexpr double kPwMin = 0.002, kPwMax = 0.012;  // limits of a shear reinforcement ratio
constexpr double kAlphaMin = 1, kAlphaMax = 2;    // of the shear-span factor
constexpr double kMqdMin = 1, kMqdMax = 3;        // of M/(Q·d)
constexpr double kFlangeWidth = 1.5;              // be is at most this times t
constexpr double kAnchorArm = 50;                 // cm: the lever arm adds at most this
constexpr int kDouble = 2, kStaggered = 3;        // wall bar arrangements
constexpr double kKnCmToNCm = 1000;               // kN·cm to N·cm

const Mconc kNoConcrete{};
const Mtetsu kNoSteel{};

// x within lo..hi; a value that is not a number takes lo.
double limit(double x, double lo, double hi) {
  // The negated test is what catches NaN, since a comparison with it is false; written as x < lo
  // it would let NaN through to std::min.
  if (!(x >= lo)) return lo;
  return std::min(x, hi);
}

KwCdaw& rec() { return colchk_state().rec; }
const ColForces& forces() { return colchk_state().f; }
const Cdk& cdk() { return colchk_state().cdk; }

// The lookup goes by plan_level, the element's own level, and not by w.level. An index out of
// range gives a default record, so callers can use the reference without testing it.
const Mconc& concrete(const ColWork& w) {
  const ColchkState& st = colchk_state();
  const int32_t k = w.plan_level >= 0 && w.plan_level < static_cast<int32_t>(st.levels.size())
                        ? st.levels[static_cast<size_t>(w.plan_level)].concrete
                        : -1;
  return k >= 0 && k < st.concrete_count ? st.concrete[k] : kNoConcrete;
}

// The steel master of a 1-based number.
const Mtetsu& steel(int32_t number) {
  const ColchkState& st = colchk_state();
  return number >= 1 && number <= st.steel_count ? st.steel[number - 1] : kNoSteel;
}

// Case 0 is the long-term case and takes the long-term strength; the other cases share the
// short-term one.
double fc_of(const ColWork& w, int c) {
  const Mconc& m = concrete(w);
  return c == 0 ? m.compression_long : m.compression_short;
}
double ft_of(int32_t number, int c) {
  const Mtetsu& s = steel(number);
  return c == 0 ? s.ft_long : s.ft_short;
}

// Wall bars of an end: their count split between the two vertical sizes, the smaller size
// taking the larger share of an odd count; with one size all are of the first.
struct WallBars {
  int16_t first = 0, second = 0;  // counts of the first and the second size
};
// Seven bars of sizes 13 and 10 split into m1 = 3 and m2 = 4, giving three of 13 and four of 10.
// With equal sizes the first one takes the odd bar.
WallBars split_wall_bars(int count, int16_t size1, int16_t size2) {
  if (size2 == 0) return {static_cast<int16_t>(count), 0};
  const int16_t m1 = static_cast<int16_t>(count / 2), m2 = static_cast<int16_t>(count - m1);
  return size2 < size1 ? WallBars{m1, m2} : WallBars{m2, m1};
}

// Whether the wall bars of end e count with its end bars.
bool end_has_wall_bars(int e) { return cdk().end_wall_bars != 0 && rec().bar_counts[e][2] != 0; }

double position_L(const ColWork& w) { return w.pos[w.p].L; }
double position_t(const ColWork& w) { return w.pos[w.p].t; }

// Sums the area A and the yield-side force S = ft·area of both ends, then takes the end with the
// smaller force as the tension end. Its stress is the area-weighted mean: 6 cm² at 20000 and 2 cm²
// at 30000 N/cm² give 180000 / 8 = 22500.
void tension_bars(ColWork& w) {
  const KwCdaw& r = rec();
  ColCase& cs = w.cs[w.p][w.c];
  double A[2] = {}, S[2] = {};
  for (int e = 0; e < 2; ++e) {
    for (int v = 0; v < 2; ++v) {
      if (r.bar_counts[e][v] == 0) continue;
      const double a = rbar_area_s(r.bar_counts[e][v], r.bar_sizes[e][v]);
      A[e] += a;
      S[e] += ft_of(r.bar_steel[v], w.c) * a;
    }
    if (end_has_wall_bars(e)) {
      const WallBars m = split_wall_bars(r.bar_counts[e][2], r.bar_sizes[e][2], r.row3_second[e]);
      const double a = rbar_area_s(m.first, r.bar_sizes[e][2]) + rbar_area_s(m.second, r.row3_second[e]);
      A[e] += a;
      S[e] += ft_of(r.shear_bar_steel, w.c) * a;
    }
  }
  // The weaker end governs; on a tie end 1 is taken.
  const int e = S[1] <= S[0] ? 1 : 0;
  cs.tension_end = static_cast<int16_t>(e);
  cs.at = A[e];
  cs.ft = A[e] != 0 ? S[e] / A[e] : 0;  // no bars: no steel stress, so no allowable moment
  cs.size = r.bar_sizes[e][0];
  // colchk_ult_moments needs these sums later. They are overwritten on each pass, so what remains
  // after colchk_bending belongs to the last position and the last case, which is short-term.
  w.S[0] = S[0];
  w.S[1] = S[1];
}

// Needs cs.at and cs.ft from tension_bars and w.dt from colchk_bar_depth. N goes from kN to N and
// M from kN·m to N·cm, so that Ma and Md compare in the same unit.
void allowable_moment(ColWork& w) {
  ColCase& cs = w.cs[w.p][w.c];
  const double fc = fc_of(w, w.c), t = position_t(w), L = position_L(w);
  const double N = forces().N[w.c] * 1000.0;
  const double pt = num_is_zero(t * L) ? 0 : cs.at / (t * L);
  const double d1 = num_is_zero(L) ? 0 : w.dt / L;
  cs.Ma = t * L * L * rcsec_allowable_moment(fc, cs.ft, d1, pt, t, L, N);
  // Cases 1 and 2 can replace the general result by the smaller of two closed expressions. With N
  // = 600000 N, t = 20, L = 200, fc = 1500, pt = 0.003 and ft = 30000, eta is 0.1, R1 about 165
  // and R2 127.5, so Ma = 20·200²·127.5 = 1.02e8 N·cm.
  if (cdk().simple_moment != 0 && (w.c == 1 || w.c == 2) && !num_is_zero(t * L * fc)) {
    const double eta = N / (t * L * fc);
    const double R1 = fc * ((1.2 * eta + 1) / 15 + (1 - 1.2 * eta) * (40.0 / 3) * pt);
    const double R2 = 0.37 * N / (t * L) + 0.8 * pt * cs.ft;
    cs.Ma = t * L * L * std::min(R1, R2);
  }
  cs.Md = std::fabs(forces().M[w.p][w.c]) * 100000.0;
  cs.bend = !num_is_zero(cs.Md) && cs.Md > std::fabs(cs.Ma) ? 1 : 0;
}

// Turns the required steel ratio into an area and then into bars of the tension end's first size.
// The count and areas are cleared first, so a case that needs no steel leaves zeros.
void required_bars(ColWork& w) {
  ColCase& cs = w.cs[w.p][w.c];
  const double fc = fc_of(w, w.c), t = position_t(w), L = position_L(w);
  const double N = forces().N[w.c] * 1000.0;
  const double d1 = num_is_zero(L) ? 0 : w.dt / L;
  cs.pt_required = rcsec_required_pt(fc, cs.ft, cs.Md, d1, t, L, N);
  cs.area_required = cs.area_count = 0;
  cs.count = 0;
  if (cs.pt_required <= 0) return;
  cs.area_required = cs.pt_required * t * L;
  const double a1 = rbar_area_s(1, cs.size);
  if (num_is_zero(a1)) return;
  // Truncating and adding one means that an exact multiple gets one more bar as well: 10.2 cm²
  // with 2 cm² bars gives 6, and 10 cm² also gives 6.
  cs.count = static_cast<int32_t>(std::trunc(cs.area_required / a1)) + 1;
  cs.area_count = rbar_area_s(static_cast<int16_t>(cs.count), cs.size);
}

// The shear reinforcement ratio of the vertical (0) or horizontal (1) wall bars.
double shear_bar_ratio(int direction, const ColWork& w) {
  const KwCdaw& r = rec();
  // Vertical bars are related to the wall thickness w.t, horizontal ones to the thickness at the
  // current position.
  const double b = direction == 0 ? w.t : position_t(w);
  const int16_t size1 = r.shear_bar_sizes[direction == 0 ? 0 : 4], size2 = r.shear_bar_sizes[direction == 0 ? 1 : 5];
  double p = r.shear_bar_pitch[direction == 0 ? 0 : 2] / 10.0;
  int legs = r.shear_bar_type[0];
  // The arrangement number doubles as the number of bar rows, which holds for 1 and 2. A staggered
  // wall is instead counted as one row at half the pitch.
  if (legs == kStaggered) {
    legs = 1;
    p /= 2;
  }
  // x is the number of bars in 100 cm. A 200 mm pitch gives p = 20 and x = 5, hence 10 bars for a
  // double arrangement; if those make 7.1 cm² in an 18 cm wall, the ratio is 7.1 / 1800 = 0.0039.
  const double x = num_is_zero(p) ? 0 : 100 / p;
  const double area = size2 < 1 ? rbar_area_real(legs * x, size1)
                                : rbar_area_real(legs * x / 2, size1) + rbar_area_real(legs * x / 2, size2);
  const double ratio = num_is_zero(100 * b) ? 0 : area / (100 * b);
  return limit(ratio, kPwMin, kPwMax);
}

void allowable_short(ColWork& w, ColCase& cs) {
  const Mconc& m = concrete(w);
  const double wft = steel(rec().shear_bar_steel).stress28;
  const double pw = std::min(shear_bar_ratio(0, w), shear_bar_ratio(1, w));
  const double rtj = cs.r * position_t(w) * w.j;
  // The lower limit inside shear_bar_ratio keeps pw at kPwMin or above, so the bar term cannot
  // turn negative and reduce the concrete's share.
  cs.Qa = ((pw - kPwMin) * wft * 0.5 + m.shear_short) * rtj;
  // This solves the expression for Qa for pw. A stress of 100 against a concrete stress of 90 with
  // wft = 20000 needs 2·10 / 20000 + 0.002 = 0.003.
  const double need = num_is_zero(rtj) || num_is_zero(wft) ? 0 : 2 * (std::fabs(cs.QD[0]) / rtj - m.shear_short) / wft + kPwMin;
  cs.pw_required = limit(need, kPwMin, kPwMax);
}

// Bars of one wall-bar size over a length: count bars of size1 and size2 shared as at an end,
// doubled for a double arrangement.
double bars_area(int count, int16_t size1, int16_t size2, int arrangement) {
  if (size2 != 0) {
    const int half = count / 2, rest = count - half;  // the smaller size takes the odd bar
    const int n1 = size2 < size1 ? half : rest, n2 = count - n1;
    const double a = rbar_area(n1, size1) + rbar_area(n2, size2);
    return arrangement == kDouble ? 2 * a : a;
  }
  const double a = rbar_area(count, size1);
  return arrangement == kDouble ? 2 * a : a;
}

// Designs shear of the element's variant v or variant 0 by the direction's method.
double mechanism_shear(const ColWork& w) {
  const KwCdaw& r = rec();
  // A wall without openings has no clear height: its own height stands for it.
  const double h0 = w.h0 > 0 ? w.h0 : w.h;
  if (num_is_zero(h0)) return 0;
  // Each pair in ultimate has opposite signs, so the difference adds the magnitudes. Moments of
  // 900 and -600 kN·m over a clear height of 3 m give 500 kN; the case 2 pair is reversed and
  // gives a negative shear. h0 is in mm, hence the division by ten.
  const double d = w.c == 1 ? r.ultimate[0] - r.ultimate[1] : r.ultimate[2] - r.ultimate[3];
  return d / (h0 / 10);
}

}  // namespace

// Counts the vertical wall bars that lie inside the end zone and stores them as the third bar
// group of both ends. It must run before colchk_bending, which adds that group to the end steel.
int colchk_end_wall_bars(ColWork& w) {
  if (cdk().end_wall_bars == 0) return 0;
  KwCdaw& r = rec();
  const double L = w.pos[2].L, t = w.pos[2].t;
  const double z = std::max(0.1 * L, t);
  double p = r.shear_bar_pitch[0];
  if (r.shear_bar_type[0] == kStaggered) p /= 2;
  for (int e = 0; e < 2; ++e) {
    // The zone left for bars is z less the cover and a part of the pitch. With L = 400, t = 20, 40
    // mm cover, 200 mm pitch and a factor of 0.5, z is 40 and a = 40 - 4 - 10 = 26 cm, so 26 / 20
    // gives 2 bars, or 4 when double.
    const double a = z - cdk().wall_bar_cover / 10.0 - (p / 10) * cdk().pitch_factor;
    int count = 0;
    if (a > 0) count = p > 0 ? static_cast<int>(std::trunc(a / (p / 10))) + 1 : 1;
    if (r.shear_bar_type[0] == kDouble) count *= 2;
    r.bar_counts[e][2] = static_cast<uint8_t>(count);
    r.bar_sizes[e][2] = r.shear_bar_sizes[0];
    r.row3_second[e] = r.shear_bar_sizes[1];
  }
  return 0;
}

int colchk_bar_depth(ColWork& w) {
  const ColchkState& st = colchk_state();
  const KwCdaw& r = rec();
  for (int e = 0; e < 2; ++e) {
    // An end without column bars takes the value of one group.
    double dt = r.bar_counts[e][1] != 0 ? st.cdk.dt_two : st.cdk.dt_one;
    if (st.dt_override) dt = st.dt_value;
    // A value between 0 and 1 is a fraction of the length: 0.1 with L = 400 becomes 40 cm. A value
    // of 1 or more is already in cm.
    if (dt > 0 && dt < 1) dt *= w.pos[2].L;
    w.dt_end[e] = dt;
  }
  // The larger of the two ends governs, which gives the smaller effective depth.
  w.dt = w.dt_end[1] > w.dt_end[0] ? w.dt_end[1] : w.dt_end[0];
  rec().dt = static_cast<float>(w.dt);
  return 0;
}

int colchk_bending(ColWork& w) {
  colchk_bar_depth(w);
  // The loops run on w.p and w.c themselves because the three helpers find their case through
  // them. Their order matters too: the moment needs the tension steel, and the required bars need
  // Md.
  for (w.p = 0; w.p < kColPositions; ++w.p)
    for (w.c = 0; w.c < kColCases; ++w.c) {
      tension_bars(w);
      allowable_moment(w);
      required_bars(w);
    }
  const double L = w.pos[2].L;
  // The shear and bond steps multiply or divide by j, so it has to be set before they start.
  w.j = cdk().lever_arm == 0 ? 0.8 * L : 0.875 * (L - w.dt);
  return 0;
}

int colchk_shear_stress(ColWork& w) {
  KwCdaw& r = rec();
  const double fs = concrete(w).shear_short;
  for (int p = 0; p < kColPositions; ++p)
    for (int c = 0; c < kColCases; ++c) {
      const double tl = w.pos[p].t * w.pos[p].L;
      // This is the mean stress over the full section: 100 kN on 20 by 100 cm gives 50 N/cm².
      const double tau = num_is_zero(tl) ? 0 : std::fabs(forces().Q[p][c]) * 1000 / tl;
      r.shear_stress[p][c] = static_cast<float>(tau);
      r.stress_marks[p][c] = tau > fs ? 1 : 0;
    }
  return 0;
}

int colchk_shear(ColWork& w) {
  const ColchkState& st = colchk_state();
  const int d = w.dir;
  uint8_t v = 0;
  // A nonzero setting names the variant counted from 1. With 0 the level's factor decides: variant
  // 0 when it equals 1, otherwise variant 1.
  if (st.cdk.variant[d] != 0)
    v = static_cast<uint8_t>(st.cdk.variant[d] - 1);
  else
    v = num_is_zero(st.levels[static_cast<size_t>(w.level)].factor[d] - 1) ? 0 : 1;
  rec().shear_variant = v;
  for (w.p = 0; w.p < kColPositions; ++w.p)
    for (w.c = 0; w.c < kColCases; ++w.c) {
      ColCase& cs = w.cs[w.p][w.c];
      // The ultimate moments do not depend on the position, so they are formed once, just before
      // the first case whose design shear can use them.
      if (w.p == 0 && w.c == 1) colchk_ult_moments(w, cs);
      colchk_design_shear(w, cs, 0);
      colchk_design_shear(w, cs, 1);
      // The strength formula reads QD[0] and the codes, so both design shears come first.
      colchk_allowable_shear(w, cs);
    }
  return 0;
}

// Cases 0 and 3 take their own shear, while cases 1 and 2 follow the direction's method: 1 for the
// mechanism, 2 for the amplified shear, otherwise the smaller of both. m = 0 is the shear check's
// value under the chosen variant, and m = 1 is the bond check's value under variant 0.
int colchk_design_shear(ColWork& w, ColCase& cs, int m, uint8_t* codes) {
  const ColchkState& st = colchk_state();
  const int d = w.dir;
  uint8_t code[2] = {};
  double QD = 0;
  if (w.c == 0 || w.c == 3) {
    QD = forces().Q[w.p][w.c] * 1000.0;
    code[0] = code[1] = w.c == 0 ? 0 : 1;
  } else {
    const int v = m == 0 ? rec().shear_variant : 0;
    const uint8_t method = st.cski.shear_method[v][d];
    const double n = st.cski.shear_factor[v][d];
    // code[0] can be 2 for an amplified shear as well as for the mechanism. In code[1] a 2 stands
    // for the mechanism alone, which is why colchk_tension_side tests that one.
    const uint8_t amp_first = v != 0 && n >= 2.5 ? 2 : 1, amp_second = m == 0 ? 3 : 4;
    if (method == 1) {
      QD = colchk_shear_mech(w);
      code[0] = code[1] = 2;
    } else if (method == 2) {
      QD = colchk_shear_amp(w, cs, v, n);
      code[0] = amp_first;
      code[1] = amp_second;
    } else {
      const double mech = colchk_shear_mech(w), amp = colchk_shear_amp(w, cs, v, n);
      // The choice goes by magnitude and drops the sign, unlike methods 1 and 2: -450 kN amplified
      // against 500 kN from the mechanism gives +450 kN.
      if (std::fabs(amp) <= std::fabs(mech)) {
        QD = std::fabs(amp);
        code[0] = amp_first;
        code[1] = amp_second;
      } else {
        QD = std::fabs(mech);
        code[0] = code[1] = 2;
      }
    }
  }
  cs.QD[m] = QD;
  // The call for m = 1 must leave the stored codes alone, since later steps read those of the
  // shear check.
  if (m == 0) {
    cs.code[0] = code[0];
    cs.code[1] = code[1];
  }
  if (codes) {
    codes[0] = code[0];
    codes[1] = code[1];
  }
  rec().shear_factor = st.cski.shear_factor[0][d];
  return 0;
}

double colchk_shear_mech(const ColWork& w) { return mechanism_shear(w); }

// Adds the enlarged seismic shear to the long-term one, with its sign reversed in case 2. A
// long-term 50 kN and a seismic 200 kN with n = 1.5 and alpha = 1 give 350 kN in case 1 and -250
// kN in case 2.
double colchk_shear_amp(const ColWork& w, const ColCase&, int variant, double n) {
  const ColchkState& st = colchk_state();
  const double alpha = variant == 0 ? 1 : st.levels[static_cast<size_t>(w.level)].factor[w.dir];
  double qe = rec().seismic_shear * 1000.0;
  if (w.c == 2) qe = -qe;
  return forces().Q[w.p][0] * 1000.0 + n * alpha * qe;
}

int colchk_ult_moments(ColWork& w, ColCase&) {
  KwCdaw& r = rec();
  const double U = colchk_web_bars(w);
  const double T = 1.1 * w.S[0];  // both ends carry the same bars
  const double L = w.pos[2].L;
  double W = 0, X1 = 0, X2 = 0, l = 0.9 * L;
  if (cdk().attached_walls != 0) {
    W = w.W;
    X1 = kKnCmToNCm * w.X[0];  // the attached walls' moments come in kN·cm
    X2 = kKnCmToNCm * w.X[1];
    l = L - w.t;
  }
  const ColForces& F = forces();
  // End bars act over the whole arm l, while web bars and axial force act over half of it. T =
  // 100, U = 200 and N = 400 kN with l = 3 m and no attached walls give 300 + 300 + 600 = 1200
  // kN·m.
  const double base = T * l + U * l / 2;
  const double Mu1 = base + (F.N[1] + W) * 1000 * l / 2 + X1;
  const double Mu2 = base + (F.N[2] + W) * 1000 * l / 2 + X2;
  const double Mu3 = base + (F.N[2] + W) * 1000 * l / 2 + X1;
  // The signs are imposed here so that each pair is opposite, as mechanism_shear and
  // colchk_tension_side expect.
  r.ultimate[0] = static_cast<float>(std::fabs(Mu1));
  r.ultimate[1] = static_cast<float>(-std::fabs(Mu3));
  r.ultimate[2] = static_cast<float>(-std::fabs(Mu3));
  r.ultimate[3] = static_cast<float>(std::fabs(Mu2));
  return 0;
}

double colchk_web_bars(ColWork& w) {
  KwCdaw& r = rec();
  const double cover = cdk().wall_bar_cover / 10.0, t = w.t, L = w.pos[2].L;
  double ends = 0;
  for (int e = 0; e < 2; ++e) ends += r.bar_counts[e][1] == 0 ? cover : t - cover;
  double p = r.shear_bar_pitch[0] / 10.0;
  if (r.shear_bar_type[0] == kStaggered) p /= 2;
  const double R = L - ends - 2 * cdk().pitch_factor * p;
  // Bars are counted over the length between the end groups. With L = 400, ends of 4 cm each, p =
  // 20 and a pitch factor of 0.5, R = 400 - 8 - 20 = 372, and 372 / 20 truncates to 18, so there
  // are 19 bars in a row.
  const int count = num_is_zero(p) ? 0 : static_cast<int>(std::trunc(R / p)) + 1;
  const int16_t size1 = r.shear_bar_sizes[0], size2 = r.shear_bar_sizes[1];
  int c1 = count, c2 = 0;
  if (size2 != 0) {
    const int larger = count - count / 2;
    c1 = size1 >= size2 ? larger : count / 2;
    c2 = count - c1;
  }
  if (r.shear_bar_type[0] == kDouble) {
    c1 *= 2;
    c2 *= 2;
  }
  double A = 0;
  if (c1 != 0 && size1 != 0) A += rbar_area_s(static_cast<int16_t>(c1), size1);
  if (c2 != 0 && size2 != 0) A += rbar_area_s(static_cast<int16_t>(c2), size2);
  r.web_area = A;
  return 1.1 * steel(r.shear_bar_steel).ft_short * A;
}

// Case 3 gets no allowable shear here, so its Qa keeps the zero from colchk_section and the
// verdict passes over it.
int colchk_allowable_shear(ColWork& w, ColCase& cs) {
  const ColchkState& st = colchk_state();
  if (w.c == 0) {
    const double Md = std::fabs(forces().M[w.p][0]) * 100000.0, Qd = std::fabs(forces().Q[w.p][0]) * 1000.0;
    const double L = position_L(w);
    // The limits turn this into a factor of 2 up to Md/(Qd·L) = 1, falling to 1 at a ratio of 3.
    // Without shear the ratio has no meaning and the lower value is used.
    const double alpha = num_is_zero(Qd) || num_is_zero(L) ? 1 : 4 / (Md / (Qd * L) + 1);
    cs.alpha = limit(alpha, kAlphaMin, kAlphaMax);
    cs.Qa = cs.alpha * cs.r * concrete(w).shear_long * position_t(w) * w.j;
  } else if (w.c == 1 && st.cski.strength[rec().shear_variant][w.dir] != 0) {
    colchk_shear_strength(w, cs);
  } else if (w.c == 1 || w.c == 2) {
    allowable_short(w, cs);
  }
  return 0;
}

int colchk_shear_allowable_short(ColWork& w, ColCase& cs) {
  allowable_short(w, cs);
  return 0;
}

double colchk_shear_bar_ratio(int direction, const ColWork& w) { return shear_bar_ratio(direction, w); }

int colchk_tension_side(const ColWork& w, const ColCase& cs) {
  const KwCdaw& r = rec();
  // When the design shear came from the mechanism, the side follows the ultimate moments, with the
  // middle position as the mean of both ends. Otherwise the sign of the design moment decides. The
  // result is 1 or 2, so callers subtract one for an index.
  if ((w.c == 1 || w.c == 2) && cs.code[1] == 2) {
    const double a = w.c == 1 ? r.ultimate[0] : r.ultimate[2], b = w.c == 1 ? r.ultimate[1] : r.ultimate[3];
    const double at[3] = {a, (a + b) / 2, b};
    return at[w.p] < 0 ? 1 : 2;
  }
  return forces().M[w.p][w.c] >= 0 ? 2 : 1;
}

int colchk_shear_bars_in_length(const ColWork& w, const ColCase&, double out[2]) {
  const KwCdaw& r = rec();
  const int arrangement = r.shear_bar_type[0];
  auto count_over = [&](double length, int16_t pitch_mm) {
    // The pitch is cut to whole centimetres, and halving it for a staggered wall truncates again:
    // 150 mm becomes 15 and then 7. A pitch of zero counts as one bar.
    int p = pitch_mm / 10;
    if (arrangement == kStaggered) p /= 2;
    return p == 0 ? 1 : static_cast<int>(std::trunc(length / p)) + 1;
  };
  out[0] = bars_area(count_over(w.pos[w.p].flange_length, r.shear_bar_pitch[0]), r.shear_bar_sizes[0], r.shear_bar_sizes[1], arrangement);
  out[1] = bars_area(count_over(1000, r.shear_bar_pitch[2]), r.shear_bar_sizes[4], r.shear_bar_sizes[5], arrangement);
  return 0;
}

int colchk_shear_strength(ColWork& w, ColCase& cs) {
  const KwCdaw& r = rec();
  const int e = colchk_tension_side(w, cs) - 1;
  double at = 0;
  for (int v = 0; v < 2; ++v) at += rbar_area_s(r.bar_counts[e][v], r.bar_sizes[e][v]);
  // Arrangement 0 is passed because colchk_end_wall_bars has already doubled this count for a
  // double wall.
  if (end_has_wall_bars(e)) at += bars_area(r.bar_counts[e][2], r.bar_sizes[e][2], r.row3_second[e], 0);
  const double t = position_t(w), L = position_L(w);
  const double flange_area = 0;  // the flanges are never given a section here
  double be = t;
  if (cdk().attached_walls != 0 && !num_is_zero(L)) be = std::min((t * L + flange_area) / L, kFlangeWidth * t);
  double bars[2] = {};
  colchk_shear_bars_in_length(w, cs, bars);
  const double pv = num_is_zero(be * L) ? 0 : bars[0] / (be * L);
  const double ph = num_is_zero(t * 1000) ? 0 : bars[1] / (t * 1000);
  double pw = std::min(pv, ph);
  if (!num_is_zero(be)) pw = std::min(pw, kPwMax * t / be);
  // pt is a percentage here, as the Qc expression takes it, while pw stays a plain ratio.
  const double pt = num_is_zero(be * L) ? 0 : 100 * at / (be * L);
  const ColForces& F = forces();
  const double sigma0 = num_is_zero(t * L) ? 0 : F.N[w.c] * 1000 / (t * L);
  const double qd = std::fabs(F.Q[w.p][w.c]) * 1000 * L;
  const double mqd = num_is_zero(qd) ? 0 : std::fabs(F.M[w.p][w.c]) * 100000 / qd;
  cs.mqd = limit(mqd, kMqdMin, kMqdMax);
  const double fc = concrete(w).compression_short;
  const double sy = steel(r.shear_bar_steel).ft_short;
  cs.Qc = 0.053 * std::pow(pt, 0.23) * (fc + 1800) / (cs.mqd + 0.12);
  // A negative product would make the square root NaN, so it gives no bar contribution.
  cs.Qs = pw * sy < 0 ? 0 : 8.5 * std::sqrt(pw * sy);
  const double area = cs.r * 0.8 * be * L;
  cs.Qa = (0.1 * sigma0 + cs.Qc + cs.Qs) * area;
  cs.pw = pw;
  cs.be = be;
  // The bars carry only what the concrete and the axial force leave: none when they carry it all.
  const double left = num_is_zero(area) ? 0 : std::max(0.0, std::fabs(cs.QD[0]) / area - cs.Qc - 0.1 * sigma0);
  // This inverts the Qs expression: a remaining stress of 85 with sy = 30000 needs (85 / 8.5)² /
  // 30000 = 0.0033.
  const double need = num_is_zero(sy) ? 0 : std::pow(left / 8.5, 2) / sy;
  cs.pw_required = limit(need, kPwMin, kPwMax);
  return 0;
}

int colchk_shear_verdict(ColWork& w) {
  KwCdaw& r = rec();
  double running = 0;
  for (int p = 0; p < kColPositions; ++p) {
    for (int c = 0; c < kColCases; ++c) {
      ColCase& cs = w.cs[p][c];
      // A zero Qa means that no allowable value was set, so such a case cannot fail here.
      cs.shear = !num_is_zero(cs.Qa) && !num_is_zero(cs.QD[0]) && std::fabs(cs.QD[0]) > cs.Qa ? 1 : 0;
      // The maximum runs on from one position to the next, so the last entry holds the largest
      // need of the whole wall. Case 0 is left out.
      if (c >= 1) running = std::max(running, cs.pw_required);
    }
    r.required_ratio[p] = running;
  }
  const int16_t size1 = r.shear_bar_sizes[4], size2 = r.shear_bar_sizes[5];
  double aw = size2 == 0 ? rbar_area_s(2, size1) : rbar_area_s(1, size1) + rbar_area_s(1, size2);
  if (r.shear_bar_type[0] == kDouble) aw *= 2;
  // aw holds two bars and d is doubled to match, which gives the pitch for one bar of mean area.
  // For aw = 1.42 cm², a ratio of 0.004 and t = 20, d is 0.16 and 8.875 cm is cut down to 8.8, or
  // 88 mm. Truncating keeps the pitch from exceeding the need.
  const double d = 2 * running * w.t;
  double x = num_is_zero(d) ? 0 : std::trunc(aw / d * 10) / 10;
  if (r.shear_bar_type[0] == kStaggered) x *= 2;
  r.horizontal_pitch = r.horizontal_pitch_again = 10 * x;
  return 0;
}

int colchk_bond(ColWork& w) {
  KwCdaw& r = rec();
  for (w.p = 0; w.p < kColPositions; ++w.p) {
    for (w.c = 0; w.c < kColCases; ++w.c) {
      ColCase& cs = w.cs[w.p][w.c];
      const Mconc& m = concrete(w);
      const double fa = w.c == 0 ? m.bond_long : m.bond_short;
      const double ft = ft_of(r.bar_steel[0], w.c);
      // The magnitude comes from the bond design shear and the sign from the shear check's. When
      // both have the same sign the result is positive and the needed perimeter is as well.
      const double Q = cs.QD[0] < 0 ? -cs.QD[1] : cs.QD[1];
      const double psi_need = num_is_zero(fa * w.j) ? 0 : Q / (fa * w.j);
      const int e = colchk_tension_side(w, cs) - 1;
      cs.bond_end = static_cast<int16_t>(e);
      double psi = 0, force = 0;
      for (int v = 0; v < 2; ++v) {
        psi += rbar_perim_s(r.bar_counts[e][v], r.bar_sizes[e][v]);
        force += ft * rbar_area_s(r.bar_counts[e][v], r.bar_sizes[e][v]);
      }
      if (end_has_wall_bars(e)) {
        const WallBars b = split_wall_bars(r.bar_counts[e][2], r.bar_sizes[e][2], r.row3_second[e]);
        psi += rbar_perim_s(b.first, r.bar_sizes[e][2]) + rbar_perim_s(b.second, r.row3_second[e]);
        force += ft * (rbar_area_s(b.first, r.bar_sizes[e][2]) + rbar_area_s(b.second, r.row3_second[e]));
      }
      cs.psi_required = psi_need;
      cs.bond = psi_need > psi ? 1 : 0;
      r.anchorage[w.p][w.c] = r.bar_count[w.p][w.c] = 0;
      if (cs.bond == 0) continue;
      const double grip = 0.8 * fa * psi_need;
      // The length is the bar force over the bond it can develop, plus the lever arm up to 50 cm.
      // A force of 200000 N with fa = 100 and a perimeter of 50 cm gives 200000 / 4000 + 50 = 100,
      // stored as 101.
      const double la = num_is_zero(grip) ? 0 : force / grip + std::min(w.j, kAnchorArm);
      r.anchorage[w.p][w.c] = static_cast<int16_t>(std::trunc(la) + 1);
      const double psi1 = rbar_perim_s(1, r.bar_sizes[e][0]);
      r.bar_count[w.p][w.c] = static_cast<int16_t>((num_is_zero(psi1) ? 0 : std::trunc(psi_need / psi1)) + 1);
    }
    ColCase* cs = w.cs[w.p];
    // Entry 0 collects the largest value of the cases once they are done, so after this loop it no
    // longer stands for the long-term case alone. The bond marks stay separate.
    for (int c = 1; c < kColCases; ++c) {
      cs[0].psi_required = std::max(cs[0].psi_required, cs[c].psi_required);
      r.anchorage[w.p][0] = std::max(r.anchorage[w.p][0], r.anchorage[w.p][c]);
      r.bar_count[w.p][0] = std::max(r.bar_count[w.p][0], r.bar_count[w.p][c]);
    }
  }
  return 0;
}

int colchk_bond_anchorage(ColWork& w) {
  const ColchkState& st = colchk_state();
  KwCdaw& r = rec();
  // This check works in N/mm², so stresses in N/cm² are divided by 100 and lengths in cm are
  // multiplied by 10 below.
  const double fb = concrete(w).bond_short / 100;
  const double ft = steel(r.bar_steel[0]).ft_short;
  bool fails = false;
  for (int p = 0; p < kColPositions; ++p) {
    const double half = w.pos[p].L / 2;
    r.anchorage_length[p] = static_cast<float>(half);
    const double q1 = w.cs[p][1].QD[0], q2 = w.cs[p][2].QD[0];
    const double Q = q1 > q2 ? q1 : q2;
    for (int e = 0; e < 2; ++e) {
      r.allowable_bond[2 + e] = static_cast<float>(fb);
      const double psi = rbar_perim_s(r.bar_counts[e][0], r.bar_sizes[e][0]) + rbar_perim_s(r.bar_counts[e][1], r.bar_sizes[e][1]);
      const double tau = num_is_zero(psi * w.j) ? 0 : Q / (psi * 10 * w.j * 10);
      // The bar's full force is spread over half the wall length: 300 N/mm² in a size 16 bar with
      // half = 100 cm gives 300·16 / 4000 = 1.2 N/mm².
      const double tau_d = num_is_zero(half) ? 0 : (ft / 100) * r.bar_sizes[e][0] / (half * 4 * 10);
      r.bond[p][4 + 2 * e] = static_cast<float>(tau);
      r.bond[p][5 + 2 * e] = static_cast<float>(tau_d);
      // An end without bars cannot anchor any shear.
      const bool shear_fails = num_is_zero(psi) ? !num_is_zero(Q) : fb < tau;
      r.bond_marks[p][4 + 2 * e] = shear_fails ? 1 : 0;
      r.bond_marks[p][5 + 2 * e] = 0.8 * fb < tau_d ? 1 : 0;
      fails = fails || r.bond_marks[p][4 + 2 * e] != 0 || r.bond_marks[p][5 + 2 * e] != 0;
    }
  }
  // With bond_method 0 these marks are still stored, but colchk_store sets the flag from the
  // colchk_bond results instead.
  if (st.ghan.bond_method != 0 && fails) r.flags[1] = 1;
  return 0;
}
