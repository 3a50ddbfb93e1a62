// Member drawing of the plan window. Walls, openings, beams, small beams, cantilever beams
// and footings are boxes handed to the view projection; slabs are labelled with their list
// numbers, cantilever slabs drawn by their free edges, special loads by a circle and a line.
// Every routine takes (mode, cell): mode 1 draws in the member's colour, mode 0 the same
// lines in palette colour 0; cell is the grid position (x, y, level). A routine checks the
// cell itself and draws nothing when the member is not there. All return 0.
#pragma once

#include <cstdint>

#include "common/framework/v3d_view.h"
#include "common/tables/idseg.h"
#include "common/tables/kslist.h"
#include "common/tables/s_seg.h"
#include "common/tables/wl_sqar.h"
#include "input/mdr_settings.h"

constexpr int kMdrSpecialLoadKinds = 4;
constexpr int16_t kMdrFlashColour = 19;
constexpr int kMdrFlashMilliseconds = 100;


int16_t mdr_draw_walls(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_openings(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_beams(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_small_beams(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_cantilever_beams(int16_t mode, const int16_t cell[3]);
// The foundation piece of a per-member settings item on segment cell: its box filled, its
// column load number, and with a load group the load point and the footing.
int16_t mdr_draw_footing_point(int16_t mode, const int16_t cell[3], const WlSqarItem* item);
int16_t mdr_draw_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_lower_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_cantilever_slabs(int16_t mode, const int16_t cell[3]);
int16_t mdr_draw_lower_cantilever_slabs(int16_t mode, const int16_t cell[3]);
// The special load of kind (0 to 3) on segment cell.
int16_t mdr_draw_special_loads(int16_t mode, const int16_t cell[3], int16_t kind);
// Flashes the wall face of segment cell in XOR and restores the picture; mode is not used.
int16_t mdr_flash_wall_face(int16_t mode, const int16_t cell[3]);
// Fills the polygon of n framework points in XOR in the flash colour, shows it for a moment
// and fills it again, so that the picture is as before.
void mdr_flash_polygon(int16_t n, const int16_t* points);

// Helpers of the box drawing.
// The box hanging depth h below the segment (x, y, z of start and end), half width w to each
// side: points 0-3 on the right of its direction, 4-7 on the left.
int16_t mdr_box_from_segment(const int32_t seg[6], int32_t w, int32_t h, int32_t out[8][3]);
// 8 points, 6 closed faces, orientation 1.
int16_t mdr_init_box_model(BoxModel* model);
// The root of a cantilever beam at node cell (x, y, level), distances (along x, along y)
// from the node along its grid line.
int16_t mdr_cantilever_root(const int16_t cell[3], const int16_t dist[2], int32_t out[3]);
// The wall's start point of segment cell: modes 1 and 2 at the lower level, 4 at the cell's
// own level (each with that level's end shift), 0 the last result.
int16_t mdr_wall_start_point(int16_t mode, const int16_t cell[3], int32_t out[3]);
// The wall's plan angle and its leans about y and x, degrees (0 within 1 degree).
int16_t mdr_wall_angles(const int16_t cell[3], double* plan, double* lean_y, double* lean_x);
// The box of one opening entry (distance, sill, width, height) in the wall of segment cell
// with half thickness t.
int16_t mdr_opening_box(const int16_t cell[3], const KlistOpening* opening, int32_t t, int32_t out[8][3]);
// Turns n points by angle degrees about the pivot in the x-y, x-z or y-z plane, rounded.
int16_t mdr_rotate_xy(double angle, const int32_t pivot[3], int n, int32_t points[][3]);
int16_t mdr_rotate_xz(double angle, const int32_t pivot[3], int n, int32_t points[][3]);
int16_t mdr_rotate_yz(double angle, const int32_t pivot[3], int n, int32_t points[][3]);
// The footing of a load group under the foundation piece seg (its start first), with the
// group's record and the beam's depth.
int16_t mdr_draw_sections(int16_t mode, const int16_t cell[3], const int32_t seg[6], const KslistRecord* group,
                          int32_t beam_depth);
// Each coordinate +0.5 when not negative, else -0.5, so that truncation rounds it half away
// from zero.
void mdr_round_vec(double p[3]);

// Shared by the member drawings.
// True when segment cell runs along x (its y index odd).
bool mdr_along_x(const int16_t cell[3]);
// The segment's line from its start node to its end node at level, each end moved by the end
// shift of cell (x, y, shift_level) (none for a negative shift_level); false when a node is
// missing.
bool mdr_segment_line(const int16_t cell[3], int level, int shift_level, int32_t seg[6]);
// The drawing colour: the member colour entry in mode 1, palette colour 0 otherwise.
void mdr_member_colour(int16_t mode, int entry);
// The line of cantilever beam d of node cell from its root to its tip.
void mdr_cantilever_tip(const int16_t cell[3], int d, int32_t seg[6]);
// The small beams of a panel, bounded to the lines the record holds (0 to 5).
int mdr_small_beam_count(const SSeg* panel);
// The load point's distance along the piece seg from its start: the group's, or half the
// piece's plan length for the middle.
double mdr_load_point_distance(const KslistRecord* group, const int32_t seg[6]);
