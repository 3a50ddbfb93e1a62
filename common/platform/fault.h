// Injected faults for the tests of interrupted and failed writes: every write, rename,
// unlink, mkdir and rmdir of a project file or folder passes a counting point first. The
// points are off unless a test sets them or the environment variable VERTA_FAULT names one
// ("kill:N" ends the process at the Nth call as SIGKILL does; "full:N" fails the Nth and
// every later write as a full disk does, with ENOSPC; "sync:N" fails the Nth and every later
// wait for the disk, with EIO, as a failing disk does). The waits for the disk are calls only
// where they are made, under VERTA_SYNC=1. VERTA_FAULT_COUNT=<file> writes the number of
// calls counted and the number of calls failed by the fault to <file>, in one line, when the
// program ends normally, then the number of system calls counted (below). With it,
// VERTA_FAULT_SHAPES=<file> writes the shape of each call counted to <file>, a line each in the
// order counted ("kill <shape>" for the calls above, "call <shape>" for the system calls):
// where in the program the call is made, the innermost frames of its stack, the same in every
// run of one build. The kill tests kill every shape, spread over its calls. Only the test
// configuration has the points (VERTA_FAULT_HOOK, set for fault.cpp); elsewhere fault_point
// always goes on and the environment is not read.
#pragma once

#include <sys/types.h>
#include <sys/uio.h>

#include <cstdint>

namespace plat {

// call: a kill before the Nth system call of the file layer (VERTA_FAULT=call:N), counted apart
// from the calls above, which stand for whole steps of the storage layer.
enum class FaultKind : uint8_t { none, kill, full, sync, call };
enum class FaultCall : uint8_t { write, rename, unlink, mkdir, rmdir, sync };

// Chooses the fault (none: counting only) at the at-th call from now (1 for the next).
void fault_set(FaultKind kind, int64_t at);
// The calls counted since the last fault_set (or the start).
int64_t fault_count();
// The calls that the chosen fault failed since the last fault_set (or the start).
int64_t fault_failed();

// The counting point before a call: true to go on; false when the call must fail as a full
// disk (errno ENOSPC) or a failing disk (a wait for the disk, errno EIO) fails it. Ends the
// process at the chosen call.
bool fault_point(FaultCall call);

// The system calls that change a file or a folder's entries, each its own counting point: a
// table's write made of several calls can be ended between any two of them, as a kill by the
// system may end it. Each is the call of the same name, run after its point; with the fault
// `call` the process ends before the chosen one.
int64_t fault_calls();  // the system calls counted since the last fault_set (or the start)
ssize_t call_write(int fd, const void* bytes, size_t n);
ssize_t call_pwrite(int fd, const void* bytes, size_t n, off_t at);
ssize_t call_pwritev(int fd, const iovec* pieces, int count, off_t at);
int call_ftruncate(int fd, off_t length);
int call_fsync(int fd);
int call_fdatasync(int fd);
int call_rename(const char* from, const char* to);
int call_unlink(const char* path);
int call_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags);
int call_mkdir(const char* path, mode_t mode);
int call_rmdir(const char* path);
// The point alone, before a call made elsewhere (a stream's write of its buffer).
void call_point();

// A program held at its end, as one under load may stay a moment after its window closed,
// still holding what it holds: with VERTA_LINGER=<folder> (test configuration only) it makes
// <folder>/ended.N, N one more than the ended.* files there, and waits until a test makes
// <folder>/go.N (a minute at most). Elsewhere it returns at once.
void fault_linger();

}  // namespace plat
