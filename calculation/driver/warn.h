// Warning record: the one KW_WARN record of a run in memory, cleared stage by stage as the
// steps start, set by the steps, and written back at the end; and the text that the input
// and output programs show for each slot.
#pragma once

#include <cstdint>

#include "common/tables/kw_warn.h"

constexpr int kWarnTextSize = 80;  // bytes of one slot's text, its NUL included

// The text of every slot (empty for the slots no program uses).
extern const char kWarnTexts[kWarnSlots][kWarnTextSize];

struct WarnState {
  KwWarn record{};
  int16_t started = 0;  // the first stage start of this run has happened
  int16_t reclear = 0;  // the next stage start clears again without reading (bending return)
};

WarnState& warn_state();
// Record zero, both switches clear (tests).
void warn_reset();

// Start of a step of the stage code: the first start of a run reads the record and clears
// the slots of the code's stage and of every later stage; later starts do nothing unless the
// re-clear switch is set. Returns 0.
int warn_begin_step(int code);
// Sets the re-clear switch: the next stage start clears its stages again.
void warn_set_reclear();
// Writes record 0 of KW_WARN. Returns 0.
int warn_write();
// Flag 1 and the value (slots 52 and 53: the flag byte takes the value truncated, the value
// stays). Returns 0.
int warn_set(int slot, double value);
// Flag 0 and value 0. Returns 0.
int warn_clear(int slot);
// Flag 1, the slot's value, and second value 60 + index. Returns 0.
int warn_set2(int slot, double value, double second, int index);
// The slot's value, whatever its flag.
float warn_get(int slot);
