// Project database paths: installation and data folders, the current project, whole
// project folders, the run log and the error list.
#include "common/storage/wfc_paths.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include <unistd.h>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/msgbox.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_locks.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/project_id.h"

namespace {

// The pile master files that travel with a project's tables.
constexpr const char* kPileMasters[] = {"FTPMAS", "FTPMAS2"};

// The message of every error code the suite's programs write.
struct ErrorText {
  int code;
  const char* text;
};
constexpr ErrorText kErrorTexts[] = {
    {1001, "開口個数が多すぎます"},
    {1002, "開口が小さすぎます"},
    {1003, "包括開口数がオーバーしました"},
    {2001, "形状が３角形か直線です"},
    {3000, "メモリーアロケートエラー"},
    {7000, "メモリーアロケートエラー"},
    {8000, "メモリーアロケートエラー"},
    {9000, "メモリーアロケートエラー"},
    {10000, "メモリーアロケートエラー"},
    {11000, "メモリーアロケートエラー"},
    {15000, "メモリーアロケートエラー"},
    {16000, "メモリーアロケートエラー"},
    {20000, "メモリーアロケートエラー"},
    {22000, "メモリーアロケートエラー"},
    {23000, "メモリーアロケートエラー"},
    {24000, "メモリーアロケートエラー"},
    {3001, "部材長が３mm以下です"},
    {3002, "荷重分割失敗"},
    {3003, "傾斜屋根座標で対応してない部分があります"},
    {3004, "梁の形状が認識できません"},
    {3006, "床の節点数をオーヴァーした( 64 Point )"},
    {3101, "床の向きが認識出来ません"},
    {3102, "床の左に部材がありません"},
    {3103, "床の右に部材がありません"},
    {3104, "梁が認識できません"},
    {7001, "自動処理を実行していません"},
    {7002, "出力用階データがありません"},
    {7003, "エレメントアクセス位置不正"},
    {8001, "材長ゼロ"},
    {8002, "壁がありません"},
    {8003, "壁の伝達方向が認識できません"},
    {8004, "下方向への壁伝達重量がありません"},
    {8005, "最下階壁を下方向へ伝達"},
    {8006, "壁リストが無い"},
    {8007, "梁リストが無い"},
    {8008, "床リストが無い"},
    {9001, "伝達部材なし"},
    {9101, "梁だけでつながる部分が多すぎます"},
    {9103, "梁だけでつながる部分が多すぎます"},
    {9102, "行列積エラー"},
    {20001, "ファイル・リード・エラー"},
    {20002, "ファイル・ライト・エラー"},
    {22001, "階別耐力壁ファイルがありません"},
    {22002, "柱が無いのに計算しようとしました"},
    {kPileErrNoKh, "杭の水平地盤反力係数Ｋｈが０です（杭の水平力を検討できません）"},
    {kPileErrNoCapacity, "杭の支持力が求まりません（杭マスターの杭種・杭径の値がありません）"},
    {kPileErrOverloaded, "杭の支持力が不足します（指定の杭本数が荷重に足りません）"},
    {kPileErrNoPileList, "杭リストがありません（この基礎点の杭は計算していません）"},
    {kPileErrNoFootingList, "フーチングリストがありません（この基礎点のフーチング・杭は計算していません）"},
};

// Reads line 1 of a text file, without its line end and cut to at most max bytes (never
// inside a double-byte character). False when the file cannot be opened.
bool read_first_line(const std::string& path, size_t max, std::string& line) {
  FILE* f = plat::file_open(path, "r");
  if (!f) return false;
  std::vector<char> buf(max + 1, 0);
  if (!fgets(buf.data(), static_cast<int>(buf.size()), f)) buf[0] = 0;
  fclose(f);
  line = buf.data();
  size_t end = line.find('\n');
  if (end != std::string::npos) line.erase(end);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line.resize(plat::sjis_cut_len(line, max));
  return true;
}

// True when text's last character is a single-byte backslash.
bool ends_with_backslash(const std::string& text) {
  size_t last = std::string::npos;
  for (size_t i = 0; i < text.size(); i += plat::sjis_char_len(text, i)) last = i;
  return last != std::string::npos && last + 1 == text.size() && text[last] == '\\';
}

std::string install_path(const char* name) {
  const WfcState& s = wfc_state();
  return plat::sformat("%s\\%s\\%s", s.drive.c_str(), s.folder.c_str(), name);
}

std::string master_path(const char* name) {
  const WfcState& s = wfc_state();
  return plat::sformat("%s\\%s\\zmast\\%s.DAT", s.drive.c_str(), s.folder.c_str(), name);
}

void define_all() {
  for (int id = 0; id < kWfcSlots; id++) wfc_define(static_cast<int16_t>(id));
}

bool wfc_paths_defined(int id) { return wfc_state().slots[id].flags & kWfcDefined; }

// The location text of an error entry.
std::string error_location(int code, int x, int y, int storey) {
  if (x == -1) return "";
  switch (code) {
    case 8006:
    case 8007:
    case 8008:
      return plat::sformat("リスト番号[%d]\n", x);
    case 22002:
      return x == 0 ? plat::sformat("X方向 階[%d] 通り[%d]", storey, y) : plat::sformat("Y方向 階[%d] 通り[%d]", storey, y);
    case 3002:
    case 3006:
      return plat::sformat("階[%d] X[%d] Y[%d]", storey, x / 2, y / 2);
    case kPileErrNoKh:
      return plat::sformat("杭リスト[%d] 杭種[%d] 杭径No[%d]", x, y, storey);
    case kPileErrNoCapacity:
      return plat::sformat("杭リスト[%d] 杭種[%d] 杭マスター番号[%d]", x, y, storey);
    case kPileErrOverloaded:
      return plat::sformat("杭リスト[%d] 杭種[%d] 杭%d本", x, y, storey);
    case kPileErrNoPileList:
      return plat::sformat("基礎荷重集中リスト[%d] 杭リスト[%d]", x, y);
    case kPileErrNoFootingList:
      return plat::sformat("基礎荷重集中リスト[%d] フーチングリスト[%d]", x, y);
    default:
      if (x % 2 == 0) return plat::sformat("X方向 階[%d] 通り[%d] スパン[%d]", storey, y / 2 + 1, x / 2);
      return plat::sformat("Y方向 階[%d] 通り[%d] スパン[%d]", storey, x / 2 + 1, y / 2);
  }
}

// Where the last component of a path begins: after its last backslash, stepping over
// double-byte characters; 0 when it has none.
size_t last_component(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i += plat::sjis_char_len(path, i))
    if (path[i] == '\\') start = i + 1;
  return start;
}

// The folder of a path, without the backslash before its last component; "" when the path
// names no folder.
std::string parent_folder(const std::string& path) {
  size_t start = last_component(path);
  return start == 0 ? std::string() : path.substr(0, start - 1);
}

// True when the last component of folder is a project folder name: zd and three digits, in
// any case.
bool is_project_folder(const std::string& folder) {
  std::string name = folder.substr(last_component(folder));
  return name.size() == 5 && (name[0] == 'z' || name[0] == 'Z') && (name[1] == 'd' || name[1] == 'D') &&
         isdigit(static_cast<unsigned char>(name[2])) && isdigit(static_cast<unsigned char>(name[3])) &&
         isdigit(static_cast<unsigned char>(name[4]));
}

}  // namespace

void wfc_tell(const std::string& text) {
  // The program goes on (a window session stays usable), and its exit code says at its end that
  // something was refused or left as it was.
  plat::raise_exit_code(kWfcRefusedExitCode);
  storage_hooks().refusal_box(text.c_str());
}

int wfc_init() {
  WfcState& s = wfc_state();
  std::string line;
  if (!read_first_line(plat::windows_dir() + "\\ODRIX4.INI", kWfcLineMax, line)) {
    s.drive = plat::sformat("%c:", plat::current_drive());
    s.folder = "ODRIX4";
    storage_hooks().message_box("イニシャライズ出来ません");
    return -1;
  }
  s.drive = plat::sformat("%c:", line.empty() ? plat::current_drive() : line[0]);
  size_t i = line.size() < 2 ? line.size() : 2;
  while (i < line.size() && line[i] == '\\') i++;
  s.folder = line.substr(i);
  if (ends_with_backslash(s.folder)) s.folder.pop_back();
  if (!read_first_line(install_path("CRDIR.DAT"), kWfcLineMax, line)) {
    s.datadir.clear();
    return 1;
  }
  s.datadir = line;
  return 0;
}

int wfc_windir(char* buffer) {
  std::string dir = plat::windows_dir();
  dir.resize(plat::sjis_cut_len(dir, kWfcWindirSize - 1));
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return 0;
}

const char* wfc_drive() { return wfc_state().drive.c_str(); }
const char* wfc_folder() { return wfc_state().folder.c_str(); }
const char* wfc_datadir() { return wfc_state().datadir.c_str(); }

int wfc_setdir(const char* path) {
  WfcState& s = wfc_state();
  std::string dir = path ? path : "";
  if (FILE* f = plat::file_open(install_path("CRDIR.DAT"), "w")) {
    fprintf(f, "%s\n", dir.c_str());
    fclose(f);
  }
  if (FILE* f = plat::file_open(plat::sformat("%s\\%s", dir.c_str(), "ODRIX.WBD"), "w")) {
    fprintf(f, "%s\n", dir.c_str());
    fprintf(f, "%d\n", s.project);
    fclose(f);
  }
  s.datadir = dir;
  return 0;
}

int wfc_set_install(const char* path) {
  std::string line = path ? path : "";
  if (line.size() < 3) line = plat::sformat("%c:\\ODRIX", plat::current_drive());
  std::string ini = plat::windows_dir() + "\\ODRIX4.INI";
  // The rest of the file (every program's window section) stays as it is.
  std::string rest;
  if (FILE* f = plat::file_open(ini, "rb")) {
    std::string all;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    fclose(f);
    size_t nl = all.find('\n');
    if (nl != std::string::npos) rest = all.substr(nl + 1);
  }
  FILE* f = plat::file_open(ini, "wb");
  if (!f) return 0;
  line += "\r\n";
  fwrite(line.data(), 1, line.size(), f);
  if (!rest.empty()) fwrite(rest.data(), 1, rest.size(), f);
  fclose(f);
  return 1;
}

int wfc_curno(int16_t n) {
  std::string path = plat::sformat("%s\\WBUK.DAT", wfc_state().datadir.c_str());
  if (n != 0) {
    if (FILE* f = plat::file_open(path, "w")) {
      fprintf(f, "%d", n);
      fclose(f);
    }
    return 1;
  }
  std::string line;
  if (!read_first_line(path, kWfcCurnoMax, line)) return 1;
  return static_cast<int16_t>(strtol(line.c_str(), nullptr, 10));
}

namespace {

// The file that marks a project folder whose creation has not finished.
std::string creation_mark(int16_t n) {
  return plat::sformat("%szd%03d\\%s", wfc_state().datadir.c_str(), n, "CREATING.TXT");
}

// The mark that the staged files of a project folder are to replace its files.
std::string staging_mark(const std::string& folder) { return wfc_staging_dir(folder) + "\\COMMIT.MRK"; }

// The folder whose PROJECT.ID a staged replacement's mark names: the staging folder's while a
// fresh identity staged there has not moved in (it moves in last), the project folder's then.
std::string staged_identity_from(const std::string& folder) {
  const std::string staged = wfc_staging_dir(folder);
  struct stat st;
  return lstat(plat::map_path(staged + "\\" + kProjectIdFile).c_str(), &st) == 0 ? staged : folder;
}

// What a mark of a project folder holds: the folder's name, a line "0" (where an earlier release
// wrote the folder's file number, never judged now) and the project's stored identity, so that
// a mark copied or linked in from another project, or left from an earlier project of the same
// number, does not fit, while one of this project fits wherever its folder was moved or copied
// since. With id_from, the identity is the one of the PROJECT.ID in that folder (a staged one).
// "" when the project has no identity to carry: no mark is made then.
std::string folder_identity(const std::string& folder, const std::string& id_from = "") {
  const WfcProjectId id = wfc_project_id(id_from.empty() ? folder : id_from);
  if (id.state != WfcProjectId::whole) return "";
  return folder.substr(last_component(folder)) + "\n0\n" + wfc_project_id_text(id.id) + "\n";
}

enum class Mark : int8_t { none, fits, foreign };

// Why the text of a mark does not fit folder (nullptr when it fits): the folder's name, and the
// same identity in the mark and the project. A mark without an identity (an earlier release's),
// or a project without a readable one, is never taken: neither the folder's place nor its file
// number tells whose the mark is. The project's identity is the one in id_from when given (a
// staged PROJECT.ID that has not moved in yet).
const char* mark_unfit(const std::string& text, const std::string& folder, const std::string& id_from = "") {
  constexpr const char* kForeign = "この物件の印ではありません";
  const std::string name = folder.substr(last_component(folder)) + "\n";
  const size_t place_end = text.compare(0, name.size(), name) == 0 ? text.find('\n', name.size()) : std::string::npos;
  if (place_end == std::string::npos) return kForeign;
  if (place_end + 1 == text.size()) return "以前の版の印です（物件の PROJECT.ID がありません）";
  uint64_t carried[2] = {0, 0};
  // An identity follows: 32 digits and a line end, nothing more.
  if (text.back() != '\n' || !wfc_project_id_parse(text.substr(place_end + 1, text.size() - place_end - 2), carried))
    return kForeign;
  switch (wfc_project_id_fit(wfc_project_id_judged(id_from.empty() ? folder : id_from), carried)) {
    case WfcIdFit::same: return nullptr;
    case WfcIdFit::differs: return kForeign;
    case WfcIdFit::undecided: break;
  }
  return "この物件の印か PROJECT.ID で確かめられません";
}

// A deletion's progress, the last line of its mark once it removes files: "+", the number in
// its order (deletion_order) of the file it is removing, four digits, a line end. The files
// before that one are gone.
constexpr size_t kProgressLine = 6;

// A deletion mark's text without its progress line, whose number goes to *progress (-1: none:
// nothing was removed yet).
std::string without_progress(const std::string& text, int* progress) {
  *progress = -1;
  const size_t at = text.size() - std::min(text.size(), kProgressLine);
  if (text.size() <= kProgressLine || text[at] != '+' || text.back() != '\n' || text[at - 1] != '\n') return text;
  int n = 0;
  for (size_t k = at + 1; k + 1 < text.size(); k++) {
    if (text[k] < '0' || text[k] > '9') return text;
    n = n * 10 + (text[k] - '0');
  }
  *progress = n;
  return text.substr(0, at);
}

// What the mark at path says of folder: none when there is none, or an empty plain file (a
// writer ended between making it and writing it: it never stood for anything); fits when it
// is a plain file holding the identity of folder (mark_unfit); foreign otherwise (a link, a
// FIFO, a mark made by hand, by an earlier release or for another folder or project), why
// then saying which.
Mark mark_state(const std::string& path, const std::string& folder, const std::string& id_from = "",
                const char** why = nullptr) {
  const char* unfit = "この物件の印ではありません";
  const int fd = open(plat::map_path(path).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Mark::none : Mark::foreign;
  struct stat st;
  char text[128] = {};
  Mark state = Mark::foreign;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    if (st.st_size == 0)
      state = Mark::none;
    else if (st.st_size < static_cast<off_t>(sizeof text) && read(fd, text, sizeof text) == st.st_size) {
      unfit = mark_unfit(std::string(text, static_cast<size_t>(st.st_size)), folder, id_from);
      if (!unfit) state = Mark::fits;
    }
  }
  close(fd);
  if (why && state == Mark::foreign) *why = unfit;
  return state;
}

// A mark, a staging folder or a staged file that recovery will not act on is left as it is, and
// the user is told which and why, on the screen and on standard error.
void refuse(const std::string& what, const char* why) {
  const std::string text = plat::sformat("%s を使えません: %s\n何もせず、そのままにします", what.c_str(), why);
  wfc_tell(text);
}

// Whether name is the plain file name of a file of a project (a table of the catalogue or a pile
// master, ".DAT"), or with copying false of such a file while it is copied or written (its name
// with more after it, as a copy's temporary file has): no separator of either kind, no "..",
// nothing that leads out of the folder.
bool project_file_name(const std::string& name, bool copying = false) {
  define_all();
  if (name.find_first_of("\\/:") != std::string::npos || name.find("..") != std::string::npos) return false;
  auto fits = [&](const char* table) {
    const std::string file = plat::sformat("%s.DAT", table);
    return plat::name_matches(file, copying ? name.substr(0, std::min(name.size(), file.size())) : name);
  };
  for (int id = 0; id < kWfcSlots; id++)
    if (wfc_paths_defined(id) && fits(wfc_catalogue_name(static_cast<int16_t>(id)))) return true;
  for (const char* master : kPileMasters)
    if (fits(master)) return true;
  return false;
}

// Whether the staging folder of folder is a folder of its own (no link to another) holding only
// plain files of project file names beside its mark: what a restore or a copy-back stages. The
// user is told of the first that is not.
bool staging_sound(const std::string& folder) {
  const std::string staged = wfc_staging_dir(folder);
  const std::string shown = staged.substr(last_component(parent_folder(staged)));
  struct stat st;
  if (lstat(plat::map_path(staged).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    refuse(shown, "フォルダではありません（リンク）");
    return false;
  }
  for (const plat::DirEntry& e : plat::list_dir(staged)) {
    const std::string path = plat::map_path(staged) + "/" + plat::cp932_to_utf8(e.name);
    const bool plain = lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (plat::name_matches("COMMIT.MRK", e.name) && e.name.size() == 10 && plain) continue;
    // A fresh identity, moved in with the files, or one being made (PROJECT.NEW).
    if ((e.name == kProjectIdFile || e.name == "PROJECT.NEW") && plain) continue;
    if (!plain || !project_file_name(e.name, true)) {
      refuse(shown + "\\" + e.name, "物件のテーブルではありません");
      return false;
    }
  }
  return true;
}

// A staged removal: an empty file named after the project's file with this after it, which the
// commit takes to mean that the file goes (a copied project lacks it).
constexpr const char* kRemovalSuffix = ".GONE";

// Stages the removal of the file that the staged file target would have replaced. False when
// it cannot be made.
bool stage_removal(const std::string& target) {
  FILE* f = plat::file_open(target + kRemovalSuffix, "wb");
  return f && std::fclose(f) == 0;
}

// The project file name whose removal name stages, or "" when it stages none.
std::string staged_removal(const std::string& name) {
  const size_t n = std::strlen(kRemovalSuffix);
  if (name.size() <= n || !plat::name_matches(kRemovalSuffix, name.substr(name.size() - n))) return "";
  const std::string file = name.substr(0, name.size() - n);
  return project_file_name(file) ? file : "";
}

// The staged files of folder with their mark gone and the staging folder too.
void remove_staging(const std::string& folder) {
  const std::string staged = wfc_staging_dir(folder);
  if (!plat::dir_exists(staged) || !staging_sound(folder)) return;
  const std::string mark = staging_mark(folder);
  for (const plat::DirEntry& e : plat::list_dir(staged))
    if (!e.is_dir && !plat::name_matches("COMMIT.MRK", e.name)) plat::delete_file(staged + "\\" + e.name);
  plat::delete_file(mark);  // the last: a staging folder without its mark drops its files
  plat::remove_dir(staged);
}

// Moves the staged files of a marked staging folder into the project folder, ends a journal
// left there, then removes the mark and the staging folder. Done again after an interruption,
// it does the rest. False when a move failed (the mark then stays), or when the staging folder
// or its mark is not this project's (nothing is moved, and the user is told).
bool finish_staged(const std::string& folder) {
  const std::string staged = wfc_staging_dir(folder);
  if (!staging_sound(folder)) return false;
  const char* why = "";
  if (mark_state(staging_mark(folder), folder, staged_identity_from(folder), &why) != Mark::fits) {
    refuse(staged.substr(last_component(parent_folder(staged))) + "\\COMMIT.MRK", why);
    return false;
  }
  // Only the tables themselves move in; a copy's temporary file goes with the staging folder.
  bool moved = true;
  for (const plat::DirEntry& e : plat::list_dir(staged)) {
    if (e.is_dir) continue;
    if (project_file_name(e.name)) {
      if (!plat::move_file(staged + "\\" + e.name, folder + "\\" + e.name)) moved = false;
    } else if (const std::string gone = staged_removal(e.name); !gone.empty()) {
      // Done again after an interruption, a removal finds the file gone already.
      if (!plat::delete_file(folder + "\\" + gone) && errno != ENOENT) moved = false;
    }
  }
  // A fresh identity moves in last: until it does, the mark names the staged one.
  if (moved && staged_identity_from(folder) != folder &&
      !plat::move_file(staged + "\\" + kProjectIdFile, folder + "\\" + kProjectIdFile))
    moved = false;
  // The moved files stand on the disk before the journal and the mark that would redo them go.
  if (!moved || !plat::sync_folder(folder)) return false;
  wfc_journal_discard(folder);
  remove_staging(folder);
  return true;
}

}  // namespace

int wfc_create_project(int16_t n) {
  wfc_deletion_forget(n);  // a mark left by a deletion of the row's earlier project
  plat::make_dir(wfc_project_dir(n));
  // The mark comes first, so that a program ending anywhere in the copies or the new
  // project's first dialogs leaves a folder known to be unfinished.
  if (FILE* f = plat::file_open(creation_mark(n), "w")) std::fclose(f);
  wfc_project_id_renew(wfc_project_dir(n));  // not the project that a mark left in the row names
  wfc_select(n);
  for (int id = 0; id < kWfcSlots; id++) wfc_open(static_cast<int16_t>(id));
  wfc_close_all();
  int rc = 0;
  for (int id = 0; id < kWfcSlots; id++) {
    if (!wfc_paths_defined(id)) continue;
    const char* name = wfc_catalogue_name(static_cast<int16_t>(id));
    if (hook_copy_file(master_path(name).c_str(), wfc_table_path(n, name).c_str()) != 0) {
      wfc_log("Copy Error\n");
      rc = -1;
    }
  }
  for (const char* name : kPileMasters) hook_copy_file(master_path(name).c_str(), wfc_table_path(n, name).c_str());
  return rc;
}

std::vector<std::string> wfc_project_files(int16_t n) {
  define_all();
  std::vector<std::string> files;
  for (int id = 0; id < kWfcSlots; id++)
    if (wfc_paths_defined(id)) files.push_back(wfc_table_path(n, wfc_catalogue_name(static_cast<int16_t>(id))));
  for (const char* name : kPileMasters) files.push_back(wfc_table_path(n, name));
  return files;
}

namespace {
int copy_held(int16_t a, int16_t b);
}  // namespace

int wfc_copy_project(int16_t a, int16_t b) {
  const std::string folder = wfc_project_dir(b);
  // A row whose folder is a link to a folder elsewhere (another row's, one outside the data
  // folder) is not written through: its deletion takes the link alone, and a copy would replace
  // the files of the folder it leads to.
  struct stat st;
  if (lstat(plat::map_path(folder).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    wfc_tell(plat::sformat("zd%03d にコピーできません\nフォルダがリンクです\n%s", b, folder.c_str()));
    return -1;
  }
  // The project copied is read under its reader's lock, as a program that reads it: never while
  // a program writes it, which would leave the copy with tables half written.
  if (const std::string busy = wfc_lock_project_for_reading(a); !busy.empty()) {
    const std::string writer = wfc_journal_writer(a);
    wfc_tell(writer.empty() ? busy
                            : plat::sformat("この物件は他のプログラム（%s）が使用中です\n%s", writer.c_str(),
                                            wfc_project_dir(a).c_str()));
    return -1;
  }
  wfc_journal_recover(a);  // what a program ended before its commit left in a goes back first
  // A journal set aside leaves the tables as the run it covered, or a hand, left them: they are
  // not copied into a row that would then open with no word of it.
  if (const std::string aside = wfc_journal_set_aside(a); !aside.empty()) {
    wfc_unlock(WfcLock::project_read);
    wfc_tell(plat::sformat("zd%03d をコピーできません\n中断された書き込みの復旧記録を %s に退避しています\n%s", a,
                           aside.c_str(), wfc_project_dir(a).c_str()));
    return -1;
  }
  const int rc = copy_held(a, b);
  wfc_unlock(WfcLock::project_read);
  return rc;
}

namespace {

// wfc_copy_project, the source held.
int copy_held(int16_t a, int16_t b) {
  const std::string folder = wfc_project_dir(b);
  if (!plat::dir_exists(folder)) plat::make_dir(folder);
  // Into an empty row the copy is a creation until it stands, marked before anything else: a
  // program ended anywhere before leaves a folder that the next listing takes away, never a
  // project of some tables.
  const bool fresh = !wfc_project_holds_tables(b);
  if (fresh)
    if (FILE* f = plat::file_open(creation_mark(b), "w")) std::fclose(f);
  // b's staged files, and what a program ended before its commit left in b, are settled first,
  // as an opening settles them: they were made for the project there before, whose files the
  // copy's replace.
  wfc_stage_settle(folder);
  wfc_journal_recover(b);
  wfc_deletion_forget(b);
  // Every file is copied aside into the staging folder, and they replace b's files together
  // (wfc_stage_commit): a copy ended anywhere leaves b as it was, or the copy whole. A file that
  // a lacks goes from b with the others' moves (its staged removal), so that nothing of b's
  // earlier project stays among the copy's.
  int rc = wfc_stage_begin(folder) ? 0 : -1;
  const std::vector<std::string> from = wfc_project_files(a), to = wfc_project_files(b);
  const std::string staged = wfc_staging_dir(folder);
  for (size_t i = 0; i < from.size() && rc == 0; i++) {
    const std::string target = staged + "\\" + to[i].substr(last_component(to[i]));
    if (hook_copy_file(from[i].c_str(), target.c_str()) == 0) continue;
    struct stat st;
    if (lstat(plat::map_path(from[i]).c_str(), &st) != 0 && errno == ENOENT) {
      // Only b's own file of the name needs its removal staged (b is held meanwhile).
      if (lstat(plat::map_path(to[i]).c_str(), &st) == 0 && !stage_removal(target)) rc = -1;
    } else {
      rc = -1;  // a file that could not be copied: the copy is not made
    }
  }
  // The copied project is not a's, nor the one that marks or journals left in the row name.
  if (rc == 0) rc = wfc_stage_commit(folder, nullptr, true);
  if (rc != 0) {
    wfc_stage_settle(folder);  // the staged files go, unmarked; b stays as it was
    wfc_log("Copy Error\n");
    return -1;
  }
  if (fresh) wfc_creation_finished(b);
  return 0;
}

}  // namespace

bool wfc_creation_unfinished(int16_t n) { return plat::file_exists(creation_mark(n)); }

void wfc_creation_finished(int16_t n) { plat::delete_file(creation_mark(n)); }

namespace {

// The file in the data folder that marks project n's deletion as begun: beside the folder, so
// that it outlives the folder's last file and the folder itself.
std::string deletion_mark(int16_t n) { return plat::sformat("%sDELETING.%03d", wfc_state().datadir.c_str(), n); }

// Makes a mark file holding text (a write of the folder, counted as one), on the disk with its
// name under VERTA_SYNC=1 before anything relies on it; false (errno set, no mark left) when it
// cannot be.
bool write_mark(const std::string& path, const std::string& text) {
  if (!plat::fault_point(plat::FaultCall::write)) return false;
  FILE* f = plat::file_open(path, "wb");
  if (!f) return false;
  const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  if (std::fclose(f) != 0 || !written) {
    const int error = errno ? errno : ENOSPC;
    plat::delete_file(path);
    errno = error;
    return false;
  }
  if (plat::sync_file(path)) return true;
  const int error = errno;
  plat::delete_file(path);
  errno = error;
  return false;
}

// Makes a mark file holding the identity of the project folder it stands for (write_mark).
// False (EINVAL) when the project has no identity for it to carry.
bool make_mark(const std::string& path, const std::string& folder, const std::string& id_from = "") {
  const std::string text = folder_identity(folder, id_from);
  if (text.empty()) errno = EINVAL;
  return !text.empty() && write_mark(path, text);
}

}  // namespace

namespace {

// The files a deletion of project n removes one by one, in its order (the journal, the staging
// folder, the creation mark and the identity go after them).
std::vector<std::string> deletion_order(int16_t n) {
  std::vector<std::string> order;
  define_all();
  for (int id = 0; id < kWfcSlots; id++)
    if (wfc_paths_defined(id)) order.push_back(wfc_table_path(n, wfc_catalogue_name(static_cast<int16_t>(id))));
  for (const char* name : {"Error", "JERR", "CERR", "FTPMAS", "FTPMAS2", "FTPLST"}) order.push_back(wfc_table_path(n, name));
  order.push_back(plat::sformat("%szd%03d\\%s", wfc_state().datadir.c_str(), n, "CHECK.TXT"));
  return order;
}

bool exists_here(const std::string& winpath) {
  struct stat st;
  return lstat(plat::map_path(winpath).c_str(), &st) == 0;
}

// A deletion mark's text: the folder's name, "D" and the deletion's own identity (drawn into the
// folder's DELETE.ID just before the mark), then the project's identity when it has one; the
// deletion's progress line follows once it removes files.
std::string deletion_text(const std::string& folder, const uint64_t drawn[2]) {
  const WfcProjectId id = wfc_project_id(folder);
  return folder.substr(last_component(folder)) + "\nD" + wfc_project_id_text(drawn) + "\n" +
         (id.state == WfcProjectId::whole ? wfc_project_id_text(id.id) + "\n" : "");
}

// The lines of a mark's text, each without its line end; none when the text does not end a line.
std::vector<std::string> mark_lines(const std::string& text) {
  std::vector<std::string> lines;
  if (text.empty() || text.back() != '\n') return lines;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// Whether the lines are those of a deletion mark of an earlier release: the folder's name, its
// file number, and the project's identity when it had one.
bool earlier_deletion_mark(const std::vector<std::string>& lines, const std::string& name) {
  uint64_t id[2];
  return (lines.size() == 2 || (lines.size() == 3 && wfc_project_id_parse(lines[2], id))) && lines[0] == name &&
         !lines[1].empty() && lines[1].find_first_not_of("0123456789") == std::string::npos;
}

// What project n's deletion mark says of the folder there now: none (no mark, or one that never
// stood for a deletion: it goes); fits (the deletion is to be finished); changed (the folder is
// not as the deletion left it: what it holds then); earlier (a mark of an earlier release, which
// is never acted on); unconfirmed (the project's PROJECT.ID cannot be read); foreign (a link, a
// FIFO, a mark made by hand or for another project).
// Judged by the folder and its files, never by their times, rights or file numbers: the folder
// must hold the deletion's own identity, which no backup made before the mark holds (one put in
// the folder's place by a move or a copy), unless the deletion had removed it; and no file the
// deletion removed already (those before the one it was removing) may be back (a backup's files
// copied back into it). A whole copy of the data folder made after the mark holds both: the
// deletion goes on there.
enum class Deletion : int8_t { none, fits, changed, earlier, unconfirmed, foreign };
struct DeletionJudged {
  Deletion state = Deletion::none;
  std::string changed;
};

DeletionJudged judge_deletion(int16_t n) {
  DeletionJudged j;
  const std::string mark = deletion_mark(n), folder = wfc_project_dir(n);
  // Without a mark, a deletion's identity in the folder is that of one ended before its mark was
  // written: it never stood for anything, and it goes.
  const auto no_deletion = [&] {
    wfc_deletion_id_remove(folder);
    return j;
  };
  struct stat st;
  if (lstat(plat::map_path(mark).c_str(), &st) != 0) return no_deletion();
  if (S_ISREG(st.st_mode) && (!plat::dir_exists(folder) || st.st_size == 0)) {
    plat::delete_file(mark);  // the folder went: the deletion finished; empty: it never began
    return no_deletion();
  }
  j.state = Deletion::foreign;
  char text[128] = {};
  const int fd = open(plat::map_path(mark).c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return j;
  const bool plain = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size < static_cast<off_t>(sizeof text) &&
                     read(fd, text, sizeof text) == st.st_size;
  close(fd);
  if (!plain) return j;
  int progress = -1;
  const std::vector<std::string> lines =
      mark_lines(without_progress(std::string(text, static_cast<size_t>(st.st_size)), &progress));
  const std::string name = folder.substr(last_component(folder));
  uint64_t drawn[2] = {0, 0}, carried[2] = {0, 0};
  const bool ours = (lines.size() == 2 || (lines.size() == 3 && wfc_project_id_parse(lines[2], carried))) &&
                    lines[0] == name && lines[1].size() == 33 && lines[1][0] == 'D' &&
                    wfc_project_id_parse(lines[1].substr(1), drawn);
  if (!ours) {
    if (earlier_deletion_mark(lines, name)) j.state = Deletion::earlier;
    return j;
  }
  // Left for another project, or for the row's earlier one: never acted on.
  const WfcProjectId id = wfc_project_id_judged(folder);
  if ((lines.size() == 2 && id.state == WfcProjectId::whole) || wfc_project_id_fit(id, carried) == WfcIdFit::differs)
    return j;
  // A PROJECT.ID that cannot be read (the deletion removes it whole or not at all): whose
  // folder this is cannot be told.
  if (id.state == WfcProjectId::damaged) {
    j.state = Deletion::unconfirmed;
    return j;
  }
  j.state = Deletion::changed;
  const std::vector<std::string> order = deletion_order(n);
  const WfcProjectId here = wfc_deletion_id(folder);
  const bool same = here.state == WfcProjectId::whole && here.id[0] == drawn[0] && here.id[1] == drawn[1];
  const bool taken = here.state == WfcProjectId::none && progress > static_cast<int>(order.size());
  if (!same && !taken) {
    j.changed = name;
    return j;
  }
  // A file back: named in the folder that holds the deletion's identity, the folder itself named
  // where the deletion took that away too (another folder may have been put in its place).
  for (size_t k = 0; k < order.size() && static_cast<int>(k) < progress; k++)
    if (exists_here(order[k])) {
      j.changed = same ? order[k].substr(last_component(order[k])) : name;
      return j;
    }
  j.state = Deletion::fits;
  return j;
}

}  // namespace

bool wfc_deletion_unfinished(int16_t n) {
  const DeletionJudged j = judge_deletion(n);
  const std::string mark = deletion_mark(n), name = mark.substr(last_component(mark));
  switch (j.state) {
    case Deletion::fits: return true;
    case Deletion::changed: {
      // The folder is not as the deletion left it: its files stay, and the mark is kept aside,
      // beside any kept before.
      std::string aside = mark + ".OLD";
      for (int k = 2; k <= 99 && exists_here(aside); k++) aside = mark + plat::sformat(".OLD.%d", k);
      // A mark that cannot be moved aside stays, and the next listing finds the same file and
      // keeps the project again: the user is told that it stayed.
      const bool moved = !exists_here(aside) && plat::move_file(mark, aside);
      plat::sync_folder(wfc_state().datadir);
      wfc_tell(plat::sformat(moved ? "%s の後に %s が変更されています\n削除を続けず、%s として残します\n%s"
                                   : "%s の後に %s が変更されています\n削除を続けず、%s に移せないためそのまま残します\n%s",
                             name.c_str(), j.changed.c_str(), aside.substr(last_component(aside)).c_str(),
                             wfc_project_dir(n).c_str()));
      return false;
    }
    case Deletion::earlier: refuse(name, "以前の版の削除の印です");
      return false;
    case Deletion::unconfirmed: refuse(name, "この物件の印か PROJECT.ID で確かめられません");
      return false;
    case Deletion::foreign: refuse(name, "この物件の印ではありません");
      return false;
    case Deletion::none: return false;
  }
  return false;
}

bool wfc_rows_in_data_folder(std::bitset<1000>& rows) {
  rows.reset();
  std::vector<std::string> names;
  if (!plat::folder_names(wfc_state().datadir, names)) return false;
  // The number of a name that is prefix and three digits, without regard to case (as the
  // path mapping finds a name), or -1.
  const auto number = [](std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + 3) return -1;
    for (size_t i = 0; i < prefix.size(); i++)
      if (std::toupper(static_cast<unsigned char>(name[i])) != prefix[i]) return -1;
    int n = 0;
    for (const char c : name.substr(prefix.size())) {
      if (c < '0' || c > '9') return -1;
      n = n * 10 + (c - '0');
    }
    return n;
  };
  for (const std::string& name : names)
    for (const std::string_view prefix : {std::string_view("ZD"), std::string_view("DELETING.")})
      if (const int n = number(name, prefix); n >= 0) rows.set(static_cast<size_t>(n));
  return true;
}

void wfc_deletion_forget(int16_t n) { plat::delete_file(deletion_mark(n)); }

namespace {

// Deletes the files of folder n (its tables, side files, journal, staging folder and creation
// mark) under its removal lock, which it lets go, then the folder when nothing else is left in
// it. False when the deletions do not stand on the disk yet.
bool remove_project_files(int16_t n, bool marked) {
  const std::string folder = wfc_project_dir(n);
  // The deletion's progress goes into its mark before each file goes (see judge_deletion).
  const int mark = marked ? open(plat::map_path(deletion_mark(n)).c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1;
  off_t end = -1;
  if (mark >= 0) {
    char text[128] = {};
    const ssize_t got = read(mark, text, sizeof text);
    int ignored = -1;
    if (got > 0 && got < static_cast<ssize_t>(sizeof text))
      end = static_cast<off_t>(without_progress(std::string(text, static_cast<size_t>(got)), &ignored).size());
  }
  // False when the line could not be written: the mark says less than was done, a check of what
  // the folder holds that asks less.
  const auto progress = [&](size_t k) {
    if (end < 0) return false;
    const std::string line = plat::sformat("+%04d\n", static_cast<int>(k));
    return plat::call_pwrite(mark, line.data(), line.size(), end) == static_cast<ssize_t>(line.size());
  };
  const std::vector<std::string> order = deletion_order(n);
  for (size_t k = 0; k < order.size(); k++) {
    if (!exists_here(order[k])) continue;
    progress(k);
    plat::delete_file(order[k]);
  }
  progress(order.size());
  wfc_journal_discard(folder);  // no table is left to put back
  remove_staging(folder);
  plat::delete_file(creation_mark(n));
  wfc_project_id_remove(folder);
  // The deletion's identity goes last, once its mark says so: a mark that does not say so never
  // acts on a folder without it. Without a mark (a scratch folder) it goes too.
  if (end < 0 || progress(order.size() + 1)) wfc_deletion_id_remove(folder);
  if (mark >= 0) close(mark);
  wfc_unlock_for_removal(n);  // its file would keep the folder
  plat::remove_dir(folder);  // stays when other files remain
  return !(plat::dir_exists(folder) && !plat::sync_folder(folder)) && plat::sync_folder(wfc_state().datadir);
}

}  // namespace

int wfc_delete_project(int16_t n) {
  if (!wfc_lock_for_removal(n)) return 0;  // another program writes it
  const std::string folder = wfc_project_dir(n);
  // A project folder that is a link to a folder elsewhere: the link goes, in one step that
  // needs no mark, and the files it leads to stay where they are (they are that folder's).
  struct stat st;
  if (lstat(plat::map_path(folder).c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    wfc_unlock_for_removal(n);
    plat::delete_file(deletion_mark(n));
    if (plat::call_unlink(plat::map_path(folder).c_str()) != 0 && errno != ENOENT) {
      wfc_tell(plat::sformat("zd%03d を削除できません\n%s", n, wfc_write_reason(errno).c_str()));
      return -1;
    }
    plat::sync_folder(wfc_state().datadir);
    return 0;
  }
  // The mark comes first: a program ended anywhere below leaves a project that the next
  // listing deletes, never one half deleted. One that fits already is an earlier deletion's,
  // found unfinished.
  // A fresh mark names a fresh identity of the deletion, drawn into the folder first.
  const bool marked = plat::dir_exists(folder) && judge_deletion(n).state == Deletion::fits;
  uint64_t drawn[2] = {0, 0};
  if (plat::dir_exists(folder) && !marked &&
      !(wfc_deletion_id_draw(folder, drawn) && write_mark(deletion_mark(n), deletion_text(folder, drawn)))) {
    const int error = errno ? errno : EIO;
    wfc_deletion_id_remove(folder);
    wfc_unlock_for_removal(n);
    // Nothing deleted: the project stays whole, and the user is told so.
    wfc_tell(plat::sformat("zd%03d を削除できません\n%s", n, wfc_write_reason(error).c_str()));
    return -1;
  }
  // The mark goes only once the deletions stand on the disk; otherwise the next listing
  // finishes them.
  if (remove_project_files(n, true)) plat::delete_file(deletion_mark(n));
  return 0;
}

void wfc_empty_scratch(int16_t n) {
  if (!wfc_lock_for_removal(n)) return;
  struct stat st;
  const std::string folder = plat::map_path(wfc_project_dir(n));
  if (lstat(folder.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {  // as wfc_delete_project: the link alone goes
    wfc_unlock_for_removal(n);
    plat::call_unlink(folder.c_str());
    return;
  }
  remove_project_files(n, false);
}

std::string wfc_staging_dir(const std::string& folder) { return folder + "\\STAGED"; }

bool wfc_stage_begin(const std::string& folder) {
  wfc_stage_settle(folder);
  // A staging folder that settling refused (a link, or files not of this project) is never
  // written into: its files would land where it leads.
  const std::string staged = wfc_staging_dir(folder);
  struct stat st;
  return plat::make_dir(folder) && plat::make_dir(staged) && lstat(plat::map_path(staged).c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode) && plat::list_dir(staged).empty();
}

int wfc_stage_commit(const std::string& folder, std::string* failed, bool fresh_identity) {
  wfc_commit();  // this program's own writes stand first
  const std::string staged = wfc_staging_dir(folder);
  // A staged file that could not take its place (a folder of its name there) stops the
  // replacement before it begins.
  for (const plat::DirEntry& e : plat::list_dir(staged))
    if (e.is_dir || plat::dir_exists(folder + "\\" + e.name)) {
      if (failed) *failed = e.name;
      return -1;
    }
  // Under VERTA_SYNC=1 every staged file and their names stand on the disk before the mark
  // that moves them in; a wait that fails stops the replacement before it begins.
  for (const plat::DirEntry& e : plat::list_dir(staged))
    if (!plat::sync_file(staged + "\\" + e.name)) return -1;
  if (!staging_sound(folder)) return -1;
  // A fresh identity is staged with the files and lands with them: a replacement ended before
  // its mark leaves the project as it was, its identity too.
  // So is one for a project that has none (an archive or a project of an earlier release) or
  // whose PROJECT.ID cannot be read: the mark carries it, and a mark is taken by nothing else.
  const std::string staged_id = staged + "\\" + kProjectIdFile;
  if ((fresh_identity || wfc_project_id(staged_identity_from(folder)).state != WfcProjectId::whole) &&
      !wfc_project_id_renew(staged)) {
    plat::delete_file(staged_id);
    return -1;
  }
  if (!make_mark(staging_mark(folder), folder, staged_identity_from(folder))) return -1;
  return finish_staged(folder) ? 0 : -1;
}

void wfc_stage_settle(const std::string& folder) {
  const std::string staged = wfc_staging_dir(folder);
  if (!plat::dir_exists(staged)) return;
  if (mark_state(staging_mark(folder), folder, staged_identity_from(folder)) != Mark::none)
    finish_staged(folder);
  else
    remove_staging(folder);
}

int wfc_make_standard() {
  if (!storage_hooks().ask("この物件のマスターを標準マスターにしていいですか？")) return 0;
  wfc_close_all();
  define_all();
  int rc = 0;
  int16_t project = wfc_state().project;
  for (int id = 0; id < kWfcSlots; id++) {
    if (!wfc_paths_defined(id)) continue;
    const char* name = wfc_catalogue_name(static_cast<int16_t>(id));
    if (name[0] != 'M' && name[0] != 'm') continue;
    if (hook_copy_file(wfc_table_path(project, name).c_str(), master_path(name).c_str()) != 0) {
      wfc_log("Copy Error\n");
      rc = -1;
    }
  }
  return rc;
}

int wfc_archive(int mode, int16_t n) {
  const StorageHooks& hooks = storage_hooks();
  WfcState& s = wfc_state();
  char chosen[kStoragePathBuffer] = {};
  if (mode == 0) {
    wfc_close_all();
    if (!hooks.ask("保存する場所を指定してください\nフロッピーの場合は１枚目を入れてください")) return -1;
    if (!hooks.file_dialog(0, "保存先データ(ODRIX.WBD) ", chosen, "ODRIX.WBD")) return -1;
    chosen[kStoragePathBuffer - 1] = 0;
    // The archive goes into the folder of the chosen file, whatever the file is called.
    std::string folder = parent_folder(chosen);
    if (folder.empty()) return -1;
    std::string target = plat::sformat("%s\\zd%03d", folder.c_str(), n);
    std::string source = wfc_project_dir(n);
    return hook_copy_folder(1, s.slots, source.c_str(), target.c_str()) == 0 ? 0 : -1;
  }
  if (mode == 1) {
    wfc_close_all();
    std::string target = wfc_project_dir(n);
    if (!hooks.file_dialog(0, "復元元データ(ODRIX.WBD) ", chosen, "ODRIX.WBD")) return -1;
    chosen[kStoragePathBuffer - 1] = 0;
    // The size list lies in the archive folder itself, a project folder "zdNNN".
    std::string source = parent_folder(chosen);
    if (!is_project_folder(source)) return -1;
    // What a program ended before its commit left goes back first: the restore replaces the
    // archive's tables only, and the journal would later put back older bytes over them.
    wfc_journal_recover(n);
    wfc_deletion_forget(n);  // a mark left by a deletion of the row's earlier project
    return hook_copy_folder(0, s.slots, source.c_str(), target.c_str()) == 0 ? 0 : -1;
  }
  return 0;
}

namespace {
pid_t g_pid = 0;
void forget_pid() { g_pid = 0; }
}  // namespace

pid_t wfc_own_pid() {
  static const bool registered = [] {
    pthread_atfork(nullptr, nullptr, forget_pid);
    return true;
  }();
  (void)registered;
  if (g_pid == 0) g_pid = getpid();
  return g_pid;
}

namespace {

constexpr size_t kLogHold = 64 * 1024;  // bytes of lines held before they are written

// The run log of this program: opened once, written in blocks.
struct RunLog {
  std::string path;     // the Windows path it was opened under
  FILE* file = nullptr;
  std::string held;     // lines not yet written
  pid_t owner = 0;      // the process that opened it (a forked copy writes nothing)
  // Read by the signal handler: the log's descriptor (-1 while none is open) and the bytes of
  // held already written (a write interrupted by a signal is not repeated).
  volatile sig_atomic_t fd = -1;
  volatile size_t written = 0;
  // What the path was made of: a line whose drive, folder and log name are these goes to
  // the same path without building it again (a run writes tens of thousands of lines).
  std::string drive, folder;
  const char* log_name = nullptr;
};

RunLog& run_log() {
  // Never destroyed: the exit handlers that end a run (its last commit, which may put the tables
  // back and say so) write to the log after the program's static objects are gone.
  static RunLog* log = new RunLog;
  return *log;
}

void flush_before_start() { wfc_log_flush(); }
void close_at_exit() { wfc_log_close(); }

// Writes held bytes from `written` on; false when the file takes no more. Safe in a signal
// handler: write(2) only, and the held block does not move while lines are added (its room
// is kept, see hold_room).
bool write_held(RunLog& log) {
  const char* data = log.held.data();
  const size_t size = log.held.size();
  while (log.written < size) {
    const ssize_t w = plat::call_write(log.fd, data + log.written, size - log.written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    log.written = log.written + static_cast<size_t>(w);
  }
  return true;
}

// Room for the lines held between two writes, so that adding a line never moves the block
// that a signal handler may be reading.
void hold_room(RunLog& log) { log.held.reserve(2 * kLogHold); }

// The signals that end the program with lines still held: the lines reach the file first,
// then the action that was in force runs (a fault repeats on return, a raised signal is
// delivered again once the handler returns).
constexpr int kEndingSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM};
struct sigaction g_previous[std::size(kEndingSignals)];

void write_held_on_signal(int sig, siginfo_t* info, void*) {
  const int saved = errno;
  RunLog& log = run_log();
  if (log.fd >= 0 && log.owner == getpid()) write_held(log);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i)
    if (kEndingSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
  // A fault comes again when the handler returns, to the action now in force; a signal that
  // was sent is sent again, and delivered once the handler has returned.
  if (!info || info->si_code <= 0) raise(sig);
  errno = saved;
}

// A file grown past the size limit: the write fails with EFBIG and the program reports it as
// a failed write, rather than ending at once with nothing said.
void file_too_large(int) {}

}  // namespace

void wfc_catch_signals() {
  static bool caught = false;
  if (caught) return;
  caught = true;
  struct sigaction sa = {};
  sa.sa_sigaction = write_held_on_signal;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) sigaction(kEndingSignals[i], &sa, &g_previous[i]);
  struct sigaction xfsz = {};
  xfsz.sa_handler = file_too_large;
  sigemptyset(&xfsz.sa_mask);
  struct sigaction before = {};
  sigaction(SIGXFSZ, nullptr, &before);
  if (before.sa_handler == SIG_DFL) sigaction(SIGXFSZ, &xfsz, nullptr);
}

namespace {

// Whether the run log open now is the one of the current drive, folder and log name.
bool same_log(const RunLog& log, const WfcState& s) {
  return log.log_name == s.log_name && log.drive == s.drive && log.folder == s.folder;
}

void note_inputs(RunLog& log, const WfcState& s) {
  log.drive = s.drive;
  log.folder = s.folder;
  log.log_name = s.log_name;
}

}  // namespace

void wfc_log_flush() {
  RunLog& log = run_log();
  if (!log.file || log.held.empty() || log.owner != wfc_own_pid()) return;
  write_held(log);  // what the file does not take is let go, as a full disk would lose it
  log.held.clear();
  log.written = 0;
}

void wfc_log_close() {
  RunLog& log = run_log();
  wfc_log_flush();
  log.fd = -1;
  if (log.file && log.owner == wfc_own_pid()) fclose(log.file);
  log.file = nullptr;
  log.held.clear();
  log.written = 0;
  log.path.clear();
}

int wfc_log(const char* text) {
  const WfcState& s = wfc_state();
  RunLog& log = run_log();
  if (log.file && !(log.owner == wfc_own_pid() && same_log(log, s))) {
    if (log.owner != wfc_own_pid() || log.path != install_path(s.log_name))
      wfc_log_close();
    else
      note_inputs(log, s);  // the same path, made of other values
  }
  if (text) {
    storage_hooks().trace(text);
    if (!log.file) {
      std::string path = install_path(s.log_name);
      // Binary: the held lines are written by their bytes (see write_held), each line end
      // already CR LF as a text file of this system has it.
      log.file = plat::file_open(path, "ab");
      if (!log.file) return -1;
      log.path = path;
      note_inputs(log, s);
      log.owner = wfc_own_pid();
      hold_room(log);
      log.written = 0;
      log.fd = fileno(log.file);
      static const bool registered = [] {
        std::atexit(close_at_exit);
        plat::add_before_start(flush_before_start);
        wfc_catch_signals();
        return true;
      }();
      (void)registered;
    }
    // "(project) text"
    char number[16];
    const auto [end, ec] = std::to_chars(number, number + sizeof number, static_cast<int>(s.project));
    (void)ec;
    log.held += '(';
    log.held.append(number, end);
    log.held += ") ";
    // Each line end becomes CR LF; the text between goes in whole.
    for (const char* p = text; *p;) {
      const char* end = std::strchr(p, '\n');
      if (!end) {
        log.held.append(p);
        break;
      }
      log.held.append(p, end);
      log.held += "\r\n";
      p = end + 1;
    }
    if (log.held.size() >= kLogHold) wfc_log_flush();
    return 0;
  }
  std::string path = install_path(s.log_name);
  wfc_log_close();
  if (FILE* f = plat::file_open(path, "w")) {
    fprintf(f, "Execute Compulate Number(%d)\n", s.project);
    fclose(f);
  }
  return 0;
}

int wfc_logf(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  std::string text = plat::vsformat(format, ap);
  va_end(ap);
  return wfc_log(text.c_str());
}

namespace {

// The error list as the run found it, kept when the run first changes it since the last commit:
// a run whose writes are put back through the journal leaves the list that goes with the tables
// it leaves, not the lines of the failed run (the run log and the box tell the failure).
struct KeptErrors {
  bool kept = false;
  pid_t owner = 0;
  std::string path;  // the Windows path
  bool existed = false;
  bool left = false;  // no plain file that could be read: never written or removed here
  std::string bytes;
};

KeptErrors& kept_errors() {
  static KeptErrors* k = new KeptErrors;  // never destroyed, as the run log
  return *k;
}

void keep_errors(const std::string& path) {
  KeptErrors& k = kept_errors();
  if (k.kept && k.owner == wfc_own_pid() && k.path == path) return;
  k = KeptErrors{};
  k.kept = true;
  k.owner = wfc_own_pid();
  k.path = path;
  struct stat st;
  if (lstat(plat::map_path(path).c_str(), &st) != 0) {
    k.left = errno != ENOENT;
    return;
  }
  k.existed = true;
  FILE* f = S_ISREG(st.st_mode) ? plat::file_open_plain(path, "rb") : nullptr;
  if (!f) {
    k.left = true;
    return;
  }
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) k.bytes.append(buffer, n);
  k.left = std::ferror(f) != 0;
  std::fclose(f);
}

}  // namespace

void wfc_errors_settle(bool put_back) {
  KeptErrors& k = kept_errors();
  if (put_back && k.kept && !k.left && k.owner == wfc_own_pid()) {
    const std::string native = plat::map_path(k.path);
    struct stat st;
    if (!k.existed) {
      if (lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode)) plat::call_unlink(native.c_str());
    } else if (FILE* f = plat::file_open_plain(k.path, "wb")) {
      if (std::fwrite(k.bytes.data(), 1, k.bytes.size(), f) != k.bytes.size()) {
        // left as far as it went; the run log names the failed run
      }
      std::fclose(f);
    }
  }
  k = KeptErrors{};
}

int wfc_clear_errors() {
  const WfcState& s = wfc_state();
  std::string path = wfc_table_path(s.project, s.error_name);
  keep_errors(path);
  if (!plat::delete_file(path)) {
    int e = errno;
    wfc_logf("filename=[%s] errno=[%d]\n", path.c_str(), e);
  }
  return 0;
}

const char* wfc_error_message(int code) {
  for (const ErrorText& e : kErrorTexts)
    if (e.code == code) return e.text;
  return "";
}

int wfc_error(int16_t code, int16_t x, int16_t y, int16_t storey) {
  const WfcState& s = wfc_state();
  keep_errors(wfc_table_path(s.project, s.error_name));
  FILE* f = plat::file_open(wfc_table_path(s.project, s.error_name), "a");
  if (!f) {
    wfc_log("wer file open error\n");
    return -1;
  }
  std::string location = error_location(code, x, y, storey);
  fprintf(f, "%d %s\t%s\n", code, wfc_error_message(code), location.c_str());
  fclose(f);
  wfc_logf("ERROR....(%d)\n", code);
  return 0;
}
