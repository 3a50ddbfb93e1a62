// Pile master transfer: the pile master program keeps its masters as record files in the
// project folder, in gravitational units; the foundation design reads them from SISIN_MAST in
// SI and from the pile lists, whose size rows take the entry's values here.
#include "input/pmt_transfer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <new>
#include <vector>

#include "calculation/foundations/ftcv_units.h"
#include "common/framework/fw_memory.h"
#include "common/storage/af_files.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftpil.h"
#include "common/tables/pile_master.h"

namespace {

constexpr double kPi = 3.14159265359;
constexpr float kRowInUse = 0.001f;  // a size row is used from this diameter
constexpr size_t kSetBytes = sizeof(PileMasterRecord) * kPileGuidelines;
static_assert(kSetBytes == 1239504);

// Entry values by their byte offset in the entry (the numbers start at byte 140).
constexpr int entry_num(int byte) { return (byte - static_cast<int>(offsetof(PileMasterEntry, num))) / 4; }
constexpr int kYoung = entry_num(304);
constexpr int kYoungAlt = entry_num(308);

// Item k's value at item byte b (items of 80 bytes from entry byte 328).
float item(const PileMasterEntry& e, int k, int b) { return e.num[pile_size_item(k + 1, b / 4)]; }

PileMasterRecord* new_set() { return static_cast<PileMasterRecord*>(iimalloc(kSetBytes)); }

// Which value of the master item is the tip diameter: the formula kind says where its
// second size lies.
float second_size(const PileMasterEntry& e, int k, int f) {
  switch (f) {
    case 1:
    case 2:
    case 5:
      return item(e, k, 0);
    case 4:
    case 6:
      return item(e, k, 64);
    case 8:
      return item(e, k, 68);
    default:
      return item(e, k, 4);
  }
}

// Size row k of a pile section from master item k of its entry; f the block's formula kind.
void fill_row(FtpilSizeRow& t, const PileMasterEntry& e, int k, int f, uint8_t kind) {
  t.diameter = item(e, k, 0);
  t.tip_diameter = second_size(e, k, f);
  t.modulus = f == 3 ? e.num[kYoungAlt] : e.num[kYoung];
  t.modulus2 = e.num[kYoungAlt];
  const double d = t.diameter;
  if (f == 5) {
    // A cast-in-place pile: a solid circle of 100 D cm.
    const double r = 100.0 * d / 2.0;
    t.area = static_cast<float>(kPi * r * r);
    t.inertia = static_cast<float>(kPi * std::pow(100.0 * d, 4) / 64.0 + 0.00001);
  } else {
    t.area = item(e, k, 32);
    t.inertia = item(e, k, 36);
  }
  // kh = 0.8 E0 B^(-3/4) with B in cm: the diameter is in m for cast-in-place piles, mm
  // otherwise. A row without a diameter has no width to carry the relation.
  const double w = t.ground_modulus;
  const double b = kind == 5 ? 100.0 * d : d / 10.0;
  t.kh = (w == 0.0 || !(b > 0.0)) ? 0.0f : static_cast<float>(0.8 * w * std::pow(b, -0.75));
}

void fill_section(FtpilRecord& list, int j, const PileMasterRecord* set) {
  const int c = list.guideline, d = list.type_no[j], n = list.entry_no[j];
  if (c < 1 || c > kPileGuidelines || d < 1 || d > kPileTypesPerGuideline || n < 1 || n > kPileEntriesPerType) return;
  const PileTypeBlock& block = set[c - 1].pile_types[d - 1];
  const PileMasterEntry& e = block.entries[n - 1];
  const int f = block.pile_type_no;
  list.kind[j] = static_cast<uint8_t>(f);
  // A master item without a diameter holds no pile size: the list's row keeps what the user
  // typed there rather than take the item's zeros (a row under 0.001 is not used).
  for (int k = 0; k < kFtpilRows; ++k)
    if (item(e, k, 0) >= kRowInUse) fill_row(list.rows[j][k], e, k, f, list.kind[j]);
}

}  // namespace

int16_t pmt_transfer_pile_master() {
  PileMasterRecord* old_set = new_set();
  PileMasterRecord* set = new_set();
  af_init();
  // Folder 0 would be the bare names in the current folder, not a project's.
  const int16_t project = wfc_state().project;
  if (old_set && set && project >= 1 && af_bset(project) == 0) {
    Wks_rcnt2(kAfKindFtpmas, wfc_datadir());  // creates an empty one when missing
    if (Wks_rcnt2(kAfKindFtpmas2, wfc_datadir()) > 0) {
      af_readn(kAfKindFtpmas2, 0, set, kPileGuidelines);
      ftcv_pmas_set(set, 0);
      // A table file of another record size is written anew in this size, as the masters'
      // records are now whole.
      if (wfc_file_rsize(F_SISIN_MAST) != static_cast<int32_t>(sizeof(PileMasterRecord))) wfc_del(F_SISIN_MAST);
      wfc_writ(F_SISIN_MAST, 0, kPileGuidelines, set);
    }
  }
  iifree(old_set);
  iifree(set);
  af_end();
  return 0;
}

int16_t pmt_distribute_pile_values(int16_t choice) {
  // Without the six master records there is nothing to distribute: the pile lists keep
  // their values rather than take zeros.
  if (wfc_rsize(F_SISIN_MAST) != static_cast<int32_t>(sizeof(PileMasterRecord)) ||
      wfc_rcnt(F_SISIN_MAST) < kPileGuidelines)
    return 0;
  if (wfc_rsize(F_FTPIL) != static_cast<int32_t>(sizeof(FtpilRecord))) return 0;
  const int32_t count = wfc_rcnt(F_FTPIL);
  PileMasterRecord* set = new_set();
  std::vector<FtpilRecord> lists;
  try {
    lists.assign(static_cast<size_t>(count > 0 ? count : 0), FtpilRecord{});
  } catch (const std::bad_alloc&) {
    iifree(set);
    return 0;
  }
  int16_t written = 0;
  if (set && wfc_read(F_SISIN_MAST, 0, kPileGuidelines, set) >= 0 && count > 0 &&
      wfc_read(F_FTPIL, 0, count, lists.data()) >= 0) {
    const int first = choice == 0 ? 0 : choice - 1;
    const int last = choice == 0 ? kFtpilKinds - 1 : choice - 1;
    if (choice >= 0 && choice <= kFtpilKinds) {
      for (FtpilRecord& list : lists)
        for (int j = first; j <= last; ++j) fill_section(list, j, set);
      if (wfc_writ(F_FTPIL, 0, count, lists.data()) >= 0) written = static_cast<int16_t>(std::min<int32_t>(count, INT16_MAX));
    }
  }
  iifree(set);
  return written;
}
