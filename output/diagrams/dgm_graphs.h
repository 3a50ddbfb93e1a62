// The graph items: ultimate lateral strength against the required strength (item 500) and
// storey shear from the seismic force against the cumulative wind load (item 501). Both
// draw two panels (X left, Y right), values to the right of a zero column and storeys as
// level lines, on the item window or on the printed page.
#pragma once

#include <cstdint>
#include <vector>

#include "common/platform/dc.h"
#include "common/platform/printer.h"
#include "common/platform/window.h"

// Mode 0 paints the graph onto dc of the item's child window; mode 1 (no window, no dc)
// prints it through the print library's printer context. row is the item's row. Returns 1.
int dgm_strength_graph(plat::Hwnd window, plat::Dc* dc, int mode, int row);
int dgm_shear_graph(plat::Hwnd window, plat::Dc* dc, int mode, int row);

constexpr int kGraphColumns = 20;
// Colours as the platform holds them (0xRRGGBB).
constexpr uint32_t kGraphRed = 0xFF0000, kGraphBlue = 0x0000FF, kGraphMagenta = 0xFF00FF;
constexpr uint32_t kGraphGridGrey = 0xC0C0C0, kGraphMarkerGrey = 0xBDBDBD, kGraphWhite = 0xFFFFFF,
                   kGraphBlack = 0;

// What a graph drew, in device units (tests): a segment (r 0) or a marker (r its radius).
struct GraphMark {
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int r = 0;
  uint32_t pen = 0, fill = 0;
  bool dotted = false;
};

// The working state of one call.
struct GraphWork {
  int item = 500;  // 500 or 501
  int mode = 0;    // 0 screen, 1 printer
  int row = 0;
  plat::Hwnd window = 0;
  plat::Dc* screen = nullptr;
  plat::PrinterDc* printer = nullptr;
  int n = 0;       // storeys of the graph
  int count = 0;   // rows of the value table drawn (the item's line count, cut to the table)
  int cw = 8, lh = 16;
  std::vector<int> y;  // n + 2 ordinates
  int x[kGraphColumns] = {};
  std::vector<double> values;  // 500: n rows of Qu[2][2] then Qun[2][2]; 501: n + 2 rows of 4
  int axis_max = 1;
  bool series = true;  // false when there is nothing to draw (axis maximum of 0 or below)
  double scale = 0;
  int radius = 2;
  std::vector<GraphMark>* recorder = nullptr;
};

// The axis maximum of the largest value v (no rounding when v is whole).
int dgm_axis_max(double v);

// Set-up: font and metrics, storeys, data, axis, positions and the legend.
void dgm_strength_layout(GraphWork& g);
void dgm_shear_layout(GraphWork& g);
// The data: the largest value, or -1 when a record cannot be read.
double dgm_strength_load(GraphWork& g);
double dgm_shear_load(GraphWork& g);
void dgm_strength_grid(GraphWork& g);
void dgm_shear_grid(GraphWork& g);
void dgm_strength_plot(GraphWork& g);
void dgm_shear_plot(GraphWork& g);
int dgm_strength_xpos(const GraphWork& g, double v, int d);
int dgm_shear_xpos(const GraphWork& g, double v, int d);

// The graph of item (500 or 501) as the entries run it; recorder (tests) receives what the
// series and legend drew.
int dgm_graph_run(int item, plat::Hwnd window, plat::Dc* dc, int mode, int row, std::vector<GraphMark>* recorder);
