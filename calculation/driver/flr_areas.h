// Floor areas of each level: the slab panels (SI) and the cantilever slabs along the grid
// lines (CSI), computed from the plan grid for the levels whose areas are not entered.
#pragma once

#include <vector>

struct GridPos {
  int x = 0, y = 0;
};

// Area accumulator of the level being computed, mm2.
double& flr_accumulator();

// Area (mm2) of the whole panel at (x, y, z) with last indexes (last_x, last_y): the polygon
// of its boundary nodes.
double flr_panel_area(int x, int y, int z, int last_x, int last_y);

// SI and CSI of every level with SIF 1, in m2; then warning slot 9 with the building total
// (entered and computed levels alike) when it is below 5 or above 10,000 m2. 0.
int flr_areas();

// Adds the slab area of the panel at (x, y, z): each strip with a slab list of a divided
// panel, else the whole panel when it is a slab panel. A strip whose dividing-line point lies
// on no boundary node or span adds nothing and logs the panel's position.
void flr_cell_area(int x, int y, int z);

// Adds the cantilever-slab areas of both sides of the segment at (x, y, z), the roots and
// tips of cantilever beams at its end nodes included.
void flr_line_area(int x, int y, int z);

// 1 with the boundary position of the panel at (x, y, z) at which point p (x, y in mm) lies:
// a node with exactly p's coordinates, else a span (mid-span position) that p lies on; else 0.
int flr_panel_outline(int x, int y, int z, const double p[2], GridPos& out);

// 1 when p lies on the span a-b: |pa| + |pb| within 2 mm of |ab|.
int flr_on_span(const double p[2], const double a[2], const double b[2]);

// The node positions met walking the boundary of the panel at (x, y) with last indexes
// (last_x, last_y) counter-clockwise from start to end, both excluded, into out; their count.
int grid_panel_perimeter(int x, int y, int last_x, int last_y, GridPos start, GridPos end, std::vector<GridPos>& out);
