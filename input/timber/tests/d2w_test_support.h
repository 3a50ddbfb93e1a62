// Test support of the timber import: a temporary installation C:\ODRIX4 and small files
// built from a header, a title and sections.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/platform/tests/test_support.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"

namespace d2w_test {

// A section that the tests put after another one to see that the scan found its tag again.
inline const std::string kNextTag = "*_IP_一般事項_*\nNEXT\n";

class D2wTest : public verta_test::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    wfc_reset();
    put("windows/ODRIX4.INI", "C:\\ODRIX4\\\r\n");
    put("c/ODRIX4/CRDIR.DAT", "C:\\ODRIX4\\DATA\\\r\n");
    ASSERT_EQ(wfc_init(), 0);
  }
  void TearDown() override {
    wfc_reset();
    TempRoot::TearDown();
  }

  // Loads a file of the given sections after a header and a title.
  int load(const std::string& sections, const std::string& header = "***51**") {
    return d2w_load_bytes(header + "\nTitle\n" + sections);
  }
  // A side file in the installation folder.
  void install(const std::string& name, const std::string& bytes) { put("c/ODRIX4/" + name, bytes); }
  bool next_tag_found() { return std::string(d2w_model().general_text_0) == "NEXT"; }

  std::string figure(int which, int include_floor2) {
    char text[kD2wFigureSize] = "unchanged";
    EXPECT_EQ(d2w_timber_weight(text, which, include_floor2), 0);
    return text;
  }
};

// n copies of a line.
inline std::string lines(int n, const std::string& line) {
  std::string out;
  for (int k = 0; k < n; ++k) out += line + "\n";
  return out;
}

}  // namespace d2w_test
