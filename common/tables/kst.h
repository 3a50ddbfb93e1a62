// Pile groups KST: the twenty horizontal-resistance groups, each a text of pile-list numbers
// ("3-5,8") and the group's horizontal forces. Written by the input program.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

constexpr int kKstGroups = 20;
constexpr int kKstTextSize = 32;

struct KstRecord {
  char texts[kKstGroups][kKstTextSize];  // list numbers separated by commas or blanks, ranges with '-'
  float values[kKstGroups][2];           // the group's horizontal force in X and Y
  uint8_t reserved800[640];
};

static_assert(sizeof(KstRecord) == 1440);
static_assert(offsetof(KstRecord, texts) == 0);
static_assert(offsetof(KstRecord, values) == 640);

// Reads a group's text as the foundation step does: for each entry, a number ("5") or a range
// ("3-5"), take(first, last) with its first and last list number (digits capped at 1,000,000;
// a range without a first number starts at 0; one whose first is above its last names no list).
template <typename Take>
void kst_group_ranges(const char* text, Take take) {
  const int length = static_cast<int>(strnlen(text, kKstTextSize));
  long number = 0, first = 0;
  bool digits = false, range = false;
  for (int c = 0; c <= length; ++c) {
    const char ch = c < length ? text[c] : '\0';
    if (ch >= '0' && ch <= '9') {
      number = std::min(number * 10 + (ch - '0'), 1000000L);  // larger names no list
      digits = true;
    } else if (ch == '-') {
      first = digits ? number : 0;
      range = true;
      number = 0;
      digits = false;
    } else if (ch == ',' || ch == ' ' || ch == '\0') {
      if (digits) take(range ? first : number, number);
      number = 0;
      digits = false;
      range = false;
    }
  }
}
