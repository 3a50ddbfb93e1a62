// Beam section check: for every beam of every wall group the end forces of the stress step
// become design moments and shears at the left face, the centre and the right face for four
// load cases (long term, short term with the seismic force in either sense, short-term snow);
// the section is built from the beam's bar master (or a beam section list placed on it) and
// checked in bending, shear and bond; one KW_GDAW record per beam, with copies of failing
// beams (KW_GDAWN), of beams with the B flag (KW_GDAWB) and of the re-check under a wall
// above (KW_GDAWH).
//
// Units inside the check: cm, N, N·cm, N/cm²; the stress tables' kN and kN·m are scaled on
// entry and the record holds kN and kN·m again. Positions i: 0 left face, 1 centre, 2 right
// face; cases c: 0 long term, 1 short term +E, 2 short term −E, 3 snow.
//
// The sequence is split so that the foundation-beam check can run it with its own forces,
// record and switches: the section (beamchk_place), the design forces (beamchk_forces), the
// bending (beamchk_bending), the shear and bond (beamchk_shear, beam_bond,
// beam_bond_anchorage) each work on a BeamWork.
#pragma once

#include <cstdint>

#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/mconc.h"
#include "common/tables/mlgir.h"
#include "common/tables/mtetsu.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

inline constexpr int kBeamPositions = 3;
inline constexpr int kBeamCases = 4;
inline constexpr int kBeamTop = 0, kBeamBottom = 1;

// One position and case of a beam: the bars placed and the results of the checks.
struct BeamCase {
  int16_t D1 = 0, D2 = 0;             // first and second bar size
  int16_t bars[2][2] = {};            // [top, bottom][first size, second size] counts
  double area[2] = {};                // top and bottom bar area, cm²
  int16_t stirrup_size = 0, stirrup_legs = 0, stirrup_pitch = 0;
  // Bending
  double M = 0;                       // design moment |M|·100,000, N·cm
  int side = 0;                       // 0 top bars in tension (M >= 0), 1 bottom bars
  double pt = 0, gamma = 0;           // tension ratio and compression ratio of the placed bars
  double Ma = 0;                      // allowable moment, N·cm
  bool bend_ng = false;
  double required[2] = {};            // required top and bottom area, cm²
  double perimeter[2] = {};           // placed top and bottom perimeter, cm
  // Shear
  double Q = 0;                       // |Q|·1,000, N
  double pt_shear = 0;                // tension area over b'·d
  double alpha = 0, pw = 0, QD = 0, Qa = 0;
  bool shear_ng = false;
  double pw_required = 0;
  // Bond
  double psi_required[2] = {};
  double anchorage[2] = {};
  int32_t count[2] = {};
  bool bond_ng = false;
};

// The beam being checked.
struct BeamWork {
  int dir = 0;                        // 0 along X, 1 along Y
  int16_t x = 0, y = 0, level = 0, piece = 0;  // the first joint
  int storey = 0;                     // entry of the per-storey table
  double Dm = 0;                      // smallest member-load depth, m
  double b = 0, D = 0, dt = 0, d = 0, j = 0;
  double d1 = 0, d2 = 0;              // one- and two-layer effective depth (top and bottom alike)
  double depth[kBeamPositions][2] = {}, arm[kBeamPositions][2] = {}, cover[kBeamPositions][2] = {};
  bool second[kBeamPositions][2] = {};
  double layer_gap = 0;               // clear distance between layers, mm
  double s = 0;                       // distance between the layer centres, cm
  double b_shear = 0;                 // effective shear width b'
  double L = 0, a_left = 0, a_right = 0;  // clear span and node offsets, cm
  BeamCase c[kBeamPositions][kBeamCases];
  double largest[kBeamPositions][2] = {};   // largest top / bottom area over the cases
  double Mu[4] = {};                  // left top, left bottom, right top, right bottom, N·cm
  double Mus = 0, sum_Mu[2] = {};     // slab bars; sums of cases 1 and 2
  double M[kBeamPositions][kBeamCases] = {};  // design moments, kN·m
  double Q[kBeamPositions][kBeamCases] = {};  // design shears, kN
  double EL = 0, EC = 0, ER = 0, QE = 0;      // seismic face moments and shear
  // A beam split into parts by the walls standing on it: its seismic diagram is no straight
  // line, and the centre takes the moment (F24 of the forces) and this shear of the part that
  // holds it rather than the mean of the faces.
  bool parts_centre = false;
  double centre_shear = 0;
  double snow_shear[kBeamPositions] = {};     // snow part of the end shears at each position
  double g0 = 1;                      // strength factor of the ultimate moments
  // The simple-beam shear of the mechanism formula at each position (kN), in the sign of the
  // member-load record's end shears, where the check sets it (v0_given): a beam whose
  // long-term shear comes from loads other than its member-load record. Else that record's.
  bool v0_given = false;
  double v0[kBeamPositions] = {};
  // Marks of the result, by the record byte that shows them.
  uint8_t bend_bits = 0, bend_case_bits[kBeamCases] = {};    // 10, 796
  uint8_t shear_bits = 0, shear_case_bits[kBeamCases] = {};  // 14, 800
  uint8_t bond_fail = 0, pw_cut = 0, pw_raised = 0;          // 11, 12, 13
  uint8_t ultimate_shear = 0;                                // 25
  uint8_t low_ratio[kBeamPositions] = {};                    // 804: long-term pt below 0.004
  double pw_record[kBeamPositions] = {};                     // 784, percent
  double Mu_nodes[4] = {};            // ultimate moments carried to the nodes, N·cm
  uint8_t crack[kBeamPositions] = {};
  double la[kBeamPositions] = {};     // available anchorage length, cm
  double tau[kBeamPositions][2][2][2] = {};    // [i][long, short][top, bottom][shear, anchorage]
  double fb[2][2] = {};                        // [long, short][top, bottom], N/mm²
  uint8_t bond_marks[kBeamPositions][2][2][2] = {};
  KwKjg load{};                       // member-load record of the first joint (label, V0)
  const Mconc* concrete = nullptr;
  const Mtetsu* main_steel = nullptr;
  const Mtetsu* stirrup_steel = nullptr;
  const Mlgir* master = nullptr;
};

// The step. 0; -1 when SO_GS or SO_GP has no records or memory is short.
int beamchk_main();

// Checks the beam e of the group (members count records from first) into the step's record;
// recheck adds the couple of the wall found by beam_upper_wall_find. 0 when the record is
// complete, -1 when the beam is skipped.
int beamchk_one(const WtElm& e, int recheck);
// The record of the last beamchk_one or beamchk_section.
const KwGdaw& beamchk_record();
// The record of the beam e built from its section alone, with no forces (a foundation girder,
// which the frame gives none, for its ultimate strength): bars, sizes, depths and strengths.
// Needs beamchk_load. 0; -1 when the section cannot be built (beamchk_skip says why).
int beamchk_section(const WtElm& e);

// The section of the beam from its joints: bar master, placement checks, depths, bars,
// effective shear width and the storey force factors applied to f. 0; -1 skipped, the reason
// then given by beamchk_skip.
int beamchk_place(const WtElm& e, const Wtjt* joints, int n, BeamWork& w, KwFog& f);
// Why the last beamchk_place skipped its beam (none after a success).
enum class BeamSkip : uint8_t {
  none,
  no_section,  // no girder piece of the beam has a member-load record: no size to check
  placement,   // a section list placed where it cannot be used
  no_master,   // no bar master
  shallow,     // under 15 cm deep
};
BeamSkip beamchk_skip();
// Extra depth (m) from the wall strip above the joint's girder.
double beam_slab_depth(const Wtjt& joint);

// Design forces of the beam from its end forces f (kN, kN·m) into w.M, w.Q and the seismic
// face values.
void beamchk_forces(const KwFog& f, BeamWork& w);

// 1 when the beam e has a joint whose piece carries the wall above.
int beam_upper_wall(const WtElm& e);
// Finds the wall of the next storey lying within the beam at index among the count members
// of its group from record first. 1 found, 0 none, -1 (error 25000) when the group cannot be
// read.
int beam_upper_wall_find(int index, int count, int32_t first);

// Section coefficients, M = C·b·d² (n = 15, dc1 = dc/d).
double beam_xn1(double pt, double gamma, double dc1);
double beam_c1(double pt, double gamma, double dc1, double fc);
double beam_c2(double pt, double gamma, double dc1, double ft);
// Balanced state at gamma: Cb, with the balanced ratio in ptb.
double beam_balanced(double gamma, double dc1, double fc, double ft, double& ptb);

// Bending of position i, case c: the required bars and the check with the placed ones.
void beamchk_bending(BeamWork& w, int i, int c);
void beam_bend_check(BeamWork& w, int i, int c, double fc, double ft, double d, double dc);
void beam_bend_required(BeamWork& w, int i, int c, double fc, double ft, double d, double dc);

// Shear of position i, case c (the ultimate moments at i = 0, c = 1), the check, and the
// required stirrup ratio.
void beamchk_shear(BeamWork& w, int i, int c);
void beam_ult_moments(BeamWork& w);
void beam_shear_check(BeamWork& w, int i, int c);
double beam_shear_required(const BeamWork& w, int i, int c);
// Bond on the required perimeter and the anchorage bond.
void beam_bond(BeamWork& w);
void beam_bond_anchorage(BeamWork& w);
