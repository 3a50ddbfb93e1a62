// Foundation points FTOUTP: one record per foundation member piece with a footing list, made
// by the foundation step and updated by its pile and footing routines. SI values in the
// table; t and m while the foundation step holds it converted.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFtoutpTorsionValues = 17;   // floats 56..120 of the torsion check's footing values
constexpr int kFtoutpTorsionResults = 40;  // floats 496..652 of the torsion check's results
// Byte offset of the torsion value that holds the closest pitch (mm) the cap's stirrups can
// be laid at: a needed pitch below it is NG.
constexpr int kFtoutpTorsionLeastPitch = 80;
// Byte offsets of the torsion values that show how the torsion is formed, T = n (M + e Q):
// the lever arm e of the pile-head shear (m, D/2 - cover) and the piles n in X and in Y.
constexpr int kFtoutpTorsionLever = 84;
constexpr int kFtoutpTorsionPiles = 88;
// Byte offset of the torsion value that holds the footing's cover (m) the check took: with the
// bar centre a at 56 it gives the bars' depth dt = cover + a of j = 7/8 (D - dt), and with D the
// lever arm e = D/2 - cover, so the page can show the one figure both come from.
constexpr int kFtoutpTorsionCover = 96;

struct FtoutpRecord {
  char list_name[8];            // name of the load-concentration list
  uint8_t reserved8[4];
  char list_name2[8];           // the same name
  uint8_t reserved20[4];
  float area_load;              // surcharge of the footing
  float depth_df;               // embedment depth Df, m
  float unit_weight;            // unit weight
  float n_long;                 // long-term axial force N
  float seismic1[2];            // first seismic axial force, X and Y
  uint8_t reserved48[8];
  float torsion_values[kFtoutpTorsionValues];  // footing values of the pile-cap torsion check
  uint8_t reserved124[112];
  int16_t ground_group;         // always 0: no boring data
  int16_t pile_list;            // 1-based FTPIL record and cgrp entry
  int16_t check_set;            // check-set number
  int16_t pile_count_list;      // 1-based FTPIND record
  int16_t pile_length_list;     // 0
  uint8_t reserved246[2];
  int16_t skihon_rec;           // S_KIHON / FTVERP record number of the point
  int16_t check_rec;            // check record number
  int16_t psan_rec;             // K_PSAN record number of the point
  int16_t section_check_rec;    // check record number of the section check
  int32_t ssui_rec;             // FTS_SUI record number; footing routines read its low 16 bits
  uint8_t reserved260[6];
  int16_t zero266;              // 0
  int16_t kslist_rec;           // 1-based KSLIST record
  uint8_t reserved270[64];
  uint8_t torsion_codes[4];     // footing codes of the torsion check
  uint8_t reserved338[3];
  uint8_t adjacent_site;        // adjacent-site flag, from the list
  uint8_t reserved342[2];
  int32_t pile_point;           // 1 for a pile point
  uint8_t reserved348[8];
  float seismic2[2];            // second seismic axial force, X and Y
  int8_t line;                  // grid line index of the point
  uint8_t position;             // position along that line, from 1
  uint8_t reserved366[129];
  uint8_t runs_y;               // 1 for a piece running in Y
  float torsion_results[kFtoutpTorsionResults];  // results of the torsion check
  int16_t beam_list[2];         // the two int16 fields at 12 and 14 of the segment's beam list
};

static_assert(sizeof(FtoutpRecord) == 660);
static_assert(offsetof(FtoutpRecord, list_name) == 0);
static_assert(offsetof(FtoutpRecord, list_name2) == 12);
static_assert(offsetof(FtoutpRecord, area_load) == 24);
static_assert(offsetof(FtoutpRecord, depth_df) == 28);
static_assert(offsetof(FtoutpRecord, unit_weight) == 32);
static_assert(offsetof(FtoutpRecord, n_long) == 36);
static_assert(offsetof(FtoutpRecord, seismic1) == 40);
static_assert(offsetof(FtoutpRecord, torsion_values) == 56);
static_assert(offsetof(FtoutpRecord, ground_group) == 236);
static_assert(offsetof(FtoutpRecord, pile_list) == 238);
static_assert(offsetof(FtoutpRecord, check_set) == 240);
static_assert(offsetof(FtoutpRecord, pile_count_list) == 242);
static_assert(offsetof(FtoutpRecord, pile_length_list) == 244);
static_assert(offsetof(FtoutpRecord, skihon_rec) == 248);
static_assert(offsetof(FtoutpRecord, check_rec) == 250);
static_assert(offsetof(FtoutpRecord, psan_rec) == 252);
static_assert(offsetof(FtoutpRecord, section_check_rec) == 254);
static_assert(offsetof(FtoutpRecord, ssui_rec) == 256);
static_assert(offsetof(FtoutpRecord, zero266) == 266);
static_assert(offsetof(FtoutpRecord, kslist_rec) == 268);
static_assert(offsetof(FtoutpRecord, torsion_codes) == 334);
static_assert(offsetof(FtoutpRecord, adjacent_site) == 341);
static_assert(offsetof(FtoutpRecord, pile_point) == 344);
static_assert(offsetof(FtoutpRecord, seismic2) == 356);
static_assert(offsetof(FtoutpRecord, line) == 364);
static_assert(offsetof(FtoutpRecord, position) == 365);
static_assert(offsetof(FtoutpRecord, runs_y) == 495);
static_assert(offsetof(FtoutpRecord, torsion_results) == 496);
static_assert(offsetof(FtoutpRecord, beam_list) == 656);
