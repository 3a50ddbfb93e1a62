// Horizontal resistance: the set-up of a pile point for one direction from its pile list,
// pile-count list, vertical bearing result and master entries; the ground constant of a slot;
// and the group pass that sums the head stiffnesses of each horizontal-resistance group.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "calculation/driver/calc_progress.h"
#include "calculation/driver/numfmt.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_dan.h"
#include "calculation/piles/pile_entry.h"
#include "calculation/piles/pile_material.h"
#include "calculation/piles/pile_sui.h"
#include "common/storage/wfc_paths.h"

namespace {

constexpr int kPileSuiSetupInertiaDigits = 7;
constexpr double kReferenceLoad = 100.0;  // t: the head force the stiffness is computed with
constexpr int kCheckCountOffset = 66;     // pile count of a check-set record
constexpr float kPileSuiSetupTiny = 0.00001f;

// The check-set record of the point (check run), or null.
const PileCheckRecord* check_record(const PileSuiWork& w) {
  if (w.check_rec < 1 || static_cast<size_t>(w.check_rec) > zcmft.kkihon.size()) return nullptr;
  return &zcmft.kkihon[static_cast<size_t>(w.check_rec - 1)];
}

template <typename T>
T field(const PileCheckRecord* rec, size_t offset) {
  T v{};
  if (rec) std::memcpy(&v, rec->bytes + offset, sizeof v);
  return v;
}

void exclude(PileSuiWork& w) {
  if (pile_sui_state().mode == kSuiCheck)
    w.fts_sui.error_check = 1;
  else
    w.fts_sui.error_design = 1;
}

}  // namespace

int pile_sui_setup(int d, PileSuiWork& w, int point) {
  (void)point;
  const PileSuiState& st = pile_sui_state();
  const bool check = st.mode == kSuiCheck;
  FtsSuiRecord& f = w.fts_sui;
  if (w.pile_list == 0) return -1;
  f.lst_no = static_cast<int16_t>(w.list_group);
  if (w.pile_list < 1 || static_cast<size_t>(w.pile_list) > zcmft.plst.size()) {
    exclude(w);
    return -1;
  }
  const FtpilRecord& list = zcmft.plst[static_cast<size_t>(w.pile_list - 1)];

  w.kinds = 0;
  if (check)
    w.kinds = 1;
  else
    for (int k = 0; k < kFtpilKinds; ++k)
      if (list.entry_no[k] > 0) ++w.kinds;

  const SKihonRecord* sk = nullptr;
  if (!check && w.skihon_rec >= 1 && static_cast<size_t>(w.skihon_rec) <= zcmft.skihon.size())
    sk = &zcmft.skihon[static_cast<size_t>(w.skihon_rec - 1)];
  const PileCheckRecord* ck = check ? check_record(w) : nullptr;
  const int check_kind = check ? pile_dan_check_kind(w) : 0;
  const PileDanRecord* dan = check_kind >= 0 && check ? &zcmft.dan[static_cast<size_t>(w.check_set - 1)] : nullptr;
  if (check && check_kind < 0) {
    exclude(w);  // the check set names no kind of the list
    return -1;
  }
  const FtpindRecord* count_list = nullptr;
  if (w.count_list >= 1 && static_cast<size_t>(w.count_list) <= zcmft.pind.size())
    count_list = &zcmft.pind[static_cast<size_t>(w.count_list - 1)];

  // The work set holds no pile-length lists: length and head fixity come from the pile list.
  f.length = list.length;
  f.alpha_r[d] = ftpil_head_fixity(list, d);
  w.end_condition = list.end_condition;

  const int slots = check ? 1 : w.kinds;
  for (int n = 0; n < slots; ++n) {
    const int g = check ? 3 : n;
    const int kind = check ? check_kind : n;

    // Horizontal and total pile counts: the vertical bearing result or the check set, unless
    // the pile-count list gives them.
    const int16_t designed = check ? field<int16_t>(ck, kCheckCountOffset)
                                   : (sk ? sk->pile_count[kind] : int16_t{0});
    f.all_hon[d][g] = !count_list || count_list->horizontal[d] == kFtpindDesign ? designed : count_list->horizontal[d];
    f.hon[g] = !count_list || count_list->pile_count == kFtpindDesign ? designed : count_list->pile_count;

    f.pile_type[kind] = list.kind[kind];
    const int type = list.kind[kind];
    const int16_t kei_no = check ? static_cast<int16_t>(dan ? dan->bytes[1 + kind] : 0) : (sk ? sk->row[kind] : int16_t{0});
    f.kei_no[g] = kei_no;
    if (kei_no < 1) {
      exclude(w);
      char text[96];
      std::snprintf(text, sizeof text, "***< Y[%2d] X[%2d] 杭径番号エラー >***\n", f.line, f.position);
      calc_progress(text);
      return -1;
    }
    const int row = kei_no - 1;
    const bool numbers_ok = list.guideline >= 1 && list.guideline <= kPileGuidelines && list.type_no[kind] >= 1 &&
                            list.type_no[kind] <= kPileTypesPerGuideline && list.entry_no[kind] >= 1 &&
                            list.entry_no[kind] <= kPileEntriesPerType;
    if (f.hon[g] == 0 || !numbers_ok) exclude(w);
    const std::vector<PileMasterRecord>& set =
        !zcmft.kyopi.empty() && zcmft.kyopi[0].master_set == 1 ? zcmft.pmas2 : zcmft.pmas;
    const PileMasterEntry* e =
        numbers_ok ? pile_master_entry(set, list.guideline, list.type_no[kind], list.entry_no[kind]) : nullptr;
    if (!e || row >= kFtpilRows) {
      // Numbers outside the list or the master: the slot has no section and is not computed.
      exclude(w);
      f.kei[g] = f.modulus[g] = f.inertia[g] = 0;
      continue;
    }
    const FtpilSizeRow& r = list.rows[kind][row];

    if (f.all_hon[d][g] != 0) f.q_pile[d][g] = static_cast<float>(kReferenceLoad);
    f.modulus[g] = r.modulus;
    w.ec[g] = r.modulus;
    w.e2[g] = r.modulus2;
    const double inertia = numfmt_sig(kPileSuiSetupInertiaDigits, r.inertia);
    f.inertia[g] = static_cast<float>(inertia);
    if (check)
      f.kh_check = r.kh;
    else
      f.kh_design = r.kh;
    if (r.kh == 0) {
      char text[128];
      std::snprintf(text, sizeof text, "Input Data Error : plst[%3d].kuid[%3d][%3d].Kh = %.3f\n", w.pile_list - 1, kind,
                    row, static_cast<double>(r.kh));
      calc_progress(text);
      // Without kh the pile has no horizontal result: it must read as not designed rather
      // than be checked with no moment. The error list names the slot once, not again for the
      // second direction.
      exclude(w);
      if (d == 0) wfc_error(kSuiErrNoKh, static_cast<int16_t>(w.pile_list), static_cast<int16_t>(kind + 1), static_cast<int16_t>(row + 1));
    }

    double n_hi = 0, n_lo = 0;  // the point's largest and smallest of the direction
    if (sk) {
      const float (&dn)[2] = d == 0 ? sk->dx : sk->dy;
      f.n_pile[d][g] = sk->n_long + sk->weight[kind] + std::max(dn[0], dn[1]);
      n_hi = f.n_pile[d][g];
      n_lo = static_cast<double>(sk->n_long) + sk->weight[kind] + std::min(dn[0], dn[1]);
      w.n_long[g] = sk->design_long[kind];
      w.n_seismic[g] = sk->seismic[kind][0];
    } else if (ck) {
      const float n = field<float>(ck, 0), wt = field<float>(ck, 48);
      const float a = field<float>(ck, d == 0 ? 4 : 12), b = field<float>(ck, d == 0 ? 8 : 16);
      f.n_pile[d][g] = n + wt + std::max(a, b);
      n_hi = f.n_pile[d][g];
      n_lo = static_cast<double>(n) + wt + std::min(a, b);
      w.n_long[g] = field<float>(ck, 20);
      w.n_seismic[g] = field<float>(ck, 24);
    }
    w.n_pile_bounds[d][g][0] = f.hon[g] > 0 ? n_hi / f.hon[g] : 0;
    w.n_pile_bounds[d][g][1] = f.hon[g] > 0 ? n_lo / f.hon[g] : 0;

    f.kei[g] = type == kPileCast ? r.diameter * 1000 : r.diameter;
    w.area[d][g] = r.area;
    w.inertia[d][g] = inertia;
    f.prc_class[kind] = static_cast<uint8_t>(e->sel_a);
    f.thickness[g] = pile_row_item(*e, row, kRowThickness);
    if (type == kPileSc) w.ts[g] = pile_row_item(*e, row, kRowScThickness);
    w.t[g] = f.thickness[g];
    w.corrosion_out[g] = e->num[kPmCorrosionOut];
    w.corrosion_in[g] = e->num[kPmCorrosionIn];

    PileMaterialRecord& mat = w.mat[g];
    mat = PileMaterialRecord{};
    mat.fc = e->num[kPmFc];
    mat.f = e->num[kPmSteelF];
    mat.sigma_e = e->num[kPmSigmaE];
    // The local buckling of an SC pile is the steel pipe's: its thickness, not the whole wall.
    mat.t = type == kPileSc ? w.ts[g] : f.thickness[g];
    mat.d = f.kei[g];
    mat.c1 = w.corrosion_out[g];
    mat.c2 = w.corrosion_in[g];
    pile_material(type, w.pile_list, mat);

    if (type == kPilePrc)
      pilesec_prc_prepare(w, st.mode, g, d, g, list.guideline - 1, w.pile_list, list.type_no[kind] - 1, kind, row,
                          list.entry_no[kind] - 1);
  }
  return 0;
}

int pile_sui_ground(int d, int g, PileSuiWork& w) {
  (void)d;
  FtsSuiRecord& f = w.fts_sui;
  const double b = f.kei[g] / 10.0, e = f.modulus[g] * 1000.0, i = f.inertia[g];
  if (std::fabs(b) < kPileSuiSetupTiny || std::fabs(e) < kPileSuiSetupTiny || std::fabs(i) < kPileSuiSetupTiny) return -1;
  const double kh = pile_sui_state().mode == kSuiCheck ? f.kh_check : f.kh_design;
  if (kh == 0) return -1;
  const double beta = std::pow(kh * b / (4 * e * i), 0.25);
  f.beta[g] = static_cast<float>(beta);
  f.beta_l[g] = static_cast<float>(beta * f.length * 100);
  return 0;
}

void pile_sui_group_sums(int d, std::vector<PileSuiWork>& works) {
  PileSuiState& st = pile_sui_state();
  const bool check = st.mode == kSuiCheck;
  for (auto& row : st.sum_k) std::fill(std::begin(row), std::end(row), 0.0);
  std::vector<PileListGroup> groups(zcmft.lbgrp.begin(),
                                    zcmft.lbgrp.begin() + std::min<size_t>(kKisoGroups, zcmft.lbgrp.size()));

  for (size_t q = 0; q < groups.size(); ++q) {
    const PileListGroup& grp = groups[q];
    const int count = std::clamp<int>(grp.count, 0, kKisoGroupLists);
    for (PileSuiWork& w : works) {
      if (w.list_group <= 0 || w.list_group > 255) continue;
      if (std::find(grp.lists, grp.lists + count, static_cast<uint8_t>(w.list_group)) != grp.lists + count)
        w.fts_sui.sui_no = static_cast<int16_t>(q + 1);
    }
  }

  for (PileSuiWork& w : works) {
    const int q = w.fts_sui.sui_no;
    if (q < 1 || static_cast<size_t>(q) > groups.size()) continue;
    if (w.pile_list > 0 && (!check || w.check_set != 0)) {
      double last = 0;
      const int slots = check ? 1 : kFtpilKinds;
      for (int m = 0; m < slots; ++m) {
        const int g = check ? 3 : m;
        if (m < (check ? 1 : w.kinds)) {
          double k = 0;
          if (pile_sui_ground(d, g, w) != 0 || pile_sui_stiff(d, g, w, k) != 0) break;
          w.k_one[g] = k;
          last = k * w.fts_sui.all_hon[d][g];
          w.k_head[g] = last;
          st.sum_k[q - 1][g] += last;
        } else {
          // A point with fewer kinds counts with its last kind in the slots above. Each slot
          // then shares the whole group force over its own sum, so a group of two kinds shares
          // out more than its force: the method of the guideline, on the safe side, kept.
          st.sum_k[q - 1][g] += last;
        }
      }
    }
    w.fts_sui.shear[d] = groups[static_cast<size_t>(q - 1)].values[d];
  }
}
