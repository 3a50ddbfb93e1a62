// The common frame of the calculation-result builders: one build of an item with its line
// counter and scratch array, the naming of directions, frame lines and storeys, the writes of
// the current line, and the walk over the elements of the wall groups.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "common/tables/wt_elm.h"

namespace idat_calc {

// One build: the item, its data line count, the value line and serial counters and the
// scratch array of chosen record numbers.
struct Build {
  int code, row;
  int32_t records;  // the data line count
  int line = 0;
  int16_t serial = 0;
  std::vector<int32_t> chosen;  // at most records entries
};

// N: the storeys of the building (above ground, basement and penthouse).
int storeys();

const char* direction_label(int direction);

// The frame line's name: WSPY for direction 0, WSPX otherwise; empty when it cannot be read.
std::string frame_line_name(int direction, int line);

// The level name and the storey name of WKAI record index; empty when it cannot be read.
std::string floor_name(int index);
std::string storey_name(int index);

// Writes of the current line.
void text(const Build& b, int field, const std::string& value);
void real(const Build& b, int field, float value);
void word(const Build& b, int field, int value);
void whole(const Build& b, int field, int32_t value);

// Copies note into the row's stored page image at line, column on. A gap between the line's
// text and the column is filled with blanks; with end_line the line ends after the note, else
// the rest of the line stays. The note never runs past the line.
void page_note(int row, int line, int column, const char* note, bool end_line);

// The span label of a wall-group element.
std::string span_label(const WtElm& element);

// Walks the elements of every wall group whose element counts add up to more than 0, in table
// order; the group count is taken again for every group and a group's range is held to the
// WT_ELM records there are. visit(element) sees every element that could be read and returns
// false to pass over the rest of its group.
void each_group_element(const std::function<bool(const WtElm&)>& visit);

// Branches of the member stiffness, drift, eccentricity, end forces and shear reinforcement;
// -1 when a read the item cannot do without failed.
int member_stiffness(Build& b);      // 125, 126
int eccentricity(Build& b);          // 133
int storey_drift(Build& b);          // 134
int shear_stress(Build& b);          // 135
int member_forces(Build& b);         // 136, 137
int horizontal_shear_bars(Build& b); // 141
int vertical_shear_bars(Build& b);   // 142

// The section check sheets of the beams (150, 156, 160, 162) and of the walls (151, 157, 161).
int beam_checks(Build& b);
int wall_checks(Build& b);

// The ultimate lateral strength: the wall mechanisms (152, 306, 314, 316), the girder
// mechanisms and their bond check (153, 315, 317), the storeys (155, 313) and the frame lines
// (154).
int ultimate_walls(Build& b);
int ultimate_girders(Build& b);
int storey_strength(Build& b);
int line_strength(Build& b);

// The run: the warnings (158) and the calculation-end summary (159).
int warnings(Build& b);
int run_summary(Build& b);

// The materials and unit loads: concretes in use (300), bar grades (301), floor, beam and wall
// loads (302, 303, 304), wall-end bending reinforcement (305).
int concretes_in_use(Build& b);
int bar_grades(Build& b);
int floor_loads(Build& b);
int beam_loads(Build& b);
int wall_loads(Build& b);
int wall_end_bars(Build& b);

// Wind loads (163), torsion correction (309), wall quantity against Fc (311), wall ratio
// (312) and the cantilever moments and shears (308).
int wind_loads(Build& b);
int torsion_correction(Build& b);
int wall_quantity_strength(Build& b);
int wall_ratio(Build& b);
int cantilevers(Build& b);

// The walls the ultimate-strength step found failing in shear, each as " X Y1 1F X1-X3 (Qsu
// a < Qmc b)"; empty for none.
std::string shear_failing_walls();

}  // namespace idat_calc
