// The wall outline plan printed on the PDF printer: lines, names and an upright name as they
// reach the paper.
#include <gtest/gtest.h>
#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <cmath>

#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_plan.h"
#include "output/drawings/tests/drw_fixture.h"
#include "output/print/prn_page.h"
#include "output/print/tests/print_support.h"

namespace {

class DrwPaperTest : public verta_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    open_project();
    outp_grid_reset();
    ASSERT_TRUE(itw_alloc_block());
    drw_test::SmallBuilding b;
    b.write();
    ASSERT_EQ(M_INIT(), 0);
    ASSERT_TRUE(outp_shift_coordinates());
    itw_draw_code(*itw_row(43)) = -100;
  }
  void TearDown() override {
    outp_grid_reset();
    itw_reset();
    wfc_reset();
    PrintTest::TearDown();
  }
};

TEST_F(DrwPaperTest, WallOutlinePlanReachesThePaper) {
  ASSERT_NE(open_doc(), nullptr);
  DrwContext c;
  c.figure_x = 10;
  c.figure_y = 10;
  c.print_scale = 100;
  ASSERT_EQ(drw_generate(c, 1, 1, nullptr, 0, 43, 1), 1);
  // The wall X1 Y1-Y2 as a member: its name stands upright, reading bottom to top.
  const int32_t clip[4] = {0, 0, 0, 0};
  c.row = 43;
  drw_wall_member(c, 1 | (2 << 16), 1, 1, 1, nullptr, 0, clip);
  prn_end_doc(0);
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(out_);
  ASSERT_EQ(pages.size(), 1u);
  int names = 0;
  for (const verta_test::PdfWord& w : pages[0].words) names += w.text == "W18";
  EXPECT_EQ(names, 6);
  // The upright name reads bottom to top: its first glyph lies below its last on the page.
  int upright = 0;
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(out_));
  ASSERT_TRUE(doc);
  std::unique_ptr<poppler::page> page(doc->create_page(0));
  for (const poppler::text_box& b : page->text_list()) {
    poppler::byte_array u = b.text().to_utf8();
    if (std::string(u.begin(), u.end()) != "W18" || b.bbox().height() <= b.bbox().width()) continue;
    ++upright;
    EXPECT_GT(b.char_bbox(0).y(), b.char_bbox(2).y());  // poppler's y runs down the page
  }
  EXPECT_EQ(upright, 1);
  // Line type 2 segments of the walls went to the device.
  EXPECT_GE(ops(plat::PrintOpKind::polyline).size() + ops(plat::PrintOpKind::line).size(), 5u);
}

}  // namespace
