// The wall-step passes that are still to come: each does nothing yet.
#include "recognition/wal_passes.h"

int wal_column_runs_all() { return 0; }
int wal_fg_pieces(int16_t, int16_t, int16_t, int) { return 0; }
int wal_piece_wall_loads(int16_t, int16_t, int16_t) { return 0; }
