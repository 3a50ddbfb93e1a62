// The two sample projects that the scripts of input/tests/samples enter through the screens of
// the input program (sample_buildings_test.cpp keeps them up to date): "サンプルＡ" in
// samples/sample_a and "サンプルＢ" in samples/sample_b. Each folder holds every file of the
// project folder except the standard pile masters FTPMAS.DAT and FTPMAS2.DAT, which every new
// project copies from the installation's zmast folder; tests that start from a sample put
// them back from there.
#pragma once

#include <filesystem>
#include <string>

namespace sample_projects {

// The kept folder of a sample: "sample_a" or "sample_b".
inline std::string folder(const std::string& which) {
  return std::string(VERTA_SOURCE_DIR) + "/input/tests/samples/" + which;
}

// The pile masters a project folder gets from the installation rather than from the sample.
inline bool from_installation(const std::string& file) { return file == "FTPMAS.DAT" || file == "FTPMAS2.DAT"; }

// Copies a sample into the project folder dst (made when missing), with the pile masters from
// the installation's zmast folder. Returns false when a file cannot be copied.
inline bool install(const std::string& which, const std::string& dst, const std::string& zmast) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::create_directories(dst, ec);
  for (const auto& e : fs::directory_iterator(folder(which), ec)) {
    fs::copy_file(e.path(), fs::path(dst) / e.path().filename(), fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  if (ec) return false;
  for (const char* f : {"FTPMAS.DAT", "FTPMAS2.DAT"}) {
    fs::copy_file(fs::path(zmast) / f, fs::path(dst) / f, fs::copy_options::overwrite_existing, ec);
    if (ec) return false;
  }
  return true;
}

}  // namespace sample_projects
