// Timber data file sections: one routine a section, d2w_sec_<tag>, called by the loader
// right after the section's tag line. Mode 0 reads the section's lines from the file's
// position into the model; mode 1 would write the section, which this system never does,
// so it writes nothing. Every routine returns 0 unless it says otherwise; a per-storey
// routine takes the storey 0 to 2 of the tags numbered 1 to 3.
#pragma once

#include <cstdint>

#include "input/timber/d2w_file.h"

// General and master sections.
int d2w_sec_ip(int mode, D2wFile& f);
int d2w_sec_tate(int mode, D2wFile& f);
int d2w_sec_taka(int mode, D2wFile& f);
int d2w_sec_kotei(int mode, D2wFile& f);
int d2w_sec_kazemen(int mode, D2wFile& f);
int d2w_sec_zairyou(int mode, D2wFile& f);
int d2w_sec_housin(int mode, D2wFile& f);
int d2w_sec_keisan(int mode, D2wFile& f);
int d2w_sec_mokuzai(int mode, D2wFile& f);
int d2w_sec_mokutanzai(int mode, D2wFile& f);
int d2w_sec_moku3zai(int mode, D2wFile& f);
int d2w_sec_moku4zai(int mode, D2wFile& f);
int d2w_sec_ko2tei(int mode, D2wFile& f);
int d2w_sec_checkl(int mode, D2wFile& f);
int d2w_sec_gstbl(int mode, D2wFile& f);
int d2w_sec_jintuukoulist(int mode, D2wFile& f);
int d2w_sec_kgjyoulist(int mode, D2wFile& f);
int d2w_sec_setutenidou(int mode, D2wFile& f);

// Joint, opening and whole-building result sections. The three result sets return -1 when
// memory cannot be had.
int d2w_sec_brace(int mode, D2wFile& f);
int d2w_sec_bracetan(int mode, D2wFile& f);
int d2w_sec_cjoin(int mode, D2wFile& f);
int d2w_sec_sjoin(int mode, D2wFile& f);
int d2w_sec_djoin(int mode, D2wFile& f);
int d2w_sec_kabemen(int mode, D2wFile& f);
int d2w_sec_kaikou(int mode, D2wFile& f);
int d2w_sec_calslb(int mode, D2wFile& f);
int d2w_sec_calwal(int mode, D2wFile& f);
int d2w_sec_calkoya(int mode, D2wFile& f);
int d2w_sec_heyamei(int mode, D2wFile& f, int storey);

// Member, foundation and placement sections.
int d2w_sec_kisoghai(int mode, D2wFile& f);
int d2w_sec_z3kabes(int mode, D2wFile& f);
int d2w_sec_z3kabem(int mode, D2wFile& f);
int d2w_sec_z3menzai(int mode, D2wFile& f);
int d2w_sec_z3kugih(int mode, D2wFile& f);
int d2w_sec_hopt(int mode, D2wFile& f);
int d2w_sec_ki(int mode, D2wFile& f);
int d2w_sec_chig(int mode, D2wFile& f);
int d2w_sec_chig2(int mode, D2wFile& f);
int d2w_sec_doda(int mode, D2wFile& f);
int d2w_sec_2jib(int mode, D2wFile& f);

// Hexadecimal digits of the QSK flag lines: 0-9 for "0"-"9", 10-15 for "A"-"F", 0 for any
// other character (lower-case letters too); and the character of 0 to 15 ('\0' for any other).
int d2w_hex_value(char c);
char d2w_hex_digit(int v);

// One QSK flag line of a storey. Mode 0 reads text: each character gives the flags of four
// columns, the first in bit 3, and sets bit 0 of `flags` of the columns whose bit is set (only
// the storey's 500 columns; flags are never cleared). Mode 1 builds text (at least 126 bytes)
// from the storey's counted columns that are not deleted, four a character.
void d2w_qsk_column_flags(char* text, int mode, int storey);

// Calculation settings and per-storey results. d2w_sec_rect reads a rectangle section into
// word `word` of the storey's grid nodes.
int d2w_sec_qsk(int mode, D2wFile& f);
int d2w_sec_syogen(int mode, D2wFile& f);
int d2w_sec_sokudoatu(int mode, D2wFile& f);
int d2w_sec_rect(int mode, D2wFile& f, int storey, int word);
int d2w_sec_kan(int mode, D2wFile& f, int storey);
int d2w_sec_kc(int mode, D2wFile& f, int storey);
int d2w_sec_k2c(int mode, D2wFile& f, int storey);
int d2w_sec_k3c(int mode, D2wFile& f, int storey);
int d2w_sec_kg(int mode, D2wFile& f, int storey);
int d2w_sec_kt(int mode, D2wFile& f, int storey);
int d2w_sec_kt2(int mode, D2wFile& f, int storey);
int d2w_sec_kw(int mode, D2wFile& f, int storey);

// Totals and section checks.
int d2w_sec_kz(int mode, D2wFile& f);
int d2w_sec_kaibubun(int mode, D2wFile& f);
int d2w_sec_kkt(int mode, D2wFile& f);
int d2w_sec_kaitoori2(int mode, D2wFile& f);
int d2w_sec_kaihoucal2(int mode, D2wFile& f);
int d2w_sec_dok(int mode, D2wFile& f);
int d2w_sec_ndf(int mode, D2wFile& f);
int d2w_sec_nd2f(int mode, D2wFile& f);
int d2w_sec_cken(int mode, D2wFile& f);
int d2w_sec_gken(int mode, D2wFile& f);
int d2w_sec_kabekei(int mode, D2wFile& f);
