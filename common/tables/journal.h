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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr char kJournalMagic[4] = {'W', 'J', 'N', '2'};
constexpr char kJournalHeadMagic[4] = {'W', 'J', 'H', '2'};
constexpr int32_t kJournalVersion = 5;
// Read as well, never replayed (no content of the tables in it; see JournalSums): the head as now.
constexpr int32_t kJournalVersionBeforeSums = 4;
constexpr int32_t kJournalVersionBeforeProjectId = 3;  // read as well: a head of 88 bytes, no project_id
constexpr int32_t kJournalVersionBeforeFolderId = 2;   // read as well (and set aside: no identity)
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
  uint32_t folder_id;  // written 0; an earlier release wrote the folder's file number here, never judged now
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

// The content of the tables a journal covers, kept in the journal itself from version 5 on
// (JournalSums at kJournalSumsAt, the entries from kJournalEntriesAt; the head counts its
// bytes from there): for each table, its content when the journal began, before the write
// under way and after it (a table's file is always in one of the last two, whatever the moment
// its program ends), so that recovery judges a table by what it holds, never by its file's
// times, and the proof goes wherever the journal goes. It is mapped by its writer and changed
// in memory before each table write: it costs no call of its own. It counts for nothing unless
// it carries this version's magic and the identity of its journal. A journal without it (of
// version 4 or earlier, whose content lay beside it in ROLLBACK.SUM, or none) is never
// replayed: it is set aside with every file it names. A table's bytes are counted as told
// below (journal_hashed_end).
constexpr char kJournalSumsMagic[4] = {'W', 'J', 'S', '5'};
constexpr int32_t kJournalSumSlots = 256;  // a table of the catalogue each at most
constexpr int64_t kJournalSumsAt = 4096;   // a page: the writer maps it

// A file's content: its length (-1: no file), its count (see journal_hashed_end) and which
// of its units within the old length the count takes (entries: those whose first entry of old
// bytes in the journal has an index below it).
struct JournalContent {
  int64_t length;
  uint64_t sum;
  int64_t entries;
};
static_assert(sizeof(JournalContent) == 24);
static_assert(offsetof(JournalContent, sum) == 8);
static_assert(offsetof(JournalContent, entries) == 16);

struct JournalSum {
  char name[16];           // the table's file name without ".DAT", NUL-terminated
  JournalContent began;    // when the journal began (its count is 0)
  JournalContent before;   // before the write under way (the last write's content once it landed)
  JournalContent after;    // after it
  int32_t unsure;          // a write landed in part: the content is not known
  int32_t reserved;
  // The bytes [range_from, range_to) that the write under way writes, and the values its units
  // and words had before it: a program ended within the call leaves any of those bytes, as
  // before or as after, and no other change.
  int64_t range_from;
  int64_t range_to;
  uint64_t range_before;
};
static_assert(sizeof(JournalSum) == 120);
static_assert(offsetof(JournalSum, began) == 16);
static_assert(offsetof(JournalSum, before) == 40);
static_assert(offsetof(JournalSum, after) == 64);
static_assert(offsetof(JournalSum, unsure) == 88);
static_assert(offsetof(JournalSum, range_from) == 96);
static_assert(offsetof(JournalSum, range_before) == 112);

struct JournalSums {
  char magic[4];       // kJournalSumsMagic
  int32_t used;        // the slots in use, from the first
  uint64_t journal;    // the seed of the entries' sums of the journal it belongs to
  int32_t replaying;   // a replay of the journal has begun: the tables are on their way back
  int32_t aside;       // a set-aside of the journal has begun: it goes on, whatever the tables hold
  char changed[16];    // the set-aside's cause: the table found changed ("": the journal's proof)
  JournalSum slots[kJournalSumSlots];
};
static_assert(offsetof(JournalSums, used) == 4);
static_assert(offsetof(JournalSums, journal) == 8);
static_assert(offsetof(JournalSums, replaying) == 16);
static_assert(offsetof(JournalSums, aside) == 20);
static_assert(offsetof(JournalSums, changed) == 24);
static_assert(offsetof(JournalSums, slots) == 40);
static_assert(sizeof(JournalSums) == 40 + 120 * kJournalSumSlots);
// Where a journal's entries begin, from version 5 on: the page after its content.
constexpr int64_t kJournalEntriesAt = (kJournalSumsAt + static_cast<int64_t>(sizeof(JournalSums)) + 4095) / 4096 * 4096;

// How a table's content is counted: its file cut into units, the header's 40 bytes (written
// alone at each close), the rest of the first 4,096 bytes, then every 4,096 bytes, each
// unit's bytes zero-filled past the file's end. A unit's value is XXH3 (64 bits) of its bytes,
// then XXH3 of that seeded with the unit's number; a unit of zeros is worth 0, so that a
// file's count does not depend on the zeros past its end. A content's count is the sum, mod
// 2^64, of the values of the units the run changed: within the old length, the units whose
// old bytes the journal holds (up to those the content's entries take), past it every unit.
// The units nobody changed, which the replay leaves as they are, count for nothing, and no
// old byte is valued: the writer counts a unit from its first write that changes it, the
// check the same units by the journal's entries. A swap of records, a sign flipped, the same
// pattern XORed into two words change a unit's value as any other change does. A table as the
// journal began is told by its bytes: the journal's old bytes still in place, its old length.
// (The sums files of versions 1 to 3, "WJS1" to "WJS3", summed words linearly: they count for
// nothing.)
//
// Which bytes count. Every byte within the length the table had when the journal began (base;
// 0 for a file made anew, or made again after the run deleted it) and the run's first appended
// bytes, up to journal_hashed_end(base), counts as above: the replay writes the journal's old
// bytes back there, and must never write them into bytes put there by anyone else. Past that
// the replay cuts whatever the file holds; there one 8-byte word in every kJournalSumStride
// counts, each at its place in the file alone (the check finds the same words as the writer
// without knowing its writes), worth XXH3 of the word seeded with its offset (0 for a word of
// zeros). The table's length stays exact.
//
// Why: a program that appends large tables from memory it filled long before (the element
// records, some hundred megabytes) would read all of that memory once more just to hash it;
// sampled, it reads about one cache line in 128. What it gives up: a change by hand, within a
// table of exactly the length the run left, to bytes the run itself appended past the first
// kJournalSumExact bytes there, that touches none of the sampled words, is not seen, and the
// replay cuts those bytes away as it would have.
constexpr int64_t kJournalSumExact = 65536;
// A prime: the sampled words fall at every place within records of any power-of-two size.
constexpr int64_t kJournalSumStride = 1021;
constexpr int64_t kJournalUnit = 4096;
constexpr int64_t kJournalHeadUnit = 40;  // a table's header

inline int64_t journal_unit_of(int64_t at) { return at < kJournalHeadUnit ? 0 : at / kJournalUnit + 1; }
inline int64_t journal_unit_start(int64_t unit) {
  return unit == 0 ? 0 : unit == 1 ? kJournalHeadUnit : (unit - 1) * kJournalUnit;
}
inline int64_t journal_unit_end(int64_t unit) { return unit == 0 ? kJournalHeadUnit : unit * kJournalUnit; }

// The end of the bytes counted by units for a table of base length: a unit's end.
inline int64_t journal_hashed_end(int64_t base) {
  return (std::max<int64_t>(base, 0) + kJournalSumExact + kJournalUnit - 1) / kJournalUnit * kJournalUnit;
}

// The first sampled word at or after `at` (a multiple of 8), past the units.
inline int64_t journal_next_sampled(int64_t at) {
  return 8 * ((at / 8 + kJournalSumStride - 1) / kJournalSumStride * kJournalSumStride);
}
