// The form engine and the dialogs of the input program are not there yet: a form ends at
// once with its record unchanged, and the dialogs close at once without changing anything.
#include "common/framework/fw_dialogs.h"
#include "input/ifm_form.h"

int16_t ifm_open_form(int16_t, const char*, void*, int32_t) { return 0; }

int16_t fw_colour_dialog(int16_t*) { return 0; }
int16_t fw_machine_dialog(int16_t, char* text) {
  text[0] = 0;  // cancelled
  return 0;
}
int16_t fw_master_transfer_dialog() { return 0; }
int16_t fw_list_transfer_dialog() { return 0; }
int16_t fw_placement_dialog(int16_t) { return 0; }
int16_t fw_attribute_dialog(int16_t) { return 0; }
