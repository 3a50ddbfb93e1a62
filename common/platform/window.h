// Windows: the virtual screen and the windows on it (classes, creation, ownership, z-order,
// rectangles, titles, focus). Every window owns a 32-bit surface the size of its outer
// rectangle; the client area lies at an offset inside it. All calls belong to the program's
// thread (the one that takes messages); see messages.h for the queue.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/geometry.h"
#include "common/platform/surface.h"

namespace plat {

// A window handle: an opaque id, never reused within a run; 0 is no window.
using Hwnd = uint32_t;

// Message parameters and results, wide enough to carry a pointer.
using WParam = uintptr_t;
using LParam = intptr_t;
using LResult = intptr_t;

// A window procedure: receives every message sent or dispatched to the window.
using WndProc = LResult (*)(Hwnd hwnd, uint32_t kind, WParam wp, LParam lp);

// Window styles. Bits 16 to 31 are left to the classes (controls keep their own styles there).
namespace style {
constexpr uint32_t overlapped = 0;         // a top-level window; always has a caption
constexpr uint32_t popup = 1u << 0;        // a top-level window without caption unless asked
constexpr uint32_t child = 1u << 1;        // lies inside its parent's client area (controls)
constexpr uint32_t caption = 1u << 2;      // a title bar of caption_height pixels on top
constexpr uint32_t sysmenu = 1u << 3;      // close box in the caption
constexpr uint32_t minimize_box = 1u << 4;
constexpr uint32_t maximize_box = 1u << 5;
constexpr uint32_t sizing_frame = 1u << 6;  // drawn over the outer edge; takes no pixels
constexpr uint32_t modal_frame = 1u << 7;   // dialog frame, drawn over the outer edge
constexpr uint32_t border = 1u << 8;        // a one-pixel line around the client area
constexpr uint32_t visible = 1u << 9;
constexpr uint32_t disabled = 1u << 10;
constexpr uint32_t tab_stop = 1u << 11;
constexpr uint32_t group = 1u << 12;
constexpr uint32_t no_activate = 1u << 13;  // a press does not activate it (dropped lists, menus)
// Scroll bars in the non-client area, along the right and the bottom edge (scroll.h).
constexpr uint32_t vscroll = 1u << 14;
constexpr uint32_t hscroll = 1u << 15;
constexpr uint32_t overlapped_window = caption | sysmenu | minimize_box | maximize_box | sizing_frame;
constexpr uint32_t class_bits = 0xFFFF0000u;
}  // namespace style

// Class styles.
namespace class_style {
constexpr uint32_t vredraw = 1u << 0;
constexpr uint32_t hredraw = 1u << 1;
constexpr uint32_t dblclks = 1u << 2;  // a quick second press arrives as a double click
}  // namespace class_style

// Non-client metrics: a caption band takes the top caption_height rows of the outer
// rectangle (so a captioned window is exactly 24 pixels taller than its client area, and
// as wide); a border takes one pixel on every side. Frames take no pixels of their own.
constexpr int caption_height = 24;
constexpr int border_width = 1;
// Whether a window of the style has a caption band: asked for, or an overlapped window,
// which always has one.
inline bool has_caption(uint32_t st) { return (st & style::caption) || !(st & (style::popup | style::child)); }
constexpr int scroll_bar_size = 16;  // the width of a window's own scroll bar

constexpr int default_screen_width = 1024;
constexpr int default_screen_height = 768;

// Show commands.
namespace show {
constexpr int hide = 0;
constexpr int normal = 1;      // show, restore from minimised, activate
constexpr int minimized = 2;
constexpr int restore = 3;     // as normal
constexpr int no_activate = 4;  // show without giving focus or raising
}  // namespace show

// A window class: registered once per name (Shift-JIS) for the run.
struct WindowClass {
  std::string name;
  WndProc proc = nullptr;
  uint32_t style = 0;             // class_style bits
  uint32_t background = 0;        // client colour 0x00RRGGBB erased before painting
  bool has_background = true;     // false: the client is never erased
  int cursor = 0;                 // cursor shape shown over the client (messages.h: cursor::)
  std::string icon;               // resource name, kept for the display
};

// Registers a class. False when the name is taken (the first registration stays in force)
// or the class has no procedure.
bool register_class(const WindowClass& wc);
bool class_registered(std::string_view name);

// What create_window sends with the create message (its lp points to one).
struct CreateParams {
  std::string_view class_name;
  std::string_view title;
  uint32_t style;
  int x, y, width, height;
  Hwnd owner_or_parent;
  int id;
  void* param;
};

// Creates a window of a registered class. Top-level windows (popup, overlapped): x, y are
// screen pixels and owner is the owning window or 0. Child windows: x, y are client pixels
// of parent and id the control id. width and height are the outer size. The window gets
// the create message (returning -1 from it fails the creation), then the size message; with
// style::visible it is shown (as show_window normal). Returns 0 when the class is unknown or
// the parent of a child is no window.
Hwnd create_window(std::string_view class_name, std::string_view title, uint32_t style, int x, int y,
                   int width, int height, Hwnd owner_or_parent = 0, int id = 0, void* param = nullptr);

// Destroys a window: first the windows it owns, then the window itself (its destroy
// message), then its children. Each window's procedure sees its destroy message exactly
// once; destroying a window that is being destroyed does nothing more. Messages still
// queued for it are dropped. False when hwnd is no window.
bool destroy_window(Hwnd hwnd);
bool is_window(Hwnd hwnd);

// Shows, hides, minimises or restores a window (show:: command). Showing a top-level window
// normally raises it and gives it the focus. Returns whether it was visible before.
bool show_window(Hwnd hwnd, int cmd);
bool is_visible(Hwnd hwnd);  // the window and its parents are shown
bool is_iconic(Hwnd hwnd);

// Moves and resizes (outer rectangle; screen pixels for top-level windows, parent client
// pixels for children). A change of size sends the size message and queues a repaint.
bool move_window(Hwnd hwnd, int x, int y, int width, int height, bool repaint = true);

// Raises a top-level window (with the windows it owns, which stay above it).
void bring_to_top(Hwnd hwnd);

// The title. set_window_text sends the set-text message (the default handling keeps the
// title and repaints the caption); window_text sends get-text (so a control may answer with
// its content); window_title reads the kept title without a message.
bool set_window_text(Hwnd hwnd, std::string_view text);
std::string window_text(Hwnd hwnd);
std::string window_title(Hwnd hwnd);

// Finds a top-level window by class name and title (Shift-JIS); a null pointer matches any.
// The topmost match, shown or not; 0 when there is none.
Hwnd find_window(const char* class_name, const char* title);

// Enabling: a disabled window gets no mouse or keyboard input. A child window is invalidated
// (and erased) when its state changes; a top-level window's client is left as it is.
bool enable_window(Hwnd hwnd, bool enable);
bool is_enabled(Hwnd hwnd);

// The keyboard focus: set_focus sends kill-focus to the old and set-focus to the new
// window and returns the old one; 0 takes the focus away.
Hwnd set_focus(Hwnd hwnd);
Hwnd get_focus();

// The active top-level window (raised by clicks and by show normal).
Hwnd active_window();

// Accessors.
Surface* window_surface(Hwnd hwnd);   // outer size; nullptr for no window
Rect window_rect(Hwnd hwnd);          // outer rectangle in screen pixels
Rect client_rect(Hwnd hwnd);          // {0, 0, client width, client height}
Point client_offset(Hwnd hwnd);       // the client's top-left within the outer rectangle
Point client_to_screen(Hwnd hwnd, Point p);
Point screen_to_client(Hwnd hwnd, Point p);
uint32_t window_style(Hwnd hwnd);
Hwnd window_owner(Hwnd hwnd);          // 0 for none and for child windows
Hwnd window_parent(Hwnd hwnd);         // 0 for top-level windows
Hwnd top_level_of(Hwnd hwnd);          // the window itself when it is top-level
int window_id(Hwnd hwnd);              // a child's control id
std::string window_class_name(Hwnd hwnd);
const WindowClass* window_class(Hwnd hwnd);
void set_window_data(Hwnd hwnd, intptr_t value);  // one value a window for its class
intptr_t window_data(Hwnd hwnd);
// Gives one window a procedure of its own, which gets every message before (or instead of)
// its class's procedure; nullptr goes back to the class's. Returns the procedure that was in
// force, nullptr when hwnd is no window. The class's procedure stays window_class(h)->proc.
WndProc set_window_proc(Hwnd hwnd, WndProc proc);

// The visible (shown, not minimised) top-level windows, bottom to top: the display draws
// each window's surface at its rectangle, then its visible children (child_windows) over
// its client area, recursively.
std::vector<Hwnd> screen_windows();
// Every top-level window, shown or not, bottom to top.
std::vector<Hwnd> top_level_windows();
// The children of a window, bottom to top (shown or not).
std::vector<Hwnd> child_windows(Hwnd parent);
// The topmost child of a window (the one made last unless another was raised); 0 when none.
Hwnd first_child(Hwnd parent);
// Raises a child window above its siblings.
void raise_child(Hwnd child);
// The child of parent with a control id (direct children only); 0 when there is none.
Hwnd find_child(Hwnd parent, int id);

// The deepest shown window at a screen point (children before their parents, the topmost
// top-level window first); 0 outside every window.
Hwnd window_from_point(Point screen);

// Where a screen point lies in a window.
namespace hit {
constexpr int nowhere = 0;
constexpr int client = 1;
constexpr int caption = 2;
constexpr int border = 3;
}  // namespace hit
int hit_test(Hwnd hwnd, Point screen);

// The outer size a window of the style needs around a client area of the size given.
Rect adjust_window_rect(Rect client, uint32_t style);

// The virtual screen: 1024 x 768 unless VERTA_SCREEN=WxH is set (read at the first use and
// at reset) or set_screen_size is called.
int screen_width();
int screen_height();
void set_screen_size(int width, int height);

// Painting. invalidate marks the client for painting: a paint message is queued (one per
// window however often it is invalidated) and taken when no other message waits and the
// window is shown;
// erase asks the default paint handling to fill the client with the class background
// first. validate drops a pending paint. update_window sends a pending paint at once.
void invalidate(Hwnd hwnd, bool erase = true);
// Marks a rectangle of the client (client pixels) for painting; update_rect is the union of
// what was marked since the last paint (the whole client after invalidate), empty when none.
void invalidate_rect(Hwnd hwnd, const Rect& r, bool erase = true);
Rect update_rect(Hwnd hwnd);
void validate(Hwnd hwnd);
void update_window(Hwnd hwnd);
bool paint_pending(Hwnd hwnd);
// Fills the client with the class background (or calls the display's erase hook) and
// clears the pending erase; erase_pending tells whether the last invalidation asked for it.
void erase_client(Hwnd hwnd);
bool erase_pending(Hwnd hwnd);

// Hooks for the display back end.
// windows_changed: called (on the program thread) after a window was created, destroyed,
// shown, hidden, moved, raised, retitled or invalidated, so the display can redraw.
// nc_paint: the default handling of the non-client paint message calls it to draw the
// frame and caption into the window's surface.
// erase: the default paint handling calls it (when set) instead of the plain fill with the
// class background.
struct DisplayHooks {
  void (*windows_changed)() = nullptr;
  void (*window_leaving)() = nullptr;  // a shown window is about to be hidden or destroyed
  void (*nc_paint)(Hwnd hwnd) = nullptr;
  void (*erase)(Hwnd hwnd) = nullptr;
};
void set_display_hooks(const DisplayHooks& hooks);
const DisplayHooks& display_hooks();
// Calls the windows_changed hook (for drawing code that changed a surface).
void notify_windows_changed();

// Forgets every window and class and resets the screen size (tests). No destroy messages.
void reset_windows();

}  // namespace plat
