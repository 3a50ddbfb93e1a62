// The foundation-beam moment diagrams: the frame line of a load case with the diagrams of its
// foundation beams only, their values taken from the foundation beam forces and checks, on a
// scale set by the design moments of the foundation beam check.
#include <memory>

#include "common/storage/wfc_tables.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_fogkm.h"
#include "output/drawings/drw_generate.h"
#include "output/drawings/drw_stress.h"
#include "output/report/item_work.h"

namespace {

constexpr int kLongTerm = 0, kSeismic = 2;
// Positions of the check and the entries of its design moments and shears there.
constexpr int kLeftFace = 0, kRightFace = 2;
constexpr int kLongTermMoment = 0, kCaseOne = 3, kLongTermShear = 0, kCaseOneShear = 3;
constexpr uint8_t kPileFoundation = 0;

template <typename T>
bool read(int16_t table, int32_t record, T& out) {
  return record >= 0 && wfc_read(table, record, 1, &out) != -1;
}

// The design moments of largest magnitude over every foundation beam check, read from the
// first record up to the first that cannot be read.
float largest_design_moment() {
  float largest = 0;
  auto m = std::make_unique<KmGdawRecord>();
  for (int32_t i = 0; read(F_KM_GDAW, i, *m); ++i)
    for (int p = 0; p < kKmGdawPositions; ++p) drw_keep_largest(largest, m->design_moment[p][kCaseOne]);
  return largest;
}

// Whether one of the beam's joint entries names a piece whose foundation-beam list leads to a
// foundation list of a pile foundation. An entry or a record that cannot be used counts as no
// pile.
bool on_piles(const WtElm& e) {
  auto elm = std::make_unique<WlElm>();
  for (int j = 0; j < e.joint_count; ++j) {
    const ElmPiece* piece = nullptr;
    if (!drw_joint_piece(wt_first_joint(e) + j, *elm, &piece)) continue;
    KmmRecord beam{};
    KslistRecord list{};
    if (piece->GBEAM != 0 && read(F_KMM, piece->GBEAM - 1, beam) && beam.end_list[0] != 0 &&
        read(F_KSLIST, beam.end_list[0] - 1, list) && list.footing_kind == kPileFoundation)
      return true;
  }
  return false;
}

// The values of a foundation beam in place of its frame end forces: 1 to draw them, 0 for a
// beam that is no foundation beam, -1 when its forces or its check cannot be read.
int foundation_beam(const WtElm& e, KwFog& g) {
  if (wt_fogkm_record(e) == 0) return 0;
  auto f = std::make_unique<KwFogkm>();
  auto m = std::make_unique<KmGdawRecord>();
  if (!read(F_KW_FOGKM, wt_fogkm_record(e) - 1, *f) || !read(F_KM_GDAW, wt_foundation_beam(e), *m)) return -1;
  // The 16-bit switch at offset 292 of the forces: 1 puts the check's long-term values in
  // place of the long-term forces of a beam on piles.
  const bool long_term_checked = f->span_count == 1 && on_piles(e);
  g = f->forces;
  // The diagrams write every member's end moments as the frame's end forces are kept (a
  // moment turning the member's end clockwise positive at both ends, as KW_FOG and KW_FOGKM
  // hold them); the check keeps its moments in the beam's sense, in which the left end's and
  // the centre's turn the other way. Its values are turned back so that the seismic diagram
  // of a foundation beam reads, and is drawn, as its long-term one and every other member's:
  // the pile-head moments of one sense at both ends run across the beam through zero at
  // mid-span rather than beside it.
  const float to_frame[kKmGdawPositions] = {-1, -1, 1};
  float* moments[kKmGdawPositions] = {g.ML, g.MC, g.MR};
  for (int p = 0; p < kKmGdawPositions; ++p) {
    // The seismic moment the check designs with at p: its case-1 moment less its long-term
    // one, so that the footing parts, the pile-head moments among them, are in it. The
    // "seismic +" entry leaves the pile heads out.
    moments[p][kSeismic] = to_frame[p] * (m->design_moment[p][kCaseOne] - m->design_moment[p][kLongTermMoment]);
    // The check's own long-term moment: the frame gives a foundation beam none, so the beam
    // check's record it would copy them from holds none of this beam's.
    if (long_term_checked) moments[p][kLongTerm] = to_frame[p] * m->design_moment[p][kLongTermMoment];
  }
  // The seismic shears of the two ends (the faces are positions 0 and 2), taken as the
  // moments are: the check's case-1 shear less its long-term one. The case-1 shear alone
  // holds the long-term shear, which would stand beside moments that leave it out. The check
  // keeps its shears in the frame's sense.
  g.QL[kSeismic] = m->design_shear[kLeftFace][kCaseOneShear] - m->design_shear[kLeftFace][kLongTermShear];
  g.QR[kSeismic] = m->design_shear[kRightFace][kCaseOneShear] - m->design_shear[kRightFace][kLongTermShear];
  if (long_term_checked) {
    g.QL[kLongTerm] = m->design_shear[kLeftFace][kLongTermShear];
    g.QR[kLongTerm] = m->design_shear[kRightFace][kLongTermShear];
  }
  return 1;
}

int16_t drw_fbeam_moments_item_code(const DrwContext& c) {
  ItemWork* w = itw_row(c.row);
  return w != nullptr ? itw_draw_code(*w) : 0;
}

}  // namespace

int32_t drw_foundation_beam_moment_diagram(DrwContext& c, int printer, int mode, plat::Dc* dc) {
  DrwBeamValues values;
  // The scale does not depend on the load case: the three items share it.
  if (!(printer == 0 && mode == drw_mode::check)) values.largest = largest_design_moment();
  values.beam = foundation_beam;
  return drw_frame_moments(c, printer, mode, dc, drw_load_case(c.row, drw_fbeam_moments_item_code(c)), false, &values);
}
