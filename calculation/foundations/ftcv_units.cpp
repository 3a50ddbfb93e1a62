// Unit conversion of the foundation work set: the field lists of every record kind as data,
// and one routine that walks them.
#include "calculation/foundations/ftcv_units.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>

#include "calculation/foundations/kiso_workset.h"
#include "common/storage/wfc_tables.h"

namespace {

enum FtcvFactor : uint8_t { kForce, kStress, kArea };

// A run of count floats, step bytes apart, from offset, all with one factor.
struct FtcvRun {
  uint16_t offset;
  uint16_t count;
  uint8_t factor;
  uint8_t step = 4;
};

float factor_of(uint8_t f) {
  switch (f) {
    case kForce: return kFtcvForce;
    case kStress: return kFtcvStress;
    default: return kFtcvArea;
  }
}

bool direction_valid(int mode) { return mode == 0 || mode == 1; }

// Converts one float of a record of size bytes; a field outside the record is left alone.
void convert_at(uint8_t* rec, size_t size, size_t off, uint8_t factor, int mode) {
  if (off + sizeof(float) > size) return;
  float v;
  std::memcpy(&v, rec + off, sizeof v);
  const float f = factor_of(factor);
  v = mode == 0 ? v * f : v / f;
  std::memcpy(rec + off, &v, sizeof v);
}

void convert_runs(uint8_t* rec, size_t size, size_t base, std::span<const FtcvRun> runs, int mode) {
  for (const FtcvRun& r : runs)
    for (int i = 0; i < r.count; ++i) convert_at(rec, size, base + r.offset + static_cast<size_t>(i) * r.step, r.factor, mode);
}

template <typename Record>
void convert_record(Record& rec, std::span<const FtcvRun> runs, int mode) {
  convert_runs(reinterpret_cast<uint8_t*>(&rec), sizeof rec, 0, runs, mode);
}

// Records to convert: the table's record count, at most the records the array holds.
template <typename Record>
size_t records_of(int16_t table, const std::vector<Record>& array) {
  const int32_t n = wfc_rcnt(table);
  return n <= 0 ? 0 : std::min(static_cast<size_t>(n), array.size());
}

// A whole array whose records convert without a guard.
template <typename Record>
void convert_table(int16_t table, std::vector<Record>& array, std::span<const FtcvRun> runs, int mode) {
  if (!direction_valid(mode)) return;
  const size_t n = records_of(table, array);
  for (size_t i = 0; i < n; ++i) convert_record(array[i], runs, mode);
}

constexpr uint16_t num_at(int index) { return static_cast<uint16_t>(offsetof(PileMasterEntry, num) + 4 * index); }

// --- pile master entries ------------------------------------------------------------------

constexpr int kEntryRowBase = 47;   // num index of size row 0 (entry byte 328)
constexpr int kEntryRowNums = 20;   // numbers of one size row (80 bytes)
constexpr float kEntryInUse = 0.00001f;

constexpr FtcvRun kEntryRuns[] = {
    {num_at(0), 2, kStress},   // effective prestress, steel strength (140, 144)
    {num_at(4), 7, kStress},   // concrete strength and the stresses after it (156..180)
    {num_at(41), 4, kArea},    // the four moduli (304..316)
};
// Offsets within one 80-byte size row.
constexpr FtcvRun kEntryRowRuns[] = {
    {8, 6, kForce},    // the cast-in-place L/D reductions and the value after them
    {44, 5, kForce},   // material and ground capacities, initial prestress
};

void convert_entry(PileMasterEntry& e, int mode) {
  uint8_t* p = reinterpret_cast<uint8_t*>(&e);
  convert_runs(p, sizeof e, 0, kEntryRuns, mode);
  for (int r = 0; r < kPileSizeColumns; ++r)
    convert_runs(p, sizeof e, num_at(kEntryRowBase + kEntryRowNums * r), kEntryRowRuns, mode);
}

// --- pile lists ---------------------------------------------------------------------------

constexpr float kRowInUse = 0.001f;
constexpr FtcvRun kPlstRuns[] = {{offsetof(FtpilRecord, qu), 1, kForce}};
constexpr FtcvRun kPlstRowRuns[] = {
    {offsetof(FtpilSizeRow, given_long), 2, kForce},
    {offsetof(FtpilSizeRow, ground_modulus), 2, kForce},
    {offsetof(FtpilSizeRow, modulus), 1, kArea},
    {offsetof(FtpilSizeRow, modulus2), 1, kArea},
};

// --- result records -----------------------------------------------------------------------

constexpr FtcvRun kShonRuns[] = {
    {offsetof(SKihonRecord, n_long), 1, kForce},      {offsetof(SKihonRecord, dx), 4, kForce},
    {offsetof(SKihonRecord, design_long), 3, kForce}, {offsetof(SKihonRecord, seismic), 6, kForce},
    {offsetof(SKihonRecord, capacity), 6, kForce},    {offsetof(SKihonRecord, weight), 3, kForce},
};

constexpr FtcvRun kOutpRuns[] = {
    {offsetof(FtoutpRecord, area_load), 1, kForce},
    {offsetof(FtoutpRecord, unit_weight), 4, kForce},     // unit weight, N and the first seismic pair
    {offsetof(FtoutpRecord, seismic2), 2, kForce},
    {offsetof(FtoutpRecord, torsion_results) + 4 * 20, 10, kStress},
    {offsetof(FtoutpRecord, torsion_results) + 4 * 30, 10, kForce},
};

constexpr FtcvRun kVerpRuns[] = {
    {offsetof(FtverpRecord, weight), 1, kForce},
    {offsetof(FtverpRecord, pile_weight), 1, kForce},
    {offsetof(FtverpRecord, ra), 8, kForce},
    {offsetof(FtverpRecord, fc), 3, kStress},
};
constexpr FtcvRun kVerpCastRuns[] = {{offsetof(FtverpRecord, ld_reduction), 1, kForce}};
constexpr FtcvRun kVerpCohesiveRuns[] = {{offsetof(FtverpRecord, qu), kFtverpLayersShort, kForce}};

constexpr FtcvRun kSsuiRuns[] = {
    {offsetof(FtsSuiRecord, shear), 2, kForce},    {offsetof(FtsSuiRecord, kh_design), 1, kForce},
    {offsetof(FtsSuiRecord, kh_check), 1, kForce}, {offsetof(FtsSuiRecord, q_pile), 8, kForce},
    {offsetof(FtsSuiRecord, n_pile), 8, kForce},   {offsetof(FtsSuiRecord, m_head), 8, kForce},
    {offsetof(FtsSuiRecord, m_max), 8, kForce},    {offsetof(FtsSuiRecord, m_tip), 8, kForce},
    {offsetof(FtsSuiRecord, q_all), 8, kForce},    {offsetof(FtsSuiRecord, modulus), 4, kArea},
};

constexpr FtcvRun kSigNodeRuns[] = {{offsetof(FtsigNode, moment), 2, kForce}};

constexpr FtcvRun kKyopiRuns[] = {
    {offsetof(FtkyopiRecord, area_load), 1, kForce},
    {offsetof(FtkyopiRecord, unit_weight), 1, kForce},
};

// Spread-footing design: the named loads and results and the unnamed 80-byte blocks of
// twenty floats that the record keeps for them.
constexpr FtcvRun kDkisoRuns[] = {
    {offsetof(TDkisoRecord, q), 1, kForce},         {offsetof(TDkisoRecord, w), 1, kForce},
    {offsetof(TDkisoRecord, limits), 2, kForce},    {88, 2, kStress},
    {offsetof(TDkisoRecord, n_w), 2, kForce},       {offsetof(TDkisoRecord, n_w_k), 8, kForce},
    {offsetof(TDkisoRecord, moment), 2, kForce},    {offsetof(TDkisoRecord, moment_k), 8, kForce},
    {offsetof(TDkisoRecord, shear), 2, kForce},     {offsetof(TDkisoRecord, shear_k), 8, kForce},
    {216, 20, kForce},  {296, 20, kForce},  {776, 20, kForce},  {856, 20, kForce},
    {936, 20, kForce},  {1016, 20, kForce}, {1096, 20, kForce},
    {offsetof(TDkisoRecord, pressure_e), 20, kForce}, {offsetof(TDkisoRecord, pressure), 20, kForce},
    {1736, 20, kForce}, {1816, 20, kForce}, {1896, 20, kForce}, {1976, 20, kForce}, {2376, 20, kForce},
    {offsetof(TDkisoRecord, tau), 20, kStress},
    {2536, 10, kForce}, {2576, 10, kForce},
};

constexpr FtcvRun kLbgrpRuns[] = {{offsetof(PileListGroup, values), 2, kForce}};

constexpr FtcvRun kPsanRuns[] = {
    {offsetof(KPsanRecord, ec), 2, kArea},
    {offsetof(KPsanRecord, f_steel), 1, kStress},
    {offsetof(KPsanRecord, sfs), 1, kStress},
    {offsetof(KPsanRecord, sigma_e), 6, kStress},    // sigma_e and Fc of the three kinds
    {offsetof(KPsanRecord, fb), 9, kStress},         // fb, fc_S and fd_S
    {offsetof(KPsanRecord, sc_s), 9, kStress},       // the steel stresses
    {offsetof(KPsanRecord, nl), 3, kForce},
    {offsetof(KPsanRecord, wf), 3, kForce},
    {offsetof(KPsanRecord, fc_l), 2, kStress},
    {offsetof(KPsanRecord, tau_a), 6, kStress},
    {offsetof(KPsanRecord, sigma_g), 12, kStress},   // sigma_g and the stress pair after it
    {offsetof(KPsanRecord, tau_max), 6, kStress},
    {offsetof(KPsanRecord, n_min), 6, kForce},
    {offsetof(KPsanRecord, qd), 6, kForce},
    {offsetof(KPsanRecord, nk), 24, kForce},
    {offsetof(KPsanRecord, m_head), 24, kForce},
    {offsetof(KPsanRecord, m_ground), 24, kForce},
    {offsetof(KPsanRecord, q_head), 24, kForce},
    {offsetof(KPsanRecord, force904), 24, kForce},
    {offsetof(KPsanRecord, ft_l), 4, kStress},       // ft_L and ft_S of the two sections
};
// The [2][3] arrays that hold a moment for the pile types that keep one there (SC and PRC)
// and a stress for every other type.
constexpr uint16_t kPsanByKind[] = {
    offsetof(KPsanRecord, sigma_t_head), offsetof(KPsanRecord, sigma_t_ground),
    offsetof(KPsanRecord, sigma_c_head), offsetof(KPsanRecord, sigma_c_ground)};
constexpr uint8_t kPsanMomentKinds[] = {4, 7};

}  // namespace

int ftcv_pmas_set(PileMasterRecord* set, int mode) {
  if (!set || !direction_valid(mode)) return 0;
  for (int i = 0; i < kPileGuidelines; ++i) {
    if (set[i].guideline_no == 0) continue;
    for (PileTypeBlock& block : set[i].pile_types) {
      if (block.pile_type_no == 0) continue;
      for (PileMasterEntry& e : block.entries) {
        // Written so that a diameter that is not a number counts as not in use.
        if (!(e.num[kEntryRowBase] >= kEntryInUse)) continue;
        convert_entry(e, mode);
      }
    }
  }
  return 0;
}

int ftcv_pmas(int mode) {
  if (zcmft.pmas.size() >= kPileGuidelines) ftcv_pmas_set(zcmft.pmas.data(), mode);
  if (zcmft.pmas2.size() >= kPileGuidelines) ftcv_pmas_set(zcmft.pmas2.data(), mode);
  return 0;
}

int ftcv_plst(int mode) {
  if (!direction_valid(mode)) return 0;
  const size_t n = records_of(F_FTPIL, zcmft.plst);
  for (size_t i = 0; i < n; ++i) {
    FtpilRecord& rec = zcmft.plst[i];
    if (rec.type_no[0] <= 0) continue;
    convert_record(rec, kPlstRuns, mode);
    for (auto& kind_rows : rec.rows)
      for (FtpilSizeRow& row : kind_rows) {
        if (row.diameter < kRowInUse) continue;
        convert_record(row, kPlstRowRuns, mode);
      }
  }
  return 0;
}

int ftcv_shon(int mode) {
  convert_table(F_S_KIHON, zcmft.skihon, kShonRuns, mode);
  return 0;
}

int ftcv_outp(int mode) {
  convert_table(F_FTOUTP, zcmft.outp, kOutpRuns, mode);
  return 0;
}

int ftcv_verp(int mode) {
  if (!direction_valid(mode)) return 0;
  const size_t n = records_of(F_FTVERP, zcmft.verp);
  for (size_t i = 0; i < n; ++i) {
    FtverpRecord& rec = zcmft.verp[i];
    if (rec.formula_kind == 5 || rec.formula_kind == 6) convert_record(rec, kVerpCastRuns, mode);
    convert_record(rec, kVerpRuns, mode);
    if (rec.variant == 0) convert_record(rec, kVerpCohesiveRuns, mode);
  }
  return 0;
}

int ftcv_ssui(int mode) {
  convert_table(F_FTS_SUI, zcmft.ssui, kSsuiRuns, mode);
  return 0;
}

namespace {
void convert_sig(std::vector<FtsigRecord>& array, int16_t table, int mode) {
  const size_t n = records_of(table, array);
  for (size_t i = 0; i < n; ++i) {
    FtsigRecord& rec = array[i];
    // The count comes from a file: keep it inside the record's depth points.
    const int nodes = std::clamp<int>(rec.node_count, 0, kFtsigNodes);
    for (int k = 0; k < nodes; ++k) convert_record(rec.nodes[k], kSigNodeRuns, mode);
  }
}
}  // namespace

int ftcv_sig(int mode) {
  if (!direction_valid(mode)) return 0;
  convert_sig(zcmft.sigx, F_FTSIGX, mode);
  convert_sig(zcmft.sigy, F_FTSIGY, mode);
  return 0;
}

int ftcv_kyopi(int mode) {
  if (!direction_valid(mode) || zcmft.kyopi.empty()) return 0;
  convert_record(zcmft.kyopi[0], kKyopiRuns, mode);
  return 0;
}

int ftcv_dkiso(int mode, TDkisoRecord& rec) {
  if (direction_valid(mode)) convert_record(rec, kDkisoRuns, mode);
  return 0;
}

void ftcv_lbgrp(int mode) {
  if (!direction_valid(mode)) return;
  const size_t n = std::min<size_t>(kKisoGroups, zcmft.lbgrp.size());
  for (size_t i = 0; i < n; ++i) convert_record(zcmft.lbgrp[i], kLbgrpRuns, mode);
}

int ftcv_psan(int mode) {
  if (!direction_valid(mode)) return 0;
  const size_t n = records_of(F_K_PSAN, zcmft.psan);
  for (size_t i = 0; i < n; ++i) {
    KPsanRecord& rec = zcmft.psan[i];
    uint8_t* p = reinterpret_cast<uint8_t*>(&rec);
    convert_record(rec, kPsanRuns, mode);
    for (int k = 0; k < kKPsanKinds; ++k) {
      const bool moment = std::find(std::begin(kPsanMomentKinds), std::end(kPsanMomentKinds), rec.pile_type[k]) !=
                          std::end(kPsanMomentKinds);
      for (uint16_t base : kPsanByKind)
        for (int j = 0; j < 2; ++j)
          convert_at(p, sizeof rec, base + 12 * j + 4 * k, moment ? kForce : kStress, mode);
    }
  }
  return 0;
}
