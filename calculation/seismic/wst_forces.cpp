// Member connections and end forces. Until the connection passes are built every member is
// linked to itself only, and no end forces are written.
#include "calculation/seismic/wst_forces.h"

int wst_transfer_check(WstLine& line) {
  for (WstFloor& floor : line.floors)
    for (size_t i = 0; i < floor.members.size(); ++i) floor.members[i].links[0] = static_cast<int16_t>(i + 1);
  return 0;
}

int wst_end_forces(WstLine&) { return 0; }
