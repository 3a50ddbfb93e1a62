// The output program's font helpers.
#include "output/shell/outp_fonts.h"

#include <string>

// Builds fixed-pitch font descriptions; the screen font goes through the general helper with a set
// face, no rotation and the normal weight 400.
plat::Font outp_create_screen_font(int height) { return outp_create_font("ＭＳ ゴシック", height, 0, 400); }

plat::Font outp_create_font(std::string_view face, int height, int escapement, int weight) {
  plat::FontDesc d;
  d.height = height;
  d.width = 0;
  d.escapement = escapement;
  d.weight = weight;
  d.pitch = plat::Pitch::fixed;
  d.face = std::string(face);
  return plat::Font(d);
}
