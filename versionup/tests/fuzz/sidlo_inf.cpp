// Fuzz target of the installation list: the input is the list file. Loading never overruns a
// field or a section, a list that loads whole has every file's disk and folders, loading and
// parsing the same text agree, and the check of the list's names holds for what it lets pass.
#include <cstring>
#include <string>
#include <string_view>

#include "common/fuzz/fuzz_target.h"
#include "versionup/inf_list.h"
#include "versionup/upd_paths.h"

static bool fits(const std::string& s, int size) { return s.size() < static_cast<size_t>(size); }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = verta_fuzz::scratch("SIDLO.INF");
  verta_fuzz::write_file(path, data, size);
  inf_list_init();
  int loaded = inf_load(path);
  VERTA_FUZZ_CHECK(loaded == 0 || loaded == 3);
  const InstallList& l = inf_list();
  VERTA_FUZZ_CHECK(fits(l.app_name, kInfAppNameSize));
  VERTA_FUZZ_CHECK(l.disks.size() <= kInfMaxDisks && l.src_dirs.size() <= kInfMaxSrcDirs);
  VERTA_FUZZ_CHECK(l.dst_dirs.size() <= kInfMaxDstDirs && l.files.size() <= kInfMaxFiles);
  for (const InstallDisk& d : l.disks) VERTA_FUZZ_CHECK(fits(d.label, kInfLabelSize));
  for (const auto* dirs : {&l.src_dirs, &l.dst_dirs})
    for (const InstallDir& d : *dirs) VERTA_FUZZ_CHECK(fits(d.folder, kInfFolderSize));
  for (int i = 0; i < inf_file_count(); ++i) {
    const InstallFile& f = l.files[static_cast<size_t>(i)];
    VERTA_FUZZ_CHECK(fits(f.name, kInfNameSize) && fits(f.src_name, kInfFileNameSize) &&
                     fits(f.dst_name, kInfFileNameSize));
    std::string label, name, src, src_name, dst, dst_name;
    int shared = inf_file_entry(i, label, name, src, src_name, dst, dst_name);
    VERTA_FUZZ_CHECK(shared == 0 || shared == 1);
    if (loaded == 0)
      VERTA_FUZZ_CHECK(inf_find_disk(f.disk) && inf_find_src_dir(f.src_dir) && inf_find_dst_dir(f.dst_dir));
  }
  std::string unusable = upd_check_list_names();
  if (unusable.empty()) {
    for (const auto* dirs : {&l.src_dirs, &l.dst_dirs})
      for (const InstallDir& d : *dirs) VERTA_FUZZ_CHECK(!upd_unusable_folder(d.folder));
    for (const InstallFile& f : l.files)
      VERTA_FUZZ_CHECK(!upd_unusable_file_name(f.src_name) && !upd_unusable_file_name(f.dst_name));
  }

  // The text the load read: at most one byte less than its buffer, up to the first NUL.
  std::string_view text(reinterpret_cast<const char*>(data), size < kInfBufferSize - 1 ? size : kInfBufferSize - 1);
  text = text.substr(0, text.find('\0'));
  size_t files = l.files.size();
  inf_list_init();
  int parsed = inf_parse(text);
  VERTA_FUZZ_CHECK(parsed == 0 || parsed == 1);
  VERTA_FUZZ_CHECK(inf_list().files.size() == files);
  if (loaded == 0) VERTA_FUZZ_CHECK(parsed == 1);
  inf_list_free();
  return 0;
}
