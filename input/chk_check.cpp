// Input data check: every list or master the plan names must exist, a few settings are
// tested, and the geometric groups look at slab regions, overlaps, special loads and the
// building's shape. Each finding is a CHKRSL record; severity 2 is an error and is counted.
#include "input/chk_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <string>
#include <vector>

#include "calculation/driver/geometry/geo_plane.h"
#include "common/framework/fw_launch.h"
#include "common/framework/fw_memory.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/fnd_references.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ctlst.h"
#include "common/tables/gdlist.h"
#include "common/tables/ghan.h"
#include "common/tables/glist.h"
#include "common/tables/cski.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_wl.h"
#include "common/tables/klist.h"
#include "common/tables/kw_warn.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/s_s.h"
#include "common/tables/so_gs.h"
#include "common/tables/webase.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wind.h"
#include "common/tables/wl_sqar.h"
#include "input/pld_view.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"

namespace {

ChkState g_chk;
KwWarn g_warn;

constexpr int kListCapacity = 400;  // list records a list table holds
constexpr int kNameBytes = 9;
constexpr int kKeptMax = 64;        // recognition findings kept over a run
constexpr int kPolygonPoints = 64;
constexpr uint32_t kRecognitionBits = 0x3;
constexpr uint32_t kNodeMerged = 0xF0000000u;  // a node merged toward a neighbour
constexpr double kDegrees = 57.29577951308232;
constexpr float kStrengthLow = 1800, kStrengthHigh = 2700;  // stored Fc × 100
constexpr float kStirrupLimit = 1.20009f;

namespace sev {
constexpr uint8_t light = 1, heavy = 2, scope = 3;
}
namespace cat {
constexpr uint8_t other = 0, wall = 1, opening = 2, beam = 3, small_beam = 4, slab = 5, special = 6, slab_bar = 7,
                  cantilever_special = 10, shape = 11, concrete = 12;
}

const Rcnt& grid() { return ses_model().rcnt; }

// ---- plan grid access ----

const IdSeg* cell(int x, int y, int z) { return pld_cell(x, y, z); }
uint32_t flags(int x, int y, int z) {
  const IdSeg* c = cell(x, y, z);
  return c ? c->flags : 0;
}
bool merged_away(int x, int y, int z) { return (flags(x, y, z) & segment_flag::merged_away) != 0; }
bool node_merged(int x, int y, int z) { return (flags(x, y, z) & kNodeMerged) != 0; }
bool carrying(uint32_t f) { return (f & (segment_flag::wall | segment_flag::beam)) != 0; }
const PSeg* node_record(int x, int y, int z) { return pld_node(x, y, z); }
const WSeg* segment_record(int x, int y, int z) { return pld_segment(x, y, z); }
const SSeg* panel_record(int x, int y, int z) { return pld_panel(x, y, z); }

const CantileverBeamSlot* cantilever_slot(const PSeg* n, int s) {
  return n ? reinterpret_cast<const CantileverBeamSlot*>(reinterpret_cast<const char*>(n) + 16 + 32 * s) : nullptr;
}
static_assert(sizeof(CantileverBeamSlot) == 32);

// Calls f(x, y, level) for every interior cell of the given kinds: levels from 0 up, y, x.
template <typename F>
void each_cell(uint8_t kinds, F f) {
  const Rcnt& r = grid();
  for (int z = 0; z < r.levels; ++z)
    for (int y = 1; y <= r.cells_y - 2; ++y)
      for (int x = 1; x <= r.cells_x - 2; ++x)
        if (ses_cell_kind(x, y) & kinds) f(x, y, z);
}

// The name of a margin cell's line or level, trailing blanks removed.
std::string margin_name(int x, int y, int z) {
  const SesModel& m = ses_model();
  const IdSeg* c = cell(x, y, z);
  if (!c || !m.names || c->record < 0 || c->record >= m.rcnt.name_count) return "";
  std::string s(m.names[c->record].name, strnlen(m.names[c->record].name, sizeof(ASeg::name)));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Position numbers and location text of a cell; false for a cell of no known kind.
bool locate(int x, int y, int z, ChkrslRecord& r) {
  const std::string level = margin_name(0, 0, z);
  const bool ox = x & 1, oy = y & 1;
  if (x < 0 || y < 0 || z < 0 || x >= grid().cells_x || y >= grid().cells_y || z >= grid().levels) return false;
  std::string text;
  if (ox == oy) {  // a node or a panel
    r.x_no = static_cast<int16_t>(ox ? (x + 1) / 2 : x / 2);
    r.y_no = static_cast<int16_t>(oy ? (y + 1) / 2 : y / 2);
    text = plat::sformat("%s階,X方向%d,Y方向%d", level.c_str(), r.x_no, r.y_no);
  } else if (oy) {
    r.x_no = static_cast<int16_t>(x / 2);
    r.y_no = static_cast<int16_t>((y + 1) / 2);
    const std::string line = plat::sformat("X方向%s", margin_name(0, y, 0).c_str());
    text = plat::sformat("%s階,%s通り,%d番目", level.c_str(), line.c_str(), x / 2);
  } else {
    r.x_no = static_cast<int16_t>((x + 1) / 2);
    r.y_no = static_cast<int16_t>(y / 2);
    const std::string line = plat::sformat("Y方向%s", margin_name(x, 0, 0).c_str());
    text = plat::sformat("%s階,%s通り,%d番目", level.c_str(), line.c_str(), y / 2);
  }
  r.level = static_cast<int16_t>(z);
  text = plat::sjis_cut(text, sizeof r.location - 1);
  std::memcpy(r.location, text.data(), text.size());
  return true;
}

int16_t add(int16_t code, int x, int y, int z, uint8_t severity, int32_t number, uint8_t category, float value = 0) {
  const int16_t at[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  return chk_add_result(code, at, severity, static_cast<int16_t>(number - 1), value, category);
}
int16_t add_unplaced(int16_t code, uint8_t severity, int32_t number, uint8_t category) {
  return chk_add_result(code, nullptr, severity, static_cast<int16_t>(number - 1), 0, category);
}

// ---- list tables ----

// The names of a list table's records (at most its capacity); a number names an existing
// record when it lies within them and the name is not empty.
struct ListNames {
  int16_t table;
  std::vector<char> names;
  int32_t count = 0;
  bool load(int16_t id) {
    table = id;
    std::fill(names.begin(), names.end(), 0);
    count = std::min(std::max(wfc_rcnt(id), 0), kListCapacity);
    wfc_names(id, names.data(), kListCapacity);
    return true;
  }
  bool exists(int32_t number) const {
    return number >= 1 && number <= count && names[static_cast<size_t>(number - 1) * kNameBytes] != 0;
  }
};

// Record number − 1 of a table whose records are T; false when it cannot be read whole.
template <typename T>
bool read_record(int16_t table, int32_t number, T& out) {
  out = T{};
  if (number < 1 || wfc_rsize(table) != static_cast<int32_t>(sizeof(T)) || number > wfc_rcnt(table)) return false;
  return wfc_read(table, number - 1, 1, &out) >= 0;
}


// A list number that must name a record: the finding when it does not.
int16_t require(const ListNames& l, int32_t number, int16_t code, int x, int y, int z, uint8_t category) {
  if (l.exists(number)) return 0;
  return add(code, x, y, z, sev::heavy, number, category);
}

int16_t lists_walls(ListNames& l) {
  int16_t e = 0;
  l.load(F_WLIST);
  each_cell(cell_kind::segment, [&](int x, int y, int z) {
    if (z == 0 || !(flags(x, y, z) & segment_flag::wall) || merged_away(x, y, z)) return;
    if (const WSeg* s = segment_record(x, y, z)) e += require(l, s->wall_list, 1, x, y, z, cat::wall);
  });
  return e;
}

int16_t lists_beams(ListNames& l) {
  int16_t e = 0;
  l.load(F_GLIST);
  each_cell(cell_kind::node | cell_kind::segment | cell_kind::panel, [&](int x, int y, int z) {
    const uint32_t f = flags(x, y, z);
    const uint8_t kind = ses_cell_kind(x, y);
    if (kind == cell_kind::node) {
      if (!(f & node_flag::cantilever_beam) || node_merged(x, y, z)) return;
      const PSeg* n = node_record(x, y, z);
      for (int s = 0; s < 2 && n; ++s) {
        const int32_t number = cantilever_slot(n, s)->beam_list;
        if (number == 0) continue;  // a node may use one slot of the two
        if (!l.exists(number)) {
          e += add(static_cast<int16_t>(s == 0 ? 12 : 14), x, y, z, sev::heavy, number, cat::beam);
          continue;
        }
        GlistRecord g;
        if (read_record(F_GLIST, number, g) && g.kind == 2)
          e += add(static_cast<int16_t>(s == 0 ? 65 : 66), x, y, z, sev::heavy, number, cat::beam);
      }
    } else if (kind == cell_kind::segment) {
      if (!(f & segment_flag::beam) || merged_away(x, y, z)) return;
      if (const WSeg* s = segment_record(x, y, z)) e += require(l, s->beam_list, 9, x, y, z, cat::beam);
    } else {
      if (!(f & panel_flag::small_beams)) return;
      const SSeg* p = panel_record(x, y, z);
      if (!p) return;
      const int beams = std::clamp<int>(p->beam_count, 0, 5);
      for (int k = 0; k < beams; ++k) {
        const int32_t number = p->beam_list[k];
        if (p->spacing[k] <= 0) e += add(13, x, y, z, sev::heavy, number, cat::small_beam);
        if (!l.exists(number)) {
          e += add(11, x, y, z, sev::heavy, number, cat::small_beam);
          continue;
        }
        GlistRecord g;
        if (read_record(F_GLIST, number, g) && g.kind != 3) e += add(85, x, y, z, sev::light, number, cat::small_beam);
      }
    }
  });
  return e;
}

int16_t lists_slabs(ListNames& l) {
  int16_t e = 0;
  l.load(F_SLIST);
  each_cell(cell_kind::segment | cell_kind::panel, [&](int x, int y, int z) {
    const uint32_t f = flags(x, y, z);
    if (ses_cell_kind(x, y) == cell_kind::segment) {
      if (!(f & segment_flag::cantilever_slab) || merged_away(x, y, z)) return;
      const WSeg* s = segment_record(x, y, z);
      for (int side = 0; side < 2 && s; ++side) {
        const int32_t number = s->cantilever[side].slab_list;
        if (number == 0) continue;  // a segment may use one side of the two
        e += require(l, number, static_cast<int16_t>(side == 0 ? 8 : 10), x, y, z, cat::slab);
      }
    } else {
      if (!(f & panel_flag::slab)) return;
      const SSeg* p = panel_record(x, y, z);
      if (!p) return;
      const int strips = std::clamp<int>(p->beam_count, 0, 5) + 1;
      for (int k = 0; k < strips; ++k) e += require(l, p->strip_slab[k], 7, x, y, z, cat::slab);
    }
  });
  return e;
}

int16_t lists_openings(ListNames& l) {
  int16_t e = 0;
  l.load(F_KLIST);
  each_cell(cell_kind::segment, [&](int x, int y, int z) {
    if (!(flags(x, y, z) & segment_flag::opening) || merged_away(x, y, z)) return;
    const WSeg* s = segment_record(x, y, z);
    if (!s) return;
    if (!l.exists(s->opening_list)) {
      e += add(3, x, y, z, sev::heavy, s->opening_list, cat::opening);
      return;
    }
    Klist k;
    if (!read_record(F_KLIST, s->opening_list, k)) return;
    const int openings = std::clamp<int>(k.count, 0, kKlistOpenings);
    for (int i = 0; i < openings; ++i)
      if (static_cast<int32_t>(k.openings[i].width) * k.openings[i].height == 0)
        e += add(5, x, y, z, sev::light, s->opening_list, cat::opening);
  });
  return e;
}

int16_t lists_special(ListNames& l, int a) {
  static constexpr int16_t kCodes[4] = {15, 16, 18, 20};
  int16_t e = 0;
  l.load(F_TLIST);
  each_cell(cell_kind::segment, [&](int x, int y, int z) {
    if (!(flags(x, y, z) & (segment_flag::special_load << a)) || merged_away(x, y, z)) return;
    if (const WSeg* s = segment_record(x, y, z))
      e += require(l, s->special_load[a] & 0xFFFF, kCodes[a], x, y, z, cat::special);
  });
  return e;
}

int16_t lists_cantilever_special(ListNames& l, int a) {
  int16_t e = 0;
  l.load(F_CTLST);
  each_cell(cell_kind::node, [&](int x, int y, int z) {
    if (!(flags(x, y, z) & (0x10u << a)) || node_merged(x, y, z)) return;
    if (const PSeg* n = node_record(x, y, z))
      e += require(l, n->special_list[a], static_cast<int16_t>(21 + a), x, y, z, cat::cantilever_special);
  });
  return e;
}

int16_t lists_slab_bars(ListNames& l) {
  int16_t e = 0;
  l.load(F_SLKL);
  each_cell(cell_kind::segment, [&](int x, int y, int z) {
    if (merged_away(x, y, z)) return;
    const WSeg* s = segment_record(x, y, z);
    if (s && s->slab_bar != 0) e += require(l, s->slab_bar, 27, x, y, z, cat::slab_bar);
  });
  return e;
}

// ---- floor shape ----

struct Border {
  int count = 0;
  bool overflow = false;
};

void add_vertex(Border& b, int x, int y, int z, int16_t owner[3]) {
  const PSeg* n = node_record(x, y, z);
  if (b.count < kPolygonPoints) {
    g_chk.polygon[b.count][0] = n ? n->x : 0;
    g_chk.polygon[b.count][1] = n ? n->y : 0;
    ++b.count;
  } else if (!b.overflow) {
    b.overflow = true;
    chk_add_result(63, owner, sev::heavy, 0, 0, cat::other);
  }
}

int16_t walk_region(int x, int y, int x2, int y2, int z) {
  int16_t e = 0;
  int16_t owner[3] = {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)};
  Border b;
  add_vertex(b, x - 1, y - 1, z, owner);
  // One border segment and the node after it.
  auto step = [&](int sx, int sy, int nx, int ny) {
    if (merged_away(sx, sy, z)) return;
    add_vertex(b, nx, ny, z, owner);
    if (!carrying(flags(sx, sy, z))) e += add(61, sx, sy, z, sev::heavy, 0, cat::other);
  };
  for (int i = x; i <= x2; i += 2) step(i, y - 1, i + 1, y - 1);
  for (int j = y; j <= y2; j += 2) step(x2 + 1, j, x2 + 1, j + 1);
  for (int i = x2; i >= x; i -= 2) step(i, y2 + 1, i - 1, y2 + 1);
  for (int j = y2; j >= y; j -= 2) step(x - 1, j, x - 1, j - 1);
  e += b.overflow ? 1 : 0;
  if (!b.overflow && !(geo_poly_area(b.count, g_chk.polygon) > 0)) add(54, x, y, z, sev::light, 0, cat::other);
  if (x2 != x || y2 != y) {
    for (int j = y; j <= y2; ++j)
      for (int i = x; i <= x2; ++i)
        if (ses_cell_kind(i, j) == cell_kind::segment && !merged_away(i, j, z) && carrying(flags(i, j, z)))
          return e + add(62, i, j, z, sev::heavy, 0, cat::other);
  }
  return e;
}

// ---- building shape ----

struct ShapePass {
  int16_t above, below;  // codes of an angle above 15 degrees and of one not above
  int slot;
  double largest = 0;
  bool steep = false;
  int16_t errors = 0;
  void angle(double degrees, int x, int y, int z) {
    if (static_cast<int>(degrees) == 0) return;  // whole degrees 0
    largest = std::max(largest, degrees);
    const bool over = degrees > 15;
    steep = steep || over;
    errors += add(over ? above : below, x, y, z, over ? sev::scope : sev::light, 0, cat::shape, static_cast<float>(degrees));
  }
  void finish() {
    if (steep) chk_set_warning(slot, static_cast<float>(largest));
  }
};

// Both ends of a segment: (x ± 1, y) for a segment on odd y, else (x, y ± 1).
bool segment_ends(int x, int y, int z, const PSeg*& a, const PSeg*& b) {
  if (y & 1) {
    a = node_record(x - 1, y, z), b = node_record(x + 1, y, z);
  } else {
    a = node_record(x, y - 1, z), b = node_record(x, y + 1, z);
  }
  return a && b;
}

}  // namespace

ChkState& chk_state() { return g_chk; }

void chk_reset_state() {
  iifree(g_chk.polygon);
  g_chk = ChkState{};
}

namespace {
// Appends a finding record; a cell gives its position and location text, else the finding has
// no position and keeps the location text given (a storey row's name, or none).
int16_t put_result(int16_t code, const int16_t* at, uint8_t severity, int16_t number0, float value, uint8_t category,
                   const std::string& location) {
  ChkrslRecord r{};
  r.code = code;
  r.severity = severity;
  r.category = category;
  r.number = static_cast<int16_t>(number0 + 1);
  r.value = value;
  std::memcpy(r.group, g_chk.group, sizeof r.group);
  if (at && !locate(at[0], at[1], at[2], r)) {
    wfc_log("位置不正\n");
    return -1;
  }
  if (!at) {
    const std::string text = plat::sjis_cut(location, sizeof r.location - 1);
    std::memcpy(r.location, text.data(), text.size());
  }
  const int32_t position = code == 0 ? 0 : g_chk.position;
  wfc_writ(F_CHKRSL, position, 1, &r);
  g_chk.position = position + 1;
  ++g_chk.count;
  return severity == sev::heavy ? 1 : 0;
}
}  // namespace

int16_t chk_add_result(int16_t code, const int16_t* at, uint8_t severity, int16_t number0, float value,
                       uint8_t category) {
  return put_result(code, at, severity, number0, value, category, std::string());
}

void chk_set_warning(int slot, float value) {
  if (slot < 0 || slot >= kWarnSlots) return;
  g_warn.flag[slot] = 1;
  g_warn.value[slot] = value;
}

namespace {

// ---- foundation references ----

// A foundation reference that names no list, or a list of another kind, with the group and
// list in its location, and the same line in the run log. The foundation step leaves such a
// reference out: a load-concentration list whose footing or pile list is missing loses the
// footing or the piles of its point, and its load is carried by nothing (a heavy finding, an
// error as a member without its list is); a pile group or a foundation girder that names no
// list only loses that reference (a light one).
int16_t lists_foundations() {
  int16_t e = 0;
  for (const FndReference& f : fnd_bad_references()) {
    const bool drops_point = f.code == kChkFootingListMissing || f.code == kChkPileListMissing;
    e += put_result(f.code, nullptr, drops_point ? sev::heavy : sev::light, static_cast<int16_t>(f.number - 1), 0,
                    cat::other, f.where);
    wfc_logf("%s: %s\n", f.where.c_str(), chkrsl_message(f.code));
  }
  return e;
}

}  // namespace

int16_t chk_group_lists() {
  ListNames l;
  try {
    l.names.assign(static_cast<size_t>(kListCapacity) * kNameBytes, 0);
  } catch (const std::bad_alloc&) {
    ses_report_error("buf malloc error");
    return -1;
  }
  int16_t e = lists_walls(l);
  e += lists_beams(l);
  e += lists_slabs(l);
  e += lists_openings(l);
  for (int a = 0; a < 4; ++a) e += lists_special(l, a);
  for (int a = 0; a < 2; ++a) e += lists_cantilever_special(l, a);
  e += lists_slab_bars(l);
  e += lists_foundations();
  return e;
}

int16_t chk_group_transfer() {
  int16_t e = 0;
  const Rcnt& r = grid();
  for (int z = r.levels - 1; z >= 1; --z)
    for (int y = 1; y <= r.cells_y - 2; ++y)
      for (int x = 1; x <= r.cells_x - 2; ++x) {
        if (ses_cell_kind(x, y) != cell_kind::segment) continue;
        if (!(flags(x, y, z) & segment_flag::wall) || merged_away(x, y, z) || carrying(flags(x, y, z - 1))) continue;
        const WSeg* s = segment_record(x, y, z);
        e += add(60, x, y, z, sev::light, s ? s->wall_list : 0, cat::wall);
      }
  return e;
}

// Settings that the calculation divides by, or whose formula has no value outside a range: a
// zero there (a record never entered reads as zeros) would give a non-finite or a silently
// zero result, so it is an error that keeps the calculation from starting.
namespace {
int16_t chk_settings_domains() {
  int16_t e = 0;
  auto refuse = [&](bool bad, int16_t code) {
    if (bad) e += add_unplaced(code, sev::heavy, 0, cat::other);
  };
  JisK j;
  read_record(F_JIS_K, 1, j);
  refuse(!(j.soil_tc > 0.0f), 86);
  refuse(!(j.zone_z > 0.0f), 87);
  refuse(!(j.co[0] > 0.0f) || !(j.co[1] > 0.0f), 88);
  refuse(j.terrain < 1 || j.terrain > 4, 84);
  // The natural period of a direction without an entered one is 0.02 times a height: that of
  // the period when given, else the building's. A building of no height would have T = 0 and
  // Ai = 1 at every storey, seismic forces too small with nothing to show it.
  const bool computed_period = j.period[0] == 0.0f || j.period[1] == 0.0f;
  refuse(computed_period && (j.period_height > 0 ? j.period_height : j.height) <= 0, 76);
  Cski c;
  read_record(F_CSKI, 1, c);
  refuse(!(c.shear_factor[0][0] > 0.0f) || !(c.shear_factor[0][1] > 0.0f), 89);
  return e;
}

// The wind force of a storey is q Cf A with the wind-receiving area the engineer entered: a
// direction whose every storey above ground has none gets no wind force at all, which the
// engineer is told of, although the calculation may go on.
void chk_wind_areas() {
  const Wkibo& k = ses_model().project;
  const std::vector<Wind> wind = wfc_read_all<Wind>(F_WIND);
  // A storey without a record has no area either.
  const size_t storeys = static_cast<size_t>(std::max(k.above + k.penthouse, 0));
  if (storeys == 0) return;
  for (int d = 0; d < 2; ++d) {
    bool none = true;
    for (size_t i = 0; i < storeys && i < wind.size(); ++i) none = none && !(wind[i].area[d] > 0.0f);
    if (none) add_unplaced(static_cast<int16_t>(77 + d), sev::light, 0, cat::other);
  }
}
}  // namespace

namespace {

// A master's name (blank- or NUL-padded) without its padding.
std::string master_name(const void* name, size_t n) {
  std::string t(static_cast<const char*>(name), strnlen(static_cast<const char*>(name), n));
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// The differing values of a master, "value→rule" each: the finding's location names the master
// with as many of them as it holds whole (and 他 for the rest), the run log with all of them.
struct OffRule {
  std::vector<std::string> items;
  void add(const char* what, double stored, double rule, const char* format) {
    // Within the last printed digit the values agree.
    const double tolerance = std::max(1e-3, 5e-4 * std::fabs(rule));
    if (std::fabs(stored - rule) <= tolerance) return;
    items.push_back(std::string(what) + " " + plat::sformat(format, stored) + "→" + plat::sformat(format, rule));
  }
  void put(int16_t code, int32_t number, const std::string& name) {
    if (items.empty()) return;
    constexpr size_t kRoom = kChkrslLocation - 1, kMore = 3;  // " 他"
    std::string location = name, line = name;
    size_t shown = 0;
    for (size_t i = 0; i < items.size(); ++i) {
      const std::string next = (i == 0 ? " " : ", ") + items[i];
      line += next;
      const size_t room = i + 1 == items.size() ? kRoom : kRoom - kMore;
      if (shown == i && location.size() + next.size() <= room) {
        location += next;
        ++shown;
      }
    }
    if (shown < items.size()) location += " 他";
    put_result(code, nullptr, sev::light, static_cast<int16_t>(number - 1), 0, cat::concrete, location);
    wfc_logf("%s: %s\n", line.c_str(), chkrsl_message(code));
  }
};

// Each defined concrete and steel master whose values differ from those its kind and
// strength give (one made before the forms derived them, or one whose derived value the
// engineer typed over): a light finding naming the master with each value it holds and the
// rule's. The unit weight of the rule is checked against the kind; the moduli against the
// unit weight the master holds, as the form derives them from a typed one.
void masters_off_rule() {
  constexpr double kStored = 100;  // the masters hold 100 times the values their forms show
  const std::vector<Mconc> concretes = wfc_read_all<Mconc>(F_MCONC);
  for (size_t i = 0; i < concretes.size(); ++i) {
    const Mconc& c = concretes[i];
    if (c.name[0] == 0) continue;
    const double fc = c.strength / kStored;
    const MconcRule r = mconc_rule(c.kind, fc, c.unit_weight);
    const MconcRule moduli = mconc_rule(0, r.fc, c.unit_weight);
    OffRule off;
    off.add("Fc", fc, r.fc, "%.1f");
    off.add("γ", c.unit_weight, r.unit_weight, "%.1f");
    off.add("E", c.young / kStored, moduli.values[0], "%.3f");
    off.add("G", c.shear / kStored, moduli.values[1], "%.3f");
    const char* names[8] = {"fc長期", "fc短期", "fs長期", "fs短期", "付着上端長期", "付着長期", "付着上端短期", "付着短期"};
    const float* stored = &c.compression_long;
    for (int k = 0; k < 8; ++k) off.add(names[k], stored[k] / kStored, r.values[2 + k], k < 2 ? "%.2f" : "%.3f");
    off.put(kChkConcreteOffRule, static_cast<int32_t>(i + 1), master_name(c.name, sizeof c.name));
  }
  const std::vector<Mtetsu> steels = wfc_read_all<Mtetsu>(F_MTETSU);
  for (size_t i = 0; i < steels.size(); ++i) {
    const Mtetsu& t = steels[i];
    if (t.name[0] == 0) continue;
    const int32_t f = t.ft_short / static_cast<int32_t>(kStored);
    const MtetsuRule r = mtetsu_rule(f, mtetsu_round_bar(t.name));
    OffRule off;
    off.add("長期圧縮", t.stress12 / kStored, r.compression_long, "%.0f");
    off.add("長期引張", t.ft_long / kStored, r.tension_long, "%.0f");
    off.add("長期せん断補強", t.stress24 / kStored, r.shear_long, "%.0f");
    off.add("短期せん断補強", t.stress28 / kStored, r.shear_short, "%.0f");
    off.put(kChkSteelOffRule, static_cast<int32_t>(i + 1), master_name(t.name, sizeof t.name));
  }
}
static_assert(offsetof(Mconc, bond_short) - offsetof(Mconc, compression_long) == 7 * sizeof(float));

}  // namespace

int16_t chk_group_input() {
  int16_t e = 0;
  const std::vector<Mconc> masters = wfc_read_all<Mconc>(F_MCONC);
  // A concrete number that names no master is an error; a master's strength outside the
  // usual range is a warning.
  auto concrete = [&](int32_t number, int16_t code) {
    if (number <= 0 || number > static_cast<int32_t>(masters.size()) || masters[static_cast<size_t>(number - 1)].name[0] == 0) {
      e += add_unplaced(code, sev::heavy, number, cat::concrete);
      return;
    }
    const float fc = masters[static_cast<size_t>(number - 1)].strength;
    if (fc < kStrengthLow || fc > kStrengthHigh) chk_set_warning(5, 0);
  };
  for (const KiWl& k : wfc_read_all<KiWl>(F_KI_WL)) concrete(k.concrete, 31);
  for (const SoGs& s : wfc_read_all<SoGs>(F_SO_GS)) {
    concrete(s.beam_concrete, 32);
    concrete(s.slab_concrete, 32);
  }
  const std::vector<Wkouzsn> hangs = wfc_read_all<Wkouzsn>(F_WKOUZSN);
  // A row's finding names its level, so that the rows can be told apart on the list.
  for (size_t i = 0; i + 1 < hangs.size(); ++i)
    if (hangs[i].hang_x == 0 || hangs[i].hang_y == 0) {
      std::string level(hangs[i].level_name, strnlen(hangs[i].level_name, sizeof hangs[i].level_name));
      while (!level.empty() && level.back() == ' ') level.pop_back();
      e += put_result(55, nullptr, sev::light, -1, 0, cat::other, level + "階");
    }
  Ghan g;
  if (read_record(F_GHAN, 1, g) && (g.stirrup_upper[0] > kStirrupLimit || g.stirrup_upper[1] > kStirrupLimit))
    e += add_unplaced(37, sev::light, 0, cat::other);
  Webase w;
  read_record(F_WEBASE, 1, w);
  const Wkibo& k = ses_model().project;
  if (w.above != k.above || w.basement != k.basement || w.penthouse != k.penthouse) {
    e += add_unplaced(56, sev::light, 0, cat::other);
    chk_set_warning(0, 0);
  }
  JisK j;
  read_record(F_JIS_K, 1, j);
  chk_set_warning(j.col_run_sw == 1 ? 6 : 7, 0);
  e += chk_settings_domains();
  chk_wind_areas();
  for (const SS& s : wfc_read_all<SS>(F_S_S))
    if (s.computed == 0) chk_set_warning(1, 0);
  masters_off_rule();
  return e;
}

int16_t chk_group_member_settings() {
  Ghan g;
  if (!read_record(F_GHAN, 1, g) || g.section_lists != 1) return 0;
  const std::vector<WlSqar> settings = wfc_read_all<WlSqar>(F_WL_SQAR);
  if (settings.empty()) return 0;
  const Rcnt& r = grid();
  int16_t e = 0;
  auto visit = [&](int x, int y, int z) {
    const IdSeg* c = cell(x, y, z);
    if (!c || (c->flags & segment_flag::merged_away)) return;
    if (c->element < 0 || c->element >= static_cast<int32_t>(settings.size())) return;
    const WlSqar& w = settings[static_cast<size_t>(c->element)];
    const int items = std::clamp<int>(w.count, 0, kWlSqarItems);
    for (int i = 0; i < items; ++i) {
      const int32_t number = w.item[i].beam_section;
      if (number == 0) continue;
      Gdlist gd;
      if (!read_record(F_GDLIST, number, gd)) continue;
      if (r.levels - gd.level != z) e += add(50, x, y, z, sev::light, number, cat::other);
      if (c->flags & segment_flag::beam) {
        const WSeg* s = segment_record(x, y, z);
        if (s && gd.beam_list != s->beam_list) e += add(51, x, y, z, sev::light, number, cat::other);
      } else {
        e += add(52, x, y, z, sev::light, number, cat::other);
      }
    }
  };
  for (int z = 0; z < r.levels; ++z)
    for (int y = 1; y <= r.cells_y - 2; y += 2)
      for (int x = 2; x <= r.cells_x - 2; x += 2) visit(x, y, z);
  for (int z = 0; z < r.levels; ++z)
    for (int x = 1; x <= r.cells_x - 2; x += 2)
      for (int y = 2; y <= r.cells_y - 2; y += 2) visit(x, y, z);
  return e;
}

int16_t chk_group_floor_shape() {
  if (!g_chk.polygon) g_chk.polygon = static_cast<double(*)[2]>(iimalloc(sizeof(double) * 2 * kPolygonPoints));
  if (!g_chk.polygon) return 0;
  int16_t e = 0;
  const Rcnt& r = grid();
  each_cell(cell_kind::panel, [&](int x, int y, int z) {
    if (!(flags(x, y, z) & (panel_flag::slab | panel_flag::small_beams))) return;
    const SSeg* p = panel_record(x, y, z);
    if (!p) return;
    const int x2 = p->ref_x_index, y2 = p->ref_y_index;
    // A far corner off the grid, below its owner or not a panel cannot be walked.
    if (x2 < x || y2 < y || x2 > r.cells_x - 2 || y2 > r.cells_y - 2 || (x2 & 1) || (y2 & 1)) {
      e += add(61, x, y, z, sev::heavy, 0, cat::other);
      return;
    }
    e += walk_region(x, y, x2, y2, z);
  });
  return e;
}

int16_t chk_group_overlap() {
  int16_t e = 0;
  const Rcnt& r = grid();
  each_cell(cell_kind::node | cell_kind::segment, [&](int x, int y, int z) {
    const uint32_t f = flags(x, y, z);
    if (ses_cell_kind(x, y) == cell_kind::node) {
      if (!(f & node_flag::cantilever_beam) || node_merged(x, y, z)) return;
      const PSeg* n = node_record(x, y, z);
      for (int s = 0; s < 2 && n; ++s) {
        const CantileverBeamSlot& b = *cantilever_slot(n, s);
        if (b.beam_list == 0) continue;
        static constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const int d = b.quadrant & 3;
        int sx = x + kStep[d][0], sy = y + kStep[d][1];
        if (merged_away(sx, sy, z)) sx = x + 3 * kStep[d][0], sy = y + 3 * kStep[d][1];
        if (b.panel_a != 0)
          sx += b.panel_a > 0 ? 1 : -1;
        else if (b.panel_b != 0)
          sy += b.panel_b > 0 ? 1 : -1;
        uint32_t hit = segment_flag::wall | segment_flag::beam;
        if (b.panel_a != 0 || b.panel_b != 0) hit |= segment_flag::opening;
        if (flags(sx, sy, z) & hit) e += add(static_cast<int16_t>(35 + s), x, y, z, sev::light, b.beam_list, cat::beam);
      }
      return;
    }
    if (!(f & segment_flag::cantilever_slab) || merged_away(x, y, z)) return;
    const WSeg* w = segment_record(x, y, z);
    const int nx = (y & 1) ? x - 1 : x, ny = (y & 1) ? y : y - 1;  // the segment's start node
    const PSeg* start = (flags(nx, ny, z) & node_flag::cantilever_beam) ? node_record(nx, ny, z) : nullptr;
    for (int s = 0; s < 2 && w; ++s) {
      const CantileverSlabBlock& c = w->cantilever[s];
      if (c.slab_list == 0 || c.start != 0) continue;
      if (start && cantilever_slot(start, s)->beam_list != 0) continue;
      int px = nx, py = ny;
      if (c.side == 0) {
        if (y & 1) {
          if (y == r.cells_y - 2) continue;
          px = x, py = y + 1;
        } else {
          if (x == 1) continue;
          px = x - 1, py = y;
        }
      } else if (c.side == 1) {
        if (y & 1) {
          if (y == 1) continue;
          px = x, py = y - 1;
        } else {
          if (x == r.cells_x - 2) continue;
          px = x + 1, py = y;
        }
      }
      if (flags(px, py, z) & 0x7u) e += add(static_cast<int16_t>(33 + s), x, y, z, sev::light, c.slab_list, cat::slab);
    }
  });
  return e;
}

int16_t chk_group_special_loads() {
  int16_t e = 0;
  const Rcnt& r = grid();
  each_cell(cell_kind::node | cell_kind::segment, [&](int x, int y, int z) {
    const uint32_t f = flags(x, y, z);
    if (ses_cell_kind(x, y) == cell_kind::node) {
      if (node_merged(x, y, z)) return;
      const PSeg* n = node_record(x, y, z);
      for (int a = 1; a <= 2 && n; ++a) {
        if (!(f & (0x10u << (a - 1)))) continue;
        const int32_t number = n->special_list[a - 1];
        const CantileverBeamSlot& b = *cantilever_slot(n, a - 1);
        if (b.beam_list == 0) {
          e += add(static_cast<int16_t>(22 + a), x, y, z, sev::light, number, cat::cantilever_special);
          continue;
        }
        Ctlst c;
        if (number != 0 && read_record(F_CTLST, number, c) && c.name[0] != 0 && c.type == 1 && c.a > b.length)
          e += add(static_cast<int16_t>(24 + a), x, y, z, sev::light, number, cat::cantilever_special);
      }
      return;
    }
    if (merged_away(x, y, z)) return;
    const WSeg* s = segment_record(x, y, z);
    for (int a = 0; a < 4 && s; ++a) {
      if (!(f & (segment_flag::special_load << a))) continue;
      const int32_t number = s->special_load[a] & 0xFFFF;
      if (!carrying(f)) {
        e += add(static_cast<int16_t>(80 + a), x, y, z, sev::light, number, cat::special);
        continue;
      }
      // The further spans of the run, up to the end of the grid line; a merged-away segment
      // counts as one of them and is not tested.
      const int spans = static_cast<uint32_t>(s->special_load[a]) >> 16;
      const bool along_x = y & 1;
      for (int k = 1; k <= spans; ++k) {
        const int sx = along_x ? x + 2 * k : x, sy = along_x ? y : y + 2 * k;
        if (sx > r.cells_x - 2 || sy > r.cells_y - 2) break;
        if (merged_away(sx, sy, z)) continue;
        if (!carrying(flags(sx, sy, z))) e += add(static_cast<int16_t>(70 + a), sx, sy, z, sev::light, number, cat::special);
      }
    }
  });
  return e;
}

int16_t chk_group_building_shape() {
  const Rcnt& r = grid();
  ShapePass setback{38, 40, 4}, slope{46, 48, 3}, plan{42, 45, 2};
  for (int y = 1; y <= r.cells_y - 2; y += 2)
    for (int x = 1; x <= r.cells_x - 2; x += 2)
      for (int i = 0; i + 1 < r.levels; ++i) {
        const PSeg* a = node_record(x, y, i);
        const PSeg* b = node_record(x, y, i + 1);
        if (!a || !b) continue;
        const double dx = b->x - a->x, dy = b->y - a->y, dz = b->z - a->z;
        if (dx == 0 && dy == 0) continue;
        const double h = std::sqrt(dx * dx + dy * dy);
        if (h != 0) setback.angle(std::abs(std::atan2(dz, h) * kDegrees - 90), x, y, i);
      }
  setback.finish();
  auto members = [&](auto f) {
    each_cell(cell_kind::segment, [&](int x, int y, int z) {
      if (merged_away(x, y, z) || !carrying(flags(x, y, z))) return;
      const PSeg *a, *b;
      if (segment_ends(x, y, z, a, b)) f(x, y, z, *a, *b);
    });
  };
  members([&](int x, int y, int z, const PSeg& a, const PSeg& b) {
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const double h = std::sqrt(dx * dx + dy * dy);
    if (dz != 0 && h != 0) slope.angle(std::abs(std::atan2(dz, h) * kDegrees), x, y, z);
  });
  slope.finish();
  members([&](int x, int y, int z, const PSeg& a, const PSeg& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (y & 1) {
      if (dy != 0) plan.angle(std::abs(std::atan2(dy, dx) * kDegrees), x, y, z);
    } else if (dx != 0) {
      plan.angle(std::abs(std::atan2(dy, dx) * kDegrees - 90), x, y, z);
    }
  });
  plan.finish();
  return static_cast<int16_t>(setback.errors + slope.errors + plan.errors);
}

int16_t chk_polygon_turns(int n, const double p[][2]) {
  if (n < 3 || n >= kPolygonPoints) return 0;
  for (int i = 0; i < n; ++i) {
    const double* a = p[(i + n - 1) % n];
    const double* b = p[i];
    const double* c = p[(i + 1) % n];
    const double in = std::atan2(b[1] - a[1], b[0] - a[0]), out = std::atan2(c[1] - b[1], c[0] - b[0]);
    double turn = (out - in) * kDegrees;  // left turns positive
    while (turn > 180) turn -= 360;
    while (turn <= -180) turn += 360;
    if (180 - turn >= 181) return 1;
  }
  return 0;
}

int16_t chk_run_data_check(int16_t keep) {
  chk_reset_state();
  std::vector<ChkrslRecord> kept;
  if (keep)
    for (const ChkrslRecord& r : wfc_read_all<ChkrslRecord>(F_CHKRSL))
      if ((r.code == 53 || r.code == 61) && kept.size() < kKeptMax) kept.push_back(r);
  wfc_del(F_CHKRSL);
  g_warn = KwWarn{};
  if (wfc_rcnt(F_KW_WARN) > 0 && wfc_rsize(F_KW_WARN) == static_cast<int32_t>(sizeof(KwWarn))) wfc_read(F_KW_WARN, 0, 1, &g_warn);
  for (int k = 0; k < 8; ++k) g_warn.flag[k] = 0, g_warn.value[k] = 0;

  struct Group {
    const char* name;
    int16_t (*run)();
  };
  const Group groups[] = {
      {"リスト有無", chk_group_lists},     {"伝達部材", chk_group_transfer},
      {"床形状", chk_group_floor_shape},   {"入力データ", chk_group_input},
      {"入力データ", chk_group_member_settings}, {"重なり", chk_group_overlap},
      {"特殊荷重", chk_group_special_loads}, {"建物形状", chk_group_building_shape},
  };
  const bool recognised = (ses_model().status.done_bits & kRecognitionBits) == kRecognitionBits;
  int16_t errors = 0;
  for (const Group& g : groups) {
    if (g.run == chk_group_member_settings && !recognised) continue;
    std::memset(g_chk.group, 0, sizeof g_chk.group);
    std::strncpy(g_chk.group, g.name, sizeof g_chk.group - 1);
    errors = static_cast<int16_t>(errors + g.run());
  }
  for (const ChkrslRecord& r : kept) {
    wfc_writ(F_CHKRSL, g_chk.position++, 1, &r);
    ++g_chk.count;
  }
  if (g_chk.count == 0) {
    std::memset(g_chk.group, 0, sizeof g_chk.group);
    chk_add_result(0, nullptr, 0, 0, 0, 0);
  }
  iifree(g_chk.polygon);
  g_chk.polygon = nullptr;
  if (wfc_rsize(F_KW_WARN) != static_cast<int32_t>(sizeof(KwWarn))) wfc_del(F_KW_WARN);
  wfc_writ(F_KW_WARN, 0, 1, &g_warn);
  return errors;
}

int16_t chk_write_report() {
  const std::string path = plat::sformat("%sZD%03d\\CHECK.TXT", wfc_datadir(), static_cast<int>(wfc_state().project));
  FILE* f = plat::file_open(path, "w");
  if (!f) return -1;
  const std::time_t now = ses_now();
  std::tm t{};
  localtime_r(&now, &t);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%m/%d/%y", &t);
  std::strftime(time, sizeof time, "%H:%M:%S", &t);
  std::fprintf(f, "日付:%s", date);
  std::fprintf(f, "\t時刻:%s\n", time);
  const std::vector<ChkrslRecord> records = wfc_read_all<ChkrslRecord>(F_CHKRSL);
  if (records.empty()) std::fputs("エラーはありません\n", f);
  auto padded = [](const char* text, size_t width) {
    std::string s(text, strnlen(text, width + 64));
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
  };
  for (const ChkrslRecord& r : records) {
    if (r.code == 0) {
      std::fputs("エラーはありません\n", f);
      break;
    }
    const char* weight = r.severity == sev::heavy ? "重" : r.severity == sev::scope ? "適用外" : "軽";
    const std::string group(r.group, strnlen(r.group, sizeof r.group));
    const std::string location(r.location, strnlen(r.location, sizeof r.location));
    std::fprintf(f, "%s|%s|%s|%s\n", padded(group.c_str(), 10).c_str(), padded(chkrsl_message(r.code), 75).c_str(), weight,
                 location.c_str());
  }
  std::fclose(f);
  return 0;
}

int16_t chk_debug_dump() {
  KwWarn w{};
  if (wfc_rcnt(F_KW_WARN) > 0 && wfc_rsize(F_KW_WARN) == static_cast<int32_t>(sizeof(KwWarn))) wfc_read(F_KW_WARN, 0, 1, &w);
  FILE* f = plat::file_open("A:\\ODRIX\\DB.txt", "w");
  if (!f) return 0;
  int n = 0;
  for (int k = 0; k < 60; ++k) {
    if (!w.flag[k]) continue;
    std::fprintf(f, "[%02d]=(%d)..(%f)\n", k, w.flag[k], static_cast<double>(w.value[k]));
    ++n;
  }
  std::fprintf(f, "----(%d)\n", n);
  std::fclose(f);
  fw_run("Notepad.exe A:\\ODRIX\\DB.txt");
  return 0;
}
