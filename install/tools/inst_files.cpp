// Installation data files: converted or copied into the installation only when out of date.
#include "install/tools/inst_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "common/platform/text.h"

namespace fs = std::filesystem;

namespace {

// Brings an installation folder up to date with its source tree, one file at a time.
// inst_lay_files goes through the four data folders and then the help texts, handing each chosen
// file to lay_one, which compares times, reads the source, converts it if it is a text and
// replaces the target. A reported failure ends the run at once. Files laid before it stay in place
// and stay counted in done, whose counters are added to and not reset here.
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// The extension is compared in lower case, so D-20.WS is converted just like d-20.ws.
bool is_text(const fs::path& p) {
  const std::string ext = lower(p.extension().string());
  return ext == ".ws" || ext == ".wv" || ext == ".txt" || ext == ".hlp";
}

// True when target is missing or older than its source.
bool out_of_date(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  const auto t = fs::last_write_time(target, ec);
  if (ec) return true;
  const auto s = fs::last_write_time(source, ec);
  // A source whose time cannot be read counts as out of date, so lay_one goes on to open it and
  // can report the failure. Equal times keep the target.
  return ec || s > t;
}

bool read_all(const fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Writes bytes under a temporary name beside target and renames it into place.
bool write_replace(const fs::path& target, const std::string& bytes) {
  // Being in the target's own folder, the temporary file can be renamed without crossing file
  // systems, which a rename cannot do.
  fs::path tmp = target;
  tmp += ".lay-tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check because buffered bytes may be written only now, and a full disk
    // would show up here.
    out.close();
    if (!out) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, target, ec);
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

int lay_one(const fs::path& source, const fs::path& target, InstLayout& done, std::string& error) {
  if (!out_of_date(source, target)) {
    ++done.kept;
    return 0;
  }
  std::string bytes;
  if (!read_all(source, bytes)) {
    error = "cannot read " + source.string();
    return -1;
  }
  if (is_text(source)) {
    bool ok = true;
    bytes = plat::utf8_to_cp932(bytes, &ok);
    // Decided before anything is written, so a text that cannot be converted leaves the installed
    // copy as it was.
    if (!ok) {
      error = source.string() + " is not UTF-8 text with a Shift-JIS form";
      return -1;
    }
  }
  if (!write_replace(target, bytes)) {
    error = "cannot write " + target.string();
    return -1;
  }
  ++done.written;
  return 0;
}

// The regular files of dir, by name, so that a failure always names the same first file.
std::vector<fs::path> files_of(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  // A missing folder sets ec at once and gives an empty list, so a source tree without scr is not
  // an error.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) out.push_back(it->path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

int inst_lay_files(const std::string& source_dir, const std::string& inst_dir, InstLayout& done,
                   std::string& error) {
  const fs::path src(source_dir), inst(inst_dir);
  std::error_code ec;
  // Creating these folders also creates inst_dir itself, which the help texts below need.
  for (const char* d : {"wsr", "wvr", "wsdir", "scr"}) {
    fs::create_directories(inst / d, ec);
    if (ec) {
      error = "cannot create " + (inst / d).string();
      return -1;
    }
    for (const fs::path& f : files_of(src / d)) {
      if (f.filename() == "README.md") continue;
      if (lay_one(f, inst / d / f.filename(), done, error) != 0) return -1;
    }
  }
  for (const fs::path& f : files_of(src)) {
    if (lower(f.extension().string()) != ".hlp") continue;
    if (lay_one(f, inst / f.filename(), done, error) != 0) return -1;
  }
  return 0;
}
