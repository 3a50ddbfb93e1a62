// Report item table: the 221 report items of the output program (text items, graphs,
// drawings, the cover and the contents page), their eight tab groups, and the pass that
// decides at start-up which items the project can offer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/platform/window.h"
#include "output/report/item_work.h"

// One row of the table. Everything but available and chosen is fixed.
struct ReportItem {
  int32_t control_id;     // check box of the item: 1020 + row, -1 for row 220
  int16_t code;           // >= 0 text item, -1 cover or empty, <= -100 drawing
  const char* title;      // child window and drawing page title
  const char* reference;  // template file name, or chapter reference of a drawing, or ""
  int32_t available;      // 1 when the project has something to show (decided at start-up)
  int32_t chosen;         // 1 when the item is to be printed
  int32_t flags;          // low byte: submission class 0, 1 (both editions) or 3 (その３ only)
};

// One tab page of the output selection.
struct ItemGroup {
  plat::Hwnd page;        // the page's window once the pages are made
  int32_t first_row, last_row;
  int32_t first_id, last_id;
  const char* caption;    // tab caption
  const char* dialog;     // page dialog name
};

inline constexpr int kItemGroups = 8;
inline constexpr int kItemFirstControl = 1020;
inline constexpr int kRowCover = 70;        // the cover page keeps its availability
inline constexpr int kRowSnowMoments = 98;  // moment diagram of the snow case
inline constexpr int kRowSnowFoundationMoments = 181;  // foundation-beam moment diagram of the snow case
inline constexpr int kRowBeamChecks = 103;       // 梁断面検定, the beam section check item
inline constexpr int kRowFoundationBeams = 183;  // 地中梁断面算定, the foundation-beam section item
inline constexpr int kRowSecondSlab = 220;  // second part of the slab item, no check box

// Item code kinds.
inline bool item_is_text(int code) { return code >= 0; }
inline bool item_is_drawing(int code) { return code <= -100; }

struct ItemTableState {
  ReportItem items[kItemRows];
  ItemGroup groups[kItemGroups];
  // The refusal of a row's template at the availability pass (its file and line, as in the
  // error list), and whether it has been shown on screen.
  std::string template_problem[kItemRows];
  bool problem_shown[kItemRows] = {};
};
ItemTableState& outp_item_state();

// The table with its run-time flags as at program start (every defined row available).
void outp_items_reset();

// Shows the refusal of the row's template in a notice box over owner, the first time a row
// with one is chosen for printing: the row itself is left out. True when a box was shown.
bool outp_tell_template_problem(int row, plat::Hwnd owner);

// Row of the table; null outside 0..kItemRows-1.
ReportItem* outp_item(int row);
ItemGroup* outp_group(int group);

// The last calculation item row that the completed calculation steps allow: the highest
// set bit among bits 12 down to 0 of the project status word mapped to its row, else 70.
int outp_calc_level_row(uint32_t status);

// No calculation step has run on the project (no mark from bit 2 up): the recognition's
// marks alone, or none.
bool outp_uncalculated(uint32_t status);

// The item engine's load of a text row and the drawing view's check of a drawing row, as the
// availability pass calls them (tests put their own).
using ItemLoader = int32_t (*)(int row);
using DrawingCheck = int32_t (*)(int row);

// The availability pass of start-up over rows 0..220 in order, with the project status word
// and GHAN of the program's state: rows above the calculation level (but for the rows their
// own steps allow), rows 204-209 without the total bending step, row 123 without the bond
// check, text rows that do not load or load no record and drawing rows with nothing to draw
// become unavailable; row 70 keeps its state; afterwards row 98 when the snow mode is 0. A
// drawing row's work area gets its view defaults first. progress (a progress bar, or 0) is
// stepped once a row. load and check default to the item engine and the drawing view.
void outp_availability_pass(plat::Hwnd progress, ItemLoader load = nullptr, DrawingCheck check = nullptr);

// The element records held in memory while it lives (the availability pass, a print): every
// drawing of every floor reads them, and a large building's table (800 MB for 100 x 100 spans
// of five storeys) would otherwise be read from the file again for each, the block cache being
// far smaller. Held without their unused bytes they take about a twentieth of the file; a
// table that would take more than kMostHeldBytes is read from the file as before.
struct OutpHeldElements {
  static constexpr size_t kMostHeldBytes = size_t{256} << 20;
  OutpHeldElements();
  ~OutpHeldElements();
  OutpHeldElements(const OutpHeldElements&) = delete;
  OutpHeldElements& operator=(const OutpHeldElements&) = delete;
};
