/*
 * Checks how .bmp pictures are read, refused, drawn, stretched, framed and shown in a window, and
 * how the table of saved bitmaps is filled and freed. build turns a BmpShape into file bytes whose
 * pixels follow picture_colour, and drawn_at compares the slot's pixels with that same formula, so
 * no stored pictures are needed. Bad files come from good ones with a field changed or bytes cut
 * off, and the frame must be the same before and after. In the saved table, in_use holds the
 * slot's own number while taken and -1 while free.
 */
#include "common/framework/fw_bitmap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/framework/fw_draw.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/tests/fw_draw_support.h"
#include "common/platform/clipboard.h"
#include "common/platform/window.h"

namespace {

using verta_test::DrawTest;

// ---- .bmp files made for the tests ----

struct BmpShape {
  // 12 selects 16-bit width and height and 3-byte table entries. Other values start from the
  // 40-byte layout, which build then cuts or pads to this size.
  uint32_t header = 40;  // information header size
  int width = 5;
  int height = 3;
  int bits = 24;
  // 0 stands for the full table, 2 to the power of bits entries, or no table at 24 bits.
  uint32_t used = 0;         // used-colour count (headers of 36 bytes and more)
  uint32_t compression = 0;
};

// Low byte first, as the .bmp format stores its numbers; bits above the lowest 16 are dropped.
void put16(std::string& s, uint32_t v) {
  s += static_cast<char>(v & 255);
  s += static_cast<char>((v >> 8) & 255);
}
void put32(std::string& s, uint32_t v) {
  put16(s, v & 0xFFFF);
  put16(s, v >> 16);
}

// Written 0xRRGGBB. The four colours differ, so build can find a pixel's index by searching for
// its colour.
constexpr uint32_t kTable[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// The colour a test picture has at (x, y), y from the top.
uint32_t picture_colour(const BmpShape& b, int x, int y) {
  // Red follows x and green follows y, so a shifted or flipped picture no longer matches: pixel
  // (2, 1) is rgb(80, 60, 200).
  if (b.bits == 24) return plat::rgb(x * 40, y * 60, 200);
  // Pixel (3, 1) has index 5 % 4 = 1, green. At 1 bit only the first two entries are used and the
  // columns alternate, since 2 * y is even.
  return kTable[(x + 2 * y) % (b.bits == 1 ? 2 : 4)];
}

// Makes header, colour table and rows first, because the 14-byte file header put before them at
// the end needs their total size.
std::string build(const BmpShape& b) {
  std::string body;
  put32(body, b.header);
  if (b.header == 12) {
    put16(body, b.width);
    put16(body, b.height);
    put16(body, 1);
    put16(body, b.bits);
  } else {
    put32(body, static_cast<uint32_t>(b.width));
    put32(body, static_cast<uint32_t>(b.height));
    put16(body, 1);
    put16(body, b.bits);
    put32(body, b.compression);
    put32(body, 0);
    put32(body, 2835);
    put32(body, 2835);
    put32(body, b.used);
    put32(body, 0);
  }
  // A 16-byte header ends just after the bits field (4 + 4 + 4 + 2 + 2). At 13 or 15 bytes the cut
  // falls inside a field, and at 14 the bits field is gone.
  body.resize(b.header, '\0');  // longer headers padded, shorter ones cut
  // The used-colour count lies at bytes 32 to 35, so it matters only in headers of 36 bytes or
  // more. A 40-byte header at 8 bits with a count of 4 gets 4 entries; a 16-byte one at 1 bit gets
  // 2.
  int entries = b.header == 12 ? (b.bits == 24 ? 0 : 1 << b.bits)
                               : (b.header >= 36 && b.used ? static_cast<int>(b.used) : (b.bits == 24 ? 0 : 1 << b.bits));
  for (int i = 0; i < entries; ++i) {
    // Pixels use the first four entries at most; the rest hold a colour that no picture expects,
    // so a wrong index is noticed.
    uint32_t c = i < 4 ? kTable[i] : 0x123456;
    body += static_cast<char>(c & 255);
    body += static_cast<char>((c >> 8) & 255);
    body += static_cast<char>((c >> 16) & 255);
    if (b.header != 12) body += '\0';
  }
  // Rows are padded to whole 4-byte units: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, 16 bytes.
  size_t stride = ((static_cast<size_t>(b.width) * b.bits + 31) / 32) * 4;
  for (int row = b.height - 1; row >= 0; --row) {  // bottom-up
    std::string line(stride, '\0');
    for (int x = 0; x < b.width; ++x) {
      uint32_t c = picture_colour(b, x, row);
      if (b.bits == 24) {
        line[3 * x] = static_cast<char>(c & 255);
        line[3 * x + 1] = static_cast<char>((c >> 8) & 255);
        line[3 * x + 2] = static_cast<char>(c >> 16);
      } else {
        // The search ends because below 24 bits picture_colour takes its colours from kTable.
        int index = 0;
        while (kTable[index] != c) ++index;
        if (b.bits == 8) line[x] = static_cast<char>(index);
        // Two pixels share a byte, the left one in the high half.
        if (b.bits == 4) line[x / 2] = static_cast<char>(line[x / 2] | (x % 2 ? index : index << 4));
        // Eight pixels share a byte, the leftmost in the top bit: x = 9 goes to byte 1, bit 6.
        if (b.bits == 1) line[x / 8] = static_cast<char>(line[x / 8] | (index << (7 - x % 8)));
      }
    }
    body += line;
  }
  std::string file = "BM";
  put32(file, static_cast<uint32_t>(14 + body.size()));
  put32(file, 0);
  // Offset of the first row from the start of the file: the 40-byte header with 4 table entries
  // gives 14 + 40 + 16 = 70.
  put32(file, static_cast<uint32_t>(14 + b.header + entries * (b.header == 12 ? 3 : 4)));
  return file + body;
}

// Sets the file-size field of a built file.
std::string with_size_field(std::string f, uint32_t size) {
  std::string v;
  put32(v, size);
  // The size field is bytes 2 to 5, just after the letters BM.
  f.replace(2, 4, v);
  return f;
}

class Pictures : public DrawTest {
 protected:
  std::string file(const std::string& name, const std::string& bytes) { return put("pic/" + name, bytes); }

  // True when the picture b lies in slot 0 with its top-left at device (x, y).
  bool drawn_at(const BmpShape& b, int x, int y) {
    for (int py = 0; py < b.height; ++py)
      for (int pxl = 0; pxl < b.width; ++pxl)
        if (px(x + pxl, y + py) != picture_colour(b, pxl, py)) return false;
    return true;
  }
};

TEST_F(Pictures, ReadableKindsAreDrawnAtTheirTopLeft) {
  const BmpShape kinds[] = {
      {40, 5, 3, 24, 0, 0},   // the usual header
      {12, 5, 3, 8, 0, 0},    // the older 12-byte header, 3-byte table entries
      {12, 7, 2, 24, 0, 0},
      {40, 9, 4, 8, 4, 0},    // a used-colour count shortens the table
      {40, 6, 2, 4, 0, 0},
      {16, 10, 3, 1, 0, 0},   // a 16-byte header: no count, full table
      {124, 3, 3, 24, 0, 0},
  };
  int i = 0;
  for (const BmpShape& b : kinds) {
    std::string path = file("ok" + std::to_string(i++) + ".bmp", build(b));
    fw_reset_draw_state();
    fw_init();
    EXPECT_EQ(fw_bmp_draw(30, 100, path.c_str()), 0) << b.header << " " << b.bits;
    // Top-left at (fw_x(30), fw_y(100) - height).
    EXPECT_TRUE(drawn_at(b, 30, kHeight - 1 - 100 - b.height)) << b.header << " " << b.bits;
  }
}

TEST_F(Pictures, UnreadablePicturesAreRefusedAndDrawNothing) {
  BmpShape good;
  std::string ok = build(good);
  std::string too_tall = build(good);
  // The height follows the 4-byte header size and the 4-byte width, hence offset 8 in the
  // information header.
  too_tall.replace(14 + 8, 4, std::string("\x64\0\0\0", 4));  // height 100 over 3 rows of data
  std::string too_wide = build(good);
  // Only the low two bytes change, giving 0x0190 = 400 pixels. One such row needs 1200 bytes,
  // while the file holds 48 bytes of rows.
  too_wide.replace(14 + 4, 2, std::string("\x90\x01", 2));
  BmpShape h13 = good;
  h13.header = 13;
  BmpShape h14 = good;
  h14.header = 14;
  BmpShape h15 = good;
  h15.header = 15;
  BmpShape deep = good;
  deep.bits = 16;
  BmpShape rle = good;
  rle.bits = 8;
  rle.compression = 1;
  BmpShape many = good;
  many.bits = 8;
  std::string many_colours = build(many);
  many_colours.replace(14 + 32, 4, std::string("\x40\x42\x0F\0", 4));  // a million table entries
  std::string longer_field = with_size_field(ok, static_cast<uint32_t>(ok.size() + 1));
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The size field is broken from both sides: once raised by one, once left alone while the last
  // byte is cut. The 18-byte file keeps just the file header and a header size that still claims
  // 40.
  const Case cases[] = {
      {"magic", "BX" + ok.substr(2)},
      {"short header", ok.substr(0, 10)},
      {"shorter than its size field", longer_field},
      {"cut", ok.substr(0, ok.size() - 1)},
      {"size field below 14", with_size_field(ok, 10)},
      {"size field huge", with_size_field(ok, 0xFFFFFFF0u)},
      {"13-byte header", build(h13)},
      {"14-byte header", build(h14)},
      {"15-byte header", build(h15)},
      {"header longer than the picture", with_size_field(ok.substr(0, 18), 18)},
      {"rows beyond the data", too_tall},
      {"width beyond the data", too_wide},
      {"16 bits a pixel", build(deep)},
      {"compressed", build(rle)},
      {"colour table beyond the data", many_colours},
  };
  fw_set_xor(1);
  std::vector<uint32_t> before = frame();
  for (const Case& c : cases) {
    std::string path = file("bad.bmp", c.bytes);
    EXPECT_FALSE(fw_bmp_load(path.c_str()).has_value()) << c.what;
    EXPECT_EQ(fw_bmp_draw(30, 100, path.c_str()), -1) << c.what;
    EXPECT_EQ(fw_bmp_stretch(30, 100, 20, 20, path.c_str()), -1) << c.what;
    EXPECT_EQ(fw_bmp_draw_framed(1, 1, path.c_str(), nullptr, 1), -1) << c.what;
    EXPECT_EQ(fw_bmp_draw_saving(30, 100, path.c_str()), -1) << c.what;
    EXPECT_EQ(fw_bmp_window(0, 0, path.c_str()), -1) << c.what;
    EXPECT_EQ(frame(), before) << c.what;
  }
  EXPECT_EQ(fw_bmp_draw(0, 0, "C:\\no\\such.bmp"), -1);
  // fw_bmp_window has to refuse a bad picture before it opens slot 10, and fw_bmp_draw_saving must
  // leave no saved slot taken.
  EXPECT_FALSE(fw_slot_open(10));
  for (const SavedBitmap& s : fw_draw_state().saved) EXPECT_EQ(s.in_use, -1);
}

TEST_F(Pictures, BytesAfterTheSizeFieldAreNotRead) {
  BmpShape b;
  // The size field still gives the length that build made, so the 100 added bytes lie beyond it.
  std::string bytes = build(b) + std::string(100, '\x7f');
  std::optional<FwPicture> pic = fw_bmp_load(file("long.bmp", bytes).c_str());
  ASSERT_TRUE(pic.has_value());
  // A loaded picture starts at its information header, without the 14-byte file header: here 40
  // bytes of header and 3 rows of 16, 88 in all.
  EXPECT_EQ(pic->size(), bytes.size() - 100 - 14);
}

TEST_F(Pictures, FieldsFollowTheHeaderKind) {
  BmpShape core{12, 7, 2, 8, 0, 0};
  std::optional<FwPicture> a = fw_bmp_load(file("core.bmp", build(core)).c_str());
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(fw_dib_header_size(*a), 12u);
  EXPECT_EQ(fw_dib_width(*a), 7);
  EXPECT_EQ(fw_dib_height(*a), 2);
  // 8 bits with no used-colour count means 256 entries of 3 bytes, so the rows start at 12 + 768 =
  // 780.
  EXPECT_EQ(fw_dib_bits(*a), a->data() + 12 + 256 * 3);

  BmpShape info{40, 9, 4, 8, 4, 0};
  std::optional<FwPicture> b = fw_bmp_load(file("info.bmp", build(info)).c_str());
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(fw_dib_header_size(*b), 40u);
  EXPECT_EQ(fw_dib_width(*b), 9);
  EXPECT_EQ(fw_dib_height(*b), 4);
  EXPECT_EQ(fw_dib_bits(*b), b->data() + 40 + 4 * 4);

  BmpShape full{40, 3, 3, 24, 0, 0};
  std::optional<FwPicture> c = fw_bmp_load(file("full.bmp", build(full)).c_str());
  ASSERT_TRUE(c.has_value());
  EXPECT_EQ(fw_dib_bits(*c), c->data() + 40);  // no table at 24 bits
  // An empty picture must give zero and a null pointer instead of reading header bytes that are
  // not there.
  EXPECT_EQ(fw_dib_width(FwPicture{}), 0);
  EXPECT_EQ(fw_dib_bits(FwPicture{}), nullptr);
}

TEST_F(Pictures, PicturesCopyWhateverTheXorModeAndStayInsideTheClip) {
  fw_set_colour(1);
  // On a white ground an XOR draw would come out inverted, so matching colours show a plain copy.
  fw_fill_box(0, 0, 150, 300);
  BmpShape b{40, 20, 10, 24, 0, 0};
  std::string path = file("p.bmp", build(b));
  fw_set_xor(1);
  EXPECT_EQ(fw_bmp_draw(10, 200, path.c_str()), 0);
  EXPECT_TRUE(drawn_at(b, 10, kHeight - 1 - 200 - 10));

  fw_set_xor(0);
  fw_fill_box(0, 0, 150, 300);
  fw_clip(1, 10, 190, 5, 15);  // framework columns 10..14, rows 191..205
  EXPECT_EQ(fw_bmp_draw(10, 200, path.c_str()), 0);
  // Picture row n is framework row 210 - n, so row 5 is the highest one inside the clip and row 4
  // is already cut away.
  int top = kHeight - 1 - 200 - 10;  // picture rows: framework 201..210
  EXPECT_EQ(px(10, top + 9), picture_colour(b, 0, 9));
  EXPECT_EQ(px(14, top + 5), picture_colour(b, 4, 5));
  EXPECT_EQ(px(15, top + 9), 0xFFFFFFu);  // right of the clip
  EXPECT_EQ(px(10, top + 4), 0xFFFFFFu);  // framework row 206, above it
}

TEST_F(Pictures, StretchFillsItsRectangle) {
  BmpShape b{40, 2, 2, 24, 0, 0};
  std::string path = file("s.bmp", build(b));
  EXPECT_EQ(fw_bmp_stretch(40, 100, 20, 10, path.c_str()), 0);
  // Each of the 2 x 2 source pixels grows to a block of 10 x 5. The checks take the first and last
  // corner of the rectangle and the first column to its right.
  int top = kHeight - 1 - 100 - 10;
  EXPECT_EQ(px(40, top), picture_colour(b, 0, 0));
  EXPECT_EQ(px(59, top + 9), picture_colour(b, 1, 1));
  EXPECT_EQ(px(60, top), 0u);
}

TEST_F(Pictures, FramedPictureSitsOnItsCellWithTwoOutlines) {
  BmpShape b{40, 12, 10, 24, 0, 0};
  std::string path = file("f.bmp", build(b));
  int16_t size[2] = {0, 0};
  EXPECT_EQ(fw_bmp_draw_framed(2, 3, path.c_str(), size, 0), 0);
  EXPECT_EQ(size[0], 12);
  EXPECT_EQ(size[1], 10);
  // The position is a grid cell, not a framework point: column 2, row 3 is device (2 * 8, 3 * 16)
  // = (16, 48).
  EXPECT_TRUE(drawn_at(b, 16, 48));

  fw_set_colour(10);
  EXPECT_EQ(fw_bmp_draw_framed(2, 3, path.c_str(), nullptr, 1), 0);
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 10; ++y) {
      // Both outlines lie inside the 12 x 10 picture: the outer on columns 0 and 11 and rows 0 and
      // 9, the inner one pixel further in. The pixels left of and below the picture must stay
      // black.
      bool outer = x == 0 || y == 0 || x == 11 || y == 9;
      bool inner = (x == 1 || y == 1 || x == 10 || y == 8) && x >= 1 && x <= 10 && y >= 1 && y <= 8;
      uint32_t want = outer || inner ? 0xFF0000u : picture_colour(b, x, y);
      EXPECT_EQ(px(16 + x, 48 + y), want) << x << "," << y;
    }
  EXPECT_EQ(px(15, 48), 0u);
  EXPECT_EQ(px(16, 58), 0u);
}

TEST_F(Pictures, DrawSavingKeepsWhatWasUnderThePicture) {
  fw_set_colour(19);
  fw_fill_box(0, 0, 150, 300);
  std::vector<uint32_t> before = frame();
  BmpShape b{40, 8, 6, 24, 0, 0};
  std::string path = file("d.bmp", build(b));
  int16_t slot = fw_bmp_draw_saving(20, 100, path.c_str());
  EXPECT_EQ(slot, 0);
  EXPECT_TRUE(drawn_at(b, 20, kHeight - 1 - 100 - 6));
  // Restoring takes the same framework point as drawing, because the saved rectangle is copied
  // back relative to it.
  EXPECT_EQ(fw_restore_free(20, 100, slot), 0);
  EXPECT_EQ(frame(), before);
  EXPECT_EQ(fw_draw_state().saved[0].in_use, -1);
}

TEST_F(Pictures, PictureWindowIsSlotTenAndStaysCurrent) {
  BmpShape b{40, 30, 20, 24, 0, 0};
  std::string path = file("w.bmp", build(b));
  EXPECT_EQ(fw_bmp_window(100, 50, path.c_str()), 10);
  EXPECT_TRUE(fw_slot_open(10));
  EXPECT_EQ(fw_current_slot(), 10);
  plat::Hwnd h = fw_hwnd(10);
  plat::Rect r = plat::window_rect(h);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.width(), 30);
  EXPECT_EQ(r.height(), 20);
  plat::Surface* s = plat::window_surface(h);
  plat::Point o = plat::client_offset(h);
  // Drawn at (0, 0): one pixel above the client, so picture row 1 is the client's row 0 and
  // the bottom row stays black.
  EXPECT_EQ(s->get(o.x + 3, o.y + 0), picture_colour(b, 3, 1));
  EXPECT_EQ(s->get(o.x + 3, o.y + 18), picture_colour(b, 3, 19));
  EXPECT_EQ(s->get(o.x + 3, o.y + 19), 0u);
}

// ---- saved bitmaps ----

TEST_F(DrawTest, SeventeenthSaveFindsNoSlot) {
  for (int i = 0; i < kFwSavedBitmaps; ++i) EXPECT_EQ(fw_save_rect(0, 20, 4, 4), i);
  // Keeps the surfaces of the full table for comparison: a save that finds no free slot must not
  // replace a bitmap already held.
  std::vector<SavedBitmap> kept(std::begin(fw_draw_state().saved), std::end(fw_draw_state().saved));
  EXPECT_EQ(fw_save_rect(0, 20, 4, 4), -1);
  for (int i = 0; i < kFwSavedBitmaps; ++i) {
    EXPECT_EQ(fw_draw_state().saved[i].in_use, i);
    EXPECT_EQ(fw_draw_state().saved[i].bitmap.surface(), kept[static_cast<size_t>(i)].bitmap.surface());
  }
  EXPECT_EQ(fw_free_bitmap(5), 0);
  EXPECT_EQ(fw_save_rect(0, 20, 4, 4), 5);  // the lowest free slot
}

TEST_F(DrawTest, SavedRectangleComesBack) {
  fw_set_colour(10);
  fw_fill_box(10, 10, 40, 30);
  fw_set_colour(1);
  fw_text(12, 15, "Hi");
  std::vector<uint32_t> before = frame();
  // The rectangle covers framework rows y + 1 to y + height, so y = -1 is needed to include row 0.
  int16_t slot = fw_save_rect(0, -1, 60, 60);  // framework rows 0 to 59
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(fw_draw_state().saved[0].width, 60);
  EXPECT_EQ(fw_draw_state().saved[0].height, 60);
  fw_set_xor(1);  // saved bitmaps copy whatever the mode
  fw_fill_rect0(0, 100, 200, 200);
  EXPECT_NE(frame(), before);
  EXPECT_EQ(fw_restore(0, -1, slot), 0);
  EXPECT_EQ(frame(), before);
  // fw_restore leaves the slot taken, so it can be copied back again; fw_restore_free is the call
  // that also releases it.
  EXPECT_EQ(fw_draw_state().saved[0].in_use, 0);
}

TEST_F(DrawTest, SavedSlotNumbersOutsideTheTable) {
  EXPECT_EQ(fw_restore(0, 0, -1), -1);
  EXPECT_EQ(fw_free_bitmap(-1), -1);
  EXPECT_EQ(fw_restore(0, 0, 16), -1);
  EXPECT_EQ(fw_free_bitmap(16), -1);
  EXPECT_EQ(fw_restore(0, 0, 3), 0);  // free: nothing to copy
  // Unlike fw_restore and fw_free_bitmap, these calls answer 0 even for a number outside the
  // table.
  EXPECT_EQ(fw_restore_free(0, 0, -1), 0);
  EXPECT_EQ(fw_restore_free(0, 0, 16), 0);
  EXPECT_EQ(fw_bitmap_to_clipboard(-1), 0);
  // A zero width or a negative height is refused and takes no slot.
  EXPECT_EQ(fw_save_rect(0, 0, 0, 5), -1);
  EXPECT_EQ(fw_save_rect(0, 0, 5, -1), -1);
}

TEST_F(DrawTest, BitmapToClipboardKeepsTheTextAndFreesTheSlot) {
  fw_set_colour(10);
  fw_fill_box(0, 0, 50, 50);
  plat::clipboard_set_text("kept");
  int16_t slot = fw_save_rect(1, 10, 3, 2);  // framework rows 11 and 12
  ASSERT_EQ(slot, 0);
  EXPECT_EQ(fw_bitmap_to_clipboard(slot), 0);
  // The slot is released by the copy to the clipboard, so the caller must not free or restore it
  // afterwards.
  EXPECT_EQ(fw_draw_state().saved[0].in_use, -1);
  EXPECT_EQ(plat::clipboard_get_text().value_or(""), "kept");
  std::optional<plat::ClipBitmap> bmp = plat::clipboard_get_bitmap();
  ASSERT_TRUE(bmp.has_value());
  EXPECT_EQ(bmp->width, 3);
  EXPECT_EQ(bmp->height, 2);
  for (uint32_t p : bmp->pixels) EXPECT_EQ(p, 0xFF0000u);
}

}  // namespace
