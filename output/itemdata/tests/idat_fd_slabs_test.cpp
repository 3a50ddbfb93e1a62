// Mat, strip and direct foundation items: the contact pressure tables, the bar spacings of
// the direct foundations and the slab check of the mat panels, from result records written
// into the test project.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/t_dkiso.h"
#include "common/tables/wkai.h"
#include "output/itemdata/idat_fd_slabs.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::sj;

constexpr int kPressure1Row = 171, kPressure2Row = 172, kPressure3Row = 173, kSlabRow = 174, kDirectRow = 175,
              kStrip1Row = 176, kStrip2Row = 177, kStrip3Row = 178, kCantileverRow = 220;

// A mat (strip) record of storey listing panels.
KwBetaRecord mat(int16_t storey, std::vector<int16_t> panels) {
  KwBetaRecord b{};
  b.storey = storey;
  b.panel_count = static_cast<int16_t>(panels.size());
  for (size_t i = 0; i < panels.size(); ++i) b.panels[i] = panels[i];
  for (int k = 0; k < kKwBetaValues; ++k) b.values[k] = 1.0f + k;
  for (int k = 0; k < 7; ++k) b.values60[k] = 15.0f + k;  // the float at 4 + 4 i is i + 1 throughout
  return b;
}

// A panel of 3,000 x 5,000 mm in use at grid (3, 4) of storey 1, kind 0 slab, 1 cantilever.
KwBtsRecord panel(uint8_t kind) {
  KwBtsRecord p{};
  p.x = 3;
  p.y = 4;
  p.storey = 1;
  p.kind = kind;
  p.lx = 3000;
  p.ly = 5000;
  p.length528 = 1250;
  p.w = 2500;
  p.sigma_m = 50.0f;
  p.thickness = 300;
  p.dt = 0.07f;
  p.j = 0.2f;
  p.ft = 1950.0f;
  p.fa = 10.0f;
  p.list = 4;
  p.active = 1;
  return p;
}

class IdatSlabsTest : public idat_test::IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    Wkai w{};
    std::memcpy(w.level_name, "2F", 2);
    write(F_WKAI, w, 0);
    std::memcpy(w.level_name, "1F", 2);
    write(F_WKAI, w, 1);
    outp_state().wkibo.above = 2;
  }
  // The value slots the engine gives the item of row.
  static int slots_of(int code) {
    const int storeys = 2;
    switch (code) {
      case 172:
      case 173:
      case 177:
      case 178:
        return wfc_rcnt(static_cast<int16_t>(code)) + storeys;
      case 174:
        return wfc_rcnt(F_KW_BTB) + wfc_rcnt(F_KW_BTS) + storeys;
      case 605:
        return wfc_rcnt(F_KW_BTBN) + wfc_rcnt(F_KW_BTSN) + storeys;
      case 604:
      case 611:
        return wfc_rcnt(F_KW_BTS);
      default:
        return wfc_rcnt(static_cast<int16_t>(code));
    }
  }
  int build_item(int row) {
    clear_row(row);
    const int code = outp_item(row)->code;
    const int slots = slots_of(code);
    if (slots <= 0) return -100;
    EXPECT_EQ(load(row, slots), 0) << "template of row " << row;
    return idat_dispatch(code, row);
  }
  void expect_no_drops() {
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << d.row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }
  void put_settings(uint8_t bar1, uint8_t bar2, uint8_t max_pitch_cm, float alpha = 0, float fe = 60.0f) {
    FtkyopiRecord k{};
    k.slab_bar1 = bar1;
    k.slab_bar2 = bar2;
    k.slab_max_pitch_cm = max_pitch_cm;
    k.slab_pressure_factor = alpha;
    k.footing_values[0] = fe;
    wfc_del(F_FTKYOPI);
    write(F_FTKYOPI, k);
  }
};

TEST_F(IdatSlabsTest, XyTableOfEveryStorey) {
  write(F_KW_BETAN, std::vector<KwBetaRecord>{mat(1, {}), mat(2, {})});
  ASSERT_EQ(build_item(kStrip3Row), 0);
  ASSERT_EQ(lines(kStrip3Row), 2);
  EXPECT_EQ(text(kStrip3Row, 0, 0), "1F");
  EXPECT_EQ(text(kStrip3Row, 0, 1), "2F");
  EXPECT_EQ(text(kStrip3Row, 1, 0), sj("Ｘ"));
  // The centre of area, the eccentric distance and the ratio, under the headings that name
  // them (not the centre of load under 偏心距離 and the distance under 偏心率).
  EXPECT_EQ(text(kStrip3Row, 2, 0), "   9.000");     // 36, x0
  EXPECT_EQ(text(kStrip3Row, 3, 0), " 13.0000");     // 52, ex
  EXPECT_EQ(text(kStrip3Row, 4, 0), "  17.00000");   // 68, the ratio
  EXPECT_EQ(text(kStrip3Row, 6, 0), "  10.000");     // 40, y0
  EXPECT_EQ(text(kStrip3Row, 7, 0), " 14.0000");     // 56, ey
  EXPECT_EQ(text(kStrip3Row, 8, 0), "  18.00000");   // 72
  expect_no_drops();
}

TEST_F(IdatSlabsTest, PanelTablesNumberTheirPanelsAndCloseEachStorey) {
  KwBtsRecord unused = panel(0);
  unused.x = 0x100;  // its first byte 0: no panel
  write(F_KW_BTS, std::vector<KwBtsRecord>{panel(0), panel(1), unused, panel(0)});
  KwBtbRecord beam{};
  beam.storey = 2;
  beam.member = 6;
  beam.length12 = 4500;
  beam.pressure = 12.5f;
  KwBtbRecord other = beam;
  other.storey = 7;
  write(F_KW_BTB, std::vector<KwBtbRecord>{beam, other});
  write(F_KW_BETA, std::vector<KwBetaRecord>{mat(1, {0, 1, 9, 2}), mat(2, {}), mat(2, {3})});

  ASSERT_EQ(build_item(kPressure1Row), 0);
  ASSERT_EQ(lines(kPressure1Row), 6);  // three panels and a total, one panel and a total
  const char* labels[] = {"床1  ", "片2  ", "床3  "};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(text(kPressure1Row, 1, i), sj(labels[i])) << i;
  EXPECT_EQ(text(kPressure1Row, 0, 0), "1F");
  EXPECT_EQ(text(kPressure1Row, 2, 0), " 3.000");
  EXPECT_EQ(text(kPressure1Row, 5, 0), "   1.250 ");
  EXPECT_EQ(text(kPressure1Row, 0, 3), sj("合 計 "));
  EXPECT_EQ(text(kPressure1Row, 1, 3), "      ");
  EXPECT_EQ(text(kPressure1Row, 5, 3), "         ");
  EXPECT_EQ(reals(kPressure1Row, 4, 3), 4.0f);   // 16
  EXPECT_EQ(reals(kPressure1Row, 9, 3), 11.0f);  // 44
  EXPECT_EQ(text(kPressure1Row, 1, 4), sj("床1  "));
  EXPECT_EQ(text(kPressure1Row, 0, 5), sj("合 計 "));
  expect_no_drops();

  ASSERT_EQ(build_item(kPressure2Row), 0);
  ASSERT_EQ(lines(kPressure2Row), 6);  // two panels in use and a total; a panel, the storey's beam, a total
  EXPECT_EQ(text(kPressure2Row, 1, 1), sj("片2  "));
  EXPECT_EQ(text(kPressure2Row, 3, 0), "  2.500");
  EXPECT_EQ(text(kPressure2Row, 9, 0), "      ");
  EXPECT_EQ(text(kPressure2Row, 10, 0), "   50.000");
  EXPECT_EQ(text(kPressure2Row, 0, 2), sj("合 計"));
  EXPECT_EQ(reals(kPressure2Row, 4, 2), 1.0f);  // 4
  EXPECT_EQ(text(kPressure2Row, 1, 3), sj("床1  "));
  EXPECT_EQ(text(kPressure2Row, 0, 4), "2F");
  EXPECT_EQ(text(kPressure2Row, 1, 4), "7   ");
  EXPECT_EQ(text(kPressure2Row, 2, 4), "     ");
  EXPECT_EQ(text(kPressure2Row, 5, 4), "   4.500");
  EXPECT_EQ(text(kPressure2Row, 9, 4), "   12.500");
  EXPECT_EQ(text(kPressure2Row, 0, 5), sj("合 計"));
  EXPECT_EQ(text(kPressure2Row, 5, 5), "       ");
  expect_no_drops();
}

TEST_F(IdatSlabsTest, MatWhosePanelsAllLiftedOffSaysSoInItsTotals) {
  // Storey 1: both panels taken out by the uplift; storey 2: one panel still bears.
  KwBtsRecord out = panel(0);
  out.active = 0;
  out.value524 = 0;
  out.sigma_m = 0;
  write(F_KW_BTS, std::vector<KwBtsRecord>{out, out, panel(0)});
  write(F_KW_BETA, std::vector<KwBetaRecord>{mat(1, {0, 1}), mat(2, {2})});
  ASSERT_EQ(build_item(kPressure2Row), 0);
  ASSERT_EQ(lines(kPressure2Row), 5);  // two panels and a total, one panel and a total
  EXPECT_EQ(text(kPressure2Row, 0, 2), sj("合 計"));
  EXPECT_EQ(text(kPressure2Row, 9, 2), sj("全床浮上"));
  EXPECT_EQ(text(kPressure2Row, 10, 2), sj("接地なし"));
  EXPECT_EQ(text(kPressure2Row, 0, 4), sj("合 計"));
  EXPECT_EQ(text(kPressure2Row, 9, 4), "      ");
  EXPECT_EQ(text(kPressure2Row, 10, 4), "      ");
  expect_no_drops();

  // A lifted panel's row says so; where others still bear, the totals (which keep the lifted
  // panel's loads) say they carry them.
  EXPECT_EQ(text(kPressure2Row, 9, 0), sj("  浮上"));
  write(F_KW_BETA, std::vector<KwBetaRecord>{mat(1, {0, 2}), mat(2, {2})});
  ASSERT_EQ(build_item(kPressure2Row), 0);
  ASSERT_EQ(lines(kPressure2Row), 5);
  EXPECT_EQ(text(kPressure2Row, 9, 0), sj("  浮上"));
  EXPECT_EQ(text(kPressure2Row, 9, 1), "      ");
  EXPECT_EQ(text(kPressure2Row, 9, 2), sj("浮上あり"));
  EXPECT_EQ(text(kPressure2Row, 10, 2), sj("他床負担"));
  expect_no_drops();

  // Strip footings are never taken out: their totals stay blank whatever the flag says.
  write(F_KW_BTSN, std::vector<KwBtsRecord>{out});
  write(F_KW_BETAN, mat(1, {0}));
  ASSERT_EQ(build_item(kStrip2Row), 0);
  ASSERT_EQ(lines(kStrip2Row), 2);
  EXPECT_EQ(text(kStrip2Row, 10, 1), "      ");
  EXPECT_EQ(text(kStrip2Row, 11, 1), "      ");
  expect_no_drops();
}

TEST_F(IdatSlabsTest, StripTablesNumberTheirFootings) {
  KwBtsRecord unused = panel(0);
  unused.x = 0;
  write(F_KW_BTSN, std::vector<KwBtsRecord>{panel(0), unused, panel(0)});
  KwBtbRecord beam{};
  beam.storey = 1;
  write(F_KW_BTBN, beam);
  write(F_KW_BETAN, mat(1, {0, 1, 2}));

  ASSERT_EQ(build_item(kStrip1Row), 0);
  ASSERT_EQ(lines(kStrip1Row), 4);
  EXPECT_EQ(text(kStrip1Row, 1, 0), "   1");
  EXPECT_EQ(text(kStrip1Row, 1, 2), "   3");
  EXPECT_EQ(text(kStrip1Row, 0, 3), sj("合 計 "));
  expect_no_drops();

  ASSERT_EQ(build_item(kStrip2Row), 0);
  ASSERT_EQ(lines(kStrip2Row), 4);  // two footings in use, the beam, the total
  EXPECT_EQ(text(kStrip2Row, 1, 0), sj("ﾌｰﾁﾝｸﾞ1  "));
  EXPECT_EQ(text(kStrip2Row, 1, 1), sj("ﾌｰﾁﾝｸﾞ2  "));
  EXPECT_EQ(text(kStrip2Row, 2, 1), "   4");
  EXPECT_EQ(text(kStrip2Row, 1, 2), "1   ");
  EXPECT_EQ(text(kStrip2Row, 2, 2), "    ");
  EXPECT_EQ(text(kStrip2Row, 0, 3), sj("合 計"));
  EXPECT_EQ(text(kStrip2Row, 2, 3), "    ");
  expect_no_drops();
}

// The strip page prints a pressure only where a footing bears it: a footing on the part of
// its strip that lifts says 浮上, one on a strip that overturns 転倒 with no pressure, neither
// judged; a wall on piles or on no footing has no pressure either, and the storey's totals say
// 転倒 NG. A footing that bears is judged against fe.
TEST_F(IdatSlabsTest, StripPressuresOnlyWhereAFootingBears) {
  put_settings(4, 0, 30, 0, 100.0f);
  KwBtsRecord f[3] = {panel(2), panel(2), panel(2)};
  f[0].sigma_m = 54.1f;
  f[1].strip_state = kStripFootingLifted, f[1].sigma_m = 0;
  f[2].strip_state = kStripFootingOverturns, f[2].sigma_m = 0;
  write(F_KW_BTSN, std::vector<KwBtsRecord>{f[0], f[1], f[2]});
  std::vector<KwBtbRecord> points(3);
  for (KwBtbRecord& b : points) b.storey = 1;
  points[0].bearing = kStripPointOnFooting, points[0].pressure = 154.1f;
  points[1].bearing = kStripPointPile;
  points[2].bearing = kStripPointNoFooting;
  write(F_KW_BTBN, points);
  write(F_KW_BETAN, mat(1, {0, 1, 2}));
  ASSERT_EQ(build_item(kStrip2Row), 0);
  ASSERT_EQ(lines(kStrip2Row), 7);
  EXPECT_EQ(text(kStrip2Row, 11, 0), "   54.100");
  EXPECT_EQ(text(kStrip2Row, 13, 0), " OK");
  EXPECT_EQ(text(kStrip2Row, 10, 1), sj("  浮上"));
  EXPECT_EQ(text(kStrip2Row, 11, 1), "    0.000");
  EXPECT_EQ(text(kStrip2Row, 13, 1), "    ");
  EXPECT_EQ(text(kStrip2Row, 10, 2), sj("  転倒"));
  EXPECT_EQ(text(kStrip2Row, 11, 2), "         ");
  EXPECT_EQ(text(kStrip2Row, 13, 2), "    ");
  EXPECT_EQ(text(kStrip2Row, 10, 3), "  154.100");
  EXPECT_EQ(text(kStrip2Row, 13, 3), " NG");
  EXPECT_EQ(text(kStrip2Row, 10, 4), "         ");
  EXPECT_EQ(text(kStrip2Row, 11, 4), sj("杭負担"));
  EXPECT_EQ(text(kStrip2Row, 13, 4), "    ");
  EXPECT_EQ(text(kStrip2Row, 11, 5), sj("基礎無"));
  EXPECT_EQ(text(kStrip2Row, 13, 5), "    ");
  EXPECT_EQ(text(kStrip2Row, 10, 6), sj("転倒 NG"));
  expect_no_drops();
}

// A strip footing 3.0 m along its member and 5.0 m across: under a member along x (even grid
// x) Lx 3.000 and Ly 5.000, under one along y (odd grid x) Lx 5.000 and Ly 3.000, the plan
// extents of the second moments beside them; a mat panel at odd grid x keeps its own.
TEST_F(IdatSlabsTest, StripFootingSizesInPlan) {
  struct Case {
    uint8_t kind;
    int16_t x;
    const char *lx, *ly;
  } cases[] = {{2, 2, " 3.000", " 5.000"}, {2, 3, " 5.000", " 3.000"}, {0, 3, " 3.000", " 5.000"}};
  for (const Case& c : cases) {
    KwBtsRecord p = panel(c.kind);
    p.x = c.x;
    wfc_del(F_KW_BTSN);
    wfc_del(F_KW_BETAN);
    write(F_KW_BTSN, p);
    write(F_KW_BETAN, mat(1, {0}));
    ASSERT_EQ(build_item(kStrip1Row), 0);
    EXPECT_EQ(text(kStrip1Row, 2, 0), c.lx) << int(c.kind) << " " << c.x;
    EXPECT_EQ(text(kStrip1Row, 3, 0), c.ly) << int(c.kind) << " " << c.x;
  }
}

TEST_F(IdatSlabsTest, PanelCountFromTheFileStaysInsideTheRecord) {
  write(F_KW_BTS, panel(0));
  KwBetaRecord b = mat(1, {0});
  b.panel_count = 30000;
  write(F_KW_BETA, b);
  ASSERT_EQ(build_item(kPressure1Row), 0);
  EXPECT_EQ(lines(kPressure1Row), 1 + 2);  // the slots: one panel record and two storeys
  expect_no_drops();
}

// The footing of the direct foundation tests: T_DKISO 0.375 at 80, moments 50, 30, 0, shears
// 800, 1000, 0, on bar master 20000/30000 and concrete 1000/1500.
TDkisoRecord footing_design() {
  TDkisoRecord t{};
  std::memcpy(t.name, "F1", 2);
  t.list = 1;
  t.lx = t.ly = 2.0f;
  t.lever[0] = 0.375f;
  t.moment[0] = 50.0f;
  t.moment_k[0][0] = -30.0f;
  t.shear[0] = 800.0f;
  t.shear_k[0][0] = 1000.0f;
  t.limits[0] = 100.0f;
  t.limits[1] = 200.0f;
  t.pressure_e[0][0] = 100.0f;
  t.pressure_e[0][2] = 200.5f;
  return t;
}

class IdatDirectTest : public IdatSlabsTest {
 protected:
  void SetUp() override {
    IdatSlabsTest::SetUp();
    KslistRecord k{};
    k.footing_list = 1;
    write(F_KSLIST, k);
    FtftinRecord f{};
    f.concrete = f.bar_master = 1;
    write(F_FTFTIN, f);
    Mconc c{};
    c.bond_long = 1000.0f;
    c.bond_short = 1500.0f;
    write(F_MCONC, c);
    Mtetsu s{};
    s.ft_long = 20000;
    s.ft_short = 30000;
    write(F_MTETSU, s);
  }
};

TEST_F(IdatDirectTest, SpacingsFromBendingAndBond) {
  struct Case {
    uint8_t bar1, bar2, max_cm;
    int16_t spacing[3];
  };
  const Case cases[] = {{13, 0, 25, {180, 220, 250}},
                        {13, 16, 25, {210, 250, 250}},
                        {13, 0, 20, {180, 200, 200}},
                        {0, 0, 0, {100, 160, 200}}};  // D10, at most 200 mm
  for (const Case& c : cases) {
    FtkyopiRecord k{};
    k.slab_bar1 = c.bar1;
    k.slab_bar2 = c.bar2;
    k.slab_max_pitch_cm = c.max_cm;
    int16_t spacing[4] = {1, 1, 1, 1};
    ASSERT_TRUE(idat_footing_bar_spacing(footing_design(), k, spacing));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(spacing[i], c.spacing[i]) << int(c.bar1) << " " << i;
    EXPECT_EQ(spacing[3], 0);
  }
  TDkisoRecord lost = footing_design();
  lost.list = 2;  // no such foundation list
  int16_t spacing[4];
  FtkyopiRecord k{};
  EXPECT_FALSE(idat_footing_bar_spacing(lost, k, spacing));
  EXPECT_EQ(spacing[0], 0);
}

TEST_F(IdatDirectTest, DirectFoundationRows) {
  put_settings(13, 0, 25);
  TDkisoRecord lost = footing_design();
  lost.list = 5;
  write(F_T_DKISO, std::vector<TDkisoRecord>{footing_design(), lost});
  ASSERT_EQ(build_item(kDirectRow), 0);
  ASSERT_EQ(lines(kDirectRow), 2);
  EXPECT_EQ(text(kDirectRow, 1), "  1");
  EXPECT_EQ(text(kDirectRow, 2), "      F1");
  EXPECT_EQ(text(kDirectRow, 3), sj("長期  "));
  EXPECT_EQ(text(kDirectRow, 8), " 0.375");
  EXPECT_EQ(text(kDirectRow, 10), " OK");  // equal to its limit
  EXPECT_EQ(text(kDirectRow, 13), "   50.00");
  EXPECT_EQ(text(kDirectRow, 17), "  D13@180");
  EXPECT_EQ(text(kDirectRow, 18), sj("短期１"));
  EXPECT_EQ(text(kDirectRow, 21), " NG");
  EXPECT_EQ(text(kDirectRow, 24), "  -30.00");
  EXPECT_EQ(text(kDirectRow, 28), "  D13@220");
  EXPECT_EQ(text(kDirectRow, 29), sj("短期２"));
  EXPECT_EQ(text(kDirectRow, 39), "  D13@250");
  EXPECT_EQ(text(kDirectRow, 17, 1), "");  // masters unknown: no spacing shown
  EXPECT_EQ(text(kDirectRow, 3, 1), sj("長期  "));
  expect_no_drops();

  put_settings(13, 16, 25);
  ASSERT_EQ(build_item(kDirectRow), 0);
  EXPECT_EQ(text(kDirectRow, 17), "D13D16@210");
  // Without a main bar the spacing is worked out for D10, and D10 is shown; a second bar
  // of the same size alternates with nothing.
  put_settings(0, 0, 0);
  ASSERT_EQ(build_item(kDirectRow), 0);
  EXPECT_EQ(text(kDirectRow, 17), "  D10@100");
  put_settings(0, 10, 0);
  ASSERT_EQ(build_item(kDirectRow), 0);
  EXPECT_EQ(text(kDirectRow, 17), "  D10@100");
  EXPECT_EQ(text(kDirectRow, 28), "  D10@160");
}

TEST_F(IdatDirectTest, AFootingOfNoSizeIsNeverOk) {
  // Its pressures are 0, below any allowable value; a footing of no length or width bears on
  // no ground, so every case says NG.
  for (const auto& size : {std::pair{0.0f, 2.0f}, std::pair{2.0f, 0.0f}, std::pair{-2.0f, -2.0f}}) {
    TDkisoRecord t = footing_design();
    t.lx = size.first;
    t.ly = size.second;
    t.pressure_e[0][0] = t.pressure_e[0][2] = t.pressure_e[0][4] = 0;
    write(F_T_DKISO, std::vector<TDkisoRecord>{t});
    ASSERT_EQ(build_item(kDirectRow), 0);
    for (int field : {10, 21, 32}) EXPECT_EQ(text(kDirectRow, field), " NG") << size.first << " " << size.second << " " << field;
  }
}

// A footing joined into a strip that overturns, or whose pressure only tension could give, has
// no pressure: like its strip page, the row prints 転倒 where its pressure would stand, NG in
// every case, and no figure of the slab's design; the allowable pressure and the load stay. A
// footing alone, or of a strip that bears or lifts, prints its figures.
TEST_F(IdatDirectTest, AFootingOfAStripThatOverturnsHasNoPressure) {
  put_settings(13, 0, 25);
  struct Case {
    const char* name;
    uint8_t joined, state;
    bool stopped;
  } cases[] = {
      {"joined, overturning", 1, kStripFootingOverturns, true},
      {"joined, no pressure without tension", 1, kStripFootingUnsolved, true},
      {"joined, bearing", 1, kStripFootingBears, false},
      {"joined, lifted", 1, kStripFootingLifted, false},
      {"alone", 0, kStripFootingOverturns, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KwBtsRecord strip{};
    strip.kind = 2;
    strip.list = 1;
    strip.joined = c.joined;
    strip.strip_state = c.state;
    write(F_KW_BTSN, std::vector<KwBtsRecord>{strip});
    write(F_T_DKISO, std::vector<TDkisoRecord>{footing_design()});
    ASSERT_EQ(build_item(kDirectRow), 0);
    ASSERT_EQ(lines(kDirectRow), 1);
    for (int g : {9, 20, 31}) {
      SCOPED_TRACE(g);
      if (c.stopped) {
        EXPECT_EQ(text(kDirectRow, g), sj("    転倒"));
        EXPECT_EQ(text(kDirectRow, g + 1), " NG");
        for (int none = g + 3; none <= g + 7; ++none) EXPECT_EQ(text(kDirectRow, none), sj("    －－")) << none;
        EXPECT_EQ(text(kDirectRow, g + 8), sj("      －－"));
      } else {
        EXPECT_EQ(text(kDirectRow, g).find(sj("転倒")), std::string::npos);
        EXPECT_NE(text(kDirectRow, g + 8).find("D13@"), std::string::npos);
      }
    }
    EXPECT_FLOAT_EQ(reals(kDirectRow, 11), footing_design().limits[0]);
    EXPECT_FLOAT_EQ(reals(kDirectRow, 4), footing_design().n_w[0]);
    EXPECT_EQ(text(kDirectRow, 13), c.stopped ? sj("    －－") : "   50.00");
    expect_no_drops();
  }
}

TEST_F(IdatSlabsTest, SlabPitchesFromMomentsAndShears) {
  struct Case {
    uint8_t bar1, bar2, max_cm;
    float moment;
    int16_t pitch;
    uint8_t shown1, shown2;
  };
  // M such that the bending pitch is 23.7 cm with D13: a·100·ft·j100 / (M·100) with a 1.27,
  // ft 195, j100 20 (no shear: bond without limit).
  const float m = 1.27f * 100 * 195.0f * 20.0f / 23.7f / 100;
  const Case cases[] = {{13, 0, 30, m, 230, 13, 0}, {13, 0, 20, m, 200, 13, 0}, {13, 0, 0, m, 200, 13, 0},
                        {0, 0, 30, m, 130, 10, 0},  {10, 13, 0, 0, 200, 10, 13}};
  for (const Case& c : cases) {
    FtkyopiRecord k{};
    k.slab_bar1 = c.bar1;
    k.slab_bar2 = c.bar2;
    k.slab_max_pitch_cm = c.max_cm;
    KwBtsRecord p = panel(0);
    p.moment[0][1] = c.moment;
    EXPECT_EQ(idat_slab_bar_pitch(p, k), 0);
    EXPECT_EQ(p.pitch[0][1], c.pitch) << int(c.bar1) << " " << int(c.max_cm);
    EXPECT_EQ(p.bar[0], c.shown1);
    EXPECT_EQ(p.bar[1], c.shown2);
  }
  // A tiny accepted moment gives a pitch far beyond any integer: it is capped.
  FtkyopiRecord k{};
  KwBtsRecord p = panel(0);
  p.moment[1][3] = 0.000002f;
  idat_slab_bar_pitch(p, k);
  EXPECT_EQ(p.pitch[1][3], 200);
}

// A needed pitch closer than D13 bars can be laid (outer diameter 14 mm and 25 mm clear: 39
// mm) is no pitch: NG with the bars a metre needs, trunc(100 / s) + 1. With the moment of a
// 2.2 cm bending pitch: 46 bars; 3.9 cm (39 mm, truncated to 30): 26 bars; 4.0 cm gives 40 mm.
TEST_F(IdatSlabsTest, PitchesThatCannotBeBuiltAreNg) {
  const struct {
    float cm;
    int16_t pitch;
  } cases[] = {{2.2f, -46}, {3.9f, -26}, {4.05f, 40}};
  FtkyopiRecord k{};
  k.slab_bar1 = 13;
  for (const auto& c : cases) {
    KwBtsRecord p = panel(0);
    p.moment[0][1] = 1.27f * 100 * 195.0f * 20.0f / c.cm / 100;
    idat_slab_bar_pitch(p, k);
    EXPECT_EQ(p.pitch[0][1], c.pitch) << c.cm;
  }
  put_settings(13, 0, 0, 0, 61.0f);
  KwBtsRecord p = panel(0);
  p.moment[0][1] = 1.27f * 100 * 195.0f * 20.0f / 2.2f / 100;
  write(F_KW_BTS, p);
  write(F_KW_BETA, mat(1, {0}));
  ASSERT_EQ(build_item(kSlabRow), 0);
  EXPECT_EQ(text(kSlabRow, 29, 0), sj("D13 46本NG"));
  expect_no_drops();
}

// A mat whose pressure was found without tension: a panel wholly on the part that bears
// nothing and a wall with no pressure say 浮上 and are not judged; a panel the uplift took out
// shows no area or moments on the first table. A mat that overturns designs no slab: its rows
// say 転倒 NG, with no σ × α.
TEST_F(IdatSlabsTest, LiftedAndOverturningMatsPassNothing) {
  put_settings(13, 0, 0, 0, 61.0f);
  KwBtsRecord off = panel(0);
  off.sigma_m = 0;
  KwBtsRecord out = panel(0);
  out.active = 0;
  write(F_KW_BTS, std::vector<KwBtsRecord>{panel(0), off, out});
  std::vector<KwBtbRecord> walls(2);
  for (KwBtbRecord& w : walls) w.storey = 1, w.active = 1;
  walls[0].pressure = 30;
  write(F_KW_BTB, walls);
  KwBetaRecord b = mat(1, {0, 1, 2});
  b.contact = kBetaContactNoTension;
  write(F_KW_BETA, b);
  ASSERT_EQ(build_item(kPressure2Row), 0);
  ASSERT_EQ(lines(kPressure2Row), 6);
  EXPECT_EQ(text(kPressure2Row, 12, 0), " OK");
  EXPECT_EQ(text(kPressure2Row, 9, 1), sj("  浮上"));
  EXPECT_EQ(text(kPressure2Row, 12, 1), "    ");
  EXPECT_EQ(text(kPressure2Row, 9, 2), sj("  浮上"));
  EXPECT_EQ(text(kPressure2Row, 12, 3), " OK");
  EXPECT_EQ(text(kPressure2Row, 10, 4), sj("  浮上"));
  EXPECT_EQ(text(kPressure2Row, 12, 4), "    ");
  expect_no_drops();

  ASSERT_EQ(build_item(kPressure1Row), 0);
  EXPECT_EQ(text(kPressure1Row, 2, 0), " 3.000");
  EXPECT_EQ(text(kPressure1Row, 2, 2), sj("  浮上"));
  expect_no_drops();

  b.contact = kBetaContactOverturns;
  wfc_del(F_KW_BETA);
  write(F_KW_BETA, b);
  ASSERT_EQ(build_item(kSlabRow), 0);
  ASSERT_EQ(lines(kSlabRow), 3);
  for (int line = 0; line < 3; ++line) {
    EXPECT_EQ(text(kSlabRow, 3, line), sj("転倒 NG ")) << line;
    EXPECT_EQ(text(kSlabRow, 71, line), sj("転倒")) << line;
  }
  expect_no_drops();
}

TEST_F(IdatSlabsTest, SlabCheckOfPanelsAndCantilevers) {
  put_settings(10, 13, 0, 0, 61.0f);
  KwBtsRecord cantilever = panel(1);
  cantilever.side = 1;
  cantilever.sigma_m = 40.0f;  // 40 x 1.2 = 48
  cantilever.moment[0][2] = 7.5f;
  KwBtsRecord unused = panel(0);
  unused.x = 0;
  KwBtsRecord square = panel(0);
  square.lx = square.ly = 4000;
  write(F_KW_BTS, std::vector<KwBtsRecord>{panel(0), cantilever, square, unused});
  write(F_KW_BETA, mat(1, {0, 1, 2, 3}));

  ASSERT_EQ(build_item(kSlabRow), 0);
  ASSERT_EQ(lines(kSlabRow), 2);
  EXPECT_EQ(text(kSlabRow, 0), "1F");
  EXPECT_EQ(shorts(kSlabRow, 1, 1), 2);
  EXPECT_EQ(text(kSlabRow, 2, 0), sj("床1  "));
  EXPECT_EQ(text(kSlabRow, 2, 1), sj("床2  "));
  EXPECT_EQ(text(kSlabRow, 3), sj("短辺端部"));
  EXPECT_EQ(text(kSlabRow, 4), " 3.000");
  EXPECT_EQ(text(kSlabRow, 37), " 5.000");
  EXPECT_EQ(text(kSlabRow, 4, 1), " 4.000");
  EXPECT_EQ(text(kSlabRow, 37, 1), " 4.000");
  EXPECT_EQ(text(kSlabRow, 5), " 0.230");
  EXPECT_EQ(text(kSlabRow, 13), "D10D13@200");
  EXPECT_EQ(text(kSlabRow, 21), "  1   2");
  EXPECT_EQ(text(kSlabRow, 23), sj("    中央"));
  EXPECT_FLOAT_EQ(reals(kSlabRow, 70), 60.0f);  // 50 x 1.2
  EXPECT_EQ(text(kSlabRow, 71), sj("ＯＫ"));
  EXPECT_EQ(text(kSlabRow, 73), sj("=ｆｅ"));
  expect_no_drops();

  ASSERT_EQ(build_item(kCantileverRow), 0);
  ASSERT_EQ(lines(kCantileverRow), 1);
  EXPECT_EQ(text(kCantileverRow, 2), sj("片2  "));
  EXPECT_EQ(text(kCantileverRow, 3), sj("    端部"));
  EXPECT_EQ(text(kCantileverRow, 4), " 5.000");  // spans the long direction
  EXPECT_EQ(reals(kCantileverRow, 9), 7.5f);
  EXPECT_EQ(text(kCantileverRow, 21), "  2   2");  // the grid line it stands on
  EXPECT_EQ(text(kCantileverRow, 27), sj("ＯＫ"));
  expect_no_drops();

  put_settings(10, 0, 0, 1.0f, 50.0f);
  ASSERT_EQ(build_item(kSlabRow), 0);
  EXPECT_EQ(text(kSlabRow, 71), sj("ＯＫ"));  // equal to fe
  EXPECT_EQ(text(kSlabRow, 13), "  D10@200");
  put_settings(10, 0, 0, 1.0f, 49.0f);
  ASSERT_EQ(build_item(kSlabRow), 0);
  EXPECT_EQ(text(kSlabRow, 71), sj("ＮＧ"));  // 50 above 49
}

}  // namespace
