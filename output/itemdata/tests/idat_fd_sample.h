// Test support of the foundation items: a small pile-and-footing foundation with a record or
// more in every table the foundation input lists and pile results read, each with values in
// the fields their templates show.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftoutp.h"
#include "common/tables/ftpil.h"
#include "common/tables/ftpind.h"
#include "common/tables/k_psan.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/t_dkiso.h"
#include "common/tables/wkai.h"
#include "output/shell/outp_main.h"
#include "common/tables/fts_sui.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/pile_master.h"
#include "common/tables/s_kihon.h"

namespace idat_fd_sample {

// Rows of the report item table of the foundation items built from the sample.
inline constexpr int kRows[] = {130, 131, 132, 133, 135, 136, 138, 140, 160, 164, 168, 170,
                                171, 172, 173, 174, 175, 176, 177, 178, 220, 162, 163, 169, 183};

// Writes a whole table from record 0. Nothing ties the table number to the Record type, so the
// caller must pair them. A failed ASSERT leaves only this helper, and write_foundation goes on
// with the next table.
template <class Record>
void put(int16_t table, const std::vector<Record>& records) {
  ASSERT_GE(wfc_writ(table, 0, static_cast<int32_t>(records.size()), records.data()), 0);
}

// Record needs a name member that is an array, because the cut is made at sizeof r.name. A name
// that fills it completely is left without a terminator.
template <class Record>
void set_name(Record& r, const char* name) {
  std::memset(r.name, 0, sizeof r.name);
  std::memcpy(r.name, name, std::min(std::strlen(name), sizeof r.name));
}

// Two points on piles and one on a footing, with the pile results of the two points.
inline void write_foundation() {
  // The list numbers in the records below count from 1, and these single records are the number 1
  // that concrete, bar_master, slab_concrete and slab_bar_master refer to.
  Mconc c{};
  std::memcpy(c.name, "Fc24", 4);
  Mtetsu s{};
  std::memcpy(s.name, "SD345", 5);
  put(F_MCONC, std::vector<Mconc>{c});
  put(F_MTETSU, std::vector<Mtetsu>{s});

  auto m = std::make_unique<PileMasterRecord>();
  std::memset(m.get(), 0, sizeof *m);
  std::snprintf(m->guideline_name, sizeof m->guideline_name, "%s", "建築基礎構造設計指針");
  std::snprintf(m->pile_types[0].pile_type_name, 32, "%s", "ＰＨＣ杭（打込み）");
  std::memcpy(m->pile_types[0].pile_type_subname, "PHC", 3);
  m->pile_types[0].pile_type_no = 1;
  PileMasterEntry& entry = m->pile_types[0].entries[0];
  // Pairs of byte offset in the entry and value. The num array begins at byte 140 and holds 4-byte
  // floats, so the last pair goes to index (304 - 140) / 4 = 41.
  const float properties[][2] = {{140, 4.9f}, {156, 85.0f}, {184, 90.0f}, {188, 60.0f}, {192, 5.0f},
                                 {204, 300.0f}, {208, 1.0f}, {212, 10.0f}, {216, 1.0f}, {220, 0.5f},
                                 {224, 1.0f}, {304, 40000.0f}};
  for (const auto& [offset, value] : properties) entry.num[(static_cast<int>(offset) - 140) / 4] = value;
  entry.sel_a = 1;
  // Four of the size rows, with diameters 300 to 600 and long-term capacities 500, 650, 800 and
  // 950. size points at the row's first number, so the indexes are columns within one row.
  for (int i = 0; i < 4; ++i) {
    float* size = &entry.num[kPileSizeColumnBase + kPileSizeColumnItems * i];
    size[0] = 300.0f + 100 * i;  // diameter
    size[1] = 60.0f + 10 * i;    // thickness
    size[8] = 400.0f + 200 * i;  // Ae
    size[9] = 30000.0f * (i + 1);
    size[11] = 500.0f + 150 * i;  // long-term capacity
    // Taken from the long-term value just stored, so the two lines must keep their order.
    size[12] = 2 * size[11];
    size[13] = 600.0f + 150 * i;
  }
  ASSERT_GE(wfc_writ(F_SISIN_MAST, 0, 1, m.get()), 0);

  FtpilRecord p{};
  set_name(p, "P1");
  std::snprintf(p.description, sizeof p.description, "%s", "ＰＨＣ杭 Ａ種 φ600 L=12m");
  p.guideline = 1;
  p.type_no[0] = 1;
  // Row 2 counted from 1, which is rows[0][1] with the diameter 500. The results further down name
  // the same row and size, so a change here has to be carried through to S_KIHON, FTS_SUI and
  // K_PSAN.
  p.fixed_row[0] = 2;
  p.entry_no[0] = 1;
  p.length = 12.0f;
  p.ls = 8.0f;
  p.spacing = 2.5f;
  p.edge = 1.25f;
  p.fixity = 0.5f;
  p.end_condition = 2;
  p.tip_n = 50.0f;
  for (int j = 0; j < 3; ++j) {
    FtpilSizeRow& r = p.rows[0][j];
    r.diameter = 400.0f + 100 * j;
    r.tip_diameter = r.diameter;
    // Gives 600, 750 and 900; the 750 of row 2 times four piles is the 3000 stored as capacity in
    // S_KIHON.
    r.given_long = 600.0f + 150 * j;
    r.given_short = 2 * r.given_long;
    r.spacing = 2.5f;
    r.edge = 1.25f;
    r.modulus = 40000.0f;
    r.area = 1000.0f + 300 * j;
    r.inertia = 200000.0f * (j + 1);
    r.ground_modulus = 2.8f;
    r.kh = 30.5f;
  }
  put(F_FTPIL, std::vector<FtpilRecord>{p});

  FtpindRecord n{};
  n.pile_count = 4;
  // Four in both directions, the same number that all_hon carries in the FTS_SUI results.
  n.horizontal[0] = n.horizontal[1] = 4;
  put(F_FTPIND, std::vector<FtpindRecord>{n});

  FtftinRecord f{};
  set_name(f, "F1");
  f.area_load = 10.0f;
  f.depth_df = 0.8f;
  f.unit_weight = 20.0f;
  f.pressure_factor = 1.0f;
  f.bar_centre = 10.0f;
  f.cover = 0.07f;
  f.length_x = f.length_y = 2.0f;
  f.depth = 0.6f;
  f.projection = 0.7f;
  f.concrete = f.bar_master = 1;
  f.bar_size = 16;
  f.bar_count = 10;
  put(F_FTFTIN, std::vector<FtftinRecord>{f});

  std::vector<KslistRecord> k(3);
  const char* names[] = {"K1", "K2", "K3"};
  for (int i = 0; i < 3; ++i) {
    set_name(k[i], names[i]);
    k[i].centre_position = 9999999;
    k[i].footing_kind = i == 2 ? 1 : 0;
    // All three points name the pile, pile count and footing lists alike; footing_kind alone makes
    // K3 the one on a footing.
    k[i].pile_list = k[i].pile_count_list = 1;
    k[i].footing_list = 1;
    // The points get 6, 10 and 14 members, numbered 1 to 6, 11 to 20 and 21 to 34, so the lists
    // differ in length and no number occurs twice.
    for (int e = 0; e < 6 + 4 * i; ++e) {
      k[i].members[e] = static_cast<int16_t>(10 * i + e + 1);
      k[i].shares[e] = 50.0f;
    }
    k[i].seismic_x[0] = k[i].seismic_y[0] = 120.5f;
    k[i].added_load = 15.0f;
  }
  put(F_KSLIST, k);

  KmmRecord b{};
  set_name(b, "FG1");
  b.spans = 2;
  b.end_list[0] = 1;
  b.end_list[1] = 2;
  b.moment_factor[0] = b.moment_factor[1] = 1.0f;
  b.moment_factor[2] = 0.5f;
  b.height = 0.5f;
  put(F_KMM, std::vector<KmmRecord>{b});

  KstRecord g{};
  std::snprintf(g.texts[0], sizeof g.texts[0], "%s", "1-2");
  g.values[0][0] = g.values[0][1] = 0.5f;
  put(F_KST, std::vector<KstRecord>{g});

  FtkyopiRecord y{};
  y.area_load = 10.0f;
  y.depth_df = 1.0f;
  y.unit_weight = 20.0f;
  y.footing_values[0] = 150.0f;
  y.slab_concrete = y.slab_bar_master = 1;
  y.bar_sizes[0] = y.bar_sizes[1] = 13;
  y.slab_bar_centre = 7.0f;
  y.shear_factor = 1.5f;
  y.slab_bar1 = 13;
  y.slab_max_pitch_cm = 20;
  y.slab_pressure_factor = 1.2f;
  put(F_FTKYOPI, std::vector<FtkyopiRecord>{y});

  std::vector<SKihonRecord> v(2);
  std::vector<FtsSuiRecord> h(2);
  std::vector<FtoutpRecord> o(2);
  // Only K1 and K2 get pile results; one turn of the loop fills the same point in three tables,
  // which are written together at the end.
  for (int i = 0; i < 2; ++i) {
    std::memcpy(v[i].point_name, names[i], 2);
    v[i].stamp152 = static_cast<int16_t>(i + 1);
    v[i].n_long = 800.0f;
    v[i].dx[0] = 120.0f;
    v[i].pile_list = 1;
    v[i].pile_count[0] = 4;
    v[i].row[0] = 2;
    v[i].diameter[0] = 500.0f;
    v[i].weight[0] = 96.0f;
    // The 800 of n_long plus the weight of 96.
    v[i].design_long[0] = 896.0f;
    v[i].capacity[0][0] = 3000.0f;
    // 896 / 3000 rounded to one decimal.
    v[i].ratio[0][0] = 0.3f;
    set_name(h[i], names[i]);
    h[i].position = static_cast<uint8_t>(i + 1);
    h[i].sui_no = 1;
    h[i].lst_no = 1;
    h[i].kei_no[0] = 2;
    h[i].all_hon[0][0] = h[i].all_hon[1][0] = 4;
    h[i].kei[0] = 500.0f;
    h[i].m_head[0][0] = h[i].m_head[1][0] = 45.5f;
    h[i].q_pile[0][0] = h[i].q_pile[1][0] = 30.25f;
    std::memcpy(o[i].list_name, names[i], 2);
    o[i].n_long = 800.0f;
    o[i].seismic1[0] = 150.0f;
    o[i].seismic2[1] = -150.0f;
    // The trailing offsets are bytes in the record: torsion_values starts at 56, so index 4 is 56
    // + 16 = 72, and torsion_results starts at 496, so index 24 is 592.
    o[i].torsion_values[4] = 1.0f;             // D at 72
    o[i].torsion_values[13] = 12.5f;           // at X at 108
    o[i].torsion_values[15] = 6000.0f;         // perimeter X at 116
    o[i].torsion_results[0] = 240.0f;          // Lx at 496
    o[i].torsion_results[2] = 240.0f;          // Ly at 504
    o[i].torsion_results[4] = 78.75f;          // j at 512
    o[i].torsion_results[24] = 0.35f;          // tau max X at 592
    o[i].torsion_results[26] = 0.2f;           // tau h X at 600
    o[i].torsion_results[22] = 0.7f;           // fs X at 584
    o[i].torsion_results[18] = 15.0f;          // pitch X at 568
    o[i].torsion_results[19] = 20.0f;          // pitch Y at 572
    o[i].torsion_codes[0] = 13;
  }
  std::vector<KPsanRecord> sections(2);
  for (int i = 0; i < 2; ++i) {
    KPsanRecord& r = sections[i];
    std::memcpy(r.point_name, names[i], 2);
    // One section of kind 5 and one of kind 3, because the cast-in-place item and the item of the
    // other piles are refused when the table has no pile of their kinds.
    r.pile_type[0] = i == 0 ? 5 : 3;
    r.pile_count[0] = 4;
    r.d[0] = 500.0f;
    r.length = 12.0f;
    r.pile_list = 1;
    r.dia_no[0] = 2;
    r.ie[0] = 123456.0f;
    r.ae[0] = 1000.0f;
    r.nl[0] = 200.0f;
    r.m_head[0][0][0] = 45.5f;
    // Above 1, in agreement with code 11, the bending shortage, set next.
    r.ratio_c[0][0] = 1.2f;
    r.ng_codes[0] = 11;
  }
  put(F_K_PSAN, sections);
  // A mat foundation of two slab panels and a cantilever slab with one beam, the same as strip
  // footings, and the design of the footing K3.
  std::vector<KwBtsRecord> panels(3);
  for (int i = 0; i < 3; ++i) {
    KwBtsRecord& p = panels[i];
    // The panels sit at x = 2, 4 and 6; the last one, of kind 1, is the cantilever and lies one
    // step further in y.
    p.x = static_cast<int16_t>(2 + 2 * i);
    p.y = i == 2 ? 3 : 2;
    p.storey = 1;
    p.kind = i == 2 ? 1 : 0;
    p.lx = 4000;
    p.ly = 6000;
    p.value524 = 24.0f;
    p.length528 = 2000;
    p.length532 = 3000;
    p.w = 2400;
    p.sigma_m = 45.0f;
    p.thickness = 300;
    p.dt = 0.07f;
    p.j = 0.2f;
    p.ft = 1950.0f;
    p.fa = 10.0f;
    p.list = 3;
    p.active = 1;
    p.load[0] = p.load[1] = 45.0f;
    for (int q = 0; q < 2; ++q)
      for (int r = 0; r < 4; ++r) {
        p.moment[q][r] = 12.0f + r;
        p.bar_area[q][r] = 3.5f;
      }
    p.shear[0][0] = p.shear[0][1] = 40.0f;
  }
  KwBtbRecord beam{};
  beam.storey = 1;
  beam.weight = 30.0f;
  beam.length12 = 6000;
  beam.pressure = 42.0f;
  KwBetaRecord mat{};
  mat.storey = 1;
  mat.panel_count = 3;
  // Panels are named by record index from 0, unlike the list numbers, so the order of the panels
  // vector matters.
  for (int16_t i = 0; i < 3; ++i) mat.panels[i] = i;
  for (float& x : mat.values) x = 12.5f;
  put(F_KW_BTS, panels);
  put(F_KW_BTSN, panels);
  put(F_KW_BTB, std::vector<KwBtbRecord>{beam});
  put(F_KW_BTBN, std::vector<KwBtbRecord>{beam});
  put(F_KW_BETA, std::vector<KwBetaRecord>{mat});
  Wkai level{};
  std::memcpy(level.level_name, "1F", 2);
  put(F_WKAI, std::vector<Wkai>{level});
  // This changes shared program state and not a table; a test that uses the sample inherits it.
  outp_state().wkibo.above = 1;  // the storey of the mat: WKAI record 0
  put(F_KW_BETAN, std::vector<KwBetaRecord>{mat});
  TDkisoRecord t{};
  std::memcpy(t.name, "K3", 2);
  t.list = 3;
  // The same plan size and depth as the footing list F1 that K3 refers to.
  t.lx = t.ly = 2.0f;
  t.depth[0] = 0.6f;
  t.lever[0] = 0.4f;
  t.limits[0] = 150.0f;
  t.limits[1] = 300.0f;
  t.moment[0] = 40.0f;
  t.shear[0] = 90.0f;
  t.pressure_e[0][0] = 120.0f;
  t.n_w[0] = 600.0f;
  put(F_T_DKISO, std::vector<TDkisoRecord>{t});

  // A foundation beam FG1 found through the frame line of its beam element.
  KmGdawRecord fb{};
  // The name FG1 also stands in the KMM and KW_GDAW records; all three have to change together.
  std::memcpy(fb.name, "FG1", 3);
  fb.storey = 1;
  fb.span = 600.0f;
  for (int p = 0; p < kKmGdawPositions; ++p) {
    fb.width[p] = 40.0f;
    fb.depth[p] = 120.0f;
    fb.member_moment[p][0] = 150.0f;
    fb.bars[p][0] = fb.bars[p][4] = 4;
    fb.bars[p][1] = fb.bars[p][5] = 22;
    fb.stirrups[p][0] = 2;
    fb.stirrups[p][1] = 13;
    fb.stirrups[p][2] = 200;
    fb.allow_moment[p][0] = fb.allow_moment[p][1] = 300.0f;
  }
  put(F_KM_GDAW, std::vector<KmGdawRecord>{fb});
  WtCtl line{};
  // One beam on the line, matching the single girder element written to F_WT_ELM.
  line.beams = 1;
  put(F_WT_CTL, std::vector<WtCtl>{line});
  WtElm element{};
  element.kind = kWtElmGirder;
  put(F_WT_ELM, std::vector<WtElm>{element});
  KwGdaw check{};
  std::memcpy(check.name, "FG1", 3);
  put(F_KW_GDAW, std::vector<KwGdaw>{check});

  put(F_S_KIHON, v);
  put(F_FTS_SUI, h);
  put(F_FTOUTP, o);
}

}  // namespace idat_fd_sample
