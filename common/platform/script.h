// Scripts: a file of input commands (VERTA_SCRIPT) that drives a program headless. The
// interpreter runs as the program's input feed: get_message asks it for input whenever the
// queue is empty, so the script advances as the program takes messages; one command runs
// at a time and the program takes everything a command gave before the next one runs.
// The format is described in common/platform/README.md. Other modules add commands by name.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/window.h"

namespace plat {

constexpr int script_default_timeout_ms = 10000;  // for the commands that wait
constexpr int script_error_exit = 3;               // exit code after a script error

// One call of a command.
struct ScriptCall {
  std::vector<std::string> args;  // the words after the command name, Shift-JIS
  int line = 0;                   // line number in the script, from 1
  int attempt = 0;                // 0 on the first call, then 1, 2 ... after each again()
  int elapsed_ms = 0;             // since the first call
  int timeout_ms = script_default_timeout_ms;
  Hwnd* target = nullptr;         // the current window (window TITLE sets it); may be changed
};

// What a command did.
struct ScriptResult {
  int again_ms = 0;    // > 0: call the command again after this many ms (it waits)
  bool failed = false;
  std::string error;   // UTF-8, for the message

  static ScriptResult done() { return {}; }
  static ScriptResult again(int ms) { return {ms > 0 ? ms : 1, false, {}}; }
  static ScriptResult fail(std::string why) { return {0, true, std::move(why)}; }
};

using ScriptCommand = std::function<ScriptResult(ScriptCall&)>;

// Adds a command (the name is matched without regard to case). False when the name is taken.
bool script_register(std::string_view name, ScriptCommand command);

// Loads a script (UTF-8 text) and makes it the input feed. On a syntax error (an unclosed
// quote) it returns false with the message in error; the feed is left alone. Commands are
// looked up when they run, so modules may register theirs after the load.
bool script_load_text(std::string_view utf8, std::string* error, std::string_view name = "script");
bool script_load_file(const std::string& native_path, std::string* error);

// Loads the script named by VERTA_SCRIPT, if any, and takes the variable out of the
// environment so that programs started by this one do not replay the script (the
// child-script command gives them one); a script that cannot be read is an error.
void script_start_from_env();

// The feed get_message calls (messages.h: set_input_feed).
int script_feed();

bool script_running();  // loaded and not yet through
int script_line();      // the line of the command that runs next (0 when none)

// What happens on an error (an unknown command, bad arguments, a wait that timed out). By
// default the message goes to stderr and the program ends with script_error_exit; tests
// may set a function that records it instead (the script then stops).
void script_set_error_handler(void (*handler)(const std::string& message));

// The screenshot command calls this with the native path given; until a display back end
// sets it the command only notes on stderr that screenshots are not available.
void script_set_screenshot_hook(bool (*hook)(const std::string& native_path));

// Helpers for commands: a decimal integer; a button name (left, right, middle; "" is left).
bool script_int(const std::string& word, int* value);
bool script_button(const std::string& word, int* btn);
// The topmost shown top-level window with the title (Shift-JIS), or 0.
Hwnd script_find_window(std::string_view title);

// Forgets the loaded script and the error handler (tests); registered commands and the
// screenshot hook stay.
void reset_script();

}  // namespace plat
