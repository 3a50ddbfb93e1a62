// Result extraction: the solver's results of a basement frame into the output record, as
// member results per case and per combination, group results at the ends and middle of each
// wall and slab span, and the support reactions that stand on the ground.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_model.h"

namespace {

// The solver's values of a member in one case, or their factored sum over a combination:
// kN and kN·cm as the solver gives them, displacements in cm.
struct MemberValues {
  double n_i = 0, n_j = 0, q_i = 0, q_j = 0, m_i = 0, m_mid = 0, m_j = 0;
  double dx_i = 0, dy_i = 0, dx_j = 0, dy_j = 0;
};

MemberValues case_values(int lcase, int m) {
  MemberValues v;
  const Fk5fonRecord* forces = frm_row<kFrmFon>(lcase);
  const Fk5fomRecord* disp = frm_row<kFrmFom>(lcase);
  if (!forces || m >= frm_count(kFrmFon)) return v;
  const Fk5fonRecord& f = forces[m];
  v.n_i = f.force[0];
  v.q_i = f.force[1];
  v.m_i = f.force[2];
  v.n_j = f.force[3];
  v.q_j = f.force[4];
  v.m_j = f.force[5];
  v.m_mid = f.mc;
  // The joints come from the solver's own member table; one outside its joints has no
  // displacement rather than a read past the row.
  int joints = frm_count(kFrmFom);
  if (disp && f.joint_i > 0 && f.joint_i < joints) {
    v.dx_i = disp[f.joint_i].dx;
    v.dy_i = disp[f.joint_i].dy;
  }
  if (disp && f.joint_j > 0 && f.joint_j < joints) {
    v.dx_j = disp[f.joint_j].dx;
    v.dy_j = disp[f.joint_j].dy;
  }
  return v;
}

// Fills a member result from its values (moments still in kN·cm).
void put_member(BoxMemberResult& r, const MemberValues& v) {
  r.n_i = static_cast<float>(v.n_i);
  r.n_j = static_cast<float>(v.n_j);
  r.q_i = static_cast<float>(v.q_i);
  r.q_j = static_cast<float>(v.q_j);
  r.m_i = static_cast<float>(v.m_i / 100);
  r.m_mid = static_cast<float>(v.m_mid / 100);
  r.m_j = static_cast<float>(v.m_j / 100);
  r.dx_i = static_cast<float>(v.dx_i);
  r.dy_i = static_cast<float>(v.dy_i);
  r.dx_j = static_cast<float>(v.dx_j);
  r.dy_j = static_cast<float>(v.dy_j);
  r.n_max = box_largest(0.0f, {r.n_i, r.n_j});
  r.m_max = box_largest(0.0f, {r.m_i, r.m_j, r.m_mid});
  r.q_max = box_largest(0.0f, {r.q_i, r.q_j});
  // Across a wall is x, across a slab y.
  if (r.kind >= 1 && r.kind <= 3)
    r.d_max = box_largest(0.0f, {r.dx_i, r.dx_j});
  else
    r.d_max = box_largest(0.0f, {r.dy_i, r.dy_j});
}

void label(BoxMemberResult& r, int number, int m, int joint_i, int joint_j, const FrameMember& fm) {
  r.lcase = static_cast<int16_t>(number);
  r.member = static_cast<int16_t>(m);
  r.joint_i = static_cast<int16_t>(joint_i);
  r.joint_j = static_cast<int16_t>(joint_j);
  r.kind = fm.kind;
  r.group = fm.group;
}

bool is_corner(const BoxHead& h, int joint) {
  int corners = h.corners < 0 ? 0 : h.corners > 30 ? 30 : h.corners;
  for (int k = 0; k < corners; k++)
    if (h.corner[k] == joint) return true;
  return false;
}

void head(BoxState& b, const FrameControl& c) {
  BoxHead& h = b.out.head();
  h.nc = static_cast<int16_t>(c.nc);
  h.ns = static_cast<int16_t>(c.ns);
  h.ms = static_cast<int16_t>(c.ms);
  h.mc = static_cast<int16_t>(c.mc);
  h.nl = static_cast<int16_t>(c.nl);
  h.ln = static_cast<int16_t>(c.ln);
  h.cn = static_cast<int16_t>(c.cn);
  h.comb_cases = static_cast<int16_t>(c.comb_cases);
  h.comb_terms = static_cast<int16_t>(c.comb_terms);
  for (int k = 0; k < kBoxKinds; k++) h.thickness[k] = b.inp.thickness[k] / 100.0f;
  const Fk5fobRecord* joint = frm_list<kFrmFob>();
  int joints = std::min(c.nc, std::min(kBoxJoints, frm_count(kFrmFob) - 1));
  for (int j = 1; j <= joints; j++) {
    h.joint[j - 1][0] = static_cast<float>(joint[j].x / 100);
    h.joint[j - 1][1] = static_cast<float>(joint[j].y / 100);
  }
}

// Combination k summed over its terms: the factored case values, and the joints of the last
// term's member forces.
MemberValues combined(int k, int m, const FrameControl& c, int& joint_i, int& joint_j) {
  MemberValues sum;
  const FrameCombination* term = frm_list<kFrmCombination>();
  for (int t = 1; t <= c.comb_terms && t < frm_count(kFrmCombination); t++) {
    if (term[t].cno != k || term[t].lno < 1 || term[t].lno > c.nl) continue;
    double f = term[t].factor;
    MemberValues v = case_values(term[t].lno, m);
    sum.n_i += f * v.n_i;
    sum.n_j += f * v.n_j;
    sum.q_i += f * v.q_i;
    sum.q_j += f * v.q_j;
    sum.m_i += f * v.m_i;
    sum.m_mid += f * v.m_mid;
    sum.m_j += f * v.m_j;
    sum.dx_i += f * v.dx_i;
    sum.dy_i += f * v.dy_i;
    sum.dx_j += f * v.dx_j;
    sum.dy_j += f * v.dy_j;
    const Fk5fonRecord* forces = frm_row<kFrmFon>(term[t].lno);
    if (forces && m < frm_count(kFrmFon)) {
      joint_i = forces[m].joint_i;
      joint_j = forces[m].joint_j;
    }
  }
  return sum;
}

// Group g of combination 1 from the combination's member records, in member order.
void group(BoxOutput& o, int g, int members, int per_span) {
  const BoxHead& h = o.head();
  BoxGroupResult& r = o.group(g);
  float mid_m = 0, mid_q = 0, n_max = 0, m_max = 0, q_max = 0, d_max = 0;
  int16_t kind = 0;
  for (int m = 1; m <= members; m++) {
    const BoxMemberResult& mr = o.comb_member(1, m);
    if (mr.group != g) continue;
    if (is_corner(h, mr.joint_i)) {
      r.joint_i = mr.joint_i;
      r.n_i = mr.n_i;
      r.q_i = mr.q_i;
      r.m_i = mr.m_i;
      r.dx_i = mr.dx_i;
      r.dy_i = mr.dy_i;
    }
    if (is_corner(h, mr.joint_j)) {
      r.joint_j = mr.joint_j;
      r.n_j = mr.n_j;
      r.q_j = mr.q_j;
      r.m_j = mr.m_j;
      r.dx_j = mr.dx_j;
      r.dy_j = mr.dy_j;
    }
    // The middle of a span lies between its fourth and fifth member: the moment there in
    // the beam's sign convention, the left end's moment turned round.
    int at = (m - 1) % per_span;
    if (at == 3 || at == 4) {
      mid_m = box_largest(mid_m, {mr.m_mid, -mr.m_i, mr.m_j});
      mid_q = box_largest(mid_q, {-mr.q_i, mr.q_j});
    }
    n_max = box_largest(n_max, {mr.n_max});
    m_max = box_largest(m_max, {mr.m_max});
    q_max = box_largest(q_max, {mr.q_max});
    d_max = box_largest(d_max, {mr.d_max});
    kind = mr.kind;
  }
  r.kind = kind;
  r.group = static_cast<int16_t>(g);
  r.m_mid = mid_m;
  r.q_mid = mid_q;
  r.n_max = n_max;
  r.m_max = m_max;
  r.q_max = q_max;
  r.d_max = d_max;
}

// Reactions of combination 1 from the cases that stand on the ground: buoyancy (case 5)
// and the ground reaction (case 6) are the ground's answer, not loads on it.
void reactions(BoxOutput& o, const FrameControl& c) {
  int supports = std::min(c.ns, kBoxSupports);
  const FrameCombination* term = frm_list<kFrmCombination>();
  for (int s = 1; s <= supports; s++) {
    BoxSupportResult& r = o.support(s);
    r.support = r.joint = 0;
    r.moment = r.angle = r.rx = r.ry = 0;
    for (int t = 1; t <= c.comb_terms && t < frm_count(kFrmCombination); t++) {
      int lcase = term[t].lno;
      if (term[t].cno != 1 || lcase < 1 || lcase > c.nl || lcase == 5 || lcase == 6) continue;
      const Fk5fooRecord* row = frm_row<kFrmFoo>(lcase);
      if (!row || s >= frm_count(kFrmFoo)) continue;
      const Fk5fooRecord& f = row[s];
      double factor = term[t].factor;
      r.support = f.support;
      r.joint = f.joint;
      r.angle = static_cast<float>(f.angle);
      r.rx = static_cast<float>(r.rx + factor * f.rx);
      r.ry = static_cast<float>(r.ry + factor * f.ry);
      r.moment = static_cast<float>(r.moment + factor * f.fm);
    }
  }
}

}  // namespace

float box_largest(float start, std::initializer_list<float> values) {
  float r = start;
  for (float v : values)
    if (std::fabs(v) > std::fabs(r)) r = v;
  return r;
}

void box_extract() {
  BoxState& b = box_state();
  BoxOutput& o = b.out;
  const FrameControl& c = *frm_list<kFrmControl>();
  head(b, c);
  const FrameMember* member = frm_list<kFrmMember>();
  // The record has room for 104 members and 7 cases; the basement model never has more.
  int members = std::min(c.mc, std::min(kBoxMembers, frm_count(kFrmMember) - 1));
  int groups = 0;
  for (int m = 1; m <= members; m++) groups = std::max(groups, static_cast<int>(member[m].group));
  o.head().groups = static_cast<int16_t>(groups);

  int cases = std::min(c.nl, kBoxCases);
  for (int lc = 1; lc <= cases; lc++) {
    const Fk5fonRecord* forces = frm_row<kFrmFon>(lc);
    for (int m = 1; m <= members; m++) {
      BoxMemberResult& r = o.case_member(lc, m);
      int ji = forces && m < frm_count(kFrmFon) ? forces[m].joint_i : 0;
      int jj = forces && m < frm_count(kFrmFon) ? forces[m].joint_j : 0;
      label(r, lc, m, ji, jj, member[m]);
      put_member(r, case_values(lc, m));
    }
  }
  int combinations = std::min(c.comb_cases, kBoxCombinations);
  for (int k = 1; k <= combinations; k++)
    for (int m = 1; m <= members; m++) {
      BoxMemberResult& r = o.comb_member(k, m);
      int ji = 0, jj = 0;
      MemberValues v = combined(k, m, c, ji, jj);
      label(r, k, m, ji, jj, member[m]);
      put_member(r, v);
    }
  // The group, design and reaction blocks hold combination 1, the only one the model has.
  if (combinations < 1) return;
  int per_span = b.inp.span_divisions > 0 ? b.inp.span_divisions : 8;
  for (int g = 1; g <= std::min(groups, kBoxGroups); g++) group(o, g, members, per_span);
  reactions(o, c);
}
