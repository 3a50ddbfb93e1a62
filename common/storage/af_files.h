// Record-file library: files of fixed-size records behind a 32-byte header, one file per
// numbered kind (af_kinds.h) and numbered folder. Headers, and the records of kinds with a
// byte layout (af_layouts.h), are big-endian on disk; every read converts to memory order
// and every write converts to disk order and back, and reads then pass through the
// switchable unit conversion (af_units.h).
//
// Files stay open in a matrix of 500 folders by 700 kinds until they are closed; at most
// 12 files are opened between two closes of everything. A record count changed by this
// process reaches its header only when the file is closed.
//
// Folder 0 keeps its files under their bare names in the current folder, folder b from 1
// up in "ad%03d/<name>"; Wks_open opens them in the project folders instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/storage/af_kinds.h"
#include "common/storage/af_layouts.h"

constexpr int kAfFolderCount = 500;  // folders 0 to 499
constexpr int kAfOpenLimit = 12;     // opens between two closes of everything
constexpr int kAfProcessBits = 20;   // flags of af_unpack_bits
constexpr int kAfCtl1Offset = 1300;  // the word af_ctl1_value reads from V8CTL1 record 0
constexpr int kAfVersionLine = 255;  // characters of FTVER.SYS's first line that are read
constexpr int kAfLprmTimes = 10;     // print-queue clean-up requests of af_lprm
inline constexpr char kAfDefaultVersion[] = "2.45";

// Bytes 0 to 31 of every record file; big-endian on disk, memory order after a header read.
struct RecordFileHeader {
  int32_t count;  // records in the file
  int32_t word;   // the kind's header word when the file was created
  uint8_t reserved[24];
};
static_assert(sizeof(RecordFileHeader) == kCnvHeaderSize);
static_assert(offsetof(RecordFileHeader, count) == 0);
static_assert(offsetof(RecordFileHeader, word) == 4);
static_assert(offsetof(RecordFileHeader, reserved) == 8);

// The tables of one build of the library. The input and calculation programs use the base
// build; a program that carries its own tables (the pile master program) selects its build
// before af_init.
struct AfBuild {
  const AfKindTable* kinds;
  const LayoutSet* layouts;
  int (*unit_conversion)(int kind, int count, void* buf, int unused);  // after every record read
  const char* read_open_note;  // traced when af_read opens a kind on demand; null for none
  // Opens a kind for Wks_rcnt and Wks_rcnt2 (kind, folder, mode, dir): a build with workspace
  // paths of its own; null keeps Wks_open.
  int (*workspace_open)(int kind, int folder, int mode, const char* dir);
};
const AfBuild& af_build_base();
// Selects a build (null: the base build). Layouts apply at once, kinds at the next af_init.
void af_use_build(const AfBuild* build);

// --- library and folders -----------------------------------------------------------------

// Starts the library (af_end first when it is running): folder 0, every entry of the
// matrix closed with count and word 0, record sizes and default counts from the build's
// kind table. The open counter keeps its value. 0.
int af_init();
// Closes every open entry (kind by kind, folders 0 to 499) when initialised; 0.
int af_end();
int af_is_init();
// af_close of every open entry (of folder b); 0, or -1 for a folder outside 0 to 499.
int af_close_all();
int af_close_folder(int b);
// Makes b the current folder. A negative b is ignored (0); b of 500 or more is refused
// with -1 and the current folder stays.
int af_bset(int b);
int af_bget();

// --- open and close ---------------------------------------------------------------------

// Opens the kind's file of a folder: mode 0 an existing file (a missing one is created with
// a new header and opened again), mode 1 a new file with a new header. The folder becomes
// current. 0 when open; 1 when it could not be opened or created (also for a kind or
// folder out of range or another mode); 2 when its header could not be read (a file shorter
// than its header) or was refused (a count below 0 or more records than the file holds), the
// file then closed and left as it is; 3 when a new header could not be written.
int af_open(int kind, int folder, int mode);
// As af_open with the given path (the shared step of af_open and Wks_open; a build with
// paths of its own calls it too).
int af_open_path(int kind, int folder, int mode, const char* path);
// Closes an open entry. Its header's record count is rewritten only when this process
// changed the count or wrote the header. 0 when closed or not open, 1 when the header could
// not be read, 2 when it could not be written (the file then stays open). The current
// folder is kept.
int af_close(int kind, int folder);
// Closes an open entry without writing its header: for a file being given up. 0.
int af_release(int kind, int folder);
// As af_open in the project folder: "%szd%03d\<name>" under the data folder when root_flag
// is not null (its text is not read), "./zd%03d/<name>" otherwise; project 0 the bare name.
// The matrix entry is [project][kind]; projects of 500 or more give 1.
int Wks_open(int kind, int project, int mode, const char* root_flag);
// True when the kind is open in the folder.
bool af_is_open(int kind, int folder);
// True when the kind is open in the folder with a count of 0 while its file holds a whole
// record past the header: the count was lost, not the records.
bool af_uncounted(int kind, int folder);

// --- reading (r = -1 reads the 32-byte header, converted to memory order) -----------------

// One record of the current folder: r, -1 for the header; -2 r out of range, -3 open or
// record read failed, -4 header read failed, -6 no buffer.
int af_read(int kind, int r, void* buf);
// n records from r: the number read (fewer at the end of the file), -1 for the header;
// -2, -3, -4 (n below 1), -6.
int af_readn(int kind, int r, void* buf, int n);
// As af_read in a given folder (current folder kept): r, -1; -2 out of range, -3 open or
// header failed, -4 record failed, -6.
int af_readb(int kind, int folder, int r, void* buf);
// As af_readn in a given folder.
int af_readnb(int kind, int folder, int r, void* buf, int n);

// --- writing (r = -1 writes the buffer as the header; r equal to the count or below -1
// appends, at 32 + count x record size, so a record cut off by a failed write is written
// over; the buffer is converted to disk order and back, so it is unchanged after) ---------

// One record: r, or the appended record's index; -1 header; -2 r above the count, -3 open
// or record write failed, -4 header write failed, -5 append failed, -6 no buffer.
int af_writ(int kind, int r, void* buf);
// n records: the number written, -1 header; -2, -3 open failed, -4 n below 1, -6.
int af_writn(int kind, int r, void* buf, int n);
// As af_writ in a given folder (current folder kept): -3 append failed, -5 record failed.
int af_writb(int kind, int folder, int r, void* buf);
// As af_writn in a given folder.
int af_writnb(int kind, int folder, int r, void* buf, int n);

// --- information ------------------------------------------------------------------------

int af_rsize(int kind);            // record size (0 before af_init or for a bad kind)
const char* af_name(int kind);     // file name ("" for a bad kind)
// Record count and header word of the current folder's entry, opening it when closed.
int af_rcnt(int kind);
int af_hword(int kind);
int af_rcntb(int kind, int folder);  // current folder kept
int Wks_rcnt(int kind);
int Wks_rcnt2(int kind, const char* root_flag);
// Reads the header into out (32 bytes, memory order) with the in-memory count in its first
// word: 0, or 1 when it could not be read.
int af_header(int kind, void* out);
int af_headerb(int kind, int folder, void* out);
// 0 when the kind is open in the current folder or "ad%03d/<name>" of it opens, else 1.
int af_exists(int kind);

// --- files and folders ------------------------------------------------------------------

// Closes the entry and deletes its file. 0; -1 for a kind or folder out of range.
int af_delete(int kind);
int af_deleteb(int folder, int kind);
int af_flush(int kind);
int af_flushb(int kind, int folder);
// For b from 1 to 499: closes folder b, makes "ad%03d", deletes its *.DAT files and copies
// V8*.DAT of the current folder into it (files only, no shell). 0; -1 for b of 500 or more.
int af_make_folder(int b);
// Makes the master files of folder 0 up to their default record counts with zero records.
int af_init_masters();

// --- helpers ----------------------------------------------------------------------------

// Starts the command line as a program (no shell) and waits for it: its exit code, -1
// when it could not be started.
int af_system(const char* command);
int af_sleep(int n);                    // traces only; 0
int af_chdir(const char* path);         // changes the current folder; 0
int af_pack_bits(const int* flags, int n);
int af_unpack_bits(int bits, int* flags);  // fills kAfProcessBits flags; returns 20
void af_proc_path(const char* path);
int af_proc_write2(int a, int b);       // rewrites the process file: 0, or -1
int af_proc_write3(int a, int b, int c);
// The foundation version: the first word of FTVER.SYS ($V8PROG\FTVER.SYS when V8PROG is
// set), else "2.45". The text stays valid until the next call.
const char* af_version();
// Print-queue clean-up: asks "lprm" ten times, then deletes uprint*.dat, core, */core and
// the files and empty folders hoz* of the current folder (never a folder's contents). 0.
int af_lprm();
int af_ctl1_value(int* out);
// $QSKMN into out (length bytes: at most length - 1 characters and a NUL); empty when unset.
int af_getenv_qskmn(char* out, int length);
int af_stub1();
int af_stub2();
int af_stub4();
int af_printer_no();

// Back to the state of a new process for tests: open files closed without their headers,
// the open counter 0, the base build.
void af_reset();
