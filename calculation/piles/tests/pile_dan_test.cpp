// Pile section design: the checks of every pile type against worked values, the values kept
// in K_PSAN, the NG lines, the numbering of the result records, the modes, and the indexes
// from the files that leave the data.
#include "calculation/piles/pile_dan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/ftcv_units.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_entry.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/tables/mtetsu.h"

namespace {

// One foundation point with one pile list of one PHC kind: D 400 mm (r 20 cm), Ae 500 cm2,
// Ie 100,000 cm4, σe 50, Fc 800 (fc_S 400, fb 25, fd_S 18), one pile, 50 t long-term.
class PileDan : public storage_test::StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    zcmft_reset();
    pile_dan_reset();
    calc_reset_progress();
    zcmft.kyopi.resize(1);
    zcmft.kyopi[0].master_set = 1;
    zcmft.kyopi[0].shear_factor = 1.5f;
    zcmft.pmas.resize(kPileGuidelines);
    zcmft.pmas2.resize(kPileGuidelines);
    zcmft.plst.resize(1);
    zcmft.cgrp.resize(1);
    zcmft.cgrp[0].cg = 1;
    zcmft.outp.resize(3);
    zcmft.skihon.resize(3);
    FtpilRecord& l = zcmft.plst[0];
    l.guideline = 1;
    for (int g = 0; g < 3; ++g) {
      l.type_no[g] = static_cast<int8_t>(g + 1);
      for (FtpilSizeRow& row : l.rows[g]) {
        row.diameter = 400;
        row.area = 500;
        row.inertia = 100000;
        row.modulus = 400;
        row.modulus2 = 2000;
      }
      PileMasterEntry& e = entry(g);
      e.num[kPmSigmaE] = 50;
      e.num[kPmFc] = 800;
      e.num[kPmSteelF] = 2400;
      for (int r = 0; r < kFtpilRows; ++r) e.num[pile_size_item(r + 1, kRowThickness)] = 65;
    }
    l.entry_no[0] = 1;
    for (int p = 0; p < 3; ++p) {
      zcmft.outp[p].pile_list = 1;
      zcmft.outp[p].skihon_rec = static_cast<int16_t>(p + 1);
      zcmft.skihon[p].n_long = 50;
      // The bearing step found capacities for every kind (t, all piles).
      for (auto& c : zcmft.skihon[p].capacity) c[0] = 100, c[1] = 200;
    }
    sui.push_back(point(1, 1));
  }
  void TearDown() override {
    zcmft_reset();
    StorageTest::TearDown();
  }

  static PileMasterEntry& entry(int g) { return zcmft.pmas2[0].pile_types[g].entries[0]; }

  // A foundation point record of FTOUTP record o, Y index y, X index x, one PHC pile in kind 0.
  static FtsSuiRecord point(int o, int y, int x = 2) {
    FtsSuiRecord s{};
    s.outside = 1;
    s.line = static_cast<int8_t>(y);
    s.position = static_cast<uint8_t>(x);
    s.sui_no = 4;
    s.lst_no = 1;
    s.outp_design = static_cast<int16_t>(o);
    s.length = 12;
    s.shear[0] = s.shear[1] = 10;  // the group's force, t
    for (int g = 0; g < 3; ++g) {
      s.modulus[g] = 400;
      s.inertia[g] = 100000;
      s.hon[g] = 1;
      s.kei_no[g] = 1;
      s.kei[g] = 400;
      s.all_hon[0][g] = s.all_hon[1][g] = 1;
      s.pile_type[g] = kPilePhcDriven;
    }
    return s;
  }

  // Writes the FTS_SUI records and FTOUTP, runs the step in mode.
  void run(int mode = kPileDanDesign) {
    wfc_del(F_FTS_SUI);
    if (!sui.empty()) {
      ASSERT_GE(wfc_writ(F_FTS_SUI, 0, static_cast<int32_t>(sui.size()), sui.data()), 0);
    }
    ASSERT_GE(wfc_writ(F_FTOUTP, 0, static_cast<int32_t>(zcmft.outp.size()), zcmft.outp.data()), 0);
    EXPECT_EQ(pile_dan_main(mode), 0);
  }
  static KPsanRecord psan(int i = 0) {
    KPsanRecord r{};
    EXPECT_GE(wfc_read(F_K_PSAN, i, 1, &r), 0);
    return r;
  }
  static FtoutpRecord outp_table(int i) {
    FtoutpRecord r{};
    EXPECT_GE(wfc_read(F_FTOUTP, i, 1, &r), 0);
    return r;
  }
  size_t count(const std::string& text) {
    const std::string l = log();
    size_t n = 0;
    for (size_t at = l.find(text); at != std::string::npos; at = l.find(text, at + 1)) ++n;
    return n;
  }
  std::vector<FtsSuiRecord> sui;
};

std::vector<int> ng_codes(const KPsanRecord& r) {
  std::vector<int> codes;
  for (uint8_t c : r.ng_codes)
    if (c) codes.push_back(c);
  return codes;
}

TEST_F(PileDan, PrestressedEdgeStresses) {
  struct Case {
    const char* what;
    float m_head, m_ground, n;  // t m, t m, t
    double sc, sc2, st, st2, ratio_t, ratio_c;
    std::vector<int> codes;
  } cases[] = {
      {"the worked case: the head moment cracks the tension side", 10, 0, 50, 350, 150, -50, 150, 2, 0.875, {11}},
      {"both tension sides compressed", 1, 0, 50, 170, 150, 130, 150, -5.2, 0.425, {}},
      {"only the in-ground moment cracks", 1, -10, 50, 350, 350, -50, -50, 2, 0.875, {11}},
      {"both crack, the in-ground side more", 10, 12, 50, 390, 390, -90, -90, 3.6, 0.975, {11}},
      {"both crack, the head side more", 12, 10, 50, 390, 350, -90, -50, 3.6, 0.975, {11}},
      {"compression beyond fc", 1, 0, 150, 370, 350, 330, 350, -13.2, 0.925, {}},
      {"compression beyond fc", 10, 0, 150, 550, 350, 150, 350, -6, 1.375, {11}},
  };
  for (const Case& c : cases) {
    sui[0].m_head[1][0] = c.m_head;
    sui[0].m_max[1][0] = c.m_ground;
    zcmft.skihon[0].n_long = c.n;
    run();
    const KPsanRecord r = psan();
    EXPECT_NEAR(r.sigma_c_head[1][0], c.sc, 1e-3) << c.what;
    EXPECT_NEAR(r.sigma_c_ground[1][0], c.sc2, 1e-3) << c.what;
    EXPECT_NEAR(r.sigma_t_head[1][0], c.st, 1e-3) << c.what;
    EXPECT_NEAR(r.sigma_t_ground[1][0], c.st2, 1e-3) << c.what;
    EXPECT_NEAR(r.ratio_t[1][0], c.ratio_t, 1e-5) << c.what;
    EXPECT_NEAR(r.ratio_c[1][0], c.ratio_c, 1e-5) << c.what;
    EXPECT_EQ(ng_codes(r), c.codes) << c.what;
    EXPECT_EQ(r.verdict, c.codes.empty() ? 1 : -1) << c.what;
  }

  // The driver's conversion takes the compressive stress to 34.32 N/mm2.
  sui[0].m_head[1][0] = 10;
  sui[0].m_max[1][0] = 0;
  zcmft.skihon[0].n_long = 50;
  run();
  zcmft.psan.assign(1, psan());
  ASSERT_GE(wfc_writ(F_K_PSAN, 0, 1, zcmft.psan.data()), 0);
  ftcv_psan(0);
  EXPECT_NEAR(zcmft.psan[0].sigma_c_head[1][0], 34.32, 0.005);
}

TEST_F(PileDan, PrestressedShear) {
  // Fc 3,200/7 gives fd_S 12; N 15 t over 500 cm2 and σe 50 give σg 80.
  entry(0).num[kPmFc] = 3200.0f / 7;
  zcmft.skihon[0].n_long = 15;
  run();
  KPsanRecord r = psan();
  EXPECT_NEAR(r.fd_s[0], 12, 1e-4);
  EXPECT_NEAR(r.sigma_g[0][0], 80, 1e-4);
  EXPECT_NEAR(r.tau_a[0][0], 33.23, 0.005);  // ½ √4,416
  EXPECT_EQ(r.tau_max[0][0], 0);
  EXPECT_EQ(r.verdict, 1);

  // QD = 10 t × 1.5; So = (2/3)(20³ − 13.5³); τmax = QD So / (2 t Ie).
  sui[0].q_pile[0][0] = 10;
  run();
  r = psan();
  EXPECT_FLOAT_EQ(r.qd[0][0], 15);
  EXPECT_NEAR(r.so[0], 3693.08, 0.005);
  EXPECT_NEAR(r.tau_max[0][0], 42.61, 0.005);
  EXPECT_NEAR(r.ratio_tau[0][0], 42.61 / 33.23, 0.001);
  EXPECT_EQ(ng_codes(r), std::vector<int>{12});

  // A tension of 100 t makes σg −150: (2 fd_S + σg)² < σg², τa is negative and always NG.
  // The pile is pulled: its pull-out is not checked, and the note says so after the NGs.
  sui[0].q_pile[0][0] = 0;
  zcmft.skihon[0].n_long = -100;
  run();
  r = psan();
  EXPECT_NEAR(r.tau_a[0][0], -0.5 * std::sqrt(6624.0), 0.005);
  EXPECT_EQ(r.tau_max[0][0], 0);
  EXPECT_EQ(ng_codes(r), (std::vector<int>{11, 12, 14}));

  // A shear factor of 0 counts as 1.
  zcmft.kyopi[0].shear_factor = 0;
  zcmft.skihon[0].n_long = 15;
  sui[0].q_pile[0][0] = 10;
  run();
  EXPECT_FLOAT_EQ(psan().qd[0][0], 10);
}

TEST_F(PileDan, SteelPipe) {
  zcmft.plst[0].type_no[0] = 3;  // block 3 of the master
  sui[0].pile_type[0] = kPileSteel;
  sui[0].kei[0] = 500;
  zcmft.plst[0].rows[0][0].diameter = 500;
  PileMasterEntry& e = entry(2);
  for (int r = 0; r < kFtpilRows; ++r) e.num[pile_size_item(r + 1, kRowThickness)] = 9;
  e.num[kPmCorrosionOut] = 1;
  sui[0].q_pile[1][0] = 10;
  sui[0].m_head[1][0] = -20;
  run();
  const KPsanRecord r = psan();
  EXPECT_NEAR(r.as[0], 123.15, 0.005);  // π (24.9² − 24.1²)
  EXPECT_NEAR(r.tau_max[1][0], 162.40, 0.005) << "Q itself, not QD";
  EXPECT_FLOAT_EQ(r.qd[1][0], 20) << "α is 2 for a steel pipe";
  // t/r = (9 − 1)/250 = 0.032: F* = 0.88 F; ss_S = 1.5 F*/(1.5 √3).
  const double fs = 2400 * 0.88;
  EXPECT_NEAR(r.ss_s[0], fs / std::sqrt(3.0), 0.01);
  EXPECT_NEAR(r.tau_a[1][0], r.ss_s[0], 1e-3);
  EXPECT_NEAR(r.ratio_tau[1][0], 162.40 / r.ss_s[0], 1e-4);
  // y = 24.9 cm: σc = y M/Ie + N/Ae, σt = y M/Ie − N/Ae.
  EXPECT_NEAR(r.sigma_c_head[1][0], 498 + 100, 1e-3);
  EXPECT_NEAR(r.sigma_t_head[1][0], 498 - 100, 1e-3);
  EXPECT_NEAR(r.ratio_c[1][0], 598 / fs, 1e-5);
  EXPECT_NEAR(r.ratio_t[1][0], 398 / fs, 1e-5);
  EXPECT_FLOAT_EQ(r.corrosion[0][0], 1);
  EXPECT_FLOAT_EQ(r.t[0], 9);
  EXPECT_EQ(r.fb[0], 0);
  EXPECT_EQ(r.verdict, 1);

  // A pipe thinner than the rules know has no allowable stress: NG, and no ratio is stored.
  for (int row = 0; row < kFtpilRows; ++row) e.num[pile_size_item(row + 1, kRowThickness)] = 2;
  run();
  const KPsanRecord thin = psan();
  EXPECT_EQ(ng_codes(thin), (std::vector<int>{11, 12}));
  EXPECT_EQ(thin.ratio_c[1][0], 0);
  EXPECT_EQ(thin.ratio_t[1][0], 0);
  EXPECT_EQ(thin.ratio_tau[1][0], 0);
}

TEST_F(PileDan, MomentSearchesWithoutResult) {
  // An SC section whose concrete has no modulus, and a PRC section under a compression
  // beyond its capacity, find no allowable moment.
  struct Case {
    int type, block;
    float n;
  } cases[] = {{kPileSc, 4, 50}, {kPilePrc, 7, 100000}};
  for (const Case& c : cases) {
    zcmft.plst[0].type_no[0] = static_cast<int8_t>(c.block);
    zcmft.plst[0].kind[0] = static_cast<uint8_t>(c.type);
    PileMasterEntry& e = zcmft.pmas2[0].pile_types[c.block - 1].entries[0];
    e.num[kPmSigmaE] = 50;
    e.num[kPmFc] = 800;
    e.num[kPmSteelF] = 2400;
    for (int r = 0; r < kFtpilRows; ++r) {
      e.num[pile_size_item(r + 1, kRowThickness)] = 65;
      e.num[pile_size_item(r + 1, kRowScThickness)] = 9;
    }
    if (c.type == kPileSc) zcmft.plst[0].rows[0][0].modulus = 0;
    sui[0].pile_type[0] = static_cast<uint8_t>(c.type);
    sui[0].m_head[0][0] = 5;
    zcmft.skihon[0].n_long = c.n;
    run();
    const KPsanRecord r = psan();
    EXPECT_EQ(r.sigma_c_head[0][0], 0) << c.type;
    EXPECT_EQ(r.ratio_c[0][0], 0) << c.type;
    EXPECT_EQ(r.ratio_t[0][0], 0) << c.type;
    EXPECT_EQ(ng_codes(r).at(0), 11) << c.type;
    EXPECT_EQ(r.verdict, -1) << c.type;
    if (c.type == kPilePrc) {
      EXPECT_EQ(r.ss_s[0], 0) << "the PRC design computes no steel shear allowance";
    }
    zcmft.plst[0].rows[0][0].modulus = 400;
  }
}

TEST_F(PileDan, ScShearAllowanceFromThePipe) {
  // SC 400 with a 6 mm pipe in a 65 mm wall, 1 mm corrosion, F 2,400: the pipe's ratio
  // (6 - 1) / 200 = 0.025 reduces F to 2,400 x (0.8 + 2.5 x 0.025) = 2,070;
  // ss_S = 1.5 x 2,070 / (1.5 x sqrt 3) = 1,195.1 kgf/cm2 (the whole wall would leave 1,385.6).
  zcmft.plst[0].type_no[0] = 4;
  zcmft.plst[0].kind[0] = kPileSc;
  PileMasterEntry& e = zcmft.pmas2[0].pile_types[3].entries[0];
  e.num[kPmFc] = 800;
  e.num[kPmSteelF] = 2400;
  e.num[kPmCorrosionOut] = 1;
  for (int r = 0; r < kFtpilRows; ++r) {
    e.num[pile_size_item(r + 1, kRowThickness)] = 65;
    e.num[pile_size_item(r + 1, kRowScThickness)] = 6;
  }
  sui[0].pile_type[0] = kPileSc;
  run();
  const KPsanRecord r = psan();
  EXPECT_NEAR(r.ss_s[0], 1195.1, 0.05);
  EXPECT_NEAR(r.tau_a[0][0], 1195.1, 0.05);

  PileMaterialRecord m;
  ASSERT_EQ(pile_dan_section_values(m, kPileSc, 0, 1, 0, 3, 0, 0), 0);
  EXPECT_NEAR(m.ss_s, 1195.1, 0.05);
  EXPECT_NEAR(m.sc_s, 2400, 1e-9) << "compression is not reduced";
}

TEST_F(PileDan, TheValuesKeptForAKind) {
  zcmft.plst[0].entry_no[1] = 1;
  FtsSuiRecord& s = sui[0];
  s.hon[1] = 2;
  s.kei_no[1] = 3;
  s.all_hon[0][1] = 2;
  s.all_hon[1][1] = 0;
  s.ng_depth[1][1] = 2.5f;
  s.m_head[1][1] = 1.5f;
  s.m_max[1][1] = -0.5f;
  s.q_pile[1][1] = 0.5f;
  entry(1).sel_a = 3;
  zcmft.skihon[0].n_long = 100;
  zcmft.skihon[0].weight[1] = 10;
  zcmft.skihon[0].dy[0] = 20;
  zcmft.skihon[0].dy[1] = -30;
  zcmft.outp[0].seismic1[1] = 20;
  zcmft.outp[0].seismic2[1] = -30;
  zcmft.outp[0].seismic1[0] = 8;  // no negative value of its own: mirrored
  zcmft.outp[0].seismic2[0] = 0.00005f;
  run();
  const KPsanRecord r = psan();
  EXPECT_EQ(r.pile_type[1], kPilePhcDriven);
  EXPECT_EQ(r.prc_class[1], 3);
  EXPECT_EQ(r.y_index, 1);
  EXPECT_EQ(r.x_index, 2);
  EXPECT_FLOAT_EQ(r.length, 12);
  EXPECT_FLOAT_EQ(r.d[1], 400);
  EXPECT_FLOAT_EQ(r.t[1], 65);
  EXPECT_FLOAT_EQ(r.sigma_e[1], 50);
  EXPECT_FLOAT_EQ(r.fc_design[1], 800);
  EXPECT_FLOAT_EQ(r.ae[1], 500);
  EXPECT_FLOAT_EQ(r.ie[1], 100000);
  EXPECT_FLOAT_EQ(r.ec, 400);
  EXPECT_FLOAT_EQ(r.es, 2000);
  EXPECT_FLOAT_EQ(r.h_depth[1][1], 2.5f);
  // N_a = 100 + 10 + 20, N_b = 100 + 10 − 30 per two piles.
  EXPECT_FLOAT_EQ(r.n_min[1][1], 40);
  EXPECT_NEAR(r.sigma_g[1][1], 40000.0 / 500 + 50, 1e-4);
  EXPECT_FLOAT_EQ(r.nl[1], 50);
  EXPECT_FLOAT_EQ(r.wf[1], 5);
  EXPECT_FLOAT_EQ(r.nk[1][0][1], 10);
  EXPECT_FLOAT_EQ(r.nk[1][1][1], -15);
  EXPECT_FLOAT_EQ(r.nk[0][0][1], 4);
  EXPECT_FLOAT_EQ(r.nk[0][1][1], -4);
  EXPECT_FLOAT_EQ(r.m_head[1][0][1], 1.5f);
  EXPECT_FLOAT_EQ(r.m_head[1][1][1], -1.5f);
  EXPECT_FLOAT_EQ(r.m_ground[1][0][1], -0.5f);
  EXPECT_FLOAT_EQ(r.m_ground[1][1][1], 0.5f);
  EXPECT_FLOAT_EQ(r.q_head[1][0][1], 0.5f);
  EXPECT_FLOAT_EQ(r.q_head[1][1][1], -0.5f);
  EXPECT_FLOAT_EQ(r.qd[1][1], 0.75f);
  EXPECT_FLOAT_EQ(r.fb[1], 25);
  EXPECT_FLOAT_EQ(r.fc_s[1], 400);
  EXPECT_FLOAT_EQ(r.fd_s[1], 18);
  EXPECT_FLOAT_EQ(r.fc_l, 200);
  EXPECT_FLOAT_EQ(r.fc_s_last, 400);
  EXPECT_EQ(r.group, 4);
  EXPECT_EQ(r.pile_list, 1);
  EXPECT_EQ(r.dia_no[1], 3);
  EXPECT_EQ(r.dia_no2[1], 3);
  EXPECT_EQ(r.pile_count[1], 2);
  EXPECT_EQ(r.h_count[0][1], 2);
  EXPECT_EQ(r.h_count[1][1], 0);
  EXPECT_EQ(r.incomplete, 0);
  EXPECT_EQ(r.ground_group, 0);
  EXPECT_EQ(r.point_name[0], 0);
}

TEST_F(PileDan, NgLinesOncePerCode) {
  zcmft.plst[0].entry_no[1] = 1;
  zcmft.kyopi[0].shear_factor = 10;
  for (int d = 0; d < 2; ++d) {
    for (int g = 0; g < 2; ++g) {
      sui[0].m_head[d][g] = 30;
      sui[0].q_pile[d][g] = 20;
    }
  }
  sui.push_back(point(2, 7, 11));  // a passing point
  sui[0].line = 5;
  sui[0].position = 9;
  run();
  const KPsanRecord bad = psan(0);
  EXPECT_EQ(ng_codes(bad), (std::vector<int>{11, 12}));
  EXPECT_EQ(bad.verdict, -1);
  EXPECT_EQ(count("Y[  5] X[  9] 算定 ( NG ) 曲げ  耐力不足"), 1u);
  EXPECT_EQ(count("Y[  5] X[  9] 算定 ( NG ) せん断耐力不足"), 1u);
  EXPECT_EQ(count("( NG )"), 2u);
  EXPECT_EQ(psan(1).verdict, 1);

  // The line of each mode.
  PileSuiWork w{};
  w.fts_sui.line = -1;
  w.fts_sui.position = 200;
  struct Mode {
    int mode;
    const char* line;
  } modes[] = {{2, "Y[ -1] X[200] 検定 ( NG ) 曲げ  耐力不足"}, {3, "Y[ -1] X[200] 多層 ( NG ) せん断耐力不足"}};
  for (const Mode& m : modes) {
    pile_dan_state().mode = m.mode;
    const int code = m.mode == 2 ? kPileDanBending : kPileDanShear;
    EXPECT_EQ(pile_dan_ng(code, w), 0);
    EXPECT_TRUE(logged(m.line)) << m.line;
  }
  // A full set of NG bytes gives slot 8, which the caller cannot store.
  pile_dan_state().mode = kPileDanDesign;
  for (uint8_t& c : w.design.ng_codes) c = 1;
  EXPECT_EQ(pile_dan_ng(kPileDanShear, w), kKPsanNgCodes);
  w.design.ng_codes[3] = kPileDanShear;
  w.design.ng_codes[4] = 0;
  EXPECT_EQ(pile_dan_ng(kPileDanShear, w), -1);
  EXPECT_EQ(pile_dan_ng(kPileDanBending, w), 4);
}

TEST_F(PileDan, RecordsAndNumbers) {
  // FTS_SUI: a design error, a point, a record that is no foundation point, a point without
  // FTOUTP record, a point with a TB kind and one whose kind resists nothing horizontally.
  sui.clear();
  FtsSuiRecord dropped = point(1, 1);
  dropped.error_design = 1;
  sui.push_back(dropped);
  sui.push_back(point(1, 2));
  FtsSuiRecord not_point = point(2, 3);
  not_point.outside = 0;
  sui.push_back(not_point);
  sui.push_back(point(0, 4));
  FtsSuiRecord tb = point(2, 5);
  zcmft.plst[0].entry_no[1] = 1;
  tb.pile_type[1] = kPileTbSteel;
  sui.push_back(tb);
  FtsSuiRecord idle = point(3, 6);
  idle.all_hon[0][0] = idle.all_hon[1][0] = 0;
  idle.all_hon[0][1] = idle.all_hon[1][1] = 0;
  sui.push_back(idle);
  run();
  ASSERT_EQ(wfc_rcnt(F_K_PSAN), 3);
  EXPECT_EQ(psan(0).y_index, 2);
  EXPECT_EQ(psan(1).y_index, 5);
  EXPECT_EQ(psan(2).y_index, 6);
  EXPECT_EQ(outp_table(0).psan_rec, 1);
  EXPECT_EQ(outp_table(1).psan_rec, 2);
  EXPECT_EQ(outp_table(2).psan_rec, 3);
  EXPECT_EQ(count("CCCC"), 2u) << "once per direction";
  EXPECT_EQ(psan(1).pile_type[1], 0) << "a TB kind keeps no results";
  EXPECT_EQ(psan(1).pile_type[0], kPilePhcDriven);
  EXPECT_EQ(psan(1).incomplete, 0);
  EXPECT_EQ(psan(2).incomplete, 1);
  EXPECT_EQ(psan(2).pile_type[0], kPilePhcDriven) << "the record is still written";

  // A second run clears K_PSAN first.
  sui.resize(2);
  run();
  EXPECT_EQ(wfc_rcnt(F_K_PSAN), 1);

  // No records: K_PSAN cleared, FTOUTP untouched.
  sui.clear();
  zcmft.outp[0].psan_rec = 9;
  run();
  EXPECT_EQ(wfc_rcnt(F_K_PSAN), 0);
  EXPECT_EQ(outp_table(0).psan_rec, 9) << "the test's own write";
}

TEST_F(PileDan, CheckAndMultiLayerModes) {
  run();
  ASSERT_EQ(wfc_rcnt(F_K_PSAN), 1);
  const KPsanRecord before = psan();
  auto unchanged = [&before] {
    const KPsanRecord now = psan();
    return wfc_rcnt(F_K_PSAN) == 1 && std::memcmp(&now, &before, sizeof now) == 0;
  };

  // Mode 3 finds no records and leaves K_PSAN and FTOUTP as they are.
  zcmft.outp[0].psan_rec = 7;
  EXPECT_EQ(pile_dan_main(kPileDanMultiLayer), 0);
  EXPECT_TRUE(unchanged());
  EXPECT_EQ(outp_table(0).psan_rec, 1);
  // Mode 2 with the multi-layer switch is mode 3.
  zcmft.kyopi[0].pile_section_mode3 = 1;
  EXPECT_EQ(pile_dan_main(kPileDanCheck), 0);
  EXPECT_EQ(pile_dan_state().mode, kPileDanMultiLayer);
  EXPECT_EQ(outp_table(0).psan_rec, 1);

  // Mode 2: a check error prints CON1; points with a check set get the check numbers.
  zcmft.kyopi[0].pile_section_mode3 = 0;
  zcmft.dan.resize(1);
  zcmft.kkihon.resize(1);
  sui[0].outp_check = 1;
  sui[0].error_check = 1;
  FtsSuiRecord checked = point(2, 3);
  checked.outp_check = 2;
  sui.push_back(checked);
  zcmft.outp[1].check_set = 1;
  zcmft.outp[1].check_rec = 1;
  run(kPileDanCheck);
  EXPECT_EQ(count("CON1"), 1u);
  EXPECT_EQ(outp_table(1).section_check_rec, 1);
  EXPECT_EQ(outp_table(0).section_check_rec, 0);
  EXPECT_TRUE(unchanged()) << "the check writes no K_PSAN";
}

TEST_F(PileDan, IndexesOutsideTheData) {
  struct Case {
    const char* what;
    void (*spoil)(FtsSuiRecord&);
  } cases[] = {
      {"diameter number 0", [](FtsSuiRecord& s) { s.kei_no[0] = 0; }},
      {"diameter number 11", [](FtsSuiRecord& s) { s.kei_no[0] = 11; }},
      {"pile-list number 0", [](FtsSuiRecord& s) { s.lst_no = 0; }},
      {"pile-list number beyond the groups", [](FtsSuiRecord& s) { s.lst_no = 2; }},
      {"group naming a list beyond FTPIL", [](FtsSuiRecord&) { zcmft.cgrp[0].cg = 2; }},
      {"guideline 0", [](FtsSuiRecord&) { zcmft.plst[0].guideline = 0; }},
      {"guideline 7", [](FtsSuiRecord&) { zcmft.plst[0].guideline = 7; }},
      {"pile-type block 9", [](FtsSuiRecord&) { zcmft.plst[0].type_no[0] = 9; }},
      {"entry 21", [](FtsSuiRecord&) { zcmft.plst[0].entry_no[0] = 21; }},
      {"no S_KIHON record", [](FtsSuiRecord&) { zcmft.outp[0].skihon_rec = 4; }},
      {"master set not read", [](FtsSuiRecord&) { zcmft.pmas2.clear(); }},
  };
  for (const Case& c : cases) {
    SetUp();
    c.spoil(sui[0]);
    run();
    const KPsanRecord r = psan();
    EXPECT_EQ(r.incomplete, 1) << c.what;
    EXPECT_EQ(r.pile_type[0], 0) << c.what;
    EXPECT_EQ(r.verdict, 0) << c.what;
  }
  // No piles: nothing stored, no mark.
  SetUp();
  sui[0].hon[0] = 0;
  run();
  EXPECT_EQ(psan().incomplete, 0);
  EXPECT_EQ(psan().pile_type[0], 0);
}

// The kind-0 pile of the point made a cast-in-place pile of diameter d_mm and concrete Fc:
// cover 100 mm, D25 bars at 2,000 kgf/cm2 short-term.
void cast_in_place(std::vector<FtsSuiRecord>& sui, float d_mm, float fc) {
  zcmft.plst[0].type_no[0] = 5;
  zcmft.plst[0].bar_cover = 100;
  zcmft.plst[0].bar_grade = 1;
  Mtetsu steel{};
  steel.ft_long = 13334;
  steel.ft_short = 19613;
  ASSERT_GE(wfc_writ(F_MTETSU, 0, 1, &steel), 0);
  zcmft.pmas2[0].pile_types[4].entries[0].num[kPmFc] = fc;
  for (FtpilSizeRow& row : zcmft.plst[0].rows[0]) row.bar_size_head = row.bar_size_middle = 25;
  sui[0].pile_type[0] = kPileCast;
  sui[0].kei[0] = d_mm;
}

TEST_F(PileDan, CastInPlaceKind) {
  cast_in_place(sui, 1000, 240);
  sui[0].q_pile[0][0] = 100;
  zcmft.kyopi[0].shear_factor = 1;
  run();
  const KPsanRecord r = psan();
  EXPECT_NEAR(r.sfs, 8.32, 0.005);
  EXPECT_NEAR(r.tau_max[0][0], 16.98, 0.005);
  EXPECT_EQ(ng_codes(r), std::vector<int>{12});
  EXPECT_EQ(r.verdict, -1);
  EXPECT_FLOAT_EQ(r.dt, 10);
  EXPECT_GE(r.bar_count[0], 6);
}

TEST_F(PileDan, CastInPlaceOverCapacityFailsInBending) {
  // D 80 cm, cover 10 cm, Fc 160 (fc_S 80): 700 t on one pile exceeds the largest ratio's
  // (15 x 0.04 + 1) pi 80 x 40^2 = 643.4 t; the section gets 41 D25 and is NG in bending.
  cast_in_place(sui, 800, 160);
  zcmft.skihon[0].n_long = 100;
  zcmft.outp[0].seismic1[0] = 600;
  run();
  const KPsanRecord r = psan();
  EXPECT_EQ(r.bar_count[0], 41);
  EXPECT_EQ(ng_codes(r), std::vector<int>{11});
  EXPECT_EQ(r.verdict, -1);
  EXPECT_EQ(count("( NG ) 曲げ  耐力不足"), 1u);
}

TEST_F(PileDan, PointInNoHorizontalGroupIsNamed) {
  sui[0].sui_no = 0;
  run();
  const KPsanRecord r = psan();
  EXPECT_EQ(ng_codes(r), std::vector<int>{13});
  EXPECT_EQ(r.verdict, 1) << "not checked is no shortage";
  EXPECT_EQ(count("水平力未検討"), 1u);
}

TEST_F(PileDan, GroupWithoutForceIsNamedLikeNoGroup) {
  // Group 4 carries no force in X: the piles take none, X is not checked; Y is.
  sui[0].shear[0] = 0;
  run();
  const KPsanRecord r = psan();
  EXPECT_EQ(ng_codes(r), std::vector<int>{13});
  EXPECT_EQ(r.verdict, 1);
  EXPECT_EQ(count("( -- ) 水平力未検討"), 1u);
}

TEST_F(PileDan, GroupForceOnNoPileIsNg) {
  // The README building with a pile-count list of 99 piles, 99 in X and 0 in Y on K2, group 4
  // holding its one point with 30 kN in X and in Y (3.059 t): no pile of the group resists Y,
  // so 30 kN of the design force is resisted by nothing. The point fails, named with the
  // lost force; X is checked as before.
  const float force = 30.0f / kFtcvForce;
  const struct {
    const char* what;
    int y_piles_elsewhere;  // piles in Y of a second point of the group (-1: no second point)
    float y_force;
    std::vector<int> codes;
    int verdict;
    size_t lines;  // run-log lines: one for each point of the group
  } cases[] = {
      {"no pile of the group in Y", -1, force, {18}, -1, 1},
      {"another point of the group resists Y", 2, force, {}, 1, 0},
      {"the second point has no pile in Y either", 0, force, {18}, -1, 2},
      {"no force in Y to lose", -1, 0, {}, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string first = "Y[  1] X[  2] 算定 ( NG ) 水平力Ｙ 30.00kN（群 4）を負担する杭なし";
    const size_t before_first = count(first), before = count("( NG ) 水平力Ｙ 30.00kN（群 4）を負担する杭なし");
    sui = {point(1, 1)};
    sui[0].shear[0] = force;
    sui[0].shear[1] = c.y_force;
    for (int g = 0; g < 3; ++g) sui[0].all_hon[1][g] = 0;
    if (c.y_piles_elsewhere >= 0) {
      sui.push_back(point(2, 3));
      sui[1].shear[0] = force;
      sui[1].shear[1] = c.y_force;
      for (int g = 0; g < 3; ++g) sui[1].all_hon[1][g] = static_cast<int16_t>(c.y_piles_elsewhere);
    }
    run();
    const KPsanRecord r = psan();
    EXPECT_EQ(ng_codes(r), c.codes);
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(count(first), before_first + (c.lines ? 1u : 0u));
    EXPECT_EQ(count("( NG ) 水平力Ｙ 30.00kN（群 4）を負担する杭なし"), before + c.lines);
    EXPECT_EQ(count("水平力Ｘ"), 0u);
  }
}

TEST_F(PileDan, PulledPileIsNotCheckedForPullOut) {
  // 50 t long-term, no footing weight, one pile: X seismic +80 / -80 t gives 130 and -30 t,
  // the pile is pulled with 30 t. Its section is checked (tension stress with N = -30 t), its
  // pull-out is not: a note, never an OK of the pull-out. Y (0 increment) pulls nothing.
  zcmft.skihon[0].dx[0] = 80;
  zcmft.skihon[0].dx[1] = -80;
  run();
  const KPsanRecord r = psan();
  EXPECT_FLOAT_EQ(r.n_min[0][0], -30);
  EXPECT_EQ(ng_codes(r), std::vector<int>{14});
  EXPECT_EQ(count("( -- ) 引抜き未検討"), 1u);
  // 49 t compression at least: nothing pulled, no note.
  zcmft.skihon[0].dx[0] = 1;
  zcmft.skihon[0].dx[1] = -1;
  run();
  EXPECT_EQ(ng_codes(psan()), std::vector<int>{});
}

TEST_F(PileDan, PileWithoutCapacityOrStiffnessIsNg) {
  // Each way the pile has nothing to be checked with: NG with its reason, once.
  const struct {
    const char* what;
    void (*spoil)(std::vector<FtsSuiRecord>&);
  } cases[] = {
      {"no long-term capacity", [](std::vector<FtsSuiRecord>&) { zcmft.skihon[0].capacity[0][0] = 0; }},
      {"no short-term capacity", [](std::vector<FtsSuiRecord>&) { zcmft.skihon[0].capacity[0][1] = 0; }},
      {"no Young's modulus", [](std::vector<FtsSuiRecord>& s) { s[0].modulus[0] = 0; }},
      {"no second moment", [](std::vector<FtsSuiRecord>& s) { s[0].inertia[0] = 0; }},
      {"no pile type", [](std::vector<FtsSuiRecord>& s) { s[0].pile_type[0] = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const size_t before = count("( NG ) 支持力・剛性なし");
    for (auto& cap : zcmft.skihon[0].capacity) cap[0] = 100, cap[1] = 200;
    sui = {point(1, 1)};
    c.spoil(sui);
    run();
    const KPsanRecord r = psan();
    EXPECT_EQ(ng_codes(r), std::vector<int>{15});
    EXPECT_EQ(r.verdict, -1);
    EXPECT_EQ(count("( NG ) 支持力・剛性なし"), before + 1);
  }
}

TEST_F(PileDan, GivenCountTooSmallForItsLoadIsNg) {
  // The bearing step kept a given pile count whose load passes its capacity: the section
  // results fail the point whatever the section, and add no run-log line to the bearing
  // step's own.
  const struct {
    const char* what;
    float long_ratio, short_ratio, long_capacity;
    std::vector<int> codes;
    int verdict;
  } cases[] = {
      {"within both", 1.0f, 0.83f, 100, {}, 1},
      {"long term over", 1.26f, 0.83f, 100, {16}, -1},
      {"short term over", 0.5f, 1.01f, 100, {16}, -1},
      {"no capacity at all", 1.26f, 0.83f, 0, {15}, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zcmft.skihon[0].ratio[0][0] = c.long_ratio;
    zcmft.skihon[0].ratio[0][1] = c.short_ratio;
    zcmft.skihon[0].capacity[0][0] = c.long_capacity;
    const size_t before = count("( NG )");
    run();
    const KPsanRecord r = psan();
    EXPECT_EQ(ng_codes(r), c.codes);
    EXPECT_EQ(r.verdict, c.verdict);
    EXPECT_EQ(count("( NG )"), before + (c.codes == std::vector<int>{15} ? 1u : 0u));
  }
}

TEST_F(PileDan, PrestressedPileWithoutPrestressIsNamed) {
  entry(0).num[kPmSigmaE] = 0;  // ft_S = 2 min(0 / 4, b) = 0: no allowable tension
  run();
  const KPsanRecord r = psan();
  EXPECT_EQ(ng_codes(r), std::vector<int>{11});
  EXPECT_EQ(count("Y[  1] X[  2] Input Data Error : prestressed pile with effective prestress 0.000"), 2u)
      << "once per direction";
}

TEST_F(PileDan, SectionWithoutValues) {
  // A pile-list row without area or second moment and a wall of no thickness: the stresses
  // they divide are 0, not infinite values in the record.
  for (FtpilSizeRow& row : zcmft.plst[0].rows[0]) row.area = row.inertia = 0;
  for (int r = 0; r < kFtpilRows; ++r) entry(0).num[pile_size_item(r + 1, kRowThickness)] = 0;
  sui[0].m_head[0][0] = 10;
  sui[0].q_pile[0][0] = 10;
  run();
  const KPsanRecord r = psan();
  for (float v : {r.sigma_g[0][0], r.sigma_c_head[0][0], r.sigma_t_head[0][0], r.tau_max[0][0], r.ratio_t[0][0],
                  r.ratio_c[0][0], r.ratio_tau[0][0], r.so[0]})
    EXPECT_TRUE(std::isfinite(v)) << v;
  EXPECT_FLOAT_EQ(r.sigma_g[0][0], 50);
  EXPECT_FLOAT_EQ(r.sigma_c_head[0][0], 50);
  EXPECT_EQ(r.tau_max[0][0], 0);
}

}  // namespace
