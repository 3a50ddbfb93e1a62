// Load polygon onto a member: a special load's diagram along its load line as a polygon of
// (position, ordinate) vertices and up to four point loads, cut to the part that lies on one
// member, integrated into the member's fixed-end forces and added to its floor-step load
// record; and the polygon integration the foundation-slab and cantilever loads use too.
#pragma once

#include <cstdint>

#include "calculation/driver/bmf_formulas.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/tlist.h"

constexpr int kCmqBuilt = 13;                // vertices the builder yields at most
constexpr int kCmqPoly = kCmqBuilt + 2 + 1;  // and one per cut, and the closing copy
constexpr int kCmqPointLoads = 4;

// A vertex or point: x along the line or member, y the ordinate (or plan y), z height.
struct CmqPt {
  double x = 0, y = 0, z = 0;
};

// Request of one load on one member; the callers turn the points so that the member lies
// along the x axis, and only the x values are read.
struct CmqRequest {
  CmqPt line_start, line_end;   // the load line, m
  CmqPt end_i, end_j;           // the member, m
  KwKjgw* girder = nullptr;     // the member's record for WHT_TKG and WHT_TKCG
  KwKjcw* column = nullptr;     // for cmq_poly_to_member2
  int16_t list = 0;             // 1-based TLIST (or CTLST) number
  int8_t side = 0;              // 0 span; a cantilever at end i 1, at end j 2
};
// The recognition program's name of the same request.
using SpecialLoadRequest = CmqRequest;

// The point loads of a special load.
struct CmqPoints {
  int count = 0;
  double pos[kCmqPointLoads] = {};    // m from the line start
  double frame[kCmqPointLoads] = {};  // frame-design values, kN
  double seis[kCmqPointLoads] = {};   // seismic-weight values, kN
};

// Special load on a girder-type span member, added into the request's KW_KJGW record.
// Returns 0; a list number outside the special loads adds nothing.
int WHT_TKG(const CmqRequest& rq);
// The same for a column-type member: the whole load on the member into its KW_KJCW record.
int cmq_poly_to_member2(const CmqRequest& rq);

// Builds the load polygon (at most kCmqBuilt vertices, base first, counter-clockwise) and
// the point loads of a special load on the line line[0] (x = 0) to line[1] (x = L). Returns
// the vertex count, 0 without a diagram.
int cmq_load_segments(const Tlist& rec, const CmqPt line[2], CmqPt* poly, CmqPoints& points);
// Warning slots of special loads: 16 always, 17 for a negative one. Returns 0.
int cmq_warn_negative(const Tlist& rec);
// Cuts the polygon in place to the strip strip[0].x <= x <= strip[1].x; the array holds
// count + 3 vertices. Returns the new count.
int cmq_clip_poly(const CmqPt strip[2], CmqPt* poly, int count);
// Integrates the polygon, every ordinate times w, over the span span[0] to span[1] into
// result (C_j, C_i, Q_j, Q_i, M0, EI delta); parts beyond the span's ends act as point loads
// at the ends. 0; -1 with a zero result for a span of no length or count <= 2.
int cmq_integrate(int count, double w, const CmqPt span[2], const CmqPt* poly, CmqResult& result);
// The integration of a polygon beyond an end (overhang_i, overhang_j). 0; -1 when no cut was
// found (nothing added).
int cmq_integrate_core(int count, double w, const CmqPt span[2], const CmqPt* poly, bool overhang_i,
                       bool overhang_j, CmqResult& result);
// The same for a cantilever rooted at span[0]: root moment and shear into result.
int cmq_cant_integrate(int count, double w, const CmqPt span[2], const CmqPt* poly, CantResult& result);
int cmq_cant_integrate_core(int count, double w, const CmqPt span[2], const CmqPt* poly, bool beyond_root,
                            bool beyond_tip, CantResult& result);
// Intersection p of the lines through s1 and s2: 0 for parallel lines (p not written); else
// 1 + 4 when p lies off s1 + 2 when off s2, and 1 when p equals an end point.
int cmq_segment_cross(const CmqPt s1[2], const CmqPt s2[2], CmqPt& p);
// Area of a polygon of (x, y) vertices.
double cmq_poly_area(int16_t count, const CmqPt* poly);
