// Profiles: INI files read and written by section and key. A rewrite keeps every line it does
// not change byte for byte and replaces the file in one step (a new file renamed over it).
#include "common/platform/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/platform/files.h"
#include "common/platform/text.h"

namespace plat {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr mode_t kProfileNewFileMode = 0644;
constexpr size_t kReadChunk = 4096;

// One line of the file: its text and the end it had ("\r\n", "\n", or "" on the last line).
struct ProfileLine {
  std::string text;
  std::string end;
};

bool profile_is_blank(char c) { return c == ' ' || c == '\t'; }

// Blanks and tabs cut from both ends (no trail byte of a double-byte character is a blank).
std::string_view trim(std::string_view s) {
  while (!s.empty() && profile_is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && profile_is_blank(s.back())) s.remove_suffix(1);
  return s;
}

std::vector<ProfileLine> profile_split_lines(const std::string& raw) {
  std::vector<ProfileLine> lines;
  size_t at = 0;
  while (at < raw.size()) {
    size_t nl = raw.find('\n', at);
    if (nl == std::string::npos) {
      lines.push_back({raw.substr(at), ""});
      break;
    }
    size_t text_end = (nl > at && raw[nl - 1] == '\r') ? nl - 1 : nl;
    lines.push_back({raw.substr(at, text_end - at), raw.substr(text_end, nl + 1 - text_end)});
    at = nl + 1;
  }
  return lines;
}

// "[NAME]" after any blanks gives the trimmed NAME (a missing ']' takes the rest of the line).
bool section_of(std::string_view line, std::string_view* name) {
  line = trim(line);
  if (line.empty() || line[0] != '[') return false;
  line.remove_prefix(1);
  size_t close = sjis_find(line, ']');
  *name = trim(close == std::string_view::npos ? line : line.substr(0, close));
  return true;
}

// "key=value": the text before the first '=' (trimmed, not empty) and the trimmed rest.
bool key_of(std::string_view line, std::string_view* key, std::string_view* value) {
  size_t eq = sjis_find(line, '=');
  if (eq == std::string_view::npos) return false;
  *key = trim(line.substr(0, eq));
  *value = trim(line.substr(eq + 1));
  return !key->empty();
}

// Reads the whole file into raw. False when it cannot be read; *missing tells whether that
// was because it does not exist.
bool read_file(std::string_view winpath, std::string* raw, bool* missing) {
  raw->clear();
  *missing = false;
  FILE* f = file_open(winpath, "rb");
  if (!f) {
    *missing = errno == ENOENT;
    return false;
  }
  char buf[kReadChunk];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) raw->append(buf, n);
  bool ok = !ferror(f);
  fclose(f);
  return ok;
}

constexpr size_t kNone = SIZE_MAX;

// Where key lies: the line that holds it (kNone when none) in any section of that name, and
// the line before which a new key of the first such section goes (kNone without a section).
struct Place {
  size_t key_line = kNone;
  size_t insert_at = kNone;
};

Place locate(const std::vector<ProfileLine>& lines, std::string_view section, std::string_view key) {
  Place p;
  bool in = false, in_first = false;
  for (size_t i = 0; i < lines.size(); i++) {
    std::string_view text = lines[i].text, name, k, v;
    if (section_of(text, &name)) {
      in = sjis_iequal(name, section);
      in_first = in && p.insert_at == kNone;
      if (in_first) p.insert_at = i + 1;
      continue;
    }
    if (!in) continue;
    if (key_of(text, &k, &v) && sjis_iequal(k, key)) {
      p.key_line = i;
      return p;
    }
    if (in_first && !trim(text).empty()) p.insert_at = i + 1;  // new keys go before trailing blank lines
  }
  return p;
}

// The value of key in section; false when the file, section or key is missing.
bool find_value(std::string_view section, std::string_view key, std::string_view winpath, std::string* value) {
  std::string raw;
  bool missing;
  if (!read_file(winpath, &raw, &missing)) return false;
  std::vector<ProfileLine> lines = profile_split_lines(raw);
  Place p = locate(lines, trim(section), trim(key));
  if (p.key_line == kNone) return false;
  std::string_view k, v;
  key_of(lines[p.key_line].text, &k, &v);
  *value = std::string(v);
  return true;
}

bool has_line_break(std::string_view s) { return s.find('\r') != s.npos || s.find('\n') != s.npos; }

// True when s ends with a lone lead byte, which would take the '=' or ']' written after it
// as its trail byte.
bool ends_in_lead(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    if (sjis_lead(static_cast<unsigned char>(s[i])) && i + 1 == s.size()) return true;
    i += sjis_char_len(s, i);
  }
  return false;
}

// True when section, key and value written as "[section]" and "key=value" read back as the
// same names and value (a line break, an '=' in the key, a ']' in the section or a lone lead
// byte at the end of either would not).
bool writable(std::string_view section, std::string_view key, std::string_view value) {
  if (section.empty() || key.empty() || has_line_break(section) || has_line_break(key) || has_line_break(value))
    return false;
  if (sjis_find(section, ']') != std::string_view::npos || ends_in_lead(section) || ends_in_lead(key)) return false;
  return sjis_find(key, '=') == std::string_view::npos && key[0] != '[';
}

bool profile_write_all(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    ssize_t w = ::write(fd, s.data() + done, s.size() - done);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(w);
  }
  return true;
}

// Replaces the file at native with contents: a new file in the same folder, synced, then
// renamed over the old one, so that a crash leaves either the old file or the new one.
bool replace_file(std::string native, const std::string& contents) {
  struct stat st;
  if (lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = realpath(native.c_str(), nullptr);  // rewrite the file the link names
    if (real) {
      native = real;
      free(real);
    }
  }
  mode_t mode = kProfileNewFileMode;
  if (stat(native.c_str(), &st) == 0) mode = st.st_mode & 07777;
  std::string tmp = native + ".XXXXXX";
  int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = fchmod(fd, mode) == 0 && profile_write_all(fd, contents) && fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = rename(tmp.c_str(), native.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace

int profile_get_int(std::string_view section, std::string_view key, int def, std::string_view winpath) {
  std::string value;
  if (!find_value(section, key, winpath, &value)) return def;
  size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
  if (i >= value.size() || value[i] < '0' || value[i] > '9') return def;
  int64_t n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; i++)
    if (n <= INT_MAX) n = n * 10 + (value[i] - '0');  // stops growing once past any int
  if (negative) n = -n;
  if (n > INT_MAX) return INT_MAX;
  if (n < INT_MIN) return INT_MIN;
  return static_cast<int>(n);
}

std::string profile_get_string(std::string_view section, std::string_view key, std::string_view def,
                               std::string_view winpath) {
  std::string value;
  if (!find_value(section, key, winpath, &value)) return std::string(def);
  return value;
}

bool profile_write_string(std::string_view section, std::string_view key, std::string_view value,
                          std::string_view winpath) {
  section = trim(section);
  key = trim(key);
  if (winpath.empty() || !writable(section, key, value)) return false;
  std::string raw;
  bool missing;
  if (!read_file(winpath, &raw, &missing) && !missing) return false;  // never clobber an unreadable file
  std::vector<ProfileLine> lines = profile_split_lines(raw);
  Place p = locate(lines, section, key);
  if (p.key_line != kNone) {
    ProfileLine& line = lines[p.key_line];
    std::string_view k, v;
    key_of(line.text, &k, &v);
    line.text = std::string(k) + "=" + std::string(value);  // the key keeps the spelling it had
  } else {
    std::vector<ProfileLine> added;
    if (p.insert_at == kNone) {
      std::string head(1, '[');
      head += section;
      head += ']';
      added.push_back({head, kLineEnd});
    }
    added.push_back({std::string(key) + "=" + std::string(value), kLineEnd});
    size_t at = p.insert_at == kNone ? lines.size() : p.insert_at;
    if (at == lines.size() && !lines.empty() && lines.back().end.empty()) lines.back().end = kLineEnd;
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
  }
  std::string out;
  for (const ProfileLine& l : lines) out += l.text + l.end;
  return replace_file(map_path(winpath), out);
}

}  // namespace plat
