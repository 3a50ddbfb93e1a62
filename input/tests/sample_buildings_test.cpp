// The input program in an installation of its own, driven through its screens by the scripts
// of samples/ as a new user would: the two sample buildings entered from nothing, their tables
// checked, the project reopened and saved, and the result compared with the kept samples.
// The screenshots stay in <build>/sample-shots for the developer to look at.
// VERTA_UPDATE_SAMPLES=1 writes the regenerated projects over the kept samples (on purpose,
// when what the input program writes has changed).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/platform/png.h"
#include "common/platform/tests/test_support.h"
#include "common/tables/ccpm.h"
#include "common/tables/chkrsl.h"
#include "common/tables/cski.h"
#include "common/tables/kw_cdaw.h"
#include "common/tables/idseg.h"
#include "common/tables/klist.h"
#include "common/tables/p_seg.h"
#include "common/tables/rcnt.h"
#include "common/tables/s_seg.h"
#include "common/tables/tlist.h"
#include "common/tables/w_seg.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"
#include "common/tables/wsp.h"
#include "input/tests/input_test_support.h"
#include "input/tests/sample_projects.h"
#include "output/print/tests/pdf_pages.h"

namespace fs = std::filesystem;
using input_test::header_count;
using input_test::record_at;
using input_test::u8s;

namespace {

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kShots = std::string(VERTA_BUILD_DIR) + "/sample-shots";

// The side-panel row of plan level i (0 the lowest) among `levels`: the rows stand from the top
// level down, under the heading, 16 pixels each; y of the row's middle in the panel's client area.
int level_row(int levels, int i) { return 16 * (2 + levels - 1 - i) + 8; }

// Ends the edit mode (a top-menu click closes the list window), then shows every level alone
// and takes its plan. Starts and ends with only the top level switched on in the side panel.
std::string level_shots(int levels, const std::string& prefix) {
  std::string s = "window \"Menu Window\"\nclick 50 42\nwindow \"Set On & Off\"\n";
  s += "click 60 " + std::to_string(level_row(levels, levels - 1)) + "\n";
  for (int i = 0; i < levels; ++i) {
    const std::string row = "click 60 " + std::to_string(level_row(levels, i)) + "\n";
    s += row + "sleep 100\nscreenshot @SHOTS@/" + prefix + "_plan_" + std::to_string(i) + ".png\n";
    if (i < levels - 1) s += row;
  }
  return s;
}

// Replaces every @SHOTS@ of a script by the screenshot folder.
std::string with_shots(std::string s) {
  for (size_t at; (at = s.find("@SHOTS@")) != std::string::npos;) s.replace(at, 7, kShots);
  return s;
}

// The plan window of a screenshot (its caption and client area at the screen's top left).
bool same_plan(const std::string& a, const std::string& b) {
  plat::Surface sa, sb;
  if (!plat::png_read(a, &sa) || !plat::png_read(b, &sb)) return false;
  for (int y = 0; y < 24 + 528; ++y)
    for (int x = 0; x < 616; ++x)
      if (sa.get(x, y) != sb.get(x, y)) return false;
  return true;
}

// Where a text shows a value that is no number, "nan" or "inf" standing as a word (with or
// without a minus), or a negative zero ("-0.0", "-0.00" not after a digit or a point, no digit
// after it); npos when it shows none. Plain matching rather than <regex>: GCC 12 warns of a
// moved std::function as uninitialised inside the regex automaton in the optimised
// address-sanitised build.
size_t first_non_number(const std::string& text) {
  const auto letter = [&](size_t i) {
    return i < text.size() && ((text[i] >= 'A' && text[i] <= 'Z') || (text[i] >= 'a' && text[i] <= 'z'));
  };
  const auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  for (size_t i = 0; i < text.size(); ++i) {
    for (const char* word : {"nan", "NAN", "NaN", "inf", "INF", "Inf"})
      if (text.compare(i, 3, word) == 0 && (i == 0 || !letter(i - 1)) && !letter(i + 3))
        return i > 0 && text[i - 1] == '-' ? i - 1 : i;
    if (text.compare(i, 4, "-0.0") == 0 && (i == 0 || (!digit(i - 1) && text[i - 1] != '.'))) {
      size_t end = i + 4;
      while (end < text.size() && text[end] == '0') ++end;
      if (!digit(end)) return i;
    }
  }
  return std::string::npos;
}

// The text of every page of a PDF, one string, each page ended by a form feed; empty when it
// cannot be read.
std::string pdf_text(const std::string& path) {
  std::string all;
  for (const verta_test::PdfPage& p : verta_test::read_pdf(path)) all += p.text + "\f";
  return all;
}

// The offsets of the non-finite values an arithmetic fault leaves in a table file: the NaN
// and the infinities that a float or double operation gives (a NaN keeps its sign and
// payload through later operations). Other bit patterns with an all-ones exponent are what
// integers and text often look like, so only these are looked for, at every 4-byte step
// after the 40-byte header.
std::vector<size_t> non_finite_words(const std::string& bytes) {
  std::vector<size_t> at;
  for (size_t i = 40; i + 4 <= bytes.size(); i += 4) {
    uint32_t w;
    std::memcpy(&w, bytes.data() + i, 4);
    const bool single = w == 0x7FC00000u || w == 0xFFC00000u || w == 0x7F800000u || w == 0xFF800000u;
    bool dbl = false;
    if (i + 8 <= bytes.size()) {
      uint64_t d;
      std::memcpy(&d, bytes.data() + i, 8);
      dbl = d == 0x7FF8000000000000ull || d == 0xFFF8000000000000ull || d == 0x7FF0000000000000ull ||
            d == 0xFFF0000000000000ull;
    }
    if (single || dbl) at.push_back(i);
  }
  return at;
}

struct Sample {
  const char* folder;  // kept sample and entry script: samples/<folder>, samples/<folder>.txt
  const char* prefix;  // of the screenshots
  int levels;
  // Script lines of the reopening before the plans are taken: the special-load command of B
  // opens its placement palette over the plan again, which stays open until the program ends.
  const char* reopen_lines;
};
const Sample kA{"sample_a", "a", 3, ""};
const Sample kB{"sample_b", "b", 4, "window \"Menu Window\"\nclick 50 68\nclick 150 172\n"};

class SampleBuildings : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    inst_ = root_ + "/c/ODRIX4";
    project_ = root_ + "/c/ODRIX4DATA/zd001";
    fs::create_directories(kShots);
    // The installation as run.sh lays it out, with the default window places.
    const std::string cmd = std::string("'") + VERTA_SOURCE_DIR + "/scripts/layout.sh' '" + VERTA_BUILD_DIR + "' '" +
                            root_ + "' > '" + root_ + "/layout.txt' 2>&1";
    ASSERT_EQ(verta_test::run_command(cmd.c_str()), 0) << get("layout.txt");
    ASSERT_TRUE(has("c/ODRIX4/ODRIX4"));
    put("windows/ODRIX4.INI", get("windows/ODRIX4.INI") +
                                  "[WINDOW]\r\nw_zoom_x=0\r\nw_zoom_y=0\r\nw_zoom_w=616\r\nw_zoom_h=528\r\n"
                                  "w_left1_x=616\r\nw_left1_y=128\r\nw_left2_x=784\r\nw_left2_y=0\r\n"
                                  "w_menu_x=784\r\nw_menu_y=280\r\nw_list_x=1\r\nw_list_y=553\r\n");
  }

  // Runs the input program on a script (UTF-8, @SHOTS@ for the screenshot folder); it must end
  // with exit code 0 and no script error.
  void run(const std::string& script, const std::string& name) {
    const std::string path = put(name + ".script", with_shots(script));
    const std::string cmd = "cd '" + inst_ + "' && VERTA_HEADLESS=1 VERTA_SCREEN=1024x768 VERTA_ROOT='" + root_ +
                            "' VERTA_SCRIPT='" + path + "' ./ODRIX4 > '" + root_ + "/" + name + ".out' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0) << get(name + ".out");
  }

  // Runs an installed program on project 1, with a script when one is given; its exit code.
  int run_installed(const std::string& exe, const std::string& script, const std::string& name) {
    std::string env = "VERTA_HEADLESS=1 VERTA_SCREEN=1024x768 VERTA_ROOT='" + root_ + "' XDG_RUNTIME_DIR='" + root_ +
                      "' VERTA_PRINT_FILE='" + root_ + "/" + name + ".pdf' ";
    if (!script.empty()) env += "VERTA_SCRIPT='" + put(name + ".script", script) + "' ";
    const std::string cmd = "cd '" + inst_ + "' && " + env + "./" + exe + " 1 > '" + root_ + "/" + name + ".out' 2>&1";
    const int status = verta_test::run_command(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Recognition, every step of the calculation and the printed report of everything the output
  // program offers, on project 1; then no table the two runs wrote may hold a non-finite value,
  // no value on the printed pages may read nan, inf or -0.0, and the pages name the project.
  void calculate_and_print(const std::string& name, const std::string& project_name) {
    const std::map<std::string, std::string> before = project_files();
    ASSERT_EQ(run_installed("YUSK4", "", name + "_yusk"), 0) << get(name + "_yusk.out");
    // 全マーク ticks steps 0 to 8; the ultimate strength, the foundations and the basement too.
    ASSERT_EQ(run_installed("VORN4",
                            "timeout 600000\nwindow Computation\nctl-click #100\nctl-click #1010\nctl-check #1011 1\n"
                            "ctl-check #1012 1\nctl-click #1\n",
                            name + "_vorn"),
              0)
        << get(name + "_vorn.out");
    EXPECT_EQ(record_at<Ccpm>(table("CCPM"), 0).done_bits & 0x3FFF, 0x1FFFu) << "every step up to the ultimate strength";
    int scanned = 0;
    for (const auto& [file, bytes] : project_files()) {
      const auto was = before.find(file);
      if (file.size() < 4 || file.substr(file.size() - 4) != ".DAT" || (was != before.end() && was->second == bytes)) continue;
      ++scanned;
      const std::vector<size_t> bad = non_finite_words(bytes);
      EXPECT_TRUE(bad.empty()) << file << ": " << bad.size() << " non-finite values, the first at byte " << bad[0];
    }
    EXPECT_GT(scanned, 20);
    // The wall-column check magnifies the seismic shear by the form's n: a design shear
    // wherever there is a seismic one.
    const std::string cdaw = table("KW_CDAW");
    ASSERT_GT(header_count(cdaw), 0);
    for (int i = 0; i < header_count(cdaw); ++i) {
      const KwCdaw c = record_at<KwCdaw>(cdaw, i);
      EXPECT_FLOAT_EQ(c.shear_factor, 1.5f) << i;
      if (c.seismic_shear != 0.0f) {
        for (int p = 0; p < kCdawPositions; ++p) EXPECT_NE(c.design_shear_cases[p][1], 0.0f) << i << " at " << p;
      }
    }
    put("windows/WIN.INI", "[windows]\r\ndevice=PDF,pdf,PDF:\r\n");
    ASSERT_EQ(run_installed("ravlet4",
                            u8s(u8"timeout 600000\nwindow \"出力選択    PDF\"\nctl-click プリンタ\nctl-click 全選択\n"
                                u8"ctl-click 提出用出力\nanswer OK\nwindow 印刷\nanswer OK\ngone 印刷\n"
                                u8"window \"ヴェルタ４ OUTPUT\"\nclose\n"),
                            name + "_print"),
              0)
        << get(name + "_print.out");
    const std::string text = pdf_text(root_ + "/" + name + "_print.pdf");
    ASSERT_GT(text.size(), 10000u) << "the report is printed";
    EXPECT_NE(text.find(project_name), std::string::npos) << "the pages name the project";
    const size_t bad = first_non_number(text);
    EXPECT_EQ(bad, std::string::npos) << text.substr(bad, 12) << " printed at " << bad;
  }

  // The building entered from its script, with the plans of every level and the X frame along
  // Y line 1; Esc and Yes save it.
  void enter(const Sample& s) {
    const std::string script = read_file(std::string(VERTA_SOURCE_DIR) + "/input/tests/samples/" + s.folder + ".txt");
    ASSERT_FALSE(script.empty());
    run(script + level_shots(s.levels, s.prefix) + "window \"Monitor Control\"\nclick 80 82\nsleep 100\n" +
            "screenshot @SHOTS@/" + s.prefix + "_frame_x.png\nclick 80 52\nkey Escape\n" +
            u8s(u8"expect-message 保存しますか？\n") + "answer Yes\n",
        s.prefix);
  }

  // The project chosen again after a restart: its plans, then 保存 (ファイル) and the end.
  void reopen_and_save(const Sample& s) {
    const std::string prefix = std::string(s.prefix) + "_reopened";
    run(u8s(u8"timeout 20000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n") + s.reopen_lines +
            level_shots(s.levels, prefix) + "window \"Menu Window\"\nclick 50 276\nclick 150 198\nkey Escape\nanswer Yes\n",
        prefix);
  }

  std::map<std::string, std::string> project_files() {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::directory_iterator(project_)) files[e.path().filename().string()] = read_file(e.path());
    return files;
  }

  std::string table(const char* name) { return read_file(project_ + "/" + name + ".DAT"); }

  // The regenerated project equals the kept sample table by table, apart from the date line of
  // the check list and the data version in RCNT; the pile masters are the installation's.
  void compare_with_kept(const Sample& s) {
    const std::string kept = sample_projects::folder(s.folder);
    const bool update = std::getenv("VERTA_UPDATE_SAMPLES") != nullptr;
    if (update) fs::create_directories(kept);
    std::map<std::string, std::string> now = project_files();
    for (const auto& [name, bytes] : now) {
      if (name == "PROJECT.ID") continue;  // drawn afresh for every project made
      if (sample_projects::from_installation(name)) {
        EXPECT_EQ(bytes, read_file(inst_ + "/zmast/" + name)) << name;
        continue;
      }
      if (update) {
        std::ofstream(fs::path(kept) / name, std::ios::binary) << bytes;
        continue;
      }
      const fs::path p = fs::path(kept) / name;
      ASSERT_TRUE(fs::exists(p)) << name << " is not in the kept sample " << s.folder;
      EXPECT_EQ(comparable(name, bytes), comparable(name, read_file(p)))
          << name << " differs from the kept sample " << s.folder << " (VERTA_UPDATE_SAMPLES=1 updates it)";
    }
    for (const auto& e : fs::directory_iterator(kept))
      EXPECT_TRUE(now.count(e.path().filename().string())) << e.path().filename() << " is no longer written";
  }

  // What of a file the comparison looks at.
  static std::string comparable(const std::string& name, std::string bytes) {
    if (name == "CHECK.TXT") return bytes.substr(std::min(bytes.size(), bytes.find('\n') + 1));
    if (name == "RCNT.DAT" && bytes.size() >= 40 + offsetof(Rcnt, data_version) + 4)
      std::memset(bytes.data() + 40 + offsetof(Rcnt, data_version), 0, 4);
    return bytes;
  }

  // The cell record of grid position (x, y, level).
  IdSeg cell(int x, int y, int level) {
    const Rcnt r = record_at<Rcnt>(table("RCNT"), 0);
    return record_at<IdSeg>(table("IDSEG"), (level * r.cells_y + y) * r.cells_x + x);
  }
  WSeg segment(int x, int y, int level) { return record_at<WSeg>(table("W_SEG"), cell(x, y, level).record); }

  // Checks both buildings share: no status bits, no heavy finding of the data check, and the
  // masters that its master selection gave the walls and the foundation girders.
  void check_common(int levels) {
    EXPECT_EQ(record_at<Ccpm>(table("CCPM"), 0).done_bits, 0u);
    const std::string chk = table("CHKRSL");
    for (int i = 0; i < header_count(chk); ++i) EXPECT_NE(record_at<ChkrslRecord>(chk, i).severity, 2) << i;
    const WSeg wall = segment(1, 2, 1);
    EXPECT_EQ(wall.mlwll, 3);
    EXPECT_EQ(wall.mhiwll, 3);
    EXPECT_EQ(wall.mlgir, 3);
    const WSeg girder = segment(1, 2, 0);
    EXPECT_EQ(girder.mlwll, 0);
    EXPECT_EQ(girder.mlgir, 4);
    // Every segment of level 0 carries the girder alone, every one above a wall (and the
    // top level's walls with the levels below them).
    for (int level = 0; level < levels; ++level)
      for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 5; ++x) {
          const IdSeg c = cell(x, y, level);
          if (c.kind != cell_kind::segment) continue;
          const WSeg w = segment(x, y, level);
          if (level == 0) {
            EXPECT_EQ(c.flags, segment_flag::beam) << x << "," << y;
            EXPECT_EQ(w.beam_list, 1);
          } else {
            EXPECT_TRUE(c.flags & segment_flag::wall) << x << "," << y << "," << level;
            EXPECT_EQ(w.wall_list, 1);
          }
        }
    // Every panel owns a one-panel slab region: the middle wall line bounds each.
    for (int level = 0; level < levels; ++level)
      for (int x : {2, 4}) {
        const IdSeg c = cell(x, 2, level);
        ASSERT_EQ(c.kind, cell_kind::panel);
        EXPECT_EQ(c.flags, panel_flag::slab) << x << "," << level;
        const SSeg s = record_at<SSeg>(table("S_SEG"), c.record);
        EXPECT_EQ(s.strip_slab[0], 1);
        EXPECT_EQ(s.ref_x_index, x);
        EXPECT_EQ(s.ref_y_index, 2);
      }
  }

  // After the reopening and the save: the same tables, byte for byte, and the same plans.
  void check_reopened(const Sample& s, const std::map<std::string, std::string>& before) {
    std::map<std::string, std::string> after = project_files();
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(after[name] == bytes) << name << " changed by the reopening";
    for (int i = 0; i < s.levels; ++i) {
      const std::string n = "_plan_" + std::to_string(i) + ".png";
      EXPECT_TRUE(same_plan(kShots + "/" + s.prefix + n, kShots + "/" + s.prefix + "_reopened" + n)) << "level " << i;
    }
  }

  std::string inst_, project_;
};

TEST_F(SampleBuildings, BuildingAEnteredThroughTheScreensReopensUnchangedAndEqualsTheKeptSample) {
  ASSERT_NO_FATAL_FAILURE(enter(kA));
  const Rcnt r = record_at<Rcnt>(table("RCNT"), 0);
  EXPECT_EQ(std::vector<int>({r.nx, r.ny, r.levels, r.cells_x, r.cells_y}), std::vector<int>({3, 2, 3, 7, 5}));
  EXPECT_EQ(std::vector<int>({r.cell_count, r.node_count, r.segment_count, r.panel_count, r.name_count}),
            std::vector<int>({105, 18, 21, 6, 8}));
  EXPECT_EQ(std::vector<int>({r.length_x, r.length_y, r.height}), std::vector<int>({9000, 6000, 5900}));
  const Wkibo k = record_at<Wkibo>(table("WKIBO"), 0);
  EXPECT_STREQ(k.name, "サンプルＡ");
  EXPECT_EQ(std::vector<int>({k.above, k.basement, k.penthouse, k.spans_x, k.spans_y, k.unit_flag}),
            std::vector<int>({2, 0, 0, 2, 1, 1}));
  const std::string wkai = table("WKAI");
  ASSERT_EQ(header_count(wkai), 4);
  const char* names[] = {"RF   ", "2F   ", "1F   ", "FS   "};
  const int heights[] = {0, 2900, 3000, 0};
  for (int i = 0; i < 4; ++i) {
    EXPECT_STREQ(record_at<Wkai>(wkai, i).level_name, names[i]);
    EXPECT_EQ(record_at<Wkai>(wkai, i).storey_height, heights[i]);
  }
  const std::string spx = table("WSPX"), spy = table("WSPY");
  ASSERT_EQ(header_count(spx), 3);
  ASSERT_EQ(header_count(spy), 2);
  EXPECT_EQ(std::vector<int>({record_at<Wsp>(spx, 0).span_length, record_at<Wsp>(spx, 1).span_length,
                              record_at<Wsp>(spx, 2).span_length, record_at<Wsp>(spy, 1).span_length}),
            std::vector<int>({0, 4000, 5000, 6000}));
  for (int y : {1, 3})
    for (int x : {1, 3, 5}) EXPECT_EQ(record_at<PSeg>(table("P_SEG"), cell(x, y, 2).record).z, 5900);
  // The 14 segments of levels 1 and 2 carry the wall alone; the 7 of level 0 the girder.
  for (int level = 1; level <= 2; ++level)
    for (int y = 1; y <= 3; ++y)
      for (int x = 1; x <= 5; ++x)
        if (cell(x, y, level).kind == cell_kind::segment) {
          EXPECT_EQ(cell(x, y, level).flags, segment_flag::wall);
        }
  check_common(3);

  const std::map<std::string, std::string> before = project_files();
  ASSERT_NO_FATAL_FAILURE(reopen_and_save(kA));
  check_reopened(kA, before);
  compare_with_kept(kA);

  // The output program names the project in its status bar by the name it was created with.
  EXPECT_EQ(run_installed("ravlet4",
                          u8s(u8"window \"出力選択    PDF\"\nctl-click ｷｬﾝｾﾙ\ngone \"出力選択    PDF\"\n"
                              u8"window \"ヴェルタ４ OUTPUT\"\nexpect-text #1100 \"物件名 : サンプルＡ\" 1\nscreenshot ") +
                              kShots + "/a_output.png\nclose\n",
                          "a_output"),
            0)
      << get("a_output.out");
}

TEST_F(SampleBuildings, BuildingBEnteredThroughTheScreensReopensUnchangedAndEqualsTheKeptSample) {
  ASSERT_NO_FATAL_FAILURE(enter(kB));
  const Rcnt r = record_at<Rcnt>(table("RCNT"), 0);
  EXPECT_EQ(r.levels, 4);
  EXPECT_EQ(std::vector<int>({r.cell_count, r.node_count, r.segment_count, r.panel_count, r.name_count}),
            std::vector<int>({140, 24, 28, 8, 9}));
  EXPECT_EQ(r.height, 9000);
  EXPECT_STREQ(record_at<Wkibo>(table("WKIBO"), 0).name, "サンプルＢ");
  const std::string spx = table("WSPX");
  EXPECT_EQ(std::vector<int>({record_at<Wsp>(spx, 1).span_length, record_at<Wsp>(spx, 2).span_length}),
            std::vector<int>({5000, 4000}));

  // The opening on segment (2, 1) of level 1.
  EXPECT_EQ(cell(2, 1, 1).flags, segment_flag::wall | segment_flag::opening);
  EXPECT_EQ(segment(2, 1, 1).opening_list, 1);
  const Klist kl = record_at<Klist>(table("KLIST"), 0);
  EXPECT_EQ(kl.count, 1);
  EXPECT_EQ(std::vector<int>({kl.openings[0].width, kl.openings[0].height, kl.openings[0].ref_x, kl.openings[0].ref_y}),
            std::vector<int>({900, 2000, 500, 0}));
  // The balcony on segment (2, 3) of level 2, its length to the end of the 5000 mm span.
  EXPECT_EQ(cell(2, 3, 2).flags, segment_flag::wall | segment_flag::cantilever_slab);
  const CantileverSlabBlock cs = segment(2, 3, 2).cantilever[0];
  EXPECT_EQ(std::vector<int>({cs.side, cs.slab_list, cs.start, cs.length, cs.projection}),
            std::vector<int>({0, 2, 0, 5000, 1200}));
  // The special load on segment (4, 1) of level 3, without further spans.
  EXPECT_EQ(cell(4, 1, 3).flags, segment_flag::wall | segment_flag::special_load);
  EXPECT_EQ(segment(4, 1, 3).special_load[0], 1);
  const Tlist t = record_at<Tlist>(table("TLIST"), 0);
  EXPECT_EQ(t.type, 14);
  EXPECT_EQ(t.flags, special_flag::reactions | special_flag::rows);
  EXPECT_FLOAT_EQ(t.w, 5.0f);
  check_common(4);

  const std::map<std::string, std::string> before = project_files();
  ASSERT_NO_FATAL_FAILURE(reopen_and_save(kB));
  check_reopened(kB, before);
  compare_with_kept(kB);
}

// Both sample buildings, entered through the screens with no settings form opened but those of
// the heights, the route and the wind, and an older project whose settings tables are empty (as
// the kept samples were before every new project got its settings), opened and saved by the
// input program: each is recognised,
// calculated through every step and printed whole without a non-finite value or a printed nan.
TEST_F(SampleBuildings, SettingsNeverOpenedStillCalculateAndPrintFiniteValues) {
  ASSERT_NO_FATAL_FAILURE(enter(kA));
  // The settings the calculation reads hold their forms' defaults.
  const std::string cski = table("CSKI");
  ASSERT_EQ(header_count(cski), 1);
  EXPECT_FLOAT_EQ(record_at<Cski>(cski, 0).shear_factor[0][0], 1.5f);
  EXPECT_FLOAT_EQ(record_at<Cski>(cski, 0).shear_factor[0][1], 1.5f);
  ASSERT_NO_FATAL_FAILURE(calculate_and_print("a", u8s(u8"サンプルＡ")));

  fs::remove_all(project_);
  ASSERT_TRUE(sample_projects::install("sample_b", project_, inst_ + "/zmast"));
  ASSERT_NO_FATAL_FAILURE(calculate_and_print("b", u8s(u8"サンプルＢ")));

  fs::remove_all(project_);
  ASSERT_TRUE(sample_projects::install("sample_a", project_, inst_ + "/zmast"));
  for (const char* t : {"JIS_K", "GR_PRS", "SNOWS", "SL_GO", "OUR_K", "GHAN", "GDXY", "CDK", "CSKI", "HOSF", "FTKYOPI", "KST"}) {
    const std::string path = project_ + "/" + t + ".DAT";
    std::string bytes = read_file(path);
    ASSERT_GE(bytes.size(), 40u) << t;
    bytes.resize(40);
    const int32_t none = 0;
    std::memcpy(bytes.data() + 24, &none, 4);
    std::ofstream(path, std::ios::binary) << bytes;
  }
  run(u8s(u8"timeout 20000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\nkey Escape\nanswer Yes\n"), "older");
  EXPECT_EQ(header_count(table("JIS_K")), 1);
  EXPECT_EQ(header_count(table("CSKI")), 1);
  ASSERT_NO_FATAL_FAILURE(calculate_and_print("older", u8s(u8"サンプルＡ")));
}

// The output program closed by its window's close, and at once the input program writes the
// project (the next 出力 saves the model first; the last the save at the end), many times
// over. Each output program is held at its end after its window has gone, with its project
// lock and its journal of the memo it wrote still held, until the input program's script lets
// it go: the input program writes only once it has ended, with no box, and ends with exit
// code 0.
TEST_F(SampleBuildings, WritesRightAfterTheOutputProgramsCloseWaitForItsEnd) {
  constexpr int kRounds = 8;
  fs::remove_all(project_);
  ASSERT_TRUE(sample_projects::install("sample_a", project_, inst_ + "/zmast"));
  const std::string linger = root_ + "/linger";
  fs::create_directories(linger);
  const std::string child = put("output.script", u8s(u8"timeout 60000\nwindow \"出力選択    PDF\"\nctl-click コンクリート材料\nctl-click OK\n"
                                                     u8"window \"ヴェルタ４ OUTPUT\"\nclose\n"));
  std::string script = u8s(u8"timeout 60000\nwait ヴェルタ４\nkey Escape\nwindow \"Select Data\"\nkey Enter\n");
  for (int round = 1; round <= kRounds; ++round) {
    // 出力, then 出力: the model saved, the output program started on its script.
    script += "window \"Menu Window\"\nchild-script " + child + "\nclick 50 198\nclick 150 68\n";
    if (round > 1) script += "screenshot " + linger + "/go." + std::to_string(round - 1) + "\n";
    script += "wait-file " + linger + "/ended." + std::to_string(round) + "\n";
  }
  // Escape saves the model before it asks: that save, too, waits for the last output program.
  script += "window \"Menu Window\"\nkey Escape\nscreenshot " + linger + "/go." + std::to_string(kRounds) + "\n" +
            u8s(u8"expect-message 保存しますか？\nanswer Yes\n");
  verta_test::ScopedEnv held("VERTA_LINGER", linger.c_str());
  run(script, "busy");
  const std::string out = read_file(root_ + "/busy.out");
  EXPECT_EQ(out.find("ODRIX4:"), std::string::npos) << out;
  EXPECT_EQ(out.find("ravlet4:"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(linger + "/ended." + std::to_string(kRounds + 1)));
}

}  // namespace
