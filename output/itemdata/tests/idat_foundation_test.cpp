// Foundation items: the dispatch of the item codes, the row bound, the input lists of the
// foundation and the pile results, from records written into the test project's tables.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftoutp.h"
#include "common/tables/ftpil.h"
#include "common/tables/ftpind.h"
#include "common/tables/fts_sui.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/pile_master.h"
#include "common/tables/s_kihon.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_foundation.h"
#include "output/itemdata/tests/idat_fd_sample.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/report/itm_engine.h"

namespace {

using idat_test::sj;

// Rows of the report item table.
constexpr int kLoadsRow = 135, kPileListRow = 131, kCommonRow = 132, kPileCountRow = 133, kFoundationBeamRow = 136,
              kResistanceRow = 138, kFootingRow = 140, kBearingRow = 160, kHeadMomentRow = 164,
              kTorsionRow = 170;

template <class Record>
Record fixed_name(const char* name) {
  Record r{};
  std::memcpy(r.name, name, std::min(std::strlen(name), sizeof r.name));
  return r;
}

class IdatFoundationTest : public idat_test::IdatTest {
 protected:
  // The value slots the engine gives the row's item.
  static int slots_of(int row) {
    const int code = outp_item(row)->code;
    const int count = wfc_rcnt(static_cast<int16_t>(code));
    if (code == 64) return 30 * count;
    if (code == 66) return 20 * count;
    if (code == 108) return 20 * wfc_rcnt(F_SISIN_MAST);
    const int storeys = outp_state().wkibo.above + outp_state().wkibo.basement + outp_state().wkibo.penthouse;
    if (code == 172 || code == 173 || code == 177 || code == 178) return count + storeys;
    if (code == 174) return count + wfc_rcnt(F_KW_BTS) + storeys;
    if (code == 605) return wfc_rcnt(F_KW_BTBN) + wfc_rcnt(F_KW_BTSN) + storeys;
    if (code == 604 || code == 611) return wfc_rcnt(F_KW_BTS);
    if (code == 601 || code == 602) return 2 * wfc_rcnt(F_FTS_SUI);
    if (code == 603) return wfc_rcnt(F_K_PSAN);
    if (code == 606) return wfc_rcnt(F_KW_GDAW);
    return count;
  }
  // Loads the row with slots value slots (the engine's count when 0) and builds it.
  int build_item(int row, int slots = 0) {
    clear_row(row);
    if (slots == 0) slots = slots_of(row);
    if (slots <= 0) return -100;
    EXPECT_EQ(load(row, slots), 0) << "template of row " << row;
    return idat_dispatch(outp_item(row)->code, row);
  }
  void expect_no_drops(int row) {
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }

  void put_pile_counts(int n) {
    std::vector<FtpindRecord> c(n);
    for (int i = 0; i < n; ++i) {
      c[i].pile_count = static_cast<int16_t>(i + 2);
      c[i].horizontal[0] = 1;
      c[i].horizontal[1] = 99;
    }
    write(F_FTPIND, c);
  }
};

TEST_F(IdatFoundationTest, OtherCodesAreRefusedAndLeaveTheRowCount) {
  put_pile_counts(3);
  ASSERT_EQ(build_item(kPileCountRow), 0);
  EXPECT_EQ(lines(kPileCountRow), 3);
  for (int code : {600, 170, 999, 62, 70, 107, 176, 179, 607}) {
    work(kPileCountRow).row_count = 7;
    EXPECT_EQ(idat_foundation(code, kPileCountRow), -1) << code;
    EXPECT_EQ(lines(kPileCountRow), 7) << code;
  }
  EXPECT_EQ(idat_foundation(65, kItemRows), -1);
}

TEST_F(IdatFoundationTest, PileCountListNumbersItsRecords) {
  put_pile_counts(3);
  ASSERT_EQ(build_item(kPileCountRow), 0);
  ASSERT_EQ(lines(kPileCountRow), 3);
  EXPECT_EQ(text(kPileCountRow, 0, 2), "  3");
  EXPECT_EQ(text(kPileCountRow, 1, 2), "   4");
  EXPECT_EQ(text(kPileCountRow, 2, 0), "   1");
  EXPECT_EQ(text(kPileCountRow, 3, 1), "  99");
  expect_no_drops(kPileCountRow);
}

TEST_F(IdatFoundationTest, RowsStopAtTheValueSlots) {
  put_pile_counts(3);
  ASSERT_EQ(build_item(kPileCountRow, 2), 0);
  EXPECT_EQ(lines(kPileCountRow), 2);
  EXPECT_EQ(text(kPileCountRow, 0, 1), "  2");
  expect_no_drops(kPileCountRow);
}

// A foundation list of kind (0 piles) whose load entries 0..widest-1 are all used.
KslistRecord load_list(const char* name, uint8_t kind, int widest) {
  KslistRecord k = fixed_name<KslistRecord>(name);
  k.footing_kind = kind;
  k.centre_position = 9999999;
  for (int e = 0; e < widest; ++e) {
    k.members[e] = static_cast<int16_t>(e + 1);
    k.shares[e] = 50.0f;
  }
  k.footing_list = 1;
  k.pile_list = 1;
  k.pile_count_list = 1;
  k.seismic_x[0] = 1.5f;
  k.seismic_y[1] = 2.5f;
  k.added_load = 10.0f;
  return k;
}

TEST_F(IdatFoundationTest, LoadListKeepsTheFieldsOfItsWidestRecord) {
  write(F_FTFTIN, fixed_name<FtftinRecord>("F1"));
  struct Case {
    int widest;
    uint8_t kind;
    int fields;
  };
  const Case cases[] = {{0, 0, 21}, {7, 0, 21}, {8, 0, 21}, {9, 0, 25}, {12, 0, 25}, {13, 0, 29},
                        {39, 0, 53}, {40, 0, 53}, {8, 1, 21}, {9, 1, 25}, {40, 1, 51}};
  for (const Case& c : cases) {
    wfc_del(F_KSLIST);
    write(F_KSLIST, std::vector<KslistRecord>{load_list("K1", c.kind, 2), load_list("K2", c.kind, c.widest)});
    ASSERT_EQ(build_item(kLoadsRow), 0);
    EXPECT_EQ(work(kLoadsRow).field_count, c.fields) << c.widest << " kind " << int(c.kind);
    EXPECT_EQ(lines(kLoadsRow), 2);
    expect_no_drops(kLoadsRow);
  }
}

TEST_F(IdatFoundationTest, LoadListOfDirectFoundationsUsesTheTemplateWithoutPiles) {
  write(F_FTFTIN, fixed_name<FtftinRecord>("F1"));
  KslistRecord k = load_list("K1", 1, 0);
  k.members[39] = 12;
  k.shares[39] = 35.5f;
  k.adjacent_site = 1;
  write(F_KSLIST, std::vector<KslistRecord>{KslistRecord{}, k});
  ASSERT_EQ(build_item(kLoadsRow), 0);
  ASSERT_EQ(lines(kLoadsRow), 1);
  EXPECT_EQ(work(kLoadsRow).field_count, 51);
  EXPECT_EQ(text(kLoadsRow, 0), "  2");  // the record number, past the empty list
  EXPECT_EQ(text(kLoadsRow, 2), "9999999");
  EXPECT_EQ(text(kLoadsRow, 7), "F1");
  EXPECT_EQ(reals(kLoadsRow, 8), 1.5f);
  EXPECT_EQ(reals(kLoadsRow, 10), 10.0f);
  EXPECT_EQ(text(kLoadsRow, 11), sj("直接基礎"));
  EXPECT_EQ(text(kLoadsRow, 12), sj("あり"));
  EXPECT_EQ(reals(kLoadsRow, 18), 2.5f);
  EXPECT_EQ(text(kLoadsRow, 50), "  12  35.5");
  expect_no_drops(kLoadsRow);
}

TEST_F(IdatFoundationTest, OnePileFoundationShowsThePileColumnsForAll) {
  FtpilRecord p = fixed_name<FtpilRecord>("P1");
  write(F_FTPIL, p);
  put_pile_counts(1);
  write(F_FTFTIN, fixed_name<FtftinRecord>("F1"));
  KslistRecord direct = load_list("K1", 1, 5);
  KslistRecord pile = load_list("K2", 0, 5);
  KslistRecord lost = load_list("K3", 0, 1);
  lost.pile_list = 2;        // no such pile list
  lost.pile_count_list = 0;  // none
  lost.footing_list = 0;
  write(F_KSLIST, std::vector<KslistRecord>{direct, pile, lost});
  ASSERT_EQ(build_item(kLoadsRow), 0);
  ASSERT_EQ(lines(kLoadsRow), 3);
  EXPECT_EQ(work(kLoadsRow).field_count, 21);
  EXPECT_EQ(text(kLoadsRow, 7, 0), "");
  EXPECT_EQ(text(kLoadsRow, 8, 0), "");
  EXPECT_EQ(text(kLoadsRow, 9, 0), "F1");
  EXPECT_EQ(text(kLoadsRow, 7, 1), "P1");
  EXPECT_EQ(text(kLoadsRow, 8, 1), "  1");
  EXPECT_EQ(text(kLoadsRow, 13, 1), sj(" 杭基礎 "));
  EXPECT_EQ(text(kLoadsRow, 14, 1), sj("なし"));
  EXPECT_EQ(text(kLoadsRow, 15, 1), "   5  50.0");  // entry 4 on the second line
  EXPECT_EQ(text(kLoadsRow, 3, 1), "   1  50.0");
  EXPECT_EQ(text(kLoadsRow, 7, 2), "");
  EXPECT_EQ(text(kLoadsRow, 8, 2), "");
  EXPECT_EQ(text(kLoadsRow, 9, 2), "");
  expect_no_drops(kLoadsRow);
}

// A pile list of pile type `type` whose size rows 1..used have the size 600.
FtpilRecord pile_list(const char* name, int8_t type, int used, uint8_t chosen) {
  FtpilRecord p = fixed_name<FtpilRecord>(name);
  p.guideline = 1;
  p.type_no[0] = type;
  p.fixed_row[0] = chosen;
  p.entry_no[0] = 3;
  p.length = 12.5f;
  p.wet_casting = 1;
  p.end_condition = 2;
  p.method = 0;
  p.formula_variant = 1;
  p.nh10 = 25;
  for (int j = 0; j < used; ++j) {
    p.rows[0][j].diameter = 600.0f;
    p.rows[0][j].tip_diameter = 800.0f;
    p.rows[0][j].given_long = 1234.5f;
    p.rows[0][j].spacing = 2.5f;
    p.rows[0][j].inertia = 123456.7f;
    p.rows[0][j].bar_size_middle = 22;
  }
  return p;
}

class IdatPileListTest : public IdatFoundationTest {
 protected:
  void SetUp() override {
    IdatFoundationTest::SetUp();
    auto m = std::make_unique<PileMasterRecord>();
    std::memset(m.get(), 0, sizeof *m);
    std::memcpy(m->guideline_name, "2001 guideline with a 32-byte na", 32);  // no terminator
    for (int t = 0; t < kPileTypesPerGuideline; ++t) {
      std::snprintf(m->pile_types[t].pile_type_name, 32, "TYPE%d", t + 1);
      std::memcpy(m->pile_types[t].pile_type_subname, "PHC-A   ", 8);
    }
    ASSERT_GE(wfc_writ(F_SISIN_MAST, 0, 1, m.get()), 0);
  }
};

TEST_F(IdatPileListTest, SizeRowsMarkTheChosenRowAndBlankTheUnused) {
  FtpilRecord p = pile_list("P1", 3, 3, 2);
  std::memset(p.description, 'a', 40);
  write(F_FTPIL, p);
  ASSERT_EQ(build_item(kPileListRow), 0);
  ASSERT_EQ(lines(kPileListRow), 1);
  EXPECT_EQ(text(kPileListRow, 0), sj("リストNo=  1          リスト名称 : P1"));
  EXPECT_EQ(text(kPileListRow, 1), "2001 guideline with a 32-byte na");
  EXPECT_EQ(text(kPileListRow, 2), "TYPE3");
  EXPECT_EQ(text(kPileListRow, 3), "PHC-A      3");
  EXPECT_EQ(text(kPileListRow, 4), std::string(36, 'a'));
  EXPECT_EQ(reals(kPileListRow, 6), 12.5f);
  EXPECT_EQ(text(kPileListRow, 7), sj("打設あり"));
  EXPECT_EQ(text(kPileListRow, 15), sj("固定"));
  EXPECT_EQ(reals(kPileListRow, 18), 25.0f);
  EXPECT_EQ(text(kPileListRow, 23), sj(" ｾﾝﾀｰ式 "));
  EXPECT_EQ(text(kPileListRow, 26), sj("ルートＢ"));
  for (int j = 0; j < 10; ++j) {
    const int f = 28 + 14 * j;
    EXPECT_EQ(shorts(kPileListRow, f), j + 1);
    EXPECT_EQ(text(kPileListRow, f + 1).rfind("*", 0) == 0, j == 1) << "size row " << j + 1;
  }
  EXPECT_EQ(text(kPileListRow, 29), "   600.0");
  EXPECT_EQ(text(kPileListRow, 43), "*  600.0");
  EXPECT_EQ(text(kPileListRow, 30), " 800.0");
  EXPECT_EQ(text(kPileListRow, 31), "   1234.5");
  EXPECT_EQ(text(kPileListRow, 33), "   2.500");
  EXPECT_EQ(text(kPileListRow, 37), "    123456.7");
  EXPECT_EQ(text(kPileListRow, 40), "22");
  // Unused rows 4..10: blanks of the widths of the columns.
  const int blanks[13] = {8, 6, 9, 9, 8, 8, 8, 10, 12, 9, 7, 2, 2};
  for (int c = 0; c < 13; ++c) EXPECT_EQ(text(kPileListRow, 28 + 14 * 3 + 1 + c), std::string(blanks[c], ' '));
  expect_no_drops(kPileListRow);
}

TEST_F(IdatPileListTest, WholeMillimetresForPileTypesOneTwoAndEight) {
  write(F_FTPIL, std::vector<FtpilRecord>{pile_list("P1", 8, 1, 0), pile_list("P2", 3, 1, 0),
                                          pile_list("P3", 1, 1, 0), pile_list("P4", 5, 1, 0)});
  ASSERT_EQ(build_item(kPileListRow), 0);
  ASSERT_EQ(lines(kPileListRow), 4);
  const char* expected[] = {"     600", "   600.0", "     600", "   600.0"};
  for (int line = 0; line < 4; ++line) EXPECT_EQ(text(kPileListRow, 29, line), expected[line]) << line;
}

TEST_F(IdatPileListTest, NamesMissingWhereTheMasterCannotBeNamed) {
  FtpilRecord no_type = pile_list("P1", 9, 1, 1);
  FtpilRecord no_guideline = pile_list("P2", 2, 1, 1);
  no_guideline.guideline = 6;  // the project holds one guideline
  FtpilRecord japanese = pile_list("P3", 2, 1, 1);
  std::string desc = std::string(35, 'b') + sj("杭");  // the cut at 36 falls inside the character
  std::memcpy(japanese.description, desc.data(), desc.size());
  write(F_FTPIL, std::vector<FtpilRecord>{no_type, FtpilRecord{}, no_guideline, japanese});
  ASSERT_EQ(build_item(kPileListRow), 0);
  ASSERT_EQ(lines(kPileListRow), 3);
  EXPECT_EQ(text(kPileListRow, 1, 0), "2001 guideline with a 32-byte na");
  EXPECT_EQ(text(kPileListRow, 2, 0), "");
  EXPECT_EQ(text(kPileListRow, 3, 0), "");
  EXPECT_EQ(text(kPileListRow, 0, 1), sj("リストNo=  3          リスト名称 : P2"));
  EXPECT_EQ(text(kPileListRow, 1, 1), "");
  EXPECT_EQ(text(kPileListRow, 2, 1), "");
  EXPECT_EQ(text(kPileListRow, 3, 1), std::string(11, ' ') + "3");
  EXPECT_EQ(text(kPileListRow, 4, 2), std::string(35, 'b'));
  expect_no_drops(kPileListRow);
}

// A description never entered holds the input form's default "UnName" and blanks: it prints
// blank; a description that only begins with those letters prints as it is.
TEST_F(IdatPileListTest, ADescriptionNeverEnteredPrintsBlank) {
  FtpilRecord unentered = pile_list("P1", 3, 1, 1);
  std::memcpy(unentered.description, "UnName          ", 16);
  FtpilRecord named = pile_list("P2", 3, 1, 1);
  std::memcpy(named.description, "UnNamed PHC", 11);
  write(F_FTPIL, std::vector<FtpilRecord>{unentered, named});
  ASSERT_EQ(build_item(kPileListRow), 0);
  ASSERT_EQ(lines(kPileListRow), 2);
  EXPECT_EQ(text(kPileListRow, 4, 0), "");
  EXPECT_EQ(text(kPileListRow, 4, 1), "UnNamed PHC");
}

TEST_F(IdatFoundationTest, RepresentativeDataNamesItsMasters) {
  Mtetsu bar{};
  std::memcpy(bar.name, "SD345", 5);
  write(F_MTETSU, bar);
  FtkyopiRecord k{};
  k.depth_df = 0.445f;
  k.slab_concrete = 0;
  k.slab_bar_master = 1;
  k.bar_sizes[0] = 13;
  k.slab_bar1 = 16;
  k.slab_max_pitch_cm = 20;
  k.mat_uplift = 1;
  k.slab_pressure_factor = 1.2f;
  write(F_FTKYOPI, k);
  ASSERT_EQ(build_item(kCommonRow), 0);
  ASSERT_EQ(lines(kCommonRow), 1);
  EXPECT_EQ(reals(kCommonRow, 1), 0.445f + 0.0001f);
  EXPECT_EQ(text(kCommonRow, 5), "");
  EXPECT_EQ(text(kCommonRow, 6), " 1 : SD345");
  EXPECT_EQ(text(kCommonRow, 7), "D 13");
  EXPECT_EQ(text(kCommonRow, 12), "D 16");
  EXPECT_EQ(text(kCommonRow, 14), " 200");
  EXPECT_EQ(text(kCommonRow, 15), sj("する"));
  EXPECT_EQ(text(kCommonRow, 16), "   1.20");
  expect_no_drops(kCommonRow);
}

TEST_F(IdatFoundationTest, HorizontalResistanceShowsTheNamedEntries) {
  KstRecord k{};
  const char* names[] = {"1-3", "Unused", "  4", "", "5,6"};
  for (int j = 0; j < 5; ++j) std::snprintf(k.texts[j], sizeof k.texts[j], "%s", names[j]);
  k.values[4][0] = 0.3f;
  k.values[4][1] = 0.7f;
  std::memset(k.texts[19], '7', 32);  // a full entry without a terminator
  write(F_KST, k);
  ASSERT_EQ(build_item(kResistanceRow), 0);
  ASSERT_EQ(lines(kResistanceRow), 3);
  EXPECT_EQ(text(kResistanceRow, 0, 0), "  1");
  EXPECT_EQ(text(kResistanceRow, 0, 1), "  5");
  // The group takes a force and names lists 5 and 6, which the project lacks: it is marked.
  EXPECT_EQ(text(kResistanceRow, 1, 1), "5,6※");
  EXPECT_EQ(reals(kResistanceRow, 3, 1), 0.7f);
  EXPECT_EQ(text(kResistanceRow, 0, 2), " 20");
  EXPECT_EQ(text(kResistanceRow, 1, 2), std::string(32, '7'));
  expect_no_drops(kResistanceRow);
}

TEST_F(IdatFoundationTest, FootingWithoutItsMastersIsLeftOut) {
  Mconc c{};
  std::memcpy(c.name, "Fc21", 4);
  write(F_MCONC, c);
  Mtetsu s{};
  std::memcpy(s.name, "SD295", 5);
  write(F_MTETSU, s);
  std::vector<FtftinRecord> f(3);
  for (int i = 0; i < 3; ++i) {
    f[i] = fixed_name<FtftinRecord>("FOOTING1");  // a full name without a terminator
    f[i].concrete = f[i].bar_master = 1;
    f[i].depth_df = 0.445f;
    f[i].bar_size = 16;
    f[i].bar_count = 7;
    f[i].length_x = 2.4f;
  }
  f[1].bar_master = 0;
  write(F_FTFTIN, f);
  ASSERT_EQ(build_item(kFootingRow), 0);
  ASSERT_EQ(lines(kFootingRow), 2);
  EXPECT_EQ(text(kFootingRow, 0, 0), "  1");
  EXPECT_EQ(text(kFootingRow, 0, 1), "  3");
  EXPECT_EQ(text(kFootingRow, 1, 1), "FOOTING1");
  EXPECT_EQ(reals(kFootingRow, 3, 1), 0.445f + 0.0001f);
  EXPECT_EQ(text(kFootingRow, 6, 1), "Fc21");
  EXPECT_EQ(text(kFootingRow, 7, 1), "SD295");
  EXPECT_EQ(text(kFootingRow, 8, 1), "D16");
  EXPECT_EQ(text(kFootingRow, 12, 1), "  7");
  EXPECT_EQ(reals(kFootingRow, 13, 1), 2.4f);
  expect_no_drops(kFootingRow);
  // The depth shows with the two decimals of its column as 0.45.
  char shown[kWsTextSlot] = {};
  itm_format_field(kFootingRow, 3, 1, shown, sizeof shown);
  EXPECT_EQ(std::string(shown), "  0.45");
}

TEST_F(IdatFoundationTest, FoundationBeamData) {
  KmmRecord k = fixed_name<KmmRecord>("FG1");
  k.spans = 2;
  k.end_list[0] = 1;
  k.end_list[1] = 3;
  k.moment_factor[2] = 0.5f;
  k.height = 0.8f;
  KmmRecord off = fixed_name<KmmRecord>("FG2");
  off.flag40 = 1;
  write(F_KMM, std::vector<KmmRecord>{k, off});
  ASSERT_EQ(build_item(kFoundationBeamRow), 0);
  ASSERT_EQ(lines(kFoundationBeamRow), 2);
  EXPECT_EQ(text(kFoundationBeamRow, 0, 1), "  2");
  EXPECT_EQ(text(kFoundationBeamRow, 1, 0), "FG1");
  EXPECT_EQ(shorts(kFoundationBeamRow, 2, 0), 2);
  EXPECT_EQ(shorts(kFoundationBeamRow, 4, 0), 3);
  EXPECT_EQ(reals(kFoundationBeamRow, 8, 0), 0.5f);
  EXPECT_EQ(reals(kFoundationBeamRow, 11, 0), 0.8f);
  EXPECT_EQ(text(kFoundationBeamRow, 12, 0), sj("しない"));
  EXPECT_EQ(text(kFoundationBeamRow, 12, 1), sj(" する "));
  expect_no_drops(kFoundationBeamRow);
}

TEST_F(IdatFoundationTest, PileCountCalculationNumbersByThePointNumber) {
  std::vector<SKihonRecord> k(2);
  for (int i = 0; i < 2; ++i) {
    std::memcpy(k[i].point_name, "PILE-PT1", 8);
    k[i].stamp152 = static_cast<int16_t>(11 + i);
    k[i].n_long = 500.0f;
    k[i].pile_list = 2;
    k[i].row[0] = 4;
    k[i].pile_count[0] = 3;
    k[i].diameter[0] = 600.0f;
    k[i].capacity[0][0] = 1200.0f;
    k[i].capacity[0][1] = 2400.0f;
    k[i].ratio[0][1] = 0.75f;
  }
  write(F_S_KIHON, k);
  ASSERT_EQ(build_item(kBearingRow), 0);
  ASSERT_EQ(lines(kBearingRow), 2);
  EXPECT_EQ(text(kBearingRow, 0, 1), " 12");
  EXPECT_EQ(text(kBearingRow, 1, 1), "PILE-PT1");
  EXPECT_EQ(text(kBearingRow, 2, 1), "");
  EXPECT_EQ(text(kBearingRow, 12, 1), "");
  EXPECT_EQ(reals(kBearingRow, 3, 1), 500.0f);
  EXPECT_EQ(shorts(kBearingRow, 8, 1), 2);
  EXPECT_EQ(shorts(kBearingRow, 9, 1), 4);
  EXPECT_EQ(shorts(kBearingRow, 10, 1), 3);
  EXPECT_EQ(reals(kBearingRow, 11, 1), 600.0f);
  EXPECT_EQ(text(kBearingRow, 18, 1), "0.00");
  EXPECT_EQ(text(kBearingRow, 20, 1), "0.75");
  expect_no_drops(kBearingRow);
}

TEST_F(IdatFoundationTest, PileWithoutCapacityIsNgNotARatioOfZero) {
  // The new user's point: N + W 216.4 kN on piles of no capacity (the master names no pile
  // kind). Its ratios of 0 would read as a check passed: both say NG; a point with its
  // capacities keeps its ratios.
  std::vector<SKihonRecord> k(2);
  for (SKihonRecord& r : k) {
    r.design_long[0] = 216.4f;
    r.seismic[0][0] = 319.1f;
  }
  k[1].capacity[0][0] = 600.0f;
  k[1].capacity[0][1] = 1200.0f;
  k[1].ratio[0][0] = 216.4f / 600;
  k[1].ratio[0][1] = 319.1f / 1200;
  write(F_S_KIHON, k);
  ASSERT_EQ(build_item(kBearingRow), 0);
  ASSERT_EQ(lines(kBearingRow), 2);
  EXPECT_EQ(reals(kBearingRow, 17, 0), 0.0f);
  EXPECT_EQ(text(kBearingRow, 18, 0), "  NG");
  EXPECT_EQ(text(kBearingRow, 20, 0), "  NG");
  EXPECT_EQ(text(kBearingRow, 18, 1), "0.36");
  EXPECT_EQ(text(kBearingRow, 20, 1), "0.27");
  expect_no_drops(kBearingRow);
}

TEST_F(IdatFoundationTest, PileCountTooSmallForItsLoadIsStarred) {
  // A given pile count whose capacity the load passes: the ratio over 1 is starred in the
  // blank after the field, the figure in the field's four places; up to 1 it stands bare.
  struct Case {
    float ratio;
    const char* text;
  } cases[] = {{0.99f, "0.99"}, {1.0f, "1.00"}, {1.003f, "1.00*"}, {1.25f, "1.25*"},
               {9.999f, "10.0*"}, {12.34f, "12.3*"}, {123.4f, " 123*"}};
  std::vector<SKihonRecord> k(std::size(cases));
  for (size_t i = 0; i < k.size(); ++i) {
    k[i].capacity[0][0] = k[i].capacity[0][1] = 500.0f;
    k[i].ratio[0][0] = cases[i].ratio;
    k[i].ratio[0][1] = i == 0 ? 1.5f : 0.5f;
  }
  write(F_S_KIHON, k);
  ASSERT_EQ(build_item(kBearingRow), 0);
  ASSERT_EQ(lines(kBearingRow), static_cast<int>(k.size()));
  for (size_t i = 0; i < k.size(); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(text(kBearingRow, 18, static_cast<int>(i)), cases[i].text);
    EXPECT_EQ(text(kBearingRow, 20, static_cast<int>(i)), i == 0 ? "1.50*" : "0.50");
  }
  expect_no_drops(kBearingRow);
}

TEST_F(IdatFoundationTest, HeadMomentsShowTheOneDiameterAfterBothCounts) {
  FtsSuiRecord s = fixed_name<FtsSuiRecord>("P1");
  s.position = 5;
  s.sui_no = 1;
  s.all_hon[0][0] = 3;
  s.all_hon[1][0] = 4;
  s.kei[0] = 600.0f;
  s.m_head[1][0] = 45.5f;
  s.q_pile[0][0] = 30.0f;
  write(F_FTS_SUI, s);
  ASSERT_EQ(build_item(kHeadMomentRow), 0);
  ASSERT_EQ(lines(kHeadMomentRow), 1);
  EXPECT_EQ(text(kHeadMomentRow, 0), "  5");
  EXPECT_EQ(shorts(kHeadMomentRow, 2), 1);
  EXPECT_EQ(text(kHeadMomentRow, 5), " 3- 600");
  EXPECT_EQ(text(kHeadMomentRow, 8), " 4- 600");
  EXPECT_EQ(reals(kHeadMomentRow, 7), 30.0f);
  EXPECT_EQ(reals(kHeadMomentRow, 9), 45.5f);
  expect_no_drops(kHeadMomentRow);
}

// The float of a torsion check at its byte offset in the record.
float& at(FtoutpRecord& o, int offset) {
  return offset >= 496 ? o.torsion_results[(offset - 496) / 4] : o.torsion_values[(offset - 56) / 4];
}

// The horizontal record of a pile point in group 1 whose force is fx, fy (t).
FtsSuiRecord grouped(float fx, float fy, int16_t group = 1) {
  FtsSuiRecord s{};
  s.sui_no = group;
  s.shear[0] = fx;
  s.shear[1] = fy;
  return s;
}

TEST_F(IdatFoundationTest, TorsionCheckPairsTheDirections) {
  write(F_FTS_SUI, grouped(10, 10));
  FtoutpRecord o{};
  o.ssui_rec = 1;
  std::memcpy(o.list_name, "F-1", 3);
  at(o, 592) = 1.5f;
  at(o, 596) = 0.8f;
  at(o, 600) = 2.25f;
  at(o, 604) = 0.4f;
  at(o, 496) = 125.0f;
  at(o, 72) = 0.9f;
  at(o, 568) = 15.0f;
  at(o, 572) = 20.0f;
  at(o, 108) = 3.0f;
  // T = n (M + e Q): 2 x (10.0 + 0.30 x 5.0) = 23.00 in X, 1 x (4.0 + 0.30 x 2.0) = 4.60 in Y.
  at(o, 616) = 23.0f;
  at(o, 620) = 4.6f;
  at(o, 624) = 10.0f;
  at(o, 628) = 4.0f;
  at(o, 632) = 5.0f;
  at(o, 636) = 2.0f;
  // The footing of 0.9 m with a cover of 0.15 and its bars' centre 10 cm in: the dt line shows
  // 0.25, from which j = 7/8 (0.9 - 0.25) and e = 0.9 / 2 - 0.15 = 0.30 are read.
  at(o, 56) = 10.0f;
  at(o, kFtoutpTorsionCover) = 0.15f;
  at(o, kFtoutpTorsionLever) = 0.30f;
  at(o, kFtoutpTorsionPiles) = 2;
  at(o, kFtoutpTorsionPiles + 4) = 1;
  at(o, kFtoutpTorsionLeastPitch) = 39;  // D13: 14 + 25 mm
  o.torsion_codes[0] = 13;
  o.n_long = 820.0f;
  o.seismic2[1] = -12.5f;
  // The second footing's torsion asks stirrups closer than D13 can be laid in X (30 mm): NG.
  FtoutpRecord close = o;
  at(close, 568) = 3.0f;
  at(close, 572) = 25.0f;
  write(F_FTOUTP, std::vector<FtoutpRecord>{o, close});
  ASSERT_EQ(build_item(kTorsionRow), 0);
  ASSERT_EQ(lines(kTorsionRow), 2);
  EXPECT_EQ(text(kTorsionRow, 29, 1), " D13-@30NG    D13-@250");
  EXPECT_EQ(text(kTorsionRow, 10), "     23.00        4.60");
  EXPECT_EQ(text(kTorsionRow, 11), "         2           1");
  EXPECT_EQ(text(kTorsionRow, 12), "     10.00        4.00");
  EXPECT_EQ(text(kTorsionRow, 13), "      5.00        2.00");
  EXPECT_EQ(text(kTorsionRow, 14), "      0.30        0.30");
  EXPECT_EQ(text(kTorsionRow, 0), "   F-1");
  EXPECT_EQ(text(kTorsionRow, 2), "         1.250");
  EXPECT_EQ(text(kTorsionRow, 4), "         0.900");
  EXPECT_EQ(text(kTorsionRow, 1), " 0.150 + 0.100 = 0.250");
  EXPECT_EQ(text(kTorsionRow, 6), sj("   Ｘ方向      Ｙ方向"));
  EXPECT_EQ(text(kTorsionRow, 7), "    820.00");
  EXPECT_EQ(text(kTorsionRow, 9), "      0.00      -12.50");
  EXPECT_EQ(text(kTorsionRow, 18), "      1.50        0.80");
  EXPECT_EQ(text(kTorsionRow, 21), "      3.75        1.20");
  EXPECT_EQ(text(kTorsionRow, 22), "      1.50        0.80");
  EXPECT_EQ(text(kTorsionRow, 27), "      3.00        0.00");
  EXPECT_EQ(text(kTorsionRow, 29), "  D13-@150    D13-@200");
  for (int f : {17, 24}) EXPECT_EQ(text(kTorsionRow, f, 1), "") << f;
  expect_no_drops(kTorsionRow);
}

TEST_F(IdatFoundationTest, TorsionWithoutBarsSaysSoWhereTheBarsCount) {
  // A footing list without a bar count, and a point without a bar size: the torsion and the
  // stresses print, the pitch, a1 and the stirrup spacing say "配筋なし" (not 0.00).
  KslistRecord list{};
  list.footing_list = 1;
  write(F_KSLIST, list);
  FtftinRecord footing{};
  footing.bar_count = 0;
  write(F_FTFTIN, footing);
  write(F_FTS_SUI, grouped(10, 10));
  FtoutpRecord o{};
  o.ssui_rec = 1;
  std::memcpy(o.list_name, "F-1", 3);
  o.kslist_rec = 1;
  o.torsion_codes[0] = 13;
  at(o, 592) = 7.44f;
  at(o, 616) = 22.16f;
  FtoutpRecord sizeless = o;
  sizeless.kslist_rec = 0;
  sizeless.torsion_codes[0] = 0;
  write(F_FTOUTP, std::vector<FtoutpRecord>{o, sizeless});
  ASSERT_EQ(build_item(kTorsionRow), 0);
  ASSERT_EQ(lines(kTorsionRow), 2);
  for (int line = 0; line < 2; ++line) {
    // Y has no torsion: nothing in it is checked.
    EXPECT_EQ(text(kTorsionRow, 10, line), sj("     22.16      未検討")) << line;
    EXPECT_EQ(text(kTorsionRow, 18, line), sj("      7.44      未検討")) << line;
    EXPECT_EQ(text(kTorsionRow, 26, line), sj("  配筋なし    配筋なし")) << line;
    EXPECT_EQ(text(kTorsionRow, 28, line), sj("  配筋なし    配筋なし")) << line;
    EXPECT_EQ(text(kTorsionRow, 29, line), sj("   配筋なし     配筋なし")) << line;
  }
  expect_no_drops(kTorsionRow);
}

TEST_F(IdatFoundationTest, TorsionOfPilesWithoutHorizontalForceIsNotChecked) {
  // Piles that took no horizontal force put no torsion into their footing: T, the stresses
  // from it, the bar area and the stirrup pitch it asks for are 0 and no check. The page says
  // "水平力未検討" (both directions) or "未検討" (one), never 0.00.
  const struct {
    const char* what;
    bool record;
    FtsSuiRecord sui;
    const char* t;     // field 10, T
    const char* tau;   // field 18, τmax
    const char* bars;  // field 29, the stirrup pitch
  } cases[] = {
      {"in no group", true, grouped(10, 10, 0), "  水平力未検討 Ｘ・Ｙ", "    未検討      未検討", "    未検討      未検討"},
      {"no record", false, grouped(10, 10), "  水平力未検討 Ｘ・Ｙ", "    未検討      未検討", "    未検討      未検討"},
      {"group without force", true, grouped(0, 0), "  水平力未検討 Ｘ・Ｙ", "    未検討      未検討", "    未検討      未検討"},
      {"force in Y only", true, grouped(0, 12.5f), "    未検討        0.80", "    未検討        0.80", "    未検討    D13-@200"},
      {"force in both", true, grouped(10, 10), "      0.50        0.80", "      1.50        0.80", "  D13-@150    D13-@200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wfc_del(F_FTS_SUI);
    if (c.record) write(F_FTS_SUI, c.sui);
    FtoutpRecord o{};
    o.ssui_rec = 1;
    std::memcpy(o.list_name, "F-1", 3);
    at(o, 592) = 1.5f;
    at(o, 596) = 0.8f;
    at(o, 616) = 0.5f;
    at(o, 620) = 0.8f;
    at(o, 568) = 15.0f;
    at(o, 572) = 20.0f;
    o.torsion_codes[0] = 13;
    write(F_FTOUTP, std::vector<FtoutpRecord>{o});
    ASSERT_EQ(build_item(kTorsionRow), 0);
    EXPECT_EQ(text(kTorsionRow, 10), sj(c.t));
    EXPECT_EQ(text(kTorsionRow, 18), sj(c.tau));
    EXPECT_EQ(text(kTorsionRow, 29), sj(c.bars));
    expect_no_drops(kTorsionRow);
  }
}

TEST_F(IdatFoundationTest, TorsionOfNoPileIsNotChecked) {
  // A cap whose pile list lays out no pile (or whose piles took no share of a force) has no
  // torsion: its stresses and stirrups say 未検討, never 0.00 and "D13-@0".
  write(F_FTS_SUI, grouped(10, 10));
  FtoutpRecord o{};
  o.ssui_rec = 1;
  std::memcpy(o.list_name, "F-1", 3);
  o.torsion_codes[0] = 13;
  at(o, 616) = 0.5f;  // torsion in X only
  at(o, 592) = 1.5f;
  at(o, 568) = 25.0f;
  FtoutpRecord none = o;
  at(none, 616) = 0;
  at(none, 592) = 0;
  at(none, 568) = 0;
  write(F_FTOUTP, std::vector<FtoutpRecord>{o, none});
  ASSERT_EQ(build_item(kTorsionRow), 0);
  EXPECT_EQ(text(kTorsionRow, 10, 0), sj("      0.50      未検討"));
  EXPECT_EQ(text(kTorsionRow, 29, 0), sj("  D13-@250      未検討"));
  EXPECT_EQ(text(kTorsionRow, 10, 1), sj("    未検討      未検討"));
  EXPECT_EQ(text(kTorsionRow, 18, 1), sj("    未検討      未検討"));
  EXPECT_EQ(text(kTorsionRow, 29, 1), sj("    未検討      未検討"));
  expect_no_drops(kTorsionRow);
}

TEST_F(IdatFoundationTest, StoreyAndMasterNames) {
  write_sample_project();  // two storeys: WKAI rows RF, 2F, 1F, FL
  struct Case {
    int storey;
    const char* name;
  };
  for (const Case& c : {Case{1, "2F"}, Case{2, "RF"}, Case{0, ""}, Case{3, ""}, Case{-1, ""}})
    EXPECT_EQ(idat_fd_storey_name(c.storey), c.name) << c.storey;
  bool read = true;
  EXPECT_EQ(idat_fd_master_name(F_MCONC, 2, &read), "Fc24");
  EXPECT_TRUE(read);
  EXPECT_EQ(idat_fd_master_name(F_MTETSU, 3, &read), "");
  EXPECT_FALSE(read);
  EXPECT_EQ(idat_fd_master_name(F_MTETSU, 0, &read), "");
  EXPECT_FALSE(read);
}

}  // namespace

namespace {

// The foundation templates against their items: every value lands in a field of its type,
// and the placed fields of a table body follow the field order, which is the order in which
// the engine walks a record's lines.
TEST_F(IdatFoundationTest, TemplatesTakeEveryWriteInFieldOrder) {
  idat_fd_sample::write_foundation();
  for (int row : idat_fd_sample::kRows) {
    idat_reset();
    ASSERT_EQ(build_item(row), 0) << "row " << row;
    EXPECT_GT(lines(row), 0) << "row " << row;
    expect_no_drops(row);
    const ItemWork& w = work(row);
    int last_line = -1, last_column = -1;
    for (int f = 0; f < w.field_count; ++f) {
      const TemplateField& t = w.fields[f];
      if (t.placeholder <= 0) continue;
      EXPECT_TRUE(t.line > last_line || (t.line == last_line && t.column > last_column))
          << "row " << row << " field " << f << " at " << t.line << "," << t.column << " after " << last_line << "," << last_column;
      last_line = t.line;
      last_column = t.column;
    }
  }
}

}  // namespace
