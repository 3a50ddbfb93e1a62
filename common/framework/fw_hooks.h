// Program hooks: the fixed set of functions that the shared framework and storage code calls
// by name and that each program supplies for itself, and the trace sink. The framework gives
// every hook an empty weak body; a program replaces one by defining the same function in an
// object file of its own (the input program does; the recognition and calculation programs
// keep the empty bodies).
//
// The copy hooks hook_copy_file and hook_copy_folder are the storage layer's
// (common/storage/storage_hooks.h): they forward to the copy members of StorageHooks, which
// the input program binds to its copy routines.
#pragma once

#include <cstdint>

// The drawing mask chosen in the drawing-settings or colour dialog.
void hook_mask_chosen(uint32_t mask);
// The program's current drawing mask, asked for by the colour dialog.
uint32_t hook_colours_chosen();
constexpr int kFwD2wFigureSize = 320;  // bytes of hook_d2w_value's text

// Reads the timber-model file at path: 0 when it was read.
int hook_d2w_open(const char* path);
// Writes figure item (0 to 2) of the loaded timber model into text (kFwD2wFigureSize bytes);
// include_floor2 non-zero adds the second-floor floor weight.
void hook_d2w_value(char* text, int item, int include_floor2);
// Slot 4's window is about to close.
void hook_slot4_closed();
// A number chosen in a placement-number dialog.
void hook_list_choice(int number);
// The frame model builder reports a data error (code 3); nothing relies on what it does.
void hook_frame_abort(int code);

// The trace sink of every diagnostic line of the shared code: writes nothing. A test may
// define its own to read the lines back.
void fw_trace(const char* text);
