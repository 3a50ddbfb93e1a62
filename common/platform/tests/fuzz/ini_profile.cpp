// Fuzz target of the INI profiles. The input's first line is "section<TAB>key<TAB>value", the
// rest is the file. Reading never fails whatever the file holds; a write that succeeds reads
// back as the value written (blanks at its ends trimmed), and a write that is refused
// leaves the file as it was.
#include <string>
#include <string_view>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/profile.h"

static std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string ini = verta_fuzz::scratch("ODRIX4.INI");
  std::string_view in(reinterpret_cast<const char*>(data), size);
  size_t nl = in.find('\n');
  std::string_view head = in.substr(0, nl);
  std::string_view file = nl == std::string_view::npos ? std::string_view() : in.substr(nl + 1);
  std::string_view field[3];
  for (int i = 0; i < 3; i++) {
    size_t tab = i < 2 ? head.find('\t') : std::string_view::npos;
    field[i] = head.substr(0, tab);
    head = tab == std::string_view::npos ? std::string_view() : head.substr(tab + 1);
  }
  verta_fuzz::write_file(ini, file.data(), file.size());

  (void)plat::profile_get_int("WINDOW", "w_zoom_x", 616, ini);
  (void)plat::profile_get_int(field[0], field[1], -1, ini);
  std::string before = plat::profile_get_string(field[0], field[1], "", ini);
  if (plat::profile_write_string(field[0], field[1], field[2], ini)) {
    VERTA_FUZZ_CHECK(plat::profile_get_string(field[0], field[1], "\x01", ini) == trimmed(field[2]));
  } else {
    std::vector<uint8_t> now = verta_fuzz::read_file(ini);
    VERTA_FUZZ_CHECK(std::string_view(reinterpret_cast<const char*>(now.data()), now.size()) == file);
    VERTA_FUZZ_CHECK(plat::profile_get_string(field[0], field[1], "", ini) == before);
  }
  return 0;
}
