// Version-up paths: joins and the containment rules of the installation list.
#include "versionup/upd_paths.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "versionup/inf_list.h"

namespace {

// Builds paths and decides whether the names of an installation list stay under their root. Two
// checks complement each other: upd_check_list_names looks only at the text of the names, while
// upd_check_list_targets resolves the joined paths on the disk and so also catches symbolic links.
// Both return the first offending name. Scans step by whole Shift-JIS characters, because the
// second byte of a double-byte character can equal a backslash.
bool is_sep(char c) { return c == '\\' || c == '/'; }

// The index of the last character of s (stepping over double-byte characters), npos when empty.
size_t last_char(std::string_view s) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < s.size(); i += plat::sjis_char_len(s, i)) last = i;
  return last;
}

// Calls f for every component of a path split at single-byte separators.
template <typename F>
void for_each_component(std::string_view s, F f) {
  size_t start = 0;
  for (size_t i = 0; i <= s.size();) {
    // The end of the string closes the last component too: "A\..\B" gives "A", ".." and "B", and
    // an empty string gives one empty component.
    if (i == s.size() || (plat::sjis_char_len(s, i) == 1 && is_sep(s[i]))) {
      f(s.substr(start, i - start));
      start = i + 1;
      ++i;
      continue;
    }
    i += plat::sjis_char_len(s, i);
  }
}

bool has_byte(std::string_view s, char c) { return plat::sjis_find(s, c) != std::string_view::npos; }

// The real path of the longest existing leading part of a native path, followed by the rest
// as it stands; "" when an existing part cannot be resolved (a dangling link).
std::string resolve_native(const std::string& native) {
  std::string head = native, tail;
  struct stat st;
  // lstat counts a dangling link as existing, so the walk stops there and realpath then fails.
  // With only /inst present, /inst/new/a.txt leaves head "/inst" and tail "/new/a.txt".
  while (lstat(head.c_str(), &st) != 0) {
    size_t slash = head.rfind('/');
    if (slash == std::string::npos || slash == 0) return "";
    tail = head.substr(slash) + tail;
    head.erase(slash);
  }
  char buf[PATH_MAX];
  if (!realpath(head.c_str(), buf)) return "";
  return std::string(buf) + tail;
}

}  // namespace

std::string upd_join(std::string_view folder, std::string_view name) {
  std::string out(folder);
  size_t last = last_char(folder);
  // For a double-byte last character, last is its first byte, so last + 1 misses the size and a
  // backslash is still added.
  if (last != std::string_view::npos && !(last + 1 == folder.size() && is_sep(folder[last]))) out += '\\';
  out += name;
  return out;
}

std::string upd_absolute(std::string_view folder) {
  const bool drive = folder.size() >= 2 && folder[1] == ':';
  if (folder.empty() || drive || folder[0] == '/') return std::string(folder);
  if (folder[0] == '\\') return std::string(1, plat::current_drive()) + ":" + std::string(folder);
  return upd_join(plat::current_dir(), folder);
}

std::string upd_folder_of(std::string_view path) {
  size_t cut = 0;
  for (size_t i = 0; i < path.size(); i += plat::sjis_char_len(path, i))
    if (path[i] == '\\') cut = i + 1;
  return std::string(path.substr(0, cut));
}

bool upd_unusable_folder(std::string_view folder) {
  if (!folder.empty() && is_sep(folder[0])) return true;
  if (has_byte(folder, ':')) return true;
  bool dotdot = false;
  // Only a whole component counts: "A\..\B" is refused, "A..B" passes.
  for_each_component(folder, [&](std::string_view c) { dotdot = dotdot || c == ".."; });
  return dotdot;
}

bool upd_unusable_file_name(std::string_view name) {
  return upd_unusable_folder(name) || has_byte(name, '\\') || has_byte(name, '/') || name == "." || name == "..";
}

std::string upd_check_list_names() {
  const InstallList& l = inf_list();
  for (const auto* dirs : {&l.src_dirs, &l.dst_dirs})
    for (const InstallDir& d : *dirs)
      if (upd_unusable_folder(d.folder)) return d.folder;
  for (const InstallFile& f : l.files) {
    if (upd_unusable_file_name(f.src_name)) return f.src_name;
    if (upd_unusable_file_name(f.dst_name)) return f.dst_name;
  }
  return "";
}

bool upd_inside(std::string_view root, std::string_view path) {
  std::string r = resolve_native(plat::map_path(root));
  std::string p = resolve_native(plat::map_path(path));
  if (r.empty() || p.empty()) return false;
  if (r == "/") return true;
  // The separator test keeps siblings out: with root /opt/app, /opt/app2/x shares the prefix but
  // has '2' where '/' must stand.
  return p == r || (p.size() > r.size() && p.compare(0, r.size(), r) == 0 && p[r.size()] == '/');
}

std::string upd_check_list_targets(std::string_view install_dir) {
  for (const InstallFile& f : inf_list().files) {
    const InstallDir* d = inf_find_dst_dir(f.dst_dir);
    if (!d) continue;
    std::string folder = d->folder == "." ? std::string(install_dir) : upd_join(install_dir, d->folder);
    if (!upd_inside(install_dir, folder)) return d->folder;
    // The file is checked as well as its folder, since the target itself may be a link leading
    // outside.
    if (!upd_inside(install_dir, upd_join(folder, f.dst_name))) return f.dst_name;
  }
  return "";
}
