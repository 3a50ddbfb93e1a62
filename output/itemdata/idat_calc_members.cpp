// Calculation result items of the members and storeys: member stiffness, eccentricity, storey
// drift, average shear stress, member end forces and the shear reinforcement of the walls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "calculation/driver/wall_rules.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gost.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/kw_yoko.h"
#include "common/tables/wkibo.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_helpers.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"
#include "output/shell/outp_main.h"

namespace idat_calc {

namespace {

// Collects the records of table in storey order from the top (storey N down to 0), table order
// within a storey, into b.chosen; false when a record cannot be read.
template <class Record>
bool select_by_storey(Build& b, int16_t table) {
  std::vector<int16_t> storey(static_cast<size_t>(std::max<int32_t>(b.records, 0)));
  for (int32_t i = 0; i < b.records; ++i) {
    Record r;
    if (!idat_read(table, i, r)) return false;
    storey[static_cast<size_t>(i)] = r.ZID;
  }
  for (int s = storeys(); s >= 0; --s)
    for (int32_t i = 0; i < b.records; ++i)
      if (storey[static_cast<size_t>(i)] == s) b.chosen.push_back(i);
  return true;
}

const char* judgement(bool ok) { return ok ? "ＯＫ" : "ＮＧ"; }

// The first columns of a storey row: direction and storey.
void storey_head(const Build& b, int direction, const std::string& name) {
  text(b, 0, direction_label(direction));
  word(b, 1, direction);
  text(b, 2, name);
}

}  // namespace

// ---- 125, 126: member stiffness ---------------------------------------------------------------

int member_stiffness(Build& b) {
  const int16_t table = b.code == 125 ? F_KW_GOSTC : F_KW_GOSTG;
  struct Key {
    int16_t direction, line;
  };
  std::vector<Key> keys;
  for (int32_t i = 0; i < b.records; ++i) {
    KwGost r;
    if (!idat_read(table, i, r)) return -1;
    keys.push_back({r.direction, r.line});
  }
  const Wkibo& scale = outp_state().wkibo;
  for (int d = 0; d < 2; ++d)
    for (int line = 0; line <= (d == 0 ? scale.spans_y : scale.spans_x); ++line)
      for (int32_t i = 0; i < b.records; ++i)
        if (keys[static_cast<size_t>(i)].direction == d && keys[static_cast<size_t>(i)].line == line)
          b.chosen.push_back(i);

  for (int32_t i : b.chosen) {
    KwGost r;
    if (!idat_read(table, i, r) || r.name[0] == 0) continue;
    text(b, 0, direction_label(r.direction));
    word(b, 1, r.direction);
    text(b, 2, frame_line_name(r.direction, r.line));
    word(b, 3, r.line);
    text(b, 4, b.code == 125 ? storey_name(storeys() - r.storey + 1) : floor_name(storeys() - r.storey));
    text(b, 5, idat_text(r.name));
    real(b, 6, static_cast<float>(r.width / 10.0));
    real(b, 7, static_cast<float>(r.depth / 10.0));
    whole(b, 8, static_cast<int32_t>(static_cast<double>(r.A) * 10000 + 0.001));
    whole(b, 9, static_cast<int32_t>(static_cast<double>(r.A2) * 10000 + 0.001));
    text(b, 10, plat::sformat("%6.3e", static_cast<double>(r.I) * 1e8));
    text(b, 11, plat::sformat("%6.3e", static_cast<double>(r.I0) * 1e8));
    real(b, 12, r.st);
    ++b.line;
  }
  return 0;
}

// ---- 133: eccentricity ---------------------------------------------------------------------------

int eccentricity(Build& b) {
  Wkibo scale;
  idat_read(F_WKIBO, 0, scale);
  if (!select_by_storey<KwHen>(b, F_KW_HEN)) return -1;
  // The basement storeys stand last in the order from the top and give no rows.
  const size_t shown = static_cast<size_t>(std::max(scale.penthouse + scale.above, 0));
  for (int d = 0; d < 2; ++d)
    for (size_t p = 0; p < b.chosen.size() && p < shown; ++p) {
      KwHen r;
      if (!idat_read(F_KW_HEN, b.chosen[p], r) || r.NAME[0] == 0) continue;
      storey_head(b, d, idat_text(r.NAME));
      // A force in one direction turns the storey by the eccentricity across it, which the
      // ratio of that direction is taken of: the row shows those centres and that distance.
      // A direction without walls has neither a centre of rigidity across it nor an elastic
      // radius, hence no ratio: it says so, and fails.
      const int across = 1 - d;
      const bool stiff = r.K[d] > 0.0f;
      const auto figure = [&](int field, const char* format, float value) {
        text(b, field, stiff ? plat::sformat(format, static_cast<double>(value)) : std::string("－－"));
      };
      real(b, 3, r.G[across]);
      figure(4, "%8.3f", r.R[across]);
      figure(5, "%9.2f", r.e[across]);
      real(b, 6, r.K[d]);
      text(b, 7, plat::sformat("%e", static_cast<double>(r.KR[d])));
      text(b, 8, stiff ? plat::sformat("%9.2f", static_cast<double>(r.rad[d])) : std::string("剛性なし"));
      figure(9, "%6.3f", r.Re[d]);
      text(b, 10, judgement(stiff && r.re_ng[d] == 0));
      real(b, 11, r.Fe[d]);
      ++b.line;
    }
  return 0;
}

// ---- 134: storey drift and stiffness ratio --------------------------------------------------------

int storey_drift(Build& b) {
  if (!select_by_storey<KwGou>(b, F_KW_GOU)) return -1;
  // The mean drift stands right-aligned in the width of its placeholder, held to the slot.
  const ItemWork* w = itw_row(b.row);
  int width = 0;
  if (w != nullptr && w->fields != nullptr && w->field_count > 8)
    width = std::clamp(static_cast<int>(w->fields[8].shape), 0, kWsTextSlot - 1);
  for (int d = 0; d < 2; ++d)
    for (size_t p = 0; p < b.chosen.size(); ++p) {
      KwGou r;
      if (!idat_read(F_KW_GOU, b.chosen[p], r)) continue;
      storey_head(b, d, idat_text(r.NAME));
      real(b, 3, r.qw[d]);
      real(b, 4, r.k[d]);
      real(b, 5, r.HW[d] * 100);
      real(b, 6, r.di[d]);
      // A storey without any wall in the direction has no stiffness, hence no drift angle.
      text(b, 7, r.r[d] == 0 && r.k[d] == 0.0f ? std::string("剛性なし") : plat::sformat("1/%ld", static_cast<long>(r.r[d])));
      // A storey without stiffness has no drift angle (r 0) and fails as the calculation counts it.
      text(b, 12, judgement(r.r[d] >= kWallDriftLimit));
      if (p + 1 == b.chosen.size())
        idat_put_text(b.row, 8, b.line, "%*ld", width, static_cast<long>(static_cast<int32_t>(r.r_i[d])));
      real(b, 9, r.rs[d]);
      text(b, 10, judgement(r.rs_ng[d] == 0));
      real(b, 11, r.Fs[d]);
      ++b.line;
    }
  return 0;
}

// ---- 135: average shear stress ----------------------------------------------------------------------

int shear_stress(Build& b) {
  // The records stand block by block, each with its X lines first: the wall section of each
  // block's direction tells whether the storey has a bearing wall there to carry its shear.
  const Wkibo& scale = outp_state().wkibo;
  const int32_t x_lines = std::max(scale.spans_y + 1, 1), lines = x_lines + std::max(scale.spans_x + 1, 1);
  std::vector<double> section(static_cast<size_t>(std::max(b.records, 0) / lines + 1) * 2, 0.0);
  auto slot = [&](int32_t i) { return static_cast<size_t>(i / lines) * 2 + (i % lines < x_lines ? 0 : 1); };
  for (int32_t i = 0; i < b.records; ++i) {
    KwNezi r;
    if (idat_read(F_KW_NEZI, i, r)) section[slot(i)] += std::fabs(r.AW);
  }
  for (int32_t i = 0; i < b.records; ++i) {
    KwNezi r;
    if (!idat_read(F_KW_NEZI, i, r)) continue;
    text(b, 0, plat::sformat("%5s", idat_text(r.NAME).c_str()));
    text(b, 1, plat::sformat("%5s", idat_text(r.LINE).c_str()));
    real(b, 2, r.Q);
    real(b, 3, r.AW);
    real(b, 4, r.TAU);
    text(b, 5, section[slot(i)] > 0.0 ? "あり" : "なし ＮＧ");
    ++b.line;
  }
  return 0;
}

// ---- 136, 137: member end forces ----------------------------------------------------------------------

namespace {

// The seismic forces of the parts of a beam that carries walls, left to right: the wall-group
// step splits such a beam at the walls' axes and gives each part its own seismic forces (the
// walls' moments enter there), while the beam's own record keeps those from before the split,
// which the beam does not carry. False when the chain cannot be read whole; a link back into
// the chain ends it after as many parts as the table holds.
bool wall_parts(const WtElm& e, std::vector<std::pair<double, KwFog>>& parts) {
  std::vector<KwGsepaPart> chain;
  const auto read = [](int32_t n, KwGsepa& s) { return idat_read(F_KW_GSEPA, n, s); };
  if (!kw_gsepa_parts(e.wall_group, wfc_rcnt(F_KW_GSEPA), read, chain)) return false;
  for (const KwGsepaPart& c : chain) {
    KwFog f;
    if (!idat_read(F_KW_FOG, c.fog, f)) return false;
    parts.emplace_back(c.length, f);
  }
  return true;
}

bool has_foundation_girder() {
  bool found = false;
  each_group_element([&](const WtElm& e) {
    found = found || (e.kind == kWtElmGirder && e.member_number < 0);
    return !found;
  });
  return found;
}

}  // namespace

int member_forces(Build& b) {
  const bool beams = b.code == 136;
  const int snow = outp_state().snow_mode;
  page_note(b.row, 1, 60, snow == 0 ? "[長期・地震の順]" : "[長期・積雪・地震の順]", true);
  // A foundation girder has no end forces of the frame: its row says so, with the reason here.
  if (beams && has_foundation_girder()) page_note(b.row, 0, 60, "－－：地中梁（架構の応力はありません）", true);
  each_group_element([&](const WtElm& e) {
    // Slender walls are members of the frame with forces of their own, as every other wall.
    if (beams ? e.kind != kWtElmGirder : e.kind != kWtElmWall && e.kind != kWtElmNarrow) return true;
    const auto head = [&](bool first) {
      if (first) {
        text(b, 0, direction_label(e.direction));
        text(b, 2, frame_line_name(e.direction, e.line));
        text(b, 4, beams ? floor_name(storeys() - e.floor) : storey_name(storeys() - e.floor + 1));
        text(b, 6, span_label(e));
      }
      word(b, 1, e.direction);
      word(b, 3, e.line);
      word(b, 5, e.floor);
      word(b, 7, !beams && first ? wt_position(e) : e.ordinal);
    };
    const auto values = [&](const float* const (&arrays)[5], int c) {
      for (int k = 0; k < 5; ++k) text(b, 8 + k, plat::sformat("%8.3f", static_cast<double>(arrays[k][c])));
    };
    if (beams && e.member_number < 0) {
      head(true);
      for (int k = 0; k < 5; ++k) text(b, 8 + k, "    －－");
      ++b.line;
      return true;
    }
    // The five force arrays of the member, by load case.
    KwFog fog;
    KwFow fow;
    std::vector<std::pair<double, KwFog>> parts;
    if (beams) {
      if (!idat_read(F_KW_FOG, e.member_number, fog)) return false;
      if (e.wall_group != 0 && !wall_parts(e, parts)) return false;
    } else if (!idat_read(F_KW_FOW, e.member_number, fow)) {
      return false;
    }
    const float* const arrays[5] = {beams ? fog.ML : fow.ML, beams ? fog.MC : fow.MC, beams ? fog.MR : fow.MR,
                                    beams ? fog.QL : fow.QL, beams ? fog.QR : fow.QR};
    bool first = true;
    for (int c = 0; c < 3; ++c) {
      if (c == 1 && snow == 0) continue;
      if (c == 2 && !parts.empty()) break;
      head(first);
      values(arrays, c);
      first = false;
      ++b.line;
    }
    // A beam carrying walls: a seismic row of each part, named by its order and length.
    for (size_t p = 0; p < parts.size(); ++p) {
      head(false);
      text(b, 6, plat::sformat("部分%zu L=%.3fm", p + 1, parts[p].first));
      const KwFog& f = parts[p].second;
      const float* const part[5] = {f.ML, f.MC, f.MR, f.QL, f.QR};
      values(part, 2);
      ++b.line;
    }
    return true;
  });
  return 0;
}

// ---- 141: horizontal shear reinforcement ----------------------------------------------------------------

namespace {

// "D13,D10-@200 W": the sizes and pitch of a bar position with the letter of its arrangement
// in place of the last blank.
std::string horizontal_bar_text(int type, int size1, int size2, int pitch) {
  std::string t = size2 > 0 ? plat::sformat("D%2d,D%2d-@%3d  ", size1, size2, pitch)
                            : plat::sformat("D%2d-@%3d  ", size1, pitch);
  const size_t at = size2 > 0 ? 13 : 9;
  const char letter = type == 1 ? 'S' : type == 2 ? 'W' : type == 3 ? 'T' : ' ';
  if (at < t.size()) t[at] = letter;
  return t;
}

}  // namespace

int horizontal_shear_bars(Build& b) {
  const int32_t count = wfc_rcnt(F_KW_YOKO);
  for (int d = 0; d < 2; ++d)
    for (int32_t i = 0; i < count; ++i) {
      KwYoko r;
      if (!idat_read(F_KW_YOKO, i, r)) continue;
      // The entry count comes from the file: only the five entries a record has room for.
      const int entries = std::clamp<int>(r.max[d], 0, kYokoKinds);
      for (int j = 0; j < entries; ++j) {
        const int e = 2 * j + d;
        const int type = r.type[e], size1 = r.kei1[e], size2 = r.kei2[e], pitch = r.pich[e];
        const float area = size2 == 0 ? static_cast<float>(idat_bar_area(type, size1))
                                      : static_cast<float>((idat_bar_area(type, size1) + idat_bar_area(type, size2)) / 2);
        text(b, 0, direction_label(d));
        word(b, 1, d);
        text(b, 2, idat_text(r.name));
        whole(b, 3, r.Lwo[d]);
        real(b, 4, r.Lw[e]);
        real(b, 5, r.pso[e]);
        text(b, 6, plat::sformat(r.ps_floor[e] > 0 ? "* %6.3f" : "  %6.3f", static_cast<double>(r.ps[e])));
        real(b, 7, r.t[e]);
        real(b, 8, r.X[e]);
        text(b, 9, horizontal_bar_text(type, size1, size2, pitch));
        // Without a pitch or a thickness there is no ratio to show.
        const float ratio = pitch == 0 || r.t[e] == 0.0f ? 0.0f : area / static_cast<float>(pitch) / r.t[e] * 1000;
        text(b, 10, plat::sformat("[%5.3f]", static_cast<double>(ratio)));
        text(b, 11, judgement(r.han[e] == 1));
        ++b.line;
      }
    }
  return 0;
}

// ---- 142: vertical shear reinforcement --------------------------------------------------------------------

int vertical_shear_bars(Build& b) {
  for (int32_t i = 0; i < b.records; ++i) {
    KwTate r;
    if (!idat_read(F_KW_TATE, i, r)) continue;
    text(b, 0, r.hoko == 0 ? "X" : "Y");
    word(b, 1, r.hoko);
    text(b, 2, plat::sformat("%5s", idat_text(r.tname).c_str()));
    text(b, 3, plat::sformat("%5s", idat_text(r.name).c_str()));
    whole(b, 4, r.iti);
    real(b, 5, r.t);
    real(b, 6, r.l);
    real(b, 7, r.aw);
    text(b, 8, r.d[1] > 0 ? plat::sformat("%3d-D%2d,D%2d", r.n, r.d[0], r.d[1]) : plat::sformat("%3d-D%2d", r.n, r.d[0]));
    ++b.line;
  }
  return 0;
}

}  // namespace idat_calc
