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

// A frame as the model builder hands it to the solver: cm, kN, kN·cm, numbered from 1 in
// the order given.
struct TestFrame {
  struct Joint {
    double x, y;
    int16_t ix = 0, iy = 0, iz = 0;
  };
  struct Material {
    double e, g, a, i, as;
  };
  struct Member {
    int16_t i, j, material;
    int8_t end_i = 0, end_j = 0;
    double xi = 0, xj = 0, spring_i = 0, spring_j = 0;
  };
  struct Support {
    int16_t joint;
    double kx, ky, kr, angle = 0;
  };
  struct Cmq {  // the member row of a case: NI, −QI, MI, NJ, QJ, MJ, M0
    int lcase, member;
    double v[7];
  };
  struct JointLoad {
    int lcase, joint;
    double px, py, pm, angle = 0;
  };
  struct Forced {
    int lcase, joint;
    double dx, dy, rot;
  };
  std::vector<Joint> joints;
  std::vector<Material> materials;
  std::vector<Member> members;
  std::vector<Support> supports;
  std::vector<Cmq> cmq;
  std::vector<JointLoad> joint_loads;
  std::vector<Forced> forced;
  int nl = 1;
  int deform = 0;
};

// Allocates the control record and the analysis arrays for the frame and fills them as the
// model builder does: every entry of a case's row written when the case has such loads,
// and the case's counts NC, MC, NC or 0.
void install(const TestFrame& f);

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
