// Dialogs of the input program: member colours, the machine-type text, the transfers of
// masters and lists, and the two placement-number palettes of the plan editor.
#pragma once

#include <cstdint>

constexpr int kFwMemberColours = 14;  // colours of dialog 112, in the order of its items
constexpr int kFwMachineText = 33;    // bytes of the machine-type text of dialog 121

// Dialog 112: the 14 member colours (palette numbers); afterwards the mask is taken from
// hook_colours_chosen and passed to hook_mask_chosen. Returns 0.
int16_t fw_colour_dialog(int16_t colours[kFwMemberColours]);
// Dialog 121 over the slot's window on the machine-type text; an empty text means
// cancelled. Returns 0.
int16_t fw_machine_dialog(int16_t slot, char* text);
// Dialog 124: copies the ticked master tables to the standard masters. Returns 0.
int16_t fw_master_transfer_dialog();
// Dialog 125: copies the ticked lists and masters from another project. Returns 0.
int16_t fw_list_transfer_dialog();
// Dialogs 129 and 130, opened beside the slot's window without waiting: the placement
// numbers of the special loads and of the cantilever special loads. Return 0.
int16_t fw_placement_dialog(int16_t slot);
int16_t fw_attribute_dialog(int16_t slot);
