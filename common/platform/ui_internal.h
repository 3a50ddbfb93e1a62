// The user-interface layer's internal links between windows, messages, input and the
// script: not for code outside common/platform.
#pragma once

#include "common/platform/messages.h"

namespace plat::ui {

// window.cpp
// The next window with a pending paint (in order of invalidation); remove clears it.
bool next_paint(Message& m, bool remove);
// Makes a top-level window active (raised, activate messages, the focus given to it when
// the focus lies outside it).
void activate(Hwnd top);
// Stores a title without messages (the default set_text handling).
void store_title(Hwnd hwnd, const std::string& title);
// The procedure of a live window, nullptr otherwise.
WndProc window_proc(Hwnd hwnd);

// messages.cpp
// Forgets queued messages, timers and the capture of a window that is being destroyed.
void forget_window(Hwnd hwnd);
// Queues a message made from device input (taken after posted messages).
void push_input_message(const Message& m);

// input.cpp
// Turns the oldest device event into messages; false when no device event waits.
bool convert_next_input();
// The cursor in screen pixels as the input conversion last placed it.
Point cursor_point();
void set_cursor_point(Point p);
// The mk:: state of buttons and modifiers.
uint32_t mouse_key_state();

}  // namespace plat::ui
