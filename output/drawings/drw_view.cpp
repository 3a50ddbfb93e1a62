// Drawing screen view: the start-up check, the layout of a drawing in its child window (view
// scale, origin, content extent) and its painting.
#include "output/drawings/drw_view.h"

#include <algorithm>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/kslist.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/drw_prim.h"
#include "output/report/item_work.h"
#include "output/shell/outp_grid.h"

namespace {

// The two pages of the pile design among the drawing codes: their remainders would pick the
// slab plan and the node moment diagram, so they answer from their own tables.
constexpr int32_t kCodePileNm = -901, kCodePileBearing = -911;

constexpr int32_t kBaseViewScale = 5000;
constexpr int32_t kShortestSpan = 1500;   // spans shorter than this do not set the scale
constexpr int32_t kUprightPixels = 60;    // a vertical span shows at least this high
constexpr int32_t kAcrossPixels = 80;     // a horizontal span at least this wide

bool frame_category(int category) { return category == 3 || category == 4; }

// ---- the start-up check's element facts ----
//
// The piece plans, the wall axial plan, the footing plan and the foundation load plan show a
// floor when one of its span cells with both end nodes has an element record with a piece of
// their kind; the beam bar and inflection-point elevations show a frame line when an inner
// span cell of it has one.
// Their check asks that of one byte a record, made in one pass over the element table (and one
// read of the foundation lists) for the whole start-up check, instead of reading every record
// of every floor or frame line once a row.
constexpr uint32_t kDrwViewWallPiece = 0x1;       // piece flag: a wall piece
constexpr uint32_t kDrwViewLengthPiece = 0x8000;  // piece flag the wall length plan tests with it
constexpr uint32_t kBarGirders = 0x6;      // the girders the beam bar elevation numbers
constexpr uint32_t kDrwViewLoadGirders = 0x806;   // the girders the inflection-point elevation draws

enum ElementFact : uint8_t {
  kFactWallLength = 0x1,     // the wall length plan numbers a piece
  kFactBeamSection = 0x2,    // the beam section plan numbers a piece
  kFactWallPiece = 0x4,      // the wall axial, wall bar and wall shear bar plans draw a piece
  kFactFooting = 0x8,        // the footing plan draws a footing
  kFactFoundationLoad = 0x10,  // the foundation load plan draws a beam list or a foundation list
  kFactBeamBar = 0x20,         // the beam bar elevation numbers a girder
  kFactInflection = 0x40,      // the inflection-point elevation draws a wall or a girder
};

struct CheckFacts {
  bool armed = false;  // within the start-up check: the facts are gathered at the first row that asks
  bool tried = false;
  bool held = false;
  std::vector<uint8_t> element;  // the facts of every element record
};
CheckFacts g_facts;

// The foundation lists, read whole when a piece first names one (a project whose pieces name
// none has its table left unopened, as drawing leaves it). False when they cannot be read.
struct FoundationLists {
  bool read = false;
  std::vector<KslistRecord> records;
  bool get() {
    if (read) return true;
    records.resize(static_cast<size_t>(std::max(0, wfc_rcnt(F_KSLIST))));
    read = records.empty() || wfc_read(F_KSLIST, 0, static_cast<int32_t>(records.size()), records.data()) != -1;
    return read;
  }
};

// The facts of an element record; false when the foundation lists it needs cannot be read.
bool element_facts(const WlElm& e, FoundationLists& lists, uint8_t* out) {
  uint8_t facts = 0;
  const int n = std::min<int>(e.N, kWlElmPieces);
  for (int k = 0; k < n; ++k) {
    const ElmPiece& p = e.ELM[k];
    const bool wall = (p.P & kDrwViewWallPiece) != 0;
    if ((p.P & (kDrwViewWallPiece | kDrwViewLengthPiece)) == (kDrwViewWallPiece | kDrwViewLengthPiece)) facts |= kFactWallLength;
    if (p.BEAM_SEC > 0) facts |= kFactBeamSection;
    if (wall) facts |= kFactWallPiece;
    if (wall && p.FOOT_GRP >= 1) {
      if (!lists.get()) return false;
      if (p.FOOT_GRP <= static_cast<int32_t>(lists.records.size()) && lists.records[p.FOOT_GRP - 1].footing_list >= 1)
        facts |= kFactFooting;
    }
    if (p.GBEAM != 0 || (wall && p.FOOT_GRP != 0)) facts |= kFactFoundationLoad;
    if (!wall && (p.P & kBarGirders) && p.BEAM_BAR >= 1) facts |= kFactBeamBar;
    if (wall || (p.P & kDrwViewLoadGirders)) facts |= kFactInflection;
  }
  *out = facts;
  return true;
}

// The facts of every element record; false (nothing held) when a table cannot be read whole,
// the check then asks the drawings themselves.
bool hold_facts() {
  constexpr int32_t kBatch = 64;  // records a read, straight from the file
  g_facts.tried = true;
  CheckFacts f;
  f.armed = f.tried = true;
  FoundationLists lists;
  const int32_t n = std::max(0, wfc_rcnt(F_WL_ELM));
  f.element.resize(static_cast<size_t>(n));
  std::vector<WlElm> batch(kBatch);
  for (int32_t first = 0; first < n; first += kBatch) {
    const int32_t count = std::min(kBatch, n - first);
    if (wfc_read(F_WL_ELM, first, count, batch.data()) == -1) return false;
    for (int32_t i = 0; i < count; ++i)
      if (!element_facts(batch[i], lists, &f.element[first + i])) return false;
  }
  f.held = true;
  g_facts = std::move(f);
  return true;
}

// The fact a kind's check asks of an element record; 0 for a kind that draws more than pieces.
// The plans' on floors, the elevations' on frame lines.
uint8_t kind_fact(DrawingKind kind, bool frames) {
  if (frames) {
    if (kind == DK_BEAM_BAR_ELEVATION) return kFactBeamBar;
    if (kind == DK_INFLECTION_ELEVATION) return kFactInflection;
    return 0;
  }
  switch (kind) {
    case DK_WALL_LENGTH_PLAN: return kFactWallLength;
    case DK_BEAM_SECTION_PLAN: return kFactBeamSection;
    case DK_WALL_AXIAL_PLAN:
    case DK_WALL_BAR_PLAN:
    case DK_WALL_SHEAR_BAR_PLAN: return kFactWallPiece;
    case DK_FOOTING_PLAN: return kFactFooting;
    case DK_FOUNDATION_LOAD_PLAN: return kFactFoundationLoad;
    default: return 0;
  }
}

// 1 when a span cell of a floor, in the drawings' order, has both end nodes and an element
// record with the fact; else -1.
int32_t check_by_facts(DrwContext& c, uint8_t fact) {
  const GridState& g = outp_grid();
  const int32_t records = static_cast<int32_t>(g_facts.element.size());
  for (int32_t f = 0; f < g.nz; ++f) {
    bool found = false;
    c.index = f;
    drw_each_span(c, [&](int32_t x, int32_t y) {
      if (found) return;
      const IdSeg* cell = outp_cell(x, y, f);
      if (cell == nullptr || cell->element < 0 || cell->element >= records) return;
      DrwPoint span[2];
      found = (g_facts.element[cell->element] & fact) != 0 && drw_span_nodes(x, y, f, span);
    });
    if (found) return 1;
  }
  return -1;
}

// 1 when an inner span cell of a frame line (those along Y first, then those along X), on any
// level, is not merged away and has an element record with the fact; else -1. The row is left
// with the direction of the frame line found, as drawing the lines one by one leaves it.
int32_t check_frames_by_facts(ItemWork& w, uint8_t fact) {
  const GridState& g = outp_grid();
  const int32_t records = static_cast<int32_t>(g_facts.element.size());
  auto line_has = [&](int direction, int32_t line) {
    const int32_t last = (direction == 0 ? g.nx : g.ny) - 3;
    for (int32_t l = 0; l < g.nz; ++l)
      for (int32_t a = 2; a <= last; a += 2) {
        const IdSeg* cell = direction == 0 ? outp_cell(a, line, l) : outp_cell(line, a, l);
        if (cell == nullptr || (cell->flags & segment_flag::merged_away)) continue;
        if (cell->element >= 0 && cell->element < records && (g_facts.element[cell->element] & fact)) return true;
      }
    return false;
  };
  for (int32_t y = 1; y < g.ny - 1; y += 2) {
    itw_draw_direction(w) = 0;
    if (line_has(0, y)) return 1;
  }
  for (int32_t x = 1; x < g.nx - 1; x += 2) {
    itw_draw_direction(w) = 1;
    if (line_has(1, x)) return 1;
  }
  return -1;
}

// Check of a row over every floor or frame line, up to the first that holds something.
int32_t check(DrwContext& c, ItemWork& w, int row) {
  int16_t code = itw_draw_code(w);
  if (code == kCodePileNm) return wfc_rcnt(F_K_PSAN) > 0 ? 1 : -1;
  if (code == kCodePileBearing) return wfc_rcnt(F_FTVERP) > 0 ? 1 : -1;
  if (const uint8_t fact = kind_fact(drw_kind(code), frame_category(c.category)); fact != 0 && g_facts.armed) {
    if (!g_facts.tried) hold_facts();
    if (g_facts.held) return frame_category(c.category) ? check_frames_by_facts(w, fact) : check_by_facts(c, fact);
  }
  const GridState& g = outp_grid();
  int32_t result = -1;
  if (frame_category(c.category)) {
    for (int32_t y = 1; y < g.ny - 1; y += 2) {
      itw_draw_direction(w) = 0;
      if ((result = drw_generate(c, 0, drw_mode::check, nullptr, 0, row, y)) == 1) return 1;
    }
    for (int32_t x = 1; x < g.nx - 1; x += 2) {
      itw_draw_direction(w) = 1;
      if ((result = drw_generate(c, 0, drw_mode::check, nullptr, 0, row, x)) == 1) return 1;
    }
    return result;
  }
  for (int32_t f = 0; f < g.nz; ++f)
    if ((result = drw_generate(c, 0, drw_mode::check, nullptr, 0, row, f)) == 1) return 1;
  return result;
}

// The vertical model extent of the context's floor or frame line.
int32_t model_extent(const DrwContext& c, ItemWork& w) {
  const GridState& g = outp_grid();
  const ShiftEntry shift = drw_model_shift();
  int32_t extent = 0;
  DrwPoint p;
  if (frame_category(c.category)) {
    int direction = itw_draw_direction(w);
    int32_t along = direction == 0 ? g.nx : g.ny;
    for (int32_t a = 1; a < along - 1; a += 2) {
      bool found = direction == 0 ? drw_node(a, c.index, g.nz - 1, &p) : drw_node(c.index, a, g.nz - 1, &p);
      if (found) extent = std::max(extent, p.z + c.frame_margin);
    }
    extent = std::max(extent, drw_name_coordinate(0, 0, g.nz - 1) - shift.z + c.frame_margin);
    if (c.category == 4) {
      int32_t record = direction == 0 ? c.index / 2 : (g.ny - 1) / 2 + c.index / 2;
      WtCtl ctl{};
      if (record >= 0 && record < wfc_rcnt(F_WT_CTL) && wfc_read(F_WT_CTL, record, 1, &ctl) != -1) {
        // The count and first record come from the file: read no further than the table goes.
        int32_t count = std::max(0, ctl.walls + ctl.beams);
        int32_t elements = wfc_rcnt(F_WT_ELM);
        for (int32_t i = 0; i < count && ctl.first_record >= 0 && ctl.first_record + i < elements; ++i) {
          WtElm e{};
          if (wfc_read(F_WT_ELM, ctl.first_record + i, 1, &e) == -1) break;
          for (int32_t v : {e.wza[0][1], e.wza[1][1], e.wza[2][1], e.wza[3][1], e.D1[1], e.D2[1]})
            extent = std::max(extent, v + c.frame_margin);
        }
      }
    }
    return extent;
  }
  for (int32_t x = 1; x < g.nx - 1; x += 2)
    if (drw_node(x, g.ny - 2, c.index, &p)) extent = std::max(extent, p.y);
  extent = std::max(extent, drw_name_coordinate(0, g.ny - 2, 0) - shift.y);
  if (drw_cantilever_item(itw_draw_code(w))) {
    int32_t reach[2];
    drw_cantilever_reach(reach);
    extent += reach[1];
  }
  return extent;
}

// The reach of one cantilever slab entry k of a segment at the node (x, y, level): the node's
// cantilever beam k when it has one, else the slab's projection signed by its direction.
int32_t reach_at(const CantileverSlabBlock& slab, int k, int32_t x, int32_t y, int32_t level, bool across_x) {
  const IdSeg* cell = outp_cell(x, y, level);
  const PSeg* node = cell != nullptr ? outp_cell_node(cell) : nullptr;
  if (node != nullptr && node->cantilever[k].beam_list >= 1)
    return across_x ? node->cantilever[k].dx : node->cantilever[k].dy;
  // Y-running segments measure X: direction 0 points to -x; X-running ones measure Y:
  // direction 0 points to +y.
  int16_t backwards = across_x ? 0 : 1;
  return slab.side == backwards ? -slab.projection : slab.projection;
}

}  // namespace

void drw_check_begin() {
  g_facts = CheckFacts{};
  g_facts.armed = true;
}

void drw_check_end() { g_facts = CheckFacts{}; }

int32_t drw_view(int mode, plat::Hwnd window, plat::Dc* dc, int row, int scroll_row, int scroll_column) {
  if (mode != drw_mode::check && mode != drw_mode::create && mode != drw_mode::paint) return -1;
  DrwContext& c = drw_shared();
  ItemWork* w = itw_row(row);
  if (w == nullptr) return -1;
  c.row = row;
  c.category = static_cast<int16_t>(itw_draw_code(*w) / -100);
  if (mode == drw_mode::check) return check(c, *w, row);
  drw_view_setup(c, mode, window, dc, scroll_row, scroll_column);
  int32_t result = drw_generate(c, 0, mode, dc, window, row, c.index);
  if (mode == drw_mode::create) {
    drw_view_extent(c);
    return result;
  }
  drw_screen_grid_dims(c, dc, window);
  return result != 0 ? 1 : 0;
}

void drw_view_setup(DrwContext& c, int mode, plat::Hwnd window, plat::Dc* dc, int scroll_row, int scroll_column) {
  ItemWork* w = itw_row(c.row);
  if (w == nullptr) return;
  c.category = static_cast<int16_t>(itw_draw_code(*w) / -100);
  if (frame_category(c.category))
    c.index = itw_draw_direction(*w) == 0 ? itw_draw_xline(*w) : itw_draw_yline(*w);
  else
    c.index = itw_draw_floor(*w);
  // Without a window (an off-screen drawing) the caller's rectangle stands.
  if (window != 0) c.client = plat::client_rect(window);
  c.scroll_row = -scroll_row;
  c.scroll_column = -scroll_column;
  c.frame_margin = frame_category(c.category) ? 2 * drw_largest_beam_depth() : 0;
  if (mode == drw_mode::create) {
    itw_draw_width(*w) = 0;
    itw_draw_height(*w) = 0;
    c.char_width = 10;
    c.line_height = 20;
    drw_view_scale(c);
    c.band_line = c.client.bottom;
  } else if (dc != nullptr) {
    // Whatever font the context holds sets the cells, also before any create.
    plat::TextMetrics tm = dc->text_metrics();
    c.char_width = std::max(1, tm.ave_char_width);
    c.line_height = std::max(1, tm.height + tm.external_leading);
  }
  c.view_scale = itw_draw_scale(*w);
  c.model_extent = model_extent(c, *w);
  if (mode != drw_mode::paint) {
    int64_t height = static_cast<int64_t>(c.model_extent) * c.line_height / std::max<int32_t>(c.view_scale, 1) +
                     6LL * c.line_height + 5;
    itw_draw_height(*w) = static_cast<int16_t>(std::clamp<int64_t>(height, 0, 32767));
  }
  c.left_margin = 8 * c.char_width;
  c.base_line = 3 * c.line_height;
  c.origin_x = c.client.left + 8 * c.char_width + c.scroll_column * c.char_width;
  c.origin_y = c.client.top + 3 * c.line_height + c.scroll_row * c.line_height;
  c.right_edge = c.client.right;
}

void drw_view_scale(DrwContext& c) {
  ItemWork* w = itw_row(c.row);
  if (w == nullptr) return;
  const GridState& g = outp_grid();
  int64_t base = kBaseViewScale;
  const int64_t cw = c.char_width, lh = c.line_height;
  auto upright = [&](int64_t d) {
    if (d >= kShortestSpan && d * lh / base < kUprightPixels) base = d * lh / kUprightPixels;
  };
  auto across = [&](int64_t d) {
    if (d >= kShortestSpan && d * 2 * cw / base < kAcrossPixels) base = d * 2 * cw / kAcrossPixels;
  };
  DrwPoint a, b;
  bool frames = frame_category(c.category);
  for (int32_t l = 0; l < g.nz; ++l) {
    // Y spans of every X grid line, X spans of every Y grid line.
    for (int32_t x = 1; x < g.nx - 1; x += 2)
      for (int32_t y = 2; y < g.ny - 2; y += 2)
        if (drw_node(x, y - 1, l, &a) && drw_node(x, y + 1, l, &b)) frames ? across(b.y - a.y) : upright(b.y - a.y);
    for (int32_t y = 1; y < g.ny - 1; y += 2)
      for (int32_t x = 2; x < g.nx - 2; x += 2)
        if (drw_node(x - 1, y, l, &a) && drw_node(x + 1, y, l, &b)) across(b.x - a.x);
    // Storey heights of every node.
    if (frames && l + 1 < g.nz)
      for (int32_t y = 1; y < g.ny - 1; y += 2)
        for (int32_t x = 1; x < g.nx - 1; x += 2)
          if (drw_node(x, y, l, &a) && drw_node(x, y, l + 1, &b)) upright(b.z - a.z);
  }
  int16_t base16 = static_cast<int16_t>(base);
  int32_t s = itw_draw_size(*w);
  int32_t view = s < 10 ? base16 - (s - 10) * (base16 / 5) : base16 - (s - 10) * (base16 / 15);
  itw_draw_base_scale(*w) = base16;
  itw_draw_scale(*w) = static_cast<int16_t>(view);
  c.view_scale = itw_draw_scale(*w);
}

void drw_view_extent(DrwContext& c) {
  ItemWork* w = itw_row(c.row);
  if (w == nullptr) return;
  const GridState& g = outp_grid();
  const ShiftEntry shift = drw_model_shift();
  bool frames = frame_category(c.category);
  bool y_lines = frames && itw_draw_direction(*w) != 0;
  plat::Point s;
  if (!y_lines) {
    for (int32_t x = 1; x < g.nx - 1; x += 2) {
      DrwPoint p{drw_name_coordinate(x, 0, 0) - shift.x, 0, 0};
      drw_to_screen(c, 1, &p, &s);
      drw_widen_extent(c, s.x + 3LL * c.char_width, -1);
    }
  } else {
    for (int32_t y = 1; y < g.ny - 1; y += 2) {
      DrwPoint p{drw_name_coordinate(0, y, 0) - shift.y, 0, 0};
      drw_to_screen(c, 1, &p, &s);
      drw_widen_extent(c, s.x + 3LL * c.char_width, -1);
    }
  }
  if (frames) {
    for (int32_t l = 0; l < g.nz; ++l) {
      DrwPoint p{0, drw_name_coordinate(0, 0, l) - shift.z, 0};
      drw_to_screen(c, 1, &p, &s);
      drw_widen_extent(c, -1, s.y + 5 + 3LL * c.line_height);
    }
  } else {
    for (int32_t y = 1; y < g.ny - 1; y += 2) {
      DrwPoint p{0, drw_name_coordinate(0, y, 0) - shift.y, 0};
      drw_to_screen(c, 1, &p, &s);
      drw_widen_extent(c, -1, s.y + 5 + 3LL * c.line_height);
    }
  }
}

void drw_cantilever_reach(int32_t out[2]) {
  const GridState& g = outp_grid();
  out[0] = out[1] = 0;
  for (int32_t l = 0; l < g.nz; ++l) {
    // X: the Y-running spans of the last X grid line; Y: the X-running spans of the last Y line.
    for (int32_t y = 2; y < g.ny - 2; y += 2) {
      const WSeg* seg = outp_cell_segment(outp_cell(g.nx - 2, y, l));
      if (seg == nullptr) continue;
      for (int k = 0; k < 2; ++k) {
        if (seg->cantilever[k].slab_list <= 0) continue;
        for (int32_t end : {y - 1, y + 1})
          out[0] = std::max(out[0], reach_at(seg->cantilever[k], k, g.nx - 2, end, l, true));
      }
    }
    for (int32_t x = 2; x < g.nx - 2; x += 2) {
      const WSeg* seg = outp_cell_segment(outp_cell(x, g.ny - 2, l));
      if (seg == nullptr) continue;
      for (int k = 0; k < 2; ++k) {
        if (seg->cantilever[k].slab_list <= 0) continue;
        for (int32_t end : {x - 1, x + 1})
          out[1] = std::max(out[1], reach_at(seg->cantilever[k], k, end, g.ny - 2, l, false));
      }
    }
  }
}
