// Report templates: the template folder and the reader of the ".WS" files.
#include "output/report/ws_template.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform/files.h"
#include "common/platform/memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ghan.h"
#include "common/tables/kslist.h"
#include "output/itemdata/idat_summary.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_select.h"

WsState& ws_state() {
  static WsState state;
  return state;
}

void ws_reset() {
  WsState& s = ws_state();
  if (s.file != nullptr) std::fclose(s.file);
  s = WsState();
}

namespace {

using WsTemplateLine = char[kWsLineBytes];

// Closes the open template; the failure paths leave no file open. A refusal with a reason
// adds its line to the error list.
int fail(const char* why = nullptr) {
  WsState& s = ws_state();
  if (why != nullptr)
    s.problems.push_back(plat::sformat("テンプレート %s %d行目 : %s\n", s.name.c_str(), s.line, why));
  if (s.file != nullptr) std::fclose(s.file);
  s.file = nullptr;
  s.row = -1;
  return -1;
}

// The next line of the open template, at most kWsLineBytes - 1 bytes with its newline.
bool next_line(WsTemplateLine line) {
  WsState& s = ws_state();
  if (std::fgets(line, kWsLineBytes, s.file) == nullptr) return false;
  if (!s.line_open) ++s.line;
  s.line_open = std::strchr(line, '\n') == nullptr;
  return true;
}

constexpr char kMalformed[] = "定義行が正しくありません";
constexpr char kNoEnd[] = "終わりの行がありません";
constexpr char kLongPlaceholder[] = "置換文字が長すぎます";
constexpr char kBroken[] = "テンプレートが正しくありません";

// True when the line just read was cut inside a placeholder run that goes on in the rest of
// the line: the run would be read as two.
bool cut_in_placeholder(const char* line) {
  WsState& s = ws_state();
  const size_t n = std::strlen(line);
  if (!s.line_open || n == 0 || (line[n - 1] != 'X' && line[n - 1] != '.')) return false;
  const int next = std::fgetc(s.file);
  if (next != EOF) std::ungetc(next, s.file);
  return next == 'X' || next == '.';
}

bool is_comment(const char* line) { return line[0] == ':'; }

bool starts_with(const char* line, const char* key) { return std::strncmp(line, key, std::strlen(key)) == 0; }

// A decimal number as the C library reads one: leading white space, a sign, the digits up to
// the first other character; held at the ends of the int range instead of overflowing.
int read_int(const char* s) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r' || *s == '\v' || *s == '\f') ++s;
  bool negative = *s == '-';
  if (*s == '-' || *s == '+') ++s;
  long long v = 0;
  for (; *s >= '0' && *s <= '9'; ++s) v = std::min<long long>(v * 10 + (*s - '0'), 1LL << 32);
  if (negative) v = -v;
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

int16_t to_short(int v) { return static_cast<int16_t>(std::clamp(v, INT16_MIN, INT16_MAX)); }

// The first non-comment line read as a number; false at the end of the file.
bool read_header_number(int* out) {
  WsTemplateLine line;
  while (next_line(line)) {
    if (is_comment(line)) continue;
    *out = read_int(line);
    return true;
  }
  return false;
}

// The placeholder's shape as the real number width.decimals.
double shape_of(int width, int decimals) {
  char text[32];
  std::snprintf(text, sizeof text, "%d.%d", width, decimals);
  return std::strtod(text, nullptr);
}

// The run of 'X' and '.' that starts at line[at]: its length and its decimals (the
// characters after its first '.').
int run_length(const char* line, int at, int* decimals) {
  int end = at;
  int point = -1;
  while (line[end] == 'X' || line[end] == '.') {
    if (line[end] == '.' && point < 0) point = end;
    ++end;
  }
  *decimals = point < 0 ? 0 : end - point - 1;
  return end - at;
}

// Gives every field that names placeholder number the run's place.
void place_fields(ItemWork& w, int number, int column, int line, double shape) {
  for (int f = 0; f < w.field_count && w.fields != nullptr; ++f) {
    TemplateField& fd = w.fields[f];
    if (fd.placeholder != number) continue;
    fd.column = column;
    fd.line = line;
    fd.shape = shape;
  }
}

// One definition line into field fd. False when a number is longer than kWsNumberChars or
// the line ends before the last number of its type (or its type) is closed by '.'.
bool read_definition(const char* line, TemplateField& fd, int16_t* placed) {
  char number[kWsNumberChars + 1];
  int length = 0;
  int position = 0;
  for (int i = 0; line[i] != '\0' && line[i] != '\n'; ++i) {
    if (line[i] != '.') {
      if (length == kWsNumberChars) return false;
      number[length++] = line[i];
      continue;
    }
    number[length] = '\0';
    length = 0;
    int n = read_int(number);
    ++position;
    bool last = false;
    bool placeholder = false;
    if (position == 1) {
      fd.type = to_short(n);
      fd.format_flag = 0;
    } else if (fd.type == kFieldText) {
      if (position == 2) fd.decl_length = n;
      placeholder = position == 3;
      if (position == 4) fd.align_flag = to_short(n);
      last = position == 4;
    } else if (fd.type == kFieldLong) {
      placeholder = last = true;
    } else if (fd.type == kFieldReal || fd.type == kFieldShort) {
      placeholder = position == 2;
      if (position == 3) fd.format_flag = to_short(n);
      last = position == 3;
    }
    // Any other type: a field without values, its further numbers ignored.
    if (placeholder) {
      fd.placeholder = to_short(n);
      if (n > 0) ++*placed;
    }
    if (last) return true;
  }
  // A line that ends before its type's last number is closed names no place of its own.
  return position > 0 && fd.type != kFieldText && fd.type != kFieldLong && fd.type != kFieldReal &&
         fd.type != kFieldShort;
}

// One page-image line: each placeholder run (after a single-byte character, second
// character 'X' or '.') is numbered on, gives its place to the fields that name it and is
// blanked; in a row-scrolled template each '|' sets the head bar column.
void scan_image_line(ItemWork& w, char* text, int index, int* placeholders) {
  int length = static_cast<int>(std::strlen(text));
  bool after_single = false;  // the character before is a single-byte character 1..127
  for (int i = 0; i < length;) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (plat::sjis_lead(c) && i + 1 < length) {
      i += 2;
      after_single = false;
      continue;
    }
    if (c == '|' && w.kind == kItemRowScrolled) w.head_bar_column = i;
    if (c == 'X' && after_single && (text[i + 1] == 'X' || text[i + 1] == '.')) {
      int decimals = 0;
      int width = run_length(text, i, &decimals);
      place_fields(w, ++*placeholders, i, index, shape_of(width, decimals));
      std::memset(text + i, ' ', width);
      i += width;
      after_single = true;
      continue;
    }
    after_single = c >= 1 && c <= 127;
    ++i;
  }
}

// One body line: bars into the column-rule list, placeholders anywhere, rules of two or
// more '-'. False when the line has too many bars or the body too many rule lines.
bool scan_body_line(ItemWork& w, const char* text, int index, int* placeholders) {
  int length = static_cast<int>(std::strlen(text));
  int bars = 0;
  for (int i = 0; i < length;) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (plat::sjis_lead(c) && i + 1 < length) {
      i += 2;
      continue;
    }
    if (c == '|') {
      if (bars == kWsColumnRules) return false;
      w.column_rules[bars++] = i++;
      continue;
    }
    if (c == 'X') {
      int decimals = 0;
      int width = run_length(text, i, &decimals);
      place_fields(w, ++*placeholders, i, index, shape_of(width, decimals));
      i += width;
      continue;
    }
    if (c == '-' && text[i + 1] == '-' && i < kWsRuleColumnLimit) {
      int end = i;
      while (text[end] == '-') ++end;
      if (w.rule_line_count == kWsRuleLines) return false;
      w.rule_start = i;
      w.rule_end = end;
      w.rule_lines[w.rule_line_count++] = index;
      i = end;
      continue;
    }
    ++i;
  }
  return true;
}

// After a body line: while placeholders remain to be read, the field of the last one read
// ends a body line.
void mark_row_end(ItemWork& w, int placeholders) {
  if (placeholders == w.placed_count) return;
  for (int f = 0; f < w.field_count && w.fields != nullptr; ++f) {
    if (w.fields[f].placeholder == placeholders) {
      w.fields[f].row_end = 1;
      return;
    }
  }
}

// The template name of row: the table's name, or the variant that the edition or the
// project's settings ask for.
std::string choose_name(int16_t code, const char* name) {
  std::string chosen = name != nullptr ? name : "";
  if (code == 557) {
    int edition = outp_select_state().edition;
    if (chosen.size() > 4 && (edition == 1 || edition == 3)) chosen[4] = edition == 1 ? '1' : '3';
  } else if (code == 63) {
    // The variant for projects none of whose lists is a named list of footing kind 0.
    bool plain = false;
    int32_t count = wfc_rcnt(F_KSLIST);
    KslistRecord list;
    for (int32_t r = 0; r < count && !plain; ++r) {
      if (wfc_read(F_KSLIST, r, 1, &list) == -1) break;
      plain = list.name[0] != 0 && list.footing_kind == 0;
    }
    if (!plain) chosen = "FD-04a.WS";
  } else if (code == 150 || code == 156 || code == 160 || code == 162 || code == 151 || code == 157 ||
             code == 161 || code == 606) {
    Ghan ghan{};
    if (wfc_read(F_GHAN, 0, 1, &ghan) != -1 && ghan.bond_method == 1) {
      if (code == 606)
        chosen = "FC-51a.WS";
      else if (code == 151 || code == 157 || code == 161)
        chosen = "C-24a.WS";
      else
        chosen = "C-23a.WS";
    }
  }
  return chosen;
}

bool doubled_slots(int16_t code) { return code == 57 || code == 60 || code == 133 || code == 134; }

}  // namespace

int ws_set_template_dir() {
  WsState& s = ws_state();
  std::memset(s.dir, 0, sizeof s.dir);
  std::string ini = plat::windows_dir() + "\\odrix4.ini";
  FILE* f = plat::file_open(ini, "rb");
  if (f == nullptr) return 0;
  char head[kWsIniBytes] = {};
  size_t n = std::fread(head, 1, sizeof head - 1, f);
  std::fclose(f);
  std::string_view path(head, n);
  path = path.substr(0, std::min(path.find('\n'), path.find('\0')));
  if (!path.empty() && path.back() == '\r') path.remove_suffix(1);
  // "C:\ODRIX4\" names the same folder as "C:\ODRIX4"; a '\' that ends a double-byte
  // character is no separator.
  if (!path.empty() && path.back() == '\\' && plat::sjis_cut_len(path, path.size() - 1) == path.size() - 1)
    path.remove_suffix(1);
  std::snprintf(s.dir, sizeof s.dir, "%.*s\\wsdir", static_cast<int>(path.size()), path.data());
  return 1;
}

int ws_open_template(int row, const char* name) {
  WsState& s = ws_state();
  if (s.file != nullptr) fail();
  ItemWork* w = itw_row(row);
  const ReportItem* item = outp_item(row);
  if (w == nullptr || item == nullptr) return -1;
  std::string chosen = choose_name(item->code, name);
  std::string path = std::string(s.dir) + "\\" + chosen;
  s.file = plat::file_open(path, "r");
  if (s.file == nullptr) return -1;
  s.name = chosen;
  s.line = 0;
  s.line_open = false;
  s.row = row;
  s.bad_count = false;
  int count = 0, layout = 0;
  read_header_number(&count);
  if (count < 0 || count > kWsMaxFields) {
    s.bad_count = true;
    count = 0;
  }
  if (read_header_number(&layout)) w->layout_number = to_short(layout);
  w->field_count = static_cast<int16_t>(count);
  return 1;
}

int ws_alloc_fields(int row) {
  ItemWork* w = itw_row(row);
  if (w == nullptr) return -1;
  if (w->field_count <= 0) return 1;
  w->fields = static_cast<TemplateField*>(plat::mem_alloc(sizeof(TemplateField) * w->field_count));
  return w->fields != nullptr ? 1 : -1;
}

int ws_read_field_defs(int row) {
  WsState& s = ws_state();
  ItemWork* w = itw_row(row);
  if (w == nullptr || s.file == nullptr || s.row != row || s.bad_count) return fail();
  if (w->field_count > 0 && w->fields == nullptr) return fail();
  w->placed_count = 0;
  int defs = 0;
  WsTemplateLine line;
  bool ended = false;
  while (next_line(line)) {
    if (is_comment(line)) continue;
    if (starts_with(line, "DDEFX")) {
      w->kind = kItemRowScrolled;
      ended = true;
      break;
    }
    if (starts_with(line, "DDEF")) {
      w->kind = kItemPlain;
      ended = true;
      break;
    }
    if (defs == w->field_count) return fail(kBroken);
    if (!read_definition(line, w->fields[defs], &w->placed_count)) return fail(kMalformed);
    ++defs;
  }
  if (!ended) return fail(kNoEnd);
  if (defs != w->field_count) return fail(kBroken);
  return 1;
}

int ws_read_page_image(int row) {
  WsState& s = ws_state();
  ItemWork* w = itw_row(row);
  if (w == nullptr || s.file == nullptr || s.row != row) return fail();
  std::fill(std::begin(w->column_rules), std::end(w->column_rules), -1);
  int lines = 0;
  int placeholders = 0;
  WsTemplateLine line;
  bool ended = false;
  while (next_line(line)) {
    if (is_comment(line)) continue;
    ended = starts_with(line, "END") || starts_with(line, "HEND") || starts_with(line, "YEND") || starts_with(line, "TEND");
    if (starts_with(line, "END")) {
      w->layout_state = kLayoutEnd;
      break;
    }
    if (starts_with(line, "HEND")) {
      w->layout_state = kLayoutHend;
      break;
    }
    if (starts_with(line, "YEND")) {
      w->layout_state = kLayoutYend;
      break;
    }
    if (starts_with(line, "TEND")) {
      w->layout_state = kLayoutTend;
      if (w->kind == kItemRowScrolled) w->kind = kItemColumnScrolled;
      break;
    }
    if (lines == kWsImageLines) return fail(kBroken);
    if (cut_in_placeholder(line)) return fail(kLongPlaceholder);
    char* stored = w->page_image[lines];
    std::memset(stored, 0, kWsLineBytes);
    std::memcpy(stored, line, std::strlen(line));
    if (char* nl = std::strchr(stored, '\n')) *nl = '\0';
    scan_image_line(*w, stored, lines, &placeholders);
    w->widest_line = static_cast<int16_t>(std::max<size_t>(w->widest_line, std::strlen(stored)));
    ++lines;
  }
  if (!ended) return fail(kNoEnd);
  w->last_image_line = lines - 1;
  if (w->layout_state == kLayoutEnd && placeholders > w->field_count) return fail(kBroken);

  if (w->layout_state == kLayoutHend || w->layout_state == kLayoutTend) {
    w->rule_line_count = 0;
    int body = 0;
    ended = false;
    while (next_line(line)) {
      if (is_comment(line)) continue;
      if (starts_with(line, "END")) {
        ended = true;
        break;
      }
      if (cut_in_placeholder(line)) return fail(kLongPlaceholder);
      if (!scan_body_line(*w, line, body, &placeholders)) return fail(kBroken);
      mark_row_end(*w, placeholders);
      body = std::min(body + 1, static_cast<int>(INT16_MAX));
    }
    if (!ended) return fail(kNoEnd);
    w->lines_per_record = static_cast<int16_t>(body - 1);
    if (placeholders > w->field_count) return fail(kBroken);
  }
  std::fclose(s.file);
  s.file = nullptr;
  s.row = -1;

  int16_t code = outp_item(row)->code;
  if (code == 123 || code == 128 || code == 155 || code == 163) idat_summary_into_page(row);
  return 1;
}

size_t ws_value_capacity(int row) {
  const ItemWork* w = itw_row(row);
  const ReportItem* item = outp_item(row);
  if (w == nullptr || item == nullptr || w->value_slots <= 0) return 0;
  size_t slots = static_cast<size_t>(w->value_slots);
  return doubled_slots(item->code) ? slots * 2 : slots;
}

int ws_alloc_values(int row) {
  ItemWork* w = itw_row(row);
  if (w == nullptr || outp_item(row) == nullptr) return -1;
  size_t slots = ws_value_capacity(row);
  if (slots == 0) return 1;
  for (int f = 0; f < w->field_count && w->fields != nullptr; ++f) {
    TemplateField& fd = w->fields[f];
    void* block = nullptr;
    switch (fd.type) {
      case kFieldText:
        block = fd.text_values = static_cast<char*>(plat::mem_alloc(slots * kWsTextSlot));
        break;
      case kFieldLong:
        block = fd.long_values = static_cast<int32_t*>(plat::mem_alloc(slots * sizeof(int32_t)));
        break;
      case kFieldReal:
        block = fd.float_values = static_cast<float*>(plat::mem_alloc(slots * sizeof(float)));
        break;
      case kFieldShort:
        block = fd.short_values = static_cast<int16_t*>(plat::mem_alloc(slots * sizeof(int16_t)));
        break;
      default:
        continue;
    }
    if (block == nullptr) return -1;
  }
  return 1;
}
