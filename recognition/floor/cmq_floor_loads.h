// The recognition program's names of the slab-load routines it shares with the mat
// foundation: the floor slabs carry no ground reaction, and their concrete is the level's.
#pragma once

#include "calculation/driver/cmq_slab_loads.h"

inline float cmq_glist_section(int32_t index, double X, double& depth_below, double& width) {
  return cmq_girder_values(index, X, depth_below, width);
}
inline int cmq_point_load(double X, int storey_top, int32_t index, double& P) {
  return cmq_small_beam_share(X, storey_top, index, P);
}
inline int YK_WHT_G(const MemberLoadPolygon& m, double line[4]) { return cmq_side_girder(m, line, 0, 0); }
inline int cmq_column_slab(const MemberLoadPolygon& m, double line[4]) { return cmq_side_column(m, line, 0, 0); }
inline int cmq_small_beam_girder(const MemberLoadPolygon& m, KwKjgw& end) {
  return cmq_transfer_girder(m, end, 0, nullptr, 0);
}
inline int cmq_small_beam_column(const MemberLoadPolygon& m, KwKjcw& end) {
  return cmq_transfer_column(m, end, 0, nullptr, 0);
}
