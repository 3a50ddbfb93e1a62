// Token readers of the installation's definition files (screen definitions, panel
// definitions, choosers): a quoted text, a number and a single character, each scanning at
// most kWvpScan characters from where it starts.
//
// None of the bytes they look for (quote, digits, '.', '-', blank, tab, comma, line feed)
// can be the second byte of a Shift-JIS character, so they scan byte by byte.
#pragma once

#include <cstdint>

constexpr int kWvpScan = 256;
constexpr int kWvpNumberSize = kWvpScan + 1;  // bytes of wvp_number_token's out

// Copies the characters between the first double quote and the next one on the same line
// into out (size bytes, NUL-terminated) and returns their count + 1: the next token is read
// from that many characters after text. -1 (out empty) when there is no opening quote, the
// line or the scan ends before the closing quote, or the text needs more than size - 1 bytes.
int16_t wvp_token(const char* text, char* out, int size);

// Skips characters up to a digit, '.' or '-'; from there collects every digit, '.' and '-'
// into out (kWvpNumberSize bytes) and passes over any other character, until a comma, blank,
// tab, NUL or line feed follows at least one collected character. Returns the position of
// that terminator (or where the line or the scan ended; out is then empty when nothing was
// collected). "12a3" reads as 123; '+' is never part of a number.
int16_t wvp_number_token(const char* text, char* out);

// The first character that is not a blank, tab or comma, into *out, and its position
// (*out is NUL when the line ends first). wvp_char_token_after gives the position after it.
int16_t wvp_char_token(const char* text, char* out);
int16_t wvp_char_token_after(const char* text, char* out);

// The quoted text at or after line[*pos] into out (size bytes, as wvp_token); *pos moves to
// its closing quote. False when wvp_token finds none.
bool wvp_read_quoted(const char* line, int* pos, char* out, int size);

// The next number of line from *pos on, read as a decimal number; *pos moves to its
// terminator. False when there is none.
bool wvp_read_number(const char* line, int* pos, double* value);
// The same, cut toward zero; false also when it lies outside the 32-bit range.
bool wvp_read_integer(const char* line, int* pos, int32_t* value);
