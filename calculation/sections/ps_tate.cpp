// Vertical shear reinforcement of walls.
#include "calculation/sections/ps_tate.h"

#include <algorithm>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/sections/ps_walls.h"
#include "calculation/sections/ps_yoko.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mlwll.h"
#include "common/tables/wk_elm.h"

namespace {

constexpr int32_t kLongWall = 2000;  // mm: longer walls get no record
// Start value for the number of the last wall element counted, before any piece has been met.
constexpr int32_t kNoElement = 99999;

PsTateState g_tate;

// The pointers are cleared so that a second call does not free the same blocks again. The record
// counts keep their values, so ps_tate_element() needs a new ps_tate_read() after this.
void free_arrays() {
  iifree(g_tate.yoko);
  iifree(g_tate.wspx);
  iifree(g_tate.wspy);
  g_tate.yoko = nullptr;
  g_tate.wspx = nullptr;
  g_tate.wspy = nullptr;
}

// A later table can fail after earlier ones were read, so their blocks are released here. The
// result is the -1 of ps::report().
int fail(const char* text) {
  free_arrays();
  return ps::report(text);
}

// The first `want` records of table id into a new block; false when the block cannot be had.
template <typename T>
bool read_first(int16_t id, int32_t want, T*& out, int32_t& held) {
  out = nullptr;
  held = 0;
  // An empty table is no failure; the caller sees it as 0 records held.
  if (want <= 0) return true;
  out = static_cast<T*>(iimalloc(static_cast<size_t>(want) * sizeof(T)));
  if (!out) return false;
  const int32_t have = std::min(want, wfc_rcnt(id));
  // A failed read also leaves held at 0, so the range checks in ps_tate_element() treat it like an
  // empty table.
  if (have > 0 && wfc_read(id, 0, have, out) != -1) held = have;
  return true;
}

// last and out are the caller's, so both run on across directions and storeys.
void walk(int s, int d, int r, int32_t& last, int32_t& out) {
  int line = -1, position = 0;
  ps::each_wall_piece(s, d, [&](int g, const IdSeg& cell, const ElmPiece& p) {
    if (g != line) line = g, position = 0;
    if (p.WK_REC == last) return true;  // a wall element counts at its first piece
    // Counted before the length is checked: if the second of three walls is too long, the records
    // carry positions 1 and 3.
    ++position;
    last = p.WK_REC;
    Mlwll master{};
    KwTate record{};
    if (ps_tate_element(p.WK_REC, ps::piece_master(p, cell, master), position, r, g, record, d) == 0)
      wfc_writ(F_KW_TATE, out++, 1, &record);
    return true;
  });
}

}  // namespace

PsTateState& ps_tate_state() { return g_tate; }

void ps_tate_reset() {
  free_arrays();
  g_tate = PsTateState{};
}

int ps_tate_main() {
  if (ps_tate_read() != 0) return -1;
  ps_tate_calc();
  ps_tate_log();
  return 0;
}

int ps_tate_read() {
  PsTateState& st = g_tate;
  free_arrays();
  // Cleared before anything can fail, so a stopped step leaves no old records.
  wfc_del(F_KW_TATE);
  wfc_log("縦方向せん断補強筋\n");
  const int32_t n = calc_model().storey_counts[0] + calc_model().storey_counts[1];
  if (!read_first(F_KW_YOKO, n, st.yoko, st.storeys)) return fail("===== (YOKO) Malloc Error! =====");
  if (!read_first(F_WSPX, wfc_rcnt(F_WSPX), st.wspx, st.nx_lines)) return fail("===== (XSPN) Malloc Error! =====");
  if (!read_first(F_WSPY, wfc_rcnt(F_WSPY), st.wspy, st.ny_lines)) return fail("===== (YSPN) Malloc Error! =====");
  return 0;
}

int ps_tate_calc() {
  const int top = calc_model().storey_counts[0] + calc_model().storey_counts[1];
  int32_t last = kNoElement, out = 0;
  int r = 0;
  for (int s = top; s >= 1; --s) {
    if (ps::storey_id(s) == ps::storey_id(s - 1)) continue;  // the storey is written at its lowest grid storey
    walk(s, 0, r, last, out);
    walk(s, 1, r, last, out);
    // Advances just for storeys that are walked, so r stays the KW_YOKO row, counted from the top.
    // With ids 0, 1, 1, 2 from the bottom, storey 3 takes row 0, storey 2 is skipped and storey 1
    // takes row 1.
    ++r;
  }
  return 0;
}

int ps_tate_element(int32_t number, int32_t master, int position, int r, int g, KwTate& record, int d) {
  const PsTateState& st = g_tate;
  WkElm wall{};
  if (number < 0 || number >= wfc_rcnt(F_WK_ELM) || wfc_read(F_WK_ELM, number, 1, &wall) == -1) return -1;
  if (wall.l > kLongWall) return -1;
  Mlwll m{};
  int16_t type = 0;
  if (ps_wall_master(master, m)) {
    type = m.arrangement;
    record.d[0] = m.bar[0];
    record.d[1] = m.bar[1];
  }
  record.iti = static_cast<int16_t>(position);
  float ps = 0.0f;
  if (r >= 0 && r < st.storeys) {
    std::memcpy(record.name, st.yoko[r].name, sizeof record.name);
    ps = st.yoko[r].ps[d];
  }
  record.t = static_cast<float>(wall.t / 10.0);
  record.l = static_cast<float>(wall.l / 10.0);
  record.hoko = static_cast<int8_t>(d);
  const Wsp* lines = d == 0 ? st.wspy : st.wspx;
  const int32_t held = d == 0 ? st.ny_lines : st.nx_lines;
  // A name that fills the whole field is copied without a terminating zero.
  if (g >= 0 && g < held) std::memcpy(record.tname, lines[g].line_name, strnlen(lines[g].line_name, sizeof record.tname));
  // ps is a percentage: 18 cm * 150 cm * 0.25 / 100 = 6.75 cm2.
  record.aw = static_cast<float>(record.t * record.l * ps / 100.0);
  const double a = ps_bar_area_pair(record.d[0], record.d[1]);
  // Rounds up: 6.75 / 1.25 = 5.4 gives 6, but an excess below 0.001 of a bar is dropped.
  int n = static_cast<int>(record.aw / a + 0.999);
  // Arrangements above 1 need an even number of bars, so 5 becomes 6.
  if (type > 1 && n % 2 != 0) ++n;
  record.n = static_cast<int16_t>(n);
  return 0;
}

double ps_bar_area_pair(int16_t first, int16_t second) {
  if (first != 0 && second != 0) return (ps_bar_area(first) + ps_bar_area(second)) / 2;
  return ps_bar_area(first != 0 ? first : second);
}

int ps_tate_log() {
  free_arrays();
  return 0;
}
