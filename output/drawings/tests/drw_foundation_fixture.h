// Test support of the axial-force and foundation plans: the axial forces of the walls, the
// wall-group table and the foundation results of the small building, written straight into
// the project's tables after the building with its member elements (SmallBuilding with
// elements set).
//
// Storey 1 (level 1): the elements of Y1 get their load records (X1-X2 wall FRD 0; X2-X3 wall
// FRD 1, beam piece, wall FRD 2 shown as a band under the upper edge) and the wall X1 Y1-Y2
// (element 4, one piece of 5000, FRD 3). Level 2: the beam G1 on Y2 X2-X3 as the only element
// (element 5, a girder piece). KW_KJC 0..6: N_T, N_JT and W_D of every wall piece.
//
// The wall group: WT_CTL 0 lists WT_ELM 0..5, WT_CTL 1 none. Elements, all walls but the last:
//   0 storey 1 along X: the piece of Y1 X1-X2; KW_FOW 0 with the seismic axial force 12.5;
//   1 storey 1 along X, both ends: pieces 0 and 2 of Y1 X2-X3; KW_FOW 1, -30;
//   2 storey 1 along Y: the piece of X1 Y1-Y2; KW_FOW 2, 8;
//   3 storey 0 along X: the wall of Y2 X1-X2 of level 0, on a foundation girder with the base
//     value 77.7; KW_FOW 3, 5;
//   4 storey 2 along X: the piece of Y1 X1-X2 of level 1; KW_FOW 4, 99;
//   5 a girder of storey 1 (never drawn).
//
// The foundation (level 0), beside the elements 2 (foundation beam X1-X2 on Y1) and 3 (Y1
// X2-X3): Y2 X1-X2 a wall piece (element 6, FRD 4) with foundation beam 3 and foundation list
// 3 (footing F1, 1.5 x 1.25 m, depth 0.8, at the middle; foundation point FTOUTP 3 with the load
// 850); X1 Y1-Y2 a wall piece (element 7, FRD 5) with list 4 (footing F2, 1.0 x 2.0 m, 2500 from
// its start, no foundation point); X3 Y1-Y2 a girder piece with foundation beam 5 only (element
// 8); Y2 X2-X3 a wall piece (element 9, FRD 6) with list 5, whose footing list 9 does not exist.
// The mat: KW_BTB 0 on Y1 X1-X2 (member 0, 45.5 kN) and 1 on X3 (member 1, 30 kN), 2 on storey 1
// and 3 naming piece 7 of a one-piece element; KW_BTS 0 the panel X1-X2 Y1-Y2 (20.5), 1 the
// panel X1-X3 Y1-Y2 (18.25), 2 the cantilever slab on X1 Y1-Y2 (15.75; W_SEG2 side 0: start
// 1000, length 3000, projection 900) and 3 a panel given the wrong way round. The strip
// foundation: KW_BTSN 0 on the wall of Y2 X1-X2 (30 / 2.5) and 1 on that of X1 (5 / 0).
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftoutp.h"
#include "common/tables/idseg.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/w_seg2.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/drawings/tests/drw_fixture.h"

namespace drw_test {

struct FoundationModel {
  SmallBuilding building;

  FoundationModel() { building.elements = true; }

  // The IDSEG record of grid position (x, y, level) as written.
  int32_t cell_index(int x, int y, int level) const { return x + building.nx() * (y + building.ny() * level); }

  void set_element(int x, int y, int level, int32_t record) const {
    IdSeg cell{};
    ASSERT_NE(wfc_read(F_IDSEG, cell_index(x, y, level), 1, &cell), -1);
    cell.element = record;
    ASSERT_GE(wfc_writ(F_IDSEG, cell_index(x, y, level), 1, &cell), 0);
  }

  template <typename T>
  static void put(int16_t table, int32_t first, const std::vector<T>& records) {
    ASSERT_GE(wfc_writ(table, first, static_cast<int32_t>(records.size()), records.data()), 0);
  }

  static KwKjc load(float n_t, float n_jt, float w_d) {
    KwKjc k{};
    k.N_T = n_t, k.N_JT = n_jt, k.W_D = w_d;
    return k;
  }

  static WtElm group_element(uint8_t kind, uint8_t direction, uint8_t storey, int16_t first, int16_t count,
                             int32_t forces) {
    WtElm e{};
    e.kind = kind, e.direction = direction, e.floor = storey;
    e.first_joint = first, e.joint_count = count, e.member_number = forces;
    return e;
  }

  static KwBtsRecord panel(int16_t x1, int16_t y1, int16_t x2, int16_t y2, float pressure, uint8_t kind = 0) {
    KwBtsRecord r{};
    r.x = x1, r.y = y1, r.last_x = x2, r.last_y = y2, r.sigma_m = pressure, r.kind = kind;
    return r;
  }

  static KwBtsRecord strip(int16_t x, int16_t y, int8_t piece, float numerator, float denominator) {
    KwBtsRecord r{};
    r.x = x, r.y = y, r.piece = static_cast<uint8_t>(piece), r.total_load = numerator, r.value524 = denominator;
    return r;
  }

  static KwBtbRecord beam(int16_t x, int16_t y, int16_t storey, int16_t piece, float weight, int32_t member) {
    KwBtbRecord r{};
    r.x = x, r.y = y, r.storey = storey, r.piece = piece, r.weight = weight, r.member = member;
    return r;
  }

  void write_elements() const {
    write_element(0, {{.flags = 0x8001, .start = 0, .end = 6000, .length = 6000, .frd = 0}});
    write_element(1, {{.flags = 0x8001, .start = 0, .end = 1500, .length = 1500, .frd = 1},
                      {.flags = 0x2, .start = 1500, .end = 2500, .length = 1000, .depth = 500, .frd = -1},
                      {.flags = 0x9001, .start = 2500, .end = 4000, .length = 1500, .frd = 2}});
    write_element(4, {{.flags = 0x8001, .start = 0, .end = 5000, .length = 5000, .frd = 3}});
    write_element(5, {{.flags = 0x4, .start = 0, .end = 4000, .length = 4000, .depth = 600}});
    write_element(6, {{.flags = 0x1, .start = 0, .end = 6000, .length = 6000, .foundation = 3, .frd = 4, .beam = 3}});
    write_element(7, {{.flags = 0x1, .start = 0, .end = 5000, .length = 5000, .foundation = 4, .frd = 5}});
    write_element(8, {{.flags = 0x4, .start = 0, .end = 5000, .length = 5000, .depth = 600, .beam = 5}});
    write_element(9, {{.flags = 0x1, .start = 0, .end = 4000, .length = 4000, .foundation = 5, .frd = 6}});
    set_element(1, 2, 1, 4);
    set_element(4, 3, 2, 5);
    set_element(2, 3, 0, 6);
    set_element(1, 2, 0, 7);
    set_element(5, 2, 0, 8);
    set_element(4, 3, 0, 9);
    put(F_KW_KJC, 0,
        std::vector<KwKjc>{load(250.5f, 120, 40), load(80, 60, 10), load(90, 120, 40), load(150, 75, 30),
                           load(300, 140, 20), load(310, 150, 20), load(320, 160, 20)});
  }

  void write_wall_group() const {
    WtCtl first{}, second{};
    first.walls = 5, first.beams = 1, first.first_record = 0;
    second.first_record = 6;
    put(F_WT_CTL, 0, std::vector<WtCtl>{first, second});
    std::vector<WtElm> elements = {group_element(kWtElmWall, 0, 1, 0, 1, 0), group_element(kWtElmWall, 0, 1, 1, 2, 1),
                                   group_element(kWtElmWall, 1, 1, 3, 1, 2), group_element(kWtElmWall, 0, 0, 4, 1, 3),
                                   group_element(kWtElmWall, 0, 2, 5, 1, 4), group_element(kWtElmGirder, 0, 1, 0, 1, 0)};
    elements[1].group_mark = 1;  // its value at both ends
    elements[3].SP = 1;          // on a foundation girder: the base value on the lowest floor
    elements[3].axial_sum = 77.7f;
    put(F_WT_ELM, 0, elements);
    auto joint = [](int16_t x, int16_t y, int16_t level, int16_t piece) { return Wtjt{x, y, level, piece, {}}; };
    put(F_WTJT, 0,
        std::vector<Wtjt>{joint(2, 1, 1, 0), joint(4, 1, 1, 0), joint(4, 1, 1, 2), joint(1, 2, 1, 0),
                          joint(2, 3, 0, 0), joint(2, 1, 1, 0)});
    std::vector<KwFow> forces(5);
    const float seismic[5] = {12.5f, -30, 8, 5, 99};
    for (int i = 0; i < 5; ++i) forces[static_cast<size_t>(i)].N[2] = seismic[i];
    put(F_KW_FOW, 0, forces);
  }

  void write_foundation() const {
    FtftinRecord f1{}, f2{};
    f1.length_x = 1.5f, f1.length_y = 1.25f, f1.depth = 0.8f;
    f2.length_x = 1.0f, f2.length_y = 2.0f, f2.depth = 0.5f;
    put(F_FTFTIN, 0, std::vector<FtftinRecord>{f1, f2});
    KslistRecord l3{}, l4{}, l5{};
    l3.centre_position = 9999999, l3.footing_list = 1, l3.point = 3;
    l4.centre_position = 2500, l4.footing_list = 2;
    l5.centre_position = 9999999, l5.footing_list = 9;
    put(F_KSLIST, 2, std::vector<KslistRecord>{l3, l4, l5});
    FtoutpRecord point{};
    point.n_long = 850;
    put(F_FTOUTP, 2, std::vector<FtoutpRecord>{point});
    put(F_KW_BTB, 0,
        std::vector<KwBtbRecord>{beam(2, 1, 0, 0, 45.5f, 0), beam(5, 2, 0, 0, 30, 1), beam(2, 1, 1, 0, 1, 2),
                                 beam(2, 3, 0, 7, 1, 3)});
    put(F_KW_BTS, 0,
        std::vector<KwBtsRecord>{panel(2, 2, 2, 2, 20.5f), panel(2, 2, 4, 2, 18.25f), panel(1, 2, 1, 2, 15.75f, 1),
                                 panel(4, 2, 2, 2, 9)});
    IdSeg cell{};
    ASSERT_NE(wfc_read(F_IDSEG, cell_index(1, 2, 0), 1, &cell), -1);
    WSeg2 lower{};
    ASSERT_NE(wfc_read(F_W_SEG2, cell.record, 1, &lower), -1);
    lower.lower[0] = CantileverSlabBlock{0, 1, 1000, 3000, 900, 0, 0, {}};
    ASSERT_GE(wfc_writ(F_W_SEG2, cell.record, 1, &lower), 0);
    put(F_KW_BTSN, 0, std::vector<KwBtsRecord>{strip(2, 3, 0, 30, 2.5f), strip(1, 2, 0, 5, 0)});
  }

  void write() const {
    building.write();
    write_elements();
    write_wall_group();
    write_foundation();
  }
};

}  // namespace drw_test
