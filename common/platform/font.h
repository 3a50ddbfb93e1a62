// Fonts: faces found through fontconfig and drawn through FreeType, sized and laid out as the
// programs expect of their platform (cell or character height, average width, escapement,
// and one cell of the average width for every Shift-JIS byte in a fixed-pitch face).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

enum class Pitch : uint8_t { default_pitch, fixed, variable };

// What a font is made from. Sizes are in pixels.
struct FontDesc {
  int height = 0;      // > 0 cell height, < 0 character (em) height, 0 the default 16
  int width = 0;       // average character width; 0 keeps the face's own aspect
  int escapement = 0;  // direction of the text in tenths of a degree, counter-clockwise (900 runs upwards)
  int weight = 400;    // 600 and more draw bold
  bool italic = false;
  Pitch pitch = Pitch::default_pitch;
  std::string face;    // Shift-JIS face name ("ＭＳ ゴシック"); others fall back to the gothic face
};

struct TextMetrics {
  int height = 0;  // ascent + descent: the cell height
  int ascent = 0;
  int descent = 0;
  int internal_leading = 0;  // cell height less the em height
  int external_leading = 0;
  int ave_char_width = 0;
  int max_char_width = 0;
  int weight = 400;
  bool fixed_pitch = false;
};

namespace font_detail {
struct FontImpl;
}

// A font: a small shared value; copies draw the same.
class Font {
 public:
  Font();  // the default font: the fixed-pitch gothic face, 8 x 16
  explicit Font(const FontDesc& desc);

  const FontDesc& desc() const;
  const TextMetrics& metrics() const;
  bool fixed_pitch() const { return metrics().fixed_pitch; }
  // The fontconfig family drawn ("IPAGothic", ...) and its file ("" when none was found).
  const std::string& family() const;
  const std::string& file() const;
  // Pixels an em, up and across (the glyphs' scale; a width asked for changes the second).
  int em_height() const;
  int em_width() const;

  // Advance of Shift-JIS text along its direction, in pixels.
  int text_width(std::string_view sjis) const;

  // Calls plot for every pixel of the glyphs of text whose cell's top-left corner is (x, y)
  // (device pixels, y downwards); the text runs along the escapement. Glyphs are
  // monochrome, so every pixel is either drawn or not.
  void render(std::string_view sjis, int x, int y, const std::function<void(int, int)>& plot) const;

 private:
  std::shared_ptr<const font_detail::FontImpl> impl_;
};

// The fontconfig family that a Shift-JIS face name maps to: "ＭＳ ゴシック" IPAGothic,
// "ＭＳ 明朝" IPAMincho, "ＭＳ Ｐゴシック" IPAPGothic, "ＭＳ Ｐ明朝" IPAPMincho, any other
// IPAGothic. A fixed pitch asked for turns the proportional faces into their fixed ones.
std::string font_family_for(std::string_view face, Pitch pitch = Pitch::default_pitch);

// Unicode code point of one Shift-JIS character (one or two bytes); '?' when it has none.
char32_t font_sjis_char(std::string_view ch);

// Forgets the loaded faces and cached glyphs (tests).
void font_reset();

}  // namespace plat
