// What an X window shows, read back through the X server for the probes of the SDL2 back
// end (libX11 is loaded at run time, as SDL loads it).
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include "common/platform/surface.h"

namespace verta_test {

// Pixels of the X window that differ from the screen; -1 when they cannot be read.
inline long differing_pixels(Window win, const plat::Surface& screen) {
  void* x11 = dlopen("libX11.so.6", RTLD_NOW);
  if (!x11) return -1;
  auto open_display = reinterpret_cast<Display* (*)(const char*)>(dlsym(x11, "XOpenDisplay"));
  auto get_image = reinterpret_cast<XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int)>(
      dlsym(x11, "XGetImage"));
  auto close_display = reinterpret_cast<int (*)(Display*)>(dlsym(x11, "XCloseDisplay"));
  if (!open_display || !get_image || !close_display) return -1;
  Display* dpy = open_display(nullptr);
  if (!dpy) return -1;
  long diff = -1;
  XImage* img = get_image(dpy, win, 0, 0, static_cast<unsigned>(screen.width), static_cast<unsigned>(screen.height),
                          ~0UL, ZPixmap);
  if (img) {
    diff = 0;
    for (int y = 0; y < screen.height; ++y)
      for (int x = 0; x < screen.width; ++x)
        if ((XGetPixel(img, x, y) & 0xFFFFFF) != screen.get(x, y)) ++diff;
    XDestroyImage(img);
  }
  close_display(dpy);
  return diff;
}

}  // namespace verta_test
