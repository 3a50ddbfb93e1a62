// Helpers of the record-loop builders: the writes of the current line and the reads that name
// a line's storey, level or master.
#pragma once

#include <cstdint>
#include <string>

#include "common/storage/wfc_tables.h"
#include "common/tables/wkai.h"
#include "output/itemdata/idat_builders.h"
#include "output/itemdata/idat_slots.h"

namespace idat_line {

// Writes of line l.line of the item.
inline void text(const IdatLine& l, int field, const std::string& value) {
  idat_put_text(l.row, field, l.line, "%s", value.c_str());
}
inline void text(const IdatLine& l, int field, const char* value) { idat_put_text(l.row, field, l.line, "%s", value); }
inline void real(const IdatLine& l, int field, float value) { idat_put_real(l.row, field, l.line, value); }
inline void whole(const IdatLine& l, int field, int32_t value) { idat_put_long(l.row, field, l.line, value); }
inline void word(const IdatLine& l, int field, int16_t value) { idat_put_short(l.row, field, l.line, value); }

// The list number of the record: its index + 1.
inline int16_t list_number(const IdatLine& l) { return static_cast<int16_t>(l.record + 1); }

// A master or list record by its 1-based number (0 or a number past the table fails the read).
template <class Master>
bool read_master(int16_t table, int number, Master& m) {
  return idat_read(table, number - 1, m);
}

// The name of a master or list record by number; empty when it cannot be read.
template <class Master>
std::string master_name(int16_t table, int number) {
  Master m;
  read_master(table, number, m);
  return idat_text(m.name);
}

// The level name of WKAI record index, or the storey name; empty when it cannot be read.
inline std::string wkai_level(int index) {
  Wkai k;
  idat_read(F_WKAI, index, k);
  return idat_text(k.level_name);
}
inline std::string wkai_storey(int index) {
  Wkai k;
  idat_read(F_WKAI, index, k);
  return idat_text(k.storey_name);
}

}  // namespace idat_line
