// Fuzz target of the .bmp reader: any file is read or refused; a refused picture draws
// nothing, and a picture that is read draws inside its window whatever its header claims.
#include <cstdlib>
#include <string>
#include <vector>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/fuzz/fuzz_target.h"
#include "common/platform/surface.h"
#include "common/platform/window.h"

static bool open_window() {
  setenv("VERTA_HEADLESS", "1", 1);
  setenv("VERTA_ROOT", verta_fuzz::scratch_dir().c_str(), 1);
  fw_reset_state();
  fw_reset_draw_state();
  fw_init();
  if (fw_open_window(0, 0, 0, 64, 64, 0, "bmp") != 0) return false;
  fw_select_slot(0);
  return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = open_window();
  VERTA_FUZZ_CHECK(ready);
  static const std::string path = verta_fuzz::scratch("picture.bmp");
  verta_fuzz::write_file(path, data, size);
  const std::vector<uint32_t> before = plat::window_surface(fw_hwnd(0))->pixels;
  const bool read = fw_bmp_load(path.c_str()).has_value();
  const int16_t drawn = fw_bmp_draw(8, 40, path.c_str());
  const int16_t stretched = fw_bmp_stretch(4, 60, 30, 20, path.c_str());
  VERTA_FUZZ_CHECK((drawn == 0) == read && (stretched == 0) == read);
  if (!read) VERTA_FUZZ_CHECK(plat::window_surface(fw_hwnd(0))->pixels == before);
  return 0;
}
