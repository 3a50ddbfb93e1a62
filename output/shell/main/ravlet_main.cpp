// ravlet4: the output program, started by the input program with the project number.
#include <string>

#include "output/shell/outp_main.h"

int main(int argc, char** argv) {
  std::string cmdline;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) cmdline += ' ';
    cmdline += argv[i];
  }
  return WinMain(cmdline.c_str(), 1);
}
