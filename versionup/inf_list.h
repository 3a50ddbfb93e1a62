// Installation list: the list file SIDLO.INF of a release (which files to install, from which
// disk and source folder, to which target folder) and the one InstallList read from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Sizes of the list's fields (bytes with the terminator) and of its sections.
constexpr int kInfAppNameSize = 40;
constexpr int kInfLabelSize = 52;
constexpr int kInfFolderSize = 260;
constexpr int kInfNameSize = 32;
constexpr int kInfFileNameSize = 56;
constexpr int kInfMaxDisks = 30;
constexpr int kInfMaxSrcDirs = 50;
constexpr int kInfMaxDstDirs = 50;
constexpr int kInfMaxFiles = 400;
constexpr int kInfBufferSize = 40960;  // the text buffer; at most one byte less is read

// Section states while parsing.
namespace inf_section {
constexpr int none = 0, app = 1, disks = 2, src_dirs = 3, dst_dirs = 4, files = 5, end = 7;
}

struct InstallDisk {
  uint16_t number = 0;
  std::string label;  // what the insert-disk dialog shows
};

// A source or target folder: "." is the release's (source) or the installation's (target)
// own folder; any other name lies below that folder.
struct InstallDir {
  uint16_t number = 0;
  std::string folder;
};

struct InstallFile {
  std::string name;  // what the progress dialog shows
  uint16_t disk = 0;
  uint16_t src_dir = 0;
  std::string src_name;
  uint16_t dst_dir = 0;
  std::string dst_name;
  int shared = 0;             // 1: a shared file
  std::string installed_dir;  // empty until the file was installed
};

struct InstallList {
  int section = inf_section::none;
  std::string app_name;
  std::vector<InstallDisk> disks;
  std::vector<InstallDir> src_dirs;
  std::vector<InstallDir> dst_dirs;
  std::vector<InstallFile> files;
};

// The program's one list.
InstallList& inf_list();

// Empties the list: no section, no application name, no entries.
void inf_list_init();

// Reads the list file at path (a Windows path): at most kInfBufferSize - 1 bytes, the text
// ending at its first NUL. 0 when the list was read whole; 1 when no text buffer could be
// had; 2 when the file cannot be opened or read; 3 when the text is no complete list (a
// header that is none of the six, no "[End]", a field or section beyond its size, a [Files]
// line without one of its separators, an entry line without "=", or a file whose disk or
// folder number has no entry). Entries read before a fault stay in the list.
int inf_load(std::string_view path);

// Parses list text into the list. 1 when it reached "[End]"; 0 at a header that is none of
// the six, at a faulty entry (see inf_load) or at the end of the text without "[End]".
int inf_parse(std::string_view text);

int inf_file_count();
// The application name, the title of every dialog.
std::string inf_app_name();

// The texts of file i (from 0): the label of its disk, its name, its source folder and
// source name, its target folder and target name. Returns its shared flag; -1 (texts
// untouched) when i is no file.
int inf_file_entry(int i, std::string& disk_label, std::string& name, std::string& src_dir,
                   std::string& src_name, std::string& dst_dir, std::string& dst_name);

// The first entry with number n in file order; nullptr when none has it.
const InstallDisk* inf_find_disk(int n);
const InstallDir* inf_find_src_dir(int n);
const InstallDir* inf_find_dst_dir(int n);

// Notes the folder file i was installed into.
void inf_set_target_dir(int i, std::string_view folder);

// Releases every entry; the counts become 0.
void inf_list_free();
