// Element and load routines of the plane-frame solver: member stiffness by the flexibility
// of the end rotations, support springs, the loads of a case, and the results of a case
// (equivalent loads, displacements, member end forces, reactions).
#include "calculation/basement/frame/frm_elements.h"

#include <cmath>
#include <cstdlib>

#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/frame/frm_skyline.h"
#include "calculation/basement/frame/frm_lines.h"
#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"

namespace {

// State shared by all the routines below. beam1 and bound12 read the members and supports into it,
// the load routines add a case's loads, and the result routines read them back with the
// displacements. Joints, members, supports and equations count from 1. The arrays jload, mload,
// fload and fixed are only added to by the load routines, so they must be zero before a new case
// starts.
FrmSolver solver;


// atan(1) is π/4, so dividing it by 45 gives π/180 per degree.
double radians(double degrees) { return degrees * (std::atan(1.0) / 45.0); }

// Joint 0 means no joint, so it fails here just like a number above nc.
bool joint_ok(int32_t j) { return j >= 1 && j <= solver.nc; }

// Measures member m from joint i to joint j: solver.fl, and the direction cosines, which
// are 0 for a member of no length. Returns false for no length.
bool measure(int32_t i, int32_t j, double* c, double* s) {
  double xx = solver.jx[j] - solver.jx[i], yy = solver.jy[j] - solver.jy[i];
  // The length stays in solver.fl after the return. rigid_zone, member_stiffness and length_lines
  // read it there, so measure has to run for the member first.
  solver.fl = std::sqrt(xx * xx + yy * yy);
  if (std::fabs(solver.fl) < kFrmTiny) {
    *c = *s = 0.0;
    return false;
  }
  *c = xx / solver.fl;
  *s = yy / solver.fl;
  return true;
}

// The lines that follow a zero length in beam2 and cmqp.
void length_lines(int32_t i, int32_t j) {
  double xi = solver.jx[i], xj = solver.jx[j], yi = solver.jy[i], yj = solver.jy[j];
  double xx = xj - xi, yy = yj - yi;
  frm_progress("XX=X[%3d]-X[%3d]=%9G-%9G=%9G", j, i, xj, xi, xx);
  frm_progress("YY=Y[%3d]-Y[%3d]=%9G-%9G=%9G", j, i, yj, yi, yy);
  // Prints the length that the last call of measure left behind; the differences above are worked
  // out afresh.
  frm_progress("FL=sqrt(xx*xx + yy*yy)=sqrt(%9G+%9G)=%9G", xx * xx, yy * yy, solver.fl);
}

// A rigid-zone length; −r stands for r times the member's length.
double rigid_zone(double lambda) { return lambda < 0.0 ? -lambda * solver.fl : lambda; }

// The value goes to coff as a rotational stiffness: coff adds 1/value to the end's flexibility and
// reads 0 as no added flexibility. A code other than 1 or 2 therefore gives a rigidly connected
// end.
double end_flexibility(int32_t code, double spring) {
  if (code == 1) return kFrmPin;
  if (code == 2) return spring;
  return 0.0;
}

// The local stiffness k and rotation t of member m, as beam2 and beam3 form them (beam3
// with its own lines). False when the member is skipped.
bool member_stiffness(int m, bool in_beam3, Mat6 k, Mat6 t) {
  // The numbers are checked before anything is indexed with them. beam1 stores even bad joint
  // numbers, so a member it rejected is rejected again here.
  int32_t i = solver.mji[m], j = solver.mjj[m], mt = solver.mmat[m];
  if (!joint_ok(i) || !joint_ok(j) || mt < 1 || mt > solver.ms) {
    if (in_beam3)
      frm_progress("<<< beam3 : Number Error >>> MTM=%3d: IMM=%3d: JMM=%3d", mt, i, j);
    else
      frm_progress("<<< beam2 : Number Error >>> M=%3d MTM=%3d: IMM=%3d: JMM=%3d", m, mt, i, j);
    return false;
  }
  double c, s;
  // A member of no length is reported but not skipped. Its cosines are 0, so the rotation matrix
  // keeps only the two end rotations.
  if (!measure(i, j, &c, &s)) {
    if (in_beam3) {
      frm_progress("<<< beam3 : fabs Error >>> XX=%9G: YY=%9G", solver.jx[j] - solver.jx[i],
          solver.jy[j] - solver.jy[i]);
    } else {
      frm_progress("<<< beam2 >>> M=%3d MTM=%3d: IMM=%3d: JMM=%3d", m, mt, i, j);
      frm_progress("<<< beam2 : fabs Error >>> FL=%9G", solver.fl);
      length_lines(i, j);
    }
  }
  double e = solver.e[mt], g = solver.g[mt], in = solver.i[mt], a = solver.a[mt],
         as = solver.as[mt];
  // The clear length between the rigid zones. With fl = 4 and mxi = -0.1 the zone at i is 0.4;
  // with mxj = 0.2 the zone at j is 0.2, which leaves 3.4.
  double fll = solver.fl - rigid_zone(solver.mxi[m]) - rigid_zone(solver.mxj[m]);
  // Both stay 0 when the clear length vanishes, so the member then adds no stiffness instead of
  // dividing by zero.
  double ea = 0.0, ei = 0.0;
  if (std::fabs(fll) >= kFrmTiny) {
    ea = e * a / fll;
    ei = e * in / fll;
  } else if (in_beam3) {
    frm_progress("<<< beam3 : fabs Error >>> FLL=%9G", fll);
  } else {
    frm_progress("<<< beam2 : fabs Error >>> FLL=%9G", fll);
    frm_progress("<<< makes : fabs Error >>> FLL=%9G", fll);
  }
  double ki = end_flexibility(solver.mend_i[m], solver.mki[m]);
  double kj = end_flexibility(solver.mend_j[m], solver.mkj[m]);
  // Shear flexibility 1/(G·As·L), counted only when solver.shear is 1. Without a shear area it
  // stays 0 after the message, so the member is treated as stiff in shear.
  double phi = 0.0;
  if (solver.shear == 1) {
    double gaf = g * as * fll;
    if (std::fabs(gaf) >= kFrmTiny)
      phi = 1.0 / gaf;
    else
      frm_progress(in_beam3 ? "<<< beam3 : fabs Error >>> G=%9G:ASM=%9G:FLL=%9G"
                   : "<<< beam2 : fabs Error >>> G=%9G:ASM=%9G:FLL=%9G",
          g, as, fll);
  }
  // The factors of a prismatic member with both ends fixed. They stand when ei is practically 0:
  // makes multiplies them by ei, and coff could not divide by it.
  double c11 = 4.0, c22 = 4.0, c12 = 2.0;
  if (std::fabs(ei) > kFrmTiny) coff(ei, phi, ki, kj, &c11, &c22, &c12);
  solver.k11[m] = c11;
  solver.k22[m] = c22;
  solver.k12[m] = c12;
  makes(ea, ei, solver.fl, c11, c22, c12, k);
  frm_rotation(c, s, t);
  return true;
}

// Adds v[1..3] into the load vector at the joint's equations.
void add_to_joint(int32_t j, const double* v) {
  // Equation numbers may carry a sign, so the absolute value is the index. A 0 means the direction
  // has no unknown, and its load goes into no equation.
  double* f = solver.load();
  for (int d = 0; d < 3; d++) {
    int32_t q = std::abs(solver.eqn[3 * j + d]);
    if (q > 0 && q <= solver.neq) f[q] += v[d];
  }
}

// The support whose joint is j, or 0.
int support_at(int32_t j) {
  // Returns the first match, so of several supports at one joint only the lowest-numbered is
  // found.
  for (int p = 1; p <= solver.ns; p++)
    if (solver.sjoint[p] == j) return p;
  return 0;
}

// The work array holds joint and member numbers as doubles; the cast drops any fraction.
int32_t whole(double v) { return static_cast<int32_t>(v); }

}  // namespace

FrmSolver& frm_solver() { return solver; }

void frm_solver_reset() {
  // The work array has to be released before the assignment, which overwrites the only pointer to
  // it held here.
  iifree(solver.work);
  solver = FrmSolver{};
}

// Builds the local stiffness from the axial stiffness a, the bending stiffness e = EI/L and the
// end factors. Rows 1 to 3 are the axial, transverse and rotational directions at i, 4 to 6 those
// at j; row and column 0 stay 0.
void makes(double a, double e, double l, double k11, double k22, double k12, Mat6 k) {
  for (int r = 0; r < 7; r++)
    for (int c = 0; c < 7; c++) k[r][c] = 0.0;
  double b = 0.0, p = 0.0, q = 0.0;
  if (std::fabs(l) < kFrmTiny) {
    frm_progress("<<< makes : fabs Error >>> FLL=%9G", l);
  } else {
    // The transverse terms follow from equilibrium of the end moments. With factors 4, 4 and 2, b
    // is 12e/l² and p and q are 6e/l, the usual values of a fixed-ended member.
    b = (k11 + k22 + 2.0 * k12) * e / (l * l);
    p = (k11 + k12) * e / l;
    q = (k22 + k12) * e / l;
  }
  k[1][1] = k[4][4] = a;
  k[1][4] = k[4][1] = -a;
  k[3][3] = k11 * e;
  k[6][6] = k22 * e;
  k[3][6] = k[6][3] = k12 * e;
  k[2][2] = k[5][5] = b;
  k[2][5] = k[5][2] = -b;
  k[2][3] = k[3][2] = p;
  k[3][5] = k[5][3] = -p;
  k[2][6] = k[6][2] = q;
  k[5][6] = k[6][5] = -q;
}

// Inverts the 2×2 flexibility of the end rotations and divides by ei, which gives factors without
// units. With no shear or end springs the flexibilities are 1/(3ei) and -1/(6ei), the determinant
// is 1/(12ei²), and the results are 4, 4 and 2.
void coff(double ei, double phi, double ki, double kj, double* k11, double* k22, double* k12) {
  double fi = std::fabs(ki) > kFrmTiny ? 1.0 / ki : 0.0;
  double fj = std::fabs(kj) > kFrmTiny ? 1.0 / kj : 0.0;
  double a = 0.0, g = 0.0;
  if (std::fabs(ei) >= kFrmTiny) {
    a = 1.0 / (3.0 * ei);
    g = -1.0 / (6.0 * ei);
  }
  // End springs soften only their own end, while shear adds the same amount to both direct terms
  // and to the coupling term.
  fi = a + phi + fi;
  fj = a + phi + fj;
  g = g + phi;
  double det = fi * fj - g * g;
  if (std::fabs(det) >= kFrmTiny && std::fabs(ei) >= kFrmTiny) {
    *k11 = (fj / det) / ei;
    *k22 = (fi / det) / ei;
    *k12 = (-g / det) / ei;
  } else {
    frm_progress("<<< coff : fabs Error >>> EI=%9G", ei);
    *k11 = *k22 = *k12 = 0.0;
  }
}

// Turns global components into member ones. For a member going straight up (c = 0, s = 1) the
// local axial component is the global y and the local transverse one is minus the global x.
void frm_rotation(double c, double s, Mat6 t) {
  for (int r = 0; r < 7; r++)
    for (int k = 0; k < 7; k++) t[r][k] = 0.0;
  t[1][1] = t[2][2] = t[4][4] = t[5][5] = c;
  t[1][2] = t[4][5] = s;
  t[2][1] = t[5][4] = -s;
  t[3][3] = t[6][6] = 1.0;
}

// Forms tᵀ·k·t, which carries a local stiffness into global directions.
void frm_triple(const Mat6 t, const Mat6 k, Mat6 out) {
  double kt[7][7];
  for (int r = 1; r <= 6; r++)
    for (int c = 1; c <= 6; c++) {
      double v = 0.0;
      for (int x = 1; x <= 6; x++) v += k[r][x] * t[x][c];
      kt[r][c] = v;
    }
  for (int r = 0; r < 7; r++) out[r][0] = out[0][r] = 0.0;
  // Only the upper triangle is computed and then mirrored, which is right only for a symmetric k
  // such as the one makes builds.
  for (int r = 1; r <= 6; r++)
    for (int c = r; c <= 6; c++) {
      double v = 0.0;
      for (int x = 1; x <= 6; x++) v += t[x][r] * kt[x][c];
      out[r][c] = out[c][r] = v;
    }
}

void frm_mat_vec(const Mat6 a, const Vec6 x, Vec6 y) {
  y[0] = 0.0;
  for (int r = 1; r <= 6; r++) {
    double v = 0.0;
    for (int c = 1; c <= 6; c++) v += a[r][c] * x[c];
    y[r] = v;
  }
}

double frm_spring(double k) {
  // Spring codes: exactly 1 means rigid, and a negative value gives a power of ten, so -6 and -6.5
  // both become 1,000,000. Other values are stiffnesses as they stand, 0 being no spring.
  if (k == 1.0) return kFrmRigid;
  if (k < 0.0) return std::pow(10.0, std::trunc(-k));
  return k;
}

// Loads the members into the solver and widens the skyline columns to their equations. It must run
// before beam2 and cmqp, which rely on the joints and equation numbers stored here.
void beam1() {
  const AnaMember* rec = frm_list<kFrmAnaMember>();
  Fk5foeRecord* out = frm_list<kFrmFoe>();
  for (int m = 1; m <= solver.mc; m++) {
    const AnaMember& r = rec[m];
    // A wrong number is only reported: the position in the list, not the number in the record,
    // decides which member this is.
    if (r.member != m) frm_progress("ERROR : 梁要素番号が正しくない%8d:%8d", m, r.member);
    solver.mji[m] = r.joint_i;
    solver.mjj[m] = r.joint_j;
    solver.mmat[m] = r.material;
    solver.mend_i[m] = r.end_i;
    solver.mend_j[m] = r.end_j;
    solver.mxi[m] = r.xi;
    solver.mxj[m] = r.xj;
    solver.mki[m] = r.spring_i * 10000.0;
    solver.mkj[m] = r.spring_j * 10000.0;
    // A joint 0, or one outside the model, leaves the member out of the analysis.
    if (!joint_ok(r.joint_i) || !joint_ok(r.joint_j)) {
      frm_progress("<<< beam1 : Number Error >>> II=%3d: JJ=%3d", r.joint_i, r.joint_j);
      out[m] = Fk5foeRecord{};
      continue;
    }
    int32_t* eqm = &solver.eqm[6 * m];
    for (int d = 0; d < 3; d++) {
      eqm[d] = solver.eqn[3 * r.joint_i + d];
      eqm[3 + d] = solver.eqn[3 * r.joint_j + d];
    }
    // The column heights must cover each pair of equations that this member couples, or beam2
    // would have no place in the profile for its terms.
    sky_column_heights(eqm, 6, solver.neq, solver.colh());
    Fk5foeRecord& o = out[m];
    o = Fk5foeRecord{};
    o.member = r.member;
    o.joint_i = r.joint_i;
    o.joint_j = r.joint_j;
    o.material = r.material;
    o.end_i = r.end_i;
    o.end_j = r.end_j;
    o.rigid_i = r.xi;
    o.rigid_j = r.xj;
    // The record shows a tenth of the input value while the solver works with 10,000 times it: an
    // input of 5 gives 0.5 here and 50,000 in mki.
    o.spring_i = r.spring_i * 10000.0 * 100.0 / 1000.0 / 10000.0;
    o.spring_j = r.spring_j * 10000.0 * 100.0 / 1000.0 / 10000.0;
  }
}

void beam2() {
  for (int m = 1; m <= solver.mc; m++) {
    Mat6 k, t, big;
    if (!member_stiffness(m, false, k, t)) continue;
    frm_triple(t, k, big);
    // The matrices count from 1, but sky_assemble is given a plain 6×6 block counting from 0, in
    // the same order as the six numbers in eqm.
    double flat[36];
    for (int r = 0; r < 6; r++)
      for (int c = 0; c < 6; c++) flat[r * 6 + c] = big[r + 1][c + 1];
    sky_assemble(flat, &solver.eqm[6 * m], 6, solver.sss(), solver.diag(), solver.neq);
  }
}

// Reads the supports and adds their springs to the diagonal of the global matrix. The diagonal
// positions must already be known, and the springs must be in before the system is solved. The
// stiffnesses and angles kept here also serve frm_forced_loads and frm_reactions.
void bound12() {
  const AnaSupport* rec = frm_list<kFrmAnaSupport>();
  Fk5fofRecord* out = frm_list<kFrmFof>();
  double* sss = solver.sss();
  const double* diag = solver.diag();
  for (int p = 1; p <= solver.ns; p++) {
    const AnaSupport& r = rec[p];
    if (r.support != p) frm_progress("ERROR : 境界要素番号が正しくない%8d:%8d", p, r.support);
    int32_t j = r.joint;
    if (j < 0 || j > solver.nc) {
      frm_progress("<<< bound12 : Number Error >>> MI=%3d", j);
      solver.sjoint[p] = -1;  // found by no joint and skipped by the reactions
      continue;
    }
    solver.sjoint[p] = j;
    solver.skx[p] = frm_spring(r.kx);
    solver.sky[p] = frm_spring(r.ky);
    solver.skr[p] = frm_spring(r.kr);
    solver.sang[p] = r.angle;
    double al = radians(r.angle);
    solver.srx[p] = std::cos(al) * solver.skx[p] - std::sin(al) * solver.sky[p];
    solver.sry[p] = std::cos(al) * solver.sky[p] + std::sin(al) * solver.skx[p];
    double add[3] = {solver.srx[p], solver.sry[p], solver.skr[p]};
    for (int d = 0; d < 3; d++) {
      int32_t q = std::abs(solver.eqn[3 * j + d]);
      if (q == 0 || q > solver.neq) continue;
      // diag gives the place of the equation's diagonal term in sss; 0 is taken as no place.
      size_t at = static_cast<size_t>(diag[q]);
      if (at == 0) {
        frm_progress("<<< bound12 : Number Error >>> MI=%3d", q);
        continue;
      }
      sss[at] += add[d];
    }
    Fk5fofRecord& o = out[p];
    o = Fk5fofRecord{};
    o.support = r.support;
    o.joint = j;
    o.kx = solver.skx[p];
    o.ky = solver.sky[p];
    o.kr = solver.skr[p];
    o.angle = r.angle;
    o.rx = solver.srx[p];
    o.ry = solver.sry[p];
  }
}

void frm_joint_loads(int njl) {
  const double* w = solver.work;
  Fk5foiRecord* out = frm_row<kFrmFoi>(solver.lcase);
  for (int i = 1; i <= njl; i++) {
    // The case's joint loads lie in the work array from n5 (joints), n6 (three components each)
    // and n7 (angles).
    int32_t j = whole(w[solver.n5 + i - 1]);
    const double* v = &w[solver.n6 + 3 * (i - 1)];
    double th = w[solver.n7 + i - 1];
    if (j < 0 || j > solver.nc) continue;  // no such joint: nothing to load
    double al = radians(th);
    // Turns the load from its own inclined axes into the global ones; the moment is unchanged. A
    // load of 10 along x at 90° becomes 10 along y. The record keeps both forms.
    double f[3] = {v[0] * std::cos(al) - v[1] * std::sin(al),
                   v[1] * std::cos(al) + v[0] * std::sin(al), v[2]};
    // Added rather than set, so several loads on one joint sum up.
    for (int d = 0; d < 3; d++) solver.jload[3 * j + d] += f[d];
    add_to_joint(j, f);
    Fk5foiRecord& o = out[i];
    o = Fk5foiRecord{};
    o.joint = j;
    o.px = v[0];
    o.py = v[1];
    o.pm = v[2];
    o.angle = th;
    o.gx = f[0];
    o.gy = f[1];
  }
}

void cmqp(int nml) {
  const double* w = solver.work;
  Fk5fojRecord* out = frm_row<kFrmFoj>(solver.lcase);
  for (int n = 1; n <= nml; n++) {
    int32_t m = whole(w[solver.n8 + n - 1]);
    double v[8];
    v[0] = 0.0;
    for (int k = 1; k <= 7; k++) v[k] = w[solver.n9 + 7 * (n - 1) + k - 1];
    // A member outside the model has no joints, like member 0.
    bool known = m >= 1 && m <= solver.mc;
    int32_t i = known ? solver.mji[m] : 0, j = known ? solver.mjj[m] : 0;
    if (!joint_ok(i) || !joint_ok(j)) {
      frm_progress("<<< cmqp : Number Error >>> IMM=%3d: JMM=%3d", i, j);
      continue;
    }
    double c, s;
    if (!measure(i, j, &c, &s)) {
      frm_progress("<<< cmqp : fabs Error >>> FL=%9G", solver.fl);
      length_lines(i, j);
    }
    // The axial end term comes with the sign of the shear terms (as −QI): turned for every
    // member, a horizontal one included.
    v[1] = -v[1];
    // Kept for beam3, summed over the member's loads. The transverse terms v[2] and v[5] are not
    // stored here. Slot 6 has the term that enters the moment at mid-member.
    double* fx = &solver.fixed[7 * m];
    fx[0] += v[1];
    fx[2] += v[3];
    fx[3] += v[4];
    fx[5] += v[6];
    fx[6] += v[7];
    Mat6 t;
    frm_rotation(c, s, t);
    Vec6 p;
    // Going back to global axes needs the transpose of t. With the axial terms held in the
    // opposite sign, t itself followed by a change of sign in x gives the same. For a vertical
    // member (c = 0, s = 1) with v[2] = 5, p[1] is 5 and becomes -5, and p[2] is 0.
    frm_mat_vec(t, v, p);
    p[1] = -p[1];
    p[4] = -p[4];
    for (int d = 0; d < 3; d++) {
      solver.mload[3 * i + d] += p[1 + d];
      solver.mload[3 * j + d] += p[4 + d];
    }
    add_to_joint(i, &p[1]);
    add_to_joint(j, &p[4]);
    Fk5fojRecord& o = out[n];
    o = Fk5fojRecord{};
    o.member = m;
    o.joint_i = i;
    o.joint_j = j;
    o.value[0] = v[1];
    o.value[1] = -v[2];
    for (int k = 2; k < 7; k++) o.value[k] = v[k + 1];
  }
}

// Replaces a forced displacement by the force that it causes in the support's springs. bound12
// must have filled the springs and angles first. The record is written even when the joint has no
// support, with its forces left at zero.
void frm_forced_loads(int nfd) {
  const double* w = solver.work;
  Fk5fokRecord* out = frm_row<kFrmFok>(solver.lcase);
  for (int n = 1; n <= nfd; n++) {
    int32_t j = whole(w[solver.n10 + n - 1]);
    const double* v = &w[solver.n11 + 3 * (n - 1)];
    if (j < 0 || j > solver.nc) continue;  // no such joint
    Fk5fokRecord& o = out[n];
    o = Fk5fokRecord{};
    o.joint = j;
    o.dx = v[0];
    o.dy = v[1];
    o.dr = v[2];
    // The displacement acts through the springs of the support at its joint; a joint
    // without a support takes none.
    int p = j >= 1 ? support_at(j) : 0;
    if (p == 0) continue;
    o.support = p;
    o.fx = v[0] * solver.skx[p];
    o.fy = v[1] * solver.sky[p];
    o.fr = v[2] * solver.skr[p];
    double al = radians(solver.sang[p]);
    // The spring forces act along the support's inclined axes and are turned into global ones
    // before they join the load vector.
    double f[3] = {o.fx * std::cos(al) - o.fy * std::sin(al),
                   o.fy * std::cos(al) + o.fx * std::sin(al), o.fr};
    for (int d = 0; d < 3; d++) solver.fload[3 * j + d] += f[d];
    add_to_joint(j, f);
  }
}

// Sums the three kinds of load per joint, so it has to follow all the load routines of the case.
void frm_equivalent_loads() {
  Fk5folRecord* out = frm_row<kFrmFol>(solver.lcase);
  double tx = 0.0, ty = 0.0;
  for (int j = 1; j <= solver.nc; j++) {
    double s[3];
    for (int d = 0; d < 3; d++)
      s[d] = solver.jload[3 * j + d] + solver.mload[3 * j + d] + solver.fload[3 * j + d];
    Fk5folRecord& o = out[j];
    o = Fk5folRecord{};
    o.joint = j;
    o.x = s[0];
    o.y = s[1];
    o.m = s[2];
    tx += s[0];
    ty += s[1];
  }
  // The totals take the record after the last joint, so the row needs room for nc + 1 records
  // counted from 1. Moments are not totalled.
  Fk5folRecord& t = out[solver.nc + 1];
  t = Fk5folRecord{};
  t.total_x = tx;
  t.total_y = ty;
}

// Must run after the solution, when the load vector holds the displacements in place of the loads,
// and before beam3 and frm_reactions, which read solver.disp.
void frm_displacements() {
  const double* f = solver.load();
  Fk5fomRecord* out = frm_row<kFrmFom>(solver.lcase);
  for (int j = 1; j <= solver.nc; j++) {
    for (int d = 0; d < 3; d++) {
      int32_t q = std::abs(solver.eqn[3 * j + d]);
      // A direction without an equation has no displacement.
      solver.disp[3 * j + d] = q > 0 && q <= solver.neq ? f[q] : 0.0;
    }
    Fk5fomRecord& o = out[j];
    o = Fk5fomRecord{};
    o.joint = j;
    double dx = solver.disp[3 * j], dy = solver.disp[3 * j + 1];
    // Only the printed translations are cut to 0 below 1e-20; solver.disp keeps the exact values
    // for the forces.
    o.dx = std::fabs(dx) < 1.0e-20 ? 0.0 : dx;
    o.dy = std::fabs(dy) < 1.0e-20 ? 0.0 : dy;
    o.rot = solver.disp[3 * j + 2];
  }
}

void beam3() {
  Fk5fonRecord* out = frm_row<kFrmFon>(solver.lcase);
  const Fk5fojRecord* loads = frm_row<kFrmFoj>(solver.lcase);
  for (int m = 1; m <= solver.mc; m++) {
    Mat6 k, t;
    // The stiffness is formed anew with the same rules as in beam2, so the forces match the
    // assembled system. A skipped member's record is left as it was.
    if (!member_stiffness(m, true, k, t)) continue;
    int32_t i = solver.mji[m], j = solver.mjj[m];
    Vec6 d, local, f;
    d[0] = 0.0;
    for (int x = 0; x < 3; x++) {
      d[1 + x] = solver.disp[3 * i + x];
      d[4 + x] = solver.disp[3 * j + x];
    }
    // The end displacements go into member axes first, since k is the local stiffness.
    frm_mat_vec(t, d, local);
    frm_mat_vec(k, local, f);
    const double* fx = &solver.fixed[7 * m];
    // The axial term is added to a force that is not exactly zero and taken from one that is.
    for (int x : {1, 4}) f[x] = f[x] != 0.0 ? f[x] + fx[x - 1] : f[x] - fx[x - 1];
    for (int x : {2, 3, 5, 6}) f[x] -= fx[x - 1];
    Fk5fonRecord& o = out[m];
    o = Fk5fonRecord{};
    o.member = m;
    o.joint_i = i;
    o.joint_j = j;
    for (int x = 0; x < 6; x++) o.force[x] = f[x + 1];
    // End moments that bend the member alike have opposite signs, so half their difference is
    // their mean at mid-member. With fx[6] = 10, f[3] = 6 and f[6] = -6 the result is 4.
    o.mc = fx[6] - (f[3] - f[6]) / 2.0;
    o.force[1] += loads[m].value[1];
    o.force[4] -= loads[m].value[4];
  }
}

void frm_reactions() {
  Fk5fooRecord* out = frm_row<kFrmFoo>(solver.lcase);
  double tx = 0.0, ty = 0.0;
  for (int p = 1; p <= solver.ns; p++) {
    int32_t j = solver.sjoint[p];
    if (j < 0) continue;  // a support outside the model
    double al = radians(solver.sang[p]), ca = std::cos(al), sa = std::sin(al);
    double dx = solver.disp[3 * j], dy = solver.disp[3 * j + 1], dr = solver.disp[3 * j + 2];
    Fk5fooRecord& o = out[p];
    o = Fk5fooRecord{};
    o.support = p;
    o.joint = j;
    // The joint's displacement is resolved along the support's own axes, where the springs act.
    o.f1 = (dy * sa + dx * ca) * solver.skx[p];
    o.f2 = (dy * ca - dx * sa) * solver.sky[p];
    o.fm = dr * solver.skr[p];
    o.angle = solver.sang[p];
    // Turned back into global axes and reversed, because the support pushes against the movement.
    // At angle 0, dy = -0.001 with a spring of 1,000,000 gives f2 = -1000 and ry = 1000.
    o.rx = -(o.f1 * ca - o.f2 * sa);
    o.ry = -(o.f2 * ca + o.f1 * sa);
    tx += o.rx;
    ty += o.ry;
  }
  // As with the equivalent loads, the totals stand one record after the last support.
  Fk5fooRecord& t = out[solver.ns + 1];
  t = Fk5fooRecord{};
  t.total_x = tx;
  t.total_y = ty;
}
