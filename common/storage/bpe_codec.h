// Byte-pair compressor: the compressed form of the table files in a project archive. The
// input is cut into blocks of at most kBpeBlockSize bytes and kBpeMaxDistinct distinct
// values; in each block the most frequent pair of adjacent values is replaced, again and
// again, by a value the block does not use, and the block carries its table of these
// substitutions. The stream is the archive's file format: an archive written by one build
// must be restored by another.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int kBpeBlockSize = 5000;    // bytes of one block, and the largest packed size
constexpr int kBpeMaxDistinct = 200;   // distinct values that end a block
constexpr int kBpeCountSlots = 4096;   // entries of the pair-count table
constexpr int kBpeMaxCount = 255;      // counts stop here
constexpr int kBpeStack = 256;         // pending bytes of the expander

// One entry of the pair-count table: count 0 is free, 1 also marks a pair already replaced.
struct BpePairCount {
  uint8_t left;
  uint8_t right;
  uint8_t count;
};

// The compressor's state: one compression at a time.
struct BpeState {
  uint8_t buffer[kBpeBlockSize];  // the current block; substitutions work in place
  int size = 0;                   // bytes of the block in use
  uint8_t left[256];              // c for a literal; the pair's left half for a pair code
  uint8_t right[256];             // the right half of a pair code; for a literal 1 when it occurs
  BpePairCount counts[kBpeCountSlots];
  bool full = false;              // the count table had no free entry: the block ends
};

BpeState& bpe_state();
void bpe_reset();

// Index of the count entry of the pair (a, b), claiming a free entry (count 0, so still free
// for later probes) when the pair is absent; -1 when every entry holds another pair.
int bpe_lookup(uint8_t a, uint8_t b);

// Reads the next block from in and sets up the tables. True when it met the end of the
// input; a block that stops at its size, at its last distinct value or at a full count table
// returns false (the byte that found the table full is left unread).
bool bpe_fill_block(FILE* in);

// Writes the pair table, the packed size (high byte first) and the data of the block.
void bpe_write_block(FILE* out);

// Compresses in to out block by block. 0, or -1 when reading or writing failed.
int bpe_compress(FILE* in, FILE* out);

// Expands in to out. 0 at the end of the input between blocks; -1 for a damaged stream (an
// end inside a block, a pair table past code 255, a packed size above kBpeBlockSize, a code
// that refers to itself or to a pair code not defined before it, a block that would expand
// beyond kBpeBlockSize bytes, nesting deeper than the stack) or a failed read or write.
int bpe_expand(FILE* in, FILE* out);

// File to file (Windows paths). The compressor creates or empties the output; when the input
// cannot be opened no output is created. The expander writes a new file beside the output
// and puts it in the output's place only when the whole stream expanded, so a damaged
// stream leaves the output as it was. 0, or -1 on any failure.
int bpe_compress_file(const char* input, const char* output);
int bpe_expand_file(const char* input, const char* output);
