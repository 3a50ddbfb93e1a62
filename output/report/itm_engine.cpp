// Report item engine: the four modes, the cover page and the freeing of every item.
#include "output/report/itm_engine.h"

#include <cstring>
#include <string_view>

#include "common/platform/memory.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/webase.h"
#include "output/diagrams/dgm_graphs.h"
#include "output/diagrams/leg_pages.h"
#include "output/itemdata/idat_dispatch.h"
#include "output/itemdata/idat_fd_sections.h"
#include "output/itemdata/idat_summary.h"
#include "output/print/prn_page.h"
#include "output/report/item_work.h"
#include "output/report/itm_screen.h"
#include "output/report/itm_text_print.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_items.h"

ItmState& itm_state() {
  static ItmState state;
  return state;
}

void itm_reset() { itm_state() = ItmState(); }

namespace {

constexpr int16_t kStrengthGraph = 500;
constexpr int16_t kShearGraph = 501;
constexpr int16_t kMatSlab = 604;           // continued by row 220, the mat slab's cantilever part
constexpr int16_t kFoundationBeams = 606;  // followed by the foundation beams left unchecked
constexpr int16_t kBeamChecks = 150;       // followed by the frame's beams left unchecked
// The ultimate strength's girder tables, followed by the girders they hold without frame
// forces or leave out.
constexpr int16_t kUltimateGirders = 153, kGirderResistance = 315;

bool is_graph(int16_t code) { return code == kStrengthGraph || code == kShearGraph; }

// The character metrics of the context's font: every screen position derives from them.
void itm_engine_take_metrics(ItmState& s) {
  if (s.dc == nullptr) return;
  plat::TextMetrics tm = s.dc->text_metrics();
  s.char_width = tm.ave_char_width;
  s.line_height = tm.height + tm.external_leading;
  s.half_width = s.char_width / 2;
  s.half_line = s.line_height / 2;
}

int load(int row, int16_t code) {
  ItemWork& w = *itw_row(row);
  if (itm_count_lines(row) != 1) return -1;
  if (code == 556 || code == 557) w.row_count = w.value_slots;
  if (is_graph(code)) {
    w.row_count = w.value_slots;
    return 1;
  }
  if (ws_open_template(row, outp_item(row)->reference) != 1) return -2;
  if (ws_alloc_fields(row) != 1) return -3;
  if (ws_read_field_defs(row) != 1) return -4;
  if (ws_read_page_image(row) != 1) return -5;
  if (ws_alloc_values(row) != 1) return -6;
  int built = itm_state().builder != nullptr ? itm_state().builder(code, row) : idat_dispatch(code, row);
  if (built == -1) return -7;
  if (w.kind == kItemRowScrolled) {
    w.lines_used = w.row_count;
    return 1;
  }
  if (w.kind == kItemColumnScrolled) {
    w.widest_line = w.row_count;
    w.lines_used = static_cast<int16_t>(w.last_image_line + 2);
    return 1;
  }
  return 0;
}

void lay_out(int row, int16_t code) {
  ItmState& s = itm_state();
  ItemWork& w = *itw_row(row);
  if (is_graph(code) || w.kind == kItemRowScrolled || w.kind == kItemColumnScrolled) return;
  itm_layout_body(itm_mode::layout, row);
  ItemWork& second = *itw_row(kRowSecondSlab);
  if (code == kMatSlab && second.row_count > 0) {
    // The cantilever part continues below the mat slab in the same page image.
    s.first_line = -w.lines_used;
    itm_layout_body(itm_mode::layout, kRowSecondSlab);
    w.lines_used = static_cast<int16_t>(w.lines_used + second.lines_used);
    w.widest_line = second.widest_line;
  }
}

int paint(int row, int16_t code) {
  ItmState& s = itm_state();
  const ItemWork& w = *itw_row(row);
  if (code == kStrengthGraph) {
    dgm_strength_graph(s.window, s.dc, itm_mode::paint, row);
    return 0;
  }
  if (code == kShearGraph) {
    dgm_shear_graph(s.window, s.dc, itm_mode::paint, row);
    return 0;
  }
  if (w.kind == kItemRowScrolled || w.kind == kItemColumnScrolled) {
    s.draw_dc = s.dc;
    if (s.dc != nullptr) {
      if (w.kind == kItemRowScrolled) itm_paint_rows(itm_mode::paint, row);
      else itm_paint_columns(itm_mode::paint, row);
    }
    s.draw_dc = nullptr;
    return 0;
  }
  if (s.dc == nullptr) return -1;
  s.dc->set_viewport_origin({-s.first_column * s.char_width, -s.first_line * s.line_height});
  bool played = plat::play_metafile(*s.dc, s.target);
  s.dc->set_viewport_origin({0, 0});
  return played ? 0 : -1;
}

void print(int row, int16_t code) {
  if (code == kStrengthGraph) {
    dgm_strength_graph(0, nullptr, itm_mode::print, row);
    return;
  }
  if (code == kShearGraph) {
    dgm_shear_graph(0, nullptr, itm_mode::print, row);
    return;
  }
  if (row == kRowCover) {
    itm_cover_page();
    // The page counts as full, so the next item starts on a new page.
    prn_text(0, prn_rows_per_page() - 2, " ");
    return;
  }
  if (code == 158 || code == 159 || code == 83) idat_summary_into_page(row);
  leg_print_for_item(code);
  if (code == 169 || code == 603 || code == 67 || code == 606) leg_print_section(code);
  dat_outp(itm_mode::print, row);
  if (code == kMatSlab && itw_row(kRowSecondSlab)->row_count > 0) dat_outp(itm_mode::print, kRowSecondSlab);
  if (code == kFoundationBeams) idat_fd_print_unchecked_beams();
  if (code == kBeamChecks) idat_print_unchecked_frame_beams();
  if (code == kUltimateGirders || code == kGirderResistance) idat_print_ultimate_girder_notes();
}

}  // namespace

int32_t itm_engine(int mode, int row, plat::Hwnd window, plat::Dc* dc, plat::Metafile* target, int first_line,
                   int first_column) {
  ItmState& s = itm_state();
  s.mode = static_cast<int16_t>(mode);
  row = static_cast<int16_t>(row);
  const ReportItem* item = outp_item(row);
  if (item == nullptr || itw_row(row) == nullptr) return mode == itm_mode::load ? -1 : 0;
  s.code = item->code;
  s.window = window;
  s.dc = dc;
  s.target = target;
  s.draw_dc = nullptr;
  s.first_line = first_line;
  s.first_column = first_column;
  if (s.mode != itm_mode::print) itm_engine_take_metrics(s);
  switch (s.mode) {
    case itm_mode::load:
      return load(row, s.code);
    case itm_mode::layout:
      lay_out(row, s.code);
      return 0;
    case itm_mode::paint:
      return paint(row, s.code);
    case itm_mode::print:
      print(row, s.code);
      return 0;
    default:
      return 0;
  }
}

int itm_cover_page() {
  if (prn_rows_used() > 0) prn_end_page();
  Webase base{};
  wfc_read(F_WEBASE, 0, 1, &base);
  // Height 600, bold italic, character set 128, output and clip precision 3 and 2, quality 1.
  PrnFont font;
  font.height = 600;
  font.weight = 700;
  font.italic = 1;
  font.out_precision = 3;
  font.clip_precision = 2;
  font.quality = 1;
  font.face = "ＭＳ 明朝";
  // The names are fixed fields of the record: their texts end at a NUL or at the field's end.
  std::string_view building(base.name, strnlen(base.name, sizeof base.name));
  std::string_view designer(base.designer, strnlen(base.designer, sizeof base.designer));
  prn_signature_block(font, "ヴェルタ４", building, designer);
  return 1;
}

void itm_free_all() {
  ItemWorkState& st = itw_state();
  if (st.rows == nullptr) return;
  for (int row = 0; row < kItemRows; ++row) {
    ItemWork& w = st.rows[row];
    // Drawing rows keep their item code in the field count: only text items own fields.
    if (w.field_count <= 0 || w.fields == nullptr) continue;
    for (int f = 0; f < w.field_count; ++f) {
      TemplateField& fd = w.fields[f];
      switch (fd.type) {
        case kFieldText:
          plat::mem_free(fd.text_values);
          break;
        case kFieldLong:
          plat::mem_free(fd.long_values);
          break;
        case kFieldReal:
          plat::mem_free(fd.float_values);
          break;
        case kFieldShort:
          plat::mem_free(fd.short_values);
          break;
        default:
          break;
      }
      fd.text_values = nullptr;
      fd.long_values = nullptr;
      fd.float_values = nullptr;
      fd.short_values = nullptr;
    }
    plat::mem_free(w.fields);
    w.fields = nullptr;
  }
  itw_reset();
}
