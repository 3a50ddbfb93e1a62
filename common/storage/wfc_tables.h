// Project database: the table catalogue and the table files of the current project, one
// file per table, a fixed-size record array behind a 40-byte header.
//
// A table opens on first use and stays open until wfc_close_all; at most kWfcMaxOpen table
// files are open at once, and a header reaches its file only when the table is closed.
// Records are opaque little-endian memory images of the owning tables' layouts. Records
// written are held in memory and reach the file, in file order and before the header that
// counts them, at close, when the table is defined again or deleted, when a project is
// selected, when the layer is reset, before a child program starts, at exit, by wfc_flush,
// and when the memory they take is wanted.
//
// Crash contract of every program that writes a project: a table is replaced whole or not at
// all. What a program writes goes into the project under a rollback journal of the project
// folder (the bytes it overwrites, the lengths the files had, the tables it deletes, moved
// aside), from its first write to its commit (wfc_commit). A program ended on the way (killed,
// a power cut) leaves the journal; the next program that selects the project puts every table
// back as it was when the journal began, the completion marks in CCPM with them. So the marks
// and the tables they vouch for change together: the marks a run sets count only once every
// table it wrote is whole on disk. A program commits at the end of its run, before a child
// program starts, before tables are copied by the copy hooks, when another project is selected,
// and at exit. The order of the writes keeps this for a program that is killed or crashes; with
// VERTA_SYNC=1 the journal and the committed tables also wait for the disk, which extends it to
// a power cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kWfcSlots = 256;           // one slot per table id 0..255
constexpr int kWfcMaxOpen = 8;           // open table files at most
constexpr int32_t kWfcHeaderSize = 40;   // header bytes, and the offset of record 0
constexpr int32_t kWfcPiece = 32000;     // bytes moved by one read or write call
constexpr int kWfcNameSize = 16;         // name field of the header
constexpr int kWfcListName = 9;          // bytes of one record name from wfc_names

constexpr uint8_t kWfcDefined = 0x01;    // flags bit 0: the id is in the catalogue
constexpr uint8_t kWfcOpen = 0x02;       // flags bit 1: the table file is open

// The table header: the slot in memory and bytes 0..39 of the table file. The handle field
// is always 0; the open file is kept beside the slots.
struct TableHeader {
  char name[kWfcNameSize];  // NUL-terminated; the file name without ".DAT"
  int32_t handle;           // 0 (the file is kept elsewhere)
  int32_t rsize;            // bytes per record
  int32_t rcount;           // records in the file
  int32_t offset;           // file offset of record 0, always 40
  int32_t hint;             // expected number of records; not used by this layer
  uint8_t flags;            // kWfcDefined | kWfcOpen
  uint8_t reserved[3];
};
static_assert(sizeof(TableHeader) == 40);
static_assert(offsetof(TableHeader, name) == 0);
static_assert(offsetof(TableHeader, handle) == 16);
static_assert(offsetof(TableHeader, rsize) == 20);
static_assert(offsetof(TableHeader, rcount) == 24);
static_assert(offsetof(TableHeader, offset) == 28);
static_assert(offsetof(TableHeader, hint) == 32);
static_assert(offsetof(TableHeader, flags) == 36);
static_assert(offsetof(TableHeader, reserved) == 37);

// Table ids of the catalogue (every other id of 0..255 is undefined).
constexpr int16_t F_RCNT = 0;
constexpr int16_t F_IDSEG = 1;
constexpr int16_t F_P_SEG = 2;
constexpr int16_t F_W_SEG = 3;
constexpr int16_t F_S_SEG = 4;
constexpr int16_t F_A_SEG = 5;
constexpr int16_t F_WKIBO = 6;
constexpr int16_t F_CCPM = 7;
constexpr int16_t F_SYSTRP = 8;
constexpr int16_t F_W_SEG2 = 9;
constexpr int16_t F_WEBASE = 20;
constexpr int16_t F_WEKST = 21;
constexpr int16_t F_WKAI = 22;
constexpr int16_t F_WSPX = 23;
constexpr int16_t F_WSPY = 24;
constexpr int16_t F_JIS_K = 25;
constexpr int16_t F_GR_PRS = 26;
constexpr int16_t F_SNOWS = 27;
constexpr int16_t F_SL_GO = 28;
constexpr int16_t F_OUR_K = 29;
constexpr int16_t F_HAN_I = 30;
constexpr int16_t F_KI_WL = 31;
constexpr int16_t F_SO_GS = 32;
constexpr int16_t F_KI_QI = 33;
constexpr int16_t F_S_S = 34;
constexpr int16_t F_O_WARI = 35;
constexpr int16_t F_WKOUZSN = 36;
constexpr int16_t F_GHAN = 37;
constexpr int16_t F_SO_GP = 38;
constexpr int16_t F_GDXY = 39;
constexpr int16_t F_CDK = 40;
constexpr int16_t F_CSKI = 41;
constexpr int16_t F_WIND = 42;
constexpr int16_t F_WLIST = 50;
constexpr int16_t F_SLIST = 51;
constexpr int16_t F_KLIST = 52;
constexpr int16_t F_GLIST = 53;
constexpr int16_t F_TLIST = 54;
constexpr int16_t F_CTLST = 55;
constexpr int16_t F_SLKL = 56;
constexpr int16_t F_KI_MC = 57;
constexpr int16_t F_HOSF = 58;
constexpr int16_t F_KI_HOXY = 59;
constexpr int16_t F_KI_MG = 60;
constexpr int16_t F_ALOD = 61;
constexpr int16_t F_GDLIST = 62;
constexpr int16_t F_KSLIST = 63;
constexpr int16_t F_FTPIL = 64;
constexpr int16_t F_FTPIND = 65;
constexpr int16_t F_KST = 66;
constexpr int16_t F_FTOUTP = 67;
constexpr int16_t F_FTKYOPI = 68;
constexpr int16_t F_FTFTIN = 69;
constexpr int16_t F_WL_ELM = 70;
constexpr int16_t F_GL_ELM = 71;
constexpr int16_t F_SLC = 74;
constexpr int16_t F_WK_ELM = 75;
constexpr int16_t F_WK_TTL = 76;
constexpr int16_t F_KMM = 77;
constexpr int16_t F_SLC2 = 78;
constexpr int16_t F_KW_KJGW = 79;
constexpr int16_t F_KW_KJCW = 80;
constexpr int16_t F_IRCG = 81;
constexpr int16_t F_HFTBL = 82;
constexpr int16_t F_CHKRSL = 83;
constexpr int16_t F_WL_SQAR = 85;
constexpr int16_t F_KW_KJGW2 = 86;
constexpr int16_t F_KW_KJCW2 = 87;
constexpr int16_t F_KW_KJGW_SAT = 88;
constexpr int16_t F_KW_KJCW_SAT = 89;
constexpr int16_t F_MCONC = 101;
constexpr int16_t F_MTETSU = 102;
constexpr int16_t F_MLOAD = 103;
constexpr int16_t F_MLWLL = 104;
constexpr int16_t F_MLGIR = 105;
constexpr int16_t F_MHIWLL = 106;
constexpr int16_t F_MHIGIR = 107;
constexpr int16_t F_SISIN_MAST = 108;
constexpr int16_t F_KICNT = 121;
constexpr int16_t F_KW_KJG = 122;
constexpr int16_t F_KW_KJC = 123;
constexpr int16_t F_KW_STOR = 124;
constexpr int16_t F_KW_GOSTC = 125;
constexpr int16_t F_KW_GOSTG = 126;
constexpr int16_t F_KW_SUI = 127;
constexpr int16_t F_KW_JIS = 128;
constexpr int16_t F_KW_JIST = 129;
constexpr int16_t F_KW_IAW = 130;
constexpr int16_t F_KW_2IAW = 131;
constexpr int16_t F_KW_MTD = 132;
constexpr int16_t F_KW_HEN = 133;
constexpr int16_t F_KW_GOU = 134;
constexpr int16_t F_KW_NEZI = 135;
constexpr int16_t F_KW_FOG = 136;
constexpr int16_t F_KW_FOW = 137;
constexpr int16_t F_WT_CTL = 138;
constexpr int16_t F_WT_ELM = 139;
constexpr int16_t F_KW_TAU = 140;
constexpr int16_t F_KW_YOKO = 141;
constexpr int16_t F_KW_TATE = 142;
constexpr int16_t F_WTJT = 143;
constexpr int16_t F_KW_KJG_SAT = 144;
constexpr int16_t F_KW_KJC_SAT = 145;
constexpr int16_t F_MOKUP = 146;
constexpr int16_t F_KW_GSEPA = 147;
constexpr int16_t F_KW_OVH = 148;
constexpr int16_t F_KW_GDAW = 150;
constexpr int16_t F_KW_CDAW = 151;
constexpr int16_t F_CKW_PCW = 152;
constexpr int16_t F_CKW_PCG = 153;
constexpr int16_t F_CKW_TR = 154;
constexpr int16_t F_CKW_KAI = 155;
constexpr int16_t F_KW_GDAWB = 156;
constexpr int16_t F_KW_CDAWB = 157;
constexpr int16_t F_KW_WARN = 158;
constexpr int16_t F_KW_EDMS = 159;
constexpr int16_t F_KW_GDAWN = 160;
constexpr int16_t F_KW_CDAWN = 161;
constexpr int16_t F_KW_GDAWH = 162;
constexpr int16_t F_KW_WIND = 163;
constexpr int16_t F_KW_CHIHAN = 164;
constexpr int16_t F_S_KIHON = 165;
constexpr int16_t F_FTSIGX = 166;
constexpr int16_t F_FTSIGY = 167;
constexpr int16_t F_FTS_SUI = 168;
constexpr int16_t F_K_PSAN = 169;
constexpr int16_t F_KW_KJG2 = 170;
constexpr int16_t F_KW_KJC2 = 171;
constexpr int16_t F_KW_BETA = 172;
constexpr int16_t F_KW_BTS = 173;
constexpr int16_t F_KW_BTB = 174;
constexpr int16_t F_T_DKISO = 175;
constexpr int16_t F_KW_FOGKM = 176;
constexpr int16_t F_KW_BETAN = 177;
constexpr int16_t F_KW_BTSN = 178;
constexpr int16_t F_KM_GDAW = 179;
constexpr int16_t F_KW_BTBN = 180;
constexpr int16_t F_OUT_MEMO = 181;
constexpr int16_t F_DRAW = 182;
constexpr int16_t F_FTVERP = 183;
constexpr int16_t F_FK5FOA = 184;
constexpr int16_t F_FK5FOB = 185;
constexpr int16_t F_FK5FOC = 186;
constexpr int16_t F_FK5FOD = 187;
constexpr int16_t F_FK5FOE = 188;
constexpr int16_t F_FK5FOF = 189;
constexpr int16_t F_FK5FOG = 190;
constexpr int16_t F_FK5FOH = 191;
constexpr int16_t F_FK5FOI = 192;
constexpr int16_t F_FK5FOJ = 193;
constexpr int16_t F_FK5FOK = 194;
constexpr int16_t F_FK5FOL = 195;
constexpr int16_t F_FK5FOM = 196;
constexpr int16_t F_FK5FON = 197;
constexpr int16_t F_FK5FOO = 198;
constexpr int16_t F_BOX_INP = 199;
constexpr int16_t F_BOX_OUTPUT = 200;

// (Re)initialises slot id from the catalogue (an empty undefined slot for other ids). An
// open file of the slot is let go, its held records written but not its header. Returns 0.
int wfc_define(int16_t id);

// Makes n the current project, sets the open count to 0 and re-defines all 256 slots.
// Tables still open are not closed properly: callers run wfc_close_all first. Returns 0.
int wfc_select(int16_t n);

// Opens the table file of the current project, creating an empty one when it is missing.
// An existing header replaces the slot's values after it is checked: the name must be the
// catalogue's, the data offset 40, the record size positive and the record count within
// the file; a file that fails any check is left alone and counts as unopenable. The slot
// keeps the catalogue's record size; the file's own (wfc_file_rsize) places its records.
// Only a missing file is created: one that exists but cannot be opened for reading and
// writing is left as it is. Returns 0
// when opened, already open or undefined; -1 (run-log line, the slot then undefined until
// re-defined) when the file can be neither opened nor created or is damaged. A reader
// (WfcState::reader) makes no missing file: such a table stays closed and reads as empty
// (-1, no log line, the slot still defined) until wfc_writ, which makes it.
int wfc_open(int16_t id);

// Closes every open table, its records written and then its header. 0, or -1 when a write
// failed; the header then counts only the whole records the file holds.
int wfc_close_all();

// The commit: the records held reach their files, every file written since the journal began
// reaches the disk, and the journal goes. Tables still open keep their headers as they are
// (wfc_close_all first writes them). 0, or -1 when the disk did not take a file or the journal
// could not go.
int wfc_commit();

// Writes the records held for every open table to its file; the headers stay as they are.
// 0, or -1 when a write failed (run-log line); the table's count is then the whole records
// its file holds.
int wfc_flush();

// The first write of a table that failed (records, a flush or a header): the table's name and
// the system's error number (0 when the system gave none). Kept until cleared, so that a
// failure met where no one looks (a close made to free a file, a flush at a child's start) is
// still seen at the end of the step.
struct WfcWriteFailure {
  char table[kWfcNameSize];
  int error;
  int count;  // the failed writes since, this one included
  // The rollback journal could not take an entry: the writes stopped before table was written
  // over, and the run's tables go back as it found them.
  bool journal = false;
  // A table write failed under the run's journal: the writes stopped there, and the run's
  // tables go back as it found them at its commit.
  bool rolled_back = false;
};
// Null while every write has reached its file.
const WfcWriteFailure* wfc_write_failure();
void wfc_clear_write_failure();
// The reason of a failed write as the suite's messages say it: a full disk, the file-size
// limit, no permission, or the error number.
std::string wfc_write_reason(int error);

// The changes this program holds for the current project since its last commit (records held
// in memory, tables written under the rollback journal), taken ahead of a save: a save that
// fails on its way is put back by the journal, and the changes go back into memory, as the
// program held them, for a later save. Taken only while every change can be held again without
// a write: at most kWfcMaxOpen - 1 tables, within half the block cache, records of the
// catalogue's size and at most one cache block each, the run's writes not stopped already.
struct WfcUnsaved {
  struct Table {
    int16_t id = -1;
    int32_t rcount = 0;
    std::vector<char> records;  // rcount records of the catalogue's size
  };
  std::vector<Table> tables;
  bool taken = false;
};
WfcUnsaved wfc_unsaved();
// After the commit that ended the save: when it put the run's tables back whole, the tables
// taken are held in memory again (records and counts), not written; they reach the files at
// the next save. True when they are; false, with nothing done, when the commit did not put
// the tables back, the changes were not taken, or a table the run made is gone with them.
bool wfc_hold_unsaved(const WfcUnsaved& unsaved);

// Record count and record size, opening the table on demand; the count is 0 for a table
// that is undefined or cannot be opened. The record size is the catalogue's: the size of
// one record in the callers' buffers, whatever size the file holds.
int32_t wfc_rcnt(int16_t id);
int32_t wfc_rsize(int16_t id);
// Every record of table id as records of T; none when the table holds records of another size
// or cannot be read.
template <typename T>
std::vector<T> wfc_read_all(int16_t id);
// Whether list table id holds an entry in use: a record whose name's first byte is not 0
// (a deleted entry is an empty name). A table without a file is not made.
bool wfc_holds_named_record(int16_t id);

// The record size in the table's file, opening the table on demand: the catalogue's, or
// another where a file of another release (or a damaged one) says so and holds records.
// Records lie in the file at this size; the header written at close keeps it. 0 for an
// undefined id.
int32_t wfc_file_rsize(int16_t id);

// Whether the file of table id in the current project fits the catalogue's layout, looked at
// without opening or creating it: a missing file, a header never written, or a valid header
// (see wfc_open) whose record size is the catalogue's wherever it holds records. A file of
// no bytes does not fit: it lost its header and what it held. An open table, one whose file
// cannot be read, and an id outside the catalogue fit.
bool wfc_table_fits(int16_t id);

// The record count that the file of table id in the current project gives, looked at the
// same way: 0 for a missing, unreadable or unfitting file, an open table or an id outside the
// catalogue.
int32_t wfc_stored_rcnt(int16_t id);

// The record count that the table file at path (anywhere) gives when read as table id, looked
// at the same way: 0 for a missing file, -1 for a file of no bytes, one that does not fit the
// layout or cannot be read, or an id outside the catalogue.
int32_t wfc_file_rcnt(int16_t id, const char* path);

// The id of the first catalogue table of the current project whose file does not fit its
// layout, or -1 when all fit. Opens, creates and writes nothing.
int16_t wfc_damaged_table();

// Why a program must not use a project: a table that does not fit its layout, or that
// holds fewer records than another table says it must (damaged), a table file that cannot
// be read, or one that cannot be written (or made, in a folder that takes no new files).
// A rollback journal that is not whole (journal) refuses the project as a whole; its id is
// kWfcJournalId, which is no table.
enum class WfcFault : int8_t { none, damaged, unreadable, unwritable, journal };
struct WfcTableFault {
  int16_t id = -1;
  WfcFault kind = WfcFault::none;
};
constexpr int16_t kWfcJournalId = kWfcSlots;

// The first catalogue table of the current project that a program must not use, and why,
// or {-1, none}. A rollback journal left that is not whole comes first ({kWfcJournalId,
// journal}). Each table in catalogue order is looked at for access and then its layout;
// then the counts: IDSEG, P_SEG, W_SEG, S_SEG and A_SEG must hold RCNT's cell, node,
// segment, panel and name counts, and RCNT a record where WKIBO holds one. Opens, creates
// and writes nothing; open tables are not looked at.
WfcTableFault wfc_project_fault();

// The tables of the current project that the recognition or the calculation makes, found
// with no bytes or fewer records than their headers count (a run that ended before they were
// whole): each goes (one run-log line) and the completion marks of the steps that make it are
// cleared, with those of the foundations and the basement where they read it, so that the step
// counts as not calculated and runs again. Input tables are left to
// wfc_project_fault. The number of tables mended.
int wfc_mend_results();

// The completion marks of CCPM that vouch for nothing a reader can read: a mark set while a
// table its step fills for any building holds no record (the elements, the storey table, the
// horizontal loads, the seismic forces, the wall quantities, the stress lines, the rigidity,
// Ps and ultimate-strength tables), or the recognition's (bits 0 and 1) or the calculation's
// (bits 2 to 13) set while no table those steps make holds a record. 0 when every set mark
// has records behind it.
uint32_t wfc_hollow_marks();

// Whether the folder of project n holds a file of a catalogue table (names without regard to
// case), whatever it holds.
bool wfc_project_holds_tables(int16_t n);

// The slot of the table, opened on demand. Callers may lower rcount to drop records at the
// end (the file keeps its length). Never null: an id outside 0..255 gives an empty slot.
TableHeader* wfc_slot(int16_t id);

// Reads / writes records first .. first + n - 1, each wfc_rsize bytes in the buffer. -1 on
// failure (with a run-log line), else the size of the last piece moved (0 when the byte count
// is a multiple of 32,000). A write past the end extends the file (a gap reads as zeros) and
// raises the record count by the whole records actually written or held (a held record that
// fails to reach the file later is reported then, and by wfc_close_all); a failed read leaves the
// part of the buffer it was to fill unchanged. A negative first fails the seek. Where the
// file's record size differs, each record moves the smaller of the two sizes at its place
// in the file: the rest of a record read is zero, the rest of a record in the file is kept.
int wfc_read(int16_t id, int32_t first, int32_t n, void* buffer);
int wfc_writ(int16_t id, int32_t first, int32_t n, const void* buffer);

// Moves bytes at the file's current position in pieces of 32,000 bytes and a last piece
// of the remainder, as the file holds them. -1 at the first failed piece (run-log line), else
// the remainder's size.
int wfc_get(int16_t id, int32_t bytes, void* buffer);
int wfc_put(int16_t id, int32_t bytes, const void* buffer);

// Fills out with one 9-byte name per record (the first 9 bytes of the record; for FTPIND
// "%3d     " of its first 16-bit field), at most capacity names. Returns 0.
int wfc_names(int16_t id, char* out, int32_t capacity);

// Clears the table: an open table first closes all tables; a defined table's file is
// deleted and its slot re-defined. Returns 0.
int wfc_del(int16_t id);

// The id of the first slot whose name equals name exactly (an empty name finds the first
// undefined id), or -1.
int wfc_ftn(const char* name);

// Sets bytes 14 and 15 of every slot's name to 0, opening each table on demand. Returns 0.
int wfc_clear_marks();

template <typename T>
std::vector<T> wfc_read_all(int16_t id) {
  std::vector<T> out;
  const int32_t n = wfc_rcnt(id);
  if (n <= 0 || wfc_rsize(id) != static_cast<int32_t>(sizeof(T))) return out;
  out.resize(static_cast<size_t>(n));
  if (wfc_read(id, 0, n, out.data()) < 0) out.clear();
  return out;
}
