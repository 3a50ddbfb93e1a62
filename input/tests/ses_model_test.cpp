#include "input/ses_model.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/framework/fw_memory.h"
#include "common/platform/text.h"
#include "common/tables/cski.h"
#include "common/tables/jis_k.h"
#include "common/storage/wfc_internal.h"
#include "common/tables/webase.h"
#include "input/tests/input_test_support.h"

using input_test::header_count;
using input_test::record_at;
using input_test::u8s;

namespace {

class Model : public input_test::InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    start_database();
    ASSERT_EQ(fw_open_window(0, 0, 0, 616, 528, 1, "Zoom Window"), 0);
  }
  // Opens the model with dialog 120 answered by the script lines (none for an existing
  // project).
  int16_t open(const std::string& dialog_lines = "") {
    if (!dialog_lines.empty()) load(u8s(u8"window 初期データ\n") + dialog_lines);
    input_test::Watchdog dog(8000);
    return ses_open_model();
  }
  static std::string fill(const char* name, const char* a, const char* b, const char* c, const char* x,
                          const char* y) {
    return std::string("ctl-set #1000 ") + name + "\nctl-set #1086 " + a + "\nctl-set #1087 " + b +
           "\nctl-set #1088 " + c + "\nctl-set #1089 " + x + "\nctl-set #1090 " + y +
           u8s(u8"\nctl-click 決定\n") + input_test::end_new_editors();
  }
  IdSeg& cell(int x, int y, int lv) { return ses_model().cells[ses_cell_index(x, y, lv)]; }
  // The form definitions of the source tree in the installation, in Shift-JIS as laid out.
  void install_forms() {
    for (const auto& e : std::filesystem::directory_iterator(std::string(VERTA_SOURCE_DIR) + "/install/wsr")) {
      if (e.path().extension() != ".ws") continue;
      std::ifstream in(e.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      put("c/ODRIX4/wsr/" + e.path().filename().string(), plat::utf8_to_cp932(bytes.str()));
    }
  }
};

// The settings tables the programs read whatever the user opened, one record each.
constexpr const char* kSettings[] = {"JIS_K", "GR_PRS", "SNOWS", "SL_GO", "OUR_K", "GHAN",
                                     "GDXY",  "CDK",    "CSKI",  "HOSF",  "FTKYOPI", "KST"};

TEST(CellKind, ByTheParitiesOfTheIndices) {
  EXPECT_EQ(ses_cell_kind(0, 0), cell_kind::panel);
  EXPECT_EQ(ses_cell_kind(1, 0), cell_kind::segment);
  EXPECT_EQ(ses_cell_kind(0, 1), cell_kind::segment);
  EXPECT_EQ(ses_cell_kind(1, 1), cell_kind::node);
  EXPECT_EQ(ses_cell_kind(4, 7), cell_kind::segment);
}

// The smallest building: one storey, one span each way.
TEST_F(Model, NewProjectOfOneStoreyAndOneSpan) {
  ASSERT_EQ(open(fill(reinterpret_cast<const char*>(u8"ビル"), "1", "0", "0", "1", "1")), 0);
  const SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  EXPECT_EQ(r.nx, 2);
  EXPECT_EQ(r.ny, 2);
  EXPECT_EQ(r.levels, 2);
  EXPECT_EQ(r.above, 1);
  EXPECT_EQ(r.cells_x, 5);
  EXPECT_EQ(r.cells_y, 5);
  EXPECT_EQ(r.cell_levels, 2);
  EXPECT_EQ(r.cell_count, 50);
  EXPECT_EQ(r.node_count, 8);
  EXPECT_EQ(r.segment_count, 8);
  EXPECT_EQ(r.panel_count, 2);
  EXPECT_EQ(r.name_count, 6);
  EXPECT_GT(r.data_version, 1.581f);

  EXPECT_EQ(cell(2, 1, 0).kind, cell_kind::segment);
  EXPECT_EQ(cell(2, 1, 0).record, 0);
  EXPECT_EQ(cell(2, 3, 0).record, 1);
  EXPECT_EQ(cell(1, 2, 0).record, 2);
  EXPECT_EQ(cell(2, 1, 1).record, 4);  // one running number across the levels
  EXPECT_EQ(cell(2, 2, 1).kind, cell_kind::panel);
  EXPECT_EQ(cell(2, 2, 1).record, 1);
  // Margin cells carry name records.
  EXPECT_EQ(cell(1, 0, 0).record, 0);
  EXPECT_EQ(cell(3, 0, 0).record, 1);
  EXPECT_EQ(cell(0, 1, 0).record, 2);
  EXPECT_EQ(cell(0, 0, 0).record, 4);
  EXPECT_EQ(cell(0, 0, 1).record, 5);
  EXPECT_EQ(cell(4, 1, 0).record, 0);  // a margin segment keeps 0

  EXPECT_EQ(cell(1, 1, 0).flags, node_flag::state_x);
  EXPECT_EQ(cell(3, 3, 1).flags, node_flag::state_x);
  const WSeg& s = m.segments[0];
  EXPECT_EQ(s.mlwll, 1);
  EXPECT_EQ(s.mlgir, 1);
  EXPECT_EQ(s.mhiwll, 1);
  EXPECT_EQ(s.wall_column, 3);
  EXPECT_EQ(s.slab_bar, 0);
  for (int i = 0; i < r.segment_count; ++i) EXPECT_EQ(m.segments[i].wall_column, 3) << i;

  const SesState& st = ses_state();
  EXPECT_EQ(st.view_kind, ses_view::plan);
  EXPECT_EQ(st.current_level, 1);
  EXPECT_EQ(st.current_x_line, 1);
  EXPECT_EQ(st.current_y_line, 1);
  EXPECT_EQ(plat::window_title(fw_hwnd(0)), "ヴェルタ４ v1.60 物件   1: ビル");

  // The project and output scale records were written at once; the grid goes with the save.
  ses_save_model();
  wfc_close_all();
  const Wkibo w = record_at<Wkibo>(table("WKIBO"), 0);
  EXPECT_STREQ(w.name, "ビル");
  EXPECT_EQ(w.spans_x, 1);
  EXPECT_EQ(w.unit_flag, 1);
  const std::string webase = table("WEBASE");
  ASSERT_EQ(header_count(webase), 1);
  const Webase e = record_at<Webase>(webase, 0);
  EXPECT_STREQ(e.name, "ビル");
  EXPECT_STREQ(e.project_name, "ビル");  // the report's own name, shown until the output scale form sets it
  EXPECT_EQ(e.above, 1);
  EXPECT_EQ(e.spans_y, 1);
  const std::string rcnt = table("RCNT");
  ASSERT_EQ(header_count(rcnt), 1);
  const Rcnt saved = record_at<Rcnt>(rcnt, 0);
  EXPECT_EQ(saved.cell_count, 50);
  EXPECT_EQ(saved.data_version, kSesDataVersion);
  EXPECT_EQ(header_count(table("IDSEG")), 50);
  EXPECT_EQ(header_count(table("W_SEG2")), 8);
  EXPECT_EQ(header_count(table("A_SEG")), 6);
  EXPECT_EQ(record_at<IdSeg>(table("IDSEG"), 0 + 5 * (0 + 5 * 1)).record, 5);
  EXPECT_EQ(record_at<WSeg>(table("W_SEG"), 0).wall_column, 3);
  EXPECT_EQ(header_count(table("CCPM")), 1);
  EXPECT_EQ(get("c/ODRIX4DATA/WBUK.DAT"), "1");
}

// A new project holds in every settings table the record its form would start with; an older
// project gets it when it is opened, and a record the user entered is never replaced.
TEST_F(Model, SettingsTablesStartWithTheirFormsDefaults) {
  install_forms();
  ASSERT_EQ(open(fill("S", "2", "0", "0", "1", "1")), 0);
  ses_save_model();
  ses_free_model();
  wfc_close_all();
  for (const char* t : kSettings) EXPECT_EQ(header_count(table(t)), 1) << t;
  Cski c = record_at<Cski>(table("CSKI"), 0);
  EXPECT_FLOAT_EQ(c.shear_factor[0][0], 1.5f);
  EXPECT_FLOAT_EQ(c.shear_factor[0][1], 1.5f);
  const JisK j = record_at<JisK>(table("JIS_K"), 0);
  EXPECT_FLOAT_EQ(j.soil_tc, 0.6f);
  EXPECT_FLOAT_EQ(j.zone_z, 1.0f);
  EXPECT_EQ(j.terrain, 3);

  // An older project: CSKI without a record gets the default, a JIS_K the user entered stays.
  wfc_del(F_CSKI);
  JisK entered = j;
  entered.soil_tc = 0.4f;
  wfc_writ(F_JIS_K, 0, 1, &entered);
  wfc_close_all();
  ASSERT_EQ(open(), 0);
  ses_free_model();
  wfc_close_all();
  ASSERT_EQ(header_count(table("CSKI")), 1);
  EXPECT_FLOAT_EQ(record_at<Cski>(table("CSKI"), 0).shear_factor[0][1], 1.5f);
  EXPECT_FLOAT_EQ(record_at<JisK>(table("JIS_K"), 0).soil_tc, 0.4f);

  c.shear_factor[0][0] = c.shear_factor[0][1] = 2.0f;
  wfc_writ(F_CSKI, 0, 1, &c);
  wfc_close_all();
  ASSERT_EQ(open(), 0);
  ses_free_model();
  wfc_close_all();
  EXPECT_FLOAT_EQ(record_at<Cski>(table("CSKI"), 0).shear_factor[0][0], 2.0f);
}

// Without the installation's form definitions nothing is made up: the tables stay empty.
TEST_F(Model, SettingsTablesStayEmptyWithoutTheFormDefinitions) {
  ASSERT_EQ(open(fill("S", "1", "0", "0", "1", "1")), 0);
  ses_free_model();
  wfc_close_all();
  for (const char* t : kSettings) EXPECT_LE(header_count(table(t)), 0) << t;
}

// Every node, segment and panel of a larger grid has its own record, all of them used.
TEST_F(Model, NumberingGivesEveryMemberItsOwnRecord) {
  ASSERT_EQ(open(fill("X", "3", "1", "2", "4", "2")), 0);
  const Rcnt& r = ses_model().rcnt;
  EXPECT_EQ(r.levels, 7);
  EXPECT_EQ(r.cells_x, 11);
  std::set<int> seen[5];
  for (int lv = 0; lv < r.levels; ++lv)
    for (int y = 1; y <= r.cells_y - 2; ++y)
      for (int x = 1; x <= r.cells_x - 2; ++x) {
        const IdSeg& c = cell(x, y, lv);
        ASSERT_EQ(c.kind, ses_cell_kind(x, y));
        const bool inner_panel = c.kind != cell_kind::panel || (x >= 2 && x <= r.cells_x - 3 && y >= 2 && y <= r.cells_y - 3);
        if (inner_panel) {
          EXPECT_TRUE(seen[c.kind].insert(c.record).second) << x << "," << y << "," << lv;
        }
      }
  auto whole = [](const std::set<int>& s, int n) {
    return static_cast<int>(s.size()) == n && *s.begin() == 0 && *s.rbegin() == n - 1;
  };
  EXPECT_TRUE(whole(seen[cell_kind::node], r.node_count));
  EXPECT_TRUE(whole(seen[cell_kind::segment], r.segment_count));
  EXPECT_TRUE(whole(seen[cell_kind::panel], r.panel_count));
  EXPECT_EQ(cell(9, 0, 0).record, 4);   // X line 4
  EXPECT_EQ(cell(0, 5, 0).record, 7);   // Y line 2
  EXPECT_EQ(cell(0, 0, 6).record, 14);  // the top level
}

TEST_F(Model, TheProjectNameIsCutTo30BytesWithoutSplittingACharacter) {
  struct Case {
    std::string typed, kept;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456", "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"},
      {"A" + u8s(u8"あいうえおかきくけこさしすせそた"), "Aあいうえおかきくけこさしすせ"},  // 29 bytes: the next character would cross 30
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kept);
    ses_free_model();
    wfc_del(F_WKIBO);
    ASSERT_EQ(open(fill(("\"" + c.typed + "\"").c_str(), "1", "0", "0", "1", "1")), 0);
    EXPECT_EQ(std::string(ses_model().project.name), c.kept);
  }
}

TEST_F(Model, ADialogLeftWithoutANameGivesMinus2) {
  EXPECT_EQ(open(u8s(u8"ctl-click キャンセル\n")), -2);
  EXPECT_EQ(ses_model().cells, nullptr);
  wfc_close_all();
  EXPECT_EQ(header_count(table("WKIBO")), 0);
}

// An existing project: the records are read as stored, the plan tables up to RCNT's counts.
TEST_F(Model, ExistingProjectIsReadAsFarAsItsTablesGo) {
  Wkibo w{};
  std::strcpy(w.name, "OLD");
  Rcnt r{};
  r.nx = r.ny = 2;
  r.levels = 2;
  ses_grid_counts(r);
  r.height = 3000;
  Ccpm status{};
  status.done_bits = 0x5;
  IdSeg cells[3]{};
  cells[1].flags = 0x77;
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &w), 0);
  ASSERT_GE(wfc_writ(F_RCNT, 0, 1, &r), 0);
  ASSERT_GE(wfc_writ(F_CCPM, 0, 1, &status), 0);
  ASSERT_GE(wfc_writ(F_IDSEG, 0, 3, cells), 0);
  input_test::fill_plan_tables(r);
  wfc_close_all();

  ASSERT_EQ(open(), 0);
  const SesModel& m = ses_model();
  EXPECT_EQ(m.rcnt.height, 3000);
  EXPECT_EQ(m.rcnt.data_version, kSesDataVersion);
  EXPECT_EQ(m.status.done_bits, 0x5u);
  EXPECT_EQ(m.cells[1].flags, 0x77u);
  EXPECT_EQ(m.cells[2].flags, 0u);
  EXPECT_EQ(m.cells[49].kind, 0);  // not numbered: an existing grid is taken as stored
  EXPECT_NE(m.names, nullptr);
  EXPECT_EQ(ses_state().current_level, 1);
}

// Counts in the files never decide how much is read into the arrays; a plan table whose
// records are of another size than its layout's (another release's, or damaged) keeps the
// project from being opened: a notice names the table and the project, nothing is read or
// written, and the file stays as it was.
TEST_F(Model, DamagedCountsAreNotTrustedAndAnotherRecordSizeIsRefused) {
  Wkibo w{};
  std::memset(w.name, 'N', sizeof w.name);  // no terminating byte in the file
  Rcnt r{};
  r.nx = r.ny = 2;
  r.levels = 1;
  r.cell_count = 3;         // far fewer than the 25 cells of the grid
  r.segment_count = 2;      // fewer than the 4 segments (the tables hold what it counts)
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &w), 0);
  ASSERT_GE(wfc_writ(F_RCNT, 0, 1, &r), 0);
  input_test::fill_plan_tables(r);
  wfc_close_all();

  ASSERT_EQ(open(), 0);
  const SesModel& m = ses_model();
  EXPECT_EQ(m.rcnt.cell_count, 25);
  EXPECT_EQ(m.rcnt.segment_count, 4);
  EXPECT_EQ(std::string(m.project.name).size(), 30u);
  ses_free_model();
  wfc_close_all();

  // P_SEG written with records twice the layout's size.
  std::string big;
  for (int rec = 0; rec < 4; ++rec) big += std::string(sizeof(PSeg), static_cast<char>('A' + rec)) + std::string(sizeof(PSeg), 'z');
  TableHeader h{};
  std::strcpy(h.name, "P_SEG");
  h.rsize = 2 * sizeof(PSeg);
  h.rcount = 4;
  h.offset = 40;
  h.flags = 3;
  const std::string file = std::string(reinterpret_cast<char*>(&h), sizeof h) + big;
  put(std::string(kProject) + "P_SEG.DAT", file);
  wfc_select(1);
  load(u8s(u8"wait ！！！\nexpect-message \"P_SEG のデータが壊れています\\n") + wfc_project_dir(1) +
       "\"\nanswer OK\n");
  EXPECT_EQ(open(), -3);
  EXPECT_EQ(ses_model().nodes, nullptr);
  wfc_close_all();
  EXPECT_EQ(table("P_SEG"), file);
}

TEST_F(Model, SavingStopsAtTheFirstArrayNotAllocated) {
  SesModel& m = ses_model();
  m.rcnt.nx = m.rcnt.ny = 2;
  m.rcnt.levels = 2;
  ses_grid_counts(m.rcnt);
  m.cells = static_cast<IdSeg*>(iimalloc(50 * sizeof(IdSeg)));
  m.segments = static_cast<WSeg*>(iimalloc(8 * sizeof(WSeg)));
  ses_save_model();
  wfc_close_all();
  EXPECT_EQ(header_count(table("IDSEG")), 50);
  EXPECT_LT(header_count(table("W_SEG")), 1);
  EXPECT_LT(header_count(table("RCNT")), 1);
  EXPECT_LT(header_count(table("CCPM")), 1);
  ses_free_model();  // a partial model frees cleanly
  EXPECT_EQ(m.cells, nullptr);
  EXPECT_EQ(m.segments, nullptr);
}

// A grid that cannot be allocated: the error box; Cancel ends the open with -1 and the loop.
TEST_F(Model, AnArrayThatCannotBeHadIsReported) {
  Wkibo w{};
  Rcnt r{};  // no lines at all
  ASSERT_GE(wfc_writ(F_WKIBO, 0, 1, &w), 0);
  ASSERT_GE(wfc_writ(F_RCNT, 0, 1, &r), 0);
  wfc_close_all();
  load("answer Cancel\n");
  EXPECT_EQ(open(), -1);
  EXPECT_EQ(ses_state().running, ses_run::end);
  ses_free_model();
}

}  // namespace
