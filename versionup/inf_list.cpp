// Installation list: reading SIDLO.INF into the program's InstallList and looking entries up.
#include "versionup/inf_list.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "common/platform/files.h"
#include "common/platform/text.h"

namespace {

// Keeps the one installation list and fills it from text. Loading reads the file into a buffer,
// the parser cuts it into lines, and each line either switches the section stored in the list or
// is added to that section's entries. Parsing appends to what is there and goes on from the stored
// section, so inf_list_init has to come before each new load. Files refer to disks and folders by
// number, and the lookups resolve these numbers when asked.
InstallList g_list;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Works on bytes, which suits Shift_JIS: neither a space nor a tab can be the second byte of a
// character. The result is a view into the caller's text, not a copy.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::string_view skip_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  return s;
}

// The value of the decimal digits at the start of s, kept to 16 bits; 0 without digits.
uint16_t leading_number(std::string_view s) {
  uint16_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // The cast keeps the low 16 bits at each digit, so "65537" gives 1.
    v = static_cast<uint16_t>(v * 10 + (c - '0'));
  }
  return v;
}

// Splits s at the first byte c (never a trail byte): before and after it. False when s has none.
bool split_at(std::string_view s, char c, std::string_view& before, std::string_view& after) {
  // s is a view passed by value, so a caller may give the same variable as input and as after, as
  // file_line does. On failure both outputs keep their values.
  size_t i = plat::sjis_find(s, c);
  if (i == std::string_view::npos) return false;
  before = s.substr(0, i);
  after = s.substr(i + 1);
  return true;
}

// A text fits a field of size bytes with its terminator.
bool fits(std::string_view s, int size) { return s.size() < static_cast<size_t>(size); }

// "n=text" lines of [Disks], [SrcDirs] and [DstDirs].
bool numbered_line(std::string_view line, int text_size, uint16_t& number, std::string& text) {
  std::string_view key, value;
  if (!split_at(line, '=', key, value) || !fits(value, text_size)) return false;
  // Reading the digits from the whole line works because they stop at the "=" at the latest:
  // "2=Tools" gives 2 and "Tools". Further "=" signs belong to the text.
  number = leading_number(line);
  text = value;
  return true;
}

// "name,d-s:source,t:target,flag".
bool file_line(std::string_view line, InstallFile& f) {
  // Each split takes one separator off the front of rest. "Main,1-2:A.EXE,3:B.EXE,Y" gives name
  // "Main", disk 1, source folder 2, "A.EXE", target folder 3, "B.EXE" and shared 1. Anything
  // between a number and its separator is dropped.
  std::string_view name, rest, skipped, src, dst;
  if (!split_at(line, ',', name, rest)) return false;
  f.disk = leading_number(skip_blanks(rest));
  if (!split_at(rest, '-', skipped, rest)) return false;
  f.src_dir = leading_number(skip_blanks(rest));
  if (!split_at(rest, ':', skipped, rest)) return false;
  if (!split_at(skip_blanks(rest), ',', src, rest)) return false;
  f.dst_dir = leading_number(skip_blanks(rest));
  if (!split_at(rest, ':', skipped, rest)) return false;
  // The comma after the target name is required even when no flag follows; an empty flag means not
  // shared.
  if (!split_at(skip_blanks(rest), ',', dst, rest)) return false;
  rest = skip_blanks(rest);
  if (!fits(name, kInfNameSize) || !fits(src, kInfFileNameSize) || !fits(dst, kInfFileNameSize)) return false;
  f.name = name;
  f.src_name = src;
  f.dst_name = dst;
  f.shared = !rest.empty() && (rest[0] == 'Y' || rest[0] == 'y') ? 1 : 0;
  f.installed_dir.clear();
  return true;
}

// One entry line of the current section. False when it is faulty.
bool entry_line(std::string_view line) {
  InstallList& l = g_list;
  switch (l.section) {
    case inf_section::app: {
      std::string_view key, value;
      // Other keys, and lines without "=", are passed over here, whereas in the numbered sections
      // a line without "=" is a fault.
      if (split_at(line, '=', key, value) && plat::sjis_iequal(key, "AppName")) {
        if (!fits(value, kInfAppNameSize)) return false;
        l.app_name = value;
      }
      return true;
    }
    case inf_section::disks: {
      InstallDisk d;
      // The limit is tested before the line is added, so a 31st disk makes the parse fail instead
      // of being dropped silently.
      if (l.disks.size() >= kInfMaxDisks) return false;
      if (!numbered_line(line, kInfLabelSize, d.number, d.label)) return false;
      l.disks.push_back(std::move(d));
      return true;
    }
    case inf_section::src_dirs:
    case inf_section::dst_dirs: {
      auto& dirs = l.section == inf_section::src_dirs ? l.src_dirs : l.dst_dirs;
      InstallDir d;
      if (dirs.size() >= static_cast<size_t>(l.section == inf_section::src_dirs ? kInfMaxSrcDirs : kInfMaxDstDirs))
        return false;
      if (!numbered_line(line, kInfFolderSize, d.number, d.folder)) return false;
      dirs.push_back(std::move(d));
      return true;
    }
    case inf_section::files: {
      InstallFile f;
      if (l.files.size() >= kInfMaxFiles || !file_line(line, f)) return false;
      l.files.push_back(std::move(f));
      return true;
    }
    default:
      return true;  // lines before the first header
  }
}

// A header must match the whole trimmed line, in any letter case; "[Files] x" matches none and
// ends the parse.
struct Header {
  const char* text;
  int section;
};
constexpr Header kHeaders[] = {
    {"[End]", inf_section::end},           {"[App]", inf_section::app},
    {"[Disks]", inf_section::disks},       {"[SrcDirs]", inf_section::src_dirs},
    {"[DstDirs]", inf_section::dst_dirs},  {"[Files]", inf_section::files},
};

template <typename T>
const T* find_number(const std::vector<T>& v, int n) {
  // With duplicate numbers the first entry wins. The pointer leads into the vector, so it holds
  // only until entries are added or cleared.
  for (const T& e : v)
    if (e.number == n) return &e;
  return nullptr;
}

// Every file's disk and folders have their entries.
bool references_resolve() {
  // Checked after the whole text is parsed, so [Files] may stand before the sections it refers to.
  // inf_parse alone does not make this check.
  for (const InstallFile& f : g_list.files)
    if (!inf_find_disk(f.disk) || !inf_find_src_dir(f.src_dir) || !inf_find_dst_dir(f.dst_dir)) return false;
  return true;
}

}  // namespace

InstallList& inf_list() { return g_list; }

void inf_list_init() { g_list = InstallList{}; }

int inf_parse(std::string_view text) {
  InstallList& l = g_list;
  while (!text.empty()) {
    // A line ends at CR LF, LF or CR: a list saved on another system reads the same.
    std::string_view line;
    size_t end = text.find_first_of("\r\n");
    if (end == std::string_view::npos) {
      line = text;
      text = {};
    } else {
      line = text.substr(0, end);
      // CR LF is taken off as one line end. A last line without a line end is handled by the
      // branch above, so a closing "[End]" needs none.
      const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
      text.remove_prefix(end + (crlf ? 2 : 1));
    }
    line = trim(line);
    if (!line.empty() && line[0] == '[') {
      int section = -1;
      for (const Header& h : kHeaders)
        if (plat::sjis_iequal(line, h.text)) section = h.section;
      if (section < 0) return 0;
      l.section = section;
      if (section == inf_section::end) return 1;
      continue;
    }
    // Blank lines and lines starting with ";" are skipped in every section.
    if (line.empty() || line[0] == ';') continue;
    if (!entry_line(line)) return 0;
  }
  return 0;  // the text ended without "[End]"
}

int inf_load(std::string_view path) {
  std::unique_ptr<char[]> buf(new (std::nothrow) char[kInfBufferSize]);
  if (!buf) return 1;
  std::memset(buf.get(), 0, kInfBufferSize);
  FILE* f = plat::file_open(path, "rb");
  if (!f) return 2;
  // One byte less than the buffer is read, so the zero fill always leaves a terminator for strlen.
  // A longer file is cut there and fails unless "[End]" came earlier.
  size_t n = std::fread(buf.get(), 1, kInfBufferSize - 1, f);
  // The error state has to be taken before fclose, after which f may no longer be used.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return 2;
  std::string_view text(buf.get(), std::strlen(buf.get()));
  (void)n;
  // The entries copy their texts into strings of their own, so the buffer can go when this
  // function returns.
  if (inf_parse(text) != 1 || !references_resolve()) return 3;
  return 0;
}

int inf_file_count() { return static_cast<int>(g_list.files.size()); }

std::string inf_app_name() { return g_list.app_name; }

int inf_file_entry(int i, std::string& disk_label, std::string& name, std::string& src_dir, std::string& src_name,
                   std::string& dst_dir, std::string& dst_name) {
  if (i < 0 || i >= inf_file_count()) return -1;
  const InstallFile& f = g_list.files[static_cast<size_t>(i)];
  const InstallDisk* d = inf_find_disk(f.disk);
  const InstallDir* s = inf_find_src_dir(f.src_dir);
  const InstallDir* t = inf_find_dst_dir(f.dst_dir);
  // After a failed load a number may have no entry; its text is then empty and the call still
  // succeeds.
  disk_label = d ? d->label : "";
  name = f.name;
  src_dir = s ? s->folder : "";
  src_name = f.src_name;
  dst_dir = t ? t->folder : "";
  dst_name = f.dst_name;
  return f.shared;
}

const InstallDisk* inf_find_disk(int n) { return find_number(g_list.disks, n); }
const InstallDir* inf_find_src_dir(int n) { return find_number(g_list.src_dirs, n); }
const InstallDir* inf_find_dst_dir(int n) { return find_number(g_list.dst_dirs, n); }

void inf_set_target_dir(int i, std::string_view folder) {
  // An index that is no file is ignored without notice.
  if (i >= 0 && i < inf_file_count()) g_list.files[static_cast<size_t>(i)].installed_dir = folder;
}

void inf_list_free() {
  g_list.disks.clear();
  g_list.src_dirs.clear();
  g_list.dst_dirs.clear();
  g_list.files.clear();
}
