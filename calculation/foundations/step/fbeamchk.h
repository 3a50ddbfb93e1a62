// Foundation-beam section check, the last routine of the foundation step: the beam section
// check run on the beams resting on footings, with the forces that the ground contact pressure
// and the piles put into each beam (its KW_FOGKM record) added to the beam's own end forces.
// One KM_GDAW record per checked beam; the element keeps its record number at WT_ELM+144 (-1
// for a beam not checked).
#pragma once

#include "calculation/foundations/step/foundation_design.h"
#include "calculation/sections/beams/beamchk.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kw_fogkm.h"
#include "common/tables/wt_elm.h"

// Checks the foundation beam e into the step's record. 0 when the record is complete; -1 when
// the beam is skipped: no footing forces (its link at WT_ELM+142 is 0 or names no record), no
// joints, a placement problem, no bar master, or less than 15 cm deep.
int fbeamchk_one(const WtElm& e);
// The record of the last fbeamchk_one.
const KmGdawRecord& fbeamchk_record();
// Why the last fbeamchk_one skipped a beam that has footing forces (kFbeamSkip...; the
// reason is also in the run log and goes to the element's WT_ELM+183); 0 after a check or
// for a beam without footing forces.
uint8_t fbeamchk_skip();

// The section of the beam as beamchk_place builds it, into a cleared step record.
int fbeamchk_place(const WtElm& e, const Wtjt* joints, int n, BeamWork& w, KwFog& f);

// Design forces of the beam from its own end forces f and its footing forces k (kN, kN·m):
// those of beamchk_forces with the footing parts added per case and the centre shears taken
// as the means of the faces. k leaves with the moments that the beam check counts the other
// way round sign-reversed, as the record keeps it; negative receives the seismic moments of the
// negative sense at the left face, the centre and the right face.
void fbeamchk_forces(const KwFog& f, KwFogkm& k, BeamWork& w, double (&negative)[3]);
