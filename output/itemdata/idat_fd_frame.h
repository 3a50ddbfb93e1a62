// Foundation item frame: the row counter every foundation item writes its rows with, bounded
// by the item's value slots, and the name lookups the items share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "output/itemdata/idat_slots.h"

// The rows of one item call: the row being written and the room the engine made for rows.
// An item writes a row only while there is room, and its row count is the rows it finished.
struct FdRows {
  int row;          // the item's row in the report item table
  int16_t slots;    // value slots of every field of the item
  int16_t line = 0; // the row being written; at the end the row count

  explicit FdRows(int item_row);
  bool full() const { return line >= slots; }
  void next() { ++line; }

  void text(int field, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void real(int field, float value) const;
  void shorts(int field, int16_t value) const;
};

// Walks the records of table in record order while the item has room: fn(record number,
// record) writes a row and says whether it gave one; a record that cannot be read gives none.
template <class Record, class Fn>
void idat_fd_each_record(int16_t table, FdRows& rows, Fn fn) {
  Record record;
  for (int32_t n = 0; n < wfc_rcnt(table) && !rows.full(); ++n)
    if (idat_read(table, n, record) && fn(n, record)) rows.next();
}

// The storey name of storey s (1 to the total storey count): the storey name kept in WKAI
// record (total - s). Empty for a storey outside that range or a record that cannot be read.
std::string idat_fd_storey_name(int storey);

// The name of master m (1-based record of MCONC or MTETSU); read is set to whether the
// record could be read. Empty when it could not.
std::string idat_fd_master_name(int16_t table, int master, bool* read = nullptr);

// The item builders; each returns its row count, or -1 when the item cannot be built.
int idat_fd_loads(int row);           // 63, foundation load concentration list
int idat_fd_pile_lists(int row);      // 64, pile list
int idat_fd_pile_counts(int row);     // 65, pile count list
int idat_fd_resistance(int row);      // 66, horizontal resistance settings
int idat_fd_torsion(int row);         // 67, pile footing torsion check
int idat_fd_common(int row);          // 68, representative data
int idat_fd_footings(int row);        // 69, footing list
int idat_fd_beams(int row);           // 77, foundation beam data
int idat_fd_pile_bearing(int row);    // 165, pile count calculation
int idat_fd_head_moments(int row);    // 168, pile head moment

// The pile master detail (108) and the pile sections (169 and the cast-in-place piles 603):
// a section item whose group of piles the project lacks cannot be built.
int idat_fd_piles(int code, int row);
// Whether the section results hold piles of the group of item code: cast-in-place piles for
// 603, the precast and steel piles for 169 (the steel pipes on the cast-in-place formula in
// neither).
bool idat_fd_pile_group_used(int code);
// Lines of the shortage note of a section result (the 判定 field and the lines under it).
constexpr int kShortageNoteLines = 4;
constexpr size_t kShortageNoteWidth = 31;
// The shortage note of a section result from its codes (11 bending, 12 shear short, 13 no
// horizontal force checked, 14 pull-out not checked, 15 no capacity, 16 a given count too
// small, 17 and 18 the group's force in X and in Y on no pile, named with lost[0] and lost[1]
// in kN): every message in code order one blank apart, each line as many as 31 bytes hold, a
// message that does not fit going to the next line; the first line filled with blanks to 24.
// A code no message stands for is skipped.
std::vector<std::string> idat_fd_shortage_note(const uint8_t* codes, int count, const float lost[2]);
// The mat, strip and direct foundations: 172 to 175, 177, 178, 604, 605, 611.
int idat_fd_slabs(int code, int row);
// The pile resistance shares (601, 602) and the foundation beam sections (606).
int idat_fd_sections(int code, int row);
