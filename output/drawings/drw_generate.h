// Drawing generator: the one entry that draws any structural drawing item for one floor or one
// frame line, on screen (check, create or paint) or on paper, by the kind that the item's code
// selects.
#pragma once

#include <cstdint>

#include "common/platform/dc.h"
#include "common/platform/window.h"
#include "output/drawings/drw_context.h"

enum DrawingKind : uint8_t {
  DK_WALL_OUTLINE_PLAN,
  DK_SLAB_PLAN,
  DK_BEAM_PLAN,
  DK_WALL_AXIAL_PLAN,
  DK_WALL_LENGTH_PLAN,
  DK_CANTILEVER_PLAN,
  DK_WALL_ELEVATION,
  DK_LOAD_WALL_ELEVATION,
  DK_STRESS_ELEVATION,
  DK_MOMENT_DIAGRAM,
  DK_NODE_MOMENT_DIAGRAM,
  DK_COLLAPSE_MOMENT_DIAGRAM,
  DK_MISC_PLAN,
  DK_BEAM_BAR_ELEVATION,
  DK_INFLECTION_ELEVATION,
  DK_WALL_COLUMN_PLAN,
  DK_BEAM_SECTION_PLAN,
  DK_WALL_BAR_PLAN,
  DK_WALL_SHEAR_BAR_PLAN,
  DK_FOUNDATION_REACTION_PLAN,
  DK_FOOTING_PLAN,
  DK_FOUNDATION_LOAD_PLAN,
  DK_LOWER_SLAB_PLAN,
  DK_LOWER_CANTILEVER_PLAN,
  DK_SEISMIC_AXIAL_PLAN,
  DK_SECTION_RATIO_DIAGRAM,
  DK_OUTLINE_PLAN,
  DK_OUTLINE_ELEVATION,
  DK_BENDING_RESISTANCE_DIAGRAM,
  DK_NONE,
};

inline constexpr int kDrwKindIndices = 65;

// Kind index of an item code: −(code mod 100), the remainder with the code's sign (−235 gives 35);
// -1 when it lies outside 0..64.
int drw_kind_index(int32_t code);
// The drawing kind of an item code; DK_NONE for a code without one.
DrawingKind drw_kind(int32_t code);

// Draws the drawing of item row for floor or frame line index. printer 0: the screen, with
// mode 0 check (nothing drawn; 1 at the first element found), 1 create (the content extent
// only), 2 paint (into dc); printer 1: paper through the print library (mode 1). window is
// the drawing child (its client rectangle is read), none on paper and in check mode. The item
// code comes from the row's work area. 1 when anything was drawn (or found), else -1.
int32_t drw_generate(DrwContext& c, int printer, int mode, plat::Dc* dc, plat::Hwnd window, int row, int32_t index);

// The kinds, each for the context's row and index (printer, mode and dc as drw_generate's).
using DrwKindRoutine = int32_t (*)(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_outline_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_slab_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_beam_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_axial_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_length_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_cantilever_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_load_wall_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_stress_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_node_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_collapse_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_misc_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_beam_bar_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_inflection_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_column_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_beam_section_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_bar_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_wall_shear_bar_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_foundation_reaction_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_footing_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_foundation_load_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_lower_slab_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_lower_cantilever_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_seismic_axial_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_section_ratio_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_outline_plan(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_outline_elevation(DrwContext& c, int printer, int mode, plat::Dc* dc);
int32_t drw_bending_resistance_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc);
