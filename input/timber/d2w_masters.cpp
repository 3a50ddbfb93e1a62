// Timber data file: defaults of a new model, the master text files, the joint, opening and room
// sections and the whole-building result sets.
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_sections.h"

#include "input/timber/d2w_import.h"

void d2w_defaults() {}

int d2w_sec_brace(int, D2wFile&) { return 0; }
int d2w_sec_bracetan(int, D2wFile&) { return 0; }
int d2w_sec_cjoin(int, D2wFile&) { return 0; }
int d2w_sec_sjoin(int, D2wFile&) { return 0; }
int d2w_sec_djoin(int, D2wFile&) { return 0; }
int d2w_sec_kabemen(int, D2wFile&) { return 0; }
int d2w_sec_kaikou(int, D2wFile&) { return 0; }
int d2w_sec_calslb(int, D2wFile&) { return 0; }
int d2w_sec_calwal(int, D2wFile&) { return 0; }
int d2w_sec_calkoya(int, D2wFile&) { return 0; }
int d2w_sec_heyamei(int, D2wFile&, int) { return 0; }
