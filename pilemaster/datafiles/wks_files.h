// Workspace access to the pile master files: opens a record-file kind of the project folder
// (under the data root of CRDIR.DAT) or of the shared masters folder Zmast (under the
// installation of ODRIX4.INI's first line) in the library's open-file matrix, and reads and
// writes whole records through it. Both configuration files are read again on every open.
// Wks_rcnt and Wks_rcnt2 of the library open through Wks_OPEN in this program's build.
#pragma once

#include <string>

constexpr int kWksLineMax = 49;  // bytes taken of the first line of ODRIX4.INI and CRDIR.DAT

// Opens the kind's file of a folder: folder 1 to 499 the project "<root>zd%03d/<name>", 0
// the shared masters "<dir>/Zmast/<name>" (dir given) or "<drive>/<folder>/Zmast/<name>".
// Mode 0 opens an existing file for update and creates a missing one with a fresh header;
// mode 1 creates it (an existing one emptied). On success the folder is current. 0; -1 when
// the configuration cannot be read (after a message box); 1 when the file can neither be
// opened nor created (also for a kind, folder or mode out of range); 2 header unreadable; 3
// fresh header unwritable. Trace lines go to the library's trace sink.
int Wks_OPEN(int kind, int folder, int mode, const char* dir);
// The Windows path of the folder whose masters Wks_OPEN opens for folder (without dir), without
// its last separator; false after a message box when the configuration cannot be read.
bool Wks_folder(int folder, std::string& path);

// Reads up to n records from record r of the kind's file in a folder (opened when needed and
// left open; a missing file is never created): the number read; -1 after reading the 32-byte
// header (r = -1); -2 r outside the file; -3 the file cannot be opened; -4 n below 1; -6 no
// buffer. The current folder is the same afterwards.
int Wks_readnb(int kind, int folder, int r, void* buf, int n, const char* dir);

// Writes n records at record r of the kind's file in the current folder (opened with
// Wks_OPEN when needed, created when missing, left open): r within the file overwrites
// (raising the count when the write runs past it), r equal to the count or below -1
// appends, -1 writes the buffer as the header. The number written; -1 header; -2 r above the
// count; -3 the file cannot be opened; -4 n below 1; -6 no buffer. The buffer is unchanged.
int Wks_writn(int kind, int r, void* buf, int n, const char* dir);

// Writes n records as the whole contents of the kind's file in a folder (as Wks_OPEN places
// it): into "<file>.NEW" (for a standard master "<file>.NNN.NEW", NNN the current folder), begun as a copy of the file, which replaces the file only when every
// record and the header were written (and, under VERTA_SYNC=1, stand on the disk). n; -5 when
// a write or a wait for the disk failed, after a message box naming
// the file and the reason (the file then as it was, the draft gone, the program's exit code
// 2); -3 when the file is there but does not open (nothing written, nothing said, as with
// Wks_writn), the configuration cannot be read or the kind or folder is out of range; -4 n
// below 1; -6 no buffer. The entry is closed afterwards and the current folder the same.
int Wks_save(int kind, int folder, void* buf, int n, const char* dir);

// Whether the kind's file of a folder is there (as Wks_OPEN places it, traced); false also when
// the configuration cannot be read (after a message box).
bool Wks_present(int kind, int folder);

// Removes the drafts of the kind's file that a program on the folder ended before their moves
// left: the folder's own, and the standard master's made from that folder's session (for the
// program that holds the folder's pile master lock, at its start).
void Wks_remove_draft(int kind, int folder);
