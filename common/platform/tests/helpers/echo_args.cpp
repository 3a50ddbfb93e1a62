// Test program for the process tests: writes its current folder, $VERTA_ROOT, its program
// path and its arguments, one a line, to the file named by $VERTA_ECHO_OUT; waits for the
// file named by $VERTA_ECHO_WAIT to appear (20 s at most); exits with $VERTA_ECHO_EXIT.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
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
