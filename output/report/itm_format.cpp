// Value text of the report items: one field's value for one record, by the field's type.
//
// The width of a value comes from its template (up to 189 characters); it is capped so that
// the text fits the caller's buffer, and every text is written with snprintf into the
// buffer's real size.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/report/ws_template.h"

namespace {

// Width and decimals of a placeholder's shape, read from its "%.1f" text as the templates'
// readers always have: the integer before the '.' and the integer after it.
struct Shape {
  int width = 0;
  int decimals = 0;
};

Shape parse_shape(double shape) {
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", shape);
  Shape s;
  s.width = std::atoi(text);
  if (const char* dot = std::strchr(text, '.')) s.decimals = std::atoi(dot + 1);
  return s;
}

// The widest field that still fits size bytes with its NUL.
int capped_width(int width, size_t size) {
  int room = size > 1 ? static_cast<int>(std::min<size_t>(size - 1, INT_MAX)) : 0;
  return std::clamp(width, 0, room);
}

// Writes a value as the report shows it. A value that is not finite has no figure to print (the
// calculation never stores one; an older result file may hold one): it shows as 0. A negative
// value too small for the decimals shown shows without its minus sign.
// A figure wider than the buffer is cut at its end, as the report has always shown it: where the
// optimiser sees the buffer's size through a caller, its truncation warning is that intent.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-truncation"
void print_real(char* buffer, size_t size, int width, int decimals, double value) {
  if (!std::isfinite(value)) value = 0.0;
  std::snprintf(buffer, size, "%*.*f", width, decimals, value);
  if (std::strchr(buffer, '-') != nullptr && std::strpbrk(buffer, "123456789") == nullptr)
    std::snprintf(buffer, size, "%*.*f", width, decimals, 0.0);
}
#pragma GCC diagnostic pop

}  // namespace

void itm_format_rounded(double shape, float value, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  Shape s = parse_shape(shape);
  float p = std::pow(10.0f, static_cast<float>(s.decimals));
  float half = 5.0f / (p * 10.0f);
  float scaled = (value >= 0 ? value + half : value - half) * p;
  float r = value;
  // Truncating a value beyond the 64-bit range (or not a number) is undefined; such values
  // are not rounded here.
  if (std::isfinite(scaled) && std::fabs(scaled) < 9.0e18f) {
    long long n = static_cast<long long>(scaled);
    r = static_cast<float>(n) / p;
  }
  print_real(buffer, size, capped_width(s.width, size), capped_width(s.decimals, size), static_cast<double>(r));
}

void itm_format_field(int row, int field, int record, char* buffer, size_t size) {
  if (buffer == nullptr || size == 0) return;
  const ItemWork* w = itw_row(row);
  if (w == nullptr || w->fields == nullptr || field < 0 || field >= w->field_count) return;
  const TemplateField& f = w->fields[field];
  if (f.type < kFieldText || f.type > kFieldShort) return;
  // A record beyond the value array has no value: an empty text, never a read past it.
  if (record < 0 || static_cast<size_t>(record) >= ws_value_capacity(row)) {
    buffer[0] = '\0';
    return;
  }
  Shape s = parse_shape(f.shape);
  int width = capped_width(s.width, size);
  char format[32];
  switch (f.type) {
    case kFieldText: {
      if (f.text_values == nullptr) break;
      const char* slot = f.text_values + static_cast<size_t>(record) * kWsTextSlot;
      // The slot is written by the item data; its NUL is not trusted.
      std::snprintf(buffer, size, f.align_flag == 1 ? "%-.*s" : "%.*s", kWsTextSlot - 1, slot);
      return;
    }
    case kFieldLong:
      if (f.long_values == nullptr) break;
      std::snprintf(format, sizeof format, "%%%dld", width);
      std::snprintf(buffer, size, format, static_cast<long>(f.long_values[record]));
      return;
    case kFieldReal:
      if (f.float_values == nullptr) break;
      if (f.format_flag != 0) {
        itm_format_rounded(f.shape, f.float_values[record], buffer, size);
        return;
      }
      print_real(buffer, size, width, capped_width(s.decimals, size), static_cast<double>(f.float_values[record]));
      return;
    case kFieldShort:
      if (f.short_values == nullptr) break;
      std::snprintf(format, sizeof format, "%%%dd", width);
      std::snprintf(buffer, size, format, static_cast<int>(f.short_values[record]));
      return;
    default:
      return;
  }
  buffer[0] = '\0';
}
