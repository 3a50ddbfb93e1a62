// Files and paths: Windows paths as the programs build them ("C:\ODRIX4\zd001\WKIBO.DAT")
// mapped to folders under $VERTA_ROOT, with the open modes, folders and disk queries the
// programs use.
//
// The mapping: a drive letter X maps to $VERTA_ROOT/x (default root ~/.verta); "C:\WINDOWS"
// is the Windows directory at $VERTA_ROOT/windows; a path without a drive is relative to
// the current folder and one that begins with a single separator to the current drive's
// root. '\' and '/' both separate components, found stepping over double-byte characters.
// Every component is matched without regard to case against what exists; a component that
// does not exist keeps the spelling given. Names are Shift-JIS in the programs and UTF-8 on
// disk. A path that begins with '/' is taken as a native Linux path (tests and tools).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

// $VERTA_ROOT, or ~/.verta when it is not set (native, no trailing slash).
std::string verta_root();

// The Windows directory as the programs see it: "C:\WINDOWS".
std::string windows_dir();

// The native path of a Windows path (see above).
std::string map_path(std::string_view winpath);

// Tests only: the folder listings kept for the matching of names count their folders' times
// from a clock ns ahead of the real one (0: the real one), so that a test can have a listing
// kept at once, without waiting until its folder is settled.
void listings_clock_ahead(int64_t ns);

// The Windows path (Shift-JIS) of a native path under the root; a native path elsewhere
// comes back converted to Shift-JIS with its slashes.
std::string unmap_path(std::string_view native);

// The current drive letter ('C' when the current folder lies outside the root) and the
// current folder as a Windows path; set_current_dir changes it (false on failure).
char current_drive();
std::string current_dir();
bool set_current_dir(std::string_view winpath);

// Opens a file with a C mode: r, w, a, r+, w+, a+, each with b (binary) or t / nothing (text).
// Text mode writes "\n" as CR LF and reads CR LF or LF as "\n". New files are created 0644.
// Returns nullptr with errno set on failure; close with fclose.
FILE* file_open(std::string_view winpath, const char* mode);
// file_open of a file that must be a plain file: never through a symbolic link in its place
// (errno ELOOP), never a FIFO, a device or a socket (errno EINVAL), and without waiting on one.
FILE* file_open_plain(std::string_view winpath, const char* mode);

bool make_dir(std::string_view winpath);     // an existing folder is no error
bool remove_dir(std::string_view winpath);   // fails when the folder is not empty
bool delete_file(std::string_view winpath);  // false when it does not exist or cannot go
// Puts the file from in the place of to (replacing a file there) in one step, on one file
// system; false (errno set) when it cannot.
bool move_file(std::string_view from, std::string_view to);
// Whether a writer waits for the disk before a rename or a mark relies on what it wrote
// (VERTA_SYNC=1; off by default): then a power cut, not only a killed program, leaves what the
// rename or the mark promises.
bool sync_wanted();
// Under VERTA_SYNC=1, the data of the file at winpath reaches the disk, then its folder (the
// file's name in it). True when both did or the setting is off; false (errno set) when a wait
// failed: the writer must then not go on to the rename or the mark.
bool sync_file(std::string_view winpath);
// Under VERTA_SYNC=1, the folder at winpath (the names in it) reaches the disk; as sync_file.
bool sync_folder(std::string_view winpath);
bool file_exists(std::string_view winpath);  // a file (not a folder)
bool dir_exists(std::string_view winpath);
int64_t file_size(std::string_view winpath);  // -1 when it does not exist

// Free bytes of the file system that holds the path (or its nearest existing parent);
// 0 when it cannot be asked.
uint64_t free_bytes(std::string_view winpath);

struct DirEntry {
  std::string name;  // Shift-JIS
  bool is_dir = false;
  int64_t size = 0;
};
// The entries of a folder (without "." and ".."), sorted by name; empty when it cannot be read.
std::vector<DirEntry> list_dir(std::string_view winpath);
// The names in a folder (without "." and ".."; Shift-JIS, in no order), from the listing
// kept for the matching of names when the folder is unchanged since; false when it is no
// folder or cannot be read. Cheaper than list_dir where only the names count.
bool folder_names(std::string_view winpath, std::vector<std::string>& names);

// Low-level file handles (unbuffered, binary, no sharing rules), for copies in large pieces.
// Flags combine: kLowRead alone opens for reading; kLowWrite with kLowCreate creates the file
// (0644), kLowExclusive refusing one that exists (errno EEXIST), kLowTruncate emptying it,
// kLowAppend writing at its end.
enum LowFlags : int {
  kLowRead = 1,
  kLowWrite = 2,
  kLowCreate = 4,
  kLowExclusive = 8,
  kLowTruncate = 16,
  kLowAppend = 32,
};
// A handle (0 or more), or -1 with errno set.
int low_open(std::string_view winpath, int flags);
// Bytes read (0 at the end of the file) or written, -1 on failure; a write stops early only
// on a failure or a full disk.
int64_t low_read(int handle, void* buffer, size_t n);
int64_t low_write(int handle, const void* buffer, size_t n);
// The file's length, -1 on failure.
int64_t low_length(int handle);
// 0, or -1 when the handle was not open or a delayed write failed.
int low_close(int handle);

// The reason of a failed write as the suite's messages say it: a full disk, the file-size
// limit, no permission, a missing folder, or the error number.
std::string write_reason(int error);

// Matches a Shift-JIS name against a pattern of '*' and '?' without regard to case
// ("*.DAT", "hoz*"); a double-byte character is one character.
bool name_matches(std::string_view pattern, std::string_view name);

}  // namespace plat
