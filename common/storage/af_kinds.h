// Record-file kinds: the 700 numbered kinds of the record-file library, each with its file
// name, record size, header word and default record count. The table is data, so a program
// whose build differs (the pile master program) makes its own copy with its changes.
#pragma once

#include <cstdint>

constexpr int kAfKindCount = 700;                // kinds 0 to 699
constexpr int32_t kAfSpareRecordSize = 4;        // a kind the size table does not list
constexpr int32_t kAfHeaderWord = 1;             // header word of a new file
constexpr int32_t kAfHeaderWordFtoutf = 2;       // ... except for kind FTOUTF
inline constexpr char kAfSpareName[] = "V8DAMY.DAT";

// Kinds that the library itself names.
constexpr int kAfKindV8ctl1 = 34;    // control record read by af_ctl1_value
constexpr int kAfKindV8csl = 40;     // record size 0
constexpr int kAfKindFtoutf = 274;   // the one kind with header word 2
constexpr int kAfKindFtpmas = 296;   // pile masters, 1991 guidelines
constexpr int kAfKindFtpmas2 = 532;  // pile masters, 2001 guidelines
constexpr int FFTPMAS = kAfKindFtpmas;    // the names the foundation step uses
constexpr int FFT2PMAS = kAfKindFtpmas2;

// One kind: the file name below its folder, the size of one record, the header word written
// into a new file and the record count the master filler makes up to.
struct FileKind {
  const char* name;
  int32_t record_size;
  int32_t header_word;
  int32_t default_count;
};

// The kind table of one build, indexed by kind number.
struct AfKindTable {
  FileKind kinds[kAfKindCount];
};

// True for a kind number 0 to 699.
inline bool af_kind_valid(int kind) { return kind >= 0 && kind < kAfKindCount; }

// The kind table of the input and calculation programs.
const AfKindTable& af_kinds_base();

// A change of one kind for another build: a new record size, and a new name unless name is
// null.
struct AfKindPatch {
  int16_t kind;
  const char* name;
  int32_t record_size;
};

// Copies base into out and applies n patches. Returns false (out then holds the copy with
// the patches before the bad one) when a patch names a kind outside 0 to 699 or a negative
// size.
bool af_kinds_patched(const AfKindTable& base, const AfKindPatch* patches, int n, AfKindTable& out);
