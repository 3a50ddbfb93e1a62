// Pile section checks by pile type: the design of one pile kind in one direction at one
// point, its allowable stresses, and the values it stores in the point's result record.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calculation/driver/calc_progress.h"
#include "calculation/driver/numfmt.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_cast.h"
#include "calculation/piles/pile_dan.h"
#include "calculation/piles/pile_entry.h"
#include "calculation/piles/sections/pilesec_sc.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kPileDanGridKgfPerT = 1000;
constexpr double kPileDanGridKgfCmPerTm = 100000;
constexpr double kTcm2ToKgfCm2 = 1000;
constexpr int kInertiaDigits = 7;
constexpr double kSteelShearFactor = 2.0;  // shear magnification of steel and SC piles
constexpr double kNegativeLoadMin = 0.0001;

bool pile_dan_grid_in_range(int n, size_t size) { return n >= 1 && static_cast<size_t>(n) <= size; }

// a / b, 0 for a zero divisor: a section without area or inertia carries no stress rather
// than an infinite one into the record.
double quot(double a, double b) { return b == 0 ? 0 : a / b; }

bool design_mode() { return pile_dan_state().mode == kPileDanDesign; }
KPsanRecord& result(PileSuiWork& w) { return design_mode() ? w.design : w.check; }

const std::vector<PileMasterRecord>& master_set() {
  return !zcmft.kyopi.empty() && zcmft.kyopi[0].master_set == 1 ? zcmft.pmas2 : zcmft.pmas;
}

// A check fails when the stress ratio reaches 1; a zero allowable (a pipe outside the
// thickness rules) carries nothing, so it fails too and gives no ratio to store.
bool over(double value, double allowable) { return allowable == 0 || std::fabs(value / allowable) >= 1; }
double stored_ratio(double value, double allowable) { return allowable == 0 ? 0 : value / allowable; }

void record_ng(int code, PileSuiWork& w) { pile_dan_record(code, w); }

float f32_at(const uint8_t* bytes, size_t at) {
  float f;
  std::memcpy(&f, bytes + at, sizeof f);
  return f;
}

// Long-term force, footing weight and the two seismic axial forces per pile of the kind:
// from the point's S_KIHON record in the design, from its check-set record otherwise.
bool axial_forces(const PileSuiWork& w, int d, int n_p, PileDanValues& v) {
  double up = 0, down = 0;
  if (design_mode()) {
    if (!pile_dan_grid_in_range(w.skihon_rec, zcmft.skihon.size())) return false;
    const SKihonRecord& k = zcmft.skihon[w.skihon_rec - 1];
    const float* inc = d == 0 ? k.dx : k.dy;
    v.nl = k.n_long;
    v.wf = k.weight[v.kind];
    up = inc[0];
    down = inc[1];
  } else {
    if (!pile_dan_grid_in_range(w.check_rec, zcmft.kkihon.size())) return false;
    const uint8_t* b = zcmft.kkihon[w.check_rec - 1].bytes;
    v.nl = f32_at(b, 0);
    v.wf = f32_at(b, 48);
    up = f32_at(b, d == 0 ? 4 : 12);
    down = f32_at(b, d == 0 ? 8 : 16);
  }
  const double na = v.nl + v.wf + up, nb = v.nl + v.wf + down;
  v.n_max = (na >= nb ? na : nb) / n_p * kPileDanGridKgfPerT;
  v.n_min = (na >= nb ? nb : na) / n_p * kPileDanGridKgfPerT;
  return true;
}

// The list, master and row indexes of the kind, in the order the design takes them; false
// at the first that lies outside the data.
bool locate(const FtsSuiRecord& s, PileDanValues& v) {
  v.row = s.kei_no[v.slot] - 1;
  if (v.row < 0 || v.row >= kFtpilRows) return false;
  if (!pile_dan_grid_in_range(s.lst_no, zcmft.cgrp.size())) return false;
  v.list = zcmft.cgrp[s.lst_no - 1].cg;
  if (!pile_dan_grid_in_range(v.list, zcmft.plst.size())) return false;
  const FtpilRecord& l = zcmft.plst[v.list - 1];
  v.guideline = l.guideline - 1;
  if (v.guideline < 0 || v.guideline >= kPileGuidelines) return false;
  v.entry = l.entry_no[v.kind] - 1;
  if (v.entry < 0 || v.entry >= kPileEntriesPerType) return false;
  v.block = l.type_no[v.kind] - 1;
  if (v.block < 0 || v.block >= kPileTypesPerGuideline) return false;
  v.master = pile_master_entry(master_set(), v.guideline + 1, v.block + 1, v.entry + 1);
  return v.master != nullptr;
}

// Edge stresses of a prestressed pile (ＰＨＣ, 節杭).
void prestressed(const PileMaterialRecord& m, PileSuiWork& w, PileDanValues& v) {
  const double c1 = quot(v.m1, v.ie) * v.r + quot(v.n_max, v.ae) + v.sigma_e;
  const double c2 = quot(v.m2, v.ie) * v.r + quot(v.n_max, v.ae) + v.sigma_e;
  v.sigma_c = std::fabs(c1) >= std::fabs(c2) ? c1 : c2;
  v.sigma_c2 = c2;
  if (over(v.sigma_c, m.fc_s)) record_ng(kPileDanBending, w);

  const double t1 = -v.r * quot(v.m1, v.ie) + quot(v.n_min, v.ae) + v.sigma_e;
  const double t2 = -v.r * quot(v.m2, v.ie) + quot(v.n_min, v.ae) + v.sigma_e;
  v.sigma_t = t1;
  v.sigma_t2 = t2;
  if (m.ft_s == 0) {
    // A prestressed pile without prestress is not one its kind can be: say so, and keep the
    // section NG, as it has no allowable tension to check with.
    if (v.sigma_e <= 0) {
      char text[128];
      std::snprintf(text, sizeof text, "Y[%3d] X[%3d] Input Data Error : prestressed pile with effective prestress %.3f\n",
                    w.fts_sui.line, w.fts_sui.position, v.sigma_e);
      calc_progress(text);
    }
    record_ng(kPileDanBending, w);
  } else {
    const double ratio1 = t1 / -m.ft_s, ratio2 = t2 / -m.ft_s;
    const bool ng1 = ratio1 >= 1, ng2 = ratio2 >= 1;
    if (ng1) record_ng(kPileDanBending, w);
    if (ng2) record_ng(kPileDanBending, w);
    if (ng2 && (!ng1 || ratio2 > ratio1)) v.sigma_t = t2;
  }
}

void prestressed_shear(PileSuiWork& w, PileDanValues& v) {
  v.tau_max = quot(v.qd_k * v.so, 2 * v.t * v.ie);
  if (v.tau_a <= v.tau_max) record_ng(kPileDanShear, w);
}

// Allowable moments of a ＰＲＣ section under the largest and the smallest axial force.
void prc(const PileMaterialRecord& m, PileSuiWork& w, PileDanValues& v) {
  PrcSectionRecord& p = w.prc[v.slot];
  p.fc_limit = m.fc_s;
  p.unused11 = m.ft_s;
  double* ma[2] = {&v.ma_c, &v.ma_t};
  const double n[2] = {v.n_max, v.n_min};
  for (int i = 0; i < 2; ++i) {
    p.nt = n[i];
    pilesec_cap_search(p);
    *ma[i] = p.m / kPileDanGridKgfCmPerTm;
    if (*ma[i] == 0 || std::fabs(v.m_h / *ma[i]) >= 1) record_ng(kPileDanBending, w);
  }
  prestressed_shear(w, v);
}

void steel_pipe(const PileMaterialRecord& m, PileSuiWork& w, PileDanValues& v) {
  const double y = v.r - v.c_o;
  const double c1 = y * quot(v.m1, v.ie) + quot(v.n_max, v.ae);
  const double c2 = y * quot(v.m2, v.ie) + quot(v.n_max, v.ae);
  v.sigma_c = std::fabs(c1) >= std::fabs(c2) ? c1 : c2;
  v.sigma_c2 = c2;
  if (over(v.sigma_c, m.sc_s)) record_ng(kPileDanBending, w);
  const double t1 = y * quot(v.m1, v.ie) - quot(v.n_min, v.ae);
  const double t2 = y * quot(v.m2, v.ie) - quot(v.n_min, v.ae);
  v.sigma_t = std::fabs(t1) >= std::fabs(t2) ? t1 : t2;
  v.sigma_t2 = t2;
  if (over(v.sigma_t, m.sb_s)) record_ng(kPileDanBending, w);
  const double ro = v.r - v.c_o, ri = v.r - v.t + v.c_i;
  v.as = kPi * ro * ro - kPi * ri * ri;
  v.tau_max = quot(2 * v.q * kPileDanGridKgfPerT, v.as);  // the shear force itself, not QD
  if (m.ss_s <= v.tau_max) record_ng(kPileDanShear, w);
}

void sc(const PileMaterialRecord& m, PileSuiWork& w, PileDanValues& v) {
  const double c_mm = v.c_o * 10;
  double* ma[2] = {&v.ma_c, &v.ma_t};
  const double n[2] = {v.n_max, v.n_min};
  for (int i = 0; i < 2; ++i) {
    double moment = 0;
    pilesec_sc_moment(1, v.d, v.ts, v.t, n[i], v.ec * kTcm2ToKgfCm2, v.es * kTcm2ToKgfCm2, m.fc_s, m.st_s, m.sc_s, c_mm,
                      moment);
    *ma[i] = moment / kPileDanGridKgfCmPerTm;
    if (*ma[i] == 0 || std::fabs(v.m_h / *ma[i]) >= 1) record_ng(kPileDanBending, w);
  }
  const double ro = v.r - v.c_o, ri = v.r - v.ts;
  v.as = kPi * ro * ro - kPi * ri * ri;
  v.tau_max = quot(2 * v.q * kPileDanGridKgfPerT, v.as);
  if (m.ss_s <= v.tau_max) record_ng(kPileDanShear, w);
}

}  // namespace

int pile_dan_section_values(PileMaterialRecord& rec, int type, int kind, int list, int guideline, int block,
                            int entry, int f) {
  rec = PileMaterialRecord{};
  if (!pile_dan_grid_in_range(list, zcmft.plst.size()) || kind < 0 || kind >= kFtpilKinds || f < 0 || f >= kFtpilRows) return -1;
  const PileMasterEntry* e = pile_master_entry(master_set(), guideline + 1, block + 1, entry + 1);
  if (!e) return -1;
  rec.fc = e->num[kPmFc];
  rec.f = e->num[kPmSteelF];
  rec.sigma_e = e->num[kPmSigmaE];
  // The local buckling of an SC pile is the steel pipe's: its thickness, not the whole wall.
  rec.t = pile_row_item(*e, f, type == kPileSc ? kRowScThickness : kRowThickness);
  rec.c1 = e->num[kPmCorrosionOut];
  rec.c2 = e->num[kPmCorrosionIn];
  rec.d = zcmft.plst[list - 1].rows[kind][f].diameter;
  return pile_material(type, list, rec);
}

int pile_dan_grid(int type, int direction, int kind, PileSuiWork* work, int index) {
  PileSuiWork& w = work[index];
  PileDanValues& v = pile_dan_state().v;
  v = PileDanValues{};
  const int d = direction;
  KPsanRecord& res = result(w);
  v.slot = design_mode() ? kind : kPileDanCheckSlot;
  v.kind = design_mode() ? kind : pile_dan_check_kind(w);
  if (v.kind < 0) {
    res.incomplete = 1;
    return 0;
  }
  const FtsSuiRecord& s = w.fts_sui;
  const int n_p = s.hon[v.slot];
  if (n_p <= 0) return 0;
  if (!locate(s, v) || !axial_forces(w, d, n_p, v)) {
    res.incomplete = 1;
    return 0;
  }

  PileMaterialRecord& m = w.mat[v.slot];
  pile_dan_section_values(m, type, v.kind, v.list, v.guideline, v.block, v.entry, v.row);
  const PileMasterEntry& e = *v.master;
  const FtpilSizeRow& row = zcmft.plst[v.list - 1].rows[v.kind][v.row];
  v.d = s.kei[v.slot] / 10;
  v.r = v.d / 2;
  v.t = pile_row_item(e, v.row, kRowThickness) / 10;
  if (type == kPileSc) v.ts = pile_row_item(e, v.row, kRowScThickness) / 10;
  v.c_o = e.num[kPmCorrosionOut] / 10;
  v.c_i = e.num[kPmCorrosionIn] / 10;
  v.sigma_e = e.num[kPmSigmaE];
  v.fc = e.num[kPmFc];
  v.f = e.num[kPmSteelF];
  v.ae = row.area;
  v.ie = numfmt_sig(kInertiaDigits, row.inertia);
  v.ec = row.modulus;
  v.es = row.modulus2;
  v.m_h = std::fabs(s.m_head[d][v.slot]);
  v.m1 = v.m_h * kPileDanGridKgfCmPerTm;
  v.m2 = std::fabs(s.m_max[d][v.slot]) * kPileDanGridKgfCmPerTm;
  v.q = s.q_pile[d][v.slot];
  if (type == kPileSteel || type == kPileSc)
    v.alpha = kSteelShearFactor;
  else
    v.alpha = zcmft.kyopi.empty() ? 0 : zcmft.kyopi[0].shear_factor;
  if (v.alpha == 0) v.alpha = 1.0;
  v.qd = v.q * v.alpha;
  v.qd_k = v.qd * kPileDanGridKgfPerT;
  v.so = 2.0 / 3.0 * (v.r * v.r * v.r - (v.r - v.t) * (v.r - v.t) * (v.r - v.t));
  v.sigma_g = quot(v.n_min, v.ae) + v.sigma_e;
  const double wt = (2 * m.fd_s + v.sigma_g) * (2 * m.fd_s + v.sigma_g) - v.sigma_g * v.sigma_g;
  v.tau_a = wt >= 0 ? 0.5 * std::sqrt(wt) : -0.5 * std::sqrt(-wt);

  pilesec_prc_prepare(w, pile_dan_state().mode, v.slot, d, v.slot, v.guideline, v.list, v.block, v.kind, v.row,
                      v.entry);
  switch (type) {
    case kPilePhcDriven:
    case kPilePhcEmbedded:
    case kPileNodular:
      prestressed(m, w, v);
      prestressed_shear(w, v);
      break;
    case kPilePrc:
      prc(m, w, v);
      break;
    case kPileSteel:
      steel_pipe(m, w, v);
      break;
    case kPileSc:
      sc(m, w, v);
      break;
    default:  // cast-in-place: designed by the store
      break;
  }
  pile_dan_store(type, d, kind, w);
  return 0;
}

void pile_dan_store(int type, int direction, int /*kind*/, PileSuiWork& w) {
  const PileDanValues& v = pile_dan_state().v;
  const PileMaterialRecord& m = w.mat[v.slot];
  const FtsSuiRecord& s = w.fts_sui;
  KPsanRecord& r = result(w);
  const int d = direction, k = v.kind, g = v.slot;
  const int n_p = s.hon[g];
  auto f = [](double x) { return static_cast<float>(x); };
  const bool prestress = type == kPilePhcDriven || type == kPilePhcEmbedded || type == kPileNodular;
  const bool moments = type == kPileSc || type == kPilePrc;

  r.pile_type[k] = static_cast<uint8_t>(type);
  r.prc_class[k] = static_cast<uint8_t>(v.master->sel_a);
  r.y_index = s.line;
  r.x_index = s.position;
  r.length = s.length;
  r.d[k] = f(v.d * 10);
  r.t[k] = f(v.t * 10);
  r.sigma_e[k] = f(v.sigma_e);
  r.fc_design[k] = f(v.fc);
  r.f_steel = f(v.f);
  r.ec = f(v.ec);
  r.es = f(v.es);
  r.ae[k] = f(v.ae);
  r.as[k] = type == kPileSteel || type == kPileSc ? f(v.as) : 0;
  r.ie[k] = f(v.ie);
  r.so[k] = f(v.so);
  r.sigma_g[d][k] = f(v.sigma_g);
  r.h_depth[d][k] = s.ng_depth[d][g];
  r.n_min[d][k] = f(v.n_min / kPileDanGridKgfPerT);
  r.nl[k] = f(v.nl / n_p);
  r.wf[k] = f(v.wf / n_p);
  r.qd[d][k] = f(v.qd);
  r.tau_max[d][k] = f(v.tau_max);
  r.fc_l = f(m.fc_l);
  r.fc_s_last = f(m.fc_s);
  r.group = s.sui_no;
  r.pile_list = s.lst_no;
  r.dia_no[k] = r.dia_no2[k] = s.kei_no[g];
  r.pile_count[k] = static_cast<int16_t>(n_p);
  for (int dd = 0; dd < 2; ++dd) r.h_count[dd][k] = s.all_hon[dd][g];
  r.m_head[d][0][k] = s.m_head[d][g];
  r.m_head[d][1][k] = -s.m_head[d][g];
  r.m_ground[d][0][k] = s.m_max[d][g];
  r.m_ground[d][1][k] = -s.m_max[d][g];
  r.q_head[d][0][k] = s.q_pile[d][g];
  r.q_head[d][1][k] = -s.q_pile[d][g];

  // Seismic axial forces per pile; a negative loading without a value of its own mirrors the
  // positive one. The point's FTOUTP record was checked when the work record was filled.
  const int o = design_mode() ? s.outp_design : s.outp_check;
  if (pile_dan_grid_in_range(o, zcmft.outp.size())) {
    const FtoutpRecord& p = zcmft.outp[o - 1];
    const double nk1 = p.seismic1[d];
    const double nk2 = std::fabs(p.seismic2[d]) > kNegativeLoadMin ? p.seismic2[d] : -nk1;
    r.nk[d][0][k] = f(nk1 / n_p);
    r.nk[d][1][k] = f(nk2 / n_p);
  }

  if (type == kPileSc) r.ts[k] = f(v.ts * 10);
  if (type == kPileSteel || type == kPileSc) r.corrosion[k][0] = v.master->num[kPmCorrosionOut];
  if (type == kPileSteel) r.corrosion[k][1] = v.master->num[kPmCorrosionIn];
  if (prestress) r.fb[k] = f(m.ft_s);
  if (prestress || type == kPileSc || type == kPilePrc) r.fc_s[k] = f(m.fc_s);
  if (prestress || type == kPilePrc) {
    r.fd_s[k] = f(m.fd_s);
    r.tau_a[d][k] = f(v.tau_a);
  }
  if (type == kPileSteel || type == kPileSc) {
    r.tau_a[d][k] = f(m.ss_s);
    r.ss_s[k] = f(m.ss_s);
  }
  // The PRC design computes no steel shear allowance of its own.
  if (type == kPilePrc) r.ss_s[k] = 0;
  if (type == kPileSteel || type == kPileSc || type == kPilePrc) {
    r.sc_s[k] = f(m.sc_s);
    r.st_s[k] = f(m.st_s);
  }
  if (type == kPileCast) r.sfs = f(m.fs_s);

  if (prestress || type == kPileSteel) {
    r.sigma_t_head[d][k] = f(v.sigma_t);
    r.sigma_t_ground[d][k] = f(v.sigma_t2);
    r.sigma_c_head[d][k] = f(v.sigma_c);
    r.sigma_c_ground[d][k] = f(v.sigma_c2);
  } else if (moments) {
    r.sigma_t_head[d][k] = f(v.ma_t);
    r.sigma_c_head[d][k] = f(v.ma_c);
  }
  if (prestress) {
    r.ratio_t[d][k] = f(stored_ratio(v.sigma_t, -m.ft_s));
    r.ratio_c[d][k] = f(std::fabs(stored_ratio(v.sigma_c, m.fc_s)));
    r.ratio_tau[d][k] = f(stored_ratio(v.tau_max, v.tau_a));
  } else if (type == kPileSteel) {
    r.ratio_t[d][k] = f(std::fabs(stored_ratio(v.sigma_t, m.sb_s)));
    r.ratio_c[d][k] = f(std::fabs(stored_ratio(v.sigma_c, m.sc_s)));
    r.ratio_tau[d][k] = f(stored_ratio(v.tau_max, m.ss_s));
  } else if (moments) {
    if (v.ma_t != 0) r.ratio_t[d][k] = f(std::fabs(v.m_h / v.ma_t));
    if (v.ma_c != 0) r.ratio_c[d][k] = f(std::fabs(v.m_h / v.ma_c));
    r.ratio_tau[d][k] = f(stored_ratio(v.tau_max, type == kPileSc ? m.ss_s : v.tau_a));
  }

  if (s.all_hon[0][g] == 0 && s.all_hon[1][g] == 0) r.incomplete = 1;
  // An NG of its own first: the note of the page holds only so many words.
  // A pile with no stiffness was given no head moment or shear by the horizontal step: there
  // was nothing to check its section with.
  if (s.modulus[g] <= 0 || s.inertia[g] <= 0) record_ng(kPileDanNoCapacity, w);
  // A pile with no bearing capacity carries nothing whatever its section.
  if (design_mode() && pile_dan_grid_in_range(w.skihon_rec, zcmft.skihon.size())) {
    const SKihonRecord& kh = zcmft.skihon[w.skihon_rec - 1];
    if (k < kSKihonSlots && (kh.capacity[k][0] < kPileNoCapacity || kh.capacity[k][1] < kPileNoCapacity))
      record_ng(kPileDanNoCapacity, w);
    // A given pile count its load passes (long or short term) is kept as given by the bearing
    // step: its section may pass, the point does not.
    if (k < kSKihonSlots && s_kihon_overloaded(kh, k)) record_ng(kPileDanOverloaded, w);
  }
  // Piles of a point in no horizontal group, or of a group whose force is 0, took no
  // horizontal force: the pages say so rather than show the section as checked.
  if (fts_sui_no_horizontal_force(s, d) && s.all_hon[d][g] != 0) record_ng(kPileDanNoHorizontal, w);
  // A pile pulled out of the ground is checked for its section's tension at most; its
  // pull-out resistance is not worked out, and the pages say so.
  if (v.n_min < 0) record_ng(kPileDanNoPullOut, w);
  if (type == kPileCast) {
    const int ng = pile_cast_design(v.list, r);
    if (ng & kCastBendingNg) record_ng(kPileDanBending, w);
    if (ng & kCastShearNg) record_ng(kPileDanShear, w);
  }
  if (r.verdict == 0) r.verdict = 1;
}
