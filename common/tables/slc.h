// SLC (table 74) and SLC2 (table 78): the slab pieces of the floor division, one per member
// face, appended in the order they are made. The plan view draws them.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kSlcPoints = 33;

struct SlcRecord {
  int16_t kind;                    // 1 the face of a girder-type member, 0 of a wall column
  int16_t count;                   // points in use; never more than kSlcPoints
  int32_t points[kSlcPoints][3];   // x, y, z in mm; zero after count
  uint8_t reserved400[4];
};
static_assert(sizeof(SlcRecord) == 404);
static_assert(offsetof(SlcRecord, count) == 2);
static_assert(offsetof(SlcRecord, points) == 4);
static_assert(offsetof(SlcRecord, reserved400) == 400);
