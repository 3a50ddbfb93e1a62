// The floor division of the mat slab: its cases do not run yet, so it distributes nothing
// and no foundation cantilever slab can be outlined.
#include "calculation/foundations/mat/matfl.h"

#include "calculation/driver/cmq_mat_loads.h"
#include "calculation/driver/calc_model.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_loads.h"
#include "recognition/floor/flr_runs.h"

// Stand-in until the mat floor division is built: distributes nothing.
int matfl_main() { return 0; }

// Stand-in until the mat floor division is built: no cantilever slab outline is found.
int matfl_cs_outline(int, int, int, int, int32_t[4][3], MatflRun&) { return -1; }

// The girder line of a side's member comes from the floor division's own routines, which
// the recognition's floor step uses too; only the end lengths of a sloped member are laid
// off as they stand here.
namespace {
// The pieces are looked up in the calculation's element model unless a floor division has
// set its host.
void use_model_elements() {
  if (!flr_host().element) flr_host().element = ELMS;
}
}  // namespace

int matfl_side_geom(int slot, int member, int piece, const int16_t position[4], int32_t ends[2][3]) {
  use_model_elements();
  return flr_load_line(slot, member, piece, position, &ends[0][0]);
}

int matfl_side_dir(int slot, int member, int piece, int32_t ends[2][3]) {
  use_model_elements();
  return flr_line_refine(slot, member, piece, &ends[0][0], false);
}
