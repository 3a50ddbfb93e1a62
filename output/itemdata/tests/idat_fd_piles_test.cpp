// Pile items: the shortage note, the pile section results with their refusals, and the pile
// master detail of the entries the pile lists use, certified methods included.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/tables/ftpil.h"
#include "common/tables/k_psan.h"
#include "common/tables/kst.h"
#include "common/tables/pile_master.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_fd_piles.h"
#include "output/itemdata/idat_foundation.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::sj;

// Checks the pile items from input to page: a test writes records into the F_ tables, builds one
// of these item table rows with build_item and compares the text of its cells. Row 130 shows pile
// master entries; rows 168 and 169 share the F_K_PSAN table, where kind 5 goes to 169 and kind 6
// to neither. The shortage note is tested alone first and then through both section rows, because
// it can run over several fields.
constexpr int kMasterRow = 130, kSectionRow = 168, kCastRow = 169;

// A full-width character counts as two bytes, which decides where lines break: 曲げ不足 せん断不足 is 8 + 1
// + 10 = 19 bytes, and a further space and 引抜き未検討 would make 32, one more than fits. Three times
// 曲げ不足 makes only 26 and stays on one line.
TEST(IdatShortageNote, EveryMessageOnAsManyLinesAsItNeeds) {
  // Each line holds what 31 bytes hold; a message that does not fit starts the next line, so
  // no code of the run log is lost from the page, in the run log's order.
  struct Case {
    // A zero does not end the list: {12, 0, 11} still yields both messages. Codes without a
    // message, such as 7 and 19 here, leave nothing behind.
    std::vector<uint8_t> codes;
    // The first line is padded with blanks to 24 bytes and is there even when no code has a
    // message; the lines after it carry no padding.
    std::vector<const char*> lines;
  };
  const Case cases[] = {
      {{12, 0, 11}, {"せん断不足 曲げ不足     "}},
      {{11, 11, 11}, {"曲げ不足 曲げ不足 曲げ不足"}},
      {{11, 12, 11, 12}, {"曲げ不足 せん断不足 曲げ不足", "せん断不足"}},
      {{0, 7, 19}, {"                        "}},
      {{0, 16}, {"支持力不足NG            "}},
      {{16, 13}, {"支持力不足NG 水平力未検討"}},
      {{14}, {"引抜き未検討            "}},
      {{15, 13, 14}, {"支持力なしNG 水平力未検討", "引抜き未検討"}},
      {{13, 11}, {"水平力未検討 曲げ不足   "}},
      // A pulled pile short in bending and shear keeps its pull-out note.
      {{11, 12, 14}, {"曲げ不足 せん断不足     ", "引抜き未検討"}},
      {{11, 12, 13, 14, 16}, {"曲げ不足 せん断不足     ", "水平力未検討 引抜き未検討", "支持力不足NG"}},
      // The group's force that no pile resists, named with its direction and kN.
      {{18}, {"Ｙ水平力30.0kN負担杭なしNG"}},
      {{17, 14}, {"Ｘ水平力12.5kN負担杭なしNG", "引抜き未検討"}},
      {{11, 12, 13, 14, 16, 18}, {"曲げ不足 せん断不足     ", "水平力未検討 引抜き未検討", "支持力不足NG", "Ｙ水平力30.0kN負担杭なしNG"}},
      {{}, {"                        "}},
  };
  const float lost[2] = {12.5f, 30.0f};
  for (const Case& c : cases) {
    std::vector<uint8_t> codes = c.codes;
    codes.resize(8);
    std::vector<std::string> want;
    for (const char* l : c.lines) want.push_back(sj(l));
    const std::vector<std::string> got = idat_fd_shortage_note(codes.data(), 8, lost);
    EXPECT_EQ(got, want);
    EXPECT_LE(got.size(), static_cast<size_t>(kShortageNoteLines));
    for (const std::string& l : got) EXPECT_LE(l.size(), kShortageNoteWidth) << l;
  }
}

class IdatPilesTest : public idat_test::IdatTest {
 protected:
  // Loads the row with value slots as the engine gives them and builds it.
  int build_item(int row, int slots = 0) {
    clear_row(row);
    const int code = outp_item(row)->code;
    // Without an explicit count the room follows the tables: 20 lines per guideline record for
    // code 108, so two guidelines give 40, and one line per section record otherwise. The tables
    // must therefore be written before this is called.
    if (slots == 0) slots = code == 108 ? 20 * wfc_rcnt(F_SISIN_MAST) : wfc_rcnt(F_K_PSAN);
    // An empty table ends here with a value that differs from both a built item (0) and a refused
    // one (-1), so a forgotten write is not mistaken for a refusal.
    if (slots <= 0) return -100;
    EXPECT_EQ(load(row, slots), 0) << "template of row " << row;
    return idat_dispatch(code, row);
  }
  void expect_no_drops() {
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << d.row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }
};

// A section result of pile kind.
KPsanRecord section(uint8_t kind) {
  // Everything not set below is zero, and the tests rely on it: fc and fb print 0.0 and the second
  // ratio_t prints 0.000.
  KPsanRecord r{};
  std::memcpy(r.point_name, "P1", 2);
  r.pile_type[0] = kind;
  r.pile_count[0] = 4;
  r.d[0] = 600.0f;
  r.length = 12.5f;
  r.pile_list = 2;
  // Just above 1, so the cell gets its star; ratio_t below is exactly 1 and must not get one.
  r.ratio_c[0][0] = 1.001f;
  r.ratio_c[1][0] = 0.5f;
  r.ratio_t[0][0] = 1.0f;
  r.ie[0] = 12345.678f;
  r.h_count[0][0] = 3;
  r.h_count[1][0] = 4;
  r.nl[0] = 300.0f;
  r.ng_codes[0] = 12;
  return r;
}

TEST_F(IdatPilesTest, SectionRowsOfThePrecastAndSteelPiles) {
  write(F_K_PSAN, std::vector<KPsanRecord>{section(1), section(5), section(9), section(3)});
  ASSERT_EQ(build_item(kSectionRow), 0);
  ASSERT_EQ(lines(kSectionRow), 3);
  EXPECT_EQ(text(kSectionRow, 0, 0), "P1");
  EXPECT_EQ(text(kSectionRow, 1, 0), sj("ＰＨＣ"));
  EXPECT_EQ(text(kSectionRow, 2, 0), sj("杭ﾘｽﾄNo= 2"));
  EXPECT_EQ(text(kSectionRow, 4, 0), sj(" 4- 600.0φ  L=  12.50"));
  EXPECT_EQ(text(kSectionRow, 9, 0), "Ie=1.235E+04 ");
  EXPECT_EQ(text(kSectionRow, 10, 0), "fc=   0.0  fb=   0.0");
  EXPECT_EQ(text(kSectionRow, 13, 0), "     3           4");
  EXPECT_EQ(text(kSectionRow, 16, 0), "   300.00      300.00");
  EXPECT_EQ(text(kSectionRow, 28, 0), "  *  1.001       0.500");
  EXPECT_EQ(text(kSectionRow, 29, 0), "     1.000       0.000");
  EXPECT_EQ(text(kSectionRow, 31, 0), "     0.00        0.00");
  EXPECT_EQ(text(kSectionRow, 35, 0), sj("せん断不足              "));
  // Kind 9 counts as no kind: a blank name and the forms of the remaining kinds.
  EXPECT_EQ(text(kSectionRow, 1, 1), "      ");
  // Dashes mark a value that the form of this kind does not show, which differs from a zero that
  // was merely not set: t prints 0 and ts prints dashes.
  EXPECT_EQ(text(kSectionRow, 5, 1), "  t=  0   ts= ---");
  EXPECT_EQ(text(kSectionRow, 6, 1), sj("腐食しろ o= --- i= ---"));
  EXPECT_EQ(text(kSectionRow, 7, 1), sj("Fc=   0 Ft= --- σe=  0"));
  EXPECT_EQ(text(kSectionRow, 10, 1), "fc=   0.0  fb= ---- ");
  EXPECT_EQ(text(kSectionRow, 11, 1), "ft= ----   fs= ---- ");
  EXPECT_EQ(text(kSectionRow, 31, 1), "   ----        ----  ");
  // Steel pipes.
  EXPECT_EQ(text(kSectionRow, 1, 2), sj("Ｓ    "));
  EXPECT_EQ(text(kSectionRow, 7, 2), sj("Fc= --- Ft=   0 σe=  0"));
  EXPECT_EQ(text(kSectionRow, 10, 2), "fc= ----   fb= ---- ");
  expect_no_drops();
}

// A checked pile that fell short of nothing says OK; one whose data were incomplete, or
// whose verdict was never given, says nothing; a shortage or an unchecked force is named,
// every code on the lines under 判定 where one line does not hold them; the group's force
// that no pile resists is named with the group's own force (group 1: 30 kN in X and Y).
TEST_F(IdatPilesTest, TheVerdictOfAPassedSectionIsOk) {
  struct Case {
    const char* what;
    // verdict is 1 for passed, -1 for short and 0 for never judged. OK needs verdict 1, complete
    // data and no code: the case with code 13 has passed and still prints its message.
    int kind, verdict, incomplete;
    std::vector<uint8_t> codes;
    std::vector<const char*> note;
  };
  const Case cases[] = {
      {"precast, passed", 1, 1, 0, {}, {"OK                      "}},
      {"precast, short in shear", 1, -1, 0, {12}, {"せん断不足              "}},
      {"precast, no horizontal force", 1, 1, 0, {13}, {"水平力未検討            "}},
      {"precast, too few piles for the load", 1, -1, 0, {16}, {"支持力不足NG            "}},
      {"precast, pulled and short", 1, -1, 0, {11, 12, 14}, {"曲げ不足 せん断不足     ", "引抜き未検討"}},
      {"precast, Y force on no pile", 1, -1, 0, {18}, {"Ｙ水平力30.0kN負担杭なしNG"}},
      {"precast, incomplete", 1, 1, 1, {}, {"                        "}},
      {"precast, never judged", 1, 0, 0, {}, {"                        "}},
      {"cast in place, passed", 5, 1, 0, {}, {"OK                      "}},
      {"cast in place, short and not checked", 5, -1, 0, {11, 12, 13}, {"曲げ不足 せん断不足     ", "水平力未検討"}},
  };
  KstRecord groups{};
  groups.values[0][0] = groups.values[0][1] = 30.0f;
  write(F_KST, std::vector<KstRecord>{groups});
  for (const Case& c : cases) {
    KPsanRecord r = section(static_cast<uint8_t>(c.kind));
    // section() leaves code 12 in place, which would name a shear shortage in the cases that
    // expect OK or a blank.
    std::memset(r.ng_codes, 0, sizeof r.ng_codes);
    for (size_t k = 0; k < c.codes.size(); ++k) r.ng_codes[k] = c.codes[k];
    r.verdict = static_cast<int16_t>(c.verdict);
    r.incomplete = static_cast<uint8_t>(c.incomplete);
    r.group = 1;
    wfc_del(F_K_PSAN);
    write(F_K_PSAN, std::vector<KPsanRecord>{r});
    const int row = c.kind == 5 ? kCastRow : kSectionRow;
    ASSERT_EQ(build_item(row), 0) << c.what;
    // First field of the note in either row. A two-line note of the cast row fills 24 and 25, and
    // field 26 must then be empty.
    const int field = c.kind == 5 ? 24 : 35;
    for (size_t l = 0; l < c.note.size(); ++l) EXPECT_EQ(text(row, field + static_cast<int>(l)), sj(c.note[l])) << c.what;
    EXPECT_EQ(text(row, field + static_cast<int>(c.note.size())), "") << c.what << ": no line beyond the note";
    expect_no_drops();
  }
}

TEST_F(IdatPilesTest, SectionItemsRefusedWithoutPilesOfTheirGroup) {
  struct Case {
    std::vector<uint8_t> kinds;
    int sections, cast;  // 0 built, -1 refused
  };
  // Kind 6 belongs to neither row: alone it has both refused, and beside kind 2 it leaves only the
  // cast row without piles. Kinds 5 and 7 together give both rows one.
  const Case cases[] = {{{5, 5}, -1, 0}, {{6}, -1, -1}, {{6, 2}, 0, -1}, {{5, 7}, 0, 0}};
  for (const Case& c : cases) {
    wfc_del(F_K_PSAN);
    std::vector<KPsanRecord> records;
    for (uint8_t k : c.kinds) records.push_back(section(k));
    write(F_K_PSAN, records);
    EXPECT_EQ(build_item(kSectionRow), c.sections);
    EXPECT_EQ(build_item(kCastRow), c.cast);
  }
}

TEST_F(IdatPilesTest, CastInPlacePileRows) {
  KPsanRecord r = section(5);
  r.dt = 10.0f;
  r.sfs = 0.8f;
  // Over the limit sfs of 0.8, so the value is starred; the copy made below has exactly 0.8 and
  // stays without a star.
  r.tau_max[0][0] = 0.85f;
  r.tau_max[1][0] = 0.70f;
  r.bar_count[0] = 8;
  r.bar_size[0] = 22;
  r.bar_spacing[0] = 150.0f;
  r.bar_count[1] = 6;
  r.bar_size[1] = 19;
  r.bar_spacing[1] = 200.0f;
  r.wf[0] = 25.0f;
  r.ng_codes[0] = 11;
  r.ng_codes[1] = 0;
  r.ng_codes[2] = 12;
  KPsanRecord equal = r;
  equal.tau_max[0][0] = 0.8f;
  write(F_K_PSAN, std::vector<KPsanRecord>{r, section(6), section(1), equal});
  ASSERT_EQ(build_item(kCastRow), 0);
  ASSERT_EQ(lines(kCastRow), 2);
  EXPECT_EQ(text(kCastRow, 0), "P1");
  EXPECT_EQ(text(kCastRow, 3), sj(" 4- 600.0φ  dt= 10.0"));
  EXPECT_EQ(text(kCastRow, 5), "sfs= 0.800");
  EXPECT_EQ(text(kCastRow, 8), "  8-D22@150   6-D19@200");
  EXPECT_EQ(text(kCastRow, 11), "    25.00       25.00");
  EXPECT_EQ(text(kCastRow, 12), "   300.00      300.00");
  EXPECT_EQ(text(kCastRow, 23), "*    0.85        0.70");
  EXPECT_EQ(text(kCastRow, 23, 1), "     0.80        0.70");
  EXPECT_EQ(text(kCastRow, 24), sj("曲げ不足 せん断不足     "));
  expect_no_drops();
}

// A pile master guideline whose pile type t has formula kind t and whose entries have the
// diameters 300 (row 0) and 400 (row 2) with row 1 unused.
std::unique_ptr<PileMasterRecord> master(int8_t guideline, const char* name) {
  auto m = std::make_unique<PileMasterRecord>();
  std::memset(m.get(), 0, sizeof *m);
  m->guideline_no = guideline;
  std::memcpy(m->guideline_name, name, std::min(std::strlen(name), sizeof m->guideline_name));
  for (int t = 0; t < kPileTypesPerGuideline; ++t) {
    PileTypeBlock& b = m->pile_types[t];
    b.pile_type_no = static_cast<int8_t>(t + 1);
    std::snprintf(b.pile_type_name, sizeof b.pile_type_name, "TYPE%d", t + 1);
    for (PileMasterEntry& e : b.entries) {
      e.num[kPileSizeColumnBase] = 300.0f;
      e.num[kPileSizeColumnBase + 2 * kPileSizeColumnItems] = 400.0f;
      e.num[kPileSizeColumnBase + 3 * kPileSizeColumnItems] = -500.0f;
      e.num[kPileSizeColumnBase + 1] = 60.0f;                              // wall thickness of row 0
      // The num array starts at byte 140 of the entry and holds 4-byte floats, so a byte offset
      // becomes an index: (188 - 140) / 4 = 12.
      e.num[(188 - 140) / 4] = 60.0f;                                      // L/d - a
      e.num[(244 - 140) / 4] = 1.0f;                                       // alpha0
      e.num[(248 - 140) / 4] = 0.5f;                                       // b
      e.num[(252 - 140) / 4] = 10.0f;                                      // c
      e.num[(256 - 140) / 4] = 5.0f;                                       // d
      e.num[(260 - 140) / 4] = 20.0f;                                      // u
    }
  }
  return m;
}

FtpilRecord uses(int8_t guideline, int8_t type, int16_t entry) {
  FtpilRecord p{};
  std::memcpy(p.name, "P", 1);
  p.guideline = guideline;
  p.type_no[0] = type;
  p.entry_no[0] = entry;
  return p;
}

class IdatMasterTest : public IdatPilesTest {
 protected:
  // Record i is what a pile list calls guideline i + 1, whatever guideline_no the record itself
  // carries. A failed ASSERT leaves only this helper, and the calling test goes on.
  void put_masters(const std::vector<PileMasterRecord*>& records) {
    for (size_t i = 0; i < records.size(); ++i)
      ASSERT_GE(wfc_writ(F_SISIN_MAST, static_cast<int32_t>(i), 1, records[i]), 0);
  }
  // The detail of one entry written alone into line 0 of a loaded item.
  void detail(const PileMasterRecord& m, int type, int entry) {
    clear_row(kMasterRow);
    ASSERT_EQ(load(kMasterRow, 2), 0);
    // type and entry count from 1, so type 3 reads pile_types[2]. The record is passed directly,
    // which lets a test alter it and look at the result without writing any table.
    idat_pile_master_detail(m, 1, type, entry, kMasterRow, 0);
  }
  std::string field(int f, int line = 0) { return text(kMasterRow, f, line); }
};

// Lines follow the order in which the pile lists first name an entry, not the order of the master:
// the second type of G1 comes after G2. References that lead to no entry give no line.
TEST_F(IdatMasterTest, EachEntryOnceInTheOrderOfFirstUse) {
  auto g1 = master(1, "G1");
  auto g2 = master(2, "G2");
  put_masters({g1.get(), g2.get()});
  // Entries A, B, A, C, B, an entry of a guideline that cannot be read, and entries whose
  // numbers name no block or entry.
  write(F_FTPIL, std::vector<FtpilRecord>{uses(1, 1, 1), uses(2, 3, 4), uses(1, 1, 1), uses(1, 2, 1),
                                          uses(2, 3, 4), uses(4, 1, 1), uses(0, 1, 1), uses(1, 9, 1),
                                          uses(1, 1, 21), uses(1, 1, 0)});
  ASSERT_EQ(build_item(kMasterRow), 0);
  ASSERT_EQ(lines(kMasterRow), 3);
  EXPECT_EQ(field(1, 0), "G1");
  EXPECT_EQ(field(7, 0), "TYPE1");
  EXPECT_EQ(field(1, 1), "G2");
  EXPECT_EQ(field(7, 1), "TYPE3");
  EXPECT_EQ(field(7, 2), "TYPE2");
  expect_no_drops();

  PileMasterUse list[3] = {};
  int count = 0;
  // Six calls for a list of three: 1, 2 and 3 are taken, the repeats of 1 and 2 change nothing,
  // and 4 finds the list full and leaves the count at 3.
  for (int16_t e : {1, 2, 1, 3, 2, 4}) idat_add_pile_master_use({1, 1, e, e, 0}, list, 3, &count);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(list[2].entry, 3);
  EXPECT_EQ(list[2].sequence, 3);
}

TEST_F(IdatMasterTest, CertifiedEntriesOfOtherKindsKeepAnEmptyRow) {
  // Number 5 selects the certified layout, while the pile lists below call the same record
  // guideline 1 because it is stored first.
  auto certified = master(5, "CERT");
  put_masters({certified.get()});
  write(F_FTPIL, std::vector<FtpilRecord>{uses(1, 1, 1), uses(1, 2, 1)});
  ASSERT_EQ(build_item(kMasterRow), 0);
  ASSERT_EQ(lines(kMasterRow), 2);
  for (int f = 0; f < 141; ++f) EXPECT_EQ(field(f, 0), "") << f;
  EXPECT_EQ(field(0, 1), sj("指針名称"));
  EXPECT_EQ(field(6, 1), sj("名  称"));
}

TEST_F(IdatMasterTest, RowsStopAtTheValueSlots) {
  auto g = master(1, "G1");
  put_masters({g.get()});
  std::vector<FtpilRecord> lists;
  for (int16_t e = 1; e <= 20; ++e) lists.push_back(uses(1, 1, e));
  lists.push_back(uses(1, 2, 1));  // the 21st entry
  write(F_FTPIL, lists);
  ASSERT_EQ(build_item(kMasterRow), 0);
  EXPECT_EQ(lines(kMasterRow), 20);
  expect_no_drops();
}

// The size table takes fields 24 to 133: ten columns of eleven fields, a heading followed by ten
// size rows. Size row r of column c is therefore field 24 + 11 * c + 1 + r, and the thickness of
// row 2 is 24 + 11 + 1 + 2 = 38. An unused size leaves its field empty and the rows below do not
// move up.
TEST_F(IdatMasterTest, SizeTableKeepsEachSizeRowInItsColumn) {
  auto m = master(1, "G1");
  detail(*m, 1, 1);
  EXPECT_EQ(field(24), sj("杭  径        (mm)"));
  EXPECT_EQ(field(25), "     300.0");
  EXPECT_EQ(field(26), "");
  EXPECT_EQ(field(27), "     400.0");
  EXPECT_EQ(field(28), "");  // a negative diameter is no size
  EXPECT_EQ(field(36), "      60.0");
  EXPECT_EQ(field(37), "");
  // Row 2 has a diameter and no thickness, so it prints 0.0, whereas row 1 has no diameter and
  // stays empty in this column too.
  EXPECT_EQ(field(38), "       0.0");
  EXPECT_EQ(field(24 + 11 * 6), sj("地盤許容支持力長期"));
  EXPECT_EQ(field(24 + 11 * 7), "");
  EXPECT_EQ(field(11), "L/d -  60");
  // Four blanks are what class 0 prints; a class outside the table leaves the field as an empty
  // string instead.
  EXPECT_EQ(field(13), "    ");
  EXPECT_EQ(field(12), "");
  EXPECT_EQ(field(139), sj("ｺﾝｸﾘｰﾄ強度,鋼材強度 (N/mm2)   ﾔﾝｸﾞ係数 (N/mm2)   ﾌﾟﾚｽﾄﾚｽ量 (N/mm2)   初期緊張応力度 (N/cm2)"));
  EXPECT_EQ(field(140), sj("許容支持力 (kN)"));
}

TEST_F(IdatMasterTest, PropertiesAndFormulasByFormulaKind) {
  auto m = master(1, "G1");
  m->pile_types[0].entries[0].sel_a = 7;  // a class the table does not hold
  detail(*m, 1, 1);
  EXPECT_EQ(field(13), "");
  EXPECT_EQ(field(134), sj("長 期 許 容 支 持 力 算 定 式　(kN)"));
  EXPECT_EQ(field(135), sj("Ra = 1 / 3・{ 0.00・  0.0・N・Ap + (  0.0・Ns・Ls /  0.0 +  0.0・qu・Lc /  0.0 )・φ }"));
  for (int f : {136, 137, 138}) EXPECT_EQ(field(f), "") << f;

  detail(*m, 3, 1);  // steel pipes
  EXPECT_EQ(field(8), sj("ヤング係数(鋼材)"));
  EXPECT_EQ(field(12), "");
  EXPECT_EQ(field(13), "");
  EXPECT_EQ(field(14), sj("腐食しろ 外 (mm)"));

  detail(*m, 5, 1);  // cast in place
  // Cast-in-place piles leave these fields alone and show L/d in field 17, where kind 1 had it in
  // 11.
  for (int f : {8, 9, 10, 11, 14, 15}) EXPECT_EQ(field(f), "") << f;
  EXPECT_EQ(field(16), sj("長さ径比低減率(%)"));
  EXPECT_EQ(field(17), "L/d -  60");
  EXPECT_EQ(field(13), "    ");
  EXPECT_EQ(field(24), sj("杭  径         (m)"));
  EXPECT_EQ(field(136), sj("(ルートＡ)"));
  EXPECT_EQ(field(137), sj("Ra = 1 / 3・{   0.0・β・N・Ap + (τs・Ls + τc・Lc )・φ} - W "));

  detail(*m, 8, 1);  // nodular piles
  EXPECT_EQ(field(134), sj("長 期 許 容 支 持 力 算 定 式　(kN)         Ra = 1 / 3・(Rp + Rf) "));
  EXPECT_EQ(field(135), sj("Rp =   0.0・N・Ap"));
  EXPECT_EQ(field(136), "");
  // Nodular piles have the thickness in column 2 and the capacity in column 9, against columns 1
  // and 6 for kind 1, so a column number means nothing without the kind.
  EXPECT_EQ(field(24 + 11 * 2), sj("杭　厚        (mm)"));
  EXPECT_EQ(field(24 + 11 * 9), sj("地盤許容支持力長期"));

  detail(*m, 7, 1);  // prestressed reinforced concrete
  EXPECT_EQ(field(13), "    ");
  EXPECT_EQ(field(24 + 11 * 4), sj("初期緊張応力度"));
}

TEST_F(IdatMasterTest, CertifiedMethods) {
  auto m = master(5, "CERT");
  for (PileTypeBlock& b : m->pile_types) {
    std::memset(b.entries[0].entry_name, 'N', 46);  // a full name
    std::memcpy(b.entries[0].entry_cert_no, "TACP-0123", 9);
    b.entries[0].sel_d = 1;
  }
  detail(*m, 2, 1);
  EXPECT_EQ(field(1), "CERT");
  // In the certified layout field 7 holds the entry's own name, and the type name that other
  // guidelines print there moves to field 13.
  EXPECT_EQ(field(7), std::string(46, 'N'));
  EXPECT_EQ(field(9), "      0.0      ---   ");
  EXPECT_EQ(field(13), "TYPE2      ");
  EXPECT_EQ(field(19), "TACP-0123");
  EXPECT_EQ(field(24 + 11 * 6), sj("地盤許容支持力長期"));
  EXPECT_EQ(field(24 + 11 * 7), "");
  EXPECT_EQ(field(134), sj("長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用する"));
  EXPECT_EQ(field(136), sj("α =   1.0") + std::string(41, ' ') + sj("( l/D≦   5.0 )"));
  EXPECT_EQ(field(137), "");
  // Together with field 136 this gives alpha in two ranges: 1.0 up to l/D = 5, then a straight
  // line that reaches 1.0 - 0.5 / 10 * (20 - 5) = 0.25 at l/D = 20.
  EXPECT_EQ(field(138), sj("α =   1.0 -  0.5 / 10.0・( l/D -    5.0 )  (   5.0＜l/D≦  20.0 )"));

  detail(*m, 4, 1);
  EXPECT_EQ(field(13), "TYPE4");
  EXPECT_EQ(field(20), sj("腐食しろ外    (mm)"));
  EXPECT_EQ(field(24 + 11 * 7), sj("地盤許容支持力長期"));

  m->pile_types[7].entries[0].sel_d = 0;
  detail(*m, 8, 1);
  EXPECT_EQ(field(24 + 11 * 9), sj("地盤許容支持力長期"));
  EXPECT_EQ(field(134), sj("長 期 許 容 支 持 力 算 定 式　(kN)    固定液を使用しない"));
  EXPECT_EQ(field(135), sj("Ra = 1 / 3・{ α・N・Ap +    0.0・l・φ }"));
  // Zeros, although master() filled the same five alpha numbers for type 8 too: this kind does not
  // take its terms from them.
  EXPECT_EQ(field(136), sj("α =   0.0") + std::string(41, ' ') + sj("( l/D≦   0.0 )"));
}

}  // namespace
