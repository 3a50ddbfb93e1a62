// OUT_MEMO (table 181): the output program's memo record, as far as the input program's
// data-version migration moves its fields.
#pragma once

#include <cstddef>
#include <cstdint>

struct OutMemo {
  uint8_t unused0[200];
  uint8_t old_a[4];   // +200, moved to +500 by the migration
  uint8_t old_b;      // +204, moved to +505
  uint8_t unused1[9];
  uint8_t old_c[9];   // +214, moved to +506
  uint8_t unused2[277];
  uint8_t field_a[4];  // +500
  uint8_t unused3;
  uint8_t field_b;     // +505
  uint8_t field_c[9];  // +506
  uint8_t unused4[237];
};
static_assert(sizeof(OutMemo) == 752);
static_assert(offsetof(OutMemo, old_a) == 200);
static_assert(offsetof(OutMemo, old_b) == 204);
static_assert(offsetof(OutMemo, old_c) == 214);
static_assert(offsetof(OutMemo, field_a) == 500);
static_assert(offsetof(OutMemo, field_b) == 505);
static_assert(offsetof(OutMemo, field_c) == 506);
