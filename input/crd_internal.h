// Helpers that the coordinate tools share: the plan window's marks, the prompt at its foot
// and the typed values entered there.
#pragma once

#include <cstdint>
#include <string>

constexpr int16_t kCrdPlanSlot = 0;
constexpr char kCrdPromptText[] = "移動距離(mm)";
constexpr int16_t kCrdPromptColumn = 5, kCrdPromptRow = 28;
constexpr int16_t kCrdEntryColumn = 6, kCrdEntryRow = 29;
constexpr int16_t kCrdFieldWidth = 7;
constexpr int16_t kCrdPromptColour = 19;

// A size by size ellipse in colour over the point of node cell (x, y, level).
void crd_mark_node(const int16_t cell[3], int16_t colour, int16_t size);
// The prompt text in colour 19 over the picture at cell (5, 28) of the plan window.
void crd_prompt(const char* text);
// Edits a value preset to preset at cell (column, 29): false when a click or Escape ended the
// entry (the prompt's cells are cleared then), else true with the text typed.
bool crd_ask_text(const char* preset, int16_t column, std::string* text);
// The same for an integer value.
bool crd_ask_value(const char* preset, int16_t column, int32_t* value);
