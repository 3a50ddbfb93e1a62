// Pile vertical bearing capacity tables: the selection and order of the FTVERP records, the
// groups with their pages, and the lines, headings and formula boxes they print.
#pragma once

#include <string>

#include "common/tables/ftverp.h"

constexpr int kPbcLineWidth = 175;     // bytes of a record line and of a formula line
constexpr size_t kPbcCertifiedCut = 160;  // formula templates of the certified formulas
constexpr size_t kPbcStandardCut = 120;   // the other formula templates

// The index of the first of count listed records with the same keys as record (first key,
// pile list, pile length within 0.0001, fourth key, pile count, key byte); found tells
// whether there is one (-1 when not).
int pbc_find_duplicate(int count, const FtverpRecord& record, const FtverpRecord* list, bool& found);
// Orders by first key, pile list, pile length (equal within 0.0001), fourth key, pile count.
void pbc_sort_records(FtverpRecord* list, int count);
// The title, the legend and every group with its soil block, heading, lines and formula box.
void pbc_print_groups(const FtverpRecord* list, int list_count, int count);
void pbc_print_legend();
void pbc_print_soil(const FtverpRecord& rec);
void pbc_print_heading(const FtverpRecord& rec);
void pbc_print_line(const FtverpRecord& rec);
void pbc_print_formula(const FtverpRecord& rec);

// The 175-byte record line and the two formula lines of a record, as printed.
std::string pbc_line_text(const FtverpRecord& rec);
void pbc_formula_lines(const FtverpRecord& rec, std::string out[2]);
