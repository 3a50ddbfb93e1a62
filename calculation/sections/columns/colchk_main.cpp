// Wall-column section check: the step, the section data and design forces of an element, and
// its result record.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/warn.h"
#include "calculation/sections/columns/colchk.h"
#include "calculation/sections/wallgroup/wte_search.h"
#include "calculation/seismic/sec_props.h"
#include "calculation/seismic/wte_main.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ki_wl.h"
#include "common/tables/klist.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/w_seg.h"

namespace {

// Runs the wall-column check over the model and saves a result record for each wall it can check.
// colchk_main loads masters and level data into one shared state, reads a line's elements as a
// block because a wall looks at its neighbours, and writes the block back with the record numbers.
// For one wall, colchk_element reads the joints, prepares section data and forces, calls the
// checks in a fixed order and packs the results into the shared record for colchk_put. That record
// and the forces are reused from wall to wall, so both are cleared before they are filled.
constexpr int kWarnX = 42, kWarnY = 43;
constexpr int16_t kErrMemory = 22000, kErrNoLevels = 22001, kErrNoJoints = 22002;
constexpr double kDtOverride = 0.01;        // a smaller per-member dt is none
constexpr double kBeamUltimate = 1.1 * 1000 * 100;  // kN·m × 1.1 → N·cm
constexpr uint32_t kCarriesWallAbove = 0x1806;
constexpr float kForceOffset = 0.000000001f;  // keeps exact zeros out of the ratios

ColchkState g_col;

// Table id read whole into a new block. False only when the block cannot be had.
template <typename T>
bool load(int16_t id, T*& at, int32_t& count) {
  // Pointer and count are cleared first, so an empty table and a failed allocation both leave a
  // state that lookups by count can handle.
  at = nullptr;
  count = 0;
  const int32_t n = wfc_rcnt(id);
  if (n <= 0) return true;
  at = static_cast<T*>(iimalloc(static_cast<size_t>(n) * sizeof(T)));
  if (!at) return false;
  // After a failed read the block stays owned by the caller with a count of zero: lookups find no
  // entry, and release still frees it.
  count = wfc_read(id, 0, n, at) == -1 ? 0 : n;
  return true;
}

template <typename T>
void release(T*& at, int32_t& count) {
  iifree(at);
  at = nullptr;
  count = 0;
}

// Frees the tables and empties the level list, but leaves the settings, the counters and the
// current record alone.
void release_all() {
  ColchkState& st = g_col;
  release(st.concrete, st.concrete_count);
  release(st.steel, st.steel_count);
  release(st.walls, st.wall_count);
  release(st.owari, st.owari_count);
  release(st.lines, st.line_count);
  st.levels.clear();
}

// Record 0 of table id into out; out stays as it is when the table has none.
template <typename T>
void read_first(int16_t id, T& out) {
  if (wfc_rcnt(id) > 0) wfc_read(id, 0, 1, &out);
}

// Reports the error, frees what was loaded so far and returns -1, so that colchk_main can return
// the result directly.
int memory_failure(const char* text) {
  wfc_error(kErrMemory, -1, -1, -1);
  wfc_log(text);
  release_all();
  return -1;
}

// The element of a joint's grid cell; nullptr outside the grid.
const WlElm* element_of(int16_t x, int16_t y, int16_t level) {
  // The cell test has to come before ELMS, which is used here without a check of its own.
  if (!calc_cell(x, y, level)) return nullptr;
  return ELMS(x, y, level);
}

// The piece a joint names; nullptr when its cell or piece does not exist.
const ElmPiece* piece_of(const Wtjt& t) {
  const WlElm* el = element_of(t.x, t.y, t.level);
  if (!el || t.piece < 0 || t.piece >= elm_pieces(el)) return nullptr;
  return &el->ELM[t.piece];
}

// The segment of a joint's grid cell; nullptr when the cell is no segment.
const WSeg* segment_of(const Wtjt& t) {
  const IdSeg* cell = calc_cell(t.x, t.y, t.level);
  return cell && cell->kind == cell_kind::segment ? calc_cell_wseg(cell) : nullptr;
}

// Height of the opening a piece names, from its opening entry and the opening list; 0 when
// the entry or the list is missing.
int32_t opening_height(const Wtjt& t, const ElmPiece& piece) {
  const WlElm* el = element_of(t.x, t.y, t.level);
  if (!el) return 0;
  const int openings = std::min<int>(el->FLG, kWlElmOpenings);
  for (int k = 0; k < openings; ++k) {
    const OlstEntry& o = el->OLST[k];
    // An opening belongs to the piece when its first EP value equals the piece's MP.
    if (static_cast<int32_t>(o.EP[0][0]) != piece.MP) continue;
    Klist list{};
    // Both klist and type count from 1, so each drops by one when it becomes a record number or an
    // index.
    if (o.type < 1 || o.type > kKlistOpenings || !wte_record(F_KLIST, o.klist - 1, list)) return 0;
    return list.openings[o.type - 1].height;
  }
  return 0;
}

// The opening reduction factor: the openings' summed length against the length, and the
// highest opening's share of the wall's face.
double opening_factor(const WtElm& e, const Wtjt* joints, int32_t count) {
  // Lengths add up while the height is the largest one. Openings of 1000 mm in total and 1500 mm
  // high in a wall 4000 long and 3000 high give r1 = 0.75 and r2 = 1 - sqrt(1500·1000 / 12000000)
  // = 0.65, and the smaller, 0.65, applies.
  double l0 = 0, h0 = 0;
  for (int32_t k = 0; k < count; ++k) {
    const ElmPiece* piece = piece_of(joints[k]);
    if (!piece || !(piece->P & piece_flag::has_openings)) continue;
    l0 += piece->OT[0];
    h0 = std::max<double>(h0, opening_height(joints[k], *piece));
  }
  if (l0 == 0) return 1;
  const double L = e.length, h = (e.left_height + e.right_height) / 2.0;
  // A wall without length or height has no face to reduce: the reduction whose divisor is
  // not positive is none, rather than an infinite or undefined factor that no shear exceeds.
  double r1 = 1, r2 = 1;
  if (L > 0)
    r1 = 1 - l0 / L;
  else
    wfc_logf("opening reduction (%d,%d,%d): length %d, l0/L taken as 0\n", e.direction, e.line, e.floor, e.length);
  if (h * L > 0)
    r2 = 1 - std::sqrt(h0 * l0 / (h * L));
  else
    wfc_logf("opening reduction (%d,%d,%d): h*L %.0f, sqrt(h0*l0/(h*L)) taken as 0\n", e.direction, e.line, e.floor,
             h * L);
  return std::min(r1, r2);
}

// The ultimate moments of the girder at index k beside the wall (its faces at the wall): the
// two floats from `first` of its beam check record, times 1.1, in N·cm.
void beam_moments(const WtElm& b, int first, float* out) {
  if (b.kind != kWtElmGirder) return;  // a narrow wall names no beam record
  KwGdaw g{};
  // Without a usable record the output is left as it was, which is zero because colchk_section has
  // just cleared the result record.
  if (b.check_record < 0 || !wte_record(F_KW_GDAW, b.check_record, g)) return;
  out[0] = static_cast<float>(kBeamUltimate * g.ultimate[first]);
  out[1] = static_cast<float>(kBeamUltimate * g.ultimate[first + 1]);
}

void apply_storey_factors(const ColWork& w, const Wtjt& first, KwFow& f) {
  const ColchkState& st = g_col;
  // The factor table runs opposite to the levels: with five storeys, level 0 takes entry 4 and
  // level 4 takes entry 0.
  const int32_t q = calc_model().stor_count - first.level - 1;
  if (q < 0 || q >= st.owari_count) return;  // no factors: the forces as they are
  const OWari& o = st.owari[q];
  const int d = w.dir;
  // Entry 0 of a force array is the long-term value and entry 2 the seismic one, and each has its
  // own factor. Entry 1, the snow part, and the axial forces are not scaled.
  for (float* m : {&f.ML[0], &f.MC[0], &f.MR[0]}) *m *= o.column_long_moment[d];
  for (float* m : {&f.ML[2], &f.MC[2], &f.MR[2]}) *m *= o.column_seismic_moment[d];
  for (float* v : {&f.QL[0], &f.QR[0]}) *v *= o.column_long_shear[d];
  for (float* v : {&f.QL[2], &f.QR[2]}) *v *= o.column_seismic_shear[d];
}

// Whether every joint stands on a piece of the level below that carries the wall above and
// covers the joint's piece.
bool foot_supported(const Wtjt* joints, int32_t count) {
  for (int32_t k = 0; k < count; ++k) {
    const Wtjt& t = joints[k];
    const ElmPiece* own = piece_of(t);
    const WlElm* below = t.level > 0 ? element_of(t.x, t.y, static_cast<int16_t>(t.level - 1)) : nullptr;
    if (!own || !below) return false;
    bool found = false;
    for (int p = 0; p < elm_pieces(below) && !found; ++p) {
      // The lower piece has to span the upper one completely, from MP to EP; a partial overlap
      // does not count. One joint without such a piece makes the whole foot unsupported.
      const ElmPiece& b = below->ELM[p];
      found = (b.P & kCarriesWallAbove) && b.MP <= own->MP && b.EP >= own->EP;
    }
    if (!found) return false;
  }
  return true;
}

// The short-term moments moved from the node to the faces of the beams at the head and the
// foot.
void shift_to_faces(int16_t i, const WtElm* e, int16_t n, const Wtjt* joints, int32_t count) {
  ColForces& F = g_col.f;
  const WtElm& el = e[i];
  if (el.left_height == 0) return;  // no height: no slope to move along
  double g[3] = {};
  // The slope is the moment change per metre of height. A head moment of 100 and a foot moment of
  // -50 kN·m over 3000 mm give 50 kN·m per metre.
  for (int v = 1; v <= 2; ++v) g[v] = (F.M[0][v] - F.M[2][v]) / (el.left_height / 1000.0);
  int16_t first = 0, second = 0;
  const int32_t sides = wte_side_pair(e, n, i, &first, &second);
  int32_t depth = 0;
  // The side pair returns a bit for each neighbour found, and its index means something only when
  // that bit is set. The deeper of the two girders at the head counts.
  if (sides & 1) depth = std::max<int32_t>(depth, e[first].right_height);
  if (sides & 2) depth = std::max<int32_t>(depth, e[second].left_height);
  // Only the depth below the top drop moves the section. With the slope of 50 above, a depth of
  // 600 and a drop of 100 mm, the head moment falls from 100 to 75.
  if (depth > el.top_drop)
    for (int v = 1; v <= 2; ++v) F.M[0][v] = static_cast<float>(F.M[0][v] - (depth - el.top_drop) * g[v] / 1000);
  first = second = 0;
  const bool below = wte_side_pair_prev(e, n, i, &first, &second) != 0 || foot_supported(joints, count);
  // At the foot the slope is added, since the section moves upwards: a drop of 200 mm changes -50
  // into -40. Without a girder or a carrying wall below, the foot moment stays at the node.
  if (below && el.bottom_drop > 0)
    for (int v = 1; v <= 2; ++v) F.M[2][v] = static_cast<float>(F.M[2][v] + el.bottom_drop * g[v] / 1000);
}

}  // namespace

ColchkState& colchk_state() { return g_col; }

// The tables must be freed before the state is overwritten, or their pointers would be lost.
void colchk_reset() {
  release_all();
  g_col = ColchkState{};
}

int colchk_main() {
  ColchkState& st = g_col;
  colchk_reset();
  // Results of an earlier run are removed first, because records are written from number 0 on and
  // two of the tables are extended by their current count.
  wfc_del(F_KW_CDAW);
  wfc_del(F_KW_CDAWB);
  wfc_del(F_KW_CDAWN);
  read_first(F_JIS_K, st.jis);
  read_first(F_SNOWS, st.snows);
  read_first(F_CDK, st.cdk);
  // colchk_shear reads a setting of 1 as variant 0, so in this step the level factors do not
  // choose the variant.
  st.cdk.variant[0] = st.cdk.variant[1] = 1;  // the step's copy only: the table keeps the user's settings
  read_first(F_CSKI, st.cski);
  read_first(F_GHAN, st.ghan);

  const int32_t nk = wfc_rcnt(F_KI_WL);
  if (nk <= 0) {
    wfc_error(kErrNoLevels, -1, -1, -1);
    calc_progress("KI_WL 無し");
    return -1;
  }
  st.levels.assign(static_cast<size_t>(nk), ColLevel{});
  for (int32_t q = 0; q < nk; ++q) {
    KiWl ki{};
    // The level table is stored in reverse: with five records, levels[0] comes from record 4 and
    // levels[4] from record 0. The concrete number counts from 1 and is kept as an index from 0.
    if (wte_record(F_KI_WL, nk - 1 - q, ki)) st.levels[static_cast<size_t>(q)].concrete = static_cast<int16_t>(ki.concrete - 1);
  }
  if (!load(F_MCONC, st.concrete, st.concrete_count)) return memory_failure("con malloc error\n");
  if (!load(F_MTETSU, st.steel, st.steel_count)) return memory_failure("tet malloc error\n");
  if (!load(F_MLWLL, st.walls, st.wall_count)) return memory_failure("mwr malloc error\n");
  for (int32_t r = 0, n = wfc_rcnt(F_KW_HEN); r < n; ++r) {
    KwHen hen{};
    // ZID comes from stored data and is used as an index, so a value outside the level list is
    // skipped.
    if (!wte_record(F_KW_HEN, r, hen) || hen.ZID < 0 || hen.ZID >= nk) continue;
    ColLevel& l = st.levels[static_cast<size_t>(hen.ZID)];
    l.factor[0] = hen.Fes[0];
    l.factor[1] = hen.Fes[1];
  }
  if (!load(F_O_WARI, st.owari, st.owari_count)) release(st.owari, st.owari_count);  // no room: no factors
  if (!load(F_WT_CTL, st.lines, st.line_count)) return memory_failure("wct malloc error\n");

  st.elm_table = wfc_rcnt(F_WT_ELM);
  for (int32_t g = 0; g < st.line_count; ++g) {
    const WtCtl& line = st.lines[g];
    const int32_t n = line.walls + line.beams;
    if (n <= 0) continue;
    // The line's range is tested against the element table before anything is allocated. The
    // INT16_MAX limit is there because elements are indexed with int16_t from here on.
    if (line.walls < 0 || line.beams < 0 || line.first_record < 0 || n > st.elm_table - line.first_record ||
        n > INT16_MAX) {
      wfc_logf("wte line=(%d) range error\n", g);
      continue;
    }
    // Running out of memory for one line is logged and the next line is tried, unlike the masters,
    // whose loss ends the step.
    auto* e = static_cast<WtElm*>(iimalloc(static_cast<size_t>(n) * sizeof(WtElm)));
    if (!e) {
      wfc_error(kErrMemory, -1, -1, -1);
      wfc_logf("wte n=(%d) malloc error\n", n);
      continue;
    }
    if (wfc_read(F_WT_ELM, line.first_record, n, e) != -1) {
      for (int16_t i = 0; i < n; ++i) {
        // Girders and other elements stay in the block as neighbours of the walls but are not
        // checked themselves.
        if (e[i].kind != kWtElmWall) continue;
        // These three belong to one wall; left over from the previous one they would give it a
        // foreign bar depth or a copy in the extra table.
        st.b_flag = st.dt_override = false;
        st.dt_value = 0;
        if (colchk_element(i, static_cast<int16_t>(n), e) == 0)
          colchk_put(e[i]);
        else
          e[i].check_record = -1;  // not checked: no record of another wall is named
      }
      // The whole block goes back, because colchk_put and the branch above have changed
      // check_record in the walls.
      wfc_writ(F_WT_ELM, line.first_record, n, e);
    }
    iifree(e);
  }
  // The counts are handed over per direction, and a direction without a failing wall sets no
  // warning.
  if (st.failing[0] != 0) warn_set(kWarnX, st.failing[0]);
  if (st.failing[1] != 0) warn_set(kWarnY, st.failing[1]);
  release_all();
  return 0;
}

void colchk_put(WtElm& e) {
  ColchkState& st = g_col;
  wfc_writ(F_KW_CDAW, st.written, 1, &st.rec);
  // The number just written becomes the element's link to its result, and the counter moves on so
  // that numbers follow the order of the walls.
  e.check_record = st.written++;
  // flags[0] stands for bending or shear. A wall that fails in bond alone is neither copied to
  // this table nor counted for the warning.
  if (st.rec.flags[0] != 0) {
    wfc_writ(F_KW_CDAWN, wfc_rcnt(F_KW_CDAWN), 1, &st.rec);
    ++st.failing[st.rec.direction == 0 ? 0 : 1];
  }
  if (st.b_flag) wfc_writ(F_KW_CDAWB, wfc_rcnt(F_KW_CDAWB), 1, &st.rec);
}

// Returns 0 when st.rec holds a complete result and -1 when the wall could not be checked; the
// caller saves the record only in the first case.
int colchk_element(int16_t i, int16_t n, WtElm* e) {
  ColchkState& st = g_col;
  ColWork w{};
  const WtElm& el = e[i];
  if (el.joint_count == 0) {
    wfc_error(kErrNoJoints, el.direction, static_cast<int16_t>(el.line + 1), el.floor);
    wfc_log("HASIRA NASI\n");
    return -1;
  }
  // The count must fit the fixed array below and the range must lie within the joint table before
  // the read.
  if (el.joint_count < 0 || el.joint_count > kWtjtMax ||
      wt_first_joint(el) + el.joint_count > wfc_rcnt(F_WTJT)) {
    wfc_logf("WTJT range error (%d,%d,%d)\n", el.direction, el.line, el.floor);
    return -1;
  }
  Wtjt joints[kWtjtMax];
  if (wfc_read(F_WTJT, wt_first_joint(el), el.joint_count, joints) == -1) return -1;
  KwFow f{};
  wte_record(F_KW_FOW, el.member_number, f);
  const CalcModel& model = calc_model();
  const int16_t level = joints[0].level;
  const int16_t id = model.stor && level >= 0 && level < model.stor_count ? model.stor[level].Z : -1;
  // The wall concrete is the element's own level's, also where grouped levels share one
  // storey number; the storey's eccentricity factors go by that number.
  const int32_t entries = static_cast<int32_t>(st.levels.size());
  // Both numbers are used as indexes into st.levels: id for the eccentricity factor and level for
  // the concrete. A negative level has already turned id into -1 and is refused with it.
  if (id < 0 || id >= entries || level >= entries) {
    wfc_logf("KI_WL level error (%d,%d,%d)\n", joints[0].x, joints[0].y, level);
    return -1;
  }
  w.level = id;
  w.plan_level = level;
  w.elm = &el;
  w.joints = joints;
  w.joint_count = el.joint_count;
  // The order is fixed. The section step clears the record and scales f, which the forces are
  // built from; the end wall bars must be known for bending; bending gives shear and bond their
  // lever arm; and the store step reads the marks that the checks leave behind.
  colchk_section(i, n, e, joints, w, f);
  colchk_forces(i, e, joints, w, f, n);
  colchk_end_wall_bars(w);
  colchk_bending(w);
  colchk_shear_stress(w);
  colchk_shear(w);
  colchk_shear_verdict(w);
  colchk_bond(w);
  colchk_bond_anchorage(w);
  colchk_store(w, f);
  return 0;
}

int colchk_section(int16_t i, int16_t n, const WtElm* e, const Wtjt* joints, ColWork& w, KwFow& f) {
  ColchkState& st = g_col;
  KwCdaw& rec = st.rec;
  const WtElm& el = e[i];
  const int32_t count = w.joint_count;
  // The record is shared between walls, so a value that is not set for this wall has to read as
  // zero and not as the previous wall's.
  rec = KwCdaw{};
  for (auto& row : w.cs)
    for (ColCase& c : row) c = ColCase{};

  const ElmPiece* first = piece_of(joints[0]);
  KwKjc load{};
  if (first && wte_record(F_KW_KJC, first->FRD, load)) std::memcpy(rec.name, load.NAME, sizeof rec.name);
  for (int32_t k = 0; k < count; ++k) {
    const ElmPiece* piece = piece_of(joints[k]);
    if (!piece) continue;
    if (piece->SEC_OUT != 0) st.b_flag = true;
    // The first piece with a depth of its own decides for the whole wall, and later pieces are not
    // looked at. The threshold is compared with the stored value, before its conversion to cm.
    if (!st.dt_override && std::fabs(piece->DT) > kDtOverride) {
      st.dt_override = true;
      st.dt_value = piece->DT * 100.0;  // stored in metres; the check works in cm
    }
  }

  rec.storey = el.floor;
  rec.line = el.line;
  rec.ordinal = el.ordinal;
  // An odd grid row gives direction 0 and an even one direction 1. This index selects the methods,
  // the factors and the warning count.
  w.dir = joints[0].y % 2 != 0 ? 0 : 1;
  // The same section is given to each position, in cm, while the element stores mm.
  for (ColPosition& p : w.pos) {
    p.L = el.length / 10.0;
    p.t = el.thickness / 10.0;
  }
  w.L0 = w.pos[0].L;
  w.t = w.pos[2].t;

  const double r = opening_factor(el, joints, count);
  for (auto& row : w.cs)
    for (ColCase& c : row) c.r = r;

  colchk_bar_masters(joints, count, el);

  // The neighbours in the line are the girders at the wall: the left one gives its second pair of
  // ultimate moments and the right one its first pair. At the end of a line the entries stay zero.
  if (i > 0) beam_moments(e[i - 1], 2, &rec.beam_ultimate[0]);
  if (i + 1 < n) beam_moments(e[i + 1], 0, &rec.beam_ultimate[2]);

  const double h = (el.left_height + el.right_height) / 2.0;
  rec.h = static_cast<float>(h / 1000);
  rec.h0 = rec.h0_again = static_cast<float>(el.KH / 1000.0);
  // The height splits into the part below the opening, the clear height and the rest above. With h
  // = 3000, a bottom drop of 200, a sill of 300 and KH = 1800 mm, this gives 0.7 m above and 0.5 m
  // below.
  rec.above_clear = static_cast<float>((h - el.bottom_drop - el.opening_bottom - el.KH) / 1000);
  rec.below_clear = static_cast<float>((el.bottom_drop + el.opening_bottom) / 1000.0);
  w.h = h;
  w.h0 = el.KH;

  w.W = w.X[0] = w.X[1] = 0;
  if (st.cdk.attached_walls != 0) wsec_attached(el, joints, w.W, w.X);

  // This changes the caller's f, so it has to happen before colchk_forces combines the cases, and
  // once only.
  apply_storey_factors(w, joints[0], f);
  return 0;
}

int colchk_bar_masters(const Wtjt* joints, int32_t joint_count, const WtElm& e) {
  ColchkState& st = g_col;
  KwCdaw& rec = st.rec;
  const WSeg* seg = segment_of(joints[0]);
  int32_t column = 0;
  // A bar number on a piece takes precedence over the segment's; when several pieces have one, the
  // last applies. The segment's number is the low 16 bits of its field.
  for (int32_t k = 0; k < joint_count; ++k)
    if (const ElmPiece* p = piece_of(joints[k]); p && p->WALL_BAR != 0) column = p->WALL_BAR;
  if (column == 0 && seg) column = static_cast<int16_t>(seg->mhiwll & 0xFFFF);
  Mhiwll m{};
  // Master numbers count from 1 and records from 0. A number of 0 asks for record -1, which ends
  // in the log message below.
  if (wte_record(F_MHIWLL, column - 1, m)) {
    const int16_t counts[2] = {m.value20, m.value22}, sizes[2] = {m.value12, m.value14};
    for (int v = 0; v < 2; ++v) {
      // The master describes one end, and both ends receive the same counts and sizes.
      // colchk_ult_moments relies on this when it takes the force of end 0 for both.
      for (int end = 0; end < 2; ++end) {
        rec.bar_counts[end][v] = static_cast<uint8_t>(counts[v] & 0xFF);
        rec.bar_sizes[end][v] = static_cast<uint8_t>(sizes[v] & 0xFF);
      }
      rec.bar_steel[v] = m.steel[v];
    }
  } else {
    wfc_logf("柱配筋マスターが無い(%d,%d,%d) 方向[%d] 通り[%d]\n", joints[0].x, joints[0].y, joints[0].level, e.direction, e.line);
  }

  int32_t wall = 0;
  // The search stops at the first piece that names a wall bar master, and the segment's number is
  // used when none does.
  for (int32_t k = 0; k < joint_count && wall == 0; ++k)
    if (const ElmPiece* p = piece_of(joints[k]); p && p->SHEAR_BAR != 0) wall = p->SHEAR_BAR;
  if (wall == 0 && seg) wall = static_cast<int16_t>(seg->mlwll & 0xFFFF);
  if (wall >= 1 && wall <= st.wall_count) {
    const Mlwll& w = st.walls[wall - 1];
    rec.bar_steel[2] = rec.shear_bar_steel = w.steel;
    // Slots 0 and 1 hold the vertical bar sizes, 4 and 5 the horizontal ones, with the pitches in
    // 0 and 2. The shear and end bar steps in the checks read them by these positions.
    rec.shear_bar_sizes[0] = static_cast<uint8_t>(w.bar[0] & 0xFF);
    rec.shear_bar_sizes[1] = static_cast<uint8_t>(w.bar[1] & 0xFF);
    rec.shear_bar_sizes[4] = static_cast<uint8_t>(w.bar[2] & 0xFF);
    rec.shear_bar_sizes[5] = static_cast<uint8_t>(w.bar[3] & 0xFF);
    rec.shear_bar_pitch[0] = w.pitch[0];
    rec.shear_bar_pitch[2] = w.pitch[1];
    rec.shear_bar_type[0] = static_cast<uint8_t>(w.arrangement & 0xFF);
  } else {
    wfc_logf("壁配筋マスターが無い(%d,%d,%d) 方向[%d] 通り[%d]\n", joints[0].x, joints[0].y, joints[0].level, e.direction, e.line);
  }
  return 0;
}

int colchk_forces(int16_t i, const WtElm* e, const Wtjt* joints, ColWork& w, KwFow& f, int16_t n) {
  ColchkState& st = g_col;
  ColForces& F = st.f;
  F = ColForces{};
  // In float arithmetic the offset matters just for values near zero: added to 100 it is lost in
  // rounding, while 0 becomes a tiny nonzero number.
  for (float* a : {f.N, f.ML, f.MC, f.MR, f.QL, f.QR})
    for (int k = 0; k < kFoCases; ++k) a[k] += kForceOffset;
  const int16_t mode = st.snows.mode;
  // Mode 2 puts a share of the snow into the long-term and the seismic cases. With another nonzero
  // mode snow enters case 3 alone, and with mode 0 that case stays zero.
  const double s1 = mode == 2 ? st.snows.long_share : 0;
  const double s2 = st.snows.coefficient16;
  const double s3 = mode == 2 ? st.snows.coefficient20 : 0;
  const WtElm& el = e[i];
  auto put = [](float& out, double v) { out = static_cast<float>(v); };

  put(F.N[0], f.N[0]);
  const bool no_seismic_axial = el.group_mark != 0;
  // The seismic axial force is added in case 1 and taken off in case 2: 500 and 120 kN give 620
  // and 380 kN. A group mark leaves both at the long-term value.
  put(F.N[1], no_seismic_axial ? f.N[0] : f.N[0] + f.N[2]);
  put(F.N[2], no_seismic_axial ? f.N[0] : f.N[0] - f.N[2]);
  if (mode != 0) put(F.N[3], f.N[0] + s2 * f.N[1]);

  put(F.M[0][0], -(f.ML[0] + s1 * f.ML[1]));
  // The moments as the wall bends: -ML at the head, MR at the foot, and between them the
  // line's middle, MC = (MR - ML) / 2, in the same sense.
  put(F.M[1][0], f.MC[0] + s1 * f.MC[1]);
  put(F.M[2][0], f.MR[0] + s1 * f.MR[1]);
  put(F.Q[0][0], f.QL[0] + s1 * f.QL[1]);
  put(F.Q[2][0], f.QR[0] + s1 * f.QR[1]);
  // The middle position has no shear of its own and takes the mean of both ends.
  put(F.Q[1][0], (f.QL[0] + f.QR[0]) / 2 + s1 * (f.QL[1] + f.QR[1]) / 2);

  for (int c = 1; c <= 2; ++c) {
    // The sign s turns the seismic part round for case 2. The head moment subtracts where the
    // others add, because it is stored as -ML.
    const double s = c == 1 ? 1 : -1;
    double M0 = -f.ML[0] - s * f.ML[2], M1 = f.MC[0] + s * f.MC[2], M2 = f.MR[0] + s * f.MR[2];
    double Q0 = f.QL[0] + s * f.QL[2], Q1 = (f.QL[0] + f.QR[0] + s * (f.QL[2] + f.QR[2])) / 2, Q2 = f.QR[0] + s * f.QR[2];
    // The axial force starts from the value set above, so a group mark still holds when the snow
    // part is added.
    double N = F.N[c];
    if (mode == 2) {
      M0 -= s3 * f.ML[1];
      M1 += s3 * f.MC[1];
      M2 += s3 * f.MR[1];
      N += s3 * f.N[1];
      Q0 += s3 * f.QL[1];
      Q1 += s3 * (f.QL[1] + f.QR[1]) / 2;
      Q2 += s3 * f.QR[1];
    }
    put(F.M[0][c], M0);
    put(F.M[1][c], M1);
    put(F.M[2][c], M2);
    put(F.Q[0][c], Q0);
    put(F.Q[1][c], Q1);
    put(F.Q[2][c], Q2);
    put(F.N[c], N);
  }

  if (mode != 0) {
    put(F.M[0][3], -(f.ML[0] + s2 * f.ML[1]));
    put(F.M[1][3], f.MC[0] + s2 * f.MC[1]);
    put(F.M[2][3], f.MR[0] + s2 * f.MR[1]);
    put(F.Q[0][3], f.QL[0] + s2 * f.QL[1]);
    put(F.Q[1][3], (f.QL[0] + f.QR[0]) / 2 + s2 * (f.QL[1] + f.QR[1]) / 2);
    put(F.Q[2][3], f.QR[0] + s2 * f.QR[1]);
  }

  KwCdaw& rec = st.rec;
  rec.seismic_moment[0] = -f.ML[2];
  rec.seismic_moment[1] = f.MC[2];
  rec.seismic_moment[2] = f.MR[2];
  // Here the larger end value is kept without a sign; colchk_shear_amp puts the sign back
  // according to the case.
  rec.seismic_shear = std::max(std::fabs(f.QL[2]), std::fabs(f.QR[2]));
  rec.top_factor = f.top_factor;

  // The shift works on the finished combinations, so it comes last. The seismic moments recorded
  // above remain those at the node.
  shift_to_faces(i, e, n, joints, w.joint_count);
  return 0;
}

int colchk_store(ColWork& w, const KwFow& f) {
  ColchkState& st = g_col;
  KwCdaw& rec = st.rec;
  const ColForces& F = st.f;
  read_first(F_GHAN, st.ghan);
  const int d = w.dir;
  rec.direction = w.dir;
  rec.shear_method = st.cski.shear_method[0][d];
  rec.strength_method = st.cski.strength[0][d];
  rec.concrete = st.levels[static_cast<size_t>(w.plan_level)].concrete;
  rec.column_steel = static_cast<int16_t>(rec.bar_steel[0] - 1);
  rec.wall_steel = static_cast<int16_t>(rec.shear_bar_steel - 1);
  // The checks work with plain ratios and the record holds percentages: 0.003 is stored as 0.3.
  rec.ratio592 = static_cast<float>(100 * w.cs[0][1].pw_required);
  rec.opening_factor = static_cast<float>(w.cs[0][0].r);
  rec.N_long = F.N[0];
  rec.N_seismic = f.N[2];

  bool fails = false, bond_fails = false;
  for (int p = 0; p < kColPositions; ++p) {
    const ColCase* cs = w.cs[p];
    rec.thickness[p][0] = static_cast<float>(w.pos[p].t);
    rec.thickness[p][1] = 0;
    rec.length[p][0] = static_cast<float>(w.pos[p].L);
    rec.length[p][1] = 0;
    rec.required_ratio_case1[p] = static_cast<float>(100 * cs[1].pw_required);
    double area = 0;
    // One area is stored per position, the largest that a case needs.
    for (int c = 0; c < kColCases; ++c) area = std::max(area, cs[c].area_required);
    rec.required_area[p] = static_cast<float>(area);
    rec.design_shear_cases[p][0] = static_cast<float>(cs[1].QD[0]);
    rec.design_shear_cases[p][1] = static_cast<float>(cs[2].QD[0]);
    rec.moment[p][0] = F.M[p][0];
    rec.moment[p][1] = F.M[p][1];
    rec.moment[p][2] = F.M[p][3];
    rec.moment[p][3] = std::fabs(F.M[p][0]) + std::fabs(F.M[p][1]);
    // Allowable moments are stored with case 3 in second place, whereas the design moments below
    // keep the order of the cases. A reader has to pair them through this order.
    const int order[kColCases] = {0, 3, 1, 2};
    for (int k = 0; k < kColCases; ++k) rec.allow_moment[p][k] = static_cast<float>(cs[order[k]].Ma / 100000);
    const double q1 = std::fabs(F.Q[p][1]) * 1000;
    rec.shear[p][0] = static_cast<float>(cs[0].QD[0]);
    rec.shear[p][1] = static_cast<float>(q1);
    rec.shear[p][2] = static_cast<float>(cs[3].QD[0]);
    rec.shear[p][3] = static_cast<float>(cs[0].QD[0] + q1);
    for (int c = 0; c < kColCases; ++c) {
      const ColCase& k = cs[c];
      rec.design_moment[p][c] = F.M[p][c];
      rec.design_shear[p][c] = F.Q[p][c];
      // Each mark byte belongs to one case and has a bit for each position: failures at positions
      // 0 and 2 give 1 + 4 = 5. Bytes 0 to 3 are for bending and those from 4 on for shear.
      rec.marks[c] = static_cast<uint8_t>(rec.marks[c] | (k.bend != 0 ? 1 << p : 0));
      rec.marks[4 + c] = static_cast<uint8_t>(rec.marks[4 + c] | (k.shear != 0 ? 1 << p : 0));
      // A case can add up to three here, one each for bending, shear and bond.
      rec.failed_checks = static_cast<uint8_t>(rec.failed_checks + k.bend + k.shear + k.bond);
      rec.perimeter[p][c] = static_cast<float>(k.psi_required);
      rec.allow_shear[p][c] = static_cast<float>(k.Qa / 1000);
      rec.bond_fails[p][c] = k.bond;
      fails = fails || k.bend != 0 || k.shear != 0;
      bond_fails = bond_fails || k.bond != 0;
    }
  }
  if (fails) rec.flags[0] = 1;
  // The perimeter check decides the bond flag when bond_method is 0. With another method
  // colchk_bond_anchorage has already set it, and it is left as it stands.
  if (st.ghan.bond_method == 0 && bond_fails) rec.flags[1] = 1;
  return 0;
}
