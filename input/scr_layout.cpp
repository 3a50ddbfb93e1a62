// Window places of the input screen, and the input program's body of the hook that runs
// when the list window closes.
#include "input/scr_layout.h"

#include <string>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_slots.h"
#include "common/platform/profile.h"
#include "common/platform/window.h"
#include "common/storage/wfc_paths.h"
#include "input/ses_state.h"

namespace {

// Keeps the places of the input screen's windows between runs, and works out where a form may open
// without hiding what the user needs. The layout in the session state is the shared copy:
// scr_read_layout fills it from the INI file and opens the four windows at it, and the write
// functions refresh it from the live windows and store it again. Places are read from the windows
// themselves, so saving has to come before closing. Screen coordinates grow downwards here.
constexpr char kSection[] = "WINDOW";

std::string ini_path() {
  char dir[kWfcWindirSize] = {};
  wfc_windir(dir);
  return std::string(dir) + "\\ODRIX4.ini";
}

// The pointer to member lets one loop in scr_read_layout fill every field; def is the value passed
// along for a key that has no entry.
struct Key {
  const char* name;
  int ScrLayout::*field;
  int def;
};
// The default places fit together: the plan is 616 wide, so the side panel starts at x 616, and
// with its width of 168 the next column starts at 784.
const Key kKeys[] = {
    {"w_zoom_x", &ScrLayout::zoom_x, 0},      {"w_zoom_y", &ScrLayout::zoom_y, 0},
    {"w_zoom_w", &ScrLayout::zoom_w, 616},    {"w_zoom_h", &ScrLayout::zoom_h, 528},
    {"w_left1_x", &ScrLayout::left1_x, 616},  {"w_left1_y", &ScrLayout::left1_y, 128},
    {"w_left2_x", &ScrLayout::left2_x, 784},  {"w_left2_y", &ScrLayout::left2_y, 0},
    {"w_menu_x", &ScrLayout::menu_x, 784},    {"w_menu_y", &ScrLayout::menu_y, 280},
    {"w_list_x", &ScrLayout::list_x, 1},      {"w_list_y", &ScrLayout::list_y, 553},
};

void write_key(const char* key, int value) {
  plat::profile_write_string(kSection, key, std::to_string(value), ini_path());
}

// The three small windows: slot, title, size and the colour they are filled with.
struct SmallWindow {
  int16_t slot;
  const char* title;
  int16_t width, height;
  int16_t colour;
  int ScrLayout::*x;
  int ScrLayout::*y;
};
// The Menu Window must stay the third entry, because scr_place_clear_of_menu takes its size from
// kSmall[2].
const SmallWindow kSmall[] = {
    {1, "Set On & Off", 168, 400, 39, &ScrLayout::left1_x, &ScrLayout::left1_y},
    {2, "Monitor Control", 168, 250, 44, &ScrLayout::left2_x, &ScrLayout::left2_y},
    {3, "Menu Window", 208, 396, 39, &ScrLayout::menu_x, &ScrLayout::menu_y},
};
constexpr int16_t kPlanKind = 1;
constexpr int16_t kPanelKind = 5;

// Selecting a slot changes the target of all later drawing, so the caller's slot is put back after
// the fill.
void fill_slot(int16_t slot, int16_t colour, int16_t w, int16_t h) {
  const int16_t kept = fw_current_slot();
  fw_select_slot(slot);
  fw_set_colour(colour);
  fw_fill_box(0, 0, w, h);
  fw_select_slot(kept);
}

}  // namespace

int16_t scr_read_layout() {
  SesState& st = ses_state();
  const std::string ini = ini_path();
  for (const Key& k : kKeys) st.layout.*k.field = plat::profile_get_int(kSection, k.name, k.def, ini);
  const ScrLayout& l = st.layout;
  fw_open_window(0, static_cast<int16_t>(l.zoom_x), static_cast<int16_t>(l.zoom_y), static_cast<int16_t>(l.zoom_w),
                 static_cast<int16_t>(l.zoom_h), kPlanKind, "Zoom Window");
  // The plan size is asked of the opened window, not copied from the layout, so it is what the
  // framework reports.
  int16_t size[2] = {};
  fw_window_size(0, size);
  st.plan_width = size[0];
  st.plan_height = size[1];
  for (const SmallWindow& w : kSmall) {
    fw_open_window(w.slot, static_cast<int16_t>(l.*w.x), static_cast<int16_t>(l.*w.y), w.width, w.height,
                   kPanelKind, w.title);
    fill_slot(w.slot, w.colour, w.width, w.height);
  }
  return 0;
}

constexpr int kPromptColumn = 16;  // the prompt line's first pixel

plat::Rect scr_prompt_line() {
  const plat::Hwnd plan = fw_hwnd(0);
  // The empty rectangle tells scr_place_clear_of_menu that there is no prompt line to keep free.
  if (!plan || !plat::is_visible(plan)) return {};
  const plat::Point origin = plat::client_to_screen(plan, {0, 0});
  const plat::Rect client = plat::client_rect(plan);
  return plat::Rect{origin.x + kPromptColumn, origin.y + client.height() - kSesPromptRows * kFwCellHeight,
                    origin.x + client.width(), origin.y + client.height()};
}

// On a 1024 x 768 screen with the menu at (784, 280), a 600 x 600 form centres at x 212, y 84. Its
// right edge, 812, passes 784, so it moves to x 184 and ends exactly where the menu begins.
bool scr_place_clear_of_menu(int16_t width, int16_t height, int16_t out[2]) {
  const ScrLayout& l = ses_state().layout;
  const SmallWindow& menu = kSmall[2];
  const int screen_w = plat::screen_width(), screen_h = plat::screen_height();
  const int outer_h = height + kFwCaptionExtra, menu_h = menu.height + kFwCaptionExtra;
  int x = screen_w / 2 - width / 2;
  int y = screen_h / 2 - height / 2;  // as a centred window opens
  // The prompt line says what the command that opened the form wants: a form that would
  // cover it stands above it instead, where there is room.
  const plat::Rect prompt = scr_prompt_line();
  // The comparisons are strict, so a form that only touches the edge of the prompt line does not
  // count as covering it.
  auto over = [&](int at_x, int at_y) {
    return !prompt.empty() && at_x < prompt.right && at_x + width > prompt.left && at_y < prompt.bottom && at_y + outer_h > prompt.top;
  };
  if (over(x, y) && prompt.top - outer_h >= 0) y = prompt.top - outer_h;
  // This uses the y that the prompt line may just have changed, so it has to come after that step.
  const bool covered = x < l.menu_x + menu.width && x + width > l.menu_x && y < l.menu_y + menu_h && y + outer_h > l.menu_y;
  if (covered) {
    if (width <= l.menu_x)
      x = l.menu_x - width;
    else if (l.menu_x + menu.width + width <= screen_w)
      x = l.menu_x + menu.width;
    else
      x = 0;
  }
  out[0] = static_cast<int16_t>(x);
  out[1] = static_cast<int16_t>(y);
  // Tested again at the final place, since the sideways move can also clear or cover the prompt
  // line.
  return over(x, y);
}

int16_t scr_write_layout() {
  SesState& st = ses_state();
  ScrLayout& l = st.layout;
  struct Place {
    int16_t slot;
    const char* kx;
    const char* ky;
    int ScrLayout::*x;
    int ScrLayout::*y;
  };
  const Place places[] = {
      {0, "w_zoom_x", "w_zoom_y", &ScrLayout::zoom_x, &ScrLayout::zoom_y},
      {1, "w_left1_x", "w_left1_y", &ScrLayout::left1_x, &ScrLayout::left1_y},
      {2, "w_left2_x", "w_left2_y", &ScrLayout::left2_x, &ScrLayout::left2_y},
      {3, "w_menu_x", "w_menu_y", &ScrLayout::menu_x, &ScrLayout::menu_y},
  };
  for (const Place& p : places) {
    plat::Hwnd h = fw_hwnd(p.slot);
    // A window that is not open keeps its former place in both the layout and the file.
    if (!h || !plat::is_window(h)) continue;
    plat::Rect r = plat::window_rect(h);
    l.*p.x = r.left;
    l.*p.y = r.top;
    write_key(p.kx, r.left);
    write_key(p.ky, r.top);
    if (p.slot == 0) {
      l.zoom_w = r.right - r.left;
      // The caption is taken off because fw_open_window gets the height without it; otherwise the
      // plan would grow by kFwCaptionExtra with each save and reopening.
      l.zoom_h = r.bottom - r.top - kFwCaptionExtra;
      write_key("w_zoom_w", l.zoom_w);
      write_key("w_zoom_h", l.zoom_h);
    }
  }
  for (int16_t slot = 0; slot <= 3; ++slot) fw_close_window(slot);
  return 0;
}

// Works only while the window still exists, so it has to run before the window is destroyed;
// afterwards it returns and the old place stays.
void scr_save_list_window_pos() {
  plat::Hwnd h = fw_hwnd(kFwListSlot);
  if (!h || !plat::is_window(h)) return;
  plat::Rect r = plat::window_rect(h);
  ScrLayout& l = ses_state().layout;
  l.list_x = r.left;
  l.list_y = r.top;
  write_key("w_list_x", r.left);
  write_key("w_list_y", r.top);
}

void hook_slot4_closed() { scr_save_list_window_pos(); }
