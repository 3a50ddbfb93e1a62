// Opening step: the parts of every opening on the wall elements and the enclosing-opening
// groups.
#include "recognition/opn_openings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_steps.h"

namespace {

// Cuts wall openings into per-element parts and links the parts of grouped openings to group
// records. YK_KSET visits the wall spans, YKKS reads a span's opening list and gives each group a
// slot, YKKCHKSS carries one opening across the elements to the right and above, and
// opn_place_opening computes the part on one element and stores it. g_opn holds the list cache,
// the current span's groups and the next free HFTBL record. Parts store their group's record
// number before that record is written, so the counter may move only after a span's groups are
// written.
OpnState g_opn;

constexpr uint32_t kWallFlag = 0x1;
constexpr uint32_t kOpeningFlag = 0x2;
constexpr uint32_t kRemovedFlag = 0x8000000;
constexpr int kGroupMemberLimit = 30;  // a group with more members takes no further part

// A null cell counts as removed, so a caller that tests this first may then read the cell's
// fields.
bool removed(const IdSeg* c) { return !c || (c->flags & kRemovedFlag) != 0; }

// Plan coordinates of the node record of grid position (x, y, z); (0, 0, 0) outside.
void node_xyz(int x, int y, int z, double out[3]) {
  const PSeg* p = calc_cell_pseg(calc_cell(x, y, z));
  out[0] = p ? p->x : 0;
  out[1] = p ? p->y : 0;
  out[2] = p ? p->z : 0;
}

// The span's start node (towards lower x or y) and its end node.
void span_nodes(int x, int y, int* sx, int* sy, int* ex, int* ey) {
  // An odd y means the span runs along x and its nodes are at x - 1 and x + 1; otherwise they are
  // at y - 1 and y + 1.
  const bool along_x = y % 2 == 1;
  *sx = along_x ? x - 1 : x;
  *sy = along_x ? y : y - 1;
  *ex = along_x ? x + 1 : x;
  *ey = along_x ? y : y + 1;
}

// A closed rectangle of doubles from five integer points.
void to_doubles(const int32_t in[5][2], double out[5][2]) {
  for (int k = 0; k < 5; ++k) out[k][0] = in[k][0], out[k][1] = in[k][1];
}

// Four points are enough, since the fifth repeats the first. Any result other than 1 from the
// point test counts as not inside.
bool all_inside(const double points[5][2], const double area[5][2]) {
  for (int k = 0; k < 4; ++k)
    if (geo_point_in_poly(points[k], 5, area) != 1) return false;
  return true;
}

// The element's slot for one more part, or -1 after the error for a full element.
int free_slot(int16_t x, int16_t y, int16_t z, const WlElm& elm, int case_no) {
  // FLG is the number of parts stored, so it is also the index of the next slot. Nothing is
  // reserved here: the slot is taken when record_part raises FLG.
  if (elm.FLG + 1 > kWlElmOpenings) {
    wfc_error(1001, x, y, z);
    wfc_logf("OVER K_MAX(%d)\n", case_no);
    return -1;
  }
  return elm.FLG;
}

// Stores the part in slot c and joins it to its group.
void record_part(int16_t x, int16_t y, int16_t z, WlElm& elm, int c, const OpnListInfo& info, int case_no) {
  OlstEntry& o = elm.OLST[c];
  o.HMN = info.group;
  o.K_WT = info.value;
  o.klist = info.list;
  o.type = info.position;
  // The part counts from here on, before the group is looked at. A part refused by a full group
  // therefore stays on the element, without a group link.
  elm.FLG = static_cast<uint8_t>(c + 1);
  if (info.group_slot < 0) return;
  Hftbl& g = g_opn.work[info.group_slot];
  // The test comes before the count goes up, so a group takes 31 parts, at indices 0 to 30, and
  // the next one gets error 1003.
  if (g.count > kGroupMemberLimit) {
    wfc_error(1003, x, y, z);
    wfc_log("包括開口数オーバー\n");
    return;
  }
  // This is the record number the group will have once YKKS writes the span's groups from
  // next_record on: with next_record 7, slot 2 becomes record 9. The part keeps its member index
  // and the group keeps the part's cell and slot, so each leads to the other.
  o.group = g_opn.next_record + info.group_slot;
  o.member = g.count;
  wfc_logf("eee%d....(%ld)_(%d)[%d,%d,%d]\n", case_no, static_cast<long>(o.group), g.count, x, y, z);
  g.cell[g.count][0] = x;
  g.cell[g.count][1] = y;
  g.cell[g.count][2] = z;
  g.slot[g.count] = static_cast<uint8_t>(c);
  ++g.count;
}

// Stores four corners (relative to the element's origin, already rounded) as the part of a
// case; false when it was not stored.
bool store_part(int16_t x, int16_t y, int16_t z, const int32_t corner[4][2], const OpnListInfo& info,
                int case_no) {
  WlElm& elm = *ELMI(x, y, z);
  const int c = free_slot(x, y, z, elm, case_no);
  if (c < 0) return false;
  OlstEntry& o = elm.OLST[c];
  for (int k = 0; k < 4; ++k) {
    o.EP[k][0] = static_cast<uint16_t>(corner[k][0]);
    o.EP[k][1] = static_cast<uint16_t>(corner[k][1]);
  }
  // The size is checked on the corners already written to the slot. A part that is too small
  // leaves FLG as it was, so the next part overwrites them.
  if (!opn_size_ok(o)) {
    wfc_logf("SMALL! (%d)\n", case_no);
    return false;
  }
  record_part(x, y, z, elm, c, info, case_no);
  return true;
}

}  // namespace

OpnState& opn_state() { return g_opn; }

void opn_reset() { g_opn = OpnState{}; }

int YK_KSET() {
  wfc_log("!!!YK_KSET\n");
  // Clearing the table goes together with setting next_record to 0, as new group records are
  // numbered from the start again.
  wfc_del(F_HFTBL);
  for (OpnCacheEntry& e : g_opn.cache) e = OpnCacheEntry{};
  g_opn.next_record = 0;
  const int32_t nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  // Level 0 is left out because an element's length and height are measured from the nodes at
  // level z - 1.
  for (int16_t z = 1; z < nz; ++z)
    for (int16_t y = 1; y <= ny - 2; ++y)
      for (int16_t x = 1; x <= nx - 2; ++x) {
        const IdSeg* c = calc_cell(x, y, z);
        if (!c || c->kind != cell_kind::segment || removed(c)) continue;
        if ((c->flags & kOpeningFlag) == 0 || (c->flags & kWallFlag) == 0) continue;
        wfc_logf("YKKS(%d,%d,%d)\n", x, y, z);
        YKKS(x, y, z);
      }
  wfc_log("YKKSET END\n");
  return 0;
}

void YKKS(int16_t x, int16_t y, int16_t z) {
  Klist list{};
  opn_klist_cache(x, y, z, &list);
  g_opn.group_count = 0;
  // Slots and group records belong to one span, so both start empty; members left from the span
  // before would otherwise be written again under new record numbers.
  std::memset(g_opn.groups, 0, sizeof g_opn.groups);
  std::memset(g_opn.work, 0, sizeof g_opn.work);
  const WSeg* seg = calc_cell_wseg(calc_cell(x, y, z));
  const int count = std::clamp<int>(list.count, 0, kKlistOpenings);  // a count from the file
  bool grouped = false;
  for (int i = 0; i < count; ++i) {
    const KlistOpening& op = list.openings[i];
    // An entry with no width and no height is passed over, but position still counts it because it
    // comes from the list index.
    if (op.width + op.height == 0) continue;
    OpnListInfo info;
    info.value = list.weight;
    info.group = op.group;
    info.list = static_cast<int16_t>(seg ? seg->opening_list : 0);
    info.position = static_cast<uint8_t>(i + 1);
    // Slots follow the order in which group numbers first appear: openings with groups 5, 0, 7, 5
    // get slots 0, -1, 1, 0. The slot stays -1 for group 0, which tells record_part to make no
    // link.
    if (op.group != 0) {
      grouped = true;
      const int16_t* begin = g_opn.groups;
      const int16_t* end = begin + g_opn.group_count;
      const int16_t* found = std::find(begin, end, op.group);
      if (found == end && g_opn.group_count < kHftblMembers) g_opn.groups[g_opn.group_count++] = op.group;
      info.group_slot = found != end ? static_cast<int>(found - begin) : g_opn.group_count - 1;
    }
    const int32_t x0 = op.ref_x, y0 = op.ref_y, x1 = op.ref_x + op.width, y1 = op.ref_y + op.height;
    // Corners run lower left, lower right, upper right, upper left and back to the first. The edge
    // pairs in opn_place_opening rely on this order.
    const int32_t rect[5][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    YKKCHKSS(x, y, z, rect, info);
  }
  if (!grouped) return;
  wfc_logf("eeeee REC(%ld)\n", static_cast<long>(g_opn.next_record));
  for (int g = 0; g < g_opn.group_count; ++g) {
    const Hftbl& h = g_opn.work[g];
    wfc_logf("eeeee n(%d)\n", h.count);
    for (int m = 0; m < h.count; ++m)
      wfc_logf("eeeee (%d,%d,%d)_(%d)\n", h.cell[m][0], h.cell[m][1], h.cell[m][2], h.slot[m]);
  }
  // All groups met are written, even one that received no part, so that slot and record number
  // stay in step. The counter moves on only afterwards.
  wfc_writ(F_HFTBL, g_opn.next_record, g_opn.group_count, g_opn.work);
  g_opn.next_record += g_opn.group_count;
}

void YKKCHKSS(int16_t x0, int16_t y0, int16_t z0, const int32_t opening[5][2], const OpnListInfo& info) {
  const int32_t nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  const bool along_x = y0 % 2 == 1;
  // Each level keeps its own running length, since spans on one line may differ in length from
  // level to level. The max gives an empty vector when the start level is beyond the last one, and
  // then the level loop does not run either.
  std::vector<int32_t> off(static_cast<size_t>(std::max(nz - z0, 0)), 0);  // per level, along the line
  const int32_t last = along_x ? nx - 3 : ny - 3;
  // The step is one cell, so node positions come up too; the segment test in the level loop drops
  // them.
  for (int32_t p = along_x ? x0 : y0; p <= last; ++p) {
    const int16_t x = static_cast<int16_t>(along_x ? p : x0), y = static_cast<int16_t>(along_x ? y0 : p);
    int32_t height = 0;
    for (int16_t z = z0; z < nz; ++z) {
      const IdSeg* c = calc_cell(x, y, z);
      if (removed(c) || c->kind != cell_kind::segment) continue;
      int32_t& o = off[static_cast<size_t>(z - z0)];
      const int32_t L = opn_element_length(x, y, z), H = opn_element_height(x, y, z);
      // Segments without a wall get no part but still add to height and offset below, so later
      // elements keep their place in wall coordinates.
      if (c->flags & kWallFlag) {
        wfc_logf("YKKCHKSS (%d,%d,%d)\n", x, y, z);
        // With spans of 6000 and 4000 and storeys of 3000, the second span's element on the second
        // level runs from (6000, 3000) to (10000, 6000).
        const int32_t E[5][2] = {{o, height}, {o + L, height}, {o + L, height + H}, {o, height + H}, {o, height}};
        if (opn_place_opening(x, y, z, opening, E, info) == 2) return;
      }
      height += H;
      o += L;
    }
  }
}

int opn_place_opening(int16_t x, int16_t y, int16_t z, const int32_t O[5][2], const int32_t E[5][2],
                      const OpnListInfo& info) {
  int32_t lo[2] = {E[0][0], E[0][1]}, hi[2] = {E[0][0], E[0][1]};
  for (int k = 1; k < 5; ++k)
    for (int a = 0; a < 2; ++a) lo[a] = std::min(lo[a], E[k][a]), hi[a] = std::max(hi[a], E[k][a]);
  const int32_t Bi[5][2] = {{lo[0], lo[1]}, {hi[0], lo[1]}, {hi[0], hi[1]}, {lo[0], hi[1]}, {lo[0], lo[1]}};
  double B[5][2], Od[5][2];
  to_doubles(Bi, B);
  to_doubles(O, Od);
  const int32_t ox = E[0][0], oy = E[0][1];  // the element's origin
  int32_t corner[4][2];

  // The opening lies whole in this element, and 2 ends the walk in YKKCHKSS. If the part is
  // refused as too small or for want of a slot, 0 lets the walk go on.
  if (all_inside(Od, B)) {
    for (int k = 0; k < 4; ++k) corner[k][0] = O[k][0] - ox, corner[k][1] = O[k][1] - oy;
    return store_part(x, y, z, corner, info, 1) ? 2 : 0;
  }
  // The element is covered completely, so the part is the element's own rectangle. The walk goes
  // on, as the opening may reach further elements.
  if (all_inside(B, Od)) {
    for (int k = 0; k < 4; ++k) corner[k][0] = Bi[k][0] - ox, corner[k][1] = Bi[k][1] - oy;
    return store_part(x, y, z, corner, info, 2) ? 1 : 0;
  }

  // Crossing: the corners of the part inside the box, from the crossings of the edges.
  double part[4][2];
  // Starts from the opening's own corners; each crossing then moves the corners it affects onto
  // the element's edge, and corners already inside stay.
  for (int k = 0; k < 4; ++k) part[k][0] = Od[k][0], part[k][1] = Od[k][1];
  bool crossed = false;
  for (int s = 0; s < 4; ++s)
    for (int j = 0; j < 4; ++j) {
      double p[2];
      if (geo_line_cross(B[s], B[s + 1], Od[j], Od[j + 1], p) != 0) continue;
      crossed = true;
      // Edges are 0 bottom, 1 right, 2 top, 3 left. Where a bottom edge meets a left edge,
      // whichever rectangle each belongs to, is the overlap's lower left corner; it also fixes the
      // y of corner 1 and the x of corner 3. The other pairs work alike. Element (0, 0) to (6000,
      // 3000) and opening (5000, 1000) to (7000, 2000) cross at (6000, 1000) and (6000, 2000),
      // which leaves x 5000 to 6000.
      auto pair = [&](int a, int b) { return (j == a && s == b) || (j == b && s == a); };
      if (pair(0, 3)) {
        part[0][0] = p[0], part[0][1] = p[1], part[1][1] = p[1], part[3][0] = p[0];
      } else if (pair(0, 1)) {
        part[1][0] = p[0], part[1][1] = p[1], part[0][1] = p[1], part[2][0] = p[0];
      } else if (pair(1, 2)) {
        part[2][0] = p[0], part[2][1] = p[1], part[1][0] = p[0], part[3][1] = p[1];
      } else if (pair(2, 3)) {
        part[3][0] = p[0], part[3][1] = p[1], part[0][0] = p[0], part[2][1] = p[1];
      }
    }
  if (!crossed) return 0;
  for (int k = 0; k < 4; ++k) {
    // Negative offsets are cut to 0, since the corners are stored as unsigned 16-bit values and
    // adding 0.5 before the cast rounds properly only from 0 up.
    const double dx = std::max(part[k][0] - ox, 0.0), dy = std::max(part[k][1] - oy, 0.0);
    corner[k][0] = static_cast<int32_t>(dx + 0.5);
    corner[k][1] = static_cast<int32_t>(dy + 0.5);
  }
  // The result is 0 whether or not the part was stored, because the rest of the opening lies on
  // other elements and the walk must go on.
  store_part(x, y, z, corner, info, 3);
  return 0;
}

int opn_klist_cache(int16_t x, int16_t y, int16_t z, Klist* out) {
  const WSeg* seg = calc_cell_wseg(calc_cell(x, y, z));
  const int32_t key = seg ? seg->opening_list : 0;
  *out = Klist{};
  // A list number that names no record gives an empty list (and never a free entry).
  if (key <= 0 || key > wfc_rcnt(F_KLIST)) return 1;
  for (OpnCacheEntry& e : g_opn.cache)
    if (e.key == key) {
      *out = e.record;
      // Uses count hits only; a freshly read list starts at 0. Replacement below depends on this
      // count.
      ++e.uses;
      return 0;
    }
  // List numbers start at 1 and file records at 0.
  wfc_read(F_KLIST, key - 1, 1, out);
  OpnCacheEntry* slot = nullptr;
  for (OpnCacheEntry& e : g_opn.cache)
    if (e.key == 0) {
      slot = &e;
      break;
    }
  if (!slot) {
    slot = &g_opn.cache[0];
    // With no free entry the least used one is replaced, the first of them on a tie: uses 3, 1, 1
    // picks the second entry. Its count is set back so the new list doesn't inherit it.
    for (OpnCacheEntry& e : g_opn.cache)
      if (e.uses < slot->uses) slot = &e;
    slot->uses = 0;
  }
  slot->key = key;
  slot->record = *out;
  return 1;
}

// Plan distance only, so a height difference between the end nodes does not count. Nodes at (0, 0)
// and (3000, 4000) give 5000.
int32_t opn_element_length(int16_t x, int16_t y, int16_t z) {
  int sx, sy, ex, ey;
  span_nodes(x, y, &sx, &sy, &ex, &ey);
  double a[3], b[3];
  node_xyz(sx, sy, z - 1, a);
  node_xyz(ex, ey, z - 1, b);
  return static_cast<int32_t>(std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1])) + 0.5);
}

// Distance in space, not just the difference in z, so a leaning line counts with its sloped
// length: a node moved 300 sideways over a rise of 4000 gives 4011.
int32_t opn_element_height(int16_t x, int16_t y, int16_t z) {
  int sx, sy, ex, ey;
  span_nodes(x, y, &sx, &sy, &ex, &ey);
  double top[3], bottom[3];
  node_xyz(sx, sy, z, top);
  node_xyz(sx, sy, z - 1, bottom);
  double d = 0;
  for (int k = 0; k < 3; ++k) d += (top[k] - bottom[k]) * (top[k] - bottom[k]);
  return static_cast<int32_t>(std::sqrt(d) + 0.5);
}

// Width is taken between corners 0 and 1 and height between corners 0 and 3, which suffices for
// the upright rectangles stored here. A measure of 3 fails and 4 passes. Both are tested even if
// the first fails, so the log shows each one that is too small.
bool opn_size_ok(const OlstEntry& e) {
  bool ok = true;
  if (std::abs(e.EP[1][0] - e.EP[0][0]) <= 3) {
    wfc_logf("ep[0].x(%d)..ep[1].x(%d)\n", e.EP[0][0], e.EP[1][0]);
    ok = false;
  }
  if (std::abs(e.EP[3][1] - e.EP[0][1]) <= 3) {
    wfc_logf("ep[0].y(%d)..ep[3].y(%d)\n", e.EP[0][1], e.EP[3][1]);
    ok = false;
  }
  return ok;
}
