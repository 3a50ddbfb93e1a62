// Stress model of the wall and beam frame: for every grid line, floor by floor, the element
// pieces of the plan grid become the members of a plane frame of walls and beams, which are
// joined where they continue one another, tested for slenderness, linked to their neighbours
// and written as the wall-group tables WT_CTL, WT_ELM and WTJT. In the wall-quantity step
// (mode 0) the model only marks the pieces of bearing walls; in the stress step (mode 1) it
// also carries each floor's average wall shear stress, the section properties and the end
// forces.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "common/tables/jis_k.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gost.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"

constexpr int kWstLinks = 11;        // member links: own position first
constexpr int kWstExtraLoads = 100;  // load records of girders joined into one member

// Member kind bits: the wall bit, the girder bits and the foundation bit of the piece.
namespace wst_kind {
constexpr uint32_t wall = 0x1;
constexpr uint32_t wall_girder = 0x2;
constexpr uint32_t girder = 0x4;
constexpr uint32_t girders = wall_girder | girder;
constexpr uint32_t foundation = 0x1000;
}  // namespace wst_kind

// The member links, in their order in WstMember::links.
namespace wst_link {
constexpr int own = 0;
constexpr int left_support = 1;   // walls: first beam at the top left; beams: the wall under the left end
constexpr int right_support = 2;
constexpr int above = 3;          // walls: the wall standing on it; beams: the wall on the left end
constexpr int under_left = 4;     // beams: the wall under the left end
constexpr int top_left = 5;       // walls: the beam at the upper-left corner; beams: the beam on the left
constexpr int top_right = 6;      // walls: the beam at the upper-right corner
constexpr int above_right = 7;    // beams: the wall standing on the right end
constexpr int below = 8;          // walls: the wall under it; beams: the wall under the right end
constexpr int bottom_left = 9;    // walls: the member at the lower-left corner (floor below)
constexpr int bottom_right = 10;  // walls: the member at the lower-right corner; beams: the beam on the right
}  // namespace wst_link

// Piece flags the model reads or sets.
namespace wst_flag {
constexpr uint32_t end_markers = 0xC0;      // a piece with either is not a member
constexpr uint32_t not_a_wall = 0x10000;    // a wall piece with it does not count as a wall
constexpr uint32_t excluded = 0x20000;      // never a member
constexpr uint32_t opening_on = 0x80000;    // the end opening continues into the next cell
constexpr uint32_t bearing_wall = 0x8000;   // set on the pieces of bearing (not slender) walls
}  // namespace wst_flag

// An opening at one end of a member: flag 1 when present, its top-right u, top v,
// bottom-right u and bottom v.
struct WstOpening {
  uint8_t flag = 0;
  int32_t top_right_u = 0, top_v = 0, bottom_right_u = 0, bottom_v = 0;
};

// One member of a floor, built from one piece and grown by the pieces joined into it.
struct WstMember {
  WtElm wt_elm{};             // the member's WT_ELM record, built in place
  KwFog kw_fog{};             // girder end forces
  KwFow kw_fow{};             // wall end forces
  KwGost kw_gost{};           // section properties
  int16_t section[3] = {};    // the piece's section: length, height or depth, thickness or width
  int32_t load_record = 0;    // walls KW_KJC, girders the KW_KJG record of the girder line
  int32_t girder_line = 0;    // girders: the piece's GL_ELM record
  int16_t position = 0;       // the cell's position along the line
  double slope = 0.0;         // slope of the element's top edge, degrees
  uint32_t flags = 0;         // the piece's flag word
  uint32_t kind = 0;          // member kind bits (wst_kind)
  int16_t links[kWstLinks] = {};  // 1-based positions in the floor's member array, 0 none
  uint8_t removed = 0;        // 1 when joined into another member
  uint8_t marks = 0;          // bit 0: slender wall
  int32_t record = -1;        // the member's WT_ELM record number
  float HIRG = 0.0f;          // member-specific inflection-point height ratio, 0 none
  std::vector<Wtjt> wtjt;     // joint entries, at most kWtjtMax
  std::vector<int32_t> extra_loads;  // KW_KJG records of girders joined into this one
  int16_t KH = 0;             // clear height of the openings beside a wall, mm
  WstOpening left, right;     // openings ending at the left end, starting at the right end
  double plan_angle = 0.0;    // a1, degrees
  double lean_angle = 0.0;    // a2, degrees

  bool wall() const { return kind & wst_kind::wall; }
  bool girder() const { return kind & wst_kind::girders; }
  bool slender() const { return marks & 1; }
};

// One floor of a line: its members in array order (removed members keep their places).
struct WstFloor {
  std::vector<WstMember> members;
  float TAU = 0.0f;  // the floor's average wall shear stress on this line (mode 1)
  int16_t count = 0; // members placed; after joining, the members not removed
};

// The line being built.
struct WstLine {
  int direction = 0;  // 0 X-direction line, 1 Y-direction line
  int index = 0;      // grid index of the line (odd)
  int mode = 0;
  std::vector<WstFloor> floors;
};

// What one call of wst_main keeps for its lines.
struct WstState {
  int mode = 0;
  int floors = 0;                    // F: storey number of the highest level + 1
  std::vector<int32_t> drops[2];     // WKOUZSN drop by level, X and Y
  std::vector<float> han[2];         // HAN_I ratio by floor index, X and Y
  std::vector<std::vector<float>> nezi_tau;  // mode 1: TAU of every line, by floor table
  JisK jis{};
  int32_t lines = 0, elm_records = 0, joints = 0, walls = 0, beams = 0;  // run-wide counters
  int warn_slender = 0;              // walls of the line that raised the slender warning
};

WstState& wst_state();
// Back to the start values (tests).
void wst_reset();

// The stress model in mode 0 (wall quantity) or 1 (stress step). 0; -1 when the tables read
// once at the start cannot be had (the step stops).
int wst_main(int mode);

// Builds, joins and writes one grid line of direction d (grid index index). 0; -1 when a
// member's load record cannot be read (the rest of that direction is skipped).
int wst_build_line(int d, int index);

// Member kind of a piece's flags: the wall bit unless excluded, plus its girder and
// foundation bits.
uint32_t wst_member_kind(uint32_t flags);
// 1 when the piece with these flags at level s is a member of the model.
bool wst_is_member(uint32_t flags, int s);

// Direction of the vector (du, dv) in degrees: the axes exactly, -1 for no direction, the
// diagonals exactly, else in [0, 360).
double wst_direction(double du, double dv);

// The quicksort of the model between lo and hi, ascending by key(record): the order of equal
// keys is that of the scheme (middle pivot, both ends moving inwards, whole records swapped).
// a is a vector or an array of the records.
template <typename Records, typename Key>
void wst_qsort(Records& a, int lo, int hi, Key key) {
  const auto pivot = key(a[static_cast<size_t>((lo + hi) / 2)]);
  int i = lo, j = hi;
  while (i <= j) {
    while (key(a[static_cast<size_t>(i)]) < pivot) ++i;
    while (pivot < key(a[static_cast<size_t>(j)])) --j;
    if (i <= j) {
      std::swap(a[static_cast<size_t>(i)], a[static_cast<size_t>(j)]);
      ++i;
      --j;
    }
  }
  if (lo < j) wst_qsort(a, lo, j, key);
  if (i < hi) wst_qsort(a, i, hi, key);
}

// Sorts a floor's members by lower-left v, then by lower-left u.
void wst_sort_floor(WstFloor& floor);

// Joining and slender walls of one line: stacked walls, collinear neighbours, the opening
// heights and the slender test, each over every floor.
void wst_join_line(WstLine& line);
void wst_join_stacked(WstFloor& floor);
void wst_join_collinear(WstFloor& floor, int f);
void wst_opening_heights(WstFloor& floor);
void wst_slender_walls(WstLine& line);

// Appends the joint entries of member k to those of member j of the floor: -1 and nothing
// changed when together they would pass kWtjtMax, else 0.
int set_wtjt(WstFloor& floor, int j, int k);
