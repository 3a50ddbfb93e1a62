// Dialogs of the input program: free text entry, the member drawing settings and colours of
// the plan, the machine-type text of the report, the copy of masters to the standard masters
// and of lists and masters from another project, an opening-list entry, a drop-down choice
// over a character cell, the weight of a timber upper part of a mixed structure, and the two
// placement-number palettes of the plan editor. The other framework programs carry them and
// never open them.
//
// Unless said otherwise a dialog is owned by slot 0's window; a function that takes a slot
// uses that slot's window as owner and gives it the keyboard focus again afterwards.
#pragma once

#include <cstdint>

#include "common/tables/klist.h"

constexpr int kFwMemberColours = 14;  // entries of the member colour table (dialog 112)
constexpr int kFwMachineText = 33;    // bytes of the machine-type text with its NUL
constexpr int kFwProjects = 300;      // project numbers 1 to 300
constexpr int kFwProjectTitle = 76;   // bytes of one title of fw_project_names with its NUL
constexpr int kFwListName = 9;        // bytes of one name of dialog 127's list

// Dialog 101 "漢字入力": an edit box showing text (at most 255 bytes are shown), over the
// slot's window or, where a caller asked with fw_kanji_clear_of, beside what it keeps clear of. Enter
// takes what was typed; the close box, a right click or Escape keep the caller's text. A left
// click on the slot's window (which the dialog holds disabled) takes what was typed as Enter
// does and ends the dialog; the click is then posted again to the window under it, so the
// caller's next event is that click. A non-empty result goes into text as its first n bytes
// and a NUL (text holds at least n + 1 bytes; n is taken as 255 when larger). Returns
// kFwKanjiEscape when Escape ended it, kFwKanjiClick when a click beside it did, else 0.
constexpr int16_t kFwKanjiEscape = 27;
constexpr int16_t kFwKanjiClick = 3;
int16_t fw_kanji_input(int16_t slot, int16_t n, char* text);
// Where the next fw_kanji_input opens: clear of the screen rectangle (left, top, right,
// bottom pixels) given, just below it or, without room there, just above it; where neither has
// room, over a part of the slot's window that shows nothing but its background (the colour
// most of it shows), else centred over the slot's window. A negative left takes back the
// default, centred over the slot's window. Returns 0.
int16_t fw_kanji_clear_of(int16_t left, int16_t top, int16_t right, int16_t bottom);

// Dialog 111 "描画設定": check boxes of drawing-mask bits 0 to 8. OK rebuilds the mask from
// the check boxes with bit 9 kept and bits 10 and above cleared; Cancel and the close box
// leave it. Either way the mask is then passed to hook_mask_chosen. Returns 0.
int16_t fw_draw_settings_dialog(uint32_t* mask);

// Dialog 112 "色選択": the 14 member colours (palette numbers) chosen item by item from the
// 48 palette colours. OK copies the choice into colours, Cancel and the close box do not.
// Either way the mask of hook_colours_chosen is then passed to hook_mask_chosen. Returns 0.
int16_t fw_colour_dialog(int16_t colours[kFwMemberColours]);

// Dialog 121 "使用機種変更": the machine-type text (kFwMachineText bytes) edited; OK keeps at
// most 32 bytes of what was typed, Cancel, Escape and the close box empty it (an empty text
// means cancelled). Returns 0.
int16_t fw_machine_dialog(int16_t slot, char* text);

// Dialog 124 "マスター転送": copies the ticked master tables of the current project to the
// installation's standard masters after a question; a failed copy is shown and ends the
// copying. Returns 0.
int16_t fw_master_transfer_dialog();

// Dialog 125 "リスト転送": copies the ticked list and master tables of a project chosen from
// the list into the current project; a failed copy is shown and ends the copying. Returns 0.
int16_t fw_list_transfer_dialog();

// For each project 1 to 300 whose folder holds a WKIBO table file: exists[n - 1] = 1 and its
// title (at most 75 bytes of the record's name, NUL-terminated) in names[n - 1]; else
// exists 0 and an empty name. Re-establishes the installation and data folders first.
// Returns the number of projects found.
int16_t fw_project_names(uint8_t exists[kFwProjects], char names[kFwProjects][kFwProjectTitle]);

// Dialog 126: an opening-list record (KLIST) edited in place; existing 0 starts it as a new
// record. Every way out reads the controls back. Returns 0.
int16_t fw_opening_dialog(int16_t existing, Klist* record);

// Dialog 127: a drop-down list over character cell (column, row) of the slot's window, with
// count lines "%3d|%*s" of the 9-byte names. current (1-based) is the line selected first;
// Enter stores the line chosen, the close box and a right click store nothing, Escape does
// nothing. Returns 0.
int16_t fw_list_choice_dialog(int16_t slot, int16_t column, int16_t row, const char* names, int16_t count,
                              int16_t* current);

// Dialog 128 "混構造": the floor loads of a timber upper part from its weights and the floor
// area, written as a new slab-list record ("moku") at the first empty record of SLIST or at
// its end. Returns the index of the record written by the last confirmed dialog (0 before any).
int16_t fw_mixed_dialog();
// Back to no record written (tests).
void fw_reset_mixed_dialog();

// The input program's edit-mode fields that the placement palettes set. The input program
// registers them at its start; the other programs register nothing and never open 129 or 130.
struct FwPlacementFields {
  uint32_t* member_bit = nullptr;
  int16_t* value_word = nullptr;
  int16_t* value_word2 = nullptr;
};
void fw_set_placement_fields(const FwPlacementFields& fields);

// Dialog 129 "配置ﾃﾞｰﾀ番号" (four numbers, calling hook_list_choice) and dialog 130 (two
// attributes), opened beside the slot's window without waiting; they live until that window
// goes. Return 0.
int16_t fw_placement_dialog(int16_t slot);
int16_t fw_attribute_dialog(int16_t slot);
