// Pile-count list FTPIND: the pile count of the points that use the list. Written by the
// input program.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int16_t kFtpindDesign = 99;  // the pile count is to be designed

struct FtpindRecord {
  int16_t pile_count;         // 1..9 the footing arrangements, or kFtpindDesign
  uint8_t reserved2[2];
  int16_t horizontal[2];      // piles resisting horizontally in X and Y, or kFtpindDesign
  uint8_t reserved8[36];
};

static_assert(sizeof(FtpindRecord) == 44);
static_assert(offsetof(FtpindRecord, pile_count) == 0);
static_assert(offsetof(FtpindRecord, horizontal) == 4);
