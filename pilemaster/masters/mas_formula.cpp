// Formula-screen frame and validator frame: building a screen's field table from its
// description, drawing and filling it, and storing what the user typed into the entry.
#include "pilemaster/masters/mas_formula.h"

#include <charconv>
#include <climits>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_menu.h"

namespace {

constexpr int kLabelFg = 156, kBackground = 40, kValueFg = 0;
constexpr int kLabelCol = 40;  // column of the labels of the size lines

// Set by mas_formula_open and mas_set_cur_entry and read by mas_formula_store. The entry is
// borrowed, not owned, and the pointer outlives the edit, so the entry must stay alive as long as
// a validator can run. While it is null, mas_formula_store changes nothing.
struct MasFormulaState {
  PileMasterEntry* cur_entry = nullptr;
};
MasFormulaState g_formula;

uint8_t* entry_bytes(PileMasterEntry* e) { return reinterpret_cast<uint8_t*>(e); }
const uint8_t* entry_bytes(const PileMasterEntry& e) { return reinterpret_cast<const uint8_t*>(&e); }

// The text goes through "%s" so that a percent sign in a label or format is copied literally. A
// text longer than the buffer is cut to cap - 1 bytes and still terminated.
void copy_text(char* to, const char* from, size_t cap) {
  std::snprintf(to, cap, "%s", from);
}

FieldRecord make_record(int label_col, int label_row, const char* label, int col, int row, int width,
                        const char* format) {
  FieldRecord r = {};
  r.col = col;
  r.row = row;
  r.width = width;
  copy_text(r.format, format, sizeof r.format);
  r.label_col = label_col;
  r.label_row = label_row;
  copy_text(r.label, label, sizeof r.label);
  return r;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number an integer format prints for a code byte, or a float format for a stored value.
// A text wider than the field is kept whole: the labels' placeholder digits are laid out for
// the whole text, and the editor cuts it to the field only while the field is edited.
void print_number(FieldRecord* field, double shown) { std::snprintf(field->value, kFeText, field->format, shown); }
void print_code(FieldRecord* field, int8_t code) { std::snprintf(field->value, kFeText, field->format, code); }

}  // namespace

// For example, a stored 100 kgf/cm2 is shown as 9.80665 N/mm2, and a stored 900 in hundreds as 9.
double mas_shown_factor(MasPair pair) {
  switch (pair) {
    case kMasStress: return 0.0980665;
    case kMasForce: return 9.80665;
    case kMasModulus: return 98.0665;
    case kMasHundreds: return 0.01;
    default: return 1.0;
  }
}

// Each factor is the reciprocal of the one in mas_shown_factor. Both switches must change
// together, or a field would show a different number from the one just typed.
long double mas_stored_factor(MasPair pair) {
  switch (pair) {
    case kMasStress: return 10.197162129779283L;
    case kMasForce: return 0.10197162129779283L;
    case kMasModulus: return 0.010197162129779282L;
    case kMasHundreds: return 100.0L;
    default: return 1.0L;
  }
}

MasValue mas_text(int offset, int size) {
  MasValue v;
  v.kind = kMasText;
  v.where = static_cast<int16_t>(offset);
  v.size = static_cast<int16_t>(size);
  return v;
}

// low keeps its default 0, so the codes 0 to high are accepted. The code is stored in one signed
// byte, so high must not exceed 127.
MasValue mas_code(int offset, int high) {
  MasValue v;
  v.kind = kMasCode;
  v.where = static_cast<int16_t>(offset);
  v.high = high;
  return v;
}

// high is in the unit shown on the screen, because mas_formula_store checks the typed number
// before converting it. low stays 0, so negative numbers are rejected.
MasValue mas_number(int index, double high, MasPair pair) {
  MasValue v;
  v.kind = kMasNumber;
  v.where = static_cast<int16_t>(index);
  v.high = high;
  v.pair = pair;
  return v;
}

MasValue mas_below(MasValue value) {
  value.below = true;
  return value;
}

// With first = 68, sub-row 7 gets column 68 + 12 * 1 = 80 in block 1, directly below sub-row 2.
void mas_five_and_five(MasScreenLayout* layout, int first) {
  for (int s = 1; s <= kPileSizeColumns; ++s) {
    layout->sub_col[s - 1] = first + 12 * ((s - 1) % 5);
    layout->sub_block[s - 1] = s > 5 ? 1 : 0;
  }
}

// Fields the layout does not describe keep an empty record and the kind kMasNone, which fill and
// store leave alone. If two descriptions use one field number, the later one wins, and size lines
// come after the single fields.
MasScreen mas_formula_build(MasScreenLayout layout) {
  MasScreen screen;
  const int n = layout.count;
  screen.fields.assign(static_cast<size_t>(n), FieldRecord{});
  screen.values.assign(static_cast<size_t>(n), MasValue{});
  auto put = [&](int field, const FieldRecord& r, const MasValue& v) {
    if (field < 0 || field >= n) return;
    screen.fields[static_cast<size_t>(field)] = r;
    screen.values[static_cast<size_t>(field)] = v;
  };
  for (const MasFieldLayout& f : layout.fields)
    put(f.field, make_record(f.label_col, f.label_row, f.label, f.col, f.row, f.width, f.format), f.value);
  for (const MasLineLayout& l : layout.lines)
    for (int s = 1; s <= kPileSizeColumns; ++s) {
      const int block = layout.sub_block[s - 1];
      const int row = l.row + block * layout.block2_rows;
      // The test for s == 1 comes first so that sub_block[-1] is never read. With six columns in
      // block 0 and four in block 1, sub-rows 1 and 7 carry the label.
      const bool first_of_block = s == 1 || layout.sub_block[s - 2] != block;
      const char* label = !first_of_block ? "" : (block == 1 && l.label2 ? l.label2 : l.label);
      put(l.base + s - 1,
          make_record(first_of_block ? kLabelCol : 0, first_of_block ? row : 0, label,
                      layout.sub_col[s - 1] + l.col_offset, row, l.width, l.format),
          l.below ? mas_below(mas_number(pile_size_item(s, l.item), l.high, l.pair))
                  : mas_number(pile_size_item(s, l.item), l.high, l.pair));
    }
  // The chain: the head fields, each sub-row's line fields, the tail fields, and round.
  screen.order = layout.order_head;
  // The sub-row is the outer loop, so the chain runs down all lines of one pile size before the
  // next. Lines with bases 6 and 16 give 6, 16, then 7, 17.
  for (int s = 1; s <= kPileSizeColumns; ++s)
    for (const MasLineLayout& l : layout.lines) screen.order.push_back(l.base + s - 1);
  screen.order.insert(screen.order.end(), layout.order_tail.begin(), layout.order_tail.end());
  const size_t m = screen.order.size();
  for (size_t i = 0; i < m; ++i) {
    const int f = screen.order[i];
    if (f < 0 || f >= n) continue;
    screen.fields[static_cast<size_t>(f)].next = screen.order[(i + 1) % m];
    // Adding m before subtracting 1 keeps the unsigned index from wrapping at i = 0, so the first
    // field links back to the last.
    screen.fields[static_cast<size_t>(f)].prev = screen.order[(i + m - 1) % m];
  }
  // The move comes last because the loops above still read the layout's lines and orders.
  screen.layout = std::move(layout);
  return screen;
}

PileMasterEntry* mas_cur_entry() { return g_formula.cur_entry; }
void mas_set_cur_entry(PileMasterEntry* entry) { g_formula.cur_entry = entry; }

const char* mas_caption(int pile_type_no) {
  static const char* const kCaptions[] = {
      "杭種   : ＰＨＣ（打込み）杭", "杭種   : ＰＨＣ（埋込み）杭", "杭種   : Ｓ杭",
      "杭種   : ＳＣ杭",             "杭種   : 場所打ち杭",         "杭種   : ＴＢ",
      "杭種   : ＰＲＣ杭",           "杭種   : ＨＣ－ＴＯＰ杭",
  };
  if (pile_type_no < 1 || pile_type_no > 8) return nullptr;
  return kCaptions[pile_type_no - 1];
}

void mas_formula_fill(const MasValue& value, FieldRecord* field, const PileMasterEntry& entry) {
  const uint8_t* bytes = entry_bytes(entry);
  switch (value.kind) {
    case kMasText: {
      // The text is bounded by its size in the entry, the field's width and the value buffer.
      // strnlen is needed because a text that fills its whole size in the entry has no terminator.
      const int cap = std::min<int>(value.size, std::min(field->width, kFeText - 1));
      const char* text = reinterpret_cast<const char*>(bytes + value.where);
      const size_t len = strnlen(text, static_cast<size_t>(std::max(cap, 0)));
      std::memcpy(field->value, text, len);
      field->value[len] = '\0';
      break;
    }
    case kMasCode:
      // The cast keeps the sign: a stored byte 255 prints as -1.
      print_code(field, static_cast<int8_t>(bytes[value.where]));
      break;
    case kMasNumber:
      print_number(field, static_cast<double>(entry.num[value.where]) * mas_shown_factor(value.pair));
      break;
    default:
      break;
  }
}

// The window must be selected before drawing, since target 0 means the current window. The screen
// tables are reused between calls, so every value is refilled here, or texts of the previous entry
// would remain.
void mas_formula_open(MasScreen* screen, PileMasterEntry* entry) {
  g_formula.cur_entry = entry;
  xw_select_window(mas_window());
  xw_set_fg(kLabelFg);
  xw_set_bg(kBackground);
  // The y passed is a baseline and the box starts 14 pixels above it. Row 10 gives baseline 160
  // and a box from 146, which is where xw_text_cell puts row 9.
  for (const MasText& t : screen->layout.texts) xw_text(0, 8 * t.col, 16 * t.row, t.text);
  if (screen->layout.caption_col >= 0)
    if (const char* caption = mas_caption(entry->entry_pile_type_no))
      xw_text(0, 8 * screen->layout.caption_col, 16 * screen->layout.caption_row, caption);
  for (size_t i = 0; i < screen->fields.size(); ++i) mas_formula_fill(screen->values[i], &screen->fields[i], *entry);
}

// Values reach the entry field by field through the check while the editor runs, so nothing is
// left to save afterwards. The check is unregistered so that a later table does not run this
// screen's validator.
int mas_formula_edit(MasScreen* screen, FeFieldCheck check) {
  FormHead head = {mas_window(), static_cast<int32_t>(screen->fields.size()), 0, 0,
                   kLabelFg, kBackground, kValueFg, kBackground};
  fe_set_after_edit(check);
  fe_edit_table(&head, screen->fields.data());
  fe_set_after_edit(nullptr);
  mas_clear();
  return 0;
}

long mas_read_int(const char* text, bool* found) {
  const char* p = text;
  while (is_space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  if (found) *found = is_digit(*p);
  long v = 0;
  for (; is_digit(*p); ++p) {
    const int d = *p - '0';
    // Tests for overflow before multiplying, so v * 10 + d cannot exceed LONG_MAX. A number too
    // large is clamped to the limit of its sign, which a range check then rejects.
    if (v > (LONG_MAX - d) / 10) return negative ? LONG_MIN : LONG_MAX;
    v = v * 10 + d;
  }
  return negative ? -v : v;
}

// The sign and leading spaces are handled here because std::from_chars accepts neither a leading
// plus nor spaces. Scanning the digits first also keeps out words such as "inf" and "nan", which
// it would read as numbers.
double mas_read_double(const char* text, bool* found) {
  const char* p = text;
  while (is_space(*p)) ++p;
  const bool negative = *p == '-';
  if (*p == '+' || *p == '-') ++p;
  // The longest prefix of digits, point, digits and an exponent that has digits.
  const char* start = p;
  int digits = 0;
  while (is_digit(*p)) ++p, ++digits;
  if (*p == '.') {
    ++p;
    while (is_digit(*p)) ++p, ++digits;
  }
  if (found) *found = digits > 0;
  if (digits == 0) return 0.0;
  bool small = false;
  if (*p == 'e' || *p == 'E') {
    const char* e = p + 1;
    if (*e == '+' || *e == '-') small = *e++ == '-';
    if (is_digit(*e)) {
      while (is_digit(*e)) ++e;
      p = e;
    } else {
      // An exponent without digits is not part of the number: "5e-" reads as 5, with p still
      // before the e.
      small = false;
    }
  }
  double v = 0.0;
  const auto r = std::from_chars(start, p, v, std::chars_format::general);
  // std::from_chars leaves v unchanged when the result is out of range, so the exponent's sign
  // decides: 1e-999 becomes 0 and 1e999 becomes HUGE_VAL.
  if (r.ec == std::errc::result_out_of_range) v = small ? 0.0 : HUGE_VAL;
  return negative ? -v : v;
}

// The entry changes only after all checks pass. Codes and numbers are then reprinted from the
// entry in either case, so a rejected input is replaced by the old value.
int mas_formula_store(const MasScreen& screen, int field, FieldRecord* record, bool typed) {
  PileMasterEntry* entry = g_formula.cur_entry;
  if (!entry || field < 0 || field >= static_cast<int>(screen.values.size())) return 1;
  const MasValue& v = screen.values[static_cast<size_t>(field)];
  uint8_t* bytes = entry_bytes(entry);
  int result = 1;
  switch (v.kind) {
    case kMasText:
      // A full-width text keeps no terminator; a shorter one is padded with zero bytes.
      if (typed) std::strncpy(reinterpret_cast<char*>(bytes + v.where), record->value, static_cast<size_t>(v.size));
      return 1;
    case kMasCode:
      if (typed) {
        bool found = false;
        const long code = mas_read_int(record->value, &found);
        if (found && code >= v.low && code <= v.high) {
          bytes[v.where] = static_cast<uint8_t>(static_cast<int8_t>(code));
          result = 0;
        }
      }
      break;
    case kMasNumber:
      if (typed) {
        bool found = false;
        const double typed_value = mas_read_double(record->value, &found);
        // The comparison uses the double, before rounding to float. The float nearest to 9999.9 is
        // about 9999.9004, which would fail against a limit of 9999.9.
        if (found && typed_value >= v.low && (v.below ? typed_value < v.high : typed_value <= v.high)) {
          float stored = static_cast<float>(typed_value);
          // The product is formed in long double and rounded to float once. Typing 980.665 kN
          // stores about 100 t.
          if (v.pair != kMasAsStored)
            stored = static_cast<float>(static_cast<long double>(stored) * mas_stored_factor(v.pair));
          entry->num[v.where] = stored;
          result = 0;
        }
      }
      break;
    default:
      return 1;
  }
  // The entry keeps more digits than the field shows: 12.34 typed into a "%5.1f" field is stored
  // as 12.34 but reads 12.3 afterwards.
  mas_formula_fill(v, record, *entry);
  return result;
}
