// Wall quantity records and wall-piece passes: beams standing on thin or non-bearing walls,
// the split of wall columns by the columns of the level below, the element origins and
// bottoms along the lines, and the walls of every level (WK_ELM) with their totals per
// direction (WK_TTL).
#pragma once

#include <cstdint>

constexpr int kWalColumnRuns = 12;         // runs of one column split
constexpr int16_t kWalMinBearing = 120;    // mm: a thinner bearing wall carries no beam
constexpr int kWalBeamOnThinWall = 21;     // warning slot
constexpr int32_t kWalNoRecord = 9999;     // no WK_ELM record read yet

// The runs of one wall column over the level below, in order along the column.
struct WalColumnRuns {
  int m = 0;
  struct {
    int kind = 0;        // 1 over a wall column of the level below, 2 not
    int32_t length = 0;  // mm
    int32_t start = 0;   // mm along the element
  } run[kWalColumnRuns];
};

struct WalQuantityState {
  int32_t next = 0;  // record counter of WK_ELM, then of WK_TTL
};

WalQuantityState& wal_quantity_state();
void wal_reset_quantities();

// Every wall span from level 1: lines along x, then along y. Returns 0.
int wal_beams_on_thin_walls();
// A wall column carrying the span's beam on a non-bearing wall, or on a bearing wall under
// 120 mm (warning slot 21), becomes the beam piece. Returns 0.
int wal_beam_on_thin_wall(int16_t x, int16_t y, int16_t z);
// 1 when piece 0 of the element one level down is a foundation girder, else 0.
int wal_below_is_fg(int16_t x, int16_t y, int16_t z);
// Cuts the wall column that starts at run 0 into one piece per run: wall columns where the
// level below has a column, wall girders or beams elsewhere. A split that would pass the 22
// pieces of an element is refused with a run-log line. Returns 0.
int wal_column_run_split(int16_t x, int16_t y, int16_t z, const WalColumnRuns& runs);
// The wall-column piece that starts at start, or -1.
int wal_find_column_at(int16_t x, int16_t y, int16_t z, int32_t start);
// PT[4].y of every element: its origin along the line (O_PT x or y). Returns 0.
int wal_line_origins();
// KX of every interior element: its position along the line relative to level 0. Returns 0.
int wal_kx();
// An element whose outline starts on a slant moves its pieces to start at 0 and its header
// MP by as much. Returns 0.
int wal_line_piece_origin(int16_t x, int16_t y, int16_t z, int direction);
// PT[4].x of the element at (x, y) on every level: the height of its bottom. Returns 0.
int wal_level_bottoms(int16_t x, int16_t y, int direction);
// WK_ELM and WK_TTL afresh. Returns 0.
int wal_wall_quantities();
// The walls of one line at one level (the line's position in x or y by the direction).
int wal_write_wk_elm(int16_t line, int16_t z, int direction);
// The WK_TTL record of level z. Returns 0.
int wal_sum_wk_ttl(int16_t z);
