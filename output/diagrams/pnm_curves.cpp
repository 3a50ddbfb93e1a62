// Pile N-M curves per pile kind: the closed-form triangles of prestressed sections and steel
// pipes, and the swept curves of steel-shell, cast-in-place and prestressed reinforced
// sections, each handed to the shared figure drawing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "calculation/piles/sections/pile_allow.h"
#include "calculation/piles/sections/pilesec_ring.h"
#include "calculation/piles/sections/pilesec_sc.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftpil.h"
#include "common/tables/pile_master.h"
#include "output/diagrams/pnm_pages.h"
#include "output/print/prn_draw.h"

namespace {

// Computes the allowable N-M curves of pile sections and hands them to pnm_finish_figure.
// pnm_draw_section picks the curve by section kind and converts the stresses to the units it works
// in: N/cm2 for the closed-form and cast-in-place curves, kgf-based units for the steel-shell and
// PRC ones. The closed forms need only the two axial limits and a peak, while the other kinds step
// the axial force and collect the moments found. Forces and moments are brought to kN and kN m
// before they reach the figure.
constexpr double kPi = 3.141592654;
constexpr double kToN = 100;               // N/mm2 to N/cm2
constexpr double kForceKn = 1000;          // N or kgf to kN or t
constexpr double kMomentKnm = 100000;      // N cm or kgf cm to kN m or t m
constexpr double kGravity = 9.80665;       // t to kN
constexpr double kStressToKgf = 0.0980665;  // N/mm2 per kgf/cm2
constexpr double kModulusToKgf = 98.0665;   // kN/mm2 per t/cm2
// The PRC set-up divides its concrete stress and steel stress by this value rather than by
// kStressToKgf: the curves of stored projects' reports were drawn with it.
constexpr double kPrcStressDivisor = 0.0980995;
// Compared with values in different units: areas and inertias in the pipe curve, kN m in the
// cast-in-place sweep and kgf cm in the PRC sweep.
constexpr double kPnmCurvesPresent = 0.00001;
constexpr int kCastRatio = 15;
// One limit for both directions of the sweep together. The step is a hundredth of the axial range,
// so about half of it is normally used.
constexpr int kCastPoints = 200;
constexpr double kPrcStep = 10000;  // kgf
constexpr int kLineMedium = 2, kLineDotted = 4;

// Master entry values the PRC set-up reads: num indices of bytes 144, 312 and 316, and the
// item of a size column that holds the sub-entry value.
constexpr int kNumStress = 1, kNumSecond = 43, kNumFirst = 44, kSizeItemPrestress = 15;

// A NaN would compare false with the vanishing limit and keep a sweep running; as 0 it ends it.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0; }

// The corners are the tension limit, the moment peak at N = 0 and the compression limit. The steps
// and the zero index must come from the figure already drawn, or the lines miss its axes.
void triangle(double nt, double m, double nc, double n_step, double m_step, int zero_index, int line_type) {
  const PrnPoint p[3] = {{pnm_x(nt, n_step, zero_index), pnm_y(0, m_step)},
                         {pnm_x(0, n_step, zero_index), pnm_y(m, m_step)},
                         {pnm_x(nc, n_step, zero_index), pnm_y(0, m_step)}};
  prn_line_type(line_type);
  prn_polyline_mm(3, p);
}

void pnm_curves_label(double dx, const char* prefix, const char* format, double value) {
  char number[32];
  std::snprintf(number, sizeof number, format, value);
  // 0.75 printed with %4.2f stays "0.75", while 12.34 would need five characters and becomes
  // "12.3". Both formats in use give at least four characters.
  number[4] = '\0';  // the number is cut to four characters
  std::string text = std::string(prefix) + number;
  // Only the reinforcement ratio label, "pg=", takes the percent sign.
  if (prefix[0] == 'p') text += "%";
  prn_set_draw_font(0, 0, 8);
  prn_text_mm({pnm_state().x0 + dx, pnm_state().y0 + 67}, text);
}

// The master entry of the record's pile list, or null when the list, guideline, pile type or
// entry is missing or out of range.
const PileMasterEntry* prc_master(const KPsanRecord& source, std::unique_ptr<PileMasterRecord>& master) {
  const int lists = wfc_rcnt(F_FTPIL);
  if (source.pile_list < 1 || source.pile_list > lists) return nullptr;
  FtpilRecord list;
  std::memset(&list, 0, sizeof list);
  if (wfc_read(F_FTPIL, source.pile_list - 1, 1, &list) == -1) return nullptr;
  // The numbers count from 1 while records and arrays count from 0, hence the - 1 in each access.
  // They are range-checked first because they index straight into the master record.
  const int guideline = list.guideline, type = list.type_no[0], entry = list.entry_no[0];
  if (guideline < 1 || guideline > kPileGuidelines || type < 1 || type > kPileTypesPerGuideline || entry < 1 ||
      entry > kPileEntriesPerType || guideline > wfc_rcnt(F_SISIN_MAST))
    return nullptr;
  // The caller owns the master record, and the returned entry points into it, so the entry is
  // valid only while that pointer lives.
  master = std::make_unique<PileMasterRecord>();
  std::memset(master.get(), 0, sizeof(PileMasterRecord));
  if (wfc_read(F_SISIN_MAST, guideline - 1, 1, master.get()) == -1) return nullptr;
  return &master->pile_types[type - 1].entries[entry - 1];
}

}  // namespace

// Axial range and step in units of 1000 kgf by outer diameter in cm, upper limits included. A 50
// cm pile falls under the limit of 55 and runs from -600 to 900 by 100; anything above 75 takes
// the last range.
PnmSweep pnm_sc_sweep(double d_cm) {
  constexpr struct {
    double d_max;
    PnmSweep sweep;
  } kSweeps[] = {{37, {-300, 400, 25}},   {45, {-400, 600, 20}},    {55, {-600, 900, 100}},
                 {65, {-700, 1100, 100}}, {75, {-1000, 1500, 100}}};
  for (const auto& s : kSweeps)
    if (d_cm <= s.d_max) return s.sweep;
  return {-1500, 2000, 100};
}

// Uses the first section of the pile list only, index 0 throughout. A kind without a case draws
// nothing.
void pnm_draw_section(const KPsanRecord& r, const PnmSection& entry, int slot) {
  switch (entry.kind) {
    case 1:
    case 2:
    case 8:
      // Kinds 1, 2 and 8 share the closed form; kind 8 differs only in the figure it is drawn on.
      pnm_curve_phc(entry, slot, r.fc_s[0] * kToN, r.fb[0] * kToN, r.ae[0], r.ie[0], r.sigma_e[0] * kToN);
      break;
    case 3: {
      const double corrosion[2] = {r.corrosion[0][0], r.corrosion[0][1]};
      pnm_curve_steel(r, entry, slot, corrosion, r.sc_s[0] * kToN, r.sc_s[0] * kToN, r.st_s[0] * kToN);
      break;
    }
    case 4:
      // Converted to the kgf system the steel-shell routines work in: an es of 205 goes in as 205
      // * 1000 / 98.0665, about 2090.
      pnm_curve_sc(entry, slot, r.ec * 1000 / kModulusToKgf, r.es * 1000 / kModulusToKgf, r.fc_s[0] / kStressToKgf,
                   r.sc_s[0] / kStressToKgf, r.st_s[0] / kStressToKgf, r.corrosion[0][0]);
      break;
    case 5:
      // Of the two reinforcement areas the larger one is used for the whole curve.
      pnm_curve_cast(entry, slot, r.dt, r.fc_s_last * kToN, r.ft_s[0] * kToN, std::max(r.ag[0][0], r.ag[1][0]),
                     kCastRatio);
      break;
    case 7: {
      PrcSectionRecord section;
      // pnm_prc_section may return early or skip the master values, and whatever it does not set
      // must then read as zero.
      std::memset(&section, 0, sizeof section);
      pnm_prc_section(r, section, entry);
      pnm_curve_prc(r, section, entry, slot);
      break;
    }
    default:
      break;
  }
}

void pnm_curve_phc(const PnmSection& entry, int slot, double fc, double ft, double a, double i, double sigma_e) {
  // Diameter in mm to radius in cm: 500 gives 25.
  const double r = entry.diameter / 20;
  double ends[2];
  pile_pc_allow_m(r, ft, fc, a, i, sigma_e, 0, ends);
  double mb = 0, nb = 0;
  pile_pc_allow_n(r, ft, fc, a, i, sigma_e, mb, nb);
  // Three points are the whole curve: the two axial limits at zero moment, with the peak moment at
  // its own axial force between them.
  const PnmPoint points[3] = {{ends[0] / kForceKn, 0}, {nb / kForceKn, mb / kMomentKnm}, {ends[1] / kForceKn, 0}};
  double n_step, m_step;
  pnm_finish_figure(entry.kind == 8 ? kPnmFigHc : kPnmFigPhc, entry, slot, entry.diameter, points[0].n, points[2].n,
                    points[1].m, 11, points, 3, n_step, m_step);
}

void pnm_curve_steel(const KPsanRecord& source, const PnmSection& entry, int slot, const double corrosion[2],
                     double sigma1, double sigma1b, double sigma2) {
  const double d = entry.diameter / 10, t = entry.wall / 10;
  const double allowance[2] = {corrosion[0] / 10, corrosion[1] / 10};
  // The outer fibre lies inside the nominal radius by the first allowance: a 50 cm pipe with 0.1
  // cm has y = 24.9.
  const double y = d / 2 - allowance[0];
  double a = 0, i = 0;
  // There is no break, so the last kind with an area wins. If none has one, area and inertia are
  // computed from the pipe dimensions below.
  for (int s = 0; s < kKPsanKinds; ++s)
    if (source.ae[s] > kPnmCurvesPresent) {
      a = source.ae[s];
      i = source.ie[s];
    }
  if (a < kPnmCurvesPresent || i < kPnmCurvesPresent) {
    double a_full, i_full;
    pile_pipe_section(d, t, allowance, a_full, a, i_full, i);
  }
  double m1, m2, ends1[2], ends2[2];
  pile_pipe_allow_m(sigma1, sigma1b, a, i, y, m1, ends1);
  pile_pipe_allow_m2(sigma2, a, i, y, m2, ends2);
  // The figure must hold both triangles, so the scale takes the outermost limits and the larger
  // peak of the two.
  const double n1 = std::min(ends1[0], ends2[0]) / kForceKn, n2 = std::max(ends1[1], ends2[1]) / kForceKn;
  const double peak = std::max(m1, m2) / kMomentKnm;
  double n_step, m_step;
  // Called without points: it draws the frame and returns the scale, which the two triangles then
  // need.
  const int zero = pnm_finish_figure(kPnmFigSteel, entry, slot, entry.diameter, n1, n2, peak, 11, nullptr, 0, n_step,
                                     m_step);
  // The sigma1 triangle is drawn in the medium line and the sigma2 one dotted, so they can be told
  // apart where they overlap.
  triangle(ends1[0] / kForceKn, m1 / kMomentKnm, ends1[1] / kForceKn, n_step, m_step, zero, kLineMedium);
  triangle(ends2[0] / kForceKn, m2 / kMomentKnm, ends2[1] / kForceKn, n_step, m_step, zero, kLineDotted);
}

void pnm_curve_cast(const PnmSection& entry, int slot, double dt, double fc, double ft, double as, double ratio) {
  const double d = entry.diameter / 10, r = d / 2;
  // Steel area over gross area, used only for the label: 100 cm2 in a section of 50 cm radius
  // gives 0.0127, shown as 1.27%. A zero diameter gives 0 instead of a division by zero.
  const double pg = r > 0 ? as / (kPi * r * r) : 0;
  // Axial limits in N: the steel alone in tension, the concrete plus ratio times the steel in
  // compression.
  const double nt = as * ft, nc = fc * (kPi * r * r + ratio * as);
  // With nt = 2,000,000 and nc = 18,000,000 the step is 200,000, about ten steps into tension and
  // ninety into compression.
  const double step = (nt + nc) / 100;
  std::vector<PnmPoint> points;
  points.reserve(kCastPoints);
  // Down from zero into tension, then up into compression, each until the moment vanishes.
  for (double sign : {-1.0, 1.0}) {
    // The upward sweep starts at 1 because the point at zero was stored by the downward one. The
    // size test covers both, so compression gets the room that tension left.
    for (int k = sign < 0 ? 0 : 1; static_cast<int>(points.size()) < kCastPoints; ++k) {
      const double n = sign * k * step;
      double m = 0;
      pilesec_rc_moment(d, dt, ratio, fc, ft, n, as, m);
      points.push_back({n / kForceKn, finite_or_zero(m) / kMomentKnm});
      // Tested after storing, so the point where the moment vanishes is kept and the curve reaches
      // the N axis.
      if (points.back().m < kPnmCurvesPresent) break;
    }
  }
  double ends[2], peak, peak_n;
  pnm_curve_extent(5, static_cast<int>(points.size()), points.data(), ends, peak, peak_n);
  double n_step, m_step;
  pnm_finish_figure(kPnmFigCast, entry, slot, d, ends[0], ends[1], peak, 10, points.data(),
                    static_cast<int>(points.size()), n_step, m_step);
  pnm_curves_label(92.5, "pg=", "%4.2f", pg * 100);
}

void pnm_curve_sc(const PnmSection& entry, int slot, double ec, double es, double fc, double sigma1, double sigma2,
                  double corrosion) {
  const double d = entry.diameter / 10, t = entry.wall / 10, ts = entry.shell / 10;
  const PnmSweep sweep = pnm_sc_sweep(d);
  std::vector<PnmPoint> points;
  bool axis_point = false;
  double last_n = 0;
  for (int tf = sweep.from; tf <= sweep.to; tf += sweep.step) {
    const double n = 1000.0 * tf;
    // Updated before a failed load is skipped, so it ends as the last load of the range whether or
    // not a moment was found there.
    last_n = n;
    double m = 0;
    if (pilesec_sc_moment(1, d, ts, t, n, ec, es, fc, sigma2, sigma1, corrosion, m) == -1) continue;
    // Added only when the first load that succeeds is in tension. It is a placeholder: its N is
    // replaced by the exact limit further down.
    if (n < 0 && !axis_point) points.push_back({kGravity * n / kForceKn, 0});  // the curve starts on the N axis
    axis_point = true;
    points.push_back({kGravity * n / kForceKn, kGravity * finite_or_zero(m) / kMomentKnm});
  }
  double ends[2], peak, peak_n;
  pnm_curve_extent(4, static_cast<int>(points.size()), points.data(), ends, peak, peak_n);
  PileNmCurve curve;
  // The swept loads are coarse, so the exact ends of the curve come from this separate
  // calculation. The peak still comes from the swept points, taken before the ends are replaced.
  pilesec_nm_curve(d, ts, t, last_n, ec, es, fc, sigma2, sigma1, curve);
  const int last = std::max(curve.count - 1, 0);
  // Only the gravity factor is applied, without kForceKn, because these points are taken as t and
  // not kgf.
  const double n1 = kGravity * curve.points[0][0], n2 = kGravity * curve.points[last][0];
  if (!points.empty()) {
    // Both end points are moved onto the N axis. Without the test, front and back would be called
    // on an empty list.
    points.front() = {n1, 0};
    points.back() = {n2, 0};
  }
  double n_step, m_step;
  pnm_finish_figure(kPnmFigSc, entry, slot, d, n1, n2, peak, 11, points.data(), static_cast<int>(points.size()),
                    n_step, m_step);
  pnm_curves_label(91, "ts=", "%4.1f", entry.shell);
}

// Expects p zeroed. Sizes go from mm to cm and moduli and stresses to the kgf system; without a
// master entry, eci, ep, fy and sigma_pi stay zero.
void pnm_prc_section(const KPsanRecord& source, PrcSectionRecord& p, const PnmSection& entry) {
  p.d = entry.diameter / 10;
  p.t = entry.wall / 10;
  p.a = source.ae[0];
  p.i = source.ie[0];
  p.ec = source.ec * 1000.0;
  p.es = source.es * 1000.0;
  p.fc_limit = source.fc_s_last;

  int variant = 0;
  std::unique_ptr<PileMasterRecord> master;
  if (const PileMasterEntry* e = prc_master(source, master)) {
    p.eci = e->num[kNumFirst] * 1000.0;
    p.ep = e->num[kNumSecond] * 1000.0;
    // The sign is turned here: the section record holds the steel stress as a negative value.
    p.fy = -e->num[kNumStress];
    const int sub = source.dia_no[0];
    // The sub-entry number picks the size column. Outside the valid range the prestress stays
    // zero.
    if (sub >= 1 && sub <= kPileSizeColumns) p.sigma_pi = e->num[pile_size_item(sub, kSizeItemPrestress)];
    variant = e->sel_e;
  }
  p.ec /= kModulusToKgf;
  p.es /= kModulusToKgf;
  p.eci /= kModulusToKgf;
  p.ep /= kModulusToKgf;
  p.fc_limit /= kPrcStressDivisor;
  p.fy /= kPrcStressDivisor;
  p.sigma_pi /= kGravity;

  // Without a master entry the variant byte reads as zero, which selects the first table.
  if (variant == 0) variant = 1;
  // Only variants 1 and 2 have a steel table; any other value gives no row, and steel areas and
  // radii stay zero.
  const PrcSteelRow* row =
      variant == 1 || variant == 2 ? pilesec_prc_row(variant, p.d, entry.pile_class - 1) : nullptr;
  if (!row || entry.pile_class < 1 || entry.pile_class > kPrcClasses) return;
  p.ap = row->ap;
  p.as = row->as;
  pilesec_prc_radii(p.d, p.t, *row, p.rp, p.rs);
}

void pnm_curve_prc(const KPsanRecord&, PrcSectionRecord& section, const PnmSection& entry, int slot) {
  std::vector<PnmPoint> points;
  points.reserve(kPnmMaxPoints);
  // The moment at n; -1 when the search fails.
  auto moment = [&section](double n, double& m) {
    // The section record carries the load in and the moment out, so each call overwrites the
    // result of the one before.
    section.nt = n;
    const int r = pilesec_cap_search(section);
    m = finite_or_zero(section.m);
    return r;
  };
  // Shared by the four sweeps, and also what ends a sweep whose moment never vanishes.
  auto full = [&points] { return static_cast<int>(points.size()) >= kPnmMaxPoints; };
  // From kgf and kgf cm: a load of 10,000 kgf is stored as 98.0665 kN.
  auto store = [&points](double n, double m) { points.push_back({kGravity * n / kForceKn, kGravity * m / kMomentKnm}); };
  struct Sweep {
    double from, step;
    bool keep_last;     // the point whose moment vanished is stored
    bool stop_on_fail;  // a failed search ends the sweep
  };
  // Two sweeps go into tension and two into compression. The second of each pair is offset,
  // visiting 2000, -8000, -18000 and 1000, 11000, 21000 between the round steps, which gives
  // denser points. The third starts one step up since the first has stored zero. The points are
  // therefore not in order of N.
  const Sweep sweeps[4] = {{0, -kPrcStep, false, false},
                           {2000, -kPrcStep, true, false},
                           {kPrcStep, kPrcStep, false, true},
                           {1000, kPrcStep, true, false}};
  for (const Sweep& s : sweeps) {
    for (double n = s.from; !full(); n += s.step) {
      double m;
      const int r = moment(n, m);
      // Only the main compression sweep ends on a failed search; the others go on with the moment
      // the section holds.
      if (s.stop_on_fail && r == -1) break;
      // A vanished moment ends the sweep. Only the offset sweeps store that point, which brings
      // the curve down to the N axis on each side.
      if (m < kPnmCurvesPresent) {
        if (s.keep_last) store(n, m);
        break;
      }
      store(n, m);
    }
  }
  double ends[2], peak, peak_n;
  pnm_curve_extent(7, static_cast<int>(points.size()), points.data(), ends, peak, peak_n);
  double n_step, m_step;
  pnm_finish_figure(kPnmFigPrc, entry, slot, entry.diameter, ends[0], ends[1], peak, 11, points.data(),
                    static_cast<int>(points.size()), n_step, m_step);
}
