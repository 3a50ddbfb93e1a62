// Metafiles: display lists that record text and lines in logical pixels and play them back on
// any device context. The page image of a text item is laid out once into one, with the
// metrics of the window's font, and played at the window's scroll position on every paint;
// playing uses the context's own font, pen, colours and origins, as the recording keeps
// only positions and text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/platform/dc.h"
#include "common/platform/geometry.h"

namespace plat {

// One recorded operation.
struct MetaOp {
  enum class Kind : uint8_t { move_to, line_to, text };
  Kind kind = Kind::move_to;
  int x = 0;
  int y = 0;
  std::string text;  // Shift-JIS, for Kind::text
  bool operator==(const MetaOp&) const = default;
};

// A metafile: recording until it is closed, then only played (the recording calls on a
// closed metafile are ignored, as a closed metafile has no context left to draw on).
class Metafile {
 public:
  void move_to(int x, int y);
  void line_to(int x, int y);
  // Text with the top-left of its cell at (x, y).
  void text_out(int x, int y, std::string_view sjis);
  Point position() const { return pos_; }

  bool closed() const { return closed_; }
  const std::vector<MetaOp>& ops() const { return ops_; }

 private:
  friend Metafile* close_metafile(Metafile* mf);
  std::vector<MetaOp> ops_;
  Point pos_;
  bool closed_ = false;
};

// A new empty metafile, recording.
Metafile* create_metafile();
// Ends the recording; returns mf (null stays null).
Metafile* close_metafile(Metafile* mf);
// Plays a closed metafile on dc: every operation in order, through dc's mapping and with
// its current pen, font and colours; dc's current position is where the last move or line
// left it. False (nothing drawn) for null or a metafile still recording.
bool play_metafile(Dc& dc, const Metafile* mf);
// Frees a metafile (null is ignored).
void delete_metafile(Metafile* mf);

}  // namespace plat
