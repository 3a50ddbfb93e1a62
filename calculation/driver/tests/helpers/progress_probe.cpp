// Test program for the progress lines in a window under an X server: opens the calculation's
// progress window, waits until the X window shows it, then writes progress lines two at a time
// with no message taken between them, as the steps of a run do, and reads the X window back
// after each second line. Output lines: "sdl", "window shown" (or "window not shown"), then
// "line N shown" or "line N not shown D" (D pixels that differ from what was drawn).
#include <SDL.h>
#include <SDL_syswm.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/platform/display.h"
#include "common/platform/display_sdl.h"
#include "common/platform/tests/x_pixels.h"

// SDL and the X libraries keep blocks until the process ends whose stacks the leak check
// cannot follow (see the platform's SDL probe): this probe checks no leaks.
extern "C" int __lsan_is_turned_off() { return 1; }

int main() {
  // The run log goes into a folder of the probe's own.
  char root[] = "/tmp/verta-progress-probe.XXXXXX";
  if (!mkdtemp(root)) return 5;
  setenv("VERTA_ROOT", root, 1);
  int code = 0;
  if (plat::display_start() != plat::DisplayKind::sdl) {
    std::printf("no sdl\n");
    code = 2;
  } else {
    std::printf("sdl\n");
    fw_init();
    fw_open_window(kFwMainSlot, 0, 0, kCalcProgressWidth, kCalcProgressHeight, 3, "計算");
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(static_cast<SDL_Window*>(plat::sdl_window()), &info) ||
        info.subsystem != SDL_SYSWM_X11) {
      std::printf("not x11\n");
      code = 3;
    } else {
      const Window win = info.info.x11.window;
      long diff = -1;
      // Until the window is mapped and shown; a loaded machine may take its time.
      for (uint64_t until = SDL_GetTicks64() + 15000; SDL_GetTicks64() < until && diff != 0;) {
        plat::display_pump();
        SDL_Delay(50);
        plat::display_present();
        diff = verta_test::differing_pixels(win, plat::compose_screen());
      }
      std::printf(diff == 0 ? "window shown\n" : "window not shown\n");
      // Two lines at a time, the second soon after the first was shown (as a short step's line
      // is followed by the next one), then the window is read back while nothing more is drawn,
      // as when the second line's step computes.
      CalcProgressState page;
      const char* lines[] = {"荷重計算\n", "剛性計算\n", "応力計算\n", "断面検定\n"};
      for (int n = 1; n < 4; n += 2) {
        calc_progress_on(page, lines[n - 1], kCalcProgressLine - 1);
        calc_progress_on(page, lines[n], kCalcProgressLine - 1);
        diff = verta_test::differing_pixels(win, plat::compose_screen());
        if (diff == 0) std::printf("line %d shown\n", n);
        else std::printf("line %d not shown %ld\n", n, diff);
      }
      fw_end();
    }
    plat::display_stop();
  }
  std::fflush(stdout);
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
  return code;
}
