// The rollback journal of a project folder (ROLLBACK.JNL): while a program writes tables, the
// bytes it overwrites, the lengths the files had and the tables it deletes, one entry each, the
// entry ahead of the change. Entries follow one another from offset 0; an entry of kind
// kJournalBytes is followed by its length bytes.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char kJournalMagic[4] = {'W', 'J', 'N', '1'};

enum JournalKind : int32_t {
  kJournalLength = 1,  // the file had length bytes (-1: there was no file)
  kJournalBytes = 2,   // the file held the length bytes that follow at offset
  kJournalMoved = 3,   // the file was moved to side file number offset (the table was deleted)
};

struct JournalEntry {
  char magic[4];     // kJournalMagic
  int32_t kind;      // JournalKind
  char name[16];     // the table's file name without ".DAT", NUL-terminated
  int64_t offset;
  int64_t length;
  uint32_t sum;      // the checksum of the entry (this field 0) and of the bytes that follow
  uint32_t reserved;
};
static_assert(sizeof(JournalEntry) == 48);
static_assert(offsetof(JournalEntry, kind) == 4);
static_assert(offsetof(JournalEntry, name) == 8);
static_assert(offsetof(JournalEntry, offset) == 24);
static_assert(offsetof(JournalEntry, length) == 32);
static_assert(offsetof(JournalEntry, sum) == 40);
