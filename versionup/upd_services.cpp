// Version installation services on Linux: installs through an exclusive temporary copy in the
// destination folder that is renamed over the target, so a reader never sees half a file.
#include "versionup/upd_services.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "versionup/upd_paths.h"
#include "versionup/upd_stage.h"

namespace {

// Installs files for the version-up through a replaceable services object, g_services, which
// starts as the Linux one. install_file copies the source to a temporary file beside the target,
// then either hands it to an open staging or renames it over the target at once. Its result bits
// tell the caller whether a temporary copy remains; tmp_name then holds that copy's name. The
// object is not owned here, so one passed to upd_set_services must outlive its use.
UpdLinuxServices g_linux;
UpdServices* g_services = &g_linux;

constexpr int kTempTries = 100;

// The bit of an errno from creating or writing the temporary copy.
uint32_t write_error_bit(int err) {
  switch (err) {
    case ENOSPC:
    case EDQUOT:
      return upd_inst::out_of_space;
    case ENOMEM:
      return upd_inst::out_of_memory;
    case EROFS:
      return upd_inst::write_protected;
    case EACCES:
    case EPERM:
      return upd_inst::access_violation;
    default:
      return upd_inst::cannot_create;
  }
}

bool copy_fd(int in, int out, int& err) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(in, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = EIO;
      return false;
    }
    if (n == 0) return true;
    // write may take fewer bytes than asked, so the rest of the block is sent again from done.
    for (ssize_t done = 0; done < n;) {
      if (!plat::fault_point(plat::FaultCall::write)) {
        err = ENOSPC;
        return false;
      }
      ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        err = errno;
        return false;
      }
      done += w;
    }
  }
}

}  // namespace

UpdServices& upd_services() { return *g_services; }

void upd_set_services(UpdServices* services) { g_services = services ? services : &g_linux; }

uint32_t UpdLinuxServices::find_file(uint32_t, const std::string& name, const std::string& app_dir,
                                     std::string& cur_dir, std::string& dest_dir) {
  dest_dir = app_dir;
  cur_dir = plat::file_exists(upd_join(app_dir, name)) ? app_dir : "";
  // The folders are filled in even when this bit is set; 299 bytes still pass, 300 do not.
  return app_dir.size() >= kUpdPathBuffer ? upd_find::buffer_too_small : 0;
}

uint32_t UpdLinuxServices::install_file(uint32_t, const std::string& src_name, const std::string& dst_name,
                                        const std::string& src_dir, const std::string& dest_dir,
                                        const std::string&, std::string& tmp_name) {
  tmp_name.clear();
  int in = open(plat::map_path(upd_join(src_dir, src_name)).c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return upd_inst::cannot_read_src;
  struct stat src_st;
  // Opening a directory for reading succeeds, so the type is checked here. Asking the open
  // descriptor ties the mode and times used below to the very file being copied.
  if (fstat(in, &src_st) != 0 || !S_ISREG(src_st.st_mode)) {
    close(in);
    return upd_inst::cannot_read_src;
  }
  std::string native_dir = plat::map_path(dest_dir);
  int out = -1, err = 0;
  std::string tmp_native;
  for (int i = 0; i < kTempTries && out < 0; ++i) {
    // Process id 1000 gives ~SID03E8.TMP first and ~SID22D7.TMP next. The step is odd, so the 100
    // tries never repeat a number, and the names match kUpdTempPattern, which lets a later run
    // clear leftovers.
    std::string name = plat::sformat("~SID%04X.TMP", static_cast<unsigned>((getpid() + i * 7919) & 0xFFFF));
    tmp_native = native_dir + "/" + name;
    // O_EXCL makes an existing file or link fail with EEXIST instead of being overwritten; only
    // that error leads to another try.
    out = open(tmp_native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (out >= 0) tmp_name = name;
    else if (errno != EEXIST) break;
  }
  if (out < 0) {
    // errno is saved before close can change it.
    err = errno;
    close(in);
    return write_error_bit(err);
  }
  bool ok = copy_fd(in, out, err);
  close(in);
  if (ok) {
    fchmod(out, src_st.st_mode & 0777);
    // The times are set after the copying, since each write would renew the modification time.
    struct timespec times[2] = {src_st.st_atim, src_st.st_mtim};
    futimens(out, times);
    // The data must be on the disk before a rename or the staging's mark can put this copy in
    // place.
    if (fsync(out) != 0) {
      ok = false;
      err = errno;
    }
  }
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // From here on a failure carries temp_file and leaves tmp_name set, so the caller can delete the
  // copy.
  if (!ok) return upd_inst::temp_file | write_error_bit(err);
  std::string target = plat::map_path(upd_join(dest_dir, dst_name));
  // In a staging the whole copy waits beside its target for the commit, which moves every file
  // in together; a folder in the target's place fails now, as the rename would.
  if (upd_stage_active()) {
    struct stat st;
    if (lstat(target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return upd_inst::temp_file | upd_inst::cannot_rename;
    // Once recorded, the copy belongs to the staging, which moves or deletes it; the name is
    // cleared so the caller does not. A refused entry falls through to the immediate rename.
    if (upd_stage_add(dest_dir, tmp_name, dst_name)) {
      tmp_name.clear();
      return 0;
    }
  }
  if (!plat::fault_point(plat::FaultCall::rename) || rename(tmp_native.c_str(), target.c_str()) != 0) {
    int e = errno;
    return upd_inst::temp_file | (e == EACCES || e == EPERM ? upd_inst::access_violation : upd_inst::cannot_rename);
  }
  tmp_name.clear();
  return 0;
}

bool UpdLinuxServices::file_time(const std::string& path, int64_t& time) {
  int fd = open(plat::map_path(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  close(fd);
  if (!ok) return false;
  // Nanoseconds since the epoch; the cast comes first so that the product is computed in 64 bits.
  time = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  return true;
}

bool UpdLinuxServices::delete_file(const std::string& path) { return plat::delete_file(path); }

// With false returned, info keeps whatever the caller put in it.
bool UpdLinuxServices::version_info(const std::string&, UpdVersionInfo&) { return false; }

std::string UpdLinuxServices::language_name(uint16_t language) {
  switch (language) {
    case 0x0411:
      return "Japanese";
    case 0x0409:
      return "English (United States)";
    default:
      return "Language Neutral";
  }
}
