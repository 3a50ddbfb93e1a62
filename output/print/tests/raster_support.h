// Test support for the geometry of printed pages: a page of a PDF rasterised by poppler, its
// ruled lines found as runs of dark pixels, and the frames they close.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "output/print/tests/pdf_pages.h"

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

// Pages of a PDF rasterised without anti-aliasing, a pixel dark where its red, green and blue
// sum to less than half their whole, all by one run of pdf_pages (see there): a test that looks
// at many pages of a document asks for them together.
class PageRasters {
 public:
  PageRasters(const std::string& pdf, const std::vector<int>& indices, double dpi) : dpi_(dpi) {
    if (indices.empty()) return;
    std::vector<std::string> args{"raster", pdf};
    char dots[64];
    std::snprintf(dots, sizeof dots, "%.17g", dpi);  // read back exactly
    args.push_back(dots);
    for (int index : indices) args.push_back(std::to_string(index));
    packed_ = pdf_pages_run(args);
    // Each page asked for empty until read: all of them when the PDF cannot be read (or the
    // reader failed, which fails the test).
    for (int index : indices) pages_.push_back({index, 0, 0, 0});
    if (packed_.empty()) return;
    std::vector<Page> read;
    PdfPagesReader in(packed_);
    for (int index : indices) {
      const int32_t width = in.get<int32_t>(), height = in.get<int32_t>();
      const uint64_t pixels =
          static_cast<uint64_t>(width < 0 ? 0 : width) * static_cast<uint64_t>(height < 0 ? 0 : height);
      const size_t at = packed_.size() - in.left();
      if (!in.ok() || width < 0 || height < 0 || in.bytes((pixels + 7) / 8) == nullptr) {
        ADD_FAILURE() << "pdf_pages raster " << pdf << ": page " << index << " cut short";
        return;
      }
      read.push_back({index, width, height, at});
    }
    if (in.left() != 0) {
      ADD_FAILURE() << "pdf_pages raster " << pdf << ": " << in.left() << " bytes past the last page";
      return;
    }
    pages_ = std::move(read);
  }

  // The page of that index, one of those asked for; empty when it cannot be read.
  Raster page(int index) const {
    Raster r;
    for (const Page& p : pages_) {
      if (p.index != index) continue;
      if (p.width == 0 || p.height == 0) return r;
      r.width = p.width;
      r.height = p.height;
      r.dpi = dpi_;
      r.dark.resize(static_cast<size_t>(p.width) * p.height);
      const unsigned char* in = reinterpret_cast<const unsigned char*>(packed_.data() + p.at);
      unsigned char* out = r.dark.data();
      const size_t n = r.dark.size();
      for (size_t b = 0; b * 8 < n; ++b) {
        const unsigned bits = in[b];
        const size_t end = std::min(n, b * 8 + 8);
        unsigned bit = 0x80;
        for (size_t k = b * 8; k < end; ++k, bit >>= 1) out[k] = (bits & bit) != 0;
      }
      return r;
    }
    ADD_FAILURE() << "page " << index << " was not asked for";
    return r;
  }

 private:
  struct Page {
    int index, width, height;
    size_t at;  // its pixels' first byte in packed_
  };
  double dpi_;
  std::string packed_;
  std::vector<Page> pages_;
};

// Page index (from 0) of a PDF rasterised as PageRasters rasterises it; empty when it cannot be
// read.
inline Raster rasterise(const std::string& pdf, int index, double dpi = 150) {
  return PageRasters(pdf, {index}, dpi).page(index);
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
