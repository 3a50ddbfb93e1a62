// Item data slots: the one way every item data builder writes a value into a text item's
// value arrays and reads the project records it lists.
//
// A value goes into the slot of one field and one data line only when the item's template
// declares that field with the type written and the line lies inside the value array the
// engine made for the item; any other write is dropped and recorded, so that a template that
// does not fit its builder shows up in a test instead of as a write past an array.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A write that did not fit the item's template.
struct IdatDrop {
  int16_t row;
  int16_t field;
  int32_t line;
  int16_t type;  // the type written (kFieldText .. kFieldShort)
};

// Dropped writes kept for listing; a template that misses a whole table of writes counts
// them all but lists only the first ones.
inline constexpr size_t kIdatDropList = 1000;

struct IdatState {
  std::vector<IdatDrop> dropped;  // the first kIdatDropList dropped writes since the last reset
  int64_t dropped_count = 0;      // all of them
};
IdatState& idat_state();
// Forgets the dropped writes.
void idat_reset();

// Writes a text made by format into field's slot of line (snprintf into the 100-byte slot:
// at most 99 bytes, never cut inside a double-byte character).
void idat_put_text(int row, int field, int line, const char* format, ...) __attribute__((format(printf, 4, 5)));
// The text goes through prn_tidy_numbers, as every printed text does.
void idat_put_long(int row, int field, int line, int32_t value);
void idat_put_real(int row, int field, int line, float value);
void idat_put_short(int row, int field, int line, int16_t value);

// The number of fields of the row's template (0 for a row without one).
int idat_field_count(int row);

// Sets the row's value-line count (the record count the engine lays out).
void idat_set_lines(int row, int lines);

// Reads record index of table into buffer after clearing it, so that a failed read never
// leaves the record read before in its place. true when the record was read; false also when
// the table's records are larger than the buffer.
bool idat_read(int16_t table, int32_t index, void* buffer, size_t size);
template <class Record>
bool idat_read(int16_t table, int32_t index, Record& record) {
  return idat_read(table, index, &record, sizeof record);
}

// The text of a fixed-width field: its bytes up to the first NUL, never beyond size.
std::string idat_text(const char* field, size_t size);
template <size_t N>
std::string idat_text(const char (&field)[N]) {
  return idat_text(field, N);
}
template <size_t N>
std::string idat_text(const unsigned char (&field)[N]) {
  return idat_text(reinterpret_cast<const char*>(field), N);
}
