// File initialisation of a calculation run and the concrete lists of the member lists.
#include "calculation/driver/calc_init.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/glist.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/mconc.h"
#include "common/tables/slist.h"
#include "common/tables/so_gs.h"
#include "common/tables/wlist.h"

namespace {

constexpr int16_t kErrMemory = 7000;
constexpr uint32_t kKindColumn = 0x1;
constexpr uint32_t kKindWallGirder = 0x2;
constexpr uint32_t kKindGirder = 0x4;
constexpr uint32_t kKindBeam = 0x800;

// Segment, node and panel flag bits the list scanners look at.
constexpr uint32_t kSegWall = 0x1;
constexpr uint32_t kSegBeam = 0x4;
constexpr uint32_t kSegCantileverSlab = 0x8;
constexpr uint32_t kSegLowerSlab = 0x400;
constexpr uint32_t kNodeCantileverBeam = 0x1;
constexpr uint32_t kPanelSlab = 0x1;
constexpr uint32_t kPanelDivided = 0x2;
constexpr uint32_t kPanelLowerSlab = 0x10;
constexpr int kPanelStrips = 5;  // dividing lines (and small beams) a panel record holds

// Writes count zeroed records of one table; false when the block cannot be had.
bool write_zeroed(int16_t id, int32_t count, size_t size) {
  if (count <= 0) return true;
  void* block = iimalloc(static_cast<size_t>(count) * size);
  if (!block) return false;
  wfc_writ(id, 0, count, block);
  iifree(block);
  return true;
}

// Direction and line of the member at (x, y): along x on a line of constant (odd) y.
void member_line(int x, int y, int16_t& dir, int16_t& line) {
  if (y % 2 == 1) {
    dir = 0;
    line = static_cast<int16_t>((y - 1) / 2);
  } else {
    dir = 1;
    line = static_cast<int16_t>((x - 1) / 2);
  }
}

// NAME gets the label's first 10 bytes, NUL-padded: a label of 11 characters is cut.
void put_name(char (&name)[10], const char* label) {
  std::memset(name, 0, sizeof name);
  std::memcpy(name, label, std::min(std::strlen(label), sizeof name));
}

// A load number from the element table is used only inside the table written at the start.
bool load_number_ok(int32_t frd, int32_t count, int x, int y, int z, int piece) {
  if (frd >= 0 && frd < count) return true;
  wfc_logf("load record %d of (%d,%d,%d) piece %d outside the %d records\n", frd, x, y, z, piece, count);
  return false;
}

// Writes a zeroed record of type T with the label and the line of its member as record frd.
template <typename T>
void write_named(int16_t id, int32_t frd, int32_t count, const char* label, int16_t dir, int16_t line, int x, int y,
                 int z, int piece) {
  if (!load_number_ok(frd, count, x, y, z, piece)) return;
  T rec{};
  put_name(rec.NAME, label);
  rec.NAME_DIR = dir;
  rec.NAME_LINE = line;
  wfc_writ(id, frd, 1, &rec);
}

int clamp_count(int n, int most) { return std::clamp(n, 0, most); }

bool element_exists_at(int x, int y, int z) {
  const IdSeg* cell = calc_cell(x, y, z);
  if (!cell || cell->kind != cell_kind::segment) return false;
  return ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z))->P != 0;
}

}  // namespace

int member_label(int x, int y, int z, int piece, char* out) {
  const bool along_x = y % 2 == 1;
  const int line = along_x ? (y - 1) / 2 + 1 : (x - 1) / 2 + 1;
  const int span = along_x ? x / 2 : y / 2;
  std::snprintf(out, kMemberLabelSize, "%c%02d-%02d%c%d", along_x ? 'Y' : 'X', line, span, 'A' + piece, z + 1);
  return 0;
}

int kj_make_records(int x, int y, int z, int32_t elm) {
  const CalcModel& m = calc_model();
  if (!m.elms || elm < 0 || elm >= m.elm_count) return 0;
  const WlElm& el = m.elms[elm];
  int16_t dir = 0, line = 0;
  member_line(x, y, dir, line);
  const int pieces = elm_pieces(&el);
  for (int i = 0; i < pieces; ++i) {
    const ElmPiece& p = el.ELM[i];
    const uint32_t kind = p.P & piece_flag::kind_mask;
    char label[kMemberLabelSize];
    member_label(x, y, z, i, label);
    if (kind == kKindColumn)
      write_named<KwKjc>(F_KW_KJC, p.FRD, m.kicnt.COL_LOADS, label, dir, line, x, y, z, i);
    else if (kind == kKindWallGirder || kind == kKindGirder || kind == kKindBeam)
      write_named<KwKjg>(F_KW_KJG, p.FRD, m.kicnt.GIR_LOADS, label, dir, line, x, y, z, i);
  }
  return 0;
}

int calc_make_member_records() {
  const CalcModel& m = calc_model();
  for (int z = 0; z < calc_nz(); ++z)
    for (int y = 1; y < calc_ny() - 1; ++y)
      for (int x = 1; x < calc_nx() - 1; ++x) {
        if (!element_exists_at(x, y, z)) continue;
        const WlElm& el = *ELMS(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z));
        int16_t dir = 0, line = 0;
        member_line(x, y, dir, line);
        const int pieces = elm_pieces(&el);
        for (int i = 0; i < pieces; ++i) {
          const ElmPiece& p = el.ELM[i];
          char label[kMemberLabelSize];
          member_label(x, y, z, i, label);
          const int entries = clamp_count(p.CGA_N, kWlElmCga);
          for (int j = 0; j < entries; ++j) {
            if (!load_number_ok(p.CGA[j].FRD, m.kicnt.GIR_LOADS, x, y, z, i)) continue;
            KwKjg rec{};
            put_name(rec.NAME, label);  // the label and its NUL
            rec.NAME[9] = static_cast<char>('A' + i);
            rec.NAME_DIR = dir;
            rec.NAME_LINE = line;
            rec.NAME_Z = static_cast<int16_t>(z);
            wfc_writ(F_KW_KJG, p.CGA[j].FRD, 1, &rec);
          }
        }
      }
  return 0;
}

int kj_write_zeroed(int16_t girder, int16_t column, const Kicnt& counts) {
  if (!write_zeroed(girder, counts.GIR_LOADS, sizeof(KwKjg))) {
    wfc_error(kErrMemory, -1, 0, 0);
    wfc_log("ge malloc error\n");
    return -1;
  }
  if (!write_zeroed(column, counts.COL_LOADS, sizeof(KwKjc))) {
    wfc_error(kErrMemory, -1, 0, 0);
    wfc_log("ce malloc error\n");
    return -1;
  }
  return 0;
}

int calc_file_init() {
  wfc_del(F_KW_KJG);
  wfc_del(F_KW_KJC);
  wfc_del(F_KW_MTD);
  if (kj_write_zeroed(F_KW_KJG, F_KW_KJC, calc_model().kicnt) != 0) return -1;
  for (int z = 0; z < calc_nz(); ++z)
    for (int y = 0; y < calc_ny(); ++y)
      for (int x = 0; x < calc_nx(); ++x)
        if (element_exists_at(x, y, z)) kj_make_records(x, y, z, calc_cell(x, y, z)->element);
  calc_make_member_records();
  return 0;
}

namespace {

// Calls match(x, y, cell) for every cell of level z until it answers true.
template <typename F>
int scan_level(int z, F match) {
  for (int y = 0; y < calc_ny(); ++y)
    for (int x = 0; x < calc_nx(); ++x) {
      const IdSeg* cell = calc_cell(x, y, z);
      if (cell && match(*cell)) return 1;
    }
  return 0;
}

bool holds(const int16_t* values, int count, int n) { return std::find(values, values + count, n) != values + count; }

// A material list of `size` bytes: material numbers, the remaining bytes 0.
class MaterialList {
 public:
  MaterialList(uint8_t* list, size_t size, const std::vector<float>& weights)
      : list_(list), size_(size), weights_(weights) {
    std::memset(list_, 0, size_);
  }
  // Appends m unless the list holds m or a material of the same unit weight. Material 0
  // (none) and numbers beyond the concrete master are left out; a full list stays as it is.
  void add(int m) {
    if (m <= 0 || m > static_cast<int>(weights_.size())) return;
    const int byte = m & 0xFF;
    size_t used = 0;
    for (; used < size_ && list_[used] != 0; ++used) {
      const int held = list_[used];
      if (held == byte) return;
      if (held <= static_cast<int>(weights_.size()) && weights_[held - 1] == weights_[m - 1]) return;
    }
    if (used < size_) list_[used] = static_cast<uint8_t>(byte);
  }

 private:
  uint8_t* list_;
  size_t size_;
  const std::vector<float>& weights_;
};

// Reads every record of a table.
template <typename T>
std::vector<T> read_all(int16_t id) {
  std::vector<T> out(static_cast<size_t>(std::max<int32_t>(wfc_rcnt(id), 0)));
  if (!out.empty()) wfc_read(id, 0, static_cast<int32_t>(out.size()), out.data());
  return out;
}

// For every list record of table id: its material list (`size` bytes at list_of) cleared and
// filled with material[z] of each level z from first to n that uses it; all written back.
template <typename T>
void fill_lists(int16_t id, uint8_t* (*list_of)(T&), size_t size, int (*scan)(int, int), int first, int n,
                const std::vector<int>& material, const std::vector<float>& weights) {
  std::vector<T> records = read_all<T>(id);
  for (size_t r = 0; r < records.size(); ++r) {
    MaterialList list(list_of(records[r]), size, weights);
    for (int z = first; z <= n; ++z)
      if (scan(static_cast<int>(r), z)) list.add(material[static_cast<size_t>(z)]);
  }
  if (!records.empty()) wfc_writ(id, 0, static_cast<int32_t>(records.size()), records.data());
}

}  // namespace

int lst_scan_walls(int index, int z) {
  const int n = index + 1;
  return scan_level(z, [n](const IdSeg& c) {
    if (c.kind != cell_kind::segment || !(c.flags & kSegWall)) return false;
    const WSeg* w = calc_cell_wseg(&c);
    return w && w->wall_list == n;
  });
}

int lst_scan_slabs(int index, int z) {
  const int n = index + 1;
  return scan_level(z, [n](const IdSeg& c) {
    if (c.kind == cell_kind::segment) {
      if (c.flags & kSegCantileverSlab) {
        const WSeg* w = calc_cell_wseg(&c);
        if (w && (w->cantilever[0].slab_list == n || w->cantilever[1].slab_list == n)) return true;
      }
      if (c.flags & kSegLowerSlab) {
        const WSeg2* w = calc_cell_wseg2(&c);
        if (w && (w->lower[0].slab_list == n || w->lower[1].slab_list == n)) return true;
      }
    } else if (c.kind == cell_kind::panel) {
      const SSeg* s = calc_cell_sseg(&c);
      if (!s) return false;
      if ((c.flags & (kPanelSlab | kPanelDivided)) && holds(s->strip_slab, clamp_count(s->beam_count, kPanelStrips) + 1, n))
        return true;
      if ((c.flags & kPanelLowerSlab) && s->lower_slab[0] == n) return true;
    }
    return false;
  });
}

int lst_scan_beams(int index, int z) {
  const int n = index + 1;
  return scan_level(z, [n](const IdSeg& c) {
    if (c.kind == cell_kind::segment && (c.flags & kSegBeam)) {
      const WSeg* w = calc_cell_wseg(&c);
      return w && w->beam_list == n;
    }
    if (c.kind == cell_kind::node && (c.flags & kNodeCantileverBeam)) {
      const PSeg* p = calc_cell_pseg(&c);
      return p && (p->cantilever[0].beam_list == n || p->cantilever[1].beam_list == n);
    }
    if (c.kind == cell_kind::panel && (c.flags & kPanelDivided)) {
      const SSeg* s = calc_cell_sseg(&c);
      return s && holds(s->beam_list, clamp_count(s->beam_count, kPanelStrips), n);
    }
    return false;
  });
}

int lst_concrete_use() {
  const int16_t* counts = calc_model().storey_counts;
  const int n = std::max(0, counts[0] + counts[1] + counts[2]);
  const int32_t so_count = wfc_rcnt(F_SO_GS);
  if (so_count < n + 1) {
    calc_progress("SO_GS 無し\n");
    return -1;
  }
  const int32_t wl_count = wfc_rcnt(F_KI_WL);
  if (wl_count < n + 1) {
    calc_progress("KI_WL 無し");
    return -1;
  }
  const int32_t mc_count = wfc_rcnt(F_MCONC);
  if (mc_count < 1) {
    calc_progress("MCONC 無し");
    return -1;
  }
  // The level tables are listed from the top: level z is record count - 1 - z.
  const std::vector<SoGs> so = read_all<SoGs>(F_SO_GS);
  const std::vector<KiWl> wl = read_all<KiWl>(F_KI_WL);
  const std::vector<Mconc> mc = read_all<Mconc>(F_MCONC);
  std::vector<int> slab(static_cast<size_t>(n + 1)), beam(slab.size()), wall(slab.size());
  for (int z = 0; z <= n; ++z) {
    slab[static_cast<size_t>(z)] = so[static_cast<size_t>(so_count - 1 - z)].slab_concrete;
    beam[static_cast<size_t>(z)] = so[static_cast<size_t>(so_count - 1 - z)].beam_concrete;
    wall[static_cast<size_t>(z)] = wl[static_cast<size_t>(wl_count - 1 - z)].concrete;
  }
  std::vector<float> weights;
  for (const Mconc& c : mc) weights.push_back(c.unit_weight);

  wfc_log("----- 壁リスト -----\n");
  fill_lists<WlistRecord>(
      F_WLIST, [](WlistRecord& r) { return r.concretes; }, sizeof(WlistRecord::concretes), lst_scan_walls, 1, n, wall,
      weights);
  wfc_log("----- 床リスト -----\n");
  fill_lists<Slist>(
      F_SLIST, [](Slist& r) { return reinterpret_cast<uint8_t*>(r.concrete); }, sizeof(Slist::concrete), lst_scan_slabs,
      0, n, slab, weights);
  wfc_log("----- 梁リスト -----\n");
  fill_lists<GlistRecord>(
      F_GLIST, [](GlistRecord& r) { return r.concretes; }, sizeof(GlistRecord::concretes), lst_scan_beams, 0, n, beam,
      weights);
  return 0;
}
