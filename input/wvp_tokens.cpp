// Token readers of the definition files.
#include "input/wvp_tokens.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Scans a definition line from a given place for the next quoted text, number or single character.
// The token functions take a pointer and return a distance from it. The wvp_read functions build
// on two of them and keep a position in the line, so a caller gets successive fields by passing
// the same pos again. No state is held between calls.
bool number_char(char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; }
bool ends_number(char c) { return c == ',' || c == ' ' || c == '\t' || c == '\0' || c == '\n'; }
bool separator(char c) { return c == ' ' || c == '\t' || c == ','; }

}  // namespace

int16_t wvp_token(const char* text, char* out, int size) {
  if (size > 0) out[0] = '\0';
  int i = 0;
  while (i < kWvpScan && text[i] != '"') {
    if (text[i] == '\0' || text[i] == '\n') return -1;
    ++i;
  }
  if (i >= kWvpScan) return -1;
  const int start = ++i;
  while (i < kWvpScan && text[i] != '"') {
    if (text[i] == '\0' || text[i] == '\n') return -1;
    ++i;
  }
  if (i >= kWvpScan) return -1;
  const int length = i - start;
  // The NUL needs a byte too: with size 8, a text of 7 characters fits and one of 8 is refused.
  if (length >= size) return -1;
  std::memcpy(out, text + start, static_cast<size_t>(length));
  out[length] = '\0';
  return static_cast<int16_t>(length + 1);
}

int16_t wvp_number_token(const char* text, char* out) {
  int i = 0, n = 0;
  while (i < kWvpScan && text[i] != '\0' && !number_char(text[i])) ++i;
  while (i < kWvpScan) {
    const char c = text[i];
    if (n > 0 && ends_number(c)) break;
    if (c == '\0') break;
    if (number_char(c)) out[n++] = c;
    ++i;
  }
  out[n] = '\0';
  return static_cast<int16_t>(i);
}

int16_t wvp_char_token(const char* text, char* out) {
  int i = 0;
  while (i < kWvpScan && separator(text[i])) ++i;
  *out = i < kWvpScan ? text[i] : '\0';
  return static_cast<int16_t>(i);
}

int16_t wvp_char_token_after(const char* text, char* out) {
  const int16_t at = wvp_char_token(text, out);
  // At the end of the line the position stays on the NUL, so a further read does not start beyond
  // it.
  return static_cast<int16_t>(*out == '\0' ? at : at + 1);
}

bool wvp_read_number(const char* line, int* pos, double* value) {
  char digits[kWvpNumberSize];
  *pos += wvp_number_token(line + *pos, digits);
  if (digits[0] == '\0') return false;
  *value = std::atof(digits);
  return true;
}

bool wvp_read_integer(const char* line, int* pos, int32_t* value) {
  double v = 0;
  if (!wvp_read_number(line, pos, &v)) return false;
  v = std::trunc(v);
  // Tested before the cast, which is undefined outside the range. The fraction is already cut, so
  // 2147483647.5 passes as 2147483647.
  if (!(v >= -2147483648.0 && v <= 2147483647.0)) return false;
  *value = static_cast<int32_t>(v);
  return true;
}

bool wvp_read_quoted(const char* line, int* pos, char* out, int size) {
  const char* quote = std::strchr(line + *pos, '"');
  if (!quote) return false;
  // Starting at the quote itself makes n the offset of the closing one: in x "ab" read from 0, the
  // quote is at 2, n is 3 and *pos becomes 5.
  const int16_t n = wvp_token(quote, out, size);
  if (n < 0) return false;
  *pos = static_cast<int>(quote - line) + n;
  return true;
}
