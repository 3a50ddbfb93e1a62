// Tests of the rollback journal: a program ended at any write, rename or unlink leaves every
// table as before its writes or as after its commit once the project is selected again; a
// journal whose writer is at work is left alone; result tables cut short are a step not
// calculated, input tables cut short a damaged project.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/ccpm.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;

using Journal = StorageTest;
using Files = std::map<std::string, std::string>;

std::string filled(size_t n, char c) { return std::string(n, c); }

// A run of the shapes the programs write: records rewritten in place in a table of three
// blocks and more records after them, a table deleted and written again, a table made new, a
// header-only table deleted, and the status record.
void run_shapes() {
  // Records written back as they were but for one byte, then one of them changed whole: the
  // bytes the second write changes were left out of the journal by the first, and must be
  // kept when they change.
  std::string same = filled(6480, 'o');
  same[100] = 'x';
  for (int32_t i = 0; i < 3; ++i) wfc_writ(F_WL_ELM, i, 1, same.data());
  wfc_flush();
  const std::string other = filled(6480, 'M');
  wfc_writ(F_WL_ELM, 1, 1, other.data());
  wfc_flush();
  const std::string elm = filled(6480, 'N');
  for (int32_t i = 5; i < 8; ++i) wfc_writ(F_WL_ELM, i, 1, elm.data());
  for (int32_t i = 20; i < 23; ++i) wfc_writ(F_WL_ELM, i, 1, elm.data());
  wfc_del(F_KW_KJC);
  const std::string kjc = filled(120, 'n');
  wfc_writ(F_KW_KJC, 0, 1, kjc.data());
  wfc_writ(F_KW_KJC, 1, 1, kjc.data());
  const std::string stor = filled(48, 's');
  for (int32_t i = 0; i < 4; ++i) wfc_writ(F_KW_STOR, i, 1, stor.data());
  wfc_del(F_KW_NEZI);
  Ccpm c{};
  c.done_bits = 0x3FFF;
  wfc_writ(F_CCPM, 0, 1, &c);
  wfc_close_all();
  wfc_commit();
}

class Shapes : public Journal {
 protected:
  Files files() {
    Files out;
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject))
      out[e.path().filename().string()] = get(std::string(kProject) + e.path().filename().string());
    return out;
  }
  void put_files(const Files& all) {
    fs::remove_all(root_ + "/" + kProject);
    fs::create_directories(root_ + "/" + kProject);
    for (const auto& [name, bytes] : all) put(std::string(kProject) + name, bytes);
  }
  // The tables before the run, committed.
  Files before() {
    const std::string elm = filled(6480, 'o');
    for (int32_t i = 0; i < 20; ++i) wfc_writ(F_WL_ELM, i, 1, elm.data());
    const std::string kjc = filled(120, 'o');
    for (int32_t i = 0; i < 3; ++i) wfc_writ(F_KW_KJC, i, 1, kjc.data());
    wfc_open(F_KW_NEZI);
    Ccpm c{};
    c.done_bits = 0x3;
    wfc_writ(F_CCPM, 0, 1, &c);
    wfc_close_all();
    wfc_commit();
    return files();
  }
  // Starts a program at work on the project (a copy of this process): it writes record 0 of
  // WL_ELM, whose journal it then holds, and goes on with work, which calls ready when the test
  // may go on and ends the copy. The copy's process id, once it is ready (-1 when it failed).
  static pid_t start_writer(const std::function<void(const std::function<void()>&)>& work) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      const std::string elm = filled(6480, 'N');
      wfc_writ(F_WL_ELM, 0, 1, elm.data());
      wfc_flush();
      work([&ready] {
        const char done = 1;
        if (write(ready[1], &done, 1) != 1) _exit(1);
      });
      _exit(0);
    }
    close(ready[1]);  // a copy that ends before it is ready ends the read
    char done = 0;
    const bool told = pid > 0 && read(ready[0], &done, 1) == 1;
    close(ready[0]);
    return told ? pid : -1;
  }
};

TEST_F(Shapes, AKillAtAnyCallLeavesTheTablesAsBeforeOrAsCommitted) {
  const Files old = before();
  int64_t calls = 0;
  int pipe_fd[2];
  ASSERT_EQ(pipe(pipe_fd), 0);
  in_child([&] {
    plat::fault_set(plat::FaultKind::none, 0);
    run_shapes();
    const int64_t n = plat::fault_count();
    if (write(pipe_fd[1], &n, sizeof n) != sizeof n) _exit(1);
  });
  ASSERT_EQ(read(pipe_fd[0], &calls, sizeof calls), static_cast<ssize_t>(sizeof calls));
  close(pipe_fd[0]);
  close(pipe_fd[1]);
  const Files committed = files();
  ASSERT_NE(committed, old);
  ASSERT_GT(calls, 10);
  for (int64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    put_files(old);
    wfc_select(1);
    const int status = in_child([&] {
      plat::fault_set(plat::FaultKind::kill, at);
      run_shapes();
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    wfc_select(1);  // the next program's opening
    const Files found = files();
    EXPECT_TRUE(found == old || found == committed);
    // Done again after being ended on the way, the undoing gives the same.
    wfc_select(1);
    EXPECT_EQ(files(), found);
  }
}

// A disk that fills at any call: the run goes on to its end with the failure noted, no journal
// or table moved aside stays behind, and a result table it left cut short is a step not
// calculated when the project is opened again.
TEST_F(Shapes, AFullDiskAtAnyCallFailsTheWritesAndLeavesNoJournal) {
  const Files old = before();
  for (int64_t at : {1, 2, 3, 5, 8, 13}) {
    SCOPED_TRACE(at);
    put_files(old);
    wfc_select(1);
    const int status = in_child([&] {
      plat::fault_set(plat::FaultKind::full, at);
      run_shapes();
      _exit(wfc_write_failure() ? 3 : 0);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    wfc_select(1);
    for (const auto& [name, bytes] : files()) EXPECT_EQ(name.find("ROLLBACK"), std::string::npos) << name;
    wfc_mend_results();
    EXPECT_EQ(wfc_project_fault().id, -1);
  }
}

// A journal whose program is still at work is not undone by another that selects the project;
// once that program has been killed, it is.
TEST_F(Shapes, AJournalIsUndoneOnlyWhenItsProgramHasEnded) {
  const Files old = before();
  const pid_t pid = start_writer([](const std::function<void()>& ready) {
    ready();
    for (;;) pause();
  });
  ASSERT_GT(pid, 0);
  wfc_select(1);
  EXPECT_NE(files(), old);  // the writer's record stays while it works
  EXPECT_TRUE(has(std::string(kProject) + "ROLLBACK.JNL"));
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  wfc_select(1);
  EXPECT_EQ(files(), old);
}

// A writer that meets the journal of another program waits for it instead of failing: the
// program here holds its journal until the writer, having found it held, has come back for it
// (a writer that gave up at once never comes back), then commits and ends, as a program does
// that has just closed its window. The writer's write then goes through whole, and both
// programs' writes stand.
TEST_F(Shapes, AWriterWaitsForTheJournalOfAProgramThatIsEnding) {
  before();
  const std::string folder = plat::map_path(wfc_project_dir(1));
  const pid_t pid = start_writer([&folder](const std::function<void()>& ready) {
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch < 0 || inotify_add_watch(watch, folder.c_str(), IN_OPEN) < 0) _exit(2);
    ready();
    // The writer opens the journal twice at each try: to undo it, and as its own.
    for (int opens = 0; opens < 3;) {
      pollfd p{watch, POLLIN, 0};
      if (poll(&p, 1, 60000) != 1) _exit(3);  // never came back
      alignas(inotify_event) char buf[4096];
      const ssize_t n = read(watch, buf, sizeof buf);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buf + at);
        if (e->len && std::string(e->name) == "ROLLBACK.JNL") ++opens;
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    wfc_close_all();
    _exit(wfc_commit() == 0 ? 0 : 4);
  });
  ASSERT_GT(pid, 0);
  const std::string kjc = filled(120, 'w');
  wfc_writ(F_KW_KJC, 0, 1, kjc.data());
  EXPECT_EQ(wfc_flush(), 0);
  EXPECT_EQ(wfc_close_all(), 0);
  EXPECT_EQ(wfc_commit(), 0);
  EXPECT_EQ(wfc_write_failure(), nullptr);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  wfc_select(1);
  EXPECT_EQ(get(std::string(kProject) + "KW_KJC.DAT").substr(40, 120), kjc);
  EXPECT_EQ(get(std::string(kProject) + "WL_ELM.DAT").substr(40, 6480), filled(6480, 'N'));
  EXPECT_FALSE(has(std::string(kProject) + "ROLLBACK.JNL"));
}

// A table cut short (no bytes, or a header counting more records than the file holds): a result
// of the recognition or of the calculation is a step not calculated (the file goes, the marks
// of its steps are cleared, one run-log line); an input table makes the project damaged.
TEST_F(Journal, ATableCutShortIsAStepNotCalculatedOrADamagedInputTable) {
  struct Case {
    const char* table;
    bool empty;            // no bytes, else a header counting one record too many
    uint32_t marks_after;  // of 0x3FFF
    int16_t fault;         // wfc_project_fault afterwards
  };
  const Case cases[] = {
      {"KW_KJG", true, 0x3, -1},        {"KW_STOR", false, 0x3, -1},  {"CKW_TR", true, 0x3, -1},
      {"HFTBL", true, 0x0, -1},         {"WL_ELM", false, 0x0, -1},   {"SLC", true, 0x0, -1},
      {"WKAI", true, 0x3FFF, F_WKAI},   {"DRAW", true, 0x3FFF, F_DRAW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    wfc_reset();
    fs::remove_all(root_ + "/" + kProject);
    fs::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    Ccpm ccpm{};
    ccpm.done_bits = 0x3FFF;
    wfc_writ(F_CCPM, 0, 1, &ccpm);
    const int16_t id = static_cast<int16_t>(wfc_ftn(c.table));
    ASSERT_GE(id, 0);
    const std::string record(static_cast<size_t>(wfc_rsize(id)), 'r');
    wfc_writ(id, 0, 1, record.data());
    wfc_close_all();
    wfc_commit();
    const std::string path = std::string(kProject) + c.table + ".DAT";
    std::string bytes = get(path);
    if (c.empty) {
      bytes.clear();
    } else {
      bytes.resize(bytes.size() - 1);  // the last record no longer whole
    }
    put(path, bytes);
    wfc_select(1);
    const bool result = c.fault < 0;
    EXPECT_EQ(wfc_mend_results(), result ? 1 : 0);
    EXPECT_EQ(wfc_project_fault().id, c.fault);
    EXPECT_EQ(has(path), !result);
    Ccpm after{};
    wfc_read(F_CCPM, 0, 1, &after);
    EXPECT_EQ(after.done_bits, c.marks_after);
    wfc_log_flush();
    EXPECT_EQ(get(kLog).find(c.table) != std::string::npos, result) << get(kLog);
  }
}

}  // namespace
}  // namespace storage_test
