// Stand-ins until the output selection, the report item windows and the print job are built:
// the selection does nothing, nothing is printed, and a child window is an empty MDI child
// that swaps the frame's menu while it is active.
#include "common/platform/mdi.h"
#include "output/shell/outp_child.h"
#include "output/shell/outp_main.h"
#include "output/shell/outp_print_job.h"
#include "output/shell/outp_select.h"
#include "output/shell/outp_items.h"

int outp_select_dialog(plat::Hwnd) { return 0; }

int outp_print_job(plat::Hwnd, int) { return -1; }

plat::LResult outp_child_proc(plat::Hwnd h, uint32_t kind, plat::WParam wp, plat::LParam lp) {
  OutpState& s = outp_state();
  plat::Hwnd client = plat::window_parent(h);
  switch (kind) {
    case plat::msg::create:
      if (ChildSlot* slot = outp_free_child_slot()) {
        slot->control_id = kItemFirstControl + s.current_row;
        slot->window = h;
      }
      return 0;
    case plat::msg::mdi_activate:
      if (static_cast<plat::Hwnd>(lp) == h) {
        plat::send_message(client, plat::msg::mdi_set_menu, s.child_menu, s.child_window_menu);
        plat::draw_menu_bar(s.frame);
      }
      return 0;
    case plat::msg::query_end_session:
      return 1;
    case plat::msg::destroy:
      if (plat::send_message(client, plat::msg::mdi_get_active) == 0) {
        plat::send_message(client, plat::msg::mdi_set_menu, s.frame_menu, s.frame_window_menu);
        plat::draw_menu_bar(s.frame);
      }
      return plat::def_mdi_child_proc(h, kind, wp, lp);
    default:
      return plat::def_mdi_child_proc(h, kind, wp, lp);
  }
}
