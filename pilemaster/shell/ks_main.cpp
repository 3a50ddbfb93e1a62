// Program shell: main, the start-up frame, and the loading and saving of the masters.
#include "pilemaster/shell/ks_main.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "common/platform/files.h"
#include "common/platform/process.h"
#include "common/platform/text.h"
#include "common/storage/af_files.h"
#include "common/storage/wfc_locks.h"
#include "common/tables/pile_master.h"
#include "pilemaster/datafiles/af_f4.h"
#include "pilemaster/datafiles/cmftdset.h"
#include "pilemaster/datafiles/ds_sets.h"
#include "pilemaster/datafiles/wks_files.h"
#include "pilemaster/host/xs_host.h"
#include "pilemaster/host/xw_screen.h"
#include "pilemaster/masters/mas_menu.h"
#include "pilemaster/masters/mas_record.h"

int ks_in_si = 0;

namespace {

constexpr int kBlack = 40, kFace = 146, kLabelBg = 150, kBrick = 166, kMortar = 160, kStatusFg = 0;
constexpr int kMaxProject = 300;
constexpr int kRefusedExit = 1;  // the exit code of a program that refused to start
constexpr int kNotWrittenExit = 2;  // a master not written at the end
constexpr int kCtlBytes = 1024;
constexpr int kStatusX = 8, kStatusY = 475, kStatusBlanks = 70;
constexpr size_t kMasterBytes = sizeof(PileMasterRecord) * kPileGuidelines;

// The frame: windows 1 to 8 (background, status pane, five empty panes, one unused).
struct Pane {
  int x, y, w, h;
};
constexpr Pane kPanes[8] = {{0, 0, 1024, 764},  {24, 32, 624, 480},   {664, 32, 336, 240}, {664, 280, 336, 232},
                            {664, 520, 336, 200}, {24, 520, 120, 200}, {152, 520, 496, 200}, {0, 0, 1, 1}};

KsFkeyBox g_boxes[7] = {
    {" f1: 転    送 ", 0, 24, 727, 128, 32, kFace, 24, 727, 128, 32, kFace, -1},
    {" f2: マスター ", 0, 160, 727, 128, 32, kFace, 160, 727, 128, 32, kFace, -1},
    {" f3: 柱 状 図 ", 0, 296, 727, 128, 32, kFace, 296, 727, 128, 32, kFace, -1},
    {" f4: 計    算 ", 0, 432, 727, 128, 32, kFace, 432, 727, 128, 32, kFace, -1},
    {" f5: 画面出力 ", 0, 568, 727, 128, 32, kFace, 568, 727, 128, 32, kFace, -1},
    {" f6: 出    力 ", 0, 704, 727, 128, 32, kFace, 704, 727, 128, 32, kFace, -1},
    {" f10: 終   了 ", 0, 872, 727, 128, 32, kFace, 872, 727, 128, 32, kFace, -1},
};

struct KsState {
  int panes[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
  int pixmaps[2] = {-1, -1};
  bool told_unreadable = false;
  bool left_alone[2] = {false, false};  // project masters neither read nor written this session
};
KsState g_ks;

void trace(const char* text) { xs_trace("%s", text); }

// Reads a command-line word as a decimal number; false when it is none in int range.
bool read_number(const char* word, long* out) {
  errno = 0;
  char* end = nullptr;
  *out = std::strtol(word, &end, 10);
  return errno == 0;
}

// Copies the standard master of a kind into the project's data-set array and, when write,
// its file; false when it cannot be read in full.
bool copy_standard(int kind, int member, bool write) {
  void* master = cmft_member(member);
  auto* buf = static_cast<uint8_t*>(ds_calloc(kMasterBytes));
  if (!buf) {
    trace(kind == kAfKindFtpmas ? "malloc error(pmas)\n" : "malloc error(pmas2)\n");
    return false;
  }
  const int got = Wks_readnb(kind, 0, 0, buf, kPileGuidelines, nullptr);
  const bool whole = got == kPileGuidelines && master;
  if (whole) {
    std::memcpy(master, buf, kMasterBytes);
    if (write) Wks_save(kind, af_bget(), master, kPileGuidelines, nullptr);
  }
  ds_release(buf);
  return whole;
}

void box_label(const KsFkeyBox& b) {
  xw_set_fg(kBlack);
  xw_set_bg(kLabelBg);
  xw_text(0, 8, 22, b.label);
}

}  // namespace

int ks_main(int argc, char** argv) {
  xs_reset();
  long project = 0, third = 0;
  bool ok = true;
  if (argc > 2) ok = read_number(argv[2], &project);
  if (argc > 3) read_number(argv[3], &third);
  // The library's folder matrix has 500 entries; projects are 1 to 300 and 0 the standard
  // masters.
  if (!ok || project < 0 || project > kMaxProject) {
    xs_refuse("物件番号が正しくありません");
    return 0;
  }
  xs_trace("TORBELN project[%ld]\n", project);
  af_init_f4();
  af_bset(static_cast<int>(project));
  // The masters are this program's to write until it ends: another one on the same masters,
  // from any installation, would write over what this one saves.
  std::string folder;
  if (!Wks_folder(static_cast<int>(project), folder)) return 0;
  const std::string refusal = wfc_lock(WfcLock::pile_masters, folder);
  if (!refusal.empty()) {
    xs_refuse(refusal.c_str());
    plat::raise_exit_code(kRefusedExit);
    return 0;
  }
  for (int kind : {kAfKindFtpmas, kAfKindFtpmas2}) Wks_remove_draft(kind, static_cast<int>(project));
  ks_in_si = 1;
  ks_run(0);
  wfc_unlock(WfcLock::pile_masters);
  return 0;
}

int ks_run(int) {
  ks_start();
  ks_master_entry();
  ks_end();
  return 0;
}

int ks_start() {
  xw_init();
  g_ks = KsState{};
  g_ks.panes[0] = xw_create_window(kPanes[0].x, kPanes[0].y, kPanes[0].w, kPanes[0].h, kBlack);
  xw_select_window(g_ks.panes[0]);
  xs_tile_pattern(0, 0, kPanes[0].w, kPanes[0].h, 64, 32, ks_brick_pattern(), kBrick, kMortar);
  for (int i = 1; i < 8; ++i) g_ks.panes[i] = xw_create_window(kPanes[i].x, kPanes[i].y, kPanes[i].w, kPanes[i].h, kBlack);
  ININ_term();
  for (KsFkeyBox& b : g_boxes) b.window = xw_create_window(b.x, b.y, b.w, b.h, kBlack);
  ks_status_frame();
  g_ks.pixmaps[0] = xw_create_pixmap(624, 480, kBlack);
  g_ks.pixmaps[1] = xw_create_pixmap(1872, 1440, kBlack);
  xw_select_pixmap(g_ks.pixmaps[1]);
  xw_set_fg(kBlack);
  xs_fill_rect(1, 0, 0, 1872, 1440);
  xs_select_font("8x16");
  xs_flush();
  return 0;
}

int ks_master_entry() {
  ks_master_menu_frame(1);
  xs_flush();
  return 0;
}

int ks_master_menu_frame(int) {
  ks_fkey_box(&g_boxes[1], 1);
  ks_layout(1);
  mas_main();
  ks_fkey_box(&g_boxes[1], 0);
  ks_layout(0);
  xw_select_window(g_ks.panes[4]);
  return 0;
}

int ks_layout(int which) {
  auto place = [&](int window, int x, int y, int w, int h) {
    if (xw_select_window(window) < 0) return;
    xw_move_window(x, y, w, h);
  };
  for (const KsFkeyBox& b : g_boxes)
    which ? place(b.window, 0, 0, 1, 1) : place(b.window, b.x, b.y, b.w, b.h);
  for (int i = 1; i < 7; ++i)
    which ? place(g_ks.panes[i], 0, 0, 1, 1) : place(g_ks.panes[i], kPanes[i].x, kPanes[i].y, kPanes[i].w, kPanes[i].h);
  if (which) {
    xw_select_window(g_ks.panes[0]);
    xw_raise_window();
  }
  return 0;
}

int ks_end() {
  xw_destroy_pixmap(g_ks.pixmaps[0]);
  xw_destroy_pixmap(g_ks.pixmaps[1]);
  WW_term();
  for (KsFkeyBox& b : g_boxes) xw_destroy_window(b.window);
  for (int i = 7; i >= 0; --i) xw_destroy_window(g_ks.panes[i]);
  return 0;
}

int ININ_term() {
  ks_status("ファイル展開中・・・・・");
  const struct {
    int kind, member;
  } masters[] = {{kAfKindFtpmas, kFtMemberFtpmas}, {kAfKindFtpmas2, kFtMemberFtpmas2}};
  for (size_t i = 0; i < std::size(masters); ++i) {
    const auto& m = masters[i];
    // A missing master is not made empty first and filled after: it comes into being whole
    // (the standard one's copy, or at the end what the session saves), so that a program
    // ended between the two never leaves a master of no records.
    const bool present = Wks_present(m.kind, af_bget());
    if (present && Wks_rcnt(m.kind) > 0) {
      cmftdset(0, 0, kPileGuidelines, m.member, kDsRead);
      continue;
    }
    // A project file that is there but could not be opened (shorter than its header, or a
    // count it cannot hold), or whose count of 0 lost the records it holds, stays as it is:
    // it is neither read nor written this session.
    const bool damaged = present && (!af_is_open(m.kind, af_bget()) || af_uncounted(m.kind, af_bget()));
    if (damaged) {
      af_close(m.kind, af_bget());
      g_ks.left_alone[i] = true;
    }
    if (m.kind == kAfKindFtpmas2) trace("ININ_term    WWWWWWWWWWWWWWWWWW2001\n");
    cmftdset(0, 0, kPileGuidelines, m.member, kDsAlloc);
    const bool standard = copy_standard(m.kind, m.member, !damaged);
    if (damaged)
      xs_message_box(plat::sformat("物件の杭マスター %s を読み込めません\n%sを使います（保存されません）", af_name(m.kind),
                                   standard ? "標準マスター" : "既定の杭マスター")
                         .c_str());
    if (standard) continue;
    // Nothing of a short or missing standard master is copied: the 2001 master starts
    // from the default contents and the 1991 one stays zero; neither is written now.
    if (m.kind == kAfKindFtpmas2) ks_master_defaults();
    if (!g_ks.told_unreadable) {
      g_ks.told_unreadable = true;
      xs_message_box("標準マスターを読み込めません");
    }
  }
  return 0;
}

int WW_term() {
  ks_status("ファイル書き込み中・・・・・");
  ks_write_ksctl();
  xs_trace("WW_term bno[%d]\n", af_bget());
  const struct {
    int kind, member;
  } masters[] = {{kAfKindFtpmas, kFtMemberFtpmas}, {kAfKindFtpmas2, kFtMemberFtpmas2}};
  for (size_t i = 0; i < std::size(masters); ++i) {
    const auto& m = masters[i];
    // A master left as it was is not the one this session shows: the end says it was not
    // written (the exit code of a failed write), as the program that started this one tells.
    if (g_ks.left_alone[i]) {
      plat::raise_exit_code(kNotWrittenExit);
      continue;
    }
    // Each master replaces its file only when written whole; a failure is told and keeps it.
    // The two are saved one after the other, not as a pair: they hold the masters of two
    // guideline revisions that no record of either refers to, each read by its own program
    // (the 1991 one by the calculation, the 2001 one by the input program), and this program
    // edits only the 2001 one and writes the 1991 one back as it was loaded. A program ended
    // between them thus leaves each as it was or as saved, and no pair out of step.
    if (void* master = cmft_member(m.member))
      Wks_save(m.kind, af_bget(), master, kPileGuidelines, nullptr);
    else
      af_close(m.kind, af_bget());
  }
  ks_status(nullptr);
  return 0;
}

int ks_status(const char* text) {
  if (xw_select_window(g_ks.panes[1]) < 0) return 0;
  xw_set_fg(kStatusFg);
  xw_set_bg(kBlack);
  xw_text(0, kStatusX, kStatusY, std::string(kStatusBlanks, ' ').c_str());
  xw_raise_window();
  if (text) {
    xw_text(0, kStatusX, kStatusY, text);
    xw_raise_window();
  }
  return 0;
}

int ks_status_frame() {
  for (const KsFkeyBox& b : g_boxes) {
    if (xw_select_window(b.window) < 0) continue;
    xw_raise_window();
    xw_set_fg(b.face);
    xs_fill_rect(0, 0, 0, b.w, b.h);
    box_label(b);
    ks_fkey_box(&b, 0);
  }
  xs_flush();
  return 0;
}

int ks_fkey_box(const KsFkeyBox* box, int pressed) {
  if (xw_select_window(box->window) < 0) return 0;
  const int l = 8 * static_cast<int>(std::strlen(box->label)) + 8, m = box->h / 2;
  const int xs1[] = {l, 8, 8}, ys1[] = {m - 9, m - 9, m + 8};
  const int xs2[] = {8, l, l}, ys2[] = {m + 8, m + 8, m - 9};
  xw_set_fg(pressed ? kBlack : 0);
  xs_draw_polyline(0, 3, xs1, ys1);
  xw_set_fg(pressed ? 0 : kBlack);
  xs_draw_polyline(0, 3, xs2, ys2);
  xs_flush();
  return 0;
}

int ks_write_ksctl() {
  const std::string path = plat::sformat("ad%03d/KSCTL.DAT", af_bget());
  FILE* f = plat::file_open(path, "wb");
  if (!f) {
    xs_trace("(%s) fopen error...(wb)\n", path.c_str());
    return -1;
  }
  const std::vector<char> zeros(kCtlBytes, 0);
  std::fwrite(zeros.data(), 1, zeros.size(), f);
  std::fclose(f);
  return 0;
}

const uint8_t* ks_brick_pattern() {
  // Mortar rows at 0 and 16, joints every 32 pixels, the courses offset by half a brick.
  static const std::vector<uint8_t> bits = [] {
    std::vector<uint8_t> b(8 * 32, 0);
    for (int r = 0; r < 32; ++r)
      for (int x = 0; x < 64; ++x)
        if (r == 0 || r == 16 || (r < 16 ? x % 32 == 0 : x % 32 == 16)) b[r * 8 + x / 8] |= static_cast<uint8_t>(1u << (x % 8));
    return b;
  }();
  return bits.data();
}

int ks_frame_window(int order) {
  if (order >= 1 && order <= 8) return g_ks.panes[order - 1];
  if (order >= 9 && order <= 15) return g_boxes[order - 9].window;
  return -1;
}
