// The print dialog: the printer, its papers, the resolution and the PDF file the document
// goes to; OK makes the printer context of the choice.
#include "common/platform/printdlg.h"

#include "common/platform/dialog.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"

namespace plat {

namespace {

// Asks the user how to print and turns the answer into a printer context. A template describes the
// controls, and one dialog procedure fills them from a working copy of the device mode, then reads
// them back on OK. The dialog's result, 1 for OK, decides whether that copy reaches the caller.
// Texts in the dialog are Shift-JIS while the output path in the device mode is UTF-8, so the path
// is converted on the way in and out.
constexpr const char* kPrintdlgCaption = "印刷";
constexpr int kResolutions[] = {300, 600};
constexpr size_t kMaxFile = 4095;  // bytes of the output file's path

DialogTemplate print_template() {
  DialogTemplate t;
  t.caption = kPrintdlgCaption;
  t.style = dialog_style | ds::center;
  t.cx = 260;
  t.cy = 100;
  auto item = [&](int id, const char* cls, uint32_t st, const char* text, int x, int y, int cx, int cy) {
    t.items.push_back(DialogItem{id, cls, st, text, x, y, cx, cy});
  };
  item(-1, ctl::static_class, ss::left_no_wrap, "プリンタ名:", 6, 8, 56, 9);
  item(pdlg::printer, ctl::static_class, ss::left_no_wrap, "", 64, 8, 130, 9);
  item(-1, ctl::static_class, ss::left_no_wrap, "用紙(&P):", 6, 24, 56, 9);
  item(pdlg::paper, ctl::combobox_class, style::tab_stop | style::group | cbs::dropdown_list, "", 64, 22, 90, 80);
  item(-1, ctl::static_class, ss::left_no_wrap, "解像度(&R):", 6, 42, 56, 9);
  item(pdlg::resolution, ctl::combobox_class, style::tab_stop | style::group | cbs::dropdown_list, "", 64, 40, 90,
       40);
  item(-1, ctl::static_class, ss::left_no_wrap, "出力ファイル(&F):", 6, 60, 70, 9);
  // The field spans 6 to 254 of the 260 wide dialog, which leaves 6 on both sides; Cancel ends at
  // 204 + 50 = 254 as well.
  item(pdlg::file, ctl::edit_class, style::border | style::tab_stop | style::group | es::auto_hscroll, "", 6, 70, 248,
       12);
  item(id::ok, ctl::button_class, bs::default_push | style::tab_stop | style::group, "OK", 150, 84, 50, 14);
  item(id::cancel, ctl::button_class, bs::push | style::tab_stop, "キャンセル", 204, 84, 50, 14);
  return t;
}

}  // namespace

std::unique_ptr<PrinterDc> print_dialog(Hwnd owner, DevMode& dm) {
  // Edits go to this copy, so Cancel leaves the caller's dm untouched, including an empty output.
  DevMode choice = dm;
  if (choice.output.empty()) choice.output = default_print_file();
  const std::vector<Paper>& papers = printer_papers();
  auto proc = [&](Hwnd dlg, uint32_t kind, WParam wp, LParam) -> LResult {
    if (kind == dm::init) {
      set_item_text(dlg, pdlg::printer, choice.device);
      Hwnd paper = dialog_item(dlg, pdlg::paper);
      for (size_t i = 0; i < papers.size(); ++i) {
        list_add(paper, papers[i].name);
        // printer_paper answers an unknown code with A4, so a row is selected even then. Row
        // numbers must stay equal to indexes into papers, since OK uses the selected row as an
        // index.
        if (papers[i].code == printer_paper(choice.paper).code) list_select(paper, static_cast<int>(i));
      }
      Hwnd res = dialog_item(dlg, pdlg::resolution);
      for (size_t i = 0; i < std::size(kResolutions); ++i) {
        list_add(res, sformat("%d dpi", kResolutions[i]));
        if (kResolutions[i] == choice.dpi) list_select(res, static_cast<int>(i));
      }
      // A resolution that is not offered, such as 1200, matches no row; the first is selected, and
      // OK then stores 300.
      if (list_selection(res) < 0) list_select(res, 0);
      send_message(dialog_item(dlg, pdlg::file), em::limit_text, kMaxFile);
      set_item_text(dlg, pdlg::file, utf8_to_cp932(choice.output));
      return 1;
    }
    if (kind != msg::command) return 0;
    int cid = static_cast<int>(wp & 0xFFFF);
    if (cid == id::cancel) {
      end_dialog(dlg, 0);
      return 1;
    }
    if (cid != id::ok) return 0;
    // A name of blanks alone ends up empty and is refused below; leading blanks of other names are
    // kept.
    std::string file = item_text(dlg, pdlg::file);
    while (!file.empty() && file.back() == ' ') file.pop_back();
    if (file.empty()) {  // nowhere to print to: the user is asked again
      beep();
      focus_item(dlg, pdlg::file);
      return 1;
    }
    int p = list_selection(dialog_item(dlg, pdlg::paper));
    // Without a valid selection the paper from the copy stays.
    if (p >= 0 && p < static_cast<int>(papers.size())) choice.paper = papers[static_cast<size_t>(p)].code;
    int r = list_selection(dialog_item(dlg, pdlg::resolution));
    if (r >= 0 && r < static_cast<int>(std::size(kResolutions))) choice.dpi = kResolutions[r];
    choice.output = cp932_to_utf8(file);
    end_dialog(dlg, 1);
    return 1;
  };
  // A result other than 1 counts as no choice, and dm is not written.
  if (dialog_box(print_template(), owner, proc) != 1) return nullptr;
  dm = choice;
  // The context keeps its own copy of dm. The output file is not opened here but in start_doc.
  return std::make_unique<PrinterDc>(dm);
}

}  // namespace plat
