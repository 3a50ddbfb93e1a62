// Controls: the standard child windows of dialogs (static text and pictures, buttons, check
// boxes, radio buttons, group boxes, edit boxes, list boxes, combo boxes, scroll bars, tab
// controls, track bars, progress bars, status bars), drawn with the device-context and font
// layer. Each is a window class; programs talk to them with the messages below, and they
// tell their parent what the user did with command messages (wp: control id in the low 16
// bits, notification code in the high 16 bits; lp: the control's handle).
//
// Text in and out is Shift-JIS. Messages that carry text take a const std::string* (or a
// std::string* to fill) in lp, as set_text and get_text do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/platform/bitmap.h"
#include "common/platform/font.h"
#include "common/platform/messages.h"

namespace plat {

// Class names.
namespace ctl {
inline constexpr const char* static_class = "STATIC";
inline constexpr const char* button_class = "BUTTON";
inline constexpr const char* edit_class = "EDIT";
inline constexpr const char* listbox_class = "LISTBOX";
inline constexpr const char* combobox_class = "COMBOBOX";
inline constexpr const char* scrollbar_class = "SCROLLBAR";
inline constexpr const char* tab_class = "TABCONTROL";
inline constexpr const char* trackbar_class = "TRACKBAR";
inline constexpr const char* progress_class = "PROGRESS";
inline constexpr const char* statusbar_class = "STATUSBAR";

// Shared by every control class: a sunken edge drawn inside the client area (edit boxes,
// list boxes). Dialog templates turn style::border on an edit or list box into it.
constexpr uint32_t client_edge = 1u << 31;
}  // namespace ctl

// Registers the control classes (again after reset_windows) and the script commands of
// dialogs and controls. Dialogs, message boxes and the file dialog call it; a program that
// creates controls in windows of its own calls it once first.
void controls_register();

// The font a control draws with: the dialog font for controls of a dialog, else the
// default dialog font ("ＭＳ Ｐゴシック" 9 point).
Font default_gui_font();

// Messages understood by every control class.
namespace cm {
constexpr uint32_t set_font = 0x117;       // lp: const Font*; wp 1 repaints
constexpr uint32_t get_font = 0x118;       // lp: Font* to fill
constexpr uint32_t get_dlg_code = 0x114;   // what keys the control wants in a dialog (dlgc::)
constexpr uint32_t hscroll = 0x115;        // to the parent: wp low code (sb::), high position; lp the control
constexpr uint32_t vscroll = 0x116;
}  // namespace cm

// Answers to cm::get_dlg_code.
namespace dlgc {
constexpr uint32_t want_arrows = 0x1;
constexpr uint32_t want_tab = 0x2;
constexpr uint32_t want_all_keys = 0x4;  // Enter and Escape too
constexpr uint32_t want_chars = 0x8;
constexpr uint32_t has_set_sel = 0x10;   // an edit: the dialog selects its text when it gets the focus by Tab
constexpr uint32_t default_push = 0x20;
constexpr uint32_t undef_push = 0x40;
constexpr uint32_t radio = 0x80;
constexpr uint32_t is_static = 0x100;    // never takes the focus
constexpr uint32_t button = 0x200;
constexpr uint32_t want_enter = 0x400;   // Enter goes to the control (multi-line edit with want_return)
}  // namespace dlgc

// ---- static ----
namespace ss {
constexpr uint32_t left = 0 << 16;       // text, wrapped at the width, from the left
constexpr uint32_t center = 1 << 16;
constexpr uint32_t right = 2 << 16;
constexpr uint32_t bitmap = 3 << 16;     // a picture set with stm::set_image
constexpr uint32_t icon = 4 << 16;       // an icon named by the text: "stop", "question", "exclamation", "info"
constexpr uint32_t left_no_wrap = 5 << 16;
constexpr uint32_t etched_frame = 6 << 16;  // a sunken frame line, no text
constexpr uint32_t kind_mask = 0xF << 16;
constexpr uint32_t center_image = 1u << 20;  // a picture centred in the control
constexpr uint32_t notify = 1u << 21;        // clicks give stn::clicked
constexpr uint32_t sunken = 1u << 22;
}  // namespace ss
namespace stm {
constexpr uint32_t set_image = 0x2A0;  // lp: const Bitmap* (copied; null clears)
constexpr uint32_t set_icon = 0x2A1;   // lp: const std::string* icon name
}  // namespace stm
namespace stn {
constexpr uint32_t clicked = 0;
constexpr uint32_t dbl_clk = 1;
}  // namespace stn

// ---- buttons ----
namespace bs {
constexpr uint32_t push = 0 << 16;
constexpr uint32_t default_push = 1 << 16;  // the button Enter presses
constexpr uint32_t check = 2 << 16;         // the parent sets the mark
constexpr uint32_t auto_check = 3 << 16;    // the box toggles its own mark
constexpr uint32_t radio = 4 << 16;         // the parent sets the marks
constexpr uint32_t auto_radio = 5 << 16;    // marks itself and clears the others of its group
constexpr uint32_t group_box = 6 << 16;     // a frame with a title; takes no input
constexpr uint32_t kind_mask = 0xF << 16;
constexpr uint32_t left_text = 1u << 20;    // check box or radio button with the text on the left
}  // namespace bs
namespace bm {
constexpr uint32_t get_check = 0x180;  // 0 clear, 1 checked
constexpr uint32_t set_check = 0x181;  // wp 0 or 1
constexpr uint32_t get_state = 0x182;  // bit 2 (4): drawn pressed; bit 3 (8): focus
constexpr uint32_t set_state = 0x183;  // wp 1 draws it pressed
constexpr uint32_t set_style = 0x184;  // wp the new bs:: kind (push <-> default_push)
constexpr uint32_t click = 0x185;      // as if the user clicked it
}  // namespace bm
namespace bn {
constexpr uint32_t clicked = 0;
constexpr uint32_t dbl_clk = 5;
constexpr uint32_t set_focus = 6;
constexpr uint32_t kill_focus = 7;
}  // namespace bn

// ---- edit boxes ----
namespace es {
constexpr uint32_t left = 0;
constexpr uint32_t center = 1u << 16;
constexpr uint32_t right = 2u << 16;
constexpr uint32_t multiline = 1u << 18;
constexpr uint32_t uppercase = 1u << 19;
constexpr uint32_t password = 1u << 20;
constexpr uint32_t auto_hscroll = 1u << 21;  // single-line boxes always scroll sideways
constexpr uint32_t readonly = 1u << 22;
constexpr uint32_t want_return = 1u << 23;   // multi-line: Enter makes a new line in a dialog
constexpr uint32_t number = 1u << 24;        // digits only
}  // namespace es
constexpr int edit_default_limit = 30000;  // bytes, until em::limit_text says otherwise
namespace em {
constexpr uint32_t get_sel = 0x1A0;      // start | end << 16 (bytes); wp, lp: int* start and end when not 0
constexpr uint32_t set_sel = 0x1A1;      // wp start, lp end (-1: to the end); start -1 removes the selection
constexpr uint32_t replace_sel = 0x1A2;  // lp: const std::string*; within the limit, never splitting a character
constexpr uint32_t limit_text = 0x1A3;   // wp bytes (0: the default)
constexpr uint32_t get_limit = 0x1A4;
constexpr uint32_t set_readonly = 0x1A5;  // wp 1 read-only
constexpr uint32_t get_modify = 0x1A6;
constexpr uint32_t set_modify = 0x1A7;
constexpr uint32_t get_line_count = 0x1A8;
}  // namespace em
namespace en {
constexpr uint32_t set_focus = 0x100;
constexpr uint32_t kill_focus = 0x200;
constexpr uint32_t change = 0x300;    // the user changed the text (after it is shown)
constexpr uint32_t max_text = 0x501;  // typed text did not fit the limit
}  // namespace en

// ---- list boxes ----
namespace lbs {
constexpr uint32_t notify = 1u << 16;        // selection changes and double clicks go to the parent
constexpr uint32_t sort = 1u << 17;          // items kept in order of their text
constexpr uint32_t use_tabstops = 1u << 18;  // tabs in item text align at the tab stops
constexpr uint32_t no_vscroll = 1u << 19;
}  // namespace lbs
constexpr int lb_err = -1;
namespace lb {
constexpr uint32_t add_string = 0x1C0;     // lp const std::string*; returns the index
constexpr uint32_t insert_string = 0x1C1;  // wp index (-1 the end), lp text; returns the index
constexpr uint32_t delete_string = 0x1C2;  // wp index; returns the count left or lb_err
constexpr uint32_t reset_content = 0x1C3;
constexpr uint32_t get_count = 0x1C4;
constexpr uint32_t get_cur_sel = 0x1C5;    // lb_err when none
constexpr uint32_t set_cur_sel = 0x1C6;    // wp index, -1 none; lb_err when out of range
constexpr uint32_t get_text = 0x1C7;       // wp index, lp std::string*; the length or lb_err
constexpr uint32_t get_text_len = 0x1C8;
constexpr uint32_t set_item_data = 0x1C9;  // wp index, lp value
constexpr uint32_t get_item_data = 0x1CA;
constexpr uint32_t find_string = 0x1CB;        // wp start after (-1 from the top), lp prefix; case-blind
constexpr uint32_t find_string_exact = 0x1CC;  // the same, whole text
constexpr uint32_t get_top_index = 0x1CD;
constexpr uint32_t set_top_index = 0x1CE;
constexpr uint32_t set_tab_stops = 0x1CF;  // wp count, lp const int* (dialog units); 0: every 32
constexpr uint32_t get_item_height = 0x1D0;
constexpr uint32_t item_from_point = 0x1D1;  // lp packed client point; the index or lb_err
// The width in pixels the lines may take: wider than the list, a horizontal scroll bar shows
// them sideways (0, the start: none).
constexpr uint32_t set_horizontal_extent = 0x1D2;  // wp pixels
constexpr uint32_t get_horizontal_extent = 0x1D3;
}  // namespace lb
namespace lbn {
constexpr uint32_t sel_change = 1;
constexpr uint32_t dbl_clk = 2;
constexpr uint32_t set_focus = 4;
constexpr uint32_t kill_focus = 5;
}  // namespace lbn

// ---- combo boxes ----
namespace cbs {
constexpr uint32_t dropdown = 1u << 16;       // an edit field and a list that drops down
constexpr uint32_t dropdown_list = 2u << 16;  // a field showing the selection and a list
constexpr uint32_t kind_mask = 3u << 16;
constexpr uint32_t sort = 1u << 18;
}  // namespace cbs
constexpr int cb_err = -1;
namespace cb {
constexpr uint32_t add_string = 0x1E0;
constexpr uint32_t insert_string = 0x1E1;
constexpr uint32_t delete_string = 0x1E2;
constexpr uint32_t reset_content = 0x1E3;
constexpr uint32_t get_count = 0x1E4;
constexpr uint32_t get_cur_sel = 0x1E5;
constexpr uint32_t set_cur_sel = 0x1E6;       // also shows the item in the field
constexpr uint32_t get_lb_text = 0x1E7;       // wp index, lp std::string*
constexpr uint32_t get_lb_text_len = 0x1E8;
constexpr uint32_t set_item_data = 0x1E9;
constexpr uint32_t get_item_data = 0x1EA;
constexpr uint32_t find_string_exact = 0x1EB;
constexpr uint32_t show_dropdown = 0x1EC;     // wp 1 drops the list down, 0 closes it
constexpr uint32_t get_dropped_state = 0x1ED;
constexpr uint32_t limit_text = 0x1EE;        // the edit field's limit (dropdown)
constexpr uint32_t get_list = 0x1EF;          // the list window while it is dropped down, else 0
}  // namespace cb
namespace cbn {
constexpr uint32_t sel_change = 1;
constexpr uint32_t dbl_clk = 2;
constexpr uint32_t set_focus = 3;
constexpr uint32_t kill_focus = 4;
constexpr uint32_t edit_change = 5;
constexpr uint32_t drop_down = 7;   // sent before the list drops down (it may be refilled)
constexpr uint32_t close_up = 8;
constexpr uint32_t sel_end_ok = 9;
constexpr uint32_t sel_end_cancel = 10;
}  // namespace cbn
constexpr int combo_edit_id = 1001;  // the edit field of a dropdown combo box

// ---- scroll bars (and the scroll codes of cm::hscroll / cm::vscroll) ----
namespace sbs {
constexpr uint32_t horz = 0;
constexpr uint32_t vert = 1u << 16;
}  // namespace sbs
namespace sb {
constexpr uint32_t line_up = 0;  // line left for horizontal ones
constexpr uint32_t line_down = 1;
constexpr uint32_t page_up = 2;
constexpr uint32_t page_down = 3;
constexpr uint32_t thumb_position = 4;  // the thumb was let go at the position
constexpr uint32_t thumb_track = 5;     // the thumb is being dragged to the position
constexpr uint32_t top = 6;
constexpr uint32_t bottom = 7;
constexpr uint32_t end_scroll = 8;
}  // namespace sb
namespace sbm {
constexpr uint32_t set_pos = 0x200;    // wp position (kept in the range); returns the old one
constexpr uint32_t get_pos = 0x201;
constexpr uint32_t set_range = 0x202;  // wp min, lp max
constexpr uint32_t get_range = 0x203;  // min | max << 16
constexpr uint32_t set_page = 0x204;   // wp page size (the thumb's share)
}  // namespace sbm

// ---- tab controls ----
namespace tcm {
constexpr uint32_t insert_item = 0x220;  // wp index (-1 the end), lp const std::string*; returns the index
constexpr uint32_t delete_all = 0x221;
constexpr uint32_t get_count = 0x222;
constexpr uint32_t get_cur_sel = 0x223;  // -1 when none
constexpr uint32_t set_cur_sel = 0x224;  // no notification; returns the previous one
constexpr uint32_t get_item_text = 0x225;  // wp index, lp std::string*
constexpr uint32_t page_rect = 0x226;    // lp Rect*: the area under the tabs, in the control's client
}  // namespace tcm
namespace tcn {
constexpr uint32_t sel_changing = 0x551;  // before a user's change of tab
constexpr uint32_t sel_change = 0x552;    // after it
}  // namespace tcn

// ---- track bars (horizontal; they tell the parent with cm::hscroll) ----
namespace tbm {
constexpr uint32_t set_range = 0x240;  // wp min, lp max
constexpr uint32_t get_pos = 0x241;
constexpr uint32_t set_pos = 0x242;    // wp position
constexpr uint32_t get_range = 0x243;  // min | max << 16
constexpr uint32_t set_tic_freq = 0x244;
}  // namespace tbm

// ---- progress bars ----
namespace pbm {
constexpr uint32_t set_range = 0x260;  // wp min, lp max (0 to 100 at first); returns the old min | max << 16
constexpr uint32_t set_pos = 0x261;    // returns the old position
constexpr uint32_t get_pos = 0x262;
constexpr uint32_t set_step = 0x263;   // 10 at first
constexpr uint32_t step_it = 0x264;    // adds the step (wrapping to min past max)
}  // namespace pbm

// ---- status bars (they sit at the bottom of their parent's client area) ----
namespace sbr {
constexpr uint32_t set_parts = 0x280;  // wp count (1 to 16), lp const int* right edges (-1: to the end)
constexpr uint32_t set_text = 0x281;   // wp part, lp const std::string*
constexpr uint32_t get_text = 0x282;   // wp part, lp std::string*
constexpr uint32_t get_parts = 0x283;  // the count
constexpr uint32_t reposition = 0x284;  // fits itself to the parent's client area again (call on size)
}  // namespace sbr
constexpr int statusbar_max_parts = 16;

// Helpers over the messages.
LResult send_text_message(Hwnd h, uint32_t kind, WParam wp, std::string_view text);  // lp = &std::string(text)
int list_add(Hwnd list, std::string_view text);        // list boxes and combo boxes alike
std::string list_text(Hwnd list, int index);           // "" when out of range
int list_selection(Hwnd list);                         // -1 when none
bool list_select(Hwnd list, int index);                // without notification

// Forgets the controls' own state (tests; the windows themselves go with reset_windows).
void reset_controls();

}  // namespace plat
