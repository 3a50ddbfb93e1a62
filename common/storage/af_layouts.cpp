// Byte layouts of record files and the conversion between memory and disk byte order.
#include "common/storage/af_layouts.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <cstdio>
#include <string>

#include "common/platform/files.h"
#include "common/storage/af_trace.h"

namespace {

// Every header: the record count and the header word, then 24 reserved bytes.
constexpr LayoutRun kHeaderRuns[] = {{kRunSwap4, 2}, {kRunSkip, 24}, {kRunEnd, 0}};

// V8CONC.DAT, 104 bytes: text, four shorts, twelve words, a short, padding, four words.
constexpr LayoutRun kV8concRuns[] = {{kRunSkip, 16}, {kRunSwap2, 4}, {kRunSwap4, 12}, {kRunSwap2, 1},
                                     {kRunSkip, 2},  {kRunSwap4, 4}, {kRunSkip, 12},  {kRunEnd, 0}};

// V8SWL.DAT, 104 bytes.
constexpr LayoutRun kV8swlRuns[] = {{kRunSkip, 8},   {kRunSwap2, 1}, {kRunSkip, 20}, {kRunSwap2, 27},
                                    {kRunSwap4, 1}, {kRunSkip, 16}, {kRunEnd, 0}};

// The layout reached from spare kind 229, made for 288-byte records and a file without header.
constexpr LayoutRun kTokuRuns[] = {{kRunSwap4, 8}, {kRunSkip, 256}, {kRunEnd, 0}};

// The pile master record (FTPMAS.DAT and FTPMAS2.DAT, 206,584 bytes): a head of 52 bytes
// and one word, then 8 blocks of a 52-byte head and one word followed by 20 entries of 140
// bytes and 287 words.
constexpr int kPmasBlocks = 8;
constexpr int kPmasEntries = 20;
constexpr int kPmasRunCount = 2 + kPmasBlocks * (2 + 2 * kPmasEntries) + 1;

constexpr std::array<LayoutRun, kPmasRunCount> make_pmas_runs() {
  std::array<LayoutRun, kPmasRunCount> r{};
  int i = 0;
  r[i++] = {kRunSkip, 52};
  r[i++] = {kRunSwap4, 1};
  for (int b = 0; b < kPmasBlocks; ++b) {
    r[i++] = {kRunSkip, 52};
    r[i++] = {kRunSwap4, 1};
    for (int e = 0; e < kPmasEntries; ++e) {
      r[i++] = {kRunSkip, 140};
      r[i++] = {kRunSwap4, 287};
    }
  }
  r[i++] = {kRunEnd, 0};
  return r;
}
constexpr std::array<LayoutRun, kPmasRunCount> kPmasRuns = make_pmas_runs();
constexpr int32_t kPmasRecordSize = 206584;

// Bytes one pass of a run list covers.
template <size_t N>
constexpr int64_t run_bytes(const LayoutRun (&runs)[N]) {
  int64_t n = 0;
  for (size_t i = 0; i < N && runs[i].type != kRunEnd; ++i)
    n += runs[i].type == kRunSkip ? runs[i].count : runs[i].type * runs[i].count;
  return n;
}
static_assert(run_bytes(kHeaderRuns) == kCnvHeaderSize);
static_assert(run_bytes(kV8concRuns) == 104);
static_assert(run_bytes(kV8swlRuns) == 104);
static_assert(run_bytes(kTokuRuns) == 288);
static_assert([] {
  int64_t n = 0;
  for (const LayoutRun& r : kPmasRuns) n += r.type == kRunSkip ? r.count : r.type * r.count;
  return n;
}() == kPmasRecordSize);

constexpr ByteLayout kBaseLayouts[] = {
    {"V8CONC.DAT", kCnvHeaderSize, kHeaderRuns, 104, kV8concRuns},
    {"V8SWL.DAT", kCnvHeaderSize, kHeaderRuns, 104, kV8swlRuns},
    {"TOKUTOKUTOKU", 0, kHeaderRuns, 288, kTokuRuns},
    {"FTPMAS.DAT", kCnvHeaderSize, kHeaderRuns, kPmasRecordSize, kPmasRuns.data()},
    {"FTPMAS2.DAT", kCnvHeaderSize, kHeaderRuns, kPmasRecordSize, kPmasRuns.data()},
};

struct KindLayout {
  int16_t kind;
  int16_t layout;
};
constexpr KindLayout kBaseKindLayouts[] = {{0, 0}, {41, 1}, {229, 2}, {kAfKindFtpmas, 3}, {kAfKindFtpmas2, 4}};

LayoutSet af_layouts_build_base() {
  LayoutSet s{};
  s.layouts = kBaseLayouts;
  s.count = static_cast<int32_t>(std::size(kBaseLayouts));
  std::fill(std::begin(s.kind_layout), std::end(s.kind_layout), -1);
  for (const KindLayout& k : kBaseKindLayouts) s.kind_layout[k.kind] = k.layout;
  return s;
}

struct CnvState {
  const LayoutSet* layouts = nullptr;
  const AfKindTable* kinds = nullptr;
};
CnvState g_cnv;

const AfKindTable& current_kinds() { return g_cnv.kinds ? *g_cnv.kinds : af_kinds_base(); }

// Applies one run list to p from pos and returns the position after it. Items that would
// reach past end are not touched, so a layout never writes outside the length it is given.
int64_t apply_runs(const LayoutRun* runs, uint8_t* p, int64_t pos, int64_t end, bool header) {
  for (int i = 0; runs[i].type != kRunEnd && pos < end; ++i) {
    const int16_t type = runs[i].type;
    const int64_t count = std::max<int16_t>(runs[i].count, 0);
    if (type == kRunSwap2 || type == kRunSwap4 || type == kRunSwap8) {
      const int64_t fit = std::min(count, (end - pos) / type);
      for (int64_t c = 0; c < fit; ++c) std::reverse(p + pos + c * type, p + pos + (c + 1) * type);
      pos += count * type;
    } else {
      if (type != kRunSkip && header)
        af_trace("CONV === CCC(HED) typ Error !! HST[%d] = %d\n", i, type);
      else if (type != kRunSkip)
        af_trace("CONV === CCC(REC) typ Error !! RST[%d] = %d\n", i, type);
      pos += count;
    }
  }
  return pos;
}

}  // namespace

const LayoutSet& cnv_layouts_base() {
  static const LayoutSet set = af_layouts_build_base();
  return set;
}

void cnv_use(const LayoutSet* layouts, const AfKindTable* kinds) {
  g_cnv.layouts = layouts;
  g_cnv.kinds = kinds;
}

const LayoutSet& cnv_layouts() { return g_cnv.layouts ? *g_cnv.layouts : cnv_layouts_base(); }

int64_t cnv_run_bytes(const LayoutRun* runs) {
  int64_t n = 0;
  for (int i = 0; runs && runs[i].type != kRunEnd; ++i) {
    const int64_t count = std::max<int16_t>(runs[i].count, 0);
    const int16_t type = runs[i].type;
    n += (type == kRunSwap2 || type == kRunSwap4 || type == kRunSwap8) ? count * type : count;
  }
  return n;
}

int cnv_swap(int header, void* buf, const ByteLayout* layout, int32_t length) {
  if (!buf || !layout || length <= 0) return 0;
  uint8_t* p = static_cast<uint8_t*>(buf);
  int64_t pos = 0;
  if (header && layout->header_size != 0 && layout->header_runs)
    pos = apply_runs(layout->header_runs, p, pos, length, true);
  if (layout->record_size != 0 && layout->record_runs) {
    while (pos < length) {
      const int64_t before = pos;
      pos = apply_runs(layout->record_runs, p, pos, length, false);
      if (pos == before) {  // runs that cover nothing would loop for ever
        af_trace("=== File Rec Size Zero !! Break !! ===\n");
        break;
      }
    }
  }
  return 0;
}

int cnv_record_in(const LayoutSet& set, const AfKindTable& kinds, int kind, int32_t length, int header,
                  void* buf) {
  if (header) {
    if (set.count > 0) cnv_swap(1, buf, &set.layouts[0], length);
    return 0;
  }
  if (!af_kind_valid(kind)) return 1;
  const int32_t li = set.kind_layout[kind];
  if (li < 0 || li >= set.count) return 1;
  const ByteLayout* layout = &set.layouts[li];
  const int32_t rsize = kinds.kinds[kind].record_size;
  if (rsize <= 0 || !buf) {
    cnv_swap(0, buf, layout, length);
    return 0;
  }
  // Record by record, so that a layout whose runs do not cover exactly one record stays in
  // step with the records and inside each of them.
  uint8_t* p = static_cast<uint8_t*>(buf);
  for (int32_t off = 0; off < length && length - off > 0; off += rsize)
    cnv_swap(0, p + off, layout, std::min(rsize, length - off));
  return 0;
}

int cnv_record(int kind, int32_t length, int header, void* buf) {
  return cnv_record_in(cnv_layouts(), current_kinds(), kind, length, header, buf);
}

namespace {

uint8_t g_file_buf[kCnvFileBuffer];  // the converter's one chunk buffer

// Converts in chunk by chunk into out at the same offsets (out may be in).
void convert_stream(const ByteLayout& layout, FILE* in, FILE* out, bool report) {
  const int64_t rsize = layout.record_size;
  auto whole = [rsize](int64_t room) { return rsize > 0 ? room / rsize * rsize : room; };
  int64_t first = layout.header_size + whole(kCnvFileBuffer - layout.header_size);
  int64_t later = whole(kCnvFileBuffer);
  if (first <= 0) first = kCnvFileBuffer;  // records larger than the buffer: plain chunks
  if (later <= 0) later = kCnvFileBuffer;
  int64_t offset = 0;
  for (bool head = true;; head = false) {
    const int64_t size = head ? first : later;
    if (fseeko(in, offset, SEEK_SET) != 0) break;
    const size_t n = fread(g_file_buf, 1, static_cast<size_t>(size), in);
    if (report) af_trace("RET=[%d] [%d]\n", static_cast<int>(n), static_cast<int>(size));
    if (n == 0) break;
    cnv_swap(head ? 1 : 0, g_file_buf, &layout, static_cast<int32_t>(n));
    if (fseeko(out, offset, SEEK_SET) != 0 || fwrite(g_file_buf, 1, n, out) != n) break;
    if (static_cast<int64_t>(n) < size) break;
    offset += static_cast<int64_t>(n);
  }
  fflush(out);
}

const ByteLayout* layout_for_file(int layout) {
  const LayoutSet& set = cnv_layouts();
  if (layout < 0 || layout >= set.count) return nullptr;
  const ByteLayout* l = &set.layouts[layout];
  if (l->header_size > kCnvFileBuffer || l->header_size < 0) {
    af_trace("Convert Error !!( File Hedder too Large )\n");
    return nullptr;
  }
  return l;
}

}  // namespace

int cnv_file_in_place(int layout) {
  const ByteLayout* l = layout_for_file(layout);
  if (!l) return -1;
  FILE* f = plat::file_open(l->file_name, "r+b");
  if (!f) {
    af_trace("File Open Error !!\n");
    return 1;
  }
  convert_stream(*l, f, f, false);
  fclose(f);
  return 0;
}

int cnv_file_copy(int layout, const char* source_dir, const char* target_dir) {
  const ByteLayout* l = layout_for_file(layout);
  if (!l || !source_dir || !target_dir) return -1;
  const std::string src = std::string(source_dir) + "/" + l->file_name;
  const std::string dst = std::string(target_dir) + "/" + l->file_name;
  FILE* in = plat::file_open(src, "r+b");
  if (!in) {
    af_trace("File Open Error (read)!!\n");
    return 1;
  }
  FILE* out = plat::file_open(dst, "w+b");
  if (!out) {
    af_trace("File Open Error (write)!!\n");
    fclose(in);
    return 1;
  }
  convert_stream(*l, in, out, true);
  fclose(out);
  fclose(in);
  return 0;
}

int cnv_all_in_place() {
  for (int i = 0; i < cnv_layouts().count; ++i) cnv_file_in_place(i);
  return 0;
}

int cnv_all_copy(const char* source_dir, const char* target_dir) {
  for (int i = 0; i < cnv_layouts().count; ++i) cnv_file_copy(i, source_dir, target_dir);
  return 0;
}
