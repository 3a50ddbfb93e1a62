// Foundation-girder list KMM: one record per foundation-beam list entry, named by the element
// pieces that lie on it. Written by the input program; the foundation step reads the span
// count, the two end lists and the factors.
#pragma once

#include <cstddef>
#include <cstdint>

struct KmmRecord {
  char name[8];              // list name, not necessarily NUL-terminated
  uint8_t reserved8[2];
  int16_t spans;             // span count n
  int16_t end_list[2];       // 1-based KSLIST records of the first and the second end
  float value16;
  float moment_factor[3];    // moment factors of the left end, the right end and the centre
  float head_factor[2];      // end factors of the pile-head moments (the sign selects the sharing)
  uint8_t flag40;            // yes/no setting of the list
  uint8_t reserved41[3];
  float height;              // height from the pile head to the beam axis, m
  uint8_t reserved48[24];
};

static_assert(sizeof(KmmRecord) == 72);
static_assert(offsetof(KmmRecord, name) == 0);
static_assert(offsetof(KmmRecord, spans) == 10);
static_assert(offsetof(KmmRecord, end_list) == 12);
static_assert(offsetof(KmmRecord, value16) == 16);
static_assert(offsetof(KmmRecord, moment_factor) == 20);
static_assert(offsetof(KmmRecord, head_factor) == 32);
static_assert(offsetof(KmmRecord, flag40) == 40);
static_assert(offsetof(KmmRecord, height) == 44);
