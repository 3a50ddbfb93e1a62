// Slab tools: not there yet; the slabs stay as they are.
#include "input/slb_tools.h"

int16_t slb_slab_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t slb_small_beam_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t slb_forced_slab_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t slb_beta_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t slb_lower_slab_tool(int16_t, const int16_t*, int16_t, int16_t, const int16_t*) { return 0; }
int16_t slb_refit_all() { return 0; }
int16_t slb_region_extent(const int16_t* owner, int16_t far[3]) {
  for (int k = 0; k < 3; ++k) far[k] = owner[k];
  return 0;
}
int16_t slb_mark_region(int16_t, const int16_t*, const int16_t*) { return 0; }
int16_t slb_fit_small_beams(const int16_t*, const int16_t*) { return 0; }
