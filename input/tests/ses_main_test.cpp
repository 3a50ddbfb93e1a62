#include "input/ses_main.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "common/framework/fw_text.h"
#include "common/platform/files.h"
#include "common/platform/profile.h"
#include "common/tables/webase.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/tests/input_test_support.h"

using input_test::header_count;
using input_test::record_at;
using input_test::u8s;

namespace {

std::string g_root;  // the running test's root, for the script commands

const char* const kModelTables[] = {"IDSEG", "P_SEG", "W_SEG", "W_SEG2", "S_SEG", "A_SEG",
                                    "RCNT",  "CCPM",  "WKIBO", "WEBASE"};

// The poked flag of node (1, 1, 0) as the project's IDSEG file holds it.
bool flag_on_disk() {
  std::ifstream in(g_root + "/c/ODRIX4DATA/zd001/IDSEG.DAT", std::ios::binary);
  std::string f((std::istreambuf_iterator<char>(in)), {});
  const IdSeg c = record_at<IdSeg>(f, 1 + 5 * 1);  // X = 5 in the 1 x 1 span building
  return (c.flags & input_test::kPokedFlag) != 0;
}

// Every file below a folder of the test's root, by path, with its bytes.
std::map<std::string, std::string> files_below(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(g_root + "/" + folder)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

rlimit g_file_limit{};  // the limit the test started with

class Program : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    g_root = root_;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &g_file_limit), 0);
    // file-limit BYTES|off: no file written grows past BYTES, as on a full disk.
    plat::script_register("file-limit", [](plat::ScriptCall& c) {
      rlimit r = g_file_limit;
      if (c.args.at(0) != "off") r.rlim_cur = static_cast<rlim_t>(std::atoll(c.args.at(0).c_str()));
      signal(SIGXFSZ, c.args.at(0) != "off" ? SIG_IGN : SIG_DFL);
      if (setrlimit(RLIMIT_FSIZE, &r) != 0) return plat::ScriptResult::fail("setrlimit");
      return plat::ScriptResult::done();
    });
    plat::script_register("expect-no-box", [](plat::ScriptCall&) {
      for (plat::Hwnd d : plat::shown_dialogs())
        if (plat::is_message_box(d)) return plat::ScriptResult::fail("a box: " + plat::message_box_text(d));
      return plat::ScriptResult::done();
    });
    // snapshot-mark gone|take|project: the snapshot's mark removed, or naming another take or
    // another project, as another program writing there would leave it.
    plat::script_register("snapshot-mark", [](plat::ScriptCall& c) {
      const std::string path = g_root + "/c/ODRIX4DATA/zd999/SNAPSHOT.TXT";
      std::ifstream in(path, std::ios::binary);
      std::string mark((std::istreambuf_iterator<char>(in)), {});
      in.close();
      if (mark.empty()) return plat::ScriptResult::fail("no mark");
      if (c.args.at(0) == "gone") {
        std::filesystem::remove(path);
        return plat::ScriptResult::done();
      }
      mark.insert(c.args.at(0) == "take" ? mark.size() - 1 : 0, "9");
      std::ofstream(path, std::ios::binary) << mark;
      return plat::ScriptResult::done();
    });
    plat::script_register("expect-saved", [](plat::ScriptCall& c) {
      if (flag_on_disk() != (c.args.at(0) == "1")) return plat::ScriptResult::fail("saved flag differs");
      return plat::ScriptResult::done();
    });
    plat::script_register("expect-slot", [](plat::ScriptCall& c) {
      if (fw_slot_open(static_cast<int16_t>(std::atoi(c.args.at(0).c_str()))) != (c.args.at(1) == "1"))
        return plat::ScriptResult::fail("slot differs");
      return plat::ScriptResult::done();
    });
    plat::script_register("expect-hooks", [](plat::ScriptCall&) {
      const FwState& f = fw_state();
      if (f.event_hook != ses_file_saver_tick || f.destroy_hook != ses_emergency_exit)
        return plat::ScriptResult::fail("hooks differ");
      return plat::ScriptResult::done();
    });
  }
  void TearDown() override {
    setrlimit(RLIMIT_FSIZE, &g_file_limit);
    signal(SIGXFSZ, SIG_DFL);
    g_root.clear();
    InputTest::TearDown();
  }
  // The first run: a new project of one storey and one span, kept.
  void create_project() {
    run_program(new_project() + "key Escape\n" + u8s(u8"expect-message 保存しますか？\n") + "answer Yes\n");
    ASSERT_EQ(header_count(table("IDSEG")), 50);
    fresh_state();
  }
  // The start of a later run up to the open project.
  static std::string reopen() { return u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n"); }
};

TEST_F(Program, SaveEscYesAndARestartGiveByteIdenticalTables) {
  create_project();
  std::vector<std::string> first;
  for (const char* t : kModelTables) first.push_back(table(t));
  EXPECT_TRUE(has("c/ODRIX4DATA/zd999"));
  EXPECT_EQ(fw_hwnd(0), 0u);  // the framework end closed every window

  run_program(reopen() + "expect-hooks\nkey Escape\nanswer Yes\n");
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(table(kModelTables[i]), first[i]) << kModelTables[i];
  EXPECT_EQ(fw_state().event_hook, nullptr);
  EXPECT_EQ(fw_state().destroy_hook, nullptr);
}

// Escape ends the window that took it and nothing more: the new project's storey editor (the
// span editor still opens), a form and a number cell of a panel; the editing loop goes on and
// opens the next window, and only an Escape of its own ends it.
TEST_F(Program, EscapeEndsOnlyTheWindowThatTookIt) {
  lay_out_screens();
  const std::string seismic_form = "window \"Menu Window\"\nclick 50 42\nclick 150 94\nwindow \"Input Window\"\n";
  run_program(new_project() + seismic_form + "key Escape\n" +
              // The cantilever-slab panel: its start-position cell edited, then left with Escape.
              "window \"Menu Window\"\nclick 50 68\nclick 150 224\nwindow \"Set Parameter\"\nclick 110 40\n"
              "key Escape\nexpect-slot 4 1\n" +
              seismic_form + "key Escape\nexpect-slot 0 1\n" +
              "key Escape\n" + u8s(u8"expect-message 保存しますか？\n") + "answer Yes\n");
  EXPECT_EQ(header_count(table("JIS_K")), 1);
}

// The output scale form opens the kanji dialog for its first text field at once: the form
// stands drawn under it (its face colour round the heading, the heading's ink), and Escape in
// the dialog ends the form, not the editing loop, which opens the next form; the record keeps
// the names the new project gave it.
TEST_F(Program, TheOutputScaleFormIsDrawnUnderItsFieldDialogAndEscapeEndsIt) {
  lay_out_screens();
  const char* dir = std::getenv("VERTA_SHOTS");
  const std::string shot = (dir ? std::string(dir) : root_) + "/webase_dialog.png";
  run_program(new_project() + "window \"Menu Window\"\nclick 50 198\nclick 150 16\n" + u8s(u8"window 漢字入力\n") +
              "expect-cell-colour 5 2 1 46\nexpect-cell-colour 5 2 1 0\nexpect-cell-colour 5 60 26 46\n"
              "screenshot " + shot + "\nkey Escape\nexpect-slot 5 0\n" +
              "window \"Menu Window\"\nclick 50 42\nclick 150 94\nwindow \"Input Window\"\nkey Escape\n"
              "expect-slot 5 0\nexpect-slot 0 1\nkey Escape\n" + u8s(u8"expect-message 保存しますか？\n") + "answer Yes\n");
  const Webase w = record_at<Webase>(table("WEBASE"), 0);
  EXPECT_STREQ(w.name, "テスト");
  EXPECT_STREQ(w.project_name, "テスト");
}

TEST_F(Program, NoAtTheQuestionRestoresTheSnapshot) {
  create_project();
  run_program(reopen() + "poke-flag\nexpect-flag 1\nkey Escape\nanswer No\n");
  EXPECT_FALSE(flag_on_disk());
  EXPECT_EQ(header_count(table("IDSEG")), 50);
}

// A disk too full for the snapshot when the project is chosen: one box tells it, and when
// the user throws the edits away once space is back, the project stays as it is on disk
// (said in a box), rather than getting the tables that project 999 still holds of another
// project, its pile master among them.
TEST_F(Program, ASnapshotNotTakenWholeIsNeverCopiedBack) {
  create_project();
  put("c/ODRIX4DATA/WBUK.DAT", "2");
  run_program(new_project(u8s(u8"二番"), "1 0 0 2 1") + "key Escape\nanswer Yes\n");
  fresh_state();
  put("c/ODRIX4DATA/zd002/FTPMAS2.DAT", "the pile master of project 2");
  run_program(reopen() + "key Escape\nanswer Yes\n");
  ASSERT_EQ(get("c/ODRIX4DATA/zd999/FTPMAS2.DAT"), "the pile master of project 2");
  fresh_state();
  put("c/ODRIX4DATA/WBUK.DAT", "1");
  put("c/ODRIX4DATA/zd001/FTPMAS2.DAT", "the pile master of project 1");
  const auto before = files_below("c/ODRIX4DATA/zd001");
  run_program(u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nfile-limit 1\nkey Enter\n") +
              u8s(u8"expect-message 編集前のデータの控えを作成できませんでした。\\n") +
              u8s(u8"容量オーバー[C:\\ODRIX4DATA\\zd001\\RCNT.DAT]->[C:\\ODRIX4DATA\\zd999\\RCNT.DAT]") +
              u8s(u8"\\n終了時に「いいえ」を選んでも、編集前のデータには戻せません。\n") +
              "file-limit off\nanswer OK\nexpect-no-box\npoke-flag\nkey Escape\n" +
              u8s(u8"expect-message 保存しますか？\nanswer No\n") +
              u8s(u8"expect-message 編集前のデータの控えがないため、元に戻せません。\\n物件データは編集後の内容で保存されています。\n") +
              "answer OK\n");
  // The edit was saved before the question; every other byte of the project is as it was.
  auto after = files_below("c/ODRIX4DATA/zd001");
  EXPECT_TRUE(flag_on_disk());
  const std::string idseg = g_root + "/c/ODRIX4DATA/zd001/IDSEG.DAT";
  EXPECT_NE(after[idseg], before.at(idseg));
  after[idseg] = before.at(idseg);
  EXPECT_TRUE(after == before);
  EXPECT_EQ(get("c/ODRIX4DATA/zd001/FTPMAS2.DAT"), "the pile master of project 1");
  // Nothing of project 2 is left in project 999.
  EXPECT_FALSE(has("c/ODRIX4DATA/zd999/FTPMAS2.DAT"));
  EXPECT_FALSE(has("c/ODRIX4DATA/zd999/IDSEG.DAT"));
}

// No copies back only the snapshot that this session took whole of the project: one whose
// mark is gone or names another take or project leaves the project as saved.
TEST_F(Program, NoCopiesBackOnlyTheSnapshotThisSessionTook) {
  create_project();
  const std::string project = root_ + "/c/ODRIX4DATA/zd001", kept = root_ + "/kept";
  std::filesystem::copy(project, kept);
  struct Case {
    const char* what;
    const char* action;
    bool restored;
  } cases[] = {
      {"the snapshot as taken", "", true},
      {"its mark gone", "snapshot-mark gone\n", false},
      {"its mark of another take", "snapshot-mark take\n", false},
      {"its mark of another project", "snapshot-mark project\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_state();
    std::filesystem::remove_all(project);
    std::filesystem::copy(kept, project);
    run_program(reopen() + "poke-flag\n" + c.action + "key Escape\nanswer No\n" +
                (c.restored ? ""
                            : u8s(u8"expect-message 編集前のデータの控えがないため、元に戻せません。\\n物件データは編集後の内容で保存されています。\nanswer OK\n")));
    EXPECT_EQ(flag_on_disk(), !c.restored);
  }
}

TEST_F(Program, CancelReopensTheSameProjectWithTheFlagKept) {
  create_project();
  run_program(reopen() + "poke-flag\nkey Escape\nanswer Cancel\nexpect-flag 1\nkey Escape\nanswer Yes\n");
  EXPECT_TRUE(flag_on_disk());
}

// The window's close box ends the loop as Esc does: the model is saved and the question asked.
TEST_F(Program, ClosingAWindowOfTheInputScreenEndsTheLoop) {
  create_project();
  run_program(reopen() + "poke-flag\nclose \"Menu Window\"\nanswer Yes\n");
  EXPECT_TRUE(flag_on_disk());
}

TEST_F(Program, TheFileSaverSavesAfterItsInterval) {
  create_project();
  input_test::fake_now() = 5000;
  run_program(reopen() +
              "poke-flag\n"
              "clock 5299\nsleep 40\nexpect-saved 0\n"
              "clock 5300\nsleep 40\nexpect-saved 1\n"
              "expect-cell-colour 0 0 0 10\n"  // "File Saver" in cell (0, 0)
              "key Escape\nanswer Yes\n");
}

// A new project whose dialog is left without a name: its folder goes and the selection
// comes again (the same project is chosen again and given a name).
TEST_F(Program, ANewProjectLeftWithoutANameIsDeleted) {
  run_program(u8s(u8"wait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nwindow 初期データ\nctl-click キャンセル\n") +
              "window \"Select Data\"\nkey Enter\n" +
              u8s(u8"window 初期データ\nctl-set #1000 二度目\nctl-set #1086 1\nctl-set #1087 0\n") +
              u8s(u8"ctl-set #1088 0\nctl-set #1089 1\nctl-set #1090 1\nctl-click 決定\n") + input_test::end_new_editors() +
              "key Escape\nanswer Yes\n");
  EXPECT_STREQ(record_at<Wkibo>(table("WKIBO"), 0).name, "二度目");
}

TEST_F(Program, TheWindowPlacesAreReadAndWrittenBack) {
  put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n[WINDOW]\r\nw_menu_x=700\r\nw_menu_y=300\r\n");
  create_project();
  const std::string ini = "C:\\WINDOWS\\ODRIX4.ini";
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_menu_x", -1, ini), 700);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_menu_y", -1, ini), 300);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_zoom_w", -1, ini), 616);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_zoom_h", -1, ini), 528);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_left1_x", -1, ini), 616);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_left2_y", -1, ini), 0);
  EXPECT_EQ(plat::profile_get_int("WINDOW", "w_list_x", -1, ini), -1);  // the list window never opened
  EXPECT_EQ(get("windows/ODRIX4.INI").substr(0, 12), "C:\\ODRIX4\\\r\n");
}

// The splash: how it ends, and the choice of the data folder.
TEST_F(Program, TheSplashEndsOnAReleaseAKeyOrItsTime) {
  std::filesystem::create_directories(root_ + "/c/DATA2");
  struct Case {
    const char* name;
    std::string lines;
    const char* datadir;
  };
  const Case cases[] = {
      {"key up", "key Escape\n", "C:\\ODRIX4DATA\\"},
      {"right button", "click 300 300 right\n", "C:\\ODRIX4DATA\\"},
      {"ten seconds", "clock 1009\nsleep 30\nexpect-slot 0 1\nclock 1010\nsleep 30\n", "C:\\ODRIX4DATA\\"},
      {"left press off the button", "press 300 100\n", "C:\\ODRIX4DATA\\"},
      {"the button, cancelled", "click 40 447\nanswer Cancel\n", "C:\\ODRIX4DATA\\"},
      {"the button", "click 40 447\nchoose-file C:\\DATA2\\ODRIX.WBD\n", "C:\\DATA2\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_state();
    load(u8s(u8"window ヴェルタ４\n") + c.lines);
    {
      input_test::Watchdog dog(8000);
      EXPECT_EQ(ses_startup(1), 0);
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    EXPECT_FALSE(fw_slot_open(0));
    EXPECT_STREQ(wfc_datadir(), c.datadir);
  }
  EXPECT_EQ(get("c/ODRIX4/CRDIR.DAT"), "C:\\DATA2\\\r\n");
  EXPECT_EQ(get("c/DATA2/ODRIX.WBD").substr(0, 11), "C:\\DATA2\\\r\n");
  EXPECT_EQ(get("c/ODRIX4/ZELVO.LOG"), "Execute Compulate Number(1)\r\n");
}

TEST_F(Program, WithoutADataFolderTheFirstMessageAsksForIt) {
  std::filesystem::remove(root_ + "/c/ODRIX4/CRDIR.DAT");
  std::filesystem::create_directories(root_ + "/c/DATA2");
  load("choose-file C:\\DATA2\\ODRIX.WBD\n");
  {
    input_test::Watchdog dog(8000);
    EXPECT_EQ(ses_startup(1), 0);
  }
  EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
  EXPECT_STREQ(wfc_datadir(), "C:\\DATA2\\");
  EXPECT_EQ(get("c/ODRIX4/CRDIR.DAT"), "C:\\DATA2\\\r\n");
}

// Another input program holds a data folder (here another opening of its lock file): the
// start on that folder shows the notice and writes nothing, and the folder button keeps the
// folder it had when the chosen one is in use.
TEST_F(Program, ADataFolderInUseIsNeitherStartedOnNorChosen) {
  std::filesystem::create_directories(root_ + "/c/DATA2");
  const std::string notice = u8s(u8"expect-message \"このデータフォルダは他の入力プログラムが使用中です\\n");
  struct Case {
    const char* name;
    const char* locked;  // the folder another program holds
    std::string lines;
    int16_t result;
  } cases[] = {
      {"at the start", "c/ODRIX4DATA", notice + "C:\\\\ODRIX4DATA\\\\\"\nanswer OK\n", kSesFolderInUse},
      {"by the button", "c/DATA2",
       u8s(u8"window ヴェルタ４\nclick 40 447\nchoose-file C:\\DATA2\\ODRIX.WBD\n") + notice +
           "C:\\\\DATA2\\\\\"\nanswer OK\n",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_state();
    put("c/ODRIX4/ZELVO.LOG", "the log of the other program\r\n");
    const std::string lock = root_ + "/" + c.locked + "/ODRIX4.LCK";
    const int other = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    load(c.lines);
    {
      input_test::Watchdog dog(8000);
      EXPECT_EQ(ses_startup(1), c.result);
    }
    close(other);
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    EXPECT_STREQ(wfc_datadir(), "C:\\ODRIX4DATA\\");
    EXPECT_EQ(get("c/ODRIX4/CRDIR.DAT"), "C:\\ODRIX4DATA\\\r\n");
    EXPECT_FALSE(has("c/DATA2/ODRIX.WBD"));
    if (c.result != 0) {
      EXPECT_EQ(get("c/ODRIX4/ZELVO.LOG"), "the log of the other program\r\n");
    }
  }
}

TEST_F(Program, WithoutTheConfigurationTheProgramDoesNotStart) {
  std::filesystem::remove(root_ + "/windows/ODRIX4.INI");
  {
    input_test::Watchdog dog(8000);
    EXPECT_EQ(ses_startup(1), -1);
  }
  EXPECT_FALSE(fw_slot_open(0));
}

// Sparkles come from the generator: with one that always gives 1, a 1-pixel box at (1, 51) in
// colour 2. The splash runs on the test's clock, one second a look: the idle wake-ups advance
// it to the 10-second end by themselves, however slow the machine, and the pixels are read on
// the last look, after several sparkles and before the window closes.
int32_t g_splash_now = 0;
int g_splash_looks = 0;
bool g_sparkle_seen = false;
int32_t splash_clock() {
  if (++g_splash_looks == 10)
    g_sparkle_seen = input_test::pixel_is(0, 1, 51, 2) && input_test::pixel_is(0, 2, 52, 2) &&
                     input_test::pixel_is(0, 3, 53, 0);
  return g_splash_now + g_splash_looks;
}

TEST_F(Program, SparklesFollowTheGenerator) {
  ses_set_random([]() -> uint32_t { return 1; });
  g_splash_now = input_test::fake_now();
  g_splash_looks = 0;
  g_sparkle_seen = false;
  ses_set_clock(splash_clock);
  input_test::Watchdog dog(60000);
  EXPECT_EQ(ses_startup(1), 0);
  EXPECT_FALSE(dog.fired());
  EXPECT_TRUE(g_sparkle_seen);
  EXPECT_FALSE(fw_slot_open(0));
  ses_set_clock(input_test::fake_clock);
}

TEST_F(Program, AQuitRequestEndsTheSplashAndStaysPosted) {
  // Without a script the splash waits for a click; a quit request must end it, and the
  // program's own loop must still see the request afterwards.
  plat::post_quit(7);
  input_test::Watchdog dog(60000);
  EXPECT_EQ(ses_startup(1), 0);
  EXPECT_FALSE(dog.fired());
  EXPECT_FALSE(fw_slot_open(0));
  plat::Message m;
  ASSERT_TRUE(plat::peek_message(m, false));
  EXPECT_EQ(m.kind, plat::msg::quit);
  EXPECT_EQ(m.wp, 7u);
}

TEST_F(Program, OnlyAnExistingFolderBecomesTheInstallationPath) {
  std::filesystem::create_directories(root_ + "/d/INST2");
  const char* const args[] = {"", "7", "12", "C:\\NOPE", "D:\\INST2"};
  for (const char* a : args) ses_take_install_arg(a);
  EXPECT_EQ(get("windows/ODRIX4.INI"), "D:\\INST2\r\n");
}

TEST_F(Program, TitleAndPaths) {
  ASSERT_EQ(wfc_init(), 0);
  ASSERT_EQ(fw_open_window(0, 0, 0, 100, 100, 1, "Zoom Window"), 0);

  Wkibo w{};
  std::memset(w.name, 'x', sizeof w.name);  // a name without its terminating byte
  ses_state().current_project = 7;
  ses_set_title(&w);
  EXPECT_EQ(plat::window_title(fw_hwnd(0)), "ヴェルタ４ v1.60 物件   7: " + std::string(31, 'x'));
  EXPECT_STREQ(ses_bitmap_path("odrix.bmp"), "C:\\ODRIX4\\scr\\odrix.bmp");
  EXPECT_STREQ(ses_ws_path("jis_k"), "C:\\ODRIX4\\wsr\\jis_k.ws");
  EXPECT_STREQ(ses_wv_path("cg.wv"), "C:\\ODRIX4\\wvr\\cg.wv");
}

TEST_F(Program, ThePromptStandsInTheLowerLeftCell) {
  ASSERT_EQ(wfc_init(), 0);
  fw_init();
  ASSERT_EQ(fw_open_window(0, 0, 0, 616, 528, 0, "Zoom Window"), 0);
  ses_show_prompt("\x81\xa1");  // a filled square: every pixel of its cell is text or background
  int lit = 0, back = 0;
  for (int y = 16; y < 32; ++y)
    for (int x = 16; x < 32; ++x) {
      lit += input_test::pixel_is(0, x, y, 0);
      back += input_test::pixel_is(0, x, y, 1);
    }
  EXPECT_GT(lit, 0);
  EXPECT_GT(back, 0);
  EXPECT_EQ(lit + back, 256);
}

// A prompt too long for the plan goes on over the row below; a shorter prompt after it leaves
// nothing of it on either row (seen after a long text of the pile transfer): the cells it
// leaves show the plan's background. A plan drawn anew in between keeps what it drew.
TEST_F(Program, AShortPromptAfterAWrappedOneLeavesBothRowsBlankBesideIt) {
  ASSERT_EQ(wfc_init(), 0);
  fw_init();
  ASSERT_EQ(fw_open_window(0, 0, 0, 616, 528, 0, "Zoom Window"), 0);
  auto fill_plan = [](int16_t colour) {
    fw_select_slot(0);
    fw_set_colour(colour);
    fw_cell_box(0, 0, 80, 40);
  };
  fill_plan(pld_state().background);
  // Cells of the prompt's upper row (framework rows 16 to 31) or lower one (0 to 15), from
  // column 2 to the plan's edge (column 76): 1 where the colour is seen.
  auto seen = [](int y0, int colour) {
    std::string cells;
    for (int cell = 2; cell < 77; ++cell) {
      bool any = false;
      for (int y = y0; y < y0 + 16 && !any; ++y)
        for (int x = 8 * cell; x < 8 * cell + 8 && !any; ++x) any = input_test::pixel_is(0, x, y, colour);
      cells += any ? '1' : '0';
    }
    return cells;
  };
  constexpr int kPrompt = 1;  // the prompt's white, around its black text
  ses_show_prompt(std::string(100, 'H').c_str());  // 75 cells, then 25 on the row below
  EXPECT_EQ(seen(16, kPrompt), std::string(75, '1'));
  EXPECT_EQ(seen(0, kPrompt), std::string(25, '1') + std::string(50, '0'));
  ses_show_prompt("HH");
  EXPECT_EQ(seen(16, kPrompt), "11" + std::string(73, '0'));
  EXPECT_EQ(seen(0, kPrompt), std::string(75, '0'));
  EXPECT_EQ(seen(0, 0), std::string(75, '1'));  // black, the plan's background
  // A one-row prompt after a longer one-row prompt.
  ses_show_prompt("HHHH");
  ses_show_prompt("H");
  EXPECT_EQ(seen(16, kPrompt), "1" + std::string(74, '0'));
  // The plan drawn anew (here in red) after the long prompt: the next prompt blanks nothing.
  ses_show_prompt(std::string(100, 'H').c_str());
  fill_plan(10);
  ses_prompt_drawn_over();
  ses_show_prompt("HH");
  EXPECT_EQ(seen(16, 10), "00" + std::string(73, '1'));
  EXPECT_EQ(seen(0, 10), std::string(75, '1'));
}

// A prompt too long for one row goes on to the next after its last punctuation mark that
// the first row holds, not inside a word, when the rest fits the row below; else at its end.
// The foundation commands' hints break after their colon.
TEST_F(Program, AWrappedPromptBreaksAfterPunctuation) {
  ASSERT_EQ(wfc_init(), 0);
  fw_init();
  ASSERT_EQ(fw_open_window(0, 0, 0, 616, 528, 0, "Zoom Window"), 0);
  auto cells = [](int y0) {
    int n = 0;
    for (int cell = 2; cell < 77; ++cell) {
      bool any = false;
      for (int y = y0; y < y0 + 16 && !any; ++y)
        for (int x = 8 * cell; x < 8 * cell + 8 && !any; ++x) any = input_test::pixel_is(0, x, y, 1);
      n += any ? 1 : 0;
    }
    return n;
  };
  struct Case {
    std::string text;
    int upper, lower;  // cells of each row
  };
  std::string words;
  for (int i = 0; i < 30; ++i) words += "あ";
  words += "：";
  for (int i = 0; i < 19; ++i) words += "い";
  auto repeat = [](const char* c, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += c;
    return s;
  };
  std::vector<Case> cases = {
      {words, 62, 38},                     // after the colon, not after 74 bytes
      {std::string(100, 'H'), 75, 25},     // no break: the row's end
      {"H：" + std::string(97, 'H'), 75, 25},  // a colon too early to break at
      {repeat("あ", 14) + "：" + repeat("い", 24), 30, 48},  // a short head, the rest fits below
      {repeat("あ", 18) + "：" + repeat("い", 43), 74, 50},  // the rest would not fit below
  };
  for (int16_t command : {402, 403, 404, 406, 409}) {
    const std::string hint = scr_unplaced_hint(command);
    const size_t colon = hint.find("：") + std::strlen("：");
    cases.push_back({hint, static_cast<int>(colon), static_cast<int>(hint.size() - colon)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fw_select_slot(0);
    fw_set_colour(pld_state().background);
    fw_cell_box(0, 0, 80, 40);
    ses_prompt_drawn_over();
    ses_show_prompt(c.text.c_str());
    EXPECT_EQ(cells(16), c.upper);
    EXPECT_EQ(cells(0), c.lower);
  }
}

TEST_F(Program, AnErrorBoxCancelledEndsTheLoop) {
  load("answer Cancel\n");
  input_test::Watchdog dog(8000);
  ses_report_error("x");
  EXPECT_EQ(ses_state().running, ses_run::end);
}

TEST_F(Program, AnErrorBoxConfirmedEndsTheProcess) {
  EXPECT_EXIT(
      {
        load("answer OK\n");
        ses_report_error("x");
      },
      ::testing::ExitedWithCode(1), "");
}

}  // namespace
