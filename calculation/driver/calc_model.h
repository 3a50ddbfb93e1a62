// Element model and storey table of a calculation run: the element table the recognition
// program wrote (WL_ELM, GL_ELM, KICNT), the storey table KW_STOR built from the storey
// tables of the input, the element of a grid position (ELMS), the arbitrary point loads one
// by one, and the write-back at the end of the run.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/platform/text.h"

#include "common/tables/alod.h"
#include "common/tables/gl_elm.h"
#include "common/tables/jis_k.h"
#include "common/tables/kicnt.h"
#include "common/tables/kw_stor.h"
#include "common/tables/wl_elm.h"

constexpr int kCalcStoreyCounts = 5;  // the WEBASE counts kept for the steps

struct CalcModel {
  Kicnt kicnt{};                 // counts of the element model, held for every step
  JisK jis_k{};                  // calculation settings record 0, held for every step
  KwStor* stor = nullptr;        // nz entries, entry 0 the lowest level
  int32_t stor_count = 0;
  WlElm* elms = nullptr;         // the WL_ELM records; element n is record n
  int32_t elm_count = 0;
  // A fingerprint of each element record as it was read (two 64-bit hashes a record), so that
  // the write-back leaves the records the run did not change where they are; empty when the
  // table could not be read whole (every record is then written).
  std::vector<uint64_t> elm_prints;
  GlElm* glms = nullptr;         // the GL_ELM records; absent for a count of 0
  int32_t gl_count = 0;
  // WEBASE: storeys above ground, basement storeys, penthouse storeys, two grid counts.
  int16_t storey_counts[kCalcStoreyCounts] = {};
  char* alod_names = nullptr;    // 9-byte names of every ALOD record while a scan runs
  int32_t alod_count = 0;
  int32_t alod_cursor = 0;
};

CalcModel& calc_model();

// Copies a name field into a shorter or longer one: never more than the source field holds,
// cut between characters, the rest of the target NUL-filled (so always NUL-terminated).
template <size_t D, size_t S>
void calc_copy_name(char (&dst)[D], const char (&src)[S]) {
  std::string_view s(src, strnlen(src, S));
  const size_t n = plat::sjis_cut_len(s, D - 1);
  std::memcpy(dst, s.data(), n);
  std::memset(dst + n, 0, D - n);
}
// Frees everything the model holds and returns to the start values (tests).
void calc_reset_model();

// Reads KICNT and JIS_K and builds the storey table: names, storey numbers, kinds, heights
// and drops from WEKST and WKOUZSN, floor areas from S_S when first is 0 or 1, else from the
// stored KW_STOR. Logs one line per level from the top. 0; -1 with errors 7000 or 7002.
int calc_load_storeys(int first);

// Loads WL_ELM and GL_ELM with the counts of KICNT. 0; -1 with errors 7001 or 7000.
int calc_load_elements();

// The element of grid position (x, y, z). A position outside the grid, or a cell whose
// element number lies outside the element table, is refused: error 7003 and the fatal box
// "ELMS Access Over (x,y,z)"; OK ends the program, Cancel gives an element of zeros (no
// pieces), cleared again on every refused access. Never nullptr.
WlElm* ELMS(int16_t x, int16_t y, int16_t z);

// Pieces in use of an element: its count N, never more than the record holds. Inline: the
// steps ask it in every loop over an element's pieces.
inline int elm_pieces(const WlElm* el) { return el->N < kWlElmPieces ? el->N : kWlElmPieces; }

// Fills record (64 bytes) with the next ALOD record that takes part in the calculation, from
// the last record down, and returns its record number + 1; 0 when none is left (the next
// call starts again from the top).
int alod_next(Alod* record);

// Writes KICNT, WL_ELM, GL_ELM (when it has records), the nz KW_STOR records and CCPM
// record 0 back; of WL_ELM only the runs of records that differ from what was read (all of
// them when it was not read whole), so the file ends as a write of every record would leave
// it. 0, or -1 when a write failed (run-log line).
int calc_save_model();

// Frees the storey table and the element blocks. Returns 0.
int calc_free_model();
