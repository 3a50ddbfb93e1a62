// WL_ELM (table 70): the element record of one span cell of the plan grid (its ELM_REC in
// IDSEG): the outline of the wall or girder in its own plane, up to 22 member pieces and up
// to 5 openings. The recognition program writes it; the calculation program reads it whole
// at the start of a run and writes it back at the end. Lengths in mm.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kWlElmPieces = 22;
constexpr int kWlElmOpenings = 5;
constexpr int kWlElmCga = 4;

// Piece flags (ElmPiece::P).
namespace piece_flag {
constexpr uint32_t wall_column = 0x1;
constexpr uint32_t wall_girder = 0x2;
constexpr uint32_t girder = 0x4;
constexpr uint32_t wall_strip_below = 0x8;  // non-structural wall strip below the piece
constexpr uint32_t wall_strip_above = 0x10;  // and above it
constexpr uint32_t cantilever_i = 0x40;     // cantilever supported at its start end
constexpr uint32_t cantilever_j = 0x80;     // cantilever supported at its end end
constexpr uint32_t has_openings = 0x80000;  // openings in the piece; an end opening goes on into the next cell
constexpr uint32_t beam_kind3 = 0x800;      // the foundation beam of the load step
constexpr uint32_t kind_mask = 0x807;       // column-type when masked equals 1
constexpr uint32_t girder_types = 0x806;    // girder-type when any is set
constexpr uint32_t foundation_girder = 0x1000;
constexpr uint32_t column_with_beam = 0x20;    // wall column carrying a beam
constexpr uint32_t slab_left = 0x2000;         // slab sides
constexpr uint32_t slab_right = 0x4000;
constexpr uint32_t special_placed = 0x40000;      // the piece's special loads have been placed
constexpr uint32_t group_column_girder = 0x200000;  // a group's wall column turned girder
}  // namespace piece_flag

// Link bits of the element header (WlElm::BIT, BTS, EBIT) by direction: 0 to 6 at the start
// node, 7 to 13 at the end node (along the line, up, down, up and down outer diagonals, up
// and down inner diagonals); TP holds the neighbour's position in the same order.
constexpr int kElmLinks = 14;
constexpr uint16_t kElmLinkBits[kElmLinks] = {0x4, 0x2,  0x1,  0x100,  0x200,  0x400,  0x800,
                                              0x8, 0x20, 0x10, 0x1000, 0x2000, 0x4000, 0x8000};
constexpr uint16_t kElmStartLinks = 0x0F07;  // the bits of the start node's directions
constexpr uint16_t kElmEndLinks = 0xF038;

// Slope bits of the element header (WlElm::KJ): where the wall height of a sloped top is taken.
namespace elm_slope {
constexpr uint8_t at_piece_end = 0x1;
constexpr uint8_t at_piece_start = 0x2;
}  // namespace elm_slope

// The recognition's piece kinds, by the flags masked with kind_mask: column-type is 1;
// girder-type is 2, 4 or 0x800 (a wall column that is also a wall girder, 3, is neither).
inline bool piece_column_type(uint32_t flags) { return (flags & piece_flag::kind_mask) == piece_flag::wall_column; }
inline bool piece_girder_type(uint32_t flags) {
  const uint32_t k = flags & piece_flag::kind_mask;
  return k == piece_flag::wall_girder || k == piece_flag::girder || k == piece_flag::beam_kind3;
}

// A sub-girder framing into a piece.
struct CgaEntry {
  int16_t OT[3];     // length, depth, width
  int16_t LST;       // beam list number
  int16_t OFF;       // position along the girder line from the piece start
  int16_t NS;        // side code: 0 and 1 end i, 2 and 3 end j
  uint8_t CGA_FLG;
  uint8_t P;         // floor-load flag
  uint8_t reserved14[2];
  int32_t R;
  int32_t FRD;       // the sub-girder's girder load record
  int16_t IREC;      // IRCG record
  uint8_t reserved26[2];
};
static_assert(sizeof(CgaEntry) == 28);
static_assert(offsetof(CgaEntry, LST) == 6);
static_assert(offsetof(CgaEntry, OFF) == 8);
static_assert(offsetof(CgaEntry, NS) == 10);
static_assert(offsetof(CgaEntry, CGA_FLG) == 12);
static_assert(offsetof(CgaEntry, P) == 13);
static_assert(offsetof(CgaEntry, R) == 16);
static_assert(offsetof(CgaEntry, FRD) == 20);
static_assert(offsetof(CgaEntry, IREC) == 24);

// An opening of the element.
struct OlstEntry {
  uint16_t EP[4][2];  // corners (u, v): bottom-left, bottom-right, top-right, top-left
  int16_t HMN;        // non-zero: member of an enclosing-opening group
  int16_t K_WT;       // weight of the opening, N/m2
  int32_t group;      // the group's HFTBL record (only when the part joined its group)
  uint8_t member;     // the part's index in that HFTBL record
  uint8_t reserved25[3];
  int16_t klist;      // KLIST number, 1-based
  uint8_t type;       // the opening's position in that list, 1-based
  uint8_t reserved31[17];
};
static_assert(sizeof(OlstEntry) == 48);
static_assert(offsetof(OlstEntry, HMN) == 16);
static_assert(offsetof(OlstEntry, K_WT) == 18);
static_assert(offsetof(OlstEntry, group) == 20);
static_assert(offsetof(OlstEntry, member) == 24);
static_assert(offsetof(OlstEntry, klist) == 28);
static_assert(offsetof(OlstEntry, type) == 30);

// One member piece of an element.
struct ElmPiece {
  uint32_t P;           // piece_flag bits
  int32_t MP;           // start of the piece along the element
  int32_t EP;           // end of the piece
  int32_t FRD;          // load record: KW_KJC for a column-type, KW_KJG for a girder-type piece
  int32_t GL_REC;       // GL_ELM record of the piece's girder line
  int16_t OT[3];        // section: length, height or depth, thickness or width
  int16_t ST[3];        // second section: length along the top, or the carried beam's sizes
  int16_t ZA[2][3];     // sill wall and wall above the openings: length, height, thickness
  int16_t LST;          // wall or beam list number
  int16_t CGA_N;        // CGA entries in use, 0 to 4
  CgaEntry CGA[kWlElmCga];
  float UP_Q[2];        // unit-load end shears of the wall above
  float DN_Q[2];        // and below
  int32_t SLB_REC[2];   // thickness of the slab whose load the piece received, per side
  int32_t GL_MP;        // start of the piece along its girder line
  int32_t CNO;
  int32_t WK_REC;       // WK_ELM record of the wall run
  int32_t B_REC;
  int16_t STLST;        // depth, clearance or carried beam's list number, by piece kind
  int16_t MD_L[2];      // end lengths of the girder line at the piece's ends
  int16_t IREC;         // IRCG record
  float INFL_H;         // member-specific inflection-point height ratio (0 none)
  int16_t BEAM_BAR;     // beam reinforcement list
  uint8_t reserved214[2];
  float UP_C[2];        // unit-load C_i, C_j of the wall above
  float DN_C[2];        // and below
  float UP_M0;          // unit-load M0 above
  float DN_M0;          // and below
  uint8_t SEC_OUT;      // section output switch
  uint8_t reserved241;
  uint8_t TRANS_BEAM;   // stress-transfer switch
  uint8_t SPLIT_MARK;
  int16_t BEAM_SEC;     // beam section list
  uint8_t reserved246[2];
  int16_t WALL_BAR;     // wall reinforcement list
  int16_t SHEAR_BAR;    // wall shear reinforcement list
  uint8_t SPANDREL;     // wing-wall switch
  uint8_t OPN_DONE;
  int16_t FOOT_GRP;     // foundation load concentration list (KSLIST record + 1, 0 none)
  int16_t GBEAM;        // foundation-girder list (KMM record + 1, 0 none)
  uint8_t reserved258[2];
  float KS_N;           // footing load, written by the axial-force step
  int16_t FOGKM;        // KW_FOGKM record + 1 of the footing forces (0 none), foundation step
  uint8_t reserved266[2];
  float DT;             // per-member Dt, m
  uint8_t reserved272[4];
};
static_assert(sizeof(ElmPiece) == 276);
static_assert(offsetof(ElmPiece, MP) == 4);
static_assert(offsetof(ElmPiece, EP) == 8);
static_assert(offsetof(ElmPiece, FRD) == 12);
static_assert(offsetof(ElmPiece, GL_REC) == 16);
static_assert(offsetof(ElmPiece, OT) == 20);
static_assert(offsetof(ElmPiece, ST) == 26);
static_assert(offsetof(ElmPiece, ZA) == 32);
static_assert(offsetof(ElmPiece, LST) == 44);
static_assert(offsetof(ElmPiece, CGA_N) == 46);
static_assert(offsetof(ElmPiece, CGA) == 48);
static_assert(offsetof(ElmPiece, UP_Q) == 160);
static_assert(offsetof(ElmPiece, DN_Q) == 168);
static_assert(offsetof(ElmPiece, SLB_REC) == 176);
static_assert(offsetof(ElmPiece, GL_MP) == 184);
static_assert(offsetof(ElmPiece, CNO) == 188);
static_assert(offsetof(ElmPiece, WK_REC) == 192);
static_assert(offsetof(ElmPiece, B_REC) == 196);
static_assert(offsetof(ElmPiece, STLST) == 200);
static_assert(offsetof(ElmPiece, MD_L) == 202);
static_assert(offsetof(ElmPiece, IREC) == 206);
static_assert(offsetof(ElmPiece, INFL_H) == 208);
static_assert(offsetof(ElmPiece, BEAM_BAR) == 212);
static_assert(offsetof(ElmPiece, UP_C) == 216);
static_assert(offsetof(ElmPiece, DN_C) == 224);
static_assert(offsetof(ElmPiece, UP_M0) == 232);
static_assert(offsetof(ElmPiece, DN_M0) == 236);
static_assert(offsetof(ElmPiece, SEC_OUT) == 240);
static_assert(offsetof(ElmPiece, TRANS_BEAM) == 242);
static_assert(offsetof(ElmPiece, SPLIT_MARK) == 243);
static_assert(offsetof(ElmPiece, BEAM_SEC) == 244);
static_assert(offsetof(ElmPiece, WALL_BAR) == 248);
static_assert(offsetof(ElmPiece, SHEAR_BAR) == 250);
static_assert(offsetof(ElmPiece, SPANDREL) == 252);
static_assert(offsetof(ElmPiece, OPN_DONE) == 253);
static_assert(offsetof(ElmPiece, FOOT_GRP) == 254);
static_assert(offsetof(ElmPiece, GBEAM) == 256);
static_assert(offsetof(ElmPiece, KS_N) == 260);
static_assert(offsetof(ElmPiece, FOGKM) == 264);
static_assert(offsetof(ElmPiece, DT) == 268);

struct WlElm {
  uint8_t P;            // direction: 0 no element, 1 on a grid line along x, 2 along y
  uint8_t N;            // pieces in use, 0 to 22
  uint8_t FLG;          // openings in OLST, 0 to 5
  uint8_t KJ;           // shape bits of the element plane
  uint16_t BIT;         // neighbour directions whose cell carries a member
  uint16_t BTS;         // neighbour directions with a wall-column piece at the shared node
  uint8_t CGB;          // node-beam element: 1 starts at the start node, 2 ends at the end node
  uint8_t reserved9;
  uint16_t EBIT;        // neighbour directions reaching the shared node with their own end
  int16_t WSID[2];      // end extensions at the start and at the end
  int32_t PT[5][2];     // outline points (u along the line, v up)
  int32_t O_PT[3];      // world position of the bottom start node
  int32_t MP;           // start of the element along its grid line
  int32_t FCNT;
  int16_t TP[14][2];    // neighbour grid positions by direction
  int32_t R;
  ElmPiece ELM[kWlElmPieces];
  OlstEntry OLST[kWlElmOpenings];
  int32_t KX;
  uint8_t reserved6452[28];
};
static_assert(sizeof(WlElm) == 6480);
static_assert(offsetof(WlElm, N) == 1);
static_assert(offsetof(WlElm, FLG) == 2);
static_assert(offsetof(WlElm, KJ) == 3);
static_assert(offsetof(WlElm, BIT) == 4);
static_assert(offsetof(WlElm, BTS) == 6);
static_assert(offsetof(WlElm, CGB) == 8);
static_assert(offsetof(WlElm, EBIT) == 10);
static_assert(offsetof(WlElm, WSID) == 12);
static_assert(offsetof(WlElm, PT) == 16);
static_assert(offsetof(WlElm, O_PT) == 56);
static_assert(offsetof(WlElm, MP) == 68);
static_assert(offsetof(WlElm, FCNT) == 72);
static_assert(offsetof(WlElm, TP) == 76);
static_assert(offsetof(WlElm, R) == 132);
static_assert(offsetof(WlElm, ELM) == 136);
static_assert(offsetof(WlElm, OLST) == 6208);
static_assert(offsetof(WlElm, KX) == 6448);

// Asks the processor for an element record's head (counts, outline, neighbour table) and its
// first piece ahead of a visit: the records lie 6,480 bytes apart, too far for the processor
// to see the stride in a pass over them. A hint only: nothing is read or changed.
inline void wl_elm_prefetch_head(const WlElm* record) {
  const char* at = reinterpret_cast<const char*>(record);
  for (size_t b = 0; b < offsetof(WlElm, ELM) + sizeof(ElmPiece); b += 64) __builtin_prefetch(at + b);
}
