// Per-member settings: the WL_SQAR records of a recognition run held in memory while a
// settings command runs, edited piece by piece from the plan and written back when the user
// leaves the commands.
#include "input/wsq_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_events.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/storage/kslist_members.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/idseg.h"
#include "input/mdr_draw.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/scr_command.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/wvp_panel.h"

namespace {

constexpr int16_t kWsqSettingsPlanSlot = 0;
constexpr int16_t kWsqSettingsBandColour = 1;
constexpr int16_t kSetColour = 10;    // the piece's value is set
constexpr int16_t kClearColour = 39;  // the piece's value is 0
constexpr int16_t kTextColour = 19;
constexpr int16_t kWsqSettingsLeft = 1, kWsqSettingsRight = 0;

WsqState g_wsq;

// Which field of an item a command edits.
enum class WsqSettingsField { shear_bar, inflection, section_out, beam_bar, transfer, beam_section, wing_wall, dt, wall_bar, footing, ground_beam };
// Where the left button's value comes from.
enum class Source { list, panel, one };
// Which pieces a command refuses, and which show its text.
enum class Pieces { none, column, girder, not_column_foundation, not_girder_foundation };
enum class Text { number, ratio, one_decimal, mark };

struct Command {
  int16_t command;
  WsqSettingsField field;
  Pieces refused;
  Source source;
  int16_t code_column, code_other;  // status mode code of a column-type and of any other piece
  Text text;
  Pieces shown;  // the pieces whose text is written (none: all)
};

constexpr Command kCommands[] = {
    {54, WsqSettingsField::shear_bar, Pieces::girder, Source::list, 30, 30, Text::number, Pieces::column},
    {65, WsqSettingsField::inflection, Pieces::girder, Source::panel, 7, 7, Text::ratio, Pieces::column},
    {67, WsqSettingsField::section_out, Pieces::none, Source::one, 50, 30, Text::mark, Pieces::none},
    {68, WsqSettingsField::beam_bar, Pieces::column, Source::list, 30, 30, Text::number, Pieces::girder},
    {69, WsqSettingsField::transfer, Pieces::column, Source::one, 30, 30, Text::mark, Pieces::girder},
    {78, WsqSettingsField::beam_section, Pieces::column, Source::list, 30, 30, Text::number, Pieces::girder},
    {79, WsqSettingsField::wing_wall, Pieces::column, Source::one, 30, 30, Text::mark, Pieces::girder},
    {80, WsqSettingsField::dt, Pieces::none, Source::panel, 50, 30, Text::one_decimal, Pieces::none},
    {226, WsqSettingsField::wall_bar, Pieces::girder, Source::list, 30, 30, Text::number, Pieces::column},
    {404, WsqSettingsField::footing, Pieces::not_column_foundation, Source::list, 7, 7, Text::number, Pieces::column},
    // A foundation-girder list describes a foundation beam between footings: it goes on the
    // girder pieces of the foundation girders only, not on a girder, wall girder or small beam
    // of a floor above, where the foundation step would take it for no foundation beam.
    {409, WsqSettingsField::ground_beam, Pieces::not_girder_foundation, Source::list, 30, 30, Text::number, Pieces::girder},
};

// What the prompt line says when a left click of a foundation command takes no piece: the
// plan shows no change otherwise, and the command would seem not to work.
struct RefusedHint {
  int16_t command;
  const char* text;
};
constexpr RefusedHint kRefusedHints[] = {
    {404, "ここは基礎の部材ではありません：最下階の基礎梁の上の壁柱をクリック"},
    {409, "ここには指定できません：壁下の地中梁は壁が受けるため検定しません"},
};

const Command* command_of(int16_t n) {
  for (const Command& c : kCommands)
    if (c.command == n) return &c;
  return nullptr;
}

bool is_column(const WlSqarItem& it) { return (it.kind & sq_flag::column) != 0; }

// Whether the piece belongs to the group: a refused group for the edits, a shown group for
// the texts (Pieces::none matches nothing as refused and everything as shown).
bool in_group(Pieces p, const WlSqarItem& it) {
  switch (p) {
    case Pieces::column:
      return is_column(it);
    case Pieces::girder:
      return (it.kind & sq_flag::other) != 0;
    case Pieces::not_column_foundation:
      return !(is_column(it) && (it.kind & sq_flag::foundation));
    case Pieces::not_girder_foundation:
      return !((it.kind & sq_flag::other) && (it.kind & sq_flag::foundation));
    case Pieces::none:
      break;
  }
  return false;
}

double wsq_settings_get(const WlSqarItem& it, WsqSettingsField f) {
  switch (f) {
    case WsqSettingsField::shear_bar: return it.shear_bar;
    case WsqSettingsField::inflection: return it.inflection;
    case WsqSettingsField::section_out: return it.section_out;
    case WsqSettingsField::beam_bar: return it.beam_bar;
    case WsqSettingsField::transfer: return it.transfer;
    case WsqSettingsField::beam_section: return it.beam_section;
    case WsqSettingsField::wing_wall: return it.wing_wall;
    case WsqSettingsField::dt: return it.dt;
    case WsqSettingsField::wall_bar: return it.wall_bar;
    case WsqSettingsField::footing: return it.footing;
    case WsqSettingsField::ground_beam: return it.ground_beam;
  }
  return 0;
}

void set(WlSqarItem& it, WsqSettingsField f, float v) {
  const auto word = static_cast<int16_t>(v);
  const auto byte = static_cast<uint8_t>(v);
  switch (f) {
    case WsqSettingsField::shear_bar: it.shear_bar = word; break;
    case WsqSettingsField::inflection: it.inflection = v; break;
    case WsqSettingsField::section_out: it.section_out = byte; break;
    case WsqSettingsField::beam_bar: it.beam_bar = word; break;
    case WsqSettingsField::transfer: it.transfer = byte; break;
    case WsqSettingsField::beam_section: it.beam_section = word; break;
    case WsqSettingsField::wing_wall: it.wing_wall = byte; break;
    case WsqSettingsField::dt: it.dt = v; break;
    case WsqSettingsField::wall_bar: it.wall_bar = word; break;
    case WsqSettingsField::footing: it.footing = word; break;
    case WsqSettingsField::ground_beam: it.ground_beam = word; break;
  }
}

// The left button's value of the command.
float left_value(const Command& c) {
  switch (c.source) {
    case Source::list: return static_cast<float>(scr_edit_mode().current_value);
    case Source::panel: return static_cast<float>(wvp_item_value(0)) / 1000.0f;
    case Source::one: break;
  }
  return 1.0f;
}

// Reads every record of the table into a block of its own; false without records or memory.
bool wsq_settings_read_records() {
  if (g_wsq.records) return true;
  const int32_t n = wfc_rcnt(F_WL_SQAR);
  if (n <= 0) return false;
  auto* block = new (std::nothrow) WlSqar[static_cast<size_t>(n)];
  if (!block) return false;
  if (wfc_read(F_WL_SQAR, 0, n, block) < 0) {
    delete[] block;
    return false;
  }
  g_wsq.records = block;
  g_wsq.count = n;
  return true;
}

// Writes back as many records as were loaded: the block holds no more.
void wsq_settings_write_records() {
  if (g_wsq.records && g_wsq.count > 0) wfc_writ(F_WL_SQAR, 0, g_wsq.count, g_wsq.records);
}

void release_records() {
  delete[] g_wsq.records;
  g_wsq.records = nullptr;
  g_wsq.count = 0;
}

// Fills the outline P0 to P4 of an item in colour; nothing when a point cannot be projected.
void fill_outline(const WlSqarItem& it, int16_t colour) {
  int16_t pts[10];
  for (int k = 0; k < 5; ++k)
    if (v3d_project(it.outline[k], pts + 2 * k) != 0) return;
  fw_set_colour(colour);
  fw_fill_polygon(5, pts);
}

// Whether the cell is on the level or line the plan window shows.
bool on_view(const int16_t cell[3]) {
  const SesState& s = ses_state();
  switch (s.view_kind) {
    case ses_view::plan: return cell[2] == s.current_level;
    case ses_view::frame_x: return cell[1] == s.current_y_line;
    case ses_view::frame_y: return cell[0] == s.current_x_line;
    default: return false;
  }
}

// Visits every loaded record of the cells the view shows: fn(cell, record, items); false
// from fn stops the visit.
template <typename Fn>
void over_shown_records(Fn fn) {
  int16_t low[3], high[3];
  pld_view_cell_range(low, high);
  for (int16_t z = low[2]; z <= high[2]; ++z)
    for (int16_t y = low[1]; y <= high[1]; ++y)
      for (int16_t x = low[0]; x <= high[0]; ++x) {
        int items = 0;
        WlSqar* rec = pick_settings_record(x, y, z, g_wsq.records, g_wsq.count, &items);
        if (!rec) continue;
        const int16_t cell[3] = {x, y, z};
        if (!fn(cell, *rec, items)) return;
      }
}

void wsq_settings_band_box(const int16_t a[2], const int16_t b[2]) {
  fw_box(std::min(a[0], b[0]), std::min(a[1], b[1]), static_cast<int16_t>(std::abs(b[0] - a[0])),
         static_cast<int16_t>(std::abs(b[1] - a[1])));
}

// The end code labels of command 38.
constexpr const char* kFixity[4] = {"X<->X", "O<->X", "X<->O", "O<->O"};

// The two end nodes of segment cell (x, y): along x for an even x, along y otherwise.
void end_nodes(int x, int y, int out[2][2]) {
  const bool along_x = (x & 1) == 0;
  out[0][0] = along_x ? x - 1 : x, out[0][1] = along_x ? y : y - 1;
  out[1][0] = along_x ? x + 1 : x, out[1][1] = along_x ? y : y + 1;
}

}  // namespace

WsqState& wsq_state() { return g_wsq; }

void wsq_reset_state() {
  release_records();
  g_wsq = WsqState{};
  pld_set_settings_hook(nullptr);
}

int16_t wsq_load(int16_t command) {
  if (!wsq_settings_read_records()) return 0;
  g_wsq.command = command;
  wsq_draw_item_values();
  wsq_set_draw_hook(wsq_draw_item_values);
  return 1;
}

int16_t wsq_save(int16_t command) {
  if (!g_wsq.records || command == 65 || command == 67 || command == 68) return 0;
  wsq_settings_write_records();
  release_records();
  wsq_set_draw_hook(nullptr);
  return 0;
}

int16_t wsq_click_tool(int16_t button, const int16_t point[2]) {
  if (!g_wsq.records || (button != kWsqSettingsLeft && button != kWsqSettingsRight)) return 0;
  const int16_t press[2] = {point[0], point[1]};
  int16_t to[2] = {point[0], point[1]};
  bool drawn = false;
  fw_select_slot(kWsqSettingsPlanSlot);
  fw_set_xor(1);
  fw_set_colour(kWsqSettingsBandColour);
  // The mouse stays with the plan window while the button is held, so that a release
  // anywhere ends the band.
  fw_capture(1, kWsqSettingsPlanSlot);
  FwEvent ev{};
  bool released_in_plan = false;
  for (;;) {
    fw_wait_event(&ev);
    if (ev.code == ev_move && pld_event_in_plan(ev)) {
      if (drawn) wsq_settings_band_box(press, to);
      to[0] = ev.x, to[1] = ev.y;
      wsq_settings_band_box(press, to);
      drawn = true;
    } else if (ev.code == ev_left_up || ev.code == ev_right_up) {
      released_in_plan = pld_event_in_plan(ev);
      break;
    }
  }
  fw_capture(0, kWsqSettingsPlanSlot);
  if (drawn) wsq_settings_band_box(press, to);
  fw_set_xor(0);
  if (!released_in_plan) return 0;
  const int16_t gesture[4] = {press[0], press[1], ev.x, ev.y};
  int taken = 0;
  auto refused = [&] {
    if (button != kWsqSettingsLeft || taken > 0) return;
    for (const RefusedHint& h : kRefusedHints)
      if (h.command == g_wsq.command) ses_show_prompt(h.text);
  };
  if (pick_search_members(gesture, g_wsq.records, g_wsq.count) == 0) {
    refused();
    return 0;
  }
  const Rcnt& r = ses_model().rcnt;
  for (int16_t z = 0; z < r.levels; ++z)
    for (int16_t y = 0; y < r.cells_y; ++y)
      for (int16_t x = 0; x < r.cells_x; ++x) {
        int items = 0;
        WlSqar* rec = pick_settings_record(x, y, z, g_wsq.records, g_wsq.count, &items);
        if (!rec) continue;
        const int16_t cell[3] = {x, y, z};
        for (int i = 0; i < items; ++i) {
          WlSqarItem& it = rec->item[i];
          if (!(it.kind & sq_flag::selected)) continue;
          taken += wsq_edit_item(button, static_cast<int32_t>(rec - g_wsq.records), static_cast<int16_t>(i), cell);
          it.kind &= static_cast<uint8_t>(~sq_flag::selected);
        }
      }
  refused();
  return 0;
}

int16_t wsq_edit_item(int16_t button, int32_t record, int16_t item, const int16_t cell[3]) {
  const Command* c = command_of(g_wsq.command);
  if (!c || !g_wsq.records || record < 0 || record >= g_wsq.count || item < 0 || item >= kWlSqarItems) return 0;
  WlSqarItem& it = g_wsq.records[record].item[item];
  if (in_group(c->refused, it)) return 0;
  const bool footing = c->command == 404;
  if (button == kWsqSettingsLeft) {
    set(it, c->field, left_value(*c));
    if (footing) mdr_draw_footing_point(1, cell, &it);
  } else {
    if (footing) mdr_draw_footing_point(0, cell, &it);
    set(it, c->field, 0.0f);
  }
  // The footing list gathers the loads of its columns: the column's load number + 1 joins the
  // list placed on it and leaves the one it was in (a right click leaves it in none).
  if (footing && (it.kind & sq_flag::column) && (it.kind & sq_flag::foundation))
    kslist_place_member(static_cast<int16_t>(wsq_settings_get(it, c->field)), static_cast<int16_t>(it.col_load + 1));
  scr_clear_status_bits(is_column(it) ? c->code_column : c->code_other);
  if (on_view(cell)) {
    fw_select_slot(kWsqSettingsPlanSlot);
    pld_fill_scene();
    fill_outline(it, button == kWsqSettingsLeft ? kSetColour : kClearColour);
  }
  return 1;
}

void wsq_draw_item_values() {
  const Command* c = command_of(g_wsq.command);
  if (!c || !g_wsq.records) return;
  fw_select_slot(kWsqSettingsPlanSlot);
  pld_fill_scene();
  const bool footings = c->command == 404 || c->command == 409;
  over_shown_records([&](const int16_t cell[3], WlSqar& rec, int items) {
    if (fw_pump() == 1) return false;
    for (int i = 0; i < items; ++i) {
      const WlSqarItem& it = rec.item[i];
      fill_outline(it, wsq_settings_get(it, c->field) != 0 ? kSetColour : kClearColour);
      if (footings && it.kind == (sq_flag::column | sq_flag::foundation)) mdr_draw_footing_point(1, cell, &it);
    }
    return true;
  });
}

void wsq_set_draw_hook(void (*hook)()) { pld_set_settings_hook(hook); }

int16_t wsq_draw_values() {
  const Command* c = command_of(g_wsq.command);
  if (!c || !g_wsq.records) return 0;
  fw_select_slot(kWsqSettingsPlanSlot);
  int16_t saved[2];
  fw_font_size(saved);
  pld_fill_scene();
  mdr_grid_font();
  fw_set_colour(kTextColour);
  fw_set_bkcolour(0);
  over_shown_records([&](const int16_t cell[3], WlSqar& rec, int items) {
    const IdSeg* id = pld_cell(cell[0], cell[1], cell[2]);
    if (!(id->flags & (segment_flag::wall | segment_flag::beam))) return true;
    for (int i = 0; i < items; ++i) {
      const WlSqarItem& it = rec.item[i];
      const double v = wsq_settings_get(it, c->field);
      if (v == 0 || (c->shown != Pieces::none && !in_group(c->shown, it))) continue;
      const int32_t* a = it.outline[3];
      const int32_t* b = it.outline[2];
      const int32_t ref[3] = {a[0] + (b[0] - a[0]) / 2, a[1] + (b[1] - a[1]) / 2, a[2]};
      int16_t p[2];
      if (v3d_project(ref, p) != 0) continue;
      char text[32];
      switch (c->text) {
        case Text::number: std::snprintf(text, sizeof text, "%2d", static_cast<int>(v)); break;
        case Text::ratio: std::snprintf(text, sizeof text, "%.3f", v); break;
        case Text::one_decimal: std::snprintf(text, sizeof text, "%.1f", v); break;
        case Text::mark: std::snprintf(text, sizeof text, "o"); break;
      }
      fw_text_opaque(p[0], static_cast<int16_t>(p[1] - 10), text);
    }
    return true;
  });
  fw_set_font_size(saved[0], saved[1]);
  return 0;
}

int16_t wsq_on_span_delete(int16_t delta, int16_t direction, int16_t span) {
  if (!wsq_settings_read_records()) return 0;
  const Rcnt& r = ses_model().rcnt;
  const int nx = r.cells_x, ny = r.cells_y;
  auto shift = [&](int x, int y, int z) {
    int items = 0;
    if (WlSqar* rec = pick_settings_record(x, y, z, g_wsq.records, g_wsq.count, &items))
      rec->line_shift = static_cast<int8_t>(rec->line_shift + delta);
  };
  for (int z = 0; z < r.levels; ++z) {
    if (direction == 1) {
      for (int y = 2 * span; y < ny - 2; y += 2)
        for (int x = 1; x < nx - 1; x += 2) shift(x, y, z);
    } else if (direction == 2) {
      for (int x = 2 * span; x < nx - 2; x += 2)
        for (int y = 1; y < ny - 1; y += 2) shift(x, y, z);
    }
  }
  wsq_settings_write_records();
  return 1;
}

int16_t wsq_wall_column_tool(int16_t button, const int16_t cell[3], int16_t level_offset, int16_t, const int16_t*) {
  const IdSeg* id = pld_cell(cell[0], cell[1], cell[2]);
  WSeg* s = pld_segment(cell[0], cell[1], cell[2]);
  if (!id || !s || (id->flags & segment_flag::merged_away)) return 0;
  int32_t code = 0;
  if (button == kWsqSettingsLeft) code = (wvp_item_value(1) != 0 ? 2 : 0) + (wvp_item_value(0) != 0 ? 1 : 0);
  s->wall_column = code;
  if (level_offset == 0) mdr_flash_wall_face(1, cell);
  return 0;
}

int16_t wsq_draw_column_fixity() {
  plt_labels_on_plan();
  int16_t saved[2];
  fw_font_size(saved);
  fw_set_font_size(8, 16);
  int16_t low[3], high[3];
  pld_view_cell_range(low, high);
  bool stop = false;
  for (int16_t z = std::max<int16_t>(low[2], 1); z <= high[2] && !stop; ++z)
    for (int16_t y = low[1]; y <= high[1] && !stop; ++y)
      for (int16_t x = low[0]; x <= high[0]; ++x) {
        if (fw_pump() == 1) {
          stop = true;
          break;
        }
        const IdSeg* id = pld_cell(x, y, z);
        if (!id || id->kind != cell_kind::segment) continue;
        if (id->flags & segment_flag::merged_away) break;  // the rest of the row goes with it
        const WSeg* s = pld_segment(x, y, z);
        if (!s || !(id->flags & segment_flag::wall)) continue;
        int ends[2][2];
        end_nodes(x, y, ends);
        const PSeg* a = pld_node(ends[0][0], ends[0][1], z);
        const PSeg* b = pld_node(ends[1][0], ends[1][1], z);
        const PSeg* below = pld_node(ends[0][0], ends[0][1], z - 1);
        if (!a || !b || !below) continue;
        const int32_t w[3] = {(a->x + b->x) / 2, (a->y + b->y) / 2, below->z + (a->z - below->z) / 2};
        int16_t p[2];
        if (v3d_project(w, p) != 0) continue;
        const char* text = kFixity[s->wall_column & 3];
        const auto half = static_cast<int16_t>(std::strlen(text) / 2 * 8);
        fw_text_opaque(static_cast<int16_t>(p[0] - half), static_cast<int16_t>(p[1] - 8), text);
      }
  fw_set_font_size(saved[0], saved[1]);
  // The clip goes on every way out, whatever the size of the window.
  fw_clip(0, 0, 0, 0, 0);
  return 0;
}
