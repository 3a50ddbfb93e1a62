// Window slots: the slot records, opening and closing the slot windows by their kinds, the
// current slot and framework coordinates, and the two window procedures.
#include "common/framework/fw_slots.h"

#include <string>

#include "common/framework/fw_clipboard.h"
#include "common/framework/fw_hooks.h"
#include "common/storage/wfc_tables.h"

namespace {

constexpr int kKindCount = 7;
constexpr int kChildProcFrom = 4;  // slots from 4 on get the child procedure
constexpr int kIconBase = 100;     // icon resource of slots 0 to 9: 100 + slot
constexpr int kIconLast = 1;       // icon resource of slot 10

struct KindLayout {
  uint32_t style;
  bool popup_frame;  // no caption: outer height = client height
  uint16_t kind_word;
  bool focus;
};

// The seven window kinds.
constexpr KindLayout kKinds[kKindCount] = {
    {plat::style::popup, true, fw_kind::fixed, true},
    {plat::style::overlapped_window, false, fw_kind::sizeable | fw_kind::caption, true},
    {plat::style::caption | plat::style::sysmenu | plat::style::minimize_box, false,
     fw_kind::fixed | fw_kind::caption, true},
    {plat::style::overlapped, false, fw_kind::fixed | fw_kind::caption, true},
    {plat::style::popup | plat::style::modal_frame, true, fw_kind::fixed, false},
    {plat::style::caption | plat::style::sysmenu | plat::style::minimize_box, false,
     fw_kind::fixed | fw_kind::caption, false},
    {plat::style::caption, false, fw_kind::fixed | fw_kind::caption, true},
};

FwState g_state;

int outer_height(uint16_t kind_word, int height) {
  return (kind_word & fw_kind::caption) ? height + kFwCaptionExtra : height;
}

// The class named by a slot window's title; the first registration of a name stays in force.
void register_slot_class(int slot, const char* title) {
  plat::WindowClass wc;
  wc.name = title;
  wc.proc = slot < kChildProcFrom ? fw_main_wndproc : fw_child_wndproc;
  // Double clicks reach every slot (the side panel and the list panels act on them).
  wc.style = plat::class_style::vredraw | plat::class_style::hredraw | plat::class_style::dblclks;
  wc.background = 0;
  wc.cursor = plat::cursor::arrow;
  wc.icon = std::to_string(slot < kFwSlotCount - 1 ? kIconBase + slot : kIconLast);
  plat::register_class(wc);
}

}  // namespace

FwState& fw_state() { return g_state; }

void fw_reset_state() { g_state = FwState{}; }

WindowSlot* fw_slot(int slot) {
  if (slot < 0 || slot >= kFwSlotCount) return nullptr;
  return &g_state.slots[slot];
}

bool fw_slot_open(int slot) {
  const WindowSlot* s = fw_slot(slot);
  return s && s->kind != 0;
}

int16_t fw_open_window(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height, int16_t kind,
                       const char* title) {
  WindowSlot* s = fw_slot(slot);
  if (!s || kind < 0 || kind >= kKindCount) return -1;
  if (!title) title = "";
  if (s->kind != 0) fw_close_window(slot);
  if (x == -1 && y == -1) {
    x = static_cast<int16_t>(plat::screen_width() / 2 - width / 2);
    y = static_cast<int16_t>(plat::screen_height() / 2 - height / 2);
  }
  plat::Hwnd owner = slot != kFwMainSlot ? g_state.slots[kFwMainSlot].hwnd : 0;
  const KindLayout& k = kKinds[kind];
  s->width = width;
  s->height = height;
  s->kind = k.kind_word;
  register_slot_class(slot, title);

  plat::Hwnd before = plat::get_focus();
  plat::Hwnd h = plat::create_window(title, title, k.style, x, y, width, outer_height(k.kind_word, height), owner);
  s->hwnd = h;
  if (!h) return slot;  // not reported: drawing into the slot then goes nowhere
  plat::show_window(h, plat::show::normal);
  plat::update_window(h);
  if (k.focus) {
    plat::set_focus(h);
  } else if (before && plat::is_window(before)) {
    // Kinds that take no focus leave the keys where they went. Giving the focus back raises
    // its window: the new one is put on top again, or it would open under the window the user
    // last clicked (a form under the list or menu window that opened it).
    plat::set_focus(before);
    plat::bring_to_top(h);
  }
  return slot;
}

int16_t fw_close_window(int16_t slot) {
  WindowSlot* s = fw_slot(slot);
  if (!s || s->kind == 0) return 0;
  if (slot == kFwListSlot) hook_slot4_closed();
  // What the program wrote stands before its caller goes on.
  wfc_commit();
  char endsim[] = "ENDSIM";
  fw_clipboard_text(fw_clip_mode::replace, sizeof endsim - 1, endsim);
  if (s->hwnd) plat::destroy_window(s->hwnd);
  s->hwnd = 0;
  s->kind = 0;
  return 0;
}

int16_t fw_move_window(int16_t slot, int16_t x, int16_t y, int16_t width, int16_t height) {
  WindowSlot* s = fw_slot(slot);
  if (!s || s->kind == 0) return 0;
  plat::move_window(s->hwnd, x, y, width, outer_height(s->kind, height));
  s->width = width;
  s->height = height;
  return 0;
}

int16_t fw_select_slot(int16_t slot) {
  if (!fw_slot(slot)) return -1;
  g_state.current = slot;
  return slot;
}

int16_t fw_window_size(int16_t slot, int16_t size[2]) {
  const WindowSlot* s = fw_slot(slot);
  size[0] = s ? s->width : 0;
  size[1] = s ? s->height : 0;
  return 0;
}

int16_t fw_set_title(int16_t slot, const char* text) {
  if (const WindowSlot* s = fw_slot(slot); s && s->hwnd) plat::set_window_text(s->hwnd, text ? text : "");
  return 0;
}

plat::Hwnd fw_hwnd(int16_t slot) {
  const WindowSlot* s = fw_slot(slot);
  return s ? s->hwnd : 0;
}

int16_t fw_activate(const char* class_name) {
  plat::Hwnd h = plat::find_window(class_name, "");
  if (!h) return 0;
  if (plat::is_iconic(h))
    plat::show_window(h, plat::show::restore);
  else
    plat::bring_to_top(h);
  return 1;
}

int16_t fw_x(int16_t x) { return x; }

int16_t fw_y(int16_t y) {
  int16_t height = g_state.slots[g_state.current].height;
  return static_cast<int16_t>(height - y - 1);
}

plat::LResult fw_main_wndproc(plat::Hwnd hwnd, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  switch (kind) {
    case plat::msg::destroy:
      if (g_state.destroy_hook) g_state.destroy_hook();
      return 0;
    case plat::msg::size:
    case plat::msg::left_down:
    case plat::msg::right_down:
    case plat::msg::close:  // left standing: the event queue reports it as code 99
      return 0;
    default:
      return plat::default_window_proc(hwnd, kind, wp, lp);
  }
}

plat::LResult fw_child_wndproc(plat::Hwnd hwnd, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  switch (kind) {
    case plat::msg::size:
    case plat::msg::left_down:
    case plat::msg::right_down:
    case plat::msg::close:
      return 0;
    default:
      return plat::default_window_proc(hwnd, kind, wp, lp);
  }
}
