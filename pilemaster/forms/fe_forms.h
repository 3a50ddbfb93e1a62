// Field and form engine of the pile master program: forms of fields at 8 x 16 character
// cells, edited one field at a time by a single-byte or a full-width line editor, with an
// after-edit callback of the screen that checks the typed text and stores it.
#pragma once

#include <cstdint>

constexpr int kFeText = 128;       // bytes of a label or value text
constexpr int kFeFormat = 32;      // bytes of a format
constexpr int kFeListRows = 128;   // rows of a list at the most
constexpr int kFeListValue = 64;   // bytes of one list value

// The form: its window, its number of fields or columns, the list's rows and its colours.
struct FormHead {
  int32_t window;
  int32_t count;
  int32_t visible_rows;
  int32_t total_rows;
  int32_t label_fg, label_bg;
  int32_t value_fg, value_bg;
};

// One field of a field table.
struct FieldRecord {
  int32_t prev;   // field that Up moves to
  int32_t next;   // field that Enter and Down move to
  int32_t col, row;  // cell of the value text
  int32_t width;  // bytes of the value
  char format[kFeFormat];  // "%s..." selects the full-width editor
  int32_t label_col, label_row;
  char label[kFeText];
  char value[kFeText];
};

// One column of a list: the same head and one value per list row.
struct ListColumn {
  int32_t prev, next;
  int32_t col, row;  // cell column, cell row of the first visible row
  int32_t width;
  char format[kFeFormat];
  int32_t label_col, label_row;
  char label[kFeText];
  char values[kFeListRows][kFeListValue];
};

// After-edit callbacks: (field index, field) of a table, (column, list row, column) of a list.
using FeFieldCheck = int (*)(int index, FieldRecord* field);
using FeListCheck = int (*)(int column, int row, ListColumn* col);
// Store the callback (null clears the slot). 0.
int fe_set_after_edit(FeFieldCheck check);
int fe_set_after_edit_list(FeListCheck check);
// True when something was typed in the field that was edited last (callbacks ask it).
bool fe_typed();

// Edits a field table; returns the window of the event that ended it (the form's own after
// Esc, F10 or the right button; another window's number after an event there). After each
// edit the value is drawn again over the cells it covered before, so nothing of a wider old
// value stays beside a narrower new one (the list editor does the same).
int fe_edit_table(FormHead* head, FieldRecord* fields);
// Edits a list; returns as fe_edit_table, 0 at once when it has no rows.
int fe_edit_list(FormHead* head, ListColumn* columns);
// Draws the visible rows of the list being edited from list row first. 0.
int fe_draw_list(int first);

// Line editors at pixel (x, y) over the value text (at least width + 1 bytes): the key that
// ended the edit (13 Enter, 27 Esc, 242 Up, 243 Down, F-keys) or the event code of a button
// (3, 4, 5, and -5 for the single-byte editor). The out-parameters (each may be null) get the
// position and window of the last event. Once something was typed, the whole edit line
// (width bytes) becomes the value. Typing replaces the value on screen at once, never beside
// its old tail: the single-byte editor's line starts blank; the full-width editor's line is
// the value, blanked by the first text typed before any key moved the cursor or deleted a
// character (after such a key it edits in place). A double-byte character typed as two keys,
// lead byte first, is taken whole by the full-width editor when both bytes fit before the
// field's end, and not at all by the single-byte editor.
int fe_edit_field(int x, int y, int width, int fg, int bg, int* out_x, int* out_y, int* out_window, char* value);
int fe_edit_wide(int x, int y, int width, int fg, int bg, int* out_x, int* out_y, int* out_window, char* value);

// The full-width entry dialog at cell (col, row): at most max bytes of its text into out
// (cleared by the caller, max + 1 bytes). 1.
int fe_wide_entry(int col, int row, int max, char* out);
// Draws text as a button at pixel (x, y), pressed or not. 0.
int fe_prompt(int pressed, int x, int y, const char* text);
