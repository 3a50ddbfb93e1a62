// Form engine: the modal editing loop of a form over the input program's shared event
// record. A left click in another window ends the form and is handed back to the editing
// loop of the program through redispatch.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/platform/window.h"
#include "input/ifm_form.h"
#include "input/lin_field.h"
#include "input/scr_layout.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/ses_state.h"

namespace {

constexpr int16_t kFace = 46, kInk = 0;
constexpr int16_t kCurrentInk = 19, kCurrentFace = 26;
constexpr int16_t kFieldInk = 1, kFieldFace = 0;
constexpr int kRedrawnWindows = 8;  // a repaint redraws windows 0 to 7
constexpr int kTextRoom = 320;      // room of the edited text beyond the formatted value
constexpr char kDeleteQuestion[] = "このリストを削除しますか";

namespace result {
constexpr int16_t left_down = 3, right_down = 5, enter = 13, del = 25, escape = 27, up = 242, down = 243;
constexpr int16_t closed = 99;
}  // namespace result

struct Step {
  int16_t result = 0;
  bool form_ends = false;
};

void draw_label(int16_t item, bool current) {
  const WsItem& it = ifm_state().items[item];
  fw_set_colour(current ? kCurrentInk : kInk);
  fw_set_bkcolour(current ? kCurrentFace : kFace);
  fw_cell_text(it.x, it.y, it.label);
}

// The item after the current one. From the last item it wraps to the first item that is not
// edited in the kanji dialog: Enter through a form comes round to its values, never opening
// the box of the list's name over the form (a click on the name still edits it).
void next_item() {
  IfmState& s = ifm_state();
  draw_label(s.current, false);
  if (s.current + 1 < s.item_count) {
    ++s.current;
    return;
  }
  int16_t first = 0;
  while (first < s.item_count && s.items[first].kind == ifm_kind::kanji) ++first;
  s.current = first < s.item_count ? first : 0;
}

// The click that ended the kanji dialog beside it, posted again by the dialog: the next
// press event (paints on the way are done).
void take_click(FwEvent& ev) {
  for (;;) {
    const int16_t code = fw_wait_event(&ev);
    if (code == ev_left_down) return;
    if (code == ev_paint) {
      for (int16_t n = 0; n < kRedrawnWindows; ++n) scr_redraw_window(n);
      fw_select_slot(kIfmSlot);
    }
  }
}

// The kanji dialog of a text item, opened clear of the form: below its window, or above it,
// and clear of the prompt line too, which says what the form is for (below a form that stands
// above it, the box went over it).
int16_t kanji_beside_form(int16_t width, char* text) {
  plat::Rect r = plat::window_rect(fw_hwnd(kIfmSlot));
  if (const plat::Rect p = scr_prompt_line(); !p.empty()) {
    r.top = std::min(r.top, p.top);
    r.bottom = std::max(r.bottom, p.bottom);
  }
  fw_kanji_clear_of(static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
                    static_cast<int16_t>(r.bottom));
  const int16_t ended = fw_kanji_input(kIfmSlot, width, text);
  fw_kanji_clear_of(-1, 0, 0, 0);
  return ended;
}

// A left click in another window: it becomes current and the program's loop takes the
// same click again.
void hand_back(const FwEvent& ev) {
  fw_select_slot(static_cast<int16_t>(ev.slot));
  ses_state().redispatch = 1;
}

// The record's bytes before an edit, to tell whether the edit changed the item's value.
std::vector<uint8_t> record_bytes() {
  const IfmState& s = ifm_state();
  if (!s.record || s.record_size <= 0) return {};
  return std::vector<uint8_t>(s.record, s.record + s.record_size);
}

// After an edit of item: the values the form derives from it, when it changed the record.
void derive_after(const std::vector<uint8_t>& before, int16_t item) {
  if (record_bytes() != before) ifm_value_changed(item);
}

void click_in_form(const FwEvent& ev) {
  const int16_t point[2] = {ev.x, ev.y};
  const std::vector<uint8_t> before = record_bytes();
  if (ifm_click(point)) derive_after(before, ifm_state().current);
  scr_mark_current_change();
}

int16_t field_get(const WsItem& it) {
  int16_t v;
  std::memcpy(&v, ifm_state().record + it.offset, sizeof v);
  return v;
}
void field_put(const WsItem& it, int16_t v) { std::memcpy(ifm_state().record + it.offset, &v, sizeof v); }

// A text item: its field edited as text in the kanji dialog (kind 0) or in place (kind 1).
Step edit_text(FwEvent& ev) {
  IfmState& s = ifm_state();
  const int16_t item = s.current;
  const WsItem& it = s.items[item];
  const int16_t width = s.tp1[it.extra].width;
  std::string shown;
  ifm_convert_value(0, item, shown);
  std::vector<char> text(shown.size() + kTextRoom, '\0');
  std::memcpy(text.data(), shown.data(), shown.size());
  Step step;
  if (it.kind == ifm_kind::kanji) {
    // Escape in the dialog ends the form, which would otherwise open it field after field; a
    // click beside it ends it on this field and is then taken as a click of the form.
    const int16_t ended = kanji_beside_form(width, text.data());
    step.result = ended == kFwKanjiEscape ? result::escape : ended == kFwKanjiClick ? result::left_down : result::enter;
    if (item == 0 && ended == kFwKanjiEscape) s.name_escaped = true;
    fw_select_slot(kIfmSlot);
    if (ended == kFwKanjiClick) take_click(ev);
  } else {
    step.result = lin_edit_field(static_cast<int16_t>(it.x + std::strlen(it.label)), it.y, text.data(), width,
                                 kFieldInk, kFieldFace, &ev);
  }
  std::string typed(text.data());
  std::string refusal;
  if (it.kind != ifm_kind::kanji && step.result != result::escape && lin_field_lost_input() &&
      ifm_number_item(it)) {
    // More was typed or pasted than the field holds: never a part of the number.
    refusal = ifm_range_box(item);
  } else if (typed != shown) {
    refusal = ifm_refusal(item, typed);
    const std::vector<uint8_t> before = record_bytes();
    ifm_convert_value(1, item, typed);
    derive_after(before, item);
    scr_mark_current_change();
  }
  ifm_draw_value(item);
  if (!refusal.empty()) {
    // The old value stands again; the box says what the field takes, and the keys that
    // would leave the field leave the user on it to type again.
    fw_notify(refusal.c_str());
    fw_select_slot(kIfmSlot);
    if (step.result == result::enter || step.result == result::down || step.result == result::up) step.result = 0;
  }
  switch (step.result) {
    case result::left_down:
      if (ev.slot == kIfmSlot) {
        click_in_form(ev);
      } else {
        hand_back(ev);
        step.form_ends = true;
      }
      break;
    case result::right_down:
    case result::escape:
    case result::closed:
      step.form_ends = true;
      break;
    case result::enter:
    case result::down:
      next_item();
      scr_mark_current_change();
      break;
    case result::up:
      draw_label(item, false);
      if (s.current > 0) --s.current;
      scr_mark_current_change();
      break;
    default:
      break;  // the same item again
  }
  return step;
}

// A choice or list item: events until one ends the item.
Step edit_choice(FwEvent& ev) {
  IfmState& s = ifm_state();
  const int16_t item = s.current;
  const WsItem& it = s.items[item];
  for (;;) {
    const int16_t code = fw_wait_event(&ev);
    switch (code) {
      case ev_key:
        switch (ev.key) {
          case fw_key::enter:
            next_item();
            scr_mark_current_change();
            return {result::enter, false};
          case fw_key::del:
            return {result::del, true};
          case fw_key::escape:
            fw_drop_key_char();  // its character would end the window below as well
            return {result::escape, true};
          case fw_key::left:
          case fw_key::right:
          case fw_key::up:
          case fw_key::down: {
            const std::vector<uint8_t> before = record_bytes();
            if (it.kind == ifm_kind::text_choice) {
              ifm_arrow_choice(ev.key);
            } else if (it.kind == ifm_kind::picture_choice) {
              ifm_arrow_picture(ev.key);
            } else {
              const int16_t field = field_get(it);
              const int16_t count = s.tp4[it.extra].count;
              if (ev.key == fw_key::up && field > 1) field_put(it, static_cast<int16_t>(field - 1));
              if (ev.key == fw_key::down && field < count) field_put(it, static_cast<int16_t>(field + 1));
              if (ev.key != fw_key::up && ev.key != fw_key::down) break;
            }
            ifm_draw_value(item);
            derive_after(before, item);
            scr_mark_current_change();
            break;
          }
          default:
            break;
        }
        break;
      case ev_left_down:
        if (ev.slot == kIfmSlot) {
          click_in_form(ev);
          return {result::left_down, false};
        }
        hand_back(ev);
        return {result::left_down, true};
      case ev_paint:
        if (it.kind == ifm_kind::list) {
          scr_redraw_window(static_cast<int16_t>(ev.slot));
        } else {
          for (int16_t n = 0; n < kRedrawnWindows; ++n) scr_redraw_window(n);
        }
        fw_select_slot(kIfmSlot);
        break;
      case ev_right_up:
      case ev_close:
        return {static_cast<int16_t>(code), true};
      default:
        break;
    }
  }
}

// A list chosen in the drop-down dialog over its cell.
Step edit_list_dialog() {
  IfmState& s = ifm_state();
  const int16_t item = s.current;
  const WsItem& it = s.items[item];
  const WsListRef& l = s.tp4[it.extra];
  int16_t field = field_get(it);
  fw_list_choice_dialog(kIfmSlot, l.x, l.y, l.names, l.count, &field);
  const std::vector<uint8_t> before = record_bytes();
  field_put(it, field);
  derive_after(before, item);
  fw_select_slot(kIfmSlot);
  ifm_draw_value(item);
  next_item();
  scr_mark_current_change();
  return {result::enter, false};
}

// The fields edited until the form ends (or its record is deleted).
Step edit_items(IfmState& s, FwEvent& ev) {
  Step step;
  while (!step.form_ends && s.item_count > 0) {
    draw_label(s.current, true);
    switch (s.items[s.current].kind) {
      case ifm_kind::kanji:
      case ifm_kind::field:
        step = edit_text(ev);
        break;
      case ifm_kind::list_dialog:
        step = edit_list_dialog();
        break;
      default:
        step = edit_choice(ev);
        break;
    }
    if (step.result == result::del && fw_ask(kDeleteQuestion)) {
      s.record[0] = 0;  // the record becomes an empty entry of its list
      step.form_ends = true;
      scr_mark_current_change();
    }
  }
  return step;
}

}  // namespace

int16_t ifm_edit_fields() {
  IfmState& s = ifm_state();
  FwEvent& ev = ses_state().event;
  scr_set_window_hook(kIfmSlot, ifm_draw_form);
  Step step;
  for (;;) {
    step = edit_items(s, ev);
    // Ended by the right click that closes a form, the user is taken back to the field;
    // ended otherwise (Escape, a click elsewhere handed back, the window closed) the form
    // says what it holds and ends.
    const bool stays = (step.result == result::right_down || step.result == ev_right_up) && !ses_state().redispatch;
    int16_t at = -1;
    const std::string box = s.item_count > 0 ? ifm_record_refusal(&at) : std::string();
    if (box.empty()) break;
    fw_notify(box.c_str());
    fw_select_slot(kIfmSlot);
    if (!stays || at < 0) break;
    draw_label(s.current, false);
    s.current = at;
    step = Step{};
  }
  scr_set_window_hook(kIfmSlot, nullptr);
  return step.result;
}
