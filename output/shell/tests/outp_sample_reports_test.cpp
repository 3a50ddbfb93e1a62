// The two sample buildings from input to paper, as a user takes them: the project the input
// program's scripts entered, with the seismic settings its form gives, in an installation laid
// out as run.sh lays it out, recognised by its recognition program, calculated by its
// calculation program (全マーク, 保有水平耐力 and 基礎), and printed by its output program in
// submission order with every item chosen. Variants of them with what a user enters on top:
// more members and piles (sample B), spread and strip footings with a foundation-girder list,
// and a mat with a panel that lifts off (sample A), each beside the ordinary design that
// passes, their foundation figures checked by hand.
// The PDF is read back through poppler: every item the contents page lists with a page starts
// on that page, no page of a drawing holds only its header, frame and grid, the items that
// print nothing are the ones the building has nothing for, known values stand on their pages,
// and on every plan no two labels overlap, none reaches the paper's edge and no line runs
// through one (on the page's raster). One run a sample: the programs run under the
// sanitizers, so every check of a sample looks at the same document.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "common/platform/tests/dialog_support.h"
#include "common/platform/tests/test_support.h"
#include "common/platform/text.h"
#include "common/storage/af_kinds.h"
#include "common/storage/af_layouts.h"
#include "common/tables/box_inp.h"
#include "common/tables/ccpm.h"
#include "common/tables/ckw_pcg.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftpil.h"
#include "common/tables/fts_sui.h"
#include "common/tables/glist.h"
#include "common/tables/idseg.h"
#include "common/tables/jis_k.h"
#include "common/tables/k_psan.h"
#include "common/tables/km_gdaw.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/kw_2iaw.h"
#include "common/tables/kw_beta.h"
#include "common/tables/kw_btb.h"
#include "common/tables/kw_bts.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/kw_edms.h"
#include "common/tables/kw_fog.h"
#include "common/tables/kw_fogkm.h"
#include "common/tables/kw_gdaw.h"
#include "common/tables/kw_gost.h"
#include "common/tables/kw_gou.h"
#include "common/tables/kw_gsepa.h"
#include "common/tables/kw_kjg.h"
#include "common/tables/kw_warn.h"
#include "common/tables/mconc.h"
#include "common/tables/mlgir.h"
#include "common/tables/o_wari.h"
#include "common/tables/out_memo.h"
#include "common/tables/p_seg.h"
#include "common/tables/ftpind.h"
#include "common/tables/pile_master.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_kihon.h"
#include "common/tables/s_seg.h"
#include "common/tables/slist.h"
#include "common/tables/t_dkiso.h"
#include "common/tables/tests/box_sample.h"
#include "common/tables/w_seg.h"
#include "common/tables/webase.h"
#include "common/tables/wekst.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wl_sqar.h"
#include "common/tables/wlist.h"
#include "common/tables/wsp.h"
#include "common/tables/wl_elm.h"
#include "common/tables/wt_elm.h"
#include "common/tables/wtjt.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "input/tests/sample_projects.h"
#include "output/drawings/drw_view.h"
#include "output/drawings/tests/drw_render.h"
#include "output/print/tests/label_support.h"
#include "output/print/tests/print_support.h"

namespace {

namespace fs = std::filesystem;
using verta_test::PdfPage;
using verta_test::PdfWord;
using verta_test::printed_page_number;
using verta_test::squeezed;

using verta_test::u8s;

std::string read_file(const fs::path& p) { return verta_test::file_bytes(p.string()); }


// A title as its page writes it: the graph pages spell "グラフ" in full-width letters, and the
// ultimate-strength graph heads its page "保有水平耐力比較グラフ".
std::string as_on_page(std::string title) {
  if (title == u8s(u8"保有水平耐力ｸﾞﾗﾌ")) title = u8s(u8"保有水平耐力比較グラフ");
  const std::string half = u8s(u8"ｸﾞﾗﾌ"), full = u8s(u8"グラフ");
  for (size_t at; (at = title.find(half)) != std::string::npos;) title.replace(at, half.size(), full);
  return squeezed(title);
}

// A table file of the project folder, read whole: its records.
template <typename T>
std::vector<T> records(const fs::path& file) {
  const std::string bytes = read_file(file);
  std::vector<T> out;
  if (bytes.size() < 40) return out;
  int32_t size = 0, count = 0, offset = 0;
  std::memcpy(&size, bytes.data() + 0x14, 4);
  std::memcpy(&count, bytes.data() + 0x18, 4);
  std::memcpy(&offset, bytes.data() + 0x1C, 4);
  if (size != static_cast<int32_t>(sizeof(T)) || count < 0 || offset < 40) return out;
  for (int32_t i = 0; i < count && offset + static_cast<size_t>(i + 1) * sizeof(T) <= bytes.size(); ++i) {
    T r;
    std::memcpy(&r, bytes.data() + offset + static_cast<size_t>(i) * sizeof(T), sizeof(T));
    out.push_back(r);
  }
  return out;
}

// The records of a project table that the run wrote.
template <typename T>
std::vector<T> table_of(const fs::path& project, const char* name) {
  return records<T>(project / (std::string(name) + ".DAT"));
}

// Writes a one-record table file with the header the storage layer writes.
template <typename T>
void write_one(const fs::path& file, const char* name, const T& record) {
  char head[40] = {};
  std::strncpy(head, name, 15);
  const int32_t size = sizeof(T), count = 1, offset = 40, capacity = 1, flags = 3;
  std::memcpy(head + 0x14, &size, 4);
  std::memcpy(head + 0x18, &count, 4);
  std::memcpy(head + 0x1C, &offset, 4);
  std::memcpy(head + 0x20, &capacity, 4);
  std::memcpy(head + 0x24, &flags, 4);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(head, sizeof head);
  out.write(reinterpret_cast<const char*>(&record), sizeof record);
}

// Writes the records of a table file over those it held, keeping the header the storage layer
// wrote (its name, record size and flags).
template <typename T>
void write_all(const fs::path& file, const std::vector<T>& list) {
  std::string head = read_file(file).substr(0, 40);
  head.resize(40, '\0');
  const int32_t size = sizeof(T), count = static_cast<int32_t>(list.size()), offset = 40;
  std::memcpy(head.data() + 0x14, &size, 4);
  std::memcpy(head.data() + 0x18, &count, 4);
  std::memcpy(head.data() + 0x1C, &offset, 4);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(head.data(), 40);
  if (!list.empty()) out.write(reinterpret_cast<const char*>(list.data()), static_cast<std::streamsize>(list.size() * sizeof(T)));
}

// The seismic, wind and load settings as the form "地震力・荷重計算係数" gives them to a user
// who enters the building height and the calculation route and keeps every other default.
JisK seismic_settings(int32_t height, uint8_t route) {
  JisK j{};
  j.height = j.eaves_height = j.period_height = height;
  j.penthouse_k = 1.0f;
  j.zone_z = 1.0f;
  j.soil_tc = 0.6f;
  j.co[0] = j.co[1] = 0.2f;
  j.ci_factor = 1.0f;
  j.col_run_sw = 1;
  j.transfer_angle = 45.0f;
  j.end_moment_factor = j.centre_moment_factor = 1.0f;
  j.gl_end_div = 2;
  j.terrain = 3;
  j.wind_speed = 34;
  j.byte86 = route;
  j.value88 = 15.0f;
  return j;
}

struct Sample {
  const char* folder;
  int32_t height;  // mm, the building height entered on the form
  uint8_t route;   // 1 route 1, 3 route 3
  // What the user enters on top of the kept sample before the recognition, and in the
  // per-member settings after it (then recognised again); none when empty.
  std::function<void(const fs::path&)> input;
  std::function<void(const fs::path&)> arrange;
  const char* name = nullptr;  // the kept document's name; the folder's when none
  bool basement = false;       // the basement design ticked as well
  // The end-of-run summary (計算終了ﾒｯｾｰｼﾞ) printed: its record written as the input program
  // writes it after a calculation, with no NG of the calculation's own steps.
  bool summary = false;
};

class SampleReports : public verta_test::TempRoot {
 public:
  // Runs a built program from the installation folder with a script; its exit status.
  int run(const std::string& exe, const std::string& args, const std::string& script, const std::string& name) {
    const std::string path = put(name + ".script", script);
    const std::string cmd = "cd '" + root_ + "/c/ODRIX4' && env VERTA_HEADLESS=1 VERTA_ROOT='" + root_ +
                            "' VERTA_SCRIPT='" + path + "' VERTA_PRINT_FILE='" + root_ +
                            "/report.pdf' ASAN_OPTIONS=detect_leaks=0 timeout 1200 '" + exe + "' " + args + " > '" +
                            root_ + "/" + name + ".out' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The sample installed as project 1 of a fresh installation, recognised and calculated.
  void finish(const Sample& s) {
    const std::string layout = std::string("'") + VERTA_SOURCE_DIR + "/scripts/layout.sh' '" + VERTA_BUILD_DIR + "' '" +
                               root_ + "' > '" + root_ + "/layout.txt' 2>&1";
    EXPECT_EQ(verta_test::run_command(layout.c_str()), 0) << get("layout.txt");
    project_ = fs::path(root_) / "c" / "ODRIX4DATA" / "zd001";
    EXPECT_TRUE(sample_projects::install(s.folder, project_.string(), root_ + "/c/ODRIX4/zmast"));
    write_one(project_ / "JIS_K.DAT", "JIS_K", seismic_settings(s.height, s.route));
    if (s.input) s.input(project_);
    put("c/ODRIX4DATA/WBUK.DAT", "1");
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    // The programs of the installation, as the input program starts them.
    const std::string inst = root_ + "/c/ODRIX4/";
    EXPECT_TRUE(has("c/ODRIX4/YUSK4") && has("c/ODRIX4/VORN4") && has("c/ODRIX4/ravlet4"));
    EXPECT_EQ(run(inst + "YUSK4", "1", "timeout 600000\n", "yusk"), 0) << get("yusk.out");
    if (s.arrange) {
      s.arrange(project_);
      EXPECT_EQ(run(inst + "YUSK4", "1", "timeout 600000\n", "yusk"), 0) << get("yusk.out");
    }
    EXPECT_EQ(run(inst + "VORN4", "1",
                  std::string("timeout 1200000\nwindow Computation\nctl-click #100\nctl-click #1010\nctl-check #1011 1\n") +
                      (s.basement ? "ctl-check #1012 1\n" : "") + "ctl-click #1\n",
                  "vorn"),
              0)
        << get("vorn.out");
    // The input program writes the end-of-run summary's record once its calculation has run;
    // here its counts of the calculation's own steps are none, so that the summary's rows of
    // the foundations and the basement stand alone.
    if (s.summary) write_one(project_ / "KW_EDMS.DAT", "KW_EDMS", KwEdms{});
  }

  // The sample installed as project 1 of a fresh installation, recognised, calculated and
  // printed; the pages of the document.
  std::vector<PdfPage> print(const Sample& s) {
    finish(s);
    print_submission(false);
    // VERTA_KEEP_PDF=FOLDER keeps the document there, to look at.
    if (const char* keep = std::getenv("VERTA_KEEP_PDF")) {
      std::error_code ec;
      fs::copy_file(root_ + "/report.pdf", std::string(keep) + "/" + (s.name ? s.name : s.folder) + ".pdf", fs::copy_options::overwrite_existing, ec);
      fs::copy(project_, std::string(keep) + "/" + (s.name ? s.name : s.folder), fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
      for (const auto& f : fs::directory_iterator(root_ + "/c/ODRIX4", ec))
        if (f.path().extension() == ".LOG")
          fs::copy_file(f.path(), std::string(keep) + "/" + (s.name ? s.name : s.folder) + "-" + f.path().filename().string(),
                        fs::copy_options::overwrite_existing, ec);
    }
    return verta_test::read_pdf(root_ + "/report.pdf");
  }

  // Prints the calculated project's submission with every item chosen, in edition その３ (which
  // adds the stiffness and member-force tables) when edition3, else in その１.
  void print_submission(bool edition3) {
    const std::string inst = root_ + "/c/ODRIX4/";
    EXPECT_EQ(run(inst + "ravlet4", "1",
                  u8s(u8"timeout 1200000\nwindow \"出力選択    PDF\"\nctl-click プリンタ\nctl-click 全選択\n") +
                      (edition3 ? u8s(u8"ctl-click その３\n") : "") + u8s(u8"ctl-click 提出用出力\nanswer OK\n") +
                      u8s(u8"window 印刷\nanswer OK\ngone 印刷\nwindow \"ヴェルタ４ OUTPUT\"\nclose\n"),
                  "ravlet"),
              0)
        << get("ravlet.out");
  }

  // The pages of edition その３ of the project print() printed (kept as name-3.pdf).
  std::vector<PdfPage> print_edition_three(const char* name) {
    print_submission(true);
    if (const char* keep = std::getenv("VERTA_KEEP_PDF")) {
      std::error_code ec;
      fs::copy_file(root_ + "/report.pdf", std::string(keep) + "/" + name + "-3.pdf",
                    fs::copy_options::overwrite_existing, ec);
    }
    return verta_test::read_pdf(root_ + "/report.pdf");
  }

  // The drawing rows that the start-up check offers for the printed project, some answered
  // from the facts of the element records, are those that drawing every floor and frame line
  // of every row offers.
  void check_rows_offered() {
    wfc_configure(WfcProgram::output);
    ASSERT_EQ(wfc_init(), 0);
    ASSERT_EQ(drw_render::open_project(1), 0);
    auto offered = [](DrawingCheck check) {
      outp_items_reset();
      outp_state().ccpm.done_bits = 0x3FFF;  // every step done: no row is held back
      outp_availability_pass(0, [](int) { return -1; }, check);
      std::vector<int> rows;
      for (int row = 0; row < kItemRows; ++row)
        if (const ReportItem* it = outp_item(row); it != nullptr && item_is_drawing(it->code) && it->available)
          rows.push_back(row);
      return rows;
    };
    const std::vector<int> by_facts = offered(nullptr);
    const std::vector<int> by_drawing = offered([](int row) {
      drw_check_end();  // no facts: every row draws its floors and frame lines
      return drw_view(drw_mode::check, 0, nullptr, row, -1, -1);
    });
    EXPECT_EQ(by_facts, by_drawing);
    EXPECT_FALSE(by_facts.empty());
    wfc_close_all();
    outp_grid_reset();
    itw_reset();
  }


  // The contents page: each title with its page number, 0 for a title without one.
  static std::vector<std::pair<std::string, int>> contents_of(const std::vector<PdfPage>& pages) {
    std::vector<std::pair<std::string, int>> out;
    for (const PdfPage& p : pages) {
      if (p.text.find(u8s(u8"目")) == std::string::npos || p.text.find(u8s(u8"次")) == std::string::npos ||
          printed_page_number(p) != 0)
        continue;
      // Two columns a line, cells apart by two blanks or more: title, optional "P.n", title,
      // optional "P.n".
      std::istringstream lines(p.text);
      for (std::string line; std::getline(lines, line);) {
        // Split on runs of two or more blanks.
        std::vector<std::string> cells;
        std::string cell;
        int blanks = 0;
        for (char ch : line + "  ") {
          if (ch == ' ') {
            ++blanks;
            if (blanks >= 2 && !cell.empty()) {
              while (!cell.empty() && cell.back() == ' ') cell.pop_back();
              cells.push_back(cell);
              cell.clear();
            }
            if (!cell.empty()) cell += ch;
            continue;
          }
          blanks = 0;
          cell += ch;
        }
        for (size_t i = 0; i < cells.size(); ++i) {
          if (cells[i].rfind("P.", 0) == 0) continue;
          const std::string bare = squeezed(cells[i]);
          if (bare.empty() || bare == "\f" || bare == u8s(u8"目") || bare == u8s(u8"次")) continue;
          int n = 0;
          if (i + 1 < cells.size() && cells[i + 1].rfind("P.", 0) == 0) n = std::atoi(cells[i + 1].c_str() + 2);
          out.emplace_back(cells[i], n);
        }
      }
      break;
    }
    return out;
  }

  // A name of a table record (Shift-JIS, blank-padded) in UTF-8 without its blanks.
  static std::string name_of(const char* name, size_t n) {
    std::string t(name, strnlen(name, n));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return plat::cp932_to_utf8(t);
  }

  // The words of the frame of a drawing: grid-line and level names, spans and storey heights,
  // the unit "(mm)" and the captions' brackets.
  std::set<std::string> frame_words() const {
    std::set<std::string> w = {"(mm)", "[", "]", u8s(u8"単位：mm"), u8s(u8"(mm)")};
    auto add_name = [&](const char* name, size_t n) {
      const std::string u = name_of(name, n);
      if (u.empty()) return;
      w.insert(u);
      w.insert("[" + u);
      w.insert("[" + u + "]");
      w.insert(u + "]");
    };
    for (const char* table : {"WSPX.DAT", "WSPY.DAT"})
      for (const Wsp& r : records<Wsp>(project_ / table)) {
        add_name(r.line_name, sizeof r.line_name);
        w.insert(std::to_string(r.span_length));
      }
    for (const Wkai& r : records<Wkai>(project_ / "WKAI.DAT")) {
      add_name(r.level_name, sizeof r.level_name);
      add_name(r.storey_name, sizeof r.storey_name);
      w.insert(std::to_string(r.storey_height));
    }
    return w;
  }

  // Whether a page is a drawing page of the document whose content is only its header band,
  // its frame, grid and captions.
  static bool frame_only(const PdfPage& p, const std::set<std::string>& frame) {
    const PdfWord* header = p.word(u8s(u8"《"));
    if (header == nullptr) return false;
    // The stress wall and frame elevation draws the stress model itself: its panels, axes and
    // rigid arms are the drawing, and it writes no text.
    if (squeezed(p.text).find(squeezed(u8s(u8"応力壁･ﾌﾚｰﾑ 軸組図"))) != std::string::npos) return false;
    int content = 0;
    for (const PdfWord& w : p.words) {
      if (w.y <= header->y + header->h) continue;  // the header band
      if (frame.count(w.text) != 0) continue;
      ++content;
    }
    return content == 0;
  }

  // The plans of a document, by their index: the pages whose figures are captioned with a
  // storey's or a level's name ("[1F"), where elevations caption theirs with a grid line's.
  std::vector<size_t> plan_pages(const std::vector<PdfPage>& pages) const {
    std::set<std::string> captions;
    for (const Wkai& r : records<Wkai>(project_ / "WKAI.DAT"))
      for (const std::string& name :
           {name_of(r.level_name, sizeof r.level_name), name_of(r.storey_name, sizeof r.storey_name)})
        if (!name.empty()) captions.insert("[" + name);
    auto captioned = [&](const PdfWord& w) { return captions.count(w.text) != 0; };
    std::vector<size_t> out;
    for (size_t i = 0; i < pages.size(); ++i)
      if (printed_page_number(pages[i]) != 0 && std::any_of(pages[i].words.begin(), pages[i].words.end(), captioned))
        out.push_back(i);
    return out;
  }

  // The drawing pages of a document, by their index: the pages whose figures are captioned with
  // a grid line's, a storey's or a level's name ("[X1", "[1F"), but for the legends, which draw
  // their frames in ruled characters.
  std::vector<size_t> drawing_pages(const std::vector<PdfPage>& pages) const {
    std::set<std::string> captions;
    for (const Wkai& r : records<Wkai>(project_ / "WKAI.DAT"))
      for (const std::string& name :
           {name_of(r.level_name, sizeof r.level_name), name_of(r.storey_name, sizeof r.storey_name)})
        if (!name.empty()) captions.insert("[" + name);
    for (const char* table : {"WSPX.DAT", "WSPY.DAT"})
      for (const Wsp& r : records<Wsp>(project_ / table)) {
        const std::string name = name_of(r.line_name, sizeof r.line_name);
        if (!name.empty()) captions.insert("[" + name);
      }
    auto captioned = [&](const PdfWord& w) {
      return captions.count(w.text) != 0 || captions.count(w.text.substr(0, w.text.find(']'))) != 0;
    };
    std::vector<size_t> out;
    for (size_t i = 0; i < pages.size(); ++i)
      if (printed_page_number(pages[i]) != 0 && std::any_of(pages[i].words.begin(), pages[i].words.end(), captioned) &&
          pages[i].text.find(u8s(u8"│")) == std::string::npos)
        out.push_back(i);
    return out;
  }

  // The printable area of the paper: the page less a quarter inch on every side, in points.
  static constexpr double kPrintableMargin = 18;

  // The labels of every drawing page (plans, elevations and diagrams): no two overlap (grid
  // names, spans, the unit "(mm)", captions and the drawing's own names and values), none
  // stands outside the printable area (the frame the drawings keep within), no line or curve is drawn through one and none stands on
  // a line that reaches it from both sides. The plans are counted. Each fault is a failure; the
  // counts of a document go to the test's output.
  void check_drawing_labels(const std::vector<PdfPage>& pages, size_t expected_plans) const {
    EXPECT_EQ(plan_pages(pages).size(), expected_plans);
    int overlaps = 0, crossings = 0, outside = 0;
    const std::vector<size_t> drawings = drawing_pages(pages);
    const std::vector<int> indices(drawings.begin(), drawings.end());
    const verta_test::PageRasters rasters(root_ + "/report.pdf", indices, 150);
    for (size_t i : drawings) {
      const PdfPage& p = pages[i];
      const verta_test::Raster r = rasters.page(static_cast<int>(i));
      std::vector<std::string> faults = verta_test::overlapping_words(p);
      overlaps += static_cast<int>(faults.size());
      for (const std::string& f : verta_test::words_off_paper(p, kPrintableMargin)) {
        faults.push_back(f);
        ++outside;
      }
      for (const std::string& f : verta_test::crossed_words(r, p)) {
        faults.push_back(f);
        ++crossings;
      }
      for (const std::string& f : verta_test::words_on_lines(r, p)) {
        faults.push_back(f);
        ++crossings;
      }
      for (const std::string& f : faults) ADD_FAILURE() << "page " << printed_page_number(p) << ": " << f;
    }
    std::printf("drawing pages %zu: %d overlaps, %d crossings, %d outside the frame\n", drawings.size(), overlaps,
                crossings, outside);
  }

  // Every numbered page's header names the project as its output scale record does (the
  // cover names it as well).
  void check_headers(const std::vector<PdfPage>& pages) const {
    const std::vector<Webase> scale = records<Webase>(project_ / "WEBASE.DAT");
    ASSERT_EQ(scale.size(), 1u);
    const std::string name = name_of(scale[0].project_name, sizeof scale[0].project_name);
    ASSERT_FALSE(name.empty());
    for (const PdfPage& p : pages) {
      if (printed_page_number(p) == 0) continue;
      EXPECT_NE(p.text.find(u8s(u8"物件 [ ") + name + " "), std::string::npos) << "page " << printed_page_number(p);
    }
  }

  std::string pdf() const { return root_ + "/report.pdf"; }

  fs::path project_;
};


// What a sample's document must hold: the titles the contents page lists without a page (the
// items the building has nothing for, or that its calculation route leaves out), and values
// with the title of the page they stand on.
struct Expected {
  std::vector<std::string> unprinted;
  std::vector<std::pair<std::string, std::vector<std::string>>> values;
};

void check_document(const std::vector<PdfPage>& pages, const std::set<std::string>& frame,
                    const Expected& e) {
  ASSERT_GT(pages.size(), 10u);
  // Every listed item with a page starts on that page; the others are the expected ones.
  const auto listed = SampleReports::contents_of(pages);
  ASSERT_FALSE(listed.empty());
  std::vector<std::string> unprinted;
  for (const auto& [title, number] : listed) {
    if (number == 0) {
      unprinted.push_back(title);
      continue;
    }
    const PdfPage* page = nullptr;
    for (const PdfPage& p : pages)
      if (printed_page_number(p) == number) page = &p;
    ASSERT_NE(page, nullptr) << title << " P." << number;
    EXPECT_NE(squeezed(page->text).find(as_on_page(title)), std::string::npos) << title << " on P." << number;
  }
  std::vector<std::string> expected = e.unprinted;
  std::sort(expected.begin(), expected.end());
  std::sort(unprinted.begin(), unprinted.end());
  EXPECT_EQ(unprinted, expected);
  // No drawing page shows its frame alone.
  for (const PdfPage& p : pages)
    EXPECT_FALSE(SampleReports::frame_only(p, frame))
        << "page " << printed_page_number(p) << ": " << p.text.substr(0, 200);
  // Known values on the pages of their item (the numbered pages that carry its title).
  for (const auto& [title, values] : e.values) {
    std::vector<const PdfPage*> item;
    for (const PdfPage& p : pages)
      if (squeezed(p.text).find(squeezed(title)) != std::string::npos && printed_page_number(p) != 0)
        item.push_back(&p);
    ASSERT_FALSE(item.empty()) << title;
    for (const std::string& v : values)
      EXPECT_TRUE(std::any_of(item.begin(), item.end(), [&](const PdfPage* p) { return p->text.find(v) != std::string::npos; }))
          << title << ": " << v;
  }
}

// The numbered pages whose text carries a title (blanks aside).
std::vector<const PdfPage*> pages_titled(const std::vector<PdfPage>& pages, const std::string& title) {
  std::vector<const PdfPage*> out;
  for (const PdfPage& p : pages)
    if (printed_page_number(p) != 0 && squeezed(p.text).find(squeezed(title)) != std::string::npos) out.push_back(&p);
  return out;
}

// Whether some page of a title holds a text, blanks aside in both.
bool titled_holds(const std::vector<PdfPage>& pages, const std::string& title, const std::string& text) {
  const std::vector<const PdfPage*> item = pages_titled(pages, title);
  return std::any_of(item.begin(), item.end(),
                     [&](const PdfPage* p) { return squeezed(p->text).find(squeezed(text)) != std::string::npos; });
}

// Whether some line of a page holds every one of the texts.
bool line_holds(const PdfPage& p, const std::vector<std::string>& texts) {
  std::istringstream lines(p.text);
  for (std::string line; std::getline(lines, line);)
    if (std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return line.find(t) != std::string::npos; }))
      return true;
  return false;
}

// The part of a page's text from one title to the next (to the end when the next is absent).
std::string section_of(const PdfPage& p, const std::string& from, const std::string& to) {
  const size_t a = p.text.find(from);
  if (a == std::string::npos) return "";
  const size_t b = p.text.find(to, a + from.size());
  return p.text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// Whether a word is a printed value with two decimals, signed or in brackets: "12.50", "-3.00",
// "(0.25)". Plain matching rather than <regex>: GCC 12 warns of a moved std::function as
// uninitialised inside the regex automaton in the optimised address-sanitised build.
bool is_two_decimal_value(const std::string& w) {
  const auto digit = [&w](size_t i) { return i < w.size() && w[i] >= '0' && w[i] <= '9'; };
  size_t i = 0;
  if (i < w.size() && w[i] == '(') ++i;
  if (i < w.size() && w[i] == '-') ++i;
  const size_t whole = i;
  while (digit(i)) ++i;
  if (i == whole || i >= w.size() || w[i] != '.' || !digit(i + 1) || !digit(i + 2)) return false;
  i += 3;
  if (i < w.size() && w[i] == ')') ++i;
  return i == w.size();
}

size_t occurrences(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The NG marks ("NG" and "ＮＧ", and the "*" or "$" beside a figure that stars a ratio or an
// allowable value exceeded) the lines of the pages of the titles print for their members,
// each page once: the legends, whose lines explain a mark after a colon, say what it shows or
// when it stands, and the summary's page, which names the chapters in its rows, aside.
size_t ng_marks(const std::vector<PdfPage>& pages, const std::vector<std::string>& titles) {
  std::set<const PdfPage*> seen;
  size_t marks = 0;
  for (const std::string& title : titles)
    for (const PdfPage* p : pages_titled(pages, title)) {
      if (p->text.find(u8s(u8"計算終了ﾒｯｾｰｼﾞ")) != std::string::npos || !seen.insert(p).second) continue;
      std::istringstream lines(p->text);
      for (std::string line; std::getline(lines, line);) {
        if (line.find(u8s(u8"：")) != std::string::npos || line.find(':') != std::string::npos ||
            line.find(u8s(u8"示す")) != std::string::npos || line.find(u8s(u8"の場合")) != std::string::npos)
          continue;
        marks += occurrences(line, "NG") + occurrences(line, u8s(u8"ＮＧ"));
        // A star of a figure stands right after its last digit or before its first one.
        for (size_t i = 0; i < line.size(); ++i) {
          if (line[i] != '*' && line[i] != '$') continue;
          size_t j = i + 1;
          while (j < line.size() && line[j] == ' ') ++j;
          if ((i > 0 && std::isdigit(static_cast<unsigned char>(line[i - 1]))) ||
              (j < line.size() && (std::isdigit(static_cast<unsigned char>(line[j])) || line[j] == '-')))
            ++marks;
        }
      }
    }
  return marks;
}

// The numbers of the calculation-end summary's row of a step (its label, blanks aside), in
// page order; empty when no such row stands.
std::vector<int> summary_row(const std::vector<PdfPage>& pages, const std::string& label) {
  for (const PdfPage* p : pages_titled(pages, u8s(u8"計算終了ﾒｯｾｰｼﾞ"))) {
    std::istringstream lines(p->text);
    for (std::string line; std::getline(lines, line);) {
      if (squeezed(line).rfind(squeezed(label), 0) != 0) continue;
      std::vector<int> numbers;
      std::istringstream words(line);
      for (std::string w; words >> w;)
        if (!w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= '0' && c <= '9'; }))
          numbers.push_back(std::atoi(w.c_str()));
      return numbers;
    }
  }
  return {};
}

// The summary's row of a step: whether it says the step ran (計算済).
bool summary_row_done(const std::vector<PdfPage>& pages, const std::string& label) {
  for (const PdfPage* p : pages_titled(pages, u8s(u8"計算終了ﾒｯｾｰｼﾞ"))) {
    std::istringstream lines(p->text);
    for (std::string line; std::getline(lines, line);)
      if (squeezed(line).rfind(squeezed(label), 0) == 0) return line.find(u8s(u8"計算済")) != std::string::npos;
  }
  return false;
}

// The summary's ＮＧ計, -1 when it prints none.
int summary_ng_total(const std::vector<PdfPage>& pages) {
  const std::string key = u8s(u8"ＮＧ計");
  for (const PdfPage* p : pages_titled(pages, u8s(u8"計算終了ﾒｯｾｰｼﾞ"))) {
    const size_t at = p->text.find(key);
    if (at != std::string::npos) return std::atoi(p->text.c_str() + at + key.size());
  }
  return -1;
}

// The summary's NG counts of every row: the 入力、形状認識 row's one count of no direction and
// the two NG columns of the other rows with them, the 基礎 and 地下室の設計 rows' one count each.
// Their sum is the ＮＧ計 the summary prints.
int summary_ng_sum(const std::vector<PdfPage>& pages) {
  int sum = 0;
  const std::vector<int> input = summary_row(pages, u8s(u8"入力、形状認識"));
  if (input.size() >= 3) sum += input[2];
  for (const char8_t* label : {u8"壁量", u8"層間変形角", u8"剛性率、偏心率", u8"梁断面検定", u8"壁断面検定"}) {
    const std::vector<int> row = summary_row(pages, u8s(label));
    if (row.size() >= 2) sum += row[row.size() - 2] + row[row.size() - 1];
  }
  for (const char8_t* label : {u8"基礎", u8"地下室の設計"}) {
    const std::vector<int> row = summary_row(pages, u8s(label));
    if (!row.empty()) sum += row[0];
  }
  return sum;
}

// The titles of the foundation chapter's text items whose checks the summary's 基礎 row counts.
const std::vector<std::string>& foundation_titles() {
  static const std::vector<std::string> titles = [] {
    std::vector<std::string> t;
    for (const char8_t* title :
         {u8"杭本数算定", u8"杭の水平抵抗分担と応力(Ｘ)", u8"杭の水平抵抗分担と応力(Ｙ)", u8"杭頭モーメント", u8"杭の断面算定",
          u8"杭フーチング（ねじりの検討）", u8"ベタ基礎の接地圧１", u8"ベタ基礎の接地圧２", u8"ベタ基礎の接地圧３",
          u8"ベタ基礎スラブの算定", u8"直接基礎", u8"布基礎の接地圧１", u8"布基礎の接地圧２", u8"布基礎の接地圧３",
          u8"地中梁断面算定"})
      t.push_back(u8s(title));
    return t;
  }();
  return titles;
}

// The report tables and values that read wrong against their definitions and by hand: each
// unit heading states the unit of its numbers, unused bars print blank, a verdict column the
// verdict, and the inflection diagram the ratio the stress model took.
void check_report_values(const std::vector<PdfPage>& pages, const std::string& pdf) {
  // The average shear stress is Q x 1000 / Aw: N/cm2, in its own table and in the wall check.
  EXPECT_TRUE(titled_holds(pages, u8s(u8"平均せん断応力度"), u8s(u8"平均せん断応力度 τ (N/cm2)")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"壁断面検定"), u8s(u8"τ (N/cm2)")));
  // The wall lengths of the wall quantity are cm; its marks have their legend.
  EXPECT_TRUE(titled_holds(pages, u8s(u8"壁量の検討(1)"), u8s(u8"壁量の検討(1)（単位：cm，m2，cm/m2）")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"壁量の検討(1)"), u8s(u8"ｲ：壁厚による補正")));
  // The wall check: no bar of count 0 or diameter 0, and the verdict of every wall.
  const std::vector<const PdfPage*> walls = pages_titled(pages, u8s(u8"壁断面検定"));
  ASSERT_FALSE(walls.empty());
  size_t verdicts = 0;
  for (const PdfPage* p : walls) {
    const std::string t = squeezed(p->text);
    EXPECT_EQ(t.find("0-D0"), std::string::npos) << printed_page_number(*p);
    EXPECT_EQ(t.find("D0@0"), std::string::npos) << printed_page_number(*p);
    verdicts += occurrences(p->text, " OK ") + occurrences(p->text, " NG ");
  }
  EXPECT_GT(verdicts, 0u);
  // The wall bar master sets: every bar and shear bar name inside its column, the frame whole.
  const std::vector<const PdfPage*> sets = pages_titled(pages, u8s(u8"柱配筋マスタセット"));
  std::vector<int> set_pages;
  for (const PdfPage* p : sets) set_pages.push_back(static_cast<int>(p - pages.data()));
  const verta_test::PageRasters set_rasters(pdf, set_pages, 150);
  for (const PdfPage* p : sets) {
    const verta_test::Raster r = set_rasters.page(static_cast<int>(p - pages.data()));
    for (const std::string& f : verta_test::crossed_words(r, *p))
      if (f.find('@') != std::string::npos) ADD_FAILURE() << "page " << printed_page_number(*p) << ": " << f;
  }
  // The inflection diagram shows the ratio of the storey (no wall has one of its own).
  const std::vector<const PdfPage*> inflection = pages_titled(pages, u8s(u8"部材別反曲点高比軸図"));
  ASSERT_FALSE(inflection.empty());
  for (const PdfPage* p : inflection) {
    EXPECT_EQ(p->word("0.00"), nullptr) << printed_page_number(*p);
    EXPECT_NE(p->word("0.50"), nullptr) << printed_page_number(*p);
  }
  // The overview sheet (page 2): the rules keep clear of the words, a millimetre at least.
  size_t sheet = 0;
  while (sheet < pages.size() && squeezed(pages[sheet].text).find(squeezed(u8s(u8"概要・設計者記入欄"))) == std::string::npos) ++sheet;
  ASSERT_LT(sheet, pages.size());
  const verta_test::Raster r = verta_test::rasterise(pdf, static_cast<int>(sheet), 150);
  const double k = r.dpi / 72, gap = r.dpi / 25.4;
  for (const PdfWord& w : pages[sheet].words) {
    const int x0 = static_cast<int>(w.x * k + 0.5), x1 = static_cast<int>((w.x + w.w) * k);
    const int y0 = static_cast<int>(w.y * k + 0.5), y1 = static_cast<int>((w.y + w.h) * k);
    auto rule_at = [&](int y) {
      for (int x = x0; x <= x1; ++x)
        if (!r.at(x, y)) return false;
      return true;
    };
    for (int y = static_cast<int>(y0 - gap); y <= static_cast<int>(y1 + gap); ++y)
      if (rule_at(y)) ADD_FAILURE() << w.text << ": a rule " << (y < y0 ? y0 - y : y > y1 ? y - y1 : 0) << " px from it";
  }
}

// ---- every section sheet against its own member's forces --------------------------------------
//
// The forces a sheet of 梁断面検定 or 壁断面検定 prints are compared with those the stress
// analysis stored for the member the sheet names, read here from the analysis's own tables and
// not through the code that fills the sheet: the member is the one whose section record
// (KW_GOSTG for beams, KW_GOSTC for walls, written with its end forces under one number) carries
// the sheet's label and direction, and it must stand at the sheet's grid line and storey; its
// forces are its own KW_FOG or KW_FOW record or, for a beam carrying walls, its chain of parts
// (KW_GSEPA), none of which may hold another beam's number. Beam moments follow the line of
// the member's (or the part's) end moments between its nodes: seismic M at a face x from the
// left node is -(ML - (ML + MR) x / l), and where no load acts along it its seismic shear is
// the slope of that line. A wall's moments run on the line from -ML at its head to MR at its
// foot: its centre is their mean, its faces lie between the centre and the ends. The samples'
// force factors (O_WARI) are 1, which the check asserts rather than applies.

struct OwnPart {
  double from = 0, to = 0;  // m from the beam's left node
  KwFog f{};
};

double near_tolerance(double v) { return 0.011 + 2e-4 * std::fabs(v); }

// The seismic line of the parts at x (m from the left node): the part holding x, the first
// whose end lies beyond it (at or beyond it for the right face).
const OwnPart& part_at(const std::vector<OwnPart>& parts, double x, bool right_face) {
  for (const OwnPart& p : parts)
    if (right_face ? x <= p.to + 1e-6 : x < p.to - 1e-6) return p;
  return parts.back();
}
double seismic_line(const OwnPart& p, double x) {
  const double l = p.to - p.from;
  return l > 0 ? -(p.f.ML[2] - (p.f.ML[2] + p.f.MR[2]) * (x - p.from) / l) : -p.f.ML[2];
}

std::string label_of(const char (&name)[10]) { return std::string(name, strnlen(name, sizeof name)); }

// The text of the sheet of the member named, from its label to the page's end.
std::string sheet_text(const std::vector<const PdfPage*>& pages, const std::string& name) {
  for (const PdfPage* p : pages) {
    const size_t at = p->text.find(name);
    if (at != std::string::npos) return p->text.substr(at);
  }
  return "";
}

bool prints(const std::string& sheet, const char* format, double v) {
  return std::fabs(v) < 0.05 || squeezed(sheet).find(plat::sformat(format, v)) != std::string::npos;
}

// split_faces, where given, counts the beam sheets whose faces fall in different parts.
void check_sheets_own_forces(const fs::path& project, const std::vector<PdfPage>& pages, int* split_faces = nullptr) {
  const auto elements = table_of<WtElm>(project, "WT_ELM");
  const auto fog = table_of<KwFog>(project, "KW_FOG");
  const auto fow = table_of<KwFow>(project, "KW_FOW");
  const auto gostg = table_of<KwGost>(project, "KW_GOSTG");
  const auto gostc = table_of<KwGost>(project, "KW_GOSTC");
  const auto chains = table_of<KwGsepa>(project, "KW_GSEPA");
  const auto beams = table_of<KwGdaw>(project, "KW_GDAW");
  const auto walls = table_of<KwCdaw>(project, "KW_CDAW");
  const auto jis = table_of<JisK>(project, "JIS_K");
  ASSERT_FALSE(elements.empty());
  ASSERT_EQ(jis.size(), 1u);
  for (const OWari& o : table_of<OWari>(project, "O_WARI"))
    for (float k : {o.beam_long_moment[0], o.beam_long_moment[1], o.beam_seismic_moment[0], o.beam_seismic_moment[1],
                    o.beam_long_shear[0], o.beam_long_shear[1], o.beam_seismic_shear[0], o.beam_seismic_shear[1],
                    o.column_seismic_moment[0], o.column_seismic_moment[1]})
      ASSERT_EQ(k, 1.0f);
  const double cm = jis[0].end_moment_factor, cc = jis[0].centre_moment_factor;
  std::set<int32_t> beam_numbers;
  for (const WtElm& e : elements)
    if (e.kind == kWtElmGirder && e.member_number >= 0) beam_numbers.insert(e.member_number);
  // The owner of a label: the one section record of that label and direction.
  const auto owner = [](const std::vector<KwGost>& gost, const char (&name)[10], int direction) {
    int32_t found = -1;
    for (size_t n = 0; n < gost.size(); ++n)
      if (label_of(gost[n].name) == label_of(name) && gost[n].direction == direction) {
        if (found >= 0) return int32_t{-2};
        found = static_cast<int32_t>(n);
      }
    return found;
  };
  const auto element_of = [&](int32_t number, bool wall) -> const WtElm* {
    for (const WtElm& e : elements)
      if ((e.kind == kWtElmGirder) != wall && e.member_number == number) return &e;
    return nullptr;
  };
  const std::vector<const PdfPage*> beam_pages = pages_titled(pages, u8s(u8"梁断面検定"));
  // Each sheet on its own: a failed assertion ends the check of its sheet, not of the others.
  for (const KwGdaw& g : beams) [&] {
    const std::string name = label_of(g.name);
    SCOPED_TRACE("beam sheet " + name);
    const int32_t n = owner(gostg, g.name, g.direction != 0 ? 1 : 0);
    ASSERT_GE(n, 0) << "no member of the stress analysis (or more than one) owns the forces the sheet prints";
    const WtElm* e = element_of(n, false);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->floor, g.storey);
    EXPECT_EQ(e->line, g.line);
    ASSERT_LT(static_cast<size_t>(n), fog.size());
    // The member's own parts: its record, or its chain of parts over the node-to-node length.
    std::vector<OwnPart> parts;
    const double span = g.node_length / 100.0;
    if (e->wall_group == 0) {
      parts.push_back({0, span, fog[static_cast<size_t>(n)]});
    } else {
      double at = 0;
      for (int32_t c = e->wall_group, guard = 0; c != 0 && guard <= static_cast<int32_t>(chains.size()); ++guard) {
        ASSERT_LE(c, static_cast<int32_t>(chains.size()));
        const KwGsepa& s = chains[static_cast<size_t>(c - 1)];
        for (int32_t r : {s.FOG_L - 1, s.NEXT != 0 ? -1 : s.FOG_R - 1}) {
          if (r < 0) continue;
          EXPECT_EQ(beam_numbers.count(r), 0u) << "a part of the beam takes record " << r << ", another beam's number";
          ASSERT_LT(static_cast<size_t>(r), fog.size());
        }
        parts.push_back({at, at + s.SEG, fog[static_cast<size_t>(s.FOG_L - 1)]});
        at += s.SEG;
        if (s.NEXT != 0) {
          c = s.FOG_R;
          continue;
        }
        parts.push_back({at, at + s.RIGHT, fog[static_cast<size_t>(s.FOG_R - 1)]});
        c = 0;
      }
    }
    ASSERT_FALSE(parts.empty());
    const double xl = g.left_face / 100.0, xr = g.right_face / 100.0, L = g.clear_span / 100.0;
    const OwnPart &pl = part_at(parts, xl, false), &pr = part_at(parts, xr, true);
    const double EL = seismic_line(pl, xl), ER = seismic_line(pr, xr);
    EXPECT_NEAR(g.moment[0][1], EL, near_tolerance(EL));
    EXPECT_NEAR(g.moment[2][1], ER, near_tolerance(ER));
    EXPECT_NEAR(g.shear[0][1], pl.f.QL[2], near_tolerance(pl.f.QL[2]));
    EXPECT_NEAR(g.shear[2][1], pr.f.QR[2], near_tolerance(pr.f.QR[2]));
    // The centre: on the part that holds it; where two parts meet there, the greater of the
    // two (the seismic case is checked in both senses, so the sign is the diagram's own).
    const double xc = (g.left_face + g.clear_span / 2) / 100.0;
    double EC = 0, QC = 0;
    for (const OwnPart& p : parts)
      if (p.from - 1e-6 <= xc && xc <= p.to + 1e-6) {
        const double m = seismic_line(p, xc), q = (p.f.QL[2] + p.f.QR[2]) / 2.0;
        if (std::fabs(m) > std::fabs(EC)) EC = m;
        if (std::fabs(q) > std::fabs(QC)) QC = q;
      }
    EXPECT_NEAR(g.moment[1][1], EC, near_tolerance(EC));
    EXPECT_NEAR(g.shear[1][1], QC, near_tolerance(QC));
    if (split_faces != nullptr && &pl != &pr) ++*split_faces;
    // No load acts along a beam in the seismic case: its shear is the slope of its moments.
    if (&pl == &pr && L > 0) {
      EXPECT_NEAR(std::fabs(g.shear[0][1]), std::fabs(ER - EL) / L, near_tolerance(g.shear[0][1]));
    }
    // The long-term forces: the whole member's (the parts carry them unchanged).
    const KwFog& f = fog[static_cast<size_t>(n)];
    EXPECT_NEAR(g.moment[0][0], -cm * f.ML[0], near_tolerance(f.ML[0]));
    EXPECT_NEAR(g.moment[1][0], -(f.MC[0] + (1 - cc) * (f.MR[0] - f.ML[0]) / 2), near_tolerance(f.MC[0]));
    EXPECT_NEAR(g.moment[2][0], cm * f.MR[0], near_tolerance(f.MR[0]));
    EXPECT_NEAR(g.shear[0][0], f.QL[0], near_tolerance(f.QL[0]));
    EXPECT_NEAR(g.shear[2][0], f.QR[0], near_tolerance(f.QR[0]));
    // As printed.
    const std::string sheet = sheet_text(beam_pages, name);
    ASSERT_FALSE(sheet.empty());
    for (double v : {EL, ER, static_cast<double>(pl.f.QL[2]), static_cast<double>(f.QL[0]), static_cast<double>(f.QR[0])})
      EXPECT_TRUE(prints(sheet, "%.2f", v)) << plat::sformat("%.2f", v) << " not on the sheet:\n" << sheet;
  }();
  // A beam without a sheet is named on the list of the beams not checked.
  size_t unchecked = 0;
  for (const WtElm& e : elements)
    if (e.kind == kWtElmGirder && e.check_record < 0) ++unchecked;
  size_t listed = 0;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"断面検定を行っていない梁")))
    listed += occurrences(p->text, u8s(u8"検定していません"));
  EXPECT_EQ(listed, unchecked);
  const std::vector<const PdfPage*> wall_pages = pages_titled(pages, u8s(u8"壁断面検定"));
  for (const KwCdaw& c : walls) [&] {
    const std::string name = label_of(c.name);
    SCOPED_TRACE("wall sheet " + name);
    const int32_t n = owner(gostc, c.name, c.direction != 0 ? 1 : 0);
    ASSERT_GE(n, 0) << "no wall of the stress analysis (or more than one) owns the forces the sheet prints";
    const WtElm* e = element_of(n, true);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->line, gostc[static_cast<size_t>(n)].line);
    ASSERT_LT(static_cast<size_t>(n), fow.size());
    const KwFow& f = fow[static_cast<size_t>(n)];
    EXPECT_NEAR(c.N_long, f.N[0], near_tolerance(f.N[0]));
    EXPECT_NEAR(c.N_seismic, f.N[2], near_tolerance(f.N[2]));
    EXPECT_NEAR(c.seismic_shear, std::max(std::fabs(f.QL[2]), std::fabs(f.QR[2])), near_tolerance(f.QL[2]));
    // Case 1 (the seismic forces on the long-term ones, which hold no wall moments): on the
    // line from -ML at the head to MR at the foot.
    const double head = -(f.ML[0] + f.ML[2]), foot = f.MR[0] + f.MR[2], centre = (head + foot) / 2;
    EXPECT_NEAR(c.moment[1][1], centre, near_tolerance(centre));
    const auto between = [](double v, double a, double b) {
      return v >= std::min(a, b) - near_tolerance(v) && v <= std::max(a, b) + near_tolerance(v);
    };
    EXPECT_TRUE(between(c.moment[0][1], centre, head)) << c.moment[0][1] << " beside " << centre << " .. " << head;
    EXPECT_TRUE(between(c.moment[2][1], centre, foot)) << c.moment[2][1] << " beside " << centre << " .. " << foot;
    const std::string sheet = sheet_text(wall_pages, name);
    ASSERT_FALSE(sheet.empty());
    for (double v : {static_cast<double>(f.N[0]), static_cast<double>(f.N[2]), centre})
      EXPECT_TRUE(prints(sheet, "%.1f", v)) << plat::sformat("%.1f", v) << " not on the sheet:\n" << sheet;
  }();
}

// The values of 壁軸力伏図 beside a wall on the plan's first or last line (above or below the
// frame, between its first and last grid line across) stand within the frame's width: none
// reaches past the outer grid line. Each figure is a quarter of the page; its grid names (X1..,
// Y1..) give the frame.
void check_axial_plan_values_within_frames(const std::vector<PdfPage>& pages) {
  const auto grid_name = [](const PdfWord& w, char axis) {
    return w.text.size() >= 2 && w.text[0] == axis &&
           std::all_of(w.text.begin() + 1, w.text.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); });
  };
  int figures = 0;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"壁軸力伏図"))) {
    for (int q = 0; q < 4; ++q) {
      const auto in_quarter = [&](const PdfWord& w) {
        return ((w.x + w.w / 2 >= p->width / 2) == (q % 2 == 1)) && ((w.y + w.h / 2 >= p->height / 2) == (q / 2 == 1));
      };
      double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
      int xs = 0, ys = 0;
      for (const PdfWord& w : p->words) {
        if (!in_quarter(w)) continue;
        if (grid_name(w, 'X')) x0 = std::min(x0, w.x + w.w / 2), x1 = std::max(x1, w.x + w.w / 2), ++xs;
        if (grid_name(w, 'Y')) y0 = std::min(y0, w.y + w.h / 2), y1 = std::max(y1, w.y + w.h / 2), ++ys;
      }
      if (xs < 2 || ys < 2) continue;
      ++figures;
      for (const PdfWord& w : p->words) {
        if (!in_quarter(w) || !is_two_decimal_value(w.text)) continue;
        const double cy = w.y + w.h / 2;
        if (cy >= y0 && cy <= y1) continue;  // beside an upright wall or inside the frame
        // A grid name stands within a point of its line's centre.
        EXPECT_TRUE(w.x >= x0 - 1.0 && w.x + w.w <= x1 + 1.0)
            << "page " << printed_page_number(*p) << ": " << w.text << " at " << w.x << ".." << w.x + w.w
            << " outside the frame " << x0 << ".." << x1;
      }
    }
  }
  EXPECT_GT(figures, 0);
}

// ---- the load pages: C, Mo and Qo of each member from its own load record ---------------------
//
// 壁梁 Ｃ，Ｍｏ，Ｑｏ, 壁梁のＣ,Ｍｏ,Ｑ図 and 片持梁 Mo, Qo print the fixed-end moments C, the mid-span
// (for a cantilever the root) moment Mo and the end shears Q of the loads a member carries
// itself, as the load step stored them in the member's load record (KW_KJG): the record that
// the member's girder-type pieces, or a piece's cantilever entry, name in the element model.
// The member is found here from the element model (the cell of the piece that names the record
// gives its direction, line and level) and not from the keys the pages sort the records by; on
// the page it is found by its label (the table), by its frame line and level (the diagram) or
// by its line, level and number along the line (the cantilevers). A figure is compared with
// the record's rows: in the table slab 2, special 3 to 5, girder 0, small beams 1, the total
// of all six and the part kept apart; a total on the cantilever page is the member's whole
// Mo or Qo, all six rows.

// Where a load record belongs in the element model.
struct LoadOwner {
  int direction = 0, line = 0, level = 0;
};

// A cantilever row the cantilever page must hold: its place, its number along the line on
// its level (every piece of the line counted) and its record with the end it is fixed at.
struct CantileverRow {
  LoadOwner at;
  int number = 0;
  int32_t record = 0;
  int end = 0;
};

// A printed row of a table: the words of one line of the page from a given x on, in x order.
std::vector<const PdfWord*> row_of(const PdfPage& p, const PdfWord& in, double from_x) {
  std::vector<const PdfWord*> out;
  const double cy = in.y + in.h / 2;
  for (const PdfWord& w : p.words)
    if (std::fabs(w.y + w.h / 2 - cy) < in.h / 2 && w.x >= from_x - 0.5) out.push_back(&w);
  std::sort(out.begin(), out.end(), [](const PdfWord* a, const PdfWord* b) { return a->x < b->x; });
  return out;
}

// The two-decimal values of a row, as numbers, and its other words run together.
void split_row(const std::vector<const PdfWord*>& row, std::string& name, std::vector<double>& values) {
  name.clear();
  values.clear();
  for (const PdfWord* w : row)
    if (is_two_decimal_value(w->text))
      values.push_back(std::atof(w->text.c_str()));
    else
      name += w->text;
}

// A member's figure on the page: printed with two decimals, so within a rounding of its own.
double printed_tolerance(double v) { return 0.0051 + 2e-6 * std::fabs(v); }

// Figures worked out by hand: the five of a label's girder row (C left, Mo, C right, Q left,
// Q right) in the table, or a cantilever's girder Mo and Qo on its line and level.
struct HandLoads {
  std::vector<std::pair<std::string, std::array<double, 5>>> beams;
  struct Cantilever {
    std::string line, level;
    double mo, qo;
  };
  std::vector<Cantilever> cantilevers;
};

// The girder row of a beam under a uniform load w over L, fixed at both ends: C = wL^2/12 at
// each end (negative at the left), the simple beam's Mo = wL^2/8 and Q = wL/2 (negative at
// the left).
std::array<double, 5> uniform_load(double w, double L) {
  return {-w * L * L / 12, w * L * L / 8, w * L * L / 12, -w * L / 2, w * L / 2};
}

void check_load_pages_own_members(const fs::path& project, const std::vector<PdfPage>& pages, const HandLoads& hand) {
  const auto loads = table_of<KwKjg>(project, "KW_KJG");
  const auto cells = table_of<IdSeg>(project, "IDSEG");
  const auto elms = table_of<WlElm>(project, "WL_ELM");
  const auto elements = table_of<WtElm>(project, "WT_ELM");
  const auto joints = table_of<Wtjt>(project, "WTJT");
  const auto levels = table_of<Wkai>(project, "WKAI");
  const auto lines_y = table_of<Wsp>(project, "WSPY");
  const auto lines_x = table_of<Wsp>(project, "WSPX");
  const auto grids = table_of<Rcnt>(project, "RCNT");
  ASSERT_EQ(grids.size(), 1u);
  const Rcnt& grid = grids[0];
  ASSERT_EQ(cells.size(), static_cast<size_t>(grid.cells_x) * grid.cells_y * grid.cell_levels);
  // The levels of the plan grid from the bottom; their names run from the top (a foundation
  // row may follow them).
  const auto level_name = [&](int level) {
    const int at = grid.cell_levels - 1 - level;
    return at >= 0 && at < static_cast<int>(levels.size())
               ? SampleReports::name_of(levels[static_cast<size_t>(at)].level_name, sizeof levels[0].level_name)
               : std::string("?");
  };
  const auto line_name = [&](int direction, int line) {
    const std::vector<Wsp>& names = direction == 0 ? lines_y : lines_x;
    return line >= 0 && line < static_cast<int>(names.size())
               ? SampleReports::name_of(names[static_cast<size_t>(line)].line_name, sizeof names[0].line_name)
               : std::string("?");
  };
  const auto piece_of = [&](int x, int y, int level, int k) -> const ElmPiece* {
    if (x < 0 || y < 0 || level < 0 || x >= grid.cells_x || y >= grid.cells_y || level >= grid.cell_levels) return nullptr;
    const IdSeg& c = cells[static_cast<size_t>((level * grid.cells_y + y) * grid.cells_x + x)];
    if (c.element < 0 || static_cast<size_t>(c.element) >= elms.size()) return nullptr;
    const WlElm& e = elms[static_cast<size_t>(c.element)];
    return k >= 0 && k < std::min<int>(e.N, kWlElmPieces) ? &e.ELM[k] : nullptr;
  };
  // Every record's place, from the pieces that name it; and the cantilevers, line by line.
  std::map<int32_t, LoadOwner> owners;
  std::vector<CantileverRow> cantilevers;
  const auto own = [&](int32_t record, const LoadOwner& at) {
    ASSERT_GE(record, 0);
    ASSERT_LT(static_cast<size_t>(record), loads.size()) << "a piece names a load record past the table";
    const auto [it, added] = owners.emplace(record, at);
    EXPECT_TRUE(added || (it->second.direction == at.direction && it->second.line == at.line && it->second.level == at.level))
        << "load record " << record << " is named at two places";
  };
  for (int d = 0; d < 2; ++d) {
    const int lines = d == 0 ? grid.cells_y : grid.cells_x, spans = d == 0 ? grid.cells_x : grid.cells_y;
    for (int z = 0; z < grid.cell_levels; ++z)
      for (int a = 1; a < lines; a += 2) {
        int number = 0;
        for (int b = 0; b < spans; b += 2) {
          const int x = d == 0 ? b : a, y = d == 0 ? a : b;
          const IdSeg& c = cells[static_cast<size_t>((z * grid.cells_y + y) * grid.cells_x + x)];
          if (c.kind != cell_kind::segment || (c.flags & segment_flag::merged_away) != 0) continue;
          if (c.element < 0 || static_cast<size_t>(c.element) >= elms.size()) continue;
          const WlElm& e = elms[static_cast<size_t>(c.element)];
          const LoadOwner at{d, a / 2, z};
          for (int k = 0; k < std::min<int>(e.N, kWlElmPieces); ++k) {
            const ElmPiece& piece = e.ELM[k];
            ++number;
            if (piece_girder_type(piece.P) && piece.FRD >= 0) {
              own(piece.FRD, at);
              if ((piece.P & (piece_flag::cantilever_i | piece_flag::cantilever_j)) != 0)
                cantilevers.push_back({at, number, piece.FRD, (piece.P & piece_flag::cantilever_i) != 0 ? 0 : 1});
            }
            for (int i = 0; i < std::clamp<int>(piece.CGA_N, 0, kWlElmCga); ++i) {
              own(piece.CGA[i].FRD, at);
              cantilevers.push_back({at, number, piece.CGA[i].FRD, piece.CGA[i].NS <= 1 ? 0 : 1});
            }
          }
        }
      }
  }
  // The sums of a record's rows.
  struct Five {
    double cl = 0, mo = 0, cr = 0, ql = 0, qr = 0;
  };
  const auto rows = [](const KwKjg& r, std::initializer_list<int> which) {
    Five f;
    for (int k : which) {
      f.cl += r.C[k][0];
      f.mo += r.M[k];
      f.cr += r.C[k][1];
      f.ql += r.Q[k][0];
      f.qr += r.Q[k][1];
    }
    return f;
  };
  const auto all_rows = [&](const KwKjg& r) { return rows(r, {0, 1, 2, 3, 4, 5}); };

  // The table: each named record once, under its label, on its own place, its six rows its own.
  const std::vector<const PdfPage*> table = pages_titled(pages, u8s(u8"壁梁 Ｃ，Ｍｏ，Ｑｏ"));
  std::map<std::string, std::vector<std::vector<double>>> printed_beams;
  for (size_t n = 0; n < loads.size(); ++n) [&] {
    const KwKjg& r = loads[n];
    if (r.NAME[0] == 0) return;
    const std::string label = label_of(r.NAME);
    SCOPED_TRACE("load record " + std::to_string(n) + " " + label);
    const auto owner = owners.find(static_cast<int32_t>(n));
    ASSERT_NE(owner, owners.end()) << "no piece of the element model names the record";
    const PdfPage* page = nullptr;
    const PdfWord* at = nullptr;
    int found = 0;
    for (const PdfPage* p : table)
      for (const PdfWord& w : p->words)
        if (w.text == label) page = p, at = &w, ++found;
    ASSERT_EQ(found, 1) << "the member's label on the table";
    // Direction, line and level before the label, on its line.
    std::string place;
    for (const PdfWord* w : row_of(*page, *at, 0))
      if (w->x < at->x) place += w->text + " ";
    const LoadOwner& o = owner->second;
    EXPECT_EQ(place, std::string(o.direction == 0 ? "X " : "Y ") + line_name(o.direction, o.line) + " " +
                         level_name(o.level) + " ");
    // The six rows from the label's line down, right of the label.
    std::vector<double> ys;
    for (const PdfWord& w : page->words) {
      const double cy = w.y + w.h / 2;
      if (w.x > at->x + at->w && cy > at->y &&
          std::none_of(ys.begin(), ys.end(), [&](double y) { return std::fabs(y - cy) < at->h / 2; }))
        ys.push_back(cy);
    }
    std::sort(ys.begin(), ys.end());
    ASSERT_GE(ys.size(), 6u);
    const Five expected[6] = {rows(r, {2}), rows(r, {3, 4, 5}), rows(r, {0}), all_rows(r), rows(r, {1}),
                              {r.CQM_X[kj_cqm::c_i], r.CQM_X[kj_cqm::m0], r.CQM_X[kj_cqm::c_j], r.CQM_X[kj_cqm::q_i],
                               r.CQM_X[kj_cqm::q_j]}};
    const char8_t* names[6] = {u8"スラブ", u8"大梁特殊", u8"大梁", u8"合計", u8"小梁", u8"積雪"};
    std::vector<std::vector<double>>& kept = printed_beams[label];
    for (int k = 0; k < 6; ++k) {
      PdfWord line_at = *at;
      line_at.y = ys[static_cast<size_t>(k)] - at->h / 2;
      std::string name;
      std::vector<double> values;
      split_row(row_of(*page, line_at, at->x + at->w), name, values);
      EXPECT_EQ(name, u8s(names[k]));
      ASSERT_EQ(values.size(), 5u) << name;
      const Five& f = expected[k];
      const double own_values[5] = {f.cl, f.mo, f.cr, f.ql, f.qr};
      for (size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(values[i], own_values[i], printed_tolerance(own_values[i])) << name << " " << i;
      kept.push_back(values);
    }
  }();
  for (const auto& [label, five] : hand.beams) {
    SCOPED_TRACE("by hand " + label);
    const auto it = printed_beams.find(label);
    ASSERT_TRUE(it != printed_beams.end() && it->second.size() == 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(it->second[2][i], five[i], printed_tolerance(five[i]));
  }

  // The diagram: on the page of each frame line, every beam of the frame shows the C, Q and Mo
  // of each load record its girder-type pieces name, beside the beam's own level; and every
  // value the page shows is one of those of a beam beside whose level it stands.
  const std::vector<const PdfPage*> diagrams = pages_titled(pages, u8s(u8"壁梁のＣ,Ｍｏ,Ｑ図"));
  // The level a word of a page stands beside: the nearest level name up or down the page.
  const auto beside = [&](const PdfPage& page, const PdfWord& v) {
    std::string nearest;
    double best = 1e9;
    for (const PdfWord& w : page.words)
      for (int k = 0; k < grid.cell_levels; ++k)
        if (w.text == level_name(k) && std::fabs(w.y - v.y) < best) best = std::fabs(w.y - v.y), nearest = w.text;
    return nearest;
  };
  std::map<const PdfPage*, std::set<std::string>> owned;  // "level value" of each page's beams
  for (const PdfPage* p : diagrams) owned[p];
  for (const WtElm& e : elements) [&] {
    if (e.kind != kWtElmGirder || e.member_number < 0) return;
    std::vector<int32_t> groups;
    for (int j = 0; j < e.joint_count; ++j) {
      const int32_t at = wt_first_joint(e) + j;
      ASSERT_GE(at, 0);
      ASSERT_LT(static_cast<size_t>(at), joints.size());
      const Wtjt& t = joints[static_cast<size_t>(at)];
      const ElmPiece* piece = piece_of(t.x, t.y, t.level, t.piece);
      ASSERT_NE(piece, nullptr);
      if (!piece_girder_type(piece->P) || piece->FRD < 0) continue;
      if (std::find(groups.begin(), groups.end(), piece->FRD) == groups.end()) groups.push_back(piece->FRD);
    }
    if (groups.empty()) return;
    const std::string line = line_name(e.direction != 0 ? 1 : 0, e.line), level = level_name(e.floor);
    SCOPED_TRACE("diagram of line " + line + " at " + level);
    const PdfPage* page = nullptr;
    for (const PdfPage* p : diagrams)
      for (const PdfWord& w : p->words)
        if (w.text == "[" + line || w.text.rfind("[" + line + "]", 0) == 0) page = p;
    ASSERT_NE(page, nullptr) << "no page of the frame line";
    for (int32_t g : groups) {
      ASSERT_LT(static_cast<size_t>(g), loads.size());
      const Five f = all_rows(loads[static_cast<size_t>(g)]);
      for (const std::string& text : {plat::sformat("%.2f", f.cl), plat::sformat("%.2f", f.cr), plat::sformat("%.2f", f.mo),
                                      plat::sformat("(%.2f)", f.ql), plat::sformat("(%.2f)", f.qr)}) {
        owned[page].insert(level + " " + text);
        EXPECT_TRUE(std::any_of(page->words.begin(), page->words.end(),
                                [&](const PdfWord& w) { return w.text == text && beside(*page, w) == level; }))
            << text << " of load record " << g << " not beside " << level << " on page " << printed_page_number(*page);
      }
    }
  }();
  for (const auto& [page, values] : owned)
    for (const PdfWord& w : page->words) {
      if (!is_two_decimal_value(w.text)) continue;
      EXPECT_EQ(values.count(beside(*page, w) + " " + w.text), 1u)
          << w.text << " beside " << beside(*page, w) << " on page " << printed_page_number(*page)
          << " is no value of a beam there";
    }

  // The cantilevers: one row each, on its line, level and number, its figures its own.
  struct Printed {
    std::vector<std::string> keys;
    std::vector<double> m, q;
    bool used = false;
  };
  std::vector<Printed> printed;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"片持梁 Mo, Qo")))
    for (const PdfWord& w : p->words) {
      if (w.text != "M") continue;
      Printed row;
      bool in_q = false;
      for (const PdfWord* word : row_of(*p, w, 0)) {
        if (word->text == "Q") in_q = true;
        if (is_two_decimal_value(word->text))
          (in_q ? row.q : row.m).push_back(std::atof(word->text.c_str()));
        else if (word->x < w.x)
          row.keys.push_back(word->text);
      }
      printed.push_back(row);
    }
  EXPECT_EQ(printed.size(), cantilevers.size()) << "rows of the cantilever page";
  for (const CantileverRow& c : cantilevers) {
    const std::vector<std::string> keys = {c.at.direction == 0 ? "X" : "Y", line_name(c.at.direction, c.at.line),
                                           level_name(c.at.level), std::to_string(c.number)};
    SCOPED_TRACE("cantilever " + keys[0] + " " + keys[1] + " " + keys[2] + " No " + keys[3]);
    const KwKjg& r = loads[static_cast<size_t>(c.record)];
    double m_all = 0, q_all = 0;
    for (int k = 0; k < kKjRows; ++k) m_all += r.M[k], q_all += r.Q[k][c.end];
    const std::vector<double> m = {r.M[2], r.M[0], r.M[3], m_all}, q = {r.Q[2][c.end], r.Q[0][c.end], r.Q[3][c.end], q_all};
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
      if (a.size() != b.size()) return false;
      for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > printed_tolerance(b[i])) return false;
      return true;
    };
    const auto row = std::find_if(printed.begin(), printed.end(),
                                  [&](const Printed& p) { return !p.used && p.keys == keys && same(p.m, m) && same(p.q, q); });
    EXPECT_NE(row, printed.end()) << "no row of its own: M " << m[0] << " " << m[1] << " " << m[2] << " " << m[3] << " Q "
                                  << q[0] << " " << q[1] << " " << q[2] << " " << q[3];
    if (row != printed.end()) row->used = true;
  }
  for (const HandLoads::Cantilever& h : hand.cantilevers) {
    SCOPED_TRACE("cantilever by hand on " + h.line + " at " + h.level);
    EXPECT_TRUE(std::any_of(printed.begin(), printed.end(), [&](const Printed& p) {
      return p.keys.size() >= 3 && p.keys[1] == h.line && p.keys[2] == h.level && p.m.size() == 4 && p.q.size() == 4 &&
             std::fabs(p.m[1] - h.mo) <= printed_tolerance(h.mo) && std::fabs(p.q[1] - h.qo) <= printed_tolerance(h.qo);
    }));
  }
}

// ---- 部材応力表: every row against its own member's forces -------------------------------------
//
// 梁応力 and 壁応力 (edition その３) print each member's end forces by load case. Each member of
// the frame model (WT_ELM) is found on the page by its direction, frame line, floor (or
// storey) and number, and prints the span between the grid lines across at its ends (the
// names read here from the grid and storey tables); its rows are compared with its own
// KW_FOG or KW_FOW record: long term, snow where the page's note names it, seismic. A beam
// carrying walls carries, in the seismic case, the forces of its parts (its KW_GSEPA chain,
// left to right), not those its own record kept from before the split; a foundation girder,
// which has no forces of the frame, stands on the page with "－－" and the reason. Each
// seismic row keeps to the line of its end moments, where no load acts along the member:
// MC = (MR - ML) / 2 (a wall's from -ML at its head to MR at its foot), and a beam's (or a
// part's) shear is the slope of that line over its length.

struct ForceBlock {
  std::string key;                              // direction|line|floor|No of its first row
  std::vector<std::vector<std::string>> rows;  // each row's span label and five values
};

// The member blocks of a force table's pages (its rules are lines, not text): a row ends in
// the member's number and its five values; a row that begins with a direction starts a member
// (direction, line, floor, span), the rows without one (also at the top of the next page)
// continue it, with a span label of their own or none. The two tables may share a page: a
// table's rows run from its title to the other's.
std::vector<ForceBlock> force_blocks(const std::vector<const PdfPage*>& pages, const std::string& title,
                                     const std::string& other) {
  std::vector<ForceBlock> blocks;
  const auto value = [](const std::string& t) {
    char* end = nullptr;
    std::strtod(t.c_str(), &end);
    return t == u8s(u8"－－") || (!t.empty() && end != nullptr && *end == '\0');
  };
  for (const PdfPage* p : pages) {
    std::istringstream lines(p->text);
    bool inside = false;
    for (std::string line; std::getline(lines, line);) {
      if (squeezed(line).find(squeezed(title)) != std::string::npos) inside = true;
      if (squeezed(line).find(squeezed(other)) != std::string::npos) inside = false;
      if (!inside) continue;
      std::istringstream words(line);
      const std::vector<std::string> t{std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
      const size_t n = t.size();
      if (n < 6 || !std::all_of(t.end() - 5, t.end(), value) ||
          !std::all_of(t[n - 6].begin(), t[n - 6].end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        continue;
      size_t from = 0;
      if (n >= 10 && (t[0] == "X" || t[0] == "Y")) {
        blocks.push_back({t[0] + "|" + t[1] + "|" + t[2] + "|" + t[n - 6], {}});
        from = 3;
      }
      if (blocks.empty()) continue;
      std::string span;
      for (size_t k = from; k + 6 < n; ++k) span += (span.empty() ? "" : " ") + t[k];
      blocks.back().rows.push_back({span, t[n - 5], t[n - 4], t[n - 3], t[n - 2], t[n - 1]});
    }
  }
  return blocks;
}

void check_member_force_tables(const fs::path& project, const std::vector<PdfPage>& pages) {
  const auto elements = table_of<WtElm>(project, "WT_ELM");
  const auto fog = table_of<KwFog>(project, "KW_FOG");
  const auto fow = table_of<KwFow>(project, "KW_FOW");
  const auto chains = table_of<KwGsepa>(project, "KW_GSEPA");
  const auto levels = table_of<Wkai>(project, "WKAI");
  const auto kibo = table_of<Wkibo>(project, "WKIBO");
  const auto lines_x = table_of<Wsp>(project, "WSPX"), lines_y = table_of<Wsp>(project, "WSPY");
  ASSERT_FALSE(elements.empty());
  ASSERT_EQ(kibo.size(), 1u);
  const int storeys = kibo[0].above + kibo[0].basement + kibo[0].penthouse;
  // A name of the grid or storey table: blank-padded, NUL-terminated.
  const auto name = [](const char* t, size_t n) {
    std::string s(t, strnlen(t, n));
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  std::set<int32_t> beam_numbers;
  for (const WtElm& e : elements)
    if (e.kind == kWtElmGirder && e.member_number >= 0) beam_numbers.insert(e.member_number);
  for (const bool beams : {true, false}) {
    const std::string title = u8s(beams ? u8"部材応力表　梁応力" : u8"部材応力表　壁応力");
    const std::vector<const PdfPage*> table = pages_titled(pages, title);
    ASSERT_FALSE(table.empty()) << (beams ? "beams" : "walls");
    const bool snow = squeezed(table[0]->text).find(squeezed(u8s(u8"[長期・積雪・地震の順]"))) != std::string::npos;
    const std::vector<ForceBlock> blocks = force_blocks(table, title, u8s(beams ? u8"部材応力表　壁応力" : u8"部材応力表　梁応力"));
    std::set<std::string> found;
    bool foundation = false;
    for (const WtElm& e : elements) {
      if ((e.kind == kWtElmGirder) != beams) continue;
      // A line along X is named by its Y grid line, and the other way round.
      const std::vector<Wsp>& grid = e.direction == 0 ? lines_y : lines_x;
      const int level = beams ? storeys - e.floor : storeys - e.floor + 1;
      if (e.line >= grid.size() || level < 0 || static_cast<size_t>(level) >= levels.size()) {
        ADD_FAILURE() << "an element outside the grid";
        continue;
      }
      const std::string key = std::string(e.direction == 0 ? "X" : "Y") + "|" + name(grid[e.line].line_name, 8) + "|" +
                              (beams ? name(levels[level].level_name, 8) : name(levels[level].storey_name, 8)) + "|" +
                              std::to_string(beams ? e.ordinal : wt_position(e));
      foundation = foundation || (beams && e.member_number < 0);
      [&] {
        SCOPED_TRACE((beams ? "beam " : "wall ") + key);
        EXPECT_TRUE(found.insert(key).second) << "two members of one name";
        const auto block = std::find_if(blocks.begin(), blocks.end(), [&](const ForceBlock& b) { return b.key == key; });
        ASSERT_NE(block, blocks.end()) << "the member has no row";
        EXPECT_EQ(std::count_if(blocks.begin(), blocks.end(), [&](const ForceBlock& b) { return b.key == key; }), 1);
        const auto rows = block->rows;
        // Its span: from the last grid line across at or before its start to the first at or
        // after its end (its outline along the line, mm from the first grid line).
        const std::vector<Wsp>& across = e.direction == 0 ? lines_x : lines_y;
        ASSERT_FALSE(across.empty());
        std::vector<int64_t> at;
        for (const Wsp& w : across) at.push_back((at.empty() ? 0 : at.back()) + w.span_length);
        int32_t lo = e.wza[0][0], hi = e.wza[0][0];
        for (const auto& corner : e.wza) lo = std::min(lo, corner[0]), hi = std::max(hi, corner[0]);
        size_t from = 0, to = at.size() - 1;
        while (from + 1 < at.size() && at[from + 1] <= lo) ++from;
        while (to > 0 && at[to - 1] >= hi) --to;
        EXPECT_EQ(rows.at(0).at(0), name(across[from].line_name, 8) + " - " + name(across[to].line_name, 8));
        // The printed row against the five values of a record in a load case.
        const auto same = [&](size_t r, const float* const (&a)[5], int c) {
          ASSERT_LT(r, rows.size());
          for (int k = 0; k < 5; ++k) {
            char* end = nullptr;
            const double v = std::strtod(rows[r][1 + static_cast<size_t>(k)].c_str(), &end);
            EXPECT_TRUE(end != nullptr && *end == '\0') << "row " << r << " value " << k << ": " << rows[r][1 + static_cast<size_t>(k)];
            EXPECT_NEAR(v, a[k][c], 0.0011) << "row " << r << " value " << k;
          }
        };
        const int cases = snow ? 3 : 2;
        if (beams && e.member_number < 0) {
          ASSERT_EQ(rows.size(), 1u);
          for (size_t k = 1; k < 6; ++k) EXPECT_EQ(rows[0][k], u8s(u8"－－"));
          return;
        }
        if (!beams) {
          ASSERT_GE(e.member_number, 0);
          ASSERT_LT(static_cast<size_t>(e.member_number), fow.size());
          const KwFow& f = fow[static_cast<size_t>(e.member_number)];
          const float* const a[5] = {f.ML, f.MC, f.MR, f.QL, f.QR};
          ASSERT_EQ(rows.size(), static_cast<size_t>(cases));
          same(0, a, 0);
          if (snow) same(1, a, 1);
          same(rows.size() - 1, a, 2);
          EXPECT_NEAR(f.MC[2], (f.MR[2] - f.ML[2]) / 2, near_tolerance(f.MR[2] - f.ML[2]));
          return;
        }
        ASSERT_LT(static_cast<size_t>(e.member_number), fog.size());
        const KwFog& f = fog[static_cast<size_t>(e.member_number)];
        const float* const a[5] = {f.ML, f.MC, f.MR, f.QL, f.QR};
        same(0, a, 0);
        if (snow) same(1, a, 1);
        // The seismic parts: its own record alone, or its chain of parts.
        std::vector<std::pair<double, size_t>> parts;
        if (e.wall_group == 0) {
          parts.emplace_back((e.length + e.ext_left + e.ext_right) / 1000.0, static_cast<size_t>(e.member_number));
        } else {
          for (int32_t c = e.wall_group, guard = 0; c != 0; ++guard) {
            ASSERT_LE(guard, static_cast<int32_t>(chains.size()));
            ASSERT_TRUE(c >= 1 && c <= static_cast<int32_t>(chains.size()));
            const KwGsepa& g = chains[static_cast<size_t>(c - 1)];
            parts.emplace_back(g.SEG, static_cast<size_t>(g.FOG_L - 1));
            if (g.NEXT != 0) {
              c = g.FOG_R;
              continue;
            }
            parts.emplace_back(g.RIGHT, static_cast<size_t>(g.FOG_R - 1));
            c = 0;
          }
        }
        ASSERT_EQ(rows.size(), static_cast<size_t>(cases - 1) + parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
          const auto [l, r] = parts[k];
          if (e.wall_group != 0) {
            EXPECT_EQ(beam_numbers.count(static_cast<int32_t>(r)), 0u) << "a part takes another beam's record";
          }
          ASSERT_LT(r, fog.size());
          const KwFog& g = fog[r];
          const float* const b[5] = {g.ML, g.MC, g.MR, g.QL, g.QR};
          same(static_cast<size_t>(cases - 1) + k, b, 2);
          EXPECT_NEAR(g.MC[2], (g.MR[2] - g.ML[2]) / 2, near_tolerance(g.MR[2] - g.ML[2]));
          if (l > 0) {
            EXPECT_NEAR(g.QL[2], (g.ML[2] + g.MR[2]) / l, near_tolerance(g.QL[2])) << "part " << k << " of " << l << " m";
          }
        }
      }();
    }
    // Nothing else on the page, and a foundation girder's "－－" explained.
    EXPECT_EQ(blocks.size(), found.size());
    std::istringstream lines(table[0]->text);
    bool noted = false;
    for (std::string line; std::getline(lines, line);)
      if (squeezed(line).find(squeezed(title)) != std::string::npos)
        noted = squeezed(line).find(squeezed(u8s(u8"－－：地中梁（架構の応力はありません）"))) != std::string::npos;
    EXPECT_EQ(noted, foundation);
  }
}

// ---- the foundation chapter's girders against their own footing forces ------------------------
//
// The frame gives a foundation girder no forces: every figure 地中梁断面算定 and the foundation
// beams' moment diagrams print for one is that of the foundation step's own record of the
// girder (KW_FOGKM), read here from the tables and not through the code that fills the pages.
// Each foundation girder of the frame (a girder without an end-force record of the frame) is
// found by its grid line, storey and order on the line: its check (KM_GDAW) is the record of
// that place, its footing forces the record the foundation step linked to it, of its own
// length. The sheet prints them in the beam's sense (the left end's and the centre's moments
// turned from the frame's, the pile heads' centre the middle of their ends already): MLg,
// MKg1 and MKg2, Mp1 and Mp2 and the case moments MS1, MS2 that sum them, QLg, QKg, Qp and the
// case shears; the diagrams in the frame's sense, as every member's: long term the record's
// own, seismic the case-1 moments and shears less the long-term ones. The frame's lines of the
// sheet print none (－－), as does the long-term check of a girder that has no long-term force;
// such a girder, and one without a sheet, is named on its line on the page of the girders not
// checked.

struct GirderSets {
  double long_term[3], snow[3], seismic[2][3], pile[2][3];
};

// A set of the footing step's end forces in the beam's sense at the left end, centre and right
// end. The pile heads' centre is the middle of their ends in the beam's sense as written.
void beam_sense(const KwFogkmSet& s, bool pile_head, double (&out)[3]) {
  out[0] = -s.ML;
  out[1] = pile_head ? s.MC : -s.MC;
  out[2] = s.MR;
}

// A text blanks aside, a zero printed with its sign as one without.
std::string squeezed_unsigned_zero(const std::string& text) {
  std::string s = squeezed(text);
  for (size_t at; (at = s.find("-0.00")) != std::string::npos && (at + 5 == s.size() || !std::isdigit(static_cast<unsigned char>(s[at + 5])));)
    s.erase(at, 1);
  return s;
}
std::string squeezed_format(const char* format, const double (&a)[3]) {
  return squeezed_unsigned_zero(plat::sformat(format, a[0], a[1], a[2]));
}
std::string squeezed_pairs(const double (&a)[3], const double (&b)[3]) {
  return squeezed_unsigned_zero(plat::sformat("%8.2f %8.2f |%8.2f %8.2f |%8.2f %8.2f", a[0], b[0], a[1], b[1], a[2], b[2]));
}

// The two-decimal values of a page, sorted.
std::vector<std::string> page_values(const PdfPage& p) {
  std::vector<std::string> out;
  for (const PdfWord& w : p.words)
    if (is_two_decimal_value(w.text)) out.push_back(w.text == "-0.00" ? "0.00" : w.text);
  std::sort(out.begin(), out.end());
  return out;
}
std::string two(double v) {
  const std::string s = plat::sformat("%.2f", v);
  return s == "-0.00" ? "0.00" : s;
}

void check_foundation_girder_pages_own_members(const fs::path& project, const std::vector<PdfPage>& pages) {
  const auto elements = table_of<WtElm>(project, "WT_ELM");
  const auto footing = table_of<KwFogkm>(project, "KW_FOGKM");
  const auto checks = table_of<KmGdawRecord>(project, "KM_GDAW");
  const auto lines_x = table_of<Wsp>(project, "WSPX");
  const auto lines_y = table_of<Wsp>(project, "WSPY");
  ASSERT_FALSE(elements.empty());
  const auto line_name = [&](uint8_t direction, int line) {
    const std::vector<Wsp>& l = direction != 0 ? lines_x : lines_y;
    if (line < 0 || static_cast<size_t>(line) >= l.size()) return std::string();
    const Wsp& w = l[static_cast<size_t>(line)];
    std::string name(w.line_name, strnlen(w.line_name, sizeof w.line_name));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
  };
  const std::vector<const PdfPage*> sheets = pages_titled(pages, u8s(u8"地中梁断面算定"));
  const std::vector<const PdfPage*> unchecked = pages_titled(pages, u8s(u8"断面検定を行っていない地中梁"));
  // Expected diagram values of each frame line name: long term, seismic.
  std::map<std::string, std::vector<std::string>> diagram[2];
  std::map<std::string, size_t> unchecked_on_line;
  size_t foundation = 0, with_sheet = 0, long_term_unchecked = 0;
  for (const WtElm& e : elements) [&] {
    if (e.kind != kWtElmGirder || e.member_number >= 0) return;
    ++foundation;
    const std::string line = line_name(e.direction, e.line);
    SCOPED_TRACE("foundation girder of " + line + plat::sformat(" (order %d)", e.ordinal));
    ASSERT_FALSE(line.empty());
    // Its check: the record of its grid line, storey and order.
    const KmGdawRecord* g = nullptr;
    for (const KmGdawRecord& r : checks)
      if (r.name[0] != '\0' && r.direction == e.direction && r.line == e.line && r.storey == e.floor &&
          r.ordinal == e.ordinal) {
        ASSERT_EQ(g, nullptr) << "two checks of one girder";
        g = &r;
      }
    if (g == nullptr) {
      ++unchecked_on_line[line];
      return;
    }
    ++with_sheet;
    // Its own footing forces: the record the footing step linked to it, of its length.
    const int32_t link = wt_fogkm_record(e);
    ASSERT_GE(link, 1) << "a check without footing forces";
    ASSERT_LE(static_cast<size_t>(link), footing.size());
    const KwFogkm& k = footing[static_cast<size_t>(link - 1)];
    EXPECT_NEAR(k.span, e.length / 1000.0, 1e-4) << "the footing forces of another girder";
    EXPECT_NEAR(g->span * std::max<int16_t>(k.span_count, 1), e.length / 10.0, 0.05);
    GirderSets s{};
    const KwFogkmSet set0{k.forces.ML[0], k.forces.MC[0], k.forces.MR[0], k.forces.QL[0], k.forces.QR[0]};
    const KwFogkmSet set1{k.forces.ML[1], k.forces.MC[1], k.forces.MR[1], k.forces.QL[1], k.forces.QR[1]};
    const KwFogkmSet set2{k.forces.ML[2], k.forces.MC[2], k.forces.MR[2], k.forces.QL[2], k.forces.QR[2]};
    beam_sense(set0, false, s.long_term);
    beam_sense(set1, false, s.snow);
    beam_sense(set2, false, s.seismic[0]);
    beam_sense(k.seismic2, false, s.seismic[1]);
    beam_sense(k.pile_head[0], true, s.pile[0]);
    beam_sense(k.pile_head[1], true, s.pile[1]);
    // The case moments: the frame gives the girder none, the footing parts are all of them.
    double cases[2][3], frame_sense[2][3];
    for (int c = 0; c < 2; ++c)
      for (int p = 0; p < 3; ++p) {
        cases[c][p] = s.long_term[p] + s.snow[p] + s.seismic[c][p] + s.pile[c][p];
        const double increment = cases[c][p] - s.long_term[p];
        frame_sense[c][p] = p == 2 ? increment : -increment;
      }
    const KwFogkmSet* seismic_sets[2] = {&set2, &k.seismic2};
    double case_shear[2][3];
    for (int c = 0; c < 2; ++c) {
      case_shear[c][0] = set0.QL + set1.QL + seismic_sets[c]->QL + k.pile_head[c].QL;
      case_shear[c][2] = set0.QR + set1.QR + seismic_sets[c]->QR + k.pile_head[c].QR;
      case_shear[c][1] = (case_shear[c][0] + case_shear[c][2]) / 2;
    }
    // As printed on its sheet.
    const std::string name = label_of(g->name);
    std::string sheet;
    for (const PdfPage* p : sheets)
      if (p->text.find(name) != std::string::npos) sheet = squeezed_unsigned_zero(p->text.substr(p->text.find(name)));
    ASSERT_FALSE(sheet.empty()) << name << " has a check but no sheet";
    const auto holds = [&](const std::string& what, const std::string& line_text) {
      EXPECT_NE(sheet.find(line_text), std::string::npos) << what << " " << line_text << " not on the sheet:\n" << sheet;
    };
    holds("MLg", squeezed_format("%8.2f          |%8.2f          |%8.2f", s.long_term));
    holds("MKg1 MKg2", squeezed_pairs(s.seismic[0], s.seismic[1]));
    holds("Mp1 Mp2", squeezed_pairs(s.pile[0], s.pile[1]));
    holds("MS1 MS2", squeezed_pairs(cases[0], cases[1]));
    holds("QLg", squeezed_unsigned_zero(plat::sformat("%8.2f          |                  |%8.2f", set0.QL, set0.QR)));
    holds("QKg1 QKg2", squeezed_unsigned_zero(plat::sformat("%8.2f %8.2f |                  |%8.2f %8.2f", set2.QL, k.seismic2.QL,
                                              set2.QR, k.seismic2.QR)));
    holds("Qp1 Qp2", squeezed_unsigned_zero(plat::sformat("%8.2f %8.2f |", k.pile_head[0].QL, k.pile_head[1].QL)));
    holds("QS1 QS2", squeezed_pairs(case_shear[0], case_shear[1]));
    // The frame gives it no forces: its member lines (ML, MK, SMS, MS, QL, QK, SQS, QS) print
    // none rather than 0.00.
    EXPECT_GE(occurrences(sheet, squeezed(u8s(u8"－－|－－|－－"))), 8u) << sheet;
    // No long-term force at all (no pressure under it, no pile between its ends): its weight
    // and the floor's load are in none of its forces. No long-term ratio of 0.00 reads as a
    // check passed: "－－" in their place, and in place of the short-term ones, which lack its
    // weight as well (the eight member lines and four ratio lines), and the girder named as
    // not checked.
    if (set0.ML == 0 && set0.MC == 0 && set0.MR == 0 && set0.QL == 0 && set0.QR == 0 && set1.ML == 0 && set1.MR == 0) {
      EXPECT_GE(occurrences(sheet, squeezed(u8s(u8"－－|－－|－－"))), 12u) << "the long- and short-term ratios\n" << sheet;
      ++unchecked_on_line[line];
      ++long_term_unchecked;
    }
    // Its diagrams, on the page of its line.
    for (const std::string& v : {two(set0.ML), two(set0.MC), two(set0.MR), "(" + two(set0.QL) + ")", "(" + two(set0.QR) + ")"})
      diagram[0][line].push_back(v);
    for (const std::string& v : {two(frame_sense[0][0]), two(frame_sense[0][1]), two(frame_sense[0][2]),
                                 "(" + two(case_shear[0][0] - set0.QL) + ")", "(" + two(case_shear[0][2] - set0.QR) + ")"})
      diagram[1][line].push_back(v);
  }();
  // Every foundation girder has its sheet or is named, on its line, as not checked (the
  // long-term check as well).
  size_t named = 0;
  for (const auto& [line, count] : unchecked_on_line) {
    SCOPED_TRACE("girders of " + line + " not checked");
    size_t on_page = 0;
    for (const PdfPage* p : unchecked) {
      std::istringstream rows(p->text);
      // A row of a girder: its storey, its line's name before 通り, its span and the reason.
      for (std::string row; std::getline(rows, row);) on_page += squeezed(row).find(line + u8s(u8"通り")) != std::string::npos;
    }
    EXPECT_EQ(on_page, count) << "a foundation girder left out of the chapter without a word:\n"
                              << (unchecked.empty() ? std::string() : unchecked[0]->text);
    named += on_page;
  }
  EXPECT_EQ(with_sheet + named, foundation + long_term_unchecked);
  EXPECT_GT(foundation, 0u);
  // The diagrams: on the page of each line, the values of its foundation girders and no other.
  const std::string titles[2] = {u8s(u8"地中梁ﾓｰﾒﾝﾄ図(長期)"), u8s(u8"地中梁ﾓｰﾒﾝﾄ図(地震)")};
  for (int k = 0; k < 2; ++k) {
    std::set<std::string> drawn;
    for (const PdfPage* p : pages_titled(pages, titles[k])) {
      std::vector<std::string> expected;
      for (const auto& [line, values] : diagram[k])
        if (p->word("[" + line) != nullptr) {
          expected.insert(expected.end(), values.begin(), values.end());
          drawn.insert(line);
        }
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(page_values(*p), expected) << titles[k] << " page " << printed_page_number(*p);
    }
    for (const auto& [line, values] : diagram[k]) EXPECT_EQ(drawn.count(line), 1u) << titles[k] << " of " << line;
  }
}

// ---- the ultimate strength's girders: each in the table or named with the reason -------------
//
// The frame gives a foundation girder no forces, but its ultimate moment is its section's
// (Mu = 0.9 at σy d, nothing of the frame in it): its row stays in 梁の終局・節点ﾓｰﾒﾝﾄ, its shear
// (which needs the long-term shear QL) is not judged ("－－" for its four verdicts), and the page
// after the table names it with the reason; a girder the table leaves out is named there too.
// hand: rows (line, storey, Mu) worked out by hand that the table must hold.
void check_ultimate_girders(const fs::path& project, const std::vector<PdfPage>& pages,
                            const std::vector<std::vector<std::string>>& hand) {
  const auto elements = table_of<WtElm>(project, "WT_ELM");
  const auto pcg = table_of<CkwPcg>(project, "CKW_PCG");
  size_t foundation = 0, left_out = 0;
  for (const WtElm& e : elements) {
    if (e.kind != kWtElmGirder) continue;
    if (e.ultimate_record < 0) {
      ++left_out;
      continue;
    }
    if (e.member_number >= 0) continue;
    ++foundation;
    ASSERT_LT(static_cast<size_t>(e.ultimate_record), pcg.size());
    const CkwPcg& r = pcg[static_cast<size_t>(e.ultimate_record)];
    for (float mu : r.muf) EXPECT_GT(mu, 0.0f) << "a foundation girder's strength is its section's";
    // No long-term shear of the frame, and no verdict on its shear.
    EXPECT_EQ(r.QL[0], 0.0f);
    EXPECT_EQ(r.QL[1], 0.0f);
    for (uint8_t h : r.han) EXPECT_EQ(h, 0);
  }
  EXPECT_GT(foundation, 0u) << "the building's foundation girders are in the ultimate strength's table";
  const std::vector<const PdfPage*> table = pages_titled(pages, u8s(u8"梁の終局・節点ﾓｰﾒﾝﾄ"));
  ASSERT_FALSE(table.empty());
  size_t unjudged = 0;
  for (const PdfPage* p : table) unjudged += occurrences(p->text, u8s(u8"－－"));
  EXPECT_EQ(unjudged, 4 * foundation);
  for (const std::vector<std::string>& row : hand)
    EXPECT_TRUE(std::any_of(table.begin(), table.end(), [&](const PdfPage* p) { return line_holds(*p, row); }))
        << row[0] << " " << row[1] << " has no row of its own with its Mu";
  size_t named = 0, named_out = 0;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"終局強度の計算で架構の応力によらない梁・含めていない梁"))) {
    named += occurrences(p->text, u8s(u8"地中梁：Mu・Musは断面から求めています"));
    named_out += occurrences(p->text, u8s(u8"崩壊形に含めていません"));
  }
  EXPECT_EQ(named, foundation);
  EXPECT_EQ(named_out, left_out);
}

TEST_F(SampleReports, SampleA) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, {}, {}});
  Expected e;
  // Route 1 leaves the ultimate-strength items out; the building has no girder above the
  // foundation, no cantilever beam, no wall element of 2 m or less; its calculation ran
  // without the input program, which writes the end-of-run summary. The foundation's common
  // data (代表データ) print: every project holds them, at their form's defaults at least.
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"内力仕事表"),        u8s(u8"通り別耐力集計表"),     u8s(u8"保有水平耐力判定表"),
                 u8s(u8"保有水平耐力ｸﾞﾗﾌ"),  u8s(u8"モーメント図 (長期)"),  u8s(u8"壁梁のＣ,Ｍｏ,Ｑ図"),
                 u8s(u8"断面検定比図(長期)"), u8s(u8"梁断面検定"),          u8s(u8"片持梁 Mo, Qo"),
                 u8s(u8"縦方向せん断筋"),    u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  e.values = {{u8s(u8"地震層せん断力"), {"109.2", "227.6", "5.90", u8s(u8"建物高さ h (m) =")}}};
  check_document(pages, frame_words(), e);
  check_headers(pages);
  check_report_values(pages, pdf());
  // The data check: each finding's place, value and severity on its own line; the drop of
  // level RF entered as 0.
  const std::vector<const PdfPage*> check = pages_titled(pages, u8s(u8"データチェック"));
  ASSERT_FALSE(check.empty());
  EXPECT_TRUE(line_holds(*check[0], {"055", u8s(u8"さがり距離の入力にゼロのデータがある"), u8s(u8"RF階"), u8s(u8"軽度な問題")}))
      << check[0]->text;
  // The distance between supports is entered apart from the storey height (3000 when the
  // storey table was made): 2F keeps the 3000 its user left there.
  EXPECT_TRUE(line_holds(*pages_titled(pages, u8s(u8"構造設計概要書")).at(0), {"2F", "2900", "3000"}));
  // 略伏図, 壁軸力伏図, 壁長伏図, 地震時軸力伏図, 壁配筋伏図, 壁せん断配筋伏図 and 節点状態伏図.
  check_drawing_labels(pages, 7);
  check_axial_plan_values_within_frames(pages);
  check_rows_offered();
  check_sheets_own_forces(project_, pages);
  check_load_pages_own_members(project_, pages, {});
  check_member_force_tables(project_, print_edition_three("sample_a"));
  check_foundation_girder_pages_own_members(project_, pages);
}

TEST_F(SampleReports, SampleB) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, {}, {}});
  Expected e;
  // Route 3: the ultimate-strength items print. The building has no cantilever beam and no
  // wall element of 2 m or less, and its calculation ran without the input program.
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"片持梁 Mo, Qo"), u8s(u8"縦方向せん断筋"), u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  e.values = {{u8s(u8"地震層せん断力"), {"130.1", "270.4", "374.0", "9.00", u8s(u8"標準せん断力係数 Co X =")}},
              {u8s(u8"保有水平耐力判定表"), {u8s(u8"Qu/Qun")}}};
  check_document(pages, frame_words(), e);
  check_headers(pages);
  check_report_values(pages, pdf());
  // The opening list K1 holds one opening: one row, one 有効.
  std::string openings;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"ｸﾞﾙｰﾌﾟ")))
    if (openings.empty()) openings = section_of(*p, u8s(u8"開口リスト"), u8s(u8"特殊荷重リスト"));
  ASSERT_NE(openings.find(u8s(u8"ｸﾞﾙｰﾌﾟ")), std::string::npos) << openings;
  EXPECT_EQ(occurrences(openings, u8s(u8"有効")), 1u) << openings;
  // The special load T1 of kind 14 is a line load of 5 kN/m: under w, with its unit.
  const std::vector<const PdfPage*> specials = pages_titled(pages, u8s(u8"特殊荷重リスト"));
  ASSERT_FALSE(specials.empty());
  EXPECT_NE(squeezed(specials[0]->text).find(squeezed(u8s(u8"w，wE kN/m"))), std::string::npos);
  const PdfWord* load = specials[0]->word("5.000");
  const PdfWord* w = nullptr;
  const PdfWord* P = nullptr;
  for (const PdfWord& word : specials[0]->words) {
    if (word.text == "w" && !w) w = &word;
    if (word.text == "P" && !P) P = &word;
  }
  ASSERT_TRUE(load && w && P);
  const double at = load->x + load->w / 2;
  EXPECT_LT(std::fabs(at - (w->x + w->w / 2)), std::fabs(at - (P->x + P->w / 2)));
  // The wall beam Y01-01B2 over the opening of Y1 carries the wall of 3F, whose moment the
  // stress model puts into it at that wall's axis: the part from the left wall's axis to it
  // holds the clear span, 0 and 85.25 kN・m over 4.25 m, a seismic shear of 20.06 kN, as its
  // moment diagram shows; the beam's record from before that split (0 and 264.21 over 4.95 m,
  // 53.38 kN) is not what it carries.
  bool beam = false;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"梁断面検定"))) {
    const std::string t = section_of(*p, "Y01-01B2", u8s(u8"必要本数 上"));
    if (t.empty()) continue;
    beam = true;
    EXPECT_NE(t.find("20.06"), std::string::npos) << t;
    EXPECT_EQ(t.find("53.38"), std::string::npos) << t;
  }
  EXPECT_TRUE(beam);
  // Those of sample A and 特殊荷重伏図.
  check_drawing_labels(pages, 8);
  check_axial_plan_values_within_frames(pages);
  check_rows_offered();
  check_sheets_own_forces(project_, pages);
  // By hand, the wall beam over the opening of Y1 (900 wide, 2000 high in a storey of 3000, in
  // the wall W1 of 180 without finish weight): its own weight is w = 0.18 x 24 x 1.0 = 4.32
  // kN/m over 0.9 m, so C = wL^2/12 = 0.29, Mo = wL^2/8 = 0.44 and Q = wL/2 = 1.94.
  check_load_pages_own_members(project_, pages, {{{"Y01-01B2", uniform_load(4.32, 0.9)}}, {}});
  check_foundation_girder_pages_own_members(project_, pages);
  // Its five foundation girders as those of the test building below (the same sections).
  check_ultimate_girders(project_, pages,
                         {{"Y1", "1F", "3D19", "335.2"}, {"Y2", "1F", "3D19", "335.2"}, {"X1", "1F", "3D19", "335.2"},
                          {"X2", "1F", "3D19", "335.2"}, {"X3", "1F", "3D19", "335.2"}});
  check_member_force_tables(project_, print_edition_three("sample_b"));
}

// Edits the six guideline records of the project's pile master (the 2001 guidelines, a record
// file of big-endian records behind a 32-byte header) in place, in host order.
bool edit_pile_master(const fs::path& file, const std::function<void(std::vector<PileMasterRecord>&)>& edit) {
  constexpr size_t kSet = sizeof(PileMasterRecord) * kPileGuidelines;
  std::string bytes = read_file(file);
  if (bytes.size() != 32 + kSet) return false;
  std::vector<PileMasterRecord> six(kPileGuidelines);
  std::memcpy(static_cast<void*>(six.data()), bytes.data() + 32, kSet);
  cnv_record(kAfKindFtpmas2, static_cast<int32_t>(kSet), 0, six.data());
  edit(six);
  cnv_record(kAfKindFtpmas2, static_cast<int32_t>(kSet), 0, six.data());
  std::memcpy(bytes.data() + 32, static_cast<const void*>(six.data()), kSet);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  return true;
}

// The pile type the pile master program gives a user who adds one: guideline 1, type block
// 1 a driven PHC pile (formula kind 1), entry 1 of 400 mm, in the master's gravitational units.
bool add_pile_type(const fs::path& file) {
  return edit_pile_master(file, [](std::vector<PileMasterRecord>& six) {
    PileTypeBlock& block = six[0].pile_types[0];
    block.pile_type_no = 1;
    std::snprintf(block.pile_type_name, sizeof block.pile_type_name, "PHC");
    PileMasterEntry& e = block.entries[0];
    std::snprintf(e.entry_name, sizeof e.entry_name, "PHC A");
    std::snprintf(e.entry_short_name, sizeof e.entry_short_name, "PHC-A");
    e.entry_pile_type_no = 1;
    e.num[0] = 40;      // effective prestress, kgf/cm2
    e.num[4] = 800;     // Fc, kgf/cm2
    e.num[41] = 400000; // Young's modulus, kgf/cm2
    const float coefficients[6] = {30, 1, 2, 5, 1, 2};
    std::copy(coefficients, coefficients + 6, e.num + 16);
    const float size[16] = {400, 65,    0, 0,  0,   0, 0, 0,
                            684, 99600, 0, 70, 140, 0, 0, 0};
    std::copy(size, size + 16, e.num + pile_size_item(1, 0));
  });
}

// A girder list of the given section, of a girder under a 150 slab, appended to the project's
// beam lists; its number.
int16_t add_beam_list(const fs::path& project, const char* name, int16_t width, int16_t depth) {
  std::vector<GlistRecord> beams = records<GlistRecord>(project / "GLIST.DAT");
  GlistRecord g{};
  std::snprintf(g.name, sizeof g.name, "%s", name);
  g.kind = 1;
  g.width = width;
  g.depth = depth;
  g.shape = 1;
  g.slab_thickness = 150;
  beams.push_back(g);
  write_all(project / "GLIST.DAT", beams);
  return static_cast<int16_t>(beams.size());
}

// Girders of one new beam list in place of the walls on the segments (x, y) of a level, as the
// input program's edit modes leave them.
void girders_for_walls(const fs::path& project, const std::vector<std::pair<int, int>>& segments, int level,
                       const char* name, int16_t width, int16_t depth) {
  const int16_t girder = add_beam_list(project, name, width, depth);
  const Rcnt grid = records<Rcnt>(project / "RCNT.DAT").at(0);
  std::vector<IdSeg> cells = records<IdSeg>(project / "IDSEG.DAT");
  std::vector<WSeg> segs = records<WSeg>(project / "W_SEG.DAT");
  for (const auto& [x, y] : segments) {
    IdSeg& g = cells.at(static_cast<size_t>((level * grid.cells_y + y) * grid.cells_x + x));
    WSeg& gs = segs.at(static_cast<size_t>(g.record));
    gs.wall_list = 0;
    gs.beam_list = girder;
    g.flags = (g.flags & ~segment_flag::wall) | segment_flag::beam;
  }
  write_all(project / "W_SEG.DAT", segs);
  write_all(project / "IDSEG.DAT", cells);
}

void girder_for_wall(const fs::path& project, int x, int y, int level, const char* name, int16_t width, int16_t depth) {
  girders_for_walls(project, {{x, y}}, level, name, width, depth);
}

void pile_list(const fs::path& project);

// Sample B with what the samples lack, entered on top as a user enters it: a girder in place of
// the wall on line X2 of the top storey, a cantilever beam at the roof corner X3/Y1, and a pile
// foundation: a pile list, a footing list, a foundation list of its own on every foundation
// column and a foundation-beam list on every foundation girder, with the beams' bar set.
void more_members(const fs::path& project) {
  const Rcnt grid = records<Rcnt>(project / "RCNT.DAT").at(0);
  // The girder: segment (3, 2) of the top level.
  girder_for_wall(project, 3, 2, grid.cell_levels - 1, "G1", 350, 700);
  const int16_t cantilever = add_beam_list(project, "CG1", 300, 500);
  std::vector<IdSeg> cells = records<IdSeg>(project / "IDSEG.DAT");
  auto cell = [&](int x, int y, int z) -> IdSeg& {
    return cells.at(static_cast<size_t>((z * grid.cells_y + y) * grid.cells_x + x));
  };
  const int top = grid.cell_levels - 1;
  // The cantilever beam: 1500 along +x from node (5, 1) of the top level.
  std::vector<PSeg> nodes = records<PSeg>(project / "P_SEG.DAT");
  IdSeg& n = cell(5, 1, top);
  CantileverBeamSlot& b = nodes.at(static_cast<size_t>(n.record)).cantilever[0];
  b.beam_list = cantilever;
  b.length = 1500;
  b.quadrant = 0;
  b.dx = 1500;
  n.flags |= node_flag::cantilever_beam | 0x10u;
  write_all(project / "P_SEG.DAT", nodes);
  write_all(project / "IDSEG.DAT", cells);
  pile_list(project);
  // The footing: a pile cap of 1.5 m square, 0.8 m deep at Df 1.2 m.
  FtftinRecord cap{};
  std::snprintf(cap.name, sizeof cap.name, "F1");
  cap.area_load = 10;
  cap.depth_df = 1.2f;
  cap.unit_weight = 20;
  cap.pressure_factor = 1;
  cap.bar_centre = 10;
  cap.cover = 0.07f;
  cap.length_x = cap.length_y = 1.5f;
  cap.depth = 0.8f;
  cap.concrete = cap.bar_master = 1;
  write_all(project / "FTFTIN.DAT", std::vector<FtftinRecord>{cap});
}

// The pile list P1 and its pile type, as a user enters them.
void pile_list(const fs::path& project) {
  ASSERT_TRUE(add_pile_type(project / "FTPMAS2.DAT"));
  // The pile list: PHC 400 of 10 m, capacities given (long 500 kN, short 1000 kN a pile).
  FtpilRecord pile{};
  std::snprintf(pile.name, sizeof pile.name, "P1");
  std::snprintf(pile.description, sizeof pile.description, "PHC 400");
  pile.guideline = 1;
  pile.type_no[0] = 1;
  pile.entry_no[0] = 1;
  pile.length = 10;
  pile.fixity = 1;  // heads fixed in the caps
  FtpilSizeRow& row = pile.rows[0][0];
  row.given_long = 500;
  row.given_short = 1000;
  row.spacing = 2.5f;
  row.edge = 1;
  row.diameter = row.tip_diameter = 400;
  row.modulus = 40000;
  row.area = 684;
  row.inertia = 99600;
  row.ground_modulus = 7000;
  row.kh = static_cast<float>(0.8 * 7000 * std::pow(40.0, -0.75));
  write_all(project / "FTPIL.DAT", std::vector<FtpilRecord>{pile});
}

// The foundation-girder list FB1 of one span between two load-concentration lists, its moments
// and pile-head moments taken whole, 0.5 m from the pile heads to the beam's axis.
void one_span_beam_list(const fs::path& project, int16_t first, int16_t second) {
  KmmRecord fb{};
  std::snprintf(fb.name, sizeof fb.name, "FB1");
  fb.spans = 1;
  fb.end_list[0] = first;
  fb.end_list[1] = second;
  fb.moment_factor[0] = fb.moment_factor[1] = fb.moment_factor[2] = 1;
  fb.head_factor[0] = fb.head_factor[1] = 1;
  fb.height = 0.5f;
  write_all(project / "KMM.DAT", std::vector<KmmRecord>{fb});
}

// One horizontal-resistance group of the first count foundation lists, taking force (kN) in X
// and in Y.
void one_horizontal_group(const fs::path& project, size_t count, float force) {
  std::vector<KstRecord> groups = records<KstRecord>(project / "KST.DAT");
  groups.resize(1);
  std::snprintf(groups[0].texts[0], kKstTextSize, "1-%zu", count);
  groups[0].values[0][0] = groups[0].values[0][1] = force;
  write_all(project / "KST.DAT", groups);
}

// The per-member settings: a foundation list of piles on every foundation column (the lists
// making one group that resists the horizontal force), the foundation-beam list on every foundation girder (its ends on the first two lists), and bar
// set 1 on every girder above.
void arrange_members(const fs::path& project) {
  std::vector<WlSqar> settings = records<WlSqar>(project / "WL_SQAR.DAT");
  std::vector<KslistRecord> lists;
  for (WlSqar& r : settings)
    for (int i = 0; i < std::clamp<int>(r.count, 0, kWlSqarItems); ++i) {
      WlSqarItem& it = r.item[i];
      if ((it.kind & sq_flag::column) && (it.kind & sq_flag::foundation)) {
        KslistRecord k{};
        std::snprintf(k.name, sizeof k.name, "K%zu", lists.size() + 1);
        k.centre_position = 9999999;
        k.pile_list = 1;
        k.footing_list = 1;
        k.footing_kind = 0;
        lists.push_back(k);
        it.footing = static_cast<int16_t>(lists.size());
      } else if (it.kind & sq_flag::foundation) {
        it.ground_beam = 1;
      } else if (!(it.kind & sq_flag::column)) {
        it.beam_bar = 1;
      }
    }
  write_all(project / "WL_SQAR.DAT", settings);
  write_all(project / "KSLIST.DAT", lists);
  // One horizontal-resistance group of every foundation list, taking a horizontal force of
  // 286 kN (a tenth of the weight on the foundation) in X and in Y.
  one_horizontal_group(project, lists.size(), 286);
  one_span_beam_list(project, 1, lists.size() > 1 ? 2 : 1);
}

TEST_F(SampleReports, GirdersCantileverBeamsAndPiles) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, more_members, arrange_members, "sample_c"});
  // The pile cap F1 has no bars: its torsion is checked for all that needs none. By hand for
  // K1 (B 150 cm, H 80, cover 7, a 10, d 73, jt 55.125): T = 20.16 kN・m = 205,570 kgf・cm;
  // the section's shorter side is its depth, so τmax = (2.6 / (150 / 80 + 0.45) + 3) T / (80^2
  // x 150) = 0.882 kgf/cm2 = 0.09 N/mm2 (K4, twice the torsion, 0.17); Qh
  // 23.83 kN: τh = 2,430 / (73 x 140 x 7/8) = 0.027 N/mm2; Qv 65.43 kN: τv = 6,672 / (150 x
  // 55.125) = 0.079 N/mm2; the core's perimeter 2 (130 + 53) = 366. The bar pitch, the bar's
  // area and the stirrups say 配筋なし (they printed 0.00 with every other value before).
  const std::vector<const PdfPage*> torsion = pages_titled(pages, u8s(u8"杭フーチング（ねじりの検討）"));
  ASSERT_FALSE(torsion.empty());
  EXPECT_TRUE(line_holds(*torsion[0], {u8s(u8"τmax"), "0.09", "0.09", "0.17"}));
  EXPECT_TRUE(line_holds(*torsion[0], {u8s(u8"τh"), "0.03", "0.03", "0.05"}));
  EXPECT_TRUE(line_holds(*torsion[0], {u8s(u8"τv"), "0.08", "0.08", "0.40"}));
  EXPECT_TRUE(line_holds(*torsion[0], {u8s(u8"Φ0"), "366.00"}));
  // One depth for both arms: dt = cover 0.07 + a 0.10 = 0.17 m, printed, so j = 7/8 (0.80 -
  // 0.17) = 0.551 and e = 0.80 / 2 - 0.07 = 0.33 are read off the page.
  EXPECT_TRUE(line_holds(*torsion[0], {"dt", "0.070 + 0.100 = 0.170"})) << torsion[0]->text;
  EXPECT_TRUE(line_holds(*torsion[0], {"7/8 (D - dt)", "0.551"}));
  EXPECT_TRUE(line_holds(*torsion[0], {u8s(u8"D/2 - かぶり"), "0.33"}));
  EXPECT_TRUE(line_holds(*torsion[0], {"S", u8s(u8"配筋なし"), u8s(u8"配筋なし")}));
  EXPECT_TRUE(line_holds(*torsion[0], {"a1", u8s(u8"配筋なし"), u8s(u8"配筋なし")}));
  Expected e;
  // Every item the samples left out for want of members prints now, but for the vertical
  // shear bars (no wall element of 2 m or less) and the end-of-run summary, which the input
  // program writes.
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"縦方向せん断筋"), u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  // By hand: the cantilever beam of 300 x 500 under a 150 slab weighs 0.3 x 0.35 x 24 = 2.52
  // kN/m, so over 1.5 m Mo = 2.52 x 1.5^2 / 2 = 2.835 and Qo = 3.78; the girder of 350 x 700
  // weighs 0.35 x 0.55 x 24 = 4.62 kN/m, so over 6 m C = 4.62 x 36 / 12 = 13.86, Mo = 20.79
  // and Q = 13.86. The pile master's 70 t and 140 t a pile, Fc 800 kgf/cm2 and prestress 40
  // kgf/cm2 are 686.5 kN, 1372.9 kN, 78.5 N/mm2 and 3.92 N/mm2. The foundation beam of line
  // Y1 (9 m) takes the pile-head moments of 24.21 kN・m at its two ends, so its seismic shear
  // is 2 x 24.21 / 9.0 = 5.38 kN; its seismic diagram has
  // 24.21 at X1 and at X3 in the frame's sense of end moments (the check's case-1 moments,
  // -24.21 and 24.21 in the beam's sense), through zero at mid-span.
  e.values = {{u8s(u8"片持梁 Mo, Qo"), {"2.84", "3.78"}},
              {u8s(u8"地中梁ﾓｰﾒﾝﾄ図(地震)"), {"(5.38)", "24.21"}},
              {u8s(u8"壁梁 Ｃ，Ｍｏ，Ｑｏ"), {"X02-01A4", "-13.86", "20.79", "13.86"}},
              {u8s(u8"代表データ"), {"PHC", "400.0", "686.5", "1372.9", "78.5", "3.92"}}};
  check_document(pages, frame_words(), e);
  // The plans of sample B, 杭伏図 and 基礎伏図.
  check_drawing_labels(pages, 10);
  // Girders over several spans beside the wall beam and its short part: every sheet its own.
  check_sheets_own_forces(project_, pages);
  // The load pages by hand: the wall beam as in sample B, the girder as above (4.62 kN/m over 6
  // m) and the cantilever beam at its root (2.52 kN/m over 1.5 m: Mo = wL^2/2, Qo = wL).
  check_load_pages_own_members(project_, pages,
                               {{{"Y01-01B2", uniform_load(4.32, 0.9)}, {"X02-01A4", uniform_load(4.62, 6.0)}},
                                {{"Y1", "RF", 2.52 * 1.5 * 1.5 / 2, 2.52 * 1.5}}});
  check_foundation_girder_pages_own_members(project_, pages);
  // By hand, every foundation girder (3-D19 top and bottom, d 114 cm, SD345 at 1.1 x 345):
  // Mu = 0.9 x 861 mm2 x 379.5 N/mm2 x 1140 mm = 335.2 kN・m.
  check_ultimate_girders(project_, pages,
                         {{"Y1", "1F", "3D19", "335.2"}, {"Y2", "1F", "3D19", "335.2"}, {"X1", "1F", "3D19", "335.2"},
                          {"X2", "1F", "3D19", "335.2"}, {"X3", "1F", "3D19", "335.2"}});
  // The foundation beam of line Y1 runs from X1 to X3: its values stand at its two ends and
  // its middle, not all at the frame's origin.
  const PdfPage* beam = nullptr;
  for (const PdfPage& p : pages)
    if (squeezed(p.text).find(squeezed(u8s(u8"地中梁ﾓｰﾒﾝﾄ図(長期)"))) != std::string::npos && p.word("[Y1") != nullptr)
      beam = &p;
  ASSERT_NE(beam, nullptr);
  const PdfWord* x1 = beam->word("X1");
  const PdfWord* x3 = beam->word("X3");
  ASSERT_TRUE(x1 != nullptr && x3 != nullptr);
  double left = 1e9, right = -1e9;
  for (const PdfWord& w : beam->words)
    if (is_two_decimal_value(w.text)) {
      left = std::min(left, w.x);
      right = std::max(right, w.x + w.w);
    }
  EXPECT_GT(right - left, 0.75 * (x3->x - x1->x));
  // Its seismic diagram: the pile-head moments at the two ends, of one sense as the frame
  // writes end moments, nothing at mid-span.
  const PdfPage* seismic = nullptr;
  for (const PdfPage& p : pages)
    if (squeezed(p.text).find(squeezed(u8s(u8"地中梁ﾓｰﾒﾝﾄ図(地震)"))) != std::string::npos && p.word("[Y1") != nullptr &&
        printed_page_number(p) != 0)
      seismic = &p;
  ASSERT_NE(seismic, nullptr);
  std::vector<const PdfWord*> ends;
  for (const PdfWord& w : seismic->words)
    if (w.text == "24.21") ends.push_back(&w);
  ASSERT_EQ(ends.size(), 2u);
  // One at each end: the left one below the beam by X1, the right one above it by X3.
  const double middle = (x1->x + x3->x) / 2;
  EXPECT_LT(std::min(ends[0]->x, ends[1]->x), middle);
  EXPECT_GT(std::max(ends[0]->x, ends[1]->x), middle);
  EXPECT_NE(std::min(ends[0]->y, ends[1]->y), std::max(ends[0]->y, ends[1]->y));
  EXPECT_EQ(seismic->word("-24.21"), nullptr);
  EXPECT_NE(seismic->word("0.00"), nullptr);
  // The pile counts by hand: each point carries N + W on its cap of 1.5 m square, W = (Df γ + q)
  // A = (1.2 x 20 + 10) x 2.25 = 76.5 kN, and one PHC 400 carries its given 500 kN in the long
  // term (1000 kN short), so the count is the least n with 500 n >= N + W: K3 with N = 330.51
  // kN carries 407.01 kN on one pile, K4 with N = 430.45 kN 506.95 kN on two (Ra = 1000 kN).
  const std::vector<SKihonRecord> kihon = table_of<SKihonRecord>(project_, "S_KIHON");
  ASSERT_FALSE(kihon.empty());
  for (const SKihonRecord& k : kihon) {
    SCOPED_TRACE(std::string(k.point_name, strnlen(k.point_name, sizeof k.point_name)));
    const double nw = k.n_long + 76.5;
    EXPECT_NEAR(k.weight[0], 76.5, 0.01);
    EXPECT_NEAR(k.design_long[0], nw, nw * 1e-5);
    const int n = static_cast<int>(std::ceil(nw / 500));
    EXPECT_EQ(k.pile_count[0], n) << "N + W = " << nw;
    EXPECT_NEAR(k.capacity[0][0], 500.0 * n, 0.01);
  }
  const std::vector<const PdfPage*> counts = pages_titled(pages, u8s(u8"杭本数算定"));
  ASSERT_FALSE(counts.empty());
  EXPECT_TRUE(line_holds(*counts[0], {"K3", "330.5", "407.0", "500.0"})) << counts[0]->text;
  EXPECT_TRUE(line_holds(*counts[0], {"K4", "430.4", "506.9", "1000.0"})) << counts[0]->text;
  // The foundation beam of Y1 runs 9 m between the pile caps under the walls of Y1, which
  // stand on it and carry it, but for the door of 1F, 0.9 m wide: there the girder Y01-01B1
  // spans free between the walls' faces. By hand, its own weight 0.45 x (1.2 - 0.15) x 24 =
  // 11.34 kN/m gives C = wL^2/12 = 0.77, Mo = wL^2/8 = 1.15 and Q = wL/2 = 5.10 over the 0.9 m,
  // and the floor beside it C 0.28 and 0.34, Mo 0.47, Q 1.76 and 2.43: C 1.05 and 1.11, Mo 1.62,
  // Q 6.87 and 7.53 in all, its load record. Fixed at the walls (the list's end factors 1), it
  // takes them as its long-term forces, MLg 1.05 / -0.57 (Mo less the left end's C) / 1.11
  // and QLg -6.87 / 7.53, beside the pile heads' seismic moments: ratios, not －－, and the
  // beam is not named as not checked.
  std::string door;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"地中梁断面算定")))
    if (p->text.find("Y01-01B1") != std::string::npos) door = squeezed(p->text);
  ASSERT_FALSE(door.empty());
  for (const char* line : {"1.05|-0.57|1.11", "-6.87||7.53", "-23.1625.26|-0.57-0.57|25.32"})
    EXPECT_NE(door.find(line), std::string::npos) << line << "\n" << door;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"断面検定を行っていない地中梁")))
    EXPECT_EQ(p->text.find(u8s(u8"自重・床の荷重による応力を求めていない")), std::string::npos) << p->text;
  check_member_force_tables(project_, print_edition_three("sample_c"));
}


// Sample C with a seismic axial force of +-500 kN in X entered on the list K3 (a column at a
// frame's end under a large overturning moment), none in Y: its one PHC pile is pulled in the
// second case.
void arrange_pulled_pile(const fs::path& project) {
  arrange_members(project);
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  ASSERT_GT(lists.size(), 2u);
  lists[2].seismic_x[0] = 500;
  lists[2].seismic_x[1] = -500;
  write_all(project / "KSLIST.DAT", lists);
}

TEST_F(SampleReports, PulledPileIsNotCheckedForPullOut) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, more_members, arrange_pulled_pile, "sample_c_pulled"});
  // By hand: K3 carries N + W = 330.51 + 76.5 = 407.01 kN on one PHC 400 (500 kN long-term),
  // 407.01 + 500 = 907.01 kN at most in the short term (1000 kN): still one pile. In the
  // second case its pile carries 407.01 - 500 = -92.99 kN: it is pulled, and nothing works out
  // its pull-out resistance.
  const std::vector<SKihonRecord> kihon = table_of<SKihonRecord>(project_, "S_KIHON");
  const SKihonRecord* k3 = nullptr;
  for (const SKihonRecord& k : kihon)
    if (std::string(k.point_name, strnlen(k.point_name, sizeof k.point_name)) == "K3") k3 = &k;
  ASSERT_NE(k3, nullptr);
  EXPECT_NEAR(k3->design_long[0], 407.01, 0.01);
  EXPECT_FLOAT_EQ(k3->dx[0], 500);
  EXPECT_FLOAT_EQ(k3->dx[1], -500);
  EXPECT_EQ(k3->pile_count[0], 1);
  const std::vector<KPsanRecord> sections = table_of<KPsanRecord>(project_, "K_PSAN");
  const KPsanRecord* pulled = nullptr;
  for (const KPsanRecord& r : sections) {
    const std::string name(r.point_name, strnlen(r.point_name, sizeof r.point_name));
    SCOPED_TRACE(name);
    const bool marked = std::find(std::begin(r.ng_codes), std::end(r.ng_codes), 14) != std::end(r.ng_codes);
    // Only the pile in tension is marked; every other point keeps its compression.
    EXPECT_EQ(marked, name == "K3");
    if (name == "K3") pulled = &r;
  }
  ASSERT_NE(pulled, nullptr);
  EXPECT_NEAR(pulled->n_min[0][0], -92.99, 0.01);
  EXPECT_NEAR(pulled->n_min[1][0], 407.01, 0.01);
  // The run log names the point once, as a note, not as a check passed.
  const std::string log = plat::cp932_to_utf8(get("c/ODRIX4/ZELVO.LOG"));
  char line[96];
  std::snprintf(line, sizeof line, "Y[%3d] X[%3d] ", pulled->y_index, pulled->x_index);
  const std::string note = line + u8s(u8"算定 ( -- ) 引抜き未検討（杭に引張軸力）");
  EXPECT_NE(log.find(note), std::string::npos) << log;
  EXPECT_EQ(log.find(u8s(u8"引抜き未検討")), log.rfind(u8s(u8"引抜き未検討"))) << log;
  // The section page of K3 says its pull-out was not checked; every other point, checked and
  // short of nothing, says OK, and K3 does not.
  const std::vector<const PdfPage*> section_pages = pages_titled(pages, u8s(u8"杭の断面算定"));
  ASSERT_FALSE(section_pages.empty());
  int marks = 0;
  size_t oks = 0;
  for (const PdfPage* p : section_pages) {
    const std::string text = squeezed(p->text);
    const size_t found = text.find(squeezed(u8s(u8"引抜き未検討")));
    if (found != std::string::npos) {
      ++marks;
      EXPECT_NE(p->word("K3"), nullptr) << p->text;
    }
    for (size_t at = text.find("OK"); at != std::string::npos; at = text.find("OK", at + 2)) ++oks;
  }
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(oks, sections.size() - 1);
}

// ---- The wall-type rules ------------------------------------------------------------------------
// Sample A (two storeys, route 1, 階高による壁厚の検討 しない) broken three ways, as its user
// would through the list and storey screens: its wall list W1 made 120 mm; its 1F made 5.0 m
// high (the height and the distance between supports); and that 5.0 m storey with the setting
// する, which leaves every 180 mm wall of 1F out of the bearing walls (5000 / 22 = 227 mm).

void walls_of(const fs::path& project, int16_t thickness) {
  std::vector<WlistRecord> lists = records<WlistRecord>(project / "WLIST.DAT");
  for (WlistRecord& w : lists)
    if (w.name[0] != 0 && w.kind == 1) w.thickness = thickness;
  write_all(project / "WLIST.DAT", lists);
}

void storey_height(const fs::path& project, const char* storey, int32_t height) {
  // The names stand padded with blanks to their field.
  auto named = [&](const char* name, size_t n) {
    std::string s(name, strnlen(name, n));
    s.erase(s.find_last_not_of(' ') + 1);
    return s == storey;
  };
  std::vector<Wkai> rows = records<Wkai>(project / "WKAI.DAT");
  for (Wkai& r : rows)
    if (named(r.storey_name, sizeof r.storey_name)) r.storey_height = r.support_distance = height;
  write_all(project / "WKAI.DAT", rows);
  std::vector<Wekst> out = records<Wekst>(project / "WEKST.DAT");
  for (Wekst& r : out)
    if (named(r.storey_name, sizeof r.storey_name)) r.storey_height = height;
  write_all(project / "WEKST.DAT", out);
}

void by_storey_height(const fs::path& project) {
  std::vector<JisK> j = records<JisK>(project / "JIS_K.DAT");
  ASSERT_EQ(j.size(), 1u);
  j[0].byte71 = 1;
  write_all(project / "JIS_K.DAT", j);
}

class WallRules : public SampleReports {
 protected:
  // The calculation's own records of the wall quantity (from the top) and the warning record.
  std::vector<Kw2iaw> quantities() { return table_of<Kw2iaw>(project_, "KW_2IAW"); }
  KwWarn warnings() {
    const std::vector<KwWarn> w = table_of<KwWarn>(project_, "KW_WARN");
    return w.empty() ? KwWarn{} : w[0];
  }
};

// 120 mm walls: both storeys of two need 150 mm, so each fails in both directions, counted in
// the wall quantity's NGs, though the wall quantity itself passes.
TEST_F(WallRules, WallsOf120mmFailTheMinimumThicknessOfEachStorey) {
  finish({"sample_a", 5900, 1, [](const fs::path& p) { walls_of(p, 120); }, {}});
  const std::vector<Kw2iaw> q = quantities();
  ASSERT_EQ(q.size(), 2u);
  for (const Kw2iaw& level : q) {
    EXPECT_EQ(level.checks & (iaw_check::thin_x | iaw_check::thin_y), iaw_check::thin_x | iaw_check::thin_y) << level.name;
    EXPECT_EQ(level.checks & (iaw_check::quantity_x | iaw_check::quantity_y), iaw_check::quantity_x | iaw_check::quantity_y);
  }
  const KwWarn w = warnings();
  EXPECT_EQ(w.flag[22], 1);
  EXPECT_EQ(w.value[22], 2.0f);
  EXPECT_EQ(w.value[23], 2.0f);
}

// A 5.0 m storey is over the 3.5 m of the notice: one storey counted. Its 180 mm walls pass
// the 150 mm of the storey, the storey drift standing for the height ratio.
TEST_F(WallRules, AStoreyOf5mIsCountedOverTheHeightLimit) {
  finish({"sample_a", 7900, 1, [](const fs::path& p) { storey_height(p, "1F", 5000); }, {}});
  const KwWarn w = warnings();
  EXPECT_EQ(w.flag[8], 1);
  EXPECT_EQ(w.value[8], 1.0f);
  for (const Kw2iaw& level : quantities()) EXPECT_EQ(level.checks & (iaw_check::thin_x | iaw_check::thin_y), 0) << level.name;
}

// With the setting on, 1F of 5.0 m keeps no bearing wall: its walls fail h/22, the storey has
// no wall to carry its shear in either direction, and its drift has no angle at all.
TEST_F(WallRules, AStoreyLeftWithoutBearingWallsFailsInBothDirections) {
  finish({"sample_a", 7900, 1, [](const fs::path& p) {
            storey_height(p, "1F", 5000);
            by_storey_height(p);
          },
          {}});
  const std::vector<Kw2iaw> q = quantities();
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1].quantity[0], 0.0f);
  EXPECT_EQ(q[1].checks & (iaw_check::thin_x | iaw_check::thin_y), iaw_check::thin_x | iaw_check::thin_y);
  EXPECT_EQ(q[0].checks & (iaw_check::thin_x | iaw_check::thin_y), 0);  // 2F: 180 >= 150 and 3000 / 22
  const KwWarn w = warnings();
  EXPECT_EQ(w.flag[26], 1);
  for (int slot : {27, 28}) {
    EXPECT_EQ(w.flag[slot], 1) << slot;
    EXPECT_EQ(w.value[slot], 1.0f) << slot;
  }
  const std::vector<KwGou> zones = table_of<KwGou>(project_, "KW_GOU");
  ASSERT_EQ(zones.size(), 2u);
  EXPECT_EQ(zones[1].r[0], 0);
  EXPECT_EQ(zones[1].r[1], 0);
}

// ---- Storeys and members of every shape --------------------------------------------------------
// Sample A (two storeys, two spans X1 - X2 - X3 of 4 and 5 m, one span Y1 - Y2) changed as its
// user would: the four X walls of 2F taken out, a girder G1 300 x 600 in their place so that
// the roof keeps its edges.
void no_x_walls_on_2f(const fs::path& project) {
  const int top = records<Rcnt>(project / "RCNT.DAT").at(0).cell_levels - 1;
  girders_for_walls(project, {{2, 1}, {4, 1}, {2, 3}, {4, 3}}, top, "G1", 300, 600);
}

// 2F keeps its three Y walls (x = 0, 4 and 9 m, equal): their centre is 13 / 3 = 4.333 m, and
// with the centre of mass at 4.431 m e = 9.8 cm, KR = K (4.333² + 0.333² + 4.667²), r_e =
// √(40.67 / 3) = 368 cm and Re = 0.027. X has no wall on 2F: no centre across it, no radius,
// no ratio, and it fails, as its drift does; its lines are not corrected.
TEST_F(SampleReports, AStoreyWithWallsOneWayKeepsTheCentreOfItsWalls) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, no_x_walls_on_2f, {}, "sample_a_no_x_2f"});
  const std::vector<KwHen> hen = table_of<KwHen>(project_, "KW_HEN");
  const KwHen* second = nullptr;
  for (const KwHen& h : hen) {
    std::string name(h.NAME, strnlen(h.NAME, sizeof h.NAME));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name == "2F") second = &h;
  }
  ASSERT_NE(second, nullptr);
  EXPECT_NEAR(second->R[0], 13.0 / 3, 0.001);
  EXPECT_EQ(second->K[0], 0.0f);
  EXPECT_GT(second->K[1], 0.0f);
  const double e = second->G[0] - 13.0 / 3, kr = (13.0 / 3) * (13.0 / 3) + (1.0 / 3) * (1.0 / 3) + (14.0 / 3) * (14.0 / 3);
  EXPECT_NEAR(second->rad[1], std::sqrt(kr / 3) * 100, 0.05);
  EXPECT_NEAR(second->Re[1], std::fabs(e) * 100 / (std::sqrt(kr / 3) * 100), 1e-4);
  EXPECT_NEAR(second->Re[1], 0.027, 0.001);
  EXPECT_EQ(second->re_ng[1], 0);
  EXPECT_EQ(second->re_ng[0], 1);
  const std::vector<const PdfPage*> page = pages_titled(pages, u8s(u8"偏心率"));
  ASSERT_FALSE(page.empty());
  EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const PdfPage* p) {
    return line_holds(*p, {"X", "2F", u8s(u8"剛性なし"), u8s(u8"ＮＧ")});
  }));
  EXPECT_TRUE(std::any_of(page.begin(), page.end(), [](const PdfPage* p) { return line_holds(*p, {"Y", "2F", "4.333", "0.027", u8s(u8"ＯＫ")}); }));
  const std::vector<const PdfPage*> torsion = pages_titled(pages, u8s(u8"ねじれ補正"));
  ASSERT_FALSE(torsion.empty());
  EXPECT_TRUE(std::any_of(torsion.begin(), torsion.end(), [](const PdfPage* p) { return line_holds(*p, {u8s(u8"剛性なし"), "2F X"}); }));
}

// Sample A with the 1F walls of line Y1 taken out (a girder G1 over both spans, X1 - X3) and
// the 2F wall of Y1 on the span X2 - X3 taken out (a girder at the roof): the girder of 2F
// carries the wall of X1 - X2 on its first span, and the stress model splits it at that wall,
// its faces in different parts. Every beam sheet prints the forces of its own parts.
void girder_under_one_wall(const fs::path& project) {
  const int top = records<Rcnt>(project / "RCNT.DAT").at(0).cell_levels - 1;
  girders_for_walls(project, {{2, 1}, {4, 1}}, top - 1, "G1", 300, 600);
  girders_for_walls(project, {{4, 1}}, top, "G2", 300, 600);
}

TEST_F(SampleReports, AGirderSplitUnderAWallPrintsItsOwnPartsAtFacesAndCentre) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, girder_under_one_wall, {}, "sample_a_split_girder"});
  int split = 0;
  check_sheets_own_forces(project_, pages, &split);
  EXPECT_GT(split, 0);
}

// Sample C with a pile-count list on every foundation list whose piles are designed and
// resist in X only (99 piles, 99 in X, 0 in Y), as the README building with its count list
// of 0 in Y: the group's 286 kN in Y goes to no pile.
void arrange_lost_y_force(const fs::path& project) {
  arrange_members(project);
  FtpindRecord count{};
  count.pile_count = kFtpindDesign;
  count.horizontal[0] = kFtpindDesign;
  count.horizontal[1] = 0;
  write_all(project / "FTPIND.DAT", std::vector<FtpindRecord>{count});
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  for (KslistRecord& k : lists) k.pile_count_list = 1;
  write_all(project / "KSLIST.DAT", lists);
}

// Sample A's concrete Fc18 turned Fc24 as an engineer does it, on the screens: マスター, then
// ｺﾝｸﾘｰﾄ材料, the material opened, Fc typed 24, the form ended with a right click and the project
// saved. The material takes the values of Fc 24 by the rule the standard master is written
// with, worked by hand: E = 33500 × (23 / 24)² × (24 / 60)^(1/3) = 22669 N/mm², G = E / 2.4 =
// 9445, fc = 24 / 3 = 8.00 and 16.00, fs = 0.49 + 24 / 100 = 0.73 (below 24 / 30 = 0.80) and
// 1.095, bond 0.9 + 2 × 24 / 75 = 1.54 (top bars) and 1.35 + 24 / 25 = 2.31, short-term 2.31
// and 3.465. The report prints them, and the checks use them: each wall's allowable shear
// force holds fs 0.73 where it held 0.60, and the storey drift G.
TEST_F(SampleReports, ConcreteTypedOnTheScreensReachesEveryCheck) {
  const auto typed = [this](const fs::path& project) {
    EXPECT_EQ(run(root_ + "/c/ODRIX4/ODRIX4", "",
                  u8s(u8"timeout 60000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n"
                      u8"window \"Menu Window\"\nclick 50 224\nclick 150 16\nwindow \"List Select\"\ndblclick 140 15\n"
                      u8"window \"Input Window\"\nkey Enter\ntype 24\nkey Enter\nclick 4 4 right\n"
                      u8"window \"Menu Window\"\nkey Escape\nexpect-message 保存しますか？\nanswer Yes\n"),
                  "odrix"),
              0)
        << get("odrix.out");
    const std::vector<Mconc> masters = records<Mconc>(project / "MCONC.DAT");
    ASSERT_FALSE(masters.empty());
    EXPECT_FLOAT_EQ(masters[0].strength, 2400.0f);
    EXPECT_NEAR(masters[0].young, 2266.89, 0.01);
    EXPECT_NEAR(masters[0].shear_long, 73.0, 0.001);
  };
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, typed, {}, "sample_a_fc24"});
  const std::vector<const PdfPage*> concrete = pages_titled(pages, u8s(u8"使用コンクリートの許容応力度"));
  ASSERT_FALSE(concrete.empty());
  EXPECT_TRUE(line_holds(*concrete[0], {u8s(u8"普通コンクリート"), "24.0", "22.669", "9.445", "8.00", "0.730", "1.54", "2.31",
                                        "16.00", "1.095"}))
      << concrete[0]->text;
  EXPECT_FALSE(titled_holds(pages, u8s(u8"使用コンクリートの許容応力度"), "20.596"));
  // Wall Y01-01A2's allowable shear forces: with Fc18's fs 0.600 / 0.900 they were 793.15 long
  // and 1568.86 short, r t j = 793.15 / 0.600 = 1321.9 (its bars' part, 1568.86 - 0.900 ×
  // 1321.9 = 379.1, as it was); with fs 0.730 / 1.095: 0.730 × 1321.9 = 965.0 and
  // 1.095 × 1321.9 + 379.1 = 1826.6.
  const std::vector<const PdfPage*> walls = pages_titled(pages, u8s(u8"壁断面検定"));
  const auto sheet = std::find_if(walls.begin(), walls.end(), [](const PdfPage* p) {
    return p->text.find("Y01-01A2") != std::string::npos;
  });
  ASSERT_NE(sheet, walls.end());
  const std::string own = section_of(**sheet, "Y01-01A2", u8s(u8"部材名"));
  EXPECT_NE(own.find("965.00"), std::string::npos) << own;
  EXPECT_NE(own.find("1826.64"), std::string::npos) << own;
  EXPECT_EQ(own.find("793.15"), std::string::npos) << own;
  // The data check finds the material as its rule has it.
  EXPECT_FALSE(titled_holds(pages, u8s(u8"データチェック"), u8s(u8"コンクリート材料マスタの値が")));
}

TEST_F(SampleReports, GroupForceOnNoPileIsNg) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, more_members, arrange_lost_y_force, "sample_c_lost_y", false, true});
  // No pile of the group resists Y: 286 kN of the design force is resisted by nothing. Every
  // point says so on its section page and in the run log, none says OK; X is checked as
  // before, and the torsion of no pile force in Y is not checked.
  const std::vector<KPsanRecord> sections = table_of<KPsanRecord>(project_, "K_PSAN");
  ASSERT_FALSE(sections.empty());
  for (const KPsanRecord& r : sections) {
    EXPECT_EQ(r.h_count[1][0], 0);
    EXPECT_GT(r.h_count[0][0], 0);
    EXPECT_EQ(r.verdict, -1);
    EXPECT_NE(std::find(std::begin(r.ng_codes), std::end(r.ng_codes), 18), std::end(r.ng_codes));
  }
  const std::string log = plat::cp932_to_utf8(get("c/ODRIX4/ZELVO.LOG"));
  size_t lines = 0;
  const std::string named = u8s(u8"算定 ( NG ) 水平力Ｙ 286.00kN（群 1）を負担する杭なし");
  for (size_t at = log.find(named); at != std::string::npos; at = log.find(named, at + 1)) ++lines;
  EXPECT_EQ(lines, sections.size()) << log;
  const std::vector<const PdfPage*> section_pages = pages_titled(pages, u8s(u8"杭の断面算定"));
  ASSERT_FALSE(section_pages.empty());
  size_t marks = 0;
  for (const PdfPage* p : section_pages) {
    const std::string text = squeezed(p->text);
    const std::string note = squeezed(u8s(u8"Ｙ水平力286.0kN負担杭なしNG"));
    for (size_t at = text.find(note); at != std::string::npos; at = text.find(note, at + 1)) ++marks;
    EXPECT_EQ(text.find("OK"), std::string::npos) << p->text;
  }
  EXPECT_EQ(marks, sections.size());
  // The summary counts the foundation chapter's NGs, these among them, in its row 基礎, and
  // ＮＧ計 holds them; the basement design did not run, and its row says so.
  const std::vector<int> foundations = summary_row(pages, u8s(u8"基礎"));
  ASSERT_EQ(foundations.size(), 1u);
  EXPECT_EQ(static_cast<size_t>(foundations[0]), ng_marks(pages, foundation_titles()));
  EXPECT_EQ(static_cast<size_t>(foundations[0]), sections.size());  // its only NGs
  EXPECT_EQ(summary_ng_total(pages), summary_ng_sum(pages));
  EXPECT_FALSE(summary_row_done(pages, u8s(u8"地下室の設計")));
  const std::vector<const PdfPage*> torsion = pages_titled(pages, u8s(u8"杭フーチング（ねじりの検討）"));
  ASSERT_FALSE(torsion.empty());
  EXPECT_TRUE(line_holds(*torsion[0], {u8s(u8"τmax"), u8s(u8"未検討")})) << torsion[0]->text;
}

// ---- The pile test building -----------------------------------------------------------------
// Sample C (sample B with its pile foundation) on cast-in-place piles of 0.3 m, Fc 160 kgf/cm2,
// 10 m long, capacities given (600 kN long-term, 1200 kN short a pile), main bars D16 of SD345
// 50 mm in, and the last foundation list on a pile list of its own that no horizontal group
// names.

// Block 5 of guideline 1 made a cast-in-place pile type (formula kind 5): entry 1 of 0.3 m,
// Fc 160 kgf/cm2, in the master's gravitational units.
bool add_cast_pile_type(const fs::path& file) {
  return edit_pile_master(file, [](std::vector<PileMasterRecord>& six) {
    PileTypeBlock& block = six[0].pile_types[4];
    block.pile_type_no = 5;
    std::snprintf(block.pile_type_name, sizeof block.pile_type_name, "CAST");
    PileMasterEntry& e = block.entries[0];
    std::snprintf(e.entry_name, sizeof e.entry_name, "CAST A");
    std::snprintf(e.entry_short_name, sizeof e.entry_short_name, "CAST-A");
    e.entry_pile_type_no = 5;
    e.num[4] = 160;  // Fc, kgf/cm2
    e.num[pile_size_item(1, 0)] = 0.3f;
  });
}

void cast_piles(const fs::path& project) {
  more_members(project);
  ASSERT_TRUE(add_cast_pile_type(project / "FTPMAS2.DAT"));
  FtpilRecord pile{};
  std::snprintf(pile.name, sizeof pile.name, "P1");
  std::snprintf(pile.description, sizeof pile.description, "CAST 300");
  pile.guideline = 1;
  pile.type_no[0] = 5;
  pile.entry_no[0] = 1;
  pile.length = 10;
  pile.fixity = 1;
  pile.bar_grade = 2;  // SD345
  pile.bar_cover = 50;
  pile.min_bar_pct = 0.4f;
  FtpilSizeRow& row = pile.rows[0][0];
  row.given_long = 600;
  row.given_short = 1200;
  row.spacing = 2.5f;
  row.edge = 1;
  row.diameter = row.tip_diameter = 0.3f;
  row.modulus = 21000;
  row.area = 707;
  row.inertia = 39760;
  row.ground_modulus = 7000;
  row.kh = static_cast<float>(0.8 * 7000 * std::pow(30.0, -0.75));
  row.bar_size_head = row.bar_size_middle = 16;
  FtpilRecord own = pile;
  std::snprintf(own.name, sizeof own.name, "P2");
  write_all(project / "FTPIL.DAT", std::vector<FtpilRecord>{pile, own});
}

// Every foundation column on P1 but the last, on P2; the one horizontal group names pile
// list 1 alone.
void arrange_cast_piles(const fs::path& project) {
  arrange_members(project);
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  ASSERT_GT(lists.size(), 1u);
  lists.back().pile_list = 2;
  write_all(project / "KSLIST.DAT", lists);
  std::vector<KstRecord> groups = records<KstRecord>(project / "KST.DAT");
  std::snprintf(groups[0].texts[0], kKstTextSize, "1");
  write_all(project / "KST.DAT", groups);
}

TEST_F(SampleReports, PileTestBuilding) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, cast_piles, arrange_cast_piles, "sample_piles"});
  // By hand: K4 carries N + W = 430.45 + 76.5 = 506.95 kN on one pile (600 kN a pile). Its
  // section of 0.3 m with fc_L = 160 / 4 = 40 kgf/cm2 carries at most, with 4 % of bars,
  // (1 + 15 x 0.04) pi 40 x 15^2 = 45,239 kgf = 443.6 kN in the long term: over capacity. It
  // gets the bars of 4.1 %, 0.041 pi 15^2 = 28.98 cm2, 15 D16 (1.99 cm2) on the ring of
  // 30 - 2 x 5 = 20 cm, 200 pi / 15 = 41.9 mm apart, and is NG in bending.
  const std::vector<KPsanRecord> sections = table_of<KPsanRecord>(project_, "K_PSAN");
  ASSERT_FALSE(sections.empty());
  const KPsanRecord* k4 = nullptr;
  for (const KPsanRecord& r : sections)
    if (std::string(r.point_name, strnlen(r.point_name, sizeof r.point_name)) == "K4") k4 = &r;
  ASSERT_NE(k4, nullptr);
  EXPECT_EQ(k4->pile_count[0], 1);
  EXPECT_EQ(k4->bar_count[0], 15);
  EXPECT_NEAR(k4->bar_spacing[0], 41.89, 0.01);
  EXPECT_NE(std::find(std::begin(k4->ng_codes), std::end(k4->ng_codes), 11), std::end(k4->ng_codes));
  EXPECT_EQ(k4->verdict, -1);
  // The last point is in no horizontal group: its piles carry no horizontal force (not the
  // 100 t its stiffness was found with), and the section page says it was not checked.
  const std::vector<FtsSuiRecord> sui = table_of<FtsSuiRecord>(project_, "FTS_SUI");
  ASSERT_FALSE(sui.empty());
  int outside = 0;
  for (const FtsSuiRecord& f : sui)
    if (f.sui_no == 0) {
      ++outside;
      EXPECT_EQ(f.q_pile[0][0], 0);
      EXPECT_EQ(f.q_pile[1][0], 0);
    }
  EXPECT_EQ(outside, 1);
  bool bending = false, unchecked = false;
  for (const PdfPage& p : pages) {
    bending = bending || squeezed(p.text).find(squeezed(u8s(u8"曲げ不足"))) != std::string::npos;
    unchecked = unchecked || squeezed(p.text).find(squeezed(u8s(u8"水平力未検討"))) != std::string::npos;
  }
  EXPECT_TRUE(bending);
  EXPECT_TRUE(unchecked);
}

// The pile test building with the last foundation list's pile list P2 on a master entry that
// names no pile kind (block 6 of guideline 1 emptied of its kind), the capacities typed in its
// row (600 / 1200 kN) as a new user leaves them.
void kindless_piles(const fs::path& project) {
  cast_piles(project);
  ASSERT_TRUE(edit_pile_master(project / "FTPMAS2.DAT", [](std::vector<PileMasterRecord>& six) {
    PileTypeBlock& block = six[0].pile_types[5];
    block.pile_type_no = 0;
    block.entries[0].num[pile_size_item(1, 0)] = 0.3f;
  }));
  std::vector<FtpilRecord> lists = records<FtpilRecord>(project / "FTPIL.DAT");
  ASSERT_EQ(lists.size(), 2u);
  lists[1].type_no[0] = 6;
  write_all(project / "FTPIL.DAT", lists);
}

TEST_F(SampleReports, PileWithoutCapacityIsNg) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, kindless_piles, arrange_cast_piles, "sample_piles_kindless"});
  // The point on P2 has no capacity: no kind, no formula, the typed capacities stand only with
  // a kind's reductions. Its N + W is carried by nothing: 杭本数算定 says NG for both ratios
  // (not 0.00), the section page says so, the run log and the error list name the list.
  const std::vector<SKihonRecord> kihon = table_of<SKihonRecord>(project_, "S_KIHON");
  const SKihonRecord* none = nullptr;
  for (const SKihonRecord& k : kihon)
    if (k.capacity[0][0] == 0) {
      EXPECT_EQ(none, nullptr) << "one point only";
      none = &k;
    }
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->formula_kind[0], 0);
  const std::string name(none->point_name, strnlen(none->point_name, sizeof none->point_name));
  const std::vector<const PdfPage*> counts = pages_titled(pages, u8s(u8"杭本数算定"));
  ASSERT_FALSE(counts.empty());
  EXPECT_TRUE(line_holds(*counts[0], {name, "0.0", "NG", "0.0", "NG"})) << counts[0]->text;
  // With no pile of a size the horizontal step has nothing to share out to it, and the section
  // design nothing to check: no section page shows the point as checked.
  for (const PdfPage* p : pages_titled(pages, u8s(u8"杭の断面算定"))) EXPECT_EQ(p->word(name), nullptr) << p->text;
  const std::string log = plat::cp932_to_utf8(get("c/ODRIX4/ZELVO.LOG"));
  EXPECT_NE(log.find(u8s(u8"杭リスト[  2] 杭種[1] ( NG ) 支持力なし：杭マスターの指定に杭種がない")), std::string::npos) << log;
  std::string errors;
  for (const auto& f : fs::directory_iterator(project_)) {
    std::string upper = f.path().filename().string();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper == "CERR.DAT") errors = plat::cp932_to_utf8(get("c/ODRIX4DATA/zd001/" + f.path().filename().string()));
  }
  EXPECT_NE(errors.find(u8s(u8"4102 杭の支持力が求まりません（杭マスターの杭種・杭径の値がありません）\t杭リスト[2] 杭種[1] 杭マスター番号[1]")),
            std::string::npos)
      << errors;
  EXPECT_EQ(errors.find("20003"), std::string::npos);
}

// Sample C with the load-concentration list K3 placed on two pile caps, its own and K4's: K4
// is placed on nothing.
void arrange_shared_list(const fs::path& project) {
  arrange_members(project);
  std::vector<WlSqar> settings = records<WlSqar>(project / "WL_SQAR.DAT");
  for (WlSqar& r : settings)
    for (int i = 0; i < std::clamp<int>(r.count, 0, kWlSqarItems); ++i)
      if (r.item[i].footing == 4) r.item[i].footing = 3;
  write_all(project / "WL_SQAR.DAT", settings);
}

TEST_F(SampleReports, AListOnTwoPileCapsIsOnePointCarryingItsLoadOnce) {
  const std::vector<PdfPage> pages = print({"sample_b", 9000, 3, more_members, arrange_shared_list, "sample_shared"});
  // K3 gathers both columns, 330.51 + 430.45 = 760.96 kN (their loads as sample C's K3 and K4
  // carry them alone), and is one point: N + W = 760.96 + 76.5 = 837.46 kN on two piles of
  // 500 kN. A point under each of its two members carried the whole 760.96 kN twice.
  const std::vector<KslistRecord> lists = table_of<KslistRecord>(project_, "KSLIST");
  ASSERT_GE(lists.size(), 4u);
  EXPECT_NEAR(lists[2].n_long_sum, 330.51 + 430.45, 0.02);
  const std::vector<SKihonRecord> kihon = table_of<SKihonRecord>(project_, "S_KIHON");
  double points = 0, placed = 0;
  int k3 = 0;
  for (const SKihonRecord& k : kihon) {
    const std::string name(k.point_name, strnlen(k.point_name, sizeof k.point_name));
    EXPECT_NE(name, "K4");
    k3 += name == "K3";
    points += k.n_long;
  }
  EXPECT_EQ(k3, 1);
  for (size_t i = 0; i < lists.size(); ++i)
    if (i != 3) placed += lists[i].n_long_sum;
  // Every point's N added up is the load the lists gather, each list once.
  EXPECT_NEAR(points, placed, 0.05);
  const std::vector<const PdfPage*> counts = pages_titled(pages, u8s(u8"杭本数算定"));
  ASSERT_FALSE(counts.empty());
  int rows = 0;
  for (const PdfPage* p : counts) {
    std::istringstream lines(p->text);
    for (std::string line; std::getline(lines, line);) rows += line.find("K3") != std::string::npos;
  }
  EXPECT_EQ(rows, 1);
  EXPECT_TRUE(line_holds(*counts[0], {"K3", "761.0", "837.5", "1000.0"})) << counts[0]->text;
}

// ---- Sample A on each kind of foundation ----------------------------------------------------
// Sample A (walls of 180 on foundation girders, X1-X2 4 m, X2-X3 5 m, Y1-Y2 6 m) with the
// foundation input a user enters on top of it. The figures are checked by hand from the
// footing sizes and the loads the run gathered (N of each list, N of each load point).

// A footing list of Df 0.8 m, soil and footing 20 kN/m3 and 10 kN/m2 on top, its bars 100 mm
// from the underside (a = 10 cm), Fc21 and SD345.
FtftinRecord footing_list(const char* name, float lx, float ly, float depth, float projection) {
  FtftinRecord f{};
  std::snprintf(f.name, sizeof f.name, "%s", name);
  f.area_load = 10;
  f.depth_df = 0.8f;
  f.unit_weight = 20;
  f.pressure_factor = 1;
  f.bar_centre = 10;
  f.cover = 0.07f;
  f.length_x = lx;
  f.length_y = ly;
  f.depth = depth;
  f.projection = projection;
  f.concrete = 2;
  f.bar_master = 2;
  f.bar_size = 13;
  f.bar_count = 10;
  return f;
}

// F1, a spread footing of 1.6 m square and 0.5 m deep under each wall along X, projecting
// (1.6 - 0.18) / 2 = 0.71 m from the wall's faces; F2, a strip footing 0.8 m wide and 5.0 m
// long under each wall along Y (X its width, Y its length), 0.4 m deep, projecting 0.31 m.
// The wall of X2 in 1F gives way to a girder of 350 x 700 (G1) between the walls of Y1 and
// Y2, so that the foundation girder of X2 under it is a girder of its own, which a
// foundation-girder list can name (under a wall the girder and the wall are one piece).
void footing_lists(const fs::path& project) {
  write_all(project / "FTFTIN.DAT",
            std::vector<FtftinRecord>{footing_list("F1", 1.6f, 1.6f, 0.5f, 0.71f), footing_list("F2", 0.8f, 5.0f, 0.4f, 0.31f)});
  girder_for_wall(project, 3, 2, 1, "G1", 350, 700);
}

// The load-concentration list named "K<x><y>" after the grid place of its wall (K21 the wall
// X1-X2 on Y1); 0 when there is none.
int16_t list_named(const std::vector<KslistRecord>& lists, const std::string& name) {
  for (size_t i = 0; i < lists.size(); ++i)
    if (std::string(lists[i].name, strnlen(lists[i].name, sizeof lists[i].name)) == name) return static_cast<int16_t>(i + 1);
  return 0;
}

// Each foundation column (a wall of 1F on its foundation girder) on a footing list of its own,
// "K<x><y>": the walls along X on F1 with seismic axial forces of +-30 kN in X and +-10 kN in
// Y, the walls X1 and X3 on F2. The foundation girder of X2 takes the foundation-girder list
// FB1 between the spread footings K21 (Y1) and K43 (Y2); the foundation beams under the walls
// have no girder piece to take a list, and are left unchecked with a line saying so.
void footing_members(const fs::path& project) {
  std::vector<WlSqar> settings = records<WlSqar>(project / "WL_SQAR.DAT");
  std::vector<KslistRecord> lists;
  for (WlSqar& r : settings)
    for (int i = 0; i < std::clamp<int>(r.count, 0, kWlSqarItems); ++i) {
      WlSqarItem& it = r.item[i];
      if (!(it.kind & sq_flag::foundation)) continue;
      if (!(it.kind & sq_flag::column)) {
        it.ground_beam = 1;
        continue;
      }
      const std::string name = "K" + std::to_string(it.x) + std::to_string(it.y);
      it.footing = list_named(lists, name);
      if (it.footing != 0) continue;
      KslistRecord k{};
      std::snprintf(k.name, sizeof k.name, "%s", name.c_str());
      k.centre_position = 9999999;
      k.footing_kind = 1;
      const bool along_x = it.y % 2 == 1;
      k.footing_list = along_x ? 1 : 2;
      if (along_x) {
        k.seismic_x[0] = 30, k.seismic_x[1] = -30;
        k.seismic_y[0] = 10, k.seismic_y[1] = -10;
      }
      lists.push_back(k);
      it.footing = static_cast<int16_t>(lists.size());
    }
  write_all(project / "WL_SQAR.DAT", settings);
  write_all(project / "KSLIST.DAT", lists);
  one_span_beam_list(project, list_named(lists, "K21"), list_named(lists, "K43"));
}

// The number and pressure of every strip footing on 基礎反力図(長期) stand beside their own
// footing. Those of the footings along X within the plan, between the grid lines X1 and X3.
// Those of the strips along Y (0.8 m wide, 5.0 m of the 6.0 m between Y1 and Y2) beside the
// strip: the pair's middle between the strip's ends, within 8.5 mm of its wall's line and
// nearer it than any other footing's line (the other strips', Y1's and Y2's); flat, the pair
// was wider than the room beside the strip and stood in the middle of the bay.
void check_strip_labels(const std::vector<PdfPage>& pages, const std::vector<KwBtsRecord>& strips) {
  const std::vector<const PdfPage*> reactions = pages_titled(pages, u8s(u8"基礎反力図(長期)"));
  ASSERT_EQ(reactions.size(), 1u);
  const PdfPage& plan = *reactions[0];
  const PdfWord* x1 = plan.word("X1");
  const PdfWord* x3 = plan.word("X3");
  const PdfWord* y1 = plan.word("Y1");
  const PdfWord* y2 = plan.word("Y2");
  ASSERT_TRUE(x1 != nullptr && x3 != nullptr && y1 != nullptr && y2 != nullptr);
  // The grid names stand centred on their lines (points, y down the page).
  auto x_line = [&](int x) {
    const PdfWord* w = plan.word("X" + std::to_string(x / 2 + 1));
    return w == nullptr ? -1e9 : w->x + w->w / 2;
  };
  const double y1_line = y1->y + y1->h / 2, y2_line = y2->y + y2->h / 2;
  const double mm = 72 / 25.4;
  for (size_t i = 0; i < strips.size(); ++i) {
    const KwBtsRecord& f = strips[i];
    const std::string name = u8s(u8"ﾌｰﾁﾝｸﾞ") + std::to_string(i + 1);
    SCOPED_TRACE(name);
    const PdfWord* label = plan.word(name);
    ASSERT_NE(label, nullptr);
    if (f.x % 2 == 0) {
      EXPECT_GT(label->x, x1->x + x1->w);
      EXPECT_LT(label->x + label->w, x3->x);
      continue;
    }
    char text[32];
    std::snprintf(text, sizeof text, "(%.2f)", f.sigma_m);
    const PdfWord* pressure = plan.word(text);
    ASSERT_NE(pressure, nullptr) << text;
    const double left = std::min(label->x, pressure->x), right = std::max(label->x + label->w, pressure->x + pressure->w);
    const double top = std::min(label->y, pressure->y), bottom = std::max(label->y + label->h, pressure->y + pressure->h);
    const double mx = (left + right) / 2, my = (top + bottom) / 2;
    const double own = x_line(f.x);
    ASSERT_GT(own, 0) << f.x;
    const double middle = (y1_line + y2_line) / 2, half = std::fabs(y1_line - y2_line) * 2.5 / 6.0;
    EXPECT_GT(my, middle - half);
    EXPECT_LT(my, middle + half);
    const double near = std::fabs(mx - own);
    EXPECT_LT(near, 8.5 * mm);
    std::vector<double> others{std::fabs(my - y1_line), std::fabs(my - y2_line)};
    for (const KwBtsRecord& g : strips)
      if (g.x % 2 != 0 && g.x != f.x) others.push_back(std::fabs(mx - x_line(g.x)));
    for (double d : others) EXPECT_LT(near, d);
  }
}

TEST_F(SampleReports, SpreadAndStripFootingsWithFoundationGirderLists) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, footing_lists, footing_members, "sample_a_footings"});
  const std::vector<KslistRecord> lists = table_of<KslistRecord>(project_, "KSLIST");
  const std::vector<FtftinRecord> footings = table_of<FtftinRecord>(project_, "FTFTIN");
  ASSERT_EQ(lists.size(), 6u);
  ASSERT_EQ(footings.size(), 2u);

  // Every list designed as a spread footing. By hand, per metre of width, with l the
  // projection: σe = (N + W) / A, σ = N / A, M = σ l^2 / 2, Q = σ l, d = D - a, j = 7/8 d and
  // τ = Q / j; W = A (q + Df γ). F1: A = 2.56 m2, W = 2.56 x (10 + 0.8 x 20) = 66.56 kN,
  // d = 0.5 - 0.1 = 0.40 m, j = 0.35 m, so τ = σ x 0.71 / 0.35 kN/m2: K21 with N = 310.40 kN
  // has σ = 121.25 kN/m2, Q = 86.09 kN per metre and τ = 245.96 kN/m2 = 0.246 N/mm2 (divided
  // by the width once more, 0.154).
  const int16_t k21 = list_named(lists, "K21");
  ASSERT_GE(k21, 1);
  const int16_t k21_design = lists[static_cast<size_t>(k21 - 1)].spread_design;
  ASSERT_GE(k21_design, 1);
  const std::vector<TDkisoRecord> designs = table_of<TDkisoRecord>(project_, "T_DKISO");
  ASSERT_EQ(designs.size(), lists.size());
  ASSERT_LE(static_cast<size_t>(k21_design), designs.size());
  EXPECT_NEAR(designs[static_cast<size_t>(k21_design - 1)].tau[0][0], 0.24596, 0.00005);
  for (const TDkisoRecord& r : designs) {
    ASSERT_TRUE(r.list >= 1 && r.list <= 6);
    const KslistRecord& list = lists[static_cast<size_t>(r.list - 1)];
    SCOPED_TRACE(std::string(list.name, strnlen(list.name, sizeof list.name)));
    EXPECT_EQ(list.spread_design, &r - designs.data() + 1);
    const FtftinRecord& f = footings.at(static_cast<size_t>(list.footing_list - 1));
    const double A = f.length_x * f.length_y, W = A * (f.area_load + f.depth_df * f.unit_weight);
    const double N = list.n_long_sum, l = f.projection, j = 0.875 * (f.depth - f.bar_centre / 100);
    EXPECT_GT(N, 0);
    EXPECT_NEAR(r.lever[0], j, 1e-5);
    for (int dir = 0; dir < 2; ++dir) {
      const float* seismic = dir == 0 ? list.seismic_x : list.seismic_y;
      for (int slot : {0, 2, 4}) {
        const double Nk = slot == 0 ? 0 : seismic[(slot - 2) / 2];
        const double se = (N + W + Nk) / A, s = (N + Nk) / A, Q = s * l;
        EXPECT_NEAR(r.pressure_e[dir][slot], se, se * 1e-4) << dir << " " << slot;
        EXPECT_NEAR(r.pressure[dir][slot], s, s * 1e-4) << dir << " " << slot;
        EXPECT_NEAR(slot == 0 ? r.shear[dir] : r.shear_k[dir][(slot - 2) / 2], Q, Q * 1e-4) << dir << " " << slot;
        EXPECT_NEAR(slot == 0 ? r.moment[dir] : r.moment_k[dir][(slot - 2) / 2], s * l * l / 2, Q * l * 1e-4);
        // N/mm2: kN/m2 / 1000.
        EXPECT_NEAR(r.tau[dir][slot], Q / j / 1000, Q / j / 1000 * 1e-3) << "τ = Q / j, dir " << dir << " slot " << slot;
      }
    }
  }

  // The strip foundation: every list a footing of its own, under one load point (its wall).
  // By hand: A = 1.6 x 1.6 = 2.56 or 0.8 x 5.0 = 4.0 m2, W = A (q + Df γ) = 26 A kN (66.56 and
  // 104.0) as the spread footing's design takes it, its total load N + W; the storey's ΣA = 4 x
  // 2.56 + 2 x 4.0 = 18.24 m2 and σ0 = ΣW / ΣA, here (2 x 310.40 + 2 x 380.30 + 338.57 + 349.59
  // + 4 x 66.56 + 2 x 104.0) / 18.24 = 2543.81 / 18.24 = 139.46 kN/m2. The footings do not
  // touch: each bears its own load, (N + W) / A, the σe of its spread-footing design (K21
  // 376.96 / 2.56 = 147.25 kN/m2), not a plane over footings that are not joined.
  const std::vector<KwBtsRecord> strips = table_of<KwBtsRecord>(project_, "KW_BTSN");
  std::vector<KwBetaRecord> storeys = table_of<KwBetaRecord>(project_, "KW_BETAN");
  ASSERT_EQ(strips.size(), 6u);
  ASSERT_EQ(storeys.size(), 1u);
  double area = 0, load = 0;
  for (const KwBtsRecord& f : strips) {
    ASSERT_TRUE(f.list >= 1 && f.list <= 6);
    const KslistRecord& list = lists[static_cast<size_t>(f.list - 1)];
    SCOPED_TRACE(std::string(list.name, strnlen(list.name, sizeof list.name)));
    const bool along_y = f.x % 2 == 1;
    const double along = along_y ? 5.0 : 1.6, across = along_y ? 0.8 : 1.6, A = along * across;
    EXPECT_NEAR(f.value524, A, 1e-5);
    EXPECT_EQ(f.lx, static_cast<int32_t>(along * 1000));
    EXPECT_EQ(f.ly, static_cast<int32_t>(across * 1000));
    EXPECT_NEAR(f.value568[0], 26 * A, 1e-4);
    EXPECT_NEAR(f.total_load, list.n_long_sum + 26 * A, 1e-2);
    EXPECT_EQ(f.strip_state, kStripFootingBears);
    EXPECT_NEAR(f.sigma_m, (list.n_long_sum + 26 * A) / A, 1e-2);
    EXPECT_NEAR(f.sigma_m, designs.at(static_cast<size_t>(list.spread_design - 1)).pressure_e[0][0], 1e-2);
    // Its own second moments about the storey's axes through the centre of area: a footing
    // along Y is 0.8 m wide in x and 5.0 m long in y, so Ix = 0.8 x 5^3 / 12 = 8.333 and Iy =
    // 5 x 0.8^3 / 12 = 0.213 m4 besides the parallel-axis terms A dy^2 and A dx^2.
    const double dx = kw_beta_at(storeys[0], 36) - f.length528 / 1000.0;
    const double dy = kw_beta_at(storeys[0], 40) - f.length532 / 1000.0;
    const double x_extent = along_y ? across : along, y_extent = along_y ? along : across;
    EXPECT_NEAR(f.value536[2], A * dy * dy + x_extent * std::pow(y_extent, 3) / 12, 1e-3) << "Ix";
    EXPECT_NEAR(f.value536[3], A * dx * dx + y_extent * std::pow(x_extent, 3) / 12, 1e-3) << "Iy";
    area += A;
    load += f.total_load;
  }
  EXPECT_NEAR(area, 18.24, 1e-4);
  EXPECT_NEAR(kw_beta_at(storeys[0], 16), area, 1e-3);
  EXPECT_NEAR(kw_beta_at(storeys[0], 4), load, 0.05);
  EXPECT_NEAR(kw_beta_at(storeys[0], 84) * area, load, 0.05);
  EXPECT_NEAR(load, 2543.81, 0.05);
  EXPECT_NEAR(kw_beta_at(storeys[0], 84), 139.46, 0.005);

  // The foundation beam of X2 (6 m, Y1 to Y2) between the spread footings K21 (N = 310.40 kN)
  // and K43 (N = 380.30 kN). It takes the net pressure N / A of the end that loads it more, K43:
  // σ0 = 380.30 / 2.56 = 148.56 kN/m2, over the footing's 1.6 m across the beam, w = 237.69
  // kN/m; fixed at both ends, ML = wL^2/12 = 237.69 x 36 / 12 = 713.07 kN・m, MR = -713.07, at
  // mid-span wL^2/12 - wL^2/8 = -wL^2/24 = -356.53 kN・m, and the end shears wL/2 = 713.07 kN.
  // The seismic case (Y, the beam's direction) takes the change of the pressure under the
  // seismic axial force, 10 / 2.56 = 3.91 kN/m2 over 1.6 m: 6.25 kN/m, ML = 6.25 x 36 / 12 =
  // 18.75 and -9.38 kN・m at mid-span.
  const std::vector<KwFogkm> beams = table_of<KwFogkm>(project_, "KW_FOGKM");
  ASSERT_EQ(beams.size(), 1u);
  const double n_end = std::max(lists[static_cast<size_t>(list_named(lists, "K21") - 1)].n_long_sum,
                                lists[static_cast<size_t>(list_named(lists, "K43") - 1)].n_long_sum);
  const double sigma = n_end / 2.56, w = sigma * 1.6, wk = 10 / 2.56 * 1.6;
  const KwFogkm& fb = beams[0];
  EXPECT_NEAR(sigma, 148.56, 0.005);
  EXPECT_NEAR(fb.span, 6.0, 1e-5);
  const double L = fb.span;
  EXPECT_NEAR(fb.sigma0, sigma, sigma * 1e-5);
  EXPECT_NEAR(fb.forces.ML[0], w * L * L / 12, 0.05);
  EXPECT_NEAR(fb.forces.MR[0], -w * L * L / 12, 0.05);
  EXPECT_NEAR(fb.forces.MC[0], w * L * L / 12 - w * L * L / 8, 0.05);
  EXPECT_NEAR(fb.forces.QL[0], w * L / 2, 0.05);
  EXPECT_NEAR(fb.forces.QR[0], -w * L / 2, 0.05);
  EXPECT_NEAR(fb.delta_sigma[0], 10 / 2.56, 1e-4);
  EXPECT_NEAR(fb.forces.ML[2], wk * L * L / 12, 0.01);
  EXPECT_NEAR(fb.forces.MC[2], wk * L * L / 12 - wk * L * L / 8, 0.01);
  // Its section check (450 x 1200, d 114 cm, j 99.75 cm, 3-D19 of SD345 top and bottom, D10 at
  // 150): Mu = 0.9 x 34,500 N/cm2 x 8.61 cm2 x 114 cm = 304.77 kN・m at each face, ΣMu/l' = 2 x
  // 304.77 / 6.0 = 101.59 kN on Qo, the long-term shear of the contact pressure (713.07 at the
  // left face, -713.07 at the right). Left face, seismic force one way: the smaller of 713.07 +
  // 101.59 = 814.66 and 713.07 + 1.5 x 18.75 = 741.19; the other way the smaller of 713.07 -
  // 101.59 = 611.48 and 713.07 - 28.13 = 684.94; the right face the mirror. The beam's own
  // weight's end shear (75.06, downward) as Qo gave 26.53 and 176.65, a quarter of the
  // long-term shear. Against the short-term allowable 476.45 kN: NG, 741.19 / 476.45 = 1.56 at
  // both ends, both senses; required stirrups ((741,194 / (45 x 99.75) - Qc) / 8.5)^2 / 29,500
  // = 0.786 %, with Qc = 0.053 x (8.61 / (67.5 x 114))^0.23 x 3,600 / 1.12 = 35.69 N/cm2 (b' =
  // 1.5 b with the slab).
  const std::vector<KmGdawRecord> checked = table_of<KmGdawRecord>(project_, "KM_GDAW");
  ASSERT_EQ(checked.size(), 1u);
  const KmGdawRecord& g = checked[0];
  const double mu = 0.9 * 34500 * 8.61 * 114 / 100000, per_span = 2 * mu / 6.0;
  EXPECT_NEAR(g.yield_no_slab[1], mu, 0.01);
  EXPECT_NEAR(per_span, 101.59, 0.005);
  for (int at : {0, 2}) {
    SCOPED_TRACE(at);
    const double qo = g.design_shear[at][0], qe = 1.5 * 18.75, sign = at == 0 ? 1 : -1;
    EXPECT_NEAR(qo, sign * 713.07, 0.01);
    const double one_way = std::min(std::fabs(qo + per_span), std::fabs(qo + qe));
    const double other_way = std::min(std::fabs(qo - per_span), std::fabs(qo - qe));
    EXPECT_NEAR(g.design_shear[at][4], one_way, 0.01);
    EXPECT_NEAR(g.design_shear[at][5], other_way, 0.01);
    EXPECT_NEAR(std::max(g.design_shear[at][4], g.design_shear[at][5]), 741.19, 0.01);
    EXPECT_NEAR(std::min(g.design_shear[at][4], g.design_shear[at][5]), 611.48, 0.01);
    EXPECT_NEAR(g.allow_shear[at][1], 476.45, 0.01);
    EXPECT_NEAR(g.pwn[at], 0.786, 5e-4);
  }
  EXPECT_NEAR(g.design_shear[1][4], 28.13, 0.01);
  // Its moments in the two seismic cases: under σ0 + Δσ1 the beam carries w + wk = 243.94 kN/m,
  // (w + wk) L^2/12 = 731.82 at the ends and (w + wk) L^2/24 = 365.91 at mid-span; under σ0 -
  // Δσ1, 231.44 kN/m, 694.32 and 347.16. More pressure, more moment at mid-span as at the ends.
  for (int c = 0; c < 2; ++c) {
    const double wc = c == 0 ? w + wk : w - wk, at_end = wc * L * L / 12, at_middle = wc * L * L / 24;
    EXPECT_NEAR(g.design_moment[0][c == 0 ? 3 : 5], -at_end, 0.01) << c;
    EXPECT_NEAR(g.design_moment[1][c == 0 ? 3 : 5], at_middle, 0.01) << c;
    EXPECT_NEAR(g.design_moment[2][c == 0 ? 3 : 5], -at_end, 0.01) << c;
  }
  EXPECT_NEAR((w + wk) * L * L / 24, 365.91, 0.005);
  EXPECT_EQ(g.shear_short[1], 5);  // left and right faces
  EXPECT_EQ(g.shear_short[2], 5);

  // The foundation chapter: the figures above on their pages (K21: N + W = 310.40 + 66.56 =
  // 376.96 kN, σe = 147.25, σ = 121.25 kN/m2, M = 121.25 x 0.71^2 / 2 = 30.56 kN・m and Q =
  // 121.25 x 0.71 = 86.09 kN per metre; K43 likewise from N = 380.30 kN), and every foundation
  // beam the step could not check named with its reason: the four under the walls, as beams
  // under a wall (their pieces take no foundation-girder list), not as beams lacking one.
  Expected e;
  // Route 1, no cantilever beam, no wall element of 2 m or less, no end-of-run summary.
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"内力仕事表"),       u8s(u8"通り別耐力集計表"), u8s(u8"保有水平耐力判定表"), u8s(u8"保有水平耐力ｸﾞﾗﾌ"),
                 u8s(u8"片持梁 Mo, Qo"),    u8s(u8"縦方向せん断筋"),   u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  e.values = {{u8s(u8"直接基礎"), {"376.96", "147.25", "121.25", "30.56", "86.09", "446.86", "174.56", "148.56", "37.44", "105.47"}},
              {u8s(u8"布基礎の接地圧１"), {"18.240", "111.01", "216.73"}},
              {u8s(u8"布基礎の接地圧２"), {"2543.808", "147.250"}},
              {u8s(u8"地中梁ﾓｰﾒﾝﾄ図(長期)"), {"713.07", "-356.53"}},
              {u8s(u8"地中梁断面算定"), {"X02-01A1", "713.07", "741.19", "611.48", "476.45*", "1.56*", "0.786"}}};
  check_document(pages, frame_words(), e);
  const std::vector<const PdfPage*> unchecked = pages_titled(pages, u8s(u8"断面検定を行っていない地中梁"));
  ASSERT_EQ(unchecked.size(), 1u);
  const std::string no_list = u8s(u8"壁下の地中梁（地中梁リストを指定できない部材）");
  EXPECT_EQ(occurrences(unchecked[0]->text, no_list), 4u);
  EXPECT_EQ(occurrences(unchecked[0]->text, u8s(u8"地中梁リストが指定されていません")), 0u);
  for (const char* line : {"Y1", "Y2", "X1", "X3"})
    EXPECT_TRUE(line_holds(*unchecked[0], {line, u8s(u8"通り"), no_list})) << line;
  EXPECT_FALSE(line_holds(*unchecked[0], {"X2", u8s(u8"通り")}));
  // Those of sample A, 基礎荷重集中配置, フーチング伏図 and 基礎反力図(長期).
  check_drawing_labels(pages, 10);
  // Every footing's number and pressure stand beside their own footing.
  check_strip_labels(pages, strips);
  // Every value under a heading that names it. The direct foundations' M, Q, at and ψ are per
  // metre of width. The strip footing on X = 0, 5.0 m along Y and 0.8 m across: Lx 0.800 and
  // Ly 5.000 in plan, as its Ix = 0.8 x 5.0^3 / 12 = 8.33 beside them; its Iy about the
  // storey's centre of area, x = (2.56 (2 + 6.5 + 2 + 6.5) + 4.0 (0 + 9)) / 18.24 = 4.3596 m
  // (the footings along X centred at 2.000 and 6.500 m, rounded to the millimetre, not cut to
  // 1.999 and 6.499), is 4.0 x 4.3596^2 + 5.0 x 0.8^3 / 12 = 76.24. The seismic diagram of
  // X2: moments 18.75 (a pressure increment of 6.25 kN/m over 6 m, wL^2/12) beside shears
  // 731.82 - 713.07 = 18.75 (wL/2), not the short-term ones that hold the long-term 713.07.
  // The foundation-beam legend names the foundation beam; the representative data names both
  // allowable contact pressures.
  EXPECT_TRUE(titled_holds(pages, u8s(u8"直接基礎"), u8s(u8"(kN・m/m) (kN/m) (cm2/m) (cm/m)")));
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [](const PdfPage& p) {
    return line_holds(p, {"0.800", "5.000", "4.000", "0.000", "3.000", "8.33", "76.24"});
  }));
  EXPECT_TRUE(std::any_of(pages.begin(), pages.end(), [](const PdfPage& p) {
    return line_holds(p, {"1.600", "2.560", "2.000", "0.000", "5.12", "23.59"});
  }));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地中梁ﾓｰﾒﾝﾄ図(地震)"), "(18.75)"));
  EXPECT_FALSE(titled_holds(pages, u8s(u8"地中梁ﾓｰﾒﾝﾄ図(地震)"), "731.82"));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地中梁断面算定凡例"), u8s(u8"Ｂ　　　：地中梁の幅")));
  EXPECT_FALSE(titled_holds(pages, u8s(u8"地中梁断面算定凡例"), u8s(u8"壁梁")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"代表データ"), u8s(u8"許容接地圧 長期 fe (kN/m2) 100.00")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"代表データ"), u8s(u8"許容接地圧 短期 (kN/m2) 200.00")));
  check_foundation_girder_pages_own_members(project_, pages);
}


// Sample A's footing input with every load-concentration list made a pile list (the pile P1
// under the cap F1), so that the foundation girder of X2 (under the girder G1 of 1F, no wall
// on it) spans free 6 m between the pile caps K21 and K43 with no contact pressure under it.
void pile_cap_members(const fs::path& project) {
  footing_members(project);
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  for (KslistRecord& k : lists) {
    k.footing_kind = 0;
    k.pile_list = 1;
    k.footing_list = 1;
  }
  write_all(project / "KSLIST.DAT", lists);
  pile_list(project);
  one_horizontal_group(project, lists.size(), 150);
}

TEST_F(SampleReports, FoundationGirderBetweenPileCapsCarriesItsOwnLoad) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, footing_lists, pile_cap_members, "sample_a_pile_caps"});
  // By hand, the foundation girder of X2 (0.45 x 1.2 m under the 150 mm ground-floor slab, 6 m
  // between the caps): its own weight 0.45 x (1.2 - 0.15) x 24 = 11.34 kN/m gives C = wL^2/12 =
  // 34.02, Mo = wL^2/8 = 51.03 and Q = wL/2 = 34.02; the floor's 4.90 kN/m2 over the bays of 4 m
  // and 5 m beside it, trapezoids 2.0 and 2.5 m high (a / L = 1/3 and 5/12), gives
  // C = 4.90 x 36 / 12 x (2 (1 - 2/9 + 1/27) + 2.5 (1 - 2 (5/12)^2 + (5/12)^3)) = 50.60,
  // Mo = 4.90 (2 (108 - 16) + 2.5 (108 - 25)) / 24 = 79.93 and Q = 4.90 (2 x 4 + 2.5 x 3.5) / 2
  // = 41.04: C 84.62, Mo 130.96, Q 75.06 together, its load record.
  const std::vector<KwKjg> loads = table_of<KwKjg>(project_, "KW_KJG");
  const KwKjg* x2 = nullptr;
  for (const KwKjg& k : loads)
    if (std::string(k.NAME, strnlen(k.NAME, sizeof k.NAME)) == "X02-01A1") x2 = &k;
  ASSERT_NE(x2, nullptr);
  const double hand[kKjCqm] = {-84.62, 84.62, -75.06, 75.06, 130.96};
  for (int i = 0; i < kKjCqm; ++i) EXPECT_NEAR(x2->CQM_K[i], hand[i], 0.01) << i;
  // Nothing of the ground bears on it: fixed at the caps (its list's end factors 1), it takes
  // C at its ends, Mo - C = 46.34 at its centre and Q at its ends, the long-term forces of its
  // footing record, which the seismic cases add to their own.
  const std::vector<KwFogkm> beams = table_of<KwFogkm>(project_, "KW_FOGKM");
  ASSERT_EQ(beams.size(), 1u);
  const KwFogkm& k = beams[0];
  EXPECT_EQ(k.sigma0, 0.0f);
  const double long_term[5] = {-84.62, 46.34, 84.62, -75.06, 75.06};
  const float got[5] = {k.forces.ML[0], k.forces.MC[0], k.forces.MR[0], k.forces.QL[0], k.forces.QR[0]};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(got[i], long_term[i], 0.01) << i;
  // Its sheet: MLg 84.62 / -46.34 / 84.62, QLg -75.06 / 75.06, and with the seismic case's
  // pile heads (25.39 at the ends) MS1 59.23 and 110.02. Its 3-D19 (pt = 861 / (450 x 1140) =
  // 0.17 %, below 0.4 %: the moment taken 4/3) against the printed MAL 198.31 give the long-term
  // ratios 4/3 x 84.62 / 198.31 = 0.57 at the ends and 4/3 x 46.34 / 198.31 = 0.31 at the centre;
  // in shear 75.06 / 543.19 = 0.14. No "－－" in place of a ratio, and the girder is not named
  // as not checked.
  const std::vector<const PdfPage*> sheets = pages_titled(pages, u8s(u8"地中梁断面算定"));
  std::string sheet;
  for (const PdfPage* p : sheets)
    if (p->text.find("X02-01A1") != std::string::npos) sheet = squeezed(p->text);
  ASSERT_FALSE(sheet.empty());
  for (const char* line : {"84.62|-46.34|84.62", "-75.06||75.06", "59.23110.02|", "0.57|0.31|0.57", "0.14|0.00|0.14"})
    EXPECT_NE(sheet.find(line), std::string::npos) << line << "\n" << sheet;
  // The eight member lines the frame gives nothing for, and none more.
  EXPECT_EQ(occurrences(sheet, squeezed(u8s(u8"－－|－－|－－"))), 8u) << sheet;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"断面検定を行っていない地中梁")))
    EXPECT_EQ(p->text.find(u8s(u8"自重・床の荷重による応力を求めていない")), std::string::npos) << p->text;
  check_foundation_girder_pages_own_members(project_, pages);
}

// Sample A's footing members with one footing list more, F3; its number.
int16_t footing_members_with(const fs::path& project, const FtftinRecord& f3) {
  footing_members(project);
  std::vector<FtftinRecord> footings = records<FtftinRecord>(project / "FTFTIN.DAT");
  footings.push_back(f3);
  write_all(project / "FTFTIN.DAT", footings);
  return static_cast<int16_t>(footings.size());
}

// Sample A's footings with K21 (the wall X1-X2 of Y1, the first list) on a footing of its own,
// F3, carrying added kN more, its centre k21_centre mm along its wall (the middle where none is
// given), and K12 (the strip F2 under the wall of X1) moved towards Y1, its centre 1.7 m along
// its wall.
void k21_on_its_own_footing(const fs::path& project, const FtftinRecord& f3, float added,
                            std::optional<int32_t> k21_centre) {
  const int16_t f = footing_members_with(project, f3);
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  const int16_t k21 = list_named(lists, "K21"), k12 = list_named(lists, "K12");
  ASSERT_EQ(k21, 1);
  ASSERT_GE(k12, 1);
  lists[0].footing_list = f;
  lists[0].added_load += added;
  if (k21_centre) lists[0].centre_position = *k21_centre;
  lists[static_cast<size_t>(k12 - 1)].centre_position = 1700;
  write_all(project / "KSLIST.DAT", lists);
}

// K21's footing F3 4.8 m along the wall and 1.6 m across, reaching past X1: it and K12's
// overlap at the corner X1/Y1 and are one strip. K21 carries 150 kN more.
void corner_footings(const fs::path& project) {
  k21_on_its_own_footing(project, footing_list("F3", 4.8f, 1.6f, 0.5f, 0.71f), 150, std::nullopt);
}

// Whether a line of one of the pages holds the texts in order.
bool on_a_line(const std::vector<const PdfPage*>& ps, const std::vector<std::string>& texts) {
  return std::any_of(ps.begin(), ps.end(), [&](const PdfPage* p) { return line_holds(*p, texts); });
}

// Every footing of the project's strips bears one pressure on every page: a footing joined
// into a strip the strip's (the largest its no-tension plane gives under it) on 布基礎の接地圧２,
// 直接基礎 (long term, judged against fe 100), in its slab's design and on 基礎反力図(長期); a
// footing standing alone its own uniform (N + W) / A. The footing slab bends under the
// pressure less its own weight and the soil's, W / A = 10 + 0.8 x 20 = 26 kN/m2: M = (σ - 26)
// l^2 / 2 and Q = (σ - 26) l per metre, with l the footing's projection (0.71 m for F3, 0.31 m
// for F2). The lists joined are named; the footings joined, counted.
size_t check_one_pressure_a_footing(const fs::path& project, const std::vector<PdfPage>& pages,
                                    const std::vector<std::string>& joined_lists) {
  const std::vector<KslistRecord> lists = table_of<KslistRecord>(project, "KSLIST");
  const std::vector<KwBtsRecord> strips = table_of<KwBtsRecord>(project, "KW_BTSN");
  const std::vector<TDkisoRecord> designs = table_of<TDkisoRecord>(project, "T_DKISO");
  const std::vector<FtftinRecord> footings = table_of<FtftinRecord>(project, "FTFTIN");
  const std::vector<const PdfPage*> strip_pages = pages_titled(pages, u8s(u8"布基礎の接地圧２"));
  const std::vector<const PdfPage*> direct = pages_titled(pages, u8s(u8"直接基礎"));
  const std::vector<const PdfPage*> plan = pages_titled(pages, u8s(u8"基礎反力図(長期)"));
  EXPECT_FALSE(strip_pages.empty());
  EXPECT_FALSE(direct.empty());
  if (plan.size() != 1u) {
    ADD_FAILURE() << plan.size() << " pages of 基礎反力図(長期)";
    return 0;
  }
  size_t joined = 0;
  for (const KwBtsRecord& f : strips) {
    const KslistRecord& list = lists.at(static_cast<size_t>(f.list - 1));
    const std::string name(list.name, strnlen(list.name, sizeof list.name));
    SCOPED_TRACE(name);
    const TDkisoRecord& d = designs.at(static_cast<size_t>(list.spread_design - 1));
    EXPECT_EQ(f.strip_state, kStripFootingBears);
    EXPECT_EQ(f.joined != 0, std::find(joined_lists.begin(), joined_lists.end(), name) != joined_lists.end());
    if (f.joined == 0) {
      // A footing standing alone keeps its own uniform pressure, the strip's for it as well.
      EXPECT_NEAR(d.pressure_e[0][0], f.total_load / f.value524, 1e-2);
      continue;
    }
    ++joined;
    const double sigma = f.sigma_m, l = footings.at(static_cast<size_t>(list.footing_list - 1)).projection;
    EXPECT_GT(sigma, f.total_load / f.value524 + 1) << "the strip's peak, not the footing's mean";
    EXPECT_NEAR(d.pressure_e[0][0], sigma, 1e-3);
    EXPECT_NEAR(d.pressure[0][0], sigma - 26, 1e-3);
    EXPECT_NEAR(d.moment[0], (sigma - 26) * l * l / 2, 1e-3);
    EXPECT_NEAR(d.shear[0], (sigma - 26) * l, 1e-3);
    // Printed: the strip page to three decimals, the other two to two, all of one figure.
    const std::string two_places = plat::sformat("%.2f", d.pressure_e[0][0]);
    EXPECT_EQ(two_places, plat::sformat("%.2f", f.sigma_m));
    EXPECT_TRUE(on_a_line(strip_pages, {plat::sformat("%.3f", f.sigma_m), " NG"}));
    EXPECT_TRUE(on_a_line(direct, {name, u8s(u8"長期"), two_places, " NG"}));
    EXPECT_NE(plan[0]->word("(" + two_places + ")"), nullptr) << plan[0]->text;
  }
  return joined;
}

TEST_F(SampleReports, FootingsJoinedAtACornerBearTheStripsPressure) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, footing_lists, corner_footings, "sample_a_corner"});
  // K21 on F3 carries N + W = 310.40 + 150 + 7.68 x 26 = 660.08 kN: alone it would bear
  // 660.08 / 7.68 = 85.95 kN/m2 uniformly. Joined with K12 it is part of one L-shaped strip,
  // whose no-tension plane gives each footing the largest pressure under it: that pressure
  // on every page.
  EXPECT_EQ(check_one_pressure_a_footing(project_, pages, {"K21", "K12"}), 2u);
  const std::vector<const PdfPage*> strip_pages = pages_titled(pages, u8s(u8"布基礎の接地圧２"));
  // The two share x -0.4..0.4 by y -0.8..0.8 m (F3 from x -0.4 to 4.4, F2 from y -0.8 to 4.2):
  // 0.8 x 1.6 = 1.28 m2 of ground and its own weight 1.28 x 26 = 33.28 kN, which the totals
  // take off once (23.36 m2 of footings, 22.08 in all): a row of each table says so.
  std::vector<KwBetaRecord> storeys = table_of<KwBetaRecord>(project_, "KW_BETAN");
  ASSERT_EQ(storeys.size(), 1u);
  EXPECT_NEAR(kw_beta_at(storeys[0], 16), 22.08, 1e-4);
  EXPECT_TRUE(on_a_line(pages_titled(pages, u8s(u8"布基礎の接地圧１")), {u8s(u8"重複部分"), "-1.280"}));
  EXPECT_TRUE(on_a_line(strip_pages, {u8s(u8"重複部分"), "-1.28", "-33.280"}));
}

// The corner's footings with 6000 kN more on K12: the load stands so near the wall of X1 that
// the far end of K21's footing (towards X2) lifts, and the wall of X1-X2 on Y1 stands on the
// part that bears nothing. K21 still bears at the corner: the strip's peak under it is its
// pressure on every page, as K12's is.
void corner_footings_lifting_one_end(const fs::path& project) {
  corner_footings(project);
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  const int16_t k12 = list_named(lists, "K12");
  ASSERT_GE(k12, 1);
  lists[static_cast<size_t>(k12 - 1)].added_load += 6000;
  write_all(project / "KSLIST.DAT", lists);
}

TEST_F(SampleReports, StripLiftingAtOneEndGivesItsFootingsOnePressure) {
  const std::vector<PdfPage> pages =
      print({"sample_a", 5900, 1, footing_lists, corner_footings_lifting_one_end, "sample_a_corner_lifting"});
  // The run log gives the strip's no-tension plane σ = a + b x + c y about its centre of area:
  // x = 7.68 x 2.0 / 10.4 = 1.477 m, y = 4.0 x 1.7 / 10.4 = 0.654 m (the shared 1.28 m2 is
  // centred at the origin). At the far end of K21's footing, x = 4.4 m, it gives no pressure:
  // that end lifts.
  const std::string log = plat::cp932_to_utf8(get("c/ODRIX4/ZELVO.LOG"));
  const size_t at = log.find(u8s(u8"フーチング2本の布基礎"));
  ASSERT_NE(at, std::string::npos) << log;
  const size_t plane = log.find(u8s(u8"接地圧 "), at);
  ASSERT_NE(plane, std::string::npos) << log;
  double a = 0, b = 0, c = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + plane + u8s(u8"接地圧 ").size(), "%lf %lf x %lf y", &a, &b, &c), 3) << log;
  const double cx = 7.68 * 2.0 / 10.4, cy = 4.0 * 1.7 / 10.4;
  for (double y : {-0.8, 0.8}) EXPECT_LT(a + b * (4.4 - cx) + c * (y - cy), 0) << y;
  EXPECT_EQ(check_one_pressure_a_footing(project_, pages, {"K21", "K12"}), 2u);
}

// K21's footing F3 at X1 only, 0.8 m along the wall and 1.6 m across, centred on X1: it
// overlaps K12's strip under the wall of X1, one strip with it. The wall's load stands at its
// middle, 2.0 m along Y1, beside the footing and outside the strip, which lies within 0.4 m of
// X1: the strip overturns.
void corner_footings_overturning(const fs::path& project) {
  k21_on_its_own_footing(project, footing_list("F3", 0.8f, 1.6f, 0.5f, 0.31f), 0, 0);
}

// A strip that overturns has no pressure: its footings print 転倒 on 布基礎の接地圧２, and the
// same on 直接基礎, NG in every case, with no slab designed from a pressure ("－－" for σ, M,
// Q, at, ψ and the bars), and "(転倒)" on 基礎反力図(長期).
TEST_F(SampleReports, FootingsOfAStripThatOverturnsHaveNoPressureOnAnyPage) {
  const std::vector<PdfPage> pages =
      print({"sample_a", 5900, 1, footing_lists, corner_footings_overturning, "sample_a_corner_overturning"});
  const std::vector<KslistRecord> lists = table_of<KslistRecord>(project_, "KSLIST");
  const std::vector<KwBtsRecord> strips = table_of<KwBtsRecord>(project_, "KW_BTSN");
  const std::vector<TDkisoRecord> designs = table_of<TDkisoRecord>(project_, "T_DKISO");
  const std::vector<const PdfPage*> strip_pages = pages_titled(pages, u8s(u8"布基礎の接地圧２"));
  const std::vector<const PdfPage*> direct = pages_titled(pages, u8s(u8"直接基礎"));
  const std::vector<const PdfPage*> plan = pages_titled(pages, u8s(u8"基礎反力図(長期)"));
  ASSERT_FALSE(direct.empty());
  EXPECT_TRUE(on_a_line(strip_pages, {u8s(u8"転倒 NG")}));
  size_t stopped = 0;
  for (const KwBtsRecord& f : strips) {
    if (f.joined == 0) continue;
    const KslistRecord& list = lists.at(static_cast<size_t>(f.list - 1));
    const std::string name(list.name, strnlen(list.name, sizeof list.name));
    SCOPED_TRACE(name);
    EXPECT_EQ(f.strip_state, kStripFootingOverturns);
    ++stopped;
    const TDkisoRecord& d = designs.at(static_cast<size_t>(list.spread_design - 1));
    EXPECT_EQ(d.moment[0], 0.0f);
    EXPECT_EQ(d.shear[0], 0.0f);
    EXPECT_TRUE(on_a_line(direct, {name, u8s(u8"長期"), u8s(u8"転倒"), " NG", u8s(u8"－－")}));
    EXPECT_FALSE(on_a_line(direct, {name, u8s(u8"長期"), plat::sformat("%.2f", d.pressure_e[0][0])}));
  }
  EXPECT_EQ(stopped, 2u);
  ASSERT_EQ(plan.size(), 1u);
  EXPECT_NE(plan[0]->word(u8s(u8"(転倒)")), nullptr) << plan[0]->text;
}

// Sample A's footings in a project saved before the footing form refused a footing of no
// length: K12 (the wall of X1) on F3, 0.0 x 0.8 m. No footing is made under that wall.
void sizeless_footing(const fs::path& project) {
  const int16_t f3 = footing_members_with(project, footing_list("F3", 0.0f, 0.8f, 0.4f, 0.31f));
  std::vector<KslistRecord> lists = records<KslistRecord>(project / "KSLIST.DAT");
  const int16_t k12 = list_named(lists, "K12");
  ASSERT_GE(k12, 1);
  lists[static_cast<size_t>(k12 - 1)].footing_list = f3;
  write_all(project / "KSLIST.DAT", lists);
}

// The wall on no footing prints 基礎無 on 布基礎の接地圧２ without a pressure, and the chapter's
// page of what it did not check names that wall, its place and its list, not only the list.
TEST_F(SampleReports, WallOnNoFootingIsNamedOnThePageOfWhatWasNotChecked) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, footing_lists, sizeless_footing, "sample_a_sizeless"});
  const std::vector<KwBtbRecord> points = table_of<KwBtbRecord>(project_, "KW_BTBN");
  const std::vector<KslistRecord> lists = table_of<KslistRecord>(project_, "KSLIST");
  const KslistRecord& k12 = lists.at(static_cast<size_t>(list_named(lists, "K12") - 1));
  ASSERT_GE(k12.member_count, 1);
  const auto wall = std::find_if(points.begin(), points.end(), [&](const KwBtbRecord& b) { return b.member + 1 == k12.members[0]; });
  ASSERT_NE(wall, points.end());
  EXPECT_EQ(wall->bearing, kStripPointNoFooting);
  EXPECT_TRUE(on_a_line(pages_titled(pages, u8s(u8"布基礎の接地圧２")), {std::to_string(wall->member + 1), u8s(u8"基礎無")}));
  const std::vector<const PdfPage*> unchecked = pages_titled(pages, u8s(u8"接地圧の検討を行っていない壁"));
  ASSERT_EQ(unchecked.size(), 1u);
  EXPECT_TRUE(line_holds(*unchecked[0], {"1F", "X1", u8s(u8"通り"), u8s(u8"部材No.") + plat::sformat("%03d", wall->member + 1), "K12",
                                         u8s(u8"フーチングリスト番号 3 のフーチングに大きさがありません")}))
      << unchecked[0]->text;
  // No other wall: every other stands on its footing.
  EXPECT_EQ(occurrences(unchecked[0]->text, u8s(u8"壁の位置の接地圧の検討を行っていません")), 1u) << unchecked[0]->text;
}

// The same footings with a strip under every wall: the wall of X2 kept (no girder), on F2 as
// those of X1 and X3. The strip of X2 stands inside the plan, with a bay on either side; its
// number and pressure stand beside it, not led off into the middle of a bay.
TEST_F(SampleReports, StripUnderEveryWallLabelsBesideTheirFootings) {
  auto lists = [](const fs::path& project) {
    write_all(project / "FTFTIN.DAT", std::vector<FtftinRecord>{footing_list("F1", 1.6f, 1.6f, 0.5f, 0.71f),
                                                                footing_list("F2", 0.8f, 5.0f, 0.4f, 0.31f)});
  };
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, lists, footing_members, "sample_a_strips"});
  const std::vector<KwBtsRecord> strips = table_of<KwBtsRecord>(project_, "KW_BTSN");
  ASSERT_TRUE(std::any_of(strips.begin(), strips.end(), [](const KwBtsRecord& f) { return f.x == 3; }));
  check_drawing_labels(pages, 10);
  check_strip_labels(pages, strips);
}


// The same building on footings an engineer would submit: F1 of 2.4 m square and 0.6 m deep
// under each wall along X, projecting (2.4 - 0.18) / 2 = 1.11 m; F2 a strip 1.2 m wide and
// 5.0 m long under each wall along Y, projecting 0.51 m. The loads are those of the failing
// design above: the lists and the superstructure are the same. The foundation girder of X2
// (FG1, 450 x 1200), which the footings load, gets bars of its own: 5-D25 of SD345 top and
// bottom over its length and stirrups of 2-D13 of SD295A at 200 mm (the sample's 3-D19 are
// the bars of a girder that carries its own weight alone).
void passing_footing_lists(const fs::path& project) {
  write_all(project / "FTFTIN.DAT",
            std::vector<FtftinRecord>{footing_list("F1", 2.4f, 2.4f, 0.6f, 1.11f), footing_list("F2", 1.2f, 5.0f, 0.6f, 0.51f)});
  girder_for_wall(project, 3, 2, 1, "G1", 350, 700);
  std::vector<Mlgir> masters = records<Mlgir>(project / "MLGIR.DAT");
  ASSERT_FALSE(masters.empty());
  Mlgir m{};
  std::snprintf(m.name, sizeof m.name, "5-D25");
  m.value10 = 25;
  m.main_steel = 2;  // SD345
  m.value26[0] = 13, m.value26[1] = 2, m.value26[2] = 200;
  m.stirrup_steel = 1;  // SD295A
  for (int at = 0; at < 3; ++at) m.bars[4 * at] = m.bars[4 * at + 2] = 5;
  masters.push_back(m);
  write_all(project / "MLGIR.DAT", masters);
  // The foundation girder of X2: segment (3, 2) of level 0.
  const Rcnt grid = records<Rcnt>(project / "RCNT.DAT").at(0);
  const std::vector<IdSeg> cells = records<IdSeg>(project / "IDSEG.DAT");
  std::vector<WSeg> segs = records<WSeg>(project / "W_SEG.DAT");
  const IdSeg& fg = cells.at(static_cast<size_t>(2 * grid.cells_x + 3));
  ASSERT_EQ(fg.kind, cell_kind::segment);
  segs.at(static_cast<size_t>(fg.record)).mlgir = static_cast<int32_t>(masters.size());
  write_all(project / "W_SEG.DAT", segs);
}

TEST_F(SampleReports, SpreadFootingsOfAnOrdinaryDesignPass) {
  const std::vector<PdfPage> pages =
      print({"sample_a", 5900, 1, passing_footing_lists, footing_members, "sample_a_footings_pass"});
  const std::vector<KslistRecord> lists = table_of<KslistRecord>(project_, "KSLIST");
  ASSERT_EQ(lists.size(), 6u);
  // By hand, fe = 100 kN/m2 long term and 200 short term. F1: A = 5.76 m2, W = 5.76 x (10 +
  // 0.8 x 20) = 149.76 kN. K21, N = 310.40 kN: N + W = 460.16 kN, σe = 79.89 kN/m2 <= 100,
  // σ = 53.89, M = 53.89 x 1.11^2 / 2 = 33.20 kN・m and Q = 53.89 x 1.11 = 59.82 kN per metre;
  // with the seismic +30 kN, σe = 490.16 / 5.76 = 85.10 <= 200. K43, N = 380.30 kN: N + W =
  // 530.06 kN, σe = 92.02 <= 100, σ = 66.02, M = 40.67, Q = 73.29; short term 97.23 <= 200.
  // F2: A = 6.0 m2, W = 156 kN; N = 338.57 and 349.59 kN give σe = 82.43 and 84.27 <= 100.
  const std::vector<TDkisoRecord> designs = table_of<TDkisoRecord>(project_, "T_DKISO");
  ASSERT_EQ(designs.size(), lists.size());
  for (const TDkisoRecord& r : designs) {
    ASSERT_TRUE(r.list >= 1 && r.list <= 6);
    const KslistRecord& list = lists[static_cast<size_t>(r.list - 1)];
    SCOPED_TRACE(std::string(list.name, strnlen(list.name, sizeof list.name)));
    const bool f1 = list.footing_list == 1;
    const double A = f1 ? 5.76 : 6.0, W = f1 ? 149.76 : 156.0;
    EXPECT_NEAR(r.pressure_e[0][0], (list.n_long_sum + W) / A, 1e-2);
    EXPECT_LT(r.pressure_e[0][0], 100.0);
    for (int dir = 0; dir < 2; ++dir)
      for (int slot : {2, 4}) EXPECT_LT(r.pressure_e[dir][slot], 200.0) << dir << " " << slot;
  }
  Expected e;
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"内力仕事表"),       u8s(u8"通り別耐力集計表"), u8s(u8"保有水平耐力判定表"), u8s(u8"保有水平耐力ｸﾞﾗﾌ"),
                 u8s(u8"片持梁 Mo, Qo"),    u8s(u8"縦方向せん断筋"),   u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  e.values = {{u8s(u8"直接基礎"), {"460.16", "79.89", "53.89", "33.20", "59.82", "85.10", "530.06", "92.02", "66.02", "40.67",
                                  "73.29", "97.23", "82.43"}}};
  check_document(pages, frame_words(), e);
  // Every footing OK against fe, none NG.
  const std::vector<const PdfPage*> direct = pages_titled(pages, u8s(u8"直接基礎"));
  ASSERT_FALSE(direct.empty());
  size_t ok = 0;
  for (const PdfPage* p : direct) {
    EXPECT_EQ(occurrences(p->text, " NG "), 0u);
    ok += occurrences(p->text, " OK ");
  }
  EXPECT_GT(ok, 0u);

  // The foundation girder of X2 (FG1, 450 x 1200 of Fc18, 5-D25 of SD345 top and bottom,
  // 2-D13 of SD295A at 200) under the net pressure of K43, 380.30 / 5.76 = 66.02 kN/m2, over
  // the footing's 2.4 m: w = 158.46 kN/m over 6 m, fixed at both ends: M = wL^2/12 = 475.38
  // kN・m at the ends (bottom bars in tension), 237.69 at mid-span, Q = wL/2 = 475.38 kN.
  // d = 120 - 6 = 114 cm, j = 7/8 d = 99.75 cm. Bending: at = M / (ft j) = 475.38 x 10^6 /
  // (215 x 997.5) = 2,217 mm2 by the simple formula (the check's balanced-section search with
  // a fifth of it in compression asks 21.40 cm2), under the 25.35 cm2 of 5-D25; the allowable
  // moment of the doubly reinforced section (pt = 25.35 / (45 x 114) = 0.494 %, steel governs)
  // 571.94 kN・m long term (M / Ma = 0.83), 917.77 short. Shear, long term: M / (Q d) = 0.88, α
  // = 4 / (0.88 + 1) = 2.13, at most 2; pw = 2 x 1.27 / (45 x 20) = 0.282 %; QAL = (α fs + 0.5
  // wft (pw - 0.002)) b j = (2 x 0.60 + 0.5 x 195 x 0.00082) x 450 x 997.5 = 574.63 kN (Q / QA
  // = 0.83). Short term, the ultimate shear strength with M / (Q d) at least 1: (0.053 x
  // 0.00494^0.23 x 3,600 / 1.12 + 8.5 √(0.00282 x 29,500)) N/cm2 x 45 x 99.75 = 573.60 kN
  // at the ends, against the long-term shear with the seismic part, 475.38 + 12.50 = 487.88,
  // magnified by n = 1.5: 494.13.
  const std::vector<KmGdawRecord> checked = table_of<KmGdawRecord>(project_, "KM_GDAW");
  ASSERT_EQ(checked.size(), 1u);
  const KmGdawRecord& g = checked[0];
  EXPECT_EQ(std::string(g.name, strnlen(g.name, sizeof g.name)), "X02-01A1");
  for (int8_t f : g.flags) EXPECT_EQ(f, 0);
  for (int c = 0; c < 4; ++c) {
    EXPECT_EQ(g.moment_short[c], 0) << c;
    EXPECT_EQ(g.shear_short[c], 0) << c;
  }
  EXPECT_NEAR(g.eff_depth[0], 114.0, 1e-4);
  EXPECT_NEAR(g.arm[0], 99.75, 1e-4);
  for (int at : {0, 2}) {
    SCOPED_TRACE(at);
    EXPECT_NEAR(g.design_moment[at][0], -475.38, 0.01);
    EXPECT_NEAR(std::fabs(g.design_shear[at][0]), 475.38, 0.01);
    EXPECT_NEAR(g.required_area[at][1], 21.40, 0.01);
    EXPECT_LT(g.required_area[at][1], 475.38e6 / (215 * 997.5) / 100);
    EXPECT_GT(5 * 5.07, 475.38e6 / (215 * 997.5) / 100);
    EXPECT_NEAR(g.allow_moment[at][1], 571.94, 0.01);
    EXPECT_NEAR(g.allow_shear[at][0], 574.63, 0.01);
    EXPECT_NEAR(g.allow_shear[at][1], 573.60, 0.01);
    EXPECT_LT(std::fabs(g.design_shear[at][0]) + 1.5 * std::fabs(g.design_shear[at][1]), g.allow_shear[at][1]);
  }
  EXPECT_NEAR(g.design_moment[1][0], 237.69, 0.01);
  // The short-term design shear is the smaller of the shear from the ultimate moments and the
  // magnified one. Mu = 0.9 x 34,500 N/cm2 x 25.35 cm2 x 114 cm = 897.31 kN・m at each face,
  // ΣMu/l' = 2 x 897.31 / 6.0 = 299.10 kN, on Qo, the long-term shear of the contact pressure:
  // 475.38 at the left face, -475.38 at the right. Seismic force one way: left face the smaller
  // of 475.38 + 299.10 = 774.49 and 475.38 + 1.5 x 12.50 = 494.13, right face the smaller of
  // |-475.38 + 299.10| = 176.27 and |-475.38 + 18.75| = 456.63; the other way the mirror. At
  // each face the larger, 494.13, is over the long-term 475.38 and under the allowable 573.60
  // (0.86). The beam's own weight's end shear (75.06) as Qo gave 224.05 and 374.16.
  const double mu = 0.9 * 34500 * 25.35 * 114 / 100000, per_span = 2 * mu / 6.0;
  EXPECT_NEAR(g.yield_no_slab[1], mu, 0.01);
  EXPECT_NEAR(per_span, 299.10, 0.005);
  const double shears[3][2] = {{494.13, 176.27}, {18.75, 18.75}, {176.27, 494.13}};
  for (int at = 0; at < 3; ++at) {
    EXPECT_NEAR(g.design_shear[at][4], shears[at][0], 0.01) << at;
    EXPECT_NEAR(g.design_shear[at][5], shears[at][1], 0.01) << at;
  }
  for (int at : {0, 2}) {
    const double qo = g.design_shear[at][0];
    EXPECT_NEAR(std::min(std::fabs(qo + per_span), std::fabs(qo + 1.5 * 12.5)), g.design_shear[at][4], 0.01) << at;
    EXPECT_NEAR(std::min(std::fabs(qo - per_span), std::fabs(qo - 1.5 * 12.5)), g.design_shear[at][5], 0.01) << at;
    EXPECT_GE(std::max(g.design_shear[at][4], g.design_shear[at][5]), std::fabs(qo)) << at;
  }
  std::vector<const PdfPage*> beam;
  for (const PdfPage* p : pages_titled(pages, u8s(u8"地中梁断面算定")))
    if (p->text.find("X02-01A1") != std::string::npos) beam.push_back(p);
  ASSERT_EQ(beam.size(), 1u);
  for (const char* v : {"5-D25", "-475.38", "237.69", "21.40", "571.94", "917.77", "475.38", "574.63", "573.60", "D13-@200", "0.83",
                        "494.13", "176.27", "0.86"})
    EXPECT_NE(beam[0]->text.find(v), std::string::npos) << v;
  // No shortage: no NG beside the name, no mark after an allowable value or a ratio.
  for (const char* mark : {"NG", "*", "$"}) EXPECT_EQ(beam[0]->text.find(mark), std::string::npos) << mark;
  check_foundation_girder_pages_own_members(project_, pages);
}

// The mat: a lower slab of 300 under both panels of the foundation level, MS1 under X2-X3 and
// MS2 under X1-X2, each weighing 7.2 kN/m2 (0.3 x 24); MS2 with an uplift limit of 100 kN/m2,
// above any pressure its panel gets, so that the panel X1-X2 lifts off and the mat is computed
// again on the panel X2-X3 alone. The uplift switch of the foundation settings is on.
// The lower slabs of the foundation level, as the input program places them: slab list
// left under the panel X1-X2 and right under X2-X3, the uplift switch of the foundation
// settings on, and the mat slab's bars (0: the settings' own).
void mat_slabs(const fs::path& project, int16_t left, int16_t right, uint8_t bar) {
  const Rcnt grid = records<Rcnt>(project / "RCNT.DAT").at(0);
  std::vector<IdSeg> cells = records<IdSeg>(project / "IDSEG.DAT");
  std::vector<SSeg> panels = records<SSeg>(project / "S_SEG.DAT");
  for (int x : {2, 4}) {
    IdSeg& c = cells.at(static_cast<size_t>(2 * grid.cells_x + x));  // level 0, row 2
    ASSERT_EQ(c.kind, cell_kind::panel);
    c.flags |= panel_flag::lower_slab;
    panels.at(static_cast<size_t>(c.record)).lower_slab[0] = x == 4 ? right : left;
  }
  write_all(project / "IDSEG.DAT", cells);
  write_all(project / "S_SEG.DAT", panels);
  std::vector<FtkyopiRecord> settings = records<FtkyopiRecord>(project / "FTKYOPI.DAT");
  ASSERT_EQ(settings.size(), 1u);
  settings[0].mat_uplift = 1;
  if (bar != 0) settings[0].slab_bar1 = bar;
  write_all(project / "FTKYOPI.DAT", settings);
}

// MS1 and MS2 under the two panels, MS2 (the one with the uplift limit) under X1-X2 where
// the left panel is to lift, else under X2-X3.
void mat_lists(const fs::path& project, bool left_lifts) {
  std::vector<Slist> slabs = records<Slist>(project / "SLIST.DAT");
  ASSERT_FALSE(slabs.empty());
  int16_t numbers[2] = {};
  for (int m = 0; m < 2; ++m) {
    Slist s = slabs[0];
    std::snprintf(s.name, sizeof s.name, "MS%d", m + 1);
    s.thickness = 300;
    s.mat_values[0] = 7200;
    s.mat_values[1] = m == 0 ? 0 : 100000;
    slabs.push_back(s);
    numbers[m] = static_cast<int16_t>(slabs.size());
  }
  write_all(project / "SLIST.DAT", slabs);
  if (left_lifts)
    mat_slabs(project, numbers[1], numbers[0], 0);
  else
    mat_slabs(project, numbers[0], numbers[1], 0);
}

void mat_foundation(const fs::path& project) { mat_lists(project, true); }

TEST_F(SampleReports, MatWhosePanelLiftsOff) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, mat_foundation, {}, "sample_a_mat"});
  std::vector<KwBetaRecord> beta = table_of<KwBetaRecord>(project_, "KW_BETA");
  const std::vector<KwBtsRecord> panels = table_of<KwBtsRecord>(project_, "KW_BTS");
  const std::vector<KwBtbRecord> points = table_of<KwBtbRecord>(project_, "KW_BTB");
  ASSERT_EQ(beta.size(), 1u);
  ASSERT_EQ(panels.size(), 2u);
  ASSERT_EQ(points.size(), 7u);
  KwBetaRecord& b = beta[0];
  // The panel X1-X2 (4 x 6 m) lifts off: it leaves the contact area, and the load points that
  // stand on it alone (the walls of X1 and the walls X1-X2 of Y1 and Y2) lose their contact.
  // The wall of X2 stands on the panel X2-X3 as well and keeps it.
  const KwBtsRecord& lifted = panels[0];
  const KwBtsRecord& bearing = panels[1];
  ASSERT_EQ(lifted.x, 2);
  ASSERT_EQ(bearing.x, 4);
  EXPECT_EQ(lifted.active, 0);
  EXPECT_EQ(lifted.value524, 0.0f);
  EXPECT_EQ(lifted.sigma_m, 0.0f);
  EXPECT_EQ(bearing.active, 1);
  // The building does not get lighter when part of its mat leaves the ground: by hand, the
  // walls X1-X2 (240.11 kN each, at x = 2 m), X2-X3 (329.14 each, at 6.5), X1 (406.57, at 0),
  // X2 (609.57, at 4) and X3 (423.97, at 9) and the two panels (7.2 x 24 = 172.8 at 2 and 7.2
  // x 30 = 216 at 6.5): ΣW = 2967.41 kN with the x-moment 13242.85 kN・m, all of it on the 30
  // m2 of the panel X2-X3: σ0 = 2967.41 / 30 = 98.91 kN/m2 (the loads left on the mat were
  // 1298.25 kN before, σ0 43.27).
  double weight = bearing.value568[0] + lifted.value568[0];
  EXPECT_NEAR(weight, 216.0 + 172.8, 1e-3);
  int active = 0;
  for (const KwBtbRecord& q : points) {
    EXPECT_EQ(q.active, q.length12 < 4000 ? 0 : 1) << q.x << "," << q.y;
    weight += q.weight;
    active += q.active;
  }
  EXPECT_EQ(active, 4);
  EXPECT_NEAR(weight, 2967.41, 0.01);
  EXPECT_NEAR(kw_beta_at(b, 4), weight, 0.01);
  EXPECT_NEAR(kw_beta_at(b, 16), 30.0, 1e-4);
  EXPECT_NEAR(kw_beta_at(b, 36), 6.5, 1e-4);
  EXPECT_NEAR(kw_beta_at(b, 40), 3.0, 1e-4);
  EXPECT_NEAR(kw_beta_at(b, 44), 5.0 * 6 * 6 * 6 / 12, 1e-3);  // ΣIx = 90 m4
  EXPECT_NEAR(kw_beta_at(b, 48), 6.0 * 5 * 5 * 5 / 12, 1e-3);  // ΣIy = 62.5 m4
  EXPECT_NEAR(kw_beta_at(b, 84), weight / 30, 1e-3);
  // The pressure field σ = σ0 + My/ΣIx (y - y0) + Mx/ΣIy (x - x0) integrated over the panel
  // that bears, x from 4 to 9 m and y from 0 to 6 m (in steps of 1 cm, midpoint rule): the
  // whole ΣW.
  const double s0 = kw_beta_at(b, 84), ax = kw_beta_at(b, 76) / kw_beta_at(b, 48), ay = kw_beta_at(b, 80) / kw_beta_at(b, 44);
  double integral = 0;
  for (int i = 0; i < 500; ++i)
    for (int k = 0; k < 600; ++k) {
      const double x = 4 + (i + 0.5) / 100, y = (k + 0.5) / 100;
      integral += (s0 + ay * (y - kw_beta_at(b, 40)) + ax * (x - kw_beta_at(b, 36))) * 1e-4;
    }
  EXPECT_NEAR(integral, weight, 1e-3 * weight);
  // The load centre, 13242.85 / 2967.41 = 4.463 m, lies 2.037 m left of the centre of area:
  // Mx = 13242.85 - 2967.41 x 6.5 = -6045.30 kN・m, and the straight line would fall by
  // 6045.30 / 62.5 = 96.72 kN/m2 a metre, -142.90 kN/m2 at X3: the ground would pull. The load
  // stands outside the middle third (5 / 6 = 0.833 m) of the panel that bears, inside the
  // panel: the pressure is found without tension, a triangle from X2 of length 3 (2.5 - 2.0372)
  // = 1.388 m, its peak 2 x 2967.41 / (3 x 6 x 0.4628) = 712.48 kN/m2 at the wall of X2; the
  // walls X2-X3 (2.5 m from X2) and X3 bear nothing. The panel bears the whole load: its mean
  // is the pressure's resultant over its area, 2967.41 / 30 = 98.91 kN/m2 (σm × A = ΣW), not
  // the mean of its walls 712.48 / 4 = 178.12, which would carry 5,343.6 kN.
  EXPECT_NEAR(kw_beta_at(b, 76), -6045.30, 0.05);
  EXPECT_EQ(b.contact, kBetaContactNoTension);
  ASSERT_EQ(points[6].x, 5);
  ASSERT_EQ(points[5].x, 3);
  EXPECT_EQ(points[6].pressure, 0);
  EXPECT_NEAR(points[5].pressure, 712.48, 0.01);
  for (size_t j : {1, 3}) EXPECT_EQ(points[j].pressure, 0) << j;
  EXPECT_NEAR(bearing.sigma_m, weight / 30, 0.01);
  EXPECT_NEAR(bearing.sigma_m * 30, kw_beta_at(b, 4), 0.5);

  // The mat's pages: the panel that bears with its 30 m2 and 216 kN, the loads and pressures
  // above, the lifted panel at 0, the pressures named as found without tension. The slab is
  // designed for its mean pressure less its own weight as the floor division put it on the
  // walls (0.3 x 24 = 7.2) and less the slab list's load on it (7.2): 98.91 - 14.4 = 84.51
  // kN/m2.
  Expected e;
  // Those of sample A.
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"内力仕事表"),        u8s(u8"通り別耐力集計表"),     u8s(u8"保有水平耐力判定表"),
                 u8s(u8"保有水平耐力ｸﾞﾗﾌ"),  u8s(u8"モーメント図 (長期)"),  u8s(u8"壁梁のＣ,Ｍｏ,Ｑ図"),
                 u8s(u8"断面検定比図(長期)"), u8s(u8"梁断面検定"),          u8s(u8"片持梁 Mo, Qo"),
                 u8s(u8"縦方向せん断筋"),    u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  e.values = {{u8s(u8"ベタ基礎の接地圧１"), {"30.000", "90.00", "62.50"}},
              {u8s(u8"ベタ基礎の接地圧２"),
               {"216.000", "2967.408", "98.914", "712.479", u8s(u8"浮上"), u8s(u8"引張除外"), u8s(u8"他床負担"), u8s(u8"梁 長期"),
                u8s(u8"床 長期")}},
              // The eccentric distance under 偏心距離 and the ratio ex / √(12 / r) under 偏心率:
              // r = √((90 + 62.5) / 30) = 2.2546, -2.0372 / √(12 / 2.2546) = -0.8830.
              {u8s(u8"ベタ基礎の接地圧３"), {"6.500", "-2.0372", "-0.8830"}},
              {u8s(u8"ベタ基礎スラブの算定"), {"84.51"}}};
  check_document(pages, frame_words(), e);
  // The slab page says what its two lines of a position hold: the lifted panel's second line
  // is its slab at the uplift limit, 100 - 7.2 = 92.80 kN/m2 up; the bearing panel has no limit.
  EXPECT_TRUE(titled_holds(pages, u8s(u8"ベタ基礎スラブの算定"),
                           u8s(u8"上段：接地圧による荷重　　下段：浮き上がりの限度による荷重（限度のない床は（なし））")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"ベタ基礎スラブの算定"), "92.80"));
  // Those of sample A, 床（下）配置 and 基礎反力図(長期).
  check_drawing_labels(pages, 9);
  // None of the five foundation beams (under the walls, each one piece with its wall) can take
  // a foundation-girder list, so none is checked: each is named as a beam under a wall, not as
  // one whose list was forgotten.
  const std::vector<const PdfPage*> unchecked = pages_titled(pages, u8s(u8"断面検定を行っていない地中梁"));
  ASSERT_EQ(unchecked.size(), 1u);
  const std::string no_list = u8s(u8"壁下の地中梁（地中梁リストを指定できない部材）");
  EXPECT_EQ(occurrences(unchecked[0]->text, no_list), 5u);
  EXPECT_EQ(occurrences(unchecked[0]->text, u8s(u8"地中梁リストが指定されていません")), 0u);
  for (const char* line : {"Y1", "Y2", "X1", "X2", "X3"})
    EXPECT_TRUE(line_holds(*unchecked[0], {line, u8s(u8"通り"), no_list})) << line;
}

// The same mat with the uplift limit under the other panel: the panel X2-X3 lifts off and the
// panel X1-X2 (x from 0 to 4 m) is left to bear. The load does not move: ΣW = 2967.41 kN with
// the x-moment 13242.85 kN・m, its centre at 13242.85 / 2967.41 = 4.463 m, beyond the panel that
// bears (its centre at 2.0 m, ex = 2.463 m). No pressure of the ground can carry that: the mat
// overturns, and it is named so in the run log and on its page, with no pressure judged OK.
void mat_foundation_other_panel_lifts(const fs::path& project) { mat_lists(project, false); }

TEST_F(SampleReports, MatWhoseLoadLeavesTheBearingPanelOverturns) {
  const std::vector<PdfPage> pages =
      print({"sample_a", 5900, 1, mat_foundation_other_panel_lifts, {}, "sample_a_mat_overturns"});
  const std::vector<KwBetaRecord> beta = table_of<KwBetaRecord>(project_, "KW_BETA");
  ASSERT_EQ(beta.size(), 1u);
  EXPECT_EQ(beta[0].contact, kBetaContactOverturns);
  const std::string log = plat::cp932_to_utf8(get("c/ODRIX4/ZELVO.LOG"));
  const size_t at = log.find(u8s(u8"( NG ) 転倒"));
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_NE(log.find("ex = 2.463", at), std::string::npos) << log.substr(at, 200);
  const std::vector<const PdfPage*> pressure = pages_titled(pages, u8s(u8"ベタ基礎の接地圧２"));
  ASSERT_EQ(pressure.size(), 1u);
  EXPECT_NE(pressure[0]->text.find(u8s(u8"転倒 NG")), std::string::npos) << pressure[0]->text;
  EXPECT_EQ(pressure[0]->text.find(u8s(u8"引張除外")), std::string::npos);
  // No pressure exists: no figure stands where the straight line would give one (some of them
  // negative, a pull no ground gives), each panel and wall says 転倒 instead, and none is
  // judged: no OK, and no NG beside a pressure either, only the mat's own 転倒 NG.
  for (const std::string& row : {u8s(u8"床1"), u8s(u8"床2"), std::string("240.112"), std::string("609.568")})
    EXPECT_TRUE(line_holds(*pressure[0], {row, u8s(u8"転倒")})) << row << "\n" << pressure[0]->text;
  const std::string table = section_of(*pressure[0], u8s(u8"ベタ基礎の接地圧２"), u8s(u8"ベタ基礎の接地圧３"));
  ASSERT_FALSE(table.empty());
  for (size_t at = table.find('-'); at != std::string::npos; at = table.find('-', at + 1))
    EXPECT_FALSE(at + 1 < table.size() && std::isdigit(static_cast<unsigned char>(table[at + 1])))
        << "a negative figure: " << table.substr(at, 12) << "\n" << table;
  EXPECT_EQ(pressure[0]->text.find("OK"), std::string::npos) << pressure[0]->text;
  EXPECT_GE(occurrences(pressure[0]->text, u8s(u8"転倒 NG")), 1u) << pressure[0]->text;
  EXPECT_EQ(occurrences(pressure[0]->text, "NG"), occurrences(pressure[0]->text, u8s(u8"転倒 NG"))) << pressure[0]->text;
  // No pressure exists to design the slab for: each panel's row says 転倒 NG, with no σ × α and
  // no bars, and nothing is passed.
  const std::vector<const PdfPage*> slab = pages_titled(pages, u8s(u8"ベタ基礎スラブの算定"));
  ASSERT_EQ(slab.size(), 1u);
  for (const std::string& panel : {u8s(u8"床1"), u8s(u8"床2")})
    EXPECT_TRUE(line_holds(*slab[0], {panel, u8s(u8"転倒 NG")})) << panel << slab[0]->text;
  EXPECT_TRUE(line_holds(*slab[0], {u8s(u8"σ×α="), u8s(u8"転倒")})) << slab[0]->text;
  EXPECT_EQ(slab[0]->text.find("@"), std::string::npos) << slab[0]->text;
  EXPECT_EQ(slab[0]->text.find(u8s(u8"ＯＫ")), std::string::npos) << slab[0]->text;
}

// Sample A on a mat an engineer would submit: one lower slab MS1 of 400 under both panels,
// the fill on it (0.15 m of earth, 3.0 kN/m2) as the mat's own load and no uplift limit; the
// mat slab's bars D16. The uplift switch is on: nothing lifts.
void ordinary_mat(const fs::path& project) {
  std::vector<Slist> slabs = records<Slist>(project / "SLIST.DAT");
  ASSERT_FALSE(slabs.empty());
  Slist s = slabs[0];
  std::snprintf(s.name, sizeof s.name, "MS1");
  s.thickness = 400;
  s.mat_values[0] = 3000;
  s.mat_values[1] = 0;
  slabs.push_back(s);
  const int16_t number = static_cast<int16_t>(slabs.size());
  write_all(project / "SLIST.DAT", slabs);
  mat_slabs(project, number, number, 16);
}

TEST_F(SampleReports, MatOfAnOrdinaryDesignPasses) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, ordinary_mat, {}, "sample_a_mat_pass"});
  std::vector<KwBetaRecord> beta = table_of<KwBetaRecord>(project_, "KW_BETA");
  const std::vector<KwBtsRecord> panels = table_of<KwBtsRecord>(project_, "KW_BTS");
  const std::vector<KwBtbRecord> points = table_of<KwBtbRecord>(project_, "KW_BTB");
  ASSERT_EQ(beta.size(), 1u);
  ASSERT_EQ(panels.size(), 2u);
  ASSERT_EQ(points.size(), 7u);
  KwBetaRecord& b = beta[0];
  // By hand. The walls carry what they carried on the 300 mm mat of the lifting design
  // (2,578.61 kN: 2 x 240.11 + 2 x 329.14 + 406.57 + 609.57 + 423.97) and the 100 mm more of
  // slab the floor division puts on them, 0.1 x 24 x 54 = 129.60 kN: 2,708.21 kN. The fill
  // stands on the panels, 3.0 x 24 = 72 kN at x = 2 m and 3.0 x 30 = 90 kN at 6.5 m. ΣW =
  // 2,870.21 kN on ΣA = 54 m2: σ0 = 53.152 kN/m2. Both panels' loads are spread over them
  // symmetrically about their centres (the walls' shares by the 45-degree division, the fill
  // uniform), so the load moment is 11,493.27 + (2.4 + 3.0)(24 x 2 + 30 x 6.5) = 12,805.47
  // kN・m: the load centre x = 4.4615 m, 0.0385 m left of the centre of area (4 x 6 x 2 + 5 x 6
  // x 6.5) / 54 = 4.5 m, Mx = -110.49 kN・m. ΣIy = 6 x 4^3 / 12 + 24 x 2.5^2 + 6 x 5^3 / 12 +
  // 30 x 2^2 = 364.5 m4, ΣIx = (4 + 5) x 6^3 / 12 = 162 m4; the pressure falls by 110.49 /
  // 364.5 = 0.3031 kN/m2 a metre: 54.52 at X1, 51.79 at X3, the panels' means 53.91 (X1-X2)
  // and 52.55 (X2-X3). Every point bears, nothing lifts.
  double weight = 0;
  for (const KwBtsRecord& p : panels) {
    EXPECT_EQ(p.active, 1);
    weight += p.value568[0];
  }
  EXPECT_NEAR(weight, 72.0 + 90.0, 1e-3);
  // Each wall's load is that on the 300 mm mat plus 2.4 kN/m2 over its share of the panels by
  // the 45-degree division: the walls X1-X2 a triangle of 4 x 2 / 2 = 4 m2, 240.11 + 9.60 =
  // 249.71; X2-X3 6.25 m2, 329.14 + 15.00 = 344.14; X1 a trapezoid of (6 + 2) / 2 x 2 = 8 m2,
  // 406.57 + 19.20 = 425.77; X3 (6 + 1) / 2 x 2.5 = 8.75 m2, 423.97 + 21.00 = 444.97; X2 both,
  // 609.57 + 40.20 = 649.77.
  struct Wall {
    int32_t x, y;  // mm
    double n;
  };
  const Wall walls[] = {{2000, 0, 249.71},    {2000, 6000, 249.71}, {6500, 0, 344.14},   {6500, 6000, 344.14},
                        {0, 3000, 425.77},    {4000, 3000, 649.77}, {9000, 3000, 444.97}};
  for (const KwBtbRecord& q : points) {
    SCOPED_TRACE(std::to_string(q.length12) + "," + std::to_string(q.length16));
    EXPECT_EQ(q.active, 1);
    EXPECT_GT(q.pressure, 0);
    const Wall* wall = std::find_if(std::begin(walls), std::end(walls),
                                    [&](const Wall& w) { return w.x == q.length12 && w.y == q.length16; });
    ASSERT_NE(wall, std::end(walls));
    EXPECT_NEAR(q.weight, wall->n, 0.01);
    weight += q.weight;
  }
  EXPECT_NEAR(weight, 2870.21, 0.05);
  EXPECT_NEAR(kw_beta_at(b, 4), weight, 0.01);
  EXPECT_NEAR(kw_beta_at(b, 16), 54.0, 1e-4);
  EXPECT_NEAR(kw_beta_at(b, 36), 4.5, 1e-4);
  EXPECT_NEAR(kw_beta_at(b, 40), 3.0, 1e-4);
  EXPECT_NEAR(kw_beta_at(b, 44), 162.0, 1e-3);
  EXPECT_NEAR(kw_beta_at(b, 48), 364.5, 1e-3);
  EXPECT_NEAR(kw_beta_at(b, 84), 53.152, 1e-3);
  EXPECT_NEAR(kw_beta_at(b, 76), -110.49, 0.05);
  // The pressure field integrated over the whole mat, x from 0 to 9 m and y from 0 to 6 m (in
  // steps of 1 cm, midpoint rule): ΣW.
  const double s0 = kw_beta_at(b, 84), ax = kw_beta_at(b, 76) / kw_beta_at(b, 48), ay = kw_beta_at(b, 80) / kw_beta_at(b, 44);
  double integral = 0;
  for (int i = 0; i < 900; ++i)
    for (int k = 0; k < 600; ++k) {
      const double x = (i + 0.5) / 100, y = (k + 0.5) / 100;
      integral += (s0 + ay * (y - kw_beta_at(b, 40)) + ax * (x - kw_beta_at(b, 36))) * 1e-4;
    }
  EXPECT_NEAR(integral, weight, 1e-4 * weight);
  const KwBtsRecord& left = panels[0];
  const KwBtsRecord& right = panels[1];
  ASSERT_EQ(left.x, 2);
  ASSERT_EQ(right.x, 4);
  EXPECT_NEAR(left.sigma_m, 53.91, 0.005);
  EXPECT_NEAR(right.sigma_m, 52.55, 0.005);

  // The mat slab. Its own weight is in σm once, through the walls (the 129.60 kN above), the
  // fill once, through ΣW: the net upward load is σm - 24 x 0.4 - 3.0, w = 53.91 - 12.60 =
  // 41.31 kN/m2 (X1-X2) and 52.55 - 12.60 = 39.95 (X2-X3). j = 7/8 (0.4 - 0.1) = 0.2625 m, ft
  // = 195 N/mm2, fa = 2.1 N/mm2. X2-X3, lx = 5, ly = 6: wx = 6^4 / (5^4 + 6^4) w = 26.95;
  // Mx1 = -wx lx^2 / 12 = -56.14 kN・m/m, at = 56.14 / (195,000 x 0.2625) = 10.97 cm2/m (D16:
  // 1.99 / 10.97 = 0.181 m, D16@180); Mx2 = 37.43; My1 = -w lx^2 / 24 = -41.61, My2 = 27.74;
  // Qx = 0.52 w lx = 103.86 kN/m, τx = 103.86 / 0.2625 = 395.65 kN/m2 (0.40 N/mm2, under the
  // long-term fs of 0.7), ψ = 103.86 / (2,100 x 0.2625) = 18.84 cm/m. X1-X2, lx = 4: Mx1 =
  // -45.99, Qx = 85.92, τx = 327.33. σm x 1.2 = 64.69 and 63.05 <= fe = 100.
  struct Hand {
    const KwBtsRecord* p;
    double w, mx1, at, qx, tau;
  };
  for (const Hand& h : {Hand{&left, 41.31, -45.99, 8.99, 85.92, 327.33}, Hand{&right, 39.95, -56.14, 10.97, 103.86, 395.65}}) {
    SCOPED_TRACE(h.p->x);
    EXPECT_NEAR(h.p->load[0], h.w, 0.005);
    EXPECT_NEAR(h.p->moment[0][0], h.mx1, 0.01);
    EXPECT_NEAR(h.p->bar_area[0][0], h.at, 0.005);
    EXPECT_NEAR(h.p->shear[0][0], h.qx, 0.01);
    EXPECT_NEAR(h.p->tau[0][0], h.tau, 0.05);
    EXPECT_LT(h.p->sigma_m * 1.2, 100.0);
  }

  Expected e;
  // Those of sample A.
  e.unprinted = {u8s(u8"地下室の設計"), u8s(u8"内力仕事表"),        u8s(u8"通り別耐力集計表"),     u8s(u8"保有水平耐力判定表"),
                 u8s(u8"保有水平耐力ｸﾞﾗﾌ"),  u8s(u8"モーメント図 (長期)"),  u8s(u8"壁梁のＣ,Ｍｏ,Ｑ図"),
                 u8s(u8"断面検定比図(長期)"), u8s(u8"梁断面検定"),          u8s(u8"片持梁 Mo, Qo"),
                 u8s(u8"縦方向せん断筋"),    u8s(u8"計算終了ﾒｯｾｰｼﾞ")};
  e.values = {{u8s(u8"ベタ基礎の接地圧１"), {"54.000", "162.00", "364.50"}},
              {u8s(u8"ベタ基礎の接地圧２"), {"2870.208", "249.712", "649.768", "53.910", "52.546", "54.516", "51.788"}},
              {u8s(u8"ベタ基礎スラブの算定"), {"41.31", "39.95", "-56.14", "10.97", "103.86", "D16@180", "64.69"}}};
  check_document(pages, frame_words(), e);
  for (const char8_t* title : {u8"ベタ基礎の接地圧２", u8"ベタ基礎スラブの算定"})
    for (const PdfPage* p : pages_titled(pages, u8s(title))) {
      SCOPED_TRACE(printed_page_number(*p));
      EXPECT_EQ(p->text.find(u8s(u8"浮上")), std::string::npos);
      EXPECT_EQ(p->text.find(u8s(u8"ＮＧ")), std::string::npos);
    }
  // The plans are those of the lifting mat's building, whose test checks their labels.
  // The foundation beams all stand under walls, whose pieces take no foundation-girder list:
  // the step checks none of them, and the page names each with that reason.
  const std::vector<const PdfPage*> unchecked = pages_titled(pages, u8s(u8"断面検定を行っていない地中梁"));
  ASSERT_EQ(unchecked.size(), 1u);
  EXPECT_EQ(occurrences(unchecked[0]->text, u8s(u8"壁下の地中梁（地中梁リストを指定できない部材）")), 5u);
  EXPECT_TRUE(table_of<KmGdawRecord>(project_, "KM_GDAW").empty());
}

// A basement list of one closed cell 4.0 m wide and 3.0 m high, every member 30 cm thick with
// D13 bars at 70 mm, dead and live loads of 1,000 and 2,000 N/m² on both slabs, SD295A, 6.0 m
// long across, no earth, no water.
BoxInp basement_list(const char* name) {
  BoxInp in = box_sample::closed_box();
  std::memset(in.name, 0, sizeof in.name);
  std::memcpy(in.name, name, std::strlen(name));
  in.length = 6.0f;
  in.cover = 70;
  for (int16_t& b : in.bar1) b = 13;
  in.bearing = 100.0f;
  in.friction = 0.5f;
  return in;
}

// Five basement lists, one for each check an examiner looks at. The cell weighs 124.8 kN:
// slabs 2 x (24 x 0.3 x 4.3 / 4 + 1 + 2) x 4 = 2 x 42.96 kN, walls 2 x 24 x 0.3 x 2.7 = 2 x
// 19.44 kN.
void basement_lists(const fs::path& project) {
  // Earth on the left up to 3.0 m and water up to 1.0 m, buoyancy considered: F = 0.5 x 18
  // x 3.0 x 3.0 / 2 + 10 x 1.0 x 1.0 / 2 = 45.5 kN; the water, 1.15 m deep at the bottom
  // slab's underside, lifts 10 x 1.15 x 4.3 = 49.45 kN, so R = 0.5 x (124.8 - 49.45) = 37.67
  // kN: NG.
  BoxInp sliding = basement_list("B1");
  sliding.earth_side = 0;
  sliding.ground_left = 3.0f;
  sliding.water_left = 1.0f;
  sliding.buoyancy = 1;
  // Earth on both sides up to 2.0 m, short-term analysis, 30 kN/m² allowed: each support
  // bears its slabs and its wall, 42.96 + 19.44 = 62.40 kN over 2.0 m, 31.20 kN/m²: NG.
  BoxInp bearing = basement_list("B2");
  bearing.ground_left = bearing.ground_right = 2.0f;
  bearing.term = 2;
  bearing.bearing = 30.0f;
  // Water up to the top slab's centreline on both sides, 3.15 m on the underside: 10 x 3.15 x
  // 4.3 = 135.45 kN lift 124.8 kN. It floats.
  BoxInp floating = basement_list("B3");
  floating.buoyancy = 1;
  floating.water_left = floating.water_right = 3.0f;
  // A cell 0.5 m wide with 40 kN on the bottom 0.09375 m from the left wall (three joints
  // within 0.1 m) and 25 kN on the top 1 m left of the box: ΣW = 2 x (24 x 0.3 x 0.8 / 0.5 +
  // 3) x 0.5 + 2 x 19.44 + 40 = 93.40 kN, the load outside in nothing.
  BoxInp points = basement_list("B4");
  points.span[0] = 0.5f;
  points.point_count = 2;
  points.point[0].level = 1;
  points.point[0].x = 0.09375f;
  points.point[0].vertical = 40.0f;
  points.point[1].level = 0;
  points.point[1].x = -1.0f;
  points.point[1].vertical = 25.0f;
  // A top slab of 10 cm under 20,000 N/m² live, 6.0 x 6.0 m: W = 24 x 0.1 x 6.3 / 6 + 1 + 20
  // = 23.52 kN/m²; Q = 0.52 x 23.52 x 6.0 = 73.38 kN a metre, τ = Q / j = 73.38 / 0.02625 =
  // 2795.52 kN/m²; the edge moment 23.52 / 2 x 36 / 12 = 35.28 kN・m asks D13 at 18.4 mm,
  // 55 bars a metre: NG.
  BoxInp slab = basement_list("B5");
  slab.span[0] = 6.0f;
  slab.thickness[3] = 10.0f;
  slab.live_top = 20000.0f;
  // 30 kN on the right wall's top at x = 4.10, inside its face at 4.15: it stands on the box,
  // ΣW = 124.8 + 30 = 154.80 kN. 20 kN at x = -0.70, beyond the left wall's face at -0.15, is
  // left out: named in the run log and on the design page (計算外).
  BoxInp wall = basement_list("B6");
  wall.point_count = 2;
  wall.point[0].level = 0;
  wall.point[0].x = 4.10f;
  wall.point[0].vertical = 30.0f;
  wall.point[1].level = 0;
  wall.point[1].x = -0.70f;
  wall.point[1].vertical = 20.0f;
  // Eleven point loads of 5 kN/m on the bottom at x = 0.3, 0.6, ... 3.3: every one counts
  // (ΣW = 124.8 + 55 = 179.80 kN) and every one is printed, the eleventh too.
  BoxInp eleven = basement_list("B7");
  eleven.point_count = 11;
  for (int k = 0; k < kBoxPointLoads; k++) {
    eleven.point[k].level = 1;
    eleven.point[k].x = 0.3f * static_cast<float>(k + 1);
    eleven.point[k].vertical = 5.0f;
  }
  // A left wall of 0 cm: no section, named by the calculation and designed nothing.
  BoxInp no_wall = basement_list("B8");
  no_wall.thickness[0] = 0.0f;
  write_all(project / "BOX_INP.DAT",
            std::vector<BoxInp>{sliding, bearing, floating, points, slab, wall, eleven, no_wall});
}

TEST_F(SampleReports, BasementLists) {
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, basement_lists, {}, "sample_a_basement", true, true});
  // The run log names the floating box and the load outside the box.
  const std::string log = plat::cp932_to_utf8(get("c/ODRIX4/ZELVO.LOG"));
  EXPECT_NE(log.find(u8s(u8"リスト番号[  3]　浮き上がり：重量 124.80 kN ≦ 浮力 135.45 kN")), std::string::npos) << log;
  EXPECT_NE(log.find(u8s(u8"リスト番号[  4]　集中荷重 2 は箱の外：計算に含めない")), std::string::npos) << log;
  EXPECT_EQ(log.find(u8s(u8"リスト番号[  1]　浮き")), std::string::npos);
  EXPECT_NE(log.find(u8s(u8"リスト番号[  6]　集中荷重 2 は箱の外")), std::string::npos) << log;
  EXPECT_NE(log.find(u8s(u8"リスト番号[  8]　部材厚さエラー：左側壁の厚さが 0.0 cm")), std::string::npos) << log;
  EXPECT_EQ(log.find(u8s(u8"リスト番号[  6]　集中荷重 1")), std::string::npos) << log;

  const std::string sliding = u8s(u8"地下室の水平移動"), bearing = u8s(u8"地下室の支点反力");
  const std::string slabs = u8s(u8"地下室スラブ簡易計算");
  const std::vector<const PdfPage*> slide = pages_titled(pages, sliding);
  const std::vector<const PdfPage*> bear = pages_titled(pages, bearing);
  const std::vector<const PdfPage*> slab = pages_titled(pages, slabs);
  ASSERT_FALSE(slide.empty());
  ASSERT_FALSE(bear.empty());
  ASSERT_FALSE(slab.empty());
  auto any_line = [](const std::vector<const PdfPage*>& item, const std::vector<std::string>& texts) {
    return std::any_of(item.begin(), item.end(), [&](const PdfPage* p) { return line_holds(*p, texts); });
  };
  // Sliding: B1 with the uplift taken off, B3 floating, B4 with the load outside left out.
  EXPECT_TRUE(any_line(slide, {"45.50"}));
  EXPECT_TRUE(any_line(slide, {"75.35", "0.50", "37.67"}));
  EXPECT_TRUE(any_line(slide, {"-10.65", "0.50", "0.00"}));
  EXPECT_TRUE(any_line(slide, {"93.40", "0.50", "46.70"}));
  EXPECT_TRUE(any_line(slide, {u8s(u8"ＮＧ（浮き上がり）")}));
  EXPECT_FALSE(any_line(slide, {"118.40"}));  // 93.40 with the load outside the box
  EXPECT_TRUE(any_line(slide, {"154.80", "0.50", "77.40"}));  // B6 with the load on its wall
  // Bearing, from the one ground pressure of each box. B1: the earth and water on the left
  // turn it, M = 40.5 × 1.0 + 5.0 / 3 = 42.17 kN·m, e = 42.17 / 75.35 = 0.560 m, the pressure
  // runs from 3.03 to 34.65 kN/m²: V 21.86 (V/w 10.93, largest 18.84) and 53.49 (V/w 26.74,
  // largest 34.65), 75.35 in all. B4: 40 kN near the left wall, e = 17.1 / 93.4 - 0.25 =
  // -0.0669 m, from 336.81 to 36.79 kN/m² across 0.5 m: V 65.45 and 27.95, 93.40 in all. B2
  // with its walls, NG; B3 floats and bears nothing.
  EXPECT_TRUE(any_line(bear, {"B1", "21.86", "2.000", "10.93", "18.84"}));
  EXPECT_TRUE(any_line(bear, {"53.49", "2.000", "26.74", "34.65"}));  // support 2 of B1
  EXPECT_TRUE(any_line(bear, {"B4", "65.45", "0.250", "261.80", "336.80"}));
  EXPECT_TRUE(any_line(bear, {"27.95", "0.250", "111.80", "186.80"}));
  EXPECT_TRUE(any_line(bear, {"B2", "62.40", "2.000", "31.20", u8s(u8"ＮＧ")}));
  EXPECT_TRUE(any_line(bear, {"B3", "0.00", "2.000", "0.00", u8s(u8"ＮＧ 浮き上がり")}));
  EXPECT_FALSE(any_line(bear, {"21.48"}));
  EXPECT_FALSE(any_line(bear, {"B8"}));  // not designed
  // The refused list stands where its design would, with the calculation's reason.
  const std::vector<const PdfPage*> designs = pages_titled(pages, u8s(u8"地下室の設計"));
  EXPECT_TRUE(any_line(designs, {"B8"}));
  EXPECT_TRUE(any_line(designs, {u8s(u8"計算しない ］")}));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), u8s(u8"計算しない：部材厚さエラー：左側壁の厚さが 0.0 cm")));
  // Every point load is printed, the eleventh of B7 as well, and counted.
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計入力"), u8s(u8"11. 3.30 5.0 0.0 底")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), u8s(u8"底: 3.00 底: 3.30")));
  EXPECT_TRUE(any_line(slide, {"179.80", "0.50", "89.90"}));
  // The thin slab: the shear per metre, and NG with the bars its spacing asks.
  EXPECT_TRUE(any_line(slab, {"-35.28", "73.38", "2795.52", "55-D13 NG"}));
  for (const PdfPage* p : slab) EXPECT_EQ(p->text.find("@0 "), std::string::npos) << printed_page_number(*p);
  // Its shear against fs 0.60 N/mm2 (600 kN/m2): 2795.52 / 600 = 4.66, NG; on the design page
  // τ = 2.69 N/mm2 of the frame's shear, 4.48 times fs, NG.
  EXPECT_TRUE(any_line(slab, {"2795.52", "4.66 NG"}));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), "4.48*"));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), u8s(u8"計算外")));
  // Each support's largest ground pressure beside V/w, both held to qa.
  EXPECT_TRUE(any_line(bear, {u8s(u8"最大接地圧")}));
  // The submission document holds the basement chapter: the input list, the design with its
  // diagrams, the slabs, the reactions and the sliding check, every page of it under its title
  // and numbered.
  const std::string chapter = u8s(u8"《        15.地下室の設計        》");
  for (const char8_t* title : {u8"地下室の設計入力", u8"地下室の設計", u8"地下室スラブ簡易計算", u8"地下室の支点反力",
                               u8"地下室の水平移動"}) {
    const std::vector<const PdfPage*> item = pages_titled(pages, u8s(title));
    ASSERT_FALSE(item.empty()) << u8s(title);
    for (const PdfPage* p : item) {
      if (p->text.find(u8s(u8"計算終了ﾒｯｾｰｼﾞ")) != std::string::npos) continue;  // its row names the step
      EXPECT_NE(squeezed(p->text).find(squeezed(chapter)), std::string::npos) << printed_page_number(*p);
    }
  }
  // The needed bond perimeter of B2's bottom slab, Q / (fa j) = 40.92 kN / (1.80 N/mm2 x 201.25
  // mm) = 112.96 mm a metre, under millimetres as the legend has it; the slab table's forces and
  // bars per metre of width. B5's 10 cm top slab needs a spacing of 9.4 mm at its ends, below
  // the pitch step: the bars a metre needs, NG, never D13@0. No pitch specified: なし.
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), u8s(u8"端部 必要周長 (mm) 112.96")));
  EXPECT_TRUE(titled_holds(pages, slabs, u8s(u8"kN・m/m kN/m cm2/m cm/m kN/m2")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), u8s(u8"D13@50 107本NG")));
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), u8s(u8"配筋 なし なし なし なし")));
  for (const PdfPage* p : pages_titled(pages, u8s(u8"地下室の設計")))
    EXPECT_EQ(p->text.find("@0 "), std::string::npos) << printed_page_number(*p);
  // The contents page names the chapter at its first page; every page carries one number, and
  // the numbers run without a gap through the stress diagrams.
  const auto listed = contents_of(pages);
  const auto basement = std::find_if(listed.begin(), listed.end(),
                                     [](const auto& l) { return l.first == u8s(u8"地下室の設計"); });
  ASSERT_NE(basement, listed.end());
  ASSERT_GT(basement->second, 0);
  for (const PdfPage& p : pages) {
    if (printed_page_number(p) == basement->second) {
      EXPECT_NE(squeezed(p.text).find(squeezed(u8s(u8"地下室の設計入力"))), std::string::npos);
    }
  }
  int previous = 0;
  for (const PdfPage& p : pages) {
    const int number = printed_page_number(p);
    if (number == 0) continue;
    EXPECT_EQ(occurrences(p.text, "PAGE "), 1u) << number;
    if (previous != 0) {
      EXPECT_EQ(number, previous + 1);
    }
    previous = number;
  }
  // The short-term analysis of B2 designs with the long-term steel, 195 N/mm².
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), "195.00"));
  EXPECT_FALSE(titled_holds(pages, u8s(u8"地下室の設計"), "295.00"));
  // The calculation-end summary counts the basement's NGs in a row of its own, each mark its
  // pages print once, and ＮＧ計 is the sum of every row.
  // 20: the design's two bar arrangements that do not fit (107本NG, 57本NG) and the thin top
  // slab's two figures starred over their limits (its deflection -49.49*, τ/fs 4.48*), the thin
  // top slab's shear and bars on its four lines (8), both supports of B2, B3 and B4 (6) and the
  // two boxes that slide or float (2).
  const size_t marks = ng_marks(pages, {u8s(u8"地下室の設計"), slabs, bearing, sliding});
  EXPECT_EQ(marks, 20u);
  EXPECT_TRUE(titled_holds(pages, u8s(u8"地下室の設計"), "-49.49*"));
  EXPECT_EQ(ng_marks(pages, {u8s(u8"地下室の設計入力")}), 0u);
  const std::vector<int> row = summary_row(pages, u8s(u8"地下室の設計"));
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(static_cast<size_t>(row[0]), marks);
  EXPECT_TRUE(summary_row_done(pages, u8s(u8"地下室の設計")));
  EXPECT_EQ(summary_ng_total(pages), summary_ng_sum(pages));
  EXPECT_GE(summary_ng_total(pages), row[0]);
  EXPECT_TRUE(titled_holds(pages, u8s(u8"計算終了ﾒｯｾｰｼﾞ"), u8s(u8"ＮＧの数え方")));
}

// The basement test building printed with its stress diagrams on (the saved selection: every
// load case, two figures a sheet) in the submission report: each stress sheet carries one page
// header and its title and caption, and the numbers run without a gap through them.
TEST_F(SampleReports, BasementStressSheets) {
  auto input = [](const fs::path& project) {
    basement_lists(project);
    OutMemo memo{};
    memo.start_page = 1;
    memo.basement_diagrams = 1;
    for (uint8_t& c : memo.basement_cases) c = 1;
    memo.per_sheet = 2;
    write_one(project / "OUT_MEMO.DAT", "OUT_MEMO", memo);
  };
  const std::vector<PdfPage> pages = print({"sample_a", 5900, 1, input, {}, "sample_a_basement_diagrams", true});
  const std::string title = u8s(u8"地下室の応力図");
  const std::vector<const PdfPage*> sheets = pages_titled(pages, title);
  const char8_t* const cases[] = {u8"固定＋積載＋自重", u8"積雪荷重", u8"水平土圧", u8"水平水圧",
                                  u8"浮力", u8"地盤反力", u8"追加荷重", u8"組み合わせ"};
  ASSERT_GT(sheets.size(), 1u);
  for (const PdfPage* p : sheets) {
    EXPECT_EQ(occurrences(p->text, "PAGE "), 1u) << printed_page_number(*p);
    EXPECT_NE(squeezed(p->text).find(squeezed(title)), std::string::npos) << printed_page_number(*p);
    // The caption: the load case in brackets, then the list's name.
    const std::string text = squeezed(p->text);
    const bool captioned = std::any_of(std::begin(cases), std::end(cases), [&](const char8_t* c) {
      return text.find("[" + squeezed(u8s(c)) + "]B") != std::string::npos;
    });
    EXPECT_TRUE(captioned) << printed_page_number(*p);
  }
  // Every list's first case is on the sheets.
  for (const char* list : {"B1", "B2", "B3", "B4", "B5", "B6"})
    EXPECT_TRUE(titled_holds(pages, title, u8s(u8"[固定＋積載＋自重] ") + list)) << list;
  int previous = 0;
  for (const PdfPage& p : pages) {
    const int number = printed_page_number(p);
    if (number == 0) continue;
    EXPECT_EQ(occurrences(p.text, "PAGE "), 1u) << number;
    if (previous != 0) {
      EXPECT_EQ(number, previous + 1);
    }
    previous = number;
  }
}

// Every file of a folder with its bytes.
std::map<std::string, std::string> folder_files(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) out[e.path().filename().string()] = read_file(e.path());
  return out;
}

// A table file emptied to its header: its count 0 and no records after it, as a copy that lost
// them or a program that wrote the header alone leaves it.
void empty_to_header(const fs::path& file) {
  std::string head = read_file(file).substr(0, 40);
  ASSERT_EQ(head.size(), 40u) << file;
  const int32_t count = 0;
  std::memcpy(head.data() + 0x18, &count, 4);
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(head.data(), 40);
}

// Finished sample B (route 3: every step to 保有水平耐力, and 基礎) with, for each completion
// mark, the table its step fills for any building emptied to its header: the output program
// prints no report of zeros (the storey table empty gave 建築面積 0.00 m2 under "all done")
// but refuses the project (the notice, on standard error too, exit code 1) and leaves every
// file as it was. Step 12's mark vouches for the same table as step 9's: the project is given
// the marks a run of step 12 leaves. The finished project as it is prints.
TEST_F(SampleReports, MarksOverAnEmptiedResultTableAreRefused) {
  finish({"sample_b", 9000, 3, {}, {}});
  const fs::path kept = fs::path(root_) / "kept";
  fs::copy(project_, kept, fs::copy_options::recursive);
  const std::string inst = root_ + "/c/ODRIX4/";
  const std::string pdf = root_ + "/report.pdf";
  const std::string notice = u8s(u8"計算済みの印がありますが、結果のデータがありません");
  struct Case {
    const char* what;  // the marks that vouch for the table
    const char* table;
    bool step12;
  };
  const Case cases[] = {
      {"recognition (bits 0, 1)", "WL_ELM", false}, {"loads (bit 2)", "KW_STOR", false},
      {"horizontal loads (bit 4)", "KW_SUI", false}, {"seismic forces (bit 5)", "KW_JIS", false},
      {"seismic forces (bit 5)", "KW_JIST", false},  {"wall quantities (bit 6)", "KW_2IAW", false},
      {"wall quantities, stress (bits 6, 9)", "WT_CTL", false}, {"rigidity (bit 7)", "KW_GOU", false},
      {"Ps (bit 8)", "KW_YOKO", false},              {"ultimate strength (bit 12)", "CKW_KAI", false},
      {"step 12 (bit 13)", "CKW_KAI", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + c.table);
    fs::remove_all(project_);
    fs::copy(kept, project_, fs::copy_options::recursive);
    fs::remove(pdf);
    ASSERT_GT(fs::file_size(project_ / (std::string(c.table) + ".DAT")), 40u);
    empty_to_header(project_ / (std::string(c.table) + ".DAT"));
    if (c.step12) {
      std::vector<Ccpm> ccpm = table_of<Ccpm>(project_, "CCPM");
      ASSERT_EQ(ccpm.size(), 1u);
      ASSERT_EQ(ccpm[0].done_bits & 0x3FFFu, 0x1FFFu);
      ccpm[0].done_bits = (ccpm[0].done_bits & ~(1u << 12)) | (1u << 13);
      write_all(project_ / "CCPM.DAT", ccpm);
    }
    const auto before = folder_files(project_);
    EXPECT_EQ(run(inst + "ravlet4", "1", "timeout 60000\nwait notice\nanswer OK\n", "ravlet"), 1) << get("ravlet.out");
    EXPECT_NE(get("ravlet.out").find(notice), std::string::npos) << get("ravlet.out");
    EXPECT_FALSE(fs::exists(pdf));
    EXPECT_TRUE(folder_files(project_) == before);
  }
  fs::remove_all(project_);
  fs::copy(kept, project_, fs::copy_options::recursive);
  fs::remove(pdf);
  EXPECT_EQ(run(inst + "ravlet4", "1",
                u8s(u8"timeout 600000\nwindow \"出力選択    PDF\"\nctl-click プリンタ\nctl-select #1000 計算結果-1\n"
                    u8"ctl-click #1090\nctl-click 提出用出力\nanswer OK\nwindow 印刷\nanswer OK\ngone 印刷\n"
                    u8"window \"ヴェルタ４ OUTPUT\"\nclose\n"),
                "ravlet"),
            0)
      << get("ravlet.out");
  EXPECT_TRUE(fs::exists(pdf));
  EXPECT_EQ(get("ravlet.out").find(notice), std::string::npos) << get("ravlet.out");
}

}  // namespace
