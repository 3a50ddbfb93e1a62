// The file-open dialog: folders browsed through the path mapping (files.h), a file list
// filtered by the chosen filter's patterns, a name box, OK and Cancel.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/platform/window.h"

namespace plat {

struct FileFilter { std::string description, patterns; };  // patterns "*.d2w;*.D2W", may be empty

// The file-open dialog: owner, filters (the first selected), the initial folder (Windows path; empty:
// the current folder) and the initial text of the name box. A typed name that does not exist is
// accepted. true with the chosen file's full Windows path ("C:\...\NAME") in path; false on Cancel.
bool open_file_dialog(Hwnd owner, const std::vector<FileFilter>& filters, std::string_view initial_dir,
                      std::string_view initial_name, std::string& path);

// The controls of the dialog (captioned "ファイルを開く"): the name box, the file list, the
// current folder, the folder list ("[..]" and "[NAME]" lines), the filters and the drives;
// OK is id::ok and Cancel id::cancel (msgbox.h).
namespace fdlg {
constexpr int name = 1152, files = 1120, folder = 1088, folders = 1121, types = 1136, drives = 1137;
}
// A file-open dialog that is open (scripts and tests).
bool is_file_dialog(Hwnd h);
// Forgets the open file dialogs (tests).
void reset_file_dialogs();

}  // namespace plat
