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

// Window procedure of the "MdiChild" class.
plat::LResult outp_child_proc(plat::Hwnd h, uint32_t kind, plat::WParam wp, plat::LParam lp);
