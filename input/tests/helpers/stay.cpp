// A stand-in child program that never puts "ENDSIM" on the clipboard: "stay" runs until its
// parent is gone (30 s at most), "exit" ends after a second.
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "stay";
  const pid_t parent = getppid();
  const int ms = mode == "exit" ? 1000 : 30000;
  for (int t = 0; t < ms; t += 20) {
    if (getppid() != parent) return 0;
    usleep(20 * 1000);
  }
  return 0;
}
