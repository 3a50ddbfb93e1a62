// Wall thickness and bar use: walls that count as non-bearing (a non-bearing list entry, or
// a bearing wall thinner than its storey asks), the thickness of the wall strips over
// openings under beams, and the in-use marks of the bar master.
#pragma once

#include <cstdint>

constexpr int kWalThinWallWarning = 26;  // warning slot of a bearing wall below the minimum

// The thickness check of one span cell with a wall: pieces without flag 0x4 get 0x20000
// when the wall is non-bearing or too thin, or, with COL_RUN_SW 2 from level 2 on, when the
// wall below is marked. Returns 0.
int wal_min_thickness(int16_t x, int16_t y, int16_t z);
// The least thickness of a bearing wall on level z: 120 mm, or by the storey height and
// the storey's place when both thickness switches are on.
int32_t wal_thickness_limit(int16_t z);
// The wall thickness into ZA[1] of the pieces with flag 0x10 that have none. Returns 0.
int wal_fill_za_thickness(int16_t x, int16_t y, int16_t z);
// Marks every MTETSU record that a beam, wall or shear master names and writes MTETSU. 0;
// -1 when memory cannot be had ("use_tekkin() iimalloc error" in the run log, MTETSU
// unchanged). An empty master names no bar; an empty MTETSU leaves nothing to do.
int use_tekkin();
