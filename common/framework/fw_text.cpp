// Framework text: the two fonts (drawing and cell), text at framework points and on the
// character grid, and the conversions between grid cells and framework points.
#include "common/framework/fw_text.h"

#include <cstring>
#include <string_view>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"

namespace {

constexpr int kFontWeight = 400;

plat::Font make(int width, int height) {
  plat::FontDesc desc;
  desc.height = height;  // the character cell's height
  desc.width = width;    // the average character width
  desc.weight = kFontWeight;
  desc.face = "ＭＳ ゴシック";
  return plat::Font(desc);
}

// A null pointer becomes an empty view, because strlen must not be given one. The view borrows the
// caller's bytes and copies nothing.
std::string_view sjis(const char* text) { return text ? std::string_view(text, std::strlen(text)) : std::string_view(); }

// A context for text in font: current colour, background colour, the background mode asked.
plat::Dc text_dc(const plat::Font& font, bool opaque) {
  FwDrawState& st = fw_draw_state();
  plat::Dc dc = fw_primitive_dc();
  dc.select_font(font);
  dc.set_text_colour(fw_palette_rgb(st.colour));
  dc.set_bk_colour(fw_palette_rgb(st.bkcolour));
  dc.set_bk_mode(opaque ? plat::BkMode::opaque : plat::BkMode::transparent);
  return dc;
}

// The reference leads into the draw state, so use it before anything calls fw_make_font, which
// puts another font in its place.
const plat::Font& drawing_font() {
  FwDrawState& st = fw_draw_state();
  if (!st.font) fw_make_font(st.font_width, st.font_height);  // drawn before fw_init
  return *st.font;
}

const plat::Font& cell_font() {
  FwDrawState& st = fw_draw_state();
  if (!st.cell_font) fw_make_cell_font();
  return *st.cell_font;
}

int16_t text_at(int16_t x, int16_t y, const char* text, bool opaque) {
  const plat::Font& font = drawing_font();
  plat::Dc dc = text_dc(font, opaque);
  // With a client height of 300, y = 100 and a 16-pixel font, fw_y gives 199 and the text starts
  // at device row 183. It covers rows 183 to 198, and row 198 is framework row 101.
  dc.text_out(fw_x(x), fw_y(y) - fw_draw_state().font_height, sjis(text));
  fw_release_dc(dc);
  return 0;
}

int16_t cell_text(int16_t column, int16_t row, const char* text, bool opaque) {
  const FwDrawState& st = fw_draw_state();
  const plat::Font& font = cell_font();
  plat::Dc dc = text_dc(font, opaque);
  // Cells count down from the top-left, so fw_x and fw_y are not used: cell (3, 2) of 8 x 16
  // pixels starts at device (24, 32).
  dc.text_out(column * st.cell_width, row * st.cell_height, sjis(text));
  fw_release_dc(dc);
  return 0;
}

int slot_height(int16_t slot) {
  int16_t size[2];
  fw_window_size(slot, size);
  return size[1];
}

}  // namespace

int16_t fw_text(int16_t x, int16_t y, const char* text) { return text_at(x, y, text, false); }

int16_t fw_text_opaque(int16_t x, int16_t y, const char* text) { return text_at(x, y, text, true); }

int16_t fw_set_font_size(int16_t w, int16_t h) {
  const FwDrawState& st = fw_draw_state();
  if (w != st.font_width || h != st.font_height || !st.font) fw_make_font(w, h);
  return 0;
}

int16_t fw_font_size(int16_t out[2]) {
  out[0] = fw_draw_state().font_width;
  out[1] = fw_draw_state().font_height;
  return 0;
}

int16_t fw_set_font_face(const char*) {
  const FwDrawState& st = fw_draw_state();
  return fw_make_font(st.font_width, st.font_height);
}

int16_t fw_make_font(int16_t width, int16_t height) {
  FwDrawState& st = fw_draw_state();
  st.font = make(width, height);
  // text_at subtracts the recorded height to place its text, so the size has to change together
  // with the font.
  st.font_width = width;
  st.font_height = height;
  return 0;
}

int16_t fw_make_cell_font() {
  FwDrawState& st = fw_draw_state();
  // cell_font() comes here only when there is no font yet, so a changed cell size needs a new call
  // to take effect.
  st.cell_font = make(st.cell_width, st.cell_height);
  return 0;
}

int16_t fw_cell_text(int16_t column, int16_t row, const char* text) { return cell_text(column, row, text, true); }

int16_t fw_cell_text_transparent(int16_t column, int16_t row, const char* text) {
  return cell_text(column, row, text, false);
}

int16_t fw_cell_box(int16_t column, int16_t row, int16_t columns, int16_t rows) {
  const FwDrawState& st = fw_draw_state();
  // The far edges are where the next cell begins: column 2, row 3, 4 columns and 1 row of 8 x 16
  // cells give left 16, top 48, right 48, bottom 64.
  plat::Rect r{column * st.cell_width, row * st.cell_height, (column + columns) * st.cell_width,
               (row + rows) * st.cell_height};
  plat::Dc dc = fw_primitive_dc();
  dc.select_brush(fw_brush(st.colour));  // the context's own black pen outlines it
  dc.rectangle(r);
  fw_release_dc(dc);
  return 0;
}

int16_t fw_pixel_to_cell(int16_t slot, const int16_t point[2], int16_t out[2]) {
  const FwDrawState& st = fw_draw_state();
  out[0] = static_cast<int16_t>(point[0] / st.cell_width);
  // Whole-number division drops the part cell: in a height of 320, y = 100 gives 220 / 16, row 13.
  out[1] = static_cast<int16_t>((slot_height(slot) - point[1]) / st.cell_height);
  return 0;
}

int16_t fw_cell_to_pixel(int16_t slot, const int16_t cell[2], int16_t out[2]) {
  const FwDrawState& st = fw_draw_state();
  out[0] = static_cast<int16_t>(cell[0] * st.cell_width);
  // The height is divided first so that a part row at the bottom drops out. With height 320 and
  // row 2 this is (20 - 2 - 1) x 16 = 272, which is device row 47, the last of the cell's rows 32
  // to 47.
  out[1] = static_cast<int16_t>((slot_height(slot) / st.cell_height - cell[1] - 1) * st.cell_height);
  return 0;
}
