// Formula screens of the pile master program: the frame every screen runs (fixed texts, the
// pile-type caption, the field table filled from the entry, the field editor with the
// screen's validator) and the validator frame that reads a field's text, checks it and
// stores it into the entry in the master's gravitational units while the screen shows SI.
//
// A screen is described by data: its header fields one by one, its size lines once each
// (ten sub-rows of twenty numbers, one per pile size, laid out in two blocks), and the order
// of the fields; mas_formula_build makes the field table and the binding of each field to
// the entry from that description.
#pragma once

#include <cstdint>
#include <vector>

#include "common/tables/pile_master.h"
#include "pilemaster/forms/fe_forms.h"

// Unit pairs: what the screen shows and what the master stores.
enum MasPair : int8_t {
  kMasAsStored,  // shown as stored
  kMasStress,    // kgf/cm2 stored, N/mm2 shown
  kMasForce,     // t stored, kN shown
  kMasModulus,   // tf/cm2 stored, N/mm2 shown
  kMasHundreds,  // shown and typed in hundreds of the stored value (the format prints the "00")
};
// Factor from a stored value to the shown one, and from a typed value to the stored one.
double mas_shown_factor(MasPair pair);
long double mas_stored_factor(MasPair pair);

enum MasValueKind : int8_t { kMasNone, kMasText, kMasCode, kMasNumber };

// What a field edits in the entry.
struct MasValue {
  MasValueKind kind = kMasNone;
  int16_t where = 0;  // text or code: byte offset in the entry; number: index into num
  int16_t size = 0;   // text: bytes of the entry's text
  double low = 0;     // code or number: lowest accepted value
  double high = 0;    // code or number: highest accepted value (accepted itself unless below)
  MasPair pair = kMasAsStored;
  bool below = false;  // number: the accepted values lie below high
};

// Bindings of the entry's texts, codes and numbers.
MasValue mas_text(int offset, int size);
MasValue mas_code(int offset, int high);
MasValue mas_number(int index, double high, MasPair pair = kMasAsStored);
// The same value with its upper bound excluded.
MasValue mas_below(MasValue value);

// A fixed text at a cell.
struct MasText {
  int col, row;
  const char* text;
};

// A field given on its own: a header field or a coefficient of the formula line.
struct MasFieldLayout {
  int field;
  int label_col, label_row;
  const char* label;  // "" for none
  int col, row, width;
  const char* format;
  MasValue value;
};

// One line of the size table: one field per sub-row s = 1..10, numbered base + s - 1, at the
// sub-row's column h plus col_offset, in the line's row of the sub-row's block. Only the
// first field of the line in each block has the label, at column 40.
struct MasLineLayout {
  int base;
  const char* label;
  const char* label2;  // the label in block 2 when it differs, else null
  int row;             // row in block 1
  int col_offset;
  int width;
  const char* format;
  int item;  // item of the sub-row's twenty numbers
  double high;
  MasPair pair = kMasAsStored;
  bool below = false;  // the upper bound excluded
};

// Offset from h of a field of the given width whose value ends at h + 5.
constexpr int mas_right_at_h5(int width) { return 6 - width; }

// A screen: its fields and where the size table lies.
struct MasScreenLayout {
  int count;                              // fields of the screen
  std::vector<MasText> texts;             // fixed texts
  int caption_col, caption_row;           // pile-type caption, col < 0 for none
  std::vector<MasFieldLayout> fields;       // fields given one by one
  std::vector<MasLineLayout> lines;         // lines of the size table, in the order of a sub-row
  int sub_col[kPileSizeColumns];          // column h of sub-row s (index s - 1)
  int sub_block[kPileSizeColumns];        // block of sub-row s: 0 or 1
  int block2_rows;                        // rows from block 1 to block 2
  std::vector<int> order_head;            // order of the fields before the size table
  std::vector<int> order_tail;            // and after it; then back to the first
};

// Column h of sub-row s when the two blocks hold five sub-rows each, twelve columns apart,
// starting at column first.
void mas_five_and_five(MasScreenLayout* layout, int first);

// The field table and the bindings made from a layout.
struct MasScreen {
  MasScreenLayout layout;
  std::vector<FieldRecord> fields;
  std::vector<MasValue> values;
  std::vector<int> order;  // the next chain from field order[0]
};
MasScreen mas_formula_build(MasScreenLayout layout);

// The entry the open formula screen edits (it stays set after the screen returns).
PileMasterEntry* mas_cur_entry();
void mas_set_cur_entry(PileMasterEntry* entry);

// Frame steps 1-5: makes the entry current, draws the fixed texts and the caption of the
// entry's pile type in the master window, fills the value texts from the entry.
void mas_formula_open(MasScreen* screen, PileMasterEntry* entry);
// Frame steps 6-7: runs the field editor with the validator registered, then clears the
// registration and the work area. 0.
int mas_formula_edit(MasScreen* screen, FeFieldCheck check);

// The pile-type caption of a pile-type code, or null when the code has none.
const char* mas_caption(int pile_type_no);

// The value text of a field rewritten from the entry, as its format prints it (possibly wider
// than the field).
void mas_formula_fill(const MasValue& value, FieldRecord* field, const PileMasterEntry& entry);

// Validator frame: stores the text of field `field` into the current entry when it was
// typed and passes the checks, then rewrites the text from what the entry holds. 0 when a
// number or code was stored, 1 otherwise (a text field, nothing typed, rejected, or a field
// number outside the screen). A number or code typed without a digit is rejected.
int mas_formula_store(const MasScreen& screen, int field, FieldRecord* record, bool typed);

// Readings of a value text: the leading integer and the leading decimal number (C locale,
// no locale or special values); 0 when the text starts with no number, and then found (when
// given) is set false: a text without a digit is no number, not a zero.
long mas_read_int(const char* text, bool* found = nullptr);
double mas_read_double(const char* text, bool* found = nullptr);

// Screens and validators of the formula kinds.
MasScreen& mas_screen_1();
MasScreen& mas_screen_3();
MasScreen& mas_screen_4();
MasScreen& mas_screen_5();
MasScreen& mas_screen_9();
int mas01_formula_1_check(int field, FieldRecord* record);
int mas01_formula_3_check(int field, FieldRecord* record);
int mas01_formula_4_check(int field, FieldRecord* record);
int mas01_formula_5_check(int field, FieldRecord* record);
int mas01_formula_9_check(int field, FieldRecord* record);
MasScreen& mas_screen_6();
MasScreen& mas_screen_7();
MasScreen& mas_screen_8();
int mas01_formula_6_check(int field, FieldRecord* record);
int mas01_formula_7_check(int field, FieldRecord* record);
int mas01_formula_8_check(int field, FieldRecord* record);
