// Plane-frame solver driver: counts, the work array and its partition, joints, materials,
// assembly and factorisation, the load cases, and the result tables.
#include "calculation/basement/frame/frm_solve.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "calculation/basement/frame/frm_elements.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/basement/frame/frm_skyline.h"
#include "calculation/basement/frame/frm_lines.h"
#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"

namespace {


// Only reports; the caller has to return by itself before it uses the area.
void say_over(const char* what, size_t n) {
  frm_progress("ERROR : WORK ARRAY OVER ( %s=%8lld:%8d )", what, static_cast<long long>(n),
      static_cast<int>(kFrmWork));
  calc_progress("**** PROGRAM END.");
}

// True when the list of kind has room for entries 0..n.
bool list_holds(int kind, int32_t n) { return frm_count(kind) >= static_cast<long long>(n) + 1; }

// True when the table of kind has rows 0..rows and entries 0..n in each.
bool table_holds(int kind, int32_t rows, int32_t n) {
  // Joints, members and cases count from 1, with entry 0 present but spare, hence the extra one in
  // both dimensions.
  return frm_model().table[kind] && frm_model().rows[kind] >= static_cast<long long>(rows) + 1 &&
         frm_count(kind) >= static_cast<long long>(n) + 1;
}

// The analysis records that the counts promise are all there.
bool analysis_ready(const FrmSolver& s) {
  return list_holds(kFrmAnaJoint, s.nc) && list_holds(kFrmAnaMaterial, s.ms) &&
         list_holds(kFrmAnaMember, s.mc) && list_holds(kFrmAnaSupport, s.ns) &&
         list_holds(kFrmCaseCounts, s.nl) && table_holds(kFrmCaseJointLoad, s.nl, s.nc) &&
         table_holds(kFrmCaseMemberCmq, s.nl, s.mc) && table_holds(kFrmCaseForcedDisp, s.nl, s.nc);
}

// The result arrays have room for every entry, the trailing records and the zero block.
bool results_ready(const FrmSolver& s) {
  // The case tables are asked for one row and one entry more than the counts because write_cases
  // copies row NL + 1 and entry n + 1 as well.
  return list_holds(kFrmFoa, 0) && list_holds(kFrmFob, s.nc) && list_holds(kFrmFoc, s.nc) &&
         list_holds(kFrmFod, s.ms) && list_holds(kFrmFoe, s.mc) && list_holds(kFrmFof, s.ns) &&
         list_holds(kFrmFog, 0) && list_holds(kFrmFoh, s.nl) &&
         table_holds(kFrmFoi, s.nl + 1, s.nc + 1) && table_holds(kFrmFoj, s.nl + 1, s.mc + 1) &&
         table_holds(kFrmFok, s.nl + 1, s.nc + 1) && table_holds(kFrmFol, s.nl + 1, s.nc + 1) &&
         table_holds(kFrmFom, s.nl + 1, s.nc + 1) && table_holds(kFrmFon, s.nl + 1, s.mc + 1) &&
         table_holds(kFrmFoo, s.nl + 1, s.ns + 1);
}

// Sized one above each count so that the numbers of the model index directly. assign also zeroes,
// so nothing of an earlier content survives. The counts must have been checked as non-negative
// before.
void allocate_run(FrmSolver& s) {
  size_t nc = s.nc + 1, mc = s.mc + 1, ms = s.ms + 1, ns = s.ns + 1;
  for (auto* v : {&s.jx, &s.jy}) v->assign(nc, 0.0);
  s.eqn.assign(3 * nc, 0);
  for (auto* v : {&s.e, &s.g, &s.a, &s.i, &s.as}) v->assign(ms, 0.0);
  for (auto* v : {&s.mji, &s.mjj, &s.mmat, &s.mend_i, &s.mend_j}) v->assign(mc, 0);
  for (auto* v : {&s.mxi, &s.mxj, &s.mki, &s.mkj, &s.k11, &s.k22, &s.k12}) v->assign(mc, 0.0);
  s.eqm.assign(6 * mc, 0);
  for (auto* v : {&s.jload, &s.mload, &s.fload, &s.disp}) v->assign(3 * nc, 0.0);
  s.fixed.assign(7 * mc, 0.0);
  s.sjoint.assign(ns, 0);
  for (auto* v : {&s.skx, &s.sky, &s.skr, &s.sang, &s.srx, &s.sry}) v->assign(ns, 0.0);
}

// A 2-D result table on disk: case c = 1..NL + 1, entry i = 1..n + 1 at record
// (c − 1)·(n + 1) + (i − 1), in one write.
template <int K>
void write_cases(int16_t id, int32_t nl, int32_t n) {
  using Record = typename FrmKindOf<K>::type;
  // With NL = 2 and n = 3 there are 3 blocks of 4 records, 12 in all, and case 2 starts at record
  // 4. Entry 0 and row 0 stay in memory only.
  size_t per = static_cast<size_t>(n) + 1, cases = static_cast<size_t>(nl) + 1;
  std::vector<Record> all(per * cases);
  for (size_t c = 1; c <= cases; c++)
    std::memcpy(&all[(c - 1) * per], &frm_row<K>(static_cast<int>(c))[1], per * sizeof(Record));
  wfc_writ(id, 0, static_cast<int32_t>(all.size()), all.data());
}

void write_tables(const FrmSolver& s) {
  // The plain lists are written from entry 0 on, so here the record number equals the joint,
  // material, member, support or case number, unlike in the case tables below.
  wfc_writ(F_FK5FOA, 0, 1, frm_list<kFrmFoa>());
  wfc_writ(F_FK5FOB, 0, s.nc + 1, frm_list<kFrmFob>());
  wfc_writ(F_FK5FOC, 0, s.nc + 1, frm_list<kFrmFoc>());
  wfc_writ(F_FK5FOD, 0, s.ms + 1, frm_list<kFrmFod>());
  wfc_writ(F_FK5FOE, 0, s.mc + 1, frm_list<kFrmFoe>());
  wfc_writ(F_FK5FOF, 0, s.ns + 1, frm_list<kFrmFof>());
  wfc_writ(F_FK5FOG, 0, 1, frm_list<kFrmFog>());
  wfc_writ(F_FK5FOH, 0, s.nl + 1, frm_list<kFrmFoh>());
  write_cases<kFrmFoi>(F_FK5FOI, s.nl, s.nc);
  write_cases<kFrmFoj>(F_FK5FOJ, s.nl, s.mc);
  write_cases<kFrmFok>(F_FK5FOK, s.nl, s.nc);
  write_cases<kFrmFol>(F_FK5FOL, s.nl, s.nc);
  write_cases<kFrmFom>(F_FK5FOM, s.nl, s.nc);
  write_cases<kFrmFon>(F_FK5FON, s.nl, s.mc);
  write_cases<kFrmFoo>(F_FK5FOO, s.nl, s.ns);
}

// Joints and their equations (FK5FOB, FK5FOC); false when the links are wrong.
bool take_joints(FrmSolver& s) {
  const AnaJoint* rec = frm_list<kFrmAnaJoint>();
  Fk5fobRecord* fob = frm_list<kFrmFob>();
  std::vector<int32_t> codes(3 * (static_cast<size_t>(s.nc) + 1), 0);
  for (int j = 1; j <= s.nc; j++) {
    const AnaJoint& r = rec[j];
    // A wrong number is only reported. The record's position j is what counts in the analysis,
    // while FK5FOB keeps the number as it was read.
    if (r.joint != j) frm_progress("ERROR : 節点番号が正しくない %8d:%8d", j, r.joint);
    s.jx[j] = r.x;
    s.jy[j] = r.y;
    codes[3 * j] = r.ix;
    codes[3 * j + 1] = r.iy;
    codes[3 * j + 2] = r.iz;
    Fk5fobRecord& o = fob[j];
    o = Fk5fobRecord{};
    o.joint = r.joint;
    o.x = r.x;
    o.y = r.y;
    o.code[0] = r.ix;
    o.code[1] = r.iy;
    o.code[2] = r.iz;
  }
  int32_t joint = 0, target = 0;
  // The equations are needed by all that follows, and *neq sizes the work array, so a bad link
  // ends the run before anything is partitioned.
  if (sky_number(s.nc, codes.data(), s.eqn.data(), &s.neq, &joint, &target) != 0) {
    frm_progress("ERROR : 節点番号が正しくない %8d:%8d", joint, target);
    return false;
  }
  Fk5focRecord* foc = frm_list<kFrmFoc>();
  for (int j = 1; j <= s.nc; j++) {
    foc[j] = Fk5focRecord{};
    // The signs are kept: a negative number in FK5FOC marks a direction that shares its master's
    // equation.
    for (int d = 0; d < 3; d++) foc[j].eqn[d] = s.eqn[3 * j + d];
  }
  return true;
}

void take_materials(FrmSolver& s) {
  const AnaMaterial* rec = frm_list<kFrmAnaMaterial>();
  Fk5fodRecord* fod = frm_list<kFrmFod>();
  for (int m = 1; m <= s.ms; m++) {
    const AnaMaterial& r = rec[m];
    // As with the joints, a mismatch is reported and the position m is used.
    if (r.material != m) frm_progress("ERROR : 材料断面番号が正しくない%8d:%8d", m, r.material);
    s.e[m] = r.e;
    s.g[m] = r.g;
    s.a[m] = r.a;
    s.i[m] = r.i;
    s.as[m] = r.as;
    Fk5fodRecord& o = fod[m];
    o = Fk5fodRecord{};
    o.material = r.material;
    o.e = r.e;
    o.g = r.g;
    o.i = r.i;
    o.a = r.a;
    o.as = r.as;
  }
}

// A count of a case's entries as the solver walks it: at most the entries its rows hold.
int walked(int16_t count, int32_t most) { return count < 0 ? 0 : count > most ? most : count; }

// Solves load case c; false when its areas do not fit the work array.
bool solve_case(FrmSolver& s, int c) {
  fw_trace("##########################");
  frm_trace("####  LOAD CASE : =%3d ###", c);
  fw_trace("##########################");
  s.lcase = c;
  const CaseCounts& cc = frm_list<kFrmCaseCounts>()[c];
  int njl = walked(cc.joint_loads, s.nc), nml = walked(cc.member_loads, s.mc),
      nfd = walked(cc.forced, s.nc);
  Fk5fohRecord& h = frm_list<kFrmFoh>()[c];
  h = Fk5fohRecord{};
  // The counts are the limited ones, not those of the record, and are stored before the case
  // number is tested, so a skipped case still shows them.
  h.njl = njl;
  h.nml = nml;
  h.nfd = nfd;
  // A record with another case number is passed over: true lets the run go on with the next case,
  // and no loads are taken or solved for this one.
  if (cc.lcase != c) {
    frm_trace("エラー：荷重ケースが正しくないLL=%3d:L=%3d", cc.lcase, c);
    return true;
  }
  // Each case lays its areas out afresh behind n5, over those of the case before. With 2 joint
  // loads, 1 member load and 1 forced displacement, n6 to n12 lie 2, 8, 10, 11, 18, 19 and 22 past
  // n5. n12 is the first place after the last area.
  s.n6 = s.n5 + njl;
  s.n7 = s.n6 + 3 * static_cast<size_t>(njl);
  s.n8 = s.n7 + njl;
  s.n9 = s.n8 + nml;
  s.n10 = s.n9 + 7 * static_cast<size_t>(nml);
  s.n11 = s.n10 + nfd;
  s.n12 = s.n11 + 3 * static_cast<size_t>(nfd);
  // Tested before the first write to these areas; the matrix factors below n4 are not affected by
  // a case that is too large.
  if (s.n12 > kFrmWork) {
    frm_progress("Error : WORK ARRAY OVER (N12=%8lld:%8d)", static_cast<long long>(s.n12),
        static_cast<int>(kFrmWork));
    calc_progress("**** PROGRAM END.");
    return false;
  }
  double* w = s.work;
  // The right-hand side and the load sums start from zero in every case; otherwise the previous
  // case's values would carry over into this one.
  for (size_t a = s.n4; a < s.n5; a++) w[a] = 0.0;
  std::fill(s.fixed.begin(), s.fixed.end(), 0.0);
  for (auto* v : {&s.jload, &s.mload, &s.fload}) std::fill(v->begin(), v->end(), 0.0);
  const CaseJointLoad* jl = frm_row<kFrmCaseJointLoad>(c);
  for (int i = 1; i <= njl; i++) {
    // Joint and member numbers go into the work array as doubles. The marks point at an area's
    // first place, hence i − 1 for the entries counted from 1.
    w[s.n5 + i - 1] = jl[i].joint;
    w[s.n6 + 3 * (i - 1)] = jl[i].px;
    w[s.n6 + 3 * (i - 1) + 1] = jl[i].py;
    w[s.n6 + 3 * (i - 1) + 2] = jl[i].pm;
    w[s.n7 + i - 1] = jl[i].angle;
  }
  const CaseMemberCmq* ml = frm_row<kFrmCaseMemberCmq>(c);
  for (int i = 1; i <= nml; i++) {
    w[s.n8 + i - 1] = ml[i].member;
    for (int k = 0; k < 7; k++) w[s.n9 + 7 * (i - 1) + k] = ml[i].value[k];
  }
  const CaseForcedDisp* fd = frm_row<kFrmCaseForcedDisp>(c);
  for (int i = 1; i <= nfd; i++) {
    w[s.n10 + i - 1] = fd[i].joint;
    w[s.n11 + 3 * (i - 1)] = fd[i].dx;
    w[s.n11 + 3 * (i - 1) + 1] = fd[i].dy;
    w[s.n11 + 3 * (i - 1) + 2] = fd[i].rot;
  }
  if (njl > 0) frm_joint_loads(njl);
  if (nml > 0) cmqp(nml);
  if (nfd > 0) frm_forced_loads(nfd);
  frm_equivalent_loads();
  // Uses the factors that run made once, and replaces the load vector by the solution. Loads must
  // therefore be complete before this call, and whatever needs the solved displacements has to
  // come after it.
  colsol(s.sss(), s.load(), s.diag(), s.neq, 2);
  frm_displacements();
  if (s.mc > 0) beam3();
  if (s.ns > 0) frm_reactions();
  return true;
}

// Everything up to the written tables (*written then true); the caller releases the run.
int run(FrmSolver& s, bool* written) {
  const AnaControl* ac = frm_list<kFrmAnaControl>();
  const FrameControl* fc = frm_list<kFrmControl>();
  // Done ahead of every check, so a run that fails early does not leave the tables of an earlier
  // analysis behind. The loop relies on the table ids being consecutive.
  for (int16_t id = F_FK5FOA; id <= F_FK5FOO; id++) wfc_del(id);
  if (!ac || !fc) return -1;
  s.nc = ac->nc;
  s.ms = ac->ms;
  s.mc = ac->mc;
  s.ns = ac->ns;
  s.shear = ac->deform;
  s.nl = fc->nl;
  // Negative counts are refused first, since they become array sizes later; analysis_ready then
  // makes sure that the records can be indexed up to the counts.
  if (s.nc < 0 || s.ms < 0 || s.mc < 0 || s.ns < 0 || s.nl < 0 || !analysis_ready(s)) return -1;
  frm_result_arrays(1);
  if (!results_ready(s)) return -1;
  Fk5foaRecord& a = *frm_list<kFrmFoa>();
  a = Fk5foaRecord{};
  a.nc = s.nc;
  a.ms = s.ms;
  a.mc = s.mc;
  a.ns = s.ns;
  a.nl = s.nl;
  a.shear = s.shear;
  // One double more than kFrmWork because the partition starts at place 1, which makes kFrmWork
  // itself a valid index.
  s.work = static_cast<double*>(iimalloc((kFrmWork + 1) * sizeof(double)));
  if (!s.work) return -1;
  allocate_run(s);

  if (!take_joints(s)) return -1;
  take_materials(s);
  // Room for neq column heights, then neq + 1 diagonal addresses: neq = 10 gives the marks 1, 11
  // and 22. neq comes from take_joints, which therefore has to run before.
  s.n1 = 1;
  s.n2 = static_cast<size_t>(s.neq) + 1;
  s.n3 = 2 * (static_cast<size_t>(s.neq) + 1);
  if (s.n3 >= kFrmWork + 1) {
    say_over("N3", s.n3);
    return -1;
  }
  if (s.mc > 0) beam1();
  // Fixes the profile from the heights as they stand, so nothing may raise a column height after
  // this call.
  sky_diagonals(s.colh(), s.neq, s.diag(), &s.nterm, &s.maxh);
  // Also keeps the mean column height below from dividing by zero.
  if (s.neq == 0) {
    calc_progress("Error ! : NEQ = 0 ");
    return -1;
  }
  // The matrix takes nterm places and the load vector neq. For neq = 3 and heights 0, 1, 2 the
  // marks n3, n4 and n5 are 8, 14 and 17.
  s.n4 = s.n3 + s.nterm;
  s.n5 = s.n4 + s.neq;
  if (s.n5 >= kFrmWork + 1) {
    say_over("N5", s.n5);
    return -1;
  }
  // Assembly adds to what is there, so the matrix area has to be zero first.
  for (size_t x = s.n3; x < s.n4; x++) s.work[x] = 0.0;
  if (s.mc > 0) beam2();
  if (s.ns > 0) bound12();
  Fk5fogRecord& g = *frm_list<kFrmFog>();
  g = Fk5fogRecord{};
  g.neq = s.neq;
  g.nterm = static_cast<int32_t>(s.nterm);
  g.maxh = s.maxh;
  // Whole-number division: 6 terms in 3 columns give 2, and a fraction is cut off.
  g.mean = static_cast<int32_t>(s.nterm / s.neq);
  // Comes after members and supports have been added, as a diagonal that is zero earlier may still
  // get stiffness, and before the factorisation, which would stop at a zero pivot.
  sky_guard(s.sss(), s.diag(), s.neq);
  // A matrix that is not positive definite has no usable factors: no case is solved.
  if (colsol(s.sss(), nullptr, s.diag(), s.neq, 1) != 0) return -1;

  int rc = 0;
  for (int c = 1; c <= s.nl; c++)
    if (!solve_case(s, c)) {
      rc = -1;  // the cases solved so far are kept and written
      break;
    }
  // Reached also when a case did not fit; the tables keep their full size for all NL cases. The
  // earlier returns write nothing and leave *written false.
  write_tables(s);
  *written = true;
  return rc;
}

}  // namespace

int frm_solve() {
  // The shared solver state is cleared before the run and again after it, whatever run returns,
  // which is why run can return from any point without releasing its arrays. s must not be used
  // after the second reset.
  frm_solver_reset();
  FrmSolver& s = frm_solver();
  bool written = false;
  int rc = run(s, &written);
  frm_solver_reset();
  if (written) calc_progress("**** PROGRAM END.");
  return rc;
}
