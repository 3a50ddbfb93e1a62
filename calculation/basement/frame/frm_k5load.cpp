// Frame model builder k5load: counts, analysis records, springs, members and their end
// cases, the load table sorted by case, and per case the joint loads and member CMQ.
#include "calculation/basement/frame/frm_k5load.h"

#include <cmath>
#include <cstring>

#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/frame/frm_solve.h"
#include "calculation/basement/frame/frm_lines.h"
#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/text.h"

namespace {

// Turns the frame input lists into analysis records and per-case load tables, then runs the solver
// on them. k5load checks the counts, allocates work arrays indexed from 1, copies joints,
// supports, materials and members, and groups the load rows by case. Within a case, joint rows
// pass through FUNC2630 into one force vector, and member rows pass through FUNC2800 and
// frm_load_type into sums per member; both results then go to the case tables. The load routines
// reach the work arrays through frm_load_model, so that view must be filled before the case loop.
// The arrays are freed before frm_solve starts, so the solver cannot depend on them.
constexpr int32_t kInputEntries = kFrmListSize - 1;  // entries 1..499 of an input list


// The builder's work arrays of one run, all from KK_MALLOC1 / KK_MALLOC2.
struct Work {
  double *x = nullptr, *y = nullptr;                       // joints (m)
  int32_t* sj = nullptr;                                   // support joints
  double *skx = nullptr, *sky = nullptr, *skr = nullptr;   // support springs
  double *s = nullptr, *f = nullptr;                       // springs and loads of the DOFs
  double *e = nullptr, *g = nullptr, *a = nullptr, *i = nullptr;  // materials
  int32_t *ii = nullptr, *jj = nullptr, *kk = nullptr, *mt = nullptr;  // members
  double *xi = nullptr, *xj = nullptr;                     // rigid zones (m)
  void** sums = nullptr;                                   // (MC + 1) rows of 8
  LoadRow *rows = nullptr, *sorted = nullptr;              // the load table
  int32_t* last = nullptr;                                 // each case's last sorted row
  // Row count given to KK_MALLOC2, kept because kk_free2 needs it again in release.
  int32_t rows_sums = 0;
};

// Callers pass n + 1, as entries run from 1 to n. k5load relies on zeroed memory: springs of
// unsupported joints and last[0] are read without being assigned.
template <typename T>
T* alloc1(int32_t count) {
  return static_cast<T*>(KK_MALLOC1(count, sizeof(T)));
}

// Works on a partly allocated Work, since null pointers are skipped, and clears the struct so that
// a second call frees nothing twice. The load model's view points into these arrays, so call this
// only after the last load routine has run.
void release(Work& w) {
  for (void* p : {static_cast<void*>(w.x), static_cast<void*>(w.y), static_cast<void*>(w.sj),
                  static_cast<void*>(w.skx), static_cast<void*>(w.sky), static_cast<void*>(w.skr),
                  static_cast<void*>(w.s), static_cast<void*>(w.f), static_cast<void*>(w.e),
                  static_cast<void*>(w.g), static_cast<void*>(w.a), static_cast<void*>(w.i),
                  static_cast<void*>(w.ii), static_cast<void*>(w.jj), static_cast<void*>(w.kk),
                  static_cast<void*>(w.mt), static_cast<void*>(w.xi), static_cast<void*>(w.xj),
                  static_cast<void*>(w.rows), static_cast<void*>(w.sorted), static_cast<void*>(w.last)})
    if (p) kk_free1(p);
  if (w.sums) kk_free2(w.rows_sums, 8, w.sums);
  w = Work{};
  frm_loads_reset();
}

// The end case of an end code: 1 both held, 2 I released, 3 J released, 4 both released.
int32_t end_case(int32_t kc) {
  switch (kc) {
    case 0: case 2: case 20: case 22: return 1;
    case 10: case 12: return 2;
    case 1: case 21: return 3;
    case 11: return 4;
    default: return kc;
  }
}

// A number for a 16-bit field; one that does not fit becomes -1, which names nothing.
int16_t small(int32_t n) { return n >= -32768 && n <= 32767 ? static_cast<int16_t>(n) : -1; }

// Drops noise and out-of-range numbers: magnitudes from 1.0e-30 to 0.0001 and from 100000 up
// become 0, both limits included. So 0.0001 and 100000 give 0, while 0.0002 and 99999 are kept.
double clean(double v) {
  double m = std::fabs(v);
  return (m >= 1.0e-30 && m <= 0.0001) || m >= 100000.0 ? 0.0 : v;
}

// Every list has entries 0..n of its count, every table rows 0..nl of entries 0..n.
bool arrays_ready(int32_t nc, int32_t ns, int32_t ms, int32_t mc, int32_t nl, int32_t ln, int32_t cn,
                  int32_t fd) {
  struct List {
    int kind;
    int32_t n;
  } lists[] = {{kFrmAnaControl, 0}, {kFrmAnaJoint, nc},   {kFrmAnaMaterial, ms}, {kFrmAnaMember, mc},
               {kFrmAnaSupport, ns}, {kFrmCaseCounts, nl}, {kFrmJoint, nc},       {kFrmSupport, ns},
               {kFrmMaterial, ms},  {kFrmMember, mc},     {kFrmMemberLoad, ln},  {kFrmJointLoad, cn},
               {kFrmForcedDisp, fd}};
  for (const List& l : lists)
    if (frm_count(l.kind) < l.n + 1) return false;
  struct Table {
    int kind;
    int32_t n;
  } tables[] = {{kFrmCaseJointLoad, nc}, {kFrmCaseMemberCmq, mc}, {kFrmCaseForcedDisp, nc}};
  for (const Table& t : tables)
    if (!frm_model().table[t.kind] || frm_model().rows[t.kind] < nl + 1 || frm_count(t.kind) < t.n + 1)
      return false;
  return true;
}

// With no load rows the load table is not allocated, so its null pointers are accepted only when
// rows is 0.
bool allocated(const Work& w, int32_t rows) {
  return w.x && w.y && w.sj && w.skx && w.sky && w.skr && w.s && w.f && w.e && w.g && w.a && w.i &&
         w.ii && w.jj && w.kk && w.mt && w.xi && w.xj && w.sums && (rows == 0 || (w.rows && w.sorted)) &&
         w.last;
}

// Negative counts fail here too. The upper limit keeps later sums such as 3 * nc and ln + cn
// small, and lets the counts fit the 16-bit fields.
bool out_of_list(int32_t n) { return n < 0 || n > kInputEntries; }

}  // namespace

// Both codes end in the same abort hook call and differ only in the message; any other code does
// nothing.
void frm_data_error(int code) {
  if (code == kFrmDataZero) fw_trace("  ＊ フレームデータにゼロが有る ＊  \n");
  if (code == kFrmLoadZero) fw_trace("    ＊ 荷重データにゼロが有る ＊    \n");
  if (code == kFrmDataZero || code == kFrmLoadZero) hook_frame_abort(3);
}

// Adds one joint row to the force vector f, where joint j owns entries 3j - 2, 3j - 1 and 3j, so
// joint 2 uses 4, 5 and 6. The sign of way selects the meaning: positive is an applied load,
// negative a displacement, zero is ignored. Contributions add up, so the caller must clear f for
// each case.
void FUNC2630(const LoadRow& row, double* f, const double* s, int nc) {
  int32_t w = static_cast<int32_t>(row.way);
  if (w == 0) return;
  int32_t j = static_cast<int32_t>(row.no);
  if (j < 1 || j > nc) {
    frm_trace("FUNC2630: <== NO ==> Over Error NO=%d:NM=%d\n", j, 3 * nc);
    return;  // no such joint
  }
  double p1 = row.value[0], p2 = row.value[1], p3 = row.value[2];
  if (w > 0) {
    // A positive Py acts downwards, a positive moment clockwise, in the solver's axes.
    f[3 * j - 2] += p1;
    f[3 * j - 1] += -p2;
    f[3 * j] += -p3;
  } else {
    // A displacement forced through the support springs.
    f[3 * j - 2] += p1 * s[3 * j - 2];
    f[3 * j - 1] += p2 * s[3 * j - 1];
    f[3 * j] += p3 * s[3 * j];
  }
}

// Returns -1 when preparation fails and otherwise the result of frm_solve. Every failure after the
// allocations must go through release; the earlier ones have nothing to free.
int k5load() {
  Work w;
  int code = 0;
  const FrameControl* fc = frm_list<kFrmControl>();
  if (!fc) {
    fw_trace(" <<<  準 備 計 算 エ ラ ー  >>> \n");
    return -1;
  }
  int32_t nc = fc->nc, ns = fc->ns, ms = fc->ms, mc = fc->mc, nl = fc->nl, ln = fc->ln,
          cn = fc->cn, fd = fc->forced, deform = fc->deform;
  // A count beyond the input lists is as unusable as a zero one, and allocates nothing.
  bool beyond = out_of_list(nc) || out_of_list(ns) || out_of_list(ms) || out_of_list(mc) ||
                out_of_list(nl) || out_of_list(ln) || out_of_list(cn) || out_of_list(fd);
  if (!beyond) frm_analysis_arrays(1);
  if (AnaControl* ac = frm_list<kFrmAnaControl>(); ac && !beyond) {
    // Takes the title from the first bytes of the control record, so the layout of FrameControl
    // must keep it at the start.
    std::memcpy(ac->title, fc, sizeof ac->title);
    ac->nc = nc;
    ac->ms = ms;
    ac->mc = mc;
    ac->ns = ns;
    ac->deform = deform;
  }
  // Tens digit of the deform code: 12 gives 1, 105 gives 0. The whole code goes to the analysis
  // control record, this digit only to the load model.
  int32_t tens = deform / 10 % 10;
  if (beyond || nc == 0 || ns == 0 || ms == 0 || mc == 0) {
    frm_progress("接点数    [NC] =%3d\n", nc);
    frm_progress("支点数    [NS] =%3d\n", ns);
    frm_progress("材料数    [MS] =%3d\n", ms);
    frm_progress("部材数    [MC] =%3d\n", mc);
    frm_data_error(kFrmDataZero);
    fw_trace(" <<<  準 備 計 算 エ ラ ー  >>> \n");
    return -1;
  }
  if (nl == 0) {
    frm_data_error(kFrmLoadZero);
    fw_trace(" <<<  準 備 計 算 エ ラ ー  >>> \n");
    return -1;
  }
  // Must follow frm_analysis_arrays, as the analysis lists are among those checked. The loops
  // below index the lists without further size tests.
  if (!arrays_ready(nc, ns, ms, mc, nl, ln, cn, fd)) {
    fw_trace(" <<<  準 備 計 算 エ ラ ー  >>> \n");
    return -1;
  }
  // Three degrees of freedom per joint; nm is the highest index used in s and f.
  int32_t nm = 3 * nc, rows = ln + cn;
  w.x = alloc1<double>(nc + 1);
  w.y = alloc1<double>(nc + 1);
  w.sj = alloc1<int32_t>(ns + 1);
  w.skx = alloc1<double>(ns + 1);
  w.sky = alloc1<double>(ns + 1);
  w.skr = alloc1<double>(ns + 1);
  w.s = alloc1<double>(nm + 1);
  w.f = alloc1<double>(nm + 1);
  w.e = alloc1<double>(ms + 1);
  w.g = alloc1<double>(ms + 1);
  w.a = alloc1<double>(ms + 1);
  w.i = alloc1<double>(ms + 1);
  w.ii = alloc1<int32_t>(mc + 1);
  w.jj = alloc1<int32_t>(mc + 1);
  w.kk = alloc1<int32_t>(mc + 1);
  w.mt = alloc1<int32_t>(mc + 1);
  w.xi = alloc1<double>(mc + 1);
  w.xj = alloc1<double>(mc + 1);
  w.sums = KK_MALLOC2(mc + 1, 8, sizeof(double));
  w.rows_sums = mc + 1;
  if (rows > 0) {
    w.rows = alloc1<LoadRow>(rows + 1);
    w.sorted = alloc1<LoadRow>(rows + 1);
  }
  w.last = alloc1<int32_t>(nl + 1);
  if (!allocated(w, rows)) {
    fw_trace(" <<<  準 備 計 算 エ ラ ー  >>> \n");
    release(w);
    return -1;
  }

  const FrameJoint* joints = frm_list<kFrmJoint>();
  AnaJoint* aj = frm_list<kFrmAnaJoint>();
  for (int i = 1; i <= nc; i++) {
    aj[i] = AnaJoint{};
    aj[i].joint = i;
    // The analysis record takes centimetres, while the work arrays keep metres for the load
    // routines: 3.5 becomes 350 in the record and stays 3.5 in w.x.
    aj[i].x = joints[i].x * 100;
    aj[i].y = joints[i].y * 100;
    aj[i].ix = joints[i].ix;
    aj[i].iy = joints[i].iy;
    aj[i].iz = joints[i].iz;
    w.x[i] = joints[i].x;
    w.y[i] = joints[i].y;
  }
  const FrameSupport* supports = frm_list<kFrmSupport>();
  AnaSupport* as = frm_list<kFrmAnaSupport>();
  for (int i = 1; i <= ns; i++) {
    const FrameSupport& s = supports[i];
    w.sj[i] = s.joint;
    w.skx[i] = s.kx;
    w.sky[i] = s.ky;
    w.skr[i] = s.kr;
    as[i] = AnaSupport{};
    as[i].support = static_cast<int16_t>(i);
    as[i].joint = small(s.joint);
    as[i].kx = s.kx;
    as[i].ky = s.ky;
    as[i].kr = s.kr;
    as[i].angle = s.angle;
  }
  for (int i = 1; i <= ns; i++) {
    // Widened to 64 bits so that a wild joint number cannot overflow before the range test. Joint
    // 0 gives n - 2 = -2 and is rejected; joint nc gives n = nm and is accepted.
    int64_t n = 3 * static_cast<int64_t>(w.sj[i]);
    if (n - 2 < 0 || n > nm) {
      frm_progress("k5load: <== N ==> Over Error N=%d:NM=%d\n", static_cast<int>(n), nm);
      continue;  // no such joint: no spring
    }
    // A spring of exactly 1.0 holds the degree of freedom rigidly.
    w.s[n - 2] = w.skx[i] == 1.0 ? 1.0e30 : w.skx[i];
    w.s[n - 1] = w.sky[i] == 1.0 ? 1.0e30 : w.sky[i];
    w.s[n] = w.skr[i] == 1.0 ? 1.0e30 : w.skr[i];
  }
  const FrameMaterial* materials = frm_list<kFrmMaterial>();
  AnaMaterial* am = frm_list<kFrmAnaMaterial>();
  for (int i = 1; i <= ms; i++) {
    const FrameMaterial& m = materials[i];
    w.e[i] = m.e;
    w.g[i] = m.g;
    w.a[i] = m.a;
    w.i[i] = m.i;
    am[i] = AnaMaterial{};
    am[i].material = i;
    am[i].e = m.e;
    am[i].g = m.g;
    am[i].a = m.a;
    am[i].i = m.i;
    am[i].as = m.as;
  }
  FrameMember* members = frm_list<kFrmMember>();
  AnaMember* amb = frm_list<kFrmAnaMember>();
  for (int i = 1; i <= mc; i++) {
    FrameMember& m = members[i];
    w.ii[i] = m.im;
    w.jj[i] = m.jm;
    w.mt[i] = m.material;
    // Rigid zones go to metres here to match w.x and w.y; the analysis record below keeps the
    // entered value.
    w.xi[i] = m.xi / 100;
    w.xj[i] = m.xj / 100;
    AnaMember& a = amb[i];
    a = AnaMember{};
    a.member = static_cast<int16_t>(i);
    a.joint_i = small(m.im);
    a.joint_j = small(m.jm);
    a.material = small(m.material);
    if (m.im < 1 || m.jm < 1)
      frm_progress("<<< k5load : Number Error >>> IIM[%3d]=%3d: JJM[%3d]=%3d\n", i, m.im, i, m.jm);
    // The digits must be split off before kc is overwritten with its end case. For kc = 10 the
    // ends become 1 and 0, and kc then becomes 2.
    a.end_i = static_cast<int8_t>(m.kc / 10);
    a.end_j = static_cast<int8_t>(m.kc % 10);
    m.kc = end_case(m.kc);
    w.kk[i] = m.kc;
    a.xi = m.xi;
    a.xj = m.xj;
    // The net factor is 10, so an entered 2 is stored as 20.
    a.spring_i = m.ki * 1000 / 100;
    a.spring_j = m.kj * 1000 / 100;
  }

  // The load table: member rows, then joint rows.
  const FrameMemberLoad* ml = frm_list<kFrmMemberLoad>();
  const FrameJointLoad* jl = frm_list<kFrmJointLoad>();
  for (int r = 1; r <= ln; r++) {
    LoadRow& row = w.rows[r];
    row.lcase = ml[r].lno;
    row.no = ml[r].member;
    row.type = ml[r].tp;
    row.way = ml[r].wy;
    for (int k = 0; k < 7; k++) row.value[k] = ml[r].value[k];
  }
  for (int r = 1; r <= cn; r++) {
    LoadRow& row = w.rows[ln + r];
    // Only three values are set for a joint row, so the reset clears the remaining ones.
    row = LoadRow{};
    row.lcase = jl[r].lno;
    row.no = jl[r].jno;
    // Type 1 sends the row to FUNC2630 in the case loop, and way 1 makes it an applied load there.
    row.type = 1;
    row.way = 1;
    row.value[0] = jl[r].px;
    row.value[1] = jl[r].py;
    row.value[2] = jl[r].pm;
    // The angle has no column in the load table, so it goes straight to the case table. Case and
    // joint are tested first because both are used as indexes. With several rows for one joint and
    // case, the last angle stays.
    if (CaseJointLoad* cj = jl[r].lno >= 1 && jl[r].lno <= nl && jl[r].jno >= 1 && jl[r].jno <= nc
                                ? frm_row<kFrmCaseJointLoad>(jl[r].lno)
                                : nullptr)
      cj[jl[r].jno].angle = jl[r].angle;
  }
  int32_t count = 0;
  // Groups rows by case and keeps their input order within a case; rows of a case outside 1..nl
  // are dropped. Cases 2, 1, 2 are sorted to 1, 2, 2 with last[1] = 1 and last[2] = 3.
  for (int l = 1; l <= nl; l++) {
    for (int r = 1; r <= rows; r++)
      if (static_cast<int32_t>(w.rows[r].lcase) == l) w.sorted[++count] = w.rows[r];
    w.last[l] = count;
  }
  for (int r = 1; r <= count; r++) {
    LoadRow& row = w.sorted[r];
    // The key columns are cleaned as well, so a tiny or huge number turns into 0, which the case
    // loop treats as unusable.
    for (double* v : {&row.lcase, &row.no, &row.type, &row.way}) *v = clean(*v);
    for (double& v : row.value) v = clean(v);
  }

  FrmLoadModel& view = frm_load_model();
  view = FrmLoadModel{};
  view.nc = nc;
  view.mc = mc;
  view.ms = ms;
  view.tens = tens;
  view.x = w.x;
  view.y = w.y;
  view.ii = w.ii;
  view.jj = w.jj;
  view.kk = w.kk;
  view.mt = w.mt;
  view.xi = w.xi;
  view.xj = w.xj;
  view.e = w.e;
  view.g = w.g;
  view.a = w.a;
  view.i = w.i;
  // The load routines and this function share these rows: the sums read back after each case get
  // there through this pointer.
  view.sums = reinterpret_cast<double* const*>(w.sums);
  FrmLoadRow& cur = frm_load_row();
  CaseCounts* counts = frm_list<kFrmCaseCounts>();
  for (int l = 1; l <= nl; l++) {
    // Sums and forces accumulate over the rows of a case, so both are cleared here or one case
    // would leak into the next. The springs in w.s stay, being the same for all cases.
    kk_zero_rows(mc + 1, 8, sizeof(double), w.sums);
    for (int k = 0; k <= nm; k++) w.f[k] = 0.0;
    counts[l] = CaseCounts{static_cast<int16_t>(l), 0, 0, 0};
    // A case owns the rows after the previous case's last one. With last[1] = 1 and last[2] = 3,
    // case 2 takes rows 2 to 3; an empty case gives lr = lq - 1 and the loop does not run.
    int32_t lq = w.last[l - 1] + 1, lr = w.last[l];
    if (lr < lq) frm_trace("CONTINUE 1 LQ=%3d:LR+1=%3d\n", lq, lr + 1);
    for (int r = lq; r <= lr; r++) {
      const LoadRow& row = w.sorted[r];
      int32_t type = static_cast<int32_t>(row.type);
      // Applies also to rows from the member list: with type 1 or -1 their number is read as a
      // joint. The count is set to nc because the case table holds an entry for each joint, loaded
      // or not.
      if (type == 1 || type == -1) {
        counts[l].joint_loads = static_cast<int16_t>(nc);
        FUNC2630(row, w.f, w.s, nc);
        continue;
      }
      // FUNC2800 takes no arguments and works on the shared current row, so the row must be stored
      // before the call and the fields of cur tested only after it.
      cur.row = row;
      int usable = FUNC2800();
      if (cur.lcase == 0 || cur.no == 0 || cur.type == 0 || cur.way == 0) {
        frm_trace("CONTINUE CASE=%3d: NO=%3d: TYPE=%3d: WAY=%3d\n", cur.lcase, cur.no, cur.type, cur.way);
        continue;
      }
      if (usable != 0 && (cur.no < 0 || cur.no > mc || cur.ii < 0 || cur.ii > nc || cur.jj < 0 ||
                          cur.jj > nc))
        continue;  // a member or joint outside the model: reported by FUNC2800
      if (cur.kk == 0 || cur.mt == 0) {
        frm_trace("CONTINUE KK=%3d: MT=%3d\n", cur.kk, cur.mt);
        continue;
      }
      // Reached only by a row that passed the tests above, so a case whose member rows were all
      // skipped keeps a count of 0.
      counts[l].member_loads = static_cast<int16_t>(mc);
      // Clears the terms of the previous row, so that each load starts from zero.
      for (double& v : cur.single) v = 0.0;
      frm_load_type(std::abs(cur.type));
    }
    CaseJointLoad* cj = frm_row<kFrmCaseJointLoad>(l);
    for (int j = 1; j <= nc; j++) {
      // Fields are assigned one at a time because the angle stored while building the load table
      // must survive; resetting the whole entry would lose it.
      cj[j].joint = j;
      cj[j].px = w.f[3 * j - 2];
      cj[j].py = w.f[3 * j - 1];
      // Moments go from kN·m to kN·cm, so 12 becomes 1200; forces need no change.
      cj[j].pm = w.f[3 * j] * 100;
    }
    CaseMemberCmq* cm = frm_row<kFrmCaseMemberCmq>(l);
    for (int m = 1; m <= mc; m++) {
      const double* s = static_cast<const double*>(w.sums[m]);
      cm[m] = CaseMemberCmq{};
      cm[m].member = m;
      cm[m].value[0] = s[kSumNI];
      cm[m].value[1] = -s[kSumQI];
      cm[m].value[2] = s[kSumMI] * 100;
      cm[m].value[3] = s[kSumNJ];
      cm[m].value[4] = s[kSumQJ];
      cm[m].value[5] = s[kSumMJ] * 100;
      cm[m].value[6] = s[kSumM0] * 100;
    }
  }
  const FrameForcedDisp* forced = frm_list<kFrmForcedDisp>();
  for (int k = 1; k <= fd; k++) {
    const FrameForcedDisp& d = forced[k];
    if (d.jno < 1 || d.jno > nc || d.cno < 1 || d.cno > nl) continue;  // no such joint or case
    CaseForcedDisp& c = frm_row<kFrmCaseForcedDisp>(d.cno)[d.jno];
    c.joint = d.jno;
    // Displacements are divided by 10, so 5 becomes 0.5, while the rotation is passed on as
    // entered. A second entry for the same joint and case replaces the first.
    c.dx = d.dx / 10;
    c.dy = d.dy / 10;
    c.rot = d.rot;
  }
  // Has to come after the case loop, which rewrites each counts record with forced = 0. The value
  // is nc even without forced displacements, as the table has a row entry per joint.
  for (int l = 1; l <= nl; l++) counts[l].forced = static_cast<int16_t>(nc);

  frm_data_error(code);
  // The load model's pointers end with these arrays, so no load routine may be called from here
  // on.
  release(w);
  fw_trace("  <<<  準 備 計 算 終 了  >>>   \n");
  fw_trace(" <<<  応 力 計 算 処 理 中  >>> \n");
  int rc = frm_solve();
  if (rc != 0) fw_trace(" <<<  応 力 計 算 エ ラ ー  >>> \n");
  fw_trace("  <<<  応 力 計 算 終 了  >>>   \n");
  return rc;
}
