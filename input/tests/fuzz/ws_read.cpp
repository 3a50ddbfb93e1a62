// Fuzz target of the screen definition reader: any file is read or refused; a definition
// that is read keeps every count within its table and every field inside the record, so
// that its defaults, conversions and list rows touch nothing else.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "input/ifm_form.h"

// Writes each input to form.ws, parses it into the shared form state and, if it is accepted,
// checks each item's table index and the bytes it covers in a 96-byte record. Defaults,
// conversions and list rows run only after those checks have passed. The names are freed at the
// end of the accepted path.
static constexpr int32_t kRecordBytes = 96;

// Bytes the type letter claims in the record. Text takes its width plus a terminator, so width 10
// needs 11. An unknown letter gives 0, which leaves the size to the caller's access value. For 'c'
// the item's index must already be checked against the first table.
static int32_t letter_bytes(const IfmState& s, const WsItem& it) {
  switch (it.type) {
    case 'b': return 1;
    case 's': return 2;
    case 'l':
    case 'f': return 4;
    case 'd': return 8;
    case 'c': return s.tp1[it.extra].width + 1;
    default: return 0;
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    setenv("VERTA_HEADLESS", "1", 1);
    setenv("VERTA_ROOT", verta_fuzz::scratch_dir().c_str(), 1);
    return true;
  }();
  VERTA_FUZZ_CHECK(ready);
  static const std::string path = verta_fuzz::scratch("form.ws");
  verta_fuzz::write_file(path, data, size);
  // The record exactly as large as the caller says, so that a write past it is caught.
  std::unique_ptr<uint8_t[]> record(new uint8_t[kRecordBytes]());
  IfmState& s = ifm_state();
  s.record = record.get();
  s.record_size = kRecordBytes;
  std::strcpy(s.name, "ftkyopi");
  std::string report;
  if (ifm_parse_definition(path.c_str(), &report) != 0) {
    VERTA_FUZZ_CHECK(!report.empty() && s.item_count == 0);
    return 0;
  }
  VERTA_FUZZ_CHECK(s.item_count >= 0 && s.item_count <= kIfmMaxItems);
  VERTA_FUZZ_CHECK(s.tp1_count <= kIfmMaxTp1 && s.tp2_count <= kIfmMaxTp2 && s.tp3_count <= kIfmMaxTp3 &&
                   s.tp4_count <= kIfmMaxTp4 && s.picture_count <= kIfmMaxPictures && s.text_count <= kIfmMaxTexts);
  for (int16_t i = 0; i < s.item_count; ++i) {
    const WsItem& it = s.items[i];
    VERTA_FUZZ_CHECK(it.kind < ifm_kind::count && it.offset >= 0);
    VERTA_FUZZ_CHECK(strnlen(it.label, kIfmLabel) <= 48);
    int32_t access = 0;
    if (it.kind <= ifm_kind::field) {
      VERTA_FUZZ_CHECK(it.extra < s.tp1_count);
    } else if (it.kind == ifm_kind::text_choice) {
      VERTA_FUZZ_CHECK(it.extra < s.tp2_count && s.tp2[it.extra].count >= 0 && s.tp2[it.extra].count <= kIfmTp2Choices);
      // A choice counts as one byte for 'b' and two for other letters, even where letter_bytes
      // gives 0.
      access = it.type == 'b' ? 1 : 2;
    } else if (it.kind == ifm_kind::picture_choice) {
      VERTA_FUZZ_CHECK(it.extra < s.tp3_count && s.tp3[it.extra].count >= 0 && s.tp3[it.extra].count <= kIfmTp3Choices);
      access = it.type == 'b' ? 1 : 2;
    } else {
      const WsListRef& l = s.tp4[it.extra];
      VERTA_FUZZ_CHECK(it.extra < s.tp4_count && l.count >= 0 && (l.count == 0 || l.names));
      access = 2;
    }
    // Must come before letter_bytes, which for 'c' uses the index on the first table; other kinds
    // index other tables.
    VERTA_FUZZ_CHECK(it.type != 'c' || it.kind <= ifm_kind::field);
    // The larger claim counts: a choice of type 'l' needs 4 bytes, not 2, so offset 92 fits and 93
    // fails.
    const int32_t bytes = std::max(letter_bytes(s, it), access);
    VERTA_FUZZ_CHECK(bytes >= 0 && it.offset + bytes <= kRecordBytes);
  }
  ifm_set_defaults();
  for (int16_t i = 0; i < s.item_count; ++i) {
    const WsItem& it = s.items[i];
    if (it.kind <= ifm_kind::field) {
      std::string text;
      ifm_convert_value(0, i, text);
      // The input also serves as the text to convert, at most 300 bytes of it; the assignment from
      // c_str() then cuts it at the first zero byte.
      text = std::string(reinterpret_cast<const char*>(data), size < 300 ? size : 300);
      text = text.c_str();
      ifm_convert_value(1, i, text);
    } else if (it.kind == ifm_kind::list) {
      // The cap of 64 bounds the work whatever row count the definition gives.
      for (int16_t row = 0; row < s.tp4[it.extra].rows && row < 64; ++row) ifm_list_row(i, row);
    }
  }
  ifm_free_names();
  return 0;
}
