// Wall-group element table.
#include "calculation/seismic/wte_main.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "calculation/sections/wallgroup/wte_search.h"
#include "common/framework/fw_memory.h"
#include "common/storage/wfc_paths.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_gost.h"
#include "common/tables/kw_gsepa.h"

namespace {

constexpr int16_t kWteMainErrGroups = 24000;
constexpr int16_t kErrZeroLength = 8001;  // "材長ゼロ"
constexpr int kSeismic = 2;         // the load case this table changes
constexpr double kCentred = 1e-9;   // |E| below it: the upper wall stands on the lower one's centre
constexpr int32_t kAllStoreys = 1;  // searches that take penthouse storeys too
constexpr int32_t kLeft = 1, kRight = 2;

using Pair = std::pair<int16_t, int16_t>;

// What one run of wte_main keeps.
struct WteRun {
  WteLines lines;
  int32_t next_gsepa = 0, next_ovh = 0;  // next free KW_GSEPA and KW_OVH records
  int32_t beams_end = 0;                 // 1 + the last beam number of the run's members
  int floors = 0;                        // floors of the line being built
  std::vector<Pair> beam_pairs;          // (wall, beam under it)
  std::vector<Pair> wall_pairs;          // (upper wall, lower wall)
};
WteRun g_run;

double mm(int64_t v) { return static_cast<double>(v) / 1000.0; }
int64_t u(const int32_t p[2]) { return p[WtElm::U]; }

void write_member(const WtElm* e, int32_t first, int16_t i) { wfc_writ(F_WT_ELM, first + i, 1, &e[i]); }

bool read_fow(const WtElm& m, KwFow& f) { return wte_record(F_KW_FOW, m.member_number, f); }
void write_fow(const WtElm& m, const KwFow& f) { wfc_writ(F_KW_FOW, m.member_number, 1, &f); }

// The seismic moment at mid-span and the shears of a part of beam b of the given length (m).
// A part without length (a wall standing exactly over the support) has no span to take its
// end moments over: its shears are left as they were rather than made infinite, with an error
// entry and a run-log line.
void settle(KwFog& f, double length, const WtElm& b) {
  f.MC[kSeismic] = (f.MR[kSeismic] - f.ML[kSeismic]) / 2;
  if (!(length > 0)) {
    wfc_error(kErrZeroLength, -1, -1, -1);
    wfc_logf("wte: beam (%d,%d,%d) position[%d] part length %.3f, seismic shear left out\n", b.direction, b.line,
             b.floor, wt_position(b) + 1, length);
    return;
  }
  f.QL[kSeismic] = f.QR[kSeismic] = static_cast<float>((f.ML[kSeismic] + f.MR[kSeismic]) / length);
}

// A KW_FOG record of a beam with the length its shears are taken over.
struct BeamPart {
  int32_t rec = -1;
  double length = 0;
  KwFog f{};
  void write() { wfc_writ(F_KW_FOG, rec, 1, &f); }
};

// The beam's own end forces, over its span to the middles of the walls under its ends.
bool own_part(const WtElm& b, BeamPart& p) {
  p.rec = b.member_number;
  p.length = mm(static_cast<int64_t>(b.length) + b.ext_left + b.ext_right);
  return wte_record(F_KW_FOG, p.rec, p.f);
}

// One record of a beam's KW_GSEPA chain.
struct Link {
  int32_t rec;
  KwGsepa g;
};

// The chain of a beam carrying walls, from its wall group along the NEXT links. False when a
// link names no record of the table or one already passed.
bool chain_of(const WtElm& b, std::vector<Link>& chain) {
  chain.clear();
  const int32_t records = wfc_rcnt(F_KW_GSEPA);
  int32_t rec = b.wall_group - 1;
  for (;;) {
    KwGsepa g{};
    if (!wte_record(F_KW_GSEPA, rec, g)) return false;
    if (std::any_of(chain.begin(), chain.end(), [&](const Link& l) { return l.rec == rec; })) return false;
    chain.push_back({rec, g});
    if (g.NEXT != 1) return true;
    if (static_cast<int32_t>(chain.size()) >= records) return false;
    rec = g.FOG_R - 1;
  }
}

// The end forces of beam b at its right end (the part right of the chain's last wall) or at
// its left end (the part left of its first wall); its own record when it carries no wall.
bool end_part(const WtElm& b, bool right_end, BeamPart& p) {
  if (b.wall_group == 0) return own_part(b, p);
  std::vector<Link> chain;
  if (!chain_of(b, chain)) return false;
  const KwGsepa& g = right_end ? chain.back().g : chain.front().g;
  p.rec = (right_end ? g.FOG_R : g.FOG_L) - 1;
  p.length = right_end ? g.RIGHT : g.SEG;
  return wte_record(F_KW_FOG, p.rec, p.f);
}

// |QL| of the beam's end forces at the wall (0 when they cannot be had).
double end_shear(const WtElm& b, bool right_end) {
  BeamPart p;
  return end_part(b, right_end, p) ? std::fabs(p.f.QL[kSeismic]) : 0.0;
}
double own_shear(const WtElm& b) {
  BeamPart p;
  return own_part(b, p) ? std::fabs(p.f.QL[kSeismic]) : 0.0;
}

// The line's walls under the walls of storey j: one KW_OVH record per pair, the upper wall's
// moment passed to the beams at the lower wall's corners or into the lower wall.
void overhangs(WtElm* e, int16_t count, int32_t first, int j) {
  const std::vector<Pair>& pairs = g_run.wall_pairs;
  for (size_t p = 0; p < pairs.size(); ++p) {
    const auto [i, k] = pairs[p];
    if (e[k].floor != j) continue;
    const bool dup = std::any_of(pairs.begin(), pairs.begin() + static_cast<long>(p), [&](const Pair& q) { return q.second == k; });
    KwFow upper{};
    read_fow(e[i], upper);
    const double E = mm(u(e[i].D1) - u(e[k].D2));
    double M1 = -upper.MR[kSeismic];
    // An upper wall standing on two lower walls: this one takes the share of the other's lever.
    for (size_t q = 0; q < pairs.size(); ++q)
      if (q != p && pairs[q].first == i) {
        const double d = std::fabs(mm(u(e[i].D1) - u(e[pairs[q].second].D2)));
        M1 *= d / (std::fabs(E) + d);
        break;
      }
    const double M2 = e[i].group_mark == 0 ? -upper.N[kSeismic] * E : 0.0;
    KwOvh o{};
    o.SIDE = u(e[i].D1) >= u(e[k].D2) ? 1 : 0;
    o.E = static_cast<float>(E);
    o.M1 = static_cast<float>(M1);
    o.M2 = static_cast<float>(M2);
    o.MDIF = static_cast<float>(M2 - M1);
    // Centred on the lower wall the axial force has no lever and passes no shear.
    o.V = std::fabs(E) < kCentred ? 0.0f : static_cast<float>(M2 / std::fabs(E));
    const int32_t rec = g_run.next_ovh++;
    wfc_writ(F_KW_OVH, rec, 1, &o);
    e[k].overhang[dup ? 1 : 0] = 1 + rec;
    write_member(e, first, k);

    const double moment = upper.MR[kSeismic] + M2;
    int16_t left = 0, right = 0;
    const int32_t bits = wte_side_pair(e, count, k, &left, &right);
    BeamPart beam;
    if (bits & kLeft) {
      if (end_part(e[left], true, beam)) {
        beam.f.MR[kSeismic] = static_cast<float>(beam.f.MR[kSeismic] - moment);
        settle(beam.f, beam.length, e[left]);
        beam.write();
      }
    } else if (bits & kRight) {
      if (end_part(e[right], false, beam)) {
        beam.f.ML[kSeismic] = static_cast<float>(beam.f.ML[kSeismic] - moment);
        settle(beam.f, beam.length, e[right]);
        beam.write();
      }
    } else {
      KwFow lower{};
      if (!read_fow(e[k], lower)) continue;
      float& ML = lower.ML[kSeismic];
      float& MR = lower.MR[kSeismic];
      if (!dup) {
        MR += ML;
        ML = -o.MDIF;
      } else {
        ML -= o.MDIF;
      }
      MR += o.MDIF;
      lower.MC[kSeismic] = (MR - ML) / 2;
      write_fow(e[k], lower);
    }
  }
}

// The seismic axial force of every wall of storey j with beams at its sides, from the last
// member of the line to the first.
void axial_forces(WtElm* e, int16_t count, int j) {
  for (int16_t w = static_cast<int16_t>(count - 1); w >= 0; --w) {
    WtElm& wall = e[w];
    if (wall.floor != j || (wall.kind != kWtElmWall && wall.kind != kWtElmNarrow)) continue;
    int16_t left = 0, right = 0;
    const int32_t bits = wte_side_pair(e, count, w, &left, &right);
    if (bits == 0) continue;
    double v = 0;
    if (bits & kLeft) v += end_shear(e[left], true);
    if (bits & kRight) v -= end_shear(e[right], false);
    KwFow f{};
    if (const int16_t above = wte_next_storey(e, count, w, kAllStoreys); above != 0 && read_fow(e[above], f))
      v += f.N[kSeismic];
    double s[2] = {};
    wte_neighbour_force(e, count, w, s);
    v += s[0] + s[1];
    KwOvh o{};
    if (wall.overhang[0] != 0 && wte_record(F_KW_OVH, wall.overhang[0] - 1, o)) v += o.SIDE == 0 ? o.V : -o.V;
    KwFow fw{};
    if (!read_fow(wall, fw)) continue;
    fw.N[kSeismic] = static_cast<float>(v);
    if (wall.SP) {
      int16_t below_left = 0, below_right = 0;
      const int32_t below = wte_side_pair_prev(e, count, w, &below_left, &below_right);
      double sum = v;
      if (below & kLeft) sum += own_shear(e[below_left]);
      if (below & kRight) sum -= own_shear(e[below_right]);
      wall.axial_sum = static_cast<float>(sum);
    }
    write_fow(wall, fw);
  }
}

// The chain of walls stacked on wall i without beams between them, i first.
std::vector<int16_t> stacked_chain(const WtElm* e, int16_t count, int16_t i, std::vector<char>& taken) {
  std::vector<int16_t> chain{i};
  for (;;) {
    const int16_t top = chain.back();
    const int16_t above = wte_next_storey_k0(e, count, top, kAllStoreys);
    int16_t left = 0, right = 0;
    if (above == 0 || wte_side_pair(e, count, top, &left, &right) != 0) return chain;
    chain.push_back(above);
    taken[static_cast<size_t>(above)] = 1;
  }
}

// The seismic axial force of a chain member: its moment over its length. A member without
// length has no lever, so it carries none rather than an infinite force.
double chain_axial(const WtElm& m, double MR) {
  if (m.length > 0) return MR / mm(m.length);
  wfc_logf("wte: wall (%d,%d,%d) length %d, N taken as 0\n", m.direction, m.line, m.floor, m.length);
  return 0.0;
}

// The seismic moment left at the foot of a chain goes into the beams under it, shared by
// their stiffness I / span when there are two.
void into_beams_below(WtElm* e, int16_t count, int16_t foot, const KwFow& bottom, int j) {
  int16_t left = 0, right = 0;
  const int32_t bits = wte_side_pair_prev(e, count, foot, &left, &right);
  if (bits == 0) return;
  double a = 0;
  KwFow below{};
  if (const int16_t w = wte_prev_storey(e, count, foot); w != 0 && read_fow(e[w], below)) a = below.ML[kSeismic];
  const double T = -(bottom.MR[kSeismic] + a);
  double share_left = 1, share_right = 1;
  if ((bits & kLeft) && (bits & kRight)) {
    auto stiffness = [&](int16_t b) {
      KwGost g{};
      return wte_record(F_KW_GOSTG, e[b].member_number, g) && g.span > 0 ? g.I / g.span : 0.0;
    };
    const double kl = stiffness(left), kr = stiffness(right);
    // Without a stiffness for either beam they share alike rather than divide by zero.
    share_left = kl + kr > 0 ? kl / (kl + kr) : 0.5;
    share_right = 1 - share_left;
  }
  const bool write = e[foot].floor == j;
  BeamPart beam;
  if ((bits & kLeft) && own_part(e[left], beam)) {
    beam.f.MR[kSeismic] = static_cast<float>(share_left * T);
    settle(beam.f, beam.length, e[left]);
    if (write) beam.write();
  }
  if ((bits & kRight) && own_part(e[right], beam)) {
    beam.f.ML[kSeismic] = static_cast<float>(share_right * T);
    settle(beam.f, beam.length, e[right]);
    if (write) beam.write();
  }
}

// 1 + the highest KW_FOG number a beam of the run was given (walls number KW_FOW).
int32_t beams_end() {
  int32_t end = 0;
  const int32_t records = std::max(wfc_rcnt(F_WT_ELM), 0);
  WtElm m{};
  for (int32_t r = 0; r < records; ++r)
    if (wfc_read(F_WT_ELM, r, 1, &m) != -1 && m.kind == kWtElmGirder) end = std::max(end, m.member_number + 1);
  return end;
}

}  // namespace

int wte_read_lines(WteLines& lines) {
  wte_release_lines(lines);
  const int32_t n = wfc_rcnt(F_WT_CTL);
  lines.at = n > 0 ? static_cast<WtCtl*>(iimalloc(static_cast<size_t>(n) * sizeof(WtCtl))) : nullptr;
  if (!lines.at) {
    wfc_log("WCT malloc error\n");
    return -1;
  }
  lines.count = wfc_read(F_WT_CTL, 0, n, lines.at) == -1 ? 0 : n;
  return 0;
}

void wte_release_lines(WteLines& lines) {
  iifree(lines.at);
  lines = WteLines{};
}

WtElm* wte_read_members(const WtCtl& line) {
  const int32_t n = line.walls + line.beams;
  if (n <= 0 || n > std::numeric_limits<int16_t>::max()) return nullptr;
  auto* e = static_cast<WtElm*>(iimalloc(static_cast<size_t>(n) * sizeof(WtElm)));
  if (!e) {
    wfc_error(kWteMainErrGroups, -1, 0, 0);
    wfc_logf("wte malloc error n(%d)\n", n);
    return nullptr;
  }
  if (line.first_record < 0 || line.first_record > wfc_rcnt(F_WT_ELM) - n ||
      wfc_read(F_WT_ELM, line.first_record, n, e) == -1) {
    iifree(e);
    return nullptr;
  }
  return e;
}

int wte_load_groups() { return wte_read_lines(g_run.lines); }

void wte_free_groups() { wte_release_lines(g_run.lines); }

int wte_setup(WtElm* e, int16_t count, int32_t first) {
  g_run.beam_pairs.clear();
  g_run.wall_pairs.clear();
  for (int16_t i = 0; i < count; ++i) {
    WtElm& m = e[i];
    if (m.kind == kWtElmNarrow || m.no_transfer == 0) {
      m.no_transfer = 0;
      write_member(e, first, i);
    }
    if (m.kind != kWtElmWall || m.no_transfer == 0) continue;
    const int64_t axis = u(m.D1);
    auto below = [&](const WtElm& b) { return b.floor + 1 == m.floor; };
    WtElm* const end = e + count;
    const WtElm* beam = std::find_if(e, end, [&](const WtElm& b) {
      return b.kind == kWtElmGirder && below(b) && u(b.D1) - b.ext_left < axis && axis < u(b.D2) + b.ext_right;
    });
    if (beam != end) {
      g_run.beam_pairs.emplace_back(i, static_cast<int16_t>(beam - e));
    } else {
      for (int16_t k = 0; k < count; ++k)
        if (e[k].kind == kWtElmWall && below(e[k]) && u(e[k].wza[WtElm::L_U]) <= axis && axis <= u(e[k].wza[WtElm::R_U]))
          g_run.wall_pairs.emplace_back(i, k);
    }
    m.no_transfer = 0;
    write_member(e, first, i);
  }
  return 0;
}

int wte_gsepa(WtElm* e, int32_t first, int j) {
  const std::vector<Pair>& pairs = g_run.beam_pairs;
  // The split parts go behind the last beam number: a beam whose number is past the table's
  // end (it wrote no record, or its record has not been written) keeps its number.
  int32_t next_fog = std::max(wfc_rcnt(F_KW_FOG), g_run.beams_end);
  std::vector<Link> chain;
  for (size_t p = 0; p < pairs.size(); ++p) {
    const auto [w, b] = pairs[p];
    WtElm& beam = e[b];
    if (beam.floor != j) continue;
    const int64_t axis = u(e[w].D1);
    const double L1 = mm(axis - (u(beam.D1) - beam.ext_left));
    const double L2 = mm(u(beam.D2) + beam.ext_right - axis);
    const int32_t number = g_run.next_gsepa;
    KwGsepa rec{};
    KwFog F{};
    if (beam.wall_group == 0) {
      rec.SEG = static_cast<float>(L1);
      wte_record(F_KW_FOG, beam.member_number, F);
    } else {
      // A further wall on the beam: the right part of the chain's last wall is split again.
      if (!chain_of(beam, chain)) continue;
      double before = 0;
      for (const Link& l : chain) before += l.g.SEG;
      Link& last = chain.back();
      wte_record(F_KW_FOG, last.g.FOG_R - 1, F);
      last.g.NEXT = 1;
      last.g.FOG_R = 1 + number;
      wfc_writ(F_KW_GSEPA, last.rec, 1, &last.g);
      rec.SEG = static_cast<float>(L1 - before);
    }
    rec.RIGHT = static_cast<float>(L2);
    rec.SPAN = rec.SEG + rec.RIGHT;
    // The wall's moment is shared over the distances to the next wall on the beam, or to the
    // beam's right support.
    double r = L2;
    for (size_t q = p + 1; q < pairs.size(); ++q)
      if (pairs[q].second == b) {
        r = mm(u(e[pairs[q].first].D1) - axis);
        break;
      }
    KwFow fw{};
    read_fow(e[w], fw);
    const double P = fw.MR[kSeismic];
    KwFog left = F, right = F;
    left.MR[kSeismic] = static_cast<float>(-(r / (rec.SEG + r) * P));
    settle(left, rec.SEG, beam);
    right.ML[kSeismic] = static_cast<float>(-(rec.SEG / (rec.SEG + r) * P));
    settle(right, rec.RIGHT, beam);
    wfc_writ(F_KW_FOG, next_fog, 1, &left);
    rec.FOG_L = 1 + next_fog++;
    wfc_writ(F_KW_FOG, next_fog, 1, &right);
    rec.FOG_R = 1 + next_fog++;
    rec.WALL = w;
    wfc_writ(F_KW_GSEPA, number, 1, &rec);
    ++g_run.next_gsepa;
    if (beam.wall_group == 0) {
      beam.wall_group = 1 + number;
      write_member(e, first, b);
    }
  }
  return 0;
}

int wte_ovh(WtElm* e, int16_t count, int32_t first, int j) {
  if (j != g_run.floors - 1) overhangs(e, count, first, j);
  axial_forces(e, count, j);
  return 0;
}

int wte_neighbour_force(const WtElm* e, int16_t count, int16_t w, double s[2]) {
  int16_t beams[2] = {0, 0};
  const int32_t bits = wte_side_pair(e, count, w, &beams[0], &beams[1]);
  std::vector<Link> chain;
  for (int side = 0; side < 2; ++side) {
    const WtElm& b = e[beams[side]];
    if (!(bits & (side == 0 ? kLeft : kRight)) || b.wall_group == 0 || !chain_of(b, chain)) continue;
    double total = 0, r = 0, q = 0;
    for (size_t k = 0; k < chain.size(); ++k) {
      const KwGsepa& R = chain[k].g;
      KwFog F{};
      wte_record(F_KW_FOG, R.FOG_L - 1, F);
      const double V = F.QL[kSeismic];
      if (k > 0) s[side] -= V * r / q;
      r = side == 0 ? R.SEG + total : R.RIGHT;
      q = R.SPAN + total;
      s[side] += V * r / q;
      KwFow fw{};
      if (R.WALL >= 0 && R.WALL < count && read_fow(e[R.WALL], fw)) {
        const double N = fw.N[kSeismic];
        const WtElm& wall = e[R.WALL];
        if (wall.group_mark == 0) {
          s[side] += N * r / q;
        } else {
          // A wall of a stacked chain stands on the beam with its width: its force acts at its two edges.
          const double t = side == 0 ? N : -N;
          const double h = wall.length / 2000.0;
          if (r - h > 0) s[side] += (r - h) * t / q;
          if (h + r < q) s[side] += (h + r) * (-t) / q;
        }
      }
      total += R.SEG;
    }
    KwFog F{};
    wte_record(F_KW_FOG, chain.back().g.FOG_R - 1, F);
    s[side] -= F.QL[kSeismic] * r / q;
  }
  return 0;
}

int wte_group_end_forces(WtElm* e, int16_t count, int j) {
  std::vector<char> taken(static_cast<size_t>(count), 0);
  for (int16_t i = 0; i < count; ++i) {
    if (e[i].kind != kWtElmWall || taken[static_cast<size_t>(i)]) continue;
    const std::vector<int16_t> chain = stacked_chain(e, count, i, taken);
    const int16_t top = chain.back();
    int16_t left = 0, right = 0;
    const int32_t bits = wte_side_pair(e, count, top, &left, &right);
    if (chain.size() == 1 && bits != 0) continue;
    const bool flag_a = bits != 0 || wte_next_storey_ovl(e, count, top, kAllStoreys) != 0;
    const bool flag_b = std::any_of(g_run.wall_pairs.begin(), g_run.wall_pairs.end(), [&](const Pair& p) { return p.second == top; });
    KwFow f{};
    double X = 0;
    for (size_t k = chain.size(); k-- > 0;) {
      WtElm& m = e[chain[k]];
      f = KwFow{};
      const bool readable = read_fow(m, f);
      float& ML = f.ML[kSeismic];
      float& MR = f.MR[kSeismic];
      if (k + 1 == chain.size()) {
        if (flag_a) X = ML;
        if (flag_b) X = -ML;
        if (!flag_a && !flag_b) {
          MR += ML;
          ML = 0;
        }
      } else {
        MR = static_cast<float>(ML + X + MR);
        ML = static_cast<float>(-X);
      }
      f.MC[kSeismic] = (MR - ML) / 2;
      X = MR;
      if (m.floor == j && readable) {
        m.group_mark = 1;
        f.N[kSeismic] = static_cast<float>(chain_axial(m, MR));
        if (m.SP) m.axial_sum = f.N[kSeismic];
        write_fow(m, f);
      }
    }
    into_beams_below(e, count, chain.front(), f, j);
  }
  return 0;
}

int wte_main(int) {
  g_run = WteRun{};
  wfc_del(F_KW_GSEPA);
  wfc_del(F_KW_OVH);
  if (wte_load_groups() != 0) {
    wfc_error(kWteMainErrGroups, -1, 0, 0);
    return -1;
  }
  g_run.beams_end = beams_end();
  for (int32_t l = 0; l < g_run.lines.count; ++l) {
    const WtCtl& line = g_run.lines.at[l];
    WtElm* e = wte_read_members(line);
    if (!e) continue;
    const auto n = static_cast<int16_t>(line.walls + line.beams);
    const int32_t first = line.first_record;
    g_run.floors = line.floors;
    wte_setup(e, n, first);
    for (int j = g_run.floors - 1; j >= 0; --j) {
      if (j != g_run.floors - 1) wte_gsepa(e, first, j);
      wte_ovh(e, n, first, j);
      wte_group_end_forces(e, n, j);
    }
    wfc_writ(F_WT_ELM, first, n, e);
    iifree(e);
  }
  wte_free_groups();
  g_run = WteRun{};
  return 0;
}
