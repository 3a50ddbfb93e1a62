// Print pages: the document, the page and its character grid, the page header, page breaks
// and the counting pass. The counting pass never reaches the device: its pages are the
// library's own, with the grid the printer's grid font gives without a device page.
#include "output/print/prn_page.h"

#include <algorithm>
#include <cstring>

#include "common/platform/files.h"
#include "common/platform/msgbox.h"
#include "common/platform/printdlg.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "output/print/prn_draw.h"

namespace {

constexpr int kPrnPageBaseDpi = 300;        // the grid and drawing sizes are given for 300 dots an inch
constexpr float kGridFontHeight = 34;
constexpr int kDrawFontHeight = 20;
constexpr size_t kDocName = 30;
constexpr int kPrnFailedExit = 2;  // the program's exit code after a failed print
// Start columns of the header fields. prn_page_header takes a field's width from the gap to the
// next field printed, so moving one column resizes its neighbour too: the title has 37 - 2 = 35
// bytes, the product 130 - 37 = 93 with a job and 151 - 37 = 114 without one when the date is
// shown.
constexpr int kColTitle = 2, kColProduct = 37, kColJob = 130, kColDate = 151, kColPage = 168;
constexpr uint8_t kShiftJisCharset = 128;
constexpr uint8_t kStrokePrecision = 3, kStrokeClip = 2, kDraftQuality = 1;

// Copies text into a field of size bytes, never cutting a double-byte character.
void copy_bounded(char* dst, size_t size, std::string_view src) {
  // One byte is kept back for the terminator, so size must be at least 1: a size of 0 would wrap
  // around to a huge limit.
  size_t n = plat::sjis_cut_len(src, size - 1);
  std::memcpy(dst, src.data(), n);
  dst[n] = '\0';
}

PrnFont base_font(int height, const char* face) {
  PrnFont f;
  f.height = height;
  f.weight = 400;
  f.charset = kShiftJisCharset;
  f.out_precision = kStrokePrecision;
  f.clip_precision = kStrokeClip;
  f.quality = kDraftQuality;
  f.pitch_family = 0;
  f.face = face;
  return f;
}

// The orientation, underline, strike-out, character set, precisions and quality of a PrnFont have
// no counterpart here and do not reach the device through this conversion.
plat::FontDesc font_desc(const PrnFont& f) {
  plat::FontDesc d;
  d.height = f.height;
  d.width = f.width;
  d.escapement = f.escapement;
  d.weight = f.weight;
  d.italic = f.italic != 0;
  // The two low bits hold the pitch and the higher bits the family, so a value of 49 gives 49 & 3
  // = 1, a fixed pitch; base_font's 0 leaves the choice to the platform.
  int pitch = f.pitch_family & 3;
  d.pitch = pitch == 1 ? plat::Pitch::fixed : pitch == 2 ? plat::Pitch::variable : plat::Pitch::default_pitch;
  d.face = f.face;
  return d;
}

// The pen of a line type: widths in logical units of the mapping in use.
plat::Pen pen_of(int line_type) {
  using plat::Pen;
  using plat::PenStyle;
  // Type 1 has no case of its own: it shares the default with values outside the table, so an
  // unknown type still gives a visible thin line.
  switch (line_type) {
    case 0: return Pen::none();
    case 2: return Pen::solid(0, 3);
    case 3: return Pen::solid(0, 6);
    case 4: return Pen::styled(PenStyle::dot, 0);
    case 5: return Pen::styled(PenStyle::dash, 0);
    case 6: return Pen::styled(PenStyle::dash_dot, 0);
    case 7: return Pen::styled(PenStyle::dash_dot_dot, 0);
    default: return Pen::solid(0, 1);
  }
}

plat::Brush brush_of(int kind) {
  using plat::Brush;
  using plat::Hatch;
  switch (kind) {
    case 1: return Brush::solid(0);
    case 2: return Brush::solid(plat::rgb(223, 223, 223));
    case 3: return Brush::solid(plat::rgb(189, 189, 189));
    case 4: return Brush::hatched(Hatch::bdiagonal, 0);
    case 5: return Brush::hatched(Hatch::fdiagonal, 0);
    case 6: return Brush::hatched(Hatch::diagcross, 0);
    case 7: return Brush::hatched(Hatch::vertical, 0);
    case 8: return Brush::hatched(Hatch::horizontal, 0);
    case 9: return Brush::hatched(Hatch::cross, 0);
    case 10: return Brush::solid(plat::rgb(246, 246, 246));
    default: return Brush::solid(plat::rgb(255, 255, 255));
  }
}

// The sets and mappings touch the device only when this holds. When it does not, they still update
// their flags, so the counting pass goes through the same states as a real page.
bool on_device() {
  const PageGrid& g = prn_state().grid;
  return g.dc && g.device_page && !g.counting;
}

// Cell size, rows and columns from the printer's metrics of the grid font at the start of a
// page, in pixels: known without a device page.
void grid_metrics(PageGrid& g) {
  // Without a printer the grid keeps the values it had.
  if (!g.dc) return;
  // Text mode makes the metrics come back in pixels; the previous mode is put back because this
  // can run in the middle of other device work.
  plat::MapMode old = g.dc->set_map_mode(plat::MapMode::text);
  plat::TextMetrics m = g.dc->metrics_of(font_desc(g.grid_font));
  g.dc->set_map_mode(old);
  // At least 1, since the cell sizes are divisors here and in title_column.
  g.cell_width = std::max(1, m.ave_char_width);
  g.cell_height = std::max(1, m.height + m.external_leading);
  const plat::DeviceCaps& caps = g.dc->caps();
  // Whole cells only: 2410 pixels below the origin with cells 40 high give 60 rows, and the 10
  // pixels left over stay unused.
  g.rows_per_page = (caps.vert_res - kPrnGridOrigin) / g.cell_height;
  g.grid_columns = (caps.horz_res - kPrnGridOrigin) / g.cell_width;
}

// The fonts, pens, brush and grid of a new page.
void page_defaults(PageGrid& g) {
  // Ratio of the reference resolution to the printer's: at 600 dpi f is 0.5 and the grid font 34 /
  // 0.5 = 68 pixels high, the same size on paper as 34 at 300 dpi. The drawing font's 20 is not
  // scaled, because under the millimetre mapping it already means 2 mm.
  float f = static_cast<float>(kPrnPageBaseDpi) / static_cast<float>(prn_dpi());
  g.grid_font = base_font(static_cast<int>(kGridFontHeight / f), "ＭＳ 明朝");
  g.drawing_font = base_font(kDrawFontHeight, "ＭＳ ゴシック");
  g.line_type[0] = g.line_type[1] = 1;
  g.brush_kind = 1;
  g.line_type[2] = 1;
  // Has to follow the choice of the grid font, whose metrics it measures.
  grid_metrics(g);
}

}  // namespace

// The one state that all functions here share. prn_reset assigns over it in place, so a reference
// taken earlier stays valid, but the printer context it held is gone.
PrintState& prn_state() {
  static PrintState s;
  return s;
}

void prn_reset() { prn_state() = PrintState{}; }

// The vertical resolution. Without a printer it equals the reference value, which makes the scale
// factors 1.
int prn_dpi() {
  const PageGrid& g = prn_state().grid;
  return g.dc ? g.dc->caps().dpi_y : kPrnPageBaseDpi;
}

// ---- document ----

int prn_get_printer_dc(plat::Hwnd owner, int paper) {
  // Returns -1 when there is no default printer setup or the dialog yields no context; the context
  // held in the state is replaced only on success.
  plat::DevMode dm;
  if (!plat::default_devmode(dm)) return -1;
  dm.orientation = plat::orient_landscape;
  dm.paper = paper;
  std::unique_ptr<plat::PrinterDc> dc = plat::print_dialog(owner, dm);
  if (!dc) return -1;
  prn_state().grid.dc = std::move(dc);
  return 0;
}

void prn_reset_pens() {
  PageGrid& g = prn_state().grid;
  g.line_type[0] = g.line_type[1] = g.line_type[2] = kPrnUnset;
  g.brush_kind = kPrnUnset;
}

// Returns the context, still owned by the shared state: the pointer ends with prn_end_doc,
// prn_reset or the next open. Null means no default printer, no context from the dialog or a
// refused document. prn_set_project_name has to be called before, because the header's product
// text is built in here.
plat::PrinterDc* prn_open_doc(plat::Hwnd owner, int32_t start_page, int16_t show_date, std::string_view name,
                              std::string_view version, int32_t job, int paper, std::string_view date, int edition,
                              int margin) {
  (void)edition;
  PageGrid& g = prn_state().grid;
  // The old context goes first, so that after a failed open no later call can draw on it.
  g.dc.reset();
  g.rows_used = 0;
  g.page_started = g.device_page = false;
  g.current_set = kPrnSetNone;
  g.mm_mapping = false;
  if (!plat::default_printer().ok) return nullptr;
  if (prn_get_printer_dc(owner, paper) == -1) return nullptr;
  // The document name is cut to 30 bytes without splitting a character. On failure the context is
  // dropped, and prn_ensure_page then refuses pages outside the counting pass.
  if (g.dc->start_doc(plat::sjis_cut(name, kDocName)) <= 0) {
    g.dc.reset();
    return nullptr;
  }
  if (g.dc->bk_mode() == plat::BkMode::transparent) g.dc->set_bk_mode(plat::BkMode::opaque);
  prn_reset_pens();
  // Millimetres, unlike the pixel sizes in grid_metrics; prn_signature_block places its frames by
  // them.
  g.page_width = g.dc->caps().horz_size;
  g.page_height = g.dc->caps().vert_size;
  prn_state().header.header_row = margin;
  prn_set_header_data(start_page, show_date, version, job, date);
  // The counting pass needs the grid before any page.
  page_defaults(g);
  // page_defaults has just set real line types and a brush. They go back to unset here, since no
  // page has started that uses them.
  prn_reset_pens();
  return g.dc.get();
}

// A normal end closes the open page first; an abort skips that. Without a document nothing
// happens, so a second call does no harm. The header data and the counting flag outlive the
// document.
void prn_end_doc(int aborted) {
  PageGrid& g = prn_state().grid;
  if (!g.dc) return;
  if (aborted) {
    g.dc->abort_doc();
  } else {
    prn_end_page();
    if (g.dc->end_doc() <= 0) {
      // The file is named with the reason, and the program's end tells a script that the
      // print failed, as after a failed write.
      plat::raise_exit_code(kPrnFailedExit);
      // Takes the file name and the error from the context, so it must come before the context is
      // released below.
      plat::message_box(0,
                        "EndDoc ０未満\n" + plat::unmap_path(g.dc->output_file()) + " を書き込めません\n" +
                            plat::write_reason(g.dc->error()),
                        "Message", plat::mb::ok);
    }
  }
  g.dc.reset();
  g.page_started = g.device_page = false;
  g.current_set = kPrnSetNone;
  g.mm_mapping = false;
}

// The result is 0 even when there is no printer; callers have to look at whether the list is
// empty.
int prn_list_papers(std::vector<PaperEntry>& list) {
  list.clear();
  plat::PrinterName p = plat::default_printer();
  if (!p.ok) return 0;
  std::vector<uint16_t> codes;
  std::vector<plat::Point> sizes;
  std::vector<std::string> names;
  // The three lists are read by the same index, so the shortest count limits the loop; a count of
  // zero or less from one query leaves the list empty.
  int n = std::min({plat::printer_paper_codes(p.device, p.port, &codes),
                    plat::printer_paper_sizes(p.device, p.port, &sizes),
                    plat::printer_paper_names(p.device, p.port, &names), kPrnMaxPapers});
  for (int i = 0; i < n; ++i) {
    PaperEntry e{};
    copy_bounded(e.printer, sizeof e.printer, p.device);
    e.code = codes[static_cast<size_t>(i)];
    const std::string& name = names[static_cast<size_t>(i)];
    // A name may be padded with NULs: it ends at the first one, or runs its full length when there
    // is none.
    copy_bounded(e.name, sizeof e.name, std::string_view(name).substr(0, name.find('\0')));
    e.width = sizes[static_cast<size_t>(i)].x;
    e.height = sizes[static_cast<size_t>(i)].y;
    list.push_back(e);
  }
  return 0;
}

// ---- sets and mappings ----

void prn_select_set(int set) {
  PageGrid& g = prn_state().grid;
  // The set in use is not selected again, so a change to its font, pen or brush has no effect on
  // the device until prn_forget_set is called.
  if (set < kPrnSetGrid || set > kPrnSetFill || set == g.current_set) return;
  if (on_device()) {
    switch (set) {
      case kPrnSetGrid:
        g.dc->select_font(font_desc(g.grid_font));
        g.dc->select_pen(pen_of(g.line_type[0]));
        break;
      case kPrnSetDrawing:
        g.dc->select_font(font_desc(g.drawing_font));
        g.dc->select_pen(pen_of(g.line_type[1]));
        break;
      // The fill set selects no font, and the other two leave the brush alone.
      default:
        g.dc->select_pen(pen_of(g.line_type[2]));
        g.dc->select_brush(brush_of(g.brush_kind));
        break;
    }
  }
  g.current_set = set;
}

// Called after a set's contents change. Clearing current_set makes the next prn_select_set apply
// them; when another set is current nothing is needed, as a switch reapplies everything.
void prn_forget_set(int set) {
  PageGrid& g = prn_state().grid;
  if (g.current_set == set) g.current_set = kPrnSetNone;
}

void prn_grid_mapping() {
  PageGrid& g = prn_state().grid;
  if (!g.mm_mapping) return;
  if (on_device()) {
    g.dc->set_map_mode(plat::MapMode::text);
    // Puts back the origin saved by prn_mm_mapping, so grid text lands where it did before the
    // drawing.
    g.dc->set_viewport_origin(g.grid_origin);
  }
  g.mm_mapping = false;
}

void prn_mm_mapping() {
  PageGrid& g = prn_state().grid;
  if (g.mm_mapping) return;
  if (on_device()) {
    // Must be read before the origin moves below, or the grid could not be restored.
    g.grid_origin = g.dc->viewport_origin();
    g.dc->set_map_mode(plat::MapMode::lometric);
    // In this mapping y grows upwards in 0.1 mm, so the origin goes to the bottom edge of the
    // printable area: y = 100 is then 10 mm above it.
    g.dc->set_viewport_origin({0, g.dc->caps().vert_res});
  }
  g.mm_mapping = true;
}

// ---- pages ----

int prn_start_page() {
  PageGrid& g = prn_state().grid;
  if (!g.counting) {
    if (!g.dc || g.dc->start_page() <= 0) return 0;
    // Set before the steps below, because on_device depends on it.
    g.device_page = true;
  }
  // Each page begins with the default fonts and pens: a font from prn_set_grid_font lasts only
  // until the next page starts.
  page_defaults(g);
  // Without this the prn_select_set call below would take the grid set for current and return,
  // leaving the new page with the device's own font and pen.
  g.current_set = kPrnSetNone;
  g.mm_mapping = false;
  g.grid_origin = {kPrnGridOrigin, kPrnGridOrigin};
  if (on_device()) {
    // The context's own objects and mapping mode are kept here for prn_end_page to put back.
    g.own_font = g.dc->font();
    g.own_pen = g.dc->pen();
    g.own_brush = g.dc->brush();
    g.dc->select_brush(brush_of(g.brush_kind));
    g.start_map = g.dc->set_map_mode(plat::MapMode::text);
    g.dc->set_window_origin({0, 0});
    g.dc->set_viewport_origin(g.grid_origin);
  }
  prn_select_set(kPrnSetGrid);
  g.page_started = true;
  return 1;
}

bool prn_ensure_page() {
  PageGrid& g = prn_state().grid;
  // A counting page has no device page, so page_started decides here. The result of prn_start_page
  // can be ignored, as it cannot fail while counting.
  if (g.counting) {
    if (!g.page_started) prn_start_page();
    return true;
  }
  return g.device_page || prn_start_page() == 1;
}

// Does no harm without an open page: the device part is skipped and just the flags are cleared. No
// new page starts here; the next text or rule does that through prn_ensure_page.
void prn_end_page() {
  PageGrid& g = prn_state().grid;
  if (on_device()) {
    g.dc->select_font(g.own_font);
    g.dc->select_pen(g.own_pen);
    g.dc->select_brush(g.own_brush);
    g.dc->set_map_mode(g.start_map);
    g.dc->end_page();
    g.device_page = false;
  }
  g.current_set = kPrnSetNone;
  g.mm_mapping = false;
  g.page_started = false;
  // prn_page_header reads 0 as a fresh page that takes a new number.
  g.rows_used = 0;
}

int prn_new_page() {
  // A highest row of 1 means nothing lies below the first row, as after a header printed there, so
  // repeated calls do not produce empty pages.
  if (prn_state().grid.rows_used == 1) return 0;
  prn_end_page();
  prn_page_header(1);
  return 0;
}

// ---- header ----

std::string prn_fit_field(std::string_view text, size_t width) {
  // For example "A   B  C" in width 6: the run of three blanks loses one, giving "A  B  C"; of the
  // two equal runs the right one then gives way, and "A  B C" fits. Blanks at the end go first,
  // but only while the text is too long.
  std::string t(text);
  while (!t.empty() && t.back() == ' ' && t.size() > width) t.pop_back();
  // Runs of blanks between the words give way first, the longest (the rightmost of equals)
  // one blank at a time, down to one blank each: the words themselves stay whole.
  while (t.size() > width) {
    size_t best = std::string::npos, best_len = 1;
    for (size_t i = 0; i < t.size();) {
      if (t[i] != ' ') {
        i += plat::sjis_char_len(t, i);
        continue;
      }
      size_t j = i;
      while (j < t.size() && t[j] == ' ') ++j;
      // Leading and trailing runs do not count as gaps between words. The >= lets a later run of
      // equal length win.
      if (i > 0 && j < t.size() && j - i >= best_len) {
        best = i;
        best_len = j - i;
      }
      i = j;
    }
    // Just single blanks are left, so the text has to be cut at the end instead.
    if (best == std::string::npos || best_len < 2) break;
    t.erase(best, 1);
  }
  // The cut never splits a double-byte character, so the result can be one byte shorter than
  // width.
  if (t.size() > width) t.resize(plat::sjis_cut_len(t, width));
  return t;
}

void prn_page_header(int with_job) {
  PrintState& s = prn_state();
  HeaderData& h = s.header;
  // h.page holds the number of the next header. Rows already in use mean the header is repeated on
  // the same page, so the number is taken back: after printing 5 the counter is 6, and a repeat
  // prints 5 again.
  if (s.grid.rows_used > 0) --h.page;
  int row = h.header_row;
  // Each text keeps to its field, up to the column of the next field printed: a long
  // title or name would otherwise be covered by the next field's opaque text.
  int after_product = with_job ? kColJob : h.show_date > 0 ? kColDate : kColPage;
  prn_text(kColTitle, row, prn_fit_field(h.title, kColProduct - kColTitle));
  prn_text(kColProduct, row, prn_fit_field(h.product, static_cast<size_t>(after_product - kColProduct)));
  if (with_job) prn_text(kColJob, row, prn_fit_field(h.job, h.show_date > 0 ? kColDate - kColJob : kColPage - kColJob));
  if (h.show_date > 0) prn_text(kColDate, row, prn_fit_field(h.date, kColPage - kColDate));
  prn_text(kColPage, row, plat::sformat("PAGE %04d", static_cast<int>(h.page)));
  // This also advances while counting, so prn_set_page is needed to return to the first number
  // before the real pass.
  ++h.page;
}

void prn_set_header_data(int32_t start_page, int16_t show_date, std::string_view version, int32_t job,
                         std::string_view date) {
  HeaderData& h = prn_state().header;
  copy_bounded(h.version, sizeof h.version, version);
  // Just the first word of the version is shown: "4.10 beta" becomes "4.10".
  if (char* blank = std::strchr(h.version, ' ')) *blank = '\0';  // no trail byte is a blank
  h.show_date = show_date;
  // The project name is copied into the text at this moment; a later prn_set_project_name shows
  // only after this function runs again.
  copy_bounded(h.product, sizeof h.product, plat::sformat("【 ヴェルタ４ Ver%s 】 物件 [ %-30s ]", h.version, h.project));
  copy_bounded(h.job, sizeof h.job, plat::sformat("ID:%s  JOB:%05ld", "", static_cast<long>(job)));
  copy_bounded(h.date, sizeof h.date, date);
  h.page = start_page;
}

void prn_set_header_title(std::string_view title, int foundation) {
  HeaderData& h = prn_state().header;
  copy_bounded(h.title, sizeof h.title, title);
  h.foundation = foundation;
}

void prn_set_project_name(std::string_view name) {
  HeaderData& h = prn_state().header;
  copy_bounded(h.project, sizeof h.project, name);
}

int prn_rows_used() { return prn_state().grid.rows_used; }
int prn_rows_per_page() { return prn_state().grid.rows_per_page; }
int prn_grid_columns() { return prn_state().grid.grid_columns; }
void prn_clear_rows_used() { prn_state().grid.rows_used = 0; }
// The number on the header printed last; before the first header it is one less than the start
// page.
int32_t prn_current_page() { return prn_state().header.page - 1; }
void prn_set_page(int32_t page) { prn_state().header.page = page; }
// Changes nothing but the flag: rows counted so far stay until prn_end_page or
// prn_clear_rows_used.
void prn_set_counting(int on) { prn_state().grid.counting = on != 0; }

// ---- grid text and rules ----

void prn_set_grid_font(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                       uint32_t style_bytes, uint32_t output_bytes, std::string_view face) {
  // The two packed words carry four one-byte fields each, lowest byte first: style_bytes
  // 0x80000001 means italic 1 and character set 128.
  PrnFont f;
  f.height = height;
  f.width = width;
  f.escapement = escapement;
  f.orientation = orientation;
  f.weight = weight;
  f.italic = style_bytes & 0xFF;
  f.underline = (style_bytes >> 8) & 0xFF;
  f.strike_out = (style_bytes >> 16) & 0xFF;
  f.charset = (style_bytes >> 24) & 0xFF;
  f.out_precision = output_bytes & 0xFF;
  f.clip_precision = (output_bytes >> 8) & 0xFF;
  f.quality = (output_bytes >> 16) & 0xFF;
  f.pitch_family = (output_bytes >> 24) & 0xFF;
  f.face = std::string(face);
  // The cell size is not measured again: columns and rows keep the spacing of the page's default
  // font, even when this font is larger.
  prn_state().grid.grid_font = f;
  prn_forget_set(kPrnSetGrid);
}

namespace {
// Packs the byte fields in the order prn_set_grid_font unpacks them. The casts before the shifts
// by 24 keep values of 128 and above out of the sign bit of an int.
void set_grid_font(const PrnFont& f) {
  prn_set_grid_font(f.height, f.width, f.escapement, f.orientation, f.weight,
                    f.italic | (f.underline << 8) | (f.strike_out << 16) | (static_cast<uint32_t>(f.charset) << 24),
                    f.out_precision | (f.clip_precision << 8) | (f.quality << 16) |
                        (static_cast<uint32_t>(f.pitch_family) << 24),
                    f.face);
}
}  // namespace

namespace {
constexpr int kCoverTitleColumn = 24;
constexpr double kCoverFrames[2] = {10.0, 12.0};  // mm inside the page edges
constexpr double kMmAnInch = 25.4;

// The cover title's column: 24, or as far left as it must go for the whole title, slant
// included, to end a cell inside the inner frame (a long title in the large font would
// run past it); never left of the inner frame.
int title_column(const PrnFont& font, std::string_view title) {
  const PageGrid& g = prn_state().grid;
  if (!g.dc || g.cell_width <= 0) return kCoverTitleColumn;
  plat::MapMode old = g.dc->set_map_mode(plat::MapMode::text);
  plat::TextMetrics m = g.dc->metrics_of(font_desc(font));
  g.dc->set_map_mode(old);
  // Counts bytes, so a double-byte character takes two average widths; an italic title gets a
  // fifth of its ascent more for the slant of its last character.
  int width = static_cast<int>(title.size()) * m.ave_char_width + (font.italic ? m.ascent / 5 : 0);
  double px_a_mm = g.dc->caps().dpi_x / kMmAnInch;
  // The frames are measured from the page edge but columns from the grid origin, hence the
  // subtraction.
  int inner = static_cast<int>(kCoverFrames[1] * px_a_mm) - kPrnGridOrigin;  // grid pixels
  int right = static_cast<int>((g.page_width - kCoverFrames[1]) * px_a_mm) - kPrnGridOrigin - g.cell_width;
  int first = inner / g.cell_width + 1;
  int column = kCoverTitleColumn;
  // With cells 20 wide, a right limit of 2700 and a title of 2400 pixels, column 24 would end at
  // 480 + 2400 = 2880; the title moves to (2700 - 2400) / 20 = 15. A title too wide even so starts
  // at the first column inside the frame and runs over on the right.
  if (column * g.cell_width + width > right) column = std::max(first, (right - width) / g.cell_width);
  return std::min(column, kCoverTitleColumn);
}
}  // namespace

void prn_signature_block(const PrnFont& font, std::string_view title, std::string_view building,
                         std::string_view designer) {
  // Starts the page before the font is set: the page start restores the default grid font and
  // would otherwise discard the title's.
  prn_text(1, 1, " ");
  // Heights are given for 300 dpi: at 600 dpi s is 2 and the 60 below becomes 120 pixels.
  float s = static_cast<float>(prn_dpi()) / kPrnPageBaseDpi;
  PrnFont f = font;
  f.height = static_cast<int32_t>(static_cast<float>(font.height) * s);
  set_grid_font(f);
  prn_text(title_column(f, title), 20, title);
  f.height = static_cast<int32_t>(60 * s);
  set_grid_font(f);
  prn_text(40, 45, "建築物名称");
  prn_text(70, 45, building);
  prn_text(40, 48, "構造設計者名");
  prn_text(70, 48, designer);
  const PageGrid& g = prn_state().grid;
  double w = g.page_width, h = g.page_height;
  for (double d : kCoverFrames) {
    // Four corners are enough, as prn_polyline_mm closes the outline. On a page of 297 × 210 mm
    // the outer frame runs from (10, 10) to (287, 200).
    PrnPoint frame[4] = {{d, d}, {d, h - d}, {w - d, h - d}, {w - d, d}};
    prn_polyline_mm(4, frame);
  }
}

namespace {

bool ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool number_char(unsigned char c) { return (c >= '0' && c <= '9') || c == '.'; }

}  // namespace

// Replaces "nan" and "inf" by a right-aligned 0 and blanks the minus of a negative zero, keeping
// the byte length so that columns stay aligned: "-inf" becomes "   0", "-0.00" becomes " 0.00",
// while "-0.05" is left as it is.
std::string prn_tidy_numbers(std::string text) {
  // A byte may start a word only after a blank, a sign or another single-byte mark; a
  // double-byte character (Shift-JIS) is stepped over whole and is no part of a number.
  bool after_word = false;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t len = plat::sjis_char_len(text, i);
    if (len == 2) {
      after_word = true;
      i += 2;
      continue;
    }
    const size_t sign = c == '-' ? 1 : 0;
    if (!after_word && (sign || number_char(c) || ascii_letter(c))) {
      size_t end = i + sign;
      while (end < text.size() && (number_char(static_cast<unsigned char>(text[end])) || ascii_letter(static_cast<unsigned char>(text[end]))))
        ++end;
      const std::string word = text.substr(i + sign, end - i - sign);
      // The whole word must match, so a word such as "info" is not touched.
      const bool not_finite = word == "nan" || word == "inf" || word == "NAN" || word == "INF";
      // A negative number that shows only zeros: too small for its decimals.
      const bool minus_zero = sign && word.find('.') != std::string::npos &&
                              word.find_first_not_of("0.") == std::string::npos && word.find('0') != std::string::npos;
      if (not_finite) {
        text.replace(i, end - i, std::string(end - i - 1, ' ') + "0");
      } else if (minus_zero) {
        text[i] = ' ';
      }
      if (end > i) {
        after_word = ascii_letter(static_cast<unsigned char>(text[end - 1])) || number_char(static_cast<unsigned char>(text[end - 1]));
        i = end;
        continue;
      }
    }
    // A single byte from 0x80 up, such as half-width katakana, counts as part of a word, so a
    // minus right after it is not taken for a sign.
    after_word = ascii_letter(c) || number_char(c) || (c >= 0x80 && len == 1);
    ++i;
  }
  return text;
}

// Returns -1 while counting as well, although the row is recorded, so callers cannot read the
// result as a failure in that pass.
int prn_text(int column, int row, std::string_view text) {
  PageGrid& g = prn_state().grid;
  if (!prn_ensure_page()) return -1;
  if (g.counting) {
    g.rows_used = std::max(g.rows_used, row);
    return -1;
  }
  prn_grid_mapping();
  // rows_used is the highest row index written, not a number of lines, and it is raised even if
  // the output then fails.
  g.rows_used = std::max(g.rows_used, row);
  prn_select_set(kPrnSetGrid);
  return g.dc->text_out(column * g.cell_width, row * g.cell_height, prn_tidy_numbers(std::string(text))) ? 0 : -1;
}

int prn_vrule(int column, int row, int length) {
  PageGrid& g = prn_state().grid;
  if (!prn_ensure_page()) return -1;
  prn_grid_mapping();
  g.rows_used = std::max(g.rows_used, row + length);
  if (g.counting) return 0;
  prn_select_set(kPrnSetGrid);
  plat::Point a, b;
  // The rule runs from the middle of the row above to the middle of the row after the last, where
  // it meets horizontal rules on those rows: row 5 and length 3 in cells 40 high go from y = 180
  // to y = 340.
  prn_cell_to_device(column, row - 1, 0, &a);
  prn_cell_to_device(column, row + length, 0, &b);
  g.dc->move_to(a.x, a.y);
  g.dc->line_to(b.x, b.y);
  return 0;
}

int prn_hrule(int column, int row, int length) {
  PageGrid& g = prn_state().grid;
  if (!prn_ensure_page()) return -1;
  prn_grid_mapping();
  g.rows_used = std::max(g.rows_used, row);
  if (g.counting) return 0;
  prn_select_set(kPrnSetGrid);
  plat::Point a, b;
  // From cell centre to cell centre: column 2 and length 10 end in the middle of column 12.
  prn_cell_to_device(column, row, 0, &a);
  prn_cell_to_device(column + length, row, 0, &b);
  g.dc->move_to(a.x, a.y);
  g.dc->line_to(b.x, b.y);
  return 0;
}

// Positions are pixels relative to the grid origin, so they are meant for the grid mapping. Mode 2
// gives the cell's top-left corner, other modes from 0 up its centre; a negative mode returns -1
// and leaves the point unchanged.
int prn_cell_to_device(int column, int row, int mode, plat::Point* point) {
  if (mode < 0) return -1;
  const PageGrid& g = prn_state().grid;
  if (mode == 2) *point = {column * g.cell_width, row * g.cell_height};
  else *point = {column * g.cell_width + g.cell_width / 2, row * g.cell_height + g.cell_height / 2};
  return 0;
}
