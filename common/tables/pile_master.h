// Pile master record: one guideline of a pile bearing-capacity master file (FTPMAS.DAT,
// FTPMAS2.DAT) and of the project table SISIN_MAST. Shared by the pile master program and the
// input, foundation and output programs that read the masters.
//
// In memory the record is in the machine's byte order; on disk the record-file library stores
// every 4-byte item big-endian through the layout of kinds 296 and 532. Texts are fixed-width
// Shift-JIS fields: a full field carries no terminating NUL, so every reader bounds its reads by
// the field's width.
#pragma once

#include <cstddef>
#include <cstdint>

// Limits of a master.
constexpr int kPileGuidelines = 6;        // records of a master file, one per guideline
constexpr int kPileTypesPerGuideline = 8;  // pile-type blocks of a guideline
constexpr int kPileEntriesPerType = 20;    // entries of a pile-type block
constexpr int kPileEntryNums = 287;        // numbers of an entry
constexpr int kPileSizeColumns = 10;       // size columns of num[47..246]
constexpr int kPileSizeColumnItems = 20;   // items of one size column
constexpr int kPileSizeColumnBase = 47;    // num index of item 0 of size column 1

// One pile entry (one pile product line): texts and one-byte codes, then the formula's numbers.
struct PileMasterEntry {
  char entry_name[48];        // field 0 of every formula screen
  char entry_short_name[24];  // field 1; the text the entry list shows
  char entry_cert_no[28];     // certification number of a certified method
  char entry_cert_date[24];   // certification date of a certified method
  int8_t sel_d;               // kind 9: peripheral fixing liquid used, 0 or 1
  int8_t entry_pile_type_no;  // copy of the block's pile_type_no
  int8_t sel_a;               // pile class
  int8_t sel_b;               // kind 5: construction method
  int8_t sel_c;               // kind 5: bearing stratum
  int8_t sel_e;               // kind 7: company code
  uint8_t reserved[10];
  float num[kPileEntryNums];  // num[47 + 20*(s-1) + j]: item j of size column s (1..10)
};

// One pile type of a guideline: a head and twenty entries.
struct PileTypeBlock {
  int8_t pile_type_no;  // 0..8, also the formula kind of the block's entries; 0 = no pile type
  uint8_t reserved[11];
  char pile_type_name[32];
  char pile_type_subname[8];
  int32_t pile_type_flag;  // 0 in the default contents
  PileMasterEntry entries[kPileEntriesPerType];
};

// One guideline: a head and eight pile-type blocks.
struct PileMasterRecord {
  int8_t guideline_no;  // 0..5; 5 (certified method) gives formula kind 9 to every entry
  uint8_t reserved[11];
  char guideline_name[32];
  char guideline_subname[8];
  int32_t guideline_flag;  // 1 in the default contents
  PileTypeBlock pile_types[kPileTypesPerGuideline];
};

static_assert(sizeof(PileMasterEntry) == 1288);
static_assert(offsetof(PileMasterEntry, entry_name) == 0);
static_assert(offsetof(PileMasterEntry, entry_short_name) == 48);
static_assert(offsetof(PileMasterEntry, entry_cert_no) == 72);
static_assert(offsetof(PileMasterEntry, entry_cert_date) == 100);
static_assert(offsetof(PileMasterEntry, sel_d) == 124);
static_assert(offsetof(PileMasterEntry, entry_pile_type_no) == 125);
static_assert(offsetof(PileMasterEntry, sel_a) == 126);
static_assert(offsetof(PileMasterEntry, sel_b) == 127);
static_assert(offsetof(PileMasterEntry, sel_c) == 128);
static_assert(offsetof(PileMasterEntry, sel_e) == 129);
static_assert(offsetof(PileMasterEntry, reserved) == 130);
static_assert(offsetof(PileMasterEntry, num) == 140);

static_assert(sizeof(PileTypeBlock) == 25816);
static_assert(offsetof(PileTypeBlock, pile_type_no) == 0);
static_assert(offsetof(PileTypeBlock, reserved) == 1);
static_assert(offsetof(PileTypeBlock, pile_type_name) == 12);
static_assert(offsetof(PileTypeBlock, pile_type_subname) == 44);
static_assert(offsetof(PileTypeBlock, pile_type_flag) == 52);
static_assert(offsetof(PileTypeBlock, entries) == 56);

static_assert(sizeof(PileMasterRecord) == 206584);
static_assert(offsetof(PileMasterRecord, guideline_no) == 0);
static_assert(offsetof(PileMasterRecord, reserved) == 1);
static_assert(offsetof(PileMasterRecord, guideline_name) == 12);
static_assert(offsetof(PileMasterRecord, guideline_subname) == 44);
static_assert(offsetof(PileMasterRecord, guideline_flag) == 52);
static_assert(offsetof(PileMasterRecord, pile_types) == 56);

// Byte offsets inside a buffer of back-to-back records (a six-record master is 1,239,504 bytes).
constexpr size_t pile_type_offset(int guideline, int type) {
  return sizeof(PileMasterRecord) * static_cast<size_t>(guideline) + offsetof(PileMasterRecord, pile_types) +
         sizeof(PileTypeBlock) * static_cast<size_t>(type);
}
constexpr size_t pile_entry_offset(int guideline, int type, int entry) {
  return pile_type_offset(guideline, type) + offsetof(PileTypeBlock, entries) +
         sizeof(PileMasterEntry) * static_cast<size_t>(entry);
}
static_assert(pile_type_offset(1, 2) == 206584 + 56 + 25816 * 2);
static_assert(pile_entry_offset(1, 2, 3) == 206584 + 56 + 25816 * 2 + 56 + 1288 * 3);

// Index into num[] of item j (0..19) of size column s (1..10).
constexpr int pile_size_item(int s, int j) { return kPileSizeColumnBase + kPileSizeColumnItems * (s - 1) + j; }
static_assert(pile_size_item(1, 0) == 47 && pile_size_item(10, 19) == 246);
