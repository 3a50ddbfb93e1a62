// Beam section check: the step, the section of a beam, its design forces, the re-check under
// a wall above and the result record.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "calculation/driver/bmf_formulas.h"
#include "calculation/driver/calc_grid.h"
#include "calculation/driver/calc_init.h"
#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/driver/warn.h"
#include "calculation/sections/bars/bar_tables.h"
#include "calculation/sections/beams/beamchk.h"
#include "calculation/sections/beams/beamchk_state.h"
#include "calculation/seismic/axl_main.h"
#include "calculation/seismic/sec_props.h"
#include "calculation/seismic/wte_main.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_hooks.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gdlist.h"
#include "common/tables/gdxy.h"
#include "common/tables/glist.h"
#include "common/tables/ghan.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/o_wari.h"
#include "common/tables/rcnt.h"
#include "common/tables/slkl.h"
#include "common/tables/snows.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/w_seg.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "common/tables/wt_ctl.h"

namespace {

constexpr int kWarnX = 40, kWarnY = 41;
constexpr int16_t kErrWallGroup = 25000;
constexpr double kMinDepth = 15;           // cm: a shallower beam is not checked
constexpr double kDtOverride = 0.001;      // m: a smaller per-member Dt is no override
constexpr uint32_t kNoSlabDepth = 0x1000 | 0x4;  // foundation girder, plain girder
constexpr uint32_t kStripAbove = 8;
constexpr uint32_t kBeamPlaced = 4;        // cell flag: a beam is placed on the segment

// A table read whole into a block of iimalloc.
template <typename T>
struct Block {
  T* at = nullptr;
  int32_t count = 0;
  const T* find(int32_t index) const { return index >= 0 && index < count ? at + index : nullptr; }
  void release() {
    iifree(at);
    *this = Block{};
  }
};

// Reads table id whole. False only when its records cannot be had in memory.
template <typename T>
bool load(int16_t id, Block<T>& b) {
  b.release();
  const int32_t n = wfc_rcnt(id);
  if (n <= 0) return true;
  b.at = static_cast<T*>(iimalloc(static_cast<size_t>(n) * sizeof(T)));
  if (!b.at) return false;
  b.count = wfc_read(id, 0, n, b.at) == -1 ? 0 : n;
  return true;
}

struct StoreyEntry {
  int16_t concrete = -1;  // MCONC index
  float dt[2] = {};       // cm, X and Y beams
};

struct BeamStep {
  BeamOptions options;
  JisK jis{};
  Snows snows{};
  Gdxy gdxy{};
  Ghan ghan{};
  std::vector<StoreyEntry> storeys;
  Block<Mconc> concrete;
  Block<Mtetsu> steel;
  Block<Mlgir> masters;
  Block<OWari> owari;
  Block<WtCtl> lines;
  KwGdaw rec{};
  bool b_flag = false;            // a piece of the beam carries the B flag
  bool placement_problem = false;
  BeamSkip skip = BeamSkip::none;  // why the last beamchk_place gave up
  WtElm upper_wall{};             // the wall found by beam_upper_wall_find
  bool rechecked = false;         // the beam under check gets the re-check of the wall on it
  Mconc no_concrete{};
  Mtetsu no_steel{};
};
BeamStep g_step;

const ElmPiece* piece_of(const Wtjt& t) {
  const WlElm* el = ELMS(t.x, t.y, t.level);
  if (!el || t.piece < 0 || t.piece >= elm_pieces(el)) return nullptr;
  return &el->ELM[t.piece];
}

// The member-load record of a girder piece (its load number counts the girder records); false
// for another kind of piece or a number outside the table.
bool girder_load(const ElmPiece& p, KwKjg& load) {
  return piece_girder_type(p.P) && wte_record(F_KW_KJG, p.FRD, load);
}

const WSeg* segment_of(int16_t x, int16_t y, int16_t z) {
  const IdSeg* cell = calc_cell(x, y, z);
  return cell && cell->kind == cell_kind::segment ? calc_cell_wseg(cell) : nullptr;
}

// The depth (m), the width and the label of a beam from the beam list placed on the joint's
// segment; false when no beam is placed there or its list has no size.
bool placed_section(const Wtjt& t, BeamWork& w) {
  const IdSeg* cell = calc_cell(t.x, t.y, t.level);
  const WSeg* seg = segment_of(t.x, t.y, t.level);
  GlistRecord list{};
  if (!cell || !seg || !(cell->flags & kBeamPlaced) || !wte_record(F_GLIST, seg->beam_list - 1, list)) return false;
  if (list.width <= 0 || list.depth <= 0) return false;
  w.Dm = list.depth / 1000.0;
  w.load = KwKjg{};
  w.load.BZ[1] = static_cast<float>(w.Dm);
  w.load.BZ[2] = static_cast<float>(list.width / 1000.0);
  char label[kMemberLabelSize];
  member_label(t.x, t.y, t.level, t.piece, label);
  std::memcpy(w.load.NAME, label, std::min(std::strlen(label), sizeof w.load.NAME));
  return true;
}

// A name field of a record as a string of at most n bytes.
std::string text_of(const char* field, size_t n) { return std::string(field, strnlen(field, n)); }

// The three placement problems of a beam section list judged at the joint t; 0 when the list
// may be used.
int placement(const WtElm& e, const Wtjt& t, const Gdlist& list) {
  const Rcnt& rc = calc_grid().rcnt;
  Wkai wkai{};
  wte_record(F_WKAI, rc.levels - t.level - 1, wkai);
  const bool along_x = t.x % 2 == 0;
  Wsp sp{};
  wte_record(along_x ? F_WSPY : F_WSPX, (along_x ? t.y : t.x) / 2, sp);
  char line[32], span[32];
  std::snprintf(line, sizeof line, "通り(%s)", text_of(sp.line_name, sizeof sp.line_name).c_str());
  std::snprintf(span, sizeof span, "ｽﾊﾟﾝ(%d)", (along_x ? t.x : t.y) / 2);
  const char* direction = along_x ? "方向(X)" : "方向(Y)";
  const char* problem = nullptr;
  const IdSeg* cell = calc_cell(t.x, t.y, t.level);
  const WSeg* seg = segment_of(t.x, t.y, t.level);
  if (rc.levels - list.level != e.floor)
    problem = "梁断面リストの指定階が間違っています\n%s 階(%s) %s %s\n";
  else if (!cell || !(cell->flags & kBeamPlaced))
    problem = "梁断面リストが配置されているが、梁が配置されていない\n%s 階(%s) %s %s\n";
  else if (!seg || list.beam_list != seg->beam_list)
    problem = "梁断面リストで指定した梁リストと配置されている梁が異なっている\n%s 階(%s) %s %s\n";
  if (!problem) return 0;
  char text[256];
  std::snprintf(text, sizeof text, problem, direction, text_of(wkai.level_name, 5).c_str(), line, span);
  wfc_log(text);
  if (g_step.options.box_per_problem)
    fw_notify(text);
  else
    g_step.placement_problem = true;
  return -1;
}

void scale_forces(KwFog& f, BeamWork& w) {
  const int32_t r = calc_grid().rcnt.cell_levels - w.level - 1;
  const OWari* o = g_step.owari.find(r);
  if (!o) return;
  for (float* m : {&f.ML[0], &f.MC[0], &f.MR[0]}) *m *= o->beam_long_moment[w.dir];
  for (float* m : {&f.ML[2], &f.MC[2], &f.MR[2]}) *m *= o->beam_seismic_moment[w.dir];
  for (float* q : {&f.QL[0], &f.QR[0]}) *q *= o->beam_long_shear[w.dir];
  for (float* q : {&f.QL[2], &f.QR[2]}) *q *= o->beam_seismic_shear[w.dir];
  w.centre_shear *= o->beam_seismic_shear[w.dir];
}

// The seismic end forces over the clear span of a beam that carries walls. The wall-group step
// splits such a beam at the axes of the walls standing on it and gives each part its own
// seismic forces (the parts take the walls' moments); the beam's own record keeps the forces
// from before the split, without those moments. The first check takes the parts (also of a
// stress-transfer beam, whose re-check adds the couple of the wall it carries to the record
// from before the split): the moments at the two faces from
// the parts holding them, expressed as the node moments of one straight line through them, and
// the shears of those parts; the centre takes the moment and the shear of the part holding it
// (on a wall's axis, where two parts meet, the greater of theirs). A chain that cannot be read
// whole leaves the record as it is.
void take_wall_parts(const WtElm& e, KwFog& f, BeamWork& w) {
  if (e.wall_group == 0) return;
  struct Part {
    double from, to;  // cm from the beam's left node
    KwFog g;
  };
  std::vector<KwGsepaPart> chain;
  const auto read = [](int32_t n, KwGsepa& s) { return wte_record(F_KW_GSEPA, n, s); };
  if (!kw_gsepa_parts(e.wall_group, wfc_rcnt(F_KW_GSEPA), read, chain)) return;
  std::vector<Part> parts;
  double at = 0;
  for (const KwGsepaPart& c : chain) {
    Part part{at, at + c.length * 100.0, {}};
    if (!wte_record(F_KW_FOG, c.fog, part.g)) return;
    parts.push_back(part);
    at = part.to;
  }
  const double a = e.ext_left / 10.0, L = e.length / 10.0, Lt = a + L + e.ext_right / 10.0;
  if (L <= 0 || Lt <= 0) return;
  // The part that holds the left face (a face on a wall's axis belongs to the span side).
  const Part* pl = &parts.back();
  for (const Part& p : parts)
    if (a < p.to) {
      pl = &p;
      break;
    }
  const Part* pr = &parts.back();
  for (const Part& p : parts)
    if (a + L <= p.to) {
      pr = &p;
      break;
    }
  auto moment = [](const Part& p, double x) {
    const double length = p.to - p.from;
    const double ml = p.g.ML[2], mr = p.g.MR[2];
    return length == 0 ? ml : ml - (ml + mr) * (x - p.from) / length;
  };
  const double ml = moment(*pl, a), mr = moment(*pr, a + L);
  // m(x) = F8 - (F8 + F40) x / Lt through (a, ml) and (a + L, mr).
  const double slope = (mr - ml) / L;
  const double f8 = ml - slope * a;
  f.ML[2] = static_cast<float>(f8);
  f.MR[2] = static_cast<float>(-slope * Lt - f8);
  f.QL[2] = pl->g.QL[2];
  f.QR[2] = pr->g.QR[2];
  // Faces in one part: the part's straight diagram gives the centre as the mean of the faces.
  if (pl == pr) return;
  const double mid = a + L / 2;
  double mc = 0, qc = 0;
  for (const Part& p : parts)
    if (p.from <= mid && mid <= p.to) {
      const double m = -moment(p, mid), q = (p.g.QL[2] + p.g.QR[2]) / 2.0;
      if (std::fabs(m) > std::fabs(mc)) mc = m;
      if (std::fabs(q) > std::fabs(qc)) qc = q;
    }
  f.MC[2] = static_cast<float>(mc);
  w.parts_centre = true;
  w.centre_shear = qc;
}

// The couple of the wall standing on the beam, as two point loads on the beam's span.
void add_upper_wall(const WtElm& beam, KwFog& f) {
  const WtElm& wall = g_step.upper_wall;
  const double length = wall.length / 1000.0;
  if (length == 0) return;
  const double V = length * (wall.thickness / 1000.0) * wall.TAU * 10;
  const double h = (wall.left_height + wall.right_height) / 2.0 / 1000;
  const double P = V * h / length;
  const int32_t start = beam.D1[WtElm::U];
  BeamLoad ld{};
  ld.span = (beam.D2[WtElm::U] - start) / 1000.0 + (beam.ext_left + beam.ext_right) / 1000.0;
  const double at[2] = {wall.wza[WtElm::L_D][WtElm::U] / 1.0, wall.wza[WtElm::R_D][WtElm::U] / 1.0};
  for (int k = 0; k < 2; ++k) {
    ld.p = k == 0 ? -P : P;
    ld.start = (at[k] - start) / 1000.0 + beam.ext_left / 1000.0;
    CmqResult r{};
    bmf_point(ld, r);
    f.ML[2] = static_cast<float>(f.ML[2] + r.ci);
    f.MC[2] = static_cast<float>(f.MC[2] + r.m0);
    f.MR[2] = static_cast<float>(f.MR[2] + r.cj);
    f.QL[2] = static_cast<float>(f.QL[2] + r.qi);
    f.QR[2] = static_cast<float>(f.QR[2] + r.qj);
  }
}

float kn(double n) { return static_cast<float>(n / 1000); }
float knm(double ncm) { return static_cast<float>(ncm / 100000); }

// The result record from the work record of a checked beam.
void fill_record(const BeamWork& w, KwGdaw& r) {
  std::memcpy(r.name, w.load.NAME, sizeof r.name);
  r.MES[0] = w.bend_bits;
  r.MES[1] = w.bond_fail;
  r.MES[2] = w.pw_cut;
  r.MES[3] = w.pw_raised;
  r.MES[4] = w.shear_bits;
  r.shear_method = g_step.options.shear_method[w.dir];
  r.ultimate_shear = w.ultimate_shear;
  for (int k = 0; k < 4; ++k) r.node_moments[k] = knm(w.Mu_nodes[k]);
  r.seismic_moment[0] = static_cast<float>(w.EL);
  r.seismic_moment[1] = static_cast<float>(w.EC);
  r.seismic_moment[2] = static_cast<float>(w.ER);
  r.seismic_shear = static_cast<float>(w.QE);
  r.node_length = static_cast<float>(w.a_left + w.L + w.a_right);
  r.clear_span = static_cast<float>(w.L);
  r.left_face = static_cast<float>(w.a_left);
  r.centre = static_cast<float>(w.a_left + w.L / 2);
  r.right_face = static_cast<float>(w.a_left + w.L);
  const double seismic[3] = {w.EL, w.EC, w.ER};
  for (int i = 0; i < kBeamPositions; ++i) {
    r.width[i] = static_cast<float>(w.b);
    r.depth[i] = static_cast<float>(w.D);
    r.bottom_depth[i] = static_cast<float>(w.depth[i][kBeamBottom]);
    r.bottom_arm[i] = static_cast<float>(w.arm[i][kBeamBottom]);
    r.top_depth[i] = static_cast<float>(w.depth[i][kBeamTop]);
    r.top_arm[i] = static_cast<float>(w.arm[i][kBeamTop]);
    const double layers[4] = {w.d1, w.d2, w.d1, w.d2};
    for (int l = 0; l < 4; ++l) {
      r.layer_depths[2 * l][i] = static_cast<float>(layers[l]);
      r.layer_depths[2 * l + 1][i] = static_cast<float>(7 * layers[l] / 8);
    }
    const auto& M = w.M[i];
    const auto& Q = w.Q[i];
    const BeamCase* c = w.c[i];
    r.moment[i][0] = static_cast<float>(M[0]);
    r.moment[i][1] = static_cast<float>(seismic[i]);
    r.moment[i][2] = static_cast<float>(M[3]);
    r.moment[i][3] = static_cast<float>(std::max(std::fabs(M[1]), std::fabs(M[2])));
    const double shears[6] = {Q[0], beamchk_increment(w, i, 1), Q[3], Q[1], c[1].QD / 1000, c[2].QD / 1000};
    for (int k = 0; k < 6; ++k) r.shear[i][k] = static_cast<float>(shears[k]);
    auto tension = [&](int k, int side) { return c[k].side == side ? c[k].Ma : 0.0; };
    r.allow_moment[i][0] = knm(tension(0, kBeamTop));
    r.allow_moment[i][1] = knm(tension(0, kBeamBottom));
    r.allow_moment[i][2] = knm(std::max(tension(1, kBeamTop), tension(2, kBeamTop)));
    r.allow_moment[i][3] = knm(std::max(tension(1, kBeamBottom), tension(2, kBeamBottom)));
    for (int k = 0; k < kBeamCases; ++k)
      r.allow_shear[i][k] = k == 3 && !g_step.options.snow ? 0.0f : kn(c[k].Qa);
    const int span_order[4] = {0, 3, 1, 2};
    double need[2] = {}, psi[2] = {}, anchorage[2] = {};
    int32_t count[2] = {};
    for (int k = 0; k < kBeamCases; ++k) {
      r.shear_span[i][k] = static_cast<float>(c[span_order[k]].alpha);
      for (int s = 0; s < 2; ++s) {
        need[s] = std::max(need[s], c[k].required[s]);
        psi[s] = std::max(psi[s], c[k].psi_required[s]);
        anchorage[s] = std::max(anchorage[s], std::trunc(c[k].anchorage[s]));
        count[s] = std::max(count[s], c[k].count[s]);
      }
    }
    for (int s = 0; s < 2; ++s) {
      r.required_area[i][s] = static_cast<float>(need[s]);
      r.perimeter[i][s] = static_cast<float>(psi[s]);
      r.anchorage[i][s] = static_cast<int16_t>(anchorage[s]);
      r.anchorage[i][2 + s] = static_cast<int16_t>(count[s]);
      r.bars[i][s][0] = c[0].bars[s][0];
      r.bars[i][s][1] = c[0].D1;
      r.bars[i][s][2] = c[0].bars[s][1];
      r.bars[i][s][3] = c[0].D2;
      r.second_layer[i][s] = w.second[i][s] ? 1 : 0;
    }
    const int16_t legs = c[0].stirrup_legs;
    r.stirrups[i][0] = legs == 0 || legs == 2 ? 2 : legs;
    r.stirrups[i][1] = c[0].stirrup_size;
    r.stirrups[i][2] = c[0].stirrup_pitch;
    r.stirrup_ratio[i] = static_cast<float>(w.pw_record[i]);
    r.ratio_raised[i] = w.low_ratio[i];
    for (int k = 0; k < kBeamCases; ++k) {
      r.design_moment[i][k] = static_cast<float>(M[k]);
      r.design_shear[i][k] = static_cast<float>(Q[k]);
    }
    r.crack[i] = w.crack[i];
    r.anchorage_length[i] = static_cast<float>(w.la[i]);
    for (int t = 0; t < 2; ++t)
      for (int s = 0; s < 2; ++s)
        for (int m = 0; m < 2; ++m) {
          r.bond[i][4 * t + 2 * s + m] = static_cast<float>(w.tau[i][t][s][m]);
          r.bond_marks[i][4 * t + 2 * s + m] = w.bond_marks[i][t][s][m];
        }
  }
  for (int k = 0; k < 4; ++k) {
    r.ultimate_no_slab[k] = knm(w.Mu[k]);
    r.ultimate[k] = knm(w.Mu[k] + (k % 2 == 0 ? w.Mus : 0));
  }
  for (int k = 0; k < kBeamCases; ++k) {
    r.MES2[k] = w.bend_case_bits[k];
    r.MES2[4 + k] = w.shear_case_bits[k];
  }
  r.concrete_kind = static_cast<uint8_t>(w.concrete->kind & 0xFF);
  r.shear_factor = g_step.options.shear_factor[w.dir];
  r.layer_gap = static_cast<float>(w.layer_gap);
  r.layer_distance = static_cast<float>(w.s);
  for (int t = 0; t < 2; ++t)
    for (int s = 0; s < 2; ++s) r.allowable_bond[2 * t + s] = static_cast<float>(w.fb[t][s]);
}

// Appends the step's record to a copy table.
void append(int16_t id) { wfc_writ(id, wfc_rcnt(id), 1, &g_step.rec); }

}  // namespace

BeamOptions& beamchk_options() { return g_step.options; }

const KwGdaw& beamchk_record() { return g_step.rec; }

const WtCtl* beamchk_groups(int32_t& count) {
  count = g_step.lines.count;
  return g_step.lines.at;
}

double beamchk_increment(const BeamWork& w, int i, int c) {
  const BeamOptions& o = g_step.options;
  const double snow = o.snow_mode == 2 ? (o.snow_long - o.snow_short) * w.snow_shear[i] : 0;
  return w.Q[i][c] - w.Q[i][0] + snow;
}

void beamchk_reset() {
  g_step.lines.release();
  g_step.concrete.release();
  g_step.steel.release();
  g_step.masters.release();
  g_step.owari.release();
  g_step = BeamStep{};
}

double beamchk_slab_moment(const BeamWork& w) {
  if (!g_step.options.slab_bars) return 0;
  const WSeg* seg = segment_of(w.x, w.y, w.level);
  Slkl slab{};
  if (!seg || !wte_record(F_SLKL, seg->slab_bar - 1, slab)) return 0;
  const double as = slab.area != 0 ? slab.area : rbar_area_s(slab.bar_count, slab.bar_size);
  const Mtetsu* steel = g_step.steel.find(slab.steel - 1);
  const double sys = steel ? steel->ft_short : 0;
  return 0.9 * sys * as * w.d * w.g0;
}

double beam_slab_depth(const Wtjt& t) {
  const WlElm* el = ELMS(t.x, t.y, t.level);
  const ElmPiece* p = piece_of(t);
  if (!el || !p || (p->P & kNoSlabDepth) || t.level >= calc_nz() - 1) return 0;
  const CalcModel& m = calc_model();
  const int32_t a = el->MP + p->MP;
  const int32_t line = m.glms && p->GL_REC >= 0 && p->GL_REC < m.gl_count ? m.glms[p->GL_REC].L[0] : 0;
  int16_t ends[8] = {};
  axl_find_supports(t.x, t.y, t.level, t.piece, ends);
  int16_t strip[3] = {};
  if (!sec_nearest_element(ends[0], ends[1], t.level + 1, ends[4], ends[5], 0, a, a + line, kStripAbove, 0, strip)) return 0;
  return strip[1] / 1000.0;
}

BeamSkip beamchk_skip() { return g_step.skip; }

int beamchk_place(const WtElm& e, const Wtjt* joints, int n, BeamWork& w, KwFog& f) {
  KwGdaw& r = g_step.rec;
  r = KwGdaw{};
  const Wtjt& first = joints[0];
  const ElmPiece* p0 = piece_of(first);
  g_step.skip = BeamSkip::none;
  if (!p0) return -1;
  w.x = first.x, w.y = first.y, w.level = first.level, w.piece = first.piece;
  bool wish = false, have_dt = false;
  double dt = 0;
  int32_t master = 0;
  w.Dm = 0;
  // The depth and the label come from the member-load records of the girder pieces only: a
  // wall column's load number counts the column records, and read as a girder record it names
  // another member or none (a zeroed record, depth 0, would skip the beam unseen). The label
  // is the first joint's when it has one, else the first girder joint's.
  bool have_depth = false;
  for (int k = 0; k < n; ++k) {
    const ElmPiece* p = piece_of(joints[k]);
    if (!p) continue;
    KwKjg load{};
    if (girder_load(*p, load)) {
      if (!have_depth || load.BZ[1] < w.Dm) w.Dm = load.BZ[1];
      if (!have_depth) w.load = load;
      have_depth = true;
    }
    if (p->SEC_OUT) g_step.b_flag = true;
    if (p->SPANDREL) wish = true;
    // The per-member Dt is held in metres.
    if (!have_dt && std::fabs(p->DT) > kDtOverride) have_dt = true, dt = 100.0 * p->DT;
    if (master == 0 && p->BEAM_BAR != 0) master = p->BEAM_BAR, r.own_master = static_cast<uint8_t>(p->BEAM_BAR & 0xFF);
  }
  // A beam all of whose pieces are wall columns (a foundation girder under a wall) has no
  // girder record: its section is the beam list placed on its first joint's segment.
  if (!have_depth) have_depth = placed_section(first, w);
  if (!have_depth) {
    g_step.skip = BeamSkip::no_section;
    wfc_logf("梁の断面寸法が無い(%d,%d,%d)\n", first.x, first.y, first.level);
    return -1;
  }
  if (g_step.ghan.section_lists) {
    for (int k = 0; k < n; ++k) {
      const ElmPiece* p = piece_of(joints[k]);
      if (!p || p->BEAM_SEC == 0) continue;
      r.section_list = static_cast<uint8_t>(p->BEAM_SEC);
      Gdlist list{};
      wte_record(F_GDLIST, p->BEAM_SEC - 1, list);
      if (placement(e, g_step.options.list_at_first_joint ? first : joints[k], list) != 0) {
        g_step.skip = BeamSkip::placement;
        return -1;
      }
      master = list.bar_master;
      r.own_master = static_cast<uint8_t>(list.bar_master & 0xFF);
      break;
    }
  }
  if (master == 0) {
    const WSeg* seg = segment_of(first.x, first.y, first.level);
    master = seg ? static_cast<int16_t>(seg->mlgir) : 0;
  }
  w.master = g_step.masters.find(master - 1);
  if (!w.master) {
    g_step.skip = BeamSkip::no_master;
    wfc_logf("梁配筋マスターが無い(%d,%d,%d)\n", first.x, first.y, first.level);
    return -1;
  }
  r.bar_master = static_cast<int16_t>(master);
  std::memcpy(r.name, w.load.NAME, sizeof r.name);
  r.storey = e.floor;
  r.line = e.line;
  r.ordinal = e.ordinal;
  w.dir = first.y % 2 == 0 ? 1 : 0;
  r.direction = static_cast<uint8_t>(w.dir);
  const StoreyEntry& entry = g_step.storeys[static_cast<size_t>(w.storey)];
  w.concrete = g_step.concrete.find(entry.concrete);
  if (!w.concrete) w.concrete = &g_step.no_concrete;
  r.concrete = entry.concrete;
  w.main_steel = g_step.steel.find(w.master->main_steel - 1);
  if (!w.main_steel) w.main_steel = &g_step.no_steel;
  w.stirrup_steel = g_step.steel.find(w.master->stirrup_steel - 1);
  if (!w.stirrup_steel) w.stirrup_steel = &g_step.no_steel;
  r.main_steel = static_cast<int16_t>(w.master->main_steel - 1);
  r.stirrup_steel = static_cast<int16_t>(w.master->stirrup_steel - 1);

  w.b = 100.0 * w.load.BZ[2];
  const double hs = g_step.ghan.extra_depth || wish ? beam_slab_depth(first) : 0;
  w.D = 100 * hs + 100 * w.Dm;
  if (w.D < kMinDepth) {
    g_step.skip = BeamSkip::shallow;
    char text[64];
    std::snprintf(text, sizeof text, "梁せいが15cm未満(%d,%d,%d)\n", first.x, first.y, first.level);
    fw_trace(text);
    return -1;
  }
  w.dt = have_dt ? dt : entry.dt[w.dir];
  const Mlgir& m = *w.master;
  const int16_t D1 = m.value10, D2 = m.value64 != 0 ? m.value64 : m.value10;
  double gap = m.value60;
  if (gap == 0) gap = std::max(1.5 * (D1 + D2) / 2, 25.0);
  w.layer_gap = gap;
  w.s = ((rbar_outdia(D1) + rbar_outdia(D2)) / 2 + gap) / 10;
  w.d = w.D - w.dt;
  w.j = 7 * w.d / 8;
  w.d1 = w.D - w.dt;
  w.d2 = w.D - w.dt - w.s;
  for (int i = 0; i < kBeamPositions; ++i) {
    w.second[i][kBeamTop] = m.bars[4 * i + 1] != 0;
    w.second[i][kBeamBottom] = m.bars[4 * i + 3] != 0;
    for (int s = 0; s < 2; ++s) {
      w.depth[i][s] = w.second[i][s] ? w.D - w.dt - w.s / 2 : w.D - w.dt;
      w.arm[i][s] = 7 * w.depth[i][s] / 8;
      w.cover[i][s] = 100 * w.Dm - w.depth[i][s];
    }
    for (BeamCase& k : w.c[i]) {
      k.D1 = D1, k.D2 = D2;
      for (int s = 0; s < 2; ++s) {
        k.bars[s][0] = m.bars[4 * i + 2 * s];
        k.bars[s][1] = m.bars[4 * i + 2 * s + 1];
        k.area[s] = rbar_area_s(k.bars[s][0], D1) + rbar_area_s(k.bars[s][1], D2);
      }
      k.stirrup_size = m.value26[0], k.stirrup_legs = m.value26[1], k.stirrup_pitch = m.value26[2];
    }
  }
  w.L = e.length / 10.0;
  w.a_left = e.ext_left / 10.0;
  w.a_right = e.ext_right / 10.0;
  double slabs = 0;
  for (const int32_t thickness : p0->SLB_REC) {
    const double t = thickness / 10.0;
    if (t > 0) slabs += std::min(6 * t, 100.0) * t;
  }
  w.b_shear = std::min((w.b * w.D + slabs) / w.D, 1.5 * w.b);
  scale_forces(f, w);
  return 0;
}

void beamchk_forces(const KwFog& f, BeamWork& w) {
  const BeamOptions& o = g_step.options;
  const double cm = o.end_factor, cc = o.centre_factor;
  const bool heavy = o.snow_mode == 2;
  const double s1 = heavy ? o.snow_long : 0, s3 = heavy ? o.snow_short : 0, s2 = o.snow_case;
  const double F0 = f.ML[0], F4 = f.ML[1], F8 = f.ML[2], F16 = f.MC[0], F20 = f.MC[1], F24 = f.MC[2];
  const double F32 = f.MR[0], F36 = f.MR[1], F40 = f.MR[2], F48 = f.QL[0], F52 = f.QL[1], F56 = f.QL[2];
  const double F64 = f.QR[0], F68 = f.QR[1], F72 = f.QR[2];
  auto& M = w.M;
  auto& Q = w.Q;
  M[0][0] = -(cm * F0 + s1 * F4);
  M[1][0] = -(F16 + (F32 - F0) / 2 - cc * (F32 - F0) / 2 + s1 * F20);
  M[2][0] = cm * F32 + s1 * F36;
  Q[0][0] = F48 + s1 * F52;
  Q[2][0] = F64 + s1 * F68;
  Q[1][0] = (Q[0][0] + Q[2][0]) / 2;
  if (o.snow_mode != 0) {
    M[0][3] = -(F0 + s2 * F4);
    M[1][3] = -(F16 + s2 * F20);
    M[2][3] = F32 + s2 * F36;
    Q[0][3] = F48 + s2 * F52;
    Q[2][3] = F64 + s2 * F68;
    Q[1][3] = (Q[0][3] + Q[2][3]) / 2;
  }
  const double a = w.a_left, L = w.L, Lt = a + L + w.a_right;
  auto m = [&](double x) { return Lt == 0 ? F8 : F8 - (F8 + F40) * x / Lt; };
  w.EL = -m(a);
  w.ER = -m(a + L);
  w.EC = w.parts_centre ? F24 : (w.EL + w.ER) / 2;
  w.QE = std::max(std::fabs(F56), std::fabs(F72));
  for (int c = 1; c <= 2; ++c) {
    const double s = c == 1 ? 1 : -1;
    M[0][c] = s * w.EL - F0;
    M[1][c] = s * w.EC - F16;
    M[2][c] = s * w.ER + F32;
    Q[0][c] = F48 + s * F56;
    Q[1][c] = w.parts_centre ? (F48 + F64) / 2 + s * w.centre_shear : (F48 + F64 + s * (F56 + F72)) / 2;
    Q[2][c] = F64 + s * F72;
    if (heavy) {
      M[0][c] -= s3 * F4;
      M[1][c] -= s3 * F20;
      M[2][c] += s3 * F36;
      Q[0][c] += s3 * F52;
      Q[1][c] += s3 * (F52 + F68) / 2;
      Q[2][c] += s3 * F68;
    }
  }
  w.snow_shear[0] = F52;
  w.snow_shear[1] = (F52 + F68) / 2;
  w.snow_shear[2] = F68;
}

int beam_upper_wall(const WtElm& e) {
  if (e.kind != kWtElmGirder) return 0;
  for (int k = 0; k < std::min<int>(e.joint_count, kWtjtMax); ++k) {
    Wtjt t{};
    if (!wte_record(F_WTJT, wt_first_joint(e) + k, t)) continue;
    const ElmPiece* p = piece_of(t);
    if (p && p->TRANS_BEAM) return 1;
  }
  return 0;
}

int beam_upper_wall_find(int index, int count, int32_t first) {
  if (count <= 0 || index < 0 || index >= count) return 0;
  auto* group = static_cast<WtElm*>(iimalloc(static_cast<size_t>(count) * sizeof(WtElm)));
  if (!group) {
    wfc_error(kErrWallGroup, -1, 0, 0);
    wfc_logf("wtea malloc error n(%d)\n", count);
    return -1;
  }
  int found = 0;
  if (first >= 0 && first <= wfc_rcnt(F_WT_ELM) - count && wfc_read(F_WT_ELM, first, count, group) != -1) {
    const WtElm& beam = group[index];
    for (int i = 0; i < count && !found; ++i) {
      const WtElm& m = group[i];
      if (i == index || m.kind != kWtElmWall || m.floor != beam.floor + 1) continue;
      if (beam.D1[WtElm::U] <= m.wza[WtElm::L_D][WtElm::U] && m.wza[WtElm::R_D][WtElm::U] <= beam.D2[WtElm::U]) {
        g_step.upper_wall = m;
        found = 1;
      }
    }
  }
  iifree(group);
  return found;
}

int beamchk_begin(const WtElm& e, Wtjt (&joints)[kWtjtMax], int& n, KwFog& f, BeamWork& w) {
  n = e.joint_count;
  if (n <= 0 || n > kWtjtMax) return -1;
  if (wt_first_joint(e) > wfc_rcnt(F_WTJT) - n || wfc_read(F_WTJT, wt_first_joint(e), n, joints) == -1) return -1;
  // A foundation girder has no end forces of the frame (no KW_FOG number): the frame passes
  // it nothing but through the footings under it, whose forces the foundation check adds.
  f = KwFog{};
  if (e.member_number >= 0 && !wte_record(F_KW_FOG, e.member_number, f)) return -1;
  const CalcModel& model = calc_model();
  const int level = joints[0].level;
  if (!model.stor || level < 0 || level >= model.stor_count) return -1;
  // SO_GS and SO_GP hold one record a plan level: the beam's own level picks its entry, also
  // where levels that share one storey number make Z run behind the level.
  w.storey = level;
  if (w.storey >= static_cast<int>(g_step.storeys.size())) return -1;
  return 0;
}

void beamchk_checks(BeamWork& w) {
  const BeamOptions& o = g_step.options;
  for (int i = 0; i < kBeamPositions; ++i)
    for (int c = 0; c < kBeamCases; ++c) beamchk_bending(w, i, c);
  for (int i = 0; i < kBeamPositions; ++i)
    for (const BeamCase& k : w.c[i])
      for (int s = 0; s < 2; ++s) w.largest[i][s] = std::max(w.largest[i][s], k.area[s]);
  for (int i = 0; i < kBeamPositions; ++i) {
    for (int c = 0; c < kBeamCases; ++c) {
      if (c == 3 && !o.snow) continue;
      beamchk_shear(w, i, c);
      beam_shear_check(w, i, c);
    }
    const BeamCase* k = w.c[i];
    if (w.shear_bits & (1 << i)) {
      double pw = k[2].pw_required >= k[1].pw_required ? k[2].pw_required : k[1].pw_required;
      if (o.long_term_stirrups) pw = std::max(pw, k[0].pw_required);
      w.pw_record[i] = 100 * pw;
    }
  }
  beam_bond(w);
  beam_bond_anchorage(w);
}

void beamchk_finish(const BeamWork& w) { fill_record(w, g_step.rec); }

namespace {

// The check of e with the forces its begin gives it, and the parts added by add.
template <class Add>
int check_with(const WtElm& e, Add add) {
  BeamWork w{};
  w.g0 = g_step.ghan.strength_factor;
  Wtjt joints[kWtjtMax];
  int n = 0;
  KwFog f{};
  if (beamchk_begin(e, joints, n, f, w) != 0) return -1;
  add(f, w);
  if (beamchk_place(e, joints, n, w, f) != 0) return -1;
  beamchk_forces(f, w);
  beamchk_checks(w);
  beamchk_finish(w);
  return 0;
}

}  // namespace

int beamchk_one(const WtElm& e, int recheck) {
  // The frame gives a foundation girder no forces: the beam check has nothing to check it
  // for, and the report lists it as not checked (its section is checked with the foundation).
  if (e.member_number < 0) return -1;
  return check_with(e, [&](KwFog& f, BeamWork& w) {
    if (recheck)
      add_upper_wall(e, f);
    else
      take_wall_parts(e, f, w);
  });
}

int beamchk_section(const WtElm& e) {
  // No forces at all: the record's bars, sizes and strengths are the section's own.
  return check_with(e, [](KwFog& f, BeamWork&) { f = KwFog{}; });
}

int beamchk_load() {
  BeamStep& st = g_step;
  beamchk_reset();
  wte_record(F_JIS_K, 0, st.jis);
  wte_record(F_SNOWS, 0, st.snows);
  wte_record(F_GDXY, 0, st.gdxy);
  // The step's copy marks the settings as read; the table keeps its own.
  st.gdxy.checked[0] = st.gdxy.checked[1] = 1;
  wte_record(F_GHAN, 0, st.ghan);
  BeamOptions& o = st.options;
  for (int d = 0; d < 2; ++d) {
    o.stirrup_lower[d] = st.ghan.stirrup_lower[d];
    o.stirrup_upper[d] = st.ghan.stirrup_upper[d];
    o.shear_method[d] = st.gdxy.shear_method[d];
    o.shear_factor[d] = st.gdxy.shear_factor[d];
  }
  o.short_term_shear = st.ghan.short_term_shear;
  o.bond_method = st.ghan.bond_method;
  o.crack_test = st.ghan.crack_test;
  o.slab_bars = st.gdxy.slab_bars;
  o.snow = st.snows.mode != 0;
  o.snow_mode = st.snows.mode;
  o.snow_long = st.snows.long_share, o.snow_case = st.snows.coefficient16, o.snow_short = st.snows.coefficient20;
  o.end_factor = st.jis.end_moment_factor, o.centre_factor = st.jis.centre_moment_factor;

  const int32_t n = wfc_rcnt(F_SO_GS);
  if (n <= 0) {
    calc_progress("SO_GS 無し");
    return -1;
  }
  st.storeys.assign(static_cast<size_t>(n), StoreyEntry{});
  for (int32_t q = 0; q < n; ++q) {
    SoGs r{};
    wte_record(F_SO_GS, n - 1 - q, r);
    st.storeys[static_cast<size_t>(q)].concrete = static_cast<int16_t>(r.beam_concrete - 1);
  }
  const int32_t m = wfc_rcnt(F_SO_GP);
  if (m <= 0) {
    calc_progress("SO_GP 無し");
    return -1;
  }
  for (int32_t q = 0; q < std::min(n, m); ++q) {
    SoGp r{};
    wte_record(F_SO_GP, m - 1 - q, r);
    st.storeys[static_cast<size_t>(q)].dt[0] = r.dt[0];
    st.storeys[static_cast<size_t>(q)].dt[1] = r.dt[1];
  }
  const char* failed = !load(F_MCONC, st.concrete)  ? "con malloc error\n"
                       : !load(F_MTETSU, st.steel)   ? "tet malloc error\n"
                       : !load(F_MLGIR, st.masters)  ? "mgr malloc error\n"
                       : nullptr;
  if (!failed && !load(F_O_WARI, st.owari)) st.owari.release();  // without room: no factors
  if (!failed && !load(F_WT_CTL, st.lines)) failed = "wct malloc error\n";
  if (failed) {
    wfc_log(failed);
    beamchk_reset();
    return -1;
  }
  return 0;
}

int beamchk_main() {
  BeamStep& st = g_step;
  for (int16_t id : {F_KW_GDAW, F_KW_GDAWB, F_KW_GDAWN, F_KW_GDAWH}) wfc_del(id);
  if (beamchk_load() != 0) return -1;
  st.placement_problem = false;
  int32_t next = 0, ng[2] = {0, 0};
  for (int32_t l = 0; l < st.lines.count; ++l) {
    const WtCtl& line = st.lines.at[l];
    const int count = line.walls + line.beams;
    for (int k = 0; k < count; ++k) {
      const int32_t rec = line.first_record + k;
      WtElm e{};
      if (!wte_record(F_WT_ELM, rec, e) || e.kind != kWtElmGirder) continue;
      st.b_flag = false;
      const bool recheck = beam_upper_wall(e) && beam_upper_wall_find(k, count, line.first_record) == 1;
      st.rechecked = recheck;
      bool failed = false;
      if (beamchk_one(e, 0) == 0) {
        wfc_writ(F_KW_GDAW, next, 1, &st.rec);
        e.check_record = next++;
        if (st.rec.MES[0] || st.rec.MES[4]) {
          append(F_KW_GDAWN);
          ++ng[st.rec.direction == 0 ? 0 : 1];
          failed = true;
        }
        if (st.b_flag) append(F_KW_GDAWB);
      } else {
        e.check_record = -1;
      }
      wfc_writ(F_WT_ELM, rec, 1, &e);
      // The re-check with the wall it carries is the beam's check too: a beam that passes
      // only without the wall's couple fails, counted once.
      if (recheck && beamchk_one(e, 1) == 0) {
        append(F_KW_GDAWH);
        if ((st.rec.MES[0] || st.rec.MES[4]) && !failed) ++ng[st.rec.direction == 0 ? 0 : 1];
      }
      st.rechecked = false;
    }
  }
  if (ng[0] != 0) warn_set(kWarnX, ng[0]);
  if (ng[1] != 0) warn_set(kWarnY, ng[1]);
  const bool problem = st.placement_problem;
  beamchk_reset();
  if (problem) fw_notify("梁断面リスト配置に問題があります。\nデータチェック参照");
  return 0;
}
