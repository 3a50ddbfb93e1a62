// Storey-wise table input: the tables with one record per level or per storey, their default
// records and their selection window.
#pragma once

#include <cstdint>

// One table of the storey-wise list: kind 0 holds one record per plan level (L records),
// kind 1 one per storey (L - 1 records).
struct StyStoryTable {
  int16_t id;
  int16_t kind;
};
constexpr int kStyStoryTables = 10;
extern const StyStoryTable sty_story_tables[kStyStoryTables];

// Fills a zero-filled record of table id with the table's default content; a table outside
// the storey-wise list is left as it is.
void sty_default_story_record(int16_t table, void* record);
// Rebuilds every storey-wise table with default records. 0, or -1 when memory runs out.
int16_t sty_default_records();
// Opens the storey-wise selection window (kind 0 storeys, 1 levels, 2 X lines, 3 Y lines) on
// table id with the form name of its records. 0, or -1 when memory runs out.
int16_t sty_story_select(int16_t kind, int16_t table, const char* name);
// Closes the storey-wise selection window (slot 4) with its hooks and buffers. Returns 0.
int16_t sty_close_story_select();
