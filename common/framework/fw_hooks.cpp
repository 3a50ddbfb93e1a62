// Program hooks: the empty bodies of the hooks that a program does not supply, and the
// trace sink that writes nothing in every program (weak too, so that a test can catch the
// lines it is sent).
#include "common/framework/fw_hooks.h"

__attribute__((weak)) void hook_mask_chosen(uint32_t) {}
__attribute__((weak)) uint32_t hook_colours_chosen() { return 0; }
__attribute__((weak)) int hook_d2w_open(const char*) { return 0; }
__attribute__((weak)) void hook_d2w_value(char*, int, int) {}
__attribute__((weak)) void hook_slot4_closed() {}
__attribute__((weak)) void hook_list_choice(int) {}
__attribute__((weak)) void hook_frame_abort(int) {}

__attribute__((weak)) void fw_trace(const char*) {}
