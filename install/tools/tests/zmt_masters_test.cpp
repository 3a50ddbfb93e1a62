// Standard masters: the source lines taken into records in stored units, the concrete rule
// filling a concrete's values, and the lines that are refused with their line number.
#include "install/tools/zmt_masters.h"

#include <gtest/gtest.h>

#include <cstring>

#include "common/tables/mconc.h"
#include "common/tables/mlgir.h"
#include "common/tables/mtetsu.h"

namespace {

// Feeds short source texts to zmt_parse_master and checks the stored bytes by copying them back
// into the table structs. The first two tests cover values that are derived, scaled or taken as
// they stand, the third the refused lines, and the last runs the parser over the real source files
// under VERTA_SOURCE_DIR. The expected numbers are in stored units, so they depend on both the
// column order and the scale factors of the parser's tables.
template <typename T>
T record(const ZmtTable& t, size_t i) {
  T r{};
  // Copied and not cast, since a char buffer need not be aligned for T. Record i must exist:
  // nothing here checks it against the size of records.
  std::memcpy(&r, t.records.data() + i * sizeof(T), sizeof r);
  return r;
}

TEST(ZmastMasters, ConcreteTakesTheRulesValuesTimesAHundred) {
  ZmtTable t;
  std::string error;
  ASSERT_TRUE(zmt_parse_master("MCONC", "# comment\n\nFc24 | 1 | 24\nL2 | 3 | 30\n", t, error)) << error;
  // The comment and the blank line add no record, so four source lines give two.
  ASSERT_EQ(t.records.size(), 2 * sizeof(Mconc));
  const Mconc c = record<Mconc>(t, 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(c.name), "Fc24");
  EXPECT_EQ(c.kind, 1);
  EXPECT_FLOAT_EQ(c.strength, 2400);
  // The unit weight comes from the rule and, unlike the stresses and moduli, is not multiplied by
  // 100.
  EXPECT_FLOAT_EQ(c.unit_weight, 24);
  EXPECT_NEAR(c.young, 2266.9, 0.05);
  EXPECT_NEAR(c.shear, 944.54, 0.05);
  EXPECT_NEAR(c.compression_long, 800, 0.01);
  EXPECT_NEAR(c.shear_long, 73, 0.01);  // 0.49 + Fc / 100 above Fc 21
  EXPECT_NEAR(c.bond_short, 346.5, 0.01);
  // A lightweight concrete of the second kind is capped at Fc 27 and weighs 18.
  const Mconc l = record<Mconc>(t, 1);
  EXPECT_FLOAT_EQ(l.strength, 2700);
  EXPECT_FLOAT_EQ(l.unit_weight, 18);
}

TEST(ZmastMasters, SteelAndBarMastersTakeTheirColumns) {
  ZmtTable t;
  std::string error;
  ASSERT_TRUE(zmt_parse_master("MTETSU", "SD345 | 215 | 215 | 345 | 195 | 345\n", t, error)) << error;
  const Mtetsu s = record<Mtetsu>(t, 0);
  EXPECT_EQ(s.stress12, 21500);
  EXPECT_EQ(s.ft_long, 21500);
  EXPECT_EQ(s.ft_short, 34500);
  EXPECT_EQ(s.stress24, 19500);
  EXPECT_EQ(s.stress28, 34500);
  // No source column fills this field; it is 0 because each record starts zeroed.
  EXPECT_EQ(s.in_use, 0);
  // The same t is used again: the parser replaces its contents, so record 0 is now the MLGIR one.
  // These columns have no factor, and 200 stays 200.
  ASSERT_TRUE(zmt_parse_master("MLGIR", "G | 13 | 16 | 1 | 10 | 2 | 200 | 2 | 1|2|3|4|5|6|7|8|9|10|11|12 | 25.5\n", t, error))
      << error;
  const Mlgir g = record<Mlgir>(t, 0);
  EXPECT_EQ(g.value10, 13);
  EXPECT_EQ(g.value64, 16);
  EXPECT_EQ(g.main_steel, 1);
  EXPECT_EQ(g.value26[2], 200);
  EXPECT_EQ(g.stirrup_steel, 2);
  EXPECT_EQ(g.bars[0], 1);
  EXPECT_EQ(g.bars[11], 12);
  EXPECT_FLOAT_EQ(g.value60, 25.5f);
}

TEST(ZmastMasters, LinesThatDoNotFitAreRefused) {
  struct Case {
    const char* table;
    const char* text;
    const char* error;  // a part of the message
  } cases[] = {
      {"MCONC", "Fc24 | 1\n", "line 1: 2 fields, 3 expected"},
      {"MCONC", "\n# x\nFc24 | one | 24\n", "line 3: \"one\" is not a number"},
      {"MCONC", "Fc24-long-name | 1 | 24\n", "longer than 8 bytes"},
      {"MCONC", " | 1 | 24\n", "is empty"},
      {"MHIGIR", "", "no master"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ZmtTable t;
    std::string error;
    EXPECT_FALSE(zmt_parse_master(c.table, c.text, t, error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(ZmastMasters, EveryInstalledSourceIsRead) {
  for (const std::string& name : zmt_master_names()) {
    SCOPED_TRACE(name);
    std::string text, error;
    FILE* f = std::fopen((std::string(VERTA_SOURCE_DIR) + "/install/zmast/" + name + ".txt").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
    std::fclose(f);
    ZmtTable t;
    EXPECT_TRUE(zmt_parse_master(name, text, t, error)) << error;
    // Needed besides the result above, because a text with only comments or blank lines parses
    // successfully into no records.
    EXPECT_GT(t.records.size(), 0u);
  }
}

}  // namespace
