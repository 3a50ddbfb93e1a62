// Narrow wall columns and enclosing-opening groups: wall columns too slender to act as
// columns, at an element's ends or between the openings of one group, become girder-type
// pieces with the sill wall and the wall above in ZA; and the compaction of an element's
// piece slots.
#pragma once

#include <cstdint>

#include "common/tables/hftbl.h"

constexpr int32_t kWalMinColumn = 450;   // mm: a narrower end column is no column
constexpr int kWalNoReference = 99;      // no reference piece: a single-piece element

// A member of an enclosing-opening group: its element's cell and its OLST slot.
struct WalGroupEntry {
  int16_t x = 0, y = 0, z = 0;
  int slot = 0;
};

// Drops the pieces with flag word 0 or exactly 0x80000 and the wall columns of length 0;
// the later pieces move down. An element without pieces is left alone. Returns 0.
int wal_compact_pieces(int16_t x, int16_t y, int16_t z);
// The start and then the end column of the element, unless the span's W_SEG word at 56
// exempts it: converted when narrower than 450 mm, or than 0.3 times the height of the
// opening beside it. A single column of 450 mm or more stops both ends. Returns 0.
int wal_end_columns(int16_t x, int16_t y, int16_t z);
// Turns piece c into a girder-type piece with ZA: its depth from the reference piece r, or
// from itself when r is 99. Returns 0.
int wal_end_column_to_girder(int16_t x, int16_t y, int16_t z, int c, int r);
// Every group of HFTBL: its lines in the run log, then the wall columns between its
// openings turned into girder pieces. 0; -1 after "包括開口が同一階にない" for a group on
// two levels (later groups are left).
int wal_enclosing_openings();
// The group's leftmost, rightmost, highest and lowest member. Members beyond 31, outside the
// grid or naming no opening of their element are passed over. 0; -1 when two members lie on
// different levels; 1 when the group has no usable member.
int wal_group_extremes(const Hftbl& group, WalGroupEntry* leftmost, WalGroupEntry* rightmost, WalGroupEntry* highest,
                       WalGroupEntry* lowest, bool along_y);
// The wall columns of one element of a group that lie between its openings. Returns 0.
int wal_group_columns(int16_t x, int16_t y, int16_t z, const WalGroupEntry& leftmost,
                      const WalGroupEntry& rightmost, const WalGroupEntry& lowest, const WalGroupEntry& highest,
                      bool along_y);
// Turns the group column i into a girder-type piece under the group's top and over its
// bottom. Returns 0.
int wal_group_column_to_girder(int16_t x, int16_t y, int16_t z, int i, const WalGroupEntry& highest,
                               const WalGroupEntry& lowest);
