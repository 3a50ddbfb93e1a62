// The output program's two font helpers, used by the report item windows, the graph items and
// the screen drawings.
#pragma once

#include <string_view>

#include "common/platform/font.h"

// The screen font of that cell height: "ＭＳ ゴシック", width 0, fixed pitch.
plat::Font outp_create_screen_font(int height);

// A fixed-pitch font of the face with that height, escapement (tenths of a degree) and weight.
plat::Font outp_create_font(std::string_view face, int height, int escapement, int weight);
