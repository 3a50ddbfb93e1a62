// Mat, strip and direct foundation items: the contact pressure tables of the mat and strip
// foundations, the direct foundations with their bar spacings, and the slab check of the mat
// panels and cantilever slabs with their bar pitches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/t_dkiso.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_fd_slabs.h"
#include "output/itemdata/idat_slots.h"

namespace {

// A length kept in millimetres, shown in metres.
double metres(int32_t mm) { return mm / 1000.0; }

// The float at a byte offset of a mat or strip record.
float beta(const KwBetaRecord& b, int offset) {
  return offset < 60 ? b.values[kw_beta_value(offset)] : b.values60[(offset - 60) / 4];
}

// The panel indices of a mat or strip record: the count from the file, within the room the
// record has for indices.
int panel_count(const KwBetaRecord& b) {
  return b.panel_count < 0 ? 0 : (b.panel_count > kKwBetaPanels ? kKwBetaPanels : b.panel_count);
}

// Items 172 and 177: the X and Y values of every storey, each under the heading that names
// it: the centre of area under 重心位置, the eccentric distance (load centre less centre of
// area) under 偏心距離 and the eccentricity ratio of the record under 偏心率.
int xy_table(int16_t table, int row) {
  FdRows r(row);
  idat_fd_each_record<KwBetaRecord>(table, r, [&](int32_t, const KwBetaRecord& b) {
    r.text(0, "%s", idat_fd_storey_name(b.storey).c_str());
    r.text(1, "Ｘ");
    r.text(2, "%8.3f", beta(b, 36));
    r.text(3, "%8.4f", beta(b, 52));
    r.text(4, "%10.5f", beta(b, 68));
    r.text(5, "Ｙ");
    r.text(6, "%8.3f", beta(b, 40));
    r.text(7, "%8.4f", beta(b, 56));
    r.text(8, "%10.5f", beta(b, 72));
    return true;
  });
  return r.line;
}

// Walks the panels of every mat or strip record that has any: panel(rows, record, panel, list
// position, panels shown so far) writes a panel's row and says whether it gave one (a panel
// that gives none is not counted); close(rows, record) ends the group with its own rows.
template <class Panel, class Close>
int panel_groups(int16_t table, int16_t panels, int row, Panel panel, Close close) {
  FdRows r(row);
  KwBetaRecord b;
  KwBtsRecord p;
  for (int32_t m = 0; m < wfc_rcnt(table) && !r.full(); ++m) {
    if (!idat_read(table, m, b) || panel_count(b) < 1) continue;
    int n = 0;
    for (int i = 0; i < panel_count(b) && !r.full(); ++i)
      if (idat_read(panels, b.panels[i], p) && panel(r, b, p, i, n)) {
        r.next();
        ++n;
      }
    if (!r.full()) close(r, b);
  }
  return r.line;
}

// A panel's label: 片 for a cantilever slab, 床 for a slab, numbered from 1.
void panel_label(FdRows& r, int field, const KwBtsRecord& p, int n) {
  r.text(field, p.kind == 1 ? "片%-3d" : "床%-3d", n + 1);
}

// What the totals of a strip storey take off for the parts its footings share (ground and
// concrete once, however many footings cover them): the footings' areas and loads less the
// totals. False where nothing is shared.
struct SharedParts {
  float area = 0, load = 0;
  float first[2] = {};   // A·x, A·y about the plan's origin
  float second[2] = {};  // Ix, Iy about the storey's centre of area
  // W·x and W·y: the load's moments, the shared parts' own weight at their centre of area
  // (exact for parts of one weight per area, as those of footings alike)
  float moment(int k) const { return area > 0 ? load * first[k] / area : 0; }
};
bool shared_parts(const KwBetaRecord& b, int16_t panels, SharedParts& out) {
  double a = 0, l = 0, m[4] = {};
  KwBtsRecord p;
  for (int i = 0; i < panel_count(b); ++i)
    if (idat_read(panels, b.panels[i], p) && (p.x & 0xFF) != 0) {
      a += p.value524, l += p.total_load;
      for (int k = 0; k < 4; ++k) m[k] += p.value536[k];
    }
  out.area = static_cast<float>(a - beta(b, 16));
  out.load = static_cast<float>(l - beta(b, 4));
  for (int k = 0; k < 2; ++k) {
    out.first[k] = static_cast<float>(m[k] - beta(b, 20 + 4 * k));
    out.second[k] = static_cast<float>(m[2 + k] - beta(b, 44 + 4 * k));
  }
  constexpr float kShared = 0.0005f;  // m2: below the area's last printed place
  return out.area > kShared;
}

// Items 173 and 178: lengths and contact pressures of every panel (footing), then the totals.
int pressure_table_1(int16_t table, int16_t panels, int row, bool strip) {
  return panel_groups(
      table, panels, row,
      [&](FdRows& r, const KwBetaRecord&, const KwBtsRecord& p, int, int n) {
        r.text(0, "%s", idat_fd_storey_name(p.storey).c_str());
        if (strip)
          r.text(1, " %3d", n + 1);
        else
          panel_label(r, 1, p, n);
        if (!strip && p.active == 0) {
          // A panel the uplift took out bears nothing: it has no area in contact and no
          // moments of one, which its row says instead of figures.
          r.text(2, "%6s", "浮上");
          r.text(3, "%6s", "");
          r.text(5, "%9s", "");
          r.text(6, "%9s", "");
          return true;
        }
        // Lx and Ly in plan, as the second moments beside them are taken.
        r.text(2, "%6.3f", metres(kw_bts_plan_x(p)));
        r.text(3, "%6.3f", metres(kw_bts_plan_y(p)));
        r.real(4, p.value524);
        r.text(5, "%8.3f ", metres(p.length528));
        r.text(6, "%8.3f ", metres(p.length532));
        for (int k = 0; k < 4; ++k) r.real(7 + k, p.value536[k]);
        return true;
      },
      [&](FdRows& r, const KwBetaRecord& b) {
        // The parts footings share, taken off the totals once: their row says how much.
        SharedParts shared;
        if (strip && shared_parts(b, panels, shared)) {
          r.text(0, "重複部分");
          for (int f = 1; f <= 3; ++f) r.text(f, "%6s", "");
          r.real(4, -shared.area);
          r.text(5, "%9s", "");
          r.text(6, "%9s", "");
          for (int k = 0; k < 2; ++k) r.real(7 + k, -shared.first[k]), r.real(9 + k, -shared.second[k]);
          r.next();
          if (r.full()) return;
        }
        r.text(0, "合 計 ");
        for (int f = 1; f <= 3; ++f) r.text(f, "%6s", "");
        r.real(4, beta(b, 16));
        r.text(5, "%9s", "");
        r.text(6, "%9s", "");
        r.real(7, beta(b, 20));
        r.real(8, beta(b, 24));
        r.real(9, beta(b, 44));
        r.real(10, beta(b, 48));
        r.next();
      });
}

// Items 174 and 605: the panels (footings) in use, the beams of the storey, then the totals.
// The strip table has the footing's list number as one field more after the label.
int pressure_table_2(int16_t table, int16_t panels, int16_t beams, int row, bool strip) {
  const int s = strip ? 1 : 0;
  bool bearing = false;  // a panel of the storey still bears after the uplift take-out
  bool lifted = false;   // and one was taken out
  bool strip_stopped = false;  // a strip of the storey overturns (or has no pressure without tension)
  // Each pressure of the table against the long-term allowable contact pressure, with its
  // verdict beside it; a panel that bears nothing (lifted off) and the totals have none.
  FtkyopiRecord k;
  idat_read(F_FTKYOPI, 0, k);
  const float fe = k.footing_values[0];
  auto verdict = [&](FdRows& r, float pressure) {
    r.text(11 + s, "%8.2f", fe);
    r.text(12 + s, "%s", pressure > fe ? " NG" : " OK");
  };
  auto no_verdict = [&](FdRows& r) {
    r.text(11 + s, "%8s", "");
    r.text(12 + s, "%4s", "");
  };
  // A mat that overturns, or whose pressure has no solution without tension, has no pressure
  // at all: the straight-line figures would pull on the ground or push where it is not, so its
  // panels and walls print the word of the totals' verdict instead of a pressure.
  auto judged = [](const KwBetaRecord& b) {
    return b.contact != kBetaContactOverturns && b.contact != kBetaContactUnsolved;
  };
  auto no_pressure = [&](FdRows& r, const KwBetaRecord& b, int word, int figure) {
    r.text(word, "%6s", b.contact == kBetaContactOverturns ? "転倒" : "浮上り");
    r.text(figure, "%9s", "");
    no_verdict(r);
  };
  return panel_groups(
      table, panels, row,
      [&](FdRows& r, const KwBetaRecord& b, const KwBtsRecord& p, int, int n) {
        if (p.active != 0) bearing = true;
        if ((p.x & 0xFF) == 0) return false;  // the first byte tells whether the panel is in use
        if (p.active == 0 && !strip) lifted = true;
        r.text(0, "%s", idat_fd_storey_name(p.storey).c_str());
        if (strip) {
          r.text(1, "ﾌｰﾁﾝｸﾞ%-3d", n + 1);
          r.text(2, "%4d", p.list);
        } else {
          panel_label(r, 1, p, n);
        }
        r.text(2 + s, "%7.2f", p.value524);
        r.text(3 + s, "%7.3f", metres(p.w));
        r.real(4 + s, p.value568[0]);
        r.text(5 + s, "%8.3f", metres(p.length528));
        r.text(6 + s, "%8.3f", metres(p.length532));
        r.real(7 + s, p.value568[1]);
        r.real(8 + s, p.value568[2]);
        // A panel taken out by the uplift bears nothing: its loads (still in the totals) stand
        // on the panels that bear.
        if (strip) {
          // A footing on the part of its strip that lifts bears nothing; one on a strip that
          // overturns, or whose pressure only tension could give, has no pressure at all.
          const uint8_t state = p.strip_state;
          if (state != kStripFootingBears) strip_stopped = strip_stopped || state != kStripFootingLifted;
          r.text(9 + s, "%6s", state == kStripFootingLifted ? "浮上" : state == kStripFootingBears ? "" : "転倒");
          if (kw_bts_no_pressure(p))
            r.text(10 + s, "%9s", "");
          else
            r.text(10 + s, "%9.3f", p.sigma_m);
          if (state == kStripFootingBears)
            verdict(r, p.sigma_m);
          else
            no_verdict(r);
          return true;
        }
        if (!judged(b)) {
          no_pressure(r, b, 9 + s, 10 + s);
          return true;
        }
        // Without tension a panel wholly on the part that bears nothing lifts as well.
        const bool off = p.active == 0 || (b.contact == kBetaContactNoTension && !(p.sigma_m > 0));
        r.text(9 + s, "%6s", off ? "浮上" : "");
        r.text(10 + s, "%9.3f", p.sigma_m);
        if (off || !judged(b))
          no_verdict(r);
        else
          verdict(r, p.sigma_m);
        return true;
      },
      [&](FdRows& r, const KwBetaRecord& b) {
        // The beams of the record's storey stand between its panels and its totals.
        idat_fd_each_record<KwBtbRecord>(beams, r, [&](int32_t, const KwBtbRecord& t) {
          if (t.storey != b.storey) return false;
          r.text(0, "%s", idat_fd_storey_name(t.storey).c_str());
          r.text(1, "%-4d", t.member + 1);
          if (strip) r.text(2, "%4s", "");
          r.text(2 + s, "%5s", "");
          r.text(3 + s, "%5s", "");
          r.real(4 + s, t.weight);
          r.text(5 + s, "%8.3f", metres(t.length12));
          r.text(6 + s, "%8.3f", metres(t.length16));
          r.real(7 + s, t.value20);
          r.real(8 + s, t.value24);
          if (strip && t.bearing != kStripPointOnFooting) {
            // A pressure only where a footing bears: a wall on piles, on no footing, or on a
            // strip that lifts or overturns under it has none to judge.
            static const char* const why[] = {"基礎無", "", "杭負担", "浮上", "転倒", "基礎外"};
            r.text(9 + s, "%9s", "");
            r.text(10 + s, "%6s", t.bearing < 6 ? why[t.bearing] : "");
            no_verdict(r);
            return true;
          }
          if (!strip && !judged(b)) {
            no_pressure(r, b, 10 + s, 9 + s);
            return true;
          }
          // A wall on a panel that lifts bears nothing: its pressure of 0 is none to pass.
          const bool off = !strip && (t.active == 0 || (b.contact == kBetaContactNoTension && !(t.pressure > 0)));
          r.text(9 + s, "%9.3f", t.pressure);
          r.text(10 + s, "%6s", off ? "浮上" : "");
          if (off)
            no_verdict(r);
          else if (judged(b))
            verdict(r, t.pressure);
          else
            no_verdict(r);
          return true;
        });
        if (r.full()) return;
        // The parts footings share: the area and the own weight the totals take off, once
        // however many footings cover them.
        SharedParts shared;
        if (strip && shared_parts(b, panels, shared)) {
          r.text(0, "重複部分");
          r.text(1, "%5s", "");
          r.text(2, "%4s", "");
          r.text(2 + s, "%7.2f", -shared.area);
          r.text(3 + s, "%5s", "");
          r.real(4 + s, -shared.load);
          r.text(5 + s, "%7s", "");
          r.text(6 + s, "%7s", "");
          r.real(7 + s, -shared.moment(0));
          r.real(8 + s, -shared.moment(1));
          r.text(9 + s, "%9s", "");
          r.text(10 + s, "%6s", "");
          no_verdict(r);
          r.next();
          if (r.full()) return;
        }
        r.text(0, "合 計");
        r.text(1, "%5s", "");
        if (strip) r.text(2, "%4s", "");
        r.text(2 + s, "%5s", "");
        r.text(3 + s, "%5s", "");
        r.real(4 + s, beta(b, 4));
        r.text(5 + s, "%7s", "");
        r.text(6 + s, "%7s", "");
        r.real(7 + s, beta(b, 8));
        r.real(8 + s, beta(b, 12));
        // Every panel of the mat lifted off: the storey has no contact area, and its pressures
        // of 0 are no pressures at all, which the totals say in the two pressure columns.
        // Strip footings are never taken out.
        // Some panels lifted off: the totals hold their loads too, carried by the panels that
        // still bear ("浮上あり", "他床負担").
        const bool lifted_off = !strip && !bearing && panel_count(b) > 0;
        const bool carried = !strip && bearing && lifted;
        if (strip && strip_stopped) {
          // A strip of the storey overturns, or only tension could carry its load.
          r.text(9 + s, "%s", "転倒 NG");
          r.text(10 + s, "%s", "      ");
        } else if (!strip && !lifted_off && (b.contact == kBetaContactOverturns || b.contact == kBetaContactUnsolved)) {
          // The ground takes no tension: a load outside the area still bearing overturns the
          // mat, and a pressure that only tension could give is none. Either is NG, with the
          // larger eccentricity of the load from the centre of that area.
          const float ex = beta(b, 52), ey = beta(b, 56);
          const bool along_x = std::fabs(ex) >= std::fabs(ey);
          r.text(9 + s, "%s", b.contact == kBetaContactOverturns ? "転倒 NG" : "浮上り NG");
          r.text(10 + s, along_x ? "ex%7.3f" : "ey%7.3f", along_x ? ex : ey);
        } else if (!strip && !lifted_off && b.contact == kBetaContactNoTension) {
          // The straight-line pressure would pull on the ground: the pressures shown are those
          // found without tension, part of the area bearing nothing.
          r.text(9 + s, "%s", "引張除外");
          r.text(10 + s, "%s", carried ? "他床負担" : "一部接地");
        } else {
          r.text(9 + s, "%s", lifted_off ? "全床浮上" : carried ? "浮上あり" : "      ");
          r.text(10 + s, "%s", lifted_off ? "接地なし" : carried ? "他床負担" : "      ");
        }
        no_verdict(r);
        bearing = false;
        lifted = false;
        strip_stopped = false;
        r.next();
      });
}

// A bar pitch or spacing in whole centimetres times 10, at most pmax millimetres. Capped
// before it becomes an integer: a tiny accepted force gives a value far beyond its range.
int16_t capped_pitch(double cm, int pmax) {
  const double mm = std::trunc(cm) * 10;
  return static_cast<int16_t>(mm > pmax ? pmax : mm);
}

// A needed pitch held to what can be built: capped to the largest pitch, and where it comes
// closer than bars of the sizes can be laid side by side, no pitch at all but the bars a metre
// needs, kept negative (the page says NG).
int16_t buildable_pitch(double cm, int pmax, int first, int second) {
  const int16_t mm = capped_pitch(cm, pmax);
  if (mm >= rbar_min_pitch(first, second)) return mm;
  return static_cast<int16_t>(-std::min(rbar_bars_per_metre(cm), 999));
}

// A spacing's two ways: bending a·100·ft·j/M and bond p·100·fa·j/Q (cm), each without limit
// for a force below 0.0001.
constexpr double kNoLimit = 999999.875;
double bending_pitch(double a, double ft, double j100, double m) {
  return m < 0.0001 ? kNoLimit : a * 100 * ft * j100 / m;
}
double bond_pitch(double p, double fa, double j100, double v) {
  return v < 0.0001 ? kNoLimit : p * 100 * fa * j100 / v;
}

// The area and perimeter of one bar of the first size, averaged with the second size when
// the two alternate.
void bar_mean(int first, int second, double* area, double* perimeter) {
  *area = rbar_area(1, first);
  *perimeter = rbar_perim(1, first);
  if (second > 0 && rbar_area(1, second) > 0) {
    *area = (*area + rbar_area(1, second)) / 2;
    *perimeter = (*perimeter + rbar_perim(1, second)) / 2;
  }
}

int max_pitch(const FtkyopiRecord& k) { return k.slab_max_pitch_cm == 0 ? 200 : k.slab_max_pitch_cm * 10; }

// The main bar of the slabs and footings: D10 when none is set.
int main_bar(const FtkyopiRecord& k) { return k.slab_bar1 == 0 ? 10 : k.slab_bar1; }

// A bar text: one size or the two that alternate, and the pitch.
void idat_fd_slabs_bar_text(FdRows& r, int field, int first, int second, bool two, int pitch) {
  if (pitch < 0)
    r.text(field, "D%2d%3d本NG", first, -pitch);  // no pitch can be built: the bars a metre needs
  else if (two)
    r.text(field, "D%2dD%2d@%3d", first, second, pitch);
  else
    r.text(field, "  D%2d@%3d", first, pitch);
}

// Item 175.
int direct_foundations(int row) {
  FdRows r(row);
  FtkyopiRecord k;
  idat_read(F_FTKYOPI, 0, k);
  // The strip footings: a footing joined into a strip that overturns has no pressure, as its
  // strip page says.
  std::vector<KwBtsRecord> strips;
  for (int32_t i = 0; i < wfc_rcnt(F_KW_BTSN); ++i) {
    KwBtsRecord s;
    if (idat_read(F_KW_BTSN, i, s)) strips.push_back(s);
  }
  // A figure of the page, as its two decimals show it.
  const auto figure = [&](int field, float value) { r.text(field, "%8.2f", static_cast<double>(value)); };
  idat_fd_each_record<TDkisoRecord>(F_T_DKISO, r, [&](int32_t, const TDkisoRecord& t) {
    int16_t spacing[4];
    const bool known = idat_footing_bar_spacing(t, k, spacing);
    const bool sized = t.lx > 0 && t.ly > 0;
    // The footing's strip overturns: no ground gives it a pressure, so it prints 転倒 where its
    // pressure would stand, NG in every case, and "－－" for the slab's design from it.
    const bool stopped = kw_bts_joined_without_pressure(strips.data(), strips.size(), t.list);
    r.text(1, "%3d", t.list);
    r.text(2, "%8s", idat_text(t.name).c_str());
    // The three load cases: the long term, and the two seismic cases of direction X.
    const char* const kCase[3] = {"長期  ", "短期１", "短期２"};
    const float pressure[3] = {t.pressure_e[0][0], t.pressure_e[0][2], t.pressure_e[0][4]};
    const float limit[3] = {t.limits[0], t.limits[1], t.limits[1]};
    const float plain[3] = {t.pressure[0][0], t.pressure[0][2], t.pressure[0][4]};
    const float moment[3] = {t.moment[0], t.moment_k[0][0], t.moment_k[0][1]};
    const float shear[3] = {t.shear[0], t.shear_k[0][0], t.shear_k[0][1]};
    const float area[3] = {t.bar_area[0][0], t.bar_area[0][2], t.bar_area[0][4]};
    const float perimeter[3] = {t.bar_perimeter[0][0], t.bar_perimeter[0][2], t.bar_perimeter[0][4]};
    const float load[3] = {t.n_w[0], t.n_w_k[0][0], t.n_w_k[0][1]};
    // The bars the spacing was worked out for.
    const int first = main_bar(k);
    const bool two = k.slab_bar2 > 0 && k.slab_bar2 != first;
    for (int c = 0; c < 3; ++c) {
      // The long-term block has four fields more: the sizes and the lever arm.
      const int f = c == 0 ? 3 : 7 + 11 * c;
      r.text(f, "%s", kCase[c]);
      r.real(f + 1, load[c]);
      int g = f + 2;
      if (c == 0) {
        r.text(5, "%6.3f", t.lx);
        r.text(6, "%6.3f", t.ly);
        r.text(7, "%6.3f", t.depth[0]);
        r.text(8, "%6.3f", t.lever[0]);
        g = 9;
      }
      if (stopped) {
        r.text(g, "%8s", "転倒");
        r.text(g + 1, "%s", " NG");
        r.real(g + 2, limit[c]);
        for (int none = g + 3; none <= g + 7; ++none) r.text(none, "%8s", "－－");
        r.text(g + 8, "%10s", "－－");
        continue;
      }
      figure(g, pressure[c]);
      // A footing of no length or width bears on no ground: its pressure of 0 is no check.
      r.text(g + 1, "%s", pressure[c] > limit[c] || !sized ? " NG" : " OK");
      r.real(g + 2, limit[c]);
      figure(g + 3, plain[c]);
      figure(g + 4, moment[c]);
      figure(g + 5, shear[c]);
      figure(g + 6, area[c]);
      figure(g + 7, perimeter[c]);
      if (known) idat_fd_slabs_bar_text(r, g + 8, first, k.slab_bar2, two, spacing[c]);
    }
    return true;
  });
  return r.line;
}

// The position label of a panel: its grid position in grid lines and spans; a cantilever
// slab names the grid line it stands on.
void position_label(FdRows& r, int field, const KwBtsRecord& p) {
  int x = p.x, y = p.y;
  if (p.kind == 1) {
    if (x % 2 != 0) {
      x = x / 2 + 1;
      y = y / 2;
    } else if (y % 2 != 0) {
      x = x / 2;
      y = y / 2 + 1;
    }
  } else {
    x /= 2;
    y /= 2;
  }
  r.text(field, "%3d %3d", x, y);
}

// The contact pressure check of a panel: D, σ × α against fe (none for a lifted panel).
void pressure_check(FdRows& r, int field, const KwBtsRecord& p, const FtkyopiRecord& k, bool lifted) {
  const float alpha = k.slab_pressure_factor < 0.00001f ? 1.2f : k.slab_pressure_factor;
  const float fe = k.footing_values[0];
  const float sigma = p.sigma_m * alpha;
  r.text(field, "Ｄ=");
  r.real(field + 1, p.thickness / 1000.0f);
  r.text(field + 2, "σ×α=");
  r.real(field + 3, sigma);
  // A panel the uplift took out bears nothing: its σ of 0 is no pressure to pass.
  r.text(field + 4, "%s", lifted ? "浮上" : sigma > fe ? "ＮＧ" : "ＯＫ");
  r.real(field + 5, fe);
  r.text(field + 6, "=ｆｅ");
}

// The contact pressure check of a panel of a mat that overturns: D and fe, no pressure.
void stopped_check(FdRows& r, int field, const KwBtsRecord& p, const FtkyopiRecord& k) {
  r.text(field, "Ｄ=");
  r.real(field + 1, p.thickness / 1000.0f);
  r.text(field + 2, "σ×α=");
  r.text(field + 4, "%s", "転倒");
  r.real(field + 5, k.footing_values[0]);
  r.text(field + 6, "=ｆｅ");
}

// The panel's bars read for the check: the settings, the pitches worked out again and
// limited to the largest pitch once more.
FtkyopiRecord settle_bars(KwBtsRecord& p) {
  FtkyopiRecord k;
  idat_read(F_FTKYOPI, 0, k);
  idat_slab_bar_pitch(p, k);
  const int pmax = max_pitch(k);
  for (auto& loading : p.pitch)
    for (int16_t& pitch : loading)
      if (pitch > pmax) pitch = static_cast<int16_t>(pmax);
  return k;
}

// The second line of a position is the loading of the uplift; a panel without one has zeros
// there and no bars to give, which its bar column says.
void panel_bar_text(FdRows& r, int field, const KwBtsRecord& p, int q, int position) {
  if (q == 1 && p.uplift == 0) {
    r.text(field, "%10s", "(なし)");
    return;
  }
  idat_fd_slabs_bar_text(r, field, p.bar[0], p.bar[1], p.bar[1] >= 1, p.pitch[q][position]);
}

// One line of a position of item 604 or 611: w, the second load, M, Q (when the position
// has one), at, ψ and the bars, for loading q.
void position_line(FdRows& r, int field, const KwBtsRecord& p, int q, const float* second, int position, int side,
                   bool with_shear) {
  r.real(field, p.load[q]);
  if (second != nullptr) r.real(field + 1, second[q]);
  r.real(field + 2, p.moment[q][position]);
  int f = field + 3;
  if (with_shear) r.real(f++, p.shear[q][side]);
  r.real(f, p.bar_area[q][position]);
  r.real(f + 1, p.perimeter[q][side]);
  panel_bar_text(r, f + 2, p, q, position);
}

// The panel's lengths in metres: the shorter side lx and the longer ly, and d = D - dt.
struct PanelSizes {
  double lx, ly, d;
};
PanelSizes sizes(const KwBtsRecord& p) {
  const bool x_shorter = p.lx < p.ly;
  return {metres(x_shorter ? p.lx : p.ly), metres(x_shorter ? p.ly : p.lx), p.thickness / 1000.0 - p.dt};
}

// Items 604 and 611: the slab panels, or the cantilever slabs, of every mat record.
int slab_check(int row, bool cantilevers) {
  FdRows r(row);
  KwBetaRecord b;
  KwBtsRecord p;
  for (int32_t m = 0; m < wfc_rcnt(F_KW_BETA) && !r.full(); ++m) {
    if (!idat_read(F_KW_BETA, m, b) || panel_count(b) < 1) continue;
    int n = 0;
    for (int i = 0; i < panel_count(b) && !r.full(); ++i) {
      if (!idat_read(F_KW_BTS, b.panels[i], p) || (p.x & 0xFF) == 0) continue;
      if ((p.kind != 0) != cantilevers) {
        if (cantilevers) ++n;  // the slabs count in the cantilevers' numbering
        continue;
      }
      const FtkyopiRecord k = settle_bars(p);
      const PanelSizes s = sizes(p);
      // A panel the uplift took out, or wholly on the part without tension that bears nothing.
      const bool lifted = p.active == 0 || (b.contact == kBetaContactNoTension && !(p.sigma_m > 0));
      r.text(0, "%s", idat_fd_storey_name(p.storey).c_str());
      r.shorts(1, static_cast<int16_t>(i));
      if (b.contact == kBetaContactOverturns || b.contact == kBetaContactUnsolved) {
        // The mat overturns (or only tension could carry it): no pressure exists to design
        // the slab for, so none is designed; the row says why, NG.
        if (cantilevers)
          panel_label(r, 2, p, n);
        else
          r.text(2, "床%-3d", n + 1);
        r.text(3, "%s", "転倒 NG ");
        stopped_check(r, cantilevers ? 23 : 67, p, k);
        r.next();
        ++n;
        continue;
      }
      if (cantilevers) {
        panel_label(r, 2, p, n);
        const int c = p.side != 0 ? 1 : 0;
        r.text(3, "    端部");
        r.text(4, "%6.3f", c == 0 ? s.lx : s.ly);
        r.text(5, "%6.3f", s.d);
        r.text(6, "%6.3f", p.j);
        position_line(r, 7, p, 0, p.long_load, 2 * c, c, true);
        position_line(r, 14, p, 1, p.long_load, 2 * c, c, true);
        position_label(r, 21, p);
        pressure_check(r, 23, p, k, lifted);
      } else {
        r.text(2, "床%-3d", n + 1);
        r.text(3, "短辺端部");
        r.text(4, "%6.3f", s.lx);
        r.text(5, "%6.3f", s.d);
        r.text(6, "%6.3f", p.j);
        position_line(r, 7, p, 0, p.share, 0, 0, true);
        position_line(r, 14, p, 1, p.share, 0, 0, true);
        position_label(r, 21, p);
        r.text(23, "    中央");
        position_line(r, 24, p, 0, nullptr, 1, 1, false);
        position_line(r, 30, p, 1, nullptr, 1, 1, false);
        r.text(36, "長辺端部");
        r.text(37, "%6.3f", s.ly);
        r.text(38, "%6.3f", s.d);
        r.text(39, "%6.3f", p.j);
        position_line(r, 40, p, 0, p.long_load, 2, 1, true);
        position_line(r, 47, p, 1, p.long_load, 2, 1, true);
        r.text(54, "    中央");
        position_line(r, 55, p, 0, nullptr, 3, 1, false);
        position_line(r, 61, p, 1, nullptr, 3, 1, false);
        pressure_check(r, 67, p, k, lifted);
      }
      r.next();
      ++n;
    }
  }
  return r.line;
}

}  // namespace

bool idat_footing_bar_spacing(const TDkisoRecord& design, const FtkyopiRecord& settings, int16_t spacing[4]) {
  for (int c = 0; c < 4; ++c) spacing[c] = 0;
  KslistRecord list;
  FtftinRecord footing;
  Mconc concrete;
  Mtetsu steel;
  if (!idat_read(F_KSLIST, design.list - 1, list) || !idat_read(F_FTFTIN, list.footing_list - 1, footing) ||
      !idat_read(F_MCONC, footing.concrete - 1, concrete) || !idat_read(F_MTETSU, footing.bar_master - 1, steel))
    return false;
  const double j100 = design.lever[0] * 100.0;
  const int first = main_bar(settings);
  const int smax = max_pitch(settings);
  double a, p;
  bar_mean(first, settings.slab_bar2, &a, &p);
  const float moment[3] = {design.moment[0], design.moment_k[0][0], design.moment_k[0][1]};
  const float shear[3] = {design.shear[0], design.shear_k[0][0], design.shear_k[0][1]};
  for (int c = 0; c < 3; ++c) {
    const double m = std::fabs(moment[c]) * 100.0, q = std::fabs(shear[c]);
    const double ft = (c == 0 ? steel.ft_long : steel.ft_short) / 1000.0;
    const double fa = (c == 0 ? concrete.bond_long : concrete.bond_short) / 1000.0;
    const double sb = bending_pitch(a, ft, j100, m), sq = bond_pitch(p, fa, j100, q);
    spacing[c] = buildable_pitch(sb < sq ? sb : sq, smax, first, settings.slab_bar2);
  }
  return true;
}

int idat_slab_bar_pitch(KwBtsRecord& panel, const FtkyopiRecord& settings) {
  const double j100 = panel.j * 100.0, ft10 = panel.ft / 10.0, fa10 = panel.fa / 10.0;
  panel.bar[0] = static_cast<uint8_t>(main_bar(settings));
  const int pmax = max_pitch(settings);
  if (settings.slab_bar2 >= 1) panel.bar[1] = settings.slab_bar2;
  double a, p;
  bar_mean(panel.bar[0], settings.slab_bar2, &a, &p);
  for (int q = 0; q < 2; ++q) {
    double bending[4], bond[2];
    for (int pos = 0; pos < 4; ++pos) bending[pos] = bending_pitch(a, ft10, j100, std::fabs(panel.moment[q][pos]) * 100.0);
    for (int s = 0; s < 2; ++s) bond[s] = bond_pitch(p, fa10, j100, std::fabs(panel.shear[q][s]));
    const double pitch[4] = {bending[0] < bond[0] ? bending[0] : bond[0], bending[1],
                             bending[2] < bond[1] ? bending[2] : bond[1], bending[3]};
    for (int pos = 0; pos < 4; ++pos) panel.pitch[q][pos] = buildable_pitch(pitch[pos], pmax, panel.bar[0], settings.slab_bar2);
  }
  return 0;
}

int idat_fd_slabs(int code, int row) {
  switch (code) {
    case 172:
      return xy_table(F_KW_BETA, row);
    case 177:
      return xy_table(F_KW_BETAN, row);
    case 173:
      return pressure_table_1(F_KW_BETA, F_KW_BTS, row, false);
    case 178:
      return pressure_table_1(F_KW_BETAN, F_KW_BTSN, row, true);
    case 174:
      return pressure_table_2(F_KW_BETA, F_KW_BTS, F_KW_BTB, row, false);
    case 605:
      return pressure_table_2(F_KW_BETAN, F_KW_BTSN, F_KW_BTBN, row, true);
    case 175:
      return direct_foundations(row);
    case 604:
      return slab_check(row, false);
    case 611:
      return slab_check(row, true);
    default:
      return -1;
  }
}
