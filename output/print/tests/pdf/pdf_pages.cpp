// Test support: a printed PDF read back through poppler, for the tests of what reached the
// paper (read_pdf, rasterise). A program of its own, built without the sanitizers: poppler
// itself is not instrumented, but inside a sanitised test process every one of its allocations
// went through the sanitizer's allocator, which maps and clears fresh memory for each page
// image and records a stack for each of the parser's many small blocks; that was most of the
// time of a sample report's test. The calls and their results are those the tests made in
// their own process; the program only hands the results over in a file.
//
//   pdf_pages <out> words <pdf>                          every page's size, text and words
//   pdf_pages <out> raster <pdf> <dpi> <page index>...   pages as dark and light pixels
//
// The pages of one call are rasterised in one process: the document is parsed once and the
// page images reuse the memory of the one before, where a process a page parsed the document
// and faulted in some 25 MB of fresh memory each time, six times the work.
//
// The file holds native integers and doubles (the reader is a process of the same build on
// the same machine): for words, the page count, then each page's width, height, its text
// (physical layout, UTF-8) and its words (text, box, turn); for rasters, each page asked for in
// turn: its width and height in pixels (both 0 for a page that cannot be read) and its pixels
// row by row from the top-left, eight to a byte from the high bit, 1 where the pixel is dark.
// Exit status 0 when written, 1 when the PDF cannot be read, 2 on a wrong call or a failed
// write.
#include <malloc.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

class Out {
 public:
  template <typename T>
  void put(const T& v) {
    bytes_.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  void put_text(const std::string& s) {
    put(static_cast<uint64_t>(s.size()));
    bytes_ += s;
  }
  std::string& bytes() { return bytes_; }
  // The whole file at once: a reader never meets half of it, as the helper's exit is checked
  // first.
  bool write(const char* path) const {
    FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    return std::fclose(f) == 0 && written;
  }

 private:
  std::string bytes_;
};

int words(const char* pdf, const char* path) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
  if (!doc) return 1;
  Out out;
  // The pages read; a page poppler cannot open is left out, as the count is written last.
  uint64_t pages = 0;
  for (int i = 0; i < doc->pages(); ++i) {
    std::unique_ptr<poppler::page> p(doc->create_page(i));
    if (!p) continue;
    ++pages;
    const poppler::rectf r = p->page_rect();
    out.put(r.width());
    out.put(r.height());
    const poppler::byte_array t = p->text(poppler::rectf(), poppler::page::physical_layout).to_utf8();
    out.put_text(std::string(t.begin(), t.end()));
    const std::vector<poppler::text_box> boxes = p->text_list();
    out.put(static_cast<uint64_t>(boxes.size()));
    for (const poppler::text_box& b : boxes) {
      const poppler::byte_array u = b.text().to_utf8();
      out.put_text(std::string(u.begin(), u.end()));
      const poppler::rectf bb = b.bbox();
      out.put(bb.x());
      out.put(bb.y());
      out.put(bb.width());
      out.put(bb.height());
      out.put(static_cast<int32_t>(b.rotation()));
    }
  }
  std::string whole(reinterpret_cast<const char*>(&pages), sizeof pages);
  out.bytes().insert(0, whole);
  return out.write(path) ? 0 : 2;
}

// A page rasterised without anti-aliasing (a pixel is ink or paper), a pixel dark where its
// red, green and blue sum to less than half their whole; appended to out.
void raster(poppler::document& doc, int index, double dpi, Out& out) {
  std::unique_ptr<poppler::page> page(index < doc.pages() ? doc.create_page(index) : nullptr);
  poppler::image img;
  if (page) {
    poppler::page_renderer pr;
    pr.set_render_hints(0);
    pr.set_image_format(poppler::image::format_argb32);
    img = pr.render_page(page.get(), dpi, dpi);
  }
  if (!img.is_valid()) {
    out.put(int32_t{0});
    out.put(int32_t{0});
    return;
  }
  const int width = img.width(), height = img.height();
  out.put(static_cast<int32_t>(width));
  out.put(static_cast<int32_t>(height));
  std::string& bytes = out.bytes();
  const size_t head = bytes.size();
  bytes.resize(head + (static_cast<size_t>(width) * height + 7) / 8, '\0');
  unsigned char* packed = reinterpret_cast<unsigned char*>(bytes.data() + head);
  const char* data = img.const_data();
  size_t at = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data + static_cast<size_t>(y) * img.bytes_per_row());
    for (int x = 0; x < width; ++x, p += 4, ++at)  // B G R A
      if (p[0] + p[1] + p[2] < 3 * 128) packed[at / 8] |= static_cast<unsigned char>(0x80u >> (at % 8));
  }
}

int rasters(const char* pdf, double dpi, const char* path, const std::vector<int>& indices) {
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
  if (!doc) return 1;
  Out out;
  for (int index : indices) raster(*doc, index, dpi, out);
  return out.write(path) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Page images (some 10 MB each) from the heap, kept for the next page when freed: above the
  // allocator's own threshold each was mapped afresh, its every page faulted in and cleared
  // by the kernel, three times the time of the page's drawing.
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  if (argc == 4 && std::strcmp(argv[2], "words") == 0) return words(argv[3], argv[1]);
  if (argc >= 6 && std::strcmp(argv[2], "raster") == 0) {
    char* end = nullptr;
    const double dpi = std::strtod(argv[4], &end);
    if (*end != '\0' || !(dpi > 0 && dpi <= 2400)) return 2;
    std::vector<int> indices;
    for (int i = 5; i < argc; ++i) {
      const long index = std::strtol(argv[i], &end, 10);
      if (*end != '\0' || index < 0 || index > 1000000) return 2;
      indices.push_back(static_cast<int>(index));
    }
    return rasters(argv[3], dpi, argv[1], indices);
  }
  std::fprintf(stderr, "usage: pdf_pages <out> words <pdf> | <out> raster <pdf> <dpi> <page index>...\n");
  return 2;
}
