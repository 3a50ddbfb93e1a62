// Input screen: the storey/axis side panel (slot 1), the view buttons (slot 2), the menu
// window with the top menu and its sub-menus (slot 3), the routing of the screen's events to
// their windows and the redraw of the screen.
#include "input/scr_screen.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "common/framework/fw_bitmap.h"
#include "common/framework/fw_draw.h"
#include "common/framework/fw_memory.h"
#include "common/framework/fw_slots.h"
#include "common/framework/fw_text.h"
#include "common/framework/v3d_view.h"
#include "common/platform/text.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/wkai.h"
#include "common/tables/wsp.h"
#include "input/lst_list.h"
#include "input/mdr_settings.h"
#include "input/pld_view.h"
#include "input/plt_tools.h"
#include "input/scr_status.h"
#include "input/ses_main.h"
#include "input/ses_model.h"
#include "input/ses_state.h"
#include "input/sty_storey_wise.h"
#include "input/wsq_settings.h"

namespace {

// Draws the side panel, the view buttons and the menus of the input screen, and hands each event
// to the code of the window it came from. A menu click first ends the running edit mode, then
// opens a sub-menu or dispatches a command; a panel or view button click changes the session state
// and redraws what depends on it. g_screen, g_edit and the session state are shared by all of
// this. The panel list must be built by scr_story_names before the panel can be drawn or clicked.
// Inside the windows y grows upwards from the lower edge.
constexpr int16_t kScrScreenPlanSlot = 0;
constexpr int16_t kPanelSlot = 1;
constexpr int16_t kButtonSlot = 2;
constexpr int16_t kMenuSlot = 3;
// The position in this array is also the index into g_screen.window_hook, so the two must keep the
// same order.
constexpr int16_t kHookSlots[3] = {4, 5, 7};

constexpr int16_t kButtonHeight = 24;
constexpr int16_t kSmallFontW = 7, kSmallFontH = 14;  // for labels that fill their buttons
constexpr int16_t kButtonFace = 39;
constexpr int16_t kDark = 0;
constexpr int16_t kScrScreenLight = 1;

// Menu window.
constexpr int16_t kMenuW = 208, kMenuH = 396, kMenuColour = 39;
constexpr int16_t kTopX = 8, kSubX = 104;
constexpr int16_t kItemTop = 368, kItemStep = 26;
constexpr char kBlankSub[] = "            ";  // a disabled sub-menu slot: 12 blanks
// These are sub-menu numbers as scr_open_submenu receives them, not positions in the top menu;
// neither has a sub-menu of its own.
constexpr int16_t kSelectProjects = 0, kEndProgram = 14;

// View buttons.
constexpr int16_t kButtonsW = 168, kButtonsH = 250, kButtonsColour = 44;
constexpr int16_t kViewButtonX = 24;
constexpr int kViewButtons = 8;

// Side panel.
constexpr int16_t kSidePanelW = 168, kSidePanelH = 400, kSidePanelColour = 39;
constexpr int16_t kPanelColumn = 3, kPanelLastColumn = 14;
constexpr int16_t kHeadingRow = 1, kFirstRow = 2, kLastClickRow = 22, kScrollSplitRow = 12;
constexpr int16_t kOnColour = 31, kOnBack = 13, kOffColour = 13, kOffBack = 31;
constexpr int16_t kHeadingColour = 0;
constexpr int16_t kFrameHigh = 352;
// The scroll picture is split into two halves of kFlashH: 32 + 168 = 200, so the down half ends
// where the up half begins.
constexpr int16_t kScrollX = 136, kScrollDownY = 32, kScrollUpY = 200;
constexpr int16_t kFlashW = 20, kFlashH = 168, kFlashColour = 19;
constexpr int16_t kScrollStep = 3;
constexpr char kScrollPicture[] = "lfarr.bmp";
// The on byte sits at a fixed offset at the end of the entry, whatever the length of the text
// before it.
constexpr int kPanelText = kScrPanelEntry - 1;  // the on byte follows the text

struct TopItem {
  const char* label;  // 11 bytes
  int16_t submenu;
};
struct SubItem {
  const char* label;  // 12 bytes
  int16_t command;
};

// The order here is the order on the screen from the top down. The number beside a label selects
// the sub-menu and does not follow the position: the seventh item opens sub-menu 4. An item with
// -1 just empties the sub-menu column.
constexpr TopItem kTopMenu[kScrMenuSlots] = {
    {"  物  件   ", 0},
    {" 一般入力  ", 1},
    {"  部  材   ", 2},
    {"  部材２   ", 3},
    {" 断面検定  ", 5},
    {" 保有水平  ", 12},
    {" 計算処理  ", 4},
    {"  出  力   ", 6},
    {" マスター  ", 7},
    {" 座標操作  ", 9},
    {" ファイル  ", 8},
    {"           ", -1},
    {"           ", -1},
    {"  基  礎   ", 13},
    {"  終  了   ", 14},
};
constexpr SubItem kSub1[] = {
    {" 建物規模   ", 1},
    {" 階  高     ", 2},
    {" スパン長   ", 3},
    {" 地震係数   ", 4},
    {" 積雪考慮   ", 5},
    {" 剛性係数   ", 6},
    {" 土圧係数   ", 7},
    {" 応力解析   ", 8},
    {" 階別耐力壁 ", 9},
    {" 階別梁床   ", 10},
    {" 応力割増   ", 11},
    {" 床面積入力 ", 12},
    {" さがり距離 ", 13},
    {" 反曲点高比 ", 14},
    {"  風荷重    ", 15},
};
constexpr SubItem kSub2[] = {
    {"  壁        ", 21},
    {"  開 口     ", 22},
    {"  梁        ", 24},
    {"  小 梁     ", 26},
    {"  床        ", 23},
    {"  節点状態  ", 28},
    {"  特殊荷重  ", 31},
    {"  片持 梁   ", 27},
    {"  片持 床   ", 25},
    {"  片持特殊  ", 29},
    {" 床強制配置 ", 35},
    {"  スラブ筋  ", 37},
    {"  壁柱設定  ", 38},
    {" 任意点荷重 ", 39},
};
constexpr SubItem kSub3[] = {
    {"柱配筋ﾏｽﾀｾｯﾄ", 76},
    {"梁配筋ﾏｽﾀｾｯﾄ", 77},
    {" 梁断面     ", 78},
    {"腰壁考慮個別", 79},
    {"部材別反曲点", 65},
    {"地震力直入力", 66},
    {"応力伝達梁  ", 69},
};
// An item with a blank label but a command number, such as 60, still runs when its place is
// clicked. Only slots past the end of the list are disabled.
constexpr SubItem kSub4[] = {
    {" ﾃﾞｰﾀﾁｪｯｸ   ", 52},
    {" 一貫計算   ", 53},
    {" 提出用計算 ", 55},
    {" 床分割表示 ", 62},
    {"            ", 0},
    {"            ", 60},
    {"            ", 61},
    {"            ", 63},
};
constexpr SubItem kSub5[] = {
    {" 梁 判定    ", 71},
    {" 梁 共通    ", 72},
    {" 梁 階別    ", 73},
    {" 柱 共通    ", 74},
    {" 柱 式選    ", 75},
    {" Ｄｔ個別   ", 80},
    {"断個出力設定", 67},
};
constexpr SubItem kSub6[] = {
    {" 出力用規模 ", 90},
    {"            ", 0},
    {"  出   力   ", 92},
    {"            ", 95},
    {"            ", 0},
    {"            ", 0},
    {"            ", 0},
    {"地下室の設計", 96},
};
constexpr SubItem kSub7[] = {
    {" ｺﾝｸﾘｰﾄ材料 ", 221},
    {" 鉄筋許容   ", 222},
    {" 荷 重      ", 223},
    {"            ", 0},
    {" 梁配筋     ", 68},
    {" 壁配筋     ", 226},
    {"壁せん断配筋", 54},
    {"            ", 0},
    {" 杭支持力   ", 227},
};
constexpr SubItem kSub8[] = {
    {" FILE SAVER ", 501},
    {"データ最適化", 504},
    {"座標リセット", 505},
    {" 床位置ﾘｾｯﾄ ", 506},
    {"標準マスター", 507},
    {"部材描画設定", 508},
    {" 部材描画色 ", 509},
    {" 保 存      ", 502},
    {" リスト転送 ", 503},
    {"画面位置ﾘｾｯﾄ", 510},
    {"            ", 552},
};
constexpr SubItem kSub9[] = {
    {" 節点移動   ", 1001},
    {" 階通り復旧 ", 1004},
    {" 同一節点   ", 1002},
    {" 同一復旧   ", 1003},
    {" 座標直線化 ", 1006},
    {" 通角度補正 ", 1007},
    {" 壁面合わせ ", 1008},
    {" 梁面合わせ ", 1009},
    {"            ", 0},
    {" 距離計測   ", 1010},
    {" 面積計測   ", 1012},
    {" 座標表示   ", 1014},
    {"            ", 0},
    {"階通追加削除", 901},
    {"  階 複 写  ", 902},
};
constexpr SubItem kSub10[] = {
    {"階通追加削除", 901},
    {"  階 複 写  ", 902},
};
constexpr SubItem kSub11[] = {
    {" 距離計測   ", 1010},
    {" 面積計測   ", 1012},
    {" 座標表示   ", 1014},
};
constexpr SubItem kSub12[] = {
    {"外力分布設定", 301},
    {"  外力分布  ", 302},
};
constexpr SubItem kSub13[] = {
    {" 代表データ ", 401},
    {"  杭        ", 402},
    {" 杭本数     ", 403},
    {"基礎荷重集中", 404},
    {" 杭水平抵抗 ", 405},
    {" フーチング ", 406},
    {"  床   (下) ", 407},
    {" 片持床(下) ", 408},
    {"地中梁データ", 409},
    {"下床分割表示", 410},
    {"            ", 411},
    {"            ", 412},
    {"            ", 413},
    {"            ", 414},
    {"杭データ転送", 415},
};

struct SubMenu {
  const SubItem* items;
  int count;
};
template <size_t N>
constexpr SubMenu sub(const SubItem (&items)[N]) {
  // The count comes from the array itself, so adding an item needs no other change. A list must
  // not exceed kScrMenuSlots, because scr_open_submenu copies menu.count items without a further
  // check.
  return {items, static_cast<int>(N)};
}
// Sub-menus 1 to 13 (10 and 11 are on no top item).
constexpr SubMenu kSubMenus[14] = {{nullptr, 0}, sub(kSub1),  sub(kSub2),  sub(kSub3),  sub(kSub4),
                                   sub(kSub5),   sub(kSub6),  sub(kSub7),  sub(kSub8),  sub(kSub9),
                                   sub(kSub10),  sub(kSub11), sub(kSub12), sub(kSub13)};

// A menu label as the prompt line names its command: the blanks that lay the label out go;
// one stays between two ASCII letters or digits ("FILE SAVER").
std::string label_as_name(std::string_view label) {
  std::string name;
  bool blank = false;
  // The cast is needed because isalnum is undefined for negative values, which the bytes of
  // Japanese text have where char is signed.
  auto word = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (size_t i = 0; i < label.size();) {
    // The label is walked by whole Shift-JIS characters, since the second byte of one can have the
    // value of an ASCII letter.
    const size_t n = plat::sjis_char_len(label, i);
    if (n == 1 && label[i] == ' ') {
      blank = true;
      ++i;
      continue;
    }
    // For " FILE SAVER " the leading blank is dropped because name is still empty, the middle one
    // is kept between E and S, and the trailing one is never followed by a character that would
    // add it.
    if (blank && !name.empty() && n == 1 && word(name.back()) && word(label[i])) name += ' ';
    blank = false;
    name.append(label.substr(i, n));
    i += n;
  }
  return name;
}

struct ViewButton {
  int16_t y;
  const char* label;
};
// The index is the button number that run_view_button switches on. The y values must fall from
// entry to entry, or first_at_or_below would pick the wrong button.
constexpr ViewButton kViewButton[kViewButtons] = {
    {215, " データ表示   "}, {185, "    伏せ図    "}, {155, "  軸図Ｘ方向  "}, {125, "  軸図Ｙ方向  "},
    {95, " 前後表示OFF  "},  {65, "   全体描画   "},  {35, "モニタ位置確認"},  {5, "  Monitor 2D  "},
};
// Bytes 10 and 11 of button 4's label follow the wide range ("OFF" or "ON ").
constexpr int kWideRangeAt = 10;

ScrState g_screen;
ScrEditMode g_edit;
ScrTestHooks g_test_hooks;

// Draws with slot n current and gives the previous slot back afterwards.
class InSlot {
 public:
  explicit InSlot(int16_t slot) : kept_(fw_current_slot()) { fw_select_slot(slot); }
  ~InSlot() { fw_select_slot(kept_); }
  // A copy would select the kept slot a second time when it is destroyed, so copying is ruled out.
  InSlot(const InSlot&) = delete;
  InSlot& operator=(const InSlot&) = delete;

 private:
  int16_t kept_;
};

// Item 0 is the topmost: it lies at y 368, item 1 at 342 and item 14 at 4.
int16_t item_y(int i) { return static_cast<int16_t>(kItemTop - kItemStep * i); }

// The first item (menu or view button) whose y is at most the point's y; -1 when none.
template <typename YOf>
int first_at_or_below(int count, int16_t y, YOf y_of) {
  // Works only when the y values fall with i. For a click at y 350, item 0 at 368 is too high and
  // item 1 at 342 is taken. The gap above a button counts as that button, and a point above the
  // first item counts as the first.
  for (int i = 0; i < count; ++i)
    if (y_of(i) <= y) return i;
  return -1;
}

void fill_top_menu(ScrState& s) {
  for (int i = 0; i < kScrMenuSlots; ++i) {
    ScrMenuItem& m = s.top[i];
    m = ScrMenuItem{};
    // The item was zeroed just before, so a label cut to kScrMenuLabel - 1 bytes is still
    // terminated.
    std::strncpy(m.label, kTopMenu[i].label, kScrMenuLabel - 1);
    m.x = kTopX;
    m.y = item_y(i);
    m.identifier = kTopMenu[i].submenu;
    m.enabled = 1;
  }
}

// Empty slots keep their position, because draw_sub_item still draws a blank button there.
void clear_sub_menu(ScrState& s) {
  for (int i = 0; i < kScrMenuSlots; ++i) {
    ScrMenuItem& m = s.sub[i];
    m = ScrMenuItem{};
    m.x = kSubX;
    m.y = item_y(i);
  }
}

void draw_top_item(int i, int16_t style) {
  // The highlight index is -1 when no item is pressed, and callers pass it here unchecked.
  if (i < 0 || i >= kScrMenuSlots) return;
  const ScrMenuItem& m = g_screen.top[i];
  scr_draw_menu_item(style, m.x, m.y, m.label);
}

void draw_sub_item(int i, int16_t style) {
  if (i < 0 || i >= kScrMenuSlots) return;
  const ScrMenuItem& m = g_screen.sub[i];
  // The blank text paints over the label that a longer sub-menu left in this slot.
  scr_draw_menu_item(style, m.x, m.y, m.enabled ? m.label : kBlankSub);
}

// ---- view buttons

std::string view_label(int i) {
  std::string label = kViewButton[i].label;
  if (i == 4 && g_screen.wide_range) {
    // The label has one blank, eight bytes of Japanese text and then O at byte 9, so replacing
    // bytes 10 and 11 turns "OFF" into "ON " without changing the length.
    label[kWideRangeAt] = 'N';
    label[kWideRangeAt + 1] = ' ';
  }
  if (i == 7 && g_screen.three_d) label[label.find('2')] = '3';
  return label;
}

void draw_view_button(int i, int16_t style) {
  scr_draw_menu_item(style, kViewButtonX, kViewButton[i].y, view_label(i).c_str());
}

void switch_view(uint8_t kind) {
  SesState& st = ses_state();
  if (st.view_kind != kind) {
    // The list of the new view may be shorter than the old scroll position, so it starts at the
    // top again.
    st.panel_first_row = 0;
    st.view_kind = kind;
    // The names depend on view_kind, so they are rebuilt after it changes and before the panel is
    // drawn from them.
    scr_story_names();
    scr_redraw_window(kPanelSlot);
  }
  // Runs even when the view stays the same, so pressing the active view's button also sets up the
  // projection afresh and redraws.
  pld_setup_projection();
  pld_redraw_plan();
}

void run_view_button(int i) {
  ScrEditMode& e = g_edit;
  switch (i) {
    case 0:
      pld_redraw_plan();
      // Redrawing the plan comes first, then the marks of the running edit mode are put over it:
      // its own overlay if it has one, else the general member overview.
      if (e.current_value != 0 && e.pick_kind != 0) {
        if (e.overlay)
          e.overlay();
        else
          plt_member_overview(e.hit_kind, e.value_word);
      }
      break;
    case 1:
      switch_view(ses_view::plan);
      break;
    case 2:
      switch_view(ses_view::frame_x);
      break;
    case 3:
      switch_view(ses_view::frame_y);
      break;
    case 4:
      g_screen.wide_range = pld_toggle_wide_range();
      pld_redraw_plan();
      break;
    case 5:
      pld_redraw_members();
      break;
    case 6:
      plt_overview_window();
      break;
    case 7:
      // The state takes what v3d_set_mode returns, not the mode asked for, so the label follows
      // the mode reported back.
      g_screen.three_d = v3d_set_mode(!g_screen.three_d);
      pld_redraw_plan();
      break;
    default:
      break;
  }
}

void view_button_click(const FwEvent& ev) {
  const int i = first_at_or_below(kViewButtons, ev.y, [](int k) { return kViewButton[k].y; });
  if (i < 0) return;
  {
    // The block ends before the action runs, so the action starts with the caller's slot current
    // and not the button window.
    InSlot in(kButtonSlot);
    draw_view_button(i, 1);
  }
  run_view_button(i);
  // The label is built again here, after the action, so a button that switches a state comes back
  // up with its new text.
  InSlot in(kButtonSlot);
  draw_view_button(i, 0);
}

// ---- menus

void menu_click(const FwEvent& ev) {
  ScrState& s = g_screen;
  // Everything left of kSubX belongs to the top menu, the rest to the sub-menu column.
  if (ev.x < kSubX) {
    const int i = first_at_or_below(kScrMenuSlots, ev.y, [](int k) { return item_y(k); });
    if (i < 0) return;
    // The old mode ends before anything new opens, so its closing message and its windows are
    // dealt with first.
    scr_end_edit_mode();
    {
      InSlot in(kMenuSlot);
      draw_top_item(s.top_highlight, 0);
      draw_top_item(i, 1);
    }
    scr_open_submenu(s.top[i].identifier);
    s.top_highlight = static_cast<int16_t>(i);
    return;
  }
  const int i = first_at_or_below(kScrMenuSlots, ev.y, [](int k) { return item_y(k); });
  // A click on an empty slot is ignored entirely, and the running edit mode goes on.
  if (i < 0 || !s.sub[i].enabled) return;
  scr_end_edit_mode();
  {
    InSlot in(kMenuSlot);
    draw_sub_item(s.sub_highlight, 0);
    draw_sub_item(i, 1);
  }
  // Stored before the command runs, so a redraw of the menu window during the command already
  // shows this item pressed.
  s.sub_highlight = static_cast<int16_t>(i);
  scr_dispatch_command(s.sub[i].identifier);
}

// ---- side panel

char* panel_entry(int i) { return ses_state().panel_list + static_cast<ptrdiff_t>(i) * kScrPanelEntry; }
bool entry_on(int i) { return panel_entry(i)[kPanelText] != 0; }

// The entry shown on display row r (0 = the first row under the heading).
int entry_of_row(int r) {
  const SesState& st = ses_state();
  // In the plan view the highest level stands at the top: with 5 rows, row 0 shows entry 4 and row
  // 4 shows entry 0. In the frame views the list runs downwards from the scroll position, so with
  // panel_first_row 3, row 0 shows entry 3.
  return st.view_kind == ses_view::plan ? st.panel_rows - 1 - r : st.panel_first_row + r;
}

int shown_rows() {
  const SesState& st = ses_state();
  // The plan view does not scroll, so it shows its whole list; the frame views show at most
  // kScrPanelShown rows.
  if (st.view_kind == ses_view::plan) return st.panel_rows;
  const int left = st.panel_rows - st.panel_first_row;
  return left < kScrPanelShown ? left : kScrPanelShown;
}

void draw_panel_row(int r) {
  const int e = entry_of_row(r);
  if (e < 0 || e >= ses_state().panel_rows) return;
  const bool on = entry_on(e);
  fw_set_colour(on ? kOnColour : kOffColour);
  fw_set_bkcolour(on ? kOnBack : kOffBack);
  fw_cell_text(kPanelColumn, static_cast<int16_t>(kFirstRow + r), panel_entry(e));
}

void draw_panel_rows() {
  for (int r = 0; r < shown_rows(); ++r) draw_panel_row(r);
}

const char* panel_heading() {
  switch (ses_state().view_kind) {
    case ses_view::plan:
      return " 床 階 | 壁 階 ";
    case ses_view::frame_x:
      return " |Ｙ通り | ";
    default:
      return " |Ｘ通り | ";
  }
}

void draw_panel_frame() {
  const SesState& st = ses_state();
  const int16_t height = fw_slot(kPanelSlot)->height;
  // The extra row in the short case is the heading, which the frame also encloses.
  const int16_t frame_h =
      static_cast<int16_t>(st.panel_rows > kScrPanelShown ? kFrameHigh : kFwCellHeight * (st.panel_rows + 1));
  // The width is measured on entry 0 and used for the whole list.
  const int16_t frame_w = static_cast<int16_t>(kFwCellWidth * std::strlen(panel_entry(0)) + 2);
  const int16_t top = static_cast<int16_t>(height - kFwCellHeight);  // lower-left corner of cell (3, 0)
  scr_draw_frame(kPanelColumn * kFwCellWidth, static_cast<int16_t>(top - frame_h), frame_w, frame_h, kScrScreenLight, kDark);
  if (st.panel_rows > kScrPanelShown) fw_bmp_draw(kScrollX, kScrollDownY, ses_bitmap_path(kScrollPicture));
}

// The current level or line follows the switched-on entries; the plan is redrawn when it moved.
void follow_panel() {
  SesState& st = ses_state();
  bool changed = false;
  if (st.view_kind == ses_view::plan) {
    // The search runs from the top, so with several levels on, the highest one becomes current.
    for (int i = st.panel_rows - 1; i >= 0; --i)
      if (entry_on(i)) {
        changed = st.current_level != i;
        st.current_level = static_cast<int16_t>(i);
        break;
      }
  } else {
    int16_t& line = st.view_kind == ses_view::frame_x ? st.current_y_line : st.current_x_line;
    for (int i = 0; i < st.panel_rows; ++i)
      if (entry_on(i)) {
        const int16_t l = static_cast<int16_t>(2 * i + 1);
        changed = line != l;
        line = l;
        break;
      }
  }
  // With every entry off nothing was found, so the old level or line stays current and the plan is
  // not redrawn.
  if (changed) pld_redraw_plan();
}

void panel_click(const FwEvent& ev) {
  SesState& st = ses_state();
  if (!st.panel_list) return;
  const int16_t point[2] = {ev.x, ev.y};
  int16_t cell[2] = {};
  fw_pixel_to_cell(kPanelSlot, point, cell);
  const int16_t column = cell[0], row = cell[1];
  // A click outside the text columns or rows is taken as a scroll request: below row 12 scrolls
  // down, at or above it scrolls up.
  if (row < kHeadingRow || row > kLastClickRow || column < kPanelColumn || column > kPanelLastColumn) {
    scr_story_panel_scroll(row > kScrollSplitRow ? 1 : 0);
    return;
  }
  InSlot in(kPanelSlot);
  if (row == kHeadingRow) {
    // If at least one entry is off, a click on the heading switches all on; only when all are on
    // does it switch all off.
    bool any_off = false;
    for (int i = 0; i < st.panel_rows; ++i) any_off = any_off || !entry_on(i);
    for (int i = 0; i < st.panel_rows; ++i) panel_entry(i)[kPanelText] = any_off ? 1 : 0;
    draw_panel_rows();
  } else if (row < st.panel_rows - st.panel_first_row + kFirstRow) {
    const int r = row - kFirstRow;
    const int e = entry_of_row(r);
    if (e >= 0 && e < st.panel_rows) {
      panel_entry(e)[kPanelText] = entry_on(e) ? 0 : 1;
      draw_panel_row(r);
    }
  }
  draw_panel_frame();  // its left edge lies on the rows' first pixel column
  follow_panel();
}

// Copies a name field of a table record (at most its field, NUL-terminated).
std::string field_name(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

// Reads the n first records of a table into a zero-filled buffer of at least n records.
template <typename T>
T* read_table(int16_t id, int n) {
  T* rows = static_cast<T*>(ismalloc(sizeof(T) * static_cast<size_t>(n)));
  if (!rows) return nullptr;
  // Records that the table does not have stay zero, so their names come out as empty text.
  std::memset(rows, 0, sizeof(T) * static_cast<size_t>(n));
  int32_t have = wfc_rcnt(id);
  if (have > n) have = n;
  // The records are read only when their stored size equals the struct's; otherwise the caller
  // gets the zeroed rows. The caller frees the buffer with isfree.
  if (have > 0 && wfc_rsize(id) == static_cast<int32_t>(sizeof(T))) wfc_read(id, 0, have, rows);
  return rows;
}

void set_entry(int i, const std::string& text, bool on) {
  char* e = panel_entry(i);
  std::memset(e, 0, kScrPanelEntry);
  // Copies at most kPanelText bytes, so a long name is cut and cannot reach the on byte.
  std::strncpy(e, text.c_str(), kPanelText);
  e[kPanelText] = on ? 1 : 0;
}

}  // namespace

ScrState& scr_state() { return g_screen; }
ScrEditMode& scr_edit_mode() { return g_edit; }
ScrTestHooks& scr_test_hooks() { return g_test_hooks; }

// The order matters: the colours and menus are filled in after g_screen has been replaced as a
// whole, which would wipe them. The test hooks are dropped too, so a test must set its own after
// this call.
void scr_reset_state() {
  g_screen = ScrState{};
  fill_top_menu(g_screen);
  clear_sub_menu(g_screen);
  std::memcpy(g_screen.member_colours, kMdrDefaultColours, sizeof kMdrDefaultColours);
  g_edit = ScrEditMode{};
  g_test_hooks = ScrTestHooks{};
  scr_forget_mode_end();
}

namespace {
// The state as the program starts it.
const bool g_started = (scr_reset_state(), true);
}  // namespace

// A blank label gives an empty name, so the search goes on to the later menus; a command that
// appears only under blank labels returns an empty string. Where a command is in several menus,
// the first label that is not blank wins.
std::string scr_command_name(int16_t command) {
  for (const SubMenu& menu : kSubMenus)
    for (int i = 0; i < menu.count; ++i)
      if (menu.items[i].command == command) {
        std::string name = label_as_name(menu.items[i].label);
        if (!name.empty()) return name;
      }
  return {};
}

int16_t scr_reset_views() {
  scr_forget_mode_end();
  g_screen.top_highlight = -1;
  g_screen.sub_highlight = -1;
  // The names and the projection are made ready first, because the redraw of the panel and the
  // plan below uses them.
  scr_story_names();
  pld_setup_projection();
  for (int16_t n = 0; n <= kMenuSlot; ++n) scr_redraw_window(n);
  return 0;
}

// Only the plan window's handler can return something other than 0; the other windows always
// report 0.
int16_t scr_dispatch_event(FwEvent* ev) {
  const int code = ev->code;
  switch (ev->slot) {
    case kScrScreenPlanSlot:
      return scr_plan_event(ev);
    case kPanelSlot:
      // A double click counts as a further click, so two quick clicks on an entry switch it twice.
      if (code == ev_left_down || code == ev_double_click) panel_click(*ev);
      break;
    case kButtonSlot:
      if (code == ev_left_down) view_button_click(*ev);
      break;
    case kMenuSlot:
      if (code == ev_left_down) menu_click(*ev);
      break;
    case kFwListSlot:
      // When the list window closes, the mode that used it ends as well and the pressed top menu
      // item is drawn raised again.
      if (code == ev_close) {
        scr_end_edit_mode();
        InSlot in(kMenuSlot);
        draw_top_item(g_screen.top_highlight, 0);
      } else if (g_edit.current_value != 0 && g_edit.list_click_hook) {
        g_edit.list_click_hook(ev);
      }
      break;
    default:
      break;
  }
  return 0;
}

// Ends the mode by clearing its value, its pick kind and its two tools. The overlay and the mode
// code stay until scr_open_submenu clears them, and the list hook is left in place, though it is
// not called while current_value is 0.
int16_t scr_end_edit_mode() {
  g_edit.current_value = 0;
  g_edit.pick_kind = 0;
  g_edit.press_tool = nullptr;
  g_edit.release_tool = nullptr;
  lst_close();
  sty_close_story_select();
  // The windows are closed, with whatever they write as they close: the prompt line says what
  // the command that lasted until now did.
  scr_tell_mode_end();
  return 0;
}

int16_t scr_redraw_window(int16_t n) {
  switch (n) {
    case kScrScreenPlanSlot:
      pld_redraw_plan();
      return 1;
    case kPanelSlot:
      // Without a list there is nothing to draw, and 0 tells the caller so; the other three
      // windows of the screen return 1.
      if (!ses_state().panel_list) return 0;
      scr_story_panel_draw();
      return 1;
    case kButtonSlot: {
      InSlot in(kButtonSlot);
      fw_set_colour(kButtonsColour);
      fw_fill_box(0, 0, kButtonsW, kButtonsH);
      for (int i = 0; i < kViewButtons; ++i) draw_view_button(i, 0);
      return 1;
    }
    case kMenuSlot: {
      InSlot in(kMenuSlot);
      fw_set_colour(kMenuColour);
      fw_fill_box(0, 0, kMenuW, kMenuH);
      for (int i = 0; i < kScrMenuSlots; ++i) draw_top_item(i, i == g_screen.top_highlight ? 1 : 0);
      scr_draw_submenu();
      return 1;
    }
    default:
      for (int k = 0; k < 3; ++k)
        if (kHookSlots[k] == n) {
          ScrWindowHook hook = g_screen.window_hook[k];
          if (!hook) return 0;
          // The hook draws with its own window current, and the caller's slot comes back when it
          // returns.
          InSlot in(n);
          return hook();
        }
      return 0;
  }
}

// A slot other than 4, 5 or 7 is ignored; nullptr takes a hook away, after which a redraw of that
// slot returns 0.
void scr_set_window_hook(int16_t slot, ScrWindowHook hook) {
  for (int k = 0; k < 3; ++k)
    if (kHookSlots[k] == slot) g_screen.window_hook[k] = hook;
}

void scr_set_list_click_hook(int16_t slot, ScrListClickHook hook) {
  if (slot == kFwListSlot) g_edit.list_click_hook = hook;
}

// Builds the panel list for the current view and returns 0, or -1 when the view has no list, the
// table is empty or memory runs out. After -1 panel_list is null and panel_rows is 0, which the
// drawing, click and scroll code checks for.
int16_t scr_story_names() {
  SesState& st = ses_state();
  isfree(st.panel_list);
  // Cleared at once, so that none of the early returns below leaves a pointer to the freed list.
  st.panel_list = nullptr;
  st.panel_rows = 0;
  const Rcnt& r = ses_model().rcnt;
  int rows = 0;
  int16_t table = F_WKAI;
  switch (st.view_kind) {
    case ses_view::plan:
      rows = r.levels;
      break;
    // Each view along one direction lists the lines of the other: frame_x takes the Y lines and
    // frame_y the X lines.
    case ses_view::frame_x:
      rows = r.ny;
      table = F_WSPY;
      break;
    case ses_view::frame_y:
      rows = r.nx;
      table = F_WSPX;
      break;
    default:
      return -1;
  }
  if (rows <= 0 || wfc_rcnt(table) <= 0) return -1;
  st.panel_list = static_cast<char*>(ismalloc(static_cast<size_t>(rows) * kScrPanelEntry));
  if (!st.panel_list) {
    ses_report_error("wks_t ismalloc error");
    return -1;
  }
  if (st.view_kind == ses_view::plan) {
    // One storey-table row more than levels: level i is named by row L - 1 - i and its
    // storey by the row below it.
    Wkai* k = read_table<Wkai>(F_WKAI, rows + 1);
    if (!k) {
      isfree(st.panel_list);
      st.panel_list = nullptr;
      ses_report_error("dat ismalloc error");
      return -1;
    }
    for (int c = 0; c < rows; ++c) {
      // With 3 levels, record 0 names level 2 and record 2 names level 0. The storey beside level
      // 0 comes from record 3, which is why one record more than the number of levels is read.
      const int i = rows - 1 - c;
      char text[64];
      std::snprintf(text, sizeof text, " %5s | %5s ", field_name(k[c].level_name, sizeof k[c].level_name).c_str(),
                    field_name(k[c + 1].storey_name, sizeof k[c + 1].storey_name).c_str());
      set_entry(i, text, i == st.current_level);
    }
    isfree(k);
  } else {
    Wsp* w = read_table<Wsp>(table, rows);
    if (!w) {
      isfree(st.panel_list);
      st.panel_list = nullptr;
      ses_report_error("dat ismalloc error");
      return -1;
    }
    const int16_t line = st.view_kind == ses_view::frame_x ? st.current_y_line : st.current_x_line;
    for (int i = 0; i < rows; ++i) {
      char text[64];
      std::snprintf(text, sizeof text, " | %5s | ", field_name(w[i].line_name, sizeof w[i].line_name).c_str());
      // Only the entry of the current line starts switched on; an even line number matches none.
      set_entry(i, text, 2 * i + 1 == line);
    }
    isfree(w);
  }
  // Set last, so that the row count becomes non-zero only when every entry has been filled.
  st.panel_rows = static_cast<int16_t>(rows);
  return 0;
}

int16_t scr_story_panel_draw() {
  if (!ses_state().panel_list) return 0;
  InSlot in(kPanelSlot);
  fw_set_colour(kSidePanelColour);
  fw_fill_box(0, 0, kSidePanelW, kSidePanelH);
  fw_set_colour(kHeadingColour);
  fw_set_bkcolour(kSidePanelColour);
  fw_cell_text(kPanelColumn, kHeadingRow, panel_heading());
  draw_panel_rows();
  draw_panel_frame();
  return 0;
}

int16_t scr_story_panel_scroll(int16_t direction) {
  SesState& st = ses_state();
  // The plan view and lists that fit on the panel have nothing to scroll.
  if (st.view_kind == ses_view::plan || st.panel_rows <= kScrPanelShown || !st.panel_list) return 0;
  if (direction == 0) {
    st.panel_first_row = static_cast<int16_t>(st.panel_first_row > kScrollStep ? st.panel_first_row - kScrollStep : 0);
  } else if (st.panel_first_row + kScrollStep + kScrPanelShown < st.panel_rows) {
    st.panel_first_row = static_cast<int16_t>(st.panel_first_row + kScrollStep);
  } else {
    st.panel_first_row = static_cast<int16_t>(st.panel_rows - kScrPanelShown);
  }
  InSlot in(kPanelSlot);
  const int16_t xor_kept = fw_xor_mode();
  // Filling in XOR mode inverts the chosen half of the scroll picture as a short flash. The old
  // mode is restored before the rows are drawn, and drawing the picture again with the frame ends
  // the flash.
  fw_set_xor(1);
  fw_set_colour(kFlashColour);
  fw_fill_box(kScrollX, direction ? kScrollDownY : kScrollUpY, kFlashW, kFlashH);
  fw_set_xor(xor_kept);
  // The rows can be drawn without clearing first, because a list that scrolls always fills the
  // same number of rows.
  draw_panel_rows();
  draw_panel_frame();  // the frame over the rows' first pixel column, and the scroll picture
  return 1;
}

// Fills the sub-menu column for top item number m and draws it. Numbers outside 1 to 13 leave the
// column blank; of these, 0 and 14 also change the run state of the session.
int16_t scr_open_submenu(int16_t m) {
  ScrState& s = g_screen;
  clear_sub_menu(s);
  s.sub_highlight = -1;
  // The overlay and the mode code belong to a mode started from the previous sub-menu, and ending
  // that mode does not clear them.
  g_edit.overlay = nullptr;
  g_edit.mode_code = 0;
  wsq_save(0);
  if (m >= 1 && m <= 13) {
    const SubMenu& menu = kSubMenus[m];
    for (int i = 0; i < menu.count; ++i) {
      ScrMenuItem& item = s.sub[i];
      std::strncpy(item.label, menu.items[i].label, kScrMenuLabel - 1);
      item.identifier = menu.items[i].command;
      item.enabled = 1;  // blank items too: they carry the hidden commands
    }
  }
  scr_draw_submenu();
  SesState& st = ses_state();
  if (m == kSelectProjects) {
    st.running = ses_run::select;
    st.view_kind = ses_view::none;
  } else if (m == kEndProgram) {
    st.running = ses_run::end;
  }
  scr_apply_change_marks();
  return 0;
}

int16_t scr_draw_submenu() {
  InSlot in(kMenuSlot);
  // All slots are drawn, the empty ones too, so nothing of a longer previous sub-menu remains.
  for (int i = 0; i < kScrMenuSlots; ++i) draw_sub_item(i, i == g_screen.sub_highlight ? 1 : 0);
  return 0;
}

// Gives the closed outline as five points: lower left, lower right, upper right, upper left and
// lower left again. The corners are the last pixels inside the box, so x 8 and width 88 give a
// right edge at 95. scr_draw_frame and scr_draw_menu_item rely on this order.
void scr_box_points(int16_t x, int16_t y, int16_t w, int16_t h, int16_t p[10]) {
  const int16_t r = static_cast<int16_t>(x + w - 1), t = static_cast<int16_t>(y + h - 1);
  const int16_t pts[10] = {x, y, r, y, r, t, x, t, x, y};
  std::memcpy(p, pts, sizeof pts);
}

void scr_draw_frame(int16_t x, int16_t y, int16_t w, int16_t h, int16_t bottom_right, int16_t top_left) {
  int16_t p[10];
  scr_box_points(x, y, w, h, p);
  fw_set_colour(bottom_right);
  // The first three points run along the bottom and up the right side. Starting at p + 4, the
  // third point, the next three run along the top and down the left side.
  fw_polyline(3, p);
  fw_set_colour(top_left);
  fw_polyline(3, p + 4);
}

// Style 0 draws a raised button and style 1 a pressed one, by swapping the light and dark edges;
// another style draws no edges. It draws in the current slot, so the caller has to select the
// window first.
int16_t scr_draw_menu_item(int16_t style, int16_t x, int16_t y, const char* text) {
  const size_t bytes = std::strlen(text);
  // The width follows the byte length at 8 pixels a byte, so a 12-byte sub-menu label makes a
  // button 96 wide, whatever mix of wide and narrow characters it holds.
  const int16_t w = static_cast<int16_t>(8 * bytes);
  int16_t p[10];
  scr_box_points(x, y, w, kButtonHeight, p);
  fw_set_colour(kButtonFace);
  fw_fill_polygon(5, p);
  fw_set_colour(kDark);
  fw_set_bkcolour(kButtonFace);
  if (bytes > 0 && (text[0] != ' ' || text[bytes - 1] != ' ')) {
    // A label without a blank at an end fills its button to the edges, which would cut its
    // outer strokes: it is drawn in the smaller font, in the middle of the button.
    int16_t kept[2];
    fw_font_size(kept);
    fw_set_font_size(kSmallFontW, kSmallFontH);
    // For 12 bytes the text is 84 wide in a button of 96, so it starts 6 pixels from the left
    // edge.
    fw_text_opaque(static_cast<int16_t>(x + (w - kSmallFontW * static_cast<int>(bytes)) / 2), static_cast<int16_t>(y + 4),
                   text);
    // The font size outlasts this call, so the former size is put back for the text drawn next.
    fw_set_font_size(kept[0], kept[1]);
  } else {
    fw_text_opaque(x, static_cast<int16_t>(y + 4), text);
  }
  if (style == 0 || style == 1) {
    fw_set_colour(style == 0 ? kDark : kScrScreenLight);
    fw_polyline(3, p);
    fw_set_colour(style == 0 ? kScrScreenLight : kDark);
    fw_polyline(3, p + 4);
  }
  return 0;
}

// Moves the windows and resets the layout in memory only; the INI file is not touched here and
// gets the places when scr_write_layout next runs.
int16_t scr_reset_window_positions() {
  ScrLayout& l = ses_state().layout;
  l = ScrLayout{};
  fw_move_window(kScrScreenPlanSlot, static_cast<int16_t>(l.zoom_x), static_cast<int16_t>(l.zoom_y),
                 static_cast<int16_t>(l.zoom_w), static_cast<int16_t>(l.zoom_h));
  struct Place {
    int16_t slot;
    int x, y;
  };
  const Place places[] = {{kPanelSlot, l.left1_x, l.left1_y},
                          {kButtonSlot, l.left2_x, l.left2_y},
                          {kMenuSlot, l.menu_x, l.menu_y},
                          {kFwListSlot, l.list_x, l.list_y}};
  for (const Place& p : places) {
    // These windows keep their present size and only change place; the plan window above also gets
    // its default size back.
    const WindowSlot* s = fw_slot(p.slot);
    fw_move_window(p.slot, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), s->width, s->height);
  }
  return 0;
}

// Hands out the array inside g_screen itself, so writing through the pointer changes the colours
// in use, and scr_reset_state puts the defaults back into the same array.
int16_t* scr_member_colours() { return g_screen.member_colours; }
