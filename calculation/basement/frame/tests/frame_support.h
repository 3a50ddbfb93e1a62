// Test support of the frame engine: the trace lines the engine sent, and a project whose run
// log holds its progress lines.
#pragma once

#include <string>
#include <vector>

#include "calculation/basement/frame/frm_model.h"
#include "common/storage/tests/storage_fixture.h"

namespace frame_test {

// Every line sent to the trace sink since the last clear.
std::vector<std::string>& traces();

// A project with an empty run log and no frame model arrays.
class FrameTest : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    wfc_configure(WfcProgram::calculation);
    wfc_log(nullptr);
    traces().clear();
    frm_reset();
  }
  void TearDown() override {
    frm_reset();
    StorageTest::TearDown();
  }
  // The run log after its header line.
  std::string progress() {
    std::string text = log();
    size_t at = text.find("\r\n");
    return at == std::string::npos ? "" : text.substr(at + 2);
  }
};

}  // namespace frame_test
