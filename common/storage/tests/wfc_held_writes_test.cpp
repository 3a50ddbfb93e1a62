// Tests of the records the layer holds in memory before they reach the table files: when
// they are written, and what a program killed on the way leaves in its files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "common/platform/process.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/journal.h"

namespace storage_test {
namespace {

using HeldWrites = StorageTest;

// Each way the held records reach the file: the record (and a second table's) is in the file
// afterwards, and the header only where the tables were closed. Before it, nothing is.
TEST_F(HeldWrites, HeldRecordsReachTheFileAtEachFlushPoint) {
  struct Case {
    const char* what;
    void (*flush)();
    bool header;  // the headers were written too
  };
  const Case cases[] = {
      {"close", [] { wfc_close_all(); }, true},
      {"flush", [] { wfc_flush(); }, false},
      {"define", [] {
         wfc_define(F_WKIBO);
         wfc_define(F_CCPM);
       }, false},
      {"select", [] { wfc_select(1); }, false},
      {"delete another open table", [] { wfc_del(F_SYSTRP); }, true},
      {"reset", [] { wfc_reset(); }, false},
      {"before a child program starts", [] { plat::start_program("no-such-program-anywhere"); }, false},
  };
  std::string wkibo(76, 'k'), ccpm(296, 'c');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wfc_reset();
    std::filesystem::remove_all(root_ + "/" + kProject);
    std::filesystem::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    if (std::string(c.what) == "delete another open table") {
      ASSERT_EQ(wfc_open(F_SYSTRP), 0);
    }
    ASSERT_EQ(wfc_writ(F_WKIBO, 0, 1, wkibo.data()), 76);
    ASSERT_EQ(wfc_writ(F_CCPM, 1, 1, ccpm.data()), 296);
    EXPECT_EQ(table("WKIBO"), "");
    EXPECT_EQ(table("CCPM"), "");
    c.flush();
    const std::string header = c.header ? header_bytes("WKIBO", 76, 1) : std::string(40, '\0');
    EXPECT_EQ(table("WKIBO"), header + wkibo);
    const std::string f = table("CCPM");
    ASSERT_EQ(f.size(), 40u + 2 * 296);
    EXPECT_EQ(i32_at(f, 24), c.header ? 2 : 0);
    EXPECT_EQ(f.substr(40), std::string(296, '\0') + ccpm);
  }
}

// At exit, however the program ends, the held records reach the files and the headers stay
// as they were; a process killed loses them and leaves the file as it stood.
TEST_F(HeldWrites, ExitWritesHeldRecordsAndAKillLosesThem) {
  const std::string wkibo(76, 'k');
  ASSERT_EQ(wfc_writ(F_WKIBO, 0, 1, wkibo.data()), 76);
  ASSERT_EQ(wfc_close_all(), 0);
  ASSERT_EQ(wfc_commit(), 0);  // the copies below write the project: none may be under way here
  const std::string closed = table("WKIBO");
  ASSERT_EQ(closed, header_bytes("WKIBO", 76, 1) + wkibo);
  const std::string more(76, 'm');
  in_child([&] {
    wfc_writ(F_WKIBO, 1, 1, more.data());
    std::exit(0);
  });
  EXPECT_EQ(table("WKIBO"), closed + more);
  in_child([&] {
    wfc_writ(F_WKIBO, 2, 1, more.data());
    kill(getpid(), SIGKILL);
  });
  EXPECT_EQ(table("WKIBO"), closed + more);
  // The forked copy of a program that held records writes none of them at its exit.
  ASSERT_EQ(wfc_writ(F_WKIBO, 3, 1, more.data()), 76);
  in_child([] { std::exit(0); });
  EXPECT_EQ(table("WKIBO"), closed + more);
  EXPECT_EQ(wfc_rcnt(F_WKIBO), 4);  // the table read by this process: records 1 and 3, 2 a gap
}

// A program killed at any point leaves every table file as a header and whole records, the
// header counting no more records than the file holds and every record one that was written
// to its place (or a gap's zeros). Tables of records smaller than, crossing and larger than
// the blocks; a cache of four blocks, so that held records go out as blocks make room.
TEST_F(HeldWrites, AKilledProgramLeavesWholeRecordsAndAHeaderThatCountsThem) {
  struct Table {
    int16_t id;
    const char* name;
    int32_t rsize;
  };
  const Table tables[] = {{F_KW_KJC, "KW_KJC", 120}, {F_WL_ELM, "WL_ELM", 6480}, {F_SISIN_MAST, "SISIN_MAST", 206584}};
  // A record: its index, the step that wrote it, then the step's byte.
  auto record = [](int32_t rsize, int32_t index, int32_t step) {
    std::string r(static_cast<size_t>(rsize), static_cast<char>(1 + step % 250));
    std::memcpy(r.data(), &index, 4);
    std::memcpy(r.data() + 4, &step, 4);
    return r;
  };
  struct Op {
    int table, what;  // what: 0 write, 1 read, 2 close
    int32_t first, n;
  };
  std::mt19937 random(125);
  std::vector<Op> ops;
  std::vector<int32_t> counts(std::size(tables), 0);
  for (int step = 0; step < 400; ++step) {
    const int t = static_cast<int>(random() % std::size(tables));
    const int kind = static_cast<int>(random() % 100);
    const int32_t n = t == 2 ? 1 : (random() % 8 == 0 ? 1 + static_cast<int32_t>(random() % 40) : 1);
    const int32_t first = static_cast<int32_t>(random() % static_cast<uint32_t>(counts[t] + 3));
    Op op{t, kind < 70 ? 0 : kind < 95 ? 1 : 2, first, n};
    if (op.what == 0) counts[t] = std::max(counts[t], first + n);
    ops.push_back(op);
  }
  auto run = [&](size_t upto) {
    for (size_t step = 0; step < upto; ++step) {
      const Op& op = ops[step];
      const Table& t = tables[op.table];
      std::string bytes;
      for (int32_t i = 0; i < op.n; ++i) bytes += record(t.rsize, op.first + i, static_cast<int32_t>(step));
      if (op.what == 0) wfc_writ(t.id, op.first, op.n, bytes.data());
      if (op.what == 1) wfc_read(t.id, op.first, op.n, bytes.data());
      if (op.what == 2) wfc_close_all();
    }
  };
  for (size_t kill_at : {1u, 10u, 60u, 150u, 260u, 399u}) {
    SCOPED_TRACE(kill_at);
    wfc_reset();
    std::filesystem::remove_all(root_ + "/" + kProject);
    std::filesystem::create_directories(root_ + "/" + kProject);
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      wfc_set_cache_limit(4);
      run(kill_at);
      const char done = 1;
      if (write(ready[1], &done, 1) != 1) _exit(1);
      for (;;) pause();
    }
    char done = 0;
    ASSERT_EQ(read(ready[0], &done, 1), 1);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    close(ready[0]);
    close(ready[1]);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Every step that wrote record i of table t.
    std::map<std::pair<int, int32_t>, std::set<int32_t>> written;
    for (size_t step = 0; step < kill_at; ++step)
      if (ops[step].what == 0)
        for (int32_t i = 0; i < ops[step].n; ++i) written[{ops[step].table, ops[step].first + i}].insert(static_cast<int32_t>(step));
    for (int t = 0; t < static_cast<int>(std::size(tables)); ++t) {
      SCOPED_TRACE(tables[t].name);
      if (!has(std::string(kProject) + tables[t].name + ".DAT")) continue;
      const std::string f = table(tables[t].name);
      if (f.empty()) continue;
      const int32_t rsize = tables[t].rsize;
      ASSERT_GE(f.size(), 40u);
      ASSERT_EQ((f.size() - 40) % static_cast<size_t>(rsize), 0u) << f.size();
      const int32_t whole = static_cast<int32_t>((f.size() - 40) / static_cast<size_t>(rsize));
      if (f.substr(0, 40) != std::string(40, '\0')) {  // a header written at a close
        EXPECT_EQ(f.substr(0, 40), header_bytes(tables[t].name, rsize, i32_at(f, 24), 40, i32_at(f, 32)));
        EXPECT_LE(i32_at(f, 24), whole);
      }
      for (int32_t i = 0; i < whole; ++i) {
        const std::string r = f.substr(40 + static_cast<size_t>(i) * static_cast<size_t>(rsize), static_cast<size_t>(rsize));
        if (r == std::string(r.size(), '\0')) continue;  // a gap
        const int32_t step = i32_at(r, 4);
        const std::pair<int, int32_t> at{t, i};
        EXPECT_TRUE(written[at].count(step)) << "record " << i << " step " << step;
        EXPECT_EQ(r, record(rsize, i, step)) << "record " << i;
      }
    }
  }
}

// A flush that the file-size limit stops: the failure names the table and the reason, is kept
// until cleared, and the count read back is the whole records the file holds. The run's later
// writes are refused, and its commit takes back what it wrote (the tables, made by it, go).
TEST_F(HeldWrites, AFailedFlushIsNotedAndCountsOnlyTheWholeRecordsTheFileHolds) {
  const int status = in_child([this] {
    constexpr int32_t kRsize = 6480;
    std::string ccpm(296, 'c');
    EXPECT_EQ(wfc_writ(F_CCPM, 0, 1, ccpm.data()), 296);
    EXPECT_EQ(wfc_flush(), 0);
    EXPECT_EQ(wfc_write_failure(), nullptr);
    // Room for the journal (its head and content, then a few entries); the table stops at its
    // sixth record.
    constexpr rlim_t kLimit = kJournalEntriesAt + 2048;
    static_assert((kLimit - 40) / kRsize == 5);
    struct rlimit limit = {kLimit, kLimit};
    setrlimit(RLIMIT_FSIZE, &limit);
    for (int32_t i = 0; i < 14; ++i) {
      std::string r(kRsize, static_cast<char>('a' + i));
      EXPECT_EQ(wfc_writ(F_WL_ELM, i, 1, r.data()), kRsize);
    }
    EXPECT_EQ(wfc_rcnt(F_WL_ELM), 14);
    EXPECT_EQ(wfc_flush(), -1);
    const WfcWriteFailure* failure = wfc_write_failure();
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure->table, "WL_ELM");
    EXPECT_EQ(failure->error, EFBIG);
    EXPECT_EQ(wfc_rcnt(F_WL_ELM), 5);
    EXPECT_EQ(wfc_writ(F_CCPM, 0, 1, ccpm.data()), 296);  // held, in place
    EXPECT_EQ(wfc_flush(), -1);  // refused: the run stopped at the failure
    EXPECT_NE(wfc_write_failure(), nullptr);
    EXPECT_EQ(wfc_close_all(), -1);
    EXPECT_EQ(wfc_rcnt(F_WL_ELM), 5);
    const std::string f = table("WL_ELM");
    EXPECT_EQ(f.substr(40 + 4 * kRsize, kRsize), std::string(kRsize, 'e'));
    EXPECT_EQ(wfc_commit(), -1);
    EXPECT_FALSE(has(std::string(kProject) + "WL_ELM.DAT"));
    EXPECT_FALSE(has(std::string(kProject) + "CCPM.DAT"));  // made by the same run
    wfc_clear_write_failure();
    EXPECT_EQ(wfc_write_failure(), nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A write of many records at once that the file-size limit stops within a piece: the count,
// read back and in the header written at close, is every record the file holds whole, not only
// those of the pieces written whole.
TEST_F(HeldWrites, AFailedWriteOfManyRecordsCountsEveryWholeRecordTheFileHolds) {
  const int status = in_child([this] {
    constexpr int32_t kRsize = 6480, kRecords = 31, kHeld = 29;
    std::string records;
    for (int32_t i = 0; i < kRecords; ++i) records += std::string(kRsize, static_cast<char>('a' + i % 26));
    struct rlimit limit = {40 + kHeld * kRsize + 100, 40 + kHeld * kRsize + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    EXPECT_EQ(wfc_writ(F_WL_ELM, 0, kRecords, records.data()), -1);
    EXPECT_EQ(wfc_rcnt(F_WL_ELM), kHeld);
    ASSERT_NE(wfc_write_failure(), nullptr);
    EXPECT_EQ(wfc_write_failure()->error, EFBIG);
    wfc_close_all();
    const std::string f = table("WL_ELM");
    EXPECT_EQ(f.substr(40, kHeld * kRsize), records.substr(0, kHeld * kRsize));
    EXPECT_EQ(wfc_commit(), -1);  // the run's writes go back: the table it made goes
    EXPECT_FALSE(has(std::string(kProject) + "WL_ELM.DAT"));
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A program ended by a signal leaves the run-log lines it held in the log.
TEST_F(HeldWrites, ARunEndedBySignalKeepsItsHeldLogLines) {
  struct Case {
    int sig;
    void (*end)();
  };
  const Case cases[] = {
      {SIGABRT, [] { abort(); }},
      {SIGTERM, [] { kill(getpid(), SIGTERM); }},
      {SIGSEGV, [] { raise(SIGSEGV); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sig);
    std::filesystem::remove(root_ + "/" + kLog);
    const pid_t pid = fork();
    if (pid == 0) {
      wfc_logf("held until the end %d\n", c.sig);
      c.end();
      for (;;) pause();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Ended by the signal, or by the sanitizer's report of the fault.
    if (c.sig != SIGSEGV) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.sig) << status;
    }
    EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(logged("(1) held until the end " + std::to_string(c.sig) + "\r\n")) << log();
  }
}

}  // namespace
}  // namespace storage_test
