// Slab runs between small beams and the member lookups of the floor step.
#include "recognition/floor/flr_runs.h"

#include <cmath>

#include "calculation/driver/flr_work.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "recognition/floor/flr_host.h"
#include "recognition/floor/flr_panel.h"

namespace {

int32_t round_away(double v) { return static_cast<int32_t>(v >= 0 ? v + 0.5 : v - 0.5); }

}  // namespace

int flr_line_refine(int level, int side, int entry, int32_t out[6]) {
  const FlrElA* a = flr_entry(level, side, entry);
  const FlrElsm* sd = flr_side(level, side);
  if (!a || !sd || (a->p & flr_type::small_beam)) return 0;
  const WlElm* e = flr_host().element(a->elp[0], a->elp[1], a->elp[2]);
  if (!e || a->elp[3] < 0 || a->elp[3] >= kWlElmPieces) return 0;
  const int32_t rec = e->ELM[a->elp[3]].GL_REC;
  GlElm gl{};
  if (rec < 0 || rec >= wfc_rcnt(F_GL_ELM) || wfc_read(F_GL_ELM, rec, 1, &gl) < 0) return 0;
  flr_piece_ends(sd->p, level, side, entry, out);
  const double dx = out[3] - out[0], dy = out[4] - out[1], dz = out[5] - out[2];
  if (std::fabs(dx) <= 0.1 && std::fabs(dy) <= 0.1) return 0;
  const double t = std::atan2(dy, dx), plan = std::hypot(dx, dy);
  double s = 0, c = 1;
  if (std::fabs(dz) > 1) s = dz / plan, c = std::cos(std::atan2(dz, plan));
  const int d = sd->p;
  const auto lead = static_cast<int32_t>((d == 0 ? gl.MD_L[0] : gl.MD_L[1]) * c);
  const auto trail = static_cast<int32_t>((d == 0 ? gl.MD_L[1] : gl.MD_L[0]) * c);
  const double u[3] = {std::cos(t), std::sin(t), s};
  for (int k = 0; k < 3; ++k) {
    out[k] -= round_away(lead * u[k]);
    out[3 + k] += round_away(trail * u[k]);
  }
  return 1;
}
