// Tests of the member, foundation, settings, result and total sections of a timber data
// file, and of the three figures of a whole file.
#include <gtest/gtest.h>

#include <string>

#include "input/timber/d2w_sections.h"
#include "input/timber/tests/d2w_test_support.h"

namespace d2w_test {
namespace {

using Results = D2wTest;

// A line of n values: first, first + 1, ...
std::string seq(int n, int first = 1) {
  // The last value is followed by a line end and the others by a blank, so the result is one
  // complete line. For n = 0 the result is an empty string, not an empty line.
  std::string s;
  for (int k = 0; k < n; ++k) s += std::to_string(first + k) + (k + 1 < n ? " " : "\n");
  return s;
}
// A line of n zeros with some values set (1-based positions).
std::string line_with(int n, std::initializer_list<std::pair<int, const char*>> set) {
  // Positions must lie in 1 to n, because at - 1 indexes the vector directly. {5, "2000"} sets the
  // fifth value, which a section that stores its values in order puts at index 4. Values stay text
  // and reach the file as typed.
  std::vector<std::string> v(n, "0");
  for (const auto& [at, value] : set) v[at - 1] = value;
  std::string s;
  for (int k = 0; k < n; ++k) s += v[k] + (k + 1 < n ? " " : "\n");
  return s;
}

// The example building: a one-grid-line header, the snow deducted, a floor area of 50 and the
// result blocks the figures read.
std::string example_file() {
  // "***01**" gives 1 - 1 = 0 span lines, so TATE has none here. KKT announces four floors and no
  // lines; each block is 16 integers and 60 reals, so position 5 of the first real line is
  // block_r[4] and position 5 of the second is block_r[24]. The values are those the hand-set
  // model of the load tests uses.
  return "***01**\nExample\n"
         "*_IP_一般事項_*\nName\nPlace\nOwner\nDesigner\n1\n0 0\n0.5 1 0.2\n0 -1 0 30\n70 35 100 1\n"
         "*_TATE_建物形状とスパン_*\n2 1 0 3 0 0 0\n0 0 -1 0\n0.91\n0\n"
         "*_TAKA_高さ_*\n" + seq(7) + "1 2 3 4\n1 2\n0 50 0\n"
         "*_QSK_高度計算_\nhouse\n8\n\n\n" +
         line_with(12, {{8, "35"}, {9, "15"}}) + line_with(12, {}) + line_with(12, {{9, "20"}}) +
         "*_KKT_階別通り別計算結果_*\n4 0 0\n" +
         lines(1, seq(16)) + lines(3, line_with(20, {})) +                                     // block 0
         seq(16) + line_with(20, {{5, "2000"}, {6, "1000"}, {13, "4"}, {14, "5"}, {15, "500"}, {16, "1000"}}) +
         lines(2, line_with(20, {})) +                                                          // block 1
         seq(16) + line_with(20, {{1, "100"}, {2, "200"}, {7, "10"}, {8, "20"}}) +
         line_with(20, {{5, "300"}, {6, "400"}}) + line_with(20, {}) +                          // block 2
         seq(16) + line_with(20, {{1, "50"}, {2, "60"}}) + lines(2, line_with(20, {}));         // block 3
}

TEST_F(Results, AFileGivesItsThreeFigures) {
  ASSERT_EQ(d2w_load_bytes(example_file()), 0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.general[kD2wSnowSeismicPercent].r, 35);
  // The two unit weights are the ninth values of the first and third QSK number lines. The snow
  // load must use the second one while the snow switch is -1.
  EXPECT_EQ(m.general[kD2wSnowUnitWeight].r, 15);
  EXPECT_EQ(m.general[kD2wSnowUnitWeight2].r, 20);
  EXPECT_EQ(m.height[kD2wFloor2Area].r, 50);
  // The mark is a full -1 here. The KO2TEI section, absent from this file, would leave 65535 in
  // such a cell instead.
  EXPECT_EQ(m.load_item_b[0], -1);
  EXPECT_EQ(d2w_state().columns[0][0].flags, 1);  // the first flag line "8"
  EXPECT_EQ(figure(0, 1), "2282.65");
  EXPECT_EQ(figure(1, 1), "2266.60");
  // Depth 30 times the second unit weight 20 gives 600; the first unit weight would give 450.
  EXPECT_EQ(figure(2, 1), "600");
  // Without the second-floor area of 50 the two weights fall by 0.25 and 0.20. The snow load is
  // not asked for again.
  EXPECT_EQ(figure(0, 0), "2282.40");
  EXPECT_EQ(figure(1, 0), "2266.40");
}

TEST_F(Results, Rectangles) {
  // A record holds two corners, x before y, and a value; the far corner is not included. "1 1 3 2
  // 5" therefore covers x 1 and 2 in row 1 only. Corners outside the grid are clipped, as with 60
  // and -5, and a reversed pair such as "3 3 1 1" covers nothing.
  ASSERT_EQ(load("*_HIHAICHI2_火打ち配置(2階)_*\n2\n1 1 3 2 5 0 0 0 0 0\n4 4 5 5 70000 0 0 0 0 0\n"
                 "*_YUKAYANEBAI1_床屋根倍率(1階)_*\n1\n1 1 60 60 7 0 0 0 0 0\n"
                 "*_HIUCHIYBAI3_火打ち倍率Y(3階)_*\n2\n-5 -5 2 2 -1 0 0 0 0 0\n3 3 1 1 9 0 0 0 0 0\n" +
                 kNextTag),
            0);
  D2wState& s = d2w_state();
  int set = 0;
  // All storeys and nodes are visited, so a value written outside its rectangle or to a
  // neighbouring storey is noticed as well as a missing one.
  for (int storey = 0; storey < kD2wStoreys; ++storey)
    for (int r = 0; r < kD2wGrid; ++r)
      for (int c = 0; c < kD2wGrid; ++c) {
        const GridNode& node = s.nodes[storey][r][c];
        if (node.word[kD2wHbraceLayout] != 0) ++set;
        EXPECT_EQ(node.word[kD2wFloorRoofMultiplier], storey == 0 ? 7 : 0);
        EXPECT_EQ(node.word[kD2wHbraceMultiplierY], storey == 2 && r == 0 && c == 0 ? -1 : 0);
      }
  // Two nodes come from the first rectangle and one from the second. The value 70000 still counts,
  // since 70000 - 65536 = 4464 is not zero.
  EXPECT_EQ(set, 3);
  EXPECT_EQ(s.nodes[1][0][0].word[kD2wHbraceLayout], 5);
  EXPECT_EQ(s.nodes[1][0][1].word[kD2wHbraceLayout], 5);
  EXPECT_EQ(s.nodes[1][3][3].word[kD2wHbraceLayout], 4464);  // 70000 cut to 16 bits
  EXPECT_TRUE(next_tag_found());
}

TEST_F(Results, QskFlagLines) {
  // Each character is a hexadecimal digit for four columns, highest bit first. "A" is 1010 and
  // flags columns 0 and 2; "1F" is 0001 1111 and flags 3 to 7. A lower-case 'f' counts as 0, so
  // "f0" flags nothing.
  struct Case {
    std::string line;
    std::vector<int> columns;
  } cases[] = {
      {"8", {0}},
      {"1F", {3, 4, 5, 6, 7}},
      {"f0", {}},
      {"0000", {}},
      {"A", {0, 2}},
  };
  for (const Case& c : cases) {
    // The section is a title, one flag line for each of the first three storeys and three number
    // lines. The empty flag lines must be present, or the number lines would be taken for flags.
    ASSERT_EQ(load("*_QSK_高度計算_\nt\n" + c.line + "\n\n\n" + lines(3, "0")), 0);
    ColumnRecord* cols = d2w_state().columns[0];
    std::vector<int> flagged;
    for (int k = 0; k < kD2wMembers; ++k)
      if (cols[k].flags) flagged.push_back(k);
    EXPECT_EQ(flagged, c.columns) << c.line;
  }
  // A line of 254 characters reaches the storey's 500 columns and nothing beyond.
  ASSERT_EQ(load("*_QSK_高度計算_\nt\n" + std::string(254, 'F') + "\n\n" + std::string(254, 'F') + "\n" +
                 lines(3, "0")),
            0);
  // 500 columns need 125 digits, so 254 digits would reach 1016 columns. The flags of storeys 1
  // and 3 must stay 0, which shows that the surplus does not run on into the next storey.
  D2wState& s = d2w_state();
  for (int k = 0; k < kD2wMembers; ++k) EXPECT_EQ(s.columns[0][k].flags, 1) << k;
  EXPECT_EQ(s.columns[1][0].flags, 0);
  EXPECT_EQ(s.columns[2][499].flags, 1);
  EXPECT_EQ(s.columns[3][0].flags, 0);
  EXPECT_STREQ(d2w_model().qsk_title, "t");

  // Building a line packs the counted columns that are not deleted, four a character.
  TimberModel& m = d2w_model();
  // Six columns are counted and column 1 is deleted, leaving 0, 2, 3, 4 and 5 with flags 1, 0, 0,
  // 1 and 1. The first four make 1001, "9"; the fifth is padded on the right to 1000, "8".
  m.member_count[0][1] = 6;
  ColumnRecord* cols = s.columns[1];
  cols[0].flags = 1;
  cols[1].cc1 = -1;  // deleted: passed over
  cols[1].flags = 1;
  cols[4].flags = 1;
  cols[5].flags = 1;
  // One character serves four columns, so 500 columns need 125, and the terminator needs room as
  // well.
  char text[kD2wMembers / 4 + 2];
  d2w_qsk_column_flags(text, 1, 1);
  EXPECT_STREQ(text, "98");
  // A value outside 0 to 15 has no digit and gives the terminator character, while an unknown
  // digit reads as 0.
  EXPECT_EQ(d2w_hex_digit(16), '\0');
  EXPECT_EQ(d2w_hex_value('f'), 0);
}

TEST_F(Results, QskSyogenAndVelocityPressure) {
  // The first values 1, 21 and 41 tell the number lines of a section apart: 46 can only be the
  // sixth value of a line starting at 41. The title has 40 characters, of which 31 are kept.
  ASSERT_EQ(load("*_QSK_高度計算_\n" + std::string(40, 'T') + "\n\n\n\n" + seq(12) + seq(12, 21) + seq(12, 41) +
                 "*_SYOGEN_建物諸元_*\n" + seq(12) + seq(12, 21) + "*_SOKUDOATU_速度圧_*\n" + seq(12) + seq(16, 21) +
                 seq(16, 41) + kNextTag),
            0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(std::string(m.qsk_title), std::string(31, 'T'));
  EXPECT_EQ(m.height[20].r, 1);
  EXPECT_EQ(m.qsk1_5, 5);
  EXPECT_EQ(m.qsk1_6, 6);
  EXPECT_EQ(m.general[13].r, 10);
  EXPECT_EQ(m.general[1].i, 12);
  EXPECT_EQ(m.general[24].r, 21);
  EXPECT_EQ(m.design[25].i, 23);
  EXPECT_EQ(m.qsk2_8, 28);
  EXPECT_EQ(m.qsk2_11, 31);
  EXPECT_EQ(m.design[13].i, 32);
  EXPECT_EQ(m.qsk3[5], 46);
  EXPECT_EQ(m.general[19].r, 49);
  EXPECT_EQ(m.height[7].r, 50);
  EXPECT_EQ(m.extra_storeys, 51);
  EXPECT_EQ(m.syogen.syogen_j[0], 4);
  EXPECT_EQ(m.syogen.syogen_r[5], 10);
  EXPECT_EQ(m.syogen.syogen_j[2], 12);
  EXPECT_EQ(m.syogen.syogen_r[17], 32);
  EXPECT_EQ(m.wind[69].i, 1);
  EXPECT_EQ(m.wind[68].r, 8);
  EXPECT_EQ(m.wind[53].r, 21);
  EXPECT_EQ(m.wind[57].r, 29);
  EXPECT_EQ(m.wind[0].r, 31);
  EXPECT_EQ(m.wind[26].r, 35);
  EXPECT_TRUE(next_tag_found());
}

TEST_F(Results, MemberResultsFillRecordsWithoutCounts) {
  // Record k carries values from 100 * k on, 20 integers followed by 40 reals. Record 2 thus
  // starts at 200 and ends with 200 + 59 = 259 in kc_r[39].
  std::string kc = "*_KC1_柱計算結果(1階)_*\n3\n";
  for (int k = 0; k < 3; ++k) kc += seq(20, 100 * k) + seq(20, 100 * k + 20) + seq(20, 100 * k + 40);
  std::string kt = "*_KT2_耐力壁計算結果(2階)_*\n1\n" + seq(20) + "1 2 3 4 7 " + seq(15, 6) + seq(20, 21);
  std::string kw = "*_KW3_壁計算結果(3階)_*\n1\n" + seq(20) + seq(20) + "1 2 3 4 5 6 7 8 -9 10 " + seq(10, 11);
  std::string kan = "*_KAN1_簡易用領域(1階)_*\n2\n" + lines(2, "1 2 3 4 5 6 7 8 1.5 2 3 4");
  ASSERT_EQ(load(kc + kt + kw + kan + "*_KC4_柱計算結果(4階)_*\n1\n" + seq(20) + kNextTag), 0);
  D2wState& s = d2w_state();
  const TimberModel& m = d2w_model();
  EXPECT_EQ(s.columns[0][2].kc_i[0], 200);
  EXPECT_EQ(s.columns[0][2].kc_r[39], 259);
  EXPECT_EQ(s.columns[0][3].kc_i[0], 0);
  // Filling the records does not set the member count, so code that goes by the count sees no
  // columns after this section alone.
  EXPECT_EQ(m.member_count[0][0], 0);
  const BearingWallRecord& w = s.bearing_walls[1][0];
  // The fifth value of the second KT line is an integer and goes to kt_i[23]. It still uses up its
  // place among the reals: kt_r[4] stays 0 and the sixth value goes to kt_r[5].
  EXPECT_EQ(w.kt_i[23], 7);
  EXPECT_EQ(w.kt_r[3], 4);
  EXPECT_EQ(w.kt_r[4], 0);  // filled by no section
  EXPECT_EQ(w.kt_r[5], 6);
  EXPECT_EQ(w.kt_r[39], 40);
  // The third KW line continues the reals at index 20, so its eighth value is kw_r[27]. The ninth
  // goes to an integer cell, and the eleventh resumes the reals at kw_r[30].
  EXPECT_EQ(s.walls[2][0].kw_r[27], 8);
  EXPECT_EQ(s.walls[2][0].kw_i[20], -9);
  EXPECT_EQ(s.walls[2][0].kw_r[30], 11);
  // Unlike the KC section above, KAN does set its member count.
  EXPECT_EQ(m.member_count[5][0], 2);
  EXPECT_EQ(m.simple_area[0][1].kan_i[7], 8);
  EXPECT_EQ(m.simple_area[0][1].kan_r[0], 1.5f);
  EXPECT_EQ(s.columns[3][0].kc_i[0], 0);  // a fourth-storey section changes nothing
}

TEST_F(Results, FoundationSections) {
  // One beam is a head line of six values and six lines of 20, seven lines in all. 600 beams are
  // given and 500 kept; the rest must be consumed for the sections behind them to be found.
  std::string beam = "1 2 3 4 5 6\n" + lines(3, seq(20)) + lines(3, seq(20));
  std::string kiso = "*_KISOGHAI_基礎梁配置_*\n600\n";
  for (int k = 0; k < 600; ++k) kiso += beam;
  std::string z3 = "*_Z3KABES_ザムロ３壁仕様_*\n99\n";
  for (int k = 0; k < 99; ++k) z3 += lines(9, ":text") + ":\n" + lines(2, seq(20)) + lines(3, seq(20));
  // The counts inside KI are fixed: ten pairs of a name and a number line, then one line of five
  // and ten lines of two. Trailing words such as "rest" and "x" are ignored, and a name keeps its
  // leading blanks.
  std::string ki = "*_KI_基礎_*\n5\n1 2 3 4 5\n1 2 3 4 5 6 7 rest\n0\n1 2 x\n   named\n3 4\n" +
                   lines(8, "n\n5 6") + "1 2 3 4 5\n" + lines(10, "7 8");
  std::string jib = "*_2JIB_二次部材_*\n1203 5 1 2 3 4 5\n" + seq(8) + "-105 6 1 2 3 4 5\n" + seq(8) +
                    lines(8, "0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0");
  ASSERT_EQ(load(kiso + z3 + ki + jib + "*_HOPT_配置設定_\n1 2 3 4 5\n6 7 8 9 10 11\n12 13\n14\n" + kNextTag), 0);
  const TimberModel& m = d2w_model();
  EXPECT_EQ(m.member_count[6][0], 500);
  // The head is not stored in file order: the first of "1 2 3 4 5 6" is in head[2] and the fifth
  // in head[0].
  EXPECT_EQ(m.foundation_beam[499].head[2], 1);
  EXPECT_EQ(m.foundation_beam[499].head[0], 5);
  EXPECT_EQ(m.foundation_beam[499].res_r[59], 20);
  EXPECT_STREQ(m.z3_wall_spec[98].text[0], "text");
  EXPECT_STREQ(m.z3_wall_spec[98].text[9], "");
  EXPECT_EQ(m.z3_wall_spec[98].num[39], 20);
  EXPECT_STREQ(m.z3_wall_spec[99].text[0], "");
  EXPECT_EQ(m.z3_wall_spec[99].num[0], 0);
  EXPECT_EQ(m.foundation.ki_r2[6], 7);
  EXPECT_STREQ(m.foundation.ki_name[0], "0");
  EXPECT_STREQ(m.foundation.ki_name[1], "   named");
  EXPECT_EQ(m.foundation.ki_row_a[1], 3);
  EXPECT_EQ(m.foundation.ki_pair[9][1], 8);
  // The first number is split by 100: 1203 gives 12 and 3. Division cuts toward zero and the
  // remainder keeps the sign, so -105 gives -1 and -5, not -2 and 95.
  EXPECT_EQ(m.secondary_member[0].kind_hi, 12);
  EXPECT_EQ(m.secondary_member[0].kind_lo, 3);
  EXPECT_EQ(m.secondary_member[0].sm_r2[7], 8);
  EXPECT_EQ(m.secondary_member[1].kind_hi, -1);
  EXPECT_EQ(m.secondary_member[1].kind_lo, -5);
  EXPECT_EQ(m.placement_setting[13], 14);
  EXPECT_TRUE(next_tag_found());

  // A count of 0 replaces the 500 of the previous load and reads no beam lines, so the closing tag
  // directly behind it is still met.
  ASSERT_EQ(load("*_KISOGHAI_基礎梁配置_*\n0\n" + kNextTag), 0);
  EXPECT_EQ(d2w_model().member_count[6][0], 0);
  EXPECT_TRUE(next_tag_found());
}

TEST_F(Results, BlockSections) {
  // KKT's direction and line lines after its blocks are skipped by the loader.
  std::string kkt = "*_KKT_階別通り別計算結果_*\n2 1 1\n" + lines(2, seq(16) + lines(3, seq(20))) +
                    lines(4, seq(16) + lines(3, seq(20))) + lines(4, seq(16) + lines(2, seq(20)));
  // Three floors with 2 + 5 lines each give 21 records. The first integer of record k is 100 + k,
  // so a cell shows which record reached it.
  std::string kai = "*_KAITOORI2_階別通り別結果２_*\n3 2 5\n";
  for (int k = 0; k < 3 * 7; ++k) kai += seq(16, 100 + k) + seq(20) + seq(20, 21);
  std::string hou = "*_KAIHOUCAL2_階方向別結果２_*\n1 0 0\n" + lines(2, seq(16) + lines(3, seq(20)));
  std::string bub = "*_KAIBUBUN_階別部分_*\n6\n" + lines(48, seq(16));
  ASSERT_EQ(load(kkt + kai + hou + bub + "*_KZ_全体計算結果_*\n" + seq(16) + seq(20) + seq(20) + seq(20, 101) + kNextTag),
            0);
  const FloorResultBlock* R = d2w_state().results;
  EXPECT_EQ(R[1].block_i[15], 16);
  EXPECT_EQ(R[1].block_r[59], 20);
  EXPECT_EQ(R[1].block_r[60], 0);
  // The KAIHOUCAL2 section fills the second half of each direction: integers from index 16 and
  // reals from index 60, so the last ones are 31 and 119.
  EXPECT_EQ(R[1].dir_i[0][0], 0);  // the first halves stay zero
  EXPECT_EQ(R[1].dir_r[1][59], 0);
  EXPECT_EQ(R[0].dir_i[1][31], 16);
  EXPECT_EQ(R[0].dir_r[1][119], 20);
  EXPECT_EQ(R[2].line_i[0][4][16], 100 + 2 * 7 + 4);  // direction 0 has L2 = 5 lines
  EXPECT_EQ(R[2].line_i[1][1][16], 100 + 2 * 7 + 6);  // direction 1 has L1 = 2
  EXPECT_EQ(R[2].line_r[1][1][79], 40);
  EXPECT_EQ(R[2].line_i[1][2][16], 0);
  EXPECT_EQ(R[4].part_r[1][3][15], 16);
  EXPECT_EQ(d2w_model().total_result_int[55], 120);
  EXPECT_TRUE(next_tag_found());
}

TEST_F(Results, AxialForcesAndChecks) {
  std::string dok1 = "*_DOK_軸力伝達_*\n2\n" + lines(2, "1 2 3 4 5 6 1.5 2.5 3.5 0 0 0");
  std::string dok2 = "*_DOK_軸力伝達_*\n1\n7 2 3 4 5 6 9 8 7 0 0 0\n";
  std::string ndf = "*_NDF_節点軸力_*\n10\n" + lines(10, "1 2 3 " + seq(14));
  std::string nd2f = "*_ND2F_節点軸力2_*\n8\n" + lines(8, seq(17) + seq(17, 101) + seq(17, 201) + seq(17, 301));
  std::string cken = "*_CKEN_柱断面検定_*\n1\n" + seq(16) + seq(16, 17) + seq(16, 33) + seq(16, 49) + seq(20, 65) +
                     seq(20, 85);
  std::string gken = "*_GKEN_梁断面検定_*\n1\n" + seq(16) + lines(5, seq(16)) + lines(3, seq(12)) + seq(10) + seq(10) +
                     seq(20) + lines(10, seq(14) + seq(14) + seq(14) + lines(5, seq(16)));
  std::string kab = "*_KABEKEI_壁形状_*\n1\n:" + std::string(70, 'w') + "\n:b\n:\n:d\n" + seq(16) + seq(16) + seq(20);
  ASSERT_EQ(load(dok1 + dok2 + ndf + nd2f + cken + gken + kab + kNextTag), 0);
  D2wState& s = d2w_state();
  const TimberModel& m = d2w_model();
  // A repeated DOK section replaces the earlier list instead of adding to it. The vector holds
  // four records more than the count, 1 + 4 = 5, and the extra ones are zero.
  EXPECT_EQ(m.axial_transfer_count, 1);
  ASSERT_EQ(s.axial_transfer.size(), 5u);
  EXPECT_EQ(s.axial_transfer[0].i[0], 7);
  EXPECT_EQ(s.axial_transfer[0].r[2], 8);
  EXPECT_EQ(s.axial_transfer[1].i[0], 0);  // the first section's records are gone
  // NDF announced 10 records and the later ND2F 8, and the count follows the later section. The
  // lines of ND2F start at 1, 101, 201 and 301, so 104 is the fourth value of its second line.
  EXPECT_EQ(m.node_force_count, 8);
  EXPECT_EQ(s.node_forces[0].n[2], 3);
  EXPECT_EQ(s.node_forces[0].r[45], 12);
  EXPECT_EQ(s.node_forces[0].r[56], 104);
  EXPECT_EQ(s.node_forces[0].r[29], 117);
  EXPECT_EQ(s.node_forces[0].r[21], 214);
  EXPECT_EQ(s.node_forces[0].r[43], 314);
  ASSERT_EQ(m.column_check_count, 1);
  const ColumnCheckRecord& c = s.column_check[0];
  // The six CKEN lines run from 1 to 104 without repeating, so an expected value is its position
  // in the record. The sixteenth value goes to r[1], out of line with its neighbours.
  EXPECT_EQ(c.r[1], 16);
  EXPECT_EQ(c.r[15], 15);
  EXPECT_EQ(c.r[28], 27);
  EXPECT_EQ(c.r[44], 39);
  EXPECT_EQ(c.i[3], 64);
  EXPECT_EQ(c.r2[19], 84);
  EXPECT_EQ(c.i2[9], 94);
  ASSERT_EQ(m.beam_check_count, 1);
  const BeamCheckRecord& g = s.beam_check[0];
  EXPECT_EQ(g.r[2], 15);
  EXPECT_EQ(g.r[27], 16);
  EXPECT_EQ(g.r[87], 14);
  EXPECT_EQ(g.r[123], 12);
  EXPECT_EQ(g.i[8], 5);
  EXPECT_EQ(g.i[13], 5);
  EXPECT_EQ(g.i2[0], 10);   // I14
  EXPECT_EQ(g.i2[2], 12);   // I16
  EXPECT_EQ(g.r[127], 19);
  EXPECT_EQ(g.block[9].b[12], 13);
  EXPECT_EQ(g.block[9].b[24], 12);
  EXPECT_EQ(g.block[9].b[30], 6);
  EXPECT_EQ(g.block[9].b[90], 14);
  ASSERT_EQ(m.wall_shape_count, 1);
  // The text of 70 characters is cut to 63, and a line holding just ':' gives an empty text.
  EXPECT_EQ(std::string(s.wall_shape[0].t[0]), std::string(63, 'w'));
  EXPECT_STREQ(s.wall_shape[0].t[2], "");
  EXPECT_EQ(s.wall_shape[0].w2[1], 4);
  EXPECT_EQ(s.wall_shape[0].w[11], 14);
  EXPECT_EQ(s.wall_shape[0].r[24], 10);
  EXPECT_TRUE(next_tag_found());

  // Neither count may build records: the first is negative and the second far exceeds what the
  // file can hold. The list is then empty, without the four extra records, and reading goes on at
  // the next tag.
  for (const char* count : {"-1", "2000000000"}) {
    ASSERT_EQ(load(std::string("*_GKEN_梁断面検定_*\n") + count + "\n" + kNextTag), 0);
    EXPECT_EQ(d2w_model().beam_check_count, 0) << count;
    EXPECT_TRUE(s.beam_check.empty()) << count;
    EXPECT_TRUE(next_tag_found()) << count;
  }
}

}  // namespace
}  // namespace d2w_test
