// The input program's writers of whole project folders on tables of sample B, each ended at every one of
// its counted writes, renames, unlinks, mkdirs and rmdirs in turn (as a kill ends it, in a copy
// of the process that must end by SIGKILL): the deletion of a project and the copy-back of the
// snapshot after No at "保存しますか？". Once the project is listed again (and opened), the
// data folder is as before the writer or as the whole writer left it, and no half-done project
// or temporary file is left.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/tests/program_runs.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "input/sel_select.h"
#include "input/ses_main.h"
#include "input/ses_snapshot.h"
#include "input/tests/input_test_support.h"
#include "input/tests/sample_projects.h"

namespace {

namespace fs = std::filesystem;

using Files = verta_test::FileBytes;
using verta_test::differences;

class InterruptedWriters : public input_test::InputTest {
 protected:

  void SetUp() override {
    InputTest::SetUp();
    put("c/ODRIX4/zmast/FTPMAS.DAT", "");
    put("c/ODRIX4/zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install("sample_b", folder(), root_ + "/c/ODRIX4/zmast"));
    // A few of its tables keep the runs short: every call of the writers is still one of a
    // table's (its copy, its move, its deletion) or of the writer's own marks and folders.
    const std::vector<std::string> kept = {"RCNT.DAT", "W_SEG.DAT", "WKAI.DAT", "WKIBO.DAT", "CCPM.DAT", "FTPMAS.DAT"};
    for (const auto& e : fs::directory_iterator(folder()))
      if (std::find(kept.begin(), kept.end(), e.path().filename().string()) == kept.end()) fs::remove(e.path());
    start_database();
    // An identity, as every installed sample holds: a writer then draws none (each run would
    // draw other bytes), and the folder is compared byte for byte.
    ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  }

  std::string data() { return root_ + "/c/ODRIX4DATA"; }
  std::string folder() { return root_ + "/" + kProject; }

  // Every file and folder below the data folder, by path relative to it, with its bytes. A lock
  // file stays where a killed program held it; it blocks nothing.
  Files files() {
    return verta_test::files_below(data(), [](const std::string& name) { return name.ends_with(".LCK"); });
  }
  void put_files(const Files& all) { verta_test::put_files_below(data(), all); }

  // Whether the project selection lists project 1, as the list's next building finds it.
  static bool listed() {
    std::vector<char> table(kSelProjects * kSelEntryBytes);
    sel_build_entry(table.data(), 1);
    return table[68] != 0;
  }

  // Runs writer once whole (its calls counted), then from `start` again in a copy of this
  // process ended at each of its calls in turn; after each, settle (the next listing and
  // opening) runs and check sees the data folder with the state it was in before and after
  // the whole writer.
  void kill_at_each_call(const std::function<void()>& writer, const std::function<void()>& settle,
                         const std::function<void(const Files& found, const Files& before, const Files& after)>& check) {
    wfc_close_all();
    const Files before = files();
    plat::fault_set(plat::FaultKind::none, 0);
    writer();
    const int64_t calls = plat::fault_count();
    settle();
    const Files after = files();
    ASSERT_NE(after, before);
    ASSERT_GT(calls, 3);
    std::printf("%lld calls\n", static_cast<long long>(calls));
    for (int64_t at = 1; at <= calls; at++) {
      SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
      wfc_close_all();
      put_files(before);
      const pid_t pid = fork();
      if (pid == 0) {
        plat::fault_set(plat::FaultKind::kill, at);
        writer();
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed: " << status;
      settle();
      check(files(), before, after);
    }
  }
};

// The deletion's first counted call (its mark) ends it with the project whole and listed;
// every later one leaves a project that the next listing deletes whole.
TEST_F(InterruptedWriters, ADeletionKilledAtEachCallLeavesTheProjectWholeOrGone) {
  kill_at_each_call([] { wfc_delete_project(1); }, [] { (void)listed(); },
                    [this](const Files& found, const Files& before, const Files& after) {
                      const bool shown = listed();
                      EXPECT_TRUE((found == before && shown) || (found == after && !shown))
                          << (shown ? "listed: " : "not listed: ") << differences(after, found);
                      EXPECT_FALSE(wfc_deletion_unfinished(1));
                    });
}

// No at the end of a session: the copy-back of the snapshot over the edited project leaves it as
// edited or as chosen, with no staged copy left.
TEST_F(InterruptedWriters, ACopyBackKilledAtEachCallLeavesTheProjectAsEditedOrAsChosen) {
  ASSERT_TRUE(ses_take_snapshot(1));
  // The session's edits: two tables changed, one gone, one made.
  const Files chosen = files();
  for (const char* name : {"RCNT.DAT", "W_SEG.DAT"}) {
    std::string bytes = get(std::string(kProject) + name);
    ASSERT_GT(bytes.size(), 40u);
    bytes[40] = static_cast<char>(bytes[40] ^ 0x5a);
    put(std::string(kProject) + name, bytes);
  }
  fs::remove(folder() + "WKAI.DAT");
  put(std::string(kProject) + "CHECK.TXT", "edited\r\n");
  kill_at_each_call([] { EXPECT_TRUE(ses_restore_snapshot(1)); },
                    [] {
                      (void)listed();
                      wfc_select(1);
                    },
                    [&](const Files& found, const Files& edited, const Files& after) {
                      EXPECT_TRUE(found == edited || found == after) << differences(after, found);
                      EXPECT_FALSE(fs::exists(folder() + "STAGED"));
                      // The whole copy-back brings back every file the snapshot holds.
                      for (const char* name : {"/zd001/RCNT.DAT", "/zd001/W_SEG.DAT", "/zd001/WKAI.DAT"})
                        EXPECT_EQ(after.at(name), chosen.at(name)) << name;
                    });
}

}  // namespace
