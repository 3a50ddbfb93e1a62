// Slab loads on members: one tributary polygon of a slab, in its member's frame, turned into
// the loads of that member: the end reactions, fixed-end moments, end shears and mid-span
// moments of a girder-type member, the load of a column-type member, and what a small beam
// passes on to the girder or column it rests on, its own weight included.
#pragma once

#include <cstdint>

#include "common/tables/kw_kjgw.h"

constexpr int kMemberLoadVertices = 64;
constexpr int kGirderListCache = 16;

// One polygon on one member, built for each call. The member runs along +x from its start;
// y is the distance from the member line; mm.
struct MemberLoadPolygon {
  double PTS[kMemberLoadVertices][2];  // vertices 0 and 1: the ends of the loaded stretch
  int16_t NPT = 0;                     // vertices in use
  int32_t LEN = 0;                     // member length (32-bit: a girder line may pass 32.767 m)
  int32_t POS = 0;                     // girder: x of vertex 0; small beam: where it meets the member
  int16_t SLAB_NO = 0;                 // SLIST number, 1-based; below 1 no slab load
  int16_t GIRDER_NO = 0;               // GLIST number, 1-based, of a small beam
  int16_t LINE_W = 0;                  // line load on one polygon edge, N/m
  int16_t STOREY_TOP = 0;              // level counted from the top: the SO_GS record
  union {
    KwKjgw* girder;
    KwKjcw* column;
  } OUT{};                             // the record that receives the loads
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

// Section of GLIST record index (0-based) for a span of X m: D - t and B (m) into depth_below
// and width; returns the finish factor. An index outside the table gives zeros without a
// read; a span of 0 gives a factor of 0.
float cmq_glist_section(int32_t index, double X, double& depth_below, double& width);
// The own weight one end of a small beam X m long passes on: a quarter of its weight, with
// the beam concrete of level storey_top. Returns 0.
int cmq_point_load(double X, int storey_top, int32_t index, double& P);

// Girder-type member: adds the polygon's load into OUT. line: the ends (x, y, mm) of the edge
// that carries LINE_W, converted to m in place. Returns 0.
int YK_WHT_G(const MemberLoadPolygon& m, double line[4]);
// Column-type member: adds the polygon's area times the slab loads into OUT. Returns 0.
int cmq_column_slab(const MemberLoadPolygon& m, double line[4]);
// A small beam resting on a girder of length LEN at POS: 0 when it meets it inside its span
// (the loads went into OUT), 1 at an end (the loads went into end, the caller shares them).
int cmq_small_beam_girder(const MemberLoadPolygon& m, KwKjgw& end);
// A small beam resting on a column: 0 when the loads went into OUT, 1 into end.
int cmq_small_beam_column(const MemberLoadPolygon& m, KwKjcw& end);
