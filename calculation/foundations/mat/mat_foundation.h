// Contact pressure under the mat foundation (the mat slab panels and foundation cantilever
// slabs of a storey) and under the footings of the strip foundation: per storey the centre of
// area and of load, their eccentricity, the second moments and the linear contact pressure at
// every load point (the wall columns standing on foundation girders), written to KW_BETA,
// KW_BTS and KW_BTB, and for the strip foundation to their twins KW_BETAN, KW_BTSN, KW_BTBN.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/tables/ftkyopi.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/slist.h"

// Room the work arrays and records have: panels per pair of grid lines, panels per storey.
constexpr int kBetaPanelsPerLines = 5;
constexpr int kBetaStoreyPanels = kKwBetaPanels;

struct BetaState {
  bool strip = false;               // the strip foundation's run: its tables and messages
  KwBtbRecord* points = nullptr;    // load points of the building, in the order found
  int32_t point_room = 0;
  int32_t point_count = 0;
  KwBtsRecord* panels = nullptr;    // panels (footings) of the building
  int32_t panel_room = 0;
  int32_t panel_count = 0;
  KwBetaRecord summary{};           // the current storey's summary
  FtkyopiRecord kyopi{};            // foundation settings record 0
  int32_t first_point = 0;          // first load point and panel of the current storey
  int32_t first_panel = 0;
  int32_t passes = 0;               // passes of the current storey
  std::vector<float> loads;         // N_T of every record of the load table
  std::vector<Slist> slabs;         // the slab list
  std::vector<int32_t> cell_points; // per grid cell: its first load point + 1 (points of one cell are consecutive)
  std::vector<int16_t> cell_point_count;
  std::vector<int32_t> frd_point;   // per load record: the first load point made from it, -1 none
  std::vector<int32_t> list_footing; // strip foundation: per load-concentration list, its footing + 1 (0 none yet)
  // Strip foundation, per footing: the load it carries (kN) and its moments about the plan's
  // origin (kN m), each load where it stands.
  std::vector<std::array<double, 3>> footing_loads;
  void* (*alloc)(size_t) = nullptr; // the work-array allocator (tests inject failures); iimalloc when null
};

BetaState& beta_state();
// Frees the work arrays and returns to the start values (tests).
void beta_reset();

// The mat foundation step: the first floor division of the mat slab, the load and axial-force
// steps on the mat tables, the contact pressure of every storey with mat panels, the links of
// the panels into the plan grid held in memory, the second floor division and the merge of
// its contact-pressure loads. 0; -1 when the work arrays cannot be had.
int beta_main();
// The contact-pressure part of beta_main, between its floor division, load and axial-force
// steps and the second floor division: allocation, the storeys, the writes and the links.
// 0; -1 when the work arrays cannot be had.
int beta_contact();
// One storey of the contact-pressure part: the four scans that append its load points and
// panels, and when it has panels the passes with the uplift take-out, which leave its summary
// in the state (the caller writes it). Needs the work arrays of beta_alloc. The number of
// panels the storey added.
int beta_storey(int s);
// Clears KW_BTB, KW_BTS and KW_BETA and allocates the two work arrays zero-filled. 0, or -1
// after "beta malloc error" (load points) or "seta malloc error" (panels) in the run log.
int beta_alloc();
void beta_free();
// Appends a load point for every wall-column piece on a foundation girder of the segment cell.
void beta_column_point(int x, int y, int s);
// Appends the mat panel of the panel cell, when it carries a lower slab.
void beta_panel(int x, int y, int s);
// Appends the foundation cantilever slabs of the segment cell's two sides.
void beta_cantilever(int x, int y, int s);
// The outline of the panel being built from panel cell (x, y, s): its area (m2, to 0.01) and
// centroid (mm); writes Lx and Ly of the panel.
void beta_panel_outline(int x, int y, int s, KwBtsRecord& panel, double* area, double centroid[2]);
// The centroid of the polygon of n points. 0.
int beta_centroid(int n, const double points[][2], double centroid[2]);
void beta_centres();
void beta_moments();
void beta_panel_inertia(int panel);
void beta_panel_pressure(int panel);
void beta_point_pressure(int point);

// The strip foundation step: the footings of every storey in one pass. 0; -1 when the work
// arrays cannot be had.
int nuno_main();
// Clears KW_BTBN, KW_BTSN and KW_BETAN and allocates the work arrays. 0 or -1.
int nuno_alloc();
void nuno_free();
void nuno_column_point(int x, int y, int s);
// Appends the footings of the wall-column pieces of the segment cell. 0; -1 when a footing
// has a zero size (the rest of the cell is passed over).
int nuno_footing(int x, int y, int s);
void nuno_centres();
void nuno_moments();
void nuno_panel_inertia(int panel);
void nuno_panel_pressure(int panel);
void nuno_point_pressure(int point);
