// Test support of the frame engine: the trace sink of the test program keeps every line.
#include "calculation/basement/frame/tests/frame_support.h"

namespace frame_test {

// Gathers the engine's trace lines in one list and puts a ready-made frame straight into the
// analysis arrays, without the model builder. The list is a function-local static, so it outlives
// each test, and FrameTest empties it in SetUp. The installer writes the control record first,
// lets its counts size the arrays, then copies the records and spreads the loads over the case
// tables.
std::vector<std::string>& traces() {
  static std::vector<std::string> lines;
  return lines;
}

// Needs the arrays released beforehand, since one that already exists is kept with its old size
// and contents.
void install(const TestFrame& f) {
  K5_COMSET(0, 1, kFrmControl, 2);
  FrameControl& c = *frm_list<kFrmControl>();
  c.nc = static_cast<int32_t>(f.joints.size());
  c.ms = static_cast<int32_t>(f.materials.size());
  c.mc = static_cast<int32_t>(f.members.size());
  c.ns = static_cast<int32_t>(f.supports.size());
  c.nl = f.nl;
  c.deform = f.deform;
  frm_analysis_arrays(1);
  AnaControl& a = *frm_list<kFrmAnaControl>();
  a.nc = c.nc;
  a.ms = c.ms;
  a.mc = c.mc;
  a.ns = c.ns;
  a.deform = f.deform;
  for (int j = 1; j <= c.nc; j++) {
    const TestFrame::Joint& s = f.joints[j - 1];
    AnaJoint& r = frm_list<kFrmAnaJoint>()[j];
    r.joint = j;
    r.x = s.x;
    r.y = s.y;
    r.ix = s.ix;
    r.iy = s.iy;
    r.iz = s.iz;
  }
  for (int m = 1; m <= c.ms; m++) {
    const TestFrame::Material& s = f.materials[m - 1];
    AnaMaterial& r = frm_list<kFrmAnaMaterial>()[m];
    r.material = m;
    r.e = s.e;
    r.g = s.g;
    r.a = s.a;
    r.i = s.i;
    r.as = s.as;
  }
  for (int m = 1; m <= c.mc; m++) {
    const TestFrame::Member& s = f.members[m - 1];
    AnaMember& r = frm_list<kFrmAnaMember>()[m];
    r.member = static_cast<int16_t>(m);
    r.joint_i = s.i;
    r.joint_j = s.j;
    r.material = s.material;
    r.end_i = s.end_i;
    r.end_j = s.end_j;
    r.xi = s.xi;
    r.xj = s.xj;
    r.spring_i = s.spring_i;
    r.spring_j = s.spring_j;
  }
  for (int p = 1; p <= c.ns; p++) {
    const TestFrame::Support& s = f.supports[p - 1];
    AnaSupport& r = frm_list<kFrmAnaSupport>()[p];
    r.support = static_cast<int16_t>(p);
    r.joint = s.joint;
    r.kx = s.kx;
    r.ky = s.ky;
    r.kr = s.kr;
    r.angle = s.angle;
  }
  for (int l = 1; l <= c.nl; l++) {
    CaseCounts& n = frm_list<kFrmCaseCounts>()[l];
    n.lcase = static_cast<int16_t>(l);
    // One load switches on the whole row: a single joint load in case 2 of a five-joint frame sets
    // that case's count to 5, not 1.
    for (const auto& x : f.joint_loads)
      if (x.lcase == l) n.joint_loads = static_cast<int16_t>(c.nc);
    for (const auto& x : f.cmq)
      if (x.lcase == l) n.member_loads = static_cast<int16_t>(c.mc);
    for (const auto& x : f.forced)
      if (x.lcase == l) n.forced = static_cast<int16_t>(c.nc);
    if (n.joint_loads)
      for (int j = 1; j <= c.nc; j++) frm_row<kFrmCaseJointLoad>(l)[j].joint = j;
    if (n.member_loads)
      for (int m = 1; m <= c.mc; m++) frm_row<kFrmCaseMemberCmq>(l)[m].member = m;
  }
  for (const auto& x : f.joint_loads) {
    // Values are assigned, not added, so a second load on the same joint and case replaces the
    // first. Case and joint index the table directly and must lie in 1..nl and 1..nc.
    CaseJointLoad& r = frm_row<kFrmCaseJointLoad>(x.lcase)[x.joint];
    r.px = x.px;
    r.py = x.py;
    r.pm = x.pm;
    r.angle = x.angle;
  }
  for (const auto& x : f.cmq) {
    CaseMemberCmq& r = frm_row<kFrmCaseMemberCmq>(x.lcase)[x.member];
    r.member = x.member;
    for (int k = 0; k < 7; k++) r.value[k] = x.v[k];
  }
  for (const auto& x : f.forced) {
    CaseForcedDisp& r = frm_row<kFrmCaseForcedDisp>(x.lcase)[x.joint];
    r.joint = x.joint;
    r.dx = x.dx;
    r.dy = x.dy;
    r.rot = x.rot;
  }
}

}  // namespace frame_test

// The string built here copies the text, so the caller may reuse its buffer.
void fw_trace(const char* text) { frame_test::traces().push_back(text); }
