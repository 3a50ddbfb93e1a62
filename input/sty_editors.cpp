// Storey and span tables: the fresh storey and span tables, their five modal editors over a
// grid of character cells in window slot 5, and the rebuilds of the hanging-distance,
// inflection-point and output storey tables after the storey table changed.
#include "input/sty_editors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/han_i.h"
#include "common/tables/webase.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wsp.h"
#include "input/grd_grid.h"
#include "input/lin_field.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/slb_tools.h"

namespace {

constexpr int16_t kStyEditorsSlot = 5;
constexpr int16_t kStyEditorsWindowKind = 5;
constexpr int16_t kStyEditorsFace = 46, kStyEditorsInk = 0, kStyEditorsLight = 1;
constexpr int16_t kStyEditorsCell = 16;
constexpr int16_t kPlace = 25;  // window place of the editors that are not centred
constexpr char kStoreyTitle[] = "STORY LENGTH";
constexpr char kSpanTitle[] = "SPAN LENGTH";
constexpr int kStyEditorsNameBytes = 5;              // a level, storey or line name: 5 bytes, NUL at byte 5
constexpr int32_t kFreshLength = 3000;     // storey height and support distance of a fresh row
constexpr int32_t kFreshSpan = 5000;       // span length of a fresh line
constexpr float kFreshRatio = 0.5f;        // inflection-point ratio of a new storey
constexpr double kMinRatio = 0.001, kMaxRatio = 99.999;
// The boxes for a typed value a cell does not take: what the cell takes.
constexpr char kHeightRefused[] = "階高不正\n1以上の整数(mm)で入力して下さい";
constexpr char kSupportRefused[] = "鉛直支点間距離不正\n1以上の整数(mm)で入力して下さい";
constexpr char kSpanRefused[] = "スパン長さ不正\n1以上の整数(mm)で入力して下さい";
constexpr char kRatioRefused[] = "反曲点高比不正\n0.001～99.999で入力して下さい";
constexpr char kHangRefused[] = "さがり距離不正\n整数(mm)で入力して下さい";
constexpr char kGroupRefused[] = "属性不正\n0～9の数字で入力して下さい";
constexpr int kSpanRows = 40;              // span lines shown at a time
constexpr int16_t kGroundColour = 10, kPenthouseColour = 19, kLevelColour = 14;

// ---- records in memory ----

template <typename T>
T* alloc_rows(int32_t count) {
  return static_cast<T*>(iimalloc(sizeof(T) * static_cast<size_t>(count > 0 ? count : 1)));
}

// The records of a table, read whole into a zero-filled block; nullptr (reported with
// message) when memory runs out. count receives the record count.
template <typename T>
T* sty_editors_load_rows(int16_t table, int32_t* count, const char* message) {
  *count = wfc_rcnt(table);
  T* rows = alloc_rows<T>(*count);
  if (!rows) {
    ses_report_error(message);
    return nullptr;
  }
  if (*count > 0 && wfc_rsize(table) == static_cast<int32_t>(sizeof(T))) wfc_read(table, 0, *count, rows);
  return rows;
}

Wkibo read_scale() {
  Wkibo w{};
  if (wfc_rcnt(F_WKIBO) > 0) wfc_read(F_WKIBO, 0, 1, &w);
  return w;
}

int clamp_count(int v) { return v < 0 ? 0 : v; }

std::string field_text(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// A name as typed: at most 5 bytes, cut before a double-byte character that would cross
// byte 5, right-aligned in 5 blanks as "%5s" puts it, NUL at byte 5 and after.
void store_name(char* field, size_t size, const char* typed) {
  const std::string_view t(typed, strnlen(typed, 64));
  const size_t keep = plat::sjis_cut_len(t, kStyEditorsNameBytes);
  char padded[kStyEditorsNameBytes + 1];
  std::snprintf(padded, sizeof padded, "%5.*s", static_cast<int>(keep), t.data());
  std::memset(field, 0, size);
  std::memcpy(field, padded, kStyEditorsNameBytes);
}

// A name in a fresh table: blank-padded to 5 and terminated at byte 5.
void fresh_name(char* field, const char* text) {
  char padded[kStyEditorsNameBytes + 1];
  std::snprintf(padded, sizeof padded, "%-5s", text);
  std::memcpy(field, padded, kStyEditorsNameBytes + 1);
}

std::string format_long(int32_t v) { return plat::sformat("%5ld", static_cast<long>(v)); }

// ---- the grid editor shared by the five tables ----

// One editor: the cells of its table, what is shown and editable, how a typed value is
// taken and where the keys and clicks lead.
class Grid {
 public:
  virtual ~Grid() = default;
  int rows = 0;                   // logical rows of the editor
  int columns = 4;
  int16_t field_width = 5;
  bool fresh = false;             // the table was built at this opening
  bool redraws_others = true;     // a redraw event of another window redraws that window
  bool waiting_redraws = false;   // also while a fixed cell waits for an event
  const char* refused = nullptr;  // set by accept for a typed value the cell does not take
  bool lost = false;              // more was typed or pasted than the cell holds

  virtual bool editable(int r, int c) const = 0;
  virtual int16_t column_of(int r, int c) const = 0;
  virtual int16_t text_row(int r) const { return static_cast<int16_t>(r + 2); }
  virtual std::string text(int r, int c) const = 0;
  // Takes the typed text of a cell (unchanged when it is the text shown): true when the
  // stored value changed.
  virtual bool accept(int r, int c, const char* typed, bool unchanged) = 0;
  virtual void draw_rows() = 0;
  virtual void draw_frame() = 0;
  // A left-button press inside the window: true with the cell it selects.
  virtual bool click(const FwEvent&, int*, int*) const { return false; }
  virtual void move(int code, int* r, int* c) const {
    if (code == fw_key::enter) {
      if (++*c >= columns) {
        *c = 0;
        if (++*r >= rows) *r = 0;
      }
    } else if (code == fw_key::up) {
      if (*r > 0) --*r;
    } else if (code == fw_key::down) {
      if (*r < rows - 1) ++*r;
    }
  }
  // Brings row r into view: true when the window was drawn again for it.
  virtual bool show(int) { return false; }

  void draw() {
    draw_frame();
    draw_rows();
  }
  void draw_cell(int r, int c) const {
    fw_set_colour(kStyEditorsInk);
    fw_set_bkcolour(kStyEditorsFace);
    fw_cell_text(column_of(r, c), text_row(r), text(r, c).c_str());
  }
};

// The window's face: filled in colour 46, a bevel inside it and the header.
void draw_face(int16_t w, int16_t h, int16_t header_column, const char* header) {
  fw_select_slot(kStyEditorsSlot);
  fw_set_colour(kStyEditorsFace);
  fw_fill_box(0, 0, w, h);
  scr_draw_frame(2, 2, static_cast<int16_t>(w - 5), static_cast<int16_t>(h - 5), kStyEditorsInk, kStyEditorsLight);
  fw_set_colour(kStyEditorsInk);
  fw_set_bkcolour(kStyEditorsFace);
  fw_cell_text(header_column, 1, header);
}

// Runs the editor until the user ends it. A left-button press in another window ends it;
// except in a freshly built table it also hands that press back to the event loop.
void run_grid(Grid& g) {
  SesState& st = ses_state();
  FwEvent& ev = st.event;
  int r = 0, c = 0;
  g.draw();
  for (;;) {
    g.show(r);
    fw_select_slot(kStyEditorsSlot);
    int code;
    if (g.editable(r, c)) {
      const std::string shown = g.text(r, c);
      char text[64] = {};
      std::snprintf(text, sizeof text, "%s", shown.c_str());
      code = lin_edit_field(g.column_of(r, c), g.text_row(r), text, g.field_width, kStyEditorsInk, kStyEditorsFace, &ev);
      fw_select_slot(kStyEditorsSlot);
      const bool unchanged = shown.compare(0, static_cast<size_t>(g.field_width), text) == 0;
      g.refused = nullptr;
      g.lost = lin_field_lost_input();
      if (g.accept(r, c, text, unchanged && !g.lost)) scr_mark_current_change();
      g.draw_cell(r, c);
      if (g.refused) {
        // The old value stands again; the box says what the cell takes, and the keys that
        // would leave the cell leave the user on it to type again.
        fw_notify(g.refused);
        fw_select_slot(kStyEditorsSlot);
        if (code == fw_key::enter || code == fw_key::up || code == fw_key::down) continue;
      }
    } else {
      code = fw_get_event(&ev);
      if (code != ev_right_down) {
        if (code == ev_paint && g.waiting_redraws && ev.slot != kStyEditorsSlot) {
          scr_redraw_window(static_cast<int16_t>(ev.slot));
          fw_select_slot(kStyEditorsSlot);
        }
        code = fw_key::enter;
      }
    }
    switch (code) {
      case fw_key::enter:
      case fw_key::up:
      case fw_key::down:
        g.move(code, &r, &c);
        break;
      case fw_key::escape:
      case ev_right_down:
        return;
      case ev_close:
        if (ev.slot == kStyEditorsSlot) return;
        break;
      case ev_paint:
        if (ev.slot == kStyEditorsSlot || !g.redraws_others) {
          g.draw();
        } else {
          scr_redraw_window(static_cast<int16_t>(ev.slot));
        }
        break;
      case ev_left_down:
        if (ev.slot != kStyEditorsSlot) {
          if (!g.fresh) st.redispatch = 1;
          return;
        }
        g.click(ev, &r, &c);
        break;
      default:
        break;
    }
  }
}

// Opens slot 5 for an editor; the slot current before is given back by close_editor.
int16_t open_editor(int16_t x, int16_t y, int16_t w, int16_t h, const char* title) {
  const int16_t kept = fw_current_slot();
  fw_open_window(kStyEditorsSlot, x, y, w, h, kStyEditorsWindowKind, title);
  fw_select_slot(kStyEditorsSlot);
  return kept;
}

void close_editor(int16_t kept) {
  fw_close_window(kStyEditorsSlot);
  fw_select_slot(kept);
}

// The whole number typed into a cell; false for a text that is none, or when the cell lost
// part of what was typed (a number is never kept cut).
bool typed_whole(const char* typed, bool lost, long* v) {
  if (lost || !lin_number_text(typed, false)) return false;
  *v = std::strtol(typed, nullptr, 10);
  return true;
}

// A number typed into a length cell: accepted above 0; in a fresh table an unchanged value
// below the second row takes the value of the row above. A typed value refused sets
// *refused to the box that says so.
bool accept_length(int32_t* field, const int32_t* above, const char* typed, bool unchanged, bool lost, bool carry,
                   const char* refusal, const char** refused) {
  long v = *field;
  if (!unchanged && !typed_whole(typed, lost, &v)) v = 0;
  if (v <= 0 || v > INT32_MAX) {
    if (!unchanged) *refused = refusal;
    return false;
  }
  if (carry && above && v == *field) v = *above;
  if (v == *field) return false;
  *field = static_cast<int32_t>(v);
  return true;
}

bool accept_name(char* field, size_t size, const char* typed, bool unchanged) {
  if (unchanged) return false;
  char stored[8];
  std::memcpy(stored, field, sizeof stored);
  store_name(field, size, typed);
  return std::memcmp(stored, field, sizeof stored) != 0;
}

// ---- the three tables of one record per storey-table row ----

std::string sty_editors_shown_name(const char (&field)[8]) { return plat::sformat("%5s", field_text(field, sizeof field).c_str()); }

// Level name, storey name and two values of each row, every row shown.
template <typename T>
class RowGrid : public Grid {
 public:
  T* rec = nullptr;
  int16_t at[4] = {3, 11, 19, 27};
  int16_t width = 360;
  const char* header = "";
  int16_t column_of(int, int c) const override { return at[c]; }
  std::string text(int r, int c) const override {
    const T& w = rec[r];
    if (c == 0) return sty_editors_shown_name(w.level_name);
    if (c == 1) return sty_editors_shown_name(w.storey_name);
    return value_text(w, c - 2);
  }
  virtual std::string value_text(const T& w, int v) const = 0;
  void draw_frame() override { draw_face(width, static_cast<int16_t>((rows + 3) * kStyEditorsCell), 1, header); }
  void draw_rows() override {
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) draw_cell(r, c);
  }
};

// ---- storey heights ----

class StoreyGrid : public RowGrid<Wkai> {
 public:
  StoreyGrid() {
    at[3] = 29;
    width = 432;
    header = "  梁階    柱階    階高(mm)  鉛直支点間距離(mm)";
  }
  bool editable(int r, int c) const override {
    if (c == 0) return true;
    if (c == 1) return r >= 1;
    return r >= 1 && r <= rows - 2;
  }
  std::string value_text(const Wkai& w, int v) const override {
    return format_long(v == 0 ? w.storey_height : w.support_distance);
  }
  bool accept(int r, int c, const char* typed, bool unchanged) override {
    Wkai& w = rec[r];
    const bool carry = fresh && r > 1;
    switch (c) {
      case 0: return accept_name(w.level_name, sizeof w.level_name, typed, unchanged);
      case 1: return accept_name(w.storey_name, sizeof w.storey_name, typed, unchanged);
      case 2:
        return accept_length(&w.storey_height, r > 0 ? &rec[r - 1].storey_height : nullptr, typed, unchanged, lost,
                             carry, kHeightRefused, &refused);
      default:
        return accept_length(&w.support_distance, r > 0 ? &rec[r - 1].support_distance : nullptr, typed, unchanged,
                             lost, carry, kSupportRefused, &refused);
    }
  }
  bool click(const FwEvent& ev, int* r, int* c) const override {
    if (ev.y < kStyEditorsCell || ev.y > (rows + 1) * kStyEditorsCell) return false;
    const int row = rows - ev.y / kStyEditorsCell;
    if (row < 0 || row >= rows) return false;
    const int col = ev.x <= 75 ? 0 : ev.x < 140 ? 1 : ev.x > 227 ? 3 : 2;
    if ((row == 0 && col >= 1) || (row == rows - 1 && col >= 2)) return false;
    *r = row;
    *c = col;
    return true;
  }
};

// The storey table of a new building: the roof, the penthouse storeys, the storeys above
// ground from the top, the basement storeys and the foundation row.
struct StoreyCounts {
  int above, basement, penthouse;
  int rows() const { return above + basement + penthouse + 2; }
};

// The counts of the scale record, none below 0: they size the fresh table.
StoreyCounts storey_counts(const Wkibo& w) { return {clamp_count(w.above), clamp_count(w.basement), clamp_count(w.penthouse)}; }

void build_storeys(const StoreyCounts& w, Wkai* k) {
  int r = 0;
  fresh_name(k[r++].level_name, w.penthouse == 0 ? "RF" : "PHR");
  auto storey = [&](const std::string& name) {
    fresh_name(k[r].level_name, name.c_str());
    fresh_name(k[r].storey_name, name.c_str());
    k[r].storey_height = kFreshLength;
    k[r].support_distance = kFreshLength;
    ++r;
  };
  for (int i = 0; i < w.penthouse; ++i) storey(plat::sformat("PH%dF", w.penthouse - i));
  for (int i = 0; i < w.above; ++i) storey(plat::sformat("%dF", w.above - i));
  for (int i = 0; i < w.basement; ++i) storey(plat::sformat("B%dF", i + 1));
  fresh_name(k[r].level_name, "FS");
  fresh_name(k[r].storey_name, "F");
}

// ---- spans ----

class SpanGrid : public Grid {
 public:
  Wsp* lines[2] = {};
  int count[2] = {};
  int shown = 0;   // rows of the window
  int offset = 0;  // first line shown, a multiple of 40
  int table_of(int r) const { return r < count[0] ? 0 : 1; }
  int line_of(int r) const { return r < count[0] ? r : r - count[0]; }
  Wsp& line(int r) const { return lines[table_of(r)][line_of(r)]; }

  bool editable(int r, int c) const override { return c == 0 || line_of(r) >= 1; }
  int16_t column_of(int r, int c) const override {
    constexpr int16_t at[2][2] = {{3, 10}, {19, 26}};
    return at[table_of(r)][c];
  }
  int16_t text_row(int r) const override { return static_cast<int16_t>(line_of(r) - offset + 2); }
  std::string text(int r, int c) const override {
    const Wsp& s = line(r);
    if (c == 0) return sty_editors_shown_name(s.line_name);
    return format_long(s.span_length);
  }
  bool accept(int r, int c, const char* typed, bool unchanged) override {
    Wsp& s = line(r);
    if (c == 0) return accept_name(s.line_name, sizeof s.line_name, typed, unchanged);
    const int i = line_of(r);
    return accept_length(&s.span_length, i > 0 ? &lines[table_of(r)][i - 1].span_length : nullptr, typed, unchanged,
                         lost, fresh && i > 1, kSpanRefused, &refused);
  }
  void draw_frame() override {
    draw_face(288, static_cast<int16_t>((shown + 3) * kStyEditorsCell), 3, "Ｘ通  長さ(mm)  Ｙ通  長さ(mm)");
  }
  void draw_rows() override {
    for (int t = 0; t < 2; ++t)
      for (int i = offset; i < offset + shown && i < count[t]; ++i) {
        const int r = t == 0 ? i : count[0] + i;
        draw_cell(r, 0);
        draw_cell(r, 1);
      }
  }
  void move(int code, int* r, int* c) const override {
    const int first = table_of(*r) == 0 ? 0 : count[0];
    const int last = first + count[table_of(*r)] - 1;
    if (code == fw_key::enter) {
      if (++*c >= columns) {
        *c = 0;
        if (++*r >= rows) *r = 0;
      }
    } else if (code == fw_key::up) {
      if (*r > first) --*r;
    } else if (code == fw_key::down) {
      if (*r < last) ++*r;
    }
  }
  bool show(int r) override {
    const int i = line_of(r);
    if (i >= offset && i < offset + kSpanRows) return false;
    offset = i - i % kSpanRows;
    draw();
    return true;
  }
  bool click(const FwEvent& ev, int* r, int* c) const override {
    const int t = ev.x >= 144 ? 1 : 0;
    const int col = t == 1 ? (ev.x >= 200 ? 1 : 0) : (ev.x > 71 ? 1 : 0);
    const int i = shown + offset - ev.y / kStyEditorsCell;
    if (i < offset || i >= offset + shown || i >= count[t]) return false;
    if (i == 0 && col == 1) return false;
    *r = t == 0 ? i : count[0] + i;
    *c = col;
    return true;
  }
};

void build_lines(Wsp* s, int count, char axis) {
  for (int i = 0; i < count; ++i) {
    const std::string name = plat::sformat("%c%-4d", axis, i + 1);
    std::memcpy(s[i].line_name, name.data(), std::min(name.size(), sizeof s[i].line_name - 1));
    s[i].span_length = i == 0 ? 0 : kFreshSpan;
  }
}

// ---- hanging distances ----

class HangGrid : public RowGrid<Wkouzsn> {
 public:
  HangGrid() { header = "  梁階    柱階  さがり距離(mm)X Y"; }
  bool editable(int r, int c) const override { return c >= 2 && r <= rows - 2; }
  std::string value_text(const Wkouzsn& w, int v) const override { return format_long(v == 0 ? w.hang_x : w.hang_y); }
  bool accept(int r, int c, const char* typed, bool unchanged) override {
    int32_t& field = c == 2 ? rec[r].hang_x : rec[r].hang_y;
    if (unchanged) return false;
    long v = 0;
    if (!typed_whole(typed, lost, &v)) {
      refused = kHangRefused;
      return false;
    }
    if (v < INT32_MIN || v > INT32_MAX || v == field) return false;
    field = static_cast<int32_t>(v);
    return true;
  }
};

// ---- inflection points ----

class RatioGrid : public RowGrid<HanI> {
 public:
  RatioGrid() {
    header = "  梁階    柱階    反曲点高比(X,Y)";
    field_width = 7;
  }
  bool editable(int r, int c) const override { return c >= 2 && r >= 1 && r <= rows - 2; }
  std::string value_text(const HanI& w, int v) const override {
    return plat::sformat("%7.3f", static_cast<double>(w.HAN[v]));
  }
  bool accept(int r, int c, const char* typed, bool unchanged) override {
    float& field = rec[r].HAN[c - 2];
    if (unchanged) return false;
    const double v = !lost && lin_number_text(typed, true) ? std::strtod(typed, nullptr) : 0.0;
    if (!(v >= kMinRatio && v <= kMaxRatio)) {
      refused = kRatioRefused;
      return false;
    }
    if (static_cast<float>(v) == field) return false;
    field = static_cast<float>(v);
    return true;
  }
  bool click(const FwEvent& ev, int* r, int* c) const override {
    if (ev.y < 2 * kStyEditorsCell || ev.y > rows * kStyEditorsCell) return false;
    *r = rows - ev.y / kStyEditorsCell;
    *c = ev.x <= 211 ? 2 : 3;
    return true;
  }
};

// ---- output storeys ----

class OutputGrid : public Grid {
 public:
  Wekst* e = nullptr;
  int table_rows = 0;  // WEKST rows; the editor shows all but the last
  int above = 0, penthouse = 0;
  bool editable(int, int) const override { return true; }
  int16_t column_of(int, int) const override { return 31; }
  // The group's last digit: the field is one cell wide.
  std::string text(int r, int) const override { return plat::sformat("%2d", e[r].group).substr(1); }
  bool accept(int r, int, const char* typed, bool unchanged) override {
    if (unchanged) return false;
    long v = 0;
    if (!typed_whole(typed, lost, &v) || v < 0) {
      refused = kGroupRefused;
      return false;
    }
    if (v == e[r].group) return false;
    e[r].group = static_cast<int16_t>(v);
    return true;
  }
  void draw_frame() override {
    draw_face(400, static_cast<int16_t>(table_rows * kStyEditorsCell + 48), 1, "  梁階    柱階    階高(mm)  属性");
  }
  void draw_rows() override {
    for (int r = 0; r < rows; ++r) {
      const Wekst& w = e[r];
      const int16_t row = text_row(r);
      fw_set_colour(kStyEditorsInk);
      fw_set_bkcolour(kStyEditorsFace);
      fw_cell_text(4, row, sty_editors_shown_name(w.level_name).c_str());
      const bool ground = r == penthouse + above;
      fw_set_colour(ground ? kGroundColour : (penthouse > 0 && r == penthouse) ? kPenthouseColour : kLevelColour);
      fw_cell_text(9, row, plat::sformat("---------------------------%s", ground ? "GL" : " ").c_str());
      if (r >= 1) {
        // Between this level's line and the one above: half a text row higher.
        fw_set_colour(kStyEditorsInk);
        const int16_t at[2] = {11, row};
        int16_t p[2];
        fw_cell_to_pixel(kStyEditorsSlot, at, p);
        fw_text(p[0], static_cast<int16_t>(p[1] + kStyEditorsCell / 2), sty_editors_shown_name(w.storey_name).c_str());
        fw_text(static_cast<int16_t>(p[0] + 8 * 8), static_cast<int16_t>(p[1] + kStyEditorsCell / 2),
                format_long(w.storey_height).c_str());
      }
      fw_set_colour(kStyEditorsInk);
      fw_cell_text(30, row, plat::sformat("%2d", w.group).c_str());
    }
  }
  void move(int code, int* r, int*) const override {
    if (code == fw_key::enter || code == fw_key::down)
      *r = *r + 1 >= rows ? 0 : *r + 1;
    else if (code == fw_key::up)
      *r = *r == 0 ? rows - 1 : *r - 1;
  }
};

// The hanging-distance and inflection-point editors: the table built first when it is empty,
// edited at the fixed place and written back.
template <typename T, typename G>
int16_t edit_row_table(int16_t table, int16_t (*init)(), const char* message) {
  if (wfc_rcnt(table) == 0 && init() != 0) return -1;
  int32_t count = 0;
  T* rows = sty_editors_load_rows<T>(table, &count, message);
  if (!rows) return -1;
  G g;
  g.rec = rows;
  g.rows = count;
  g.waiting_redraws = true;
  const int16_t kept = open_editor(kPlace, kPlace, g.width, static_cast<int16_t>((count + 3) * kStyEditorsCell), kStoreyTitle);
  run_grid(g);
  close_editor(kept);
  wfc_writ(table, 0, count, rows);
  iifree(rows);
  return 0;
}

int32_t sum_spans(const Wsp* s, int count) {
  int64_t sum = 0;
  for (int i = 0; i < count; ++i) sum += s[i].span_length;
  return static_cast<int32_t>(sum);
}

}  // namespace

int16_t sty_edit_wkai() {
  const StoreyCounts counts = storey_counts(read_scale());
  int32_t count = wfc_rcnt(F_WKAI);
  const bool existed = count > 0;
  if (!existed) count = counts.rows();
  Wkai* k = existed ? sty_editors_load_rows<Wkai>(F_WKAI, &count, "wkai malloc error") : alloc_rows<Wkai>(count);
  if (!k) {
    if (!existed) ses_report_error("wkai malloc error");
    return -1;
  }
  if (!existed) build_storeys(counts, k);

  StoreyGrid g;
  g.rec = k;
  g.rows = count;
  g.fresh = !existed;
  const int16_t kept = open_editor(-1, -1, 432, static_cast<int16_t>((count + 3) * kStyEditorsCell), kStoreyTitle);
  run_grid(g);
  if (existed) grd_story_sums(k);
  close_editor(kept);
  wfc_writ(F_WKAI, 0, count, k);
  iifree(k);
  if (!existed) grd_reset_heights();
  sty_init_wekst();
  sty_init_wkouzsn();
  if (existed) slb_refit_all();
  return 0;
}

int16_t sty_edit_spans() {
  const Wkibo w = read_scale();
  const bool existed = wfc_rcnt(F_WSPY) > 0;
  SpanGrid g;
  const int16_t tables[2] = {F_WSPX, F_WSPY};
  const char* messages[2] = {"wspx malloc error", "wspy malloc error"};
  const int fresh_counts[2] = {clamp_count(w.spans_x + 1), clamp_count(w.spans_y + 1)};
  for (int t = 0; t < 2; ++t) {
    int32_t count = wfc_rcnt(tables[t]);
    const bool have = count > 0;
    if (!have) count = fresh_counts[t];
    g.lines[t] = have ? sty_editors_load_rows<Wsp>(tables[t], &count, messages[t]) : alloc_rows<Wsp>(count);
    if (!g.lines[t]) {
      if (!have) ses_report_error(messages[t]);
      iifree(g.lines[0]);
      return -1;
    }
    if (!have) build_lines(g.lines[t], count, t == 0 ? 'X' : 'Y');
    g.count[t] = count;
  }
  const int m = (g.count[0] > g.count[1] ? g.count[0] : g.count[1]) - 1;
  g.shown = m + 1 < kSpanRows ? m + 1 : kSpanRows;
  g.rows = g.count[0] + g.count[1];
  g.columns = 2;
  g.fresh = !existed;
  g.redraws_others = false;
  const int16_t kept = open_editor(-1, -1, 288, static_cast<int16_t>((g.shown + 3) * kStyEditorsCell), kSpanTitle);
  run_grid(g);
  if (existed) grd_span_sums(g.lines[0], g.lines[1]);
  close_editor(kept);
  Rcnt& rc = ses_model().rcnt;
  wfc_writ(F_WSPX, 0, g.count[0], g.lines[0]);
  rc.length_x = sum_spans(g.lines[0], g.count[0]);
  wfc_writ(F_WSPY, 0, g.count[1], g.lines[1]);
  rc.length_y = sum_spans(g.lines[1], g.count[1]);
  iifree(g.lines[0]);
  iifree(g.lines[1]);
  if (existed)
    slb_refit_all();
  else
    grd_reset_spans();
  return 0;
}

int16_t sty_edit_wkouzsn() { return edit_row_table<Wkouzsn, HangGrid>(F_WKOUZSN, sty_init_wkouzsn, "wkzs malloc error"); }

int16_t sty_edit_han_i() { return edit_row_table<HanI, RatioGrid>(F_HAN_I, sty_init_han_i, "wkhh malloc error"); }

int16_t sty_edit_wekst() {
  if (wfc_rcnt(F_WEKST) <= 0) return -1;
  int32_t count = 0;
  Wekst* e = sty_editors_load_rows<Wekst>(F_WEKST, &count, "weks malloc error");
  if (!e) return -1;
  const Wkibo w = read_scale();
  OutputGrid g;
  g.e = e;
  g.table_rows = count;
  g.rows = count - 1 > 0 ? count - 1 : 1;
  g.columns = 1;
  g.field_width = 1;
  g.redraws_others = false;
  g.above = w.above;
  g.penthouse = w.penthouse;
  const int16_t kept = open_editor(kPlace, kPlace, 400, static_cast<int16_t>(count * kStyEditorsCell + 48), kStoreyTitle);
  run_grid(g);
  sty_store_wekst(e, count);
  close_editor(kept);
  return 0;
}

int16_t sty_init_wkouzsn() {
  int32_t rows = 0;
  Wkai* k = sty_editors_load_rows<Wkai>(F_WKAI, &rows, "wkai malloc error");
  if (!k) return -1;
  Wkouzsn* z = alloc_rows<Wkouzsn>(rows);
  if (!z) {
    iifree(k);
    ses_report_error("wkzs malloc error");
    return -1;
  }
  int32_t old = wfc_rcnt(F_WKOUZSN);
  if (old > rows) old = rows;
  if (old > 0 && wfc_rsize(F_WKOUZSN) == static_cast<int32_t>(sizeof(Wkouzsn))) wfc_read(F_WKOUZSN, 0, old, z);
  wfc_del(F_WKOUZSN);
  for (int32_t i = 0; i < rows; ++i) {
    std::memcpy(z[i].level_name, k[i].level_name, sizeof z[i].level_name);
    std::memcpy(z[i].storey_name, k[i].storey_name, sizeof z[i].storey_name);
  }
  if (rows > 0) wfc_writ(F_WKOUZSN, 0, rows, z);
  iifree(z);
  iifree(k);
  return sty_init_han_i();
}

int16_t sty_init_han_i() {
  int32_t rows = 0, old = 0;
  Wkai* k = sty_editors_load_rows<Wkai>(F_WKAI, &rows, "wkai malloc error");
  if (!k) return -1;
  HanI* before = sty_editors_load_rows<HanI>(F_HAN_I, &old, "wkhh malloc error");
  HanI* h = before ? alloc_rows<HanI>(rows) : nullptr;
  if (!h) {
    if (before) ses_report_error("wkhh malloc error");
    iifree(before);
    iifree(k);
    return -1;
  }
  wfc_del(F_HAN_I);
  for (int32_t i = 0; i < rows; ++i) {
    HanI& r = h[i];
    std::memcpy(r.level_name, k[i].level_name, sizeof r.level_name);
    std::memcpy(r.storey_name, k[i].storey_name, sizeof r.storey_name);
    r.HAN[0] = r.HAN[1] = kFreshRatio;
    for (int32_t j = 0; j < old; ++j)
      if (std::strncmp(before[j].storey_name, k[i].storey_name, sizeof r.storey_name) == 0) {
        r.HAN[0] = before[j].HAN[0];
        r.HAN[1] = before[j].HAN[1];
        break;
      }
    r.level_name[kStyEditorsNameBytes] = 0;
    r.storey_name[kStyEditorsNameBytes] = 0;
  }
  if (rows > 0) wfc_writ(F_HAN_I, 0, rows, h);
  iifree(h);
  iifree(before);
  iifree(k);
  return 0;
}

int16_t sty_init_wekst() {
  if (wfc_rcnt(F_WKAI) <= 0) return -1;
  int32_t rows = 0;
  Wkai* k = sty_editors_load_rows<Wkai>(F_WKAI, &rows, "wkai malloc error");
  if (!k) return -1;
  Wekst* e = alloc_rows<Wekst>(rows);
  if (!e) {
    iifree(k);
    ses_report_error("weks malloc error");
    return -1;
  }
  for (int32_t i = 0; i < rows; ++i) {
    std::memcpy(e[i].level_name, k[i].level_name, sizeof e[i].level_name);
    std::memcpy(e[i].storey_name, k[i].storey_name, sizeof e[i].storey_name);
    e[i].storey_height = k[i].storey_height;
    e[i].group = 0;
  }
  iifree(k);
  // Rows of a taller building before a level was deleted must not stay behind the new ones.
  wfc_del(F_WEKST);
  return sty_store_wekst(e, rows);
}

int16_t sty_store_wekst(Wekst* rows, int32_t count) {
  const Wkibo w = read_scale();
  const int n = w.above, b = w.basement, p = w.penthouse;
  int levels = n + b + p + 1;
  if (levels > count) levels = count;  // the rows the table holds, whatever the counts say
  int16_t c = 0;
  int16_t counted_above = 0, counted_below = 0, counted_penthouse = 0;
  for (int i = 0; i < levels; ++i) {
    Wekst& r = rows[levels - 1 - i];
    r.output_storey = c;
    if (levels - 1 - i == 0) {
      const Wekst* below = levels > 1 ? &rows[1] : nullptr;
      if (below && r.group != 0 && r.group == below->group)
        r.level_position = below->level_position;
      else
        r.level_position = static_cast<int16_t>(p > 0 ? 2 : n > 0 ? 1 : -1);
      continue;
    }
    const Wekst& up = rows[levels - 2 - i];
    if (r.group != 0 && r.group == up.group) continue;  // one output storey with the row above
    if (i < b)
      ++counted_below;
    else if (i < b + n)
      ++counted_above;
    else if (i < b + n + p)
      ++counted_penthouse;
    r.level_position = static_cast<int16_t>(i < b ? -1 : i <= b + n ? 1 : 2);
    ++c;
  }
  if (n + p >= 0 && n + p < count) rows[n + p].level_position = 0;

  Webase base{};
  if (wfc_rcnt(F_WEBASE) > 0) wfc_read(F_WEBASE, 0, 1, &base);
  base.above = counted_above;
  base.basement = counted_below;
  base.penthouse = counted_penthouse;
  wfc_writ(F_WEBASE, 0, 1, &base);
  if (count > 0) wfc_writ(F_WEKST, 0, count, rows);
  iifree(rows);
  return 0;
}
