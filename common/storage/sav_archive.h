// Project archive: a project's table files saved, compressed, to removable disks (or any
// folder) and restored from them; the body of the folder-copy hook in the input program.
//
// The archive folder, the same path on every disk, holds on disk 1 the size list odrix.wbd
// (one line "%ld" per table id 0 to 255: the size of the table's compressed file, 0 for
// none), on every disk its volume mark flp_<n><st|nd|th>.fld holding its own name, and the
// pieces of the compressed table files under the tables' own names: joined in disk order
// they give each compressed file. Save and restore copy in the same chunks and test the
// disk capacity before each chunk, so they change disks at the same byte.
//
// Beside the size list, disk 1 holds the check list odrix.crc, which readers that know only
// the size list never open: its first line "odrix.wbd XXXXXXXX" holds the CRC-32 of the
// size list's bytes, then one line "<name>.DAT XXXXXXXX" a table of the archive, in id
// order, holds the CRC-32 of the table file as it was saved (uncompressed); XXXXXXXX is 8
// hexadecimal digits, each line ends CR LF. An archive written without the list restores
// without these checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TableHeader;

constexpr uint64_t kSavFloppyCapacity = 1024000;    // bytes of pieces on one floppy
constexpr uint64_t kSavHardDiskFree = 1500000;      // more free bytes than this: one disk takes all
constexpr uint64_t kSavCapacityMax = 4294967295u;   // the capacity of a drive of 4 GiB or more free
constexpr int kSavChunk = 65535;                    // bytes of one read and write
constexpr int kSavTables = 256;                     // table ids in the size list
constexpr int kSavMarkLine = 31;                    // characters of a volume mark that are read
constexpr int kSavCheckLines = kSavTables + 1;      // lines of the check list that are read

// The folder-copy hook: with the wait cursor showing, saves the project folder source to the
// archive folder target (mode not 0) or restores the archive folder source into the project
// folder target (mode 0). slots are the project database's 256 table slots, which the
// archive re-defines id by id. 0 when done, -1 when it failed or was cancelled.
int16_t sav_main(int16_t mode, const TableHeader* slots, const char* source, const char* target);

// Saves the project folder's tables to the archive folder, asking for further disks as each
// fills. 0, or -1 when the space does not suffice, the size list or the check list cannot be
// written, the user declines a disk, or a table could not be written whole (then said in an
// OK box).
int sav_save(const TableHeader* slots, const char* project, const char* archive);

// Restores the archive into the project folder after the user agrees, asking for each further
// disk and checking its mark. The size list must hold its 256 lines whole; each listed table
// is joined from pieces that hold exactly its size, expanded into the project's staging
// folder and its header checked against its layout and its file's length. When the archive
// has a check list, the size list and every expanded table must have their line in it and
// match its CRC-32 (without one, a changed data byte cannot be seen). Only when every table
// is whole do they replace the project's files, together (wfc_stage_commit): a failure, or
// the program ended anywhere, leaves every file of the project as it was or as restored once
// the project is opened or listed again. 0, or -1 when declined, the size list cannot be
// opened, or the archive is not whole (the first table that failed, the size list or check
// list, or the staging folder, named in an OK box).
int sav_restore(const TableHeader* slots, const char* archive, const char* project);

// Removes the compressed table files that a save or restore ended early left in the
// temporary folder of the data folder (for the program that holds the data folder, at its start).
void sav_clear_temp(const TableHeader* slots);

// The CRC-32 of the check list (the polynomial of zlib and PNG, reflected, starting and
// ending inverted) of size bytes, continuing from crc, the value of the bytes before (0 for
// none).
uint32_t sav_crc32(uint32_t crc, const void* data, size_t size);

// Low-level binary handles: flag 1 opens source for reading (*source_fd); flag 2 creates
// target for writing (*target_fd), or opens it emptied when it exists; flag 4 is flag 2
// appending to an existing target. -1 when an open failed (a trace line says which); then
// no handle is left open and the failed ones are -1.
int sav_open_pair(int flags, const char* source, const char* target, int* source_fd, int* target_fd);

// Free bytes of drive letter's file system; 0 (after "ディスクエラー" in an OK box) when
// the drive's root folder cannot be read.
uint64_t sav_free_space(char drive);

// Mode 1 writes the volume mark of disk into the archive folder (1 written, 0 when it cannot
// be created); mode 0 checks it (1 when its first line begins with the mark's name); any
// other mode gives 0.
int sav_volume_mark(int mode, int disk, const char* archive);

// The archive's state: only the free-space query, which tests replace.
struct SavState {
  uint64_t (*free_bytes)(std::string_view winpath) = nullptr;  // null: the platform's
};
SavState& sav_state();
void sav_reset();
