// List selection window: not there yet; no list opens, and closing it closes slot 4.
#include "input/lst_list.h"

#include "common/framework/fw_slots.h"

int16_t lst_list_select(int16_t, const char*, int16_t) { return 0; }

int16_t lst_close() {
  fw_close_window(kFwListSlot);
  return 0;
}
