// Skyline equations: numbering, profile, assembly and the LDLᵀ solution of the stiffness
// matrix, stored column by column from the diagonal up: address diag(i) + k holds the term
// of row i − k in column i.
#include "calculation/basement/frame/frm_skyline.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "calculation/driver/calc_progress.h"
#include "common/platform/text.h"

namespace {

// Addresses are whole numbers kept in doubles, so the cast loses nothing; i may run to neq + 1,
// the end mark of the last column.
size_t at(const double* diag, int i) { return static_cast<size_t>(diag[i]); }

// The sum of p[i]·q[i] over i < len in four running sums, so that the additions do not
// wait on each other; the factorisation spends nearly all its time here.
double dot(const double* p, const double* q, long long len) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  long long i = 0;
  for (; i + 4 <= len; i += 4) {
    s0 += p[i] * q[i];
    s1 += p[i + 1] * q[i + 1];
    s2 += p[i + 2] * q[i + 2];
    s3 += p[i + 3] * q[i + 3];
  }
  // The up to three terms left over go into s0; a len of zero or less passes both loops and gives
  // 0.
  for (; i < len; i++) s0 += p[i] * q[i];
  return (s0 + s1) + (s2 + s3);
}

}  // namespace

int sky_number(int nc, const int32_t* codes, int32_t* eqn, int32_t* neq, int32_t* bad_joint,
               int32_t* bad_target) {
  *neq = 0;
  for (int d = 0; d < 3; d++) eqn[d] = 0;
  int32_t n = 0;
  for (int j = 1; j <= nc; j++)
    for (int d = 0; d < 3; d++) {
      int32_t c = codes[3 * j + d];
      // Fixed and linked entries both get 0 for now. Links wait for the second pass because a
      // master may have a higher joint number than its slave and must be numbered first.
      eqn[3 * j + d] = c == 0 ? ++n : 0;
    }
  // A link follows its chain to the final master in the same direction; a chain longer
  // than the joints can only be a cycle.
  for (int j = 1; j <= nc; j++)
    for (int d = 0; d < 3; d++) {
      int32_t target = codes[3 * j + d];
      if (target <= 0) continue;
      int32_t from = j, to = target;
      for (int steps = 0;; steps++) {
        // The range is tested before codes is read at the target, so a bad link anywhere along the
        // chain is reported with the joint that holds it, not with the joint the walk began at.
        if (to < 1 || to > nc) {
          *bad_joint = from;
          *bad_target = to;
          return -1;
        }
        if (steps >= nc) {
          *bad_joint = j;
          *bad_target = target;
          return -1;
        }
        int32_t next = codes[3 * to + d];
        if (next <= 0) break;
        from = to;
        to = next;
      }
      // The final master's code is zero or negative, so its entry is final since the first pass
      // and never itself negative. With joint 3 linked to 2 and 2 linked to 1, which owns equation
      // 1, joints 2 and 3 both get −1.
      eqn[3 * j + d] = -eqn[3 * to + d];
    }
  *neq = n;
  return 0;
}

int sky_column_heights(const int32_t* eqm, int n, int neq, double* colh) {
  int rc = 0;
  // If all the numbers lie above kSkyFirstMin, m stays at that value: the columns then come out
  // taller than needed, but never too short.
  int32_t m = kSkyFirstMin;
  for (int k = 0; k < n; k++) {
    int32_t e = std::abs(eqm[k]);
    if (e != 0 && e < m) m = e;
  }
  for (int k = 0; k < n; k++) {
    int32_t i = std::abs(eqm[k]);
    if (i == 0) continue;
    if (i > neq) {
      rc = -1;
      continue;
    }
    // Each column must reach up to the lowest equation it shares a member with. The vector {4, 0,
    // 7, −2} gives m = 2 and asks for heights of 2, 5 and 0 in columns 4, 7 and 2.
    if (i - m > colh[i]) colh[i] = i - m;
  }
  return rc;
}

void sky_diagonals(const double* colh, int neq, double* diag, size_t* nterm, int32_t* maxh) {
  int32_t h = 0;
  diag[1] = 1;
  if (neq >= 1) {
    for (int i = 2; i <= neq + 1; i++) diag[i] = 0;
    diag[2] = 2;
    // Column 1 holds only its diagonal, so colh(1) is not read. Heights 0, 1, 2 give the addresses
    // 1, 2, 4, 7, thus 6 stored terms and *maxh = 3; the extra address diag(neq + 1) closes the
    // last column.
    for (int i = 2; i <= neq; i++) {
      h = std::max(h, static_cast<int32_t>(colh[i]));
      diag[i + 1] = diag[i] + static_cast<int32_t>(colh[i]) + 1;
    }
  }
  *maxh = h + 1;
  *nterm = neq >= 1 ? at(diag, neq + 1) - 1 : 0;
}

int sky_assemble(const double* s, const int32_t* eqm, int n, double* sss, const double* diag,
                 int neq) {
  int rc = 0;
  for (int i = 0; i < n; i++) {
    int32_t r = std::abs(eqm[i]);
    if (r == 0) continue;
    if (r > neq) {
      rc = -1;
      continue;
    }
    size_t top = at(diag, r + 1);
    for (int j = 0; j < n; j++) {
      int32_t c = std::abs(eqm[j]);
      // Only the upper triangle is stored; the skipped term's mirror image is added when i and j
      // change places. Two positions with the same equation add both their cross terms to the
      // diagonal, as linked joints need.
      if (c == 0 || c > r) continue;
      size_t a = at(diag, r) + static_cast<size_t>(r - c);
      // An address at or past the next column's diagonal would corrupt that column, so the term is
      // dropped and reported.
      if (a >= top) {
        rc = -1;
        continue;
      }
      sss[a] += s[j * n + i];
    }
  }
  return rc;
}

void sky_guard(double* sss, const double* diag, int neq) {
  for (int i = 1; i <= neq; i++) {
    double& v = sss[at(diag, i)];
    if (v <= 0.0) v = 1.0;
  }
}

namespace {

// Works column by column from the left, since column n needs the finished factors of the columns
// before it. For the matrix 4, 2 / 2, 5 the stored 2 becomes 0.5 and the second pivot 5 − 0.5·2 =
// 4.
int factorise(double* sss, const double* diag, int neq) {
  for (int n = 1; n <= neq; n++) {
    size_t d = at(diag, n), t = at(diag, n + 1) - 1;
    long long h = static_cast<long long>(t) - static_cast<long long>(d) - 1;
    // The column's terms below its topmost one lose what the rows above them carry.
    for (long long j = 1; j <= h; j++) {
      // The term at t − j lies in row k. Both columns are read upward from row k − 1, and len
      // stops at the shorter one, because terms above a column's top are zero and not stored.
      int k = static_cast<int>(n - h - 1 + j);
      size_t g = at(diag, k);
      long long m = static_cast<long long>(at(diag, k + 1)) - static_cast<long long>(g) - 1;
      if (m <= 0) continue;
      long long len = std::min(j, m);
      const double* p = sss + g + 1;
      const double* q = sss + (t - j) + 1;
      sss[t - j] -= dot(p, q, len);
    }
    if (h >= 0) {
      double b = 0.0;
      for (size_t a = d + 1; a <= t; a++) {
        int k = static_cast<int>(n - (a - d));
        size_t dk = at(diag, k);
        double e = sss[dk];
        double q = 0.0;
        if (std::fabs(e) < kSkyTiny)
          calc_progress(plat::sformat("<<< 1:colsol : fabs Error >>> SSS[%3d]=%9G:SSS[%3d]=%9G",
                                      static_cast<int>(a), sss[a], static_cast<int>(dk), e)
                            .c_str());
        else
          q = sss[a] / e;
        // The pivot's reduction needs the term before its division, so it is summed before sss[a]
        // is overwritten with the factor.
        b += q * sss[a];
        sss[a] = q;
      }
      sss[d] -= b;
    }
    if (sss[d] <= 0.0) {
      calc_progress("STOP - STIFFNESS MATRIX NOT POSITIVE DEFINITE");
      calc_progress(plat::sformat("       NONPOSITIVE PIVOT FOR EQUATION  N=%8d:SSS[%d]=%9G", n,
                                  static_cast<int>(d), sss[d])
                        .c_str());
      return -1;
    }
  }
  return 0;
}

// Forward reduction, division by the pivots, then back-substitution, all within disp. With the
// factors 4, 0.5, 4 of the matrix above, loads 4 and 6 become 4 and 4, then 1 and 1, and finally
// 0.5 and 1.
void substitute(const double* sss, double* disp, const double* diag, int neq) {
  for (int n = 1; n <= neq; n++) {
    size_t d = at(diag, n), t = at(diag, n + 1) - 1;
    if (t < d + 1) continue;
    double sum = 0.0;
    for (size_t a = d + 1; a <= t; a++) sum += sss[a] * disp[n - (a - d)];
    disp[n] -= sum;
  }
  for (int n = 1; n <= neq; n++) {
    size_t d = at(diag, n);
    if (std::fabs(sss[d]) < kSkyTiny) {
      calc_progress(plat::sformat("<<< 2:colsol : fabs Error >>> SSS[%3d]=%9G:DISP[%3d]=%9G",
                                  static_cast<int>(d), sss[d], n, disp[n])
                        .c_str());
      disp[n] = 0.0;
    } else {
      disp[n] /= sss[d];
    }
  }
  // Goes down from the last equation: disp[n] is final when its turn comes, and its share is then
  // taken from all rows its column reaches.
  for (int n = neq; n >= 2; n--) {
    size_t d = at(diag, n), t = at(diag, n + 1) - 1;
    double x = disp[n];
    for (size_t a = d + 1; a <= t; a++) disp[n - (a - d)] -= sss[a] * x;
  }
}

}  // namespace

// Mode 1 must have succeeded before mode 2 is called; the factors then serve any number of
// right-hand sides. Mode 1 does not touch disp, which may be null, and any other mode does
// nothing.
int colsol(double* sss, double* disp, const double* diag, int neq, int mode) {
  if (mode == 1) return factorise(sss, diag, neq);
  if (mode == 2) substitute(sss, disp, diag, neq);
  return 0;
}
