// The frames of the installed report templates as they reach the paper: every text item
// printed with a few records, each page rasterised, and every ruled frame checked for a
// closed right border: its rules end on the border, and the border is one straight line from
// the top rule to the bottom rule.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/text.h"
#include "output/print/prn_page.h"
#include "output/print/tests/raster_support.h"
#include "output/report/itm_text_print.h"
#include "output/report/tests/itm_fixtures.h"

namespace {

constexpr int kRecords = 3;
constexpr int kCodeContents = 557;
constexpr double kDpi = 100;

class Frames : public itm_fixture::ItmPrintTest {
 protected:
  void SetUp() override {
    ItmPrintTest::SetUp();
    namespace fs = std::filesystem;
    for (const auto& e : fs::directory_iterator(fs::path(VERTA_SOURCE_DIR) / "install" / "wsdir")) {
      std::ifstream in(e.path(), std::ios::binary);
      const std::string utf8((std::istreambuf_iterator<char>(in)), {});
      put("c/ODRIX4/wsdir/" + e.path().filename().string(), plat::utf8_to_cp932(utf8));
    }
  }
};

TEST_F(Frames, EveryTemplateTablePrintsClosedFrames) {
  ASSERT_NE(open_doc(), nullptr);
  struct Printed {
    int first_page;
    std::string name;
  };
  std::vector<Printed> items;
  for (int row = 0; row < kItemRows; ++row) {
    const ReportItem* item = outp_item(row);
    if (item->code < 0 || item->code == kCodeContents || item->reference == nullptr) continue;
    std::string name = item->reference;
    if (name.size() < 4 || name.substr(name.size() - 3) != ".WS") continue;
    if (ws_fixture::load_row(row, kRecords) != 0) continue;
    itw_row(row)->row_count = kRecords;
    prn_clear_rows_used();
    items.push_back({prn_state().grid.dc->pages() + 1, name});  // the PDF's page: some items print no header
    dat_outp(1, row);
    prn_end_page();
  }
  const int pages_printed = prn_state().grid.dc->pages();
  prn_end_doc(0);
  ASSERT_GT(items.size(), 50u);
  int cell = prn_state().grid.cell_width;
  int reach = static_cast<int>(1.5 * cell * kDpi / 300);
  std::vector<std::string> faults;
  std::vector<int> indices;
  for (int page = items.front().first_page; page <= pages_printed; ++page) indices.push_back(page - 1);
  const verta_test::PageRasters rasters(out_, indices, kDpi);
  for (size_t i = 0; i < items.size(); ++i) {
    int last = i + 1 < items.size() ? items[i + 1].first_page - 1 : pages_printed;
    for (int page = items[i].first_page; page <= last; ++page) {
      verta_test::Raster r = rasters.page(page - 1);
      for (const std::string& f : verta_test::frame_faults(r, static_cast<int>(3 * cell * kDpi / 300), reach))
        faults.push_back(items[i].name + " page " + std::to_string(page) + ": " + f);
    }
  }
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  for (size_t i = 0; i < faults.size() && i < 40; ++i) ADD_FAILURE() << faults[i];
}

}  // namespace
