// Calculation result items of the run and its inputs: the warnings and the calculation-end
// summary, the materials and unit loads used, the wind loads, the wall quantity checks, the
// torsion correction and the cantilever moments and shears.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/warn.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "common/tables/glist.h"
#include "common/tables/jis_k.h"
#include "common/tables/ki_wl.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_edms.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_jist.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_warn.h"
#include "common/tables/kw_wind.h"
#include "common/tables/mconc.h"
#include "common/tables/mload.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slist.h"
#include "common/tables/so_gs.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wlist.h"
#include "output/itemdata/idat_calc_frame.h"
#include "output/itemdata/idat_calc_results.h"
#include "output/itemdata/idat_slots.h"
#include "output/shell/outp_grid.h"
#include "output/report/item_work.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_main.h"

namespace idat_calc {

namespace {

// ---- 158: warnings --------------------------------------------------------------------------------

constexpr int kNoStage = 13;

// The stage of each warning slot and the form of its value: A to E, or 0 for none; a slot of
// form E shows the value of a second slot with it.
struct SlotForm {
  int8_t stage;
  char form;
  int8_t second;
};
constexpr SlotForm kSlotForms[60] = {
    {0, 0, 0},  {0, 0, 0},  {0, 'A', 0}, {0, 'A', 0}, {0, 'A', 0}, {0, 0, 0},  {0, 0, 0},  {0, 0, 0},
    {0, 0, 0},  {1, 0, 0},  {1, 'A', 0}, {2, 0, 0},  {2, 0, 0},  {2, 0, 0},  {2, 0, 0},  {2, 0, 0},
    {3, 0, 0},  {3, 0, 0},  {3, 0, 0},  {3, 0, 0},  {3, 0, 0},  {0, 0, 0},  {4, 'D', 0}, {4, 'D', 0},
    {5, 'D', 0}, {5, 'D', 0}, {0, 0, 0}, {5, 'D', 0}, {5, 'D', 0}, {-1, 0, 0}, {6, 0, 0}, {6, 'B', 0},
    {7, 0, 0},  {7, 'D', 0}, {7, 0, 0},  {6, 'D', 0}, {6, 'D', 0}, {7, 0, 0},  {-1, 0, 0}, {-1, 0, 0},
    {8, 'D', 0}, {8, 'D', 0}, {8, 'D', 0}, {8, 'D', 0}, {9, 'E', 62}, {-1, 0, 0}, {-1, 0, 0}, {-1, 0, 0},
    {-1, 0, 0}, {9, 'C', 0}, {9, 0, 0},  {9, 'E', 60}, {9, 0, 0},  {9, 0, 0},  {9, 'E', 61}, {7, 0, 0},
    {9, 'D', 0}, {9, 'D', 0}, {2, 0, 0},  {2, 0, 0},
};

constexpr uint32_t kUltimateDone = 0x1000;  // status bit: the ultimate lateral strength was calculated
constexpr uint32_t kBendingDone = 0x2000;   // status bit: the total bending resistance moment was

bool ultimate_done() { return (outp_state().ccpm.done_bits & kUltimateDone) != 0; }

const char* stage_name(int stage) {
  static const char* const kNames[10] = {"入力、形状認識", "入力、形状認識", "入力、形状認識", "解析モデル作成", "壁量",
                                         "層間変形角", "剛性率、偏心率", "応力解析", "断面検定", "保有水平耐力"};
  if (stage == 9 && !ultimate_done()) return "総曲げ抵抗ﾓｰﾒﾝﾄ";
  return stage >= 0 && stage < 10 ? kNames[stage] : "？？？";
}

std::string warning_text(const KwWarn& w, int slot) {
  const bool ultimate = ultimate_done();
  if (slot == 52 || slot == 53)
    return plat::sformat("%s    %s", kWarnTexts[slot], w.flag[slot] == 1 ? "断面検定まで行った" : "保有水平耐力まで行った");
  if (slot == 51 && !ultimate) return "総曲げ抵抗ﾓｰﾒﾝﾄの算定で梁がせん断破壊している箇所がある（ＮＧ数）";
  if (slot == 56 && !ultimate) return "総曲げ抵抗ﾓｰﾒﾝﾄの算定でのＮＧ数（Ｘ）";
  if (slot == 57 && !ultimate) return "総曲げ抵抗ﾓｰﾒﾝﾄの算定でのＮＧ数（Ｙ）";
  return kWarnTexts[slot];
}

std::string warning_value(const KwWarn& w, int slot) {
  const SlotForm& f = kSlotForms[slot];
  const double v = w.value[slot];
  switch (f.form) {
    case 'A':
      return plat::sformat("%10.2f 度", v);
    case 'B':
      return plat::sformat("%11.3f", v);
    case 'C':
      return plat::sformat("%10.2f", v);
    case 'D':
      return plat::sformat("%7d", static_cast<int>(w.value[slot]));
    case 'E':
      return plat::sformat("(X) %d  (Y) %d", static_cast<int>(w.value[slot]), static_cast<int>(w.value[f.second]));
    default:
      return "";
  }
}

}  // namespace

int warnings(Build& b) {
  KwWarn w;
  idat_read(F_KW_WARN, 0, w);
  for (int slot = 0; slot < 60; ++slot) {
    if (w.flag[slot] == 0) continue;
    const int stage = kSlotForms[slot].stage;
    if (stage < 0) {
      text(b, 0, stage_name(kNoStage));
      word(b, 1, kNoStage);
      text(b, 2, "判断できないメッセージ");
    } else {
      text(b, 0, stage_name(stage));
      word(b, 1, stage);
      text(b, 2, warning_text(w, slot));
    }
    text(b, 3, warning_value(w, slot));
    ++b.line;
  }
  return 0;
}

// ---- 159: calculation-end summary ----------------------------------------------------------------------

namespace {

// The rows of the steps whose checks the calculation-end summary reads off their own pages:
// the foundations' (piles, footings, strips, mats, foundation girders) and the basement's.
// Each counts the fields of its chapter's text items that print an NG mark.
struct Chapter {
  int first_row, last_row, extra_row;  // the report rows of the chapter (extra: -1 for none)
  uint32_t done_bit;                   // the calculation status bit of the step
  int count_field, state_field;        // the summary's fields of the row
};
constexpr Chapter kChapters[] = {
    {160, 183, 220, kCcpmFoundationsDone, 39, 40},  // 220: the mat slab's cantilever part
    {191, 194, -1, kCcpmBasementDone, 41, 42},
};
constexpr int kNgTotalField = 38;
constexpr int kSummaryRow = 128;
constexpr int kNgDirectionTotals[2] = {36, 37};  // the 合計 row's NG(X) and NG(Y)
constexpr int kGeneralNgField = 2;               // the NGs of no direction

// Whether a printed text marks an NG: "NG" or "ＮＧ" anywhere in it, read character by
// character so that no pair of double-byte characters is taken for one.
bool marks_ng(const char* text, size_t size) {
  for (size_t i = 0; i < size && text[i] != 0;) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == 'N' && i + 1 < size && text[i + 1] == 'G') return true;
    const bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
    if (lead && i + 3 < size && std::memcmp(text + i, "ＮＧ", 4) == 0) return true;
    i += lead ? 2 : 1;
  }
  return false;
}

// The NG marks of the built text items of rows first to last (and extra): one for each text
// field of each data line that prints one.
int chapter_ngs(const Chapter& c) {
  int count = 0;
  auto row_ngs = [&](int row) {
    const ItemWork* w = itw_row(row);
    if (w == nullptr || w->fields == nullptr || w->field_count <= 0) return;
    const int lines = std::min<int>(w->row_count, static_cast<int>(ws_value_capacity(row)));
    for (int f = 0; f < w->field_count; ++f) {
      const TemplateField& fd = w->fields[f];
      if (fd.type != kFieldText || fd.text_values == nullptr || fd.placeholder <= 0) continue;
      for (int line = 0; line < lines; ++line)
        if (marks_ng(fd.text_values + static_cast<size_t>(line) * kWsTextSlot, kWsTextSlot)) ++count;
    }
  };
  for (int row = c.first_row; row <= c.last_row; ++row) row_ngs(row);
  if (c.extra_row >= 0) row_ngs(c.extra_row);
  return count;
}

}  // namespace

int run_summary(Build& b) {
  KwEdms e;
  idat_read(F_KW_EDMS, 0, e);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&e);
  auto count = [&](int offset) {
    int16_t v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
  };
  int16_t totals[4] = {};  // errors, warnings, NG X, NG Y
  auto put = [&](int field, int value, int total) {
    word(b, field, value);
    totals[total] = static_cast<int16_t>(totals[total] + value);
  };
  auto status = [&](int field, int flag) { text(b, field, bytes[flag] == 0 ? "      未計算" : "      計算済"); };
  enum { A, B, C, D };
  const bool both = e.result_bits == 3;
  put(0, count(0), A);
  put(1, count(32), B);
  // The NGs of the input that belong to no direction (the concrete outside the notice's
  // range, a storey higher than the notice allows): one count across both NG columns, kept
  // out of the directions' totals and in the total of every NG.
  const int16_t general = count(64);
  word(b, 2, general);
  status(3, 128);
  put(4, count(2), A);
  put(5, count(34), B);
  status(6, 129);
  // The rows whose NG counts are shown and totalled as warnings when both directions were
  // taken to the ultimate strength; the stiffness row adds its own warnings to them.
  auto judged = [&](int first, int warning, int x, int y, bool with_warnings, int flag) {
    if (both) {
      put(first, (with_warnings ? count(warning) : 0) + count(x) + count(y), B);
      put(first + 1, 0, C);
      put(first + 2, 0, D);
    } else {
      put(first, count(warning), B);
      put(first + 1, count(x), C);
      put(first + 2, count(y), D);
    }
    status(first + 3, flag);
  };
  // A bearing wall thinner than the notice's minimum is an NG on every route: the ultimate
  // lateral strength that takes the place of the wall quantity does not take the place of the
  // thickness, so those storey directions stay NGs when the rest of the row turns warnings.
  if (both) {
    int thin[2] = {0, 0};
    for (int32_t i = 0; i < wfc_rcnt(F_KW_2IAW); ++i) {
      Kw2iaw q;
      if (!idat_read(F_KW_2IAW, i, q)) continue;
      for (int d = 0; d < 2; ++d)
        if ((q.checks & (d == 0 ? iaw_check::thin_x : iaw_check::thin_y)) != 0) ++thin[d];
    }
    thin[0] = std::min<int>(thin[0], count(72));
    thin[1] = std::min<int>(thin[1], count(74));
    put(7, count(72) + count(74) - thin[0] - thin[1], B);
    put(8, thin[0], C);
    put(9, thin[1], D);
    status(10, 130);
  } else {
    judged(7, 36, 72, 74, false, 130);
  }
  put(11, count(6), A);
  put(12, count(38), B);
  status(13, 131);
  judged(14, 40, 80, 82, false, 132);
  judged(18, 42, 84, 86, true, 133);
  put(22, count(88), C);
  put(23, count(90), D);
  status(24, 134);
  // A storey direction without a bearing wall leaves its storey shear to no wall: an NG of the
  // walls' check, named on the wall check's pages.
  put(25, count(92) + count(76), C);
  put(26, count(94) + count(78), D);
  status(27, 135);
  const bool bending = (outp_state().ccpm.done_bits & kBendingDone) != 0;
  text(b, 28, bending ? "総曲げ抵抗ﾓｰﾒﾝﾄ算定" : "保有水平耐力の検討");
  put(29, count(16), A);
  put(30, count(48), B);
  put(31, count(96), C);
  put(32, count(98), D);
  static const char* const kDirections[4] = {"      未計算", "Ｘ方向のみ計算済み", "Ｙ方向のみ計算済み", "  両方向計算済み"};
  const int directions = bending ? 3 : e.result_bits;
  // Route 1 asks for no ultimate lateral strength: the summary keeps none for it, which is no
  // step left undone.
  JisK j{};
  const bool route1 = idat_read(F_JIS_K, 0, j) && j.byte86 == 1;
  if (directions == 0 && route1)
    text(b, 33, "  ルート１では不要");
  else if (directions >= 0 && directions <= 3)
    text(b, 33, kDirections[directions]);
  for (int k = 0; k < 4; ++k) word(b, 34 + k, totals[k]);
  // The foundation and basement rows are counted from their chapters' pages once those are
  // built (idat_summary_chapter_ngs); until then they hold the steps' state and no NG.
  const uint32_t done = outp_state().ccpm.done_bits;
  for (const Chapter& c : kChapters) {
    word(b, c.count_field, 0);
    text(b, c.state_field, (done & c.done_bit) != 0 ? "      計算済" : "      未計算");
  }
  text(b, kNgTotalField, plat::sformat("ＮＧ計 %d", totals[C] + totals[D] + general));
  ++b.line;
  return 0;
}

// ---- 163: wind loads ------------------------------------------------------------------------------------

int wind_loads(Build& b) {
  float sum[2] = {0, 0};  // the storey shears from wind, summed from the top
  for (int32_t i = 0; i < b.records; ++i) {
    KwWind w;
    if (!idat_read(F_KW_WIND, i, w)) continue;
    text(b, 0, idat_text(w.NAME));
    for (int d = 0; d < 2; ++d) {
      sum[d] += w.P[d];
      real(b, 1 + 4 * d, w.Q[d]);
      real(b, 2 + 4 * d, w.CF[d]);
      real(b, 3 + 4 * d, w.P[d]);
      real(b, 4 + 4 * d, sum[d]);
    }
    ++b.line;
  }
  return 0;
}

// ---- 309: torsion correction -------------------------------------------------------------------------------

int torsion_correction(Build& b) {
  // A storey direction without walls is not corrected (its lines carry nothing), and the
  // centre of rigidity the other direction is corrected about is that of its own walls.
  std::string unstiff;
  for (int32_t i = 0, n = wfc_rcnt(F_KW_HEN); i < n; ++i) {
    KwHen h;
    if (!idat_read(F_KW_HEN, i, h) || h.NAME[0] == 0) continue;
    for (int d = 0; d < 2; ++d)
      if (!(h.K[d] > 0.0f)) {
        std::string name = idat_text(h.NAME);
        name.erase(name.find_last_not_of(' ') + 1);
        unstiff.append(" ").append(name);
        unstiff.append(d == 0 ? " X" : " Y");
      }
  }
  if (!unstiff.empty())
    page_note(b.row, 1, 1, std::string("剛性なし（補正なし α＝1.00、直交方向は自らの壁の剛心による）：").append(unstiff).c_str(), true);
  for (int32_t i = 0; i < b.records; ++i) {
    KwNezi r;
    if (!idat_read(F_KW_NEZI, i, r)) continue;
    text(b, 0, plat::sformat("%5s", idat_text(r.NAME).c_str()));
    text(b, 1, plat::sformat("%5s", idat_text(r.LINE).c_str()));
    real(b, 2, r.alpha);
    real(b, 3, r.Q);
    ++b.line;
  }
  return 0;
}

// ---- 311, 312: wall quantity against the concrete strength ------------------------------------------------------

namespace {

// Fc of the storey's concrete (KI_WL record level): 1 with fc set, 0 when the storey has no
// concrete or an empty master, -1 when a read fails.
int storey_fc(int32_t level, int& fc) {
  KiWl k;
  if (!idat_read(F_KI_WL, level, k)) return -1;
  if (k.concrete == 0) return 0;
  Mconc m;
  if (!idat_read(F_MCONC, k.concrete - 1, m)) return -1;
  if (m.name[0] == 0) return 0;
  fc = static_cast<int>(m.strength / 100 + 0.000001);
  return 1;
}

}  // namespace

int wall_quantity_strength(Build& b) {
  const Rcnt& counts = outp_grid().rcnt;
  for (int32_t r = 0; r < b.records; ++r) {
    Kw2iaw q;
    JisK j;
    if (!idat_read(F_KW_2IAW, r, q) || !idat_read(F_JIS_K, 0, j)) return -1;
    if (r >= b.records - counts.basement) continue;
    int fc = 0;
    const int got = storey_fc(r + counts.penthouse, fc);
    if (got < 0) return -1;
    if (got == 0) continue;
    const float alpha = fc < 18 ? 1.0f : static_cast<float>(std::min(std::sqrt(fc / 18.0), std::sqrt(2.0)));
    const float required = static_cast<float>(j.zone_z * q.Wi * q.Ai * 1000 / 1000);
    text(b, 0, idat_text(q.name));
    for (int d = 0; d < 2; ++d) {
      const float length = static_cast<float>(q.quantity[d] * 2.5 * 100 / 1000 * alpha);
      real(b, 1 + 4 * d, length);
      real(b, 2 + 4 * d, required);
      real(b, 3 + 4 * d, alpha);
      text(b, 4 + 4 * d, length >= required ? "ＯＫ" : "ＮＧ");
    }
    ++b.line;
  }
  return 0;
}

int wall_ratio(Build& b) {
  const Rcnt& counts = outp_grid().rcnt;
  for (int32_t r = 0; r < b.records; ++r) {
    Kw2iaw q;
    if (!idat_read(F_KW_2IAW, r, q)) return -1;
    int fc = 0;
    // KI_WL holds the penthouse storeys first, KW_2IAW begins with the main part.
    const int got = storey_fc(r + counts.penthouse, fc);
    if (got < 0) return -1;
    if (got == 0) continue;
    const double beta = fc < 18 ? 1.0 : fc <= 36 ? std::sqrt(18.0 / fc) : std::sqrt(0.5);
    KwJist jist;
    idat_read(F_KW_JIST, 0, jist);
    const float K = jist.value[1];
    const bool area = std::fabs(q.Si) > 0.00001f;
    text(b, 0, idat_text(q.name));
    real(b, 1, q.Si);
    real(b, 2, static_cast<float>(K * q.Wi * q.Ai * beta));
    real(b, 3, static_cast<float>(q.Si * 2.5 / 10));
    real(b, 4, q.Niaw);
    for (int d = 0; d < 2; ++d) {
      real(b, 5 + 3 * d, q.L[d]);
      real(b, 6 + 3 * d, area ? q.quantity[d] / q.Si : 0.0f);
      text(b, 7 + 3 * d, (q.checks & (d == 0 ? 4 : 8)) ? "ＯＫ" : "ＮＧ");
    }
    ++b.line;
  }
  return 0;
}

// ---- 308: cantilever moments and shears ------------------------------------------------------------------------

namespace {

constexpr uint32_t kCellPassedOver = 0x8000000;
constexpr int kPieceCantileverRoom = 7;  // the 28-byte entries that fit in a piece's 276 bytes

}  // namespace

int cantilevers(Build& b) {
  const GridState& g = outp_grid();
  const int32_t elements = wfc_rcnt(F_WL_ELM);
  for (int d = 0; d < 2; ++d) {
    const int lines = d == 0 ? g.ny : g.nx, spans = d == 0 ? g.nx : g.ny;
    for (int s = g.nz - 1; s >= 0; --s)
      for (int a = 1; a < lines; a += 2) {
        int16_t c = 0;
        for (int at = 0; at < spans; at += 2) {
          const IdSeg* cell = d == 0 ? outp_cell(at, a, s) : outp_cell(a, at, s);
          if (cell == nullptr || cell->kind != 2 || (cell->flags & kCellPassedOver) != 0) continue;
          if (cell->element < 0 || cell->element >= elements) continue;
          WlElm elm;
          if (!idat_read(F_WL_ELM, cell->element, elm)) continue;
          // One row: the moments of load groups 2, 0 and 3 and the shears of the row's end.
          auto row = [&](int32_t load_record, bool left) {
            if (static_cast<size_t>(b.line) >= ws_value_capacity(b.row)) return;
            KwKjg k;
            idat_read(F_KW_KJG, load_record, k);
            const int end = left ? 0 : 1;
            text(b, 0, direction_label(d));
            word(b, 1, d);
            text(b, 2, frame_line_name(d, a / 2));
            word(b, 3, a / 2);
            text(b, 4, floor_name(g.nz - s - 1));
            word(b, 5, c);
            text(b, 6, "M");
            const float m[3] = {k.M[2], k.M[0], k.M[3]};
            const float q[3] = {k.Q[2][end], k.Q[0][end], k.Q[3][end]};
            for (int j = 0; j < 3; ++j) {
              real(b, 7 + j, m[j]);
              real(b, 12 + j, q[j]);
            }
            real(b, 10, m[0] + m[1] + m[2]);
            text(b, 11, "Q");
            real(b, 15, q[0] + q[1] + q[2]);
            ++b.line;
          };
          const int pieces = std::min<int>(elm.N, kWlElmPieces);
          for (int p = 0; p < pieces; ++p) {
            const ElmPiece& piece = elm.ELM[p];
            ++c;
            const uint32_t type = piece.P & 0x807;
            if ((type == 2 || type == 4 || type == 0x800) && (piece.P & 0xC0) != 0) row(piece.FRD, (piece.P & 0x40) != 0);
            // The entry count comes from the file: only the entries the piece has room for.
            const int entries = std::clamp<int>(piece.CGA_N, 0, kPieceCantileverRoom);
            const auto* raw = reinterpret_cast<const uint8_t*>(&piece);
            for (int e = 0; e < entries; ++e) {
              CgaEntry entry;
              std::memcpy(&entry, raw + offsetof(ElmPiece, CGA) + sizeof(CgaEntry) * static_cast<size_t>(e), sizeof entry);
              row(entry.FRD, entry.NS <= 1);
            }
          }
        }
      }
  }
  return 0;
}

}  // namespace idat_calc

int idat_summary_chapter_ngs() {
  using namespace idat_calc;
  const ItemWork* w = itw_row(kSummaryRow);
  if (w == nullptr || w->fields == nullptr || w->field_count <= kChapters[1].state_field || w->row_count < 1) return 0;
  auto short_of = [&](int field) {
    const TemplateField& fd = w->fields[field];
    return fd.type == kFieldShort && fd.short_values != nullptr ? fd.short_values[0] : 0;
  };
  int total = short_of(kNgDirectionTotals[0]) + short_of(kNgDirectionTotals[1]) + short_of(kGeneralNgField);
  const uint32_t done = outp_state().ccpm.done_bits;
  for (const Chapter& c : kChapters) {
    if ((done & c.done_bit) == 0) continue;  // the row says 未計算
    const int count = chapter_ngs(c);
    idat_put_short(kSummaryRow, c.count_field, 0, static_cast<int16_t>(std::min(count, 9999)));
    total += count;
  }
  idat_put_text(kSummaryRow, kNgTotalField, 0, "ＮＧ計 %d", total);
  return total;
}
