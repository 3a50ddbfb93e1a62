// Footing design, mat-slab panel check, foundation-beam forces and foundation-beam check:
// the routines the foundation step runs after the pile steps. Their contracts stand with
// their modules.
#pragma once

// Pile-cap torsion check of the footings.
int ftg_load_conc();
// Spread-footing design.
int ftg_design_set();
// Mat-slab panel check.
int beta_slab(int mode);
// Foundation-beam forces from footings and piles.
int ftg_sig();
// Foundation-beam section check.
int fbeamchk_main();
