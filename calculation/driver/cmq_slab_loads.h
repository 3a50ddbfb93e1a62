// Slab loads on members: one tributary polygon of a slab, in its member's frame, turned into
// the loads of that member: the end reactions, fixed-end moments, end shears and mid-span
// moments of a girder-type member, the load of a column-type member, and what a side without
// a member of its own (a small beam) passes on to the girder or column it rests on, its own
// weight included. The recognition's floor step and the mat foundation's floor division both
// load their slabs through these routines; the mat adds the ground reaction under the slab
// into the companion records of its member loads.
#pragma once

#include <cstdint>

#include "calculation/driver/cmq_masters.h"
#include "calculation/driver/cmq_polygon.h"
#include "calculation/driver/cmq_values.h"
#include "calculation/driver/flr_work.h"
#include "calculation/driver/warn.h"
#include "common/tables/kw_kjgw.h"

constexpr int kMemberLoadVertices = 64;
constexpr int kGirderListCache = 16;
constexpr int kCmqSlotTipLoad = 20;  // warning: a cantilever slab carries a tip load

// One polygon on one member, built for each call. The member runs along +x from its start;
// y is the distance from the member line; mm.
struct MemberLoadPolygon {
  double PTS[kMemberLoadVertices][2];  // vertices 0 and 1: the ends of the loaded stretch
  int16_t NPT = 0;                     // vertices in use
  int32_t LEN = 0;                     // member length (32-bit: a girder line may pass 32.767 m)
  int32_t POS = 0;                     // girder: x of vertex 0; small beam: where it meets the member
  int16_t SLAB_NO = 0;                 // SLIST number, 1-based; below 1 no slab load
  int16_t GIRDER_NO = 0;               // GLIST number, 1-based, of a small beam
  int32_t LINE_W = 0;                  // line load on one polygon edge, N/m
  int16_t STOREY_TOP = 0;              // level counted from the top: the SO_GS record
  union {
    KwKjgw* girder;
    KwKjcw* column;
  } OUT{};                             // the record that receives the loads
  union {
    KwKjgwSat* girder;
    KwKjcwSat* column;
  } GROUND{};                          // its ground-reaction companion (mat foundation), or none
  uint8_t SOURCE = 1;                  // 1 slab panels (S_ fields, row 1), 2 cantilever slabs (CS fields, row 2)
  uint8_t BYTE_A = 0;                  // girder: 0 span, 1 or 2 cantilever fixed at the start or end;
                                       // column: the edge carrying LINE_W; small beam: its end resting here
  uint8_t BYTE_B = 0;                  // girder: the edge carrying LINE_W; column: subtract the area
};

// GirderListCache: beam sections by GLIST record, kept for the whole program.
struct GirderCacheEntry {
  int16_t uses = 0;  // 0: free
  int32_t index = -1;
  float finish = 0;       // finish factor
  float depth_below = 0;  // D - t, m
  float width = 0;        // B, m
};

struct CmqFloorState {
  GirderCacheEntry girders[kGirderListCache];
};

CmqFloorState& cmq_floor_state();
// Empties the girder cache (tests).
void cmq_reset_floor_loads();

// The slab values of SLIST record index (0-based) with the unit weight gamma (kN/m3), and the
// ground reaction wG (kN/m2) under mat panel bts (1-based KW_BTS record; 0 or a record beyond
// the table: none). Returns 0.
int cmq_slab_loads(int32_t index, double gamma, const CmqSnow& snow, SlabLoadValues& out, double& wG, int32_t bts);

// Section of GLIST record index (0-based) for a span of X m: D - t and B (m) into depth_below
// and width; returns the finish factor. An index outside the table gives zeros without a
// read; a span of 0 gives a factor of 0.
float cmq_girder_values(int32_t index, double X, double& depth_below, double& width);
// The own weight one end of a small beam X m long passes on: a quarter of its weight, with
// the beam concrete of level storey_top. Returns 0.
int cmq_small_beam_share(double X, int storey_top, int32_t index, double& P);

// The slab concrete's unit weight for a polygon of level storey_top: the level's slab
// concrete, or with the mat flag the mat slab's concrete of the foundation settings.
double cmq_slab_unit_weight(int storey_top, int mat);

// Girder-type member: adds the polygon's load into OUT, and with a ground record the ground
// reaction of mat panel bts into it. line: the ends (x, y, mm) of the edge that carries
// LINE_W, converted to m in place. Returns 0.
int cmq_side_girder(const MemberLoadPolygon& m, double line[4], int32_t bts, int mat);
// Column-type member: adds the polygon's area times the slab loads into OUT. Returns 0.
int cmq_side_column(const MemberLoadPolygon& m, double line[4], int32_t bts, int mat);
// A side without a member resting on a girder of length LEN at POS: 0 when it meets it inside
// its span (the loads went into OUT and GROUND), 1 at an end (the loads went into end and
// end_ground, the caller shares them out).
int cmq_transfer_girder(const MemberLoadPolygon& m, KwKjgw& end, int32_t bts, KwKjgwSat* end_ground, int mat);
// The same resting on a column: 0 when the loads went into OUT, 1 into end.
int cmq_transfer_column(const MemberLoadPolygon& m, KwKjcw& end, int32_t bts, KwKjcwSat* end_ground, int mat);

// target += f x source: the end pairs, C, Q and M of a girder record (not the reserved tail),
// and of the ground records when both are given.
void cmq_side_a(KwKjgw& target, const KwKjgw& source, double f, KwKjgwSat* target_ground = nullptr,
                const KwKjgwSat* source_ground = nullptr);
// The same for the end pairs only.
void cmq_side_b(KwKjgw& target, const KwKjgw& source, double f, KwKjgwSat* target_ground = nullptr,
                const KwKjgwSat* source_ground = nullptr);
// The nine values of a column record, and its ground value.
void cmq_side_c(KwKjcw& target, const KwKjcw& source, double f, KwKjcwSat* target_ground = nullptr,
                const KwKjcwSat* source_ground = nullptr);

// Runs load with the mode values of a cantilever slab: load source 2, the tip load (N/m) on
// edge tip_edge (an index, 0 none; warning slot 20 for a tip load) and the end mode (0; 1, 2
// a cantilever root at end i, j); all back at rest afterwards. The result of load.
template <typename Load>
int cmq_cantilever_call(int tip_edge, int32_t tip_load, int16_t end_mode, Load&& load) {
  if (tip_load != 0) warn_set(kCmqSlotTipLoad, 0);
  cmq_load_mode() = 2;
  cmq_tip_load() = tip_load;
  cmq_tip_edge() = static_cast<int16_t>(tip_edge != 0 ? tip_edge + 1 : 0);
  cmq_end_mode() = end_mode;
  const int r = load();
  cmq_end_mode() = 0;
  cmq_tip_load() = 0;
  cmq_tip_edge() = 0;
  cmq_load_mode() = 1;
  return r;
}

// A side in its member's frame: the member from the origin along +x, Lm long, the polygon in
// the x-y plane, and the edge that carries the cantilever slab's tip load.
struct CmqSideFrame {
  int n = 0;
  CmqPt v[kZpLimit];
  double Lm = 0;
  double edge[4] = {0, 0, 1, 0};
};

// Turns the side of rq (its member rq.line, its first n points) into the member's frame: about
// z, y and x, each only above 0.0001 degrees, then mirrored along the member when reverse is
// set (vertex order 1, 0, n - 1, ..., 2). The tip edge is cmq_tip_edge's.
void cmq_side_frame(const FloorLoadRequest& rq, int n, bool reverse, CmqSideFrame& f);

// The polygon request of a frame, its x moved by -x0 (mm), with the load source of
// cmq_load_mode.
MemberLoadPolygon cmq_side_polygon(const CmqSideFrame& f, double x0);

// The loads of a side with a member of its own onto that member: girder-type into girder and
// girder_ground, column-type into column and column_ground, and a second pass over the strip
// of width rq.offset beside the member when it is non-zero.
struct CmqSideTargets {
  bool column_type = false;
  KwKjgw* girder = nullptr;
  KwKjcw* column = nullptr;
  KwKjgwSat* girder_ground = nullptr;
  KwKjcwSat* column_ground = nullptr;
  int32_t bts = 0;
  int mat = 0;
};
// False when the record of the member's kind is missing (nothing done).
bool cmq_side_member(const FloorLoadRequest& rq, const CmqSideFrame& f, int storey_top, const CmqSideTargets& t);
