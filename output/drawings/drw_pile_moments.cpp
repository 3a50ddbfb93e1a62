// The pile moment diagrams: the seismic moment diagram of a frame line and, under it, every pile
// standing on a foundation of the line with its bending moments along the depth, from the X or
// the Y analysis of the piles.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftsigx.h"
#include "common/tables/ftsigy.h"
#include "output/drawings/drw_piles.h"
#include "output/drawings/drw_prim.h"
#include "output/drawings/drw_stress.h"
#include "output/report/item_work.h"

namespace {

constexpr int kDrwPileMomentsSeismic = 2;
// The longest pile of the project is drawn this long, in model metres.
constexpr double kScreenDepth = 8.0, kPaperDepth = 3.7;
constexpr int kLengthClass = 0;  // 6 points

// The pile head moment of largest magnitude over both directions of every pile record; a
// record that cannot be read is logged and passed over.
float largest_head_moment() {
  float largest = 0;
  const int32_t n = wfc_rcnt(F_FTS_SUI);
  FtsSuiRecord pile{};
  for (int32_t i = 0; i < n; ++i) {
    if (wfc_read(F_FTS_SUI, i, 1, &pile) == -1) {
      char line[64];
      std::snprintf(line, sizeof line, "F_FTS_SUI Read Error Rec[%3d]\n", i);
      wfc_log(line);
      continue;
    }
    drw_keep_largest(largest, pile.m_head[0][0]);
    drw_keep_largest(largest, pile.m_head[1][0]);
  }
  return largest;
}

// The pile's force-by-depth record of direction d (0 X, 1 Y); false, logged, when the pile
// names none or it cannot be read.
bool forces_by_depth(const FtsSuiRecord& pile, int d, FtsigRecord& out) {
  const int32_t number = pile.sigl[d][0];
  if (number == 0) {
    wfc_log(d == 0 ? "CONTINUE : fts_sui.sigl[0][0] = 0\n" : "CONTINUE : fts_sui.sigl[1][0] = 0\n");
    return false;
  }
  if (wfc_read(d == 0 ? F_FTSIGX : F_FTSIGY, number - 1, 1, &out) != -1) return true;
  char line[64];
  std::snprintf(line, sizeof line, d == 0 ? "F_FTSIGX Read Error Rec[%3d]\n" : "F_FTSIGY Read Error Rec[%3d]\n",
                number - 1);
  wfc_log(line);
  return false;
}

struct Piles {
  DrwContext& c;
  int printer, mode;
  plat::Dc* dc;
  double fp;      // pile moment scale
  double depth;   // depth scale

  void line(const DrwPoint& a, const DrwPoint& b) { drw_frame_line(c, printer, mode, dc, a, b, 1, 1); }

  // The pile under the piece whose band starts at b, with the moments along its depth.
  void draw(const DrwPoint& b, int32_t offset, const FtsSuiRecord& pile, const FtsigRecord& f) {
    const int32_t cx = b.x + offset;
    const int32_t w = static_cast<int32_t>(pile.kei[0] / 2.0);
    const int32_t ld = static_cast<int32_t>(pile.length * -1000.0 * depth);
    const DrwPoint tip{cx, b.y + ld, 0};
    const DrwPoint q[4] = {{cx - w, b.y + ld, 0}, {cx + w, b.y + ld, 0}, {cx + w, b.y, 0}, {cx - w, b.y, 0}};
    drw_frame_panel(c, printer, mode, dc, q);
    line(tip, {cx, b.y, 0});
    // The point count is the record's own; it holds no more than its room.
    const int count = std::clamp<int>(f.node_count, 0, kFtsigNodes);
    char head[32], length[32];
    std::snprintf(length, sizeof length, "%5.0f", pile.length * 1000.0);
    const float moment = count > 0 ? std::fabs(f.nodes[0].moment) : 0.0f;
    if (printer == 0) {
      std::snprintf(head, sizeof head, "%7.1f", moment);
      drw_frame_text(c, printer, mode, dc, b, 2, 0, 3, 0, 0, head);
      drw_frame_text(c, printer, mode, dc, tip, 1, 0, 3, 0, 0, drw_pile_kind_name(pile.pile_type[0]));
      drw_frame_text(c, printer, mode, dc, tip, 1, 0, 15, 0, 0, length);
    } else {
      std::snprintf(head, sizeof head, "%.2f", moment);
      drw_frame_text(c, printer, mode, dc, b, 0, 0, 0, 1.0, 1.0, head);
      drw_frame_text(c, printer, mode, dc, tip, 1, 0, 0, 0, -1.0, length, kLengthClass);
    }
    // A positive moment lies to the left of the pile's axis.
    auto at = [&](int i) {
      return DrwPoint{b.x + static_cast<int32_t>(f.nodes[i].moment * -1.0 * fp) + offset,
                      b.y + static_cast<int32_t>(f.nodes[i].depth * -1000.0 * depth), 0};
    };
    for (int i = 1; i < count; ++i) line(at(i - 1), at(i));
  }
};

}  // namespace

int32_t drw_pile_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  if (wfc_rcnt(F_FTS_SUI) <= 0) return -1;
  int32_t result = drw_frame_moments(c, printer, mode, dc, kDrwPileMomentsSeismic, false);
  if (printer == 0 && mode == drw_mode::check) return result;
  ItemWork* w = itw_row(c.row);
  const int d = w != nullptr && itw_draw_code(*w) == -453 ? 1 : 0;
  const double fp = drw_moment_scale(c, printer, largest_head_moment(), outp_grid().min_storey_height);
  const double longest = drw_longest_pile();
  // Without a pile length to scale by there is no pile to draw.
  if (longest <= 0) return result;
  Piles piles{c, printer, mode, dc, fp, (printer == 0 ? kScreenDepth : kPaperDepth) / longest};
  const int direction = drw_frame_direction(c, printer);
  const GridState& g = outp_grid();
  auto e = std::make_unique<WlElm>();
  auto chain = std::make_unique<DrwPileChain>();
  auto forces = std::make_unique<FtsigRecord>();
  DrwListPoints points;
  drw_each_element(c, direction, 0, (direction == 0 ? g.nx : g.ny) - 1, *e, [&](const DrwElement& el) {
    for (int k = 0; k < el.pieces; ++k) {
      const ElmPiece& p = e->ELM[k];
      const int32_t x = direction == 0 ? el.position : c.index, y = direction == 0 ? c.index : el.position;
      if (p.FOOT_GRP != 0 && !points.at(p, x, y, el.level, k)) continue;  // the list's piles stand elsewhere
      *forces = FtsigRecord{};
      if (!drw_pile_chain(p, true, *chain) || !forces_by_depth(chain->pile, d, *forces)) continue;
      piles.draw({el.ul.x + p.MP, el.ul.y - p.OT[1], 0}, drw_pile_offset(chain->list, p), chain->pile, *forces);
      result = 1;
    }
    return true;
  }, true);  // piles of every cell of the line, of every level
  return result;
}
