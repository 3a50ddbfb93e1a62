// Test support of the item engine: templates loaded into the work areas without the item
// data (the tests write the values themselves), the engine's builder replaced by one that
// succeeds, and the printer of the print library.
#pragma once

#include <cstring>
#include <string>

#include "output/print/tests/print_support.h"
#include "output/report/item_work.h"
#include "output/report/itm_engine.h"
#include "output/report/tests/ws_fixtures.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_items.h"
#include "output/shell/outp_main.h"

namespace itm_fixture {

// The first row of the item table with the code.
inline int row_of(int code) {
  for (int r = 0; r < kItemRows; ++r)
    if (outp_item(r)->code == code) return r;
  return -1;
}

// Values of record k of field f of row.
inline void set_text(int row, int f, int k, const char* s) {
  std::snprintf(itw_row(row)->fields[f].text_values + static_cast<size_t>(k) * kWsTextSlot, kWsTextSlot, "%s", s);
}
inline void set_short(int row, int f, int k, int v) { itw_row(row)->fields[f].short_values[k] = static_cast<int16_t>(v); }
inline void set_long(int row, int f, int k, int32_t v) { itw_row(row)->fields[f].long_values[k] = v; }
inline void set_real(int row, int f, int k, float v) { itw_row(row)->fields[f].float_values[k] = v; }

// A builder that gives every item its data.
inline int builder_ok(int, int) { return 1; }

// The engine's tests over the template fixture.
class ItmTest : public ws_fixture::WsTest {
 protected:
  void SetUp() override {
    WsTest::SetUp();
    outp_state() = OutpState{};
    itm_reset();
  }
  void TearDown() override {
    itm_reset();
    WsTest::TearDown();
  }
  // Loads row's template from text with records records, as the engine does after its line
  // count: 0, or the engine's failure code.
  int load_records(int row, const std::string& text, int records) {
    int r = load_text(row, text, records);
    work(row).row_count = static_cast<int16_t>(records);
    return r;
  }
};

// Printing through the print library into a PDF, with the template folder and the work
// block of the report item rows.
class ItmPrintTest : public verta_test::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    open_project();
    ws_reset();
    outp_items_reset();
    outp_state() = OutpState{};
    itm_reset();
    ASSERT_EQ(ws_set_template_dir(), 1);
    ASSERT_TRUE(itw_alloc_block());
  }
  void TearDown() override {
    for (int row = 0; row < kItemRows; ++row) ws_fixture::free_fields(*itw_row(row));
    itw_reset();
    ws_reset();
    itm_reset();
    wfc_reset();
    PrintTest::TearDown();
  }
  int load_records(int row, const std::string& text, int records) {
    put("c/ODRIX4/wsdir/" + std::string(outp_item(row)->reference), text);
    int r = ws_fixture::load_row(row, records);
    itw_row(row)->row_count = static_cast<int16_t>(records);
    return r;
  }
};

}  // namespace itm_fixture
