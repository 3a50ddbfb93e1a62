// 3-D view projection: maps world millimetres to framework coordinates of the plan window,
// either flat (the plan of one level, the frame elevation along an X or a Y line) or in
// perspective, maps screen points back in the flat views, and draws box models with
// back-face culling, batching their edges into few fw_segments calls.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/idseg.h"
#include "common/tables/p_seg.h"

constexpr int kV3dQueuePoints = 32;   // room of the segment queue, in points
constexpr int kV3dModelPoints = 8;    // corners of a box model
constexpr int kV3dModelFaces = 6;
constexpr int kV3dFaceIndices = 5;    // point indices of one face
constexpr double kV3dViewportScale = 16.0;
constexpr double kV3dFlatLimit = 32000.0;  // screen coordinates beyond this are not drawn

// Values of V3dScene::view_kind.
namespace v3d_view {
constexpr uint8_t plan = 0;
constexpr uint8_t frame_x = 1;  // elevation along an X-direction line: screen (x, z)
constexpr uint8_t frame_y = 2;  // elevation along a Y-direction line: screen (y, z)
}  // namespace v3d_view

// The camera of the 3-D mode; angles in degrees, everything else in metres.
struct ViewCamera {
  double angle[3];   // rotation about x, y and z
  double centre[3];  // rotation centre
  double offset[3];
  double eye[3];
  double target[3];
};
static_assert(sizeof(ViewCamera) == 120);

// A wall, beam or slab as up to eight corners and six faces. A face lists n point indices
// after its count word; its edges join each index to the next, so a closed quadrilateral
// names its first corner again as fifth index.
struct BoxModel {
  int16_t orientation;  // 1 or -1: which faces are seen in 3-D; 0 draws nothing
  int16_t point_count;
  int16_t face_count;
  int16_t unused;
  int32_t point[kV3dModelPoints][3];  // x, y, z in mm
  int16_t face[kV3dModelFaces][1 + kV3dFaceIndices];
};
static_assert(sizeof(BoxModel) == 176);
static_assert(offsetof(BoxModel, point) == 8);
static_assert(offsetof(BoxModel, face) == 104);

// What the module reads of the program that draws: the view, the current level and lines,
// and the plan grid. Each program fills it (the input program from its editing state and
// model, the recognition program at start-up); the arrays stay the program's.
struct V3dScene {
  uint8_t view_kind = v3d_view::plan;
  int16_t current_level = 0;
  int16_t current_x_line = 1;  // odd grid index of the frame line of view 2
  int16_t current_y_line = 1;  // odd grid index of the frame line of view 1
  int32_t cells_x = 0;         // grid cells in x and y (2 n + 1 each)
  int32_t cells_y = 0;
  int32_t cell_count = 0;      // entries of cells
  const IdSeg* cells = nullptr;
  int32_t node_count = 0;      // entries of nodes
  const PSeg* nodes = nullptr;
};

struct V3dState {
  int16_t three_d = 0;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // viewport: left, bottom, right, top
  double cx = 0, cy = 0;                  // its centre
  double sx = kV3dViewportScale, sy = kV3dViewportScale;
  ViewCamera camera{};
  double ca = 0, sa = 0, ce = 0, se = 0;  // azimuth and elevation cosines and sines
  double view_scale = 1.0;                // flat views: pixels per mm
  int16_t view_origin_x = 0;
  int16_t view_origin_y = 0;
  V3dScene scene;
  double cam[kV3dModelPoints][3] = {};    // camera-space points of the model in hand
  int16_t queue[kV3dQueuePoints][2] = {};
  int16_t queue_len = 0;                  // in points
};

V3dState& v3d_state();
// Back to the start values (tests).
void v3d_reset_state();

// The P_SEG record of grid node (x, y, level) of the scene, nullptr when the position, its
// cell or its record lies outside the scene's arrays.
const PSeg* v3d_scene_node(int x, int y, int level);

// Viewport (left x0, bottom y0, right x1, top y1, framework coordinates), its centre and the
// scale factors 16. Returns 0.
int16_t v3d_set_viewport(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
// 3-D mode on when on is not 0; returns the new flag.
int16_t v3d_set_mode(int16_t on);
// Copies the camera and derives the azimuth and elevation factors from eye minus target
// (a factor whose divisor is 0 keeps its value). Returns 0.
int16_t v3d_set_camera(const ViewCamera* camera);

// World point (mm) to a screen point. 3-D mode: empties the segment queue, writes the
// projected point and returns -1 when it lies outside the viewport, else 0. Flat views: -1
// without writing when the scale is 0; -1 with (0, 0) beyond +-32000 pixels; else 0.
int16_t v3d_project(const int32_t world[3], int16_t screen[2]);
// Screen point to a world point of the flat view (the coordinate across the view is that
// of the shown level or line); -1 when the scale is 0, else 0.
int16_t v3d_unproject(const int16_t screen[2], int32_t world[3]);
// Fits the flat mapping to two world corners projected through the camera: the origin is
// the first corner's screen point, the scale the smaller of the two axis ratios. -1 with
// the scale unchanged when neither axis gives one, else 0.
int16_t v3d_fit(const int32_t p0[3], const int32_t p1[3]);

// Queues the visible edges of a model (empties the queue first); 3-D mode culls the faces
// turned away by the model's orientation. Returns 0.
int16_t v3d_draw_model(const BoxModel* model);
// Draws the queued segments in the current colour without emptying the queue; -1 when
// it is empty, else 0.
int16_t v3d_flush();
// As v3d_flush, then fills the polygon of the distinct queued points in queue order.
int16_t v3d_flush_fill();

// Steps of the 3-D pipeline on point i of the camera-space points (metres after the first).
void v3d_to_metres(int i, const int32_t world[3]);
void v3d_transform(int i);
void v3d_offset(int i);
void v3d_eye_relative(int i);
void v3d_rotate(int i);
// Perspective point of a camera-space point: x / z * 4, y / z * 4; (0, 0) at depth 0.
void v3d_vertex2d(const double cam[3], double out[2]);
// Perspective and viewport: the pixel point of a camera-space point; returns its out-code
// (1 left, 2 right, 4 below, 8 above the viewport).
int v3d_to_screen(const double cam[3], double out[2]);
// Culls and draws the faces of a model whose camera-space points are in the state.
void v3d_draw_faces(const BoxModel* model);
void v3d_draw_face(const BoxModel* model, int face);
// One edge between two camera-space points: projected, tested and queued.
void v3d_draw_edge(const double a[3], const double b[3]);
// Whether the edge between two pixel points crosses the viewport in a way that is drawn.
bool v3d_edge_visible(const double a[2], const double b[2]);
// Appends one segment of pixel points, drawing and emptying a full queue first; a segment
// with a coordinate beyond +-32000 is dropped.
void v3d_queue_segment(const double a[2], const double b[2]);
// The polygon of the queued points: the first, then every later one not yet taken.
// Returns its point count; out holds room for kV3dQueuePoints points.
int v3d_chain(int16_t out[kV3dQueuePoints][2]);
