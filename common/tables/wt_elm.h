// WT_ELM (table 139): one member of a frame line in the wall-and-beam frame model, 240 bytes.
// The stress model writes the records of a line as one run, floor by floor upwards and, within
// a floor, in the order of the members along the line; later steps rewrite their own fields in
// place. Fields that name a later writer are 0 when the stress model writes the record.
//
// Coordinates are points of the line's elevation in millimetres: u along the line, v the
// height.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int16_t kWtElmTable = 139;

struct WtElm {
  // Corner indices of wza, and the two coordinates of a point.
  static constexpr int L_D = 0;  // lower-left
  static constexpr int R_D = 1;  // lower-right
  static constexpr int R_U = 2;  // upper-right
  static constexpr int L_U = 3;  // upper-left
  static constexpr int U = 0;
  static constexpr int V = 1;

  uint8_t direction;     // 0 along x, else along y
  uint8_t line;          // line index: the grid index of the line / 2
  uint8_t floor;         // storey of the member in the frame model, counted upwards from 0
  uint8_t position;      // 0-based order among the line's members of the same floor: its low 8
                         // bits (wt_position)
  int32_t wza[4][2];     // outline corners (u, v), mm, indexed L_D, R_D, R_U, L_U
  float area;            // thickness x length, m2
  float N_T;             // walls: long-term axial force of the column load records
  float N_S;             // walls: the snow axial force
  float TAU;             // the floor's average wall shear stress on this line (stress step)
  int32_t D1[2];         // first end of the member axis (u, v); a girder's upper-left corner
  int32_t D2[2];         // second end; a wall's top-edge middle, a girder's upper-right corner
  uint8_t SP;            // 1 when the member stands on a foundation girder
  uint8_t kind;          // 0 wall, 1 girder or any other member, 2 slender (narrow) wall
  int16_t thickness;     // wall thickness, beam width, mm
  int32_t length;        // member length, mm
  int16_t left_height;   // upper-left v - lower-left v, mm
  int16_t right_height;  // upper-right v - lower-right v, mm
  double plan_angle;     // direction of the cell's segment in plan, degrees
  double lean_angle;     // inclination of the grid column line at the start node, degrees
  int32_t member_number; // record of the member's end forces (KW_FOW walls, KW_FOG the others)
  int16_t left_link;     // low 16 bits of the left support link (wt_link): 0 none; n > 0 WT_ELM
                         // record n - 1 on the same floor; n < 0 WT_ELM record -n - 1 on the floor above
  int16_t right_link;    // the same of the right support (wt_link)
  int32_t check_record;  // record of the member's section check result; -1 a failed beam check
  int16_t first_joint;   // first WTJT record of the member's joints: its low 16 bits (wt_first_joint)
  int16_t joint_count;   // WTJT records of the member
  int32_t ext_left;      // distance from the left axis end to the supporting wall's middle, mm
  int32_t ext_right;     // the same at the right end
  float HAN;             // inflection-point height ratio used for the member
  int32_t ultimate_record;  // record of the member's ultimate-strength mechanism
  int32_t top_drop;      // drop of the member's level for this direction, mm
  int32_t bottom_drop;   // walls: the drop of the level below; other members their own level's
  uint8_t no_transfer;   // 1 when the wall's stress cannot be passed on
  uint8_t ordinal;       // order among the line's walls, or its other members, on the floor
  int16_t KH;            // clear height of the openings beside a wall, mm
  int16_t opening_bottom;  // the lower bottom of the openings at the wall's ends, mm
  int16_t fogkm_record;  // low 16 bits of the 1-based KW_FOGKM record of a foundation beam's footing
                         // forces, 0 none (wt_fogkm_record)
  int16_t foundation_beam;  // low 16 bits of the record of the foundation-beam check result, -1 none
                            // (wt_foundation_beam)
  int16_t left_beam;     // 1-based position in the floor's member list (removed members counted)
  int16_t right_beam;
  uint8_t slope_change;  // 1 when a collinear neighbour's slope differed by 3 degrees or more
  uint8_t group_mark;    // 1 for a wall of a stacked-wall chain of the wall-group table
  uint8_t reserved152[4];
  int32_t wall_group;    // beams: 0 no wall on it, else 1 + the first KW_GSEPA record
  int32_t overhang[2];   // lower walls: 0 none, else 1 + the KW_OVH record of a wall standing on it
  float axial_sum;       // walls on a foundation girder: the summed seismic axial value
  int16_t first_joint_high;  // the bits of the first WTJT record above the low 16; 0 below 65536
  // The rest of the four record numbers below that outgrow 16 bits on a large building, each
  // n with n = its 16-bit field (signed) + 65536 x this: 0 for every n that fits the field.
  int16_t left_link_high;
  int16_t right_link_high;
  int16_t fogkm_record_high;
  int16_t foundation_beam_high;
  // The bits of position above the low 8: a floor of a long line with several openings in
  // each span's wall holds more than 256 members. 0 below 256.
  uint8_t position_high;
  // Foundation beams: why the foundation step gave the beam no section check (kFbeamSkip...),
  // 0 when it was checked or is no foundation beam.
  uint8_t foundation_skip;
  uint8_t reserved184[56];
};

// The first WTJT record of a member: a joint table of a large building outgrows 16 bits, so
// the low bits stay where they always were and the rest sit beside them (0 on smaller ones).
inline int32_t wt_first_joint(const WtElm& e) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(e.first_joint_high)) << 16) |
                              static_cast<uint16_t>(e.first_joint));
}
inline void wt_set_first_joint(WtElm& e, int32_t record) {
  e.first_joint = static_cast<int16_t>(static_cast<uint16_t>(record & 0xFFFF));
  e.first_joint_high = static_cast<int16_t>(record >> 16);
}

// A signed record number split over a 16-bit field and the high part beside it: a value that
// fits the field keeps it as it always was (the high part 0), so records of smaller buildings
// read alike with or without the high part.
inline int32_t wt_wide(int16_t low, int16_t high) { return static_cast<int32_t>(low) + high * 65536; }
inline void wt_set_wide(int16_t& low, int16_t& high, int32_t value) {
  low = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFF));
  high = static_cast<int16_t>((static_cast<int64_t>(value) - low) / 65536);
}
inline int32_t wt_left_link(const WtElm& e) { return wt_wide(e.left_link, e.left_link_high); }
inline int32_t wt_right_link(const WtElm& e) { return wt_wide(e.right_link, e.right_link_high); }
inline int32_t wt_fogkm_record(const WtElm& e) { return wt_wide(e.fogkm_record, e.fogkm_record_high); }
inline int32_t wt_foundation_beam(const WtElm& e) { return wt_wide(e.foundation_beam, e.foundation_beam_high); }
inline void wt_set_left_link(WtElm& e, int32_t v) { wt_set_wide(e.left_link, e.left_link_high, v); }
inline void wt_set_right_link(WtElm& e, int32_t v) { wt_set_wide(e.right_link, e.right_link_high, v); }
inline void wt_set_fogkm_record(WtElm& e, int32_t v) { wt_set_wide(e.fogkm_record, e.fogkm_record_high, v); }
inline void wt_set_foundation_beam(WtElm& e, int32_t v) { wt_set_wide(e.foundation_beam, e.foundation_beam_high, v); }
// The member's order on its floor of the line, whole.
inline int32_t wt_position(const WtElm& e) { return e.position + 256 * e.position_high; }
inline void wt_set_position(WtElm& e, int32_t position) {
  e.position = static_cast<uint8_t>(position & 0xFF);
  e.position_high = static_cast<uint8_t>((position >> 8) & 0xFF);
}

// Why a foundation beam has no section check (WtElm::foundation_skip), in the order in which
// the foundation step meets them, and the words the run log and the report give for each.
constexpr uint8_t kFbeamSkipNone = 0;
constexpr uint8_t kFbeamSkipNoList = 1;      // no foundation-girder list on the beam's pieces
constexpr uint8_t kFbeamSkipNoEndList = 2;   // the list names no load-concentration list that can be read
constexpr uint8_t kFbeamSkipNoFooting = 3;   // an end footing without footing list or design
constexpr uint8_t kFbeamSkipNoPile = 4;      // an end pile point without pile results
constexpr uint8_t kFbeamSkipNoForces = 5;    // the beam's own forces or footing forces cannot be read
constexpr uint8_t kFbeamSkipNoSection = 6;   // no girder piece with a member-load record (no size)
constexpr uint8_t kFbeamSkipPlacement = 7;   // a beam section list placed where it cannot be used
constexpr uint8_t kFbeamSkipNoMaster = 8;    // no bar master
constexpr uint8_t kFbeamSkipShallow = 9;     // under 15 cm deep
constexpr uint8_t kFbeamSkipUnderWall = 10;  // under a wall: its pieces take no foundation-girder list
constexpr uint8_t kFbeamSkipNotGirder = 11;  // the list stands on a wall girder or small beam, not a girder
constexpr int kFbeamSkipReasons = 12;
inline const char* fbeam_skip_text(uint8_t reason) {
  static const char* const texts[kFbeamSkipReasons] = {
      "",
      "地中梁リストが指定されていません",
      "地中梁リストの基礎荷重集中リストが読めません",
      "端部のフーチングリストまたはフーチングの設計がありません",
      "端部の杭の計算結果がありません",
      "梁の応力が読めません",
      "梁の断面寸法がありません",
      "梁断面リストの配置に問題があります",
      "梁配筋マスターがありません",
      "梁せいが15cm未満です",
      "壁下の地中梁（地中梁リストを指定できない部材）",
      "地中梁リストが梁でない部材（壁梁・小梁）に指定されています",
  };
  return reason < kFbeamSkipReasons ? texts[reason] : "";
}

constexpr uint8_t kWtElmWall = 0;
constexpr uint8_t kWtElmGirder = 1;
constexpr uint8_t kWtElmNarrow = 2;

// The ends of a member's axis (u, v). The stress model stores a foundation girder without one
// (both ends at (0, 0)), so that no wall takes it for a beam it stands on; its axis is then
// its upper edge, as that of every other girder.
struct WtAxis {
  int32_t d1[2];
  int32_t d2[2];
};
inline WtAxis wt_axis(const WtElm& e) {
  if (e.kind == kWtElmGirder && e.D1[0] == 0 && e.D1[1] == 0 && e.D2[0] == 0 && e.D2[1] == 0)
    return {{e.wza[WtElm::L_U][0], e.wza[WtElm::L_U][1]}, {e.wza[WtElm::R_U][0], e.wza[WtElm::R_U][1]}};
  return {{e.D1[0], e.D1[1]}, {e.D2[0], e.D2[1]}};
}

static_assert(sizeof(WtElm) == 240);
static_assert(offsetof(WtElm, line) == 1);
static_assert(offsetof(WtElm, floor) == 2);
static_assert(offsetof(WtElm, position) == 3);
static_assert(offsetof(WtElm, wza) == 4);
static_assert(offsetof(WtElm, wza[WtElm::R_D]) == 12);
static_assert(offsetof(WtElm, wza[WtElm::R_U]) == 20);
static_assert(offsetof(WtElm, wza[WtElm::L_U]) == 28);
static_assert(offsetof(WtElm, area) == 36);
static_assert(offsetof(WtElm, N_T) == 40);
static_assert(offsetof(WtElm, N_S) == 44);
static_assert(offsetof(WtElm, TAU) == 48);
static_assert(offsetof(WtElm, D1) == 52);
static_assert(offsetof(WtElm, D2) == 60);
static_assert(offsetof(WtElm, SP) == 68);
static_assert(offsetof(WtElm, kind) == 69);
static_assert(offsetof(WtElm, thickness) == 70);
static_assert(offsetof(WtElm, length) == 72);
static_assert(offsetof(WtElm, left_height) == 76);
static_assert(offsetof(WtElm, right_height) == 78);
static_assert(offsetof(WtElm, plan_angle) == 80);
static_assert(offsetof(WtElm, lean_angle) == 88);
static_assert(offsetof(WtElm, member_number) == 96);
static_assert(offsetof(WtElm, left_link) == 100);
static_assert(offsetof(WtElm, right_link) == 102);
static_assert(offsetof(WtElm, check_record) == 104);
static_assert(offsetof(WtElm, first_joint) == 108);
static_assert(offsetof(WtElm, joint_count) == 110);
static_assert(offsetof(WtElm, first_joint_high) == 172);
static_assert(offsetof(WtElm, ext_left) == 112);
static_assert(offsetof(WtElm, ext_right) == 116);
static_assert(offsetof(WtElm, HAN) == 120);
static_assert(offsetof(WtElm, ultimate_record) == 124);
static_assert(offsetof(WtElm, top_drop) == 128);
static_assert(offsetof(WtElm, bottom_drop) == 132);
static_assert(offsetof(WtElm, no_transfer) == 136);
static_assert(offsetof(WtElm, ordinal) == 137);
static_assert(offsetof(WtElm, KH) == 138);
static_assert(offsetof(WtElm, opening_bottom) == 140);
static_assert(offsetof(WtElm, fogkm_record) == 142);
static_assert(offsetof(WtElm, foundation_beam) == 144);
static_assert(offsetof(WtElm, left_beam) == 146);
static_assert(offsetof(WtElm, right_beam) == 148);
static_assert(offsetof(WtElm, slope_change) == 150);
static_assert(offsetof(WtElm, group_mark) == 151);
static_assert(offsetof(WtElm, wall_group) == 156);
static_assert(offsetof(WtElm, overhang) == 160);
static_assert(offsetof(WtElm, axial_sum) == 168);
static_assert(offsetof(WtElm, left_link_high) == 174);
static_assert(offsetof(WtElm, right_link_high) == 176);
static_assert(offsetof(WtElm, fogkm_record_high) == 178);
static_assert(offsetof(WtElm, foundation_beam_high) == 180);
static_assert(offsetof(WtElm, position_high) == 182);
static_assert(offsetof(WtElm, foundation_skip) == 183);
static_assert(offsetof(WtElm, reserved184) == 184);
