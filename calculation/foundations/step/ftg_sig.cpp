// Foundation-beam forces from footings and piles (module ftg_sig): the contact pressure and
// the pile reactions under each foundation girder as member end forces, into KW_FOGKM.
#include "calculation/foundations/step/ftg_sig.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/foundations/step/foundation_design.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftoutp.h"
#include "common/tables/fts_sui.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/t_dkiso.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_ctl.h"

namespace {

FtgSigState g_sig;

constexpr double kMinSpan = 0.000001;       // m: a shorter beam takes no point load
constexpr float kNoPressure = 0.00001f;     // kN/m2: a strip load point without contact pressure
constexpr int kPileFoundation = 0;
constexpr int kSpreadFooting = 1;

// Record number - 1 of a table whose 1-based number comes from a file: read only when the
// table has it.
template <typename T>
bool read_numbered(int16_t table, int32_t number, T& out) {
  if (number < 1 || number > wfc_rcnt(table)) return false;
  return wfc_read(table, number - 1, 1, &out) != -1;
}

// Record rec (0-based) of a table, when the table has it.
template <typename T>
bool read_at(int16_t table, int32_t rec, T& out) {
  if (rec < 0 || rec >= wfc_rcnt(table)) return false;
  return wfc_read(table, rec, 1, &out) != -1;
}

// Keeps the reason of the joint that got furthest: the reasons are numbered in the order in
// which a joint meets them.
void why(uint8_t reason) {
  if (reason > g_sig.skip) g_sig.skip = reason;
}

// The element piece a joint names; nullptr when the cell has no element or the piece lies
// beyond the pieces in use.
ElmPiece* joint_piece(const Wtjt& joint) {
  WlElm* el = ELMS(joint.x, joint.y, joint.level);
  if (!el || joint.piece < 0 || joint.piece >= elm_pieces(el)) return nullptr;
  return &el->ELM[joint.piece];
}

// The pile results of a load-concentration list: its foundation point, the point's
// horizontal-resistance record (only its presence matters here) and its pile section record.
bool pile_results(const KslistRecord& list, KPsanRecord& pile) {
  FtoutpRecord point{};
  FtsSuiRecord sui{};
  // Only the low half of the horizontal-resistance number is kept by the footing routines.
  return read_numbered(F_FTOUTP, list.point, point) &&
         read_numbered(F_FTS_SUI, static_cast<int16_t>(point.ssui_rec & 0xFFFF), sui) &&
         read_numbered(F_K_PSAN, point.psan_rec, pile);
}

// A list standing on a spread footing: kind 1, or any other kind but the pile foundation's 0
// whose point has no pile results. The footing design takes every kind but 0 for a spread
// footing and the list's page calls it 直接基礎; without piles under it, its footing is what
// carries the beam.
bool spread_end(const KslistRecord& list) {
  if (list.footing_kind == kSpreadFooting) return true;
  KPsanRecord pile{};
  return list.footing_kind != kPileFoundation && !pile_results(list, pile);
}

// The pile results of an end of the beam, none for a spread footing. The list's footing list
// goes into footing when given.
bool read_pile_end(const KslistRecord& list, KPsanRecord& pile, FtftinRecord* footing) {
  if (footing && !read_numbered(F_FTFTIN, list.footing_list, *footing)) return why(kFbeamSkipNoFooting), false;
  // A spread footing has no piles: its end takes no pile forces, and its contact pressure
  // (from the footing's design) loads the beam.
  if (spread_end(list)) {
    pile = KPsanRecord{};
    return true;
  }
  if (pile_results(list, pile)) return true;
  why(kFbeamSkipNoPile);
  return false;
}

// The fields of one set of end forces of record: moments at the left end, the centre and the
// right end, shears at the two ends.
struct ForceSet {
  float* ML;
  float* MC;
  float* MR;
  float* QL;
  float* QR;
};
ForceSet case_set(KwFogkm& r, int c) { return {&r.forces.ML[c], &r.forces.MC[c], &r.forces.MR[c], &r.forces.QL[c], &r.forces.QR[c]}; }
ForceSet named_set(KwFogkmSet& s) { return {&s.ML, &s.MC, &s.MR, &s.QL, &s.QR}; }

// The beam formula values v as forces of set s, with the factors of the left end, the right
// end and the centre (ML = left x v1, MC = centre x v1 + v4, MR = right x v0, QL = v3,
// QR = v2): set when replace, else added.
void put_values(ForceSet s, const double v[kFtgBeamValues], float left, float right, float centre, bool replace) {
  const float ml = static_cast<float>(left * v[1]);
  const float mc = static_cast<float>(centre * v[1] + v[4]);
  const float mr = static_cast<float>(right * v[0]);
  const float ql = static_cast<float>(v[3]), qr = static_cast<float>(v[2]);
  if (replace) {
    *s.ML = ml, *s.MC = mc, *s.MR = mr, *s.QL = ql, *s.QR = qr;
  } else {
    *s.ML += ml, *s.MC += mc, *s.MR += mr, *s.QL += ql, *s.QR += qr;
  }
}

// Floor-division end forces of the mat: fixed-end moments ci, cj, the mid-span moment m and
// the end shears qi, qj of one row, added with the list's moment factors.
void add_floor_division(ForceSet s, const KmmRecord& list, float ci, float cj, float m, float qi, float qj) {
  *s.ML += ci * list.moment_factor[0];
  *s.MC += ci * list.moment_factor[2] + m;
  *s.MR += cj * list.moment_factor[1];
  *s.QL += qi;
  *s.QR += qj;
}

// The forces of a single span from the pile-head moments and shears of its two end points.
void single_span(int d, float L, const KmmRecord& list, const KPsanRecord piles[2], float c1, float c2, KwFogkm& r) {
  const float h = list.height;
  const float npA = piles[0].h_count[d][0], npB = piles[1].h_count[d][0];
  for (int k = 0; k < kFogkmPileHeadSets; ++k) {
    // k = 0 the moments and shears as found, k = 1 their negated values.
    const float m1 = piles[0].m_head[d][k][0], q1 = piles[0].q_head[d][k][0];
    const float m2 = piles[1].m_head[d][k][0], q2 = piles[1].q_head[d][k][0];
    const float ml = -(m1 * npA - q1 * npA * h);
    const float mr = -(m2 * npB - q2 * npB * h);
    const float span = static_cast<float>(g_sig.element.ext_left + g_sig.element.ext_right) / 1000.0f + L;
    KwFogkmSet& s = r.pile_head[k];
    s.ML = ml * list.head_factor[0] * c1;
    s.MR = mr * list.head_factor[1] * c2;
    s.MC = (s.MR - s.ML) / 2;
    s.QL = s.QR = span < kMinSpan ? 0.0f : (s.ML + s.MR) / span;
  }
}

// The forces of n spans over the n - 1 interior piles of the first end point.
void interior_piles(int d, float L, const KmmRecord& list, const KPsanRecord& pile, float c1, float c2, KwFogkm& r) {
  const int n = list.spans;
  const double snow_load = g_sig.snows.mode == 2 ? static_cast<double>(r.snow_pile_load) - pile.wf[0] : 0.0;
  const double per_case[4] = {-static_cast<double>(pile.nl[0]) - pile.wf[0], snow_load, -static_cast<double>(pile.nk[d][0][0]),
                              -static_cast<double>(pile.nk[d][1][0])};
  double sums[4][kFtgBeamValues] = {};
  std::vector<double> loads(static_cast<size_t>(n - 1));
  for (int c = 0; c < 4; ++c) {
    if (c == 1 && g_sig.snows.mode != 2) continue;  // no snow case: its sums stay 0
    loads.assign(loads.size(), per_case[c]);
    ftg_beam_point_loads(n, L, loads.data(), sums[c]);
  }
  const float* f = list.moment_factor;  // left, right, centre
  put_values(case_set(r, 0), sums[0], f[0], f[1], f[2], true);
  put_values(case_set(r, 1), sums[1], f[0], f[1], f[2], true);
  // The seismic cases take the pile-head end factors, shared at the ends that share.
  const float left = list.head_factor[0] * c1, right = list.head_factor[1] * c2;
  put_values(case_set(r, 2), sums[2], left, right, f[2], true);
  put_values(named_set(r.seismic2), sums[3], left, right, f[2], true);
  const float h = list.height;
  for (int k = 0; k < kFogkmPileHeadSets; ++k) {
    const float m = -(pile.m_head[d][k][0] - pile.q_head[d][k][0] * h);
    KwFogkmSet& s = r.pile_head[k];
    s.ML = list.head_factor[0] * m * c1;
    s.MC = m / 2;
    s.MR = list.head_factor[1] * m * c2;
    s.QL = s.QR = L < kMinSpan ? 0.0f : 2 * m / L;
  }
}

}  // namespace

FtgSigState& ftg_sig_state() { return g_sig; }

void ftg_log_skip(const Wtjt& joint, uint8_t reason) {
  wfc_logf("地中梁(%d,%d,%d)の断面検定を行いません：%s\n", joint.x, joint.y, joint.level, fbeam_skip_text(reason));
}

void ftg_sig_reset() { g_sig = FtgSigState{}; }

void ftg_point_load_fem(double P, double L, double a, double out[kFtgBeamValues]) {
  if (L < kMinSpan) return;
  const double b = L - a;
  out[0] = P * a * a * b / (L * L);
  out[1] = -P * a * b * b / (L * L);
  out[2] = P * a / L;
  out[3] = -P * b / L;
  const bool left_half = a < L / 2;
  out[4] = left_half ? P * a / 2 : P * b / 2;
  out[5] = left_half ? (3 * L * L - 4 * a * a) * a * P / 48 : (3 * L * L - 4 * b * b) * b * P / 48;
}

void ftg_uniform_load_fem(double w, double b, double L, double out[kFtgBeamValues]) {
  const double W = w * b * L;
  out[0] = W * L / 12;
  out[1] = -out[0];
  out[2] = W / 2;
  out[3] = -W / 2;
  out[4] = W * L / 8;
  out[5] = 5 * W * L * L * L / 384;
}

void ftg_beam_point_loads(int n, double L, const double* loads, double sums[kFtgBeamValues]) {
  if (n < 1 || L < kMinSpan) return;  // no beam: the loads add nothing
  std::vector<double> at(static_cast<size_t>(n - 1)), moment(static_cast<size_t>(n - 1));
  for (int i = 1; i < n; ++i) {
    const double a = i * L / n;
    double out[kFtgBeamValues] = {};
    ftg_point_load_fem(loads[i - 1], L, a, out);
    for (int v = 0; v < kFtgBeamValues; ++v) sums[v] += out[v];
    at[static_cast<size_t>(i - 1)] = a;
    // The simple-beam moment under the load itself: the span value out[4] is the moment at
    // mid-span, which is smaller for a load off the centre.
    moment[static_cast<size_t>(i - 1)] = loads[i - 1] * a * (L - a) / L;
  }
  // The moment at a point: each load's moment at itself carried to the point along the
  // straight lines to the two supports.
  auto moment_at = [&](double x) {
    double m = 0;
    for (size_t i = 0; i < at.size(); ++i) {
      const double a = at[i];
      m += moment[i] * (x <= a ? x / a : (L - x) / (L - a));
    }
    return m;
  };
  double largest = 0;
  for (int j = 1; j <= n; ++j) {
    const double m = moment_at(j < n ? j * L / n : L / 2);
    if (std::fabs(m) > std::fabs(largest)) largest = m;
  }
  sums[4] = largest;
}

void ftg_sig_forces(int d, float L, KmmRecord list, const KPsanRecord piles[2], KwFogkm& r) {
  const WtElm& e = g_sig.element;
  r.span_count = list.spans;
  float c1 = list.head_factor[0] >= 0 ? 0.5f : 1.0f;
  float c2 = list.head_factor[1] >= 0 ? 0.5f : 1.0f;
  list.head_factor[0] = std::fabs(list.head_factor[0]);
  list.head_factor[1] = std::fabs(list.head_factor[1]);
  if (e.left_beam == 0) c1 = 1.0f;
  if (e.right_beam == 0) c2 = 1.0f;

  if (list.spans == 1)
    single_span(d, L, list, piles, c1, c2, r);
  else if (list.spans > 1)
    interior_piles(d, L, list, piles[0], c1, c2, r);

  const float* f = list.moment_factor;  // left, right, centre
  // The width the pressure of case c acts over: a footing end's own, else the first end's
  // footing list across the beam.
  const auto width = [&](int c) {
    if (g_sig.contact_width[c] > 0) return g_sig.contact_width[c];
    return d == 0 ? g_sig.footing.length_y : g_sig.footing.length_x;
  };
  // The contact pressure bears on every span between the beam's supports: a beam of n spans
  // carries it over each span of L / n, fixed at the interior supports, as its piles' loads
  // are taken over the same spans. Over the whole length the end moments would be n^2 times
  // those of a span.
  const float loaded = list.spans > 1 ? L / static_cast<float>(list.spans) : L;
  double u[kFtgBeamValues];
  if (r.sigma0 != 0) {
    ftg_uniform_load_fem(-r.sigma0, width(0), loaded, u);
    put_values(case_set(r, 0), u, f[0], f[1], f[2], false);
  }

  const KwKjgSat& k = g_sig.sat;
  if (k.FLAG != 0) {
    add_floor_division(case_set(r, 0), list, k.C[0][0], k.C[0][1], k.M[0], k.Q[0][0], k.Q[0][1]);
    add_floor_division(case_set(r, 2), list, k.C[1][0], k.C[1][1], k.M[1], k.Q[1][0], k.Q[1][1]);
    add_floor_division(named_set(r.pile_head[0]), list, k.C[1][0], k.C[1][1], k.M[1], k.Q[1][0], k.Q[1][1]);
    add_floor_division(named_set(r.seismic2), list, k.C[2][0], k.C[2][1], k.M[2], k.Q[2][0], k.Q[2][1]);
    add_floor_division(named_set(r.pile_head[1]), list, k.C[2][0], k.C[2][1], k.M[2], k.Q[2][0], k.Q[2][1]);
  }

  // A girder that nothing of the ground bears on (no contact pressure under it, no pile
  // between its ends, no mat slab) spans free between its supports and carries its own weight
  // and the floor's load as every girder does: the long-term loads of its load record, with
  // the list's end factors (its fixity at the caps) as the contact pressure takes them. Where
  // the ground bears on it, the pressure or the piles' reactions, worked out from loads that
  // hold the girder's weight and the floor's, are taken whole: on the safe side.
  const bool ground_bears = r.forces.ML[0] != 0 || r.forces.MC[0] != 0 || r.forces.MR[0] != 0 || r.forces.QL[0] != 0 ||
                            r.forces.QR[0] != 0;
  if (!ground_bears && g_sig.loaded) {
    const float* own = g_sig.load.CQM_K;
    add_floor_division(case_set(r, 0), list, own[kj_cqm::c_i], own[kj_cqm::c_j], own[kj_cqm::m0], own[kj_cqm::q_i],
                       own[kj_cqm::q_j]);
  }

  // Where the footing's own contact pressure changes under the seismic loads, that change
  // stands for the seismic case instead of the pile values.
  if (r.delta_sigma[0] != 0) {
    ftg_uniform_load_fem(-r.delta_sigma[0], width(1), loaded, u);
    put_values(case_set(r, 2), u, f[0], f[1], f[2], true);
  }
  if (r.delta_sigma[1] != 0) {
    ftg_uniform_load_fem(-r.delta_sigma[1], width(2), loaded, u);
    put_values(named_set(r.seismic2), u, list.head_factor[0], list.head_factor[1], f[2], true);
  }
}

int ftg_sig_member(const Wtjt& joint, KwFogkm& r) {
  const int d = (joint.x % 2 != 0 && joint.y % 2 == 0) ? 1 : 0;
  ElmPiece* piece = joint_piece(joint);
  // A list on a wall girder or a small beam (a project saved before the input refused it there)
  // stands where no foundation beam is: it is named as such, not as a list missing.
  if (piece && piece->GBEAM != 0 && !(piece->P & piece_flag::girder)) return why(kFbeamSkipNotGirder), -1;
  if (!piece || !(piece->P & piece_flag::girder) || piece->GBEAM == 0) return why(kFbeamSkipNoList), -1;

  KmmRecord list{};
  KslistRecord first{};
  KPsanRecord piles[2] = {};
  if (!read_at(F_SNOWS, 0, g_sig.snows)) return why(kFbeamSkipNoForces), -1;
  if (!read_numbered(F_KMM, piece->GBEAM, list)) return why(kFbeamSkipNoList), -1;
  if (!read_numbered(F_KSLIST, list.end_list[0], first)) return why(kFbeamSkipNoEndList), -1;
  g_sig.footing = FtftinRecord{};
  if (!read_pile_end(first, piles[0], &g_sig.footing)) return -1;
  piles[1] = piles[0];

  const KPsanRecord& p1 = piles[0];
  r.pile_head[0].ML = -p1.m_head[d][0][0];
  r.pile_head[0].MC = -p1.m_head[d][1][0];
  r.pile_head[1].ML = -p1.m_head[d][0][0];
  r.pile_head[1].MC = -p1.m_head[d][1][0];
  float ns_sum = first.ns_sum;  // the snow load comes from the last list read
  if (list.spans == 1 && list.end_list[1] != 0) {
    KslistRecord second{};
    if (!read_numbered(F_KSLIST, list.end_list[1], second)) return why(kFbeamSkipNoEndList), -1;
    if (!read_pile_end(second, piles[1], nullptr)) return -1;
    r.pile_head[1].ML = -piles[1].m_head[d][0][0];
    r.pile_head[1].MC = -piles[1].m_head[d][1][0];
    ns_sum = second.ns_sum;
  }
  r.pile_load = -p1.nl[0];
  r.snow_pile_load = g_sig.snows.mode == 2 ? -p1.nl[0] - ns_sum * g_sig.snows.long_share : 0.0f;
  const float L = r.span;

  ftg_sig_forces(d, L, list, piles, r);

  // The piece's 16-bit copy is kept only where the number fits it; the element's number is whole.
  if (piece->FOGKM == 0 && g_sig.counter <= INT16_MAX) piece->FOGKM = static_cast<int16_t>(g_sig.counter);
  if (wfc_writ(F_KW_FOGKM, g_sig.counter - 1, 1, &r) == -1) return why(kFbeamSkipNoForces), -1;
  g_sig.written = g_sig.counter++;
  return 0;
}

namespace {

// The mat and strip foundation records that give the contact pressure under a joint, read
// once for the whole pass.
struct ContactTables {
  std::vector<KwBtbRecord> strip_points;  // KW_BTBN
  std::vector<KwBtbRecord> mat_points;    // KW_BTB
  std::vector<KwBtsRecord> strips;        // KW_BTSN
};

// Every record of a table, as far as it can be read.
template <typename T>
std::vector<T> read_all(int16_t table) {
  const int32_t n = wfc_rcnt(table);
  std::vector<T> out;
  if (n <= 0) return out;
  out.resize(static_cast<size_t>(n));
  if (wfc_read(table, 0, n, out.data()) == -1) out.clear();
  return out;
}

// The mean contact pressure of the load points at the joint's grid position: a strip load
// point, or the mat load point of the same number where the strip point has no pressure. 0
// when no point stands there.
float point_pressure(const ContactTables& t, const Wtjt& joint) {
  double sum = 0;
  int count = 0;
  for (size_t r = 0; r < t.strip_points.size(); ++r) {
    const KwBtbRecord* p = &t.strip_points[r];
    if (std::fabs(p->pressure) < kNoPressure) {
      if (r >= t.mat_points.size()) break;  // the scan ends at the first point it cannot read
      p = &t.mat_points[r];
    }
    if (p->x == joint.x && p->y == joint.y && p->storey == joint.level) {
      sum += p->pressure;
      ++count;
    }
  }
  return count == 0 ? 0.0f : static_cast<float>(sum / count);
}

// What the contact pressure of a joint comes to.
enum class Contact { ok, no_footing, end_pass };

// The strip footing of a load-concentration list (KW_BTSN), nullptr when the strip foundation
// made none.
const KwBtsRecord* strip_of(const ContactTables& t, int16_t list) {
  for (const KwBtsRecord& s : t.strips)
    if (s.list != 0 && s.list == list) return &s;
  return nullptr;
}

// The pressure of the footing ends of a beam as the largest load per metre of beam that one
// of them gives, for the long term and for each seismic case by its size.
struct FootingLoad {
  bool found = false;
  float sigma0 = 0, delta[2] = {};
  float width[3] = {};
};
void take_footing(const TDkisoRecord& design, int d, FootingLoad& load) {
  // The beam carries the net pressure N / A of the footing: the weight of the footing and of
  // the soil on it stands on its own share of the ground and bends nothing. The width is the
  // footing's size across the beam.
  const float b = d == 0 ? design.ly : design.lx;
  const float s = design.pressure[d][0];
  if (!load.found || s * b > load.sigma0 * load.width[0]) load.sigma0 = s, load.width[0] = b;
  for (int k = 0; k < 2; ++k) {
    const float delta = design.pressure[d][2 + 2 * k] - s;
    if (!load.found || std::fabs(delta * b) > std::fabs(load.delta[k] * load.width[k + 1]))
      load.delta[k] = delta, load.width[k + 1] = b;
  }
  load.found = true;
}

// σ0, Δσ1 and Δσ2 of the record for one joint: the load points of the mat or the strip
// footings, then a strip footing of the girder's end lists, then the design of a spread or
// strip footing at either end (the end that loads the beam more). end_pass when the
// foundation-girder list or its first end list cannot be read; no_footing when a footing end
// has neither a design nor a strip footing to give its pressure.
Contact contact_pressure(const ContactTables& t, const Wtjt& joint, KwFogkm& r) {
  const int d = (joint.x % 2 != 0 && joint.y % 2 == 0) ? 1 : 0;
  for (float& w : g_sig.contact_width) w = 0;
  r.sigma0 = point_pressure(t, joint);
  const ElmPiece* piece = joint_piece(joint);
  if (!piece || piece->GBEAM == 0) return Contact::ok;
  KmmRecord list{};
  if (!read_numbered(F_KMM, piece->GBEAM, list)) return Contact::end_pass;
  for (const KwBtsRecord& s : t.strips)
    if (s.list != 0 && (s.list == list.end_list[0] || s.list == list.end_list[1])) {
      r.sigma0 = s.sigma_m;
      break;
    }
  KslistRecord ends[2] = {};
  if (!read_numbered(F_KSLIST, list.end_list[0], ends[0])) return Contact::end_pass;
  // A second end that cannot be read fails the joint in ftg_sig_member.
  const bool second = list.end_list[1] != 0 && read_numbered(F_KSLIST, list.end_list[1], ends[1]);
  FootingLoad load;
  for (int i = 0; i < (second ? 2 : 1); ++i) {
    const KslistRecord& end = ends[i];
    if (!spread_end(end)) continue;
    TDkisoRecord design{};
    if (end.spread_design != 0 && read_numbered(F_T_DKISO, end.spread_design, design))
      take_footing(design, d, load);
    else if (!strip_of(t, list.end_list[i]))
      return Contact::no_footing;
  }
  if (load.found) {
    r.sigma0 = load.sigma0;
    r.delta_sigma[0] = load.delta[0];
    r.delta_sigma[1] = load.delta[1];
    std::memcpy(g_sig.contact_width, load.width, sizeof load.width);
  }
  return Contact::ok;
}

// The joints of an element; empty when their count is outside what an element can have or
// they are not all in the table.
std::vector<Wtjt> element_joints(const WtElm& e) {
  std::vector<Wtjt> joints;
  const int count = e.joint_count;
  if (count < 1 || count > kWtjtMax || wt_first_joint(e) + count > wfc_rcnt(F_WTJT)) return joints;
  joints.resize(static_cast<size_t>(count));
  if (wfc_read(F_WTJT, wt_first_joint(e), count, joints.data()) == -1) joints.clear();
  return joints;
}

// A foundation beam: an element one of whose pieces lies on a foundation girder or names a
// foundation-girder list.
bool foundation_beam(const std::vector<Wtjt>& joints) {
  for (const Wtjt& j : joints) {
    const ElmPiece* p = joint_piece(j);
    if (p && ((p->P & piece_flag::foundation_girder) || p->GBEAM != 0)) return true;
  }
  return false;
}

// A beam under a wall: every piece of its joints is a column-type piece of the wall.
bool under_wall(const std::vector<Wtjt>& joints) {
  for (const Wtjt& j : joints) {
    const ElmPiece* p = joint_piece(j);
    if (!p || (p->P & piece_flag::kind_mask) != piece_flag::wall_column) return false;
  }
  return true;
}

// The load record of the girder a foundation beam carries where it spans free: of the girder
// pieces among its joints, the girder line whose record spans within the beam (the whole beam,
// or the part between the walls that stand on it, as under a door), the one of the largest
// simple-beam moment. A record longer than the beam holds the loads of a span beyond it.
bool own_load(const std::vector<Wtjt>& joints, float L, KwKjg& out) {
  bool found = false;
  for (const Wtjt& joint : joints) {
    const ElmPiece* piece = joint_piece(joint);
    KwKjg k{};
    if (!piece || !read_at(F_KW_KJG, piece->FRD, k) || !(piece->P & piece_flag::girder)) continue;
    if (!(k.BZ[0] > 0) || k.BZ[0] > L + 0.001f) continue;
    if (!found || std::fabs(k.CQM_K[kj_cqm::m0]) > std::fabs(out.CQM_K[kj_cqm::m0])) out = k, found = true;
  }
  return found;
}

// Gives element rec its record: the joints are tried in order until one gives forces. The
// result of the last ftg_sig_member call goes into result; false when the pass must end.
bool element_forces(const ContactTables& t, int32_t rec, int& result) {
  WtElm e{};
  if (!read_at(F_WT_ELM, rec, e)) return true;
  wt_set_fogkm_record(e, 0);
  e.foundation_skip = kFbeamSkipNone;
  wfc_writ(F_WT_ELM, rec, 1, &e);
  if (e.joint_count == 0 || e.kind == kWtElmWall) return true;
  const std::vector<Wtjt> joints = element_joints(e);
  g_sig.element = e;
  // A foundation girder is stored without axis ends (both at 0, so that no wall takes it for
  // a beam it stands on); a span from those would be 0 and give no moments, so its length
  // comes from its own upper edge, as that of every other girder.
  const WtAxis axis = wt_axis(e);
  const float L = static_cast<float>(std::abs(static_cast<int64_t>(axis.d2[0]) - axis.d1[0])) / 1000.0f;
  g_sig.skip = kFbeamSkipNone;
  KwKjg own{};
  const bool loaded = own_load(joints, L, own);
  for (const Wtjt& joint : joints) {
    KwFogkm r{};
    r.span = L;
    const Contact contact = contact_pressure(t, joint, r);
    if (contact == Contact::end_pass) return false;
    if (contact == Contact::no_footing) {
      why(kFbeamSkipNoFooting);
      result = -1;
      continue;
    }
    g_sig.sat = KwKjgSat{};
    g_sig.load = own;
    g_sig.loaded = loaded;
    if (const ElmPiece* piece = joint_piece(joint)) read_at(F_KW_KJG_SAT, piece->FRD, g_sig.sat);
    result = ftg_sig_member(joint, r);
    if (result != 0) continue;
    // The element names the record written for it, even where its piece already names the
    // record of an earlier element sharing the piece.
    if (read_at(F_WT_ELM, rec, e)) {
      wt_set_fogkm_record(e, g_sig.written);
      wfc_writ(F_WT_ELM, rec, 1, &e);
    }
    return true;
  }
  // A foundation beam that gets no forces gets no section check either: say which and why.
  if (!joints.empty() && foundation_beam(joints) && read_at(F_WT_ELM, rec, e)) {
    if (g_sig.skip == kFbeamSkipNone) g_sig.skip = kFbeamSkipNoList;
    // Under a wall the beam's pieces are the wall's column-type pieces, which take no
    // foundation-girder list: no list is missing, the wall carries the beam.
    if (g_sig.skip == kFbeamSkipNoList && under_wall(joints)) g_sig.skip = kFbeamSkipUnderWall;
    e.foundation_skip = g_sig.skip;
    wfc_writ(F_WT_ELM, rec, 1, &e);
    ftg_log_skip(joints[0], g_sig.skip);
  }
  return true;
}

}  // namespace

int ftg_sig() {
  g_sig.counter = 1;
  g_sig.written = 0;
  calc_each_segment([](int x, int y, int z, IdSeg&) {
    WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    if (!el) return;  // a refused cell is passed over
    for (int k = 0; k < elm_pieces(el); ++k) el->ELM[k].FOGKM = 0;
  });
  wfc_del(F_KW_FOGKM);

  const int32_t n = wfc_rcnt(F_WT_CTL);
  WtCtl* groups = nullptr;
  if (n > 0) {
    groups = static_cast<WtCtl*>(iimalloc(static_cast<size_t>(n) * sizeof(WtCtl)));
    if (!groups) return -1;
    if (wfc_read(F_WT_CTL, 0, n, groups) == -1) std::memset(groups, 0, static_cast<size_t>(n) * sizeof(WtCtl));
  }
  ContactTables t;
  t.strip_points = read_all<KwBtbRecord>(F_KW_BTBN);
  t.mat_points = read_all<KwBtbRecord>(F_KW_BTB);
  t.strips = read_all<KwBtsRecord>(F_KW_BTSN);
  int result = 0;
  bool going = true;
  for (int32_t g = 0; g < n && going; ++g) {
    const int count = groups[g].walls + groups[g].beams;
    for (int m = 0; m < count && going; ++m) going = element_forces(t, groups[g].first_record + m, result);
  }
  iifree(groups);
  return going ? result : -1;
}
