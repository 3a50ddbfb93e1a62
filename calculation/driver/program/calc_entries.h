// Entry routines of the calculation steps that the step driver calls. Those whose work is
// not part of the program yet answer here: where the driver tests the result they return
// -1, so the chain stops before a completion bit could claim a result that does not exist;
// the others do nothing. Each moves to its own module when its work is built.
#pragma once

#include "calculation/basement/box.h"  // box_main, step 11
#include "calculation/driver/calc_init.h"  // calc_file_init, lst_concrete_use, step 0
#include "calculation/driver/flr_areas.h"  // flr_areas, step 0
#include "calculation/driver/load_constants.h"  // load_main, step 0
#include "calculation/foundations/mat/mat_foundation.h"  // beta_main, nuno_main, step 10
#include "calculation/foundations/step/kiso_main.h"  // KISO_MAIN, step 10
#include "calculation/sections/beams/beamchk.h"  // beamchk_main, step 7
#include "calculation/sections/columns/colchk.h"  // colchk_main, step 8
#include "calculation/seismic/axl_main.h"  // axl_main, step 0
#include "calculation/seismic/bret.h"  // bret_main, the bending return
#include "calculation/seismic/hld_main.h"  // hld_main, step 1
#include "calculation/seismic/rig_main.h"  // rig_rigidity, rig_centres, wk_gohen, step 4
#include "calculation/seismic/seis_main.h"  // seis_main, step 2
#include "calculation/seismic/wkw_main.h"  // WKWALK, step 3
#include "calculation/seismic/wst_model.h"  // wst_main, steps 3 and 6
#include "calculation/seismic/wst_post.h"  // wst_post, step 6
#include "calculation/sections/ps_tate.h"  // ps_tate_main, step 5
#include "calculation/sections/ps_yoko.h"  // ps_yoko_main, step 5

int ult_main(int mode);
