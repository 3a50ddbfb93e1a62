// Mat, strip and direct foundation items: the bar spacings and pitches they work out again
// from the stored forces.
#pragma once

#include <cstdint>

#include "common/tables/ftkyopi.h"
#include "common/tables/kw_bts.h"
#include "common/tables/t_dkiso.h"

// The bar spacings (mm) of a footing design for its long-term and two seismic cases, from its
// moments and shears, the bar settings and the allowable stresses of the footing's masters;
// spacing[3] is 0. False (the spacings 0) when the footing's foundation list, footing or a
// master cannot be read.
bool idat_footing_bar_spacing(const TDkisoRecord& design, const FtkyopiRecord& settings, int16_t spacing[4]);

// Works out again the bar sizes and the eight bar pitches (mm) of a mat panel from its
// moments and shears and the bar settings, into the panel record. Returns 0.
int idat_slab_bar_pitch(KwBtsRecord& panel, const FtkyopiRecord& settings);
