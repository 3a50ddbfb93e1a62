// Byte-pair compressor: blocks of substituted byte pairs, each with its own pair table.
#include "common/storage/bpe_codec.h"

#include <cstring>
#include <string>

#include "common/platform/fault.h"
#include "common/platform/files.h"

namespace {

BpeState g_bpe;

bool is_literal(const uint8_t* left, int c) { return left[c] == c; }

// Lowers the count of (a, b) when it is above 1; a pair that is no longer counted (count 1
// marks a replaced pair) stays at 1.
void lower(uint8_t a, uint8_t b) {
  int i = bpe_lookup(a, b);
  if (i < 0) {
    g_bpe.full = true;
    return;
  }
  if (g_bpe.counts[i].count > 1) g_bpe.counts[i].count--;
}

void bpe_codec_raise(uint8_t a, uint8_t b) {
  int i = bpe_lookup(a, b);
  if (i < 0) {
    g_bpe.full = true;
    return;
  }
  if (g_bpe.counts[i].count < kBpeMaxCount) g_bpe.counts[i].count++;
}

// The next code below code that neither occurs in the block nor stands for a pair; -1 when
// none is left.
int next_code(int code) {
  for (code--; code >= 0; code--)
    if (is_literal(g_bpe.left, code) && g_bpe.right[code] == 0) return code;
  return -1;
}

// The entry with the highest count above 2 (the lowest index among equal counts); -1 when no
// pair occurs three times.
int best_pair() {
  int best = 2, at = -1;
  for (int i = 0; i < kBpeCountSlots; i++)
    if (g_bpe.counts[i].count > best) {
      best = g_bpe.counts[i].count;
      at = i;
    }
  return at;
}

// Replaces every (l, r) of the block, left to right, by code, keeping the counts of the
// neighbouring pairs up to date.
void substitute(uint8_t l, uint8_t r, uint8_t code) {
  uint8_t* b = g_bpe.buffer;
  const int n = g_bpe.size;
  int w = 0, i = 0;
  while (i < n - 1) {
    if (b[i] == l && b[i + 1] == r) {
      if (i > 0) {
        uint8_t p = b[w - 1];  // the byte written last, perhaps a code just written
        lower(p, l);
        bpe_codec_raise(p, code);
      }
      if (i < n - 2) {
        uint8_t q = b[i + 2];
        lower(r, q);
        bpe_codec_raise(code, q);
      }
      b[w++] = code;
      i += 2;
      g_bpe.size--;
    } else {
      b[w++] = b[i++];
    }
  }
  if (i < n) b[w++] = b[i];  // the last byte, when it was not the right half of a pair
}

}  // namespace

BpeState& bpe_state() { return g_bpe; }

void bpe_reset() {
  memset(g_bpe.buffer, 0, sizeof g_bpe.buffer);
  g_bpe.size = 0;
  for (int c = 0; c < 256; c++) {
    g_bpe.left[c] = static_cast<uint8_t>(c);
    g_bpe.right[c] = 0;
  }
  memset(g_bpe.counts, 0, sizeof g_bpe.counts);
  g_bpe.full = false;
}

int bpe_lookup(uint8_t a, uint8_t b) {
  int index = (a ^ (b << 5)) & (kBpeCountSlots - 1);
  // Linear probing; a table without a free entry would make it go round for ever.
  for (int probes = 0; probes < kBpeCountSlots; probes++) {
    BpePairCount& e = g_bpe.counts[index];
    if ((e.left == a && e.right == b) || e.count == 0) {
      e.left = a;
      e.right = b;
      return index;
    }
    index = (index + 1) & (kBpeCountSlots - 1);
  }
  return -1;
}

bool bpe_fill_block(FILE* in) {
  for (BpePairCount& e : g_bpe.counts) e.count = 0;
  for (int c = 0; c < 256; c++) {
    g_bpe.left[c] = static_cast<uint8_t>(c);
    g_bpe.right[c] = 0;
  }
  g_bpe.size = 0;
  g_bpe.full = false;
  int distinct = 0;
  while (g_bpe.size < kBpeBlockSize && distinct < kBpeMaxDistinct) {
    int c = getc(in);
    if (c == EOF) return true;
    if (g_bpe.size > 0) {
      int i = bpe_lookup(g_bpe.buffer[g_bpe.size - 1], static_cast<uint8_t>(c));
      if (i < 0) {  // no room for another pair: the byte starts the next block
        ungetc(c, in);
        return false;
      }
      if (g_bpe.counts[i].count < kBpeMaxCount) g_bpe.counts[i].count++;
    }
    g_bpe.buffer[g_bpe.size++] = static_cast<uint8_t>(c);
    if (g_bpe.right[c] == 0) {
      g_bpe.right[c] = 1;
      distinct++;
    }
  }
  return false;
}

void bpe_write_block(FILE* out) {
  const uint8_t* left = g_bpe.left;
  int c = 0;
  while (c < 256) {
    int run;  // further codes after the first whose entries follow
    if (is_literal(left, c)) {
      int len = 1;
      c++;
      while (len < 127 && c < 256 && is_literal(left, c)) {
        len++;
        c++;
      }
      putc(127 + len, out);
      if (c == 256) break;
      run = 0;
    } else {
      // A single literal between pair codes costs one entry byte, less than a new group.
      int first = c;
      run = 0;
      c++;
      while ((run < 127 && c < 256 && !is_literal(left, c)) ||
             (run < 125 && c < 254 && !is_literal(left, c + 1))) {
        run++;
        c++;
      }
      putc(run, out);
      c = first;
    }
    for (int k = 0; k <= run; k++, c++) {
      putc(left[c], out);
      if (!is_literal(left, c)) putc(g_bpe.right[c], out);
    }
  }
  putc(g_bpe.size / 256, out);
  putc(g_bpe.size % 256, out);
  fwrite(g_bpe.buffer, 1, static_cast<size_t>(g_bpe.size), out);
}

int bpe_compress(FILE* in, FILE* out) {
  bool done;
  do {
    done = bpe_fill_block(in);
    for (int code = next_code(256); code >= 0 && !g_bpe.full; code = next_code(code)) {
      int at = best_pair();
      if (at < 0) break;
      uint8_t l = g_bpe.counts[at].left, r = g_bpe.counts[at].right;
      substitute(l, r, static_cast<uint8_t>(code));
      g_bpe.left[code] = l;
      g_bpe.right[code] = r;
      g_bpe.counts[at].count = 1;  // never chosen again, but keeps its place in the probe chains
    }
    bpe_write_block(out);
  } while (!done);
  return ferror(in) || ferror(out) ? -1 : 0;
}

int bpe_expand(FILE* in, FILE* out) {
  uint8_t left[256], right[256], stack[kBpeStack];
  for (;;) {
    int count = getc(in);
    if (count == EOF) return ferror(in) ? -1 : 0;  // the end between blocks
    for (int c = 0; c < 256; c++) {
      left[c] = static_cast<uint8_t>(c);
      right[c] = 0;
    }
    // The pair table: groups of skipped literals and of entries, codes in ascending order.
    int c = 0;
    for (;;) {
      if (count > 127) {
        c += count - 127;
        count = 0;
        if (c > 256) return -1;
        if (c == 256) break;
      }
      for (int k = 0; k <= count; k++, c++) {
        if (c > 255) return -1;
        int l = getc(in);
        if (l == EOF) return -1;
        left[c] = static_cast<uint8_t>(l);
        if (l != c) {
          int r = getc(in);
          if (r == EOF) return -1;
          right[c] = static_cast<uint8_t>(r);
        }
      }
      if (c == 256) break;
      count = getc(in);
      if (count == EOF) return -1;
    }
    // The compressor gives codes from 255 downwards, each made of literals and of codes given
    // before it: any other reference can only come from a damaged stream and might loop.
    for (int p = 0; p < 256; p++) {
      if (left[p] == p) continue;
      if ((left[left[p]] != left[p] && left[p] <= p) || (left[right[p]] != right[p] && right[p] <= p)) return -1;
    }
    int hi = getc(in), lo = getc(in);
    if (hi == EOF || lo == EOF) return -1;
    int packed = hi * 256 + lo;
    if (packed > kBpeBlockSize) return -1;
    // A block holds at most kBpeBlockSize bytes before compression.
    int produced = 0, sp = 0;
    for (;;) {
      int b;
      if (sp > 0) {
        b = stack[--sp];
      } else {
        if (packed == 0) break;
        packed--;
        b = getc(in);
        if (b == EOF) return -1;
      }
      if (left[b] == b) {
        if (++produced > kBpeBlockSize) return -1;
        if (putc(b, out) == EOF) return -1;
      } else {
        if (sp + 2 > kBpeStack) return -1;
        stack[sp++] = right[b];
        stack[sp++] = left[b];
      }
    }
  }
}

int bpe_compress_file(const char* input, const char* output) {
  FILE* in = plat::file_open(input ? input : "", "rb");
  if (!in) return -1;
  FILE* out = plat::file_open(output ? output : "", "wb");
  if (!out) {
    fclose(in);
    return -1;
  }
  int r = bpe_compress(in, out);
  fclose(in);
  if (fclose(out) != 0) r = -1;
  return r;
}

int bpe_expand_file(const char* input, const char* output) {
  FILE* in = plat::file_open(input ? input : "", "rb");
  if (!in) return -1;
  std::string native = plat::map_path(output ? output : "");
  std::string fresh = native + "~";  // beside the output, so that the rename stays on its disk
  FILE* out = plat::file_open(fresh, "wb");
  if (!out) {
    fclose(in);
    return -1;
  }
  int r = bpe_expand(in, out);
  fclose(in);
  if (fclose(out) != 0) r = -1;
  if (r == 0 && (!plat::fault_point(plat::FaultCall::rename) || std::rename(fresh.c_str(), native.c_str()) != 0)) r = -1;
  if (r != 0) std::remove(fresh.c_str());
  return r;
}
