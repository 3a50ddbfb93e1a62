// This build's unit conversion after reads and its byte layouts.
#include <cstring>
#include <string>
#include <vector>

#include "common/storage/af_units.h"
#include "pilemaster/datafiles/tests/pm_fixture.h"

namespace {

using pm_test::SetFiles;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

class F4Units : public SetFiles {
 protected:
  void TearDown() override {
    af_fcv_reset();
    SetFiles::TearDown();
  }
  static std::vector<uint8_t> record(int kind) { return std::vector<uint8_t>(static_cast<size_t>(af_rsize(kind)), 0); }
  template <typename T>
  static void put_at(std::vector<uint8_t>& r, size_t at, T v) {
    std::memcpy(&r[at], &v, sizeof v);
  }
  template <typename T>
  static T get_at(const std::vector<uint8_t>& r, size_t at) {
    T v;
    std::memcpy(&v, &r[at], sizeof v);
    return v;
  }
  // Converts one record of the kind with the switch on; the hook's result.
  static int convert(int kind, std::vector<uint8_t>& r) { return af_fcv_si_f4(kind, 1, r.data(), 0); }
  // The index of this build's layout made for a file.
  static int layout_of(const char* name) {
    const LayoutSet& s = cnv_layouts_f4();
    for (int i = 0; i < s.count; ++i)
      if (std::strcmp(s.layouts[i].file_name, name) == 0) return i;
    return -1;
  }
};

TEST_F(F4Units, SwitchedOffReadsAsStored) {
  std::string conc(104, '\0'), com1(184, '\0');
  const int16_t strength = 210;
  const float f = 2.0f;
  std::memcpy(&conc[72], &strength, 2);
  std::memcpy(&com1[112], &f, 4);
  kind_file(0, conc);
  kind_file(21, com1);
  std::vector<uint8_t> r = record(0);
  ASSERT_EQ(af_read(0, 0, r.data()), 0);
  EXPECT_EQ(get_at<int16_t>(r, 72), 210);
  std::vector<uint8_t> c = record(21);
  ASSERT_EQ(af_read(21, 0, c.data()), 0);
  EXPECT_EQ(get_at<float>(c, 112), 2.0f);
  EXPECT_EQ(af_fcv_si_f4(0, 1, r.data(), 0), 0);
  EXPECT_EQ(get_at<int16_t>(r, 72), 210);
  // Switched on, the read path converts with this build's rules.
  af_setfcv_si(1);
  ASSERT_EQ(af_read(21, 0, c.data()), 0);
  EXPECT_FLOAT_EQ(get_at<float>(c, 112), 20.0f);
}

TEST_F(F4Units, RulesWithTheSwitchOn) {
  af_setfcv_si(1);
  const struct {
    int kind;
    size_t at;
    char type;  // s 16-bit, i 32-bit, f float
    double in, out;
  } cases[] = {
      {0, 72, 's', 210, 21},    {0, 72, 's', -30, -1},    {0, 72, 's', 0, 0},
      {19, 28, 'i', 3, 30},     {19, 28, 'i', -1, -9},    {2, 24, 'f', 1.5, 147.0},
      {21, 112, 'f', 2.0, 20.0}, {121, 36, 'f', 1.5, 15.0}, {125, 216, 'f', 1.0, 10.0},
      {132, 3968, 'f', 2.0, 20.0}, {222, 612, 'f', 1.0, 9.80665}, {369, 284, 'f', 1.0, 9.80665},
      {369, 672, 'f', 1.0, 9.80665}, {369, 688, 'f', 1.0, 0.980665}, {52, 26, 's', 7, 7},
      {54, 32, 's', 7, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.at << " " << c.in);
    std::vector<uint8_t> r = record(c.kind);
    if (c.type == 's') put_at(r, c.at, static_cast<int16_t>(c.in));
    if (c.type == 'i') put_at(r, c.at, static_cast<int32_t>(c.in));
    if (c.type == 'f') put_at(r, c.at, static_cast<float>(c.in));
    CaptureStdout();
    EXPECT_EQ(convert(c.kind, r), 1);
    GetCapturedStdout();
    switch (c.type) {
      case 's': EXPECT_EQ(get_at<int16_t>(r, c.at), c.out); break;
      case 'i': EXPECT_EQ(get_at<int32_t>(r, c.at), c.out); break;
      default: EXPECT_FLOAT_EQ(get_at<float>(r, c.at), static_cast<float>(c.out));
    }
  }
  // Kinds without a rule here, and the placeholder kinds whose rules are made for longer
  // records than their own, are left alone.
  for (int kind : {552, 553, 554, 600, 296}) {
    std::vector<uint8_t> r(static_cast<size_t>(af_rsize(kind)), 0x11);
    const std::vector<uint8_t> before = r;
    EXPECT_EQ(af_fcv_si_f4(kind, 1, r.data(), 0), 1) << kind;
    EXPECT_EQ(r, before) << kind;
  }
}

TEST_F(F4Units, GuardedRules) {
  af_setfcv_si(1);
  // Kind 81: the 16-bit value at 36 converts when its count at 24 is 1 to 20.
  for (int16_t guard : {20, 0, 21}) {
    std::vector<uint8_t> r = record(81);
    put_at<int16_t>(r, 24, guard);
    put_at<int16_t>(r, 36, 3);
    convert(81, r);
    EXPECT_EQ(get_at<int16_t>(r, 36), guard == 20 ? 30 : 3) << guard;
  }
  // Kind 60: the float at 8 for a first byte of 10 or 11 only.
  for (int8_t type : {10, 11, 12, 9}) {
    std::vector<uint8_t> r = record(60);
    r[0] = static_cast<uint8_t>(type);
    put_at(r, 8, 1.0f);
    convert(60, r);
    EXPECT_FLOAT_EQ(get_at<float>(r, 8), type == 10 || type == 11 ? 9.80665f : 1.0f) << int{type};
  }
  // Kind 51: a position whose type byte is 7 to 9 converts only its third value.
  for (uint8_t type : {8, 0}) {
    std::vector<uint8_t> r = record(51);
    r[2] = type;
    for (size_t at : {16, 28, 40, 20}) put_at(r, at, 1.0f);
    convert(51, r);
    EXPECT_FLOAT_EQ(get_at<float>(r, 40), 10.0f);
    EXPECT_FLOAT_EQ(get_at<float>(r, 16), type == 8 ? 1.0f : 10.0f);
    EXPECT_FLOAT_EQ(get_at<float>(r, 28), type == 8 ? 1.0f : 10.0f);
    EXPECT_FLOAT_EQ(get_at<float>(r, 20), 10.0f);  // the second position's type byte is 0
  }
  // Kind 369: the flag byte at 786 chooses the fields of the second set.
  for (int8_t flag : {2, 0}) {
    std::vector<uint8_t> r = record(369);
    r[786] = static_cast<uint8_t>(flag);
    put_at(r, 248, 1.0f);
    put_at<int16_t>(r, 36 + 388, 100);
    convert(369, r);
    EXPECT_FLOAT_EQ(get_at<float>(r, 248), flag == 2 ? 1.0f : 9.80665f);
    EXPECT_EQ(get_at<int16_t>(r, 36 + 388), flag == 2 ? 9 : 100);
  }
}

TEST_F(F4Units, CountTraceLines) {
  af_setfcv_si(1);
  std::vector<uint8_t> r(3 * 48, 0);
  put_at(r, 48 + 4, 1.0f);
  CaptureStdout();
  EXPECT_EQ(af_fcv_si_f4(121, 3, r.data(), 0), 1);
  const std::string out = GetCapturedStdout();
  EXPECT_EQ(out,
            "SI_CONV========(1)\nNNNN===[0]\n===(9)===\n===(10)===\nNNNN===[1]\n===(9)===\n===(10)===\n"
            "NNNN===[2]\n===(9)===\n===(10)===\nSI_CONV========(2)\n");
  EXPECT_FLOAT_EQ(get_at<float>(r, 48 + 4), 10.0f);
  CaptureStdout();
  af_fcv_si_f4(121, 0, r.data(), 0);
  EXPECT_EQ(GetCapturedStdout(), "SI_CONV========(1)\nSI_CONV========(2)\n");
}

TEST_F(F4Units, LayoutCheck) {
  const struct {
    const char* file;
    const char* text;
  } cases[] = {
      {"V8CONC.DAT", ""},
      {"TRCL.DAT", "EEEEEEEEEEE rsz[44] tt[52]\n"},
      {"V8CSC2.DAT", "EEEEEEEEEEE rsz[136] tt[140]\n"},
      {"V8BSL2.DAT", ""},
      {"V8CSD2.DAT", ""},
      {"V8SWL.DAT", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const int layout = layout_of(c.file);
    ASSERT_GE(layout, 0);
    CaptureStdout();
    EXPECT_EQ(cnv_check_layout(layout), 0);
    EXPECT_EQ(GetCapturedStdout(), c.text);
  }
  CaptureStdout();
  EXPECT_EQ(cnv_check_layout(-1), 0);
  EXPECT_EQ(cnv_check_layout(cnv_layouts_f4().count), 0);
  EXPECT_EQ(GetCapturedStdout(), "");
  // The longer section records and the placeholder kinds share the layouts made for them.
  const LayoutSet& s = cnv_layouts_f4();
  EXPECT_EQ(s.kind_layout[52], layout_of("V8CSC2.DAT"));
  EXPECT_EQ(s.kind_layout[554], layout_of("V8CSC2.DAT"));
  EXPECT_EQ(s.kind_layout[54], layout_of("V8CSD2.DAT"));
  EXPECT_EQ(s.kind_layout[99], layout_of("V8BSL2.DAT"));
  EXPECT_EQ(s.kind_layout[552], layout_of("V8BSL2.DAT"));
  EXPECT_EQ(s.count, cnv_layouts_base().count + 4);
}

TEST_F(F4Units, SwlRecordsInThisBuildsOrder) {
  std::vector<uint8_t> r(104);
  for (size_t i = 0; i < r.size(); ++i) r[i] = static_cast<uint8_t>(i);
  const std::vector<uint8_t> before = r;
  cnv_record(41, 104, 0, r.data());
  // Three 4-byte items at 92: reversed here (the other programs leave 88 to 103 alone).
  EXPECT_EQ(r[92], 95);
  EXPECT_EQ(r[95], 92);
  EXPECT_EQ(r[88], 88);   // skipped
  EXPECT_EQ(r[76], 79);   // the first of three 4-byte items after twenty-three 2-byte ones
  EXPECT_EQ(r[74], 75);
  cnv_record(41, 104, 0, r.data());
  EXPECT_EQ(r, before);
}

TEST_F(F4Units, LongerSectionRecordsReadWhole) {
  const struct {
    int kind, rsize;
  } cases[] = {{52, 140}, {54, 116}, {99, 348}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_EQ(af_rsize(c.kind), c.rsize);
    std::string recs(static_cast<size_t>(3 * c.rsize), '\0');
    for (size_t i = 0; i < recs.size(); ++i) recs[i] = static_cast<char>(i * 7);
    kind_file(c.kind, recs);
    std::vector<uint8_t> back(recs.size());
    ASSERT_EQ(af_readn(c.kind, 0, back.data(), 3), 3);
    EXPECT_EQ(std::string(back.begin(), back.end()), recs);
  }
}

}  // namespace
