// Test support of the frame engine: the trace sink of the test program keeps every line.
#include "calculation/basement/frame/tests/frame_support.h"

namespace frame_test {

std::vector<std::string>& traces() {
  static std::vector<std::string> lines;
  return lines;
}

}  // namespace frame_test

void fw_trace(const char* text) { frame_test::traces().push_back(text); }
