// Pile list FTPIL: for a group of foundation points, the guideline and up to three pile types
// of the pile master, the pile length, the ground values and ten size rows per pile type.
// Written by the input program (the pile master transfer fills the size rows from the master);
// the foundation step reads it and converts it to gravitational units while it runs.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kFtpilKinds = 3;   // pile types of one list
constexpr int kFtpilRows = 10;   // size rows of one pile type

// One size row of a pile type (88 bytes). Stresses and moduli in SI in the table.
struct FtpilSizeRow {
  uint8_t code;              // not used by the computations
  uint8_t reserved1[3];
  float given_long;          // given long-term capacity per pile
  float given_short;         // given short-term capacity per pile
  float spacing;             // pile spacing: multiple of D when >= 0, a length when negative; 0 = list default
  float edge;                // edge distance, same convention
  float diameter;            // mm; m for cast-in-place piles; the row is in use from 0.001
  float tip_diameter;        // tip diameter (mm; m for cast-in-place), or the kind's second size
  uint8_t reserved28[4];
  float modulus;             // Young's modulus of the concrete
  float area;                // section area, cm2
  float inertia;             // second moment, cm4
  float ground_modulus;      // w, from which kh is derived
  float kh;                  // horizontal subgrade reaction coefficient
  uint8_t reserved52[4];
  int16_t bar_size_middle;   // main-bar size code of a cast-in-place pile, middle section
  int16_t bar_size_head;     // and at the pile head
  float modulus2;            // second modulus
  uint8_t reserved64[24];
};

struct FtpilRecord {
  char name[8];                     // list name, not necessarily NUL-terminated; first byte 0: no list
  uint8_t reserved8[8];
  char description[128];              // the pile's description (maker, type, size)

  int8_t guideline;                 // 1..6: record of the pile master
  int8_t type_no[kFtpilKinds];      // pile-type block 1..8 of each kind; 0 = no piles of this kind
  uint8_t reserved148;
  uint8_t fixed_row[kFtpilKinds];   // fixed size row 1..10; 0 = search
  float spacing;                    // default pile spacing
  float edge;                       // default edge distance
  float adjacent_pct;               // adjacent-site reduction, %
  float single_pct;                 // single-pile reduction, %
  uint8_t kind[kFtpilKinds];        // kind byte of each pile-type block (copied from the master)
  uint8_t method;                   // cast-in-place method flag
  uint8_t formula_variant;          // 0 or 1
  uint8_t end_condition;            // end condition of the pile tip (a pile shorter than 3 / beta)
  uint8_t reserved174[14];
  float length;                     // pile length L, m
  float fixity;                     // head fixity ratio, one value for both directions
  uint8_t wet_casting;              // wet-casting flag
  uint8_t code197;
  uint8_t bar_grade;                // 1-based MTETSU record of the main bars
  uint8_t code199;
  float bar_cover;                  // cover of the main bars, mm
  float value204;
  float min_bar_pct;                // minimum bar ratio, percent
  float tip_n;                      // given ground values: tip N
  float ns;                         // average N of sandy soil
  float qu;                         // average unconfined compressive strength of cohesive soil
  float ls;                         // length in sandy soil, m
  float lc;                         // length in cohesive soil, m
  int16_t entry_no[kFtpilKinds];    // master entry 1..20 of each kind; a kind is present when above 0
  uint8_t reserved238[10];
  int16_t nh10;                     // average N of humus soil, times 10
  int16_t lh_mm;                    // length in humus soil, mm
  uint8_t reserved252[4];
  FtpilSizeRow rows[kFtpilKinds][kFtpilRows];
  uint8_t reserved2896[884];
};

static_assert(sizeof(FtpilSizeRow) == 88);
static_assert(offsetof(FtpilSizeRow, code) == 0);
static_assert(offsetof(FtpilSizeRow, given_long) == 4);
static_assert(offsetof(FtpilSizeRow, given_short) == 8);
static_assert(offsetof(FtpilSizeRow, spacing) == 12);
static_assert(offsetof(FtpilSizeRow, edge) == 16);
static_assert(offsetof(FtpilSizeRow, diameter) == 20);
static_assert(offsetof(FtpilSizeRow, tip_diameter) == 24);
static_assert(offsetof(FtpilSizeRow, modulus) == 32);
static_assert(offsetof(FtpilSizeRow, area) == 36);
static_assert(offsetof(FtpilSizeRow, inertia) == 40);
static_assert(offsetof(FtpilSizeRow, ground_modulus) == 44);
static_assert(offsetof(FtpilSizeRow, kh) == 48);
static_assert(offsetof(FtpilSizeRow, bar_size_middle) == 56);
static_assert(offsetof(FtpilSizeRow, bar_size_head) == 58);
static_assert(offsetof(FtpilSizeRow, modulus2) == 60);

static_assert(sizeof(FtpilRecord) == 3780);
static_assert(offsetof(FtpilRecord, name) == 0);
static_assert(offsetof(FtpilRecord, description) == 16);
static_assert(offsetof(FtpilRecord, guideline) == 144);
static_assert(offsetof(FtpilRecord, type_no) == 145);
static_assert(offsetof(FtpilRecord, fixed_row) == 149);
static_assert(offsetof(FtpilRecord, spacing) == 152);
static_assert(offsetof(FtpilRecord, edge) == 156);
static_assert(offsetof(FtpilRecord, adjacent_pct) == 160);
static_assert(offsetof(FtpilRecord, single_pct) == 164);
static_assert(offsetof(FtpilRecord, kind) == 168);
static_assert(offsetof(FtpilRecord, method) == 171);
static_assert(offsetof(FtpilRecord, formula_variant) == 172);
static_assert(offsetof(FtpilRecord, end_condition) == 173);
static_assert(offsetof(FtpilRecord, length) == 188);
static_assert(offsetof(FtpilRecord, fixity) == 192);
static_assert(offsetof(FtpilRecord, wet_casting) == 196);
static_assert(offsetof(FtpilRecord, bar_grade) == 198);
static_assert(offsetof(FtpilRecord, bar_cover) == 200);
static_assert(offsetof(FtpilRecord, value204) == 204);
static_assert(offsetof(FtpilRecord, min_bar_pct) == 208);
static_assert(offsetof(FtpilRecord, tip_n) == 212);
static_assert(offsetof(FtpilRecord, ns) == 216);
static_assert(offsetof(FtpilRecord, qu) == 220);
static_assert(offsetof(FtpilRecord, ls) == 224);
static_assert(offsetof(FtpilRecord, lc) == 228);
static_assert(offsetof(FtpilRecord, entry_no) == 232);
static_assert(offsetof(FtpilRecord, nh10) == 248);
static_assert(offsetof(FtpilRecord, lh_mm) == 250);
static_assert(offsetof(FtpilRecord, rows) == 256);
static_assert(offsetof(FtpilRecord, rows) + sizeof(FtpilSizeRow) * (kFtpilRows * 2 + 9) + 20 == 256 + 1760 + 792 + 20);

// Head fixity ratio of direction d (0 X, 1 Y). The pile list holds one ratio: the four bytes
// after it begin with the wet-casting flag and the main-bar grade, so no second float exists
// to read for Y, and both directions take the one ratio.
inline float ftpil_head_fixity(const FtpilRecord& list, int /*direction*/) { return list.fixity; }
