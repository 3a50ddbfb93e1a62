// Menus and accelerator tables: a bar along the top of a window's client area, popup menus
// of items with ids, check marks, greyed items, separators and sub-menus, and key tables;
// a choice reaches the window as a command message (wp: the id; the high 16 bits are 1 for
// an accelerator, 0 for a menu).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/messages.h"

namespace plat {

using Hmenu = uint32_t;   // 0 is none
using Haccel = uint32_t;  // 0 is none

inline constexpr const char* menubar_class = "MENUBAR";
inline constexpr const char* menupopup_class = "MENUPOPUP";

// Item flags.
namespace mf {
constexpr uint32_t string = 0;
constexpr uint32_t grayed = 0x1;  // shown grey, cannot be chosen
constexpr uint32_t checked = 0x8;
constexpr uint32_t popup = 0x10;  // the item opens the menu given in place of an id
constexpr uint32_t separator = 0x800;
}  // namespace mf

Hmenu create_menu();        // a menu bar
Hmenu create_popup_menu();  // a popup (or sub-) menu
// Adds an item at the end: its text (Shift-JIS; "&X" marks the mnemonic, a tab separates a
// key name shown on the right), its id (or, with mf::popup, the sub-menu). False when menu
// or the sub-menu is no menu.
bool append_menu(Hmenu menu, uint32_t flags, uintptr_t id_or_popup, std::string_view text);
// Destroys a menu and its sub-menus (a menu set on a window goes with the window).
bool destroy_menu(Hmenu menu);
int menu_item_count(Hmenu menu);

// Items by position (0 first): the sub-menu of a popup item (0 for another item), the id
// (-1 for a popup item or a position out of range) and the text.
Hmenu sub_menu(Hmenu menu, int pos);
int menu_item_id(Hmenu menu, int pos);
std::string menu_item_text(Hmenu menu, int pos);
// Removes the item at pos (a popup item's sub-menu is kept). False when there is none.
bool remove_menu_at(Hmenu menu, int pos);
// Draws the window's bar again (after its menu's items changed).
void draw_menu_bar(Hwnd hwnd);

// Items by id, looked for in sub-menus too. False when there is no such item.
bool check_menu_item(Hmenu menu, int id, bool checked);
bool enable_menu_item(Hmenu menu, int id, bool enabled);
bool menu_item_checked(Hmenu menu, int id);
bool menu_item_enabled(Hmenu menu, int id);

// Puts a bar at the top of the window's client area (a child window over it; the program
// lays its own content below menu_bar_height). 0 removes the bar.
bool set_menu(Hwnd hwnd, Hmenu bar);
Hmenu window_menu(Hwnd hwnd);
int menu_bar_height(Hwnd hwnd);  // 0 without a bar
// Fits the bar to the window's width again (call on a size change).
void layout_menu_bar(Hwnd hwnd);

// Shows a popup menu at a screen point and lets the user choose (mouse or keys) before it
// returns; the chosen item's command is posted to owner. Returns the id, 0 when none.
int track_popup_menu(Hmenu popup, Point screen, Hwnd owner);

// Chooses an item of the window's bar by the texts of the items on the way (without the
// mnemonic marks and key names), as a user would: the command is posted. False (with the
// reason in why) when an item is missing, greyed or not where it is looked for.
bool choose_menu_path(Hwnd hwnd, const std::vector<std::string>& texts, std::string* why);

// Accelerators: a key (vk::) with modifiers (mod:: of headless.h) that gives a command.
struct Accel {
  uint32_t mods = 0;
  int vkey = 0;
  int id = 0;
};
Haccel create_accel_table(const std::vector<Accel>& keys);
bool destroy_accel_table(Haccel table);
// For a key-down message matching a key of the table: the command (id | 1 << 16) is sent to
// hwnd (not when the id is a greyed item of the window's menu) and true is returned; the
// message is then not to be translated or dispatched.
bool translate_accelerator(Hwnd hwnd, Haccel table, const Message& m);

// Forgets every menu and table (tests).
void reset_menus();

}  // namespace plat
