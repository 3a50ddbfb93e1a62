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
