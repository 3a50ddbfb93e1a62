// Timber data file: the general sections (project, shape and spans, heights, loads, wind areas,
// materials, design policy, timber stresses, check list, beam depths, lists, node moves).
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_sections.h"

int d2w_sec_ip(int, D2wFile&) { return 0; }
int d2w_sec_tate(int, D2wFile&) { return 0; }
int d2w_sec_taka(int, D2wFile&) { return 0; }
int d2w_sec_kotei(int, D2wFile&) { return 0; }
int d2w_sec_kazemen(int, D2wFile&) { return 0; }
int d2w_sec_zairyou(int, D2wFile&) { return 0; }
int d2w_sec_housin(int, D2wFile&) { return 0; }
int d2w_sec_keisan(int, D2wFile&) { return 0; }
int d2w_sec_mokuzai(int, D2wFile&) { return 0; }
int d2w_sec_mokutanzai(int, D2wFile&) { return 0; }
int d2w_sec_moku3zai(int, D2wFile&) { return 0; }
int d2w_sec_moku4zai(int, D2wFile&) { return 0; }
int d2w_sec_ko2tei(int, D2wFile&) { return 0; }
int d2w_sec_checkl(int, D2wFile&) { return 0; }
int d2w_sec_gstbl(int, D2wFile&) { return 0; }
int d2w_sec_jintuukoulist(int, D2wFile&) { return 0; }
int d2w_sec_kgjyoulist(int, D2wFile&) { return 0; }
int d2w_sec_setutenidou(int, D2wFile&) { return 0; }
