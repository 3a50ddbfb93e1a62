// Test support for the labels of printed drawings, on a page read back through poppler: the
// words whose boxes run into each other, the words that reach the paper's edge, and the words
// a line is drawn through or that stand on a line, on the page's raster.
#pragma once

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "output/print/tests/print_support.h"
#include "output/print/tests/raster_support.h"

namespace verta_test {

// A word's box across its reading direction spans the font's ascent and descent, about 1.2
// em, so two rows of labels set one em apart share about a point of their boxes; along the
// reading direction the box is the glyphs' advance.
constexpr double kAcrossSlack = 1.2;  // points
constexpr double kAlongSlack = 0.3;   // points

inline bool turned(const PdfWord& w) { return w.rotation % 2 != 0; }

// Whether two words' glyphs would touch: their boxes share more than the slack in both
// directions.
inline bool words_overlap(const PdfWord& a, const PdfWord& b) {
  const double wide = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double high = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  const double slack_x = turned(a) || turned(b) ? kAcrossSlack : kAlongSlack;
  const double slack_y = !turned(a) || !turned(b) ? kAcrossSlack : kAlongSlack;
  return wide > slack_x && high > slack_y;
}

inline std::string describe(const PdfWord& w) {
  char box[96];
  std::snprintf(box, sizeof box, "\" at (%.1f, %.1f) mm, %.1f x %.1f mm", w.x * 25.4 / 72, w.y * 25.4 / 72,
                w.w * 25.4 / 72, w.h * 25.4 / 72);
  return "\"" + w.text + box;
}

// Each pair of words of a page whose boxes overlap, one text a pair.
inline std::vector<std::string> overlapping_words(const PdfPage& p) {
  std::vector<std::string> out;
  for (size_t i = 0; i < p.words.size(); ++i)
    for (size_t j = i + 1; j < p.words.size(); ++j)
      if (words_overlap(p.words[i], p.words[j]))
        out.push_back(describe(p.words[i]) + " overlaps " + describe(p.words[j]));
  return out;
}

// Each word of a page that comes nearer to the paper's edge than margin points.
inline std::vector<std::string> words_off_paper(const PdfPage& p, double margin) {
  std::vector<std::string> out;
  for (const PdfWord& w : p.words)
    if (w.x < margin || w.y < margin || w.x + w.w > p.width - margin || w.y + w.h > p.height - margin)
      out.push_back(describe(w) + " reaches the paper's edge");
  return out;
}

// Each word of a page that a straight line crosses on its raster: a row (or column) of the
// word's box, a pixel in from its edges, dark from two pixels before the box to two pixels
// past it. A label printed on an opaque ground hides the piece of a line it stands on; only a
// line drawn over it afterwards runs through.
inline std::vector<std::string> crossed_words(const Raster& r, const PdfPage& p) {
  std::vector<std::string> out;
  const double k = r.dpi / 72;
  auto dark_row = [&](int y, int x0, int x1) {
    for (int x = x0; x <= x1; ++x)
      if (!r.at(x, y)) return false;
    return true;
  };
  auto dark_column = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y)
      if (!r.at(x, y)) return false;
    return true;
  };
  for (const PdfWord& w : p.words) {
    const int x0 = static_cast<int>(w.x * k + 0.5), x1 = static_cast<int>((w.x + w.w) * k);
    const int y0 = static_cast<int>(w.y * k + 0.5), y1 = static_cast<int>((w.y + w.h) * k);
    bool crossed = false;
    for (int y = y0 + 1; y < y1 && !crossed; ++y) crossed = dark_row(y, x0 - 2, x1 + 2);
    for (int x = x0 + 1; x < x1 && !crossed; ++x) crossed = dark_column(x, y0 - 2, y1 + 2);
    if (crossed) out.push_back(describe(w) + " has a line through it");
  }
  return out;
}

// Each word of a page that stands on a line: a row (or column) of the word's box, a pixel in
// from its edges, along which a line runs up to the box from both sides (dark over the reach
// pixels before the box and the reach after it) while the box hides it, as a value printed on
// an opaque ground over the middle of the line it labels does.
inline std::vector<std::string> words_on_lines(const Raster& r, const PdfPage& p, int reach = 4) {
  std::vector<std::string> out;
  const double k = r.dpi / 72;
  auto dark = [&](int x0, int y0, int dx, int dy) {
    for (int i = 0; i < reach; ++i)
      if (!r.at(x0 + i * dx, y0 + i * dy)) return false;
    return true;
  };
  for (const PdfWord& w : p.words) {
    const int x0 = static_cast<int>(w.x * k + 0.5), x1 = static_cast<int>((w.x + w.w) * k);
    const int y0 = static_cast<int>(w.y * k + 0.5), y1 = static_cast<int>((w.y + w.h) * k);
    bool on = false;
    for (int y = y0 + 1; y < y1 && !on; ++y) on = dark(x0 - 1, y, -1, 0) && dark(x1 + 1, y, 1, 0);
    for (int x = x0 + 1; x < x1 && !on; ++x) on = dark(x, y0 - 1, 0, -1) && dark(x, y1 + 1, 0, 1);
    if (on) out.push_back(describe(w) + " stands on a line");
  }
  return out;
}

}  // namespace verta_test
