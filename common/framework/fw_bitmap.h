// Framework bitmaps: sixteen slots of saved screen rectangles (restored, freed or handed to
// the clipboard), and .bmp pictures read from files and drawn into the current slot.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

constexpr int kFwBmpFileHeader = 14;      // bytes before the information header
constexpr int kFwBmpReadPiece = 32768;    // pictures are read in pieces of this size
constexpr uint32_t kFwCoreHeader = 12;    // the older information header
constexpr uint32_t kFwMinInfoHeader = 16;  // smallest information header of the newer kinds

// Takes the first free saved-bitmap slot and copies into it the w x h screen rectangle
// whose top-left device point is (fw_x(x), fw_y(y) - h). Returns the slot, or -1 (no slot
// changed) when none is free or the bitmap cannot be made.
int16_t fw_save_rect(int16_t x, int16_t y, int16_t w, int16_t h);
// Copies a saved bitmap back with its top-left at (fw_x(x), fw_y(y) - its height); a free
// slot draws nothing. Returns 0, or -1 for a number outside 0 to 15 (-1 included).
int16_t fw_restore(int16_t x, int16_t y, int16_t slot);
// Frees a saved-bitmap slot. Returns 0, or -1 for a number outside 0 to 15.
int16_t fw_free_bitmap(int16_t slot);
// fw_restore, then fw_free_bitmap. Returns 0.
int16_t fw_restore_free(int16_t x, int16_t y, int16_t slot);
// Puts a saved bitmap on the clipboard (its text stays) and frees the slot; when the
// clipboard cannot be written, or the slot is -1 or free, nothing changes. Returns 0.
int16_t fw_bitmap_to_clipboard(int16_t slot);

// A picture in memory: a .bmp file's bytes after its 14-byte file header (information
// header, colour table, pixel rows).
using FwPicture = std::vector<uint8_t>;

// Reads a .bmp file (Windows path): none when it cannot be opened, its file header is short
// or not "BM", it is shorter than its header's file size, or the picture does not fit in the
// bytes read (header of 12 or at least 16 bytes; 1, 4, 8 or 24 uncompressed bits a pixel;
// positive width, non-zero height; colour table and every pixel row inside the bytes).
std::optional<FwPicture> fw_bmp_load(const char* path);
// Fields of a picture by its header's kind; 0 (nullptr) when the field lies outside it.
uint32_t fw_dib_header_size(const FwPicture& picture);
int16_t fw_dib_width(const FwPicture& picture);
int16_t fw_dib_height(const FwPicture& picture);  // negative for pictures stored top row first
// The first byte of the pixel rows, just after the colour table.
const uint8_t* fw_dib_bits(const FwPicture& picture);

// Draws the picture of a file unscaled with its top-left at (fw_x(x), fw_y(y) - its height),
// inside the clip when it is on, copied whatever the XOR mode. Returns 0, or -1 (nothing
// drawn) when the file cannot be read.
int16_t fw_bmp_draw(int16_t x, int16_t y, const char* path);
// The whole picture stretched into the device rectangle with top-left (x, fw_y(y) - h),
// w x h (nearest pixel). Returns 0 or -1.
int16_t fw_bmp_stretch(int16_t x, int16_t y, int16_t w, int16_t h, const char* path);
// Saves the screen rectangle under the picture with fw_save_rect, then draws it. Returns the
// saved-bitmap slot, or -1 when the file cannot be read (nothing drawn) or no slot was free
// (the picture is drawn all the same).
int16_t fw_bmp_draw_saving(int16_t x, int16_t y, const char* path);
// Draws the picture with its top-left at the top-left of grid cell (column, row); writes its
// width and height into size when given; frame non-zero draws two outlines in the current
// colour on its outermost pixels and 1 pixel inside. Returns 0, or -1 when the file cannot
// be read.
int16_t fw_bmp_draw_framed(int16_t column, int16_t row, const char* path, int16_t* size, int16_t frame);
// Opens slot 10 at screen point (x, y), the picture's size, kind 4, the path as title, makes it
// current and draws the picture at (0, 0). Returns 10, or -1 when the file cannot be read.
int16_t fw_bmp_window(int16_t x, int16_t y, const char* path);
