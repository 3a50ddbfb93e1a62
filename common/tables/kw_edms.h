// KW_EDMS (table 159): the result summary of a calculation run, one record, built by the
// input program from the warning record and the error lists and shown by the output program.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kEdmsStages = 8;

struct KwEdms {
  int16_t errors_8000;     // error-list entries with codes 8000 to 14999
  int16_t errors_1000;     // 1000 to 7999
  int16_t word4;
  int16_t errors_20000;    // 20000 to 21999
  int16_t word8;
  int16_t errors_15000;    // 15000 to 19999
  int16_t word12;
  int16_t errors_22000;    // 22000 to 22999
  int16_t unused16[8];
  int16_t warn_general;    // +32: set warnings among 0-4, 6-15, 21, 26, 58, 59
  int16_t warn_16_20;      // +34: among 16 to 20
  int16_t word36;
  int16_t warn_32;         // +38: among 32, 33, 34, 37, 55
  int16_t word40;
  int16_t warn_30_31;      // +42: among 30, 31
  int16_t word44;
  int16_t word46;
  int16_t warn_49;         // +48: among 49, 50, 56, 57
  int16_t unused50[7];
  int16_t warn5;           // +64: the NGs of no direction: 1 for warning 5 (the concrete), and
                           // on route 1 one for each storey over 3.5 m (warning 8)
  int16_t unused66[3];
  int16_t value22, value23;  // +72, +74
  int16_t no_wall[2];        // +76, +78: X, Y storeys without a bearing wall (warnings 27, 28)
  int16_t value24, value25;  // +80, +82
  int16_t value35, value36;  // +84, +86
  int16_t value40[4];        // +88 to +94: values of warnings 40 to 43
  int16_t sum_values;        // +96: values of the set warnings among 44, 51, 54, 56
  int16_t sum_seconds;       // +98: floats 62, 60, 61 of 44, 51, 54 and the value of 57
  uint8_t unused100[28];
  uint8_t stage[kEdmsStages];  // +128 to +135: 1 for each calculation stage reached
  uint8_t result_bits;         // +136: bit 0 warning 52 is 2, bit 1 warning 53 is 2
  uint8_t unused137[39];
};
static_assert(sizeof(KwEdms) == 176);
static_assert(offsetof(KwEdms, errors_1000) == 2);
static_assert(offsetof(KwEdms, errors_20000) == 6);
static_assert(offsetof(KwEdms, errors_15000) == 10);
static_assert(offsetof(KwEdms, errors_22000) == 14);
static_assert(offsetof(KwEdms, warn_general) == 32);
static_assert(offsetof(KwEdms, warn_16_20) == 34);
static_assert(offsetof(KwEdms, warn_32) == 38);
static_assert(offsetof(KwEdms, warn_30_31) == 42);
static_assert(offsetof(KwEdms, warn_49) == 48);
static_assert(offsetof(KwEdms, warn5) == 64);
static_assert(offsetof(KwEdms, value22) == 72);
static_assert(offsetof(KwEdms, no_wall) == 76);
static_assert(offsetof(KwEdms, value24) == 80);
static_assert(offsetof(KwEdms, value35) == 84);
static_assert(offsetof(KwEdms, value40) == 88);
static_assert(offsetof(KwEdms, sum_values) == 96);
static_assert(offsetof(KwEdms, sum_seconds) == 98);
static_assert(offsetof(KwEdms, stage) == 128);
static_assert(offsetof(KwEdms, result_bits) == 136);
