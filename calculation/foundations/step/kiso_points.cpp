// Foundation step: the foundation points from the element pieces, the pile-list groups from
// KST, and the data check of the foundation girders.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/foundations/step/kiso_main.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ftftin.h"
#include "common/tables/glist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"

namespace {

constexpr uint32_t kSegmentBeam = 0x4;
constexpr uint32_t kSegmentRemoved = 0x8000000;
constexpr uint32_t kPieceFoundationGirder = 0x1000;
constexpr uint32_t kPieceWallColumn = 0x0001;
constexpr uint32_t kPieceSecondColumn = 0x8000;
constexpr int kCheckCode = kNoFootingFinding;
// A foundation member that no load-concentration list names carries its load to no footing
// or pile: that load is in no foundation check, an error of the data, not a remark.
constexpr uint8_t kCheckLevel = 2;

void progress1(const char* format, int a) {
  char text[96];
  std::snprintf(text, sizeof text, format, a);
  calc_progress(text);
}

// A record of a table whose 1-based number comes from a file: read only when it names one.
template <typename T>
bool kiso_points_read_numbered(int16_t table, int number, T& out) {
  if (number < 1 || number > wfc_rcnt(table)) return false;
  return wfc_read(table, number - 1, 1, &out) != -1;
}

// The member count of a list, kept within its member slots.
int members_of(const KslistRecord& list) { return std::clamp<int>(list.member_count, 0, kKslistMembers); }

// The pieces of a cell that runs in the direction; other cells carry no element of it.
WlElm* element_of(int x, int y, int z, int direction) {
  const bool along_x = x % 2 == 0 && y % 2 == 1;
  const bool along_y = x % 2 == 1 && y % 2 == 0;
  if (direction == 0 ? !along_x : !along_y) return nullptr;
  return ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
}

// Pass 1: the list's summed axial forces from its members' load records, written back.
void sum_members(KslistRecord& list, int number, bool read) {
  float n = list.added_load, ns = 0;
  const int count = members_of(list);
  for (int j = 0; j < count; ++j) {
    const int r = list.members[j];
    if (r <= 0) continue;
    KwKjc load{};
    if (!kiso_points_read_numbered(F_KW_KJC, r, load)) {
      progress1("F_KW_KJC Read Error Rec[%3d]\n", r - 1);
      continue;
    }
    n += load.N_T * list.shares[j] / 100;
    ns += load.N_S * list.shares[j] / 100;
  }
  list.n_long_sum = n;
  list.ns_sum = ns;
  // A list that could not be read is not written over with the zeroed buffer.
  if (!read || wfc_writ(F_KSLIST, number - 1, 1, &list) == -1) progress1("F_KSLIST Write Error Rec[%3d]\n", number - 1);
}

// Pass 1: point n from the list, its footing list and the segment's beam list.
void fill_point(FtoutpRecord& p, const KslistRecord& list, const FtftinRecord& footing, const GlistRecord& beam,
                int number, int x, int y, int line, int position) {
  p = FtoutpRecord{};
  p.runs_y = x % 2 == 1 && y % 2 == 0 ? 1 : 0;
  p.line = static_cast<int8_t>(line);
  p.position = static_cast<uint8_t>(position);
  p.kslist_rec = static_cast<int16_t>(number);
  std::memcpy(p.list_name, list.name, 8);
  std::memcpy(p.list_name2, list.name, 8);
  p.area_load = footing.area_load;
  p.depth_df = footing.depth_df;
  p.unit_weight = footing.unit_weight;
  p.n_long = list.n_long_sum;
  p.seismic1[0] = list.seismic_x[0];
  p.seismic1[1] = list.seismic_y[0];
  p.seismic2[0] = list.seismic_x[1];
  p.seismic2[1] = list.seismic_y[1];
  p.pile_list = list.pile_list;
  p.pile_count_list = list.pile_count_list;
  p.check_set = p.pile_length_list = p.zero266 = 0;
  p.adjacent_site = list.adjacent_site;
  p.pile_point = 1;
  p.beam_list[0] = beam.width;
  p.beam_list[1] = beam.depth;
}

// The pile-list numbers of list v into group g, once each.
void add_list(PileListGroup& g, int group, int v) {
  const int pile = zcmft.kslst[static_cast<size_t>(v - 1)].pile_list;
  char text[128];
  if (pile < 0 || pile > 255) {
    std::snprintf(text, sizeof text, "kiso_group_set: group %d list %d pile list %d is not a pile list number\n",
                  group + 1, v, pile);
    wfc_log(text);
    return;
  }
  const uint8_t b = static_cast<uint8_t>(pile);
  const int count = std::clamp<int>(g.count, 0, kKisoGroupLists);
  if (std::find(g.lists, g.lists + count, b) != g.lists + count) return;
  if (count >= kKisoGroupLists) {
    std::snprintf(text, sizeof text, "kiso_group_set: group %d holds %d pile lists; list %d is left out\n", group + 1,
                  kKisoGroupLists, v);
    wfc_log(text);
    return;
  }
  g.lists[count] = b;
  g.count = static_cast<int16_t>(count + 1);
}

// The list numbers first..last that name a list.
void add_range(PileListGroup& g, int group, long first, long last) {
  const long lists = static_cast<long>(zcmft.kslst.size());
  for (long v = std::max(first, 1L); v <= std::min(last, lists); ++v) add_list(g, group, static_cast<int>(v));
}

}  // namespace

void Kisod_set(int pass, int direction) {
  progress1("IN Kisod_set ( %d ) +++++++++\n", pass);
  std::vector<KisoListPlace>& places = kiso_state().list_place;
  if (direction == 0) places.assign(static_cast<size_t>(std::max(wfc_rcnt(F_KSLIST), 0)) + 1, KisoListPlace{});
  const int nx = calc_nx(), ny = calc_ny(), nz = calc_nz();
  const int outer_n = direction == 0 ? ny : nx, inner_n = direction == 0 ? nx : ny;
  for (int z = 0; z < nz; ++z)
    for (int outer = 0; outer < outer_n; ++outer) {
      int position = 1;
      for (int inner = 0; inner < inner_n; ++inner) {
        const int x = direction == 0 ? inner : outer, y = direction == 0 ? outer : inner;
        WlElm* el = element_of(x, y, z, direction);
        if (!el) continue;
        const int pieces = std::min<int>(el->N, kWlElmPieces);
        for (int k = 0; k < pieces; ++k) {
          const int number = el->ELM[k].FOOT_GRP;
          if (number == 0) continue;
          KslistRecord list{};
          FtftinRecord footing{};
          const bool read = kiso_points_read_numbered(F_KSLIST, number, list);
          if (!read) {
            list = KslistRecord{};
            progress1("F_KSLIST Read Error Rec[%3d]\n", number - 1);
          }
          if (pass == 1) sum_members(list, number, read);
          if (list.footing_kind == 1 || list.footing_list == 0) continue;
          // One list is one footing with its piles, which carries the loads of all its members:
          // a point under every piece that names it would carry the whole load again each time.
          if (number > 0 && static_cast<size_t>(number) >= places.size())
            places.resize(static_cast<size_t>(number) + 1, KisoListPlace{});
          if (number > 0) {
            const KisoListPlace first = places[static_cast<size_t>(number)];
            if (first.x >= 0) {
              if (pass == 1)
                wfc_logf("基礎荷重集中リスト[%3d]は複数の部材に配置されています：杭・フーチングの基礎点は(%d,%d,%d)の"
                         "一つで、リストの全部材の荷重を受けます（(%d,%d,%d)には作りません）\n",
                         number, first.x, first.y, first.z, x, y, z);
              continue;
            }
            places[static_cast<size_t>(number)] = KisoListPlace{x, y, z};
          }
          if (list.footing_list > 0 && !kiso_points_read_numbered(F_FTFTIN, list.footing_list, footing)) {
            footing = FtftinRecord{};
            // The list and the number it names, not the record index of a read.
            if (pass == 1)
              wfc_logf("基礎荷重集中リスト[%3d]：フーチングリスト[%3d]がありません\n", number, list.footing_list);
          }
          GlistRecord beam{};
          const IdSeg* cell = calc_cell(x, y, z);
          const WSeg* seg = cell ? calc_cell_wseg(cell) : nullptr;
          if (cell && seg && (cell->flags & kSegmentBeam) && !kiso_points_read_numbered(F_GLIST, seg->beam_list, beam))
            beam = GlistRecord{};
          if (pass == 0) {
            ++zcmft.points;
            continue;
          }
          int& n = kiso_state().fill;
          if (n < 0 || static_cast<size_t>(n) >= zcmft.outp.size()) continue;
          fill_point(zcmft.outp[static_cast<size_t>(n)], list, footing, beam, number, x, y, outer, position);
          ++position;
          KslistRecord again{};
          const bool again_read = kiso_points_read_numbered(F_KSLIST, number, again);
          if (!again_read) progress1("F_KSLIST Read Error Rec[%3d]\n", number - 1);
          again.point = static_cast<int16_t>(n + 1);
          if (!again_read || wfc_writ(F_KSLIST, number - 1, 1, &again) == -1)
            progress1("F_KSLIST Writ Error Rec[%3d]\n", number - 1);
          ++n;
        }
      }
    }
}

void kiso_group_set() {
  if (wfc_rcnt(F_KST) <= 0 || zcmft.kst.empty() || zcmft.lbgrp.size() < kKisoGroups) return;
  const KstRecord& kst = zcmft.kst[0];
  for (int e = 0; e < kKisoGroups; ++e) {
    PileListGroup& g = zcmft.lbgrp[static_cast<size_t>(e)];
    kst_group_ranges(kst.texts[e], [&](long first, long last) { add_range(g, e, first, last); });
    if (g.count != 0) g.in_use = 1;
    g.values[0] = kst.values[e][0];
    g.values[1] = kst.values[e][1];
    if (g.values[0] == 0 && g.values[1] == 0) g.in_use = 0;
  }
}

void kiso_check() {
  // Member numbers of every list; a growable collection so that none is lost.
  std::vector<int32_t> collected, reported;
  const int32_t lists = wfc_rcnt(F_KSLIST);
  for (int32_t i = 0; i < lists; ++i) {
    KslistRecord list{};
    if (wfc_read(F_KSLIST, i, 1, &list) == -1) {
      progress1("F_KSLIST Read Error Rec[%3d]\n", i);
      continue;
    }
    const int count = members_of(list);
    for (int j = 0; j < count; ++j)
      if (list.members[j] > 0) collected.push_back(list.members[j]);
  }
  if (collected.empty()) return;
  kiso_check_put(0, collected, reported);
  kiso_check_put(1, collected, reported);
}

void kiso_check_put(int direction, const std::vector<int32_t>& collected, std::vector<int32_t>& reported) {
  const int nx = calc_nx(), ny = calc_ny(), nz = calc_nz();
  const int lines = direction == 0 ? ny : nx, along = direction == 0 ? nx : ny;
  int k = 0;
  for (int line = 1; line < lines; line += 2, ++k) {
    Wsp name{};
    wfc_read(direction == 0 ? F_WSPY : F_WSPX, k, 1, &name);
    for (int s = 0; s < nz; ++s) {
      Wkai storey{};
      wfc_read(F_WKAI, nz - 1 - s, 1, &storey);
      for (int c = 0; c < along; ++c) {
        const int x = direction == 0 ? c : line, y = direction == 0 ? line : c;
        const IdSeg* cell = calc_cell(x, y, s);
        if (!cell || cell->kind != cell_kind::segment || (cell->flags & kSegmentRemoved)) continue;
        WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s));
        if (!el) continue;
        const int pieces = std::min<int>(el->N, kWlElmPieces);
        for (int p = 0; p < pieces; ++p) {
          const ElmPiece& piece = el->ELM[p];
          if (!(piece.P & kPieceFoundationGirder) || !(piece.P & (kPieceSecondColumn | kPieceWallColumn))) continue;
          const int32_t member = piece.FRD + 1;
          if (std::find(collected.begin(), collected.end(), member) != collected.end()) continue;
          const int index = static_cast<int>(reported.size());
          reported.push_back(member);
          char text[160];
          std::snprintf(text, sizeof text, "KD.Kout[%3d]  hou=%3d  tori=%3d  cno=%3d\n", index, direction, k, member);
          calc_progress(text);
          ChkrslRecord rec{};
          rec.code = kCheckCode;
          rec.x_no = static_cast<int16_t>(x);
          rec.y_no = static_cast<int16_t>(y);
          rec.level = static_cast<int16_t>(s);
          rec.severity = kCheckLevel;
          std::snprintf(rec.group, sizeof rec.group, "%s", "基礎データ");
          std::snprintf(rec.location, sizeof rec.location, "%.8s階,%.8s通り,部材No.%03d", storey.level_name,
                        name.line_name, member);
          wfc_writ(F_CHKRSL, std::max(wfc_rcnt(F_CHKRSL), 0), 1, &rec);
          calc_progress(rec.location);
          calc_progress("\n");
        }
      }
    }
  }
}
