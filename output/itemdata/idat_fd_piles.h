// Pile master detail: the rows of the pile master entries that the pile lists use, each with
// its guideline, pile type, properties, size table and bearing capacity formula.
#pragma once

#include <cstdint>

#include "common/tables/pile_master.h"

// One pile master entry in use: its guideline (1-based SISIN_MAST record), pile type (1 to 8)
// and entry (1 to 20), the first pile list (1-based) that uses it and its place in the list.
struct PileMasterUse {
  int16_t guideline;
  int16_t type;
  int16_t entry;
  int16_t list_record;
  int16_t sequence;
};

// Adds entry to the first count entries of list unless one with the same guideline, pile
// type and entry numbers is there, numbering it count + 1; never beyond capacity. Returns
// the new count, also stored in count.
int idat_add_pile_master_use(PileMasterUse entry, PileMasterUse* list, int capacity, int* count);

// Writes the detail of entry of pile type of record into line of the item in row: guideline,
// pile type, property pairs, size table, formula lines and captions. Entries of the certified
// methods (guideline 5) of other kinds than 2, 4 and 8 write nothing. Returns 0.
int idat_pile_master_detail(const PileMasterRecord& record, int guideline, int type, int entry, int row, int line);

// The detail of an entry of the certified methods, past the guideline's name. Returns 0.
int idat_pile_master_certified(const PileMasterRecord& record, int guideline, int type, int entry, int row,
                               int line);
