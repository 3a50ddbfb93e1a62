// Test support for runs of the built programs themselves: a program started with no shell
// between (so that the test sees its own end, a kill included), and the files of a folder as
// a map of path to bytes, with the names of those that differ between two such maps.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Makes dir hold exactly the files and folders of all (as files_below gives them).
inline void put_files_below(const std::string& dir, const FileBytes& all) {
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : all) {
    if (bytes == "<folder>")
      std::filesystem::create_directories(dir + name);
    else
      std::ofstream(dir + name, std::ios::binary) << bytes;
  }
}

// Runs program with the arguments given, in the folder cwd, with this process's environment
// less the names in `unset` and with `set` put over it; standard output and error go to the
// file out. Its wait status (exit 126 when the child could not be prepared, 127 when the
// program could not be started). With a limit, the program is ended by SIGALRM after that many
// seconds, so that one that hangs cannot hold the test.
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
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0 || dup2(fd, 1) < 0 || dup2(fd, 2) < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    if (limit > 0) alarm(limit);  // kept across the exec: a program that hangs is ended after limit seconds
    execve(program.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

inline bool killed(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
inline bool ended_well(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

}  // namespace verta_test
