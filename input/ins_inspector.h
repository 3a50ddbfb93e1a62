// Element record inspector and wall element overlay.
#pragma once

#include <cstdint>

// Chooses how the inspector formats the element records (1, 2 or 3). Returns 0.
int16_t ins_select_formatter(int16_t kind);
// Release tool of the inspector: shows the picked member's records.
int16_t ins_click_tool(int16_t button, const int16_t rect[4]);
// Command 64: draws the element data of every wall over the plan. Returns 0.
int16_t ins_draw_wall_elements();
