// Unit conversion of the foundation work set: the project tables hold SI values, the footing
// and pile computations work in gravitational units (t, t m, t/m2, kgf/cm2). Each routine
// converts one array of the work set in place. Direction 0 multiplies every listed field by
// its factor (gravitational to SI), 1 divides it (SI to gravitational), any other value
// changes nothing. The factors are single-precision and the arithmetic is done in float.
//
// A routine converts the records the table's current record count names, but never more
// than its array holds.
#pragma once

#include "common/tables/pile_master.h"
#include "common/tables/t_dkiso.h"

constexpr float kFtcvForce = 9.80665f;    // 1 t = 9.80665 kN
constexpr float kFtcvStress = 0.0980665f; // 1 kgf/cm2 = 0.0980665 N/mm2
constexpr float kFtcvArea = 98.0665f;     // 1 kgf/cm2 = 98.0665 kN/m2

// One pile master set of kPileGuidelines records: in every record, pile-type block and entry
// in use (byte 0 of the record and of the block not 0, the first size row's diameter at least
// 0.00001) the stresses, moduli and the forces of the ten size rows. Returns 0. The input
// program converts its own buffers with it.
int ftcv_pmas_set(PileMasterRecord* set, int mode);

// Both master sets of the work set, zcmft.pmas then zcmft.pmas2. Returns 0.
int ftcv_pmas(int mode);
// zcmft.plst (FTPIL): records whose first pile-type number is positive; the rows in use.
int ftcv_plst(int mode);
// zcmft.skihon (S_KIHON).
int ftcv_shon(int mode);
// zcmft.outp (FTOUTP).
int ftcv_outp(int mode);
// zcmft.verp (FTVERP): the L/D reduction only for cast-in-place kinds, the cohesive-soil
// values only for formula variant 0.
int ftcv_verp(int mode);
// zcmft.ssui (FTS_SUI).
int ftcv_ssui(int mode);
// zcmft.sigx and zcmft.sigy: in each record the moments and shears of the depth points below
// its node count (read from the record and kept within 0..kFtsigNodes).
int ftcv_sig(int mode);
// zcmft.kyopi (FTKYOPI, one record).
int ftcv_kyopi(int mode);
// zcmft.lbgrp: the two group values of each of the twenty groups.
void ftcv_lbgrp(int mode);
// zcmft.psan (K_PSAN): the stresses at 244, 268, 292 and 316 convert as moments (t m) for a
// kind whose pile-type byte is 4 or 7, as stresses otherwise.
int ftcv_psan(int mode);
// One spread-footing design record (T_DKISO): the loads, pressures, moments and shears of
// every direction and case as forces, the blocks at 88 and 2456 as stresses. Returns 0.
int ftcv_dkiso(int mode, TDkisoRecord& rec);
