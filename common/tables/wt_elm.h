// WT_ELM (table 139): one member of a frame line in the wall-and-beam frame model, 240 bytes.
// The stress model writes the records of a line as one run, floor by floor upwards and, within
// a floor, in the order of the members along the line; later steps rewrite them in place.
//
// Coordinates are points of the line's elevation in millimetres: u along the line, v the
// height. Only the fields named below are laid out yet; the bytes between them are kept whole.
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
  uint8_t line;          // line index
  uint8_t floor;         // storey of the member in the frame model, counted upwards from 0
  uint8_t position;      // 0-based order among the line's members of the same floor
  int32_t wza[4][2];     // outline corners (u, v), mm, indexed L_D, R_D, R_U, L_U
  uint8_t reserved36[16];
  int32_t D1[2];         // first end of the member axis (u, v); a girder's upper-left corner
  int32_t D2[2];         // second end; a wall's top-edge middle, a girder's upper-right corner
  uint8_t reserved68;
  uint8_t kind;          // 0 wall, 1 girder or any other member, 2 slender (narrow) wall
  uint8_t reserved70[26];
  int32_t member_number; // record of the member's end forces (KW_FOW walls, KW_FOG the others)
  int16_t left_link;
  int16_t right_link;
  int32_t check_record;  // record of the member's section check result; -1 a failed beam check
  int16_t first_joint;   // first WTJT record of the member's joints
  int16_t joint_count;   // WTJT records of the member
  int32_t ext_left;      // girders: span beyond the first axis end, mm
  int32_t ext_right;     // girders: span beyond the second axis end, mm
  uint8_t reserved120[4];
  int32_t ultimate_record;  // record of the member's ultimate-strength mechanism
  uint8_t reserved128[8];
  uint8_t no_transfer;   // 1 when the wall's stress cannot be passed on
  uint8_t ordinal;       // order among the line's walls, or its other members, on the floor
  uint8_t reserved138[102];
};

constexpr uint8_t kWtElmWall = 0;
constexpr uint8_t kWtElmGirder = 1;
constexpr uint8_t kWtElmNarrow = 2;

static_assert(sizeof(WtElm) == 240);
static_assert(offsetof(WtElm, floor) == 2);
static_assert(offsetof(WtElm, position) == 3);
static_assert(offsetof(WtElm, wza) == 4);
static_assert(offsetof(WtElm, wza[WtElm::R_D]) == 12);
static_assert(offsetof(WtElm, wza[WtElm::R_U]) == 20);
static_assert(offsetof(WtElm, wza[WtElm::L_U]) == 28);
static_assert(offsetof(WtElm, D1) == 52);
static_assert(offsetof(WtElm, D2) == 60);
static_assert(offsetof(WtElm, kind) == 69);
static_assert(offsetof(WtElm, member_number) == 96);
static_assert(offsetof(WtElm, check_record) == 104);
static_assert(offsetof(WtElm, first_joint) == 108);
static_assert(offsetof(WtElm, joint_count) == 110);
static_assert(offsetof(WtElm, ext_left) == 112);
static_assert(offsetof(WtElm, ext_right) == 116);
static_assert(offsetof(WtElm, ultimate_record) == 124);
static_assert(offsetof(WtElm, ordinal) == 137);
