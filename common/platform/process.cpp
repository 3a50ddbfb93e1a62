// Processes: starting the suite's programs and the text viewer from Windows command lines,
// without a shell, and watching them end.
#include "common/platform/process.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>

#include "common/platform/files.h"
#include "common/platform/headless.h"
#include "common/platform/text.h"

extern char** environ;

namespace plat {

namespace {

constexpr int kFirstHandle = 32;  // start codes below 32 report failures
constexpr int kNotFound = 2;
constexpr int kNotExecutable = 5;
constexpr int kCannotStart = 8;
constexpr size_t kMaxEndedKept = 64;    // ended programs whose exit codes are still kept
constexpr size_t kMaxProgramWords = 64;  // leading words tried as a program path with blanks
constexpr int kFirstInheritedFd = 3;     // descriptors from here on are closed in a started program
constexpr int kHandedFd = 3;             // where a started program finds the lock handed on to it
constexpr char kHandedVariable[] = "VERTA_LOCK_FD";

struct Child {
  pid_t pid = 0;  // 0: nothing was started (a recorded viewer request)
  bool ended = false;
  int code = 0;
  bool viewer = false;  // the user's text viewer, which keeps its own window
};

// The state of this module. One thread: the programs start and watch children from their
// main loop only.
struct ProcessState {
  std::map<int, Child> children;  // by handle
  int next_handle = kFirstHandle;
  std::vector<std::string> viewer_requests;
  unsigned programs_ended = 0;  // the suite's programs seen to end
  int handing_on = -1;      // the descriptor started programs receive (hand_on_descriptor)
  bool handed_read = false;  // the handed descriptor of this program was looked for
  int handed = -1;           // and is this, until taken
};
ProcessState g_proc;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string fold_ascii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// One word of a command line: its place in the line and its text without the quotes.
struct Word {
  size_t begin = 0, end = 0;
  std::string text;
  bool quoted = false;
};

// Blanks separate words, double quotes group (and are dropped); double-byte characters are
// stepped over whole.
std::vector<Word> scan_words(std::string_view s) {
  std::vector<Word> words;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && is_blank(s[i])) i++;
    if (i >= s.size()) break;
    Word w;
    w.begin = i;
    bool in_quotes = false;
    while (i < s.size() && (in_quotes || !is_blank(s[i]))) {
      size_t len = sjis_char_len(s, i);
      if (len == 1 && s[i] == '"') {
        in_quotes = !in_quotes;
        w.quoted = true;
      } else {
        w.text.append(s.substr(i, len));
      }
      i += len;
    }
    w.end = i;
    words.push_back(std::move(w));
  }
  return words;
}

// Index just past the last '\', '/' or drive colon of a Windows path: where its name begins.
size_t name_start(std::string_view p) {
  size_t start = 0;
  for (size_t i = 0; i < p.size(); i += sjis_char_len(p, i)) {
    if (sjis_char_len(p, i) != 1) continue;
    if (p[i] == '\\' || p[i] == '/' || (p[i] == ':' && i == 1)) start = i + 1;
  }
  return start;
}

// The name without a final ".exe" (any case), cut only at a character boundary.
std::string_view strip_exe(std::string_view name) {
  if (name.size() < 4) return name;
  size_t i = 0;
  while (i < name.size() - 4) i += sjis_char_len(name, i);
  if (i == name.size() - 4 && sjis_iequal(name.substr(i), ".exe")) return name.substr(0, i);
  return name;
}

// True when a program path names the text viewer: "Notepad" with or without ".exe" and a folder.
bool is_viewer(std::string_view program) {
  return sjis_iequal(strip_exe(program.substr(name_start(program))), "notepad");
}

std::string process_native_cwd() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) return buf;
  return ".";
}

struct Found {
  int code = kNotFound;  // 0 found and executable, else a start failure code
  std::string native;
};

// Finds the executable a Windows program path names: its folder through the path mapping
// (the current folder when it has none, never a search path), its name without regard to
// case and with or without ".exe". Among several candidates a regular executable file wins,
// then the spelling given, then the name without extension (the Linux build).
Found find_program(std::string_view word) {
  Found found;
  size_t ns = name_start(word);
  std::string_view name = word.substr(ns);
  if (name.empty()) return found;
  std::string dir = ns == 0 ? process_native_cwd() : map_path(word.substr(0, ns));
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();  // a native folder keeps its slash
  std::string given = cp932_to_utf8(name);
  std::string stem = fold_ascii(cp932_to_utf8(strip_exe(name)));
  DIR* d = opendir(dir.c_str());
  if (!d) return found;
  int best_rank = -1;
  std::string best;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    std::string folded = fold_ascii(n);
    if (folded != stem && folded != stem + ".exe") continue;
    std::string path = (dir == "/" ? "" : dir) + "/" + n;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) continue;
    bool regular = S_ISREG(st.st_mode);
    bool exec = regular && access(path.c_str(), X_OK) == 0;
    int rank = (exec ? 8 : 0) + (regular ? 4 : 0) + (n == given ? 2 : 0) + (folded == stem ? 1 : 0);
    if (rank > best_rank || (rank == best_rank && n < best)) {
      best_rank = rank;
      best = n;
    }
  }
  closedir(d);
  if (best_rank < 0) return found;
  found.native = (dir == "/" ? "" : dir) + "/" + best;
  found.code = best_rank >= 8 ? 0 : kNotExecutable;
  return found;
}

bool names_a_file(std::string_view word) {
  Found f = find_program(word);
  struct stat st;
  return !f.native.empty() && stat(f.native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// How many leading words make up the program. The viewer is taken from the shortest run that
// names it; otherwise the longest run of unquoted words that names an existing program, so
// that an installation folder with a blank starts its own program and not the one named by
// the words before the blank.
size_t program_words(std::string_view line, const std::vector<Word>& words) {
  auto run = [&](size_t k) { return line.substr(words[0].begin, words[k - 1].end - words[0].begin); };
  if (words[0].quoted || is_viewer(words[0].text)) return 1;
  size_t unquoted = 0;
  while (unquoted < words.size() && unquoted < kMaxProgramWords && !words[unquoted].quoted) unquoted++;
  for (size_t k = 2; k <= unquoted; k++)
    if (is_viewer(run(k))) return k;
  for (size_t k = unquoted; k >= 2; k--)
    if (names_a_file(run(k))) return k;
  return 1;
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Collects the exit of every started program that has ended, so that none stays a zombie
// even when nobody asks after it (the launcher's programs that are not waited for).
void reap_ended() {
  for (auto& [h, c] : g_proc.children) {
    if (c.ended || c.pid <= 0) continue;
    int status = 0;
    pid_t r = waitpid(c.pid, &status, WNOHANG);
    if (r == c.pid) {
      c.ended = true;
      c.code = exit_code_of(status);
    } else if (r < 0 && errno == ECHILD) {
      c.ended = true;
      c.code = -1;
    }
    if (c.ended && !c.viewer) ++g_proc.programs_ended;
  }
  size_t ended = 0;
  for (auto& [h, c] : g_proc.children) ended += c.ended ? 1 : 0;
  for (auto it = g_proc.children.begin(); ended > kMaxEndedKept && it != g_proc.children.end();) {
    if (it->second.ended) {
      it = g_proc.children.erase(it);
      ended--;
    } else {
      ++it;
    }
  }
}

int add_child(const Child& c) {
  int h = g_proc.next_handle;
  g_proc.next_handle = h == INT_MAX ? kFirstHandle : h + 1;
  g_proc.children[h] = c;
  return h;
}

// Starts path with args (args[0] included) in the current folder with the environment of
// this process. search_path only for the user's viewer command.
int spawn(const std::string& path, const std::vector<std::string>& args, bool search_path) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // A new program starts with no signal blocked and the usual reactions to the signals that
  // libraries of this process commonly ignore.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGHUP, SIGTERM, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  // It gets standard input, output and error only: files this program holds open (also those
  // a library opened without close-on-exec, such as font files) stay with it. A lock handed
  // on is its descriptor 3, and its environment names it.
  const int handed = g_proc.handing_on;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (handed >= 0 && handed != kHandedFd) posix_spawn_file_actions_adddup2(&actions, handed, kHandedFd);
  if (handed == kHandedFd) fcntl(handed, F_SETFD, 0);  // a dup2 onto itself would keep close-on-exec
  posix_spawn_file_actions_addclosefrom_np(&actions, handed >= 0 ? kHandedFd + 1 : kFirstInheritedFd);
  const std::string prefix = std::string(kHandedVariable) + "=";
  const std::string named = prefix + std::to_string(kHandedFd);
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, prefix.c_str(), prefix.size()) != 0) env.push_back(*e);
  if (handed >= 0) env.push_back(const_cast<char*>(named.c_str()));
  env.push_back(nullptr);
  pid_t pid = 0;
  int err = search_path ? posix_spawnp(&pid, path.c_str(), &actions, &attr, argv.data(), env.data())
                        : posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), env.data());
  if (handed == kHandedFd) fcntl(handed, F_SETFD, FD_CLOEXEC);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (err == ENOENT || err == ENOTDIR) return kNotFound;
  if (err == EACCES || err == ENOEXEC) return kNotExecutable;
  if (err != 0) return kCannotStart;
  Child c;
  c.pid = pid;
  c.viewer = search_path;
  return add_child(c);
}

// Opens file (a Windows path, "" for none) in the user's text viewer: $VISUAL split at blanks,
// else xdg-open; a headless run (VERTA_HEADLESS=1, or no display) only records the request.
int open_viewer(const std::string& file) {
  std::string native = file.empty() ? std::string() : map_path(file);
  if (headless_mode()) {  // no display to show it on, as the display back end decides
    g_proc.viewer_requests.push_back(native);
    Child c;
    c.ended = true;
    return add_child(c);
  }
  std::vector<std::string> argv;
  const char* visual = getenv("VISUAL");
  if (visual)  // blanks separate and quotes group; nothing else is interpreted
    for (const Word& w : scan_words(visual)) argv.push_back(w.text);
  if (argv.empty()) argv.push_back("xdg-open");
  if (!native.empty()) argv.push_back(native);
  return spawn(argv[0], argv, true);
}

}  // namespace

std::vector<std::string> split_command_line(std::string_view cmdline) {
  std::vector<std::string> out;
  std::vector<Word> words = scan_words(cmdline);
  if (words.empty()) return out;
  size_t n = program_words(cmdline, words);
  out.push_back(n == 1 ? words[0].text
                       : std::string(cmdline.substr(words[0].begin, words[n - 1].end - words[0].begin)));
  if (is_viewer(out[0])) {
    // The file to show may hold blanks: the rest of the line is one argument.
    std::string_view rest = cmdline.substr(words[n - 1].end);
    while (!rest.empty() && is_blank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && is_blank(rest.back())) rest.remove_suffix(1);
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') rest = rest.substr(1, rest.size() - 2);
    if (!rest.empty()) out.emplace_back(rest);
    return out;
  }
  for (size_t i = n; i < words.size(); i++) out.push_back(words[i].text);
  return out;
}

std::vector<void (*)()>& before_start() {
  static std::vector<void (*)()>* fns = new std::vector<void (*)()>;  // never destroyed: used at exit
  return *fns;
}

void add_before_start(void (*fn)()) {
  auto& fns = before_start();
  if (fn && std::find(fns.begin(), fns.end(), fn) == fns.end()) fns.push_back(fn);
}

void run_before_start() {
  for (auto fn : before_start()) fn();
}

int start_program(std::string_view cmdline) {
  reap_ended();
  std::vector<std::string> args = split_command_line(cmdline);
  if (args.empty()) return kNotFound;
  run_before_start();  // a viewer too may be shown a file this program writes
  if (is_viewer(args[0])) return open_viewer(args.size() > 1 ? args[1] : std::string());
  Found f = find_program(args[0]);
  if (f.code != 0) return f.code;
  args[0] = f.native;
  return spawn(f.native, args, false);
}

std::string program_path() {
  char buf[PATH_MAX + 1];
  ssize_t n = readlink("/proc/self/exe", buf, PATH_MAX);
  if (n <= 0) return "";
  return unmap_path(std::string(buf, static_cast<size_t>(n)));
}

namespace {
int g_exit_code = 0;
}  // namespace

void raise_exit_code(int code) { g_exit_code = std::max(g_exit_code, code); }

int exit_code() { return g_exit_code; }

bool program_exited(int h, int* exit_code) {
  reap_ended();
  auto it = g_proc.children.find(h);
  if (it == g_proc.children.end()) {
    if (exit_code) *exit_code = -1;
    return true;
  }
  if (!it->second.ended) return false;
  if (exit_code) *exit_code = it->second.code;
  return true;
}

unsigned programs_ended() {
  reap_ended();
  return g_proc.programs_ended;
}

bool programs_running() {
  reap_ended();
  for (const auto& [h, c] : g_proc.children)
    if (c.pid > 0 && !c.ended) return true;
  return false;
}

int wait_program(int h) {
  auto it = g_proc.children.find(h);
  if (it == g_proc.children.end()) return -1;
  Child& c = it->second;
  while (!c.ended) {
    int status = 0;
    pid_t r = waitpid(c.pid, &status, 0);
    if (r == c.pid) {
      c.ended = true;
      c.code = exit_code_of(status);
    } else if (r < 0 && errno != EINTR) {
      c.ended = true;
      c.code = -1;
    }
    if (c.ended && !c.viewer) ++g_proc.programs_ended;
  }
  return c.code;
}

int program_pid(int h) {
  auto it = g_proc.children.find(h);
  if (it == g_proc.children.end() || it->second.pid <= 0) return -1;
  return static_cast<int>(it->second.pid);
}

const std::vector<std::string>& viewer_requests() { return g_proc.viewer_requests; }

void hand_on_descriptor(int fd) { g_proc.handing_on = fd; }

int handed_descriptor() {
  if (!g_proc.handed_read) {
    g_proc.handed_read = true;
    g_proc.handed = -1;
    const char* named = getenv(kHandedVariable);
    char* end = nullptr;
    const long fd = named ? std::strtol(named, &end, 10) : -1;
    unsetenv(kHandedVariable);
    // Only a descriptor this program was really started with.
    if (end && *end == 0 && fd >= kHandedFd && fd <= INT_MAX && fcntl(static_cast<int>(fd), F_GETFD) != -1) {
      g_proc.handed = static_cast<int>(fd);
      fcntl(g_proc.handed, F_SETFD, FD_CLOEXEC);
    }
  }
  return g_proc.handed;
}

void take_handed_descriptor() {
  handed_descriptor();
  g_proc.handed = -1;
}

void process_reset() {
  g_proc.handing_on = -1;
  g_proc.handed_read = false;
  g_proc.handed = -1;
  reap_ended();
  for (auto it = g_proc.children.begin(); it != g_proc.children.end();)
    it = it->second.ended ? g_proc.children.erase(it) : std::next(it);
  g_proc.viewer_requests.clear();
  g_exit_code = 0;
}

LibraryCall call_library_function(std::string_view library, std::string_view function) {
  bool drive = library.size() >= 3 && isalpha(static_cast<unsigned char>(library[0])) && library[1] == ':' &&
               (library[2] == '\\' || library[2] == '/');
  if (!drive && (library.empty() || library[0] != '/')) return LibraryCall::not_absolute;
  std::string path = map_path(library);
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!lib) return LibraryCall::load_failed;
  using Function = void (*)();
  auto fn = reinterpret_cast<Function>(dlsym(lib, std::string(function).c_str()));
  if (fn) fn();
  dlclose(lib);
  return fn ? LibraryCall::called : LibraryCall::no_function;
}

}  // namespace plat
