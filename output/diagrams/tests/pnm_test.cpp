// Pile N-M interaction diagram pages: the axes, the section list, the figure slots and pages,
// the curves of the pile kinds at their places on the page, the PRC set-up from the pile list
// and the master, and records whose indices point nowhere.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "common/tables/ftpil.h"
#include "common/tables/fts_sui.h"
#include "common/tables/pile_master.h"
#include "output/diagrams/dgm_pages.h"
#include "output/diagrams/pnm_pages.h"
#include "output/diagrams/tests/dgm_fixture.h"

namespace {

using dgm_test::DiagramTest;
using plat::Point;
using plat::PrintOpKind;

// Zeroes the whole record first, so a test sets just the values it needs, in slot 0 of each array.
// A wall thickness left out therefore counts as 0 when sections are compared.
KPsanRecord pile(int kind, int pile_class, float d) {
  KPsanRecord r;
  std::memset(&r, 0, sizeof r);
  r.pile_type[0] = static_cast<uint8_t>(kind);
  r.prc_class[0] = static_cast<uint8_t>(pile_class);
  r.d[0] = d;
  return r;
}

// The PHC section of the worked example: fc 80, ft 5, sigma_e 4 N/mm2, A 1,000, I 100,000.
KPsanRecord phc() {
  // Kind 1 with class 1 is what the page prints as PHC and A種; d 400 and t 60 come back as 400.0
  // and 60.0 in the section table.
  KPsanRecord r = pile(1, 1, 400);
  r.fc_s[0] = 80;
  r.fb[0] = 5;
  r.sigma_e[0] = 4;
  r.ae[0] = 1000;
  r.ie[0] = 100000;
  r.t[0] = 60;
  return r;
}

TEST(PnmAxis, StepsFromTheSeriesAndTheZeroIndex) {
  struct Case {
    double a, b, n_low, n_step, m_step, first_tick;
    int zero;
  };
  // The zero index is the tick at which N is 0: -2000 + 2 x 1000 = 0. The rows straddle the
  // limits: a series of 250 keeps step 250 while 251 goes to 500, and a lowest N of exactly -1000
  // needs one more negative tick than -900 does. Even a positive lowest N leaves one tick below
  // zero.
  const Case cases[] = {
      {250, 0, 0, 250, 10, -250, 1},          {251, 0, 0, 500, 10, -500, 1},
      {0, 0, 0, 100, 10, -100, 1},            {776.4, 30.36, -900, 1000, 50, -1000, 1},
      {776.4, 30.36, -1000, 1000, 50, -2000, 2}, {3000, 80, 500, 5000, 100, -5000, 1},
  };
  for (const Case& c : cases) {
    AxisTicks t;
    double sn, sm;
    int zero;
    pnm_axis_scale(t, c.a, c.b, c.n_low, sn, sm, zero);
    EXPECT_EQ(sn, c.n_step) << c.a;
    EXPECT_EQ(sm, c.m_step) << c.b;
    EXPECT_EQ(t.n[0], c.first_tick) << c.a;
    EXPECT_EQ(t.n[15], c.first_tick + 15 * sn);
    EXPECT_EQ(zero, c.zero) << c.a;
    EXPECT_EQ(t.m[0], 0);
    EXPECT_EQ(t.m[10], 10 * sm);
  }
}

TEST(PnmAxis, CurveExtentByMode) {
  // Sorted by N the points are -9, -3, 1, 5, 9 with moments 2, 0, 4, 0, 3. In mode 5 the ends are
  // the zero-moment points -3 and 5, so the outer points do not count, and the peak is moment 4 at
  // N 1.
  std::vector<PnmPoint> p = {{5, 0}, {-3, 0}, {1, 4}, {-9, 2}, {9, 3}};
  double ends[2], peak, peak_n;
  pnm_curve_extent(5, 5, p.data(), ends, peak, peak_n);
  EXPECT_EQ(p[0].n, -9);  // sorted by N
  EXPECT_EQ(ends[0], -3);
  EXPECT_EQ(ends[1], 5);
  EXPECT_EQ(peak, 4);
  EXPECT_EQ(peak_n, 1);
  // Mode 4 takes the first and last points whatever their moment. The array was already sorted by
  // the call above.
  pnm_curve_extent(4, 5, p.data(), ends, peak, peak_n);
  EXPECT_EQ(ends[0], -9);
  EXPECT_EQ(ends[1], 9);
  // A cast-in-place sweep cut off at its point limit crosses the axis once: the ends serve.
  std::vector<PnmPoint> q = {{-2, 0}, {1, 5}, {4, 1}};
  pnm_curve_extent(5, 3, q.data(), ends, peak, peak_n);
  EXPECT_EQ(ends[0], -2);
  EXPECT_EQ(ends[1], 4);
  // Each end is widened by 10, to -910 and 7610, and 20 more is added before sharing over 11
  // divisions: 8540 / 11 is about 776.4, the series used in the axis cases.
  EXPECT_EQ(pnm_span_estimate(-900, 7600, 11), (910.0 + 7610 + 20) / 11);
}

TEST(PnmList, MergesWithinTheToleranceAndOrdersByKind) {
  // Kinds 0, 6 and 9 get no section, and the two diameters near 400 become one, which leaves three
  // of the seven records. Class orders before diameter: class 1 at 600 stands ahead of class 2 at
  // 400.
  std::vector<KPsanRecord> r = {pile(2, 1, 500), pile(1, 2, 400), pile(1, 2, 400.00005f), pile(0, 0, 300),
                                pile(6, 0, 300), pile(9, 0, 300), pile(1, 1, 600)};
  r[1].n_min[0][0] = -10;
  r[1].nl[0] = 100;
  r[2].n_min[0][0] = -30;
  r[2].nl[0] = 50;
  r[2].nk[0][1][0] = 80;  // 130 in all
  r[2].m_head[0][0][0] = 12;
  // One entry per record is the most the list can need, when no two records merge.
  std::vector<PnmSection> list(r.size());
  const int n = pnm_collect_sections(r.data(), static_cast<int>(r.size()), list.data(), 0);
  ASSERT_EQ(n, 3);
  EXPECT_EQ(list[0].kind, 1);
  EXPECT_EQ(list[0].pile_class, 1);
  EXPECT_EQ(list[1].kind, 1);
  EXPECT_EQ(list[1].pile_class, 2);
  // A merged section keeps the extremes of its records: the lower of -10 and -30, and the higher
  // of 100 and 50 + 80. Its source stays the index of the first record met, here 1.
  EXPECT_EQ(list[1].n_min, -30);
  EXPECT_EQ(list[1].n_max, 130);
  EXPECT_EQ(list[1].design_moment, 12);
  EXPECT_EQ(list[1].source, 1);
  EXPECT_EQ(list[2].kind, 2);
  for (int k = 0; k < n; ++k) EXPECT_EQ(list[k].row, k + 1);
  EXPECT_EQ(pnm_collect_sections(r.data(), static_cast<int>(r.size()), list.data(), 1), 3);

  // A precast section of another wall thickness is another section with a curve of its own.
  r[2].t[0] = 65;
  // With t 0 against 65 the two records near 400 no longer merge, so the second becomes a section
  // with its own source, record 2.
  ASSERT_EQ(pnm_collect_sections(r.data(), static_cast<int>(r.size()), list.data(), 0), 4);
  EXPECT_EQ(list[1].wall, 0);
  EXPECT_EQ(list[2].wall, 65);
  EXPECT_EQ(list[2].source, 2);
}

TEST(PnmList, SteelShellSweepByDiameter) {
  struct Case {
    double d;
    int from, to, step;
  };
  // 45.0 and 45.1 stand on either side of a diameter limit: the first still takes the fine step of
  // 20, the second the wider range at 100. Each range is a whole number of steps, such as 700 / 25
  // = 28.
  for (Case c : {Case{37, -300, 400, 25}, Case{45.0, -400, 600, 20}, Case{45.1, -600, 900, 100},
                 Case{65, -700, 1100, 100}, Case{75.5, -1500, 2000, 100}}) {
    const PnmSweep s = pnm_sc_sweep(c.d);
    EXPECT_EQ(s.from, c.from) << c.d;
    EXPECT_EQ(s.to, c.to) << c.d;
    EXPECT_EQ(s.step, c.step) << c.d;
  }
}

class PnmPage : public DiagramTest {
 protected:
  void SetUp() override {
    DiagramTest::SetUp();
    pnm_reset();
    dc_ = open_doc();
    ASSERT_NE(dc_, nullptr);
  }
  // Closes the document before the base fixture is torn down, the reverse of the order in SetUp.
  // It runs even when SetUp stopped at its assertion.
  void TearDown() override {
    prn_end_doc(0);
    DiagramTest::TearDown();
  }
  // Page and origin (mm) of each figure, from its N caption at (x0 + 100, y0 - 8).
  static std::vector<std::pair<int, Point>> figures() {
    // Positions are recorded in tenths of a millimetre: a caption at (1100, 120) gives 110 - 100
    // and 12 + 8, so the origin (10, 20). The figures come out in the order they were drawn.
    std::vector<std::pair<int, Point>> out;
    for (const plat::PrintOp& op : mm_texts())
      if (op.text == "N(*10kN)") out.push_back({op.page, {op.points[0].x / 10 - 100, op.points[0].y / 10 + 8}});
    return out;
  }
  plat::PrinterDc* dc_ = nullptr;
};

TEST_F(PnmPage, PhcCurveTitleAndPageSlot) {
  write(F_K_PSAN, std::vector<KPsanRecord>{phc()});
  // Taken before printing, because the page number moves on as the figures fill pages.
  const int32_t first = prn_state().header.page;
  ASSERT_EQ(pnm_print(dc_, 5, 0), 0);
  EXPECT_EQ(outp_state().page_index[5], first);
  // The figure's origin is (10, 20) mm. With the first N tick at -1000 and 10 mm for each 1000, N
  // from -900 to 7600 runs from 11 to 96 mm, and the peak stands halfway, at 53.5 mm. The last
  // point repeats the first, closing the outline along the axis.
  int curves = 0;
  for (const plat::PrintOp& op : ops(PrintOpKind::polyline))
    if (op.points == std::vector<Point>{{110, 200}, {535, 625}, {960, 200}, {110, 200}}) ++curves;
  EXPECT_EQ(curves, 2);  // X and Y, each in slot 3 under its table
  const plat::PrintOp* title = mm_text("PHC-A種   400φ");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->points[0], (Point{850, 960}));
  const std::vector<std::pair<int, Point>> f = figures();
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].first + 1, f[1].first);  // Y begins a new page
  // Table line of the section and the closing blank near the foot of the page.
  bool line = false, blank = false;
  for (const dgm_test::GridText& t : grid_texts()) {
    // The wall thickness the master holds stands under 厚さ.
    if (t.column == 6 && t.text.rfind("  1     PHC      A種   400.0    60.0    1", 0) == 0) line = true;
    if (t.column == 0 && t.row == prn_rows_per_page() - 2) blank = true;
  }
  EXPECT_TRUE(line);
  EXPECT_TRUE(blank);
}

TEST_F(PnmPage, NothingWithoutSections) {
  // No pile records were written, so printing reports -1 and leaves both the page and the item's
  // page index untouched.
  EXPECT_EQ(pnm_print(dc_, 5, 0), -1);
  EXPECT_TRUE(grid_texts().empty());
  EXPECT_EQ(outp_state().page_index[5], 0);
}

TEST_F(PnmPage, FiguresFillTheLowerHalfOrANewPageAndFourToAPage) {
  std::vector<KPsanRecord> r(5, phc());
  std::vector<PnmSection> list(5);
  // Only the first record is collected, then its section is copied: five equal records would merge
  // into one section and never give five figures.
  ASSERT_EQ(pnm_collect_sections(r.data(), 1, list.data(), 0), 1);
  for (int k = 1; k < 5; ++k) list[k] = list[0];
  struct Case {
    int rows_used, count;
    std::vector<int> pages;  // relative to the page of the rows
    std::vector<Point> origins;
  };
  // Row 26 is the last that leaves room for figures in the lower half; from row 27 they start at
  // the top of a new page. Slots fill left to right, upper pair first, and the fifth figure opens
  // another page.
  const Case cases[] = {
      {26, 1, {0}, {{10, 20}}},
      {27, 1, {1}, {{10, 110}}},
      {27, 5, {1, 1, 1, 1, 2}, {{10, 110}, {140, 110}, {10, 20}, {140, 20}, {10, 110}}},
  };
  for (const Case& c : cases) {
    // Restarting the recording keeps the figures of earlier cases out of this one's list.
    plat::print_recording_start();
    prn_new_page();
    const int page = prn_current_page();
    prn_text(0, c.rows_used, " ");
    pnm_draw_figures(r.data(), list.data(), c.count);
    const std::vector<std::pair<int, Point>> f = figures();
    ASSERT_EQ(f.size(), c.origins.size()) << c.rows_used;
    for (size_t k = 0; k < f.size(); ++k) {
      EXPECT_EQ(f[k].first - page, c.pages[k]) << c.rows_used << " " << k;
      EXPECT_EQ(f[k].second, c.origins[k]) << c.rows_used << " " << k;
    }
  }
}

TEST_F(PnmPage, CountingAndDrawingPassesGiveTheSamePages) {
  std::vector<KPsanRecord> r;
  // Diameters 300 to 700 in steps of 50 keep the nine piles apart, so each has its own section and
  // an X and a Y figure: 18 in all.
  for (int k = 0; k < 9; ++k) r.push_back(pile(1, 1, 300 + 50 * k));
  write(F_K_PSAN, r);
  const int32_t start = prn_state().header.page;
  prn_set_counting(1);
  ASSERT_EQ(pnm_print(dc_, 7, 1), 0);
  const int32_t counted = prn_state().header.page, counted_first = outp_state().page_index[7];
  // The page left open by the counting pass is ended while counting is still on; the page number
  // then goes back to its start so that both passes begin alike.
  prn_end_page();
  prn_set_counting(0);
  prn_set_page(start);
  plat::print_recording_start();
  ASSERT_EQ(pnm_print(dc_, 7, 1), 0);
  EXPECT_EQ(prn_state().header.page, counted);
  EXPECT_EQ(outp_state().page_index[7], counted_first);
  EXPECT_EQ(figures().size(), 18u);
}

TEST_F(PnmPage, CastInPlaceLabelAndHighDesignMoment) {
  KPsanRecord r = pile(5, 0, 1000);
  // A 1000 mm circle has about 7854 cm2, and 78.5 / 7854 gives the 1.00% of the label.
  r.ag[0][0] = 78.5f;
  r.dt = 10;
  r.fc_s_last = 8;
  r.ft_s[0] = 200;
  r.m_head[0][0][0] = 1e6f;  // far above the frame
  r.nl[0] = 100;
  write(F_K_PSAN, std::vector<KPsanRecord>{r});
  ASSERT_EQ(pnm_print(dc_, 5, 0), 0);
  const plat::PrintOp* label = mm_text("pg=1.00%");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->points[0], (Point{1025, 870}));
  ASSERT_NE(mm_text("場所打ち 1000φ"), nullptr);
  // The hatch reaches one millimetre above the frame's top edge (y0 + 70).
  const std::vector<plat::PrintOp> fills = ops(PrintOpKind::polygon);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].points[0].y, 910);
}

TEST_F(PnmPage, PrcBarsFromTheTablesAndValuesFromTheMaster) {
  struct Case {
    int pile_class;
    float d;
    double ap, as;
  };
  // The first two cases match a class and diameter in the bar tables. The others, a diameter not
  // listed and classes outside the range, must leave both areas at zero.
  for (Case c : {Case{1, 300, 3.84, 7.6}, Case{6, 600, 9.42, 77.1}, Case{1, 320, 0, 0}, Case{0, 300, 0, 0},
                 Case{9, 300, 0, 0}}) {
    KPsanRecord r = pile(7, c.pile_class, c.d);
    PnmSection e;
    std::vector<PnmSection> list(1);
    pnm_collect_sections(&r, 1, list.data(), 0);
    PrcSectionRecord s;
    std::memset(&s, 0, sizeof s);
    pnm_prc_section(r, s, list[0]);
    EXPECT_EQ(s.ap, c.ap) << c.pile_class << " " << c.d;
    EXPECT_EQ(s.as, c.as) << c.pile_class << " " << c.d;
  }

  // Pile list 1 names guideline 2, type 3, entry 4 of the master, whose variant 2 selects
  // the second table.
  FtpilRecord list;
  std::memset(&list, 0, sizeof list);
  // These numbers count from 1, so they lead to master record 1, pile type 2 and entry 3 when
  // counted from 0.
  list.guideline = 2;
  list.type_no[0] = 3;
  list.entry_no[0] = 4;
  write(F_FTPIL, std::vector<FtpilRecord>{list});
  auto master = std::make_unique<std::vector<PileMasterRecord>>(2);
  std::memset(master->data(), 0, master->size() * sizeof(PileMasterRecord));
  PileMasterEntry& e = (*master)[1].pile_types[2].entries[3];
  e.sel_e = 2;
  e.num[1] = 1000;   // stress value
  e.num[43] = 200;   // second value
  e.num[44] = 40;    // first value
  e.num[pile_size_item(2, 15)] = 98.0665f;
  write(F_SISIN_MAST, *master);
  KPsanRecord r = pile(7, 1, 450);
  r.pile_list = 1;
  r.dia_no[0] = 2;
  r.fc_s_last = 9.80995f;
  std::vector<PnmSection> entries(1);
  pnm_collect_sections(&r, 1, entries.data(), 0);
  PrcSectionRecord s;
  std::memset(&s, 0, sizeof s);
  pnm_prc_section(r, s, entries[0]);
  EXPECT_EQ(s.ap, 6.3);
  EXPECT_EQ(s.as, 13.9);
  // The master's 40 and 200 are multiplied by 1000 before the change of units, giving about 407.9
  // and 2039.4.
  EXPECT_NEAR(s.eci, 40000 / 98.0665, 1e-9);
  EXPECT_NEAR(s.ep, 200000 / 98.0665, 1e-9);
  EXPECT_NEAR(s.fy, -1000 / 0.0980995, 1e-6);
  EXPECT_NEAR(s.fc_limit, 100, 1e-4);
  EXPECT_NEAR(s.sigma_pi, 10, 1e-5);
}

TEST_F(PnmPage, RecordsNamingNothingDrawFromZeros) {
  FtpilRecord bad_guideline, bad_entry, bad_sub;
  for (FtpilRecord* l : {&bad_guideline, &bad_entry, &bad_sub}) {
    std::memset(l, 0, sizeof *l);
    l->guideline = 1;
    l->type_no[0] = 1;
    l->entry_no[0] = 1;
  }
  // The master written below has a single record, so guideline 7 lies past its end.
  bad_guideline.guideline = 7;
  bad_entry.entry_no[0] = 21;
  write(F_FTPIL, std::vector<FtpilRecord>{bad_guideline, bad_entry, bad_sub});
  auto master = std::make_unique<PileMasterRecord>();
  std::memset(master.get(), 0, sizeof(PileMasterRecord));
  ASSERT_NE(wfc_writ(F_SISIN_MAST, 0, 1, master.get()), -1);
  std::vector<KPsanRecord> r;
  for (int k = 1; k <= 4; ++k) {
    KPsanRecord p = pile(7, k == 4 ? 9 : 1, 300);
    p.pile_list = static_cast<int16_t>(k);  // 4 lies past the lists
    p.dia_no[0] = 40;
    // One group number lies above the existing records and the others are negative, so both ends
    // of the index range are covered.
    p.group = static_cast<int16_t>(k == 1 ? 500 : -3);  // FTS_SUI records that do not exist
    r.push_back(p);
  }
  // Apart from kind and diameter these records are all zero, so their curves are worked out with
  // no steel, strength or load.
  for (int kind : {3, 4, 5}) r.push_back(pile(kind, 0, 400.f + kind));
  write(F_K_PSAN, r);
  ASSERT_EQ(pnm_print(dc_, 5, 0), 0);
  // The unknown class leaves blanks in the title where its name would stand, and the section is
  // still drawn.
  EXPECT_NE(mm_text("PRC-      300φ"), nullptr);  // class 9 has no name
}

}  // namespace
