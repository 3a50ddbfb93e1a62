// PNG files of surfaces: screenshots written for people and tests, and read back by tests.
#pragma once

#include <string>

#include "common/platform/surface.h"

namespace plat {

// Writes s as an 8-bit RGB PNG at the native path; false when the file cannot be written
// (a partly written file is removed).
bool png_write(const std::string& path, const Surface& s);

// Reads a PNG (any colour type; alpha is dropped) into out; false when it cannot be read.
bool png_read(const std::string& path, Surface* out);

}  // namespace plat
