// Plane-frame results FK5FOA to FK5FOO (tables 184 to 198): what the frame solver computed
// for the last model it analysed, held in the frame model's memory and written to the
// project. Integers 32-bit, reals doubles, little-endian; unlisted bytes are zero.
#pragma once

#include <cstddef>
#include <cstdint>

// FK5FOA: the model counts.
struct Fk5foaRecord {
  int32_t nc;               // joints
  int32_t ms;               // materials
  int32_t mc;               // members
  int32_t ns;               // supports
  int32_t nl;               // load cases
  int32_t shear;            // 1: shear deformation included
  uint8_t reserved24[16];
};
static_assert(sizeof(Fk5foaRecord) == 40);
static_assert(offsetof(Fk5foaRecord, nc) == 0);
static_assert(offsetof(Fk5foaRecord, ms) == 4);
static_assert(offsetof(Fk5foaRecord, mc) == 8);
static_assert(offsetof(Fk5foaRecord, ns) == 12);
static_assert(offsetof(Fk5foaRecord, nl) == 16);
static_assert(offsetof(Fk5foaRecord, shear) == 20);
static_assert(offsetof(Fk5foaRecord, reserved24) == 24);

// FK5FOB: a joint as the solver took it.
struct Fk5fobRecord {
  int32_t joint;
  uint8_t reserved4[4];
  double x;
  double y;
  int32_t code[3];          // X, Y, rotation as input: 0 free, < 0 fixed, k > 0 as joint k
  uint8_t reserved36[20];
};
static_assert(sizeof(Fk5fobRecord) == 56);
static_assert(offsetof(Fk5fobRecord, joint) == 0);
static_assert(offsetof(Fk5fobRecord, x) == 8);
static_assert(offsetof(Fk5fobRecord, y) == 16);
static_assert(offsetof(Fk5fobRecord, code) == 24);

// FK5FOC: the final equation numbers of a joint (> 0 own, 0 fixed, < 0 minus the shared one).
struct Fk5focRecord {
  int32_t eqn[3];
  uint8_t reserved12[16];
};
static_assert(sizeof(Fk5focRecord) == 28);
static_assert(offsetof(Fk5focRecord, eqn) == 0);

// FK5FOD: a material; I comes before A here.
struct Fk5fodRecord {
  int32_t material;
  uint8_t reserved4[4];
  double e;
  double g;
  double i;
  double a;
  double as;
  uint8_t reserved48[16];
};
static_assert(sizeof(Fk5fodRecord) == 64);
static_assert(offsetof(Fk5fodRecord, material) == 0);
static_assert(offsetof(Fk5fodRecord, e) == 8);
static_assert(offsetof(Fk5fodRecord, g) == 16);
static_assert(offsetof(Fk5fodRecord, i) == 24);
static_assert(offsetof(Fk5fodRecord, a) == 32);
static_assert(offsetof(Fk5fodRecord, as) == 40);

// FK5FOE: a member.
struct Fk5foeRecord {
  int32_t member;
  int32_t joint_i;
  int32_t joint_j;
  int32_t material;
  int8_t end_i;             // 0 rigid, 1 pin, 2 spring
  int8_t end_j;
  uint8_t reserved18[6];
  double rigid_i;           // rigid-zone lengths as input
  double rigid_j;
  double spring_i;          // end springs for output: one tenth of the input value
  double spring_j;
  uint8_t reserved56[16];
};
static_assert(sizeof(Fk5foeRecord) == 72);
static_assert(offsetof(Fk5foeRecord, member) == 0);
static_assert(offsetof(Fk5foeRecord, joint_i) == 4);
static_assert(offsetof(Fk5foeRecord, joint_j) == 8);
static_assert(offsetof(Fk5foeRecord, material) == 12);
static_assert(offsetof(Fk5foeRecord, end_i) == 16);
static_assert(offsetof(Fk5foeRecord, end_j) == 17);
static_assert(offsetof(Fk5foeRecord, rigid_i) == 24);
static_assert(offsetof(Fk5foeRecord, rigid_j) == 32);
static_assert(offsetof(Fk5foeRecord, spring_i) == 40);
static_assert(offsetof(Fk5foeRecord, spring_j) == 48);

// FK5FOF: a support with its springs as used.
struct Fk5fofRecord {
  int32_t support;
  int32_t joint;
  double kx;                // 1.0 in the input becomes 1.0E30
  double ky;
  double kr;
  double angle;             // degrees
  double rx;                // cos·kX − sin·kY
  double ry;                // cos·kY + sin·kX
  uint8_t reserved56[16];
};
static_assert(sizeof(Fk5fofRecord) == 72);
static_assert(offsetof(Fk5fofRecord, support) == 0);
static_assert(offsetof(Fk5fofRecord, joint) == 4);
static_assert(offsetof(Fk5fofRecord, kx) == 8);
static_assert(offsetof(Fk5fofRecord, ky) == 16);
static_assert(offsetof(Fk5fofRecord, kr) == 24);
static_assert(offsetof(Fk5fofRecord, angle) == 32);
static_assert(offsetof(Fk5fofRecord, rx) == 40);
static_assert(offsetof(Fk5fofRecord, ry) == 48);

// FK5FOG: the size of the equation system.
struct Fk5fogRecord {
  int32_t neq;
  int32_t nterm;
  int32_t maxh;             // largest column height plus one
  int32_t mean;             // NTERM / NEQ
  uint8_t reserved16[16];
};
static_assert(sizeof(Fk5fogRecord) == 32);
static_assert(offsetof(Fk5fogRecord, neq) == 0);
static_assert(offsetof(Fk5fogRecord, nterm) == 4);
static_assert(offsetof(Fk5fogRecord, maxh) == 8);
static_assert(offsetof(Fk5fogRecord, mean) == 12);

// FK5FOH: the entry counts of a load case.
struct Fk5fohRecord {
  int32_t njl;              // joint-load entries
  int32_t nml;              // member-load entries
  int32_t nfd;              // forced-displacement entries
  uint8_t reserved12[16];
};
static_assert(sizeof(Fk5fohRecord) == 28);
static_assert(offsetof(Fk5fohRecord, njl) == 0);
static_assert(offsetof(Fk5fohRecord, nml) == 4);
static_assert(offsetof(Fk5fohRecord, nfd) == 8);

// FK5FOI: a joint load of a case.
struct Fk5foiRecord {
  int32_t joint;
  uint8_t reserved4[4];
  double px;                // as input
  double py;
  double pm;
  double angle;             // degrees
  double gx;                // global components applied
  double gy;
  uint8_t reserved56[16];
};
static_assert(sizeof(Fk5foiRecord) == 72);
static_assert(offsetof(Fk5foiRecord, joint) == 0);
static_assert(offsetof(Fk5foiRecord, px) == 8);
static_assert(offsetof(Fk5foiRecord, py) == 16);
static_assert(offsetof(Fk5foiRecord, pm) == 24);
static_assert(offsetof(Fk5foiRecord, angle) == 32);
static_assert(offsetof(Fk5foiRecord, gx) == 40);
static_assert(offsetof(Fk5foiRecord, gy) == 48);

// FK5FOJ: a member load of a case in the form that enters the analysis: N_I, Q_I, M_I, N_J,
// Q_J, M_J and the simple-beam moment Mo.
struct Fk5fojRecord {
  int32_t member;
  int32_t joint_i;
  int32_t joint_j;
  uint8_t reserved12[4];
  double value[7];
  uint8_t reserved72[16];
};
static_assert(sizeof(Fk5fojRecord) == 88);
static_assert(offsetof(Fk5fojRecord, member) == 0);
static_assert(offsetof(Fk5fojRecord, joint_i) == 4);
static_assert(offsetof(Fk5fojRecord, joint_j) == 8);
static_assert(offsetof(Fk5fojRecord, value) == 16);

// FK5FOK: a forced displacement of a case.
struct Fk5fokRecord {
  int32_t support;
  int32_t joint;
  double dx;                // as input
  double dy;
  double dr;
  double fx;                // dX × spring X
  double fy;                // dY × spring Y
  double fr;                // drot × rotational spring
  uint8_t reserved56[16];
};
static_assert(sizeof(Fk5fokRecord) == 72);
static_assert(offsetof(Fk5fokRecord, support) == 0);
static_assert(offsetof(Fk5fokRecord, joint) == 4);
static_assert(offsetof(Fk5fokRecord, dx) == 8);
static_assert(offsetof(Fk5fokRecord, dy) == 16);
static_assert(offsetof(Fk5fokRecord, dr) == 24);
static_assert(offsetof(Fk5fokRecord, fx) == 32);
static_assert(offsetof(Fk5fokRecord, fy) == 40);
static_assert(offsetof(Fk5fokRecord, fr) == 48);

// FK5FOL: the equivalent joint load of a case; the trailing record of the case holds the
// totals of X and Y.
struct Fk5folRecord {
  int32_t joint;
  uint8_t reserved4[4];
  double x;
  double y;
  double m;
  double total_x;
  double total_y;
  uint8_t reserved48[16];
};
static_assert(sizeof(Fk5folRecord) == 64);
static_assert(offsetof(Fk5folRecord, joint) == 0);
static_assert(offsetof(Fk5folRecord, x) == 8);
static_assert(offsetof(Fk5folRecord, y) == 16);
static_assert(offsetof(Fk5folRecord, m) == 24);
static_assert(offsetof(Fk5folRecord, total_x) == 32);
static_assert(offsetof(Fk5folRecord, total_y) == 40);

// FK5FOM: the displacements of a joint in a case.
struct Fk5fomRecord {
  int32_t joint;
  uint8_t reserved4[4];
  double dx;
  double dy;
  double rot;
  uint8_t reserved32[16];
};
static_assert(sizeof(Fk5fomRecord) == 48);
static_assert(offsetof(Fk5fomRecord, joint) == 0);
static_assert(offsetof(Fk5fomRecord, dx) == 8);
static_assert(offsetof(Fk5fomRecord, dy) == 16);
static_assert(offsetof(Fk5fomRecord, rot) == 24);

// FK5FON: the local end forces N_I, Q_I, M_I, N_J, Q_J, M_J of a member and its centre moment.
struct Fk5fonRecord {
  int32_t member;
  int32_t joint_i;
  int32_t joint_j;
  uint8_t reserved12[4];
  double force[6];
  double mc;
  uint8_t reserved72[16];
};
static_assert(sizeof(Fk5fonRecord) == 88);
static_assert(offsetof(Fk5fonRecord, member) == 0);
static_assert(offsetof(Fk5fonRecord, joint_i) == 4);
static_assert(offsetof(Fk5fonRecord, joint_j) == 8);
static_assert(offsetof(Fk5fonRecord, force) == 16);
static_assert(offsetof(Fk5fonRecord, mc) == 64);

// FK5FOO: the reaction of a support in a case; the trailing record of the case holds the
// totals of the reactions X and Y.
struct Fk5fooRecord {
  int32_t support;
  int32_t joint;
  double f1;                // spring force along the support's first axis
  double f2;                // along its second axis
  double fm;                // spring moment
  double angle;             // degrees
  double rx;                // reaction X (global)
  double ry;                // reaction Y (global)
  double total_x;
  double total_y;
  uint8_t reserved72[16];
};
static_assert(sizeof(Fk5fooRecord) == 88);
static_assert(offsetof(Fk5fooRecord, support) == 0);
static_assert(offsetof(Fk5fooRecord, joint) == 4);
static_assert(offsetof(Fk5fooRecord, f1) == 8);
static_assert(offsetof(Fk5fooRecord, f2) == 16);
static_assert(offsetof(Fk5fooRecord, fm) == 24);
static_assert(offsetof(Fk5fooRecord, angle) == 32);
static_assert(offsetof(Fk5fooRecord, rx) == 40);
static_assert(offsetof(Fk5fooRecord, ry) == 48);
static_assert(offsetof(Fk5fooRecord, total_x) == 56);
static_assert(offsetof(Fk5fooRecord, total_y) == 64);
