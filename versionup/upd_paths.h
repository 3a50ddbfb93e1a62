// Version-up paths: joining folders and names, and the rules that keep an installation list
// from reaching outside the installation (targets) or the release (sources).
#pragma once

#include <string>
#include <string_view>

// folder and name with a backslash between them, unless folder is empty or already ends
// with a separator.
std::string upd_join(std::string_view folder, std::string_view name);

// A folder as an absolute path: one without a drive is taken from the current folder (a
// leading backslash from the current drive's root); one with a drive, or a native path, is
// returned as it stands.
std::string upd_absolute(std::string_view folder);

// The folder part of a path: everything up to and with its last backslash ("" without one).
std::string upd_folder_of(std::string_view path);

// True when a folder name of the list could lead out of its root: it begins with a
// separator, holds a colon (a drive) or has a ".." component.
bool upd_unusable_folder(std::string_view folder);
// The same for a file name, which moreover holds no separator and is neither "." nor "..".
bool upd_unusable_file_name(std::string_view name);

// The first name of the list (a source or target folder, a source or target file name) that
// could lead out of its root, "" when every name is usable.
std::string upd_check_list_names();

// True when path, resolved as the file layer opens it (names matched without regard to case,
// symbolic links followed as far as the path exists), lies inside the folder root.
bool upd_inside(std::string_view root, std::string_view path);

// The first target of the list (target folder joined with target name, under the
// installation folder install_dir) that does not lie inside install_dir, "" when all do.
std::string upd_check_list_targets(std::string_view install_dir);
