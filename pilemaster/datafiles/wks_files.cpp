// Workspace access to the pile master files in the project and shared masters folders.
#include "pilemaster/datafiles/wks_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/af_files.h"
#include "common/storage/af_trace.h"
#include "common/storage/wfc_tables.h"
#include "pilemaster/host/xs_host.h"

namespace {

// The first line of a text file, cut at its line end and to kWksLineMax bytes without
// splitting a character; false when the file cannot be opened.
bool first_line(const std::string& path, std::string& line) {
  FILE* f = plat::file_open(path, "r");
  if (!f) return false;
  char buffer[512];  // a line is read in a few pieces; the stream's own buffer would be 8 KB
  setvbuf(f, buffer, _IOFBF, sizeof buffer);
  line.clear();
  int c;
  while ((c = std::fgetc(f)) != EOF && c != '\n' && line.size() < 4096) line.push_back(static_cast<char>(c));
  std::fclose(f);
  line = plat::sjis_cut(line, kWksLineMax);
  return true;
}

// True when the last character of s is a single-byte backslash (not the trail byte of a
// double-byte character).
bool ends_with_backslash(const std::string& s) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < s.size(); i += plat::sjis_char_len(s, i)) last = i;
  return last != std::string::npos && last + 1 == s.size() && s[last] == '\\';
}

// The installation drive ("C:") and folder ("ODRIX") of an ODRIX4.INI line such as
// "C:\ODRIX" or "C:\\ODRIX\".
void split_install(const std::string& line, std::string& drive, std::string& folder) {
  drive = line.substr(0, 1) + ":";
  size_t i = 2;
  while (i < line.size() && line[i] == '\\') ++i;
  folder = i < line.size() ? line.substr(i) : std::string();
  if (ends_with_backslash(folder)) folder.pop_back();
}

const char* shown(const char* dir) { return dir ? dir : "(null)"; }

// The folder of the masters of a project folder (1 and up; 0 the standard masters), with its
// last separator, from the configuration files (traced with the kind's name when one is
// given); false after a message box when the installation's line cannot be read.
bool masters_folder(int folder, const char* name, const char* dir, std::string& path) {
  if (name) af_trace("Wks_OPEN >0  zd%03d/%s   nam%s", folder, name, shown(dir));

  char windows[kXsWindowsDirBuffer] = {};
  xs_windows_dir(windows);
  std::string ini;
  // A line without a drive names no installation; taking it would root the paths at the
  // top of the file system.
  if (!first_line(std::string(windows) + "\\ODRIX4.INI", ini) || ini.size() < 2) {
    xs_message_box("イニシャライズ出来ません");
    return false;
  }
  std::string drive, install;
  split_install(ini, drive, install);

  if (folder >= 1) {
    std::string root;
    if (!first_line(drive + "\\" + install + "\\CRDIR.DAT", root)) root.clear();
    if (name) af_trace("!Wks_OPEN! >0  %s/zd%03d/%s   nam%s", root.c_str(), folder, name, shown(dir));
    path = root + plat::sformat("zd%03d/", folder);
  } else {
    if (name) af_trace("Wks_OPEN !!!0  zd%03d/%s  nam%s", folder, name, shown(dir));
    path = dir ? std::string(dir) + "/Zmast/" : drive + "/" + install + "/Zmast/";
  }
  return true;
}

// The path of the kind's file in a folder (traced); false after a message box when the
// installation's line cannot be read.
bool master_path(int kind, int folder, const char* dir, std::string& path) {
  const char* name = af_name(kind);
  if (!masters_folder(folder, name, dir, path)) return false;
  path += name;
  af_trace("Wks_open( %s )\n", path.c_str());
  return true;
}

// The draft beside a master of a folder, where a new master or a master's new contents are
// written. A standard master (folder 0) is written from the session of any project: its draft
// is named with that project's number, so that only the program holding that project's pile
// master lock makes it, and that program's next start may remove what it left.
std::string draft_path(const std::string& path, int folder, int project) {
  return folder == 0 ? plat::sformat("%s.%03d.NEW", path.c_str(), project) : path + ".NEW";
}

int open_in(int kind, int folder, int mode, const char* dir, bool create) {
  if (!af_kind_valid(kind) || folder < 0 || folder >= kAfFolderCount || (mode != 0 && mode != 1)) return 1;
  std::string path;
  if (!master_path(kind, folder, dir, path)) return -1;

  if (mode == 0 && !plat::file_exists(path)) {
    if (!create) return 1;
    // The fresh file is made whole beside its place and moved in: a program ended meanwhile
    // leaves no master without its header, at most the draft that its next start removes.
    std::string traced;  // the creating open's trace, as an open in mode 1 writes it
    if (!master_path(kind, folder, dir, traced)) return -1;
    const std::string draft = draft_path(path, folder, af_bget());
    if (af_open_path(kind, folder, 1, draft.c_str()) != 0) {
      af_release(kind, folder);
      plat::delete_file(draft);
      return 1;
    }
    if (af_close(kind, folder) != 0 || !plat::sync_file(draft) || !plat::move_file(draft, path)) {
      af_release(kind, folder);
      plat::delete_file(draft);
      return 1;
    }
    if (open_in(kind, folder, 0, dir, false) != 0) {
      af_trace("=== ERROR af_open(1) BNO[%d] NO[%d]=== ファイルオープン\n", folder, kind);
      return 1;
    }
    return 0;
  }
  return af_open_path(kind, folder, mode, path.c_str());
}

}  // namespace

int Wks_OPEN(int kind, int folder, int mode, const char* dir) { return open_in(kind, folder, mode, dir, true); }

bool Wks_folder(int folder, std::string& path) {
  if (!masters_folder(folder, nullptr, nullptr, path)) return false;
  path.pop_back();  // the separator
  return true;
}

int Wks_readnb(int kind, int folder, int r, void* buf, int n, const char* dir) {
  if (n < 1) return -4;
  if (!buf) return -6;
  if (!af_kind_valid(kind) || folder < 0 || folder >= kAfFolderCount) return -3;
  const int saved = af_bget();
  // Reading a master that is not there must not leave an empty one behind.
  if (!af_is_open(kind, folder) && open_in(kind, folder, 0, dir, false) != 0) {
    af_bset(saved);
    return -3;
  }
  const int result = af_readnb(kind, folder, r, buf, n);
  af_bset(saved);
  return result;
}

int Wks_writn(int kind, int r, void* buf, int n, const char* dir) {
  if (n <= 0) return -4;
  if (!buf) return -6;
  if (!af_kind_valid(kind)) return -3;
  const int folder = af_bget();
  if (!af_is_open(kind, folder) && Wks_OPEN(kind, folder, 0, dir) != 0) return -3;
  return af_writn(kind, r, buf, n);
}

int Wks_save(int kind, int folder, void* buf, int n, const char* dir) {
  if (n <= 0) return -4;
  if (!buf) return -6;
  if (!af_kind_valid(kind) || folder < 0 || folder >= kAfFolderCount) return -3;
  std::string path;
  if (!master_path(kind, folder, dir, path)) return -3;
  const int saved = af_bget();
  // A master that is there but does not open (its header damaged) is not written over, as an
  // in-place write would not be either.
  if (!af_is_open(kind, folder) && plat::file_exists(path) && af_open_path(kind, folder, 0, path.c_str()) != 0) {
    af_bset(saved);
    return -3;
  }
  af_close(kind, folder);
  // The new contents go to a file beside the master, begun as a copy of it so that whatever
  // they do not rewrite stays as it was; it takes the master's place only when whole.
  const std::string draft = draft_path(path, folder, saved);
  int error = 0;
  auto failed = [&error] {
    if (!error) error = errno ? errno : EIO;
    return false;
  };
  auto copy = [&]() -> bool {
    errno = 0;
    FILE* in = plat::file_open(path, "rb");
    if (!in && errno != ENOENT) return failed();
    FILE* out = plat::file_open(draft, "wb");
    bool ok = out != nullptr;
    // A master of six records (1.2 MB) goes over in two pieces.
    std::vector<char> piece(size_t{1} << 20);
    for (size_t got; ok && in && (got = std::fread(piece.data(), 1, piece.size(), in)) > 0;)
      ok = plat::fault_point(plat::FaultCall::write) && std::fwrite(piece.data(), 1, got, out) == got;
    if (ok && in && std::ferror(in)) ok = false;
    if (!ok) failed();
    if (out && std::fclose(out) != 0 && ok) ok = failed();
    if (in) std::fclose(in);
    if (ok && !in) plat::delete_file(draft);  // no master yet: the draft is made with a fresh header
    return ok;
  };
  errno = 0;
  bool ok = copy();
  if (ok && (af_open_path(kind, folder, 0, draft.c_str()) != 0 || af_writn(kind, 0, buf, n) != n)) ok = failed();
  if (ok && af_close(kind, folder) != 0) ok = failed();
  // Under VERTA_SYNC=1 the draft stands on the disk before it takes the master's place, so that
  // a power cut after the move finds the new master whole.
  if (ok && !plat::sync_file(draft)) ok = failed();
  if (ok && !plat::move_file(draft, path)) ok = failed();
  af_bset(saved);
  if (ok) return n;
  if (af_close(kind, folder) == 2) af_release(kind, folder);  // the draft's header is not wanted
  plat::delete_file(draft);
  plat::raise_exit_code(2);  // the program's end tells it too
  xs_refuse(plat::sformat("%s を書き込めません\n%s\nファイルは元のままです", af_name(kind), wfc_write_reason(error).c_str()).c_str());
  return -5;
}

bool Wks_present(int kind, int folder) {
  std::string path;
  return af_kind_valid(kind) && folder >= 0 && folder < kAfFolderCount && master_path(kind, folder, nullptr, path) &&
         plat::file_exists(path);
}

void Wks_remove_draft(int kind, int folder) {
  if (!af_kind_valid(kind) || folder < 0 || folder >= kAfFolderCount) return;
  std::string path;
  if (master_path(kind, folder, nullptr, path)) plat::delete_file(draft_path(path, folder, folder));
  if (folder > 0 && master_path(kind, 0, nullptr, path)) plat::delete_file(draft_path(path, 0, folder));
}
