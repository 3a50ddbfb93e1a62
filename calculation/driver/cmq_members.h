// Cantilever and sloped members: a cantilever special load onto the girder that carries the
// cantilever, a special load of the floor division onto a member in any plan direction or
// slope (turned into the member's own axis first), and the angle, rotation and orientation
// helpers the member-load routines share.
#pragma once

#include <cstdint>

#include "calculation/driver/cmq_polygon.h"
#include "calculation/driver/flr_work.h"
#include "common/tables/kw_kjgw.h"

// Cantilever special load list_no of a cantilever length_mm long at end i (side 0) or end j
// (side 1) of the member whose record is given. Returns 0.
int TOKUTOKUCG(int side, int list_no, int32_t length_mm, KwKjgw* record);
// The cantilever computation of a request (side 1 end i, 2 end j). 0; -1 for a load type
// other than 1 to 3; -2 for a bad side, list number or length (nothing added, no warning).
int WHT_TKCG(const CmqRequest& rq);

// Special load rq.lst on the member of the floor division's entry (rq.level, rq.side,
// rq.entry): the member's ends rq.line and the load line rq.points[0..1], in mm. The load
// goes into column for a column-type entry, else into girder. 0; 1 for an entry without a
// member of its own (or outside the work tables): nothing done.
int cmq_sloped_member(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column);
// The recognition program's name of the same routine.
inline int cmq_special_element(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column) {
  return cmq_sloped_member(rq, girder, column);
}

// Direction in degrees, [0, 360), of the segment from (x1, y1) to (x2, y2); -1 for a segment
// of no length. The axis and diagonal directions are exact.
double cmq_angle(double x1, double y1, double x2, double y2);
// Rotates count points in place by angle degrees about the x (axis 1), y (2) or z (3) axis;
// another axis leaves them. Returns 0.
int cmq_rotate(int count, CmqPt* points, double angle, int axis);
int cmq_rotate_x(int count, CmqPt* points, double angle);
int cmq_rotate_y(int count, CmqPt* points, double angle);
int cmq_rotate_z(int count, CmqPt* points, double angle);
// 1 when the segment second runs opposite to first, else 0 (ties count as the same way).
int cmq_opposite_segment(const CmqPt first[2], const CmqPt second[2]);
// 1 when the two points of g lie nearer the end of m than its start (the sums of their squared
// distances), else 0.
int cmq_same_segment(const CmqPt m[2], const CmqPt g[2]);
// Where on a girder receiver from ends[0] to ends[1], of length L (mm), the end touch of a
// small beam or of a side without member puts its reactions: its distance from the
// receiver's start (ends[1] when the receiver's slot runs in reverse, else ends[0]), rounded
// half up. With two receivers the end rests on their common node, so the position snaps to
// the receiver's end there: L when that distance exceeds L/2, else 0.
int32_t cmq_receiver_position(const CmqPt& touch, const CmqPt ends[2], int32_t L, int receivers, bool receiver_reverse);
