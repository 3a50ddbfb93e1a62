// Pile response along the depth FTSIGX (and FTSIGY, the same layout): one record per pile
// point, direction and slot, four slots per point and direction, with up to 130 depth points.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFtsigNodes = 130;

struct FtsigNode {
  float depth;         // m
  float displacement;  // cm
  float rotation;      // rad
  float moment;        // t m
  float shear;         // t
  float reserved[4];
};

struct FtsigRecord {
  int16_t node_count;  // 130 as written; a reader clamps it to kFtsigNodes
  int16_t reserved2;
  float length;        // depth of the pile's deepest point, m
  FtsigNode nodes[kFtsigNodes];
};

static_assert(sizeof(FtsigNode) == 36);
static_assert(offsetof(FtsigNode, moment) == 12);
static_assert(offsetof(FtsigNode, shear) == 16);
static_assert(sizeof(FtsigRecord) == 4688);
static_assert(offsetof(FtsigRecord, node_count) == 0);
static_assert(offsetof(FtsigRecord, length) == 4);
static_assert(offsetof(FtsigRecord, nodes) == 8);

using FtsigxRecord = FtsigRecord;
