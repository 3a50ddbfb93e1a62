// Pieces matched between levels.
#include "recognition/wal_levels.h"

#include <algorithm>
#include <vector>

#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "recognition/auto_elements.h"
#include "recognition/auto_run.h"
#include "recognition/wal_main.h"
#include "recognition/wal_quantities.h"

namespace {

// Fits the pieces of one level to those of the next. wal_fg_pieces reads the element above and
// recuts the foundation girder below it into matching columns and girders. wal_column_runs looks
// downward instead: it marks the wall columns of both levels in a byte map, cuts each column into
// stretches with and without a column beneath, and hands them to wal_column_run_split. Results
// over the fixed limits are logged and the pieces concerned stay uncut.
constexpr uint32_t kFoundationColumn = piece_flag::foundation_girder | piece_flag::wall_column;
constexpr uint32_t kFoundationGap = piece_flag::foundation_girder | piece_flag::girder;
constexpr uint8_t kBelow = 0x1, kHere = 0x2;

struct NewPiece {
  uint32_t P;
  int32_t MP, EP;
};

bool ends_with_column(const WlElm& e) {
  return e.N > 0 && (e.ELM[std::min<int>(e.N, kWlElmPieces) - 1].P & piece_flag::wall_column);
}

}  // namespace

int wal_fg_pieces(int16_t x, int16_t y, int16_t z, int direction) {
  WlElm& E = *ELMI(x, y, z);
  if (!(E.ELM[0].P & piece_flag::foundation_girder)) return 0;
  const int16_t up = static_cast<int16_t>(z + 1);
  const WlElm& U = *ELMI(x, y, up);
  const int un = std::min<int>(U.N, kWlElmPieces);
  if (un == 0) {
    // With no piece above there is nothing to follow, so the girder stays whole and only gains the
    // girder bit.
    E.ELM[0].P |= piece_flag::girder;
    return 0;
  }
  // The elements two cells back and on along the line, one level up.
  const auto beside = [&](int step) -> const WlElm* {
    const int bx = direction == 0 ? x + step : x, by = direction == 0 ? y : y + step;
    if (bx < 0 || by < 0 || bx >= auto_nx() || by >= auto_ny()) return nullptr;
    return ELMI(static_cast<int16_t>(bx), static_cast<int16_t>(by), up);
  };
  // The new pieces are collected here first, and gaps between upper pieces count as girder. Upper
  // columns at 0 to 600 and 5400 to 6000 give a column, a girder from 600 to 5400 and a column.
  std::vector<NewPiece> made;
  for (int k = 0; k < un; ++k) {
    const ElmPiece& u = U.ELM[k];
    const int32_t g = k == 0 ? 0 : U.ELM[k - 1].EP;
    if (g < u.MP) {
      const WlElm* back = beside(-2);
      const bool slant_start = U.PT[0][0] < U.PT[3][0] && back && ends_with_column(*back);
      if (!slant_start) made.push_back({kFoundationGap, g, u.MP});
    }
    const uint32_t kind = (u.P & piece_flag::wall_column) ? kFoundationColumn : kFoundationGap;
    made.push_back({kind, std::max(u.MP, 0), u.EP});
  }
  const int32_t end = U.ELM[un - 1].EP;
  // The rest after the last upper piece becomes a girder, unless the upper element's top ends
  // short of its bottom and the next element starts with a wall column; then the last new piece is
  // stretched to the end. made is not empty here, since each upper piece has added an entry.
  if (end < U.PT[1][0]) {
    const WlElm* on = beside(2);
    if (U.PT[2][0] < U.PT[1][0] && on && on->N > 0 && (on->ELM[0].P & piece_flag::wall_column))
      made.back().EP = U.PT[1][0];
    else
      made.push_back({kFoundationGap, end, U.PT[1][0]});
  }
  // This test stands before the first write to E, so a refused rebuild leaves the old girder as it
  // was.
  if (made.size() > static_cast<size_t>(kWlElmPieces)) {
    wfc_logf("wal_fg_pieces() too many pieces (%d,%d,%d)\n", x, y, z);
    return 0;
  }
  ElmPiece& first = E.ELM[0];
  const int16_t d = first.LST, e = first.OT[1], f = first.OT[2];
  // The loop below ORs the new kind into P and keeps the bits already there, so the cantilever
  // bits have to be cleared beforehand.
  first.P &= ~(piece_flag::cantilever_i | piece_flag::cantilever_j);
  E.N = 0;
  for (const NewPiece& n : made) {
    ElmPiece& p = E.ELM[E.N++];
    p.P |= n.P;
    p.MP = n.MP;
    p.EP = n.EP;
    p.OT[0] = static_cast<int16_t>(n.EP - n.MP);
    p.OT[1] = e;
    p.OT[2] = f;
    p.LST = d;
  }
  return 0;
}

int wal_column_runs_all() {
  if (wal_jis_k().col_run_sw != 2) return 0;  // also when the settings have no record
  const int nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  // Levels are taken upward, so from level 3 on the element read as the one below has already had
  // its own turn, unless it was skipped.
  auto each = [nz](int16_t x, int16_t y) {
    for (int16_t z = 2; z < nz; ++z)
      if (!(ELMI(x, y, static_cast<int16_t>(z - 1))->ELM[0].P & piece_flag::foundation_girder))
        wal_column_runs(x, y, z);
  };
  for (int16_t y = 1; y < ny - 1; y += 2)
    for (int16_t x = 2; x < nx - 2; x += 2) each(x, y);
  for (int16_t x = 1; x < nx - 1; x += 2)
    for (int16_t y = 2; y < ny - 2; y += 2) each(x, y);
  return 0;
}

int wal_column_runs(int16_t x, int16_t y, int16_t z) {
  const WlElm& E = *ELMI(x, y, z);
  const WlElm& B = *ELMI(x, y, static_cast<int16_t>(z - 1));
  const int n = std::min<int>(E.N, kWlElmPieces);
  const bool any = std::any_of(E.ELM, E.ELM + n, [](const ElmPiece& p) { return p.P & piece_flag::wall_column; });
  if (!any) return 0;
  const int32_t length = E.PT[1][0];
  auto* map = static_cast<uint8_t*>(iimalloc(length > 0 ? static_cast<size_t>(length) : 0));
  if (!map) {
    auto_init_error("壁自動(4) Malloc Error!");
    return -1;
  }
  // A column reaching beyond the element is clipped to the map.
  auto mark = [&](const ElmPiece& p, uint8_t bit) {
    for (int32_t u = std::max(p.MP, 0); u < p.MP + p.OT[0] && u < length; ++u) map[u] |= bit;
  };
  for (int i = 0; i < std::min<int>(B.N, kWlElmPieces); ++i)
    if (B.ELM[i].P & piece_flag::wall_column) mark(B.ELM[i], kBelow);
  // Position and width are copied out, so the loop over the columns does not depend on piece
  // indices while wal_column_run_split is being called.
  struct Column {
    int32_t mp, width;
  };
  std::vector<Column> columns;
  for (int i = 0; i < n; ++i)
    if (E.ELM[i].P & piece_flag::wall_column) {
      mark(E.ELM[i], kHere);
      columns.push_back({E.ELM[i].MP, E.ELM[i].OT[0]});
    }
  if (columns.size() > static_cast<size_t>(kWalMapColumns)) {
    wfc_logf("wal_column_runs() too many wall columns (%d,%d,%d)\n", x, y, z);
    iifree(map);
    return 0;
  }
  // Kind 1 is a stretch over a column below, kind 2 one without. A column from 0 to 1000 over one
  // from 0 to 600 gives the runs {1, 600, 0} and {2, 400, 600}, each as kind, length and start.
  for (const Column& c : columns) {
    WalColumnRuns runs;
    bool over = false;
    int kind = 0;
    int32_t start = 0;
    const int32_t last = std::min(c.mp + c.width, length) - 1;
    for (int32_t u = std::max(c.mp, 0); u <= last && !over; ++u) {
      const int k = map[u] == (kBelow | kHere) ? 1 : 2;
      if (kind != 0 && k != kind) {
        if (runs.m == kWalColumnRuns) {
          over = true;
          break;
        }
        runs.run[runs.m++] = {kind, u - start, start};
        start = u;
      }
      if (kind == 0) start = u;
      kind = k;
      // The last unit closes the open run. If the kind changes on that very unit, this pass stores
      // two runs, the second one unit long.
      if (u == last) {
        if (runs.m == kWalColumnRuns) {
          over = true;
          break;
        }
        runs.run[runs.m++] = {kind, u + 1 - start, start};
      }
    }
    // Only this column stays uncut; the remaining columns of the element are still handled.
    if (over) {
      wfc_logf("wal_column_runs() too many runs (%d,%d,%d)\n", x, y, z);
      continue;
    }
    if (runs.m > 0) wal_column_run_split(x, y, z, runs);
  }
  iifree(map);
  return 0;
}
