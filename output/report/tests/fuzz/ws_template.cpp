// Fuzz target of the template reader. The first byte picks the row (and so the item code) and
// the data line count; the rest is the template. Whatever the template holds, a failed step
// leaves no file open, and a template that loads stays inside the work area: stored lines
// end within their buffer, every place lies on a stored line or a body line within the line
// width, and the counts keep to their lists.
#include <cstring>
#include <filesystem>
#include <string>

#include "common/fuzz/fuzz_target.h"
#include "common/platform/memory.h"
#include "output/report/item_work.h"
#include "output/report/ws_template.h"
#include "output/shell/outp_items.h"

static const int kRows[] = {13, 36, 129};  // a plain list, doubled value slots, the contents

static void install() {
  const std::string& root = verta_fuzz::scratch_dir();
  setenv("VERTA_ROOT", root.c_str(), 1);
  std::filesystem::create_directories(root + "/windows");
  std::filesystem::create_directories(root + "/c/ODRIX4/wsdir");
  verta_fuzz::write_file(root + "/windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n", 12);
}

static void free_row(ItemWork& w) {
  for (int f = 0; f < w.field_count && w.fields != nullptr; ++f) {
    plat::mem_free(w.fields[f].text_values);
    plat::mem_free(w.fields[f].long_values);
    plat::mem_free(w.fields[f].float_values);
    plat::mem_free(w.fields[f].short_values);
  }
  plat::mem_free(w.fields);
}

static void check_loaded(const ItemWork& w) {
  VERTA_FUZZ_CHECK(w.field_count >= 0 && w.field_count <= kWsMaxFields);
  VERTA_FUZZ_CHECK(w.placed_count >= 0 && w.placed_count <= w.field_count);
  VERTA_FUZZ_CHECK(w.last_image_line >= -1 && w.last_image_line < kWsImageLines);
  for (int l = 0; l <= w.last_image_line; ++l)
    VERTA_FUZZ_CHECK(std::memchr(w.page_image[l], 0, kWsLineBytes) != nullptr);
  VERTA_FUZZ_CHECK(w.rule_line_count >= 0 && w.rule_line_count <= kWsRuleLines);
  for (int32_t bar : w.column_rules) VERTA_FUZZ_CHECK(bar >= -1 && bar < kWsLineBytes);
  for (int f = 0; f < w.field_count; ++f) {
    const TemplateField& fd = w.fields[f];
    VERTA_FUZZ_CHECK(fd.column >= 0 && fd.column < kWsLineBytes);
    VERTA_FUZZ_CHECK(fd.line >= 0);
    VERTA_FUZZ_CHECK(fd.shape >= 0 && fd.shape < kWsLineBytes);
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = (install(), true);
  (void)ready;
  if (size == 0) return 0;
  const int row = kRows[data[0] % 3];
  const std::string name = outp_item(row)->code == 557 ? "CONT31.WS" : outp_item(row)->reference;
  verta_fuzz::write_file(verta_fuzz::scratch_dir() + "/c/ODRIX4/wsdir/" + name, data + 1, size - 1);

  ws_reset();
  VERTA_FUZZ_CHECK(ws_set_template_dir() == 1);
  VERTA_FUZZ_CHECK(itw_alloc_block());
  ItemWork& w = *itw_row(row);
  w.value_slots = static_cast<int16_t>(1 + data[0] / 3 % 8);
  bool loaded = ws_open_template(row, outp_item(row)->reference) == 1 && ws_alloc_fields(row) == 1 &&
                ws_read_field_defs(row) == 1 && ws_read_page_image(row) == 1 && ws_alloc_values(row) == 1;
  VERTA_FUZZ_CHECK(ws_state().file == nullptr);
  if (loaded) check_loaded(w);
  free_row(w);
  itw_reset();
  ws_reset();
  return 0;
}
