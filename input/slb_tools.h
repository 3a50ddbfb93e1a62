// Slab, small-beam and lower-slab tools: the cell setters of the slab commands and the refit
// of every slab region.
#pragma once

#include <cstdint>

// Cell setters of commands 23, 26, 35, 36 and 407: (button, cell, level offset, band,
// rectangle). Return 0.
int16_t slb_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band, const int16_t rect[4]);
int16_t slb_small_beam_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]);
int16_t slb_forced_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                             const int16_t rect[4]);
int16_t slb_beta_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band, const int16_t rect[4]);
int16_t slb_lower_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]);
// Command 506: refits every slab region. Returns 0.
int16_t slb_refit_all();
// The far panel of the region owned by panel owner (x, y, level): 1 when the owner's left and
// bottom segments bound it, else 0 with far equal to the owner.
int16_t slb_region_extent(const int16_t owner[3], int16_t far[3]);
// Marks (set 1) or unmarks (set 0) the panels covered by the region from owner to far.
// Returns 0.
int16_t slb_mark_region(int16_t set, const int16_t owner[3], const int16_t far[3]);
// Fits the small beams of the region from owner to far: 0 fitted or none to fit, 1 outline
// too long, -1 division impossible or no beam placed.
int16_t slb_fit_small_beams(const int16_t owner[3], const int16_t far[3]);
