// Test support of the diagram and pile pages: a project to write tables into, the print
// document open on the PDF printer, and the recorded calls read back as grid cells (texts by
// column and row) and millimetre shapes (points in 0.1 mm).
#pragma once

#include <string>
#include <vector>

#include "common/platform/printer.h"
#include "common/storage/wfc_tables.h"
#include "output/print/prn_draw.h"
#include "output/print/prn_page.h"
#include "output/print/tests/print_support.h"
#include "output/shell/outp_main.h"

namespace dgm_test {

// A text of the grid: its page, cell and bytes.
struct GridText {
  int page, column, row;
  std::string text;
};

class DiagramTest : public verta_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    open_project();
    outp_state() = OutpState{};
  }
  void TearDown() override {
    wfc_reset();
    PrintTest::TearDown();
  }
  template <typename T>
  static void write(int16_t table, const std::vector<T>& records) {
    ASSERT_EQ(wfc_writ(table, 0, static_cast<int32_t>(records.size()), records.data()) == -1, false);
  }
  // Grid texts recorded so far (those drawn in the grid mapping).
  static std::vector<GridText> grid_texts() {
    std::vector<GridText> out;
    const int cw = prn_state().grid.cell_width, ch = prn_state().grid.cell_height;
    for (const plat::PrintOp& op : plat::print_recording())
      if (op.kind == plat::PrintOpKind::text && op.map != plat::MapMode::lometric && !op.points.empty())
        out.push_back({op.page, op.points[0].x / cw, op.points[0].y / ch, op.text});
    return out;
  }
  // The millimetre texts (position in 0.1 mm) with the text.
  static std::vector<plat::PrintOp> mm_texts() {
    std::vector<plat::PrintOp> out;
    for (const plat::PrintOp& op : plat::print_recording())
      if (op.kind == plat::PrintOpKind::text && op.map == plat::MapMode::lometric) out.push_back(op);
    return out;
  }
  static const plat::PrintOp* mm_text(const std::string& text) {
    for (const plat::PrintOp& op : plat::print_recording())
      if (op.kind == plat::PrintOpKind::text && op.text == text) return &op;
    return nullptr;
  }
};

}  // namespace dgm_test
