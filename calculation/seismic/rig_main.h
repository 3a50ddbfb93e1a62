// Stiffness ratio and eccentricity (step 4): the storey drift and stiffness ratio of every
// storey above ground (KW_GOU), the frame lines and centres of mass of every storey block
// (KW_NEZI, KW_HEN), then the line stiffnesses, the centre of rigidity, the torsional
// stiffness, the elastic radii and eccentricity ratios with their shape factors, and each
// line's share of the storey shear with its torsion correction and average shear stress.
//
// Units: plan coordinates in m, wall lengths and thicknesses in cm, heights in cm where they
// divide a stiffness; the storey shears Q are in kN, so the line's TAU = Q x 1000 / AW (AW in
// cm2) is in N/cm2.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tables/kw_gou.h"

struct RigState {
  KwNezi* nezi = nullptr;  // nb x L records while wk_gohen runs
  KwHen* hen = nullptr;    // nb records
  int nb = 0;              // storey blocks: the three storey counts of WEBASE
  int nly = 0, nlx = 0;    // frame lines in X (rows) and in Y (columns)
  int counts[2] = {};      // stiffness-ratio and eccentricity failures X, Y (slots 35, 36)
};

RigState& rig_state();
// Frees the buffers and returns to the start values (tests).
void rig_reset();

// Storey drift and stiffness ratio of every zone into KW_GOU, warning slots 24, 25, 35, 36.
// 0; -1 when there is no zone, no KW_2IAW or KI_WL record, or an allocation fails (error
// 15000 and a run-log line).
int rig_rigidity();
// Frame-line geometry of every block into KW_NEZI, centres of mass into KW_HEN. 0.
int rig_centres();
// Line stiffnesses, centres of rigidity, eccentricity and line shears, written back into
// KW_NEZI, KW_HEN and KW_GOU; slots 35 and 36 keep the counts of rig_rigidity and add the
// eccentricity failures. 0; -1 when rig_load fails.
int wk_gohen();

// The frame-line counts of WEBASE: lines along X (spans in Y + 1), lines along Y.
void rig_line_counts(int& nly, int& nlx);
// Centre of mass (x, y) in m of blocks 0 .. blocks - 1 from the walls' N_T and the arbitrary
// point loads (warning slot 59). 0.
int rig_mass_centre(int blocks, std::vector<double>& gx, std::vector<double>& gy);
// Line j of block z: a x + b y + c = 0 in m (a2 + b2 = 1), its end points. Returns the level
// of the block (-1 when no level carries storey number z; all values 0 then).
int rig_line_equation(int nly, int nlx, int j, int z, double& a, double& b, double& c, double P1[2], double P2[2]);
// Signed distance of point (x, y) from the line and the line's direction in degrees. 0.
int rig_distance(double a, double b, double c, double x, double y, double& distance, double& angle);
// Allocates and reads the nb x L KW_NEZI and nb KW_HEN records. 0; -1 or -2 when the NEZI or
// HEN buffer cannot be had.
int rig_load();
// AW and K of every line of every block. 0.
int rig_wall_stiffness();
// Centres of rigidity, eccentricity, shape factors, torsion factors and line shears. 0; -1
// when the KW_GOU buffer cannot be had.
int rig_ratios();
// Writes the buffers back from record 0 and frees them. 0.
int rig_store();
// The shear modulus G of the concrete that KI_WL record kiwl_record names; 0 with a run-log
// line naming the table when either record is missing.
float rig_shear_modulus(int32_t kiwl_record);
// Storey shears of blocks 0 .. nb - 1 from KW_JIS records 2i + 2 (X) and 2i + 3 (Y); 0 for a
// record the table lacks. 0; -1 (all 0) when the buffer cannot be had.
int rig_read_jis(std::vector<double>& qx, std::vector<double>& qy);
