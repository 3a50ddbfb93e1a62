// Item data slots: bounded writes into the value arrays and the read policy of the builders.
#include "output/itemdata/idat_slots.h"

#include <cstdarg>
#include <cstring>
#include <string>

#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "output/print/prn_page.h"
#include "output/report/item_work.h"
#include "output/report/ws_template.h"

IdatState& idat_state() {
  static IdatState state;
  return state;
}

void idat_reset() { idat_state() = IdatState(); }

namespace {

// The field of row that may take a value of type on line, or null (the write then recorded).
TemplateField* slot_field(int row, int field, int line, int16_t type) {
  ItemWork* w = itw_row(row);
  TemplateField* f = nullptr;
  if (w != nullptr && w->fields != nullptr && field >= 0 && field < w->field_count && line >= 0 &&
      static_cast<size_t>(line) < ws_value_capacity(row) && w->fields[field].type == type)
    f = &w->fields[field];
  if (f != nullptr) {
    const bool has_array = (type == kFieldText && f->text_values) || (type == kFieldLong && f->long_values) ||
                           (type == kFieldReal && f->float_values) || (type == kFieldShort && f->short_values);
    if (has_array) return f;
  }
  IdatState& s = idat_state();
  ++s.dropped_count;
  if (s.dropped.size() < kIdatDropList)
    s.dropped.push_back({static_cast<int16_t>(row), static_cast<int16_t>(field), static_cast<int32_t>(line), type});
  return nullptr;
}

}  // namespace

void idat_put_text(int row, int field, int line, const char* format, ...) {
  TemplateField* f = slot_field(row, field, line, kFieldText);
  if (f == nullptr) return;
  va_list ap;
  va_start(ap, format);
  const std::string text = prn_tidy_numbers(plat::vsformat(format, ap));
  va_end(ap);
  char* slot = f->text_values + static_cast<size_t>(line) * kWsTextSlot;
  const size_t n = plat::sjis_cut_len(text, kWsTextSlot - 1);
  std::memcpy(slot, text.data(), n);
  slot[n] = '\0';
}

void idat_put_long(int row, int field, int line, int32_t value) {
  if (TemplateField* f = slot_field(row, field, line, kFieldLong)) f->long_values[line] = value;
}

void idat_put_real(int row, int field, int line, float value) {
  if (TemplateField* f = slot_field(row, field, line, kFieldReal)) f->float_values[line] = value;
}

void idat_put_short(int row, int field, int line, int16_t value) {
  if (TemplateField* f = slot_field(row, field, line, kFieldShort)) f->short_values[line] = value;
}

int idat_field_count(int row) {
  const ItemWork* w = itw_row(row);
  return w != nullptr && w->fields != nullptr ? w->field_count : 0;
}

void idat_set_lines(int row, int lines) {
  if (ItemWork* w = itw_row(row)) w->row_count = static_cast<int16_t>(lines);
}

bool idat_read(int16_t table, int32_t index, void* buffer, size_t size) {
  std::memset(buffer, 0, size);
  if (index < 0) return false;  // "no record" (a foundation girder's end forces, say)
  // The table's record size, whatever size its file holds: a table whose records are larger
  // than the buffer is not read into it.
  const int32_t rsize = wfc_rsize(table);
  if (rsize <= 0 || static_cast<size_t>(rsize) > size) return false;
  return wfc_read(table, index, 1, buffer) != -1;
}

std::string idat_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }
