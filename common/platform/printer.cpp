// Printing: the PDF printer's papers and device mode, and printer contexts that draw each
// page through cairo into a PDF written beside its target and renamed when the document
// ends. Sizes and text metrics come from the same fonts as the screen (font.h); the glyphs
// go into the PDF as text, each character placed in its own cells. The document's first write
// and its rename are counting points of the injected faults, as a project file's writes are.
#include "common/platform/printer.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <signal.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/profile.h"
#include "common/platform/text.h"

namespace plat {

namespace {

constexpr double kPointsAnInch = 72.0;
constexpr double kTenthsMmAnInch = 254.0;
constexpr int kMarginDivisor = 4;         // a quarter inch unprintable on every side
constexpr double kStyleDpi = 96.0;        // dashes and hatches keep their screen lengths
constexpr int kHatchStep = 8;             // hatch spacing in screen pixels
constexpr double kPrinterItalicSlant = 0.2;      // as the screen's glyphs slant
constexpr int kPrinterBoldWeight = 600;
constexpr double kPrinterPi = 3.14159265358979323846;
constexpr int kPrinterTempTries = 100;
// cairo's PDF surface merges the box of each drawing operation of a page into one region when
// the page ends, at a cost that grows with the region: on a page of tens of thousands of
// strokes (the plan of a very large building) that merging takes longer than all the rest of
// the page. After this many drawing calls on a page, a white hairline goes round the page's
// edge, outside the printable area: its box is the whole page, so the region is that one box
// from then on and each later merge costs nothing. From then on strokes are also set in points
// (see stroke_path), which cairo writes with fewer numbers. Neither shows, and a page of fewer
// calls (every page of an ordinary building) is written as before.
constexpr int kBusyPage = 2000;
constexpr double kEdgeWidth = 0.01;  // pt

const std::vector<Paper> kPapers = {
    {1, 2159, 2794, "Letter"}, {8, 2970, 4200, "A3"},  {9, 2100, 2970, "A4"},
    {11, 1480, 2100, "A5"},    {12, 2570, 3640, "B4"}, {13, 1820, 2570, "B5"},
};

// A face for cairo, made once per font file and weight (synthetic bold is a face setting).
struct CairoFace {
  FT_Face ft = nullptr;
  cairo_font_face_t* face = nullptr;
};

struct PrinterState {
  std::vector<PrintOp> recording;
  bool recording_on = false;
  bool refuse_start_doc = false, refuse_start_page = false, refuse_end_doc = false;
  int fail_writes = 0;  // the error number every PDF write fails with; 0 none
  int busy_page = kBusyPage;
  FT_Library ft = nullptr;
  std::map<std::string, CairoFace> faces;  // kept for the life of the program
  unsigned temp_serial = 0;
};

PrinterState& printer_state() {
  static PrinterState s;
  return s;
}

cairo_font_face_t* cairo_face(const std::string& file, bool bold) {
  PrinterState& st = printer_state();
  std::string key = file + (bold ? "#b" : "#r");
  auto it = st.faces.find(key);
  if (it != st.faces.end()) return it->second.face;
  CairoFace cf;
  if (!st.ft && FT_Init_FreeType(&st.ft) != 0) st.ft = nullptr;
  if (st.ft && !file.empty() && FT_New_Face(st.ft, file.c_str(), 0, &cf.ft) == 0) {
    cf.face = cairo_ft_font_face_create_for_ft_face(cf.ft, 0);
    if (bold) cairo_ft_font_face_set_synthesize(cf.face, CAIRO_FT_SYNTHESIZE_BOLD);
  }
  st.faces[key] = cf;
  return cf.face;
}

void set_colour(cairo_t* cr, uint32_t c) {
  cairo_set_source_rgb(cr, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0);
}

bool printer_is_pdf(std::string_view device, std::string_view port) {
  return device == pdf_printer_name && (port.empty() || port == pdf_printer_port);
}

std::string utf8_of(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace

// ---- the printer ----

PrinterName default_printer() {
  PrinterName p;
  std::string entry = profile_get_string("windows", "device", ",,,", windows_dir() + "\\WIN.INI");
  size_t c1 = entry.find(',');
  size_t c2 = c1 == std::string::npos ? std::string::npos : entry.find(',', c1 + 1);
  if (c2 == std::string::npos) return p;
  p.device = entry.substr(0, c1);
  p.driver = entry.substr(c1 + 1, c2 - c1 - 1);
  p.port = entry.substr(c2 + 1);
  size_t c3 = p.port.find(',');  // a fourth field is no part of the port
  if (c3 != std::string::npos) p.port.resize(c3);
  p.ok = !p.device.empty() && !p.driver.empty() && !p.port.empty();
  return p;
}

const std::vector<Paper>& printer_papers() { return kPapers; }

const Paper& printer_paper(int code) {
  for (const Paper& p : kPapers)
    if (p.code == code) return p;
  return kPapers[2];
}

int printer_paper_codes(std::string_view device, std::string_view port, std::vector<uint16_t>* out) {
  if (!printer_is_pdf(device, port)) return -1;
  if (out) {
    out->clear();
    for (const Paper& p : kPapers) out->push_back(p.code);
  }
  return static_cast<int>(kPapers.size());
}

int printer_paper_sizes(std::string_view device, std::string_view port, std::vector<Point>* out) {
  if (!printer_is_pdf(device, port)) return -1;
  if (out) {
    out->clear();
    for (const Paper& p : kPapers) out->push_back({p.width, p.height});
  }
  return static_cast<int>(kPapers.size());
}

int printer_paper_names(std::string_view device, std::string_view port, std::vector<std::string>* out) {
  if (!printer_is_pdf(device, port)) return -1;
  if (out) {
    out->clear();
    for (const Paper& p : kPapers) {
      std::string n = sjis_cut(p.name, paper_name_size - 1);
      n.resize(paper_name_size, '\0');
      out->push_back(n);
    }
  }
  return static_cast<int>(kPapers.size());
}

std::string default_print_file() {
  const char* f = std::getenv("VERTA_PRINT_FILE");
  if (f && *f) return f;
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char name[40];
  std::strftime(name, sizeof name, "%Y%m%d-%H%M%S.pdf", &tm);
  return verta_root() + "/print/" + name;
}

bool default_devmode(DevMode& dm) {
  PrinterName p = default_printer();
  if (!p.ok || !printer_is_pdf(p.device, p.port)) return false;
  dm = DevMode{};
  dm.device = p.device;
  dm.output = default_print_file();
  return true;
}

// ---- the document ----

struct PrinterDc::Impl {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  int fd = -1;
  bool write_failed = false;
  bool counted = false;  // the first write passed the counting point of the injected faults
  int error = 0;  // the error number of the first file operation that failed
  bool discard = false;  // aborted: nothing more reaches the file
  std::string temp, target;

  ~Impl() {
    discard = true;
    if (cr) cairo_destroy(cr);
    if (surface) {
      cairo_surface_finish(surface);
      cairo_surface_destroy(surface);
    }
    if (fd >= 0) ::close(fd);
    if (!temp.empty()) ::unlink(temp.c_str());
  }

  static cairo_status_t write(void* closure, const unsigned char* data, unsigned int length) {
    auto* d = static_cast<Impl*>(closure);
    if (d->discard) return CAIRO_STATUS_SUCCESS;
    while (length > 0) {
      ssize_t n = -1;
      // Only the document's first write is a counting point: a kill at any later one leaves
      // the same, a part file begun, and a page comes in hundreds of writes.
      const bool first = d->fd >= 0 && !d->counted;
      if (first) d->counted = true;
      if (d->fd >= 0 && printer_state().fail_writes != 0) errno = printer_state().fail_writes;
      else if (d->fd >= 0 && (!first || fault_point(FaultCall::write))) n = ::write(d->fd, data, length);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        if (d->fd >= 0) d->note(n == 0 ? ENOSPC : errno);  // no byte taken: the disk is full
        d->write_failed = true;
        return CAIRO_STATUS_WRITE_ERROR;
      }
      data += n;
      length -= static_cast<unsigned>(n);
    }
    return CAIRO_STATUS_SUCCESS;
  }

  // The temporary file beside the target, its folder made when missing; -1 when it cannot
  // be made (the document then fails at its end).
  void open_temp() {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(target).parent_path();
    if (!dir.empty()) std::filesystem::create_directories(dir, ec);
    remove_stale_temps();
    for (int i = 0; i < kPrinterTempTries && fd < 0; ++i) {
      std::string name = target + ".part" + std::to_string(::getpid()) + "-" + std::to_string(printer_state().temp_serial++);
      fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
      if (fd >= 0) temp = name;
      else if (errno != EEXIST) break;
    }
    if (fd < 0) note(errno);
  }

  void note(int e) {
    if (error == 0) error = e;
  }

  // The temporary files of the target that a print ended before its end left (named after a
  // process that is gone): a later print of the same document removes them. One of a process
  // still running is a print at work, and stays.
  void remove_stale_temps() const {
    const std::filesystem::path path(target);
    const std::string prefix = path.filename().string() + ".part";
    std::error_code ec;
    const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir, ec)) {
      const std::string name = e.path().filename().string();
      if (name.compare(0, prefix.size(), prefix) != 0) continue;
      // <prefix><pid>-<serial>, digits only
      const size_t dash = name.find('-', prefix.size());
      if (dash == std::string::npos || dash == prefix.size() || dash + 1 == name.size() || dash - prefix.size() > 9 ||
          name.find_first_not_of("0123456789", prefix.size()) != dash ||
          name.find_first_not_of("0123456789", dash + 1) != std::string::npos)
        continue;
      const pid_t pid = static_cast<pid_t>(std::stol(name.substr(prefix.size(), dash - prefix.size())));
      if (pid == ::getpid() || pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
      if (e.is_regular_file(ec) && !e.is_symlink(ec)) ::unlink(e.path().c_str());
    }
  }
};

PrinterDc::PrinterDc(const DevMode& dm) : dm_(dm) {
  if (dm_.dpi <= 0) dm_.dpi = 300;
  const Paper& paper = printer_paper(dm_.paper);
  dm_.paper = paper.code;
  bool land = dm_.orientation == orient_landscape;
  int w = land ? paper.height : paper.width, h = land ? paper.width : paper.height;  // 0.1 mm
  page_w_pt_ = w / kTenthsMmAnInch * kPointsAnInch;
  page_h_pt_ = h / kTenthsMmAnInch * kPointsAnInch;
  int margin = dm_.dpi / kMarginDivisor;
  caps_.dpi_x = caps_.dpi_y = dm_.dpi;
  caps_.horz_res = static_cast<int>(std::lround(w * dm_.dpi / kTenthsMmAnInch)) - 2 * margin;
  caps_.vert_res = static_cast<int>(std::lround(h * dm_.dpi / kTenthsMmAnInch)) - 2 * margin;
  caps_.horz_size = static_cast<int>(std::lround(caps_.horz_res * 25.4 / dm_.dpi));
  caps_.vert_size = static_cast<int>(std::lround(caps_.vert_res * 25.4 / dm_.dpi));
}

PrinterDc::~PrinterDc() {
  if (doc_) abort_doc();
}

MapMode PrinterDc::set_map_mode(MapMode m) {
  MapMode old = map_;
  map_ = m;
  return old;
}

Point PrinterDc::set_window_origin(Point p) {
  Point old = window_;
  window_ = p;
  return old;
}

Point PrinterDc::set_viewport_origin(Point p) {
  Point old = viewport_;
  viewport_ = p;
  return old;
}

FontDesc PrinterDc::select_font(const FontDesc& f) {
  FontDesc old = font_;
  font_ = f;
  return old;
}

Pen PrinterDc::select_pen(const Pen& p) {
  Pen old = pen_;
  pen_ = p;
  return old;
}

Brush PrinterDc::select_brush(const Brush& b) {
  Brush old = brush_;
  brush_ = b;
  return old;
}

BkMode PrinterDc::set_bk_mode(BkMode m) {
  BkMode old = bk_mode_;
  bk_mode_ = m;
  return old;
}

double PrinterDc::units_x() const { return map_ == MapMode::lometric ? caps_.dpi_x / kTenthsMmAnInch : 1.0; }
double PrinterDc::units_y() const { return map_ == MapMode::lometric ? caps_.dpi_y / kTenthsMmAnInch : 1.0; }

void PrinterDc::to_device(double x, double y, double* dx, double* dy) const {
  *dx = (x - window_.x) * units_x() + viewport_.x;
  double sy = (y - window_.y) * units_y();
  *dy = map_ == MapMode::lometric ? viewport_.y - sy : viewport_.y + sy;
}

namespace {

// The font in device pixels of a font in logical units.
FontDesc device_font(const FontDesc& f, double ux, double uy) {
  FontDesc d = f;
  d.height = static_cast<int>(std::lround(f.height * uy));
  if (f.height != 0 && d.height == 0) d.height = f.height < 0 ? -1 : 1;
  d.width = static_cast<int>(std::lround(f.width * ux));
  if (f.width > 0 && d.width == 0) d.width = 1;
  return d;
}

int to_logical(int v, double u) { return static_cast<int>(std::lround(v / u)); }

}  // namespace

TextMetrics PrinterDc::metrics_of(const FontDesc& f) const {
  double ux = units_x(), uy = units_y();
  TextMetrics m = Font(device_font(f, ux, uy)).metrics();
  if (map_ == MapMode::text) return m;
  m.height = to_logical(m.height, uy);
  m.ascent = to_logical(m.ascent, uy);
  m.descent = m.height - m.ascent;
  m.internal_leading = to_logical(m.internal_leading, uy);
  m.external_leading = to_logical(m.external_leading, uy);
  m.ave_char_width = to_logical(m.ave_char_width, ux);
  m.max_char_width = to_logical(m.max_char_width, ux);
  return m;
}

// ---- the recording ----

const std::vector<PrintOp>& print_recording() { return printer_state().recording; }

void print_recording_start() {
  printer_state().recording.clear();
  printer_state().recording_on = true;
}

std::string print_op_name(PrintOpKind k) {
  switch (k) {
    case PrintOpKind::start_doc: return "start_doc";
    case PrintOpKind::start_page: return "start_page";
    case PrintOpKind::end_page: return "end_page";
    case PrintOpKind::end_doc: return "end_doc";
    case PrintOpKind::abort_doc: return "abort_doc";
    case PrintOpKind::text: return "text";
    case PrintOpKind::line: return "line";
    case PrintOpKind::polyline: return "polyline";
    case PrintOpKind::polygon: return "polygon";
    case PrintOpKind::ellipse: return "ellipse";
  }
  return "?";
}

void printer_refuse(PrintOpKind k, bool refuse) {
  PrinterState& st = printer_state();
  if (k == PrintOpKind::start_doc) st.refuse_start_doc = refuse;
  if (k == PrintOpKind::start_page) st.refuse_start_page = refuse;
  if (k == PrintOpKind::end_doc) st.refuse_end_doc = refuse;
}

void printer_fail_writes(int error) { printer_state().fail_writes = error; }

void printer_busy_page(int calls) { printer_state().busy_page = calls; }

void printer_reset() {
  PrinterState& st = printer_state();
  st.busy_page = kBusyPage;
  st.recording.clear();
  st.recording_on = false;
  st.refuse_start_doc = st.refuse_start_page = st.refuse_end_doc = false;
  st.fail_writes = 0;
}

void PrinterDc::record(PrintOpKind kind, bool ok, std::vector<Point> pts, std::string text) {
  PrinterState& st = printer_state();
  if (!st.recording_on) return;
  PrintOp op;
  op.kind = kind;
  op.page = page_open_ ? pages_ + 1 : 0;
  op.ok = ok;
  op.map = map_;
  op.points = std::move(pts);
  op.text = std::move(text);
  op.font = font_;
  op.pen = pen_;
  op.brush = brush_;
  op.bk_mode = bk_mode_;
  st.recording.push_back(std::move(op));
}

// ---- document and pages ----

int PrinterDc::start_doc(std::string_view name) {
  if (doc_ || aborted_ || printer_state().refuse_start_doc) {
    record(PrintOpKind::start_doc, false, {}, std::string(name));
    return 0;
  }
  doc_ = std::make_unique<Impl>();
  doc_->target = dm_.output.empty() ? default_print_file() : dm_.output;
  output_file_ = doc_->target;
  error_ = 0;
  doc_->open_temp();
  doc_->surface = cairo_pdf_surface_create_for_stream(&Impl::write, doc_.get(), page_w_pt_, page_h_pt_);
  cairo_pdf_surface_set_metadata(doc_->surface, CAIRO_PDF_METADATA_TITLE, cp932_to_utf8(name).c_str());
  doc_->cr = cairo_create(doc_->surface);
  // Device pixels from the top-left of the printable area.
  double margin_pt = kPointsAnInch / kMarginDivisor;
  cairo_translate(doc_->cr, margin_pt, margin_pt);
  cairo_scale(doc_->cr, kPointsAnInch / caps_.dpi_x, kPointsAnInch / caps_.dpi_y);
  pages_ = 0;
  page_open_ = false;
  record(PrintOpKind::start_doc, true, {}, std::string(name));
  return 1;
}

// The abort procedure is asked at every start and end of a page; its 0 ends the document.
bool PrinterDc::page_check() {
  if (abort_ && !aborted_ && abort_(*this, 0) == 0) aborted_ = true;
  return !aborted_;
}

int PrinterDc::start_page() {
  bool ok = doc_ && !page_open_ && page_check() && !printer_state().refuse_start_page;
  if (!ok) {
    record(PrintOpKind::start_page, false);
    return 0;
  }
  page_open_ = true;
  page_calls_ = 0;
  record(PrintOpKind::start_page, true);
  return 1;
}

int PrinterDc::end_page() {
  if (!doc_ || !page_open_ || aborted_) {
    record(PrintOpKind::end_page, false);
    return 0;
  }
  record(PrintOpKind::end_page, true);
  cairo_show_page(doc_->cr);
  ++pages_;
  page_open_ = false;
  page_check();
  return 1;
}

int PrinterDc::end_doc() {
  if (!doc_) {
    record(PrintOpKind::end_doc, false);
    return 0;
  }
  if (page_open_) end_page();
  bool ok = !aborted_ && !printer_state().refuse_end_doc;
  if (ok && pages_ > 0) {
    cairo_destroy(doc_->cr);
    doc_->cr = nullptr;
    cairo_surface_finish(doc_->surface);
    ok = cairo_surface_status(doc_->surface) == CAIRO_STATUS_SUCCESS && !doc_->write_failed && doc_->fd >= 0;
    cairo_surface_destroy(doc_->surface);
    doc_->surface = nullptr;
    if (doc_->fd >= 0 && ::close(doc_->fd) != 0) {
      doc_->note(errno);
      ok = false;
    }
    doc_->fd = -1;
    if (ok && fault_point(FaultCall::rename) && std::rename(doc_->temp.c_str(), doc_->target.c_str()) == 0) {
      doc_->temp.clear();  // kept
    } else {
      if (ok) doc_->note(errno);
      ok = false;
    }
  }
  if (!ok) error_ = doc_->error != 0 ? doc_->error : EIO;
  // A document without pages prints nothing and leaves no file.
  doc_.reset();
  page_open_ = false;
  record(PrintOpKind::end_doc, ok);
  return ok ? 1 : 0;
}

int PrinterDc::abort_doc() {
  if (!doc_) {
    record(PrintOpKind::abort_doc, false);
    return 0;
  }
  doc_.reset();  // the temporary file goes with it
  page_open_ = false;
  record(PrintOpKind::abort_doc, true);
  return 1;
}

// ---- output ----

bool PrinterDc::busy() const { return printer_state().busy_page > 0 && page_calls_ >= printer_state().busy_page; }

void PrinterDc::drawing() {
  if (++page_calls_ != printer_state().busy_page) return;
  cairo_t* cr = doc_->cr;
  cairo_save(cr);
  cairo_identity_matrix(cr);
  cairo_new_path(cr);
  cairo_rectangle(cr, 0, 0, page_w_pt_, page_h_pt_);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_set_line_width(cr, kEdgeWidth);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

namespace {

double style_unit(int dpi) { return dpi / kStyleDpi; }

}  // namespace

void PrinterDc::stroke_path(const Pen& p) {
  cairo_t* cr = doc_->cr;
  if (p.style == PenStyle::null) {
    cairo_new_path(cr);
    return;
  }
  // On a busy page the stroke is set in points with no transformation: cairo then writes it
  // without the transformation it otherwise wraps round every stroke (six more numbers to
  // format a stroke), and the line is the same. The path is already on the device.
  const bool in_points = busy() && caps_.dpi_x == caps_.dpi_y;
  const double unit = in_points ? kPointsAnInch / caps_.dpi_x : 1.0;
  struct Keep {
    cairo_t* cr;
    bool on;
    cairo_matrix_t m;
    Keep(cairo_t* c, bool in_points) : cr(c), on(in_points) {
      if (!on) return;
      cairo_get_matrix(cr, &m);
      cairo_identity_matrix(cr);
    }
    ~Keep() {
      if (on) cairo_set_matrix(cr, &m);
    }
  } keep(cr, in_points);
  double w = p.width <= 0 ? 1.0 : p.width * units_x();
  if (w < 1.0) w = 1.0;
  cairo_set_line_width(cr, w * unit);
  std::vector<double> dashes;
  switch (p.width > 1 ? PenStyle::solid : p.style) {
    case PenStyle::dash: dashes = {18, 6}; break;
    case PenStyle::dot: dashes = {3, 3}; break;
    case PenStyle::dash_dot: dashes = {9, 6, 3, 6}; break;
    case PenStyle::dash_dot_dot: dashes = {9, 3, 3, 3, 3, 3}; break;
    default: break;
  }
  if (dashes.empty()) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    set_colour(cr, p.colour);
    cairo_stroke(cr);
    return;
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  if (bk_mode_ == BkMode::opaque) {  // the gaps take the background colour
    set_colour(cr, bk_colour_);
    cairo_stroke_preserve(cr);
  }
  double u = style_unit(caps_.dpi_x) * unit;
  for (double& d : dashes) d *= u;
  cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
  set_colour(cr, p.colour);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
}

void PrinterDc::fill_path(const Brush& b) {
  cairo_t* cr = doc_->cr;
  if (b.style == BrushStyle::null) return;
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (b.style == BrushStyle::solid) {
    set_colour(cr, b.colour);
    cairo_fill_preserve(cr);
    return;
  }
  // Hatches: lines every few screen pixels' length, aligned to the printable area's corner,
  // over the background colour in the opaque mode.
  if (bk_mode_ == BkMode::opaque) {
    set_colour(cr, bk_colour_);
    cairo_fill_preserve(cr);
  }
  double x1, y1, x2, y2;
  cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
  cairo_path_t* path = cairo_copy_path(cr);
  cairo_save(cr);
  cairo_clip(cr);
  double step = kHatchStep * style_unit(caps_.dpi_x);
  cairo_set_line_width(cr, style_unit(caps_.dpi_x) / 2);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  set_colour(cr, b.colour);
  bool hor = b.hatch == Hatch::horizontal || b.hatch == Hatch::cross;
  bool ver = b.hatch == Hatch::vertical || b.hatch == Hatch::cross;
  bool down = b.hatch == Hatch::fdiagonal || b.hatch == Hatch::diagcross;  // "\"
  bool up = b.hatch == Hatch::bdiagonal || b.hatch == Hatch::diagcross;    // "/"
  if (hor)
    for (double y = std::floor(y1 / step) * step; y <= y2; y += step) {
      cairo_move_to(cr, x1, y);
      cairo_line_to(cr, x2, y);
    }
  if (ver)
    for (double x = std::floor(x1 / step) * step; x <= x2; x += step) {
      cairo_move_to(cr, x, y1);
      cairo_line_to(cr, x, y2);
    }
  double span = (x2 - x1) + (y2 - y1);
  if (down)  // lines x - y = c
    for (double c = std::floor((x1 - y2) / step) * step; c <= x2 - y1; c += step) {
      cairo_move_to(cr, c + y1, y1);
      cairo_line_to(cr, c + y1 + span, y1 + span);
    }
  if (up)  // lines x + y = c
    for (double c = std::floor((x1 + y1) / step) * step; c <= x2 + y2; c += step) {
      cairo_move_to(cr, c - y1, y1);
      cairo_line_to(cr, c - y1 - span, y1 + span);
    }
  cairo_stroke(cr);
  cairo_restore(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, path);
  cairo_path_destroy(path);
}

// The direction of text on the page, counter-clockwise in radians, from a font's
// escapement (tenths of a degree); this is the one place that decides it. The pixel mapping
// reads it counter-clockwise as seen on the page, as on the screen. The 0.1 mm mapping, whose
// y runs up, reads it from the device's x axis toward its y axis, which runs down the page:
// the drawings give their paper text the escapement -10 × angle, and a positive angle must
// read bottom to top on the page as it does on the screen (an escapement of -900 runs up).
static double page_angle(int escapement, MapMode map) {
  double a = escapement / 10.0 * kPrinterPi / 180.0;
  return map == MapMode::lometric ? -a : a;
}

bool PrinterDc::text_out(int x, int y, std::string_view s) {
  bool ok = doc_ && page_open_;
  record(PrintOpKind::text, ok, {{x, y}}, std::string(s));
  if (!ok) return false;
  drawing();
  Font f(device_font(font_, units_x(), units_y()));
  const TextMetrics& m = f.metrics();
  cairo_t* cr = doc_->cr;
  double dx, dy;
  to_device(x, y, &dx, &dy);
  cairo_save(cr);
  cairo_translate(cr, dx, dy);
  cairo_rotate(cr, -page_angle(font_.escapement, map_));  // y runs down on the device
  if (bk_mode_ == BkMode::opaque) {
    set_colour(cr, bk_colour_);
    cairo_rectangle(cr, 0, 0, f.text_width(s), m.height);
    cairo_fill(cr);
  }
  cairo_font_face_t* face = cairo_face(f.file(), font_.weight >= kPrinterBoldWeight);
  if (face && !s.empty()) {
    cairo_set_font_face(cr, face);
    double ex = f.em_width(), ey = f.em_height();
    cairo_matrix_t fm;
    cairo_matrix_init(&fm, ex, 0, font_.italic ? -kPrinterItalicSlant * ey : 0, ey, 0, 0);
    cairo_set_font_matrix(cr, &fm);
    // Each character in its own cells: one cell a byte in a fixed-pitch face.
    std::string utf8;
    std::vector<double> char_x;
    std::vector<int> byte_char;  // utf-8 byte -> character
    int pen = 0;
    for (size_t i = 0; i < s.size();) {
      size_t len = sjis_char_len(s, i);
      std::string_view ch = s.substr(i, len);
      char32_t cp = font_sjis_char(ch);
      int step = m.fixed_pitch ? static_cast<int>(len) * m.ave_char_width : f.text_width(ch);
      if (cp >= U' ') {
        std::string u = utf8_of(cp);
        byte_char.insert(byte_char.end(), u.size(), static_cast<int>(char_x.size()));
        char_x.push_back(pen);
        utf8 += u;
      }
      pen += step;
      i += len;
    }
    cairo_glyph_t* glyphs = nullptr;
    int nglyphs = 0;
    cairo_text_cluster_t* clusters = nullptr;
    int nclusters = 0;
    cairo_text_cluster_flags_t flags{};
    cairo_scaled_font_t* sf = cairo_get_scaled_font(cr);
    if (!utf8.empty() &&
        cairo_scaled_font_text_to_glyphs(sf, 0, 0, utf8.data(), static_cast<int>(utf8.size()), &glyphs, &nglyphs,
                                         &clusters, &nclusters, &flags) == CAIRO_STATUS_SUCCESS) {
      size_t byte = 0;
      int g = 0;
      for (int c = 0; c < nclusters; ++c) {
        int ci = byte < byte_char.size() ? byte_char[byte] : 0;
        double first = g < nglyphs ? glyphs[g].x : 0;
        for (int k = 0; k < clusters[c].num_glyphs && g < nglyphs; ++k, ++g) {
          glyphs[g].x = char_x[static_cast<size_t>(ci)] + (glyphs[g].x - first);
          glyphs[g].y = m.ascent;
        }
        byte += static_cast<size_t>(clusters[c].num_bytes);
      }
      set_colour(cr, text_colour_);
      cairo_show_text_glyphs(cr, utf8.data(), static_cast<int>(utf8.size()), glyphs, nglyphs, clusters, nclusters,
                             flags);
      cairo_glyph_free(glyphs);
      cairo_text_cluster_free(clusters);
    }
  }
  cairo_restore(cr);
  return true;
}

void PrinterDc::move_to(int x, int y) { pos_ = {x, y}; }

bool PrinterDc::line_to(int x, int y) {
  bool ok = doc_ && page_open_;
  record(PrintOpKind::line, ok, {pos_, {x, y}});
  if (ok) {
    drawing();
    double ax, ay, bx, by;
    to_device(pos_.x, pos_.y, &ax, &ay);
    to_device(x, y, &bx, &by);
    cairo_move_to(doc_->cr, ax, ay);
    cairo_line_to(doc_->cr, bx, by);
    stroke_path(pen_);
  }
  pos_ = {x, y};
  return ok;
}

void PrinterDc::trace_path(const Point* pts, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    double dx, dy;
    to_device(pts[i].x, pts[i].y, &dx, &dy);
    if (i == 0) cairo_move_to(doc_->cr, dx, dy);
    else cairo_line_to(doc_->cr, dx, dy);
  }
}

bool PrinterDc::polyline(const Point* pts, size_t n) {
  bool ok = doc_ && page_open_ && n >= 2;
  record(PrintOpKind::polyline, ok, std::vector<Point>(pts, pts + n));
  if (!ok) return false;
  drawing();
  trace_path(pts, n);
  stroke_path(pen_);
  return true;
}

bool PrinterDc::polygon(const Point* pts, size_t n) {
  bool ok = doc_ && page_open_ && n >= 2;
  record(PrintOpKind::polygon, ok, std::vector<Point>(pts, pts + n));
  if (!ok) return false;
  drawing();
  trace_path(pts, n);
  cairo_close_path(doc_->cr);
  fill_path(brush_);
  stroke_path(pen_);
  return true;
}

bool PrinterDc::ellipse(const Rect& box) {
  bool ok = doc_ && page_open_;
  record(PrintOpKind::ellipse, ok, {{box.left, box.top}, {box.right, box.bottom}});
  if (!ok) return false;
  drawing();
  double ax, ay, bx, by;
  to_device(box.left, box.top, &ax, &ay);
  to_device(box.right, box.bottom, &bx, &by);
  double rx = std::fabs(bx - ax) / 2, ry = std::fabs(by - ay) / 2;
  if (rx <= 0 || ry <= 0) return true;  // an empty box draws nothing
  cairo_t* cr = doc_->cr;
  cairo_save(cr);
  cairo_translate(cr, (ax + bx) / 2, (ay + by) / 2);
  cairo_scale(cr, rx, ry);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPrinterPi);
  cairo_close_path(cr);
  cairo_restore(cr);
  fill_path(brush_);
  stroke_path(pen_);
  return true;
}

}  // namespace plat
