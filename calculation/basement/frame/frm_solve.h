// Plane-frame solver: the linear static analysis of the frame model's analysis records,
// the stiffness matrix formed and factorised once and solved for every load case; the
// results go to the model's result arrays and to the tables FK5FOA to FK5FOO.
#pragma once

// Solves the model. 0 when every load case was solved; -1 when an array it needs is absent
// or too small, the joints' links are wrong, the work array cannot hold the matrix or a
// case, no degree of freedom is free or the matrix is not positive definite. The result
// arrays stay allocated for the caller.
int frm_solve();
