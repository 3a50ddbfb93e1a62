// Member connections and end forces of one frame line: the links of every member to the
// walls under and on a beam's ends, the beams at a wall's corners and the walls above and
// below; the walls whose stress cannot be passed on; and in the stress step the end forces
// of walls and girders for the four load cases.
#include "calculation/seismic/wst_forces.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "calculation/driver/calc_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/seismic/sec_props.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/kw_kjg.h"

namespace {

constexpr int kStack = 450;         // mm between the centres of stacked walls
constexpr int kCorner = 100;        // mm between a wall's corner and a beam's end
constexpr int kBeamToBeam = 450;    // mm between two beams' ends
constexpr int kNone = 99999;
constexpr double kWstForcesRadian = 0.017453292519943295;
constexpr int16_t kErrRead = 20001;
constexpr int16_t kErrWrite = 20002;
constexpr int32_t kSupportGap = 10;  // mm between a slender wall and what carries on from it

struct Ref {
  int f = -1, i = -1;
  explicit operator bool() const { return f >= 0; }
};

struct Pt {
  int32_t u, v;
};

int32_t distance(Pt a, Pt b) {
  const double d = std::hypot(static_cast<double>(a.u - b.u), static_cast<double>(a.v - b.v));
  return static_cast<int32_t>(d + 0.5);
}

Pt corner(const WstMember& m, int c) { return {m.wt_elm.wza[c][0], m.wt_elm.wza[c][1]}; }
Pt top_centre(const WstMember& m) {
  const auto& w = m.wt_elm.wza;
  return {(w[WtElm::L_U][0] + w[WtElm::R_U][0]) / 2, (w[WtElm::L_U][1] + w[WtElm::R_U][1]) / 2};
}
Pt bottom_centre(const WstMember& m) {
  const auto& w = m.wt_elm.wza;
  return {(w[WtElm::L_D][0] + w[WtElm::R_D][0]) / 2, (w[WtElm::L_D][1] + w[WtElm::R_D][1]) / 2};
}

bool foundation(const WstMember& m) { return m.kind & wst_kind::foundation; }

// The floor a link of a member in floor f points into.
int link_floor(const WstMember& m, int f, int link, int16_t value) {
  using namespace wst_link;
  if (!m.girder() && !foundation(m)) {
    if (link == above) return f + 1;
    if (link == below || link == bottom_left || link == bottom_right) return f - 1;
    return f;
  }
  if (link == above || link == above_right) return f + 1;
  if ((link == left_support || link == right_support) && value < 0) return f + 1;
  return f;
}

class Links {
 public:
  explicit Links(WstLine& line) : line_(line) {}

  WstMember& at(Ref r) { return line_.floors[static_cast<size_t>(r.f)].members[static_cast<size_t>(r.i)]; }
  const std::vector<WstMember>& floor(int f) const { return line_.floors[static_cast<size_t>(f)].members; }
  int16_t& link(Ref r, int k) { return at(r).links[k]; }
  // The member a link names; none for an unset link or one past its floor's array.
  Ref target(Ref r, int k) {
    const int16_t v = link(r, k);
    if (v == 0) return {};
    const int g = link_floor(at(r), r.f, k, v);
    const int n = v < 0 ? -v : v;
    if (g < 0 || g >= static_cast<int>(line_.floors.size()) || n > static_cast<int>(line_.floors[static_cast<size_t>(g)].members.size()))
      return {};
    return {g, n - 1};
  }
  static int16_t pos(Ref r) { return static_cast<int16_t>(r.i + 1); }

  template <typename F>
  void each_live(F f) {
    for (int g = 0; g < static_cast<int>(line_.floors.size()); ++g) {
      auto& ms = line_.floors[static_cast<size_t>(g)].members;
      for (int i = 0; i < static_cast<int>(ms.size()); ++i)
        if (!ms[static_cast<size_t>(i)].removed) f(Ref{g, i});
    }
  }

 private:
  WstLine& line_;
};

bool same(Ref a, Ref b) { return a.f == b.f && a.i == b.i; }

void stacking(Links& L) {
  using namespace wst_link;
  L.each_live([&](Ref a) {
    if (L.at(a).girder()) return;
    L.each_live([&](Ref b) {
      if (same(a, b) || L.at(b).girder()) return;
      if ((!L.link(a, above) || !L.link(b, below)) && distance(top_centre(L.at(a)), bottom_centre(L.at(b))) < kStack) {
        L.link(a, above) = Links::pos(b);
        L.link(b, below) = Links::pos(a);
      }
      if ((!L.link(a, below) || !L.link(b, above)) && distance(bottom_centre(L.at(a)), top_centre(L.at(b))) < kStack) {
        L.link(a, below) = Links::pos(b);
        L.link(b, above) = Links::pos(a);
      }
    });
  });
}

void top_corners(Links& L) {
  using namespace wst_link;
  L.each_live([&](Ref a) {
    if (L.at(a).girder()) return;
    int32_t best_left = kNone, best_right = kNone;
    L.each_live([&](Ref b) {
      if (same(a, b) || L.at(b).wall() || foundation(L.at(b))) return;
      if (!L.link(a, top_left) || !L.link(b, below)) {
        const int32_t d = distance(corner(L.at(a), WtElm::L_U), corner(L.at(b), WtElm::R_U));
        if (d < kCorner && d < best_left) {
          L.link(a, top_left) = Links::pos(b);
          L.link(b, below) = Links::pos(a);
          if (Ref r = L.target(a, top_right)) {
            L.link(b, bottom_right) = Links::pos(r);
            L.link(r, top_left) = Links::pos(b);
          }
          if (Ref w = L.target(a, above)) {
            L.link(b, above_right) = Links::pos(w);
            L.link(w, bottom_left) = Links::pos(b);
          }
          if (!L.link(a, left_support)) L.link(a, left_support) = Links::pos(b);
          if (!L.link(b, right_support)) L.link(b, right_support) = Links::pos(a);
          best_left = d;
        }
      }
      if (!L.link(a, top_right) || !L.link(b, under_left)) {
        const int32_t d = distance(corner(L.at(a), WtElm::R_U), corner(L.at(b), WtElm::L_U));
        if (d < kCorner && d < best_right) {
          L.link(a, top_right) = Links::pos(b);
          L.link(b, under_left) = Links::pos(a);
          if (Ref t = L.target(a, top_left)) {
            L.link(b, top_left) = Links::pos(t);
            L.link(t, bottom_right) = Links::pos(b);
          }
          if (Ref w = L.target(a, above)) {
            L.link(b, above) = Links::pos(w);
            L.link(w, bottom_right) = Links::pos(b);
          }
          if (!L.link(a, right_support)) L.link(a, right_support) = Links::pos(b);
          if (!L.link(b, left_support)) L.link(b, left_support) = Links::pos(a);
          best_right = d;
        }
      }
      Ref t = L.target(a, top_left), r = L.target(a, top_right);
      if (t && r) {
        L.link(t, bottom_right) = Links::pos(r);
        L.link(r, top_left) = Links::pos(t);
      }
    });
  });
}

void foundation_girders(Links& L) {
  using namespace wst_link;
  L.each_live([&](Ref a) {
    if (L.at(a).girder()) return;
    int32_t best_left = kNone, best_right = kNone;
    L.each_live([&](Ref b) {
      if (b.f == a.f || !foundation(L.at(b))) return;
      if (!L.link(a, bottom_left) || !L.link(b, above_right)) {
        const int32_t d = distance(corner(L.at(a), WtElm::L_D), corner(L.at(b), WtElm::R_U));
        if (d < kCorner && d < best_left) {
          L.link(a, bottom_left) = Links::pos(b);
          L.link(b, above_right) = Links::pos(a);
          if (!L.link(b, right_support)) L.link(b, right_support) = static_cast<int16_t>(-Links::pos(a));
          if (Ref r = L.target(a, bottom_right)) {
            L.link(b, bottom_right) = Links::pos(r);
            L.link(r, top_left) = Links::pos(b);
          }
          best_left = d;
        }
      }
      if (!L.link(a, bottom_right) || !L.link(b, above)) {
        const int32_t d = distance(corner(L.at(a), WtElm::R_D), corner(L.at(b), WtElm::L_U));
        if (d < kCorner && d < best_right) {
          L.link(a, bottom_right) = Links::pos(b);
          L.link(b, above) = Links::pos(a);
          if (!L.link(b, left_support)) L.link(b, left_support) = static_cast<int16_t>(-Links::pos(a));
          if (Ref l = L.target(a, bottom_left)) {
            L.link(b, top_left) = Links::pos(l);
            L.link(l, bottom_right) = Links::pos(b);
          }
          best_right = d;
        }
      }
    });
  });
}

void beam_to_beam(Links& L) {
  using namespace wst_link;
  L.each_live([&](Ref a) {
    if (L.at(a).wall()) return;
    L.each_live([&](Ref b) {
      if (same(a, b) || L.at(b).wall()) return;
      if ((!L.link(a, top_left) || !L.link(b, bottom_right)) &&
          distance(corner(L.at(a), WtElm::L_U), corner(L.at(b), WtElm::R_U)) <= kBeamToBeam) {
        L.link(a, top_left) = Links::pos(b);
        L.link(b, bottom_right) = Links::pos(a);
      }
      if ((!L.link(a, bottom_right) || !L.link(b, top_left)) &&
          distance(corner(L.at(a), WtElm::R_U), corner(L.at(b), WtElm::L_U)) <= kBeamToBeam) {
        L.link(a, bottom_right) = Links::pos(b);
        L.link(b, top_left) = Links::pos(a);
      }
      if (!L.link(a, bottom_right))
        if (Ref w = L.target(a, below))
          if (Ref r = L.target(w, top_right)) L.link(a, bottom_right) = Links::pos(r);
      if (!L.link(a, top_left))
        if (Ref w = L.target(a, under_left))
          if (Ref t = L.target(w, top_left)) L.link(a, top_left) = Links::pos(t);
    });
  });
}

void transfer(Links& L) {
  using namespace wst_link;
  L.each_live([&](Ref a) {
    WstMember& m = L.at(a);
    if (!m.wall() || L.link(a, below)) return;
    if (m.wt_elm.SP) return;
    if (a.f > 0) {
      const Ref bl = L.target(a, bottom_left), br = L.target(a, bottom_right);
      if (bl && (foundation(L.at(bl)) || L.link(bl, below))) return;
      if (br && (foundation(L.at(br)) || L.link(br, under_left))) return;
    }
    m.wt_elm.no_transfer = 1;
    wfc_logf("壁の応力が伝達できない： 階[%d] 位置[%d]\n", a.f, m.position);
  });
}

// The distances from a beam's top corners to the middle of the wall under each end. A
// foundation girder spans between the footings or piles at its own ends: the walls standing on
// it load it and do not move its nodes, so it has none (measured to the middle of a wall
// standing inside it, they made a 9 m girder one of 13.5 m).
void extensions(Links& L) {
  using namespace wst_link;
  L.each_live([&](Ref a) {
    WstMember& m = L.at(a);
    if (m.wall()) return;
    if (foundation(m)) {
      m.wt_elm.ext_left = m.wt_elm.ext_right = 0;
      return;
    }
    const Ref left = L.target(a, under_left), right = L.target(a, below);
    m.wt_elm.ext_left = left ? distance(corner(m, WtElm::L_U), top_centre(L.at(left))) : 0;
    m.wt_elm.ext_right = right ? distance(corner(m, WtElm::R_U), top_centre(L.at(right))) : 0;
  });
}

}  // namespace

int wst_transfer_check(WstLine& line) {
  Links L(line);
  L.each_live([&](Ref a) { L.link(a, wst_link::own) = Links::pos(a); });
  stacking(L);
  top_corners(L);
  foundation_girders(L);
  beam_to_beam(L);
  transfer(L);
  extensions(L);
  return 0;
}

namespace {

// The seismic case of a wall: its shear from the floor's average shear stress on its
// section projected on the line, the end moments by the inflection ratio.
void wall_seismic(WstMember& m) {
  if (m.slender()) return;
  const WtElm& w = m.wt_elm;
  const double c = std::cos(m.plan_angle * kWstForcesRadian);
  // TAU comes per cm2 and the area in m2: 10 x TAU x area is the shear in kN.
  const double Q = 10.0 * w.TAU * w.area * c * c;
  const double h = ((w.left_height + w.right_height) / 2) / 1000.0;
  const double han = w.HAN;
  KwFow& f = m.kw_fow;
  f.ML[2] = static_cast<float>(-(1 - han) * Q * h);
  f.MC[2] = static_cast<float>(((1 - han) * Q * h - han * Q * h) / 2);
  f.MR[2] = static_cast<float>(-han * Q * h);
  f.QL[2] = f.QR[2] = static_cast<float>(Q);
}

double stiffness(const WstMember& m) {
  const double span = (m.wt_elm.length + m.wt_elm.ext_left + m.wt_elm.ext_right) / 1000.0;
  return span != 0 ? m.kw_gost.I / span : 0.0;
}

void girder_seismic(Links& L, Ref g) {
  using namespace wst_link;
  WstMember& m = L.at(g);
  const Ref ul = L.target(g, under_left), al = L.target(g, above);
  const Ref ur = L.target(g, below), ar = L.target(g, above_right);
  const double left = (ul ? L.at(ul).kw_fow.ML[2] : 0.0) + (al ? L.at(al).kw_fow.MR[2] : 0.0);
  const double right = (ur ? L.at(ur).kw_fow.ML[2] : 0.0) + (ar ? L.at(ar).kw_fow.MR[2] : 0.0);
  const double k = stiffness(m);
  // A wall's moment goes whole into a beam alone at it, else shared by stiffness.
  const auto share = [&](bool wall, Ref beam, double sum) {
    if (!wall) return 0.0;
    if (!beam) return -sum;
    const double kk = stiffness(L.at(beam)) + k;
    return kk != 0 ? k / kk * -sum : 0.0;
  };
  KwFog& f = m.kw_fog;
  const double ML = share(ul || al, L.target(g, top_left), left);
  const double MR = share(ur || ar, L.target(g, bottom_right), right);
  double QL = 0, QR = 0;
  const WtElm& w = m.wt_elm;
  if (w.length != 0) QL = ML / (w.length / 1000.0), QR = MR / (w.length / 1000.0);
  const double S = (distance(corner(m, WtElm::L_U), corner(m, WtElm::R_U)) + w.ext_left + w.ext_right) / 1000.0;
  if (S != 0) QL = QR = (ML + MR) / S;
  f.ML[2] = static_cast<float>(ML);
  f.MR[2] = static_cast<float>(MR);
  f.QL[2] = static_cast<float>(QL);
  f.QR[2] = static_cast<float>(QR);
  f.MC[2] = static_cast<float>((MR - ML) / 2);
}

// Whether a slender wall at one end of girder g finds support along g's floor: from the
// wall's far edge the walk goes away from g, past foundation girders and past slender walls
// within 10 mm, to a wall that is not slender or a girder whose facing end is within 10 mm.
bool slender_support(Links& L, Ref g, Ref wall, bool left_end) {
  if (left_end && wall.i == 0) return false;
  const WstMember& W = L.at(wall);
  int32_t edge = left_end ? W.wt_elm.wza[WtElm::L_D][0] : W.wt_elm.wza[WtElm::R_D][0];
  const auto& ms = L.floor(g.f);
  const int step = left_end ? -1 : 1;
  for (int i = g.i + step; i >= 0 && i < static_cast<int>(ms.size()); i += step) {
    const WstMember& M = ms[static_cast<size_t>(i)];
    if (M.removed || (wall.f == g.f && i == wall.i) || foundation(M)) continue;
    if (M.wall()) {
      const int32_t facing = left_end ? M.wt_elm.wza[WtElm::R_D][0] : M.wt_elm.wza[WtElm::L_D][0];
      if (std::abs(edge - facing) >= kSupportGap) return false;
      if (!M.slender()) return true;
      edge = left_end ? M.wt_elm.wza[WtElm::L_D][0] : M.wt_elm.wza[WtElm::R_D][0];
      continue;
    }
    if (M.girder()) {
      const int32_t end = left_end ? M.wt_elm.D2[0] : M.wt_elm.D1[0];
      return std::abs(end - edge) < kSupportGap;
    }
  }
  return false;
}

// Whether one end of g is fixed: the wall under it, then the wall standing on it.
bool fixed_end(Links& L, Ref g, bool left_end) {
  using namespace wst_link;
  for (int k : {left_end ? under_left : below, left_end ? above : above_right}) {
    const Ref w = L.target(g, k);
    if (!w) continue;
    if (!L.at(w).slender() || slender_support(L, g, w, left_end)) return true;
  }
  return false;
}

// Product of an n x m matrix and an m x p matrix; 999 when a dimension is not positive.
int mat_mul(const double* a, const double* b, double* out, int n, int m, int p) {
  if (n <= 0 || m <= 0 || p <= 0) return 999;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < p; ++j) {
      double sum = 0;
      for (int k = 0; k < m; ++k) sum += a[i * m + k] * b[k * p + j];
      out[i * p + j] = sum;
    }
  return 0;
}

}  // namespace

int wst_girder_end_forces(WstLine& line, int f, int i, int c) {
  Links L(line);
  const Ref g{f, i};
  WstMember& m = L.at(g);
  KwFog& out = m.kw_fog;
  const int r = (fixed_end(L, g, true) ? 10 : 0) + (fixed_end(L, g, false) ? 1 : 0);
  std::vector<int32_t> records{m.load_record};
  records.insert(records.end(), m.extra_loads.begin(), m.extra_loads.end());
  double CL = 0, CR = 0, QLs = 0, QRs = 0, M0 = 0;
  if (c != 3)
    for (int32_t rec : records) {
      KwKjg k{};
      if (rec < 0 || rec >= wfc_rcnt(F_KW_KJG) || wfc_read(F_KW_KJG, rec, 1, &k) == -1) {
        wfc_error(kErrRead, -1, 0, 0);
        out.ML[c] = out.MR[c] = out.MC[c] = out.QL[c] = out.QR[c] = 0;
        return -1;
      }
      if (c == 0) {
        for (int row = 0; row < kKjRows; ++row) {
          CL += k.C[row][0], CR += k.C[row][1];
          QLs += k.Q[row][0], QRs += k.Q[row][1];
          M0 += k.M[row];
        }
      } else {
        CL += k.CQM_X[kj_cqm::c_i], CR += k.CQM_X[kj_cqm::c_j];
        QLs += k.CQM_X[kj_cqm::q_i], QRs += k.CQM_X[kj_cqm::q_j];
        M0 += k.CQM_X[kj_cqm::m0];
      }
    }
  double F[4] = {CL, CR, QLs, -QRs};
  const double l = m.wt_elm.length / 1000.0;
  if (records.size() > 1 && l != 0) {
    // Joined girders act as one member under one equivalent uniform load; both shears take
    // the sign a single record gives, so the member's forces match one girder of that load.
    const double W = -QLs + QRs, w = W / l;
    F[0] = -w * l * l / 12, F[1] = w * l * l / 12, F[2] = -W / 2, F[3] = -W / 2;
    M0 = w * l * l / 8;
  }
  const double lam = l != 0 ? 1 / l : 0.0;
  double T[16] = {};
  const auto t = [&T](int row, int col, double v) { T[(row - 1) * 4 + (col - 1)] = v; };
  switch (r) {
    case 0:
      t(3, 3, 1), t(4, 4, 1);
      break;
    case 10:
      t(1, 1, 1), t(1, 2, -0.5), t(3, 1, lam), t(3, 2, -0.5 * lam), t(3, 3, 1), t(4, 1, -lam), t(4, 2, 0.5 * lam), t(4, 4, 1);
      break;
    case 1:
      t(2, 2, 1), t(2, 1, -0.5), t(3, 2, lam), t(3, 1, -0.5 * lam), t(3, 3, 1), t(4, 2, -lam), t(4, 1, 0.5 * lam), t(4, 4, 1);
      break;
    default:
      t(1, 1, 1), t(2, 2, 1), t(3, 1, lam), t(3, 2, lam), t(3, 3, 1), t(4, 1, -lam), t(4, 2, -lam), t(4, 4, 1);
      break;
  }
  double R[4] = {};
  mat_mul(T, F, R, 4, 4, 1);
  out.ML[c] = static_cast<float>(R[0]);
  out.MR[c] = static_cast<float>(R[1]);
  out.QL[c] = static_cast<float>(R[2]);
  out.QR[c] = static_cast<float>(-R[3]);
  out.MC[c] = static_cast<float>(M0 - (R[1] - R[0]) / 2);
  // The smallest section among the pieces the member was made of.
  bool found = false;
  KwGost least{};
  for (const Wtjt& j : m.wtjt) {
    KwGost s{};
    if (sec_girder(j.x, j.y, j.level, j.piece, s) != 0) continue;
    if (!found || s.I < least.I) least = s, found = true;
  }
  if (found) m.kw_gost = least;
  return 0;
}

int wst_end_forces(WstLine& line) {
  Links L(line);
  const auto takes_part = [&](Ref a) { return !(L.at(a).flags & wst_flag::excluded); };
  L.each_live([&](Ref a) {
    WstMember& m = L.at(a);
    if (!takes_part(a) || !m.wall()) return;
    m.kw_fow.N[0] = m.wt_elm.N_T;
    m.kw_fow.N[1] = m.wt_elm.N_S;
    wall_seismic(m);
  });
  L.each_live([&](Ref a) {
    WstMember& m = L.at(a);
    if (!takes_part(a) || !m.girder() || foundation(m)) return;
    for (int c : {0, 1, 3}) wst_girder_end_forces(line, a.f, a.i, c);
    girder_seismic(L, a);
  });
  bool ok = true;
  L.each_live([&](Ref a) {
    WstMember& m = L.at(a);
    if (!ok || !takes_part(a)) return;
    const int32_t rec = m.wt_elm.member_number;
    // The end-force step of the line ends at the first failed write.
    const auto failed = [&](const char* table, const char* field, bool shown) {
      char text[160];
      std::snprintf(text, sizeof text, "Error wfc_writ( %s, REC[%3d], 1, &fl_atm[%2d].wk_atm[%2d].%s )\n", table, rec, a.f, a.i, field);
      wfc_error(kErrWrite, -1, 0, 0);
      if (shown)
        calc_progress(text);
      else
        wfc_log(text);
      ok = false;
    };
    if (m.wall()) {
      m.kw_fow.top_factor = L.target(a, wst_link::above) ? 0.5f : 1.0f;
      if (wfc_writ(F_KW_FOW, rec, 1, &m.kw_fow) == -1) {
        failed("F_KW_FOW", "kw_fow", true);
        return;
      }
      if (wfc_writ(F_KW_GOSTC, rec, 1, &m.kw_gost) == -1) failed("F_KW_GOSTC", "kw_gost", false);
    } else if (m.girder() && !foundation(m)) {
      if (wfc_writ(F_KW_FOG, rec, 1, &m.kw_fog) == -1) {
        failed("F_KW_FOG", "kw_fog", false);
        return;
      }
      if (wfc_writ(F_KW_GOSTG, rec, 1, &m.kw_gost) == -1) failed("F_KW_GOSTG", "kw_gost", false);
    }
  });
  return ok ? 0 : -1;
}
