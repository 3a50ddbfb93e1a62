// Load values of the floor loads.
#include "calculation/driver/cmq_values.h"

#include "calculation/driver/bmf_formulas.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

int cmq_slab_values(int32_t index, double gamma, const CmqSnow& snow, SlabLoadValues& out) {
  out = SlabLoadValues{};
  if (index >= wfc_rcnt(F_SLIST)) {
    cmq_last_thickness() = 0;
    return 0;
  }
  CmqSlab slab;
  cmq_slab_record(index, slab);
  const double dead = slab.thickness * 0.001 * gamma + slab.finish_load * 0.001;
  const double live = slab.loads[3] * 0.001, seismic = slab.loads[4] * 0.001;
  // S is filled first because J and KS below both read their snow share from it.
  out.S = slab.loads[0] * 0.001;
  out.K = dead + live;
  out.J = dead + seismic + snow.snow_seis * out.S;
  out.KS = dead + live + snow.snow_long * out.S;
  return 0;
}

CmqBeamSection cmq_beam_section(const GlistRecord& g) {
  CmqBeamSection s;
  const double B = g.width * 0.001, D = g.depth * 0.001, t = g.slab_thickness / 1000.0;
  s.depth_below = D - t;
  s.width = B;
  const double q = g.finish_load / 1000.0;
  // p is the finished perimeter in m. With B = 0.3, D = 0.6, t = 0.15 and a finish of 1000 N/m2 (q
  // = 1), shape 1 gives p = 2 x 0.45 + 0.3 = 1.2 and a factor of 1 x 1.2 / 0.6 = 2.
  double p = 0;
  switch (g.shape) {
    case 1: p = 2 * (D - t) + B; break;
    case 2: p = (D - t) + B / 2; break;
    case 3: p = D - t; break;
    case 4: p = B + D; break;
    case 5: p = D + B / 2; break;
    case 6: p = D; break;
    default: return s;
  }
  if (D == 0) return s;
  s.finish = q * p / D;
  return s;
}

double cmq_small_beam_weight(double x, const CmqBeamSection& s, double gamma) {
  BeamLoad ld{};
  ld.w = s.width * gamma + s.finish;
  ld.k1 = s.depth_below;
  ld.span = x;
  ld.start = 0;
  ld.len = x;
  CmqResult r{};
  bmf_part_uniform(ld, r);
  // qj is the reaction at one end, half the weight, and halving it again leaves the quarter: 4.14
  // kN/m over 6 m is 24.84 kN in all, 12.42 at the end and 6.21 passed on.
  return 0.5 * r.qj;
}
