// Neutral-axis search of a prestressed reinforced-concrete (PRC) pile section: a concrete
// annulus with a ring of prestressing steel and a ring of reinforcing bars, in the limit
// state of the bars' yield (limit 1) or of the concrete's compressive strain (limit 2). The
// neutral axis is a distance x from the centre, stepped across the section and then bisected.
// Units cm, kgf/cm2, kgf, kgf cm. One search runs at a time on the section state below.
#pragma once

// The section record: 28 doubles, 224 bytes, in this order.
struct PrcSectionRecord {
  double d;          // outer diameter
  double t;          // wall thickness
  double a;          // section area of the pile, used in the transfer-stage prestress
  double i;          // second moment of the pile (not used by the search)
  double ec;         // concrete modulus
  double eci;        // concrete modulus at prestress transfer
  double unused7, unused8, unused9;
  double fc_limit;   // stress that sets the limit strain eps_cu = fc_limit / ec
  double unused11;
  double phi;        // creep coefficient (set up as 2.0)
  double eps_cs;     // shrinkage strain (set up as 0.00015)
  double as;         // area of the reinforcing bars
  double rs;         // radius of the circle of the bars
  double es;         // modulus of the bars
  double fy;         // yield stress of the bars; made negative by the set-up
  double ap;         // area of the prestressing steel
  double rp;         // radius of the circle of the prestressing steel
  double ep;         // modulus of the prestressing steel
  double sigma_pi;   // initial prestress
  double gamma;      // relaxation ratio (set up as 0.08)
  double nt;         // target axial force
  double n2;         // axial force of the last evaluation, concrete-strain limit
  double n1;         // axial force of the last evaluation, bar-yield limit
  double m;          // result moment (also written by every evaluation)
  double m2;         // moment of the last evaluation, concrete-strain limit
  double m1;         // moment of the last evaluation, bar-yield limit
};
static_assert(sizeof(PrcSectionRecord) == 224);
using PrcSection = PrcSectionRecord;

// Derived values of the section the search works on; the prestress losses are kept here.
struct PrcState {
  double r = 0, ri = 0;           // outer and inner radius
  double ac = 0, acn = 0;         // concrete area, without the prestressing steel
  double np_t = 0, ns_t = 0, np = 0;  // modulus ratios at transfer (steel, bars) and after
  double eps_y = 0, eps_cu = 0;
  double sigma_p0 = 0, sigma_c0 = 0;     // prestress after transfer: steel and concrete
  double d_sigma_phi = 0, d_sigma_r = 0; // losses by creep and shrinkage, by relaxation
  double sigma_pe = 0, sigma_ce = 0;     // effective prestress: steel and concrete
  double eps_pe = 0, eps_ce = 0;
};

PrcState& pilesec_prc_vars();
void pilesec_prc_reset();

// Set-up of a record: yield stress made negative, the three loss constants written into the
// record, the prestress after transfer and after losses.
void pilesec_prc_setup(PrcSectionRecord& rec);

// N of the given limit (1 bars yield, 2 concrete strain) at neutral-axis coordinate x; the
// limit's N and M go to the record, M also to rec.m.
double pilesec_prc_state(int type, int limit, PrcSectionRecord& rec, double x);

// Search of one limit for rec.nt: 0 found, -1 not (also for limit 2 with a negative moment).
int pilesec_prc_search(int type, int limit, PrcSectionRecord& rec);

// The moment (rec.m) at which the section carries rec.nt, the smaller of the two limits:
// 0, or -1 when the limit that governs the sign of the force is not found.
int pilesec_cap_search(PrcSectionRecord& rec);
int pilesec_cap_search2(PrcSectionRecord& rec);

// The prestressing steel and the bars of one table row.
struct PrcSteelRow {
  double dp, ap;  // prestressing bar diameter, area
  double ds, as;  // reinforcing bar diameter, area
};

constexpr int kPrcClasses = 6;

// The row of a series (1 or 2), diameter D (cm, exact match) and class index (0..5), or
// null when the series has no such diameter or the class lies outside. A class the table
// gives no pair for has an all-zero row.
const PrcSteelRow* pilesec_prc_row(int series, double d, int class_index);

// Radii of the prestressing steel and of the bars for a table row.
void pilesec_prc_radii(double d, double t, const PrcSteelRow& row, double& rp, double& rs);
