// Form engine: the input forms of the input program, read from screen definitions (.ws) of
// the installation and edited in window slot 5 over one record of a table.
//
// A definition places labels, texts and pictures on a character grid and binds each item to
// one field of the caller's record (byte offset, type letter, item kind). Its grammar, line
// by line (lines of up to 255 characters; a line starting with ':' is a comment wherever a
// line is expected):
//   item count (at most 256)
//   width height                         the form in character columns and rows
//   body lines until the item count is reached, a line "END" or the end of the file:
//     !x y "picture.bmp"                 picture (the first 3 are used)
//     ;x y "text"                        text (the first 16 are used)
//     "label" x y t default offset kind  item; t is the type letter b c d f l s
//       kinds 0, 1: width decimals min max
//       kinds 2, 3: count, then count lines "text or picture" x y value up down left right
//       kinds 4, 5: "TABLE" x y rows
#pragma once

#include <cstdint>
#include <string>

constexpr int kIfmMaxItems = 256;
constexpr int kIfmMaxTp1 = 256;
constexpr int kIfmMaxTp2 = 12;
constexpr int kIfmMaxTp3 = 6;
constexpr int kIfmMaxTp4 = 20;
constexpr int kIfmMaxPictures = 3;
constexpr int kIfmMaxTexts = 16;
constexpr int kIfmMaxAreas = 256;
constexpr int kIfmTp2Choices = 12;
constexpr int kIfmTp3Choices = 32;
constexpr int kIfmLabel = 50;        // label and choice-text fields: 48 bytes of text
constexpr int kIfmPictureName = 20;  // TP3 picture names: 18 bytes
constexpr int kIfmBangName = 13;     // "!" picture names: 12 bytes
constexpr int kIfmText = 254;        // ";" texts: 253 bytes
constexpr int kIfmFormName = 64;
constexpr int16_t kIfmSlot = 5;
constexpr int16_t kIfmNamedRecord = 2;  // mode of ifm_open_form: an existing, named list entry

namespace ifm_kind {
constexpr uint8_t kanji = 0;    // TP1, edited in the kanji input dialog
constexpr uint8_t field = 1;    // TP1, edited in place
constexpr uint8_t text_choice = 2;     // TP2
constexpr uint8_t picture_choice = 3;  // TP3
constexpr uint8_t list = 4;     // TP4, a scrolling list in the form
constexpr uint8_t list_dialog = 5;  // TP4, chosen in the drop-down dialog
constexpr uint8_t count = 6;
}  // namespace ifm_kind

struct WsItem {
  char label[kIfmLabel];
  int16_t x, y;  // character cell of the label
  char type;     // b c d f l s
  double default_value;
  int32_t offset;  // of the field in the record
  uint8_t kind;
  int16_t extra;   // index of the item's entry in the array of its kind
};

struct WsTextField {  // TP1
  int16_t width, decimals;
  double max, min;
};

struct WsChoice {
  char text[kIfmLabel];
  int16_t x, y, value, up, down, left, right;  // up .. right: choice index or -1
};
struct WsChoiceSet {  // TP2
  int16_t count;
  WsChoice choices[kIfmTp2Choices];
};

struct WsPictureChoice {
  char name[kIfmPictureName];
  int16_t x, y, value, up, down, left, right;
};
struct WsPictureSet {  // TP3
  int16_t count;
  int16_t width, height;  // of the picture drawn last
  WsPictureChoice choices[kIfmTp3Choices];
};

struct WsListRef {  // TP4
  int16_t table;
  int16_t x, y, rows;
  int16_t count;          // records offered
  char* names;            // 9 bytes a record; null when there are none
  uint8_t owns_names;     // 1: this entry allocated them
};

struct WsPicture {
  uint8_t x, y;
  char name[kIfmBangName];
};
struct WsText {
  uint8_t x, y;
  char text[kIfmText];
};

struct WsHitArea {
  int16_t x1, y1, x2, y2;  // framework pixels of slot 5
  int16_t item;
  int16_t choice;  // -1 the label, 0 a list box, else the choice
};

// The form state: one form is open at a time.
struct IfmState {
  char name[kIfmFormName];
  uint8_t* record = nullptr;
  int32_t record_size = 0;
  int16_t item_count = 0, width = 0, height = 0;
  int16_t current = 0;
  // The first of the two rows where a form too tall to stand clear of the prompt line shows
  // it, its window taller by those rows and a row for its frame; -1 for a form that does not.
  int16_t prompt_row = -1;
  bool name_escaped = false;  // Escape in the kanji dialog of the list's name (item 0)
  WsItem items[kIfmMaxItems];
  WsTextField tp1[kIfmMaxTp1];
  WsChoiceSet tp2[kIfmMaxTp2];
  WsPictureSet tp3[kIfmMaxTp3];
  WsListRef tp4[kIfmMaxTp4];
  WsPicture pictures[kIfmMaxPictures];
  WsText texts[kIfmMaxTexts];
  WsHitArea areas[kIfmMaxAreas];
  int16_t tp1_count = 0, tp2_count = 0, tp3_count = 0, tp4_count = 0;
  int16_t picture_count = 0, text_count = 0, area_count = 0;
};

IfmState& ifm_state();

// Opens the form name (the definition's file name without ".ws") on the caller's record of
// record_size bytes and returns once the user ended it, the accepted values in the record.
// mode 0 first writes every item's default into the record, mode 1 edits it as it is.
// kIfmNamedRecord edits an existing entry of a list as mode 1 does, starting on the item after
// the list's name (item 0, a kanji item of type c) when the record holds a name that is not
// all blanks.
// 0, or -1 when the definition cannot be read or is malformed (reported with the path and
// " error", or "IP MAX Over" / "TPn MAX Over" past a limit; no window opens and the record
// is unchanged). A definition is malformed when an item's field does not lie inside the
// record, a quoted text is longer than its field, a choice count is above its limit, a kind
// is 6 or more, a number it asks for is missing, or the file ends before the size line or
// inside an item's lines. kIfmAbandoned when a form of mode 0 that begins with the list's
// name was left with Escape in the name's kanji dialog before a name was entered: the caller
// makes no entry of it.
inline constexpr int16_t kIfmAbandoned = 1;
int16_t ifm_open_form(int16_t mode, const char* name, void* record, int32_t record_size);

// The value hook of the concrete master form "mconc": the unit weight and the derived
// strengths of the open form's record, computed and drawn. Nothing for another form.
// Returns 0.
int16_t ifm_value_hook_mconc();

// The values a master form derives, after the engineer changed item's value: on the concrete
// form "mconc" a changed kind or Fc gives the unit weight, the moduli and the allowable
// stresses of the concrete rule (ifm_value_hook_mconc), a changed unit weight the moduli of
// that weight; on the steel form "mtetsu" a changed short-term stress gives the others by the
// steel rule (mtetsu_rule). A derived value the engineer then types stands until one of those
// changes again. 1 when values were derived (and redrawn), else 0.
int16_t ifm_value_changed(int16_t item);

// The steps of a form, in the order of use (tests drive them on a definition read by
// ifm_read_definition).
// Reads the definition of form name into the state (the record must be set): 0, or -1 after
// the report.
int16_t ifm_read_definition(const char* name);
// Reads the definition at path into the state without reporting: 0, or -1 with the report's
// text in report (the state then holds no items and no list names).
int16_t ifm_parse_definition(const char* path, std::string* report);
// Writes every item's default into the record. Returns 0.
int16_t ifm_set_defaults();
// Writes into the caller's record of record_size bytes what form name writes into an empty
// record when it opens in mode 0, without showing the form or reporting anything: 0, or -1
// when the definition cannot be read (the record is then unchanged).
int16_t ifm_form_defaults(const char* name, void* record, int32_t record_size);
// Draws the whole form into slot 5; also slot 5's draw hook. Returns 1 (it drew).
int16_t ifm_draw_form();
// Draws the prompt line's rows into the open form that shows them; nothing for another form
// or none.
void ifm_show_prompt();
// Builds the hit areas of the items in item order (at most kIfmMaxAreas). Returns 0.
int16_t ifm_build_hit_table();
// The editing loop over the program's shared event record; returns the last result.
int16_t ifm_edit_fields();
// Draws the value of an item. Returns 0.
int16_t ifm_draw_value(int16_t item);
// Direction 0 formats the item's field into text, direction 1 takes text into the field.
// Returns 0.
int16_t ifm_convert_value(int16_t direction, int16_t item, std::string& text);
// The box for a typed text that the item's number field does not take (not a number, or
// outside its limits):
// "<label>不正\n<min>～<max>で入力して下さい"; "" when the field takes it.
std::string ifm_refusal(int16_t item, const std::string& text);
// The box of a number item that says what it takes ("<label>不正\n<min>～<max>で入力して下さい");
// "" for a text item or one whose range holds no value.
std::string ifm_range_box(int16_t item);
// Whether the item holds a number (its type an integer or a float).
bool ifm_number_item(const WsItem& item);
// The box for a record the form is ended on that the calculation cannot use whole (a pile
// foundation's load-concentration list without a footing list): "" when there is none. item
// is the field to go back to, -1 when no value of the project would mend it (no footing list
// yet: the form ends after the box).
std::string ifm_record_refusal(int16_t* item);
// The arrow keys (240 left, 241 right, 242 up, 243 down) on the current TP2 / TP3 item.
// Return 0.
int16_t ifm_arrow_choice(uint8_t key);
int16_t ifm_arrow_picture(uint8_t key);
// A left click at framework point (x, y) of slot 5: 1 when it hit an area, else 0.
int16_t ifm_click(const int16_t point[2]);
// The text of row (0 to rows - 1) of a TP4 list item as the form shows it: the marker, the
// record number and its name.
std::string ifm_list_row(int16_t item, int16_t row);
// The bytes an item of the form read last takes in the record: by its type letter (a text its width and a
// NUL), at least 1 for a choice of type b, 2 for another choice and for a list.
int32_t ifm_field_bytes(const WsItem& item);
// Frees the list names the entries own (after a form, or a refused definition).
void ifm_free_names();
