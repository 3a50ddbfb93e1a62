// Calculation result items of the ultimate lateral strength: the wall and girder mechanisms
// with their owning wall-group elements, the bond check of the girders, and the storey and
// frame-line strengths with the overturning check.
#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/webase.h"
#include "common/tables/wt_ctl.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_slots.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_main.h"

namespace idat_calc {

namespace {

// The first element of kind, in group order, that names each mechanism record: the wall
// groups are read once and searched in memory.
class Owners {
 public:
  explicit Owners(uint8_t kind) {
    each_group_element([&](const WtElm& e) {
      // try_emplace leaves an existing entry alone, so a later element naming the same record
      // cannot displace the first. Elements with a negative ultimate_record land under a key that
      // the callers, who count records from 0, never ask for.
      if (e.kind == kind) owner_.try_emplace(e.ultimate_record, e);
      return true;
    });
  }
  // Null when no element of the kind names the record; the callers then skip that record. The
  // pointer refers into the map, so it must not outlive this object.
  const WtElm* of(int32_t record) const {
    auto it = owner_.find(record);
    return it == owner_.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<int32_t, WtElm> owner_;
};

std::string bars(int count, int size) { return plat::sformat("%2d-D%2d", count, size); }

// The addition is carried out in long double and rounded to float once, on return.
float sum(float a, float b) { return static_cast<float>(static_cast<long double>(a) + b); }

// ---- walls ----------------------------------------------------------------------------------------

void idat_calc_ultimate_wall_row(const Build& b, const CkwPcw& r, const WtElm& owner) {
  const std::string line = frame_line_name(r.hoko == 0 ? 0 : 1, r.tri);
  // Wall records count kai from 1, while storey names are looked up in the opposite direction:
  // with 5 storeys, kai 1 gives 5 and kai 5 gives 1. The storey records read in storey_strength
  // count from 0, hence no + 1 there.
  const std::string storey = storey_name(storeys() - r.kai + 1);
  switch (b.code) {
    case 152:
      text(b, 0, line);
      text(b, 1, storey);
      text(b, 2, span_label(owner));
      // The first pass fills fields 3 to 16 and the second fields 17 to 30.
      for (int end = 0; end < 2; ++end) {
        const int f = end * 14;  // the second half of the row repeats the first for the other end
        word(b, 3 + f, end == 0 ? r.t[0] : r.L[0]);
        real(b, 4 + f, r.nlk[end]);
        // nlk[0] is the base of both sums: the first half shows nlk[0] + nlk[1], the second nlk[0]
        // + nlk[2]. With 2.0, 1.5 and 1.0 the halves show 2.0 with 3.5, then 1.5 with 3.0.
        real(b, 5 + f, sum(r.nlk[0], r.nlk[1 + end]));
        text(b, 6 + f, bars(r.bar_counts[end][0], r.bar_sizes[end][0]));
        text(b, 7 + f, bars(r.bars_per_pitch[end], end == 0 ? r.vertical_bar : r.horizontal_bar));
        // In the four-value arrays the end is the low index: the first half takes 0 and 2, the
        // second 1 and 3. qsu is the exception, indexed by 2 * end.
        real(b, 8 + f, r.muf[end]);
        real(b, 9 + f, r.muf[2 + end]);
        real(b, 10 + f, r.mus[end]);
        real(b, 11 + f, r.mus[2 + end]);
        real(b, 12 + f, r.qsu[2 * end]);
        real(b, 13 + f, r.mcs[end]);
        real(b, 14 + f, r.mcs[2 + end]);
        real(b, 15 + f, r.qmc[end]);
        // Equal strength and demand pass. shear_failing_walls applies the same comparison to the
        // same values, so the two must change together or its list will disagree with this column.
        text(b, 16 + f, r.qsu[2 * end] < r.qmc[end] ? "Ｎ Ｇ" : "Ｏ Ｋ");
      }
      break;
    case 306:
      text(b, 0, line);
      word(b, 1, r.tri);
      text(b, 2, span_label(owner));
      // The fields take inmu in the order 0, 2, 1, 3, not in the order of the record.
      real(b, 3, r.inmu[0]);
      real(b, 4, r.inmu[2]);
      real(b, 5, r.inmu[1]);
      real(b, 6, r.inmu[3]);
      break;
    case 314:
      text(b, 0, line);
      word(b, 1, r.tri);
      text(b, 2, span_label(owner));
      real(b, 3, r.inmu[2]);
      real(b, 4, r.inmu[3]);
      break;
    // One set of fields without verdicts: 3 to 9 draw mostly on the values that 152 shows in its
    // first half, 10 to 13 on those of its second half.
    default:  // 316
      text(b, 0, line);
      text(b, 1, storey);
      text(b, 2, span_label(owner));
      word(b, 3, r.t[0]);
      real(b, 4, r.nlk[0]);
      real(b, 5, sum(r.nlk[0], r.nlk[1]));
      text(b, 6, bars(r.bar_counts[0][0], r.bar_sizes[0][0]));
      text(b, 7, bars(r.bars_per_pitch[0], r.vertical_bar));
      real(b, 8, r.muf[1]);
      real(b, 9, r.muf[3]);
      word(b, 10, r.L[0]);
      real(b, 11, r.nlk[1]);
      real(b, 12, sum(r.nlk[0], r.nlk[2]));
      text(b, 13, bars(r.bars_per_pitch[1], r.horizontal_bar));
      break;
  }
}

// ---- girders --------------------------------------------------------------------------------------

// A 16-bit value in tenths: its whole units, then / 100.
float tenths(int16_t value) { return static_cast<float>((value / 10) / 100.0); }

// Bar sizes go by layer, not by position or side. The second layer is written just when it has
// bars: counts 3 and 2 of sizes 25 and 22 give "3D25,2D22", counts 3 and 0 give "3D25".
std::string girder_bars(const CkwPcg& r, int position, int side) {
  const uint8_t* count = r.bar_counts[position][side];
  if (count[1] != 0) return plat::sformat("%dD%2d,%dD%2d", count[0], r.bar_size[0], count[1], r.bar_size[1]);
  return plat::sformat("%dD%2d", count[0], r.bar_size[0]);
}

void girder_row(const Build& b, const CkwPcg& r, const WtElm& owner) {
  // A foundation girder's shear is not judged: the frame gives it no long-term shear (the
  // page after the table says so).
  const bool judged = owner.member_number >= 0;
  const auto girder_judgement = [judged](uint8_t han) { return !judged ? "－－" : han == 0 ? "ＯＫ" : "ＮＧ"; };
  text(b, 0, frame_line_name(r.hoko == 0 ? 0 : 1, r.tri));
  text(b, 1, floor_name(storeys() - r.kai));
  word(b, 2, r.width[1]);
  real(b, 3, static_cast<float>(r.effective_depth[1] / 10.0));
  // The last digit is cut off, not rounded: 6257 becomes 625 and then 6.25. The effective depth
  // above is divided in floating point and keeps its tenths.
  real(b, 4, tenths(r.clear_span));
  real(b, 5, tenths(r.mek_l[0]));
  text(b, 6, girder_bars(r, 0, 0));
  text(b, 7, girder_bars(r, 0, 1));
  real(b, 8, r.slab_bars);
  real(b, 9, r.muf[0]);
  real(b, 10, r.muf[2]);
  text(b, 11, plat::sformat("%1dD%2d@%2d", r.stirrup_legs[1], r.stirrup_size, r.pitch[1]));
  real(b, 12, r.q[0]);
  real(b, 13, r.QL[0]);
  real(b, 14, r.qu[0]);
  real(b, 15, r.qu[2]);
  real(b, 16, r.mus[0]);
  real(b, 17, r.mus[2]);
  // Item 315 leaves out the mechanism moments and the factors of 153.
  const bool full = b.code == 153;
  // From here the field numbers depend on the item, so they are counted instead of written out.
  // Item 153 has three more fields in each half: its right half starts with the span label at 23
  // and its row ends at 41, against 20 and 35 for item 315. A field added or removed shifts
  // everything after it.
  int f = 18;
  if (full) {
    real(b, f++, r.mcs[0]);
    real(b, f++, r.mcs[2]);
    real(b, f++, r.alpha[0]);
  }
  text(b, f++, girder_judgement(r.han[0]));
  text(b, f++, girder_judgement(r.han[1]));
  text(b, f++, span_label(owner));
  word(b, f++, r.depth[1]);
  real(b, f++, tenths(r.mek_l[1]));
  // Position 2 is the right end, as kPositions in bond_rows labels it, while the right end has
  // index 1 in the two-value arrays and 1 and 3 in the four-value ones.
  text(b, f++, girder_bars(r, 2, 0));
  text(b, f++, girder_bars(r, 2, 1));
  real(b, f++, r.muf[1]);
  real(b, f++, r.muf[3]);
  real(b, f++, r.pw);
  real(b, f++, r.q[1]);
  real(b, f++, r.QL[1]);
  real(b, f++, r.qu[1]);
  real(b, f++, r.qu[3]);
  real(b, f++, r.mus[1]);
  real(b, f++, r.mus[3]);
  if (full) {
    real(b, f++, r.mcs[1]);
    real(b, f++, r.mcs[3]);
    real(b, f++, r.alpha[1]);
  }
  text(b, f++, girder_judgement(r.han[2]));
  text(b, f, girder_judgement(r.han[3]));
}

// Item 317: a row for every bar layer of the girder, the heads of the girder on its first two.
void bond_rows(Build& b, const CkwPcg& r, const WtElm& owner) {
  KwGdaw check;
  idat_read(F_KW_GDAW, owner.check_record, check);
  static const char* const kPositions[3] = {"左端部", "中央部", "右端部"};
  static const char* const kLayers[2][2] = {{"上端１段目", "上端２段目"}, {"下端１段目", "下端２段目"}};
  // Counts the heading rows written: 0 before the first, 1 when the second is due, 2 when done.
  // First layers are never skipped, so a girder has at least six rows and the second heading row
  // always finds a place.
  int head = 0;
  for (int p = 0; p < 3; ++p)
    for (int s = 0; s < 2; ++s)
      for (int l = 0; l < 2; ++l) {
        if (l == 1 && check.second_layer[p][s] == 0) continue;
        // The index keeps a place for a skipped second layer, so first layers sit at even indexes:
        // position 2, side 1, layer 0 is 10 whether or not other layers were printed.
        const int i = 4 * p + 2 * s + l;
        if (head == 1) {
          text(b, 1, span_label(owner));
          text(b, 2, plat::sformat("%d", r.depth[1]));
          head = 2;
        } else if (head == 0) {
          text(b, 0, frame_line_name(r.hoko == 0 ? 0 : 1, r.tri));
          text(b, 1, floor_name(storeys() - r.kai));
          text(b, 2, plat::sformat("%d", r.width[1]));
          text(b, 3, plat::sformat("%.2f", static_cast<double>(tenths(r.clear_span))));
          head = 1;
        }
        text(b, 4, kPositions[p]);
        text(b, 5, kLayers[s][l]);
        text(b, 6, plat::sformat("%2dD%2d", r.bar_counts[p][s][l], r.bar_size[l]));
        // Truncated twice, never rounded: 19560.7 becomes 19560, then 195.6, then 195.
        word(b, 7, static_cast<int16_t>(static_cast<int32_t>(r.bond_sigma[i]) / 100.0));
        real(b, 8, r.bond_ld[i]);
        real(b, 9, r.bond_deduct[i]);
        real(b, 10, r.bond_C[i]);
        real(b, 11, r.bond_W[i]);
        real(b, 12, r.bond_K[i]);
        real(b, 13, r.bond_fb[i]);
        real(b, 14, r.bond_K[i] * r.bond_fb[i]);
        real(b, 15, r.bond_tau[i]);
        // The verdict is the stored one; it is not worked out again from the product and the
        // stress printed beside it.
        text(b, 16, r.bond_ng[i] == 0 ? "ＯＫ" : "ＮＧ");
        ++b.line;
      }
}

// ---- storeys and frame lines -------------------------------------------------------------------------

// Collects into b.chosen the CKW_KAI records (the first half of the data lines) from the top
// storey down, table order within a storey; false when a record cannot be read.
bool storeys_from_top(Build& b) {
  const int32_t half = b.records / 2;
  // The storey numbers are kept in memory so that the ordering below does not reread the table for
  // every storey. A failed read returns before b.chosen has been touched.
  std::vector<int16_t> storey;
  for (int32_t r = 0; r < half; ++r) {
    CkwKai k;
    if (!idat_read(F_CKW_KAI, r, k)) return false;
    storey.push_back(k.kai);
  }
  // A record whose kai lies outside 0 to storeys() - 1 matches no pass and is left out.
  for (int s = storeys() - 1; s >= 0; --s)
    for (int32_t r = 0; r < half; ++r)
      if (storey[static_cast<size_t>(r)] == s) b.chosen.push_back(r);
  return true;
}

const char* strength_judgement(double quotient) { return quotient >= 1.0 ? "ＯＫ" : "ＮＧ"; }

// A storey without a required strength is not judged: it shows a ratio of 0 and no verdict.
void strength_ratio(const Build& b, int field, double strength, double required) {
  // This also guards the division. The verdict goes two fields after the ratio, which lets two
  // calls on neighbouring fields interleave: 12 and 13 take the ratios, 14 and 15 the verdicts.
  const bool judged = required != 0;
  const double quotient = judged ? strength / required : 0.0;
  real(b, field, static_cast<float>(quotient));
  text(b, field + 2, judged ? strength_judgement(quotient) : "    ");
}

}  // namespace

int ultimate_walls(Build& b) {
  const Owners owners(kWtElmWall);
  Webase settings;
  idat_read(F_WEBASE, 0, settings);
  const bool tested = b.code == 306 || b.code == 314;
  for (int32_t i = 0; i < b.records; ++i) {
    CkwPcw r;
    if (!idat_read(F_CKW_PCW, i, r)) {
      // Items 306 and 314 fail as a whole on an unreadable record; the other wall items drop that
      // record and go on.
      if (tested) return -1;
      continue;
    }
    if (r.name[0] == 0) continue;
    // These items show a single storey: with a basement count of 1, just the walls of kai 2. Item
    // 316 is narrowed the same way below, but takes the count from the output grid; item 152 lists
    // every storey.
    if (tested && r.kai != settings.basement + 1) continue;
    const WtElm* owner = owners.of(i);
    if (owner == nullptr) continue;
    if (b.code == 316 && r.kai != outp_grid().rcnt.basement + 1) continue;
    idat_calc_ultimate_wall_row(b, r, *owner);
    // Advanced for written rows alone, so skipped records leave no gaps.
    ++b.line;
  }
  return 0;
}

std::string shear_failing_walls() {
  const Owners owners(kWtElmWall);
  std::string out;
  for (int32_t i = 0; i < wfc_rcnt(F_CKW_PCW); ++i) {
    CkwPcw r;
    if (!idat_read(F_CKW_PCW, i, r) || r.name[0] == 0) continue;
    const WtElm* owner = owners.of(i);
    if (owner == nullptr) continue;
    // As the ultimate-strength step counts a wall: its shear strength below the shear its
    // mechanism asks, in either loading.
    for (int d = 0; d < 2; ++d)
      if (r.qsu[2 * d] < r.qmc[d]) {
        const int dir = r.hoko == 0 ? 0 : 1;
        out += plat::sformat(" %s %s %s %s (Qsu %.1f < Qmc %.1f)", direction_label(dir), frame_line_name(dir, r.tri).c_str(),
                             storey_name(storeys() - r.kai + 1).c_str(), span_label(*owner).c_str(),
                             static_cast<double>(r.qsu[2 * d]), static_cast<double>(r.qmc[d]));
        // One entry a wall: if both loadings fail, the figures are those of the first. The result
        // is empty when no wall fails, and otherwise each entry starts with a space.
        break;
      }
  }
  return out;
}

int ultimate_girders(Build& b) {
  const Owners owners(kWtElmGirder);
  // Item 317 writes several rows for a girder, so it walks the table by its own record count
  // instead of b.records.
  const int32_t count = b.code == 317 ? wfc_rcnt(F_CKW_PCG) : b.records;
  for (int32_t i = 0; i < count; ++i) {
    CkwPcg r;
    if (!idat_read(F_CKW_PCG, i, r) || r.name[0] == 0) continue;
    const WtElm* owner = owners.of(i);
    if (owner == nullptr) continue;
    if (b.code == 317) {
      bond_rows(b, r, *owner);
      // bond_rows has already advanced b.line past its rows; falling through would advance it once
      // more.
      continue;
    }
    girder_row(b, r, *owner);
    ++b.line;
  }
  return 0;
}

int storey_strength(Build& b) {
  if (!storeys_from_top(b)) return -1;
  for (int d = 0; d < 2; ++d) {
    // Starts again at 0 for each direction and relies on b.chosen running from the top storey
    // down, so that a storey's total covers itself and those above.
    float total = 0;  // the running sum of the overturning moments
    for (size_t k = 0; k < b.chosen.size(); ++k) {
      CkwKai r;
      if (!idat_read(F_CKW_KAI, b.chosen[k], r)) continue;
      text(b, 0, direction_label(d));
      word(b, 1, d);
      text(b, 2, storey_name(storeys() - r.kai));
      real(b, 3, static_cast<float>(r.tWi[d]));
      real(b, 4, static_cast<float>(r.Ai[d]));
      if (b.code == 155) {
        real(b, 5, r.Qud[d]);
        text(b, 6, plat::sformat("%4.2f", r.Ds[d]));
        real(b, 7, r.fs[d]);
        real(b, 8, r.fe[d]);
        real(b, 9, static_cast<float>(r.Qun[d][0]));
        real(b, 10, static_cast<float>(r.Qu[d][0]));
        real(b, 11, static_cast<float>(r.Qu[d][1]));
        strength_ratio(b, 12, r.Qu[d][0], r.Qun[d][0]);
        strength_ratio(b, 13, r.Qu[d][1], r.Qun[d][0]);
      } else {
        // With Qud 400, value160 3.5 and a factor of 1.2, the half shear is 200, the moment 700
        // and the overturning moment 840, which joins the total.
        const double half_shear = r.Qud[d] * 0.5, moment = half_shear * r.value160;
        const double overturning = moment * r.factor[d];
        total += overturning;
        real(b, 5, r.value160);
        real(b, 6, static_cast<float>(half_shear));
        real(b, 7, static_cast<float>(moment));
        real(b, 8, r.factor[d]);
        real(b, 9, static_cast<float>(overturning));
        real(b, 10, total);
        // The total is complete only at the last chosen record, so the resisting values and
        // verdicts appear there and the rows above get blanks of the same width.
        const bool last = k + 1 == b.chosen.size();
        for (int j = 0; j < 2; ++j) {
          const float resisting = r.resisting[d][j];
          text(b, 11 + j, last ? plat::sformat("%8.1f", static_cast<double>(resisting)) : "        ");
          // The total must stay strictly below the resisting value: equality is NG here, whereas
          // strength_judgement passes a ratio of exactly 1.
          text(b, 13 + j, last ? (total < resisting ? "ＯＫ" : "ＮＧ") : "    ");
        }
      }
      ++b.line;
    }
  }
  return 0;
}

int line_strength(Build& b) {
  const int32_t half = b.records / 2;
  struct Key {
    int16_t tri, kai, hou;
  };
  // The sort keys are read once, and the nested loops below order the records in memory by
  // direction, grid line and storey from the top. An unreadable record fails the item before
  // anything is chosen.
  std::vector<Key> keys;
  for (int32_t r = 0; r < half; ++r) {
    CkwTr t;
    if (!idat_read(F_CKW_TR, r, t)) return -1;
    keys.push_back({t.tri, t.kai, t.hou});
  }
  const Wkibo& scale = outp_state().wkibo;
  for (int h = 0; h < 2; ++h)
    for (int t = 0; t <= (h == 0 ? scale.spans_y : scale.spans_x); ++t)
      for (int s = storeys() - 1; s >= 0; --s)
        for (int32_t r = 0; r < half; ++r) {
          const Key& k = keys[static_cast<size_t>(r)];
          if (k.hou == h && k.tri == t && k.kai == s)
            b.chosen.push_back(r);
        }
  // The whole ordered list is written for one loading and then again for the other, which is why
  // the records are half the data lines.
  for (int p = 0; p < 2; ++p)
    for (int32_t index : b.chosen) {
      CkwTr r;
      if (!idat_read(F_CKW_TR, index, r)) continue;
      text(b, 0, p == 0 ? "L TO R" : "R TO L");
      word(b, 1, p);
      text(b, 2, frame_line_name(r.hou == 0 ? 0 : 1, r.tri));
      word(b, 3, r.tri);
      text(b, 4, storey_name(storeys() - r.kai));
      // Both Qihi values are printed in either pass; the strength fields after them take the value
      // of the pass's own loading.
      real(b, 5, static_cast<float>(r.Qihi[0]));
      real(b, 6, static_cast<float>(r.Qihi[1]));
      real(b, 7, static_cast<float>(r.Pi1[p]));
      real(b, 8, static_cast<float>(r.Pi2[p]));
      real(b, 9, static_cast<float>(r.MW1[p]));
      real(b, 10, static_cast<float>(r.MW2[p]));
      real(b, 11, static_cast<float>(r.alph1[p]));
      real(b, 12, static_cast<float>(r.alph2[p]));
      real(b, 13, static_cast<float>(r.Qu[p]));
      ++b.line;
    }
  return 0;
}

}  // namespace idat_calc
