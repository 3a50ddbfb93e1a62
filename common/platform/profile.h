// Profiles: INI files read and written by section and key, as the programs keep their
// window places. Sections and keys match without regard to case. Lines before the first
// section that are not key lines (ODRIX4.INI holds the installation path on line 1) are kept
// when the file is rewritten. Files are Shift-JIS text with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

namespace plat {

// The integer of key in section, or def when the file, section or key is missing or the
// value does not start with a number.
int profile_get_int(std::string_view section, std::string_view key, int def, std::string_view winpath);

// The string of key in section, or def.
std::string profile_get_string(std::string_view section, std::string_view key, std::string_view def,
                               std::string_view winpath);

// Writes key=value into section (created when missing; the file too). Returns false when
// the file cannot be written.
bool profile_write_string(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view winpath);

}  // namespace plat
