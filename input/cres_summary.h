// Result summary: the calculation's warnings and the error lists of the recognition and
// calculation runs condensed into the summary record that the output program shows.
#pragma once

#include <cstdint>

#include "common/tables/kw_edms.h"

// Clears KW_EDMS and writes its record 0 from KW_WARN, JIS_K, the completion bits and the
// error lists; may clear warnings of KW_WARN that the settings make void. Returns 0.
int16_t cres_build_summary();
// Adds the counts of the error codes of JERR.DAT and then CERR.DAT of the current project to
// the record by code range; missing files count nothing. Returns 0.
int16_t cres_count_error_codes(KwEdms* summary);
