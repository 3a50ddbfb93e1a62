// PRC section of a pile point's slot, from the pile list, the master entry and the steel table.
#include <cstdio>

#include "calculation/driver/calc_progress.h"
#include "calculation/driver/numfmt.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/piles/pile_entry.h"
#include "calculation/piles/pile_sui.h"

namespace {
constexpr double kPilePrcPrepareTcm2ToKgfCm2 = 1000;
constexpr int kPilePrcPrepareInertiaDigits = 7;
}  // namespace

int pilesec_prc_prepare(PileSuiWork& w, int mode, int slot, int direction, int mat_slot, int guideline, int list_no,
                        int type, int kind, int dia_row, int entry) {
  // The guideline, type and entry indexes are not tested here; the null check on the master entry
  // covers them.
  if (slot < 0 || slot >= kSuiSlots || mat_slot < 0 || mat_slot >= kSuiSlots || kind < 0 || kind >= kFtpilKinds ||
      dia_row < 0 || dia_row >= kFtpilRows || list_no < 1 || static_cast<size_t>(list_no) > zcmft.plst.size())
    return -1;
  const FtpilRecord& list = zcmft.plst[list_no - 1];
  // Another pile kind is no error: the slot's section stays as it was.
  if (list.kind[kind] != kPilePrc) return 0;
  // Without a settings record the first master set applies.
  const bool second = !zcmft.kyopi.empty() && zcmft.kyopi[0].master_set == 1;
  const PileMasterEntry* e = pile_master_entry(second ? zcmft.pmas2 : zcmft.pmas, guideline + 1, type + 1, entry + 1);
  if (!e) return -1;

  PrcSectionRecord& p = w.prc[slot];
  // The master's class counts from 1, the steel table's from 0: 3 gives 2, while 0 and 1 both give
  // 0.
  const int class_index = e->sel_a - 1 < 0 ? 0 : e->sel_a - 1;
  // Diameters and thicknesses come in mm and the section is in cm, so 600 mm becomes 60.
  if (mode == 3) {
    p.d = w.layer_d[slot] / 10;
    p.t = w.layer_t[slot] / 10;
  } else {
    p.d = w.fts_sui.kei[slot] / 10;
    p.t = w.fts_sui.thickness[slot] / 10;
  }
  const FtpilSizeRow& row = list.rows[kind][dia_row];
  p.a = row.area;
  p.i = numfmt_sig(kPilePrcPrepareInertiaDigits, row.inertia);
  p.ec = row.modulus * kPilePrcPrepareTcm2ToKgfCm2;
  p.es = row.modulus2 * kPilePrcPrepareTcm2ToKgfCm2;
  p.eci = e->num[kPmTransferModulus] * kPilePrcPrepareTcm2ToKgfCm2;
  p.ep = e->num[kPmPsModulus] * kPilePrcPrepareTcm2ToKgfCm2;
  p.sigma_pi = pile_row_item(*e, dia_row, kRowPrestress);
  p.fy = e->num[kPmSteelF];
  // This copies the limit, so the material record of mat_slot must be computed before this call.
  p.fc_limit = w.mat[mat_slot].fc_s;

  const int series = e->sel_e == 0 ? 1 : e->sel_e;
  // A series or class the table does not hold is treated like a diameter without a row.
  const PrcSteelRow* steel = pilesec_prc_row(series, p.d, class_index);
  if (!steel) {
    // Only the steel is zeroed, so none is left from an earlier candidate; the concrete values
    // stay and the caller sees 0.
    p.ap = p.rp = p.as = p.rs = 0;
    char text[160];
    std::snprintf(text, sizeof text, "ＰＲＣ杭サイズエラー　！　HOU[%d] HON[%d] KSYU[%d] KSYU2[%d] D[%.2fcm] T[%.2fcm]\n",
                  direction, slot, kPilePrc, class_index, p.d, p.t);
    calc_progress(text);
    return 0;
  }
  // The axial force nt is not set here; pile_sui_allow sets it on its own copy.
  pilesec_prc_radii(p.d, p.t, *steel, p.rp, p.rs);
  p.ap = steel->ap;
  p.as = steel->as;
  return 0;
}
