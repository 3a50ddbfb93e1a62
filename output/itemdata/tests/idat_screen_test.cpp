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
#include "output/itemdata/tests/idat_fixture.h"
#include "output/report/itm_engine.h"

namespace {

struct MetaDeleter {
  void operator()(plat::Metafile* mf) const { plat::delete_metafile(mf); }
};
using MetaPtr = std::unique_ptr<plat::Metafile, MetaDeleter>;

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
};

TEST_F(IdatScreenTest, ItemsPaintTheirValuesInAWindow) {
  write_sample_project();
  write_sample_lists_and_results();
  struct Shot {
    int row;
    const char* file;
  };
  const Shot shots[] = {{0, "M-1"}, {10, "D-1"}, {25, "D-14"}, {69, "D-20"}, {82, "C-9"}};
  for (const Shot& s : shots) {
    clear_row(s.row);
    ASSERT_GE(itm_engine(itm_mode::load, s.row, 0, nullptr, nullptr, 0, 0), 0) << s.file;
    EXPECT_GT(work(s.row).row_count, 0) << s.file;
    plat::Hwnd h = plat::create_window("IdatPaintTest", s.file, plat::style::popup | plat::style::visible, 0, 0,
                                       1000, 600);
    plat::pump_messages();
    plat::Dc dc = plat::window_client_dc(h);
    plat::FontDesc fd;
    fd.height = -12;
    fd.face = "ＭＳ ゴシック";
    dc.select_font(plat::Font(fd));
    MetaPtr page(plat::create_metafile());
    ASSERT_EQ(itm_engine(itm_mode::layout, s.row, h, &dc, page.get(), 0, 0), 0) << s.file;
    plat::close_metafile(page.get());
    ASSERT_EQ(itm_engine(itm_mode::paint, s.row, h, &dc, page.get(), 0, 0), 0) << s.file;
    EXPECT_GT(work(s.row).lines_used, 0) << s.file;
    // Something was drawn: the first lines, with the title, are not blank.
    bool inked = false;
    plat::TextMetrics tm = dc.text_metrics();
    for (int x = 0; x < 400 && !inked; ++x)
      for (int y = 0; y < 3 * (tm.height + tm.external_leading) && !inked; ++y)
        inked = (dc.get_pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu;
    EXPECT_TRUE(inked) << s.file;
    if (const char* keep = std::getenv("VERTA_KEEP_PNG"))
      plat::screenshot_window(h, std::string(keep) + "/" + s.file + ".png");
    plat::destroy_window(h);
  }
}

}  // namespace
