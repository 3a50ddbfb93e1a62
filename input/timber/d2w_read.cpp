// Timber data file sections: the shared reading steps.
#include "input/timber/d2w_read.h"

#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"

// Copies text lines into fixed-size fields and bounds record counts before callers allocate for
// them; a line longer than its limit is still consumed whole.
bool d2w_plain(D2wFile& f, int limit, char* field, size_t size) {
  std::string line;
  if (!f.read_line(line, limit)) return false;
  d2w_copy_text(field, size, line.c_str());
  return true;
}

bool d2w_marked(D2wFile& f, int limit, char* field, size_t size) {
  std::string line;
  if (!f.read_line(line, limit)) return false;
  // The mark may be a double-byte character, so its whole length is skipped; an empty line skips
  // nothing.
  size_t skip = line.empty() ? 0 : plat::sjis_char_len(line, 0);
  d2w_copy_text(field, size, line.c_str() + skip);
  return true;
}

void d2w_drop_lines(D2wFile& f, int n) {
  std::string line;
  for (int k = 0; k < n; ++k) f.read_line(line, kD2wLine);
}

int32_t d2w_heap_count(const D2wFile& f, int32_t n, int lines_per_record) {
  if (n < 0) return 0;
  // The 64-bit product cannot wrap; at 92 lines a record and 1000 bytes left, 10 records pass
  // (920) and 11 give 0.
  if (static_cast<uint64_t>(n) * static_cast<uint64_t>(lines_per_record) > f.remaining()) return 0;
  return n;
}

std::string d2w_install_path(const char* name) {
  const char* folder = wfc_folder();
  if (!folder || !*folder) return "";
  return std::string(wfc_drive()) + "\\" + folder + "\\" + name;
}
