// Special loads on spans and node-beam loads: a special load list laid along a segment and
// the segments after it on its grid line, added to the members it meets; the load of a node
// beam added to the member that carries it, found through the node-beam transfer records.
#pragma once

#include <cstdint>

// The node positions (x, y, storey) the node-beam lookups search for.
struct FlrSearchKeys {
  int16_t key[2][3] = {};
};
FlrSearchKeys& flr_search_keys();

// The special load of type 3 to 6 of segment cell (x, y, storey). 0, or -1 when a girder
// piece's load line fails (the entries after it get nothing).
int flr_tok(const int16_t cell[3], int type);
// The member carrying the node beam of entry side whose node is search key key: out = its
// cell (x, y, storey) and piece. -1 none; 0 the node beam is the piece itself; r + 1 it is
// sub-girder entry r of the piece. cell and entry do not take part.
int flr_find_beam(int key, const int16_t cell[3], int side, int entry, int16_t out[4]);
// The load of node beam entry side (0 or 1) of node cell onto its carrying member. 0, or -1
// when none carries it.
int flr_point_load(int side, const int16_t cell[3]);
