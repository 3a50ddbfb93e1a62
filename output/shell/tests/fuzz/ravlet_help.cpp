// Fuzz target of the help file RAVLET.HLP of the output selection: whatever the file holds,
// the help of a control shows at most one popup, whose text holds no section head and no
// line end at its end, and a control without a section shows none.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/window.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "output/shell/outp_select.h"

static plat::LResult idle_proc(plat::Hwnd, uint32_t kind, plat::WParam, plat::LParam) {
  return kind == plat::dm::init ? 1 : 0;
}

// A dialog with the controls whose help the target asks for.
static plat::Hwnd start(const std::string& root) {
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/c/ODRIX4");
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n", 12);
  setenv("VERTA_HEADLESS", "1", 1);
  setenv("VERTA_ROOT", root.c_str(), 1);
  setenv("XDG_RUNTIME_DIR", root.c_str(), 1);
  plat::reset_ui();
  plat::controls_register();
  wfc_reset();
  if (wfc_init() < 0) return 0;
  plat::DialogTemplate t;
  t.caption = "help";
  t.cx = 200;
  t.cy = 100;
  t.style |= plat::style::visible;
  for (int id : {1000, 1020, 1030})
    t.items.push_back(plat::DialogItem{id, plat::ctl::button_class, 0, "b", 4, 4 + (id % 100) / 2, 40, 10});
  return plat::create_dialog(t, 0, idle_proc);
}

// The windows shown now that were not before: the popups.
static std::vector<plat::Hwnd> new_windows(const std::vector<plat::Hwnd>& before) {
  std::vector<plat::Hwnd> out;
  for (plat::Hwnd h : plat::screen_windows())
    if (std::find(before.begin(), before.end(), h) == before.end()) out.push_back(h);
  return out;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string root = verta_fuzz::scratch("root");
  static const plat::Hwnd dlg = start(root);
  VERTA_FUZZ_CHECK(dlg != 0);
  verta_fuzz::write_file(root + "/c/ODRIX4/RAVLET.HLP", data, size);
  const std::string file(reinterpret_cast<const char*>(data), size);
  const std::vector<plat::Hwnd> before = plat::screen_windows();
  for (int control : {1000, 1030, 1020, 7}) {
    outp_show_help(dlg, control);
    const std::vector<plat::Hwnd> popups = new_windows(before);
    VERTA_FUZZ_CHECK(popups.size() <= 1);
    const int section = control == 1030 ? 1020 : control;
    // The section's head appended rather than "[" + ...: GCC 12 takes a literal inserted in
    // front of a string, inlined into the optimised build, for an overlapping copy.
    std::string head = "[";
    head += std::to_string(section);
    head += ']';
    if (file.find(head) == std::string::npos) VERTA_FUZZ_CHECK(popups.empty());
    if (popups.empty()) continue;
    const std::string text = plat::item_text(popups[0], 1);
    VERTA_FUZZ_CHECK(!text.empty() && text.back() != '\n' && text[0] != '[');
    VERTA_FUZZ_CHECK(text.find("\n[") == std::string::npos);
  }
  outp_show_help(dlg, 7);
  for (plat::Hwnd h : new_windows(before)) plat::destroy_window(h);
  return 0;
}
