// The drawing context of the program.
#include "output/drawings/drw_context.h"

DrwContext& drw_shared() {
  static DrwContext context;
  return context;
}

void drw_shared_reset() { drw_shared() = DrwContext(); }
