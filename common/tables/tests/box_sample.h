// Test support shared by the basement design and the basement report items: a small
// basement list.
#pragma once

#include <cstring>

#include "common/tables/box_inp.h"

namespace box_sample {

// One closed cell 4.0 m wide and 3.0 m high, every member 30 cm thick, dead loads 1,000 and
// live loads 2,000 N/m², no snow, no buoyancy, no water, no earth above the base.
inline BoxInp closed_box() {
  BoxInp in{};
  std::memcpy(in.name, "B1", 2);
  std::memcpy(in.comment, "box", 3);
  in.run = 1;
  in.spans = 1;
  in.concrete = 1;
  in.steel = 1;
  in.term = 1;
  in.snow = 2;
  in.buoyancy = 2;
  in.earth_side = 2;
  in.span[0] = 4.0f;
  in.height = 3.0f;
  for (float& t : in.thickness) t = 30.0f;
  in.thickness[4] = 0.0f;
  in.spring = 1000.0f;
  in.k0 = 0.5f;
  in.gamma_soil = 18.0f;
  in.gamma_water = 10.0f;
  in.dead_top = in.dead_bottom = 1000.0f;
  in.live_top = in.live_bottom = 2000.0f;
  in.length = 10.0f;
  return in;
}

}  // namespace box_sample
