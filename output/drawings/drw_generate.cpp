// Drawing generator: the kind of an item code and the dispatch to the kind's drawing.
#include "output/drawings/drw_generate.h"

#include "output/report/item_work.h"

namespace {

// Kind index to drawing kind.
constexpr uint8_t kKindTable[kDrwKindIndices] = {
    0,  1,  2,  3,  4,  5,  6,  7,  8,  9,                   // 0-9
    10, 10, 11, 11, 12, 12, 12, 12, 13, 14,                  // 10-19
    15, 16, 12, 17, 18, 29, 29, 29, 29, 29,                  // 20-29
    19, 20, 21, 22, 23, 24, 29, 29, 29, 29,                  // 30-39
    29, 29, 29, 29, 29, 29, 29, 29, 29, 29,                  // 40-49
    29, 7,  9,  9,  9,  9,  9,  25, 26, 27,                  // 50-59
    25, 25, 9,  28, 28,                                      // 60-64
};

// Indexed directly by DrawingKind, so the entries must stay in the order of that enum's values; a
// routine added or moved here has to move there and in kKindTable too.
constexpr DrwKindRoutine kRoutines[DK_NONE] = {
    drw_wall_outline_plan,   drw_slab_plan,           drw_beam_plan,
    drw_wall_axial_plan,     drw_wall_length_plan,    drw_cantilever_plan,
    drw_wall_elevation,      drw_load_wall_elevation, drw_stress_elevation,
    drw_moment_diagram,      drw_node_moment_diagram, drw_collapse_moment_diagram,
    drw_misc_plan,           drw_beam_bar_elevation,  drw_inflection_elevation,
    drw_wall_column_plan,    drw_beam_section_plan,   drw_wall_bar_plan,
    drw_wall_shear_bar_plan, drw_foundation_reaction_plan, drw_footing_plan,
    drw_foundation_load_plan, drw_lower_slab_plan,    drw_lower_cantilever_plan,
    drw_seismic_axial_plan,  drw_section_ratio_diagram, drw_outline_plan,
    drw_outline_elevation,   drw_bending_resistance_diagram,
};

}  // namespace

// The last two digits of a negative code give the index, as the remainder keeps the sign of the
// dividend: -351 % 100 is -51, so 51. A positive code gives -1 unless it is a multiple of 100,
// which gives 0.
int drw_kind_index(int32_t code) {
  int index = -(code % 100);
  return index >= 0 && index < kDrwKindIndices ? index : -1;
}

// Several indices can share one kind: 7 and 51 both map to 7, the load-wall elevation.
DrawingKind drw_kind(int32_t code) {
  int index = drw_kind_index(code);
  return index < 0 ? DK_NONE : static_cast<DrawingKind>(kKindTable[index]);
}

int32_t drw_generate(DrwContext& c, int printer, int mode, plat::Dc* dc, plat::Hwnd window, int row, int32_t index) {
  ItemWork* w = itw_row(row);
  if (w == nullptr) return -1;
  if (printer == 0 && window != 0) c.client = plat::client_rect(window);
  int16_t code = itw_draw_code(*w);
  // The routines take no row or index of their own but read them from the context, so these are
  // set before the dispatch.
  c.row = row;
  c.index = index;
  // Division truncates, so -351 gives category 3.
  c.category = static_cast<int16_t>(code / -100);
  if (printer != 0) c.paper_labels.clear();
  DrawingKind kind = drw_kind(code);
  if (kind == DK_NONE) return -1;
  // On paper the labels the drawing writes are its own, to be placed clear of the rest.
  const bool content = c.content;
  if (printer != 0) c.content = true;
  // Any result other than 1 is reported as -1.
  const int32_t result = kRoutines[kind](c, printer, mode, dc) == 1 ? 1 : -1;
  c.content = content;
  return result;
}
