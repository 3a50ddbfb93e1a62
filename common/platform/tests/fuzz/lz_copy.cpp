// Fuzz target of the copy with expansion: any source copies, expands or is refused with one
// of its codes; a success writes exactly the size it returns, a source without the SZDD
// mark is copied byte for byte, and the file copy agrees with the expansion in memory.
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/lzcopy.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string source = verta_fuzz::scratch("source.bin");
  static const std::string target = verta_fuzz::scratch("target.bin");
  verta_fuzz::write_file(source, data, size);
  std::remove(target.c_str());
  int64_t r = plat::lz_copy(source, target);
  std::string memory;
  int m = plat::lz_expand(data, size, memory);
  VERTA_FUZZ_CHECK(r >= plat::LZ_UNKNOWNALG);
  VERTA_FUZZ_CHECK(r != plat::LZ_BAD_INHANDLE && r != plat::LZ_BAD_OUTHANDLE);
  if (r >= 0) {
    std::vector<uint8_t> written = verta_fuzz::read_file(target);
    VERTA_FUZZ_CHECK(static_cast<int64_t>(written.size()) == r);
    VERTA_FUZZ_CHECK(m == 0);
    VERTA_FUZZ_CHECK(std::string(written.begin(), written.end()) == memory);
    bool szdd = size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "SZDD";
    if (!szdd) VERTA_FUZZ_CHECK(written == std::vector<uint8_t>(data, data + size));
  } else {
    VERTA_FUZZ_CHECK(m != 0);
  }
  return 0;
}
