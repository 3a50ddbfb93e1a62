// Multiple-document windows: a client window ("MDICLIENT") inside a program's frame that holds
// captioned child windows, one active at a time; cascading and tiling them, minimising,
// maximising and restoring them, the numbered window list in a popup of the frame's menu,
// the default handling of frames and children, and the keys Ctrl+F4 (close the active child)
// and Ctrl+F6 (activate the next one).
#pragma once

#include <climits>
#include <cstdint>
#include <string_view>

#include "common/platform/menu.h"
#include "common/platform/messages.h"

namespace plat {

inline constexpr const char* mdiclient_class = "MDICLIENT";

// What create_window's param points to when it makes an MDI client (child of the frame):
// the popup that gets the window list and the command id of the first listed child.
struct ClientCreate {
  Hmenu window_menu = 0;
  int first_child_id = 0;
};

// Position or size left to the client, which cascades new children.
inline constexpr int mdi_use_default = INT_MIN;

// What msg::mdi_create's lp points to. The child's create message gets this as its param.
struct MdiCreate {
  std::string_view class_name;
  std::string_view title;
  uint32_t style = 0;  // added to the child's own style (caption, close box, border)
  int x = mdi_use_default, y = mdi_use_default, width = mdi_use_default, height = mdi_use_default;
  LParam param = 0;
};

namespace msg {
// To the client.
constexpr uint32_t mdi_create = 0x2C0;        // lp const MdiCreate*; the new child, 0 on failure
constexpr uint32_t mdi_destroy = 0x2C1;       // wp the child
// To the client: wp the child to activate. The client then sends it to the child losing and
// to the child gaining the activation, with wp the one losing and lp the one gaining.
constexpr uint32_t mdi_activate = 0x2C2;
constexpr uint32_t mdi_get_active = 0x2C3;    // the active child, 0 when none
constexpr uint32_t mdi_cascade = 0x2C4;
constexpr uint32_t mdi_tile = 0x2C5;          // wp mdi_tile::
constexpr uint32_t mdi_icon_arrange = 0x2C6;
// wp the frame's new menu bar (0 keeps it), lp its window-list popup (0 keeps it); the old
// bar is returned and the list moves to the new popup.
constexpr uint32_t mdi_set_menu = 0x2C7;
constexpr uint32_t mdi_next = 0x2C8;          // activates the child under the active one
constexpr uint32_t mdi_maximize = 0x2C9;      // wp the child
constexpr uint32_t mdi_restore = 0x2CA;       // wp the child
constexpr uint32_t mdi_minimize = 0x2CB;      // wp the child
// Asks a window whether it may be closed: non-zero yes.
constexpr uint32_t query_end_session = 0x2CF;
}  // namespace msg

namespace mdi_tile {
constexpr WParam vertical = 0;    // side by side
constexpr WParam horizontal = 1;  // one above the other
}  // namespace mdi_tile

// Height of a minimised child (its caption) and its width.
inline constexpr int mdi_icon_width = 160;

// The default handling of a frame that holds an MDI client: a command of the window list
// activates that child; a size fits the client to the frame's client area below its menu bar;
// the rest as default_window_proc.
LResult def_frame_proc(Hwnd frame, Hwnd client, uint32_t kind, WParam wp, LParam lp);

// The default handling of an MDI child: a close request destroys it through its client; a
// press on it activates it (on the close box of its caption, a close request); its destroy
// takes it off the client's list; the rest as default_window_proc.
LResult def_mdi_child_proc(Hwnd child, uint32_t kind, WParam wp, LParam lp);

// Ctrl+F4 and Ctrl+F6 for a key-down message: true when it was one (then the message is not
// to be dispatched).
bool translate_mdi_sys_accel(Hwnd client, const Message& m);

// The client of an MDI child (its parent when that is an MDI client), else 0.
Hwnd mdi_client_of(Hwnd child);
// The children of a client in the order of its window list; whether one is minimised or
// maximised.
std::vector<Hwnd> mdi_children(Hwnd client);
bool mdi_is_minimized(Hwnd child);
bool mdi_is_maximized(Hwnd child);
// Whether a child is the active child of its client.
bool mdi_is_active(Hwnd child);

// Registers the client class and the script command "mdi-child TITLE [MS]" (controls_register
// calls it).
void mdi_register();

// Forgets every client's state (tests).
void reset_mdi();

}  // namespace plat
