// Output program start-up and frame window: WinMain with its start-up steps, the frame
// procedure with its command table, closing, the About box and splash, the status bar.
#include "output/shell/outp_main.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_version.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/display.h"
#include "common/platform/fault.h"
#include "common/platform/headless.h"
#include "common/platform/mdi.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/platform/profile.h"
#include "common/platform/syscolour.h"
#include "common/platform/text.h"
#include "common/storage/wfc_locks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_child.h"
#include "output/shell/outp_errors.h"
#include "output/shell/outp_grid.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_memory.h"
#include "output/shell/outp_print_job.h"
#include "output/shell/outp_select.h"

namespace {

// Starts the report output program, runs its frame window and shuts it down. WinMain locks and
// checks the project, reads its head records into the shared OutpState, builds both menus, creates
// the frame and fills the item lists before entering the message loop. Menu and accelerator
// commands reach outp_frame_proc, which tries frame_command first and then passes what is left to
// the active child and the default frame procedure. Closing runs through may_close, so a child
// that refuses to go keeps the frame open. The start-up order matters, because the frame procedure
// and load_items read fields of OutpState that earlier steps set.
constexpr int kProjectMax = 300;
// Larger than kProjectMax, so a capped number still counts as outside the projects, and small
// enough that ten times it plus a digit fits an int.
constexpr int kCommandNumberCap = 100000;
constexpr int kRefusedExit = 1;  // exit code of a project the program refuses
constexpr char kWindowTitle[] = "ヴェルタ４ OUTPUT";  // string 502
constexpr char kIniName[] = "\\ODRIX4.ini";
constexpr char kIniSection[] = "WINDOW";
// Limits for a stored window corner. A value outside them is replaced by kPlaceFallback rather
// than moved to the nearest limit.
constexpr int kPlaceXMin = -5, kPlaceXMax = 800, kPlaceYMin = -5, kPlaceYMax = 600;
constexpr int kPlaceFallback = 100;  // x or y outside its range
constexpr int kPlaceMinSide = 200;
// Right edges of the two status bar parts: the job number ends at 95 and the text part runs from
// there to 350.
constexpr int kStatusParts[2] = {95, 350};
// Longer command lines are cut by snprintf to 259 bytes and a terminator.
constexpr int kViewerCommand = 260;  // bytes of a viewer command line
constexpr char kMdiChildClass[] = "MdiChild";

// Both the reading and the writing of the placement build the path here, so they use the same file
// in the Windows directory.
std::string ini_path() {
  char dir[kWfcWindirSize] = {};
  wfc_windir(dir);
  return std::string(dir) + kIniName;
}

// ---------------------------------------------------------------- menus

plat::Hmenu font_popup() {
  // Each call makes a new popup, since the frame menu and the child menu each need their own. The
  // entry ids run on from font_8 in the order of kTexts, and set_font_height turns an id back into
  // an index by subtracting font_8, so texts, ids and kOutpFontHeights must keep one order. The
  // check on the third entry, 12 P, is just the starting state.
  plat::Hmenu m = plat::create_popup_menu();
  static const char* const kTexts[5] = {" 8 P", "10 P", "12 P", "14 P", "18 P"};
  for (int i = 0; i < 5; ++i)
    plat::append_menu(m, i == 2 ? plat::mf::checked : plat::mf::string, static_cast<uintptr_t>(outp_cmd::font_8 + i),
                      kTexts[i]);
  return m;
}

// "RavLet" (frame state) or "Mchild" (while a child exists).
plat::Hmenu build_menu(bool child) {
  // WinMain takes popups from the finished bar by position, so adding or moving one here also
  // changes which popup it gets there.
  plat::Hmenu bar = plat::create_menu();
  plat::Hmenu file = plat::create_popup_menu();
  plat::append_menu(file, plat::mf::string, outp_cmd::select, "出力選択(&B) ...");
  plat::append_menu(file, plat::mf::popup, font_popup(), "ﾌｫﾝﾄｻｲｽﾞ(&S)");
  if (child) plat::append_menu(file, plat::mf::string, outp_cmd::close_child, "閉じる(&C)");
  plat::append_menu(file, plat::mf::separator, 0, "");
  plat::append_menu(file, plat::mf::string, outp_cmd::exit, "終了(&X)");
  plat::append_menu(bar, plat::mf::popup, file, "ﾌｧｲﾙ(&F)");

  plat::Hmenu view = plat::create_popup_menu();
  plat::append_menu(view, plat::mf::string, outp_cmd::errors, "ｴﾗｰ(&E)");
  plat::append_menu(view, plat::mf::string, outp_cmd::log_recognition, "自動計算(&A)");
  plat::append_menu(view, plat::mf::string, outp_cmd::log_calculation, "一貫計算(&B)");
  plat::append_menu(bar, plat::mf::popup, view, "表示(&V)");

  if (child) {
    plat::Hmenu win = plat::create_popup_menu();
    plat::append_menu(win, plat::mf::string, outp_cmd::cascade, "重ねて表示(&C)\tF3");
    plat::append_menu(win, plat::mf::string, outp_cmd::tile_horizontal, "上下に並べて表示(&J)\tF4");
    plat::append_menu(win, plat::mf::string, outp_cmd::tile_vertical, "左右に並べて表示(&S)\tF5");
    plat::append_menu(win, plat::mf::string, outp_cmd::arrange_icons, "ｱｲｺﾝの整列(&A)");
    plat::append_menu(win, plat::mf::string, outp_cmd::close_all, "全てのｳｨﾝﾄﾞｳを閉じる(&Z)\tCtrl+Z");
    plat::append_menu(bar, plat::mf::popup, win, "ｳｨﾝﾄﾞｳ(&W)");
  } else {
    // With no child open there is nothing to arrange, so a grayed entry holds the place of the
    // window popup on the bar.
    plat::append_menu(bar, plat::mf::grayed, outp_cmd::window_menu, "ｳｨﾝﾄﾞｳ(&W)");
  }

  plat::Hmenu help = plat::create_popup_menu();
  plat::append_menu(help, plat::mf::string, outp_cmd::about, "ﾊﾞｰｼﾞｮﾝ情報(&A) ...");
  plat::append_menu(bar, plat::mf::popup, help, "ﾍﾙﾌﾟ(&H)");
  return bar;
}

// The function key codes are consecutive, so f1 + 2 is F3, f1 + 3 is F4 and f1 + 4 is F5. These
// keys must agree with the ones written after the tab in build_menu's window popup, as nothing
// links the two.
plat::Haccel build_accel() {
  return plat::create_accel_table({{0, plat::vk::f1 + 2, outp_cmd::cascade},
                                   {0, plat::vk::f1 + 3, outp_cmd::tile_horizontal},
                                   {0, plat::vk::f1 + 4, outp_cmd::tile_vertical},
                                   {plat::mod::control, 'Z', outp_cmd::close_all}});
}

// ---------------------------------------------------------------- dialogs

using Item = plat::DialogItem;

// The About box: the program's icon and name, the version line, OK.
plat::DialogTemplate about_template() {
  // The version line is left empty here and filled by outp_about_dlg_proc when the dialog starts,
  // by way of kOutpVersionId.
  plat::DialogTemplate t;
  t.caption = "ﾊﾞｰｼﾞｮﾝ情報";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 180;
  t.cy = 70;
  t.items = {Item{-1, plat::ctl::static_class, plat::ss::icon, "info", 10, 10, 20, 20},
             Item{-1, plat::ctl::static_class, plat::ss::left, "ヴェルタ４　OUTPUT", 40, 10, 130, 10},
             Item{kOutpVersionId, plat::ctl::static_class, plat::ss::left, "", 40, 24, 130, 10},
             Item{plat::id::ok, plat::ctl::button_class, plat::style::tab_stop | plat::bs::default_push, "OK", 65, 48,
                  50, 14}};
  return t;
}

// The splash: the program's picture (its name, large), the version line and the progress bar.
plat::DialogTemplate splash_template() {
  // Carries the same kOutpVersionId as the About box, so one dialog procedure serves both. The
  // progress bar is found again through kOutpProgressId, by WinMain to set it up and by load_items
  // to hand it to the availability pass.
  plat::DialogTemplate t;
  t.style = plat::style::popup | plat::style::modal_frame | plat::ds::center;
  t.cx = 200;
  t.cy = 80;
  t.items = {Item{-1, plat::ctl::static_class, plat::ss::center, "ヴェルタ４　OUTPUT", 10, 14, 180, 12},
             Item{kOutpVersionId, plat::ctl::static_class, plat::ss::center, "", 10, 34, 180, 10},
             Item{kOutpProgressId, plat::ctl::progress_class, 0, "", 10, 54, 180, 10}};
  return t;
}

// ---------------------------------------------------------------- commands

void start_viewer(const char* format, const char* a, const char* b) {
  // The format must take exactly two strings, a and b. A command with a number in it, such as the
  // error list's, has to be formatted by the caller.
  char line[kViewerCommand];
  std::snprintf(line, sizeof line, format, a, b);
  plat::start_program(line);  // a failure to start is not reported
}

// Expects an id from font_8 to font_18, which frame_command has checked; another id would index
// outside kOutpFontHeights.
void set_font_height(int cmd) {
  OutpState& s = outp_state();
  // Both menus are updated, so the check mark is still right when the frame changes from one to
  // the other.
  for (int id = outp_cmd::font_8; id <= outp_cmd::font_18; ++id) {
    plat::check_menu_item(s.frame_menu, id, id == cmd);
    plat::check_menu_item(s.child_menu, id, id == cmd);
  }
  // Set before the children are told to lay themselves out, so that the new height is in place
  // when they handle the message.
  s.font_height = kOutpFontHeights[cmd - outp_cmd::font_8];
  // Text children lay themselves out again; drawings keep their own measures.
  for (ChildSlot& slot : outp_children().slots) {
    // A control id of 0 marks a free slot. Otherwise the row is the id less kItemFirstControl:
    // 1098 gives row 98. A row without fields is taken as no text item and is passed over.
    if (slot.control_id == 0) continue;
    const ItemWork* w = itw_row(slot.control_id - kItemFirstControl);
    if (!w || w->field_count <= 0) continue;
    plat::send_message(slot.window, plat::msg::command, outp_cmd::relayout, 0);
    plat::invalidate(slot.window, true);
  }
}

// The item to open is not passed in: s.current_row must be set before the open_child command is
// sent.
void open_child(plat::Hwnd frame) {
  OutpState& s = outp_state();
  const ReportItem* it = outp_item(s.current_row);
  plat::MdiCreate mc;
  mc.class_name = kMdiChildClass;
  mc.title = it ? it->title : "";
  mc.style = plat::style::vscroll | plat::style::hscroll;
  // The message is sent, not posted, so mc may live on the stack: the client is finished with it
  // when the call returns. A result of zero means that no window was made.
  if (!plat::send_message(s.client, plat::msg::mdi_create, 0, reinterpret_cast<plat::LParam>(&mc)))
    plat::message_box(frame, "Failed in Creating Child Window", "Error", plat::mb::ok);
}

void close_active_child() {
  OutpState& s = outp_state();
  plat::Hwnd active = static_cast<plat::Hwnd>(plat::send_message(s.client, plat::msg::mdi_get_active));
  // The child is asked first and may refuse by answering 0; then window and slot both stay as they
  // are.
  if (!active || !plat::send_message(active, plat::msg::query_end_session)) return;
  // The slot is looked up while the window still exists and cleared after the destruction, so its
  // contents still stand while the child takes itself down.
  ChildSlot* slot = outp_child_slot(active);
  plat::send_message(s.client, plat::msg::mdi_destroy, active);  // the child frees what it holds
  if (slot) *slot = ChildSlot{};
}

void close_all_children() {
  OutpState& s = outp_state();
  // Works on a list taken beforehand, because closing changes the client's children. A window from
  // that list may have gone along with an earlier one, hence the is_window test.
  for (plat::Hwnd child : plat::child_windows(s.client))
    if (plat::is_window(child)) outp_close_child_enum(child, 0);
  outp_free_child_slots();
}

// The commands of the table; false for an id that is not one of them.
bool frame_command(plat::Hwnd h, int id) {
  OutpState& s = outp_state();
  switch (id) {
    case outp_cmd::exit:
      // Posted, so the close is handled after this command has returned, and it takes the same
      // path as the frame's own close box.
      plat::post_message(h, plat::msg::close);
      return true;
    case outp_cmd::cascade:
      plat::send_message(s.client, plat::msg::mdi_cascade);
      return true;
    case outp_cmd::arrange_icons:
      plat::send_message(s.client, plat::msg::mdi_icon_arrange);
      return true;
    case outp_cmd::close_all:
      close_all_children();
      return true;
    case outp_cmd::close_child:
      close_active_child();
      return true;
    case outp_cmd::open_child:
      open_child(h);
      return true;
    case outp_cmd::about:
      plat::dialog_box(about_template(), h, outp_about_dlg_proc);
      return true;
    case outp_cmd::tile_horizontal:
      plat::send_message(s.client, plat::msg::mdi_tile, plat::mdi_tile::horizontal);
      return true;
    case outp_cmd::tile_vertical:
      plat::send_message(s.client, plat::msg::mdi_tile, plat::mdi_tile::vertical);
      return true;
    case outp_cmd::select:
      // Cleared before the dialog opens, so a count left from an earlier selection cannot start
      // another print when nothing is chosen this time.
      s.print_count = 0;
      outp_select_dialog(h);
      if (s.print_count > 0) outp_print_job(h, s.print_order);
      return true;
    case outp_cmd::log_recognition:
      start_viewer("Notepad.exe %s\\%s\\Yusko.log", wfc_drive(), wfc_folder());
      return true;
    case outp_cmd::log_calculation:
      start_viewer("Notepad.exe %s\\%s\\Zelvo.log", wfc_drive(), wfc_folder());
      return true;
    case outp_cmd::errors: {
      char line[kViewerCommand];
      // The project number is padded to three digits: project 7 opens zd007\Error.dat in the data
      // directory.
      std::snprintf(line, sizeof line, "Notepad.exe %s\\zd%03d\\Error.dat", wfc_datadir(), s.project);
      plat::start_program(line);
      return true;
    }
    case outp_cmd::help:
      start_viewer("Notepad.exe %s\\%s\\RAVLET.HLP", wfc_drive(), wfc_folder());
      return true;
    default:
      // Relies on the five font ids being consecutive, with no other command between them.
      if (id >= outp_cmd::font_8 && id <= outp_cmd::font_18) {
        set_font_height(id);
        return true;
      }
      return false;
  }
}

// A close request: the placement is kept, the children are closed, and the frame goes only
// when none is left. True when the frame may close.
bool may_close(plat::Hwnd h) {
  OutpState& s = outp_state();
  // The placement is written before the children are asked, so it is stored even when one of them
  // refuses and the frame stays open.
  outp_write_placement(h);
  // Sent rather than posted: the children have been dealt with by the time the client's child
  // windows are counted in the next line.
  plat::send_message(h, plat::msg::command, outp_cmd::close_all);
  return plat::child_windows(s.client).empty();
}

// ---------------------------------------------------------------- start-up

bool register_classes() {
  // The class names must match those that create_frame and open_child use. A failure of either
  // registration ends the program in WinMain.
  plat::WindowClass frame;
  frame.name = "MdiFrame";
  frame.proc = outp_frame_proc;
  frame.style = plat::class_style::hredraw | plat::class_style::vredraw;
  frame.background = plat::sys_colour(plat::colour::menu);
  frame.icon = "503";
  if (!plat::register_class(frame)) return false;
  plat::WindowClass child;
  child.name = kMdiChildClass;
  child.proc = outp_child_proc;
  child.style = plat::class_style::hredraw | plat::class_style::vredraw;
  child.background = plat::sys_colour(plat::colour::window);
  child.icon = "517";
  return plat::register_class(child);
}

// Start-up reads the border colour too; a later change of the system colours passes false, so
// colour_border keeps its start-up value.
void read_colours(bool border_too) {
  OutpState& s = outp_state();
  s.colour_window = plat::sys_colour(plat::colour::window);
  s.colour_text = plat::sys_colour(plat::colour::window_text);
  if (border_too) s.colour_border = plat::sys_colour(plat::colour::active_border);
}

// Steps 18 to 20: the two lists, the work block, the page index and the availability pass.
bool load_items(plat::Hwnd splash) {
  // Needs s.wkibo to have been read, since the spans and storeys set the sizes of both lists.
  // False means an allocation failed, and WinMain then leaves.
  OutpState& s = outp_state();
  GridState& g = outp_grid();
  int x_spans = s.wkibo.spans_x, y_spans = s.wkibo.spans_y;
  // Basement and penthouse count as storeys: 5 above ground, 1 basement and 1 penthouse give 7.
  int storeys = s.wkibo.above + s.wkibo.basement + s.wkibo.penthouse;
  g.line_count = outp_line_entries(x_spans, y_spans);
  // Two entries more than the counted ones are reserved; the floor list below gets the same
  // margin.
  g.lines = static_cast<PrintLineEntry*>(outp_galloc(sizeof(PrintLineEntry) * (static_cast<size_t>(g.line_count) + 2)));
  if (!g.lines) return false;
  outp_build_line_list(g.lines, x_spans, y_spans);
  g.floor_count = outp_floor_entries(storeys);
  g.floors = static_cast<PrintLineEntry*>(outp_galloc(sizeof(PrintLineEntry) * (static_cast<size_t>(g.floor_count) + 2)));
  if (!g.floors) return false;
  outp_build_floor_list(g.floors, storeys);
  if (!itw_alloc_block()) return false;
  std::memset(s.page_index, 0, sizeof s.page_index);
  // Comes last, when both lists and the work block stand and the page index is cleared.
  outp_availability_pass(plat::dialog_item(splash, kOutpProgressId));
  return true;
}

plat::Hwnd create_frame(int show) {
  OutpState& s = outp_state();
  OutpPlacement p = outp_read_placement();
  // A width or height without a usable stored value becomes three quarters of the screen: 1440 by
  // 810 on a screen of 1920 by 1080.
  int width = p.width == kOutpPlaceDefault ? plat::screen_width() * 3 / 4 : p.width;
  int height = p.height == kOutpPlaceDefault ? plat::screen_height() * 3 / 4 : p.height;
  // The address of frame_menu travels as the creation parameter; outp_frame_proc reads the handle
  // through it during the create message. The menu must therefore have been built before this
  // call.
  plat::Hwnd frame = plat::create_window("MdiFrame", s.title, plat::style::overlapped_window, p.x, p.y, width, height,
                                         0, 0, &s.frame_menu);
  if (!frame) return 0;
  s.client = plat::first_child(frame);
  plat::show_window(frame, show);
  plat::update_window(frame);
  return frame;
}

}  // namespace

// The one state object shared by the frame, the children and the dialogs; it is made on the first
// call.
OutpState& outp_state() {
  static OutpState s;
  return s;
}

void outp_reset() {
  outp_state() = OutpState{};
  outp_items_reset();
  itw_reset();
  outp_grid_reset();
  outp_free_child_slots();
}

const char* outp_version() { return kFwVersion; }

void outp_trim_right(char* text) {
  // Strips plain one-byte spaces; wide spaces stay. A text of nothing but spaces becomes empty,
  // and an empty text is left as it is.
  for (size_t n = std::strlen(text); n > 0 && text[n - 1] == ' '; --n) text[n - 1] = '\0';
}

// Writes the date and time of the last run as year first, without seconds. A run date of 03/27/95
// and a time of 14:05:33 give "95/03/27 14:05". If no run time is stored, out is the empty string.
void outp_calc_date(const Ccpm& ccpm, char* out, size_t size) {
  if (size == 0) return;
  out[0] = '\0';
  // The record's fields are 8 characters with no terminator to rely on, so the ninth byte stays
  // zero to end the text.
  char time[9] = {};
  std::memcpy(time, ccpm.run_time, 8);
  if (time[0] == '\0') return;
  char* colon = std::strchr(time, ':');
  // Cuts at the second colon, 14:05:33 becoming 14:05. With fewer than two colons the time is left
  // whole.
  if (colon && (colon = std::strchr(colon + 1, ':'))) *colon = '\0';
  // MM/DD/YY/ turned right until the slash is back at the end: YY/MM/DD.
  char date[10] = {};
  std::memcpy(date, ccpm.run_date, 8);
  date[8] = '/';
  // Each step moves the last character to the front. 03/27/95/ becomes /03/27/95, then 5/03/27/9,
  // then 95/03/27/, where the slash at the end stops the loop. Nine steps are a full turn that
  // brings the added slash back to the end, so the loop is bounded even for a date without
  // slashes.
  for (int step = 0; step < 9; ++step) {
    char last = date[8];
    std::memmove(date + 1, date, 8);
    date[0] = last;
    if (date[8] == '/') break;
  }
  date[8] = '\0';
  std::snprintf(out, size, "%s %s", date, time);
}

// Reads the leading digits and stops at the first other character: "12 x" gives 12. An empty line
// or one that starts with a space gives 0, which WinMain answers with the current project.
int outp_command_project(const char* cmdline) {
  int n = 0;
  for (const char* p = cmdline; *p >= '0' && *p <= '9'; ++p)
    n = std::min(n * 10 + (*p - '0'), kCommandNumberCap);  // far beyond the projects: stays outside them
  return n;
}

OutpPlacement outp_read_placement() {
  std::string ini = ini_path();
  OutpPlacement p;
  p.x = plat::profile_get_int(kIniSection, "w_outp_x", kOutpPlaceDefault, ini);
  p.y = plat::profile_get_int(kIniSection, "w_outp_y", kOutpPlaceDefault, ini);
  p.width = plat::profile_get_int(kIniSection, "w_outp_w", kOutpPlaceDefault, ini);
  p.height = plat::profile_get_int(kIniSection, "w_outp_h", kOutpPlaceDefault, ini);
  // The range test also covers the default that stands in for a missing entry, so a default
  // outside the range turns into 100 as well.
  if (p.x < kPlaceXMin || p.x > kPlaceXMax) p.x = kPlaceFallback;
  if (p.y < kPlaceYMin || p.y > kPlaceYMax) p.y = kPlaceFallback;
  // A side below 200 is treated like a missing one, and create_frame then works it out from the
  // screen. There is no upper limit here.
  if (p.width < kPlaceMinSide) p.width = kOutpPlaceDefault;
  if (p.height < kPlaceMinSide) p.height = kOutpPlaceDefault;
  return p;
}

// Stores the rectangle as it is; the limits are applied on reading. A frame left at x = 1500 is
// written as 1500 and opens at 100 next time.
void outp_write_placement(plat::Hwnd frame) {
  std::string ini = ini_path();
  plat::Rect r = plat::window_rect(frame);
  plat::profile_write_string(kIniSection, "w_outp_x", std::to_string(r.left), ini);
  plat::profile_write_string(kIniSection, "w_outp_y", std::to_string(r.top), ini);
  plat::profile_write_string(kIniSection, "w_outp_w", std::to_string(r.width()), ini);
  plat::profile_write_string(kIniSection, "w_outp_h", std::to_string(r.height()), ini);
}

plat::Hwnd outp_create_status_bar(plat::Hwnd frame) {
  // Created with no size and not yet visible: a status bar takes its place from its parent, and it
  // is shown once its parts are set.
  plat::Hwnd sb = plat::create_window(plat::ctl::statusbar_class, "Now Loding...", plat::style::child, 0, 0, 0, 0, frame,
                                      kOutpStatusBarId);
  if (!sb) return 0;
  plat::send_message(sb, plat::sbr::set_parts, 2, reinterpret_cast<plat::LParam>(kStatusParts));
  plat::show_window(sb, plat::show::normal);
  return sb;
}

void outp_status_job(plat::Hwnd status, const char* text) {
  // Needs s.ccpm to have been read. The number is padded to five digits, so 42 shows as "JOB :
  // 00042".
  plat::send_text_message(status, plat::sbr::set_text, 0, plat::sformat("JOB : %05ld", static_cast<long>(outp_state().ccpm.word4)));
  plat::send_text_message(status, plat::sbr::set_text, 1, text);
}

int outp_close_child_enum(plat::Hwnd child, plat::LParam) {
  // Owned windows are skipped, as they are not report children; in an MDI client the icon titles
  // of minimized children are such windows. A child that answers 0 stays open.
  if (plat::window_owner(child) == 0 && plat::send_message(child, plat::msg::query_end_session) != 0)
    plat::send_message(plat::window_parent(child), plat::msg::mdi_destroy, child);
  // Nonzero, the value that lets a window enumeration go on to the next child.
  return 1;
}

// Serves the About box and the splash. The id that ended the dialog becomes its result, and a
// return of 0 leaves the message to the default handling.
plat::LResult outp_about_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) {
  if (kind == plat::dm::init) {
    plat::set_item_text(dlg, kOutpVersionId, plat::sformat("Version  %s", outp_version()));
    return 1;
  }
  if (kind == plat::msg::command) {
    int id = static_cast<int>(wp & 0xFFFF);
    if (id == plat::id::ok || id == plat::id::cancel) {
      plat::end_dialog(dlg, id);
      return 1;
    }
  }
  return 0;
}

plat::LResult outp_frame_proc(plat::Hwnd h, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  OutpState& s = outp_state();
  switch (kind) {
    case plat::msg::create: {
      // The menu of the creation stands on the frame first, under the status bar and client.
      const auto* cp = reinterpret_cast<const plat::CreateParams*>(lp);
      // Set before the client is made, since the client's top and height are worked out from the
      // menu bar's height.
      if (cp->param) plat::set_menu(h, *static_cast<const plat::Hmenu*>(cp->param));
      s.frame = h;
      s.status = outp_create_status_bar(h);
      // The client gets the window menu and the first child id at creation, so WinMain must have
      // set frame_window_menu by now.
      plat::ClientCreate cc{s.frame_window_menu, kOutpFirstChildId};
      plat::Rect r = plat::client_rect(h);
      s.client = plat::create_window(plat::mdiclient_class, "", plat::style::child | plat::style::visible |
                                     plat::ctl::client_edge, 0, plat::menu_bar_height(h), r.width(),
                                     r.height() - plat::menu_bar_height(h), h, 0, &cc);
      return 0;
    }
    case plat::msg::size: {
      // The bar is moved first, because its new height is subtracted from the client's further
      // down.
      plat::send_message(s.status, plat::sbr::reposition);
      plat::layout_menu_bar(h);
      plat::Rect r = plat::client_rect(h);
      plat::Rect at = plat::window_rect(s.client);
      plat::Point o = plat::screen_to_client(h, plat::Point{at.left, at.top});
      int status_height = plat::window_rect(s.status).height();
      // The client keeps its top left corner and takes the height that remains: 600 high with the
      // top at 20 and a status bar of 22 leaves 558. The limit of 0 covers a frame too low for
      // both. The message is not passed on, as the default frame procedure would stretch the
      // client over the status bar.
      plat::move_window(s.client, o.x, o.y, r.width(), std::max(0, r.height() - o.y - status_height));
      return 0;
    }
    case plat::msg::sys_colour_change:
      read_colours(false);
      return 0;
    case plat::msg::close:
      // Returning 0 without the default handling is what keeps the frame open; otherwise the
      // default procedure destroys it and the destroy message follows.
      if (!may_close(h)) return 0;
      return plat::def_frame_proc(h, s.client, kind, wp, lp);
    case plat::msg::query_end_session:
      return may_close(h) ? 1 : 0;
    case plat::msg::destroy:
      // The items and the project's files are let go before the quit message is posted, which ends
      // the loop in WinMain.
      itm_free_all();
      wfc_close_all();
      outp_free_tables();
      plat::post_quit(0);
      return 0;
    case plat::msg::command: {
      int id = static_cast<int>(wp & 0xFFFF);
      // A command the frame does not know goes to the active child, and after that to the default
      // procedure as well, which handles the MDI client's own ids such as those of its window
      // list.
      if (frame_command(h, id)) return 0;
      plat::Hwnd active = static_cast<plat::Hwnd>(plat::send_message(s.client, plat::msg::mdi_get_active));
      if (active) plat::send_message(active, kind, wp, lp);
      return plat::def_frame_proc(h, s.client, kind, wp, lp);
    }
    default:
      return plat::def_frame_proc(h, s.client, kind, wp, lp);
  }
}

int WinMain(const char* cmdline, int show) {
  plat::display_start();
  plat::controls_register();
  wfc_configure(WfcProgram::output);
  wfc_state().reader = true;  // a report never adds a table to the project it reads
  OutpState& s = outp_state();

  wfc_init();                                      // 1
  wfc_log(nullptr);  // the log tells of this run only, as every other program's does
  if (!ws_set_template_dir()) return 0;            // 2
  read_colours(true);                              // 3
  int n = outp_command_project(cmdline);           // 4
  // No number, 0 or a number above 300 falls back to the current project, so "450" on the command
  // line does not reach a folder. This comes before the narrowing to 16 bits, which a capped
  // 100000 would not survive.
  if (n < 1 || n > kProjectMax) n = wfc_curno(0);
  s.project = static_cast<int16_t>(n);
  if (!register_classes()) return 0;               // 5
  std::snprintf(s.title, sizeof s.title, "%s", kWindowTitle);  // 6
  // The report is read whole from one state of the project: never while a program writes
  // it (the calculation, the recognition, the input program that has it open and did not
  // start this one); a project that stays busy is refused.
  if (const std::string busy = wfc_lock_project_for_reading(s.project); !busy.empty()) {
    plat::message_box(0, busy, "notice", plat::mb::ok | plat::mb::to_stderr);
    return kRefusedExit;
  }
  // From here on each return from WinMain commits first and then releases the lock, in that order,
  // so another program cannot take the project between the two.
  struct ReadLock {  // what this program wrote (its memo, a header) stands before it lets go
    ~ReadLock() {
      wfc_commit();
      wfc_unlock(WfcLock::project_read);
    }
  } read_lock;
  wfc_select(s.project);                           // 7
  // A table that cannot be used (damaged, unreadable, unwritable) ends the program before
  // any of it is read; a refused project ends it with exit code 1.
  wfc_mend_results();
  if (const WfcTableFault fault = wfc_project_fault(); fault.id >= 0) {
    plat::message_box(0, fw_fault_text(fault), "notice", plat::mb::ok | plat::mb::to_stderr);
    return kRefusedExit;
  }
  // Marks of steps done over results that hold nothing would print a report of zeros.
  if (wfc_hollow_marks() != 0) {
    plat::message_box(0, fw_hollow_marks_text(), "notice", plat::mb::ok | plat::mb::to_stderr);
    return kRefusedExit;
  }
  // A negative result is the failure, and outp_init_table turns the same number into the name of
  // the table for the message.
  if (int r = M_INIT(); r < 0) {                   // 8
    plat::message_box(0, plat::sformat("M_INIT error (%d) : %s", r, outp_init_table(r)), "notice",
                      plat::mb::ok | plat::mb::to_stderr);
    return kRefusedExit;
  }
  if (!outp_shift_coordinates()) return 0;         // 9
  // These three records feed the rest of start-up: webase the name line, wkibo the list sizes,
  // ccpm the calculation marks, the date and the job number.
  wfc_read(F_WEBASE, 0, 1, &s.webase);             // 10
  wfc_read(F_WKIBO, 0, 1, &s.wkibo);
  wfc_read(F_CCPM, 0, 1, &s.ccpm);
  s.uncalculated = outp_uncalculated(s.ccpm.done_bits);
  outp_calc_date(s.ccpm, s.calc_date, sizeof s.calc_date);  // 11
  // The name may fill its field with no terminator, so its length is limited to the field's size.
  // An empty name leaves "物件名 :" once the trailing space is trimmed.
  std::snprintf(s.name_line, sizeof s.name_line, "物件名 : %.*s",    // 12
                static_cast<int>(strnlen(s.webase.project_name, sizeof s.webase.project_name)), s.webase.project_name);
  outp_trim_right(s.name_line);
  s.font_height = -16;                             // 13
  // Both menus, and the popups taken from them, must exist before create_frame, whose create
  // message already uses them.
  s.frame_menu = build_menu(false);                // 14
  s.child_menu = build_menu(true);
  s.frame_window_menu = plat::sub_menu(s.frame_menu, 0);
  s.child_window_menu = plat::sub_menu(s.child_menu, 1);
  s.accel = build_accel();
  plat::Hwnd frame = create_frame(show);           // 15, 16
  if (!frame) return 0;
  plat::Hwnd splash = plat::create_dialog(splash_template(), frame, outp_about_dlg_proc);  // 17
  // Shown without activation, so the frame keeps the focus behind it.
  plat::show_window(splash, plat::show::no_activate);
  plat::Hwnd progress = plat::dialog_item(splash, kOutpProgressId);
  plat::send_message(progress, plat::pbm::set_range, 0, kItemRows);
  plat::send_message(progress, plat::pbm::set_step, 1);
  // Paints the splash at once; the message loop that would otherwise do it has not started yet.
  plat::update_window(splash);
  if (!load_items(splash)) return 0;               // 18 to 21
  outp_build_error_list(s.project);                // 22
  plat::destroy_window(splash);                    // 23
  outp_status_job(s.status, s.name_line);
  plat::invalidate(frame, true);                   // 24
  plat::update_window(frame);
  // Opens the item selection straight away. The message is sent, so the dialog and a print chosen
  // in it are over before the loop below begins.
  plat::send_message(frame, plat::msg::command, outp_cmd::select);

  plat::Message m;                                 // 25
  while (plat::get_message(m)) {
    // The MDI keys are tried first, then the program's own. A message that either has used is
    // dropped here, so that the key does not also arrive as typed input.
    if (plat::translate_mdi_sys_accel(s.client, m)) continue;
    if (plat::translate_accelerator(frame, s.accel, m)) continue;
    plat::translate_message(m);
    plat::dispatch_message(m);
  }
  plat::destroy_menu(s.frame_menu);                // 26
  plat::destroy_menu(s.child_menu);
  plat::destroy_accel_table(s.accel);
  GridState& g = outp_grid();
  iifree(g.lines);
  g.lines = nullptr;
  // What the program wrote reaches its files; a failed write not told yet is told now.
  wfc_close_all();
  fw_report_write_failure();
  plat::fault_linger();  // tests: the window is gone, the project still held
  // The quit message carries the code given to post_quit, which is 0 from the frame; the
  // platform's exit code then decides.
  const int code = static_cast<int>(m.wp);
  return code != 0 ? code : plat::exit_code();
}
