// Writes the standard pile masters of a fresh installation: FTPMAS.DAT and FTPMAS2.DAT, six
// records each of the default contents, into the folder given (native path).
// Usage: pmas_defaults <folder>
#include <cstdio>
#include <string>

#include "common/storage/af_kinds.h"
#include "pilemaster/masters/mas_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pmas_defaults <folder>\n");
    return 2;
  }
  for (const auto& [kind, name] : {std::pair{kAfKindFtpmas, "FTPMAS.DAT"}, std::pair{kAfKindFtpmas2, "FTPMAS2.DAT"}}) {
    const std::string path = std::string(argv[1]) + "/" + name;
    if (mas_write_default_file(path.c_str(), kind) != 0) {
      std::fprintf(stderr, "pmas_defaults: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
