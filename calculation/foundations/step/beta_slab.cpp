// Mat-slab panel check: every panel of the mat foundation as a slab loaded upwards by the
// contact pressure, fixed on four sides or cantilevered, for the first load case and, where the
// panel has an uplift limit, a second one. The results complete the panel records.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/foundations/step/foundation_design.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/mconc.h"
#include "common/tables/mtetsu.h"
#include "common/tables/slist.h"

namespace {

// Record rec of table id into out; false, out untouched, when the table does not hold it or
// the read fails.
template <typename T>
bool read_into(int16_t id, int32_t rec, T& out) {
  return rec >= 0 && rec < wfc_rcnt(id) && wfc_read(id, rec, 1, &out) != -1;
}

// The quotient, or 0 where the divisor is 0: a panel without a size or a master without the
// stress keeps finite results.
double ratio(double a, double b) { return b == 0 ? 0 : a / b; }

// The results of one load case i of a panel with span flag f.
void slab_case(KwBtsRecord& p, int i, double w, int f, double lx, double ly, double ft, double fa, double j) {
  const double lx2 = lx * lx;
  const double wx = ratio(std::pow(ly, 4), std::pow(lx, 4) + std::pow(ly, 4)) * w;
  double M[4] = {-wx * lx2 / 12, wx * lx2 / 18, -w * lx2 / 24, w * lx2 / 36};  // Mx1, Mx2, My1, My2
  double Qx = std::fabs(0.52 * w * lx), Qy = std::fabs(0.46 * w * lx);
  if (p.kind != 0) {  // a cantilever slab spans lx (f 0) or ly (f 1) from its fixed edge
    std::fill(std::begin(M), std::end(M), 0.0);
    if (f == 0) {
      M[0] = w * lx2 / 2;
      Qx = w * lx, Qy = 0;
    } else {
      M[2] = w * ly * ly / 2;
      Qx = 0, Qy = w * ly;
    }
  }
  p.load[i] = p.long_load[i] = static_cast<float>(w);
  p.share[i] = static_cast<float>(wx);
  for (int r = 0; r < 4; ++r) {
    p.moment[i][r] = static_cast<float>(M[r]);
    p.bar_area[i][r] = static_cast<float>(ratio(std::fabs(M[r]), ft * j) * 10000);
  }
  const double Q[2] = {Qx, Qy};
  for (int s = 0; s < 2; ++s) {
    p.shear[i][s] = static_cast<float>(Q[s]);
    p.perimeter[i][s] = static_cast<float>(ratio(Q[s], fa * j) * 100);
    // Q is a shear per metre of width, so Q / j is already a stress: dividing it by the span
    // as well would make the stress lx (ly) times too small.
    p.tau[i][s] = static_cast<float>(ratio(Q[s], j));
  }
}

// Every KW_BTS panel in order. Mode 0 takes the long-term allowable stresses, 1 the
// short-term ones.
int beta_slab_panels(int mode) {
  const FtkyopiRecord settings = zcmft.kyopi.empty() ? FtkyopiRecord{} : zcmft.kyopi[0];
  // The panels of a mat that overturns, or whose pressure only tension could give: no
  // pressure exists to design them for, and none is designed.
  std::vector<bool> stopped(static_cast<size_t>(std::max(wfc_rcnt(F_KW_BTS), 0)), false);
  for (int32_t m = 0; m < wfc_rcnt(F_KW_BETA); ++m) {
    KwBetaRecord b{};
    if (!read_into(F_KW_BETA, m, b) || (b.contact != kBetaContactOverturns && b.contact != kBetaContactUnsolved)) continue;
    for (int i = 0; i < std::clamp<int>(b.panel_count, 0, kKwBetaPanels); ++i)
      if (b.panels[i] >= 0 && static_cast<size_t>(b.panels[i]) < stopped.size()) stopped[static_cast<size_t>(b.panels[i])] = true;
  }
  for (int32_t n = 0; n < wfc_rcnt(F_KW_BTS); ++n) {
    if (static_cast<size_t>(n) < stopped.size() && stopped[static_cast<size_t>(n)]) continue;
    Mconc concrete{};
    Mtetsu bar{};
    KwBtsRecord p{};
    KwBtbRecord point{};
    // A panel that cannot be read is passed over: writing the buffer back would copy another
    // panel over it. So is one whose first load point cannot be read: its span flag would be
    // another panel's.
    if (!read_into(F_KW_BTS, n, p)) continue;
    if (!read_into(F_KW_BTB, p.points[0], point)) continue;
    const bool odd = point.x % 2 != 0;
    const int f = p.lx <= p.ly ? !odd : odd;
    p.side = static_cast<uint8_t>(f);

    if (settings.slab_concrete == 0 || settings.slab_bar_master == 0 ||
        !read_into(F_MCONC, settings.slab_concrete - 1, concrete) || !read_into(F_MTETSU, settings.slab_bar_master - 1, bar))
      continue;

    const double t = p.thickness / 1000.0;
    const double lx = std::min(p.lx, p.ly) / 1000.0, ly = std::max(p.lx, p.ly) / 1000.0;
    const double w0 = p.sigma_m - concrete.unit_weight * t;
    Slist slab{};
    read_into(F_SLIST, p.slab_list - 1, slab);
    fw_trace(plat::sformat("bts.slst=%3d\n", p.slab_list).c_str());
    const double W5 = p.w / 1000.0 + slab.finish_load / 1000.0;
    fw_trace(plat::sformat("W5   = %8.3f -> %8.3f\n", p.w / 1000.0, W5).c_str());
    const double ft = (mode == 1 ? bar.ft_short : bar.ft_long) * 10.0;
    const double fa = (mode == 1 ? concrete.bond_short : concrete.bond_long) * 10.0;
    const double dt = settings.slab_bar_centre / 100.0;
    const double j = (t - dt) * 7 / 8;

    p.dt = static_cast<float>(dt);
    p.j = static_cast<float>(j);
    p.ft = static_cast<float>(ft / 1000);
    p.fa = static_cast<float>(fa / 1000);
    slab_case(p, 0, w0 - W5, f, lx, ly, ft, fa, j);
    if (p.uplift != 0) {
      const double u = p.uplift / 1000.0;
      slab_case(p, 1, W5 < u ? u - W5 : w0 - W5, f, lx, ly, ft, fa, j);
    }
    wfc_writ(F_KW_BTS, n, 1, &p);
  }
  return 0;
}

}  // namespace

int beta_slab(int mode) {
  calc_progress(plat::sformat("wfc_rcnt( F_KW_BETA )= %3d\n", wfc_rcnt(F_KW_BETA)).c_str());
  calc_progress(plat::sformat("wfc_rcnt( F_KW_BTB ) = %3d\n", wfc_rcnt(F_KW_BTB)).c_str());
  calc_progress(plat::sformat("wfc_rcnt( F_KW_BTS ) = %3d\n", wfc_rcnt(F_KW_BTS)).c_str());
  return beta_slab_panels(mode);
}
