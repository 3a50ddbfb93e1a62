// Floor-cell sums of the axial-force step.
#include "calculation/seismic/axl_floor.h"

#include <algorithm>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/flr_areas.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_chihan.h"
#include "common/tables/kw_kjc.h"

namespace {

// One of these bits is enough to close a side of a region, so a merged-away segment bounds it just
// as a wall or beam does.
constexpr uint32_t kBounding = segment_flag::wall | segment_flag::beam | segment_flag::merged_away;
constexpr double kSharedSide = 0.5;  // a wall between two closed regions counts for each half

// A null cell counts as open, so a walk that meets one goes on to the next segment cell.
bool bounding(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  return c && (c->flags & kBounding);
}

const SSeg* panel_record(const AxlPos& p) {
  const IdSeg* cell = calc_cell(p.x, p.y, p.z);
  return cell ? calc_cell_sseg(cell) : nullptr;
}

// Far corner of a panel from its S_SEG record; a panel never ends before its own cell.
void far_corner(const AxlPos& p, int& ex, int& ey) {
  // Without a record the panel is its own cell alone. The max keeps a far index below the cell,
  // such as 0, from emptying the side loops of axl_cell_sum_b.
  const SSeg* s = panel_record(p);
  ex = s ? std::max<int>(s->ref_x_index, p.x) : p.x;
  ey = s ? std::max<int>(s->ref_y_index, p.y) : p.y;
}

}  // namespace

int axl_panel_corner(const AxlPos& p, AxlPos& corner) {
  corner = axl_panel_corner_in(p, bounding);
  return 0;
}

int axl_region_extent(const AxlPos& c, AxlPos& extent) {
  extent = c;
  // axl_panel_corner keeps p's coordinate when its walk meets no boundary, so the left and lower
  // sides have to be tested here.
  if (!bounding(c.x - 1, c.y, c.z) || !bounding(c.x, c.y - 1, c.z)) return 0;
  int result = 0;
  for (int x = c.x + 1; x < calc_nx() - 1; x += 2)
    if (bounding(x, c.y, c.z)) {
      // Segments lie at odd coordinates and panels at even ones: with c.x = 2 and a boundary at x
      // = 7, the region's last panel is at 6.
      extent.x = static_cast<int16_t>(x - 1);
      result = 1;
      break;
    }
  for (int y = c.y + 1; y < calc_ny() - 1; y += 2)
    if (bounding(c.x, y, c.z)) {
      extent.y = static_cast<int16_t>(y - 1);
      // The two edges are counted independently, so 1 can mean either one alone; only 2 tells
      // axl_neighbours that the region is closed.
      ++result;
      break;
    }
  return result;
}

int axl_neighbours(int cx, int cy, int z, int orientation, int side, double& result) {
  double factor = 1.0;
  AxlPos beyond{static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(z)};
  bool has = false;
  if (orientation == 0) {
    has = side == 0 ? cy > 2 : cy < calc_ny() - 3;
    beyond.y = static_cast<int16_t>(side == 0 ? cy - 1 : cy + 1);
  } else {
    has = side == 0 ? cx > 2 : cx < calc_nx() - 3;
    beyond.x = static_cast<int16_t>(side == 0 ? cx - 1 : cx + 1);
  }
  if (has) {
    AxlPos corner, extent;
    axl_panel_corner(beyond, corner);
    if (axl_region_extent(corner, extent) == 2) factor = kSharedSide;
  }
  if (!calc_cell(cx, cy, z)) return 0;
  const WlElm* el = ELMS(static_cast<int16_t>(cx), static_cast<int16_t>(cy), static_cast<int16_t>(z));
  const int32_t count = wfc_rcnt(F_KW_KJC);
  for (int i = 0; i < elm_pieces(el); ++i) {
    const ElmPiece& p = el->ELM[i];
    KwKjc r{};
    // The wall forces of the calculation's own records, whichever set the step ran on.
    if (!(p.P & piece_flag::wall_column) || p.FRD < 0 || p.FRD >= count || wfc_read(F_KW_KJC, p.FRD, 1, &r) == -1)
      continue;
    // Added to, not set, so that axl_cell_sum_b can total its four sides in one variable, which
    // the caller must start at zero.
    result += r.N_T * factor;
  }
  return 0;
}

int axl_cell_sum_a(const AxlPos& p, double& A) {
  int ex = 0, ey = 0;
  far_corner(p, ex, ey);
  // From mm2 to m2: 24,000,000 becomes 24.
  A = flr_panel_area(p.x, p.y, p.z, ex, ey) / 1000000.0;
  return 0;
}

int axl_cell_sum_b(const AxlPos& p, double& B) {
  int ex = 0, ey = 0;
  far_corner(p, ex, ey);
  for (int i = 0; i < 2; ++i) {
    // A panel from y = 2 to ey = 4 has its side lines at y = 1 and y = 5. The loop index doubles
    // as the side argument, so the lower line must come first.
    const int line = i == 0 ? p.y - 1 : ey + 1;
    for (int x = p.x; x <= ex; x += 2) axl_neighbours(x, line, p.z, 0, i, B);
  }
  for (int i = 0; i < 2; ++i) {
    const int line = i == 0 ? p.x - 1 : ex + 1;
    for (int y = p.y; y <= ey; y += 2) axl_neighbours(line, y, p.z, 1, i, B);
  }
  return 0;
}

int axl_floor_sums() {
  // The old records go first because the new ones are written from index 0 and may be fewer.
  wfc_del(F_KW_CHIHAN);
  int32_t n = 0;
  for (int z = 0; z < calc_nz(); ++z)
    for (int y = 2; y < calc_ny() - 2; y += 2)
      for (int x = 2; x < calc_nx() - 2; x += 2) {
        const IdSeg* cell = calc_cell(x, y, z);
        if (!cell || !(cell->flags & panel_flag::floor_panel)) continue;
        const AxlPos p{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
        const SSeg* s = panel_record(p);
        double A = 0.0, B = 0.0;
        axl_cell_sum_a(p, A);
        axl_cell_sum_b(p, B);
        KwChihan rec{};
        rec.x = static_cast<int16_t>(x / 2);
        rec.y = static_cast<int16_t>(y / 2);
        rec.z = static_cast<int16_t>(z);
        // Grid indices are halved to panel numbers, so 6 becomes 3. Without a panel record the far
        // indices are 0, although the sums then use the panel's own cell.
        rec.far_x = static_cast<int16_t>((s ? s->ref_x_index : 0) / 2);
        rec.far_y = static_cast<int16_t>((s ? s->ref_y_index : 0) / 2);
        rec.B = static_cast<float>(B);
        rec.A = static_cast<float>(A);
        rec.w = s ? s->beta : 0.0f;
        // This equals B / A + w: B = 240, A = 24 and w = 5 give (240 + 120) / 24 = 15. A zero area
        // gives 0 instead of a division by zero.
        rec.pressure = A != 0.0 ? static_cast<float>((B + rec.w * A) / A) : 0.0f;
        wfc_writ(F_KW_CHIHAN, n++, 1, &rec);
      }
  return 0;
}
