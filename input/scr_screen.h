// Input screen: the storey/axis side panel, the view buttons and the menu window, the routing
// of the input screen's events to their windows and the redraw of the screen.
#pragma once

#include <cstdint>
#include <string>

#include "common/framework/fw_events.h"
#include "input/scr_command.h"

constexpr int kScrMenuSlots = 15;      // items of the top menu and of the sub-menu
constexpr int kScrMenuLabel = 30;      // bytes of a menu item's label
constexpr int kScrMemberColours = 14;  // member drawing colours
constexpr int kScrPanelEntry = 31;     // side-panel row: 30 bytes of text and the on byte
constexpr int kScrPanelShown = 21;     // rows the side panel shows at most

// One slot of the top menu or of the sub-menu.
struct ScrMenuItem {
  char label[kScrMenuLabel];
  int16_t x, y;        // lower-left corner
  int16_t identifier;  // a sub-menu number (top menu) or a command number (sub-menu)
  uint8_t enabled;
};

// The screen's state: the two menus, their highlighted items, the draw hooks of slots 4, 5
// and 7 and the member colours.
struct ScrState {
  ScrMenuItem top[kScrMenuSlots];
  ScrMenuItem sub[kScrMenuSlots];
  int16_t top_highlight = -1;  // -1: none
  int16_t sub_highlight = -1;
  ScrWindowHook window_hook[3] = {};  // slots 4, 5, 7
  int16_t member_colours[kScrMemberColours];
  int16_t wide_range = 0;  // view button 4
  int16_t three_d = 0;     // view button 7
};

ScrState& scr_state();
// Back to the start of the program (tests): the top menu filled, the sub-menu empty, no
// highlighted item, no hooks, the default member colours, and a fresh edit-mode record.
void scr_reset_state();

// No highlighted menu items, the side panel rebuilt, the view set up, windows 0 to 3 redrawn.
// Returns 0.
int16_t scr_reset_views();
// Routes one event of the input screen to its window: 1 when a press tool took a button
// down in the plan window, else 0.
int16_t scr_dispatch_event(FwEvent* event);
// Redraws window n (0 plan, 1 side panel, 2 view buttons, 3 menu; 4, 5, 7 their draw hooks;
// other n nothing). 1 when it drew (0 without a side-panel list; the hook's result for 4, 5
// and 7, 0 without a hook).
int16_t scr_redraw_window(int16_t n);
// Rebuilds the side-panel list for the current view kind. 0, or -1 when the table it needs
// is empty or memory fails.
int16_t scr_story_names();
// Draws the rows of the side panel. Returns 0.
int16_t scr_story_panel_draw();
// Scrolls the side panel by 3 rows (direction 0 up, 1 down): 1 when it scrolled.
int16_t scr_story_panel_scroll(int16_t direction);
// Fills the sub-menu with sub-menu m and draws it; 0 leaves for project selection, 14 ends
// the program. Returns 0.
int16_t scr_open_submenu(int16_t m);
// Draws the 15 sub-menu slots. Returns 0.
int16_t scr_draw_submenu();
// Ends the current edit mode: no value, pick kind or tools; the list, panel and storey-wise
// windows closed; the prompt line says what the command that lasted as the mode did. Returns 0.
int16_t scr_end_edit_mode();
// The name the prompt line gives command n: its sub-menu label without the blanks that lay the
// label out; empty for a command on no labelled item.
std::string scr_command_name(int16_t command);
// One button of the menus: a box of 8 pixels a byte of text by 24 filled with colour 39 from
// framework point (x, y), the text in colour 0 on 39 at (x, y + 4); style 0 raised (bottom and
// right edges colour 0, top and left colour 1), 1 pressed (swapped), other styles no edges.
// Returns 0.
int16_t scr_draw_menu_item(int16_t style, int16_t x, int16_t y, const char* text);
// The five corners of the outline of a w x h box at (x, y): the first three points make the
// bottom and right edges, the last three the top and left edges. points holds 10 values.
void scr_box_points(int16_t x, int16_t y, int16_t w, int16_t h, int16_t points[10]);
// The outline of that box: bottom and right edges in one colour, top and left in the other.
void scr_draw_frame(int16_t x, int16_t y, int16_t w, int16_t h, int16_t bottom_right, int16_t top_left);
// Registers the draw hook of slot 4, 5 or 7 (nullptr removes it; other slots are ignored).
void scr_set_window_hook(int16_t slot, ScrWindowHook hook);
// Registers the hook that takes slot 4's events while an edit mode is active (slot 4 only).
void scr_set_list_click_hook(int16_t slot, ScrListClickHook hook);
// Command 510: the window places back to their defaults and the windows moved there.
// Returns 0.
int16_t scr_reset_window_positions();
// The 14 member drawing colours (palette numbers).
int16_t* scr_member_colours();
