// Pile groups KST: the twenty horizontal-resistance groups, each a text of pile-list numbers
// ("3-5,8") and the group's horizontal forces. Written by the input program.
#pragma once

#include <cstddef>
#include <cstdint>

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
