// Report item windows: the MDI child of each report item opened on the display, one slot a
// child, and its window procedure.
#pragma once

#include <cstdint>

#include "common/platform/window.h"
#include "output/report/item_work.h"

// One open child; the slot is free when its control id is 0.
struct ChildSlot {
  int32_t control_id;      // 1020 + item row
  plat::Hwnd window;
  intptr_t metafile;       // the laid-out page of a text item
  int32_t drawing_offset;  // vertical drawing offset in pixels (drawings)
  int32_t content_height;  // text: rows; drawing: pixels
  int32_t content_width;   // pixels
  int32_t row_step;        // rows a scroll step (text)
  int32_t block_width;     // columns of one column block (column-scrolled items)
  int32_t v_range, v_pos;  // rows (text) or lines of the measuring font (drawing)
  int32_t h_range, h_pos;  // character columns
};

struct ChildTable {
  ChildSlot slots[kItemRows];
};
ChildTable& outp_children();
// Marks every slot free.
void outp_free_child_slots();
// The slot that holds a window, null when none does.
ChildSlot* outp_child_slot(plat::Hwnd window);
// The first free slot, null when all are used.
ChildSlot* outp_free_child_slot();

// Window procedure of the "MdiChild" class: a text item laid out into a metafile (or painted
// straight by its painter) and scrolled by rows, records and column blocks; a drawing item drawn
// by the drawing view for one floor or frame line, chosen again with a right click. Command
// 555 lays the item out again.
plat::LResult outp_child_proc(plat::Hwnd h, uint32_t kind, plat::WParam wp, plat::LParam lp);

// Procedure of JFSELECT2, the view choice of the drawing child that was right-clicked: the
// floor or frame line, the direction and the display size. Ends with 1 when the view changed.
plat::LResult outp_view_select_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);

// Controls of JFSELECT2.
namespace outp_view_ctl {
constexpr int size = 1164;  // track bar "表示サイズ", 0..20
constexpr int list = 1250;
constexpr int x_dir = 1251;
constexpr int y_dir = 1252;
}  // namespace outp_view_ctl
