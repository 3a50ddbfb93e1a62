// Pile N-M interaction diagram pages: per loading direction the table of the distinct pile
// sections of K_PSAN and one figure per section, its allowable N-M curve with the range of
// its design forces hatched. This module keeps the section list, the table, the page and
// figure layout, the axes and the drawing every pile kind shares; pnm_curves.cpp builds the
// curve of each kind.
#pragma once

#include <cstdint>

#include "calculation/piles/sections/pilesec_prc.h"
#include "common/tables/k_psan.h"

// One distinct section of the list (values of segment 0 of its records).
struct PnmSection {
  float diameter = 0;       // mm
  float wall = 0;           // mm; kinds 3, 4 and 7
  float shell = 0;          // mm; kind 4
  float head_moment = 0;    // kN m, the largest over the merged records
  float n_min = 0;          // kN, the smallest
  float n_max = 0;          // kN, the largest
  float bar_key = 0;        // cm2, tells kind 5 sections apart
  float m_max = 0;          // kN m, largest moment along the pile
  float design_moment = 0;  // kN m, the larger of head moment and m_max
  int16_t row = 0;          // 1-based position in the sorted list
  int16_t nm_no = 0;        // the figure's number, equal to row
  int16_t source = 0;       // index of the first K_PSAN record of the entry
  int16_t sui_record = 0;   // FTS_SUI record (the record's 1-based number less 1)
  uint8_t kind = 0;
  uint8_t pile_class = 0;   // kinds 1, 2, 7 and 8
  uint8_t segment = 0;      // always 0
};

constexpr int kPnmTicks = 16;
struct AxisTicks {
  double n[kPnmTicks];  // N ticks 0..15
  double m[kPnmTicks];  // M ticks 0..10
};

constexpr int kPnmMaxPoints = 500;  // points a figure can draw
constexpr double kPnmFrameWidth = 110, kPnmFrameHeight = 70;  // mm: 11 N and 7 M intervals

// Figure kinds (they select the title and the curve builder).
constexpr int kPnmFigPhc = 1, kPnmFigSteel = 3, kPnmFigSc = 4, kPnmFigCast = 5, kPnmFigPrc = 7, kPnmFigHc = 8;

// One (N kN, M kN m) point.
struct PnmPoint {
  double n = 0, m = 0;
};

// Module state: the current figure's slot and origin, the section count.
struct PnmState {
  int slot = 3;
  double x0 = 10, y0 = 20;  // mm
  int count = 0;
};
PnmState& pnm_state();
void pnm_reset();

// The sorted section list of direction d (0 X, 1 Y) over the records; its length.
int pnm_collect_sections(const KPsanRecord* records, int count, PnmSection* list, int direction);
// Orders the list by kind and the kind's keys and numbers it from 1.
void pnm_sort_sections(PnmSection* list, int count);
// The titles, heading and one line per entry of direction d.
void pnm_print_table(const KPsanRecord* records, const PnmSection* list, int count, int direction);
// One figure per entry, four to a page in the fixed slots.
void pnm_draw_figures(const KPsanRecord* records, const PnmSection* list, int count);

// N step, M step and zero index of the axes from the N span estimate a, the M estimate b
// and the lowest N of the curve; fills the ticks.
void pnm_axis_scale(AxisTicks& ticks, double a, double b, double n_low, double& n_step, double& m_step,
                    int& zero_index);
// The origin of the slot; grid, labels, captions and title of the figure (diameter in mm, or
// cm for the figure kinds 4 and 5).
void pnm_draw_frame(int figure_kind, int nm_no, int pile_class, int slot, int zero_index, double diameter,
                    const AxisTicks& ticks);
// The hatched design rectangle, the closed curve (not for kind 3) and the grid again.
void pnm_draw_curve(int figure_kind, const PnmPoint* points, double n_step, double m_step, double n_min, double n_max,
                    double design_moment, int count, int zero_index);
void pnm_redraw_grid(int zero_index);
// Sorts the points by N and gives the N pair (modes 4 and 7: the smallest and largest N;
// mode 5: the two crossings of the N axis, else the smallest and largest N) and the peak.
void pnm_curve_extent(int mode, int count, PnmPoint* points, double n_pair[2], double& peak_m, double& peak_n);

// Page position (mm) of (N, M) on the current figure.
double pnm_x(double n, double n_step, int zero_index);
double pnm_y(double m, double m_step);

// ---- curve builders (pnm_curves.cpp) ----

// The builder of the entry's kind, drawing in the given slot; kinds without one draw nothing.
void pnm_draw_section(const KPsanRecord& source, const PnmSection& entry, int slot);
void pnm_curve_phc(const PnmSection& entry, int slot, double fc, double ft, double a, double i, double sigma_e);
void pnm_curve_steel(const KPsanRecord& source, const PnmSection& entry, int slot, const double corrosion[2],
                     double sigma1, double sigma1b, double sigma2);
void pnm_curve_sc(const PnmSection& entry, int slot, double ec, double es, double fc, double sigma1, double sigma2,
                  double corrosion);
void pnm_curve_cast(const PnmSection& entry, int slot, double dt, double fc, double ft, double as, double ratio);
// Fills the PRC section from the record, its pile list and master entry and the bar tables.
void pnm_prc_section(const KPsanRecord& source, PrcSectionRecord& section, const PnmSection& entry);
void pnm_curve_prc(const KPsanRecord& source, PrcSectionRecord& section, const PnmSection& entry, int slot);

// The steel-shell sweep of axial forces (t) by diameter (cm).
struct PnmSweep {
  int from, to, step;
};
PnmSweep pnm_sc_sweep(double d_cm);

// Class names (3 bytes) of the A to F list and of the 1 to 6 list; blank outside 1..6.
const char* pnm_class_name(int kind, int pile_class);
// The N span estimate (R(|n1|) + R(|n2|) + 20) / divisor.
double pnm_span_estimate(double n1, double n2, double divisor);
// The common ending of every builder: axes, frame and curve; returns the zero index and
// fills the steps.
int pnm_finish_figure(int figure_kind, const PnmSection& entry, int slot, double diameter, double n1, double n2,
                      double peak, double divisor, const PnmPoint* points, int count, double& n_step,
                      double& m_step);
