// Wind loads: the wind force on each storey above ground and each penthouse storey, from the
// velocity pressure q = 0.6 Er^2 Gf V0^2 and the force coefficient Cf = 0.8 kz + 0.4 of the
// terrain category and the building height, or from the q and Cf the engineer entered, times
// the wind-receiving area. Kept in KW_WIND, top storey first.
#pragma once

// Rebuilds KW_WIND: one record per storey above ground and penthouse storey. A terrain
// category outside 1 to 4 gives computed q and Cf of 0 (entered values still apply) and a
// run-log line. Returns 0.
int wind_by_storey();
