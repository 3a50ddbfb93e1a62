// Dialogs that copy table files: the masters of the current project to the installation's
// standard masters (124), and lists and masters from another project into the current one
// (125), with the names of the projects of the data folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_dialog_items.h"
#include "common/framework/fw_dialogs.h"
#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"

namespace {

// Runs two modal dialogs that copy table files chosen by check boxes. The Choice arrays tie a box
// to its label and table name; the same arrays build the templates, drive the select and clear
// buttons, and tell copy_ticked what to copy when OK is pressed. The dialogs share that copy loop
// and differ in the two functions that turn a table name into a source and a target path. For the
// transfer between projects, fw_project_names first fills the list from which the source project
// is taken.
constexpr int kSelectAll = 1095;
constexpr int kClearAll = 1096;
constexpr int kProjectList = 1097;
constexpr int kSelectMasters = 1114;
constexpr int kClearMasters = 1115;
constexpr long kTitleAt = kWfcHeaderSize;  // the title starts record 0 of WKIBO

// box is the control number, text the label beside it, and table the bare file name, to which the
// path functions add folder and extension.
struct Choice {
  int box;
  const char* text;
  const char* table;
};

const Choice kMasters124[] = {
    {1016, "コンクリート", "MCONC"}, {1017, "鉄筋許容", "MTETSU"}, {1018, "荷重", "MLOAD"},
    {1019, "壁せん断配筋", "MLWLL"}, {1020, "梁配筋", "MLGIR"},    {1021, "壁配筋", "MHIWLL"},
    {1022, "杭支持力", "SISIN_MAST"},
};
// 1016 to 1022 also occur in kMasters124 for other tables. That is no clash, because each dialog
// is built from and queried with its own arrays.
const Choice kLists125[] = {
    {1016, "壁", "WLIST"},  {1017, "開口", "KLIST"},     {1018, "梁", "GLIST"},         {1019, "床", "SLIST"},
    {1020, "特殊荷重", "TLIST"}, {1021, "スラブ筋", "SLKL"}, {1022, "任意点荷重", "ALOD"}, {1023, "片持特殊荷重", "CTLST"},
};
// The tables of kMasters124 again, with numbers 18 higher so that they do not collide with the
// list boxes 1016 to 1023 in the same dialog.
const Choice kMasters125[] = {
    {1034, "コンクリート", "MCONC"}, {1035, "鉄筋許容", "MTETSU"}, {1036, "荷重", "MLOAD"},
    {1037, "壁せん断配筋", "MLWLL"}, {1038, "梁配筋", "MLGIR"},    {1039, "壁配筋", "MHIWLL"},
    {1040, "杭支持力", "SISIN_MAST"},
};

template <size_t N>
void check_all(plat::Hwnd dlg, const Choice (&choices)[N], bool on) {
  for (const Choice& c : choices) plat::check_item(dlg, c.box, on);
}

// Rows are 12 units apart. In list_template the eighth list box sits at 96 + 7 * 12 = 180; a ninth
// would start at 192 and run into the buttons at 194.
template <size_t N>
void add_boxes(plat::DialogTemplate& t, const Choice (&choices)[N], int x, int y) {
  for (size_t i = 0; i < N; ++i) t.items.push_back(fw_dlg::check(choices[i].box, choices[i].text, x, y + 12 * static_cast<int>(i), 80));
}

// Project 7 with WLIST gives the data folder followed directly by zd007\WLIST.DAT. No separator is
// put before zd, so one that is needed has to come from wfc_datadir().
std::string project_table(int16_t project, const char* table) {
  return plat::sformat("%szd%03d\\%s.DAT", wfc_datadir(), project, table);
}

// Copies each ticked table from source(table) to target(table) in the order given; a failed
// copy is shown and ends the copying. The tables are closed first, so that every header on
// disk is current and no open file stands for a table that is replaced.
template <typename Source, typename Target>
void copy_ticked(plat::Hwnd dlg, const std::vector<const Choice*>& choices, Source source, Target target) {
  wfc_close_all();
  for (const Choice* c : choices) {
    // The ticks are read from the live controls during the copying, so callers must run this
    // before end_dialog.
    if (!plat::item_checked(dlg, c->box)) continue;
    if (hook_copy_file(source(c->table).c_str(), target(c->table).c_str()) != 0) {
      fw_notify(plat::sformat("転送失敗[%s.dat]\n", c->table).c_str());
      // Tables copied before the failure stay replaced; nothing is rolled back.
      return;
    }
  }
}

plat::DialogTemplate master_template() {
  plat::DialogTemplate t;
  t.caption = "マスター転送";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 137;
  t.cy = 151;
  add_boxes(t, kMasters124, 10, 8);
  t.items.push_back(fw_dlg::button(kSelectAll, "全選択", 94, 8, 38, 14));
  t.items.push_back(fw_dlg::button(kClearAll, "全解除", 94, 26, 38, 14));
  t.items.push_back(fw_dlg::button(fw_dlg::ok, "転送実行", 10, 128, 54, 14, true));
  t.items.push_back(fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 74, 128, 54, 14));
  return t;
}

plat::DialogTemplate list_template() {
  plat::DialogTemplate t;
  t.caption = "リスト転送";
  t.style = plat::dialog_style | plat::ds::center;
  t.cx = 215;
  t.cy = 239;
  t.items.push_back(fw_dlg::label("転送元物件", 6, 4, 80));
  // No sort style is given: line_project maps lines to projects by the order in which they were
  // added, so a sorted list would select the wrong project.
  t.items.push_back({kProjectList, plat::ctl::listbox_class, plat::style::border | plat::style::tab_stop | plat::lbs::notify,
                     "", 6, 15, 203, 66});
  t.items.push_back(fw_dlg::group("リスト選択", 6, 84, 100, 130));
  add_boxes(t, kLists125, 12, 96);
  t.items.push_back(fw_dlg::button(kSelectAll, "リスト全選択", 12, 194, 44, 14));
  t.items.push_back(fw_dlg::button(kClearAll, "リスト全解除", 58, 194, 44, 14));
  t.items.push_back(fw_dlg::group("マスター選択", 110, 84, 100, 130));
  add_boxes(t, kMasters125, 116, 96);
  t.items.push_back(fw_dlg::button(kSelectMasters, "マスター全選択", 114, 194, 46, 14));
  t.items.push_back(fw_dlg::button(kClearMasters, "マスター全解除", 162, 194, 46, 14));
  t.items.push_back(fw_dlg::button(fw_dlg::ok, "転送実行", 40, 220, 54, 14, true));
  t.items.push_back(fw_dlg::button(fw_dlg::cancel, fw_dlg::cancel_text, 120, 220, 54, 14));
  return t;
}

}  // namespace

int16_t fw_master_transfer_dialog() {
  // The lambda holds order by reference, so it must live until run_modal returns. Its pointers
  // lead into a namespace-level array and stay valid.
  std::vector<const Choice*> order;
  for (const Choice& c : kMasters124) order.push_back(&c);
  auto proc = [&order](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    if (kind == plat::dm::init) return 1;
    if (kind != plat::msg::command) return 0;
    switch (fw_dlg::command_id(wp)) {
      case kSelectAll:
      case kClearAll:
        // Both buttons share this branch; the comparison yields true for select all and false for
        // clear all.
        check_all(dlg, kMasters124, fw_dlg::command_id(wp) == kSelectAll);
        return 1;
      case fw_dlg::ok:
        // A refusal copies nothing, yet the dialog still closes below as it does after a copy.
        if (fw_ask("この物件のマスターを標準マスターにしていいですか？")) {
          const int16_t project = wfc_state().project;
          copy_ticked(
              dlg, order, [project](const char* table) { return project_table(project, table); },
              [](const char* table) { return plat::sformat("%s\\%s\\zmast\\%s.DAT", wfc_drive(), wfc_folder(), table); });
        }
        plat::end_dialog(dlg, fw_dlg::ok);
        return 1;
      case fw_dlg::cancel:
        plat::end_dialog(dlg, fw_dlg::cancel);
        return 1;
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(master_template(), kFwMainSlot, proc);
  return 0;
}

int16_t fw_project_names(uint8_t exists[kFwProjects], char names[kFwProjects][kFwProjectTitle]) {
  // Must come before the loop, since project_table builds each path from the data folder.
  wfc_init();
  int16_t found = 0;
  for (int n = 1; n <= kFwProjects; ++n) {
    // Flag and name are cleared before the file is tried, so a missing project leaves nothing from
    // an earlier call in the caller's arrays.
    exists[n - 1] = 0;
    std::memset(names[n - 1], 0, kFwProjectTitle);
    FILE* f = plat::file_open(project_table(static_cast<int16_t>(n), "WKIBO"), "rb");
    if (!f) continue;
    exists[n - 1] = 1;
    // Counted before the title is read: a WKIBO file that opens but is too short for a title still
    // counts, with an empty name.
    ++found;
    // At most 75 bytes of the title, so that the name always ends within its field.
    if (std::fseek(f, kTitleAt, SEEK_SET) == 0) {
      const size_t got = std::fread(names[n - 1], 1, kFwProjectTitle - 1, f);
      names[n - 1][got] = '\0';
    }
    std::fclose(f);
  }
  return found;
}

int16_t fw_list_transfer_dialog() {
  std::vector<uint8_t> exists(kFwProjects);
  // One block of 300 * 76 = 22800 bytes, viewed below as 300 rows of 76 so that it fits the array
  // parameter of fw_project_names.
  std::vector<char> titles(static_cast<size_t>(kFwProjects) * kFwProjectTitle);
  auto* names = reinterpret_cast<char(*)[kFwProjectTitle]>(titles.data());
  std::vector<int16_t> line_project;  // the project of each line of the list
  std::vector<const Choice*> order;
  // Lists go before masters, so a failed list copy also keeps the masters from being copied.
  for (const Choice& c : kLists125) order.push_back(&c);
  for (const Choice& c : kMasters125) order.push_back(&c);

  auto proc = [&](plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam) -> plat::LResult {
    if (kind == plat::dm::init) {
      fw_project_names(exists.data(), names);
      plat::Hwnd list = plat::dialog_item(dlg, kProjectList);
      for (int n = 1; n <= kFwProjects; ++n) {
        if (!exists[static_cast<size_t>(n - 1)]) continue;
        plat::list_add(list, plat::sformat("[%3d]  %s", n, names[n - 1]));
        line_project.push_back(static_cast<int16_t>(n));
      }
      plat::list_select(list, 0);
      return 1;
    }
    if (kind != plat::msg::command) return 0;
    switch (fw_dlg::command_id(wp)) {
      case kSelectAll:
      case kClearAll:
        check_all(dlg, kLists125, fw_dlg::command_id(wp) == kSelectAll);
        return 1;
      case kSelectMasters:
      case kClearMasters:
        check_all(dlg, kMasters125, fw_dlg::command_id(wp) == kSelectMasters);
        return 1;
      case fw_dlg::ok: {
        const int line = plat::list_selection(plat::dialog_item(dlg, kProjectList));
        // Rejects a missing selection and covers the case where no project was found and
        // line_project is empty; OK then just closes the dialog.
        if (line >= 0 && line < static_cast<int>(line_project.size())) {
          const int16_t from = line_project[static_cast<size_t>(line)];
          const int16_t current = wfc_state().project;
          // Source and target would be the same files, so the user is told and nothing is copied.
          if (from == current) {
            fw_notify("同じ物件です");
          } else {
            copy_ticked(
                dlg, order, [from](const char* table) { return project_table(from, table); },
                [current](const char* table) { return project_table(current, table); });
          }
        }
        plat::end_dialog(dlg, fw_dlg::ok);
        return 1;
      }
      case fw_dlg::cancel:
        plat::end_dialog(dlg, fw_dlg::cancel);
        return 1;
      default:
        return 0;
    }
  };
  fw_dlg::run_modal(list_template(), kFwMainSlot, proc);
  return 0;
}
