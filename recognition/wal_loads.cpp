// Wall loads on girder pieces.
#include "recognition/wal_loads.h"

#include <algorithm>

#include "calculation/driver/bmf_formulas.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/gl_elm.h"
#include "recognition/auto_elements.h"
#include "recognition/wal_shapes.h"

namespace {

// One part of the wall (upper or lower) as a load on the girder line.
struct Part {
  // Fixed-end values add up linearly, so an opening is handled as a negative load: its values on
  // the same girder line are subtracted from those of the full wall part.
  CmqResult r{};
  void sub(const CmqResult& o) {
    r.cj -= o.cj, r.ci -= o.ci, r.qj -= o.qj, r.qi -= o.qi, r.m0 -= o.m0;
  }
};

// The load record on the girder line: multiplier 1, span and start in metres.
BeamLoad load(double span, double start, double len, double q1, double q2) {
  BeamLoad ld{};
  ld.w = 1.0;
  ld.span = span;
  ld.start = start;
  ld.len = len;
  ld.k1 = q1;
  ld.k2 = q2;
  return ld;
}

CmqResult trapezoid(const BeamLoad& ld) {
  CmqResult r{};
  bmf_trapezoid(ld, r);
  return r;
}

// Index 0 takes the i end and index 1 the j end; the doubles are narrowed to float only here,
// after all subtraction is done.
void store(const CmqResult& r, float q[2], float c[2], float* m0) {
  q[0] = static_cast<float>(r.qi);
  q[1] = static_cast<float>(r.qj);
  c[0] = static_cast<float>(r.ci);
  c[1] = static_cast<float>(r.cj);
  *m0 = static_cast<float>(r.m0);
}

// The height of the wall that an opening takes off a part between lo and hi, less what lies
// above the girder's underside U.
double cut(double top, double bottom, double U) {
  // With top 2500, bottom 1500 and U 2400, the opening is 1.0 m high, 0.1 m of it lies above U,
  // and 0.9 is returned. An opening wholly above U would come out negative, so it is held at 0.
  double q = (top - bottom) / 1000.0;
  if (U < top) q -= (top - U) / 1000.0;
  return std::max(q, 0.0);
}

}  // namespace

double wal_inverse_interpolate(double x1, double y1, double x2, double y2, double y) {
  // A line of constant y has no single crossing, and the division would be by zero. The result is
  // not limited to the stretch between x1 and x2.
  if (y2 == y1) return -1;
  return x1 + (x2 - x1) / (y2 - y1) * (y - y1);
}

int wal_piece_wall_loads(int16_t x, int16_t y, int16_t z) {
  WlElm& e = *ELMI(x, y, z);
  for (int i = 0; i < std::min<int>(e.N, kWlElmPieces); ++i) {
    ElmPiece& p = e.ELM[i];
    if ((p.P & piece_flag::wall_column) || p.MP == p.EP) continue;
    GlElm line{};
    // The range check comes before the read. On failure the piece keeps whatever values it had,
    // and the loop goes on with the next one.
    if (p.GL_REC < 0 || p.GL_REC >= wfc_rcnt(F_GL_ELM) || wfc_read(F_GL_ELM, p.GL_REC, 1, &line) < 0) {
      wfc_logf("wal_piece_wall_loads() no girder line (%d,%d,%d)[%d]\n", x, y, z, i);
      continue;
    }
    const double m = p.MP, en = p.EP, len = (en - m) / 1000.0, D = p.OT[1];
    // Loads are placed on the whole girder line, not on the piece: base is where the piece starts
    // along that line.
    const double span = line.L[0] / 1000.0, base = p.GL_MP / 1000.0;
    Part up, dn;
    double Hc = 0;
    if (!wal_sloped(e)) {
      const double H0 = e.PT[3][1], H1 = e.PT[2][1];
      Hc = H0;
      // If half the height falls within the girder depth, no upper part is left and the whole wall
      // below the girder is the lower part. H0 3000 with D 1600 gives 1.4 m below; with D 600 it
      // gives 0.9 m above and 1.5 m below.
      if (H0 / 2 <= D) {
        if (H0 <= D) return 0;  // no wall below this girder: the later pieces keep theirs
        dn.r = trapezoid(load(span, base, len, (H0 - D) / 1000.0, (H1 - D) / 1000.0));
      } else {
        up.r = trapezoid(load(span, base, len, (H0 / 2 - D) / 1000.0, (H1 / 2 - D) / 1000.0));
        dn.r = trapezoid(load(span, base, len, H0 / 2 / 1000.0, H1 / 2 / 1000.0));
      }
    } else {
      const double T = p.STLST;
      const double hs = wal_top_at(e, m) - T, he = wal_top_at(e, en) - T;  // the underside
      if (!(e.KJ & 0x1)) {
        // The start is the higher end here, so the wall is split at half the start height. If the
        // far end is lower than that, the upper part ends as a triangle at xs, and the lower part
        // is level up to xs and then falls to he. With hs 3000 and he 1000, split is 1500 and xs
        // lies at 75 % of the piece.
        const double split = hs / 2;
        if (split <= he) {
          up.r = trapezoid(load(span, base, len, split / 1000.0, (he - split) / 1000.0));
          dn.r = trapezoid(load(span, base, len, split / 1000.0, split / 1000.0));
        } else {
          const double xs = wal_inverse_interpolate(m, hs, en, he, split);
          up.r = trapezoid(load(span, base, (xs - m) / 1000.0, split / 1000.0, 0.0));
          BeamLoad two = load(span, base, (xs - m) / 1000.0, split / 1000.0, split / 1000.0);
          two.len2 = (en - xs) / 1000.0;
          two.k3 = he / 1000.0;
          bmf_two_trapezoids(two, dn.r);
        }
      } else {
        // Mirror case with the end as the reference: the upper triangle begins at xs, so its start
        // on the line is moved by xs - m. With hs 1000 and he 3000, xs lies at 25 % of the piece.
        const double split = he / 2;
        if (split <= hs) {
          up.r = trapezoid(load(span, base, len, (hs - split) / 1000.0, split / 1000.0));
          dn.r = trapezoid(load(span, base, len, split / 1000.0, split / 1000.0));
        } else {
          const double xs = wal_inverse_interpolate(m, hs, en, he, split);
          up.r = trapezoid(load(span, base + (xs - m) / 1000.0, (en - xs) / 1000.0, 0.0, split / 1000.0));
          BeamLoad two = load(span, base, (xs - m) / 1000.0, hs / 1000.0, split / 1000.0);
          two.len2 = (en - xs) / 1000.0;
          two.k3 = split / 1000.0;
          bmf_two_trapezoids(two, dn.r);
        }
      }
      Hc = (e.KJ & 0x1) ? he : (e.KJ & 0x2) ? hs : e.PT[3][1];
    }
    // Openings starting in the piece are no wall.
    const double U = Hc - D, half = Hc / 2;
    for (int k = 0; k < std::min<int>(e.FLG, kWlElmOpenings); ++k) {
      const OlstEntry& o = e.OLST[k];
      const double x0 = o.EP[0][0];
      // The range is half open, so an opening that starts exactly where two pieces meet is taken
      // off the second one only.
      if (x0 < m || x0 >= en) continue;
      const double yb = o.EP[0][1], yt = o.EP[3][1], w = static_cast<double>(o.EP[1][0]) - x0;
      auto take = [&](Part& part, double q) {
        CmqResult r{};
        bmf_part_uniform(load(span, base + (x0 - m) / 1000.0, w / 1000.0, q, q), r);
        part.sub(r);
      };
      // An opening across the half height is shared out: with half 1500, yb 900, yt 2100 and U
      // 2400, each part loses 0.6. One that only touches the half height belongs wholly to the
      // side it lies on.
      if (yb < half && yt > half) {
        take(up, cut(yt, half, U));
        take(dn, cut(half, yb, U));
      } else if (yb < half) {
        take(dn, cut(yt, yb, U));
      } else {
        take(up, cut(yt, yb, U));
      }
    }
    store(up.r, p.UP_Q, p.UP_C, &p.UP_M0);
    store(dn.r, p.DN_Q, p.DN_C, &p.DN_M0);
  }
  return 0;
}
