// Headless back end: input by calls (keys by name, typed text, the mouse at window or screen
// positions) for tests and the script interpreter.
#include "common/platform/headless.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "common/platform/messages.h"
#include "common/platform/text.h"

namespace plat {

namespace {

// Breaks scripted input down into single device events: key names, combinations, text and mouse
// positions end as calls of input_key, input_chars, input_mouse_move and input_mouse_button. Those
// events wait in a queue until messages are taken, which pump_messages does until none is ready.
// Client positions become screen points at the time of the call, so a window that moves before the
// events are taken does not shift them. Order carries the meaning: modifiers enclose their key,
// and a move precedes its button.
struct NamedKey {
  const char* name;
  int vkey;
};
// Names must stand here in lower case, because key_from_name lowers the name it is given before
// comparing.
constexpr NamedKey named_keys[] = {
    {"enter", vk::enter},         {"return", vk::enter},       {"escape", vk::escape},
    {"esc", vk::escape},          {"tab", vk::tab},            {"backspace", vk::back},
    {"back", vk::back},           {"space", vk::space},        {"delete", vk::del},
    {"del", vk::del},             {"insert", vk::insert},      {"ins", vk::insert},
    {"home", vk::home},           {"end", vk::end},            {"pageup", vk::page_up},
    {"pgup", vk::page_up},        {"pagedown", vk::page_down}, {"pgdn", vk::page_down},
    {"left", vk::left},           {"right", vk::right},        {"up", vk::up},
    {"down", vk::down},           {"shift", vk::shift},        {"ctrl", vk::control},
    {"control", vk::control},     {"alt", vk::alt},            {"pause", vk::pause},
    {"capslock", vk::caps_lock},  {"numdecimal", vk::decimal}, {"numadd", vk::add},
    {"numsubtract", vk::subtract}, {"nummultiply", vk::multiply}, {"numdivide", vk::divide},
};

std::string lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The key (and whether Shift is needed) that types an ASCII character; false when none does.
bool key_for_char(unsigned char c, int* vkey, bool* shift) {
  // The first pass tries the keys without Shift, so Shift is reported only when no plain key gives
  // the character: 'a' is key 65 plain, 'A' the same key with Shift. Two keys give a backslash;
  // the lower code, oem_yen, wins.
  for (int pass = 0; pass < 2; ++pass)
    for (int k = 1; k < vk::count; ++k) {
      // Without this, '*' would come from the pad's key 106 instead of Shift with oem_colon.
      if (k >= vk::numpad0 && k <= vk::divide) continue;  // prefer the main keys
      if (key_char(k, pass == 1) == c) {
        *vkey = k;
        *shift = pass == 1;
        return true;
      }
    }
  return false;
}

// A button event carries no position and acts at the cursor, so the move has to be queued first.
void screen_button(Point screen, int btn, bool down) {
  input_mouse_move(screen);
  input_mouse_button(btn, down);
}

}  // namespace

bool headless_mode() {
  const char* h = std::getenv("VERTA_HEADLESS");
  if (h && std::strcmp(h, "1") == 0) return true;
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return !(d && *d) && !(w && *w);
}

int key_from_name(std::string_view name) {
  std::string n = lower(name);
  for (const NamedKey& k : named_keys)
    if (n == k.name) return k.vkey;
  if (n.size() == 1) {
    unsigned char c = static_cast<unsigned char>(n[0]);
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    if (c >= '0' && c <= '9') return c;
    int v = 0;
    bool shift = false;
    // A character that needs Shift is refused, since a bare key code could not say so: ";" gives
    // oem_semicolon, "+" gives 0.
    if (key_for_char(c, &v, &shift) && !shift) return v;
    return 0;
  }
  if (n.size() >= 2 && n[0] == 'f') {
    int f = std::atoi(n.c_str() + 1);
    // atoi stops at the first character that is not a digit, so the search refuses names such as
    // "f1x". "f5" gives 112 + 5 - 1 = 116.
    if (f >= 1 && f <= 12 && n.find_first_not_of("0123456789", 1) == std::string::npos) return vk::f1 + f - 1;
  }
  if (n.size() == 4 && n.compare(0, 3, "num") == 0 && n[3] >= '0' && n[3] <= '9') return vk::numpad0 + (n[3] - '0');
  return 0;
}

bool parse_key_combo(std::string_view combo, int* vkey, uint32_t* mods) {
  *vkey = 0;
  *mods = 0;
  // The last '+' that is not the whole remaining name separates the key ("Ctrl++" is not
  // needed: '+' is typed with Shift).
  size_t start = 0;
  // Each round takes one modifier: "Ctrl+Shift+F1" sets control, then shift, and leaves "F1" as
  // the key. A '+' at the very end is not a separator but part of the key name.
  for (;;) {
    size_t plus = combo.find('+', start);
    if (plus == std::string_view::npos || plus + 1 >= combo.size()) break;
    std::string m = lower(combo.substr(start, plus - start));
    if (m == "ctrl" || m == "control") *mods |= mod::control;
    else if (m == "shift") *mods |= mod::shift;
    else if (m == "alt") *mods |= mod::alt;
    else return false;
    start = plus + 1;
  }
  *vkey = key_from_name(combo.substr(start));
  return *vkey != 0;
}

void press_key(int vkey) {
  input_key(vkey, true);
  input_key(vkey, false);
}

bool press_keys(std::string_view combo) {
  int v = 0;
  uint32_t mods = 0;
  // Parsing comes before the first event, so a bad name cannot leave a modifier held down.
  if (!parse_key_combo(combo, &v, &mods)) return false;
  if (mods & mod::control) input_key(vk::control, true);
  if (mods & mod::shift) input_key(vk::shift, true);
  if (mods & mod::alt) input_key(vk::alt, true);
  press_key(v);
  if (mods & mod::alt) input_key(vk::alt, false);
  if (mods & mod::shift) input_key(vk::shift, false);
  if (mods & mod::control) input_key(vk::control, false);
  return true;
}

void type_sjis(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = sjis_char_len(s, i);
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (n == 2) {
      input_chars(s.substr(i, 2));
    } else if (c == '\n') {
      press_key(vk::enter);
    } else if (c == '\t') {
      press_key(vk::tab);
    } else if (c == '\b') {
      press_key(vk::back);
    } else if (c == '\r') {
      // CR LF types one Enter.
    } else {
      int v = 0;
      bool shift = false;
      // The range keeps control bytes away from the key search; they go out as plain characters,
      // like half-width katakana. 'A' becomes Shift down, key 65 down and up, Shift up.
      if (c >= 0x20 && c < 0x7F && key_for_char(c, &v, &shift)) {
        if (shift) input_key(vk::shift, true);
        press_key(v);
        if (shift) input_key(vk::shift, false);
      } else {
        input_chars(s.substr(i, 1));
      }
    }
    i += n;
  }
}

void type_text(std::string_view utf8) { type_sjis(utf8_to_cp932(utf8)); }

void mouse_move_to(Hwnd h, Point client) { input_mouse_move(client_to_screen(h, client)); }

void mouse_press_at(Hwnd h, Point client, int btn) { screen_button(client_to_screen(h, client), btn, true); }

void mouse_release_at(Hwnd h, Point client, int btn) { screen_button(client_to_screen(h, client), btn, false); }

void click_at(Hwnd h, Point client, int btn) { click_screen(client_to_screen(h, client), btn); }

void double_click_at(Hwnd h, Point client, int btn) {
  Point p = client_to_screen(h, client);
  click_screen(p, btn);
  // The second click's move goes to the same point and makes no message, so the two presses follow
  // each other directly.
  click_screen(p, btn);
}

void drag(Hwnd h, Point from, Point to, int btn, int steps) {
  Point a = client_to_screen(h, from);
  Point b = client_to_screen(h, to);
  screen_button(a, btn, true);
  // Also keeps the division below from dividing by zero.
  if (steps < 1) steps = 1;
  // Each point is computed from the start, so rounding does not add up, and the last step lands
  // exactly on the end: from x 10 to 20 in 4 steps gives 12, 15, 17, 20.
  for (int i = 1; i <= steps; ++i)
    input_mouse_move(Point{a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
  input_mouse_button(btn, false);
}

void mouse_move_screen(Point screen) { input_mouse_move(screen); }

void click_screen(Point screen, int btn) {
  screen_button(screen, btn, true);
  input_mouse_button(btn, false);
}

int pump_messages() {
  int n = 0;
  Message m;
  // Looks without removing first, so that a quit message stays in the queue for the program's own
  // loop.
  while (peek_message(m, false) && m.kind != msg::quit) {
    peek_message(m, true);
    if (m.kind == msg::quit) {  // posted by another thread meanwhile: leave it for the program
      // The message is already removed here, so it is posted again with the same exit code.
      post_quit(static_cast<int>(m.wp));
      break;
    }
    translate_message(m);
    dispatch_message(m);
    ++n;
  }
  return n;
}

}  // namespace plat
