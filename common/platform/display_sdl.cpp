// The SDL2 back end: shows the composed virtual screen in one SDL window and turns that
// window's device events into the platform's input; the program's message wait waits on
// SDL's event queue.
#include "common/platform/display_sdl.h"

#include <SDL.h>
#include <dlfcn.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/platform/clipboard.h"
#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/platform/text.h"

namespace plat {

namespace {

// SDL2 is opened with the first window, not linked: a program run without a screen (the tests,
// CI, every run the input program starts headless) would otherwise load it and the forty
// libraries it brings (sound, X, Wayland) at each start, about 30 ms of each on these machines.
// Every SDL call below goes through the entry points taken from the library when it opened.
#define VERTA_SDL_CALLS(X)                                                                                 \
  X(SDL_ConvertPixels) X(SDL_CreateSystemCursor) X(SDL_CreateWindow) X(SDL_DestroyWindow) X(SDL_FreeCursor) \
  X(SDL_free) X(SDL_GetClipboardText) X(SDL_HasClipboardText) X(SDL_SetClipboardText)                       \
  X(SDL_GetKeyboardFocus) X(SDL_GetTicks64) X(SDL_GetWindowSurface) X(SDL_Init) X(SDL_LockSurface)         \
  X(SDL_PollEvent) X(SDL_PushEvent) X(SDL_QuitSubSystem) X(SDL_RaiseWindow) X(SDL_RegisterEvents)          \
  X(SDL_SetCursor) X(SDL_SetHint) X(SDL_SetWindowInputFocus) X(SDL_SetWindowSize) X(SDL_SetWindowTitle)    \
  X(SDL_StartTextInput) X(SDL_StopTextInput) X(SDL_UnlockSurface) X(SDL_UpdateWindowSurface)              \
  X(SDL_WaitEventTimeout)

struct SdlCalls {
#define VERTA_SDL_ENTRY(name) decltype(&::name) name = nullptr;
  VERTA_SDL_CALLS(VERTA_SDL_ENTRY)
#undef VERTA_SDL_ENTRY
};

SdlCalls& sdl_calls() {
  static SdlCalls c;
  return c;
}

// Opens SDL2 and takes its entry points, once; false when the library or one of them is
// missing (no window then, as when SDL cannot open one).
bool sdl_loaded() {
  static const bool loaded = [] {
    void* lib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return false;
    SdlCalls& c = sdl_calls();
    bool all = true;
#define VERTA_SDL_TAKE(name) \
  c.name = reinterpret_cast<decltype(&::name)>(dlsym(lib, #name)); \
  all = all && c.name;
    VERTA_SDL_CALLS(VERTA_SDL_TAKE)
#undef VERTA_SDL_TAKE
    return all;
  }();
  return loaded;
}

// The calls below name the entry points taken, not the library's own symbols.
#define SDL_ConvertPixels (sdl_calls().SDL_ConvertPixels)
#define SDL_free (sdl_calls().SDL_free)
#define SDL_GetClipboardText (sdl_calls().SDL_GetClipboardText)
#define SDL_HasClipboardText (sdl_calls().SDL_HasClipboardText)
#define SDL_SetClipboardText (sdl_calls().SDL_SetClipboardText)
#define SDL_CreateSystemCursor (sdl_calls().SDL_CreateSystemCursor)
#define SDL_CreateWindow (sdl_calls().SDL_CreateWindow)
#define SDL_DestroyWindow (sdl_calls().SDL_DestroyWindow)
#define SDL_FreeCursor (sdl_calls().SDL_FreeCursor)
#define SDL_GetKeyboardFocus (sdl_calls().SDL_GetKeyboardFocus)
#define SDL_GetTicks64 (sdl_calls().SDL_GetTicks64)
#define SDL_GetWindowSurface (sdl_calls().SDL_GetWindowSurface)
#define SDL_Init (sdl_calls().SDL_Init)
#define SDL_LockSurface (sdl_calls().SDL_LockSurface)
#define SDL_PollEvent (sdl_calls().SDL_PollEvent)
#define SDL_PushEvent (sdl_calls().SDL_PushEvent)
#define SDL_QuitSubSystem (sdl_calls().SDL_QuitSubSystem)
#define SDL_RaiseWindow (sdl_calls().SDL_RaiseWindow)
#define SDL_RegisterEvents (sdl_calls().SDL_RegisterEvents)
#define SDL_SetCursor (sdl_calls().SDL_SetCursor)
#define SDL_SetHint (sdl_calls().SDL_SetHint)
#define SDL_SetWindowInputFocus (sdl_calls().SDL_SetWindowInputFocus)
#define SDL_SetWindowSize (sdl_calls().SDL_SetWindowSize)
#define SDL_SetWindowTitle (sdl_calls().SDL_SetWindowTitle)
#define SDL_StartTextInput (sdl_calls().SDL_StartTextInput)
#define SDL_StopTextInput (sdl_calls().SDL_StopTextInput)
#define SDL_UnlockSurface (sdl_calls().SDL_UnlockSurface)
#define SDL_UpdateWindowSurface (sdl_calls().SDL_UpdateWindowSurface)
#define SDL_WaitEventTimeout (sdl_calls().SDL_WaitEventTimeout)

// The window system's clipboard, in Shift-JIS: what the user copied in another program.
std::optional<std::string> desktop_text() {
  if (!SDL_HasClipboardText()) return std::nullopt;
  char* utf8 = SDL_GetClipboardText();
  if (!utf8) return std::nullopt;
  std::string text = utf8_to_cp932(utf8);
  SDL_free(utf8);
  return text;
}

bool set_desktop_text(std::string_view text) { return SDL_SetClipboardText(cp932_to_utf8(text).c_str()) == 0; }

constexpr int kRedrawMs = 40;  // while drawing goes on, shown at most this often

constexpr int kCursorShapes = 4;  // cursor:: arrow, cross, wait, ibeam

struct SdlState {
  SDL_Window* window = nullptr;
  SDL_Cursor* cursors[kCursorShapes] = {};  // made when first shown
  int shown_cursor = -1;                    // the cursor:: shape the window shows
  uint32_t wake_event = 0;  // the event type that wakes a wait
  bool dirty = true;
  uint64_t last_shown = 0;  // SDL ticks (ms)
  bool presenting = false;
  int width = 0, height = 0;
  unsigned programs_ended = 0;  // the started programs seen to end, as last looked at
};

SdlState& display_sdl_state() {
  static SdlState s;
  return s;
}

// The program's main window: the first made top-level window without an owner.
Hwnd main_window() {
  Hwnd best = 0;
  for (Hwnd h : top_level_windows())
    if (window_owner(h) == 0 && (best == 0 || h < best)) best = h;
  return best;
}

SDL_SystemCursor system_cursor(int shape) {
  switch (shape) {
    case cursor::cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case cursor::wait: return SDL_SYSTEM_CURSOR_WAIT;
    case cursor::ibeam: return SDL_SYSTEM_CURSOR_IBEAM;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Shows the program's cursor shape over the window when it changed (at once: the hourglass
// goes up before long work that does not wait for messages).
void show_cursor_shape() {
  SdlState& st = display_sdl_state();
  int shape = cursor_shape();
  if (shape < 0 || shape >= kCursorShapes) shape = cursor::arrow;
  if (!st.window || shape == st.shown_cursor) return;
  if (!st.cursors[shape]) st.cursors[shape] = SDL_CreateSystemCursor(system_cursor(shape));
  if (st.cursors[shape]) SDL_SetCursor(st.cursors[shape]);
  st.shown_cursor = shape;
}

bool modifier_down(SDL_Keymod mods, SDL_Keymod which) { return (mods & which) != 0; }

void on_key(const SDL_KeyboardEvent& e) {
  int vkey = sdl_vkey(e.keysym.scancode);
  if (vkey == 0) return;
  uint32_t flags = 0;
  if (e.type == SDL_KEYDOWN) {
    // Printable keys give their characters through text input (the input method sees them
    // first); only the keys that give none there are translated from the key.
    SDL_Keymod mods = static_cast<SDL_Keymod>(e.keysym.mod);
    bool chord = modifier_down(mods, KMOD_CTRL) || modifier_down(mods, KMOD_ALT);
    int ch = key_char(vkey, modifier_down(mods, KMOD_SHIFT));
    if (!chord && ch >= 0x20) flags |= input_flag::no_translate;
  }
  input_key(vkey, e.type == SDL_KEYDOWN, 0, flags);
}

int sdl_button(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return button::left;
    case SDL_BUTTON_RIGHT: return button::right;
    case SDL_BUTTON_MIDDLE: return button::middle;
    default: return -1;
  }
}

// One SDL event into the platform's input.
void handle(const SDL_Event& e) {
  SdlState& st = display_sdl_state();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: on_key(e.key); break;
    case SDL_TEXTINPUT: {
      std::string sjis = utf8_to_cp932(e.text.text);
      if (!sjis.empty()) input_chars(sjis);
      break;
    }
    case SDL_MOUSEMOTION: input_mouse_move({e.motion.x, e.motion.y}); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Without a window manager a click gives no window the keyboard: the click does.
      if (e.type == SDL_MOUSEBUTTONDOWN) sdl_take_focus();
      int b = sdl_button(e.button.button);
      if (b < 0) break;
      input_mouse_move({e.button.x, e.button.y});
      input_mouse_button(b, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    }
    case SDL_MOUSEWHEEL: {
      int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
      if (notches) input_wheel(notches * wheel_delta);
      break;
    }
    case SDL_QUIT: {
      Hwnd h = main_window();
      if (h) input_close(h);
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        Hwnd h = main_window();
        if (h) input_close(h);
      } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN) {
        st.dirty = true;
      }
      break;
    default: break;
  }
}

void wait_hook(int ms) {
  SdlState& st = display_sdl_state();
  if (!st.window) return;
  // A program this one started has ended: its window had the keyboard, and without a window
  // manager nobody gives it back.
  if (const unsigned ended = programs_ended(); ended != st.programs_ended) {
    st.programs_ended = ended;
    sdl_take_focus();
  }
  if (st.dirty) sdl_present();
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, ms)) {
    if (e.type != st.wake_event) handle(e);
    while (SDL_PollEvent(&e))
      if (e.type != st.wake_event) handle(e);
  }
  if (st.dirty) sdl_present();
}

void wake_hook() {
  SdlState& st = display_sdl_state();
  if (!st.window || st.wake_event == 0) return;
  SDL_Event e;
  std::memset(&e, 0, sizeof e);
  e.type = st.wake_event;
  SDL_PushEvent(&e);  // safe from any thread
}

}  // namespace

int sdl_vkey(int sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return vk::a + (sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return vk::digit0 + 1 + (sc - SDL_SCANCODE_1);
  if (sc == SDL_SCANCODE_0) return vk::digit0;
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return vk::f1 + (sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9) return vk::numpad0 + 1 + (sc - SDL_SCANCODE_KP_1);
  switch (sc) {
    case SDL_SCANCODE_KP_0: return vk::numpad0;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return vk::enter;
    case SDL_SCANCODE_ESCAPE: return vk::escape;
    case SDL_SCANCODE_BACKSPACE: return vk::back;
    case SDL_SCANCODE_TAB: return vk::tab;
    case SDL_SCANCODE_SPACE: return vk::space;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return vk::shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return vk::control;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return vk::alt;
    case SDL_SCANCODE_PAUSE: return vk::pause;
    case SDL_SCANCODE_CAPSLOCK: return vk::caps_lock;
    case SDL_SCANCODE_PAGEUP: return vk::page_up;
    case SDL_SCANCODE_PAGEDOWN: return vk::page_down;
    case SDL_SCANCODE_END: return vk::end;
    case SDL_SCANCODE_HOME: return vk::home;
    case SDL_SCANCODE_LEFT: return vk::left;
    case SDL_SCANCODE_UP: return vk::up;
    case SDL_SCANCODE_RIGHT: return vk::right;
    case SDL_SCANCODE_DOWN: return vk::down;
    case SDL_SCANCODE_INSERT: return vk::insert;
    case SDL_SCANCODE_DELETE: return vk::del;
    case SDL_SCANCODE_KP_MULTIPLY: return vk::multiply;
    case SDL_SCANCODE_KP_PLUS: return vk::add;
    case SDL_SCANCODE_KP_MINUS: return vk::subtract;
    case SDL_SCANCODE_KP_PERIOD: return vk::decimal;
    case SDL_SCANCODE_KP_DIVIDE: return vk::divide;
    // The keys in the places of a Japanese keyboard's punctuation keys.
    case SDL_SCANCODE_MINUS: return vk::oem_minus;
    case SDL_SCANCODE_EQUALS: return vk::oem_caret;
    case SDL_SCANCODE_INTERNATIONAL3: return vk::oem_yen;
    case SDL_SCANCODE_LEFTBRACKET: return vk::oem_at;
    case SDL_SCANCODE_RIGHTBRACKET: return vk::oem_lbracket;
    case SDL_SCANCODE_SEMICOLON: return vk::oem_semicolon;
    case SDL_SCANCODE_APOSTROPHE: return vk::oem_colon;
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH: return vk::oem_rbracket;
    case SDL_SCANCODE_COMMA: return vk::oem_comma;
    case SDL_SCANCODE_PERIOD: return vk::oem_period;
    case SDL_SCANCODE_SLASH: return vk::oem_slash;
    case SDL_SCANCODE_INTERNATIONAL1: return vk::oem_backslash;
    default: return 0;
  }
}

bool sdl_open() {
  SdlState& st = display_sdl_state();
  if (st.window) return true;
  if (!sdl_loaded()) return false;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the program's own signals stay as they are
  // Closing the window is its own event; a quit event on top of it would be a second close
  // request (the program may ask twice whether to end).
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  // The window shows a picture of the virtual screen: the X server's own image transfer does
  // that. A texture through OpenGL would load and start a GL driver (a software one, where
  // there is no graphics card, takes a second of every program's start and a share of every
  // showing, the more the busier the machine) for nothing.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  st.width = screen_width();
  st.height = screen_height();
  st.window = SDL_CreateWindow("Verta", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, st.width, st.height,
                               SDL_WINDOW_SHOWN);
  if (!st.window || !SDL_GetWindowSurface(st.window)) {
    if (st.window) SDL_DestroyWindow(st.window);
    st.window = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return false;
  }
  if (st.wake_event == 0) {
    uint32_t ev = SDL_RegisterEvents(1);
    st.wake_event = ev == static_cast<uint32_t>(-1) ? 0 : ev;
  }
  SDL_StartTextInput();
  set_desktop_clipboard({desktop_text, set_desktop_text});
  st.dirty = true;
  st.programs_ended = programs_ended();
  DisplayWait w;
  w.wait = wait_hook;
  w.wake = wake_hook;
  set_display_wait(w);
  sdl_present();
  return true;
}

void sdl_close() {
  SdlState& st = display_sdl_state();
  if (!st.window) return;
  set_display_wait(DisplayWait{});
  set_desktop_clipboard({});
  SDL_StopTextInput();
  for (SDL_Cursor*& c : st.cursors) {
    if (c) SDL_FreeCursor(c);
    c = nullptr;
  }
  st.shown_cursor = -1;
  SDL_DestroyWindow(st.window);
  st.window = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool sdl_is_open() { return display_sdl_state().window != nullptr; }
void* sdl_window() { return display_sdl_state().window; }
int sdl_shown_cursor() { return display_sdl_state().shown_cursor; }

void sdl_present() {
  SdlState& st = display_sdl_state();
  if (!st.window || st.presenting) return;
  st.presenting = true;
  show_cursor_shape();
  if (st.width != screen_width() || st.height != screen_height()) {
    st.width = screen_width();
    st.height = screen_height();
    SDL_SetWindowSize(st.window, st.width, st.height);
  }
  std::string title = window_title(main_window());
  SDL_SetWindowTitle(st.window, title.empty() ? "Verta" : cp932_to_utf8(title).c_str());
  Surface screen = compose_screen();
  SDL_Surface* ws = SDL_GetWindowSurface(st.window);
  if (ws) {
    int w = std::min(ws->w, screen.width), h = std::min(ws->h, screen.height);
    if (SDL_LockSurface(ws) == 0) {
      SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGB888, screen.pixels.data(), screen.width * 4, ws->format->format,
                        ws->pixels, ws->pitch);
      SDL_UnlockSurface(ws);
    }
    SDL_UpdateWindowSurface(st.window);
  }
  st.dirty = false;
  st.last_shown = SDL_GetTicks64();
  st.presenting = false;
}

void sdl_present_changed() {
  if (display_sdl_state().dirty) sdl_present();
}

void sdl_mark_dirty(bool from_drawing) {
  SdlState& st = display_sdl_state();
  st.dirty = true;
  show_cursor_shape();
  if (!from_drawing || !st.window || st.presenting) return;
  if (SDL_GetTicks64() - st.last_shown >= kRedrawMs) {
    sdl_poll();  // a long drawing loop still takes the clicks that may stop it
    sdl_present();
  }
}

void sdl_take_focus() {
  SdlState& st = display_sdl_state();
  if (!st.window || SDL_GetKeyboardFocus() == st.window) return;
  SDL_RaiseWindow(st.window);         // a window manager activates it
  SDL_SetWindowInputFocus(st.window);  // without one the X server is told directly
}

void sdl_poll() {
  SdlState& st = display_sdl_state();
  if (!st.window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type != st.wake_event) handle(e);
}

}  // namespace plat

// The redirections above are this file's own: a batch of sources compiled as one unit goes on
// to the next file without them.
#undef VERTA_SDL_CALLS
#undef SDL_ConvertPixels
#undef SDL_free
#undef SDL_GetClipboardText
#undef SDL_HasClipboardText
#undef SDL_SetClipboardText
#undef SDL_CreateSystemCursor
#undef SDL_CreateWindow
#undef SDL_DestroyWindow
#undef SDL_FreeCursor
#undef SDL_GetKeyboardFocus
#undef SDL_GetTicks64
#undef SDL_GetWindowSurface
#undef SDL_Init
#undef SDL_LockSurface
#undef SDL_PollEvent
#undef SDL_PushEvent
#undef SDL_QuitSubSystem
#undef SDL_RaiseWindow
#undef SDL_RegisterEvents
#undef SDL_SetCursor
#undef SDL_SetHint
#undef SDL_SetWindowInputFocus
#undef SDL_SetWindowSize
#undef SDL_SetWindowTitle
#undef SDL_StartTextInput
#undef SDL_StopTextInput
#undef SDL_UnlockSurface
#undef SDL_UpdateWindowSurface
#undef SDL_WaitEventTimeout
