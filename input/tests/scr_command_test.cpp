// The command dispatcher: the edit mode of every placement command, the grid and coordinate
// tools and their views, the forms, the plan window's press and release protocol, and the
// commands that run programs, save or show files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/storage/sav_copy.h"
#include "common/tables/ghan.h"
#include "common/tables/webase.h"
#include "common/tables/wl_sqar.h"
#include "input/crd_tools.h"
#include "input/grd_grid.h"
#include "input/ins_inspector.h"
#include "input/lst_list.h"
#include "input/mbt_tools.h"
#include "input/mdr_draw.h"
#include "input/plt_tools.h"
#include "input/slb_tools.h"
#include "input/sty_editors.h"
#include "input/tests/plan_test_support.h"
#include "input/tests/screen_test_support.h"
#include "input/wsq_settings.h"

using input_test::record_at;
using input_test::u8s;
using verta_test::answer_boxes_with;
using verta_test::boxes_seen;

namespace {

// A form that the user ends at once without a change (the installation of these tests holds
// no screen or panel definitions; the panels open nothing either).
int16_t unchanged_form(int16_t, const char*, void*, int32_t) { return 0; }

std::vector<uint32_t> plan_pixels() { return plat::window_surface(fw_hwnd(0))->pixels; }

// Whether act, run on a blank prompt line, leaves it as said would: the plan's pixels compared
// with the text drawn on it afresh.
template <typename Act>
void expect_act_says(Act act, const std::string& said) {
  ses_show_prompt("");
  const std::vector<uint32_t> blank = plan_pixels();
  act();
  const std::vector<uint32_t> after = plan_pixels();
  EXPECT_NE(after, blank) << "nothing on the prompt line";
  ses_show_prompt(said.c_str());
  EXPECT_EQ(plan_pixels(), after);
}

class Command : public input_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    open_project(2);
    answer_boxes_with({"Enter"});
    scr_test_hooks().open_form = unchanged_form;
    scr_test_hooks().open_panel = [](const char*) -> int16_t { return 0; };
  }
  // The storey and span table editors and the loops of the merge and area commands are
  // modal: each is ended the way it ends.
  void end_editor_of(int16_t command) {
    if (command == 2 || command == 13 || command == 14 || command == 91)
      load("window \"STORY LENGTH\"\nclick 8 8 right\n");
    else if (command == 3)
      load("window \"SPAN LENGTH\"\nclick 8 8 right\n");
    else if (command == 1002 || command == 1003)  // the merge loops end on Escape
      load("key Escape\n");
    else if (command == 1012)  // the area loop ends on a right press outside the plan
      load("window \"Menu Window\"\nclick 5 5 right\n");
    else if (command == 504)  // the fixture's cells all name record 0: the optimisation says it compacted
      load("key Enter\n");
  }
  // Whether command, run on a blank prompt line, leaves it as said would: the plan's pixels
  // compared with the text drawn on it afresh.
  void expect_said(int16_t command, const std::string& said) {
    expect_act_says([command] { scr_dispatch_command(command); }, said);
  }
  // A program started without being waited for (start), program standing in for it: once it
  // has ended, tell says so on the prompt line, as told, and only once.
  void expect_end_told(int16_t (*start)(const char*), bool (*tell)(), const char* program, const char* told) {
    auto plan = [] { return plat::window_surface(fw_hwnd(0))->pixels; };
    ses_show_prompt("");
    const std::vector<uint32_t> before = plan();
    ASSERT_EQ(start(program), 0);
    bool said = false;
    for (int i = 0; i < 100000 && !said; ++i) {
      said = tell();
      if (!said) usleep(100);
    }
    ASSERT_TRUE(said);
    const std::vector<uint32_t> after = plan();
    EXPECT_NE(after, before);
    EXPECT_FALSE(tell());
    ses_show_prompt("");
    ses_show_prompt(told);
    EXPECT_EQ(plan(), after);
  }
  std::vector<std::string> box_texts() {
    std::vector<std::string> t;
    for (const verta_test::BoxSeen& b : boxes_seen()) t.push_back(b.text);
    return t;
  }
  // A list record saved as 5, edited to 1 and saved on a disk full from the full_from-th write
  // of the save: one box, whose text begins with said; the file as before the save; the edit
  // read back as made; and the next save, the disk taking writes again, writes it.
  void save_failing_from(int64_t full_from, const std::string& said) {
    const std::string file = std::string(kProject) + "BOX_INP.DAT";
    std::vector<uint8_t> rec(static_cast<size_t>(wfc_rsize(F_BOX_INP)), 5);
    wfc_writ(F_BOX_INP, 0, 1, rec.data());
    scr_dispatch_command(502);
    const std::string before = get(file);
    ASSERT_EQ(before.size(), 40 + rec.size());
    ASSERT_EQ(before.back(), 5);
    boxes_seen().clear();
    rec.assign(rec.size(), 1);
    wfc_writ(F_BOX_INP, 0, 1, rec.data());
    plat::fault_set(plat::FaultKind::full, full_from);
    scr_dispatch_command(502);
    EXPECT_GT(plat::fault_failed(), 0) << "no write was failed";
    plat::fault_set(plat::FaultKind::none, 0);
    const std::vector<std::string> texts = box_texts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(said, 0), 0u) << texts[0];
    EXPECT_EQ(get(file), before);
    std::vector<uint8_t> back(rec.size());
    wfc_read(F_BOX_INP, 0, 1, back.data());
    EXPECT_EQ(back, rec);
    scr_dispatch_command(502);
    EXPECT_EQ(get(file), before.substr(0, 40) + std::string(rec.size(), '\1'));
  }
};

constexpr uint32_t kKept = 77;  // required bits before the command: rows with a dash keep them

struct Row {
  int16_t command, mode, pick, hit;
  uint32_t member_bit, required;
  int16_t word, word2;
  ScrCellSetter setter;
  ScrMemberDraw draw;
  ScrOverlay overlay;
  ScrPressTool press;
};

TEST_F(Command, EveryPlacementCommandSetsItsRow) {
  const Row rows[] = {
      {21, 20, 2, 4, 1, 0, 0, 0, nullptr, mdr_draw_walls, nullptr, nullptr},
      {22, 21, 2, 4, 2, 1, 1, 1, nullptr, mdr_draw_openings, nullptr, nullptr},
      {23, 22, 4, 8, 1, kKept, 0, 0, slb_slab_tool, mdr_draw_slabs, nullptr, nullptr},
      {24, 23, 2, 2, 4, 0, 2, 2, nullptr, mdr_draw_beams, nullptr, nullptr},
      {25, 33, 2, 2, 8, 5, 0, 0, mbt_cantilever_slab_tool, mdr_draw_cantilever_slabs, mbt_draw_cantilever_slabs,
       nullptr},
      {26, 25, 4, 8, 2, kKept, 0, 0, slb_small_beam_tool, mdr_draw_small_beams, nullptr, nullptr},
      {27, 32, 1, 1, 1, 0, 0, 0, mbt_cantilever_beam_tool, mdr_draw_cantilever_beams, mbt_draw_cantilever_beams,
       nullptr},
      {28, 31, 1, 1, 0, 0, 0, 0, mbt_node_state_tool, nullptr, mbt_draw_node_state, nullptr},
      {29, 35, 1, 1, 16, 1, 0, 0, nullptr, nullptr, nullptr, nullptr},
      {30, 35, 1, 1, 32, 1, 1, 1, nullptr, nullptr, nullptr, nullptr},
      {31, 26, 2, 2, 16, 0, 3, 3, nullptr, nullptr, nullptr, mbt_special_load_tool},
      {32, 26, 2, 2, 32, 0, 4, 4, nullptr, nullptr, nullptr, mbt_special_load_tool},
      {33, 26, 2, 2, 64, 0, 5, 5, nullptr, nullptr, nullptr, mbt_special_load_tool},
      {34, 26, 2, 2, 128, 0, 6, 6, nullptr, nullptr, nullptr, mbt_special_load_tool},
      {35, 22, 4, 8, 1, kKept, 0, 0, slb_forced_slab_tool, mdr_draw_slabs, nullptr, nullptr},
      {36, 25, 4, 8, 8, kKept, 0, 0, slb_beta_tool, nullptr, nullptr, nullptr},
      {37, 30, 2, 2, 0, 0, 12, 12, nullptr, mdr_flash_wall_face, nullptr, nullptr},
      {38, 33, 2, 4, 0, 1, 14, 14, wsq_wall_column_tool, mdr_flash_wall_face, wsq_draw_column_fixity, nullptr},
      {224, 58, 2, 2, 0, 5, 10, 10, nullptr, mdr_flash_wall_face, nullptr, nullptr},
      {225, 60, 2, 2, 0, 5, 11, 11, nullptr, mdr_flash_wall_face, nullptr, nullptr},
      {407, 90, 4, 8, 16, kKept, 0, 0, slb_lower_slab_tool, mdr_draw_lower_slabs, nullptr, nullptr},
      {408, 91, 2, 2, 1024, 5, 0, 0, mbt_lower_cantilever_slab_tool, mdr_draw_lower_cantilever_slabs,
       mbt_draw_lower_cantilever_slabs, nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.command);
    ScrEditMode& e = scr_edit_mode();
    e = ScrEditMode{};
    e.required_bits = kKept;
    e.member_draw = mdr_draw_beams;  // every row sets its own
    e.cell_setter = slb_slab_tool;
    boxes_seen().clear();
    scr_dispatch_command(r.command);
    EXPECT_EQ(e.current_value, 1);
    EXPECT_EQ(e.mode_code, r.mode);
    EXPECT_EQ(e.pick_kind, r.pick);
    EXPECT_EQ(e.hit_kind, r.hit);
    EXPECT_EQ(e.member_bit, r.member_bit);
    EXPECT_EQ(e.required_bits, r.required);
    EXPECT_EQ(e.value_word, r.word);
    EXPECT_EQ(e.value_word2, r.word2);
    EXPECT_EQ(e.cell_setter, r.setter);
    EXPECT_EQ(e.member_draw, r.draw);
    EXPECT_EQ(e.overlay, r.overlay);
    EXPECT_EQ(e.press_tool, r.press);
    EXPECT_EQ(e.release_tool, nullptr);
    // Only command 38 shows its notice first.
    EXPECT_EQ(boxes_seen().size(), r.command == 38 ? 1u : 0u);
  }
  EXPECT_EQ(crd_set_tool_variant(0), 0);
}

TEST_F(Command, TheWallColumnCommandWarnsFirst) {
  scr_dispatch_command(38);
  ASSERT_EQ(box_texts().size(), 1u);
  EXPECT_EQ(box_texts()[0],
            "この機能は開口包括によって削除出来ない部分の壁柱を半強制的に削除するもので、\nそれ以外の場合は必ず"
            "\"有効\"と設定して下さい。トラブルの原因になります");
}

TEST_F(Command, FrameOnlyAndPlanOnlyToolsRefuseInTheOtherView) {
  ScrEditMode& e = scr_edit_mode();
  ASSERT_EQ(ses_state().view_kind, ses_view::plan);
  scr_dispatch_command(902);
  EXPECT_EQ(box_texts(), std::vector<std::string>{"軸図のみです"});
  EXPECT_EQ(e.current_value, 0);
  EXPECT_EQ(e.press_tool, nullptr);
  EXPECT_EQ(e.pick_kind, 0);

  ses_state().view_kind = ses_view::frame_x;
  for (int16_t cmd : {1007, 1008, 1009}) {
    SCOPED_TRACE(cmd);
    e = ScrEditMode{};
    fw_select_slot(0);
    fw_set_colour(5);
    fw_fill_box(0, 0, 616, 528);
    scr_dispatch_command(cmd);
    EXPECT_EQ(e.press_tool, nullptr);
    EXPECT_EQ(e.current_value, 0);
    // The prompt line in colour 0 on 1 at cell (2, 31) of the plan window.
    bool prompt = false;
    for (int y = 16; y < 32; ++y)
      for (int x = 16; x < 32; ++x) prompt = prompt || input_test::pixel_is(0, x, y, 1);
    EXPECT_TRUE(prompt);
  }
  EXPECT_EQ(box_texts().size(), 1u);  // the prompt is no box

  e = ScrEditMode{};
  scr_dispatch_command(902);
  EXPECT_EQ(e.press_tool, grd_copy_floor_tool);
  EXPECT_EQ(e.pick_kind, 2);
  EXPECT_EQ(e.mode_code, 78);
  EXPECT_EQ(e.current_value, 1);
}

TEST_F(Command, GridAndCoordinateToolsInstallTheirTools) {
  struct Tool {
    int16_t command, mode, pick;
    ScrPressTool press;
    ScrReleaseTool release;
    ScrOverlay overlay;
  };
  const Tool tools[] = {
      {901, 77, 2, nullptr, grd_floor_line_tool, nullptr},
      {1001, 65, 1, nullptr, crd_move_node_tool, plt_mark_moved_nodes},
      {1004, 70, 2, nullptr, crd_restore_lines_tool, nullptr},
      {1005, 71, 2, nullptr, crd_move_by_distance_tool, nullptr},
      {1006, 72, 1, crd_straighten_tool, nullptr, nullptr},
      {1007, 73, 1, crd_line_angle_tool, nullptr, nullptr},
      {1008, 75, 2, crd_face_align_tool, nullptr, crd_draw_face_offsets},
      {1009, 76, 2, crd_face_align_tool, nullptr, crd_draw_face_offsets},
      {1010, 0, 1, crd_measure_distance_tool, nullptr, nullptr},
      {1011, 0, 1, nullptr, plt_node_view_tool, nullptr},
      {60, 0, 2, nullptr, ins_click_tool, nullptr},
  };
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.command);
    ScrEditMode& e = scr_edit_mode();
    e = ScrEditMode{};
    scr_state().sub_highlight = 3;
    scr_dispatch_command(t.command);
    EXPECT_EQ(e.current_value, 1);
    EXPECT_EQ(e.mode_code, t.mode);
    EXPECT_EQ(e.pick_kind, t.pick);
    EXPECT_EQ(e.press_tool, t.press);
    EXPECT_EQ(e.release_tool, t.release);
    EXPECT_EQ(e.overlay, t.overlay);
    EXPECT_EQ(scr_state().sub_highlight, 3);  // a mode does not end at once
  }
}

// Commands that end at once drop the sub item's highlight; the others keep it.
TEST_F(Command, CommandsThatEndAtOnceDropTheHighlight) {
  struct Case {
    int16_t command;
    bool ends;
  };
  const Case cases[] = {{0, false},   {412, false}, {1013, false}, {9999, false}, {552, true}, {62, true},
                        {64, true},   {410, true},  {1012, true},  {1014, true},  {504, true}, {508, true},
                        {509, true},  {58, true},   {59, true},    {1002, true},  {1003, true}, {411, false},
                        {2, true},    {4, true},    {90, true},    {221, false},  {9, false}, {69, true},
                        {65, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    scr_state().sub_highlight = 2;
    answer_boxes_with({"Enter"});  // again after a script of the case before
    end_editor_of(c.command);
    scr_dispatch_command(c.command);
    EXPECT_EQ(scr_state().sub_highlight, c.ends ? -1 : 2);
  }
  EXPECT_EQ(plat::cursor_shape(), plat::cursor::arrow);
}

// Storey editors, storey-wise tables, lists and forms take their mode codes (so that an edit
// through them marks the right change).
TEST_F(Command, InputWindowsTakeTheirModeCodes) {
  struct Case {
    int16_t command, mode, value, pick;
  };
  const Case cases[] = {
      {2, 2, 0, 0},     {3, 3, 0, 0},     {13, 17, 0, 0},   {14, 18, 0, 0},   {91, 53, 0, 0},
      {9, 11, 1, 0},    {10, 12, 1, 0},   {11, 15, 1, 0},   {12, 16, 1, 0},   {15, 15, 1, 0},
      {66, 80, 1, 0},   {73, 38, 1, 0},   {76, 38, 1, 0},   {77, 38, 1, 0},   {302, 82, 1, 0},
      {39, 55, 1, 0},   {221, 55, 1, 0},  {222, 56, 1, 0},  {223, 57, 1, 0},  {96, 49, 1, 0},
      // The foundation lists and settings mark the foundations' own change.
      {402, 39, 1, 0},  {403, 39, 1, 0},  {406, 39, 1, 0},
      {4, 5, 0, 0},     {5, 6, 0, 0},     {6, 7, 0, 0},     {7, 8, 0, 0},     {8, 10, 0, 0},
      {71, 36, 0, 0},   {72, 37, 0, 0},   {74, 50, 0, 0},   {75, 51, 0, 0},   {301, 81, 0, 0},
      {401, 39, 0, 0},  {405, 39, 0, 0},   {90, 52, 0, 0},   {1, 1, 0, 0},     {505, 62, 0, 0},
      {506, 63, 0, 0},  {227, 37, 0, 0},
  };
  sty_init_wekst();  // the output storey editor opens on its rows
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    ScrEditMode& e = scr_edit_mode();
    e = ScrEditMode{};
    e.pick_kind = 4;
    if (c.command == 1)
      load(u8s(u8"window 初期データ\nctl-click キャンセル\n"));
    else
      answer_boxes_with({"Enter"});
    end_editor_of(c.command);
    scr_dispatch_command(c.command);
    EXPECT_EQ(e.mode_code, c.mode);
    EXPECT_EQ(e.current_value, c.value);
    if (c.value) {
      EXPECT_EQ(e.pick_kind, c.pick);
    }
  }
}

// Forms: what the form engine is handed, and what is written back.
struct FormCall {
  int16_t mode = -1;
  std::string name;
  std::vector<uint8_t> record;
};
FormCall g_form;
// A form that notes what it got and, like a user, changes the storey and span counts and the
// name of the output scale record.
int16_t noting_form(int16_t mode, const char* name, void* record, int32_t size) {
  g_form.mode = mode;
  g_form.name = name;
  g_form.record.assign(static_cast<uint8_t*>(record), static_cast<uint8_t*>(record) + size);
  if (std::string(name) == "webase" && size >= static_cast<int32_t>(sizeof(Webase))) {
    Webase* w = static_cast<Webase*>(record);
    w->above = 9;
    w->spans_y = 40;
    std::strcpy(w->name, "changed");
  }
  return 0;
}

TEST_F(Command, TheBeamFormGetsItsFactorWhenItIsNearZero) {
  scr_test_hooks().open_form = noting_form;
  struct Case {
    float stored, handed;
  };
  const Case cases[] = {{0.0f, 0.9f}, {0.0999f, 0.9f}, {-0.0999f, 0.9f}, {0.1f, 0.1f}, {-0.1f, -0.1f}, {1.5f, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Ghan g{};
    g.factor24 = c.stored;
    g.stirrup_lower[1] = 7.5f;
    wfc_writ(F_GHAN, 0, 1, &g);
    scr_dispatch_command(71);
    EXPECT_EQ(g_form.mode, 1);
    EXPECT_EQ(g_form.name, "ghan");
    ASSERT_EQ(g_form.record.size(), sizeof(Ghan));
    Ghan handed;
    std::memcpy(&handed, g_form.record.data(), sizeof handed);
    EXPECT_EQ(handed.factor24, c.handed);
    EXPECT_EQ(handed.stirrup_lower[1], 7.5f);
    Ghan back{};
    wfc_read(F_GHAN, 0, 1, &back);
    EXPECT_EQ(back.factor24, c.handed);
  }
}

TEST_F(Command, AFormOnAnEmptyTableStartsANewRecord) {
  scr_test_hooks().open_form = noting_form;
  ASSERT_EQ(wfc_rcnt(F_SNOWS), 0);
  scr_dispatch_command(5);
  EXPECT_EQ(g_form.mode, 0);
  EXPECT_EQ(g_form.name, "snows");
  EXPECT_EQ(g_form.record.size(), 56u);
  EXPECT_EQ(wfc_rcnt(F_SNOWS), 1);
  scr_dispatch_command(5);
  EXPECT_EQ(g_form.mode, 1);
  // An empty beam table gets no factor: the form fills in its own defaults.
  scr_dispatch_command(71);
  EXPECT_EQ(g_form.mode, 0);
  Ghan handed;
  std::memcpy(&handed, g_form.record.data(), sizeof handed);
  EXPECT_EQ(handed.factor24, 0.0f);
}

// A form closed over the plan says on the prompt line whether it changed its record: a new
// record is entered, an existing one left as it was is not changed, one edited is entered.
TEST_F(Command, AFormSaysWhetherItChangedItsRecord) {
  int16_t (*edited)(int16_t, const char*, void*, int32_t) = [](int16_t, const char*, void* record, int32_t) -> int16_t {
    static_cast<uint8_t*>(record)[0] ^= 1;
    return 0;
  };
  struct Case {
    int16_t (*form)(int16_t, const char*, void*, int32_t);  // as the user ends it
    const char* said;
  } const cases[] = {
      {unchanged_form, "積雪考慮を入力しました"},  // the table was empty
      {unchanged_form, "積雪考慮：変更はありません"},
      {edited, "積雪考慮を入力しました"},
      {unchanged_form, "積雪考慮：変更はありません"},
  };
  ASSERT_EQ(wfc_rcnt(F_SNOWS), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    scr_test_hooks().open_form = c.form;
    expect_said(5, c.said);
  }
}

// The storey and span tables say likewise, when the table is ended with a right click.
TEST_F(Command, TheStoreyAndSpanTablesSayWhetherTheyChanged) {
  struct Case {
    int16_t command;
    const char* script;
    const char* said;
  } const cases[] = {
      {2, "window \"STORY LENGTH\"\nclick 8 8 right\n", "階高：変更はありません"},
      {2, "window \"STORY LENGTH\"\nkey Down\ntype A\nclick 8 8 right\n", "階高を入力しました"},
      {3, "window \"SPAN LENGTH\"\nclick 8 8 right\n", "スパン長：変更はありません"},
      {3, "window \"SPAN LENGTH\"\nkey Down Enter\ntype 4321\nclick 8 8 right\n", "スパン長を入力しました"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    load(c.script);
    expect_said(c.command, c.said);
  }
}

TEST_F(Command, TheOutputScaleFormCannotChangeTheCounts) {
  scr_test_hooks().open_form = noting_form;
  Webase w{};
  std::strcpy(w.name, "P");
  w.above = 2;
  w.basement = 1;
  w.penthouse = 1;
  w.spans_x = 4;
  w.spans_y = 5;
  w.building_area = 12;
  wfc_writ(F_WEBASE, 0, 1, &w);
  scr_dispatch_command(90);
  EXPECT_EQ(g_form.mode, 1);
  EXPECT_EQ(g_form.name, "webase");
  Webase back{};
  wfc_read(F_WEBASE, 0, 1, &back);
  EXPECT_EQ(back.above, 2);
  EXPECT_EQ(back.basement, 1);
  EXPECT_EQ(back.penthouse, 1);
  EXPECT_EQ(back.spans_x, 4);
  EXPECT_EQ(back.spans_y, 5);
  EXPECT_STREQ(back.name, "changed");
  EXPECT_EQ(back.building_area, 12);
}

TEST_F(Command, TheBuildingScaleCommandTakesBackOnlyTheName) {
  load(u8s(u8"window 初期データ\nexpect-text #1000 P\nexpect-text #1086 2\nctl-set #1000 新しい名前\nctl-set #1086 5\n"
           u8"ctl-click 決定\n"));
  scr_dispatch_command(1);
  EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
  wfc_close_all();
  const Wkibo back = record_at<Wkibo>(table("WKIBO"), 0);
  EXPECT_STREQ(back.name, "新しい名前");
  EXPECT_EQ(back.above, 2);
  EXPECT_STREQ(ses_model().project.name, "新しい名前");
  // A cancelled dialog changes nothing.
  load(u8s(u8"window 初期データ\nctl-click キャンセル\n"));
  scr_dispatch_command(1);
  EXPECT_STREQ(ses_model().project.name, "新しい名前");
}

// The output scale record's report name takes the new name while it is blank, as a new
// project's does; a name the output scale form gave it stays, and so does the rest.
TEST_F(Command, TheBuildingScaleCommandNamesABlankReport) {
  struct Case {
    const char* report;  // +256 before
    const char* after;
  } cases[] = {{"", "新しい名前"}, {"     ", "新しい名前"}, {"報告書の名前", "報告書の名前"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    Webase w{};
    std::strcpy(w.name, "P");
    std::strcpy(w.project_name, c.report);
    w.above = 2;
    std::strcpy(w.block[11], "block");
    wfc_writ(F_WEBASE, 0, 1, &w);
    load(u8s(u8"window 初期データ\nctl-set #1000 新しい名前\nctl-click 決定\n"));
    scr_dispatch_command(1);
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    Webase back{};
    wfc_read(F_WEBASE, 0, 1, &back);
    EXPECT_STREQ(back.project_name, c.after);
    std::strcpy(w.project_name, c.after);
    EXPECT_EQ(std::memcmp(&back, &w, sizeof w), 0) << "nothing else changes";
  }
}

// ---- the plan window's protocol

struct ToolCall {
  int16_t button;
  int16_t points[4];
};
std::vector<ToolCall> g_calls;
int16_t noting_release(int16_t button, const int16_t rect[4]) {
  g_calls.push_back({button, {rect[0], rect[1], rect[2], rect[3]}});
  return 0;
}
int16_t noting_press(int16_t button, const int16_t point[2]) {
  g_calls.push_back({static_cast<int16_t>(10 + button), {point[0], point[1], 0, 0}});
  return 0;
}

TEST_F(Command, ReleasesRunTheToolAndMarkTheChange) {
  ScrEditMode& e = scr_edit_mode();
  g_calls.clear();
  e.current_value = 1;
  e.pick_kind = 2;
  e.mode_code = 20;
  e.release_tool = noting_release;
  EXPECT_EQ(send(ev_left_down, 0, 10, 20), 0);
  send(ev_left_up, 0, 30, 40);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].button, 1);
  EXPECT_EQ(std::vector<int16_t>(g_calls[0].points, g_calls[0].points + 4), (std::vector<int16_t>{10, 20, 30, 40}));
  EXPECT_EQ(ses_model().status.change_mark[20], 1);
  // A right click in an edit mode runs the tool with button 0.
  send(ev_right_down, 0, 5, 6);
  send(ev_right_up, 0, 5, 6);
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1].button, 0);
  // A release without its press, or of the other button, does nothing.
  send(ev_left_up, 0, 1, 1);
  send(ev_left_down, 0, 1, 1);
  send(ev_right_up, 0, 1, 1);
  EXPECT_EQ(g_calls.size(), 2u);
  // No pick kind: no tool and no mark.
  ses_model().status.change_mark[20] = 0;
  e.pick_kind = 0;
  send(ev_left_down, 0, 1, 1);
  send(ev_left_up, 0, 2, 2);
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(ses_model().status.change_mark[20], 0);
}

TEST_F(Command, ShiftAndNoModeZoomInsteadOfPlacing) {
  ScrEditMode& e = scr_edit_mode();
  g_calls.clear();
  e.pick_kind = 2;
  e.release_tool = noting_release;
  e.mode_code = 20;
  // Without a value the drag zooms.
  send(ev_left_down, 0, 10, 20);
  send(ev_left_up, 0, 30, 40);
  EXPECT_TRUE(g_calls.empty());
  // With Shift it zooms even in an edit mode; a right click picks up instead of clearing.
  e.current_value = 1;
  ses_state().shift_mode = 1;
  send(ev_left_down, 0, 10, 20);
  send(ev_left_up, 0, 30, 40);
  send(ev_right_down, 0, 10, 20);
  send(ev_right_up, 0, 30, 40);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(ses_model().status.change_mark[20], 0);
  // The pick-up takes the release point as its press point.
  EXPECT_EQ(e.points[0], 30);
  EXPECT_EQ(e.points[1], 40);
}

TEST_F(Command, APressToolTakesTheButtonDownUnlessShiftIsHeld) {
  ScrEditMode& e = scr_edit_mode();
  g_calls.clear();
  e.press_tool = noting_press;
  e.release_tool = noting_release;
  e.current_value = 1;
  e.pick_kind = 1;
  EXPECT_EQ(send(ev_right_down, 0, 7, 8), 1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].button, 10);
  EXPECT_EQ(g_calls[0].points[0], 7);
  // The release of a press the tool took is not the protocol's.
  send(ev_right_up, 0, 7, 8);
  EXPECT_EQ(g_calls.size(), 1u);
  ses_state().shift_mode = 1;
  EXPECT_EQ(send(ev_left_down, 0, 7, 8), 0);
  EXPECT_EQ(g_calls.size(), 1u);
}

// A button-down on the plan through the event loop drops its rubber band when a press tool
// took it.
TEST_F(Command, ThePressToolDropsTheRubberBand) {
  ScrEditMode& e = scr_edit_mode();
  e.press_tool = noting_press;
  FwEvent down = event(ev_left_down, 0, 5, 5);
  ses_handle_event(&down, ev_left_down);
  EXPECT_EQ(ses_state().band, ses_band::none);
  e.press_tool = nullptr;
  ses_handle_event(&down, ev_left_down);
  EXPECT_EQ(ses_state().band, ses_band::anchored);
}

// ---- per-member settings: without the settings table the command ends at once, except the
// three whose list opens all the same.
TEST_F(Command, SettingsCommandsWithoutSettings) {
  ScrEditMode& e = scr_edit_mode();
  for (int16_t cmd : {65, 67, 69, 78, 79, 80, 404, 409}) {
    SCOPED_TRACE(cmd);
    e = ScrEditMode{};
    scr_dispatch_command(cmd);
    EXPECT_EQ(e.current_value, 0);
    EXPECT_EQ(e.press_tool, nullptr);
  }
  for (int16_t cmd : {54, 68, 226}) {
    SCOPED_TRACE(cmd);
    e = ScrEditMode{};
    e.mode_code = 9;
    scr_dispatch_command(cmd);
    EXPECT_EQ(e.current_value, 1);
    EXPECT_EQ(e.mode_code, 0);
    EXPECT_EQ(e.pick_kind, 2);
    EXPECT_EQ(e.hit_kind, 2);
    EXPECT_EQ(e.member_bit, 0u);
    EXPECT_EQ(e.required_bits, 5u);
    EXPECT_EQ(e.press_tool, wsq_click_tool);
    EXPECT_EQ(e.overlay, wsq_draw_values);
  }
}

// ---- programs, files and dialogs

TEST_F(Command, TheCheckListOpensInTheTextViewer) {
  const std::string list = plat::map_path("C:\\ODRIX4DATA\\ZD001\\CHECK.TXT");
  for (int16_t cmd : {95, 52}) {
    SCOPED_TRACE(cmd);
    const size_t before = plat::viewer_requests().size();
    scr_dispatch_command(cmd);
    ASSERT_EQ(plat::viewer_requests().size(), before + 1);
    EXPECT_EQ(plat::viewer_requests().back(), list);
  }
}

TEST_F(Command, ProgramsStartWithTheProjectNumber) {
  ses_state().current_project = 1;
  scr_state().sub_highlight = 2;
  scr_dispatch_command(92);
  EXPECT_EQ(scr_state().sub_highlight, 2);
  scr_dispatch_command(227);
  EXPECT_EQ(scr_state().sub_highlight, -1);
  const std::vector<std::string> t = box_texts();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_NE(t[0].find("C:\\ODRIX4\\ravlet4.exe 1"), std::string::npos) << t[0];
  EXPECT_NE(t[1].find("C:\\ODRIX4\\TORBELN.exe :0 1"), std::string::npos) << t[1];
  // 92 saved the model and closed the tables first: the status record is on disk.
  EXPECT_EQ(input_test::header_count(table("CCPM")), 1);
}

TEST_F(Command, SavingCopiesTheProjectToTheSnapshot) {
  StorageHooks hooks = storage_hooks();
  hooks.copy_file = sav_copy_file;  // as the program binds it
  storage_set_hooks(hooks);
  ses_model().status.done_bits = 0x7;
  scr_dispatch_command(502);
  EXPECT_EQ(record_at<Ccpm>(get("c/ODRIX4DATA/zd999/CCPM.DAT"), 0).done_bits, 0x7u);
  EXPECT_STREQ(record_at<Wkibo>(get("c/ODRIX4DATA/zd999/WKIBO.DAT"), 0).name, "P");
}

// A save whose rollback journal cannot be made (the disk full from the first write on) is
// refused before it writes or lets go of anything: one box says so and that the changes are
// kept but not saved, the project on the disk is as before, and the edit made just before
// (a list record 5 -> 1) reads back as the user left it. Once the disk takes writes again, the
// next save writes it.
TEST_F(Command, ARefusedSaveKeepsTheEditForTheNextSave) {
  save_failing_from(1, "ROLLBACK.JNL に書き込めません\nディスクの空きがありません\n変更は保持していますが、まだ保存していません\n");
}

// A save whose write fails on its way, once its journal is made (the disk full from the Nth
// write: an entry of the journal, a table's records), is put back by the journal: the project
// on the disk is as before, one box names what failed and says that the changes are kept but
// not saved, the edit made just before (a list record 5 -> 1) reads back as the user left it,
// and the next save writes it.
TEST_F(Command, ASavePutBackOnItsWayKeepsTheEditForTheNextSave) {
  const std::string kept = "\nディスクの空きがありません\n変更は保持していますが、まだ保存していません\n";
  // The journal is made by the save's first calls; the fifth writes the first table changed
  // (RCNT) over, and the tenth is a journal entry after it.
  struct Case {
    int64_t full_from;
    const char* failed;  // what the box names
  } const cases[] = {{10, "ROLLBACK.JNL に書き込めません"}, {5, "RCNT.DAT を書き込めません"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.full_from);
    save_failing_from(c.full_from, c.failed + kept);
  }
}

TEST_F(Command, ResetsAndRefitsMarkTheirChange) {
  for (int16_t cmd : {505, 506}) {
    ses_model().status.done_bits = 0x3FFF;
    scr_dispatch_command(cmd);
    EXPECT_EQ(ses_model().status.done_bits, 0u) << cmd;
    EXPECT_EQ(ses_model().status.change_mark[62], 0);
    EXPECT_EQ(ses_model().status.change_mark[63], 0);
  }
}

TEST_F(Command, TheTransferAsksFirst) {
  answer_boxes_with({"N"});
  scr_dispatch_command(415);
  ASSERT_EQ(box_texts().size(), 1u);
  // The box names the values it replaces before it asks.
  EXPECT_NE(box_texts()[0].find("杭径・先端径"), std::string::npos);
  EXPECT_EQ(box_texts()[0].substr(box_texts()[0].size() - std::strlen("転送しますか")), "転送しますか");
}

// Answered yes, the transfer says on the prompt line what it did: here, with no pile master
// set in the project, that it transferred nothing.
TEST_F(Command, TheTransferSaysWhatItDid) {
  auto plan = [] { return plat::window_surface(fw_hwnd(0))->pixels; };
  answer_boxes_with({"Y"});
  scr_dispatch_command(415);
  const std::vector<uint32_t> after = plan();
  ses_show_prompt("");
  EXPECT_NE(plan(), after);  // something stood on the prompt line
  ses_show_prompt("杭データは転送していません：杭マスタか杭リストがありません");
  EXPECT_EQ(plan(), after);
}

// Answered いいえ (or Escape, the question's cancel), the transfer says on the prompt line that
// it transferred nothing.
TEST_F(Command, TheTransferDeclinedSaysSo) {
  auto plan = [] { return plat::window_surface(fw_hwnd(0))->pixels; };
  for (const char* answer : {"N", "Escape"}) {
    SCOPED_TRACE(answer);
    ses_show_prompt("");
    answer_boxes_with({answer});
    scr_dispatch_command(415);
    ASSERT_EQ(box_texts().size(), 1u);
    const std::vector<uint32_t> after = plan();
    ses_show_prompt("杭データ転送を取り消しました：杭リストは変わりません");
    EXPECT_EQ(plan(), after);
  }
}

// The commands that end without a window of their own say on the prompt line what they did:
// the save, the optimisation (the fixture's cells all name record 0: it compacts), the
// coordinate and slab resets, the slab divisions and the window reset; a loop of the plan
// (script: as the user ends it) whose question the plan's redraw took away says that it ended
// and whether it changed the building.
TEST_F(Command, CommandsThatEndAtOnceSayWhatTheyDid) {
  struct Case {
    int16_t command;
    const char* script;
    const char* said;
  } const cases[] = {
      {502, nullptr, "データを保存しました"},
      {504, nullptr, "データを最適化しました：保存してあります"},
      {505, nullptr, "座標をリセットしました：節点を階高・スパン長の位置に戻しました"},
      {506, nullptr, "床位置をリセットしました：床を配置し直しました"},
      {62, nullptr, "床分割を表示しました"},
      {410, nullptr, "下床分割を表示しました"},
      {510, nullptr, "画面位置をリセットしました"},
      {1014, nullptr, "節点の座標を表示しました"},
      {1003, "key Escape\n", "同一復旧を終了しました：データの変更はありません"},
      {1002, "key Escape\n", "同一節点を終了しました：データの変更はありません"},
      // Settings of the members before the calculation has made any.
      {79, nullptr, "部材の設定がまだありません：一貫計算を一度実行してから腰壁考慮個別を使って下さい"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    if (c.script) load(c.script);
    expect_said(c.command, c.said);
  }
}

// The building-scale dialog and the output scale form say whether they changed anything, and
// that the storey and span counts stayed where others were typed: the dialog as the user
// answers it, the form as a stand-in ends it.
TEST_F(Command, TheScaleCommandsSayWhatTheyChanged) {
  int16_t (*renamed)(int16_t, const char*, void*, int32_t) = [](int16_t, const char*, void* record, int32_t) -> int16_t {
    std::strcpy(static_cast<Webase*>(record)->name, "changed");
    return 0;
  };
  int16_t (*recounted)(int16_t, const char*, void*, int32_t) = [](int16_t, const char*, void* record, int32_t) -> int16_t {
    static_cast<Webase*>(record)->spans_x = 40;
    return 0;
  };
  struct Case {
    int16_t command;
    const char8_t* script;                                 // the building-scale dialog
    int16_t (*form)(int16_t, const char*, void*, int32_t);  // the output scale form
    const char* said;
  } const cases[] = {
      {1, u8"window 初期データ\nctl-click キャンセル\n", nullptr, "建物規模：変更はありません"},
      {1, u8"window 初期データ\nctl-click 決定\n", nullptr, "建物規模：変更はありません"},
      {1, u8"window 初期データ\nctl-set #1000 新しい名前\nctl-click 決定\n", nullptr, "建物規模を入力しました"},
      {1, u8"window 初期データ\nctl-set #1000 別の名前\nctl-set #1086 5\nctl-click 決定\n", nullptr,
       "建物規模を入力しました（階数・スパン数は変更していません）"},
      {90, nullptr, unchanged_form, "出力用規模：変更はありません"},
      {90, nullptr, renamed, "出力用規模を入力しました"},
      {90, nullptr, recounted, "出力用規模：変更はありません（階数・スパン数は変更していません）"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    if (c.script) load(u8s(c.script));
    if (c.form) scr_test_hooks().open_form = c.form;
    expect_said(c.command, c.said);
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
  }
}

// A calculation the data check stops says so on the prompt line once its box is answered.
TEST_F(Command, ACalculationTheDataCheckStopsSaysSo) {
  scr_test_hooks().data_check = [](int16_t) -> int16_t { return 2; };
  for (const int16_t command : {53, 55}) {
    SCOPED_TRACE(command);
    expect_said(command, "計算は実行していません：データチェックのエラー 2件");
  }
}

// A command that says nothing of its own leaves no message of an earlier one on the line: a
// tool of the plan as it begins, a blank item that does nothing.
TEST_F(Command, ACommandThatSaysNothingClearsAnEarlierMessage) {
  for (const int16_t command : {1010, 552}) {
    SCOPED_TRACE(command);
    ses_show_prompt("");
    const std::vector<uint32_t> blank = plan_pixels();
    ses_show_prompt("積雪考慮を入力しました");
    scr_dispatch_command(command);
    EXPECT_EQ(plan_pixels(), blank);
    scr_end_edit_mode();
  }
}

// The data check's list opens in a viewer of its own; the prompt line counts its heavy and
// light findings, as the list names them.
TEST_F(Command, TheDataCheckCountsItsFindingsOnThePromptLine) {
  scr_dispatch_command(52);
  const std::string list = get(std::string(kProject) + "CHECK.TXT");
  int heavy = 0, light = 0;
  for (size_t at = list.find('\n'); at != std::string::npos && at + 1 < list.size(); at = list.find('\n', at + 1)) {
    const std::string line = list.substr(at + 1, list.find('\n', at + 1) - at - 1);
    if (line.find("|重|") != std::string::npos) ++heavy;
    if (line.find("|軽|") != std::string::npos) ++light;
  }
  EXPECT_GT(heavy + light, 0) << list;
  expect_said(52, plat::sformat("データチェックが終了しました：重 %d件　軽 %d件（CHECK.TXT）", heavy, light));
}

// The output program started from the menu is not waited for: once it has ended, the prompt
// line says so, once.
TEST_F(Command, TheOutputProgramsEndIsToldOnThePromptLine) {
  EXPECT_FALSE(ses_tell_reader_end());  // none started
  expect_end_told(ses_start_reader, ses_tell_reader_end, "/bin/true", "出力を終了しました");
}

// The pile master program writes the project's master as it ends: once it has ended, the
// prompt line says so, or that it did not (its exit code, here of a program standing in for
// it), and only once.
TEST_F(Command, ThePileMastersEndIsToldOnThePromptLine) {
  const struct {
    const char* program;
    const char* told;
  } cases[] = {
      {"/bin/true", "杭マスター入力を終了しました：杭マスターを物件に保存しました（杭リストへは 杭データ転送）"},
      {"/bin/false", "杭マスター入力を終了しました：杭マスターは保存していません（終了コード 1）"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    expect_end_told(ses_start_pile_master, ses_tell_pile_master_end, c.program, c.told);
  }
}

TEST_F(Command, TheBoxTableIsReadWhole) {
  std::vector<uint8_t> rec(static_cast<size_t>(wfc_rsize(F_BOX_INP)), 1);
  for (int i = 0; i < 3; ++i) wfc_writ(F_BOX_INP, i, 1, rec.data());
  EXPECT_EQ(scr_read_box_table(), 0);
  EXPECT_EQ(hk_noop_a(), 0);
  EXPECT_EQ(hk_noop_b(), 0);
}

// The pile, pile-count and footing lists only pick their entry: a band over every wall of the
// plan leaves the walls' own list numbers as they were, while the wall command writes them.
class PlanCommand : public input_test::PlanTest {};

TEST_F(PlanCommand, FoundationListsLeaveTheWallsListAlone) {
  build(2, 1, 1);
  SesModel& m = ses_model();
  for (int32_t i = 0; i < m.rcnt.cell_count; ++i) {
    IdSeg& c = m.cells[i];
    if (c.kind != cell_kind::segment || c.record < 0 || c.record >= m.rcnt.segment_count) continue;
    c.flags |= segment_flag::wall;
    m.segments[c.record].wall_list = 7;
  }
  auto lists = [&m] {
    std::vector<int32_t> v;
    for (int32_t i = 0; i < m.rcnt.segment_count; ++i) v.push_back(m.segments[i].wall_list);
    return v;
  };
  const std::vector<int32_t> kept = lists();
  // The prompt line in colour 0 on 1 at cell (2, 31) of the plan window.
  auto prompt_shown = [] {
    bool prompt = false;
    for (int y = 16; y < 32; ++y)
      for (int x = 16; x < 32; ++x) prompt = prompt || input_test::pixel_is(0, x, y, 1);
    return prompt;
  };
  auto clear_plan = [] {
    fw_select_slot(0);
    fw_set_colour(5);
    fw_fill_box(0, 0, 616, 528);
  };
  for (int16_t command : {402, 403, 406, 21}) {
    SCOPED_TRACE(command);
    scr_edit_mode() = ScrEditMode{};
    scr_dispatch_command(command);
    clear_plan();
    send(ev_left_down, 0, 2, 2);
    send(ev_left_up, 0, 613, 525);
    const std::vector<int32_t> now = lists();
    if (command == 21) {
      EXPECT_NE(std::count(now.begin(), now.end(), 1), 0);  // the band reaches walls: the wall command placed
      EXPECT_EQ(scr_unplaced_hint(command), nullptr);
    } else {
      EXPECT_EQ(now, kept);
      // The press says on the prompt line where the list is named instead.
      EXPECT_TRUE(prompt_shown());
      ASSERT_NE(scr_unplaced_hint(command), nullptr);
      EXPECT_NE(std::string(scr_unplaced_hint(command)).find("基礎荷重集中リスト"), std::string::npos);
    }
  }
  lst_close();

  // Before the first integrated calculation the foundation members have no settings: the
  // load-concentration and foundation-girder commands end at once, saying so.
  for (int16_t command : {404, 409}) {
    SCOPED_TRACE(command);
    scr_edit_mode() = ScrEditMode{};
    clear_plan();
    scr_dispatch_command(command);
    EXPECT_TRUE(prompt_shown());
    ASSERT_NE(scr_unplaced_hint(command), nullptr);
    EXPECT_NE(std::string(scr_unplaced_hint(command)).find("一貫計算"), std::string::npos);
  }
}

// With the foundation members made, the load-concentration command says on the prompt line what
// to do with its list, in place of whatever an earlier command left there (the footing command's
// longer text showed on past it), and the text fits the plan window of its first size.
TEST_F(PlanCommand, LoadConcentrationCommandSaysWhereItsListsGo) {
  build(2, 1, 1);
  ASSERT_NE(wfc_writ(F_WL_SQAR, 0, 1, std::vector<WlSqar>(1).data()), -1);
  const char* prompt = scr_placing_prompt(404);
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(std::string(prompt), "リストを選び、最下階の基礎の部材をクリック（部材は最初の一貫計算で作成）");
  EXPECT_LE(16 + 8 * static_cast<int>(std::strlen(prompt)), 616);
  EXPECT_EQ(scr_placing_prompt(406), nullptr);
  auto start = [](int16_t command) {
    lst_close();
    wsq_reset_state();
    scr_edit_mode() = ScrEditMode{};
    scr_dispatch_command(command);
  };
  start(404);
  const std::vector<uint32_t> alone = frame();
  // Drawn again, the prompt changes nothing on the plan: it is the text shown.
  ses_show_prompt(prompt);
  EXPECT_EQ(frame(), alone);
  ses_show_prompt(scr_unplaced_hint(406));
  EXPECT_NE(frame(), alone);
  // After the footing command and a click that shows its text, the same plan and prompt.
  start(406);
  send(ev_left_down, 0, 100, 100);
  send(ev_left_up, 0, 100, 100);
  EXPECT_NE(frame(), alone);
  start(404);
  EXPECT_EQ(frame(), alone);
  lst_close();
  wsq_reset_state();
}

// A command that lasts as the edit mode (a list, a storey-wise table, a tool of the plan) says
// on the prompt line, when the mode ends (its window closed or another menu item chosen),
// whether it changed the building, and says it once.
TEST_F(PlanCommand, ACommandThatLastsSaysWhatItDidWhenItEnds) {
  auto band = [] {
    send(ev_left_down, 0, 2, 2);
    send(ev_left_up, 0, 613, 525);
  };
  auto close_window = [] { send(ev_close, 4); };
  auto other_menu = [] { top_item(2); };
  struct Case {
    int16_t command;
    void (*edit)();
    void (*end)();
    const char* said;
  } const cases[] = {
      {21, band, close_window, "壁を終了しました：データを変更しました"},
      {21, [] {}, other_menu, "壁を終了しました：データの変更はありません"},
      {9, [] {}, close_window, "階別耐力壁を終了しました：データの変更はありません"},
      {1010, [] {}, other_menu, "距離計測を終了しました：データの変更はありません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    build(2, 1, 1);
    scr_edit_mode() = ScrEditMode{};
    scr_dispatch_command(c.command);
    c.edit();
    expect_act_says(c.end, c.said);
    // Told once: a second end leaves the line as it is.
    const std::vector<uint32_t> told = frame();
    scr_end_edit_mode();
    EXPECT_EQ(frame(), told);
  }
}

}  // namespace
