// Form engine: the reader of screen definitions, bounded so that no definition can make the
// form write outside the caller's record or its own tables.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/platform/files.h"
#include "common/storage/wfc_tables.h"
#include "input/ifm_form.h"
#include "input/ses_main.h"
#include "input/wvp_tokens.h"

namespace {

constexpr int kLine = 256;  // fgets buffer: lines of up to 255 characters
constexpr int kTableName = 64;
// The longest texts of the quoted tokens (their fields hold a NUL, and labels and pictures
// room beyond it).
constexpr int kLabelText = 48;
constexpr int kPictureText = 18;

// Why a read stopped: the report to give.
enum class Stop { none, malformed, item_max, tp1_max, tp2_max, tp3_max, tp4_max };

struct Reader {
  FILE* file;
  char line[kLine];
  // The next line that is no comment; false at the end of the file.
  bool next() {
    do {
      if (!std::fgets(line, sizeof line, file)) return false;
    } while (line[0] == ':');
    return true;
  }
};

bool read_numbers(const char* line, int pos, std::initializer_list<int16_t*> out) {
  for (int16_t* o : out) {
    int32_t v = 0;
    if (!wvp_read_integer(line, &pos, &v)) return false;
    *o = static_cast<int16_t>(v);
  }
  return true;
}

Stop read_tp1(Reader& r, WsTextField& field) {
  if (!r.next()) return Stop::malformed;
  int pos = 0;
  int32_t width = 0, decimals = 0;
  if (!wvp_read_integer(r.line, &pos, &width) || !wvp_read_integer(r.line, &pos, &decimals) ||
      !wvp_read_number(r.line, &pos, &field.min) || !wvp_read_number(r.line, &pos, &field.max))
    return Stop::malformed;
  field.width = static_cast<int16_t>(width);
  field.decimals = static_cast<int16_t>(decimals);
  return Stop::none;
}

// The quoted token of a choice line: a TP2 choice's text, a TP3 choice's picture.
int16_t choice_token(const char* line, WsChoice& c) { return wvp_token(line, c.text, kLabelText + 1); }
int16_t choice_token(const char* line, WsPictureChoice& c) { return wvp_token(line, c.name, kPictureText + 1); }

// The count line and the choice lines of a TP2 or TP3 entry: the quoted token, then the
// seven numbers.
template <typename Choice>
Stop read_choices(Reader& r, int16_t* count, Choice* choices, int limit) {
  if (!r.next()) return Stop::malformed;
  int pos = 0;
  int32_t n = 0;
  if (!wvp_read_integer(r.line, &pos, &n) || n > limit) return Stop::malformed;
  *count = static_cast<int16_t>(n < 0 ? 0 : n);
  for (int i = 0; i < *count; ++i) {
    Choice& c = choices[i];
    if (!r.next()) return Stop::malformed;
    const int16_t len = choice_token(r.line, c);
    if (len < 0 || !read_numbers(r.line, len, {&c.x, &c.y, &c.value, &c.up, &c.down, &c.left, &c.right}))
      return Stop::malformed;
  }
  return Stop::none;
}

// The TP4 line: the table, its place and rows, and the names of its records.
Stop read_tp4(Reader& r, IfmState& s, int16_t index) {
  WsListRef& l = s.tp4[index];
  l = WsListRef{};
  if (!r.next()) return Stop::malformed;
  char table[kTableName];
  const int16_t len = wvp_token(r.line, table, sizeof table);
  if (len < 0) return Stop::malformed;
  const int id = wfc_ftn(table);
  if (id < 0) {
    fw_trace("tp4 wfc_ftn error\n");
    return Stop::none;  // a list of nothing that touches no table
  }
  l.table = static_cast<int16_t>(id);
  if (!read_numbers(r.line, len, {&l.x, &l.y, &l.rows})) return Stop::malformed;
  const int32_t count = std::min<int32_t>(wfc_rcnt(l.table), INT16_MAX);
  if (count > 0) {
    // An earlier in-form list of the same table lends its names.
    for (int16_t k = 0; k < s.item_count; ++k) {
      const WsListRef& earlier = s.tp4[s.items[k].extra];
      if (s.items[k].kind == ifm_kind::list && earlier.table == l.table && earlier.names) {
        l.names = earlier.names;
        l.count = static_cast<int16_t>(count);
        return Stop::none;
      }
    }
    l.names = static_cast<char*>(iimalloc(static_cast<size_t>(kWfcListName) * static_cast<size_t>(count)));
    if (!l.names) {
      fw_trace("tp4 nam iimalloc error\n");
      return Stop::none;  // no names: nothing offered
    }
    l.owns_names = 1;
    wfc_names(l.table, l.names, count);
    l.count = static_cast<int16_t>(count);
  }
  // The last storey record is not offered.
  if (l.table == F_WKAI && l.count > 0) --l.count;
  return Stop::none;
}

Stop read_item(Reader& r, IfmState& s) {
  WsItem& it = s.items[s.item_count];
  it = WsItem{};
  const char* line = r.line;
  const int16_t len = wvp_token(line, it.label, kLabelText + 1);
  if (len < 0) return Stop::malformed;
  int pos = len;
  int32_t x = 0, y = 0, offset = 0, kind = 0;
  if (!wvp_read_integer(line, &pos, &x) || !wvp_read_integer(line, &pos, &y)) return Stop::malformed;
  it.x = static_cast<int16_t>(x);
  it.y = static_cast<int16_t>(y);
  char type = 0;
  pos += wvp_char_token_after(line + pos, &type);
  if (type == '\0' || type == '\n') return Stop::malformed;
  it.type = type;
  if (!wvp_read_number(line, &pos, &it.default_value) || !wvp_read_integer(line, &pos, &offset) ||
      !wvp_read_integer(line, &pos, &kind))
    return Stop::malformed;
  if (kind < 0 || kind >= ifm_kind::count || offset < 0) return Stop::malformed;
  it.offset = offset;
  it.kind = static_cast<uint8_t>(kind);
  // Text fields only for the two kinds that edit text.
  if (it.type == 'c' && it.kind != ifm_kind::kanji && it.kind != ifm_kind::field) return Stop::malformed;

  Stop stop = Stop::none;
  switch (it.kind) {
    case ifm_kind::kanji:
    case ifm_kind::field:
      if (s.tp1_count >= kIfmMaxTp1) return Stop::tp1_max;
      it.extra = s.tp1_count;
      stop = read_tp1(r, s.tp1[it.extra]);
      if (stop == Stop::none) ++s.tp1_count;
      break;
    case ifm_kind::text_choice:
      if (s.tp2_count >= kIfmMaxTp2) return Stop::tp2_max;
      it.extra = s.tp2_count;
      stop = read_choices(r, &s.tp2[it.extra].count, s.tp2[it.extra].choices, kIfmTp2Choices);
      if (stop == Stop::none) ++s.tp2_count;
      break;
    case ifm_kind::picture_choice:
      if (s.tp3_count >= kIfmMaxTp3) return Stop::tp3_max;
      it.extra = s.tp3_count;
      s.tp3[it.extra].width = s.tp3[it.extra].height = 0;
      stop = read_choices(r, &s.tp3[it.extra].count, s.tp3[it.extra].choices, kIfmTp3Choices);
      if (stop == Stop::none) ++s.tp3_count;
      break;
    default:
      if (s.tp4_count >= kIfmMaxTp4) return Stop::tp4_max;
      it.extra = s.tp4_count;
      stop = read_tp4(r, s, it.extra);
      // The entry counts even when the line was malformed, so that its names are freed.
      ++s.tp4_count;
      break;
  }
  if (stop != Stop::none) return stop;
  if (it.type == 'c' && s.tp1[it.extra].width < 0) return Stop::malformed;
  if (static_cast<int64_t>(it.offset) + ifm_field_bytes(it) > s.record_size) return Stop::malformed;
  ++s.item_count;
  return Stop::none;
}

Stop read_body(Reader& r, IfmState& s, int32_t count) {
  while (s.item_count < count) {
    if (!r.next()) return Stop::none;  // the body ends with the file
    const char* line = r.line;
    if (line[0] == '!' || line[0] == ';') {
      const bool picture = line[0] == '!';
      if (picture ? s.picture_count >= kIfmMaxPictures : s.text_count >= kIfmMaxTexts) continue;
      int pos = 1;
      int32_t x = 0, y = 0;
      if (!wvp_read_integer(line, &pos, &x) || !wvp_read_integer(line, &pos, &y)) return Stop::malformed;
      if (picture) {
        WsPicture& p = s.pictures[s.picture_count];
        if (wvp_token(line, p.name, sizeof p.name) < 0) return Stop::malformed;
        p.x = static_cast<uint8_t>(x);
        p.y = static_cast<uint8_t>(y);
        ++s.picture_count;
      } else {
        WsText& t = s.texts[s.text_count];
        if (wvp_token(line, t.text, sizeof t.text) < 0) return Stop::malformed;
        t.x = static_cast<uint8_t>(x);
        t.y = static_cast<uint8_t>(y);
        ++s.text_count;
      }
      continue;
    }
    if (std::strncmp(line, "END", 3) == 0) return Stop::none;
    if (Stop stop = read_item(r, s); stop != Stop::none) return stop;
  }
  return Stop::none;
}

const char* report_text(Stop stop) {
  switch (stop) {
    case Stop::item_max: return "IP MAX Over";
    case Stop::tp1_max: return "TP1 MAX Over";
    case Stop::tp2_max: return "TP2 MAX Over";
    case Stop::tp3_max: return "TP3 MAX Over";
    case Stop::tp4_max: return "TP4 MAX Over";
    default: return nullptr;
  }
}

}  // namespace

int16_t ifm_parse_definition(const char* path, std::string* report) {
  IfmState& s = ifm_state();
  s.item_count = s.width = s.height = s.current = 0;
  s.prompt_row = -1;
  s.tp1_count = s.tp2_count = s.tp3_count = s.tp4_count = 0;
  s.picture_count = s.text_count = s.area_count = 0;
  const std::string error = std::string(path) + " error";
  Reader r{plat::file_open(path, "r"), {}};
  if (!r.file) {
    *report = error;
    return -1;
  }
  Stop stop = Stop::none;
  int32_t count = 0;
  int pos = 0;
  if (!r.next() || !wvp_read_integer(r.line, &pos, &count)) {
    stop = Stop::malformed;
  } else if (count > kIfmMaxItems) {
    stop = Stop::item_max;
  } else if (!r.next() || !read_numbers(r.line, 0, {&s.width, &s.height})) {
    stop = Stop::malformed;
  } else {
    stop = read_body(r, s, count);
  }
  std::fclose(r.file);
  if (stop == Stop::none) return 0;
  ifm_free_names();
  s.item_count = 0;
  const char* text = report_text(stop);
  *report = text ? text : error;
  return -1;
}

int16_t ifm_read_definition(const char* name) {
  std::snprintf(ifm_state().name, sizeof ifm_state().name, "%s", name);
  std::string report;
  if (ifm_parse_definition(ses_ws_path(name), &report) == 0) return 0;
  ses_report_error(report.c_str());
  return -1;
}

void ifm_free_names() {
  IfmState& s = ifm_state();
  for (int i = 0; i < s.tp4_count; ++i) {
    WsListRef& l = s.tp4[i];
    if (l.owns_names) iifree(l.names);
    l.owns_names = 0;
    l.names = nullptr;
  }
}

// The bytes an item's field takes in the record; 0 for a type letter that reads and writes
// nothing as text. Choice fields are 8-bit for b and 16-bit otherwise, list fields 16-bit;
// the default is written by the letter whatever the kind.
int32_t ifm_field_bytes(const WsItem& it) {
  const IfmState& s = ifm_state();
  int32_t letter = 0;
  switch (it.type) {
    case 'b': letter = 1; break;
    case 's': letter = 2; break;
    case 'l':
    case 'f': letter = 4; break;
    case 'd': letter = 8; break;
    case 'c': letter = s.tp1[it.extra].width + 1; break;
    default: break;
  }
  int32_t access = 0;
  if (it.kind == ifm_kind::text_choice || it.kind == ifm_kind::picture_choice) access = it.type == 'b' ? 1 : 2;
  if (it.kind == ifm_kind::list || it.kind == ifm_kind::list_dialog) access = 2;
  return letter > access ? letter : access;
}
