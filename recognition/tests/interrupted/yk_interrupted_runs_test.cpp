// The recognition and the calculation on sample B ended at each of their writes, renames and
// unlinks in turn (as a kill ends them), then the project opened and the program run again: the
// opening puts every table back as it was before the interrupted run (or leaves it as the
// whole run left it, when the kill came after the commit), no completion mark stands over a
// table cut short, and the run again leaves every file byte for byte as an uninterrupted run.
// Kill points are spread over all of a program's calls; each shard of the test takes every
// kShards-th of them, so that the shards run side by side.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/framework/fw_main.h"
#include "common/platform/clipboard.h"
#include "common/platform/fault.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/ccpm.h"
#include "input/tests/sample_projects.h"
#include "recognition/tests/flr_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kShards = 6;
constexpr int64_t kMostPoints = 90;  // kill points of a program at most, spread over its calls

constexpr const char* kAllSteps =
    "timeout 120000\nwindow Computation\nctl-click #100\n"
    "ctl-click #1010\nctl-click #1011\nctl-click #1012\nctl-click #1013\nctl-click #1\n";

using Files = std::map<std::string, std::string>;

// The kill points 1..calls (the call after the last as well: none is hit), at most kMostPoints
// spread evenly, of one shard.
std::vector<int64_t> points(int64_t calls, int shard) {
  std::vector<int64_t> all;
  const int64_t n = calls + 1;
  const int64_t count = std::min(n, kMostPoints);
  for (int64_t i = 0; i < count; i++) all.push_back(1 + i * (n - 1) / std::max<int64_t>(count - 1, 1));
  all.erase(std::unique(all.begin(), all.end()), all.end());
  std::vector<int64_t> mine;
  for (size_t i = 0; i < all.size(); i++)
    if (static_cast<int>(i % kShards) == shard) mine.push_back(all[i]);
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
  // journal).
  static Files tables(const Files& all) {
    Files out;
    for (const auto& [name, bytes] : all)
      for (int id = 0; id < kWfcSlots; id++)
        if (const char* c = wfc_catalogue_name(static_cast<int16_t>(id)); c && name == std::string(c) + ".DAT")
          out[name] = bytes;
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

  // The recognition in this process on its fixed clock and generator (the run number and time
  // it stamps would differ from run to run); true when it ended with "ENDSIM".
  bool recognise() {
    restart();
    yk_test::inject_run_sources(true);
    plat::clipboard_set_text("START");
    fw_win_main("1", [](const char* cmdline) { return auto_main(cmdline); });
    yk_test::inject_run_sources(false);
    fw_end();
    return plat::clipboard_get_text().value_or("") == "ENDSIM";
  }

  // The recognition in a copy of this process that is ended at its at-th call; the copy's
  // status.
  int recognise_killed(int64_t at) {
    restart();
    wfc_commit();  // nothing of this process's own stays under way in the copy
    const pid_t pid = fork();
    if (pid == 0) {
      plat::fault_set(plat::FaultKind::kill, at);
      recognise();
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }

  // The built calculation, every step; its exit code. With at > 0 it is ended at its at-th
  // call; with count set it writes the number of its calls there.
  int calculate(int64_t at = 0, const std::string& count = "") {
    plat::clipboard_set_text("START");
    if (at > 0) setenv("VERTA_FAULT", ("kill:" + std::to_string(at)).c_str(), 1);
    if (!count.empty()) setenv("VERTA_FAULT_COUNT", count.c_str(), 1);
    const int code = run_program(kAllSteps, "", VORN4_PATH);
    unsetenv("VERTA_FAULT");
    unsetenv("VERTA_FAULT_COUNT");
    return code;
  }

  // The project as the next program finds it: opened, so that an interrupted run is undone.
  Files opened() {
    restart();
    wfc_select(1);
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
    ASSERT_TRUE(sample_projects::install("sample_b", folder(), root_ + "/zmast"));
  }
};

TEST_P(InterruptedRuns, RecognitionKilledAtEachCallIsUndoneAndRunsAgainAsWhole) {
  install_sample_b();
  const Files before = files();
  plat::fault_set(plat::FaultKind::none, 0);
  ASSERT_TRUE(recognise());
  const int64_t calls = plat::fault_count();
  const Files whole = files();
  ASSERT_GT(calls, 10);
  if (GetParam() == 0) std::printf("recognition: %lld calls\n", static_cast<long long>(calls));
  for (int64_t at : points(calls, GetParam())) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(before);
    recognise_killed(at);
    const Files found = opened();
    EXPECT_TRUE(tables(found) == tables(before) || tables(found) == tables(whole))
        << "neither as before nor as after: " << differences(tables(before), tables(found));
    EXPECT_EQ(marks_over_short_tables(found), "");
    ASSERT_TRUE(recognise());
    EXPECT_EQ(differences(whole, files()), "");
  }
}

TEST_P(InterruptedRuns, CalculationKilledAtEachCallIsUndoneAndRunsAgainAsWhole) {
  install_sample_b();
  ASSERT_TRUE(recognise());
  restart();
  const Files before = files();
  const std::string count_file = root_ + "/calls.txt";
  ASSERT_EQ(calculate(0, count_file), 0) << get("out.txt");
  const Files whole = files();
  std::ifstream in(count_file);
  int64_t calls = 0;
  in >> calls;
  ASSERT_GT(calls, 10);
  if (GetParam() == 0) std::printf("calculation: %lld calls\n", static_cast<long long>(calls));
  for (int64_t at : points(calls, GetParam())) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(before);
    calculate(at);
    const Files found = opened();
    EXPECT_TRUE(tables(found) == tables(before) || tables(found) == tables(whole))
        << "neither as before nor as after: " << differences(tables(before), tables(found));
    EXPECT_EQ(marks_over_short_tables(found), "");
    restart();
    ASSERT_EQ(calculate(), 0) << get("out.txt");
    EXPECT_EQ(differences(whole, files()), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Shard, InterruptedRuns, ::testing::Range(0, kShards));

}  // namespace
