// Test support of the stress-model drawings: the frame model of frame line Y1 of the small
// building and its result records, written straight into the project's tables.
//
// Y1 (X frame line, odd position 1, frame-line record 0) holds one storey of 3000 mm: wall
// columns W0 (x 0..600, axis x = 300) and W1 (x 5400..6000, axis x = 5700) and the beam B
// between them (x 600..5400, depth 600, axis at the top, linked to the walls' top ends). Y2
// (record 1) holds nothing. End forces: KW_FOW 0 and 1, KW_FOG 0; section checks: KW_CDAW 0
// and 1, KW_GDAW 0; ultimate strength: CKW_PCW 0 and 1, CKW_PCG 0.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ckw_pcw.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"
#include "output/drawings/drw_context.h"
#include "output/shell/outp_items.h"

namespace drw_test {

// The first row of the report item table holding code; -1 when none.
inline int item_row(int16_t code) {
  for (int r = 0; r < kItemRows; ++r)
    if (const ReportItem* it = outp_item(r); it != nullptr && it->code == code) return r;
  return -1;
}

// Whether the recorded primitives hold a screen or paper line between the model points a and
// b, either way round.
inline bool has_model_line(const std::vector<DrwRecord>& rec, DrwPoint a, DrwPoint b) {
  for (const DrwRecord& r : rec)
    if ((r.what == "paper_line" || r.what == "screen_line") && r.model.size() == 2 &&
        ((r.model[0] == a && r.model[1] == b) || (r.model[0] == b && r.model[1] == a)))
      return true;
  return false;
}

// The recorded primitives as text, one a line: the primitive, its text and its model points;
// two drawings of the same things at the same places give the same lines.
inline std::vector<std::string> drawn_lines(const std::vector<DrwRecord>& rec) {
  std::vector<std::string> out;
  for (const DrwRecord& r : rec) {
    // Appended piece by piece: GCC 12 takes a literal inserted in front of a string, inlined
    // into the optimised address-sanitised build, for an overlapping copy.
    std::string line = r.what;
    line += ' ';
    line += r.text;
    for (const DrwPoint& p : r.model) {
      line += ' ';
      line += std::to_string(p.x);
      line += ',';
      line += std::to_string(p.y);
    }
    out.push_back(line);
  }
  return out;
}

struct StressModel {
  std::vector<WtElm> elements;
  std::vector<KwFow> walls;
  std::vector<KwFog> beams;
  std::vector<KwCdaw> wall_checks;
  std::vector<KwGdaw> beam_checks;
  std::vector<CkwPcw> wall_mechanisms;
  std::vector<CkwPcg> beam_mechanisms;

  static WtElm wall(int32_t x0, int32_t record) {
    WtElm e{};
    e.kind = kWtElmWall;
    const int32_t corners[4][2] = {{x0, 0}, {x0 + 600, 0}, {x0 + 600, 3000}, {x0, 3000}};
    for (int i = 0; i < 4; ++i) e.wza[i][0] = corners[i][0], e.wza[i][1] = corners[i][1];
    e.D1[0] = e.D2[0] = x0 + 300;
    e.D1[1] = 0;
    e.D2[1] = 3000;
    e.member_number = e.check_record = e.ultimate_record = record;
    return e;
  }

  StressModel() {
    elements = {wall(0, 0), wall(5400, 1)};
    WtElm b{};
    b.kind = kWtElmGirder;
    const int32_t corners[4][2] = {{600, 2400}, {5400, 2400}, {5400, 3000}, {600, 3000}};
    for (int i = 0; i < 4; ++i) b.wza[i][0] = corners[i][0], b.wza[i][1] = corners[i][1];
    b.D1[0] = 600, b.D1[1] = 3000, b.D2[0] = 5400, b.D2[1] = 3000;
    b.left_link = 1;   // W0's top end
    b.right_link = 2;  // W1's top end
    elements.push_back(b);

    KwFow w0{};
    const float w0_top[4] = {20, 15, 80, 0}, w0_mid[4] = {2, 1, 10, 0}, w0_bottom[4] = {-20, -15, 120, 0};
    for (int k = 0; k < 4; ++k) {
      w0.ML[k] = w0_top[k], w0.MC[k] = w0_mid[k], w0.MR[k] = w0_bottom[k];
      w0.QL[k] = 30, w0.QR[k] = 31;
    }
    w0.N[2] = -50;  // the wall's seismic shear
    KwFow w1 = w0;
    w1.ML[2] = 90, w1.MR[2] = 110, w1.N[2] = 60;
    walls = {w0, w1};

    KwFog g{};
    const float left[4] = {-250, -200, 150, 0}, middle[4] = {125, 100, 0, 0}, rgt[4] = {250, 200, -150, 0};
    for (int k = 0; k < 4; ++k) {
      g.ML[k] = left[k], g.MC[k] = middle[k], g.MR[k] = rgt[k];
      g.QL[k] = 100, g.QR[k] = -100;
    }
    beams = {g};

    KwCdaw cw{};
    cw.design_moment[0][1] = 80, cw.allow_moment[0][2] = 100;       // top, loading from the left: 0.80
    cw.design_shear_cases[0][0] = 50000, cw.allow_shear[0][1] = 100;  // 0.50
    cw.design_moment[2][1] = 201, cw.allow_moment[2][2] = 200;      // bottom: 1.005
    cw.design_shear_cases[2][0] = 30000, cw.allow_shear[2][1] = 100;  // 0.30
    wall_checks = {cw, cw};

    KwGdaw cg{};
    for (int p = 0; p < 3; ++p) {
      cg.moment[p][0] = 45;
      cg.allow_moment[p][0] = 50, cg.allow_moment[p][1] = 90;
      cg.allow_moment[p][2] = 100, cg.allow_moment[p][3] = 200;
      cg.shear[p][0] = 20, cg.allow_shear[p][0] = 40;
      cg.shear[p][4] = 30, cg.allow_shear[p][1] = 60;
      cg.design_moment[p][1] = 100;
    }
    beam_checks = {cg};

    CkwPcw pw{};
    pw.kai = 1;
    pw.meka[0] = 1, pw.meka[1] = 0, pw.meka[2] = 0, pw.meka[3] = 1;
    pw.mek_l[0] = 200, pw.mek_l[1] = 300;
    const float mus[4] = {100, 110, 120, 130}, mcs[4] = {50, 60, 70, 80};
    for (int i = 0; i < 4; ++i) pw.mus[i] = mus[i], pw.mcs[i] = mcs[i];
    pw.nlk[0] = 10, pw.nlk[1] = 2, pw.nlk[2] = 3;
    wall_mechanisms = {pw, pw};

    CkwPcg pg{};
    pg.kai = 1;
    pg.meka[0] = 1, pg.meka[1] = 0, pg.meka[2] = 0, pg.meka[3] = 1;
    pg.mek_l[0] = 0;
    pg.clear_span = 5000;  // the distance between the two hinges
    const float gmus[4] = {40, 45, 50, 55}, gmcs[4] = {30, 35, 38, 39};
    for (int i = 0; i < 4; ++i) pg.mus[i] = gmus[i], pg.mcs[i] = gmcs[i];
    pg.q[0] = 20, pg.q[1] = 22, pg.qm[0] = 12, pg.qm[1] = 13;
    beam_mechanisms = {pg};
  }

  template <typename T>
  static void put(int16_t table, const std::vector<T>& records) {
    if (records.empty()) return;
    ASSERT_GE(wfc_writ(table, 0, static_cast<int32_t>(records.size()), records.data()), 0);
  }

  // The records of Y1 start at this WT_ELM record, the ones before it left empty: a large
  // building's lines lie past what 16 bits count, and their links with them.
  int32_t first_record = 0;

  void write() const {
    WtCtl y1{}, y2{};
    y1.walls = 2;
    y1.beams = static_cast<int16_t>(elements.size() - 2);
    y1.first_record = first_record;
    y2.line = 1;
    y2.first_record = first_record + static_cast<int32_t>(elements.size());
    const WtCtl lines[2] = {y1, y2};
    ASSERT_GE(wfc_writ(F_WT_CTL, 0, 2, lines), 0);
    std::vector<WtElm> table(static_cast<size_t>(first_record));
    for (WtElm e : elements) {
      // A link n names record |n| - 1 of the line: it moves with the line's first record.
      const auto moved = [&](int32_t n) { return n > 0 ? n + first_record : n < 0 ? n - first_record : 0; };
      wt_set_left_link(e, moved(wt_left_link(e)));
      wt_set_right_link(e, moved(wt_right_link(e)));
      table.push_back(e);
    }
    put(F_WT_ELM, table);
    put(F_KW_FOW, walls);
    put(F_KW_FOG, beams);
    put(F_KW_CDAW, wall_checks);
    put(F_KW_GDAW, beam_checks);
    put(F_CKW_PCW, wall_mechanisms);
    put(F_CKW_PCG, beam_mechanisms);
  }
};

}  // namespace drw_test
