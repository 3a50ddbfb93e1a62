// Lays the installation data (templates, panels, screens, help texts) into an installation
// folder (native paths), converting and copying only what is out of date.
// Usage: install_data <install source folder> <installation folder>
#include <cstdio>

#include "install/tools/inst_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: install_data <install source folder> <installation folder>\n");
    return 2;
  }
  InstLayout done;
  std::string error;
  if (inst_lay_files(argv[1], argv[2], done, error) != 0) {
    std::fprintf(stderr, "install_data: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
