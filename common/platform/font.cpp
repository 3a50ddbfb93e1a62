// Fonts: fontconfig finds the face's file, FreeType draws its glyphs as crisp one-bit
// pictures; sizes, metrics and the byte-per-cell layout of fixed-pitch faces are ours.
#include "common/platform/font.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <vector>

#include "common/platform/text.h"

namespace plat {

namespace {

// Turns a font description into pixel metrics and a scaled face once, then measures text and draws
// it pixel by pixel through a callback. Each Font holds a shared FontImpl, found by a key built
// from the description, so equal descriptions share one face and its glyph caches while the cached
// entry lasts. Drawing decodes each Shift-JIS character, takes a cached bitmap for horizontal text
// or makes a fresh one for slanted lines, and moves the pen on. Measuring uses the same steps as
// drawing, so the two agree. Without a face, metrics and widths still come out but nothing is
// drawn.
constexpr int kDefaultHeight = 16;
constexpr int kMaxFontPixels = 2048;  // larger sizes are cut to this (a cover title at 600 dots an inch is 1200)
constexpr size_t kFontCacheMax = 64;  // made fonts kept for reuse
constexpr size_t kGlyphCacheMax = 4096;
constexpr int kBoldWeight = 600;
constexpr double kItalicSlant = 0.2;
constexpr double kFontPi = 3.14159265358979323846;

const char* const kGothic = "IPAGothic";
const char* const kMincho = "IPAMincho";
const char* const kPGothic = "IPAPGothic";
const char* const kPMincho = "IPAPMincho";

}  // namespace

namespace font_detail {

// A glyph drawn at the origin: one byte a pixel, 1 where drawn.
struct Glyph {
  int left = 0;  // from the origin to the first column
  int top = 0;   // from the origin up to the first row
  int width = 0;
  int rows = 0;
  std::vector<uint8_t> bits;
};

// Owns the open face and closes it in the destructor, so it is passed around by shared_ptr and
// must not be copied. The caches are mutable because they fill during const measuring and drawing.
struct FontImpl {
  FontDesc desc;
  TextMetrics metrics;
  std::string family;
  std::string file;
  FT_Face face = nullptr;
  int em = kDefaultHeight;     // vertical pixels an em
  int x_em = kDefaultHeight;   // horizontal pixels an em
  mutable std::unordered_map<char32_t, Glyph> glyphs;      // upright glyphs
  mutable std::unordered_map<char32_t, int> advances;      // proportional advances

  ~FontImpl() {
    if (face) FT_Done_Face(face);
  }
  void transform(double angle, FT_Vector* delta) const;
  bool load(char32_t cp, double angle, FT_Vector* delta) const;
  const Glyph& upright(char32_t cp) const;
  int advance(char32_t cp) const;
};

}  // namespace font_detail

using font_detail::FontImpl;
using font_detail::Glyph;

namespace {

// Process-wide caches, filled on demand. The FreeType library stays open even through font_reset,
// because faces held by living Font objects belong to it.
struct FontState {
  FT_Library lib = nullptr;
  bool fc_ready = false;
  std::map<std::string, std::string> files;  // family -> file
  std::map<std::string, std::shared_ptr<const FontImpl>> fonts;
  std::unordered_map<uint16_t, char32_t> chars;
};

FontState& font_state() {
  static FontState s;
  return s;
}

// The file of a fontconfig family ("" when fontconfig has nothing at all).
std::string family_file(const std::string& family) {
  FontState& st = font_state();
  auto it = st.files.find(family);
  if (it != st.files.end()) return it->second;
  std::string file;
  // A failed FcInit leaves fc_ready false, so a later lookup of another family tries again; this
  // family's empty result is cached below.
  if (!st.fc_ready) st.fc_ready = FcInit();
  if (st.fc_ready) {
    FcPattern* pat = FcPatternCreate();
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Both substitutions must come before the match: they add the configured aliases and default
    // values that FcFontMatch relies on. It returns the nearest font, so the file may belong to
    // another family.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res;
    FcPattern* match = FcFontMatch(nullptr, pat, &res);
    if (match) {
      FcChar8* f = nullptr;
      // The string belongs to the match pattern, so it is copied into file before the pattern is
      // destroyed.
      if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<const char*>(f);
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  st.files[family] = file;
  return file;
}

// Every field that shapes the font must be in the key, or two different fonts would share one
// entry. The face name goes last, so a comma inside it cannot be mistaken for a separator.
std::string desc_key(const FontDesc& s) {
  return std::to_string(s.height) + "," + std::to_string(s.width) + "," + std::to_string(s.escapement) + "," +
         std::to_string(s.weight) + "," + (s.italic ? "i" : "r") + "," +
         std::to_string(static_cast<int>(s.pitch)) + "," + s.face;
}

int clamp_px(long v) { return static_cast<int>(std::clamp<long>(v, 1, kMaxFontPixels)); }

std::shared_ptr<const FontImpl> make_font(const FontDesc& desc) {
  auto f = std::make_shared<FontImpl>();
  f->desc = desc;
  f->family = font_family_for(desc.face, desc.pitch);
  f->file = family_file(f->family);
  FontState& st = font_state();
  // When the library cannot start, lib stays null, the font is made without a face from the
  // default proportions below, and the next font tries again.
  if (!st.lib && FT_Init_FreeType(&st.lib) != 0) st.lib = nullptr;
  if (st.lib && !f->file.empty() && FT_New_Face(st.lib, f->file.c_str(), 0, &f->face) != 0) f->face = nullptr;

  // Design units: ascent and descent of the cell, average width. Without a face, the
  // proportions of the gothic face (14 of 16 above the baseline, half an em wide).
  double upem = 2048, asc = 1802, desc_units = 246, avg = 1024, gap = 0, bbox_w = 2048;
  if (f->face) {
    upem = f->face->units_per_EM ? f->face->units_per_EM : 2048;
    asc = f->face->ascender;
    desc_units = -f->face->descender;
    // Replaces unusable face values, so the divisions by asc + desc_units below never meet zero or
    // a negative sum.
    if (asc + desc_units <= 0) {
      asc = upem * 0.88;
      desc_units = upem * 0.12;
    }
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
    avg = (os2 && os2->xAvgCharWidth > 0) ? os2->xAvgCharWidth : upem / 2;
    auto* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_HHEA));
    gap = hhea ? hhea->Line_Gap : 0;
    bbox_w = f->face->bbox.xMax - f->face->bbox.xMin;
  }
  // Decided by the family chosen, not by the pitch asked for: the gothic fallback is fixed even
  // when the description leaves the pitch open.
  bool fixed = f->family == kGothic || f->family == kMincho;
  if (fixed) avg = upem / 2;  // half-width characters are the cell

  TextMetrics& m = f->metrics;
  int height = desc.height == 0 ? kDefaultHeight : desc.height;
  // A positive height covers ascent plus descent, so the em is scaled to fit. With the faceless
  // defaults, 16 gives em 16 * 2048 / 2048 = 16, ascent 16 * 1802 / 2048 = 14 rounded, and descent
  // the remaining 2. Taking descent as the remainder keeps the sum exact.
  if (height > 0) {
    height = clamp_px(height);
    f->em = clamp_px(std::lround(height * upem / (asc + desc_units)));
    m.height = height;
    m.ascent = static_cast<int>(std::lround(height * asc / (asc + desc_units)));
    m.descent = height - m.ascent;
  } else {
    // A negative height is the em itself, and the cell follows from it: -16 gives em 16 and, with
    // the faceless defaults, ascent 14, descent 2 and height 16.
    f->em = clamp_px(-static_cast<long>(height));
    m.ascent = static_cast<int>(std::lround(f->em * asc / upem));
    m.descent = static_cast<int>(std::lround(f->em * desc_units / upem));
    m.height = m.ascent + m.descent;
  }
  // The em can be larger than the cell when a face's ascent and descent add up to less than its
  // em; the leading is then 0.
  m.internal_leading = std::max(0, m.height - f->em);
  m.external_leading = static_cast<int>(std::lround(f->em * gap / upem));
  double natural_avg = f->em * avg / upem;
  // A width asked for stretches only the horizontal scale. With em 16 and a natural average of 8,
  // width 12 gives x_em 16 * 12 / 8 = 24. The floor of 0.01 guards the division.
  if (desc.width > 0) {
    m.ave_char_width = std::min(desc.width, kMaxFontPixels);
    f->x_em = clamp_px(std::lround(f->em * m.ave_char_width / std::max(natural_avg, 0.01)));
  } else {
    m.ave_char_width = std::max(1, static_cast<int>(std::lround(natural_avg)));
    f->x_em = f->em;
  }
  // In a fixed face the widest character is a double-byte one, which takes two cells.
  m.max_char_width = fixed ? 2 * m.ave_char_width
                           : std::max(m.ave_char_width, static_cast<int>(std::lround(f->x_em * bbox_w / upem)));
  m.weight = desc.weight;
  m.fixed_pitch = fixed;
  // At 72 dots an inch a point is a pixel, so the ems times 64 are pixel sizes in FreeType's 26.6
  // format.
  if (f->face) FT_Set_Char_Size(f->face, static_cast<FT_F26Dot6>(f->x_em) * 64, static_cast<FT_F26Dot6>(f->em) * 64, 72, 72);
  return f;
}

std::shared_ptr<const FontImpl> font_for(const FontDesc& desc) {
  FontState& st = font_state();
  std::string key = desc_key(desc);
  auto it = st.fonts.find(key);
  if (it != st.fonts.end()) return it->second;
  if (st.fonts.size() >= kFontCacheMax) st.fonts.clear();  // fonts in use keep their own reference
  auto f = make_font(desc);
  st.fonts[key] = f;
  return f;
}

FT_Fixed fixed16(double v) { return static_cast<FT_Fixed>(std::lround(v * 65536.0)); }

}  // namespace

// ---- glyphs ----

void FontImpl::transform(double angle, FT_Vector* delta) const {
  // FreeType's y runs upwards: rotate counter-clockwise, slant to the right for italic.
  double c = std::cos(angle), s = std::sin(angle), k = desc.italic ? kItalicSlant : 0.0;
  // The matrix is the rotation times the slant, so letters lean relative to their own baseline
  // before they turn. At angle 0 in italic it is 1, 0.2, 0, 1: a point 10 pixels up moves 2 to the
  // right.
  FT_Matrix mat;
  mat.xx = fixed16(c);
  mat.xy = fixed16(c * k - s);
  mat.yx = fixed16(s);
  mat.yy = fixed16(s * k + c);
  FT_Set_Transform(face, &mat, delta);
}

// Leaves the drawn bitmap in the face's single glyph slot, which the next load or advance
// overwrites, so the caller must copy it at once with take_glyph.
bool FontImpl::load(char32_t cp, double angle, FT_Vector* delta) const {
  if (!face) return false;
  transform(angle, delta);
  FT_UInt gi = FT_Get_Char_Index(face, cp);
  // Embedded bitmaps are refused because the transform and the bold step work on outlines. A
  // character the face lacks has index 0, which loads the face's missing-glyph shape.
  if (FT_Load_Glyph(face, gi, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (desc.weight >= kBoldWeight && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    // Strength is in 64ths of a pixel and applies across only: a sixteenth of x_em, at least one
    // pixel. An x_em of 32 gives 128, two pixels.
    FT_Pos strength = std::max<FT_Pos>(64, static_cast<FT_Pos>(x_em) * 64 / 16);
    FT_Outline_EmboldenXY(&slot->outline, strength, 0);
  }
  return FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0;
}

namespace {
Glyph take_glyph(FT_GlyphSlot slot) {
  Glyph g;
  const FT_Bitmap& b = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(b.width);
  g.rows = static_cast<int>(b.rows);
  g.bits.assign(static_cast<size_t>(g.width) * static_cast<size_t>(g.rows), 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
    for (int x = 0; x < g.width; ++x) {
      // One-bit rows store the leftmost pixel in the highest bit: x = 10 reads byte 1, bit 5.
      bool on = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x >> 3] >> (7 - (x & 7))) & 1
                                                   : (b.pixel_mode == FT_PIXEL_MODE_GRAY && row[x] >= 128);
      g.bits[static_cast<size_t>(y) * g.width + x] = on ? 1 : 0;
    }
  }
  return g;
}
}  // namespace

const Glyph& FontImpl::upright(char32_t cp) const {
  auto it = glyphs.find(cp);
  if (it != glyphs.end()) return it->second;
  // Clearing ends every reference handed out earlier, so a caller must finish with one glyph
  // before asking for the next. A glyph that fails to load is cached empty and draws nothing.
  if (glyphs.size() >= kGlyphCacheMax) glyphs.clear();
  Glyph g;
  if (load(cp, 0.0, nullptr)) g = take_glyph(face->glyph);
  return glyphs.emplace(cp, std::move(g)).first->second;
}

int FontImpl::advance(char32_t cp) const {
  auto it = advances.find(cp);
  if (it != advances.end()) return it->second;
  int adv = metrics.ave_char_width;
  if (face) {
    // The face keeps the last transform, and it also turns the advance, so a rotated drawing
    // before this would otherwise spoil the width.
    transform(0.0, nullptr);
    if (FT_Load_Char(face, cp, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) == 0)
      adv = static_cast<int>((face->glyph->advance.x + 32) >> 6);
  }
  advances[cp] = adv;
  return adv;
}

// ---- fonts ----

std::string font_family_for(std::string_view face, Pitch pitch) {
  std::string f;
  if (face == "ＭＳ 明朝") f = kMincho;
  else if (face == "ＭＳ Ｐゴシック") f = kPGothic;
  else if (face == "ＭＳ Ｐ明朝") f = kPMincho;
  else f = kGothic;
  // Only a fixed pitch changes the choice; asking for a variable one leaves the fixed families as
  // they are.
  if (pitch == Pitch::fixed) {
    if (f == kPGothic) f = kGothic;
    if (f == kPMincho) f = kMincho;
  }
  return f;
}

char32_t font_sjis_char(std::string_view ch) {
  if (ch.empty()) return U'?';
  auto b0 = static_cast<unsigned char>(ch[0]);
  if (b0 < 0x80) return b0;
  // Two-byte keys start at 0x8000 and single bytes stay below 0x100, so they never collide in the
  // cache, and the key's size tells below how many bytes to convert. A lead byte without its
  // second byte is looked up alone.
  uint16_t key = ch.size() >= 2 && sjis_lead(b0) ? static_cast<uint16_t>((b0 << 8) | static_cast<unsigned char>(ch[1]))
                                                : b0;
  FontState& st = font_state();
  auto it = st.chars.find(key);
  if (it != st.chars.end()) return it->second;
  bool ok = false;
  std::u32string u = cp932_to_utf32(ch.substr(0, key > 0xFF ? 2 : 1), &ok);
  char32_t c = (ok && u.size() == 1) ? u[0] : U'?';
  st.chars[key] = c;
  return c;
}

// Font objects still alive keep their own FontImpl and go on drawing; only fonts made afterwards
// are looked up afresh.
void font_reset() {
  FontState& st = font_state();
  st.files.clear();
  st.fonts.clear();
  st.chars.clear();
}

Font::Font() : Font(FontDesc{kDefaultHeight, 8, 0, 400, false, Pitch::fixed, {}}) {}

Font::Font(const FontDesc& desc) : impl_(font_for(desc)) {}

const FontDesc& Font::desc() const { return impl_->desc; }
const TextMetrics& Font::metrics() const { return impl_->metrics; }
const std::string& Font::family() const { return impl_->family; }
const std::string& Font::file() const { return impl_->file; }
int Font::em_height() const { return impl_->em; }
int Font::em_width() const { return impl_->x_em; }

int Font::text_width(std::string_view s) const {
  const FontImpl& f = *impl_;
  // Counts bytes, not characters, since a double-byte character fills two cells: 6 bytes at 8
  // pixels are 48. The step in render must follow the same rule.
  if (f.metrics.fixed_pitch) return static_cast<int>(s.size()) * f.metrics.ave_char_width;
  int w = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len = sjis_char_len(s, i);
    w += f.advance(font_sjis_char(s.substr(i, len)));
    i += len;
  }
  return w;
}

void Font::render(std::string_view s, int x, int y, const std::function<void(int, int)>& plot) const {
  const FontImpl& f = *impl_;
  if (!f.face) return;
  double angle = f.desc.escapement / 10.0 * kFontPi / 180.0;
  // At escapement 900 the text direction is (0, -1), up the screen, and the way from cell top to
  // baseline is (1, 0), to the right.
  double ux = std::cos(angle), uy = -std::sin(angle);  // along the text (y downwards)
  double vx = -uy, vy = ux;                           // from the top of the cell down
  // Whole turns count as upright and use the glyph cache; other angles draw each glyph anew,
  // because its shape also depends on the fraction of a pixel where it lands.
  bool upright = f.desc.escapement % 3600 == 0;
  double bx = x + vx * f.metrics.ascent, by = y + vy * f.metrics.ascent;  // baseline origin
  int pen = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len = sjis_char_len(s, i);
    char32_t cp = font_sjis_char(s.substr(i, len));
    int step = f.metrics.fixed_pitch ? static_cast<int>(len) * f.metrics.ave_char_width : f.advance(cp);
    i += len;
    // Spaces and control characters draw nothing but still move the pen.
    if (cp > U' ') {
      if (upright) {
        const Glyph& g = f.upright(cp);
        int ox = x + pen + g.left, oy = y + f.metrics.ascent - g.top;
        for (int r = 0; r < g.rows; ++r)
          for (int c = 0; c < g.width; ++c)
            if (g.bits[static_cast<size_t>(r) * g.width + c]) plot(ox + c, oy + r);
      } else {
        double gx = bx + ux * pen, gy = by + uy * pen;
        double fx = std::floor(gx), fy = std::floor(gy);
        // The whole pixels go into the plot position and the fraction into FreeType's shift, in
        // 64ths: gx 10.25 gives 10 and 16. The vertical part is negated because FreeType's y runs
        // upwards.
        FT_Vector delta{static_cast<FT_Pos>(std::lround((gx - fx) * 64)), static_cast<FT_Pos>(-std::lround((gy - fy) * 64))};
        if (f.load(cp, angle, &delta)) {
          Glyph g = take_glyph(f.face->glyph);
          int ox = static_cast<int>(fx) + g.left, oy = static_cast<int>(fy) - g.top;
          for (int r = 0; r < g.rows; ++r)
            for (int c = 0; c < g.width; ++c)
              if (g.bits[static_cast<size_t>(r) * g.width + c]) plot(ox + c, oy + r);
        }
      }
    }
    pen += step;
  }
}

}  // namespace plat
