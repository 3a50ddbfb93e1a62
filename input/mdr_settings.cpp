// Member drawing settings (table DRAW) and the list caches of the member drawing.
#include "input/mdr_settings.h"

#include <cmath>
#include <cstring>

#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/wlist.h"
#include "input/pld_view.h"
#include "input/scr_screen.h"

namespace {

// Shared by all the lookups below. Keys are list numbers as the segments store them, one above the
// record index. An edited list stays hidden behind its cached values until the caches are emptied.
MdrCaches g_caches;

// Stops at 32767: a wrapped count would turn negative and rank as least used, or come round to 0
// and read as free.
int16_t raised(int16_t count) { return count < INT16_MAX ? static_cast<int16_t>(count + 1) : count; }

// Half of a size in mm, rounded up at .5; never below 1 mm, so every member stays visible.
int32_t half_size(int32_t size) {
  // For example, 125 gives 62.5 + 0.5 = 63 and 120 gives 60; a size of 0 gives 0, raised to 1
  // below.
  int32_t h = static_cast<int32_t>(std::trunc(size / 2.0 + 0.5));
  return h == 0 ? 1 : h;
}

// Record key - 1 of a list table into buffer, zeroed first: a failed read (no list, a number
// beyond the table) then reads as an undefined entry.
template <typename T>
void read_list(int16_t table, int32_t key, T* buffer) {
  std::memset(buffer, 0, sizeof *buffer);
  if (key > 0) wfc_read(table, key - 1, 1, buffer);
}

const WSeg* mdr_settings_segment_of(const int16_t cell[3]) { return pld_segment(cell[0], cell[1], cell[2]); }

int16_t beam_section(int32_t key, int16_t* half_width, int16_t* depth) {
  // The count, not the key, marks an entry as taken, so key 0 (no beam list) is cached like the
  // others.
  for (MdrBeamEntry& e : g_caches.glist)
    if (e.count != 0 && e.key == key) {
      e.count = raised(e.count);
      *half_width = e.half_width;
      *depth = e.depth;
      return 0;
    }
  GlistRecord g;
  read_list(F_GLIST, key, &g);
  int16_t w = g.name[0] ? static_cast<int16_t>(half_size(g.width)) : 1;
  int16_t d = g.name[0] && g.depth != 0 ? g.depth : 1;
  // Nothing is evicted here: once all 32 entries are taken, a further key is read from the table
  // on each call.
  for (MdrBeamEntry& e : g_caches.glist)
    if (e.count == 0) {
      e = MdrBeamEntry{key, w, d, 1};
      break;
    }
  *half_width = w;
  *depth = d;
  return 0;
}

}  // namespace

MdrCaches& mdr_caches() { return g_caches; }

int16_t mdr_clear_list_caches() {
  // All-zero bytes mean free in each of the three caches.
  std::memset(&g_caches, 0, sizeof g_caches);
  return 0;
}

int16_t mdr_load_draw_settings(uint32_t* flags) {
  mdr_clear_list_caches();
  int16_t* colours = scr_member_colours();
  Draw d{};
  if (wfc_rcnt(F_DRAW) >= 1 && wfc_read(F_DRAW, 0, 1, &d) >= 0) {
    std::memcpy(colours, d.colour, sizeof d.colour);
    *flags = d.mask;
  } else {
    std::memcpy(colours, kMdrDefaultColours, sizeof kMdrDefaultColours);
    *flags = 0xFFFFFFFFu;
  }
  // Has to follow the copy above, which fills entry 13.
  pld_state().background = colours[member_colour::background];
  return 0;
}

int16_t mdr_save_draw_settings(uint32_t mask) {
  Draw d{};
  std::memcpy(d.colour, scr_member_colours(), sizeof d.colour);
  d.mask = mask;
  wfc_writ(F_DRAW, 0, 1, &d);
  return 0;
}

int32_t mdr_wlist_cache(const int16_t cell[3]) {
  const WSeg* s = mdr_settings_segment_of(cell);
  const int32_t key = s ? s->wall_list : 0;
  for (MdrWlistEntry& e : g_caches.wlist)
    if (e.count != 0 && e.key == key) {
      e.count = raised(e.count);
      return e.half_thickness;
    }
  WlistRecord w;
  read_list(F_WLIST, key, &w);
  const int32_t t = w.name[0] ? half_size(w.thickness) : 1;
  for (MdrWlistEntry& e : g_caches.wlist)
    if (e.count == 0) {
      e = MdrWlistEntry{key, t, 1};
      break;
    }
  return t;
}

int16_t mdr_klist_cache(const int16_t cell[3], Klist* out) {
  const WSeg* s = mdr_settings_segment_of(cell);
  const int32_t key = s ? s->opening_list : 0;
  for (MdrKlistEntry& e : g_caches.klist)
    if (e.key != 0 && e.key == key) {
      e.count = raised(e.count);
      *out = e.record;
      return 0;
    }
  read_list(F_KLIST, key, out);
  // The count is what marks a record as having no openings, so it is cleared when the name is
  // empty.
  if (!out->name[0]) out->count = 0;
  MdrKlistEntry* slot = nullptr;
  for (MdrKlistEntry& e : g_caches.klist)
    if (e.key == 0) {
      slot = &e;
      break;
    }
  if (!slot) {
    // Full: the least-used entry goes, the lowest-numbered on a tie.
    slot = &g_caches.klist[0];
    for (MdrKlistEntry& e : g_caches.klist)
      if (e.count < slot->count) slot = &e;
    slot->count = 0;
  }
  // A new entry starts with count 0 and counts later hits only. Key 0 leaves the slot free, so a
  // segment without a list gets the zeroed record afresh each time.
  slot->key = key;
  slot->record = *out;
  return 0;
}

int16_t mdr_beam_section(const int16_t cell[3], int16_t* half_width, int16_t* depth) {
  const WSeg* s = mdr_settings_segment_of(cell);
  return beam_section(s ? s->beam_list : 0, half_width, depth);
}

// n counts from 0 and keys from 1: n = 4 becomes key 5, which read_list turns back into record 4.
// Both beam lookups thus share the same cache entries.
int16_t mdr_beam_section_by_no(int32_t n, int16_t* half_width, int16_t* depth) {
  return beam_section(n + 1, half_width, depth);
}
