// drw_render: one drawing item of a project drawn as the output program draws it, to look at.
//
//   drw_render PROJECT CODE INDEX [--direction 0|1] [--size 0..20] [--client WIDTHxHEIGHT]
//              [--png FILE] [--pdf FILE] [--log FILE] [--row ROW]
//
// The installation is the one of $VERTA_ROOT. INDEX is the floor index (plans) or the frame
// line's odd grid position (elevations and diagrams, along the direction). --png writes the
// screen drawing at the client size (default 800x600) and size setting (default 10); --pdf
// prints the item for every floor or frame line on the PDF printer (a WIN.INI naming it is
// written into the root when it has none); --log writes the primitives' record; --row takes
// that row of the item table (one holding the code) in place of the code's first row, for the
// codes that serve several rows.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/platform/files.h"
#include "common/platform/printer.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_state.h"
#include "output/drawings/tests/drw_render.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: drw_render PROJECT CODE INDEX [--direction 0|1] [--size S] [--client WxH] [--png FILE] "
               "[--pdf FILE] [--log FILE] [--row ROW]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return usage();
  int project = std::atoi(argv[1]), code = std::atoi(argv[2]), index = std::atoi(argv[3]);
  int direction = 0, size = 10, width = 800, height = 600;
  int chosen_row = -1;
  std::string png, pdf, log;
  for (int i = 4; i + 1 < argc; i += 2) {
    std::string k = argv[i], v = argv[i + 1];
    if (k == "--direction") direction = std::atoi(v.c_str());
    else if (k == "--size") size = std::atoi(v.c_str());
    else if (k == "--client" && std::sscanf(v.c_str(), "%dx%d", &width, &height) == 2) {}
    else if (k == "--png") png = v;
    else if (k == "--pdf") pdf = v;
    else if (k == "--log") log = v;
    else if (k == "--row") chosen_row = std::atoi(v.c_str());
    else return usage();
  }
  if (width < 1 || height < 1 || width > 8000 || height > 8000) return usage();
  wfc_configure(WfcProgram::output);
  if (wfc_init() != 0) {
    std::fprintf(stderr, "drw_render: no installation under $VERTA_ROOT\n");
    return 1;
  }
  if (int r = drw_render::open_project(project); r != 0) {
    std::fprintf(stderr, "drw_render: project %d cannot be loaded (%d)\n", project, r);
    return 1;
  }
  int row = drw_render::row_of(code);
  if (chosen_row >= 0) row = outp_item(chosen_row) != nullptr && outp_item(chosen_row)->code == code ? chosen_row : -1;
  if (row < 0 || code > -100) {
    std::fprintf(stderr, "drw_render: %d is not a drawing item\n", code);
    return 1;
  }
  drw_render::set_row(row, direction, index, size);
  std::vector<DrwRecord> records;
  std::vector<DrwRecord>* rec = log.empty() ? nullptr : &records;
  if (!png.empty() && !plat::png_write(png, drw_render::paint(row, width, height, rec))) {
    std::fprintf(stderr, "drw_render: cannot write %s\n", png.c_str());
    return 1;
  }
  if (!pdf.empty()) {
    if (const char* root = std::getenv("VERTA_ROOT")) {
      std::filesystem::path ini = std::filesystem::path(root) / "windows" / "WIN.INI";
      if (!std::filesystem::exists(ini)) {
        std::filesystem::create_directories(ini.parent_path());
        std::ofstream(ini, std::ios::binary) << "[windows]\r\ndevice=PDF,pdf,PDF:\r\n";
      }
    }
    if (drw_render::print(row, pdf, rec) == -1000) {
      std::fprintf(stderr, "drw_render: the PDF printer could not be opened\n");
      return 1;
    }
  }
  if (!log.empty() && !drw_render::write_log(log, records)) return 1;
  return 0;
}
