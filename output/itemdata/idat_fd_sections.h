// Pile horizontal resistance share and foundation beam section items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/tables/fts_sui.h"

// The index of the first of count entries with the group, pile list group, diameter number
// and pile count of direction d of record and a pile length within 0.00001 of it; found is
// set to 1. With none, found is 0 and the result is count.
int idat_find_pile_resistance_entry(int count, const FtsSuiRecord& record, const FtsSuiRecord* entries, int d,
                                    int* found);

// Merges the records of table (as many as it holds, already read into records) into entries
// by group and kind of pile for direction d, summing the pile counts and shears into the
// spare fourth slot of the direction; the highest group of all records goes to
// highest_group. Returns the number of entries; entries has room for one a record.
int idat_merge_pile_resistance(int16_t table, int d, const FtsSuiRecord* records, FtsSuiRecord* entries,
                               int* highest_group);

// The foundation beam section item (606): its row count, or -1.
int idat_fd_beam_sections(int code, int row);
// The foundation beams the foundation step left without a section check, one line each: the
// storey, the grid line, the span and the reason.
std::vector<std::string> idat_fd_unchecked_beams();
// The load-concentration lists whose footing list (a spread footing) or pile list (piles)
// names no list of the project, and the foundation-girder lists whose end list names none,
// one line each: what is missing and which check was not made. Projects saved before the
// forms refused such numbers may hold them.
std::vector<std::string> idat_fd_lists_naming_nothing();
// The foundation members that no load-concentration list names (the foundation step's data
// check, code kNoFootingFinding): their load reaches no footing or pile. One line each, the
// member's place.
std::vector<std::string> idat_fd_members_on_no_footing();
// The walls of a strip foundation that a list names but that stand on no footing that bears
// them (its footing of no size or missing, or the wall beside its footing), one line each:
// the storey, the grid line, the member number, the list and why. A wall no list names is
// among idat_fd_members_on_no_footing's.
std::vector<std::string> idat_fd_walls_on_no_footing();
// Prints those lines and the unchecked beams' under their headings on a page of their own
// after the item; nothing when every foundation beam was checked and every list names a list.
void idat_fd_print_unchecked_beams();
// The beams of the frame the beam section check (梁断面検定) left without a sheet, one line
// each: the storey, the grid line, the span and the reason.
std::vector<std::string> idat_unchecked_frame_beams();
// Prints them under their heading on a page of their own after the beam check's sheets (or in
// their place); nothing when every beam has its sheet.
void idat_print_unchecked_frame_beams();
// The girders the ultimate strength's girder table (and its node moment diagrams) holds
// without frame forces (the foundation girders: strength from the section, no long-term shear,
// shear not judged) or leaves out (too shallow, no section), one line each with the reason.
inline constexpr int16_t kUltimateGirderDepth = 150;  // mm: a shallower girder takes no part
std::vector<std::string> idat_ultimate_girder_notes();
// Prints them under their heading on a page of their own after the girder table; nothing when
// every girder is in it with its frame forces.
void idat_print_ultimate_girder_notes();
