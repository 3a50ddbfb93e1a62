// Print job: the report items chosen in the output selection printed on the default printer,
// in item order (the tab groups in turn) or in submission order (a fixed list with chapter
// headings), each item run twice: a counting pass that numbers the pages without output, so
// that the contents page knows where every item starts, and the printing pass. A progress
// dialog with a cancel button stays up meanwhile; the frame is disabled.
#pragma once

#include <cstdint>

#include "common/platform/printer.h"
#include "common/platform/window.h"

// One entry of the submission order.
struct SubmissionRow {
  int16_t row;       // item row
  int16_t chapter;   // index of its chapter title
  uint8_t brk;       // 1: a new page after it when a later entry will print
  uint8_t edition;   // 0 both editions, 3 only edition その３
};
inline constexpr int kSubmissionRows = 169;
inline constexpr int kChapterTitles = 16;
inline constexpr int kChapterTitleBytes = 40;

extern const SubmissionRow kSubmissionOrder[kSubmissionRows];
extern const char kChapterTitle[kChapterTitles][kChapterTitleBytes];

// Controls of PMES.
namespace outp_pmes {
constexpr int printer = 1207;
constexpr int counter = 1165;
constexpr int progress = 1317;
}  // namespace outp_pmes

// The state of the job under way.
struct PrintJobState {
  int cancel = 0;             // set by PMES
  plat::Hwnd pmes = 0;
  plat::Hwnd frame = 0;
  int printed_before = 0;     // 1 once an item of the pass has printed
  void (*after_item)(int row) = nullptr;  // tests: called after each item printed
};
PrintJobState& outp_job_state();

// Prints the chosen rows in order (1006 item order, 1198 submission order). 1 when the job ran,
// also when it was cancelled; -1 when no printer could be had (no default printer, an
// incomplete device entry, the print dialog cancelled or the document refused): then the frame
// stays enabled and no progress dialog appears.
int outp_print_job(plat::Hwnd frame, int order);

// The procedure of PMES.
plat::LResult outp_print_dlg_proc(plat::Hwnd dlg, uint32_t kind, plat::WParam wp, plat::LParam lp);

// The abort procedure: takes and dispatches the waiting messages (PMES's through its dialog
// rules) until the job is cancelled; 1 to go on, 0 to stop.
int outp_abort_proc(plat::PrinterDc* dc, int code);

// The chapter title an entry prints under in an edition: in edition 3 the chapters 8 and 10
// take the titles of chapters 9 and 11.
const char* outp_chapter_title(int chapter, int edition);
