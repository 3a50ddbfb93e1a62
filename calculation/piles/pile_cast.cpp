// Cast-in-place piles: main bars per section and direction, bar spacing and the shear check.
#include "calculation/piles/pile_cast.h"

#include <algorithm>
#include <cmath>

#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_material.h"
#include "calculation/piles/sections/pilesec_ring.h"
#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mtetsu.h"

namespace {

constexpr double kDiameterMin = 0.0001;
constexpr double kAreaMin = 0.0001;
constexpr double kMomentMin = 0.0001;
constexpr double kKgfPerT = 1000;
constexpr double kKgfCmPerTm = 100000;
constexpr double kNmm2PerKgfCm2 = 0.0980665;
constexpr double kMasterScale = 100;  // the steel master stores 100 times its values

// A list number outside the loaded lists gives null; pile_cast_init then leaves the cover at 0 and
// pile_cast_bars computes nothing.
const FtpilRecord* cast_list(const CastPileWork& w) {
  if (w.list < 0 || static_cast<size_t>(w.list) >= zcmft.plst.size()) return nullptr;
  return &zcmft.plst[w.list];
}

// Concrete allowables of the pile list for the state's Fc.
PileMaterialRecord concrete(const CastPileWork& w) {
  PileMaterialRecord m{};
  m.fc = w.fc_design;
  // w.list counts from 0 while pile_material takes the number from 1, hence the + 1.
  pile_material(kPileCast, w.list + 1, m);
  return m;
}

double circle_area(double d) { return kCastPi * (d / 2) * (d / 2); }

}  // namespace

void pile_cast_init(int list, CastPileWork& w) {
  // The assignment wipes the whole state, so the list is set after it; cast_list reads w.list.
  w = CastPileWork{};
  w.list = list;
  const FtpilRecord* l = cast_list(w);
  w.dt = l ? l->bar_cover / 10 : 0;
  w.bar_kind = kCastDeformedBars;
}

int pile_cast_forces(int direction, CastPileWork& w, const KPsanRecord& rec) {
  const int d = direction;
  // Diameter and Fc are stored before the row is tested, because the shear check needs them even
  // when this function returns -1.
  w.d = rec.d[0] / 10;
  w.row = rec.dia_no[0] - 1;
  w.fc_design = rec.fc_design[0];
  w.n = kCastModulusRatio;
  // Case 0 is the long-term axial force; cases 1 and 2 add the two alternative nk forces of the
  // direction to the same base.
  const double base = rec.nl[0] + rec.wf[0];
  w.n_force[0] = base * kKgfPerT;
  w.n_force[1] = (rec.nl[0] + rec.nk[d][0][0] + rec.wf[0]) * kKgfPerT;
  w.n_force[2] = (rec.nl[0] + rec.nk[d][1][0] + rec.wf[0]) * kKgfPerT;
  w.m[0] = rec.m_head[d][0][0] * kKgfCmPerTm;
  w.m[1] = rec.m_ground[d][1][0] * kKgfCmPerTm;
  for (double& m : w.m)
    if (m < kMomentMin) m = -m;
  if (w.row < 0 || w.row >= kFtpilRows) {
    // With row at -1, pile_cast_bars returns before it indexes the size rows.
    w.row = -1;
    return -1;
  }
  return 0;
}

void pile_cast_bars(int section, CastPileWork& w) {
  const int s = section;
  const FtpilRecord* l = cast_list(w);
  if (!l || w.row < 0 || w.row >= kFtpilRows) return;
  const PileMaterialRecord mat = concrete(w);
  const FtpilSizeRow& row = l->rows[0][w.row];
  w.size[s] = s == 0 ? row.bar_size_head : row.bar_size_middle;

  const int grade = l->bar_grade;
  // Leaving here or above keeps count, area and ratio as the caller set them, so the caller zeroes
  // them first.
  if (grade < 1 || grade > wfc_rcnt(F_MTETSU)) return;
  Mtetsu steel{};
  if (wfc_read(F_MTETSU, grade - 1, 1, &steel) < 0) return;
  const double pg_min = l->min_bar_pct / 100;
  // Example: a stored 29500 is 295 N/mm2, which becomes about 3008 kgf/cm2.
  w.ft_l[s] = steel.ft_long / kMasterScale / kNmm2PerKgfCm2;
  w.ft_s[s] = steel.ft_short / kMasterScale / kNmm2PerKgfCm2;

  int largest = 0;
  for (int i = 0; i < 3; ++i) {
    const bool long_term = i == 0;
    w.fc = long_term ? mat.fc_l : mat.fc_s;
    w.fs = long_term ? mat.fs_l : mat.fs_s;
    const double ft = long_term ? w.ft_l[s] : w.ft_s[s];
    // The long-term case is axial only; both short-term cases take the same moment of the section.
    const double m = long_term ? 0 : w.m[s];
    double pg = 0, as = 0;
    int count = 0;
    // A section over capacity still gets the bars of the over-capacity ratio: dropping the
    // case would leave it with the minimum bars and no sign of the shortage.
    if (pilesec_ring_ratio(w.d, w.dt, w.n, w.fc, ft, w.n_force[i], m, w.bar_kind, w.size[s], pg_min, pg, as, count) <
        0)
      w.over[s] = true;
    largest = std::max(largest, count);
  }
  w.count[s] = largest;
  // The area follows from the governing count, not from the local pg and as, which hold the last
  // case only.
  w.as = w.bar_kind == kRingRoundBars ? rbar_area_round(largest, w.size[s]) : rbar_area(largest, w.size[s]);
  w.pg = w.d < kDiameterMin ? 0 : w.as / circle_area(w.d);
}

int pile_cast_shear(double d, double fs, double qd, double& tau) {
  const double a = circle_area(d);
  // The peak stress of a solid circle is 4/3 of the mean. With d = 100 cm and qd = 30000 kgf the
  // area is 7854 cm2 and tau about 5.09 kgf/cm2.
  tau = a < kAreaMin ? 0 : std::fabs(4.0 / 3.0 * qd / a);
  return fs < tau ? -1 : 0;
}

int pile_cast_design(int list_no, KPsanRecord& rec) {
  if (rec.d[0] < kDiameterMin) return kCastShearNg;
  CastPileWork w;
  pile_cast_init(list_no - 1, w);
  // A direction that gets no bars keeps its zeros here and so never governs the maximum below.
  int counts[2][2] = {};
  bool shear_ok = true, bending_ok = true;
  for (int d = 0; d < 2; ++d) {
    // A direction without a diameter row gets no bars; its shear is still checked.
    if (pile_cast_forces(d, w, rec) == 0) {
      for (int s = 0; s < 2; ++s) {
        w.count[s] = 0;
        w.as = w.pg = 0;
        // pile_cast_bars only ever sets this flag, so without the reset a shortage in the first
        // direction would also mark the second.
        w.over[s] = false;
        pile_cast_bars(s, w);
        if (w.over[s]) bending_ok = false;
        rec.ft_l[s] = static_cast<float>(w.ft_l[s]);
        rec.ft_s[s] = static_cast<float>(w.ft_s[s]);
        rec.pg[d][s] = static_cast<float>(w.pg * 100);
        rec.ag[d][s] = static_cast<float>(w.as);
        rec.bar_size[s] = static_cast<uint8_t>(w.size[s]);
        counts[d][s] = w.count[s];
      }
    }
    double tau = 0;
    // The allowable is fetched afresh since w.fs is filled only by pile_cast_bars, which may not
    // have run.
    const PileMaterialRecord mat = concrete(w);
    if (pile_cast_shear(w.d, mat.fs_s, rec.qd[d][0] * kKgfPerT, tau) < 0) shear_ok = false;
    rec.tau_max[d][0] = static_cast<float>(tau);
  }
  for (int s = 0; s < 2; ++s) {
    // Both directions share one ring of bars, so the larger count is stored for the section.
    const int n = std::max(counts[0][s], counts[1][s]);
    // The field is one byte: 300 would wrap to 44 and pass for a real count.
    rec.bar_count[s] = static_cast<uint8_t>(n < kCastByteCount ? n : 0);
    // n bars round the circle of the bar centres stand n gaps apart.
    rec.bar_spacing[s] = n > 0 ? static_cast<float>((w.d - 2 * w.dt) * kCastPi / n * 10) : 0.0f;
  }
  rec.dt = static_cast<float>(w.dt);
  return (shear_ok ? 0 : kCastShearNg) + (bending_ok ? 0 : kCastBendingNg);
}
