// Tests of the installation paths, the current project, whole projects, the run log and
// the error list.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "common/platform/fault.h"
#include "common/platform/instance.h"
#include "common/storage/sav_copy.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_locks.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/project_id.h"
#include "common/tables/rcnt.h"

namespace storage_test {
namespace {

using Paths = StorageTest;

// The copies of a project's files made for real (the fixture records them only).
void copy_files_for_real() {
  StorageHooks h = storage_hooks();
  h.copy_file = sav_copy_quietly;
  storage_set_hooks(h);
}

TEST_F(Paths, InitReadsDriveFolderAndDataFolder) {
  EXPECT_STREQ(wfc_drive(), "C:");
  EXPECT_STREQ(wfc_folder(), "ODRIX4");
  EXPECT_STREQ(wfc_datadir(), "C:\\ODRIX4\\DATA\\");
  char windir[kWfcWindirSize];
  EXPECT_EQ(wfc_windir(windir), 0);
  EXPECT_STREQ(windir, "C:\\WINDOWS");

  struct Case {
    const char* line;
    const char* drive;
    const char* folder;
  } cases[] = {
      {"D:\\\\SUITE\\\r\n", "D:", "SUITE"},
      {"C:\\ODRIX5", "C:", "ODRIX5"},
      {"E:\\A\\B\\\\\n", "E:", "A\\B\\"},
      {"C:\\表\\\r\n", "C:", "表"},  // the second byte of 表 is a backslash
      {"C:\\表\r\n", "C:", "表"},
  };
  for (const Case& c : cases) {
    put("windows/ODRIX4.INI", c.line);
    EXPECT_EQ(wfc_init(), 1) << c.line;  // no CRDIR.DAT in that folder
    EXPECT_STREQ(wfc_drive(), c.drive);
    EXPECT_STREQ(wfc_folder(), c.folder);
    EXPECT_STREQ(wfc_datadir(), "");
  }
  EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Paths, InitWithoutTheConfigurationFile) {
  std::filesystem::remove(root_ + "/windows/ODRIX4.INI");
  EXPECT_EQ(wfc_init(), -1);
  EXPECT_STREQ(wfc_drive(), "C:");
  EXPECT_STREQ(wfc_folder(), "ODRIX4");
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0], "イニシャライズ出来ません");
}

// The rows a list must look at: those whose folder or deletion mark the data folder holds, in
// any case; names that only look alike are nobody's. A data folder that cannot be listed says
// nothing, and every row is looked at.
TEST_F(Paths, RowsInTheDataFolderAreThoseOfAFolderOrADeletionMark) {
  const std::string data = "c/ODRIX4/DATA/";
  struct Case {
    const char* name;
    int row;  // -1: none
  } cases[] = {
      {"zd001/WKIBO.DAT", 1}, {"ZD017/x", 17},   {"Zd999/x", 999},    {"DELETING.004", 4},   {"deleting.250", 250},
      {"zd030", 30},          {"zd1000/x", -1}, {"zd01/x", -1},      {"zd0a1/x", -1},       {"zd002.bak/x", -1},
      {"DELETING.005.OLD", -1}, {"DELETING.6", -1}, {"xzd007/x", -1}, {"DELETING.", -1},
  };
  for (const Case& c : cases) put(data + c.name, "");
  std::bitset<1000> rows;
  ASSERT_TRUE(wfc_rows_in_data_folder(rows));
  std::bitset<1000> want;
  for (const Case& c : cases)
    if (c.row >= 0) want.set(static_cast<size_t>(c.row));
  EXPECT_EQ(rows, want);

  std::filesystem::remove_all(root_ + "/c/ODRIX4/DATA");
  EXPECT_FALSE(wfc_rows_in_data_folder(rows));
  EXPECT_TRUE(rows.none());
}

TEST_F(Paths, RunLogOfEachProgram) {
  struct Case {
    WfcProgram program;
    const char* log;
  } cases[] = {{WfcProgram::input, "ZELVO.LOG"},      {WfcProgram::calculation, "ZELVO.LOG"},
               {WfcProgram::recognition, "YUSKO.LOG"}, {WfcProgram::output, "TRAMKO.LOG"},
               {WfcProgram::versionup, "ZELVO.LOG"}};
  wfc_select(7);
  for (const Case& c : cases) {
    std::filesystem::remove(root_ + "/c/ODRIX4/" + c.log);
    wfc_configure(c.program);
    EXPECT_EQ(wfc_log(nullptr), 0);
    EXPECT_EQ(wfc_log("first\n"), 0);
    EXPECT_EQ(wfc_logf("%s %d\n", "second", 2), 0);
    wfc_log_flush();
    EXPECT_EQ(get(std::string("c/ODRIX4/") + c.log),
              "Execute Compulate Number(7)\r\n(7) first\r\n(7) second 2\r\n")
        << c.log;
  }
  EXPECT_EQ(rec.traces.back(), "second 2\n");
  // A log that cannot be opened (by the next run) loses the entry.
  wfc_log_close();
  std::filesystem::remove(root_ + "/c/ODRIX4/ZELVO.LOG");
  std::filesystem::create_directories(root_ + "/c/ODRIX4/ZELVO.LOG");
  wfc_configure(WfcProgram::input);
  EXPECT_EQ(wfc_log("lost\n"), -1);
  EXPECT_EQ(wfc_log(nullptr), 0);
}

// The log is opened once and its lines are held until the end of a step, a child program's
// start or the program's end; the bytes are those of lines written one by one.
TEST_F(Paths, RunLogLinesAreHeldUntilAFlush) {
  const std::string header = "Execute Compulate Number(1)\r\n";
  const std::string lines = "(1) one\r\n(1) two 2\r\n";
  wfc_log(nullptr);
  wfc_log("one\n");
  wfc_logf("two %d\n", 2);
  EXPECT_EQ(get(kLog), header);
  wfc_close_all();  // a step's end
  EXPECT_EQ(get(kLog), header + lines);
  wfc_log("three\n");
  wfc_log(nullptr);  // a new log: the held line goes out before the file starts again
  EXPECT_EQ(get(kLog), header);
  // The program's end, also through a fatal exit, writes what is held; a forked copy of the
  // program does not write the parent's lines a second time.
  wfc_log("held\n");
  EXPECT_EXIT(std::exit(1), ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(get(kLog), header);
  EXPECT_EXIT(
      {
        wfc_log("own\n");
        std::exit(1);
      },
      ::testing::ExitedWithCode(1), "");
  EXPECT_EQ(get(kLog), header + "(1) own\r\n");
  wfc_log_flush();
  EXPECT_EQ(get(kLog), header + "(1) own\r\n(1) held\r\n");
}

// A line written after the program's log name changed goes to the new log; the lines held
// for the old one reach it first.
TEST_F(Paths, RunLogFollowsTheLogName) {
  std::filesystem::remove(root_ + "/c/ODRIX4/YUSKO.LOG");
  wfc_configure(WfcProgram::input);
  wfc_log(nullptr);
  wfc_log("one\n");
  wfc_configure(WfcProgram::recognition);
  wfc_log("two\n");
  wfc_configure(WfcProgram::calculation);  // the same log as the input program's
  wfc_log("three\n");
  wfc_log_flush();
  EXPECT_EQ(get(kLog), "Execute Compulate Number(1)\r\n(1) one\r\n(1) three\r\n");
  EXPECT_EQ(get("c/ODRIX4/YUSKO.LOG"), "(1) two\r\n");
}

TEST_F(Paths, CurrentProjectNumber) {
  EXPECT_EQ(wfc_curno(0), 1);  // no WBUK.DAT yet
  EXPECT_EQ(wfc_curno(12), 1);
  EXPECT_EQ(get("c/ODRIX4/DATA/WBUK.DAT"), "12");
  EXPECT_EQ(wfc_curno(0), 12);
  put("c/ODRIX4/DATA/WBUK.DAT", "300\r\n");
  EXPECT_EQ(wfc_curno(0), 300);
}

TEST_F(Paths, SettingTheDataFolderWritesItsFileAndMark) {
  wfc_select(3);
  std::filesystem::create_directories(root_ + "/d/WORK");
  EXPECT_EQ(wfc_setdir("D:\\WORK\\"), 0);
  EXPECT_STREQ(wfc_datadir(), "D:\\WORK\\");
  EXPECT_EQ(get("c/ODRIX4/CRDIR.DAT"), "D:\\WORK\\\r\n");
  EXPECT_EQ(get("d/WORK/ODRIX.WBD"), "D:\\WORK\\\r\n3\r\n");
  EXPECT_EQ(wfc_init(), 0);
  EXPECT_STREQ(wfc_datadir(), "D:\\WORK\\");
  // A folder that does not exist: the mark is skipped, the path still taken.
  EXPECT_EQ(wfc_setdir("D:\\NONE\\"), 0);
  EXPECT_STREQ(wfc_datadir(), "D:\\NONE\\");
}

TEST_F(Paths, SettingTheInstallationReplacesOnlyLineOne) {
  EXPECT_EQ(wfc_set_install("D:\\NEW\\"), 1);
  EXPECT_EQ(get("windows/ODRIX4.INI"), "D:\\NEW\\\r\n[WINDOW]\r\nw_zoom_x=0\r\n");
  EXPECT_EQ(wfc_set_install("C"), 1);
  EXPECT_EQ(get("windows/ODRIX4.INI"), "C:\\ODRIX\r\n[WINDOW]\r\nw_zoom_x=0\r\n");
  std::filesystem::remove(root_ + "/windows/ODRIX4.INI");
  EXPECT_EQ(wfc_set_install("C:\\ODRIX4\\"), 1);
  EXPECT_EQ(get("windows/ODRIX4.INI"), "C:\\ODRIX4\\\r\n");
  std::filesystem::remove(root_ + "/windows/ODRIX4.INI");
  std::filesystem::create_directories(root_ + "/windows/ODRIX4.INI");
  EXPECT_EQ(wfc_set_install("C:\\ODRIX4\\"), 0);
}

TEST_F(Paths, ErrorListLines) {
  struct Case {
    int16_t code, x, y, storey;
    const char* line;
  } cases[] = {
      {8006, 3, -5, 2, "8006 壁リストが無い\tリスト番号[3]\r\n\r\n"},
      {3001, 4, 7, 1, "3001 部材長が３mm以下です\tX方向 階[1] 通り[4] スパン[2]\r\n"},
      {3001, 5, 7, 1, "3001 部材長が３mm以下です\tY方向 階[1] 通り[3] スパン[3]\r\n"},
      {1001, -1, 4, 2, "1001 開口個数が多すぎます\t\r\n"},
      {22002, 0, 6, 3, "22002 柱が無いのに計算しようとしました\tX方向 階[3] 通り[6]\r\n"},
      {22002, 1, 6, 3, "22002 柱が無いのに計算しようとしました\tY方向 階[3] 通り[6]\r\n"},
      {3006, 5, 9, 2, "3006 床の節点数をオーヴァーした( 64 Point )\t階[2] X[2] Y[4]\r\n"},
      {9103, 2, 2, 1, "9103 梁だけでつながる部分が多すぎます\tX方向 階[1] 通り[2] スパン[1]\r\n"},
      {16000, -1, 0, 0, "16000 メモリーアロケートエラー\t\r\n"},
      {25000, -1, 0, 0, "25000 \t\r\n"},  // a code without a message of its own
  };
  std::string expected;
  for (const Case& c : cases) {
    EXPECT_EQ(wfc_error(c.code, c.x, c.y, c.storey), 0);
    expected += c.line;
    EXPECT_TRUE(logged("(1) ERROR....(" + std::to_string(c.code) + ")\r\n"));
  }
  EXPECT_EQ(table("CERR"), expected);

  // The recognition program keeps its own list.
  wfc_configure(WfcProgram::recognition);
  EXPECT_EQ(wfc_error(2001, -1, 0, 0), 0);
  EXPECT_EQ(table("JERR"), "2001 形状が３角形か直線です\t\r\n");
  EXPECT_EQ(wfc_clear_errors(), 0);
  EXPECT_FALSE(has(std::string(kProject) + "JERR.DAT"));
  EXPECT_TRUE(has(std::string(kProject) + "CERR.DAT"));
}

TEST_F(Paths, ErrorListFailures) {
  EXPECT_EQ(wfc_clear_errors(), 0);  // nothing to delete
  EXPECT_TRUE(logged("(1) filename=[C:\\ODRIX4\\DATA\\zd001\\CERR.DAT] errno=[2]\r\n"));
  wfc_select(5);  // no folder zd005
  EXPECT_EQ(wfc_error(1001, -1, 0, 0), -1);
  EXPECT_TRUE(logged("(5) wer file open error\r\n"));
  EXPECT_FALSE(logged("ERROR....(1001)"));
}

TEST_F(Paths, CreatingAProjectCopiesTheStandardMasters) {
  put("c/ODRIX4/zmast/MCONC.DAT", header_bytes("MCONC", 92, 1) + std::string(92, 'm'));
  put("c/ODRIX4/zmast/MTETSU.DAT", header_bytes("MTETSU", 52, 2) + std::string(104, 't'));
  put("c/ODRIX4/zmast/FTPMAS.DAT", "pile masters");
  StorageHooks h = storage_hooks();
  h.copy_file = sav_copy_file;
  storage_set_hooks(h);

  EXPECT_EQ(wfc_create_project(2), -1);  // most tables have no standard master
  EXPECT_EQ(wfc_state().project, 2);
  const std::string p2 = "c/ODRIX4/DATA/zd002/";
  EXPECT_EQ(get(p2 + "MCONC.DAT"), get("c/ODRIX4/zmast/MCONC.DAT"));
  EXPECT_EQ(get(p2 + "MTETSU.DAT"), get("c/ODRIX4/zmast/MTETSU.DAT"));
  EXPECT_EQ(get(p2 + "FTPMAS.DAT"), "pile masters");
  EXPECT_FALSE(has(p2 + "FTPMAS2.DAT"));
  // The others keep the empty table written when they were created.
  EXPECT_EQ(get(p2 + "WKIBO.DAT"), header_bytes("WKIBO", 76, 0));
  EXPECT_EQ(get(p2 + "BOX_OUTPUT.DAT").size(), 40u);
  EXPECT_TRUE(logged("(2) Copy Error\r\n"));
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(wfc_state().open_count, 0);
  EXPECT_EQ(wfc_rcnt(F_MTETSU), 2);
}

TEST_F(Paths, CreateAndCopyCallTheCopyHookForEveryTable) {
  EXPECT_EQ(wfc_create_project(4), 0);
  ASSERT_EQ(rec.copies.size(), 159u);
  EXPECT_EQ(rec.copies[0].first, "C:\\ODRIX4\\zmast\\RCNT.DAT");
  EXPECT_EQ(rec.copies[0].second, "C:\\ODRIX4\\DATA\\zd004\\RCNT.DAT");
  EXPECT_EQ(rec.copies[156].second, "C:\\ODRIX4\\DATA\\zd004\\BOX_OUTPUT.DAT");
  EXPECT_EQ(rec.copies[157].first, "C:\\ODRIX4\\zmast\\FTPMAS.DAT");
  EXPECT_EQ(rec.copies[158].first, "C:\\ODRIX4\\zmast\\FTPMAS2.DAT");

  // A copy goes through the target's staging folder, every file in the order of the tables.
  rec.copies.clear();
  EXPECT_EQ(wfc_copy_project(4, 999), 0);
  ASSERT_EQ(rec.copies.size(), 159u);
  EXPECT_EQ(rec.copies[6].first, "C:\\ODRIX4\\DATA\\zd004\\WKIBO.DAT");
  EXPECT_EQ(rec.copies[6].second, "C:\\ODRIX4\\DATA\\zd999\\STAGED\\WKIBO.DAT");
  EXPECT_EQ(rec.copies[158].second, "C:\\ODRIX4\\DATA\\zd999\\STAGED\\FTPMAS2.DAT");
  EXPECT_FALSE(logged("Copy Error"));
  // A file of the copied project that cannot be copied (a table or a pile master) stops the
  // copy: nothing of it stands, and the copy into an empty row leaves its creation's mark,
  // which the next listing takes away with the folder.
  for (const char* failing : {"KSLIST", "FTPMAS"}) {
    SCOPED_TRACE(failing);
    std::filesystem::remove_all(root_ + "/c/ODRIX4/DATA/zd999");
    put(std::string("c/ODRIX4/DATA/zd004/") + failing + ".DAT", "there");
    rec.copies.clear();
    rec.fail_copy_of = failing;
    EXPECT_EQ(wfc_copy_project(4, 999), -1);
    EXPECT_TRUE(logged("Copy Error"));
    EXPECT_FALSE(std::filesystem::exists(root_ + "/c/ODRIX4/DATA/zd999/STAGED"));
    EXPECT_TRUE(wfc_creation_unfinished(999));
  }
}

// A copy into a row whose folder is a link (to another row's project, or to a folder outside the
// data folder) is refused with a box, as a deletion of the row takes the link alone: nothing is
// written through it, and the project it leads to keeps its files and identity.
TEST_F(Paths, ACopyIntoARowWhoseFolderIsALinkIsRefused) {
  namespace fs = std::filesystem;
  copy_files_for_real();
  const std::string data = "c/ODRIX4/DATA/";
  put(data + "zd002/WKIBO.DAT", "project 2");
  put(data + "zd001/WKIBO.DAT", "project 1");
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  const std::string id = get(data + "zd001/PROJECT.ID");
  put("outside/WKIBO.DAT", "outside");
  for (const std::string& target : {std::string("zd001"), root_ + "/outside"}) {
    SCOPED_TRACE(target);
    fs::remove_all(root_ + "/" + data + "zd003");
    fs::create_directory_symlink(target, root_ + "/" + data + "zd003");
    rec.boxes.clear();
    EXPECT_EQ(wfc_copy_project(2, 3), -1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].rfind("zd003 にコピーできません\nフォルダがリンクです", 0), 0u) << rec.boxes[0];
    EXPECT_EQ(get(data + "zd001/WKIBO.DAT"), "project 1");
    EXPECT_EQ(get(data + "zd001/PROJECT.ID"), id);
    EXPECT_EQ(get("outside/WKIBO.DAT"), "outside");
    EXPECT_FALSE(has("outside/PROJECT.ID"));
    EXPECT_TRUE(fs::is_symlink(root_ + "/" + data + "zd003"));
  }
}

// A copy of a project that another program writes now (holding its lock, its journal open) is
// refused with a box naming that program, after the short wait for a writer that is ending;
// nothing is written into the target. Once the writer ended, the copy goes through.
TEST_F(Paths, ACopyOfAProjectAnotherProgramWritesIsRefused) {
  copy_files_for_real();
  const std::string data = "c/ODRIX4/DATA/";
  put(data + "zd002/WKIBO.DAT", "project 2");
  int ready[2], hold[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(hold), 0);
  const pid_t writer = fork();
  if (writer == 0) {
    close(hold[1]);
    wfc_reset();
    if (wfc_init() != 0 || !wfc_lock_project(2).empty()) _exit(1);
    wfc_select(2);
    Rcnt r{};
    wfc_writ(F_RCNT, 0, 1, &r);  // its journal begins and stays open
    wfc_flush();
    const char one = 1;
    if (write(ready[1], &one, 1) != 1) _exit(1);
    char c;
    if (read(hold[0], &c, 1) < 0) _exit(1);  // held until the test lets go
    _exit(0);
  }
  close(ready[1]);
  close(hold[0]);
  char c = 0;
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  rec.boxes.clear();
  EXPECT_EQ(wfc_copy_project(2, 3), -1);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].rfind("この物件は他のプログラム（", 0), 0u) << rec.boxes[0];
  EXPECT_NE(rec.boxes[0].find("）が使用中です\n"), std::string::npos) << rec.boxes[0];
  EXPECT_FALSE(has(data + "zd003/WKIBO.DAT"));
  close(hold[1]);
  int status = 0;
  waitpid(writer, &status, 0);
  close(ready[0]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  wfc_select(1);
  EXPECT_EQ(wfc_copy_project(2, 3), 0);
  EXPECT_EQ(get(data + "zd003/WKIBO.DAT"), "project 2");
}

// A mark written without an identity (by hand, or by a version before identities) never acts on
// a project that has one, though its folder's name and file number fit: the deletion mark is
// refused with a box and the project stays. And a copy killed at any of its calls leaves the row
// as it was, its identity too, or the copy whole under an identity of its own: the copy's
// identity lands with its files.
TEST_F(Paths, AMarkWithoutAnIdentityNeverActsAndACopysIdentityLandsWithIt) {
  namespace fs = std::filesystem;
  const std::string data = "c/ODRIX4/DATA/";
  put(data + "zd001/WKIBO.DAT", "project 1");
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  struct stat st;
  ASSERT_EQ(stat((root_ + "/" + data + "zd001").c_str(), &st), 0);
  put(data + "DELETING.001", "zd001\n" + std::to_string(st.st_ino) + "\n");
  rec.boxes.clear();
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_NE(rec.boxes[0].find("以前の版の削除の印です"), std::string::npos) << rec.boxes[0];
  EXPECT_EQ(get(data + "zd001/WKIBO.DAT"), "project 1");
  fs::remove(root_ + "/" + data + "DELETING.001");

  copy_files_for_real();
  put(data + "zd002/WKIBO.DAT", "project 2");
  put(data + "zd002/RCNT.DAT", "project 2 rcnt");
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(2)));
  const std::string id1 = get(data + "zd001/PROJECT.ID"), id2 = get(data + "zd002/PROJECT.ID");
  int copied = 0, kept = 0;
  for (int64_t at = 1;; at++) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    fs::remove_all(root_ + "/" + data + "zd002/STAGED");
    put(data + "zd002/WKIBO.DAT", "project 2");
    put(data + "zd002/RCNT.DAT", "project 2 rcnt");
    put(data + "zd002/PROJECT.ID", id2);
    const int status = in_child([at] {
      plat::fault_set(plat::FaultKind::kill, at);
      wfc_copy_project(1, 2);
      _exit(0);
    });
    if (!WIFSIGNALED(status)) break;
    wfc_stage_settle(wfc_project_dir(2));  // as the next opening
    const std::string id = get(data + "zd002/PROJECT.ID"), wkibo = get(data + "zd002/WKIBO.DAT");
    if (wkibo == "project 2") {
      kept++;
      EXPECT_EQ(id, id2);
      EXPECT_EQ(get(data + "zd002/RCNT.DAT"), "project 2 rcnt");
    } else {
      copied++;
      EXPECT_EQ(wkibo, "project 1");
      EXPECT_FALSE(has(data + "zd002/RCNT.DAT"));
      EXPECT_EQ(id.size(), 24u);
      EXPECT_NE(id, id1);
      EXPECT_NE(id, id2);
    }
  }
  EXPECT_GT(kept, 0);
  EXPECT_GT(copied, 0);
}

// A copy over another project replaces it whole: the copied project's files, and none of the
// other's that the copied project lacks; no staged or temporary file stays.
TEST_F(Paths, ACopyOverAnotherProjectLeavesNothingOfIt) {
  copy_files_for_real();
  const std::string data = "c/ODRIX4/DATA/";
  put(data + "zd001/WKIBO.DAT", "copied wkibo");
  put(data + "zd001/RCNT.DAT", "copied rcnt");
  put(data + "zd001/FTPMAS.DAT", "copied pile master");
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  put(data + "zd002/WKIBO.DAT", "other wkibo");
  put(data + "zd002/KICNT.DAT", "other kicnt");
  put(data + "zd002/FTPMAS2.DAT", "other pile master");
  put(data + "zd002/NOTES.TXT", "the user's");
  EXPECT_EQ(wfc_copy_project(1, 2), 0);
  std::set<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(root_ + "/" + data + "zd002"))
    left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{"FTPMAS.DAT", "NOTES.TXT", "PROJECT.ID", "RCNT.DAT", "WKIBO.DAT"}));
  EXPECT_EQ(get(data + "zd002/WKIBO.DAT"), "copied wkibo");
  EXPECT_EQ(get(data + "zd002/RCNT.DAT"), "copied rcnt");
  EXPECT_EQ(get(data + "zd002/FTPMAS.DAT"), "copied pile master");
  EXPECT_NE(get(data + "zd002/PROJECT.ID"), get(data + "zd001/PROJECT.ID"));
  EXPECT_FALSE(wfc_creation_unfinished(2));
}

// A deletion ended half way leaves its mark, and the project's backup (the same identity) is
// then copied back into the folder by hand: the mark is older than the files put back, so the
// next listing does not finish the deletion. The files stay, the mark is kept aside as
// DELETING.001.OLD, and the user is told which file. Left as the deletion left it, the folder
// is still deleted.
TEST_F(Paths, ADeletionMarkNeverDeletesAProjectRestoredByHand) {
  namespace fs = std::filesystem;
  const std::string data = "c/ODRIX4/DATA/", project = std::string(kProject);
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  const std::string id = get(project + "PROJECT.ID");
  put(project + "WKIBO.DAT", "project");
  put(project + "RCNT.DAT", "rcnt");
  const std::string mark = stopped_deletion_mark();
  ASSERT_FALSE(mark.empty()) << "no deletion left its mark";
  ASSERT_FALSE(has(project + "WKIBO.DAT"));
  // Left as the deletion left it (its mark the newest), the deletion is finished.
  put(data + "DELETING.001", mark);
  rec.boxes.clear();
  EXPECT_TRUE(wfc_deletion_unfinished(1));
  EXPECT_TRUE(rec.boxes.empty());
  // The backup copied back after the mark (which is an hour older than the files put back).
  put(project + "PROJECT.ID", id);
  put(project + "WKIBO.DAT", "project");
  put(project + "RCNT.DAT", "rcnt");
  fs::last_write_time(root_ + "/" + data + "DELETING.001", fs::file_time_type::clock::now() - std::chrono::hours(1));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  const std::string told = testing::internal::GetCapturedStderr();
  // Its line on standard error as the boxes that stop a program have it: UTF-8, after the name.
  EXPECT_EQ(told.rfind(plat::instance_name() + ": ", 0), 0u) << told;
  EXPECT_NE(told.find(reinterpret_cast<const char*>(u8"DELETING.001 の後に")), std::string::npos) << told;
  EXPECT_FALSE(has(data + "DELETING.001"));
  EXPECT_EQ(get(data + "DELETING.001.OLD"), mark);
  EXPECT_EQ(get(project + "WKIBO.DAT"), "project");
  EXPECT_EQ(get(project + "RCNT.DAT"), "rcnt");
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].rfind("DELETING.001 の後に ", 0), 0u) << rec.boxes[0];
  EXPECT_NE(rec.boxes[0].find("DELETING.001.OLD"), std::string::npos) << rec.boxes[0];
  EXPECT_FALSE(wfc_deletion_unfinished(1));  // nothing in force any more
  EXPECT_EQ(rec.boxes.size(), 1u);
}

// A deletion killed at any of its calls leaves its mark. The project's backup, made before it
// (the same identity), then put in the folder's place (moved back over it): the mark never
// deletes it, whatever the files' times: false, a box naming the folder, the mark kept aside,
// every file of the backup there. The backup's files copied back into the folder: kept as well
// once the deletion had removed any of them. The folder as the deletion left it, its rights
// changed (chmod -R), is still deleted. Each mark kept aside keeps its own name.
TEST_F(Paths, ADeletionKilledAnywhereNeverDeletesABackupPutBack) {
  namespace fs = std::filesystem;
  const std::string data = "c/ODRIX4/DATA/", folder = root_ + "/" + kProject, backup = root_ + "/backup";
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  const char* names[] = {"WKIBO.DAT", "RCNT.DAT", "BOX_OUTPUT.DAT", "FTPMAS.DAT", "CHECK.TXT"};
  for (const char* f : names) put(std::string(kProject) + f, f);
  fs::copy(folder, backup, fs::copy_options::recursive);
  const auto same_as_backup = [&] {
    for (const auto& e : fs::directory_iterator(backup))
      EXPECT_EQ(get(std::string(kProject) + e.path().filename().string()), get("backup/" + e.path().filename().string()))
          << e.path().filename();
  };
  const auto kill_deletion_at = [&](int64_t at) {
    fs::remove_all(folder);
    fs::copy(backup, folder, fs::copy_options::recursive);
    fs::remove(root_ + "/" + data + "DELETING.001");
    fs::remove_all(backup + ".before");
    fs::copy(backup, backup + ".before", fs::copy_options::recursive);
    return in_child([at] {
      plat::fault_set(plat::FaultKind::kill, at);
      wfc_delete_project(1);
      _exit(0);
    });
  };
  int judged = 0;
  for (int64_t at = 1;; at++) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    for (const auto& e : fs::directory_iterator(root_ + "/" + data))
      if (e.path().filename().string().rfind("DELETING", 0) == 0) fs::remove(e.path());
    const int status = kill_deletion_at(at);
    if (!WIFSIGNALED(status)) break;
    if (!has(data + "DELETING.001") || !fs::exists(folder)) continue;
    judged++;
    // The backup, copied before the deletion began, moved back in the folder's place: its files
    // are older than the mark.
    fs::rename(folder, root_ + "/moved");
    fs::rename(backup + ".before", folder);
    rec.boxes.clear();
    EXPECT_FALSE(wfc_deletion_unfinished(1));
    same_as_backup();
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].rfind("DELETING.001 の後に zd001 が変更されています", 0), 0u) << rec.boxes[0];
    EXPECT_TRUE(has(data + "DELETING.001.OLD"));
    EXPECT_FALSE(has(data + "DELETING.001"));
    fs::remove_all(folder);
    fs::rename(root_ + "/moved", folder);
    // The backup's files copied back into the folder the deletion left.
    kill_deletion_at(at);
    bool removed = false;
    for (const char* f : names) removed = removed || !has(std::string(kProject) + f);
    for (const auto& e : fs::directory_iterator(backup)) fs::copy_file(e.path(), folder + e.path().filename().string(), fs::copy_options::overwrite_existing);
    rec.boxes.clear();
    EXPECT_EQ(wfc_deletion_unfinished(1), !removed);
    same_as_backup();
    if (removed) {
      EXPECT_TRUE(has(data + "DELETING.001.OLD.2"));
      EXPECT_EQ(rec.boxes.size(), 1u);
    }
    // Left as the deletion left it, its rights changed: still deleted.
    kill_deletion_at(at);
    for (const auto& e : fs::directory_iterator(folder)) fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write);
    rec.boxes.clear();
    EXPECT_TRUE(wfc_deletion_unfinished(1));
    EXPECT_TRUE(rec.boxes.empty());
    EXPECT_EQ(wfc_delete_project(1), 0);
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(has(data + "DELETING.001"));
  }
  EXPECT_GT(judged, 3);
}

// A deletion killed once its mark is written, nothing removed yet. The project's backup, made
// before with cp -a (the same identity, the same files), put back in the folder's place as a copy
// (rm -rf; cp -a): on a disk that gives the copy the freed file number (as ext4 does; here the
// mark's number is made the copy's) it is still not the folder the deletion was made for: kept,
// a box naming the folder, the mark moved aside. The whole data folder copied with cp -a after
// the same kill, nothing changed: the copy is the folder the deletion was made for, and the
// deletion finishes there with no box. A mark of an earlier release (the folder's name, its file
// number and the project's identity) is never acted on: the box says so and the mark stays; nor
// is the deletion's own mark once the project's PROJECT.ID cannot be read.
// Killed before its mark, the deletion leaves nothing of itself once the project is listed.
TEST_F(Paths, ADeletionMarkActsOnlyOnTheFolderItWasMadeForWhateverItsFileNumber) {
  namespace fs = std::filesystem;
  const std::string data = "c/ODRIX4/DATA/", folder = root_ + "/" + kProject, backup = root_ + "/backup";
  const std::string mark = data + "DELETING.001";
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  const char* names[] = {"WKIBO.DAT", "RCNT.DAT", "FTPMAS.DAT", "CHECK.TXT"};
  for (const char* f : names) put(std::string(kProject) + f, f);
  fs::copy(folder, backup, fs::copy_options::recursive);
  const auto file_number = [](const std::string& path) {
    struct stat st{};
    stat(path.c_str(), &st);
    return std::to_string(st.st_ino);
  };
  const auto whole = [&] {
    for (const char* f : names) EXPECT_EQ(get(std::string(kProject) + f), f) << f;
  };
  // Killed at each call until one leaves the mark with every file there.
  const auto kill_after_mark = [&] {
    for (int64_t at = 1; at < 40; at++) {
      fs::remove_all(folder);
      fs::copy(backup, folder, fs::copy_options::recursive);
      fs::remove(root_ + "/" + mark);
      const int status = in_child([at] {
        plat::fault_set(plat::FaultKind::kill, at);
        wfc_delete_project(1);
        _exit(0);
      });
      bool all = true;
      for (const char* f : names) all = all && has(std::string(kProject) + f);
      if (WIFSIGNALED(status) && has(mark) && all) return true;
      if (!has(mark) && all) {  // killed before the mark: the next listing leaves the project whole
        EXPECT_FALSE(wfc_deletion_unfinished(1));
        EXPECT_FALSE(has(std::string(kProject) + "DELETE.ID"));
        EXPECT_FALSE(has(std::string(kProject) + "DELETE.NEW"));
      }
    }
    return false;
  };

  ASSERT_TRUE(kill_after_mark()) << "no kill left the mark with the folder whole";
  const std::string was = file_number(folder);
  fs::remove_all(folder);
  fs::copy(backup, folder, fs::copy_options::recursive);
  std::string text = get(mark);
  if (const size_t at = text.find("\n" + was + "\n"); at != std::string::npos)
    text.replace(at + 1, was.size(), file_number(folder));
  put(mark, text);
  rec.boxes.clear();
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  whole();
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0], "DELETING.001 の後に zd001 が変更されています\n削除を続けず、DELETING.001.OLD として残します\n" +
                              wfc_project_dir(1));
  EXPECT_FALSE(has(mark));
  EXPECT_EQ(get(mark + ".OLD"), text);
  fs::remove(root_ + "/" + mark + ".OLD");

  // The whole data folder copied after the kill, and the copy used in its place.
  ASSERT_TRUE(kill_after_mark());
  fs::rename(root_ + "/c/ODRIX4", root_ + "/c/ODRIX4.orig");
  fs::copy(root_ + "/c/ODRIX4.orig", root_ + "/c/ODRIX4", fs::copy_options::recursive);
  fs::remove_all(root_ + "/c/ODRIX4.orig");
  rec.boxes.clear();
  EXPECT_TRUE(wfc_deletion_unfinished(1));
  EXPECT_EQ(wfc_delete_project(1), 0);
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_FALSE(has(mark));
  EXPECT_TRUE(rec.boxes.empty()) << rec.boxes[0];

  // A mark as an earlier release wrote it, for this very folder and project.
  fs::copy(backup, folder, fs::copy_options::recursive);
  const std::string earlier = "zd001\n" + file_number(folder) + "\n" + wfc_project_id_text(wfc_project_id(wfc_project_dir(1)).id) + "\n";
  put(mark, earlier);
  rec.boxes.clear();
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  whole();
  EXPECT_EQ(get(mark), earlier);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0], "DELETING.001 を使えません: 以前の版の削除の印です\n何もせず、そのままにします");
  fs::remove(root_ + "/" + mark);

  // The deletion's own mark, the project's PROJECT.ID then damaged: whose folder this is cannot
  // be told, and the mark is kept with a box naming PROJECT.ID.
  ASSERT_TRUE(kill_after_mark());
  const std::string mark_text = get(mark);
  put(std::string(kProject) + "PROJECT.ID", std::string(24, 'g'));
  rec.boxes.clear();
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  whole();
  EXPECT_EQ(get(mark), mark_text);
  ASSERT_EQ(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes[0].rfind("PROJECT.ID を読み込めません", 0), 0u) << rec.boxes[0];
  EXPECT_EQ(rec.boxes[1], "DELETING.001 を使えません: この物件の印か PROJECT.ID で確かめられません\n何もせず、そのままにします");
}

TEST_F(Paths, DeletingAProject) {
  for (const char* f : {"WKIBO.DAT", "BOX_OUTPUT.DAT", "Error.DAT", "JERR.DAT", "CERR.DAT", "FTPMAS.DAT",
                        "FTPMAS2.DAT", "FTPLST.DAT", "CHECK.TXT"})
    put(std::string(kProject) + f, "x");
  EXPECT_EQ(wfc_delete_project(1), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/" + kProject));

  put(std::string(kProject) + "WKIBO.DAT", "x");
  put(std::string(kProject) + "NOTES.TXT", "keep");
  EXPECT_EQ(wfc_delete_project(1), 0);
  EXPECT_FALSE(has(std::string(kProject) + "WKIBO.DAT"));
  EXPECT_EQ(get(std::string(kProject) + "NOTES.TXT"), "keep");
}

// A project folder that is a link to a folder elsewhere: its deletion removes the link and
// leaves every file of the folder it leads to (another row's project here), and no mark.
TEST_F(Paths, DeletingAProjectWhoseFolderIsALinkRemovesTheLinkOnly) {
  namespace fs = std::filesystem;
  const std::string other = "c/ODRIX4/DATA/zd002/", link = root_ + "/c/ODRIX4/DATA/zd001";
  const char* files[] = {"WKIBO.DAT", "RCNT.DAT", "FTPMAS.DAT", "CHECK.TXT"};
  for (const char* f : files) put(other + f, f);
  fs::remove_all(link);
  fs::create_directory_symlink("zd002", link);
  EXPECT_EQ(wfc_delete_project(1), 0);
  EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
  for (const char* f : files) EXPECT_EQ(get(other + f), f) << f;
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  EXPECT_TRUE(rec.boxes.empty());
}

// Under VERTA_SYNC=1 a wait for the disk that fails (injected at the first one) before the mark
// that a deletion or a staged replacement relies on stops the writer: it says so (the deletion
// with a box, the replacement with its result), nothing is deleted or replaced and no mark is
// left.
TEST_F(Paths, AFailedWaitForTheDiskStopsADeletionOrAReplacementBeforeItsMark) {
  namespace fs = std::filesystem;
  const std::string folder = wfc_project_dir(1);
  const std::string staged = std::string(kProject) + "STAGED/";
  struct Case {
    const char* what;
    bool deletion;
  } cases[] = {{"a deletion", true}, {"a staged replacement", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ + "/" + kProject);
    put(std::string(kProject) + "WKIBO.DAT", "old");
    rec.boxes.clear();
    if (!c.deletion) {
      ASSERT_TRUE(wfc_stage_begin(folder));
      put(staged + "WKIBO.DAT", "new");
    }
    setenv("VERTA_SYNC", "1", 1);
    plat::fault_set(plat::FaultKind::sync, 1);
    if (c.deletion) {
      EXPECT_EQ(wfc_delete_project(1), -1);
      ASSERT_EQ(rec.boxes.size(), 1u);
      EXPECT_EQ(rec.boxes[0].rfind("zd001 を削除できません\n", 0), 0u) << rec.boxes[0];
    } else {
      EXPECT_EQ(wfc_stage_commit(folder), -1);
    }
    EXPECT_GT(plat::fault_failed(), 0) << "no wait for the disk was failed";
    plat::fault_set(plat::FaultKind::none, 0);
    unsetenv("VERTA_SYNC");
    EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "old");
    EXPECT_FALSE(wfc_deletion_unfinished(1));
    EXPECT_FALSE(has(staged + "COMMIT.MRK"));
    wfc_stage_settle(folder);  // the staged file goes with its folder
    EXPECT_FALSE(fs::exists(root_ + "/" + staged));
    EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "old");
  }
}

// What a staging folder holds is checked before anything is moved or deleted: a staging folder
// that is a link to another project, a staged name that leads out of the folder (a backslash is
// an ordinary character of a name here), a name that is no table of a project, or a mark made
// for another folder. Each is refused and left as it is, the user told in a box; the files of
// the other project, of the data folder and of this project stay as they were.
TEST_F(Paths, StagedFilesAndMarksOfAnotherProjectAreRefused) {
  namespace fs = std::filesystem;
  const std::string data = "c/ODRIX4/DATA/", other = data + "zd002/";
  const std::string staged = std::string(kProject) + "STAGED/";
  const std::string folder1 = wfc_project_dir(1);
  struct Case {
    const char* what;
    std::function<void()> craft;
    const char* box;  // the start of the box
  } cases[] = {
      {"a staging folder linked to another project, no mark",
       [&] { fs::create_directory_symlink("../zd002", root_ + "/" + kProject + "STAGED"); },
       "zd001\\STAGED を使えません"},
      {"a staging folder linked to another project that holds a mark",
       [&] {
         fs::create_directory_symlink("../zd002", root_ + "/" + kProject + "STAGED");
         put(other + "COMMIT.MRK", "zd002\n1\n");
       },
       "zd001\\STAGED を使えません"},
      {"a staged name leading into another project, no mark",
       [&] { put(staged + "..\\..\\zd002\\WKIBO.DAT", "x"); },
       "zd001\\STAGED\\..\\..\\zd002\\WKIBO.DAT を使えません"},
      {"a staged name leading into the data folder, under a mark of this folder",
       [&] { put(staged + "..\\WKIBO.DAT", "x"); },
       "zd001\\STAGED\\..\\WKIBO.DAT を使えません"},
      {"a staged file that is no table of a project",
       [&] { put(staged + "NOTES.TXT", "x"); },
       "zd001\\STAGED\\NOTES.TXT を使えません"},
      {"a mark made for another folder",
       [&] {
         put(staged + "WKIBO.DAT", "staged");
         put(staged + "COMMIT.MRK", "zd002\n1\n");
       },
       "zd001\\STAGED\\COMMIT.MRK を使えません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ + "/" + kProject);
    fs::remove_all(root_ + "/" + other);
    put(std::string(kProject) + "WKIBO.DAT", "project 1");
    put(other + "WKIBO.DAT", "project 2");
    put(other + "RCNT.DAT", "project 2 rcnt");
    rec.boxes.clear();
    c.craft();
    const bool marked = std::string(c.what).find("under a mark") != std::string::npos;
    if (marked) {
      // The mark this folder's own commit writes, over a staged name that leads out of it.
      struct stat st;
      ASSERT_EQ(stat((root_ + "/" + kProject).c_str(), &st), 0);
      put(staged + "COMMIT.MRK", "zd001\n" + std::to_string(st.st_ino) + "\n");
    }
    wfc_stage_settle(folder1);
    EXPECT_EQ(get(other + "WKIBO.DAT"), "project 2");
    EXPECT_EQ(get(other + "RCNT.DAT"), "project 2 rcnt");
    EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "project 1");
    EXPECT_FALSE(has(data + "WKIBO.DAT"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0].rfind(c.box, 0), 0u) << rec.boxes[0];
    EXPECT_TRUE(fs::exists(fs::symlink_status(root_ + "/" + kProject + "STAGED")));  // left as it is
    // A staging begun over it never writes into it.
    rec.boxes.clear();
    EXPECT_FALSE(wfc_stage_begin(folder1));
    EXPECT_EQ(get(other + "WKIBO.DAT"), "project 2");
  }
  // A project's own staged replacement still goes through, and its mark names its folder.
  fs::remove_all(root_ + "/" + kProject);
  put(std::string(kProject) + "WKIBO.DAT", "old");
  ASSERT_TRUE(wfc_stage_begin(folder1));
  put(staged + "WKIBO.DAT", "new");
  put(staged + "FTPMAS.DAT", "pile");
  EXPECT_EQ(wfc_stage_commit(folder1), 0);
  EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "new");
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), "pile");
  EXPECT_FALSE(fs::exists(root_ + "/" + staged));
}

// A staging mark as an earlier release wrote it for a project without an identity (the folder's
// name and file number) is never taken, whether the folder is the one it was written for or a
// copy put in its place: neither the place nor the file number tells whose it is. The staged
// files stay staged and the project's files as they are, the box saying why. A replacement of
// such a project staged now draws an identity into the staging folder, which its mark carries
// and which lands with the files: killed after the mark, the next settle finishes it.
TEST_F(Paths, AStagingMarkWithoutAnIdentityIsNeverTakenByItsFolder) {
  namespace fs = std::filesystem;
  const std::string folder1 = wfc_project_dir(1), path = root_ + "/" + kProject;
  const std::string staged = std::string(kProject) + "STAGED/";
  const auto file_number = [&] {
    struct stat st{};
    stat(path.c_str(), &st);
    return std::to_string(st.st_ino);
  };
  for (const bool copied : {false, true}) {
    SCOPED_TRACE(copied ? "the folder replaced by a copy" : "the folder it was written for");
    fs::remove_all(path);
    put(std::string(kProject) + "WKIBO.DAT", "old");
    put(staged + "WKIBO.DAT", "staged");
    put(staged + "COMMIT.MRK", "zd001\n" + file_number() + "\n");
    if (copied) {
      fs::copy(path, root_ + "/copy", fs::copy_options::recursive);
      fs::remove_all(path);
      fs::rename(root_ + "/copy", path);
    }
    rec.boxes.clear();
    wfc_stage_settle(folder1);
    EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "old");
    EXPECT_EQ(get(staged + "WKIBO.DAT"), "staged");
    EXPECT_TRUE(has(staged + "COMMIT.MRK"));
    EXPECT_FALSE(has(std::string(kProject) + "PROJECT.ID"));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0], "zd001\\STAGED\\COMMIT.MRK を使えません: 以前の版の印です（物件の PROJECT.ID がありません）\n"
                            "何もせず、そのままにします");
  }
  // Staged now: killed at each call; the row as it was, or (the mark written) finished by the
  // next settle under the identity the mark carries.
  bool finished_by_settle = false;
  for (int64_t at = 1; at < 40; at++) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    fs::remove_all(path);
    put(std::string(kProject) + "WKIBO.DAT", "old");
    ASSERT_TRUE(wfc_stage_begin(folder1));
    put(staged + "WKIBO.DAT", "new");
    const int status = in_child([&] {
      plat::fault_set(plat::FaultKind::kill, at);
      _exit(wfc_stage_commit(folder1) == 0 ? 0 : 1);
    });
    const bool marked = has(staged + "COMMIT.MRK") && !get(staged + "COMMIT.MRK").empty();
    rec.boxes.clear();
    wfc_stage_settle(folder1);
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
    EXPECT_FALSE(fs::exists(root_ + "/" + staged));
    const std::string now = get(std::string(kProject) + "WKIBO.DAT");
    EXPECT_TRUE(now == "old" || now == "new") << now;
    if (now == "new") {
      EXPECT_EQ(get(std::string(kProject) + "PROJECT.ID").size(), sizeof(ProjectIdRecord));
    }
    if (marked && WIFSIGNALED(status)) finished_by_settle = finished_by_settle || now == "new";
    if (!WIFSIGNALED(status)) {
      EXPECT_EQ(now, "new");
      break;
    }
  }
  EXPECT_TRUE(finished_by_settle) << "no kill left the mark for the settle to finish";
}

// A deletion mark holds the identity of the folder it was made for. One made by hand is refused
// (a box) and the project stays; an empty one (a deletion ended before its mark was written)
// goes. A mark that a deletion could not take away (a failing wait for the disk after the folder
// went) is taken away when a new or restored project fills the row, which the next listing
// then keeps.
TEST_F(Paths, ADeletionMarkDeletesOnlyTheProjectItWasMadeFor) {
  namespace fs = std::filesystem;
  const std::string data = "c/ODRIX4/DATA/";
  put(std::string(kProject) + "WKIBO.DAT", "project 1");
  // Made by hand in the form of an earlier release's mark, and in no form of any.
  for (const auto& [text, why] : {std::pair<const char*, const char*>{"zd001\n12\n", "以前の版の削除の印です"},
                                  {"zd001\nD12\n", "この物件の印ではありません"}}) {
    rec.boxes.clear();
    put(data + "deleting.001", text);
    EXPECT_FALSE(wfc_deletion_unfinished(1));
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0], std::string("DELETING.001 を使えません: ") + why + "\n何もせず、そのままにします");
    EXPECT_TRUE(has(data + "deleting.001"));
    fs::remove(root_ + "/" + data + "deleting.001");
  }
  put(data + "DELETING.001", "");
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  EXPECT_FALSE(has(data + "DELETING.001"));
  EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "project 1");

  struct Case {
    const char* what;
    std::function<void()> refill;
  } cases[] = {
      {"a restore", [&] {
         rec.chosen = "C:\\ARCHIVE\\zd001\\ODRIX.WBD";
         ASSERT_EQ(wfc_archive(1, 1), 0);
         ASSERT_EQ(rec.folder_calls.size(), 1u);
         put(std::string(kProject) + "WKIBO.DAT", "restored");  // what the restore's copy writes
       }},
      {"a new project", [&] {
         ASSERT_EQ(wfc_create_project(1), 0);
         wfc_creation_finished(1);
         put(std::string(kProject) + "WKIBO.DAT", "restored");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec = Recorder();
    put(std::string(kProject) + "WKIBO.DAT", "project 1");
    // A deletion whose last wait for the disk fails leaves its mark, the folder gone.
    bool left = false;
    for (int k = 1; k <= 8 && !left; k++) {
      put(std::string(kProject) + "WKIBO.DAT", "project 1");
      setenv("VERTA_SYNC", "1", 1);
      plat::fault_set(plat::FaultKind::sync, k);
      wfc_delete_project(1);  // -1 while the wait that fails is before the mark
      plat::fault_set(plat::FaultKind::none, 0);
      unsetenv("VERTA_SYNC");
      left = has(data + "DELETING.001") && !fs::exists(root_ + "/" + kProject);
      if (!left) fs::remove(root_ + "/" + data + "DELETING.001");
    }
    ASSERT_TRUE(left) << "no deletion left its mark";
    c.refill();
    EXPECT_FALSE(wfc_deletion_unfinished(1));
    EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "restored");
    EXPECT_FALSE(has(data + "DELETING.001"));
  }
}

// A new project, and a project copied into another row, get an identity of their own (a
// whole record, never the one of the project copied); a deletion takes it with the folder.
TEST_F(Paths, ANewOrCopiedProjectHasAnIdentityOfItsOwn) {
  const std::string data = "c/ODRIX4/DATA/";
  ASSERT_EQ(wfc_create_project(1), 0);
  wfc_creation_finished(1);
  const std::string first = get(data + "zd001/PROJECT.ID");
  ASSERT_EQ(first.size(), 24u);
  EXPECT_EQ(first.substr(0, 4), "WPID");
  EXPECT_EQ(wfc_copy_project(1, 2), 0);
  const std::string copied = get(data + "zd002/PROJECT.ID");
  ASSERT_EQ(copied.size(), 24u);
  EXPECT_NE(copied, first);
  EXPECT_EQ(get(data + "zd001/PROJECT.ID"), first);
  EXPECT_EQ(wfc_delete_project(2), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/" + data + "zd002"));
}

// A project folder's marks carry the project's stored identity. Left for the row's earlier
// project (the same folder, name and number; the project since made anew there), a deletion
// mark and a staging mark are refused and left, the user told, and the project's files stay.
TEST_F(Paths, MarksOfTheRowsEarlierProjectAreRefused) {
  const std::string data = "c/ODRIX4/DATA/", staged = std::string(kProject) + "STAGED/";
  const std::string folder1 = wfc_project_dir(1);
  ASSERT_TRUE(wfc_project_id_renew(folder1));
  put(std::string(kProject) + "WKIBO.DAT", "earlier project");
  const std::string mark = stopped_deletion_mark();
  ASSERT_FALSE(mark.empty()) << "no deletion left its mark";
  ASSERT_TRUE(wfc_project_id_renew(folder1));  // as a new or restored project there
  put(std::string(kProject) + "WKIBO.DAT", "project");
  struct Case {
    const char* what;
    std::string path;
    std::function<void()> settle;
    const char* box;
  } cases[] = {
      {"a deletion mark", data + "DELETING.001", [&] { EXPECT_FALSE(wfc_deletion_unfinished(1)); },
       "DELETING.001 を使えません: この物件の印ではありません\n何もせず、そのままにします"},
      {"a staging mark", staged + "COMMIT.MRK",
       [&] {
         put(staged + "WKIBO.DAT", "staged for the earlier project");
         wfc_stage_settle(folder1);
         EXPECT_EQ(get(staged + "WKIBO.DAT"), "staged for the earlier project");
       },
       "zd001\\STAGED\\COMMIT.MRK を使えません: この物件の印ではありません\n何もせず、そのままにします"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rec.boxes.clear();
    put(c.path, mark);
    c.settle();
    EXPECT_EQ(get(std::string(kProject) + "WKIBO.DAT"), "project");
    EXPECT_EQ(get(c.path), mark);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0], c.box);
    std::filesystem::remove(root_ + "/" + c.path);
  }
}

TEST_F(Paths, StandardMasters) {
  rec.answer = 0;
  EXPECT_EQ(wfc_make_standard(), 0);
  EXPECT_TRUE(rec.copies.empty());
  ASSERT_EQ(rec.questions.size(), 1u);
  EXPECT_EQ(rec.questions[0], "この物件のマスターを標準マスターにしていいですか？");

  rec.answer = 1;
  EXPECT_EQ(wfc_make_standard(), 0);
  std::vector<std::string> names;
  for (auto& c : rec.copies) {
    names.push_back(c.first);
    EXPECT_EQ(c.second.substr(0, 16), "C:\\ODRIX4\\zmast\\");
  }
  EXPECT_EQ(names, (std::vector<std::string>{
                       "C:\\ODRIX4\\DATA\\zd001\\MCONC.DAT", "C:\\ODRIX4\\DATA\\zd001\\MTETSU.DAT",
                       "C:\\ODRIX4\\DATA\\zd001\\MLOAD.DAT", "C:\\ODRIX4\\DATA\\zd001\\MLWLL.DAT",
                       "C:\\ODRIX4\\DATA\\zd001\\MLGIR.DAT", "C:\\ODRIX4\\DATA\\zd001\\MHIWLL.DAT",
                       "C:\\ODRIX4\\DATA\\zd001\\MHIGIR.DAT", "C:\\ODRIX4\\DATA\\zd001\\MOKUP.DAT"}));
  rec.fail_copy_of = "MLOAD";
  EXPECT_EQ(wfc_make_standard(), -1);
  EXPECT_TRUE(logged("(1) Copy Error\r\n"));
}

TEST_F(Paths, BackUpAndRestore) {
  struct Case {
    int mode;
    int answer;
    const char* chosen;
    int result;
    const char* source;  // of the folder hook; nullptr: not called
    const char* target;
  } cases[] = {
      {0, 1, "A:\\SAVE\\ODRIX.WBD", 0, "C:\\ODRIX4\\DATA\\zd003", "A:\\SAVE\\zd003"},
      {0, 1, "C:\\BK\\x.wbd", 0, "C:\\ODRIX4\\DATA\\zd003", "C:\\BK\\zd003"},
      {0, 1, "A:\\X", 0, "C:\\ODRIX4\\DATA\\zd003", "A:\\zd003"},
      {0, 1, "\x83\x5C\\ODRIX.WBD", 0, "C:\\ODRIX4\\DATA\\zd003", "\x83\x5C\\zd003"},
      {0, 0, "A:\\SAVE\\ODRIX.WBD", -1, nullptr, nullptr},
      {0, 1, "", -1, nullptr, nullptr},
      {0, 1, "ODRIX.WBD", -1, nullptr, nullptr},
      {1, 1, "A:\\zd012\\ODRIX.WBD", 0, "A:\\zd012", "C:\\ODRIX4\\DATA\\zd003"},
      {1, 1, "A:\\BACK\\ZD012\\ODRIX.WBD", 0, "A:\\BACK\\ZD012", "C:\\ODRIX4\\DATA\\zd003"},
      {1, 1, "A:\\Zd012\\ODRIX.WBD", 0, "A:\\Zd012", "C:\\ODRIX4\\DATA\\zd003"},
      {1, 1, "D:\\ZDATA\\zd012\\odrix.wbd", 0, "D:\\ZDATA\\zd012", "C:\\ODRIX4\\DATA\\zd003"},
      {1, 1, "D:\\ZDATA\\x\\odrix.wbd", -1, nullptr, nullptr},
      {1, 1, "A:\\wizdom\\ODRIX.WBD", -1, nullptr, nullptr},
      {1, 1, "A:\\zd12\\ODRIX.WBD", -1, nullptr, nullptr},
      {1, 1, "A:\\zd0123\\ODRIX.WBD", -1, nullptr, nullptr},
      {1, 1, "zd012", -1, nullptr, nullptr},
      {1, 1, "", -1, nullptr, nullptr},
      {2, 1, "A:\\zd012\\ODRIX.WBD", 0, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + c.chosen);
    rec.folder_calls.clear();
    rec.dialogs.clear();
    rec.answer = c.answer;
    rec.chosen = c.chosen;
    EXPECT_EQ(wfc_archive(c.mode, 3), c.result);
    if (!c.source) {
      EXPECT_TRUE(rec.folder_calls.empty());
      continue;
    }
    ASSERT_EQ(rec.folder_calls.size(), 1u);
    EXPECT_EQ(rec.folder_calls[0].mode, c.mode == 0 ? 1 : 0);
    EXPECT_EQ(rec.folder_calls[0].source, c.source);
    EXPECT_EQ(rec.folder_calls[0].target, c.target);
    EXPECT_TRUE(rec.folder_calls[0].got_slots);
    ASSERT_EQ(rec.dialogs.size(), 1u);
    EXPECT_EQ(rec.dialogs[0], c.mode == 0 ? "保存先データ(ODRIX.WBD) ||ODRIX.WBD" : "復元元データ(ODRIX.WBD) ||ODRIX.WBD");
  }
  EXPECT_EQ(rec.questions.at(0), "保存する場所を指定してください\nフロッピーの場合は１枚目を入れてください");
}

// A failed save or restore is no success: 'F' on the selection screen must not take a
// failed restore for a project.
TEST_F(Paths, ArchiveFailsWithItsHook) {
  rec.folder_result = -1;
  rec.chosen = "A:\\zd001\\ODRIX.WBD";
  EXPECT_EQ(wfc_archive(0, 1), -1);
  EXPECT_EQ(wfc_archive(1, 1), -1);
  EXPECT_EQ(rec.folder_calls.size(), 2u);
}

TEST_F(Paths, ArchiveClosesTheTables) {
  std::vector<char> r(76);
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, r.data()), 0);
  rec.chosen = "A:\\zd001\\ODRIX.WBD";
  EXPECT_EQ(wfc_archive(1, 1), 0);
  EXPECT_EQ(wfc_state().open_count, 0);
  EXPECT_EQ(i32_at(table("WKIBO"), 24), 1);
}

// The output and version-up programs keep the empty hooks.
TEST_F(Paths, EmptyHooksDeclineEverything) {
  storage_reset_hooks();
  EXPECT_EQ(wfc_archive(0, 1), -1);
  EXPECT_EQ(wfc_archive(1, 1), -1);
  EXPECT_EQ(wfc_make_standard(), 0);
  EXPECT_EQ(wfc_copy_project(1, 2), 0);
  EXPECT_EQ(hook_copy_file("a", "b"), 0);
  EXPECT_EQ(hook_copy_folder(1, wfc_state().slots, "a", "b"), 0);
}

}  // namespace
}  // namespace storage_test
