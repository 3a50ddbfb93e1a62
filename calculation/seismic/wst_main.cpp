// Stress model of the wall and beam frame: the start, the members of a line with their
// openings and geometry, and the writing of the line's tables.
#include "calculation/seismic/wst_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_init.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/warn.h"
#include "calculation/seismic/sec_props.h"
#include "calculation/seismic/wst_forces.h"
#include "calculation/seismic/wte_main.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/han_i.h"
#include "common/tables/hftbl.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wt_ctl.h"

namespace {

constexpr int16_t kWstMainErrMemory = 20000;
constexpr int16_t kWstMainErrRead = 20001;
constexpr int16_t kWstMainErrWrite = 20002;
constexpr int kInflectionSlot = 32;
constexpr double kWstMainDegree = 57.29577951308232;  // per radian
constexpr double kWstMainRadian = 1.0 / kWstMainDegree;
constexpr double kFlatSine = 1e-9;  // below it the lean angle gives no height change

// Every function here works on this one state. Its record counters run on from line to line, so
// lines must be built one after another.
WstState g_wst;

// The double as int32, held within the type's range (a degenerate angle can make it
// unbounded).
int32_t to_int(double v) {
  // NaN is the one value that differs from itself. It has to go first, because clamp would let it
  // through and the cast of NaN is undefined.
  if (!(v == v)) return 0;
  return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}
// Halves go away from zero, since to_int cuts the fraction off: 2.5 becomes 3 and -2.5 becomes -3.
int32_t round_int(double v) { return to_int(v >= 0 ? v + 0.5 : v - 0.5); }

// Levels and storeys are different counts: several levels may carry the same Z. Without a storey
// table, or for a level outside it, the level number itself is used.
int storey_of(int s) {
  const CalcModel& m = calc_model();
  return m.stor && s >= 0 && s < m.stor_count ? m.stor[s].Z : s;
}
bool valid_floor(int f) { return f >= 0 && f < g_wst.floors; }

bool live_segment(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::segment && !(c->flags & segment_flag::merged_away);
}
bool merged(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && (c->flags & segment_flag::merged_away);
}
// Unlike live_segment, this accepts cells merged away, so their element data can still be read.
bool segment_cell(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && c->kind == cell_kind::segment;
}
// The pointer is used unchecked, so callers first make sure that the cell is a segment.
WlElm& wst_main_element(int x, int y, int z) {
  return *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
}
// FLG serves as the opening count here. The cap keeps loops over OLST inside the array whatever
// the element holds.
int openings_of(const WlElm& el) { return std::min<int>(el.FLG, kWlElmOpenings); }

// Plan and height coordinates of a node, zeros where there is none.
void node_point(int x, int y, int z, double out[3]) {
  // Zeros are set before the checks, so each early return leaves a defined point.
  out[0] = out[1] = out[2] = 0.0;
  const IdSeg* c = calc_cell(x, y, z);
  if (!c || c->kind != cell_kind::node) return;
  const PSeg* p = calc_cell_pseg(c);
  if (!p) return;
  out[0] = p->x, out[1] = p->y, out[2] = p->z;
}

// A record of a table read at a checked number.
template <typename T>
bool read_record(int16_t id, int32_t rec, int32_t limit, T& out) {
  // The number must lie within both the caller's limit and the table's present length. A negative
  // number, used for "no record", fails here too.
  if (rec < 0 || rec >= limit || rec >= wfc_rcnt(id)) return false;
  // Reading into a local leaves the caller's record unchanged when the read fails.
  T r{};
  if (wfc_read(id, rec, 1, &r) == -1) return false;
  out = r;
  return true;
}

void wst_main_fail(int16_t code, int x, int y, int z) {
  wfc_error(code, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
}

// Resizes v to n, reporting the failure as the start's allocation error.
template <typename T>
bool allocate(std::vector<T>& v, size_t n, const char* what) {
  try {
    v.assign(n, T{});
    return true;
  } catch (const std::bad_alloc&) {
    wst_main_fail(kWstMainErrMemory, -1, 0, 0);
    wfc_logf("%s Malloc Error\n", what);
    return false;
  }
}

// ---- Openings of a cell ----

struct CellOpening {
  uint16_t EP[4][2];  // bottom-left, bottom-right, top-right, top-left (u, v)
  int16_t mark;       // group mark
};
constexpr int kBL = 0, kBR = 1, kTR = 2, kTL = 3, kU = 0, kV = 1;

// The element's openings, each one of a group widened over the group's other parts.
std::vector<CellOpening> cell_openings(const WlElm& el, int x, int y, int s, int d, int p) {
  // The result has one entry for each opening of the element, in OLST order. Coordinates stay
  // those of this cell, so a group reaching into a neighbour cell is cut at this cell's edge.
  std::vector<CellOpening> out;
  for (int i = 0; i < openings_of(el); ++i) {
    const OlstEntry& o = el.OLST[i];
    CellOpening c{};
    std::copy(&o.EP[0][0], &o.EP[0][0] + 8, &c.EP[0][0]);
    c.mark = o.HMN;
    Hftbl g{};
    // If the group record cannot be read, the opening keeps its own corners.
    if (o.HMN != 0 && read_record(F_HFTBL, o.group, wfc_rcnt(F_HFTBL), g)) {
      for (int j = 0; j < std::min<int>(g.count, kHftblMembers); ++j) {
        const int cx = g.cell[j][0], cy = g.cell[j][1], cz = g.cell[j][2], slot = g.slot[j];
        // The group lists this opening as well; it is passed over because its corners are the
        // starting value.
        if (cx == x && cy == y && cz == s && slot == i) continue;
        if (!segment_cell(cx, cy, cz)) continue;
        const WlElm& me = wst_main_element(cx, cy, cz);
        if (slot >= openings_of(me)) continue;
        const OlstEntry& mo = me.OLST[slot];
        const int pm = d == 0 ? cx : cy;
        // A part at the same position along the line, on whatever level, widens the opening to the
        // union of both: 1000 to 2000 with 1500 to 2500 gives 1000 to 2500.
        if (pm == p) {
          const uint16_t l = std::min(c.EP[kBL][kU], mo.EP[kBL][kU]), r = std::max(c.EP[kBR][kU], mo.EP[kBR][kU]);
          c.EP[kBL][kU] = c.EP[kTL][kU] = l;
          c.EP[kBR][kU] = c.EP[kTR][kU] = r;
        } else if (pm > p) {
          // The group goes on in a later cell, so the opening is drawn out to this cell's right
          // edge, and the later part's mark replaces its own.
          c.EP[kBR][kU] = c.EP[kTR][kU] = static_cast<uint16_t>(el.PT[1][0]);
          c.mark = mo.HMN;
        } else {
          // The group began in an earlier cell, so the opening starts at this cell's left edge;
          // the mark stays.
          c.EP[kBL][kU] = c.EP[kTL][kU] = static_cast<uint16_t>(el.PT[0][0]);
        }
        // Heights are joined only with parts on the same level. A part on another level changes
        // the horizontal extent alone.
        if (cz == s) {
          const uint16_t b = std::min(c.EP[kBL][kV], mo.EP[kBL][kV]), t = std::max(c.EP[kTL][kV], mo.EP[kTL][kV]);
          c.EP[kBL][kV] = c.EP[kBR][kV] = b;
          c.EP[kTL][kV] = c.EP[kTR][kV] = t;
        }
      }
    }
    out.push_back(c);
  }
  return out;
}

WstOpening end_opening(const uint16_t (&ep)[4][2]) {
  WstOpening o;
  // The flag tells build_cell that this end of the wall is settled, so it does not search the
  // neighbour cell.
  o.flag = 1;
  o.top_right_u = ep[kTR][kU];
  o.top_v = ep[kTR][kV];
  o.bottom_right_u = ep[kBR][kU];
  o.bottom_v = ep[kBR][kV];
  return o;
}

// The next cell along the line from position p by two positions in direction dir, past cells
// merged away; false when the walk leaves the line.
bool walk(int d, int index, int s, int p, int dir, int length, int& x, int& y) {
  for (;;) {
    // Steps of two go from segment to segment over the node between them. With a length of 9,
    // position 5 may step to 7, but 7 stops; going back, 3 may step to 1, and 1 stops.
    if (dir < 0 ? p < 3 : p >= length - 3) return false;
    p += 2 * dir;
    x = d == 0 ? p : index;
    y = d == 0 ? index : p;
    if (!merged(x, y, s)) return true;
  }
}

// ---- Geometry ----

void geometry(WstMember& m, const WlElm& el, const ElmPiece& pc, int x, int y, int s, int d) {
  // Fills the four corners of the member in the line's own plane. Horizontal values come from the
  // piece's ends MP and EP, heights from a base height T, the slope of the element's top edge and
  // the level drops.
  const WstState& st = g_wst;
  const int nz = calc_nz();
  // The nodes are taken from the level below and the one above it. Level 0 has none below, so it
  // uses itself and level 1.
  const int lv = s > 0 ? s - 1 : s;
  double a[3], b[3], up[3];
  const int sx = d == 0 ? x - 1 : x, sy = d == 0 ? y : y - 1;  // the start node
  const int ex = d == 0 ? x + 1 : x, ey = d == 0 ? y : y + 1;
  node_point(sx, sy, lv, a);
  node_point(ex, ey, lv, b);
  node_point(sx, sy, lv + 1, up);
  const int along = d == 0 ? 0 : 1, across = 1 - along;
  // The first angle is the line's direction in plan, 0 when it runs straight along its axis. The
  // second is the lean of the start node's upright, 90 when it stands vertical.
  const double a1 = wst_direction(b[along] - a[along], b[across] - a[across]);
  const double a2 = wst_direction(up[across] - a[across], up[2] - a[2]);

  // The slope ends up from -90 up to, but not including, 270 degrees: an edge falling by 10
  // degrees gives -10, first turned into 350 and then back.
  double theta = std::atan2(static_cast<double>(el.PT[2][1] - el.PT[3][1]), static_cast<double>(el.PT[2][0] - el.PT[3][0])) * kWstMainDegree;
  if (theta < 0) theta += 360.0;
  if (theta >= 270.0) theta -= 360.0;

  // In the first two branches T equals B, so the lean correction below changes nothing. Only
  // girders of the top level take two separate node heights.
  int32_t T = 0, B = 0;
  if (m.wall()) {
    T = B = el.PT[4][0];
  } else if (s < nz - 1) {
    T = B = segment_cell(x, y, s + 1) ? wst_main_element(x, y, s + 1).PT[4][0] : 0;
  } else {
    double top[3], bottom[3];
    node_point(sx, sy, s, top);
    node_point(sx, sy, s - 1, bottom);
    T = to_int(top[2]);
    B = to_int(bottom[2]);
  }
  // A lean angle of 0 or 180 degrees has no height: the top stays where it is.
  const double sin2 = std::sin(a2 * kWstMainRadian);
  // The rise is turned into the length along the leaning plane: a rise of 3000 at 30 degrees has a
  // sine of 0.5 and gives 6000, while at 90 degrees it stays 3000.
  if (std::fabs(sin2) >= kFlatSine) T = B + to_int(static_cast<double>(T - B) / sin2);

  const int32_t MP = pc.MP, EP = pc.EP, D = pc.OT[1];
  const double tn = std::tan(theta * kWstMainRadian);
  // Fm and He are the rise of the sloping edge at the piece's two ends. Dv is the depth measured
  // vertically: a depth of 500 on a 45 degree slope takes 707.
  const int32_t Fm = round_int(tn * MP), He = round_int(tn * EP), Dv = round_int(D / std::cos(theta * kWstMainRadian));
  // A wall's top is tilted about its middle, so each end moves by the rise over half its length:
  // length 2000 with a tangent of 0.1 gives 100 down on the left and 100 up on the right.
  const int32_t Lh = round_int(tn * ((EP - MP) / 2));
  const auto drop = [&](int level) { return level >= 0 && level < static_cast<int>(st.drops[d].size()) ? st.drops[d][static_cast<size_t>(level)] : 0; };
  // The lowest level has no level below: its walls take no drop there.
  const int32_t drop_t = drop(s), drop_b = m.wall() ? drop(s - 1) : drop(s);
  const int32_t origin = d == 0 ? el.O_PT[0] : el.O_PT[1];
  const int32_t shift = el.PT[0][0] - el.PT[3][0];
  const double ca = std::cos(a1 * kWstMainRadian);

  WtElm& w = m.wt_elm;
  const bool wall = m.wall();
  // A wall rises from T by its depth, while a girder hangs below T. With T 3000, depth 600, no
  // slope and a drop of 50, the girder lies between 2350 and 2950.
  w.wza[WtElm::L_D][1] = (wall ? T : T + Fm - Dv) - drop_b;
  w.wza[WtElm::R_D][1] = (wall ? T : T + He - Dv) - drop_b;
  w.wza[WtElm::R_U][1] = (wall ? T + D + Lh : T + He) - drop_t;
  w.wza[WtElm::L_U][1] = (wall ? T + D - Lh : T + Fm) - drop_t;
  // Positions along the element are projected onto the grid axis by the plan angle, so 1000 at 60
  // degrees becomes 500. write_line divides by the same cosine to get the true length back.
  w.wza[WtElm::L_D][0] = w.wza[WtElm::L_U][0] = to_int(MP * ca) + origin - shift;
  w.wza[WtElm::R_D][0] = w.wza[WtElm::R_U][0] = to_int(EP * ca) + origin - shift;
  w.top_drop = drop_t;
  w.bottom_drop = drop_b;
  w.plan_angle = a1;
  w.lean_angle = a2;
  m.plan_angle = a1;
  m.lean_angle = a2;
  m.slope = theta;
}

// ---- Members of a cell ----

KwKjc g_column;  // the load-record buffers of the member being built
KwKjg g_girder;

// The members of the live segment cell at position p of the line. -1 when a load record
// cannot be read.
int build_cell(WstLine& line, int s, int f, int p, int x, int y, int length) {
  const WstState& st = g_wst;
  const CalcModel& model = calc_model();
  const int d = line.direction;
  WlElm& el = wst_main_element(x, y, s);
  // Widened openings are used for matches inside this cell. The neighbour searches further down
  // read the stored corners directly.
  const std::vector<CellOpening> ops = cell_openings(el, x, y, s, d, p);
  const int n = elm_pieces(&el);
  WstFloor& floor = line.floors[static_cast<size_t>(f)];
  for (int k = 0; k < n; ++k) {
    const ElmPiece& pc = el.ELM[k];
    if (!wst_is_member(pc.P, s)) continue;
    // Both buffers are emptied for each member, so that no load values of the previous one remain.
    g_column = KwKjc{};
    g_girder = KwKjg{};
    WstMember m;
    m.kind = wst_member_kind(pc.P);
    if (m.wall()) {
      if (!read_record(F_KW_KJC, pc.FRD, model.kicnt.COL_LOADS, g_column)) {
        wst_main_fail(kWstMainErrRead, x, y, s);
        wfc_logf("<<< Error >>> WFC_READ( F_KW_KJC, REC[%3d] )\n", pc.FRD);
        wfc_logf("              REC=ELMS(%d,%d,%d)->elm[%d].frd=%d\n", x, y, s, k, pc.FRD);
        return -1;
      }
      // An opening bounds the wall on the left when its right edge lies exactly at the piece's
      // start, so an opening from 1000 to 2000 goes with a piece starting at 2000. The first match
      // is taken.
      for (const CellOpening& o : ops)
        if (o.EP[kBR][kU] == pc.MP) {
          m.left = end_opening(o.EP);
          break;
        }
      for (const CellOpening& o : ops)
        if (o.EP[kBL][kU] == pc.EP) {
          m.right = end_opening(o.EP);
          break;
        }
      int cx = 0, cy = 0;
      // Only the cell's first piece touches the previous cell. Its last piece must carry the
      // opening mark, and the opening must end exactly where that piece ends.
      if (!m.left.flag && k == 0 && walk(d, line.index, s, p, -1, length, cx, cy) && segment_cell(cx, cy, s)) {
        const WlElm& pe = wst_main_element(cx, cy, s);
        const int np = elm_pieces(&pe);
        if (np > 0 && (pe.ELM[np - 1].P & wst_flag::opening_on))
          for (int i = 0; i < openings_of(pe); ++i)
            if (pe.OLST[i].EP[kBR][kU] == pe.ELM[np - 1].EP) {
              m.left = end_opening(pe.OLST[i].EP);
              break;
            }
      }
      // The mirror case: the cell's last piece looks at the first piece of the next cell, whose
      // opening must begin at that piece's start.
      if (!m.right.flag && k == n - 1 && walk(d, line.index, s, p, 1, length, cx, cy) && segment_cell(cx, cy, s)) {
        const WlElm& ne = wst_main_element(cx, cy, s);
        if (elm_pieces(&ne) > 0 && (ne.ELM[0].P & wst_flag::opening_on))
          for (int i = 0; i < openings_of(ne); ++i)
            if (ne.OLST[i].EP[kBL][kU] == ne.ELM[0].MP) {
              m.right = end_opening(ne.OLST[i].EP);
              break;
            }
      }
    }
    m.load_record = pc.FRD;
    if (m.girder()) {
      m.girder_line = pc.GL_REC;
      // A girder finds its load record through its girder line, not through the piece. Without a
      // valid line the number is -1, read_record refuses it, and the build stops with a read
      // error.
      m.load_record = model.glms && pc.GL_REC >= 0 && pc.GL_REC < model.gl_count ? model.glms[pc.GL_REC].FRD : -1;
      if (!read_record(F_KW_KJG, m.load_record, model.kicnt.GIR_LOADS, g_girder)) {
        wst_main_fail(kWstMainErrRead, x, y, s);
        wfc_logf("<<< Error >>> WFC_READ( F_KW_KJG, REC[%3d] )\n", m.load_record);
        return -1;
      }
      if (st.mode == 1) sec_girder(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s), k, m.kw_gost);
    }
    std::copy(pc.OT, pc.OT + 3, m.section);
    // Only the side widths are set here: the first piece takes the left one, the last the right
    // one, and a single piece both. write_line adds the length between the corners.
    m.wt_elm.length = (k == 0 ? el.WSID[0] : 0) + (k == n - 1 ? el.WSID[1] : 0);
    // SP is 1 when the piece of the same number in the cell below is a foundation piece. The count
    // check keeps k within that cell's pieces.
    if (s > 0 && segment_cell(x, y, s - 1)) {
      const WlElm& below = wst_main_element(x, y, s - 1);
      m.wt_elm.SP = k < elm_pieces(&below) && (below.ELM[k].P & wst_kind::foundation) ? 1 : 0;
    }
    m.HIRG = pc.INFL_H;
    m.flags = pc.P;
    m.position = static_cast<int16_t>(p);
    if (m.wall()) {
      m.wt_elm.N_T = g_column.N_T;
      m.wt_elm.N_S = g_column.N_S;
    }
    // Each member starts with one joint naming the cell and piece it came from. write_line uses
    // the joints to find its way back to the model's elements.
    m.wtjt.push_back(Wtjt{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(s), static_cast<int16_t>(k), {}});
    geometry(m, el, pc, x, y, s, d);
    floor.members.push_back(std::move(m));
    // This count is provisional; wst_build_line counts again after joining, when some members may
    // be marked removed.
    ++floor.count;
  }
  return 0;
}

// ---- Writing a line ----

int32_t record_link(const WstLine& line, int f, int16_t link) {
  const auto rec = [&](int floor, int n) -> int32_t {
    if (!valid_floor(floor)) return -1;
    const auto& ms = line.floors[static_cast<size_t>(floor)].members;
    return n >= 1 && n <= static_cast<int>(ms.size()) ? ms[static_cast<size_t>(n - 1)].record : -1;
  };
  if (link > 0) return rec(f, link) + 1;
  if (link < 0) return -(rec(f + 1, -link) + 1);
  return 0;
}

// The steps depend on each other: joints come first because an element stores its first joint's
// number, and all record numbers are given out before any element is written.
void write_line(WstLine& line) {
  WstState& st = g_wst;
  const int d = line.direction;
  // Joints, and the bearing-wall mark on the pieces of every wall that is not slender.
  for (size_t f = 0; f < line.floors.size(); ++f) {
    auto& ms = line.floors[f].members;
    for (size_t i = 0; i < ms.size(); ++i) {
      WstMember& m = ms[i];
      if (m.removed || (m.flags & wst_flag::excluded) || m.wtjt.empty()) continue;
      // Must come before the loop, while the counter still points at this member's first joint.
      // With the counter at 10 and three joints, the member gets 10 and the next one starts at 13.
      wt_set_first_joint(m.wt_elm, st.joints);
      for (size_t j = 0; j < m.wtjt.size(); ++j) {
        if (wfc_writ(F_WTJT, st.joints, 1, &m.wtjt[j]) == -1) {
          wst_main_fail(kWstMainErrWrite, -1, 0, 0);
          wfc_logf("Error wfc_writ( F_WTJT, REC[%3d], 1, &fl_atm[%2d].wk_atm[%2d].wtjt[%d] )\n", st.joints,
                   static_cast<int>(f), static_cast<int>(i), static_cast<int>(j));
          return;
        }
        ++st.joints;
        const Wtjt& t = m.wtjt[j];
        // The mark goes into the model's shared elements, not into the member, so it outlasts this
        // line. All pieces joined into the wall receive it.
        if (m.wall() && !m.slender() && segment_cell(t.x, t.y, t.level) && t.piece >= 0 && t.piece < kWlElmPieces)
          wst_main_element(t.x, t.y, t.level).ELM[t.piece].P |= wst_flag::bearing_wall;
      }
    }
  }
  WtCtl ctl{};
  for (WstFloor& floor : line.floors)
    for (WstMember& m : floor.members) {
      if (m.removed) continue;
      if (m.wall()) {
        m.wt_elm.member_number = st.walls++;
        ++ctl.walls;
      } else {
        // A foundation girder gets no end forces of the frame (KW_FOG): it takes no record
        // number, so that no reader finds another member's forces, or a gap, under its name.
        m.wt_elm.member_number = (m.kind & wst_kind::foundation) ? -1 : st.beams++;
        // Foundation girders still count in the line's total, although they have no number.
        ++ctl.beams;
      }
    }
  ctl.direction = static_cast<uint8_t>(d);
  // Lines lie at odd grid indexes, so halving numbers them from 0: index 1 gives 0, 3 gives 1, 5
  // gives 2.
  ctl.line = static_cast<uint8_t>(line.index / 2);
  ctl.floors = static_cast<uint8_t>(st.floors);
  ctl.first_record = st.elm_records;
  if (wfc_writ(F_WT_CTL, st.lines, 1, &ctl) == -1) {
    wst_main_fail(kWstMainErrWrite, -1, 0, 0);
    wfc_logf("Error wfc_writ( F_WT_CTL, REC[%3d], 1, &wt_ctl )\n", st.lines);
    return;
  }
  // A link may point to the floor above, which is written later, so its number must be known
  // beforehand. This loop must skip the same members in the same order as the writing loop, or the
  // numbers would no longer match the records.
  int32_t next = st.elm_records;
  for (WstFloor& floor : line.floors)
    for (WstMember& m : floor.members)
      if (!m.removed) m.record = next++;

  int inflections = 0;
  for (size_t f = 0; f < line.floors.size(); ++f) {
    WstFloor& floor = line.floors[f];
    // Counts only the members that are written, so positions have no gaps where a member was
    // removed.
    int position = 0;
    for (size_t i = 0; i < floor.members.size(); ++i) {
      WstMember& m = floor.members[i];
      if (m.removed) continue;
      WtElm& w = m.wt_elm;
      w.direction = static_cast<uint8_t>(d);
      w.line = static_cast<uint8_t>(line.index / 2);
      w.floor = static_cast<uint8_t>(f);
      wt_set_position(w, position++);
      w.TAU = floor.TAU;
      w.thickness = m.section[2];
      const double ca = std::cos(m.plan_angle * kWstMainRadian);
      // Adds to the side widths already in length. Corners 500 apart at a plan angle of 60 degrees
      // give 1000, and the half rounds to the nearest whole number.
      w.length += to_int((w.wza[WtElm::R_D][0] - w.wza[WtElm::L_D][0]) / ca + 0.5);
      // Wall sections wait until here because sec_column needs the finished length; girder
      // sections were made in build_cell.
      if (st.mode == 1 && m.wall()) {
        char label[kMemberLabelSize];
        const Wtjt& t = m.wtjt.front();
        member_label(t.x, t.y, t.level, t.piece, label);
        sec_column(label, w.length, w.thickness, m.kw_gost);
        m.kw_gost.line = static_cast<int16_t>(line.index / 2);
        m.kw_gost.direction = static_cast<int16_t>(d);
        m.kw_gost.storey = static_cast<int16_t>(f);
      }
      // A thickness of 150 and a length of 2000 give 0.3.
      w.area = static_cast<float>(static_cast<double>(w.thickness) * w.length / 1000000.0);
      w.left_height = static_cast<int16_t>(w.wza[WtElm::L_U][1] - w.wza[WtElm::L_D][1]);
      w.right_height = static_cast<int16_t>(w.wza[WtElm::R_U][1] - w.wza[WtElm::R_D][1]);
      // The slender test comes first, since a slender member may be a wall as well.
      w.kind = m.slender() ? kWtElmNarrow : m.wall() ? kWtElmWall : kWtElmGirder;
      if (m.wall()) {
        // D1 and D2 are the ends of the member's axis. A wall's runs upright through its middle,
        // with both ends sharing the mean of the upper corners: 0 and 2000 give 1000.
        w.D1[0] = w.D2[0] = (w.wza[WtElm::L_U][0] + w.wza[WtElm::R_U][0]) / 2;
        w.D1[1] = (w.wza[WtElm::L_D][1] + w.wza[WtElm::R_D][1]) / 2;
        w.D2[1] = (w.wza[WtElm::L_U][1] + w.wza[WtElm::R_U][1]) / 2;
      } else if (m.kind & wst_kind::foundation) {
        w.D1[0] = w.D1[1] = w.D2[0] = w.D2[1] = 0;
      } else {
        // A girder's axis follows its top edge from the left corner to the right one.
        w.D1[0] = w.wza[WtElm::L_U][0], w.D1[1] = w.wza[WtElm::L_U][1];
        w.D2[0] = w.wza[WtElm::R_U][0], w.D2[1] = w.wza[WtElm::R_U][1];
      }
      wt_set_left_link(w, record_link(line, static_cast<int>(f), m.links[wst_link::left_support]));
      wt_set_right_link(w, record_link(line, static_cast<int>(f), m.links[wst_link::right_support]));
      // These two links are stored as they are, without the change to record numbers that the
      // support links get.
      w.left_beam = m.links[wst_link::top_left];
      w.right_beam = m.links[wst_link::bottom_right];
      w.joint_count = static_cast<int16_t>(m.wtjt.size());
      // A value given for the member itself goes before the floor's table value and is reported as
      // a warning.
      if (m.HIRG != 0.0f) {
        w.HAN = m.HIRG;
        warn_set(kInflectionSlot, ++inflections);
        wfc_logf("Warning ：Floor[%3d] Pos[%3d] 部材別反曲点[%f]\n", static_cast<int>(f), static_cast<int>(i), m.HIRG);
      } else {
        const std::vector<float>& han = st.han[d];
        w.HAN = f < han.size() ? han[f] : 0.0f;
      }
      if (wfc_writ(F_WT_ELM, st.elm_records, 1, &w) == -1) {
        wst_main_fail(kWstMainErrWrite, -1, 0, 0);
        wfc_logf("Error wfc_writ( F_WT_ELM, REC[%3d], 1, &fl_atm[%2d].wk_atm[%2d].wt_elm )\n", st.elm_records,
                 static_cast<int>(f), static_cast<int>(i));
        return;
      }
      ++st.elm_records;
    }
  }
}

// The progress line of a line: X-direction lines are named by their Y grid line.
void progress(int d, int index) {
  char text[64];
  std::snprintf(text, sizeof text, d == 0 ? "+++ 通り番号：Ｙ[%2d] +++\n" : "+++ 通り番号：Ｘ[%2d] +++\n", index / 2 + 1);
  calc_progress(text);
}

// Floors without a table, or with one too short, give 0, so callers need no check of their own.
float line_tau(int table, int n) {
  const auto& t = g_wst.nezi_tau;
  if (table < 0 || table >= static_cast<int>(t.size())) return 0.0f;
  const auto& v = t[static_cast<size_t>(table)];
  return n >= 0 && n < static_cast<int>(v.size()) ? v[static_cast<size_t>(n)] : 0.0f;
}

// The start: the floor count, the tables read once, the tables of the model deleted. False
// after a reported failure.
bool start(int mode) {
  WstState& st = g_wst;
  const int nz = calc_nz();
  st.mode = mode;
  // The top level's storey number fixes the floor count: storey 3 at the top means floors 0 to 3.
  st.floors = nz > 0 ? storey_of(nz - 1) + 1 : 0;
  const size_t floors = static_cast<size_t>(std::max(st.floors, 0));
  std::vector<int32_t> capacity;
  if (!allocate(capacity, floors, "kjcnt")) return false;
  Wkibo wkibo{};
  if (wfc_rcnt(F_WKIBO) < 1 || wfc_read(F_WKIBO, 0, 1, &wkibo) == -1) {
    wst_main_fail(kWstMainErrRead, -1, 0, 0);
    wfc_logf("<<< Error >>> WFC_READ( F_WKIBO, REC[%3d] )\n", 0);
    return false;
  }
  if (mode == 1) {
    // Each direction has one more line than spans, so 4 and 3 spans give 5 + 4 = 9 values for a
    // storey.
    const int L = wkibo.spans_x + wkibo.spans_y + 2;
    if (!allocate(st.nezi_tau, floors, "spn_nezi")) return false;
    int32_t rec = 0;
    for (int j = st.floors - 1; j >= 1; --j) {
      const int f = storey_of(j);
      std::vector<float> tau;
      if (!allocate(tau, static_cast<size_t>(std::max(L, 0)), "spn_nezi")) return false;
      // The record number is not reset between storeys: the table is one run of L records for each
      // storey, from the top down.
      for (int n = 0; n < L; ++n, ++rec) {
        KwNezi r{};
        if (rec >= wfc_rcnt(F_KW_NEZI) || wfc_read(F_KW_NEZI, rec, 1, &r) == -1) {
          wst_main_fail(kWstMainErrRead, -1, 0, 0);
          wfc_logf("<<< Error >>> WFC_READ( F_KW_NEZI, REC[%3d] )\n", rec);
          return false;
        }
        tau[static_cast<size_t>(n)] = r.TAU;
      }
      if (valid_floor(f)) st.nezi_tau[static_cast<size_t>(f)] = std::move(tau);
    }
  }
  for (int d = 0; d < 2; ++d)
    if (!allocate(st.drops[d], static_cast<size_t>(nz), "kouzou")) return false;
  for (int i = 0; i < nz; ++i) {
    Wkouzsn r{};
    // The table is stored from the top down: with 5 levels, level 0 is in record 4 and level 4 in
    // record 0.
    const int rec = nz - 1 - i;
    if (rec >= wfc_rcnt(F_WKOUZSN) || wfc_read(F_WKOUZSN, rec, 1, &r) == -1) {
      wst_main_fail(kWstMainErrRead, -1, 0, 0);
      wfc_logf("<<< Error >>> WFC_READ( F_WKOUZSN, REC[%3d] )\n", rec);
      return false;
    }
    st.drops[0][static_cast<size_t>(i)] = r.hang_x;
    st.drops[1][static_cast<size_t>(i)] = r.hang_y;
  }
  // Filled by level but read by floor in write_line, so it is sized for the larger of the two
  // counts.
  for (int d = 0; d < 2; ++d)
    if (!allocate(st.han[d], std::max<size_t>(static_cast<size_t>(nz), floors), "han_i")) return false;
  for (int j = 1; j < nz; ++j) {
    HanI r{};
    // Also from the top down, but shifted by one: with 5 levels, level 1 is in record 4 and level
    // 4 in record 1. Level 0 is not read and stays 0.
    const int rec = nz - j;
    if (rec >= wfc_rcnt(F_HAN_I) || wfc_read(F_HAN_I, rec, 1, &r) == -1) {
      wst_main_fail(kWstMainErrRead, -1, 0, 0);
      wfc_logf("<<< Error >>> WFC_READ( F_HAN_I, REC[%3d] )\n", rec);
      return false;
    }
    st.han[0][static_cast<size_t>(j)] = r.HAN[0];
    st.han[1][static_cast<size_t>(j)] = r.HAN[1];
  }
  // The old results go only after all required input has been read, so a start that fails earlier
  // leaves them in place. The counters then begin at 0 to match the emptied tables.
  for (int16_t id : {F_WT_CTL, F_WT_ELM, F_KW_FOG, F_KW_FOW, F_WTJT, F_KW_GOSTC, F_KW_GOSTG}) wfc_del(id);
  st.lines = st.elm_records = st.joints = st.walls = st.beams = 0;
  // The model's values stand unless the table has a record of its own.
  st.jis = calc_model().jis_k;
  if (wfc_rcnt(F_JIS_K) > 0) wfc_read(F_JIS_K, 0, 1, &st.jis);
  return true;
}

}  // namespace

WstState& wst_state() { return g_wst; }

void wst_reset() { g_wst = WstState{}; }

// Reduces the flags to the kind bits. The wall bit is dropped for foundation, excluded and
// not-a-wall pieces, while girder and foundation bits pass unchanged; a result of 0 means no
// member.
uint32_t wst_member_kind(uint32_t flags) {
  uint32_t kind = 0;
  if ((flags & wst_kind::wall) && !(flags & (wst_kind::foundation | wst_flag::not_a_wall | wst_flag::excluded)))
    kind |= wst_kind::wall;
  return kind | (flags & (wst_kind::girders | wst_kind::foundation));
}

bool wst_is_member(uint32_t flags, int s) {
  const uint32_t kind = wst_member_kind(flags);
  if (kind == 0 || (flags & (wst_flag::end_markers | wst_flag::excluded))) return false;
  // Girders of a level that shares its storey with the level above belong to that level.
  if ((kind & wst_kind::girders) && !(kind & wst_kind::foundation) && s + 1 < calc_nz() && storey_of(s + 1) == storey_of(s))
    return false;
  return true;
}

// Gives the angle in degrees from 0 up to 360, or -1 when both differences are 0. Axes and
// diagonals are returned as exact values, free of atan2's rounding.
double wst_direction(double du, double dv) {
  if (du == 0 && dv > 0) return 90.0;
  if (du == 0 && dv < 0) return 270.0;
  if (dv == 0 && du > 0) return 0.0;
  if (dv == 0 && du < 0) return 180.0;
  if (du == 0 && dv == 0) return -1.0;
  if (std::fabs(du) == std::fabs(dv)) {
    if (du > 0) return dv > 0 ? 45.0 : 315.0;
    return dv > 0 ? 135.0 : 225.0;
  }
  // atan2 is negative below the axis, so a full turn is added: (1, -2) gives -63.43 and then
  // 296.57.
  double a = std::atan2(dv, du) * kWstMainDegree;
  if (dv < 0) a += 360.0;
  return a;
}

void wst_sort_floor(WstFloor& floor) {
  const int n = static_cast<int>(floor.members.size());
  if (n < 2) return;
  // The sorts move the members' places, and each member moves once, at the end: a member is
  // hundreds of bytes. Places swap as the members would, so equal keys keep the same order.
  std::vector<int> order(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) order[static_cast<size_t>(k)] = k;
  const std::vector<WstMember>& m = floor.members;
  wst_qsort(order, 0, n - 1, [&m](int k) { return m[static_cast<size_t>(k)].wt_elm.wza[WtElm::L_D][1]; });
  // The later sort has the last word, so members end up ordered by the position of their lower
  // left corner; the height sort before it matters only among equal positions.
  wst_qsort(order, 0, n - 1, [&m](int k) { return m[static_cast<size_t>(k)].wt_elm.wza[WtElm::L_D][0]; });
  std::vector<WstMember> sorted;
  sorted.reserve(static_cast<size_t>(n));
  for (int k : order) sorted.push_back(std::move(floor.members[static_cast<size_t>(k)]));
  floor.members = std::move(sorted);
}

// Takes one line from the model to its written tables. Returns -1 when memory or a load record
// fails, before anything of this line has been written.
int wst_build_line(int d, int index) {
  WstState& st = g_wst;
  const int nz = calc_nz();
  const int length = d == 0 ? calc_nx() : calc_ny();
  progress(d, index);
  WstLine line;
  line.direction = d;
  line.index = index;
  line.mode = st.mode;
  line.floors.resize(static_cast<size_t>(std::max(st.floors, 0)));
  for (int s = 0; s < nz; ++s) {
    const int f = storey_of(s);
    // Lines are numbered through both directions, so the number picks the column directly: after 5
    // X-direction lines, the first Y-direction line reads column 5. Tables are counted from the
    // top: with 4 floors, floor 1 uses table 3. Floor 0 stays 0.
    if (valid_floor(f)) line.floors[static_cast<size_t>(f)].TAU = st.mode == 1 && f > 0 ? line_tau(st.floors - f, st.lines) : 0.0f;
  }
  // The first pass counts the members of every floor, so each floor's array is had at once.
  std::vector<size_t> capacity(line.floors.size());
  for (int s = 0; s < nz; ++s)
    for (int p = 0; p < length; ++p) {
      const int x = d == 0 ? p : index, y = d == 0 ? index : p, f = storey_of(s);
      if (!valid_floor(f) || !live_segment(x, y, s)) continue;
      // The tests here must match those of the second pass and build_cell, or the reserved sizes
      // would be wrong.
      const WlElm& el = wst_main_element(x, y, s);
      for (int k = 0; k < elm_pieces(&el); ++k)
        if (wst_is_member(el.ELM[k].P, s)) ++capacity[static_cast<size_t>(f)];
    }
  try {
    for (size_t f = 0; f < line.floors.size(); ++f) line.floors[f].members.reserve(capacity[f]);
  } catch (const std::bad_alloc&) {
    wst_main_fail(kWstMainErrMemory, -1, 0, 0);
    wfc_logf("wk_atm Malloc Error\n");
    return -1;
  }
  for (int s = 0; s < nz; ++s)
    for (int p = 0; p < length; ++p) {
      const int x = d == 0 ? p : index, y = d == 0 ? index : p, f = storey_of(s);
      if (!valid_floor(f) || !live_segment(x, y, s)) continue;
      if (build_cell(line, s, f, p, x, y, length) != 0) return -1;
    }
  for (WstFloor& floor : line.floors) wst_sort_floor(floor);
  wst_join_line(line);
  for (WstFloor& floor : line.floors) {
    // Removed members stay in the array and are only marked, so the count can be smaller than the
    // array; later steps have to skip them.
    floor.count = static_cast<int16_t>(std::count_if(floor.members.begin(), floor.members.end(), [](const WstMember& m) { return !m.removed; }));
    wst_sort_floor(floor);
  }
  wst_transfer_check(line);
  write_line(line);
  // Comes after write_line, which gives the members the numbers and lengths they are known by.
  if (st.mode == 1) wst_end_forces(line);
  // Raised last, because the line's number is used above for its TAU column and its control
  // record.
  ++st.lines;
  return 0;
}

// Returns -1 only when the start fails.
int wst_main(int mode) {
  wst_reset();
  if (!start(mode)) {
    wst_reset();
    return -1;
  }
  // X-direction lines must come first, since the TAU columns and the running record numbers follow
  // this order. Step 2 visits the odd indexes, where the lines lie.
  for (int index = 1; index < calc_ny(); index += 2)
    if (wst_build_line(0, index) != 0) break;
  for (int index = 1; index < calc_nx(); index += 2)
    if (wst_build_line(1, index) != 0) break;
  // The mode is kept aside because the reset wipes it. The state is released before wte_main runs.
  const bool stress = g_wst.mode == 1;
  wst_reset();
  if (stress) wte_main(0);
  return 0;
}
