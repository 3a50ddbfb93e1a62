// The two channels of the frame engine's messages: progress lines (window and run log) and
// trace lines (the trace sink), each formatted printf-style.
#pragma once

#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/text.h"

template <typename... Args>
void frm_progress(const char* format, Args... args) {
  calc_progress(plat::sformat(format, args...).c_str());
}

template <typename... Args>
void frm_trace(const char* format, Args... args) {
  fw_trace(plat::sformat(format, args...).c_str());
}
