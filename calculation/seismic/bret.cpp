// Bending return.
#include "calculation/seismic/bret.h"

#include <cmath>
#include <cstdlib>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/seismic/wte_main.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ghan.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wtjt.h"

namespace {

constexpr int16_t kErrGroups = 24000;
constexpr int32_t kBeamGap = 5;     // mm between a wall's axis and a beam's end
constexpr int32_t kAboveGap = 450;  // mm between the axes of stacked walls
constexpr double kZero = 0.00001;

// Shared state of the step: bret_load_groups must fill it before bret_group walks it, and
// bret_free_groups releases it last.
WteLines g_lines;

// The WT_CTL records, loaded and freed as the wall-group table does.
int bret_load_groups() { return wte_read_lines(g_lines); }

void bret_free_groups() { wte_release_lines(g_lines); }

// One beam end at the wall: its check record's marks and values.
struct BeamEnd {
  // found says that both records were read; takes_part also needs the check marks. bret_value
  // gives up when neither end is found, and again when neither takes part.
  bool found = false, takes_part = false;
  // q is set for every end found, even one that takes no part, so such a beam still adds its
  // moment in bret_value.
  double m = 0, q = 0;
};

// The end of a checked beam at the wall: left of the wall its right end (bits 0x10 and 0x20,
// values of the right face), right of the wall its left end (bits 1 and 2, the left face).
BeamEnd beam_end(const WtElm& beam, bool left_of_wall, double r) {
  BeamEnd e;
  KwGdaw g{};
  KwFog f{};
  if (!wte_record(F_KW_GDAW, beam.check_record, g) || !wte_record(F_KW_FOG, beam.member_number, f)) return e;
  e.found = true;
  const uint8_t b1 = left_of_wall ? 0x10 : 0x1, b2 = left_of_wall ? 0x20 : 0x2;
  const int face = left_of_wall ? 2 : 0;
  const double L = g.moment[face][0], Q = g.moment[face][1];
  const double A1 = g.allow_moment[face][2], A2 = g.allow_moment[face][3];
  const uint8_t marks = g.MES2[1] | g.MES2[2];
  // A mark in MES2[1] or MES2[2] brings the end in, but either of the same two bits in MES2[0]
  // takes it out again.
  e.takes_part = (marks & (b1 | b2)) && !(g.MES2[0] & (b1 | b2));
  if (e.takes_part) {
    // The sum with A2 applies only when the second bit stands alone; with both bits set the A1
    // difference is used. With A1 = 160, L = 100, Q = 50 and r = 1, m is 60 / 50 = 1.2.
    const double d = (marks & b2) && !(marks & b1) ? std::fabs(A2) + std::fabs(L) : std::fabs(A1) - std::fabs(L);
    e.m = std::fabs(Q) <= kZero ? 0.0 : d / std::fabs(Q) * r;
  }
  e.q = std::fabs(left_of_wall ? f.MR[2] : f.ML[2]);
  return e;
}

}  // namespace

int bret_value(const WtElm* members, int count, int w, float& value) {
  if (!members || w < 0 || w >= count) return -1;
  const WtElm& wall = members[w];
  KwFow fw{};
  if (!wte_record(F_KW_FOW, wall.member_number, fw)) return -1;
  Ghan ghan{};
  wte_record(F_GHAN, 0, ghan);
  const double r = ghan.factor24;
  const WtElm* left = nullptr;
  const WtElm* right = nullptr;
  KwFow above{};
  bool has_above = false;
  for (int i = 0; i < count; ++i) {
    const WtElm& p = members[i];
    if (p.kind != kWtElmWall && p.floor == wall.floor) {
      const int32_t at = wt_position(p), own = wt_position(wall);
      // The beam must hold the position just before the wall and, with its end extension, reach
      // the axis within 5 mm: 5700 + 297 against 6000 passes. The first match is kept.
      if (!left && at + 1 == own && std::abs(wall.D1[0] - (p.D2[0] + p.ext_right)) <= kBeamGap) left = &p;
      if (!right && at == own + 1 && std::abs(wall.D1[0] - (p.D1[0] - p.ext_left)) <= kBeamGap) right = &p;
    } else if (p.kind == kWtElmWall && p.floor == wall.floor + 1 && std::abs(wall.D1[0] - p.D2[0]) < kAboveGap) {
      // Unlike the beams, a later matching wall replaces an earlier one; an unreadable record
      // leaves the previous choice standing.
      KwFow f{};
      if (wte_record(F_KW_FOW, p.member_number, f)) above = f, has_above = true;
    }
  }
  const BeamEnd l = left ? beam_end(*left, true, r) : BeamEnd{};
  const BeamEnd rt = right ? beam_end(*right, false, r) : BeamEnd{};
  if (!l.found && !rt.found) return -1;
  double m = 0;
  // With both ends taking part the smaller share governs both beams.
  if (l.takes_part && rt.takes_part)
    m = std::min(l.m, rt.m);
  else if (l.takes_part)
    m = l.m;
  else if (rt.takes_part)
    m = rt.m;
  else
    return -1;
  // One share m scales both beam moments, then the moment of the wall above is added: 20 and 30
  // with m = 0.8 and 10 from above give 50.
  const double S = l.q * m + rt.q * m + (has_above ? above.MR[2] : 0.0);
  const double h = ((wall.left_height + wall.right_height) / 2) / 1000.0;
  // Both are divisors below; value stays untouched on this return.
  if (fw.QL[2] == 0 || h == 0) return -1;
  // For example MR = -100, ML = -50, S = 30, QL = 80 and h = 3 give 120 / 80 / 3 = 0.5.
  value = static_cast<float>(-(fw.MR[2] + fw.ML[2] + S) / fw.QL[2] / h);
  return 0;
}

int bret_group() {
  for (int32_t l = 0; l < g_lines.count; ++l) {
    const WtCtl& line = g_lines.at[l];
    WtElm* members = wte_read_members(line);
    if (!members) continue;
    const int n = line.walls + line.beams;
    // Beams and walls share one array, and bret_value gets all of it because a wall's neighbours
    // and the wall above are looked up there.
    for (int i = 0; i < n; ++i) {
      const WtElm& w = members[i];
      float ratio = 0;
      if (w.kind != kWtElmWall || bret_value(members, n, i, ratio) != 0) continue;
      for (int j = 0; j < std::min<int>(w.joint_count, kWtjtMax); ++j) {
        Wtjt t{};
        // The joints of a wall are consecutive records, so j is simply added to the first one.
        if (!wte_record(F_WTJT, wt_first_joint(w) + j, t)) continue;
        const IdSeg* c = calc_cell(t.x, t.y, t.level);
        // The cell kind and piece range must hold before ELM is indexed; a joint that fails is
        // passed over and the wall's other joints still get the ratio.
        if (!c || c->kind != cell_kind::segment || t.piece < 0 || t.piece >= kWlElmPieces) continue;
        ELMS(t.x, t.y, t.level)->ELM[t.piece].INFL_H = ratio;
      }
    }
    iifree(members);
  }
  return 0;
}

int bret_main() {
  if (bret_load_groups() != 0) {
    wfc_error(kErrGroups, -1, 0, 0);
    return -1;
  }
  bret_group();
  bret_free_groups();
  return 0;
}
