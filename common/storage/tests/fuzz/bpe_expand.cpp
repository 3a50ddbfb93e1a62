// Fuzz target of the byte-pair expander, as a restore meets a damaged archive: any stream
// either expands or is refused, and a refused one leaves the table it was to replace as it
// was, with nothing left beside it. The compressor's own streams of the same bytes always
// expand back to them.
#include <string>
#include <vector>

#include "common/fuzz/fuzz_target.h"
#include "common/storage/bpe_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string stream = verta_fuzz::scratch("stream.bpe");
  static const std::string table = verta_fuzz::scratch("TABLE.DAT");
  static const std::string packed = verta_fuzz::scratch("packed.bpe");
  static const std::vector<uint8_t> current = {'c', 'u', 'r', 'r', 'e', 'n', 't'};

  verta_fuzz::write_file(stream, data, size);
  verta_fuzz::write_file(table, current.data(), current.size());
  int r = bpe_expand_file(stream.c_str(), table.c_str());
  if (r != 0) VERTA_FUZZ_CHECK(verta_fuzz::read_file(table) == current);
  VERTA_FUZZ_CHECK(verta_fuzz::read_file(table + "~").empty());

  VERTA_FUZZ_CHECK(bpe_compress_file(stream.c_str(), packed.c_str()) == 0);
  VERTA_FUZZ_CHECK(bpe_expand_file(packed.c_str(), table.c_str()) == 0);
  VERTA_FUZZ_CHECK(verta_fuzz::read_file(table) == std::vector<uint8_t>(data, data + size));
  return 0;
}
