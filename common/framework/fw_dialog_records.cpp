// Dialogs that fill list records: an opening-list entry (126) and the slab-list entry of a
// mixed structure's timber upper part (128).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_dialog_items.h"
#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_hooks.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "common/tables/klist.h"
#include "common/tables/kw_stor.h"
#include "common/tables/rcnt.h"
#include "common/tables/slist.h"

namespace {

// ---- 126 ----
constexpr int kName = 1000;
constexpr int kCount = 1014;
constexpr int kWeight = 1086;
// First ids of the columns; row i uses id + i. kRefX to kHeight lie five apart, so a sixth row
// would run into the next column's ids.
constexpr int kRefX = 1088, kRefY = 1093, kWidth = 1098, kHeight = 1103, kGroup = 1113, kOutside = 1025;
constexpr size_t kNameChars = 8;
constexpr size_t kNumberChars = 7;

// Rows stand 13 units apart from y = 70, so the fifth edit box ends at 70 + 52 + 12 = 134, within
// the height of 138.
plat::DialogTemplate opening_template() {
  plat::DialogTemplate t;
  t.caption = "Input Window";
  t.font_face = "ＭＳ ゴシック";
  t.font_points = 12;
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 203;
  t.cy = 138;
  t.items = {
      fw_dlg::label("リスト名称(8文字)", 6, 6, 70),
      fw_dlg::edit(kName, 80, 4, 50),
      fw_dlg::label("開口個数(1-5)", 6, 20, 70),
      {kCount, plat::ctl::combobox_class, plat::style::tab_stop | plat::cbs::dropdown_list, "", 80, 18, 30, 70},
      fw_dlg::label("開口重量(N/m2)", 6, 34, 70),
      fw_dlg::edit(kWeight, 80, 32, 40),
      fw_dlg::label("----基準----  幅   高さ                壁に\n X(mm) Y(mm) (mm)  (mm)    包括番号  含まない", 16,
                    48, 184, 20),
  };
  static const char* const kRowLabels[kKlistOpenings] = {"１", "２", "３", "４", "５"};
  for (int i = 0; i < kKlistOpenings; ++i) {
    const int y = 70 + 13 * i;
    t.items.push_back(fw_dlg::label(kRowLabels[i], 4, y + 2, 10));
    t.items.push_back(fw_dlg::edit(kRefX + i, 16, y, 26));
    t.items.push_back(fw_dlg::edit(kRefY + i, 44, y, 26));
    t.items.push_back(fw_dlg::edit(kWidth + i, 72, y, 26));
    t.items.push_back(fw_dlg::edit(kHeight + i, 100, y, 26));
    t.items.push_back(fw_dlg::edit(kGroup + i, 134, y, 26));
    t.items.push_back(fw_dlg::check(kOutside + i, "", 174, y + 1, 10));
  }
  // Enter moves on like Tab; the hidden cancel button takes Escape.
  plat::DialogItem ok = fw_dlg::button(fw_dlg::ok, "OK", 0, 0, 1, 1, true);
  ok.hidden = true;
  plat::DialogItem cancel = fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 0, 0, 1, 1);
  cancel.hidden = true;
  t.items.push_back(ok);
  t.items.push_back(cancel);
  return t;
}

// Text that does not begin with a number, an empty box included, counts as 0.
int item_number(plat::Hwnd dlg, int id) { return std::atoi(plat::item_text(dlg, id, kNumberChars).c_str()); }

void show_opening(plat::Hwnd dlg, const Klist& k) {
  // strnlen stops at eight bytes, so a name that fills the field is read correctly even without a
  // NUL.
  plat::set_item_text(dlg, kName, std::string(k.name, strnlen(k.name, kNameChars)));
  plat::Hwnd count = plat::dialog_item(dlg, kCount);
  for (int i = 1; i <= kKlistOpenings; ++i) plat::list_add(count, std::to_string(i));
  // The entries must be in the list before one can be selected. The index is one less than the
  // count; a count of 0 asks for -1, which is no selection.
  plat::list_select(count, k.count - 1);
  plat::set_item_int(dlg, kWeight, k.weight);
  for (int i = 0; i < kKlistOpenings; ++i) {
    const KlistOpening& o = k.openings[i];
    plat::set_item_int(dlg, kRefX + i, o.ref_x);
    plat::set_item_int(dlg, kRefY + i, o.ref_y);
    plat::set_item_int(dlg, kWidth + i, o.width);
    plat::set_item_int(dlg, kHeight + i, o.height);
    plat::set_item_int(dlg, kGroup + i, o.group);
    plat::check_item(dlg, kOutside + i, o.not_in_wall != 0);
  }
}

// Takes over all boxes into k. The name is stored padded with blanks to eight bytes and a NUL in
// the ninth: "AB" becomes "AB" and six blanks. The limit given to item_text is what keeps the copy
// within the field.
void read_opening(plat::Hwnd dlg, Klist& k) {
  const std::string name = plat::item_text(dlg, kName, kNameChars);
  std::memset(k.name, ' ', kNameChars);
  std::memcpy(k.name, name.data(), name.size());
  k.name[kNameChars] = '\0';
  const int sel = plat::list_selection(plat::dialog_item(dlg, kCount));
  // With nothing selected the record keeps the count it had.
  if (sel >= 0) k.count = static_cast<int16_t>(sel + 1);
  k.weight = static_cast<int16_t>(item_number(dlg, kWeight));
  for (int i = 0; i < kKlistOpenings; ++i) {
    KlistOpening& o = k.openings[i];
    o.ref_x = static_cast<int16_t>(item_number(dlg, kRefX + i));
    o.ref_y = static_cast<int16_t>(item_number(dlg, kRefY + i));
    o.width = static_cast<int16_t>(item_number(dlg, kWidth + i));
    o.height = static_cast<int16_t>(item_number(dlg, kHeight + i));
    o.group = static_cast<int16_t>(item_number(dlg, kGroup + i));
    // Stored as 1 or 0, so another nonzero value in the record comes back as 1.
    o.not_in_wall = plat::item_checked(dlg, kOutside + i) ? 1 : 0;
  }
}

// ---- 128 ----
constexpr int kTimber = 1000, kTimberSeismic = 1086, kArea = 1087, kAdded = 1088, kAddedSeismic = 1089, kSnow = 1090;
constexpr int kWithFloor2 = 1016;
constexpr int kFromFile = 1095;
constexpr size_t kFigureChars = 63;
constexpr uint32_t kStoreysDone = 0x40;  // the status bit after which the storey table holds areas
constexpr int16_t kPenthouse = 2;
constexpr double kNoArea = 0.0001;  // m2: no smaller floor area divides a weight
constexpr int16_t kMixedThickness = 120;
constexpr char kMixedName[] = "moku    ";
constexpr char kD2wFilter[] = "ザムロ3ﾌｧｲﾙ(*.D2W) ";
constexpr char kD2wName[] = "*.d2w";
constexpr char kD2wFailed[] = "ザムロファイルを読み込めません。";

// Index of the slab record written last. It lives on between calls, so a cancelled dialog returns
// the index from the time before.
int16_t& mixed_result() {
  static int16_t index = 0;
  return index;
}

plat::DialogTemplate mixed_template() {
  plat::DialogTemplate t;
  t.caption = "混構造";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 271;
  t.cy = 117;
  t.items = {
      fw_dlg::label("木造部重量[kN]", 6, 10, 88),         fw_dlg::edit(kTimber, 96, 8, 42),
      fw_dlg::label("木造部重量（地震）[kN]", 6, 26, 88), fw_dlg::edit(kTimberSeismic, 96, 24, 42),
      fw_dlg::label("床面積 [㎡]", 6, 42, 88),            fw_dlg::edit(kArea, 96, 40, 42),
      fw_dlg::label("追加重量[kN]", 146, 10, 76),         fw_dlg::edit(kAdded, 224, 8, 42),
      fw_dlg::label("追加重量（地震）[kN]", 146, 26, 76), fw_dlg::edit(kAddedSeismic, 224, 24, 42),
      fw_dlg::label("積雪荷重[N/m2]", 146, 42, 76),       fw_dlg::edit(kSnow, 224, 40, 42),
      fw_dlg::check(kWithFloor2, "２階床重量を含む", 8, 60, 90),
      fw_dlg::button(fw_dlg::ok, "床リスト作成", 24, 94, 64, 14, true),
      fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 104, 94, 64, 14),
      fw_dlg::button(kFromFile, "ザムロから転送", 184, 94, 64, 14),
  };
  return t;
}

// The floor area of the highest storey record that can be read and is no penthouse, when
// the calculation has written the storey table; else none.
bool storey_area(float* area) {
  Rcnt grid{};
  Ccpm status{};
  // Both records are needed: grid gives the number of storeys, status tells whether their areas
  // have been calculated.
  if (wfc_read(F_RCNT, 0, 1, &grid) < 0 || wfc_read(F_CCPM, 0, 1, &status) < 0) return false;
  if (!(status.done_bits & kStoreysDone)) return false;
  // From the top down: with 4 levels, records 3, 2, 1 and 0 are tried and the first usable one
  // ends the search.
  for (int level = grid.levels - 1; level >= 0; --level) {
    KwStor storey{};
    if (wfc_read(F_KW_STOR, level, 1, &storey) < 0 || storey.B == kPenthouse) continue;
    *area = storey.SI;
    return true;
  }
  // *area has not been touched here, and the caller leaves its edit box empty.
  return false;
}

// The timber model of a file chosen by the user, its three figures put into the edit boxes.
void take_timber_file(plat::Hwnd dlg) {
  char path[kFwPathBuffer] = {};
  // Leaving the file dialog without a choice changes nothing.
  if (!fw_file_dialog(kFwMainSlot, kD2wFilter, path, kD2wName)) return;
  // The file has to be opened before hook_d2w_value is asked for its figures; 0 means success.
  if (hook_d2w_open(path) != 0) {
    // A file that cannot be read leaves the figures as they are instead of showing zeros.
    plat::message_box(dlg, kD2wFailed, "！！！", plat::mb::ok | plat::mb::icon_exclamation | plat::mb::task_modal);
    return;
  }
  // Read at the moment of the transfer: ticking the box later does not alter figures already
  // filled in until the file is transferred again.
  const int include_floor2 = plat::item_checked(dlg, kWithFloor2) ? 1 : 0;
  // Pairs each edit box with the item number the hook knows its figure by. The floor area and the
  // two added weights do not come from the file and keep what the user typed.
  const struct {
    int id, item;
  } figures[] = {{kTimber, 0}, {kTimberSeismic, 1}, {kSnow, 2}};
  for (const auto& f : figures) {
    char text[kFwD2wFigureSize] = {};
    hook_d2w_value(text, f.item, include_floor2);
    // Ends the text even if the hook filled the whole buffer.
    text[kFwD2wFigureSize - 1] = '\0';
    plat::set_item_text(dlg, f.id, text);
  }
}

// An empty box gives 0, so an added weight left blank simply adds nothing.
double figure(plat::Hwnd dlg, int id) { return std::atof(plat::item_text(dlg, id, kFigureChars).c_str()); }

// x cut toward zero as a 32-bit integer; beyond the range the nearest bound, no number 0.
int32_t whole(double x) {
  // atof accepts "nan" as a number. It would fail both range tests below and reach the cast, whose
  // result is then undefined.
  if (std::isnan(x)) return 0;
  // Converting a double outside the range of int32_t is undefined, so the bounds are dealt with
  // before the cast. Within them 1234.9 becomes 1234 and -1.9 becomes -1.
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (x <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

// The first empty record of SLIST, or its record count when none is empty.
int32_t free_slab_record() {
  const int32_t count = wfc_rcnt(F_SLIST);
  for (int32_t i = 0; i < count; ++i) {
    Slist s{};
    // A record that cannot be read is passed over, not taken for an empty one, so it is not
    // overwritten.
    if (wfc_read(F_SLIST, i, 1, &s) >= 0 && s.name[0] == '\0') return i;
  }
  // This index is one past the last record, so the new entry goes behind the existing ones.
  return count;
}

// Turns the six figures into one slab record and remembers its index. Weights are in kN and the
// area in m2, while the loads are stored in N/m2.
void write_mixed_record(plat::Hwnd dlg) {
  const double timber = figure(dlg, kTimber), timber_seismic = figure(dlg, kTimberSeismic);
  const double area = figure(dlg, kArea), added = figure(dlg, kAdded), added_seismic = figure(dlg, kAddedSeismic);
  const double snow = figure(dlg, kSnow);
  // Without a floor area the loads cannot be had: they are written as 0.
  double floor = 0, seismic = 0;
  // Also keeps a blank or negative area away from the division.
  if (area > kNoArea) {
    floor = (timber + added) / area;
    seismic = (timber_seismic + added_seismic) / area;
  }
  // Starts from zeros, so the loads not set below stay 0.
  Slist s{};
  // Copies the NUL along with the eight characters, nine bytes in all.
  std::memcpy(s.name, kMixedName, sizeof kMixedName);
  s.thickness = kMixedThickness;
  // Already entered in N/m2, so it is not multiplied by 1000 like the other two.
  s.loads[0] = whole(snow);
  // From kN/m2 to N/m2: timber 120 kN and added 30 kN over 50 m2 give 3 kN/m2, stored as 3000.
  s.loads[3] = whole(floor * 1000);
  s.loads[4] = whole(seismic * 1000);
  const int32_t index = free_slab_record();
  wfc_writ(F_SLIST, index, 1, &s);
  // Becomes the return value of fw_mixed_dialog once the dialog has closed.
  mixed_result() = static_cast<int16_t>(index);
}

}  // namespace

// Edits a copy of the record and writes it back when the dialog has ended. With existing 0 the
// copy first gets defaults: the name "UN", one opening and zeros for the figures.
int16_t fw_opening_dialog(int16_t existing, Klist* record) {
  Klist k = *record;
  if (existing == 0) {
    // Eight characters and the NUL, the same layout that read_opening produces.
    std::memcpy(k.name, "UN      ", kNameChars + 1);
    k.count = 1;
    k.weight = 0;
    for (KlistOpening& o : k.openings) {
      o.ref_x = o.ref_y = o.width = o.height = o.group = 0;
      o.not_in_wall = 0;
    }
  }
  auto proc = [&k](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    switch (kind) {
      case plat::dm::init:
        show_opening(dlg, k);
        return 1;
      case plat::msg::right_down:
        // A right click takes the same way out as Escape, so the boxes are read in this case too.
        plat::send_message(dlg, plat::msg::command, fw_dlg::cancel);
        return 1;
      case plat::msg::command:
        if (fw_dlg::command_id(wp) == fw_dlg::ok) {
          // Enter arrives as the OK command of the hidden default button. It moves the focus to
          // the next control and does not close the dialog.
          plat::send_message(dlg, plat::dm::next_ctl, 0, 0);
          return 1;
        }
        if (fw_dlg::command_id(wp) == fw_dlg::cancel) {
          // Despite its name, cancel is the exit that keeps the input: the boxes are read while
          // the dialog still exists, and there is no way out that drops the changes.
          read_opening(dlg, k);
          plat::end_dialog(dlg, fw_dlg::cancel);
          return 1;
        }
        return 0;
      default:
        return 0;  // the close box sends the cancel command
    }
  };
  fw_dlg::run_modal(opening_template(), kFwMainSlot, proc);
  *record = k;
  return 0;
}

// Returns the index of the slab record written by OK. Any other way out returns the value left by
// an earlier call, or 0 after fw_reset_mixed_dialog.
int16_t fw_mixed_dialog() {
  auto proc = [](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    if (kind == plat::dm::init) {
      float area = 0;
      // The weights are later divided by the text in this box, thus by the area rounded to two
      // decimals or whatever the user made of it.
      if (storey_area(&area)) plat::set_item_text(dlg, kArea, plat::sformat("%.2f", area));
      return 1;
    }
    if (kind != plat::msg::command) return 0;
    switch (fw_dlg::command_id(wp)) {
      case kFromFile:
        take_timber_file(dlg);
        return 1;
      case fw_dlg::ok:
        // Must come before end_dialog, as it reads the figures from the edit boxes.
        write_mixed_record(dlg);
        plat::end_dialog(dlg, fw_dlg::ok);
        return 1;
      case fw_dlg::cancel:
        plat::end_dialog(dlg, fw_dlg::cancel);
        return 1;
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(mixed_template(), kFwMainSlot, proc);
  return mixed_result();
}

// Forgets the last index, so that a dialog cancelled afterwards returns 0 and not an old record.
// The slab list itself is not changed.
void fw_reset_mixed_dialog() { mixed_result() = 0; }
