// Element record inspector and the wall element overlay: what the recognition program made of
// each span, shown without leaving the input program.
#include "input/ins_inspector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/v3d_view.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/idseg.h"
#include "common/tables/wl_elm.h"
#include "input/mdr_settings.h"
#include "input/pld_view.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_text.h"
#include "common/tables/gl_elm.h"
#include "common/tables/ircg.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_kjgw.h"
#include "common/tables/w_seg.h"
#include "input/pick_hit.h"
#include "input/scr_screen.h"
#include "input/ses_main.h"
#include "common/platform/text.h"

namespace {

// The overlay is painted into this window slot, which ins_draw_wall_elements selects before it
// draws.
constexpr int16_t kInsInspectorPlanSlot = 0;
// Colour numbers of the overlay: columns, hanging strips, the strip standing on the wall's bottom
// line, and the strip under the top line.
constexpr int16_t kColumnColour = 14, kStripColour = 17, kBelowColour = 12, kAboveColour = 28;

// The plane of a wall: its upper start node's plan position and height, the lower start
// node's height, the wall's direction and slope.
struct WallFrame {
  // zt is the height at the start node; the top at distance u is zt + e * u. zb is a single
  // height, so the wall's lower edge is drawn level even when its top slopes.
  int32_t x0, y0, zt, zb;
  double cos_t, sin_t;
  // With a rise of 300 over a plan length of 400, e = 0.75, c = 0.8 and s = 0.6. Use e with
  // horizontal distances, c and s with lengths measured along the slope.
  double e, c, s;  // slope ratio, cosine and sine of the slope
  // The plan point at horizontal distance u along the wall.
  int32_t px(double u) const { return x0 + static_cast<int32_t>(u * cos_t); }
  // The offset is cut toward zero before it is added, so points fall toward the start node in
  // either direction: 1001 * 0.5 gives 500, 1001 * -0.5 gives -500.
  int32_t py(double u) const { return y0 + static_cast<int32_t>(u * sin_t); }
};

// Fills *f from the two nodes beside the wall cell. On false, *f is untouched and must not be
// used; a missing node at either end, or a missing node below the start, causes it.
bool wall_frame(const int16_t cell[3], WallFrame* f) {
  const int x = cell[0], y = cell[1], z = cell[2];
  // Nodes sit at odd indexes and spans between them. An even x therefore means a wall along x:
  // cell (2, 1) runs from node (1, 1) to node (3, 1).
  const bool along_x = (x & 1) == 0;
  const int sx = along_x ? x - 1 : x, sy = along_x ? y : y - 1;
  const int ex = along_x ? x + 1 : x, ey = along_x ? y : y + 1;
  const PSeg* s = pld_node(sx, sy, z);
  const PSeg* e = pld_node(ex, ey, z);
  if (!s || !e) return false;
  int32_t zb;
  // The lowest level has no node beneath it, so the wall's bottom is taken as the node height less
  // the depth of the beam section there.
  if (z == 0) {
    int16_t half_width, depth;
    mdr_beam_section(cell, &half_width, &depth);
    zb = s->z - depth;
  } else {
    const PSeg* below = pld_node(sx, sy, z - 1);
    if (!below) return false;
    zb = below->z;
  }
  // One operand is widened to double first, so the differences are formed in floating point and
  // cannot overflow 32 bits.
  const double dx = static_cast<double>(e->x) - s->x, dy = static_cast<double>(e->y) - s->y;
  const double dz = static_cast<double>(e->z) - s->z;
  const double theta = std::atan2(dy, dx);
  const double l = std::sqrt(dx * dx + dy * dy);
  *f = WallFrame{s->x, s->y, s->z, zb, std::cos(theta), std::sin(theta), 0, 1, 1};
  // Two nodes at the same plan point would make dz / l a division by zero. The slope ratio then
  // keeps its initial 0 and the cosine its 1, which later divides a strip's depth.
  if (l > 0.001 || l < -0.001) {
    const double slope = std::atan2(dz, l);
    f->e = dz / l;
    f->c = std::cos(slope);
    f->s = std::sin(slope);
  }
  return true;
}

// Writes one point in the x, y, z order that v3d_project receives.
void corner(int32_t out[3], int32_t x, int32_t y, int32_t z) { out[0] = x, out[1] = y, out[2] = z; }

// A quadrilateral standing in the wall's plane from u = a to u = b, its lower edge at za
// (at a) and zb (at b), its upper edge at ta and tb.
void standing(const WallFrame& f, InsQuad* q, int16_t colour, double a, double b, int32_t za, int32_t zb, int32_t tb,
              int32_t ta) {
  // The corners run round the outline: lower a, lower b, upper b, upper a, then the first again to
  // close it. That is why the parameters give tb before ta; swapping them would cross the edges.
  q->colour = colour;
  corner(q->point[0], f.px(a), f.py(a), za);
  corner(q->point[1], f.px(b), f.py(b), zb);
  corner(q->point[2], f.px(b), f.py(b), tb);
  corner(q->point[3], f.px(a), f.py(a), ta);
  std::copy(q->point[0], q->point[0] + 3, q->point[4]);
}

// Integer part of a product, as the overlay's heights take it.
int32_t trunc_of(double v) { return static_cast<int32_t>(v); }

}  // namespace

// Turns one wall's element record into quads for the overlay. It returns the number written, at
// most max; 0 when the cell has no wall to show or a node is missing; -1 when the record number is
// out of range or the read fails.
int ins_wall_element_quads(const int16_t cell[3], InsQuad* out, int max) {
  const IdSeg* id = pld_cell(cell[0], cell[1], cell[2]);
  // A merged-away segment yields nothing here, before its element number is looked at.
  if (!id || id->kind != cell_kind::segment || (id->flags & segment_flag::merged_away)) return 0;
  // An element number the records do not reach (a grid changed since the last run) is
  // never used as a record index.
  if (id->element < 0 || id->element >= wfc_rcnt(F_WL_ELM)) return -1;
  // Static, so each call that reaches the read overwrites it. Nothing may keep a pointer into it,
  // and the function cannot be entered twice at once.
  static WlElm rec;
  if (wfc_read(F_WL_ELM, id->element, 1, &rec) < 0) return -1;
  WallFrame f{};
  if (!wall_frame(cell, &f)) return 0;
  int n = 0;
  // The piece count comes from the record, so it is capped at the size of ELM before it is used as
  // an index limit. A count of zero or less gives no pieces.
  const int pieces = std::min<int>(rec.N, kWlElmPieces);
  for (int i = 0; i < pieces && n < max; ++i) {
    const ElmPiece& p = rec.ELM[i];
    // As used here, MP is the distance of the piece from the start node along the wall, OT[0] its
    // width and OT[1] its depth.
    const int32_t mp = p.MP, w = p.OT[0], d_depth = p.OT[1];
    // Height of the wall's top line at the piece: with zt = 3000, e = 0.25 and mp = 1000, top is
    // 3250.
    const int32_t top = f.zt + trunc_of(f.e * mp);
    const bool column = piece_column_type(p.P);
    // Vertical depth of a hanging strip. It stays 0 for a standing column, and the strip under the
    // top line further down starts from top - d in both cases. The strip's depth is square to the
    // slope, so it is divided by the cosine and rounded: 400 / 0.8 gives 500.
    int32_t d = 0;
    // A column-type piece with the foundation girder flag is shaped like a strip but keeps the
    // column colour. Other columns stand from the wall's bottom up to the sloping top line.
    if (column && !(p.P & piece_flag::foundation_girder)) {
      standing(f, &out[n++], kColumnColour, mp, mp + w, f.zb, f.zb, top + trunc_of(f.e * w), top);
    } else {
      // A strip hanging from the wall's top line along its slope.
      d = trunc_of(d_depth / f.c + 0.5);
      InsQuad& q = out[n++];
      q.colour = column ? kColumnColour : kStripColour;
      // The strip's width lies along the slope: with c = 0.8 and s = 0.6, a width of 1000 covers
      // about 800 in plan and rises about 600. A standing quad takes its width as horizontal
      // instead, and so rises by e * w.
      const int32_t fx = f.px(mp) + trunc_of(f.c * w * f.cos_t), fy = f.py(mp) + trunc_of(f.c * w * f.sin_t);
      const int32_t rise = trunc_of(f.s * w);
      // The same corner order as in standing(), built by hand because the far end is placed by
      // slope length and not by horizontal distance.
      corner(q.point[0], f.px(mp), f.py(mp), top - d);
      corner(q.point[1], fx, fy, top - d + rise);
      corner(q.point[2], fx, fy, top + rise);
      corner(q.point[3], f.px(mp), f.py(mp), top);
      std::copy(q.point[0], q.point[0] + 3, q.point[4]);
    }
    // One piece can give up to three quads, so the room in out is tested again before each of the
    // two extra ones.
    if ((p.P & piece_flag::wall_strip_below) && n < max) {
      // ZA[0] holds the strip's length along the wall and its height. It stands on the bottom line
      // with both edges level.
      const int32_t ga = p.ZA[0][0], gh = p.ZA[0][1];
      standing(f, &out[n++], kBelowColour, mp, mp + ga, f.zb, f.zb, f.zb + gh, f.zb + gh);
    }
    // This strip hangs directly under the piece's own strip, parallel to the top line. With top =
    // 3000, d = 500 and a height of 600, it reaches from 1900 up to 2500 at its near end.
    if ((p.P & piece_flag::wall_strip_above) && n < max) {
      const int32_t ha = p.ZA[1][0], hd = p.ZA[1][1];
      const int32_t rise = trunc_of(f.e * ha);
      standing(f, &out[n++], kAboveColour, mp, mp + ha, top - d - hd, top - d - hd + rise, top - d + rise, top - d);
    }
  }
  return n;
}

// Paints the quads of the walls in the current view and returns 0 in every case. With an empty
// element table it leaves before selecting the slot or filling the scene.
int16_t ins_draw_wall_elements() {
  if (wfc_rcnt(F_WL_ELM) <= 0) return 0;
  const SesState& s = ses_state();
  const Rcnt& r = ses_model().rcnt;
  int16_t z0 = 0, z1 = static_cast<int16_t>(r.levels - 1);
  // The scan leaves out the outermost row and column of cells on each side. Nodes and other cells
  // that are no segments need no test here, since they yield no quads.
  int16_t y0 = 1, y1 = static_cast<int16_t>(r.cells_y - 2), x0 = 1, x1 = static_cast<int16_t>(r.cells_x - 2);
  // One axis is narrowed to the current line or level. A view kind that is neither plan nor
  // frame_x is handled as a frame on the current x line.
  if (s.view_kind == ses_view::plan) z0 = z1 = s.current_level;
  else if (s.view_kind == ses_view::frame_x) y0 = y1 = s.current_y_line;
  else x0 = x1 = s.current_x_line;
  // The slot is selected and the scene filled before the first projection. ins_parameter_window
  // likewise fills the scene before it projects; keep that order.
  fw_select_slot(kInsInspectorPlanSlot);
  pld_fill_scene();
  // One buffer reused for each wall, so the quads must be drawn before the next cell is asked for.
  static InsQuad quads[kInsQuadsPerWall];
  for (int16_t z = z0; z <= z1; ++z)
    for (int16_t y = y0; y <= y1; ++y)
      for (int16_t x = x0; x <= x1; ++x) {
        const int16_t cell[3] = {x, y, z};
        // A result of -1 makes the loop below run zero times: a wall whose record cannot be read
        // is passed over and the others are still drawn.
        const int n = ins_wall_element_quads(cell, quads, kInsQuadsPerWall);
        for (int i = 0; i < n; ++i) {
          int16_t pts[10];
          bool shown = true;
          // Projection stops at the first corner that fails, and the whole quad is then dropped.
          // Points left unset in pts therefore do not reach the polygon call.
          for (int k = 0; k < 5 && shown; ++k) shown = v3d_project(quads[i].point[k], pts + 2 * k) == 0;
          if (!shown) continue;
          // Quads are filled in list order, so a piece's extra strips and later pieces paint over
          // what came before them where they overlap.
          fw_set_colour(quads[i].colour);
          fw_fill_polygon(5, pts);
        }
      }
  return 0;
}


// ---- the element record inspector

namespace {

constexpr int16_t kTextSlot = 8;
constexpr int kMaxLines = 128;
// Longest text of a line in bytes; the field has one more for the NUL.
constexpr size_t kMaxText = 255;

using Formatter = int16_t (*)(int32_t packed, int16_t level);

// One stored line of the listing. column is the text column it is drawn at; its row follows from
// its place in the buffer and the scroll position.
struct InsLine {
  int16_t column;
  int16_t sequence;
  char text[kMaxText + 1];
};

// The line buffer is one block of kMaxLines lines, had when the first line comes and given
// back when the text window closes.
struct InsState {
  // Set by ins_select_formatter. While it is null, a click with the tool does nothing.
  Formatter formatter = nullptr;
  // Null until the first line arrives; count is 0 whenever this is null, so loops bounded by count
  // do not touch it.
  InsLine* lines = nullptr;
  int count = 0;
  // Index of the first line drawn, at row 0 of the window.
  int scroll = 0;
};
// Shared by the whole inspector: formatters fill the lines through ins_add_line, draw_lines and
// ins_lines read them, and closing the window releases them.
InsState g_ins;

// The pointer and the count are cleared together to keep the rule that no buffer means no lines.
// The chosen formatter and the scroll position are left as they are.
void release_lines() {
  iifree(g_ins.lines);
  g_ins.lines = nullptr;
  g_ins.count = 0;
}

// Reads record n of a table whose count bounds it; false on any failure.
template <typename T>
bool ins_inspector_read_record(int16_t table, int32_t n, T* out) {
  // The tests run left to right, so a number outside the table, such as the -1 of a missing cell,
  // fails before a read is tried. T must be the record type of the table; nothing here checks that
  // they match.
  return n >= 0 && n < wfc_rcnt(table) && wfc_read(table, n, 1, out) >= 0;
}

void ins_inspector_add(const std::string& text) { ins_add_line(1, static_cast<int16_t>(g_ins.count), text.c_str()); }

// The cell of a packed span and its element record number (-1 without a cell).
void unpack(int32_t packed, int16_t* x, int16_t* y) {
  *x = static_cast<int16_t>(packed & 0xFFFF);
  *y = static_cast<int16_t>((packed >> 16) & 0xFFFF);
}
// Takes the number as the cell holds it, without the kind and merged-away tests of the overlay. A
// cell without a usable number is caught by the bounded read.
int32_t element_of(int16_t x, int16_t y, int16_t level) {
  const IdSeg* c = pld_cell(x, y, level);
  return c ? c->element : -1;
}

// The heading and the element record common to the formatters: false (with its error line)
// when the record cannot be read.
bool start(int32_t packed, int16_t level, bool points, WlElm* rec) {
  // Starts a new listing in the same buffer. Only the count is reset, which is how walking to
  // another span replaces the lines without a new allocation.
  g_ins.count = 0;
  int16_t x, y;
  unpack(packed, &x, &y);
  const int32_t e = element_of(x, y, level);
  ins_inspector_add(plat::sformat(points ? ">>>>>----(%d)(%d)(%d)------REC(%d)------------>"
                           : ">>>>>----(%d)(%d)(%d)-------ELM_REC(%d)---------------->",
                    x, y, level, e));
  // The heading is already stored at this point, so a failed read still leaves a listing for the
  // window to show.
  if (!ins_inspector_read_record(F_WL_ELM, e, rec)) {
    ins_inspector_add("WL_ELM READ ERROR");
    return false;
  }
  return true;
}

// The cap keeps a count from the record inside the ELM array; a negative count passes through and
// makes the callers' loops run zero times.
int pieces_of(const WlElm& r) { return std::min<int>(r.N, kWlElmPieces); }
int subs_of(const ElmPiece& p) { return std::clamp<int>(p.CGA_N, 0, kWlElmCga); }

// The two numbers in these headings are the piece's index in the element and its load record
// number.
constexpr char kColumnHead[] = "CCCCCCCCCCCCCCCCCCCCCCCCCCCCCC_ELM[%d].FRD(%d)";
constexpr char kGirderHead[] = "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGG_ELM[%d].FRD(%d)";
constexpr char kBeamHead[] = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBB_ELM[%d].FRD(%d)";

// Piece type: 1 column-type, 2 girder-type, 3 the foundation beam (girder-type with its own
// heading), 0 no load record.
int type_of(uint32_t flags) {
  // Only the kind bits decide. Kinds 2 and 4 share one type, and an unlisted kind gives 0, which
  // skips the piece's own load record but not its CGA entries.
  const uint32_t k = flags & piece_flag::kind_mask;
  if (k == 1) return 1;
  if (k == 2 || k == 4) return 2;
  if (k == piece_flag::beam_kind3) return 3;
  return 0;
}

// The 10-character field may be full with no NUL, so the length is bounded by the field's size.
std::string name_of(const char (&name)[10]) { return std::string(name, strnlen(name, sizeof name)); }

// The lines of a girder load record of the load step.
void kjg_lines(const KwKjg& g, uint32_t flags) {
  // Flag 0x40 alone marks the left end and 0x80 alone the right; both or neither give the form
  // closed at both ends. The point listing tags the same two bits with the same marks.
  const char* ends = (flags & 0x40) && !(flags & 0x80) ? "|-----" : (flags & 0x80) && !(flags & 0x40) ? "-----|" : "|----|";
  ins_inspector_add(plat::sformat("NAME[%s]CON_W(%.2f)CON_S(%.2f)", name_of(g.NAME).c_str(), g.CON_W, g.CON_S) + ends);
  ins_inspector_add(plat::sformat("BZ(%.3f,%.3f,%.3f)", g.BZ[0], g.BZ[1], g.BZ[2]));
  ins_inspector_add(plat::sformat("G_D(%.3f, %.3f)B_D(%.3f, %.3f)M_D(%.3f, %.3f)", g.G_D[0], g.G_D[1], g.B_D[0], g.B_D[1], g.M_D[0],
                    g.M_D[1]));
  ins_inspector_add(plat::sformat("S_K(%.3f, %.3f)S_J(%.3f, %.3f)S_S(%.3f, %.3f)", g.S_K[0], g.S_K[1], g.S_J[0], g.S_J[1], g.S_S[0],
                    g.S_S[1]));
  ins_inspector_add(plat::sformat("T_K(%.3f, %.3f)E_K(%.3f,%.3f)", g.T_K[0], g.T_K[1], g.E_K[0], g.E_K[1]));
  ins_inspector_add(plat::sformat("N_S(%.3f, %.3f)N_K(%.3f, %.3f)N_T(%.3f, %.3f)", g.N_S[0], g.N_S[1], g.N_K[0], g.N_K[1], g.N_T[0],
                    g.N_T[1]));
  ins_inspector_add(plat::sformat("N_JK(%.3f, %.3f)N_JT(%.3f, %.3f)", g.N_JK[0], g.N_JK[1], g.N_JT[0], g.N_JT[1]));
  ins_inspector_add(plat::sformat("WT(%.3f,%.3f)MV(%.3f,%.3f)B[0x%08x]", g.WT[0], g.WT[1], g.MV[0], g.MV[1], g.B));
  ins_inspector_add(plat::sformat("MTD(%d,%d)", g.MTD[0], g.MTD[1]));
  for (int k = 0; k < 6; ++k)
    ins_inspector_add(plat::sformat("(%d)C(%.3f,%.3f)Q(%.3f,%.3f)M(%.3f)", k, g.C[k][0], g.C[k][1], g.Q[k][0], g.Q[k][1], g.M[k]));
}

// The short, indented form used for CGA entries; the six C, Q and M rows are left out.
void kjg_sub_lines(const KwKjg& g) {
  ins_inspector_add(plat::sformat("    NAME[%s]CON_W(%.2f)CON_S(%.2f)BZ(%.3f,%.3f,%.3f)", name_of(g.NAME).c_str(), g.CON_W, g.CON_S,
                    g.BZ[0], g.BZ[1], g.BZ[2]));
  ins_inspector_add(plat::sformat("    G_D(%.3f, %.3f)M_D(%.3f, %.3f)N_S(%.3f, %.3f)", g.G_D[0], g.G_D[1], g.M_D[0], g.M_D[1],
                    g.N_S[0], g.N_S[1]));
  ins_inspector_add(plat::sformat("    S_K(%.3f, %.3f)S_J(%.3f, %.3f)S_S(%.3f, %.3f)", g.S_K[0], g.S_K[1], g.S_J[0], g.S_J[1],
                    g.S_S[0], g.S_S[1]));
  ins_inspector_add(plat::sformat("    T_K(%.3f, %.3f)E_K(%.3f,%.3f)", g.T_K[0], g.T_K[1], g.E_K[0], g.E_K[1]));
  ins_inspector_add(plat::sformat("    N_T(%.3f, %.3f)N_K(%.3f, %.3f)", g.N_T[0], g.N_T[1], g.N_K[0], g.N_K[1]));
  ins_inspector_add(plat::sformat("    WT(%.3f,%.3f)MV(%.3f,%.3f)B[0x%08x]", g.WT[0], g.WT[1], g.MV[0], g.MV[1], g.B));
}

// Serves both a piece's own record and its CGA entries, so the lines of the latter are not
// indented beneath their heading.
void kjgw_lines(const KwKjgw& g) {
  ins_inspector_add(plat::sformat("S_K(%.3f,%.3f)S_J(%.3f,%.3f)S_S(%.3f,%.3f)B_D(%.3f,%.3f)", g.S_K[0], g.S_K[1], g.S_J[0], g.S_J[1],
                    g.S_S[0], g.S_S[1], g.B_D[0], g.B_D[1]));
  ins_inspector_add(plat::sformat("CSK(%.3f,%.3f)CSJ(%.3f,%.3f)CSS(%.3f,%.3f)", g.CSK[0], g.CSK[1], g.CSJ[0], g.CSJ[1], g.CSS[0],
                    g.CSS[1]));
  ins_inspector_add(plat::sformat("T_K(%.3f,%.3f)T_KE(%.3f,%.3f)", g.T_K[0], g.T_K[1], g.T_KE[0], g.T_KE[1]));
  ins_inspector_add("WL---------- Q ------------ C -------- M");
  for (int k = 0; k < 6; ++k)
    ins_inspector_add(plat::sformat("  [%2d](%6.3f,%6.3f)(%6.3f,%6.3f)(%6.3f)", k, g.Q[k][0], g.Q[k][1], g.C[k][0], g.C[k][1], g.M[k]));
}

// Lists the load records of each piece and of its CGA entries. It returns 0 on failure too: a bad
// read shows only as an error line, which ends the listing while the lines before it remain.
int16_t format_elm_kjc(int32_t packed, int16_t level) {
  WlElm* rec = new WlElm;
  // Owns the record, so the early returns below need no delete of their own.
  std::unique_ptr<WlElm> owner(rec);
  if (!start(packed, level, false, rec)) return 0;
  for (int i = 0; i < pieces_of(*rec); ++i) {
    const ElmPiece& p = rec->ELM[i];
    const int type = type_of(p.P);
    if (type == 1) {
      ins_inspector_add(plat::sformat(kColumnHead, i, p.FRD));
      KwKjc c{};
      if (!ins_inspector_read_record(F_KW_KJC, p.FRD, &c)) {
        ins_inspector_add("KW_KJC READ ERROR");
        return 0;
      }
      ins_inspector_add(plat::sformat("NAME[%s]CON_W(%.2f)CON_S(%.2f)", name_of(c.NAME).c_str(), c.CON_W, c.CON_S));
      ins_inspector_add(plat::sformat("BZ(%.3f,%.3f,%.3f)", c.BZ[0], c.BZ[1], c.BZ[2]));
      ins_inspector_add(plat::sformat("W_D(%.3f)G_D(%.3f)M_D(%.3f)B_D(%.3f)", c.W_D, c.G_D, c.M_D, c.B_D));
      ins_inspector_add(plat::sformat("S_K(%.3f)S_J(%.3f)S_S(%.3f)", c.S_K, c.S_J, c.S_S));
      ins_inspector_add(plat::sformat("T_K(%.3f)E_K(%.3f)", c.T_K, c.E_K));
      ins_inspector_add(plat::sformat("MV(%.3f,%.3f)", c.MV[0], c.MV[1]));
      ins_inspector_add(plat::sformat("N_S(%.3f)N_K(%.3f)N_T(%.3f)N_JK(%.3f)N_JT(%.3f)B(0x%08x)", c.N_S, c.N_K, c.N_T, c.N_JK, c.N_JT,
                        c.B));
    } else if (type != 0) {
      // Types 2 and 3 read the same table and differ only in the heading.
      ins_inspector_add(plat::sformat(type == 3 ? kBeamHead : kGirderHead, i, p.FRD));
      KwKjg g{};
      if (!ins_inspector_read_record(F_KW_KJG, p.FRD, &g)) {
        ins_inspector_add("KW_KJG READ ERROR");
        return 0;
      }
      kjg_lines(g, p.P);
    }
    // Outside the type test, so CGA entries are listed even for a piece that has no load record of
    // its own.
    for (int j = 0; j < subs_of(p); ++j) {
      ins_inspector_add(plat::sformat("    CGA[%d]FRD(%d)", j, p.CGA[j].FRD));
      KwKjg g{};
      if (!ins_inspector_read_record(F_KW_KJG, p.CGA[j].FRD, &g)) {
        ins_inspector_add("CAN KW_KJG READ ERROR");
        return 0;
      }
      kjg_sub_lines(g);
    }
  }
  return 0;
}

// The same walk as format_elm_kjc over the KW_KJCW and KW_KJGW tables, with the same rule that the
// first failed read ends the listing.
int16_t format_elm_kjcw(int32_t packed, int16_t level) {
  std::unique_ptr<WlElm> rec(new WlElm);
  if (!start(packed, level, false, rec.get())) return 0;
  for (int i = 0; i < pieces_of(*rec); ++i) {
    const ElmPiece& p = rec->ELM[i];
    const int type = type_of(p.P);
    if (type == 1) {
      ins_inspector_add(plat::sformat(kColumnHead, i, p.FRD));
      KwKjcw c{};
      if (!ins_inspector_read_record(F_KW_KJCW, p.FRD, &c)) {
        ins_inspector_add("KW_KJCW READ ERROR");
        return 0;
      }
      ins_inspector_add(plat::sformat("S_K(%.3f)S_J(%.3f)S_S(%.3f)B_D(%.3f)", c.S_K, c.S_J, c.S_S, c.B_D));
      ins_inspector_add(plat::sformat("CSK(%.3f)CSJ(%.3f)CSS(%.3f)", c.CSK, c.CSJ, c.CSS));
      ins_inspector_add(plat::sformat("T_K(%.3f)T_KE(%.3f)", c.T_K, c.T_KE));
    } else if (type != 0) {
      ins_inspector_add(plat::sformat(type == 3 ? kBeamHead : kGirderHead, i, p.FRD));
      KwKjgw g{};
      if (!ins_inspector_read_record(F_KW_KJGW, p.FRD, &g)) {
        ins_inspector_add("KW_KJGW READ ERROR");
        return 0;
      }
      kjgw_lines(g);
    }
    for (int j = 0; j < subs_of(p); ++j) {
      ins_inspector_add(plat::sformat("    CGA[%d]FRD(%d)", j, p.CGA[j].FRD));
      KwKjgw g{};
      if (!ins_inspector_read_record(F_KW_KJGW, p.CGA[j].FRD, &g)) {
        ins_inspector_add("KW_KJGW CG READ ERROR");
        return 0;
      }
      kjgw_lines(g);
    }
  }
  return 0;
}

// Characters of the connection picture.
char bit_char(uint32_t word, uint32_t bit, char set, char clear) { return (word & bit) ? set : clear; }
// The clear form is two blanks, the width of the double-width stroke it replaces, so the picture's
// columns do not shift.
const char* bit_text(uint32_t word, uint32_t bit, const char* set) { return (word & bit) ? set : "  "; }

// Unlike the load records, a failed read here adds no error line and does not stop the caller;
// only the heading shows that the record was asked for.
void ircg_line(int16_t irec) {
  ins_inspector_add(plat::sformat("    >>IRCG>>>IREC(%d)", irec));
  Ircg r{};
  if (!ins_inspector_read_record(F_IRCG, irec, &r)) return;
  ins_inspector_add(plat::sformat("      P(%3d,%3d,%3d)N(%1d)EP(%3d,%3d,%3d)EN(%2d)ECN(%1d)F(%1d)", r.P[0], r.P[1], r.P[2], r.N, r.EP[0],
                    r.EP[1], r.EP[2], r.EN, r.ECN, r.F));
}

int16_t format_elm_points(int32_t packed, int16_t level) {
  std::unique_ptr<WlElm> owner(new WlElm);
  WlElm& r = *owner;
  if (!start(packed, level, true, &r)) return 0;
  // The int8_t casts print these bytes as signed numbers: 0xFF shows as -1.
  ins_inspector_add(plat::sformat("P(%d)N(%d)WSID(%3d,%3d)CGB(%d)MP(%d)FCNT(%3d)R(%d)FLG(%d)KJ(%d)", r.P, r.N, r.WSID[0], r.WSID[1],
                    static_cast<int8_t>(r.CGB), r.MP, r.FCNT, r.R, static_cast<int8_t>(r.FLG), static_cast<int8_t>(r.KJ)));
  ins_inspector_add(plat::sformat("O_PT(%5d,%5d,%5d)", r.O_PT[0], r.O_PT[1], r.O_PT[2]));
  ins_inspector_add(plat::sformat("PT[0](%4d,%4d)[1](%4d,%4d)[2](%4d,%4d)[3](%4d,%4d)[4](%4d,%4d)", r.PT[0][0], r.PT[0][1], r.PT[1][0],
                    r.PT[1][1], r.PT[2][0], r.PT[2][1], r.PT[3][0], r.PT[3][1], r.PT[4][0], r.PT[4][1]));
  ins_inspector_add(plat::sformat("KX(%d)", r.KX));
  // The three words share one bit layout, so a given bit is the same place in all three pictures.
  // At the left end 0x2 is above, 0x1 below and 0x4 outward; at the right end these are 0x20, 0x10
  // and 0x8. The remaining bits are the diagonals.
  const uint32_t bts = r.BTS, bit = r.BIT, ebit = r.EBIT;
  auto c = [&](uint32_t b) { return bit_char(bts, b, 'C', ' '); };
  auto e = [&](uint32_t b) { return bit_char(ebit, b, 'E', 'S'); };
  auto bar = [&](uint32_t b) { return bit_char(bit, b, '|', ' '); };
  ins_inspector_add(plat::sformat("BTS %c  %c  %c     %c  %c  %c", c(0x100), c(0x2), c(0x400), c(0x4000), c(0x20), c(0x1000)));
  ins_inspector_add(plat::sformat("BIT  %s%c%s       %s%c%s", bit_text(bit, 0x100, "＼"), bar(0x2), bit_text(bit, 0x400, "／"),
                    bit_text(bit, 0x4000, "＼"), bar(0x20), bit_text(bit, 0x1000, "／")));
  ins_inspector_add(plat::sformat("    %c%s*===========*%s%c", c(0x4), bit_text(bit, 0x4, "―"), bit_text(bit, 0x8, "―"), c(0x8)));
  ins_inspector_add(plat::sformat("     %s%c%s       %s%c%s", bit_text(bit, 0x200, "／"), bar(0x1), bit_text(bit, 0x800, "＼"),
                    bit_text(bit, 0x8000, "／"), bar(0x10), bit_text(bit, 0x2000, "＼")));
  ins_inspector_add(plat::sformat("    %c  %c  %c     %c  %c  %c", c(0x200), c(0x1), c(0x800), c(0x8000), c(0x10), c(0x2000)));
  // Entries 0 to 6 belong to the left end and 7 to 13 to the right, mirrored: entry 3 is the outer
  // upper diagonal on the left and 3 + 7 = 10 the outer upper one on the right, while 5 and 12 are
  // the inner ones.
  auto tp = [&](int k, int j) { return static_cast<int>(r.TP[k][j]); };
  ins_inspector_add(plat::sformat("TP    (%2d,%2d)        (%2d,%2d)", tp(1, 0), tp(1, 1), tp(8, 0), tp(8, 1)));
  ins_inspector_add(plat::sformat("  (%2d,%2d)|(%2d,%2d)(%2d,%2d)|(%2d,%2d)", tp(3, 0), tp(3, 1), tp(5, 0), tp(5, 1), tp(12, 0), tp(12, 1),
                    tp(10, 0), tp(10, 1)));
  ins_inspector_add(plat::sformat("(%2d,%2d)--+==============+--(%2d,%2d)", tp(0, 0), tp(0, 1), tp(7, 0), tp(7, 1)));
  ins_inspector_add(plat::sformat("  (%2d,%2d)|(%2d,%2d)(%2d,%2d)|(%2d,%2d)", tp(4, 0), tp(4, 1), tp(6, 0), tp(6, 1), tp(13, 0), tp(13, 1),
                    tp(11, 0), tp(11, 1)));
  ins_inspector_add(plat::sformat("      (%2d,%2d)        (%2d,%2d)", tp(2, 0), tp(2, 1), tp(9, 0), tp(9, 1)));
  ins_inspector_add(plat::sformat(" %c%c%c        %c%c%c", e(0x100), e(0x2), e(0x400), e(0x4000), e(0x20), e(0x1000)));
  ins_inspector_add(plat::sformat("%c-*----------*-%c", e(0x4), e(0x8)));
  ins_inspector_add(plat::sformat(" %c%c%c        %c%c%c", e(0x200), e(0x1), e(0x800), e(0x8000), e(0x10), e(0x2000)));
  // FLG serves as the number of openings and is capped at the size of OLST.
  for (int k = 0; k < std::min<int>(r.FLG, kWlElmOpenings); ++k) {
    const OlstEntry& o = r.OLST[k];
    ins_inspector_add(plat::sformat("OLST[%1d]->EP(%4d,%4d)(%4d,%4d)(%4d,%4d)(%4d,%4d)HMN(%d)K_WT(%d)", k, o.EP[0][0], o.EP[0][1],
                      o.EP[1][0], o.EP[1][1], o.EP[2][0], o.EP[2][1], o.EP[3][0], o.EP[3][1], o.HMN, o.K_WT));
  }
  // The tags are tested one by one and appended in this order, so a piece with several of the bits
  // set gets several tags.
  static constexpr struct {
    uint32_t bit;
    const char* tag;
  } kTags[] = {{0x1, ",WCCCCC"}, {0x2, ",WGGGGG"}, {0x4, ",GGGGGG"}, {0x1000, ",FGGGGG"}, {0x800, ",BBBBBB"},
               {0x40, ",|-----"}, {0x80, ",-----|"}, {0x2000, ",S-LU"},  {0x4000, ",S-RB"}};
  for (int i = 0; i < pieces_of(r); ++i) {
    const ElmPiece& p = r.ELM[i];
    // A ruler for the next line: its 32 digits stand above the 32 flag bits, because both lines
    // have six characters in front. Each group 8421 gives the weights within one hex digit.
    ins_inspector_add("<-----84218421842184218421842184218421<-----");
    std::string flags;
    for (int b = 31; b >= 0; --b) flags += (p.P >> b) & 1 ? 'I' : 'o';
    for (const auto& t : kTags)
      if (p.P & t.bit) flags += t.tag;
    ins_inspector_add("    P(" + flags + ")");
    ins_inspector_add(plat::sformat("    MP(%5d)EP(%5d)FRD(%3d)GL_REC(%3d)LST(%d)STLST(%d)", p.MP, p.EP, p.FRD, p.GL_REC, p.LST, p.STLST));
    ins_inspector_add(plat::sformat("    OT(%4d,%4d,%4d)ST(%4d,%4d,%4d)", p.OT[0], p.OT[1], p.OT[2], p.ST[0], p.ST[1], p.ST[2]));
    ins_inspector_add(plat::sformat("    ZA[0](%4d,%4d,%4d)ZA[1](%4d,%4d,%4d)", p.ZA[0][0], p.ZA[0][1], p.ZA[0][2], p.ZA[1][0], p.ZA[1][1],
                      p.ZA[1][2]));
    ins_inspector_add(plat::sformat("    UP_Q(%.3f,%.3f)DN_Q(%.3f,%.3f)GL_MP(%4d)", p.UP_Q[0], p.UP_Q[1], p.DN_Q[0], p.DN_Q[1], p.GL_MP));
    ins_inspector_add(plat::sformat("    SLB_REC(%3d,%3d)GL_MP(%5d)B_REC(%3d)CNO(%d)MD_L(%4d,%4d)", p.SLB_REC[0], p.SLB_REC[1], p.GL_MP,
                      p.B_REC, p.CNO, p.MD_L[0], p.MD_L[1]));
    // IREC is followed only when one of the two cantilever flags is set; the CGA entries below
    // follow theirs without a test.
    if (p.P & (piece_flag::cantilever_i | piece_flag::cantilever_j)) ircg_line(p.IREC);
    for (int j = 0; j < subs_of(p); ++j) {
      const CgaEntry& g = p.CGA[j];
      ins_inspector_add(plat::sformat("    CGA[%d]->OT(%4d,%4d,%4d)LST(%2d)OFF(%4d)NS(%d)R(%4d)P(%x)FRD(%3d)", j, g.OT[0], g.OT[1], g.OT[2],
                        g.LST, g.OFF, g.NS, g.R, g.P, g.FRD));
      ircg_line(g.IREC);
    }
    // Only girder types have their GL_ELM record read, and a failure here ends the whole listing,
    // leaving out the pieces that follow.
    if (p.P & piece_flag::girder_types) {
      GlElm gl{};
      if (!ins_inspector_read_record(F_GL_ELM, p.GL_REC, &gl)) {
        ins_inspector_add("GL_ELM READ ERROR");
        return 0;
      }
      ins_inspector_add(plat::sformat("  GL_ELM----L(%4d,%4d,%4d)MD_L(%3d,%3d)FRD(%d)", gl.L[0], gl.L[1], gl.L[2], gl.MD_L[0], gl.MD_L[1],
                        gl.FRD));
    }
  }
  return 0;
}

// Repaints the text window from the buffer, starting at the scroll position. It changes no lines,
// so it can be called for each paint event.
void draw_lines() {
  fw_select_slot(kTextSlot);
  const WindowSlot* w = fw_slot(kTextSlot);
  fw_set_colour(0);
  // Cleared first so that a shorter listing or a changed scroll position leaves nothing of the
  // previous drawing behind.
  if (w) fw_fill_box(0, 0, w->width, w->height);
  fw_set_colour(1);
  fw_set_bkcolour(0);
  static const std::string blanks(99, ' ');
  int row = 0;
  for (int i = std::max(g_ins.scroll, 0); i < g_ins.count; ++i, ++row) {
    const InsLine& l = g_ins.lines[i];
    // The blanks lay down a background strip for the row, and the text then goes over it
    // transparently. In the other order the blanks would wipe out the text.
    fw_cell_text(l.column, static_cast<int16_t>(row), blanks.c_str());
    fw_cell_text_transparent(l.column, static_cast<int16_t>(row), l.text);
  }
  fw_cell_text(1, static_cast<int16_t>(row), blanks.c_str());
}

void close_text_window() {
  fw_close_window(kTextSlot);
  release_lines();
}

}  // namespace

// The buffer is released before the state is overwritten; otherwise its pointer would be lost and
// the block never freed.
void ins_reset_state() {
  release_lines();
  g_ins = InsState{};
}

// A kind other than 1, 2 or 3 keeps the formatter already chosen, and the return value does not
// tell the difference.
int16_t ins_select_formatter(int16_t kind) {
  if (kind == 1) g_ins.formatter = format_elm_kjc;
  else if (kind == 2) g_ins.formatter = format_elm_points;
  else if (kind == 3) g_ins.formatter = format_elm_kjcw;
  return 0;
}

// Fills the line buffer without a window and without changing the selected formatter. Here a kind
// other than 1 or 2 means the third formatter, unlike in ins_select_formatter.
int16_t ins_format(int16_t kind, int32_t packed, int16_t level) {
  const Formatter f = kind == 1 ? format_elm_kjc : kind == 2 ? format_elm_points : format_elm_kjcw;
  return f(packed, level);
}

// Returns copies, which stay valid after the line buffer is released or refilled.
std::vector<std::string> ins_lines() {
  std::vector<std::string> out;
  for (int i = 0; i < g_ins.count; ++i) out.push_back(g_ins.lines[i].text);
  return out;
}

// Appends a line to the buffer, allocating it on first use. The result is 0 even when the line is
// dropped, so callers cannot learn of a loss from it.
int16_t ins_add_line(int16_t column, int16_t sequence, const char* text) {
  if (!g_ins.lines) {
    g_ins.lines = static_cast<InsLine*>(iimalloc(kMaxLines * sizeof(InsLine)));
    if (!g_ins.lines) {
      // Without a buffer the line is lost; the next one tries again.
      ses_show_prompt("mmj iimalloc error\n");
      return 0;
    }
    g_ins.count = 0;
  }
  // The buffer holds 128 lines; an element that gives more loses the rest.
  if (g_ins.count >= kMaxLines) return 0;
  InsLine& l = g_ins.lines[g_ins.count++];
  l.column = column;
  l.sequence = sequence;
  // Longer text is cut at 255 bytes. The bounded copy leaves out the terminator, so it is written
  // separately.
  const size_t n = strnlen(text, kMaxText);
  std::memcpy(l.text, text, n);
  l.text[n] = '\0';
  return 0;
}

int16_t ins_click_tool(int16_t button, const int16_t rect[4]) {
  // Only button 1 acts, and only once a formatter has been selected.
  if (button != 1 || !g_ins.formatter) return 0;
  // Both corners are the first point of rect, so the pick is made at a point and not over a
  // dragged area.
  const int16_t at[4] = {rect[0], rect[1], rect[0], rect[1]};
  int16_t found[6];
  if (pick_cell(pick_kind::segment, at, found) == 0) return 0;
  // The unsigned casts keep a negative x from spreading its sign into the y half. Cell (4, 3)
  // packs to 0x00030004, and unpack() reverses it.
  const int32_t packed = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(found[1])) << 16) |
                                              static_cast<uint16_t>(found[0]));
  g_ins.formatter(packed, found[2]);
  // The formatter has just filled the buffer, and the window call shows it and releases it on
  // closing, so the two must come in this order.
  return ins_text_window(packed, found[2]);
}

int16_t ins_text_window(int32_t packed, int16_t level) {
  // Without lines, for instance when their buffer could not be allocated, no window is opened.
  if (g_ins.count == 0) return 0;
  g_ins.scroll = 0;
  fw_open_window(kTextSlot, 383, 0, 640, 718, 1, "すしくい");
  draw_lines();
  SesState& st = ses_state();
  // Events are read into the session's own event and not a local one, so the one that closes the
  // window is still there after the return.
  FwEvent& ev = st.event;
  const Rcnt& r = ses_model().rcnt;
  int16_t x, y;
  unpack(packed, &x, &y);
  for (;;) {
    const int code = fw_wait_event(&ev);
    if (code == ev_key && ev.key == fw_key::escape) {
      fw_drop_key_char();  // its character would end the input screen as well
      break;
    }
    if (code == ev_key && (ev.key == fw_key::left || ev.key == fw_key::right)) {
      // The arrows walk along the line's spans and stay on them at both ends.
      const int step = ev.key == fw_key::left ? -2 : 2;
      // An even y is a wall along y, so y changes; otherwise x does. Steps of 2 pass over the node
      // between spans. With 9 cells, the spans are 2, 4 and 6, and a step from 6 to 8 is refused.
      if ((y & 1) == 0) {
        if (y + step >= 2 && y + step <= r.cells_y - 3) y = static_cast<int16_t>(y + step);
      } else if (x + step >= 2 && x + step <= r.cells_x - 3) {
        x = static_cast<int16_t>(x + step);
      }
      const int32_t now = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
      // Runs even if an end stopped the step, which lists the same span again. The level stays
      // that of the clicked cell, and the scroll position is kept from span to span.
      if (g_ins.formatter) g_ins.formatter(now, level);
      draw_lines();
    } else if (code == ev_key && ev.key == fw_key::up) {
      if (g_ins.scroll > 0) --g_ins.scroll;
      draw_lines();
    } else if (code == ev_key && ev.key == fw_key::down) {
      ++g_ins.scroll;
      draw_lines();
    } else if (code == ev_left_down) {
      // A left click closes the window and leaves its event marked with redispatch; a right click
      // or the close event ends the loop without that mark.
      st.redispatch = 1;
      break;
    } else if (code == ev_right_down || code == ev_close) {
      break;
    } else if (code == ev_paint) {
      // This loop takes the events of the other windows too, so their paint requests must be
      // passed on or those windows would stay unpainted while it runs.
      if (ev.slot == kTextSlot) draw_lines();
      else scr_redraw_window(static_cast<int16_t>(ev.slot));
    }
  }
  // Each break leads here, so the window and the line buffer are released however the loop ended.
  close_text_window();
  return 0;
}

// Shows the end points and end offsets of one wall in a small window until the left button is
// released. It opens nothing if either node or the segment is missing.
int16_t ins_parameter_window(const int16_t cell[3]) {
  const int x = cell[0], y = cell[1], z = cell[2];
  // The direction is taken from y here: an odd y is a node line, so the wall runs along x between
  // the nodes at x - 1 and x + 1.
  const bool along_x = (y & 1) == 1;
  const PSeg* a = pld_node(along_x ? x - 1 : x, along_x ? y : y - 1, z);
  const PSeg* b = pld_node(along_x ? x + 1 : x, along_x ? y : y + 1, z);
  const WSeg* s = pld_segment(x, y, z);
  if (!a || !b || !s) return 0;
  pld_fill_scene();
  const int32_t wa[3] = {a->x, a->y, a->z};
  // Starts at zero so that the window position is defined even if the projection sets nothing; its
  // result is not tested.
  int16_t p[2] = {0, 0};
  v3d_project(wa, p);
  // The vertical position is turned round, so a point projected higher opens its window with a
  // smaller y: 178 gives 400.
  fw_open_window(6, p[0], static_cast<int16_t>(578 - p[1]), 500, 200, 4, "Parameter");
  fw_set_colour(19);
  fw_set_bkcolour(38);
  fw_cell_text(2, 2, plat::sformat("PT(%d)(%d)(%d)-->(%d)(%d)(%d)", a->x, a->y, a->z, b->x, b->y, b->z).c_str());
  const int16_t* shifts = s->end_offset;
  fw_cell_text(2, 3, plat::sformat("MP.0(%d)(%d)---1(%d)(%d)", shifts[0], shifts[1], shifts[2], shifts[3]).c_str());
  // A local event, so the session's own event is left unchanged by this wait.
  FwEvent ev{};
  while (fw_wait_event(&ev) != ev_left_up) {
  }
  fw_close_window(6);
  return 0;
}
