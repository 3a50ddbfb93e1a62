// Command dispatcher of the input program: the edit-mode record that decides what a click or
// drag in the plan window does, the press and release protocol of the plan window, and the
// table that turns every menu command number into an action or an edit mode.
#pragma once

#include <cstdint>

#include "common/framework/fw_events.h"

// A grid position is (x, y, level); a rectangle is the press and the release point (x, y
// each, framework pixels of the plan window).
// Cell setter: (button 1 left / 0 right, cell, level offset, band 0 single / 1 rubber band,
// rectangle). Tools and overlays return 0.
using ScrCellSetter = int16_t (*)(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t band,
                                  const int16_t rect[4]);
// Member draw: (mode 1 draw / 0 erase, cell).
using ScrMemberDraw = int16_t (*)(int16_t mode, const int16_t cell[3]);
// Press tool: (button, press point).
using ScrPressTool = int16_t (*)(int16_t button, const int16_t point[2]);
// Release tool: (button, press and release points).
using ScrReleaseTool = int16_t (*)(int16_t button, const int16_t rect[4]);
// Overlay of the plan drawing, and the draw hooks of window slots 4, 5 and 7.
using ScrOverlay = int16_t (*)();
using ScrWindowHook = int16_t (*)();
// Takes an event of window slot 4 while an edit mode is active.
using ScrListClickHook = int16_t (*)(FwEvent* event);

// Cell kinds of pick_kind and member kinds of hit_kind.
namespace scr_pick {
constexpr int16_t none = 0;
constexpr int16_t node = 1;
constexpr int16_t segment = 2;
constexpr int16_t panel = 4;
}  // namespace scr_pick

// The edit-mode record: one for the input program.
struct ScrEditMode {
  int16_t current_value = 0;   // the value placement writes; 0: no edit mode
  int16_t pick_kind = 0;       // cell kind the default placement tool picks (1, 2, 4; 0 none)
  int16_t hit_kind = 0;        // member kind handed to the hit test (1, 2, 4 or 8)
  uint32_t member_bit = 0;     // cell flag bit of the member kind the mode places
  uint32_t required_bits = 0;  // one of them must be set before the default setter places
  int16_t value_word = 0;      // word of the cell's record that receives current_value
  int16_t value_word2 = 0;     // second word index (placement dialogs 129 and 130)
  ScrCellSetter cell_setter = nullptr;    // none: the default cell setter
  ScrMemberDraw member_draw = nullptr;    // called by the plan redraw
  ScrPressTool press_tool = nullptr;      // takes a button-down in the plan window
  ScrReleaseTool release_tool = nullptr;  // takes a button-up; none: the default placement tool
  ScrOverlay overlay = nullptr;           // extra marks over the plan
  ScrListClickHook list_click_hook = nullptr;
  int16_t mode_code = 0;       // 1 to 99: the change-mark index of the mode; 0 none
  // The protocol's own state: press and release point, and the up code (-3 left, -5 right)
  // of the last button-down in the plan window, 0 when none is pending.
  int16_t points[4] = {};
  int32_t button_up = 0;
};

ScrEditMode& scr_edit_mode();

// The prompt-line text of a foundation list command whose list is placed on nothing (the
// pile, pile-count and footing lists) or cannot be placed yet (the load-concentration and
// foundation-girder lists before the first integrated calculation); nullptr for any other.
const char* scr_unplaced_hint(int16_t command);
// The prompt-line text of a command that places a list on members, while it places it (the
// load-concentration lists); nullptr for any other.
const char* scr_placing_prompt(int16_t command);

// Test support: the form engine, the data check and the panels as the dispatcher and the runs call them;
// nullptr calls the real ones.
struct ScrTestHooks {
  int16_t (*open_form)(int16_t mode, const char* name, void* record, int32_t record_size) = nullptr;
  int16_t (*data_check)(int16_t keep) = nullptr;
  int16_t (*open_panel)(const char* name) = nullptr;
};
ScrTestHooks& scr_test_hooks();

// Runs one command (a menu item's number). Returns 0. A command that ends at once says on the
// prompt line what it did; one that lasts as the edit mode says it when the mode ends.
int16_t scr_dispatch_command(int16_t command);
// Says on the prompt line what the command that lasted as the edit mode did (whether it
// changed the building), once; nothing when no such command lasted.
void scr_tell_mode_end();
// Forgets the command lasting as the edit mode without a word (a project opened afresh).
void scr_forget_mode_end();
// Gives every settings table that a form command edits (record 0 through its form) and that
// holds no record yet the record its form starts with in mode 0, from the installed form
// definitions; a table that has a record is left as it is. The number of records written.
int16_t scr_default_settings_records();
// The plan window's part of the event routing: press and release tools, Shift zoom and
// pick-up. 1 when a press tool took a button-down, else 0.
int16_t scr_plan_event(FwEvent* event);
// Two hooks that do nothing, run by the hidden commands 58 and 59. Return 0.
int16_t hk_noop_a();
int16_t hk_noop_b();
// Hidden command 411: reads every record of BOX_INP one by one and uses none. Returns 0.
int16_t scr_read_box_table();
