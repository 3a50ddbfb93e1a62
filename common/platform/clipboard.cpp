// Clipboard: the per-user store shared by the suite's processes, a small binary file that is
// replaced atomically, with a lock file that keeps writers from losing each other's formats.
#include "common/platform/clipboard.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "common/platform/files.h"

namespace plat {

namespace {

constexpr char kMagic[8] = {'V', 'R', 'T', 'C', 'L', 'I', 'P', '1'};
constexpr uint32_t kHasText = 1;
constexpr uint32_t kHasBitmap = 2;
constexpr uint32_t kMaxTextBytes = 16u << 20;
constexpr int32_t kMaxBitmapSide = 16384;
constexpr uint64_t kMaxBitmapPixels = 4096u * 4096u;
constexpr mode_t kStoreMode = 0600;  // the clipboard may hold anything the user copied

// The head of the store file; the text bytes follow, then width * height pixels of 4 bytes.
// Native (little-endian) order: the store never leaves the machine.
struct ClipHeader {
  char magic[8];
  uint32_t flags;     // kHasText, kHasBitmap
  uint32_t text_len;  // bytes of text, no NUL
  int32_t width;      // bitmap size, 0 without a bitmap
  int32_t height;
  uint32_t reserved[2];
};
static_assert(sizeof(ClipHeader) == 32);
static_assert(offsetof(ClipHeader, flags) == 8);
static_assert(offsetof(ClipHeader, text_len) == 12);
static_assert(offsetof(ClipHeader, width) == 16);
static_assert(offsetof(ClipHeader, height) == 20);
static_assert(std::endian::native == std::endian::little);

constexpr uint64_t kMaxStoreBytes = sizeof(ClipHeader) + kMaxTextBytes + kMaxBitmapPixels * 4;

struct Contents {
  std::optional<std::string> text;
  std::optional<ClipBitmap> bitmap;
};

bool bitmap_ok(int w, int h) {
  return w > 0 && h > 0 && w <= kMaxBitmapSide && h <= kMaxBitmapSide &&
         static_cast<uint64_t>(w) * static_cast<uint64_t>(h) <= kMaxBitmapPixels;
}

bool read_all(int fd, char* p, size_t n) {
  while (n > 0) {
    ssize_t r = ::read(fd, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= static_cast<size_t>(r);
  }
  return true;
}

bool write_all(int fd, const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// The store's contents; a missing, damaged or truncated store reads as an empty clipboard.
Contents read_store() {
  Contents c;
  // Non-blocking so that something other than a file in its place cannot hang the reader.
  int fd = ::open(clipboard_path().c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return c;
  struct stat st;
  std::string buf;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= static_cast<off_t>(sizeof(ClipHeader)) &&
            static_cast<uint64_t>(st.st_size) <= kMaxStoreBytes;
  if (ok) {
    buf.resize(static_cast<size_t>(st.st_size));
    ok = read_all(fd, buf.data(), buf.size());
  }
  ::close(fd);
  if (!ok) return c;

  ClipHeader h;
  memcpy(&h, buf.data(), sizeof h);
  if (memcmp(h.magic, kMagic, sizeof kMagic) != 0 || (h.flags & ~(kHasText | kHasBitmap)) != 0) return c;
  bool has_text = h.flags & kHasText, has_bitmap = h.flags & kHasBitmap;
  if (h.text_len > kMaxTextBytes || (!has_text && h.text_len != 0)) return c;
  uint64_t pixels = 0;
  if (has_bitmap) {
    if (!bitmap_ok(h.width, h.height)) return c;
    pixels = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
  } else if (h.width != 0 || h.height != 0) {
    return c;
  }
  if (sizeof h + h.text_len + pixels * 4 != buf.size()) return c;

  if (has_text) c.text = buf.substr(sizeof h, h.text_len);
  if (has_bitmap) {
    ClipBitmap b;
    b.width = h.width;
    b.height = h.height;
    b.pixels.resize(static_cast<size_t>(pixels));
    memcpy(b.pixels.data(), buf.data() + sizeof h + h.text_len, static_cast<size_t>(pixels) * 4);
    c.bitmap = std::move(b);
  }
  return c;
}

// Replaces the store by a new file: written under a temporary name (created 0600) in the same
// folder and renamed over it, so a reader sees the old or the new contents, never a part.
bool write_store(const Contents& c) {
  ClipHeader h{};
  memcpy(h.magic, kMagic, sizeof kMagic);
  std::string bytes;
  if (c.text) {
    h.flags |= kHasText;
    h.text_len = static_cast<uint32_t>(c.text->size());
  }
  if (c.bitmap) {
    h.flags |= kHasBitmap;
    h.width = c.bitmap->width;
    h.height = c.bitmap->height;
  }
  bytes.append(reinterpret_cast<const char*>(&h), sizeof h);
  if (c.text) bytes += *c.text;
  if (c.bitmap) bytes.append(reinterpret_cast<const char*>(c.bitmap->pixels.data()), c.bitmap->pixels.size() * 4);

  std::string path = clipboard_path();
  std::string tmp = path + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = fchmod(fd, kStoreMode) == 0 && write_all(fd, bytes.data(), bytes.size());
  ok = ::close(fd) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

// Holds the writers' lock for the life of the object. Without a lock file the write still
// goes ahead: the store's own replacement stays atomic, only a concurrent format may be lost.
class WriterLock {
 public:
  WriterLock() {
    fd_ = ::open((clipboard_path() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kStoreMode);
    if (fd_ >= 0)
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
  }
  ~WriterLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  WriterLock(const WriterLock&) = delete;
  WriterLock& operator=(const WriterLock&) = delete;

 private:
  int fd_ = -1;
};

// The folder of the store exists before a write (the root may not have been made yet).
void ensure_store_folder() {
  std::string path = clipboard_path();
  std::string dir = path.substr(0, path.rfind('/'));
  if (!dir.empty()) mkdir(dir.c_str(), 0755);
}

}  // namespace

std::string clipboard_path() {
  const char* run = getenv("XDG_RUNTIME_DIR");
  if (run && run[0] == '/') return std::string(run) + "/verta-clipboard";
  return verta_root() + "/clipboard";
}

std::optional<std::string> clipboard_get_text() { return read_store().text; }

std::optional<ClipBitmap> clipboard_get_bitmap() { return read_store().bitmap; }

bool clipboard_set_text(std::string_view text) {
  if (text.size() > kMaxTextBytes) return false;
  ensure_store_folder();
  WriterLock lock;
  Contents c;
  c.text = std::string(text);
  return write_store(c);
}

bool clipboard_add_text(std::string_view text) {
  if (text.size() > kMaxTextBytes) return false;
  ensure_store_folder();
  WriterLock lock;
  Contents c = read_store();
  c.text = std::string(text);
  return write_store(c);
}

bool clipboard_set_bitmap(const ClipBitmap& bmp) {
  if (!bitmap_ok(bmp.width, bmp.height) ||
      bmp.pixels.size() != static_cast<size_t>(bmp.width) * static_cast<size_t>(bmp.height))
    return false;
  ensure_store_folder();
  WriterLock lock;
  Contents c = read_store();
  c.bitmap = bmp;
  return write_store(c);
}

bool clipboard_empty() {
  ensure_store_folder();
  WriterLock lock;
  return write_store(Contents{});
}

namespace {

struct Desktop {
  DesktopClipboard system;
  std::optional<std::string> own;  // without a display
};

Desktop& desktop() {
  static Desktop d;
  return d;
}

}  // namespace

std::optional<std::string> desktop_clipboard_text() {
  const Desktop& d = desktop();
  return d.system.get ? d.system.get() : d.own;
}

bool desktop_clipboard_set_text(std::string_view text) {
  Desktop& d = desktop();
  if (d.system.set) return d.system.set(text);
  d.own = std::string(text);
  return true;
}

void desktop_clipboard_clear() { desktop().own.reset(); }

void set_desktop_clipboard(DesktopClipboard calls) { desktop().system = calls; }

}  // namespace plat
