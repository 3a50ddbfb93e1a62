// The recognition and the calculation on sample B, and the input program's save of it, ended at
// each of their writes, renames and unlinks in turn: the built program itself is killed there
// (as a kill ends it, checked to have ended so), then the input program opens the project and
// saves it: the opening puts every table back as it was before the interrupted run (or leaves
// it as the whole run left it, when the kill came after the commit), no completion mark stands
// over a table cut short, and the program run again leaves every file byte for byte as an
// uninterrupted run. The input program's writers of whole projects (the deletion from its
// list, the restore from an archive, the copy-back after No at "保存しますか？") are killed
// alike: the next start of the input program lists the projects and finds the data folder
// byte for byte as before or as after the writer, with nothing of it left half-done, and a
// project it finds opens and saves. Every call of a program is a kill point, of a shape (where
// in the program it is made) that the count run gives it: each shape is killed at its first and
// last call and at calls spread between (verta_test::kill_points); each shard of the test takes
// every kShards-th of those, so that the shards run side by side. The programs killed
// (KILLED_*_PATH) are the optimised ones where the build names them, the input program that
// opens or lists the project after each kill the sanitised one of this build. The calculation
// whose disk fills at each of its calls in turn leaves the project byte for byte as before, and
// the input program's save of an archive, killed at each call, leaves no half archive that a
// restore takes for whole. The journal of a killed calculation, damaged before the next program
// opens the project, is refused by every program. Whole, the journal of a killed calculation
// over a calculated sample B is replayed by the next program that opens the project; that
// program is killed at each call too (the output program through its print, the input program
// through the replay): the next print or opening finds the calculated project byte for byte.
// The recognition, the calculation, the input program's save and the print are killed besides
// between every two of their system calls that change a file (a write, a pwrite, an ftruncate,
// an fsync, a rename, an unlink): inside a table's write too, where the storage layer's points
// never reach. Sample B recognised, and calculated, is made once for all the tests and shards
// (install_run_sample_b), and the projects lie in memory where there is room (fast_temp_parent).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/platform/clipboard.h"
#include "common/platform/process.h"
#include "common/platform/tests/kill_points.h"
#include "common/platform/tests/program_runs.h"
#include "common/platform/tests/test_support.h"
#include "common/storage/tests/journal_support.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/tables/ccpm.h"
#include "common/tables/journal.h"
#include "input/tests/sample_projects.h"
#include "recognition/tests/flr_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShards = 3;

constexpr const char* kAllSteps =
    "timeout 120000\nwindow Computation\nctl-click #100\n"
    "ctl-click #1010\nctl-check #1011 1\nctl-check #1012 1\nctl-click #1013\nctl-click #1\n";

// The input program opens project 1 (the first row of its list, where its cursor starts) and
// ends with the save: what the next session of the user finds.
constexpr const char8_t* kOpenAndSave =
    u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwindow \"Menu Window\"\n"
    u8"key Escape\nexpect-message 保存しますか？\nanswer Yes\n";

using Files = verta_test::FileBytes;
using verta_test::differences;
using verta_test::ended_well;
using verta_test::killed;

// The input program starts and ends in its project list.
constexpr const char8_t* kListOnly =
    u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Escape\n";

// The input program deletes project 1 from its list.
constexpr const char8_t* kDelete =
    u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Delete\n"
    u8"expect-message 削除しますか\nanswer Yes\nkey Escape\n";

// The input program saves project 1 as an archive in C:\ARCHIVE (its folder zd001 there).
constexpr const char8_t* kArchive =
    u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey H\n"
    u8"answer Yes\nchoose-file C:\\ARCHIVE\\ODRIX.WBD\nanswer OK\nexpect-message 保存終了\nanswer OK\nkey Escape\n";

// The input program restores project 1 from that archive.
constexpr const char8_t* kRestore =
    u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey F\n"
    u8"choose-file C:\\ARCHIVE\\zd001\\ODRIX.WBD\nexpect-message 復元実行\nanswer Yes\nkey Escape\n";

// The input program opens project 1, names the building anew (一般入力, then 建物規模: the
// menu window's second top item and the first of its items), ends and answers the question
// whether to save.
std::string renaming_session(const char* name, const char* answer) {
  return std::string(reinterpret_cast<const char*>(
             u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n"
             u8"window \"Menu Window\"\nclick 50 42\nclick 150 16\nwindow 初期データ\nctl-set #1000 ")) +
         name + reinterpret_cast<const char*>(u8"\nctl-click 決定\nwindow \"Menu Window\"\nkey Escape\n"
                                              u8"expect-message 保存しますか？\nanswer ") +
         answer + "\n";
}

class InterruptedRuns : public flr_test::FloorTest, public ::testing::WithParamInterface<int> {
 protected:

  std::string folder() { return root_ + "/" + kProject; }

  // Every file of the project folder.
  Files files() {
    Files out;
    for (const auto& e : fs::directory_iterator(folder())) {
      out[e.path().filename().string()] = verta_test::file_bytes(e.path().string());
    }
    return out;
  }

  // The catalogue's file names, gathered once: every kill point compares its tables.
  static const std::set<std::string>& catalogue_names() {
    static const std::set<std::string> names = [] {
      std::set<std::string> out;
      for (int id = 0; id < kWfcSlots; id++)
        if (const char* c = wfc_catalogue_name(static_cast<int16_t>(id))) out.insert(std::string(c) + ".DAT");
      return out;
    }();
    return names;
  }

  // The catalogue's tables of a listing (the error list and other files are written past the
  // journal), with the run's job number and time in CCPM blanked: each run of the recognition
  // stamps its own.
  static Files tables(const Files& all) {
    const std::set<std::string>& catalogue = catalogue_names();
    Files out;
    for (const auto& [name, bytes] : all)
      if (catalogue.count(name)) out[name] = unstamped(name, bytes);
    return out;
  }
  static std::string unstamped(const std::string& name, std::string bytes) {
    constexpr size_t kHeader = 40;
    if (name != "CCPM.DAT" || bytes.size() < kHeader + sizeof(Ccpm)) return bytes;
    std::memset(bytes.data() + kHeader + offsetof(Ccpm, word4), 0, sizeof(Ccpm::word4));
    std::memset(bytes.data() + kHeader + offsetof(Ccpm, run_date), 0, sizeof(Ccpm::run_date));
    std::memset(bytes.data() + kHeader + offsetof(Ccpm, run_time), 0, sizeof(Ccpm::run_time));
    return bytes;
  }
  static Files unstamped(const Files& all) {
    Files out;
    for (const auto& [name, bytes] : all) out[name] = unstamped(name, bytes);
    return out;
  }

  void put_files(const Files& all) { verta_test::put_files_below(folder(), all); }

  static size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
  }

  // Runs a built program itself, no shell between (its own end is what the test sees),
  // headless on project 1 in the installation folder, on a script when one is given and with
  // VERTA_FAULT set to fault when it is not empty; its output goes to out.txt. Its wait status.
  int run_itself(const char* program, const std::string& script, const std::string& fault = "",
                 const std::string& count = "", unsigned limit = 0) {
    plat::run_before_start();
    plat::clipboard_set_text("START");
    std::map<std::string, std::string> env = {
        {"VERTA_HEADLESS", "1"}, {"VERTA_ROOT", root_}, {"XDG_RUNTIME_DIR", root_}};
    if (!script.empty()) env["VERTA_SCRIPT"] = put("script.txt", script);
    if (!fault.empty()) env["VERTA_FAULT"] = fault;
    if (!count.empty()) {
      env["VERTA_FAULT_COUNT"] = count;
      env["VERTA_FAULT_SHAPES"] = root_ + "/shapes.txt";
    }
    // The programs run and end here thousands of times, and LeakSanitizer reads the debug
    // information of every module at each end only to name the frames of the suppressed leaks
    // of the system libraries (scripts/lsan.supp matches them by module): most of each end's
    // leak check. Unnamed, a report still fails the test and gives every frame as module and
    // offset (the programs link position-dependent: addr2line -e <program> <address>).
    if (const char* lsan = std::getenv("LSAN_OPTIONS")) env["LSAN_OPTIONS"] = std::string(lsan) + ":symbolize=0";
    else env["LSAN_OPTIONS"] = "symbolize=0";
    return verta_test::run_program(program, {"1"}, env,
                                   {"VERTA_SCRIPT", "VERTA_FAULT", "VERTA_FAULT_COUNT", "VERTA_FAULT_SHAPES"},
                                   root_ + "/c/ODRIX4", root_ + "/out.txt", limit);
  }

  // The program's calls in an uninterrupted run on a script; their shapes are kept for the
  // kill points that follow.
  int64_t count_calls(const char* program, const std::string& script) {
    const std::string count_file = root_ + "/calls.txt";
    fs::remove(count_file);
    EXPECT_TRUE(ended_well(run_itself(program, script, "", count_file))) << get("out.txt");
    int64_t calls = 0;
    std::ifstream(count_file) >> calls;
    shapes_ = verta_test::fault_shapes(root_ + "/shapes.txt", "kill");
    return calls;
  }

  // The program's system calls that change a file or a folder's entries (each write, pwrite,
  // ftruncate, fsync, rename, unlink, ...) in an uninterrupted run on a script: the kill points
  // of "call:N", before the Nth.
  int64_t count_system_calls(const char* program, const std::string& script) {
    const std::string count_file = root_ + "/calls.txt";
    fs::remove(count_file);
    EXPECT_TRUE(ended_well(run_itself(program, script, "", count_file))) << get("out.txt");
    int64_t counted = 0, failed = 0, system_calls = 0;
    std::ifstream(count_file) >> counted >> failed >> system_calls;
    shapes_ = verta_test::fault_shapes(root_ + "/shapes.txt", "call");
    return system_calls;
  }

  // The kill points of this shard of the calls counted last (calls of them), from call first
  // on: every shape of call killed, spread over its calls (per_shape of each at most).
  std::vector<int64_t> points(int64_t calls, int64_t first = 1, size_t per_shape = 8) {
    EXPECT_EQ(static_cast<int64_t>(shapes_.size()), calls) << "the count run gave no shape to some of its calls";
    if (GetParam() == 0)
      std::printf("%zu shapes of call, %zu kill points in all shards\n",
                  std::set<std::string>(shapes_.begin(), shapes_.end()).size(),
                  verta_test::kill_points(shapes_, first, 0, 1, per_shape).size());
    return verta_test::kill_points(shapes_, first, GetParam(), kShards, per_shape);
  }
  static constexpr size_t kEveryCall = SIZE_MAX;

  std::vector<std::string> shapes_;  // of the calls counted last, in turn

  // The shapes of what a kill left that the sanitised program opens, for the next loop of kills
  // of this test: shared by its shards in one run of the suite, each loop its own (the same
  // shape from another start is another case).
  verta_test::SanitisedShapes sanitised_shapes() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = t->name();
    name = name.substr(0, name.rfind('/'));  // the same for every shard
    return verta_test::SanitisedShapes(std::string(t->test_suite_name()) + "." + name + "." +
                                       std::to_string(kill_loops_++));
  }
  int kill_loops_ = 0;

  // Runs the program set to be killed at its at-th call, and checks that the kill ended it.
  // Past the counted calls the run may still meet one the counted run did not make (the input
  // program removes the snapshot an earlier run left): killed there, or whole.
  void run_killed_at(const char* program, const std::string& script, int64_t at, int64_t calls,
                     const char* fault = "kill:") {
    const int status = run_itself(program, script, fault + std::to_string(at));
    if (at <= calls)
      EXPECT_TRUE(killed(status)) << "the kill point did not kill: " << status << "\n" << get("out.txt");
    else
      EXPECT_TRUE(killed(status) || ended_well(status)) << status << "\n" << get("out.txt");
  }

  // The project as the user's next session finds it: opened by the input program (the sanitised
  // one, or the optimised one the killed runs take), which puts an interrupted run back, and
  // saved.
  Files opened(bool sanitised = true) {
    const int status =
        run_itself(sanitised ? ODRIX4_PATH : KILLED_ODRIX4_PATH, reinterpret_cast<const char*>(kOpenAndSave));
    EXPECT_TRUE(ended_well(status)) << "the input program did not open and save the project: " << status << "\n"
                                    << get("out.txt");
    return files();
  }

  // The completion marks of the project and whether a table they vouch for is cut short: a
  // file of no bytes, or one whose header counts more records than it holds.
  std::string marks_over_short_tables(const Files& all) {
    if (!all.count("CCPM.DAT") || all.at("CCPM.DAT").size() < 40 + sizeof(Ccpm)) return "";
    Ccpm c{};
    std::memcpy(&c, all.at("CCPM.DAT").data() + 40, sizeof c);
    if (!c.done_bits) return "";
    std::string out;
    for (const auto& [name, bytes] : tables(all)) {
      TableHeader h{};
      if (bytes.size() >= sizeof h) std::memcpy(&h, bytes.data(), sizeof h);
      const bool never_closed = bytes.size() >= sizeof h && h.rsize == 0 && h.name[0] == 0;
      if (bytes.empty() || (!never_closed && h.rsize > 0 &&
                            h.rcount > static_cast<int64_t>(bytes.size() - sizeof h) / h.rsize))
        out += name + " ";
    }
    return out;
  }

  // What a kill left that the recovery reads, without the bytes of the tables: the names of the
  // files below the folder, a table's name given as <table> and every number as N (a side file,
  // a mark, a project's folder), and the kinds of the journal's entries. Kill points that leave
  // the same shape go the same way through the recovery: the sanitised input program opens or
  // lists the first of each shape in the run (whichever shard meets it), the optimised one the
  // others (a sanitised start costs about ten of an optimised one, and the opening after each
  // kill was most of these tests' time).
  static std::string recovery_shape(const Files& left) {
    const std::set<std::string>& catalogue = catalogue_names();
    std::set<std::string> shape;
    for (const auto& [path, bytes] : left) {
      const size_t slash = path.rfind('/');
      const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
      std::string blanked =
          verta_test::numbers_blanked(path.substr(0, path.size() - base.size()) + (catalogue.count(base) ? "<table>" : base));
      if (base == "ROLLBACK.JNL") {
        const std::vector<size_t> starts = journal_test::entry_starts(bytes);
        blanked += starts.empty() && !bytes.empty() ? "(not whole)" : "(";
        std::set<int32_t> kinds;
        for (const size_t at : starts) {
          JournalEntry e;
          std::memcpy(&e, bytes.data() + at, sizeof e);
          kinds.insert(e.kind);
        }
        for (const int32_t k : kinds) blanked += std::to_string(k) + " ";
        blanked += ")";
      }
      shape.insert(blanked);
    }
    std::string out;
    for (const std::string& n : shape) out += n + "\n";
    return out;
  }

  // The calculation killed in mid-run from the project `before` (calls: its whole run's), where
  // its journal holds a batch of whole entries, a table moved aside among them: what the kill
  // left, a journal the next opening replays.
  Files killed_calculation(const Files& before, int64_t calls) {
    for (const int eighth : {4, 3, 5, 2, 6}) {
      put_files(before);
      const int64_t at = calls * eighth / 8;
      const int status = run_itself(KILLED_VORN4_PATH, kAllSteps, "kill:" + std::to_string(at));
      EXPECT_TRUE(killed(status)) << "the kill point did not kill: " << status << "\n" << get("out.txt");
      Files left = files();
      if (!left.count("ROLLBACK.JNL") || !left.count("ROLLBACK.001")) continue;
      const size_t entries = journal_test::entry_starts(left.at("ROLLBACK.JNL")).size();
      EXPECT_GT(entries, 0u) << "the journal of a killed run is not whole";
      if (entries >= 3) return left;
    }
    ADD_FAILURE() << "no kill left a journal of three entries";
    return {};
  }

  // Whether a journal or a side file of one is among the files.
  static bool journal_left(const Files& all) {
    for (const auto& [name, bytes] : all)
      if (name.rfind("ROLLBACK.", 0) == 0) return true;
    return false;
  }

  void install_sample_b() {
    restart();
    fs::remove_all(folder());
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    fs::create_directories(root_ + "/c/ODRIX4/scr");
    fs::copy_file(std::string(VERTA_SOURCE_DIR) + "/install/scr/odrix.bmp", root_ + "/c/ODRIX4/scr/odrix.bmp",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(sample_projects::install("sample_b", folder(), root_ + "/zmast"));
    // An identity as a project made by the programs has: one without is given a fresh one by its
    // first write, and each run from it would then hold another.
    ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
    wfc_close_all();
    wfc_commit();  // nothing of this process stays under way
  }

  // Sample B run through the programs named by `runs` (each a program and its script, in turn),
  // made once for every test of this program and every shard beside it: the first test that
  // asks makes it and keeps its files below the build's folder, keyed by sample B's files and
  // the programs' own (size, time, inode), and the others, waiting on a lock for it, lay it out
  // from there. Each kill test starts from these files; running the programs for each of them
  // again was work repeated across some thirty tests, each to the same tables.
  void install_run_sample_b(const std::string& what, const std::vector<std::pair<const char*, std::string>>& runs) {
    install_sample_b();
    std::string key;
    for (const auto& [name, bytes] : files())  // the identity is drawn afresh by each process; the made files keep theirs
      if (name != "PROJECT.ID") key += name + '\0' + bytes + '\0';
    for (const auto& [program, script] : runs) {
      struct stat st {};
      stat(program, &st);
      key += std::string(program) + '\0' + script + '\0' + std::to_string(st.st_size) + ' ' +
             std::to_string(st.st_mtim.tv_sec) + '.' + std::to_string(st.st_mtim.tv_nsec) + ' ' +
             std::to_string(st.st_ino) + '\0';
    }
    const std::string cache = std::string(VERTA_TEST_BIN) + "/kill-fixtures";
    fs::create_directories(cache);
    const std::string kept = cache + "/" + what + "-" + std::to_string(std::hash<std::string>{}(key));
    const int lock = open((cache + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(lock, 0) << cache;
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    if (!fs::exists(kept + "/done")) {
      for (const auto& e : fs::directory_iterator(cache))  // an earlier build's
        if (e.path().filename().string().rfind(what + "-", 0) == 0) fs::remove_all(e.path());
      for (const auto& [program, script] : runs)
        EXPECT_TRUE(ended_well(run_itself(program, script))) << get("out.txt");
      if (!HasFailure()) {
        Files below;
        for (auto& [name, bytes] : files()) below["/" + name] = std::move(bytes);
        verta_test::put_files_below(kept, below);
        std::ofstream(kept + "/done") << "whole\n";
      }
    } else {
      Files made = verta_test::files_below(kept, [](const std::string& name) { return name == "/done"; });
      Files flat;
      for (auto& [name, bytes] : made) flat[name.substr(1)] = std::move(bytes);
      put_files(flat);
    }
    close(lock);  // the lock goes with it
  }
  // Sample B recognised; sample B recognised and calculated (the calculation's every step).
  void install_recognised_sample_b() { install_run_sample_b("recognised", {{KILLED_YUSK4_PATH, ""}}); }
  void install_calculated_sample_b() {
    install_run_sample_b("calculated", {{KILLED_YUSK4_PATH, ""}, {KILLED_VORN4_PATH, kAllSteps}});
  }

  // Sample B with only the tables the input program opens a project by (its plan grid, the
  // building and the run's marks), which keeps the runs of its writers short: every call of a
  // writer is still one of a table's (its copy, its move, its deletion) or of the writer's own
  // marks and folders.
  void install_small_sample_b() {
    install_sample_b();
    const std::set<std::string> kept = {"RCNT.DAT",  "WKIBO.DAT", "CCPM.DAT",   "WKAI.DAT",  "WEBASE.DAT", "IDSEG.DAT",
                                        "P_SEG.DAT", "W_SEG.DAT", "W_SEG2.DAT", "S_SEG.DAT", "A_SEG.DAT"};
    for (const auto& e : fs::directory_iterator(folder()))
      if (!kept.count(e.path().filename().string())) fs::remove(e.path());
  }

  // Every file below the data folder by its path there, with its bytes, and every folder as
  // "<folder>": what the user's next session finds. A lock file stays where a killed program
  // held it and blocks nothing; the archive's work folder stays once made, so only the files
  // in it count; the snapshot's mark names the session that took it, each its own.
  std::string data() { return root_ + "/c/ODRIX4/DATA"; }
  Files data_files() {
    // A project's identity is drawn afresh by each restore: not compared here (the storage
    // tests follow it through a restore killed at each call).
    Files out = verta_test::files_below(data(), [](const std::string& name) {
      return name.ends_with(".LCK") || name == "/TMP" || name.ends_with("/PROJECT.ID");
    });
    if (out.count("/zd999/SNAPSHOT.TXT")) out["/zd999/SNAPSHOT.TXT"] = "<a take's mark>";
    return out;
  }
  void put_data_files(const Files& all) { verta_test::put_files_below(data(), all); }

  // The data folder as the input program's next start leaves it once it has listed the
  // projects (and put right what an interrupted writer left), ended there.
  Files listed(bool sanitised = true) {
    const int status =
        run_itself(sanitised ? ODRIX4_PATH : KILLED_ODRIX4_PATH, reinterpret_cast<const char*>(kListOnly));
    EXPECT_TRUE(ended_well(status)) << "the input program did not list the projects: " << status << "\n"
                                    << get("out.txt");
    return data_files();
  }

  // Kills the input program on script at each call of this shard from `first` on, from the
  // data folder start; then the input program starts again and lists the projects: the data
  // folder is byte for byte as before or as after the whole run, and a project there (as
  // before, or as after when the run leaves one) opens and saves.
  void kill_input_at_each_call(const std::string& script, const Files& start, const Files& before, const Files& after,
                               int64_t first, int64_t calls, bool project_after) {
    ASSERT_NE(before, after) << "the run changes nothing: a kill could not tell before from after";
    std::set<bool> opened_states;
    verta_test::SanitisedShapes shapes = sanitised_shapes();
    // Every call: a writer's calls of one shape (a file copied, moved or removed) leave the data
    // folder holding other files, and which of them are there is what the next start judges.
    for (int64_t at : points(calls, first, kEveryCall)) {
      SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
      put_data_files(start);
      run_killed_at(KILLED_ODRIX4_PATH, script, at, calls);
      const Files found = listed(shapes.first(recovery_shape(data_files())));
      const bool as_before = found == before, as_after = found == after;
      EXPECT_TRUE(as_before || as_after) << "neither as before nor as after: " << differences(before, found)
                                         << "| against after: " << differences(after, found);
      // The project found opens and saves (once for each state: the same start, the same run).
      if ((as_before || (as_after && project_after)) && opened_states.insert(as_before).second) opened();
    }
  }

  // Kills the program at each call of this shard, from the project before, then opens the
  // project through the input program: every table as before or as after the whole run, no
  // mark over a table cut short; the program run again from there gives the whole run's files
  // (once for each state found: the same start gives the same run). The calls are the storage
  // layer's (fault "kill:") or the system calls of the file layer ("call:").
  void kill_at_each_call(const char* what, const char* program, const std::string& script, const Files& before,
                         const Files& whole, int64_t calls, const char* fault = "kill:") {
    std::set<Files> checked;
    verta_test::SanitisedShapes shapes = sanitised_shapes();
    // Each kill point compares some megabytes of tables: the two it may find are taken once.
    const Files tables_before = tables(before), tables_whole = tables(whole);
    for (int64_t at : points(calls)) {
      SCOPED_TRACE(std::string(what) + " killed at " + fault + std::to_string(at) + " of " + std::to_string(calls));
      put_files(before);
      run_killed_at(program, script, at, calls, fault);
      const Files found = opened(shapes.first(recovery_shape(files())));
      const Files tables_found = tables(found);
      EXPECT_TRUE(tables_found == tables_before || tables_found == tables_whole)
          << "neither as before nor as after: " << differences(tables_before, tables_found)
          << "| against after: " << differences(tables_whole, tables_found);
      EXPECT_EQ(marks_over_short_tables(found), "");
      if (!checked.insert(unstamped(found)).second) continue;
      ASSERT_TRUE(ended_well(run_itself(program, script))) << get("out.txt");
      EXPECT_EQ(differences(unstamped(whole), unstamped(files())), "");
    }
    std::printf("%s: %zu shapes of what a kill leaves, each opened by the sanitised input program once in the run\n",
                what, shapes.met());
  }

  // The same, killed between every two of the program's system calls (a write, a pwrite, an
  // ftruncate, an fsync, a rename, an unlink: inside a table's write too), from the project
  // before, the whole run counted from there.
  void kill_between_system_calls(const char* what, const char* program, const std::string& script,
                                 const Files& before) {
    put_files(before);
    const int64_t calls = count_system_calls(program, script);
    ASSERT_GT(calls, 10) << "no system calls counted: the programs lack the per-call fault points";
    const Files whole = files();
    ASSERT_NE(tables(before), tables(whole));
    if (GetParam() == 0) std::printf("%s: %lld system calls\n", what, static_cast<long long>(calls));
    kill_at_each_call(what, program, script, before, whole, calls, "call:");
  }
};

TEST_P(InterruptedRuns, RecognitionKilledAtEachCallIsUndoneAndRunsAgainAsWhole) {
  install_sample_b();
  const Files before = files();
  const int64_t calls = count_calls(KILLED_YUSK4_PATH, "");
  const Files whole = files();
  ASSERT_GT(calls, 10);
  if (GetParam() == 0) std::printf("recognition: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("recognition", KILLED_YUSK4_PATH, "", before, whole, calls);
}

TEST_P(InterruptedRuns, CalculationKilledAtEachCallIsUndoneAndRunsAgainAsWhole) {
  install_recognised_sample_b();
  const Files before = files();
  const int64_t calls = count_calls(KILLED_VORN4_PATH, kAllSteps);
  const Files whole = files();
  ASSERT_GT(calls, 10);
  if (GetParam() == 0) std::printf("calculation: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("calculation", KILLED_VORN4_PATH, kAllSteps, before, whole, calls);
}

// The input program's session on the recognised sample B that renames the building and saves,
// killed at each of its calls: the opening, the save at its end and what lies between. Every
// table as before the session or as saved, byte for byte.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfItsSaveLeavesTheProjectAsBeforeOrAsSaved) {
  install_recognised_sample_b();
  const std::string script = renaming_session("改名後", "Yes");
  const Files before = files();
  const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
  const Files saved = files();
  ASSERT_EQ(differences(tables(before), tables(saved)), "WKIBO.DAT ") << "the session's edit is saved, and only it";
  ASSERT_GT(calls, 3);
  if (GetParam() == 0) std::printf("input program: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("input program", KILLED_ODRIX4_PATH, script, before, saved, calls);
}

// The recognition, the calculation and the input program's session that renames the building
// and saves, each killed between two of its system calls (a write, a pwrite, an ftruncate, an
// fsync, a rename, an unlink: a kill inside a table's write, which the kills at whole calls of
// the storage layer never reach), from sample B as each finds it: the input program opens the
// project with every table as before the run or as after it, none half-written.
TEST_P(InterruptedRuns, RecognitionKilledBetweenSystemCallsOpensAsBeforeOrAsAfter) {
  install_sample_b();
  kill_between_system_calls("recognition", KILLED_YUSK4_PATH, "", files());
}

TEST_P(InterruptedRuns, CalculationKilledBetweenSystemCallsOpensAsBeforeOrAsAfter) {
  install_recognised_sample_b();
  kill_between_system_calls("calculation", KILLED_VORN4_PATH, kAllSteps, files());
}

TEST_P(InterruptedRuns, InputProgramSaveKilledBetweenSystemCallsOpensAsBeforeOrAsSaved) {
  install_recognised_sample_b();
  const std::string script = renaming_session("改名後", "Yes");
  const Files before = files();
  ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, script))) << get("out.txt");
  ASSERT_EQ(differences(tables(before), tables(files())), "WKIBO.DAT ") << "the session's edit is saved, and only it";
  kill_between_system_calls("input program", KILLED_ODRIX4_PATH, script, before);
}

// The deletion of project 1 from the input program's list, the program killed at each of its
// calls: the next start lists the project whole or finds it gone, nothing half-deleted left.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfADeletionLeavesTheProjectWholeOrGone) {
  install_small_sample_b();
  const Files before = listed();
  const std::string script = reinterpret_cast<const char*>(kDelete);
  const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
  const Files after = listed();
  ASSERT_FALSE(after.count("/zd001"));
  ASSERT_GT(calls, 3);
  if (GetParam() == 0) std::printf("deletion: %lld calls\n", static_cast<long long>(calls));
  kill_input_at_each_call(script, before, before, after, 1, calls, false);
}

// The restore of project 1 from an archive saved before the building was renamed, the input
// program killed at each of its calls: the project as renamed or as restored.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfARestoreLeavesTheProjectAsBeforeOrAsRestored) {
  install_small_sample_b();
  fs::create_directories(root_ + "/c/ARCHIVE");
  ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, reinterpret_cast<const char*>(kArchive)))) << get("out.txt");
  ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, renaming_session("改名後", "Yes")))) << get("out.txt");
  const Files before = listed();
  const std::string script = reinterpret_cast<const char*>(kRestore);
  const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
  const Files after = listed();
  ASSERT_GT(calls, 3);
  if (GetParam() == 0) std::printf("restore: %lld calls\n", static_cast<long long>(calls));
  kill_input_at_each_call(script, before, before, after, 1, calls, true);
}

// No at "保存しますか？" after the building was renamed: the snapshot taken at the opening is
// copied back over the saved edit. The input program killed at each call of the copy-back
// (and of the end of the save before it) leaves the project as edited or as chosen.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfItsCopyBackLeavesTheProjectAsEditedOrAsChosen) {
  install_small_sample_b();
  opened();  // the tables a first session adds are there before the snapshot is taken
  const Files chosen = listed();
  const int64_t saving = count_calls(KILLED_ODRIX4_PATH, renaming_session("改名後", "Yes"));
  const Files edited = listed();
  put_data_files(chosen);
  const std::string script = renaming_session("改名後", "No");
  const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
  const Files after = listed();
  // The whole copy-back brings the project back as chosen (the snapshot stays beside it).
  const auto project = [](const Files& all) {
    Files out;
    for (const auto& [name, bytes] : all)
      if (name.rfind("/zd001", 0) == 0) out[name] = bytes;
    return out;
  };
  EXPECT_EQ(differences(project(chosen), project(after)), "");
  ASSERT_GT(calls, saving);
  if (GetParam() == 0)
    std::printf("copy-back: %lld calls, the session with the save %lld\n", static_cast<long long>(calls),
                static_cast<long long>(saving));
  kill_input_at_each_call(script, chosen, edited, after, saving - 3, calls, true);
}

// The copy of project 1 into the list's first empty row (2), and into row 3 after 上書きしますか？
// Yes over another project there (project 1 renamed, with a table that project 1 lacks), the
// input program killed at each call of the copy: the next start lists the row as before (empty,
// or the other project whole) or holds the copy whole, no temporary file of the copy left.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfACopyLeavesTheRowAsBeforeOrTheCopyWhole) {
  install_sample_b();
  const Files full = listed(false);
  install_small_sample_b();
  opened(false);  // the tables a first session adds are there before the copy
  const Files source = listed(false);
  ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, renaming_session("改名後", "Yes")))) << get("out.txt");
  // The other project: project 1 renamed, and a table that the copy does not have.
  Files occupied = source;
  for (const auto& [name, bytes] : listed(false))
    if (name.rfind("/zd001", 0) == 0) occupied["/zd003" + name.substr(6)] = bytes;
  ASSERT_TRUE(full.count("/zd001/KICNT.DAT"));
  ASSERT_FALSE(source.count("/zd001/KICNT.DAT"));
  occupied["/zd003/KICNT.DAT"] = full.at("/zd001/KICNT.DAT");
  struct Case {
    const char* what;
    const Files& start;
    const char8_t* script;
  };
  const Case cases[] = {
      {"into an empty row", source,
       u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey C\nkey Enter\nkey Escape\n"},
      {"over another project", occupied,
       u8"timeout 120000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey C\nkey Down\nkey Enter\n"
       u8"expect-message 上書きしますか？\nanswer Yes\nkey Escape\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_data_files(c.start);
    const Files before = listed(false);
    const std::string script = reinterpret_cast<const char*>(c.script);
    const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
    const Files after = listed(false);
    // The whole copy: the row holds project 1's files, and nothing else of a project.
    const std::string row = &c == &cases[0] ? "/zd002" : "/zd003";
    const auto project_tables = [](const Files& all, const std::string& folder) {
      Files out;
      for (const auto& [name, bytes] : all)
        if (name.rfind(folder + "/", 0) == 0 && catalogue_names().count(name.substr(folder.size() + 1)))
          out[name.substr(folder.size() + 1)] = bytes;
      return out;
    };
    EXPECT_EQ(differences(project_tables(before, "/zd001"), project_tables(after, row)), "");
    EXPECT_TRUE(project_tables(before, row) != project_tables(after, row));
    ASSERT_GT(calls, 3);
    if (GetParam() == 0) std::printf("copy %s: %lld calls\n", c.what, static_cast<long long>(calls));
    kill_input_at_each_call(script, before, before, after, 1, calls, true);
  }
}

// The calculation on sample B with the disk full from each of its calls on in turn: the first
// write from there (a table's or the journal's) fails with ENOSPC, and every later one. The run
// ends with exit code 2, its box told on one line of standard error, and every file of the
// project folder (the error list an earlier run left among them) is byte for byte as before
// the run: the journal puts the tables back, and the error list goes back with them. A disk
// that fills at a call that writes nothing (a rename, an unlink) fails the next write, the run
// that the count file names as the failed call: the calls up to it give the same run and are
// run once. From the call after the last write on, nothing fails and the run ends whole. Each
// shard takes a run of consecutive calls.
TEST_P(InterruptedRuns, CalculationWhoseDiskFillsAtEachCallLeavesTheProjectAsBefore) {
  install_recognised_sample_b();
  put(std::string(kProject) + "CERR.DAT", std::string("20002 ") + wfc_error_message(20002) + "\t\r\n");
  const auto without_locks = [](const Files& all) {
    Files out;
    for (const auto& [name, bytes] : all)
      if (!name.ends_with(".LCK")) out[name] = bytes;
    return out;
  };
  const Files before = files();
  const int64_t calls = count_calls(KILLED_VORN4_PATH, kAllSteps);
  const Files whole = unstamped(without_locks(files()));
  ASSERT_NE(whole, unstamped(without_locks(before)));
  ASSERT_GT(calls, 10);
  const int64_t block = (calls + kShards) / kShards;  // calls + 1 points in all
  const int64_t first = 1 + GetParam() * block, last = std::min(calls + 1, first + block - 1);
  const std::string count_file = root_ + "/calls.txt";
  const std::string told = reinterpret_cast<const char*>(u8"書き込みを止め、実行前の状態に戻します");
  // The failure's box answered as the user does (a run that ends whole shows none, and ends so).
  const std::string script = std::string(kAllSteps) + reinterpret_cast<const char*>(u8"wait ！！！\nanswer OK\n");
  int64_t runs = 0, table_failures = 0, journal_failures = 0;
  for (int64_t at = first; at <= last; ++at) {
    SCOPED_TRACE("disk full from call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(before);
    fs::remove(count_file);
    const int status = run_itself(KILLED_VORN4_PATH, script, "full:" + std::to_string(at), count_file);
    ++runs;
    int64_t counted = 0, failed = 0;
    std::ifstream(count_file) >> counted >> failed;
    const std::string out = get("out.txt");
    if (failed == 0) {  // past the last write: the run is whole, and so is every later one
      EXPECT_TRUE(ended_well(status)) << status << "\n" << out;
      EXPECT_EQ(differences(whole, unstamped(without_locks(files()))), "");
      break;
    }
    ASSERT_GE(counted, at) << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << status << "\n" << out;
    EXPECT_EQ(occurrences(out, told), 1u) << out;
    const bool journal = out.find(reinterpret_cast<const char*>(u8"ROLLBACK.JNL に書き込めません")) != std::string::npos;
    (journal ? journal_failures : table_failures)++;
    if (!journal) {
      EXPECT_NE(out.find(reinterpret_cast<const char*>(u8".DAT を書き込めません")), std::string::npos) << out;
    }
    EXPECT_EQ(differences(without_locks(before), without_locks(files())), "");
    at = counted;  // the calls up to the failed one give this same run
  }
  std::printf("calls %lld to %lld of %lld: %lld runs, %lld failed at a table's write, %lld at the journal's\n",
              static_cast<long long>(first), static_cast<long long>(last), static_cast<long long>(calls),
              static_cast<long long>(runs), static_cast<long long>(table_failures),
              static_cast<long long>(journal_failures));
  if (GetParam() == 0) {
    EXPECT_GT(table_failures, 0);
  }
}

// The input program's save of project 1 as an archive in C:\ARCHIVE, killed at each of its
// calls, into no archive and over the archive of the building as renamed before: the project
// folder keeps every byte, and the archive left is never taken for whole by a restore unless
// it is: the project as renamed, restored from what the kill left, comes back as saved (the
// whole new archive), as renamed (the old archive whole, or a restore refused), never a mix.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfAnArchiveSaveLeavesNoHalfArchiveTakenForWhole) {
  install_small_sample_b();
  const std::string archive = root_ + "/c/ARCHIVE";
  fs::create_directories(archive);
  const auto archive_files = [&] { return verta_test::files_below(archive, [](const std::string&) { return false; }); };
  const auto project = [](const Files& all) {
    Files out;
    for (const auto& [name, bytes] : all)
      if (name.rfind("/zd001/", 0) == 0) out[name] = bytes;
    return out;
  };
  const std::string script = reinterpret_cast<const char*>(kArchive);
  // The failed restore's box is answered by the first Escape, and the list left by the second.
  const std::string restore = std::string(reinterpret_cast<const char*>(kRestore)) + "key Escape\n";
  opened(false);  // the tables a first session adds are there before either archive is saved
  const Files saved = listed(false);
  ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, renaming_session("改名後", "Yes")))) << get("out.txt");
  const Files renamed = listed(false);
  ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, script))) << get("out.txt");
  const Files old_archive = archive_files();
  put_data_files(saved);
  fs::remove_all(archive);
  fs::create_directories(archive);
  const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
  const Files new_archive = archive_files();
  ASSERT_NE(differences(project(saved), project(renamed)), "");
  ASSERT_NE(new_archive, old_archive);
  ASSERT_GT(calls, 3);
  if (GetParam() == 0) std::printf("archive save: %lld calls\n", static_cast<long long>(calls));
  std::map<std::string, int> outcomes;
  std::map<Files, Files> restored_from;  // the project a restore gave, by the archive left
  // Every call (a short run): which tables an archive left holds is what a restore must judge.
  for (int64_t at : points(calls, 1, kEveryCall)) {
    for (const bool over_old : {false, true}) {
      SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls) +
                   (over_old ? ", over the old archive" : ", into no archive"));
      put_data_files(saved);
      verta_test::put_files_below(archive, over_old ? old_archive : Files{});
      run_killed_at(KILLED_ODRIX4_PATH, script, at, calls);
      // The compressed copies of the tables in the work folder stay until the next save or
      // restore clears it; nothing else in the data folder changes.
      Files data = data_files();
      std::erase_if(data, [](const auto& file) { return file.first.rfind("/TMP/", 0) == 0; });
      EXPECT_EQ(differences(saved, data), "") << "the save changed the data folder";
      const Files left = archive_files();
      // What a restore makes of it, over the project as renamed (no archive folder: none to
      // choose); once for each archive left, as the same archive restores the same.
      auto [restored, fresh] = restored_from.try_emplace(left);
      if (fresh) {
        put_data_files(renamed);
        if (fs::exists(archive + "/zd001")) {
          ASSERT_TRUE(ended_well(run_itself(KILLED_ODRIX4_PATH, restore))) << get("out.txt");
        }
        restored->second = project(data_files());
      }
      const Files& found = restored->second;
      const bool as_saved = found == project(saved), as_renamed = found == project(renamed);
      EXPECT_TRUE(as_saved || as_renamed) << "restored from a half archive: " << differences(project(saved), found);
      if (as_saved) {
        EXPECT_EQ(left, new_archive) << "an archive other than the whole one restored";
      }
      const std::string outcome = left == new_archive ? "whole" : left == old_archive ? "old" : left.empty() ? "none" : "half";
      outcomes[outcome + (as_saved ? " restored" : " refused or old")]++;
    }
  }
  for (const auto& [what, n] : outcomes) std::printf("archive %s: %d\n", what.c_str(), n);
  std::printf("%zu archives restored\n", restored_from.size());
}

INSTANTIATE_TEST_SUITE_P(Shard, InterruptedRuns, ::testing::Range(0, kShards));

// Sample B calculated, then a second calculation killed in mid-run: a journal that the next
// program to open the project replays (the calculated project back, its marks mended).
class PendingJournal : public InterruptedRuns {
 protected:
  void SetUp() override {
    InterruptedRuns::SetUp();
    install_calculated_sample_b();
    calculated_ = files();
    const int64_t calls = count_calls(KILLED_VORN4_PATH, kAllSteps);
    ASSERT_GT(calls, 10);
    pending_ = killed_calculation(calculated_, calls);
    ASSERT_TRUE(journal_left(pending_));
  }

  // The report's folder, and its document there.
  std::string print_folder() { return root_ + "/print"; }
  std::string pdf() { return print_folder() + "/report.pdf"; }
  // The pages of the document (none when there is none).
  int pages() {
    const std::string bytes = verta_test::file_bytes(pdf());
    int n = 0;
    for (size_t at = bytes.find("/Type /Page"); at != std::string::npos; at = bytes.find("/Type /Page", at + 1))
      if (bytes.compare(at, 12, "/Type /Pages") != 0) ++n;
    return n;
  }
  // The files beside the document but itself: what a print left of its temporary files.
  std::string left_beside() {
    std::string out;
    for (const auto& e : fs::directory_iterator(print_folder()))
      if (e.path().filename() != "report.pdf") out += e.path().filename().string() + " ";
    return out;
  }

  // The output program prints to a PDF document (print_folder's report.pdf, while the
  // returned setting lives).
  verta_test::ScopedEnv set_up_print() {
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    fs::create_directories(print_folder());
    return verta_test::ScopedEnv("VERTA_PRINT_FILE", pdf().c_str());
  }
  // The print of the cover of sample B.
  static std::string print_script() {
    return reinterpret_cast<const char*>(
        u8"timeout 120000\nwindow \"出力選択    PDF\"\nctl-click プリンタ\nctl-select #1000 計算結果-1\n"
        u8"ctl-click #1090\nctl-click 提出用出力\nanswer OK\nwindow 印刷\nanswer OK\n"
        u8"window \"ヴェルタ４ OUTPUT\"\nclose\n");
  }
  // The tables of a project but the output program's own (its choice of items, the page index).
  static Files project_tables(const Files& all) {
    Files out = tables(all);
    for (const char* own : {"OUT_MEMO.DAT", "MOKUP.DAT"}) out.erase(own);
    return out;
  }

  // The print killed at each call of this shard: the storage layer's steps (fault "kill:") or
  // the file layer's system calls ("call:").
  void kill_print_at_each_call(const char* fault) {
    const verta_test::ScopedEnv file = set_up_print();
    const std::string script = print_script();
    const bool system_calls = std::string(fault) == "call:";
    put_files(pending_);
    const int64_t calls =
        system_calls ? count_system_calls(KILLED_ravlet4_PATH, script) : count_calls(KILLED_ravlet4_PATH, script);
    const Files printed = files();
    ASSERT_GT(calls, 3) << "no calls counted";
    ASSERT_EQ(pages(), 1) << "the cover of the calculated project, and only it";
    ASSERT_FALSE(journal_left(printed));
    ASSERT_EQ(differences(project_tables(calculated_), project_tables(printed)), "");
    if (GetParam() == 0) std::printf("print: %lld calls (%s)\n", static_cast<long long>(calls), fault);
    verta_test::SanitisedShapes shapes = sanitised_shapes();
    int mid_replay = 0;
    for (int64_t at : points(calls)) {
      SCOPED_TRACE(std::string("killed at ") + fault + std::to_string(at) + " of " + std::to_string(calls));
      put_files(pending_);
      fs::remove(pdf());
      run_killed_at(KILLED_ravlet4_PATH, script, at, calls, fault);
      const Files left = files();
      mid_replay += in_mid_replay(left);
      const bool sanitised = shapes.first(recovery_shape(left));
      const int status = run_itself(sanitised ? RAVLET4_PATH : KILLED_ravlet4_PATH, script);
      ASSERT_TRUE(ended_well(status)) << "the next print did not end well: " << status << "\n" << get("out.txt");
      const Files found = files();
      EXPECT_EQ(differences(tables(printed), tables(found)), "");
      EXPECT_EQ(differences(project_tables(calculated_), project_tables(found)), "");
      EXPECT_FALSE(journal_left(found));
      EXPECT_EQ(pages(), 1);
      EXPECT_EQ(left_beside(), "");
    }
    EXPECT_GT(mid_replay, 0) << "no kill came in the middle of the replay";
    std::printf("print: %zu shapes of what a kill leaves, each printed again by the sanitised program once in the run; "
                "%d kills in the middle of the replay\n",
                shapes.met(), mid_replay);
  }

  // Whether a kill came in the middle of the replay: the killed calculation's journal still
  // there, some of its tables put back already.
  bool in_mid_replay(const Files& left) {
    return left.count("ROLLBACK.JNL") && journal_test::same_journal(left.at("ROLLBACK.JNL"), pending_.at("ROLLBACK.JNL")) &&
           tables(left) != tables(pending_);
  }

  Files calculated_, pending_;
};

// The output program's print of the cover of sample B (the start-up first puts the killed
// calculation back and mends the marks), killed at each of its calls: the replay, the mark
// repair, the print's own writes (its choice of items, the page index, the error list, the
// run log). The next print of the project, whole, finds the calculated project: its tables,
// but for the output program's own (the choice of items and the page index), as before the
// killed calculation and as after an uninterrupted print, byte for byte; no journal, no side
// file; its document whole (the cover, no sheet for an uncalculated project); no part file of
// a killed print left beside it.
TEST_P(PendingJournal, OutputProgramKilledAtEachCallOfAPrintLeavesTheProjectAndPrintsAgain) {
  kill_print_at_each_call("kill:");
}

// The input program opening the project, killed at each call of the replay of the killed
// calculation's journal (and of the start before it), up to the first call after which no
// journal and no side file of it is left: opened again, the project holds the calculated
// tables byte for byte, as before the killed calculation, and no journal or side file.
TEST_P(PendingJournal, ReplayKilledAtEachCallIsFinishedByTheNextOpening) {
  const std::string script = reinterpret_cast<const char*>(kOpenAndSave);
  put_files(pending_);
  const int64_t calls = count_calls(KILLED_ODRIX4_PATH, script);
  ASSERT_FALSE(journal_left(files()));
  ASSERT_EQ(differences(tables(calculated_), tables(files())), "");
  verta_test::SanitisedShapes shapes = sanitised_shapes();
  int64_t replayed_at = 0;  // the first call of this shard after which the replay had ended
  int kills = 0, mid_replay = 0;
  // Every call up to the replay's end: each table put back is its own case of the mend after.
  for (int64_t at : points(calls, 1, kEveryCall)) {
    ++kills;
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(pending_);
    run_killed_at(KILLED_ODRIX4_PATH, script, at, calls);
    // Ended: the killed calculation's journal and its side files gone, or a journal of the
    // session's own save in its place.
    const Files left = files();
    mid_replay += in_mid_replay(left);
    const bool ended = left.count("ROLLBACK.JNL") ? !journal_test::same_journal(left.at("ROLLBACK.JNL"), pending_.at("ROLLBACK.JNL"))
                                                  : !journal_left(left);
    const Files found = opened(shapes.first(recovery_shape(left)));
    EXPECT_EQ(differences(tables(calculated_), tables(found)), "");
    EXPECT_FALSE(journal_left(found));
    if (ended) {
      replayed_at = at;
      break;
    }
  }
  EXPECT_GT(replayed_at, 1) << "the replay ended before the first kill, or never";
  EXPECT_GT(mid_replay, 0) << "no kill came in the middle of the replay";
  std::printf("replay: killed at %d calls up to call %lld, %d of them in the middle of the replay, %zu shapes\n", kills,
              static_cast<long long>(replayed_at), mid_replay, shapes.met());
}

// The same print killed between two of its system calls: inside a table's write of the replay
// too.
TEST_P(PendingJournal, OutputProgramKilledBetweenSystemCallsOfAPrintLeavesTheProjectAndPrintsAgain) {
  kill_print_at_each_call("call:");
}

INSTANTIATE_TEST_SUITE_P(Shard, PendingJournal, ::testing::Range(0, kShards));

// The calculation on sample B killed in mid-run, its journal then damaged before the next
// program opens the project, as a power cut, a disk or a user may leave it: each program that
// opens the project (the input program, the recognition, the calculation, the output program)
// names the journal in its box and on one line of standard error; the writers and the output
// program end with exit code 1, the input program offers its list again. Nothing is replayed,
// not even in part, and nothing is removed: the journal, the tables it moved aside and every
// other file keep their bytes (a table named in the journal that is a link keeps the file
// outside untouched), and no program hangs on a FIFO or takes the memory of a huge journal.
class DamagedJournal : public InterruptedRuns {
 protected:
  // Every entry of the project folder but the project's lock (which names the program that
  // holds it), compared without reading what is no plain file: a link by its target, a FIFO by
  // its kind, a file past 64 MiB by its size.
  Files entries() {
    Files out;
    for (const auto& e : fs::directory_iterator(folder())) {
      const std::string name = e.path().filename().string();
      if (name == "PROJECT.LCK") {
        continue;
      } else if (e.is_symlink()) {
        out[name] = "-> " + fs::read_symlink(e.path()).string();
      } else if (e.is_fifo()) {
        out[name] = "fifo";
      } else if (e.file_size() > (uint64_t{64} << 20)) {
        out[name] = "size " + std::to_string(e.file_size());
      } else {
        out[name] = verta_test::file_bytes(e.path().string());
      }
    }
    return out;
  }
};

TEST_F(DamagedJournal, EveryProgramRefusesTheProjectAndKeepsEveryFile) {
  install_recognised_sample_b();
  const Files before = files();
  const int64_t calls = count_calls(KILLED_VORN4_PATH, kAllSteps);
  ASSERT_GT(calls, 10);
  // A kill in mid-run where the journal holds a batch of entries, a table moved aside among
  // them.
  const Files left = killed_calculation(before, calls);
  ASSERT_TRUE(left.count("ROLLBACK.JNL"));
  const std::string journal = left.at("ROLLBACK.JNL");
  const std::vector<size_t> starts = journal_test::entry_starts(journal);  // the offsets of the counted entries
  ASSERT_GE(starts.size(), 3u);
  const std::string path = folder() + "ROLLBACK.JNL";
  const size_t first = starts.front();
  // The journal as bytes, its sums made again after a change: refused for what it says.
  const auto sealed = [&](const std::function<void(std::string&)>& change) {
    std::string bytes = journal;
    change(bytes);
    wfc_journal_seal(bytes);
    return bytes;
  };
  const auto entry_changed = [&](size_t i, const std::function<void(JournalEntry&)>& change) {
    return sealed([&](std::string& bytes) {
      JournalEntry e;
      std::memcpy(&e, bytes.data() + starts.at(i), sizeof e);
      change(e);
      std::memcpy(bytes.data() + starts.at(i), &e, sizeof e);
    });
  };
  struct Case {
    std::string what;
    std::function<void()> spoil;
  };
  std::vector<Case> cases;
  const auto with = [&](const std::string& bytes) { return [&, bytes] { put(std::string(kProject) + "ROLLBACK.JNL", bytes); }; };
  // A byte of each field of the first entry: magic, kind, name, offset, length, sum, number.
  for (const size_t i : {size_t{0}, offsetof(JournalEntry, kind), offsetof(JournalEntry, name),
                         offsetof(JournalEntry, offset), offsetof(JournalEntry, length), offsetof(JournalEntry, sum),
                         offsetof(JournalEntry, index)}) {
    std::string bytes = journal;
    bytes[first + i] = static_cast<char>(bytes[first + i] ^ 0x01);
    cases.push_back({"byte " + std::to_string(i) + " of the first entry flipped", with(bytes)});
  }
  {
    std::string bytes = journal;
    bytes[offsetof(JournalHead, entries)] = static_cast<char>(bytes[offsetof(JournalHead, entries)] ^ 0x01);
    cases.push_back({"the head's count flipped", with(bytes)});
  }
  cases.push_back({"no bytes", with("")});
  cases.push_back({"cut to 47 bytes", with(journal.substr(0, 47))});
  cases.push_back({"cut at the middle entry", with(journal.substr(0, starts[starts.size() / 2]))});
  cases.push_back({"cut inside the first entry", with(journal.substr(0, first + 20))});
  cases.push_back({"cut inside the last entry", with(journal.substr(0, starts.back() + 30))});
  cases.push_back({"a length of 2^31", with(entry_changed(0, [](JournalEntry& e) { e.length = int64_t{1} << 31; }))});
  cases.push_back({"a length of 2^40", with(entry_changed(0, [](JournalEntry& e) { e.length = int64_t{1} << 40; }))});
  cases.push_back({"another project's", with(sealed([](std::string& bytes) {
                     JournalHead head;
                     std::memcpy(&head, bytes.data(), sizeof head);
                     std::snprintf(head.folder, sizeof head.folder, "zd002");
                     head.project = 2;
                     head.place ^= 0x5A5A5A5A;
                     std::memcpy(bytes.data(), &head, sizeof head);
                   }))});
  cases.push_back({"8 GiB", [&] {
                     put(std::string(kProject) + "ROLLBACK.JNL", journal);
                     fs::resize_file(path, uint64_t{8} << 30);  // sparse: no disk taken
                   }});
  cases.push_back({"a link to a journal outside", [&] {
                     put("elsewhere.jnl", journal);
                     fs::remove(path);
                     fs::create_symlink(root_ + "/elsewhere.jnl", path);
                   }});
  cases.push_back({"a FIFO", [&] {
                     fs::remove(path);
                     ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
                   }});
  JournalEntry named;
  std::memcpy(&named, journal.data() + first, sizeof named);
  const std::string table = folder() + named.name + ".DAT";
  cases.push_back({std::string("its first table ") + named.name + " a link out of the folder", [&] {
                     put("outside.dat", std::string(4000, 'x'));
                     fs::remove(table);
                     fs::create_symlink(root_ + "/outside.dat", table);
                   }});
  const std::string notice = reinterpret_cast<const char*>(u8"ROLLBACK.JNL の復旧記録が壊れています");
  struct Program {
    const char* name;
    const char* path;
    std::string script;
    int code;
  };
  const Program programs[] = {
      {"ODRIX4", ODRIX4_PATH,
       reinterpret_cast<const char*>(u8"timeout 60000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n"
                                     u8"wait ！！！\nanswer OK\nwindow \"Select Data\"\nkey Escape\n"),
       0},
      {"YUSK4", YUSK4_PATH, reinterpret_cast<const char*>(u8"timeout 60000\nwait ！！！\nanswer OK\n"), 1},
      {"VORN4", VORN4_PATH, reinterpret_cast<const char*>(u8"timeout 60000\nwait ！！！\nanswer OK\n"), 1},
      {"ravlet4", RAVLET4_PATH, "timeout 60000\nwait notice\nanswer OK\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_files(left);
    fs::remove(root_ + "/outside.dat");
    c.spoil();
    const Files spoilt = entries();
    for (const Program& p : programs) {
      SCOPED_TRACE(p.name);
      const int status = run_itself(p.path, p.script, "", "", 120);
      ASSERT_TRUE(WIFEXITED(status)) << "the program did not end by itself: " << status << "\n" << get("out.txt");
      EXPECT_EQ(WEXITSTATUS(status), p.code) << get("out.txt");
      // The box, told on one line of standard error.
      EXPECT_EQ(occurrences(get("out.txt"), notice), 1u) << get("out.txt");
      EXPECT_NE(get("out.txt").find(std::string(p.name) + ": "), std::string::npos) << get("out.txt");
      EXPECT_EQ(differences(spoilt, entries()), "");
      if (fs::exists(root_ + "/outside.dat")) {
        EXPECT_EQ(get("outside.dat"), std::string(4000, 'x'));
      }
    }
  }
}

}  // namespace
