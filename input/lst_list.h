// List selection window (slot 4): the records of one list or master table as a grid of
// numbered entries, the entry that placement writes into the plan, and the editing of the
// table itself (input through the entry's form or chooser, delete, copy, and for the slab
// list the mixed-structure dialog).
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"

constexpr int16_t kLstWidth = 784, kLstHeight = 176;
constexpr int kLstName = 9;        // bytes of an entry's name
constexpr int kLstFormName = 10;   // form name: 9 bytes and the NUL
constexpr int kLstChoices = 30;    // choices of a chooser file
constexpr int16_t kLstChooserSlot = 7;

struct ListEntry {
  char name[kLstName + 1];  // empty when the first byte is 0
  int16_t record;           // equal to the entry's position
};

// The list window's state: one window at a time.
struct LstState {
  int16_t table = 0;
  char form[kLstFormName] = {};
  int16_t count = 0;     // records of the table
  int16_t capacity = 0;  // entries shown: the table's capacity hint
  int16_t record_size = 0;
  int16_t current = 0;   // highlighted entry
  int16_t first = 0;     // entry of the grid's top-left cell, a multiple of 16
  int16_t mode = 0;      // 0: entries edited in their form; 1: through the chooser
  ListEntry* entries = nullptr;
  uint8_t* record = nullptr;  // the buffer every form of the window edits
};

LstState& lst_state();

// Opens the list window on table id with the form name of its entries (mode 1: entries are
// edited through a chooser). 0, or -1 on an allocation failure (reported).
int16_t lst_list_select(int16_t table, const char* name, int16_t mode);
// Closes slot 4 whatever it holds, with its hooks, buffers and panel; no value, no pick kind
// and no member drawing remain. Returns 0.
int16_t lst_close();

// Draw and click hooks of slot 4 while the list window is open. Return 0.
int16_t lst_draw_window();
// The parts of the window that other slot-4 windows share: the face with the sunken list area
// (x 7 to 778, y 15 to 143), and button n (0 input, 1 delete, 2 copy, 3 mixed structure)
// raised or pressed. Return 0.
int16_t lst_draw_area();
int16_t lst_draw_button(int16_t n, int16_t pressed);
int16_t lst_click(FwEvent* event);

// The entry under framework point (x, y) of slot 4; past the capacity an alert and the
// current entry; -1 for a point on none of the shown page's cells (the frame around them).
int16_t lst_entry_at(const int16_t point[2]);
// Pages the grid by 16 entries (direction 1 forward, 0 back). Returns 0.
int16_t lst_page(int16_t direction);
// Edits the current entry: 0 input, 1 delete, 2 copy. Returns 0.
int16_t lst_edit_entry(int16_t action);

// Writes buffer (one record of the table's record size) as record r of table; past the end
// of the table the records between are written as zero records in one block with it.
// 0, or -1 (nothing written) when that block cannot be allocated.
int16_t lst_write_with_gap(int16_t table, int32_t r, const uint8_t* buffer);

// 1 when the plan uses the entry (after the message "in use"), else 0; which members are
// looked at follows the current mode code.
int16_t lst_in_use_check(int16_t entry);

// The concrete (MCONC) and reinforcement (MTETSU) masters store strengths a hundred times
// the figures their forms show: direction 0 turns a stored record into form units, 1 back.
// Other tables and records shorter than the fields: nothing.
void lst_scale_master_values(int16_t table, uint8_t* record, int32_t record_size, int16_t direction);

// The chooser: one picture per kind of entry in slot 7 "選んで下さい"; the form of the kind in
// the selector byte opens after the first event, a click on another picture switches the kind
// and opens its form, each form in mode (ifm_open_form's modes). The chooser file (folder wsr,
// name.ws):
//   choice count (at most 30)
//   width height                       in character cells
//   offset [initial value]             the selector byte; the value is written in mode 0
//   "picture.bmp" x y value "form"     one line per choice
// 0, or -1 when the file is missing or malformed (reported with its path and " error").
int16_t lst_choose(int16_t mode, const char* name, uint8_t* record, int32_t record_size);
// The first step of lst_choose: reads the chooser file and, in mode 0, writes the initial
// value into the selector byte of record. 0, or -1 when the file is missing or malformed
// (reported as lst_choose reports it); nothing is shown.
int16_t lst_read_chooser(int16_t mode, const char* name, uint8_t* record, int32_t record_size);
