// The rollback journal of a project folder (ROLLBACK.JNL): while a program writes tables, the
// bytes it overwrites, the lengths the files had and the tables it deletes, one entry each, the
// entry ahead of the change.
//
// The journal opens with a head that names the project folder it belongs to (from version 4
// on with the project's stored identity) and the program and process that write it, and counts
// the entries that are whole and the bytes they end at; the head is written again after every
// batch of entries, and only then may the table writes the batch stands for begin. Entries
// follow the head; an entry of kind kJournalBytes is followed by its length bytes. A journal is
// trusted only whole: a head that fits this project, every counted entry whole, in order and
// within bounds, and at least the bytes the head counts. Bytes after them are a batch that a
// program ended while writing (its table writes never began): whole or cut entries of the same
// journal, nothing else.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kJournalMagic[4] = {'W', 'J', 'N', '2'};
constexpr char kJournalHeadMagic[4] = {'W', 'J', 'H', '2'};
constexpr int32_t kJournalVersion = 4;
constexpr int32_t kJournalVersionBeforeProjectId = 3;  // read as well: a head of 88 bytes, no project_id
constexpr int32_t kJournalVersionBeforeFolderId = 2;   // read as well: its folder_id is 0 too
constexpr int64_t kJournalHeadBeforeProjectId = 88;    // the head's size in versions 2 and 3
constexpr int32_t kJournalMaxSide = 999;  // side files ROLLBACK.001 to ROLLBACK.999

enum JournalKind : int32_t {
  kJournalLength = 1,  // the file had length bytes (-1: there was no file)
  kJournalBytes = 2,   // the file held the length bytes that follow at offset
  kJournalMoved = 3,   // the file was moved to side file number offset (the table was deleted)
};

struct JournalHead {
  char magic[4];       // kJournalHeadMagic
  int32_t version;     // kJournalVersion
  char folder[16];     // the project folder's name ("zd001"), NUL-terminated
  int32_t project;     // the project's number
  int32_t pid;         // the writing process
  char program[16];    // the writing program's name, NUL-terminated
  uint64_t place;      // a hash of the project folder's full path (a hint: it changes with a move)
  int64_t started;     // when the journal began (seconds since 1970)
  int64_t entries;     // the entries counted whole
  int64_t bytes;       // the journal's bytes up to the end of the last counted entry
  uint32_t sum;        // the checksum of the head (this field 0)
  uint32_t folder_id;  // the project folder's file number on its disk, folded to 32 bits (0 in version 2)
  uint64_t project_id[2];  // the project's stored identity (0: it had none; not in versions 2 and 3)
};
static_assert(sizeof(JournalHead) == 104);
static_assert(offsetof(JournalHead, version) == 4);
static_assert(offsetof(JournalHead, folder) == 8);
static_assert(offsetof(JournalHead, project) == 24);
static_assert(offsetof(JournalHead, pid) == 28);
static_assert(offsetof(JournalHead, program) == 32);
static_assert(offsetof(JournalHead, place) == 48);
static_assert(offsetof(JournalHead, started) == 56);
static_assert(offsetof(JournalHead, entries) == 64);
static_assert(offsetof(JournalHead, bytes) == 72);
static_assert(offsetof(JournalHead, sum) == 80);
static_assert(offsetof(JournalHead, folder_id) == 84);
static_assert(offsetof(JournalHead, project_id) == kJournalHeadBeforeProjectId);

struct JournalEntry {
  char magic[4];     // kJournalMagic
  int32_t kind;      // JournalKind
  char name[16];     // the table's file name without ".DAT", NUL-terminated
  int64_t offset;
  int64_t length;
  uint32_t sum;      // the checksum of the journal's identity (place, pid, started), of the entry
                     // (this field 0) and of the bytes that follow
  uint32_t index;    // the entry's number in the journal, from 0
};
static_assert(sizeof(JournalEntry) == 48);
static_assert(offsetof(JournalEntry, kind) == 4);
static_assert(offsetof(JournalEntry, name) == 8);
static_assert(offsetof(JournalEntry, offset) == 24);
static_assert(offsetof(JournalEntry, length) == 32);
static_assert(offsetof(JournalEntry, sum) == 40);
static_assert(offsetof(JournalEntry, index) == 44);
