// Pile horizontal resistance items: the share of the horizontal force among the piles of
// each resistance group and the pile stresses, one row per kind of pile of a group (the
// points with the same piles merged) and a total row a group, for direction X or Y.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/storage/wfc_tables.h"
#include "common/tables/fts_sui.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_fd_sections.h"
#include "output/itemdata/idat_slots.h"
#include "output/shell/outp_memory.h"

namespace {

// The spare slot (the fourth diameter) of a direction that an entry uses for its sums.
constexpr int kSumSlot = 3;

// Fields 0 to 20 print slot 0 of the entry, the figures of the first record merged into it. Only
// the pile count and shear in fields 21 and 22 come from kSumSlot and cover all merged points.
void pile_row(FdRows& r, const FtsSuiRecord& e, int d) {
  r.text(0, " %2d", e.sui_no);
  r.text(1, " %2d", e.lst_no);
  r.text(2, " %2d", e.kei_no[0]);
  r.text(3, "%6.1f", e.kei[0]);
  r.text(4, "%8.1f", e.modulus[0]);
  char inertia[30] = {};
  std::snprintf(inertia, sizeof inertia, "%.3E", e.inertia[0]);
  r.text(5, "%s", inertia);
  r.text(6, "%5.1f", e.length);
  r.text(7, "%8.3f", e.kh_design);
  r.text(8, "%4.2f", e.alpha_r[d]);
  r.text(9, "%7.5f", e.beta[0]);
  r.text(10, "%5.2f", e.beta_l[0]);
  // Any other pile_class leaves field 11 unwritten.
  if (e.pile_class == 1) r.text(11, "長杭");
  if (e.pile_class == 2) r.text(11, "短杭");
  r.text(12, "%5.3f", e.c_y0[d][0]);
  r.text(13, "%5.3f", e.c_m0[d][0]);
  r.text(14, "%5.3f", e.c_mmax[d][0]);
  r.text(15, "%5.3f", e.c_lm[d][0]);
  r.text(16, "%7.1f", e.q_pile[d][0]);
  r.text(17, "%5.2f", e.y0[d][0]);
  r.text(18, "%8.1f", e.m_head[d][0]);
  r.text(19, "%8.1f", e.m_max[d][0]);
  r.text(20, "%5.1f", e.lm[d][0]);
  r.shorts(21, e.all_hon[d][kSumSlot]);
  r.real(22, e.q_all[d][kSumSlot]);
}

// kBlanks[f - 1] is the blank width of field f, following the formats in pile_row: field 4 gets 8
// blanks for its %8.1f. A width changed there needs the same change here.
void total_row(FdRows& r, int count, float shear) {
  constexpr int kBlanks[20] = {3, 3, 6, 8, 10, 5, 8, 4, 7, 5, 3, 5, 5, 5, 5, 7, 5, 8, 8, 5};
  r.text(0, "合計");
  for (int f = 1; f <= 20; ++f) r.text(f, "%*s", kBlanks[f - 1], "");
  r.shorts(21, static_cast<int16_t>(count));
  r.real(22, shear);
}

int pile_share(int row, int d) {
  const int32_t n = wfc_rcnt(F_FTS_SUI);
  // Merging never yields more entries than records, so both arrays take this size; an empty table
  // still asks for one element.
  const size_t room = static_cast<size_t>(n > 0 ? n : 1);
  auto* records = static_cast<FtsSuiRecord*>(outp_galloc(sizeof(FtsSuiRecord) * room));
  if (records == nullptr) return -1;
  auto* entries = static_cast<FtsSuiRecord*>(outp_galloc(sizeof(FtsSuiRecord) * room));
  if (entries == nullptr) {
    iifree(records);
    return -1;
  }
  // A record that cannot be read stays zero: group 0, which no group takes.
  for (int32_t i = 0; i < n; ++i) idat_read(F_FTS_SUI, i, records[i]);
  int groups = 0;
  const int count = idat_merge_pile_resistance(F_FTS_SUI, d, records, entries, &groups);
  FdRows r(row);
  for (int g = 1; g <= groups && count > 0 && !r.full(); ++g) {
    int piles = 0;
    float shear = 0;
    // If the rows run out inside a group, the sums are partial, and the full() test below then
    // keeps the total row from being printed.
    for (int e = 0; e < count && !r.full(); ++e) {
      if (entries[e].sui_no != g) continue;
      pile_row(r, entries[e], d);
      piles += entries[e].all_hon[d][kSumSlot];
      shear += entries[e].q_all[d][kSumSlot];
      r.next();
    }
    // A group number with no piles in direction d has no entries, so it gets no total row either.
    if (piles >= 1 && !r.full()) {
      total_row(r, piles, shear);
      r.next();
    }
  }
  iifree(entries);
  iifree(records);
  return r.line;
}

}  // namespace

int idat_find_pile_resistance_entry(int count, const FtsSuiRecord& record, const FtsSuiRecord* entries, int d,
                                    int* found) {
  for (int e = 0; e < count; ++e) {
    const FtsSuiRecord& x = entries[e];
    // The count compared is slot 0, which merging leaves alone; the growing sum in kSumSlot would
    // stop a third equal point from matching.
    if (x.sui_no == record.sui_no && x.lst_no == record.lst_no && x.kei_no[0] == record.kei_no[0] &&
        x.all_hon[d][0] == record.all_hon[d][0] && std::fabs(x.length - record.length) < 0.00001f) {
      *found = 1;
      return e;
    }
  }
  *found = 0;
  return count;
}

// Going group by group puts the entries in ascending group order, and records with a group below 1
// are dropped. The records array must hold as many elements as wfc_rcnt gives for table, as the
// count is read again here.
int idat_merge_pile_resistance(int16_t table, int d, const FtsSuiRecord* records, FtsSuiRecord* entries,
                               int* highest_group) {
  const int32_t n = wfc_rcnt(table);
  int groups = 0;
  for (int32_t i = 0; i < n; ++i)
    if (records[i].sui_no > groups) groups = records[i].sui_no;
  *highest_group = groups;
  int count = 0;
  for (int g = 1; g <= groups; ++g)
    for (int32_t i = 0; i < n; ++i) {
      const FtsSuiRecord& rec = records[i];
      if (rec.sui_no != g || rec.all_hon[d][0] == 0) continue;
      int found = 0;
      const int e = idat_find_pile_resistance_entry(count, rec, entries, d, &found);
      if (found == 0) {
        // The copy brings along whatever the record held in kSumSlot, so both sums are overwritten
        // before adding starts. Two like points of 4 piles give one entry with 4 in slot 0 and 8
        // in kSumSlot.
        entries[count] = rec;
        entries[count].all_hon[d][kSumSlot] = rec.all_hon[d][0];
        entries[count].q_all[d][kSumSlot] = rec.q_all[d][0];
        ++count;
      } else {
        entries[e].all_hon[d][kSumSlot] = static_cast<int16_t>(entries[e].all_hon[d][kSumSlot] + rec.all_hon[d][0]);
        entries[e].q_all[d][kSumSlot] += rec.q_all[d][0];
      }
    }
  return count;
}

int idat_fd_sections(int code, int row) {
  // Code 601 gives direction index 0 (X) and 602 gives 1 (Y).
  if (code == 601 || code == 602) return pile_share(row, code - 601);
  return idat_fd_beam_sections(code, row);
}
