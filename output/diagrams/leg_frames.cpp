// The sketches of the frame-drawing legends: one frame of three storeys and two bays drawn in
// box-drawing characters, the item's symbols placed at the beam ends, mid-spans and wall
// ends, and the explanation of each symbol to the right. Positions are byte columns of the
// Shift-JIS line.
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "output/diagrams/leg_pages.h"

namespace {

using Rows = std::map<int, std::string>;
using Placed = std::initializer_list<std::pair<size_t, const char*>>;

constexpr int kCaptionRow = 5, kFirstSketchRow = 16, kStorey = 10;
constexpr size_t kMember[3] = {15, 37, 59};  // byte columns of the three vertical members
constexpr const char* kRoof = "──┬──     ┌──────────┬──────────┐";
constexpr const char* kFloor = "──┼──     ├──────────┼──────────┤";
constexpr const char* kFoot = "──┴──     └──────────┴──────────┘";

void put(Rows& o, int row, size_t pos, std::string_view t) {
  std::string& l = o[row];
  if (l.size() < pos + t.size()) l.resize(pos + t.size(), ' ');
  l.replace(pos, t.size(), t);
}

void place(Rows& o, int row, Placed items) {
  for (const auto& [pos, t] : items) put(o, row, pos, t);
}

// The frame: the roof line at row roof, three storeys below it, the storey height drawn at
// the left with "H" in each storey's middle and the storey's name above its lower line.
void frame(Rows& o, int roof) {
  for (int s = 0; s < 3; ++s) {
    const int top = roof + kStorey * s;
    o[top] = s == 0 ? kRoof : kFloor;
    for (int r = top + 1; r < top + kStorey; ++r) {
      std::string line = r == top + kStorey - 1 ? std::to_string(3 - s) + "階 " : "    ";
      line += r == top + kStorey / 2 ? "H " : "│";
      for (size_t m : kMember) {
        line.resize(m, ' ');
        line += "│";
      }
      o[r] = line;
    }
  }
  o[roof + 3 * kStorey] = kFoot;
}

// Explanations from byte column col.
void explain(Rows& o, Placed items, size_t col) {
  for (const auto& [row, t] : items) {
    std::string& l = o[static_cast<int>(row)];
    l.resize(l.size() < col ? col : l.size() + 1, ' ');
    l += t;
  }
}

// Beam symbols on the two rows above every beam line and at mid-span below it.
void beams(Rows& o, Placed ends, Placed shears, Placed centres) {
  for (int line = 18; line <= 48; line += kStorey) {
    place(o, line - 2, ends);
    place(o, line - 1, shears);
    place(o, line + 1, centres);
  }
  put(o, 17, 0, "R階");
}

// Beams and walls of the seismic and the check-ratio drawings; dot writes "G.Ml" for "GMl".
void beams_and_walls(Rows& o, bool dot) {
  const std::string d = dot ? "." : "";
  const std::string ml = "G" + d + "Ml", mc = "G" + d + "Mc", mr = "G" + d + "Mr", ql = "(G" + d + "Ql)",
                    qr = "(G" + d + "Qr)", mt = "W" + d + "Mt", mb = "W" + d + "Mb", qt = "(W" + d + "Qt)",
                    qb = "(W" + d + "Qb)";
  const size_t w = ml.size(), wq = qr.size();
  place(o, 16, {{36 - w, mr.c_str()}, {58 - w, mr.c_str()}});
  put(o, 17, 0, "R階");
  place(o, 17, {{37 - wq, qr.c_str()}, {59 - wq, qr.c_str()}});
  for (int line = 18; line <= 38; line += kStorey) {
    place(o, line + 1,
          {{14 - w, mt.c_str()}, {18, ml.c_str()}, {25, mc.c_str()}, {36 - w, mt.c_str()}, {40, ml.c_str()},
           {47, mc.c_str()}, {58 - w, mt.c_str()}});
    place(o, line + 2,
          {{15 - wq, qt.c_str()}, {17, ql.c_str()}, {37 - wq, qt.c_str()}, {39, ql.c_str()}, {59 - wq, qt.c_str()}});
    if (dot) {
      place(o, line + 5, {{10, "W.Mc"}, {32, "W.Mc"}, {54, "W.Mc"}});
      place(o, line + 6, {{11, "W.N"}, {33, "W.N"}, {55, "W.N"}});
    }
  }
  for (int line = 28; line <= 48; line += kStorey) {
    place(o, line - 2, {{18, mb.c_str()}, {36 - w, mr.c_str()}, {40, mb.c_str()}, {58 - w, mr.c_str()}, {62, mb.c_str()}});
    place(o, line - 1, {{17, qb.c_str()}, {37 - wq, qr.c_str()}, {39, qb.c_str()}, {59 - wq, qr.c_str()}, {61, qb.c_str()}});
  }
  place(o, 49, {{18, ml.c_str()}, {25, mc.c_str()}, {40, ml.c_str()}, {47, mc.c_str()}});
  place(o, 50, {{17, ql.c_str()}, {39, ql.c_str()}});
}

Rows build(LegendId id, int& last) {
  Rows o;
  o[kCaptionRow] = "通り名称---> [Y1]";
  switch (id) {
    case LegendId::frame97:
      frame(o, 18);
      beams(o, {{18, "G.Ml"}, {32, "G.Mr"}, {40, "G.Ml"}, {54, "G.Mr"}},
            {{17, "(G.Ql)"}, {31, "(G.Qr)"}, {39, "(G.Ql)"}, {53, "(G.Qr)"}}, {{25, "G.Mc"}, {47, "G.Mc"}});
      explain(o,
              {{22, "G.Ml : 梁左端の曲げモーメント  (kN･m)"}, {23, "G.Mr : 梁右端の曲げモーメント  (kN･m)"},
               {24, "G.Mc : 梁中央の曲げモーメント  (kN･m)"}, {25, "G.Ql : 梁左端のせん断力        (kN)"},
               {26, "G.Qr : 梁右端のせん断力        (kN)"}, {28, "H  : 階高                    (mm)"}},
              80);
      last = 49;
      break;
    case LegendId::frame125:
      frame(o, 18);
      beams(o, {{18, "GCL"}, {33, "GCR"}, {40, "GCL"}, {55, "GCR"}},
            {{17, "(GQL)"}, {32, "(GQR)"}, {39, "(GQL)"}, {54, "(GQR)"}}, {{25, "GMO"}, {47, "GMO"}});
      explain(o,
              {{22, "GCL : 梁 固定端モーメント  左端部 (kN･m)"}, {23, "GCR : 梁 固定端モーメント  右端部 (kN･m)"},
               {24, "GMO : 梁 中央モーメント           (kN･m)"}, {25, "GQL : 梁 せん断力          左端部 (kN)"},
               {26, "GQR : 梁 せん断力          右端部 (kN)"}, {28, "H  : 階高                        (mm)"},
               {29, "L  : スパン長                    (mm)"}},
              80);
      last = 49;
      break;
    case LegendId::frame99:
      frame(o, 18);
      beams_and_walls(o, true);
      place(o, 52, {{14, "W.N"}, {36, "W.N"}, {58, "W.N"}});
      explain(o,
              {{22, "G.Ml : 梁左端の曲げモーメント  (kN･m)"}, {23, "G.Mc : 梁中央の曲げモーメント  (kN･m)"},
               {24, "G.Mr : 梁右端の曲げモーメント  (kN･m)"}, {25, "(G.Ql): 梁左端のせん断力        (kN)"},
               {26, "(G.Qr): 梁右端のせん断力        (kN)"}, {27, "W.Mt : 壁頭の曲げモーメント    (kN･m)"},
               {28, "W.Mc : 壁中央の曲げモーメント  (kN･m)"}, {29, "W.Mb : 壁脚の曲げモーメント    (kN･m)"},
               {30, "(W.Qt): 壁頭のせん断力          (kN)"}, {31, "(W.Qb): 壁脚のせん断力          (kN)"},
               {32, "W.N : 地震時軸力              (kN)"}, {33, "（独立耐震壁の場合は左右端部に出力）"},
               {35, "H : 階高                        (mm)"}},
              82);
      last = 52;
      break;
    case LegendId::frame200:
      frame(o, 18);
      beams_and_walls(o, false);
      explain(o,
              {{22, "GMl : 梁左端の曲げモーメント検定値"}, {23, "GMc : 梁中央の曲げモーメント検定値"},
               {24, "GMr : 梁右端の曲げモーメント検定値"}, {25, "(GQl): 梁左端のせん断力検定値"},
               {26, "(GQr): 梁右端のせん断力検定値"}, {27, "WMt : 壁頭の曲げモーメント検定値"},
               {28, "WMb : 壁脚の曲げモーメント検定値"}, {29, "(WQt): 壁頭のせん断力検定値"},
               {30, "(WQb): 壁脚のせん断力検定値"}, {31, "*  : NG"}, {33, "H : 階高                        (mm)"}},
              82);
      last = 50;
      break;
    default:  // frame208: the frame one row higher, the roof line on row 17
      frame(o, 17);
      put(o, 16, 0, "R階");
      place(o, 16, {{33, "GMr"}, {55, "GMr"}});
      for (int line = 17; line <= 37; line += kStorey) place(o, line + 1, {{18, "GMl"}, {23, "(GQ)"}, {40, "GMl"}, {45, "(GQ)"}});
      for (int line = 27; line <= 47; line += kStorey) place(o, line - 1, {{33, "GMr"}, {55, "GMr"}});
      place(o, 46, {{18, "WMb"}, {40, "WMb"}, {62, "WMb"}});
      explain(o,
              {{21, "GMl : 節位置での曲げ抵抗モーメント（梁左端）"}, {22, "GMr : 節位置での曲げ抵抗モーメント（梁右端）"},
               {23, "(GQ): 梁のせん断力"}, {25, "WMb : １階壁脚の終局曲げモーメント"}, {27, "H : 階高 (mm)"},
               {30, "図中の●印はヒンジ位置"}},
              82);
      last = 48;
      break;
  }
  return o;
}

}  // namespace

std::vector<LegLine> frame_lines(LegendId id) {
  // The texts are built once and kept, so the lines can point into them.
  static std::map<LegendId, std::map<int, std::string>> built;
  if (!built.count(id)) {
    int last = kFirstSketchRow;
    Rows rows = build(id, last);
    for (int r = kCaptionRow; r <= last; ++r) {
      std::string t = rows.count(r) ? rows[r] : std::string();
      t.erase(t.find_last_not_of(' ') + 1);
      built[id][r] = t;
    }
  }
  std::vector<LegLine> v;
  for (const auto& [row, text] : built[id]) v.push_back({20, static_cast<int16_t>(row), text.c_str()});
  return v;
}
