// Drawings of the stress model of one frame line: the frame elevation, the moment diagrams of a
// load case (with the wall-beam C, Mo, Q values), the node and collapse moment diagrams and
// the bending resistance diagram of the ultimate strength, and the section check ratios. The
// pieces that the pile and foundation-beam moment diagrams share with them are declared here.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "common/platform/dc.h"
#include "common/tables/kw_fog.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "output/drawings/drw_context.h"

// The load case of a moment-diagram row: the row less the base row of its item in the report
// item table (the first −409 row; the −452 or −453 row less 2; the −454 row). -1 for a code
// without load cases or a row the table does not hold.
int drw_load_case(int row, int16_t code);

// The moment scale: f = (cap, or L when the cap is 0) / |M*|, L = hmin / 10 × 4 and the cap the
// screen inset (printer 0) or paper inset of L; 0 when M* lies within ±1e-6.
double drw_moment_scale(const DrwContext& c, int printer, float largest, int32_t smallest_storey_height);
// Keeps in largest the value of larger magnitude (a later equal magnitude does not replace it).
void drw_keep_largest(float& largest, float value);
// The ordinate of a moment: truncate(moment × f), model mm.
int32_t drw_ordinate(float moment, double scale);

// A check ratio |numerator / denominator| (0 when |denominator| ≤ 1e-5) and its text: "%.2f",
// or "(%.2f)" for shear, then "*" when the unrounded ratio exceeds 1.0.
float drw_check_ratio(float numerator, float denominator);
std::string drw_ratio_text(float ratio, bool shear);

// What a sub-item of the moment diagram draws in place of the frame's own diagrams: its largest
// moment M* for the scale, no wall diagrams, and the values of each beam, which beam may
// replace after the beam's own end forces were read: 1 draws the diagram, 0 draws none (the
// beam does not set the result), -1 ends the pass as a failed read does.
struct DrwBeamValues {
  float largest = 0;
  std::function<int(const WtElm& e, KwFog& forces)> beam;
};

// The frame moment diagram of the row's frame line for load case k (0 long term, 1 snow,
// 2 seismic), or with cmoq the wall-beam C, Mo, Q values instead of the beams' diagrams; with
// values, the diagrams of a sub-item.
int32_t drw_frame_moments(DrwContext& c, int printer, int mode, plat::Dc* dc, int k, bool cmoq,
                          const DrwBeamValues* values = nullptr);

// Whether a frame element is a foundation girder: its joints name an element piece of the
// foundation girder, which has no end forces of the frame.
bool drw_foundation_girder(const WtElm& e);

// Pieces of the frame drawings that their sub-items draw with. A quadrilateral in the panel
// colour (on screen painting only, clipped to the client area; on paper brush 10 with a thin
// outline).
void drw_frame_panel(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint q[4]);
// A line: on screen solid red of width pixels in the current mode, on paper the line type.
void drw_frame_line(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& a, const DrwPoint& b,
                    int width, int line_type);
// A text at a point: on screen (painting, height 10) dx, dy pixels from its screen point, on
// paper px, py mm from its paper point in the size class; aligned 0 left, 1 centred, 2 right.
void drw_frame_text(DrwContext& c, int printer, int mode, plat::Dc* dc, const DrwPoint& at, int align, int dx, int dy,
                    double px, double py, const char* t, int size_class = 1);
// The piece that joint entry index names in its cell's element record; false when the entry
// lies beyond the joint table, its position outside the grid, the cell was merged away, the
// record cannot be read or the piece index is not one of the record's pieces.
bool drw_joint_piece(int32_t index, WlElm& elm, const ElmPiece** piece);

// The pile moment diagrams (−452, −453) and the foundation-beam moment diagrams (−454..−456),
// sub-items of the moment diagram kind.
int32_t drw_pile_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_foundation_beam_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
