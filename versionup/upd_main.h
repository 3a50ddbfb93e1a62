// Version-up program flow: from the start of SIDLO to its one closing message.
#pragma once

#include <string>
#include <string_view>

// The version this program installs.
inline constexpr const char* kUpdNewVersion = "1.25";
// The version record in the installation folder: its first line is the installed version.
inline constexpr const char* kUpdVersionRecord = "VERSION.TXT";
// Where the new version record is written before it replaces the record: a name of the
// temporary copies (kUpdTempPattern), so that one a run left goes with them.
inline constexpr const char* kUpdVersionTemp = "~SIDVERS.TMP";
constexpr size_t kUpdIniLineMax = 299;  // characters of an installation folder from ODRIX4.INI

// The version-up program: finds the installation, compares versions, asks, installs the
// listed files and records the new version, ending in one message (none after a No at the
// confirmation). Returns the exit code: 0 when done or after the No, 1 when refused before
// anything changed, 2 when the installation failed on its way.
int upd_win_main();

// The value of the leading decimal number of a version text; 0 for an empty text or one
// without a number.
double upd_version_value(std::string_view version);

// The installation folder from line 1 of ODRIX4.INI in the Windows directory (line end
// removed), made absolute from the current folder; "" when the file is missing or the line
// is empty, 300 characters or longer, or no existing folder.
std::string upd_read_install_dir();

// Line 1 of the version record of an installation folder; "" when it cannot be read.
std::string upd_read_version(std::string_view install_dir);
// Writes the version record; false when it cannot be written.
bool upd_write_version(std::string_view install_dir, std::string_view version);

// The entry points that the project database calls in the program that links it: they do
// nothing and answer 0.
void upd_trace_none(const char* text);
int upd_file_dialog_none(int slot, const char* filter, char* folder, const char* name);
int upd_error_box_none(const char* text);
int upd_ask_yes_no_none(const char* text);
int upd_file_copy_none(const char* source, const char* target);
int upd_file_saver_none(int mode, const struct TableHeader* slots, const char* source, const char* target);
