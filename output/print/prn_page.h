// Print pages: the one print document of the output program on the default printer,
// landscape, each page a character grid on which report text and rules are placed by column
// and row, with the page header and its data, page breaks and the counting pass that runs a
// whole report without output to learn where every item starts. The millimetre drawing
// primitives (prn_draw.h) share its pages.
//
// Grid geometry: cell (c, r) has its top-left corner at device pixel (30 + c × cell width,
// 30 + r × cell height) of the printable area, rows from 0 at the top, columns from 0 at the
// left.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/geometry.h"
#include "common/platform/printer.h"
#include "common/platform/window.h"

// Font description of the grid and drawing fonts, as the callers give it.
struct PrnFont {
  int32_t height = 0;  // logical units; negative for the character height
  int32_t width = 0;
  int32_t escapement = 0;  // tenths of a degree
  int32_t orientation = 0;
  int32_t weight = 400;
  uint8_t italic = 0, underline = 0, strike_out = 0, charset = 128;
  uint8_t out_precision = 0, clip_precision = 0, quality = 0, pitch_family = 0;
  std::string face;  // Shift-JIS
  bool operator==(const PrnFont&) const = default;
};

// Drawing sets: which font, pen and brush the library has selected.
constexpr int kPrnSetNone = -1;
constexpr int kPrnSetGrid = 0;     // grid font, pen slot 0
constexpr int kPrnSetDrawing = 1;  // drawing font, pen slot 1
constexpr int kPrnSetFill = 2;     // pen slot 2 and the fill brush
constexpr int kPrnUnset = -1;      // a pen slot's line type or the brush kind after prn_reset_pens

constexpr int kPrnGridOrigin = 30;  // pixels from the printable area's corner to cell (0, 0)
constexpr int kPrnMaxPapers = 256;

// The state of the printed page (one, program-wide).
struct PageGrid {
  std::unique_ptr<plat::PrinterDc> dc;  // of the open document; none when no document is open
  bool page_started = false;  // the library's page (in the counting pass it never reaches the device)
  bool device_page = false;   // a page started on the device
  bool counting = false;
  int rows_used = 0;          // greatest grid row used on the page; 0 on a new page
  int rows_per_page = 0;
  int grid_columns = 0;
  int cell_width = 0;         // device pixels
  int cell_height = 0;
  int page_width = 0;         // printable size in mm
  int page_height = 0;
  PrnFont grid_font;
  PrnFont drawing_font;
  int line_type[3] = {kPrnUnset, kPrnUnset, kPrnUnset};  // pen slots 0 grid, 1 drawings, 2 outlines
  int brush_kind = kPrnUnset;
  int current_set = kPrnSetNone;
  bool mm_mapping = false;    // the millimetre mapping is in use
  plat::Point grid_origin{kPrnGridOrigin, kPrnGridOrigin};
  plat::MapMode start_map = plat::MapMode::text;  // put back when the page ends
  // The device context's own objects, put back when the page ends.
  plat::FontDesc own_font;
  plat::Pen own_pen;
  plat::Brush own_brush;
};

// The texts of the page header.
constexpr size_t kHdrTitle = 256, kHdrVersion = 12, kHdrProject = 256, kHdrProduct = 400, kHdrJob = 128,
                 kHdrDate = 60;
struct HeaderData {
  char title[kHdrTitle] = {};
  char version[kHdrVersion] = {};  // cut at its first blank
  char project[kHdrProject] = {};
  char product[kHdrProduct] = {};  // "【 ヴェルタ４ Ver%s 】 物件 [ %-30s ]"
  char job[kHdrJob] = {};          // "ID:%s  JOB:%05ld"
  char date[kHdrDate] = {};
  int16_t show_date = 0;  // the date is printed when above 0
  int32_t page = 0;       // the number the next page header prints
  int header_row = 0;     // the margin 0 to 5 given at the document's opening
  int foundation = 0;     // 1 while the foundation items print; nothing printed depends on it
};

// One paper of the printer.
struct PaperEntry {
  char printer[52];
  int32_t code;
  char name[64];
  int32_t width;   // 0.1 mm
  int32_t height;  // 0.1 mm
};
static_assert(sizeof(PaperEntry) == 128);

struct PrintState {
  PageGrid grid;
  HeaderData header;
};
PrintState& prn_state();
// Forgets the page, the header and the document (an open one is aborted) (tests).
void prn_reset();

// Opens the print document: the default printer ("device" of section "windows" of the
// profile), the print dialog, the document named by name (cut to 30 bytes), the header
// data. The printer context, or null when there is no default printer, the dialog was
// cancelled or the device refused the document. edition is not used here.
plat::PrinterDc* prn_open_doc(plat::Hwnd owner, int32_t start_page, int16_t show_date, std::string_view name,
                              std::string_view version, int32_t job, int paper, std::string_view date, int edition,
                              int margin);
// The default printer's device mode in landscape on the paper, through the print dialog:
// 0 with the printer context kept, -1 when the user cancels (or there is no printer).
int prn_get_printer_dc(plat::Hwnd owner, int paper);
// Marks the line types of the three pen slots and the brush kind as unset.
void prn_reset_pens();
// Ends (or, aborted, aborts) the document and releases the printer context; a failed end
// shows "EndDoc ０未満" with the PDF file and the reason, and raises the program's exit code
// to 2, as a failed write does.
void prn_end_doc(int aborted);
// The default printer's papers (at most 256); 0, with no entries without a default printer.
int prn_list_papers(std::vector<PaperEntry>& list);

// Starts a page: on the device (unless counting) with the grid font, pens, brush, cell
// metrics and the grid mapping. 1, or 0 when the device refused.
int prn_start_page();
// Ends the page (on the device unless counting): rows used 0, no set selected.
void prn_end_page();
// Page break with page header; nothing when exactly row 1 is used. Returns 0.
int prn_new_page();
// Prints the page header on the header row (with_job: the JOB field too) and advances the
// page counter; a header printed again on a used page keeps that page's number.
void prn_page_header(int with_job);
// A text of at most width bytes for a header field: trailing blanks dropped, then runs of
// blanks between words shortened (never below one), then cut without splitting a
// double-byte character.
std::string prn_fit_field(std::string_view text, size_t width);
void prn_set_header_data(int32_t start_page, int16_t show_date, std::string_view version, int32_t job,
                         std::string_view date);
// The title printed at column 2; foundation (1 for the foundation items) is only kept.
void prn_set_header_title(std::string_view title, int foundation = 0);
void prn_set_project_name(std::string_view name);

int prn_rows_used();
int prn_rows_per_page();
int prn_grid_columns();
void prn_clear_rows_used();
int32_t prn_current_page();  // the page last begun: the page counter - 1
void prn_set_page(int32_t page);
void prn_set_counting(int on);

// Replaces the grid font (the next grid primitive selects it). The byte groups are 32-bit
// words, low byte first: italic, underline, strike-out, character set; output precision,
// clip precision, quality, pitch and family.
void prn_set_grid_font(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                       uint32_t style_bytes, uint32_t output_bytes, std::string_view face);
// The cover page's content: the title, the building and designer names, a double frame.
void prn_signature_block(const PrnFont& font, std::string_view title, std::string_view building,
                         std::string_view designer);

// Text with its top-left at the cell (0, or -1 when refused; -1 while counting, which only
// records the row); rules through the cells' centres (0, -1 when the page cannot start).
int prn_text(int column, int row, std::string_view text);
// A text as the paper shows it: a number printed as nan or inf (which the calculation never
// stores; an older result file may hold one) becomes 0, and a negative number that shows only
// zeros ("-0.0") loses its minus sign; the text keeps its length. Letters, names and
// double-byte characters around numbers stay as they are. Every text of the pages and
// drawings goes through it, and the item texts when they are made.
std::string prn_tidy_numbers(std::string text);
int prn_vrule(int column, int row, int length);
int prn_hrule(int column, int row, int length);
// The centre (mode 0 or 1) or top-left corner (mode 2) of a cell in grid coordinates
// (before the (30, 30) origin); -1 at once for a negative mode.
int prn_cell_to_device(int column, int row, int mode, plat::Point* point);

// ---- shared with the drawing primitives ----

// Starts the page when it is not started (in the counting pass only the library's page
// state); false when the device refused.
bool prn_ensure_page();
// Switches to the grid or the millimetre mapping when the other is in use.
void prn_grid_mapping();
void prn_mm_mapping();
// The vertical dots an inch of the document (300 without one).
int prn_dpi();
// Selects a drawing set on the device when it is not the current one; forgets a set whose
// description changed, so the next primitive selects it anew.
void prn_select_set(int set);
void prn_forget_set(int set);
