// Load values of the floor loads: what one square metre of a slab weighs and carries, and
// the section of a small beam with the share of its own weight that each of its ends passes
// on. The recognition's floor loads and the mat foundation's slab loads both build on these,
// so both give the same numbers.
#pragma once

#include <cstdint>

#include "calculation/driver/cmq_masters.h"
#include "common/tables/glist.h"

// The loads of one square metre of slab, kN/m2.
struct SlabLoadValues {
  double K = 0;   // frame long-term load: dead load and the frame live load
  double S = 0;   // snow load
  double J = 0;   // seismic weight: dead load, the seismic live load and the seismic snow share
  double KS = 0;  // dead load, the frame live load and the long-term snow share
};

// The values of SLIST record index (0-based, read through the slab cache) with the concrete
// unit weight gamma (kN/m3) and the snow settings. A record beyond the table gives all zero
// and a last thickness of 0. Returns 0.
int cmq_slab_values(int32_t index, double gamma, const CmqSnow& snow, SlabLoadValues& out);

// A beam section as its own weight needs it: the depth below the slab D - t and the width
// B (m), and the finish factor, the finish weight per metre of beam over the depth D (kN/m2).
struct CmqBeamSection {
  double finish = 0;
  double depth_below = 0;
  double width = 0;
};

// The section of a GLIST record. The finish covers a perimeter by the record's finish
// shape (1 to 6); another shape, or a depth of 0, gives a finish factor of 0.
CmqBeamSection cmq_beam_section(const GlistRecord& g);

// The share of a small beam's own weight that one end passes on to one floor: the small beam
// x m long lies in the floors on both sides of it, so each end of each side takes a quarter
// of (D - t)(B gamma + finish) x (kN).
double cmq_small_beam_weight(double x, const CmqBeamSection& s, double gamma);
