// Storey-wise table input: the tables with one record per level or per storey, their default
// records and their selection window.
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"

// One table of the storey-wise list: kind 0 holds one record per plan level (L records),
// kind 1 one per storey (L - 1 records).
struct StyStoryTable {
  int16_t id;
  int16_t kind;
};
constexpr int kStyStoryTables = 10;
extern const StyStoryTable sty_story_tables[kStyStoryTables];

constexpr int kStyName = 9;       // bytes of a cell's name
constexpr int kStyFormName = 10;  // form name: 9 bytes and the NUL

struct StyName {
  char name[kStyName + 1];  // empty when the first byte is 0
  int16_t record;           // the record the cell opens: its position
};

// The selection window's state: one window at a time, held from sty_story_select until
// sty_close_story_select.
struct StySelection {
  int16_t kind = 0;  // 0 storeys, 1 levels, 2 X lines, 3 Y lines
  int16_t table = 0;
  char form[kStyFormName] = {};
  int16_t count = 0;        // names read
  int16_t cells = 0;
  int16_t record_size = 0;
  int16_t current = 0;
  int16_t first = 0;        // cell of the grid's top-left place
  StyName* names = nullptr;
  uint8_t* record = nullptr;  // the record the form edits
};

StySelection& sty_selection();

// Fills a zero-filled record of table id with the table's default content; a table outside
// the storey-wise list is left as it is.
void sty_default_story_record(int16_t table, void* record);
// Rebuilds every storey-wise table with default records, for the plan levels of WKIBO. 0, or
// -1 when memory runs out (the tables after the failing one are left as they were).
int16_t sty_default_records();
// Inserts a default record into every storey-wise table that has records at a record position
// (insert non-zero), or removes the record there, the later records moving up; a position past
// a table's last record removes its last. Positions count from the top: record r of every
// table, per level or per storey, belongs to level L - 1 - r (a per-storey table's to the
// storey below that level), which is how the programs read them. 0, or -1 when memory runs out.
int16_t sty_resize_records(int16_t insert, int16_t position);
// The storey-wise tables after a level was inserted (insert non-zero) or removed at a record
// position: the records of the other storeys are kept where they belong (sty_resize_records);
// a table whose record count then does not fit the levels of WKIBO is rebuilt with defaults
// and the run log says so. 0, or -1 when memory runs out.
int16_t sty_follow_level_change(int16_t insert, int16_t position);
// Opens the storey-wise selection window (kind 0 storeys, 1 levels, 2 X lines, 3 Y lines) on
// table id with the form name of its records; a table without records gets default records
// for every cell first. 0, or -1 when memory runs out (reported).
int16_t sty_story_select(int16_t kind, int16_t table, const char* name);
// Draw and click hooks of slot 4 while the selection window is open. Return 0.
int16_t sty_draw_story_select();
int16_t sty_story_click(FwEvent* event);
// Closes the storey-wise selection window (slot 4) with its hooks and buffers; no value, pick
// kind or member drawing remain. Returns 0.
int16_t sty_close_story_select();
