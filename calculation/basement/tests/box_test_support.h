// Test support of the basement step: a small closed box and a fixture with its masters.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/driver/testing/calc_test_fixture.h"
#include "common/tables/tests/box_sample.h"

namespace box_test {

using box_sample::closed_box;

// Concrete of Fc 21 and steel of 195 / 295 N/mm², stored as 100 times their values.
inline Mconc concrete() {
  Mconc c{};
  c.name[0] = 'C';
  c.unit_weight = 24.0f;
  c.young = 2100.0f;
  c.shear = 900.0f;
  c.shear_long = 70.0f;
  c.shear_short = 105.0f;
  c.bond_long = 140.0f;
  c.bond_short = 210.0f;
  return c;
}
inline Mtetsu steel() {
  Mtetsu s{};
  s.name[0] = 'S';
  s.ft_long = 19500;
  s.ft_short = 29500;
  return s;
}

class BoxTest : public calc_test::CalcTest {
 protected:
  void SetUp() override {
    CalcTest::SetUp();
    frm_reset();
    box_reset();
    calc_test::write_table<Mconc>(F_MCONC, {concrete()});
    calc_test::write_table<Mtetsu>(F_MTETSU, {steel()});
  }
  void TearDown() override {
    frm_reset();
    CalcTest::TearDown();
  }
  // Runs the check of one list with fresh model arrays, as the step does.
  int check(const BoxInp& in, int16_t list = 1) {
    frm_reset();
    frm_input_arrays(1);
    BoxState& b = box_state();
    b.inp = in;
    std::memset(&b.out, 0, sizeof b.out);
    b.list = list;
    return box_check();
  }
  static FrameControl& control() { return *frm_list<kFrmControl>(); }
  static BoxHead& head() { return box_state().out.head(); }
  static std::vector<FrameMemberLoad> loads(int lcase) {
    std::vector<FrameMemberLoad> out;
    for (int r = 1; r <= control().ln; r++)
      if (frm_list<kFrmMemberLoad>()[r].lno == lcase) out.push_back(frm_list<kFrmMemberLoad>()[r]);
    return out;
  }
  static std::vector<FrameJointLoad> joint_loads() {
    return {frm_list<kFrmJointLoad>() + 1, frm_list<kFrmJointLoad>() + 1 + control().cn};
  }
};

}  // namespace box_test
