// Timber data file: the general sections (project, shape and spans, heights, loads, wind areas,
// materials, design policy, timber stresses, check list, beam depths, lists, node moves).
#include <string>

#include "common/platform/text.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_read.h"
#include "input/timber/d2w_sections.h"

namespace {

// Lines of material text that are kept; further ones are still read and measured, so that the
// numbers after them are found.
constexpr int kMaterialLines = 64;
constexpr int kBeamDepths = 64;
constexpr int kListRecords = 50;

TimberModel& M() { return d2w_model(); }

// Reads `span_count` span lines ("name,value") of one direction; only the first 64 are kept.
void read_spans(D2wFile& f, char (*names)[8], double* lengths) {
  std::string line;
  // span_count comes from the header line, or is the loader's starting value. It can be zero or
  // negative, and then no line is read.
  for (int64_t k = 0; k < d2w_state().span_count; ++k) {
    if (!f.read_line(line, kD2wLine)) return;
    // The line is already consumed, so spans beyond the table do not shift what is read after
    // them.
    if (k >= kD2wSpans) continue;
    size_t comma = plat::sjis_find(line, ',');
    if (comma == std::string::npos) continue;  // a line without comma changes nothing
    d2w_copy_text(names[k], line.substr(0, comma).c_str());
    // The number gets a reader of its own over the text after the comma. Scanning f instead would
    // skip the line end of an empty value and take a number from the next line; here lengths[k]
    // just keeps its value.
    D2wFile rest;
    rest.open_bytes(std::string_view(line).substr(comma + 1));
    D2wScan(rest).lf(lengths[k]);
  }
}

// The double-byte characters of a text, counted by their first bytes.
int64_t double_byte_chars(const std::string& text) {
  int64_t n = 0;
  // Stepping by whole characters keeps a second byte from being taken for a first one. Two
  // double-byte characters and an "A" are 5 bytes and count 2.
  for (size_t i = 0; i < text.size(); i += plat::sjis_char_len(text, i))
    if (plat::sjis_lead(static_cast<unsigned char>(text[i]))) ++n;
  return n;
}

// The timber stress rows 0-5 (no final line end: the rest of the line is skipped or left).
void stress_values(D2wFile& f, int first, int n, bool line_end) {
  for (int row = 0; row < 6; ++row) {
    // A new scan for each row, so a failed value ends its own row only; the next row then starts
    // at the text that failed.
    D2wScan s(f);
    s.g(&M().stress_row[row][first], n);
    // Without the line end the position stays behind the last value. Between rows the next scan
    // skips the line end itself; after the last row the loader reads what is left as a line.
    if (line_end) s.nl();
  }
}

// The two foundation-beam lists share one layout.
void read_list(D2wFile& f, FoundationListRecord* table) {
  d2w_counted(f, table, kListRecords, [&](FoundationListRecord& r) {
    for (auto& text : r.text) d2w_marked(f, kD2wLine, text);
    for (int line = 0; line < 4; ++line) D2wScan(f).hd(&r.i[20 * line], 20).nl();
    for (int line = 0; line < 4; ++line) D2wScan(f).g(&r.r[20 * line], 20).nl();
  });
}

}  // namespace

int d2w_sec_ip(int mode, D2wFile& f) {
  // Only mode 0 reads; any other mode leaves the model and the file position alone. The section
  // table passes 0, and the other routines here follow the same rule.
  if (mode != 0) return 0;
  TimberModel& m = M();
  d2w_plain(f, kD2wLine, m.general_text_0);
  d2w_plain(f, kD2wLine, m.general_text_1);
  d2w_plain(f, kD2wLine, m.general_text_2);
  d2w_plain(f, kD2wLine, m.general_text_3);
  // The order of the calls below is the order of the values in the file, while the indexes are
  // places in the model. Sorting the calls by index would misplace the values.
  D2wCell* g = m.general;
  D2wScan(f).g(g[16].r).nl();
  D2wScan(f).g(g[8].r).g(g[9].r).nl();
  D2wScan(f).g(g[14].r).g(g[16].r).g(g[11].r).nl();
  D2wScan(f).d(g[2].i).d(g[3].i).d(g[4].i).g(g[17].r).nl();
  D2wScan(f).g(g[21].r).g(g[22].r).g(g[12].r).g(g[25].r).nl();
  return 0;
}

int d2w_sec_tate(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  int32_t* a = m.load_item_a;
  D2wScan(f).d(m.storey_count).d(m.shape_flag).d(m.shape_value).d(a[3]).d(a[0]).d(a[1]).d(a[2]).nl();
  D2wScan(f).d(a[4]).d(a[5]).d(m.load_item_b[0]).d(m.load_item_b[1]).nl();
  D2wScan(f).g(m.tate_real_1).nl();
  D2wScan(f).g(m.tate_real_2).nl();
  // The X spans come first, then the Y spans, each taking span_count lines. The nl() before them
  // has swallowed blank lines and leading blanks, unless a value failed; then the first span line
  // is the rest of that line.
  read_spans(f, m.span_name_x, m.span_x);
  read_spans(f, m.span_name_y, m.span_y);
  return 0;
}

int d2w_sec_taka(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wCell* h = M().height;
  D2wScan(f).g(h[3].r).g(h[0].r).g(h[1].r).g(h[2].r).g(h[4].r).g(h[5].r).g(h[6].r).nl();
  D2wScan(f).d(h[15].i).d(h[14].i).g(h[8].r).g(h[10].r).nl();
  D2wScan(f).g(h[9].r).g(h[11].r).nl();
  D2wScan(f).g(h[19].r).g(h[18].r).g(h[17].r).nl();
  return 0;
}

int d2w_sec_kotei(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  // Roof, ceiling, three floors, three outer walls, three inner walls, two others.
  static constexpr int kSlots[13] = {3, 4, 0, 1, 2, 8, 9, 10, 5, 6, 7, 11, 12};
  // Each line goes to the slot at its place in the list: the first to 3, the third to 0. The 13
  // entries cover slots 0 to 12 once each, and d2w_sec_ko2tei goes on from 13.
  for (int slot : kSlots) d2w_plain(f, kD2wLine, M().load_text[slot]);
  return 0;
}

int d2w_sec_ko2tei(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  for (int k = 13; k < 40; ++k) d2w_marked(f, kD2wLongLine, m.load_text[k]);
  // Four lines of 20 fill load_item_a 7 to 46 and load_item_b 2 to 41, after the items
  // d2w_sec_tate reads. These are 32-bit cells read with hd, so their high halves stay as they
  // were.
  D2wScan(f).hd(&m.load_item_a[7], 20).nl();
  D2wScan(f).hd(&m.load_item_a[27], 20).nl();
  D2wScan(f).hd(&m.load_item_b[2], 20).nl();
  D2wScan(f).hd(&m.load_item_b[22], 20).nl();
  return 0;
}

int d2w_sec_kazemen(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  D2wScan(f).d(m.height[16].i).nl();
  for (int d = 0; d < 2; ++d) {
    // The targets of one direction in file order: six areas, three groups of four wind cells, two
    // more areas. For d = 1 and s = 2 the group goes to wind cells 30, 42, 37 and 49, the last
    // being the highest index used.
    float* to[20];
    for (int v = 0; v < 6; ++v) to[v] = &m.wind_area[20 * d + v];
    for (int s = 0; s < 3; ++s) {
      to[6 + 4 * s] = &m.wind[24 * d + 4 + s].r;
      to[7 + 4 * s] = &m.wind[24 * d + 16 + s].r;
      to[8 + 4 * s] = &m.wind[24 * d + 11 + s].r;
      to[9 + 4 * s] = &m.wind[24 * d + 23 + s].r;
    }
    to[18] = &m.wind_area[20 * d + 18];
    to[19] = &m.wind_area[20 * d + 19];
    // All 20 values belong to one scan, so they may run over several lines, and the first failure
    // leaves the rest of this direction unchanged.
    D2wScan s(f);
    for (float* p : to) s.g(*p);
    s.nl();
  }
  return 0;
}

int d2w_sec_zairyou(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  D2wScan(f).d(m.material_budget).nl();
  // One per character (a double-byte character counts once) and two for the line end; at
  // least one line; never past the end of the file, and only 64 lines are kept.
  int64_t measure = 0, lines = 0;
  std::string line;
  bool ended = false;
  // The body runs before the test, so a budget of zero still takes one line. "AB" with its line
  // end measures 2 + 1 - 0 + 1 = 4, and two double-byte characters 4 + 1 - 2 + 1 = 4, so a budget
  // of 8 takes two such lines.
  do {
    if (!f.read_line(line, kD2wLine, &ended)) break;
    if (lines < kMaterialLines) d2w_copy_text(m.material_text[lines], line.c_str());
    ++lines;
    measure += static_cast<int64_t>(line.size()) + (ended ? 1 : 0) - double_byte_chars(line) + 1;
  } while (measure < m.material_budget);
  // Cut to the table size, since lines also counts those that were read but not kept.
  m.material_line_count = static_cast<int32_t>(lines < kMaterialLines ? lines : kMaterialLines);
  D2wScan(f).d(m.design[1].i).d(m.design[0].i).nl();
  D2wScan s(f);
  for (int c = 2; c <= 8; ++c) s.g(m.design[c].r);
  s.nl();
  return 0;
}

int d2w_sec_housin(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wCell* d = M().design;
  D2wScan(f).d(d[10].i).nl();
  D2wScan s(f);
  for (int c = 14; c <= 24; ++c) s.d(d[c].i);
  s.nl();
  return 0;
}

int d2w_sec_keisan(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wCell* d = M().design;
  D2wScan(f).g(d[11].r).g(d[12].r).nl();
  // Integers and reals must match the file: an integer read of "1.5" takes 1 and leaves ".5", on
  // which a following integer read fails and stops the whole scan.
  D2wScan(f).g(d[51].r).d(d[30].i).d(d[31].i).g(d[46].r).g(d[47].r).g(d[48].r).g(d[49].r).g(d[50].r).nl();
  return 0;
}

int d2w_sec_mokuzai(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  m.stress_count = 6;
  for (int row = 0; row < 6; ++row) {
    d2w_plain(f, kD2wLine, m.stress_name[row]);
    D2wScan(f).g(m.stress_row[row], 6);
    // Drops whatever follows the six values but only to the end of that line. nl() would also
    // swallow an empty name line and shift the names after it.
    f.skip_line();
  }
  // Rows at the end whose first value is zero do not count.
  int row = m.stress_count - 1;
  while (row >= 0 && !(m.stress_row[row][0] > 0.00001f)) --row;
  m.stress_count = row + 1;
  return 0;
}

int d2w_sec_mokutanzai(int mode, D2wFile& f) {
  // Adds columns 6 to 11 to the rows whose columns 0 to 5 d2w_sec_mokuzai fills; d2w_sec_moku3zai
  // adds 12 to 19.
  if (mode == 0) stress_values(f, 6, 6, false);
  return 0;
}

int d2w_sec_moku3zai(int mode, D2wFile& f) {
  if (mode == 0) stress_values(f, 12, 8, true);
  return 0;
}

int d2w_sec_moku4zai(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  // Sets the count back to 6 even if d2w_sec_mokuzai had cut it, so the order of the two sections
  // in the file decides the final value. Rows 6 to 15, read here, are not part of this count.
  m.stress_count = 6;
  for (int row = 6; row < 16; ++row) {
    d2w_marked(f, kD2wLine, m.stress_name[row]);
    D2wScan(f).g(m.stress_row[row], 20).nl();
  }
  return 0;
}

int d2w_sec_checkl(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  for (auto& text : m.checklist_text) d2w_marked(f, kD2wLongLine, text);
  for (auto& note : m.checklist_note) d2w_marked(f, kD2wLongLine, note);
  // Fifteen lines of 16 fill values 0 to 239; the next line holds the last 14, 240 to 253, and two
  // reals in the same scan.
  for (int line = 0; line < 15; ++line) D2wScan(f).hd(&m.checklist_value[16 * line], 16).nl();
  D2wScan(f).hd(&m.checklist_value[240], 14).g(m.checklist_real[0]).g(m.checklist_real[1]).nl();
  return 0;
}

int d2w_sec_gstbl(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = M();
  int32_t n = d2w_counted(f, m.beam_depth, kBeamDepths, [&](float& depth) { D2wScan(f).g(depth).nl(); });
  // The number from the file can exceed the table, so the stored count is cut to the 64 depths it
  // holds.
  m.beam_depth_count = n < kBeamDepths ? n : kBeamDepths;
  return 0;
}

int d2w_sec_kgjyoulist(int mode, D2wFile& f) {
  if (mode == 0) read_list(f, M().foundation_condition);
  return 0;
}

int d2w_sec_jintuukoulist(int mode, D2wFile& f) {
  if (mode == 0) read_list(f, M().manhole);
  return 0;
}

int d2w_sec_setutenidou(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  int32_t n = 0;
  D2wScan(f).d(n).nl();
  d2w_rows(f, n, [&](int64_t) {
    int32_t x = 0, y = 0;
    double move_x = 0, move_y = 0;
    D2wScan s(f);
    // Each row has four values that are used and 12 that are read only to reach the next row.
    // count() then tells how far the row got: 3 means both grid numbers and move_x converted.
    s.d(x).d(y).lf(move_x).lf(move_y).skip_d(12).nl();
    // A move reaches the node only when its grid position is on the grid.
    if (s.count() < 3 || x < 1 || x > kD2wGrid || y < 1 || y > kD2wGrid) return;
    // The file counts grid positions from 1, so x = 3, y = 2 is nodes[storey][1][2]. The same move
    // goes to that node on each storey.
    for (int storey = 0; storey < kD2wStoreys; ++storey) {
      GridNode& node = d2w_state().nodes[storey][y - 1][x - 1];
      node.move_x = move_x;
      // A row that ended after move_x leaves the node's earlier move_y in place instead of setting
      // it to zero.
      if (s.count() >= 4) node.move_y = move_y;
    }
  });
  return 0;
}
