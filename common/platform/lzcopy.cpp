// Copy with expansion: the SZDD format of the classic compress tool (LZSS over a 4096-byte
// ring) is expanded while copying; any other file is copied byte for byte.
#include "common/platform/lzcopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/platform/fault.h"
#include "common/platform/files.h"

namespace plat {

namespace {

constexpr uint8_t kLzcopyMagic[8] = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr size_t kMagicSize = sizeof kLzcopyMagic;
constexpr size_t kHeaderSize = 14;  // magic, method, last name character, length (LE32)
constexpr uint8_t kMethodA = 'A';
constexpr size_t kRingSize = 4096;
constexpr size_t kRingMask = kRingSize - 1;
constexpr size_t kRingStart = kRingSize - 16;
constexpr uint8_t kRingFill = 0x20;
constexpr size_t kMinMatch = 3;
constexpr size_t kMaxMatch = kMinMatch + 15;
// The most one flag byte and its eight two-byte references can give: 17 bytes in, 144 out.
constexpr uint64_t kGroupIn = 1 + 8 * 2;
constexpr uint64_t kGroupOut = 8 * kMaxMatch;
constexpr size_t kCopyChunk = 32768;
constexpr int kTempTries = 100;       // temporary names tried beside a target
constexpr mode_t kNewFileMode = 0644;

unsigned g_temp_serial = 0;

enum class Kind { Plain, Szdd };

// Looks at the first bytes of a source: plain (no magic), SZDD with its expanded length,
// or an error for a truncated header or another method.
int parse_header(const uint8_t* p, size_t n, Kind* kind, uint32_t* length) {
  if (n < kMagicSize || memcmp(p, kLzcopyMagic, kMagicSize) != 0) {
    *kind = Kind::Plain;
    return 0;
  }
  if (n < kHeaderSize) return LZ_READ;
  if (p[8] != kMethodA) return LZ_UNKNOWNALG;
  *kind = Kind::Szdd;
  *length = static_cast<uint32_t>(p[10]) | static_cast<uint32_t>(p[11]) << 8 |
            static_cast<uint32_t>(p[12]) << 16 | static_cast<uint32_t>(p[13]) << 24;
  return 0;
}

// The largest expansion that compressed bytes can give; a header that promises more is
// damaged, and its length must not size a buffer.
uint64_t max_expanded(uint64_t compressed) { return (compressed / kGroupIn + 1) * kGroupOut; }

// Byte sources and sinks of the expander: get() gives 0-255, or -1 at the end or on a read
// error (then failed() is true); put() is false when the byte cannot be written.
struct MemIn {
  const uint8_t* p;
  size_t n;
  size_t at = 0;
  int get() { return at < n ? p[at++] : -1; }
  bool failed() const { return false; }
};

struct FileIn {
  FILE* f;
  int get() { return getc(f); }
  bool failed() const { return ferror(f) != 0; }
};

struct StringOut {
  std::string& s;
  bool put(uint8_t c) {
    s.push_back(static_cast<char>(c));
    return true;
  }
};

struct FileOut {
  FILE* f;
  bool put(uint8_t c) { return putc(c, f) != EOF; }
};

// Expands an LZSS stream (after the header) that must give exactly length bytes. Output is
// checked against length as it grows, so damaged data can neither run on nor fall short.
template <class In, class Out>
int lzss_expand(In& in, Out& out, uint32_t length) {
  uint8_t ring[kRingSize];
  memset(ring, kRingFill, sizeof ring);
  size_t pos = kRingStart;
  uint64_t produced = 0;
  auto emit = [&](uint8_t c) -> int {
    if (produced == length) return LZ_READ;  // more output than the header says
    if (!out.put(c)) return LZ_WRITE;
    ring[pos] = c;
    pos = (pos + 1) & kRingMask;
    produced++;
    return 0;
  };
  for (;;) {
    int flags = in.get();
    if (flags < 0) break;
    for (int bit = 0; bit < 8; bit++) {
      int b0 = in.get();
      if (b0 < 0) goto end;  // the stream may end after any whole item
      if (flags & (1 << bit)) {
        if (int r = emit(static_cast<uint8_t>(b0))) return r;
        continue;
      }
      int b1 = in.get();
      if (b1 < 0) return LZ_READ;  // half a reference
      size_t from = static_cast<size_t>(b0) | (static_cast<size_t>(b1 & 0xF0) << 4);
      size_t len = static_cast<size_t>(b1 & 0x0F) + kMinMatch;
      for (size_t k = 0; k < len; k++)
        if (int r = emit(ring[(from + k) & kRingMask])) return r;
    }
  }
end:
  if (in.failed() || produced != length) return LZ_READ;
  return 0;
}

// Copies the bytes already read (head) and the rest of in to out; the size written or an error.
int64_t copy_plain(const uint8_t* head, size_t head_len, FILE* in, FILE* out) {
  if (head_len && (!fault_point(FaultCall::write) || fwrite(head, 1, head_len, out) != head_len)) return LZ_WRITE;
  int64_t total = static_cast<int64_t>(head_len);
  static_assert(kCopyChunk <= 65536, "the copy buffer lives on the stack");
  uint8_t buf[kCopyChunk];
  for (;;) {
    size_t n = fread(buf, 1, sizeof buf, in);
    if (n && (!fault_point(FaultCall::write) || fwrite(buf, 1, n, out) != n)) return LZ_WRITE;
    total += static_cast<int64_t>(n);
    if (n < sizeof buf) break;
  }
  if (ferror(in)) return LZ_READ;
  return total;
}

// True when the native path names the file open as f (a copy onto itself would truncate
// its own source).
bool same_file(FILE* f, const std::string& native) {
  struct stat a, b;
  return fstat(fileno(f), &a) == 0 && stat(native.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

// Where a copy writes: a regular target (or a new one) is written under a temporary name
// beside it and renamed over it only when the copy is whole, so a failed copy leaves the old
// target, or none, never a part. A target that is a device or pipe is written in place. A
// target that is a link stays one: the file it names is replaced.
struct Target {
  std::string path;  // native path of the file to replace
  std::string temp;  // the temporary name, empty when writing in place
  FILE* f = nullptr;

  bool open(const std::string& native) {
    path = native;
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
      if (char* real = realpath(path.c_str(), nullptr)) {
        path = real;
        free(real);
      }
    }
    const bool exists = stat(path.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return false;
    if (exists && !S_ISREG(st.st_mode)) {
      f = fopen(path.c_str(), "wbe");
      return f != nullptr;
    }
    for (int i = 0; i < kTempTries && !f; ++i) {
      temp = path + ".lz" + std::to_string(getpid()) + "-" + std::to_string(g_temp_serial++);
      int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
      if (fd < 0) {
        if (errno != EEXIST) break;
        continue;
      }
      if (exists) fchmod(fd, st.st_mode & 07777);  // the replaced file's mode stays
      f = fdopen(fd, "wb");
      if (!f) {
        ::close(fd);
        unlink(temp.c_str());
        break;
      }
    }
    if (!f) temp.clear();
    return f != nullptr;
  }

  // Closes the file and, when ok, puts it in the target's place; false when the close or the
  // rename fails. A copy that is not whole takes its temporary file away.
  bool finish(bool ok) {
    ok = fclose(f) == 0 && ok;  // a full disk shows on the last flush
    f = nullptr;
    if (temp.empty()) return ok;
    if (ok) ok = fault_point(FaultCall::rename) && rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
  }
};

}  // namespace

int64_t lz_copy(std::string_view src, std::string_view dst) {
  if (src.empty() || dst.empty()) return LZ_BAD_VALUE;
  FILE* in = file_open(src, "rb");
  if (!in) return LZ_BAD_INHANDLE;
  // The header is judged before the target is created, so that a source that cannot be
  // expanded at all leaves the target as it was.
  uint8_t head[kHeaderSize];
  size_t got = fread(head, 1, sizeof head, in);
  Kind kind = Kind::Plain;
  uint32_t length = 0;
  int r = ferror(in) ? LZ_READ : parse_header(head, got, &kind, &length);
  if (r == 0 && kind == Kind::Szdd) {
    struct stat st;
    if (fstat(fileno(in), &st) == 0 && S_ISREG(st.st_mode) &&
        length > max_expanded(static_cast<uint64_t>(st.st_size) - kHeaderSize))
      r = LZ_READ;
  }
  if (r == 0 && same_file(in, map_path(dst))) r = LZ_BAD_VALUE;
  if (r != 0) {
    fclose(in);
    return r;
  }
  Target target;
  if (!target.open(map_path(dst))) {
    fclose(in);
    return LZ_BAD_OUTHANDLE;
  }
  FILE* out = target.f;
  int64_t result;
  if (kind == Kind::Szdd) {
    FileIn fi{in};
    FileOut fo{out};
    int e = lzss_expand(fi, fo, length);
    result = e ? e : static_cast<int64_t>(length);
  } else {
    result = copy_plain(head, got, in, out);
  }
  fclose(in);
  if (!target.finish(result >= 0) && result >= 0) result = LZ_WRITE;
  return result;
}

int lz_expand(const uint8_t* data, size_t size, std::string& out) {
  out.clear();
  if (!data && size) return LZ_BAD_VALUE;
  try {
    Kind kind = Kind::Plain;
    uint32_t length = 0;
    if (int r = parse_header(data, size, &kind, &length)) return r;
    if (kind == Kind::Plain) {
      out.assign(reinterpret_cast<const char*>(data), size);
      return 0;
    }
    if (length > max_expanded(size - kHeaderSize)) return LZ_READ;
    out.reserve(length);
    MemIn in{data + kHeaderSize, size - kHeaderSize};
    StringOut so{out};
    int r = lzss_expand(in, so, length);
    if (r) out.clear();
    return r;
  } catch (const std::bad_alloc&) {
    out.clear();
    return LZ_GLOBALLOC;
  }
}

}  // namespace plat
