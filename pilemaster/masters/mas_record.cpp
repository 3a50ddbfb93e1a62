// The pile master record: formula kind of an entry and default contents of a master.
#include "pilemaster/masters/mas_record.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "common/storage/af_layouts.h"

#include "pilemaster/datafiles/cmftdset.h"

namespace {

constexpr int kGuidelineCertified = 5;  // certified method: every entry uses formula kind 9
constexpr int kKindCertified = 9;

// 22 bytes each; the shorter names are padded with blanks.
constexpr const char* kGuidelineNames[kPileGuidelines] = {
    "構造設計指針（東京都）", "構造設計指針（神奈川）", "構造設計指針（大阪）  ",
    "構造設計指針（学会）  ", "認定工法（既成杭）    ", "（なし）              ",
};
// In record order, so the fifth default guideline carries 5 and its entries take formula kind 9,
// and the sixth, the one without a guideline, carries 0.
constexpr int8_t kGuidelineNumbers[kPileGuidelines] = {1, 2, 3, 4, 5, 0};

}  // namespace

// The guideline's number is tested before the range of `type`, so type -1 gives 9 on guideline 5
// and 0 on the others. The block's number is returned unchecked; mas_formula_screen turns one
// outside 1 to 9 into no screen.
int mas_formula_kind(const PileMasterRecord& guideline, int type) {
  if (guideline.guideline_no == kGuidelineCertified) return kKindCertified;
  if (type < 0 || type >= kPileTypesPerGuideline) return 0;
  return guideline.pile_types[type].pile_type_no;
}

int mas_formula_screen(int kind) {
  if (kind == 1 || kind == 2) return kMasScreenKind12;
  if (kind >= 3 && kind <= 9) return kind;
  return kMasScreenNone;
}

void mas_master_defaults(PileMasterRecord* six) {
  std::memset(six, 0, sizeof(PileMasterRecord) * kPileGuidelines);
  for (int g = 0; g < kPileGuidelines; ++g) {
    PileMasterRecord& r = six[g];
    r.guideline_no = kGuidelineNumbers[g];
    // The end byte is copied along, 23 bytes in all; the rest of the field stays zero from the
    // memset.
    std::memcpy(r.guideline_name, kGuidelineNames[g], std::strlen(kGuidelineNames[g]) + 1);
    for (PileTypeBlock& b : r.pile_types) {
      // The dashes fill the whole width and leave no end byte, so a reader has to stop at the
      // field's width, as strnlen does.
      std::memset(b.pile_type_name, '-', sizeof b.pile_type_name);
      std::memset(b.pile_type_subname, '-', sizeof b.pile_type_subname);
      for (PileMasterEntry& e : b.entries) {
        std::memset(e.entry_name, '-', sizeof e.entry_name);
        std::memset(e.entry_short_name, '-', sizeof e.entry_short_name);
        std::memset(e.entry_cert_no, '-', sizeof e.entry_cert_no);
        std::memset(e.entry_cert_date, '-', sizeof e.entry_cert_date);
      }
    }
    r.guideline_flag = 1;
  }
}

int ks_master_defaults() {
  if (void* master = cmft_member(kFtMemberFtpmas2)) mas_master_defaults(static_cast<PileMasterRecord*>(master));
  return 0;
}

int mas_write_default_file(const char* native_path, int kind) {
  std::vector<PileMasterRecord> six(kPileGuidelines);
  mas_master_defaults(six.data());
  const auto bytes = static_cast<int32_t>(sizeof(PileMasterRecord) * six.size());
  // Converts in place: from here on the records are for writing only.
  cnv_record(kind, bytes, 0, six.data());  // records are big-endian on disk
  // Byte 3 holds the record count, 6.
  const unsigned char head[32] = {0, 0, 0, static_cast<unsigned char>(kPileGuidelines), 0, 0, 0, 1};
  FILE* f = std::fopen(native_path, "wb");
  if (!f) return -1;
  const bool ok = std::fwrite(head, 1, sizeof head, f) == sizeof head &&
                  std::fwrite(six.data(), 1, static_cast<size_t>(bytes), f) == static_cast<size_t>(bytes);
  // The file is closed before `ok` counts, so a short write leaves no open handle and an error on
  // closing also gives -1.
  return std::fclose(f) == 0 && ok ? 0 : -1;
}
