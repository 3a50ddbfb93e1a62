// Member loads of the frame model builder: row geometry, direction split, the kernels of
// single loads, the load-type routines and the member-end quantities with end conditions
// and rigid zones. Metres, kN and kN·m.
#include "calculation/basement/frame/frm_loads.h"

#include <cmath>
#include <cstdlib>

#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/frame/frm_lines.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/sections/bars/bar_tables.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/text.h"

namespace {

// Turns one load row at a time into fixed-end quantities and adds them to the sums of the loaded
// member. The caller sets the model view and the row, runs FUNC2800 for the geometry and then
// frm_load_type. For types 2 to 13 a kernel or closed form writes a single result, frm_load_add
// puts it into the row totals, and FUNC3170 applies the end case and rigid zones. Types 14 to 16
// bring given end values and bypass the totals. All steps share the two objects below, so rows
// cannot be computed concurrently.
FrmLoadModel view;
FrmLoadRow cur;


double& single(int k) { return cur.single[k]; }
double value(int k) { return cur.row.value[k - 1]; }  // values 1..7

// Kernels start with this because frm_load_add usually runs even after a kernel has rejected its
// input; without the clearing the previous load would be counted twice.
void clear_single() {
  for (double& v : cur.single) v = 0.0;
}

// A position of the row: a negative value is that fraction of the clear length.
double position(double p) { return p < 0.0 ? -p * cur.lp : p; }

// Rows of a small matrix indexed from 1, for frm_mat_mul.
template <int R, int C>
struct Small {
  double cell[R + 1][C + 1] = {};
  double* row[R + 1];
  // The row pointers refer to the object's own cells, so a copy would still point into its source;
  // pass it by reference. Index 0 of rows and columns is unused.
  Small() {
    for (int r = 0; r <= R; r++) row[r] = cell[r];
  }
};

// The member's CMQ sums, or null (with the trace line of the routine) when NO lies
// outside the members.
double* sums_of(const char* routine) {
  if (cur.no < 0 || cur.no > view.mc) {
    frm_trace("%s: <== NO ==> Over Error NO=%d:MC=%d\n", routine, cur.no, view.mc);
    return nullptr;
  }
  return view.sums ? view.sums[cur.no] : nullptr;
}

// Segment load checks shared by the three triangle kernels.
bool segment_ok(const char* kernel, double a, double c) {
  if (a < 0.0 || c <= 0.0) {
    frm_trace("%s RETURN LL1=%8.2f: LL2=%8.2f\n", kernel, a, c);
    return false;
  }
  return true;
}

// A point load at a of the current clear length: its split and kernel.
void point_at(double p, double a) {
  frm_dir_point(p);
  cur.ll[1] = a;
  // Taken before FUNC6660 lengthens lp, so a + b is the old span and stays within the new one in
  // spite of rounding.
  cur.ll[2] = cur.lp - a;
  FUNC6660();
  frm_load_add();
}

// A segment from a of length c with the triangle kernel k and intensity factor q.
void segment(void (*kernel)(), double a, double c, double q) {
  cur.ll[1] = a;
  cur.ll[2] = c;
  cur.ll[3] = cur.lp - (a + c);
  cur.q = q;
  kernel();
  frm_load_add();
}

// A linear load from q1 at a to q2 at a + c.
void linear(double a, double c, double q1, double q2) {
  // A falling triangle with peak q1 and a rising one with peak q2 add up to the straight line: for
  // q1 = 2 and q2 = 5 the middle gets 1 + 2.5 = 3.5.
  segment(FUNC7060, a, c, q1);
  segment(FUNC6960, a, c, q2);
}

// The simple closed forms: CJ = −CI, QJ = −QI, NJ = −NI.
void closed(double ci, double qi, double ni, double m0) {
  single(kCI) = ci;
  single(kCJ) = -ci;
  single(kQI) = qi;
  single(kQJ) = -qi;
  single(kNI) = ni;
  single(kNJ) = -ni;
  single(kM0) = m0;
  frm_load_add();
}

void type2() {
  for (int k = 0; k < 3; k++) {
    double p = value(1 + 2 * k), x = position(value(2 + 2 * k));
    point_at(p, x);
  }
}

// n equal forces at equal spacing l / (n + 1). One force gives CI = −pn·l/8 and M0 = pn·l/4; two
// give −2·pn·l/9 and pn·l/3.
void type3() {
  double l = cur.lp;
  int n = static_cast<int>(value(2));
  frm_dir_point(value(1));
  double m0 = 0.0;
  if (n != 0)
    m0 = n % 2 != 0 ? cur.pn * l * (n + 1) / 8.0 : cur.pn * l * n * (n + 2) / (8.0 * (n + 1));
  // n = −1 would divide by zero here; the M0 line needs no such test, since an odd n takes the
  // form without n + 1 in the divisor.
  double ci = n + 1 != 0 ? -(n + 2) * cur.pn * l * n / (12.0 * (n + 1)) : 0.0;
  closed(ci, cur.pn * n / 2.0, cur.pa * n / 2.0, m0);
}

// Concentrated moments take no direction split. The kernel gives end moments only; sum_m brings in
// the shear of the couple through the ΣM column of the end case.
void type4() {
  for (int k = 0; k < 3; k++) {
    double t = value(1 + 2 * k), x = position(value(2 + 2 * k));
    cur.sum_m += t;
    cur.ll[1] = x;
    cur.ll[2] = cur.lp - x;
    FUNC6550(t);
    frm_load_add();
  }
}

// The intensity is value 1 times value 2 over the whole clear length. With wn = 2, q = 3 and l =
// 6, CI = −18, QI = 18 and M0 = 27.
void type5() {
  double l = cur.lp, q = value(2);
  frm_dir_dist(value(1));
  closed(-cur.wn * q * l * l / 12.0, cur.wn * q * l / 2.0, cur.wa * q * l / 2.0, cur.wn * q * l * l / 8.0);
}

// A symmetric trapezoid whose sides rise with slope wn over half of value 2 at each end. At lam =
// 1 it becomes a triangle, with CI = −5·wn·l³/192 and QI = wn·l²/8.
void type6() {
  double l = cur.lp;
  if (l == 0.0) return;
  double lam = value(2) / l;
  frm_dir_dist(value(1));
  double l3 = l * l * l;
  closed(-(2 * lam + 4 - lam * lam) * (2 - lam) * cur.wn * l3 * lam / 192.0,
         (2 - lam) * cur.wn * l * l * lam / 8.0, (2 - lam) * cur.wa * l * l * lam / 8.0,
         (3 - lam * lam) * cur.wn * l3 * lam / 48.0);
}

// For WAY 1, 2 and 4 this is the closed form of type 8 with two, three or four equal panels,
// triangles and small-beam reactions together, value 2 acting as q. Another panel count leaves the
// totals at 0.
void type7() {
  double l = cur.lp;
  if (l == 0.0) return;
  double lam = value(2) / l;
  int n = static_cast<int>(value(3));
  frm_dir_dist(value(1));
  double l2 = l * l, l3 = l2 * l, ci, qi, m0;
  switch (n) {
    case 2:
      ci = -(48 * lam + 5) / 1536.0;
      qi = (4 * lam + 1) / 32.0;
      m0 = lam / 16.0;
      break;
    case 3:
      ci = -(192 * lam + 5) / 5184.0;
      qi = (12 * lam + 1) / 72.0;
      m0 = (36 * lam + 1) / 648.0;
      break;
    case 4:
      ci = -(480 * lam + 5) / 12288.0;
      qi = (24 * lam + 1) / 128.0;
      m0 = lam / 16.0;
      break;
    default:
      return;
  }
  closed(ci * cur.wn * l3, qi * cur.wn * l2, qi * cur.wa * l2, m0 * cur.wn * l3);
}

// Values 3 to 7 are up to five panel boundaries, and the first unusable one ends each loop. With l
// = 6, q = 6 and boundaries 0, 3, 6, 0, 0, two triangles are added and one reaction at 3.
void type8() {
  double w = value(1), q = value(2);
  double p[6];
  for (int k = 1; k <= 5; k++) p[k] = position(value(2 + k));
  frm_dir_dist(w);
  // Triangles of the panels, each only after the one before it.
  for (int k = 1; k <= 4; k++) {
    bool start_ok = k == 1 ? p[1] >= 0.0 : p[k] > 0.0;
    if (!(p[k + 1] > 0.0 && start_ok && p[k + 1] - p[k] > 0.0)) break;
    segment(FUNC6850, p[k], p[k + 1] - p[k], 1.0);
  }
  // The small beams' reactions at p2, p3 and p4.
  for (int k = 2; k <= 4; k++) {
    double a = p[k - 1], x = p[k], b = p[k + 1];
    if (!(a >= 0.0 && x > 0.0 && b > 0.0 && a <= cur.lp && x <= cur.lp && b <= cur.lp)) break;
    cur.ll[1] = x;
    cur.ll[3] = x - a;
    cur.ll[4] = b - x;
    cur.q = q;
    FUNC6610(w);
  }
}

void type9() {
  frm_dir_dist(value(1));
  double x1 = position(value(2)), q1 = value(3), x2 = position(value(4)), q2 = value(5),
         x3 = position(value(6)), q3 = value(7);
  if (x2 > 0.0 && x2 - x1 > 0.0) linear(x1, x2 - x1, q1, q2);
  if (x3 > 0.0 && x3 - x2 > 0.0) linear(x2, x3 - x2, q2, q3);
}

void type10() {
  frm_dir_dist(value(1));
  double x1 = position(value(2)), q1 = value(3), x2 = position(value(4)), q2 = value(5);
  if (x2 >= 0.0 && x2 - x1 > 0.0) linear(x1, x2 - x1, q1, q2);
}

void type11() {
  frm_dir_dist(value(1));
  double x1 = position(value(2)), q1 = value(3), x2 = position(value(4)), q2 = value(5);
  if (x1 > 0.0) segment(FUNC6960, 0.0, x1, q1);
  if (x2 > 0.0 && x2 - x1 > 0.0) linear(x1, x2 - x1, q1, q2);
  if (cur.lp > 0.0 && cur.lp - x2 > 0.0) segment(FUNC7060, x2, cur.lp - x2, q2);
}

// The end-case matrix of the computed path (6 × 7 over ΣM, ΣCI, ΣCJ, ΣQI, ΣQJ, ΣNI, ΣNJ),
// or of the given path (6 × 6 over CI, CJ, QI, QJ, NI, NJ, without ΣM) with length l.
template <int C>
void frm_loads_end_case(Small<6, C>& e, int kk, double l) {
  const int o = C - 6;  // 1 when the first column is ΣM
  const int ci = 1 + o, cj = 2 + o, qi = 3 + o, qj = 4 + o;
  // An unusable end case therefore yields zero end forces, though the callers still add M0.
  if (kk < 1 || kk > 4 || l == 0.0) return;  // all six 0
  e.cell[5][5 + o] = 1.0;
  e.cell[6][6 + o] = 1.0;
  e.cell[3][qi] = e.cell[4][qj] = 1.0;
  for (int r : {3, 4}) {
    switch (kk) {
      case 1:
        if (o) e.cell[r][1] = -1.0 / l;
        e.cell[r][ci] = e.cell[r][cj] = -1.0 / l;
        break;
      case 2:
        if (o) e.cell[r][1] = -1.0 / l;
        e.cell[r][cj] = -1.0 / l;
        e.cell[r][ci] = 1.0 / (2 * l);
        break;
      case 3:
        if (o) e.cell[r][1] = -1.0 / l;
        e.cell[r][ci] = -1.0 / l;
        e.cell[r][cj] = 1.0 / (2 * l);
        break;
      case 4:
        if (o) e.cell[r][1] = -1.0 / l;
        break;
    }
  }
  if (kk == 1) {
    e.cell[1][ci] = 1.0;
    e.cell[2][cj] = 1.0;
  } else if (kk == 2) {
    e.cell[2][cj] = 1.0;
    e.cell[2][ci] = -0.5;
  } else if (kk == 3) {
    e.cell[1][ci] = 1.0;
    e.cell[1][cj] = -0.5;
  }
}

}  // namespace

FrmLoadModel& frm_load_model() { return view; }
FrmLoadRow& frm_load_row() { return cur; }

void frm_loads_reset() {
  view = FrmLoadModel{};
  cur = FrmLoadRow{};
}

// Must run before a type routine: it resets the geometry left by the previous row, in particular
// lp, which the point kernels lengthen. After -1 the geometry is incomplete and the row must be
// skipped.
int FUNC2800() {
  cur.lcase = static_cast<int32_t>(cur.row.lcase);
  cur.no = static_cast<int32_t>(cur.row.no);
  cur.type = static_cast<int32_t>(cur.row.type);
  cur.way = static_cast<int32_t>(cur.row.way);
  cur.xl = cur.yl = cur.fl = cur.cs = cur.sn = cur.lp = 0.0;
  cur.ii = cur.jj = cur.kk = cur.mt = 0;
  cur.xi = cur.xj = 0.0;
  if (cur.no < 0 || cur.no > view.mc) {
    frm_trace("FUNC2800: <== NO ==> Over Error NO=%d:MC=%d\n", cur.no, view.mc);
    return -1;  // no such member: nothing of it is read
  }
  if (cur.no < 1) {
    frm_trace("<<< FUNC2800 : Number Error >>> NO=%3d\n", cur.no);
    return -1;
  }
  cur.ii = view.ii[cur.no];
  cur.jj = view.jj[cur.no];
  cur.kk = view.kk[cur.no];
  cur.mt = view.mt[cur.no];
  cur.xi = view.xi[cur.no];
  cur.xj = view.xj[cur.no];
  if (cur.kk == 0 || cur.mt == 0) {
    frm_trace("<<< FUNC2800 : Number Error >>> KK=%3d: KT=%3d\n", cur.kk, cur.mt);
    return -1;
  }
  if (cur.ii == 0 || cur.jj == 0) frm_trace("<<< FUNC2800 : Number Error >>> II=%3d: JJ=%3d\n", cur.ii, cur.jj);
  if (cur.ii < 0 || cur.ii > view.nc || cur.jj < 0 || cur.jj > view.nc) {
    frm_progress("FUNC2800: <== JJ ==> Over Error JJ=%d:NC=%d\n", cur.jj, view.nc);
    frm_progress("FUNC2800: <== II ==> Over Error II=%d:NC=%d\n", cur.ii, view.nc);
    return -1;  // no such joint: its coordinates are not read
  }
  double xi = view.x[cur.ii], xj = view.x[cur.jj], yi = view.y[cur.ii], yj = view.y[cur.jj];
  cur.xl = xj - xi;
  cur.yl = yj - yi;
  cur.fl = round_digits(std::sqrt(cur.xl * cur.xl + cur.yl * cur.yl), 9, 0);
  // Without rigid zones the clear length equals the full length, and FUNC3170 carries no moments
  // to the joints. A negative TYPE asks for this for one row.
  if (cur.type < 0 || view.tens == 1) cur.xi = cur.xj = 0.0;
  if (std::fabs(cur.fl) >= 1.0e-30) {
    cur.cs = cur.xl / cur.fl;
    cur.sn = cur.yl / cur.fl;
  } else {
    frm_progress("<<< FUNC2800 : fabs Error >>> FLN=%8.2f\n", cur.fl);
    frm_progress("XL=X[%3d]-X[%3d]=%8.2f-%8.2f=%8.2f\n", cur.jj, cur.ii, xj, xi, cur.xl);
    frm_progress("YL=Y[%3d]-Y[%3d]=%8.2f-%8.2f=%8.2f\n", cur.jj, cur.ii, yj, yi, cur.yl);
    frm_progress("FL = sqrt(XL*XL + YL*YL) = sqrt(%8.2f+ %8.2f) = %8.2f\n", cur.xl * cur.xl, cur.yl * cur.yl,
        std::sqrt(cur.xl * cur.xl + cur.yl * cur.yl));
    cur.cs = cur.sn = 0.0;
  }
  cur.lp = cur.fl - cur.xi - cur.xj;
  return 0;
}

void frm_dir_point(double p) {
  switch (std::abs(cur.way)) {
    case 1:
      cur.pn = p;
      cur.pa = 0.0;
      break;
    case 2:
    case 3:
      cur.pn = p * cur.cs;
      cur.pa = -p * cur.sn;
      break;
    case 4:
    case 5:
      cur.pn = p * cur.sn;
      cur.pa = p * cur.cs;
      break;
    default:  // no such direction: no load
      cur.pn = cur.pa = 0.0;
  }
}

void frm_dir_dist(double w) {
  double c = cur.cs, s = cur.sn;
  switch (std::abs(cur.way)) {
    case 1:
      cur.wn = w;
      cur.wa = 0.0;
      break;
    case 2:
      cur.wn = w * c;
      cur.wa = -w * s;
      break;
    case 3:
      cur.wn = std::fabs(c) * w * c;
      cur.wa = -std::fabs(c) * w * s;
      break;
    case 4:
      cur.wn = w * s;
      cur.wa = w * c;
      break;
    case 5:
      cur.wn = std::fabs(s) * w * s;
      cur.wa = std::fabs(s) * w * c;
      break;
    default:  // no such direction: no load
      cur.wn = cur.wa = 0.0;
  }
}

// WAY 0 is doubled too; the splits give it no load, but types 4, 12 and 13 do not split and arrive
// here with their full values.
void frm_load_add() {
  double f = cur.way < 1 ? 2.0 : 1.0;
  for (int k = 0; k < kCmqValues; k++) cur.total[k] += f * cur.single[k];
}

// With pn = 10, a = 2, b = 4 and m = 3, CI is about −8.89, CJ 4.44, QI 6.67 and QJ −3.33. M0 is
// the moment of the simply supported member at m, here 10; a common m lets the loads of a row be
// summed.
void FUNC6660() {
  clear_single();
  double a = cur.ll[1], b = cur.ll[2];
  // The extra length stays in lp for the rest of the row, so it adds up over several loads and
  // also enters FUNC3170.
  cur.lp += 5.0e-6;  // so that a load at the span's end passes the check below
  double l = cur.lp, m = cur.m, p = cur.pn;
  // A position beyond the (lengthened) span has no place on the member.
  if (a < 0.0 || l < a + b || a > l) {
    frm_trace("FUNC6660 RETURN LL1=%f: LL2=%f: FL=%f\n", a, b, l);
    return;
  }
  single(kCI) = -p * a * b * b / (l * l);
  single(kCJ) = p * a * a * b / (l * l);
  single(kQI) = p * b / l;
  single(kQJ) = -p * a / l;
  single(kNI) = cur.pa * b / l;
  single(kNJ) = -cur.pa * a / l;
  if (0.0 <= m && m <= a)
    single(kM0) = single(kQI) * m;
  else if (a < m && m <= l)
    single(kM0) = -(l - m) * single(kQJ);
}

// Shears and M0 stay 0 here. With a = b = 3 and a moment of 12, CI = CJ = 3, and end case 1 then
// gives both shears as −(12 + 3 + 3)/6 = −3.
void FUNC6550(double moment) {
  clear_single();
  double a = cur.ll[1], b = cur.ll[2];
  cur.lp += 5.0e-6;
  double l = cur.lp;
  if (a < 0.0 || l < a + b || a > l) {
    frm_trace("FUNC6550 RETURN LL1=%8.2f: LL2=%8.2f: FL=%8.2f\n", a, b, l);
    return;
  }
  single(kCI) = (2 * a * b - b * b) * moment / (l * l);
  single(kCJ) = -(a * a - 2 * a * b) * moment / (l * l);
}

// An isosceles triangle that rises with slope w to w·c/2 at its middle. Within it M0 works from
// the nearer end, where the loaded part of length x is a plain triangle with moment w·x³/6.
void FUNC6850() {
  clear_single();
  double a = cur.ll[1], c = cur.ll[2], b = cur.ll[3], l = cur.lp, m = cur.m, w = cur.wn;
  if (!segment_ok("FUNC6850", a, c)) return;
  double c2 = c * c;
  single(kCI) = -((2 * a - 4 * b - c) * c2 + 6 * (2 * b + c) * (2 * b + c) * (2 * a + c)) * w * c2 / (192 * l * l);
  single(kCJ) = ((2 * b - 4 * a - c) * c2 + 6 * (2 * b + c) * (2 * a + c) * (2 * a + c)) * w * c2 / (192 * l * l);
  single(kQI) = (2 * b + c) * w * c2 / (8 * l);
  single(kQJ) = -(2 * a + c) * w * c2 / (8 * l);
  single(kNI) = (2 * b + c) * cur.wa * c2 / (8 * l);
  single(kNJ) = -(2 * a + c) * cur.wa * c2 / (8 * l);
  double qi = single(kQI), qj = single(kQJ);
  if (0.0 <= m && m <= a)
    single(kM0) = qi * m;
  else if (a < m && m <= a + c / 2)
    single(kM0) = qi * m - std::pow(m - a, 3) * w / 6;
  else if (a + c / 2 < m && m <= a + c)
    single(kM0) = -(l - m) * qj - std::pow((l - m) - b, 3) * w / 6;
  else if (a + c < m && m <= l)
    single(kM0) = -(l - m) * qj;
}

// A triangle rising from 0 at a to w·q at a + c. Its resultant w·q·c/2 lies c/3 before the
// segment's end, hence the shear factor (3b + c) / 6l.
void FUNC6960() {
  clear_single();
  double a = cur.ll[1], c = cur.ll[2], b = cur.ll[3], l = cur.lp, m = cur.m, q = cur.q, w = cur.wn;
  if (!segment_ok("FUNC6960", a, c)) return;
  double d = 3 * b + c, c2 = c * c, c3 = c2 * c;
  double f = w * q * c / (540 * l * l);
  single(kCI) = -(15 * c2 * l + 30 * d * d * l - 10 * d * d * d - 17 * c3 - 45 * c2 * b) * f;
  single(kCJ) = (90 * d * l * l + 45 * c2 * b + 17 * c3 + 10 * d * d * d - 60 * d * d * l - 30 * l * c2) * f;
  single(kQI) = d * w * q * c / (6 * l);
  single(kQJ) = -(2 * c + 3 * a) * w * q * c / (6 * l);
  single(kNI) = d * cur.wa * q * c / (6 * l);
  single(kNJ) = -(2 * c + 3 * a) * cur.wa * q * c / (6 * l);
  double qi = single(kQI), qj = single(kQJ);
  if (0.0 <= m && m <= a)
    single(kM0) = qi * m;
  else if (a < m && m <= a + c)
    single(kM0) = qi * m - std::pow(m - a, 3) * w * q / (6 * c);
  else if (a + c < m && m <= l)
    single(kM0) = -(l - m) * qj;
}

// The mirror image of FUNC6960, with the peak at a. Inside the segment M0 is taken from end J,
// because the part cut off on that side is again a plain triangle.
void FUNC7060() {
  clear_single();
  double a = cur.ll[1], c = cur.ll[2], b = cur.ll[3], l = cur.lp, m = cur.m, q = cur.q, w = cur.wn;
  if (!segment_ok("FUNC7060", a, c)) return;
  double e = 3 * a + c, c2 = c * c, c3 = c2 * c;
  double f = w * q * c / (540 * l * l);
  single(kCI) = -(90 * e * l * l + 45 * a * c2 + 17 * c3 + 10 * e * e * e - 60 * e * e * l - 30 * l * c2) * f;
  single(kCJ) = (15 * c2 * l + 30 * e * e * l - 10 * e * e * e - 17 * c3 - 45 * a * c2) * f;
  single(kQI) = (3 * b + 2 * c) * w * q * c / (6 * l);
  single(kQJ) = -e * w * q * c / (6 * l);
  single(kNI) = (3 * b + 2 * c) * cur.wa * q * c / (6 * l);
  single(kNJ) = -e * cur.wa * q * c / (6 * l);
  double qi = single(kQI), qj = single(kQJ);
  if (0.0 <= m && m <= a)
    single(kM0) = qi * m;
  else if (a < m && m <= a + c)
    single(kM0) = -(l - m) * qj - std::pow((l - m) - b, 3) * w * q / (6 * c);
  else if (a + c < m && m <= l)
    single(kM0) = -(l - m) * qj;
}

// Each neighbouring panel of width c loads the small beam of length q with a trapezoid, whose end
// reaction is c·(2q − c)·w/8; p is the sum of both. For c1 = c2 = 3 and q = 6 it is 6.75·w.
void FUNC6610(double w) {
  clear_single();
  double x = cur.ll[1], c1 = cur.ll[3], c2 = cur.ll[4], q = cur.q;
  if (c1 <= 0.0 || c2 <= 0.0) {
    frm_trace("FUNC6610 RETURN LL3=%8.2f: LL4=%8.2f\n", c1, c2);
    return;
  }
  double p = ((c1 + c2) * 2 * q - (c2 * c2 + c1 * c1)) * w / 8;
  frm_dir_point(p);
  cur.ll[1] = x;
  cur.ll[2] = cur.lp - x;
  FUNC6660();
  frm_load_add();
}

// Equal and opposite end moments without shear. Value 1 is read in units of 1.0e-5, and a divisor
// h of 0 leaves the result at 0.
void FUNC5410() {
  clear_single();
  if (cur.mt < 1 || cur.mt > view.ms) {
    frm_trace("FUNC5410: <== MT ==> Over Error MT=%d:MS=%d\n", cur.mt, view.ms);
    return;
  }
  double alpha = value(1) * 1.0e-5, dt = value(2), h = value(3);
  if (h == 0.0) return;
  single(kCI) = -view.e[cur.mt] * view.i[cur.mt] * alpha * dt / h;
  single(kCJ) = -single(kCI);
}

// NI and NJ carry the same sign, unlike in the load kernels, because this axial force is constant
// along the member.
void FUNC5490() {
  clear_single();
  if (cur.mt < 1 || cur.mt > view.ms) {
    frm_trace("FUNC5490: <== MT ==> Over Error MT=%d:MS=%d\n", cur.mt, view.ms);
    return;
  }
  double alpha = value(1) * 1.0e-5, dt = value(2);
  single(kNI) = single(kNJ) = -view.e[cur.mt] * view.a[cur.mt] * alpha * dt;
}

void frm_load_type(int type) {
  if (type >= 14 && type <= 16) {
    FUNC5570();
    return;
  }
  if (type < 2 || type > 13) return;
  // Fixed before a point kernel can lengthen lp, so that every load of the row uses the same
  // section.
  cur.m = cur.lp / 2;
  for (double& v : cur.total) v = 0.0;
  switch (type) {
    case 2: type2(); break;
    case 3: type3(); break;
    case 4: type4(); break;
    case 5: type5(); break;
    case 6: type6(); break;
    case 7: type7(); break;
    case 8: type8(); break;
    case 9: type9(); break;
    case 10: type10(); break;
    case 11: type11(); break;
    case 12:
      FUNC5410();
      frm_load_add();
      break;
    case 13:
      FUNC5490();
      frm_load_add();
      break;
  }
  FUNC3170();
  // Neither FUNC2800 nor the clearing of the totals touches sum_m, so without this the next row
  // would receive these moments again.
  if (type == 4) cur.sum_m = 0.0;
}

void FUNC3170() {
  Small<7, 1> col;
  col.cell[1][1] = cur.sum_m;
  col.cell[2][1] = cur.total[kCI];
  col.cell[3][1] = cur.total[kCJ];
  col.cell[4][1] = cur.total[kQI];
  col.cell[5][1] = cur.total[kQJ];
  col.cell[6][1] = cur.total[kNI];
  col.cell[7][1] = cur.total[kNJ];
  Small<6, 7> e;
  frm_loads_end_case(e, cur.kk, cur.lp);
  Small<6, 1> ends, carried;
  frm_mat_mul(e.row, col.row, ends.row, 6, 7, 1);
  // The end moments are carried from the faces of the rigid zones to the joints.
  Small<6, 6> rigid;
  for (int k = 1; k <= 6; k++) rigid.cell[k][k] = 1.0;
  // With face moments −18 and 18, shears 18 and −18 and rigid zones of 0.5, the joint moments
  // become −27 and 27.
  rigid.cell[1][3] = -cur.xi;
  rigid.cell[2][4] = -cur.xj;
  frm_mat_mul(rigid.row, ends.row, carried.row, 6, 6, 1);
  double* s = sums_of("FUNC3170");
  if (!s) return;
  for (int k = 0; k < 6; k++) s[k] += carried.cell[k + 1][1];
  // M0 grows by the mean increase of the end moments, which keeps the moment in the middle
  // unchanged: in the case above M0 = 27 becomes 36, and 36 − 27 equals 27 − 18.
  s[kSumM0] += (ends.cell[3][1] * cur.xi - ends.cell[4][1] * cur.xj) / 2 + cur.total[kM0];
}

void FUNC5570() {
  Small<6, 6> r;
  double c = cur.cs, sn = cur.sn;
  r.cell[1][1] = -1;
  r.cell[2][2] = -1;
  r.cell[3][3] = c;
  r.cell[3][5] = -sn;
  r.cell[4][4] = -c;
  r.cell[4][6] = sn;
  r.cell[5][3] = -sn;
  r.cell[5][5] = -c;
  r.cell[6][4] = sn;
  r.cell[6][6] = c;
  int type = std::abs(cur.type);
  if (type == 16) {
    double f[7] = {0, -value(1), value(2), value(3), -value(4), 0, 0};
    frm_end_direct(f, value(5));
    return;
  }
  Small<6, 1> s, u;
  double given[7] = {0, value(3), value(6), value(2), value(5), value(1), value(4)};
  for (int k = 1; k <= 6; k++) s.cell[k][1] = given[k];
  if (type == 15) frm_mat_mul(r.row, s.row, u.row, 6, 6, 1);
  const Small<6, 1>& v = type == 15 ? u : s;
  double x[7] = {0};
  for (int k = 1; k <= 6; k++) x[k] = v.cell[k][1];
  // Here |WAY| is not a direction but tells how far the values are processed: fixed-end forces,
  // quantities before the end case, or final member values.
  switch (std::abs(cur.way)) {
    case 1: frm_fixed_to_cmq(x, value(7)); break;
    case 2: frm_end_direct(x, value(7)); break;
    case 3: FUNC6370(x, value(7)); break;
    default: break;  // no such kind of given values
  }
}

// The end case will subtract (CI + CJ) / l from both shears. Adding it beforehand lets the given
// shears come through unchanged for end case 1.
void frm_fixed_to_cmq(const double* s, double m0) {
  double fl = cur.fl, shear = fl != 0.0 ? (s[1] + s[2]) / fl : 0.0;
  double c[7] = {0, s[1], s[2], s[3] + shear, s[4] + shear, s[5], s[6]};
  frm_end_direct(c, m0);
}

void frm_end_direct(const double* c, double m0) {
  Small<6, 1> col, out;
  for (int k = 1; k <= 6; k++) col.cell[k][1] = c[k];
  Small<6, 6> e;
  frm_loads_end_case(e, cur.kk, cur.fl);
  frm_mat_mul(e.row, col.row, out.row, 6, 6, 1);
  double v[7] = {0};
  for (int k = 1; k <= 6; k++) v[k] = out.cell[k][1];
  FUNC6370(v, m0);
}

// Rows of given values do not pass through frm_load_add, so the doubling is applied here.
void FUNC6370(const double* v, double m0) {
  double f = cur.way < 1 ? 2.0 : 1.0;
  double* s = sums_of("FUNC6370");
  if (!s) return;
  for (int k = 0; k < 6; k++) s[k] += f * v[k + 1];
  s[kSumM0] += f * m0;
}
