// Report item windows: the child slot table.
#include "output/shell/outp_child.h"

#include <cstring>

ChildTable& outp_children() {
  static ChildTable t{};
  return t;
}

void outp_free_child_slots() { std::memset(&outp_children(), 0, sizeof(ChildTable)); }

ChildSlot* outp_child_slot(plat::Hwnd window) {
  if (!window) return nullptr;
  for (ChildSlot& s : outp_children().slots)
    if (s.control_id != 0 && s.window == window) return &s;
  return nullptr;
}

ChildSlot* outp_free_child_slot() {
  for (ChildSlot& s : outp_children().slots)
    if (s.control_id == 0) return &s;
  return nullptr;
}
