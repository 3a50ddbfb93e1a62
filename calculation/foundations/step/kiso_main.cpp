// Foundation step: the step in order, the work-set allocation and the pile sequence.
#include "calculation/foundations/step/kiso_main.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "calculation/driver/calc_progress.h"
#include "calculation/foundations/ftcv_units.h"
#include "calculation/foundations/kiso_workset.h"
#include "calculation/foundations/step/foundation_design.h"
#include "calculation/piles/pile_steps.h"
#include "common/framework/fw_hooks.h"
#include "common/storage/af_files.h"
#include "common/storage/af_kinds.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkibo.h"

namespace {

// Lives as long as the process: KISO_MAIN sets only fill back to 0, and list_place is rebuilt
// whenever Kisod_set runs with direction 0.
KisoState g_kiso;

// The format attribute lets the compiler check the arguments against the format string. Text
// beyond 511 bytes is cut off.
void progressf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void progressf(const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  calc_progress(text);
}

// Records of a table to read into an array: the table's count, at most the array's size.
template <typename T>
int32_t fits(int16_t table, const std::vector<T>& array) {
  // A negative count is raised to 0 before the cast to size_t, where it would become huge. A table
  // of 12 records and an array of 10 give 10, so neither side is overrun.
  return static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(std::max(wfc_rcnt(table), 0)), array.size()));
}

// Elements beyond the table's count keep the values they had, which are zeros after kiso_alloc.
template <typename T>
void kiso_main_read_all(int16_t table, std::vector<T>& array) {
  const int32_t n = fits(table, array);
  if (n > 0) wfc_read(table, 0, n, array.data());
}

// Overwrites only records the table already has: an empty table stays empty, however long the
// array is.
template <typename T>
void write_all(int16_t table, const std::vector<T>& array) {
  const int32_t n = fits(table, array);
  if (n > 0) wfc_writ(table, 0, n, array.data());
}

// One block of the work set: count records, or the block's run-log line and a failure.
template <typename T>
bool allocate(std::vector<T>& array, size_t count, const char* member) {
  if (count == 0) return true;  // a block of no size is no failure
  // The refusal hook is asked first, so a refused block takes the same path as one that runs out
  // of memory.
  bool ok = !(g_kiso.refuse && g_kiso.refuse(member));
  if (ok) {
    try {
      // Every element starts value-initialised. The exception ends here as a false result, so the
      // caller can go on to the remaining blocks.
      array.assign(count, T{});
    } catch (const std::bad_alloc&) {
      ok = false;
    }
  }
  if (!ok) {
    char text[64];
    std::snprintf(text, sizeof text, "Malloc Error : %s\n", member);
    wfc_log(text);
  }
  return ok;
}

size_t count_of(int16_t table) { return static_cast<size_t>(std::max(wfc_rcnt(table), 0)); }

// Step 7: the pile master files of the project folder; the 2001 set replaces SISIN_MAST.
void read_masters() {
  af_init();
  const int project = wfc_curno(0);
  af_bset(project);
  progressf("af_bset( %d )\n", project);
  char path[300];
  std::snprintf(path, sizeof path, "%s/%s", wfc_drive(), wfc_folder());
  const int n1 = Wks_rcnt2(FFTPMAS, path);
  progressf("Wks_rcnt2(FFTPMAS,%s)  = %d\n", path, n1);
  // The read always asks for kPileGuidelines records, whatever the file's count, so the array must
  // have that size first.
  if (n1 != 0 && zcmft.pmas.size() >= kPileGuidelines) af_readn(FFTPMAS, 0, zcmft.pmas.data(), kPileGuidelines);
  const int n2 = Wks_rcnt2(FFT2PMAS, path);
  progressf("Wks_rcnt2(FFT2PMAS,%s) = %d\n", path, n2);
  if (n2 != 0 && zcmft.pmas2.size() >= kPileGuidelines) {
    af_readn(FFT2PMAS, 0, zcmft.pmas2.data(), kPileGuidelines);
    ftcv_pmas(0);
    progressf("wfc_writ( F_SISIN_MAST, %3d, %3d, zcmft.pmas2 )\n", 0, kPileGuidelines);
    // read_inputs loads this table back into pmas2, so the write must come before it. Without 2001
    // master records the table keeps its present content, and that is what gets loaded.
    wfc_writ(F_SISIN_MAST, 0, kPileGuidelines, zcmft.pmas2.data());
  }
  af_end();
}

// Steps 8 to 12: the input tables into the work set.
void read_inputs() {
  progressf("wfc_read( F_SISIN_MAST, %3d, %3d, zcmft.pmas2 )\n", 0, kPileGuidelines);
  progressf("wfc_read( F_FTPIL,  %3d, %3d, zcmft.plst )\n", 0, wfc_rcnt(F_FTPIL));
  progressf("wfc_read( F_FTPIND, %3d, %3d, zcmft.pind )\n", 0, wfc_rcnt(F_FTPIND));
  kiso_main_read_all(F_SISIN_MAST, zcmft.pmas2);
  kiso_main_read_all(F_FTPIL, zcmft.plst);
  kiso_main_read_all(F_FTPIND, zcmft.pind);
  for (int32_t i = 0; i < fits(F_FTPIND, zcmft.pind); ++i) {
    progressf("wfc_read( F_FTPIND, %3d, %3d, &zcmft.pind[%3d] )\n", i, 1, i);
    wfc_read(F_FTPIND, i, 1, &zcmft.pind[static_cast<size_t>(i)]);
  }

  progressf("wfc_read( F_KSLIST, %3d, %3d, zcmft.kslst )\n", 0, wfc_rcnt(F_KSLIST));
  kiso_main_read_all(F_KSLIST, zcmft.kslst);
  for (int32_t i = 0; i < fits(F_KSLIST, zcmft.kslst); ++i) wfc_read(F_KSLIST, i, 1, &zcmft.kslst[static_cast<size_t>(i)]);
  progressf("wfc_read( F_KST,    %3d, %3d, zcmft.kst )\n", 0, wfc_rcnt(F_KST));
  kiso_main_read_all(F_KST, zcmft.kst);

  // The group number is the index plus 1: the first pile list gets 1.
  for (size_t i = 0; i < zcmft.cgrp.size(); ++i) {
    zcmft.cgrp[i].cg = static_cast<uint8_t>(i + 1);
    zcmft.cgrp[i].in_use = 1;
    progressf("zcmft.cgrp[%3d].cg=%3d\n", static_cast<int>(i), static_cast<int>(i + 1));
  }

  if (wfc_rcnt(F_FTKYOPI) > 0 && !zcmft.kyopi.empty()) {
    progressf("wfc_read( F_FTKYOPI,%3d, %3d, zcmft.kyopi )\n", 0, 1);
    wfc_read(F_FTKYOPI, 0, 1, zcmft.kyopi.data());
  }
  // The pile steps take their master values from the 2001 set.
  if (!zcmft.kyopi.empty()) zcmft.kyopi[0].master_set = 1;

  // Comes last because it looks up the types named in plst in the masters in pmas2, so both must
  // be loaded.
  kiso_kind_bytes();
}

// Step 19: the identity of point i on record i of the result tables.
void stamp_results() {
  // Relies on point i and result record i belonging together. Each loop stops at the smallest of
  // the table count, the array size and the point count.
  const size_t points = zcmft.outp.size();
  for (size_t i = 0; i < std::min<size_t>(fits(F_S_KIHON, zcmft.skihon), points); ++i) {
    const FtoutpRecord& p = zcmft.outp[i];
    SKihonRecord& r = zcmft.skihon[i];
    r.stamp150 = p.line;
    // Only the low byte of the list number is kept, as a signed value: list 300 gives 44 and list
    // 200 gives -56.
    r.stamp152 = static_cast<int8_t>(p.kslist_rec & 0xff);
    std::copy(p.list_name, p.list_name + 8, r.point_name);
  }
  for (size_t i = 0; i < std::min<size_t>(fits(F_FTS_SUI, zcmft.ssui), points); ++i) {
    const FtoutpRecord& p = zcmft.outp[i];
    FtsSuiRecord& r = zcmft.ssui[i];
    r.position = static_cast<uint8_t>(p.kslist_rec & 0xff);  // the list number, not the position
    std::copy(p.list_name, p.list_name + 8, r.name);
  }
  for (size_t i = 0; i < std::min<size_t>(fits(F_K_PSAN, zcmft.psan), points); ++i) {
    const FtoutpRecord& p = zcmft.outp[i];
    KPsanRecord& r = zcmft.psan[i];
    r.y_index = p.line;
    r.x_index = static_cast<int8_t>(p.kslist_rec & 0xff);
    std::copy(p.list_name, p.list_name + 8, r.point_name);
  }
}

}  // namespace

KisoState& kiso_state() { return g_kiso; }
void kiso_reset() { g_kiso = KisoState{}; }

void kiso_kind_bytes() {
  for (FtpilRecord& list : zcmft.plst)
    for (int t = 0; t < kFtpilKinds; ++t) {
      // Both numbers count from 1: guideline 2 with type 3 reads pmas2[1].pile_types[2]. The range
      // and size tests stand before the lookup in the && chain, so a 0 or an unset number never
      // becomes an index.
      const int g = list.guideline, p = list.type_no[t];
      list.kind[t] = g >= 1 && g <= kPileGuidelines && p >= 1 && p <= kPileTypesPerGuideline &&
                             zcmft.pmas2.size() >= kPileGuidelines
                         ? static_cast<uint8_t>(zcmft.pmas2[g - 1].pile_types[p - 1].pile_type_no)
                         : 0;
    }
}

int kiso_alloc(int mode) {
  FoundationWorkSet& z = zcmft;
  if (mode == 0) {
    // zcmft_reset clears the whole work set, so the point count is carried across it by hand.
    const int32_t points = z.points;
    zcmft_reset();
    z.points = points;
    return 0;
  }
  const int32_t points = z.points;
  zcmft_reset();
  z.points = points;
  // Blocks that hold one entry per foundation point take this size, so pass 0 of Kisod_set must
  // have counted the points beforehand.
  const size_t n = static_cast<size_t>(std::max(points, 0));
  const size_t piles = count_of(F_FTPIL);
  int failures = 0;
  // Summing the results instead of joining them with && makes every block be tried, so one run
  // logs all the blocks that fail.
  failures += !allocate(z.plst, piles, "zcmft.plst");
  failures += !allocate(z.pind, count_of(F_FTPIND), "zcmft.pind");
  failures += !allocate(z.kslst, count_of(F_KSLIST), "zcmft.kslst");
  failures += !allocate(z.kst, count_of(F_KST), "zcmft.kst");
  failures += !allocate(z.outp, n, "zcmft.outp");
  failures += !allocate(z.lbgrp, kKisoGroups, "zcmft.lbgrp");
  failures += !allocate(z.cgrp, piles, "zcmft.cgrp");
  failures += !allocate(z.skihon, n, "zcmft.skihon");
  failures += !allocate(z.kkihon, n, "zcmft.kkihon");
  failures += !allocate(z.verp, n, "zcmft.verp");
  failures += !allocate(z.psan, n, "zcmft.psan");
  failures += !allocate(z.dan, n, "zcmft.dan");
  failures += !allocate(z.ssui, n, "zcmft.ssui");
  failures += !allocate(z.sigx, n * kKisoSigPerPoint, "zcmft.sigx");
  failures += !allocate(z.sigy, n * kKisoSigPerPoint, "zcmft.sigy");
  failures += !allocate(z.kyopi, 1, "zcmft.kyopi");
  failures += !allocate(z.kyo2pi, 1, "zcmft.kyo2pi");
  failures += !allocate(z.pmas, kPileGuidelines, "zcmft.pmas");
  failures += !allocate(z.pmas2, kPileGuidelines, "zcmft.pmas2");
  // Blocks that did succeed stay allocated after a failure; the caller releases them with mode 0.
  return failures > 0 ? -1 : 0;
}

void kiso_pile() {
  calc_progress("杭計算: 鉛直支持力の計算 (算定) \n");
  pile_vert_main(0);
  calc_progress("杭計算: 水平力の計算 (算定) \n");
  pile_sui_main(1);
  calc_progress("杭計算: 杭・断面算定        \n");
  pile_dan_main(1);
}

// The points are handled twice: pass 0 counts them to size the work set, pass 1 fills them.
// Results then travel through the tables, which is how the steps after the work set is freed still
// get them.
int KISO_MAIN() {
  fw_trace("***** Start  kisomain *****\n");
  kiso_check();
  // Pass 0 only increments points, and pass 1 continues from fill, so both must start at 0 on each
  // run.
  zcmft.points = 0;
  g_kiso.fill = 0;

  Wkibo wkibo{};
  if (wfc_read(F_WKIBO, 0, 1, &wkibo) == -1) {
    wfc_error(20001, -1, -1, -1);
    char text[64];
    std::snprintf(text, sizeof text, "<<< Error >>> WFC_READ( F_WKIBO, REC[%3d] )", 0);
    wfc_log(text);
    return -1;
  }
  progressf("＊＊＊ 杭の計算 : 階数[%2d]  Ｘスパン[%2d] Ｙスパン[%2d] ＊＊＊\n", wkibo.above + wkibo.basement,
            wkibo.spans_x, wkibo.spans_y);

  // Clears the point number on every list, because pass 1 sets it only on lists that get a point;
  // the others would keep a number from an earlier run. The loop ends at the table's end or at the
  // first failed read or write.
  for (int32_t i = 0;; ++i) {
    KslistRecord list{};
    if (i >= wfc_rcnt(F_KSLIST) || wfc_read(F_KSLIST, i, 1, &list) == -1) break;
    list.point = 0;
    if (wfc_writ(F_KSLIST, i, 1, &list) == -1) break;
  }

  // Direction 0 must come first, as it empties the list places. Direction 1 keeps them, so a list
  // placed in both X and Y counts once.
  Kisod_set(0, 0);
  Kisod_set(0, 1);
  if (zcmft.points == 0) calc_progress("フーチングデータが有りません！");

  if (kiso_alloc(1) < 0) {
    // Releases the blocks that were obtained before the failure.
    kiso_alloc(0);
    return -1;
  }
  read_masters();
  read_inputs();

  calc_progress("KISO_MAIN: --<< 架構外データにセット >>--\n");
  // Must visit the pieces in the same order as the counting pass. With 3 points in X and 2 in Y, X
  // fills indices 0 to 2 and Y 3 to 4, and the lists get point numbers 1 to 5.
  Kisod_set(1, 0);
  Kisod_set(1, 1);
  // Needs kst for the ranges and kslst for the pile list numbers, both loaded by read_inputs.
  kiso_group_set();

  // Deleting first leaves exactly this run's points in the table, or none. The write comes before
  // ftcv_outp(1) converts the array.
  wfc_del(F_FTOUTP);
  if (zcmft.points > 0) wfc_writ(F_FTOUTP, 0, zcmft.points, zcmft.outp.data());

  // Mode 1 converts to the units the pile steps work in; the mode 0 calls further down convert
  // back before the results are written.
  ftcv_kyopi(1);
  ftcv_pmas(1);
  ftcv_plst(1);
  ftcv_lbgrp(1);
  ftcv_outp(1);

  kiso_pile();
  ftg_load_conc();
  ftg_design_set();
  beta_slab(0);

  // Replaces the arrays with the table contents after the pile and footing steps, so the
  // conversion and stamping below work on those records.
  kiso_main_read_all(F_K_PSAN, zcmft.psan);
  kiso_main_read_all(F_S_KIHON, zcmft.skihon);
  kiso_main_read_all(F_FTS_SUI, zcmft.ssui);
  kiso_main_read_all(F_FTSIGX, zcmft.sigx);
  kiso_main_read_all(F_FTSIGY, zcmft.sigy);

  ftcv_outp(0);
  ftcv_psan(0);
  ftcv_shon(0);
  ftcv_ssui(0);
  ftcv_sig(0);

  // Has to follow the reads above, which would overwrite the stamps, and precede the writes below,
  // which store them.
  stamp_results();

  if (zcmft.points > 0) wfc_writ(F_FTOUTP, 0, zcmft.points, zcmft.outp.data());
  write_all(F_K_PSAN, zcmft.psan);
  write_all(F_S_KIHON, zcmft.skihon);
  write_all(F_FTS_SUI, zcmft.ssui);
  write_all(F_FTSIGX, zcmft.sigx);
  write_all(F_FTSIGY, zcmft.sigy);

  calc_progress("KISO_MAIN: --<< データ領域開放 >>--\n");
  // The result tables must be written by now, since the work set is emptied here and ftg_sig takes
  // the pile results from their records.
  kiso_alloc(0);

  ftg_sig();
  fbeamchk_main();
  calc_progress("KISO_MAIN: --<< 計算終了 >>--\n");
  return 0;
}
