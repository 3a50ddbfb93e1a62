// Member drawing: the boxes of walls, openings, beams, small beams, cantilever beams and
// footings.
#include "input/mdr_draw.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/scr_screen.h"
#include "input/ses_model.h"

namespace {

constexpr double kMdrDrawDegree = 0.017453292519943295;
constexpr double kToDegrees = 57.29577951308232;
constexpr double kMinCos = 0.01;       // below this a beam runs across the frame: depth kept
constexpr int32_t kMiddle = 9999999;   // load-point distance: the middle of the piece
constexpr int16_t kFootingColour = 7;  // palette colours of the foundation piece and its marks
constexpr int16_t kMdrDrawMarkColour = 1;

// Each row starts with 5, the number of corner indices after it; the last repeats the first to
// close the face. Corners 0 to 3 and 4 to 7 form two opposite sides, so callers must fill the
// points in that order.
const int16_t kBoxFaces[6][6] = {{5, 0, 3, 2, 1, 0}, {5, 4, 5, 6, 7, 4}, {5, 0, 1, 5, 4, 0},
                                 {5, 2, 3, 7, 6, 2}, {5, 1, 2, 6, 5, 1}, {5, 0, 4, 7, 3, 0}};

int32_t g_last_start[3];  // mdr_wall_start_point's last result

// A box of eight points drawn at once (a queue of 24 edges needs two flushes at most).
void draw_box(const int32_t points[8][3], int16_t sign) {
  // sign belongs to the order of the points: listing them the other way round reverses the faces,
  // and the sign has to change with it.
  BoxModel m;
  mdr_init_box_model(&m);
  m.orientation = sign;
  std::memcpy(m.point, points, sizeof m.point);
  v3d_draw_model(&m);
  v3d_flush();
}

// The member's end line at level with shifts of cell (x, y, shift_level) moved by the face
// offset of the given flag; false when a node is missing.
bool member_line(const int16_t cell[3], int level, int shift_level, uint32_t face_flag, int32_t seg[6]) {
  // level picks the nodes and shift_level the shifts, but the flag and face offset come from cell
  // itself. So a wall's lower edge, taken one level down, moves by the same offset as its upper
  // edge.
  if (!mdr_segment_line(cell, level, shift_level, seg)) return false;
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const WSeg* w = pld_segment(cell[0], cell[1], cell[2]);
  if (c && w && (c->flags & face_flag)) {
    const int32_t f = face_flag == segment_flag::wall_face ? w->wall_face : w->beam_face;
    // +f moves a line along x towards +y, -f one along y towards +x.
    geo_offset_seg(seg, mdr_along_x(cell) ? f : -f, seg);
  }
  return true;
}

void rotate(double angle, const int32_t pivot[3], int n, int32_t points[][3], int u, int v) {
  // A positive angle turns from axis u towards axis v: with x and y, 90 degrees takes a point 1000
  // along x from the pivot to 1000 along y. Points are turned in place, so du and dv are both read
  // before either is written.
  const double a = angle * kMdrDrawDegree, c = std::cos(a), s = std::sin(a);
  for (int i = 0; i < n; ++i) {
    const double du = points[i][u] - pivot[u], dv = points[i][v] - pivot[v];
    const double nu = pivot[u] + du * c - dv * s, nv = pivot[v] + du * s + dv * c;
    points[i][u] = static_cast<int32_t>(std::trunc(nu + 0.5));
    points[i][v] = static_cast<int32_t>(std::trunc(nv + 0.5));
  }
}

// An angle of 1 degree or less either way counts as none.
double beyond_one_degree(double a) { return a >= -1 && a <= 1 ? 0 : a; }

// Depth as the frame shows a sloping beam: its vertical depth, unless it runs across the
// frame (where the division would blow up).
int32_t frame_depth(int32_t h, const int32_t seg[6]) {
  const uint8_t view = v3d_state().scene.view_kind;
  if (view != v3d_view::frame_x && view != v3d_view::frame_y) return h;
  const double run = view == v3d_view::frame_x ? seg[3] - seg[0] : seg[4] - seg[1];
  const double c = std::cos(std::atan2(static_cast<double>(seg[5] - seg[2]), run));
  if (std::fabs(c) < kMinCos) return h;
  // The box is lowered straight down, so a depth square to the slope grows by 1 / cos: a run of
  // 4000 with a rise of 3000 has cos 0.8, and 600 becomes 750.
  return static_cast<int32_t>(h / c);
}

}  // namespace

// Meaningful for segment cells only: a node has an odd y as well.
bool mdr_along_x(const int16_t cell[3]) { return (cell[1] & 1) != 0; }

bool mdr_segment_line(const int16_t cell[3], int level, int shift_level, int32_t seg[6]) {
  const int16_t x = cell[0], y = cell[1];
  const bool ax = mdr_along_x(cell);
  const PSeg* s = ax ? pld_node(x - 1, y, level) : pld_node(x, y - 1, level);
  const PSeg* e = ax ? pld_node(x + 1, y, level) : pld_node(x, y + 1, level);
  if (!s || !e) return false;
  int16_t a[2] = {0, 0}, b[2] = {0, 0};
  const int16_t at[3] = {x, y, static_cast<int16_t>(shift_level)};
  // A negative shift_level gives the bare line between the nodes. Shifts act in plan only; the
  // heights stay those of the nodes.
  if (shift_level >= 0) {
    plt_segment_values(0, at, a);
    plt_segment_values(1, at, b);
  }
  const int32_t line[6] = {s->x + a[0], s->y + a[1], s->z, e->x + b[0], e->y + b[1], e->z};
  std::memcpy(seg, line, sizeof line);
  return true;
}

// Modes other than 1 draw in colour 0, so repeating a drawing in mode 0 wipes it, provided the
// data behind it has not changed yet.
void mdr_member_colour(int16_t mode, int entry) { fw_set_colour(mode == 1 ? scr_member_colours()[entry] : 0); }

int16_t mdr_init_box_model(BoxModel* model) {
  std::memset(model, 0, sizeof *model);
  model->orientation = 1;
  model->point_count = 8;
  model->face_count = 6;
  std::memcpy(model->face, kBoxFaces, sizeof kBoxFaces);
  return 0;
}

// seg is the centre line of the top face: w goes to each side, so the full width is 2 * w, and h
// goes down. For (0, 0, 3000) to (6000, 0, 3000) with w 150 and h 600, corner 0 is (0, -150, 2400)
// and corner 1 lies above it at 3000; corners 4 to 7 repeat the first four at y 150.
int16_t mdr_box_from_segment(const int32_t seg[6], int32_t w, int32_t h, int32_t out[8][3]) {
  int32_t a[6], b[6];
  geo_offset_seg(seg, w, a);
  geo_offset_seg(seg, -w, b);
  const int32_t* corner[8] = {b, b, b + 3, b + 3, a, a, a + 3, a + 3};
  const bool lowered[8] = {true, false, false, true, true, false, false, true};
  for (int i = 0; i < 8; ++i) {
    out[i][0] = corner[i][0];
    out[i][1] = corner[i][1];
    out[i][2] = corner[i][2] - (lowered[i] ? h : 0);
  }
  return 0;
}

int16_t mdr_draw_walls(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  // A wall is stored at the level of its top edge and stands on the level below, so level 0 has
  // none to draw.
  if (cell[2] <= 0 || !c || !(c->flags & segment_flag::wall)) return 0;
  int32_t bottom[6], top[6];
  if (!member_line(cell, cell[2] - 1, cell[2] - 1, segment_flag::wall_face, bottom) ||
      !member_line(cell, cell[2], cell[2], segment_flag::wall_face, top))
    return 0;
  const int32_t t = mdr_wlist_cache(cell);
  int32_t bp[6], bm[6], tp[6], tm[6];
  geo_offset_seg(bottom, t, bp);
  geo_offset_seg(bottom, -t, bm);
  geo_offset_seg(top, t, tp);
  geo_offset_seg(top, -t, tm);
  // Each side goes from the top start down, along and up again, the reverse of
  // mdr_box_from_segment, hence the sign -1 below.
  const int32_t* from[8] = {tm, bm, bm + 3, tm + 3, tp, bp, bp + 3, tp + 3};
  int32_t points[8][3];
  for (int i = 0; i < 8; ++i) std::memcpy(points[i], from[i], sizeof points[i]);
  mdr_member_colour(mode, member_colour::walls);
  draw_box(points, -1);
  return 0;
}

int16_t mdr_draw_beams(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  int32_t seg[6];
  if (!c || !(c->flags & segment_flag::beam) || !member_line(cell, cell[2], cell[2], segment_flag::beam_face, seg)) return 0;
  int16_t w, h;
  mdr_beam_section(cell, &w, &h);
  int32_t points[8][3];
  mdr_box_from_segment(seg, w, frame_depth(h, seg), points);
  mdr_member_colour(mode, member_colour::beams);
  draw_box(points, 1);
  return 0;
}

int16_t mdr_draw_small_beams(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const SSeg* p = pld_panel(cell[0], cell[1], cell[2]);
  if (!c || !p || !(c->flags & panel_flag::small_beams)) return 0;
  const int n = mdr_small_beam_count(p);
  mdr_member_colour(mode, member_colour::small_beams);
  for (int k = 1; k <= n; ++k) {
    int16_t w, h;
    mdr_beam_section_by_no(p->beam_list[k - 1] - 1, &w, &h);
    int32_t seg[6];
    // Row k of beam_table goes with beam_list[k - 1], so row 0 is not one of the beams. The rows
    // are relative to the panel's reference point, which is added once the box is built.
    for (int i = 0; i < 6; ++i) seg[i] = p->beam_table[k][i];
    int32_t points[8][3];
    mdr_box_from_segment(seg, w, h, points);
    for (auto& pt : points) pt[0] += p->ref_x, pt[1] += p->ref_y, pt[2] += p->ref_z;
    draw_box(points, 1);
  }
  return 0;
}

int16_t mdr_cantilever_root(const int16_t cell[3], const int16_t dist[2], int32_t out[3]) {
  const int x = cell[0], y = cell[1], z = cell[2];
  const PSeg* node = pld_node(x, y, z);
  out[0] = node ? node->x : 0;
  out[1] = node ? node->y : 0;
  out[2] = node ? node->z : 0;
  if (!node || (dist[0] == 0 && dist[1] == 0)) return 0;
  const Rcnt& r = ses_model().rcnt;
  // Only one distance counts: a nonzero dist[0] makes dist[1] ignored. Its sign picks the
  // neighbour, and the absolute value is used later because theta already points that way.
  const bool on_x = dist[0] != 0;
  const int d = on_x ? dist[0] : dist[1];
  const int at = on_x ? x : y, cells = on_x ? r.cells_x : r.cells_y;
  // The neighbour two positions along the line in the distance's direction, when there is one.
  int step = 0;
  // Nodes are two positions apart, so these limits keep the neighbour within 1 and cells - 2.
  if (d < 0 && at >= 3) step = -2;
  if (d > 0 && at < cells - 3) step = 2;
  const PSeg* nb = step == 0 ? nullptr : on_x ? pld_node(x + step, y, z) : pld_node(x, y + step, z);
  double theta = 0, q = 0;
  if (nb) {
    const double ux = nb->x - node->x, uy = nb->y - node->y, uz = nb->z - node->z;
    const double len = std::sqrt(ux * ux + uy * uy);
    // q is the rise per unit of plan length, and a height difference of 3 or less counts as level.
    // With the neighbour 6000 along x and 300 higher, q is 0.05, and a distance of 500 moves the
    // root 500 along x and 25 up. The test on len also keeps the division away from zero.
    q = std::fabs(uz) > 3 && len > 3 ? uz / len : 0;
    theta = std::atan2(uy, ux);
  }
  const double a = std::abs(d);
  out[0] += geo_round_int(a * std::cos(theta));
  out[1] += geo_round_int(a * std::sin(theta));
  out[2] += geo_round_int(a * q);
  return 0;
}

int16_t mdr_draw_cantilever_beams(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const PSeg* node = pld_node(cell[0], cell[1], cell[2]);
  if (!c || !node || !(c->flags & node_flag::cantilever_beam)) return 0;
  for (int d = 0; d < 2; ++d) {
    const CantileverBeamSlot& b = node->cantilever[d];
    if (b.beam_list == 0) continue;
    mdr_member_colour(mode, member_colour::cantilever_beam + d);
    int16_t w, h;
    mdr_beam_section_by_no(b.beam_list - 1, &w, &h);
    int32_t seg[6];
    mdr_cantilever_tip(cell, d, seg);
    int32_t box[8][3];
    mdr_box_from_segment(seg, w, h, box);
    // The +w side first, against mdr_box_from_segment's order, hence the other sign.
    const int order[8] = {4, 5, 6, 7, 0, 1, 2, 3};
    int32_t points[8][3];
    for (int i = 0; i < 8; ++i) std::memcpy(points[i], box[order[i]], sizeof points[i]);
    draw_box(points, -1);
  }
  return 0;
}

// The node must exist and d must be 0 or 1; mdr_draw_cantilever_beams makes sure of both before it
// calls.
void mdr_cantilever_tip(const int16_t cell[3], int d, int32_t seg[6]) {
  const PSeg* node = pld_node(cell[0], cell[1], cell[2]);
  const CantileverBeamSlot& b = node->cantilever[d];
  // The root distances along x and along y.
  const int16_t dist[2] = {b.panel_a, b.panel_b};
  mdr_cantilever_root(cell, dist, seg);
  // The beam runs level: the tip keeps the root's height even where the root was raised along a
  // sloping line.
  seg[3] = seg[0] + b.dx;
  seg[4] = seg[1] + b.dy;
  seg[5] = seg[2];
}

int16_t mdr_wall_start_point(int16_t mode, const int16_t cell[3], int32_t out[3]) {
  // Mode 4 takes the cell's own level, other nonzero modes the level below, which is the wall's
  // foot. Mode 0, or a missing node, hands out the earlier result, whichever wall that came from.
  if (mode != 0) {
    const int level = mode == 4 ? cell[2] : cell[2] - 1;
    int32_t seg[6];
    if (mdr_segment_line(cell, level, level, seg)) std::memcpy(g_last_start, seg, sizeof g_last_start);
  }
  std::memcpy(out, g_last_start, sizeof g_last_start);
  return 0;
}

int16_t mdr_wall_angles(const int16_t cell[3], double* plan, double* lean_y, double* lean_x) {
  *plan = *lean_y = *lean_x = 0;
  int32_t low[6], start_high[3];
  if (!mdr_segment_line(cell, cell[2] - 1, cell[2] - 1, low)) return 0;
  // This leaves the upper point as the shared last result, so code that needs the foot afterwards
  // must ask again with mode 2, as the openings do.
  mdr_wall_start_point(4, cell, start_high);
  const bool ax = mdr_along_x(cell);
  const bool square = ax ? low[1] == low[4] : low[0] == low[3];
  if (!square) {
    // atan2 gets dx first, so the angle counts from +y towards +x, and a wall along +x measures
    // 90, which is taken off. With dx 6000 and dy 600 the result is 84.3 - 90 = -5.7.
    const double h = std::atan2(static_cast<double>(low[3] - low[0]), static_cast<double>(low[4] - low[1])) * kToDegrees;
    *plan = beyond_one_degree(h - (ax ? 90 : 0));
  }
  const double dz = start_high[2] - low[2];
  // The lean comes from the offset between the lower and upper start points: 300 across over a
  // height of 3000 is about 5.7 degrees. Only the direction across the wall is measured, so the
  // other lean stays 0.
  if (ax)
    *lean_x = beyond_one_degree(std::atan2(static_cast<double>(start_high[1] - low[1]), dz) * kToDegrees);
  else
    *lean_y = beyond_one_degree(std::atan2(static_cast<double>(start_high[0] - low[0]), dz) * kToDegrees);
  return 0;
}

int16_t mdr_opening_box(const int16_t cell[3], const KlistOpening* o, int32_t t, int32_t out[8][3]) {
  int32_t start[3];
  mdr_wall_start_point(2, cell, start);
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const WSeg* w = pld_segment(cell[0], cell[1], cell[2]);
  const int32_t f = c && w && (c->flags & segment_flag::wall_face) ? w->wall_face : 0;
  const bool ax = mdr_along_x(cell);
  // Along the wall from the distance over the width; across it the thickness about the face
  // offset; up from the sill over the height.
  const int along = ax ? 0 : 1, across = ax ? 1 : 0;
  int32_t lo[3], hi[3];
  // The box is built parallel to the axes, and mdr_draw_openings turns it afterwards. In a wall
  // along x starting at 0, ref_x 1000 and width 900 span 1000 to 1900, and ref_y 200 with height
  // 1800 spans 200 to 2000.
  lo[along] = start[along] + o->ref_x;
  hi[along] = lo[along] + o->width;
  lo[across] = start[across] + f - t;
  hi[across] = start[across] + f + t;
  lo[2] = start[2] + o->ref_y;
  hi[2] = lo[2] + o->height;
  for (int k = 0; k < 3; ++k)
    if (lo[k] > hi[k]) std::swap(lo[k], hi[k]);
  // Corners by (x high, y high, z high), in the box model's order.
  const bool pick[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
  for (int i = 0; i < 8; ++i)
    for (int k = 0; k < 3; ++k) out[i][k] = pick[i][k] ? hi[k] : lo[k];
  return 0;
}

int16_t mdr_rotate_xy(double angle, const int32_t pivot[3], int n, int32_t points[][3]) {
  rotate(angle, pivot, n, points, 0, 1);
  return 0;
}
int16_t mdr_rotate_xz(double angle, const int32_t pivot[3], int n, int32_t points[][3]) {
  rotate(angle, pivot, n, points, 0, 2);
  return 0;
}
int16_t mdr_rotate_yz(double angle, const int32_t pivot[3], int n, int32_t points[][3]) {
  rotate(angle, pivot, n, points, 1, 2);
  return 0;
}

int16_t mdr_draw_openings(int16_t mode, const int16_t cell[3]) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  const uint32_t need = segment_flag::wall | segment_flag::opening;
  if (cell[2] <= 0 || !c || (c->flags & need) != need) return 0;
  Klist k;
  mdr_klist_cache(cell, &k);
  const int32_t t = mdr_wlist_cache(cell);
  double plan, lean_y, lean_x;
  mdr_wall_angles(cell, &plan, &lean_y, &lean_x);
  // Holds the stored count within the openings array, whatever the record says.
  const int count = k.count < 0 ? 0 : k.count > kKlistOpenings ? kKlistOpenings : k.count;
  mdr_member_colour(mode, member_colour::openings);
  for (int i = 0; i < count; ++i) {
    const KlistOpening& o = k.openings[i];
    if (o.width + o.height == 0) continue;  // an empty entry; later ones still count
    int32_t points[8][3];
    mdr_opening_box(cell, &o, t, points);
    int32_t pivot[3];
    mdr_wall_start_point(2, cell, pivot);
    // The negated angles carry the straight box onto the wall, with the wall's foot as the fixed
    // point. The order matters, since turns about different axes do not commute: plan first, then
    // the one lean that can be nonzero.
    if (plan != 0) mdr_rotate_xy(-plan, pivot, 8, points);
    if (lean_y != 0) mdr_rotate_xz(-lean_y, pivot, 8, points);
    if (lean_x != 0) mdr_rotate_yz(-lean_x, pivot, 8, points);
    draw_box(points, -1);
  }
  return 0;
}

int16_t mdr_draw_sections(int16_t mode, const int16_t cell[3], const int32_t seg[6], const KslistRecord* group,
                          int32_t beam_depth) {
  const int32_t n = group->footing_list;
  // footing_list is one-based, so 0 means no footing and record n - 1 is read.
  if (n <= 0 || n > wfc_rcnt(F_FTFTIN)) return 0;
  FtftinRecord f{};
  if (wfc_read(F_FTFTIN, n - 1, 1, &f) < 0) return 0;
  const bool ax = mdr_along_x(cell);
  const double along = ax ? f.length_x : f.length_y, across = ax ? f.length_y : f.length_x;
  // The record's lengths are scaled by 1000 to match the coordinates and halved, as the footing is
  // centred on the load point: 2.0 gives 1000.
  const int32_t v = static_cast<int32_t>(along * 1000 / 2);
  const int32_t half_width = static_cast<int32_t>(across * 1000 / 2 + 0.5);
  const int32_t depth = static_cast<int32_t>(f.depth * 1000);
  const double theta = std::atan2(static_cast<double>(seg[4] - seg[1]), static_cast<double>(seg[3] - seg[0]));
  const double e = mdr_load_point_distance(group, seg);
  const double c = std::cos(theta), s = std::sin(theta);
  // The box hangs down by depth from z, so its underside meets the beam's: with a beam depth of
  // 800 and a footing depth of 500, the top lies 300 below the line and the bottom 800 below.
  const int32_t z = seg[2] + depth - beam_depth;
  // Both ends are distances from the start of seg: e 3000 and v 1000 give a footing from 2000 to
  // 4000.
  const int32_t line[6] = {static_cast<int32_t>(seg[0] + (e - v) * c), static_cast<int32_t>(seg[1] + (e - v) * s), z,
                           static_cast<int32_t>(seg[0] + (e + v) * c), static_cast<int32_t>(seg[1] + (e + v) * s), z};
  int32_t points[8][3];
  mdr_box_from_segment(line, half_width, depth, points);
  fw_set_colour(mode == 1 ? kMdrDrawMarkColour : 0);
  draw_box(points, 1);
  return 0;
}

double mdr_load_point_distance(const KslistRecord* group, const int32_t seg[6]) {
  // The marker value stands for half the plan length, 3000 on a piece of 6000; other values are
  // distances from the start of seg.
  if (group->centre_position != kMiddle) return group->centre_position;
  return std::hypot(static_cast<double>(seg[3] - seg[0]), static_cast<double>(seg[4] - seg[1])) / 2;
}

int16_t mdr_draw_footing_point(int16_t mode, const int16_t cell[3], const WlSqarItem* item) {
  const IdSeg* c = pld_cell(cell[0], cell[1], cell[2]);
  if (!c || !(c->flags & segment_flag::beam)) return 0;
  const int32_t* p3 = item->outline[3];
  const int32_t* p2 = item->outline[2];
  // The line runs from outline point 3 to point 2, so the load-point distance counts from point 3.
  int32_t seg[6] = {p3[0], p3[1], p3[2], p2[0], p2[1], p2[2]};
  const WSeg* w = pld_segment(cell[0], cell[1], cell[2]);
  if (w && (c->flags & segment_flag::beam_face)) geo_offset_seg(seg, mdr_along_x(cell) ? w->beam_face : -w->beam_face, seg);
  int16_t hw, h;
  mdr_beam_section(cell, &hw, &h);
  int32_t points[8][3];
  mdr_box_from_segment(seg, hw, h, points);
  // Mode 0 erases the piece as mode 1 drew it, so nothing stays queued.
  fw_set_colour(mode == 1 ? kFootingColour : 0);
  BoxModel m;
  mdr_init_box_model(&m);
  std::memcpy(m.point, points, sizeof m.point);
  v3d_draw_model(&m);
  v3d_flush_fill();
  fw_set_colour(kMdrDrawMarkColour);
  const int32_t mid[3] = {(seg[0] + seg[3]) / 2, (seg[1] + seg[4]) / 2, (seg[2] + seg[5]) / 2};
  const int32_t label[3] = {mid[0] + 10, mid[1] + 10, mid[2]};
  int16_t p[2];
  // When the label point cannot be projected, the load mark and the footing are left out too.
  if (v3d_project(label, p) != 0) return 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", item->col_load + 1);
  fw_text(p[0], p[1], text);
  if (item->footing == 0) return 0;
  KslistRecord group{};
  // footing is one-based, with 0 for none. A number outside the table or a failed read ends here,
  // with the piece and its label already drawn.
  if (item->footing < 0 || item->footing > wfc_rcnt(F_KSLIST) || wfc_read(F_KSLIST, item->footing - 1, 1, &group) < 0)
    return 0;
  const double theta = std::atan2(static_cast<double>(seg[4] - seg[1]), static_cast<double>(seg[3] - seg[0]));
  const double e = mdr_load_point_distance(&group, seg);
  const int32_t load[3] = {static_cast<int32_t>(seg[0] + e * std::cos(theta)),
                           static_cast<int32_t>(seg[1] + e * std::sin(theta)), mid[2]};
  int16_t q[2];
  if (v3d_project(load, q) == 0) {
    // The mark grows with the zoom: at a view_scale of 0.05 it is 15 across each argument, rounded
    // to a whole pixel.
    const int16_t d = static_cast<int16_t>(v3d_state().view_scale * 300 + 0.5);
    fw_set_colour(mode == 1 ? kMdrDrawMarkColour : 0);
    fw_arc(q[0], q[1], d, d);
  }
  // h goes along so that the footing's underside can be set level with this beam's.
  mdr_draw_sections(mode, cell, seg, &group, h);
  return 0;
}
