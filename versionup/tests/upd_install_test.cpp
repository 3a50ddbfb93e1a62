/*
 * Drives the file loop of the version-up against a fake platform that answers lookups, installs
 * and file times from tables and logs the calls. A test fills the tables, loads a script of the
 * user's answers where a dialog is due, runs upd_install_files and compares its result (1 when the
 * run goes through, 0 when it is stopped), the logged calls and the questions asked. The second
 * half checks the version listing of the conflict dialog: its lines, their column, and its two
 * lists moving together. The parsed list and upd_state() are shared, so they are set before a run.
 */
#include "versionup/upd_install.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/platform/display.h"
#include "common/platform/headless.h"
#include "versionup/tests/upd_test_support.h"
#include "versionup/upd_messages.h"

namespace {

using verta_test::u8s;
using Lines = std::vector<std::string>;

// Two files: a.exe to the installation folder, b.dll (shared) to its folder "sub".
constexpr const char* kInstallList =
    "[App]\r\nAppName=Release\r\n[Disks]\r\n1=Disk 1\r\n[SrcDirs]\r\n1=.\r\n2=bin\r\n[DstDirs]\r\n1=.\r\n2=sub\r\n"
    "[Files]\r\nProgram A,1-1:a.exe,1:a.exe,n\r\nLibrary B,1-2:b.dll,2:b.dll,y\r\n[End]\r\n";

// The source root ends in a backslash and the installation folder does not: source names are
// appended directly to the first, while a backslash is put between the second and its subfolder.
constexpr const char* kRel = "D:\\rel\\";
constexpr const char* kInst = "C:\\ODRIX4";

class InstallLoop : public verta_test::UpdUiTest {
 protected:
  // The parse fills the shared list that the loop walks through. A failure here is fatal, so no
  // test body runs without that list.
  void SetUp() override {
    UpdUiTest::SetUp();
    ASSERT_EQ(inf_parse(kInstallList), 1);
    upd_state().source_root = kRel;
    upd_state().install_dir = kInst;
  }
  // Runs the file loop under a shown progress dialog.
  int run() {
    // Kept in a member because tests read its controls after the run, and one clicks its Cancel
    // button during it. Nothing here destroys the dialog; a test that calls run() again destroys
    // the old one first.
    progress_ = plat::create_dialog(upd_dialog_template(upd_dlg::progress), 0, upd_progress_proc);
    plat::show_window(progress_, plat::show::normal);
    int r;
    {
      verta_test::Watchdog dog(8000);
      r = upd_install_files(progress_);
    }
    expect_script_done();
    return r;
  }
  plat::Hwnd progress_ = 0;
};

TEST_F(InstallLoop, FilesWithoutInstalledCopiesAreInstalledWithoutADialog) {
  EXPECT_EQ(run(), 1);
  // The digit in a find line is the shared mark: 0 for a.exe (n), 1 for b.dll (y). In an install
  // line it is the force flag, followed by the source path, the target folder and the folder of
  // the present copy. With no present copy that last field is empty and the line ends in a blank.
  EXPECT_EQ(fake_.calls("find"), (Lines{"find a.exe 0 C:\\ODRIX4", "find b.dll 1 C:\\ODRIX4\\sub"}));
  EXPECT_EQ(fake_.calls("install"),
            (Lines{"install a.exe 0 D:\\rel\\a.exe C:\\ODRIX4 ", "install b.dll 0 D:\\rel\\bin\\b.dll C:\\ODRIX4\\sub "}));
  EXPECT_EQ(fake_.calls("time"), Lines{});
  EXPECT_EQ(verta_test::asked(), Lines{});
  EXPECT_EQ(inf_list().files[0].installed_dir, "C:\\ODRIX4");
  EXPECT_EQ(inf_list().files[1].installed_dir, "C:\\ODRIX4\\sub");
  EXPECT_EQ(plat::item_text(progress_, upd_ctl::step_text), "ファイルコピー中 ...");
  EXPECT_EQ(plat::item_text(progress_, upd_ctl::file_text), "Library B");
  EXPECT_EQ(plat::send_item_message(progress_, upd_ctl::progress_bar, plat::pbm::get_pos), 2);
}

TEST_F(InstallLoop, InstalledCopiesAsNewOrNewerAreSkipped) {
  struct Case {
    const char* what;
    uint32_t find_bits;
    const char* cur_dir;
    int64_t source_time, installed_time;
    bool installed;
  };
  // b.dll is installed in each case, so the log holds two installs or one. Only a strictly newer
  // source replaces a compared copy: 6 against 5 installs, 5 against 5 skips. A copy found in
  // another folder is not compared, and one in use with the same time is skipped without the
  // in-use question.
  const Case cases[] = {
      {"same time", 0, kInst, 5, 5, false},
      {"installed copy newer", 0, kInst, 5, 6, false},
      {"source newer", 0, kInst, 6, 5, true},
      {"installed copy elsewhere: no comparison", upd_find::cur_not_dest, "C:\\OTHER", 5, 5, true},
      {"in use with the same time", upd_find::file_in_use, kInst, 5, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.log.clear();
    // The entry holds the folder of the installed copy, then the results of successive find calls,
    // then those of successive install calls.
    fake_.files["a.exe"] = {c.cur_dir, {c.find_bits}, {0}};
    fake_.times = {{"D:\\rel\\a.exe", c.source_time}, {std::string(c.cur_dir) + "\\a.exe", c.installed_time}};
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(fake_.calls("install").size(), c.installed ? 2u : 1u);
    EXPECT_EQ(verta_test::asked(), Lines{});
    plat::destroy_window(progress_);
  }
}

TEST_F(InstallLoop, FileInUse) {
  // The source is newer (6 against 5), or the file would be skipped without a question. Accepting
  // the preset choice #4 with #1 leads to the second find call, which again reports the file in
  // use; #5 then leaves a.exe alone.
  fake_.files["a.exe"] = {kInst, {upd_find::file_in_use, upd_find::file_in_use, 0}, {0}};
  fake_.times = {{"D:\\rel\\a.exe", 6}, {"C:\\ODRIX4\\a.exe", 5}};
  // Retry asks the platform again; the second time the file is not to be installed.
  script(u8s(u8"window Release\n"
             u8"expect-text #100 C:\\ODRIX4\\a.exe\n"
             u8"expect-checked #4 1\n"
             u8"ctl-click #1\n"
             u8"window Release\n"
             u8"ctl-click #5\n"
             u8"ctl-click &Ok\n"));
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fake_.calls("find").size(), 3u);  // a.exe twice, then b.dll
  EXPECT_EQ(fake_.calls("install"), (Lines{"install b.dll 0 D:\\rel\\bin\\b.dll C:\\ODRIX4\\sub "}));
  EXPECT_EQ(verta_test::asked(), (Lines{"dialog in use", "dialog in use"}));
  EXPECT_GE(plat::ui_signals().beeps, 2);
}

TEST_F(InstallLoop, AbortInTheFileInUseDialogAsksFirst) {
  fake_.files["a.exe"] = {kInst, {upd_find::file_in_use}, {0}};
  script(u8s(u8"window Release\n"
             u8"ctl-click #3\n"
             u8"ctl-click #1\n"
             u8"answer No\n"
             u8"window Release\n"
             u8"expect-checked #3 1\n"
             u8"ctl-click #1\n"
             u8"answer Yes\n"));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake_.calls("install"), Lines{});
  EXPECT_EQ(fake_.calls("find").size(), 1u);
  std::string ask = "box " + upd_string(1009);
  // The dialog is logged once although the box is asked twice: No returns to the open dialog with
  // #3 still checked. After Yes, b.dll is not even looked up.
  EXPECT_EQ(verta_test::asked(), (Lines{"dialog in use", ask, ask}));
}

TEST_F(InstallLoop, InstallErrorsAsk) {
  struct Case {
    const char* what;
    uint32_t bits;
    int message;
    const char* answer;
    int result;
    int installs_of_a;
    bool deletes;
  };
  using namespace upd_inst;
  // One box appears however many bits are set, and the last bit in the order decides its text:
  // write_protected gives 1021 although cannot_create and out_of_memory are set too. Ignore goes
  // on with the next file; Retry installs the same one again, now with the result 0. With
  // temp_file set, ignoring the error also deletes the temporary copy.
  const Case cases[] = {
      {"cannot create and in use: the last of the order", cannot_create | file_in_use, 1010, "Ignore", 1, 1, false},
      {"out of space and access violation", out_of_space | access_violation, 1013, "Ignore", 1, 1, false},
      {"write-protected after everything", cannot_create | out_of_memory | write_protected, 1021, "Ignore", 1, 1, false},
      {"cannot read the installed copy", cannot_read_dst, 1020, "Ignore", 1, 1, false},
      {"temporary copy deleted", temp_file | cannot_rename, 1017, "Ignore", 1, 1, true},
      {"abort stops the run", sharing_violation, 1014, "Abort", 0, 1, false},
      {"retry installs again", cannot_delete, 1016, "Retry", 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.log.clear();
    verta_test::asked().clear();
    // With the present copy in C:\OLD, the test can tell that the message names this copy and not
    // the target in C:\ODRIX4.
    fake_.files["a.exe"] = {"C:\\OLD", {0}, {c.bits, 0}};
    std::string text = plat::cp932_to_utf8(plat::sformat(upd_string(c.message).c_str(), "C:\\OLD\\a.exe"));
    std::string escaped;
    // The script reads two backslashes as one. Doubling comes after the conversion to UTF-8, since
    // in CP932 a backslash byte can also be the second half of a character, which doubling would
    // spoil.
    for (char ch : text) escaped += ch == '\\' ? std::string("\\\\") : std::string(1, ch);
    script("expect-message \"" + escaped + "\"\nanswer " + c.answer + "\n");
    EXPECT_EQ(run(), c.result);
    std::vector<std::string> installs;
    for (const std::string& l : fake_.calls("install"))
      if (l.find("a.exe") != std::string::npos) installs.push_back(l);
    EXPECT_EQ(static_cast<int>(installs.size()), c.installs_of_a);
    EXPECT_EQ(fake_.calls("delete"), c.deletes ? Lines{"delete C:\\ODRIX4\\~TMP1.TMP"} : Lines{});
    ASSERT_EQ(verta_test::asked().size(), 1u);
    EXPECT_EQ(verta_test::asked()[0], "box " + plat::sformat(upd_string(c.message).c_str(), "C:\\OLD\\a.exe"));
    plat::destroy_window(progress_);
  }
}

TEST_F(InstallLoop, VersionConflict) {
  struct Case {
    const char* what;
    const char* button;
    bool confirm;
    int result;
    Lines installs;
    Lines deletes;
  };
  // Installing over the present copy repeats the call with the force flag 1 and needs no delete.
  // Keeping and aborting both delete the temporary copy that the first attempt left. Keeping still
  // returns 1 and goes on to b.dll; only aborting asks for confirmation.
  const Case cases[] = {
      {"keep: next file, temporary copy deleted", "#7", false, 1,
       {"install a.exe 0 D:\\rel\\a.exe C:\\ODRIX4 C:\\ODRIX4", "install b.dll 0 D:\\rel\\bin\\b.dll C:\\ODRIX4\\sub "},
       {"delete C:\\ODRIX4\\~TMP1.TMP"}},
      {"install: again with force", "#6", false, 1,
       {"install a.exe 0 D:\\rel\\a.exe C:\\ODRIX4 C:\\ODRIX4", "install a.exe 1 D:\\rel\\a.exe C:\\ODRIX4 C:\\ODRIX4",
        "install b.dll 0 D:\\rel\\bin\\b.dll C:\\ODRIX4\\sub "},
       {}},
      {"abort", "#3", true, 0, {"install a.exe 0 D:\\rel\\a.exe C:\\ODRIX4 C:\\ODRIX4"}, {"delete C:\\ODRIX4\\~TMP1.TMP"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake_.log.clear();
    fake_.files["a.exe"] = {kInst, {0}, {upd_inst::temp_file | upd_inst::src_old | upd_inst::mismatch, 0}};
    // The source is newer by its file time, so the file is not skipped and the conflict comes from
    // the install result alone.
    fake_.times = {{"D:\\rel\\a.exe", 6}, {"C:\\ODRIX4\\a.exe", 5}};
    script(u8s(u8"window Release\n") + plat::cp932_to_utf8("expect-text #100 " + upd_string(1023) + "\n") +
           "ctl-click " + c.button + "\n" + (c.confirm ? "answer Yes\n" : ""));
    EXPECT_EQ(run(), c.result);
    EXPECT_EQ(fake_.calls("install"), c.installs);
    EXPECT_EQ(fake_.calls("delete"), c.deletes);
    plat::destroy_window(progress_);
  }
}

TEST_F(InstallLoop, MissingSourceAsksForTheDisk) {
  fake_.files["a.exe"] = {"", {0}, {upd_inst::cannot_read_src, 0}};
  script(u8s(u8"window Release\n"
             u8"expect-text #102 \"Disk 1\"\n"
             u8"expect-text #105 D:\\rel\\\n"
             u8"ctl-set #105 E:\\\n"
             u8"ctl-click &Ok\n"));
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fake_.calls("install"), (Lines{"install a.exe 0 D:\\rel\\a.exe C:\\ODRIX4 ",
                                           "install a.exe 0 E:\\a.exe C:\\ODRIX4 ",
                                           "install b.dll 0 E:\\bin\\b.dll C:\\ODRIX4\\sub "}));
  EXPECT_EQ(verta_test::asked(), Lines{"dialog insert disk"});
  // The folder typed in replaces the root for the rest of the run, not just for the failed file:
  // b.dll comes from E:\bin without another question.
  EXPECT_EQ(upd_state().source_root, "E:\\");
}

TEST_F(InstallLoop, MissingSourceCancelled) {
  fake_.files["a.exe"] = {"", {0}, {upd_inst::cannot_read_src}};
  // Setting x and deleting it leaves the field empty, which disables Ok. Cancel asks first: No
  // shows the dialog again, Yes ends the run after the single failed install.
  script(u8s(u8"window Release\n"
             u8"ctl-set #105 x\n"
             u8"key Backspace\n"
             u8"expect-enabled &Ok 0\n"
             u8"ctl-click &Cancel\n"
             u8"answer No\n"
             u8"window Release\n"
             u8"ctl-click &Cancel\n"
             u8"answer Yes\n"));
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake_.calls("install").size(), 1u);
}

// Cancel in the progress dialog: No goes on, Yes stops before the next file.
TEST_F(InstallLoop, CancelInTheProgressDialog) {
  for (const char* answer : {"No", "Yes"}) {
    SCOPED_TRACE(answer);
    fake_.log.clear();
    // Clicks Cancel while a.exe is being looked up, in the dialog that the current run() created.
    // The click is limited to a.exe because each one brings up a question and the script holds a
    // single answer.
    fake_.on_find = [this](const std::string& name) {
      if (name != "a.exe") return;
      plat::Hwnd cancel = plat::dialog_item(progress_, 2);
      plat::Rect r = plat::client_rect(cancel);
      plat::click_at(cancel, {r.width() / 2, r.height() / 2});
    };
    script(std::string("answer ") + answer + "\n");
    EXPECT_EQ(run(), std::string(answer) == "Yes" ? 0 : 1);
    EXPECT_EQ(fake_.calls("find").size(), std::string(answer) == "Yes" ? 1u : 2u);
    EXPECT_EQ(fake_.calls("install").size(), std::string(answer) == "Yes" ? 1u : 2u);  // a.exe was under way
    plat::destroy_window(progress_);
  }
}

TEST_F(InstallLoop, EdgeResults) {
  // A find result of buffer_too_small ends the whole run with 0 before any install, b.dll
  // included.
  fake_.files["a.exe"] = {"", {upd_find::buffer_too_small}, {0}};
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(fake_.calls("install"), Lines{});
  plat::destroy_window(progress_);
  // The list parsed in SetUp has to go first. With no files the loop returns 1 and makes no
  // platform call.
  inf_list_init();
  ASSERT_EQ(inf_parse("[App]\r\n[End]\r\n"), 1);
  fake_.log.clear();
  EXPECT_EQ(run(), 1);
  EXPECT_EQ(fake_.log, Lines{});
}

TEST_F(InstallLoop, CompareFileTimes) {
  // The source comes first, the installed file second. "none" is not in the table and so has no
  // time; s2 against i1 is 2 against 1, thus source_newer.
  fake_.times = {{"s1", 1}, {"s2", 2}, {"i1", 1}, {"i2", 2}};
  EXPECT_EQ(upd_compare_file_times("none", "i1"), upd_time::no_source);
  EXPECT_EQ(upd_compare_file_times("s1", "none"), upd_time::no_installed);
  EXPECT_EQ(upd_compare_file_times("s2", "i1"), upd_time::source_newer);
  EXPECT_EQ(upd_compare_file_times("s1", "i2"), upd_time::source_older);
  EXPECT_EQ(upd_compare_file_times("s2", "i2"), upd_time::same);
}

// ---------------------------------------------------------------- version listing and dialogs

class VersionList : public verta_test::UpdUiTest {
 protected:
  void SetUp() override {
    UpdUiTest::SetUp();
    plat::DialogTemplate t = upd_dialog_template(upd_dlg::conflict);
    // The dialog's procedure does nothing: the dialog only lends its list box to tests that call
    // upd_list_version_info directly.
    dlg_ = plat::create_dialog(t, 0, [](plat::Hwnd, uint32_t, plat::WParam, plat::LParam) -> plat::LResult { return 0; });
    list_ = plat::dialog_item(dlg_, upd_ctl::installed_list);
  }
  Lines lines() {
    Lines v;
    int n = static_cast<int>(plat::send_message(list_, plat::lb::get_count));
    for (int i = 0; i < n; ++i) v.push_back(plat::list_text(list_, i));
    return v;
  }
  // Installs one file whose install meets a version conflict (both copies with empty version
  // records), under the script loaded by the test, which ends the conflict dialog.
  void run_conflict() {
    // Both copies get the same record, under the paths of the installed file and of the temporary
    // copy. The two lists therefore hold equal lines, and one index means the same text in both.
    UpdVersionInfo vi;
    fake_.versions["C:\\ODRIX4\\a.exe"] = vi;
    fake_.versions["C:\\ODRIX4\\~TMP1.TMP"] = vi;
    inf_list_init();
    ASSERT_EQ(inf_parse("[App]\r\nAppName=Release\r\n[Disks]\r\n1=d\r\n[SrcDirs]\r\n1=.\r\n[DstDirs]\r\n1=.\r\n"
                        "[Files]\r\na,1-1:a.exe,1:a.exe,\r\n[End]\r\n"),
              1);
    upd_state().source_root = kRel;
    upd_state().install_dir = kInst;
    fake_.files["a.exe"] = {kInst, {0}, {upd_inst::temp_file | upd_inst::diff_type, 0}};
    plat::Hwnd progress = plat::create_dialog(upd_dialog_template(upd_dlg::progress), 0, upd_progress_proc);
    {
      verta_test::Watchdog dog(8000);
      EXPECT_EQ(upd_install_files(progress), 1);
    }
    expect_script_done();
  }
  plat::Hwnd dlg_ = 0, list_ = 0;
};

TEST_F(VersionList, Lines) {
  UpdVersionInfo vi;
  vi.file_ms = 0x00010002;
  vi.file_ls = 0x00030004;
  vi.product_ms = 0x00050000;
  vi.product_ls = 0x0000FFFF;
  vi.flags = 1 | 4;
  vi.os = 0x40004;
  vi.type = 3;
  vi.subtype = 2;
  vi.has_translation = true;
  vi.language = 0x411;
  vi.codepage = 932;
  vi.strings = {{"CompanyName", "Maker"}, {"LegalCopyright", "(C) Maker"}, {"Comments", ""}};
  fake_.versions["C:\\a.exe"] = vi;
  list_ = plat::dialog_item(dlg_, upd_ctl::installed_list);
  plat::list_add(list_, "old line");
  upd_list_version_info("C:\\a.exe", list_);
  // The old line is gone, as the listing replaces the list's contents. Six lines come from the
  // fixed part of the record and twelve from its strings, so File version and Product version
  // occur twice. An empty string, like Comments here, shows Unknown just as a missing one does.
  EXPECT_EQ(lines(), (Lines{"File version:\t1.2.3.4", "Product version:\t5.0.0.65535", "File flags:\tDebug Patched ",
                            "Operating sys:\tWindows-32 under Windows-NT", "File type:\tDevice driver (Keyboard)",
                            "Language:\tJapanese", "Comments:\tUnknown", "Company:\tMaker", "Description:\tUnknown",
                            "File version:\tUnknown", "Internal name:\tUnknown", "Copyright:\t(C) Maker",
                            "Trademarks:\tUnknown", "Original name:\tUnknown", "Private build:\tUnknown",
                            "Product name:\tUnknown", "Product version:\tUnknown", "Special build:\tUnknown"}));
  EXPECT_EQ(plat::send_message(list_, plat::lb::get_horizontal_extent), 2 * plat::screen_width());
}

TEST_F(VersionList, Values) {
  struct Case {
    uint32_t flags, os, type, subtype;
    const char* flag_text;
    const char* os_text;
    const char* type_text;
  };
  // The subtype is read according to the type: 10 is Communication for a driver (3), 3 is TrueType
  // for a font (4), and a virtual device (5) shows the bare number. Each set flag adds its name
  // and a blank. Values without a name, such as the system 0x12345 or the type 6, give Unknown.
  const Case cases[] = {
      {0, 0x10000, 1, 0, "No flags", "DOS", "Application"},
      {2 | 8 | 16 | 32, 0x10001, 2, 0, "Pre-release Private Info Special ", "Windows 3.0 or later under DOS",
       "Dynamic-link library"},
      {0, 0x10004, 3, 10, "No flags", "Windows-32 under DOS", "Device driver (Communication)"},
      {0, 0x20000, 3, 11, "No flags", "OS/2-16", "Device driver (Unknown)"},
      {0, 0x20002, 4, 3, "No flags", "OS/2-16 PM-16", "Font (TrueType)"},
      {0, 0x30000, 4, 4, "No flags", "OS/2-32", "Font (Unknown)"},
      {0, 0x30003, 5, 1234, "No flags", "OS/2-32 PM-32", "Virtual device (1234)"},
      {0, 0x40000, 7, 0, "No flags", "Windows NT", "Static-link library"},
      {0, 0x12345, 6, 0, "No flags", "Unknown", "Unknown"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type_text);
    UpdVersionInfo vi;
    vi.flags = c.flags;
    vi.os = c.os;
    vi.type = c.type;
    vi.subtype = c.subtype;
    fake_.versions["C:\\a.exe"] = vi;
    upd_list_version_info("C:\\a.exe", list_);
    Lines l = lines();
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[2], std::string("File flags:\t") + c.flag_text);
    EXPECT_EQ(l[3], std::string("Operating sys:\t") + c.os_text);
    EXPECT_EQ(l[4], std::string("File type:\t") + c.type_text);
    EXPECT_EQ(l[5], "Language:\tUnknown");
  }
}

TEST_F(VersionList, NoRecordOrNoRootBlock) {
  plat::list_add(list_, "old line");
  // A file without a record leaves the list empty; a record without its root block gives a single
  // line saying so.
  upd_list_version_info("C:\\none.exe", list_);
  EXPECT_EQ(lines(), Lines{});
  UpdVersionInfo vi;
  vi.has_root = false;
  fake_.versions["C:\\a.exe"] = vi;
  upd_list_version_info("C:\\a.exe", list_);
  EXPECT_EQ(lines(), Lines{"Version information is not available."});
}

// The tab stop lies past the widest label, so every value starts in one column.
TEST_F(VersionList, ValuesStartInOneColumn) {
  // The test measures drawn pixels, so the display is started and the dialog shown before the list
  // is filled.
  plat::display_start();
  plat::show_window(dlg_, plat::show::normal);
  fake_.versions["C:\\a.exe"] = UpdVersionInfo{};
  upd_list_version_info("C:\\a.exe", list_);
  plat::Font font;
  plat::send_message(list_, plat::cm::get_font, 0, reinterpret_cast<plat::LParam>(&font));
  int from = font.text_width("Product version:") + 4;  // past the widest label
  int ih = static_cast<int>(plat::send_message(list_, plat::lb::get_item_height));
  // Waiting messages are dispatched first, so that the new lines are painted before the capture.
  plat::Message m;
  while (plat::peek_message(m, true)) plat::dispatch_message(m);
  plat::Surface shot = plat::capture_window(list_);
  // Scans from left to right and returns the first x that has a pixel of value 0 in the given
  // line, or -1 if there is none. The line's top two pixel rows and its last one are left out.
  auto value_at = [&](int line) {
    for (int x = from; x < shot.width; ++x)
      for (int y = line * ih + 2; y < (line + 1) * ih - 1; ++y)
        if (shot.get(x, y) == 0) return x;
    return -1;
  };
  int column = value_at(1);  // "Product version:\t0.0.0.0"
  EXPECT_GT(column, from);
  for (int line : {2, 3, 4, 5, 6}) EXPECT_EQ(value_at(line), column) << line;  // line 0 holds the focus frame
}

TEST_F(VersionList, TheTwoListsOfTheConflictDialogMoveTogether) {
  // Indexes count from 0: #4 is File type, #1 is Product version. Selecting in either list must
  // select the same line in the other.
  script(u8s(u8"window Release\n"
             u8"ctl-select #101 #4\n"
             u8"expect-selected #102 \"File type:\tUnknown\"\n"
             u8"ctl-select #102 #1\n"
             u8"expect-selected #101 \"Product version:\t0.0.0.0\"\n"
             u8"ctl-click #7\n"));
  run_conflict();
}

// Turning the wheel over one list scrolls the other to the same top line.
TEST_F(VersionList, ScrollingOneListScrollsTheOther) {
  // "wheel-list ID N" turns the wheel N notches over a list of the chosen dialog; "expect-top
  // ID N" checks a list's top line.
  plat::script_register("wheel-list", [](plat::ScriptCall& c) {
    int id = 0, n = 0;
    if (c.args.size() != 2 || !plat::script_int(c.args[0], &id) || !plat::script_int(c.args[1], &n))
      return plat::ScriptResult::fail("wheel-list ID N");
    plat::Hwnd list = plat::dialog_item(*c.target, id);
    // A wheel message carries its signed distance in the high 16 bits. The product is made
    // unsigned before the shift, so a negative n keeps its bits and no sign spreads above bit 31.
    plat::send_message(list, plat::msg::mouse_wheel, static_cast<plat::WParam>(static_cast<uint32_t>(n * plat::wheel_delta) << 16),
                       0);
    return plat::ScriptResult::done();
  });
  plat::script_register("expect-top", [](plat::ScriptCall& c) {
    int id = 0, n = 0;
    if (c.args.size() != 2 || !plat::script_int(c.args[0], &id) || !plat::script_int(c.args[1], &n))
      return plat::ScriptResult::fail("expect-top ID N");
    int top = static_cast<int>(plat::send_message(plat::dialog_item(*c.target, id), plat::lb::get_top_index));
    if (top != n) return plat::ScriptResult::fail("top line " + std::to_string(top));
    return plat::ScriptResult::done();
  });
  script("window Release\n"
         "expect-top 101 0\n"
         "wheel-list 101 -1\n"
         "expect-top 102 3\n"
         "wheel-list 102 1\n"
         "expect-top 101 0\n"
         "ctl-click #7\n");
  run_conflict();
}

TEST_F(VersionList, PlaceDialog) {
  inf_list().app_name = "Release";
  plat::reset_ui_signals();
  for (bool beep : {false, true}) {
    upd_place_dialog(dlg_, beep);
    plat::Rect r = plat::window_rect(dlg_);
    // Half of the free width lies to the left and a third of the free height above: with 400 by
    // 300 pixels free, the corner is at 200, 100.
    EXPECT_EQ(r.left, (plat::screen_width() - r.width()) / 2);
    EXPECT_EQ(r.top, (plat::screen_height() - r.height()) / 3);
    EXPECT_EQ(plat::window_title(dlg_), "Release");
  }
  EXPECT_EQ(plat::ui_signals().beeps, 1);
}

}  // namespace
