// Framework events: one platform message at a time turned into an event record by the
// message table and the key map, with the event hook, capture, cursor and the pump.
#include "common/framework/fw_events.h"

#include "common/platform/display.h"
#include "common/platform/input.h"

namespace {

// Key data of the Delete and numeric-pad point presses that give no event: repeat count 1
// and scan codes 52 and 49, no flag bits.
constexpr plat::LParam kDeleteSilentData = 0x00340001;
constexpr plat::LParam kDecimalSilentData = 0x00310001;

// The key value of a key-down or key-up message; false for keys that give no event.
bool map_key(plat::WParam vkey, plat::LParam data, uint8_t* key) {
  switch (vkey) {
    case plat::vk::enter: *key = fw_key::enter; return true;
    case plat::vk::shift: *key = fw_key::shift; return true;
    case plat::vk::escape: *key = fw_key::escape; return true;
    case plat::vk::left: *key = fw_key::left; return true;
    case plat::vk::right: *key = fw_key::right; return true;
    case plat::vk::up: *key = fw_key::up; return true;
    case plat::vk::down: *key = fw_key::down; return true;
    case plat::vk::del:
      *key = fw_key::del;
      return data != kDeleteSilentData;
    case plat::vk::decimal:
      *key = fw_key::decimal;
      return data != kDecimalSilentData;
    default:
      return false;
  }
}

// The slot whose window the message is for, -1 when it is no slot's.
int slot_of(plat::Hwnd h) {
  if (!h) return -1;
  for (int i = 0; i < kFwSlotCount; ++i)
    if (fw_state().slots[i].hwnd == h) return i;
  return -1;
}

void call_event_hook(FwEvent* ev) {
  if (FwEventHook hook = fw_state().event_hook) hook(ev);
}

}  // namespace

int fw_get_event(FwEvent* ev) {
  FwState& st = fw_state();
  const int16_t kept = st.current;
  plat::Message& m = st.message;
  int code = ev_none;
  if (plat::get_message(m)) {
    plat::translate_message(m);
    plat::dispatch_message(m);
    const int slot = slot_of(m.hwnd);
    if (slot >= 0) ev->slot = slot;
    uint8_t key = 0;
    switch (m.kind) {
      case plat::msg::command:
        ev->code = ev_none;
        call_event_hook(ev);
        return static_cast<int>(m.wp);
      case plat::msg::nc_left_down:
        if (slot >= 0 && (st.slots[slot].kind & fw_kind::sizeable)) {
          plat::Rect r = plat::window_rect(m.hwnd);
          st.slots[slot].width = static_cast<int16_t>(r.right - r.left);
          st.slots[slot].height = static_cast<int16_t>(r.bottom - r.top - kFwCaptionExtra);
        }
        code = ev_paint;
        break;
      case plat::msg::size:
        if (slot >= 0) {
          st.slots[slot].width = plat::lo_word(static_cast<uint64_t>(m.lp));
          st.slots[slot].height = plat::hi_word(static_cast<uint64_t>(m.lp));
        }
        code = ev_size;
        break;
      case plat::msg::key_down:
      case plat::msg::key_up:
        if (map_key(m.wp, m.lp, &key)) code = m.kind == plat::msg::key_down ? ev_key : ev_key_up;
        break;
      case plat::msg::character:
        if (m.wp != fw_key::enter) {  // Enter is reported by its key-down message only
          key = static_cast<uint8_t>(m.wp);
          code = ev_key;
        }
        break;
      case plat::msg::mouse_wheel:
        key = plat::hi_word(m.wp) > 0 ? 0 : 1;
        code = ev_wheel;
        break;
      case plat::msg::mouse_move: code = ev_move; break;
      case plat::msg::left_down: code = ev_left_down; break;
      case plat::msg::left_up: code = ev_left_up; break;
      case plat::msg::left_dblclk:
      case plat::msg::right_dblclk: code = ev_double_click; break;
      case plat::msg::right_down: code = ev_right_down; break;
      case plat::msg::right_up: code = ev_right_up; break;
      case plat::msg::paint:
      case plat::msg::nc_paint: code = ev_paint; break;
      case plat::msg::close: code = ev_close; break;
      case plat::msg::destroy: break;
      default: {
        // Not an event: the hook sees it, then the default handling of the record's slot.
        ev->code = ev_none;
        call_event_hook(ev);
        plat::Hwnd target = fw_hwnd(static_cast<int16_t>(ev->slot));
        return target ? static_cast<int>(plat::default_window_proc(target, m.kind, m.wp, m.lp)) : 0;
      }
    }
    if (code != ev_none) {
      if (slot < 0) {
        code = ev_none;
      } else {
        ev->code = code;
        st.current = static_cast<int16_t>(slot);  // the y conversion uses the event's window
      }
      ev->x = fw_x(plat::lo_word(static_cast<uint64_t>(m.lp)));
      ev->y = fw_y(plat::hi_word(static_cast<uint64_t>(m.lp)));
      ev->key = key;
    }
  }
  st.current = kept;
  call_event_hook(ev);
  return code;
}

int16_t fw_wait_event(FwEvent* ev) {
  int r;
  while ((r = fw_get_event(ev)) == 0) {
  }
  return static_cast<int16_t>(r);
}

int16_t fw_drop_key_char() { return plat::drop_translated(fw_state().message) ? 1 : 0; }

int16_t fw_set_event_hook(FwEventHook hook) {
  fw_state().event_hook = hook;
  return 0;
}

int16_t fw_set_destroy_hook(FwDestroyHook hook) {
  fw_state().destroy_hook = hook;
  return 0;
}

int16_t fw_capture(int16_t on, int16_t slot) {
  if (on)
    plat::set_capture(fw_hwnd(slot));
  else
    plat::release_capture();
  return 0;
}

int16_t fw_cursor_pos(int16_t set, int16_t point[2]) {
  if (set) {
    plat::set_cursor_pos(plat::Point{point[0], point[1]});
  } else {
    plat::Point p = plat::cursor_pos();
    point[0] = static_cast<int16_t>(p.x);
    point[1] = static_cast<int16_t>(p.y);
  }
  return 0;
}

__attribute__((weak)) int16_t fw_pump() {
  plat::display_pump();  // device input of a display arrives while the program draws
  plat::Message& m = fw_state().message;
  if (!plat::peek_message(m, true)) return 0;
  if (m.kind == plat::msg::quit) {
    plat::post_quit(static_cast<int>(m.wp));  // left for the event loop to end on
    return 0;
  }
  plat::translate_message(m);
  plat::dispatch_message(m);
  if (m.kind == plat::msg::left_down) return 1;
  // A close request is answered by the slot procedures and must not destroy the window here.
  if (m.kind != plat::msg::close) plat::default_window_proc(m.hwnd, m.kind, m.wp, m.lp);
  return 0;
}
