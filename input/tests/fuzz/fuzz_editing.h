// What the input program's fuzz targets share: an editing session started once per process
// on an installation below the scratch folder, and boxes answered at once as a user who goes
// on would answer them.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/fuzz/fuzz_target.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/messages.h"
#include "common/platform/msgbox.h"
#include "common/platform/window.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "input/scr_screen.h"
#include "input/ses_state.h"

namespace input_fuzz {

struct BoxCount {
  int shown = 0;  // boxes answered since the count was reset
};
inline BoxCount& boxes() {
  static BoxCount c;
  return c;
}

// The input feed of the session: Cancel to a report (which would end the program with OK),
// No to a question, OK to a notice.
inline int answer_boxes() {
  for (plat::Hwnd h : plat::screen_windows()) {
    if (!plat::is_message_box(h)) continue;
    int answer = plat::id::ok;
    if (plat::dialog_item(h, plat::id::cancel))
      answer = plat::id::cancel;
    else if (plat::dialog_item(h, plat::id::no))
      answer = plat::id::no;
    ++boxes().shown;
    plat::post_message(h, plat::msg::command, static_cast<plat::WParam>(answer));
    return 0;
  }
  return 5;
}

// The installation C:\ODRIX4 with the data folder C:\ODRIX4DATA\ and project 1 below root,
// the framework with a small main window (each box over it repaints it pixel by pixel) and
// the input program's state as at its start. True when it all started.
inline bool start_editing(const std::string& root) {
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/c/ODRIX4/wsr");
  std::filesystem::create_directories(root + "/c/ODRIX4/wvr");
  std::filesystem::create_directories(root + "/c/ODRIX4DATA/zd001");
  const std::string ini = "C:\\ODRIX4\\\r\n", crdir = "C:\\ODRIX4DATA\\\r\n";
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", ini.data(), ini.size());
  verta_fuzz::write_file(root + "/c/ODRIX4/CRDIR.DAT", crdir.data(), crdir.size());
  setenv("VERTA_HEADLESS", "1", 1);
  setenv("VERTA_ROOT", root.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  plat::reset_ui();
  plat::controls_register();
  plat::set_input_feed(answer_boxes);
  fw_reset_state();
  fw_init();
  wfc_reset();
  if (wfc_init() != 0) return false;
  wfc_select(1);
  ses_reset_state();
  scr_reset_state();
  return fw_open_window(0, 0, 0, 32, 32, 0, "main") == 0;
}

}  // namespace input_fuzz
