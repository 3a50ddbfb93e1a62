// The recognition and the calculation on sample B, and the input program's save of it, ended at
// each of their writes, renames and unlinks in turn: the built program itself is killed there
// (as a kill ends it, checked to have ended so), then the input program opens the project and
// saves it: the opening puts every table back as it was before the interrupted run (or leaves
// it as the whole run left it, when the kill came after the commit), no completion mark stands
// over a table cut short, and the program run again leaves every file byte for byte as an
// uninterrupted run. Every call of a program is a kill point; each shard of the test takes
// every kShards-th of them, so that the shards run side by side.
#include <fcntl.h>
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
#include "common/storage/wfc_internal.h"
#include "common/tables/ccpm.h"
#include "input/tests/sample_projects.h"
#include "recognition/tests/flr_fixture.h"

extern char** environ;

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

using Files = std::map<std::string, std::string>;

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

  void put_files(const Files& all) {
    fs::remove_all(folder());
    fs::create_directories(folder());
    for (const auto& [name, bytes] : all) std::ofstream(folder() + name, std::ios::binary) << bytes;
  }

  static std::string differences(const Files& a, const Files& b) {
    std::string out;
    for (const auto& [name, bytes] : a)
      if (!b.count(name) || b.at(name) != bytes) out += name + " ";
    for (const auto& [name, bytes] : b)
      if (!a.count(name)) out += name + "(new) ";
    return out;
  }

  // Runs a built program itself, no shell between (its own end is what the test sees),
  // headless on project 1 in the installation folder, on a script when one is given and with
  // VERTA_FAULT set to fault when it is not empty; its output goes to out.txt. Its wait status.
  int run_itself(const char* program, const std::string& script, const std::string& fault = "",
                 const std::string& count = "") {
    plat::run_before_start();
    plat::clipboard_set_text("START");
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; e++) {
      const std::string kv = *e;
      const size_t eq = kv.find('=');
      if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    for (const char* name : {"VERTA_SCRIPT", "VERTA_FAULT", "VERTA_FAULT_COUNT"}) env.erase(name);
    env["VERTA_HEADLESS"] = "1";
    env["VERTA_ROOT"] = root_;
    env["XDG_RUNTIME_DIR"] = root_;
    if (!script.empty()) env["VERTA_SCRIPT"] = put("script.txt", script);
    if (!fault.empty()) env["VERTA_FAULT"] = fault;
    if (!count.empty()) env["VERTA_FAULT_COUNT"] = count;
    std::vector<std::string> strings;
    for (const auto& [k, v] : env) strings.push_back(k + "=" + v);
    std::vector<char*> envp;
    for (std::string& s : strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    const std::string out = root_ + "/out.txt", cwd = root_ + "/c/ODRIX4";
    const pid_t pid = fork();
    if (pid == 0) {
      const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
      char arg[] = "1";
      char* argv[] = {const_cast<char*>(program), arg, nullptr};
      execve(program, argv, envp.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
  static bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
  static bool ended_well(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

  // The program's calls in an uninterrupted run on a script.
  int64_t count_calls(const char* program, const std::string& script) {
    const std::string count_file = root_ + "/calls.txt";
    fs::remove(count_file);
    EXPECT_TRUE(ended_well(run_itself(program, script, "", count_file))) << get("out.txt");
    int64_t calls = 0;
    std::ifstream(count_file) >> calls;
    return calls;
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
      const int status = run_itself(program, script, "kill:" + std::to_string(at));
      // Past the counted calls the run may still meet one the counted run did not make (the
      // input program removes the snapshot an earlier run left): killed there, or whole.
      if (at <= calls)
        EXPECT_TRUE(killed(status)) << "the kill point did not kill: " << status << "\n" << get("out.txt");
      else
        EXPECT_TRUE(killed(status) || ended_well(status)) << status << "\n" << get("out.txt");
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

// The input program's session on the recognised sample B, killed at each of its calls: the
// opening, the save at its end and what lies between.
TEST_P(InterruptedRuns, InputProgramKilledAtEachCallOfItsSaveLeavesTheProjectAsBeforeOrAsSaved) {
  install_sample_b();
  ASSERT_TRUE(ended_well(run_itself(YUSK4_PATH, ""))) << get("out.txt");
  const std::string script = reinterpret_cast<const char*>(kOpenAndSave);
  const Files before = files();
  const int64_t calls = count_calls(ODRIX4_PATH, script);
  const Files saved = files();
  ASSERT_GT(calls, 3);
  if (GetParam() == 0) std::printf("input program: %lld calls\n", static_cast<long long>(calls));
  kill_at_each_call("input program", ODRIX4_PATH, script, before, saved, calls);
}

INSTANTIATE_TEST_SUITE_P(Shard, InterruptedRuns, ::testing::Range(0, kShards));

}  // namespace
