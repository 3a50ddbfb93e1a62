// Member drawing settings and list caches: the member colours and the drawing mask of the
// plan window, stored in table DRAW, and three small caches of the list records that every
// drawn member needs (wall thickness, openings, beam section).
#pragma once

#include <cstdint>

#include "common/tables/draw.h"
#include "common/tables/klist.h"

constexpr int kMdrCacheEntries = 32;

// Entries of the member colours (scr_member_colours).
namespace member_colour {
constexpr int walls = 0;
constexpr int beams = 1;
constexpr int openings = 2;
constexpr int small_beams = 3;
constexpr int slabs = 4;
constexpr int cantilever_beam = 5;   // 5 and 6: the node's first and second
constexpr int cantilever_slab = 7;   // 7 and 8: sides 0 and 1
constexpr int special_load = 9;      // 9 to 12: kinds 0 to 3
constexpr int background = 13;
}  // namespace member_colour

// The default member colours, in entry order.
inline constexpr int16_t kMdrDefaultColours[kMemberColours] = {1, 11, 14, 3, 19, 13, 17, 12, 6, 6, 7, 14, 15, 0};

// Bits of the drawing mask.
namespace draw_bit {
constexpr uint32_t grid = 0x1;
constexpr uint32_t walls = 0x2;
constexpr uint32_t openings = 0x4;
constexpr uint32_t beams = 0x8;
constexpr uint32_t slabs = 0x10;
constexpr uint32_t small_beams = 0x20;
constexpr uint32_t cantilever_beams = 0x40;
constexpr uint32_t cantilever_slabs = 0x80;
constexpr uint32_t special_loads = 0x100;
}  // namespace draw_bit

struct MdrWlistEntry {
  int32_t key;
  int32_t half_thickness;
  int16_t count;  // uses; 0 free
};
struct MdrKlistEntry {
  int32_t key;    // 0 free
  Klist record;
  int16_t count;
};
struct MdrBeamEntry {
  int32_t key;
  int16_t half_width;
  int16_t depth;
  int16_t count;  // uses; 0 free
};

struct MdrCaches {
  MdrWlistEntry wlist[kMdrCacheEntries];
  MdrKlistEntry klist[kMdrCacheEntries];
  MdrBeamEntry glist[kMdrCacheEntries];
};

MdrCaches& mdr_caches();

// Empties the caches; reads record 0 of DRAW into the member colours and the mask, or sets
// the default colours and the mask -1 when the table holds none; the background colour
// becomes entry 13. Returns 0.
int16_t mdr_load_draw_settings(uint32_t* flags);
// Writes record 0 of DRAW with the present colours and mask. Returns 0.
int16_t mdr_save_draw_settings(uint32_t mask);

// The half thickness of the wall of segment cell (x, y, level) from its WLIST entry: at
// least 1 mm (an undefined or missing list gives 1).
int32_t mdr_wlist_cache(const int16_t cell[3]);
// The KLIST record of segment cell (x, y, level) into out; an undefined or missing list
// gives a record without openings. Returns 0.
int16_t mdr_klist_cache(const int16_t cell[3], Klist* out);
// Half width and depth of the beam of segment cell (x, y, level), or of GLIST record n:
// each at least 1 mm. Return 0.
int16_t mdr_beam_section(const int16_t cell[3], int16_t* half_width, int16_t* depth);
int16_t mdr_beam_section_by_no(int32_t n, int16_t* half_width, int16_t* depth);
// Empties the three caches; every list edit calls it so that the next redraw reads the
// lists anew. Returns 0.
int16_t mdr_clear_list_caches();
