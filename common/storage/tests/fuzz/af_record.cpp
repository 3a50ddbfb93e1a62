// Fuzz target of the record files' open and read: the first byte picks a kind (two with a
// byte layout, one without), the rest is its file. A refused header leaves the file as it
// was; every record of an accepted file reads, and records read and written back leave the
// file as it was.
#include <unistd.h>

#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/af_files.h"
#include "common/storage/af_kinds.h"

static const int kKinds[] = {41, 229, 42};

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // One start of the library: a start walks its whole matrix of folders and kinds, and each
  // input closes what it opened.
  static bool ready = chdir(verta_fuzz::scratch_dir().c_str()) == 0 && af_init() == 0;
  VERTA_FUZZ_CHECK(ready);
  if (size == 0) return 0;
  const int kind = kKinds[data[0] % 3];
  const std::string path = verta_fuzz::scratch_dir() + "/" + af_kinds_base().kinds[kind].name;
  verta_fuzz::write_file(path, data + 1, size - 1);
  const std::vector<uint8_t> before(data + 1, data + size);

  int opened = af_open(kind, 0, 0);
  if (opened != 0) {
    if (opened == 2) VERTA_FUZZ_CHECK(verta_fuzz::read_file(path) == before);
    return 0;
  }
  const int count = af_rcnt(kind), rsize = af_rsize(kind);
  VERTA_FUZZ_CHECK(count >= 0 && rsize > 0);
  std::vector<uint8_t> record(static_cast<size_t>(rsize));
  RecordFileHeader header;
  VERTA_FUZZ_CHECK(af_read(kind, -1, &header) == -1 && header.count == count);
  for (int r = 0; r < count; r++) {
    VERTA_FUZZ_CHECK(af_read(kind, r, record.data()) == r);
    VERTA_FUZZ_CHECK(af_writ(kind, r, record.data()) >= 0);
  }
  VERTA_FUZZ_CHECK(af_read(kind, count, record.data()) == -2);
  VERTA_FUZZ_CHECK(af_close(kind, 0) == 0);
  if (!before.empty()) VERTA_FUZZ_CHECK(verta_fuzz::read_file(path) == before);
  return 0;
}
