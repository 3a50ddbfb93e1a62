// Writes the standard masters of an installation into a folder (native paths).
// Usage: zmast_tables <source folder> <zmast folder> [--keep]
#include <cstdio>
#include <cstring>
#include <string>

#include "install/tools/zmt_masters.h"

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "--keep") != 0)) {
    std::fprintf(stderr, "usage: zmast_tables <source folder> <zmast folder> [--keep]\n");
    return 2;
  }
  std::string error;
  if (zmt_write_tables(argv[1], argv[2], argc == 4, error) != 0) {
    std::fprintf(stderr, "zmast_tables: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
