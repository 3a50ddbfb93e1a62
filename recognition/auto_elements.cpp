// Element grid of the recognition program: start-up, element numbering, the element accessor
// and the load numbering.
#include "recognition/auto_elements.h"

#include <cstdio>
#include <cstring>

#include "calculation/driver/calc_grid.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_version.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "recognition/auto_run.h"

namespace {

// Shared by the functions below: m_init sizes and allocates the array, and the accessors and
// numbering functions check elms or count before indexing it. A change to one of the two fields
// must keep the other in step.
AutoElements g_elements;

constexpr const char* kScaleError = kAutoScaleError;

// The run version must fit RUN_VER with its NUL.
static_assert(sizeof(kFwVersion) <= sizeof(Ccpm{}.run_ver));

int fail(const char* text) {
  auto_init_error(text);
  return -1;
}

// Cells lie with x running fastest, then y, then z: on a 5 by 5 plan, cell (1, 2, 3) is index (3 *
// 5 + 2) * 5 + 1 = 86. Nothing is range-checked here, so callers stay within the grid counts. The
// 64-bit cast keeps the product from wrapping.
IdSeg& cell_at(int32_t x, int32_t y, int32_t z) {
  return calc_grid().idseg[(static_cast<int64_t>(z) * auto_ny() + y) * auto_nx() + x];
}

bool inside(int32_t index, int32_t count) { return index >= 0 && index < count; }

// Calls visit(cell) for every span cell of the grid that carries an element with a
// direction, level by level: the lines along x first, then those along y.
template <typename Visit>
void each_element_cell(Visit visit) {
  // The filter is left to visit: both passes also step on the node cells where x and y are odd, so
  // a visitor that counts must first test the cell with element_of.
  const int32_t nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  for (int32_t z = 0; z < nz; ++z) {
    for (int32_t y = 1; y < ny - 1; y += 2)
      for (int32_t x = 0; x < nx; ++x) visit(cell_at(x, y, z));
    for (int32_t x = 1; x < nx - 1; x += 2)
      for (int32_t y = 0; y < ny; ++y) visit(cell_at(x, y, z));
  }
}

// The element of a span cell that carries one, else nullptr.
WlElm* element_of(const IdSeg& cell) {
  const AutoElements& e = g_elements;
  // The kind test matters because a cell that is no span cell keeps the element number stored in
  // its file, which could fall inside the array by chance.
  if (cell.kind != cell_kind::segment || !inside(cell.element, e.count)) return nullptr;
  WlElm* elm = &e.elms[cell.element];
  return elm->P != 0 ? elm : nullptr;
}

// Bounds N to the size of ELM, so a loop over the pieces cannot run past the array whatever the
// record holds.
int pieces_of(const WlElm& elm) { return elm.N < kWlElmPieces ? elm.N : kWlElmPieces; }

}  // namespace

AutoElements& auto_elements() { return g_elements; }

void auto_reset_elements() {
  iifree(g_elements.elms);
  g_elements = AutoElements{};
  calc_reset_grid();
}

int32_t auto_nx() { return calc_grid().rcnt.cells_x; }
int32_t auto_ny() { return calc_grid().rcnt.cells_y; }
int32_t auto_nz() { return calc_grid().rcnt.cell_levels; }

bool auto_scale_sound() {
  const Rcnt& r = calc_grid().rcnt;
  const int32_t nx = r.cells_x, ny = r.cells_y, nz = r.cell_levels;
  if (nx < 5 || ny < 5 || nx % 2 == 0 || ny % 2 == 0 || nz < 1) return false;
  // Multiplied in 64 bits, as a wrapped 32-bit product could pass for a small grid.
  if (int64_t{nx} * ny * nz > r.cell_count) return false;
  // With nx = 5 the grid lines stand at positions 1 and 3, so r.nx must be 2; positions 0 and 4
  // are margins.
  return r.nx == (nx - 1) / 2 && r.ny == (ny - 1) / 2;
}

// Indexes through cell_at, so it may run only after auto_scale_sound has passed and the cells are
// loaded.
bool auto_records_sound() {
  const CalcGrid& g = calc_grid();
  const int32_t nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  for (int32_t z = 0; z < nz; ++z)
    for (int32_t y = 0; y < ny; ++y)
      for (int32_t x = 0; x < nx; ++x) {
        const int32_t rec = cell_at(x, y, z).record;
        int32_t count = g.rcnt.name_count;
        if (x >= 1 && y >= 1 && x <= nx - 2 && y <= ny - 2) {
          const bool odd_x = x % 2 == 1, odd_y = y % 2 == 1;
          // Parity tells the cell's role: (3, 3) is a node, (2, 3) a span and (2, 2) a panel.
          count = odd_x && odd_y ? g.rcnt.node_count : odd_x || odd_y ? g.rcnt.segment_count : g.rcnt.panel_count;
        }
        if (!inside(rec, count)) return false;
      }
  return true;
}

// Numbers run without gaps, line by line, then level, then along the line. For 5 by 5 by 2 the
// lines along x take 0 to 11 and those along y 12 to 23, so the returned 24 is exactly the array
// size needed.
int32_t auto_number_elements() {
  const int32_t nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  int32_t next = 0;
  for (int32_t y = 1; y < ny - 1; y += 2)
    for (int32_t z = 0; z < nz; ++z)
      for (int32_t x = 0; x < nx; x += 2) cell_at(x, y, z).element = next++;
  for (int32_t x = 1; x < nx - 1; x += 2)
    for (int32_t z = 0; z < nz; ++z)
      for (int32_t y = 0; y < ny; y += 2) cell_at(x, y, z).element = next++;
  return next;
}

int m_init() {
  CalcGrid& g = calc_grid();
  AutoElements& e = g_elements;
  if (wfc_rcnt(F_WKIBO) <= 0) return fail(kScaleError);
  wfc_read(F_WKIBO, 0, 1, &e.wkibo);
  wfc_read(F_RCNT, 0, 1, &g.rcnt);
  wfc_read(F_CCPM, 0, 1, &g.ccpm);
  // The counts index every array of the run: a grid they cannot describe is refused whole.
  if (!auto_scale_sound()) return fail(kScaleError);
  if (calc_grid_load(auto_init_error) != 0) return -1;
  if (!auto_records_sound()) return fail(kScaleError);

  // The scene is given the grid's own arrays, so this must follow calc_grid_load.
  V3dScene& scene = v3d_state().scene;
  scene = V3dScene{};
  scene.view_kind = v3d_view::plan;
  scene.current_x_line = 1;
  scene.current_y_line = 1;
  scene.current_level = static_cast<int16_t>(auto_nz() - 1);
  scene.cells_x = auto_nx();
  scene.cells_y = auto_ny();
  scene.cell_count = g.rcnt.cell_count;
  scene.cells = g.idseg;
  scene.node_count = g.rcnt.node_count;
  scene.nodes = g.pseg;

  e.count = auto_number_elements();
  e.elms = static_cast<WlElm*>(iimalloc(static_cast<size_t>(e.count) * sizeof(WlElm)));
  if (!e.elms) {
    // A zero count makes the inside tests fail for every element number.
    e.count = 0;
    return fail("壁自動(1) Malloc Error!");
  }

  // The name is copied at full width and ended here, since the field may hold no NUL.
  char title[sizeof e.wkibo.name + 1];
  std::memcpy(title, e.wkibo.name, sizeof e.wkibo.name);
  title[sizeof e.wkibo.name] = '\0';
  calc_set_title(title);

  g.ccpm.word4 = auto_run_number();  // JOB
  AutoRun& run = auto_run();
  ccpm_stamp_run(g.ccpm, run.clock ? run.clock() : std::time(nullptr));
  // Cleared first so that no tail of a longer earlier version remains.
  std::memset(g.ccpm.run_ver, 0, sizeof g.ccpm.run_ver);
  std::memcpy(g.ccpm.run_ver, kFwVersion, sizeof kFwVersion);
  return 0;
}

WlElm* ELMI(int16_t x, int16_t y, int16_t z) {
  AutoElements& e = g_elements;
  if (z < 0 || z >= auto_nz() || y < 0 || y >= auto_ny() || x < 0 || x >= auto_nx()) {
    char text[80];
    std::snprintf(text, sizeof text, "ELMI Access Error 位置(%d,%d,%d)\n", x, y, z);
    fw_fatal(text);
    // Reached when fw_fatal returns. The scratch element is shared and wiped at each miss, so
    // writes to it are lost and its pointer should not be kept.
    e.scratch = WlElm{};
    return &e.scratch;
  }
  // The number of a cell that is no span cell comes from the file as it was stored.
  const int32_t n = cell_at(x, y, z).element;
  if (!e.elms || !inside(n, e.count)) {
    e.scratch = WlElm{};
    return &e.scratch;
  }
  return &e.elms[n];
}

void auto_fetch_element(int x, int y, int z) {
  const IdSeg* c = calc_cell(x, y, z);
  const AutoElements& e = g_elements;
  if (!c || !e.elms || !inside(c->element, e.count)) return;
  wl_elm_prefetch_head(&e.elms[c->element]);
}

void auto_number_loads(int32_t n) {
  AutoElements& e = g_elements;
  if (!inside(n, e.count)) return;
  WlElm& elm = e.elms[n];
  for (int i = 0; i < pieces_of(elm); ++i) {
    ElmPiece& p = elm.ELM[i];
    if (piece_column_type(p.P)) {
      // Takes the count before raising it: with 5 loads so far, two column pieces get 5 and 6. A
      // second call for the same element would number it again.
      p.FRD = e.kicnt.COL_LOADS++;
    } else if (piece_girder_type(p.P)) {
      // A girder line's load record is its own GL_ELM record number.
      GlElm line{};
      // The whole record is read and written back so its other fields survive; if the read fails,
      // only the piece gets the number.
      if (wfc_read(F_GL_ELM, p.GL_REC, 1, &line) != -1) {
        line.FRD = p.GL_REC;
        wfc_writ(F_GL_ELM, p.GL_REC, 1, &line);
      }
      p.FRD = p.GL_REC;
    }
  }
}

void auto_number_cga() {
  AutoElements& e = g_elements;
  const int32_t nx = auto_nx(), ny = auto_ny(), nz = auto_nz();
  // Continues from the girder lines: with 10 of them the first entry gets 10.
  int32_t next = e.kicnt.GIR_LOADS;  // FRD is 32 bits wide; so is the counter
  for (int32_t z = 0; z < nz; ++z)
    for (int32_t y = 1; y <= ny - 2; ++y)
      for (int32_t x = 1; x <= nx - 2; ++x) {
        WlElm* elm = element_of(cell_at(x, y, z));
        if (!elm) continue;
        for (int i = 0; i < pieces_of(*elm); ++i) {
          ElmPiece& p = elm->ELM[i];
          const int entries = p.CGA_N < kWlElmCga ? p.CGA_N : kWlElmCga;
          for (int j = 0; j < entries; ++j) p.CGA[j].FRD = next++;
        }
      }
  e.kicnt.GIR_LOADS = next;
}

int auto_count_elements() {
  AutoElements& e = g_elements;
  // Both counters restart from zero here, so the numbering of pieces and entries must come after
  // it, and the KICNT write after both.
  e.kicnt = Kicnt{};
  e.kicnt.ELM_CNT = e.count;  // every record of the array reaches WL_ELM at the end of the run
  e.kicnt.GL_CNT = wfc_rcnt(F_GL_ELM);
  e.kicnt.GIR_LOADS = e.kicnt.GL_CNT;
  each_element_cell([](IdSeg& cell) {
    if (element_of(cell)) auto_number_loads(cell.element);
  });
  auto_number_cga();
  wfc_writ(F_KICNT, 0, 1, &e.kicnt);
  return 0;
}
