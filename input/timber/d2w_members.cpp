// Timber data file: foundation beams, wall specification tables, placement settings, foundation,
// ground beams, sills and secondary members.
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_sections.h"

int d2w_sec_kisoghai(int, D2wFile&) { return 0; }
int d2w_sec_z3kabes(int, D2wFile&) { return 0; }
int d2w_sec_z3kabem(int, D2wFile&) { return 0; }
int d2w_sec_z3menzai(int, D2wFile&) { return 0; }
int d2w_sec_z3kugih(int, D2wFile&) { return 0; }
int d2w_sec_hopt(int, D2wFile&) { return 0; }
int d2w_sec_ki(int, D2wFile&) { return 0; }
int d2w_sec_chig(int, D2wFile&) { return 0; }
int d2w_sec_chig2(int, D2wFile&) { return 0; }
int d2w_sec_doda(int, D2wFile&) { return 0; }
int d2w_sec_2jib(int, D2wFile&) { return 0; }
