// Foundation settings FTKYOPI: one record of project-wide footing and pile settings. Written
// by the input program; the foundation step forces the master-set selector to 1.
#pragma once

#include <cstddef>
#include <cstdint>

struct FtkyopiRecord {
  float area_load;              // default area load of footings
  float depth_df;               // default embedment depth, m; also the depth of the pile head
  float unit_weight;            // default unit weight
  float slab_pressure_factor;   // contact-pressure factor of the mat slab check (below 0.00001: 1.2)
  float shear_factor;           // shear magnification of pile sections
  float slab_bar_centre;        // distance to the bar centre of the mat slab, cm
  float value24;
  int16_t slab_concrete;        // concrete master number of the mat slab
  int16_t slab_bar_master;      // bar master number of the mat slab
  uint8_t bar_sizes[2];         // bar diameter numbers
  uint8_t reserved34[3];
  uint8_t pile_section_mode3;   // 1 = the pile section step runs its third mode
  uint8_t reserved38[6];
  uint8_t tip_n_limit;          // 2: tip N limit 60, else 50
  uint8_t reserved45[3];
  uint8_t raised_tension;       // 1 = raised bending-tension limit of prestressed piles
  uint8_t reserved49[2];
  uint8_t master_set;           // 0 the 1991 master set, 1 the 2001 set
  uint8_t mat_uplift;           // uplift switch of the mat foundation
  uint8_t slab_bar1;            // first bar diameter number of the mat slab (0: D10)
  uint8_t slab_bar2;            // second bar diameter number of the mat slab (0: one size only)
  uint8_t slab_max_pitch_cm;    // largest bar pitch of the mat slab, cm (0: 200 mm)
  float footing_values[2];      // copied into the spread-footing design record
  uint8_t reserved64[320];
};

static_assert(sizeof(FtkyopiRecord) == 384);
static_assert(offsetof(FtkyopiRecord, area_load) == 0);
static_assert(offsetof(FtkyopiRecord, depth_df) == 4);
static_assert(offsetof(FtkyopiRecord, unit_weight) == 8);
static_assert(offsetof(FtkyopiRecord, slab_pressure_factor) == 12);
static_assert(offsetof(FtkyopiRecord, shear_factor) == 16);
static_assert(offsetof(FtkyopiRecord, slab_bar_centre) == 20);
static_assert(offsetof(FtkyopiRecord, value24) == 24);
static_assert(offsetof(FtkyopiRecord, slab_concrete) == 28);
static_assert(offsetof(FtkyopiRecord, bar_sizes) == 32);
static_assert(offsetof(FtkyopiRecord, slab_bar_master) == 30);
static_assert(offsetof(FtkyopiRecord, pile_section_mode3) == 37);
static_assert(offsetof(FtkyopiRecord, tip_n_limit) == 44);
static_assert(offsetof(FtkyopiRecord, raised_tension) == 48);
static_assert(offsetof(FtkyopiRecord, master_set) == 51);
static_assert(offsetof(FtkyopiRecord, mat_uplift) == 52);
static_assert(offsetof(FtkyopiRecord, slab_bar1) == 53);
static_assert(offsetof(FtkyopiRecord, slab_bar2) == 54);
static_assert(offsetof(FtkyopiRecord, slab_max_pitch_cm) == 55);
static_assert(offsetof(FtkyopiRecord, footing_values) == 56);
