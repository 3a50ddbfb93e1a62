// Axial-force takedown step: the loads that the load step left in the member load records
// are taken down through the building level by level from the top. The end loads of each
// girder line go to what carries that end (a wall column, another girder, or a node group),
// the walls of the level above go into the wall columns below them or onto the girder they
// stand on, and the accumulated axial forces N_T, N_JT and N_S grow downward. At the end the
// floor-cell sums and the footing loads of the pieces are written.
#pragma once

#include <cstdint>

#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wl_elm.h"

// The working records of the step: every operation reads a record whole into one of them,
// changes it and writes it whole back, so that records reached from several pieces always
// show the latest values.
struct AxlState {
  KwKjg girder{};  // the current girder record
  KwKjc column{};  // the current column record
};

AxlState& axl_state();
// Cleared working records (tests).
void axl_reset();

// The whole step on the table set of the mode (1 the mat-foundation twins, else the
// calculation's own tables): warning slot 10 when the load transfer angle is not 45
// degrees, the passes of every level from the top, then the floor-cell sums and the footing
// loads. Returns 0; errors of single members are reported and the step goes on.
int axl_main(int mode);

// Supports of the girder run through piece `piece` of the element at (x, y, z): bit 1 when a
// column-type piece was found on the start side, bit 2 on the end side. result, when given,
// receives eight values: for the start side and then the end side a grid position (x, y, z)
// and a piece index, the column-type piece found or else the farthest girder-type piece
// reached (the piece itself when there is none).
int axl_find_supports(int16_t x, int16_t y, int16_t z, int piece, int16_t* result);

// Plan angle in degrees of the line of the element at (x, y, z): from the plan coordinates of
// its two nodes, or its R / 100 at the grid's edge.
double axl_member_angle(int16_t x, int16_t y, int16_t z);

// Puts the end loads of side 0 (start) or 1 (end) of the current girder record on the girder
// that carries that end at its node, by the link words of the element; 1 when done. 0 with
// error 9001 (and "LEFT DAME" on the start side) when no supporting girder is linked, and 0
// without an error when the supporting girder's record or line cannot be had.
int axl_send_side(int side, int16_t x, int16_t y, int16_t z, int piece);

// Algorithm steps, public for the node groups and the tests.

// End loads of a girder piece to a supporting girder, pass number s (0 leaves pieces with
// columns at both ends to pass 1). Sets state bits 0x10 and 0x20.
void axl_storey_pass(int s, int16_t x, int16_t y, int16_t z, int piece);
// Bit 1 when a column-type piece touches the piece's start (the element's start node, or the
// piece before it), bit 2 likewise at its end.
int axl_cell_supports(const WlElm& el, int piece);
// The piece of the neighbour element n in direction d that touches the shared node: its last
// piece when the direction's end bit (EBIT) of el is set, else its first piece.
int axl_link_test(const WlElm& el, int d, const WlElm& n);
// End loads of a girder piece to column-type pieces. Sets state bits 0x2 and 0x4.
void axl_lr_transfer(int16_t x, int16_t y, int16_t z, int piece);
// The start end (left) or the end end (right) of the current girder record into the column
// beside the piece, or into the columns at the node when the element has none on that side.
// 1 when placed; 0 with error 9001 when a column stands farther away within the element.
int axl_pass_left(int16_t x, int16_t y, int16_t z, int piece);
int axl_pass_right(int16_t x, int16_t y, int16_t z, int piece);
// One end of source into the column-type pieces linked at that node: a collinear one takes
// it all, else the perpendicular ones (else all) share it. 1 when placed, 0 when the node has
// no column-type piece.
int axl_pass_direct(int side, int16_t x, int16_t y, int16_t z, int piece, const KwKjg& source);
// The end loads of side 0, 1 or 2 (both) of the current girder record as point loads at
// distance p (mm) on the girder line of length L (mm) of target: the end pairs, load rows 1
// and 2, and the three CQM groups by their end reactions.
void axl_point_shares(int side, double L, double p, KwKjg& target);
// The end loads of side 0, 1 or 2 of source into column record K, each divided by the share
// count n (1 when n is 0), WT into N_T, N_K and M_D; with n = 0 the girder's spread length
// at an end becomes the column's spread length on its other side.
void axl_add_force(int side, int n, KwKjc& K, const KwKjg& source);
// Walls of the level above standing on the girder line of a piece flagged 0x100: their
// loads as point loads into row 5 and the N pairs, the spread zones at supported ends into
// MV. Sets state bit 0x8.
void axl_side_transfer(int16_t x, int16_t y, int16_t z, int piece);
// 1 when a wall girder or girder continues the girder line beyond side 0 (start) or 1 (end)
// of the line of piece `piece` (flagged 0x100), else 0.
int axl_support_search(int16_t x, int16_t y, int16_t z, int piece, int side);
// The column-type pieces of the level above within the catch range of a column piece (its
// length widened by its spread lengths) add their N_T, N_JT and N_S by their share.
void axl_distribute(int16_t x, int16_t y, int16_t z, int piece);
// axl_distribute on every column piece of level z in the step's order, each visiting only the
// pieces of the level above whose extent meets its catch range (the same sums, in the same
// order, as the walk of the whole line that axl_distribute alone makes).
void axl_distribute_level(int16_t z);
// The sub-girders of a piece: both their ends into its column record, or as point loads at
// their positions on its girder line.
void axl_sub_girder_reactions(int16_t x, int16_t y, int16_t z, int piece);
// Footing loads KS_N of every piece naming a footing list, level by level, from KW_KJC.
void axl_walk_members();
// Footing loads of the pieces of the element at (x, y, z).
void axl_member_kslist(int16_t x, int16_t y, int16_t z);
