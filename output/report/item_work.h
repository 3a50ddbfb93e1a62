// Report item work areas: the fields of a text item's template with their value arrays
// (TemplateField) and the work area of one report item row (ItemWork), one per row of the
// report item table in one block made at start-up. Plain in-memory data: the template
// reader fills them, the item data builders write the values, the engine and the printers
// lay them out, and the drawings keep their view settings in a drawing row's area.
#pragma once

#include <cstddef>
#include <cstdint>

// Rows of the report item table, and so of the work block.
inline constexpr int kItemRows = 221;

// Limits of a template as the work areas hold it.
inline constexpr int kWsImageLines = 65;    // stored page-image lines
inline constexpr int kWsLineBytes = 190;    // bytes of a page-image line (189 characters + NUL)
inline constexpr int kWsColumnRules = 50;   // column-rule slots of a body
inline constexpr int kWsRuleLines = 30;     // rule lines of a body
inline constexpr int kWsTextSlot = 100;     // bytes of one text value (NUL included)

// Field types of a template definition.
enum : int16_t { kFieldText = 1, kFieldLong = 2, kFieldReal = 3, kFieldShort = 4 };

// Layout states of an item (the end keyword of its page image).
enum : int16_t { kLayoutEnd = 1, kLayoutHend = 2, kLayoutTend = 3, kLayoutYend = 4 };

// Kinds of an item: plain, row-scrolled, column-scrolled.
enum : int16_t { kItemPlain = 0, kItemRowScrolled = 1, kItemColumnScrolled = 2 };

// One value field of a text item; an item's fields form one array in template order. The
// value array of the field's type has one slot per data line (doubled for some items); the
// other three stay null.
struct TemplateField {
  int16_t type;          // kFieldText .. kFieldShort; any other type has no values
  int32_t decl_length;   // declared length of a text field (not used by the output)
  int16_t placeholder;   // 1-based placeholder the field fills; 0 = not placed
  int16_t align_flag;    // text: 1 selects "%-s"
  int16_t format_flag;   // real: rounded printing; short with placeholder 0: group key
  int32_t column;        // 0-based column of the placeholder
  int32_t line;          // 0-based page-image or body line of the placeholder
  double shape;          // width.decimals of the placeholder (width 6, 2 decimals: 6.2)
  int16_t row_end;       // 1 when the field ends a body line
  char* text_values;     // kWsTextSlot bytes a slot
  int32_t* long_values;
  float* float_values;
  int16_t* short_values;
};

// The work area of one report item row.
struct ItemWork {
  int16_t field_count;       // template fields; for a drawing row its item code
  int16_t placed_count;      // fields whose placeholder number is above 0
  int16_t value_slots;       // data line count: sizes the value arrays
  int16_t row_count;         // records to show; for a drawing row its direction
  int16_t layout_state;      // kLayoutEnd .. kLayoutYend
  int16_t layout_number;     // 1 one record a row block, 2 two-up; for a drawing its view scale
  char page_image[kWsImageLines][kWsLineBytes];  // page-image lines, placeholders blanked
  int32_t last_image_line;   // index of the last stored page-image line
  int32_t column_rules[kWsColumnRules];  // body bar columns, -1 empty; drawing settings in 0..3
  int32_t rule_lines[kWsRuleLines];      // body line indices of the body's rule lines
  int32_t rule_start;        // first column of the body rule
  int32_t rule_end;          // column after the last '-' of the body rule
  int32_t head_row;          // row on which the page image starts, set when the head is put
  int32_t head_bar_column;   // column of the last '|' of the page image (row-scrolled items)
  int16_t kind;              // kItemPlain, kItemRowScrolled, kItemColumnScrolled
  int16_t rule_line_count;   // entries used in rule_lines
  int16_t lines_per_record;  // body lines - 1
  int16_t widest_line;       // longest line in bytes; column-scrolled: record count
  int16_t lines_used;        // lines of the laid-out item; row-scrolled: record count
  TemplateField* fields;     // field_count entries, template order
};

// Other programs' code reads the data line count at byte 4.
static_assert(offsetof(ItemWork, value_slots) == 4);
static_assert(offsetof(ItemWork, row_count) == 6);

// A drawing row (item code -100 or below) keeps its view settings in its work area; these
// name the words that hold them.
inline int16_t& itw_draw_code(ItemWork& w) { return w.field_count; }        // item code
inline int16_t& itw_draw_direction(ItemWork& w) { return w.row_count; }     // 0 X, 1 Y
inline int16_t& itw_draw_scale(ItemWork& w) { return w.layout_number; }     // view scale
inline int32_t& itw_draw_xline(ItemWork& w) { return w.column_rules[0]; }   // X frame line (odd)
inline int32_t& itw_draw_yline(ItemWork& w) { return w.column_rules[1]; }   // Y frame line (odd)
inline int32_t& itw_draw_floor(ItemWork& w) { return w.column_rules[2]; }   // floor position
inline int32_t& itw_draw_size(ItemWork& w) { return w.column_rules[3]; }    // view size 0..20
inline int16_t& itw_draw_base_scale(ItemWork& w) { return w.placed_count; }  // view scale before the size
inline int16_t& itw_draw_width(ItemWork& w) { return w.widest_line; }        // content width, pixels
inline int16_t& itw_draw_height(ItemWork& w) { return w.lines_used; }        // content height, pixels

// The program's work block: kItemRows zero-filled areas made at start-up.
struct ItemWorkState {
  ItemWork* rows = nullptr;
};
ItemWorkState& itw_state();

// The work area of row, or null when row lies outside 0..kItemRows-1 or the block is not made.
ItemWork* itw_row(int row);

// Makes the zero-filled block of kItemRows areas (freeing one made before); false when the
// memory cannot be had.
bool itw_alloc_block();

// Frees the block (not the field arrays, which the engine frees) and forgets it.
void itw_reset();
