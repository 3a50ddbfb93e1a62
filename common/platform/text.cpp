// Text: Shift-JIS helpers and conversions to and from Unicode through iconv.
#include "common/platform/text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <mutex>

namespace plat {

std::string vsformat(const char* format, va_list ap) {
  va_list ap2;
  va_copy(ap2, ap);
  int n = vsnprintf(nullptr, 0, format, ap);
  std::string out;
  if (n > 0) {
    out.resize(static_cast<size_t>(n) + 1);
    vsnprintf(out.data(), out.size(), format, ap2);
    out.resize(static_cast<size_t>(n));
  }
  va_end(ap2);
  return out;
}

std::string sformat(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string out = vsformat(format, ap);
  va_end(ap);
  return out;
}

size_t sjis_cut_len(std::string_view s, size_t n) {
  size_t i = 0;
  while (i < s.size() && s[i] != '\0') {
    size_t len = sjis_char_len(s, i);
    if (i + len > n) break;  // never split a double-byte character
    i += len;
  }
  return i;
}

std::string sjis_cut(std::string_view s, size_t n) { return std::string(s.substr(0, sjis_cut_len(s, n))); }

size_t sjis_find(std::string_view s, char c, size_t from) {
  for (size_t i = from; i < s.size(); i += sjis_char_len(s, i))
    if (s[i] == c) return i;
  return std::string_view::npos;
}

std::string sjis_upper(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); i += sjis_char_len(out, i))
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  return out;
}

bool sjis_iequal(std::string_view a, std::string_view b) {
  return a.size() == b.size() && sjis_upper(a) == sjis_upper(b);
}

namespace {

// One converter per direction, opened once; iconv descriptors are not thread safe, so each
// use takes the lock (the programs are single-threaded; tests may not be).
struct Converter {
  iconv_t cd;
  std::mutex lock;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
};

Converter& converter(int which) {
  static Converter c932_u8("UTF-8", "CP932");
  static Converter u8_c932("CP932", "UTF-8");
  static Converter c932_u32("UTF-32LE", "CP932");
  static Converter u32_c932("CP932", "UTF-32LE");
  switch (which) {
    case 0: return c932_u8;
    case 1: return u8_c932;
    case 2: return c932_u32;
    default: return u32_c932;
  }
}

// Converts in bytes; an input character that does not convert is replaced by repl and
// skipped: skip(p, left) tells how many input bytes it takes (at least one).
template <class Skip>
std::string convert(int which, const char* in, size_t inlen, std::string_view repl, Skip skip, bool* ok) {
  Converter& c = converter(which);
  if (ok) *ok = true;
  std::string out;
  if (c.cd == reinterpret_cast<iconv_t>(-1)) {
    if (ok) *ok = false;
    return out;
  }
  // Between CP932 and UTF-8 (converters 0 and 1) ASCII stays as it is: most names and paths
  // need no converter.
  if ((which == 0 || which == 1) &&
      std::all_of(in, in + inlen, [](char ch) { return static_cast<unsigned char>(ch) < 0x80; })) {
    out.assign(in, inlen);
    return out;
  }
  std::lock_guard<std::mutex> guard(c.lock);
  iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in);
  size_t left = inlen;
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t r = iconv(c.cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      // EILSEQ or EINVAL: an unconvertible or incomplete character.
      if (ok) *ok = false;
      out.append(repl);
      size_t n = std::max<size_t>(1, std::min(left, skip(reinterpret_cast<const unsigned char*>(src))));
      src += n;
      left -= n;
      iconv(c.cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  return out;
}

size_t skip_byte(const unsigned char*) { return 1; }
size_t skip_utf8(const unsigned char* p) { return p[0] < 0xC0 ? 1 : p[0] < 0xE0 ? 2 : p[0] < 0xF0 ? 3 : 4; }
size_t skip_utf32(const unsigned char*) { return 4; }

}  // namespace

std::string cp932_to_utf8(std::string_view s, bool* ok) { return convert(0, s.data(), s.size(), "?", skip_byte, ok); }

std::string utf8_to_cp932(std::string_view s, bool* ok) { return convert(1, s.data(), s.size(), "?", skip_utf8, ok); }

std::u32string cp932_to_utf32(std::string_view s, bool* ok) {
  std::string bytes = convert(2, s.data(), s.size(), std::string_view("?\0\0\0", 4), skip_byte, ok);
  std::u32string out(bytes.size() / 4, U'\0');
  for (size_t i = 0; i < out.size(); i++) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 4 * i;
    out[i] = static_cast<char32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
  }
  return out;
}

std::string utf32_to_cp932(std::u32string_view s, bool* ok) {
  std::string bytes;
  bytes.reserve(s.size() * 4);
  for (char32_t c : s) {
    uint32_t v = static_cast<uint32_t>(c);
    for (int k = 0; k < 4; k++) bytes += static_cast<char>((v >> (8 * k)) & 0xFF);
  }
  return convert(3, bytes.data(), bytes.size(), "?", skip_utf32, ok);
}

}  // namespace plat
