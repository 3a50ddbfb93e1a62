// Scripts: the interpreter of VERTA_SCRIPT files and its built-in commands (windows by
// title, mouse at client positions, typing, keys, waits, screenshots).
#include "common/platform/script.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>  // steady_clock without <chrono>, whose unit names do not convert to CP932
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "common/platform/clipboard.h"
#include "common/platform/headless.h"
#include "common/platform/messages.h"
#include "common/platform/process.h"
#include "common/platform/text.h"

namespace plat {

namespace {

using ScriptClock = std::chrono::steady_clock;

// One line that holds a command. Blank lines and # lines are dropped at load, so number keeps the
// line's place in the file for messages.
struct ScriptLine {
  int number = 0;
  std::string command;  // lower case
  std::vector<std::string> args;
};

// Progress through the loaded script. next is the index of the line to run; attempt, first_call
// and resume_at belong to that line alone. Each load replaces the whole state, so the chosen
// window and a changed time-out do not carry over into another script; only the error handler is
// put back.
struct ScriptState {
  std::string name;
  std::vector<ScriptLine> lines;
  size_t next = 0;
  bool loaded = false;
  int attempt = 0;
  // Set when attempt is 0 and kept over the repeats, so a wait's elapsed time counts from its
  // first try.
  ScriptClock::time_point first_call;
  // Read only while attempt is above 0; before that it holds nothing useful.
  ScriptClock::time_point resume_at;
  int timeout_ms = script_default_timeout_ms;
  Hwnd target = 0;
  // Null means that an error is printed and ends the program.
  void (*on_error)(const std::string&) = nullptr;
  bool screenshot_noted = false;
};

// Built at first use, so a call from another file's static initialiser finds it ready.
ScriptState& script_state() {
  static ScriptState s;
  return s;
}

// What outlives a reset: the commands and the display's screenshot hook.
struct ScriptConfig {
  std::map<std::string, ScriptCommand> commands;
  bool (*screenshot)(const std::string&) = nullptr;
};

// Declared ahead of its body because the two need each other: the table in config() names the
// commands, and cmd_screenshot reads its hook from config().
ScriptConfig& config();
std::map<std::string, ScriptCommand>& registry() { return config().commands; }

// Changes A to Z only, whatever the locale. Registered names and script words both pass through
// here, which is what makes them match without regard to case.
std::string script_lower(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// Splits a Shift-JIS line into words: blanks separate; "..." groups, with \" and \\ inside.
// Double-byte characters are stepped over (a trail byte may be '\').
bool split_words(std::string_view s, std::vector<std::string>* words, std::string* error) {
  size_t i = 0;
  while (i < s.size()) {
    if (s[i] == ' ' || s[i] == '\t') {
      ++i;
      continue;
    }
    std::string w;
    // A quote groups only at the start of a word, and the closing quote ends the word: "a"b gives
    // the two words a and b, while a"b c" gives a"b and c" with their quotes kept.
    if (s[i] == '"') {
      ++i;
      bool closed = false;
      while (i < s.size()) {
        size_t n = sjis_char_len(s, i);
        if (n == 1 && s[i] == '"') {
          closed = true;
          ++i;
          break;
        }
        // A backslash before any other character stays as it is, so "C:\dir" needs no doubling;
        // only a quote or a backslash that would be read as an escape does.
        if (n == 1 && s[i] == '\\' && i + 1 < s.size() && (s[i + 1] == '"' || s[i + 1] == '\\')) {
          w += s[i + 1];
          i += 2;
          continue;
        }
        w.append(s.substr(i, n));
        i += n;
      }
      if (!closed) {
        *error = "unclosed quote";
        return false;
      }
    } else {
      while (i < s.size() && s[i] != ' ' && s[i] != '\t') {
        size_t n = sjis_char_len(s, i);
        w.append(s.substr(i, n));
        i += n;
      }
    }
    // An empty pair of quotes adds an empty word, which commands count as an argument.
    words->push_back(std::move(w));
  }
  return true;
}

// Returns only when a handler is set; otherwise the program exits here. Callers must therefore
// leave their state in order before the call and still stop by themselves after it.
void report(const std::string& message) {
  auto& s = script_state();
  if (s.on_error) {
    s.on_error(message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.c_str());
  std::fflush(stderr);
  std::exit(script_error_exit);
}

// --- built-in commands ---

ScriptResult need_args(const ScriptCall& c, size_t least, size_t most) {
  // Both bounds are inclusive. Callers test failed and pass the result on unchanged.
  if (c.args.size() < least || c.args.size() > most) return ScriptResult::fail("wrong number of arguments");
  return ScriptResult::done();
}

// Reads the optional time-out of a waiting command.
bool wait_timeout(const ScriptCall& c, size_t index, int* ms) {
  *ms = c.timeout_ms;
  // Without the word the script's current time-out stays in place. A given word must be a whole
  // number of at least 0; with 0 the command looks once and then fails.
  return c.args.size() <= index || (script_int(c.args[index], ms) && *ms >= 0);
}

// Serves both window and wait; only window (select) makes the found window the current one. It
// never blocks: each call looks once and asks to be called again, so the program can go on
// handling messages in between.
ScriptResult cmd_window(ScriptCall& c, bool select) {
  if (auto r = need_args(c, 1, 2); r.failed) return r;
  int limit = 0;
  if (!wait_timeout(c, 1, &limit)) return ScriptResult::fail("bad time-out");
  Hwnd h = script_find_window(c.args[0]);
  if (h) {
    if (select) *c.target = h;
    return ScriptResult::done();
  }
  // Tested after the search, so a window that is there at the last look still counts. With a limit
  // of 50 and looks at about 0, 20, 40 and 60 ms, the failure comes at 60.
  if (c.elapsed_ms >= limit)
    return ScriptResult::fail("window \"" + cp932_to_utf8(c.args[0]) + "\" did not appear within " +
                              std::to_string(limit) + " ms");
  return ScriptResult::again(20);
}

ScriptResult cmd_gone(ScriptCall& c) {
  if (auto r = need_args(c, 1, 2); r.failed) return r;
  int limit = 0;
  if (!wait_timeout(c, 1, &limit)) return ScriptResult::fail("bad time-out");
  // A window that was never there counts as gone, so this succeeds at once. Another shown window
  // with the same title keeps it waiting.
  if (!script_find_window(c.args[0])) return ScriptResult::done();
  if (c.elapsed_ms >= limit)
    return ScriptResult::fail("window \"" + cp932_to_utf8(c.args[0]) + "\" did not go within " +
                              std::to_string(limit) + " ms");
  return ScriptResult::again(20);
}

// Waits until every program that this one started has ended (a run of a child program
// that the program itself waits for).
ScriptResult cmd_wait_children(ScriptCall& c) {
  if (auto r = need_args(c, 0, 1); r.failed) return r;
  int limit = 0;
  if (!wait_timeout(c, 0, &limit)) return ScriptResult::fail("bad time-out");
  // Succeeds at once when nothing is running, also when the program has not yet started anything.
  if (!programs_running()) return ScriptResult::done();
  if (c.elapsed_ms >= limit)
    return ScriptResult::fail("the started programs did not end within " + std::to_string(limit) + " ms");
  return ScriptResult::again(20);
}

// Waits until a file (native path) exists: a test's program marks where it got to so.
ScriptResult cmd_wait_file(ScriptCall& c) {
  if (auto r = need_args(c, 1, 2); r.failed) return r;
  int limit = 0;
  if (!wait_timeout(c, 1, &limit)) return ScriptResult::fail("bad time-out");
  // Only existence is tested: a file left from an earlier run ends the wait at once, and one that
  // is still being written counts too.
  if (access(c.args[0].c_str(), F_OK) == 0) return ScriptResult::done();
  if (c.elapsed_ms >= limit)
    return ScriptResult::fail("the file " + cp932_to_utf8(c.args[0]) + " did not appear within " + std::to_string(limit) + " ms");
  return ScriptResult::again(20);
}

// Waits until the program shows the named cursor shape. A program shows the wait cursor
// while it waits for the programs it started and reads their results back, so the arrow
// after it says the program is at its input again.
ScriptResult cmd_wait_cursor(ScriptCall& c) {
  if (auto r = need_args(c, 1, 2); r.failed) return r;
  static const std::pair<const char*, int> shapes[] = {
      {"arrow", cursor::arrow}, {"cross", cursor::cross}, {"wait", cursor::wait}, {"ibeam", cursor::ibeam}};
  // Stands for a name not in the table, which relies on the cursor constants not being negative.
  int shape = -1;
  for (const auto& [name, value] : shapes)
    if (script_lower(c.args[0]) == name) shape = value;
  if (shape < 0) return ScriptResult::fail("expected: wait-cursor arrow|cross|wait|ibeam [MS]");
  int limit = 0;
  if (!wait_timeout(c, 1, &limit)) return ScriptResult::fail("bad time-out");
  // The shape at this moment is what counts. A wait for the arrow ends at once if the wait cursor
  // has not come up yet, so a script may have to wait for that one first.
  if (cursor_shape() == shape) return ScriptResult::done();
  if (c.elapsed_ms >= limit)
    return ScriptResult::fail("the cursor did not become " + c.args[0] + " within " + std::to_string(limit) + " ms");
  return ScriptResult::again(20);
}

// The current window, checked.
bool target_ok(const ScriptCall& c, ScriptResult* r) {
  // The choice lives on from line to line while the program may close the window, so both the zero
  // handle and a dead one are checked at each use.
  if (!*c.target) {
    *r = ScriptResult::fail("no window chosen (use: window TITLE)");
    return false;
  }
  if (!is_window(*c.target)) {
    *r = ScriptResult::fail("the chosen window is gone");
    return false;
  }
  return true;
}

// Points from the arguments: count pairs, then an optional button.
bool read_points(const ScriptCall& c, size_t pairs, std::vector<Point>* pts, int* btn) {
  // One pair takes 2 or 3 words and two pairs take 4 or 5; the odd word is the button.
  if (c.args.size() != pairs * 2 && c.args.size() != pairs * 2 + 1) return false;
  for (size_t i = 0; i < pairs; ++i) {
    Point p;
    if (!script_int(c.args[2 * i], &p.x) || !script_int(c.args[2 * i + 1], &p.y)) return false;
    pts->push_back(p);
  }
  // A missing button is passed as an empty word, which script_button reads as left.
  return script_button(c.args.size() > pairs * 2 ? c.args.back() : std::string(), btn);
}

// press and release are separate so that a script can hold a button over several move lines.
enum class Mouse { click, dblclick, press, release, move };

// With screen set, the point is taken as it stands and no window need be chosen. Otherwise it is a
// client position of the current window.
ScriptResult cmd_mouse(ScriptCall& c, Mouse what, bool screen) {
  std::vector<Point> pts;
  int btn = button::left;
  if (!read_points(c, 1, &pts, &btn)) return ScriptResult::fail("expected: X Y [left|right|middle]");
  Point p = pts[0];
  if (!screen) {
    ScriptResult r;
    if (!target_ok(c, &r)) return r;
    // Converted when the command runs, so the click follows a window that has moved since it was
    // chosen.
    p = client_to_screen(*c.target, p);
  }
  // A script's separate clicks are never taken for a double click.
  if (what == Mouse::click || what == Mouse::dblclick) advance_input_time(double_click_ms + 1);
  switch (what) {
    case Mouse::click: click_screen(p, btn); break;
    // The input clock is moved on before the pair but not between its two clicks, which leaves
    // them close enough to count as a double click.
    case Mouse::dblclick:
      click_screen(p, btn);
      click_screen(p, btn);
      break;
    case Mouse::press:
      // The pointer moves first so that the button changes state at p and not at the pointer's
      // former place.
      input_mouse_move(p);
      input_mouse_button(btn, true);
      break;
    case Mouse::release:
      input_mouse_move(p);
      input_mouse_button(btn, false);
      break;
    case Mouse::move: input_mouse_move(p); break;
  }
  return ScriptResult::done();
}

// Both points are client positions of the current window; there is no screen form.
ScriptResult cmd_drag(ScriptCall& c) {
  std::vector<Point> pts;
  int btn = button::left;
  if (!read_points(c, 2, &pts, &btn)) return ScriptResult::fail("expected: X1 Y1 X2 Y2 [left|right|middle]");
  ScriptResult r;
  if (!target_ok(c, &r)) return r;
  // Keeps the drag's press from joining a click just before it into a double click.
  advance_input_time(double_click_ms + 1);
  drag(*c.target, pts[0], pts[1], btn);
  return ScriptResult::done();
}

// All names are checked before any key is pressed, so a line with one bad name fails without
// having sent half its keys. The parsed values are dropped; press_keys takes the name again.
ScriptResult cmd_key(ScriptCall& c) {
  if (c.args.empty()) return ScriptResult::fail("expected: key NAME...");
  for (const std::string& k : c.args) {
    int v = 0;
    uint32_t mods = 0;
    if (!parse_key_combo(k, &v, &mods)) return ScriptResult::fail("unknown key \"" + cp932_to_utf8(k) + "\"");
  }
  for (const std::string& k : c.args) press_keys(k);
  return ScriptResult::done();
}

// Takes one key, not a combination. keydown and keyup on separate lines keep a key held while
// other commands run; the script itself must release it.
ScriptResult cmd_key_edge(ScriptCall& c, bool down) {
  if (auto r = need_args(c, 1, 1); r.failed) return r;
  int v = key_from_name(c.args[0]);
  if (!v) return ScriptResult::fail("unknown key \"" + cp932_to_utf8(c.args[0]) + "\"");
  input_key(v, down);
  return ScriptResult::done();
}

// The words are joined by single blanks, so type a   b gives "a b"; quotes around the text keep
// its blanks as written.
ScriptResult cmd_type(ScriptCall& c) {
  if (c.args.empty()) return ScriptResult::fail("expected: type TEXT");
  std::string text;
  for (size_t i = 0; i < c.args.size(); ++i) text += (i ? " " : "") + c.args[i];
  type_sjis(text);
  return ScriptResult::done();
}

// The desktop's clipboard as a user's copy in another program leaves it: the words joined by
// one blank; without words it holds no text.
ScriptResult cmd_desktop_clipboard(ScriptCall& c) {
  // Only a line without words clears; an empty quoted word goes to the setter as text.
  if (c.args.empty()) {
    desktop_clipboard_clear();
    return ScriptResult::done();
  }
  std::string text;
  for (size_t i = 0; i < c.args.size(); ++i) text += (i ? " " : "") + c.args[i];
  desktop_clipboard_set_text(text);
  return ScriptResult::done();
}

ScriptResult cmd_wheel(ScriptCall& c) {
  if (auto r = need_args(c, 1, 1); r.failed) return r;
  int notches = 0;
  // Zero would turn nothing, and the bound of 100 either way keeps the product below small.
  if (!script_int(c.args[0], &notches) || notches == 0 || notches > 100 || notches < -100)
    return ScriptResult::fail("expected: wheel NOTCHES (non-zero, positive away from the user)");
  input_wheel(notches * wheel_delta);
  return ScriptResult::done();
}

// Without a title it acts on the current window. A title picks another one for this command only
// and leaves the current window as it was.
ScriptResult cmd_close(ScriptCall& c) {
  if (auto r = need_args(c, 0, 1); r.failed) return r;
  Hwnd h = 0;
  if (c.args.empty()) {
    ScriptResult r;
    if (!target_ok(c, &r)) return r;
    h = *c.target;
  } else {
    // Looks once and does not wait for the window to appear. Nor does the command wait for it to
    // close; a gone line after it does that.
    h = script_find_window(c.args[0]);
    if (!h) return ScriptResult::fail("no window \"" + cp932_to_utf8(c.args[0]) + "\"");
  }
  input_close(h);
  return ScriptResult::done();
}

// Needs no state of its own: sleep 500 sees 0 ms elapsed and asks for another call in 500, and
// that call sees at least 500 and is done. A call that comes early asks for just the rest. The
// script's time-out plays no part.
ScriptResult cmd_sleep(ScriptCall& c) {
  if (auto r = need_args(c, 1, 1); r.failed) return r;
  int ms = 0;
  if (!script_int(c.args[0], &ms) || ms < 0) return ScriptResult::fail("expected: sleep MS");
  if (c.elapsed_ms >= ms) return ScriptResult::done();
  return ScriptResult::again(ms - c.elapsed_ms);
}

ScriptResult cmd_timeout(ScriptCall& c) {
  if (auto r = need_args(c, 1, 1); r.failed) return r;
  int ms = 0;
  if (!script_int(c.args[0], &ms) || ms < 0) return ScriptResult::fail("expected: timeout MS");
  // Takes effect from the next line, since each call gets a copy of the value, and lasts until
  // another timeout command or another load.
  script_state().timeout_ms = ms;
  return ScriptResult::done();
}

ScriptResult cmd_screenshot(ScriptCall& c) {
  if (auto r = need_args(c, 1, 1); r.failed) return r;
  std::string path = cp932_to_utf8(c.args[0]);
  auto hook = config().screenshot;
  if (!hook) {
    // A missing hook is no error, so one script runs with and without a display; the note is
    // printed once per load, however many screenshots follow.
    if (!script_state().screenshot_noted)
      std::fprintf(stderr, "script line %d: screenshots are not available in this build; skipped\n", c.line);
    script_state().screenshot_noted = true;
    return ScriptResult::done();
  }
  if (!hook(path)) return ScriptResult::fail("screenshot \"" + path + "\" could not be written");
  return ScriptResult::done();
}

// Sets (or with no word clears) the script that programs started from here on read.
ScriptResult cmd_child_script(ScriptCall& c) {
  if (auto r = need_args(c, 0, 1); r.failed) return r;
  // The change is made in this process's environment, from which started programs get theirs.
  // setenv copies its text, so the temporary may go. An empty word sets an empty value, which
  // script_start_from_env treats like none.
  if (c.args.empty())
    unsetenv("VERTA_SCRIPT");
  else
    setenv("VERTA_SCRIPT", cp932_to_utf8(c.args[0]).c_str(), 1);
  return ScriptResult::done();
}

// The braces fill the commands and leave the hook null. Since the table is built at first use, a
// module can register commands before main and still finds the built-in names taken.
ScriptConfig& config() {
  static ScriptConfig cfg{{
      {"window", [](ScriptCall& c) { return cmd_window(c, true); }},
      {"wait", [](ScriptCall& c) { return cmd_window(c, false); }},
      {"gone", cmd_gone},
      {"click", [](ScriptCall& c) { return cmd_mouse(c, Mouse::click, false); }},
      {"dblclick", [](ScriptCall& c) { return cmd_mouse(c, Mouse::dblclick, false); }},
      {"press", [](ScriptCall& c) { return cmd_mouse(c, Mouse::press, false); }},
      {"release", [](ScriptCall& c) { return cmd_mouse(c, Mouse::release, false); }},
      {"move", [](ScriptCall& c) { return cmd_mouse(c, Mouse::move, false); }},
      {"screen-click", [](ScriptCall& c) { return cmd_mouse(c, Mouse::click, true); }},
      {"screen-press", [](ScriptCall& c) { return cmd_mouse(c, Mouse::press, true); }},
      {"screen-release", [](ScriptCall& c) { return cmd_mouse(c, Mouse::release, true); }},
      {"screen-move", [](ScriptCall& c) { return cmd_mouse(c, Mouse::move, true); }},
      {"drag", cmd_drag},
      {"key", cmd_key},
      {"keydown", [](ScriptCall& c) { return cmd_key_edge(c, true); }},
      {"keyup", [](ScriptCall& c) { return cmd_key_edge(c, false); }},
      {"type", cmd_type},
      {"desktop-clipboard", cmd_desktop_clipboard},
      {"wheel", cmd_wheel},
      {"close", cmd_close},
      {"sleep", cmd_sleep},
      {"timeout", cmd_timeout},
      {"screenshot", cmd_screenshot},
      {"child-script", cmd_child_script},
      {"wait-children", cmd_wait_children},
      {"wait-file", cmd_wait_file},
      {"wait-cursor", cmd_wait_cursor},
  }};
  return cfg;
}

// Cuts to whole milliseconds, so 0.9 ms gives 0. An int holds about 24 days of them.
int ms_between(ScriptClock::time_point a, ScriptClock::time_point b) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
}

}  // namespace

// Also false for an empty name or an empty function. An existing command, built-in ones included,
// is never replaced.
bool script_register(std::string_view name, ScriptCommand command) {
  std::string key = script_lower(name);
  if (key.empty() || !command || registry().count(key)) return false;
  registry().emplace(key, std::move(command));
  return true;
}

// Parses everything into a local list and touches the state only once all lines are good, so a
// failed load leaves the script in progress as it was.
bool script_load_text(std::string_view utf8, std::string* error, std::string_view name) {
  std::vector<ScriptLine> lines;
  int number = 0;
  size_t pos = 0;
  // The bound includes the size so that text after the last newline, even if empty, is a line;
  // size + 1 then ends the loop. For "a\nb", pos goes 0, 2, 4. Empty text loads a script that is
  // through at its first feed.
  while (pos <= utf8.size()) {
    size_t nl = utf8.find('\n', pos);
    std::string_view raw = utf8.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? utf8.size() + 1 : nl + 1;
    ++number;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    // Converted before the split, because split_words steps by Shift-JIS characters and commands
    // expect their words in that encoding.
    std::string text = utf8_to_cp932(raw);
    std::vector<std::string> words;
    std::string why;
    if (!split_words(text, &words, &why)) {
      if (error) *error = std::string(name) + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    // A # counts only at the start of the first word; later in a line it is an argument. The split
    // comes first, so a quote that opens a word in such a line must be closed too.
    if (words.empty() || words[0][0] == '#') continue;
    ScriptLine l;
    l.number = number;
    l.command = script_lower(words[0]);
    l.args.assign(words.begin() + 1, words.end());
    lines.push_back(std::move(l));
  }
  auto& s = script_state();
  // Set by the host and not by the script, so it is saved over the wipe of the state.
  auto on_error = s.on_error;
  s = ScriptState{};
  s.on_error = on_error;
  s.name = std::string(name);
  s.lines = std::move(lines);
  s.loaded = true;
  // Last, so that the feed finds a complete script from its first call.
  set_input_feed(script_feed);
  return true;
}

bool script_load_file(const std::string& path, std::string* error) {
  // A folder opens as a file does and fails at its first read: every failure, at the open or
  // at a read, names its reason, and nothing of a script read in part runs.
  errno = 0;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  int failure = f ? 0 : errno;
  std::string text;
  if (f) {
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    // A read error that left errno at 0 still needs a reason for the message.
    if (std::ferror(f)) failure = errno ? errno : EIO;
    std::fclose(f);
  }
  if (!f && failure == 0) failure = EIO;
  if (failure) {
    if (error) *error = path + ": cannot be read: " + std::strerror(failure);
    return false;
  }
  // The path becomes the script's name, so later messages read path:line: reason.
  return script_load_text(text, error, path);
}

void script_start_from_env() {
  const char* env = std::getenv("VERTA_SCRIPT");
  if (!env || !*env) return;
  // Copied first, because unsetenv may make the pointer from getenv invalid.
  std::string path = env;
  unsetenv("VERTA_SCRIPT");  // programs this one starts must not replay its script
  std::string error;
  // Without an error handler the program ends here, before it has handled any input.
  if (!script_load_file(path, &error)) report("VERTA_SCRIPT " + error);
}

// Runs at most one command per call. It returns feed_done when there is no script left or it has
// failed, a positive number of ms after which to ask again while a command waits, and 0 when a
// command finished. A waiting command is simply called again with a higher attempt, until it is
// done or fails.
int script_feed() {
  auto& s = script_state();
  if (!s.loaded) return feed_done;
  auto now = ScriptClock::now();
  // The program may ask before the pause is over. The rest is at least 1, since 0.4 ms would be
  // cut to 0, and 0 means that a command has finished.
  if (s.attempt > 0 && now < s.resume_at) return std::max(1, ms_between(now, s.resume_at));
  // Reached on the call after the last command, so script_running() stays true until the program
  // has come back for more input.
  if (s.next >= s.lines.size()) {
    s.loaded = false;
    return feed_done;
  }
  const ScriptLine& l = s.lines[s.next];
  auto it = registry().find(l.command);
  std::string where = s.name + ":" + std::to_string(l.number) + ": ";
  if (it == registry().end()) {
    s.loaded = false;
    report(where + "unknown command \"" + cp932_to_utf8(l.command) + "\"");
    return feed_done;
  }
  if (s.attempt == 0) s.first_call = now;
  ScriptCall call;
  // A copy, so a command that changes its words gets them fresh on the next attempt.
  call.args = l.args;
  call.line = l.number;
  call.attempt = s.attempt;
  call.elapsed_ms = ms_between(s.first_call, now);
  call.timeout_ms = s.timeout_ms;
  // Points into the state, which is how the window command's choice reaches later lines.
  call.target = &s.target;
  ScriptCommand command = it->second;  // a copy: the command may register others
  ScriptResult r = command(call);
  if (r.failed) {
    // Cleared before the report, because a handler may return and no further line must run then.
    s.loaded = false;
    report(where + l.command + ": " + r.error);
    return feed_done;
  }
  // next stays put, so the same line runs again.
  if (r.again_ms > 0) {
    ++s.attempt;
    // The clock is read afresh, so the time spent inside the command does not shorten its pause.
    s.resume_at = ScriptClock::now() + std::chrono::milliseconds(r.again_ms);
    return r.again_ms;
  }
  // Must go back to 0 with the step to the next line, or that line would inherit this one's start
  // time.
  s.attempt = 0;
  ++s.next;
  return 0;  // the program takes what the command gave before the next one runs
}

bool script_running() { return script_state().loaded; }

int script_line() {
  auto& s = script_state();
  // A waiting command has not moved next on, so its own line is given.
  return s.loaded && s.next < s.lines.size() ? s.lines[s.next].number : 0;
}

// A null handler brings back the message and exit.
void script_set_error_handler(void (*handler)(const std::string&)) { script_state().on_error = handler; }

void script_set_screenshot_hook(bool (*hook)(const std::string&)) { config().screenshot = hook; }

// The value is left untouched on failure. At most ten characters are taken, sign included:
// 2147483647 just fits. "12x" and a lone "-" fail because the conversion stops before the end of
// the word.
bool script_int(const std::string& word, int* value) {
  if (word.empty() || word.size() > 10) return false;
  char* end = nullptr;
  errno = 0;
  long v = std::strtol(word.c_str(), &end, 10);
  // Where long has 64 bits, strtol takes ten nines without complaint, so the int bounds are tested
  // as well as ERANGE.
  if (*end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;  // "9999999999" is no int
  *value = static_cast<int>(v);
  return true;
}

bool script_button(const std::string& word, int* btn) {
  std::string w = script_lower(word);
  if (w.empty() || w == "left") *btn = button::left;
  else if (w == "right") *btn = button::right;
  else if (w == "middle") *btn = button::middle;
  else return false;
  return true;
}

// The title must match whole and in case. The list is walked from its end, which takes
// screen_windows() to give the topmost window last.
Hwnd script_find_window(std::string_view title) {
  std::vector<Hwnd> v = screen_windows();
  for (auto it = v.rbegin(); it != v.rend(); ++it)
    if (window_title(*it) == title) return *it;
  return 0;
}

// The input feed stays installed; with nothing loaded, script_feed answers feed_done.
void reset_script() {
  auto& s = script_state();
  s = ScriptState{};
}

}  // namespace plat
