// Screen layout: the page image of a plain item recorded into a metafile (heads, tables with
// group keys, column tables, the slab item continued by its second row) and the painters of
// the scrolled items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/metafile.h"
#include "common/platform/text.h"
#include "common/platform/window.h"
#include "output/report/itm_engine.h"
#include "output/report/itm_screen.h"
#include "output/report/tests/itm_fixtures.h"

namespace {

using itm_fixture::ItmTest;
using itm_fixture::set_short;
using itm_fixture::set_text;

constexpr int kCw = 8;   // character width of the tests' grid
constexpr int kLh = 16;  // line height

struct MetaDeleter {
  void operator()(plat::Metafile* mf) const { plat::delete_metafile(mf); }
};
using MetaPtr = std::unique_ptr<plat::Metafile, MetaDeleter>;

// The recorded operations as cells of the grid: "text C L word", "rule C0-C1 L", "bar C L"
// (a bar through the centre of line L).
std::vector<std::string> cells(const plat::Metafile& mf, int first_column = 0, int first_line = 0) {
  std::vector<std::string> out;
  const auto& ops = mf.ops();
  auto col = [&](int x) { return (x - kCw / 2) / kCw + first_column; };
  for (size_t i = 0; i < ops.size(); ++i) {
    const plat::MetaOp& op = ops[i];
    if (op.kind == plat::MetaOp::Kind::text) {
      out.push_back("text " + std::to_string(op.x / kCw + first_column) + " " +
                    std::to_string(op.y / kLh + first_line) + " " + op.text);
    } else if (op.kind == plat::MetaOp::Kind::move_to && i + 1 < ops.size()) {
      const plat::MetaOp& to = ops[++i];
      if (to.y == op.y)
        out.push_back("rule " + std::to_string(col(op.x)) + "-" + std::to_string(col(to.x)) + " " +
                      std::to_string((op.y - kLh / 2) / kLh + first_line));
      else
        out.push_back("bar " + std::to_string(col(op.x)) + " " + std::to_string((op.y - kLh / 2) / kLh + 1 + first_line));
    }
  }
  return out;
}

// The engine's grid set as a screen font of 8 × 16 would set it, recording into mf.
void screen_state(plat::Metafile* mf, plat::Hwnd window = 0, int first_line = 0, int first_column = 0) {
  ItmState& s = itm_state();
  s.mode = itm_mode::layout;
  s.window = window;
  s.target = mf;
  s.draw_dc = nullptr;
  s.char_width = kCw;
  s.line_height = kLh;
  s.half_width = kCw / 2;
  s.half_line = kLh / 2;
  s.first_line = first_line;
  s.first_column = first_column;
}

// A table with group keys: fields 1 and 3 are keys, 0 and 2 texts, 4 a short value; bars at
// 0, 5, 10 and 15, the body rule from 0 to 16.
constexpr const char* kGroups =
    "5\n"
    "1\n"
    "1.4.1.0.\n"
    "4.0.1.\n"
    "1.4.2.0.\n"
    "4.0.1.\n"
    "4.3.0.\n"
    "DDEF\n"
    " 一覧\n"
    "--------------------\n"
    "|名前|種別|値  |\n"
    "HEND\n"
    "|XXXX|XXXX|XXXX|\n"
    "----------------\n"
    "END\n";

class Layout : public ItmTest {
 protected:
  static constexpr int kRow = 13;
  MetaPtr mf{plat::create_metafile()};
};

TEST_F(Layout, GroupKeysKeepColumnsAndDrawSeparators) {
  ASSERT_EQ(load_records(kRow, kGroups, 4), 0);
  const char* names[4] = {"A", "A", "A", "B"};
  const char* kinds[4] = {"x", "x", "y", "y"};
  for (int k = 0; k < 4; ++k) {
    set_text(kRow, 0, k, names[k]);
    set_short(kRow, 1, k, names[k][0]);
    set_text(kRow, 2, k, kinds[k]);
    set_short(kRow, 3, k, kinds[k][0]);
    set_short(kRow, 4, k, k);
  }
  screen_state(mf.get());
  EXPECT_EQ(itm_layout_body(itm_mode::layout, kRow), 1);
  std::vector<std::string> want = {
      // the head from line 1
      "text 1 1 一覧", "rule 0-20 2", "bar 0 3", "text 1 3 名前", "bar 5 3", "text 6 3 種別", "bar 10 3",
      "text 11 3 値", "bar 15 3",
      // (A, x): all fields
      "bar 0 4", "bar 5 4", "bar 10 4", "bar 15 4", "text 1 4 A", "text 6 4 x", "text 11 4    0",
      // (A, x): the fields before field 3 kept
      "bar 0 5", "bar 5 5", "bar 10 5", "bar 15 5", "text 11 5    1",
      // (A, y): a separator from bar 1, field 0 kept
      "rule 5-16 6", "bar 0 7", "bar 5 7", "bar 10 7", "bar 15 7", "text 6 7 y", "text 11 7    2",
      // (B, y): a separator from bar 0, all fields
      "rule 0-16 8", "bar 0 9", "bar 5 9", "bar 10 9", "bar 15 9", "text 1 9 B", "text 6 9 y", "text 11 9    3",
      // the closing rule
      "rule 0-16 10"};
  EXPECT_EQ(cells(*mf), want);
  EXPECT_EQ(work(kRow).lines_used, 11);
  EXPECT_EQ(itm_state().head_right_edge, 19);
}

TEST_F(Layout, HeadWordsKeepDoubleByteCharactersWhole) {
  // The trail byte of "－" is the byte of '|'.
  ASSERT_EQ(load_records(kRow, "1\n1\n4.0.0.\nDDEF\n 長さ－幅|x--y\nEND\n", 0), 0);
  screen_state(mf.get());
  itm_layout_body(itm_mode::layout, kRow);
  EXPECT_EQ(cells(*mf), (std::vector<std::string>{"text 1 1 長さ－幅", "bar 9 1", "text 10 1 x", "rule 11-13 1",
                                                  "text 13 1 y"}));
  EXPECT_EQ(itm_state().head_right_edge, 12);
  EXPECT_EQ(work(kRow).lines_used, 2);
}

TEST_F(Layout, EndAndYendFillTheirPlacesUnderEachHead) {
  ASSERT_EQ(load_records(kRow, ws_fixture::kEnd, 1), 0);
  set_text(kRow, 0, 0, "本社");
  set_short(kRow, 1, 0, 3);
  itm_fixture::set_real(kRow, 2, 0, 9.876f);
  screen_state(mf.get());
  itm_layout_body(itm_mode::layout, kRow);
  std::vector<std::string> got = cells(*mf);
  for (const char* t : {"text 9 2 本社", "text 7 3  3", "text 17 3    9.88", "rule 1-29 4"})
    EXPECT_NE(std::find(got.begin(), got.end(), t), got.end()) << t;
  EXPECT_EQ(work(kRow).lines_used, 5);

  clear_row(kRow);
  MetaPtr yend(plat::create_metafile());
  ASSERT_EQ(load_records(kRow, ws_fixture::kYend, 2), 0);
  set_text(kRow, 0, 0, "一");
  set_text(kRow, 0, 1, "二");
  screen_state(yend.get());
  itm_layout_body(itm_mode::layout, kRow);
  got = cells(*yend);
  // The head twice, one under the other, each record in its own copy.
  for (const char* t : {"text 1 1 構造計算書", "text 1 3 構造計算書", "text 13 1 一", "text 13 3 二"})
    EXPECT_NE(std::find(got.begin(), got.end(), t), got.end()) << t;
  EXPECT_EQ(work(kRow).lines_used, 5);
}

TEST_F(Layout, ColumnTableInTheMetafileSitsOneColumnLeftOfThePainter) {
  // The column-scrolled fixture laid out as a plain TEND item.
  ASSERT_EQ(load_records(kRow, ws_fixture::kTend, 2), 0);
  work(kRow).kind = kItemPlain;
  set_text(kRow, 0, 0, "1F");
  set_text(kRow, 0, 1, "2F");
  screen_state(mf.get());
  int16_t widest = work(kRow).widest_line;
  itm_layout_body(itm_mode::layout, kRow);
  std::vector<std::string> got = cells(*mf);
  // Head right edge 6, columns 6 wide: record 0 at x0 = 6, record 1 at 12.
  for (const char* t : {"text 7 3 1F", "text 13 3 2F", "rule 6-12 2", "rule 12-18 6", "bar 12 3"})
    EXPECT_NE(std::find(got.begin(), got.end(), t), got.end()) << t;
  EXPECT_EQ(work(kRow).widest_line, widest + 2 * 6);
}

TEST_F(Layout, TheMatSlabContinuesWithItsSecondRowInOneMetafile) {
  int slab = itm_fixture::row_of(604);
  ASSERT_GE(slab, 0);
  ASSERT_EQ(load_records(slab, ws_fixture::kEnd, 1), 0);
  ASSERT_EQ(load_records(kRowSecondSlab, ws_fixture::kYend, 1), 0);
  set_text(kRowSecondSlab, 0, 0, "片持");
  screen_state(mf.get());
  plat::Surface surface(200, 100, 0xFFFFFF);
  plat::Dc dc(surface);
  EXPECT_EQ(itm_engine(itm_mode::layout, slab, 0, &dc, mf.get(), 0, 0), 0);
  int first_lines = 5;  // the END head: lines 1..4
  EXPECT_EQ(work(slab).lines_used, first_lines + work(kRowSecondSlab).lines_used);
  EXPECT_EQ(work(slab).widest_line, work(kRowSecondSlab).widest_line);
  // Without records in row 220 the slab stands alone.
  MetaPtr alone(plat::create_metafile());
  work(kRowSecondSlab).row_count = 0;
  itm_engine(itm_mode::layout, slab, 0, &dc, alone.get(), 0, 0);
  EXPECT_EQ(work(slab).lines_used, first_lines);
  EXPECT_LT(alone->ops().size(), mf->ops().size());
}

// The painters need a window for their visible area.
class Painters : public ItmTest {
 protected:
  void SetUp() override {
    ItmTest::SetUp();
    plat::display_stop();
    plat::reset_ui();
    plat::WindowClass wc;
    wc.name = "ItmPaintTest";
    wc.proc = plat::default_window_proc;
    wc.background = 0xFFFFFF;
    plat::register_class(wc);
    plat::display_start();
  }
  void TearDown() override {
    plat::display_stop();
    plat::reset_ui();
    ItmTest::TearDown();
  }
  // A window whose client area is w × h pixels.
  static plat::Hwnd window(int w, int h) {
    plat::Hwnd hwnd = plat::create_window("ItmPaintTest", "item", plat::style::popup | plat::style::visible, 0, 0, w, h);
    plat::pump_messages();  // the client takes its background
    return hwnd;
  }
  static constexpr int kRow = 13;
  MetaPtr mf{plat::create_metafile()};
};

// A row-scrolled table of three lines a record: name, value, value.
constexpr const char* kThreeLines =
    "3\n"
    "1\n"
    "1.4.1.0.\n"
    "4.2.0.\n"
    "4.3.0.\n"
    "DDEFX\n"
    " 名前 |値\n"
    "------|----\n"
    "HEND\n"
    " XXXX |\n"
    "      | XX\n"
    "      | XX\n"
    "-----------\n"
    "END\n";

TEST_F(Painters, RowsScrollByWholeRecordsUnderAFixedHead) {
  ASSERT_EQ(load_records(kRow, kThreeLines, 6), 0);
  ASSERT_EQ(work(kRow).kind, kItemRowScrolled);
  ASSERT_EQ(work(kRow).lines_per_record, 3);
  const char* names[6] = {"r0", "r1", "r2", "r3", "r4", "r5"};
  for (int k = 0; k < 6; ++k) set_text(kRow, 0, k, names[k]);
  plat::Hwnd h = window(200, 12 * kLh);  // 11 visible lines
  screen_state(mf.get(), h, 7);
  itm_paint_rows(itm_mode::paint, kRow);
  std::vector<std::string> got = cells(*mf);
  // The head at the top, then records 2 and 3 (3 + 3 lines fit below line 3), and the rule.
  EXPECT_EQ(got.front(), "text 1 1 名前");
  std::vector<std::string> texts;
  for (const std::string& c : got)
    if (c.rfind("text 1 ", 0) == 0) texts.push_back(c);
  EXPECT_EQ(texts, (std::vector<std::string>{"text 1 1 名前", "text 1 3 r2", "text 1 6 r3"}));
  EXPECT_EQ(got.back(), "rule 0-11 9");
  EXPECT_EQ(work(kRow).lines_used, 9);
  EXPECT_EQ(itm_state().first_line, 7);  // restored
}

TEST_F(Painters, ABodyOfOneLineScrollsByLines) {
  ASSERT_EQ(load_records(kRow, ws_fixture::kRowScrolled, 4), 0);
  work(kRow).lines_per_record = 0;
  plat::Hwnd h = window(200, 10 * kLh);
  screen_state(mf.get(), h, 2);
  itm_paint_rows(itm_mode::paint, kRow);  // no division by zero
  EXPECT_GT(work(kRow).lines_used, 0);
  // Through the engine on the window's own context as well.
  plat::Dc dc = plat::window_client_dc(h);
  EXPECT_EQ(itm_engine(itm_mode::paint, kRow, h, &dc, nullptr, 2, 0), 0);
}

TEST_F(Painters, ColumnsScrollByWholeRecordsBesideAFixedHead) {
  // Columns 10 wide: the body rule runs from 0 to 10.
  constexpr const char* kWide =
      "1\n"
      "1\n"
      "1.4.1.0.\n"
      "DDEFX\n"
      " 階別\n"
      "----------\n"
      " 名称    |\n"
      "----------\n"
      "TEND\n"
      "----------\n"
      " XXXX    |\n"
      "----------\n"
      "END\n";
  ASSERT_EQ(load_records(kRow, kWide, 5), 0);
  ASSERT_EQ(work(kRow).kind, kItemColumnScrolled);
  const char* names[5] = {"c0", "c1", "c2", "c3", "c4"};
  for (int k = 0; k < 5; ++k) set_text(kRow, 0, k, names[k]);
  plat::Hwnd h = window(40 * kCw, 200);
  screen_state(mf.get(), h, 0, 25);
  itm_paint_columns(itm_mode::paint, kRow);
  std::vector<std::string> got = cells(*mf);
  std::vector<std::string> texts;
  for (const std::string& c : got)
    if (c.rfind("text ", 0) == 0) texts.push_back(c);
  // The head column stays; records 2 to 4 from the head's right edge (9), one column in.
  EXPECT_EQ(texts, (std::vector<std::string>{"text 1 1 階別", "text 1 3 名称", "text 11 2 c2", "text 21 2 c3",
                                             "text 31 2 c4"}));
  EXPECT_EQ(itm_state().first_column, 25);
  // Scrolled to the last record: only the records that exist.
  MetaPtr end(plat::create_metafile());
  screen_state(end.get(), h, 0, 40);
  itm_paint_columns(itm_mode::paint, kRow);
  texts.clear();
  for (const std::string& c : cells(*end))
    if (c.rfind("text ", 0) == 0) texts.push_back(c);
  EXPECT_EQ(texts, (std::vector<std::string>{"text 1 1 階別", "text 1 3 名称", "text 11 2 c4"}));
}

TEST_F(Painters, APlainItemPlaysItsPageImageAtTheScrollPosition) {
  ASSERT_EQ(load_records(kRow, ws_fixture::kEnd, 1), 0);
  set_text(kRow, 0, 0, "本社ビル");
  set_short(kRow, 1, 0, 3);
  itm_fixture::set_real(kRow, 2, 0, 12.5f);
  plat::Hwnd h = window(400, 200);
  plat::Dc dc = plat::window_client_dc(h);
  plat::FontDesc fd;
  fd.height = -14;
  fd.face = "ＭＳ ゴシック";
  dc.select_font(plat::Font(fd));
  MetaPtr page(plat::create_metafile());
  ASSERT_EQ(itm_engine(itm_mode::layout, kRow, h, &dc, page.get(), 0, 0), 0);
  plat::close_metafile(page.get());
  EXPECT_EQ(itm_engine(itm_mode::paint, kRow, h, &dc, page.get(), 2, 3), 0);
  EXPECT_EQ(dc.viewport_origin(), (plat::Point{0, 0}));
  // Two lines up: the rule of page-image line 4 runs through the middle of window line 2.
  plat::TextMetrics tm = dc.text_metrics();
  int lh = tm.height + tm.external_leading;
  EXPECT_EQ(dc.get_pixel(20, 2 * lh + lh / 2), 0u);
  EXPECT_EQ(dc.get_pixel(20, 3 * lh + lh / 2), 0xFFFFFFu);
  if (const char* keep = std::getenv("VERTA_KEEP_PNG")) plat::screenshot_window(h, std::string(keep) + "/item.png");
  // A page image still recording, or none, cannot be played.
  MetaPtr open(plat::create_metafile());
  EXPECT_EQ(itm_engine(itm_mode::paint, kRow, h, &dc, open.get(), 0, 0), -1);
  EXPECT_EQ(itm_engine(itm_mode::paint, kRow, h, &dc, nullptr, 0, 0), -1);
}

}  // namespace
