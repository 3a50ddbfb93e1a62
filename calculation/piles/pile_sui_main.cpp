// Horizontal resistance step: the pile points, their work records and numbering, the group
// loop that shares each group's horizontal force among its piles by head stiffness, and the
// writes of the depth tables, FTS_SUI and FTOUTP.
#include <algorithm>
#include <cstdio>
#include <new>
#include <vector>

#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_steps.h"
#include "calculation/piles/pile_sui.h"
#include "common/storage/wfc_tables.h"

namespace {

PileSuiState g_sui;

constexpr int kListGroups = 20;  // pile-list group numbers the group loop visits

void progress1(const char* format, int a) {
  char text[96];
  std::snprintf(text, sizeof text, format, a);
  calc_progress(text);
}

int point_limit() {
  return static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(zcmft.points, 0)), zcmft.outp.size()));
}

// The depth table of slot g in direction d at its record number.
void write_depth(int d, const PileSuiWork& w, int g) {
  const int rec = w.fts_sui.sigl[d][g] - 1;
  if (rec < 0) return;
  if (wfc_writ(d == 0 ? F_FTSIGX : F_FTSIGY, rec, 1, &w.depth[g]) == -1)
    progress1(d == 0 ? "F_FTSIGX Write Error Rec[%3d]\n" : "F_FTSIGY Write Error Rec[%3d]\n", rec);
}

// One slot of a point in direction d: ground constant, stiffness, the pile's share of the
// group force, its response and depth table. A failure leaves the slot as set up.
void compute_slot(int d, PileSuiWork& w, int g) {
  FtsSuiRecord& f = w.fts_sui;
  w.depth[g] = FtsigRecord{};  // a slot without piles in the direction keeps a zero table
  if (pile_sui_ground(d, g, w) != 0) return;
  double k = 0;
  if (pile_sui_stiff(d, g, w, k) != 0) return;
  w.k_one[g] = k;
  const int n = f.all_hon[d][g];
  if (n != 0) {
    const int q = f.sui_no;
    const double sum = q >= 1 && q <= kKisoGroups ? g_sui.sum_k[q - 1][g] : 0;
    const double share = sum == 0 ? 0 : f.shear[d] * (k / 1000) / (sum / 1000);
    f.q_pile[d][g] = static_cast<float>(share);
    f.q_all[d][g] = static_cast<float>(share * n);
    w.shared[d][g] = true;
    if (pile_sui_calc(d, g, w) != 0) return;
    pile_sui_table(d, g, w);
  }
  write_depth(d, w, g);
}

}  // namespace

PileSuiState& pile_sui_state() { return g_sui; }
void pile_sui_reset() { g_sui = PileSuiState{}; }

bool pile_sui_is_point(int j) {
  if (j < 0 || j >= point_limit()) return false;
  const FtoutpRecord& p = zcmft.outp[static_cast<size_t>(j)];
  if (p.pile_point == 0) return false;
  if (p.pile_list < 1 || p.pile_list > g_sui.lists || static_cast<size_t>(p.pile_list) > zcmft.cgrp.size()) return false;
  if (zcmft.cgrp[static_cast<size_t>(p.pile_list - 1)].cg == 0) return false;
  if (g_sui.mode == kSuiCheck) return p.check_set != 0 && p.check_rec != 0;
  return p.skihon_rec != 0;
}

int pile_sui_count() {
  int n = 0;
  for (int j = 0; j < point_limit(); ++j) n += pile_sui_is_point(j);
  return n;
}

int pile_sui_read(std::vector<PileSuiWork>& works) {
  const bool check = g_sui.mode == kSuiCheck;
  const int count = static_cast<int>(works.size());
  if (check) {
    progress1("DCNT=%3d\n", count);
    const int32_t stored = wfc_rcnt(F_FTS_SUI);
    for (int i = 0; i < count; ++i) {
      PileSuiWork& w = works[static_cast<size_t>(i)];
      if (i < stored) wfc_read(F_FTS_SUI, i, 1, &w.fts_sui);
      char text[96];
      std::snprintf(text, sizeof text, "wfc_read( F_FTS_SUI, %3d, %3d, &suid[%3d].fts_sui )\n", i, i, i);
      calc_progress(text);
      for (int d = 0; d < 2; ++d) {
        const int16_t table = d == 0 ? F_FTSIGX : F_FTSIGY;
        for (int g = 0; g < kSuiSlots; ++g) {
          const int rec = w.fts_sui.sigl[d][g];
          if (rec >= 1 && rec <= wfc_rcnt(table)) wfc_read(table, rec - 1, 1, &w.depth[g]);
        }
      }
    }
  }

  const float head_depth = zcmft.kyopi.empty() ? 0.0f : zcmft.kyopi[0].depth_df;
  int filled = 0;
  for (int d = 0; d < 2; ++d) {
    int c = 0;
    int sig = 0;
    for (int j = 0; j < point_limit() && c < count; ++j) {
      if (!pile_sui_is_point(j)) continue;
      FtoutpRecord& p = zcmft.outp[static_cast<size_t>(j)];
      PileSuiWork& w = works[static_cast<size_t>(c)];
      w.skihon_rec = p.skihon_rec;
      w.check_rec = p.check_rec;
      w.list_group = p.pile_list;
      w.ground_group = p.ground_group;
      w.pile_list = zcmft.cgrp[static_cast<size_t>(p.pile_list - 1)].cg;
      w.ground_list = 0;
      w.length_list = p.pile_length_list;
      w.count_list = p.pile_count_list;
      w.check_set = p.check_set;
      FtsSuiRecord& f = w.fts_sui;
      f.outside = 1;
      f.line = p.line;
      f.position = p.position;
      pile_sui_setup(d, w, j);
      w.head_depth = head_depth * 100.0;
      if (check) {
        f.outp_check = static_cast<int16_t>(j + 1);
      } else {
        f.outp_design = static_cast<int16_t>(j + 1);
        p.ssui_rec = c + 1;
        for (int g = 0; g < kSuiSlots; ++g) f.sigl[d][g] = ++sig;
      }
      ++c;
    }
    g_sui.sig_no = sig;
    filled = c;
    if (!check) {
      const FtsigRecord zero{};
      const int16_t table = d == 0 ? F_FTSIGX : F_FTSIGY;
      for (int r = 0; r < sig; ++r)
        if (wfc_writ(table, r, 1, &zero) == -1)
          progress1(d == 0 ? "F_FTSIGX Write Error Rec[%3d]\n" : "F_FTSIGY Write Error Rec[%3d]\n", r);
    }
  }
  return filled;
}

int pile_sui_main(int mode) {
  pile_sui_reset();
  g_sui.mode = mode;
  const bool check = mode == kSuiCheck;
  if (check && !zcmft.kyopi.empty() && zcmft.kyopi[0].pile_section_mode3 == 1) return 0;
  g_sui.lists = std::max(wfc_rcnt(F_FTPIL), 0);
  if (!check) {
    wfc_del(F_FTSIGX);
    wfc_del(F_FTSIGY);
    wfc_del(F_FTS_SUI);
  }
  g_sui.points = pile_sui_count();
  if (g_sui.points == 0) {
    calc_progress("!! --- No Data ---\n");
    return 0;
  }
  std::vector<PileSuiWork> works;
  try {
    works.resize(static_cast<size_t>(g_sui.points));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  pile_sui_read(works);

  for (int d = 0; d < 2; ++d) {
    pile_sui_group_sums(d, works);
    for (int j = 1; j <= kListGroups; ++j)
      for (PileSuiWork& w : works) {
        if (w.list_group != j || w.pile_list <= 0 || (check && w.check_set == 0) || w.fts_sui.sui_no <= 0) continue;
        w.fts_sui.shear[d] = zcmft.lbgrp[static_cast<size_t>(w.fts_sui.sui_no - 1)].values[d];
        if (check) {
          g_sui.slot = 3;
          compute_slot(d, w, 3);
        } else {
          for (int g = 0; g < std::min(w.kinds, kFtpilKinds); ++g) {
            g_sui.slot = g;
            compute_slot(d, w, g);
          }
        }
      }
    // Only the first twenty pile lists take part in the group loop: say which points are
    // written without a horizontal computation.
    for (const PileSuiWork& w : works)
      if (w.list_group > kListGroups && w.fts_sui.sui_no > 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Y[%2d] X[%2d] pile list %d: no horizontal computation beyond list %d\n",
                      w.fts_sui.line, w.fts_sui.position, w.list_group, kListGroups);
        if (d == 0) calc_progress(text);
      }
    // A pile that took no share of a group's force carries none: the reference load of its
    // stiffness is no design force. Its points are named as not checked for horizontal force.
    for (PileSuiWork& w : works) {
      FtsSuiRecord& f = w.fts_sui;
      bool unchecked = false;
      for (int g = 0; g < kSuiSlots; ++g)
        if (!w.shared[d][g] && f.all_hon[d][g] != 0) {
          f.q_pile[d][g] = 0;
          unchecked = true;
        }
      if (unchecked && f.sui_no <= 0 && w.pile_list > 0) {
        char text[128];
        std::snprintf(text, sizeof text, "Y[%2d] X[%2d] pile list %d: in no horizontal group, %s not checked\n",
                      f.line, f.position, w.list_group, d == 0 ? "X" : "Y");
        calc_progress(text);
      } else if (f.sui_no > 0 && w.pile_list > 0 && !check && fts_sui_no_horizontal_force(f, d)) {
        char text[128];
        std::snprintf(text, sizeof text, "Y[%2d] X[%2d] pile list %d: horizontal group %d has no force in %s, not checked\n",
                      f.line, f.position, w.list_group, f.sui_no, d == 0 ? "X" : "Y");
        calc_progress(text);
      }
    }
  }

  for (size_t i = 0; i < works.size(); ++i) {
    if (wfc_writ(F_FTS_SUI, static_cast<int32_t>(i), 1, &works[i].fts_sui) == -1)
      progress1("F_FTS_SUI Write Error Rec[%3d]\n", static_cast<int>(i));
  }
  if (point_limit() > 0 && wfc_writ(F_FTOUTP, 0, point_limit(), zcmft.outp.data()) == -1)
    progress1("F_FTOUTP Write Error Rec[%3d]\n", 0);
  return 0;
}
