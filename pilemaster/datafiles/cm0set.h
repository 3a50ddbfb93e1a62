// CM0 common-record data set: the project's control, common and limit records of the
// current folder, the tables whose lengths they give and the material tables, loaded and
// released as one group; a group of section arrays (the first records of the grid files, or
// whole grids through the flat grid readers, top level first); and a group of master
// tables. COM0 is one slot shared with the section set (kdset).
#pragma once

#include <cstdint>

// Members of the common group.
enum Cm0Member : int {
  kCm0Max,   // V8MAX.DAT record 0; its counts size CSTL to GDT
  kCm0Com0,  // V8COM0.DAT record 0; its 16-bit values at 472 and 474 size FCDF and FCDJ
  kCm0Com1,
  kCm0Com2,
  kCm0Com4,
  kCm0Ctl1,
  kCm0Ctl2,
  kCm0Fcdf,
  kCm0Fcdj,
  kCm0Sins,
  kCm0Cstl,
  kCm0Cll,
  kCm0Gstl,
  kCm0Grl,
  kCm0Cdt,
  kCm0Gdt,
  kCm0Conc,
  kCm0Ssss,
  kCm0Rain,
  kCm0Wand,
  kCm0MemberCount
};

// Members of the section group.
enum Cm0Section : int { kCm0Cse, kCm0Sse, kCm0Gsex, kCm0Gsey, kCm0Wsex, kCm0Wsey, kCm0SectionCount };

constexpr int kCm0MasterBlocks = 9;
// Largest block a count taken from a record may ask for.
constexpr int64_t kCm0MaxBlock = int64_t{256} << 20;

// Loads the common group anew (what it held is released first): 0, or the number of the
// first block that could not be had (7 MAX, 18 WAND, 1 COM0 ... 6 CTL2, 9 CSTL, 10 CLL,
// 11 GSTL, 12 GRL, 13 CDT, 14 GDT, 15 CONC, 16 SSSS, 17 RAIN, 8 FCDF, 9 FCDJ or SINS); the
// group is then released. A table whose count is below 1 stays none and is not missing; a
// count whose block would pass kCm0MaxBlock is a missing block.
int cm0_load();
// Releases the common group between "(2)START CMFREE !!" and "(2)END !!". 0.
int cmfree();
// CSE, GSEX and GSEY with the first 10 records of V8CSE.DAT, V8GSEX.DAT and V8GSEY.DAT: 0;
// 1, 2 or 3 for the first block that could not be had (the three are then released).
int cm0_load_sections();
int cm0_free_sections();
// The nine master blocks: V8COM3.DAT record 0, then 10 records each of V8FCDG, V8FCDC,
// V8BOLT, V8SENH, V8JYUS, V8HKOU and V8JOIN, and a 1,600-byte block not read: 0, or 1 to 9
// for the first block that could not be had (all nine are then released).
int cm0_load_masters();
int cm0_free_masters();

// Flat grid readers: the whole grid of a file into the section group, level slot s holding
// file level nz - s. af_gxread: GSEX [y line][slot][x span] and GSEY [x line][slot][y span]
// from V8GSEX.DAT; af_gxread2: WSEX and WSEY alike from V8WSEX.DAT (slot s storey
// nz - 1 - s, slot nz zero); af_gxread3: SSE [slot][y span][x span] from V8SSE.DAT;
// af_gxread4: CSE [slot][y node][x node] from V8CSE.DAT. Positions whose record the file
// lacks stay zero. 0; -1, -2, -3 for the first, second or third block that could not be had
// (the members then keep what they held).
int af_gxread(int nx, int ny, int nz);
int af_gxread2(int nx, int ny, int nz);
int af_gxread3(int nx, int ny, int nz);
int af_gxread4(int nx, int ny, int nz);
// Release CSE; GSEX and GSEY; SSE; WSEX and WSEY. 0.
int ds_free_gx1();
int ds_free_gx2();
int ds_free_gx3();
int ds_free_gx4();

// The dump of COM0 ... RAIN. 0.
int ds_dump_cm0();

// The members, or none.
void* cm0_member(Cm0Member m);
uint8_t* cm0_section(Cm0Section s);
void* cm0_master(int block);  // 0 to 8
// The COM0 slot, shared by the section set, the CM0 set and the common set.
void*& ds_com0();

// Test support: releases every group.
void cm0_reset();
