// Pile bearing: row set-up, the bearing formulas by guideline and formula kind, and the
// design capacity of one candidate.
#include "calculation/piles/pile_bearing.h"

#include <algorithm>
#include <cmath>

#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_entry.h"
#include "calculation/piles/pile_material.h"

namespace {

constexpr double kTonToKn = 9.80665;
constexpr int kCertifiedGuideline = 5;
constexpr int kTipCapInstitute = 60;  // FTKYOPI byte 44 = 2
constexpr int kTipCap = 50;
constexpr double kTiny = 0.00001;
constexpr double kDivisorMin = 0.0001;

const FtpilRecord* list_of(const PilePointWork& w) {
  if (w.pile_list < 1 || static_cast<size_t>(w.pile_list) > zcmft.plst.size()) return nullptr;
  return &zcmft.plst[w.pile_list - 1];
}

// The master entry of a slot of the list; every number comes from a file and is checked.
const PileMasterEntry* entry_of(const FtpilRecord& list, int slot) {
  if (slot < 0 || slot >= kFtpilKinds) return nullptr;
  return pile_master_entry(zcmft.pmas, list.guideline, list.type_no[slot], list.entry_no[slot]);
}

// a/b, or 0 when the divisor is too small to use.
double term(double a, double b) { return b < kDivisorMin ? 0 : a / b; }

bool precast(int kind) {
  return kind == kPilePhcDriven || kind == kPilePhcEmbedded || kind == kPileSteel || kind == kPileSc ||
         kind == kPilePrc || kind == kPileNodular;
}
bool cast(int kind) { return kind == kPileCast || kind == kPileTbSteel; }

// A pile longer than the L/D ratio up to which its guideline gives a reduction. An entry
// without a limit (0) has no reduction and no limit.
bool beyond_ld_limit(const PilePointWork& w) { return w.ld_limit > kTiny && w.l_over_d > w.ld_limit; }

// Certified method, in the master's own units (t, t/m2): returns -1 with Ra 0 beyond the L/D
// limit k8. The work record holds q_u in kN/m2 when its unit flag is 1; the certified
// coefficients take it in t/m2, so it goes back to t/m2 here.
int certified(const PilePointWork& w, double& ra) {
  const double r = w.d_m < kTiny ? 0 : w.length / w.d_m;
  const double* k = w.k;
  const double qu = w.unit_flag == 1 ? w.qu / kTonToKn : w.qu;
  double alpha = k[4];
  if (r > k[8]) {
    ra = 0;
    return -1;
  }
  if (r > k[7] && k[6] >= kDivisorMin) alpha = k[4] - k[5] / k[6] * (r - k[7]);
  if (w.selector != 0)
    ra = (alpha * w.tip_n * w.ap + w.psi * (term(k[0] * w.ns * w.ls, k[1]) + term(k[2] * qu * w.lc, k[3]))) / 3;
  else
    ra = (alpha * w.tip_n * w.ap + w.length * k[0] * w.psi) / 3;
  return 0;
}

}  // namespace

int pile_row_setup(int slot, int row, PilePointWork& w) {
  const FtpilRecord* list = list_of(w);
  if (!list) return -1;
  const PileMasterEntry* e = entry_of(*list, slot);
  if (!e || row < 0 || row >= kFtpilRows) return -1;
  const PileMasterRecord& g = zcmft.pmas[list->guideline - 1];
  const PileTypeBlock& block = g.pile_types[list->type_no[slot] - 1];

  w.guideline = g.guideline_no;
  w.formula_kind = block.pile_type_no;
  w.selector = e->sel_d;
  for (int i = 0; i < 6; ++i) w.c[i] = e->num[kPmCoefficients + i];
  if (w.unit_flag == 1 && list->formula_variant == 1) w.alpha_c = e->num[kPmCertified1];
  if (w.guideline == kCertifiedGuideline) {
    const int base = w.selector != 0 ? kPmCertified1 : kPmCertified2;
    for (int i = 0; i < 9; ++i) w.k[i] = e->num[base + i];
  }
  w.fc = e->num[kPmFc];
  w.f = e->num[kPmSteelF];
  w.ld_limit = e->num[kPmLdLimit];
  w.ld_base = e->num[kPmLdBase];
  w.joint_pct = e->num[kPmJoint];

  const FtpilSizeRow& lr = list->rows[slot][row];
  w.dt_mm = w.dt_m = 0;
  w.enlarged = 0;
  switch (w.formula_kind) {
    case kPileCast:  // the list gives cast-in-place sizes in metres
      w.d_m = lr.diameter;
      w.dt_m = lr.tip_diameter;
      w.d_mm = w.d_m * 1000;
      w.dt_mm = w.dt_m * 1000;
      w.enlarged = std::fabs(w.dt_m - w.d_m) > 0.0001;
      break;
    case kPilePhcEmbedded:
    case kPileNodular:
      w.d_mm = lr.diameter;
      w.dt_mm = lr.tip_diameter;
      w.d_m = w.d_mm / 1000;
      w.dt_m = w.dt_mm / 1000;
      if (w.formula_kind == kPilePhcEmbedded) w.enlarged = std::fabs(w.dt_mm - w.d_mm) > 0.0001;
      break;
    default:
      w.d_mm = lr.diameter;
      w.d_m = w.d_mm / 1000;
      break;
  }
  if (w.d_mm < 0.0001) return -1;

  w.spacing = std::fabs(lr.spacing) < kTiny ? list->spacing : lr.spacing;
  w.edge = std::fabs(lr.edge) < kTiny ? list->edge : lr.edge;
  const float given[2] = {lr.given_long, lr.given_short};
  for (int t = 0; t < 2; ++t) {
    w.given_flag[t] = given[t] > kTiny;
    w.given[t] = w.given_flag[t] ? given[t] * w.n : 0;
  }
  w.material[0] = pile_row_item(*e, row, kRowMaterialLong) * w.n;
  w.material[1] = pile_row_item(*e, row, kRowMaterialShort) * w.n;
  w.ground[0] = pile_row_item(*e, row, kRowGroundLong) * w.n;
  w.ground[1] = 2 * w.ground[0];
  return w.tip_n_given || w.ground_given || w.ground_group != 0 || w.given_flag[0] ? 0 : -1;
}

int pile_ground_capacity(PilePointWork& w) {
  const double pi = kPileBearingPi;
  const int kind = w.formula_kind;
  const double d = w.enlarged || kind == kPileNodular ? w.dt_m : w.d_m;
  w.ap = pi * (d / 2) * (d / 2);
  w.psi = kind == kPileNodular ? pi * w.dt_m : pi * w.d_m;
  const int cap = !zcmft.kyopi.empty() && zcmft.kyopi[0].tip_n_limit == 2 ? kTipCapInstitute : kTipCap;
  if (w.tip_n > cap) w.tip_n = cap;

  // The formulas are written in kN with q_u in kN/m2; the unit flag brings their result back to t.
  const double to_t = w.unit_flag == 1 ? kTonToKn : 1.0;
  const double* c = w.c;
  double ra = 0;
  int result = 0;
  if (w.guideline == kCertifiedGuideline) {
    result = certified(w, ra);
  } else if (kind == kPileNodular) {
    double tip = 0;
    if (w.tip_n >= 5) {
      w.tip_n = std::min(w.tip_n, 30.0);
      tip = c[0] * w.tip_n * w.ap;
    }
    ra = (tip + std::min(c[2] * w.ns + c[1], 200.0) * w.ls * w.psi + std::min(c[4] * w.qu + c[3], 100.0) * w.lc * w.psi +
          std::min(c[5] * w.nh, 40.0) * w.lh * w.psi) / 3 / to_t;
  } else if (cast(kind)) {
    w.beta = w.dt_m > 1.5 && w.guideline != 4 ? 1 - (w.dt_m - 1.5) * 0.3 / 2.5 : 1;
    const double pile_weight = 0;  // the system carries no pile weight
    if (w.formula_variant == 1)
      ra = (w.alpha_c * w.beta * w.tip_n * w.ap +
            (3.3 * std::min(w.ns, 50.0) * w.ls + std::min(w.qu / 2, 100.0) * w.lc) * w.psi) / 3;
    else
      ra = (c[0] * c[1] * w.beta * w.tip_n * w.ap + (term(c[2] * w.ns * w.ls, c[3]) + term(c[4] * w.qu * w.lc, c[5])) * w.psi) / 3;
    ra = (ra - pile_weight) / to_t;
  } else if (precast(kind)) {
    ra = (c[0] * c[1] * w.tip_n * w.ap + (term(c[2] * w.ns * w.ls, c[3]) + term(c[4] * w.qu * w.lc, c[5])) * w.psi) / 3 / to_t;
  }
  w.ra[0] = w.n * ra;
  w.ra[1] = w.n * 2 * ra;
  return result;
}

int pile_design_capacity(int slot, int row, PilePointWork& w, int mode) {
  if (mode != 0) return 0;
  w.l_over_d = w.d_m < kTiny ? 0 : w.length / w.d_m;
  w.joint_reduction = 0;  // joints count only in the check mode
  w.ld_reduction = 0;     // no candidate shows the reduction of the one before it
  const int kind = w.formula_kind;
  int result = 0;
  if (precast(kind)) {
    w.adjacent_pct = 0;
    w.adjacent_flag = 0;
    for (int t = 0; t < 2; ++t) {
      double design;
      if (w.given_flag[t]) {
        design = w.ra[t] = w.given[t];
      } else {
        design = w.material[t] >= kTiny ? (w.ra[t] < w.material[t] ? w.ra[t] : w.material[t]) : w.ra[t];
        if (beyond_ld_limit(w)) {
          // The guideline's reduction stops at its ratio limit: a longer pile is outside the
          // guideline and carries nothing by it, as the certified method's length limit.
          design = 0;
          result = kPileBeyondLdLimit;
        } else if (w.l_over_d <= w.ld_limit) {
          const double x = w.l_over_d - w.ld_base;
          if (x > 0) {
            design *= 1 - x / 100;
            w.ld_reduction = x;
          } else {
            w.ld_reduction = 0;
          }
        }
        if (w.ground[t] > kTiny && !(design < w.ground[t])) design = w.ground[t];
      }
      if (kind != kPilePhcEmbedded && w.n == 1)
        design = design * (100 - w.single_pct) / 100;
      else
        w.single_pct = 0;
      w.design[t] = design;
    }
    return result;
  }
  if (!cast(kind)) return 0;

  w.single_pct = 0;
  // A precast slot tried before clears the reduction; the cast-in-place slot takes the
  // point's own again.
  const FtpilRecord* pile_list = list_of(w);
  w.adjacent_flag = w.adjacent_site;
  w.adjacent_pct = w.adjacent_site && pile_list ? pile_list->adjacent_pct : 0;
  PileMaterialRecord mat{};
  mat.fc = w.fc;
  pile_material(kPileCast, w.pile_list, mat);
  const double fc_t[2] = {mat.fc_l, mat.fc_s};
  const double rho = w.d_mm / 10 / 2;  // cm
  const int m = w.d_m >= kTiny ? static_cast<int>(w.l_over_d + 0.00001) : 0;
  // The row's own L/D reductions apply only to the size it was given for; kind-5 rows are in metres.
  double h = 0;
  if (m >= 5 && m <= 9) {
    const FtpilRecord* list = list_of(w);
    const PileMasterEntry* e = list ? entry_of(*list, slot) : nullptr;
    if (e && row >= 0 && row < kFtpilRows) {
      const double d = kind == kPileCast ? w.d_m : w.d_mm;
      if (std::fabs(pile_row_item(*e, row, kRowDiameter) - d) <= 0.0001)
        h = pile_row_item(*e, row, kRowLdReduction + (9 - m));
    }
  }
  for (int t = 0; t < 2; ++t) {
    double design;
    if (w.given_flag[t]) {
      design = w.ra[t] = w.given[t];
    } else {
      w.material[t] = kPileBearingPi * rho * rho * fc_t[t] / 1000 * w.n;
      // A ground capacity of 0 is one not given: the formula capacity stands.
      design = w.formula_variant == 1 || w.ground[t] <= kTiny ? w.ra[t] : (w.ra[t] < w.ground[t] ? w.ra[t] : w.ground[t]);
      if (w.l_over_d < 10) {
        if (w.l_over_d >= 4.999)
          design -= w.n * (t == 0 ? 1 : 2) * h;
        else if (result == 0)
          result = -1;
      }
      if (beyond_ld_limit(w)) {
        design = 0;
        result = kPileBeyondLdLimit;
      } else if (w.l_over_d <= w.ld_limit) {
        const double x = (w.l_over_d - w.ld_base) * w.material[t] / 100;
        if (x > 0) {
          w.material[t] -= x;
          if (t == 0) w.ld_reduction = x / w.n;
        } else {
          w.ld_reduction = 0;
        }
      }
      if (w.material[t] > kTiny && !(design < w.material[t])) design = w.material[t];
    }
    w.design[t] = design * (100 - w.adjacent_pct) / 100;
  }
  return result;
}
