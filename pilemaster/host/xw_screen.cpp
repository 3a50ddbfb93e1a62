// Screen drawing and event interface: the window table over the form host's slots.
#include "pilemaster/host/xw_screen.h"

#include <array>
#include <cstring>

#include "pilemaster/host/xs_host.h"

namespace {

// Gives the program its own window numbers, which are indexes into a table that records the host
// slot behind each window or off-screen image. Selecting an entry sets the current one both here
// and in the host, and drawing then goes to the current window for target 0 or the current
// off-screen image otherwise. Polled events travel the other way, from slot back to table number.
constexpr XwWindow kFree = {0, 0, 0, 0, 0, -1, -1};

struct XwState {
  // Slot 0 is a real slot, so unused entries must hold -1 rather than zero.
  XwState() { table.fill(kFree); }
  std::array<XwWindow, kXwWindows> table;
  int current_window = 0;
  int current_pixmap = 0;
  int fg = 0;
  int bg = 0;
};
XwState g_xw;

int free_entry() {
  for (int n = 0; n < kXwWindows; ++n)
    if (g_xw.table[n].window_slot == -1 && g_xw.table[n].pixmap_slot == -1) return n;
  return -1;
}

bool window_in_use(int n) { return n >= 0 && n < kXwWindows && g_xw.table[n].window_slot >= 0; }
bool pixmap_in_use(int n) { return n >= 0 && n < kXwWindows && g_xw.table[n].pixmap_slot >= 0; }
// The current entry may have been destroyed since it was selected, so drawing checks it each time.
bool target_in_use(int target) {
  return target == 0 ? window_in_use(g_xw.current_window) : pixmap_in_use(g_xw.current_pixmap);
}

struct KeyByte {
  uint16_t key;
  uint8_t byte;
};
// Exceptions to the low-byte rule of xw_map_key: 0xFF51 gives 240, not 0x51.
constexpr KeyByte kKeys[] = {
    {0x04CD, 31},  {0x04CE, 30},  {0xFF1B, 27},  {0xFF21, 250}, {0xFF51, 240}, {0xFF52, 242},
    {0xFF53, 241}, {0xFF54, 243}, {0xFF60, 249}, {0xFFAB, 43},  {0xFFAC, 44},  {0xFFAD, 45},
    {0xFFAE, 46},  {0xFFBE, 224}, {0xFFBF, 225}, {0xFFC0, 226}, {0xFFC1, 227}, {0xFFC2, 228},
    {0xFFC3, 229}, {0xFFC4, 230}, {0xFFC5, 231}, {0xFFC6, 144}, {0xFFC7, 145}, {0xFFE1, 0},
    {0xFFE2, 0},   {0xFFFF, 25},
};

// The box and text of both text operations.
int boxed_text(int target, int x, int box_top, int baseline, const char* text) {
  if (!text || !target_in_use(target)) return -1;
  // Counts bytes at 8 pixels each, so a double-byte character gets a box 16 pixels wide.
  const int len = static_cast<int>(std::strlen(text));
  xs_set_fg(g_xw.bg);
  xs_fill_rect(target, x, box_top, 8 * len, 16);
  xs_set_text_fg(g_xw.fg);
  xs_draw_text(target, x, baseline, text);
  return 0;
}

}  // namespace

int xw_init() {
  g_xw = XwState{};
  return 0;
}

int xw_create_window(int x, int y, int w, int h, int background) {
  const int n = free_entry();
  // Looked up before the host is asked, so a full table takes no slot.
  if (n < 0) return -1;
  const int slot = xs_create_window(x, y, w, h);
  if (slot < 0) return -1;
  g_xw.table[n] = {x, y, w, h, background, slot, -1};
  // Must precede the fill, which draws on the host's current window.
  xs_select(slot);
  xs_set_fg(background);
  xs_fill_rect(0, 0, 0, w, h);
  xs_select_font("8x16");
  xs_flush();
  g_xw.current_window = n;
  return n;
}

int xw_create_pixmap(int w, int h, int background) {
  const int n = free_entry();
  if (n < 0) return -1;
  const int slot = xs_create_pixmap(w, h);
  if (slot < 0) return -1;
  g_xw.table[n] = {0, 0, w, h, background, -1, slot};
  xs_select_pixmap(slot);
  xs_set_fg(background);
  xs_fill_rect(1, 0, 0, w, h);
  return n;
}

int xw_destroy_window(int n) {
  if (!window_in_use(n)) return -1;
  xs_destroy_window(g_xw.table[n].window_slot);
  // Frees the entry for reuse by either kind; if it was current, drawing to target 0 returns -1
  // until another window is selected or created.
  g_xw.table[n].window_slot = -1;
  return 0;
}

int xw_destroy_pixmap(int n) {
  if (!pixmap_in_use(n)) return -1;
  xs_destroy_pixmap(g_xw.table[n].pixmap_slot);
  g_xw.table[n].pixmap_slot = -1;
  return 0;
}

int xw_select_window(int n) {
  if (!window_in_use(n)) return -1;
  g_xw.current_window = n;
  xs_select(g_xw.table[n].window_slot);
  return n;
}

int xw_select_pixmap(int n) {
  if (!pixmap_in_use(n)) return -1;
  g_xw.current_pixmap = n;
  xs_select_pixmap(g_xw.table[n].pixmap_slot);
  return n;
}

int xw_move_window(int x, int y, int w, int h) {
  if (!window_in_use(g_xw.current_window)) return -1;
  return xs_move_slot(x, y, w, h);
}

int xw_raise_window() {
  if (!window_in_use(g_xw.current_window)) return -1;
  return xs_raise_slot();
}

int xw_bell(int, int) { return 0; }

int xw_set_fg(int n) {
  g_xw.fg = n;
  xs_set_fg(n);
  xs_set_text_fg(n);
  return 0;
}

int xw_set_bg(int n) {
  // Kept only here; boxed_text hands it to the host when it fills the box.
  g_xw.bg = n;
  return 0;
}

int xw_text_cell(int target, int col, int row, const char* text) {
  // Row 3 has its box top at 50 and its baseline at 64; the host draws text 14 above the baseline,
  // again at 50.
  return boxed_text(target, 8 * col, 16 * row + 2, 16 * row + 16, text);
}

int xw_text(int target, int x, int y, const char* text) { return boxed_text(target, x, y - 14, y, text); }

int xw_next_event(uint8_t* key, int* x, int* y, int* window) {
  int slot = 0;
  const int code = xs_poll_event(key, x, y, &slot);
  for (int n = 0; n < kXwWindows; ++n)
    if (g_xw.table[n].window_slot == slot) {
      *window = n;
      return code;
    }
  // An event whose slot has no table entry is used up and reported as nothing, with window left
  // unset.
  return 0;
}

int xw_map_key(uint16_t key, uint8_t* byte) {
  *byte = static_cast<uint8_t>(key & 0xFF);
  for (const KeyByte& k : kKeys)
    if (k.key == key) *byte = k.byte;
  return 0;
}

bool xw_key_is_text_byte() {
  // The host gives a typed byte c from 0x80 up as 0xFF00 + c taken as a signed byte.
  const XsEvent& e = xs_event();
  // Byte 0x82 is -126 when signed, giving 0xFE82; the mask accepts 0xFE80 to 0xFEFF.
  return e.kind == kXsKey && (e.key & 0xFF80) == 0xFE80;
}

const XwWindow& xw_window(int n) { return g_xw.table[n]; }
int xw_current_window() { return g_xw.current_window; }
int xw_current_pixmap() { return g_xw.current_pixmap; }
