// Test helper: a second process that appends records to a record file and closes it, as the
// pile master program does while the input program has the file open.
// Arguments: <folder> <kind> <records>. Record i is filled with the byte i + 1. Exit 0 when
// every record was written.
#include <cstdlib>
#include <vector>

#include "common/platform/files.h"
#include "common/storage/af_files.h"

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  if (!plat::set_current_dir(argv[1])) return 3;
  const int kind = std::atoi(argv[2]);
  const int n = std::atoi(argv[3]);
  af_init();
  const int rs = af_rsize(kind);
  if (rs <= 0 || n < 1) return 4;
  std::vector<unsigned char> recs(static_cast<size_t>(rs) * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < rs; ++j) recs[static_cast<size_t>(i) * rs + j] = static_cast<unsigned char>(i + 1);
  const int count = af_rcnt(kind);
  const int written = af_writn(kind, count, recs.data(), n);
  af_end();
  return written == n ? 0 : 5;
}
