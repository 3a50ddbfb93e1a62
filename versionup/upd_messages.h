// Version-up messages: the program's string table and the one routine that shows them.
#pragma once

#include <cstdint>
#include <string>

#include "common/platform/window.h"

// The caption of every message box of the program.
inline constexpr const char* kUpdCaption = "ヴェルタ４ VersionUp";

constexpr size_t kUpdMessageMax = 198;  // characters of a message taken from the table
constexpr size_t kUpdReasonMax = 99;    // characters of a conflict reason

// The string of a number, cut to max bytes (never inside a double-byte character); "" for a
// number the table does not hold.
std::string upd_string(int number, size_t max = kUpdMessageMax);

// Shows string number formatted printf-style with the arguments in a message box with the
// program's caption and the style (plat::mb:: flags), owned by owner (0: none). Returns the
// button chosen (plat::id::).
int upd_message(plat::Hwnd owner, int number, uint32_t style, ...);
