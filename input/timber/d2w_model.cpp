// Timber model: storage, access paths, the selected copy and the import check flags.
#include "input/timber/d2w_model.h"

#include <cstring>
#include <memory>

#include "common/platform/text.h"

namespace {

// Holds plain pointers to the large blocks; the unique_ptr statics in allocate own them.
D2wState g_state;

// The large blocks are allocated once and kept for the program run.
void allocate() {
  // The model pointer doubles as the "already allocated" mark. It is set only after all three
  // blocks exist, so a failed allocation leaves it null and the next call tries again.
  if (g_state.model) return;
  static std::unique_ptr<TimberModel> model(new TimberModel());
  static std::unique_ptr<D2wStorage> storage(new D2wStorage());
  static std::unique_ptr<D2wCheckFlags> flags(new D2wCheckFlags());
  g_state.model = model.get();
  g_state.storage = storage.get();
  g_state.flags = flags.get();
}

}  // namespace

// Going through this function guarantees that the three block pointers are set.
D2wState& d2w_state() {
  allocate();
  return g_state;
}

TimberModel& d2w_model() { return *d2w_state().model; }

// Must run before d2w_select_model, which picks from the bearing wall tables built here. The
// blocks keep their addresses and span_count keeps its value.
void d2w_clear_model() {
  D2wState& s = d2w_state();
  std::memset(static_cast<void*>(s.model), 0, sizeof(TimberModel));
  std::memset(static_cast<void*>(s.storage), 0, sizeof(D2wStorage));
  std::memset(static_cast<void*>(s.flags), 0, sizeof(D2wCheckFlags));
  // The heap sets of the previous load go with it.
  s.sets_present = false;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      // The swap returns the memory at once instead of keeping it as spare capacity.
      std::vector<SlabResultRecord>().swap(s.slab_result[i][j]);
      std::vector<WallLineResultRecord>().swap(s.wall_line_result[i][j]);
      std::vector<AtticResultRecord>().swap(s.attic_result[i][j]);
    }
  std::vector<AxialTransferRecord>().swap(s.axial_transfer);
  std::vector<ColumnCheckRecord>().swap(s.column_check);
  std::vector<BeamCheckRecord>().swap(s.beam_check);
  std::vector<WallShapeRecord>().swap(s.wall_shape);

  D2wStorage& st = *s.storage;
  for (int storey = 0; storey < kD2wStoreys; ++storey) {
    for (int row = 0; row < kD2wGrid; ++row) {
      s.nodes[storey][row] = st.nodes[storey][row];
      s.floor_cells[storey][row] = st.floor_cells[storey][row];
    }
    s.column_tables[storey] = st.columns[storey];
    s.beam_tables[storey] = st.beams[storey];
    s.wall_tables[storey] = st.walls[storey];
    for (int copy = 0; copy < kD2wCopies; ++copy) s.bearing_wall_tables[copy][storey] = st.bearing_walls[copy][storey];
  }
  s.columns = s.column_tables;
  s.beams = s.beam_tables;
  s.walls = s.wall_tables;
  s.beam_designs = st.beam_designs;
}

// A copy outside 0 to 5 is ignored and the previous selection stays in force.
void d2w_select_model(int copy) {
  D2wState& s = d2w_state();
  if (copy < 0 || copy >= kD2wCopies) return;
  s.bearing_walls = s.bearing_wall_tables[copy];
  s.results = s.model->result_store[copy];
  s.node_forces = s.model->node_force_store[copy];
}

// The -1 marks must follow the zero fill, which would erase them.
void d2w_clear_flags() {
  D2wCheckFlags& f = *d2w_state().flags;
  std::memset(static_cast<void*>(&f), 0, sizeof f);
  for (auto& storey : f.member_status)
    for (auto& group : storey) group[1] = -1;
  for (auto& group : f.area_status) group[1] = -1;
  f.design_status[1] = -1;
}

// The size 0 check also protects size - 1, which would wrap to a huge value. One byte is reserved
// for the terminator, so an 8-byte field takes at most 7 bytes of text.
void d2w_copy_text(char* field, size_t size, const char* text) {
  if (size == 0) return;
  size_t n = plat::sjis_cut_len(text, size - 1);
  std::memcpy(field, text, n);
  field[n] = '\0';
}
