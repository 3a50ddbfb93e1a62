// Element and load routines of the plane-frame solver, and the state they share with it:
// the counts, the work array and its partition, the per-run arrays of joints, materials,
// members and supports, the case's accumulators and the members' bending coefficients.
// Small matrices are 6 × 6 and 6-vectors, indexed from 1. Lengths cm, forces kN, moments
// kN·cm, angles in degrees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kFrmWork = 1000000;     // positions 1..kFrmWork of the work array are used
constexpr double kFrmTiny = 1.0e-30;     // a magnitude below this counts as zero
constexpr double kFrmRigid = 1.0e30;     // a spring of exactly 1.0 stands for this
constexpr double kFrmPin = 1.0e-10;      // end flexibility input of a pin

using Mat6 = double[7][7];
using Vec6 = double[7];

struct FrmSolver {
  int32_t nc = 0, ms = 0, mc = 0, ns = 0, nl = 0;
  int32_t shear = 0;            // shear deformation included when 1
  int32_t lcase = 0;            // the load case being solved
  int32_t neq = 0;
  size_t nterm = 0;
  int32_t maxh = 0;
  double fl = 0.0;              // length of the member last measured
  double* work = nullptr;       // kFrmWork + 1 doubles
  size_t n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0, n6 = 0, n7 = 0, n8 = 0, n9 = 0, n10 = 0,
         n11 = 0, n12 = 0;      // the partition of the work array

  std::vector<double> jx, jy;                   // joints
  std::vector<int32_t> eqn;                     // joint j's X, Y, rotation at 3j, 3j + 1, 3j + 2
  std::vector<double> e, g, a, i, as;           // materials
  std::vector<int32_t> mji, mjj, mmat, mend_i, mend_j;  // members
  std::vector<double> mxi, mxj, mki, mkj;       // rigid zones; end springs × 10,000
  std::vector<int32_t> eqm;                     // member m's location vector at 6m .. 6m + 5
  std::vector<double> jload, mload, fload;      // the case's joint accumulators, 3 per joint
  std::vector<double> disp;                     // the case's displacements, 3 per joint
  std::vector<double> fixed;                    // member m's fixed-end term t at 7m + t − 1
  std::vector<int32_t> sjoint;                  // supports
  std::vector<double> skx, sky, skr, sang, srx, sry;
  std::vector<double> k11, k22, k12;            // bending coefficients of each member

  // Views of the work array, indexed from 1.
  double* colh() const { return work + n1 - 1; }
  double* diag() const { return work + n2 - 1; }
  double* sss() const { return work + n3 - 1; }
  double* load() const { return work + n4 - 1; }
};

// The solver's state.
FrmSolver& frm_solver();
// Releases the work array and the per-run arrays; zero counts.
void frm_solver_reset();

// The local stiffness k of a member from its axial stiffness a, bending stiffness e, length
// l and bending coefficients.
void makes(double a, double e, double l, double k11, double k22, double k12, Mat6 k);
// The bending coefficients from the member's EI', shear flexibility φ and end flexibility
// inputs κi, κj.
void coff(double ei, double phi, double ki, double kj, double* k11, double* k22, double* k12);
// The rotation T of a member with direction cosines c and s (local = T · global).
void frm_rotation(double c, double s, Mat6 t);
// out = Tᵀ·k·T, stored symmetrically.
void frm_triple(const Mat6 t, const Mat6 k, Mat6 out);
// y = A·x.
void frm_mat_vec(const Mat6 a, const Vec6 x, Vec6 y);

// A spring constant as the solver uses it: 1.0 is rigid (1.0E30), −n stands for 10ⁿ.
double frm_spring(double k);

// Members: arrays, location vectors, column heights and FK5FOE.
void beam1();
// Member stiffnesses into the skyline matrix.
void beam2();
// Support springs onto the diagonal, and FK5FOF.
void bound12();
// The loads of the current case into the load vector and the joint accumulators, with
// FK5FOI, FK5FOJ and FK5FOK; they read the case's entries from the work array.
void frm_joint_loads(int njl);
void cmqp(int nml);
void frm_forced_loads(int nfd);
// FK5FOL from the joint accumulators.
void frm_equivalent_loads();
// The solution to the joints and FK5FOM.
void frm_displacements();
// Member end forces into FK5FON.
void beam3();
// Support reactions into FK5FOO.
void frm_reactions();
