// The result summary: warning counts and values, the stage bytes, the settings that make
// warnings void, the saturation of large values, and the counts of the error lists.
#include <gtest/gtest.h>

#include <string>

#include "common/tables/jis_k.h"
#include "common/tables/kw_edms.h"
#include "common/tables/kw_warn.h"
#include "input/cres_summary.h"
#include "input/tests/input_test_support.h"

using input_test::record_at;

namespace {

// A case first writes the input records it needs and then calls build(), which reads them from the
// tables. Calling settings() or warnings() again overwrites record 0.
class Summary : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_database();
  }
  void warnings(const KwWarn& w) { wfc_writ(F_KW_WARN, 0, 1, &w); }
  void settings(uint8_t b71, uint8_t b86) {
    JisK j{};
    j.byte71 = b71;
    j.byte86 = b86;
    wfc_writ(F_JIS_K, 0, 1, &j);
  }
  // Reads the summary back from its table instead of trusting the return code, and expects exactly
  // one record there after each run, however often a case builds.
  KwEdms build(uint32_t done) {
    ses_model().status.done_bits = done;
    EXPECT_EQ(cres_build_summary(), 0);
    EXPECT_EQ(wfc_rcnt(F_KW_EDMS), 1);
    KwEdms s{};
    wfc_read(F_KW_EDMS, 0, 1, &s);
    return s;
  }
  // Turns the stage bytes into digits, so that a failure shows the whole pattern at once: bytes 1,
  // 1, 1 and then zeros read "11100000".
  static std::string stages(const KwEdms& s) {
    std::string t;
    for (uint8_t b : s.stage) t += static_cast<char>('0' + b);
    return t;
  }
};

TEST_F(Summary, WarningsCountValuesAndStages) {
  KwWarn w{};
  w.flag[0] = 1;
  w.flag[22] = 1;
  w.value[22] = 12.7f;
  w.flag[44] = 1;
  // Each value loses its fraction before it is added: 3.9 and 2.2 count as 3 + 2 = 5, whereas the
  // rounded-down total of 6.1 would be 6.
  w.value[44] = 3.9f;
  w.flag[51] = 1;
  w.value[51] = 2.2f;
  // Flags 52 and 53 count when they hold 2, not merely when they are set: 52 gives bit 1 of
  // result_bits and 53 gives bit 2, as the next test shows with 52 at 1.
  w.flag[52] = 2;
  w.value[23] = 99.0f;  // not set: not taken
  warnings(w);
  settings(0, 0);
  const KwEdms s = build(0x7F);
  EXPECT_EQ(s.warn_general, 1);
  EXPECT_EQ(s.value22, 12);
  EXPECT_EQ(s.value23, 0);
  EXPECT_EQ(s.sum_values, 5);
  EXPECT_EQ(s.result_bits, 1);
  EXPECT_EQ(stages(s), "11100000");
  EXPECT_EQ(s.warn_49, 0);
}

TEST_F(Summary, EveryFieldTakesItsWarnings) {
  KwWarn w{};
  // The flags stop at 59 while the values go further. Values 60 to 62 still reach sum_seconds, so
  // they are taken on the strength of other flags.
  for (int f = 0; f < 60; ++f) w.flag[f] = 1;
  for (int f = 0; f < kWarnValues; ++f) w.value[f] = static_cast<float>(f) + 0.5f;
  w.flag[52] = 1;  // set, but not 2
  w.flag[53] = 2;
  warnings(w);
  settings(0, 0);
  const KwEdms s = build(0);
  EXPECT_EQ(s.warn_general, 19);
  EXPECT_EQ(s.warn_16_20, 5);
  EXPECT_EQ(s.warn_32, 5);
  EXPECT_EQ(s.warn_30_31, 2);
  EXPECT_EQ(s.warn_49, 4);
  EXPECT_EQ(s.warn5, 1);
  EXPECT_EQ(s.value24, 24);
  EXPECT_EQ(s.value25, 25);
  EXPECT_EQ(s.value35, 35);
  EXPECT_EQ(s.value36, 36);
  EXPECT_EQ(s.no_wall[0], 27);
  EXPECT_EQ(s.no_wall[1], 28);
  EXPECT_EQ(s.value40[0], 40);
  EXPECT_EQ(s.value40[3], 43);
  EXPECT_EQ(s.sum_values, 44 + 51 + 54 + 56);
  EXPECT_EQ(s.sum_seconds, 62 + 60 + 61 + 57);
  EXPECT_EQ(s.result_bits, 2);
  EXPECT_EQ(stages(s), "00000000");
  // Warnings outside the summary leave no trace: every other field is 0.
  EXPECT_EQ(s.word4 | s.word8 | s.word12 | s.word36 | s.word40 | s.word44 | s.word46, 0);
}

TEST_F(Summary, TheHighestCompletionBitGivesTheStages) {
  settings(0, 0);
  struct Case {
    uint32_t done;
    const char* stages;
  };
  // Stage i sets byte t(i), t = 0, 1, 2, 4, 5, 3, 6, 7, 8; stage 8 is never set.
  const Case cases[] = {{0, "00000000"},       {1u << 0, "11000000"},  {1u << 5, "11000000"},
                        {1u << 6, "11100000"},  {1u << 7, "11101100"},  {1u << 8, "11101100"},
                        {1u << 9, "11111100"},  {1u << 10, "11111110"}, {1u << 11, "11111111"},
                        {1u << 12, "11111111"}, {1u << 13, "00000000"}, {(1u << 6) | 1u, "11100000"}};
  // The highest bit alone decides: bits 6 and 0 together give the same as bit 6. Bit 7 adds bytes
  // 4 and 5 before byte 3, which follows with bit 9, and bit 13 leaves the bytes at 0.
  for (const Case& c : cases) EXPECT_EQ(stages(build(c.done)), c.stages) << c.done;
}

TEST_F(Summary, SettingsMakeWarningsVoid) {
  KwWarn w{};
  for (int f = 0; f < 60; ++f) w.flag[f] = 1;
  for (int f = 0; f < kWarnValues; ++f) w.value[f] = 10.0f;
  w.flag[27] = w.flag[28] = 0;  // every storey has bearing walls
  w.flag[52] = 2;
  w.value[9] = 4.5f;
  warnings(w);
  settings(1, 1);
  const KwEdms s = build(1u << 12);  // no total bending resistance
  // The void flags are written back to the warning table. The tables are closed first because
  // record_at reads the record on its own, not through wfc_read.
  wfc_close_all();
  const KwWarn written = record_at<KwWarn>(table("KW_WARN"), 0);
  for (int f : {24, 25, 30, 31, 35, 36, 49, 50, 51, 52, 53, 54, 56, 57}) EXPECT_EQ(written.flag[f], 0) << f;
  for (int f : {0, 23, 26, 55, 58, 59, 60, 63}) EXPECT_EQ(written.flag[f], f < 60 ? 1 : 0) << f;
  EXPECT_EQ(written.value[9], 4.5f);
  EXPECT_EQ(written.value[24], 10.0f);  // values are kept
  EXPECT_EQ(s.warn_30_31, 0);
  EXPECT_EQ(s.value24, 0);
  EXPECT_EQ(s.value36, 0);
  EXPECT_EQ(s.warn_49, 0);
  EXPECT_EQ(s.sum_values, 0);
  EXPECT_EQ(s.sum_seconds, 0);
  EXPECT_EQ(s.result_bits, 0);
  // Offsets +132 and +133 are stage bytes 4 and 5. Bit 12 alone would give "11111111", as in the
  // test of the completion bits.
  EXPECT_EQ(stages(s), "11110011");  // +132 and +133 cleared
  EXPECT_EQ(s.value22, 10);
}

// On route 1 a storey over 3.5 m is an NG of no direction (one per storey, with the concrete's
// NG), no longer a warning; a storey without bearing walls keeps the drift and regularity
// checks that the thickness setting would leave out. On route 3 the height stays a warning.
TEST_F(Summary, HighStoreysAndStoreysWithoutWallsOnEachRoute) {
  KwWarn w{};
  // Route 1 gives warn5 = 1 for flag 5 plus 2 for the storeys in value 8, so 3, and leaves warning
  // 26 alone in warn_general. Route 3 keeps 1 in warn5 and counts 8 and 26 as 2 warnings.
  for (int f : {5, 8, 24, 26, 27}) w.flag[f] = 1;
  w.value[8] = 2.0f;  // two storeys over 3.5 m
  w.value[24] = 1.0f;
  w.value[27] = 1.0f;
  warnings(w);
  struct Case {
    uint8_t route;
    int16_t general, warnings;
  } cases[] = {{1, 3, 1}, {3, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route);
    settings(1, c.route);
    const KwEdms s = build(1u << 12);
    EXPECT_EQ(s.warn5, c.general);
    EXPECT_EQ(s.warn_general, c.warnings);  // warning 26 counts, and 8 on route 3
    EXPECT_EQ(s.no_wall[0], 1);
    EXPECT_EQ(s.no_wall[1], 0);
    EXPECT_EQ(s.value24, 1);
    EXPECT_EQ(stages(s), "11111111");
  }
}

TEST_F(Summary, WithoutTheSettingFlagNothingIsVoid) {
  KwWarn w{};
  w.flag[30] = 1;
  w.flag[49] = 1;
  warnings(w);
  // With byte86 at 0 the flags 30 and 49 survive, although byte71 and the completion bit are the
  // same as in the case that clears them.
  settings(1, 0);
  const KwEdms s = build(1u << 12);
  EXPECT_EQ(s.warn_30_31, 1);
  EXPECT_EQ(s.warn_49, 1);
  wfc_close_all();
  EXPECT_EQ(record_at<KwWarn>(table("KW_WARN"), 0).flag[49], 1);
}

TEST_F(Summary, LargeValuesSaturate) {
  KwWarn w{};
  const int fs[] = {22, 23, 44, 51, 54, 56};
  for (int f : fs) w.flag[f] = 1;
  w.value[22] = 40000.0f;
  w.value[23] = -1.0e9f;
  w.value[44] = 30000.0f;
  w.value[51] = 30000.0f;
  // The total is 30000 + 30000 - 2 + 0 = 59998, held at 32767; the cast of -2.9 drops the fraction
  // towards zero.
  w.value[54] = -2.9f;
  w.value[56] = 0.0f;
  warnings(w);
  settings(0, 0);
  const KwEdms s = build(0);
  EXPECT_EQ(s.value22, 32767);
  EXPECT_EQ(s.value23, -32768);
  EXPECT_EQ(s.sum_values, 32767);
  w = KwWarn{};
  w.flag[44] = w.flag[51] = 1;
  w.value[44] = w.value[51] = -30000.0f;
  // Flags 44 and 51 also bring in values 62 and 60 for the second sum: -40000, held at -32768.
  w.value[62] = w.value[60] = -20000.0f;
  warnings(w);
  const KwEdms t = build(0);
  EXPECT_EQ(t.sum_values, -32768);
  EXPECT_EQ(t.sum_seconds, -32768);
}

TEST_F(Summary, NoWarningRecordGivesAnEmptySummaryAndWritesNone) {
  // The stage bytes come from the completion bits and need no warning record. The run must not
  // create one either, hence the count of 0.
  const KwEdms s = build(1u << 6);
  EXPECT_EQ(s.warn_general, 0);
  EXPECT_EQ(stages(s), "11100000");
  EXPECT_EQ(wfc_rcnt(F_KW_WARN), 0);
}

TEST_F(Summary, TheOldSummaryIsReplaced) {
  // Three records full of 0xFF stand in the table beforehand. The error counts are added to what a
  // record holds, so the new one has to start from zeros.
  std::vector<uint8_t> junk(176, 0xFF);
  for (int i = 0; i < 3; ++i) wfc_writ(F_KW_EDMS, i, 1, junk.data());
  const KwEdms s = build(0);
  EXPECT_EQ(s.errors_1000, 0);
  EXPECT_EQ(s.unused137[0], 0);
}

TEST_F(Summary, ErrorListsCountByCodeRange) {
  put("c/ODRIX4DATA/zd001/JERR.DAT", "1001 a\tb\r\n7999 x\r\n");
  // The limits of each range are here: 8000 and 14999, 15000 and 19999, 20000 and 21999, 22000 and
  // 22999. Outside them 999 and 23000 count nowhere, nor do a line starting with a letter, 450
  // digits in a row, or a code behind 200 blanks.
  put("c/ODRIX4DATA/zd001/CERR.DAT",
      "8000 m\n22000 n\n23000 o\n999 p\n15000\n19999 q\n20000\n21999\n22999 r\n14999\nx 1000\n" +
          std::string(450, '7') + "\n" + std::string(200, ' ') + "1001 the rest of a long line\n");
  KwEdms s{};
  EXPECT_EQ(cres_count_error_codes(&s), 0);
  EXPECT_EQ(s.errors_1000, 2);
  EXPECT_EQ(s.errors_8000, 2);
  EXPECT_EQ(s.errors_15000, 2);
  EXPECT_EQ(s.errors_20000, 2);
  EXPECT_EQ(s.errors_22000, 2);
  // Counts add to what the record holds.
  EXPECT_EQ(cres_count_error_codes(&s), 0);
  EXPECT_EQ(s.errors_1000, 4);
}

TEST_F(Summary, MissingErrorListsCountNothing) {
  KwEdms s{};
  cres_count_error_codes(&s);
  EXPECT_EQ(s.errors_1000 | s.errors_8000 | s.errors_15000 | s.errors_20000 | s.errors_22000, 0);
  // One list is enough: JERR.DAT is still absent, and build() carries the counts from CERR.DAT
  // into the stored summary.
  put("c/ODRIX4DATA/zd001/CERR.DAT", "8000 m\n22000 n\n23000 o\n");
  const KwEdms t = build(0);
  EXPECT_EQ(t.errors_8000, 1);
  EXPECT_EQ(t.errors_22000, 1);
}

}  // namespace
