// The pile master program run in-process on a laid-out root with scripts of input: the
// loading and saving of the masters, the master menu, the name screens and the transfer.
#include "pilemaster/shell/ks_main.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <algorithm>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/platform/png.h"
#include "common/platform/script.h"
#include "common/platform/tests/kill_points.h"
#include "common/platform/tests/test_support.h"
#include "common/storage/af_files.h"
#include "common/storage/storage_hooks.h"
#include "pilemaster/datafiles/cmftdset.h"
#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_record.h"

namespace {

const char* utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

constexpr size_t kRec = sizeof(PileMasterRecord);
constexpr size_t kFile = 32 + 6 * kRec;

std::vector<std::string> g_errors;
void record_error(const std::string& m) { g_errors.push_back(m); }

class Program : public verta_test::TempRoot {
 protected:
  static constexpr const char* kZmast = "c/ODRIX4/zmast/";
  static constexpr const char* kProject = "c/ODRIX4DATA/zd005/";

  void SetUp() override {
    TempRoot::SetUp();
    setenv("VERTA_TRACE", "1", 1);  // the trace lines tell which way the program went
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4DATA\\\r\n");
    std::filesystem::create_directories(root_ + "/" + kZmast);
    std::filesystem::create_directories(root_ + "/" + kProject);
    std::filesystem::create_directories(root_ + "/run/ad005");
    ASSERT_EQ(mas_write_default_file((root_ + "/" + kZmast + "FTPMAS.DAT").c_str(), 296), 0);
    ASSERT_EQ(mas_write_default_file((root_ + "/" + kZmast + "FTPMAS2.DAT").c_str(), 532), 0);
    g_errors.clear();
  }
  void TearDown() override {
    unsetenv("VERTA_TRACE");
    cmft_reset();
    af_reset();
    storage_reset_hooks();
    xs_reset_state();
    plat::set_input_feed(nullptr);
    plat::reset_ui();
    TempRoot::TearDown();
  }
  // Runs the program with the words and the script (UTF-8), expecting the exit code, and
  // returns its standard output.
  std::string run(std::vector<std::string> words, const char* script, int exit_code = 0) {
    plat::process_reset();
    plat::reset_ui();
    plat::set_idle_interval(5);
    plat::script_set_error_handler(record_error);
    cmft_reset();
    xs_reset_state();
    EXPECT_TRUE(plat::script_load_text(script, nullptr));
    std::filesystem::current_path(root_ + "/run");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    testing::internal::CaptureStdout();
    EXPECT_EQ(xs_win_main(static_cast<int>(words.size()), argv.data(), ks_main), exit_code);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(g_errors.empty()) << (g_errors.empty() ? "" : g_errors[0]);
    af_reset();
    return out;
  }
  std::string record(const std::string& file, int r) { return get(file).substr(32 + r * kRec, kRec); }
  // The built program (this build's, unless named) started on a project with a script (UTF-8)
  // of its own and its standard output dropped, the setting name set to value when given: its
  // process id.
  pid_t spawn(int project, const std::string& script, const char* name = nullptr, const std::string& value = "",
              const char* program = VERTA_TORBELN_EXE, const std::string& errors = "") {
    const std::string file = "script" + std::to_string(++scripts_) + ".txt";
    put(file, script);
    const std::string script_file = root_ + "/" + file, number = std::to_string(project);
    const pid_t pid = fork();
    if (pid == 0) {
      const int out = open("/dev/null", O_WRONLY);
      if (out < 0 || dup2(out, 1) < 0 || chdir((root_ + "/run").c_str()) != 0) _exit(126);
      if (!errors.empty()) {
        const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (err < 0 || dup2(err, 2) < 0) _exit(126);
      }
      setenv("VERTA_HEADLESS", "1", 1);
      setenv("VERTA_SCRIPT", script_file.c_str(), 1);
      setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
      unsetenv("VERTA_FAULT");
      unsetenv("VERTA_FAULT_COUNT");
      if (name) setenv(name, value.c_str(), 1);
      execl(program, "TORBELN", ":0", number.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    return pid;
  }
  static int reap(pid_t pid) {
    int status = -1;
    waitpid(pid, &status, 0);
    return status;
  }
  static bool ended_well(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

 private:
  int scripts_ = 0;
};

// The name of guideline 0 of the standard masters once "ABC" is typed over it on a name screen
// (GeneralMasterNamesAndTransfer tells how).
const std::string kTypedName = "ABC" + std::string(29, ' ');
std::string guideline_name(const std::string& master) { return master.substr(32 + 12, 32); }

TEST_F(Program, NewProjectGetsTheStandardMasters) {
  const std::string out = run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F10\nkey F10\n");
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), get(std::string(kZmast) + "FTPMAS.DAT"));
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS2.DAT"), get(std::string(kZmast) + "FTPMAS2.DAT"));
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS2.DAT").size(), kFile);
  EXPECT_EQ(get("run/ad005/KSCTL.DAT"), std::string(1024, '\0'));
  EXPECT_NE(out.find("ININ_term    WWWWWWWWWWWWWWWWWW2001\n"), std::string::npos);
  EXPECT_NE(out.find("WW_term bno[5]\n"), std::string::npos);
}

// A normal run writes nothing on the standard output: its trace lines are there only when the
// setting VERTA_TRACE asks for them.
TEST_F(Program, NormalRunPrintsNothing) {
  unsetenv("VERTA_TRACE");
  const std::string out = run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F10\nkey F10\n");
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), get(std::string(kZmast) + "FTPMAS.DAT"));
  EXPECT_EQ(out, "");
}

// Keys sent the moment the first screen shows are the program's input: the two F10 leave the
// menu and end the run as they do when typed later.
TEST_F(Program, KeysSentAtTheFirstScreenAreNotLost) {
  const std::string out = run({"TORBELN", ":0", "5"}, utf8(u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F10\n"));
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), get(std::string(kZmast) + "FTPMAS.DAT"));
  EXPECT_EQ(get("run/ad005/KSCTL.DAT"), std::string(1024, '\0'));
  EXPECT_NE(out.find("WW_term bno[5]\n"), std::string::npos);
}

TEST_F(Program, ProjectNumberOutOfRangeTouchesNothing) {
  for (const char* word : {"999", "-1", "301"}) {
    SCOPED_TRACE(word);
    std::vector<std::filesystem::path> before;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) before.push_back(e.path());
    run({"TORBELN", ":0", word}, utf8(u8"expect-message 物件番号が正しくありません\nanswer OK\n"));
    std::vector<std::filesystem::path> after;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) after.push_back(e.path());
    EXPECT_EQ(after, before);
  }
}

// Masters that another program holds (here another opening of their lock file, as a program
// of any installation would hold it), or whose lock file is a link planted in its place: the
// program says so, ends with exit code 1, and neither reads nor writes anything.
TEST_F(Program, MastersHeldElsewhereOrWithoutAPlainLockFileAreRefused) {
  const std::string lock = root_ + "/" + kProject + "FTPMAS.LCK";
  struct Case {
    const char* what;
    bool link;
    const char8_t* text;
  } cases[] = {
      {"held", false, u8"この杭マスターは他のプログラムが使用中です"},
      {"link", true, u8"FTPMAS.LCK を作れません（通常のファイルではありません）\\nこのフォルダには書き込めません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(lock);
    int other = -1;
    if (c.link) {
      ASSERT_EQ(symlink((root_ + "/elsewhere").c_str(), lock.c_str()), 0);
    } else {
      other = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(other, 0);
      ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    }
    std::vector<std::filesystem::path> before;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) before.push_back(e.path());
    const std::string out = run({"TORBELN", ":0", "5"},
                                (std::string("expect-message \"") + utf8(c.text) +
                                 "\\nC:\\\\ODRIX4DATA\\\\zd005\"\nanswer OK\n").c_str(),
                                1);
    std::vector<std::filesystem::path> after;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root_)) after.push_back(e.path());
    EXPECT_EQ(after, before);
    EXPECT_FALSE(std::filesystem::exists(root_ + "/" + kProject + "FTPMAS.DAT"));
    EXPECT_EQ(out.find("WW_term"), std::string::npos);
    if (other >= 0) close(other);
  }
}

TEST_F(Program, MissingStandardMastersGiveTheDefaults) {
  std::filesystem::remove_all(root_ + "/" + kZmast);
  std::filesystem::create_directories(root_ + "/" + kZmast);
  run({"TORBELN", ":0", "5", "7"},
      utf8(u8"expect-message 標準マスターを読み込めません\nanswer OK\nsleep 300\nkey F10\nkey F10\n"));
  EXPECT_TRUE(std::filesystem::is_empty(root_ + "/" + kZmast));
  const std::string r0 = record(std::string(kProject) + "FTPMAS2.DAT", 0);
  EXPECT_EQ(r0.substr(12, 22), "構造設計指針（東京都）");
  EXPECT_EQ(record(std::string(kProject) + "FTPMAS.DAT", 0), std::string(kRec, '\0'));
}

// A project pile master shorter than its header (empty, or cut inside it), or whose header
// counts no record while the file holds six: the program says on screen that it could not be
// read and which masters it uses, works with the standard masters, and leaves the file as it
// was, which its exit code tells at the end; the other master is still written.
TEST_F(Program, AProjectMasterThatCannotBeReadIsToldAndLeftAsItWas) {
  std::string uncounted = get(std::string(kZmast) + "FTPMAS2.DAT");
  ASSERT_EQ(uncounted.size(), 32u + 6 * kRec);
  uncounted.replace(0, 4, std::string(4, '\0'));
  for (const std::string& file : {std::string(), std::string(20, '\x07'), uncounted}) {
    SCOPED_TRACE(file.size());
    std::filesystem::remove(root_ + "/" + kProject + "FTPMAS.DAT");
    put(std::string(kProject) + "FTPMAS2.DAT", file);
    const std::string out =
        run({"TORBELN", ":0", "5"}, utf8(u8"expect-message \"物件の杭マスター FTPMAS2.DAT を読み込めません\\n"
                                         u8"標準マスターを使います（保存されません）\"\nanswer OK\nsleep 300\nkey F10\nkey F10\n"),
            2);  // not written: the end's exit code says so
    EXPECT_EQ(get(std::string(kProject) + "FTPMAS2.DAT"), file);
    EXPECT_EQ(get(std::string(kProject) + "FTPMAS.DAT"), get(std::string(kZmast) + "FTPMAS.DAT"));
    EXPECT_NE(out.find("WW_term bno[5]\n"), std::string::npos);
  }
}

TEST_F(Program, RecordsBeyondTheSixthStay) {
  std::string f = get(std::string(kZmast) + "FTPMAS2.DAT");
  f[3] = 8;
  std::fill_n(&f[32 + 12], 32, '\0');  // an empty name: the typed text is all the field holds
  f += std::string(kRec, '\x11') + std::string(kRec, '\x22');
  put(std::string(kProject) + "FTPMAS2.DAT", f);
  // F2 on the project's guideline list: "ABC" as the first name, Esc, then out.
  run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F2\ntype ABC\nkey Enter\nkey Escape\nkey F10\nkey F10\n");
  const std::string after = get(std::string(kProject) + "FTPMAS2.DAT");
  ASSERT_EQ(after.size(), 32 + 8 * kRec);
  EXPECT_EQ(after.substr(32 + 12, 32), "ABC" + std::string(29, ' '));
  EXPECT_EQ(after.substr(32 + 6 * kRec), f.substr(32 + 6 * kRec));
  EXPECT_EQ(after.substr(32 + kRec, 5 * kRec), f.substr(32 + kRec, 5 * kRec));
}

TEST_F(Program, GeneralMasterNamesAndTransfer) {
  // "ABC" typed over the standard name of guideline 0 replaces it: nothing of the old name
  // stays beside it, and the blanks of the edit line fill the field.
  const std::string z = get(std::string(kZmast) + "FTPMAS2.DAT");
  ASSERT_EQ(z.substr(32 + 12, 23), std::string("構造設計指針（東京都）") + '\0');
  run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F10\nkey F5\nkey F2\ntype ABC\nkey Enter\nkey Escape\nkey F10\nkey F10\n");
  const std::string general = get(std::string(kZmast) + "FTPMAS2.DAT");
  EXPECT_EQ(guideline_name(general), kTypedName);
  EXPECT_NE(get(std::string(kProject) + "FTPMAS2.DAT"), general);
  // F4 then Esc changes nothing; F4 then Enter copies the general master over the project's.
  run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F10\nkey F4\nkey Escape\nkey F10\n");
  EXPECT_NE(get(std::string(kProject) + "FTPMAS2.DAT"), general);
  run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F10\nkey F4\nkey Enter\nkey F10\n");
  EXPECT_EQ(get(std::string(kProject) + "FTPMAS2.DAT"), general);
}

// A pile type's name and sub-name typed over the dashes of the standard master's empty ones
// are the typed names alone, blank-filled, in the saved master; the other types keep their
// dashes.
TEST_F(Program, ANameTypedOverTheDashesOfAnEmptyOneIsSavedAlone) {
  const std::string before = record(std::string(kZmast) + "FTPMAS2.DAT", 0);
  ASSERT_EQ(before.substr(56 + 12, 40), std::string(40, '-'));
  run({"TORBELN", ":0", "5"},
      "sleep 1300\nkey Enter\nkey F2\ntype PHC\nkey Enter\ntype A\nkey Enter\nkey Escape\nkey F10\nkey F10\nkey F10\n");
  const std::string r0 = record(std::string(kProject) + "FTPMAS2.DAT", 0);
  EXPECT_EQ(r0.substr(56 + 12, 32), "PHC" + std::string(29, ' '));
  EXPECT_EQ(r0.substr(56 + 44, 8), "A" + std::string(7, ' '));
  EXPECT_EQ(r0.substr(56 + 25816 + 12, 40), std::string(40, '-'));  // pile type 1
}

TEST_F(Program, NumbersOfGuidelinesAndPileTypes) {
  // Guideline 0: number 7 is refused, "x" refused, 5 taken; pile type 0 of guideline 0: 3
  // taken, 9 refused; its first entry opens the certified-method screen (kind 9). Five F10
  // leave the five levels open then: that screen, the entry list, the pile-type list, the
  // guideline list and the menu.
  const std::string out = run(
      {"TORBELN", ":0", "5"},
      "sleep 1300\nkey F2\nkey Enter\nkey Enter\ntype 7\nkey Enter\nkey Up\nkey Enter\nkey Enter\ntype x\nkey Enter\n"
      "key Up\nkey Enter\nkey Enter\ntype 5\nkey Up\nkey Escape\nkey Enter\nkey F2\nkey Enter\nkey Enter\ntype 3\n"
      "key Enter\nkey Enter\nkey Enter\ntype 9\nkey Up\nkey Escape\nkey Enter\nkey Enter\nkey F10\nkey F10\nkey F10\n"
      "key F10\nkey F10\n");
  const std::string r0 = record(std::string(kProject) + "FTPMAS2.DAT", 0);
  EXPECT_EQ(r0[0], 5);
  EXPECT_EQ(r0[56], 3);  // pile_type_no of type 0
  for (int k = 0; k < 20; ++k) EXPECT_EQ(r0[56 + 56 + 1288 * k + 125], 3) << k;
  EXPECT_EQ(r0[56 + 25816], 9 - 9);  // type 1 untouched
  EXPECT_NE(out.find("PMAS2[0].NO=5 syu=9\n"), std::string::npos) << out.substr(0, 2000);
  // A number without a digit leaves the number as it was.
  run({"TORBELN", ":0", "5"}, "sleep 1300\nkey F2\nkey Enter\nkey Enter\ntype x\nkey Escape\nkey F10\nkey F10\n");
  EXPECT_EQ(record(std::string(kProject) + "FTPMAS2.DAT", 0)[0], 5);
}

TEST_F(Program, EntryListColumnsByClick) {
  // Guideline 0, pile type 0, then clicks in the entry area at px 161 and 160 of row 29.
  const std::string shots = root_ + "/shot";
  const std::string script = "sleep 1300\nkey Enter\nkey Enter\nwindow " + std::string(utf8(u8"ヴェルタ杭マスター入力")) +
                             "\nclick 161 470\nscreenshot " + shots + "1.png\nclick 160 470\nscreenshot " + shots +
                             "2.png\nkey F10\nkey F10\nkey F10\nkey F10\n";
  run({"TORBELN", ":0", "5"}, script.c_str());
  // The current entry is drawn on gold: entry 10 at cell (21, 29), entry 0 at cell (4, 29).
  plat::Surface one, two;
  ASSERT_TRUE(plat::png_read(shots + "1.png", &one));
  ASSERT_TRUE(plat::png_read(shots + "2.png", &two));
  const int y = 4 + 24 + 29 * 16 + 2;  // the top row of the box: form at 4, 4 below its caption
  const uint32_t gold = 0xFFD700;
  EXPECT_EQ(one.get(4 + 21 * 8 + 1, y) & 0xFFFFFF, gold);
  EXPECT_NE(one.get(4 + 4 * 8 + 1, y) & 0xFFFFFF, gold);
  EXPECT_EQ(two.get(4 + 4 * 8 + 1, y) & 0xFFFFFF, gold);
  EXPECT_NE(two.get(4 + 21 * 8 + 1, y) & 0xFFFFFF, gold);
}

// Leaving the general master's list without a change writes nothing: the file is not replaced.
// On project 0 the general master is the master the program holds: its edit through f5 stays
// at the end (and a transfer there keeps an edit made through f1), rather than being saved over
// by the master loaded at the start.
TEST_F(Program, TheGeneralMasterIsWrittenOnlyWhenChangedAndOnProjectZeroIsTheMasterHeld) {
  const std::string general = std::string(kZmast) + "FTPMAS2.DAT";
  const std::string before = get(general);
  struct stat was{}, now{};
  ASSERT_EQ(stat((root_ + "/" + general).c_str(), &was), 0);
  run({"TORBELN", ":0", "5"}, utf8(u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F5\nkey F10\nkey F10\n"));
  ASSERT_EQ(stat((root_ + "/" + general).c_str(), &now), 0);
  EXPECT_EQ(now.st_ino, was.st_ino);
  EXPECT_EQ(get(general), before);
  run({"TORBELN", ":0", "0"}, utf8(u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F5\nkey F2\ntype ABC\nkey Enter\nkey Escape\n"
                                   u8"key F10\nkey F10\n"));
  EXPECT_EQ(guideline_name(get(general)), kTypedName);
  put(general, before);
  run({"TORBELN", ":0", "0"}, utf8(u8"wait ヴェルタ杭マスター入力\nkey F2\ntype ABC\nkey Enter\nkey Escape\nkey F10\n"
                                   u8"key F4\nkey Enter\nkey F10\n"));
  EXPECT_EQ(guideline_name(get(general)), kTypedName);
}

// Two copies of the program at once: one (a process of its own) has the general master open,
// or holds it as project 0's master, until the test lets it go on; the other meanwhile asks
// for the general master through f5, or starts on project 0 (a process as well). The second is told that the
// master is in use and opens nothing; the first then leaves and its edit stays, or, without
// an edit, the file is not written, and the second copy's edit then goes through.
struct TwoCopies {
  const char* what;
  int holder;              // the first copy's project
  const char8_t* holding;  // its keys up to the pause
  bool edited;             // whether they edit guideline 0's name
  int other;               // the second copy's project: 5 asks for the general master, 0 starts on it
};
const TwoCopies kTwoCopies[] = {
    {"the general master open in another project's copy", 6, u8"key F10\nkey F5\n", false, 5},
    {"the general master edited in another project's copy", 6,
     u8"key F10\nkey F5\nkey F2\ntype ABC\nkey Enter\nkey Escape\n", true, 5},
    {"the standard masters edited as project 0", 0, u8"key F2\ntype ABC\nkey Enter\nkey Escape\n", true, 5},
    {"project 0 started while the general master is open", 6, u8"key F10\nkey F5\n", false, 0},
};
// The box the second copy shows.
const char8_t kToldInUse[] = u8"expect-message \"この杭マスターは他のプログラムが使用中です\\nC:/ODRIX4/Zmast\"\nanswer OK\n";

TEST_F(Program, ACopyThatHasTheGeneralMasterOpenKeepsItFromAnother) {
  const std::string general = std::string(kZmast) + "FTPMAS2.DAT";
  const std::string original = get(general);
  std::filesystem::create_directories(root_ + "/c/ODRIX4DATA/zd006");
  for (const TwoCopies& c : kTwoCopies) {
    SCOPED_TRACE(c.what);
    put(general, original);
    for (const char* name : {"ready.png", "go"}) std::filesystem::remove(root_ + "/" + name);
    struct stat was{}, now{};
    ASSERT_EQ(stat((root_ + "/" + general).c_str(), &was), 0);
    const pid_t first = spawn(c.holder, utf8(u8"wait ヴェルタ杭マスター入力\n") + std::string(utf8(c.holding)) + "screenshot " +
                                            root_ + "/ready.png\nwait-file " + root_ + "/go 60000\nkey F10\nkey F10\n",
                              nullptr, "", VERTA_KILLED_TORBELN_EXE);
    ASSERT_GT(first, 0);
    // The first copy is at its pause once it has drawn the screen it pauses on.
    int waited = 0;
    while (!has("ready.png") && waited < 60000 && waitpid(first, nullptr, WNOHANG) == 0) {
      usleep(20000);
      waited += 20;
    }
    if (!has("ready.png")) {
      kill(first, SIGKILL);
      reap(first);
      FAIL() << "the first copy did not reach its pause";
    }
    // A process of its own too: a box it waits for in vain ends it (exit code 3).
    // On project 0 it is refused at its start and ends with exit code 1; on project 5 f5 opens
    // nothing and the copy goes on.
    const std::string told =
        c.other == 0 ? utf8(kToldInUse)
                     : utf8(u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F5\n") + std::string(utf8(kToldInUse)) + "key F10\n";
    const int other = reap(spawn(c.other, told, nullptr, "", VERTA_TORBELN_EXE, root_ + "/errors.txt"));
    EXPECT_TRUE(WIFEXITED(other) && WEXITSTATUS(other) == (c.other == 0 ? 1 : 0)) << other;
    // The refusal's line on standard error as well, in UTF-8 after the program's name.
    const std::string errors = get("errors.txt");
    EXPECT_NE(errors.find("TORBELN"), std::string::npos) << errors;
    EXPECT_NE(errors.find(utf8(u8"この杭マスターは他のプログラムが使用中です")), std::string::npos) << errors;
    put("go", "");
    EXPECT_TRUE(ended_well(reap(first)));
    if (c.edited) {
      EXPECT_EQ(guideline_name(get(general)), kTypedName);
    } else {
      EXPECT_EQ(get(general), original);
      ASSERT_EQ(stat((root_ + "/" + general).c_str(), &now), 0);
      EXPECT_EQ(now.st_ino, was.st_ino);  // not written
    }
    if (c.edited || c.other == 0) continue;
    run({"TORBELN", ":0", "5"}, utf8(u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F5\nkey F2\ntype ABC\nkey Enter\nkey Escape\n"
                                     u8"key F10\nkey F10\n"));
    EXPECT_EQ(guideline_name(get(general)), kTypedName);
  }
}

TEST_F(Program, FunctionKeyBoxEdge) {
  plat::reset_ui();
  xs_reset_state();
  xs_create_form(true);
  xw_init();
  KsFkeyBox box = {" f1: 転    送 ", 0, 24, 727, 128, 32, 146, 24, 727, 128, 32, 146, -1};
  box.window = xw_create_window(24, 727, 128, 32, 146);
  const plat::Surface& s = *xs_slot_surface(xw_window(box.window).window_slot);
  const uint32_t c0 = xs_colour(0), c40 = xs_colour(40);
  ks_fkey_box(&box, 0);
  EXPECT_EQ(s.get(119, 7), c0);
  EXPECT_EQ(s.get(8, 7), c0);
  EXPECT_EQ(s.get(8, 23), c0);
  EXPECT_EQ(s.get(8, 24), c40);
  EXPECT_EQ(s.get(119, 24), c40);
  EXPECT_EQ(s.get(120, 8), c40);
  ks_fkey_box(&box, 1);
  EXPECT_EQ(s.get(8, 7), c40);
  EXPECT_EQ(s.get(120, 8), c0);
}

}  // namespace

// The built program, killed at each counted write, rename and unlink of its run in turn (each
// kill checked to have ended it by SIGKILL), on a new project (its masters made from the standard
// ones), on one whose general master is edited and transferred, and on project 0, making the
// standard masters of an installation without them or saving an edit of them: every master it
// saves (the project's FTPMAS.DAT and FTPMAS2.DAT, the standard FTPMAS.DAT and FTPMAS2.DAT) is
// byte for byte as before the run or as after a whole run, never cut short or of no records;
// the next run leaves nothing beside them and each master still as before or as after.
namespace {

const char8_t kPlainRun[] = u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F10\n";
// A run on project 0 while a standard master is missing: the box that says so first.
const char8_t kRunWithoutStandard[] =
    u8"expect-message 標準マスターを読み込めません\nanswer OK\nwait ヴェルタ杭マスター入力\nkey F10\nkey F10\n";

struct KilledRun {
  const char* name;
  int project;
  bool project_made;      // the project's masters there before the run (from a whole first run)
  bool standard_missing;  // no standard masters before the run
  const char8_t* script;
};
const KilledRun kKilledRuns[] = {
    {"NewProject", 5, false, false, kPlainRun},
    {"GeneralMasterTransferred", 5, true, false,
     u8"wait ヴェルタ杭マスター入力\nkey F10\nkey F5\nkey F2\ntype ABC\nkey Enter\nkey Escape\n"
     u8"key F10\nkey F4\nkey Enter\nkey F10\n"},
    {"StandardMastersMade", 0, false, true, kRunWithoutStandard},
    {"StandardMasterSaved", 0, false, false,
     u8"wait ヴェルタ杭マスター入力\nkey F2\ntype ABC\nkey Enter\nkey Escape\nkey F10\nkey F10\n"},
};

// Each run's kill points are taken in two shards (every other call), run side by side.
constexpr int kKillShards = 2;
class KilledProgram : public Program, public testing::WithParamInterface<std::tuple<KilledRun, int>> {};

TEST_P(KilledProgram, TheProgramKilledAtEachCallLeavesEachMasterAsBeforeOrAfter) {
  namespace fs = std::filesystem;
  const KilledRun& c = std::get<0>(GetParam());
  const int shard = std::get<1>(GetParam());
  const std::vector<std::string> masters = {std::string(kProject) + "FTPMAS.DAT", std::string(kProject) + "FTPMAS2.DAT",
                                            std::string(kZmast) + "FTPMAS.DAT", std::string(kZmast) + "FTPMAS2.DAT"};
  using Files = std::vector<std::string>;  // the masters' bytes in that order ("" missing)
  auto files = [&] {
    Files f;
    for (const std::string& m : masters) {
      // Read in one piece: the masters are read after every kill, 1.2 MB each.
      std::string bytes;
      if (std::ifstream in(root_ + "/" + m, std::ios::binary); in) {
        bytes.resize(fs::file_size(root_ + "/" + m));
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<size_t>(in.gcount()));
      }
      f.push_back(bytes);
    }
    return f;
  };
  auto put_files = [&](const Files& f) {
    for (size_t k = 0; k < masters.size(); k++) {
      fs::remove(root_ + "/" + masters[k]);
      if (!f[k].empty()) put(masters[k], f[k]);
    }
  };
  // Whatever is in the two masters' folders beside the masters and the lock file.
  auto beside = [&] {
    std::string found;
    for (const char* folder : {kProject, kZmast})
      for (const auto& e : fs::directory_iterator(root_ + "/" + folder)) {
        const std::string name = e.path().filename().string();
        if (name != "FTPMAS.DAT" && name != "FTPMAS2.DAT" && name != "FTPMAS.LCK") found += name + " ";
      }
    return found;
  };
  const std::string count_file = root_ + "/calls.txt";
  // TORBELN itself on the run's project with the script, VERTA_FAULT (or VERTA_FAULT_COUNT) set
  // as given.
  auto start = [&](const std::string& script, const char* name, const std::string& value,
                   const char* program = VERTA_TORBELN_EXE) { return reap(spawn(c.project, script, name, value, program)); };
  // The run that settles what a killed one left: on project 0 with a standard master still
  // missing, the box that says so is answered.
  auto plain = [&] {
    const bool missing = c.project == 0 && (!has(masters[2]) || !has(masters[3]));
    return std::string(utf8(missing ? kRunWithoutStandard : kPlainRun));
  };
  if (c.standard_missing) {
    fs::remove(root_ + "/" + masters[2]);
    fs::remove(root_ + "/" + masters[3]);
  }
  if (c.project_made) {
    ASSERT_TRUE(ended_well(start(plain(), nullptr, "")));
  }
  const Files before = files();
  // The counted run and the killed ones: the optimised program where the build has one.
  ASSERT_TRUE(ended_well(start(utf8(c.script), "VERTA_FAULT_COUNT", count_file, VERTA_KILLED_TORBELN_EXE)));
  const Files after = files();
  ASSERT_NE(after, before);
  for (size_t k = 0; k < masters.size(); k++) {
    if (before[k].empty() && after[k].empty()) continue;  // not a master of this run
    EXPECT_EQ(after[k].size(), kFile) << masters[k];
  }
  int64_t calls = 0;
  std::ifstream(count_file) >> calls;
  ASSERT_GT(calls, 4);
  std::printf("%s: %lld calls\n", c.name, static_cast<long long>(calls));
  // Each master as before or as after; which of the masters was saved is told by its own file.
  auto each_before_or_after = [&](const char* when) {
    const Files now = files();
    bool all = true;
    for (size_t k = 0; k < masters.size(); k++) {
      const bool whole = now[k] == before[k] || now[k] == after[k];
      EXPECT_TRUE(whole) << masters[k] << " " << when << ": neither as before nor as after (" << now[k].size()
                         << " bytes)";
      all = all && whole;
    }
    return all;
  };
  // What a kill left, as the next run meets it: each master as before, as after or neither, and
  // the files beside them. Kills that leave alike go the same way through that run: the
  // sanitised program settles the first of each in the run (whichever shard meets it), the
  // optimised one the others.
  auto left_shape = [&] {
    const Files now = files();
    std::string shape;
    for (size_t k = 0; k < masters.size(); k++) shape += now[k] == before[k] ? 'b' : now[k] == after[k] ? 'a' : 'x';
    return shape + " " + verta_test::numbers_blanked(beside());
  };
  std::string test_name = testing::UnitTest::GetInstance()->current_test_info()->name();
  test_name = test_name.substr(0, test_name.rfind("Shard"));  // the same for both shards
  verta_test::SanitisedShapes shapes(std::string("Runs/KilledProgram.") + test_name);
  for (int64_t at = 1 + shard; at <= calls; at += kKillShards) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(before);
    const int status = start(utf8(c.script), "VERTA_FAULT", "kill:" + std::to_string(at), VERTA_KILLED_TORBELN_EXE);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed: " << status;
    // Nothing left to settle: the next run has nothing of this run's to mend.
    if (each_before_or_after("after the kill") && beside().empty()) continue;
    const bool sanitised = shapes.first(left_shape());
    ASSERT_TRUE(ended_well(start(plain(), nullptr, "", sanitised ? VERTA_TORBELN_EXE : VERTA_KILLED_TORBELN_EXE)));
    each_before_or_after("after the next run");
    EXPECT_EQ(beside(), "");
  }
  std::printf("%s: %zu shapes of what a kill left, each settled by the sanitised program once in the run\n", c.name,
              shapes.met());
}

INSTANTIATE_TEST_SUITE_P(Runs, KilledProgram, testing::Combine(testing::ValuesIn(kKilledRuns), testing::Range(0, kKillShards)),
                         [](const testing::TestParamInfo<KilledProgram::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) + "Shard" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
