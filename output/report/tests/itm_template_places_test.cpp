// Every text template of the report item table, as installed, printed with one record whose
// fields each hold a value of their own: read back from the PDF's character positions, each
// value stands where its template puts its place, on the row of its label and in its column.
// The template's places are read here from its source on their own, not by the reader, so
// that a field list out of step with the page (a value printed under the next label) shows.
#include <gtest/gtest.h>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/platform/text.h"
#include "output/print/prn_page.h"
#include "output/report/itm_engine.h"
#include "output/report/itm_text_print.h"
#include "output/report/tests/itm_fixtures.h"

namespace {

namespace fs = std::filesystem;
using itm_fixture::ItmPrintTest;


// ---- the template as its author laid it out --------------------------------------------------

struct Place {
  bool body = false;  // a place of the table's body, else of the page image
  int line = 0, column = 0, width = 0, decimals = 0;
};

struct Source {
  std::vector<int> placeholder;  // of each field; 0: no place
  std::vector<std::string> image, body;  // Shift-JIS lines, comments left out
  std::vector<Place> places;             // placeholder n at places[n - 1]
  std::string end;                       // "END", "HEND", "YEND" or "TEND"
};

bool begins(const std::string& s, const char* with) { return s.rfind(with, 0) == 0; }

// The places of one line: runs of 'X' and '.' that start with 'X'; on a page-image line only
// a run whose second character is 'X' or '.' and that follows a single-byte character.
void scan_places(Source& s, const std::string& text, int line, bool body) {
  bool after_single = false;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (plat::sjis_lead(c) && i + 1 < text.size()) {
      i += 2;
      after_single = false;
      continue;
    }
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (c == 'X' && (body || (after_single && (next == 'X' || next == '.')))) {
      Place p{body, line, static_cast<int>(i), 0, 0};
      size_t end = i, point = std::string::npos;
      for (; end < text.size() && (text[end] == 'X' || text[end] == '.'); ++end)
        if (text[end] == '.' && point == std::string::npos) point = end;
      p.width = static_cast<int>(end - i);
      p.decimals = point == std::string::npos ? 0 : static_cast<int>(end - point - 1);
      s.places.push_back(p);
      i = end;
      after_single = true;
      continue;
    }
    after_single = c >= 1 && c <= 127;
    ++i;
  }
}

Source parse(const std::string& cp932) {
  Source s;
  std::vector<std::string> lines;
  for (size_t at = 0; at < cp932.size();) {
    size_t nl = cp932.find('\n', at);
    if (nl == std::string::npos) nl = cp932.size();
    std::string l = cp932.substr(at, nl - at);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty() || l[0] != ':') lines.push_back(l);
    at = nl + 1;
  }
  size_t i = 2;  // the field count and the layout number
  for (; i < lines.size() && !begins(lines[i], "DDEF"); ++i) {
    std::vector<int> n;
    std::string number;
    for (char c : lines[i]) {
      if (c != '.') {
        number += c;
        continue;
      }
      n.push_back(std::atoi(number.c_str()));
      number.clear();
    }
    const int type = n.empty() ? 0 : n[0];
    const size_t at = type == 1 ? 2 : 1;
    s.placeholder.push_back(type >= 1 && type <= 4 && n.size() > at ? n[at] : 0);
  }
  for (++i; i < lines.size() && s.end.empty(); ++i) {
    for (const char* k : {"END", "HEND", "YEND", "TEND"})
      if (begins(lines[i], k)) s.end = k;
    if (s.end.empty()) {
      scan_places(s, lines[i], static_cast<int>(s.image.size()), false);
      s.image.push_back(lines[i]);
    }
  }
  if (s.end == "HEND" || s.end == "TEND")
    for (; i < lines.size() && !begins(lines[i], "END"); ++i) {
      scan_places(s, lines[i], static_cast<int>(s.body.size()), true);
      s.body.push_back(lines[i]);
    }
  return s;
}

std::string trimmed(const std::string& s) {
  const size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The text of line from column a up to column b: bars, rules and places blanked.
std::string span_text(std::string line, int a, int b) {
  const std::string given = line;
  for (size_t i = 0; i < line.size();) {
    if (plat::sjis_lead(static_cast<unsigned char>(line[i])) && i + 1 < line.size()) {
      i += 2;
      continue;
    }
    const char next = i + 1 < line.size() ? line[i + 1] : '\0';
    const char before = i > 0 ? given[i - 1] : '\0';
    if (line[i] == 'X' && (next == 'X' || next == '.')) {
      for (; i < line.size() && (line[i] == 'X' || line[i] == '.'); ++i) line[i] = ' ';
      continue;
    }
    if (line[i] == '|' || (line[i] == '-' && (next == '-' || before == '-'))) line[i] = ' ';
    ++i;
  }
  line.resize(std::max<size_t>(line.size(), static_cast<size_t>(b)), ' ');
  return trimmed(line.substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
}

bool has_text(const std::string& line) { return !span_text(line, 0, static_cast<int>(line.size())).empty(); }

// The label of a place, for the report of a failure: on a page-image line the text before it
// (after the place before it); in a body, the head's line of the same rank when the head
// mirrors the body line by line (a sheet of labelled rows), else the nearest heading over the
// place's columns.
std::string label_of(const Source& s, const Place& p) {
  if (!p.body) {
    int from = 0;
    for (const Place& q : s.places)
      if (!q.body && q.line == p.line && q.column < p.column) from = q.column + q.width;
    return span_text(s.image[p.line], from, p.column);
  }
  std::vector<int> text_lines, body_lines;
  for (size_t i = 0; i < s.image.size(); ++i)
    if (has_text(s.image[i]) && s.image[i].find('|') != std::string::npos) text_lines.push_back(static_cast<int>(i));
  for (const Place& q : s.places)
    if (q.body && (body_lines.empty() || body_lines.back() != q.line)) body_lines.push_back(q.line);
  const int right = p.column + p.width;
  if (text_lines.size() == body_lines.size() && !body_lines.empty()) {
    for (size_t k = 0; k < body_lines.size(); ++k)
      if (body_lines[k] == p.line) return span_text(s.image[static_cast<size_t>(text_lines[k])], p.column, right);
  }
  for (size_t i = s.image.size(); i-- > 0;)
    if (std::string t = span_text(s.image[i], p.column, right); !t.empty()) return t;
  return "";
}

// ---- the printed page as a grid of characters ------------------------------------------------

constexpr int kPlacesDpi = 300;
constexpr double kMarginPt = 18;  // the PDF printer's unprintable edge
constexpr char kClash = '\x01';   // two different characters printed on one cell

// The cells of the last page of a PDF: row -> column -> character (UTF-8); a double-width
// character takes its cell and the next.
using Grid = std::map<int, std::map<int, std::string>>;

Grid read_grid(const std::string& pdf) {
  Grid grid;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(pdf));
  if (!doc || doc->pages() < 1) return grid;
  std::unique_ptr<poppler::page> page(doc->create_page(doc->pages() - 1));
  if (!page) return grid;
  const double cw = prn_state().grid.cell_width * 72.0 / kPlacesDpi, ch = prn_state().grid.cell_height * 72.0 / kPlacesDpi;
  const double x0 = kMarginPt + kPrnGridOrigin * 72.0 / kPlacesDpi, y0 = x0;
  for (const poppler::text_box& box : page->text_list()) {
    const poppler::ustring u = box.text();
    for (size_t k = 0; k < u.size(); ++k) {
      poppler::ustring one(1, u[k]);
      const poppler::byte_array b = one.to_utf8();
      std::string c(b.begin(), b.end());
      const poppler::rectf r = box.char_bbox(k);
      const int col = static_cast<int>(std::lround((r.x() - x0) / cw));
      const int row = static_cast<int>(std::floor((r.y() - y0) / ch + 0.5));
      const int cells = std::max(1, static_cast<int>(std::lround(r.width() / cw)));
      for (int i = 0; i < cells; ++i) {
        std::string& cell = grid[row][col + i];
        const std::string mine = i == 0 ? c : std::string();
        cell = cell.empty() || cell == mine ? mine : std::string(1, kClash);
      }
    }
  }
  return grid;
}

// The characters of a grid row from column c, n cells; a blank for an empty cell.
std::string grid_text(const Grid& g, int row, int c, int n) {
  std::string out;
  auto r = g.find(row);
  for (int i = 0; i < n; ++i) {
    if (r == g.end()) {
      out += ' ';
      continue;
    }
    auto cell = r->second.find(c + i);
    out += cell == r->second.end() ? std::string(" ") : cell->second;
  }
  return out;
}

// Where a text stands on the grid: "row R column C" of each place, or "nowhere".
std::string where(const Grid& g, const std::string& text) {
  std::string out;
  for (const auto& [row, cells] : g) {
    if (cells.empty()) continue;
    const int last = cells.rbegin()->first;
    for (int c = cells.begin()->first; c <= last; ++c)
      if (grid_text(g, row, c, static_cast<int>(text.size())) == text)
        out += (out.empty() ? "" : ", ") + std::string("row ") + std::to_string(row) + " column " + std::to_string(c);
  }
  return out.empty() ? "nowhere" : out;
}

// ---- the value of a field ----------------------------------------------------------------------

// Field k's own value for a place: its number in the field's format, cut to the place's
// width (a text without a letter only when "f" and the number do not fit).
void set_value(int row, int k, const Place& p) {
  ItemWork& w = *itw_row(row);
  TemplateField& f = w.fields[k];
  const int digits = f.type == kFieldReal ? p.width - (p.decimals > 0 ? p.decimals + 1 : 0) : p.width;
  long modulo = 1;
  for (int i = 0; i < std::min(digits, 9); ++i) modulo *= 10;
  const long n = digits > 0 ? k % modulo : 0;
  switch (f.type) {
    case kFieldText: {
      std::string t = "f" + std::to_string(k);
      if (static_cast<int>(t.size()) > p.width) t = std::to_string(n);
      itm_fixture::set_text(row, k, 0, t.c_str());
      break;
    }
    case kFieldLong:
      itm_fixture::set_long(row, k, 0, static_cast<int32_t>(n));
      break;
    case kFieldReal:
      itm_fixture::set_real(row, k, 0, static_cast<float>(n));
      break;
    case kFieldShort:
      itm_fixture::set_short(row, k, 0, static_cast<int>(n));
      break;
    default:
      break;
  }
}

// ---- the installed templates ---------------------------------------------------------------------

// The names a row's template goes by: its own and the edition the project's settings or the
// output selection choose instead.
std::vector<std::string> editions(int16_t code, const std::string& name) {
  struct Other {
    std::vector<int16_t> codes;
    const char* name;
  };
  static const Other others[] = {{{557}, "CONT11.WS"},
                                 {{63}, "FD-04a.WS"},
                                 {{150, 156, 160, 162}, "C-23a.WS"},
                                 {{151, 157, 161}, "C-24a.WS"},
                                 {{606}, "FC-51a.WS"}};
  std::vector<std::string> names{name};
  for (const Other& o : others)
    for (int16_t c : o.codes)
      if (c == code) names.push_back(o.name);
  return names;
}

std::string installed(const std::string& name) {
  std::ifstream in(fs::path(VERTA_SOURCE_DIR) / "install" / "wsdir" / name, std::ios::binary);
  return plat::utf8_to_cp932(std::string(std::istreambuf_iterator<char>(in), {}));
}

bool is_template(const ReportItem& it) {
  const std::string r = it.reference;
  return it.code >= 0 && r.size() > 3 && r.compare(r.size() - 3, 3, ".WS") == 0;
}

class TemplatePlaces : public ItmPrintTest {
 protected:
  // Prints row's item from the template text under every name the row may choose, one record
  // with field k holding value k; the grid of the last page, or empty when it did not load.
  Grid print_row(int row, const std::string& text, std::string* failure) {
    ReportItem& item = *outp_item(row);
    for (const std::string& name : editions(item.code, item.reference)) put("c/ODRIX4/wsdir/" + name, text);
    ws_fixture::free_fields(*itw_row(row));
    *itw_row(row) = ItemWork{};
    if (int r = ws_fixture::load_row(row, 1); r != 0) {
      *failure = "does not load (" + std::to_string(r) + ")";
      return {};
    }
    ItemWork& w = *itw_row(row);
    w.row_count = 1;
    const Source s = parse(text);
    for (int k = 0; k < w.field_count && k < static_cast<int>(s.placeholder.size()); ++k) {
      const int n = s.placeholder[static_cast<size_t>(k)];
      if (n > 0 && n <= static_cast<int>(s.places.size())) set_value(row, k, s.places[static_cast<size_t>(n - 1)]);
    }
    prn_reset();
    plat::printer_reset();
    plat::print_recording_start();
    if (open_doc(kPlacesDpi) == nullptr) {
      *failure = "no document";
      return {};
    }
    // The contents fill their own values with the job's pages when printed: print the values
    // given here instead.
    const int16_t code = item.code;
    if (code == 557) item.code = 0;
    dat_outp(1, row);
    item.code = code;
    prn_end_doc(0);
    return read_grid(out_);
  }

  // Each field's value against its place on the grid: one failure text a field out of place.
  std::vector<std::string> misplaced(int row, const std::string& name, const std::string& text) {
    std::string failure;
    const Grid g = print_row(row, text, &failure);
    if (!failure.empty()) return {name + ": " + failure};
    const Source s = parse(text);
    const ItemWork& w = *itw_row(row);
    // A table's first record comes on the row after the head's last: a rule or a word takes
    // its own row, a bar reaches into the next one.
    int body_row = w.head_row;
    for (size_t i = 0; i < s.image.size(); ++i)
      if (!trimmed(s.image[i]).empty())
        body_row = w.head_row + static_cast<int>(i) + (s.image[i].find('|') != std::string::npos ? 2 : 1);
    std::vector<std::string> out;
    char value[kWsTextSlot];
    for (int k = 0; k < w.field_count && k < static_cast<int>(s.placeholder.size()); ++k) {
      const int n = s.placeholder[static_cast<size_t>(k)];
      if (n <= 0) continue;
      if (n > static_cast<int>(s.places.size())) {
        out.push_back(name + " field " + std::to_string(k) + ": placeholder " + std::to_string(n) + " is not on the page");
        continue;
      }
      const Place& p = s.places[static_cast<size_t>(n - 1)];
      int row_on_page = w.head_row + p.line, column = p.column;
      if (p.body && s.end == "HEND") row_on_page = body_row + p.line;
      if (p.body && s.end == "TEND") column = itm_state().head_right_edge + p.column + 1;
      value[0] = '\0';
      itm_format_field(row, k, 0, value, sizeof value);
      const std::string shown = plat::cp932_to_utf8(value);
      const size_t lead = shown.find_first_not_of(' ');
      if (lead == std::string::npos) continue;
      const std::string token = shown.substr(lead, shown.find(' ', lead) - lead);
      const int at = column + static_cast<int>(lead);
      const std::string got = grid_text(g, row_on_page, at, static_cast<int>(token.size()));
      if (got == token) continue;
      const std::string label = plat::cp932_to_utf8(label_of(s, p));
      out.push_back(name + " field " + std::to_string(k) + " (" + (p.body ? "body" : "page") + " line " +
                    std::to_string(p.line) + ", label \"" + label + "\"): \"" + token + "\" belongs on row " +
                    std::to_string(row_on_page) + " column " + std::to_string(at) + ", which shows \"" + got +
                    "\"; it stands at " + where(g, token));
    }
    return out;
  }
};

// Every row of the item table that names a template, in each edition of its template.
TEST_F(TemplatePlaces, EveryValueStandsOnItsLabelsRowAndInItsColumn) {
  int templates = 0;
  for (int row = 0; row < kItemRows; ++row) {
    const ReportItem item = *outp_item(row);
    if (!is_template(item)) continue;
    for (const std::string& name : editions(item.code, item.reference)) {
      const std::string text = installed(name);
      ASSERT_FALSE(text.empty()) << name;
      ++templates;
      for (const std::string& f : misplaced(row, name, text)) ADD_FAILURE() << "row " << row << " " << f;
    }
  }
  EXPECT_GT(templates, 0);
}

// A field list out of step with its page: the beam sheet with the definition of placeholder 18
// moved after that of placeholder 40, as it once stood, prints a run of values under the
// labels before theirs.
TEST_F(TemplatePlaces, AFieldListOutOfStepWithThePageIsFound) {
  const int row = itm_fixture::row_of(150);
  ASSERT_GE(row, 0);
  std::string text = installed("C-23.WS");
  const std::string eighteen = "1.99.18.0.\n", forty = "1.99.40.0.\n";
  const size_t a = text.find(eighteen);
  ASSERT_NE(a, std::string::npos);
  text.erase(a, eighteen.size());
  text.insert(text.find(forty) + forty.size(), eighteen);
  const std::vector<std::string> found = misplaced(row, "C-23.WS", text);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().rfind("C-23.WS field ", 0), 0u) << found.front();
}

// The beam sheet, both editions: each value on the row of the label that names its quantity.
TEST_F(TemplatePlaces, TheBeamSheetsValuesStandBesideTheirLabels) {
  const int row = itm_fixture::row_of(150);
  ASSERT_GE(row, 0);
  const std::vector<std::string> common = {
      "部材名  リスト  判定", "階  通り  スパン", "節点間距離 L' / 内法 L (m)", "左端 / 右端の位置 (m)",
      "設計法 / n / 終局強度式", "位置", "b (cm)", "D (cm)", "d (cm)", "j (cm)", "長期 M", "地震 M", "積雪 M",
      "短期 M", "上端筋", "下端筋", "主筋材種", "長期 Ma 上", "長期 Ma 下", "短期 Ma 上", "短期 Ma 下", "M/Ma 長期",
      "M/Ma 短期", "必要 at 上", "必要 at 下", "長期 Q", "地震 Q", "積雪 Q", "短期 Q", "設計 Q1", "設計 Q2", "Mu 上",
      "Mu 下", "α 長期", "α 積雪", "α 短期1", "α 短期2", "あばら筋", "径 - ピッチ", "あばら筋材種", "長期 Qa",
      "積雪 Qa", "短期 Qa1", "短期 Qa2", "Q/Qa 長期", "Q/Qa 短期", "必要 pw (%)"};
  struct Edition {
    const char* name;
    std::vector<std::string> tail;
  } editions_[] = {
      {"C-23.WS", {"必要 ψ 上", "必要 ψ 下", "必要定着 上", "必要定着 下", "必要本数 上", "必要本数 下"}},
      {"C-23a.WS",
       {"有効定着長", "許容付着 長期", "許容付着 短期", "τ1 長期 上", "τ2 長期 上", "τ1 長期 下", "τ2 長期 下",
        "τ1 短期 上", "τ2 短期 上", "τ1 短期 下", "τ2 短期 下"}},
  };
  for (const Edition& e : editions_) {
    std::vector<std::string> labels = common;
    labels.insert(labels.end(), e.tail.begin(), e.tail.end());
    const std::string text = installed(e.name);
    const Source s = parse(text);
    ASSERT_EQ(s.placeholder.size(), labels.size()) << e.name;
    EXPECT_TRUE(misplaced(row, e.name, text).empty()) << e.name;
    for (size_t k = 0; k < labels.size(); ++k) {
      const int n = s.placeholder[k];
      ASSERT_GT(n, 0) << e.name << " field " << k;
      // Both in Shift-JIS: the literals are compiled to it.
      EXPECT_EQ(label_of(s, s.places[static_cast<size_t>(n - 1)]), labels[k])
          << e.name << " field " << k << ": " << plat::cp932_to_utf8(labels[k]);
    }
  }
}

}  // namespace
