// Program shell: the main routine. Until the shell's screens come, it shows the background
// window with the program's name and returns on F10 or when the user closes the form.
#include "pilemaster/shell/ks_main.h"

#include <cstdint>

#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"

namespace {
constexpr int kBlack = 40, kGold = 156;
}

int ks_main(int, char**) {
  xs_reset();
  xw_init();
  const int background = xw_create_window(0, 0, 1016, 736, kBlack);
  xw_set_fg(kGold);
  xw_set_bg(kBlack);
  xw_text_cell(0, 2, 2, "ヴェルタ杭マスター入力");
  xs_flush();
  for (;;) {
    uint8_t key = 0;
    int x = 0, y = 0, window = 0;
    const int code = xw_next_event(&key, &x, &y, &window);
    if ((code == kXwKey && key == kXwF10) || xs_close_requested()) break;
  }
  xw_destroy_window(background);
  return 0;
}
