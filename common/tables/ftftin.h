// Footing list FTFTIN: the footing dimensions, loads and reinforcement the user gives for a
// group of foundation points. Written by the input program.
#pragma once

#include <cstddef>
#include <cstdint>

struct FtftinRecord {
  char name[8];           // list name, not necessarily NUL-terminated
  uint8_t reserved8[4];
  float area_load;        // area load on the footing, kN/m2
  float depth_df;         // embedment depth, m
  float unit_weight;      // unit weight of footing and soil, kN/m3
  float pressure_factor;  // contact-pressure factor
  float bar_centre;       // distance to the bar centre, cm
  float cover;            // m
  float length_x;         // footing length in X, m
  float length_y;         // footing length in Y, m
  float depth;            // footing depth, m
  float projection;       // projection from the column face, m
  uint8_t reserved52[124];
  int16_t concrete;       // 1-based MCONC record
  int16_t bar_master;     // 1-based MTETSU record
  uint8_t reserved180[128];
  uint8_t bar_size;       // bar size code
  uint8_t bar_code2;      // second code (copied only)
  int8_t bar_count;
  uint8_t reserved311[129];
};

static_assert(sizeof(FtftinRecord) == 440);
static_assert(offsetof(FtftinRecord, name) == 0);
static_assert(offsetof(FtftinRecord, area_load) == 12);
static_assert(offsetof(FtftinRecord, depth_df) == 16);
static_assert(offsetof(FtftinRecord, unit_weight) == 20);
static_assert(offsetof(FtftinRecord, pressure_factor) == 24);
static_assert(offsetof(FtftinRecord, bar_centre) == 28);
static_assert(offsetof(FtftinRecord, cover) == 32);
static_assert(offsetof(FtftinRecord, length_x) == 36);
static_assert(offsetof(FtftinRecord, length_y) == 40);
static_assert(offsetof(FtftinRecord, depth) == 44);
static_assert(offsetof(FtftinRecord, projection) == 48);
static_assert(offsetof(FtftinRecord, concrete) == 176);
static_assert(offsetof(FtftinRecord, bar_master) == 178);
static_assert(offsetof(FtftinRecord, bar_size) == 308);
static_assert(offsetof(FtftinRecord, bar_code2) == 309);
static_assert(offsetof(FtftinRecord, bar_count) == 310);
