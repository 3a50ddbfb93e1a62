// Vertical bearing design: the point loop, the load cases and footing, the row and count
// search per slot, and the two result records.
#include "calculation/piles/pile_vert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/ftcv_units.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_bearing.h"
#include "calculation/piles/pile_material.h"
#include "calculation/piles/pile_steps.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"

namespace {

PileVertState g_vert;

constexpr double kSqrt2 = 1.414213562373;
constexpr double k2Sqrt2 = 2.828427124746;
constexpr double kPileVertTonToKn = 9.80665;
constexpr double kPileVertTiny = 0.00001;
constexpr double kNoDiameter = 0.0001;
constexpr int kMaxPiles = 9;
constexpr int kPileVertCertifiedGuideline = 5;

bool cast_kind(int kind) { return kind == kPileCast || kind == kPileTbSteel; }

void progressf(const char* format, int a, int b) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  calc_progress(text);
}

const FtpilRecord* pile_vert_list_of(const PilePointWork& w) {
  if (w.pile_list < 1 || static_cast<size_t>(w.pile_list) > zcmft.plst.size()) return nullptr;
  return &zcmft.plst[w.pile_list - 1];
}

// The candidate of slot s, row q with the work record's pile count: set-up, both capacities
// with their messages, the load cases and the test. Returns the set-up's result in setup and
// whether every used case is carried.
bool evaluate(int s, int q, PilePointWork& w, PileLoadCase* cases, int& setup) {
  w.d_mm = w.d_m = 0;  // a refused set-up leaves no diameter of the candidate before
  setup = pile_row_setup(s, q, w);
  if (w.d_mm < kNoDiameter) return false;
  g_vert.trials.emplace_back(w.n, q);
  if (pile_ground_capacity(w) != 0) calc_progress("NINTEIKOUHOU KEISAN ERR\n");
  const int capacity = pile_design_capacity(s, q, w, 0);
  if (capacity == kPileBeyondLdLimit)
    calc_progress("NAGASAKEIHI JOUGEN ERR\n");
  else if (capacity != 0)
    calc_progress("BASYOUTI NAGASAKEIHI ERR\n");
  pile_load_cases(w, cases);
  for (int k : kPileUsedCases) {
    const double capacity = k == 0 ? w.design[0] : w.design[1];
    if (cases[k].design > capacity) return false;
  }
  return true;
}

// The error list's entry and the run log's line for a point whose list names a missing list.
void no_list(int16_t code, int kslist, int missing, const char* what) {
  char text[192];
  std::snprintf(text, sizeof text, "基礎荷重集中リスト[%3d]：%s[%3d]がありません（この基礎点は計算していません）\n", kslist,
                what, missing);
  calc_progress(text);
  wfc_error(code, static_cast<int16_t>(kslist), static_cast<int16_t>(missing), 0);
}

// The point's loads as the pile count prints them: the long-term axial force and the seismic
// increments of both directions.
void result_loads(SKihonRecord& sk, const PileLoadCase* cases) {
  sk.n_long = static_cast<float>(cases[0].n_dn);
  sk.dx[0] = static_cast<float>(cases[1].dn);
  sk.dx[1] = static_cast<float>(cases[2].dn);
  sk.dy[0] = static_cast<float>(cases[5].dn);
  sk.dy[1] = static_cast<float>(cases[6].dn);
}

// A slot no usable row can carry: no piles, no size, no capacity.
void clear_candidate(PilePointWork& w) {
  w.n = 0;
  w.d_mm = w.d_m = w.dt_mm = w.dt_m = 0;
  w.ap = w.psi = 0;
  for (int t = 0; t < 2; ++t) w.ra[t] = w.design[t] = w.material[t] = w.ground[t] = w.given[t] = 0;
  w.l_over_d = w.ld_reduction = 0;
}

// The slot's fixed row, 0 to search. A row number beyond the ten rows is a data error: the
// slot searches its row instead.
int fixed_row(const PilePointWork& w, int s) {
  const FtpilRecord* list = pile_vert_list_of(w);
  if (!list) return 0;
  const int r = list->fixed_row[s];
  if (r > kFtpilRows) {
    char text[96];
    std::snprintf(text, sizeof text, "pile list %d: fixed row %d of kind %d is not a row; the row is searched\n",
                  w.pile_list, r, s + 1);
    wfc_log(text);
    return 0;
  }
  return r;
}

// Searches slot s; returns the row index recorded, or -1 when the slot has no usable row
// (the candidate is then cleared). setup receives the last set-up's result.
int search_slot(int s, PilePointWork& w, PileLoadCase* cases, int& setup) {
  const int r = fixed_row(w, s);
  bool failed = false;
  int q = 0;
  bool again = false;  // the last candidate is computed once more
  if (w.count_fixed) {
    w.n = w.fixed_count;
    for (;;) {
      if (r > 0) q = r - 1;
      const bool pass = evaluate(s, q, w, cases, setup);
      if (w.d_mm < kNoDiameter) {
        failed = true;
        break;
      }
      if (pass || r > 0) break;
      if (++q > 9) break;
    }
    if (failed && r > 0) {
      again = true;  // the chosen row is shown again, never the one before it
    } else if (failed || q == 10) {
      q -= 1;
      again = true;
    }
  } else {
    int n = 1;
    q = 0;
    for (;;) {
      if (q > 9) {
        ++n;
        q = 0;
      }
      if (n > kMaxPiles) {
        n = 0;
        failed = true;
        break;
      }
      if (r > 0) q = r - 1;
      w.n = n;
      const bool pass = evaluate(s, q, w, cases, setup);
      if (w.d_mm < kNoDiameter) {
        ++n;
        q = 0;
        continue;
      }
      if ((q == 9 && n == kMaxPiles) || (r > 0 && setup == -1) || pass) break;
      if (r > 0)
        ++n;
      else
        ++q;
    }
    if (r > 0) {
      if (failed || n > kMaxPiles) {
        q = r - 1;
        n = kMaxPiles;
        again = true;
      }
    } else if (failed || q == 10) {
      q -= 1;
      again = true;
    }
    w.n = n;
  }
  if (again) {
    // A search that ends before row 0 has no row to show.
    if (q < 0) {
      clear_candidate(w);
      return -1;
    }
    evaluate(s, q, w, cases, setup);
    if (w.d_mm < kNoDiameter) {
      clear_candidate(w);
      // A fixed row without a size shows that row, with no piles.
      return r > 0 ? r - 1 : -1;
    }
  }
  return q;
}

// A slot left with no design capacity carries nothing: its ratio of 0 is no check. The run
// log and the error list say which slot and why, and the pile pages mark it NG. A slot whose
// load passes its capacity is named in the run log and the error list.
void name_slots_without_capacity(const FtoutpRecord& p, int i, const PilePointWork& w) {
  const SKihonRecord& sk = zcmft.skihon[static_cast<size_t>(i)];
  const FtpilRecord* list = pile_vert_list_of(w);
  const int slots = std::min(w.slot_count, kFtpilKinds);
  for (int s = 0; s < slots; ++s) {
    if (sk.capacity[s][0] >= kPileVertTiny && sk.capacity[s][1] >= kPileVertTiny) {
      // A given pile count (or a fixed row whose search ran out of piles) that its load passes
      // is kept as given; the run log says so instead of letting the point pass unremarked.
      if (s_kihon_overloaded(sk, s)) {
        char text[256];
        std::snprintf(text, sizeof text, "Y[%3d] X[%3d] 杭リスト[%3d] 杭種[%d] ( NG ) 支持力不足：杭%d本 長期 %4.2f 短期 %4.2f\n",
                      p.line, p.position, w.pile_list, s + 1, sk.pile_count[s], sk.ratio[s][0], sk.ratio[s][1]);
        calc_progress(text);
        wfc_error(kPileErrOverloaded, static_cast<int16_t>(w.pile_list), static_cast<int16_t>(s + 1),
                  sk.pile_count[s]);
      }
      continue;
    }
    const char* why = "杭径の行に支持力の値がない";
    if (sk.formula_kind[s] == 0)
      why = "杭マスターの指定に杭種がない";
    else if (sk.diameter[s] < kNoDiameter)
      why = "杭径が０";
    char text[256];
    std::snprintf(text, sizeof text, "Y[%3d] X[%3d] 杭リスト[%3d] 杭種[%d] ( NG ) 支持力なし：%s\n", p.line, p.position,
                  w.pile_list, s + 1, why);
    calc_progress(text);
    wfc_error(kPileErrNoCapacity, static_cast<int16_t>(w.pile_list), static_cast<int16_t>(s + 1),
              static_cast<int16_t>(list ? list->entry_no[s] : 0));
  }
}

}  // namespace

PileVertState& pile_vert_state() { return g_vert; }
void pile_vert_reset() { g_vert = PileVertState{}; }

void pile_footing_size(int n, double spacing, double edge, double d_m, double& x, double& y) {
  const double b = spacing >= 0 ? spacing * d_m : -spacing;
  const double d = edge >= 0 ? edge * d_m : -edge;
  const double e = edge >= 0 ? 2 * d : 2 * d + d_m;
  switch (n) {
    case 1: x = e; y = e; break;
    case 2: x = e + b; y = e; break;
    case 3: x = e + 2 * b; y = e; break;
    case 4: x = y = e + b; break;
    case 5: x = y = e + kSqrt2 * b; break;
    case 6: x = e + 2 * b; y = e + b; break;
    case 7:
    case 8: x = e + k2Sqrt2 * b; y = e + kSqrt2 * b; break;
    case 9: x = y = e + 2 * b; break;
    default: x = y = 0; break;
  }
}

void pile_load_cases(PilePointWork& w, PileLoadCase* cases) {
  // The cap of this candidate's arrangement weighs on its piles, not that of one tried before.
  if (!w.footing_listed) {
    pile_footing_size(w.n, w.spacing, w.edge, w.d_m, w.footing_x, w.footing_y);
    w.footing_area = w.footing_x * w.footing_y;
    w.footing_weight = (w.df * w.unit_weight + w.surcharge) * w.footing_area;
  }
  for (int k : kPileUsedCases) {
    cases[k].n_dn_w = cases[k].n_dn + w.footing_weight;
    cases[k].design = cases[k].n_dn_w;
  }
}

void pile_list_values(PilePointWork& w) {
  const FtpilRecord* list = pile_vert_list_of(w);
  if (!list) return;
  w.guideline_no = list->guideline;
  w.slot_count = 0;
  for (int s = 0; s < kFtpilKinds; ++s)
    if (list->entry_no[s] > 0) ++w.slot_count;
  w.formula_variant = list->formula_variant;
  w.wet_casting = list->wet_casting;
  w.tip_n = list->tip_n;
  w.ns = list->ns;
  w.qu = list->qu * kPileVertTonToKn;
  w.ls = list->ls;
  w.lc = list->lc;
  w.nh = list->nh10 / 10.0;
  w.lh = list->lh_mm / 1000.0;
  w.tip_n_given = list->tip_n > kPileVertTiny;
  w.ground_given = list->ns > kPileVertTiny;
  w.length = list->length;
  w.single_pct = list->single_pct;
}

void pile_master_copy() { zcmft.pmas = zcmft.pmas2; }

int pile_vert_one(int j, int i, PilePointWork& w, PileLoadCase* cases) {
  FtoutpRecord& p = zcmft.outp[static_cast<size_t>(j)];
  w.pile_list = p.pile_list;
  w.ground_group = p.ground_group;
  w.pile_count_list = p.pile_count_list;
  w.unit_flag = 1;
  pile_list_values(w);

  if (!zcmft.kyopi.empty()) {
    w.surcharge = zcmft.kyopi[0].area_load;
    w.df = zcmft.kyopi[0].depth_df;
    w.unit_weight = zcmft.kyopi[0].unit_weight;
  }
  w.surcharge = p.area_load;
  w.df = p.depth_df;
  if (p.unit_weight > 0.0001) w.unit_weight = p.unit_weight;

  const FtpilRecord* list = pile_vert_list_of(w);
  // A point whose load-concentration list names no pile list has no piles to design: its
  // record keeps its load (NG, no capacity), and the error list names both lists.
  if (list == nullptr) no_list(kPileErrNoPileList, p.kslist_rec, p.pile_list, "杭リスト");
  w.adjacent_flag = w.adjacent_site = p.adjacent_site;
  w.adjacent_pct = p.adjacent_site && list ? list->adjacent_pct : 0;

  w.count_fixed = 0;
  if (w.pile_count_list >= 1 && static_cast<size_t>(w.pile_count_list) <= zcmft.pind.size()) {
    const int16_t count = zcmft.pind[w.pile_count_list - 1].pile_count;
    if (count != kFtpindDesign) {
      w.count_fixed = 1;
      w.fixed_count = count;
    }
  }

  const double n = p.n_long;
  cases[0].dn = n;
  cases[0].n_dn = n;
  cases[1].dn = p.seismic1[0];
  cases[2].dn = std::fabs(p.seismic2[0]) > 0.0001 ? p.seismic2[0] : -p.seismic1[0];
  cases[5].dn = p.seismic1[1];
  cases[6].dn = std::fabs(p.seismic2[1]) > 0.0001 ? p.seismic2[1] : -p.seismic1[1];
  for (int k : {1, 2, 5, 6}) cases[k].n_dn = n + cases[k].dn;

  if (p.kslist_rec > 0) {
    KslistRecord ks{};
    FtftinRecord ft{};
    if (p.kslist_rec > wfc_rcnt(F_KSLIST) || wfc_read(F_KSLIST, p.kslist_rec - 1, 1, &ks) == -1) return -1;
    if (ks.footing_list < 1 || ks.footing_list > wfc_rcnt(F_FTFTIN) ||
        wfc_read(F_FTFTIN, ks.footing_list - 1, 1, &ft) == -1) {
      no_list(kPileErrNoFootingList, p.kslist_rec, ks.footing_list, "フーチングリスト");
      return -1;
    }
    w.footing_x = ft.length_x;
    w.footing_y = ft.length_y;
    w.footing_area = w.footing_x * w.footing_y;
    w.footing_weight = w.footing_area * w.surcharge + w.footing_area * w.df * w.unit_weight;
    // A listed footing without a plan is sized by the piles like one not listed.
    w.footing_listed = w.footing_area != 0;
  }

  pile_vert_design(i, w, cases);
  p.skihon_rec = static_cast<int16_t>(i + 1);
  name_slots_without_capacity(p, i, w);
  return 0;
}

int pile_vert_design(int i, PilePointWork& w, PileLoadCase* cases) {
  zcmft.skihon[static_cast<size_t>(i)] = SKihonRecord{};
  int failed_slots = 0;
  const int slots = std::min(w.slot_count, kFtpilKinds);
  for (int s = 0; s < slots; ++s) {
    int setup = 0;
    const int q = search_slot(s, w, cases, setup);
    if (setup == -1) ++failed_slots;
    pile_result_summary(i, s, q + 1, w, cases);
    PileDanRecord& dan = zcmft.dan[static_cast<size_t>(i)];
    dan.bytes[1 + s] = static_cast<uint8_t>(q + 1);
    dan.bytes[0] = 0;
    dan.bytes[4 + s] = 0;
    pile_result_detail(i, q + 1, w);
  }
  SKihonRecord& sk = zcmft.skihon[static_cast<size_t>(i)];
  // Without a slot (no pile list) the point still stands with its load: no piles carry it.
  if (slots <= 0) result_loads(sk, cases);
  for (int s = std::max(slots, 0); s < kSKihonSlots; ++s) {
    sk.design_long[s] = 0;
    sk.seismic[s][0] = sk.seismic[s][1] = 0;
    sk.capacity[s][0] = sk.capacity[s][1] = 0;
    sk.ratio[s][0] = sk.ratio[s][1] = 0;
    sk.weight[s] = sk.diameter[s] = 0;
    sk.pile_count[s] = sk.row[s] = 0;
    sk.formula_kind[s] = 0;
  }
  return slots == kFtpilKinds && failed_slots == kFtpilKinds ? -1 : 0;
}

void pile_result_summary(int i, int s, int row, const PilePointWork& w, const PileLoadCase* cases) {
  SKihonRecord& sk = zcmft.skihon[static_cast<size_t>(i)];
  result_loads(sk, cases);
  const double nw = cases[0].design;
  double hi = cases[1].design, lo = cases[1].design;
  for (int k : {2, 5, 6}) {
    hi = std::max(hi, cases[k].design);
    lo = std::min(lo, cases[k].design);
  }
  sk.design_long[s] = static_cast<float>(nw);
  sk.seismic[s][0] = static_cast<float>(hi);
  sk.seismic[s][1] = static_cast<float>(lo);
  sk.capacity[s][0] = static_cast<float>(w.design[0]);
  sk.capacity[s][1] = static_cast<float>(w.design[1]);
  sk.ratio[s][0] = w.design[0] < kPileVertTiny ? 0.0f : static_cast<float>(nw / w.design[0]);
  sk.ratio[s][1] = w.design[1] < kPileVertTiny ? 0.0f : static_cast<float>(hi / w.design[1]);
  sk.weight[s] = static_cast<float>(w.footing_weight);
  sk.diameter[s] = static_cast<float>(w.d_mm);
  sk.pile_count[s] = static_cast<int16_t>(w.n);
  sk.row[s] = static_cast<int16_t>(row);
  sk.formula_kind[s] = static_cast<uint8_t>(w.formula_kind);
  sk.done = 1;
  sk.pile_list = static_cast<int16_t>(w.pile_list);
}

void pile_result_detail(int i, int row, const PilePointWork& w) {
  FtverpRecord& v = zcmft.verp[static_cast<size_t>(i)];
  const int kind = w.formula_kind;
  v.formula_kind = static_cast<uint8_t>(kind);
  v.cert_selector = w.guideline == kPileVertCertifiedGuideline ? static_cast<uint8_t>(w.selector + 1) : 0;
  v.adjacent_site = static_cast<uint8_t>(w.adjacent_flag);
  v.slot_count = static_cast<uint8_t>(w.slot_count);
  v.variant = static_cast<uint8_t>(1 + w.formula_variant);
  v.ground_group = static_cast<int16_t>(w.ground_group);
  v.pile_list = static_cast<int16_t>(w.pile_list);
  v.pile_count = static_cast<int16_t>(w.n);
  v.row = static_cast<int16_t>(row);
  v.tip_depth_cm = static_cast<int16_t>(static_cast<int>((w.length + w.df + 0.00001) * 100));
  v.diameter = static_cast<float>(w.d_mm);
  v.tip_diameter = kind == kPilePhcEmbedded || kind == kPileCast || kind == kPileNodular ? static_cast<float>(w.dt_mm) : 0;
  v.ap = static_cast<float>(w.ap);
  v.psi = static_cast<float>(w.psi);
  const bool direct = w.given_flag[0] && w.given_flag[1];
  v.tip_n = direct ? 0 : static_cast<float>(w.tip_n);
  v.length = static_cast<float>(w.length + 0.00001);
  v.l_over_d = static_cast<float>(w.l_over_d);
  v.ld_reduction = static_cast<float>(w.ld_reduction);
  v.joint_reduction = static_cast<float>(w.joint_pct * (w.slot_count - 1));
  v.single_pct = static_cast<float>(w.single_pct);
  v.adjacent_pct = static_cast<float>(w.adjacent_pct);
  for (int t = 0; t < 2; ++t) {
    const auto per_pile = [&](double all) { return w.n == 0 ? 0.0f : static_cast<float>(all / w.n); };
    v.ra[t] = per_pile(w.ra[t]);
    v.material[t] = per_pile(w.material[t]);
    v.ground[t] = per_pile(w.ground[t]);
    v.design[t] = per_pile(w.design[t]);
  }
  if (w.ground_given && !direct) {
    v.ns[0] = static_cast<float>(w.ns);
    v.ls[0] = static_cast<float>(w.ls);
    v.qu[0] = static_cast<float>(w.qu);
    v.lc[0] = static_cast<float>(w.lc);
    if (kind == kPileNodular) {
      v.nh[0] = static_cast<float>(w.nh);
      v.lh[0] = static_cast<float>(w.lh);
    }
  }
  v.weight = static_cast<float>(w.footing_weight);
  for (int k = 0; k < kFtverpCoefficients; ++k) v.coefficients[k] = static_cast<float>(w.c[k]);
  if (w.guideline == kPileVertCertifiedGuideline) {
    for (int k = 0; k < kFtverpCertified; ++k) v.certified1[k] = v.certified2[k] = static_cast<float>(w.k[k]);
  } else if (cast_kind(kind) && w.formula_variant == 1) {
    v.certified1[0] = static_cast<float>(w.alpha_c);
  }
  v.pile_weight = 0;
  v.beta = static_cast<float>(w.beta);
  v.fc = static_cast<float>(w.fc);
  if (cast_kind(kind)) {
    // The concrete's allowable stresses as the design capacity took them.
    PileMaterialRecord mat{};
    mat.fc = w.fc;
    pile_material(kPileCast, w.pile_list, mat);
    v.fc_long = static_cast<float>(mat.fc_l);
    v.fs_long = static_cast<float>(mat.fs_l);
  }
}

int pile_vert_main(int mode) {
  (void)mode;  // the foundation step designs (mode 0); no caller checks
  PilePointWork* rdat = new (std::nothrow) PilePointWork{};
  if (!rdat) {
    calc_progress("!! Malloc Error : rdat\n");
    return -1;
  }
  PileLoadCase* rkaj = new (std::nothrow) PileLoadCase[kPileLoadCases]{};
  if (!rkaj) {
    delete rdat;
    calc_progress("!! Malloc Error : rkaj\n");
    return -1;
  }
  pile_master_copy();
  const int points = static_cast<int>(std::min<size_t>(
      {static_cast<size_t>(std::max(zcmft.points, 0)), zcmft.outp.size(), zcmft.skihon.size(), zcmft.verp.size(),
       zcmft.dan.size()}));
  int i = 0;
  for (int j = 0; j < points; ++j) {
    if (zcmft.outp[static_cast<size_t>(j)].pile_point == 0) continue;
    *rdat = PilePointWork{};
    std::fill(rkaj, rkaj + kPileLoadCases, PileLoadCase{});
    rdat->unit_flag = 1;
    if (pile_vert_one(j, i, *rdat, rkaj) == -1)
      zcmft.outp[static_cast<size_t>(j)].skihon_rec = 0;
    else
      ++i;
  }

  wfc_del(F_S_KIHON);
  if (i > 0) wfc_writ(F_S_KIHON, 0, i, zcmft.skihon.data());
  wfc_del(F_FTVERP);
  if (i > 0) {
    wfc_writ(F_FTVERP, 0, i, zcmft.verp.data());
    ftcv_verp(0);
    wfc_writ(F_FTVERP, 0, i, zcmft.verp.data());
  }
  progressf("af_writ( F_S_KIHON, %3d, %3d, zcmft.skihon )\n", 0, i);
  progressf("af_writ( F_FTVERP,  %3d, %3d, zcmft.verp )\n", 0, i);
  delete[] rkaj;
  delete rdat;
  return i >= 1 ? 0 : -1;
}
