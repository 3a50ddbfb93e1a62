// Form engine: opening a form, the defaults and values of its fields, its drawing in slot 5,
// its hit areas, clicks and arrow moves, and the value hook of the concrete master form.
#include "input/ifm_form.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "calculation/sections/bars/bar_tables.h"
#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/box_inp.h"
#include "common/tables/ftftin.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "input/lin_field.h"
#include "input/scr_layout.h"
#include "input/scr_screen.h"
#include "input/ses_main.h"
#include "input/ses_state.h"

namespace {

constexpr int16_t kWindowKind = 5;
constexpr char kTitle[] = "Input Window";
constexpr int16_t kIfmFormFace = 46;          // the form's background
constexpr int16_t kIfmFormInk = 0;
constexpr int16_t kLight = 1;
constexpr int16_t kIfmFormCurrentInk = 19, kIfmFormCurrentFace = 26;
constexpr int16_t kChoiceFace = 3, kChosenInk = 10;
constexpr int16_t kRowChosenFace = 15, kRowInk = 1, kRowFace = 38;
constexpr int16_t kListBoxInk = 0, kListBoxFace = 1;
constexpr int16_t kListWidth = 136;    // pixels of a list box
constexpr int16_t kCell = 16;          // pixels of a character row
constexpr int kFrameInset = 4;
constexpr int16_t kIfmFormPromptColumn = 2;   // the column of the plan's prompt line
constexpr char kUnnamed[] = "UnName";
constexpr int16_t kEscape = 27;  // what ifm_edit_fields returns for a form left with Escape
constexpr int kUnnamedWidth = 14;      // the default text: "UnName" and eight blanks
constexpr char kSpecialForm[] = "ftkyopi";
constexpr int16_t kSpecialItem = 14;   // shown ten times its stored byte
constexpr int kSpecialFactor = 10;
constexpr char kMconcForm[] = "mconc";
constexpr char kMtetsuForm[] = "mtetsu";
constexpr char kBoxForm[] = "box_inp";
// The pile groups' form: a group text that is no group (the default "UnName", or blanks) shows
// blank, as the row of a group not yet entered.
constexpr char kPileGroupForm[] = "kst";

IfmState g_state;

// ---- fields: every access copies bytes, as a field may lie at any offset ----
template <typename T>
T get(int32_t offset) {
  T v;
  std::memcpy(&v, ifm_state().record + offset, sizeof v);
  return v;
}
template <typename T>
void put(int32_t offset, T v) {
  std::memcpy(ifm_state().record + offset, &v, sizeof v);
}

// x cut toward zero into T, through a 64-bit integer (a value past T keeps its low bits, as a
// narrowing store does); beyond the 64-bit range the nearest bound, no number 0.
template <typename T>
T cut(double x) {
  int64_t v = 0;
  if (std::isnan(x))
    v = 0;
  else if (x >= 9.2e18)
    v = std::numeric_limits<int64_t>::max();
  else if (x <= -9.2e18)
    v = std::numeric_limits<int64_t>::min();
  else
    v = static_cast<int64_t>(x);
  return static_cast<T>(v);
}

const WsTextField& text_of(const WsItem& it) { return g_state.tp1[it.extra]; }

// A choice field: 8-bit for type b, else 16-bit; a list field is always 16-bit.
int16_t choice_field(const WsItem& it) {
  return it.type == 'b' ? get<int8_t>(it.offset) : get<int16_t>(it.offset);
}
void set_choice_field(const WsItem& it, int16_t v) {
  if (it.type == 'b')
    put<int8_t>(it.offset, static_cast<int8_t>(v));
  else
    put<int16_t>(it.offset, v);
}

bool special_item(int16_t item) {
  return std::strcmp(g_state.name, kSpecialForm) == 0 && item == kSpecialItem && g_state.items[item].type == 'b';
}

// The typed text as an integer: its leading number, 0 when it has none.
long typed_integer(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

// The integer in the entry's limits (cut toward zero).
bool in_integer_limits(const WsTextField& sp, long v) {
  return static_cast<double>(v) >= std::trunc(sp.min) && static_cast<double>(v) <= std::trunc(sp.max);
}

// A typed text that a number field takes: its number within the entry's limits (integers
// against the limits cut toward zero). Texts of other fields are always taken.
bool within_limits(const WsItem& it, const WsTextField& sp, const std::string& text) {
  switch (it.type) {
    case 'b':
    case 's':
    case 'l': return lin_number_text(text, false) && in_integer_limits(sp, typed_integer(text));
    case 'd':
    case 'f': {
      if (!lin_number_text(text, true)) return false;
      const double v = std::atof(text.c_str());
      return v >= sp.min && v <= sp.max;
    }
    default: return true;
  }
}

// The point load whose distance the item holds in the basement list form, or -1.
int box_point_of(const WsItem& it) {
  if (std::strcmp(g_state.name, kBoxForm) != 0 || it.type != 'f') return -1;
  if (g_state.record == nullptr || g_state.record_size < static_cast<int32_t>(sizeof(BoxInp))) return -1;
  constexpr int32_t size = sizeof(BoxPointLoad);
  const int32_t at = it.offset - static_cast<int32_t>(offsetof(BoxInp, point));
  if (at < 0 || at >= size * kBoxPointLoads || at % size != static_cast<int32_t>(offsetof(BoxPointLoad, x))) return -1;
  return at / size;
}

// The box for a distance that puts a point load of the basement list on no member of the
// box (the design would have nothing to carry it): "" for any other field or a distance on
// the box. The range is that of the list as it stands.
std::string box_point_refusal(int16_t item, const std::string& text) {
  const int p = box_point_of(g_state.items[item]);
  if (p < 0) return std::string();
  BoxInp in;
  std::memcpy(&in, g_state.record, sizeof in);
  const int16_t level = in.point[p].level;
  if (!box_point_outside(in, level, std::atof(text.c_str()))) return std::string();
  double from = 0, to = 0;
  box_point_range(in, level, from, to);
  if (from > to) return plat::sformat("集中荷重 %d の距離 x不正\n頂版のない箱です", p + 1);
  return plat::sformat("集中荷重 %d の距離 x不正\n箱の外です：%.3f～%.3fで入力して下さい", p + 1, from, to);
}

// The basement list's members that cannot be built: walls or slabs whose faces overlap, a bar
// centre outside a member, a bar size that is no bar. A typed span count, span, height,
// thickness, dt or bar size that makes such a fault the list did not have is refused with it:
// "" for any other field or text.
bool box_member_field(int32_t offset) {
  const auto within = [&](size_t from, size_t bytes) {
    return offset >= static_cast<int32_t>(from) && offset < static_cast<int32_t>(from + bytes);
  };
  return within(offsetof(BoxInp, spans), sizeof(int16_t)) || within(offsetof(BoxInp, span), sizeof(BoxInp::span)) ||
         within(offsetof(BoxInp, height), sizeof(float)) ||
         within(offsetof(BoxInp, thickness), sizeof(BoxInp::thickness)) ||
         within(offsetof(BoxInp, cover), sizeof(int16_t)) || within(offsetof(BoxInp, bar1), sizeof(BoxInp::bar1)) ||
         within(offsetof(BoxInp, bar2), sizeof(BoxInp::bar2));
}

std::string box_member_refusal(int16_t item, const std::string& text) {
  const WsItem& it = g_state.items[item];
  if (std::strcmp(g_state.name, kBoxForm) != 0 || !box_member_field(it.offset)) return std::string();
  if (g_state.record == nullptr || g_state.record_size < static_cast<int32_t>(sizeof(BoxInp))) return std::string();
  BoxInp was;
  std::memcpy(&was, g_state.record, sizeof was);
  BoxInp typed = was;
  unsigned char* at = reinterpret_cast<unsigned char*>(&typed) + it.offset;
  if (it.type == 'f') {
    const float v = static_cast<float>(std::atof(text.c_str()));
    std::memcpy(at, &v, sizeof v);
  } else if (it.type == 's') {
    const int16_t v = static_cast<int16_t>(typed_integer(text));
    std::memcpy(at, &v, sizeof v);
  } else {
    return std::string();
  }
  BoxFault before[kBoxMostFaults], after[kBoxMostFaults];
  const int had = std::min(box_faults(was, rbar_is_deformed, before, kBoxMostFaults), kBoxMostFaults);
  const int has = std::min(box_faults(typed, rbar_is_deformed, after, kBoxMostFaults), kBoxMostFaults);
  for (int k = 0; k < has; k++) {
    const BoxFault& f = after[k];
    const bool old = std::any_of(before, before + had, [&](const BoxFault& b) {
      return b.what == f.what && b.at == f.at && b.which == f.which;
    });
    if (old) continue;
    char reason[192];
    box_fault_text(typed, f, reason, sizeof reason);
    // The fields of the second span on, and of the other member kinds, carry no label of their
    // own: the reason names the member.
    std::string label(it.label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    while (!label.empty() && label.front() == ' ') label.erase(0, 1);
    return (label.empty() ? std::string("部材") : label) + "不正\n" + reason;
  }
  return std::string();
}

// Fields of the foundation forms that name a record of another list by its 1-based number.
// A number past that list's records names nothing: the design would pass the footing or the
// girder over (or take the wrong one once the list grows), so the field refuses it. 0 stays
// "none".
struct ListReference {
  const char* form;
  int32_t offset;
  int16_t table;
  const char* list;  // the named list, as its window calls it
};
const ListReference kListReferences[] = {
    {"kslist", offsetof(KslistRecord, footing_list), F_FTFTIN, "フーチングリスト"},
    {"kslist", offsetof(KslistRecord, pile_list), F_FTPIL, "杭リスト"},
    {"kslist", offsetof(KslistRecord, pile_count_list), F_FTPIND, "杭本数リスト"},
    {"kmm", offsetof(KmmRecord, end_list), F_KSLIST, "基礎荷重集中リスト"},
    {"kmm", offsetof(KmmRecord, end_list) + sizeof(int16_t), F_KSLIST, "基礎荷重集中リスト"},
};

// The box for a list number that names no list of the project: "" for any other field, for
// 0 and for a number of a list that exists.
std::string list_reference_refusal(int16_t item, const std::string& text) {
  const WsItem& it = g_state.items[item];
  if (it.type != 's') return std::string();
  for (const ListReference& r : kListReferences) {
    if (std::strcmp(g_state.name, r.form) != 0 || it.offset != r.offset) continue;
    const long number = typed_integer(text);
    const int32_t lists = std::max(wfc_rcnt(r.table), 0);
    if (number <= lists) return std::string();
    std::string label(it.label);
    while (!label.empty() && label.back() == ' ') label.pop_back();
    if (lists == 0) return plat::sformat("%s不正\n%sがありません：0 (なし) で入力するか、先に%sを入力して下さい", label.c_str(), r.list, r.list);
    return plat::sformat("%s不正\n%sは 1～%d です：0～%dで入力して下さい", label.c_str(), r.list, lists, lists);
  }
  return std::string();
}

// The piles of a load-concentration list stand under its footing list's footing: the
// foundation step lays no pile out without one and passes the list over. The box that says
// so, for the footing list number of a pile foundation's list (kind 0); "" for any other.
std::string pile_footing_box(const char* label_text, int32_t footing_list, uint8_t kind) {
  if (kind != 0 || footing_list != 0) return std::string();
  std::string label(label_text);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  const int32_t lists = std::max(wfc_rcnt(F_FTFTIN), 0);
  if (lists == 0)
    return plat::sformat("%s不正\n杭基礎には杭頭のフーチングリストが必要です：先にフーチングリストを入力して下さい", label.c_str());
  return plat::sformat("%s不正\n杭基礎には杭頭のフーチングリストが必要です：1～%dで入力して下さい", label.c_str(), lists);
}

bool is_load_concentration_footing(const WsItem& it) {
  return std::strcmp(g_state.name, "kslist") == 0 && it.type == 's' &&
         it.offset == static_cast<int32_t>(offsetof(KslistRecord, footing_list)) && g_state.record != nullptr &&
         g_state.record_size >= static_cast<int32_t>(sizeof(KslistRecord));
}

std::string pile_footing_refusal(int16_t item, const std::string& text) {
  const WsItem& it = g_state.items[item];
  if (!is_load_concentration_footing(it)) return std::string();
  const uint8_t kind = g_state.record[offsetof(KslistRecord, footing_kind)];
  return pile_footing_box(it.label, static_cast<int32_t>(typed_integer(text)), kind);
}

// The box for a footing's projection l that reaches the footing's middle: l is taken from the
// face of the wall or column the footing carries, which has a thickness, so it is less than
// half the footing's narrower side. The slab's moment grows with l squared: a projection left
// at its default on a narrow strip would design the slab for several times its moment. ""
// for any other field, and while the footing has no size.
std::string projection_refusal(int16_t item, const std::string& text) {
  const WsItem& it = g_state.items[item];
  if (std::strcmp(g_state.name, "ftftin") != 0 || it.offset != static_cast<int32_t>(offsetof(FtftinRecord, projection)) ||
      g_state.record == nullptr || g_state.record_size < static_cast<int32_t>(sizeof(FtftinRecord)))
    return std::string();
  FtftinRecord f;
  std::memcpy(&f, g_state.record, sizeof f);
  const double narrower = std::min(f.length_x, f.length_y);
  if (!(narrower > 0) || std::atof(text.c_str()) < narrower / 2) return std::string();
  std::string label(it.label);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  return plat::sformat("%s不正\n出は壁・柱の面からの長さです：フーチングの幅 %.3f m の半分 %.3f m より小さく入力して下さい",
                       label.c_str(), narrower, narrower / 2);
}

// Every refusal of a typed text inside the field's limits: "" when the field takes it.
std::string content_refusal(int16_t item, const std::string& text) {
  std::string box = box_point_refusal(item, text);
  if (box.empty()) box = box_member_refusal(item, text);
  if (box.empty()) box = projection_refusal(item, text);
  if (box.empty()) box = pile_footing_refusal(item, text);
  return box.empty() ? list_reference_refusal(item, text) : box;
}

void set_colours(int16_t ink, int16_t face) {
  fw_set_colour(ink);
  fw_set_bkcolour(face);
}

void ifm_form_draw_label(int16_t item, bool current) {
  const WsItem& it = g_state.items[item];
  set_colours(current ? kIfmFormCurrentInk : kIfmFormInk, current ? kIfmFormCurrentFace : kIfmFormFace);
  fw_cell_text(it.x, it.y, it.label);
}

int16_t label_length(const WsItem& it) { return static_cast<int16_t>(std::strlen(it.label)); }

void cell_point(int16_t column, int16_t row, int16_t out[2]) {
  const int16_t cell[2] = {column, row};
  fw_cell_to_pixel(kIfmSlot, cell, out);
}

// The 9-byte name of record index of a list, NUL-terminated; empty when there is none.
std::string list_name(const WsListRef& l, int index) {
  if (!l.names || index < 0 || index >= l.count) return std::string();
  const char* n = l.names + static_cast<size_t>(index) * kWfcListName;
  return std::string(n, strnlen(n, kWfcListName));
}

int16_t list_page(const WsListRef& l, int16_t field) {
  return l.rows > 0 ? static_cast<int16_t>(((field - 1) / l.rows) * l.rows) : 0;
}

void draw_list(int16_t item) {
  const WsItem& it = g_state.items[item];
  const WsListRef& l = g_state.tp4[it.extra];
  const int16_t field = get<int16_t>(it.offset);
  const int16_t page = list_page(l, field);
  for (int16_t i = 0; i < l.rows; ++i) {
    if (page + i == field - 1)
      set_colours(kIfmFormInk, kRowChosenFace);
    else
      set_colours(kRowInk, kRowFace);
    fw_cell_text(l.x, static_cast<int16_t>(l.y + i), ifm_list_row(item, i).c_str());
  }
  int16_t p[2];
  cell_point(l.x, static_cast<int16_t>(l.y + l.rows - 1), p);
  scr_draw_frame(p[0], p[1], kListWidth, static_cast<int16_t>(l.rows * kCell), kLight, kIfmFormInk);
}

// Moves a choice field along the arrow key's neighbour of the choice that holds its value
// (choice 0 when none does); an index outside the set moves nothing.
template <typename Set>
void arrow_move(const WsItem& it, const Set& set, uint8_t key) {
  if (set.count <= 0) return;
  const int16_t field = choice_field(it);
  int from = 0;
  for (int i = 0; i < set.count; ++i)
    if (set.choices[i].value == field) {
      from = i;
      break;
    }
  const auto& c = set.choices[from];
  int16_t to = -1;
  switch (key) {
    case 242: to = c.up; break;
    case 243: to = c.down; break;
    case 240: to = c.left; break;
    case 241: to = c.right; break;
    default: return;
  }
  if (to < 0 || to >= set.count) return;
  set_choice_field(it, set.choices[to].value);
}

void add_area(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t item, int16_t choice) {
  IfmState& s = g_state;
  if (s.area_count >= kIfmMaxAreas) return;  // the definition's areas past the table are not made
  s.areas[s.area_count++] = WsHitArea{x1, y1, x2, y2, item, choice};
}

void text_area(int16_t column, int16_t row, int16_t bytes, int16_t item, int16_t choice) {
  int16_t p[2];
  cell_point(column, row, p);
  add_area(p[0], p[1], static_cast<int16_t>(p[0] + 8 * bytes), static_cast<int16_t>(p[1] + kCell), item, choice);
}

void click_list(const WsItem& it, const int16_t point[2]) {
  const WsListRef& l = g_state.tp4[it.extra];
  int16_t cell[2] = {};
  fw_pixel_to_cell(kIfmSlot, point, cell);
  const int16_t field = get<int16_t>(it.offset);
  const int cx = cell[0] - l.x, cy = cell[1] - l.y;
  int v = field;
  if (cx < 3) {
    if (l.count <= 0) return;
    if (cy == 0) {
      if (field > l.rows) v = field - l.rows;
    } else if (cy + 1 == l.rows) {
      v = field + l.rows < l.count ? field + l.rows : l.count;
    }
  } else {
    v = list_page(l, field) + cy + 1;
    if (v > l.count) return;  // a row past the records offered
  }
  put<int16_t>(it.offset, static_cast<int16_t>(v));
}

// A list's form begins with the list's name, edited in the kanji dialog. A list reopened with
// a name starts on the field after it, so that the name is not asked for again; it stays
// reachable by the up arrow or a click on its label. A name of blanks only is asked for.
int16_t first_item_of_named_record() {
  const IfmState& s = g_state;
  if (s.item_count < 2) return 0;
  const WsItem& name = s.items[0];
  if (name.kind != ifm_kind::kanji || name.type != 'c') return 0;
  const uint8_t* text = s.record + name.offset;
  for (int i = 0; i < text_of(name).width && text[i] != 0; ++i)
    if (text[i] != ' ') return 1;
  return 0;
}

// A form that begins with the list's name (item 0, a kanji item of type c) whose record
// still holds the default there: the name was never entered.
bool name_never_entered() {
  const IfmState& s = g_state;
  if (s.item_count < 1) return false;
  const WsItem& name = s.items[0];
  if (name.kind != ifm_kind::kanji || name.type != 'c') return false;
  const char* text = reinterpret_cast<const char*>(s.record + name.offset);
  return std::strncmp(text, kUnnamed, std::strlen(kUnnamed)) == 0;
}

}  // namespace

IfmState& ifm_state() { return g_state; }

std::string ifm_list_row(int16_t item, int16_t row) {
  const WsItem& it = g_state.items[item];
  const WsListRef& l = g_state.tp4[it.extra];
  const int e = list_page(l, get<int16_t>(it.offset)) + row;
  const char* marker = row == 0 ? "↑" : (row == l.rows - 1 ? "↓" : "  ");
  // A row past the records shows a blank name of the names' width, so that it ends at the
  // list's frame as the rows above it do.
  const std::string name = e < l.count ? list_name(l, e) : std::string();
  return plat::sformat("%s|%3d|%*s|", marker, e + 1, kWfcListName, name.c_str());
}

int16_t ifm_open_form(int16_t mode, const char* name, void* record, int32_t record_size) {
  IfmState& s = g_state;
  s.record = static_cast<uint8_t*>(record);
  s.record_size = record_size;
  if (ifm_read_definition(name) != 0) return -1;
  if (mode == 0) ifm_set_defaults();
  if (mode == kIfmNamedRecord) s.current = first_item_of_named_record();
  const int16_t width = static_cast<int16_t>(s.width * 8);
  int16_t height = static_cast<int16_t>(s.height * kCell);
  int16_t at[2];
  if (scr_place_clear_of_menu(width, height, at)) {
    // Too tall to stand above the prompt line, which says what the command that opened it
    // wants (where a pile list is named, say): the form shows that line itself, on two rows
    // past its own last one (its frame's, left blank) and a new row for its frame.
    s.prompt_row = s.height;
    s.height = static_cast<int16_t>(s.height + kSesPromptRows + 1);
    height = static_cast<int16_t>(s.height * kCell);
    scr_place_clear_of_menu(width, height, at);
  }
  fw_open_window(kIfmSlot, at[0], at[1], width, height, kWindowKind, kTitle);
  fw_select_slot(kIfmSlot);
  ifm_draw_form();
  ifm_build_hit_table();
  s.name_escaped = false;
  const int16_t ended = ifm_edit_fields();
  fw_close_window(kIfmSlot);
  s.prompt_row = -1;
  ifm_free_names();
  return mode == 0 && ended == kEscape && s.name_escaped && name_never_entered() ? kIfmAbandoned : 0;
}

int16_t ifm_form_defaults(const char* name, void* record, int32_t record_size) {
  IfmState& s = g_state;
  s.record = static_cast<uint8_t*>(record);
  s.record_size = record_size;
  std::snprintf(s.name, sizeof s.name, "%s", name);
  std::string report;
  const int16_t read = ifm_parse_definition(ses_ws_path(name), &report);
  if (read == 0) ifm_set_defaults();
  ifm_free_names();
  s.record = nullptr;
  s.record_size = 0;
  return read == 0 ? 0 : -1;
}

int16_t ifm_set_defaults() {
  const IfmState& s = g_state;
  for (int16_t i = 0; i < s.item_count; ++i) {
    const WsItem& it = s.items[i];
    switch (it.type) {
      case 'b': put<int8_t>(it.offset, cut<int8_t>(it.default_value)); break;
      case 's': put<int16_t>(it.offset, cut<int16_t>(it.default_value)); break;
      case 'l': put<int32_t>(it.offset, cut<int32_t>(it.default_value)); break;
      case 'd': put<double>(it.offset, it.default_value); break;
      case 'f': put<float>(it.offset, static_cast<float>(it.default_value)); break;
      case 'c': {
        const int w = text_of(it).width;
        std::string text(kUnnamed);
        text.resize(static_cast<size_t>(w > kUnnamedWidth ? w : kUnnamedWidth), ' ');
        std::memcpy(s.record + it.offset, text.data(), static_cast<size_t>(w));
        s.record[it.offset + w] = 0;
        break;
      }
      default: break;
    }
  }
  return 0;
}

int16_t ifm_convert_value(int16_t direction, int16_t item, std::string& text) {
  const WsItem& it = g_state.items[item];
  const WsTextField& sp = text_of(it);
  const int w = sp.width, d = sp.decimals;
  if (direction == 0) {
    switch (it.type) {
      case 'b':
        text = plat::sformat("%*d", w, get<int8_t>(it.offset) * (special_item(item) ? kSpecialFactor : 1));
        break;
      case 's': text = plat::sformat("%*d", w, get<int16_t>(it.offset)); break;
      case 'l': text = plat::sformat("%*ld", w, static_cast<long>(get<int32_t>(it.offset))); break;
      case 'd': text = plat::sformat("%*.*f", w, d, get<double>(it.offset)); break;
      case 'f': text = plat::sformat("%*.*f", w, d, static_cast<double>(get<float>(it.offset))); break;
      case 'c': {
        const char* f = reinterpret_cast<const char*>(g_state.record + it.offset);
        std::string stored(f, strnlen(f, static_cast<size_t>(w)));
        if (std::strcmp(g_state.name, kPileGroupForm) == 0 && stored.starts_with(kUnnamed)) stored.clear();
        text = plat::sformat("%-*s", w, stored.c_str());
        break;
      }
      default: text.clear(); break;
    }
    return 0;
  }
  // the field keeps its value
  if (!within_limits(it, sp, text) || !content_refusal(item, text).empty()) return 0;
  switch (it.type) {
    case 'b': {
      const long v = typed_integer(text);
      put<int8_t>(it.offset, static_cast<int8_t>(special_item(item) ? v / kSpecialFactor : v));
      break;
    }
    case 's': put<int16_t>(it.offset, static_cast<int16_t>(typed_integer(text))); break;
    case 'l': put<int32_t>(it.offset, static_cast<int32_t>(typed_integer(text))); break;
    case 'd':
    case 'f': {
      const double v = std::atof(text.c_str());
      if (it.type == 'd')
        put<double>(it.offset, v);
      else
        put<float>(it.offset, static_cast<float>(v));
      break;
    }
    case 'c': {
      // The first w bytes of the text, the rest of them and the byte after them zero.
      char* f = reinterpret_cast<char*>(g_state.record + it.offset);
      const size_t n = strnlen(text.c_str(), static_cast<size_t>(w));
      std::memcpy(f, text.data(), n);
      std::memset(f + n, 0, static_cast<size_t>(w) - n + 1);
      break;
    }
    default: break;
  }
  return 0;
}

std::string ifm_record_refusal(int16_t* item) {
  *item = -1;
  for (int16_t i = 0; i < g_state.item_count; ++i) {
    const WsItem& it = g_state.items[i];
    if (!is_load_concentration_footing(it) || g_state.record[0] == 0) continue;
    int16_t footing = 0;
    std::memcpy(&footing, g_state.record + it.offset, sizeof footing);
    std::string box = pile_footing_box(it.label, footing, g_state.record[offsetof(KslistRecord, footing_kind)]);
    if (!box.empty() && wfc_rcnt(F_FTFTIN) > 0) *item = i;
    return box;
  }
  return std::string();
}

std::string ifm_refusal(int16_t item, const std::string& text) {
  const WsItem& it = g_state.items[item];
  const WsTextField& sp = text_of(it);
  if (within_limits(it, sp, text)) return content_refusal(item, text);
  return ifm_range_box(item);
}

std::string ifm_range_box(int16_t item) {
  const WsItem& it = g_state.items[item];
  const WsTextField& sp = text_of(it);
  // A field whose range holds no value (least above most) is shown only: it takes nothing
  // typed, and says nothing of it. A text field takes any text.
  if (sp.min > sp.max || !ifm_number_item(it)) return std::string();
  std::string label(it.label);
  while (!label.empty() && label.back() == ' ') label.pop_back();
  const bool integer = it.type == 'b' || it.type == 's' || it.type == 'l';
  const std::string range =
      integer ? plat::sformat("%.0f～%.0f", std::trunc(sp.min), std::trunc(sp.max))
              : plat::sformat("%.*f～%.*f", static_cast<int>(sp.decimals), sp.min, static_cast<int>(sp.decimals), sp.max);
  return label + "不正\n" + range + "で入力して下さい";
}

bool ifm_number_item(const WsItem& it) {
  return it.type == 'b' || it.type == 's' || it.type == 'l' || it.type == 'd' || it.type == 'f';
}

int16_t ifm_draw_value(int16_t item) {
  const WsItem& it = g_state.items[item];
  switch (it.kind) {
    case ifm_kind::kanji:
    case ifm_kind::field: {
      std::string text;
      ifm_convert_value(0, item, text);
      set_colours(kIfmFormInk, kIfmFormFace);
      fw_cell_text(static_cast<int16_t>(it.x + label_length(it)), it.y, text.c_str());
      break;
    }
    case ifm_kind::text_choice: {
      const WsChoiceSet& set = g_state.tp2[it.extra];
      const int16_t field = choice_field(it);
      for (int i = 0; i < set.count; ++i) {
        const WsChoice& c = set.choices[i];
        set_colours(c.value == field ? kChosenInk : kIfmFormInk, kChoiceFace);
        fw_cell_text(c.x, c.y, c.text);
      }
      break;
    }
    case ifm_kind::picture_choice: {
      WsPictureSet& set = g_state.tp3[it.extra];
      const int16_t field = choice_field(it);
      for (int i = 0; i < set.count; ++i) {
        const WsPictureChoice& c = set.choices[i];
        fw_set_colour(c.value == field ? kChosenInk : kIfmFormInk);
        int16_t size[2] = {set.width, set.height};
        if (fw_bmp_draw_framed(c.x, c.y, ses_bitmap_path(c.name), size, 1) == 0) {
          set.width = size[0];
          set.height = size[1];
        }
      }
      break;
    }
    case ifm_kind::list:
      draw_list(item);
      break;
    default: {
      const WsListRef& l = g_state.tp4[it.extra];
      const int16_t field = get<int16_t>(it.offset);
      set_colours(kListBoxInk, kListBoxFace);
      fw_cell_text(it.x, it.y,
                   plat::sformat("%3d|%*s ", field, kWfcListName, list_name(l, field - 1).c_str()).c_str());
      break;
    }
  }
  return 0;
}

int16_t ifm_draw_form() {
  const IfmState& s = g_state;
  fw_select_slot(kIfmSlot);
  fw_set_colour(kIfmFormFace);
  fw_cell_box(0, 0, s.width, s.height);
  int16_t p[2];
  cell_point(0, static_cast<int16_t>(s.height - 1), p);
  scr_draw_frame(static_cast<int16_t>(p[0] + kFrameInset), static_cast<int16_t>(p[1] + kFrameInset),
          static_cast<int16_t>(s.width * 8 - 2 * kFrameInset), static_cast<int16_t>(s.height * kCell - 2 * kFrameInset),
          kIfmFormInk, kLight);
  for (int i = 0; i < s.picture_count; ++i)
    fw_bmp_draw_framed(s.pictures[i].x, s.pictures[i].y, ses_bitmap_path(s.pictures[i].name), nullptr, 0);
  set_colours(kIfmFormInk, kIfmFormFace);
  for (int i = 0; i < s.text_count; ++i) fw_cell_text(s.texts[i].x, s.texts[i].y, s.texts[i].text);
  for (int16_t i = 0; i < s.item_count; ++i) {
    ifm_form_draw_label(i, i == s.current);
    ifm_draw_value(i);
  }
  ifm_show_prompt();
  return 1;
}

void ifm_show_prompt() {
  const IfmState& s = g_state;
  if (s.prompt_row < 0 || !fw_slot_open(kIfmSlot)) return;
  const int16_t kept = fw_current_slot();
  fw_select_slot(kIfmSlot);
  // The rows start in the plan's prompt column and end inside the frame; each is blanked
  // first, as the last prompt may have been longer.
  const int room = s.width - 2 * kIfmFormPromptColumn;
  for (int r = 0; r < kSesPromptRows && room > 0; ++r) {
    const auto row = static_cast<int16_t>(s.prompt_row + r);
    set_colours(kIfmFormInk, kIfmFormFace);
    fw_cell_text(kIfmFormPromptColumn, row, std::string(static_cast<size_t>(room), ' ').c_str());
    const std::string& text = ses_state().prompt_rows[r];
    if (text.empty()) continue;
    set_colours(kIfmFormInk, kLight);  // the plan's prompt colours
    fw_cell_text(kIfmFormPromptColumn, row, text.substr(0, plat::sjis_cut_len(text, static_cast<size_t>(room))).c_str());
  }
  fw_select_slot(kept);
}

int16_t ifm_build_hit_table() {
  IfmState& s = g_state;
  s.area_count = 0;
  for (int16_t i = 0; i < s.item_count; ++i) {
    const WsItem& it = s.items[i];
    int16_t bytes = label_length(it);
    if (it.kind == ifm_kind::field) bytes = static_cast<int16_t>(bytes + text_of(it).width);
    text_area(it.x, it.y, bytes, i, -1);
    if (it.kind == ifm_kind::text_choice) {
      const WsChoiceSet& set = s.tp2[it.extra];
      for (int16_t c = 0; c < set.count; ++c)
        text_area(set.choices[c].x, set.choices[c].y, static_cast<int16_t>(std::strlen(set.choices[c].text)), i, c);
    } else if (it.kind == ifm_kind::picture_choice) {
      const WsPictureSet& set = s.tp3[it.extra];
      for (int16_t c = 0; c < set.count; ++c) {
        int16_t p[2];
        cell_point(set.choices[c].x, static_cast<int16_t>(set.choices[c].y - 1), p);
        add_area(p[0], static_cast<int16_t>(p[1] - set.height), static_cast<int16_t>(p[0] + set.width), p[1], i, c);
      }
    } else if (it.kind == ifm_kind::list) {
      const WsListRef& l = s.tp4[it.extra];
      int16_t p[2];
      cell_point(l.x, static_cast<int16_t>(l.y - 1), p);
      add_area(p[0], static_cast<int16_t>(p[1] - l.rows * kCell), static_cast<int16_t>(p[0] + kListWidth), p[1], i, 0);
    }
  }
  return 0;
}

int16_t ifm_arrow_choice(uint8_t key) {
  const WsItem& it = g_state.items[g_state.current];
  arrow_move(it, g_state.tp2[it.extra], key);
  return 0;
}

int16_t ifm_arrow_picture(uint8_t key) {
  const WsItem& it = g_state.items[g_state.current];
  arrow_move(it, g_state.tp3[it.extra], key);
  return 0;
}

int16_t ifm_click(const int16_t point[2]) {
  IfmState& s = g_state;
  const WsHitArea* hit = nullptr;
  for (int i = 0; i < s.area_count && !hit; ++i) {
    const WsHitArea& a = s.areas[i];
    if (point[0] >= a.x1 && point[0] <= a.x2 && point[1] >= a.y1 && point[1] <= a.y2) hit = &a;
  }
  if (!hit) return 0;
  ifm_form_draw_label(s.current, false);
  s.current = hit->item;
  if (hit->choice < 0) return 1;
  const WsItem& it = s.items[hit->item];
  if (it.kind == ifm_kind::text_choice)
    set_choice_field(it, s.tp2[it.extra].choices[hit->choice].value);
  else if (it.kind == ifm_kind::picture_choice)
    set_choice_field(it, s.tp3[it.extra].choices[hit->choice].value);
  else
    click_list(it, point);
  ifm_draw_value(hit->item);
  return 1;
}

int16_t ifm_value_hook_mconc() {
  const IfmState& s = g_state;
  constexpr int32_t kKind = 10, kFc = 12, kGamma = 16, kLast = 60;
  if (std::strcmp(s.name, kMconcForm) != 0 || !s.record || s.record_size < kLast) return 0;
  const int16_t kind = get<int16_t>(kKind);
  const double fc = get<float>(kFc);
  const MconcRule r = mconc_rule(kind, fc, get<float>(kGamma));
  if (r.fc != static_cast<float>(fc)) {  // a lightweight concrete caps Fc
    put<float>(kFc, r.fc);
    if (s.item_count > 2) ifm_draw_value(2);
  }
  const struct {
    int32_t at;
    float value;
    const char* format;
    int16_t column, row;
  } out[] = {
      {kGamma, r.unit_weight, "%4.1f", 25, 6}, {20, r.values[0], "%7.3f", 25, 7}, {24, r.values[1], "%7.3f", 25, 8},
      {28, r.values[2], "%5.1f", 25, 10},      {32, r.values[3], "%5.1f", 37, 10}, {36, r.values[4], "%6.2f", 25, 11},
      {40, r.values[5], "%7.3f", 37, 11},      {44, r.values[6], "%7.3f", 25, 12}, {48, r.values[7], "%7.3f", 37, 12},
      {52, r.values[8], "%7.3f", 25, 13},      {56, r.values[9], "%7.3f", 37, 13},
  };
  set_colours(kIfmFormInk, kIfmFormFace);
  for (const auto& o : out) {
    const float v = o.value;
    put<float>(o.at, v);
    fw_cell_text(o.column, o.row, plat::sformat(o.format, static_cast<double>(v)).c_str());
  }
  return 0;
}

namespace {

// Redraws every item's value of the open form in its slot.
void redraw_values() {
  const int16_t kept = fw_current_slot();
  fw_select_slot(kIfmSlot);
  for (int16_t i = 0; i < g_state.item_count; ++i) ifm_draw_value(i);
  fw_select_slot(kept);
}

}  // namespace

int16_t ifm_value_changed(int16_t item) {
  const IfmState& s = g_state;
  if (item < 0 || item >= s.item_count || !s.record) return 0;
  const int32_t at = s.items[item].offset;
  if (std::strcmp(s.name, kMconcForm) == 0 && s.record_size >= 60) {
    constexpr int32_t kKind = 10, kFc = 12, kGamma = 16;
    if (at == kKind || at == kFc) {
      const int16_t kept = fw_current_slot();
      fw_select_slot(kIfmSlot);
      ifm_value_hook_mconc();
      fw_select_slot(kept);
    } else if (at == kGamma) {
      // A unit weight typed over the rule's stands, and the moduli follow from it; the
      // allowable stresses do not depend on it.
      const MconcRule r = mconc_rule(0, get<float>(kFc), get<float>(kGamma));
      put<float>(20, r.values[0]);
      put<float>(24, r.values[1]);
    } else {
      return 0;
    }
    redraw_values();
    return 1;
  }
  if (std::strcmp(s.name, kMtetsuForm) == 0 && s.record_size >= 32 && at == 20) {
    const MtetsuRule r = mtetsu_rule(get<int32_t>(20), mtetsu_round_bar(reinterpret_cast<const char*>(s.record)));
    put<int32_t>(12, r.compression_long);
    put<int32_t>(16, r.tension_long);
    put<int32_t>(24, r.shear_long);
    put<int32_t>(28, r.shear_short);
    redraw_values();
    return 1;
  }
  return 0;
}
