// Parameter panels: the settings of the plan tools in window slot 4 "Set Parameter", read
// from panel definitions (.wv) of the installation. Each item holds one value that the tools
// read by item index: a number cell, a text choice, a picture choice or a list of a table's
// records.
//
// A definition, line by line (lines of up to 255 characters; a line starting with ':' is a
// comment wherever a line is expected):
//   item count
//   width,height                        pixels; 0 gives 784 and 176
//   per item: picture lines  !x y "name.bmp"   (framework point; at most 5 in a panel)
//             the item line  "label" x y kind  (the quote first on the line)
//             kind 1: t max min default width [decimals, for t = f]    t is f, l or s
//             kind 2: count, then count lines "text" x y value
//             kind 3: count, then count lines "picture.bmp" x y value
//             kind 4: "TABLE"
#pragma once

#include <cstdint>
#include <string>

#include "common/framework/fw_events.h"

constexpr int kWvpLabel = 26;        // labels: 25 bytes
constexpr int kWvpChoices = 12;      // choices of a set
constexpr int kWvpChoiceText = 12;   // choice texts and picture choice names: 11 bytes
constexpr int kWvpPictures = 5;      // "!" pictures of a panel
constexpr int kWvpPictureName = 10;  // "!" picture names: 9 bytes
constexpr int kWvpLists = 12;        // lists of a panel
constexpr int kWvpFormName = 14;
constexpr int kWvpMaxWidth = 64;     // widest number cell, in characters
constexpr int kWvpMaxDecimals = 15;
constexpr int16_t kWvpDefaultWidth = 784, kWvpDefaultHeight = 176;

namespace wvp_kind {
constexpr int16_t cell = 1, text_choice = 2, picture_choice = 3, list = 4;
}

struct WvCell {
  char type;  // f, l or s
  double max, min, default_value;
  int16_t width, decimals;
};

struct WvChoice {
  char text[kWvpChoiceText];
  int16_t x, y, value;
};
struct WvChoiceSet {
  int16_t count;
  WvChoice choices[kWvpChoices];
  int16_t chosen;
};

struct WvPictureChoice {
  char name[kWvpChoiceText];
  int16_t x, y;           // character cell of the picture's top-left
  int16_t width, height;  // pixels, filled when drawn
  int16_t value;
};
struct WvPictureSet {
  int16_t count;
  WvPictureChoice choices[kWvpChoices];
  int16_t chosen;
};

// The names of a table's records; list items on one table share it.
struct WvList {
  int16_t table;
  char* names;  // 9 bytes per entry of the capacity, zero past the records
  int16_t capacity, count;
  int16_t record_size;  // of the list's form; 0: no form edits the records
  char form[kWvpFormName];
};
struct WvListRef {
  int16_t table;
  int16_t first;  // first shown row
  WvList* list;
};

struct WvItem {
  char label[kWvpLabel];
  int16_t x, y;  // character cell of the label, rows from the top
  int16_t kind;
  void* block;   // WvCell, WvChoiceSet, WvPictureSet or WvListRef by kind
  int32_t value;  // f cells in thousandths; choices their value; lists the record from 0
};

struct WvPicture {
  int16_t x, y;
  char name[kWvpPictureName];
};

struct WvpState {
  WvItem* items = nullptr;
  int16_t item_count = 0;
  int16_t width = 0, height = 0;
  WvPicture pictures[kWvpPictures] = {};
  int16_t picture_count = 0;
  WvList lists[kWvpLists] = {};
  int16_t list_count = 0;
};

WvpState& wvp_state();

// Reads the panel definition (file name with its extension), opens slot 4 and draws the
// panel. 0, or -1 when the panel cannot be built: a missing file or a definition that breaks
// a bound of the format or ends early ("wv_file Open Error"), a kind outside 1 to 4 ("invld
// no error"), or memory. Nothing stays open or allocated then.
int16_t wvp_open_panel(const char* name);
// Frees the open panel's items and their lists (nothing when no panel is open).
void wvp_free_panel();
// The value of item k of the open panel; 0 when no panel is open or it has no item k.
int32_t wvp_item_value(int k);
// Draws the whole panel: slot 4's draw hook while a panel is open. Returns 0.
int16_t wvp_draw_cells();
// Slot 4's click hook: left button downs and double clicks. 1 when a number cell was edited,
// -1 on an allocation failure, else 0.
int16_t wvp_click(FwEvent* event);
// Sets every item's initial value. Returns 0.
int16_t wvp_init_values();
// A number cell's value as text (direction 0) or the typed text into the value (direction
// 1; a number outside the cell's limits leaves it). Returns 0.
int16_t wvp_convert_value(int16_t direction, int16_t item, std::string& text);
// The box for a typed text that the cell does not take (outside its limits):
// "<label>不正\n<min>～<max>で入力して下さい"; "" when the cell takes it.
std::string wvp_refusal(int16_t item, const std::string& text);
// The form and record size that edit the records of table: 0 and no form for a table the
// panels do not edit.
int16_t wvp_list_form(int16_t table, const char** form);
