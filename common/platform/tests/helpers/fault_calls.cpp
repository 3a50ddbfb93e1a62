// Test program for the counting points' shapes: three rounds of a write counted at one place,
// a write counted at another and an unlink through the file layer's system calls (of a path
// that is not there). Run with VERTA_FAULT_COUNT and VERTA_FAULT_SHAPES, it leaves the count
// and the shapes of its calls.
#include "common/platform/fault.h"

namespace {

[[gnu::noinline]] void write_here() { plat::fault_point(plat::FaultCall::write); }
[[gnu::noinline]] void write_there() { plat::fault_point(plat::FaultCall::write); }

}  // namespace

int main() {
  for (int round = 0; round < 3; round++) {
    write_here();
    write_there();
    plat::call_unlink("/nonexistent/fault_calls");
  }
  return 0;
}
