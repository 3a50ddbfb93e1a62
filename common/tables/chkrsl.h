// Check result CHKRSL (table 83): one finding of a data check. The input program's check
// rebuilds the table; the recognition and calculation programs append findings of the same
// layout.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kChkrslGroup = 64;
constexpr int kChkrslLocation = 96;

struct ChkrslRecord {
  int16_t code;                     // message code; 0 stands for a check without findings
  int16_t x_no;                     // X position number (0 without position)
  int16_t y_no;                     // Y position number
  int16_t level;                    // plan level index, 0 the lowest
  uint8_t severity;                 // 1 light, 2 heavy (an error), 3 outside the method's scope
  uint8_t category;                 // member category, 0 other
  int16_t number;                   // list or master concerned (1-based)
  float value;                      // angle of a building-shape finding, else 0
  char group[kChkrslGroup];         // name of the check group
  char location[kChkrslLocation];   // location text, empty without position
};

static_assert(sizeof(ChkrslRecord) == 176);
static_assert(offsetof(ChkrslRecord, code) == 0);
static_assert(offsetof(ChkrslRecord, x_no) == 2);
static_assert(offsetof(ChkrslRecord, y_no) == 4);
static_assert(offsetof(ChkrslRecord, level) == 6);
static_assert(offsetof(ChkrslRecord, severity) == 8);
static_assert(offsetof(ChkrslRecord, category) == 9);
static_assert(offsetof(ChkrslRecord, number) == 10);
static_assert(offsetof(ChkrslRecord, value) == 12);
static_assert(offsetof(ChkrslRecord, group) == 16);
static_assert(offsetof(ChkrslRecord, location) == 80);
