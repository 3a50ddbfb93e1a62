// The controls' shared internals: per-window state, the notification to the parent, and the
// drawing helpers (3-D edges, focus rectangles, text in boxes, wrapped lines, icons) that
// controls, dialogs and message boxes draw with. Not for code outside common/platform.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/dc.h"
#include "common/platform/geometry.h"

namespace plat::ctlx {

// Colours of the controls.
inline constexpr uint32_t face = 0xD4D0C8;
inline constexpr uint32_t light = 0xFFFFFF;
inline constexpr uint32_t shadow = 0x808080;
inline constexpr uint32_t dark = 0x404040;
inline constexpr uint32_t window_bg = 0xFFFFFF;
inline constexpr uint32_t text = 0x000000;
inline constexpr uint32_t grey_text = 0x808080;
inline constexpr uint32_t select_bg = 0x0A246A;
inline constexpr uint32_t select_text = 0xFFFFFF;

// The font a control starts with: the dialog's while a dialog makes its controls, else
// the default dialog font.
Font initial_font();

// What every control keeps: its font. Each class derives its own state.
struct CtlBase {
  virtual ~CtlBase() = default;
  Font font = initial_font();
};

CtlBase* base(Hwnd h);
void put(Hwnd h, std::unique_ptr<CtlBase> state);
void drop(Hwnd h);

template <class T>
T* get(Hwnd h) {
  return dynamic_cast<T*>(base(h));
}
// A fresh state for a window being created (a handle reused after a reset starts clean).
template <class T>
T* make(Hwnd h) {
  auto p = std::make_unique<T>();
  T* raw = p.get();
  put(h, std::move(p));
  return raw;
}

// The handling every control shares (cm::set_font, cm::get_font); true when handled.
bool common_message(Hwnd h, uint32_t kind, WParam wp, LParam lp, LResult* result);

// Sends the command notification code of control h to its parent.
void notify(Hwnd h, uint32_t code);

// The order of h's siblings for focus moves and radio groups (the dialog's order when the
// parent is a dialog).
std::vector<Hwnd> sibling_order(Hwnd h);
// The radio group of h: the siblings from the nearest one at or before it with style::group
// to the next one with style::group.
std::vector<Hwnd> group_of(Hwnd h);

// Ends a paint: the pending paint is validated and the display told.
void finish_paint(Hwnd h);

// Drawing.
void sunken_edge(Dc& dc, const Rect& r);          // 2 pixels: shadow/dark above and left
void raised_edge(Dc& dc, const Rect& r);          // 2 pixels: light/face above and left
void thin_sunken(Dc& dc, const Rect& r);          // 1 pixel
void thin_raised(Dc& dc, const Rect& r);
void frame(Dc& dc, const Rect& r, uint32_t colour);
void focus_rect(Dc& dc, const Rect& r);           // dotted
void hline(Dc& dc, int x1, int x2, int y, uint32_t colour);
void vline(Dc& dc, int x, int y1, int y2, uint32_t colour);
// A triangle arrow of size pixels pointing dir (0 up, 1 down, 2 left, 3 right) centred in r.
void arrow(Dc& dc, const Rect& r, int dir, uint32_t colour);

enum class Align { left, center, right };
// One line of text in r (clipped to it), vertically centred; greyed and etched when disabled.
// With prefix, "&X" draws X underlined (the control's mnemonic) and "&&" one '&'.
void text_in(Dc& dc, const Rect& r, std::string_view s, Align a, bool disabled, bool prefix = false);
// The text without its mnemonic marks, and the mnemonic (an upper-case letter or digit; 0 for none).
std::string strip_prefix(std::string_view s, size_t* underline = nullptr);
int mnemonic_of(std::string_view s);
// Lines of text split at "\n" (and "\r\n") and wrapped to width (0: no wrapping): at the
// last blank when the line has one, else between characters.
std::vector<std::string> wrap_lines(const Font& f, std::string_view s, int width);
// Text drawn with tabs aligned to the stops (pixels from x; every tab_default past the last).
void text_tabbed(Dc& dc, int x, int y, std::string_view s, const std::vector<int>& stops, int tab_default);

// The message-box icons by name ("stop", "question", "exclamation", "info"; others a plain
// application icon), 32 x 32 with the top-left at (x, y).
constexpr int icon_size = 32;
void draw_icon(Dc& dc, int x, int y, std::string_view name);

// The standard scroll-bar parts, shared by scroll bars and list boxes.
constexpr int scroll_size = 16;
struct ScrollGeom {
  Rect up, down, thumb, track;  // arrows, thumb and the whole track between the arrows
};
// Lays out a vertical (or horizontal) bar in r for the range min..max with a page.
ScrollGeom scroll_layout(const Rect& r, bool vertical, int min, int max, int page, int pos);
void draw_scroll(Dc& dc, const Rect& r, bool vertical, const ScrollGeom& g, bool enabled);
// The position that puts the thumb's start at coordinate c along the track.
int scroll_pos_at(const ScrollGeom& g, bool vertical, int min, int max, int page, int c);

// True when the window and every parent up to its top-level window are enabled.
bool enabled_all(Hwnd h);

}  // namespace plat::ctlx
