// Messages: the program's queue (posted messages, translated characters, input, paints,
// timers, the idle wake-up), dispatch and default handling, capture and the cursor.
#include "common/platform/messages.h"
#include "common/platform/mdi.h"

#include <algorithm>
#include <condition_variable>  // steady_clock without <chrono>, whose unit names do not convert to CP932
#include <cstdio>
#include <deque>
#include <mutex>

#include "common/platform/display.h"
#include "common/platform/input.h"
#include "common/platform/script.h"
#include "common/platform/scroll.h"
#include "common/platform/ui_internal.h"

namespace plat {

namespace {

using Clock = std::chrono::steady_clock;

// Feeds the program's message loop from several sources in a fixed order and passes messages to
// window procedures. get_message tries take_ready; when nothing is ready it asks the input feed,
// then sleeps in wait_for_input until a post, a wake, a timer or the idle deadline.
// dispatch_message goes through send_message to the window's procedure. The queues, timers,
// capture and cursor shape live in one QueueState, of which other threads may touch only the part
// guarded by mu.
struct Timer {
  Hwnd hwnd = 0;
  uint32_t id = 0;
  int interval_ms = 0;
  Clock::time_point due;
};

struct QueueState {
  // Shared with other threads: guarded by mu.
  std::mutex mu;
  // Slept on only when no display wait is set; with one, the display's own wait and wake take its
  // place.
  std::condition_variable cv;
  std::deque<Message> posted;
  bool quit = false;
  int quit_code = 0;
  // Stays set until a wait consumes it, so a wake that comes just before the wait is not lost.
  bool woken = false;
  DisplayWait display;

  // The program's thread only.
  std::deque<Message> translated;  // characters made by translate_message
  std::deque<Message> input;       // messages made from device input
  std::vector<Timer> timers;
  Hwnd capture = 0;
  int cursor_shape = cursor::arrow;
  InputFeed feed = nullptr;
  bool feed_exhausted = false;  // the feed last answered feed_done
  int idle_ms = idle_interval_ms;
  bool started = false;
};

// Built on first use, so it is ready even for a call made while other statics are being
// initialised.
QueueState& messages_state() {
  static QueueState s;
  return s;
}

Message messages_make(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  Message m;
  m.hwnd = h;
  m.kind = kind;
  m.wp = wp;
  m.lp = lp;
  m.time = input_time();
  m.pt = ui::cursor_point();
  return m;
}

// Window 0 stands for the thread, so such a message is never dropped as belonging to a dead
// window.
bool live(const Message& m) { return m.hwnd == 0 || is_window(m.hwnd); }

// Takes (or looks at) the next message that is ready, without waiting.
bool take_ready(Message& m, bool remove) {
  auto& s = messages_state();
  while (!s.translated.empty()) {
    Message t = s.translated.front();
    if (remove || !live(t)) s.translated.pop_front();
    if (live(t)) {
      m = t;
      return true;
    }
  }
  {
    std::unique_lock lock(s.mu);
    while (!s.posted.empty()) {
      Message t = s.posted.front();
      // The lock is not held while the window is looked up. Other threads only append to the back,
      // so the front is still t when the lock is taken again.
      lock.unlock();
      bool ok = live(t);
      lock.lock();
      if ((remove || !ok) && !s.posted.empty()) s.posted.pop_front();
      if (ok) {
        m = t;
        return true;
      }
    }
    // Reached only with the posted queue empty, so everything posted before or after post_quit is
    // delivered first. A look without removal leaves the request standing.
    if (s.quit) {
      m = messages_make(0, msg::quit, static_cast<WParam>(s.quit_code), 0);
      if (remove) s.quit = false;
      return true;
    }
  }
  // Device events are converted only once the earlier messages are used up. The loop goes round
  // again because a converted event may leave no message for a live window.
  for (;;) {
    while (!s.input.empty()) {
      Message t = s.input.front();
      if (remove || !live(t)) s.input.pop_front();
      if (live(t)) {
        m = t;
        return true;
      }
    }
    if (!ui::convert_next_input()) break;
  }
  if (ui::next_paint(m, remove)) {
    m.time = input_time();
    m.pt = ui::cursor_point();
    return true;
  }
  auto now = Clock::now();
  Timer* due = nullptr;
  // Picks the timer that has been due longest, so one with a short interval cannot starve the
  // others.
  for (Timer& t : s.timers)
    if (t.due <= now && (!due || t.due < due->due)) due = &t;
  if (due) {
    m = messages_make(due->hwnd, msg::timer, due->id, 0);
    // Counted from now and not from the missed time: a 100 ms timer due at 1000 but taken at 1350
    // is next due at 1450, with no burst for the missed periods.
    if (remove) due->due = now + std::chrono::milliseconds(due->interval_ms);
    return true;
  }
  return false;
}

// Waits up to ms for something to arrive (a post, a wake, device input).
void wait_for_input(int ms) {
  auto& s = messages_state();
  if (ms <= 0) return;
  DisplayWait display;
  {
    // The hooks are copied so that the display waits without mu; holding it would block
    // post_message and wake_queue, the very calls that should end the wait.
    std::lock_guard lock(s.mu);
    display = s.display;
  }
  if (display.wait) {
    {
      std::lock_guard lock(s.mu);
      // Something arrived since take_ready looked, so return at once and let the caller look
      // again.
      if (s.woken || !s.posted.empty() || s.quit) {
        s.woken = false;
        return;
      }
    }
    display.wait(ms);
    std::lock_guard lock(s.mu);
    s.woken = false;
    return;
  }
  std::unique_lock lock(s.mu);
  // The condition is tested before sleeping and after each wake, so an earlier post returns at
  // once and a spurious wake-up goes back to sleep.
  s.cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return s.woken || !s.posted.empty() || s.quit; });
  s.woken = false;
}

int ms_until(Clock::time_point t) {
  // Drops the fraction, so 0.6 ms left gives 0; get_message therefore waits at least 1 ms instead
  // of spinning. The upper limit keeps the result within an int.
  auto d = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return d < 0 ? 0 : static_cast<int>(std::min<long long>(d, 1000000));
}

}  // namespace

const char* msg::name(uint32_t kind) {
  switch (kind) {
    case none: return "none";
    case create: return "create";
    case destroy: return "destroy";
    case size: return "size";
    case move: return "move";
    case paint: return "paint";
    case nc_paint: return "nc_paint";
    case close: return "close";
    case quit: return "quit";
    case set_text: return "set_text";
    case get_text: return "get_text";
    case set_focus: return "set_focus";
    case kill_focus: return "kill_focus";
    case activate: return "activate";
    case enable: return "enable";
    case show: return "show";
    case command: return "command";
    case timer: return "timer";
    case idle: return "idle";
    case erase_background: return "erase_background";
    case key_down: return "key_down";
    case key_up: return "key_up";
    case character: return "character";
    case mouse_move: return "mouse_move";
    case left_down: return "left_down";
    case left_up: return "left_up";
    case left_dblclk: return "left_dblclk";
    case right_down: return "right_down";
    case right_up: return "right_up";
    case right_dblclk: return "right_dblclk";
    case middle_down: return "middle_down";
    case middle_up: return "middle_up";
    case middle_dblclk: return "middle_dblclk";
    case mouse_wheel: return "mouse_wheel";
    case nc_left_down: return "nc_left_down";
    case help: return "help";
    case nc_right_down: return "nc_right_down";
    case owner_press: return "owner_press";
    case capture_changed: return "capture_changed";
    default: break;
  }
  // Names from the switch are constants, but this buffer is overwritten by the thread's next call
  // for an unnamed kind, so copy the text to keep it.
  static thread_local char buf[24];
  std::snprintf(buf, sizeof buf, "msg_%u", static_cast<unsigned>(kind));
  return buf;
}

bool get_message(Message& m) {
  ui_start();
  auto& s = messages_state();
  // Fixed once per call, so wake-ups that bring no message do not put the idle message off.
  auto idle_at = Clock::now() + std::chrono::milliseconds(s.idle_ms);
  for (;;) {
    if (take_ready(m, true)) return m.kind != msg::quit;
    int wait = ms_until(idle_at);
    if (s.feed) {
      int f = s.feed();
      s.feed_exhausted = f == feed_done;
      if (f == 0) continue;  // it injected input (or asked to be called again at once)
      // The shortest wait wins: with idle 50 ms away, a feed asking for 30 and a timer due in 20,
      // the sleep is 20 ms. feed_done is negative and leaves the wait as it is.
      if (f > 0) wait = std::min(wait, f);
    }
    for (const Timer& t : s.timers) wait = std::min(wait, ms_until(t.due));
    // A wait of 0 may come from a timer or from rounding, so the clock is checked before idle is
    // reported.
    if (wait <= 0 && Clock::now() >= idle_at) {
      m = messages_make(0, msg::idle, 0, 0);
      return true;
    }
    wait_for_input(std::max(wait, 1));
  }
}

bool peek_message(Message& m, bool remove) { return take_ready(m, remove); }

bool translate_message(const Message& m) {
  if (m.kind != msg::key_down || (m.extra & input_flag::no_translate)) return false;
  int vkey = static_cast<int>(m.wp);
  int ch = 0;
  if (key_is_down(vk::alt)) return false;
  if (key_is_down(vk::control)) {
    // With Ctrl held only letters give a character: Ctrl+C is 'C' (67) - 65 + 1 = 3.
    if (vkey >= 'A' && vkey <= 'Z') ch = vkey - 'A' + 1;  // Ctrl+A is 1 ... Ctrl+Z is 26
  } else {
    ch = key_char(vkey, key_is_down(vk::shift));
  }
  if (ch == 0) return false;
  // The copy keeps the key's window, time and key data, by which drop_translated finds the
  // character again.
  Message c = m;
  c.kind = msg::character;
  c.wp = static_cast<WParam>(ch);
  messages_state().translated.push_back(c);
  return true;
}

bool drop_translated(const Message& key_down) {
  if (key_down.kind != msg::key_down) return false;
  auto& q = messages_state().translated;
  const size_t before = q.size();
  std::erase_if(q, [&](const Message& c) {
    return c.kind == msg::character && c.hwnd == key_down.hwnd && c.time == key_down.time && c.lp == key_down.lp;
  });
  return q.size() != before;
}

LResult dispatch_message(const Message& m) {
  if (m.kind == msg::idle || m.kind == msg::quit) return 0;
  return send_message(m.hwnd, m.kind, m.wp, m.lp);
}

LResult default_window_proc(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  // Also stops messages to a window that its own procedure has already destroyed.
  if (!is_window(h)) return 0;
  switch (kind) {
    case msg::close:
      destroy_window(h);
      return 0;
    case msg::paint:
      if (erase_pending(h)) erase_client(h);
      validate(h);
      notify_windows_changed();
      return 0;
    case msg::erase_background:
      erase_client(h);
      return 1;
    case msg::nc_paint:
      if (display_hooks().nc_paint) display_hooks().nc_paint(h);
      notify_windows_changed();
      return 0;
    case msg::set_text:
      // lp is a pointer that must still be valid here, so this message is to be sent rather than
      // posted with a temporary string. With a null lp the title stays and only the frame is
      // redrawn.
      if (lp) ui::store_title(h, *reinterpret_cast<const std::string*>(lp));
      send_message(h, msg::nc_paint, 0, 0);
      return 1;
    case msg::get_text:
      if (lp) *reinterpret_cast<std::string*>(lp) = window_title(h);
      // The length in bytes is returned even when lp is null, so a caller can ask for the size
      // alone.
      return static_cast<LResult>(window_title(h).size());
    case msg::nc_left_down: {
      ui::activate(top_level_of(h));
      // The scroll bar is asked first; a press it takes never reaches the close box test.
      if (scroll_bar_mouse(h, kind, wp, lp)) return 0;
      // A press on the close box is the user's close request, which the program may refuse.
      Point at{lo_word(static_cast<uint64_t>(lp)), hi_word(static_cast<uint64_t>(lp))};
      if (close_box_rect(h).contains(at.x, at.y)) input_close(h);
      return 0;
    }
    case msg::nc_right_down:
      ui::activate(top_level_of(h));
      return 0;
    case msg::mouse_move:
    case msg::left_up:
    case msg::capture_changed:
      scroll_bar_mouse(h, kind, wp, lp);  // a thumb being dragged
      return 0;
    default:
      return 0;
  }
}

void post_message(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  auto& s = messages_state();
  Message m;
  m.hwnd = h;
  m.kind = kind;
  m.wp = wp;
  m.lp = lp;
  m.time = input_time();
  {
    std::lock_guard lock(s.mu);
    s.posted.push_back(m);
  }
  // Called after the lock is released, since wake_queue locks mu itself and the mutex is not
  // recursive.
  wake_queue();
}

LResult send_message(Hwnd h, uint32_t kind, WParam wp, LParam lp) {
  WndProc proc = ui::window_proc(h);
  return proc ? proc(h, kind, wp, lp) : 0;
}

void post_quit(int exit_code) {
  auto& s = messages_state();
  {
    std::lock_guard lock(s.mu);
    // A flag and not a queue entry: two calls before it is taken give one quit message, with the
    // later exit code.
    s.quit = true;
    s.quit_code = exit_code;
  }
  wake_queue();
}

void wake_queue() {
  auto& s = messages_state();
  void (*wake)() = nullptr;
  {
    std::lock_guard lock(s.mu);
    s.woken = true;
    wake = s.display.wake;
  }
  s.cv.notify_all();
  // Called outside the lock, so a display's wake function may itself use the queue without
  // deadlock.
  if (wake) wake();
}

Hwnd set_capture(Hwnd h) {
  auto& s = messages_state();
  Hwnd old = s.capture;
  // A dead window is refused and the present capture stays.
  if (h && !is_window(h)) return old;
  s.capture = h;
  // Sent after the change, so a handler that calls get_capture already sees the new holder.
  // Capturing again for the same window sends nothing.
  if (old && old != h) send_message(old, msg::capture_changed, 0, static_cast<LParam>(h));
  return old;
}

void release_capture() { set_capture(0); }

Hwnd get_capture() {
  auto& s = messages_state();
  // Clears a capture whose window has gone, so callers never get a dead handle.
  if (s.capture && !is_window(s.capture)) s.capture = 0;
  return s.capture;
}

int set_cursor(int shape) {
  int old = messages_state().cursor_shape;
  messages_state().cursor_shape = shape;
  if (old != shape) notify_windows_changed();
  return old;
}

int cursor_shape() { return messages_state().cursor_shape; }

Point cursor_pos() { return ui::cursor_point(); }

void set_cursor_pos(Point p) {
  // The inner max keeps the upper bound from falling below 0 when the screen has no size, which
  // std::clamp does not allow. On a 640 pixel wide screen x = 700 becomes 639.
  p.x = std::clamp(p.x, 0, std::max(0, screen_width() - 1));
  p.y = std::clamp(p.y, 0, std::max(0, screen_height() - 1));
  ui::set_cursor_point(p);
  input_mouse_move(p);
}

uint32_t set_timer(Hwnd h, uint32_t id, int interval_ms) {
  auto& s = messages_state();
  if (interval_ms <= 0) return 0;
  auto due = Clock::now() + std::chrono::milliseconds(interval_ms);
  // Window and id together name a timer; setting it again replaces the interval and starts a full
  // new period.
  for (Timer& t : s.timers)
    if (t.hwnd == h && t.id == id) {
      t.interval_ms = interval_ms;
      t.due = due;
      return id;
    }
  s.timers.push_back(Timer{h, id, interval_ms, due});
  return id;
}

bool kill_timer(Hwnd h, uint32_t id) {
  auto& v = messages_state().timers;
  // Timer messages are made only when taken, so none is left waiting in a queue after this.
  auto it = std::remove_if(v.begin(), v.end(), [&](const Timer& t) { return t.hwnd == h && t.id == id; });
  bool found = it != v.end();
  v.erase(it, v.end());
  return found;
}

void set_input_feed(InputFeed feed) {
  messages_state().feed = feed;
  // A new feed has not answered yet, so the old one's feed_done must not count for it.
  messages_state().feed_exhausted = false;
}

bool input_feed_exhausted() {
  auto& s = messages_state();
  return !s.feed || s.feed_exhausted;
}

void set_display_wait(const DisplayWait& w) {
  auto& s = messages_state();
  std::lock_guard lock(s.mu);
  s.display = w;
}

void set_idle_interval(int ms) { messages_state().idle_ms = ms > 0 ? ms : idle_interval_ms; }

int queued_messages() {
  auto& s = messages_state();
  std::lock_guard lock(s.mu);
  // Counts posted messages only, not characters, input, paints or due timers.
  return static_cast<int>(s.posted.size());
}

void reset_messages() {
  auto& s = messages_state();
  {
    std::lock_guard lock(s.mu);
    s.posted.clear();
    s.quit = false;
    s.quit_code = 0;
    s.woken = false;
  }
  s.translated.clear();
  s.input.clear();
  s.timers.clear();
  s.capture = 0;
  s.cursor_shape = cursor::arrow;
  s.feed = nullptr;
  s.feed_exhausted = false;
  s.idle_ms = idle_interval_ms;
  // Lets the next ui_start run the start-up again. The display hooks are not touched by this
  // reset.
  s.started = false;
}

void ui_start() {
  auto& s = messages_state();
  if (s.started) return;
  // Set before the script starts, so a call to ui_start from within the start-up returns at once.
  s.started = true;
  script_start_from_env();
}

void reset_ui() {
  reset_script();
  reset_input();
  reset_messages();
  reset_windows();
  reset_mdi();
  reset_scroll_bars();
}

namespace ui {

void forget_window(Hwnd h) {
  auto& s = messages_state();
  auto drop = [h](std::deque<Message>& q) {
    q.erase(std::remove_if(q.begin(), q.end(), [h](const Message& m) { return m.hwnd == h; }), q.end());
  };
  drop(s.translated);
  drop(s.input);
  {
    std::lock_guard lock(s.mu);
    drop(s.posted);
  }
  // Needed because take_ready does not check a timer's window, as it does for queued messages; a
  // timer left here would go on firing for a dead one.
  s.timers.erase(std::remove_if(s.timers.begin(), s.timers.end(), [h](const Timer& t) { return t.hwnd == h; }),
                 s.timers.end());
  // Cleared directly, without capture_changed, as the window is going away.
  if (s.capture == h) s.capture = 0;
}

// Takes no lock, so it is for the program's thread only.
void push_input_message(const Message& m) { messages_state().input.push_back(m); }

}  // namespace ui

}  // namespace plat
