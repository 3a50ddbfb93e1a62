// Member tools of the plan editor: node state, cantilever beams and slabs, special loads, and
// their overlays.
#pragma once

#include <cstdint>

// Cell setters of commands 28, 27, 25 and 408: (button, cell, level offset, band,
// rectangle). Return 0.
int16_t mbt_node_state_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                            const int16_t rect[4]);
int16_t mbt_cantilever_beam_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                                 const int16_t rect[4]);
int16_t mbt_cantilever_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                                 const int16_t rect[4]);
int16_t mbt_lower_cantilever_slab_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                                       const int16_t rect[4]);
// The 3-D length of segment cell (x, y, level) between its end nodes, rounded, mm.
int32_t mbt_segment_length(const int16_t cell[3]);
// Press tool of commands 31 to 34 (special loads): the right button removes the kind's loads
// under a band, the left drags a run from node to node and places the current list number.
int16_t mbt_special_load_tool(int16_t button, const int16_t point[2]);
// Overlays of commands 28, 27, 25 and 408.
int16_t mbt_draw_node_state();
int16_t mbt_draw_cantilever_beams();
int16_t mbt_draw_cantilever_slabs();
int16_t mbt_draw_lower_cantilever_slabs();
