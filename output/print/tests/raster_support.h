// Test support for the geometry of printed pages: a page of a PDF rasterised by poppler, its
// ruled lines found as runs of dark pixels, and the frames they close.
#pragma once

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <memory>
#include <string>
#include <vector>

namespace verta_test {

// A page as dark (1) and light (0) pixels, row by row from the top-left: a byte a pixel, as
// the tests step over some millions of them a page in the unoptimised sanitised build, where
// a packed bit's reference is a call of its own.
struct Raster {
  int width = 0, height = 0;
  double dpi = 0;
  std::vector<unsigned char> dark;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && dark[static_cast<size_t>(y) * width + x]; }
  // Whether any pixel of the column x0..x1 at row y is dark.
  bool any(int x0, int x1, int y) const {
    for (int x = x0; x <= x1; ++x)
      if (at(x, y)) return true;
    return false;
  }
};

// Page index (from 0) of a PDF rasterised without anti-aliasing; empty when it cannot be read.
inline Raster rasterise(const std::string& pdf, int index, double dpi = 150) {
  Raster r;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
  if (!doc || index >= doc->pages()) return r;
  std::unique_ptr<poppler::page> page(doc->create_page(index));
  poppler::page_renderer pr;
  pr.set_render_hints(0);
  pr.set_image_format(poppler::image::format_argb32);
  poppler::image img = pr.render_page(page.get(), dpi, dpi);
  if (!img.is_valid()) return r;
  r.width = img.width();
  r.height = img.height();
  r.dpi = dpi;
  r.dark.assign(static_cast<size_t>(r.width) * r.height, 0);
  const char* data = img.const_data();
  unsigned char* out = r.dark.data();
  for (int y = 0; y < r.height; ++y) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data + static_cast<size_t>(y) * img.bytes_per_row());
    for (const unsigned char* end = p + 4 * static_cast<size_t>(r.width); p != end; p += 4)  // B G R A
      *out++ = (p[0] + p[1] + p[2]) < 3 * 128;
  }
  return r;
}

// A horizontal or vertical run of dark pixels: from (x0, y0) to (x1, y1), one of the two
// coordinates fixed.
struct Run {
  int x0, y0, x1, y1;
};

// Horizontal runs at least min_length pixels long; a rule a few pixels thick gives one run
// (its top row).
inline std::vector<Run> horizontal_runs(const Raster& r, int min_length) {
  std::vector<Run> runs;
  size_t above = 0;  // the first run of the row above (the runs come row by row)
  for (int y = 0; y < r.height; ++y) {
    const size_t this_row = runs.size();
    const unsigned char* row = r.dark.data() + static_cast<size_t>(y) * r.width;
    for (int x = 0; x < r.width;) {
      if (!row[x]) {
        ++x;
        continue;
      }
      int e = x;
      while (e + 1 < r.width && row[e + 1]) ++e;
      bool below_of_one = false;  // the same rule one row further down is not another one
      for (size_t i = above; i < this_row; ++i) {
        const Run& o = runs[i];
        if (o.y0 == y - 1 && std::abs(o.x0 - x) <= 1 && std::abs(o.x1 - e) <= 1) below_of_one = true;
      }
      if (e - x + 1 >= min_length && !below_of_one) runs.push_back({x, y, e, y});
      x = e + 1;
    }
    above = this_row;
  }
  return runs;
}

// The length of the dark vertical run through (x, y) within the columns x - slack .. x + slack:
// its top and bottom rows (top > bottom when (x, y) is light in all of them).
inline std::pair<int, int> vertical_extent(const Raster& r, int x, int y, int slack) {
  if (!r.any(x - slack, x + slack, y)) return {1, 0};
  int top = y, bottom = y;
  while (r.any(x - slack, x + slack, top - 1)) --top;
  while (r.any(x - slack, x + slack, bottom + 1)) ++bottom;
  return {top, bottom};
}

// The faults of the frames on a page: each ruled line (a horizontal run of at least
// min_length pixels) that ends within reach pixels right of a vertical line it crosses
// passes its frame's border; and a border is one continuous line from the topmost to the
// bottommost rule that ends on it. Each fault a short text, for the test's message.
inline std::vector<std::string> frame_faults(const Raster& r, int min_length, int reach) {
  std::vector<std::string> faults;
  std::vector<Run> rules = horizontal_runs(r, min_length);
  const int slack = 1;
  // Rules ending on a vertical line: the right borders and their rules.
  struct Border {
    int x, top, bottom;
  };
  std::vector<Border> borders;
  for (const Run& h : rules) {
    // A vertical line through the rule's row a little left of its end: the rule runs on past
    // a border.
    for (int x = h.x1 - reach; x < h.x1 - 2 * slack - 1; ++x) {
      auto up = vertical_extent(r, x, h.y0 - 3, 0), down = vertical_extent(r, x, h.y0 + 3, 0);
      bool line_up = up.first <= up.second && up.second - up.first >= 4;
      bool line_down = down.first <= down.second && down.second - down.first >= 4;
      if (line_up || line_down) {
        faults.push_back("rule at y " + std::to_string(h.y0) + " from x " + std::to_string(h.x0) + " runs " +
                         std::to_string(h.x1 - x) + " px past the border at x " + std::to_string(x));
        break;
      }
    }
    auto v = vertical_extent(r, h.x1, h.y0, slack);
    if (v.first < h.y0 || v.second > h.y0) {
      bool found = false;
      for (Border& b : borders)
        if (std::abs(b.x - h.x1) <= slack) {
          b.top = std::min(b.top, h.y0);
          b.bottom = std::max(b.bottom, h.y0);
          found = true;
        }
      if (!found) borders.push_back({h.x1, h.y0, h.y0});
    }
  }
  for (const Border& b : borders) {
    for (int y = b.top; y <= b.bottom; ++y) {
      if (!r.any(b.x - slack, b.x + slack, y)) {
        faults.push_back("border at x " + std::to_string(b.x) + " broken at y " + std::to_string(y) + " (rules from y " +
                         std::to_string(b.top) + " to " + std::to_string(b.bottom) + ")");
        break;
      }
    }
  }
  return faults;
}

}  // namespace verta_test
