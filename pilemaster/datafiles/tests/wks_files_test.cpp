// The pile master program's record-file build and its workspace access to the masters.
#include "pilemaster/datafiles/wks_files.h"

#include <sys/stat.h>

#include <filesystem>

#include "common/platform/fault.h"
#include "common/platform/process.h"
#include "pilemaster/datafiles/tests/pm_fixture.h"

namespace {

using pm_test::PileFiles;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

// Record kinds the workspace tests work on: 296 is FTPMAS.DAT in a project folder, 532 is
// FTPMAS2.DAT in the shared masters folder (folder 0).
constexpr int kPmas = 296, kPmas2 = 532;
// Bytes in one record of either kind. Behind the 32-byte header, record r starts at 32 + r *
// kWksRec.
constexpr int kWksRec = 206584;

// A plain TEST without the fixture, so it must put the library's own build and hooks back itself
// before it ends.
TEST(F4Build, RecordSizesOfThisBuild) {
  af_init_f4();
  const struct {
    int kind, size;
  } cases[] = {{99, 348}, {275, 180}, {52, 140}, {54, 116}, {265, 60}, {281, 52}, {305, 40}, {307, 2852},
               {310, 164}, {318, 664}, {350, 2852}, {403, 292}, {467, 1236}, {468, 1236}, {469, 1236},
               {480, 12}, {481, 12}, {296, 206584}, {532, 206584}, {20, 504}, {560, 4}, {40, 0}};
  for (const auto& c : cases) EXPECT_EQ(af_rsize(c.kind), c.size) << c.kind;
  int differ = 0;
  // This build may change record sizes only: each kind's name and header word must equal the base
  // table's, and the kinds whose size differs are counted.
  for (int k = 0; k < kAfKindCount; ++k) {
    EXPECT_STREQ(af_kinds_f4().kinds[k].name, af_kinds_base().kinds[k].name);
    EXPECT_EQ(af_kinds_f4().kinds[k].header_word, af_kinds_base().kinds[k].header_word);
    differ += af_kinds_f4().kinds[k].record_size != af_kinds_base().kinds[k].record_size;
  }
  EXPECT_EQ(differ, 17);
  af_use_build(nullptr);
  af_init();
  // Kind 52 is 140 bytes in this build and 116 in the base one, so this value shows that the base
  // table is back in use.
  EXPECT_EQ(af_rsize(52), 116);
  af_reset();
  storage_reset_hooks();
}

TEST_F(PileFiles, NewProjectMasterIsCreatedEmpty) {
  CaptureStdout();
  EXPECT_EQ(Wks_rcnt(kPmas), 0);
  const std::string out = GetCapturedStdout();
  const std::string file = std::string(kProject) + "FTPMAS.DAT";
  // The literal holds zero bytes, so its length is given explicitly. The 32-byte header is a count
  // of 0, a second word of 1, high byte first, and 24 zero bytes.
  EXPECT_EQ(get(file), std::string("\0\0\0\0\0\0\0\1", 8) + std::string(24, '\0'));
  struct stat st;
  ASSERT_EQ(stat((root_ + "/" + file).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  // The missing file is created in mode 1 and opened again in mode 0: three opens traced.
  const std::string one =
      "Wks_OPEN >0  zd005/FTPMAS.DAT   nam(null)!Wks_OPEN! >0  D:\\WORK\\/zd005/FTPMAS.DAT   nam(null)"
      "Wks_open( D:\\WORK\\zd005/FTPMAS.DAT )\n";
  // open_in traces the path once before it finds the file missing, once for the creating open, and
  // once in the nested open after the draft was moved in. The draft's own name is not traced.
  EXPECT_EQ(out, one + one + one);
  EXPECT_TRUE(af_is_open(kPmas, 5));
  EXPECT_EQ(af_bget(), 5);
}

TEST_F(PileFiles, InstallationLineAndSharedPaths) {
  const struct {
    const char* ini;
    const char* dir;
    const char* path;
  } cases[] = {
      {"C:\\ODRIX\r\n", nullptr, "C:/ODRIX/Zmast/FTPMAS2.DAT"},
      {"C:\\\\ODRIX\\\r\n", nullptr, "C:/ODRIX/Zmast/FTPMAS2.DAT"},
      {"C:ODRIX\n", nullptr, "C:/ODRIX/Zmast/FTPMAS2.DAT"},
      {"C:\\ODRIX\r\n", "E:\\M", "E:\\M/Zmast/FTPMAS2.DAT"},
      // Cut at 49 bytes: 3 of "C:\" and 46 of the folder.
      {"C:\\0123456789012345678901234567890123456789012345678901234567890\r\n", nullptr,
       "C:/0123456789012345678901234567890123456789012345/Zmast/FTPMAS2.DAT"},
  };
  // Wks_OPEN reads ODRIX4.INI again on every call, so rewriting it between opens is enough. In the
  // second case split_install skips both backslashes after "C:" and drops the one at the end,
  // which leaves "ODRIX".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    put("windows/ODRIX4.INI", c.ini);
    CaptureStdout();
    // Mode 1 skips the missing-file branch and its draft: the file is created, or emptied after an
    // earlier case, directly at its path.
    Wks_OPEN(kPmas2, 0, 1, c.dir);
    const std::string out = GetCapturedStdout();
    EXPECT_NE(out.find(std::string("Wks_OPEN !!!0  zd000/FTPMAS2.DAT  nam") + (c.dir ? c.dir : "(null)")),
              std::string::npos);
    EXPECT_NE(out.find(std::string("Wks_open( ") + c.path + " )\n"), std::string::npos) << out;
    af_close(kPmas2, 0);
  }
  // "Zmast" found the folder spelt "zmast".
  EXPECT_TRUE(has(std::string(kZmast) + "FTPMAS2.DAT"));
}

TEST_F(PileFiles, ConfigurationMissingCreatesNothing) {
  std::filesystem::remove(root_ + "/windows/ODRIX4.INI");
  af_bset(12);
  std::vector<char> buf(kWksRec * 6);
  // The open fails with -1 inside open_in; Wks_readnb puts folder 12 back and answers -3.
  EXPECT_EQ(Wks_readnb(kPmas2, 0, 0, buf.data(), 6, nullptr), -3);
  ASSERT_EQ(pm_test::g_boxes.size(), 1u);
  EXPECT_EQ(pm_test::g_boxes[0].caption, "確認");
  EXPECT_EQ(pm_test::g_boxes[0].text, "イニシャライズ出来ません");
  EXPECT_EQ(af_bget(), 12);
  af_bset(5);
  EXPECT_EQ(Wks_rcnt(kPmas), 0);
  EXPECT_EQ(Wks_writn(kPmas, 0, buf.data(), 1, nullptr), -3);
  // Wks_OPEN itself tells a configuration failure as -1; the reading and writing calls turn any
  // failed open into -3.
  EXPECT_EQ(Wks_OPEN(kPmas, 5, 0, nullptr), -1);
  EXPECT_EQ(pm_test::g_boxes.size(), 4u);  // every call tells it again
  // An INI whose line names no drive counts as missing.
  put("windows/ODRIX4.INI", "C\r\n");
  EXPECT_EQ(Wks_OPEN(kPmas, 5, 0, nullptr), -1);
  EXPECT_EQ(pm_test::g_boxes.size(), 5u);
  // The only .DAT file allowed below the root is the configuration file CRDIR.DAT, so none of the
  // failed calls may have made a master.
  for (const auto& e : std::filesystem::recursive_directory_iterator(root_))
    EXPECT_TRUE(e.path().extension() != ".DAT" || e.path().filename() == "CRDIR.DAT") << e.path();
}

TEST_F(PileFiles, DataRootMissingLooksBelowTheCurrentFolder) {
  // Unlike a missing ODRIX4.INI, a missing CRDIR.DAT is no error: the data root becomes empty and
  // the path relative, hence the change of the current folder below.
  std::filesystem::remove(root_ + "/c/ODRIX/CRDIR.DAT");
  std::filesystem::current_path(root_ + "/d/WORK");
  CaptureStdout();
  EXPECT_EQ(Wks_rcnt(kPmas), 0);
  const std::string out = GetCapturedStdout();
  // The first trace puts a slash between root and folder, so an empty root shows as "/zd005"; the
  // path really opened has no leading slash.
  EXPECT_NE(out.find("!Wks_OPEN! >0  /zd005/FTPMAS.DAT   nam(null)Wks_open( zd005/FTPMAS.DAT )\n"), std::string::npos);
  EXPECT_TRUE(has(std::string(kProject) + "FTPMAS.DAT"));
}

// Six records of kind 296 whose byte 0 (guideline_no, kept as it stands) is the record's index.
class SixRecords : public PileFiles {
 protected:
  void SetUp() override {
    PileFiles::SetUp();
    std::string recs(static_cast<size_t>(kWksRec) * 6, '\0');
    for (int i = 0; i < 6; ++i) recs[static_cast<size_t>(i) * kWksRec] = static_cast<char>(i);
    put(std::string(kProject) + "FTPMAS.DAT", record_file(6, recs));
    // The filler 0x55 differs from every index byte, so a record that was not read cannot pass for
    // one that was.
    buf_.assign(static_cast<size_t>(kWksRec) * 6, 0x55);
  }
  std::vector<uint8_t> buf_;
};

TEST_F(SixRecords, ReadsAndWritesByTheCountRules) {
  const std::string before = get(std::string(kProject) + "FTPMAS.DAT");
  CaptureStdout();
  // The count is 6, so record 6 would append, but 7 would leave a gap and is refused.
  EXPECT_EQ(Wks_writn(kPmas, 7, buf_.data(), 1, nullptr), -2);
  EXPECT_NE(GetCapturedStdout().find("=== ERROR === af_writn(-2) no[296] シーク位置\n"), std::string::npos);
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), before);

  // Six records are asked for from record 4, but only 4 and 5 are left, so 2 come back.
  EXPECT_EQ(Wks_readnb(kPmas, 5, 4, buf_.data(), 6, nullptr), 2);
  EXPECT_EQ(buf_[0], 4);
  EXPECT_EQ(buf_[kWksRec], 5);
  CaptureStdout();
  // A position equal to the count is outside the file for a read, although a write there appends.
  EXPECT_EQ(Wks_readnb(kPmas, 5, 6, buf_.data(), 1, nullptr), -2);
  EXPECT_NE(GetCapturedStdout().find("=== ERROR === af_readnb(-2) no[296] シーク位置\n"), std::string::npos);
  // Here -1 is the normal answer to a header read, not a failure. The count arrives in the
  // machine's byte order.
  EXPECT_EQ(Wks_readnb(kPmas, 5, -1, buf_.data(), 1, nullptr), -1);
  EXPECT_EQ(reinterpret_cast<int32_t*>(buf_.data())[0], 6);
  EXPECT_EQ(Wks_readnb(kPmas, 5, 0, buf_.data(), 0, nullptr), -4);
  EXPECT_EQ(Wks_readnb(kPmas, 5, 0, nullptr, 1, nullptr), -6);
  EXPECT_EQ(Wks_writn(kPmas, 0, buf_.data(), 0, nullptr), -4);
  EXPECT_EQ(Wks_writn(kPmas, 0, nullptr, 1, nullptr), -6);

  // An overwrite that runs past the count raises it; the buffer is unchanged by the write.
  std::vector<uint8_t> two(static_cast<size_t>(kWksRec) * 2, 0);
  two[52] = 7;  // guideline_flag, a swapped word
  const std::vector<uint8_t> kept = two;
  // Records 5 and 6 are written: 5 is overwritten, 6 is new, and the count goes from 6 to 7.
  EXPECT_EQ(Wks_writn(kPmas, 5, two.data(), 2, nullptr), 2);
  EXPECT_EQ(two, kept);
  EXPECT_EQ(af_rcnt(kPmas), 7);
  // Record -2 appends.
  EXPECT_EQ(Wks_writn(kPmas, -2, two.data(), 1, nullptr), 1);
  EXPECT_EQ(af_rcnt(kPmas), 8);
  EXPECT_EQ(af_close(kPmas, 5), 0);
  const std::string after = get(std::string(kProject) + "FTPMAS.DAT");
  ASSERT_EQ(after.size(), 32u + 8u * kWksRec);
  EXPECT_EQ(after.substr(0, 4), std::string("\0\0\0\x08", 4));
  // The word 7 set at byte 52 in memory is stored high byte first, while the comparison with kept
  // shows that the caller's buffer was not left swapped.
  EXPECT_EQ(after.substr(32 + 5 * kWksRec + 52, 4), std::string("\0\0\0\x07", 4));
}

// A whole master saved: the same bytes as written in place; a save the disk does not take is
// told, and the master stays as it was with no draft left beside it.
TEST_F(SixRecords, ASaveReplacesTheMasterOnlyWhenWrittenWhole) {
  const std::string file = std::string(kProject) + "FTPMAS.DAT";
  const std::string before = get(file);
  buf_[52] = 7;
  // The in-place write gives the reference bytes; the old master is then put back so that Wks_save
  // starts from the same contents.
  ASSERT_EQ(Wks_writn(kPmas, 0, buf_.data(), 6, nullptr), 6);
  ASSERT_EQ(af_close(kPmas, 5), 0);
  const std::string in_place = get(file);
  put(file, before);

  EXPECT_EQ(Wks_save(kPmas, 5, buf_.data(), 6, nullptr), 6);
  EXPECT_EQ(get(file), in_place);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/" + file + ".NEW"));
  EXPECT_FALSE(af_is_open(kPmas, 5));
  EXPECT_TRUE(pm_test::g_boxes.empty());

  put(file, before);
  // Every write to /dev/full fails for lack of space, so the copy into the draft fails before the
  // master is touched.
  std::filesystem::create_symlink("/dev/full", root_ + "/" + file + ".NEW");
  EXPECT_EQ(Wks_save(kPmas, 5, buf_.data(), 6, nullptr), -5);
  EXPECT_EQ(get(file), before);
  // The link itself is tested, since exists would follow it to the device.
  EXPECT_FALSE(std::filesystem::is_symlink(root_ + "/" + file + ".NEW"));
  ASSERT_EQ(pm_test::g_boxes.size(), 1u);
  EXPECT_EQ(pm_test::g_boxes[0].text, "FTPMAS.DAT を書き込めません\nディスクの空きがありません\nファイルは元のままです");
  EXPECT_EQ(af_bget(), 5);
}

// Under VERTA_SYNC=1 a wait for the disk that fails before the draft takes the master's place
// (injected at the first one) stops the save: it is told, the master stays as it was and no
// draft is left.
TEST_F(SixRecords, AFailedWaitForTheDiskStopsTheSave) {
  const std::string file = std::string(kProject) + "FTPMAS.DAT";
  const std::string before = get(file);
  buf_[52] = 7;
  setenv("VERTA_SYNC", "1", 1);
  plat::fault_set(plat::FaultKind::sync, 1);
  EXPECT_EQ(Wks_save(kPmas, 5, buf_.data(), 6, nullptr), -5);
  // Without this check the test could not tell an injected failure from some other cause of -5.
  EXPECT_GT(plat::fault_failed(), 0) << "no wait for the disk was failed";
  // The fault setting and the environment variable belong to the whole process, so both are
  // cleared before the remaining checks.
  plat::fault_set(plat::FaultKind::none, 0);
  unsetenv("VERTA_SYNC");
  EXPECT_EQ(get(file), before);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/" + file + ".NEW"));
  ASSERT_EQ(pm_test::g_boxes.size(), 1u);
  EXPECT_EQ(pm_test::g_boxes[0].text.rfind("FTPMAS.DAT を書き込めません\n", 0), 0u) << pm_test::g_boxes[0].text;
  EXPECT_NE(pm_test::g_boxes[0].text.find("\nファイルは元のままです"), std::string::npos);
  EXPECT_EQ(plat::exit_code(), 2);
}

TEST_F(SixRecords, ReadOfAnotherFolderKeepsTheCurrentOne) {
  // Folder 12 is neither of the folders read below, so a current folder left changed by either
  // read would show.
  af_bset(12);
  EXPECT_EQ(Wks_readnb(kPmas2, 0, 0, buf_.data(), 6, nullptr), -3);  // no shared master yet
  EXPECT_EQ(af_bget(), 12);
  EXPECT_FALSE(has(std::string(kZmast) + "FTPMAS2.DAT"));  // and none was made
  EXPECT_EQ(Wks_readnb(kPmas, 5, 0, buf_.data(), 6, nullptr), 6);
  EXPECT_EQ(af_bget(), 12);
  // Byte 0 of the fourth record, at 3 * 206584 = 619752, holds its index.
  EXPECT_EQ(buf_[3 * static_cast<size_t>(kWksRec)], 3);
  EXPECT_TRUE(af_is_open(kPmas, 5));
}

TEST_F(PileFiles, StartingAgainClosesEverything) {
  Wks_rcnt(kPmas);
  ASSERT_TRUE(af_is_open(kPmas, 5));
  CaptureStdout();
  af_init_f4();
  GetCapturedStdout();
  EXPECT_FALSE(af_is_open(kPmas, 5));
  EXPECT_EQ(af_bget(), 0);
}

TEST_F(PileFiles, OnDemandReadOpenIsNoted) {
  // The library's on-demand open looks for "ad005" relative to the current folder, not through the
  // configuration files.
  std::filesystem::current_path(root_);
  std::filesystem::create_directories(root_ + "/ad005");
  put("ad005/FTOUTP.DAT", record_file(2, std::string(2 * 180, '\0')));
  char rec[180];
  CaptureStdout();
  EXPECT_EQ(af_read(275, 1, rec), 1);
  EXPECT_EQ(GetCapturedStdout(), "OPOPOPOPOPOPOPOPO\n");
  // A file of kind 275 made by this program holds 180-byte records.
  EXPECT_EQ(af_writn(275, 2, rec, 1), 1);
  af_close(275, 5);
  EXPECT_EQ(get("ad005/FTOUTP.DAT").size(), 32u + 3 * 180);
}

}  // namespace
