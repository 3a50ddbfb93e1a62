// Fuzz target of the list choosers' definitions (wsr\NAME.ws). Input: a byte whose lowest
// bit is the mode, a byte giving the record size (1 to 256), then the file. Whatever the
// file holds, it is read or refused with a report; a read in mode 0 changes at most one
// byte of the record, in mode 1 none, and a refusal none.
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/fuzz/fuzz_target.h"
#include "common/platform/controls.h"
#include "common/platform/messages.h"
#include "common/platform/script.h"
#include "common/platform/window.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "input/lst_list.h"
#include "input/scr_screen.h"
#include "input/ses_state.h"

static bool start_editing(const std::string& root) {
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/c/ODRIX4/wsr");
  std::filesystem::create_directories(root + "/c/ODRIX4DATA/zd001");
  const std::string ini = "C:\\ODRIX4\\\r\n", crdir = "C:\\ODRIX4DATA\\\r\n";
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", ini.data(), ini.size());
  verta_fuzz::write_file(root + "/c/ODRIX4/CRDIR.DAT", crdir.data(), crdir.size());
  setenv("VERTA_HEADLESS", "1", 1);
  setenv("VERTA_ROOT", root.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  plat::reset_ui();
  plat::set_idle_interval(5);
  plat::controls_register();
  fw_reset_state();
  fw_init();
  wfc_reset();
  if (wfc_init() != 0) return false;
  wfc_select(1);
  ses_reset_state();
  scr_reset_state();
  // A small main window: every box over it repaints it pixel by pixel.
  return fw_open_window(0, 0, 0, 32, 32, 0, "main") == 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  static const bool ready = start_editing(root);
  VERTA_FUZZ_CHECK(ready);
  if (size < 2) return 0;
  const int16_t mode = data[0] & 1;
  const int32_t record_size = data[1] + 1;
  verta_fuzz::write_file(root + "/c/ODRIX4/wsr/chooser.ws", data + 2, size - 2);

  // The record exactly as large as the caller says, so that a write past it is caught.
  std::unique_ptr<uint8_t[]> record(new uint8_t[static_cast<size_t>(record_size)]);
  std::memset(record.get(), 0x5A, static_cast<size_t>(record_size));
  std::string error;
  VERTA_FUZZ_CHECK(plat::script_load_text("answer Cancel\n", &error));
  const int16_t read = lst_read_chooser(mode, "chooser", record.get(), record_size);
  const bool reported = plat::script_line() == 0;
  plat::reset_script();
  ses_state().running = ses_run::editing;
  VERTA_FUZZ_CHECK(read == 0 || read == -1);
  VERTA_FUZZ_CHECK(reported == (read == -1));
  int changed = 0;
  for (int32_t i = 0; i < record_size; ++i) changed += record[static_cast<size_t>(i)] != 0x5A;
  VERTA_FUZZ_CHECK(changed <= (read == 0 && mode == 0 ? 1 : 0));
  return 0;
}
