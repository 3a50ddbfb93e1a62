// The snapshot of the open project: take, check and copy back.
#include "input/ses_snapshot.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/sav_copy.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "input/ses_main.h"
#include "input/ses_state.h"

namespace {

// "[path]", as the copy's own failures name a file. Built by appending: GCC 12 at -O3 warns a
// false overlap (-Wrestrict) in the inlined "[" + std::string.
std::string bracketed(const std::string& path) {
  std::string out;
  out.reserve(path.size() + 2);
  out += '[';
  out += path;
  out += ']';
  return out;
}

constexpr const char* kTakeFailed =
    "編集前のデータの控えを作成できませんでした。\n%s\n"
    "終了時に「いいえ」を選んでも、編集前のデータには戻せません。";
constexpr const char* kNoSnapshot =
    "編集前のデータの控えがないため、元に戻せません。\n物件データは編集後の内容で保存されています。";
constexpr const char* kRestoreFailed = "編集前のデータに戻せませんでした。\n%s\n(失敗 %d ファイル)";

std::string snapshot_folder() { return plat::sformat("%szd%03d", wfc_datadir(), kSesSnapshotProject); }
std::string mark_path() { return snapshot_folder() + "\\SNAPSHOT.TXT"; }
std::string mark_text(int16_t n, const std::string& take) { return plat::sformat("%d %s\n", n, take.c_str()); }

// A text that no other take names: the process, the moment and a count.
std::string new_take() {
  static unsigned count = 0;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return plat::sformat("%d %lld.%09ld %u", static_cast<int>(getpid()), static_cast<long long>(now.tv_sec),
                       static_cast<long>(now.tv_nsec), ++count);
}

bool write_mark(const std::string& text) {
  FILE* f = plat::file_open(mark_path(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && written;
}

std::string read_mark() {
  std::string text;
  if (FILE* f = plat::file_open(mark_path(), "rb")) {
    char buffer[128];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0 && text.size() < 1024) text.append(buffer, n);
    std::fclose(f);
  }
  return text;
}

// The failures of the copies of one whole project: how many, and the first in words.
struct Failures {
  int count = 0;
  std::string first;
  void add(const std::string& text) {
    if (count++ == 0) first = text;
  }
  void copy(const std::string& source, const std::string& target) {
    const int r = sav_copy_quietly(source.c_str(), target.c_str());
    if (r == 0) return;
    const std::string text = sav_copy_failure(r, source.c_str(), target.c_str());
    add(text.empty() ? plat::sformat("[%s]->[%s]", source.c_str(), target.c_str()) : text);
  }
};

}  // namespace

bool ses_take_snapshot(int16_t n) {
  SesState& st = ses_state();
  st.snapshot_project = 0;
  st.snapshot_take.clear();
  // The mark goes first: a take cut short anywhere leaves a folder that names no project.
  Failures failures;
  if (!plat::delete_file(mark_path()) && plat::file_exists(mark_path())) failures.add(bracketed(mark_path()));
  // The folder names no project once its mark is gone, so it is emptied without a deletion
  // mark, whose write a full disk would refuse with a box of its own.
  wfc_empty_scratch(kSesSnapshotProject);
  plat::make_dir(snapshot_folder());
  // The first failure ends the take: the snapshot cannot be used, and on a full disk every
  // further copy would fail as well.
  const std::vector<std::string> from = wfc_project_files(n), to = wfc_project_files(kSesSnapshotProject);
  for (size_t i = 0; i < from.size() && failures.count == 0; i++) {
    if (plat::file_exists(from[i]))
      failures.copy(from[i], to[i]);
    else if (plat::file_exists(to[i]))  // left where it could not be removed
      failures.add(bracketed(to[i]));
  }
  const std::string take = new_take();
  if (failures.count == 0 && !write_mark(mark_text(n, take))) failures.add(bracketed(mark_path()));
  if (failures.count > 0) {
    wfc_empty_scratch(kSesSnapshotProject);  // what was copied only takes room
    fw_notify(plat::sformat(kTakeFailed, failures.first.c_str()).c_str());
    return false;
  }
  st.snapshot_project = n;
  st.snapshot_take = take;
  return true;
}

bool ses_snapshot_whole(int16_t n) {
  const SesState& st = ses_state();
  return n != 0 && st.snapshot_project == n && !st.snapshot_take.empty() && read_mark() == mark_text(n, st.snapshot_take);
}

bool ses_restore_snapshot(int16_t n) {
  if (!ses_snapshot_whole(n)) {
    fw_notify(kNoSnapshot);
    return false;
  }
  // The snapshot's files are copied beside the project first and replace its files together,
  // so that a copy-back ended anywhere leaves the project as edited or as it was chosen.
  const std::string folder = wfc_project_dir(n), staged = wfc_staging_dir(folder);
  const std::vector<std::string> from = wfc_project_files(kSesSnapshotProject), to = wfc_project_files(n);
  Failures failures;
  const bool begun = wfc_stage_begin(folder);
  if (!begun) failures.add(bracketed(staged));
  for (size_t i = 0; i < from.size() && begun; i++) {
    // The last backslash is the one before the table's name (an ASCII name).
    if (plat::file_exists(from[i])) failures.copy(from[i], staged + to[i].substr(to[i].rfind('\\')));
  }
  if (failures.count == 0 && wfc_stage_commit(folder) != 0) failures.add(bracketed(staged));
  if (failures.count == 0) return true;
  wfc_stage_settle(folder);  // the copies go, unless their moves have begun
  fw_notify(plat::sformat(kRestoreFailed, failures.first.c_str(), failures.count).c_str());
  return false;
}
