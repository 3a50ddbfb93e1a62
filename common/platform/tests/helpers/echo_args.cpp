// Test program for the process tests: writes its current folder, $VERTA_ROOT, its program
// path and its arguments, one a line, to the file named by $VERTA_ECHO_OUT; waits for the
// file named by $VERTA_ECHO_WAIT to appear (20 s at most); exits with $VERTA_ECHO_EXIT.
// With $VERTA_ECHO_FDS it also writes there the descriptors above 2 that it was started with
// (each with its file's inode) and the value of $VERTA_LOCK_FD when set.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const char* fds = getenv("VERTA_ECHO_FDS");
  if (fds && *fds) {
    DIR* d = opendir("/proc/self/fd");  // before anything else of this program opens one
    FILE* f = fopen(fds, "wb");
    if (!d || !f) return 98;
    while (dirent* e = readdir(d)) {
      int fd = atoi(e->d_name);
      struct stat st;
      if (e->d_name[0] != '.' && fd > 2 && fd != dirfd(d) && fd != fileno(f))
        fprintf(f, "%d %llu\n", fd, fstat(fd, &st) == 0 ? static_cast<unsigned long long>(st.st_ino) : 0ull);
    }
    closedir(d);
    if (const char* named = getenv("VERTA_LOCK_FD")) fprintf(f, "VERTA_LOCK_FD=%s\n", named);
    fclose(f);
  }
  const char* out = getenv("VERTA_ECHO_OUT");
  if (out && *out) {
    FILE* f = fopen(out, "wb");
    if (!f) return 99;
    char cwd[4096];
    const char* root = getenv("VERTA_ROOT");
    fprintf(f, "%s\n%s\n", getcwd(cwd, sizeof cwd) ? cwd : "?", root ? root : "");
    for (int i = 0; i < argc; i++) fprintf(f, "%s\n", argv[i]);
    fclose(f);
  }
  const char* wait = getenv("VERTA_ECHO_WAIT");
  for (int i = 0; wait && *wait && i < 2000 && access(wait, F_OK) != 0; i++) usleep(10000);
  const char* code = getenv("VERTA_ECHO_EXIT");
  return code ? atoi(code) : 0;
}
