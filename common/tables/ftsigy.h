// Pile response along the depth in Y, FTSIGY: the layout of FTSIGX.
#pragma once

#include "common/tables/ftsigx.h"

using FtsigyRecord = FtsigRecord;
