// The basement step: the loop over the lists and its records, the input checks, the weights
// and ground pressure, the frame model and its load cases.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/tests/box_test_support.h"

namespace {

using calc_test::read_table;
using calc_test::write_table;
using box_test::BoxTest;
using box_test::closed_box;

TEST_F(BoxTest, EmptyInputShowsTheStepAndLeavesNoOutput) {
  write_table<BoxOutput>(F_BOX_OUTPUT, {BoxOutput{}});
  EXPECT_EQ(box_main(), 0);
  EXPECT_NE(log().find("地下室の計算"), std::string::npos);
  EXPECT_EQ(wfc_rcnt(F_BOX_OUTPUT), 0);
}

TEST_F(BoxTest, DesignedListsOnlyGetRecordsAndTheirInputBack) {
  BoxInp on = closed_box();
  on.term = 0;
  on.snow = 7;
  on.control = 5;
  on.span_divisions = on.height_divisions = 3;
  on.base_level = 9.0f;
  on.point_count = 1;
  on.point[0] = {0, 1, 1, {}, 1.0f, 20.0f, 0.0f, {}};
  BoxInp off = closed_box();
  off.run = 2;
  off.term = 0;
  write_table<BoxInp>(F_BOX_INP, {on, off, on});
  std::vector<BoxInp> before = read_table<BoxInp>(F_BOX_INP);
  box_main();
  wfc_close_all();

  std::vector<uint8_t> out(2 * kBoxOutputSize);
  ASSERT_EQ(wfc_rcnt(F_BOX_OUTPUT), 2);
  wfc_read(F_BOX_OUTPUT, 0, 2, out.data());
  for (int r = 0; r < 2; r++) {
    BoxHead h;
    std::memcpy(&h, out.data() + r * kBoxOutputSize, sizeof h);
    EXPECT_EQ(h.list, r == 0 ? 1 : 3);
    EXPECT_EQ(std::string(h.name, 2), "B1");
    EXPECT_EQ(h.spans, 1);
    EXPECT_FLOAT_EQ(h.sum_w, 144.8f);
  }
  std::vector<BoxInp> after = read_table<BoxInp>(F_BOX_INP);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(std::memcmp(&after[1], &before[1], sizeof(BoxInp)), 0);
  for (int r : {0, 2}) {
    const BoxInp& a = after[r];
    EXPECT_FLOAT_EQ(a.gamma_concrete, 24.0f);
    EXPECT_EQ(a.control, 1);
    EXPECT_EQ(a.span_divisions, 8);
    EXPECT_EQ(a.height_divisions, 8);
    EXPECT_EQ(a.base_level, 0.0f);
    EXPECT_EQ(a.term, 1);
    EXPECT_EQ(a.snow, 2);
    EXPECT_EQ(a.point[0].h_applied, 0);  // no horizontal load: the stale flag is cleared
    EXPECT_EQ(a.point[0].v_applied, 1);
  }
  EXPECT_EQ(log().find("エラー"), std::string::npos);
}

TEST_F(BoxTest, InputChecksReportEveryErrorAndWriteNothing) {
  const std::string head = "地下室の設計 リスト番号[  1]　";
  struct Case {
    const char* what;
    void (*edit)(BoxInp&);
    std::vector<std::string> messages;
  };
  const std::vector<Case> cases = {
      {"span count and height", [](BoxInp& in) { in.spans = 0; in.height = 0.0f; }, {"スパン数エラー", "高さエラー"}},
      {"two zero spans",
       [](BoxInp& in) { in.spans = 3; in.span[0] = 0.0f; in.span[1] = 2.0f; in.span[2] = 0.0f; },
       {"スパン長エラー", "スパン長エラー"}},
      {"masters 0 and every other check",
       [](BoxInp& in) { in.concrete = 0; in.steel = 0; in.spans = 5; in.height = 0.0f; in.spring = 0.0f; },
       {"入力マスター番号エラー", "スパン数エラー", "スパン長エラー", "スパン長エラー", "スパン長エラー", "高さエラー",
        "支点の水平バネエラー"}},
      {"negative height and spring", [](BoxInp& in) { in.height = -3.0f; in.spring = -1.0f; },
       {"高さエラー", "支点の水平バネエラー"}},
      {"spans adding up to 0", [](BoxInp& in) { in.spans = 2; in.span[0] = 2.0f; in.span[1] = -2.0f; },
       {"スパン長エラー"}},
      {"a master number naming no record",
       [](BoxInp& in) { in.concrete = 2; }, {"入力マスター番号エラー"}},
      {"a steel master number naming no record",
       [](BoxInp& in) { in.steel = 300; }, {"入力マスター番号エラー"}},
      // A member of no section: the list names it and stops; a kind the box has not may be 0.
      {"an outer wall of 0 cm", [](BoxInp& in) { in.thickness[0] = 0.0f; }, {"部材厚さエラー：左側壁の厚さが 0.0 cm"}},
      {"a middle wall and the bottom slab of no section",
       [](BoxInp& in) { in.spans = 2; in.span[1] = 3.0f; in.thickness[1] = 0.0f; in.thickness[5] = -1.0f; },
       {"部材厚さエラー：中間壁の厚さが 0.0 cm", "部材厚さエラー：底版の厚さが -1.0 cm"}},
      {"a top slab of 0 under a top", [](BoxInp& in) { in.thickness[3] = 0.0f; }, {"部材厚さエラー：頂版の厚さが 0.0 cm"}},
      {"kinds the box has not", [](BoxInp& in) { in.thickness[1] = 0.0f; in.first_open = 1; in.thickness[3] = 0.0f; },
       {}},
      // The record holds 11 point loads: a count beyond them is refused, not cut to 11.
      {"a point count of 12", [](BoxInp& in) { in.point_count = 12; }, {"集中荷重数エラー：12（0～11）"}},
      {"positive values pass", [](BoxInp& in) { in.height = 3.0f; in.spring = 1.0f; }, {}},
      // Members that cannot be built: named with their values, and nothing of the list designed.
      {"walls of 50 cm on a span of 0.4 m",
       [](BoxInp& in) {
         in.spans = 2;
         in.span[0] = 0.4f;
         in.span[1] = 4.0f;
         in.thickness[0] = in.thickness[1] = 50.0f;
       },
       {"部材エラー：スパン1 の壁が重なる：スパン 0.400 m に壁厚 50.0 cm と 50.0 cm"}},
      {"slabs of 30 cm 0.2 m apart", [](BoxInp& in) { in.height = 0.2f; },
       {"部材エラー：頂版と底版が重なる：高さ 0.200 m に厚さ 30.0 cm と 30.0 cm"}},
      {"a bar centre of 9999 mm", [](BoxInp& in) { in.cover = 9999; },
       {"部材エラー：dt 9999 mm が左側壁の厚さ 30.0 cm の中にない",
        "部材エラー：dt 9999 mm が右側壁の厚さ 30.0 cm の中にない",
        "部材エラー：dt 9999 mm が頂版の厚さ 30.0 cm の中にない",
        "部材エラー：dt 9999 mm が底版の厚さ 30.0 cm の中にない"}},
      {"a bar centre on the far face of the thinner slab",
       [](BoxInp& in) { in.cover = 150; in.thickness[3] = 15.0f; },
       {"部材エラー：dt 150 mm が頂版の厚さ 15.0 cm の中にない"}},
      {"a bar centre just inside", [](BoxInp& in) { in.cover = 149; in.thickness[3] = 15.0f; }, {}},
      {"bar sizes that are no bar",
       [](BoxInp& in) {
         in.bar1[0] = 99;
         in.bar2[5] = 7;
         in.bar1[1] = 99;  // no middle wall in one span
         in.bar1[2] = 41;
       },
       {"部材エラー：左側壁の主筋径1 D99 は鉄筋の径にない", "部材エラー：底版の主筋径2 D7 は鉄筋の径にない"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxInp in = closed_box();
    in.span[1] = in.span[2] = in.span[3] = 0.0f;
    c.edit(in);
    calc_reset_progress();
    wfc_log_close();  // the run holds its log open: close it before starting a new one
    std::remove((root_ + "/" + kLog).c_str());
    write_table<BoxInp>(F_BOX_INP, {in});
    box_main();
    wfc_close_all();
    std::string text = log();
    size_t at = 0;
    for (const std::string& m : c.messages) {
      at = text.find(head + m, at);
      ASSERT_NE(at, std::string::npos) << m;
      at++;
    }
    if (!c.messages.empty()) {
      EXPECT_EQ(text.find(head, at), std::string::npos);
      EXPECT_EQ(wfc_rcnt(F_BOX_OUTPUT), 0);
      std::vector<BoxInp> back = read_table<BoxInp>(F_BOX_INP);
      EXPECT_EQ(std::memcmp(&back[0], &in, sizeof in), 0);
    } else {
      EXPECT_EQ(text.find(head), std::string::npos);
    }
  }
}

TEST_F(BoxTest, ErrorBytesOfTheChecks) {
  BoxInp in = closed_box();
  in.concrete = 0;
  in.spans = 0;
  in.height = 0.0f;
  in.spring = 0.0f;
  EXPECT_EQ(check(in, 7), -1);
  const uint8_t want[10] = {1, 1, 0, 2, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(head().error, want, 10), 0);
  EXPECT_EQ(head().list, 7);
  EXPECT_EQ(head().concrete, 0);
  EXPECT_EQ(box_state().inp.gamma_concrete, 0.0f);  // master 0 leaves it zeroed
  // A member that cannot be built sets byte 6.
  in = closed_box();
  in.cover = 9999;
  EXPECT_EQ(check(in, 7), -1);
  const uint8_t member[10] = {0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(head().error, member, 10), 0);
}

TEST_F(BoxTest, FailedAnalysisIsReportedAndLeftOut) {
  Mconc c{};
  c.unit_weight = 24.0f;
  c.young = -2100.0f;  // a negative stiffness: the frame cannot be solved
  c.shear = 900.0f;
  write_table<Mconc>(F_MCONC, {c});
  BoxInp in = closed_box();
  write_table<BoxInp>(F_BOX_INP, {in});
  box_main();
  wfc_close_all();
  EXPECT_NE(log().find("地下室の設計 リスト番号[  1]　応力解析エラー"), std::string::npos) << log();
  EXPECT_EQ(wfc_rcnt(F_BOX_OUTPUT), 0);
  std::vector<BoxInp> back = read_table<BoxInp>(F_BOX_INP);
  EXPECT_EQ(std::memcmp(&back[0], &in, sizeof in), 0);
}

// A count byte beyond the 11 entries is refused with its message, the error byte set, and
// nothing of the list is read past the entries, designed or written.
TEST_F(BoxTest, PointCountBeyondTheEntriesIsRefused) {
  BoxInp in = closed_box();
  in.point_count = 200;
  for (BoxPointLoad& p : in.point) p = {0, 1, 1, {}, 1.0f, 1.0f, 0.0f, {}};
  std::memset(in.reserved848, 0x7F, sizeof in.reserved848);
  write_table<BoxInp>(F_BOX_INP, {in});
  box_main();
  wfc_close_all();
  EXPECT_NE(log().find("地下室の設計 リスト番号[  1]　集中荷重数エラー：200（0～11）"), std::string::npos) << log();
  EXPECT_EQ(wfc_rcnt(F_BOX_OUTPUT), 0);
  std::vector<BoxInp> back = read_table<BoxInp>(F_BOX_INP);
  EXPECT_EQ(std::memcmp(&back[0], &in, sizeof in), 0);
  EXPECT_EQ(check(in), -1);
  EXPECT_EQ(head().error[2], 1);
  in.point_count = 11;
  EXPECT_EQ(check(in), 0);
  EXPECT_FLOAT_EQ(head().sum_w, 124.8f + 11.0f);
}

TEST_F(BoxTest, ClosedBoxWeightsPressureAndModel) {
  ASSERT_EQ(check(closed_box()), 0);
  const BoxHead& h = head();
  EXPECT_FLOAT_EQ(h.span_sum, 4.0f);
  EXPECT_FLOAT_EQ(h.outer_width, 4.3f);
  EXPECT_FLOAT_EQ(h.clear_height, 2.7f);
  EXPECT_FLOAT_EQ(h.height, 3.0f);
  EXPECT_FLOAT_EQ(h.w_top, 7.74f);
  EXPECT_FLOAT_EQ(h.w_bottom, 7.74f);
  EXPECT_FLOAT_EQ(h.w_left, 7.2f);
  EXPECT_FLOAT_EQ(h.w_right2, 7.2f);
  EXPECT_FLOAT_EQ(h.q_top, 10.74f);
  EXPECT_FLOAT_EQ(h.q_bottom, 10.74f);
  EXPECT_FLOAT_EQ(h.sum_w, 124.8f);
  EXPECT_FLOAT_EQ(h.sum_m, 249.6f);
  EXPECT_EQ(h.ecc, 0.0f);
  EXPECT_FLOAT_EQ(h.q_max, 31.2f);
  EXPECT_FLOAT_EQ(h.q_min, 31.2f);
  EXPECT_FLOAT_EQ(h.q_avg, 31.2f);
  EXPECT_FLOAT_EQ(h.weight, 124.8f);
  EXPECT_FLOAT_EQ(h.thickness[3], 0.3f);
  EXPECT_FLOAT_EQ(h.length, 10.0f);

  const FrameControl& c = control();
  EXPECT_EQ(c.nc, 32);
  EXPECT_EQ(c.ns, 2);
  EXPECT_EQ(c.ms, 6);
  EXPECT_EQ(c.mc, 32);
  EXPECT_EQ(c.nl, 7);
  EXPECT_EQ(c.comb_cases, 1);
  EXPECT_EQ(c.comb_terms, 7);
  EXPECT_EQ(h.corners, 4);
  EXPECT_EQ(std::vector<int>(h.corner, h.corner + 4), (std::vector<int>{1, 24, 9, 32}));
  const FrameJoint* j = frm_list<kFrmJoint>();
  for (int k = 0; k <= 8; k++) {
    EXPECT_EQ(j[1 + k].x, 0.5 * k);
    EXPECT_EQ(j[1 + k].y, 0.0);
    EXPECT_EQ(j[24 + k].x, 0.5 * k);
    EXPECT_EQ(j[24 + k].y, 3.0);
  }
  EXPECT_EQ(j[10].x, 0.0);  // level 1, left wall
  EXPECT_EQ(j[11].x, 4.0);
  EXPECT_EQ(j[23].y, 7 * 3.0 / 8);

  // Members: bottom slab, left wall, right wall, top slab.
  struct Want {
    int m, i, j, kind, group;
  };
  for (const Want& w : std::vector<Want>{{1, 1, 2, 6, 1}, {8, 8, 9, 6, 1}, {9, 1, 10, 1, 2}, {10, 10, 12, 1, 2},
                                         {16, 22, 24, 1, 2}, {17, 9, 11, 3, 3}, {24, 23, 32, 3, 3},
                                         {25, 24, 25, 4, 4}, {32, 31, 32, 4, 4}}) {
    const FrameMember& m = frm_list<kFrmMember>()[w.m];
    SCOPED_TRACE(w.m);
    EXPECT_EQ(m.im, w.i);
    EXPECT_EQ(m.jm, w.j);
    EXPECT_EQ(m.kind, w.kind);
    EXPECT_EQ(m.material, w.kind);
    EXPECT_EQ(m.element, w.m);
    EXPECT_EQ(m.group, w.group);
  }
  const FrameMaterial& mt = frm_list<kFrmMaterial>()[1];
  EXPECT_EQ(mt.e, 2100.0);
  EXPECT_EQ(mt.a, 3000.0);
  EXPECT_EQ(mt.i, 100.0 * 27000 / 12);
  EXPECT_EQ(mt.as, 3000.0);
  EXPECT_EQ(frm_list<kFrmMaterial>()[5].a, 0.0);
  EXPECT_EQ(frm_list<kFrmSection>()[5].value[0], 0.0);
  EXPECT_EQ(frm_list<kFrmSection>()[4].value[1], 30.0);
  const FrameSupport& s = frm_list<kFrmSupport>()[2];
  EXPECT_EQ(s.joint, 9);
  EXPECT_EQ(s.kx, 1000.0);
  EXPECT_EQ(s.ky, 1.0);
  EXPECT_EQ(s.kr, 0.0);
  EXPECT_EQ(frm_list<kFrmCombination>()[7].lno, 7);
  EXPECT_EQ(frm_list<kFrmCombination>()[7].factor, 1.0);

  // A symmetric box: a uniform ground reaction on every bottom slab member.
  std::vector<FrameMemberLoad> ground = loads(6);
  ASSERT_EQ(ground.size(), 8u);
  for (const FrameMemberLoad& l : ground) {
    EXPECT_EQ(l.tp, 10);
    EXPECT_EQ(l.value[0], -1.0);
    EXPECT_NEAR(l.value[2], 31.2, 1e-9);
    EXPECT_NEAR(l.value[4], 31.2, 1e-9);
  }
  EXPECT_FLOAT_EQ(h.extreme[kBoxGround].max, 31.2f);
  EXPECT_FLOAT_EQ(h.extreme[kBoxGround].min_at, 4.0f);
  EXPECT_EQ(loads(1).size(), 16u);
  EXPECT_NEAR(loads(1)[15].value[0], 10.74, 1e-9);
  EXPECT_EQ(loads(2).size(), 8u);  // snow on the top slab also when it is 0
  EXPECT_EQ(loads(5).size(), 0u);  // buoyancy not considered
  EXPECT_EQ(h.extreme[kBoxBuoyancy].max, 0.0f);
}

// The box weighs its concrete once: the slabs over the outer width, the walls between the
// slabs' faces, so a corner where a wall meets a slab counts in the slab alone. Two cells of
// 4.0 and 3.0 m, walls of 40, 25 and 30 cm, a top slab of 20 and a bottom slab of 50 cm, 3.0 m
// between the slabs' centrelines: the section is 7.35 x 3.35 m outside less the cells of
// (3.675 + 2.725) x 2.65 m, 7.6625 m² of concrete, 183.9 kN at 24 kN/m³, and the dead and live
// loads of 3 kN/m² on both slabs over the 7.0 m of spans, 42 kN: ΣW = 225.9 kN.
TEST_F(BoxTest, TheBoxWeighsItsConcreteOnce) {
  BoxInp in = closed_box();
  in.spans = 2;
  in.span[1] = 3.0f;
  in.thickness[0] = 40.0f;
  in.thickness[1] = 25.0f;
  in.thickness[2] = 30.0f;
  in.thickness[3] = 20.0f;
  in.thickness[5] = 50.0f;
  ASSERT_EQ(check(in), 0);
  const double concrete = 7.35 * 3.35 - (3.675 + 2.725) * 2.65;
  EXPECT_NEAR(head().weight, 24 * concrete + 42, 1e-4);
  EXPECT_NEAR(head().sum_w, 225.9, 1e-4);
  // The frame's ground reaction gives back the same weight.
  double reaction = 0;
  for (const FrameMemberLoad& l : loads(6)) reaction += (l.value[2] + l.value[4]) / 2 * (l.value[3] - l.value[1]);
  EXPECT_NEAR(reaction, 225.9, 1e-3);
}

TEST_F(BoxTest, VerticalPointLoadOnTheTopSlab) {
  BoxInp in = closed_box();
  in.point_count = 1;
  in.point[0] = {0, 0, 0, {}, 1.0f, 20.0f, 0.0f, {}};
  ASSERT_EQ(check(in), 0);
  const BoxHead& h = head();
  EXPECT_FLOAT_EQ(h.sum_w, 144.8f);
  EXPECT_FLOAT_EQ(h.sum_m, 269.6f);
  EXPECT_NEAR(h.ecc, -0.13812, 1e-5);
  EXPECT_FLOAT_EQ(h.q_avg, 36.2f);
  EXPECT_NEAR(h.q_max, 43.7, 1e-4);
  EXPECT_NEAR(h.q_min, 28.7, 1e-4);
  std::vector<FrameJointLoad> jl = joint_loads();
  ASSERT_EQ(jl.size(), 1u);
  EXPECT_EQ(jl[0].lno, 7);
  EXPECT_EQ(jl[0].jno, 26);
  EXPECT_EQ(jl[0].py, 20.0);
  EXPECT_EQ(box_state().inp.point[0].v_applied, 1);
  EXPECT_TRUE(loads(7).empty());
  // e < 0: the ground reaction is largest at x = 0.
  EXPECT_EQ(h.extreme[kBoxGround].max_at, 0.0f);
  EXPECT_NEAR(loads(6)[0].value[2], 43.7, 1e-9);
}

TEST_F(BoxTest, PointLoadsBetweenAndNearJoints) {
  struct Case {
    int16_t level;
    float x, v, hz;
    int joint_loads;
    int member;            // member of the type-2 load, 0 for none
    double a;
    int16_t h_applied, v_applied;
  };
  const std::vector<Case> cases = {
      {0, 1.15f, 20.0f, 0.0f, 0, 27, 0.15, 0, 1},   // 0.15 m from a joint: on its member
      {0, 1.05f, 20.0f, 0.0f, 1, 0, 0, 0, 1},       // 0.05 m from a joint: on the joint
      {1, 2.2f, 20.0f, 0.0f, 0, 5, 0.2, 0, 1},      // bottom slab
      {0, 5.0f, 20.0f, 0.0f, 0, 0, 0, 0, 0},        // outside the slab
      {0, -0.6f, 0.0f, 5.0f, 0, 0, 0, 0, 0},        // horizontal 0.6 m from every joint: dropped
      {1, 0.3f, 0.0f, 5.0f, 1, 0, 0, 1, 0},         // horizontal to the nearest joint
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    BoxInp in = closed_box();
    in.point_count = 1;
    in.point[0] = {c.level, 0, 0, {}, c.x, c.v, c.hz, {}};
    ASSERT_EQ(check(in), 0);
    const BoxPointLoad& p = box_state().inp.point[0];
    std::vector<FrameMemberLoad> m = loads(7);
    EXPECT_EQ(p.h_applied, c.h_applied);
    EXPECT_EQ(static_cast<int>(joint_loads().size()), c.joint_loads);
    EXPECT_EQ(p.v_applied, c.v_applied);
    if (c.member) {
      ASSERT_EQ(m.size(), 1u);
      EXPECT_EQ(m[0].member, c.member);
      EXPECT_EQ(m[0].tp, 2);
      EXPECT_EQ(m[0].value[0], 20.0);
      EXPECT_NEAR(m[0].value[1], c.a, 1e-6);
    } else {
      EXPECT_TRUE(m.empty());
    }
  }
}

// In a short span two or three slab joints lie within 0.1 m of a load: it goes to the nearest
// (the first of equal distances) and only there, so the frame carries it once, as the
// weights count it.
TEST_F(BoxTest, AVerticalLoadNearSeveralJointsGoesToTheNearestOnce) {
  struct Case {
    float span, x;
    int joint;  // bottom joint j lies at x = (j - 1) span / 8
  };
  for (const Case& c : std::vector<Case>{{0.8f, 0.16f, 3},       // 0.10 and 0.20 both near: 0.20
                                         {0.5f, 0.09375f, 2}}) {  // 0, 0.0625, 0.125: a tie, the first
    SCOPED_TRACE(c.x);
    BoxInp in = closed_box();
    in.span[0] = c.span;
    in.point_count = 1;
    in.point[0] = {1, 0, 0, {}, c.x, 40.0f, 0.0f, {}};
    ASSERT_EQ(check(in), 0);
    std::vector<FrameJointLoad> jl = joint_loads();
    ASSERT_EQ(jl.size(), 1u);
    EXPECT_EQ(jl[0].lno, 7);
    EXPECT_EQ(jl[0].jno, c.joint);
    EXPECT_EQ(jl[0].py, 40.0);
    EXPECT_TRUE(loads(7).empty());
    EXPECT_EQ(box_state().inp.point[0].v_applied, 1);
  }
}

// A load beyond a wall's centreline, or on the top over an open end cell, stands on nothing of
// the box: it is named in the run log and counts nowhere, neither in ΣW, ΣM and the ground
// pressure nor on the frame.
TEST_F(BoxTest, PointLoadOutsideTheBoxCountsNowhere) {
  struct Case {
    int16_t level;
    float x;
    uint8_t first_open;
  };
  for (const Case& c : std::vector<Case>{{0, 5.0f, 0}, {1, -0.2f, 0}, {0, 1.0f, 1}}) {
    SCOPED_TRACE(c.x);
    BoxInp in = closed_box();
    in.spans = 2;
    in.span[0] = in.span[1] = 2.0f;  // S = 4.0 as the single cell
    in.first_open = c.first_open;
    in.point_count = 2;
    in.point[0] = {1, 0, 0, {}, 2.625f, 10.0f, 0.0f, {}};  // 0.125 m from both ends of its member
    in.point[1] = {c.level, 0, 0, {}, c.x, 30.0f, 4.0f, {}};
    const size_t from = log().size();
    ASSERT_EQ(check(in), 0);
    const std::string run_log = log().substr(from);
    const BoxHead& h = head();
    // The slabs, the three walls and the 10 kN inside; nothing of the 30 kN.
    double slabs = 0;
    for (int k = 0; k < box_state().weight_count; k++) {
      const BoxWeight& w = box_state().weights[k];
      if (w.kind != kBoxWPoint) slabs += w.force;
      if (w.kind != kBoxWPoint) continue;
      EXPECT_EQ(w.force, 10.0);
    }
    EXPECT_NEAR(h.sum_w, slabs + 10.0, 1e-4);
    std::vector<FrameJointLoad> jl = joint_loads();
    EXPECT_TRUE(jl.empty());
    std::vector<FrameMemberLoad> m = loads(7);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].value[0], 10.0);
    EXPECT_EQ(box_state().inp.point[1].v_applied, 0);
    EXPECT_EQ(box_state().inp.point[1].h_applied, 0);
    EXPECT_NE(run_log.find("地下室の設計 リスト番号[  1]　集中荷重 2 は箱の外：計算に含めない"), std::string::npos);
    EXPECT_EQ(run_log.find("集中荷重 1"), std::string::npos);
  }
}

// One cell of 6.0 m, walls and slabs 25 cm, H 3.5 m, earth 3.0 m on both sides. The box's
// own ΣW: slabs 2 × (24 × 0.25 × 6.25/6 + 1 + 2) × 6 = 111.0, walls 2 × 24 × 0.25 × 3.25 = 39.0,
// 150.0 kN. A load of 100 kN on a wall's top or foot, inside its outer face (3.125 m from the
// cell's middle), stands on the box: it goes to the wall's joint (top right 32, bottom left 1)
// and ΣW is 250.0 kN. Beyond the face it counts nowhere.
TEST_F(BoxTest, ALoadOnAWallStandsOnTheBox) {
  struct Case {
    int16_t level;
    float x;
    int joint;  // 0: left out
  };
  for (const Case& c : std::vector<Case>{{0, 6.05f, 32}, {0, 6.12f, 32}, {1, -0.10f, 1}, {0, 6.13f, 0}}) {
    SCOPED_TRACE(c.x);
    BoxInp in = closed_box();
    in.span[0] = 6.0f;
    in.height = 3.5f;
    for (float& t : in.thickness) t = 25.0f;
    in.thickness[4] = 0.0f;
    in.ground_left = in.ground_right = 3.0f;
    in.point_count = 1;
    in.point[0] = {c.level, 0, 0, {}, c.x, 100.0f, 0.0f, {}};
    const size_t from = log().size();
    ASSERT_EQ(check(in), 0);
    const std::string run_log = log().substr(from);
    EXPECT_NEAR(head().sum_w, c.joint != 0 ? 250.0 : 150.0, 1e-3);
    std::vector<FrameJointLoad> jl = joint_loads();
    EXPECT_TRUE(loads(7).empty());
    if (c.joint != 0) {
      ASSERT_EQ(jl.size(), 1u);
      EXPECT_EQ(jl[0].jno, c.joint);
      EXPECT_EQ(jl[0].py, 100.0);
      EXPECT_EQ(box_state().inp.point[0].v_applied, 1);
      EXPECT_EQ(run_log.find("箱の外"), std::string::npos);
    } else {
      EXPECT_TRUE(jl.empty());
      EXPECT_EQ(box_state().inp.point[0].v_applied, 0);
      EXPECT_NE(run_log.find("集中荷重 1 は箱の外：計算に含めない"), std::string::npos);
    }
  }
}

// 124.8 kN of box against the uplift of water 3.0 m above the base line, which presses on the
// bottom slab's underside 0.15 m lower: 10 × 3.15 × 4.3 = 135.45 kN, ΣW = -10.65 kN. The box
// floats: the ground gives no reaction (the frame is not pulled down onto it), and the run
// log says so.
TEST_F(BoxTest, AFloatingBoxBearsOnNoGround) {
  BoxInp in = closed_box();
  in.buoyancy = 1;
  in.water_left = in.water_right = 3.0f;
  size_t from = log().size();
  ASSERT_EQ(check(in), 0);
  const BoxHead& h = head();
  EXPECT_FLOAT_EQ(h.weight, 124.8f);
  EXPECT_NEAR(h.sum_w, -10.65, 1e-4);
  EXPECT_EQ(h.q_avg, 0.0f);
  EXPECT_EQ(h.q_max, 0.0f);
  EXPECT_EQ(h.q_min, 0.0f);
  EXPECT_EQ(h.ecc, 0.0f);
  EXPECT_TRUE(loads(6).empty());
  EXPECT_EQ(h.extreme[kBoxGround].max, 0.0f);
  EXPECT_EQ(loads(5).size(), 8u);  // the uplift still loads the bottom slab
  EXPECT_NE(log().substr(from).find("地下室の設計 リスト番号[  1]　浮き上がり：重量 124.80 kN ≦ 浮力 135.45 kN"),
            std::string::npos);

  // Just heavier than its uplift (water at 2.75 m: 10 × 2.9 × 4.3 = 124.7 kN) it stands on the
  // ground.
  in.water_left = in.water_right = 2.75f;
  from = log().size();
  ASSERT_EQ(check(in), 0);
  EXPECT_GT(head().q_avg, 0.0f);
  EXPECT_EQ(loads(6).size(), 8u);
  EXPECT_EQ(log().substr(from).find("浮き上がり"), std::string::npos);
}

// The water acts on the faces it touches. Under water above the box, the bottom slab's
// underside takes the full depth and the top slab carries the water standing on it; their
// difference is the water the box displaces, 10 × 3.3 × 4.3 = 141.9 kN. The box with 10,000
// N/m² on its top weighs 124.8 + 9 × 4 = 160.8 kN: it does not float, whatever the depth.
// A water level below the underside lifts nothing and weighs nothing.
TEST_F(BoxTest, TheWaterPressesTheFacesItTouches) {
  struct Case {
    const char* what;
    float level;
    double under, over;  // uplift under the bottom slab, water on the top slab, kN/m of span
  };
  // Water at 5.0 m: 10 × 5.15 × 4.3 / 4 under, 10 × (5.0 - 3.15) × 4.3 / 4 over.
  const std::vector<Case> cases = {
      {"5.0 m, above the top", 5.0f, 10 * 5.15 * 4.3 / 4, 10 * 1.85 * 4.3 / 4},
      {"at the top face", 3.15f, 10 * 3.3 * 4.3 / 4, 0.0},
      {"below the base line, above the underside", -0.1f, 10 * 0.05 * 4.3 / 4, 0.0},
      {"below the underside", -0.8f, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxInp in = closed_box();
    in.dead_top = 10000.0f;
    in.buoyancy = 1;
    in.water_left = in.water_right = c.level;
    size_t from = log().size();
    ASSERT_EQ(check(in), 0);
    const BoxHead& h = head();
    EXPECT_FLOAT_EQ(h.weight, 160.8f);
    const double lift = (c.under - c.over) * 4;
    EXPECT_NEAR(h.sum_w, 160.8 - lift, 1e-4);
    EXPECT_LE(lift, 141.9 + 1e-4);
    EXPECT_EQ(log().substr(from).find("浮き上がり"), std::string::npos);
    double bottom = 0, top = 0;
    for (const FrameMemberLoad& l : loads(5)) {
      EXPECT_EQ(l.tp, 5);
      (l.value[0] < 0 ? bottom : top) += l.value[0] * 0.5;
    }
    // The levels are typed as floats: 3.15 stands a few millionths of a metre off.
    EXPECT_NEAR(bottom, -c.under * 4, 1e-4);
    EXPECT_NEAR(top, c.over * 4, 1e-4);
    EXPECT_NEAR(h.extreme[kBoxBuoyancy].max, c.under, 1e-4);
  }
}

TEST_F(BoxTest, EarthAndWaterOnTheLoadedWallOnly) {
  BoxInp in = closed_box();
  in.earth_side = 0;
  in.ground_left = in.ground_right = 2.0f;
  in.water_left = in.water_right = 1.0f;
  ASSERT_EQ(check(in), 0);
  std::vector<FrameMemberLoad> earth = loads(3);
  ASSERT_EQ(earth.size(), 6u);
  for (size_t k = 0; k < earth.size(); k++) {
    EXPECT_EQ(earth[k].member, static_cast<int>(9 + k));
    EXPECT_EQ(earth[k].tp, 10);
    EXPECT_EQ(earth[k].value[0], 1.0);
  }
  EXPECT_NEAR(earth[0].value[2], 18.0, 1e-9);
  EXPECT_NEAR(earth[5].value[3], 0.125, 1e-9);
  EXPECT_EQ(earth[5].value[4], 0.0);
  std::vector<FrameMemberLoad> water = loads(4);
  ASSERT_EQ(water.size(), 3u);
  EXPECT_NEAR(water[0].value[2], 10.0, 1e-9);
  const BoxHead& h = head();
  EXPECT_FLOAT_EQ(h.extreme[kBoxLeftEarth].max, 18.0f);
  EXPECT_EQ(h.extreme[kBoxLeftEarth].max_at, 0.0f);
  EXPECT_EQ(h.extreme[kBoxLeftEarth].min, 0.0f);
  EXPECT_FLOAT_EQ(h.wl1, 18.0f);
  EXPECT_FLOAT_EQ(h.wl2, 5.0f);
  EXPECT_EQ(h.extreme[kBoxRightEarth].max, 0.0f);
  EXPECT_EQ(h.wr1, 0.0f);
  EXPECT_EQ(h.wr2, 0.0f);
}

TEST_F(BoxTest, GroundAboveTheBoxLoadsTheWholeWall) {
  BoxInp in = closed_box();
  in.earth_side = 1;
  in.ground_right = 5.0f;
  ASSERT_EQ(check(in), 0);
  std::vector<FrameMemberLoad> earth = loads(3);
  ASSERT_EQ(earth.size(), 8u);
  EXPECT_EQ(earth[0].member, 17);
  EXPECT_EQ(earth[0].value[0], -1.0);
  EXPECT_NEAR(earth[7].value[4], 0.5 * 18 * 2.0, 1e-9);
  const BoxHead& h = head();
  EXPECT_FLOAT_EQ(h.extreme[kBoxRightEarth].max, 45.0f);
  EXPECT_FLOAT_EQ(h.extreme[kBoxRightEarth].min, 18.0f);
  EXPECT_FLOAT_EQ(h.extreme[kBoxRightEarth].min_at, 3.0f);
  EXPECT_FLOAT_EQ(h.wr1, (45.0f + 18.0f) * 3.0f / 2);
  EXPECT_EQ(h.wl1, 0.0f);
}

TEST_F(BoxTest, BuoyancyLiftsTheBottomSlab) {
  BoxInp in = closed_box();
  in.buoyancy = 1;
  in.water_left = 1.0f;
  ASSERT_EQ(check(in), 0);
  const BoxHead& h = head();
  // Water 1.0 m above the base line stands 1.15 m on the bottom slab's underside: the uplift
  // is 10 × 1.15 × 4.3 = 49.45 kN, 12.3625 kN/m over the span of 4.0 m.
  EXPECT_FLOAT_EQ(h.sum_w, 124.8f - 49.45f);
  EXPECT_FLOAT_EQ(h.weight, 124.8f);
  std::vector<FrameMemberLoad> lift = loads(5);
  ASSERT_EQ(lift.size(), 8u);
  EXPECT_NEAR(lift[0].value[0], -12.3625, 1e-9);
  EXPECT_FLOAT_EQ(h.extreme[kBoxBuoyancy].max, 12.3625f);
  EXPECT_FLOAT_EQ(h.extreme[kBoxBuoyancy].min, 12.3625f);
  EXPECT_EQ(h.extreme[kBoxBuoyancy].max_at, 0.0f);
  EXPECT_EQ(h.extreme[kBoxBuoyancy].min_at, 4.0f);
}

TEST_F(BoxTest, GroundReactionFollowsTheEccentricity) {
  struct Case {
    float x;
    float max_at, min_at;
    double first_i, last_j;  // intensities of the first and last bottom member (upwards)
  };
  // ΣW 144.8 kN, |e| 0.13812 m: qmax 43.7, qmin 28.7 kN/m².
  for (const Case& c : std::vector<Case>{{3.0f, 4.0f, 0.0f, 28.7, 43.7}, {1.0f, 0.0f, 4.0f, 43.7, 28.7}}) {
    SCOPED_TRACE(c.x);
    BoxInp in = closed_box();
    in.point_count = 1;
    in.point[0] = {0, 0, 0, {}, c.x, 20.0f, 0.0f, {}};
    ASSERT_EQ(check(in), 0);
    std::vector<FrameMemberLoad> g = loads(6);
    ASSERT_EQ(g.size(), 8u);
    EXPECT_NEAR(g[0].value[2], c.first_i, 1e-4);
    EXPECT_NEAR(g[7].value[4], c.last_j, 1e-4);
    EXPECT_NEAR(g[0].value[3], 0.5, 1e-12);
    EXPECT_EQ(head().extreme[kBoxGround].max_at, c.max_at);
    EXPECT_EQ(head().extreme[kBoxGround].min_at, c.min_at);
    EXPECT_NEAR(head().extreme[kBoxGround].max, 43.7, 1e-4);
    EXPECT_NEAR(head().extreme[kBoxGround].min, 28.7, 1e-4);
  }
}

// At |e| = S/6 the ground pressure falls to exactly 0 at the light end: 62.4 kN at x = 4 on
// the box of 124.8 kN about x = 2 puts the resultant at x = 2 + 2/3. The least pressure 0 is
// a minimum like any other and stays, where the members after it press harder.
TEST_F(BoxTest, GroundReactionAtTheEdgeOfTheMiddleThird) {
  BoxInp in = closed_box();
  in.point_count = 1;
  in.point[0] = {0, 0, 0, {}, 4.0f, 62.4f, 0.0f, {}};
  ASSERT_EQ(check(in), 0);
  EXPECT_NEAR(head().ecc, 2.0 / 3, 1e-6);
  EXPECT_EQ(head().q_min, 0.0f);
  EXPECT_NEAR(head().q_max, 2 * 187.2 / 4, 1e-4);  // twice the mean
  std::vector<FrameMemberLoad> g = loads(6);
  ASSERT_EQ(g.size(), 8u);
  EXPECT_EQ(g[0].value[2], 0.0);
  EXPECT_NEAR(head().extreme[kBoxGround].max, 93.6, 1e-4);
  EXPECT_EQ(head().extreme[kBoxGround].min, 0.0f);
  EXPECT_EQ(head().extreme[kBoxGround].min_at, 0.0f);
}

TEST_F(BoxTest, GroundReactionOutsideTheMiddleThird) {
  // The symmetric box weighs 124.8 kN about x = 2; 124.8 kN more at x = 4 puts the resultant
  // at x = 3, e = S/4 = 1 m. The ground takes no tension: qmin 0 and
  // qmax = 2 ΣW / (3 (S/2 - e)) = 166.4 kN/m² over the contact width 3 m from the right end.
  for (float x : {4.0f, 0.0f}) {
    SCOPED_TRACE(x);
    BoxInp in = closed_box();
    in.point_count = 1;
    in.point[0] = {0, 0, 0, {}, x, 124.8f, 0.0f, {}};
    ASSERT_EQ(check(in), 0);
    EXPECT_NEAR(head().ecc, x > 0 ? 1.0 : -1.0, 1e-5);
    EXPECT_NEAR(head().q_max, 166.4, 1e-3);
    EXPECT_EQ(head().q_min, 0.0f);
    EXPECT_TRUE(std::isfinite(head().q_avg));
    std::vector<FrameMemberLoad> g = loads(6);
    ASSERT_EQ(g.size(), 6u) << "the two members off the ground take nothing";
    double total = 0;
    for (const FrameMemberLoad& l : g) total += (l.value[2] + l.value[4]) / 2 * (l.value[3] - l.value[1]);
    EXPECT_NEAR(total, 249.6, 1e-3);
    EXPECT_NEAR(head().extreme[kBoxGround].max, 166.4, 1e-3);
    EXPECT_EQ(head().extreme[kBoxGround].min, 0.0f);
  }
}

// One ground reaction from every load with its moment. B1 of the test building: the cell of
// 124.8 kN less the uplift on the bottom slab's underside 10 × 1.15 × 4.3 = 49.45 kN, ΣW =
// 75.35 kN over S = 4.0 m (18.8375 kN/m²); earth on the left to 3.0 m, 0.5 × 18 × 3.0² / 2 =
// 40.5 kN at 1.0 m above the supports, water to 1.0 m, 10 × 1.0² / 2 = 5.0 kN at 1/3 m: M =
// 40.5 + 5.0 / 3 = 42.1667 kN·m, e = 42.1667 / 75.35 = 0.55961 m (≤ S/6 = 0.667), qmax =
// 18.8375 (1 + 6 × 0.55961 / 4) = 34.650 and qmin = 3.025 kN/m², the heavy end on the right. Earth on both sides turns the
// box no way (e = 0); 10 kN pushing the top to the right adds 10 × 3.0 = 30 kN·m.
TEST_F(BoxTest, TheGroundAnswersEveryLoadWithItsMoment) {
  struct Case {
    const char* what;
    void (*edit)(BoxInp&);
    double sum_w, e, q_max, q_min;
  };
  const double m_b1 = 40.5 + 5.0 / 3, e_b1 = m_b1 / 75.35;
  const std::vector<Case> cases = {
      {"B1: earth and water on the left",
       [](BoxInp& in) { in.earth_side = 0; in.ground_left = 3.0f; in.water_left = 1.0f; in.buoyancy = 1; }, 75.35,
       e_b1, 18.8375 * (1 + 6 * e_b1 / 4), 18.8375 * (1 - 6 * e_b1 / 4)},
      {"earth on both sides", [](BoxInp& in) { in.ground_left = in.ground_right = 2.0f; }, 124.8, 0.0, 31.2, 31.2},
      {"earth on the right pushes left", [](BoxInp& in) { in.earth_side = 1; in.ground_right = 2.0f; }, 124.8,
       -(18.0 * 2.0 / 2 * 2.0 / 3) / 124.8, 31.2 * (1 + 6 * (12.0 / 124.8) / 4), 31.2 * (1 - 6 * (12.0 / 124.8) / 4)},
      {"a horizontal load on the top",
       [](BoxInp& in) { in.earth_side = 0; in.point_count = 1; in.point[0] = {0, 0, 0, {}, 2.0f, 0.0f, 10.0f, {}}; },
       124.8, 30.0 / 124.8, 31.2 * (1 + 6 * (30.0 / 124.8) / 4), 31.2 * (1 - 6 * (30.0 / 124.8) / 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BoxInp in = closed_box();
    c.edit(in);
    ASSERT_EQ(check(in), 0);
    const BoxHead& h = head();
    EXPECT_NEAR(h.sum_w, c.sum_w, 1e-4);
    EXPECT_NEAR(h.ecc, c.e, 1e-5);
    EXPECT_NEAR(h.q_max, c.q_max, 1e-4);
    EXPECT_NEAR(h.q_min, c.q_min, 1e-4);
    EXPECT_NEAR(h.q_avg, c.sum_w / 4, 1e-4);
    // The frame's ground reaction is that pressure: from the light to the heavy end, and it
    // gives back ΣW and its moment about the supports.
    std::vector<FrameMemberLoad> g = loads(6);
    ASSERT_EQ(g.size(), 8u);
    double force = 0, moment = 0;
    for (size_t k = 0; k < g.size(); k++) {
      const double x0 = 0.5 * k, a = g[k].value[2], b = g[k].value[4];
      force += (a + b) / 2 * 0.5;
      moment += (a + b) / 2 * 0.5 * x0 + a * 0.5 * 0.5 / 2 + (b - a) * 0.5 * 0.5 / 3;
    }
    EXPECT_NEAR(force, c.sum_w, 1e-3);
    EXPECT_NEAR(moment / force - 2.0, c.e, 1e-5);
    EXPECT_NEAR(g[c.e < 0 ? 0 : 7].value[c.e < 0 ? 2 : 4], c.q_max, 1e-4);
  }
  // B1's figure as a number, as the hand gives it.
  EXPECT_NEAR(18.8375 * (1 + 6 * e_b1 / 4), 34.65, 0.005);
}

TEST_F(BoxTest, OpenFirstSpan) {
  BoxInp in = closed_box();
  in.spans = 2;
  in.span[1] = 4.0f;
  in.first_open = 1;
  in.snow = 1;
  in.snow_weight = 20;
  in.snow_depth = 30;
  in.snow_long = 0.7f;
  in.snow_short = 9.0f;
  ASSERT_EQ(check(in), 0);
  const BoxHead& h = head();
  EXPECT_EQ(control().nc, 55);
  EXPECT_EQ(control().ns, 3);
  EXPECT_EQ(control().mc, 48);
  EXPECT_EQ(h.corners, 6);
  EXPECT_FLOAT_EQ(h.outer_width, 8.3f);
  EXPECT_FLOAT_EQ(h.w_top, 24 * 0.3f * 4.3f / 4);
  EXPECT_FLOAT_EQ(h.w_bottom, 24 * 0.3f * 8.3f / 8);
  EXPECT_FLOAT_EQ(h.snow, 0.42f);
  for (int m = 41; m <= 48; m++) {
    const FrameMember& fm = frm_list<kFrmMember>()[m];
    EXPECT_EQ(fm.kind, 4);
    EXPECT_EQ(fm.group, 6);
    EXPECT_GE(frm_list<kFrmJoint>()[fm.im].x, 4.0);
  }
  // Snow on the top slab and on the bottom slab of the open cell.
  std::vector<FrameMemberLoad> snow = loads(2);
  ASSERT_EQ(snow.size(), 16u);
  EXPECT_EQ(snow[0].member, 1);
  EXPECT_EQ(snow[7].member, 8);
  EXPECT_EQ(snow[8].member, 41);
  EXPECT_NEAR(snow[0].value[0], 0.42, 1e-6);
  const BoxState& b = box_state();
  int tops = 0;
  for (int k = 0; k < b.weight_count; k++) {
    if (b.weights[k].kind == kBoxWTop) {
      tops++;
      EXPECT_EQ(b.weights[k].lever, 6.0);
    }
    if (b.weights[k].kind == kBoxWBottom) {
      EXPECT_NEAR(b.weights[k].w, h.q_bottom + (b.weights[k].lever == 2.0 ? 0.42 : 0.0), 1e-6);
    }
  }
  EXPECT_EQ(tops, 1);
}

TEST_F(BoxTest, SingleOpenCellHasNoTopSlab) {
  BoxInp in = closed_box();
  in.first_open = 1;
  ASSERT_EQ(check(in), 0);
  EXPECT_EQ(control().mc, 24);
  EXPECT_EQ(head().w_top, 0.0f);
  EXPECT_TRUE(std::isfinite(head().sum_w));
}

}  // namespace
