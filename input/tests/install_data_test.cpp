// Tests of the installation data of the input program: every screen and panel definition of
// install/ read by the program's own readers against the record layouts of common/tables,
// the defaults that each form writes, the items the plan tools read from the panels by
// index, the pictures, and the forms opened from the input screen's commands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "calculation/basement/box.h"
#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_slots.h"
#include "common/platform/display.h"
#include "common/platform/text.h"
#include "common/storage/sav_copy.h"
#include "common/storage/af_files.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/alod.h"
#include "common/tables/box_inp.h"
#include "common/tables/box_output.h"
#include "common/tables/cdk.h"
#include "common/tables/cski.h"
#include "common/tables/gdlist.h"
#include "common/tables/gdxy.h"
#include "common/tables/ghan.h"
#include "common/tables/glist.h"
#include "common/tables/gr_prs.h"
#include "common/tables/hosf.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/ctlst.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftpil.h"
#include "common/tables/ftpind.h"
#include "common/tables/jis_k.h"
#include "common/tables/klist.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/mconc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"
#include "common/tables/o_wari.h"
#include "common/tables/pile_master.h"
#include "common/tables/our_k.h"
#include "common/tables/s_s.h"
#include "common/tables/sl_go.h"
#include "common/tables/tlist.h"
#include "common/tables/slist.h"
#include "common/tables/slkl.h"
#include "common/tables/snows.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/webase.h"
#include "common/tables/wind.h"
#include "common/tables/wlist.h"
#include "input/ifm_form.h"
#include "input/lst_list.h"
#include "input/scr_command.h"
#include "input/ses_main.h"
#include "input/sty_storey_wise.h"
#include "input/tests/screen_test_support.h"
#include "input/wvp_panel.h"
#include "install/tools/zmt_masters.h"

using input_test::u8s;

namespace {

namespace fs = std::filesystem;

// A form of the installation, the table it edits and the record size of its header.
struct FormOf {
  const char* name;
  int16_t table;
  int32_t size;
};

const FormOf kForms[] = {
    {"jis_k", F_JIS_K, sizeof(JisK)},     {"snows", F_SNOWS, sizeof(Snows)},
    {"sl_go", F_SL_GO, sizeof(SlGo)},     {"gr_prs", F_GR_PRS, sizeof(GrPrs)},
    {"our_k", F_OUR_K, sizeof(OurK)},     {"ghan", F_GHAN, sizeof(Ghan)},
    {"gdxy", F_GDXY, sizeof(Gdxy)},       {"cdk", F_CDK, sizeof(Cdk)},
    {"cski", F_CSKI, sizeof(Cski)},       {"hosf", F_HOSF, sizeof(Hosf)},
    {"webase", F_WEBASE, sizeof(Webase)}, {"wlist", F_WLIST, sizeof(WlistRecord)},
    {"klist", F_KLIST, sizeof(Klist)},    {"slist", F_SLIST, sizeof(Slist)},
    {"glist", F_GLIST, sizeof(GlistRecord)}, {"slkl", F_SLKL, sizeof(Slkl)},
    {"alod", F_ALOD, sizeof(Alod)},       {"gdlist", F_GDLIST, sizeof(Gdlist)},
    // The storey-wise tables, whose forms start from the tables' default records.
    {"ki_wl", F_KI_WL, sizeof(KiWl)},     {"so_gs", F_SO_GS, sizeof(SoGs)},
    {"o_wari", F_O_WARI, sizeof(OWari)},  {"s_s", F_S_S, sizeof(SS)},
    {"so_gp", F_SO_GP, sizeof(SoGp)},     {"ki_mc", F_KI_MC, sizeof(KiMc)},
    {"ki_mg", F_KI_MG, sizeof(KiMg)},     {"ki_qi", F_KI_QI, sizeof(KiQi)},
    {"ki_hoxy", F_KI_HOXY, sizeof(KiHoxy)}, {"wind", F_WIND, sizeof(Wind)},
    // The special loads' forms, one per set of fields, opened by the choosers "tlist" and
    // "ctlst".
    {"tl_w", F_TLIST, sizeof(Tlist)},      {"tl_line", F_TLIST, sizeof(Tlist)},
    {"tl_h", F_TLIST, sizeof(Tlist)},      {"tl_dh", F_TLIST, sizeof(Tlist)},
    {"tl_ddh", F_TLIST, sizeof(Tlist)},    {"tl_dd", F_TLIST, sizeof(Tlist)},
    {"tl_ddhh", F_TLIST, sizeof(Tlist)},   {"tl_dddhhh", F_TLIST, sizeof(Tlist)},
    {"tl_dddh", F_TLIST, sizeof(Tlist)},   {"tl_d5h", F_TLIST, sizeof(Tlist)},
    {"tl_p", F_TLIST, sizeof(Tlist)},      {"tl_dp", F_TLIST, sizeof(Tlist)},
    {"tl_p4", F_TLIST, sizeof(Tlist)},     {"ct_point", F_CTLST, sizeof(Ctlst)},
    {"ct_dist", F_CTLST, sizeof(Ctlst)},
    // The masters.
    {"mconc", F_MCONC, sizeof(Mconc)},     {"mtetsu", F_MTETSU, sizeof(Mtetsu)},
    {"mload", F_MLOAD, sizeof(Mload)},     {"mlwll", F_MLWLL, sizeof(Mlwll)},
    {"mlgir", F_MLGIR, sizeof(Mlgir)},     {"mhiwll", F_MHIWLL, sizeof(Mhiwll)},
    // The foundation settings and lists, and the basement lists.
    {"ftkyopi", F_FTKYOPI, sizeof(FtkyopiRecord)}, {"kst", F_KST, sizeof(KstRecord)},
    {"ftpil", F_FTPIL, sizeof(FtpilRecord)}, {"ftpind", F_FTPIND, sizeof(FtpindRecord)},
    {"ftftin", F_FTFTIN, sizeof(FtftinRecord)}, {"kslist", F_KSLIST, sizeof(KslistRecord)},
    {"kmm", F_KMM, sizeof(KmmRecord)},     {"box_inp", F_BOX_INP, sizeof(BoxInp)},
};

bool storey_wise(int16_t table) {
  for (int16_t t : {F_KI_WL, F_SO_GS, F_O_WARI, F_S_S, F_SO_GP, F_KI_MC, F_KI_MG, F_KI_QI, F_KI_HOXY, F_WIND})
    if (t == table) return true;
  return false;
}

const char* const kPanels[] = {"bml.wv", "slist.wv", "beta.wv", "xy.wv", "cg.wv", "cs.wv", "wcset.wv", "han.wv", "dt.wv"};

// The list windows' pictures, which no definition names.
const char* const kListPictures[] = {"odrix.bmp", "uparr2.bmp", "dwarr2.bmp", "lfarr.bmp", "uparr.bmp", "dwarr.bmp"};

class InstallData : public input_test::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    StorageHooks hooks = storage_hooks();
    hooks.copy_file = sav_copy_file;  // as the program binds it: new projects copy the standard masters
    storage_set_hooks(hooks);
    lay_out_installation();
    ses_model().status = Ccpm{};
    scr_edit_mode().mode_code = 20;
    // shot PATH: the virtual screen as PNG, for looking at the forms.
    plat::script_register("shot", [](plat::ScriptCall& c) {
      if (!plat::screenshot_screen(c.args.at(0))) return plat::ScriptResult::fail("no screenshot");
      return plat::ScriptResult::done();
    });
  }
  void TearDown() override {
    lst_close();
    ScreenTest::TearDown();
  }

  // The installation data of the source tree in the test's installation folder.
  void lay_out_installation() {
    lay_out_screens();
    std::string error;
    ASSERT_EQ(zmt_write_tables(std::string(VERTA_SOURCE_DIR) + "/install/zmast", root_ + "/c/ODRIX4/zmast", false, error), 0)
        << error;
  }

  // A picture of folder scr loads with the framework's reader.
  static bool picture_loads(const char* name) { return fw_bmp_load(ses_bitmap_path(name)).has_value(); }

  // Reads form f's definition over a zeroed record of its size; true when it was taken.
  bool read_form(const FormOf& f, std::vector<uint8_t>& record) {
    record.assign(static_cast<size_t>(f.size), 0);
    ifm_state().record = record.data();
    ifm_state().record_size = f.size;
    return ifm_read_definition(f.name) == 0;
  }

  // Opens form f in mode 0 on a zeroed record, confirms every item with Enter (each in the
  // dialog that edits it) and ends it with Escape; the record afterwards. shot names a
  // screenshot taken before the Escape.
  std::vector<uint8_t> confirm_all(const FormOf& f, const char* shot = nullptr) {
    std::vector<uint8_t> record;
    EXPECT_TRUE(read_form(f, record)) << f.name;
    const IfmState& s = ifm_state();
    std::vector<uint8_t> kinds;
    for (int i = 0; i < s.item_count; ++i) kinds.push_back(s.items[i].kind);
    ifm_free_names();
    // A text item always goes on to the next one, so a form that starts with one ends on its
    // last item; any other form wraps round to its first item and ends there.
    const bool wrap = kinds[0] != ifm_kind::kanji && kinds[0] != ifm_kind::list_dialog;
    const size_t confirmed = wrap ? kinds.size() : kinds.size() - 1;
    const uint8_t last = wrap ? kinds[0] : kinds.back();
    if (last == ifm_kind::kanji || last == ifm_kind::list_dialog) {
      ADD_FAILURE() << f.name << ": Escape cannot end the form";
      return {};
    }
    std::string script = "window \"Input Window\"\n";
    for (size_t i = 0; i < confirmed; ++i) {
      if (kinds[i] == ifm_kind::kanji)
        script += u8s(u8"window 漢字入力\nkey Enter\nwindow \"Input Window\"\n");
      else if (kinds[i] == ifm_kind::list_dialog)
        script += "window \"\"\nkey Enter\nwindow \"Input Window\"\n";
      else
        script += "key Enter\n";
    }
    if (shot) script += "sleep 100\nshot " + shot_path(shot) + "\n";
    script += "key Escape\n";
    plat::pump_messages();
    load(script);
    std::fill(record.begin(), record.end(), 0);
    {
      input_test::Watchdog dog(20000);
      EXPECT_EQ(ifm_open_form(0, f.name, record.data(), f.size), 0) << f.name;
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{}) << f.name;
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << f.name << ": the form ended before the script was through";
    plat::reset_script();
    return record;
  }

  // The native path of a screenshot: in the test's root, and also in $VERTA_SHOTS when set.
  std::string shot_path(const char* name) {
    const char* dir = std::getenv("VERTA_SHOTS");
    return (dir ? std::string(dir) : root_) + "/" + name;
  }

  // Runs the script in the input action of the list window's current entry; the script must
  // run through without an error.
  void input_entry(const std::string& script) {
    load(script);
    {
      input_test::Watchdog dog(20000);
      lst_edit_entry(0);
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0);
    plat::reset_script();
  }

  // A master or list table of the project with records of the given names.
  void names_table(int16_t table, const std::vector<std::string>& names) {
    const int32_t size = wfc_rsize(table);
    std::vector<char> r(static_cast<size_t>(size));
    for (size_t i = 0; i < names.size(); ++i) {
      std::fill(r.begin(), r.end(), 0);
      std::memcpy(r.data(), names[i].data(), names[i].size());
      wfc_writ(table, static_cast<int32_t>(i), 1, r.data());
    }
  }
};

TEST_F(InstallData, EveryFormFitsItsTableAndHoldsItsDefaults) {
  for (const FormOf& f : kForms) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.size, wfc_rsize(f.table)) << "the header and the table catalogue differ";
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(f, record));  // the reader refuses a field outside the record
    const IfmState& s = ifm_state();
    std::vector<int> owner(static_cast<size_t>(f.size), -1);
    for (int i = 0; i < s.item_count; ++i) {
      const WsItem& it = s.items[i];
      SCOPED_TRACE(it.label);
      // No two items share a byte of the record.
      for (int32_t b = it.offset; b < it.offset + ifm_field_bytes(it); ++b) {
        EXPECT_EQ(owner[static_cast<size_t>(b)], -1) << "byte " << b;
        owner[static_cast<size_t>(b)] = i;
      }
      const int16_t label = static_cast<int16_t>(std::strlen(it.label));
      EXPECT_LT(it.y, s.height);
      if (it.kind == ifm_kind::kanji || it.kind == ifm_kind::field) {
        const WsTextField& t = s.tp1[it.extra];
        EXPECT_LE(it.x + label + t.width, s.width);
        if (it.type != 'c') {
          // An item whose limits hold no value shows its field and takes nothing typed; a new
          // record holds 0 there.
          if (t.min > t.max)
            EXPECT_EQ(it.default_value, 0.0) << "a shown-only item starts a new record with a value";
          else
            EXPECT_TRUE(it.default_value >= t.min && it.default_value <= t.max) << "default outside the limits";
          std::string shown;
          ifm_set_defaults();
          ifm_convert_value(0, static_cast<int16_t>(i), shown);
          EXPECT_EQ(shown.size(), static_cast<size_t>(t.width)) << "the default does not fit its field: " << shown;
        }
      } else if (it.kind == ifm_kind::text_choice) {
        const WsChoiceSet& c = s.tp2[it.extra];
        bool found = false;
        for (int k = 0; k < c.count; ++k) {
          found = found || c.choices[k].value == static_cast<int16_t>(it.default_value);
          EXPECT_LE(c.choices[k].x + static_cast<int>(std::strlen(c.choices[k].text)), s.width);
          EXPECT_LT(c.choices[k].y, s.height);
        }
        EXPECT_TRUE(found) << "the default is none of the choices";
      } else if (it.kind == ifm_kind::list || it.kind == ifm_kind::list_dialog) {
        const WsListRef& l = s.tp4[it.extra];
        EXPECT_GT(l.rows, 0) << "the list names no table";  // its numbers are read only for a table
        EXPECT_EQ(it.type, 's');
        if (it.kind == ifm_kind::list) {
          EXPECT_LE(l.y + l.rows, s.height);  // a dialog list drops over the form
        }
      }
    }
    // Texts and pictures after the last item are never read: every one must come before it.
    int texts = 0, pictures = 0;
    std::istringstream lines(get(std::string("c/ODRIX4/wsr/") + f.name + ".ws"));
    for (std::string line; std::getline(lines, line);) {
      texts += !line.empty() && line[0] == ';';
      pictures += !line.empty() && line[0] == '!';
    }
    EXPECT_EQ(s.text_count, texts);
    EXPECT_EQ(s.picture_count, pictures);
    for (int i = 0; i < s.picture_count; ++i) EXPECT_TRUE(picture_loads(s.pictures[i].name)) << s.pictures[i].name;
    for (int i = 0; i < s.tp3_count; ++i)
      for (int k = 0; k < s.tp3[i].count; ++k)
        EXPECT_TRUE(picture_loads(s.tp3[i].choices[k].name)) << s.tp3[i].choices[k].name;
    ifm_free_names();
  }
}

// The basement list form takes no member of no section: every thickness refuses 0 (the frame
// would carry nothing there and not balance) and takes 0.1 cm; the point-load count takes 11,
// the entries the record holds, and no more.
TEST_F(InstallData, TheBasementFormRefusesAMemberOfNoSection) {
  std::vector<uint8_t> record;
  ASSERT_TRUE(read_form({"box_inp", F_BOX_INP, sizeof(BoxInp)}, record));
  const IfmState& s = ifm_state();
  std::set<int32_t> thickness;
  bool count = false;
  for (int16_t i = 0; i < s.item_count; ++i) {
    const WsItem& it = s.items[i];
    const int32_t at = it.offset - static_cast<int32_t>(offsetof(BoxInp, thickness));
    if (it.type == 'f' && at >= 0 && at < static_cast<int32_t>(sizeof(float) * kBoxKinds)) {
      thickness.insert(it.offset);
      EXPECT_FALSE(ifm_refusal(i, "0").empty()) << it.offset;
      EXPECT_FALSE(ifm_refusal(i, "0.0").empty()) << it.offset;
      EXPECT_EQ(ifm_refusal(i, "0.1"), "") << it.offset;
      EXPECT_EQ(ifm_refusal(i, "30"), "") << it.offset;
    }
    if (it.offset == static_cast<int32_t>(offsetof(BoxInp, point_count))) {
      count = true;
      EXPECT_EQ(ifm_refusal(i, "11"), "");
      EXPECT_FALSE(ifm_refusal(i, "12").empty());
    }
  }
  EXPECT_EQ(thickness.size(), 5u);  // left, middle, right wall, top and bottom slab
  EXPECT_TRUE(count);
  ifm_free_names();
}

TEST_F(InstallData, AListEntryStartsWithItsName) {
  for (const FormOf& f : kForms) {
    // FTPIND has no name: the list window names its entries by their pile counts.
    const std::set<int16_t> lists = {F_WLIST, F_KLIST,  F_SLIST, F_GLIST,  F_SLKL,   F_ALOD,  F_GDLIST,
                                     F_TLIST, F_CTLST, F_MCONC, F_MTETSU, F_MLOAD,  F_MLWLL, F_MLGIR,
                                     F_MHIWLL, F_FTPIL, F_FTFTIN, F_KSLIST, F_KMM, F_BOX_INP};
    if (!lists.count(f.table)) continue;
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(f, record));
    const WsItem& name = ifm_state().items[0];
    EXPECT_EQ(name.offset, 0);
    EXPECT_EQ(name.type, 'c');
    EXPECT_EQ(name.kind, ifm_kind::kanji);
    EXPECT_EQ(ifm_state().tp1[name.extra].width, 8);
    ifm_free_names();
  }
}

// A form's heading text ends before the next label on its row: the label is drawn over it and
// would leave a cut word (the basement form's "奥行 1 m 当り" read "奥行 1").
TEST_F(InstallData, EveryHeadingEndsBeforeTheNextLabelOnItsRow) {
  for (const FormOf& f : kForms) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(f, record));
    const IfmState& s = ifm_state();
    for (int t = 0; t < s.text_count; ++t) {
      const WsText& text = s.texts[t];
      std::string shown = text.text;
      while (!shown.empty() && shown.back() == ' ') shown.pop_back();
      const int end = text.x + static_cast<int>(shown.size());
      for (int i = 0; i < s.item_count; ++i) {
        const WsItem& item = s.items[i];
        if (item.y == text.y && item.x > text.x) {
          EXPECT_GE(item.x, end) << text.text << " / " << item.label;
        }
      }
    }
    ifm_free_names();
  }
}

TEST_F(InstallData, ConfirmingEveryItemKeepsTheDefaults) {
  for (const FormOf& f : kForms) {
    SCOPED_TRACE(f.name);
    std::vector<uint8_t> want;
    ASSERT_TRUE(read_form(f, want));
    ifm_set_defaults();
    ifm_free_names();
    const std::set<std::string> shots = {"jis_k",  "wlist", "klist", "slist",   "ki_mc",  "o_wari", "tl_ddh",
                                         "tl_p4",  "mconc", "ftpil", "kst",     "box_inp", "ftkyopi", "kslist",
                                         "ftftin", "kmm",   "ftpind"};
    const std::string shot = std::string(f.name) + ".png";
    const std::vector<uint8_t> got = confirm_all(f, shots.count(f.name) ? shot.c_str() : nullptr);
    EXPECT_EQ(got, want);
    if (storey_wise(f.table)) {
      // A storey-wise record that the form starts is the one the tables are rebuilt with.
      std::vector<uint8_t> rebuilt(static_cast<size_t>(f.size), 0);
      sty_default_story_record(f.table, rebuilt.data());
      EXPECT_EQ(got, rebuilt);
    }
  }
}

// Defaults that other parts of the suite take for granted.
TEST_F(InstallData, DefaultsAgreeWithTheProgramsThatReadThem) {
  struct Case {
    const char* form;
    int32_t offset;
    char type;
    double value;
    const char* why;
  } cases[] = {
      {"sl_go", 0, 'f', 1.5, "the calculation's factor without a record, slab on one side"},
      {"sl_go", 4, 'f', 1.8, "and on both sides"},
      {"ghan", 24, 'f', 0.9, "the bending-return factor the dispatcher puts in for a missing one"},
      {"ghan", 12, 'f', 1.2, "an upper stirrup ratio above 1.2 % is a data-check error"},
      {"hosf", 4, 'f', 0.5, "Ds outside 0.45 to 0.55 is taken as 0.5"},
      {"jis_k", 88, 'f', 15.0, "the collinear tolerance old data is given"},
      {"jis_k", 86, 'b', 1.0, "route 1"},
      {"snows", 8, 's', 0.0, "no snow"},
      {"wlist", 10, 's', 1.0, "a bearing wall"},
      {"glist", 10, 's', 1.0, "a girder"},
      {"klist", 10, 's', 1.0, "one opening"},
      {"alod", 10, 'b', 1.0, "the load takes part in the calculation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " +" + std::to_string(c.offset) + ": " + c.why);
    const FormOf* f = nullptr;
    for (const FormOf& k : kForms)
      if (std::strcmp(k.name, c.form) == 0) f = &k;
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(*f, record));
    ifm_set_defaults();
    ifm_free_names();
    const uint8_t* at = record.data() + c.offset;
    float as_float;
    int16_t as_short;
    std::memcpy(&as_float, at, sizeof as_float);
    std::memcpy(&as_short, at, sizeof as_short);
    const double v = c.type == 'f' ? as_float : (c.type == 's' ? as_short : static_cast<int8_t>(*at));
    EXPECT_FLOAT_EQ(static_cast<float>(v), static_cast<float>(c.value));
  }
}

// What the plan tools read from a panel by item index.
struct ItemRule {
  int16_t kind;
  char type;          // number cells: f, l or s
  double min, max;    // number cells: the limits the cell must stay within (min is a floor)
  std::vector<int16_t> values;  // choices: exactly these values
  const char* table;  // lists
};

ItemRule cell(char type, double min, double max) { return {wvp_kind::cell, type, min, max, {}, nullptr}; }
ItemRule choice(std::vector<int16_t> values) { return {wvp_kind::text_choice, 0, 0, 0, std::move(values), nullptr}; }
ItemRule list(const char* table) { return {wvp_kind::list, 0, 0, 0, {}, table}; }

struct PanelRules {
  const char* panel;
  std::vector<ItemRule> items;
};

const std::vector<PanelRules>& panel_rules() {
  static const std::vector<PanelRules> rules = {
      {"bml.wv",
       {cell('s', 0, 5), choice({0, 0x10}), choice({1, 2}), choice({0, 0x40}), list("GLIST"), list("GLIST"),
        list("GLIST"), list("GLIST"), list("GLIST"), cell('s', 0, 32767), cell('s', 0, 32767), cell('s', 0, 32767),
        cell('s', 0, 32767), cell('s', 0, 32767), choice({1, 2, 3, 4})}},
      {"slist.wv", {cell('s', 0, 5), list("SLIST")}},
      {"beta.wv", {cell('f', 0, 1e9)}},
      {"xy.wv", {choice({1, 2, 3})}},
      {"cg.wv",
       {choice({0, 1}), list("GLIST"), cell('f', 0, 90), cell('s', 1, 32767), cell('s', -32768, 32767),
        cell('s', -32768, 32767), choice({0, 1, 2, 3})}},
      {"cs.wv",
       {choice({0, 1}), choice({0, 1}), list("SLIST"), cell('s', 0, 32767), cell('s', 0, 32767),
        cell('s', 0.5, 32767), cell('l', 0, 32767)}},
      {"wcset.wv", {choice({0, 1}), choice({0, 1})}},
      {"han.wv", {cell('f', 0.001, 99.999)}},
      {"dt.wv", {cell('f', 0, 1e9)}},
  };
  return rules;
}

TEST_F(InstallData, EveryPanelOffersOnlyWhatItsToolsTake) {
  ASSERT_EQ(std::size(kPanels), panel_rules().size());
  for (const PanelRules& p : panel_rules()) {
    SCOPED_TRACE(p.panel);
    ASSERT_EQ(wvp_open_panel(p.panel), 0);
    const WvpState& s = wvp_state();
    ASSERT_EQ(s.item_count, static_cast<int16_t>(p.items.size()));
    for (size_t i = 0; i < p.items.size(); ++i) {
      SCOPED_TRACE("item " + std::to_string(i));
      const ItemRule& r = p.items[i];
      const WvItem& it = s.items[i];
      ASSERT_EQ(it.kind, r.kind);
      if (r.kind == wvp_kind::cell) {
        const WvCell& c = *static_cast<const WvCell*>(it.block);
        EXPECT_EQ(c.type, r.type);
        EXPECT_GE(c.min, r.min);
        EXPECT_LE(c.max, r.max);
        EXPECT_TRUE(c.default_value >= c.min && c.default_value <= c.max);
        std::string shown;
        wvp_convert_value(0, static_cast<int16_t>(i), shown);
        EXPECT_EQ(shown.size(), static_cast<size_t>(c.width)) << "the default does not fit its cell: " << shown;
      } else if (r.kind == wvp_kind::text_choice) {
        const WvChoiceSet& c = *static_cast<const WvChoiceSet*>(it.block);
        std::vector<int16_t> values;
        for (int k = 0; k < c.count; ++k) {
          values.push_back(c.choices[k].value);
          EXPECT_LE((c.choices[k].x + static_cast<int>(std::strlen(c.choices[k].text))) * 8, s.width);
        }
        EXPECT_EQ(values, r.values);
      } else {
        const WvListRef& l = *static_cast<const WvListRef*>(it.block);
        EXPECT_EQ(l.table, wfc_ftn(r.table));
        EXPECT_LE((it.x + 17) * 8, s.width);  // the marker column and the rows
        EXPECT_GT(s.height / 16 - it.y - 1, 0) << "no room for the list's rows";
      }
      EXPECT_LE((it.x + static_cast<int>(std::strlen(it.label))) * 8, s.width);
    }
    for (int i = 0; i < s.picture_count; ++i) EXPECT_TRUE(picture_loads(s.pictures[i].name)) << s.pictures[i].name;
    lst_close();
  }
}

TEST_F(InstallData, EveryListThatAPanelEditsHasItsFormAndRecordSize) {
  for (const char* table : {"WLIST", "GLIST", "SLIST", "GR_PRS", "JIS_K", "KLIST", "SL_GO", "SNOWS"}) {
    SCOPED_TRACE(table);
    const int16_t id = static_cast<int16_t>(wfc_ftn(table));
    const char* form = nullptr;
    EXPECT_EQ(wvp_list_form(id, &form), wfc_rsize(id));
    ASSERT_NE(form, nullptr);
    bool installed = false;
    for (const FormOf& f : kForms) installed = installed || (std::strcmp(f.name, form) == 0 && f.table == id);
    EXPECT_TRUE(installed) << form;
  }
}

TEST_F(InstallData, TheListWindowsPicturesLoadAtTheirSizes) {
  struct Size {
    const char* name;
    int16_t w, h;
  } sizes[] = {{"odrix.bmp", 616, 478}, {"uparr2.bmp", 32, 32}, {"dwarr2.bmp", 32, 32},
               {"uparr.bmp", 128, 16},  {"dwarr.bmp", 128, 16}, {"lfarr.bmp", 20, 336}};
  ASSERT_EQ(std::size(sizes), std::size(kListPictures));
  for (const Size& z : sizes) {
    SCOPED_TRACE(z.name);
    std::optional<FwPicture> p = fw_bmp_load(ses_bitmap_path(z.name));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(fw_dib_width(*p), z.w);
    EXPECT_EQ(std::abs(fw_dib_height(*p)), z.h);
  }
}

TEST_F(InstallData, ThePanelsShowTheirValues) {
  names_table(F_GLIST, {"G1", "G2", "B1"});
  names_table(F_SLIST, {"S1", "S2"});
  for (const char* panel : {"bml.wv", "cs.wv", "cg.wv"}) {
    SCOPED_TRACE(panel);
    ASSERT_EQ(wvp_open_panel(panel), 0);
    const std::string name = std::string(panel).substr(0, std::strlen(panel) - 3) + "_panel.png";
    EXPECT_TRUE(plat::screenshot_window(fw_hwnd(kFwListSlot), shot_path(name.c_str())));
    lst_close();
  }
}

// A wall entered through command 21's list window in a project without lists.
TEST_F(InstallData, AWallEnteredThroughTheWallList) {
  open_project(2);
  scr_dispatch_command(21);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  EXPECT_EQ(lst_state().table, F_WLIST);
  plat::pump_messages();
  input_entry(u8s(u8"window 漢字入力\nctl-set #1000 W180\nkey Enter\n"
                  u8"window \"Input Window\"\nkey Enter\n"
                  u8"key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\ntype 180\nkey Enter\nkey Escape\n"));
  wfc_close_all();
  const WlistRecord w = input_test::record_at<WlistRecord>(table("WLIST"), 0);
  EXPECT_EQ(std::string(w.name, 9), std::string("W180\0\0\0\0\0", 9));
  EXPECT_EQ(w.kind, 1);
  EXPECT_EQ(w.thickness, 180);
  EXPECT_EQ(w.finished_faces, 2);
  EXPECT_EQ(w.transfer, 1);
}

// Command 9 opens "ki_wl" on the storey chosen in the selection window; its list shows the
// concrete masters.
TEST_F(InstallData, TheStoreyWallFormEditsTheStoreyChosen) {
  open_project(2);  // levels 3: two storeys
  names_table(F_MCONC, {"Fc21", "Fc24", "Fc27"});
  plat::script_register("expect-row", [](plat::ScriptCall& c) {
    const std::string row = ifm_list_row(static_cast<int16_t>(input_test::arg(c, 0)), static_cast<int16_t>(input_test::arg(c, 1)));
    if (row.find(c.args.at(2)) == std::string::npos) return plat::ScriptResult::fail("row " + row);
    return plat::ScriptResult::done();
  });
  scr_dispatch_command(9);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  ASSERT_EQ(wfc_rcnt(F_KI_WL), 2);
  click(kFwListSlot, 50, 120);  // the second storey
  plat::pump_messages();
  load("window \"Input Window\"\nexpect-row 0 0 Fc21\nexpect-row 0 1 Fc24\nexpect-row 0 2 Fc27\nkey Down\nkey Escape\n");
  {
    input_test::Watchdog dog(20000);
    click(kFwListSlot, 140, 160);  // the input button
  }
  EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
  input_test::script_errors().clear();
  EXPECT_EQ(plat::script_line(), 0);
  plat::reset_script();
  KiWl rec[2];
  ASSERT_EQ(wfc_read(F_KI_WL, 0, 2, rec), static_cast<int>(sizeof rec));
  EXPECT_EQ(rec[0].concrete, 1);
  EXPECT_EQ(rec[1].concrete, 2);
  sty_close_story_select();
}

// ---- the special loads' choosers and the standard masters ----

// A chooser file of the installation as the list window reads it: the selector line and one
// (picture, value, form) per choice.
struct ChooserFile {
  int count = -1;
  int selector = -1, initial = -1;
  std::vector<std::tuple<std::string, int, std::string>> choices;
};

ChooserFile read_chooser(const std::string& text) {
  ChooserFile c;
  std::istringstream lines(text);
  std::vector<std::string> body;
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != ':') body.push_back(line);
  if (body.size() < 3) return c;
  c.count = std::atoi(body[0].c_str());
  std::sscanf(body[2].c_str(), "%d %d", &c.selector, &c.initial);
  for (size_t i = 3; i < body.size(); ++i) {
    char picture[32] = {}, form[32] = {};
    int x, y, v;
    if (std::sscanf(body[i].c_str(), "\"%31[^\"]\" %d %d %d \"%31[^\"]\"", picture, &x, &y, &v, form) == 5)
      c.choices.emplace_back(picture, v, form);
  }
  return c;
}

TEST_F(InstallData, TheChoosersOfferEveryKindWithItsPictureAndForm) {
  struct Case {
    const char* chooser;
    int16_t table;
    int32_t size;
    int kinds;  // values 1 to kinds, each once
  } cases[] = {{"tlist", F_TLIST, sizeof(Tlist), 29}, {"ctlst", F_CTLST, sizeof(Ctlst), 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chooser);
    const ChooserFile f = read_chooser(get(std::string("c/ODRIX4/wsr/") + c.chooser + ".ws"));
    EXPECT_EQ(f.count, c.kinds);
    ASSERT_EQ(f.choices.size(), static_cast<size_t>(c.kinds));
    EXPECT_EQ(f.selector, 10);
    EXPECT_TRUE(f.initial >= 1 && f.initial <= c.kinds);
    std::set<int> values;
    for (const auto& [picture, value, form] : f.choices) {
      SCOPED_TRACE(picture + " " + form);
      values.insert(value);
      EXPECT_TRUE(picture_loads(picture.c_str()));
      std::optional<FwPicture> p = fw_bmp_load(ses_bitmap_path(picture.c_str()));
      ASSERT_TRUE(p.has_value());
      EXPECT_EQ(fw_dib_width(*p), 48);
      EXPECT_EQ(std::abs(fw_dib_height(*p)), 48);
      std::vector<uint8_t> record;
      EXPECT_TRUE(read_form({form.c_str(), c.table, c.size}, record));
      ifm_free_names();
    }
    EXPECT_EQ(values.size(), static_cast<size_t>(c.kinds));
    EXPECT_EQ(*values.begin(), 1);
    EXPECT_EQ(*values.rbegin(), c.kinds);
  }
}

// Which record fields each load type's form offers: the fields the type's load diagram reads.
TEST_F(InstallData, EachLoadTypesFormAsksForTheFieldsItsDiagramReads) {
  constexpr int32_t w = 12, wE = 64, PE = 68;
  auto P = [](int i) { return 16 + 4 * i; };
  auto D = [](int i) { return 32 + 4 * i; };
  auto H = [](int i) { return 52 + 4 * i; };
  const std::map<int, std::set<int32_t>> fields = {
      {1, {H(0), w, wE}}, {2, {w, wE}}, {3, {H(0), w, wE}}, {4, {H(0), w, wE}}, {5, {H(0), w, wE}},
      {6, {H(0), w, wE}}, {7, {w, wE}}, {8, {w, wE}}, {9, {w, wE}}, {10, {D(0), D(1), H(0), w, wE}},
      {11, {D(0), D(1), w, wE}}, {12, {D(0), H(0), w, wE}}, {13, {D(0), H(0), w, wE}}, {14, {w, wE}},
      {15, {P(0), PE}}, {16, {P(0), PE}}, {17, {P(0), PE}}, {18, {D(0), P(0), PE}},
      {19, {D(0), D(1), H(0), w, wE}}, {20, {D(0), D(1), H(0), w, wE}}, {21, {D(0), D(1), H(0), w, wE}},
      {22, {D(0), D(1), H(0), H(1), w, wE}}, {23, {D(0), D(1), D(2), H(0), H(1), H(2), w, wE}},
      {24, {D(0), D(1), H(0), H(1), w, wE}}, {25, {D(0), H(0), w, wE}}, {26, {D(0), D(1), H(0), w, wE}},
      {27, {D(0), D(1), D(2), H(0), w, wE}}, {28, {D(0), D(1), D(2), D(3), D(4), H(0), w, wE}},
      {29, {D(0), D(1), D(2), D(3), P(0), P(1), P(2), P(3), PE}},
  };
  const ChooserFile f = read_chooser(get("c/ODRIX4/wsr/tlist.ws"));
  for (const auto& [picture, value, form] : f.choices) {
    SCOPED_TRACE(form + " for type " + std::to_string(value));
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form({form.c_str(), F_TLIST, sizeof(Tlist)}, record));
    std::set<int32_t> offered;
    const IfmState& st = ifm_state();
    for (int i = 0; i < st.item_count; ++i) offered.insert(st.items[i].offset);
    ifm_free_names();
    std::set<int32_t> want = fields.at(value);
    want.insert({0, 11});  // the name and the output flags
    EXPECT_EQ(offered, want);
  }
}

TEST_F(InstallData, TheStandardMastersMakeEveryTableOfANewProject) {
  wfc_close_all();
  EXPECT_EQ(wfc_create_project(2), 0);
  EXPECT_EQ(get("c/ODRIX4/ZELVO.LOG").find("Copy Error"), std::string::npos);
  int tables = 0;
  for (int16_t id = 0; id < kWfcSlots; ++id) {
    wfc_define(id);
    const TableHeader& h = wfc_state().slots[id];
    if (!(h.flags & kWfcDefined)) continue;
    ++tables;
    SCOPED_TRACE(h.name);
    const std::string file = get(std::string("c/ODRIX4DATA/zd002/") + h.name + ".DAT");
    ASSERT_GE(file.size(), sizeof(TableHeader));
    TableHeader disk;
    std::memcpy(&disk, file.data(), sizeof disk);
    EXPECT_STREQ(disk.name, h.name);
    EXPECT_EQ(disk.rsize, h.rsize);
    EXPECT_EQ(disk.offset, 40);
    EXPECT_EQ(file.size(), 40 + static_cast<size_t>(disk.rsize) * static_cast<size_t>(disk.rcount));
    const bool master = std::find(zmt_master_names().begin(), zmt_master_names().end(), h.name) != zmt_master_names().end();
    EXPECT_EQ(disk.rcount > 0, master);
  }
  EXPECT_EQ(tables, 157);
  // The project opens every table it was given.
  wfc_select(2);
  EXPECT_EQ(wfc_rcnt(F_MCONC), 7);
  EXPECT_EQ(wfc_rcnt(F_MHIGIR), 0);
}

// The default master numbers 1 to 4 of the storey-wise master sets name existing masters in
// rising strength, and every steel number names a steel.
TEST_F(InstallData, TheDefaultMasterNumbersNameRisingMasters) {
  wfc_close_all();
  ASSERT_EQ(wfc_create_project(2), 0);
  wfc_select(2);
  auto records = [](int16_t table, auto rec) {
    std::vector<decltype(rec)> v(static_cast<size_t>(wfc_rcnt(table)));
    if (!v.empty()) wfc_read(table, 0, static_cast<int32_t>(v.size()), v.data());
    return v;
  };
  const auto steel = records(F_MTETSU, Mtetsu{});
  const auto walls = records(F_MLWLL, Mlwll{});
  const auto beams = records(F_MLGIR, Mlgir{});
  const auto ends = records(F_MHIWLL, Mhiwll{});
  ASSERT_GE(walls.size(), 4u);
  ASSERT_GE(beams.size(), 4u);
  ASSERT_GE(ends.size(), 3u);
  auto steel_ok = [&](int n) { return n >= 1 && n <= static_cast<int>(steel.size()) && steel[n - 1].name[0] != 0; };
  // Bar area per metre of wall, per beam end, per wall end.
  auto area = [](int d) { return d * d; };
  double last = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Mlwll& m = walls[i];
    const double a = (m.arrangement == 1 ? 1 : 2) * area(m.bar[2]) / static_cast<double>(m.pitch[1]);
    EXPECT_GT(a, last) << i;
    last = a;
    EXPECT_TRUE(steel_ok(m.steel));
  }
  last = 0;
  for (size_t i = 0; i < 4; ++i) {
    const Mlgir& m = beams[i];
    const double a = m.bars[0] * area(m.value10);
    EXPECT_GT(a, last) << i;
    last = a;
    EXPECT_TRUE(steel_ok(m.main_steel) && steel_ok(m.stirrup_steel));
  }
  last = 0;
  for (size_t i = 0; i < 3; ++i) {
    const Mhiwll& m = ends[i];
    const double a = m.value20 * area(m.value12);
    EXPECT_GT(a, last) << i;
    last = a;
    EXPECT_TRUE(steel_ok(m.steel[0]) && steel_ok(m.steel[1]));
  }
}

// A master of a fresh project opened from its list and confirmed through every item; check
// runs while the form is open.
class MasterForms : public InstallData {
 protected:
  void SetUp() override {
    InstallData::SetUp();
    wfc_close_all();
    ASSERT_EQ(wfc_create_project(1), 0);
    wfc_select(1);
    open_project(1);
    // expect-shown ITEM TEXT: the item's value as the form shows it, without blanks.
    plat::script_register("expect-shown", [](plat::ScriptCall& c) {
      std::string shown;
      ifm_convert_value(0, static_cast<int16_t>(input_test::arg(c, 0)), shown);
      shown.erase(0, shown.find_first_not_of(' '));
      if (shown != c.args.at(1)) return plat::ScriptResult::fail("item " + c.args.at(0) + " shows " + shown);
      return plat::ScriptResult::done();
    });
  }
  // Opens entry `entry` of the list of command `command` and runs the script lines in its
  // form, which starts past the entry's name: checks, then Enter up to the last item and Esc.
  void edit(int16_t command, int16_t entry, const std::string& checks, int items) {
    scr_dispatch_command(command);
    ASSERT_TRUE(fw_slot_open(kFwListSlot));
    lst_state().current = entry;
    plat::pump_messages();
    std::string script = "window \"Input Window\"\n" + checks;
    for (int i = 2; i < items; ++i) script += "key Enter\n";  // on to the last item, so that Esc ends it
    input_entry(script + "key Escape\n");
    lst_close();
  }
};

TEST_F(MasterForms, TheConcreteOfFc24ShowsTheRulesValues) {
  Mconc before{};
  ASSERT_GT(wfc_read(F_MCONC, 2, 1, &before), -1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(before.name)), "Fc24");
  std::string checks = "expect-shown 2 24.0\nexpect-shown 3 24.0\n";
  const char* values[] = {"22.669", "9.445", "8.0", "16.0", "0.73", "1.095", "1.540", "2.310", "2.310", "3.465"};
  for (int i = 0; i < 10; ++i) checks += "expect-shown " + std::to_string(4 + i) + " " + values[i] + "\n";
  edit(221, 2, checks, 14);
  Mconc after{};
  wfc_read(F_MCONC, 2, 1, &after);
  EXPECT_EQ(after.strength, 2400.0f);
  EXPECT_EQ(after.unit_weight, 24.0f);
  const float* a = &after.young;
  const float* b = &before.young;
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(a[i], b[i], std::abs(b[i]) * 1e-6) << i;
  EXPECT_EQ(std::memcmp(after.name, before.name, sizeof after.name), 0);
}

TEST_F(MasterForms, TheSteelSd345ComesBackByteForByte) {
  Mtetsu before{};
  ASSERT_GT(wfc_read(F_MTETSU, 1, 1, &before), -1);
  EXPECT_EQ(std::string(before.name), "SD345");
  edit(222, 1, "expect-shown 2 215\nexpect-shown 3 345\n", 6);
  Mtetsu after{};
  wfc_read(F_MTETSU, 1, 1, &after);
  EXPECT_EQ(std::memcmp(&after, &before, sizeof after), 0);
  EXPECT_EQ(after.ft_long, 21500);
  EXPECT_EQ(after.ft_short, 34500);
}

// Command 31 in a fresh project: the chooser opens the form of its initial kind, a click on
// a picture switches the kind, and the form of the uniform line load stores w. A click in the
// chooser while a form opened by a click is open ends that form; the next click switches;
// the chooser itself ends with its own Esc.
TEST_F(MasterForms, ASpecialLoadEnteredThroughItsPicture) {
  scr_dispatch_command(31);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  ASSERT_EQ(lst_state().table, F_TLIST);
  plat::script_register("expect-form", [](plat::ScriptCall& c) {
    if (c.args.at(0) != ifm_state().name) return plat::ScriptResult::fail(std::string("form ") + ifm_state().name);
    return plat::ScriptResult::done();
  });
  // The picture of type t: cell (1 + 7 ((t - 1) % 8), 1 + 4 ((t - 1) / 8)), 48 pixels square.
  auto picture = [](int t, int dx = 0) {
    return std::to_string(8 * (1 + 7 * ((t - 1) % 8)) + 18 + dx) + " " + std::to_string(16 * (1 + 4 * ((t - 1) / 8)) + 24);
  };
  plat::pump_messages();
  input_entry(u8s(u8"window 選んで下さい\nmove 5 5\nwindow 漢字入力\nkey Enter\nwindow \"Input Window\"\nexpect-form tl_line\n"
           u8"window 選んで下さい\nclick ") + picture(10) +
       u8s(u8"\nwindow 漢字入力\nkey Enter\nwindow \"Input Window\"\nexpect-form tl_ddh\nsleep 100\nshot ") + shot_path("tlist.png") + u8s(u8"\n"
           u8"window 選んで下さい\nclick ") + picture(14, 0) +
       "\nclick " + picture(14, 12) +
       u8s(u8"\nwindow 漢字入力\nctl-set #1000 L14\nkey Enter\nwindow \"Input Window\"\nexpect-form tl_line\nkey Enter\n") +
       "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\nkey Backspace\n"
       "key Backspace\nkey Backspace\nkey Backspace\nkey Backspace\ntype 5.0\nkey Enter\nkey Escape\n" +
       u8s(u8"window 選んで下さい\nkey Escape\n"));
  lst_close();
  Tlist t{};
  ASSERT_GT(wfc_read(F_TLIST, 0, 1, &t), -1);
  EXPECT_EQ(t.type, 14);
  EXPECT_EQ(t.w, 5.0f);
  EXPECT_EQ(t.flags, 3);
  EXPECT_EQ(std::string(t.name, 3), "L14");
}

// ---- the foundation and basement forms ----

const FormOf& form_named(const char* name) {
  for (const FormOf& f : kForms)
    if (std::strcmp(f.name, name) == 0) return f;
  ADD_FAILURE() << name;
  return kForms[0];
}

// The fields that each form must offer, as their readers take them from the user, and the
// byte ranges that the programs write themselves, which no item may cover.
TEST_F(InstallData, TheFoundationFormsOfferWhatTheirReadersTakeAndNotWhatTheProgramsWrite) {
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;  // [from, to)
  struct Case {
    const char* form;
    std::vector<int32_t> offered;
    Ranges written;
    std::vector<int32_t> shown = {};  // shown and never taken from the user
  };
  auto step = [](std::vector<int32_t>& v, int32_t from, int32_t to, int32_t by) {
    for (int32_t o = from; o < to; o += by) v.push_back(o);
  };
  std::vector<Case> cases;
  {  // the pile list: its settings, the three kinds and the rows' own values; the transfer
     // writes the kind bytes and each row's tip diameter, moduli, section and kh
    Case c{"ftpil", {0, 16, 144, 152, 156, 160, 164, 171, 172, 173, 188, 192, 196, 197, 198, 199, 200, 204,
                     208, 212, 216, 220, 224, 228, 248, 250}, {{168, 171}}};
    for (int k = 0; k < kFtpilKinds; ++k) {
      c.offered.insert(c.offered.end(), {145 + k, 149 + k, 232 + 2 * k});
      for (int r = 0; r < kFtpilRows; ++r) {
        const int32_t b = 256 + 880 * k + 88 * r;
        c.offered.insert(c.offered.end(), {b + 4, b + 8, b + 12, b + 16, b + 20, b + 44});
        if (k == 0) c.offered.insert(c.offered.end(), {b + 56, b + 58});  // the cast-in-place bars
        c.written.insert(c.written.end(), {{b + 24, b + 28}, {b + 32, b + 44}, {b + 48, b + 52}, {b + 60, b + 64}});
      }
    }
    cases.push_back(c);
  }
  cases.push_back({"ftkyopi", {0, 4, 8, 12, 16, 20, 24, 28, 30, 32, 33, 37, 44, 48, 52, 53, 54, 55, 56, 60}, {{51, 52}}});
  {
    // The count and the members come from the placement: shown beside the shares, not taken.
    Case c{"kslist", {0, 12, 616, 618, 628, 632, 634, 635, 636, 640, 644, 648}, {{652, 668}}, {10}};
    step(c.offered, 216, 616, 4);  // the shares of the hundred members
    step(c.shown, 16, 216, 2);
    cases.push_back(c);
  }
  {
    Case c{"kst", {}, {}};
    for (int j = 0; j < kKstGroups; ++j) c.offered.insert(c.offered.end(), {32 * j, 640 + 8 * j, 644 + 8 * j});
    cases.push_back(c);
  }
  cases.push_back({"ftpind", {0, 4, 6}, {}});
  {
    Case c{"ftftin", {0, 176, 178, 308, 309, 310}, {}};
    step(c.offered, 12, 52, 4);
    cases.push_back(c);
  }
  cases.push_back({"kmm", {0, 10, 12, 14, 16, 20, 24, 28, 32, 36, 40, 44}, {}});
  {  // step 11 writes the control words, the concrete's unit weight, the base level and the
     // point loads' applied flags
    Case c{"box_inp", {0, 10, 30, 31, 32, 33, 34, 35, 36, 37, 54, 56, 58, 60, 128, 156, 208, 832, 834},
           {{48, 54}, {200, 208}}};
    for (int k : {0, 1, 2, 3, 5})
      c.offered.insert(c.offered.end(), {62 + 2 * k, 74 + 2 * k, 86 + 2 * k, 98 + 2 * k, 836 + 2 * k, 132 + 4 * k});
    step(c.offered, 112, 128, 4);
    step(c.offered, 164, 200, 4);
    step(c.offered, 208, 236, 4);
    for (int i = 0; i < kBoxPointLoads; ++i) {
      const int32_t b = 304 + 48 * i;
      c.offered.insert(c.offered.end(), {b, b + 16, b + 20, b + 24});
      c.written.push_back({b + 2, b + 6});
    }
    cases.push_back(c);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(form_named(c.form), record));
    const IfmState& s = ifm_state();
    std::set<int32_t> offsets, shown_only;
    std::vector<bool> covered(record.size(), false);
    for (int i = 0; i < s.item_count; ++i) {
      const WsItem& it = s.items[i];
      const bool field = it.kind == ifm_kind::kanji || it.kind == ifm_kind::field;
      (field && s.tp1[it.extra].min > s.tp1[it.extra].max ? shown_only : offsets).insert(it.offset);
      for (int32_t b = 0; b < ifm_field_bytes(it); ++b) covered[static_cast<size_t>(it.offset + b)] = true;
    }
    ifm_free_names();
    for (int32_t o : c.offered) EXPECT_TRUE(offsets.count(o)) << "no item at " << o;
    for (int32_t o : c.shown) EXPECT_TRUE(shown_only.count(o)) << "no shown-only item at " << o;
    EXPECT_EQ(shown_only.size(), c.shown.size()) << "an item takes nothing typed";
    for (const auto& [from, to] : c.written)
      for (int32_t b = from; b < to; ++b) EXPECT_FALSE(covered[static_cast<size_t>(b)]) << "an item covers " << b;
  }
}

// The fifteenth item of the foundation settings holds the largest bar pitch of the mat slab
// in cm, shown and typed in mm.
TEST_F(InstallData, TheFoundationSettingsShowTheBarPitchInMillimetres) {
  std::vector<uint8_t> record;
  ASSERT_TRUE(read_form(form_named("ftkyopi"), record));
  const WsItem& it = ifm_state().items[14];
  EXPECT_EQ(it.offset, static_cast<int32_t>(offsetof(FtkyopiRecord, slab_max_pitch_cm)));
  EXPECT_EQ(it.type, 'b');
  record[offsetof(FtkyopiRecord, slab_max_pitch_cm)] = 2;
  std::string shown;
  ifm_convert_value(0, 14, shown);
  EXPECT_EQ(shown, "  20");
  std::string typed = "25";
  ifm_convert_value(1, 14, typed);
  EXPECT_EQ(record[offsetof(FtkyopiRecord, slab_max_pitch_cm)], 2);
  ifm_free_names();
}

// The pile forms name what their fields hold: a group of the horizontal resistance lists
// load-concentration lists (their pile lists make the group), the pile list's end condition is
// the pile tip's (the head is held by αr), and its w is E0 in N/cm2.
TEST_F(InstallData, ThePileFormsNameWhatTheirFieldsHold) {
  struct Case {
    const char* form;
    int32_t offset;     // the item whose label is checked, -1 none
    const char* label;  // its label's start
    const char* text;   // held by one of the form's texts
  };
  const Case cases[] = {
      {"kst", -1, "", "基礎荷重集中リスト (例: 3-5,8)"},
      {"ftpil", static_cast<int32_t>(offsetof(FtpilRecord, end_condition)), "杭先端", "w: E0 N/cm2"},
      {"ftpil", static_cast<int32_t>(offsetof(FtpilRecord, fixity)), "杭頭の固定度", "w: E0 N/cm2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.offset));
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(form_named(c.form), record));
    const IfmState& s = ifm_state();
    bool text = false;
    for (int i = 0; i < s.text_count; ++i) text = text || std::strstr(s.texts[i].text, c.text) != nullptr;
    EXPECT_TRUE(text) << c.text;
    if (c.offset >= 0) {
      const WsItem* item = nullptr;
      for (int i = 0; i < s.item_count; ++i)
        if (s.items[i].offset == c.offset) item = &s.items[i];
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(std::string(item->label).rfind(c.label, 0), 0u) << item->label;
    }
    ifm_free_names();
  }
}

// A new entry of each form is one that its readers take as it stands.
TEST_F(InstallData, ANewFoundationOrBasementEntryIsOneItsReadersTake) {
  auto fresh = [&](const char* name) {
    std::vector<uint8_t> record;
    EXPECT_TRUE(read_form(form_named(name), record));
    ifm_set_defaults();
    ifm_free_names();
    return record;
  };
  auto as = [](const std::vector<uint8_t>& bytes, auto rec) {
    std::memcpy(&rec, bytes.data(), sizeof rec);
    return rec;
  };
  // The basement list passes the five input checks of step 11 and is designed.
  const BoxInp box = as(fresh("box_inp"), BoxInp{});
  EXPECT_EQ(box.run, 1);
  EXPECT_TRUE(box.spans >= 1 && box.spans <= kBoxMaxSpans);
  for (int i = 0; i < kBoxMaxSpans; ++i) EXPECT_NE(box.span[i], 0.0f) << i;
  EXPECT_NE(box.height, 0.0f);
  EXPECT_NE(box.spring, 0.0f);
  EXPECT_GT(box.concrete, 0);
  EXPECT_GT(box.steel, 0);
  EXPECT_TRUE(box.term == 1 || box.term == 2);
  EXPECT_TRUE(box.snow == 1 || box.snow == 2);
  // The groups of the horizontal resistance are no groups until they are named and loaded.
  const KstRecord kst = as(fresh("kst"), KstRecord{});
  for (int j = 0; j < kKstGroups; ++j) {
    EXPECT_EQ(std::string(kst.texts[j], 2), "Un") << j;
    EXPECT_EQ(kst.values[j][0], 0.0f);
    EXPECT_EQ(kst.values[j][1], 0.0f);
  }
  // A pile count list has a name in the list window (its first byte) and leaves the count to
  // the design.
  const FtpindRecord count = as(fresh("ftpind"), FtpindRecord{});
  EXPECT_EQ(count.pile_count, kFtpindDesign);
  EXPECT_EQ(count.horizontal[0], kFtpindDesign);
  EXPECT_EQ(count.horizontal[1], kFtpindDesign);
  // The footing's bar count divides the footing design.
  const FtftinRecord footing = as(fresh("ftftin"), FtftinRecord{});
  EXPECT_GE(footing.bar_count, 1);
  EXPECT_GT(footing.concrete, 0);
  EXPECT_GT(footing.bar_master, 0);
  // A footing list stands at the middle of its piece and names a footing.
  const KslistRecord list = as(fresh("kslist"), KslistRecord{});
  EXPECT_EQ(list.centre_position, 9999999);
  EXPECT_EQ(list.footing_list, 1);
  EXPECT_EQ(list.shares[kKslistMembers - 1], 100.0f);
}

// The foundation lists of a fresh project entered through their list windows.
class FoundationForms : public MasterForms {
 protected:
  // The script that walks form f from its first item: name into the kanji dialog of the first
  // item, the texts given by field offset typed into their fields, Enter on every other item
  // up to the last one typed, then Escape on the item after it. An empty name walks a list
  // that has its name already: its form starts on the item after the name.
  std::string walk(const FormOf& f, const std::string& name, const std::map<int32_t, std::string>& typed) {
    std::vector<uint8_t> record;
    EXPECT_TRUE(read_form(f, record));
    const IfmState& s = ifm_state();
    int last = 0;
    for (int i = 0; i < s.item_count; ++i)
      if (typed.count(s.items[i].offset)) last = i;
    std::string script = "window \"Input Window\"\n";
    for (int i = name.empty() ? 1 : 0; i <= last; ++i) {
      const WsItem& it = s.items[i];
      if (it.kind == ifm_kind::kanji) {
        script += u8s(u8"window 漢字入力\n") + (i == 0 ? "ctl-set #1000 " + name + "\n" : "") +
                  "key Enter\nwindow \"Input Window\"\n";
      } else if (typed.count(it.offset)) {
        for (int k = 0; k < s.tp1[it.extra].width; ++k) script += "key Backspace\n";
        script += "type " + typed.at(it.offset) + "\nkey Enter\n";
      } else {
        script += "key Enter\n";
      }
    }
    ifm_free_names();
    return script + "key Escape\n";
  }
  template <typename T>
  static T field(const void* record, size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const uint8_t*>(record) + offset, sizeof v);
    return v;
  }
};

// Command 402 enters a pile list; command 415 then fills its rows from the pile master of
// its guideline, type and entry.
TEST_F(FoundationForms, APileListTakesItsRowsFromThePileMaster) {
  scr_dispatch_command(402);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  ASSERT_EQ(lst_state().table, F_FTPIL);
  plat::pump_messages();
  input_entry(walk(form_named("ftpil"), "P1", {{144, "1"}, {145, "1"}, {232, "1"}, {276, "0.5"}}));
  lst_close();
  auto stored = [] {
    FtpilRecord p{};
    EXPECT_GT(wfc_read(F_FTPIL, 0, 1, &p), -1);
    return p;
  };
  FtpilRecord p = stored();
  EXPECT_EQ(std::string(p.name, 3), std::string("P1\0", 3));
  EXPECT_EQ(field<int8_t>(&p, 144), 1);
  EXPECT_EQ(field<int8_t>(&p, 145), 1);
  EXPECT_EQ(field<int16_t>(&p, 232), 1);
  EXPECT_EQ(field<float>(&p, 276), 0.5f);
  EXPECT_EQ(p.rows[0][1].diameter, 0.0f);  // a row not given is not in use

  // Guideline 1, type 1 (formula kind 1), entry 1: ten sizes of 300 to 1200 mm.
  std::vector<PileMasterRecord> set(kPileGuidelines);
  set[0].guideline_no = 1;
  set[0].pile_types[0].pile_type_no = 1;
  PileMasterEntry& e = set[0].pile_types[0].entries[0];
  e.num[(304 - 140) / 4] = 400;  // the concrete modulus of the formula kinds other than 3
  for (int k = 0; k < kFtpilRows; ++k) e.num[pile_size_item(k + 1, 0)] = 300.0f + 100.0f * static_cast<float>(k);
  ASSERT_GT(wfc_writ(F_SISIN_MAST, 0, kPileGuidelines, set.data()), -1);
  verta_test::answer_boxes_with({"Y"});
  scr_dispatch_command(415);
  af_reset();
  p = stored();
  EXPECT_EQ(p.kind[0], 1);
  for (int r = 0; r < kFtpilRows; ++r) {
    EXPECT_EQ(p.rows[0][r].diameter, 300.0f + 100.0f * static_cast<float>(r)) << r;
    EXPECT_EQ(p.rows[0][r].tip_diameter, p.rows[0][r].diameter) << r;  // formula kind 1
    EXPECT_EQ(p.rows[0][r].modulus, 400.0f) << r;
  }
  EXPECT_EQ(p.rows[1][0].diameter, 0.0f);  // the second kind has no pile type
  EXPECT_EQ(std::string(p.name, 3), std::string("P1\0", 3));
}

// A footing list edited in its form keeps the member loads that the placement gave it.
TEST_F(FoundationForms, AFootingListKeepsTheLoadsItGathers) {
  // The footing list the load list names (a number that names none is refused).
  const FtftinRecord footing{};
  ASSERT_GT(wfc_writ(F_FTFTIN, 0, 1, &footing), -1);
  KslistRecord k{};
  std::memcpy(k.name, "F1", 2);
  k.member_count = 2;
  k.members[0] = 5;
  k.members[1] = 7;
  k.centre_position = 1500;
  k.footing_list = 3;
  ASSERT_GT(wfc_writ(F_KSLIST, 0, 1, &k), -1);
  ASSERT_EQ(lst_list_select(F_KSLIST, "kslist", 0), 0);
  plat::pump_messages();
  input_entry(walk(form_named("kslist"), "", {{12, "9999999"}, {632, "1"}}));
  lst_close();
  KslistRecord got{};
  ASSERT_GT(wfc_read(F_KSLIST, 0, 1, &got), -1);
  EXPECT_EQ(field<int32_t>(&got, 12), 9999999);
  EXPECT_EQ(field<int16_t>(&got, 632), 1);
  const uint8_t* before = reinterpret_cast<const uint8_t*>(&k);
  const uint8_t* after = reinterpret_cast<const uint8_t*>(&got);
  EXPECT_TRUE(std::equal(before + 10, before + 12, after + 10)) << "the count changed";
  EXPECT_TRUE(std::equal(before + 16, before + 216, after + 16)) << "the entries changed";
  EXPECT_EQ(std::string(got.name, 3), std::string("F1\0", 3));
}

// The footing list form shows the list's count and members beside their shares and takes
// nothing typed into them, while a share typed is taken; a new list starts without members,
// though the window's buffer last held a list with them, and so does a copy, which stands on
// no column.
TEST_F(FoundationForms, AFootingListShowsItsMembersAndANewOneOrACopyStartsWithout) {
  // The footing list the load list names (a number that names none is refused).
  const FtftinRecord footing{};
  ASSERT_GT(wfc_writ(F_FTFTIN, 0, 1, &footing), -1);
  KslistRecord k{};
  std::memcpy(k.name, "F1", 2);
  k.member_count = 2;
  k.members[0] = 5;
  k.members[1] = 7;
  k.shares[0] = 100.0f;
  k.shares[1] = 40.0f;
  k.centre_position = 9999999;
  k.footing_list = 1;
  ASSERT_GT(wfc_writ(F_KSLIST, 0, 1, &k), -1);

  std::vector<uint8_t> record;
  ASSERT_TRUE(read_form(form_named("kslist"), record));
  std::memcpy(record.data(), &k, sizeof k);
  std::map<int32_t, std::string> shown;
  for (int i = 0; i < ifm_state().item_count; ++i)
    if (ifm_state().items[i].offset < 224) ifm_convert_value(0, static_cast<int16_t>(i), shown[ifm_state().items[i].offset]);
  ifm_free_names();
  EXPECT_EQ(shown[10], "  2");
  EXPECT_EQ(shown[16], "   5");
  EXPECT_EQ(shown[18], "   7");
  EXPECT_EQ(shown[20], "   0");
  EXPECT_EQ(shown[216], "100.0");
  EXPECT_EQ(shown[220], " 40.0");

  ASSERT_EQ(lst_list_select(F_KSLIST, "kslist", 0), 0);
  plat::pump_messages();
  input_entry(walk(form_named("kslist"), "", {{10, "0"}, {16, "9"}, {18, "1"}, {220, "60"}}));
  KslistRecord got{};
  ASSERT_GT(wfc_read(F_KSLIST, 0, 1, &got), -1);
  EXPECT_EQ(got.member_count, 2);
  EXPECT_EQ(got.members[0], 5);
  EXPECT_EQ(got.members[1], 7);
  EXPECT_EQ(got.shares[1], 60.0f);

  lst_state().current = 1;
  input_entry(walk(form_named("kslist"), "F2", {{632, "1"}}));
  ASSERT_GT(wfc_read(F_KSLIST, 1, 1, &got), -1);
  EXPECT_EQ(std::string(got.name, 3), std::string("F2\0", 3));
  EXPECT_EQ(got.member_count, 0);
  EXPECT_EQ(std::count(got.members, got.members + kKslistMembers, 0), kKslistMembers);

  lst_state().current = 0;
  lst_edit_entry(2);
  lst_close();
  ASSERT_EQ(wfc_rcnt(F_KSLIST), 3);
  ASSERT_GT(wfc_read(F_KSLIST, 2, 1, &got), -1);
  EXPECT_EQ(std::string(got.name, 3), std::string("F1\0", 3));
  EXPECT_EQ(got.footing_list, 1);
  EXPECT_EQ(got.shares[1], 60.0f);
  EXPECT_EQ(got.member_count, 0);
  EXPECT_EQ(std::count(got.members, got.members + kKslistMembers, 0), kKslistMembers);
  ASSERT_GT(wfc_read(F_KSLIST, 0, 1, &got), -1);
  EXPECT_EQ(got.member_count, 2) << "the original keeps its members";
}

// A new user's basement list, through command 96's list window: entered (two cells, a point
// load on the bottom slab), edited (the height, the rest kept), and refused twice on the way:
// a span count beyond 4 and a point load beyond the box (4.0 + 3.5 m), each with its box, the
// old value standing, the user typing again on the same field.
// Reopened, a named foundation or basement list takes what is typed into one field into that
// field alone: whichever field is clicked (the form may first open the kanji box on its
// description or comment, which the click ends), every other field keeps its value.
TEST_F(FoundationForms, TypingIntoAReopenedListChangesOnlyTheFieldTyped) {
  struct Case {
    const char* form;
    int16_t command;
    int32_t comment;  // offset of the kanji text the reopened form starts on (-1 none)
  };
  for (const Case& c : {Case{"box_inp", 96, 10}, Case{"ftftin", 406, -1}, Case{"ftpil", 402, 16}}) {
    SCOPED_TRACE(c.form);
    const FormOf& f = form_named(c.form);
    std::vector<uint8_t> original;
    ASSERT_TRUE(read_form(f, original));
    ifm_set_defaults();
    std::memcpy(original.data(), "T1", 2);
    if (c.comment >= 0) std::memcpy(original.data() + c.comment, "BOX", 3);
    // The items typed, where the form shows them, and a value each takes that differs from
    // the one it holds.
    struct Typed {
      int16_t item;
      int x, y;  // client pixel of the item's value
      std::string text;
      size_t from, to;  // the field's bytes
    };
    std::vector<Typed> typed;
    {
      IfmState& s = ifm_state();
      fw_open_window(kIfmSlot, -1, -1, static_cast<int16_t>(s.width * 8), static_cast<int16_t>(s.height * 16), 5,
                     "Input Window");
      ifm_build_hit_table();
      // Each row of the form and each column of its tables once: the first field met of each.
      std::set<int> rows, columns;
      for (int16_t i = 0; i < s.area_count; ++i) {
        const WsHitArea& a = s.areas[i];
        const WsItem& it = s.items[a.item];
        if (a.choice != -1 || it.kind != ifm_kind::field) continue;
        if (!rows.insert(it.y).second && !columns.insert(it.x).second) continue;
        columns.insert(it.x);
        for (const char* text : {"7", "1", "2", "0.5", "3.5"}) {
          std::string shown, t = text;
          ifm_convert_value(0, a.item, shown);
          std::vector<uint8_t> before(s.record, s.record + s.record_size);
          if (!ifm_refusal(a.item, t).empty()) continue;
          ifm_convert_value(1, a.item, t);
          std::string now;
          ifm_convert_value(0, a.item, now);
          std::memcpy(s.record, before.data(), before.size());
          if (now == shown) continue;
          typed.push_back({a.item, a.x2 - 4, s.height * 16 - 1 - (a.y1 + a.y2) / 2, text,
                           static_cast<size_t>(it.offset), static_cast<size_t>(it.offset + ifm_field_bytes(it))});
          break;
        }
      }
      fw_close_window(kIfmSlot);
      ifm_free_names();
    }
    ASSERT_GT(typed.size(), 3u);
    wfc_writ(f.table, 0, 1, original.data());
    for (const Typed& t : typed) {
      SCOPED_TRACE(t.item);
      wfc_writ(f.table, 0, 1, original.data());
      scr_dispatch_command(c.command);
      ASSERT_TRUE(fw_slot_open(kFwListSlot));
      lst_state().current = 0;
      plat::pump_messages();
      std::string script = c.comment >= 0 ? u8s(u8"window 漢字入力\nsleep 50\n") : std::string();
      if (&t == &typed.front()) script += "shot " + shot_path((std::string("reopened_") + c.form + ".png").c_str()) + "\n";
      script += "window \"Input Window\"\nclick " + std::to_string(t.x) + " " + std::to_string(t.y) + "\n";
      for (int k = 0; k < 12; ++k) script += "key Backspace\n";
      script += "type " + t.text + "\nclick 4 4 right\n";  // the right click takes what was typed
      input_entry(script);
      lst_close();
      std::vector<uint8_t> got(original.size());
      ASSERT_GT(wfc_read(f.table, 0, 1, got.data()), -1);
      // The field typed changed; everything else, the comment first, is as it was.
      EXPECT_NE(std::vector<uint8_t>(got.begin() + t.from, got.begin() + t.to),
                std::vector<uint8_t>(original.begin() + t.from, original.begin() + t.to));
      std::copy(original.begin() + t.from, original.begin() + t.to, got.begin() + t.from);
      EXPECT_EQ(got, original);
    }
  }
}

// The prompt line says what the command that opened a form wants (where a pile list is
// named, say); it stays readable while any form of the foundation menu or the basement list is
// open, with the kanji box the form may open first: each row the plan shows is on the screen
// as the plan draws it. The pile and basement forms are too tall to stand above it. A prompt
// shown while the form is open is readable too, with nothing of a longer one left beside it.
TEST_F(FoundationForms, EachFoundationFormLeavesThePromptLineReadable) {
  // prompt-readable [CELLS]: every row the prompt line holds is found on the composed screen
  // as the plan's own pixels of its text, followed by blank cells (one colour) up to CELLS
  // from its start, as is an empty lower row; at least one row holds text. A row not found is a failure of the test, and
  // the script goes on, so that the form ends.
  plat::script_register("prompt-readable", [](plat::ScriptCall& c) {
    const plat::Hwnd plan = fw_hwnd(0);
    const plat::Surface* own = plat::window_surface(plan);
    if (!own || !fw_slot_open(kIfmSlot)) return plat::ScriptResult::fail("no plan or no form");
    const std::string form = ifm_state().name;
    const plat::Point o = plat::client_offset(plan);
    const plat::Surface screen = plat::compose_screen();
    const int cells = c.args.empty() ? 0 : input_test::arg(c, 0);
    int rows = 0;
    for (int r = 0; r < kSesPromptRows; ++r) {
      const std::string& text = ses_state().prompt_rows[r];
      if (text.empty()) continue;
      ++rows;
      // The plan (616 x 528) shows the prompt's rows from pixel 16 of its two lowest rows.
      const int left = o.x + 16, top = o.y + 528 - 32 + 16 * r, w = 8 * static_cast<int>(text.size());
      auto same_at = [&](int x, int y) {
        for (int dy = 0; dy < 16; ++dy)
          for (int dx = 0; dx < w; ++dx)
            if (screen.get(x + dx, y + dy) != own->get(left + dx, top + dy)) return false;
        return true;
      };
      bool found = false;
      for (int y = 0; y + 16 <= screen.height && !found; ++y)
        for (int x = 0; x + w <= screen.width && !found; ++x) {
          if (!same_at(x, y)) continue;
          found = true;
          // Past its text, and over the whole lower row when the prompt leaves it empty.
          const uint32_t blank = screen.get(x + w, y);
          const bool lower_empty = r == 0 && ses_state().prompt_rows[1].empty();
          bool clear = true;
          for (int dy = 0; dy < (lower_empty ? 32 : 16) && clear; ++dy)
            for (int dx = dy < 16 ? w : 0; dx < 8 * cells && clear; ++dx) clear = screen.get(x + dx, y + dy) == blank;
          EXPECT_TRUE(clear) << form << ": row " << r << " of the prompt line has something beside its text";
        }
      EXPECT_TRUE(found) << form << ": row " << r << " of the prompt line is hidden";
    }
    EXPECT_GT(rows, 0) << form << ": nothing on the prompt line";
    return plat::ScriptResult::done();
  });
  // short-prompt: a prompt of one short row, shown while the form is open.
  plat::script_register("short-prompt", [](plat::ScriptCall&) {
    ses_show_prompt("転送終了");
    return plat::ScriptResult::done();
  });
  // A prompt of two rows for the forms whose command shows none.
  const char* const kTwoRows =
      "フーチングリストは図に配置しません：基礎荷重集中リストのフーチングリスト番号で指定して下さい";
  struct Case {
    const char* form;
    int16_t command;  // 0: the list window opened directly (its command needs foundation members)
    bool direct;      // the command opens the form itself, not a list window
  };
  const Case cases[] = {
      {"ftkyopi", 401, true}, {"ftpil", 402, false}, {"ftpind", 403, false}, {"kslist", 0, false},
      {"kst", 405, true},     {"ftftin", 406, false}, {"slist", 407, false}, {"kmm", 0, false},
      {"box_inp", 96, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    const FormOf& f = form_named(c.form);
    std::vector<uint8_t> record;
    ASSERT_TRUE(read_form(f, record));
    const bool kanji_first = ifm_state().items[0].kind == ifm_kind::kanji;
    ifm_free_names();
    const std::string script = (kanji_first ? u8s(u8"window 漢字入力\n") : std::string("window \"Input Window\"\n")) +
                               "sleep 50\nshot " + shot_path((std::string("prompt_") + c.form + ".png").c_str()) +
                               "\nprompt-readable\nshort-prompt\nprompt-readable 48\nkey Escape\n";
    ses_prompt_drawn_over();
    if (c.direct) {
      ses_show_prompt(kTwoRows);
      load(script);
      input_test::Watchdog dog(20000);
      scr_dispatch_command(c.command);
    } else {
      if (c.command != 0) {
        scr_dispatch_command(c.command);
      } else {
        ASSERT_EQ(lst_list_select(f.table, c.form, 0), 0);
      }
      ASSERT_TRUE(fw_slot_open(kFwListSlot));
      // The command's own hint where it has one (the pile list's says where a pile list is named).
      if (ses_state().prompt_rows[0].empty() && ses_state().prompt_rows[1].empty()) ses_show_prompt(kTwoRows);
      if (c.command == 402) {
        EXPECT_NE(ses_state().prompt_rows[0].find("杭リスト"), std::string::npos);
      }
      plat::pump_messages();
      load(script);
      input_test::Watchdog dog(20000);
      lst_edit_entry(0);
    }
    EXPECT_EQ(input_test::script_errors(), std::vector<std::string>{});
    input_test::script_errors().clear();
    EXPECT_EQ(plat::script_line(), 0) << "the form ended before the script was through";
    plat::reset_script();
    lst_close();
    EXPECT_FALSE(fw_slot_open(kIfmSlot));
  }
}

TEST_F(FoundationForms, ABasementListEnteredEditedAndRefused) {
  scr_dispatch_command(96);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  ASSERT_EQ(lst_state().table, F_BOX_INP);
  plat::pump_messages();
  const FormOf form = form_named("box_inp");
  // The walk up to the field at offset, the bad text typed there and refused with the box, then
  // the good text typed on the same field; the walk ends there.
  // The list is named B1 when it is entered; afterwards its form starts past the name.
  std::string name = "B1";
  auto refused_then = [&](std::map<int32_t, std::string> typed, int32_t offset, const std::string& bad,
                          const std::string& box, int width) {
    typed[offset] = bad;
    std::string script = walk(form, name, typed);
    script.resize(script.size() - std::string("key Escape\n").size());
    script += "expect-message \"" + box + "\"\nanswer OK\nwindow \"Input Window\"\n";
    for (int k = 0; k < width; ++k) script += "key Backspace\n";
    return script;
  };
  std::string script = refused_then({}, 54, "5", u8s(u8"スパン数 n (1-4)不正\\n1～4で入力して下さい"), 3);
  script += "type 2\nkey Enter\nkey Escape\n";
  input_entry(script);
  BoxInp got{};
  ASSERT_GT(wfc_read(F_BOX_INP, 0, 1, &got), -1);
  EXPECT_EQ(got.spans, 2);

  lst_state().current = 0;
  name.clear();
  // The box reaches from the left wall's outer face to the right one's (walls of 30 cm).
  script = refused_then({{112, "4.0"}, {116, "3.5"}, {33, "1"}, {304, "1"}}, 320, "9.0",
                        u8s(u8"集中荷重 1 の距離 x不正\\n箱の外です：-0.150～7.650で入力して下さい"), 8);
  script += "type 2.5\nkey Enter\n";
  for (int k = 0; k < 9; ++k) script += "key Backspace\n";  // the vertical load's field
  script += "type 40\nkey Enter\nkey Escape\n";
  input_entry(script);
  ASSERT_GT(wfc_read(F_BOX_INP, 0, 1, &got), -1);
  EXPECT_EQ(std::string(got.name, 3), std::string("B1\0", 3));
  EXPECT_EQ(got.spans, 2);
  EXPECT_EQ(got.span[0], 4.0f);
  EXPECT_EQ(got.span[1], 3.5f);
  EXPECT_EQ(got.point_count, 1);
  EXPECT_EQ(got.point[0].level, 1);
  EXPECT_EQ(got.point[0].x, 2.5f);
  EXPECT_EQ(got.point[0].vertical, 40.0f);

  // Edited: the height typed, everything else as entered.
  input_entry(walk(form, "", {{128, "3.2"}}));
  lst_close();
  BoxInp edited{};
  ASSERT_GT(wfc_read(F_BOX_INP, 0, 1, &edited), -1);
  EXPECT_EQ(edited.height, 3.2f);
  edited.height = got.height;
  EXPECT_EQ(std::memcmp(&edited, &got, sizeof got), 0);
  EXPECT_EQ(wfc_rcnt(F_BOX_INP), 1);
}

// Members that cannot be built are refused as they are typed, with the member and the values
// that make them: a dt of 9999 mm in walls and slabs of 30 cm, a left wall of 60 cm beside a
// middle wall of 30 cm on a span of 0.4 m (their faces overlap by 0.05 m), a bar size of 99.
// The good text typed after each refusal is stored.
TEST_F(FoundationForms, ABasementMemberThatCannotBeBuiltIsRefused) {
  scr_dispatch_command(96);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  ASSERT_EQ(lst_state().table, F_BOX_INP);
  plat::pump_messages();
  const FormOf form = form_named("box_inp");
  struct Case {
    std::map<int32_t, std::string> typed;
    int32_t offset;
    const char* bad;
    const char8_t* box;
    int width;
    const char* good;
  };
  const Case cases[] = {
      {{}, 56, "9999", u8"鉄筋重心 dt (mm)不正\\ndt 9999 mm が左側壁の厚さ 30.0 cm の中にない", 4, "70"},
      {{{54, "2"}, {112, "0.4"}, {116, "4.0"}}, 132, "60",
       u8"厚さ (cm)不正\\nスパン1 の壁が重なる：スパン 0.400 m に壁厚 60.0 cm と 30.0 cm", 6, "20"},
      {{}, 62, "99", u8"主筋の径 1 (mm)不正\\n左側壁の主筋径1 D99 は鉄筋の径にない", 3, "16"},
  };
  int16_t list = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bad);
    std::map<int32_t, std::string> typed = c.typed;
    typed[c.offset] = c.bad;
    std::string script = walk(form, "B" + std::to_string(list + 1), typed);
    script.resize(script.size() - std::string("key Escape\n").size());
    script += "expect-message \"" + u8s(c.box) + "\"\nanswer OK\nwindow \"Input Window\"\n";
    for (int k = 0; k < c.width; ++k) script += "key Backspace\n";
    script += std::string("type ") + c.good + "\nkey Enter\nkey Escape\n";
    lst_state().current = list;
    input_entry(script);
    BoxInp got{};
    ASSERT_GT(wfc_read(F_BOX_INP, list, 1, &got), -1);
    int16_t i16 = 0;
    float f32 = 0;
    if (c.offset == 132) {
      std::memcpy(&f32, reinterpret_cast<const uint8_t*>(&got) + c.offset, sizeof f32);
      EXPECT_EQ(f32, static_cast<float>(std::atof(c.good)));
    } else {
      std::memcpy(&i16, reinterpret_cast<const uint8_t*>(&got) + c.offset, sizeof i16);
      EXPECT_EQ(i16, std::atoi(c.good));
    }
    list++;
  }
  lst_close();
  EXPECT_EQ(wfc_rcnt(F_BOX_INP), 3);
}

// The box a user gets from the form's own values (one cell of 5.0 m between the walls'
// centrelines, 3.0 m between the slabs', every member 30 cm, earth on both sides) weighs its
// concrete once, on the frame and under it alike. The slabs reach to the walls' outer faces,
// 5.3 m, spread over the 5.0 m the frame spans: 24 x 0.30 x 5.3 / 5.0 = 7.632 kN/m2, 38.16
// kN a slab; the walls stand between the slabs' faces, 2.7 m, 19.44 kN each, on their feet
// (the frame's supports). ΣW = 24 x (5.3 x 3.3 - 4.7 x 2.7) = 115.2 kN, and the ground gives
// back 115.2 / 5.0 = 23.04 kN/m2 over the same 5.0 m: the frame's supports take the slabs'
// 76.32 kN, the walls' 38.88 kN are the rest, no corner in both.
TEST_F(FoundationForms, ABoxFromTheFormWeighsOnceOnTheFrameAndUnderIt) {
  scr_dispatch_command(96);
  ASSERT_TRUE(fw_slot_open(kFwListSlot));
  ASSERT_EQ(lst_state().table, F_BOX_INP);
  plat::pump_messages();
  input_entry(walk(form_named("box_inp"), "B1", {{54, "1"}}));
  lst_close();
  BoxInp in{};
  ASSERT_GT(wfc_read(F_BOX_INP, 0, 1, &in), -1);
  ASSERT_EQ(in.spans, 1);
  ASSERT_EQ(in.span[0], 5.0f);
  ASSERT_EQ(in.height, 3.0f);
  for (int k : {0, 2, 3, 5}) ASSERT_EQ(in.thickness[k], 30.0f) << k;

  box_main();
  ASSERT_EQ(wfc_rcnt(F_BOX_OUTPUT), 1);
  std::vector<BoxOutput> out(1);
  ASSERT_GT(wfc_read(F_BOX_OUTPUT, 0, 1, out.data()), -1);
  BoxHead& h = out[0].head();
  const double gamma = h.w_left / 0.30;  // the concrete master's unit weight
  ASSERT_NEAR(gamma, 24.0, 1e-4);
  EXPECT_NEAR(h.outer_width, 5.3, 1e-5);
  EXPECT_NEAR(h.span_sum, 5.0, 1e-5);
  EXPECT_NEAR(h.clear_height, 2.7, 1e-5);
  EXPECT_NEAR(h.w_top, 7.632, 1e-4);
  EXPECT_NEAR(h.q_top, 7.632, 1e-4);
  EXPECT_NEAR(h.q_bottom, 7.632, 1e-4);
  EXPECT_NEAR(h.sum_w, 24 * (5.3 * 3.3 - 4.7 * 2.7), 1e-3);
  EXPECT_NEAR(h.weight, 115.2, 1e-3);
  EXPECT_NEAR(h.q_avg, 23.04, 1e-4);
  EXPECT_EQ(h.ecc, 0.0f);
  // The frame's own loads stand on its two supports: the slabs' weight, nothing of the walls.
  ASSERT_EQ(h.ns, 2);
  const double supports = out[0].support(1).ry + out[0].support(2).ry;
  EXPECT_NEAR(std::fabs(supports), 2 * 38.16, 1e-2);
  EXPECT_NEAR(h.sum_w - std::fabs(supports), 2 * 24 * 0.30 * 2.7, 1e-2);
}

}  // namespace
