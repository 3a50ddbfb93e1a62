// Tests of the rollback journal: a program ended at any write, rename or unlink leaves every
// table as before its writes or as after its commit once the project is selected again; a
// journal whose writer is at work is left alone; result tables cut short are a step not
// calculated, input tables cut short a damaged project.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/storage/tests/journal_support.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/ccpm.h"
#include "common/tables/journal.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/project_id.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;

using Journal = StorageTest;
using Files = std::map<std::string, std::string>;

std::string filled(size_t n, char c) { return std::string(n, c); }

// A journal set aside carries its set-aside's mark in its content (the cause, which the next
// opening takes when the set-aside was ended on the way): the rest of its bytes as they were.
std::string unmarked(std::string bytes) {
  const size_t at = kJournalSumsAt + offsetof(JournalSums, aside), n = offsetof(JournalSums, slots) - offsetof(JournalSums, aside);
  if (bytes.size() >= at + n) std::fill(bytes.begin() + static_cast<ptrdiff_t>(at), bytes.begin() + static_cast<ptrdiff_t>(at + n), '\0');
  return bytes;
}

// Project 1's folder emptied and selected anew, its status record holding the marks.
void fresh_project(const std::string& folder, uint32_t marks) {
  wfc_reset();
  fs::remove_all(folder);
  fs::create_directories(folder);
  ASSERT_EQ(wfc_init(), 0);
  wfc_select(1);
  Ccpm ccpm{};
  ccpm.done_bits = marks;
  wfc_writ(F_CCPM, 0, 1, &ccpm);
}

// A run of the shapes the programs write: records rewritten in place in a table of three
// blocks and more records after them, a table deleted and written again, a table made new, a
// header-only table deleted, and the status record.
void run_shapes(bool commit = true) {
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
  if (commit) wfc_commit();
}

// The units a table's content is counted by tile its file: the header alone, the rest of the
// first 4,096 bytes, then every 4,096 bytes; the units end a whole unit at least 64 KiB past
// the old length, and the sampled words past them fall one in every stride, each at its place.
TEST(JournalSums, UnitsTileTheFileAndSampledWordsFollowThem) {
  EXPECT_EQ(journal_unit_of(0), 0);
  EXPECT_EQ(journal_unit_of(39), 0);
  EXPECT_EQ(journal_unit_of(40), 1);
  EXPECT_EQ(journal_unit_of(4095), 1);
  EXPECT_EQ(journal_unit_of(4096), 2);
  for (int64_t u = 0; u < 40; u++) {
    ASSERT_EQ(journal_unit_end(u), journal_unit_start(u + 1)) << u;
    ASSERT_EQ(journal_unit_of(journal_unit_start(u)), u);
    ASSERT_EQ(journal_unit_of(journal_unit_end(u) - 1), u);
  }
  for (int64_t base : {int64_t{0}, int64_t{5}, int64_t{4096}, int64_t{6520}, int64_t{70001}}) {
    const int64_t end = journal_hashed_end(base);
    EXPECT_EQ(end % kJournalUnit, 0) << base;
    EXPECT_GE(end, base + kJournalSumExact) << base;
    EXPECT_LT(end, base + kJournalSumExact + kJournalUnit) << base;
    for (int64_t at = end; at < end + 3 * 8 * kJournalSumStride; at += 8) {
      const int64_t next = journal_next_sampled(at);
      ASSERT_GE(next, at);
      ASSERT_LT(next, at + 8 * kJournalSumStride);
      ASSERT_EQ(next % (8 * kJournalSumStride), 0);
    }
  }
}

// Records 1 and 19 of WL_ELM written (in two blocks of the table cache: two calls of one
// flush), committed.
void write_records_1_and_19() {
  wfc_writ(F_WL_ELM, 1, 1, filled(6480, 'P').data());
  wfc_writ(F_WL_ELM, 19, 1, filled(6480, 'Q').data());
  wfc_flush();
  wfc_close_all();
  wfc_commit();
}

class Shapes : public Journal {
 protected:
  // The writes, renames and unlinks of a whole run, counted in a copy of the test (which
  // leaves the tables as committed).
  // The next opening after a kill: the project as before the run or as committed, and no box.
  void expect_opened_quietly_as(const Files& old, const Files& committed) {
    rec.boxes.clear();
    wfc_select(1);
    const Files found = files();
    EXPECT_TRUE(found == old || found == committed);
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
  }
  // The folder put back to start, then a run in a copy of the test with the fault at call at:
  // its exit status (exit code 4 when the journal's failure was told, 3 a table's).
  int faulted_run(const Files& start, plat::FaultKind kind, int64_t at) {
    put_files(start);
    wfc_select(1);
    return in_child([&] {
      plat::fault_set(kind, at);
      run_shapes();
      const WfcWriteFailure* f = wfc_write_failure();
      _exit(!f ? 0 : f->journal ? 4 : 3);
    });
  }
  // The calls of a whole run: the storage layer's steps, or (system) every system call that
  // changes a file.
  int64_t counted_calls(bool system = false) {
    int64_t calls = 0;
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) return 0;
    in_child([&] {
      plat::fault_set(plat::FaultKind::none, 0);
      run_shapes();
      const int64_t n = system ? plat::fault_calls() : plat::fault_count();
      if (write(pipe_fd[1], &n, sizeof n) != sizeof n) _exit(1);
    });
    if (read(pipe_fd[0], &calls, sizeof calls) != static_cast<ssize_t>(sizeof calls)) calls = 0;
    close(pipe_fd[0]);
    close(pipe_fd[1]);
    return calls;
  }
  // A link or a FIFO by what it is, a file of more than 64 MiB by its size: never read.
  Files files() {
    Files out;
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject)) {
      const std::string name = e.path().filename().string();
      const fs::file_status st = fs::symlink_status(e.path());
      if (fs::is_symlink(st))
        out[name] = "link to " + fs::read_symlink(e.path()).string();
      else if (!fs::is_regular_file(st))
        out[name] = "no plain file";
      else if (fs::file_size(e.path()) > (64u << 20))
        out[name] = "size " + std::to_string(fs::file_size(e.path()));
      else
        out[name] = get(std::string(kProject) + name);
    }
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
  // The run started from the folder old and killed at each of its calls in turn, then every
  // file's rights changed and the project opened again: the tables as before the run, or (no
  // journal left) as committed, table of the committed size, and no box. The calls it makes.
  int64_t kill_at_each_call_then_chmod(const Files& old, const std::function<void()>& run, const std::string& table,
                                       size_t committed_size) {
    int64_t calls = 0;
    for (int64_t at = 1;; ++at) {
      SCOPED_TRACE("killed at call " + std::to_string(at));
      put_files(old);
      wfc_select(1);
      const int status = in_child([&] {
        plat::fault_set(plat::FaultKind::kill, at);
        run();
      });
      if (!WIFSIGNALED(status)) break;
      calls = at;
      for (const auto& e : fs::directory_iterator(root_ + "/" + kProject)) fs::permissions(e.path(), fs::perms::owner_all);
      rec.boxes.clear();
      wfc_select(1);
      const Files found = files();
      EXPECT_TRUE(found == old || !found.contains("ROLLBACK.JNL"));
      EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
      if (found != old) {
        EXPECT_EQ(found.at(table).size(), committed_size);  // committed whole
      }
    }
    return calls;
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
  const int64_t calls = counted_calls();
  const Files committed = files();
  ASSERT_NE(committed, old);
  ASSERT_GT(calls, 10);
  for (int64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    const int status = faulted_run(old, plat::FaultKind::kill, at);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    wfc_select(1);  // the next program's opening
    const Files found = files();
    EXPECT_TRUE(found == old || found == committed);
    // Done again after being ended on the way, the undoing gives the same.
    wfc_select(1);
    EXPECT_EQ(files(), found);
  }
}

// The same run killed before each of its system calls in turn, the calls of one table's flush,
// of its header and of the journal's entries among them: a kill between two calls of one
// table's write leaves it holding part of the new bytes, and the next opening still puts every
// table back as before the run (or leaves it as committed), with no box.
TEST_F(Shapes, AKillBetweenAnyTwoSystemCallsLeavesTheTablesAsBeforeOrAsCommitted) {
  const Files old = before();
  const int64_t calls = counted_calls(true);
  const Files committed = files();
  ASSERT_GT(calls, 10);
  for (int64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at system call " + std::to_string(at) + " of " + std::to_string(calls));
    const int status = faulted_run(old, plat::FaultKind::call, at);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    expect_opened_quietly_as(old, committed);
  }
}

// One table's flush killed between its two writes (records 1 and 8 of a table of 64 KiB blocks:
// two runs, two calls), after the first landed: the table holds part of the run's new bytes,
// and the next opening puts it back as before the run.
TEST_F(Shapes, ATableKilledBetweenTheCallsOfOneFlushGoesBack) {
  const Files old = before();
  const auto run = write_records_1_and_19;
  // The system calls of the run, and the first write of the table's own file among them.
  int64_t calls = 0;
  std::vector<int64_t> table_writes;
  for (int64_t at = 1;; ++at) {
    put_files(old);
    wfc_select(1);
    const int status = in_child([&] {
      plat::fault_set(plat::FaultKind::call, at);
      run();
    });
    if (!WIFSIGNALED(status)) break;
    calls = at;
    const std::string now = get(std::string(kProject) + "WL_ELM.DAT");
    const std::string was = old.at("WL_ELM.DAT");
    // Killed before this call with the first record written and the second not: inside the flush.
    if (now.size() == was.size() && now != was && now.find(filled(6480, 'Q')) == std::string::npos)
      table_writes.push_back(at);
    rec.boxes.clear();
    wfc_select(1);
    const Files found = files();
    const std::string table = found.contains("WL_ELM.DAT") ? found.at("WL_ELM.DAT") : "";
    const bool committed = !found.contains("ROLLBACK.JNL") && table.find(filled(6480, 'P')) != std::string::npos &&
                           table.find(filled(6480, 'Q')) != std::string::npos;
    EXPECT_TRUE(found == old || committed) << "killed at system call " << at;
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
  }
  EXPECT_GT(calls, 3);
  EXPECT_FALSE(table_writes.empty());  // a kill fell inside the table's write
}

// A kill within one call of a table's write, part of its bytes landed (the first half of record
// 19's new bytes, the rest of the call's not): the table differs from before the call only
// within the call's range, and the next opening puts it back as before the run, with no box.
TEST_F(Shapes, ATableKilledWithinOneCallOfItsWriteGoesBack) {
  const Files old = before();
  const auto run = write_records_1_and_19;
  const std::string was = old.at("WL_ELM.DAT");
  const size_t record19 = kWfcHeaderSize + 19 * 6480;
  int inside = 0;
  for (int64_t at = 1;; ++at) {
    SCOPED_TRACE("killed at system call " + std::to_string(at));
    put_files(old);
    wfc_select(1);
    const int status = in_child([&] {
      plat::fault_set(plat::FaultKind::call, at);
      run();
    });
    if (!WIFSIGNALED(status)) break;
    const std::string now = get(std::string(kProject) + "WL_ELM.DAT");
    // Killed before the call that writes record 19, record 1 written: that call lands in part.
    if (now.size() != was.size() || now == was || now.find(filled(6480, 'Q')) != std::string::npos) continue;
    std::string part = now;
    part.replace(record19, 3240, filled(3240, 'Q'));
    put(std::string(kProject) + "WL_ELM.DAT", part);
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_TRUE(files() == old);
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
    inside++;
  }
  EXPECT_EQ(inside, 1);
}

// A run killed at any call, then its files changed in all but their bytes before the next
// opening: every file's access rights (chmod -R) and its times put an hour back, as an archive
// or a copy that keeps times puts them, or a clock behind the writer's. The journal is judged by
// what the tables hold and still replayed: the tables as before the run or as committed, and
// nothing set aside.
TEST_F(Shapes, AKillAtAnyCallThenAChangeOfRightsAndTimesStillReplays) {
  const Files old = before();
  const int64_t calls = counted_calls();
  const Files committed = files();
  ASSERT_GT(calls, 10);
  const std::string folder = root_ + "/" + kProject;
  for (int64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    const int status = faulted_run(old, plat::FaultKind::kill, at);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& e : fs::directory_iterator(folder)) {
      fs::permissions(e.path(), fs::perms::owner_read | fs::perms::owner_write);
      fs::last_write_time(e.path(), earlier);
    }
    expect_opened_quietly_as(old, committed);
  }
}

// Records of 28 bytes, whose places lie across the 8-byte words the sums count in: some
// rewritten, more added, the table's header written again. The run killed at any of its calls,
// then every file's rights changed: the journal, judged by the bytes, is replayed and the table
// is as before the run (or as committed).
TEST_F(Shapes, RecordsAcrossWordsKilledAtAnyCallStillReplay) {
  const auto record = [](char c) { return std::string(28, c); };
  for (int32_t i = 0; i < 5; ++i) wfc_writ(F_KICNT, i, 1, record(static_cast<char>('a' + i)).data());
  wfc_close_all();
  wfc_commit();
  const Files old = files();
  const auto run = [&] {
    wfc_writ(F_KICNT, 1, 1, record('X').data());
    wfc_writ(F_KICNT, 3, 1, record('Y').data());
    wfc_flush();
    for (int32_t i = 5; i < 9; ++i) wfc_writ(F_KICNT, i, 1, record('Z').data());
    wfc_writ(F_KICNT, 2, 1, record('W').data());
    wfc_close_all();
    wfc_commit();
  };
  EXPECT_GT(kill_at_each_call_then_chmod(old, run, "KICNT.DAT", 40u + 9 * 28), 4);
}

// Records appended far past the exactly summed bytes, in a scrambled order, some written twice
// after their blocks went to the file (two blocks held at most), and a record within the old
// length rewritten: the sums the run keeps piece by piece, sampled words written over included,
// are those the check takes of the whole file. Killed at any call and every file's rights
// changed, the journal is judged by its sums and replayed: as before the run or as committed,
// no box.
TEST_F(Shapes, RecordsAppendedInAnyOrderKilledAtAnyCallStillReplay) {
  const Files old = before();
  const auto run = [] {
    wfc_set_cache_limit(2);
    for (int32_t k = 0; k < 48; ++k) {
      const int32_t i = 20 + (k * 17) % 48;
      std::string record = filled(6480, static_cast<char>('a' + k % 26));
      record[static_cast<size_t>(k * 131 % 6480)] = '#';
      wfc_writ(F_WL_ELM, i, 1, record.data());
      if (k % 5 == 4) wfc_writ(F_WL_ELM, 20 + (k * 7) % 48, 1, filled(6480, 'T').data());
    }
    wfc_writ(F_WL_ELM, 2, 1, filled(6480, 'R').data());
    wfc_close_all();
    wfc_commit();
  };
  EXPECT_GT(kill_at_each_call_then_chmod(old, run, "WL_ELM.DAT", old.at("WL_ELM.DAT").size() + 48 * 6480), 10);
}

// Where the file system makes no file without a name, the journal is made as ROLLBACK.TMP and
// linked as the journal once its head is whole, one call more a journal (its name's removal).
// Killed at any call of a run, the next opening leaves the tables as before the run or as
// committed, and no ROLLBACK.TMP.
TEST_F(Shapes, AJournalMadeUnderItsTemporaryNameKilledAtAnyCallReplaysOrLeavesNothing) {
  const Files old = before();
  const int64_t unnamed = counted_calls();
  put_files(old);
  wfc_select(1);
  wfc_journal_without_unnamed(true);
  const std::unique_ptr<void, void (*)(void*)> back(this, [](void*) { wfc_journal_without_unnamed(false); });
  const int64_t calls = counted_calls();
  const Files committed = files();
  EXPECT_GT(calls, unnamed);  // the named way was taken
  ASSERT_GT(calls, 10);
  for (int64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    const int status = faulted_run(old, plat::FaultKind::kill, at);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    wfc_select(1);
    const Files found = files();
    EXPECT_TRUE(found == old || found == committed);
    EXPECT_FALSE(found.contains("ROLLBACK.TMP"));
  }
}

// A disk that fills at any call: the run goes on to its end with the failure noted, its writes
// stop at the first that failed, whether the journal's or a table's, and its commit puts every
// file of the project back as the run found it, byte for byte, with no journal or table moved
// aside left behind.
TEST_F(Shapes, AFullDiskAtAnyCallLeavesTheProjectAsBeforeTheRun) {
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
    EXPECT_TRUE(files() == old);
    wfc_select(1);
    for (const auto& [name, bytes] : files()) EXPECT_EQ(name.find("ROLLBACK"), std::string::npos) << name;
    wfc_mend_results();
    EXPECT_EQ(wfc_project_fault().id, -1);
  }
}

// The error list goes back with the tables: a run that clears it and lists an error of its own,
// then fails to write (the journal or a table, the disk full from a call on), leaves the list
// the project had, or none where it had none. A run that ends whole keeps its own list.
TEST_F(Shapes, ARunPutBackLeavesTheErrorListAsItFoundIt) {
  Files start = before();
  const std::string list = std::string(kProject) + "CERR.DAT";
  for (const bool had_list : {true, false}) {
    if (had_list) start["CERR.DAT"] = "1001 an earlier run's error\r\n";
    else start.erase("CERR.DAT");
    for (const int64_t at : {int64_t{1}, int64_t{4}, int64_t{9}, int64_t{0}}) {
      SCOPED_TRACE(std::string(had_list ? "a list before, " : "no list before, ") +
                   (at ? "full from call " + std::to_string(at) : "no fault"));
      put_files(start);
      wfc_select(1);
      const int status = in_child([&] {
        plat::fault_set(at ? plat::FaultKind::full : plat::FaultKind::none, at);
        wfc_clear_errors();
        wfc_error(20002, 0, 0, 0);
        run_shapes();
        _exit(wfc_write_failure() ? 3 : 0);
      });
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), at ? 3 : 0);
      if (at) {
        EXPECT_TRUE(files() == start);
      } else {
        EXPECT_NE(get(list).find("20002 "), std::string::npos);
        EXPECT_EQ(get(list).find("1001 "), std::string::npos);
      }
    }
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
    uint32_t marks_after;  // of 0xFFFF: the foundations' (bit 14) and the basement's (bit 15) too
    int16_t fault;         // wfc_project_fault afterwards
  };
  const Case cases[] = {
      {"KW_KJG", true, 0x8003, -1},     {"KW_STOR", false, 0x8003, -1}, {"CKW_TR", true, 0x8003, -1},
      {"FTOUTP", true, 0x8003, -1},     {"BOX_OUTPUT", false, 0x3, -1}, {"HFTBL", true, 0x0, -1},
      {"WL_ELM", false, 0x0, -1},       {"SLC", true, 0x0, -1},         {"WKAI", true, 0xFFFF, F_WKAI},
      {"DRAW", true, 0xFFFF, F_DRAW},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    fresh_project(root_ + "/" + kProject, 0xFFFF);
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

namespace storage_test {
namespace {

// The journal of a run ended before its commit, and the folder as that run left it.
class Damaged : public Shapes {
 protected:
  void SetUp() override {
    Shapes::SetUp();
    old_ = before();
    const int status = in_child([] {
      run_shapes(false);
      raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    left_ = files();
    ASSERT_TRUE(left_.contains("ROLLBACK.JNL"));
    ASSERT_TRUE(left_.contains("ROLLBACK.001"));  // KW_KJC moved aside
    journal_ = left_.at("ROLLBACK.JNL");
    starts_ = journal_test::entry_starts(journal_);
    ASSERT_GT(starts_.size(), 10u);
  }
  std::string journal_path() { return root_ + "/" + kProject + "ROLLBACK.JNL"; }
  // The entry at index i of bytes, changed by change, the sums made again.
  std::string crafted(size_t i, const std::function<void(JournalEntry&)>& change) {
    std::string bytes = journal_;
    JournalEntry e;
    std::memcpy(&e, bytes.data() + starts_.at(i), sizeof e);
    change(e);
    std::memcpy(bytes.data() + starts_.at(i), &e, sizeof e);
    wfc_journal_seal(bytes);
    return bytes;
  }
  size_t first_of_kind(int32_t kind) {
    for (size_t i = 0; i < starts_.size(); ++i) {
      JournalEntry e;
      std::memcpy(&e, journal_.data() + starts_[i], sizeof e);
      if (e.kind == kind) return i;
    }
    ADD_FAILURE() << "no entry of kind " << kind;
    return 0;
  }
  Files old_, left_;
  std::string journal_;
  std::vector<size_t> starts_;  // the offsets of the counted entries
};

// A journal that is not whole is never replayed, even in part, and never removed: the project
// is refused as a whole (its journal named), no table is written or mended, and every file of
// the folder, the journal and the tables moved aside among them, keeps its bytes.
TEST_F(Damaged, AJournalThatIsNotWholeRefusesTheProjectAndKeepsEveryFile) {
  struct Case {
    std::string what;
    std::function<void()> spoil;
  };
  std::vector<Case> cases;
  const auto with = [this](const std::string& bytes) { return [this, bytes] { put(std::string(kProject) + "ROLLBACK.JNL", bytes); }; };
  const size_t first = starts_.front();
  for (size_t i = 0; i < sizeof(JournalEntry); ++i) {
    std::string bytes = journal_;
    bytes[first + i] = static_cast<char>(bytes[first + i] ^ 0xFF);
    cases.push_back({"byte " + std::to_string(i) + " of the first entry flipped", with(bytes)});
  }
  for (size_t i = 0; i < sizeof(JournalHead); i += 8) {
    std::string bytes = journal_;
    bytes[i] = static_cast<char>(bytes[i] ^ 0x01);
    cases.push_back({"byte " + std::to_string(i) + " of the head flipped", with(bytes)});
  }
  cases.push_back({"no bytes", with("")});
  cases.push_back({"cut to 47 bytes", with(journal_.substr(0, 47))});
  for (size_t at : starts_) cases.push_back({"cut at the entry at " + std::to_string(at), with(journal_.substr(0, at))});
  cases.push_back({"cut inside the first entry", with(journal_.substr(0, first + 20))});
  cases.push_back({"cut inside the last entry", with(journal_.substr(0, starts_.back() + 30))});
  cases.push_back({"cut one byte short", with(journal_.substr(0, journal_.size() - 1))});
  cases.push_back({"a table's length of 2^31",
                   with(crafted(0, [](JournalEntry& e) { e.length = int64_t{1} << 31; }))});
  cases.push_back({"a table's length of 2^40",
                   with(crafted(0, [](JournalEntry& e) { e.length = int64_t{1} << 40; }))});
  const size_t bytes_at = first_of_kind(kJournalBytes);
  cases.push_back({"old bytes at 2^40",
                   with(crafted(bytes_at, [](JournalEntry& e) { e.offset = int64_t{1} << 40; }))});
  cases.push_back({"old bytes of a length of 2^31",
                   with(crafted(bytes_at, [](JournalEntry& e) { e.length = int64_t{1} << 31; }))});
  cases.push_back({"a name that is no table",
                   with(crafted(0, [](JournalEntry& e) { std::strcpy(e.name, "../../../x"); }))});
  cases.push_back({"a kind of no entry", with(crafted(0, [](JournalEntry& e) { e.kind = 9; }))});
  cases.push_back({"an entry out of its place", with(crafted(1, [](JournalEntry& e) { e.index = 5; }))});
  cases.push_back({"a side file past the last",
                   with(crafted(first_of_kind(kJournalMoved), [](JournalEntry& e) { e.offset = 1000; }))});
  {
    std::string bytes = journal_;
    JournalHead head;
    std::memcpy(&head, bytes.data(), sizeof head);
    head.entries += 1;
    std::memcpy(bytes.data(), &head, sizeof head);
    wfc_journal_seal(bytes);
    cases.push_back({"a head that counts one entry more", with(bytes)});
  }
  cases.push_back({"garbage after the counted entries", with(journal_ + std::string(200, 'g'))});
  cases.push_back({"8 GiB", [this] {
                     put(std::string(kProject) + "ROLLBACK.JNL", journal_);
                     fs::resize_file(journal_path(), uint64_t{8} << 30);  // sparse: no disk taken
                   }});
  cases.push_back({"a link to the journal", [this] {
                     put("elsewhere.jnl", journal_);
                     fs::remove(journal_path());
                     fs::create_symlink(root_ + "/elsewhere.jnl", journal_path());
                   }});
  cases.push_back({"a FIFO", [this] {
                     fs::remove(journal_path());
                     ASSERT_EQ(mkfifo(journal_path().c_str(), 0644), 0);
                   }});
  cases.push_back({"a table named in it is a link out of the folder", [this] {
                     put("outside.dat", std::string(4000, 'x'));
                     const std::string table = root_ + "/" + kProject + "WL_ELM.DAT";
                     fs::remove(table);
                     fs::create_symlink(root_ + "/outside.dat", table);
                   }});
  cases.push_back({"a table named in it is a FIFO", [this] {
                     const std::string table = root_ + "/" + kProject + "KW_STOR.DAT";
                     fs::remove(table);
                     ASSERT_EQ(mkfifo(table.c_str(), 0644), 0);
                   }});
  {
    // Another project's journal of the same run, copied in.
    fs::create_directories(root_ + "/c/ODRIX4/DATA/zd002");
    for (const auto& [name, bytes] : left_)
      if (name.find("ROLLBACK") == std::string::npos) put("c/ODRIX4/DATA/zd002/" + name, bytes);
    wfc_select(2);
    const int status = in_child([] {
      run_shapes(false);
      raise(SIGKILL);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    const std::string other = get("c/ODRIX4/DATA/zd002/ROLLBACK.JNL");
    ASSERT_FALSE(other.empty());
    cases.push_back({"another project's", with(other)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_files(left_);
    fs::remove(root_ + "/outside.dat");
    c.spoil();
    const Files spoilt = files();
    wfc_select(1);
    EXPECT_TRUE(wfc_journal_broken(1));
    const WfcTableFault fault = wfc_project_fault();
    EXPECT_EQ(fault.id, kWfcJournalId);
    EXPECT_EQ(fault.kind, WfcFault::journal);
    EXPECT_EQ(wfc_mend_results(), 0);
    // A program that writes anyway is refused at its first write.
    Ccpm ccpm{};
    ccpm.done_bits = 0x1;
    wfc_writ(F_CCPM, 0, 1, &ccpm);
    wfc_del(F_WL_ELM);
    wfc_close_all();
    wfc_commit();
    EXPECT_NE(wfc_write_failure(), nullptr);
    wfc_clear_write_failure();
    wfc_select(1);  // and the next opening finds it as it was
    EXPECT_TRUE(files() == spoilt);
    if (fs::exists(root_ + "/outside.dat")) {
      EXPECT_EQ(get("outside.dat"), std::string(4000, 'x'));
    }
  }
}

// The journal as the run left it, or with an unfinished batch after the entries its head
// counts (a program killed while writing one), puts the tables back.
TEST_F(Damaged, AWholeJournalIsUndone) {
  const std::string torn = journal_ + journal_.substr(starts_.back(), 30);
  for (const std::string& bytes : {journal_, torn}) {
    put_files(left_);
    put(std::string(kProject) + "ROLLBACK.JNL", bytes);
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    EXPECT_TRUE(files() == old_);
  }
}

// The data folder moved (renamed, a link left at its old name) or copied into the moved one's
// place while a journal waits: the project's identity, which its first write drew and the
// journal carries, ties the journal to it wherever the folder lies and whatever its file
// number, and the journal is replayed.
TEST_F(Damaged, AJournalOfAFolderMovedWithItsDataFolderIsUndone) {
  const std::string data = root_ + "/c/ODRIX4/DATA";
  struct Case {
    const char* what;
    bool copied;
  } cases[] = {{"the data folder renamed", false}, {"the data folder copied", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(files() == left_);  // the folder the killed run wrote, its journal in it
    fs::remove_all(data + ".moved");
    if (c.copied) {
      fs::copy(data, data + ".moved", fs::copy_options::recursive);
      fs::rename(data, data + ".original");
    } else {
      fs::rename(data, data + ".moved");
    }
    fs::create_directory_symlink(data + ".moved", data);
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    EXPECT_TRUE(files() == old_);
    fs::remove(data);
    if (c.copied) {
      fs::remove_all(data + ".moved");
      fs::rename(data + ".original", data);
    } else {
      fs::rename(data + ".moved", data);
    }
    put_files(left_);
  }
}

// A project with a stored identity whose run was killed: its journal carries the identity, and
// that is what ties it to the project. A copy of the whole project folder (the project's folder
// a link to the copy now), or of the whole data folder, replays it where it lies, the tables
// byte for byte as before the run. A journal left for the row's earlier project (the same
// folder, name and number, the project since made anew there) is refused, every file kept.
TEST_F(Damaged, AJournalIsTiedToTheProjectsStoredIdentity) {
  const std::string data = root_ + "/c/ODRIX4/DATA", folder = data + "/zd001", copy = root_ + "/elsewhere/zd001";
  put_files(old_);
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  const Files old = files();
  ASSERT_TRUE(old.contains("PROJECT.ID"));
  const int status = in_child([] {
    run_shapes(false);
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const Files left = files();
  ASSERT_TRUE(left.contains("ROLLBACK.JNL"));
  JournalHead head;
  std::memcpy(&head, left.at("ROLLBACK.JNL").data(), sizeof head);
  EXPECT_EQ(head.version, kJournalVersion);
  EXPECT_EQ(std::memcmp(head.project_id, old.at("PROJECT.ID").data() + offsetof(ProjectIdRecord, id), sizeof head.project_id), 0);
  struct Case {
    const char* what;
    std::function<void()> move, back;
    bool replayed;
  } cases[] = {
      {"the project folder copied, its link leading to the copy",
       [&] {
         fs::create_directories(root_ + "/elsewhere");
         fs::copy(folder, copy, fs::copy_options::recursive);
         fs::remove_all(folder);
         fs::create_directory_symlink(copy, folder);
       },
       [&] {
         fs::remove(folder);
         fs::rename(copy, folder);
       },
       true},
      {"the data folder copied",
       [&] {
         fs::copy(data, data + ".copy", fs::copy_options::recursive);
         fs::remove_all(data);
         fs::create_directory_symlink(data + ".copy", data);
       },
       [&] {
         fs::remove(data);
         fs::rename(data + ".copy", data);
       },
       true},
      {"the row's earlier project's, the project made anew", [&] { ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1))); },
       [] {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_files(left);
    c.move();
    Files expected = c.replayed ? old : files();
    wfc_select(1);
    EXPECT_EQ(wfc_journal_broken(1), !c.replayed);
    EXPECT_TRUE(files() == expected);
    c.back();
  }
}

// A project with a stored identity whose run was killed, its PROJECT.ID then damaged (cut to no
// bytes, filled with other bytes, a folder in its place): a box says PROJECT.ID cannot be read,
// and the journal, which nothing then ties to the project (neither the folder's place nor its
// file number is taken for it), is never replayed: it is set aside in ROLLBACK.OLD with every
// file of the run, the tables left as the run left them, the second box naming PROJECT.ID.
TEST_F(Damaged, ADamagedIdentityIsToldAndTheJournalSetAside) {
  put_files(old_);
  ASSERT_TRUE(wfc_project_id_renew(wfc_project_dir(1)));
  const int status = in_child([] {
    run_shapes(false);
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  Files left = files();
  ASSERT_TRUE(left.contains("ROLLBACK.JNL"));
  left.erase("PROJECT.ID");
  const std::string id = root_ + "/" + kProject + "PROJECT.ID";
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"cut to no bytes", [&] { put(std::string(kProject) + "PROJECT.ID", ""); }},
      {"other bytes", [&] { put(std::string(kProject) + "PROJECT.ID", std::string(24, 'g')); }},
      {"a folder in its place", [&] { fs::create_directories(id); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_files(left);
    c.damage();
    const std::string damaged = files().at("PROJECT.ID");
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    Files expected = left;
    expected["PROJECT.ID"] = damaged;
    expected["ROLLBACK.OLD"] = "no plain file";
    for (const auto& [name, bytes] : left)
      if (name.rfind("ROLLBACK.", 0) == 0) {
        expected.erase(name);
        EXPECT_EQ(unmarked(get(std::string(kProject) + "ROLLBACK.OLD/" + name)), bytes) << name;
      }
    EXPECT_TRUE(files() == expected);
    ASSERT_EQ(rec.boxes.size(), 2u);
    EXPECT_EQ(rec.boxes[0], "PROJECT.ID を読み込めません（壊れています）\n中断された書き込みや印がこの物件のものか確かめられません\n" +
                                wfc_project_dir(1));
    EXPECT_EQ(rec.boxes[1].rfind("ROLLBACK.JNL がこの物件のものか PROJECT.ID で確かめられません\n", 0), 0u) << rec.boxes[1];
    fs::remove_all(id);
  }
}

// A journal that cannot be tied to the project by its identity: one of an earlier release
// written without one for a project without PROJECT.ID (the head's identity zeros, the file
// gone), or one carrying an identity for a project whose PROJECT.ID was removed. Neither the
// folder's place nor its file number decides: whether the folder is the one the run wrote, a
// copy of it put in its place (rm -rf; cp -a: another file number, the same path) or the data
// folder moved with a link in its place (the same file number, another path), the journal is
// never replayed: it is set aside in ROLLBACK.OLD with every file of the run, the tables left as
// the run left them, and the box names PROJECT.ID. The project's next write draws it an
// identity, which its journal then carries.
TEST_F(Damaged, AJournalThatNoIdentityTiesToTheProjectIsSetAsideWhateverItsFolder) {
  const std::string data = root_ + "/c/ODRIX4/DATA", folder = data + "/zd001";
  ASSERT_TRUE(left_.contains("PROJECT.ID"));  // drawn by the run's first write
  std::string without = journal_;
  JournalHead head;
  std::memcpy(&head, without.data(), sizeof head);
  head.project_id[0] = head.project_id[1] = 0;
  std::memcpy(without.data(), &head, sizeof head);
  wfc_journal_seal(without);
  Files earlier = left_, removed = left_;
  earlier.erase("PROJECT.ID");
  earlier["ROLLBACK.JNL"] = without;
  removed.erase("PROJECT.ID");
  struct Case {
    const char* what;
    const Files& start;
    std::function<void()> move, back;
  } cases[] = {
      {"no identity, the folder as it was", earlier, [] {}, [] {}},
      {"no identity, the folder replaced by a copy of it",
       earlier,
       [&] {
         fs::copy(folder, folder + ".copy", fs::copy_options::recursive);
         fs::remove_all(folder);
         fs::rename(folder + ".copy", folder);
       },
       [] {}},
      {"no identity, the data folder moved, a link in its place",
       earlier,
       [&] {
         fs::rename(data, data + ".moved");
         fs::create_directory_symlink(data + ".moved", data);
       },
       [&] {
         fs::remove(data);
         fs::rename(data + ".moved", data);
       }},
      {"PROJECT.ID removed, the journal carrying one", removed, [] {}, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_files(c.start);
    c.move();
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    Files expected = c.start;
    expected["ROLLBACK.OLD"] = "no plain file";
    for (const auto& [name, bytes] : c.start)
      if (name.rfind("ROLLBACK.", 0) == 0) {
        expected.erase(name);
        EXPECT_EQ(unmarked(get(std::string(kProject) + "ROLLBACK.OLD/" + name)), bytes) << name;
      }
    EXPECT_TRUE(files() == expected);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_EQ(rec.boxes[0], "ROLLBACK.JNL がこの物件のものか PROJECT.ID で確かめられません\n"
                            "中断された書き込みを戻さず、退避したテーブルと共に ROLLBACK.OLD に残します\n" +
                                wfc_project_dir(1) + "\\ROLLBACK.OLD");
    // Written again: an identity first, then a journal that carries it.
    wfc_writ(F_WL_ELM, 2, 1, filled(6480, 'R').data());
    wfc_flush();
    const Files now = files();
    ASSERT_TRUE(now.contains("PROJECT.ID"));
    ASSERT_TRUE(now.contains("ROLLBACK.JNL"));
    std::memcpy(&head, now.at("ROLLBACK.JNL").data(), sizeof head);
    EXPECT_EQ(std::memcmp(head.project_id, now.at("PROJECT.ID").data() + offsetof(ProjectIdRecord, id), sizeof head.project_id), 0);
    wfc_close_all();
    wfc_commit();
    c.back();
    fs::remove_all(root_ + "/" + kProject + "ROLLBACK.OLD");
  }
}

// A backup of the project copied back over its folder by hand (the files' times kept, as a copy
// that keeps them gives them) while the journal of a killed run waits: the tables that differ
// from the run's start are not the run's, and the journal would write its old bytes into them.
// It is set aside as ROLLBACK.OLD, never replayed, the user told which table; every table keeps
// the backup's bytes, and the project is written again under a journal of its own. A table as
// it was when the journal began (the backup's where it was not changed since) is no change.
TEST_F(Damaged, ABackupCopiedBackByHandIsNeverOverwrittenByTheJournal) {
  // The backup: the tables before the run, WL_ELM and CCPM as they were before an edit of them.
  Files backup = old_;
  for (const char* name : {"WL_ELM.DAT", "CCPM.DAT"}) {
    std::string& bytes = backup.at(name);
    bytes[bytes.size() - 1] ^= 0x55;
  }
  Files copied = left_;
  for (const auto& [name, bytes] : backup) copied[name] = bytes;
  put_files(copied);
  // Its files' times as the backup had them: an hour before the run.
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (const auto& [name, bytes] : backup) fs::last_write_time(root_ + "/" + kProject + name, earlier);
  rec.boxes.clear();
  wfc_select(1);
  EXPECT_FALSE(wfc_journal_broken(1));
  Files expected = copied;
  expected["ROLLBACK.OLD"] = "no plain file";  // a folder: the journal and what it names
  for (const auto& [name, bytes] : copied)
    if (name.rfind("ROLLBACK.", 0) == 0) {
      expected.erase(name);
      EXPECT_EQ(unmarked(get(std::string(kProject) + "ROLLBACK.OLD/" + name)), bytes) << name;
    }
  EXPECT_TRUE(files() == expected);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_NE(rec.boxes[0].find("ROLLBACK.OLD"), std::string::npos) << rec.boxes[0];
  EXPECT_NE(rec.boxes[0].find(".DAT が変更されています"), std::string::npos) << rec.boxes[0];
  // The project is written again as it is, under a journal of its own, committed.
  const std::string stor = filled(48, 't');
  wfc_writ(F_KW_STOR, 0, 1, stor.data());
  wfc_close_all();
  EXPECT_EQ(wfc_commit(), 0);
  EXPECT_FALSE(has(std::string(kProject) + "ROLLBACK.JNL"));
  EXPECT_EQ(get(std::string(kProject) + "WL_ELM.DAT"), backup.at("WL_ELM.DAT"));

  // The backup's tables as the run found them, the times kept: replayed, nothing set aside.
  put_files(left_);
  for (const auto& [name, bytes] : old_) {
    if (name == "KW_NEZI.DAT" || name == "KW_KJC.DAT") continue;  // moved aside by the run
    put(std::string(kProject) + name, bytes);
    fs::last_write_time(root_ + "/" + kProject + name, earlier);
  }
  rec.boxes.clear();
  wfc_select(1);
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_TRUE(files() == old_);
}

// A copy of a project whose journal is set aside (by the copy's own look at it, or found so) is
// refused: its tables are as the interrupted run, or a hand after it, left them, and a copy of
// them would open in its row with no word of it. The refusal's box, its line on standard error
// and the exit code raised; no row made, and the source as the set-aside left it.
TEST_F(Damaged, ACopyOfAProjectWhoseJournalIsSetAsideIsRefused) {
  Files changed = left_;
  std::string& bytes = changed.at("WL_ELM.DAT");
  bytes[bytes.size() - 1] ^= 0x55;
  put_files(changed);
  const std::string refused = "zd001 をコピーできません\n中断された書き込みの復旧記録を ROLLBACK.OLD に退避しています\n" +
                              wfc_project_dir(1);
  for (const bool found : {false, true}) {
    SCOPED_TRACE(found ? "found set aside" : "set aside by the copy");
    plat::process_reset();  // the exit code back to 0
    rec.boxes.clear();
    testing::internal::CaptureStderr();
    EXPECT_EQ(wfc_copy_project(1, 2), -1);
    const std::string told = testing::internal::GetCapturedStderr();
    ASSERT_EQ(rec.boxes.size(), found ? 1u : 2u);
    if (!found) {
      EXPECT_NE(rec.boxes[0].find("ROLLBACK.OLD"), std::string::npos) << rec.boxes[0];
    }
    EXPECT_EQ(rec.boxes.back(), refused);
    EXPECT_NE(told.find(reinterpret_cast<const char*>(u8"zd001 をコピーできません 中断された書き込みの復旧記録を ROLLBACK.OLD に退避しています")),
              std::string::npos)
        << told;
    EXPECT_EQ(plat::exit_code(), kWfcRefusedExitCode);
    EXPECT_FALSE(fs::exists(root_ + "/c/ODRIX4/DATA/zd002"));
    EXPECT_EQ(get(std::string(kProject) + "WL_ELM.DAT"), changed.at("WL_ELM.DAT"));
    EXPECT_TRUE(fs::is_directory(root_ + "/" + kProject + "ROLLBACK.OLD"));
  }
}

// After a kill, changes that leave every byte of the tables as the run left them, each of which
// changes the files' times: the journal is replayed, the tables byte for byte as before the run,
// no box. A table changed by a write of its own (its times as a write of the run leaves them) is
// no longer as the run left it: the journal is set aside.
TEST_F(Damaged, ChangesThatKeepTheBytesStillReplayAndAChangedByteDoesNot) {
  const std::string folder = root_ + "/" + kProject;
  const auto every = [&](const std::function<void(const fs::path&)>& change) {
    for (const auto& e : fs::directory_iterator(folder))
      if (fs::is_regular_file(fs::symlink_status(e.path()))) change(e.path());
  };
  const auto earlier = fs::file_time_type::clock::now() - std::chrono::hours(1);
  const auto later = fs::file_time_type::clock::now() + std::chrono::seconds(10);
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"chmod of one table", [&] { fs::permissions(folder + "WL_ELM.DAT", fs::perms::owner_read | fs::perms::owner_write); }},
      {"chmod -R of the folder", [&] { every([](const fs::path& p) { fs::permissions(p, fs::perms::owner_all); }); }},
      {"the times put back as an archive keeps them",
       [&] { every([&](const fs::path& p) { fs::last_write_time(p, earlier); }); }},
      {"a writer's clock ten seconds ahead", [&] { every([&](const fs::path& p) { fs::last_write_time(p, later); }); }},
      {"a hard-link snapshot", [&] {
         fs::create_directories(root_ + "/snapshot");
         every([&](const fs::path& p) { fs::create_hard_link(p, root_ + "/snapshot/" + p.filename().string()); });
       }},
      {"an extended attribute, or the rights where there are none", [&] {
         every([](const fs::path& p) {
           if (setxattr(p.c_str(), "user.backup", "1", 1, 0) != 0) fs::permissions(p, fs::perms::owner_all);
         });
       }},
      {"an editor writing the same bytes back", [&] {
         every([&](const fs::path& p) {
           const std::string name = p.filename().string();
           put(std::string(kProject) + name + ".new", get(std::string(kProject) + name));
           fs::rename(p.string() + ".new", p);
         });
       }},
      {"the folder copied away with its times and copied back", [&] {
         fs::copy(folder, root_ + "/folder.copy", fs::copy_options::recursive);
         for (const auto& e : fs::directory_iterator(root_ + "/folder.copy"))
           fs::last_write_time(e.path(), fs::last_write_time(folder + e.path().filename().string()));
         fs::remove_all(folder);
         fs::rename(root_ + "/folder.copy", folder);
         every([&](const fs::path& p) { fs::last_write_time(p, earlier); });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_files(left_);
    fs::remove_all(root_ + "/snapshot");
    c.change();
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    EXPECT_TRUE(files() == old_);
    EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
  }
  // One byte of a table the run wrote changed by a write of its own: set aside, the byte kept.
  put_files(left_);
  std::string elm = left_.at("WL_ELM.DAT");
  elm[elm.size() - 3] ^= 0x20;
  put(std::string(kProject) + "WL_ELM.DAT", elm);
  rec.boxes.clear();
  wfc_select(1);
  EXPECT_EQ(get(std::string(kProject) + "WL_ELM.DAT"), elm);
  EXPECT_TRUE(fs::is_directory(folder + "ROLLBACK.OLD"));
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_NE(rec.boxes[0].find("WL_ELM.DAT が変更されています"), std::string::npos) << rec.boxes[0];
}

// A journal without the content of its tables is never replayed, whatever its tables hold:
// one of the earlier version (its head version 4, its entries right after it), with a sums
// file of an earlier layout beside it or none, and one of this version whose content is not
// its own (another magic, zeros). It is set aside with every file of the run, the tables left
// as they are, and the box says what it lacks, naming no table.
TEST_F(Damaged, AJournalWithoutItsContentIsSetAsideNeverReplayed) {
  JournalHead head;
  std::memcpy(&head, journal_.data(), sizeof head);
  std::string earlier = journal_.substr(0, sizeof head) + journal_.substr(kJournalEntriesAt);
  head.version = kJournalVersionBeforeSums;
  head.bytes -= kJournalEntriesAt - static_cast<int64_t>(sizeof head);
  std::memcpy(earlier.data(), &head, sizeof head);
  wfc_journal_seal(earlier);
  std::string foreign = journal_, zeros = journal_;
  std::memcpy(foreign.data() + kJournalSumsAt, "WJS3", 4);
  std::fill(zeros.begin() + kJournalSumsAt, zeros.begin() + kJournalEntriesAt, '\0');
  struct Case {
    const char* what;
    std::string journal, sums;  // sums: ROLLBACK.SUM beside it ("": none)
  } cases[] = {
      {"of version 4 with a sums file", earlier, "WJS3" + std::string(4096, 'x')},
      {"of version 4 alone", earlier, ""},
      {"another magic", foreign, ""},
      {"zeros", zeros, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files start = left_;
    start["ROLLBACK.JNL"] = c.journal;
    if (!c.sums.empty()) start["ROLLBACK.SUM"] = c.sums;
    put_files(start);
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    Files expected = start;
    expected["ROLLBACK.OLD"] = "no plain file";
    for (const auto& [name, bytes] : start)
      if (name.rfind("ROLLBACK.", 0) == 0) {
        expected.erase(name);
        EXPECT_EQ(get(std::string(kProject) + "ROLLBACK.OLD/" + name), bytes) << name;
      }
    EXPECT_TRUE(files() == expected);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_NE(rec.boxes[0].find("ROLLBACK.JNL に中断時のテーブルの内容がありません"), std::string::npos) << rec.boxes[0];
    EXPECT_EQ(rec.boxes[0].find(".DAT"), std::string::npos) << rec.boxes[0];
    fs::remove_all(root_ + "/" + kProject + "ROLLBACK.OLD");
  }
}

// A run that appends more than the exactly summed bytes to WL_ELM (and rewrites a record within
// its old length), killed before its commit; then one change by hand each. A byte the run wrote
// over within the old length, one among the first appended bytes, one of a sampled word further
// on, or the length itself: the table is no longer as the run left it, and the journal is set
// aside with the change kept. A byte of a word between the sampled ones far past the old length
// is not seen: the replay cuts it away with the rest of what the run appended, and the table is
// as before.
TEST_F(Damaged, AChangeOfAppendedBytesIsSeenWhereTheSumsCountThem) {
  put_files(old_);
  wfc_select(1);
  const int status = in_child([] {
    for (int32_t i = 20; i < 60; ++i) {
      std::string record = filled(6480, static_cast<char>('A' + i % 26));
      record[static_cast<size_t>(i)] = '#';
      wfc_writ(F_WL_ELM, i, 1, record.data());
    }
    wfc_writ(F_WL_ELM, 4, 1, filled(6480, 'R').data());
    wfc_close_all();
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const Files left = files();
  const std::string elm = left.at("WL_ELM.DAT");
  const int64_t base = static_cast<int64_t>(old_.at("WL_ELM.DAT").size());
  const int64_t sampled = journal_next_sampled(journal_hashed_end(base)) + 8 * kJournalSumStride;
  const int64_t between = sampled + 8 * (kJournalSumStride / 2);
  ASSERT_LT(between + 8, static_cast<int64_t>(elm.size()));
  ASSERT_NE(journal_next_sampled(between), between);
  struct Case {
    const char* what;
    int64_t at;     // the byte changed (-1: the last byte cut off)
    bool replayed;
  } cases[] = {
      {"a byte within the old length that the run wrote over", base - 16 * 6480 + 100, false},
      {"the first byte appended", base, false},
      {"a byte among the first appended bytes", base + kJournalSumExact - 9, false},
      {"a byte of a sampled word past them", sampled + 3, false},
      {"the last byte cut off", -1, false},
      {"a byte far past them between the sampled words", between + 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string changed = elm;
    if (c.at < 0)
      changed.pop_back();
    else
      changed[static_cast<size_t>(c.at)] ^= 0x20;
    put_files(left);
    put(std::string(kProject) + "WL_ELM.DAT", changed);
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    if (c.replayed) {
      EXPECT_TRUE(files() == old_);
      EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
    } else {
      EXPECT_TRUE(get(std::string(kProject) + "WL_ELM.DAT") == changed);
      EXPECT_TRUE(fs::is_directory(root_ + "/" + kProject + "ROLLBACK.OLD"));
      ASSERT_EQ(rec.boxes.size(), 1u);
      EXPECT_NE(rec.boxes[0].find("WL_ELM.DAT が変更されています"), std::string::npos) << rec.boxes[0];
    }
  }
  // Untouched, it is replayed.
  put_files(left);
  rec.boxes.clear();
  wfc_select(1);
  EXPECT_TRUE(files() == old_);
  EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
}

// Changes by hand after a kill that a sum of the words weighed by their places cannot see: two
// words each XORed with 0x8000000080000000 (a sign flipped in two halves), and two records that
// differ in such a word swapped. Either is seen, the change kept and the journal set aside; the
// table untouched is replayed.
TEST_F(Damaged, PatternedChangesAndSwappedRecordsAreSeen) {
  put_files(old_);
  wfc_select(1);
  constexpr size_t kWord = 8 * 40;  // a word of the records, at a multiple of 8 in the file
  const auto flipped = [](std::string r) {
    for (size_t i = 0; i < 8; i++) r[kWord + i] = static_cast<char>(r[kWord + i] ^ (i == 3 || i == 7 ? 0x80 : 0));
    return r;
  };
  const std::string plain = filled(6480, 'A');
  const int status = in_child([&] {
    wfc_writ(F_WL_ELM, 4, 1, filled(6480, 'R').data());
    wfc_writ(F_WL_ELM, 20, 1, plain.data());
    wfc_writ(F_WL_ELM, 21, 1, flipped(plain).data());
    wfc_close_all();
    raise(SIGKILL);
  });
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
  const Files left = files();
  const std::string elm = left.at("WL_ELM.DAT");
  const auto record = [](int i) { return static_cast<size_t>(kWfcHeaderSize + i * 6480); };
  ASSERT_EQ(elm.substr(record(21), 6480), flipped(plain));
  std::string xored = elm, swapped = elm;
  for (size_t at : {record(4) + kWord, record(4) + kWord + 8 * 100}) {
    uint64_t w;
    std::memcpy(&w, xored.data() + at, sizeof w);
    w ^= 0x8000000080000000ull;
    std::memcpy(xored.data() + at, &w, sizeof w);
  }
  swapped.replace(record(20), 6480, flipped(plain));
  swapped.replace(record(21), 6480, plain);
  for (const auto& [what, changed] : {std::pair{"two words XORed", xored}, std::pair{"two records swapped", swapped}}) {
    SCOPED_TRACE(what);
    put_files(left);
    put(std::string(kProject) + "WL_ELM.DAT", changed);
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_TRUE(get(std::string(kProject) + "WL_ELM.DAT") == changed);
    EXPECT_TRUE(fs::is_directory(root_ + "/" + kProject + "ROLLBACK.OLD"));
    EXPECT_EQ(rec.boxes.size(), 1u);
    if (!rec.boxes.empty()) {
      EXPECT_NE(rec.boxes[0].find("WL_ELM.DAT が変更されています"), std::string::npos) << rec.boxes[0];
    }
  }
  put_files(left);
  rec.boxes.clear();
  wfc_select(1);
  EXPECT_TRUE(files() == old_);
  EXPECT_TRUE(rec.boxes.empty()) << rec.boxes.front();
}

// A journal set aside keeps what a recovery by hand needs: its folder ROLLBACK.OLD takes the
// journal, its sums and every table the run moved aside, which no later opening or run then
// removes; the box names the folder. A second set-aside goes to a folder of its own and leaves
// the first as it was.
TEST_F(Damaged, AJournalSetAsideKeepsItsSideFilesAndASecondKeepsTheFirst) {
  const std::string folder = root_ + "/" + kProject;
  std::vector<std::string> kept;
  for (const auto& [name, bytes] : left_)
    if (name.rfind("ROLLBACK.", 0) == 0) kept.push_back(name);
  ASSERT_GE(kept.size(), 2u);  // the journal with its content, the tables moved aside
  for (const char* aside : {"ROLLBACK.OLD", "ROLLBACK.OLD.2"}) {
    SCOPED_TRACE(aside);
    for (const auto& [name, bytes] : left_) put(std::string(kProject) + name, bytes);
    std::string elm = left_.at("WL_ELM.DAT");
    elm[elm.size() - 3] ^= 0x20;
    put(std::string(kProject) + "WL_ELM.DAT", elm);
    rec.boxes.clear();
    wfc_select(1);
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_NE(rec.boxes[0].find(wfc_project_dir(1) + "\\" + aside), std::string::npos) << rec.boxes[0];
    // A run that writes and deletes tables, committed: what lies set aside stays.
    wfc_del(F_KW_STOR);
    const std::string stor = filled(48, 't');
    wfc_writ(F_KW_STOR, 0, 1, stor.data());
    wfc_del(F_KW_KJC);
    wfc_close_all();
    EXPECT_EQ(wfc_commit(), 0);
    wfc_select(1);
    for (const std::string& name : kept) {
      SCOPED_TRACE(name);
      EXPECT_FALSE(has(std::string(kProject) + name));
      EXPECT_EQ(unmarked(get(std::string(kProject) + aside + "/" + name)), left_.at(name));
    }
  }
  for (const std::string& name : kept) EXPECT_EQ(unmarked(get(std::string(kProject) + "ROLLBACK.OLD/" + name)), left_.at(name));
}

// A set-aside killed before each of its system calls in turn (its mark in the journal, the
// folder, each move), then the project opened again: the set-aside is finished, never a replay,
// every file of the run in ROLLBACK.OLD and the tables as they were found, the box naming the
// table changed by hand and no other.
TEST_F(Damaged, ASetAsideKilledAtAnyCallIsFinishedByTheNextOpening) {
  Files start = left_;
  std::string elm = left_.at("WL_ELM.DAT");
  elm[elm.size() - 3] ^= 0x20;
  start["WL_ELM.DAT"] = elm;
  Files expected;
  for (const auto& [name, bytes] : start)
    if (name.rfind("ROLLBACK.", 0) != 0) expected[name] = bytes;
  expected["ROLLBACK.OLD"] = "no plain file";
  int64_t calls = 0;
  for (int64_t at = 1;; ++at) {
    SCOPED_TRACE("killed at system call " + std::to_string(at));
    put_files(start);
    const int status = in_child([&] {
      plat::fault_set(plat::FaultKind::call, at);
      wfc_select(1);
      _exit(0);
    });
    if (!WIFSIGNALED(status)) break;  // the set-aside ran whole
    calls = at;
    rec.boxes.clear();
    wfc_select(1);
    EXPECT_TRUE(files() == expected);
    for (const auto& [name, bytes] : start) {
      if (name.rfind("ROLLBACK.", 0) == 0) {
        EXPECT_EQ(unmarked(get(std::string(kProject) + "ROLLBACK.OLD/" + name)), bytes) << name;
      }
    }
    ASSERT_EQ(rec.boxes.size(), 1u);
    EXPECT_NE(rec.boxes[0].find("ROLLBACK.JNL の後に WL_ELM.DAT が変更されています"), std::string::npos) << rec.boxes[0];
  }
  EXPECT_GE(calls, 3);  // the mark and the moves at least
}

// A head that counts fewer entries than the journal holds whole (a rewrite of the head lost with
// the power): every whole entry is replayed all the same, and the tables go back as they were.
TEST_F(Damaged, AHeadThatCountsFewerEntriesStillPutsEveryTableBack) {
  for (size_t counted : {size_t{0}, size_t{1}, starts_.size() / 2, starts_.size() - 1}) {
    SCOPED_TRACE("the head counts " + std::to_string(counted) + " of " + std::to_string(starts_.size()));
    std::string bytes = journal_;
    JournalHead head;
    std::memcpy(&head, bytes.data(), sizeof head);
    head.entries = static_cast<int64_t>(counted);
    head.bytes = static_cast<int64_t>(counted == 0 ? kJournalEntriesAt : starts_.at(counted));
    std::memcpy(bytes.data(), &head, sizeof head);
    wfc_journal_seal(bytes);
    put_files(left_);
    put(std::string(kProject) + "ROLLBACK.JNL", bytes);
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    EXPECT_TRUE(files() == old_);
  }
}

// Journals made by hand of a table whose move aside failed (its rename refused after its entry
// was written): the run went on with the same file, its length and old bytes journalled again,
// and maybe moved it aside once more, this time for good. And side files with a gap in their
// numbers, one left from before. Each time the table ends as before the run, and no side file
// stays.
TEST_F(Damaged, ATableWhoseMoveAsideFailedGoesBackWhole) {
  const std::string old = old_.at("KW_KJC.DAT");
  const int64_t length = static_cast<int64_t>(old.size());
  ASSERT_GT(length, 300);
  // The file as the run left it: its first 100 bytes written before the failed move, its bytes
  // from 200 on after it; what lies between never written.
  std::string written = old;
  for (int64_t i = 0; i < length; ++i)
    if (i < 100 || i >= 200) written[static_cast<size_t>(i)] = 'z';
  struct Entry {
    int32_t kind;
    int64_t offset, length;
    std::string bytes;
  };
  const Entry before_move[] = {{kJournalLength, 0, length, ""}, {kJournalBytes, 0, 100, old.substr(0, 100)}};
  const Entry failed_move[] = {{kJournalMoved, 1, 0, ""}, {kJournalLength, 0, length, ""},
                               {kJournalBytes, 200, length - 200, old.substr(200)}};
  // The head and the content of the run's journal, its replay marked as begun: the tables are
  // put back whatever they hold.
  auto journal_of = [&](const std::vector<Entry>& entries) {
    std::string bytes = journal_.substr(0, kJournalEntriesAt);
    const int32_t replaying = 1;
    std::memcpy(bytes.data() + kJournalSumsAt + offsetof(JournalSums, replaying), &replaying, sizeof replaying);
    uint32_t index = 0;
    for (const Entry& x : entries) {
      JournalEntry e{};
      std::memcpy(e.magic, kJournalMagic, sizeof e.magic);
      e.kind = x.kind;
      std::strcpy(e.name, "KW_KJC");
      e.offset = x.offset;
      e.length = x.length;
      e.index = index++;
      bytes.append(reinterpret_cast<const char*>(&e), sizeof e);
      bytes += x.bytes;
    }
    JournalHead head;
    std::memcpy(&head, bytes.data(), sizeof head);
    head.entries = index;
    head.bytes = static_cast<int64_t>(bytes.size());
    std::memcpy(bytes.data(), &head, sizeof head);
    wfc_journal_seal(bytes);
    return bytes;
  };
  std::vector<Entry> once(std::begin(before_move), std::end(before_move));
  once.insert(once.end(), std::begin(failed_move), std::end(failed_move));
  std::vector<Entry> twice = once;
  twice.push_back({kJournalMoved, 2, 0, ""});
  twice.push_back({kJournalLength, 0, -1, ""});
  struct Case {
    const char* what;
    std::string journal;
    Files left;  // the files of the folder besides those before the run
  } cases[] = {
      {"written again after the failed move", journal_of(once), {{"KW_KJC.DAT", written}}},
      {"then moved aside for good and made anew", journal_of(twice),
       {{"KW_KJC.DAT", "made anew"}, {"ROLLBACK.002", written}}},
      {"side files with a gap, one of them left from before", journal_,
       {{"KW_KJC.DAT", left_.at("KW_KJC.DAT")}, {"ROLLBACK.001", left_.at("ROLLBACK.001")}, {"ROLLBACK.003", "stale"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files start = c.journal == journal_ ? left_ : old_;
    for (const auto& [name, bytes] : c.left) start[name] = bytes;
    start["ROLLBACK.JNL"] = c.journal;
    put_files(start);
    wfc_select(1);
    EXPECT_FALSE(wfc_journal_broken(1));
    EXPECT_EQ(files().at("KW_KJC.DAT"), old);
    EXPECT_TRUE(files() == old_);
  }
}

// A table file that is a link or a FIFO is refused, never followed or waited on: the table
// cannot be read, and a write neither reaches the file outside nor hangs.
TEST_F(Journal, ATableThatIsNoPlainFileIsRefused) {
  put("outside.dat", std::string(4000, 'x'));
  const std::string table = root_ + "/" + kProject + "KW_STOR.DAT";
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "link");
    fs::remove(table);
    if (fifo) {
      ASSERT_EQ(mkfifo(table.c_str(), 0644), 0);
    } else {
      fs::create_symlink(root_ + "/outside.dat", table);
    }
    const int status = in_child([] {
      alarm(30);  // a FIFO opened for its records would wait for ever
      wfc_select(1);
      const WfcTableFault fault = wfc_project_fault();
      if (fault.id != F_KW_STOR || fault.kind != WfcFault::unreadable) _exit(3);
      const std::string stor(48, 's');
      if (wfc_writ(F_KW_STOR, 0, 1, stor.data()) != -1) _exit(4);
      wfc_close_all();
      wfc_commit();
      _exit(0);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(get("outside.dat"), std::string(4000, 'x'));
    EXPECT_EQ(fs::is_symlink(table), !fifo);
  }
}

// A journal that cannot take an entry (a full disk from any call on): the run's writes stop
// before anything is written over unguarded, the failure is told as the journal's, and the run
// leaves every file of the project as it found it.
TEST_F(Shapes, AJournalThatCannotTakeAnEntryLeavesTheProjectAsBeforeTheRun) {
  const Files old = before();
  const int64_t calls = counted_calls();
  put_files(old);
  int journal_stops = 0;
  int64_t none_from = calls + 1;  // the calls after the last write (the commit's removals)
  for (int64_t at = 1; at <= calls; ++at) {
    SCOPED_TRACE("full from call " + std::to_string(at) + " of " + std::to_string(calls));
    const int status = faulted_run(old, plat::FaultKind::full, at);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    const int code = WEXITSTATUS(status);
    if (code == 0) none_from = std::min(none_from, at);
    // The injected failure happened and was told, at every call up to the last write.
    EXPECT_TRUE(code == 3 || code == 4 || (code == 0 && at >= none_from)) << code;
    if (code == 0) continue;
    if (code == 4) ++journal_stops;
    EXPECT_TRUE(files() == old);  // a table's failure as much as the journal's
  }
  EXPECT_GT(journal_stops, 0);
  EXPECT_GE(none_from, calls - 3);  // the journal, the two tables moved aside and its sums go
}

// Completion marks that vouch for nothing a reader can read. Each step's mark vouches for the
// tables that step fills for any building (one storey at least): the recognition's elements,
// the storey table, the horizontal loads, the seismic forces, the wall quantities and the
// stress lines, the rigidity, Ps and ultimate-strength tables. One of them empty under its mark
// (the storey table under "all done": a report of 0.00 m2 areas) is found; tables a building
// may leave empty are not asked for; marks that vouch for no table of their own (axial forces,
// beam and column checks) are found only when nothing the calculation makes holds a record.
TEST_F(Journal, MarksOverTablesThatHoldNothingAreFound) {
  const std::vector<int16_t> sure = {F_WL_ELM, F_KW_STOR, F_KW_SUI, F_KW_JIS, F_KW_JIST, F_KW_2IAW,
                                     F_WT_CTL, F_KW_GOU, F_KW_YOKO, F_CKW_KAI};
  struct Case {
    const char* what;
    uint32_t marks;
    std::vector<int16_t> filled;  // tables given a record
    bool all_sure;                // and every table of sure but those left
    std::vector<int16_t> left;
    uint32_t hollow;
  };
  const Case cases[] = {
      {"all done over nothing", 0x3FFF, {}, false, {}, 0x3FFF},
      {"all done over every sure table", 0x3FFF, {}, true, {}, 0},
      {"all done, the storey table empty", 0x3FFF, {}, true, {F_KW_STOR}, 1u << 2},
      {"all done, no elements", 0x3FFF, {}, true, {F_WL_ELM}, 0x3},
      {"all done, no horizontal loads", 0x3FFF, {}, true, {F_KW_SUI}, 1u << 4},
      {"all done, no storey forces", 0x3FFF, {}, true, {F_KW_JIST}, 1u << 5},
      {"all done, no stress lines", 0x3FFF, {}, true, {F_WT_CTL}, (1u << 6) | (1u << 9)},
      {"all done, no ultimate strengths", 0x1FFF, {}, true, {F_CKW_KAI}, 1u << 12},
      {"step 12 done, no ultimate strengths", 0x2FFF, {}, true, {F_CKW_KAI}, 1u << 13},
      {"up to the stress step, later tables empty", 0x3FF, {}, true, {F_CKW_KAI}, 0},
      {"recognised only, elements written", 0x3, {F_WL_ELM}, false, {}, 0},
      {"recognised only, no elements", 0x3, {F_SLC}, false, {}, 0x3},
      {"checks marked over no calculated table", 0xC03, {F_WL_ELM}, false, {}, 0xC00},
      {"no marks", 0x0, {}, false, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_project(root_ + "/" + kProject, c.marks);
    std::vector<int16_t> filled = c.filled;
    if (c.all_sure)
      for (int16_t id : sure)
        if (std::find(c.left.begin(), c.left.end(), id) == c.left.end()) filled.push_back(id);
    for (int16_t id : filled) {
      const std::string record(static_cast<size_t>(wfc_rsize(id)), 'r');
      wfc_writ(id, 0, 1, record.data());
    }
    wfc_open(F_KW_KJC);  // a result table of no records
    wfc_close_all();
    wfc_commit();
    wfc_select(1);
    EXPECT_EQ(wfc_hollow_marks(), c.hollow);
  }
}

// An object of static storage made before the tables were first used is destroyed at exit after
// everything the tables, the journal and the paths made on their first use (the scratch of
// reads, the listings of folders, the locks): its last reads, write and commit still find
// them. Under the sanitizers a use of one destroyed ends the program with an error.
TEST_F(Journal, AStaticOwnerReadsWritesAndCommitsAtExit) {
  wfc_reset();
  const std::string owner = std::string(VERTA_TEST_BIN) + "/verta_storage_static_owner " + root_;
  const int status = std::system(owner.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_EQ(WEXITSTATUS(status), 0);
  ASSERT_EQ(wfc_init(), 0);
  wfc_select(1);
  const int32_t records = 65536 / sizeof(KwKjc) + 2;  // the helper's, and the one written at exit
  ASSERT_EQ(wfc_rcnt(F_KW_KJC), records) << "the write at exit stands, committed";
  std::vector<KwKjc> got(static_cast<size_t>(records));
  ASSERT_GE(wfc_read(F_KW_KJC, 0, records, got.data()), 0);
  EXPECT_EQ(got[0].N_T, 1.0f);
  EXPECT_EQ(got[static_cast<size_t>(records) - 2].N_T, 1.0f);
  EXPECT_EQ(got.back().N_T, 2.0f);
}

}  // namespace
}  // namespace storage_test
