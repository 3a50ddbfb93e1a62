// Fuzz target of the timber data file loader: any bytes load without a fault, the result is
// one of the loader's, every text of the model stays terminated within its field, every count
// kept stays within its table, the heap arrays match their counts and the three figures fit
// their buffer.
#include <cstring>
#include <string_view>

#include "common/fuzz/fuzz_target.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"

using verta_fuzz::terminated;

template <class T>
static bool matches(const std::vector<T>& array, int32_t count) {
  return count == 0 ? array.empty() : array.size() == static_cast<size_t>(count) + 4;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int result = d2w_load_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  VERTA_FUZZ_CHECK(result == 0 || result == -1 || result == -2);
  const TimberModel& m = d2w_model();
  const D2wState& s = d2w_state();
  VERTA_FUZZ_CHECK(terminated(m.model_header) && terminated(m.model_title) && terminated(m.qsk_title));
  for (const auto& t : m.span_name_x) VERTA_FUZZ_CHECK(terminated(t));
  for (const auto& t : m.material_text) VERTA_FUZZ_CHECK(terminated(t));
  for (const auto& t : m.foundation.ki_name) VERTA_FUZZ_CHECK(terminated(t));
  VERTA_FUZZ_CHECK(m.material_line_count >= 0 && m.material_line_count <= 64);
  VERTA_FUZZ_CHECK(m.beam_depth_count <= 64 && m.member_count[6][0] <= kD2wMembers);
  VERTA_FUZZ_CHECK(m.node_force_count <= kD2wNodeForces);
  for (int storey = 0; storey < kD2wStoreys; ++storey)
    VERTA_FUZZ_CHECK(m.room_count[storey] <= 100 && m.member_count[5][storey] <= kD2wAreas);
  VERTA_FUZZ_CHECK(matches(s.axial_transfer, m.axial_transfer_count));
  VERTA_FUZZ_CHECK(matches(s.column_check, m.column_check_count));
  VERTA_FUZZ_CHECK(matches(s.beam_check, m.beam_check_count));
  VERTA_FUZZ_CHECK(matches(s.wall_shape, m.wall_shape_count));
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      VERTA_FUZZ_CHECK(matches(s.slab_result[i][j], m.slab_result_count[i][j]));
      VERTA_FUZZ_CHECK(matches(s.wall_line_result[i][j], m.wall_line_result_count[i][j]));
      VERTA_FUZZ_CHECK(matches(s.attic_result[i][j], m.attic_result_count[i][j]));
    }
  for (int which = 0; which < 3; ++which) {
    char text[kD2wFigureSize + 1];
    text[kD2wFigureSize] = 'X';
    d2w_timber_weight(text, which, which != 1);
    VERTA_FUZZ_CHECK(text[kD2wFigureSize] == 'X' && std::memchr(text, 0, kD2wFigureSize) != nullptr);
  }
  return 0;
}
