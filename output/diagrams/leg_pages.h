// Legend pages printed ahead of some report items: the member section-check, pile, footing
// and basement legends with their page start, the basement shape sheet, and the legends of
// five frame drawings. Every legend is fixed text placed by grid column and by row below
// the margin row.
#pragma once

#include <cstdint>
#include <vector>

// Prints the legend that goes before the item of code (beam and wall section checks, the
// basement items); nothing for other codes.
void leg_print_for_item(int code);

// Prints the section legend before the items 67, 169, 603 and 606; nothing for other codes.
void leg_print_section(int code);

// Prints the legend of the frame drawing of item row (97, 99, 125, 200, 208) on the page the
// drawing driver began, then breaks the page; nothing at all for other rows.
void leg_frame_diagram(int row);

// One line of a legend: grid column, row below the margin row, Shift-JIS text.
struct LegLine {
  int16_t column;
  int16_t row;
  const char* text;
};

// The pile legend's line of the shear factor α of QD as the legend texts hold it; printed with
// the factor the pile sections were designed with in its place.
inline constexpr char kPileShearFactorLine[] = "                            α=代表データの係数  S・SC杭 2.0";

enum class LegendId {
  beam, wall, fbeam, pile, cast_pile, torsion, design, slab, support, movement,
  frame97, frame99, frame125, frame200, frame208,
};
constexpr LegendId kAllLegends[] = {LegendId::beam,     LegendId::wall,     LegendId::fbeam,    LegendId::pile,
                                    LegendId::cast_pile, LegendId::torsion, LegendId::design,   LegendId::slab,
                                    LegendId::support,  LegendId::movement, LegendId::frame97,  LegendId::frame99,
                                    LegendId::frame125, LegendId::frame200, LegendId::frame208};

// The lines of a legend, title first; bond_stress selects the bond-stress variant of the
// beam, wall and foundation-beam legends.
std::vector<LegLine> leg_lines(LegendId id, bool bond_stress);

// The lines of a frame-drawing legend (frame97 .. frame208): the frame-line caption, the
// sketch of a three-storey frame of two bays with the item's symbols, and the explanations.
std::vector<LegLine> frame_lines(LegendId id);

// The legend page start: the page header on a page without lines below it, else a new page.
void leg_page_start();
// The legends by name.
void leg_pile_section(int kind);
void leg_footing_torsion();
void leg_fbeam_section();
void leg_basement_shape();
void leg_basement_design();
void leg_basement_slab();
void leg_basement_support();
void leg_basement_movement();
