// Foundation-beam section check: the beam check's sequence with the footing forces added, and
// the KM_GDAW record, most of whose blocks are those of the beam check's own record.
#include "calculation/foundations/step/fbeamchk.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "calculation/foundations/step/ftg_sig.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "calculation/seismic/wte_main.h"
#include "common/storage/wfc_tables.h"

namespace {

struct FbeamStep {
  KmGdawRecord rec{};
  uint8_t skip = kFbeamSkipNone;  // why the last fbeamchk_one skipped a beam with footing forces
};
FbeamStep g_fbeam;

// One value of every end force of a case: moments ML, MC, MR, shears QL, QR.
KwFogkmSet column(const KwFog& f, int c) { return {f.ML[c], f.MC[c], f.MR[c], f.QL[c], f.QR[c]}; }

KwFogkmSet sum(const KwFogkmSet& a, const KwFogkmSet& b) {
  return {a.ML + b.ML, a.MC + b.MC, a.MR + b.MR, a.QL + b.QL, a.QR + b.QR};
}

// What the footings add to the beam in case c (0 long term, 1 and 2 the two seismic senses,
// 3 snow): the long-term and snow parts as they are; a seismic case takes its own seismic
// and pile-head sets on top of the long-term and snow parts.
KwFogkmSet footing_part(const KwFogkm& k, int c) {
  const KwFog& F = k.forces;
  if (c == 0) return column(F, 0);
  if (c == 3) return column(F, 1);
  const KwFogkmSet& seismic = c == 1 ? column(F, 2) : k.seismic2;
  return sum(sum(sum(seismic, column(F, 0)), column(F, 1)), k.pile_head[c - 1]);
}

// Copies a block that both records hold in the same form.
template <typename To, typename From>
void same(To& to, const From& from) {
  static_assert(sizeof(To) == sizeof(From));
  std::memcpy(&to, &from, sizeof to);
}

float f32(double v) { return static_cast<float>(v); }

// The record from the checked beam: the beam check's record g gives the blocks the two have
// in common; the forces of the cases, the allowable moments per case and the seismic shear
// increments are the foundation beam's own.
void fill_record(const WtElm& e, const BeamWork& w, const KwFogkm& k, const double (&negative)[3], KmGdawRecord& r) {
  const KwGdaw& g = beamchk_record();
  same(r.name, g.name);
  same(r.flags, g.MES);
  r.storey = g.storey;
  r.line = g.line;
  r.ordinal = g.ordinal;
  r.direction = g.direction;
  r.shear_formula = g.shear_method;
  r.allow_formula = g.ultimate_shear;
  r.concrete = g.concrete;
  r.main_steel = g.main_steel;
  r.stirrup_steel = g.stirrup_steel;
  r.bar_list = g.own_master;
  r.gdlist = g.section_list;
  same(r.node_moments, g.node_moments);
  const double positive[3] = {w.EL, w.EC, w.ER};
  for (int i = 0; i < kKmGdawPositions; ++i) {
    r.seismic_moment[i] = f32(positive[i]);
    r.seismic_moment_negative[i] = f32(negative[i]);
  }
  r.seismic_shear = f32(w.QE);
  r.span = g.node_length;
  r.clear_span = g.clear_span;
  r.left_face = g.left_face;
  r.centre = g.centre;
  r.right_face = g.right_face;
  same(r.width, g.width);
  same(r.depth, g.depth);
  same(r.eff_depth, g.layer_depths[0]);
  same(r.arm, g.layer_depths[1]);

  // The seismic shear increments leave out what the footings add to the end shears when the
  // pile heads carry a shear at that end; the centre shows the left face's.
  double increment[kKmGdawPositions][2];
  for (int i = 0; i < kKmGdawPositions; ++i)
    for (int s = 0; s < 2; ++s) increment[i][s] = beamchk_increment(w, i, s + 1);
  for (int s = 0; s < 2; ++s) {
    const KwFogkmSet part = footing_part(k, s + 1);
    if (k.pile_head[0].QL != 0) increment[0][s] -= part.QL;
    if (k.pile_head[0].QR != 0) increment[2][s] -= part.QR;
    increment[1][s] = increment[0][s];
  }
  for (int i = 0; i < kKmGdawPositions; ++i) {
    const auto& M = w.M[i];
    const auto& Q = w.Q[i];
    const BeamCase* c = w.c[i];
    const double moments[6] = {M[0], positive[i], M[3], M[1], negative[i], M[2]};
    for (int n = 0; n < 6; ++n) r.design_moment[i][n] = f32(moments[n]);
    const double shears[8] = {Q[0], increment[i][0], Q[3], Q[1], c[1].QD / 1000, c[2].QD / 1000, increment[i][1], Q[2]};
    for (int n = 0; n < 8; ++n) r.design_shear[i][n] = f32(shears[n]);
    for (int n = 0; n < 3; ++n)
      for (int s = 0; s < 2; ++s) r.allow_moment[i][2 * n + s] = c[n].side == s ? f32(c[n].Ma / 100000) : 0.0f;
  }
  same(r.allow_shear, g.allow_shear);
  same(r.yield, g.ultimate);
  same(r.yield_no_slab, g.ultimate_no_slab);
  same(r.required_area, g.required_area);
  same(r.shear_span, g.shear_span);
  same(r.bars, g.bars);
  same(r.stirrups, g.stirrups);
  same(r.perimeter, g.perimeter);
  same(r.anchorage, g.anchorage);
  same(r.pwn, g.stirrup_ratio);
  std::memcpy(r.moment_short, g.MES2, sizeof r.moment_short);
  std::memcpy(r.shear_short, g.MES2 + sizeof r.moment_short, sizeof r.shear_short);
  same(r.four_thirds, g.ratio_raised);
  r.alpha = g.shear_factor;
  static_assert(sizeof(KwFogkm) == kKmGdawFootingSize);
  std::memcpy(reinterpret_cast<unsigned char*>(&r) + kKmGdawFooting, &k, sizeof k);
  same(r.crack, g.crack);
  same(r.second_layer, g.second_layer);
  r.layer_gap = g.layer_gap;
  r.layer_distance = g.layer_distance;
  same(r.bond_length, g.anchorage_length);
  same(r.bond, g.bond);
  same(r.bond_allow, g.allowable_bond);
  same(r.bond_marks, g.bond_marks);

  // The beam's own forces as the beam check showed them, when it was checked there.
  KwGdaw checked{};
  if (wte_record(F_KW_GDAW, e.check_record, checked)) {
    same(r.member_moment, checked.moment);
    same(r.member_shear, checked.shear);
  }
}

}  // namespace

const KmGdawRecord& fbeamchk_record() { return g_fbeam.rec; }
uint8_t fbeamchk_skip() { return g_fbeam.skip; }

int fbeamchk_place(const WtElm& e, const Wtjt* joints, int n, BeamWork& w, KwFog& f) {
  g_fbeam.rec = KmGdawRecord{};
  return beamchk_place(e, joints, n, w, f);
}

void fbeamchk_forces(const KwFog& f, KwFogkm& k, BeamWork& w, double (&negative)[3]) {
  beamchk_forces(f, w);
  negative[0] = -w.EL, negative[1] = -w.EC, negative[2] = -w.ER;
  const KwFogkmSet& pile = k.pile_head[0];
  w.QE = std::max(std::fabs(pile.QL + k.forces.QL[2] + f.QL[2]), std::fabs(pile.QR + k.forces.QR[2] + f.QR[2]));
  // The footing moments at the left end and at the centre turn the other way in the beam's
  // sense of moments, as do the seismic sets' left-end moments. The seismic sets' centre
  // moments too: the footing step writes a pressure increment's moments at the three places as
  // it writes the long-term pressure's, so that left in the frame's sense they took the centre
  // the other way from the ends (more pressure, less moment at mid-span) and swapped the two
  // seismic cases there. The pile-head sets' centre is the middle of their ends in the beam's
  // sense already.
  for (float* m : {&k.forces.ML[0], &k.forces.ML[1], &k.forces.ML[2], &k.forces.MC[0], &k.forces.MC[1], &k.forces.MC[2],
                   &k.seismic2.ML, &k.seismic2.MC, &k.pile_head[0].ML, &k.pile_head[1].ML})
    *m = -*m;
  for (int c = 0; c < kBeamCases; ++c) {
    const KwFogkmSet part = footing_part(k, c);
    w.M[0][c] += part.ML;
    w.M[1][c] += part.MC;
    w.M[2][c] += part.MR;
    w.Q[0][c] += part.QL;
    w.Q[2][c] += part.QR;
    w.Q[1][c] = (w.Q[0][c] + w.Q[2][c]) / 2;
  }
  // The short-term design shear from the ultimate moments, |Qo ± ΣMu/l'|, takes as Qo the
  // long-term shear the beam carries. The frame gives a foundation girder no long-term forces:
  // its long-term shear is what the footings add, the contact pressure and the reactions of
  // piles under it. Left on the member-load record's end shears (its own weight, downward),
  // the design shear came out below the long-term shear the same beam is checked for. Where
  // the footings give the beam a long-term shear, Qo is the position's long-term design shear,
  // in the sign of the member-load record's end shears, which the footing shears share (an
  // upward load gives a positive left-end shear); the own weight does not lessen it.
  if (k.forces.QL[0] != 0 || k.forces.QR[0] != 0) {
    w.v0_given = true;
    for (int i = 0; i < kBeamPositions; ++i) w.v0[i] = w.Q[i][0];
  }
  w.EL += k.forces.ML[2];
  w.EC += k.forces.MC[2];
  w.ER += k.forces.MR[2];
  negative[0] += k.seismic2.ML;
  negative[1] += k.seismic2.MC;
  negative[2] += k.seismic2.MR;
}

// A foundation girder of n equal spans between its end supports (footings or piles under it)
// is checked on one span: node to node the beam's length over n, its faces those of the end
// supports. The ultimate-moment shear and the lengths printed are those of that span; over
// the whole length the shear from the ultimate moments would be n times too small. The beam's
// own seismic moments at the faces stay those of the frame's member over its whole length.
static void checked_span(int spans, BeamWork& w) {
  if (spans <= 1) return;
  const double node = (w.a_left + w.L + w.a_right) / spans;
  w.L = std::max(0.0, node - w.a_left - w.a_right);
}

// The reason of a beam the section step gave up.
uint8_t place_skip(BeamSkip s) {
  switch (s) {
    case BeamSkip::no_section:
      return kFbeamSkipNoSection;
    case BeamSkip::placement:
      return kFbeamSkipPlacement;
    case BeamSkip::no_master:
      return kFbeamSkipNoMaster;
    case BeamSkip::shallow:
      return kFbeamSkipShallow;
    default:
      return kFbeamSkipNoForces;
  }
}

int fbeamchk_one(const WtElm& e) {
  g_fbeam.skip = kFbeamSkipNone;
  // Without footing forces the beam is no foundation beam, or the footing forces said why not.
  if (wt_fogkm_record(e) == 0) return -1;
  BeamWork w{};
  w.g0 = 1;  // the foundation beam's ultimate moments take no strength factor
  Wtjt joints[kWtjtMax] = {};  // (0, 0, 0) names a beam whose joints cannot be read
  int n = 0;
  KwFog f{};
  KwFogkm k{};
  if (beamchk_begin(e, joints, n, f, w) != 0 || !wte_record(F_KW_FOGKM, wt_fogkm_record(e) - 1, k)) {
    g_fbeam.skip = kFbeamSkipNoForces;
    ftg_log_skip(joints[0], g_fbeam.skip);
    return -1;
  }
  if (fbeamchk_place(e, joints, n, w, f) != 0) {
    g_fbeam.skip = place_skip(beamchk_skip());
    ftg_log_skip(joints[0], g_fbeam.skip);
    return -1;
  }
  double negative[3] = {};
  fbeamchk_forces(f, k, w, negative);
  checked_span(k.span_count, w);
  beamchk_checks(w);
  beamchk_finish(w);
  fill_record(e, w, k, negative, g_fbeam.rec);
  return 0;
}

int fbeamchk_main() {
  wfc_del(F_KM_GDAW);
  if (beamchk_load() != 0) return -1;
  BeamOptions& o = beamchk_options();
  o.list_at_first_joint = true;
  o.box_per_problem = true;
  o.long_term_stirrups = false;
  int32_t groups = 0, next = 0;
  const WtCtl* lines = beamchk_groups(groups);
  for (int32_t l = 0; l < groups; ++l) {
    const WtCtl& line = lines[l];
    const int count = line.walls + line.beams;
    for (int m = 0; m < count; ++m) {
      const int32_t rec = line.first_record + m;
      WtElm e{};
      if (!wte_record(F_WT_ELM, rec, e)) continue;
      wt_set_foundation_beam(e, -1);
      wfc_writ(F_WT_ELM, rec, 1, &e);
      if (e.kind != kWtElmGirder) continue;
      if (fbeamchk_one(e) == 0) {
        wfc_writ(F_KM_GDAW, next, 1, &g_fbeam.rec);
        wt_set_foundation_beam(e, next++);
        wfc_writ(F_WT_ELM, rec, 1, &e);
      } else if (g_fbeam.skip != kFbeamSkipNone) {
        e.foundation_skip = g_fbeam.skip;
        wfc_writ(F_WT_ELM, rec, 1, &e);
      }
    }
  }
  beamchk_reset();
  g_fbeam = FbeamStep{};
  return 0;
}
