// Timber data file: the totals, the per-storey result blocks, axial forces and the section checks.
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_sections.h"

int d2w_sec_kz(int, D2wFile&) { return 0; }
int d2w_sec_kaibubun(int, D2wFile&) { return 0; }
int d2w_sec_kkt(int, D2wFile&) { return 0; }
int d2w_sec_kaitoori2(int, D2wFile&) { return 0; }
int d2w_sec_kaihoucal2(int, D2wFile&) { return 0; }
int d2w_sec_dok(int, D2wFile&) { return 0; }
int d2w_sec_ndf(int, D2wFile&) { return 0; }
int d2w_sec_nd2f(int, D2wFile&) { return 0; }
int d2w_sec_cken(int, D2wFile&) { return 0; }
int d2w_sec_gken(int, D2wFile&) { return 0; }
int d2w_sec_kabekei(int, D2wFile&) { return 0; }
