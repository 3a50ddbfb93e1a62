// Slab regions and their tools: the region of a panel from the walls and beams around it,
// the fitting of a region's small beams into the beam table of its owner panel, and the cell
// setters of the slab, small-beam, forced-slab, beta and lower-slab commands with the refit
// of every region and the labels of the member overview.
#pragma once

#include <cstdint>

constexpr int kSlbMaxBeams = 5;
constexpr int kSlbStrips = 6;
constexpr int kSlbOutline = 50;    // entries of a region outline, the closing one included
constexpr int kSlbCrossings = 20;  // crossings kept of one beam line
constexpr int16_t kSlbSlotLimit = 32767;

// Bits of a panel's small-beam flag word (S_SEG offset 64).
namespace beam_flag {
constexpr uint16_t direction = 0x3;  // 1 along x, 2 along y
constexpr uint16_t swapped = 0x4;
constexpr uint16_t division_edge = 0x10;
constexpr uint16_t equal = 0x40;
constexpr int reference_shift = 8;  // reference edge 1 bottom, 2 top, 3 left, 4 right
}  // namespace beam_flag

// Cell setters of commands 23, 26, 35, 36 and 407: (button, panel, level offset, band,
// rectangle). Return 0.
int16_t slb_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band, const int16_t rect[4]);
int16_t slb_small_beam_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]);
int16_t slb_forced_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                             const int16_t rect[4]);
int16_t slb_beta_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band, const int16_t rect[4]);
int16_t slb_lower_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]);
// Command 506: every region of every level derived again and its small beams fitted.
// Returns 0.
int16_t slb_refit_all();
// The slab of the strip under a single click (1 when one was hit) or of all six strips for a
// band (0) of a region with small beams: the current value (button 1) or none.
int16_t slb_set_strip_slab(int16_t button, const int16_t owner[3], int16_t band, const int16_t rect[4]);
// The member overview of region owner panel: its diagonals and labels; centre gets the
// region's centre (x, y, z, mm). Returns 0.
int16_t slb_draw_lower_labels(const int16_t panel[3], int32_t centre[3]);
// The region code of the owner of cell: panel item 0 (button 1) or 0. Returns 0.
int16_t slb_set_region_code(int16_t button, const int16_t cell[3]);

// The lower-left panel of the area enclosed by walls, beams and merged-away segments around
// panel (x, y, level). Returns 0.
int16_t slb_panel_corner(const int16_t panel[3], int16_t owner[3]);
// The far panel of the region owned by panel owner (x, y, level): 1 when the owner's left and
// bottom segments bound it, else 0 with far equal to the owner.
int16_t slb_region_extent(const int16_t owner[3], int16_t far[3]);
// Marks (set 1) or unmarks (set 0) the panels covered by the region from owner to far.
// Returns 0.
int16_t slb_mark_region(int16_t set, const int16_t owner[3], const int16_t far[3]);
// Fits the small beams of the region from owner to far: 0 fitted or none to fit, 1 outline
// too long, -1 division impossible or no beam placed.
int16_t slb_fit_small_beams(const int16_t owner[3], const int16_t far[3]);
// The two border slots of the owner's beam table from the corner nodes, trimmed against the
// neighbouring beams. Returns 0.
int16_t slb_corner_offsets(int16_t direction, const int16_t owner[3], const int16_t far[3], const int32_t reference[3]);
// Vector (dx, dy) of edge code 1 bottom, 2 top, 3 left, 4 right of a region. Returns 0.
int16_t slb_edge_vector(int16_t code, const int16_t owner[3], const int16_t far[3], int32_t out[2]);
// The outline of a region, closed: points (x, y) and heights; its entry count, or 0 when it
// needs more than kSlbOutline entries.
int16_t slb_region_outline(const int16_t owner[3], const int16_t far[3], double points[kSlbOutline][2],
                           int32_t heights[kSlbOutline]);
// The height of plan point p on the 3-D edge a-b.
double slb_edge_height(const double a[3], const double b[3], const double p[2]);
// 1 when p lies on segment seg (x1, y1, x2, y2) or within 5 mm of an end (p then moved onto
// it), else 0.
int16_t slb_snap_to_ends(const double seg[4], double p[2]);
// Orients a slot (A x, y, z, B x, y, z) to point between 45 and 225 degrees: 1 when swapped.
int16_t slb_orient_pair(int16_t v[6]);
