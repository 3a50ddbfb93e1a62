// The print dialog: where and how a document is printed, asked of the user before it starts.
#pragma once

#include <memory>

#include "common/platform/printer.h"
#include "common/platform/window.h"

namespace plat {

// The print dialog "印刷": the printer's name, the paper, the resolution and the output
// file, OK and Cancel. It starts from dm (a missing output file becomes
// default_print_file()) and, on OK, returns a printer context of the choice and leaves the
// choice in dm; null on Cancel.
std::unique_ptr<PrinterDc> print_dialog(Hwnd owner, DevMode& dm);
// The controls of the print dialog (OK is id::ok, Cancel id::cancel of msgbox.h).
namespace pdlg {
constexpr int printer = 1400, paper = 1401, resolution = 1402, file = 1403;
}

}  // namespace plat
