// Foundation beam section item: the member search, the marks, bars and ratios of a beam's
// block, and the perimeter or bond lines by the beam check setting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/tables/ftftin.h"
#include "common/tables/ftpil.h"
#include "common/tables/ghan.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/itemdata/idat_fd_sections.h"
#include "output/itemdata/tests/idat_fixture.h"

namespace {

using idat_test::sj;

constexpr int kBeamRow = 183;

KmGdawRecord beam(const char* name) {
  KmGdawRecord g{};
  std::memcpy(g.name, name, std::strlen(name));
  g.storey = 1;
  g.span = 600.0f;
  g.clear_span = 550.0f;
  g.alpha = 1.5f;
  for (int p = 0; p < kKmGdawPositions; ++p) {
    g.stirrups[p][0] = static_cast<int16_t>(p + 1);
    g.stirrups[p][1] = 13;
    g.stirrups[p][2] = 200;
    for (int i = 0; i < 6; ++i) g.allow_moment[p][i] = 100.0f;
    g.allow_shear[p][0] = 50.0f;
  }
  return g;
}

class IdatBeamsTest : public idat_test::IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    Wkai w{};
    std::memcpy(w.level_name, "1F", 2);
    write(F_WKAI, w);
    outp_state().wkibo.above = 1;
    Wsp y{};
    std::memcpy(y.line_name, "Y1", 2);
    write(F_WSPY, y);
    WtCtl line{};
    line.walls = 1;
    line.beams = 2;
    write(F_WT_CTL, line);
    std::vector<WtElm> elements(2);
    elements[0].kind = kWtElmWall;
    elements[1].kind = kWtElmGirder;
    elements[1].check_record = 1;
    wt_set_foundation_beam(elements[1], 0);  // the foundation-beam check's record 0 is its
    write(F_WT_ELM, elements);  // the line's third element cannot be read
    std::vector<KwGdaw> checks(2);
    std::memcpy(checks[0].name, "FG1", 3);
    std::memcpy(checks[1].name, "FG1", 3);
    write(F_KW_GDAW, checks);
  }
  int build_item() {
    clear_row(kBeamRow);
    EXPECT_EQ(load(kBeamRow, wfc_rcnt(F_KW_GDAW)), 0);
    return idat_dispatch(606, kBeamRow);
  }
  std::string field(int f, int line = 0) { return text(kBeamRow, f, line); }
};

TEST_F(IdatBeamsTest, MarksBarsAndRatiosOfABeam) {
  KmGdawRecord g = beam("FG1");
  g.flags[0] = 1;  // 10: NG
  g.flags[2] = 3;  // 12: *2
  g.bars[1][0] = 4;
  g.bars[1][1] = 22;
  g.bars[0][0] = 2;
  g.bars[0][1] = 19;
  g.bars[0][2] = 2;
  g.bars[0][3] = 16;
  // Short-term moment ratios 1.10 and 1.20 at the left end, 1.20 and 1.10 at the centre.
  g.design_moment[0][3] = 110.0f;
  g.design_moment[0][5] = 120.0f;
  g.design_moment[1][3] = 120.0f;
  g.design_moment[1][5] = -110.0f;
  // Long-term ratios: 1.00 at the left end, 45 over 50 with 4/3 at the right end.
  g.design_moment[0][0] = 100.0f;
  g.design_moment[2][0] = -45.0f;
  g.allow_moment[2][1] = 50.0f;
  g.four_thirds[2] = 1;
  g.moment_short[2] = 0x01;  // right loading, left end top: "$"
  g.design_shear[1][0] = 60.0f;
  write(F_KM_GDAW, std::vector<KmGdawRecord>{g, beam(""), beam("FG9")});
  ASSERT_EQ(build_item(), 0);
  ASSERT_EQ(lines(kBeamRow), 1);  // no name, and a name no member has
  EXPECT_EQ(field(0), "  FG1      NG    *2");
  EXPECT_EQ(field(1).rfind(sj("        1F          Y1通り"), 0), 0u) << field(1);
  EXPECT_EQ(field(2), "         6.000             |            5.500");
  EXPECT_EQ(field(4), "       1          |      1.50        |         1");
  EXPECT_EQ(field(5), sj("     左   端      |     中   央      |     右   端"));
  EXPECT_EQ(field(19), "  2-D19 ,  2-D16  |  4-D22           |  0-D0      ");
  EXPECT_EQ(field(23).substr(0, 18), "  100.00$  100.00 ");
  EXPECT_EQ(field(24), "    1.00          |    0.00          |    1.20*        ");
  EXPECT_EQ(field(25), "    1.20$         |    1.20*         |    0.00         ");
  EXPECT_EQ(field(40), "  single          |  double          |       3");
  EXPECT_EQ(field(41), "  D13-@200        |  D13-@200        |  D13-@200");
  EXPECT_EQ(field(44), "    0.00          |    1.20*         |    0.00         ");
  EXPECT_EQ(field(49), "    0        0    |    0        0    |    0        0");
  for (const IdatDrop& d : idat_state().dropped) ADD_FAILURE() << "field " << d.field;
}

TEST_F(IdatBeamsTest, BondLinesByTheBeamCheckSetting) {
  KmGdawRecord g = beam("FG1");
  g.bond_length[1] = 45.5f;
  // The check keeps per position, long term then short term, top then bottom, the bond
  // stress from shear and then the one from anchorage: 1.25 to 8.25 in that order.
  for (int i = 0; i < 8; ++i) g.bond[0][i] = 1.25f + static_cast<float>(i);
  g.bond_marks[0][1] = 1;  // long term, top, anchorage
  g.bond_marks[0][6] = 1;  // short term, bottom, shear
  g.bond_allow[0] = 2.0f;
  g.bond_allow[2] = 3.0f;
  write(F_KM_GDAW, g);
  Ghan ghan{};
  ghan.bond_method = 1;
  write(F_GHAN, ghan);
  outp_state().ghan = ghan;
  ASSERT_EQ(build_item(), 0);  // FC-51a
  EXPECT_EQ(work(kBeamRow).field_count, 53);
  EXPECT_EQ(field(47), "       0.00       |      45.50       |       0.00");
  EXPECT_EQ(field(48), " U:    2.00      3.00      | D:     0.00       0.00");
  // ta1 (from shear) and ta2 (from anchorage), each top then bottom, long and short term.
  EXPECT_EQ(field(49).substr(0, 17), "    1.25    3.25 ");
  EXPECT_EQ(field(50).substr(0, 17), "    2.25*   4.25 ");
  EXPECT_EQ(field(51).substr(0, 17), "    5.25    7.25*");
  EXPECT_EQ(field(52).substr(0, 17), "    6.25    8.25 ");
  EXPECT_TRUE(idat_state().dropped.empty());

  // Any other value than 1 keeps FC-51, which has no room for the last bond lines.
  ghan.bond_method = 2;
  write(F_GHAN, ghan);
  outp_state().ghan = ghan;
  idat_reset();
  ASSERT_EQ(build_item(), 0);
  EXPECT_EQ(work(kBeamRow).field_count, 50);
  EXPECT_EQ(field(47), "       0.00       |      45.50       |       0.00");
  EXPECT_EQ(idat_state().dropped.size(), 3u);
}

TEST_F(IdatBeamsTest, RowsStopAtTheValueSlots) {
  // Three beams, each finding its member; the item has two slots.
  WtCtl line{};
  line.beams = 3;
  write(F_WT_CTL, line);
  std::vector<WtElm> elements(3);
  for (int i = 0; i < 3; ++i) {
    elements[static_cast<size_t>(i)].kind = kWtElmGirder;
    wt_set_foundation_beam(elements[static_cast<size_t>(i)], i);
  }
  write(F_WT_ELM, elements);
  write(F_KM_GDAW, std::vector<KmGdawRecord>{beam("FG1"), beam("FG1"), beam("FG1")});
  ASSERT_EQ(build_item(), 0);
  EXPECT_EQ(lines(kBeamRow), 2);
  EXPECT_TRUE(idat_state().dropped.empty());
}

// A foundation-beam result that no beam element names as its own (the element's own number
// is that of another record) prints no row, whatever the names: a beam of the frame's check
// with the same label is not its member.
TEST_F(IdatBeamsTest, AResultNoElementOwnsIsNotPrinted) {
  std::vector<WtElm> elements(2);
  elements[1].kind = kWtElmGirder;
  elements[1].check_record = 1;  // the frame's check of a beam named FG1
  wt_set_foundation_beam(elements[1], 1);
  write(F_WT_ELM, elements);
  write(F_KM_GDAW, beam("FG1"));
  ASSERT_EQ(build_item(), 0);
  EXPECT_EQ(lines(kBeamRow), 0);
}

// A foundation beam whose check found no long-term force at all (no contact pressure under it,
// no pile between its ends, none from the frame) prints "－－" for its long-term ratios, where
// 0.00 would read as a check passed, and for its short-term ones, which lack its weight too,
// and is named after the item as not checked; as soon as it has a long-term force, its ratios
// print and it is not named.
TEST_F(IdatBeamsTest, NoLongTermForceIsNotShownAsChecked) {
  std::vector<WtElm> elements(2);
  elements[0].kind = kWtElmWall;
  elements[1].kind = kWtElmGirder;
  elements[1].check_record = -1;
  elements[1].fogkm_record = 1;
  wt_set_foundation_beam(elements[1], 0);
  write(F_WT_ELM, elements);
  KmGdawRecord g = beam("FG1");
  g.design_moment[0][3] = 24.21f;  // a pile head's moment in the seismic case
  for (int p = 0; p < kKmGdawPositions; ++p) g.design_moment[p][0] = 0.00001f;  // the check's token zero
  // What the check worked out from the pile heads' forces alone: needed bars, design shears
  // and a stirrup ratio.
  for (int p = 0; p < kKmGdawPositions; ++p) {
    g.required_area[p][0] = g.required_area[p][1] = 1.25f;
    g.design_shear[p][4] = g.design_shear[p][5] = 16.5f;
    g.pwn[p] = 0.2f;
  }
  write(F_KM_GDAW, g);
  ASSERT_EQ(build_item(), 0);
  const std::string none = sj("    －－          |    －－          |    －－         ");
  // Long-term and short-term, bending and shear.
  for (int f : {24, 25, 44, 45}) EXPECT_EQ(field(f), none) << f;
  // Nor has it forces of the frame (no beam check of the frame): its member lines print none;
  // and a beam not designed shows no needed bars (26), no design shears (36) and no needed
  // stirrup ratio (46) as if it were.
  for (int f : {10, 11, 12, 13, 26, 27, 28, 29, 30, 36, 46})
    EXPECT_EQ(field(f), sj("    －－          |    －－          |    －－")) << f;
  std::vector<std::string> named = idat_fd_unchecked_beams();
  ASSERT_EQ(named.size(), 1u);
  EXPECT_NE(named[0].find(sj("長期・短期：自重・床の荷重による応力を求めていないため検定は行っていません")), std::string::npos)
      << named[0];

  g.design_shear[2][0] = -5.0f;  // a long-term shear at the right face
  write(F_KM_GDAW, g);
  ASSERT_EQ(build_item(), 0);
  EXPECT_EQ(field(24), "    0.00          |    0.00          |    0.00         ");
  EXPECT_EQ(field(44), "    0.00          |    0.00          |    0.10         ");
  EXPECT_EQ(field(26), "    1.25     1.25 |    1.25     1.25 |    1.25     1.25 ");
  EXPECT_EQ(field(36), "   16.50    16.50 |   16.50    16.50 |   16.50    16.50");
  EXPECT_EQ(field(46), "    0.200         |    0.200         |    0.200");
  EXPECT_TRUE(idat_fd_unchecked_beams().empty());
}

// The foundation beams the foundation step left without a check are named after the item with
// the reason the step gave; checked beams, walls and girders of no foundation are not.
TEST_F(IdatBeamsTest, FoundationBeamsLeftUnchecked) {
  std::vector<Wsp> x(2);
  std::memcpy(x[0].line_name, "X1", 2);
  std::memcpy(x[1].line_name, "X2", 2);
  write(F_WSPX, x);
  write(F_WTJT, std::vector<Wtjt>{{2, 1, 0, 0, {}}});
  WtCtl line{};
  line.walls = 1;
  line.beams = 3;
  write(F_WT_CTL, line);
  std::vector<WtElm> elements(4);
  elements[0].kind = kWtElmWall;
  elements[0].foundation_skip = kFbeamSkipNoList;  // a wall is never named
  for (int i = 1; i < 4; ++i) {
    elements[i].kind = kWtElmGirder;
    elements[i].floor = 1;
    elements[i].joint_count = 1;
  }
  elements[1].foundation_skip = kFbeamSkipNoFooting;
  elements[3].foundation_skip = kFbeamSkipNoMaster;
  write(F_WT_ELM, elements);
  const std::vector<std::string> lines = idat_fd_unchecked_beams();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], sj("     1F     Y1通り  X1 - X2       端部のフーチングリストまたはフーチングの設計がありません"));
  EXPECT_EQ(lines[1], sj("     1F     Y1通り  X1 - X2       梁配筋マスターがありません"));

  elements[1].foundation_skip = elements[3].foundation_skip = kFbeamSkipNone;
  write(F_WT_ELM, elements);
  EXPECT_TRUE(idat_fd_unchecked_beams().empty());
}

// Lists that name no list (projects saved before the forms refused such numbers) are named
// with what is missing and which check was not made: a spread footing's footing list past
// the two footing lists or none, a pile foundation's pile list past the one pile list, a
// foundation-girder list's end list past the four load-concentration lists. Lists that name
// lists of the project are not.
TEST_F(IdatBeamsTest, ListsThatNameNoListAreNamed) {
  std::vector<FtftinRecord> footings(2);
  for (FtftinRecord& f : footings) f.length_x = f.length_y = 1.6f;
  write(F_FTFTIN, footings);
  write(F_FTPIL, std::vector<FtpilRecord>(1));
  std::vector<KslistRecord> lists(4);
  const char* names[4] = {"K1", "K2", "K3", "K4"};
  for (size_t i = 0; i < lists.size(); ++i) std::memcpy(lists[i].name, names[i], 2);
  lists[0].footing_kind = 1, lists[0].footing_list = 2;  // names F2: not named
  lists[1].footing_kind = 1, lists[1].footing_list = 3;
  lists[2].footing_kind = 1, lists[2].footing_list = 0;
  lists[3].footing_kind = 0, lists[3].footing_list = 1, lists[3].pile_list = 2;
  write(F_KSLIST, lists);
  std::vector<KmmRecord> girders(2);
  std::memcpy(girders[0].name, "FG1", 3);
  girders[0].end_list[0] = 1, girders[0].end_list[1] = 4;  // both there: not named
  std::memcpy(girders[1].name, "FG2", 3);
  girders[1].end_list[0] = 2, girders[1].end_list[1] = 9;
  write(F_KMM, girders);
  const std::vector<std::string> lines = idat_fd_lists_naming_nothing();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], sj("  基礎荷重集中リスト   2 K2        フーチングリスト番号 3 のリストがありません：直接基礎・布基礎の検討を行っていません"));
  EXPECT_EQ(lines[1], sj("  基礎荷重集中リスト   3 K3        フーチングリストが指定されていません：直接基礎・布基礎の検討を行っていません"));
  EXPECT_EQ(lines[2], sj("  基礎荷重集中リスト   4 K4        杭リスト番号 2 のリストがありません：杭の検討を行っていません"));
  EXPECT_EQ(lines[3], sj("  地中梁データ   2 FG2       端部 2 の基礎荷重集中リスト番号 9 のリストがありません："
                         "この地中梁データの梁の断面検定を行っていません"));

  lists[1].footing_list = lists[2].footing_list = 1;
  lists[3].pile_list = 1;
  write(F_KSLIST, lists);
  girders[1].end_list[1] = 0;
  write(F_KMM, girders);
  EXPECT_TRUE(idat_fd_lists_naming_nothing().empty());

  // A footing list of no length (a project saved before the form refused it): its footing
  // is made nowhere, and the lists on it are named with what that leaves unchecked.
  footings[1].length_y = 0;
  write(F_FTFTIN, footings);
  const std::vector<std::string> sizeless = idat_fd_lists_naming_nothing();
  ASSERT_EQ(sizeless.size(), 1u);
  EXPECT_EQ(sizeless[0], sj("  基礎荷重集中リスト   1 K1        フーチングリスト番号 2 のフーチングに大きさがありません："
                            "布基礎の検討を行っていません（直接基礎は NG）、その壁は荷重を受けるフーチングがありません"));
}

// The walls of a strip foundation on no footing that bears them are named one by one with
// their list and why: a wall whose list's footing has no size (a project saved before the form
// refused one), a wall whose list names no footing list, a wall beside its footing. Walls on a
// footing, on piles or on the lifted part of a strip are not; nor is a wall no list names,
// which the foundation step's data check names already.
TEST_F(IdatBeamsTest, WallsOnNoFootingAreNamedOneByOne) {
  // The level names from the top, one more than the storeys: the walls on the foundation, of
  // plan level 0, are those of 1F.
  std::vector<Wkai> levels(2);
  std::memcpy(levels[0].level_name, "2F", 2);
  std::memcpy(levels[1].level_name, "1F", 2);
  write(F_WKAI, levels);
  std::vector<FtftinRecord> footings(2);
  footings[0].length_x = 2.0f, footings[0].length_y = 1.2f;
  footings[1].length_x = 0.0f, footings[1].length_y = 1.2f;
  write(F_FTFTIN, footings);
  std::vector<Wsp> x(2);
  std::memcpy(x[0].line_name, "X1", 2);
  std::memcpy(x[1].line_name, "X2", 2);
  write(F_WSPX, x);
  std::vector<KslistRecord> lists(3);
  const char* names[3] = {"K1", "K2", "K3"};
  for (size_t i = 0; i < lists.size(); ++i) {
    std::memcpy(lists[i].name, names[i], 2);
    lists[i].footing_kind = 1;
    lists[i].member_count = 2;
  }
  lists[0].footing_list = 2, lists[0].members[0] = 3, lists[0].members[1] = 8;
  lists[1].footing_list = 1, lists[1].members[0] = 5, lists[1].members[1] = 9;
  lists[2].footing_list = 0, lists[2].members[0] = 10;
  write(F_KSLIST, lists);
  const auto point = [](int16_t px, int16_t py, int32_t frd, uint8_t bearing) {
    KwBtbRecord b{};
    b.x = px, b.y = py, b.storey = 0, b.member = frd, b.bearing = bearing;
    return b;
  };
  write(F_KW_BTBN, std::vector<KwBtbRecord>{point(2, 1, 2, kStripPointNoFooting), point(3, 2, 4, kStripPointBeside),
                                            point(4, 1, 5, kStripPointNoFooting), point(2, 1, 7, kStripPointPile),
                                            point(2, 1, 8, kStripPointOnFooting), point(2, 1, 9, kStripPointLifted),
                                            point(3, 0, 9, kStripPointNoFooting)});
  const std::vector<std::string> walls = idat_fd_walls_on_no_footing();
  ASSERT_EQ(walls.size(), 3u);
  EXPECT_EQ(walls[0], sj("     1F     Y1通り  部材No.003  基礎荷重集中リスト   1 K1        フーチングリスト番号 2 の"
                         "フーチングに大きさがありません：壁の位置の接地圧の検討を行っていません"));
  EXPECT_EQ(walls[1], sj("     1F     X2通り  部材No.005  基礎荷重集中リスト   2 K2        フーチングの外に立っています"
                         "（荷重はフーチングが受けます）：壁の位置の接地圧の検討を行っていません"));
  EXPECT_EQ(walls[2], sj("     1F     X2通り  部材No.010  基礎荷重集中リスト   3 K3        フーチングリストがありません："
                         "壁の位置の接地圧の検討を行っていません"));
}

}  // namespace
