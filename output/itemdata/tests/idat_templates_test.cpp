// The installation's templates of the input listing and the sheets against their builders:
// every item loads on a sample project, and its builder writes nothing the template does not
// declare.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform/tests/dialog_support.h"
#include "common/platform/text.h"

#include "output/itemdata/tests/idat_fixture.h"
#include "output/shell/outp_select.h"

namespace {

using idat_test::IdatTest;

TEST_F(IdatTest, EveryTemplateTakesEveryWriteOfItsBuilder) {
  write_sample_project();
  const int rows[] = {0,  1,  2,  3,  4,  5,  10, 11, 12, 20, 21, 22, 23, 24, 25, 26, 27, 28,
                      29, 30, 31, 32, 33, 34, 35, 38, 39, 57, 71, 126, 129};
  for (int edition : {0, 1}) {
    outp_select_state().edition = edition;
    for (int row : rows) {
      idat_reset();
      EXPECT_EQ(build(row), 1) << "row " << row;
      EXPECT_GT(lines(row), 0) << "row " << row;
      for (const IdatDrop& d : idat_state().dropped)
        ADD_FAILURE() << "row " << row << ": field " << d.field << " line " << d.line << " type " << d.type;
    }
  }
}

}  // namespace

namespace {

TEST_F(IdatTest, EveryTemplateOfTheListsAndResultsTakesEveryWrite) {
  write_sample_project();
  write_sample_lists_and_results();
  struct Item {
    int row, lines;  // lines 0: the count of the item's table
  };
  const Item items[] = {{13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0}, {36, 0}, {37, 0},
                        {40, 1}, {41, 4}, {53, 0}, {55, 0}, {69, 0}, {77, 0}, {79, 0}, {81, 0}, {82, 0},
                        {83, 0}, {84, 0}, {143, 4}};
  for (const Item& it : items) {
    idat_reset();
    const int result = it.lines > 0 ? build(it.row, it.lines) : build(it.row);
    EXPECT_GE(result, 0) << "row " << it.row;
    EXPECT_GT(lines(it.row), 0) << "row " << it.row;
    for (const IdatDrop& d : idat_state().dropped)
      ADD_FAILURE() << "row " << it.row << ": field " << d.field << " line " << d.line << " type " << d.type;
  }
  outp_grid_reset();
}

}  // namespace

namespace {

namespace fs = std::filesystem;

using verta_test::u8s;

// The page image of a template source (UTF-8): its lines from DDEF up to END.
std::vector<std::string> page_image(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  bool in_image = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("DDEF", 0) == 0) {
      in_image = true;
      continue;
    }
    if (line.rfind("END", 0) == 0) break;
    if (in_image) lines.push_back(line);
  }
  return lines;
}

// Whether a line of a page image holds a numbered stand-in for a label ("値(3)", "値2", "割増5",
// "項目1") or a column headed by a bare "値" ("| 値 |"). Plain matching rather than <regex>:
// GCC 12 warns of a moved std::function as uninitialised inside the regex automaton in the
// optimised address-sanitised build.
bool has_placeholder(const std::string& line) {
  const std::string value = u8s(u8"値");
  const auto digit = [&line](size_t i) { return i < line.size() && line[i] >= '0' && line[i] <= '9'; };
  const auto blank = [&line](size_t i) {
    return i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'));
  };
  const auto at = [&line](size_t i, const std::string& s) { return line.compare(i, s.size(), s) == 0; };
  for (size_t i = 0; i < line.size(); ++i) {
    for (const std::string& numbered : {value, u8s(u8"割増"), u8s(u8"項目")})
      if (at(i, numbered) && digit(i + numbered.size())) return true;
    if (at(i, value) && at(i + value.size(), "(")) {
      size_t j = i + value.size() + 1;
      const size_t first = j;
      while (digit(j)) ++j;
      if (j > first && at(j, ")")) return true;
    }
    if (line[i] == '|') {
      size_t j = i + 1;
      while (blank(j)) ++j;
      if (!at(j, value)) continue;
      j += value.size();
      while (blank(j)) ++j;
      if (at(j, "|")) return true;
    }
  }
  return false;
}

// Every label of the installed templates names its quantity: no numbered stand-in such as
// "値(3)", "値2" or "割増5", and no column headed by a bare "値".
TEST(IdatTemplateLabels, NoPlaceholderLabels) {
  int templates = 0;
  for (const auto& e : fs::directory_iterator(fs::path(VERTA_SOURCE_DIR) / "install" / "wsdir")) {
    if (e.path().extension() != ".WS") continue;
    ++templates;
    int n = 0;
    for (const std::string& line : page_image(e.path())) {
      ++n;
      if (has_placeholder(line)) ADD_FAILURE() << e.path().filename() << " line " << n << ": " << line;
    }
  }
  EXPECT_GT(templates, 0);
}

// The seismic coefficients of 地震層せん断力 are written into its page image at fixed places:
// each place is blank for its value and follows its label's "=".
TEST(IdatTemplateLabels, SeismicCoefficientPlacesFollowTheirLabels) {
  std::vector<std::string> image = page_image(fs::path(VERTA_SOURCE_DIR) / "install" / "wsdir" / "C-9.WS");
  for (std::string& line : image) line = plat::utf8_to_cp932(line);
  struct Place {
    size_t line, column, width;
  } places[] = {{8, 30, 6},  {9, 32, 4},  {10, 32, 4}, {8, 68, 5},  {9, 68, 5},  {10, 68, 4},
                {11, 68, 4}, {8, 107, 4}, {9, 107, 4}, {10, 107, 4}, {11, 107, 4}};
  for (const Place& p : places) {
    ASSERT_LT(p.line, image.size());
    std::string line = image[p.line] + std::string(200, ' ');
    EXPECT_EQ(line.substr(p.column, p.width), std::string(p.width, ' ')) << p.line << "," << p.column;
    EXPECT_EQ(line.substr(p.column - 2, 2), "= ") << p.line << "," << p.column;
  }
}

// The pile pages head their values with what they hold and in the units they are worked out
// in: the pile list's end condition is the tip's (the head is set by αr), its w (E0) and kh
// with units; the pile cap's torsion in cm and cm2, said to be unjudged, with the depth dt its
// j and e come from; the section's fd the allowable stress.
TEST(IdatTemplateLabels, PileTemplatesHeadWhatTheirFieldsHold) {
  struct Case {
    const char* file;
    std::vector<std::string> present, absent;
  };
  const Case cases[] = {
      {"FD-02.WS", {"粘性土 杭先端 かぶり", "(cm4)           (N/cm2)  (N/cm3)  中"}, {"杭頭"}},
      {"FC-08.WS",
       {"コア断面の周長          (cm)", "軸方向筋の間隔          (cm)", "必要軸方向筋断面積      (cm2)",
        "軸方向筋1本の必要断面積 (cm2)", "あばら筋の最大間隔     (mm)",
        // Nothing on the page is judged: the stresses against fs and the bars asked for
        // against the footing's are for the engineer to compare.
        "コンクリートのみによる検討（未検定）", "補強筋による検討（未検定：配筋と照合）",
        // The one depth of the bars that j and the arm e come from, printed under the name.
        "dt    かぶり + 鉄筋重心 a", "Qの腕 D/2 - かぶり"},
       {"(mm2)", "D/2 - dt"}},
      {"FC-06.WS", {"fd        許容斜張応力度"}, {"σd"}},
  };
  for (const Case& c : cases) {
    std::string all;
    for (const std::string& line : page_image(fs::path(VERTA_SOURCE_DIR) / "install" / "wsdir" / c.file))
      all += plat::utf8_to_cp932(line) + "\n";
    for (const std::string& t : c.present) EXPECT_NE(all.find(t), std::string::npos) << c.file << ": " << t;
    for (const std::string& t : c.absent) EXPECT_EQ(all.find(t), std::string::npos) << c.file << ": " << t;
  }
}

}  // namespace
