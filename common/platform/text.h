// Text: Shift-JIS (code page 932) in memory and in files, converted to Unicode only at the
// edges (glyphs, the desktop clipboard, the terminal, file names on disk).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// True when byte c starts a double-byte Shift-JIS character (0x81-0x9F, 0xE0-0xFC).
inline bool sjis_lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character at s[i]: 2 for a lead byte followed by a byte, else 1.
inline size_t sjis_char_len(std::string_view s, size_t i) {
  return (sjis_lead(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// The longest prefix of s of at most n bytes that does not split a double-byte character.
size_t sjis_cut_len(std::string_view s, size_t n);
std::string sjis_cut(std::string_view s, size_t n);

// Index of the first byte c at or after from, stepping over double-byte characters (whose
// trail byte may equal '\\' or '/'); npos when there is none.
size_t sjis_find(std::string_view s, char c, size_t from = 0);

// ASCII letters folded to upper case, double-byte characters left alone.
std::string sjis_upper(std::string_view s);
// Case-insensitive comparison of ASCII letters, double-byte characters compared exactly.
bool sjis_iequal(std::string_view a, std::string_view b);

// printf-style formatting into a string (Shift-JIS in, Shift-JIS out).
std::string sformat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string vsformat(const char* format, va_list ap);

// Conversions. Characters that do not convert become '?' (U+FFFD is not used, so that a
// round trip of valid text is exact); ok, when given, tells whether everything converted.
std::string cp932_to_utf8(std::string_view s, bool* ok = nullptr);
std::string utf8_to_cp932(std::string_view s, bool* ok = nullptr);
std::u32string cp932_to_utf32(std::string_view s, bool* ok = nullptr);
std::string utf32_to_cp932(std::u32string_view s, bool* ok = nullptr);

}  // namespace plat
