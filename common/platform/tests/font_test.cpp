// Fonts: face mapping, sizes and metrics, the byte-per-cell layout of fixed-pitch faces,
// glyphs that are drawn, and rotated text.
#include "common/platform/font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <utility>

#include "common/platform/dc.h"

namespace {

using plat::Dc;
using plat::Font;
using plat::FontDesc;
using plat::Surface;

// Surfaces are filled with this before drawing, and ink() by default takes it for the background;
// a surface filled with another colour would count wholly as ink.
constexpr uint32_t kWhite = 0xFFFFFF;

// A positive h asks for a cell height, a negative one for a character height, and w 0 leaves the
// width to the face's aspect. Tests change the returned copy for other faces and styles.
FontDesc gothic(int w, int h) {
  FontDesc s;
  s.width = w;
  s.height = h;
  s.face = "ＭＳ ゴシック";
  return s;
}

// Collects the coordinates of pixels that differ from bg. The match is exact, so a faintly tinted
// pixel counts as well, and two drawings can be compared by size or as whole sets.
std::set<std::pair<int, int>> ink(const Surface& s, uint32_t bg = kWhite) {
  std::set<std::pair<int, int>> out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.get(x, y) != bg) out.insert({x, y});
  return out;
}

TEST(Font, FaceNamesMapToTheIpaFaces) {
  struct Case {
    const char* face;
    plat::Pitch pitch;
    const char* family;
  };
  // The pitch can override the name: the proportional mincho face asked for as fixed gives
  // IPAMincho. "system" and the empty name end at IPAGothic, the latter even with variable pitch.
  const Case cases[] = {
      {"ＭＳ ゴシック", plat::Pitch::default_pitch, "IPAGothic"},
      {"ＭＳ 明朝", plat::Pitch::default_pitch, "IPAMincho"},
      {"ＭＳ Ｐゴシック", plat::Pitch::default_pitch, "IPAPGothic"},
      {"ＭＳ Ｐ明朝", plat::Pitch::default_pitch, "IPAPMincho"},
      {"ＭＳ Ｐ明朝", plat::Pitch::fixed, "IPAMincho"},
      {"system", plat::Pitch::default_pitch, "IPAGothic"},
      {"", plat::Pitch::variable, "IPAGothic"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::font_family_for(c.face, c.pitch), c.family) << c.face;
  Font f(gothic(8, 16));
  // canonical() throws on a path that does not exist, so an empty one has to stop the test here.
  ASSERT_FALSE(f.file().empty());
  std::string real = std::filesystem::canonical(f.file()).string();  // distributions link their own names
  EXPECT_NE(real.find("ipag.ttf"), std::string::npos) << real;
}

TEST(Font, MetricsOfCellAndCharacterHeights) {
  Font cell(gothic(8, 16));
  const plat::TextMetrics& m = cell.metrics();
  EXPECT_EQ(m.height, 16);
  EXPECT_EQ(m.ascent + m.descent, 16);
  EXPECT_EQ(m.ave_char_width, 8);
  // A double-byte character takes two cells of 8.
  EXPECT_EQ(m.max_char_width, 16);
  EXPECT_TRUE(m.fixed_pitch);
  EXPECT_EQ(m.external_leading, 0);
  // Width 0 keeps the aspect: half the height for the gothic face.
  Font dflt(gothic(0, 24));
  EXPECT_EQ(dflt.metrics().ave_char_width, 12);
  // Negative: the character height; the cell is at least as tall.
  Font ch(gothic(0, -20));
  EXPECT_GE(ch.metrics().height, 20);
  EXPECT_EQ(ch.metrics().height - ch.metrics().internal_leading, 20);
  Font p([] {
    FontDesc s = gothic(0, 16);
    s.face = "ＭＳ Ｐゴシック";
    return s;
  }());
  EXPECT_FALSE(p.fixed_pitch());
  // Both strings are two bytes long, so a fixed-pitch face would give them equal widths.
  EXPECT_LT(p.text_width("ii"), p.text_width("WW"));
}

TEST(Font, FixedPitchTakesOneCellAByte) {
  Font f(gothic(8, 16));
  // The kanji is two bytes and the A one: 3 cells of 8 make 24.
  EXPECT_EQ(f.text_width("壁A"), 24);
  EXPECT_EQ(f.text_width("ｱｲ"), 16);  // half-width katakana: one byte, one cell
  Font narrow(gothic(3, 6));
  EXPECT_EQ(narrow.text_width("壁A"), 9);
  Surface s(64, 20, kWhite);
  Dc dc(s);
  dc.select_font(f);
  EXPECT_EQ(dc.text_extent("壁A"), (plat::Size{24, 16}));
}

TEST(Font, GlyphsAreDrawnInTheirCells) {
  Surface s(64, 20, kWhite);
  Dc dc(s);
  dc.select_font(Font(gothic(8, 16)));
  // Cell backgrounds stay unpainted, so ink() sees glyph pixels only.
  dc.set_bk_mode(plat::BkMode::transparent);
  // From x = 4 the kanji covers columns 4 to 19 and the A 20 to 27, in rows 2 to 17.
  dc.text_out(4, 2, "壁A");
  auto px = ink(s);
  ASSERT_FALSE(px.empty());
  int kabe = 0, a = 0;
  for (auto [x, y] : px) {
    EXPECT_GE(y, 2);
    EXPECT_LT(y, 18);
    if (x >= 4 && x < 20) ++kabe;
    else if (x >= 20 && x < 28) ++a;
    else ADD_FAILURE() << "ink outside the cells at " << x << "," << y;
  }
  EXPECT_GT(kabe, 30);  // a dense kanji over both cells
  EXPECT_GT(a, 8);
  // The glyph of each half differs from a blank cell: some ink in each 8-pixel column band.
  bool left = false, right = false;
  for (auto [x, y] : px) {
    if (x >= 4 && x < 12) left = true;
    if (x >= 12 && x < 20) right = true;
  }
  EXPECT_TRUE(left && right);
}

TEST(Font, OpaqueTextFillsTheCells) {
  Surface s(64, 20, kWhite);
  Dc dc(s);
  dc.select_font(Font(gothic(8, 16)));
  dc.set_bk_colour(0x0000FF);
  dc.set_text_colour(0xFF0000);
  // The blank has no ink, so columns 8 to 15 must be pure background colour.
  dc.text_out(0, 0, "A ");
  for (int x = 8; x < 16; ++x)
    for (int y = 0; y < 16; ++y) ASSERT_EQ(s.get(x, y), 0x0000FFu);
  // The first pixels right of and below the two cells: the fill must stop short of them.
  EXPECT_EQ(s.get(16, 0), kWhite);
  EXPECT_EQ(s.get(0, 16), kWhite);
  bool red = false;
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 16; ++y) red |= s.get(x, y) == 0xFF0000u;
  EXPECT_TRUE(red);
}

TEST(Font, EscapementNineHundredRunsUpwards) {
  Surface s(40, 80, kWhite);
  Dc dc(s);
  FontDesc desc = gothic(8, 16);
  // Tenths of a degree, counterclockwise: 900 is a quarter turn.
  desc.escapement = 900;
  dc.select_font(Font(desc));
  dc.set_bk_mode(plat::BkMode::transparent);
  dc.text_out(10, 70, "ABCD");
  auto px = ink(s);
  ASSERT_FALSE(px.empty());
  // Start values lie outside the 40 by 80 surface, so the first pixel replaces them all.
  int top = 1000, bottom = -1, left = 1000, right = -1;
  for (auto [x, y] : px) {
    top = std::min(top, y);
    bottom = std::max(bottom, y);
    left = std::min(left, x);
    right = std::max(right, x);
  }
  // Four cells of 8 run up from row 70; the cell's 16 rows lie to the right of x = 10.
  EXPECT_LE(bottom, 70);
  EXPECT_GE(top, 70 - 32 - 1);
  // Row 46 is where three cells end, so the fourth letter must have left ink too.
  EXPECT_LE(top, 70 - 24);
  EXPECT_GE(left, 10);
  EXPECT_LE(right, 10 + 16);
  EXPECT_GT(bottom - top, right - left);  // taller than wide
}

TEST(Font, ItalicAndBoldChangeTheGlyphs) {
  auto draw = [](FontDesc desc) {
    Surface s(32, 20, kWhite);
    Dc dc(s);
    dc.select_font(Font(desc));
    dc.text_out(0, 0, "H");
    return ink(s);
  };
  FontDesc plain = gothic(8, 16);
  FontDesc bold = plain;
  bold.weight = 700;
  FontDesc italic = plain;
  italic.italic = true;
  EXPECT_GT(draw(bold).size(), draw(plain).size());
  // Slanting need not change the number of pixels, so the sets themselves are compared.
  EXPECT_NE(draw(italic), draw(plain));
}

}  // namespace
