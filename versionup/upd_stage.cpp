// The version-up's files moved in together under a mark.
#include "versionup/upd_stage.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "versionup/upd_paths.h"
#include "versionup/upd_services.h"

namespace {

struct Move {
  std::string dest_dir, tmp_name, dst_name;
};

struct Stage {
  bool active = false;
  std::string install_dir;
  std::vector<Move> moves;
};
Stage g_stage;

// A field of the mark's lines: none may hold the separators of its lines.
bool plain_field(const std::string& s) { return !s.empty() && s.find_first_of("\t\r\n") == std::string::npos; }

// Whether a move read from a mark may be made: the copy has a temporary copy's name and both
// files lie inside the installation folder.
bool usable(const std::string& install_dir, const Move& m) {
  return plat::name_matches(kUpdTempPattern, m.tmp_name) && !upd_unusable_file_name(m.tmp_name) &&
         !upd_unusable_file_name(m.dst_name) && upd_inside(install_dir, upd_join(m.dest_dir, m.dst_name)) &&
         upd_inside(install_dir, upd_join(m.dest_dir, m.tmp_name));
}

// The folders of the moves, each once.
std::vector<std::string> folders_of(const std::vector<Move>& moves) {
  std::vector<std::string> folders;
  for (const Move& m : moves) {
    bool listed = false;
    for (const std::string& f : folders) listed = listed || f == m.dest_dir;
    if (!listed) folders.push_back(m.dest_dir);
  }
  return folders;
}

// Makes the moves (a copy already moved, by a run ended meanwhile, is passed over), then waits
// for their folders to stand on the disk and removes the mark; false when a move or a wait
// failed (the mark then stays for the next run).
bool upd_stage_finish(const std::string& install_dir, const std::vector<Move>& moves) {
  bool ok = true;
  for (const Move& m : moves) {
    const std::string from = upd_join(m.dest_dir, m.tmp_name);
    if (plat::file_exists(from) && !plat::move_file(from, upd_join(m.dest_dir, m.dst_name))) ok = false;
  }
  for (const std::string& f : folders_of(moves)) ok = plat::sync_folder(f) && ok;
  if (!ok) return false;
  plat::delete_file(upd_join(install_dir, kUpdMark));
  return true;
}

}  // namespace

void upd_stage_open(const std::string& install_dir) {
  upd_stage_drop();
  g_stage.active = true;
  g_stage.install_dir = install_dir;
}

bool upd_stage_active() { return g_stage.active; }

bool upd_stage_add(const std::string& dest_dir, const std::string& tmp_name, const std::string& dst_name) {
  if (!g_stage.active || !plain_field(dest_dir) || !plain_field(tmp_name) || !plain_field(dst_name)) return false;
  g_stage.moves.push_back({dest_dir, tmp_name, dst_name});
  return true;
}

void upd_stage_drop() {
  for (const Move& m : g_stage.moves) plat::delete_file(upd_join(m.dest_dir, m.tmp_name));
  g_stage = Stage{};
}

bool upd_stage_commit() {
  if (!g_stage.active) return true;
  if (g_stage.moves.empty()) {
    g_stage = Stage{};
    return true;
  }
  const std::string& install_dir = g_stage.install_dir;
  const std::string mark = upd_join(install_dir, kUpdMark), temp = upd_join(install_dir, kUpdMarkTemp);
  // Every copy, with its name, stands on the disk before the mark that moves it in (the copies'
  // data waited for as they were made); then the mark, whole, with its name.
  bool ok = true;
  for (const std::string& f : folders_of(g_stage.moves)) ok = ok && plat::sync_folder(f);
  std::string text;
  for (const Move& m : g_stage.moves) text += m.dest_dir + "\t" + m.tmp_name + "\t" + m.dst_name + "\n";
  FILE* f = ok ? plat::file_open(temp, "wb") : nullptr;
  if (f) {
    ok = plat::fault_point(plat::FaultCall::write) && std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = std::fclose(f) == 0 && ok;
    ok = ok && plat::sync_file(temp) && plat::move_file(temp, mark) && plat::sync_folder(install_dir);
  } else {
    ok = false;
  }
  if (!ok) {
    // No mark stands: the installation stays as it was.
    plat::delete_file(mark);
    plat::delete_file(temp);
    upd_stage_drop();
    return false;
  }
  const std::vector<Move> moves = std::move(g_stage.moves);
  g_stage = Stage{};
  return upd_stage_finish(install_dir, moves);
}

void upd_stage_settle(const std::string& install_dir) {
  const std::string mark = upd_join(install_dir, kUpdMark);
  if (!plat::file_exists(mark)) return;
  FILE* f = plat::file_open(mark, "rb");
  if (!f) return;
  std::string text;
  char piece[4096];
  for (size_t got; (got = std::fread(piece, 1, sizeof piece, f)) > 0 && text.size() < (1u << 20);) text.append(piece, got);
  std::fclose(f);
  std::vector<Move> moves;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    Move m{line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)};
    if (usable(install_dir, m)) moves.push_back(m);
  }
  upd_stage_finish(install_dir, moves);
}
