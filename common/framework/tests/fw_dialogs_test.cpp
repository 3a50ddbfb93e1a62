// Tests of the input program's dialogs: each driven by a script as a user would, with the
// program hooks they call recorded here.
#include "common/framework/fw_dialogs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "common/framework/fw_hooks.h"
#include "common/framework/fw_slots.h"
#include "common/framework/tests/fw_test_support.h"
#include "common/platform/controls.h"
#include "common/platform/dialog.h"
#include "common/platform/headless.h"
#include "common/platform/script.h"
#include "common/platform/window.h"
#include "common/storage/sav_copy.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "common/tables/kw_stor.h"
#include "common/tables/rcnt.h"
#include "common/tables/slist.h"

namespace {

// What the program hooks were called with. The hooks below stand in for the framework's empty
// bodies in this test program; outside the dialog tests (recording off) they behave as those
// bodies do, so the tests of the empty hooks still hold.
struct HookLog {
  // While false, the hooks below store nothing and the two that return a value return 0.
  bool recording = false;
  std::vector<uint32_t> masks;
  // Returned by hook_colours_chosen while recording. The colour test expects the same number in
  // masks, which shows that the dialog passes one hook's result on to the other.
  uint32_t colours_mask = 0x5A5;
  std::vector<int> choices;
  std::vector<std::string> traces;
  std::vector<std::string> opened;
  // What hook_d2w_open answers: with 0 the mixed dialog goes on to fetch the figures, with the 2
  // used below it shows its refusal message.
  int open_result = 0;
  // Indexed by the item number of hook_d2w_value. The mixed dialog puts items 0, 1 and 2 into the
  // fields #1000, #1086 and #1090.
  std::vector<std::string> figures = {"100.00", "80.50", "600"};
  // One entry for each figure fetched, so one complete transfer leaves three.
  std::vector<int> include_flags;
};
// Returned by reference, so a test can change single members or replace the whole log by
// assignment.
HookLog& hooks() {
  static HookLog h;
  return h;
}
// A fresh log that records.
HookLog recording() {
  HookLog h;
  h.recording = true;
  return h;
}

}  // namespace

void hook_mask_chosen(uint32_t mask) {
  if (hooks().recording) hooks().masks.push_back(mask);
}
uint32_t hook_colours_chosen() { return hooks().recording ? hooks().colours_mask : 0; }
void hook_list_choice(int number) {
  if (hooks().recording) hooks().choices.push_back(number);
}
void fw_trace(const char* text) {
  if (hooks().recording) hooks().traces.emplace_back(text);
}
// The path is recorded before the result is returned, so a refused file is listed in opened too.
int hook_d2w_open(const char* path) {
  if (!hooks().recording) return 0;
  hooks().opened.emplace_back(path);
  return hooks().open_result;
}
// The caller's buffer must hold the figure and its NUL, since nothing limits the copy. An item
// outside 0 to 2 makes at() throw.
void hook_d2w_value(char* text, int item, int include_floor2) {
  if (!hooks().recording) return;
  hooks().include_flags.push_back(include_floor2);
  std::strcpy(text, hooks().figures.at(static_cast<size_t>(item)).c_str());
}

namespace {

using verta_test::Watchdog;

// Takes the UTF-8 bytes as they are, without conversion: script lines are UTF-8, while plain
// literals in the expected values have the encoding of the program's own texts.
std::string dialogs_u8s(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// The error handler set in SetUp appends here. The list outlives a single test, so SetUp has to
// clear it.
std::vector<std::string>& script_errors() {
  static std::vector<std::string> e;
  return e;
}

// Relative to the test's root folder, where c/ plays drive C. It has to agree with the folder
// written into CRDIR.DAT in SetUp.
constexpr const char* kProjects = "c/ODRIX4DATA/";

// A table file of the data folder: header and records.
std::string table_file(const char* name, int32_t rsize, const std::string& records) {
  // Zeroed first, so the name is padded with NULs and the strncpy below, one byte short of the
  // field, leaves it terminated.
  TableHeader h{};
  std::strncpy(h.name, name, sizeof h.name - 1);
  h.rsize = rsize;
  // Whole records only: 264 bytes at 88 a record give 3, and a remainder would not be counted.
  // rsize must not be 0.
  h.rcount = static_cast<int32_t>(records.size() / static_cast<size_t>(rsize));
  // The records are appended directly behind the header, so this offset has to equal sizeof h.
  h.offset = kWfcHeaderSize;
  h.hint = 1;
  h.flags = kWfcDefined;
  return std::string(reinterpret_cast<const char*>(&h), sizeof h) + records;
}

// Copies the object's memory, so T must be trivially copyable. The callers start from
// value-initialised records, which makes the fields they do not set 0 in the file as well.
template <typename T>
std::string bytes_of(const T& v) {
  return std::string(reinterpret_cast<const char*>(&v), sizeof v);
}

// Gives each test a data folder with project 1 selected, an open main window and a recording hook
// log. A test loads its script first, then calls the dialog, which runs the script while it is
// open and returns when it closes; done() then checks how that ended.
class Dialogs : public verta_test::FwTest {
 protected:
  void SetUp() override {
    FwTest::SetUp();
    plat::reset_dialogs();
    plat::reset_controls();
    plat::reset_ui_signals();
    plat::controls_register();
    hooks() = recording();
    script_errors().clear();
    plat::script_set_error_handler([](const std::string& m) { script_errors().push_back(m); });
    // The two path files form a chain: the INI names the program folder, and CRDIR.DAT there names
    // the data folder. They and project 1 are in place before wfc_init runs.
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4DATA\\\r\n");
    // One record of NULs: project 1 exists but its title is empty, which is why the list transfer
    // shows it as "[  1]  ".
    put(std::string(kProjects) + "zd001/WKIBO.DAT", table_file("WKIBO", 76, std::string(76, '\0')));
    wfc_reset();
    ASSERT_EQ(wfc_init(), 0);
    wfc_select(1);
    StorageHooks sh;
    // The transfer dialogs copy through this hook, so their tests see real files change.
    sh.copy_file = sav_copy_file;
    storage_set_hooks(sh);
    // The mixed dialog remembers its last index from one call to the next; without this a test
    // would start with the index of the test before.
    fw_reset_mixed_dialog();
    // Slot 0 is the window the dialogs belong to and the one done() expects to have the focus
    // again.
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "ヴェルタ４"), 0);
  }
  void TearDown() override {
    plat::reset_script();
    plat::reset_dialogs();
    plat::reset_controls();
    wfc_reset();
    storage_reset_hooks();
    // Recording goes off again, so tests outside this fixture meet hooks that do nothing.
    hooks() = HookLog{};
    FwTest::TearDown();
  }

  // Loads a script (UTF-8 lines) that waits for the dialog titled title.
  void load(const std::string& title, const std::string& lines) {
    // The script's own timeout of 3000 is shorter than the watchdogs' 8000, so a step that waits
    // in vain can end as a script error before the watchdog steps in. A failed ASSERT here leaves
    // only load(), not the calling test.
    std::string err;
    ASSERT_TRUE(plat::script_load_text("timeout 3000\nwindow \"" + title + "\"\n" + lines, &err)) << err;
  }
  // After the dialog: no script error, the script through, the main window focused again.
  void done() {
    EXPECT_EQ(script_errors(), std::vector<std::string>{});
    EXPECT_EQ(plat::script_line(), 0) << "the dialog closed before the script was through";
    EXPECT_EQ(plat::get_focus(), fw_hwnd(0));
  }
  // Number 7 and WKIBO give c/ODRIX4DATA/zd007/WKIBO.DAT. The number is padded to three digits,
  // and the path has to fit into 64 bytes.
  std::string project_file(int n, const char* table) {
    char rel[64];
    std::snprintf(rel, sizeof rel, "%szd%03d/%s.DAT", kProjects, n, table);
    return rel;
  }
};

// ---- 111 ----

TEST_F(Dialogs, DrawSettingsKeepBitNineAndDropTheHighBitsOnOk) {
  // Each box toggles one bit, and OK keeps bits 0 to 9. From 0x401, ticking 壁 sets bit 1 and
  // unticking 通り階高線 clears bit 0, giving 0x402; OK drops bit 10 and 0x2 remains. Cancel and close
  // give back the mask as it came, so 0x400 survives there and a ticked 特殊荷重 (0x100) is lost.
  struct Case {
    uint32_t mask;
    const char8_t* lines;
    uint32_t after;
  } cases[] = {
      {0x3FF, u8"ctl-click OK\n", 0x3FF},
      {0x400, u8"ctl-click OK\n", 0},
      {0x400, u8"ctl-click ｷｬﾝｾﾙ\n", 0x400},
      {0x401, u8"expect-checked 通り階高線 1\nexpect-checked 壁 0\nctl-click 壁\nctl-click 通り階高線\nctl-click OK\n", 0x2},
      {0x200, u8"ctl-click 特殊荷重\nclose\n", 0x200},
      {0x0, u8"ctl-click 特殊荷重\nkey Enter\n", 0x100},  // the focus starts on OK
  };
  for (const Case& c : cases) {
    hooks().masks.clear();
    uint32_t mask = c.mask;
    load(dialogs_u8s(u8"描画設定"), dialogs_u8s(c.lines));
    {
      // The dialog call blocks until the dialog closes. The inner braces end the watchdog as soon
      // as it returns, before the checks.
      Watchdog dog(8000);
      EXPECT_EQ(fw_draw_settings_dialog(&mask), 0);
    }
    done();
    EXPECT_EQ(mask, c.after) << dialogs_u8s(c.lines);
    // Exactly one call is expected on each way out, cancel and close included, with the mask the
    // caller ends up with.
    EXPECT_EQ(hooks().masks, std::vector<uint32_t>{c.after}) << dialogs_u8s(c.lines);
  }
}

// ---- 112 ----

TEST_F(Dialogs, ColourDialogChoosesItemByItemAndCopiesOnlyOnOk) {
  // Item i has the value i + 1, except the last one, which has 47, the highest palette entry. A
  // mixed-up index therefore shows as a wrong colour.
  const int16_t start[kFwMemberColours] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 47};
  struct Case {
    const char8_t* lines;
    bool copied;
  } cases[] = {
      {u8"ctl-click OK\n", true},
      {u8"ctl-click ｷｬﾝｾﾙ\n", false},
      {u8"close\n", false},
  };
  // Item buttons are #3000 + item and colour buttons #2000 + colour. 小梁 is item 3 with colour 4,
  // so choosing it checks #3003 and #2004; #2030 then gives it colour 30. 背景色 is item 13, and its
  // 47 checks #2047.
  const std::string choose = dialogs_u8s(
      u8"expect-checked #3000 1\nexpect-checked #2001 1\n"
      u8"ctl-click 小梁\nexpect-checked #3000 0\nexpect-checked #3003 1\nexpect-checked #2001 0\nexpect-checked #2004 1\n"
      u8"ctl-click #2030\nexpect-checked #2004 0\nexpect-checked #2030 1\n"
      u8"ctl-click 背景色\nexpect-checked #2030 0\nexpect-checked #2047 1\n");
  for (const Case& c : cases) {
    // Both traces and masks are compared whole, so each case needs an empty log.
    hooks() = recording();
    int16_t colours[kFwMemberColours];
    std::memcpy(colours, start, sizeof colours);
    load(dialogs_u8s(u8"色選択"), choose + dialogs_u8s(c.lines));
    {
      Watchdog dog(8000);
      fw_colour_dialog(colours);
    }
    done();
    std::vector<int16_t> want(start, start + kFwMemberColours);
    // Only item 3 was given a new colour; choosing item 13 merely displayed its value.
    if (c.copied) want[3] = 30;
    EXPECT_EQ(std::vector<int16_t>(colours, colours + kFwMemberColours), want) << dialogs_u8s(c.lines);
    // Choosing an item leaves a trace; clicking a colour and leaving the dialog do not.
    EXPECT_EQ(hooks().traces, (std::vector<std::string>{"BN(3)\n", "BN(13)\n"}));
    // The mask supplied by hook_colours_chosen arrives at hook_mask_chosen after cancel and close
    // too, although no colours are copied then.
    EXPECT_EQ(hooks().masks, std::vector<uint32_t>{0x5A5});
  }
}

// ---- 121 ----

TEST_F(Dialogs, MachineTextTakesThirtyTwoBytesOrIsEmptied) {
  // OK and Enter take the field's text. Cancel, Escape and close do not keep "PC-9801" but leave
  // an empty string, so a caller cannot count on its old text.
  struct Case {
    const char8_t* lines;
    std::string after;
  } cases[] = {
      {u8"expect-text #1000 PC-9801\nctl-set #1000 DOS/V機\nctl-click OK\n", "DOS/V機"},
      {u8"ctl-set #1000 ああああああああああああああああああ\nkey Enter\n", std::string(32, '\0')},
      {u8"ctl-click ｷｬﾝｾﾙ\n", ""},
      {u8"key Escape\n", ""},
      {u8"close\n", ""},
  };
  for (const Case& c : cases) {
    char text[kFwMachineText] = "PC-9801";
    load(dialogs_u8s(u8"使用機種変更"), dialogs_u8s(c.lines));
    {
      Watchdog dog(8000);
      fw_machine_dialog(0, text);
    }
    done();
    // The 32 NULs in the table only mark the case whose input is too long; the expected text is
    // spelled out here.
    if (c.after.size() == 32 && c.after[0] == '\0') {
      EXPECT_EQ(std::string(text), "ああああああああああああああああ");  // 16 characters, 32 bytes
    } else {
      EXPECT_EQ(std::string(text), c.after) << dialogs_u8s(c.lines);
    }
  }
}

// ---- 101 ----

TEST_F(Dialogs, KanjiInputCopiesTheFirstBytesOnEnterOnly) {
  // n is the number of bytes replaced, and a NUL follows at text[n], so the buffer needs n + 1
  // bytes. With n = 4, ABCDEF becomes ABCD and a NUL where the m of UnName stood. With n = 3, the
  // second two-byte 壁 does not fit, so byte 2 becomes NUL instead of its first half. Only Escape
  // returns something other than 0.
  struct Case {
    int16_t n;
    const char8_t* lines;
    std::string after;
    int16_t result = 0;
  } cases[] = {
      {8, u8"expect-text #1000 \"UnName  \"\nctl-set #1000 壁A\nkey Enter\n", std::string("壁A\0\0\0\0\0\0", 9)},
      {4, u8"ctl-set #1000 ABCDEF\nkey Enter\n", std::string("ABCD\0", 5)},
      {3, u8"ctl-set #1000 壁壁\nkey Enter\n", std::string("壁\0\0\0", 4)},  // never half a character
      {8, u8"ctl-set #1000 XYZ\nclose\n", std::string("UnName  \0", 9)},
      {8, u8"ctl-set #1000 XYZ\nclick 3 3 right\n", std::string("UnName  \0", 9)},
      {8, u8"ctl-set #1000 XYZ\nkey Escape\n", std::string("UnName  \0", 9), kFwKanjiEscape},
      {8, u8"ctl-set #1000 \"\"\nkey Enter\n", std::string("UnName  \0", 9)},  // empty keeps the text
  };
  for (const Case& c : cases) {
    char text[16] = "UnName  ";
    load(dialogs_u8s(u8"漢字入力"), dialogs_u8s(c.lines));
    int16_t result = -1;
    {
      Watchdog dog(8000);
      result = fw_kanji_input(0, c.n, text);
    }
    done();
    // Compares a fixed number of bytes instead of stopping at the first NUL, so leftovers of the
    // old text behind a shorter new one would be noticed.
    EXPECT_EQ(std::string(text, c.after.size()), c.after) << dialogs_u8s(c.lines);
    EXPECT_EQ(result, c.result) << dialogs_u8s(c.lines);
  }
}

// ---- 127 ----

TEST_F(Dialogs, ListChoiceShowsTheCurrentLineAndStoresTheChosenOne) {
  // Names of 9 bytes each, not all NUL-terminated.
  const std::string names = std::string("W1\0\0\0\0\0\0\0", 9) + "WALL-0002" + std::string("W3\0\0\0\0\0\0\0", 9) +
                            std::string("W4\0\0\0\0\0\0\0", 9) + std::string("W5\0\0\0\0\0\0\0", 9);
  // current counts from 1 while the script's #n counts from 0, so #4 stores 5. A line is the
  // number in three places, a bar and the name right-aligned in nine. Escape does not close this
  // dialog: the second case still needs Enter, which stores 2. Close leaves the 3 alone.
  struct Case {
    const char8_t* lines;
    int16_t after;
  } cases[] = {
      {u8"expect-selected #1014 \"  3|       W3\"\nctl-select #1014 #4\nkey Enter\n", 5},
      {u8"expect-selected #1014 \"  3|       W3\"\nctl-select #1014 \"  2|WALL-0002\"\nkey Escape\nkey Enter\n", 2},
      {u8"ctl-select #1014 #0\nclose\n", 3},
  };
  for (const Case& c : cases) {
    int16_t current = 3;
    std::string err;
    plat::Rect where{};
    // An extra script command that notes the dialog's rectangle while it is still on the screen;
    // after the call there would be nothing left to measure. It writes to the local variable, so
    // it may run only while this round lasts.
    plat::script_register("where", [&where](plat::ScriptCall&) {
      where = plat::window_rect(plat::shown_dialogs().at(0));
      return plat::ScriptResult::done();
    });
    std::string lines = dialogs_u8s(c.lines);
    // load() is not used because the where command has to run before the case's own lines.
    ASSERT_TRUE(plat::script_load_text("timeout 3000\nwindow \"\"\nwhere\n" + lines, &err)) << err;
    {
      Watchdog dog(8000);
      fw_list_choice_dialog(0, 10, 3, names.data(), 5, &current);
    }
    done();
    EXPECT_EQ(current, c.after) << lines;
    const plat::Point origin = plat::client_to_screen(fw_hwnd(0), {0, 0});
    // The position is given in text cells of 8 x 16 pixels of the client area, less 4 pixels:
    // column 10 gives 76, row 3 gives 44.
    EXPECT_EQ(where.left, origin.x + 10 * 8 - 4);
    EXPECT_EQ(where.top, origin.y + 3 * 16 - 4);
  }
}

// ---- 124 and 125 ----

TEST_F(Dialogs, MasterTransferCopiesTheTickedTablesAfterTheQuestion) {
  // Project 1 gets all tables these cases need except MLWLL. MTETSU is there so that 全選択 gets past
  // it and stops at MLWLL.
  put(project_file(1, "MCONC"), "concrete");
  put(project_file(1, "MTETSU"), "bars");
  put(project_file(1, "MLOAD"), "load");
  put(project_file(1, "MHIWLL"), "walls");
  put("c/ODRIX4/zmast/MCONC.DAT", "old");
  // Nothing is copied before the question is answered with はい. A failure does not undo the copies
  // already made, so the third case ends with MCONC and MLOAD transferred.
  struct Case {
    const char8_t* lines;
    std::vector<std::string> zmast;  // MCONC, MLOAD, MHIWLL, MLWLL afterwards
  } cases[] = {
      {u8"ctl-click コンクリート\nctl-click 荷重\nctl-click 転送実行\nanswer いいえ(N)\n", {"old", "", "", ""}},
      {u8"ctl-click コンクリート\nctl-click 荷重\nctl-click 転送実行\nanswer はい(Y)\n", {"concrete", "load", "", ""}},
      // The missing MLWLL stops the copying: MHIWLL after it is not copied.
      {u8"ctl-click 全選択\nctl-click 転送実行\nanswer はい(Y)\nexpect-message 転送失敗[MLWLL.dat]\\n\nanswer OK\n",
       {"concrete", "load", "", ""}},
      {u8"ctl-click 全選択\nctl-click 全解除\nctl-click 壁配筋\nctl-click ｷｬﾝｾﾙ\n", {"old", "", "", ""}},
  };
  for (const Case& c : cases) {
    // Copies made by the case before would hide a table that was not transferred, so the target
    // starts again with the one old file.
    std::filesystem::remove_all(root_ + "/c/ODRIX4/zmast");
    put("c/ODRIX4/zmast/MCONC.DAT", "old");
    load(dialogs_u8s(u8"マスター転送"), dialogs_u8s(c.lines));
    {
      Watchdog dog(8000);
      fw_master_transfer_dialog();
    }
    done();
    std::vector<std::string> got;
    for (const char* t : {"MCONC", "MLOAD", "MHIWLL", "MLWLL"}) got.push_back(get(std::string("c/ODRIX4/zmast/") + t + ".DAT"));
    EXPECT_EQ(got, c.zmast) << dialogs_u8s(c.lines);
  }
}

// Slot n - 1 belongs to project n. Found are project 1 from SetUp and 7 and 300 from here, hence
// the result 3; project 301 lies outside the table and is not counted.
TEST_F(Dialogs, ProjectNamesTakeAtMostSeventyFiveBytesOfEachTitle) {
  std::string title(76, 'T');  // no NUL in the 76 bytes read
  put(project_file(7, "WKIBO"), table_file("WKIBO", 76, title));
  std::string rec(76, '\0');
  std::memcpy(rec.data(), "ビル", 4);
  put(project_file(300, "WKIBO"), table_file("WKIBO", 76, rec));
  put(project_file(301, "WKIBO"), table_file("WKIBO", 76, rec));  // past the last number
  // Filled with 9 and x beforehand, so the zeros and empty names checked below must have been
  // written by the call.
  std::vector<uint8_t> exists(kFwProjects, 9);
  std::vector<char> buf(static_cast<size_t>(kFwProjects) * kFwProjectTitle, 'x');
  // Views one contiguous buffer as rows of kFwProjectTitle bytes, the form the function takes.
  auto* names = reinterpret_cast<char(*)[kFwProjectTitle]>(buf.data());
  EXPECT_EQ(fw_project_names(exists.data(), names), 3);
  EXPECT_EQ(exists[0], 1);
  EXPECT_EQ(exists[1], 0);
  EXPECT_EQ(exists[6], 1);
  EXPECT_EQ(exists[299], 1);
  EXPECT_STREQ(names[0], "");
  EXPECT_STREQ(names[1], "");
  // The title fills its record without a NUL, so its last byte gives way to the terminator: 75 of
  // the 76 letters remain.
  EXPECT_EQ(std::string(names[6]), std::string(75, 'T'));
  EXPECT_STREQ(names[299], "ビル");
}

TEST_F(Dialogs, ListTransferCopiesFromTheChosenProjectAndLeavesAMissingTableAlone) {
  std::string rec(76, '\0');
  std::memcpy(rec.data(), "二号館", 6);
  put(project_file(2, "WKIBO"), table_file("WKIBO", 76, rec));
  put(project_file(2, "SLIST"), "slabs of 2");
  put(project_file(2, "MCONC"), "concrete of 2");
  // Project 2 has no WLIST, so copying it fails; project 1's own table must then still be there
  // byte for byte.
  const std::string current_wlist = table_file("WLIST", 56, std::string(56, 'w'));
  put(project_file(1, "WLIST"), current_wlist);
  put(project_file(1, "SLIST"), "slabs of 1");
  // Choosing the current project itself is refused with a message. In the second case SLIST and
  // MCONC arrive before the missing MTETSU stops the rest. In the third, WLIST comes before SLIST
  // and is missing, so SLIST is not reached. With nothing ticked the dialog ends without a
  // message.
  struct Case {
    const char8_t* lines;
    std::string slist, mconc;  // of project 1 afterwards
  } cases[] = {
      {u8"expect-selected #1097 \"[  1]  \"\nctl-click 床\nctl-click 転送実行\nexpect-message 同じ物件です\nanswer OK\n",
       "slabs of 1", ""},
      {u8"ctl-select #1097 \"[  2]  二号館\"\nctl-click 床\nctl-click マスター全選択\nctl-click 転送実行\n"
       u8"expect-message 転送失敗[MTETSU.dat]\\n\nanswer OK\n",
       "slabs of 2", "concrete of 2"},
      {u8"ctl-select #1097 #1\nctl-click リスト全選択\nctl-click 転送実行\nexpect-message 転送失敗[WLIST.dat]\\n\nanswer OK\n",
       "slabs of 1", ""},
      {u8"ctl-select #1097 #1\nctl-click リスト全選択\nctl-click リスト全解除\nctl-click 転送実行\n", "slabs of 1", ""},
  };
  for (const Case& c : cases) {
    // The second case changes both tables, so each round puts SLIST back and removes MCONC. WLIST
    // is not restored, as no case may touch it.
    put(project_file(1, "SLIST"), "slabs of 1");
    std::filesystem::remove(root_ + "/" + project_file(1, "MCONC"));
    load(dialogs_u8s(u8"リスト転送"), dialogs_u8s(c.lines));
    {
      Watchdog dog(8000);
      fw_list_transfer_dialog();
    }
    done();
    EXPECT_EQ(get(project_file(1, "SLIST")), c.slist) << dialogs_u8s(c.lines);
    EXPECT_EQ(get(project_file(1, "MCONC")), c.mconc) << dialogs_u8s(c.lines);
    EXPECT_EQ(get(project_file(1, "WLIST")), current_wlist) << dialogs_u8s(c.lines);
  }
}

// ---- 126 ----

TEST_F(Dialogs, OpeningDialogShowsTheRecordAndReadsItBackOnEveryWayOut) {
  // Only opening 1 has dimensions, so a field read from or written to the wrong opening shows up.
  // Opening 4 carries a byte pattern in its unused part.
  Klist k{};
  std::memcpy(k.name, "OLD     ", 9);
  k.count = 2;
  k.weight = 350;
  k.openings[1] = KlistOpening{100, 200, 900, 2000, 3, 1, {}};
  std::memset(k.openings[4].unused, 0x77, sizeof k.openings[4].unused);
  // With existing 0 the dialog ignores the record's contents and starts from UN, count 1 and width
  // 0. Names are cut or blank-padded to 8 bytes plus a NUL: ABCDEFGHIJ becomes ABCDEFGH, and K1
  // gets six blanks. The weight 00012345 is stored as 1234, the value of its first seven
  // characters. Neither Escape nor close discards the input.
  struct Case {
    int16_t existing;
    const char8_t* lines;
    const char* name;
    int16_t count, weight, width1;
    uint8_t outside1;
  } cases[] = {
      {1, u8"expect-text #1000 \"OLD     \"\nexpect-selected #1014 2\nexpect-text #1099 900\nexpect-checked #1026 1\nclose\n",
       "OLD     ", 2, 350, 900, 1},
      {0, u8"expect-text #1000 \"UN      \"\nexpect-selected #1014 1\nexpect-text #1099 0\nctl-set #1000 ABCDEFGHIJ\n"
          u8"ctl-select #1014 4\nctl-set #1086 00012345\nctl-set #1099 1500\nctl-click #1026\nkey Escape\n",
       "ABCDEFGH", 4, 1234, 1500, 1},
      // Enter moves on instead of closing; a right click on the dialog reads back and closes.
      {1, u8"ctl-set #1000 K1\nkey Enter\nkey Enter\nclick 390 4 right\n", "K1      ", 2, 350, 900, 1},
  };
  for (const Case& c : cases) {
    // A copy for each case, because the dialog writes into the record it is given.
    Klist rec = k;
    load("Input Window", dialogs_u8s(c.lines));
    {
      Watchdog dog(8000);
      fw_opening_dialog(c.existing, &rec);
    }
    done();
    EXPECT_EQ(std::string(rec.name, 9), std::string(c.name, 8) + '\0') << dialogs_u8s(c.lines);
    EXPECT_EQ(rec.count, c.count);
    EXPECT_EQ(rec.weight, static_cast<int16_t>(c.weight));
    EXPECT_EQ(rec.openings[1].width, c.width1);
    EXPECT_EQ(rec.openings[1].not_in_wall, c.outside1);
    EXPECT_EQ(rec.openings[4].unused[30], 0x77);  // bytes the dialog does not know stay
  }
}

// ---- 128 ----

class MixedDialog : public Dialogs {
 protected:
  // A 3-level grid; the storey table's levels 1 and 2 with areas, level 2 a penthouse.
  void SetUp() override {
    Dialogs::SetUp();
    Rcnt grid{};
    grid.levels = 3;
    put(project_file(1, "RCNT"), table_file("RCNT", sizeof grid, bytes_of(grid)));
    // With this bit set the dialog offers an area from the storey table; the 0x3F used in a later
    // test lacks it, and the area field stays empty.
    set_status(0x40);
    std::string stor;
    for (int level = 0; level < 3; ++level) {
      KwStor s{};
      // Level 2 has B = 2 and is passed over, so the area shown is level 1's 80.00 and not 55.50.
      s.B = level == 2 ? 2 : 1;
      s.SI = level == 1 ? 80.0f : 55.5f;
      stor += bytes_of(s);
    }
    put(project_file(1, "KW_STOR"), table_file("KW_STOR", sizeof(KwStor), stor));
    Slist used{};
    std::memcpy(used.name, "S1", 3);
    // Record 1, between two used ones, is empty and is the first the dialog may fill; record 3
    // would be the first one appended.
    put(project_file(1, "SLIST"), table_file("SLIST", sizeof(Slist), bytes_of(used) + std::string(88, '\0') + bytes_of(used)));
  }
  void set_status(uint32_t bits) {
    Ccpm status{};
    status.done_bits = bits;
    put(project_file(1, "CCPM"), table_file("CCPM", sizeof status, bytes_of(status)));
  }
  // Reads a record straight from the file, with the tables closed first. Records follow a 40-byte
  // header: with 88 bytes a record, index 1 starts at byte 128. A file too short for the index
  // gives an all-zero record.
  Slist slab(int index) {
    wfc_close_all();
    const std::string f = get(project_file(1, "SLIST"));
    Slist s{};
    if (f.size() >= 40 + (static_cast<size_t>(index) + 1) * sizeof s) std::memcpy(&s, f.data() + 40 + index * sizeof s, sizeof s);
    return s;
  }
  // Runs one dialog with the script and returns its result, the index of the record last written.
  int16_t run(const std::string& lines) {
    load(dialogs_u8s(u8"混構造"), lines);
    int16_t r = 0;
    {
      Watchdog dog(8000);
      r = fw_mixed_dialog();
    }
    done();
    return r;
  }
};

// Loads are sums divided by the floor area, times 1000: (100 + 20) / 80 gives 1500 for loads[3],
// and (40 + 8) / 80 gives 600 for loads[4]. The 900 goes into loads[0] as it is, and the thickness
// 120 does not come from the input.
TEST_F(MixedDialog, WritesTheFloorLoadsIntoTheFirstEmptyRecord) {
  const int16_t index = run(dialogs_u8s(
      u8"expect-text #1087 80.00\nctl-set #1000 100\nctl-set #1088 20\nctl-set #1086 40\nctl-set #1089 8\n"
      u8"ctl-set #1090 900\nctl-click 床リスト作成\n"));
  EXPECT_EQ(index, 1);
  const Slist s = slab(1);
  EXPECT_EQ(std::string(s.name, 9), std::string("moku    \0", 9));
  EXPECT_EQ(s.thickness, 120);
  EXPECT_EQ(s.loads[3], 1500);
  EXPECT_EQ(s.loads[4], 600);
  EXPECT_EQ(s.loads[0], 900);
  // An expected record built from zeros, so a stray write into any other field fails the
  // comparison below.
  Slist zero{};
  std::memcpy(zero.name, s.name, sizeof s.name);
  zero.thickness = 120;
  zero.loads[0] = 900;
  zero.loads[3] = 1500;
  zero.loads[4] = 600;
  EXPECT_EQ(bytes_of(s), bytes_of(zero));  // every other byte 0
}

// The four runs share the remembered index: 0 at the start, 1 after the first write, still 1 after
// the close, then 3 for the appended record.
TEST_F(MixedDialog, CancelWritesNothingAndKeepsTheLastIndex) {
  EXPECT_EQ(run(dialogs_u8s(u8"ctl-set #1000 100\nctl-click ｷｬﾝｾﾙ\n")), 0);
  EXPECT_EQ(run(dialogs_u8s(u8"ctl-click 床リスト作成\n")), 1);
  EXPECT_EQ(run(dialogs_u8s(u8"ctl-set #1000 100\nclose\n")), 1);
  EXPECT_EQ(wfc_rcnt(F_SLIST), 3);
  // The next record goes to the end: no record is empty any more.
  EXPECT_EQ(run(dialogs_u8s(u8"ctl-click 床リスト作成\n")), 3);
  EXPECT_EQ(wfc_rcnt(F_SLIST), 4);
}

// An area of 0, a tiny one and an empty field all count as no area. Dividing by 0.0001 would turn
// 100 into 1,000,000,000. The record is written all the same, with its name and zero loads.
TEST_F(MixedDialog, WithoutAFloorAreaTheLoadsAreZero) {
  struct Case {
    uint32_t status;
    const char8_t* lines;
  } cases[] = {
      {0x40, u8"ctl-set #1087 0\nctl-set #1000 100\nctl-set #1086 50\nctl-click 床リスト作成\n"},
      {0x40, u8"ctl-set #1087 0.0001\nctl-set #1000 100\nctl-set #1086 50\nctl-click 床リスト作成\n"},
      // Before the calculation wrote the storey table no area is offered.
      {0x3F, u8"expect-text #1087 \"\"\nctl-set #1000 100\nctl-click 床リスト作成\n"},
  };
  for (const Case& c : cases) {
    // Every case expects index 1, so record 1 has to be empty again; a full new set-up rebuilds
    // the tables and clears the remembered index.
    SetUp();
    set_status(c.status);
    EXPECT_EQ(run(dialogs_u8s(c.lines)), 1) << dialogs_u8s(c.lines);
    const Slist s = slab(1);
    EXPECT_EQ(s.loads[3], 0) << dialogs_u8s(c.lines);
    EXPECT_EQ(s.loads[4], 0) << dialogs_u8s(c.lines);
    EXPECT_STREQ(s.name, "moku    ");
    TearDown();
  }
  // The loop ended with a TearDown, so the state is built once more for the one that follows the
  // test body.
  SetUp();
}

TEST_F(MixedDialog, TheAreaIsTheHighestStoreyThatIsNoPenthouse) {
  // Level 2 is a penthouse: level 1's 80 m2 is shown; a storey table with only level 0
  // readable gives level 0's.
  run(dialogs_u8s(u8"expect-text #1087 80.00\nctl-click ｷｬﾝｾﾙ\n"));
  // A single level 0 with B = 0, so it is no penthouse. The field shows two decimals, and 12.345
  // appears as 12.35.
  KwStor s{};
  s.SI = 12.345f;
  put(project_file(1, "KW_STOR"), table_file("KW_STOR", sizeof s, bytes_of(s)));
  // The file was replaced behind the storage layer, so its state is started afresh and the project
  // selected again.
  wfc_reset();
  wfc_init();
  wfc_select(1);
  run(dialogs_u8s(u8"expect-text #1087 12.35\nctl-click ｷｬﾝｾﾙ\n"));
}

TEST_F(MixedDialog, TheTimberFileFillsTheThreeFiguresOrIsRefused) {
  put("c/house/A.D2W", "data");
  // The tick box comes first because its state is handed over with every figure, hence the three
  // 1s checked below. After the file has been chosen the script has to turn back to the dialog by
  // its title.
  run(dialogs_u8s(u8"ctl-click ２階床重量を含む\nctl-click ザムロから転送\nchoose-file C:\\house\\A.D2W\n"
          u8"window 混構造\nexpect-text #1000 100.00\nexpect-text #1086 80.50\nexpect-text #1090 600\n"
          u8"ctl-click ｷｬﾝｾﾙ\n"));
  // Asserted, because the next line reads the first element.
  ASSERT_EQ(hooks().opened.size(), 1u);
  EXPECT_EQ(hooks().opened[0], "C:\\house\\A.D2W");
  EXPECT_EQ(hooks().include_flags, (std::vector<int>{1, 1, 1}));
  // The first transfer's flags must be gone: the refused file has to leave include_flags empty, as
  // no figure is asked for, and the typed 7 untouched.
  hooks() = recording();
  hooks().open_result = 2;
  run(dialogs_u8s(u8"ctl-set #1000 7\nctl-click ザムロから転送\nchoose-file C:\\house\\A.D2W\n"
          u8"expect-message ザムロファイルを読み込めません。\nanswer OK\n"
          u8"window 混構造\nexpect-text #1000 7\nexpect-text #1090 \"\"\nctl-click ｷｬﾝｾﾙ\n"));
  EXPECT_EQ(hooks().include_flags, std::vector<int>{});
}

// ---- 129 and 130 ----

TEST_F(Dialogs, PlacementPalettesSetTheEditModeFieldsAtOnce) {
  // The framework gets the addresses of these locals and writes to them at each click, so they are
  // taken away from it at the end of the test, before they go out of scope.
  uint32_t member_bit = 0;
  int16_t word = -1, word2 = -1;
  fw_set_placement_fields({&member_bit, &word, &word2});
  // Button b sets the bit 16 << b, so button 2 gives 64. The word is b + 3 in the placement
  // palette and b in the attribute palette: button 2 gives 5 there, button 1 gives 1 here. Only
  // the placement palette reports the word to hook_list_choice.
  struct Case {
    bool placement;
    int button;  // 0-based
    uint32_t bit;
    int16_t word;
    std::vector<int> choices;
  } cases[] = {
      {true, 2, 64, 5, {5}},
      {true, 0, 16, 3, {3}},
      {true, 3, 128, 6, {6}},
      {false, 1, 32, 1, {}},
      {false, 0, 16, 0, {}},
  };
  for (const Case& c : cases) {
    hooks() = recording();
    member_bit = 0;
    // -1 is no word of either palette, so even the attribute palette's 0 is seen to be written.
    word = word2 = -1;
    (c.placement ? fw_placement_dialog : fw_attribute_dialog)(0);
    // The palette is modeless: the call returns while it stays open, with the focus on the main
    // window. The test therefore clicks by itself, without a script.
    EXPECT_EQ(plat::get_focus(), fw_hwnd(0));
    ASSERT_EQ(plat::shown_dialogs().size(), 1u);
    plat::Hwnd dlg = plat::shown_dialogs()[0];
    EXPECT_EQ(plat::window_title(dlg), "配置ﾃﾞｰﾀ番号");
    EXPECT_TRUE(plat::item_checked(dlg, 1116));
    EXPECT_EQ(member_bit, 0u);  // opening sets nothing
    // The click takes effect when the messages are pumped, so the fields may be read only after
    // that.
    plat::click_at(plat::dialog_item(dlg, 1116 + c.button), {4, 4});
    plat::pump_messages();
    EXPECT_TRUE(plat::item_checked(dlg, 1116 + c.button));
    EXPECT_EQ(member_bit, c.bit);
    EXPECT_EQ(word, c.word);
    EXPECT_EQ(word2, c.word);
    EXPECT_EQ(hooks().choices, c.choices);
    // The palette goes with its owner only.
    EXPECT_TRUE(plat::is_window(dlg));
    fw_close_window(0);
    EXPECT_FALSE(plat::is_window(dlg));
    // The next case needs an owner window again, and so does the tear-down state the fixture
    // expects.
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 478, 0, "ヴェルタ４"), 0);
  }
  fw_set_placement_fields({});
}

}  // namespace
