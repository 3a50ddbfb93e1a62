// Test support of the item data builders: the report templates of the installation laid out
// in Shift-JIS, records written into the test project's tables, and an item loaded as the
// engine loads it (data line count, template, value arrays, item data).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/tests/program_runs.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/alod.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ctlst.h"
#include "common/tables/gdlist.h"
#include "common/tables/glist.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "common/tables/klist.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_jis.h"
#include "common/tables/kw_jist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_sui.h"
#include "common/tables/slist.h"
#include "common/tables/slkl.h"
#include "common/tables/tlist.h"
#include "common/tables/wlist.h"
#include "output/shell/outp_grid.h"
#include "output/shell/tests/outp_test_support.h"
#include "common/tables/cdk.h"
#include "common/tables/cski.h"
#include "common/tables/gdxy.h"
#include "common/tables/ghan.h"
#include "common/tables/gr_prs.h"
#include "common/tables/han_i.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/ckw_kai.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gost.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_yoko.h"
#include "common/tables/kw_stor.h"
#include "common/tables/mconc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/o_wari.h"
#include "common/tables/our_k.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_s.h"
#include "common/tables/sl_go.h"
#include "common/tables/snows.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/webase.h"
#include "common/tables/wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wkouzsn.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "output/itemdata/idat_dispatch.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/itm_engine.h"
#include "output/report/tests/ws_fixtures.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"

namespace idat_test {

// Text as the program holds it (the test sources are compiled to Shift-JIS already).
inline std::string sj(const char* text) { return text; }

class IdatTest : public ws_fixture::WsTest {
 protected:
  void SetUp() override {
    WsTest::SetUp();
    outp_state() = OutpState();
    idat_reset();
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(fs::path(VERTA_SOURCE_DIR) / "install" / "wsdir")) {
      const std::string utf8 = verta_test::file_bytes(e.path().string());
      put_template(e.path().filename().string(), plat::utf8_to_cp932(utf8));
    }
  }
  void TearDown() override {
    idat_reset();
    outp_state() = OutpState();
    WsTest::TearDown();
  }

  // Writes records from index first of a table of the test project.
  template <class Record>
  void write(int16_t table, const std::vector<Record>& records, int first = 0) {
    ASSERT_GE(wfc_writ(table, first, static_cast<int32_t>(records.size()), records.data()), 0);
  }
  template <class Record>
  void write(int16_t table, const Record& record, int index = 0) {
    ASSERT_GE(wfc_writ(table, index, 1, &record), 0);
  }

  // A WEBASE record with the five overview texts and the designer texts made by format from
  // their numbers 0..11.
  static Webase overview_record(const char* const (&texts)[5], const char* format) {
    Webase w{};
    for (int k = 0; k < 5; ++k) std::snprintf(reinterpret_cast<char*>(&w) + 64 * k, 64, "%s", texts[k]);
    for (int m = 0; m < 12; ++m) std::snprintf(w.block[m], sizeof w.block[m], format, m);
    return w;
  }

  // A two-storey building with one record or more in every table of the input listing, each
  // with values in every field that a template shows.
  void write_sample_project() {
    Wkibo k{};
    std::snprintf(k.name, sizeof k.name, "%s", "サンプル共同住宅");
    k.above = 2;
    k.spans_x = 3;
    k.spans_y = 2;
    write(F_WKIBO, k);
    outp_state().wkibo = k;
    Rcnt c{};
    c.nx = 4;
    c.ny = 3;
    c.levels = 3;
    c.above = 2;
    write(F_RCNT, c);
    const char* levels[4] = {"RF", "2F", "1F", "FL"};
    const int32_t heights[4] = {0, 2900, 3000, 0};
    for (int i = 0; i < 4; ++i) {
      Wkai w{};
      std::snprintf(w.level_name, sizeof w.level_name, "%s", levels[i]);
      if (i == 1 || i == 2) std::snprintf(w.storey_name, sizeof w.storey_name, "%s", levels[i]);
      w.storey_height = heights[i];
      w.support_distance = heights[i];
      write(F_WKAI, w, i);
      Wkouzsn z{};
      std::memcpy(z.level_name, w.level_name, sizeof z.level_name);
      std::memcpy(z.storey_name, w.storey_name, sizeof z.storey_name);
      z.hang_x = 100 * i;
      write(F_WKOUZSN, z, i);
      HanI h{};
      std::memcpy(h.level_name, w.level_name, sizeof h.level_name);
      std::memcpy(h.storey_name, w.storey_name, sizeof h.storey_name);
      h.HAN[0] = h.HAN[1] = 0.5f;
      write(F_HAN_I, h, i);
      if (i == 3) continue;  // the tables below have one record per level (WKAI's rows but one)
      KiWl kw{};
      kw.concrete = 1;
      write(F_KI_WL, kw, i);
      SoGs g{};
      g.beam_concrete = 1;
      g.slab_concrete = 2;
      write(F_SO_GS, g, i);
      KiQi q{};
      q.weight[0] = q.weight[1] = 1200.5f;
      write(F_KI_QI, q, i);
      SS a{};
      a.area = 120.25f;
      a.computed = 1;
      write(F_S_S, a, i);
      OWari o{};
      o.beam_long_moment[0] = o.column_seismic_shear[1] = 1.0f;
      write(F_O_WARI, o, i);
      SoGp p{};
      p.dt[0] = p.dt[1] = 6.0f;
      write(F_SO_GP, p, i);
      if (i < 2) {  // one record per storey
        Wind wd{};
        wd.pressure[0] = wd.pressure[1] = 850.5f;
        wd.force_coefficient[0] = 1.2f;
        write(F_WIND, wd, i);
        KiHoxy x{};
        x.force[0] = x.force[1] = 1.0f;
        write(F_KI_HOXY, x, i);
      }
    }
    const char* xs[4] = {"X1", "X2", "X3", "X4"};
    for (int i = 0; i < 4; ++i) {
      Wsp s{};
      std::snprintf(s.line_name, sizeof s.line_name, "%s", xs[i]);
      s.span_length = i == 0 ? 0 : 6000;
      write(F_WSPX, s, i);
      if (i < 3) {
        s.line_name[0] = 'Y';
        write(F_WSPY, s, i);
      }
    }
    const char* grades[2] = {"Fc21", "Fc24"};
    for (int i = 0; i < 2; ++i) {
      Mconc m{};
      std::snprintf(reinterpret_cast<char*>(m.name), sizeof m.name, "%s", grades[i]);
      m.kind = 1;
      m.strength = 2100.0f + 300 * i;
      m.unit_weight = 24;
      m.young = 2205000;
      m.shear = 918750;
      m.compression_long = m.shear_long = m.bond_short = 700;
      write(F_MCONC, m, i);
    }
    const char* steels[2] = {"SD295A", "SD345"};
    for (int i = 0; i < 2; ++i) {
      Mtetsu m{};
      std::snprintf(m.name, sizeof m.name, "%s", steels[i]);
      m.stress12 = m.ft_long = m.stress24 = 19500;
      m.ft_short = m.stress28 = 29500 + 5000 * i;
      write(F_MTETSU, m, i);
    }
    Mload l{};
    std::snprintf(l.name, sizeof l.name, "%s", "住宅");
    std::snprintf(l.load_name, sizeof l.load_name, "%s", "住宅の居室");
    for (int j = 0; j < 5; ++j) l.load[j] = 1800 - 200 * j;
    write(F_MLOAD, l);
    Mlwll sw{};
    std::snprintf(sw.name, sizeof sw.name, "%s", "WS1");
    sw.arrangement = 2;
    sw.bar[0] = sw.bar[1] = sw.bar[2] = sw.bar[3] = 10;
    sw.pitch[0] = sw.pitch[1] = 200;
    sw.steel = 1;
    write(F_MLWLL, sw);
    Mlgir gb{};
    std::snprintf(gb.name, sizeof gb.name, "%s", "G1");
    gb.value10 = 1;
    gb.value64 = 1;
    for (int16_t& b : gb.bars) b = 2;
    gb.value60 = 6.0f;
    gb.main_steel = 2;
    gb.stirrup_steel = 1;
    gb.value26[0] = 10;
    gb.value26[1] = 2;
    gb.value26[2] = 200;
    write(F_MLGIR, gb);
    Mhiwll wb{};
    std::snprintf(wb.name, sizeof wb.name, "%s", "W15");
    wb.value12 = wb.value14 = 13;
    wb.value20 = wb.value22 = 200;
    wb.steel[0] = wb.steel[1] = 1;
    write(F_MHIWLL, wb);

    JisK j{};
    j.height = 6500;
    j.eaves_height = 6000;
    j.zone_z = 1.0f;
    j.soil_tc = 0.6f;
    j.co[0] = j.co[1] = 0.2f;
    j.ci_factor = 1.0f;
    j.byte86 = 1;
    j.terrain = 3;
    j.wind_speed = 34;
    j.gl_end_div = 2;
    j.value88 = 15.0f;
    write(F_JIS_K, j);
    GrPrs gp{};
    gp.k0 = 0.5f;
    write(F_GR_PRS, gp);
    Snows sn{};
    sn.value0 = 30;
    sn.value4 = 20;
    sn.mode = 1;
    sn.long_share = 0.7f;
    write(F_SNOWS, sn);
    SlGo sl{};
    sl.one_side = 1.5f;
    sl.both_sides = 2.0f;
    write(F_SL_GO, sl);
    OurK ok{};
    ok.torsion = 1;
    ok.min_factor = 1.0f;
    write(F_OUR_K, ok);
    Ghan gh{};
    gh.strength_factor = 1.1f;
    gh.crack_test = 2;
    write(F_GHAN, gh);
    Gdxy gd{};
    gd.shear_method[1] = 2;
    gd.shear_factor[0] = gd.shear_factor[1] = 1.5f;
    write(F_GDXY, gd);
    Cdk cd{};
    cd.wall_bar_cover = 10;
    write(F_CDK, cd);
    Cski ck{};
    ck.shear_method[0][1] = 2;
    ck.shear_factor[0][1] = 2.0f;
    write(F_CSKI, ck);

    const char* texts[5] = {"サンプル共同住宅", "東京都千代田区", "共同住宅", "構造 太郎", "サンプル"};
    Webase w = overview_record(texts, "記入%d");
    w.above = 2;
    w.spans_x = 3;
    w.spans_y = 2;
    write(F_WEBASE, w);
    for (int s = 2; s >= 0; --s) {
      KwStor st{};
      st.Z = static_cast<int16_t>(s);
      st.B = 1;
      st.SI = 100;
      st.CSI = 10;
      write(F_KW_STOR, st, 2 - s);
    }
    outp_state().ccpm.word4 = 123;
    std::snprintf(outp_state().calc_date, sizeof outp_state().calc_date, "%s", "09/07/21 13:45");
    outp_state().page_index[10] = 5;
  }


  // Grid lines X1..Xn and Y1..Yn.
  void write_grid_lines(int n) {
    for (int i = 0; i < n; ++i) {
      Wsp s{};
      std::snprintf(s.line_name, sizeof s.line_name, "X%d", static_cast<int16_t>(i + 1));  // as the tables count lines
      write(F_WSPX, s, i);
      s.line_name[0] = 'Y';
      write(F_WSPY, s, i);
    }
  }

  // Writes a name into the name field of a list or master record.
  template <class Record>
  static Record named(const char* name) {
    Record r{};
    std::snprintf(reinterpret_cast<char*>(&r.name), sizeof r.name, "%s", name);
    return r;
  }

  // The one-bay grid of the shell's tests with cantilevers: slabs on both sides of the segment
  // on X line 1 (cell 1, 2) and of the segment on Y line 1 (cell 2, 1), above and below, and
  // the second cantilever beam of the node (1, 1); loaded as the program loads its grid. The
  // slabs name SLIST records 1 and 2, the beam GLIST record 1.
  void write_cantilever_grid() {
    outp_test::TinyGrid grid;
    grid.write();
    for (auto [x, y] : {std::pair{1, 2}, std::pair{2, 1}}) {
      const int record = grid_cell(x, y).record;
      WSeg s;
      ASSERT_NE(wfc_read(F_W_SEG, record, 1, &s), -1);
      WSeg2 lower{};
      for (int16_t k = 0; k < 2; ++k) {
        s.cantilever[k] = CantileverSlabBlock{k, static_cast<int16_t>(k + 1), 10, 3000, 900, 0, 7, {}};
        lower.lower[k] = s.cantilever[k];
      }
      write(F_W_SEG, s, record);
      write(F_W_SEG2, lower, record);
    }
    PSeg node;
    ASSERT_NE(wfc_read(F_P_SEG, grid_cell(1, 1).record, 1, &node), -1);
    node.cantilever[1].beam_list = 1;
    node.cantilever[1].angle = 4500;
    node.cantilever[1].quadrant = 2;
    node.cantilever[1].length = 1200;
    write(F_P_SEG, node, grid_cell(1, 1).record);
    ASSERT_EQ(M_INIT(), 0);
  }
  static IdSeg grid_cell(int x, int y) {
    IdSeg c;
    EXPECT_NE(wfc_read(F_IDSEG, x + outp_test::TinyGrid::kSide * y, 1, &c), -1);
    return c;
  }

  // The member lists, bar master sets, data check and calculation results of the sample
  // project, and the cantilever grid (4 slabs above, 4 below, 1 beam).
  void write_sample_lists_and_results() {
    WlistRecord wl = named<WlistRecord>("W18");
    wl.kind = 1;
    wl.thickness = 180;
    wl.finished_faces = 2;
    wl.finish_load = 300;
    wl.transfer = 1;
    write(F_WLIST, wl);
    Slist sl = named<Slist>("S15");
    sl.thickness = 150;
    sl.use_master = 1;
    sl.load_master = 1;
    write(F_SLIST, std::vector<Slist>{sl, named<Slist>("CS2")});
    Klist kl = named<Klist>("K1");
    kl.count = 1;
    kl.weight = 100;
    kl.openings[0].width = 900;
    kl.openings[0].height = 2000;
    write(F_KLIST, kl);
    GlistRecord gl = named<GlistRecord>("G1");
    gl.kind = 1;
    gl.width = 180;
    gl.depth = 600;
    write(F_GLIST, gl);
    Tlist tl = named<Tlist>("T1");
    tl.type = 23;
    tl.flags = 3;
    tl.w = 1.5f;
    for (int32_t& d : tl.D) d = 1000;
    write(F_TLIST, tl);
    Ctlst ct = named<Ctlst>("C1");
    ct.type = 1;
    ct.P = 2.5f;
    ct.a = 600;
    write(F_CTLST, ct);
    Slkl sb = named<Slkl>("SB1");
    sb.steel = 1;
    sb.bar_size = 10;
    sb.bar_count = 5;
    sb.area = 0.71f;
    write(F_SLKL, sb);
    Alod al = named<Alod>("A1");
    al.storey = 1;
    al.in_calc = 1;
    al.load_mass = 10;
    write(F_ALOD, al);
    Gdlist gd = named<Gdlist>("GD1");
    gd.beam_list = gd.bar_master = gd.level = 1;
    write(F_GDLIST, gd);
    for (int i = 0; i < 3; ++i) {
      KiMc mc{};
      KiMg mg{};
      for (int d = 0; d < 2; ++d)
        for (int m = 0; m < 4; ++m) {
          if (m < 3) mc.threshold[d][m] = mg.threshold[d][m] = static_cast<int16_t>(120 + 30 * m);
          mc.shear_master[d][m] = mc.wall_master[d][m] = mg.beam_master[d][m] = 1;
        }
      if (i < 2) write(F_KI_MC, mc, i);
      write(F_KI_MG, mg, i);
    }
    ChkrslRecord angle{}, end{};
    angle.code = 38;
    angle.category = 11;
    angle.value = 20;
    write(F_CHKRSL, std::vector<ChkrslRecord>{angle, end});

    std::vector<KwKjg> girders(2);
    std::snprintf(girders[0].NAME, sizeof girders[0].NAME, "%s", "G1");
    std::snprintf(girders[1].NAME, sizeof girders[1].NAME, "%s", "G2");
    girders[0].NAME_Z = 1;
    write(F_KW_KJG, girders);
    KwKjc c{};
    std::snprintf(c.NAME, sizeof c.NAME, "%s", "W1");
    c.N_T = 120;
    write(F_KW_KJC, std::vector<KwKjc>{c, c});
    KwSui su{};
    su.S = 10;
    write(F_KW_SUI, std::vector<KwSui>{su, su});
    std::vector<KwJis> jis(4);
    for (KwJis& j : jis) std::snprintf(j.name, sizeof j.name, "%s", "1F");
    write(F_KW_JIS, jis);
    KwJist coefficients{};
    for (int k = 0; k < 11; ++k) coefficients.value[k] = 0.1f * (k + 1);
    write(F_KW_JIST, coefficients);
    Kw2iaw q{};
    std::snprintf(q.name, sizeof q.name, "%s", "1F");
    q.Si = 100;
    q.L[0] = 20;
    write(F_KW_2IAW, std::vector<Kw2iaw>{q, q});
    write_cantilever_grid();
  }

  // The member results of the sample project: one record of each storey and member table, and
  // one wall group with a wall and the beam over it on the X line Y1 between X1 and X2, each
  // with its end forces and section check record (also as a member of the check's chosen
  // tables).
  void write_sample_member_results() {
    KwGost gost{};
    std::snprintf(gost.name, sizeof gost.name, "%s", "W1");
    gost.storey = 1;
    gost.I = 0.0225f;
    write(F_KW_GOSTC, gost);
    write(F_KW_GOSTG, gost);
    KwHen hen{};
    std::snprintf(hen.NAME, sizeof hen.NAME, "%s", "1F");
    hen.ZID = 1;
    write(F_KW_HEN, hen);
    KwGou gou{};
    std::snprintf(gou.NAME, sizeof gou.NAME, "%s", "1F");
    gou.ZID = 1;
    gou.r[0] = gou.r[1] = 250;
    write(F_KW_GOU, gou);
    KwNezi nezi{};
    std::snprintf(nezi.NAME, sizeof nezi.NAME, "%s", "1F");
    write(F_KW_NEZI, nezi);
    KwYoko yoko{};
    std::snprintf(yoko.name, sizeof yoko.name, "%s", "1F");
    yoko.max[0] = yoko.max[1] = 1;
    for (int d = 0; d < 2; ++d) {
      yoko.type[d] = 2;
      yoko.kei1[d] = 10;
      yoko.pich[d] = 200;
      yoko.t[d] = 18;
    }
    write(F_KW_YOKO, yoko);
    KwTate tate{};
    tate.n = 4;
    tate.d[0] = 13;
    write(F_KW_TATE, tate);
    // The ultimate lateral strength of storey 1: the wall and the girder of the wall group.
    CkwPcw pcw{};
    std::strcpy(pcw.name, "W1");
    pcw.kai = 1;
    pcw.bar_counts[0][0] = pcw.bar_counts[1][0] = 4;
    pcw.bar_sizes[0][0] = pcw.bar_sizes[1][0] = 13;
    pcw.qsu[0] = 150;
    pcw.qmc[0] = 120;
    write(F_CKW_PCW, pcw);
    CkwPcg pcg{};
    std::strcpy(pcg.name, "G1");
    pcg.kai = 1;
    pcg.bar_size[0] = 16;
    pcg.bar_counts[0][0][0] = pcg.bar_counts[2][0][0] = 3;
    write(F_CKW_PCG, pcg);
    CkwTr tr{};
    tr.kai = 1;
    tr.Qu[0] = tr.Qu[1] = 850.5;
    write(F_CKW_TR, tr);
    CkwKai kai{};
    kai.kai = 1;
    kai.Ds[0] = kai.Ds[1] = 0.55;
    kai.Qu[0][0] = kai.Qun[0][0] = kai.Qun[1][0] = 1200;
    kai.Qu[1][0] = 1100;
    write(F_CKW_KAI, kai);

    write(F_WTJT, std::vector<Wtjt>{{3, 1, 0, 0, {}}, {3, 1, 0, 0, {}}});
    write(F_WT_CTL, WtCtl{0, 0, 1, 0, 1, 1, 0, {}});
    WtElm wall{}, beam{};
    wall.floor = beam.floor = 1;
    wall.joint_count = beam.joint_count = 2;
    beam.kind = kWtElmGirder;
    beam.ordinal = 1;
    write(F_WT_ELM, std::vector<WtElm>{wall, beam});
    KwFog fog{};
    KwFow fow{};
    for (int c = 0; c < kFoCases; ++c) fog.ML[c] = fow.ML[c] = -12.5f * (c + 1);
    write(F_KW_FOG, fog);
    write(F_KW_FOW, fow);
    KwGdaw g{};
    std::snprintf(g.name, sizeof g.name, "%s", "G1");
    g.storey = 1;
    g.ordinal = 1;
    g.bar_master = 1;
    g.node_length = 600;
    for (int i = 0; i < kGdawPositions; ++i) {
      g.width[i] = 18;
      g.depth[i] = 60;
      g.moment[i][0] = -20.5f;
      g.allow_moment[i][0] = g.allow_moment[i][1] = 80;
      g.shear[i][0] = 50;
      g.allow_shear[i][0] = 120;
      for (int face = 0; face < 2; ++face) {
        g.bars[i][face][0] = 2;
        g.bars[i][face][1] = 16;
      }
      g.stirrups[i][0] = 2;
      g.stirrups[i][1] = 10;
      g.stirrups[i][2] = 200;
      g.bond[i][0] = 1.25f;
    }
    write(F_KW_GDAW, g);
    for (int16_t table : {F_KW_GDAWB, F_KW_GDAWN, F_KW_GDAWH}) write(table, g);
    KwCdaw c{};
    std::snprintf(c.name, sizeof c.name, "%s", "W1");
    c.flags[0] = 1;
    c.storey = 1;
    c.h = 2.9f;
    c.bar_steel[0] = c.bar_steel[2] = c.shear_bar_steel = 1;
    for (int i = 0; i < kCdawPositions; ++i) {
      c.thickness[i][0] = 18;
      c.length[i][0] = 300;
      c.shear[i][0] = 150000;
      c.allow_shear[i][0] = 200;
      c.allow_moment[i][0] = 900;
    }
    c.bar_counts[0][0] = c.bar_counts[1][0] = 2;
    c.bar_sizes[0][0] = c.bar_sizes[1][0] = 13;
    c.shear_bar_sizes[0] = c.shear_bar_sizes[4] = 10;
    c.shear_bar_pitch[0] = c.shear_bar_pitch[2] = 200;
    c.shear_bar_type[0] = 2;
    write(F_KW_CDAW, c);
    for (int16_t table : {F_KW_CDAWB, F_KW_CDAWN}) write(table, c);
  }

  // A building of two storeys above ground and one basement (N = 3) on grid lines X1..X3 and
  // Y1..Y3, with a distinct level and storey name in every WKAI record (L0.., S0..) so that
  // each choice of record shows.
  void write_three_storey_building() {
    Wkibo k{};
    k.above = 2;
    k.basement = 1;
    k.spans_x = 2;
    k.spans_y = 1;
    write(F_WKIBO, k);
    outp_state().wkibo = k;
    for (int i = 0; i < 5; ++i) {
      Wkai w{};
      std::snprintf(w.level_name, sizeof w.level_name, "L%d", i);
      std::snprintf(w.storey_name, sizeof w.storey_name, "S%d", i);
      write(F_WKAI, w, i);
    }
    write_grid_lines(3);
  }

  // Counts the data lines of row as the engine does, loads it and builds its data: the build
  // succeeds with rows and every write finds its field.
  void expect_every_write(int row) {
    idat_reset();
    clear_row(row);
    ASSERT_EQ(itm_count_lines(row), 1) << "row " << row;
    EXPECT_EQ(build(row, work(row).value_slots), 0) << "row " << row;
    EXPECT_GT(lines(row), 0) << "row " << row;
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }

  // The data line count the engine gives the items built here.
  static int lines_of(int code) {
    const Wkibo& k = outp_state().wkibo;
    switch (code) {
      case 23:
        return std::max(k.spans_x, k.spans_y) + 1;
      case 31:
        return wfc_rcnt(31) - 1;
      case 557:
        return 1;
      case 20:
      case 310:
        return wfc_rcnt(F_WEBASE);
      default:
        return wfc_rcnt(static_cast<int16_t>(code));
    }
  }

  // Loads row as the engine does and builds its data: the dispatcher's result, or -100 when
  // the item has no data lines and the engine would not have loaded it.
  int build(int row) { return build(row, lines_of(outp_item(row)->code)); }
  // The same with the data line count given (the plan-grid walks count their entries).
  int build(int row, int lines) {
    clear_row(row);
    const int code = outp_item(row)->code;
    if (lines <= 0) return -100;
    EXPECT_EQ(load(row, lines), 0) << "template of row " << row;
    if (code == 557) work(row).row_count = static_cast<int16_t>(lines);
    return idat_dispatch(code, row);
  }

  // The value-line count the build left.
  int lines(int row) { return work(row).row_count; }

  std::string text(int row, int field, int line = 0) {
    const TemplateField& f = work(row).fields[field];
    EXPECT_EQ(f.type, kFieldText) << "field " << field;
    return f.text_values ? std::string(f.text_values + line * kWsTextSlot) : std::string();
  }
  int16_t shorts(int row, int field, int line = 0) { return work(row).fields[field].short_values[line]; }
  int32_t longs(int row, int field, int line = 0) { return work(row).fields[field].long_values[line]; }
  float reals(int row, int field, int line = 0) { return work(row).fields[field].float_values[line]; }
};

}  // namespace idat_test
