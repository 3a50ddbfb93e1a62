// Element shapes: the element plane and outline, the pieces of walls, beams and openings,
// and the merge of the sill pieces.
#include "recognition/wal_shapes.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <cstdlib>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/geometry/geo_plane.h"
#include "calculation/driver/load_walls.h"
#include "common/framework/fw_events.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_columns.h"

namespace {

// Flag bits of a grid cell: it holds a wall, it holds a beam, or it has been removed. A cell may
// hold wall and beam at once.
constexpr uint32_t kWalShapesWall = 0x1, kWalShapesBeam = 0x4;
constexpr uint32_t kWalShapesRemoved = 0x8000000;
// These say whether the start and end offsets of a wall segment count; without the bit the stored
// offset is ignored.
constexpr uint32_t kStartShift = 0x1000000, kEndShift = 0x2000000;
constexpr uint32_t kWalShapesSillSlot = 0x80000;

// List numbers count from 1 and records from 0, hence number - 1. Number 0, a number past the
// table or a failed read all give a zeroed record, so callers go on with thickness, depth and kind
// 0.
template <typename Record>
Record list_record(int16_t table, int32_t number) {
  Record r{};
  if (number > 0 && number <= wfc_rcnt(table) && wfc_read(table, number - 1, 1, &r) < 0) r = Record{};
  return r;
}

const WSeg* segment(int16_t x, int16_t y, int16_t z) { return calc_cell_wseg(calc_cell(x, y, z)); }

int16_t wal_shapes_i16(int32_t v) { return static_cast<int16_t>(v); }
int32_t wal_shapes_rnd(double v) { return geo_round_int(v); }

// A node's plan position plus an offset, and its own z.
struct Point3 {
  double x = 0, y = 0, z = 0;
};
// A node without a point record lands on 0, 0, 0, and its offset is dropped too.
Point3 node_point(int x, int y, int z, int32_t dx, int32_t dy) {
  const PSeg* p = calc_cell_pseg(calc_cell(x, y, z));
  if (!p) return Point3{};
  return Point3{static_cast<double>(p->x + dx), static_cast<double>(p->y + dy), static_cast<double>(p->z)};
}

// Section fields of a wall piece between a and b along the element: OT[1] the mean height
// and ST[0] the length along the top, on a sloped top.
void sloped_section(const WlElm& e, ElmPiece& p, int32_t a, int32_t b) {
  // Both heights are rounded first, so the mean and the length rest on the same whole points.
  // Heights 3000 and 3300 over 4000 mm give OT[1] = 3150 and ST[0] = 4011.
  const int32_t ya = wal_shapes_rnd(wal_top_at(e, a)), yb = wal_shapes_rnd(wal_top_at(e, b));
  p.OT[1] = wal_shapes_i16(wal_shapes_rnd((ya + yb) / 2.0));
  p.ST[0] = wal_shapes_i16(wal_shapes_rnd(wal_distance(a, ya, b, yb)));
}

// A wall column that carries the span's beam on its top.
void carry_beam(ElmPiece& p, const GlistRecord& beam, int32_t beam_list) {
  // The flag is added to P, so the caller must have assigned wall_column before this call.
  p.P |= piece_flag::column_with_beam;
  p.ST[1] = beam.depth;
  p.ST[2] = beam.width;
  p.STLST = wal_shapes_i16(beam_list);
}

// The length of a beam piece from a to b: along the element on a level top, along the top
// line on a sloped one.
int32_t beam_length(const WlElm& e, int32_t a, int32_t b) {
  if (!wal_sloped(e)) return b - a;
  return wal_shapes_rnd(wal_distance(a, wal_shapes_rnd(wal_top_at(e, a)), b, wal_shapes_rnd(wal_top_at(e, b))));
}

// Depth of a beam measured vertically under a top line of slope theta.
int16_t vertical_depth(int16_t depth, double theta) { return wal_shapes_i16(static_cast<int32_t>(depth / std::cos(theta))); }

// Radians from 0 up. The absolute differences drop the direction of the slope, which is kept only
// in KJ.
double top_slope(const WlElm& e) {
  if (!wal_sloped(e)) return 0.0;
  return std::atan2(std::abs(e.PT[2][1] - e.PT[3][1]), std::abs(e.PT[2][0] - e.PT[3][0]));
}

// The first opening of first..last with the largest right edge.
int rightmost(const WalOpening* o, int first, int last) {
  int r = first;
  for (int k = first + 1; k <= last; ++k)
    if (o[k].right() > o[r].right()) r = k;
  return r;
}

int32_t beam_list_of(int16_t x, int16_t y, int16_t z) {
  const WSeg* s = segment(x, y, z);
  return s ? s->beam_list : 0;
}
int32_t wall_list_of(int16_t x, int16_t y, int16_t z) {
  const WSeg* s = segment(x, y, z);
  return s ? s->wall_list : 0;
}

}  // namespace

WlistRecord wal_wall_record(int16_t x, int16_t y, int16_t z) {
  return list_record<WlistRecord>(F_WLIST, wall_list_of(x, y, z));
}

GlistRecord wal_beam_record(int16_t x, int16_t y, int16_t z) {
  return list_record<GlistRecord>(F_GLIST, beam_list_of(x, y, z));
}

double wal_top_at(const WlElm& e, double u) {
  return load_interpolate(e.PT[3][0], e.PT[3][1], e.PT[2][0], e.PT[2][1], u);
}

// The order matters: YK_ELKE reads the outline and KJ that wal_element_plane sets, and the end
// columns follow once the pieces exist. A removed cell keeps whatever its element held.
int wal_shape_cell(int16_t x, int16_t y, int16_t z) {
  fw_pump();
  const IdSeg* c = calc_cell(x, y, z);
  if (!c || (c->flags & kWalShapesRemoved)) return 0;
  wal_element_plane(x, y, z);
  YK_ELKE(x, y, z);
  wal_end_columns(x, y, z);
  return 0;
}

// Result in degrees from 0 up to 360: a line pointing straight down gives -90 from atan2 and comes
// back as 270.
double wal_angle_deg(double x1, double y1, double x2, double y2) {
  const double a = std::atan2(y2 - y1, x2 - x1) * kWalDegrees;
  return a < 0 ? a + 360.0 : a;
}

// The output is cleared before any check, so a caller may ignore the -1. wal_element_plane does so
// for the bottom of level 1, where level 0 is refused and the bottom nodes get no offset.
int wal_face_offsets(int16_t x, int16_t y, int16_t z, int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  // A cell at nx or ny lies outside the grid as well.
  if (x == 0 || y == 0 || z == 0 || x >= auto_nx() || y >= auto_ny() || z > auto_nz() - 1) return -1;
  const IdSeg* c = calc_cell(x, y, z);
  const WSeg* s = calc_cell_wseg(c);
  if (!c || !s) return 0;
  if (c->flags & kStartShift) out[0] = s->end_offset[0], out[1] = s->end_offset[1];
  if (c->flags & kEndShift) out[2] = s->end_offset[2], out[3] = s->end_offset[3];
  return 0;
}

int wal_element_plane(int16_t x, int16_t y, int16_t z) {
  WlElm& e = *ELMI(x, y, z);
  // An odd y is a line along x, so the end nodes are the neighbours in x; otherwise they are the
  // neighbours in y.
  const bool along_x = y % 2 == 1;
  // The bottom line comes from the level below. Level 0 has none and uses itself, so its top and
  // bottom lines coincide.
  const int16_t zl = z > 0 ? static_cast<int16_t>(z - 1) : z;
  const int sx = along_x ? x - 1 : x, sy = along_x ? y : y - 1;
  const int ex = along_x ? x + 1 : x, ey = along_x ? y : y + 1;
  int32_t low[4], high[4];
  wal_face_offsets(x, y, zl, low);
  wal_face_offsets(x, y, z, high);
  const Point3 S0 = node_point(sx, sy, zl, low[0], low[1]), E0 = node_point(ex, ey, zl, low[2], low[3]);
  const Point3 S1 = node_point(sx, sy, z, high[0], high[1]), E1 = node_point(ex, ey, z, high[2], high[3]);

  // Turn the plan so that the bottom line runs along +x.
  const double a = (360.0 - wal_angle_deg(S0.x, S0.y, E0.x, E0.y)) / kWalDegrees;
  // Turning by 360 minus the line's angle undoes that angle. For a line at 90 degrees a is 270, c
  // = 0 and s = -1, so an end 5000 mm away in y becomes (5000, 0).
  const double c = std::cos(a), s = std::sin(a);
  auto turn = [&](const Point3& p, int32_t out[2]) {
    const double dx = p.x - S0.x, dy = p.y - S0.y;
    out[0] = wal_shapes_rnd(dx * c - dy * s);
    out[1] = wal_shapes_rnd(dy * c + dx * s);
  };
  // PT runs round the outline from the bottom start: bottom end, top end, top start. All are
  // relative to the bottom start node.
  e.PT[0][0] = e.PT[0][1] = 0;
  turn(E0, e.PT[1]);
  turn(E1, e.PT[2]);
  turn(S1, e.PT[3]);
  // Then tilt it by the inclination of the plane, so that y runs up the plane.
  const double b = (360.0 - wal_angle_deg(e.PT[0][1], S0.z, e.PT[3][1], S1.z)) / kWalDegrees;
  // Up to here PT[i][1] holds the sideways offset in plan, and b needs it from PT[3] before the
  // next lines overwrite it. An upright wall has an angle of 90 degrees, so c2 = 0, s2 = -1 and y
  // becomes the plain height difference. The tilt of the start side serves all corners.
  const double c2 = std::cos(b), s2 = std::sin(b);
  e.PT[1][1] = wal_shapes_rnd(e.PT[1][1] * c2 - (E0.z - S0.z) * s2);
  e.PT[2][1] = wal_shapes_rnd(e.PT[2][1] * c2 - (E1.z - S0.z) * s2);
  e.PT[3][1] = wal_shapes_rnd(e.PT[3][1] * c2 - (S1.z - S0.z) * s2);

  // The first span has index 2 and the last one auto_nx() - 3. With nx = 9 the last span is 6, and
  // the dummy elements beyond the ends sit at 0 and 8.
  const int p = along_x ? x : y, last = (along_x ? auto_nx() : auto_ny()) - 3;
  // The dummy before the line is a stub of kWalDummyLength whose right edge is the start edge of
  // the first span.
  if (p == 2) {
    WlElm& o = *ELMI(along_x ? 0 : x, along_x ? y : 0, z);
    o.PT[0][0] = -kWalDummyLength, o.PT[0][1] = 0;
    o.PT[1][0] = 0, o.PT[1][1] = 0;
    o.PT[2][0] = e.PT[3][0], o.PT[2][1] = e.PT[3][1];
    o.PT[3][0] = o.PT[2][0] - kWalDummyLength, o.PT[3][1] = o.PT[2][1];
  }
  // Not an else: a line with one span is first and last at once and needs both stubs. This one has
  // its origin at the bottom end node, so the span's PT[1][0] is taken off the top.
  if (p == last) {
    WlElm& o = *ELMI(along_x ? static_cast<int16_t>(auto_nx() - 1) : x, along_x ? y : static_cast<int16_t>(auto_ny() - 1), z);
    o.PT[0][0] = 0, o.PT[0][1] = 0;
    o.PT[1][0] = kWalDummyLength, o.PT[1][1] = 0;
    o.PT[3][0] = e.PT[2][0] - e.PT[1][0], o.PT[3][1] = e.PT[2][1];
    o.PT[2][0] = o.PT[3][0] + kWalDummyLength, o.PT[2][1] = o.PT[3][1];
    o.O_PT[0] = static_cast<int32_t>(E0.x), o.O_PT[1] = static_cast<int32_t>(E0.y), o.O_PT[2] = static_cast<int32_t>(E0.z);
  }
  // PT[4] is reset to the start corner here; wal_line_origins and wal_level_bottoms store their
  // own values in it, so a rerun of this method drops those.
  e.PT[4][0] = e.PT[0][0], e.PT[4][1] = e.PT[0][1];
  e.O_PT[0] = static_cast<int32_t>(S0.x), e.O_PT[1] = static_cast<int32_t>(S0.y), e.O_PT[2] = static_cast<int32_t>(S0.z);
  e.KJ = 0;
  // 0x1 means the top rises towards the end, 0x2 that it falls, neither that it is level.
  if (e.PT[3][1] < e.PT[2][1]) e.KJ = 0x1;
  if (e.PT[2][1] < e.PT[3][1]) e.KJ = 0x2;
  // 0x4 marks a side without height, so a triangle or a line. Level 0 is left out because its top
  // and bottom always coincide.
  if (z != 0 && (e.PT[1][1] == e.PT[2][1] || e.PT[0][1] == e.PT[3][1])) e.KJ |= 0x4;
  return 0;
}

// Fills ELM by case: a whole wall, a beam alone, or a wall cut up by openings. The opening case
// adds flags to P with |=, so old bits in the pieces would survive; P must be clear on entry.
int YK_ELKE(int16_t x, int16_t y, int16_t z) {
  WlElm& e = *ELMI(x, y, z);
  const IdSeg* cell = calc_cell(x, y, z);
  const uint32_t f = cell ? cell->flags : 0;
  const int n = std::min<int>(e.FLG, kWlElmOpenings);
  // Such an outline is reported and gets no pieces; N and ELM stay as they were, and the result is
  // still 0.
  if (e.KJ & 0x4) {
    wfc_error(2001, x, y, z);
    wfc_logf("YK_ELKE() 形状が３角形か直線です(%d,%d,%d)\n", x, y, z);
    return 0;
  }
  const bool sloped = wal_sloped(e);
  const double theta = top_slope(e);
  const int32_t top_length = sloped ? wal_shapes_rnd(wal_distance(e.PT[3][0], e.PT[3][1], e.PT[2][0], e.PT[2][1]))
                                    : e.PT[2][0] - e.PT[3][0];
  const bool wall = (f & kWalShapesWall) != 0, beam = (f & kWalShapesBeam) != 0;
  ElmPiece& p0 = e.ELM[0];
  // Without openings the whole wall is one wall column, which carries the beam if there is one.
  if (n == 0 && wall) {
    const WlistRecord w = wal_wall_record(x, y, z);
    e.N = 1;
    p0.P = piece_flag::wall_column;
    p0.MP = e.PT[3][0];
    p0.EP = e.PT[2][0];
    p0.OT[0] = wal_shapes_i16(e.PT[2][0] - e.PT[3][0]);
    // The mean of both side heights, so 3000 and 3300 give 3150.
    p0.OT[1] = wal_shapes_i16((e.PT[2][1] + e.PT[3][1]) / 2);
    p0.OT[2] = w.thickness;
    if (beam) {
      const GlistRecord g = wal_beam_record(x, y, z);
      carry_beam(p0, g, beam_list_of(x, y, z));
      p0.ST[0] = wal_shapes_i16(top_length);
    } else {
      p0.ST[0] = sloped ? wal_shapes_i16(top_length) : p0.OT[0];
    }
    return 0;
  }
  // A beam without a wall is a single piece; a kind outside 1 to 3 leaves P at 0.
  if (n == 0 && beam) {
    const GlistRecord g = wal_beam_record(x, y, z);
    e.N = 1;
    p0.P = g.kind == 1 ? piece_flag::girder : g.kind == 2 ? piece_flag::foundation_girder
                                          : g.kind == 3 ? piece_flag::beam_kind3 : 0;
    p0.MP = e.PT[3][0];
    p0.EP = e.PT[2][0];
    p0.OT[0] = wal_shapes_i16(top_length);
    p0.OT[1] = g.depth;
    p0.OT[2] = g.width;
    p0.LST = wal_shapes_i16(beam_list_of(x, y, z));
    // In a beam piece STLST is the vertical depth, while in a wall column that carries a beam it
    // is the beam's list number. Check P before reading it.
    p0.STLST = vertical_depth(g.depth, theta);
    return 0;
  }
  // Openings need a wall: without one no piece is made, even if the cell has a beam.
  if (!wall || n == 0) return 0;

  // A wall with openings: piers beside the opening groups, pieces over and under them.
  GlistRecord g{};
  // k tells the piece methods about the beam: 0 none, 1 girder or foundation girder, 3 the third
  // kind. Kinds 1 and 2 thus give the same girder flag over openings.
  int k = 0;
  if (beam) {
    g = wal_beam_record(x, y, z);
    k = g.kind == 1 || g.kind == 2 ? 1 : g.kind == 3 ? 3 : 0;
  }
  const WlistRecord w = wal_wall_record(x, y, z);
  WalOpening o[kWlElmOpenings];
  for (int i = 0; i < n; ++i) {
    const OlstEntry& ol = e.OLST[i];
    o[i].x = ol.EP[0][0];
    o[i].width = static_cast<int32_t>(ol.EP[1][0]) - ol.EP[0][0];
    o[i].y = ol.EP[0][1];
    o[i].height = static_cast<int32_t>(ol.EP[3][1]) - ol.EP[0][1];
  }
  // The grouping below looks only at the next opening, so it needs them ordered by left edge.
  wal_sort_openings(o, n);

  const int32_t beam_list = beam_list_of(x, y, z);
  // Slots are fixed: 0 is the left pier, 2i + 1 the span piece of sorted opening i, 2i + 2 the
  // pier to its right. With two openings the last pier is slot 4.
  if (e.PT[3][0] < o[0].x) {
    ElmPiece& p = e.ELM[0];
    p.P = piece_flag::wall_column;
    p.MP = e.PT[3][0];
    p.EP = std::min(o[0].x, e.PT[2][0]);
    p.OT[0] = wal_shapes_i16(p.EP - p.MP);
    p.OT[2] = w.thickness;
    if (sloped) {
      const int32_t y0 = wal_shapes_rnd(wal_top_at(e, o[0].x));
      p.OT[1] = wal_shapes_i16(wal_shapes_rnd((e.PT[3][1] + y0) / 2.0));
      p.ST[0] = wal_shapes_i16(wal_shapes_rnd(wal_distance(e.PT[3][0], e.PT[3][1], o[0].x, y0)));
    } else {
      p.OT[1] = wal_shapes_i16(e.PT[3][1]);
      p.ST[0] = p.OT[0];
    }
    if (k != 0) carry_beam(p, g, beam_list);
  }

  // Groups: an opening joins the group while it starts before the largest right edge so far.
  int32_t R = 0;
  int last_group = 0;
  // Openings 0 to 1000, 500 to 1500 and 2000 to 2500: the first two form a group because 500 <
  // 1000; 1500 <= 2000 closes it with a pier from 1500 to 2000, and the third is a group by
  // itself.
  for (int k0 = 0; k0 < n;) {
    int m = k0;
    while (m != n - 1) {
      // R need not be reset per group: a closed group ended at or before the next left edge, so
      // its value cannot win.
      R = std::max(R, o[m].right());
      if (R <= o[m + 1].x) {
        wal_pier_piece(x, y, z, o, k0, m, k, w, g);
        break;
      }
      ++m;
    }
    wal_span_piece(x, y, z, o, k0, m, k, w, g);
    last_group = k0;
    k0 = m + 1;
  }

  // Only the last group is searched, since earlier groups end before it starts.
  const int r = rightmost(o, last_group, n - 1);
  const int32_t right = o[r].right();
  if (right < e.PT[2][0]) {
    ElmPiece& p = e.ELM[2 * n];
    p.P = piece_flag::wall_column;
    p.MP = std::max(right, e.PT[3][0]);
    p.OT[0] = wal_shapes_i16(e.PT[2][0] - p.MP);
    p.EP = p.MP + p.OT[0];
    p.OT[2] = w.thickness;
    if (sloped) {
      const int32_t yr = wal_shapes_rnd(wal_top_at(e, right));
      p.OT[1] = wal_shapes_i16(wal_shapes_rnd((e.PT[2][1] + yr) / 2.0));
      p.ST[0] = wal_shapes_i16(wal_shapes_rnd(wal_distance(e.PT[2][0], e.PT[2][1], right, yr)));
    } else {
      p.OT[1] = wal_shapes_i16(e.PT[2][1]);
      p.ST[0] = p.OT[0];
    }
    if (k != 0) carry_beam(p, g, beam_list);
  }
  // N counts the unused slots as well, so wal_compact_pieces sees every slot a piece may have been
  // put in.
  e.N = static_cast<uint8_t>(2 * n + 1);
  wal_compact_pieces(x, y, z);
  return 0;
}

// Openings with the same left edge are ordered from the bottom up.
int wal_sort_openings(WalOpening* openings, int n) {
  std::stable_sort(openings, openings + n, [](const WalOpening& a, const WalOpening& b) {
    return a.x != b.x ? a.x < b.x : a.y < b.y;
  });
  return 0;
}

// Needs an opening after last, because it reads o[last + 1]; the caller calls it only when m is
// not the final opening. The pier is cut to the ends of the top line.
int wal_pier_piece(int16_t x, int16_t y, int16_t z, WalOpening* o, int first, int last, int k,
                   const WlistRecord& wall, const GlistRecord& beam) {
  WlElm& e = *ELMI(x, y, z);
  ElmPiece& p = e.ELM[2 * last + 2];
  const int m = rightmost(o, first, last);
  const int32_t next = o[last + 1].x;
  p.P = piece_flag::wall_column;
  p.MP = std::max(o[m].right(), e.PT[3][0]);
  p.EP = std::min(e.PT[2][0], next);
  p.OT[0] = wal_shapes_i16(p.EP - p.MP);
  p.OT[2] = wall.thickness;
  if (wal_sloped(e)) {
    sloped_section(e, p, p.MP, p.EP);
  } else {
    p.OT[1] = wal_shapes_i16(e.PT[3][1]);
    p.ST[0] = p.OT[0];
  }
  if (k != 0) carry_beam(p, beam, beam_list_of(x, y, z));
  return 0;
}

int wal_span_piece(int16_t x, int16_t y, int16_t z, WalOpening* o, int first, int last, int k,
                   const WlistRecord& wall, const GlistRecord& beam) {
  WlElm& e = *ELMI(x, y, z);
  // The leftmost, rightmost, highest and lowest openings of the group. A tie keeps the earlier
  // one, which settles the slot used.
  int l = first, r = first, t = first, b = first;
  for (int i = first + 1; i <= last; ++i) {
    if (o[i].x < o[l].x) l = i;
    if (o[i].right() > o[r].right()) r = i;
    if (o[i].top() > o[t].top()) t = i;
    if (o[i].y < o[b].y) b = i;
  }
  int32_t xl = o[l].x, xr = o[r].right();
  // Only a group on the bottom line that reaches under the top line gets pieces.
  if (!(e.PT[0][0] <= xl && xr <= e.PT[1][0] && e.PT[3][0] <= xr && xl <= e.PT[2][0])) return 0;
  if (xl < e.PT[3][0]) {
    // The width shrinks by as much as the left edge moves, so the right edge stays. This changes
    // the caller's array.
    o[l].width -= e.PT[3][0] - xl;
    o[l].x = xl = e.PT[3][0];
  }
  if (xr > e.PT[2][0]) {
    o[r].width -= xr - e.PT[2][0];
    xr = e.PT[2][0];
  }
  // S holds what lies over the group, B what lies under it. If one opening is both highest and
  // lowest they are the same piece, hence the |= on P; otherwise the sill has its own slot until
  // wal_merge_sill_pieces joins it.
  ElmPiece& S = e.ELM[2 * t + 1];
  ElmPiece& B = e.ELM[2 * b + 1];
  const bool sloped = wal_sloped(e);
  const int32_t top = o[t].top();
  if (k == 0) {
    if (!sloped) {
      // A top line at 3000 over an opening top at 2100 leaves a wall girder 900 deep; an opening
      // that reaches the top line leaves none.
      if (top < e.PT[3][1]) {
        S.P |= piece_flag::wall_girder;
        S.MP = xl;
        S.OT[0] = wal_shapes_i16(xr - xl);
        S.OT[1] = wal_shapes_i16(e.PT[3][1] - top);
        S.OT[2] = wall.thickness;
        S.STLST = S.OT[1];
      }
    } else {
      // The opening corner nearest to the top line decides the depth over the group.
      double dmin = kWalNoDistance;
      int32_t c = 0;
      for (int i = first; i <= last; ++i) {
        // On a rising top the left corner is the closer one, on a falling top the right one.
        const int32_t cx = (e.KJ & 0x1) ? o[i].x : o[i].right(), cy = o[i].top();
        const double d = wal_point_line_distance(e.PT[3][0], e.PT[3][1], e.PT[2][0], e.PT[2][1], cx, cy);
        if (d < dmin) {
          dmin = d;
          // c is the vertical gap, dmin the one square to the slope. With a top from (0, 3000) to
          // (4000, 6000) and a corner at (0, 2000), c is 1000 and dmin 800.
          c = wal_shapes_rnd(wal_top_at(e, cx)) - cy;
        }
      }
      // A corner exactly on the top line leaves no girder, yet STLST and the strip flag are still
      // set.
      if (dmin != 0.0) {
        S.P |= piece_flag::wall_girder;
        S.MP = xl;
        S.OT[0] = wal_shapes_i16(beam_length(e, xl, xr));
        S.OT[1] = wal_shapes_i16(wal_shapes_rnd(dmin));
        S.OT[2] = wall.thickness;
      }
      S.STLST = wal_shapes_i16(c);
      S.P |= piece_flag::wall_strip_above;
    }
    S.LST = wal_shapes_i16(wall_list_of(x, y, z));
    S.EP = xr;
  } else {
    S.P |= k == 1 ? piece_flag::girder : piece_flag::beam_kind3;
    S.MP = xl;
    S.EP = xr;
    S.OT[0] = wal_shapes_i16(beam_length(e, xl, xr));
    S.OT[1] = beam.depth;
    S.OT[2] = beam.width;
    S.LST = wal_shapes_i16(beam_list_of(x, y, z));
    S.STLST = vertical_depth(beam.depth, top_slope(e));
    if (!sloped) {
      // Wall remains between the beam's underside and the openings: 3000 - 600 - 2100 gives a
      // strip of 300. Openings that reach the beam leave none.
      if (top < e.PT[3][1] - beam.depth) {
        S.P |= piece_flag::wall_strip_above;
        S.ZA[1][0] = wal_shapes_i16(xr - xl);
        S.ZA[1][1] = wal_shapes_i16(e.PT[3][1] - beam.depth - top);
        S.ZA[1][2] = wall.thickness;
      }
    } else {
      // On a sloped top only the flag is set; the strip's sizes in ZA[1] are not filled here.
      S.P |= piece_flag::wall_strip_above;
    }
  }
  if (o[b].y > 0) {
    B.P |= piece_flag::wall_strip_below;
    B.MP = xl;
    B.EP = xr;
    B.ZA[0][0] = wal_shapes_i16(xr - xl);
    B.ZA[0][1] = wal_shapes_i16(o[b].y);
    B.ZA[0][2] = wall.thickness;
  }
  // Set even when the lowest opening stands on the bottom line and there is no sill, so P of this
  // slot is never 0 after this.
  B.P |= kWalShapesSillSlot;
  return 0;
}

double wal_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Converting before subtracting keeps far apart coordinates from overflowing int32_t.
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The cross product divided by the line's length, without a sign for the side. The two line points
// must differ, or it becomes 0 / 0.
double wal_point_line_distance(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t px, int32_t py) {
  const double cross = (static_cast<double>(py) - y1) * (static_cast<double>(x2) - x1) -
                       (static_cast<double>(px) - x1) * (static_cast<double>(y2) - y1);
  return std::abs(cross) / wal_distance(x1, y1, x2, y2);
}

// Later pieces move down one slot, so indices and references past i then mean other pieces. An
// index out of range does nothing.
void wal_remove_piece(WlElm& e, int i) {
  const int n = std::min<int>(e.N, kWlElmPieces);
  if (i < 0 || i >= n) return;
  for (int j = i; j + 1 < n; ++j) e.ELM[j] = e.ELM[j + 1];
  e.ELM[n - 1].P = 0;
  e.N = static_cast<uint8_t>(n - 1);
}

int wal_find_span_piece(int16_t x, int16_t y, int16_t z, int i, int* found) {
  const WlElm& e = *ELMI(x, y, z);
  const int n = std::min<int>(e.N, kWlElmPieces);
  for (int j = 0; j < n; ++j) {
    if (j == i) continue;
    const ElmPiece& p = e.ELM[j];
    // Starts match when less than 5 mm apart, so 4 matches and 5 does not. The first match in slot
    // order wins; without one the result is -1 and found is untouched.
    if ((p.P & (piece_flag::wall_girder | piece_flag::girder)) && std::abs(p.MP - e.ELM[i].MP) < 5) {
      *found = j;
      return 0;
    }
  }
  return -1;
}

int wal_merge_sill_pieces(int16_t x, int16_t y, int16_t z) {
  WlElm& e = *ELMI(x, y, z);
  constexpr uint32_t kMembers = piece_flag::wall_column | piece_flag::wall_girder | piece_flag::girder;
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
    const ElmPiece& sill = e.ELM[i];
    // Only a sill in a piece of its own is moved; one that already shares a piece with a member
    // stays.
    if (!(sill.P & piece_flag::wall_strip_below) || (sill.P & kMembers)) continue;
    int j = 0;
    // Without a girder starting at the same place the sill remains a separate piece.
    if (wal_find_span_piece(x, y, z, i, &j) != 0) continue;
    e.ELM[j].P |= piece_flag::wall_strip_below;
    // The sizes must be copied before the removal, because sill refers to the slot that
    // wal_remove_piece overwrites.
    std::copy(std::begin(sill.ZA[0]), std::end(sill.ZA[0]), e.ELM[j].ZA[0]);
    wal_remove_piece(e, i);
  }
  return 0;
}
