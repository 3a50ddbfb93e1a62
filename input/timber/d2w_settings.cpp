// Timber data file: the advanced-calculation settings, building data, velocity pressure, grid
// rectangles, simplified areas and the per-storey member results.
#include <algorithm>
#include <string>

#include "input/timber/d2w_model.h"
#include "input/timber/d2w_read.h"
#include "input/timber/d2w_sections.h"

namespace {

// Reads calculation settings and per-storey results from the file's current position straight into
// the shared d2w_model() and d2w_state(). The section routines return 0 without reading when the
// mode is not 0 or a storey is out of range. Result sections store record k in table row k, so
// several sections fill different fields of the same column or bearing wall. The order of the
// D2wScan calls is the file's value order, and a failed conversion leaves the later targets of
// that scan unchanged.
constexpr int kFlagLine = 256;                    // the buffer of a QSK flag line
// One hexadecimal digit covers four columns, so 500 columns take 125 characters.
constexpr int kFlagChars = kD2wMembers / 4;       // the characters that address a storey's columns

TimberModel& d2w_settings_M() { return d2w_model(); }

bool storey_ok(int storey) { return storey >= 0 && storey < kD2wStoreys; }

// The result sections: n records into records 0 to n - 1 of the storey's table; the count
// is not kept.
template <class T, class Body>
void read_results(D2wFile& f, T* table, Body body) {
  // Rows past the table are still parsed, which leaves the file position after the section instead
  // of in the middle of it.
  d2w_counted(f, table, kD2wMembers, body);
}

}  // namespace

int d2w_hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

char d2w_hex_digit(int v) {
  if (v < 0 || v > 15) return '\0';
  return "0123456789ABCDEF"[v];
}

void d2w_qsk_column_flags(char* text, int mode, int storey) {
  if (!storey_ok(storey)) return;
  ColumnRecord* columns = d2w_state().columns[storey];
  if (mode == 0) {
    // A line shorter than kFlagChars ends the loop at its NUL, and the remaining columns keep
    // their flags.
    for (int i = 0; i < kFlagChars && text[i]; ++i) {
      // For example, "A" at i = 3 is 10, binary 1010, and flags columns 12 and 14.
      int v = d2w_hex_value(text[i]);
      for (int bit = 0; bit < 4; ++bit)
        if (v & (8 >> bit)) columns[4 * i + bit].flags |= 1;
    }
    return;
  }
  // The clamp keeps the loop inside the table and the text within 125 digits and its NUL.
  int count = std::min(std::max(d2w_settings_M().member_count[0][storey], 0), kD2wMembers);
  int n = 0, v = 0;
  char* out = text;
  for (int c = 0; c < count; ++c) {
    // A skipped column does not advance n, so bit positions count only the columns kept: with
    // column 1 deleted, column 2 takes bit 2 of the first digit.
    if (columns[c].cc1 < 0) continue;
    if (columns[c].flags & 1) v |= 8 >> (n % 4);
    if (++n % 4 == 0) {
      *out++ = d2w_hex_digit(v);
      v = 0;
    }
  }
  // An incomplete last group is padded with zero bits on the right; a flagged fifth column alone
  // there gives "8".
  if (n % 4) *out++ = d2w_hex_digit(v);
  *out = '\0';
}

int d2w_sec_qsk(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = d2w_settings_M();
  d2w_plain(f, kD2wLine, m.qsk_title);
  std::string line;
  // One line is consumed per storey even if it is empty, so the three lines stay matched to
  // storeys 0 to 2.
  for (int storey = 0; storey < 3; ++storey)
    if (f.read_line(line, kFlagLine)) d2w_qsk_column_flags(line.data(), 0, storey);
  D2wCell* g = m.general;
  D2wScan(f)
      .g(m.height[20].r).g(m.qsk1_2).g(m.qsk1_3).g(m.qsk1_4).g(m.qsk1_5).d(m.qsk1_6)
      .g(g[20].r).g(g[23].r).g(g[18].r).g(g[13].r).d(g[0].i).d(g[1].i).nl();
  // The skip calls consume values that the model does not keep; without them every later value on
  // the line would land in the wrong field.
  D2wScan(f)
      .g(g[24].r).d(g[5].i).d(m.design[25].i).d(g[6].i).d(g[7].i).d(m.qsk2_6).skip_g()
      .d(m.qsk2_8).skip_g(2).d(m.qsk2_11).d(m.design[13].i).nl();
  // A named scan lets the loop and the chain after it read as one sequence, so a failure in qsk3
  // also stops the values that follow.
  D2wScan s(f);
  for (int32_t& v : m.qsk3) s.d(v);
  s.g(g[10].r).g(g[15].r).g(g[19].r).g(m.height[7].r).d(m.extra_storeys).d(m.wind[52].i).nl();
  return 0;
}

int d2w_sec_syogen(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  BuildingData& b = d2w_settings_M().syogen;
  // The integers are split over two arrays around the first six reals; the next line continues
  // syogen_r at index 6, up to index 17.
  D2wScan(f).d(b.syogen_i[0]).d(b.syogen_i[1]).d(b.syogen_i[2]).d(b.syogen_j[0]).g(b.syogen_r, 6)
      .d(b.syogen_j[1]).d(b.syogen_j[2]).nl();
  D2wScan(f).g(&b.syogen_r[6], 12).nl();
  return 0;
}

int d2w_sec_sokudoatu(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wCell* w = d2w_settings_M().wind;
  D2wScan(f).d(w[69].i).d(w[70].i).d(w[71].i).skip_g().g(w[65].r).g(w[66].r).g(w[67].r).g(w[68].r)
      .skip_g(2).skip_d(2).nl();
  D2wScan s(f);
  // The list gives the wind cells in file order, which is not ascending: cell 57 comes after 62.
  // Sorting it would put values in the wrong cells.
  for (int cell : {53, 54, 55, 56, 59, 60, 61, 62, 57, 63, 0, 8, 14, 20, 26}) s.g(w[cell].r);
  s.skip_g().nl();
  D2wScan(f).skip_g(12).skip_d(4).nl();
  return 0;
}

int d2w_sec_rect(int mode, D2wFile& f, int storey, int word) {
  // word indexes the node's word array directly, so it is checked here together with the storey.
  if (mode != 0 || !storey_ok(storey) || word < 0 || word >= kD2wNodeWords) return 0;
  int32_t m = 0;
  D2wScan(f).d(m).nl();
  d2w_rows(f, m, [&](int64_t) {
    int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0, v = 0;
    D2wScan s(f);
    s.d(c1).d(r1).d(c2).d(r2).d(v).skip_d(5).nl();
    // A row without its five leading values sets no nodes, since its rectangle or value would be
    // incomplete.
    if (s.count() < 5) return;
    // 1-based first column and row, one past the last; only nodes of the grid are set.
    int64_t row0 = std::max<int64_t>(int64_t{r1} - 1, 0), row1 = std::min<int64_t>(int64_t{r2} - 1, kD2wGrid);
    // Subtracting in 64 bits cannot overflow for the smallest 32-bit input. With c1 = 2 and c2 = 5
    // the columns are 1 to 3; c2 equal to or below c1 gives none.
    int64_t col0 = std::max<int64_t>(int64_t{c1} - 1, 0), col1 = std::min<int64_t>(int64_t{c2} - 1, kD2wGrid);
    // Where rectangles overlap, the later row wins. The value keeps its low 16 bits, so 65535 is
    // stored as -1.
    for (int64_t r = row0; r < row1; ++r)
      for (int64_t c = col0; c < col1; ++c)
        d2w_state().nodes[storey][r][c].word[word] = static_cast<int16_t>(static_cast<uint16_t>(v));
  });
  return 0;
}

int d2w_sec_kan(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  TimberModel& m = d2w_settings_M();
  int32_t n = d2w_counted(f, m.simple_area[storey], kD2wAreas,
                          [&](SimpleAreaRecord& r) { D2wScan(f).hd(r.kan_i, 8).g(r.kan_r, 4).nl(); });
  // The count is capped because rows beyond kD2wAreas went to the scratch row and are not in the
  // table.
  m.member_count[5][storey] = n < kD2wAreas ? n : kD2wAreas;
  return 0;
}

int d2w_sec_kc(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  // Each record takes three lines: 20 integers, then 40 reals split over two lines.
  read_results(f, d2w_state().columns[storey], [&](ColumnRecord& r) {
    D2wScan(f).hd(r.kc_i, 20).nl();
    D2wScan(f).g(r.kc_r, 20).nl();
    D2wScan(f).g(&r.kc_r[20], 20).nl();
  });
  return 0;
}

int d2w_sec_k2c(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  read_results(f, d2w_state().columns[storey], [&](ColumnRecord& r) {
    D2wScan(f).hd(r.k2c_i, 20).nl();
    D2wScan(f).g(r.k2c_r, 20).nl();
  });
  return 0;
}

int d2w_sec_k3c(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  read_results(f, d2w_state().columns[storey], [&](ColumnRecord& r) {
    D2wScan(f).hd(r.k3c_i, 20).nl();
    D2wScan(f).hd(&r.k3c_i[20], 20).nl();
    for (int line = 0; line < 5; ++line) D2wScan(f).g(&r.k3c_r[20 * line], 20).nl();
  });
  return 0;
}

int d2w_sec_kg(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  read_results(f, d2w_state().beams[storey], [&](BeamRecord& r) {
    D2wScan(f).hd(r.res_i, 20).nl();
    D2wScan(f).g(r.res_r, 20).nl();
    D2wScan(f).g(&r.res_r[20], 20).nl();
  });
  return 0;
}

int d2w_sec_kt(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  read_results(f, d2w_state().bearing_walls[storey], [&](BearingWallRecord& r) {
    D2wScan(f).hd(r.kt_i, 20).nl();
    // The fifth value of this line is an integer and goes to kt_i[23]; kt_r[4] is not written, and
    // the reals resume at index 5.
    D2wScan(f).g(r.kt_r, 4).hd(r.kt_i[23]).g(&r.kt_r[5], 15).nl();
    D2wScan(f).g(&r.kt_r[20], 20).nl();
  });
  return 0;
}

int d2w_sec_kt2(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  // These are the same wall records that d2w_sec_kt fills, but the values go to the kt2 fields.
  read_results(f, d2w_state().bearing_walls[storey], [&](BearingWallRecord& r) {
    D2wScan(f).hd(r.kt2_i, 20).nl();
    D2wScan(f).hd(&r.kt2_i[20], 20).nl();
    D2wScan(f).g(r.kt2_r, 20).nl();
    D2wScan(f).g(&r.kt2_r[20], 20).nl();
  });
  return 0;
}

int d2w_sec_kw(int mode, D2wFile& f, int storey) {
  if (mode != 0 || !storey_ok(storey)) return 0;
  read_results(f, d2w_state().walls[storey], [&](WallRecord& r) {
    D2wScan(f).hd(r.kw_i, 20).nl();
    D2wScan(f).g(r.kw_r, 20).nl();
    // The ninth and tenth values are integers stored in kw_i[20] and kw_i[21], so kw_r[28] and
    // kw_r[29] are passed over and the reals resume at index 30.
    D2wScan(f).g(&r.kw_r[20], 8).hd(r.kw_i[20]).hd(r.kw_i[21]).g(&r.kw_r[30], 10).nl();
  });
  return 0;
}
