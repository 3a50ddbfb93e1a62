// Command dispatcher: the press and release protocol of the plan window and the command table
// (forms, storey editors, storey-wise tables, lists, placement modes, per-member settings,
// grid and coordinate tools, runs, files and dialogs).
#include "input/scr_command.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/framework/fw_boxes.h"
#include "common/framework/fw_dialogs.h"
#include "common/framework/fw_launch.h"
#include "common/framework/fw_scale_dialog.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/wfc_internal.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ghan.h"
#include "common/tables/webase.h"
#include "common/tables/wkibo.h"
#include "common/tables/wl_sqar.h"
#include "input/chk_check.h"
#include "input/crd_tools.h"
#include "input/grd_grid.h"
#include "input/ifm_form.h"
#include "input/ins_inspector.h"
#include "input/lst_list.h"
#include "input/mbt_tools.h"
#include "input/mdr_draw.h"
#include "input/pcl_masters.h"
#include "input/pick_hit.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/pmt_transfer.h"
#include "input/scr_screen.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_snapshot.h"
#include "input/ses_state.h"
#include "input/slb_tools.h"
#include "input/sty_editors.h"
#include "input/sty_storey_wise.h"
#include "input/wsq_settings.h"
#include "input/wvp_panel.h"

namespace {

constexpr int16_t kLeft = 1, kRight = 0;
constexpr uint32_t kKeep = 0xFFFFFFFFu;  // placement rows that leave required_bits as it is
constexpr int kScaleTextBytes = 35;
constexpr float kGhanDefault = 0.9f;
constexpr float kGhanNearZero = 0.1f;
constexpr char kFrameOnly[] = "軸図のみです";
constexpr char kPlanOnly[] = "伏せ図のみです";
constexpr char kWallColumnNotice[] =
    "この機能は開口包括によって削除出来ない部分の壁柱を半強制的に削除するもので、\n"
    "それ以外の場合は必ず\"有効\"と設定して下さい。トラブルの原因になります";
// The transfer replaces these values of every pile list's size rows that the master holds a
// size for; the box says so before the user answers.
constexpr char kTransferQuestion[] =
    "杭マスタの値で杭リストの杭径・先端径・ヤング係数・\n断面積・断面二次モーメント・khを置き換えます\n"
    "（杭マスタに杭径のない行は入力のまま）\n転送しますか";

constexpr char kTransferDeclined[] = "杭データ転送を取り消しました：杭リストは変わりません";
constexpr char kSaved[] = "データを保存しました";
constexpr char kOptimisedNothing[] = "データ最適化：詰めるデータはありません";
constexpr char kOptimisedDone[] = "データを最適化しました：保存してあります";
constexpr char kCoordinatesReset[] = "座標をリセットしました：節点を階高・スパン長の位置に戻しました";
constexpr char kSlabsRefitted[] = "床位置をリセットしました：床を配置し直しました";
constexpr char kTransferNone[] = "杭データは転送していません：杭マスタか杭リストがありません";
constexpr char kNotSaved[] = "データは保存していません";
constexpr char kCoordinatesShown[] = "節点の座標を表示しました";
constexpr char kCountsKept[] = "（階数・スパン数は変更していません）";
constexpr char kSlabDivisionShown[] = "床分割を表示しました";
constexpr char kLowerSlabDivisionShown[] = "下床分割を表示しました";
constexpr char kWindowsReset[] = "画面位置をリセットしました";
constexpr char kCheckListShown[] = "データチェックのリスト（CHECK.TXT）を開きました";
constexpr char kOutputStarted[] = "データを保存して出力を起動しました";
// The list transfer copies tables into the project, the master transfer the project's masters
// out to the installation, each after a save.
constexpr char kListTransferEnded[] = "リスト転送を終了しました";
constexpr char kListTransferSaved[] = "データを保存しました：リスト転送を終了しました";
constexpr char kMasterTransferEnded[] = "標準マスターの転送を終了しました";
constexpr char kMasterTransferSaved[] = "データを保存しました：標準マスターの転送を終了しました";
// The members' settings are made by the first integrated calculation.
constexpr char kNoSettingsYet[] = "部材の設定がまだありません：一貫計算を一度実行してから%sを使って下さい";
constexpr char kPileMasterStarted[] = "杭マスター入力を起動しました";

// Forms: the table's record 0 edited through a form; the name the prompt line gives it.
struct FormCommand {
  int16_t command, mode_code;
  const char* form;
  int16_t table;
  const char* name;
};
constexpr FormCommand kForms[] = {
    {4, 5, "jis_k", F_JIS_K, "地震係数"},
    {5, 6, "snows", F_SNOWS, "積雪考慮"},
    {6, 7, "sl_go", F_SL_GO, "剛性係数"},
    {7, 8, "gr_prs", F_GR_PRS, "土圧係数"},
    {8, 10, "our_k", F_OUR_K, "応力解析"},
    {71, 36, "ghan", F_GHAN, "梁判定"},
    {72, 37, "gdxy", F_GDXY, "梁共通"},
    {74, 50, "cdk", F_CDK, "柱共通"},
    {75, 51, "cski", F_CSKI, "柱式選"},
    {301, 81, "hosf", F_HOSF, "外力分布設定"},
    {401, kScrFoundationMode, "ftkyopi", F_FTKYOPI, "代表データ"},
    {405, kScrFoundationMode, "kst", F_KST, "杭水平抵抗"},
};

// The storey and span table editors; the name the prompt line gives the tables they edit
// (nullptr: it says nothing), and those tables (-1 for none).
struct EditorCommand {
  int16_t command, mode_code;
  int16_t (*editor)();
  const char* name;
  int16_t tables[2];
};
constexpr EditorCommand kEditors[] = {
    {2, 2, sty_edit_wkai, "階高", {F_WKAI, -1}},
    {3, 3, sty_edit_spans, "スパン長", {F_WSPX, F_WSPY}},
    {13, 17, sty_edit_wkouzsn, "さがり距離", {F_WKOUZSN, -1}},
    {14, 18, sty_edit_han_i, "反曲点高比", {F_HAN_I, -1}},
    {91, 53, sty_edit_wekst, nullptr, {-1, -1}},
};

// Storey-wise tables (kind 0 levels, 1 storeys) and lists without plan placement.
struct TableCommand {
  int16_t command, mode_code, kind, table;
  const char* name;
};
constexpr TableCommand kStoreyWise[] = {
    {9, 11, 0, F_KI_WL, "ki_wl"},    {10, 12, 1, F_SO_GS, "so_gs"},   {11, 15, 1, F_O_WARI, "o_wari"},
    {12, 16, 1, F_S_S, "s_s"},       {15, 15, 0, F_WIND, "wind"},     {66, 80, 1, F_KI_QI, "ki_qi"},
    {73, 38, 1, F_SO_GP, "so_gp"},   {76, 38, 0, F_KI_MC, "ki_mc"},   {77, 38, 1, F_KI_MG, "ki_mg"},
    {302, 82, 0, F_KI_HOXY, "ki_hoxy"},
};
constexpr TableCommand kLists[] = {
    {39, 55, 0, F_ALOD, "alod"},     {221, 55, 0, F_MCONC, "mconc"}, {222, 56, 0, F_MTETSU, "mtetsu"},
    {223, 57, 0, F_MLOAD, "mload"},  {96, 49, 0, F_BOX_INP, "box_inp"},
    // The pile, pile-count and footing lists are referenced from the foundation-load lists,
    // not from a wall: a click on the plan must not write their number over a wall's list.
    // Their mode is the foundations': an edit of one marks the foundation results as not those
    // of the input (the plan's tools are the hint's alone, which change nothing).
    {402, kScrFoundationMode, 0, F_FTPIL, "ftpil"},   {403, kScrFoundationMode, 0, F_FTPIND, "ftpind"},
    {406, kScrFoundationMode, 0, F_FTFTIN, "ftftin"},
};

// What to do instead, on the prompt line, where the foundation lists place nothing on the
// plan: the pile, pile-count and footing lists are named by the load-concentration lists,
// and the load-concentration and foundation-girder lists go on the foundation members,
// which the first integrated calculation makes.
struct UnplacedHint {
  int16_t command;
  const char* text;
};
constexpr UnplacedHint kUnplacedHints[] = {
    {402, "杭リストは図に配置しません：基礎荷重集中リストの杭リスト番号で指定して下さい"},
    {403, "杭本数リストは図に配置しません：基礎荷重集中リストの杭本数リスト番号で指定して下さい"},
    {406, "フーチングリストは図に配置しません：基礎荷重集中リストのフーチングリスト番号で指定して下さい"},
    {404, "基礎の部材がまだありません：一貫計算を一度実行してから基礎荷重集中リストを配置して下さい"},
    {409, "基礎の部材がまだありません：一貫計算を一度実行してから地中梁データを配置して下さい"},
};
const char* g_unplaced_hint = nullptr;  // the hint of the list window open, while it places nothing

int16_t unplaced_hint_tool(int16_t, const int16_t*) {
  if (g_unplaced_hint) ses_show_prompt(g_unplaced_hint);
  return 0;
}

// The load-concentration lists go on the foundation members of the base level, which the
// first integrated calculation makes. Short enough for the prompt line of the plan window's
// first size.
constexpr char kLoadConcentrationPrompt[] = "リストを選び、最下階の基礎の部材をクリック（部材は最初の一貫計算で作成）";

// Placement modes of the plan window and the window each opens.
enum class Window { none, list, panel };
struct Placement {
  int16_t command, mode_code, pick, hit;
  uint32_t member_bit, required;
  int16_t word, word2;
  ScrCellSetter setter;
  ScrMemberDraw draw;
  ScrOverlay overlay;
  bool overlay_at_once;
  Window window;
  int16_t table;
  const char* name;
  int16_t list_mode;
};
constexpr Placement kPlacements[] = {
    {21, 20, 2, 4, 1, 0, 0, 0, nullptr, mdr_draw_walls, nullptr, false, Window::list, F_WLIST, "wlist", 0},
    {22, 21, 2, 4, 2, 1, 1, 1, nullptr, mdr_draw_openings, nullptr, false, Window::list, F_KLIST, "klist", 0},
    {23, 22, 4, 8, 1, kKeep, 0, 0, slb_slab_tool, mdr_draw_slabs, nullptr, false, Window::list, F_SLIST, "slist", 0},
    {24, 23, 2, 2, 4, 0, 2, 2, nullptr, mdr_draw_beams, nullptr, false, Window::list, F_GLIST, "glist", 0},
    {25, 33, 2, 2, 8, 5, 0, 0, mbt_cantilever_slab_tool, mdr_draw_cantilever_slabs, mbt_draw_cantilever_slabs, false,
     Window::panel, 0, "cs.wv", 0},
    {26, 25, 4, 8, 2, kKeep, 0, 0, slb_small_beam_tool, mdr_draw_small_beams, nullptr, false, Window::panel, 0,
     "bml.wv", 0},
    {27, 32, 1, 1, 1, 0, 0, 0, mbt_cantilever_beam_tool, mdr_draw_cantilever_beams, mbt_draw_cantilever_beams, false,
     Window::panel, 0, "cg.wv", 0},
    {28, 31, 1, 1, 0, 0, 0, 0, mbt_node_state_tool, nullptr, mbt_draw_node_state, true, Window::panel, 0, "xy.wv", 0},
    {29, 35, 1, 1, 16, 1, 0, 0, nullptr, nullptr, nullptr, false, Window::list, F_CTLST, "ctlst", 1},
    {30, 35, 1, 1, 32, 1, 1, 1, nullptr, nullptr, nullptr, false, Window::list, F_CTLST, "ctlst", 1},
    {35, 22, 4, 8, 1, kKeep, 0, 0, slb_forced_slab_tool, mdr_draw_slabs, nullptr, false, Window::panel, 0, "slist.wv",
     0},
    {36, 25, 4, 8, 8, kKeep, 0, 0, slb_beta_tool, nullptr, nullptr, false, Window::panel, 0, "beta.wv", 0},
    {37, 30, 2, 2, 0, 0, 12, 12, nullptr, mdr_flash_wall_face, nullptr, false, Window::list, F_SLKL, "slkl", 0},
    {38, 33, 2, 4, 0, 1, 14, 14, wsq_wall_column_tool, mdr_flash_wall_face, wsq_draw_column_fixity, true,
     Window::panel, 0, "wcset.wv", 0},
    {224, 58, 2, 2, 0, 5, 10, 10, nullptr, mdr_flash_wall_face, nullptr, false, Window::list, F_MLWLL, "mlwll", 0},
    {225, 60, 2, 2, 0, 5, 11, 11, nullptr, mdr_flash_wall_face, nullptr, false, Window::list, F_MLGIR, "mlgir", 0},
    {407, 90, 4, 8, 16, kKeep, 0, 0, slb_lower_slab_tool, mdr_draw_lower_slabs, nullptr, false, Window::list, F_SLIST,
     "slist", 0},
    {408, 91, 2, 2, 1024, 5, 0, 0, mbt_lower_cantilever_slab_tool, mdr_draw_lower_cantilever_slabs,
     mbt_draw_lower_cantilever_slabs, false, Window::panel, 0, "cs.wv", 0},
};
// Special loads 31 to 34: one row, the member bit, words and tool variant follow n.
constexpr int16_t kSpecialFirst = 31, kSpecialLast = 34;

// Per-member settings commands and their windows.
struct SettingsCommand {
  int16_t command;
  Window window;
  int16_t table;
  const char* name;
  bool opens_without_settings;
  const char* prompt = nullptr;  // the prompt line while the command places its list
};
constexpr SettingsCommand kSettings[] = {
    {54, Window::list, F_MLWLL, "mlwll", true},   {65, Window::panel, 0, "han.wv", false},
    {67, Window::none, 0, nullptr, false},         {68, Window::list, F_MLGIR, "mlgir", true},
    {69, Window::none, 0, nullptr, false},         {78, Window::list, F_GDLIST, "gdlist", false},
    {79, Window::none, 0, nullptr, false},         {80, Window::panel, 0, "dt.wv", false},
    {226, Window::list, F_MHIWLL, "mhiwll", true}, {404, Window::list, F_KSLIST, "kslist", false, kLoadConcentrationPrompt},
    {409, Window::list, F_KMM, "kmm", false},
};
constexpr int16_t kSlabDivisionSettings = 69;

template <typename T, size_t N>
const T* find_command(const T (&table)[N], int16_t command) {
  for (const T& t : table)
    if (t.command == command) return &t;
  return nullptr;
}

int16_t open_form(int16_t mode, const char* name, void* record, int32_t size) {
  auto hook = scr_test_hooks().open_form;
  return hook ? hook(mode, name, record, size) : ifm_open_form(mode, name, record, size);
}

void open_window(Window w, int16_t table, const char* name, int16_t list_mode) {
  if (w == Window::list)
    lst_list_select(table, name, list_mode);
  else if (w == Window::panel)
    scr_test_hooks().open_panel ? scr_test_hooks().open_panel(name) : wvp_open_panel(name);
}

// ---- forms

std::vector<uint8_t> record_buffer(int16_t table) {
  const int32_t size = wfc_rsize(table);
  return std::vector<uint8_t>(static_cast<size_t>(size > 0 ? size : 1), 0);
}

// The records of a table appended to all (none for a table id below 0). A table neither open
// nor holding records in its file holds nothing, and is not asked for its count, which would
// make its file.
void append_table(std::vector<uint8_t>& all, int16_t table) {
  if (table < 0 || table >= kWfcSlots || (!wfc_state().files[table] && wfc_stored_rcnt(table) <= 0)) return;
  const int32_t rows = wfc_rcnt(table);
  const int32_t size = wfc_rsize(table);
  if (rows <= 0 || size <= 0) return;
  std::vector<uint8_t> rec(static_cast<size_t>(rows) * static_cast<size_t>(size));
  if (wfc_read(table, 0, rows, rec.data()) >= 0) all.insert(all.end(), rec.begin(), rec.end());
}

void append_bytes(std::vector<uint8_t>& all, const void* data, int32_t count, size_t size) {
  if (!data || count <= 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  all.insert(all.end(), bytes, bytes + static_cast<size_t>(count) * size);
}

// The records of the tables an editor edits, one after the other.
std::vector<uint8_t> editor_tables(const EditorCommand& ed) {
  std::vector<uint8_t> all;
  for (const int16_t table : ed.tables) append_table(all, table);
  return all;
}

// What a form, a table editor or a dialog says as it closes over the plan.
std::string entered_or_not(const char* name, bool changed) {
  return changed ? plat::sformat("%sを入力しました", name) : plat::sformat("%s：変更はありません", name);
}

void run_form(const FormCommand& f) {
  ScrEditMode& e = scr_edit_mode();
  e.mode_code = f.mode_code;
  std::vector<uint8_t> rec = record_buffer(f.table);
  const bool exists = wfc_rcnt(f.table) > 0;
  if (exists) wfc_read(f.table, 0, 1, rec.data());
  const std::vector<uint8_t> stored = exists ? rec : std::vector<uint8_t>();
  if (exists && f.command == 71 && rec.size() >= sizeof(Ghan)) {
    Ghan g;
    std::memcpy(&g, rec.data(), sizeof g);
    if (g.factor24 > -kGhanNearZero && g.factor24 < kGhanNearZero) {
      g.factor24 = kGhanDefault;
      std::memcpy(rec.data(), &g, sizeof g);
    }
  }
  open_form(exists ? 1 : 0, f.form, rec.data(), static_cast<int32_t>(rec.size()));
  wfc_writ(f.table, 0, 1, rec.data());
  // The form has closed over the plan: the prompt line says whether it changed anything.
  ses_show_prompt(entered_or_not(f.name, rec != stored).c_str());
}

}  // namespace

// The calculation and the recognition read these tables whether or not the user ever opened
// their forms; a value nobody saw must be the form's default, never a zero.
int16_t scr_default_settings_records() {
  int16_t written = 0;
  for (const FormCommand& f : kForms) {
    if (wfc_rcnt(f.table) > 0) continue;
    std::vector<uint8_t> rec = record_buffer(f.table);
    if (ifm_form_defaults(f.form, rec.data(), static_cast<int32_t>(rec.size())) != 0) continue;
    wfc_writ(f.table, 0, 1, rec.data());
    ++written;
  }
  return written;
}

namespace {

// Command 90: the output scale record, whose storey and span counts the form may not change.
void run_output_scale_form() {
  scr_edit_mode().mode_code = 52;
  std::vector<uint8_t> rec = record_buffer(F_WEBASE);
  if (rec.size() < sizeof(Webase)) rec.resize(sizeof(Webase));
  if (wfc_rcnt(F_WEBASE) > 0) wfc_read(F_WEBASE, 0, 1, rec.data());
  Webase before;
  std::memcpy(&before, rec.data(), sizeof before);
  const std::vector<uint8_t> stored = rec;
  open_form(1, "webase", rec.data(), static_cast<int32_t>(rec.size()));
  Webase after;
  std::memcpy(&after, rec.data(), sizeof after);
  const bool counts_typed = after.above != before.above || after.basement != before.basement ||
                            after.penthouse != before.penthouse || after.spans_x != before.spans_x ||
                            after.spans_y != before.spans_y;
  after.above = before.above;
  after.basement = before.basement;
  after.penthouse = before.penthouse;
  after.spans_x = before.spans_x;
  after.spans_y = before.spans_y;
  std::memcpy(rec.data(), &after, sizeof after);
  wfc_writ(F_WEBASE, 0, 1, rec.data());
  // The counts follow the plan: the prompt line says so where the form was given others.
  ses_show_prompt((entered_or_not("出力用規模", rec != stored) + (counts_typed ? kCountsKept : "")).c_str());
}

// Command 1: the building-scale dialog; only the name is taken back.
void run_scale_dialog() {
  scr_edit_mode().mode_code = 1;
  Wkibo& p = ses_model().project;
  char texts[fw_scale::count][kScaleTextBytes] = {};
  // The name's bytes up to its first NUL, at most kProjectNameMax (strncpy's copy into the zeroed
  // field), written so that the optimiser does not take the whole-field copy for a cut text.
  std::memcpy(texts[fw_scale::name], p.name, strnlen(p.name, kProjectNameMax));
  const int16_t counts[] = {p.above, p.basement, p.penthouse, p.spans_x, p.spans_y};
  for (int i = 0; i < 5; ++i) std::snprintf(texts[fw_scale::above + i], kScaleTextBytes, "%d", counts[i]);
  char* items[fw_scale::count];
  for (int i = 0; i < fw_scale::count; ++i) items[i] = texts[i];
  fw_scale_dialog(0, items);
  const std::string name = plat::sjis_cut(texts[fw_scale::name], kProjectNameMax);
  // Only the name is taken: the prompt line says whether it changed, and that the counts did
  // not where others were typed.
  bool counts_typed = false;
  for (int i = 0; i < 5; ++i)
    counts_typed = counts_typed || std::atoi(texts[fw_scale::above + i]) != counts[i];
  const bool renamed = !name.empty() && name != plat::sjis_cut(p.name, kProjectNameMax);
  ses_show_prompt((entered_or_not("建物規模", renamed) + (!name.empty() && counts_typed ? kCountsKept : "")).c_str());
  if (name.empty()) return;
  std::memset(p.name, 0, sizeof p.name);
  std::memcpy(p.name, name.data(), name.size());
  Wkibo rec = p;
  if (wfc_rcnt(F_WKIBO) > 0 && wfc_rsize(F_WKIBO) == static_cast<int32_t>(sizeof rec)) {
    wfc_read(F_WKIBO, 0, 1, &rec);
    std::memset(rec.name, 0, sizeof rec.name);
    std::memcpy(rec.name, name.data(), name.size());
  }
  wfc_writ(F_WKIBO, 0, 1, &rec);
  ses_set_title(&p);
  Webase scale;
  if (wfc_rcnt(F_WEBASE) > 0 && wfc_rsize(F_WEBASE) == static_cast<int32_t>(sizeof scale)) {
    wfc_read(F_WEBASE, 0, 1, &scale);
    if (ses_fill_report_name(scale, name)) wfc_writ(F_WEBASE, 0, 1, &scale);
  }
}

// ---- plan modes

void setup_placement(const Placement& p) {
  ScrEditMode& e = scr_edit_mode();
  pld_redraw_plan();
  e.mode_code = p.mode_code;
  e.current_value = 1;
  e.pick_kind = p.pick;
  e.hit_kind = p.hit;
  e.member_bit = p.member_bit;
  if (p.required != kKeep) e.required_bits = p.required;
  e.value_word = p.word;
  e.value_word2 = p.word2;
  e.cell_setter = p.setter;
  e.member_draw = p.draw;
  e.overlay = p.overlay;
  if (p.overlay_at_once && p.overlay) p.overlay();
  if (p.command == 29 || p.command == 30) fw_attribute_dialog(0);
  open_window(p.window, p.table, p.name, p.list_mode);
}

void setup_special_load(int16_t n) {
  ScrEditMode& e = scr_edit_mode();
  pld_redraw_plan();
  e.mode_code = 26;
  e.current_value = 1;
  e.pick_kind = 2;
  e.hit_kind = 2;
  e.member_bit = 16u << (n - kSpecialFirst);
  e.required_bits = 0;
  e.value_word = e.value_word2 = static_cast<int16_t>(n - 28);
  e.cell_setter = nullptr;
  e.member_draw = nullptr;
  e.press_tool = mbt_special_load_tool;
  crd_set_tool_variant(static_cast<int16_t>(n - 28));
  fw_placement_dialog(0);
  lst_list_select(F_TLIST, "tlist", 1);
}

// Returns true when the command ends at once (the settings could not be loaded, or 69).
bool setup_settings(const SettingsCommand& s) {
  if (!wsq_load(s.command) && !s.opens_without_settings) {
    // Nothing to place the list on yet: the command ends, saying why.
    if (const char* hint = scr_unplaced_hint(s.command))
      ses_show_prompt(hint);
    else
      ses_show_prompt(plat::sformat(kNoSettingsYet, scr_command_name(s.command).c_str()).c_str());
    return true;
  }
  ScrEditMode& e = scr_edit_mode();
  // The load-concentration and foundation-girder lists are the foundations' input: placing or
  // editing one marks the foundation results as not those of the input.
  e.mode_code = s.command == 404 || s.command == 409 ? kScrFoundationMode : 0;
  e.current_value = 1;
  e.pick_kind = 2;
  e.hit_kind = 2;
  e.member_bit = 0;
  e.required_bits = 5;
  e.value_word = e.value_word2 = 0;
  e.cell_setter = nullptr;
  e.member_draw = nullptr;
  e.press_tool = wsq_click_tool;
  e.overlay = wsq_draw_values;
  open_window(s.window, s.table, s.name, 0);
  if (s.prompt) {
    // The plan drawn afresh, so that no longer prompt of an earlier command shows past its end.
    pld_redraw_plan();
    ses_show_prompt(s.prompt);
  }
  if (s.command == kSlabDivisionSettings) {
    plt_slab_division_display(0);
    return true;
  }
  return false;
}

// A tool of the grid and coordinate commands.
void tool(int16_t mode_code, int16_t pick, ScrPressTool press, ScrReleaseTool release) {
  ScrEditMode& e = scr_edit_mode();
  e.mode_code = mode_code;
  e.current_value = 1;
  e.pick_kind = pick;
  if (press) e.press_tool = press;
  if (release) e.release_tool = release;
}

bool plan_view() { return ses_state().view_kind == ses_view::plan; }

// ---- programs and files

std::string installed(const char* program, int number) {
  return plat::sformat("%s\\%s\\%s %d", wfc_drive(), wfc_folder(), program, number);
}

std::string check_list_viewer() {
  return plat::sformat("Notepad.exe %sZD%03d\\CHECK.TXT", wfc_datadir(), static_cast<int>(ses_state().current_project));
}

// Whether the last save left the project on the disk as before it, its changes all still held:
// refused before it wrote anything, or put back by the journal with the changes held again.
bool g_save_refused = false;
constexpr int kSaveFailedExitCode = 2;

// False when the saved model did not reach the files (its box has told). A save that cannot
// have its rollback journal (a folder that cannot be written, a full disk) is refused before it
// writes or lets go of anything: the edits stay as the screen shows them, for a save once the
// cause is gone. A save whose write fails on its way is put back by the journal; the tables
// edited directly (the lists and settings) are taken first and held again afterwards, so that
// it too leaves the edits as the screen shows them (the model's arrays stay in memory anyway).
bool save_and_close() {
  scr_apply_change_marks();
  ses_wait_for_readers();  // the journal is made once the output program has let go of the project
  g_save_refused = false;
  if (const int error = wfc_journal_ready()) {
    const std::string text = wfc_journal_name() + " に書き込めません\n" + wfc_write_reason(error) +
                             "\n変更は保持していますが、まだ保存していません\n" + wfc_project_dir(ses_state().current_project);
    plat::raise_exit_code(kSaveFailedExitCode);  // as a save that failed on its way
    wfc_logf("%s\n", text.c_str());
    fw_refuse(text.c_str());
    g_save_refused = true;
    return false;
  }
  const WfcUnsaved unsaved = wfc_unsaved();
  ses_save_model();
  wfc_close_all();
  g_save_refused = wfc_hold_unsaved(unsaved);
  return !fw_report_write_failure(g_save_refused);
}

// The commands that are neither forms nor modes. Returns true when the command ends at once.
bool run_other(int16_t n) {
  ScrEditMode& e = scr_edit_mode();
  const int project = ses_state().current_project;
  switch (n) {
    case 1:
      run_scale_dialog();
      return true;
    case 51:
      scr_run_recognition();
      return true;
    case 52:
      scr_apply_change_marks();
      pcl_select_bar_masters();
      chk_run_data_check(1);
      chk_write_report();
      // The list opens in a viewer of its own: the prompt line says what it found.
      ses_show_prompt(plat::sformat("データチェックが終了しました：重 %d件　軽 %d件（CHECK.TXT）",
                                    static_cast<int>(chk_count_findings(2)), static_cast<int>(chk_count_findings(1)))
                          .c_str());
      fw_run(check_list_viewer().c_str());
      return true;
    case 53:
      scr_run_integrated();
      return true;
    case 55:
      scr_run_submission();
      return true;
    case 58:
    case 59:
      fw_wait_cursor(1);
      n == 58 ? hk_noop_a() : hk_noop_b();
      fw_wait_cursor(0);
      return true;
    case 60:
    case 61:
    case 63:
      ins_select_formatter(n == 60 ? 1 : n == 61 ? 2 : 3);
      // The inspector is an edit mode: without a value the release would only zoom.
      e.current_value = 1;
      e.pick_kind = 2;
      e.release_tool = ins_click_tool;
      return false;
    case 62:
      plt_slab_division_display(0);
      ses_show_prompt(kSlabDivisionShown);
      return true;
    case 64:
      ins_draw_wall_elements();
      return true;
    case 90:
      run_output_scale_form();
      return true;
    case 92:
      // The output program reads the saved project: not one the disk did not take whole.
      if (save_and_close() && ses_start_reader(installed("ravlet4.exe", project).c_str()) == 0)
        ses_show_prompt(kOutputStarted);
      return false;  // the item stays highlighted
    case 95:
      if (fw_run(check_list_viewer().c_str()) == 0) ses_show_prompt(kCheckListShown);
      return true;
    case 227:
      e.mode_code = 37;
      if (ses_start_pile_master(plat::sformat("%s\\%s\\TORBELN.exe :0 %d", wfc_drive(), wfc_folder(), project).c_str()) == 0)
        ses_show_prompt(kPileMasterStarted);
      pmt_transfer_pile_master();
      scr_set_change_mark(kScrFoundationMode);  // the piles' capacities may have changed
      return true;
    case 410:
      plt_slab_division_display(1);
      ses_show_prompt(kLowerSlabDivisionShown);
      return true;
    case 411:
      scr_read_box_table();
      return false;
    case 415:
      if (fw_ask(kTransferQuestion)) {
        pmt_transfer_pile_master();
        // The transfer changes nothing on the plan: the prompt line says what it did.
        const int16_t lists = pmt_distribute_pile_values(0);
        ses_show_prompt(lists > 0 ? plat::sformat("杭データを転送しました：杭リスト%d件に杭マスタの値", static_cast<int>(lists)).c_str() : kTransferNone);
        if (lists > 0) scr_set_change_mark(kScrFoundationMode);
      } else {
        ses_show_prompt(kTransferDeclined);
      }
      return true;
    case 501:
      ses_file_saver_setting();
      return true;
    case 502:
      // A refused save changed nothing on the disk: the snapshot taken before still stands.
      if (save_and_close()) {
        ses_take_snapshot(static_cast<int16_t>(project));
        ses_show_prompt(kSaved);
      } else {
        if (!g_save_refused) ses_take_snapshot(static_cast<int16_t>(project));
        ses_show_prompt(kNotSaved);  // its box has said why
      }
      return true;
    case 503: {
      const bool saved = save_and_close();
      fw_list_transfer_dialog();
      ses_show_prompt(saved ? kListTransferSaved : kListTransferEnded);
      return true;
    }
    case 504:
      ses_show_prompt(grd_optimise_data() > 0 ? kOptimisedDone : kOptimisedNothing);
      return true;
    case 505:
      e.mode_code = 62;
      grd_reset_heights();
      grd_reset_spans();
      scr_set_change_mark(62);
      ses_show_prompt(kCoordinatesReset);
      return true;
    case 506:
      e.mode_code = 63;
      slb_refit_all();
      scr_set_change_mark(63);
      ses_show_prompt(kSlabsRefitted);
      return true;
    case 507: {
      const bool saved = save_and_close();
      fw_master_transfer_dialog();
      ses_show_prompt(saved ? kMasterTransferSaved : kMasterTransferEnded);
      return true;
    }
    case 508:
      pld_drawing_settings();
      return true;
    case 509:
      fw_colour_dialog(scr_member_colours());
      return true;
    case 510:
      scr_reset_window_positions();
      ses_show_prompt(kWindowsReset);
      return true;
    case 552:
      return true;
    default:
      return false;  // 0, 412 to 414, 1013 and unknown numbers do nothing
  }
}

// Grid and coordinate tools. Returns true when the command ends at once; false also for
// numbers that are not tools (*handled then false).
bool run_tool(int16_t n, bool* handled) {
  *handled = true;
  switch (n) {
    case 901:
      tool(77, 2, nullptr, grd_floor_line_tool);
      return false;
    case 902:
      if (plan_view()) {
        fw_notify(kFrameOnly);
        return true;
      }
      tool(78, 2, grd_copy_floor_tool, nullptr);
      return false;
    case 1001:
      tool(65, 1, nullptr, crd_move_node_tool);
      plt_mark_moved_nodes();
      scr_edit_mode().overlay = plt_mark_moved_nodes;
      return false;
    case 1002:
    case 1003:
      scr_edit_mode().mode_code = n == 1002 ? 67 : 68;
      crd_draw_merge_arrows();
      crd_merge_nodes(n == 1002 ? 1 : 0);
      return true;
    case 1004:
      tool(70, 2, nullptr, crd_restore_lines_tool);
      return false;
    case 1005:
      tool(71, 2, nullptr, crd_move_by_distance_tool);
      return false;
    case 1006:
      tool(72, 1, crd_straighten_tool, nullptr);
      return false;
    case 1007:
      if (!plan_view()) {
        ses_show_prompt(kPlanOnly);
        return false;
      }
      tool(73, 1, crd_line_angle_tool, nullptr);
      return false;
    case 1008:
    case 1009:
      if (!plan_view()) {
        ses_show_prompt(kPlanOnly);
        return false;
      }
      crd_set_tool_variant(n == 1008 ? 0 : 1);
      tool(n == 1008 ? 75 : 76, 2, crd_face_align_tool, nullptr);
      scr_edit_mode().overlay = crd_draw_face_offsets;
      return false;
    case 1010:
      tool(0, 1, crd_measure_distance_tool, nullptr);
      return false;
    case 1011:
      tool(0, 1, nullptr, plt_node_view_tool);
      return false;
    case 1012:
      crd_measure_area();
      return true;
    case 1014:
      plt_show_coordinates();
      ses_show_prompt(kCoordinatesShown);
      return true;
    default:
      *handled = false;
      return false;
  }
}

// ---- what a command did, on the prompt line

// The table of the window a command opens over the plan (a list or a storey-wise table); -1
// for none.
int16_t own_table(int16_t n) {
  if (const TableCommand* t = find_command(kStoreyWise, n)) return t->table;
  if (const TableCommand* t = find_command(kLists, n)) return t->table;
  if (const Placement* p = find_command(kPlacements, n)) return p->window == Window::list ? p->table : -1;
  if (n >= kSpecialFirst && n <= kSpecialLast) return F_TLIST;
  if (const SettingsCommand* st = find_command(kSettings, n)) return st->window == Window::list ? st->table : -1;
  return -1;
}

// What a command can change of the building: the plan model; with the tables (a command lasting
// as the edit mode, whose windows write them), also the storey and span tables, the members'
// settings (in memory while a settings command holds them, else as stored) and the table of the
// window it opens (table, -1 for none). Without them nothing is read from the disk.
std::vector<uint8_t> building_content(bool tables, int16_t table = -1) {
  std::vector<uint8_t> all;
  const SesModel& m = ses_model();
  const Rcnt& r = m.rcnt;
  append_bytes(all, &r, 1, sizeof r);
  append_bytes(all, &m.project, 1, sizeof m.project);
  for (const SesArray& a : ses_model_arrays()) append_bytes(all, a.data, a.count, a.size);
  if (!tables) return all;
  for (const int16_t t : {F_WKAI, F_WSPX, F_WSPY, table}) append_table(all, t);
  const WsqState& w = wsq_state();
  if (w.records)
    append_bytes(all, w.records, w.count, sizeof(WlSqar));
  else
    append_table(all, F_WL_SQAR);
  return all;
}

std::string ended(const std::string& name, bool changed) {
  return plat::sformat(changed ? "%sを終了しました：データを変更しました" : "%sを終了しました：データの変更はありません",
                       name.c_str());
}

// The command lasting as the edit mode, while it lasts: its name, its window's table and the
// building as it began.
struct Lasting {
  std::string name;
  int16_t table;
  std::vector<uint8_t> content;
};
std::optional<Lasting> g_lasting;

// Runs command n; true when it ends at once.
bool run_command(int16_t n) {
  ScrEditMode& e = scr_edit_mode();
  if (const FormCommand* f = find_command(kForms, n)) {
    run_form(*f);
    return true;
  }
  if (const EditorCommand* ed = find_command(kEditors, n)) {
    e.mode_code = ed->mode_code;
    const std::vector<uint8_t> before = editor_tables(*ed);
    ed->editor();
    // The table has closed over the plan: the prompt line says whether it changed anything.
    if (ed->name) ses_show_prompt(entered_or_not(ed->name, editor_tables(*ed) != before).c_str());
    return true;
  }
  if (const TableCommand* t = find_command(kStoreyWise, n)) {
    e.mode_code = t->mode_code;
    e.current_value = 1;
    e.pick_kind = 0;
    sty_story_select(t->kind, t->table, t->name);
    return false;
  }
  if (const TableCommand* t = find_command(kLists, n)) {
    e.mode_code = t->mode_code;
    e.current_value = 1;
    e.pick_kind = 0;
    lst_list_select(t->table, t->name, 0);
    // A list placed on nothing: a press on the plan says where the list is named instead.
    g_unplaced_hint = scr_unplaced_hint(n);
    if (g_unplaced_hint) {
      e.press_tool = unplaced_hint_tool;
      ses_show_prompt(g_unplaced_hint);
    }
    return false;
  }
  if (const Placement* p = find_command(kPlacements, n)) {
    if (n == 38) fw_notify(kWallColumnNotice);
    setup_placement(*p);
    return false;
  }
  if (n >= kSpecialFirst && n <= kSpecialLast) {
    setup_special_load(n);
    return false;
  }
  if (const SettingsCommand* s = find_command(kSettings, n)) return setup_settings(*s);
  bool handled = false;
  const bool ends = run_tool(n, &handled);
  if (handled) return ends;
  return run_other(n);
}

void release(int16_t button) {
  ScrEditMode& e = scr_edit_mode();
  if (e.pick_kind == 0) return;
  if (e.release_tool)
    e.release_tool(button, e.points);
  else
    crd_apply_tool(button, e.points);
  if (e.mode_code != 0) scr_set_change_mark(e.mode_code);
}

}  // namespace

const char* scr_placing_prompt(int16_t command) {
  const SettingsCommand* s = find_command(kSettings, command);
  return s ? s->prompt : nullptr;
}

const char* scr_unplaced_hint(int16_t command) {
  for (const UnplacedHint& h : kUnplacedHints)
    if (h.command == command) return h.text;
  return nullptr;
}

int16_t scr_plan_event(FwEvent* ev) {
  ScrEditMode& e = scr_edit_mode();
  const SesState& st = ses_state();
  switch (ev->code) {
    case ev_left_down:
    case ev_right_down: {
      const int16_t button = ev->code == ev_left_down ? kLeft : kRight;
      e.points[0] = ev->x;
      e.points[1] = ev->y;
      if (!st.shift_mode && e.press_tool) {
        e.press_tool(button, e.points);
        return 1;
      }
      e.button_up = -ev->code;
      return 0;
    }
    case ev_left_up:
      if (e.button_up != ev_left_up) return 0;
      e.points[2] = ev->x;
      e.points[3] = ev->y;
      e.button_up = 0;
      if (st.shift_mode || e.current_value == 0) {
        pld_zoom_to_rect(e.points, e.points + 2);
        pld_redraw_plan();
      } else {
        release(kLeft);
      }
      return 0;
    case ev_right_up:
      if (e.button_up != ev_right_up) return 0;
      e.points[2] = ev->x;
      e.points[3] = ev->y;
      e.button_up = 0;
      if (st.shift_mode) {
        e.points[0] = e.points[2];
        e.points[1] = e.points[3];
        int16_t found[6];
        if (pick_cell(e.hit_kind, e.points, found) != 0) plt_pick_up_settings(found);
      } else {
        release(kRight);
      }
      return 0;
    default:
      return 0;
  }
}

int16_t scr_dispatch_command(int16_t n) {
  ScrEditMode& e = scr_edit_mode();
  e.overlay = nullptr;
  e.mode_code = 0;
  wsq_save(n);
  g_lasting.reset();
  const std::string name = scr_command_name(n);
  const std::vector<uint8_t> before = name.empty() ? std::vector<uint8_t>() : building_content(false);
  const uint32_t said = ses_state().prompts_shown;
  const bool ends = run_command(n);
  if (ends) {
    scr_state().sub_highlight = -1;
    scr_draw_submenu();
  }
  // A command that has left nothing of its own on the line (or only a question that the plan's
  // redraw took away): one that has ended says what it did; any other leaves no message of an
  // earlier command there.
  const SesState& st = ses_state();
  const bool shown = std::any_of(std::begin(st.prompt_rows), std::end(st.prompt_rows),
                                 [](const std::string& row) { return !row.empty(); });
  if (st.prompts_shown == said || !shown) {
    if (ends && !name.empty())
      ses_show_prompt(ended(name, building_content(false) != before).c_str());
    else
      ses_show_prompt("");
  }
  // A command lasting as the edit mode says what it did when the mode ends.
  if (!ends && e.current_value != 0 && !name.empty())
    g_lasting = Lasting{name, own_table(n), building_content(true, own_table(n))};
  scr_apply_change_marks();
  return 0;
}

void scr_tell_mode_end() {
  if (!g_lasting) return;
  const Lasting was = std::move(*g_lasting);
  g_lasting.reset();
  ses_show_prompt(ended(was.name, building_content(true, was.table) != was.content).c_str());
}

void scr_forget_mode_end() { g_lasting.reset(); }

int16_t hk_noop_a() { return 0; }
int16_t hk_noop_b() { return 0; }

int16_t scr_read_box_table() {
  const int32_t n = wfc_rcnt(F_BOX_INP);
  std::vector<uint8_t> rec = record_buffer(F_BOX_INP);
  for (int32_t i = 0; i < n; ++i) wfc_read(F_BOX_INP, i, 1, rec.data());
  return 0;
}
