// Small openings merged into walls.
#include "recognition/wal_small_openings.h"

#include <algorithm>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/klist.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_shapes.h"

namespace {

// Turns small openings back into wall, span by span along the grid lines. Each opening piece not
// yet looked at starts a run that gathers the pieces after it, measures the wall behind them and
// then the wall before the opening. The gathered pieces are rewritten only at the end, once both
// walls and the size have passed, so a run that fails leaves their shape alone. OPN_DONE in the
// pieces keeps an opening from starting a second run.
constexpr uint32_t kWalSmallOpeningsRemoved = 0x8000000, kWalSmallOpeningsBeam = 0x4;
constexpr uint32_t kWalSmallOpeningsOpeningMark = 0x80000;

struct WalSmallOpeningsMember {
  int16_t x, y, z;
  int piece;
};

// The opening entry of the list that an OLST entry came from (a zero entry when the list or
// the position cannot be had).
KlistOpening list_entry(const OlstEntry& o) {
  // klist and type both count from 1: list 3 is record 2 and type 1 is openings[0]. An unusable
  // number or a failed read gives a zero entry, whose width of 0 then fails the size test.
  Klist list{};
  if (o.klist > 0 && o.klist <= wfc_rcnt(F_KLIST) && wfc_read(F_KLIST, o.klist - 1, 1, &list) < 0) list = Klist{};
  if (o.type < 1 || o.type > kKlistOpenings) return KlistOpening{};
  return list.openings[o.type - 1];
}

// The first OLST entry of the element whose corner 0 lies at u, or nullptr.
const OlstEntry* opening_at(const WlElm& e, int32_t u) {
  for (int k = 0; k < std::min<int>(e.FLG, kWlElmOpenings); ++k)
    if (e.OLST[k].EP[0][0] == u) return &e.OLST[k];
  return nullptr;
}

bool wal_small_openings_removed(int16_t x, int16_t y, int16_t z) {
  const IdSeg* c = calc_cell(x, y, z);
  return !c || (c->flags & kWalSmallOpeningsRemoved);
}

// The cell at position p along the line of (x, y).
void along(int16_t x, int16_t y, bool along_x, int p, int16_t* cx, int16_t* cy) {
  *cx = along_x ? static_cast<int16_t>(p) : x;
  *cy = along_x ? y : static_cast<int16_t>(p);
}

// One member turned back into wall, with the wall's height at its place.
void make_wall(const WalSmallOpeningsMember& m) {
  WlElm& e = *ELMI(m.x, m.y, m.z);
  ElmPiece& p = e.ELM[m.piece];
  const IdSeg* c = calc_cell(m.x, m.y, m.z);
  // The opening mark stays beside the wall flag. Later runs test the wall flag first and so count
  // this piece as wall by its OT[0].
  p.P = kWalSmallOpeningsOpeningMark | piece_flag::wall_column;
  if (!c || !(c->flags & kWalSmallOpeningsBeam)) {
    p.LST = 0;
    p.STLST = 0;
  } else {
    p.P |= piece_flag::column_with_beam;
    // The old LST and OT values must move to STLST and ST before the lines below overwrite OT[0]
    // and OT[1].
    p.STLST = p.LST;
    p.LST = 0;
    p.ST[1] = p.OT[1];
    p.ST[2] = p.OT[2];
  }
  p.ST[0] = p.OT[0];
  p.OT[0] = static_cast<int16_t>(p.EP - p.MP);
  if (!wal_sloped(e)) {
    p.OT[1] = static_cast<int16_t>(e.PT[3][1]);
  } else {
    // Under a sloped top the height is the mean of both ends: 2800 at MP and 2900 at EP give 2850.
    const int32_t a = geo_round_int(wal_top_at(e, p.MP)), b = geo_round_int(wal_top_at(e, p.EP));
    p.OT[1] = static_cast<int16_t>(geo_round_int((a + b) / 2.0));
  }
}

}  // namespace

bool wal_small_opening(int32_t w, int32_t h) {
  if (w <= 0 || h <= 0) return false;  // no ratio for an opening without size
  // 400 by 400 passes (sum 800, ratio 1); 250 by 550 has the same sum but a ratio of 2.2 and
  // fails.
  const float ratio = static_cast<float>(h) / static_cast<float>(w);
  return w + h <= kWalSmallSum && ratio >= 0.5f && ratio <= 2.0f;
}

int wal_opening_pieces_all() {
  const int nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  // Lines along x have odd y and their spans even x: with nx = 9 the spans are 2, 4 and 6.
  for (int16_t y = 1; y < ny - 1; y += 2)
    for (int16_t z = 1; z < nz; ++z)
      for (int16_t x = 2; x < nx - 2; x += 2) wal_opening_pieces(x, y, z);
  for (int16_t x = 1; x < nx - 1; x += 2)
    for (int16_t z = 1; z < nz; ++z)
      for (int16_t y = 2; y < ny - 2; y += 2) wal_opening_pieces(x, y, z);
  return 0;
}

int wal_opening_pieces(int16_t x, int16_t y, int16_t z) {
  if (wal_small_openings_removed(x, y, z)) return 0;
  WlElm& e = *ELMI(x, y, z);
  const bool along_x = y % 2 == 1;
  const int here = along_x ? x : y, end = along_x ? auto_nx() - 2 : auto_ny() - 2;
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
    ElmPiece& start = e.ELM[i];
    if (!(start.P & kWalSmallOpeningsOpeningMark) || start.OPN_DONE) continue;
    start.OPN_DONE = 1;
    const OlstEntry* first = opening_at(e, start.MP);
    if (!first) continue;
    const KlistOpening op = list_entry(*first);
    int32_t W = op.width, H = op.height;
    if (op.not_in_wall || !wal_small_opening(W, H)) continue;

    // Forward: openings and group columns up to the wall after them.
    std::vector<WalSmallOpeningsMember> members{{x, y, z, i}};
    int32_t forward = 0, T = W;
    bool group_column = false, begun = false, failed = false, ended = false;
    for (int p = here; p < end && !ended && !failed; p += 2) {
      int16_t cx, cy;
      along(x, y, along_x, p, &cx, &cy);
      WlElm& f = *ELMI(cx, cy, z);
      for (int k = p == here ? i + 1 : 0; k < std::min<int>(f.N, kWlElmPieces); ++k) {
        ElmPiece& q = f.ELM[k];
        if (q.P & piece_flag::wall_column) {
          forward += q.OT[0];
          // The wall may run on through further pieces and cells; the first other piece after it
          // ends the run.
          begun = true;
        } else if (begun) {
          ended = true;
        } else if (q.P & piece_flag::group_column_girder) {
          members.push_back({cx, cy, z, k});
          T += q.EP - q.MP;
          group_column = true;
        } else if (q.P & kWalSmallOpeningsOpeningMark) {
          const OlstEntry* o = opening_at(f, q.MP);
          if (!o) {
            failed = true;
            break;
          }
          // Marked before the size test, so this opening does not start a run of its own later,
          // even when the present run fails.
          q.OPN_DONE = 1;
          const KlistOpening next = list_entry(*o);
          W = std::max<int32_t>(W, next.width);
          H = std::max<int32_t>(H, next.height);
          // W and H are running maxima, so openings that are small alone can fail together: 250 by
          // 500 and 400 by 400 give 400 by 500, a sum of 900.
          if (next.not_in_wall || !wal_small_opening(W, H)) {
            failed = true;
            break;
          }
          members.push_back({cx, cy, z, k});
          T += next.width;
        } else {
          ended = true;
        }
        if (ended) break;
      }
    }
    if (failed) continue;
    // With a group column the whole stretch counts as one opening: two openings of 150 around a
    // column of 100 give W = 400, and each side then needs 400 mm of wall.
    if (group_column) W = T;
    if (forward < kWalMinWallBeside || forward < W) continue;

    // Backward: the wall before the opening.
    int32_t backward = 0;
    bool stop = false;
    for (int p = here; p > 1 && !stop; p -= 2) {
      int16_t cx, cy;
      along(x, y, along_x, p, &cx, &cy);
      const WlElm& b = *ELMI(cx, cy, z);
      for (int k = p == here ? i - 1 : std::min<int>(b.N, kWlElmPieces) - 1; k >= 0; --k) {
        if (!(b.ELM[k].P & piece_flag::wall_column)) {
          stop = true;
          break;
        }
        backward += b.ELM[k].OT[0];
      }
    }
    if (backward < kWalMinWallBeside || backward < W) continue;
    // W may have grown to the whole stretch since the last size test, so the test is repeated.
    if (group_column && !wal_small_opening(W, H)) continue;
    for (const WalSmallOpeningsMember& m : members) make_wall(m);
  }
  return 0;
}
