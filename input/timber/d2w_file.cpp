// Timber data file reader: bounded line and number reading over the bytes of a file.
#include "input/timber/d2w_file.h"

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "common/platform/files.h"
#include "common/platform/text.h"

namespace {

// Tested by hand so that the program's locale cannot change the result. NUL is not white space
// here: it stops skip_space, and the conversion that follows then fails on it.
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The C locale, so that a real's decimal point is '.' whatever the program set.
locale_t c_locale() {
  // Made once, at the first call, and kept for the rest of the program, so callers do not free it.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return loc;
}

// Text mode: a CR before an LF is part of the line end.
std::string text_mode(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Only the CR directly before an LF goes: "A\r\r\nB" becomes "A\r\nB", and a lone CR stays in
    // the text. tell() and remaining() therefore count converted bytes, not bytes of the file.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    out.push_back(bytes[i]);
  }
  return out;
}

}  // namespace

bool D2wFile::open(std::string_view winpath) {
  FILE* f = plat::file_open(winpath, "rb");
  if (!f) return false;
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  // Asked before fclose, because the stream cannot be queried afterwards. On failure open_bytes is
  // not reached, so the object keeps its earlier bytes and position.
  bool failed = std::ferror(f) != 0;  // a folder opens but does not read
  std::fclose(f);
  if (failed) return false;
  open_bytes(bytes);
  return true;
}

void D2wFile::open_bytes(std::string_view bytes) {
  data_ = text_mode(bytes);
  pos_ = 0;
}

bool D2wFile::read_line(std::string& text, int limit, bool* ended) {
  if (ended) *ended = false;
  text.clear();
  if (at_end()) return false;
  size_t end = data_.find('\n', pos_);
  bool has_end = end != std::string::npos;
  if (!has_end) end = data_.size();
  std::string_view line(data_.data() + pos_, end - pos_);
  // The position passes the whole line before the text is cut, so the next read starts on the next
  // line however small limit is. An empty line still returns true, with empty text.
  pos_ = has_end ? end + 1 : end;
  size_t cap = limit > 1 ? static_cast<size_t>(limit - 1) : 0;
  // Cut on a character boundary; a NUL inside the line ends the text as it would in a buffer.
  size_t keep = 0;
  // With limit 4 the cap is 3 bytes, so of a line of two-byte characters one is kept (2 bytes); a
  // second would need 4. A limit of 1 or less keeps nothing but still uses up the line.
  while (keep < line.size() && line[keep] != '\0') {
    size_t len = plat::sjis_char_len(line, keep);
    if (keep + len > cap) break;
    keep += len;
  }
  text.assign(line.substr(0, keep));
  if (ended) *ended = has_end;
  return true;
}

void D2wFile::skip_line() {
  size_t end = data_.find('\n', pos_);
  pos_ = end == std::string::npos ? data_.size() : end + 1;
}

void D2wFile::skip_space() {
  while (pos_ < data_.size() && is_space(data_[pos_])) ++pos_;
}

bool D2wFile::scan_int(int64_t& value) {
  skip_space();
  // The scan runs on a local position and pos_ moves only after a digit was found, so a sign with
  // no digit behind it, as in "-x", is not consumed.
  size_t p = pos_;
  bool negative = false;
  if (p < data_.size() && (data_[p] == '+' || data_[p] == '-')) negative = data_[p++] == '-';
  if (p >= data_.size() || !is_digit(data_[p])) return false;
  // Accumulate the magnitude as unsigned and clamp it to the 64-bit range of its sign.
  constexpr uint64_t kMaxPos = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
  // The negative range reaches one further: 9223372036854775808 against 9223372036854775807.
  const uint64_t limit = negative ? kMaxPos + 1 : kMaxPos;
  uint64_t mag = 0;
  for (; p < data_.size() && is_digit(data_[p]); ++p) {
    uint64_t digit = static_cast<uint64_t>(data_[p] - '0');
    // Tested before multiplying, so mag cannot wrap. For a positive value with mag at
    // 922337203685477580, a digit 7 passes and gives the limit exactly, while 8 is clamped. Once
    // clamped, mag stays at the limit and the remaining digits are only consumed.
    mag = (mag > (limit - digit) / 10) ? limit : mag * 10 + digit;
  }
  pos_ = p;
  // A magnitude of 2^63 has no positive int64_t, so it takes the minimum directly instead of being
  // cast and negated.
  if (negative)
    value = mag == kMaxPos + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(mag);
  else
    value = static_cast<int64_t>(mag);
  return true;
}

bool D2wFile::scan_real(double& value) {
  skip_space();
  if (at_end()) return false;
  const char* start = data_.c_str() + pos_;  // the string's own terminator ends the scan
  char* end = nullptr;
  // strtod_l also takes exponents, hexadecimal, "inf" and "nan", so a caller can receive a value
  // that is not finite.
  double v = strtod_l(start, &end, c_locale());
  if (end == start) return false;
  pos_ += static_cast<size_t>(end - start);
  value = v;
  return true;
}

// Casting a double outside the float range is undefined, so those values are caught first: 1e39
// gives infinity. NaN fails both comparisons and passes through the cast as NaN.
float d2w_to_float(double v) {
  if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

bool D2wScan::int_value(int64_t& v) {
  // Once a value has failed the file is not touched again, so its position stays at the text that
  // did not convert and the next D2wScan starts there.
  if (!ok_) return false;
  ok_ = f_.scan_int(v);
  count_ += ok_;
  return ok_;
}

bool D2wScan::real_value(double& v) {
  if (!ok_) return false;
  ok_ = f_.scan_real(v);
  count_ += ok_;
  return ok_;
}

D2wScan& D2wScan::hd(int16_t& v) {
  int64_t x;
  // Keeps the low 16 bits: 70000 is stored as 4464 and 65535 as -1.
  if (int_value(x)) v = static_cast<int16_t>(static_cast<uint16_t>(x));
  return *this;
}

D2wScan& D2wScan::hd(int32_t& cell) {
  int64_t x;
  if (int_value(x)) {
    // The high half of the cell survives, so its earlier content matters: reading -1 gives 65535
    // in a cell that held 0, and -1 in a cell that held -1.
    uint32_t bits = (static_cast<uint32_t>(cell) & 0xFFFF0000u) | static_cast<uint16_t>(x);
    cell = static_cast<int32_t>(bits);
  }
  return *this;
}

D2wScan& D2wScan::d(int32_t& v) {
  int64_t x;
  if (int_value(x)) v = static_cast<int32_t>(static_cast<uint32_t>(x));
  return *this;
}

D2wScan& D2wScan::g(float& v) {
  double x;
  if (real_value(x)) v = d2w_to_float(x);
  return *this;
}

D2wScan& D2wScan::lf(double& v) {
  double x;
  if (real_value(x)) v = x;
  return *this;
}

D2wScan& D2wScan::hd(int16_t* v, int n) {
  for (int k = 0; k < n; ++k) hd(v[k]);
  return *this;
}

D2wScan& D2wScan::hd(int32_t* cells, int n) {
  for (int k = 0; k < n; ++k) hd(cells[k]);
  return *this;
}

D2wScan& D2wScan::g(float* v, int n) {
  for (int k = 0; k < n; ++k) g(v[k]);
  return *this;
}

D2wScan& D2wScan::skip_hd(int n) {
  int64_t x;
  // Dropped values are converted like the others, so they add to count() and a bad one stops the
  // read.
  for (int k = 0; k < n; ++k) int_value(x);
  return *this;
}

// The width matters only when a value is stored; a dropped one is the same 64-bit conversion
// either way.
D2wScan& D2wScan::skip_d(int n) { return skip_hd(n); }

D2wScan& D2wScan::skip_g(int n) {
  double x;
  for (int k = 0; k < n; ++k) real_value(x);
  return *this;
}

D2wScan& D2wScan::nl() {
  // Blank lines and the leading blanks of the next text line are swallowed too. Without this call
  // a following read_line would return the rest of the current line.
  if (ok_) f_.skip_space();
  return *this;
}
