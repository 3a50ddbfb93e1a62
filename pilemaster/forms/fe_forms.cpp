// Field and form engine: the table and list editors, the two line editors, the full-width
// entry and the button prompt.
#include "pilemaster/forms/fe_forms.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"

namespace {

// Key codes and events the editors act on.
constexpr int kBackSpace = 8, kEnter = 13, kEsc = 27, kF1 = 224, kF4 = 227, kF5 = 228, kF8 = 231, kF9 = 144,
              kF10 = 145, kLeft = 240, kRight = 241, kUp = 242, kDown = 243;
constexpr int kPressLeft = 3, kPressMiddle = 4, kPressRight = 5, kReleaseRight = -5;
constexpr int kByteSingle = 0, kByteLead = 1, kByteTrail = 2;

struct FeState {
  FeFieldCheck field_check = nullptr;
  FeListCheck list_check = nullptr;
  bool typed = false;
  FormHead* list_head = nullptr;  // the list fe_edit_list edits, for fe_draw_list
  ListColumn* list_columns = nullptr;
  uint8_t classes[kFeText] = {};  // byte classes of the field being edited
};
FeState g_fe;

bool is_sjis_lead(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

void text_at(int x, int y, const char* text, int fg, int bg) {
  xw_set_fg(fg);
  xw_set_bg(bg);
  xw_text(0, x, y, text);
}

// The n bytes of s at pixel (x, y).
void bytes_at(int x, int y, const char* s, int n, int fg, int bg) {
  text_at(x, y, std::string(s, static_cast<size_t>(n)).c_str(), fg, bg);
}

// Typed bytes from 0x80 up share their code bytes with the function and cursor keys, so the
// editors sort them out first. A double-byte character comes as its lead byte, then its
// trail byte, each reported twice.
enum class Typed { kKey, kNothing, kDouble };
struct DoubleByte {
  int lead = -1;  // a lead byte waiting for its trail byte
  int trail = 0;
  // What an event is: a key for the editor (kKey), part of a character or a byte the editor
  // takes no notice of (kNothing), or the trail byte that completes lead (kDouble).
  Typed take(int code, uint8_t k) {
    const bool text = xw_key_is_text_byte();
    if (code == -1) return text ? Typed::kNothing : Typed::kKey;
    if (code != 1) {
      lead = -1;
      return Typed::kKey;
    }
    if (lead >= 0) {
      const bool is_trail = text ? k >= 0x80 && k <= 0xFC : k >= 0x40 && k <= 0x7E;
      if (is_trail) {
        trail = k;
        return Typed::kDouble;
      }
      lead = -1;
    }
    if (!text) return Typed::kKey;
    if (is_sjis_lead(k)) lead = k;
    return Typed::kNothing;
  }
};

bool ends_field(int k) { return (k >= kF1 && k <= kF4) || k == kF8 || k == kF9 || k == kF10; }
bool second_report_ends(int k) { return k == kEnter || k == kEsc || k == kUp || k == kDown; }

// Waits for a key event or one of the accepted button events.
int next_event(bool right_release, uint8_t* key, int* ex, int* ey, int* ew) {
  for (;;) {
    const int code = xw_next_event(key, ex, ey, ew);
    if (code == 1 || code == -1 || code == kPressLeft || code == kPressMiddle || code == kPressRight ||
        (right_release && code == kReleaseRight))
      return code;
  }
}

void report(int* out_x, int* out_y, int* out_window, int ex, int ey, int ew) {
  if (out_x) *out_x = ex;
  if (out_y) *out_y = ey;
  if (out_window) *out_window = ew;
}

// Ends an edit: redraws the line, reports where the last event was and, when something was
// typed, makes the whole edit line (typed text and blanks after it) the value.
int finish_edit(int x, int y, int width, int fg, int bg, const char* line, char* value, int* out_x,
                int* out_y, int* out_window, int ex, int ey, int ew, int result) {
  text_at(x, y, line, fg, bg);
  report(out_x, out_y, out_window, ex, ey, ew);
  if (g_fe.typed) std::memcpy(value, line, static_cast<size_t>(width) + 1);
  text_at(x, y, value, fg, bg);
  return result;
}

void compute_classes(const char* line, int width) {
  for (int i = 0; i < width; ++i) {
    const auto c = static_cast<uint8_t>(line[i]);
    if (is_sjis_lead(c) && i + 1 < width) {
      g_fe.classes[i] = kByteLead;
      g_fe.classes[i + 1] = kByteTrail;
      ++i;
    } else {
      g_fe.classes[i] = kByteSingle;
    }
  }
}

int clamp_width(int width) { return std::clamp(width, 1, kFeText - 1); }

// The full-width editor's line made blank and drawn so: what is typed first into a field that
// no key has touched yet replaces the whole value, as in the single-byte editor, rather than
// leaving the old value's tail (or the dashes of an empty name) beside it on screen and in
// the value. Once the cursor was moved or a character deleted, typing edits in place.
void start_over(char* line, int width, int x, int y, int fg, int bg) {
  std::memset(line, ' ', static_cast<size_t>(width));
  line[width] = '\0';
  compute_classes(line, width);
  text_at(x, y, line, fg, bg);
}

// The cells a value text covers when drawn: its field's width, or more for a wider text.
int covered_cells(const char* value, int width) {
  return std::max(static_cast<int>(std::strlen(value)), std::max(width, 0));
}

// Draws a value text after its edit. A text wider than its field covers the cells after it:
// the cells the text covered before the edit are blanked first, so that a shorter text
// leaves no character of the longer one behind.
void redraw_value(int x, int y, int covered, const char* value, int fg, int bg) {
  text_at(x, y, std::string(static_cast<size_t>(covered), ' ').c_str(), fg, bg);
  text_at(x, y, value, fg, bg);
}

// The editor of one field, by its format.
int edit_value(const char* format, int x, int y, int width, int fg, int bg, int* ex, int* ey, int* ew, char* value) {
  if (std::strncmp(format, "%s", 2) == 0) return fe_edit_wide(x, y, width, fg, bg, ex, ey, ew, value);
  return fe_edit_field(x, y, width, fg, bg, ex, ey, ew, value);
}

}  // namespace

int fe_set_after_edit(FeFieldCheck check) {
  g_fe.field_check = check;
  return 0;
}

int fe_set_after_edit_list(FeListCheck check) {
  g_fe.list_check = check;
  return 0;
}

bool fe_typed() { return g_fe.typed; }

int fe_edit_field(int x, int y, int width, int fg, int bg, int* out_x, int* out_y, int* out_window, char* value) {
  width = clamp_width(width);
  char line[kFeText];
  std::memset(line, ' ', static_cast<size_t>(width));
  line[width] = '\0';
  value[width] = '\0';
  text_at(x, y, value, fg, bg);
  g_fe.typed = false;
  int pos = 0, result = 0, ex = -1, ey = -1, ew = 0;
  bool first = true;
  DoubleByte typed_char;
  for (;;) {
    const char shown = first ? (value[0] ? value[0] : ' ') : line[pos];
    first = false;
    bytes_at(x + 8 * pos, y, &shown, 1, bg, fg);
    uint8_t k = 0;
    const int code = next_event(true, &k, &ex, &ey, &ew);
    // A single-byte field takes no double-byte character, neither byte of it.
    const Typed t = typed_char.take(code, k);
    if (t == Typed::kDouble) typed_char.lead = -1;
    if (t != Typed::kKey) continue;
    if (code == 1) {
      if (k >= 32 && k <= 126) {
        line[pos] = static_cast<char>(k);
        if (!g_fe.typed) {
          // Typing replaces the whole value: the old value's cells after the cursor go blank
          // now, so the field never shows a tail it will not keep.
          g_fe.typed = true;
          text_at(x, y, line, fg, bg);
        }
        if (pos < width - 1) {
          bytes_at(x + 8 * pos, y, &line[pos], 1, fg, bg);
          ++pos;
        }
      } else if (k == kBackSpace) {
        line[pos] = ' ';
        if (pos > 0) {
          bytes_at(x + 8 * pos, y, &line[pos], 1, fg, bg);
          --pos;
        }
      } else if (k == kLeft) {
        if (pos > 0) {
          bytes_at(x + 8 * pos, y, &line[pos], 1, fg, bg);
          --pos;
        }
      } else if (k == kRight) {
        if (pos < width - 1) {
          bytes_at(x + 8 * pos, y, &line[pos], 1, fg, bg);
          ++pos;
        }
      } else if (ends_field(k)) {
        result = k;
        break;
      }
    } else if (code == -1) {
      if (second_report_ends(k)) {
        result = k;
        break;
      }
    } else {
      result = code;
      break;
    }
  }
  return finish_edit(x, y, width, fg, bg, line, value, out_x, out_y, out_window, ex, ey, ew, result);
}

int fe_edit_wide(int x, int y, int width, int fg, int bg, int* out_x, int* out_y, int* out_window, char* value) {
  width = clamp_width(width);
  value[width] = '\0';
  char line[kFeText];
  const size_t len = std::strlen(value);
  std::memcpy(line, value, len);
  std::memset(line + len, ' ', static_cast<size_t>(width) - len);
  line[width] = '\0';
  compute_classes(line, width);
  text_at(x, y, line, fg, bg);
  g_fe.typed = false;
  int pos = 0, result = 0, ex = -1, ey = -1, ew = 0;
  bool touched = false;  // a key moved the cursor or changed the line
  auto char_len = [&](int p) { return g_fe.classes[p] == kByteLead ? 2 : 1; };
  auto typing = [&] {
    if (!touched) start_over(line, width, x, y, fg, bg);
    touched = true;
  };
  DoubleByte typed_char;
  for (;;) {
    bytes_at(x + 8 * pos, y, &line[pos], char_len(pos), bg, fg);
    uint8_t k = 0;
    const int code = next_event(false, &k, &ex, &ey, &ew);
    const Typed t = typed_char.take(code, k);
    if (t == Typed::kDouble) {
      // A double-byte character at the cursor when both bytes fit in the field; a character
      // whose lead byte its trail byte lands on loses its trail byte to a blank.
      if (pos + 1 < width) {
        typing();
        if (g_fe.classes[pos + 1] == kByteLead) line[pos + 2] = ' ';
        line[pos] = static_cast<char>(typed_char.lead);
        line[pos + 1] = static_cast<char>(typed_char.trail);
        compute_classes(line, width);
        g_fe.typed = true;
        text_at(x + 8 * pos, y, line + pos, fg, bg);
        if (pos + 2 < width) pos += 2;
      }
      typed_char.lead = -1;
      continue;
    }
    if (t == Typed::kNothing) continue;
    if (code == -1 && k == kF5) {
      // Full-width entry at the cursor; editing goes on.
      char text[kFeText] = {};
      fe_wide_entry(x / 8 + pos, y / 16, width - pos, text);
      const int n = static_cast<int>(std::strlen(text));
      if (n > 0) typing();
      std::memcpy(line + pos, text, static_cast<size_t>(n));
      text_at(x + 8 * pos, y, line + pos, fg, bg);
      compute_classes(line, width);
      g_fe.typed = true;
      pos += n;
      if (pos >= width) pos = 0;
      continue;
    }
    if (code == 1) {
      if (k >= 32 && k <= 126) {
        typing();
        const int was = char_len(pos);
        if (was == 2) {
          line[pos + 1] = ' ';  // typing over a lead byte blanks its trail byte
          g_fe.classes[pos + 1] = kByteSingle;
        }
        line[pos] = static_cast<char>(k);
        g_fe.classes[pos] = kByteSingle;
        g_fe.typed = true;
        if (pos < width - 1) {
          bytes_at(x + 8 * pos, y, &line[pos], was, fg, bg);
          ++pos;
        }
      } else if (k == kBackSpace) {
        if (pos > 0) {
          g_fe.typed = true;
          touched = true;
          const int gone = g_fe.classes[pos - 1] == kByteTrail ? 2 : 1;
          pos -= gone;
          std::memmove(line + pos, line + pos + gone, static_cast<size_t>(width - pos - gone));
          std::memset(line + width - gone, ' ', static_cast<size_t>(gone));
          text_at(x + 8 * pos, y, line + pos, fg, bg);
          compute_classes(line, width);
        }
      } else if (k == kLeft) {
        if (pos > 0) {
          touched = true;
          bytes_at(x + 8 * pos, y, &line[pos], char_len(pos), fg, bg);
          --pos;
          if (g_fe.classes[pos] == kByteTrail) --pos;
        }
      } else if (k == kRight) {
        const int step = char_len(pos);
        if (pos + step < width) {
          touched = true;
          bytes_at(x + 8 * pos, y, &line[pos], step, fg, bg);
          pos += step;
        }
      } else if (ends_field(k)) {
        result = k;
        break;
      }
    } else if (code == -1) {
      if (second_report_ends(k)) {
        result = k;
        break;
      }
    } else {
      result = code;
      break;
    }
  }
  return finish_edit(x, y, width, fg, bg, line, value, out_x, out_y, out_window, ex, ey, ew, result);
}

int fe_wide_entry(int col, int row, int max, char* out) {
  char buf[kFeText] = {};
  max = std::clamp(max, 0, kFeText - 1);
  xs_edit_wide_buffer(col, row, buf, max, 0);
  const size_t n = std::min(std::strlen(buf), static_cast<size_t>(max));
  std::memcpy(out, buf, n);
  return 1;
}

int fe_edit_table(FormHead* head, FieldRecord* fields) {
  xw_select_window(head->window);
  for (int i = 0; i < head->count; ++i) {
    const FieldRecord& f = fields[i];
    text_at(8 * f.label_col, 16 * f.label_row, f.label, head->label_fg, head->label_bg);
    text_at(8 * f.col, 16 * f.row, f.value, head->value_fg, head->value_bg);
  }
  if (head->count < 1) return head->window;
  int c = 0;
  for (;;) {
    FieldRecord& f = fields[c];
    int ex = -1, ey = -1, ew = head->window;
    const int covered = covered_cells(f.value, f.width);
    const int r = edit_value(f.format, 8 * f.col, 16 * f.row, f.width, head->value_fg, head->value_bg, &ex, &ey, &ew,
                             f.value);
    if (g_fe.field_check) g_fe.field_check(c, &f);
    redraw_value(8 * f.col, 16 * f.row, covered, f.value, head->value_fg, head->value_bg);
    if (ew != head->window) return ew;
    if (r == kEsc || r == kF10 || r == kPressRight || r == kReleaseRight) return head->window;
    if (r == kPressLeft) {
      const int row = ey / 16 + 1, cell = ex / 8;
      for (int i = 0; i < head->count; ++i)
        if (fields[i].row == row && fields[i].col <= cell && cell <= fields[i].col + fields[i].width) c = i;
    } else if (r == kEnter || r == kDown) {
      c = f.next >= 0 && f.next < head->count ? f.next : 0;
    } else if (r == kUp) {
      c = f.prev >= 0 && f.prev < head->count ? f.prev : head->count - 1;
    }
  }
}

int fe_draw_list(int first) {
  const FormHead* head = g_fe.list_head;
  if (!head) return 0;
  for (int i = 0; i < head->visible_rows; ++i) {
    const int j = first + i;
    for (int c = 0; c < head->count; ++c) {
      const ListColumn& col = g_fe.list_columns[c];
      if (j >= 0 && j < head->total_rows)
        text_at(8 * col.col, 16 * (col.row + i), col.values[j], head->value_fg, head->value_bg);
      else
        text_at(8 * col.col, 16 * (col.row + i), std::string(static_cast<size_t>(std::max(col.width, 0)), ' ').c_str(),
                head->value_fg, head->value_bg);
    }
  }
  xs_flush();
  return 0;
}

int fe_edit_list(FormHead* head, ListColumn* columns) {
  g_fe.list_head = head;
  g_fe.list_columns = columns;
  xw_select_window(head->window);
  for (int c = 0; c < head->count; ++c)
    text_at(8 * columns[c].label_col, 16 * columns[c].label_row, columns[c].label, head->label_fg, head->label_bg);
  if (head->total_rows <= 0 || head->count < 1) return 0;
  head->total_rows = std::min(head->total_rows, kFeListRows);
  fe_draw_list(0);
  int c = 0, r = 0;
  const int s = 0;  // no list of the program scrolls
  for (;;) {
    ListColumn& col = columns[c];
    int ex = -1, ey = -1, ew = head->window;
    const int width = std::min(col.width, kFeListValue - 1);
    const int covered = covered_cells(col.values[s + r], width);
    const int k = edit_value(col.format, 8 * col.col, 16 * (col.row + r), width, head->value_fg, head->value_bg, &ex,
                             &ey, &ew, col.values[s + r]);
    if (ew != head->window) return ew;
    if (g_fe.list_check) g_fe.list_check(c, s + r, &col);
    redraw_value(8 * col.col, 16 * (col.row + r), covered, col.values[s + r], head->value_fg, head->value_bg);
    const bool row_after = r + 1 < head->visible_rows && s + r + 1 < head->total_rows;
    if (k == kEsc || k == kF10 || k == kPressRight || k == kReleaseRight) return head->window;
    if (k == kPressLeft) {
      const int v = ey / 16 + 1 - columns[0].row, cell = ex / 8;
      if (v >= 0 && v < head->visible_rows)
        for (int i = 0; i < head->count; ++i)
          if (columns[i].col <= cell && cell <= columns[i].col + columns[i].width && s + v < head->total_rows) {
            c = i;
            r = v;
          }
    } else if (k == kEnter) {
      if (c + 1 < head->count) {
        ++c;
      } else if (row_after) {
        c = 0;
        ++r;
      }
    } else if (k == kUp) {
      if (r > 0) --r;
    } else if (k == kDown) {
      if (row_after) ++r;
    }
  }
}

int fe_prompt(int pressed, int x, int y, const char* text) {
  const int len = static_cast<int>(std::strlen(text));
  text_at(x, y, text, 40, pressed ? 156 : 149);
  const int xs1[] = {x - 1, x - 1, x + 8 * len}, ys1[] = {y + 1, y - 15, y - 15};
  const int xs2[] = {x + 8 * len, x + 8 * len, x - 1}, ys2[] = {y - 15, y + 1, y + 1};
  xw_set_fg(pressed ? 40 : 0);
  xs_draw_polyline(0, 3, xs1, ys1);
  xw_set_fg(pressed ? 0 : 40);
  xs_draw_polyline(0, 3, xs2, ys2);
  return 0;
}
