// Copy with expansion: a source in the LZ-compressed SZDD format is expanded, any other
// source is copied byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Result codes of lz_copy (negative); a success returns the number of bytes written.
enum LzResult : int {
  LZ_BAD_INHANDLE = -1,   // the source cannot be opened
  LZ_BAD_OUTHANDLE = -2,  // the target cannot be created
  LZ_READ = -3,           // reading the source failed, or compressed data is damaged
  LZ_WRITE = -4,          // writing the target failed (a full disk)
  LZ_GLOBALLOC = -5,      // memory could not be had
  LZ_GLOBLOCK = -6,
  LZ_BAD_VALUE = -7,      // an argument is not valid
  LZ_UNKNOWNALG = -8,     // an SZDD file with a compression method other than 'A'
};

// Copies the file at Windows path src to dst (created or truncated), expanding an SZDD
// source. The source is opened first: when it cannot be opened the target is not touched.
// Returns the size written (0 or more) or a LzResult.
int64_t lz_copy(std::string_view src, std::string_view dst);

// Expands SZDD data in memory into out; returns 0, LZ_READ for damaged or truncated input,
// LZ_UNKNOWNALG for another method, LZ_GLOBALLOC when memory runs out. Data without the
// SZDD magic is returned as it is.
int lz_expand(const uint8_t* data, size_t size, std::string& out);

}  // namespace plat
