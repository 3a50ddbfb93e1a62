// The member entries of the foundation load-concentration lists (KSLIST): a foundation
// column belongs to the list placed on it, by its column load number + 1, with its share.
#pragma once

#include <cstdint>

#include "common/tables/kslist.h"

// The slot of entry (column load number + 1) in the list's used entries, or -1.
int kslist_find_member(const KslistRecord& list, int16_t entry);

// Adds entry with a share of 100 % when the list does not hold it; a list that holds it keeps
// its share. False when the list is full.
bool kslist_add_member(KslistRecord& list, int16_t entry);

// Takes entry out of the list, the later entries and their shares moving up. True when it was
// there.
bool kslist_remove_member(KslistRecord& list, int16_t entry);

// Takes every entry out of the list (a copy of a list stands on no column yet).
void kslist_clear_members(KslistRecord& list);

// Places entry on list number `list` (1-based) of the KSLIST table and takes it out of every
// other list; list 0 takes it out of all. Returns 0, or -1 when the list is not in the table,
// is full, or a record cannot be written.
int kslist_place_member(int16_t list, int16_t entry);
