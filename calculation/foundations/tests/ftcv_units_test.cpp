// Unit conversion of the foundation work set: the examples of each routine, the guards, the
// record limits, and for every routine the round trip and the bytes it must not touch.
#include "calculation/foundations/ftcv_units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "calculation/foundations/kiso_workset.h"
#include "common/storage/tests/storage_fixture.h"

namespace {

// Checks the routines that convert the zcmft arrays between engineering units and SI: argument 0
// multiplies a field by its factor, 1 divides by it and 2 leaves it alone. The first tests put
// values straight into zcmft, convert and compare chosen fields. They cover what decides a
// conversion: numbers that mark a block as defined, diameters, pile types and record counts. The
// last test takes a table of cases, each naming byte offsets and factors, predicts the whole array
// byte by byte and then converts back. Table records serve only to set a count, so they must be
// written before the conversion.
constexpr float kF = 9.80665f, kS = 0.0980665f, kA = 98.0665f;

// Gives a writable reference to the float at a byte offset, so a test can address a field by its
// place in the record instead of by its member name. The offset must be a multiple of 4 and lie
// inside the record.
float& fat(void* rec, size_t off) { return *reinterpret_cast<float*>(static_cast<uint8_t*>(rec) + off); }
// Copies the raw memory of the records, integers and any padding included. The copy does not
// follow later conversions, so it can serve as the state before one.
template <typename T>
std::vector<uint8_t> bytes_of(const std::vector<T>& v) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(v.data());
  return std::vector<uint8_t>(p, p + v.size() * sizeof(T));
}

class Ftcv : public storage_test::StorageTest {
 protected:
  // zcmft is shared by the tests, so it is emptied on both sides of each one; otherwise arrays
  // sized by one test would still be there to be converted in the next.
  void SetUp() override {
    StorageTest::SetUp();
    zcmft_reset();
  }
  void TearDown() override {
    zcmft_reset();
    StorageTest::TearDown();
  }
  // Gives the table n records, so that its record count is n.
  void records(int16_t table, int n) {
    // The content can be zero because the routines convert the arrays in zcmft; the table
    // contributes its record count.
    std::vector<uint8_t> zero(static_cast<size_t>(wfc_rsize(table)) * n);
    ASSERT_GE(wfc_writ(table, 0, n, zero.data()), 0);
    ASSERT_EQ(wfc_rcnt(table), n);
  }
};

// All three indexes count from 0, while the numbers stored in the records are separate fields: the
// guideline at index 5 carries number 6 in the test below.
PileMasterEntry& entry(std::vector<PileMasterRecord>& set, int g, int t, int e) {
  return set[g].pile_types[t].entries[e];
}
// num starts at byte 140 of the entry, so item 47 is byte 140 + 4 * 47 = 328, the diameter. A size
// row takes 20 items (80 bytes), which puts row 9 at item 47 + 180 = 227.
constexpr int kRow0 = 47;  // num index of the first size row

// An entry is converted only if its guideline number and its type number are non-zero and the
// diameter of its first size row reaches 0.00001. Five entries get the same values, and each of
// the three that must stay unchanged breaks just one of these conditions.
TEST_F(Ftcv, PileMasterEntriesOfBothSets) {
  for (auto* set : {&zcmft.pmas, &zcmft.pmas2}) {
    set->resize(kPileGuidelines);
    (*set)[0].guideline_no = 1;
    (*set)[0].pile_types[0].pile_type_no = 1;
    (*set)[0].pile_types[1].pile_type_no = 0;
    (*set)[1].guideline_no = 0;
    (*set)[1].pile_types[0].pile_type_no = 1;
    // The second and third entries bracket the diameter limit: 0.000009 counts as empty, 0.00001
    // already as in use. The last two have a good diameter but sit under a type number 0 and a
    // guideline number 0.
    for (auto [g, t, e, dia] : {std::tuple{0, 0, 0, 400.f}, {0, 0, 1, 0.000009f}, {0, 0, 2, 0.00001f},
                                {0, 1, 0, 400.f}, {1, 0, 0, 400.f}}) {
      PileMasterEntry& x = entry(*set, g, t, e);
      x.num[kRow0] = dia;
      x.num[0] = 80;             // sigma_e, byte 140
      x.num[1] = 2400;           // F, 144
      x.num[4] = 800;            // Fc, 156
      x.num[11] = 90;            // L/D limit, 184
      x.num[43] = 2000;          // modulus, 312
      x.num[kRow0 + 1] = 9;      // wall thickness, 332
      x.num[kRow0 + 11] = 100;   // material capacity of row 0, 372
    }
  }
  ASSERT_EQ(ftcv_pmas(0), 0);
  for (auto* set : {&zcmft.pmas, &zcmft.pmas2}) {
    const PileMasterEntry& x = entry(*set, 0, 0, 0);
    // Direction 0 multiplies: 80 * 0.0980665 = 7.84532, and for the modulus 2000 * 98.0665 =
    // 196133. Converted fields are compared with float tolerance, while the untouched ones
    // (thickness, L/D limit, diameter) must be exactly equal.
    EXPECT_FLOAT_EQ(fat((void*)&x, 140), 7.84532f);
    EXPECT_FLOAT_EQ(fat((void*)&x, 144), 235.3596f);
    EXPECT_FLOAT_EQ(fat((void*)&x, 156), 78.4532f);
    EXPECT_FLOAT_EQ(fat((void*)&x, 312), 196133.f);
    EXPECT_FLOAT_EQ(fat((void*)&x, 372), 980.665f);
    EXPECT_EQ(fat((void*)&x, 332), 9.f);
    EXPECT_EQ(fat((void*)&x, 184), 90.f);
    EXPECT_EQ(fat((void*)&x, 328), 400.f);
    EXPECT_EQ(entry(*set, 0, 0, 1).num[0], 80.f) << "diameter 0.000009: not in use";
    EXPECT_FLOAT_EQ(entry(*set, 0, 0, 2).num[0], 80.f * kS) << "diameter 0.00001: in use";
    EXPECT_EQ(entry(*set, 0, 1, 0).num[0], 80.f) << "block not defined";
    EXPECT_EQ(entry(*set, 1, 0, 0).num[0], 80.f) << "guideline not defined";
  }
}

TEST_F(Ftcv, OneSetConversionOnBuffersOfItsOwn) {
  // The input program's transfer converts its own two buffers, outside the work set.
  std::vector<PileMasterRecord> a(kPileGuidelines), b(kPileGuidelines);
  for (auto* set : {&a, &b}) {
    (*set)[5].guideline_no = 6;
    (*set)[5].pile_types[7].pile_type_no = 8;
    // Type index 7 and entry index 19 are the last of the 8 blocks and 20 entries, so a loop that
    // ends one step early is noticed here.
    entry(*set, 5, 7, 19).num[kRow0] = 600;
    // Item 47 + 20 * 9 + 13 = 240, which is byte 140 + 960 = 1100, in the last of the ten size
    // rows.
    entry(*set, 5, 7, 19).num[kRow0 + 20 * 9 + 13] = 9.80665f;  // ground capacity of row 9 (byte 1100)
  }
  ftcv_pmas_set(a.data(), 1);
  ftcv_pmas_set(b.data(), 1);
  EXPECT_FLOAT_EQ(entry(a, 5, 7, 19).num[kRow0 + 20 * 9 + 13], 1.f);
  EXPECT_FLOAT_EQ(entry(b, 5, 7, 19).num[kRow0 + 20 * 9 + 13], 1.f);
  // A null set is accepted and reported as success, with nothing converted.
  EXPECT_EQ(ftcv_pmas_set(nullptr, 0), 0);
}

// Two conditions apply at different levels. A first type number of 0 leaves the whole record
// alone, even the field at byte 220 that belongs to no row; within a converted record, a row whose
// diameter is as small as 0.0009 is skipped by itself.
TEST_F(Ftcv, PileListRecordsAndRows) {
  records(F_FTPIL, 2);
  zcmft.plst.resize(2);
  for (FtpilRecord& r : zcmft.plst) {
    fat(&r, 220) = 98.0665f;
    fat(&r, 260) = 490.3325f;   // row (0, 0), given long-term capacity
    fat(&r, 276) = 400;         // its diameter
    fat(&r, 288) = 98.0665f;    // its concrete modulus
    // Rows are 88 bytes long, so row (0, 1) repeats the fields of row (0, 0) at 260 + 88 = 348 for
    // the capacity and 276 + 88 = 364 for the diameter.
    fat(&r, 348) = 490.3325f;   // row (0, 1)
    fat(&r, 364) = 0.0009f;     // its diameter: not in use
  }
  zcmft.plst[0].type_no[0] = 1;
  zcmft.plst[1].type_no[0] = 0;
  ftcv_plst(1);
  FtpilRecord& r = zcmft.plst[0];
  // Direction 1 divides, each field by its own factor: 98.0665 / 9.80665 = 10 at byte 220, but
  // 98.0665 / 98.0665 = 1 for the modulus at byte 288.
  EXPECT_FLOAT_EQ(fat(&r, 220), 10.f);
  EXPECT_FLOAT_EQ(fat(&r, 260), 50.f);
  EXPECT_FLOAT_EQ(fat(&r, 288), 1.f);
  EXPECT_EQ(fat(&r, 276), 400.f);
  EXPECT_EQ(fat(&r, 348), 490.3325f);
  FtpilRecord& off = zcmft.plst[1];
  EXPECT_EQ(fat(&off, 220), 98.0665f);
  EXPECT_EQ(fat(&off, 260), 490.3325f);
}

TEST_F(Ftcv, SectionResultsSettingsAndGroups) {
  records(F_K_PSAN, 1);
  zcmft.psan.resize(1);
  KPsanRecord& p = zcmft.psan[0];
  // The unit of the value in a column follows the pile type of that column. Type 2 makes byte 268
  // a stress (factor 0.0980665), type 4 makes its neighbour at byte 272 a force (factor 9.80665),
  // although both start at 100.
  p.pile_type[0] = 2;
  p.pile_type[1] = 4;
  fat(&p, 268) = 100;
  fat(&p, 272) = 100;
  ftcv_psan(0);
  EXPECT_FLOAT_EQ(fat(&p, 268), 100 * kS);
  EXPECT_FLOAT_EQ(fat(&p, 272), 100 * kF);

  // These settings and the groups below are converted without any table record being written for
  // them, unlike the section results above.
  zcmft.kyopi.resize(1);
  fat(&zcmft.kyopi[0], 0) = 9.80665f;
  fat(&zcmft.kyopi[0], 4) = 4;
  ftcv_kyopi(1);
  EXPECT_EQ(fat(&zcmft.kyopi[0], 0), 1.0f);
  EXPECT_EQ(fat(&zcmft.kyopi[0], 4), 4.0f);

  zcmft.lbgrp.resize(kKisoGroups);
  fat(&zcmft.lbgrp[19], 1028) = 29.41995f;
  ftcv_lbgrp(1);
  EXPECT_FLOAT_EQ(fat(&zcmft.lbgrp[19], 1028), 3.f);
}

// node_count is read from the record and may hold any 16-bit value, so it has to be held within
// the node array: 131 converts 130 nodes, and zero or a negative count converts none.
TEST_F(Ftcv, DepthPointCountComesFromTheRecordAndStaysInside) {
  records(F_FTSIGX, 1);
  // One record per array, so a conversion past the record would leave the allocation.
  struct Case {
    int16_t count;
    int converted;
  } cases[] = {{131, 130}, {130, 130}, {5, 5}, {0, 0}, {-1, 0}, {-32768, 0}};
  for (const Case& c : cases) {
    zcmft.sigx.assign(1, FtsigRecord{});
    FtsigRecord& r = zcmft.sigx[0];
    r.node_count = c.count;
    // All three fields start at exactly the factor, so a converted one becomes exactly 1 and can
    // be compared without tolerance. depth must keep its value for every count, because it is a
    // length.
    for (FtsigNode& n : r.nodes) n.moment = n.shear = n.depth = 9.80665f;
    ftcv_sig(1);
    for (int k = 0; k < kFtsigNodes; ++k) {
      const float want = k < c.converted ? 1.f : 9.80665f;
      ASSERT_EQ(r.nodes[k].moment, want) << c.count << " node " << k;
      ASSERT_EQ(r.nodes[k].shear, want) << c.count << " node " << k;
      ASSERT_EQ(r.nodes[k].depth, 9.80665f);
    }
  }
}

// The number of records converted is the smaller of the table's count and the array's size. The
// three parts try 3 against 1, 1 against 2, and 0 against 1, where nothing may change.
TEST_F(Ftcv, RecordCountOfTheTableButNeverBeyondTheArray) {
  records(F_S_KIHON, 3);
  zcmft.skihon.resize(1);  // fewer records than the table names
  zcmft.skihon[0].n_long = 9.80665f;
  ftcv_shon(1);
  EXPECT_EQ(zcmft.skihon[0].n_long, 1.f);

  records(F_FTS_SUI, 1);
  zcmft.ssui.resize(2);  // more records than the table names
  zcmft.ssui[0].kh_design = zcmft.ssui[1].kh_design = 9.80665f;
  ftcv_ssui(1);
  EXPECT_EQ(zcmft.ssui[0].kh_design, 1.f);
  EXPECT_EQ(zcmft.ssui[1].kh_design, 9.80665f);

  zcmft.outp.resize(1);  // the table has no record
  zcmft.outp[0].n_long = 9.80665f;
  ftcv_outp(1);
  EXPECT_EQ(zcmft.outp[0].n_long, 9.80665f);
}

// --- every routine: the listed fields and nothing else ----------------------------------

struct FieldRun {
  size_t offset;
  int count;
  float factor;
  // Distance in bytes from one float of the run to the next. 4 means adjacent floats; the depth
  // points use 36 to pick the same field out of each node.
  size_t step = 4;
};

// Expected fields of one record, by the conversion table of each record kind.
struct RoutineCase {
  const char* name;
  std::function<void()> prepare;        // fills the array (every float slot distinct)
  // Where a routine converts two arrays, their bytes are joined, and the record index runs on from
  // the first array into the second.
  std::function<std::vector<uint8_t>()> bytes;
  size_t record_size;
  // Takes the record index because the fields may depend on what prepare stored in that record,
  // such as its formula kind or node count.
  std::function<std::vector<FieldRun>(size_t record)> fields;
  // The argument is the direction passed on to the routine.
  std::function<void(int)> convert;
};

// Writes 1.5, 2.5, 3.5 and so on up to 1024.5, then starts again after 4096 bytes. The values are
// positive and above the diameter limits, so rows count as in use. Integer fields receive pieces
// of these floats too, so prepare must set the numbers that steer a conversion after calling this.
template <typename T>
void fill(std::vector<T>& v, size_t n) {
  v.resize(n);
  uint8_t* p = reinterpret_cast<uint8_t*>(v.data());
  for (size_t i = 0; i + 4 <= n * sizeof(T); i += 4) {
    const float x = 1.5f + static_cast<float>(i % 4096) * 0.25f;
    std::memcpy(p + i, &x, 4);
  }
}

// Expected runs of one pile master entry starting at byte base. The seven floats from 156 end at
// byte 183, just before the L/D limit at 184, which has no unit to convert. In each size row,
// bytes 328 and 332 (diameter and thickness) and the three floats from 360 are left out.
std::vector<FieldRun> entry_runs(size_t base) {
  std::vector<FieldRun> r = {{base + 140, 2, kS}, {base + 156, 7, kS}, {base + 304, 4, kA}};
  for (int row = 0; row < 10; ++row) {
    r.push_back({base + 336 + 80 * row, 6, kF});
    r.push_back({base + 372 + 80 * row, 5, kF});
  }
  return r;
}

std::vector<RoutineCase> routine_cases() {
  std::vector<RoutineCase> cases;
  cases.push_back({"ftcv_pmas",
                   [] {
                     // Every guideline and type block gets a non-zero number, so the expected runs
                     // can cover all entries of both sets.
                     for (auto* set : {&zcmft.pmas, &zcmft.pmas2}) {
                       fill(*set, kPileGuidelines);
                       for (PileMasterRecord& g : *set) {
                         g.guideline_no = 3;
                         for (PileTypeBlock& b : g.pile_types) b.pile_type_no = 2;
                       }
                     }
                   },
                   [] {
                     auto a = bytes_of(zcmft.pmas), b = bytes_of(zcmft.pmas2);
                     a.insert(a.end(), b.begin(), b.end());
                     return a;
                   },
                   sizeof(PileMasterRecord),
                   [](size_t) {
                     std::vector<FieldRun> r;
                     for (int t = 0; t < 8; ++t)
                       for (int e = 0; e < 20; ++e) {
                         // A type block is 56 bytes followed by 20 entries of 1288, hence 56 +
                         // 25760 = 25816; the record puts another 56 bytes before its first block.
                         auto x = entry_runs(56 + 25816 * t + 56 + 1288 * e);
                         r.insert(r.end(), x.begin(), x.end());
                       }
                     return r;
                   },
                   [](int m) { ftcv_pmas(m); }});
  cases.push_back({"ftcv_plst",
                   [] {
                     fill(zcmft.plst, 2);
                     for (FtpilRecord& r : zcmft.plst) r.type_no[0] = 2;
                   },
                   [] { return bytes_of(zcmft.plst); }, sizeof(FtpilRecord),
                   [](size_t) {
                     std::vector<FieldRun> r = {{220, 1, kF}};
                     for (int t = 0; t < 3; ++t)
                       for (int row = 0; row < 10; ++row) {
                         // Three types of ten rows each: 880 bytes per type and 88 per row, so the
                         // last row starts at 260 + 1760 + 792 = 2812.
                         const size_t b = 260 + 880 * t + 88 * row;
                         r.push_back({b, 2, kF});
                         r.push_back({b + 40, 2, kF});
                         r.push_back({b + 28, 1, kA});
                         r.push_back({b + 56, 1, kA});
                       }
                     return r;
                   },
                   [](int m) { ftcv_plst(m); }});
  cases.push_back({"ftcv_shon", [] { fill(zcmft.skihon, 2); }, [] { return bytes_of(zcmft.skihon); }, sizeof(SKihonRecord),
                   [](size_t) {
                     return std::vector<FieldRun>{{8, 1, kF},  {12, 4, kF}, {28, 3, kF},
                                             {40, 6, kF}, {64, 6, kF}, {112, 3, kF}};
                   },
                   [](int m) { ftcv_shon(m); }});
  cases.push_back({"ftcv_outp", [] { fill(zcmft.outp, 2); }, [] { return bytes_of(zcmft.outp); }, sizeof(FtoutpRecord),
                   [](size_t) {
                     return std::vector<FieldRun>{{24, 1, kF},  {32, 1, kF},   {36, 1, kF},   {40, 1, kF},
                                             {44, 1, kF},  {356, 1, kF},  {360, 1, kF},  {616, 10, kF},
                                             {576, 10, kS}};
                   },
                   [](int m) { ftcv_outp(m); }});
  cases.push_back({"ftcv_verp",
                   [] {
                     fill(zcmft.verp, 2);
                     // The two records differ in formula kind and variant, because some fields are
                     // converted only for certain combinations.
                     zcmft.verp[0].formula_kind = 6;
                     zcmft.verp[0].variant = 0;
                     zcmft.verp[1].formula_kind = 1;
                     zcmft.verp[1].variant = 2;
                   },
                   [] { return bytes_of(zcmft.verp); }, sizeof(FtverpRecord),
                   [](size_t rec) {
                     std::vector<FieldRun> r = {{2192, 1, kF}, {2292, 1, kF}, {104, 8, kF}, {2300, 3, kS}};
                     // With kind 6 and variant 0, byte 88 and the 64 floats from 1160 are
                     // converted as well; with kind 1 and variant 2 they must stay as they are.
                     if (rec == 0) {
                       r.push_back({88, 1, kF});
                       r.push_back({1160, 64, kF});
                     }
                     return r;
                   },
                   [](int m) { ftcv_verp(m); }});
  cases.push_back({"ftcv_ssui", [] { fill(zcmft.ssui, 2); }, [] { return bytes_of(zcmft.ssui); }, sizeof(FtsSuiRecord),
                   [](size_t) {
                     return std::vector<FieldRun>{{92, 1, kF},  {96, 1, kF},  {140, 1, kF}, {276, 1, kF},
                                             {316, 8, kF}, {380, 8, kF}, {444, 8, kF}, {476, 8, kF},
                                             {508, 8, kF}, {572, 8, kF}, {348, 4, kA}};
                   },
                   [](int m) { ftcv_ssui(m); }});
  cases.push_back({"ftcv_sig",
                   [] {
                     for (auto* a : {&zcmft.sigx, &zcmft.sigy}) {
                       fill(*a, 2);
                       (*a)[0].node_count = 130;
                       (*a)[1].node_count = 3;
                     }
                   },
                   [] {
                     auto a = bytes_of(zcmft.sigx), b = bytes_of(zcmft.sigy);
                     a.insert(a.end(), b.begin(), b.end());
                     return a;
                   },
                   sizeof(FtsigRecord),
                   [](size_t rec) {
                     // Records 0 and 1 come from sigx, 2 and 3 from sigy, so an even index is a
                     // first record with 130 nodes and an odd one a second record with 3.
                     const int n = rec % 2 == 0 ? 130 : 3;
                     return std::vector<FieldRun>{{20, n, kF, 36}, {24, n, kF, 36}};
                   },
                   [](int m) { ftcv_sig(m); }});
  cases.push_back({"ftcv_kyopi", [] { fill(zcmft.kyopi, 1); }, [] { return bytes_of(zcmft.kyopi); }, sizeof(FtkyopiRecord),
                   [](size_t) { return std::vector<FieldRun>{{0, 1, kF}, {8, 1, kF}}; }, [](int m) { ftcv_kyopi(m); }});
  cases.push_back({"ftcv_lbgrp", [] { fill(zcmft.lbgrp, kKisoGroups); }, [] { return bytes_of(zcmft.lbgrp); },
                   sizeof(PileListGroup), [](size_t) { return std::vector<FieldRun>{{1028, 2, kF}}; },
                   [](int m) { ftcv_lbgrp(m); }});
  cases.push_back({"ftcv_psan",
                   [] {
                     fill(zcmft.psan, 2);
                     for (KPsanRecord& r : zcmft.psan) {
                       // Types 7 and 4 around a type 1 in the middle column make the factors of
                       // the type-dependent fields change from column to column.
                       r.pile_type[0] = 7;
                       r.pile_type[1] = 1;
                       r.pile_type[2] = 4;
                     }
                   },
                   [] { return bytes_of(zcmft.psan); }, sizeof(KPsanRecord),
                   [](size_t) {
                     std::vector<FieldRun> r = {{64, 1, kA}, {68, 1, kA}, {96, 1, kS}, {1044, 1, kS}};
                     for (size_t j = 0; j < 3; ++j) {
                       for (size_t b : {72, 84, 148, 160, 172, 208, 220, 232}) r.push_back({b + 4 * j, 1, kS});
                       r.push_back({508 + 4 * j, 1, kF});
                       r.push_back({1024 + 4 * j, 1, kF});
                     }
                     for (size_t j = 0; j < 2; ++j) {
                       r.push_back({1036 + 4 * j, 1, kS});
                       for (size_t k = 0; k < 3; ++k) {
                         for (size_t b : {184, 340, 364, 1096}) r.push_back({b + 12 * j + 4 * k, 1, kS});
                         for (size_t b : {484, 1000}) r.push_back({b + 12 * j + 4 * k, 1, kF});
                         // Only column 1 holds a type whose values are stresses (type 1); columns
                         // 0 and 2 hold types 7 and 4, whose values are forces.
                         for (size_t b : {244, 268, 292, 316}) r.push_back({b + 12 * j + 4 * k, 1, k == 1 ? kS : kF});
                       }
                       // Each of these blocks holds 2 * 4 * 3 floats, 96 bytes, which is why the
                       // starting offsets are 96 apart.
                       for (size_t l = 0; l < 4; ++l)
                         for (size_t m = 0; m < 3; ++m)
                           for (size_t b : {520, 616, 712, 808, 904}) r.push_back({b + 48 * j + 12 * l + 4 * m, 1, kF});
                       for (size_t m = 0; m < 2; ++m) r.push_back({1048 + 8 * j + 4 * m, 1, kS});
                     }
                     return r;
                   },
                   [](int m) { ftcv_psan(m); }});
  // ftcv_dkiso is handed its record instead of finding it in zcmft. Being static, the vector
  // outlives this function, and the lambdas stored in the returned cases can use it without
  // capturing it.
  static std::vector<TDkisoRecord> design;
  cases.push_back({"ftcv_dkiso", [] { fill(design, 1); }, [] { return bytes_of(design); }, sizeof(TDkisoRecord),
                   [](size_t) {
                     std::vector<FieldRun> r = {{16, 1, kF},  {24, 1, kF},   {64, 2, kF},   {96, 2, kF},
                                                {104, 8, kF}, {136, 2, kF},  {144, 8, kF},  {176, 2, kF},
                                                {184, 8, kF}, {2536, 10, kF}, {2576, 10, kF}, {88, 2, kS},
                                                {2456, 20, kS}};
                     for (size_t b : {216, 296, 776, 856, 936, 1016, 1096, 1576, 1656, 1736, 1816, 1896, 1976, 2376})
                       r.push_back({b, 20, kF});
                     return r;
                   },
                   [](int m) { ftcv_dkiso(m, design[0]); }});
  return cases;
}

TEST_F(Ftcv, EveryRoutineConvertsItsFieldsOnlyAndRoundTrips) {
  // The routines for these tables take their count from the table, and the cases fill two records
  // per array. Without the two table records they would convert nothing.
  for (int16_t t : {F_FTPIL, F_S_KIHON, F_FTOUTP, F_FTVERP, F_FTS_SUI, F_FTSIGX, F_FTSIGY, F_K_PSAN}) records(t, 2);
  for (const RoutineCase& c : routine_cases()) {
    SCOPED_TRACE(c.name);
    // Drops the arrays of the previous case before prepare fills those of this one.
    zcmft_reset();
    c.prepare();
    const std::vector<uint8_t> before = c.bytes();
    c.convert(2);
    ASSERT_EQ(c.bytes(), before) << "direction 2 changes nothing";
    c.convert(1);
    std::vector<uint8_t> after = c.bytes();
    const size_t records = before.size() / c.record_size;
    std::vector<uint8_t> expect = before;
    // Starts from the bytes before the conversion and divides only the listed fields, so a field
    // converted by mistake shows up just as one that was missed.
    for (size_t i = 0; i < records; ++i)
      for (const FieldRun& r : c.fields(i))
        for (int n = 0; n < r.count; ++n) {
          // For example, node 2 of record 1 in ftcv_sig lies at one record size + 20 + 2 * 36,
          // that is 92 bytes into the second record.
          const size_t off = i * c.record_size + r.offset + n * r.step;
          float v;
          std::memcpy(&v, &before[off], 4);
          // The result is compared byte for byte, so the routine must round as this float division
          // does; multiplying by the reciprocal could differ in the last bit.
          v /= r.factor;
          std::memcpy(&expect[off], &v, 4);
        }
    size_t mismatches = 0;
    // Stops after five differing bytes, so that one wrong offset does not flood the output.
    for (size_t i = 0; i < after.size() && mismatches < 5; ++i)
      if (after[i] != expect[i]) {
        ADD_FAILURE() << "byte " << i % c.record_size << " of record " << i / c.record_size;
        ++mismatches;
      }
    c.convert(0);
    const std::vector<uint8_t> back = c.bytes();
    for (size_t i = 0; i + 4 <= back.size(); i += 4) {
      float a, b;
      std::memcpy(&a, &back[i], 4);
      std::memcpy(&b, &before[i], 4);
      // Dividing and multiplying again may miss the start value by a rounding step, hence the
      // relative tolerance of 2e-7. Identical bytes are accepted first, which also covers integer
      // fields whose bits do not form a usable float.
      if (std::memcmp(&a, &b, 4) != 0 && std::fabs(a - b) > std::fabs(b) * 2e-7f) {
        ADD_FAILURE() << "round trip at byte " << i % c.record_size;
        break;
      }
    }
  }
}

}  // namespace
