// Storey-wise table input: the tables with one record per level and their selection window.
#pragma once

#include <cstdint>

// Rebuilds every storey-wise table with default records. 0, or -1 when memory runs out.
int16_t sty_default_records();
// Opens the storey-wise selection window (kind 0 levels, 1 storeys) on table id with the form
// name of its records. 0, or -1 when memory runs out.
int16_t sty_story_select(int16_t kind, int16_t table, const char* name);
// Closes the storey-wise selection window (slot 4) with its hooks and buffers. Returns 0.
int16_t sty_close_story_select();
