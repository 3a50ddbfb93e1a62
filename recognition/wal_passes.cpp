// The wall-step passes that are still to come: each does nothing yet.
#include "recognition/wal_passes.h"

int wal_beams_on_thin_walls() { return 0; }
int wal_line_positions(int16_t, int16_t, int16_t, int) { return 0; }
int wal_gl_lines() { return 0; }
int wal_line_origins() { return 0; }
int wal_kx() { return 0; }
int wal_line_piece_origin(int16_t, int16_t, int16_t, int) { return 0; }
int wal_wall_quantities() { return 0; }
int wal_level_bottoms(int16_t, int16_t, int) { return 0; }
int wal_gl_ends() { return 0; }
int wal_column_runs_all() { return 0; }
int wal_fg_pieces(int16_t, int16_t, int16_t, int) { return 0; }
int wal_piece_wall_loads(int16_t, int16_t, int16_t) { return 0; }
