// A footing list placed on a foundation column of a sample building through the input
// program's command, then the recognition and the calculation run by the input program's
// commands as its children: the list gathers the column's load, the spread footing is designed
// for that load and the added load, and the data check of the foundation step finds the column
// listed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "calculation/driver/testing/calc_building.h"
#include "common/tables/chkrsl.h"
#include "common/tables/ftftin.h"
#include "common/tables/kslist.h"
#include "common/tables/kw_kjc.h"
#include "common/tables/t_dkiso.h"
#include "common/tables/wl_sqar.h"
#include "input/lst_list.h"
#include "input/pld_view.h"
#include "input/scr_command.h"
#include "input/tests/sample_projects.h"
#include "input/tests/screen_test_support.h"
#include "input/wsq_settings.h"

namespace {

using calc_test::read_table;

constexpr uint8_t kFoundationColumn = sq_flag::column | sq_flag::foundation;
constexpr float kAddedLoad = 50.0f;  // kN

class FootingListRun : public input_test::ScreenTest {
 protected:
  void TearDown() override {
    unsetenv("VERTA_SCRIPT");
    lst_close();
    wsq_reset_state();
    ScreenTest::TearDown();
  }
  // Sample B in place of project 1 with the built recognition and calculation programs in the
  // installation folder, its model open.
  void install_sample() {
    ses_free_model();
    wfc_close_all();
    std::filesystem::remove_all(root_ + "/" + kProject);
    put("zmast/FTPMAS.DAT", "");
    put("zmast/FTPMAS2.DAT", "");
    ASSERT_TRUE(sample_projects::install("sample_b", root_ + "/" + kProject, root_ + "/zmast"));
    std::filesystem::copy_file(YUSK4_PATH, root_ + "/c/ODRIX4/YUSK4.EXE", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(VORN4_PATH, root_ + "/c/ODRIX4/VORN4.exe", std::filesystem::copy_options::overwrite_existing);
    open_model();
  }
  void open_model() {
    ASSERT_EQ(ses_open_model(), 0);
    scr_reset_views();
  }
  // Runs command n, which starts child programs; no box may stop it.
  static void run(int16_t n) {
    verta_test::answer_boxes_with({"Enter"});
    {
      input_test::Watchdog dog(600000);
      scr_dispatch_command(n);
    }
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
    EXPECT_TRUE(verta_test::boxes_seen().empty()) << verta_test::boxes_seen()[0].text;
    verta_test::boxes_seen().clear();
  }
};

TEST_F(FootingListRun, APlacedListCarriesItsColumnsLoadIntoTheFootingDesign) {
  install_sample();
  // The recognition gives the foundation columns their settings records.
  run(51);
  ASSERT_NE(ses_model().cells, nullptr);
  const std::vector<WlSqar> settings = read_table<WlSqar>(F_WL_SQAR);
  int32_t record = -1;
  int16_t item = -1;
  for (size_t r = 0; r < settings.size() && record < 0; ++r)
    for (int i = 0; i < std::min<int>(settings[r].count, kWlSqarItems) && record < 0; ++i)
      if (settings[r].item[i].kind == kFoundationColumn) record = static_cast<int32_t>(r), item = static_cast<int16_t>(i);
  ASSERT_GE(record, 0) << "the sample has no foundation column";
  const WlSqarItem& column = settings[static_cast<size_t>(record)].item[item];
  const int16_t entry = static_cast<int16_t>(column.col_load + 1);
  const int16_t cell[3] = {column.x, column.y, column.level};

  // List 1: a spread footing on footing list 1, without weight of its own, so that its design
  // load is the gathered load alone.
  KslistRecord list{};
  std::memcpy(list.name, "F1", 2);
  list.centre_position = 9999999;
  list.footing_list = 1;
  list.footing_kind = 1;
  list.added_load = kAddedLoad;
  ASSERT_GT(wfc_writ(F_KSLIST, 0, 1, &list), -1);
  FtftinRecord footing{};
  std::memcpy(footing.name, "FT1", 3);
  footing.pressure_factor = 1.0f;
  footing.bar_centre = 10.0f;
  footing.cover = 0.07f;
  footing.length_x = footing.length_y = 2.0f;
  footing.depth = 0.5f;
  footing.projection = 0.8f;
  footing.concrete = footing.bar_master = 1;
  footing.bar_size = 13;
  footing.bar_count = 10;
  ASSERT_GT(wfc_writ(F_FTFTIN, 0, 1, &footing), -1);

  // Command 404 with list 1 chosen in its list window, on the column.
  scr_dispatch_command(404);
  ASSERT_EQ(wsq_state().command, 404);
  scr_edit_mode().current_value = 1;
  wsq_edit_item(1, record, item, cell);
  KslistRecord placed{};
  ASSERT_GT(wfc_read(F_KSLIST, 0, 1, &placed), -1);
  EXPECT_EQ(placed.member_count, 1);
  EXPECT_EQ(placed.members[0], entry);
  EXPECT_EQ(placed.shares[0], 100.0f);

  // The recognition again (it renumbers the column loads), then the loads and the foundation
  // step: steps 1 to 8 unticked, step 10 ticked.
  run(51);
  std::string child = "timeout 60000\nwindow Computation\nexpect-checked #1001 1\n";
  for (int box = 1002; box <= 1009; ++box) child += "ctl-click #" + std::to_string(box) + "\n";
  child += "expect-checked #1011 1\nctl-click #1\n";  // the foundation list is new: 基礎 ticked
  setenv("VERTA_SCRIPT", put("vorn4.script", child).c_str(), 1);
  run(53);
  unsetenv("VERTA_SCRIPT");

  const std::vector<KslistRecord> lists = read_table<KslistRecord>(F_KSLIST);
  ASSERT_EQ(lists.size(), 1u);
  ASSERT_EQ(lists[0].member_count, 1);
  const int16_t now = lists[0].members[0];  // the column's load number + 1 of this run
  const std::vector<KwKjc> loads = read_table<KwKjc>(F_KW_KJC);
  ASSERT_GE(now, 1);
  ASSERT_LE(static_cast<size_t>(now), loads.size());
  const float n_t = loads[static_cast<size_t>(now - 1)].N_T;
  EXPECT_GT(n_t, 0.0f);
  EXPECT_NEAR(lists[0].n_long_sum, n_t + kAddedLoad, 1e-3);
  const std::vector<TDkisoRecord> designs = read_table<TDkisoRecord>(F_T_DKISO);
  ASSERT_EQ(designs.size(), 1u);
  EXPECT_EQ(designs[0].list, 1);
  EXPECT_NEAR(designs[0].n_w[0], n_t + kAddedLoad, 1e-2);
  EXPECT_NEAR(designs[0].n_w[1], n_t + kAddedLoad, 1e-2);

  // The foundation step's data check reports the foundation columns no list names, and not
  // this one.
  const std::string mine = plat::sformat("部材No.%03d", now);
  int unlisted = 0, named = 0;
  for (const ChkrslRecord& c : read_table<ChkrslRecord>(F_CHKRSL)) {
    if (c.code != 75) continue;
    ++unlisted;
    const std::string where(c.location, strnlen(c.location, sizeof c.location));
    named += where.find("部材No.") != std::string::npos;
    EXPECT_EQ(where.find(mine), std::string::npos) << "the listed column is reported";
  }
  EXPECT_GT(unlisted, 0) << "the check did not run";
  EXPECT_EQ(named, unlisted) << "a report without its member number";
}

}  // namespace
