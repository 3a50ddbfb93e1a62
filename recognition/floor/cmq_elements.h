// Floor load elements onto members: the request of one member piece of a slab outline, with
// its tributary polygon, turned into the member's own frame and added into the piece's load
// record; a small beam's loads passed on to the outline members its two ends rest on; the
// reading of the load masters before the first load; and the adding of one load record into
// another.
#pragma once

#include <cstdint>
#include <vector>

#include "calculation/driver/cmq_slab_loads.h"
#include "calculation/driver/flr_work.h"
#include "common/tables/kw_kjgw.h"

// Clears the edge line load, edge number and cantilever end, reads the load masters and lists
// (cmq_begin) and sets the load source to slab panels. Returns 0.
int CALINIT();
// The load element of one piece: girder-type pieces add into girder, column-type pieces into
// column (the caller passes the record of the piece's kind). 0 for a girder-type or
// column-type piece, also when nothing was loaded; 1 for a small beam, whose loads go to the
// members its ends rest on.
int cmq_element_loads(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column);
// The same for a part of a cantilever slab: the load source 2, the edge that carries the edge
// line load (N/m) named by the index of its first vertex (0 none), and the cantilever end (0
// none, 1 fixed at the start, 2 at the end); all back to their rest values afterwards.
int cmq_cs_element_loads(const FloorLoadRequest& rq, KwKjgw* girder, KwKjcw* column, int edge, int16_t edge_load,
                         int16_t cantilever_end);

// target += f x source: the end pairs, C, Q and M of a girder record; the end pairs only; the
// nine values of a column record.
inline void cmq_add_girder_loads(KwKjgw& target, const KwKjgw& source, double f) { cmq_side_a(target, source, f); }
inline void cmq_add_girder_reactions(KwKjgw& target, const KwKjgw& source, double f) {
  cmq_side_b(target, source, f);
}
inline void cmq_add_column_loads(KwKjcw& target, const KwKjcw& source, double f) { cmq_side_c(target, source, f); }

// Test support: with recording on, every request cmq_element_loads gets is kept.
void flr_record_requests(bool on);
std::vector<FloorLoadRequest>& flr_recorded_requests();
