// Message boxes: the modal question and warning boxes (a caption, Shift-JIS text with line
// breaks, an icon and one set of buttons), the warning sound and the window flash.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/window.h"

namespace plat {

namespace mb {  // message box flags: one button set | one icon | modality
constexpr uint32_t ok = 0, ok_cancel = 1, abort_retry_ignore = 2, yes_no_cancel = 3, yes_no = 4,
                   retry_cancel = 5;
constexpr uint32_t icon_stop = 0x10, icon_question = 0x20, icon_exclamation = 0x30, icon_info = 0x40;
constexpr uint32_t system_modal = 0x1000, task_modal = 0x2000;
constexpr uint32_t button_mask = 0x0F, icon_mask = 0xF0, modal_mask = 0x3000;
// Not a Windows flag: the box is a refusal (the program stops what it was asked for), and its
// line goes to standard error as a stop box's does (see message_box).
constexpr uint32_t to_stderr = 0x100000;
// Not a Windows flag: Escape answers a Yes/No box with No, as a question's cancel (without it
// Escape does nothing there).
constexpr uint32_t escape_no = 0x200000;
// Not a Windows flag: every top-level window of the program waits while the box is open, the
// owner's and the others alike, so that a click on another window cannot take the keyboard
// from the box (without it, a box with an owner disables only the owner's window).
constexpr uint32_t whole_program = 0x400000;
}  // namespace mb

namespace id { constexpr int ok = 1, cancel = 2, abort = 3, retry = 4, ignore = 5, yes = 6, no = 7; }

// Shows a modal message box (Shift-JIS text with "\n" line breaks) owned by owner (0: none) and
// returns the id of the button chosen; the close box gives cancel where the box has a Cancel button
// (OK-only boxes: ok) and is disabled on Yes/No and Abort/Retry/Ignore boxes. A stop box (and
// a box flagged to_stderr) also writes its line (box_line) to standard error as it opens, so
// that a script or a terminal that started the program sees why it stopped. Either, shown in a
// headless run whose script has nothing left to give, ends the program (exit code 1, or the
// higher code raised before) rather than wait for an answer that cannot come.
int message_box(Hwnd owner, std::string_view text, std::string_view caption, uint32_t flags);

// The line of a box on standard error: the program's name, the caption and the text in UTF-8,
// its line breaks as blanks, without the line feed. A Windows path in the text has the folder
// of this machine that it names beside it (with_native_paths).
std::string box_line(std::string_view text, std::string_view caption);
// The Shift-JIS text in UTF-8, with the native path of every Windows drive path in it
// ("C:\ODRIX4DATA\zd004", up to a blank, a line break, a quote or a bracket) in brackets
// after it: "C:\ODRIX4DATA\zd004 (/home/u/.verta/c/ODRIX4DATA/zd004)".
std::string with_native_paths(std::string_view text);

void beep();                              // the warning sound (a no-op headless; recorded for tests)
void flash_window(Hwnd hwnd, bool invert);

// What beep and flash_window were asked for (tests).
struct UiSignals {
  int beeps = 0;
  int flashes = 0;
  Hwnd last_flash = 0;
  bool last_invert = false;
};
const UiSignals& ui_signals();
void reset_ui_signals();

// A message box that is open, and its text (scripts and tests).
bool is_message_box(Hwnd h);
std::string message_box_text(Hwnd h);

}  // namespace plat
