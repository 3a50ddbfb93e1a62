// 3-D view projection of the plan and frame views.
#include "common/framework/v3d_view.h"

#include <cmath>

#include "common/framework/fw_draw.h"

namespace {

// Turns world points in millimetres into screen points, flat or in perspective, and collects the
// edges of box models as segments that are drawn in batches. Everything works on the single shared
// g_v3d, so the viewport, camera, mode and scene have to be set before points are projected or
// models drawn. In 3-D a point passes through metres, rotation, offset, eye and view axes in place
// in one cam slot, then through perspective and viewport. Drawing a model leaves its last segments
// in the queue, and one of the flush functions has to follow to bring them to the screen.
constexpr double kDegree = 0.017453292519943295;
constexpr double kPerspective = 4.0;  // perspective factor of x / z and y / z
constexpr double kPixelsPerUnit = 20.0;

V3dState g_v3d;

// Screen rounding: plus 0.5, cut toward zero. Values the type cannot hold saturate, so a far
// point never wraps round onto the screen.
int16_t round16(double v) {
  double r = std::trunc(v + 0.5);
  // The negated test also catches NaN, which fails every comparison and so ends at -32768 instead
  // of reaching the cast.
  if (!(r > -32768.0)) return -32768;
  if (r > 32767.0) return 32767;
  return static_cast<int16_t>(r);
}

int32_t round32(double v) {
  double r = std::trunc(v + 0.5);
  if (!(r > -2147483648.0)) return INT32_MIN;
  if (r > 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(r);
}

bool beyond_flat_limit(double v) { return v < -kV3dFlatLimit || v > kV3dFlatLimit; }

// Steps 1 to 5 of the pipeline for one world point into camera-space point i.
void to_camera(int i, const int32_t world[3]) {
  v3d_to_metres(i, world);
  v3d_transform(i);
  v3d_offset(i);
  v3d_eye_relative(i);
  v3d_rotate(i);
}

// Steps 1 to 6 for one world point, through the scratch point 0; returns the out-code.
int project_3d(const int32_t world[3], double out[2]) {
  // Slot 0 also holds the first corner of a model being drawn, so this must not run between
  // filling the cam points and drawing the faces.
  to_camera(0, world);
  return v3d_to_screen(g_v3d.cam[0], out);
}

// The two screen-space coordinates that a flat view shows of a world point.
void flat_axes(const int32_t p[3], double* a, double* b) {
  switch (g_v3d.scene.view_kind) {
    case v3d_view::frame_x:
      *a = p[0], *b = p[2];
      break;
    case v3d_view::frame_y:
      *a = p[1], *b = p[2];
      break;
    default:
      *a = p[0], *b = p[1];
      break;
  }
}

void draw_queue() {
  if (g_v3d.queue_len >= 2) fw_segments(static_cast<int16_t>(g_v3d.queue_len / 2), &g_v3d.queue[0][0]);
}

// Draws and empties the queue when one more segment would fill it.
void make_room() {
  // A queue of 30 points already counts as full (30 + 2 >= 32), so at most 15 segments wait at a
  // time. Those drawn here leave the queue, and a later flush or chain sees just the ones queued
  // after them.
  if (g_v3d.queue_len + 2 >= kV3dQueuePoints) {
    draw_queue();
    g_v3d.queue_len = 0;
  }
}

// Point index k of a face, or -1 when it names no point of the model.
int face_index(const BoxModel* model, int face, int k) {
  int n = model->face[face][k];
  int points = model->point_count < kV3dModelPoints ? model->point_count : kV3dModelPoints;
  return n >= 0 && n < points ? n : -1;
}

int face_edges(const BoxModel* model, int face) {
  int n = model->face[face][0];
  if (n > kV3dFaceIndices) n = kV3dFaceIndices;
  // A closed quadrilateral has 5 indices and so 4 edges; a count of 1 or less gives no edge, and
  // the callers' loops do not run.
  return n - 1;
}

int face_count(const BoxModel* model) {
  return model->face_count < kV3dModelFaces ? model->face_count : kV3dModelFaces;
}

}  // namespace

V3dState& v3d_state() { return g_v3d; }

void v3d_reset_state() { g_v3d = V3dState{}; }

const PSeg* v3d_scene_node(int x, int y, int level) {
  const V3dScene& s = g_v3d.scene;
  if (!s.cells || !s.nodes || x < 0 || y < 0 || level < 0 || x >= s.cells_x || y >= s.cells_y) return nullptr;
  // Cells run x first, then y, then level: with 5 by 7 cells, node (1, 1, 1) is 1 + 5 * (1 + 7 *
  // 1) = 41. The sum is 64-bit so that a large level cannot overflow; level has no upper bound of
  // its own and is caught by the test against cell_count.
  int64_t index = x + static_cast<int64_t>(s.cells_x) * (y + static_cast<int64_t>(s.cells_y) * level);
  if (index >= s.cell_count) return nullptr;
  int32_t record = s.cells[index].record;
  if (record < 0 || record >= s.node_count) return nullptr;
  return &s.nodes[record];
}

int16_t v3d_set_viewport(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  g_v3d.x0 = x0, g_v3d.y0 = y0, g_v3d.x1 = x1, g_v3d.y1 = y1;
  g_v3d.cx = g_v3d.x0 + (g_v3d.x1 - g_v3d.x0) * 0.5;
  g_v3d.cy = g_v3d.y0 + (g_v3d.y1 - g_v3d.y0) * 0.5;
  g_v3d.sx = g_v3d.sy = kV3dViewportScale;
  return 0;
}

int16_t v3d_set_mode(int16_t on) {
  g_v3d.three_d = on != 0;
  return g_v3d.three_d;
}

int16_t v3d_set_camera(const ViewCamera* camera) {
  g_v3d.camera = *camera;
  double dx = camera->eye[0] - camera->target[0];
  double dy = camera->eye[1] - camera->target[1];
  double dz = camera->eye[2] - camera->target[2];
  // The azimuth lies in the x-z plane and y is the height. With the eye at (3, 4, 0) and the
  // target at the origin, h is 3, giving ca = 0 and sa = -1, and the full distance is 5, giving ce
  // = 0.6 and se = 0.8.
  double h = std::sqrt(dx * dx + dz * dz);
  if (h != 0) {
    g_v3d.ca = dz / h;
    g_v3d.sa = -dx / h;
  }
  double d2 = dx * dx + dy * dy + dz * dz;
  if (d2 != 0) {
    g_v3d.ce = std::sqrt((dx * dx + dz * dz) / d2);
    g_v3d.se = dy / std::sqrt(d2);
  }
  return 0;
}

void v3d_to_metres(int i, const int32_t world[3]) {
  for (int k = 0; k < 3; ++k) g_v3d.cam[i][k] = world[k] / 1000.0;
}

void v3d_transform(int i) {
  double* v = g_v3d.cam[i];
  const ViewCamera& c = g_v3d.camera;
  // All three differences are taken before v is overwritten. The centre is not added back, so the
  // result stays relative to it in both branches.
  double a = v[0] - c.centre[0], b = v[1] - c.centre[1], e = v[2] - c.centre[2];
  if (c.angle[0] == 0 && c.angle[1] == 0 && c.angle[2] == 0) {
    v[0] = a, v[1] = b, v[2] = e;
    return;
  }
  double sx = std::sin(c.angle[0] * kDegree), cx = std::cos(c.angle[0] * kDegree);
  double sy = std::sin(c.angle[1] * kDegree), cy = std::cos(c.angle[1] * kDegree);
  double sz = std::sin(c.angle[2] * kDegree), cz = std::cos(c.angle[2] * kDegree);
  // The matrix product turns the point about y first, then x, then z; changing that order changes
  // the picture as soon as two angles are non-zero.
  v[0] = (cy * cz - sx * sy * sz) * a - cx * sz * b + (sy * cz + sx * cy * sz) * e;
  v[1] = (cy * sz + sx * sy * cz) * a + cx * cz * b + (sy * sz - sx * cy * cz) * e;
  v[2] = -cx * sy * a + sx * b + cx * cy * e;
}

void v3d_offset(int i) {
  for (int k = 0; k < 3; ++k) g_v3d.cam[i][k] += g_v3d.camera.offset[k];
}

void v3d_eye_relative(int i) {
  for (int k = 0; k < 3; ++k) g_v3d.cam[i][k] -= g_v3d.camera.eye[k];
}

void v3d_rotate(int i) {
  double* v = g_v3d.cam[i];
  double x = g_v3d.ca * v[0] + g_v3d.sa * v[2];
  double z = -g_v3d.sa * v[0] + g_v3d.ca * v[2];
  double y = g_v3d.ce * v[1] - g_v3d.se * z;
  // The sign makes depth positive in front of the eye. For the eye at (3, 4, 0) looking at the
  // origin, the target is (-3, -4, 0) relative to the eye and comes out as x = 0, y = 0, depth =
  // 5.
  double depth = -(g_v3d.se * v[1] + g_v3d.ce * z);
  v[0] = x, v[1] = y, v[2] = depth;
}

void v3d_vertex2d(const double cam[3], double out[2]) {
  if (cam[2] == 0) {
    out[0] = out[1] = 0;
    return;
  }
  out[0] = cam[0] / cam[2] * kPerspective;
  out[1] = cam[1] / cam[2] * kPerspective;
}

int v3d_to_screen(const double cam[3], double out[2]) {
  double p[2];
  v3d_vertex2d(cam, p);
  // With scale 16 one perspective unit is 320 pixels: x = 1 at depth 10 gives 0.4 and lands 128
  // pixels right of the centre.
  out[0] = p[0] * g_v3d.sx * kPixelsPerUnit + g_v3d.cx;
  out[1] = p[1] * g_v3d.sy * kPixelsPerUnit + g_v3d.cy;
  // The bits add up, so 5 means left and below; a point exactly on the border counts as inside.
  return (out[0] < g_v3d.x0 ? 1 : 0) + (out[0] > g_v3d.x1 ? 2 : 0) + (out[1] < g_v3d.y0 ? 4 : 0) +
         (out[1] > g_v3d.y1 ? 8 : 0);
}

int16_t v3d_project(const int32_t world[3], int16_t screen[2]) {
  if (g_v3d.three_d) {
    g_v3d.queue_len = 0;
    double p[2];
    int code = project_3d(world, p);
    screen[0] = round16(p[0]);
    screen[1] = round16(p[1]);
    return code != 0 ? -1 : 0;
  }
  double s = g_v3d.view_scale;
  if (s == 0) return -1;
  double a, b;
  flat_axes(world, &a, &b);
  double x = a * s + g_v3d.view_origin_x;
  double y = b * s + g_v3d.view_origin_y;
  // Tested before rounding, so in the flat views round16 never has to saturate a finite value.
  if (beyond_flat_limit(x) || beyond_flat_limit(y)) {
    screen[0] = screen[1] = 0;
    return -1;
  }
  screen[0] = round16(x);
  screen[1] = round16(y);
  return 0;
}

// Inverts the flat branch of v3d_project and takes the missing third coordinate from a grid node
// on the shown level or line; without such a node it is 0.
int16_t v3d_unproject(const int16_t screen[2], int32_t world[3]) {
  double s = g_v3d.view_scale;
  if (s == 0) return -1;
  double x = (screen[0] - g_v3d.view_origin_x) / s;
  double y = (screen[1] - g_v3d.view_origin_y) / s;
  const V3dScene& sc = g_v3d.scene;
  const PSeg* node = nullptr;
  double w[3] = {0, 0, 0};
  switch (sc.view_kind) {
    case v3d_view::plan:
      node = v3d_scene_node(1, 1, sc.current_level);
      w[0] = x, w[1] = y, w[2] = node ? node->z : 0;
      break;
    case v3d_view::frame_x:
      node = v3d_scene_node(1, sc.current_y_line, 0);
      w[0] = x, w[1] = node ? node->y : 0, w[2] = y;
      break;
    case v3d_view::frame_y:
      node = v3d_scene_node(sc.current_x_line, 1, 0);
      w[0] = node ? node->x : 0, w[1] = x, w[2] = y;
      break;
    default:
      break;
  }
  for (int k = 0; k < 3; ++k) world[k] = round32(w[k]);
  return 0;
}

int16_t v3d_fit(const int32_t p0[3], const int32_t p1[3]) {
  double a[2], b[2];
  // Uses the perspective pipeline whatever the mode flag says, so the viewport and camera must be
  // set first.
  project_3d(p0, a);
  project_3d(p1, b);
  int16_t s0[2] = {round16(a[0]), round16(a[1])};
  int16_t s1[2] = {round16(b[0]), round16(b[1])};
  g_v3d.view_origin_x = s0[0];
  g_v3d.view_origin_y = s0[1];
  double a0, b0, a1, b1;
  flat_axes(p0, &a0, &b0);
  flat_axes(p1, &a1, &b1);
  double dx = a1 - a0, dy = b1 - b0;
  // A ratio of 0 stands for an axis that gives no scale, because the corners coincide on it in the
  // world or on the screen.
  double fx = dx != 0 ? (s1[0] - g_v3d.view_origin_x) / dx : 0;
  double fy = dy != 0 ? (s1[1] - g_v3d.view_origin_y) / dy : 0;
  // If 6000 mm span 300 pixels and 4000 mm span 160, the ratios are 0.05 and 0.04, and 0.04 is
  // taken.
  if (fx != 0 && fy != 0)
    g_v3d.view_scale = fy < fx ? fy : fx;
  else if (fx != 0)
    g_v3d.view_scale = fx;
  else if (fy != 0)
    g_v3d.view_scale = fy;
  else
    return -1;
  return 0;
}

void v3d_queue_segment(const double a[2], const double b[2]) {
  // Checked ahead of make_room, so a dropped segment never causes the queue to be drawn.
  if (beyond_flat_limit(a[0]) || beyond_flat_limit(a[1]) || beyond_flat_limit(b[0]) || beyond_flat_limit(b[1]))
    return;
  make_room();
  int16_t* q = g_v3d.queue[g_v3d.queue_len];
  q[0] = round16(a[0]), q[1] = round16(a[1]), q[2] = round16(b[0]), q[3] = round16(b[1]);
  g_v3d.queue_len += 2;
}

bool v3d_edge_visible(const double a[2], const double b[2]) {
  const V3dState& v = g_v3d;
  auto inside = [&](const double p[2]) { return p[0] >= v.x0 && p[0] <= v.x1 && p[1] >= v.y0 && p[1] <= v.y1; };
  // One end inside is enough. Otherwise the edge must span the viewport from side to side with
  // both ends within the other axis' range; an edge over a corner, such as (-10, 50) to (50, 110)
  // in a 0 to 100 square, gives false.
  if (inside(a) || inside(b)) return true;
  auto in_y = [&](const double p[2]) { return p[1] >= v.y0 && p[1] <= v.y1; };
  auto in_x = [&](const double p[2]) { return p[0] >= v.x0 && p[0] <= v.x1; };
  if (in_y(a) && in_y(b) && ((a[0] <= v.x0 && b[0] >= v.x1) || (b[0] <= v.x0 && a[0] >= v.x1))) return true;
  if (in_x(a) && in_x(b) && ((a[1] <= v.y0 && b[1] >= v.y1) || (b[1] <= v.y0 && a[1] >= v.y1))) return true;
  return false;
}

void v3d_draw_edge(const double a[3], const double b[3]) {
  // Both ends would fall on the viewport centre and leave no line.
  if (a[2] == 0 && b[2] == 0) return;
  double pa[2], pb[2];
  v3d_to_screen(a, pa);
  v3d_to_screen(b, pb);
  if (v3d_edge_visible(pa, pb)) v3d_queue_segment(pa, pb);
}

void v3d_draw_face(const BoxModel* model, int face) {
  for (int k = 1; k <= face_edges(model, face); ++k) {
    int i = face_index(model, face, k), j = face_index(model, face, k + 1);
    if (i >= 0 && j >= 0) v3d_draw_edge(g_v3d.cam[i], g_v3d.cam[j]);
  }
}

void v3d_draw_faces(const BoxModel* model) {
  for (int f = 0; f < face_count(model); ++f) {
    int ia = face_index(model, f, 1), ib = face_index(model, f, 2), ic = face_index(model, f, 3);
    if (ia < 0 || ib < 0 || ic < 0) continue;
    double a[2], b[2], c[2];
    v3d_vertex2d(g_v3d.cam[ia], a);
    v3d_vertex2d(g_v3d.cam[ib], b);
    v3d_vertex2d(g_v3d.cam[ic], c);
    // Twice the signed area of the face's first three corners: (0, 0), (1, 0), (0, 1) gives 1, a
    // counter-clockwise face with y upward, seen with orientation 1. An edge-on face gives 0 and
    // counts as seen with orientation -1.
    double cross = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
    bool seen = (model->orientation == 1 && cross > 0) || (model->orientation == -1 && !(cross > 0));
    if (seen) v3d_draw_face(model, f);
  }
}

int16_t v3d_draw_model(const BoxModel* model) {
  if (model->orientation == 0) return 0;
  g_v3d.queue_len = 0;
  int points = model->point_count < kV3dModelPoints ? model->point_count : kV3dModelPoints;
  if (g_v3d.three_d) {
    // All corners must be in cam before the faces are drawn, since faces share them by index.
    for (int i = 0; i < points; ++i) to_camera(i, model->point[i]);
    v3d_draw_faces(model);
    return 0;
  }
  // Flat views do not cull. Six closed quadrilaterals give 24 segments, so the first 15 are drawn
  // on the way and 9 stay queued for the flush.
  for (int f = 0; f < face_count(model); ++f) {
    for (int k = 1; k <= face_edges(model, f); ++k) {
      int i = face_index(model, f, k), j = face_index(model, f, k + 1);
      if (i < 0 || j < 0) continue;
      make_room();
      // Writing straight into the queue works because the flat branch of v3d_project leaves
      // queue_len alone; the 3-D branch would set it to 0.
      v3d_project(model->point[i], g_v3d.queue[g_v3d.queue_len]);
      v3d_project(model->point[j], g_v3d.queue[g_v3d.queue_len + 1]);
      g_v3d.queue_len += 2;
    }
  }
  return 0;
}

int16_t v3d_flush() {
  if (g_v3d.queue_len == 0) return -1;
  draw_queue();
  return 0;
}

int v3d_chain(int16_t out[kV3dQueuePoints][2]) {
  int n = 0;
  for (int i = 0; i < g_v3d.queue_len; ++i) {
    const int16_t* p = g_v3d.queue[i];
    bool taken = false;
    // Consecutive edges repeat their shared corner: A B, B C, C D, D A becomes A, B, C, D. Points
    // are compared after rounding, so corners that meet on one pixel merge.
    for (int k = 0; k < n && !taken; ++k) taken = out[k][0] == p[0] && out[k][1] == p[1];
    if (!taken) {
      out[n][0] = p[0];
      out[n][1] = p[1];
      ++n;
    }
  }
  return n;
}

int16_t v3d_flush_fill() {
  if (g_v3d.queue_len == 0) return -1;
  // The edges go out before the fill, and the queue is kept, so v3d_chain still finds its points.
  draw_queue();
  int16_t polygon[kV3dQueuePoints][2];
  int n = v3d_chain(polygon);
  fw_fill_polygon(static_cast<int16_t>(n), &polygon[0][0]);
  return 0;
}
