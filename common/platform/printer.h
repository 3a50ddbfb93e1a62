// Printing: the one printer of the suite, "PDF", whose papers, device mode and printer
// contexts the programs use as they would a real printer's. A printer context draws in
// pixels or in 0.1 mm (y up) and writes each document as a PDF file through cairo, text as
// text with its fonts embedded; every call it receives is also recorded, so tests can check
// exactly what reached the paper.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/dc.h"
#include "common/platform/font.h"
#include "common/platform/geometry.h"

namespace plat {

// The name, driver and port of the one printer; "device=PDF,pdf,PDF:" in section "windows"
// of WIN.INI makes it the default printer.
inline constexpr const char* pdf_printer_name = "PDF";
inline constexpr const char* pdf_printer_driver = "pdf";
inline constexpr const char* pdf_printer_port = "PDF:";

// The default printer as the profile names it: "device" of section "windows" of WIN.INI in
// the Windows directory (",,," when missing), split at ','. ok is false when the device,
// driver or port is missing or empty.
struct PrinterName {
  std::string device, driver, port;
  bool ok = false;
};
PrinterName default_printer();

// A paper of the printer: its code, its size in 0.1 mm (portrait) and its name.
struct Paper {
  uint16_t code = 0;
  int width = 0;
  int height = 0;
  std::string name;
};
// The papers of the PDF printer: Letter 1, A3 8, A4 9, A5 11, B4 12, B5 13.
const std::vector<Paper>& printer_papers();
// The paper of a code; A4 for a code the printer does not have.
const Paper& printer_paper(int code);

// Capability queries of a printer by device name and port, as the programs read them: the
// paper codes (16 bits each), the sizes (width and height in 0.1 mm) and the names (64
// bytes each, NUL-padded). Each returns the number of papers, or -1 for a printer that
// does not exist; out may be null to ask for the number only.
inline constexpr size_t paper_name_size = 64;
int printer_paper_codes(std::string_view device, std::string_view port, std::vector<uint16_t>* out);
int printer_paper_sizes(std::string_view device, std::string_view port, std::vector<Point>* out);
int printer_paper_names(std::string_view device, std::string_view port, std::vector<std::string>* out);

inline constexpr int orient_portrait = 1;
inline constexpr int orient_landscape = 2;

// How a document is printed: the printer, the paper and its orientation, the resolution
// (300 dots an inch, or 600) and the PDF file it goes to (a native path).
struct DevMode {
  std::string device = pdf_printer_name;
  int orientation = orient_portrait;
  int paper = 9;
  int dpi = 300;
  std::string output;
};

// The default printer's device mode without a dialog: A4 portrait at 300 dots an inch, the
// output file default_print_file(). False when there is no default printer.
bool default_devmode(DevMode& dm);

// Where a document goes unless the user says otherwise: $VERTA_PRINT_FILE when set, else
// $VERTA_ROOT/print/<date>-<time>.pdf (the folder is made when the document starts).
std::string default_print_file();

enum class MapMode : uint8_t {
  text,      // one logical unit a device pixel, y down
  lometric,  // one logical unit 0.1 mm, y up
};

// What a printer context can tell of its device: the printable area in millimetres and in
// pixels, and its resolution.
struct DeviceCaps {
  int horz_size = 0;  // mm
  int vert_size = 0;  // mm
  int horz_res = 0;   // pixels
  int vert_res = 0;   // pixels
  int dpi_x = 0;
  int dpi_y = 0;
};

enum class PrintOpKind : uint8_t;

// Called at every start and end of a page with 0; its 0 aborts the document.
class PrinterDc;
using AbortProc = std::function<int(PrinterDc&, int code)>;

// A printer context: a document of pages of the chosen paper in its orientation. The
// printable area (the page less a quarter inch on every side) is the device area: device
// pixel (0, 0) is its top-left corner. Logical points map to the device by the map mode
// and the window and viewport origins; font heights and pen widths are logical units of
// the mapping in use when they draw. The PDF is written to a temporary file beside the
// output file and renamed over it when the document ends; an aborted document, or one
// without pages, leaves no file.
class PrinterDc {
 public:
  explicit PrinterDc(const DevMode& dm);
  ~PrinterDc();  // an unfinished document is aborted
  PrinterDc(const PrinterDc&) = delete;
  PrinterDc& operator=(const PrinterDc&) = delete;

  const DevMode& devmode() const { return dm_; }
  const DeviceCaps& caps() const { return caps_; }

  // The mapping; each setter returns what it replaces.
  MapMode set_map_mode(MapMode m);
  MapMode map_mode() const { return map_; }
  Point set_window_origin(Point p);   // logical
  Point set_viewport_origin(Point p);  // device pixels
  Point window_origin() const { return window_; }
  Point viewport_origin() const { return viewport_; }

  // Drawing state; each select returns the one it replaces.
  FontDesc select_font(const FontDesc& f);
  Pen select_pen(const Pen& p);
  Brush select_brush(const Brush& b);
  const FontDesc& font() const { return font_; }
  const Pen& pen() const { return pen_; }
  const Brush& brush() const { return brush_; }
  BkMode set_bk_mode(BkMode m);
  BkMode bk_mode() const { return bk_mode_; }
  void set_bk_colour(uint32_t c) { bk_colour_ = c & 0xFFFFFF; }
  void set_text_colour(uint32_t c) { text_colour_ = c & 0xFFFFFF; }

  // Metrics of the selected font, or of any font, in logical units of the mapping in use;
  // they need no started document or page.
  TextMetrics text_metrics() const { return metrics_of(font_); }
  TextMetrics metrics_of(const FontDesc& f) const;

  // The document. start_doc, start_page, end_page, end_doc and abort_doc return more than 0
  // on success and 0 or less when refused: a second start, a page call outside a document,
  // an end of page with no page started (which puts no page into the document), anything
  // after the abort procedure said 0, or an output file that cannot be written (end_doc).
  void set_abort_proc(AbortProc p) { abort_ = std::move(p); }
  int start_doc(std::string_view name);
  int start_page();
  int end_page();
  int end_doc();
  int abort_doc();
  bool doc_started() const { return doc_ != nullptr; }
  bool page_started() const { return page_open_; }
  int pages() const { return pages_; }  // pages ended in the document so far
  // The PDF file of the document started last (a native path), and why its end failed: the
  // error number of the file operation that failed, EIO for a device that refused without
  // one; 0 while the document runs and after it ended well.
  const std::string& output_file() const { return output_file_; }
  int error() const { return error_; }

  // Output on a started page (false otherwise). Text (Shift-JIS) has the top-left of its
  // cell at (x, y) and runs along the font's escapement; in the opaque background mode its
  // cells are filled with the background colour first. Lines and outlines use the pen,
  // polygons (alternate rule) and ellipses are filled with the brush.
  bool text_out(int x, int y, std::string_view sjis);
  void move_to(int x, int y);
  bool line_to(int x, int y);
  bool polyline(const Point* pts, size_t n);
  bool polygon(const Point* pts, size_t n);
  bool ellipse(const Rect& box);  // the ellipse inscribed in the box (any corner order)

  // The device pixel (top-left origin, fractions kept) of a logical point.
  void to_device(double x, double y, double* dx, double* dy) const;

  struct Impl;

 private:
  double units_x() const;  // device pixels a logical unit
  double units_y() const;
  bool page_check();
  void trace_path(const Point* pts, size_t n);  // a path through the points on the device
  void stroke_path(const Pen& p);
  void fill_path(const Brush& b);
  void drawing();     // a drawing call on the page
  bool busy() const;  // the page has had the busy number of them
  void record(PrintOpKind kind, bool ok, std::vector<Point> pts = {}, std::string text = {});

  DevMode dm_;
  DeviceCaps caps_;
  double page_w_pt_ = 0, page_h_pt_ = 0;
  MapMode map_ = MapMode::text;
  Point window_, viewport_, pos_;
  FontDesc font_;
  Pen pen_;
  Brush brush_;
  BkMode bk_mode_ = BkMode::opaque;
  uint32_t bk_colour_ = 0xFFFFFF;
  uint32_t text_colour_ = 0;
  AbortProc abort_;
  std::unique_ptr<Impl> doc_;
  bool page_open_ = false;
  int page_calls_ = 0;  // drawing calls on the page
  bool aborted_ = false;
  int pages_ = 0;
  std::string output_file_;
  int error_ = 0;
};

// ---- test support ----

// One call a printer context received, in the order received. Points are logical, as
// given: a line its two ends, a polyline or polygon its vertices, an ellipse its box as two
// corners, a text its position. page is the document's page number (from 1) the call fell
// on, 0 outside a page; ok whether it was done.
enum class PrintOpKind : uint8_t { start_doc, start_page, end_page, end_doc, abort_doc, text, line, polyline, polygon, ellipse };
struct PrintOp {
  PrintOpKind kind = PrintOpKind::text;
  int page = 0;
  bool ok = false;
  MapMode map = MapMode::text;
  std::vector<Point> points;
  std::string text;  // the text, or the document's name at its start
  FontDesc font;     // texts: in logical units
  Pen pen;           // lines and shapes
  Brush brush;       // polygons and ellipses
  BkMode bk_mode = BkMode::opaque;
};
// The calls recorded since print_recording_start(); nothing is recorded before it (a long
// job would fill the memory) or after printer_reset().
void print_recording_start();
const std::vector<PrintOp>& print_recording();
std::string print_op_name(PrintOpKind k);

// Makes the next calls of a kind (start_doc, start_page or end_doc) refused, as a device
// that fails would, until cleared.
void printer_refuse(PrintOpKind k, bool refuse);

// Makes every write of a document's PDF fail with the error number (ENOSPC as a full disk),
// until cleared with 0.
void printer_fail_writes(int error);

// The drawing calls of a page after which its edge is drawn (see printer.cpp), instead of the
// usual number (tests), until printer_reset().
void printer_busy_page(int calls);

// Forgets and stops the recording, and clears the refusals, failing writes and busy page (tests).
void printer_reset();

}  // namespace plat
