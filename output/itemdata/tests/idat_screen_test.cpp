// Items of the sample project loaded, laid out and painted in a window by the report engine:
// every template shows its values on the screen. With VERTA_KEEP_PNG set to a folder, the
// windows are kept there as PNG files to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/platform/dc.h"
#include "common/platform/display.h"
#include "common/platform/font.h"
#include "common/platform/messages.h"
#include "common/platform/metafile.h"
#include "common/platform/window.h"
#include "output/itemdata/tests/idat_fd_sample.h"
#include "common/tables/kw_warn.h"
#include "output/itemdata/tests/idat_fixture.h"
#include "output/report/itm_engine.h"

namespace {

struct MetaDeleter {
  void operator()(plat::Metafile* mf) const { plat::delete_metafile(mf); }
};
using MetaPtr = std::unique_ptr<plat::Metafile, MetaDeleter>;

// An item row and the name its window is kept under.
struct Shot {
  int row;
  const char* file;
};

class IdatScreenTest : public idat_test::IdatTest {
 protected:
  void SetUp() override {
    IdatTest::SetUp();
    plat::display_stop();
    plat::reset_ui();
    plat::WindowClass wc;
    wc.name = "IdatPaintTest";
    wc.proc = plat::default_window_proc;
    wc.background = 0xFFFFFF;
    plat::register_class(wc);
    plat::display_start();
  }
  void TearDown() override {
    outp_grid_reset();
    plat::display_stop();
    plat::reset_ui();
    IdatTest::TearDown();
  }

  // Loads row with the engine, lays it out and paints it in a window: something is drawn
  // under the title. With VERTA_KEEP_PNG set the window is kept as <file>.png there.
  void paint(int row, const char* file) {
    clear_row(row);
    ASSERT_GE(itm_engine(itm_mode::load, row, 0, nullptr, nullptr, 0, 0), 0) << file;
    EXPECT_GT(work(row).row_count, 0) << file;
    plat::Hwnd h = plat::create_window("IdatPaintTest", file, plat::style::popup | plat::style::visible, 0, 0,
                                       1000, 600);
    plat::pump_messages();
    plat::Dc dc = plat::window_client_dc(h);
    plat::FontDesc fd;
    fd.height = -12;
    fd.face = "ＭＳ ゴシック";
    dc.select_font(plat::Font(fd));
    MetaPtr page(plat::create_metafile());
    ASSERT_EQ(itm_engine(itm_mode::layout, row, h, &dc, page.get(), 0, 0), 0) << file;
    plat::close_metafile(page.get());
    ASSERT_EQ(itm_engine(itm_mode::paint, row, h, &dc, page.get(), 0, 0), 0) << file;
    EXPECT_GT(work(row).lines_used, 0) << file;
    // Something was drawn: the first lines, with the title, are not blank.
    bool inked = false;
    plat::TextMetrics tm = dc.text_metrics();
    for (int x = 0; x < 400 && !inked; ++x)
      for (int y = 0; y < 3 * (tm.height + tm.external_leading) && !inked; ++y)
        inked = (dc.get_pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_TRUE(inked) << file;
    if (const char* keep = std::getenv("VERTA_KEEP_PNG"))
      plat::screenshot_window(h, std::string(keep) + "/" + file + ".png");
    plat::destroy_window(h);
  }
};

TEST_F(IdatScreenTest, ItemsPaintTheirValuesInAWindow) {
  write_sample_project();
  write_sample_lists_and_results();
  const Shot shots[] = {{0, "M-1"}, {10, "D-1"}, {25, "D-14"}, {69, "D-20"}, {82, "C-9"}};
  for (const Shot& s : shots) paint(s.row, s.file);
}

TEST_F(IdatScreenTest, FoundationItemsPaintTheirValues) {
  idat_fd_sample::write_foundation();
  const Shot shots[] = {{131, "FD-02"}, {170, "FC-08"}, {135, "FD-04"}, {132, "FD-03"}, {140, "FD-05"}, {130, "FD-01"}, {168, "FC-06"},
                        {172, "FC-12"}, {174, "FC-14"}, {175, "FC-21"}, {177, "FC-32"},
                        {162, "FC-02"}, {169, "FC-07"}, {183, "FC-51"}};
  for (const Shot& s : shots) paint(s.row, s.file);
}

// The check sheets, the beam's plain and the wall's with the bond lines, and the end forces
// with their head note.
TEST_F(IdatScreenTest, CheckSheetsPaintTheirBlocks) {
  write_sample_project();
  write_sample_lists_and_results();
  write_sample_member_results();
  outp_state().snow_mode = 1;
  paint(95, "C-21");
  paint(103, "C-23");
  Ghan g{};
  g.bond_method = 1;
  write(F_GHAN, g);
  outp_state().ghan = g;
  paint(107, "C-24a");
}

TEST_F(IdatScreenTest, UltimateStrengthItemsPaint) {
  write_sample_project();
  write_sample_lists_and_results();
  write_sample_member_results();
  outp_grid().rcnt.basement = 0;
  paint(110, "C-27");
  paint(114, "C-28");
}

TEST_F(IdatScreenTest, RunItemsPaint) {
  write_sample_project();
  write_sample_lists_and_results();
  KwWarn w{};
  w.flag[2] = w.flag[22] = w.flag[52] = 1;
  w.value[2] = 17.5f;
  write(F_KW_WARN, w);
  std::vector<GlistRecord> beams(1, named<GlistRecord>("G1"));
  beams[0].concretes[0] = 1;
  beams[0].width = 180;
  beams[0].depth = 600;
  write(F_GLIST, beams);
  paint(127, "C-31");
  paint(75, "C-4");
}

}  // namespace
