// Girder lines, element positions along the lines and girder-line end lengths.
#include "recognition/wal_lines.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_line_cells.h"
#include "recognition/wal_shapes.h"

namespace {

// Joins girder pieces along each grid line into girder lines, one GL_ELM record per line, and
// later works out the lengths at their ends. wal_write_gl_elm gathers pieces in a Run until
// breaks() or the end of the line stops it, and close_run then writes the record and stamps its
// number, position and first, last or inner bit on the pieces. wal_gl_ends relies on those stamps,
// so it must come after wal_gl_lines. g_lines holds the next record number and, while wal_gl_ends
// works, the records in memory.
WalLineState g_lines;

constexpr uint32_t kGirderTypes = 0x806;      // girder-type pieces for the girder lines
constexpr uint32_t kFramingGirder = 0x2 | 0x4;  // a piece that frames into a node as a girder
constexpr uint32_t kStartSides = 0x0F03;      // start-end sides and diagonals of BIT and BTS
constexpr uint32_t kEndSides = 0xF030;
// close_run sets these and wal_gl_end_neighbours reads the first two. A run of one piece carries
// both kFirst and kLast.
constexpr uint32_t kFirst = 0x100, kLast = 0x200, kInner = 0x400;
constexpr uint32_t kTransfer = 0xC0;

// One piece of an open run.
struct Member {
  int16_t x, y;
  int piece;
};

// length is the sum of the members' OT[0]; depth is the least OT[1] among them, and stlst comes
// from the piece that set it. The width is the same for all members, as breaks() cuts at a
// different one.
struct Run {
  std::vector<Member> members;
  int32_t length = 0;
  int16_t depth = 0, stlst = 0, width = 0;
  int kind = 1;
  uint32_t bits = 0;
  int16_t least_sill = kWalNoSill;
  double angle = 0;
  bool open() const { return !members.empty(); }
};

double top_angle(const WlElm& e) {
  return wal_angle_deg(e.PT[3][0], e.PT[3][1], e.PT[2][0], e.PT[2][1]);
}

// kWalNoSill stands for no sill and is larger than any sill counted here, so a plain less-than
// comparison finds the least one.
int16_t sill_of(const ElmPiece& p) {
  return p.SPLIT_MARK == 0 && p.ZA[0][1] != 0 && p.ZA[0][1] < kWalNoSill ? p.ZA[0][1] : kWalNoSill;
}

bool no_position(const int16_t tp[2]) { return tp[0] == 0 && tp[1] == 0; }

int32_t write_gl(int32_t length, int32_t depth, int32_t width) {
  GlElm r{};
  r.L[0] = length, r.L[1] = depth, r.L[2] = width;
  const int32_t c = g_lines.next++;
  wfc_writ(F_GL_ELM, c, 1, &r);
  return c;
}

// Closes the run: its record, and its pieces walked back from the last.
void close_run(Run& run, int16_t z, bool mid_line) {
  const int32_t c = write_gl(run.length, run.depth, run.width);
  const int n = static_cast<int>(run.members.size());
  int32_t after = 0;  // OT[0] of this piece and the later ones
  for (int k = n - 1; k >= 0; --k) {
    WlElm& e = *ELMI(run.members[k].x, run.members[k].y, z);
    ElmPiece& p = e.ELM[run.members[k].piece];
    p.GL_REC = c;
    p.STLST = run.stlst;
    // Pieces flagged as girder or beam_kind3 keep their own depth even when it exceeds that of the
    // line.
    const bool wall_girder = !(p.P & (piece_flag::girder | piece_flag::beam_kind3));
    if (wall_girder && p.OT[1] > run.depth) {
      // The part deeper than the line counts as wall above the girder.
      p.P |= piece_flag::wall_strip_above;
      if (!wal_sloped(e)) {
        p.ZA[1][0] = p.OT[0];
        // The excess must be added before OT[1] is lowered below. A piece 900 deep in a line of
        // 600 with 200 of wall above ends with 500 above and depth 600.
        p.ZA[1][1] = static_cast<int16_t>(p.ZA[1][1] + p.OT[1] - run.depth);
        p.ZA[1][2] = p.OT[2];
        // For a split piece the wall above and the sill are shared out anew with their sum kept.
        // 500 above and a sill of 300 become 400 and 400, or 600 and 200 when the run's least sill
        // is 200. Runs closed at the line's end or at an empty element skip this.
        if (mid_line && p.SPLIT_MARK) {
          const int32_t t = p.ZA[1][1] + p.ZA[0][1];
          p.ZA[0][1] = static_cast<int16_t>(run.least_sill == kWalNoSill ? t / 2 : run.least_sill);
          p.ZA[1][1] = static_cast<int16_t>(t - p.ZA[0][1]);
        }
      } else if (mid_line && p.SPLIT_MARK && run.least_sill != kWalNoSill) {
        p.ZA[0][1] = run.least_sill;
      }
      p.OT[1] = run.depth;
    }
    p.P |= k == 0 ? kFirst : 0;
    p.P |= k == n - 1 ? kLast : 0;
    if (k != 0 && k != n - 1) p.P |= kInner;
    after += p.OT[0];
    // Walking backward turns the running sum into start positions: lengths 2000, 3000 and 1000
    // give 5000 for the last piece, then 2000, then 0.
    p.GL_MP = run.length - after;
    // A transfer bit on one member thus reaches the whole line, and wal_gl_end_lengths then gives
    // none of its pieces an end length.
    p.P |= run.bits;
  }
  // Emptying the run lets the caller start a new one with the very piece that caused the break.
  run = Run{};
}

// p must be an element of e.ELM, because its index comes from the pointer difference.
void start_run(Run& run, const WlElm& e, const ElmPiece& p, int16_t x, int16_t y) {
  run = Run{};
  run.members.push_back({x, y, static_cast<int>(&p - e.ELM)});
  run.length = p.OT[0];
  run.depth = p.OT[1];
  run.stlst = p.STLST;
  run.width = p.OT[2];
  run.kind = (p.P & piece_flag::beam_kind3) ? 3 : 1;
  run.bits = p.P & kTransfer;
  run.least_sill = sill_of(p);
  run.angle = top_angle(e);
}

// Beam meets beam at the element's start node: the line goes on only when the node the
// start node coincides with carries flags, and no beam of the crossing direction.
bool node_test_breaks(int16_t x, int16_t y, int16_t z, int direction) {
  const int16_t nx = direction == 0 ? static_cast<int16_t>(x - 1) : x;
  const int16_t ny = direction == 0 ? y : static_cast<int16_t>(y - 1);
  int dx, dy;
  // Without a merge code both shifts are 0 and the start node itself is tested.
  wal_node_shift(nx, ny, z, &dx, &dy);
  const IdSeg* c = calc_cell(nx + dx, ny + dy, z);
  const uint32_t f = c ? c->flags : 0;
  return f == 0 || (f & (direction == 0 ? 0x200u : 0x100u));
}

// Whether a girder frames into the element's start node from a side or a diagonal.
bool framed_at_start(const Run& run, const WlElm& e, int16_t x, int16_t y, int16_t z, int direction) {
  static constexpr struct {
    uint16_t bit;
    int tp;
  } kSides[] = {{0x0001, 2}, {0x0002, 1}, {0x0100, 3}, {0x0200, 4}, {0x0400, 5}, {0x0800, 6}};
  for (const auto& s : kSides) {
    if (!(e.BIT & s.bit) || no_position(e.TP[s.tp])) continue;
    const WlElm& n = *ELMI(e.TP[s.tp][0], e.TP[s.tp][1], z);
    if (n.CGB != 0 || n.N == 0) continue;
    // The EBIT bit tells which end of the neighbour meets this node: its last piece when set, its
    // first when clear.
    const ElmPiece& near = (e.EBIT & s.bit) ? n.ELM[std::min<int>(n.N, kWlElmPieces) - 1] : n.ELM[0];
    if (near.P & kFramingGirder) return true;
    if (run.kind == 3 && (near.P & piece_flag::beam_kind3) && node_test_breaks(x, y, z, direction)) return true;
  }
  return false;
}

// The joint tests run only for an element's first piece; type, width and cantilever tests run for
// every piece. The angle is compared with the element before and then replaced, so a line can bend
// further in total than the tolerance as long as each single joint stays within it.
bool breaks(Run& run, const WlElm& e, const ElmPiece& p, int j, int16_t x, int16_t y, int16_t z, int direction) {
  bool cut = false;
  if (j == 0) {
    const double a = top_angle(e);
    cut = (e.BTS & kStartSides) || e.CGB != 0 || std::abs(a - run.angle) > kWalAngleTolerance ||
          framed_at_start(run, e, x, y, z, direction);
    run.angle = a;
  }
  // A run that starts in the margin cell has no cell before it.
  const bool before_cantilever = !no_position(e.TP[0]) && (ELMI(e.TP[0][0], e.TP[0][1], z)->CGB & 1);
  if (before_cantilever || (e.CGB & 2)) cut = true;
  if (!(p.P & kGirderTypes) || p.OT[2] != run.width) cut = true;
  return cut;
}

// At equal depth the earlier piece's stlst stays, since only a strictly smaller depth replaces it.
void join(Run& run, const ElmPiece& p, int16_t x, int16_t y, int j) {
  run.members.push_back({x, y, j});
  run.length += p.OT[0];
  if (p.OT[1] < run.depth) {
    run.depth = p.OT[1];
    run.stlst = p.STLST;
  }
  run.bits |= p.P & kTransfer;
  if (p.SPLIT_MARK == 0 && p.ZA[0][1] != 0 && p.ZA[0][1] < run.least_sill) run.least_sill = p.ZA[0][1];
}

const ElmPiece* last_piece(const WlElm& e) { return e.N > 0 ? &e.ELM[std::min<int>(e.N, kWlElmPieces) - 1] : nullptr; }

}  // namespace

WalLineState& wal_line_state() { return g_lines; }

void wal_reset_lines() { g_lines = WalLineState{}; }

// A removed cell gets no position and adds no length. Lengths 6000 and 7200 followed by another
// cell give MP 0, 6000 and 13200.
int wal_line_positions(int16_t x, int16_t y, int16_t z, int direction) {
  int32_t sum = 0;
  wal_each_line_cell(x, y, direction, 0, [&](int16_t cx, int16_t cy, bool) {
    if (wal_cell_removed(cx, cy, z)) return;
    WlElm& e = *ELMI(cx, cy, z);
    e.MP = sum;
    sum += e.PT[1][0];
  });
  return 0;
}

// Numbering starts again at 0, with the lines along x before those along y and the levels of one
// line in sequence; GL_REC follows this order.
int wal_gl_lines() {
  g_lines.next = 0;
  for (int16_t y = 1; y < auto_ny() - 1; y += 2)
    for (int16_t z = 0; z < auto_nz(); ++z) wal_write_gl_elm(0, y, z, 0);
  for (int16_t x = 1; x < auto_nx() - 1; x += 2)
    for (int16_t z = 0; z < auto_nz(); ++z) wal_write_gl_elm(x, 0, z, 1);
  return 0;
}

int wal_write_gl_elm(int16_t x, int16_t y, int16_t z, int direction) {
  Run run;
  wal_each_line_cell(x, y, direction, 0, [&](int16_t cx, int16_t cy, bool last) {
    if (wal_cell_removed(cx, cy, z)) return;  // an open run goes on over a removed cell
    WlElm& e = *ELMI(cx, cy, z);
    const int n = std::min<int>(e.N, kWlElmPieces);
    for (int j = 0; j < n; ++j) {
      ElmPiece& p = e.ELM[j];
      // After a close the same piece goes on to the type test below and may open the next run. A
      // piece of another type ends the run and is then left out.
      if (run.open() && breaks(run, e, p, j, cx, cy, z, direction)) close_run(run, z, true);
      if (run.open()) {
        join(run, p, cx, cy, j);
        continue;
      }
      if (!(p.P & kGirderTypes)) continue;
      start_run(run, e, p, cx, cy);
      // This path sets only GL_REC. The position and the first and last bits that close_run would
      // give are not set here.
      if (e.CGB != 0) {  // a node-beam element is a girder line of its own
        p.GL_REC = write_gl(p.OT[0], p.OT[1], p.OT[2]);
        run = Run{};
      }
    }
    if (run.open() && (n == 0 || last)) close_run(run, z, false);
  });
  // A line may end on removed cells while a run is open: its pieces still get their record.
  if (run.open()) close_run(run, z, false);
  return 0;
}

// The top four flag bits name the neighbouring node, two cells away, that this one coincides with:
// 0x20000000 gives code 2 and dx = 2. A code with several bits set gives no shift.
void wal_node_shift(int16_t x, int16_t y, int16_t z, int* dx, int* dy) {
  const IdSeg* c = calc_cell(x, y, z);
  const uint32_t code = c ? c->flags >> 28 : 0;
  *dx = code == 0x1 ? -2 : code == 0x2 ? 2 : 0;
  *dy = code == 0x4 ? -2 : code == 0x8 ? 2 : 0;
}

int wal_gl_ends() {
  const int32_t n = wfc_rcnt(F_GL_ELM);
  if (n <= 0) return 0;
  GlElm* records = static_cast<GlElm*>(iimalloc(static_cast<size_t>(n) * sizeof(GlElm)));
  if (!records) {
    wfc_log("GL MALLOC ERROR\n");
    return -1;
  }
  JisK k{};
  // A failed read leaves the stored table unchanged.
  if (wfc_read(F_GL_ELM, 0, n, records) < 0 || wfc_read(F_JIS_K, 0, 1, &k) < 0) {
    iifree(records);
    return 0;
  }
  for (int32_t r = 0; r < n; ++r) records[r].MD_L[0] = records[r].MD_L[1] = 0;
  // wal_gl_end_lengths reaches the records only through these two fields; outside this span
  // end_count is 0 and it returns without doing anything.
  g_lines.ends = records;
  g_lines.end_count = n;
  // With the switch off or a divisor of 0 the records are still written back, with both end
  // lengths 0.
  if (k.gl_end_sw != 0 && k.gl_end_div != 0) {
    for (int16_t z = 0; z < auto_nz(); ++z)
      for (int16_t y = 1; y <= auto_ny() - 2; ++y)
        for (int16_t x = 1; x <= auto_nx() - 2; ++x) {
          const IdSeg* c = calc_cell(x, y, z);
          if (!c || c->kind != cell_kind::segment || wal_cell_removed(x, y, z)) continue;
          const WlElm& e = *ELMI(x, y, z);
          for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
            const uint32_t f = e.ELM[i].P;
            if ((f & (piece_flag::wall_girder | piece_flag::girder)) && !(f & piece_flag::foundation_girder))
              wal_gl_end_lengths(x, y, z, i, k.gl_end_div, f);
          }
        }
  }
  wfc_writ(F_GL_ELM, 0, n, records);
  // The pointer is cleared before the buffer is freed, so g_lines never refers to released memory.
  g_lines.ends = nullptr;
  g_lines.end_count = 0;
  iifree(records);
  return 0;
}

int wal_gl_end_lengths(int16_t x, int16_t y, int16_t z, int i, int divisor, uint32_t flags) {
  if (flags & kTransfer) return 0;  // an end with a transfer record
  WlElm& e = *ELMI(x, y, z);
  ElmPiece& p = e.ELM[i];
  GlElm* record = p.GL_REC >= 0 && p.GL_REC < g_lines.end_count ? &g_lines.ends[p.GL_REC] : nullptr;
  if (!record || divisor == 0) return 0;
  const double a = wal_plan_angle(x, y, z);
  WalPieceRef near[2];
  const int d = wal_gl_end_neighbours(flags & (kFirst | kLast), x, y, z, i, near, a);
  if (d == 0) return 0;
  // The cap is the piece's depth over the divisor, rounded to nearest: 650 / 4 = 162.5 gives 163.
  // A support with ST[0] = 300 then yields 150, one with 400 yields the cap. If half of ST[0]
  // rounds to 0, OT[0] is used instead.
  const int32_t cap = static_cast<int32_t>(static_cast<double>(p.OT[1]) / divisor + 0.5);
  // Half the width of the supporting piece, at most the cap.
  auto length = [cap](const ElmPiece& support) {
    int32_t v = static_cast<int32_t>(support.ST[0] / 2.0 + 0.5);
    if (v == 0) v = static_cast<int32_t>(support.OT[0] / 2.0 + 0.5);
    return static_cast<int16_t>(std::min(v, cap));
  };
  // A nonzero WSID suppresses the length only when the support lies in the neighbouring element,
  // marked 0x10 here and 0x20 at the other end.
  if ((d & 0x1) && (!(d & 0x10) || e.WSID[0] == 0)) {
    ElmPiece& s = ELMI(near[0].x, near[0].y, near[0].z)->ELM[near[0].piece];
    const int16_t m = length(s);
    p.MD_L[0] = m;
    // The girder's start touches the support's end, so the same length goes into the opposite
    // index there.
    s.MD_L[1] = m;
    record->MD_L[0] = m;
  }
  if ((d & 0x2) && !((d & 0x20) && e.WSID[1] != 0)) {
    ElmPiece& s = ELMI(near[1].x, near[1].y, near[1].z)->ELM[near[1].piece];
    const int16_t m = length(s);
    p.MD_L[1] = m;
    s.MD_L[0] = m;
    record->MD_L[1] = m;
  }
  return 0;
}

// Result bits 0x1 and 0x2 report a support at the start and the end; 0x10 and 0x20 are added when
// it lies across the node in the next element. out is filled only for the ends reported.
int wal_gl_end_neighbours(uint32_t mask, int16_t x, int16_t y, int16_t z, int i, WalPieceRef out[2], double a) {
  const WlElm& e = *ELMI(x, y, z);
  const int n = std::min<int>(e.N, kWlElmPieces);
  int d = 0;
  auto collinear = [&](const int16_t tp[2]) { return std::abs(wal_plan_angle(tp[0], tp[1], z) - a) <= kWalPlanTolerance; };
  if (mask & kFirst) {
    // Within the element the adjoining piece supports the girder unless it frames as a girder
    // itself. Across a node, the neighbour must also be collinear, with no side or diagonal bits
    // set at that node.
    if (i > 0) {
      if (!(e.ELM[i - 1].P & kFramingGirder)) {
        out[0] = {x, y, z, i - 1};
        d |= 0x1;
      }
    } else if ((e.BIT & 0x0004) && !(e.BIT & kStartSides) && !no_position(e.TP[0])) {
      const WlElm& b = *ELMI(e.TP[0][0], e.TP[0][1], z);
      const ElmPiece* s = last_piece(b);
      if (s && !(s->P & kFramingGirder) && collinear(e.TP[0])) {
        out[0] = {e.TP[0][0], e.TP[0][1], z, std::min<int>(b.N, kWlElmPieces) - 1};
        d |= 0x11;
      }
    }
  }
  if (mask & kLast) {
    if (i < n - 1) {
      if (!(e.ELM[i + 1].P & kFramingGirder)) {
        out[1] = {x, y, z, i + 1};
        d |= 0x2;
      }
    } else if ((e.BIT & 0x0008) && !(e.BIT & kEndSides) && !no_position(e.TP[7])) {
      const WlElm& f = *ELMI(e.TP[7][0], e.TP[7][1], z);
      if (f.N > 0 && !(f.ELM[0].P & kFramingGirder) && collinear(e.TP[7])) {
        out[1] = {e.TP[7][0], e.TP[7][1], z, 0};
        d |= 0x22;
      }
    }
  }
  return d;
}

// Cells between two nodes take their angle from the node coordinates, or 0 when a node has no
// data. Margin cells fall back on R, which wal_write_ircg fills for cantilevers: 9500 gives 95
// degrees.
double wal_plan_angle(int16_t x, int16_t y, int16_t z) {
  auto between = [z](int x1, int y1, int x2, int y2) {
    const PSeg* a = calc_cell_pseg(calc_cell(x1, y1, z));
    const PSeg* b = calc_cell_pseg(calc_cell(x2, y2, z));
    if (!a || !b) return 0.0;
    return std::atan2(static_cast<double>(b->y) - a->y, static_cast<double>(b->x) - a->x) * kWalDegrees;
  };
  if (y % 2 == 1 && x > 0 && x < auto_nx() - 1) return between(x - 1, y, x + 1, y);
  if (x % 2 == 1 && y % 2 == 0 && y > 0 && y < auto_ny() - 1) return between(x, y - 1, x, y + 1);
  return ELMI(x, y, z)->R / 100.0;
}
