// The file-open dialog: a name box with the files of the current folder that match the
// chosen filter, the folders to move through (by the path mapping of files.h), the filters
// and the drives, OK and Cancel. A typed name that does not exist is accepted; the result
// is the full Windows path mapped back from the folder it was chosen in.
#include "common/platform/filedlg.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "common/platform/dialog.h"
#include "common/platform/files.h"
#include "common/platform/msgbox.h"
#include "common/platform/text.h"

namespace plat {

namespace {

constexpr const char* kCaption = "ファイルを開く";
constexpr size_t kMaxPath = 260;  // the longest path the programs' buffers take, with its NUL

struct FileDialogState {
  std::vector<Hwnd> open;  // the file dialogs that run, innermost last
};

FileDialogState& filedlg_state() {
  static FileDialogState s;
  return s;
}

// Builds a fresh template on each call, so open_file_dialog can write the initial name into its
// own copy. Labels carry the id -1; the controls that the handlers look up have ids of their own.
DialogTemplate file_template() {
  DialogTemplate t;
  t.caption = kCaption;
  t.style = dialog_style | ds::center;
  t.cx = 280;
  t.cy = 138;
  auto item = [&](int id, const char* cls, uint32_t st, const char* text, int x, int y, int cx, int cy) {
    t.items.push_back(DialogItem{id, cls, st, text, x, y, cx, cy});
  };
  item(-1, ctl::static_class, ss::left_no_wrap, "ファイル名(&N):", 6, 6, 90, 9);
  item(fdlg::name, ctl::edit_class, style::border | style::tab_stop | style::group | es::auto_hscroll, "", 6, 16,
       96, 12);
  item(fdlg::files, ctl::listbox_class,
       style::border | style::tab_stop | lbs::notify | lbs::sort, "", 6, 32, 96, 68);
  item(-1, ctl::static_class, ss::left_no_wrap, "フォルダ(&D):", 110, 6, 100, 9);
  item(fdlg::folder, ctl::static_class, ss::left_no_wrap, "", 110, 16, 160, 10);
  item(fdlg::folders, ctl::listbox_class, style::border | style::tab_stop | style::group | lbs::notify, "", 110, 32,
       100, 68);
  item(-1, ctl::static_class, ss::left_no_wrap, "ファイルの種類(&T):", 6, 104, 96, 9);
  item(fdlg::types, ctl::combobox_class, style::tab_stop | style::group | cbs::dropdown_list, "", 6, 114, 96, 60);
  item(-1, ctl::static_class, ss::left_no_wrap, "ドライブ(&V):", 110, 104, 100, 9);
  item(fdlg::drives, ctl::combobox_class, style::tab_stop | style::group | cbs::dropdown_list, "", 110, 114, 100,
       80);
  item(id::ok, ctl::button_class, bs::default_push | style::tab_stop | style::group, "OK", 222, 16, 50, 14);
  item(id::cancel, ctl::button_class, bs::push | style::tab_stop, "キャンセル", 222, 34, 50, 14);
  return t;
}

bool has_wildcard(std::string_view s) { return s.find('*') != std::string_view::npos || s.find('?') != std::string_view::npos; }

// The positions of the separators of a Windows path, stepping over double-byte characters.
std::vector<size_t> separators(std::string_view p) {
  // The second byte of a double-byte character can have the value of a backslash (95 5C is one
  // character), so a plain byte search would split a name in the middle.
  std::vector<size_t> v;
  for (size_t i = 0; i < p.size(); i += sjis_char_len(p, i))
    if (p[i] == '\\' || p[i] == '/') v.push_back(i);
  return v;
}

bool has_drive(std::string_view p) {
  return p.size() >= 2 && p[1] == ':' && ((p[0] >= 'A' && p[0] <= 'Z') || (p[0] >= 'a' && p[0] <= 'z'));
}

// A folder as the dialog shows it: absolute, with the spelling found on disk, no separator
// at the end but after a drive.
std::string canonical_folder(std::string_view p) {
  // The loop below stops at three characters to keep the separator of "C:\", and asks separators()
  // so that a last byte 5C belonging to a double-byte character is not cut off.
  std::string c = unmap_path(map_path(p));
  while (c.size() > 3 && (c.back() == '\\' || c.back() == '/') && separators(c).back() == c.size() - 1) c.pop_back();
  // A bare "c:" becomes "c:\", the three-character form that is_root recognises.
  if (c.size() == 2 && has_drive(c)) c += "\\";
  return c;
}

// Adds a separator unless the folder already ends in one: "C:\" and "A" give "C:\A", "C:\A" and
// "B" give "C:\A\B".
std::string join(const std::string& folder, std::string_view name) {
  if (!folder.empty() && (folder.back() == '\\') && separators(folder).back() == folder.size() - 1)
    return folder + std::string(name);
  return folder + "\\" + std::string(name);
}

// The folder a path lies in ("C:\A\B" gives "C:\A", "C:\A" gives "C:\").
std::string parent_of(const std::string& p) {
  std::vector<size_t> seps = separators(p);
  if (seps.empty()) return p;
  size_t last = seps.back();
  // A separator at the very end closes the last name and does not count: in "C:\A\" the one at 4
  // is passed over for the one at 2, which gives "C:\".
  if (last == p.size() - 1 && seps.size() > 1) last = seps[seps.size() - 2];
  // The separator after the drive stays in the result, so the parent of "C:\" is "C:\" itself and
  // going up ends there.
  if (has_drive(p) && last == 2) return p.substr(0, 3);
  return last == 0 ? p.substr(0, 1) : p.substr(0, last);
}

// The result is always the tail of p, which on_ok relies on to cut the folder part off by length.
// "C:*.txt" gives "*.txt", and a path ending in a separator gives an empty leaf.
std::string leaf_of(const std::string& p) {
  std::vector<size_t> seps = separators(p);
  if (seps.empty()) return has_drive(p) ? p.substr(2) : p;
  return p.substr(seps.back() + 1);
}

bool is_root(const std::string& folder) { return folder.size() == 3 && has_drive(folder); }

// Splits at semicolons and trims spaces, dropping empty pieces: "*.txt; *.dat;" gives "*.txt" and
// "*.dat".
std::vector<std::string> split_patterns(std::string_view pats) {
  std::vector<std::string> v;
  size_t start = 0;
  for (;;) {
    size_t semi = sjis_find(pats, ';', start);
    std::string p(pats.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start));
    while (!p.empty() && p.front() == ' ') p.erase(p.begin());
    while (!p.empty() && p.back() == ' ') p.pop_back();
    if (!p.empty()) v.push_back(p);
    if (semi == std::string_view::npos) break;
    start = semi + 1;
  }
  if (v.empty()) v.push_back("*");  // a filter without patterns shows every file
  return v;
}

// Takes a path of the host system, not a Windows path as dir_exists does here. stat follows links,
// so a link to a folder counts as one.
bool native_dir(const std::string& path) {
  struct stat sb;
  return ::stat(path.c_str(), &sb) == 0 && S_ISDIR(sb.st_mode);
}

// The state of one running dialog. It lives on the stack of open_file_dialog and is shared by
// reference with the handlers; folder is kept in canonical form, and out is written only when a
// name is accepted.
struct Session {
  std::vector<FileFilter> filters;
  std::string folder;
  std::string patterns;
  std::string* out = nullptr;
};

// Rebuilds both lists from s.folder and s.patterns, so callers change those first and then call
// this. Patterns narrow the files alone; folders are listed whatever their names.
void fill(Hwnd dlg, Session& s) {
  set_item_text(dlg, fdlg::folder, s.folder);
  Hwnd files = dialog_item(dlg, fdlg::files), folders = dialog_item(dlg, fdlg::folders);
  send_message(files, lb::reset_content);
  send_message(folders, lb::reset_content);
  std::vector<std::string> pats = split_patterns(s.patterns);
  if (!is_root(s.folder)) list_add(folders, "[..]");
  for (const DirEntry& e : list_dir(s.folder)) {
    if (e.is_dir) {
      // The brackets are part of the line's text, and open_folder_line takes them off again.
      list_add(folders, "[" + e.name + "]");
      continue;
    }
    for (const std::string& p : pats)
      if (name_matches(p, e.name)) {
        list_add(files, e.name);
        // One match is enough: without the break, a file matching two patterns of the filter would
        // be listed twice.
        break;
      }
  }
  // The drive of the folder is the one shown.
  Hwnd drives = dialog_item(dlg, fdlg::drives);
  if (has_drive(s.folder)) {
    // The drive box holds lower-case entries such as "c:", so a folder "C:\A" is looked up as
    // "c:". The start index -1 searches from the first entry, and a drive that is not found leaves
    // the selection as it was.
    std::string want = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(s.folder[0])))) + ":";
    int i = static_cast<int>(send_text_message(drives, cb::find_string_exact, static_cast<WParam>(-1), want));
    if (i >= 0) list_select(drives, i);
  }
}

void change_folder(Hwnd dlg, Session& s, const std::string& to) {
  s.folder = canonical_folder(to);
  fill(dlg, s);
}

void open_folder_line(Hwnd dlg, Session& s) {
  Hwnd folders = dialog_item(dlg, fdlg::folders);
  int i = list_selection(folders);
  if (i < 0) return;
  std::string line = list_text(folders, i);
  // Keeps the size - 2 below from wrapping round on a line too short to hold both brackets.
  if (line.size() < 2) return;
  std::string name = line.substr(1, line.size() - 2);  // without the brackets
  change_folder(dlg, s, name == ".." ? parent_of(s.folder) : join(s.folder, name));
}

// The name box's path made absolute, with "." and ".." worked out.
std::string full_path(const Session& s, const std::string& name) {
  std::string p;
  if (has_drive(name)) {
    // A drive without a separator is taken from its root, not from a current folder of that drive:
    // "c:x.txt" and "c:\x.txt" both give "c:\x.txt".
    p = name.substr(0, 2) + "\\" + (name.size() > 2 && (name[2] == '\\' || name[2] == '/') ? name.substr(3) : name.substr(2));
  } else if (!name.empty() && (name[0] == '\\' || name[0] == '/')) {
    // A path from the root takes the drive of the folder shown: "\B" in "C:\A" gives "C:\B".
    p = s.folder.substr(0, 2) + name;
  } else {
    p = join(s.folder, name);
  }
  // Work out the components.
  std::vector<std::string> parts;
  std::string head = has_drive(p) ? p.substr(0, 2) : std::string();
  std::string rest = p.substr(head.size());
  std::vector<size_t> seps = separators(rest);
  size_t start = 0;
  // The end of the text acts as one more separator, so the last component goes through the loop
  // like the others.
  seps.push_back(rest.size());
  for (size_t sep : seps) {
    std::string c = rest.substr(start, sep - start);
    start = sep + 1;
    // Empty components come from doubled or trailing separators, so "A\\B\" is the same as "A\B".
    if (c.empty() || c == ".") continue;
    if (c == "..") {
      // At the root there is nothing left to remove, so a further ".." stays at the root.
      if (!parts.empty()) parts.pop_back();
      continue;
    }
    parts.push_back(c);
  }
  std::string out = head + "\\";
  // In "C:\A", the name "..\B\.\x.txt" pushes A, drops it for "..", then keeps B and x.txt, giving
  // "C:\B\x.txt". With no parts left the result is "C:\".
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "\\" : "") + parts[i];
  return out;
}

// OK: a pattern filters, a folder is entered, anything else is the answer.
void on_ok(Hwnd dlg, Session& s) {
  // While the folder list has the focus, OK opens its selected line and the name box is not read.
  if (get_focus() == dialog_item(dlg, fdlg::folders)) {
    open_folder_line(dlg, s);
    return;
  }
  std::string name = item_text(dlg, fdlg::name);
  while (!name.empty() && name.front() == ' ') name.erase(name.begin());
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) return;
  if (has_wildcard(leaf_of(name))) {  // a pattern, perhaps in another folder
    std::string leaf = leaf_of(name);
    if (leaf.size() < name.size()) {
      // For "sub\*.txt" the leaf is "*.txt" and the rest, "sub\", is resolved against the current
      // folder. The session changes only after that folder is found, so a wrong name leaves the
      // lists as they were.
      std::string dir = full_path(s, name.substr(0, name.size() - leaf.size()));
      if (!dir_exists(dir)) {
        message_box(dlg, dir + "\nフォルダが見つかりません。\nフォルダ名を確かめてください。", kCaption,
                    mb::ok | mb::icon_exclamation);
        return;
      }
      s.folder = canonical_folder(dir);
    }
    s.patterns = leaf;
    // The box keeps the pattern without its folder part, since the folder has now become the
    // current one.
    set_item_text(dlg, fdlg::name, s.patterns);
    fill(dlg, s);
    return;
  }
  std::string full = full_path(s, name);
  if (dir_exists(full)) {
    change_folder(dlg, s, full);
    set_item_text(dlg, fdlg::name, s.patterns);
    return;
  }
  // The file itself may be missing, but the folder it would lie in must exist.
  std::string dir = parent_of(full);
  if (!dir_exists(dir)) {
    message_box(dlg, full + "\nフォルダが見つかりません。\nフォルダ名を確かめてください。", kCaption,
                mb::ok | mb::icon_exclamation);
    focus_item(dlg, fdlg::name);
    return;
  }
  // Folder and leaf both go through the path mapping, so the answer carries the mapped spelling
  // rather than the one typed.
  std::string result = join(canonical_folder(dir), leaf_of(unmap_path(map_path(full))));
  // The length is counted in bytes without the NUL, so 259 is accepted and 260 is refused.
  if (result.size() >= kMaxPath) {
    message_box(dlg, full + "\nパスが長すぎます。", kCaption, mb::ok | mb::icon_exclamation);
    focus_item(dlg, fdlg::name);
    return;
  }
  *s.out = result;
  // The result 1 is what open_file_dialog takes as acceptance; the path has to be stored before
  // this.
  end_dialog(dlg, 1);
}

LResult file_proc(Session& s, Hwnd dlg, uint32_t kind, WParam wp, LParam) {
  if (kind == dm::init) {
    Hwnd types = dialog_item(dlg, fdlg::types);
    for (const FileFilter& f : s.filters) list_add(types, f.description);
    list_select(types, 0);
    Hwnd drives = dialog_item(dlg, fdlg::drives);
    std::string root = verta_root();
    // Each drive is a folder named by one lower-case letter under the root: a folder "c" there
    // adds "c:" to the box.
    for (char c = 'a'; c <= 'z'; ++c)
      if (native_dir(root + "/" + c)) list_add(drives, std::string(1, c) + ":");
    // Runs after the drive box has its entries, because fill selects the current drive among them.
    fill(dlg, s);
    send_message(dialog_item(dlg, fdlg::name), em::limit_text, kMaxPath - 1);
    focus_item(dlg, fdlg::name);
    return 0;
  }
  if (kind != msg::command) return 0;
  // The low 16 bits of wp name the control and the bits above them tell what happened to it.
  int cid = static_cast<int>(wp & 0xFFFF);
  uint32_t code = static_cast<uint32_t>(wp >> 16);
  switch (cid) {
    case id::ok:
      on_ok(dlg, s);
      return 1;
    case id::cancel:
      end_dialog(dlg, 0);
      return 1;
    case fdlg::files:
      if (code == lbn::sel_change || code == lbn::dbl_clk) {
        Hwnd files = dialog_item(dlg, fdlg::files);
        set_item_text(dlg, fdlg::name, list_text(files, list_selection(files)));
        // A double click acts as choosing the name and then OK; on_ok reads the name box, so the
        // text is set first.
        if (code == lbn::dbl_clk) on_ok(dlg, s);
      }
      return 1;
    case fdlg::folders:
      if (code == lbn::dbl_clk) open_folder_line(dlg, s);
      return 1;
    case fdlg::types:
      if (code == cbn::sel_change) {
        int i = list_selection(dialog_item(dlg, fdlg::types));
        if (i >= 0 && i < static_cast<int>(s.filters.size())) {
          s.patterns = s.filters[static_cast<size_t>(i)].patterns;
          // A plain name that was typed survives a change of filter; only a pattern in the box is
          // replaced by the new one.
          if (has_wildcard(item_text(dlg, fdlg::name))) set_item_text(dlg, fdlg::name, s.patterns);
          fill(dlg, s);
        }
      }
      return 1;
    case fdlg::drives:
      if (code == cbn::sel_change) {
        Hwnd drives = dialog_item(dlg, fdlg::drives);
        std::string d = list_text(drives, list_selection(drives));
        if (d.size() == 2) change_folder(dlg, s, d + "\\");
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace

// Runs the dialog until it ends and returns true when a name was accepted. On cancel it returns
// false and leaves path untouched.
bool open_file_dialog(Hwnd owner, const std::vector<FileFilter>& filters, std::string_view initial_dir,
                      std::string_view initial_name, std::string& path) {
  Session s;
  s.filters = filters;
  std::string start = initial_dir.empty() ? current_dir() : std::string(initial_dir);
  // A starting folder that does not exist falls back to the current one, as an empty one does.
  if (!dir_exists(start)) start = current_dir();
  s.folder = canonical_folder(start);
  s.patterns = filters.empty() ? std::string() : filters[0].patterns;
  // An initial name with a wildcard, such as "*.dat", takes the place of the first filter's
  // patterns for the first listing, though that filter is still the one selected.
  if (has_wildcard(initial_name)) s.patterns = std::string(initial_name);
  std::string chosen;
  s.out = &chosen;
  DialogTemplate t = file_template();
  for (DialogItem& it : t.items)
    if (it.id == fdlg::name) it.text = std::string(initial_name);
  int r = dialog_box(
      t, owner,
      [&s](Hwnd dlg, uint32_t kind, WParam wp, LParam lp) -> LResult {
        // The dialog is registered before file_proc sees the init message, so is_file_dialog can
        // already recognise it while the controls are being filled.
        if (kind == dm::init) filedlg_state().open.push_back(dlg);
        if (kind == msg::destroy) {
          auto& v = filedlg_state().open;
          v.erase(std::remove(v.begin(), v.end(), dlg), v.end());
          return 0;
        }
        return file_proc(s, dlg, kind, wp, lp);
      },
      0);
  if (r != 1) return false;
  path = chosen;
  return true;
}

// Empties the list of running dialogs without closing their windows.
void reset_file_dialogs() { filedlg_state() = FileDialogState{}; }

// Needs both a live window and an entry in the list, so a handle left in the list after its window
// has gone does not count.
bool is_file_dialog(Hwnd h) {
  auto& v = filedlg_state().open;
  return is_window(h) && std::find(v.begin(), v.end(), h) != v.end();
}

}  // namespace plat
