// Output program start-up and frame window: the program entry, the frame window procedure
// with its command table, the About box and splash, the status bar and the program-wide
// state of the output program.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/platform/menu.h"
#include "common/platform/window.h"
#include "common/tables/ccpm.h"
#include "common/tables/ghan.h"
#include "common/tables/webase.h"
#include "common/tables/wkibo.h"
#include "common/tables/wt_ctl.h"

// Commands of the frame window.
namespace outp_cmd {
constexpr int exit = 40008;
constexpr int cascade = 40013;
constexpr int arrange_icons = 40015;
constexpr int close_all = 40016;
constexpr int close_child = 40017;
constexpr int open_child = 40018;
constexpr int about = 40019;
constexpr int font_8 = 40033;  // 40033..40037: 8, 10, 12, 14, 18 points
constexpr int font_18 = 40037;
constexpr int tile_horizontal = 40039;
constexpr int tile_vertical = 40040;
constexpr int select = 40042;
constexpr int log_recognition = 40044;
constexpr int log_calculation = 40045;
constexpr int errors = 40046;
constexpr int help = 40047;
constexpr int window_menu = 40048;
constexpr int relayout = 555;  // to a child: lay the item out again
}  // namespace outp_cmd

inline constexpr int kOutpFirstChildId = 50000;  // command of the first child in the window list
inline constexpr int kOutpStatusBarId = 1100;
inline constexpr int kOutpVersionId = 1313;      // the version line of the About box and splash
inline constexpr int kOutpProgressId = 1317;     // the splash's progress bar
inline constexpr int kOutpTitleMax = 80;         // bytes of the window title
inline constexpr int kOutpPageSlots = 512;       // page-index image: 2,048 bytes
inline constexpr int kOutpFontHeights[5] = {-11, -13, -16, -19, -24};
inline constexpr int kOutpPlaceDefault = INT32_MIN;  // placement left to the system

// The program-wide state of the output program.
struct OutpState {
  int16_t project = 0;        // 1..300
  char title[kOutpTitleMax + 1] = {};
  char calc_date[32] = {};    // "YY/MM/DD hh:mm", or empty
  char name_line[80] = {};    // "物件名 : %s", trailing blanks cut
  int font_height = -16;
  plat::Hmenu frame_menu = 0, child_menu = 0;            // "RavLet", "Mchild"
  plat::Hmenu frame_window_menu = 0, child_window_menu = 0;  // their window-list popups
  plat::Haccel accel = 0;
  uint32_t colour_window = 0, colour_text = 0, colour_border = 0;
  int32_t page_index[kOutpPageSlots] = {};
  int current_row = 0;        // the row that command 40018 opens
  int print_count = 0;        // items chosen for printing by the last selection
  int print_order = 0;        // 1006 item order, 1198 submission order
  int snow_mode = 0;          // from SNOWS when row 27 is loaded; 0 = no snow
  int item_printed = 0;       // set by the item printers; carries the print request into the job
  int counting = 0;           // 1 during the counting pass of a print job (the graph items read it)
  int drawing_printed = 0;    // 1 when the last item printed was a drawing (the drawing driver sets it)
  Webase webase{};
  Wkibo wkibo{};
  Ccpm ccpm{};
  bool uncalculated = false;  // from CCPM at start-up: no calculation step has run
  Ghan ghan{};
  WtCtl wt_ctl{};             // record 0 of WT_CTL as stored
  plat::Hwnd frame = 0, client = 0, status = 0;
};
OutpState& outp_state();
// Back to the start of a run (tests): the state, the item table, the work block, the grid.
void outp_reset();

// The program entry: the project number on the command line, the show state of the frame.
// Returns the quit code (0); 1 when the project is refused (a table that cannot be used, or
// M_INIT failing); another failed start ends with 0.
int WinMain(const char* cmdline, int show);

// Window procedure of the frame.
plat::LResult outp_frame_proc(plat::Hwnd h, uint32_t kind, plat::WParam wp, plat::LParam lp);

// For each child of the MDI client without an owner: asks it with query_end_session and,
// when it agrees, has the client destroy it. Always 1.
int outp_close_child_enum(plat::Hwnd child, plat::LParam unused);

// Procedure of the About box "ABOUT" and the splash "TITLE2".
plat::LResult outp_about_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);

// The status bar of the frame: "Now Loding...", id 1100, parts ending at 95 and 350 pixels.
plat::Hwnd outp_create_status_bar(plat::Hwnd frame);
// Part 0 "JOB : %05ld" with the JOB number of CCPM, part 1 the text.
void outp_status_job(plat::Hwnd status, const char* text);

// Cuts trailing blanks (0x20 only).
void outp_trim_right(char* text);

// The calculation date text "YY/MM/DD hh:mm" from CCPM's date (MM/DD/YY) and time
// (hh:mm:ss); empty when the time is empty. out holds size bytes.
void outp_calc_date(const Ccpm& ccpm, char* out, size_t size);

// The project number of a command line: its leading decimal digits (0 without any).
int outp_command_project(const char* cmdline);

// Frame placement from section WINDOW of the configuration file: x, y, width, height, each
// kOutpPlaceDefault when left to the system.
struct OutpPlacement {
  int x, y, width, height;
};
OutpPlacement outp_read_placement();
// Writes the frame's outer rectangle as the four keys.
void outp_write_placement(plat::Hwnd frame);

// The version text of the build (no blank, at most 11 characters).
const char* outp_version();
