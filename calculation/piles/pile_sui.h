// The work record of one pile point shared by the horizontal-resistance step and the pile
// section design: the point's numbers, section values, its FTS_SUI record, depth buffers,
// material records and PRC sections, one slot per pile kind (slots 0..2 design, 3 check).
#pragma once

#include <cstdint>

#include "calculation/piles/pile_material.h"
#include "calculation/piles/sections/pilesec_prc.h"
#include "common/tables/fts_sui.h"
#include "common/tables/ftsigx.h"
#include "common/tables/k_psan.h"

constexpr int kSuiSlots = 4;

struct PileSuiWork {
  int32_t skihon_rec = 0;          // S_KIHON record number of the point (FTOUTP 248)
  int32_t check_rec = 0;           // check-set record number (FTOUTP 250)
  int32_t kinds = 0;               // pile kinds of the list (design) or 1 (check)
  int32_t list_group = 0;          // pile-list group number (FTOUTP 238)
  int32_t ground_group = 0;        // always 0
  int32_t pile_list = 0;           // 1-based FTPIL record
  int32_t ground_list = 0;         // always 0
  int32_t length_list = 0;         // pile-length list number (FTOUTP 244)
  int32_t count_list = 0;          // pile-count list number (FTOUTP 242)
  double ts[kSuiSlots] = {};       // steel thickness of an SC pile
  double t[kSuiSlots] = {};        // wall thickness
  double area[2][kSuiSlots] = {};  // per direction and slot
  double inertia[2][kSuiSlots] = {};
  double corrosion_out[kSuiSlots] = {};
  double corrosion_in[kSuiSlots] = {};
  double head_depth = 0;           // depth of the pile head, cm
  double n_long[kSuiSlots] = {};   // long-term design axial force
  double n_seismic[kSuiSlots] = {};  // seismic design axial force
  FtsSuiRecord fts_sui{};          // the point's FTS_SUI record
  double layer_d[kSuiSlots] = {};  // the multi-layer check set: diameters, mm
  double layer_t[kSuiSlots] = {};  // and thicknesses, mm
  FtsigRecord depth[kSuiSlots]{};  // one depth table per slot
  PileMaterialRecord mat[kSuiSlots]{};
  double ec[kSuiSlots] = {};       // concrete modulus of the diameter row, t/cm2
  double e2[kSuiSlots] = {};       // second modulus of the diameter row, t/cm2
  double k_head[kSuiSlots] = {};   // head stiffness K n
  KPsanRecord design{};            // section design result of the point (K_PSAN layout)
  KPsanRecord check{};             // section check result (check and multi-layer runs)
  int32_t psan_no = 0;             // K_PSAN record number of the point, 1-based; 0 none
  int32_t check_no = 0;            // check record number, 1-based; 0 none
  int32_t check_set = 0;           // check-set number (FTOUTP 240)
  int32_t end_condition = 0;
  PrcSectionRecord prc[kSuiSlots]{};
};

// Fills prc[slot] of the work record for a PRC pile (the list's pile type of the kind is 7):
// the section from the slot's diameter and thickness (mode 3: the multi-layer set), the
// pile list's diameter row and the pile master entry of the master set the foundation
// settings choose; the steel from the PRC steel table. A diameter the table does not hold
// gets no steel and a progress line. Indexes are 0-based (list_no 1-based); any of them
// outside the data leaves the record alone and returns -1; else 0.
int pilesec_prc_prepare(PileSuiWork& w, int mode, int slot, int direction, int mat_slot, int guideline, int list_no,
                        int type, int kind, int dia_row, int entry);
