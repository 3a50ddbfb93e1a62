// Dialogs: dialog boxes made from templates held as data in code (caption, font, size in
// dialog units, controls), run modally with a message loop of their own or modeless beside
// the program, with a dialog procedure and the keyboard rules of dialogs (Enter presses the
// default button, Escape gives Cancel, Tab moves the focus among tab-stop controls).
//
// Dialog units: a dialog's font gives its base units, the average character width avgw and
// the cell height h; x dialog units are x * avgw / 4 pixels across, y are y * h / 8 down.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/controls.h"
#include "common/platform/font.h"
#include "common/platform/geometry.h"
#include "common/platform/messages.h"

namespace plat {

inline constexpr const char* dialog_class = "DIALOG";

// Dialog styles (class bits of the template's style; the window bits caption, sysmenu,
// modal_frame, popup, child, visible apply as to any window).
namespace ds {
constexpr uint32_t center = 1u << 16;     // centred over the owner (the screen without one)
constexpr uint32_t screen_pos = 1u << 17;  // x, y count from the screen's top-left, not the owner's client
}  // namespace ds
// The style of an ordinary dialog box.
constexpr uint32_t dialog_style = style::popup | style::caption | style::sysmenu | style::modal_frame;

// One control of a template. x, y, cx, cy are dialog units in the dialog's client area.
struct DialogItem {
  int id = 0;
  std::string cls;     // a class name (ctl::button_class, ...) or any registered class
  uint32_t style = 0;  // window bits (visible is added unless hidden is wanted: see below) | class bits
  std::string text;    // Shift-JIS
  int x = 0, y = 0, cx = 0, cy = 0;
  bool hidden = false;  // created without style::visible
};

// A dialog template. x, y count from the owner's client area (see ds::), cx, cy are the
// client size; all in dialog units.
struct DialogTemplate {
  std::string caption;  // Shift-JIS
  std::string font_face = "ＭＳ Ｐゴシック";
  int font_points = 9;
  int x = 0, y = 0, cx = 0, cy = 0;
  uint32_t style = dialog_style;
  std::vector<DialogItem> items;
};

// The font of a template: face and point size at 96 pixels an inch.
Font dialog_font(std::string_view face, int points);

// Messages of dialogs.
namespace dm {
// To the dialog procedure once the controls exist: wp the control that will get the focus,
// lp the parameter given. Non-zero gives it the focus; zero: the procedure set the focus.
constexpr uint32_t init = 0x110;
constexpr uint32_t get_def_id = 0x111;  // the default button's id (1 unless one has the default style)
constexpr uint32_t set_def_id = 0x112;  // wp the id
// Moves the focus: wp 0 to the next tab-stop control, 1 to the previous one; with lp 1,
// wp is the control to focus.
constexpr uint32_t next_ctl = 0x113;
}  // namespace dm

// A dialog procedure: gets dm::init, msg::command (wp: control id | notification << 16, lp:
// the control), msg::close and every other message of the dialog. It returns non-zero when it
// handled the message; otherwise the dialog's default handling runs (close sends the Cancel
// command; commands nobody handles do nothing, so a dialog that ignores Cancel stays open).
using DialogProc = std::function<LResult(Hwnd dlg, uint32_t kind, WParam wp, LParam lp)>;

// Runs a modal dialog: the owner's top-level window (or, for a task-modal dialog without an
// owner, every window of the program) is disabled while the dialog runs its own message loop;
// afterwards the owner is enabled again and gets the focus back. Returns what end_dialog was
// given, or -1 when the dialog could not be made or was destroyed without end_dialog.
int dialog_box(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam param = 0);

// Makes a modeless dialog (shown when the template has style::visible). With style::child
// in the template it is a child of owner (a page of a tab control). 0 on failure.
Hwnd create_dialog(const DialogTemplate& tmpl, Hwnd owner, DialogProc proc, LParam param = 0);

// Ends a modal dialog with a result (its loop returns after the current message); a
// modeless dialog is destroyed. False when dlg is no dialog.
bool end_dialog(Hwnd dlg, int result);

bool is_dialog(Hwnd h);
// The dialog's font and base units.
Font dialog_window_font(Hwnd dlg);
// Dialog units to pixels by the dialog's font.
Rect map_dialog_rect(Hwnd dlg, const Rect& units);

// The keyboard rules of a dialog for a message taken from the queue: Tab, Shift+Tab, Enter,
// Escape and the arrows between radio buttons. True when the message was used (then it is
// not to be dispatched). Modal loops call it; a program's loop may call it for a modeless one.
bool is_dialog_message(Hwnd dlg, const Message& m);

// Controls of a dialog.
Hwnd dialog_item(Hwnd dlg, int id);  // searches the children (and their children); 0 when none
int dialog_item_id(Hwnd ctl);
bool set_item_text(Hwnd dlg, int id, std::string_view text);
std::string item_text(Hwnd dlg, int id);
// The text cut to at most max_bytes, never splitting a double-byte character.
std::string item_text(Hwnd dlg, int id, size_t max_bytes);
bool set_item_int(Hwnd dlg, int id, int value);
int item_int(Hwnd dlg, int id, bool* ok = nullptr);  // atoi of the text
bool check_item(Hwnd dlg, int id, bool checked);
bool item_checked(Hwnd dlg, int id);
// Marks last of the radio buttons first..last and clears the others.
void check_radio(Hwnd dlg, int first, int last, int check);
bool enable_item(Hwnd dlg, int id, bool enable);
bool show_item(Hwnd dlg, int id, bool show);
LResult send_item_message(Hwnd dlg, int id, uint32_t kind, WParam wp = 0, LParam lp = 0);
// Moves the focus to a control of the dialog (an edit gets its text selected).
void focus_item(Hwnd dlg, int id);

// Adds a control to a dialog at a pixel rectangle of its client area, with the dialog's font
// and at the end of its tab order. 0 when the class is unknown.
Hwnd add_dialog_control(Hwnd dlg, std::string_view cls, std::string_view text, uint32_t st, const Rect& px,
                        int id);

// The order the dialog moves the focus in (its template order, then controls added later).
// For a window that is no dialog, its children bottom to top.
std::vector<Hwnd> dialog_navigation_order(Hwnd parent);

// The dialogs of the program that are shown, topmost first (scripts and tests).
std::vector<Hwnd> shown_dialogs();

// Forgets every dialog's state (tests).
void reset_dialogs();

}  // namespace plat
