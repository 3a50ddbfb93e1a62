// Pile section design step: the mode, the work records, the loop over points, directions and
// kinds, the numbering and writing of the result records, and the NG lines.
#include "calculation/piles/pile_dan.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <type_traits>

#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/ftcv_units.h"
#include "calculation/foundations/kiso_workset.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_tables.h"

namespace {

// The work records live in one zeroed block and are released without destructors.
static_assert(std::is_trivially_destructible_v<PileSuiWork>);

PileDanState g_dan;

bool in_range(int n, size_t size) { return n >= 1 && static_cast<size_t>(n) <= size; }

// The 1-based FTOUTP record of a work record's point for the current mode; 0 none.
int outp_number(const PileSuiWork& w) {
  const int n = g_dan.mode == kPileDanCheck ? w.fts_sui.outp_check : w.fts_sui.outp_design;
  return in_range(n, zcmft.outp.size()) ? n : 0;
}

// Kinds of the point's pile list: the entry numbers above 0 (0 without a list).
int list_kinds(const PileSuiWork& w) {
  if (g_dan.mode == kPileDanCheck) return 1;
  if (!in_range(w.pile_list, zcmft.plst.size())) return 0;
  int n = 0;
  for (int16_t e : zcmft.plst[w.pile_list - 1].entry_no)
    if (e > 0) ++n;
  return n;
}

const char* mode_word() {
  switch (g_dan.mode) {
    case kPileDanCheck:
      return "検定";
    case kPileDanMultiLayer:
      return "多層";
    default:
      return "算定";
  }
}

void design_point(PileSuiWork* work, int count, int i) {
  PileSuiWork& w = work[i];
  w.kinds = list_kinds(w);
  if (g_dan.mode == kPileDanDesign ? w.psan_no == 0 : w.check_no == 0) return;
  // A point whose pile list is not in the data has no kinds to design: its data are incomplete.
  if (!in_range(w.pile_list, zcmft.plst.size())) (g_dan.mode == kPileDanDesign ? w.design : w.check).incomplete = 1;
  for (int d = 0; d < 2; ++d) {
    for (int g = 0; g < w.kinds; ++g) {
      int kind = g;
      if (g_dan.mode != kPileDanDesign) {
        kind = pile_dan_check_kind(w);
        if (kind < 0) {
          w.check.incomplete = 1;
          continue;
        }
      }
      const int type = w.fts_sui.pile_type[kind];
      if (type == 0) {
        // A kind the master names no pile of has no section to design: the point fails with
        // the reason rather than show no check at all.
        if (w.fts_sui.hon[g_dan.mode == kPileDanDesign ? kind : kPileDanCheckSlot] > 0)
          pile_dan_record(kPileDanNoCapacity, w);
        continue;
      }
      if (type == kPileTbSteel) {
        calc_progress("CCCC\n");
        continue;
      }
      pile_dan_grid(type, d, g, work, i);
    }
    // The group's force in d that went to no pile is resisted by nothing: the point fails,
    // rather than show its piles passed with no force.
    if (w.kinds > 0 && pile_dan_force_lost(work, count, i, d))
      pile_dan_record(d == 0 ? kPileDanLostForceX : kPileDanLostForceY, w);
  }
}

}  // namespace

PileDanState& pile_dan_state() { return g_dan; }
void pile_dan_reset() { g_dan = PileDanState{}; }

int pile_dan_check_kind(const PileSuiWork& w) {
  if (!in_range(w.check_set, zcmft.dan.size())) return -1;
  const int k = zcmft.dan[w.check_set - 1].bytes[0];
  return k < kFtpilKinds ? k : -1;
}

bool pile_dan_force_lost(const PileSuiWork* work, int count, int i, int d) {
  const FtsSuiRecord& s = work[i].fts_sui;
  if (fts_sui_no_horizontal_force(s, d)) return false;
  for (int j = 0; j < count; ++j) {
    const FtsSuiRecord& o = work[j].fts_sui;
    if (o.sui_no != s.sui_no) continue;
    for (int g = 0; g < kSuiSlots; ++g)
      if (o.all_hon[d][g] != 0) return false;
  }
  return true;
}

int pile_dan_ng(int code, PileSuiWork& w) {
  const KPsanRecord& r = g_dan.mode == kPileDanDesign ? w.design : w.check;
  int slot = 0;
  while (slot < kKPsanNgCodes && r.ng_codes[slot] != 0) ++slot;
  for (int i = 0; i < slot; ++i)
    if (r.ng_codes[i] == code) return -1;
  // The bearing step has named the overloaded point with its ratios already.
  if (code == kPileDanOverloaded) return slot;
  char line[160];
  if (code == kPileDanNoHorizontal)
    std::snprintf(line, sizeof line, "Y[%3d] X[%3d] %s ( -- ) 水平力未検討\n", w.fts_sui.line, w.fts_sui.position,
                  mode_word());
  else if (code == kPileDanLostForceX || code == kPileDanLostForceY) {
    const int d = code == kPileDanLostForceX ? 0 : 1;
    std::snprintf(line, sizeof line, "Y[%3d] X[%3d] %s ( NG ) 水平力%s %.2fkN（群 %d）を負担する杭なし\n",
                  w.fts_sui.line, w.fts_sui.position, mode_word(), d == 0 ? "Ｘ" : "Ｙ",
                  w.fts_sui.shear[d] * kFtcvForce, w.fts_sui.sui_no);
  } else if (code == kPileDanNoPullOut)
    std::snprintf(line, sizeof line, "Y[%3d] X[%3d] %s ( -- ) 引抜き未検討（杭に引張軸力）\n", w.fts_sui.line,
                  w.fts_sui.position, mode_word());
  else
    std::snprintf(line, sizeof line, "Y[%3d] X[%3d] %s ( NG ) %s\n", w.fts_sui.line, w.fts_sui.position, mode_word(),
                  code == kPileDanBending  ? "曲げ  耐力不足"
                  : code == kPileDanShear ? "せん断耐力不足"
                                          : "支持力・剛性なし（杭マスターに杭種・杭径の値がない）");
  calc_progress(line);
  return slot;
}

void pile_dan_record(int code, PileSuiWork& w) {
  KPsanRecord& r = g_dan.mode == kPileDanDesign ? w.design : w.check;
  const int slot = pile_dan_ng(code, w);
  if (slot >= 0 && slot < kKPsanNgCodes) r.ng_codes[slot] = static_cast<uint8_t>(code);
  if (code != kPileDanNoHorizontal && code != kPileDanNoPullOut) r.verdict = -1;
}

int pile_dan_collect(PileSuiWork* work, int count) {
  const int mode = g_dan.mode;
  int kept = 0;
  for (int j = 0; j < count; ++j) {
    PileSuiWork& w = work[kept];
    if (mode == kPileDanDesign || mode == kPileDanCheck) {
      if (wfc_read(F_FTS_SUI, j, 1, &w.fts_sui) < 0) continue;
      if (mode == kPileDanDesign && w.fts_sui.error_design != 0) continue;
      if (mode == kPileDanCheck && w.fts_sui.error_check != 0) {
        calc_progress("CON1\n");
        continue;
      }
    }
    if (w.fts_sui.outside == 1) {
      const int o = outp_number(w);
      if (o < 1) continue;
      const FtoutpRecord& p = zcmft.outp[o - 1];
      w.list_group = p.pile_list;
      w.ground_group = p.ground_group;
      w.check_set = mode == kPileDanDesign ? 0 : p.check_set;
      w.count_list = p.pile_count_list;
      w.length_list = p.pile_length_list;
      w.skihon_rec = p.skihon_rec;
      w.check_rec = p.check_rec;
      w.pile_list = in_range(w.list_group, zcmft.cgrp.size()) ? zcmft.cgrp[w.list_group - 1].cg : 0;
    }
    // No step fills the ground tables, so the ground-group code stays 0.
    w.ground_list = 0;
    w.design.ground_group = w.check.ground_group = 0;
    w.kinds = list_kinds(w);
    ++kept;
  }
  int number = 0;
  for (int i = 0; i < kept; ++i) {
    PileSuiWork& w = work[i];
    if (w.fts_sui.outside != 1) continue;
    FtoutpRecord& p = zcmft.outp[outp_number(w) - 1];
    if (mode == kPileDanDesign) {
      p.psan_rec = static_cast<int16_t>(++number);
      w.psan_no = number;
    } else if (mode == kPileDanCheck && w.check_set >= 1) {
      p.section_check_rec = static_cast<int16_t>(++number);
      w.check_no = number;
    }
  }
  return kept;
}

int pile_dan_main(int mode) {
  g_dan.mode = mode;
  if (mode == kPileDanCheck && !zcmft.kyopi.empty() && zcmft.kyopi[0].pile_section_mode3 == 1)
    g_dan.mode = kPileDanMultiLayer;
  if (g_dan.mode == kPileDanDesign) wfc_del(F_K_PSAN);
  const int count =
      g_dan.mode == kPileDanDesign || g_dan.mode == kPileDanCheck ? static_cast<int>(wfc_rcnt(F_FTS_SUI)) : 0;
  if (count <= 0) return 0;
  void* block = iimalloc(sizeof(PileSuiWork) * static_cast<size_t>(count));
  if (!block) return 0;
  PileSuiWork* work = static_cast<PileSuiWork*>(block);
  for (int i = 0; i < count; ++i) new (&work[i]) PileSuiWork{};

  const int kept = pile_dan_collect(work, count);
  for (int i = 0; i < kept; ++i) design_point(work, kept, i);

  if (g_dan.mode == kPileDanDesign) {
    wfc_del(F_K_PSAN);
    for (int i = 0; i < kept; ++i)
      if (work[i].psan_no > 0) wfc_writ(F_K_PSAN, work[i].psan_no - 1, 1, &work[i].design);
  }
  const size_t points = std::min(zcmft.outp.size(), static_cast<size_t>(std::max(0, wfc_rcnt(F_FTOUTP))));
  if (points > 0) wfc_writ(F_FTOUTP, 0, static_cast<int32_t>(points), zcmft.outp.data());
  iifree(block);
  return 0;
}
