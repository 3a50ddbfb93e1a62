// The passes that the wall step driver calls in its fixed order: element shapes, openings
// and enclosing groups, thickness checks and bar use, node beams and transfer records,
// girder lines and their ends, level matches, wall loads and wall quantities. A grid
// position is (x, y, z); a direction is 0 for a line along x, 1 along y.
#pragma once

#include <cstdint>

#include "recognition/wal_columns.h"
#include "recognition/wal_ircg.h"
#include "recognition/wal_levels.h"
#include "recognition/wal_lines.h"
#include "recognition/wal_loads.h"
#include "recognition/wal_quantities.h"
#include "recognition/wal_shapes.h"
#include "recognition/wal_small_openings.h"
#include "recognition/wal_thickness.h"
