// Every file that a whole run leaves in the project folder and the run logs, for both sample
// projects and a generated box building: the recognition and then every calculation step of
// the built program, headless. Each file's size and hash are compared with those kept in
// data/chain_files.txt, taken from runs whose storage layer wrote every record to its file
// at once; holding records in memory and writing them later must leave the same bytes.
//
// VERTA_RECORD_CHAIN_FILES=<path> writes the listing to <path> instead of comparing.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "common/platform/clipboard.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ccpm.h"
#include "input/tests/sample_projects.h"
#include "common/framework/fw_main.h"
#include "recognition/tests/flr_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every calculation step ticked (0 to 8 by the mark-all button, 9 to 12 one by one), then run.
constexpr const char* kAllSteps =
    "timeout 120000\nwindow Computation\nctl-click #100\n"
    "ctl-click #1010\nctl-check #1011 1\nctl-check #1012 1\nctl-click #1013\nctl-click #1\n";

// Where CCPM.DAT's one record starts: after the table's header.
constexpr size_t kCcpmAt = sizeof(TableHeader);

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
  return h;
}

class ChainFiles : public flr_test::FloorTest {
 protected:
  // "<case> <file> <size> <hash>" lines of every file of the project folder and of the logs.
  std::string listing(const std::string& which) {
    std::map<std::string, std::string> lines;
    auto add = [&](const fs::path& path, const std::string& name) {
      std::ifstream in(path, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), {});
      // The calculation program stamps the date and time it ran into CCPM (the pages' date):
      // the clock of the run, not of the tests, so those two fields are not compared.
      if (name == "CCPM.DAT" && bytes.size() == kCcpmAt + sizeof(Ccpm)) {
        bytes.replace(kCcpmAt + offsetof(Ccpm, run_date), sizeof(Ccpm::run_date), sizeof(Ccpm::run_date), '#');
        bytes.replace(kCcpmAt + offsetof(Ccpm, run_time), sizeof(Ccpm::run_time), sizeof(Ccpm::run_time), '#');
      }
      std::ostringstream line;
      line << which << ' ' << name << ' ' << bytes.size() << ' ';
      // A project made without an identity gets one, drawn at random, at its first write: its
      // size is compared, its bytes differ from run to run.
      if (name == "PROJECT.ID")
        line << "drawn\n";
      else
        line << std::hex << fnv1a(bytes) << '\n';
      lines[name] = line.str();
    };
    for (const auto& e : fs::directory_iterator(root_ + "/" + kProject)) add(e.path(), e.path().filename().string());
    for (const char* log : {"YUSKO.LOG", "ZELVO.LOG"})
      if (fs::exists(root_ + "/c/ODRIX4/" + log)) add(root_ + "/c/ODRIX4/" + log, log);
    std::string out;
    for (const auto& [name, line] : lines) out += line;
    return out;
  }

  // The recognition and every calculation step on the project as it stands. The recognition
  // runs in this process, on the fixed clock and generator of the tests: the run number and
  // time it stamps into the tables would differ from run to run.
  void run_chain() {
    yk_test::inject_run_sources(true);
    plat::clipboard_set_text("START");
    fw_win_main("1", [](const char* cmdline) {
      auto_main(cmdline);
      return 0;
    });
    yk_test::inject_run_sources(false);
    fw_end();
    ASSERT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
    plat::clipboard_set_text("START");
    ASSERT_EQ(run_program(kAllSteps, "", VORN4_PATH), 0) << get("out.txt");
    EXPECT_EQ(plat::clipboard_get_text().value_or(""), "ENDSIM");
  }
};

TEST_F(ChainFiles, EveryFileAsWrittenRecordByRecord) {
  std::string all;
  for (const char* which : {"sample_a", "sample_b", "box6"}) {
    SCOPED_TRACE(which);
    restart();
    fs::remove_all(root_ + "/" + kProject);
    fs::remove(root_ + "/c/ODRIX4/YUSKO.LOG");
    fs::remove(root_ + "/c/ODRIX4/ZELVO.LOG");
    if (std::string(which) == "box6") {
      fs::create_directories(root_ + "/" + kProject);
      yk_test::write_box_input(6, 6, 2, 150, 1);
    } else {
      // The recognition reads no pile master: empty ones stand for the installation's.
      put("zmast/FTPMAS.DAT", "");
      put("zmast/FTPMAS2.DAT", "");
      ASSERT_TRUE(sample_projects::install(which, root_ + "/" + kProject, root_ + "/zmast"));
    }
    run_chain();
    all += listing(which);
  }
  if (const char* record = std::getenv("VERTA_RECORD_CHAIN_FILES")) {
    std::ofstream(record, std::ios::binary) << all;
    GTEST_SKIP() << "listing written to " << record;
  }
  std::ifstream in(std::string(VERTA_SOURCE_DIR) + "/recognition/tests/data/chain_files.txt", std::ios::binary);
  const std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(all, kept);
}

}  // namespace
