// Version-up dialogs: templates, placing and the radio-button query.
#include "versionup/upd_dialogs.h"

#include "common/platform/msgbox.h"
#include "common/platform/window.h"
#include "versionup/inf_list.h"

namespace {

using plat::DialogItem;
namespace st = plat::style;

constexpr uint32_t kText = st::visible;
constexpr uint32_t kPush = st::tab_stop | plat::bs::push;
// The default button is the one that Enter presses.
constexpr uint32_t kDefault = st::tab_stop | plat::bs::default_push;

// The other item builders end here, so a new item field needs setting in one place.
DialogItem item(int id, const char* cls, uint32_t style, const char* text, int x, int y, int cx, int cy) {
  DialogItem i;
  i.id = id;
  i.cls = cls;
  i.style = style;
  i.text = text;
  i.x = x;
  i.y = y;
  i.cx = cx;
  i.cy = cy;
  return i;
}

// The alignment is combined with the visible bit, so callers pass just the alignment.
DialogItem text(int id, const char* t, int x, int y, int cx, int cy, uint32_t align = plat::ss::left) {
  return item(id, plat::ctl::static_class, kText | align, t, x, y, cx, cy);
}
DialogItem button(int id, const char* t, int x, int y, int cx, uint32_t style = kPush) {
  return item(id, plat::ctl::button_class, style, t, x, y, cx, 14);
}
// The first button opens the group and takes the tab stop; the following ones join it as long as
// no item between them starts a new group. Being automatic, checking one clears the others in the
// group.
DialogItem radio(int id, const char* t, int y, bool first) {
  return item(id, plat::ctl::button_class, plat::bs::auto_radio | (first ? st::group | st::tab_stop : 0), t, 10, y,
              250, 10);
}

// Sets the common dialog style. Cases that need another one overwrite t.style afterwards, and must
// then repeat the screen_pos bit themselves.
plat::DialogTemplate dialog(int cx, int cy, std::vector<DialogItem> items) {
  plat::DialogTemplate t;
  t.style = plat::dialog_style | plat::ds::screen_pos;
  t.cx = cx;
  t.cy = cy;
  t.items = std::move(items);
  return t;
}

}  // namespace

// Builds a fresh template for a dialog number, with sizes and positions in dialog units. Labels
// that no code needs to address have id -1, while items with an empty text and their own id are to
// be filled once the dialog exists. Ids 1 and 2 are the usual OK and Cancel results, also where
// the buttons read yes and no.
plat::DialogTemplate upd_dialog_template(int n) {
  switch (n) {
    case upd_dlg::start: {
      plat::DialogTemplate t = dialog(160, 44, {text(-1, "VersionUp 初期化中\nしばらくお待ちください ", 10, 10, 140, 24,
                                                     plat::ss::center)});
      // Replaces the common style with a visible captioned frame. The box has no button, so the
      // user can't answer it.
      t.style = st::popup | st::caption | st::modal_frame | st::visible | plat::ds::screen_pos;
      return t;
    }
    case upd_dlg::confirm:
      // No is the default button, so pressing Enter by reflex doesn't start the update.
      return dialog(180, 84, {text(upd_ctl::versions, "", 10, 8, 160, 10, plat::ss::center),
                              text(-1, "バージョンアップを始めます。\n\nよろしいですか？", 10, 22, 160, 30, plat::ss::center),
                              button(1, "はい", 34, 62, 50), button(2, "いいえ", 96, 62, 50, kDefault)});
    case upd_dlg::progress: {
      plat::DialogTemplate t =
          dialog(220, 76, {text(upd_ctl::step_text, "", 10, 8, 200, 10), text(upd_ctl::file_text, "", 10, 20, 200, 10),
                           item(upd_ctl::progress_bar, plat::ctl::progress_class, 0, "", 10, 34, 200, 10),
                           button(2, "&Cancel", 85, 54, 50)});
      // Unlike the start box this style lacks the visible bit, so the window has to be shown
      // separately after it is created.
      t.style = st::popup | st::caption | st::modal_frame | plat::ds::screen_pos;
      return t;
    }
    case upd_dlg::insert_disk:
      // For the icon item the text "info" names the picture and isn't displayed. The path field
      // scrolls sideways, so a path may be longer than its 180 units.
      return dialog(230, 88,
                    {item(-1, plat::ctl::static_class, kText | plat::ss::icon, "info", 10, 10, 20, 20),
                     text(-1, "下記のディスクを挿入してください:", 40, 10, 180, 10),
                     text(upd_ctl::disk_label, "", 40, 24, 180, 10),
                     item(upd_ctl::source_root, plat::ctl::edit_class,
                          st::tab_stop | st::border | plat::es::auto_hscroll, "", 40, 40, 180, 12),
                     button(1, "&Ok", 55, 64, 50, kDefault), button(2, "&Cancel", 125, 64, 50)});
    case upd_dlg::in_use:
      // Each choice has its explanation 11 units below and 12 further right, and choices are 26
      // apart: 32 and 43, 58 and 69, 84 and 95. The explanations carry no group bit, so the three
      // radio buttons stay one group. The sole button is Ok, so the answer lies in which radio
      // button is checked.
      return dialog(270, 152,
                    {text(upd_ctl::reason, "", 10, 8, 250, 20),
                     radio(upd_ctl::retry, "このファイルのインストールをもう一度試みる(A&)", 32, true),
                     text(-1, "ファイルを使っているプログラムを終了してから選んでください。", 22, 43, 238, 10),
                     radio(upd_ctl::skip, "このファイルをインストールしない(&D)", 58, false),
                     text(-1, "既存のファイルはそのまま残ります。", 22, 69, 238, 10),
                     radio(upd_ctl::abort, "インストールを中止する(&A)", 84, false),
                     text(-1, "ここまでにインストールしたファイルはそのまま残ります。", 22, 95, 238, 10),
                     button(1, "&Ok", 110, 126, 50, kDefault)});
    case upd_dlg::conflict: {
      // With use_tabstops a tab character in a row moves to the next column, so labels and values
      // can line up.
      constexpr uint32_t kList = st::tab_stop | st::border | plat::lbs::notify | plat::lbs::use_tabstops;
      // Two equal columns, 10 to 145 and 155 to 290, leave a margin of 10 on both sides of the 300
      // units. The three buttons carry the answer in their own ids, so no radio query is needed
      // here.
      return dialog(300, 200,
                    {text(upd_ctl::reason, "", 10, 6, 280, 20),
                     text(-1, "既存のファイルの情報(&E):", 10, 30, 135, 10),
                     item(upd_ctl::installed_list, plat::ctl::listbox_class, kList, "", 10, 42, 135, 122),
                     text(-1, "インストールするファイルの情報(&N):", 155, 30, 135, 10),
                     item(upd_ctl::new_list, plat::ctl::listbox_class, kList, "", 155, 42, 135, 122),
                     button(upd_ctl::install, "ｲﾝｽﾄｰﾙする(&I)", 40, 176, 70, kDefault),
                     button(upd_ctl::keep, "既存ﾌｧｲﾙを残す(&K)", 115, 176, 70),
                     button(upd_ctl::abort, "ｲﾝｽﾄｰﾙ中止(&A)", 190, 176, 70)});
    }
    default:
      // An unknown number gives an empty template, not an error.
      return {};
  }
}

// Needs a window that already exists, since its real size in pixels decides the position. Width
// and height are kept.
void upd_place_dialog(plat::Hwnd dlg, bool beep) {
  plat::Rect r = plat::window_rect(dlg);
  // Centred across, with a third of the spare height above: a 400 by 300 dialog on a 1024 by 768
  // screen goes to 312, 156. A dialog wider than the screen gets a negative x and overhangs on
  // both sides.
  int x = (plat::screen_width() - r.width()) / 2;
  int y = (plat::screen_height() - r.height()) / 3;
  plat::move_window(dlg, x, y, r.width(), r.height(), true);
  plat::set_window_text(dlg, inf_app_name());
  if (beep) plat::beep();
}

// Asks the ids from first to last, both included, so the choices must be numbered without foreign
// items between them. The lowest checked id wins: with 11 checked in 10 to 12, the second query
// returns 11.
int upd_checked_radio(plat::Hwnd dlg, int first, int last) {
  for (int id = first; id <= last; ++id)
    if (plat::item_checked(dlg, id)) return id;
  // Nothing is checked, or first is above last. A radio button with id 0 couldn't be told from
  // this.
  return 0;
}
