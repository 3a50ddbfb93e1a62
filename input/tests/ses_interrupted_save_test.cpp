// The input program's save of sample B, after an edit, ended at each of its writes, renames
// and unlinks in turn (as a kill ends it, in a copy of the process): the project opened again
// holds every table as before the save or as the whole save left it, and its model opens.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "common/platform/fault.h"
#include "common/platform/tests/program_runs.h"
#include "common/storage/wfc_internal.h"
#include "input/tests/sample_projects.h"
#include "input/tests/screen_test_support.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

class InterruptedSave : public input_test::ScreenTest {
 protected:

  std::string folder() { return root_ + "/" + kProject; }

  // The catalogue's tables in the project folder.
  Files tables() {
    Files out;
    for (const auto& e : fs::directory_iterator(folder())) {
      const std::string name = e.path().filename().string();
      for (int id = 0; id < kWfcSlots; id++)
        if (const char* c = wfc_catalogue_name(static_cast<int16_t>(id)); c && name == std::string(c) + ".DAT") {
          std::ifstream in(e.path(), std::ios::binary);
          out[name] = std::string((std::istreambuf_iterator<char>(in)), {});
        }
    }
    return out;
  }

  // Makes the project folder hold exactly these files (those that already hold their bytes
  // left as they are).
  void put_files(const Files& all) { verta_test::put_files_below(folder(), all); }

  // Sample B open, a wall list moved on one segment, the save not yet made.
  void open_edited() {
    ses_free_model();
    wfc_close_all();
    ASSERT_EQ(ses_open_model(), 0);
    SesModel& m = ses_model();
    ASSERT_GT(m.rcnt.segment_count, 0);
    m.segments[0].wall_list = m.segments[0].wall_list + 1;
    wfc_close_all();
    wfc_commit();  // what the opening wrote stands; the copy starts with nothing under way
  }

  // The save in a copy of this process, ended at its at-th call (none with at 0); its status.
  int save_in_copy(int64_t at) {
    const pid_t pid = fork();
    if (pid == 0) {
      plat::fault_set(at > 0 ? plat::FaultKind::kill : plat::FaultKind::none, at);
      ses_save_model();
      FILE* out = std::fopen((root_ + "/calls.txt").c_str(), "w");
      if (out) {
        std::fprintf(out, "%lld\n", static_cast<long long>(plat::fault_count()));
        std::fclose(out);
      }
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
  }
};

TEST_F(InterruptedSave, KilledAtEachCallLeavesTheProjectAsBeforeOrAsSaved) {
  ses_free_model();
  wfc_close_all();
  fs::remove_all(folder());
  put("zmast/FTPMAS.DAT", "");
  put("zmast/FTPMAS2.DAT", "");
  ASSERT_TRUE(sample_projects::install("sample_b", folder(), root_ + "/zmast"));
  wfc_select(1);
  open_edited();
  const Files before = tables();
  ASSERT_EQ(save_in_copy(0), 0);
  const Files saved = tables();
  ASSERT_NE(saved, before) << "the edit did not reach the save";
  int64_t calls = 0;
  std::ifstream(root_ + "/calls.txt") >> calls;
  ASSERT_GT(calls, 3);
  std::printf("input save: %lld calls\n", static_cast<long long>(calls));
  for (int64_t at = 1; at <= calls; at++) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(before);
    wfc_select(1);
    open_edited();
    const int status = save_in_copy(at);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    wfc_select(1);  // the next opening puts back what the save did not finish
    const Files found = tables();
    EXPECT_TRUE(found == before || found == saved) << "neither as before nor as saved";
    EXPECT_FALSE(fs::exists(folder() + "ROLLBACK.JNL"));
    ses_free_model();
    wfc_close_all();
    EXPECT_EQ(ses_open_model(), 0);
  }
}

}  // namespace
