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
// project it finds opens and saves. Every call of a program is a kill point; each shard of the
// test takes every kShards-th of them, so that the shards run side by side.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/platform/clipboard.h"
#include "common/platform/process.h"
#include "common/platform/tests/program_runs.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/ccpm.h"
#include "input/tests/sample_projects.h"
#include "recognition/tests/flr_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShards = 6;

constexpr const char* kAllSteps =
    "timeout 120000\nwindow Computation\nctl-click #100\n"
    "ctl-click #1010\nctl-click #1011\nctl-click #1012\nctl-click #1013\nctl-click #1\n";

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

// The kill points of one shard: every kShards-th of the calls 1..calls and of the call after the
// last (none is hit: the run ends whole).
std::vector<int64_t> points(int64_t calls, int shard) {
  std::vector<int64_t> mine;
  for (int64_t at = 1; at <= calls + 1; at++)
    if (static_cast<int>((at - 1) % kShards) == shard) mine.push_back(at);
  return mine;
}

class InterruptedRuns : public flr_test::FloorTest, public ::testing::WithParamInterface<int> {
 protected:
  std::string folder() { return root_ + "/" + kProject; }

  // Every file of the project folder.
  Files files() {
    Files out;
    for (const auto& e : fs::directory_iterator(folder())) {
      std::ifstream in(e.path(), std::ios::binary);
      out[e.path().filename().string()] = std::string((std::istreambuf_iterator<char>(in)), {});
    }
    return out;
  }

  // The catalogue's tables of a listing (the error list and other files are written past the
  // journal), with the run's job number and time in CCPM blanked: each run of the recognition
  // stamps its own.
  static Files tables(const Files& all) {
    Files out;
    for (const auto& [name, bytes] : all)
      for (int id = 0; id < kWfcSlots; id++)
        if (const char* c = wfc_catalogue_name(static_cast<int16_t>(id)); c && name == std::string(c) + ".DAT")
          out[name] = unstamped(name, bytes);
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

  // Runs a built program itself, no shell between (its own end is what the test sees),
  // headless on project 1 in the installation folder, on a script when one is given and with
  // VERTA_FAULT set to fault when it is not empty; its output goes to out.txt. Its wait status.
  int run_itself(const char* program, const std::string& script, const std::string& fault = "",
                 const std::string& count = "") {
    plat::run_before_start();
    plat::clipboard_set_text("START");
    std::map<std::string, std::string> env = {
        {"VERTA_HEADLESS", "1"}, {"VERTA_ROOT", root_}, {"XDG_RUNTIME_DIR", root_}};
    if (!script.empty()) env["VERTA_SCRIPT"] = put("script.txt", script);
    if (!fault.empty()) env["VERTA_FAULT"] = fault;
    if (!count.empty()) env["VERTA_FAULT_COUNT"] = count;
    return verta_test::run_program(program, {"1"}, env, {"VERTA_SCRIPT", "VERTA_FAULT", "VERTA_FAULT_COUNT"},
                                   root_ + "/c/ODRIX4", root_ + "/out.txt");
  }

  // The program's calls in an uninterrupted run on a script.
  int64_t count_calls(const char* program, const std::string& script) {
    const std::string count_file = root_ + "/calls.txt";
    fs::remove(count_file);
    EXPECT_TRUE(ended_well(run_itself(program, script, "", count_file))) << get("out.txt");
    int64_t calls = 0;
    std::ifstream(count_file) >> calls;
    return calls;
  }

  // Runs the program set to be killed at its at-th call, and checks that the kill ended it.
  // Past the counted calls the run may still meet one the counted run did not make (the input
  // program removes the snapshot an earlier run left): killed there, or whole.
  void run_killed_at(const char* program, const std::string& script, int64_t at, int64_t calls) {
    const int status = run_itself(program, script, "kill:" + std::to_string(at));
    if (at <= calls)
      EXPECT_TRUE(killed(status)) << "the kill point did not kill: " << status << "\n" << get("out.txt");
    else
      EXPECT_TRUE(killed(status) || ended_well(status)) << status << "\n" << get("out.txt");
  }

  // The project as the user's next session finds it: opened by the input program, which puts
  // an interrupted run back, and saved.
  Files opened() {
    const int status = run_itself(ODRIX4_PATH, reinterpret_cast<const char*>(kOpenAndSave));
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

  void install_sample_b() {
    restart();
    fs::remove_all(folder());
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    fs::create_directories(root_ + "/c/ODRIX4/scr");
    fs::copy_file(std::string(VERTA_SOURCE_DIR) + "/install/scr/odrix.bmp", root_ + "/c/ODRIX4/scr/odrix.bmp",
                  fs::copy_options::overwrite_existing);
    ASSERT_TRUE(sample_projects::install("sample_b", folder(), root_ + "/zmast"));
    wfc_close_all();
    wfc_commit();  // nothing of this process stays under way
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
    Files out = verta_test::files_below(
        data(), [](const std::string& name) { return name.ends_with(".LCK") || name == "/TMP"; });
    if (out.count("/zd999/SNAPSHOT.TXT")) out["/zd999/SNAPSHOT.TXT"] = "<a take's mark>";
    return out;
  }
  void put_data_files(const Files& all) { verta_test::put_files_below(data(), all); }

  // The data folder as the input program's next start leaves it once it has listed the
  // projects (and put right what an interrupted writer left), ended there.
  Files listed() {
    const int status = run_itself(ODRIX4_PATH, reinterpret_cast<const char*>(kListOnly));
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
    for (int64_t at : points(calls, GetParam())) {
      if (at < first) continue;
      SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
      put_data_files(start);
      run_killed_at(ODRIX4_PATH, script, at, calls);
      const Files found = listed();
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
  // (once for each state found: the same start gives the same run).
  void kill_at_each_call(const char* what, const char* program, const std::string& script, const Files& before,
                         const Files& whole, int64_t calls) {
    std::set<Files> checked;
    for (int64_t at : points(calls, GetParam())) {
      SCOPED_TRACE(std::string(what) + " killed at call " + std::to_string(at) + " of " + std::to_string(calls));
      put_files(before);
      run_killed_at(program, script, at, calls);
      const Files found = opened();
      EXPECT_TRUE(tables(found) == tables(before) || tables(found) == tables(whole))
          << "neither as before nor as after: " << differences(tables(before), tables(found));
      EXPECT_EQ(marks_over_short_tables(found), "");
      if (!checked.insert(unstamped(found)).second) continue;
      ASSERT_TRUE(ended_well(run_itself(program, script))) << get("out.txt");
      EXPECT_EQ(differences(unstamped(whole), unstamped(files())), "");
    }
  }
};

TEST_P(InterruptedRuns, RecognitionKilledAtEachCallIsUndoneAndRunsAgainAsWhole) {
  install_sample_b();
  const Files before = files();
  const int64_t calls = count_calls(YUSK4_PATH, "");
  const Files whole = files();
  ASSERT_GT(calls, 10);
  if (GetParam() == 0) std::printf("recognition: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("recognition", YUSK4_PATH, "", before, whole, calls);
}

TEST_P(InterruptedRuns, CalculationKilledAtEachCallIsUndoneAndRunsAgainAsWhole) {
  install_sample_b();
  ASSERT_TRUE(ended_well(run_itself(YUSK4_PATH, ""))) << get("out.txt");
  const Files before = files();
  const int64_t calls = count_calls(VORN4_PATH, kAllSteps);
  const Files whole = files();
  ASSERT_GT(calls, 10);
  if (GetParam() == 0) std::printf("calculation: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("calculation", VORN4_PATH, kAllSteps, before, whole, calls);
}

// The input program's session on the recognised sample B that renames the building and saves,
// killed at each of its calls: the opening, the save at its end and what lies between. Every
// table as before the session or as saved, byte for byte.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfItsSaveLeavesTheProjectAsBeforeOrAsSaved) {
  install_sample_b();
  ASSERT_TRUE(ended_well(run_itself(YUSK4_PATH, ""))) << get("out.txt");
  const std::string script = renaming_session("改名後", "Yes");
  const Files before = files();
  const int64_t calls = count_calls(ODRIX4_PATH, script);
  const Files saved = files();
  ASSERT_EQ(differences(tables(before), tables(saved)), "WKIBO.DAT ") << "the session's edit is saved, and only it";
  ASSERT_GT(calls, 3);
  if (GetParam() == 0) std::printf("input program: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("input program", ODRIX4_PATH, script, before, saved, calls);
}

// The deletion of project 1 from the input program's list, the program killed at each of its
// calls: the next start lists the project whole or finds it gone, nothing half-deleted left.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfADeletionLeavesTheProjectWholeOrGone) {
  install_small_sample_b();
  const Files before = listed();
  const std::string script = reinterpret_cast<const char*>(kDelete);
  const int64_t calls = count_calls(ODRIX4_PATH, script);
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
  ASSERT_TRUE(ended_well(run_itself(ODRIX4_PATH, reinterpret_cast<const char*>(kArchive)))) << get("out.txt");
  ASSERT_TRUE(ended_well(run_itself(ODRIX4_PATH, renaming_session("改名後", "Yes")))) << get("out.txt");
  const Files before = listed();
  const std::string script = reinterpret_cast<const char*>(kRestore);
  const int64_t calls = count_calls(ODRIX4_PATH, script);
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
  const int64_t saving = count_calls(ODRIX4_PATH, renaming_session("改名後", "Yes"));
  const Files edited = listed();
  put_data_files(chosen);
  const std::string script = renaming_session("改名後", "No");
  const int64_t calls = count_calls(ODRIX4_PATH, script);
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

INSTANTIATE_TEST_SUITE_P(Shard, InterruptedRuns, ::testing::Range(0, kShards));

}  // namespace
