// Drawing primitives, coordinates and insets.
#include "output/drawings/drw_prim.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "output/report/item_work.h"
#include "output/shell/outp_fonts.h"

namespace {

// Largest value an int16_t can hold. drw_widen_extent clamps to it before narrowing; a bigger
// pixel value would otherwise not fit the stored extent.
constexpr int32_t kExtentMax = 32767;  // the content extent is kept in 16-bit words

// Tells the recorder, when there is one, what a primitive drew.
void record(const DrwContext& c, DrwRecord r) {
  // The record is taken by value, so callers move theirs in. Without a recorder it is dropped and
  // the drawing is unaffected.
  if (c.recorder != nullptr) c.recorder->push_back(std::move(r));
}

// The counts are separate because the two point lists can differ: a curve has 3 model points but
// up to 61 screen points, and a polygon given in pixels passes null with n 0, which leaves the
// model list empty.
DrwRecord screen_record(const char* what, int mode, const DrwPoint* p, int n, const plat::Point* s, int m,
                        plat::PenStyle style, int width, uint32_t colour) {
  DrwRecord r;
  r.what = what;
  r.mode = mode;
  r.model.assign(p, p + n);
  r.screen.assign(s, s + m);
  r.pen_style = static_cast<int>(style);
  r.pen_width = width;
  r.colour = colour;
  return r;
}

// Height extents: below a line or an angled text, and below a curve or a polygon.
int64_t line_depth(const DrwContext& c, int64_t y) { return y + 3LL * c.line_height + 2LL * c.char_width; }
// With a line height of 16, a shape point at y 100 needs 100 + 5 + 48 = 153 pixels. The sum is
// 64-bit so it cannot overflow before it is clamped.
int64_t shape_depth(const DrwContext& c, int64_t y) { return y + 5 + 3LL * c.line_height; }

// The previous pen is put back before returning, but the background mode stays transparent, so
// code that needs an opaque ground has to set it itself, as text_out_opaque does.
void draw_segment(plat::Dc& dc, plat::Point a, plat::Point b, plat::PenStyle style, int width, uint32_t colour) {
  plat::Pen old = dc.select_pen(plat::Pen{style, width, colour});
  dc.set_bk_mode(plat::BkMode::transparent);
  dc.move_to(a.x, a.y);
  dc.line_to(b.x, b.y);
  dc.select_pen(old);
}

// Paper points of model points, recorded.
std::vector<PrnPoint> to_paper(const DrwContext& c, int n, const DrwPoint* p) {
  std::vector<PrnPoint> out(static_cast<size_t>(n));
  drw_to_paper(c, n, p, out.data());
  return out;
}

// A size class outside 0 to 2 falls back to 6 points rather than reading past the table.
int label_points(int size_class) { return size_class >= 0 && size_class < 3 ? kDrwLabelPoints[size_class] : 6; }

// Strokes are gathered only while a figure is being held, with half the pen width, so that the
// space a line takes up on paper is known and not just its axis.
void note_stroke(DrwContext& c, const PrnPoint& a, const PrnPoint& b, int line_type) {
  if (c.holding) c.paper_strokes.push_back({a, b, drw_half_line_width(line_type)});
}

// Common path of both label functions. The text is trimmed in place, so it must be writable, and
// its byte count then drives the alignment: 8 bytes at x 100 start at 96 for alignment 1 and at
// 89.6 for alignment 2. The box must be computed after that shift, or it would not cover the
// printed text.
void drw_prim_label(DrwContext& c, const char* what, double angle, int align, int size_class, double x, double y, char* text) {
  int n = drw_label_len(text);
  if (align == 1) x -= n / 2.0;
  if (align == 2) x -= n * 1.3;
  const DrwLabelBox box = drw_label_box(angle, size_class, x, y, n);
  c.paper_labels.push_back(box);
  DrwHeldLabel l;
  l.what = what;
  l.text = text;
  l.angle = angle;
  l.align = align;
  l.size_class = size_class;
  l.x = x;
  l.y = y;
  l.box = box;
  // A held label is stored instead of printed. One written outside the content is marked fixed and
  // gets block -1; one inside it carries the current block number.
  if (c.holding) {
    l.fixed = !c.content;
    l.block = c.content ? c.block : -1;
    c.held_labels.push_back(std::move(l));
    return;
  }
  drw_print_label(c, l);
}

}  // namespace

// Type 3 is drawn 0.6 mm wide, type 2 0.3 mm, and every other type 0.1 mm.
double drw_half_line_width(int line_type) { return line_type == 3 ? 0.3 : line_type == 2 ? 0.15 : 0.05; }

void drw_note_stroke(DrwContext& c, const PrnPoint& a, const PrnPoint& b, int line_type) {
  note_stroke(c, a, b, line_type);
}

// The point already includes the alignment shift made by drw_prim_label, so align is only recorded
// here; applying it again would move the text twice. The font is set for each label because angle
// and size can change from one to the next.
void drw_print_label(DrwContext& c, const DrwHeldLabel& l) {
  prn_set_draw_font(l.angle, 0, label_points(l.size_class));
  prn_text_mm({l.x, l.y}, l.text);
  DrwRecord r;
  r.what = l.what;
  r.mode = 1;
  r.paper = {{l.x, l.y}};
  r.text = l.text;
  r.align = l.align;
  r.size = l.size_class;
  r.angle = l.angle;
  record(c, std::move(r));
}

namespace {
}  // namespace

// Multiplying in 64 bits before dividing keeps precision and avoids overflow. With origin 0,
// character width 8 and view scale 100, model x 5000 gives 25 + 5000 × 2 × 8 / 100 = 825.
void drw_to_screen(const DrwContext& c, int n, const DrwPoint* model, plat::Point* screen) {
  int64_t scale = std::max(c.view_scale, 1);  // a scale of 0 would divide by zero
  for (int i = 0; i < n; ++i) {
    int64_t x = c.origin_x + 25 + static_cast<int64_t>(model[i].x) * 2 * c.char_width / scale;
    // Model y grows upwards and screen y downwards, so y is subtracted from the extent. With
    // origin 0, extent 10000, margin 1000, line height 16 and scale 100, model y 4000 gives 5000 ×
    // 16 / 100 = 800.
    int64_t y = c.origin_y + (static_cast<int64_t>(c.model_extent) - (static_cast<int64_t>(model[i].y) + c.frame_margin)) *
                                 c.line_height / scale;
    screen[i] = {static_cast<int>(x), static_cast<int>(y)};
  }
}

// Unlike the screen conversion, y is not flipped, since paper y also grows upwards. The print
// scale is not guarded here and must not be 0. At scale 100 and figure x 10, model x 5000 lands at
// 10 + 20 + 50 = 80 mm.
void drw_to_paper(const DrwContext& c, int n, const DrwPoint* model, PrnPoint* paper) {
  for (int i = 0; i < n; ++i) {
    paper[i].x = c.figure_x + 20 + model[i].x / c.print_scale;
    paper[i].y = c.figure_y + 20 + (static_cast<double>(model[i].y) + c.frame_margin) / c.print_scale;
  }
}

// The comparison is strict. At view scale 100 and line height 16, a length of 300 shows as 48
// pixels, more than 32, and gives 200; a length of 200 shows as exactly 32 and gives 0.
int32_t drw_screen_inset(const DrwContext& c, int32_t length) {
  int64_t scale = std::max(c.view_scale, 1);
  if (static_cast<int64_t>(length) * c.line_height / scale > 2LL * c.line_height) return 2 * c.view_scale;
  return 0;
}

// Here the limit itself counts: at print scale 100 a length of 1000 is 10 mm and gives 1000, while
// 999 gives 0.
int32_t drw_paper_inset(const DrwContext& c, double length) {
  if (length / c.print_scale >= 10) return static_cast<int32_t>(10 * c.print_scale);
  return 0;
}

// The terminator is written over each trailing blank, so the caller's buffer changes; a text of
// blanks only becomes empty and returns 0. The result counts bytes, which is what the alignment
// sums rely on.
int drw_text_len(char* text) {
  int n = static_cast<int>(std::strlen(text));
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return n;
}

// A context row without an item is ignored. Both measuring and painting come through here, so the
// extent only ever grows.
void drw_widen_extent(const DrwContext& c, int64_t width, int64_t height) {
  ItemWork* w = itw_row(c.row);
  if (w == nullptr) return;
  auto clamp = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, 0, kExtentMax)); };
  // Width and height are compared separately, so a caller can pass -1 for one of them to widen
  // only the other. The comparison uses the full value and only the stored one is clamped: 40000
  // is kept as 32767.
  if (width > itw_draw_width(*w)) itw_draw_width(*w) = clamp(width);
  if (height > itw_draw_height(*w)) itw_draw_height(*w) = clamp(height);
}

// ---- screen ----

void drw_screen_line(DrwContext& c, plat::Dc* dc, const DrwPoint p[2], int mode, plat::PenStyle style, int width,
                     uint32_t colour) {
  plat::Point s[2];
  drw_to_screen(c, 2, p, s);
  // The extent is widened in every mode, before the paint test, so a measuring pass arrives at the
  // same size as painting. Three character widths are kept free to the right of each end.
  for (const plat::Point& q : s) drw_widen_extent(c, q.x + 3LL * c.char_width, line_depth(c, q.y));
  if (mode == drw_mode::paint && dc != nullptr) draw_segment(*dc, s[0], s[1], style, width, colour);
  record(c, screen_record("screen_line", mode, p, 2, s, 2, style, width, colour));
}

void drw_screen_outline(DrwContext& c, plat::Dc* dc, const DrwPoint* p, int mode, plat::PenStyle style, int width,
                        uint32_t colour, int n) {
  // The modulo joins the last point to the first, so callers give each corner once. Each edge is
  // widened, drawn and recorded as a line of its own.
  for (int i = 0; i < n; ++i) {
    DrwPoint edge[2] = {p[i], p[(i + 1) % n]};
    drw_screen_line(c, dc, edge, mode, style, width, colour);
  }
}

void drw_screen_curve(DrwContext& c, plat::Dc* dc, const DrwPoint p[3], int mode, plat::PenStyle style, int width,
                      uint32_t colour) {
  plat::Point s[3];
  drw_to_screen(c, 3, p, s);
  // The extent is taken from the three given points, not from the samples computed below.
  for (const plat::Point& q : s) drw_widen_extent(c, q.x + 3LL * c.char_width, shape_depth(c, q.y));
  std::vector<plat::Point> line;
  double xs[3], ys[3], z[3];
  for (int i = 0; i < 3; ++i) xs[i] = s[i].x, ys[i] = s[i].y;
  if (prn_spline_setup(xs, ys, z, 3) == 0) {
    // 60 samples from the smaller x, the first replaced by that end point, and the other end.
    const plat::Point& lo = s[0].x <= s[2].x ? s[0] : s[2];
    const plat::Point& hi = s[0].x <= s[2].x ? s[2] : s[0];
    double x0 = std::min(xs[0], xs[2]), x1 = std::max(xs[0], xs[2]);
    // The step is a sixtieth of the span, so the loop stops one step short of the far end: from 0
    // to 120 the last sample is at 118, and hi is appended as point 61.
    for (int i = 0; i < 60; ++i) {
      double x = x0 + i * (x1 - x0) / 60;
      line.push_back({static_cast<int>(x), static_cast<int>(prn_spline_eval(x, xs, ys, z, 3))});
    }
    // Samples are truncated to whole pixels and could miss the end by one; using the given end
    // points makes the curve meet lines that start there.
    line[0] = lo;
    line.push_back(hi);
  } else {
    // Points that do not rise strictly in x: the open line through them.
    line.assign(s, s + 3);
  }
  if (mode == drw_mode::paint && dc != nullptr) {
    plat::Pen old = dc->select_pen(plat::Pen{style, width, colour});
    dc->set_bk_mode(plat::BkMode::transparent);
    dc->polyline(line.data(), line.size());
    dc->select_pen(old);
  }
  record(c, screen_record("screen_curve", mode, p, 3, line.data(), static_cast<int>(line.size()), style, width, colour));
}

int drw_screen_polygon(DrwContext& c, int mode, plat::Dc* dc, int n, const plat::Point* p, uint32_t fill, bool clip,
                       const int32_t clip_rect[4]) {
  // This test comes before the extent is widened, so a rejected polygon leaves the item's size
  // alone. The search stops at the first edge that reaches into the rectangle.
  if (clip) {
    bool inside = false;
    for (int i = 0; i < n && !inside; ++i) {
      // The clipper takes its points by address, so it is given copies and the polygon's own
      // corners stay as they are.
      PrnPoint a{static_cast<double>(p[i].x), static_cast<double>(p[i].y)};
      PrnPoint b{static_cast<double>(p[(i + 1) % n].x), static_cast<double>(p[(i + 1) % n].y)};
      inside = prn_clip_segment(clip_rect, &a, &b) == 0;
    }
    if (!inside) return -1;
  }
  for (int i = 0; i < n; ++i) drw_widen_extent(c, p[i].x + 3LL * c.char_width, shape_depth(c, p[i].y));
  if (mode == drw_mode::paint && dc != nullptr) {
    plat::Pen old_pen = dc->select_pen(plat::Pen::solid(c.text_colour, 1));
    plat::Brush old_brush = dc->select_brush(plat::Brush::solid(fill));
    dc->polygon(p, static_cast<size_t>(n));
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
    // The transparent mode and the fill as background colour stay set on the device context after
    // the return; only pen and brush are restored.
    dc->set_bk_mode(plat::BkMode::transparent);
    dc->set_bk_colour(fill);
  }
  DrwRecord r = screen_record("screen_polygon", mode, nullptr, 0, p, n, plat::PenStyle::solid, 1, c.text_colour);
  r.fill = fill;
  record(c, std::move(r));
  return 0;
}

void drw_screen_member_line(DrwContext& c, int mode, plat::Dc* dc, const DrwPoint p[2], const char* name,
                            plat::PenStyle style, int width) {
  drw_screen_line(c, dc, p, mode, style, width, c.text_colour);
  // A measuring pass ends here, since the name adds nothing to the extent. A null or empty name
  // leaves just the line.
  if (mode != drw_mode::paint || name == nullptr || name[0] == '\0') return;
  plat::Point s[2];
  drw_to_screen(c, 2, p, s);
  drw_screen_text(c, dc, 1, (s[0].x + s[1].x) / 2, (s[0].y + s[1].y) / 2 - 6, name, 10);
}

// Screen text in the context's text colour on an opaque window-coloured ground, in the given font.
static void text_out_opaque(DrwContext& c, plat::Dc* dc, plat::Font font, int x, int y, const std::string& t) {
  // The opaque ground blanks out whatever lies under the text, so lines do not run through the
  // letters. Only the font is restored; colours and background mode remain as set here.
  plat::Font old = dc->select_font(font);
  dc->set_text_colour(c.text_colour);
  dc->set_bk_colour(c.window_colour);
  dc->set_bk_mode(plat::BkMode::opaque);
  dc->text_out(x, y, t);
  dc->select_font(old);
}

// The coordinates recorded are those after the alignment shift, where the text really starts.
static DrwRecord text_record(const char* what, const DrwContext& c, int x, int y, const std::string& t, int align,
                             int height) {
  DrwRecord r;
  r.what = what;
  r.mode = drw_mode::paint;
  r.screen = {{x, y}};
  r.text = t;
  r.align = align;
  r.size = height;
  r.colour = c.text_colour;
  return r;
}

void drw_screen_text(DrwContext& c, plat::Dc* dc, int align, int x, int y, const char* text, int height) {
  // Trimming writes into the text, so it works on a copy and the caller may pass a literal. The
  // resize is needed because the string's own length does not follow the terminator written inside
  // it.
  std::string t = text;
  int n = drw_text_len(t.data());
  t.resize(static_cast<size_t>(n));
  // The font is not measured: a byte is taken as half the height wide. At height 10, 7 bytes move
  // left by 7 × 5 / 2 = 17 pixels when centred and by 35 when ending at x.
  if (align == 1) x -= n * (height / 2) / 2;
  if (align == 2) x -= n * (height / 2);
  if (dc != nullptr) text_out_opaque(c, dc, outp_create_screen_font(height), x, y, t);
  record(c, text_record("screen_text", c, x, y, t, align, height));
}

void drw_screen_text_angle(DrwContext& c, plat::Dc* dc, int align, int x, int y, const char* text, int height,
                           int angle, int weight) {
  // The width of -1 leaves the stored width as it is, so only the height can grow.
  drw_widen_extent(c, -1, line_depth(c, y));
  std::string t = text;
  int n = drw_text_len(t.data());
  t.resize(static_cast<size_t>(n));
  // The shift goes down the screen, which suits text reading upwards from its start. Four bytes of
  // height 12 move by 12 pixels when centred and by 24 for alignment 2.
  if (align == 1) y += n * (height / 2) / 2;
  if (align == 2) y += n * (height / 2);
  // The font takes its angle in tenths of a degree and its weight in hundreds, so 90 becomes 900
  // and a weight of 4 becomes 400; weights above 9 are held at 900.
  if (dc != nullptr)
    text_out_opaque(c, dc, outp_create_font("ＭＳ ゴシック", height, angle * 10, std::min(weight, 9) * 100), x, y, t);
  DrwRecord r = text_record("screen_text_angle", c, x, y, t, align, height);
  r.angle = angle;
  record(c, std::move(r));
}

// There is no mode here and the extent is not widened, so callers must decide for themselves when
// to paint. Without a device context the circle is only recorded.
void drw_circle(DrwContext& c, plat::Dc* dc, int x, int y, int r, uint32_t pen, uint32_t brush) {
  // The box is given as (x − r, y + r)-(x + r, y − r); drawn as its normalised rectangle.
  plat::Rect box{std::min(x - r, x + r), std::min(y + r, y - r), std::max(x - r, x + r), std::max(y + r, y - r)};
  if (dc != nullptr) {
    plat::Pen old_pen = dc->select_pen(plat::Pen::solid(pen, 1));
    plat::Brush old_brush = dc->select_brush(plat::Brush::solid(brush));
    dc->ellipse(box);
    dc->select_brush(old_brush);
    dc->select_pen(old_pen);
  }
  DrwRecord rec;
  rec.what = "circle";
  rec.mode = drw_mode::paint;
  rec.screen = {{box.left, box.top}, {box.right, box.bottom}};
  rec.colour = pen;
  rec.fill = brush;
  record(c, std::move(rec));
}

// ---- paper ----

void drw_paper_line(DrwContext& c, int line_type, const DrwPoint p[2]) {
  // The line type is a setting of the print library and has to be chosen before the line is drawn.
  prn_line_type(line_type);
  std::vector<PrnPoint> q = to_paper(c, 2, p);
  prn_polyline_mm(2, q.data());
  note_stroke(c, q[0], q[1], line_type);
  DrwRecord r;
  r.what = "paper_line";
  r.mode = 1;
  r.model.assign(p, p + 2);
  r.paper = q;
  r.line_type = line_type;
  record(c, std::move(r));
}

void drw_paper_outline(DrwContext& c, int line_type, const DrwPoint* p, int n) {
  for (int i = 0; i < n; ++i) {
    DrwPoint edge[2] = {p[i], p[(i + 1) % n]};
    drw_paper_line(c, line_type, edge);
  }
}

void drw_paper_curve(DrwContext& c, int line_type, const DrwPoint p[3]) {
  prn_line_type(line_type);
  std::vector<PrnPoint> q = to_paper(c, 3, p);
  // Points that do not rise strictly in x cannot take the spline: the open line through them.
  if (q[0].x < q[1].x && q[1].x < q[2].x)
    prn_spline_curve(3, q.data());
  else
    prn_segments_mm(2, q.data());
  // The strokes follow the shape drawn above: short pieces for the spline, two straight ones for
  // the open line.
  if (c.holding) {
    // The pieces the curve is drawn as, to keep the labels off it.
    double xs[3], ys[3], z[3];
    for (int i = 0; i < 3; ++i) xs[i] = q[static_cast<size_t>(i)].x, ys[i] = q[static_cast<size_t>(i)].y;
    if (q[0].x < q[1].x && q[1].x < q[2].x && prn_spline_setup(xs, ys, z, 3) == 0) {
      const int m = 3 * kPrnSplineSamples;
      PrnPoint last = q[0];
      for (int i = 1; i <= m; ++i) {
        const double x = xs[0] + i * ((xs[2] - xs[0]) / m);
        // The last piece ends on the given point instead of a computed one, so rounding leaves no
        // gap at the end of the curve.
        const PrnPoint next = i == m ? q[2] : PrnPoint{x, prn_spline_eval(x, xs, ys, z, 3)};
        note_stroke(c, last, next, line_type);
        last = next;
      }
    } else {
      note_stroke(c, q[0], q[1], line_type);
      note_stroke(c, q[1], q[2], line_type);
    }
  }
  DrwRecord r;
  r.what = "paper_curve";
  r.mode = 1;
  r.model.assign(p, p + 3);
  r.paper = q;
  r.line_type = line_type;
  record(c, std::move(r));
}

// The points are already in paper millimetres and are not converted. The brush has to be set
// before the polygon is printed.
void drw_hatch_polygon(DrwContext& c, int brush, int line_type, int n, const PrnPoint* p) {
  prn_set_brush(brush, line_type);
  prn_polygon_mm(n, p);
  if (c.holding && n > 1) {
    // The outline is noted for every brush, so even a ground that accepts labels keeps them off
    // its edges.
    for (int i = 0; i < n; ++i) note_stroke(c, p[i], p[(i + 1) % n], line_type);
    // Black and hatched grounds take no label; the light greys do.
    if (brush == 1 || (brush >= 4 && brush <= 9)) c.paper_areas.emplace_back(p, p + n);
  }
  DrwRecord r;
  r.what = "hatch_polygon";
  r.mode = 1;
  r.paper.assign(p, p + n);
  r.brush = brush;
  r.line_type = line_type;
  record(c, std::move(r));
}

double drw_label_row(int size_class) { return prn_draw_text_cell(label_points(size_class)).row; }
double drw_label_byte(int size_class) { return prn_draw_text_cell(label_points(size_class)).byte; }

DrwLabelBox drw_label_box(double angle, int size_class, double x, double y, int bytes) {
  // The cell of the font the document draws it in: a byte's advance along, a row across.
  const double deep = drw_label_row(size_class), length = drw_label_byte(size_class) * bytes;
  // Boxes run left, bottom, right, top with y upwards. With a row of 2 mm and a byte of 1 mm, 5
  // bytes at (10, 20) cover x 10 to 12 and y 20 to 25 upright, but x 10 to 15 and y 18 to 20 flat.
  // Any angle other than exactly 90 is boxed as flat.
  if (angle == 90) return {x, y, x + deep, y + length};  // reads upwards, standing right of its point
  return {x, y - deep, x + length, y};                    // hangs from its point
}

void drw_label(DrwContext& c, int align, int size_class, double x, double y, char* text) {
  drw_prim_label(c, "label", 0, align, size_class, x, y, text);
}

void drw_label_angle(DrwContext& c, double angle, int align, int size_class, double x, double y, char* text) {
  drw_prim_label(c, "label_angle", angle, align, size_class, x, y, text);
}
