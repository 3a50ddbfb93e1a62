// Test support for runs of the built programs themselves: a program started with no shell
// between (so that the test sees its own end, a kill included), and the files of a folder as
// a map of path to bytes, with the names of those that differ between two such maps.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

extern char** environ;

namespace verta_test {

using FileBytes = std::map<std::string, std::string>;

// The names whose bytes differ between a and b, each followed by a space; one that only b
// holds is marked "(new)".
inline std::string differences(const FileBytes& a, const FileBytes& b) {
  std::string out;
  for (const auto& [name, bytes] : a)
    if (!b.count(name) || b.at(name) != bytes) out += name + " ";
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) out += name + "(new) ";
  return out;
}

// The bytes of the file at path, read in one piece (empty when it cannot be read): the kill
// tests read a whole project after each of thousands of runs.
inline std::string file_bytes(const std::string& path) {
  std::string bytes;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return bytes;
  struct stat st {};
  if (fstat(fd, &st) == 0 && st.st_size > 0) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    bytes.resize(got);
  }
  close(fd);
  return bytes;
}

// Every file and folder below dir by its path there ("/a/b"), with its bytes or "<folder>", but
// those that skip names.
inline FileBytes files_below(const std::string& dir, const std::function<bool(const std::string& name)>& skip) {
  FileBytes out;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = e.path().string().substr(dir.size());
    if (skip(name)) continue;
    out[name] = e.is_directory() ? "<folder>" : file_bytes(e.path().string());
  }
  return out;
}

// Makes dir hold exactly the files and folders of all (as files_below gives them). A plain
// file that already holds its bytes, with the mode a new file gets and no other name, is left
// as it is, and so is a folder that stays: the kill tests lay out a project again before each
// of thousands of runs, and a run changes a few of its files. Anything else is removed and made
// anew (a link, a FIFO, a file of other bytes or another mode, a file with a second name that
// writing in place would change too).
inline void put_files_below(const std::string& dir, const FileBytes& all) {
  namespace fs = std::filesystem;
  static const mode_t fresh_mode = [] {
    const mode_t mask = umask(022);
    umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
  }();
  const auto kept = [&](const std::string& path, const std::string& bytes) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return false;
    if (bytes == "<folder>") return S_ISDIR(st.st_mode) && (st.st_mode & 07777) == (0777 & (fresh_mode | 0111));
    return S_ISREG(st.st_mode) && st.st_nlink == 1 && (st.st_mode & 07777) == fresh_mode &&
           static_cast<size_t>(st.st_size) == bytes.size() && file_bytes(path) == bytes;
  };
  std::error_code ec;
  if (!kept(dir, "<folder>")) fs::remove_all(dir, ec);
  fs::create_directories(dir);
  // What is there and not kept goes first (deepest first, so a folder is emptied before it is
  // judged), then what is missing is made, folders before the files in them.
  std::vector<std::string> there;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    there.push_back(it->path().string());
    if (it->is_symlink(ec)) it.disable_recursion_pending();
  }
  for (auto at = there.rbegin(); at != there.rend(); ++at) {
    const auto wanted = all.find(at->substr(dir.size()));
    if (wanted == all.end() || !kept(*at, wanted->second)) fs::remove_all(*at, ec);
  }
  for (const auto& [name, bytes] : all) {
    if (bytes == "<folder>")
      fs::create_directories(dir + name);
    else if (!fs::exists(fs::symlink_status(dir + name)))
      std::ofstream(dir + name, std::ios::binary) << bytes;
  }
}

// Runs program with the arguments given, in the folder cwd, with this process's environment
// less the names in `unset` and with `set` put over it; standard output and error go to the
// file out. Its wait status (exit 127 when it could not be started: the program, the folder or
// the output file missing). With a limit, the program is ended by SIGALRM after that many
// seconds, so that one that hangs cannot hold the test. Started by posix_spawn, not fork: a
// sanitised test process's fork copies its page tables, a cost at each of the thousands of
// program runs of the suite that the program started does not need.
inline int run_program(const std::string& program, const std::vector<std::string>& args,
                       const std::map<std::string, std::string>& set, const std::vector<std::string>& unset,
                       const std::string& cwd, const std::string& out, unsigned limit = 0) {
  std::map<std::string, std::string> env;
  for (char** e = environ; *e; e++) {
    const std::string kv = *e;
    const size_t eq = kv.find('=');
    if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  for (const std::string& name : unset) env.erase(name);
  for (const auto& [k, v] : set) env[k] = v;
  std::vector<std::string> strings;
  for (const auto& [k, v] : env) strings.push_back(k + "=" + v);
  std::vector<char*> envp;
  for (std::string& s : strings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> words{program};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());
  pid_t pid = 0;
  const int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) return W_EXITCODE(127, 0);
  if (limit > 0) {
    // Its end or the limit, whichever comes first; at the limit SIGALRM, as an alarm would.
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    pollfd p{ended, POLLIN, 0};
    int ready = -1;
    while (ended >= 0 && (ready = poll(&p, 1, static_cast<int>(limit) * 1000)) < 0 && errno == EINTR) {
    }
    if (ended >= 0 && ready == 0) kill(pid, SIGALRM);
    if (ended >= 0) close(ended);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

inline bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
inline bool ended_well(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace verta_test
