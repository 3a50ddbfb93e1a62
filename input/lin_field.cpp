// Text entry field: a line of character cells edited in place, with a block cursor,
// overtyping from the left, clipboard copy and paste, and, for an integer, a value changed by
// dragging the mouse up or down.
#include "input/lin_field.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/clipboard.h"
#include "common/platform/text.h"
#include "input/scr_screen.h"

namespace {

constexpr int kMaxWidth = 49;      // cells of the edit line at most
constexpr int kClipRead = 512;     // bytes of clipboard text looked at for a paste
constexpr int kLinFieldRedrawnWindows = 8;  // a repaint redraws windows 0 to 7
constexpr char kNoClipText[] = "クリップボードに文字列がありません";

bool g_lost = false;  // what lin_field_lost_input tells of the last field

// The ASCII character of a full-width digit, point, sign or blank (lead, trail); 0 for any
// other double-byte character.
char narrow_char(uint8_t lead, uint8_t trail) {
  if (lead == 0x82 && trail >= 0x4F && trail <= 0x58) return static_cast<char>('0' + (trail - 0x4F));
  if (lead != 0x81) return 0;
  switch (trail) {
    case 0x40: return ' ';
    case 0x44: return '.';
    case 0x7B: return '+';
    case 0x7C: return '-';
    default: return 0;
  }
}

// A lead byte that a character event may bring: the mapped keys (240 to 243) lie above the
// leads of the characters typed.
bool typed_lead(uint8_t k) { return plat::sjis_lead(k) && k < 0xF0; }

namespace key {
constexpr uint8_t ctrl_c = 3;
constexpr uint8_t backspace = 8;
constexpr uint8_t ctrl_v = 22;
constexpr uint8_t first_printable = 32;
constexpr uint8_t last_printable = 126;
}  // namespace key

bool ends_field(uint8_t k) {
  return k == fw_key::enter || k == fw_key::del || k == fw_key::escape || k == fw_key::up || k == fw_key::down;
}

// Blanks, signs and digits only, up to the width or the end of the text.
bool is_integer(const char* text, int width) {
  for (int i = 0; i < width && text[i]; ++i) {
    const char c = text[i];
    if (c != ' ' && c != '+' && c != '-' && (c < '0' || c > '9')) return false;
  }
  return true;
}

struct Field {
  int16_t column, row;
  char* text;
  int width;
  int16_t colour, background;
  int16_t slot;
  char line[kMaxWidth + 1];
  int cursor = 0;
  bool typed = false;
  bool at_end = false;   // a character was typed into the last cell and the cursor stayed there
  uint8_t lead = 0;      // the lead byte of a double-byte character typed, until its trail
  bool integer = false;
  int16_t box[4] = {};  // left, bottom, right, top in framework pixels

  void draw(int16_t col, const char* s, bool inverted) const {
    fw_set_colour(inverted ? background : colour);
    fw_set_bkcolour(inverted ? colour : background);
    fw_cell_text(col, row, s);
  }
  // The whole edit line, the cells after a NUL (a short paste) as blanks.
  void draw_line() const {
    std::string cells(line, strnlen(line, static_cast<size_t>(width)));
    cells.resize(static_cast<size_t>(width), ' ');
    draw(column, cells.c_str(), false);
  }
  void draw_cell(int at, bool inverted) const {
    const char one[2] = {line[at] ? line[at] : ' ', 0};
    draw(static_cast<int16_t>(column + at), one, inverted);
  }
  bool in_box(const FwEvent& ev) const {
    return ev.x >= box[0] && ev.x <= box[2] && ev.y >= box[1] && ev.y <= box[3];
  }

  // The desktop clipboard's text into the edit line, its full-width digits as digits: cut
  // before a double-byte character that would cross the width (the input lost), the cells
  // after a cut filled with blanks. False when the clipboard holds no text (a box says so).
  bool paste() {
    const std::optional<std::string> got = plat::desktop_clipboard_text();
    if (!got) {
      fw_notify(kNoClipText);
      fw_select_slot(slot);
      return false;
    }
    std::string clip = lin_narrow_digits(*got);
    clip.resize(strnlen(clip.c_str(), std::min<size_t>(clip.size(), kClipRead)));
    const size_t len = clip.size();
    if (len <= static_cast<size_t>(width)) {
      std::memcpy(line, clip.data(), len);
      if (len < static_cast<size_t>(width)) line[len] = 0;
    } else {
      g_lost = true;
      const size_t keep = plat::sjis_cut_len(clip, static_cast<size_t>(width));
      std::memcpy(line, clip.data(), keep);
      std::memset(line + keep, ' ', static_cast<size_t>(width) - keep);
    }
    return true;
  }

  // The integer drag: up adds one, down takes one, a sideways move goes on the same way.
  void drag(FwEvent* ev) {
    long value = std::strtol(text, nullptr, 10);
    fw_capture(1, slot);
    int16_t last_y = ev->y;
    bool up = true;
    while (fw_wait_event(ev) != ev_left_up) {
      if (ev->code != ev_move) continue;
      if (ev->y > last_y) {
        up = true;
        last_y = ev->y;
      } else if (ev->y < last_y) {
        up = false;
        last_y = ev->y;
      }
      value += up ? 1 : -1;
      char shown[32];
      std::snprintf(shown, sizeof shown, "%*ld", width, value);
      shown[width] = 0;
      std::strcpy(text, shown);
      draw(column, text, true);
    }
    fw_capture(0, slot);
  }

  // Ends the field with code; Escape leaves the text as it was, whatever was typed.
  int16_t finish(int16_t code) {
    draw(column, line, false);
    if (code == fw_key::escape) {
      typed = false;
      g_lost = false;
    }
    if (typed) {
      std::memset(text, ' ', static_cast<size_t>(width));
      const int n = cursor + 1;
      int i = 0;
      for (; i < n && line[i]; ++i) text[i] = line[i];
      for (; i < n; ++i) text[i] = 0;
      text[width] = 0;
      // The part kept never ends in half of a double-byte character.
      const size_t kept = strnlen(text, static_cast<size_t>(n));
      size_t at = 0;
      while (at < kept && !(plat::sjis_lead(static_cast<unsigned char>(text[at])) && at + 1 == kept))
        at += plat::sjis_lead(static_cast<unsigned char>(text[at])) ? 2 : 1;
      if (at + 1 == kept && plat::sjis_lead(static_cast<unsigned char>(text[at]))) text[at] = ' ';
    }
    draw(column, text, false);
    return code;
  }
};

}  // namespace

int16_t lin_edit_field(int16_t column, int16_t row, char* text, int16_t width, int16_t colour, int16_t background,
                       FwEvent* ev) {
  g_lost = false;
  Field f;
  f.column = column;
  f.row = row;
  f.text = text;
  f.width = width < 1 ? 1 : (width > kMaxWidth ? kMaxWidth : width);
  f.colour = colour;
  f.background = background;
  f.slot = fw_current_slot();
  f.integer = is_integer(text, f.width);
  if (f.integer) {
    const int16_t from[2] = {column, row};
    const int16_t to[2] = {static_cast<int16_t>(column + f.width), static_cast<int16_t>(row - 1)};
    fw_cell_to_pixel(f.slot, from, f.box);
    fw_cell_to_pixel(f.slot, to, f.box + 2);
  }
  std::memset(f.line, ' ', static_cast<size_t>(f.width));
  f.line[f.width] = 0;
  text[f.width] = 0;
  f.draw(column, text, false);
  f.line[0] = text[0];

  for (;;) {
    f.draw_cell(f.cursor, true);
    int code;
    for (;;) {  // until an event that the field acts on
      code = fw_get_event(ev);
      if (code == ev_double_click && f.integer && ev->slot == f.slot && f.in_box(*ev)) {
        f.drag(ev);
        continue;
      }
      if (code == ev_key || code == ev_left_down || code == ev_right_down || code == ev_close ||
          code == ev_double_click || code == ev_paint)
        break;
    }
    if (code == ev_left_down || code == ev_right_down || code == ev_close || code == ev_double_click)
      return f.finish(static_cast<int16_t>(code));
    if (code == ev_paint) {
      for (int16_t n = 0; n < kLinFieldRedrawnWindows; ++n) scr_redraw_window(n);
      fw_select_slot(f.slot);
      if (!scr_redraw_window(static_cast<int16_t>(ev->slot))) return ev_paint;
      fw_select_slot(f.slot);
      continue;
    }
    uint8_t k = ev->key;
    if (f.lead) {
      // The trail of a double-byte character: a full-width digit, point, sign or blank is
      // taken as its ASCII character; another cannot be shown in the cells and is lost.
      k = static_cast<uint8_t>(narrow_char(f.lead, k));
      f.lead = 0;
      if (k == 0) {
        g_lost = true;
        continue;
      }
    } else if (typed_lead(k)) {
      f.lead = k;
      continue;
    }
    if (ends_field(k)) {
      fw_drop_key_char();  // Escape's character would end the window below as well
      return f.finish(k);
    }
    const int last = f.width - 1;
    if (k >= key::first_printable && k <= key::last_printable) {
      if (f.at_end) {
        g_lost = true;  // past the last cell: the field holds no more
        continue;
      }
      f.line[f.cursor] = static_cast<char>(k);
      if (!f.typed) {
        // Typing replaces the whole value: the old text's cells after the cursor go blank
        // now, so the field never shows a tail it will not keep.
        f.typed = true;
        f.draw_line();
      }
      if (f.cursor < last) {
        f.draw_cell(f.cursor, false);
        ++f.cursor;
      } else {
        f.at_end = true;
      }
    } else if (k == key::backspace || k == fw_key::left) {
      if (k == key::backspace) f.line[f.cursor] = ' ';
      f.at_end = false;
      if (f.cursor > 0) {
        --f.cursor;
        f.draw_cell(f.cursor + 1, false);
      }
    } else if (k == fw_key::right) {
      if (f.cursor < last) {
        ++f.cursor;
        f.draw_cell(f.cursor - 1, false);
      }
    } else if (k == key::ctrl_c) {
      plat::desktop_clipboard_set_text(std::string_view(text, strnlen(text, static_cast<size_t>(f.width))));
    } else if (k == key::ctrl_v) {
      if (f.paste()) {
        f.typed = true;
        f.draw_line();
        f.cursor = last;
        f.at_end = true;
      }
    }
  }
}

bool lin_field_lost_input() { return g_lost; }

bool lin_number_text(std::string_view text, bool fraction) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && text[i] == ' ') ++i;
  if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
  size_t digits = 0;
  bool point = false;
  for (; i < n && text[i] != ' '; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      ++digits;
    } else if (text[i] == '.' && fraction && !point) {
      point = true;
    } else {
      return false;
    }
  }
  while (i < n && text[i] == ' ') ++i;
  return digits > 0 && i == n;
}

std::string lin_narrow_digits(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const size_t len = plat::sjis_char_len(text, i);
    const char narrow = len == 2 ? narrow_char(static_cast<uint8_t>(text[i]), static_cast<uint8_t>(text[i + 1])) : 0;
    if (narrow)
      out += narrow;
    else
      out.append(text.substr(i, len));
    i += len;
  }
  return out;
}
