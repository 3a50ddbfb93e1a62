// The command drw_render on a project of the small building, against the output program run
// headless on the same project showing the same drawing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "common/platform/display.h"
#include "common/platform/mdi.h"
#include "common/platform/png.h"
#include "common/platform/script.h"
#include "output/drawings/tests/drw_fixture.h"
#include "output/drawings/tests/drw_foundation_fixture.h"
#include "output/drawings/tests/drw_foundation_diagram_fixture.h"
#include "output/drawings/tests/drw_stress_fixture.h"
#include "output/print/tests/print_support.h"
#include "output/shell/outp_main.h"
#include "output/shell/tests/outp_test_support.h"

namespace {

using verta_test::u8s;

// Script command of this test: "drw-open-row N" opens row N as the selection does; "drw-shot"
// keeps the client area of the active child.
plat::Surface& shot() {
  static plat::Surface s;
  return s;
}

void register_commands() {
  static bool done = false;
  if (done) return;
  done = true;
  plat::script_register("drw-open-row", [](plat::ScriptCall& c) {
    int row = 0;
    if (c.args.size() != 1 || !plat::script_int(c.args[0], &row)) return plat::ScriptResult::fail("expected: ROW");
    outp_state().current_row = row;
    plat::post_message(outp_state().frame, plat::msg::command, outp_cmd::open_child);
    return plat::ScriptResult::done();
  });
  plat::script_register("drw-shot", [](plat::ScriptCall&) {
    plat::Hwnd child = static_cast<plat::Hwnd>(plat::send_message(outp_state().client, plat::msg::mdi_get_active));
    const plat::Surface* s = plat::window_surface(child);
    if (s == nullptr) return plat::ScriptResult::fail("no child");
    plat::Rect client = plat::client_rect(child);
    plat::Rect outer = plat::window_rect(child);
    plat::Point at = plat::client_to_screen(child, {0, 0});
    plat::Surface out(client.width(), client.height());
    for (int y = 0; y < client.height(); ++y)
      for (int x = 0; x < client.width(); ++x) out.set(x, y, s->get(x + at.x - outer.left, y + at.y - outer.top));
    shot() = out;
    return plat::ScriptResult::done();
  });
}

class DrwRenderTest : public outp_test::OutpTest {
 protected:
  void SetUp() override {
    OutpTest::SetUp();
    register_commands();
    outp_test::write_project("テスト物件", 42);
    drw_test::SmallBuilding().write();
    wfc_close_all();
  }
  // Runs drw_render on project 7; its exit status.
  int render(const std::string& args) {
    std::string cmd = std::string(VERTA_TEST_BIN) + "/drw_render 7 " + args;
    return verta_test::run_command(cmd.c_str());
  }
  // Renders item code for index to <root>/<name>.png and .pdf at the client size (kept as
  // render_<name> in $VERTA_TEST_PNG_DIR when that is set); whether a page of the print shows
  // word.
  bool render_shows(int code, int32_t index, const std::string& name, const char* client, const char* word) {
    std::string stem = root_ + "/" + name;
    if (render(plat::sformat("%d %d --client %s --png %s.png --pdf %s.pdf", code, index, client, stem.c_str(),
                             stem.c_str())) != 0) {
      ADD_FAILURE() << "drw_render " << code;
      return false;
    }
    if (const char* keep = std::getenv("VERTA_TEST_PNG_DIR"))
      for (const char* ext : {".png", ".pdf"})
        std::filesystem::copy_file(stem + ext, std::string(keep) + "/render_" + name + ext,
                                   std::filesystem::copy_options::overwrite_existing);
    bool shown = false;
    for (const verta_test::PdfPage& p : verta_test::read_pdf(stem + ".pdf")) shown |= p.word(word) != nullptr;
    return shown;
  }
};

TEST_F(DrwRenderTest, WallPlanToPngAndPdfMatchesTheProgramsWindow) {
  // The program shows 壁略伏図 (row 43) on its display.
  std::string err;
  ASSERT_TRUE(plat::script_load_text(u8s(u8"timeout 5000\nwindow \"出力選択    \"\nctl-click ｷｬﾝｾﾙ\n"
                                         u8"gone \"出力選択    \"\nwindow \"ヴェルタ４ OUTPUT\"\ndrw-open-row 43\n"
                                         u8"mdi-child \"壁略伏図 ----- [1F]\"\ndrw-shot\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n"),
                                     &err))
      << err;
  {
    verta_test::Watchdog watchdog(30000);
    EXPECT_EQ(WinMain("7", plat::show::normal), 0);
    EXPECT_FALSE(watchdog.fired());
  }
  EXPECT_TRUE(verta_test::script_errors().empty()) << verta_test::script_errors().front();
  ASSERT_GT(shot().width, 0);

  // drw_render prints on the PDF printer.
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  std::string png = root_ + "/render.png", pdf = root_ + "/render.pdf", log = root_ + "/render.log";
  ASSERT_EQ(render(plat::sformat("-100 1 --client %dx%d --png %s --pdf %s --log %s", shot().width, shot().height,
                                 png.c_str(), pdf.c_str(), log.c_str())),
            0);
  plat::Surface drawn;
  ASSERT_TRUE(plat::png_read(png, &drawn));
  if (const char* keep = std::getenv("VERTA_TEST_PNG_DIR")) {
    plat::png_write(std::string(keep) + "/render_wall_plan.png", drawn);
    plat::png_write(std::string(keep) + "/program_wall_plan.png", shot());
    std::filesystem::copy_file(pdf, std::string(keep) + "/render_wall_plan.pdf",
                               std::filesystem::copy_options::overwrite_existing);
  }
  ASSERT_EQ(drawn.width, shot().width);
  ASSERT_EQ(drawn.height, shot().height);
  int differ = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) differ += (drawn.get(x, y) & 0xFFFFFF) != (shot().get(x, y) & 0xFFFFFF);
  EXPECT_EQ(differ, 0);
  // Both bands are there: some of the band's pixels are not background.
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(pdf);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NE(pages[0].word("[1F]"), nullptr);
  EXPECT_NE(pages[0].word("[2F]"), nullptr);
  EXPECT_NE(pages[0].word("(mm)"), nullptr);
  std::string text = get("render.log");
  EXPECT_NE(text.find("band_line mode=2"), std::string::npos);  // the screen bands
  EXPECT_NE(text.find("\"6000\""), std::string::npos);
  // Wrong arguments are refused.
  EXPECT_NE(render("-100"), 0);
  EXPECT_NE(render("50 1 --png " + png), 0);
}

TEST_F(DrwRenderTest, PlansAndElevationsOfTheBuildingWithItsInputs) {
  drw_test::SmallBuilding b;
  b.inputs = true;
  b.elements = true;
  b.write();
  wfc_close_all();
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  struct Case {
    int code, floor;
    const char* name;  // a slab name the print shows
  } cases[] = {{-258, 2, "CS1"}, {-205, 2, "CS1"}, {-234, 0, "LS1"}, {-306, 1, "2/1"}, {-351, 1, "12500"}};
  for (const Case& k : cases)
    EXPECT_TRUE(render_shows(k.code, k.floor, "plan" + std::to_string(-k.code), "480x320", k.name)) << k.code;
}

TEST_F(DrwRenderTest, StressElevationAndSeismicMomentsOfY1) {
  drw_test::StressModel().write();
  wfc_close_all();
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  struct Case {
    const char* name;
    int code;
    int row;  // the 地震 row of -409
  };
  const Case cases[] = {{"stress_elevation", -408, -1}, {"seismic_moments", -409, 99}};
  for (const Case& k : cases) {
    std::string png = root_ + "/" + k.name + ".png", pdf = root_ + "/" + k.name + ".pdf";
    std::string args = plat::sformat("%d 1 --client 800x600 --png %s --pdf %s", k.code, png.c_str(), pdf.c_str());
    if (k.row >= 0) args += plat::sformat(" --row %d", k.row);
    ASSERT_EQ(render(args), 0) << k.name;
    plat::Surface drawn;
    ASSERT_TRUE(plat::png_read(png, &drawn));
    if (const char* keep = std::getenv("VERTA_TEST_PNG_DIR")) {
      plat::png_write(std::string(keep) + "/render_" + k.name + ".png", drawn);
      std::filesystem::copy_file(pdf, std::string(keep) + "/render_" + k.name + ".pdf",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    // Shaded panels and red axes and arms on screen.
    int panel = 0, red = 0;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) {
        uint32_t p = drawn.get(x, y) & 0xFFFFFF;
        panel += p == plat::rgb(193, 193, 132);
        red += p == plat::rgb(255, 0, 0);
      }
    EXPECT_GT(panel, 100) << k.name;
    EXPECT_GT(red, 100) << k.name;
    std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(pdf);
    ASSERT_FALSE(pages.empty()) << k.name;
    if (k.code == -409) {
      // The end values of the seismic case can be read off a page (a legend page may come first).
      for (const char* value : {"150.00", "120.00"}) {
        bool found = false;
        for (const verta_test::PdfPage& page : pages) found |= page.word(value) != nullptr;
        EXPECT_TRUE(found) << value;
      }
    }
  }
  EXPECT_NE(render("-409 1 --row 43"), 0);  // a row of another item
}

TEST_F(DrwRenderTest, FoundationReactionAndFootingPlans) {
  drw_test::FoundationModel().write();
  wfc_close_all();
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  struct Case {
    int code;
    const char* value;  // a value the print shows
  } cases[] = {{-230, "(12.00)"}, {-231, "6"}};
  for (const Case& k : cases)
    EXPECT_TRUE(render_shows(k.code, 0, "foundation" + std::to_string(-k.code), "640x480", k.value)) << k.code;
}

TEST_F(DrwRenderTest, PileMomentsOfY1) {
  drw_test::SmallBuilding b;
  b.elements = true;
  b.write();
  drw_test::StressModel().write();
  drw_test::PileForces().write();
  wfc_close_all();
  put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
  // On paper the pile lengths and head moments can be read off a page.
  ASSERT_TRUE(render_shows(-452, 1, "pile_moments", "800x600", "12500"));
  std::vector<verta_test::PdfPage> pages = verta_test::read_pdf(root_ + "/pile_moments.pdf");
  for (const char* value : {"10000", "50.00"}) {
    bool found = false;
    for (const verta_test::PdfPage& page : pages) found |= page.word(value) != nullptr;
    EXPECT_TRUE(found) << value;
  }
  // The frame's panels and the piles in the panel colour, the diagrams and pile axes red; the
  // piles reach further down than the frame line's own drawing.
  plat::Surface drawn;
  ASSERT_TRUE(plat::png_read(root_ + "/pile_moments.png", &drawn));
  int panel = 0, red = 0, lowest_panel = 0;
  for (int y = 0; y < drawn.height; ++y)
    for (int x = 0; x < drawn.width; ++x) {
      const uint32_t p = drawn.get(x, y) & 0xFFFFFF;
      if (p == plat::rgb(193, 193, 132)) ++panel, lowest_panel = y;
      red += p == plat::rgb(255, 0, 0);
    }
  EXPECT_GT(panel, 100);
  EXPECT_GT(red, 100);
  EXPECT_GT(lowest_panel, drawn.height / 2);
}

}  // namespace
