// Project database: the project's stored identity (PROJECT.ID), drawn when a project is made,
// copied from another row or restored, and what the marks and journals left for it carry; and
// a deletion's own identity (DELETE.ID), drawn into the folder as the deletion begins, kept in
// the same record by the same code.
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/tables/project_id.h"

namespace {

constexpr const char* kProjectIdNew = "PROJECT.NEW";  // a fresh identity before it takes its place
constexpr const char* kDeletionIdNew = "DELETE.NEW";

uint32_t id_sum(const uint64_t id[2]) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (int k = 0; k < 2; k++)
    for (int b = 0; b < 8; b++) h = (h ^ ((id[k] >> (8 * b)) & 0xff)) * 0x100000001b3ull;
  return static_cast<uint32_t>(h ^ (h >> 32));
}

std::string native_in(const std::string& folder, const char* name) { return plat::map_path(folder + "\\" + name); }

bool draw_random(uint64_t id[2]) {
  char* p = reinterpret_cast<char*>(id);
  for (size_t got = 0; got < 2 * sizeof(uint64_t);) {
    const ssize_t r = getrandom(p + got, 2 * sizeof(uint64_t) - got, 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return id[0] != 0 || id[1] != 0;
}

// The identity record in file of folder.
WfcProjectId read_id(const std::string& folder, const char* file) {
  WfcProjectId out;
  const int fd = open(native_in(folder, file).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) out.state = WfcProjectId::damaged;  // a link, or a file that cannot be read
    return out;
  }
  out.state = WfcProjectId::damaged;
  struct stat st;
  ProjectIdRecord r;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == static_cast<off_t>(sizeof r) &&
      pread(fd, &r, sizeof r, 0) == static_cast<ssize_t>(sizeof r) &&
      std::memcmp(r.magic, kProjectIdMagic, sizeof r.magic) == 0 && (r.id[0] != 0 || r.id[1] != 0) &&
      r.sum == id_sum(r.id)) {
    out.state = WfcProjectId::whole;
    out.id[0] = r.id[0];
    out.id[1] = r.id[1];
  }
  close(fd);
  return out;
}

// Draws a fresh identity into file of folder (made as made, then renamed over the old one),
// into *drawn when given. False when it could not be written: the folder then holds none.
bool renew_id(const std::string& folder, const char* file, const char* made_name, uint64_t* drawn) {
  const std::string made = native_in(folder, made_name), path = native_in(folder, file);
  ProjectIdRecord r{};
  std::memcpy(r.magic, kProjectIdMagic, sizeof r.magic);
  bool done = draw_random(r.id);
  if (done) {
    r.sum = id_sum(r.id);
    plat::call_unlink(made.c_str());
    const int fd = open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    done = fd >= 0;
    if (done) {
      done = plat::call_write(fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
      done = close(fd) == 0 && done;
    }
    // Whole on the disk before its name stands for it; the old identity goes with the rename.
    done = done && plat::sync_file(folder + "\\" + made_name) && plat::call_rename(made.c_str(), path.c_str()) == 0;
    done = done && plat::sync_folder(folder);
  }
  if (!done) {
    // No identity rather than the one before: what the caller was to write is not written.
    plat::call_unlink(made.c_str());
    plat::call_unlink(path.c_str());
  } else if (drawn) {
    drawn[0] = r.id[0];
    drawn[1] = r.id[1];
  }
  return done;
}

}  // namespace

WfcProjectId wfc_project_id(const std::string& folder) { return read_id(folder, kProjectIdFile); }

WfcProjectId wfc_project_id_judged(const std::string& folder) {
  const WfcProjectId id = wfc_project_id(folder);
  if (id.state != WfcProjectId::damaged) return id;
  // Once a run for each damaged file: a mark and a journal may both be judged, and a journal
  // again at each write that it refuses.
  struct stat st{};
  lstat(native_in(folder, kProjectIdFile).c_str(), &st);
  const std::string seen = plat::sformat("%s|%llu|%lld.%ld", folder.c_str(), static_cast<unsigned long long>(st.st_ino),
                                         static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec);
  static std::string& told = *new std::string;  // never destroyed: used by a close at exit
  if (told == seen) return id;
  told = seen;
  wfc_tell(plat::sformat("%s を読み込めません（壊れています）\n中断された書き込みや印がこの物件のものか確かめられません\n%s", kProjectIdFile,
                         folder.c_str()));
  return id;
}

WfcIdFit wfc_project_id_fit(const WfcProjectId& project, const uint64_t carried[2]) {
  if (carried[0] == 0 && carried[1] == 0) return WfcIdFit::undecided;  // written without one
  switch (project.state) {
    case WfcProjectId::none: return WfcIdFit::undecided;
    case WfcProjectId::damaged: return WfcIdFit::undecided;  // as one without: never acted on
    case WfcProjectId::whole: break;
  }
  return project.id[0] == carried[0] && project.id[1] == carried[1] ? WfcIdFit::same : WfcIdFit::differs;
}

std::string wfc_project_id_text(const uint64_t id[2]) {
  return plat::sformat("%016llx%016llx", static_cast<unsigned long long>(id[0]), static_cast<unsigned long long>(id[1]));
}

bool wfc_project_id_parse(const std::string& text, uint64_t id[2]) {
  if (text.size() != 32) return false;
  for (int k = 0; k < 2; k++) {
    uint64_t v = 0;
    for (int i = 0; i < 16; i++) {
      const char c = text[static_cast<size_t>(16 * k + i)];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v << 4 | static_cast<uint64_t>(d);
    }
    id[k] = v;
  }
  return id[0] != 0 || id[1] != 0;
}

bool wfc_project_id_renew(const std::string& folder) {
  return renew_id(folder, kProjectIdFile, kProjectIdNew, nullptr);
}

void wfc_project_id_remove(const std::string& folder) {
  plat::call_unlink(native_in(folder, kProjectIdNew).c_str());
  plat::call_unlink(native_in(folder, kProjectIdFile).c_str());
}

bool wfc_deletion_id_draw(const std::string& folder, uint64_t id[2]) {
  return renew_id(folder, kDeletionIdFile, kDeletionIdNew, id);
}

WfcProjectId wfc_deletion_id(const std::string& folder) { return read_id(folder, kDeletionIdFile); }

void wfc_deletion_id_remove(const std::string& folder) {
  for (const char* name : {kDeletionIdNew, kDeletionIdFile}) {
    struct stat st;
    const std::string path = native_in(folder, name);
    if (lstat(path.c_str(), &st) == 0) plat::call_unlink(path.c_str());  // looked at first: every listing asks
  }
}
