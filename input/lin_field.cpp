// Text entry field: a line of character cells edited in place, with a block cursor,
// overtyping from the left, clipboard copy and paste, and, for an integer, a value changed by
// dragging the mouse up or down.
#include "input/lin_field.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/text.h"
#include "input/scr_screen.h"

namespace {

constexpr int kMaxWidth = 49;      // cells of the edit line at most
constexpr int kClipRead = 512;     // bytes of clipboard text looked at for a paste
constexpr int kRedrawnWindows = 8;  // a repaint redraws windows 0 to 7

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

  // The clipboard's text into the edit line: cut before a double-byte character that would
  // cross the width, the cells after a cut filled with blanks. False when there is none.
  bool paste() {
    char clip[kClipRead + 1] = {};
    if (!fw_clipboard_text(fw_clip_mode::read, kClipRead, clip)) return false;
    const size_t len = strnlen(clip, kClipRead);
    if (len <= static_cast<size_t>(width)) {
      std::memcpy(line, clip, len);
      if (len < static_cast<size_t>(width)) line[len] = 0;
    } else {
      const size_t keep = plat::sjis_cut_len(std::string_view(clip, len), static_cast<size_t>(width));
      std::memcpy(line, clip, keep);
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

  int16_t finish(int16_t code) {
    draw(column, line, false);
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
      for (int16_t n = 0; n < kRedrawnWindows; ++n) scr_redraw_window(n);
      fw_select_slot(f.slot);
      if (!scr_redraw_window(static_cast<int16_t>(ev->slot))) return ev_paint;
      fw_select_slot(f.slot);
      continue;
    }
    const uint8_t k = ev->key;
    if (ends_field(k)) {
      fw_drop_key_char();  // Escape's character would end the window below as well
      return f.finish(k);
    }
    const int last = f.width - 1;
    if (k >= key::first_printable && k <= key::last_printable) {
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
      }
    } else if (k == key::backspace || k == fw_key::left) {
      if (k == key::backspace) f.line[f.cursor] = ' ';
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
      fw_clipboard_text(fw_clip_mode::replace, f.width, text);
    } else if (k == key::ctrl_v) {
      if (f.paste()) {
        f.typed = true;
        f.draw_line();
        f.cursor = last;
      }
    }
  }
}
