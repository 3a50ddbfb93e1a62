// The built recognition and calculation programs on sample A when the disk takes no more: a
// file-size limit stops their writes. Each tells the table it could not write, ends with the
// exit code of a failed write, marks no step done whose results did not all arrive, and leaves
// no table whose header counts records that its file does not hold whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "common/platform/process.h"
#include "common/tables/ccpm.h"
#include "input/tests/sample_projects.h"
#include "recognition/tests/flr_fixture.h"

namespace {

namespace fs = std::filesystem;

// What the programs say on standard error is UTF-8.
std::string utf8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

constexpr const char* kAllCalcSteps =
    "timeout 120000\nwindow Computation\nctl-click #100\n"
    "ctl-click #1010\nctl-check #1011 1\nctl-check #1012 1\nctl-click #1013\nctl-click #1\n";

class WriteFailure : public flr_test::FloorTest {
 protected:
  // The program headless on project 1 (with a script when one is given) under a file-size limit
  // of limit bytes; its exit code, what it said in out.txt.
  int run_limited(const char* program, const std::string& script, rlim_t limit) {
    std::string env = "VERTA_HEADLESS=1 VERTA_ROOT='" + root_ + "' XDG_RUNTIME_DIR='" + root_ + "' ";
    if (!script.empty()) {
      put("script.txt", script);
      env += "VERTA_SCRIPT='" + root_ + "/script.txt' ";
    }
    const std::string cmd = env + "exec '" + program + "' 1 > '" + root_ + "/out.txt' 2>&1";
    plat::run_before_start();
    const pid_t pid = fork();
    if (pid == 0) {
      const struct rlimit r = {limit, limit};
      setrlimit(RLIMIT_FSIZE, &r);
      execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    return WEXITSTATUS(status);
  }

  uint32_t done_bits() {
    const std::string f = get(std::string(kProject) + "CCPM.DAT");
    Ccpm c{};
    if (f.size() >= 40 + sizeof c) std::memcpy(&c, f.data() + 40, sizeof c);
    return c.done_bits;
  }

  // Every table file of the project whose header counts more records than the file holds.
  std::string overcounted() {
    std::string out;
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject)) {
      const std::string f = get(std::string(kProject) + e.path().filename().string());
      if (e.path().extension() != ".DAT" || f.size() < 40) continue;
      TableHeader h;
      std::memcpy(&h, f.data(), sizeof h);
      const std::string stem = e.path().stem().string();
      if (strnlen(h.name, sizeof h.name) == sizeof h.name || stem != h.name || h.rsize <= 0) continue;
      if (h.rcount > static_cast<int64_t>(f.size() - 40) / h.rsize)
        out += stem + " counts " + std::to_string(h.rcount) + " in " + std::to_string(f.size()) + " bytes\n";
    }
    return out;
  }

  void install_sample_a() {
    // The recognition reads no pile master: empty ones stand for the installation's.
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install("sample_a", root_ + "/" + kProject, root_ + "/zmast"));
  }
};

// The recognition's element table outgrows the limit: the run stops there, says so, and the
// project does not count as recognised.
TEST_F(WriteFailure, TheRecognitionTellsTheTableAndMarksNothingDone) {
  install_sample_a();
  EXPECT_EQ(run_limited(YUSK4_PATH, "", 64 * 1024), 2);
  const std::string said = get("out.txt");
  EXPECT_NE(said.find(utf8(u8".DAT を書き込めません")), std::string::npos) << said;
  EXPECT_NE(said.find(utf8(u8"ファイルの大きさが上限を超えます")), std::string::npos) << said;
  EXPECT_EQ(done_bits() & 0x3u, 0u);
  EXPECT_EQ(overcounted(), "");
  // Without the limit the same project is recognised.
  EXPECT_EQ(run_limited(YUSK4_PATH, "", RLIM_INFINITY), 0) << get("out.txt");
  EXPECT_EQ(done_bits() & 0x3u, 0x3u);
}

// The calculation's files outgrow the limit: the first past it is the journal, whose content
// page alone is larger than any of sample A's tables; the calculation stops before it
// overwrites anything, says so, and leaves the project as the run found it, byte for byte:
// every mark a whole run had set before stands, over the tables it stands for, and no journal
// is left for the next opening to refuse.
TEST_F(WriteFailure, TheCalculationTellsTheTableAndLeavesTheProjectAsBefore) {
  install_sample_a();
  ASSERT_EQ(run_limited(YUSK4_PATH, "", RLIM_INFINITY), 0) << get("out.txt");
  ASSERT_EQ(run_limited(VORN4_PATH, kAllCalcSteps, RLIM_INFINITY), 0) << get("out.txt");
  // Steps 0 to 12, the foundation's (bit 14) and the basement's (bit 15).
  ASSERT_EQ(done_bits(), 0xDFFFu);
  auto project = [this] {
    std::map<std::string, std::string> all;
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject))
      if (e.path().extension() != ".LCK")  // the locks of the programs at work, not the project
        all[e.path().filename().string()] = get(std::string(kProject) + e.path().filename().string());
    return all;
  };
  const auto before = project();
  EXPECT_EQ(run_limited(VORN4_PATH, kAllCalcSteps, 8 * 1024), 2);
  const std::string said = get("out.txt");
  EXPECT_NE(said.find(utf8(u8"ROLLBACK.JNL に書き込めません")), std::string::npos) << said;
  EXPECT_NE(said.find(utf8(u8"ファイルの大きさが上限を超えます")), std::string::npos) << said;
  EXPECT_NE(said.find(utf8(u8"書き込みを止め、実行前の状態に戻します")), std::string::npos) << said;
  EXPECT_EQ(done_bits(), 0xDFFFu);
  const auto after = project();
  for (const auto& [name, bytes] : after)
    EXPECT_TRUE(before.contains(name) && before.at(name) == bytes) << name;
  for (const auto& [name, bytes] : before) EXPECT_TRUE(after.contains(name)) << name;
  EXPECT_EQ(overcounted(), "");
}

}  // namespace
