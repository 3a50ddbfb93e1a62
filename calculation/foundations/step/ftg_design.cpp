// Footing design of the foundation step: the torsion the pile heads put into the footing of
// every pile point, and the design of every spread footing. Both run while the work set is in
// gravitational units (t, m, kgf/cm2); the spread-footing records are written in SI.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "calculation/foundations/ftcv_units.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/foundations/step/foundation_design.h"
#include "calculation/sections/bars/bar_tables.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/t_dkiso.h"

namespace {

constexpr double kForce = kFtcvForce;    // kN per t
constexpr double kStress = kFtcvStress;  // N/mm2 per kgf/cm2

// Record rec of table id into a zeroed out; false when the table does not hold it or the
// read fails, so that a record number taken from another table never reads past the end.
template <typename T>
bool read_record(int16_t id, int32_t rec, T& out) {
  out = T{};
  return rec >= 0 && rec < wfc_rcnt(id) && wfc_read(id, rec, 1, &out) != -1;
}

// A master value in N/cm2 as kgf/cm2.
double kgf_cm2(double n_cm2) { return n_cm2 / 100 / kStress; }

// The quotient, or 0 where the divisor is 0: a design value of a footing with a zero size or
// a master without the stress stays 0 instead of becoming inf or NaN in the record.
double ftg_design_ratio(double a, double b) { return b == 0 ? 0 : a / b; }

// Every point of the work set back to FTOUTP from record 0.
void write_points() {
  const int32_t n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(std::max(zcmft.points, 0)), zcmft.outp.size()));
  if (n > 0) wfc_writ(F_FTOUTP, 0, n, zcmft.outp.data());
}

// --- pile-cap torsion ----------------------------------------------------------------------

constexpr double kCapStirrupLargest = 25.0;  // cm, the largest pitch of torsion stirrups

// The torsion check's fields of a point by their byte offset in the record.
float& value_at(FtoutpRecord& p, int offset) { return p.torsion_values[(offset - 56) / 4]; }
float& result_at(FtoutpRecord& p, int offset) { return p.torsion_results[(offset - 496) / 4]; }

// The footing and masters of a pile point, as the torsion check uses them.
struct CapFooting {
  FtftinRecord f;
  Mconc concrete;
  Mtetsu bar;
};

// The torsion check of direction j of point p; the FTS_SUI record the point names is read
// into its place in the work set first. A footing whose sizes or allowable stress make a
// divisor of the check 0 is passed over with a run-log line, its fields left as they were. A
// footing without bars (no size or no count) is checked for all that needs no bars: the
// torsion, the stresses and the longitudinal bar area it asks for; the bar pitch, a1, a2 and
// the stirrup spacing stay 0 (the report says "配筋なし").
void torsion_direction(FtoutpRecord& p, const CapFooting& c, int j) {
  const FtftinRecord& f = c.f;
  const double B = (j == 0 ? f.length_x : f.length_y) * 100.0;
  const double B2 = (j == 0 ? f.length_y : f.length_x) * 100.0;
  const double H = f.depth * 100.0;
  const double cover = f.cover * 100.0;
  const double d = H - cover;
  const double a = f.bar_centre;
  const int n = f.bar_count;

  const double jt = (d - a) * 7 / 8;
  const double P = 2 * ((B - 2 * a) + (d - 2 * a));
  const double ab = rbar_area(1, f.bar_size);
  const bool bars = n > 0 && f.bar_size != 0 && ab > 0;
  const double ft = kgf_cm2(c.bar.ft_short);
  const double fc = kgf_cm2(c.concrete.shear_short);

  // The FTS_SUI number is the low 16 bits of the field.
  const int16_t s = static_cast<int16_t>(p.ssui_rec & 0xffff);
  const bool in_table = s > 0 && static_cast<size_t>(s) <= zcmft.ssui.size();
  FtsSuiRecord* sui_at = in_table ? &zcmft.ssui[static_cast<size_t>(s - 1)] : nullptr;
  if (sui_at && s - 1 < wfc_rcnt(F_FTS_SUI)) wfc_read(F_FTS_SUI, s - 1, 1, sui_at);
  // Piles that took no horizontal force put no torsion into the footing: a torsion of 0 is
  // then no check, and the run log and the page say so.
  if (!sui_at || fts_sui_no_horizontal_force(*sui_at, j))
    wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  %s方向  杭頭のねじれ：水平力未検討（杭が水平力を負担していません）\n",
             p.kslist_rec, p.list_name, j == 0 ? "Ｘ" : "Ｙ");
  if (!sui_at) return;
  FtsSuiRecord& sui = *sui_at;

  const double Ak = (B - 2 * a) * (d - 2 * a);
  if (Ak == 0 || ft == 0 || H == 0 || B == 0 || jt == 0 || d * (B - a) == 0) {
    wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  %s方向  杭頭のねじれを検定できません（フーチングの寸法・許容応力度に０）\n",
             p.kslist_rec, p.list_name, j == 0 ? "Ｘ" : "Ｙ");
    return;
  }
  const double e = bars ? (d - 2 * a) / n : 0;
  const double g = bars ? ((B - 2 * a) + e) / 2 : 0;

  const double Mp = std::fabs(static_cast<double>(sui.m_head[j][0]));
  const double Qp = static_cast<double>(sui.q_pile[j][0]) * 1000;
  const int np = sui.all_hon[j][0];

  const double T = (Mp * 100000 + (H / 2 - cover) * Qp) * np;
  const double aL = T * P / (2 * ft * Ak);
  const double a1 = bars ? T * e / (2 * ft * Ak) : 0;
  const double a2 = bars ? T * g / (2 * ft * Ak) : 0;
  // Torsion of a rectangular section: b is its shorter side and D its longer, whichever of
  // the footing's width and depth that is. Taking the width for b would make a cap wider than
  // deep look far less stressed than it is.
  const double b_short = std::min(B, H), d_long = std::max(B, H);
  // The stirrup pitch the torsion asks for, held to the largest a member's torsion stirrups
  // may have (250 mm and half the section's shorter side, as for the stirrups of a beam): a
  // small torsion asks no pitch of metres. A pitch closer than the bars can be laid is NG.
  const double largest = std::min(kCapStirrupLargest, b_short / 2);
  const double needed = !bars || T == 0 ? 0 : 2 * ft * Ak * ab / T;
  const double spacing = std::min(needed, largest);
  const int least = rbar_min_pitch(f.bar_size, 0);
  if (bars && T != 0 && spacing * 10 < least)
    wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  %s方向  杭頭のねじれ：スターラップＤ%d の必要間隔 %.0fmm が鉄筋を並べられる間隔 %dmm より狭い NG\n",
             p.kslist_rec, p.list_name, j == 0 ? "Ｘ" : "Ｙ", f.bar_size, spacing * 10, least);
  const double tauT = (2.6 / (d_long / b_short + 0.45) + 3) * T / (b_short * b_short * d_long);
  const double Qt = Qp * np;
  const double tauQ = Qt / (d * (B - a) * 7 / 8);
  const double Np = np == 0 ? 0 : static_cast<double>(p.n_long) * 1000 / np;
  const double tauN = Np / (B * jt);

  const int k = 4 * j;
  value_at(p, 108 + k) = static_cast<float>(aL);
  value_at(p, 116 + k) = static_cast<float>(P);
  value_at(p, kFtoutpTorsionLeastPitch) = static_cast<float>(least);
  value_at(p, kFtoutpTorsionLever) = static_cast<float>((H / 2 - cover) / 100);
  value_at(p, kFtoutpTorsionPiles + k) = static_cast<float>(np);
  const struct {
    int offset;
    double v;
  } results[] = {{496, B},  {504, B2},        {512, jt},       {520, e},          {528, g},
                 {536, Ak}, {544, a1},        {552, a2},       {560, ab},         {568, spacing},
                 {576, ft}, {584, fc},        {592, tauT},     {600, tauQ},       {608, tauN},
                 {616, T / 100000}, {624, Mp}, {632, Qp / 1000}, {640, Qt / 1000}, {648, Np / 1000}};
  for (const auto& r : results) result_at(p, r.offset + k) = static_cast<float>(r.v);
}

void torsion_point(FtoutpRecord& p) {
  KslistRecord list;
  CapFooting c{};
  if (p.kslist_rec == 0 || !read_record(F_KSLIST, p.kslist_rec - 1, list)) return;
  if (list.footing_kind == 1 || list.footing_list <= 0 || !read_record(F_FTFTIN, list.footing_list - 1, c.f)) return;
  const FtftinRecord& f = c.f;
  value_at(p, 56) = value_at(p, 60) = f.bar_centre;
  value_at(p, kFtoutpTorsionCover) = f.cover;
  p.torsion_codes[0] = f.bar_size;
  p.torsion_codes[1] = f.bar_code2;
  p.torsion_codes[2] = static_cast<uint8_t>(f.concrete & 0xff);
  p.torsion_codes[3] = static_cast<uint8_t>(f.bar_master & 0xff);
  value_at(p, 64) = f.length_x;
  value_at(p, 68) = f.length_y;
  value_at(p, 72) = value_at(p, 76) = f.depth;
  // The masters by their whole numbers: the tables hold more records than a byte can name,
  // so the stored low bytes may name another record.
  const int concrete = f.concrete, bar = f.bar_master;
  if (concrete == 0 || bar == 0 || !read_record(F_MCONC, concrete - 1, c.concrete) ||
      !read_record(F_MTETSU, bar - 1, c.bar))
    return;
  if (f.bar_count <= 0 || f.bar_size == 0 || rbar_area(1, f.bar_size) <= 0)
    wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  配筋なし：杭頭のねじれの鉄筋（ピッチ・a1・a2・スターラップ間隔）は検定していません\n",
             p.kslist_rec, p.list_name);
  for (int j = 0; j < 2; ++j) torsion_direction(p, c, j);
}

// --- spread footings -----------------------------------------------------------------------

// Allowable tensile and bond stresses, t/m2.
struct Allowable {
  double ft, fa;
};

// The contact pressure (kN/m2) of the list's footing where it is joined with others into one
// strip: the largest the strip's no-tension pressure gives under it, 0 where the footing lies
// wholly on the part of a bearing strip that lifts (the strip's pressure under it, as its strip
// page and the plans show it). -1 for a footing standing alone, which bears its own load
// uniformly, and for one of a strip that overturns, which has no pressure to give.
float joined_pressure(const std::vector<KwBtsRecord>& strips, int32_t list) {
  for (const KwBtsRecord& s : strips) {
    if (s.kind != 2 || s.list != list || s.joined == 0) continue;
    if (s.strip_state == kStripFootingBears) return s.sigma_m;
    if (s.strip_state == kStripFootingLifted) return 0;
  }
  return -1;
}

// One spread footing's design record, in gravitational units, from its list, footing list
// and masters; the footing's own values are stored as the conversion to SI expects them.
// strip: the pressure of a footing joined into a strip (kN/m2), or -1. stopped: the footing is
// joined into a strip that overturns (or only tension could carry): it has no pressure to
// design its slab for, so the slab's moment, shear, bars and bond stay 0; its pressures stay its
// own load spread over it, the share of the load its foundation girders carry.
TDkisoRecord design_footing(const KslistRecord& list, int32_t r, const FtftinRecord& f, const Mconc& concrete,
                            const Mtetsu& bar, float strip, bool stopped) {
  TDkisoRecord rec{};
  const double Lx = f.length_x, Ly = f.length_y, D = f.depth, a = f.bar_centre, l = f.projection;
  const double d = D - a / 100;
  const double jj = d * 7 / 8;
  const double A = Lx * Ly;
  const double W = A * f.area_load / kForce + A * f.depth_df * f.unit_weight / kForce;
  const double N = list.n_long_sum / kForce;
  const Allowable longterm{kgf_cm2(bar.ft_long) * 10, kgf_cm2(concrete.bond_long) * 10};
  const Allowable seismic{kgf_cm2(bar.ft_short) * 10, kgf_cm2(concrete.bond_short) * 10};

  for (int j = 0; j < 2; ++j) {
    // One load case: the axial force N + nk; slot 0 the long-term case, 2 + 2k seismic case k.
    auto one_case = [&](double nk, const Allowable& al, int slot) {
      double se = A == 0 ? 0 : (N + W + nk) / A * f.pressure_factor;
      double s = A == 0 ? 0 : (N + nk) / A;
      if (strip >= 0 && A != 0) {
        // Joined into a strip, the footing is part of one body on the ground: its pressure is
        // the strip's under it, the one its strip page judges, and the slab bends under that
        // pressure less its own weight and the soil's over it (uniform over the footing). A
        // seismic axial force adds its own share over the footing.
        se = strip / kForce + nk / A;
        s = se - W / A;
      }
      rec.pressure_e[j][slot] = static_cast<float>(se);
      rec.pressure[j][slot] = static_cast<float>(s);
      if (stopped) return std::pair{0.0, 0.0};
      const double M = s * l * l / 2;
      const double Q = s * l;
      rec.bar_area[j][slot] = static_cast<float>(ftg_design_ratio(M, al.ft * jj) * 10000);
      rec.bar_perimeter[j][slot] = static_cast<float>(ftg_design_ratio(Q, al.fa * jj) * 100);
      // Q is a shear per metre of width, so Q / j is already a stress: dividing it by the
      // footing's width b as well would make the stress b times too small. A footing of no
      // length carries no pressure and so no shear, and a lever arm of 0 (a footing no deeper
      // than its bar centre) gives no stress: τ is 0 then, never 0/0.
      rec.tau[j][slot] = static_cast<float>(ftg_design_ratio(Q, jj) * 1000 / 10000);
      return std::pair{M, Q};
    };
    const auto [M, Q] = one_case(0, longterm, 0);
    rec.moment[j] = static_cast<float>(M);
    rec.shear[j] = static_cast<float>(Q);
    rec.n_w[j] = static_cast<float>(N + W);
    const float* nk = j == 0 ? list.seismic_x : list.seismic_y;
    for (int k = 0; k < 2; ++k) {
      const double Nk = nk[k] / kForce;
      const auto [Mk, Qk] = one_case(Nk, seismic, 2 + 2 * k);
      rec.moment_k[j][k] = static_cast<float>(Mk);
      rec.shear_k[j][k] = static_cast<float>(Qk);
      rec.n_w_k[j][k] = static_cast<float>(N + W + Nk);
    }
  }

  rec.lx = f.length_x;
  rec.ly = f.length_y;
  rec.depth[0] = rec.depth[1] = f.depth;
  rec.h = f.depth_df;
  rec.a[0] = rec.a[1] = rec.a[2] = f.bar_centre;
  rec.lever[0] = rec.lever[1] = static_cast<float>(jj);
  // These four are entered in SI already: stored in t here so that the conversion to SI gives
  // them back as entered instead of scaling them a second time.
  rec.q = f.area_load / kFtcvForce;
  rec.w = f.unit_weight / kFtcvForce;
  if (!zcmft.kyopi.empty())
    for (int i = 0; i < 2; ++i) rec.limits[i] = zcmft.kyopi[0].footing_values[i] / kFtcvForce;
  rec.bar_size = f.bar_size;
  rec.bar_code2 = f.bar_code2;
  std::memcpy(rec.name, list.name, sizeof rec.name);
  rec.list = static_cast<int16_t>(r + 1);
  return rec;
}

}  // namespace

int ftg_load_conc() {
  const size_t n = std::min<size_t>(static_cast<size_t>(std::max(zcmft.points, 0)), zcmft.outp.size());
  for (size_t i = 0; i < n; ++i) torsion_point(zcmft.outp[i]);
  write_points();
  return 0;
}

int ftg_design_set() {
  // The strip footings the strip foundation made, read before the design records are cleared.
  std::vector<KwBtsRecord> strips(static_cast<size_t>(std::max(wfc_rcnt(F_KW_BTSN), 0)));
  if (!strips.empty() && wfc_read(F_KW_BTSN, 0, static_cast<int32_t>(strips.size()), strips.data()) == -1) strips.clear();
  wfc_del(F_T_DKISO);
  int32_t count = 0;
  for (int32_t r = 0; r < wfc_rcnt(F_KSLIST); ++r) {
    KslistRecord list;
    if (!read_record(F_KSLIST, r, list) || list.footing_kind == 0) continue;
    if (list.footing_list == 0) {
      wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  フーチングリストを指定していません\n", r + 1, list.name);
      continue;
    }
    FtftinRecord f;
    Mconc concrete;
    Mtetsu bar;
    // A list number that names no footing list (a project saved before the list was deleted)
    // leaves the footing undesigned: named, so that its missing page line has a reason.
    if (!read_record(F_FTFTIN, list.footing_list - 1, f)) {
      wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  フーチングリスト[%3d]がありません（検討できません）\n", r + 1, list.name,
               list.footing_list);
      continue;
    }
    if (f.concrete == 0 || f.bar_master == 0 ||
        !read_record(F_MCONC, f.concrete - 1, concrete) || !read_record(F_MTETSU, f.bar_master - 1, bar))
      continue;

    // A footing of no length or width has no area to bear on: its pressures would print as 0
    // beside an allowable value, as if it were safe. It is designed all the same (its line on
    // the page says NG) and named here.
    if (!(f.length_x > 0) || !(f.length_y > 0))
      wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  フーチングリスト[%3d]  Lx %.3f Ly %.3f：大きさのないフーチングは検討できません（判定 NG）\n",
               r + 1, list.name, list.footing_list, static_cast<double>(f.length_x), static_cast<double>(f.length_y));
    // A projection from half the footing's narrower side on reaches past the wall's face to its
    // middle (a project saved before the form refused it): the slab is designed for it as
    // entered, and the run log says it cannot be the footing's.
    const double narrower = std::min(f.length_x, f.length_y);
    if (narrower > 0 && f.projection >= narrower / 2)
      wfc_logf(" 基礎用荷重集中リスト[%3d]  名称[%.8s]  フーチングリスト[%3d]  出 l %.3f m がフーチングの幅 %.3f m の半分以上です"
               "（壁・柱の面からの出を入力して下さい）\n",
               r + 1, list.name, list.footing_list, static_cast<double>(f.projection), narrower);
    TDkisoRecord rec = design_footing(list, r, f, concrete, bar, joined_pressure(strips, r + 1),
                                      kw_bts_joined_without_pressure(strips.data(), strips.size(), r + 1));
    ftcv_dkiso(0, rec);
    if (wfc_writ(F_T_DKISO, count, 1, &rec) == -1) continue;
    ++count;
    if (read_record(F_KSLIST, r, list)) {
      list.spread_design = static_cast<int16_t>(count);
      wfc_writ(F_KSLIST, r, 1, &list);
    }
  }
  write_points();
  return 0;
}
