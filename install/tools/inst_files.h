// Installation data files: the text sources of install/ (UTF-8 here) converted to Shift-JIS
// and the binary ones copied into an installation folder, each only when the installed copy
// is missing or older than its source, so that a second layout of an unchanged tree touches
// nothing.
#pragma once

#include <string>

// What one layout did: the files written and those left as they were.
struct InstLayout {
  int written = 0;
  int kept = 0;
};

// Lays the files of source_dir's folders wsr, wvr, wsdir and scr into the same folders of
// inst_dir, and source_dir's help texts (*.hlp) into inst_dir itself. Templates, panels and
// texts (.ws, .wv, .txt, .hlp) are converted from UTF-8 to Shift-JIS, other files copied as
// they are; README.md files are the sources' own notes and stay behind. A file is written
// to a temporary name and renamed into place, so an interrupted layout leaves no half file.
// 0, or -1 with the error naming the first file that failed (a text that is not UTF-8 or
// has a character without a Shift-JIS form, a failed read or write).
int inst_lay_files(const std::string& source_dir, const std::string& inst_dir, InstLayout& done,
                   std::string& error);
