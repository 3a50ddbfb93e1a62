// Frame model: the one plane frame the engine holds in memory, as arrays named by a small
// number, their kind. The basement design fills the input arrays, the model builder derives
// the analysis arrays from them, the solver fills the result arrays. Every array is indexed
// from 1 (element 0 stays zero), zero-filled when allocated and absent (null) until then.
// Input arrays carry metres, centimetres for sections and rigid zones, kN and kN·m; the
// analysis arrays carry centimetres and kN·cm.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/tables/fk5fo.h"

constexpr int kFrmListSize = 500;        // entries of an input list: 1..499 are used
constexpr int kFrmCaseNames = 100;       // load-case names: 1..99 are used
constexpr int kFrmKinds = 57;            // kinds 0..56 exist as slots
constexpr int kFrmMaxRows = 32767;       // rows of a table by load case at most
constexpr int kFrmMaxNumber = 32767;     // numbers kept in 16-bit fields at most

// Array kinds.
enum FrmKind : int {
  kFrmControl = 0,
  kFrmJoint = 1,
  kFrmSupport = 2,
  kFrmMaterial = 3,
  kFrmSection = 4,
  kFrmMember = 5,
  kFrmMemberLoad = 6,
  kFrmCombination = 7,
  kFrmJointLoad = 21,
  kFrmForcedDisp = 24,
  kFrmCaseName = 25,
  kFrmFoa = 26,
  kFrmFob = 27,
  kFrmFoc = 28,
  kFrmFod = 29,
  kFrmFoe = 30,
  kFrmFof = 31,
  kFrmFog = 32,
  kFrmFoh = 33,
  kFrmFoi = 34,
  kFrmFoj = 35,
  kFrmFok = 36,
  kFrmFol = 37,
  kFrmFom = 38,
  kFrmFon = 39,
  kFrmFoo = 40,
  kFrmAnaControl = 46,
  kFrmAnaJoint = 47,
  kFrmAnaMaterial = 48,
  kFrmAnaMember = 49,
  kFrmAnaSupport = 50,
  kFrmCaseCounts = 51,
  kFrmCaseJointLoad = 52,
  kFrmCaseMemberCmq = 53,
  kFrmCaseForcedDisp = 54,
};

// The control record of the model.
struct FrameControl {
  char title[64];               // name of the frame
  char location[64];
  char comment[32];             // short name
  char date[8];                 // YYYYMMDD, no terminator
  int32_t nc;                   // joints
  int32_t ns;                   // supports
  int32_t ms;                   // materials
  int32_t mc;                   // members
  int32_t nl;                   // load cases
  int32_t ln;                   // member-load rows
  int32_t comb_cases;           // combination cases
  int32_t comb_terms;           // rows of FrameCombination
  int32_t output_option;        // printed by the report only
  int32_t deform;               // deformation switch, three decimal digits
  int32_t comb_option;          // printed by the report only
  int32_t cn;                   // joint-load rows
  int32_t forced;               // forced-displacement rows
  int32_t sections;             // rows of FrameSection
};
static_assert(sizeof(FrameControl) == 224);
static_assert(offsetof(FrameControl, date) == 160);
static_assert(offsetof(FrameControl, nc) == 168);
static_assert(offsetof(FrameControl, sections) == 220);

// A joint: coordinates in m and the restraint codes of X, Y and rotation (0 free, < 0 fixed,
// k > 0 the same displacement as joint k).
struct FrameJoint {
  double x;
  double y;
  int16_t ix;
  int16_t iy;
  int16_t iz;
  uint8_t reserved22[2];
};
static_assert(sizeof(FrameJoint) == 24);
static_assert(offsetof(FrameJoint, ix) == 16);

// A support: springs in kN/cm and kN·cm/rad; 1.0 stands for rigid, 0.0 for free.
struct FrameSupport {
  int32_t joint;
  uint8_t reserved4[4];
  double kx;
  double ky;
  double kr;
  double angle;                 // degrees
};
static_assert(sizeof(FrameSupport) == 40);
static_assert(offsetof(FrameSupport, kx) == 8);

// A material: kN/cm² and cm.
struct FrameMaterial {
  double e;
  double g;
  double a;
  double i;
  double as;                    // shear area
};
static_assert(sizeof(FrameMaterial) == 40);

// A section: type 1..8, its material and five values (type 1: width, depth in cm, factors).
struct FrameSection {
  int32_t type;
  int32_t material;
  char comment[24];
  double value[5];
};
static_assert(sizeof(FrameSection) == 72);
static_assert(offsetof(FrameSection, value) == 32);

// A member. kc holds the end code (tens digit end I, units digit end J: 0 rigid, 1 pin, 2
// spring) until the model builder rewrites it into the end case 1..4.
struct FrameMember {
  int32_t im;
  int32_t jm;
  int32_t kc;
  int32_t material;
  int32_t element;              // member number of the basement model
  uint8_t reserved20[4];
  double stiff_factor;          // I/Io, printed only
  double area_factor;           // A/As, printed only
  double xi;                    // rigid zones, cm
  double xj;
  double kappa;                 // printed only
  double beta;                  // printed only
  double ki;                    // end springs, 10³ kN·m/rad
  double kj;
  int8_t kind;                  // basement member kind
  int8_t group;                 // basement member group
  uint8_t reserved90[6];
};
static_assert(sizeof(FrameMember) == 96);
static_assert(offsetof(FrameMember, stiff_factor) == 24);
static_assert(offsetof(FrameMember, kind) == 88);

// A member-load row (type 1 is a joint load on the joint in the member field).
struct FrameMemberLoad {
  int32_t im;                   // printed only
  int32_t jm;                   // printed only
  int32_t lno;                  // load case 1..NL
  int32_t tp;                   // load type 1..16
  int32_t wy;                   // direction code WAY
  int32_t member;
  double value[7];
};
static_assert(sizeof(FrameMemberLoad) == 80);
static_assert(offsetof(FrameMemberLoad, value) == 24);

// A joint load: kN and kN·m.
struct FrameJointLoad {
  int32_t lno;
  int32_t jno;
  double px;
  double py;
  double pm;
  double angle;                 // degrees
};
static_assert(sizeof(FrameJointLoad) == 40);
static_assert(offsetof(FrameJointLoad, px) == 8);

// A forced displacement: mm.
struct FrameForcedDisp {
  int32_t jno;
  int32_t cno;
  double dx;
  double dy;
  double rot;
};
static_assert(sizeof(FrameForcedDisp) == 32);
static_assert(offsetof(FrameForcedDisp, dx) == 8);

// A term of a combination case.
struct FrameCombination {
  int32_t cno;
  int32_t lno;
  double factor;
};
static_assert(sizeof(FrameCombination) == 16);

struct FrameCaseName {
  char text[32];
};
static_assert(sizeof(FrameCaseName) == 32);

// The analysis records, in cm and kN·cm, written by the model builder for the solver.
struct AnaControl {
  char title[64];
  int32_t nc;
  int32_t ms;
  int32_t mc;
  int32_t ns;
  int32_t deform;               // shear deformation included when 1
};
static_assert(sizeof(AnaControl) == 84);
static_assert(offsetof(AnaControl, nc) == 64);

struct AnaJoint {
  int32_t joint;                // equal to its index
  uint8_t reserved4[4];
  double x;
  double y;
  int16_t ix;
  int16_t iy;
  int16_t iz;
  uint8_t reserved30[2];
};
static_assert(sizeof(AnaJoint) == 32);
static_assert(offsetof(AnaJoint, x) == 8);
static_assert(offsetof(AnaJoint, ix) == 24);

struct AnaMaterial {
  int32_t material;
  uint8_t reserved4[4];
  double e;
  double g;
  double a;
  double i;
  double as;
};
static_assert(sizeof(AnaMaterial) == 48);
static_assert(offsetof(AnaMaterial, e) == 8);

struct AnaMember {
  int16_t member;
  int16_t joint_i;
  int16_t joint_j;
  int16_t material;
  int8_t end_i;                 // 0 rigid, 1 pin, 2 spring
  int8_t end_j;
  uint8_t reserved10[6];
  double xi;                    // rigid zones, cm
  double xj;
  double spring_i;
  double spring_j;
};
static_assert(sizeof(AnaMember) == 48);
static_assert(offsetof(AnaMember, end_i) == 8);
static_assert(offsetof(AnaMember, xi) == 16);

struct AnaSupport {
  int16_t support;
  int16_t joint;
  uint8_t reserved4[4];
  double kx;                    // 1.0 stays 1.0 here
  double ky;
  double kr;
  double angle;
};
static_assert(sizeof(AnaSupport) == 40);
static_assert(offsetof(AnaSupport, kx) == 8);

// The entries of a case's rows that the solver walks (NC, MC, NC, or 0 when none).
struct CaseCounts {
  int16_t lcase;
  int16_t joint_loads;
  int16_t member_loads;
  int16_t forced;
};
static_assert(sizeof(CaseCounts) == 8);

struct CaseJointLoad {
  int32_t joint;
  uint8_t reserved4[4];
  double px;                    // kN
  double py;
  double pm;                    // kN·cm
  double angle;                 // degrees
};
static_assert(sizeof(CaseJointLoad) == 40);
static_assert(offsetof(CaseJointLoad, px) == 8);

// Fixed-end forces of a member: NI, QI, MI, NJ, QJ, MJ, M0 (kN, kN·cm).
struct CaseMemberCmq {
  int32_t member;
  uint8_t reserved4[4];
  double value[7];
};
static_assert(sizeof(CaseMemberCmq) == 64);
static_assert(offsetof(CaseMemberCmq, value) == 8);

struct CaseForcedDisp {
  int32_t joint;
  uint8_t reserved4[4];
  double dx;                    // cm
  double dy;
  double rot;
};
static_assert(sizeof(CaseForcedDisp) == 32);
static_assert(offsetof(CaseForcedDisp, dx) == 8);

// The record type of each kind, and whether the kind is a table by load case; kinds not
// listed have no array.
template <int K> struct FrmKindOf {
  using type = void;
  static constexpr bool exists = false;
  static constexpr bool table = false;
};
#define FRM_KIND(k, record, is_table)                  \
  template <> struct FrmKindOf<k> {                     \
    using type = record;                                \
    static constexpr bool exists = true;                \
    static constexpr bool table = is_table;             \
  };
FRM_KIND(kFrmControl, FrameControl, false)
FRM_KIND(kFrmJoint, FrameJoint, false)
FRM_KIND(kFrmSupport, FrameSupport, false)
FRM_KIND(kFrmMaterial, FrameMaterial, false)
FRM_KIND(kFrmSection, FrameSection, false)
FRM_KIND(kFrmMember, FrameMember, false)
FRM_KIND(kFrmMemberLoad, FrameMemberLoad, false)
FRM_KIND(kFrmCombination, FrameCombination, false)
FRM_KIND(kFrmJointLoad, FrameJointLoad, false)
FRM_KIND(kFrmForcedDisp, FrameForcedDisp, false)
FRM_KIND(kFrmCaseName, FrameCaseName, false)
FRM_KIND(kFrmFoa, Fk5foaRecord, false)
FRM_KIND(kFrmFob, Fk5fobRecord, false)
FRM_KIND(kFrmFoc, Fk5focRecord, false)
FRM_KIND(kFrmFod, Fk5fodRecord, false)
FRM_KIND(kFrmFoe, Fk5foeRecord, false)
FRM_KIND(kFrmFof, Fk5fofRecord, false)
FRM_KIND(kFrmFog, Fk5fogRecord, false)
FRM_KIND(kFrmFoh, Fk5fohRecord, false)
FRM_KIND(kFrmFoi, Fk5foiRecord, true)
FRM_KIND(kFrmFoj, Fk5fojRecord, true)
FRM_KIND(kFrmFok, Fk5fokRecord, true)
FRM_KIND(kFrmFol, Fk5folRecord, true)
FRM_KIND(kFrmFom, Fk5fomRecord, true)
FRM_KIND(kFrmFon, Fk5fonRecord, true)
FRM_KIND(kFrmFoo, Fk5fooRecord, true)
FRM_KIND(kFrmAnaControl, AnaControl, false)
FRM_KIND(kFrmAnaJoint, AnaJoint, false)
FRM_KIND(kFrmAnaMaterial, AnaMaterial, false)
FRM_KIND(kFrmAnaMember, AnaMember, false)
FRM_KIND(kFrmAnaSupport, AnaSupport, false)
FRM_KIND(kFrmCaseCounts, CaseCounts, false)
FRM_KIND(kFrmCaseJointLoad, CaseJointLoad, true)
FRM_KIND(kFrmCaseMemberCmq, CaseMemberCmq, true)
FRM_KIND(kFrmCaseForcedDisp, CaseForcedDisp, true)
#undef FRM_KIND

// The arrays of the model, one slot per kind: a list (or single record) or a table of rows.
struct FrameModel {
  void* list[kFrmKinds];
  void** table[kFrmKinds];
  int32_t rows[kFrmKinds];      // rows a table was allocated with (the 2 spare ones included)
  int32_t count[kFrmKinds];     // elements a list, or records a table row, was allocated with
};

// The model.
FrameModel& frm_model();
// No arrays at all; what was allocated is released first (for tests).
void frm_reset();

// The list of kind K (its single record at index 0 for one-record kinds), or null.
template <int K>
typename FrmKindOf<K>::type* frm_list() {
  static_assert(FrmKindOf<K>::exists && !FrmKindOf<K>::table);
  return static_cast<typename FrmKindOf<K>::type*>(frm_model().list[K]);
}
// Row r of the table of kind K, or null when the table is absent or has no row r.
template <int K>
typename FrmKindOf<K>::type* frm_row(int r) {
  static_assert(FrmKindOf<K>::exists && FrmKindOf<K>::table);
  const FrameModel& m = frm_model();
  if (!m.table[K] || r < 0 || r >= m.rows[K]) return nullptr;
  return static_cast<typename FrmKindOf<K>::type*>(m.table[K][r]);
}
// Elements of the list, or records of a table row, that kind K was allocated with (0: absent).
int32_t frm_count(int kind);

// Allocates (mode 2) or releases (mode 0) the array of a kind; any other mode does nothing.
// A list of count elements is skipped below 1; a table gets rows + 2 rows of count + 2
// records. A present array is never replaced; a table is released with the rows it was
// allocated with. A kind without an array gets a trace line and changes nothing. Returns 0,
// or -1 when an allocation fails (the array then stays absent) or the kind has no array.
int K5_COMSET(int rows, int count, int kind, int mode);

// Group allocation (a = 1) and release (a = 0), counts taken from FrameControl at the call;
// the group goes on past a failed kind. Return 0.
int frm_input_arrays(int a);
int frm_analysis_arrays(int a);
int frm_result_arrays(int a);
// Forgets every array of kinds 0..56 without releasing it (the next basement list starts
// from nothing).
void frm_forget_arrays();

// A zero-filled block of count·size bytes, or null when count < 1 or memory is short.
void* frm_alloc1d(int count, size_t size);
// rows references to zero-filled rows of cols·size bytes, or null when rows·cols < 1, rows
// exceeds kFrmMaxRows or memory is short (nothing is kept then).
void** frm_alloc2d(int rows, int cols, size_t size);
// Releases the present rows among the first rows, then the table: 1, or 0 when absent.
int frm_free2d(int rows, int columns, void** table);

// The same as frm_alloc1d / frm_alloc2d for the model builder's work arrays, with a trace
// line when the size is not positive or memory is short.
void* KK_MALLOC1(int count, size_t size);
void** KK_MALLOC2(int rows, int cols, size_t size);
// Release a work array: -1 when it is absent, else 0.
int kk_free1(void* array);
int kk_free2(int rows, int columns, void** table);
// Zero-fills the first rows rows of a table, cols·size bytes each.
void kk_zero_rows(int rows, int cols, size_t size, void** table);

// C = A·B for row-table matrices indexed from 1 (A m × n, B n × p); a term whose A[i][j] is
// exactly zero is left out.
void frm_mat_mul(double* const* a, double* const* b, double* const* c, int m, int n, int p);
