// Pile materials: allowable stresses of prestressed concrete, steel pipes, SC and PRC piles
// and cast-in-place concrete.
#include "calculation/piles/pile_material.h"

#include <algorithm>

#include "calculation/foundations/kiso_workset.h"

namespace {

constexpr double kTensionCap1991 = 25.0;
constexpr double kTensionCap2001 = 25.4929053;   // 2.5 N/mm2 in kgf/cm2
constexpr double kRootThreeTimes15 = 2.5980762113535;  // 1.5 * sqrt(3)
constexpr double kKgfToNmm2 = 0.0980665;
constexpr double kPileMaterialDiameterMin = 0.00001;

const FtkyopiRecord* settings() { return zcmft.kyopi.empty() ? nullptr : &zcmft.kyopi[0]; }
bool master_2001() { return settings() && settings()->master_set == 1; }

void clear_results(PileMaterialRecord& r) {
  const double fd_l = r.fd_l, fd_s = r.fd_s;
  r.fc_l = r.ft_l = r.fs_l = r.fa_l = r.fd_l = 0;
  r.fc_s = r.ft_s = r.fs_s = r.fa_s = r.fd_s = 0;
  r.sc_l = r.sb_l = r.st_l = r.ss_l = r.sc_s = r.sb_s = r.st_s = r.ss_s = 0;
  r.fd_l = fd_l;
  r.fd_s = fd_s;
}

void pile_material_prestressed(PileMaterialRecord& r) {
  const FtkyopiRecord* k = settings();
  const double cap = k && (k->master_set == 1 || k->raised_tension == 1) ? kTensionCap2001 : kTensionCap1991;
  r.fc_l = std::min(r.fc / 4, 225.0);
  r.ft_l = std::min(r.sigma_e / 4, cap);
  r.fd_l = std::min(0.07 * r.fc / 4, 12.0);
  r.fc_s = 2 * r.fc_l;
  r.ft_s = 2 * r.ft_l;
  r.fd_s = 1.5 * r.fd_l;
}

// Strength of a pipe reduced by its thickness ratio. Below a ratio of 0.01 the pipe is
// outside the rule's range: 0 makes every check of such a pipe fail instead of passing.
double reduced_strength(double f, double ratio) {
  if (ratio > 0.08) return f;
  if (ratio >= 0.01) return f * (0.8 + 2.5 * ratio);
  return 0;
}

void pile_material_steel_pipe(PileMaterialRecord& r) {
  const double fs = reduced_strength(r.f, (r.t - r.c1 - r.c2) / (r.d / 2));
  r.sc_l = fs / 1.5;
  r.sb_l = fs / 1.5;
  r.st_l = r.f / 1.5;
  r.ss_l = fs / kRootThreeTimes15;
  r.sc_s = 1.5 * r.sc_l;
  r.sb_s = 1.5 * r.sb_l;
  r.st_s = 1.5 * r.st_l;
  r.ss_s = 1.5 * r.ss_l;
}

// The steel pipe of an SC or PRC pile: compression is not reduced, the concrete inside adds
// its compressive stress.
void sc_pipe(PileMaterialRecord& r) {
  const double fs = reduced_strength(r.f, (r.t - r.c1) / (r.d / 2));
  r.sc_l = r.f / 1.5;
  r.st_l = r.f / 1.5;
  r.ss_l = fs / kRootThreeTimes15;
  r.sc_s = 1.5 * r.sc_l;
  r.st_s = 1.5 * r.st_l;
  r.ss_s = 1.5 * r.ss_l;
  r.fc_l = std::min(r.fc / 4, 225.0);
  r.fc_s = 2 * r.fc_l;
}

void cast_in_place(PileMaterialRecord& r, const FtpilRecord& list) {
  const double fc = r.fc;
  const bool method = list.method != 0, wet = list.wet_casting != 0;
  if (method || !master_2001()) {
    if (method) {
      r.fc_l = std::min(fc / 4, 80.0);
    } else if (wet) {
      r.fc_l = std::min(fc / 4.5, 60.0);
    } else {
      r.fc_l = std::min(fc / 4, 70.0);
    }
    if (!method && wet) {
      r.fs_l = std::min((fc / 100 + 5) / 1.5, fc / 45);
      r.fa_l = std::min((fc / 25 + 13.5) / 1.5, fc / 15);
    } else {
      r.fs_l = std::min(0.75 * (fc / 100 + 5), fc / 40);
      r.fa_l = std::min(0.75 * (fc / 25 + 13.5), 3 * fc / 40);
    }
  } else {
    // The 2001 rules are stated in N/mm2.
    const double c = fc * kKgfToNmm2;
    double fcl, fsl, fal;
    if (wet) {
      fcl = std::min(c / 4.5, 6.0);
      fsl = std::min(0.75 * (c / 100 + 0.49), c / 45);
      fal = std::min(0.75 * (c / 25 + 1.35), c / 15);
    } else {
      fcl = c / 4;
      fsl = std::min(0.75 * (c / 100 + 0.49), c / 40);
      fal = std::min(0.75 * (c / 25 + 1.35), 3 * c / 40);
    }
    r.fc_l = fcl / kKgfToNmm2;
    r.fs_l = fsl / kKgfToNmm2;
    r.fa_l = fal / kKgfToNmm2;
  }
  r.fc_s = 2 * r.fc_l;
  r.fs_s = 1.5 * r.fs_l;
  r.fa_s = 1.5 * r.fa_l;
}

}  // namespace

int pile_material(int kind, int list, PileMaterialRecord& rec) {
  clear_results(rec);
  if (kind == 0 || list < 1) return -1;
  switch (kind) {
    case kPilePhcDriven:
    case kPilePhcEmbedded:
    case kPileNodular:
      pile_material_prestressed(rec);
      return 0;
    case kPileSteel:
      if (rec.d < kPileMaterialDiameterMin) return -1;
      pile_material_steel_pipe(rec);
      return 0;
    case kPileSc:
      if (rec.d >= kPileMaterialDiameterMin) sc_pipe(rec);
      return 0;
    case kPilePrc:
      if (rec.d >= kPileMaterialDiameterMin) sc_pipe(rec);
      pile_material_prestressed(rec);
      return 0;
    case kPileCast:
    case kPileTbSteel:
      // The list number comes from a file: read only a list the work set holds.
      if (static_cast<size_t>(list) > zcmft.plst.size()) return -1;
      cast_in_place(rec, zcmft.plst[list - 1]);
      return 0;
    default:
      return 0;
  }
}
