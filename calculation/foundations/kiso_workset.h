// Foundation work set: while the foundation step runs, every footing and pile record of the
// project lives here, the input tables read whole, one record per foundation point for each
// result table of the pile steps, and the two pile master sets. Every array keeps the size
// it was allocated with, so a reader checks an index from a file against it before use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/tables/fts_sui.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftoutp.h"
#include "common/tables/ftpil.h"
#include "common/tables/ftpind.h"
#include "common/tables/ftsigx.h"
#include "common/tables/ftverp.h"
#include "common/tables/k_psan.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/pile_master.h"
#include "common/tables/s_kihon.h"

constexpr int kKisoGroups = 20;          // horizontal-resistance groups of pile lists
constexpr int kKisoGroupLists = 1024;    // pile-list numbers one group can hold
constexpr int kKisoSigPerPoint = 4;      // FTSIGX / FTSIGY records per point

// A group of pile lists for the horizontal resistance.
struct PileListGroup {
  int16_t count;                     // pile lists in the group
  uint8_t reserved2[2];
  uint8_t lists[kKisoGroupLists];    // the group's pile-list numbers
  float values[2];                   // the group's horizontal force in X and Y
  int32_t in_use;
  uint8_t reserved1040[32];
};
static_assert(sizeof(PileListGroup) == 1072);
static_assert(offsetof(PileListGroup, count) == 0);
static_assert(offsetof(PileListGroup, lists) == 4);
static_assert(offsetof(PileListGroup, values) == 1028);
static_assert(offsetof(PileListGroup, in_use) == 1036);

// The group entry of a pile list: entry i has cg = i + 1.
struct PileListUse {
  uint8_t cg;
  uint8_t reserved1[3];
  int32_t in_use;
};
static_assert(sizeof(PileListUse) == 8);
static_assert(offsetof(PileListUse, cg) == 0);
static_assert(offsetof(PileListUse, in_use) == 4);

// Check record of the pile steps' check mode; the foundation step never runs that mode, so
// the record is only allocated and cleared.
struct PileCheckRecord {
  uint8_t bytes[96];
};
static_assert(sizeof(PileCheckRecord) == 96);

// Section-design work record of a point; its fields belong to the pile steps that use it.
struct PileDanRecord {
  uint8_t bytes[24];
};
static_assert(sizeof(PileDanRecord) == 24);

// Second settings record, filled by no step.
struct PileKyo2piRecord {
  uint8_t bytes[160];
};
static_assert(sizeof(PileKyo2piRecord) == 160);

struct FoundationWorkSet {
  std::vector<FtpilRecord> plst;        // FTPIL
  std::vector<FtpindRecord> pind;       // FTPIND
  std::vector<KslistRecord> kslst;      // KSLIST
  std::vector<KstRecord> kst;           // KST
  std::vector<FtoutpRecord> outp;       // one per point
  std::vector<PileListGroup> lbgrp;     // kKisoGroups
  std::vector<PileListUse> cgrp;        // one per FTPIL record
  std::vector<SKihonRecord> skihon;     // one per point
  std::vector<PileCheckRecord> kkihon;  // one per point
  std::vector<FtverpRecord> verp;       // one per point
  std::vector<KPsanRecord> psan;        // one per point
  std::vector<PileDanRecord> dan;       // one per point
  std::vector<FtsSuiRecord> ssui;       // one per point
  std::vector<FtsigRecord> sigx;        // kKisoSigPerPoint per point
  std::vector<FtsigRecord> sigy;        // kKisoSigPerPoint per point
  std::vector<FtkyopiRecord> kyopi;     // 1
  std::vector<PileKyo2piRecord> kyo2pi; // 1
  std::vector<PileMasterRecord> pmas;   // kPileGuidelines: the 1991 master set
  std::vector<PileMasterRecord> pmas2;  // kPileGuidelines: the 2001 master set
  int32_t points = 0;                   // foundation point count
};

// The one work set of the foundation step.
extern FoundationWorkSet zcmft;

// Releases every array of the work set and sets the point count to 0 (tests, and the
// release at the end of the foundation step).
void zcmft_reset();
