// Report item work areas: the program's block of one ItemWork per report item row.
#include "output/report/item_work.h"

#include "common/platform/memory.h"

ItemWorkState& itw_state() {
  static ItemWorkState state;
  return state;
}

ItemWork* itw_row(int row) {
  ItemWork* rows = itw_state().rows;
  if (rows == nullptr || row < 0 || row >= kItemRows) return nullptr;
  return &rows[row];
}

bool itw_alloc_block() {
  itw_reset();
  itw_state().rows = static_cast<ItemWork*>(plat::mem_alloc(sizeof(ItemWork) * kItemRows));
  return itw_state().rows != nullptr;
}

void itw_reset() {
  plat::mem_free(itw_state().rows);
  itw_state().rows = nullptr;
}
