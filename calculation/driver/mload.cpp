// Floor-division loads added to member records.
#include "calculation/driver/mload.h"

#include <algorithm>
#include <cstddef>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/load_records.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/snows.h"

namespace {

// Adds each member's floor-load record into its load record. mload_add picks the table set, walks
// the pieces of each segment cell and hands record numbers to mload_girder or mload_column. These
// read both records, spread the end values through a route table with add_routes and write the
// member record back; girders also get their load rows from mload_add_rows. The adding is not
// repeatable by itself, so a state bit in the member record marks it as loaded and makes a second
// call for the same number do nothing.
constexpr uint32_t kFloorLoaded = piece_flag::slab_left | piece_flag::slab_right | piece_flag::special_placed;
constexpr uint32_t kColumnBit = 0x1;

// The floor-load tables that go with the current set of member records.
bool mat_set() { return kj_tables().girder == F_KW_KJG2; }
int16_t floor_girders() { return mat_set() ? F_KW_KJGW2 : F_KW_KJGW; }
int16_t floor_columns() { return mat_set() ? F_KW_KJCW2 : F_KW_KJCW; }

// Share of the snow in the long-term loads: SNOWS record 0, 0 without one.
float snow_long() {
  Snows s{};
  if (wfc_rcnt(F_SNOWS) > 0) wfc_read(F_SNOWS, 0, 1, &s);
  return s.long_share;
}

// The number is checked against the table's record count before reading, so a negative or too
// large one gives false and the caller leaves the member untouched.
template <typename T>
bool read_floor(int16_t id, int32_t n, T& rec) {
  return n >= 0 && n < wfc_rcnt(id) && wfc_read(id, n, 1, &rec) != -1;
}

void mload_add_scaled(float& to, float v, float scale) { to += scale * v; }
void mload_add_scaled(float (&to)[2], const float (&v)[2], float scale) {
  to[0] += scale * v[0];
  to[1] += scale * v[1];
}

// Where one field of a floor-load record goes: its own field and the axial-force fields
// (up to five places); snow also goes, times the long-term share, into N_T and N_K; the
// seismic-weight slab loads of a girder also into the shears of CQM_J.
template <typename W, typename R, typename V>
struct Route {
  // V is float[2] for girders, one value per end, and float for columns. A route that names fewer
  // than five places leaves the rest null, and add_routes skips those.
  V W::*from;
  V R::*to[5];
  bool snow;
  bool seismic_shear;
};

// Snow is added in full to the places listed and once more, times f, to n_t and n_k. With a snow
// value of 10 and f = 0.3, S_S and N_S grow by 10 while N_T and N_K grow by 3.
template <typename W, typename R, typename V, size_t N>
void add_routes(R& r, const W& w, const Route<W, R, V> (&routes)[N], V R::*n_t, V R::*n_k, float f) {
  for (const Route<W, R, V>& route : routes) {
    for (V R::*to : route.to)
      if (to) mload_add_scaled(r.*to, w.*route.from, 1.0f);
    if (route.snow) {
      mload_add_scaled(r.*n_t, w.*route.from, f);
      mload_add_scaled(r.*n_k, w.*route.from, f);
    }
  }
}

using GirderRoute = Route<KwKjgw, KwKjg, float[2]>;
// Two source fields may share a place: S_K and CSK both add into S_K, so the member record keeps
// only their sum. The K loads reach N_T and N_K, the J loads N_JT and N_JK, and B_D all four.
const GirderRoute kGirderRoutes[] = {
    {&KwKjgw::B_D, {&KwKjg::B_D, &KwKjg::N_T, &KwKjg::N_K, &KwKjg::N_JT, &KwKjg::N_JK}, false, false},
    {&KwKjgw::S_K, {&KwKjg::S_K, &KwKjg::N_T, &KwKjg::N_K}, false, false},
    {&KwKjgw::S_J, {&KwKjg::S_J, &KwKjg::N_JT, &KwKjg::N_JK}, false, true},
    {&KwKjgw::S_S, {&KwKjg::S_S, &KwKjg::N_S}, true, false},
    {&KwKjgw::CSK, {&KwKjg::S_K, &KwKjg::N_T, &KwKjg::N_K}, false, false},
    {&KwKjgw::CSJ, {&KwKjg::S_J, &KwKjg::N_JT, &KwKjg::N_JK}, false, true},
    {&KwKjgw::CSS, {&KwKjg::S_S, &KwKjg::N_S}, true, false},
    {&KwKjgw::T_K, {&KwKjg::T_K, &KwKjg::N_T, &KwKjg::N_K}, false, false},
    {&KwKjgw::T_KE, {&KwKjg::E_K, &KwKjg::N_JT, &KwKjg::N_JK}, false, false},
};

using ColumnRoute = Route<KwKjcw, KwKjc, float>;
// The same sorting as for girders, but no column route sets seismic_shear, and mload_column would
// not act on it.
const ColumnRoute kColumnRoutes[] = {
    {&KwKjcw::B_D, {&KwKjc::B_D, &KwKjc::N_K, &KwKjc::N_T, &KwKjc::N_JK, &KwKjc::N_JT}, false, false},
    {&KwKjcw::S_K, {&KwKjc::S_K, &KwKjc::N_K, &KwKjc::N_T}, false, false},
    {&KwKjcw::CSK, {&KwKjc::S_K, &KwKjc::N_K, &KwKjc::N_T}, false, false},
    {&KwKjcw::S_J, {&KwKjc::S_J, &KwKjc::N_JK, &KwKjc::N_JT}, false, false},
    {&KwKjcw::CSJ, {&KwKjc::S_J, &KwKjc::N_JK, &KwKjc::N_JT}, false, false},
    {&KwKjcw::S_S, {&KwKjc::S_S, &KwKjc::N_S}, true, false},
    {&KwKjcw::CSS, {&KwKjc::S_S, &KwKjc::N_S}, true, false},
    {&KwKjcw::T_K, {&KwKjc::T_K, &KwKjc::N_K, &KwKjc::N_T}, false, false},
    {&KwKjcw::T_KE, {&KwKjc::E_K, &KwKjc::N_JK, &KwKjc::N_JT}, false, false},
};

// A load row of the floor record into a member row (-1 none) and into the totals named.
struct RowRoute {
  int member_row;
  float (KwKjg::*totals[2])[kKjCqm];
};
// Floor rows: 0 the small beams' weight, 1 and 2 the slabs, 3 the snow kept apart, 4 the
// frame-design special loads, 5 the seismic-weight special loads.
const RowRoute kRowRoutes[kKjwRows] = {
    {kj_row::floor_dead, {&KwKjg::CQM_K}},  {kj_row::floor_slab, {&KwKjg::CQM_K}},
    {kj_row::floor_slab, {&KwKjg::CQM_K}},  {-1, {&KwKjg::CQM_K, &KwKjg::CQM_X}},
    {kj_row::floor_apart, {&KwKjg::CQM_K}}, {-1, {&KwKjg::CQM_J}},
};

// Rows 1 and 2 add up in one member row. Row 5 enters only CQM_J, so it stays out of the CQM_K
// totals that the other rows feed.
void mload_add_rows(KwKjg& r, const KwKjgw& w) {
  for (int k = 0; k < kKjwRows; ++k) {
    const RowRoute& route = kRowRoutes[k];
    if (route.member_row >= 0) {
      mload_add_scaled(r.C[route.member_row], w.C[k], 1.0f);
      mload_add_scaled(r.Q[route.member_row], w.Q[k], 1.0f);
      r.M[route.member_row] += w.M[k];
    }
    for (float (KwKjg::*total)[kKjCqm] : route.totals) {
      if (!total) continue;
      float(&t)[kKjCqm] = r.*total;
      t[kj_cqm::c_i] += w.C[k][0];
      t[kj_cqm::c_j] += w.C[k][1];
      t[kj_cqm::q_i] += w.Q[k][0];
      t[kj_cqm::q_j] += w.Q[k][1];
      t[kj_cqm::m0] += w.M[k];
    }
  }
}

}  // namespace

int mload_girder(int32_t n) {
  KwKjgw w{};
  KwKjg r{};
  if (!read_floor(floor_girders(), n, w) || kj_read_girder(n, r) != 0) return 0;
  // Several pieces, or a piece and a sub-girder entry, may name the same record; without this test
  // its loads would be added once for each of them.
  if (r.B & kj_state::floor_loads) return 0;
  add_routes(r, w, kGirderRoutes, &KwKjg::N_T, &KwKjg::N_K, snow_long());
  // CQM_J holds five values, not one per end, so it cannot be a place in the route table and its
  // two shears are added here.
  for (const GirderRoute& route : kGirderRoutes)
    if (route.seismic_shear) {
      r.CQM_J[kj_cqm::q_i] += (w.*route.from)[0];
      r.CQM_J[kj_cqm::q_j] += (w.*route.from)[1];
    }
  mload_add_rows(r, w);
  // The bit is written together with the sums, so a stored record has both or neither.
  r.B |= kj_state::floor_loads;
  kj_write_girder(n, r);
  return 0;
}

// Works like mload_girder, with no load rows or CQM totals to fill.
int mload_column(int32_t n) {
  KwKjcw w{};
  KwKjc r{};
  if (!read_floor(floor_columns(), n, w) || kj_read_column(n, r) != 0) return 0;
  if (r.B & kj_state::floor_loads) return 0;
  add_routes(r, w, kColumnRoutes, &KwKjc::N_T, &KwKjc::N_K, snow_long());
  r.B |= kj_state::floor_loads;
  kj_write_column(n, r);
  return 0;
}

int mload_add(int mode) {
  // The set must be chosen before the walk, because floor_girders and floor_columns take their
  // table from the member set in force.
  kj_select(mode);
  calc_each_segment([](int x, int y, int z, const IdSeg&) {
    const WlElm* el = ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
    for (int i = 0; i < elm_pieces(el); ++i) {
      const ElmPiece& pc = el->ELM[i];
      // The girder test comes first, so a piece with both a girder type and the column bit is
      // loaded as a girder.
      if (pc.P & kFloorLoaded) {
        if (pc.P & piece_flag::girder_types)
          mload_girder(pc.FRD);
        else if (pc.P & kColumnBit)
          mload_column(pc.FRD);
      }
      // The stored count is held to the size of the CGA array. Sub-girders are visited even when
      // the piece itself received no floor loads.
      const int entries = std::clamp<int>(pc.CGA_N, 0, kWlElmCga);
      for (int j = 0; j < entries; ++j)
        if (pc.CGA[j].P != 0) mload_girder(pc.CGA[j].FRD);
    }
  });
  return 0;
}
