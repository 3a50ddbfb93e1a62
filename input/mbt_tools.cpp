// Member tools: not there yet; the tools change nothing and the overlays draw nothing.
#include "input/mbt_tools.h"

int16_t mbt_node_state_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t mbt_cantilever_beam_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t mbt_cantilever_slab_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t mbt_lower_cantilever_slab_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t mbt_special_load_tool(int16_t, const int16_t*) { return 0; }
int16_t mbt_draw_node_state() { return 0; }
int16_t mbt_draw_cantilever_beams() { return 0; }
int16_t mbt_draw_cantilever_slabs() { return 0; }
int16_t mbt_draw_lower_cantilever_slabs() { return 0; }
