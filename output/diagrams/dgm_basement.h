// Basement load and stress diagrams printed ahead of the basement wall item: per designed
// list a load diagram page, then per chosen load case the axial force, moment, shear and
// deflection figures of the list's plane frame.
#pragma once

#include "output/diagrams/dgm_box.h"
#include "output/print/prn_draw.h"

// Load diagram of list (from 1): one page. 0.
int dgm_basement_loads(int list);
// The load page of list with figures a sheet (only 1 is used): 0, -1 when a record cannot
// be read.
int dgm_basement_load_page(int per_sheet, int list);
// The largest load value of the list (0 when none).
double dgm_basement_load_scale(const BoxRecord& in, const BoxRecord& out);
// The loads of load member m (from the member table) with its paper points.
void dgm_basement_member_loads(const BoxRecord& in, const BoxRecord& out, int sheet, int m, const PrnPoint p[2]);

// Reads the figures a sheet (1 or 2, else 4) and draws every list: 0.
int dgm_basement_figures();
// Every designed list with its cases: 0, -1 when a record cannot be read.
int dgm_basement_stress(int per_sheet);
// One member m of load case c in figure k (0 N, 1 M, 2 Q, 3 deflection).
void dgm_basement_member(const BoxRecord& out, int c, int k, int m, const PrnPoint p[2]);

// The value scales of the combination case: mm per unit of moment, shear and deflection.
struct BasementScales {
  double moment = 1, shear = 1, deflection = 1;
};
BasementScales& dgm_basement_scales();
void dgm_basement_value_scales(const BoxRecord& out);

constexpr int kMomentSegments = 24;
// The smooth curve through three points at equal steps of x: 25 points, the first and last
// exactly the given ends. Returns the number of segments (24).
int dgm_moment_curve(const PrnPoint* points, int count, PrnPoint* out);
// The foot of the perpendicular from point onto the line through start and end: 1 with the
// foot at start when they are closer than 1e-13, else 0.
int dgm_foot_on_line(PrnPoint start, PrnPoint end, PrnPoint point, PrnPoint& foot);

// The scale of a frame extent into an area (mm per unit): the smaller of the two ratios; a
// direction without extent takes the other's; 0 when neither has one.
double dgm_frame_scale(double width, double height, double dx, double dy);
