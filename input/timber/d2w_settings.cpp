// Timber data file: the advanced-calculation settings, building data, velocity pressure, grid
// rectangles, simplified areas and the per-storey member results.
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_sections.h"

int d2w_sec_qsk(int, D2wFile&) { return 0; }
int d2w_sec_syogen(int, D2wFile&) { return 0; }
int d2w_sec_sokudoatu(int, D2wFile&) { return 0; }
int d2w_sec_rect(int, D2wFile&, int, int) { return 0; }
int d2w_sec_kan(int, D2wFile&, int) { return 0; }
int d2w_sec_kc(int, D2wFile&, int) { return 0; }
int d2w_sec_k2c(int, D2wFile&, int) { return 0; }
int d2w_sec_k3c(int, D2wFile&, int) { return 0; }
int d2w_sec_kg(int, D2wFile&, int) { return 0; }
int d2w_sec_kt(int, D2wFile&, int) { return 0; }
int d2w_sec_kt2(int, D2wFile&, int) { return 0; }
int d2w_sec_kw(int, D2wFile&, int) { return 0; }
