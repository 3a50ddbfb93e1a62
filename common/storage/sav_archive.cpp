// Project archive: compress every table to the temporary folder, spread the compressed files
// over disks in chunks, and join and expand them again.
#include "common/storage/sav_archive.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "common/platform/files.h"
#include "common/platform/text.h"
#include "common/storage/bpe_codec.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"

namespace {

SavState g_sav;

constexpr char kSizeList[] = "odrix.wbd";
constexpr char kCheckList[] = "odrix.crc";
constexpr int64_t kSizeMax = 2147483647;  // a size in the list is a 32-bit long

std::string temp_folder() { return std::string(wfc_datadir()) + "TMP"; }

std::string table_file(const std::string& folder, const TableHeader& slot) {
  return plat::sformat("%s\\%s.DAT", folder.c_str(), slot.name);
}

bool defined(const TableHeader& slot) { return (slot.flags & kWfcDefined) != 0; }

void trace(const std::string& text) { storage_hooks().trace(text.c_str()); }
void notify(const std::string& text) { storage_hooks().message_box(text.c_str()); }
bool ask(const std::string& text) { return storage_hooks().ask(text.c_str()) != 0; }

void close_handle(int* fd) {
  if (*fd >= 0) plat::low_close(*fd);
  *fd = -1;
}

// The chunk buffer, from the standard library so that storage needs no framework.
std::unique_ptr<uint8_t[]> chunk_buffer() { return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[kSavChunk]); }

// The capacity of one disk: a floppy's, or the whole free space of a larger drive.
uint64_t disk_capacity(uint64_t floppy, uint64_t free) {
  if (free > kSavHardDiskFree) return free < kSavCapacityMax ? free : kSavCapacityMax;
  return floppy;
}

// One size of the list: blanks skipped, the digits up to the first other character. False
// for a line without digits or a number beyond a 32-bit long, which no save writes.
bool parse_size(const std::string& line, int64_t* size) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
  const size_t digits = i;
  int64_t n = 0;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; i++) {
    n = n * 10 + (line[i] - '0');
    if (n > kSizeMax) return false;
  }
  *size = n;
  return i > digits;
}

// Reads the 256 sizes of the list by table id. Returns the id of the first line that is
// missing, cut before its line end or not a size (the sizes from there on are unknown), or
// kSavTables when the list is whole.
int read_size_list(FILE* list, std::vector<int64_t>& sizes) {
  constexpr size_t kLineKept = 64;  // far more than a size; the rest of a line is not read
  std::string line;
  int id = 0;
  for (int c; id < kSavTables && (c = getc(list)) != EOF;) {
    if (c != '\n') {
      if (line.size() < kLineKept) line += static_cast<char>(c);
      continue;
    }
    if (!parse_size(line, &sizes[id])) break;
    line.clear();
    id++;
  }
  return id;
}

// The CRC-32 of a whole file; false when it cannot be read to its end.
bool file_crc(const std::string& path, uint32_t* crc) {
  std::unique_ptr<uint8_t[]> buffer = chunk_buffer();
  if (!buffer) return false;
  const int fd = plat::low_open(path, plat::kLowRead);
  if (fd < 0) return false;
  uint32_t c = 0;
  int64_t got;
  while ((got = plat::low_read(fd, buffer.get(), kSavChunk)) > 0) c = sav_crc32(c, buffer.get(), static_cast<size_t>(got));
  plat::low_close(fd);
  *crc = c;
  return got == 0;
}

std::string packed_name(const TableHeader& slot) { return std::string(slot.name) + ".DAT"; }

// The check list of an archive: the CRC-32 of each file it names.
struct CheckList {
  bool present = false;
  std::map<std::string, uint32_t> crcs;  // by file name; the first line of a name counts

  // Whether the list is absent, or holds the line of file with the CRC-32 of the file at path.
  bool passes(const std::string& file, const std::string& path) const {
    if (!present) return true;
    auto it = crcs.find(file);
    uint32_t crc;
    return it != crcs.end() && file_crc(path, &crc) && crc == it->second;
  }
};

// One line of the check list: a file name, blanks, then exactly 8 hexadecimal digits.
bool parse_check_line(const std::string& line, std::string* name, uint32_t* crc) {
  const size_t blank = line.find_first_of(" \t");
  if (blank == 0 || blank == std::string::npos) return false;
  const size_t digits = line.find_first_not_of(" \t", blank);
  if (digits == std::string::npos || line.size() - digits != 8) return false;
  uint32_t value = 0;
  for (size_t i = digits; i < line.size(); i++) {
    const char c = line[i];
    const int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (v < 0) return false;
    value = value << 4 | static_cast<uint32_t>(v);
  }
  *name = line.substr(0, blank);
  *crc = value;
  return true;
}

// Reads the archive's check list, when it has one: its first kSavCheckLines lines, each
// whole line that has the form of a check naming a file. A line of another form, or cut
// before its end, names nothing, so the file it was meant for fails. False when something is
// there under the list's name but cannot be read as a file.
bool read_check_list(const std::string& archive, CheckList& checks) {
  const std::string path = plat::sformat("%s\\%s", archive.c_str(), kCheckList);
  checks = CheckList();
  if (!plat::file_exists(path) && !plat::dir_exists(path)) return true;
  FILE* list = plat::file_open(path, "r");
  if (!list) return false;
  checks.present = true;
  constexpr size_t kLineKept = 64;  // far more than a check; a longer line is none
  std::string line;
  bool too_long = false;
  int lines = 0;
  for (int c; lines < kSavCheckLines && (c = getc(list)) != EOF;) {
    if (c != '\n') {
      if (line.size() < kLineKept) line += static_cast<char>(c);
      else too_long = true;
      continue;
    }
    std::string name;
    uint32_t crc;
    if (!too_long && parse_check_line(line, &name, &crc)) checks.crcs.emplace(name, crc);
    line.clear();
    too_long = false;
    lines++;
  }
  const bool read = !ferror(list);
  fclose(list);
  return read;
}

// Writes the check list of a save: the size list as written, then every table the archive
// holds as the project folder has it. False when a file cannot be read or the list cannot be
// written whole.
bool write_check_list(const TableHeader* slots, const std::vector<int64_t>& sizes, const std::string& project,
                      const std::string& archive) {
  std::string text;
  uint32_t crc;
  if (!file_crc(plat::sformat("%s\\%s", archive.c_str(), kSizeList), &crc)) return false;
  text += plat::sformat("%s %08X\n", kSizeList, crc);
  for (int id = 0; id < kSavTables; id++) {
    if (sizes[id] == 0) continue;
    wfc_define(static_cast<int16_t>(id));
    if (!file_crc(table_file(project, slots[id]), &crc)) return false;
    text += plat::sformat("%s %08X\n", packed_name(slots[id]).c_str(), crc);
  }
  FILE* list = plat::file_open(plat::sformat("%s\\%s", archive.c_str(), kCheckList), "w");
  if (!list) return false;
  const bool written = fwrite(text.data(), 1, text.size(), list) == text.size();
  return fclose(list) == 0 && written;
}

// The first table of the catalogue from id on, or -1.
int first_table_from(const TableHeader* slots, int id) {
  for (; id < kSavTables; id++) {
    wfc_define(static_cast<int16_t>(id));
    if (defined(slots[id])) return id;
  }
  return -1;
}

// Whether a piece has been read to its end.
bool piece_ended(int fd) {
  uint8_t byte;
  return plat::low_read(fd, &byte, 1) == 0;
}

// The files of one restore: each table's joined compressed file in the temporary folder, and
// its expanded table in the project's staging folder until every table is whole and they
// replace the project's tables together (wfc_stage_commit): a restore ended anywhere leaves
// the project as it was or as restored once it is opened again.
struct Restore {
  const TableHeader* slots;
  std::string temp, project;

  std::string fresh_folder() const { return wfc_staging_dir(project); }
  std::string packed(int id) const { return table_file(temp, slots[id]); }
  std::string fresh(int id) const { return table_file(fresh_folder(), slots[id]); }

  bool defined_id(int id) const {
    wfc_define(static_cast<int16_t>(id));
    return defined(slots[id]);
  }

  // Removes the joined files this restore (or one before it that ended early) left in the
  // temporary folder, and the expanded tables of one that never reached its commit.
  void clear() const {
    for (int id = 0; id < kSavTables; id++)
      if (defined_id(id)) plat::delete_file(packed(id));
    wfc_stage_settle(project);
  }

  // Expands the table's joined file and checks the table's header against its layout and the
  // file's length, and the whole table against the check list. A table saved from a file of
  // no bytes comes back as it was saved.
  bool expand(int id, const CheckList& checks) const {
    if (bpe_expand_file(packed(id).c_str(), fresh(id).c_str()) != 0) return false;
    if (plat::file_size(fresh(id)) != 0 && wfc_file_rcnt(static_cast<int16_t>(id), fresh(id).c_str()) < 0) return false;
    return checks.passes(packed_name(slots[id]), fresh(id));
  }
};

// The disks of one save or restore: both copy in the same chunks and test the capacity
// before each chunk, so they change disks at the same byte.
struct Disks {
  uint8_t* buffer;
  uint64_t capacity;
  int disk = 1;
  uint64_t on_disk = 0;  // bytes of pieces on the disk in the drive
};

enum class Copied { whole, failed, declined };

// Copies size bytes of one table from in to out. Before a chunk that finds the disk full,
// change_disk(&in, &out) closes the handle of the piece on the disk, puts the next disk in
// and opens the table's piece on it; it returns Copied::whole when the copy can go on. A read that falls short of the chunk (a
// piece shorter than its share) and a failed write end the table's copy.
template <class ChangeDisk>
Copied copy_table(Disks& d, int& in, int& out, int64_t size, ChangeDisk change_disk) {
  int64_t left = size;
  int64_t chunk = std::min<int64_t>(left, kSavChunk);
  while (left > 0) {
    if (d.on_disk >= d.capacity) {
      d.disk++;
      d.on_disk = 0;
      Copied r = change_disk(&in, &out);
      if (r != Copied::whole) return r;
    }
    int64_t got = plat::low_read(in, d.buffer, static_cast<size_t>(chunk));
    if (got != chunk) return Copied::failed;
    if (plat::low_write(out, d.buffer, static_cast<size_t>(got)) != got) {
      trace("At Writ Count break\n");
      return Copied::failed;
    }
    d.on_disk += static_cast<uint64_t>(got);
    left -= got;
    if (left < chunk) chunk = left;
  }
  return Copied::whole;
}

// Asks for disk until accept takes the disk put in; false when the user declines.
template <class Accept>
bool ask_for_disk(int disk, Accept accept) {
  for (;;) {
    if (!ask(plat::sformat("%d 枚目のフロッピーを入れてください", disk))) return false;
    if (accept()) return true;
  }
}

// The first name among the tables that failed, for the closing box.
struct Failures {
  std::string first;
  void add(const TableHeader& slot) {
    if (first.empty()) first = slot.name;
    failed = true;
  }
  bool failed = false;
};

// flp_1st.fld, flp_2nd.fld, then flp_<n>th.fld (flp_3th.fld as well).
std::string mark_name(int disk) {
  const char* suffix = disk == 1 ? "st" : disk == 2 ? "nd" : "th";
  return plat::sformat("flp_%d%s.fld", disk, suffix);
}

}  // namespace

SavState& sav_state() { return g_sav; }

uint32_t sav_crc32(uint32_t crc, const void* data, size_t size) {
  static const auto table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; n++) {
      uint32_t c = n;
      for (int k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  const uint8_t* p = static_cast<const uint8_t*>(data);
  crc = ~crc;
  for (size_t i = 0; i < size; i++) crc = table[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void sav_reset() { g_sav = SavState(); }

int sav_open_pair(int flags, const char* source, const char* target, int* source_fd, int* target_fd) {
  if (source_fd) *source_fd = -1;
  if (target_fd) *target_fd = -1;
  int s = -1;
  if (flags & 1) {
    s = plat::low_open(source, plat::kLowRead);
    if (s < 0) {
      trace(plat::sformat("[%s]Source File Open Error\n", source));
      return -1;
    }
  }
  if (flags & 6) {
    int t = plat::low_open(target, plat::kLowWrite | plat::kLowCreate | plat::kLowExclusive);
    if (t < 0 && errno == EEXIST)
      t = plat::low_open(target, plat::kLowWrite | ((flags & 4) ? plat::kLowAppend : plat::kLowTruncate));
    if (t < 0) {
      trace("Target File Open Error\n");
      close_handle(&s);
      return -1;
    }
    if (target_fd) *target_fd = t;
    else close_handle(&t);
  }
  if (source_fd) *source_fd = s;
  else close_handle(&s);
  return 0;
}

uint64_t sav_free_space(char drive) {
  std::string root = std::string(1, drive) + ":\\";
  if (!plat::dir_exists(root)) {
    notify("ディスクエラー");
    return 0;
  }
  return g_sav.free_bytes ? g_sav.free_bytes(root) : plat::free_bytes(root);
}

int sav_volume_mark(int mode, int disk, const char* archive) {
  std::string name = mark_name(disk);
  std::string path = plat::sformat("%s\\%s", archive, name.c_str());
  if (mode == 1) {
    FILE* f = plat::file_open(path, "w");
    if (!f) return 0;
    fprintf(f, "%s", name.c_str());
    fclose(f);
    return 1;
  }
  if (mode == 0) {
    FILE* f = plat::file_open(path, "r");
    if (!f) return 0;
    char line[kSavMarkLine + 1] = {};
    bool read = fgets(line, sizeof line, f) != nullptr;
    fclose(f);
    return read && strncmp(line, name.c_str(), name.size()) == 0 ? 1 : 0;
  }
  return 0;
}

int sav_save(const TableHeader* slots, const char* project, const char* archive) {
  wfc_close_all();
  const std::string temp = temp_folder();
  plat::make_dir(temp);

  // Only this save's files may reach the archive: a compressed file left in the temporary
  // folder by an earlier save, perhaps of another project, goes first.
  for (int id = 0; id < kSavTables; id++) {
    wfc_define(static_cast<int16_t>(id));
    if (!defined(slots[id])) continue;
    std::string packed = table_file(temp, slots[id]);
    plat::delete_file(packed);
    bpe_compress_file(table_file(project, slots[id]).c_str(), packed.c_str());
  }

  std::vector<int64_t> sizes(kSavTables, 0);
  int64_t total = 0;
  for (int id = 0; id < kSavTables; id++) {
    wfc_define(static_cast<int16_t>(id));
    if (!defined(slots[id])) continue;
    int fd;
    if (sav_open_pair(1, table_file(temp, slots[id]).c_str(), nullptr, &fd, nullptr) == 0) {
      int64_t n = plat::low_length(fd);
      sizes[id] = n > 0 ? n : 0;
      close_handle(&fd);
    }
    total += sizes[id];
  }

  const char drive = archive[0];
  uint64_t free = sav_free_space(drive);
  notify(plat::sformat("必要容量 %" PRId64 " BYTEです(空き容量約 %12" PRIu64 " BYTE)", total, free));
  uint64_t capacity = disk_capacity(std::min<uint64_t>(kSavFloppyCapacity, static_cast<uint64_t>(total)), free);
  if (sav_free_space(drive) < capacity) {
    notify("容量不足です");
    return -1;
  }

  plat::make_dir(archive);
  FILE* list = plat::file_open(plat::sformat("%s\\%s", archive, kSizeList), "w");
  if (!list) return -1;
  bool whole = true;
  for (int64_t size : sizes) whole = fprintf(list, "%" PRId64 "\n", size) > 0 && whole;
  if (fclose(list) != 0 || !whole) {
    // A list not written whole is no list: the archive could not be restored.
    notify(plat::sformat("%s を保存できませんでした", kSizeList));
    return -1;
  }
  if (!write_check_list(slots, sizes, project, archive)) {
    notify(plat::sformat("%s を保存できませんでした", kCheckList));
    return -1;
  }
  sav_volume_mark(1, 1, archive);

  std::unique_ptr<uint8_t[]> buffer = chunk_buffer();
  if (!buffer) {
    trace("malloc error\n");
    return -1;
  }
  Failures failures;
  Disks disks{buffer.get(), capacity};
  for (int id = 0; id < kSavTables; id++) {
    if (sizes[id] == 0) continue;
    wfc_define(static_cast<int16_t>(id));
    const std::string source = table_file(temp, slots[id]);
    const std::string target = table_file(archive, slots[id]);
    int in, out;
    if (sav_open_pair(3, source.c_str(), target.c_str(), &in, &out) != 0) {
      failures.add(slots[id]);
      continue;
    }
    Copied r = copy_table(disks, in, out, sizes[id], [&](int*, int* piece) {
      close_handle(piece);
      if (!ask_for_disk(disks.disk, [&] {
            if (sav_free_space(drive) >= capacity) return true;
            notify("容量不足です");
            return false;
          }))
        return Copied::declined;
      plat::make_dir(archive);
      sav_volume_mark(1, disks.disk, archive);
      return sav_open_pair(2, nullptr, target.c_str(), nullptr, piece) == 0 ? Copied::whole : Copied::failed;
    });
    close_handle(&in);
    close_handle(&out);
    if (r == Copied::declined) return -1;
    if (r == Copied::failed) failures.add(slots[id]);
  }
  buffer.reset();
  for (int id = 0; id < kSavTables; id++) {
    wfc_define(static_cast<int16_t>(id));
    if (defined(slots[id])) plat::delete_file(table_file(temp, slots[id]));
  }
  if (failures.failed) {
    notify(plat::sformat("%s.DAT を保存できませんでした", failures.first.c_str()));
    return -1;
  }
  notify("保存終了");
  return 0;
}

int sav_restore(const TableHeader* slots, const char* archive, const char* project) {
  const std::string temp = temp_folder();
  plat::make_dir(temp);
  if (!ask("復元実行")) return -1;
  FILE* list = plat::file_open(plat::sformat("%s\\%s", archive, kSizeList), "r");
  if (!list) return -1;
  std::unique_ptr<uint8_t[]> buffer = chunk_buffer();
  if (!buffer) {
    fclose(list);
    trace("malloc error\n");
    return -1;
  }
  std::vector<int64_t> sizes(kSavTables, 0);
  const int list_end = read_size_list(list, sizes);
  fclose(list);

  // Nothing of the project changes until every table of the archive has been joined,
  // expanded and checked whole: the first table that fails names the failure. A list that
  // fails its check names itself before any disk is asked for.
  Restore restore{slots, temp, project};
  restore.clear();
  int bad = list_end < kSavTables ? first_table_from(slots, list_end) : -1;
  const char* bad_list = nullptr;  // the size list or the check list, when that is what fails
  CheckList checks;
  if (list_end < kSavTables) {
    if (bad < 0) bad_list = kSizeList;
  } else if (!read_check_list(archive, checks)) {
    bad_list = kCheckList;
  } else if (!checks.passes(kSizeList, plat::sformat("%s\\%s", archive, kSizeList))) {
    bad_list = kSizeList;
  }
  const bool list_whole = list_end == kSavTables && !bad_list;

  if (list_whole) {
    const char drive = archive[0];
    const uint64_t capacity = disk_capacity(kSavFloppyCapacity, sav_free_space(drive));
    Disks disks{buffer.get(), capacity};
    for (int id = 0; id < kSavTables && bad < 0; id++) {
      if (sizes[id] == 0 || !restore.defined_id(id)) continue;  // no table of that id: nothing was saved for it
      const std::string source = table_file(archive, slots[id]);
      int in, out;
      if (sav_open_pair(3, source.c_str(), restore.packed(id).c_str(), &in, &out) != 0) {
        bad = id;
        break;
      }
      Copied r = copy_table(disks, in, out, sizes[id], [&](int* piece, int*) {
        // The size list spreads the table over the disks as the save did: a piece that holds
        // more than its share belongs to another archive, or is damaged.
        if (!piece_ended(*piece)) return Copied::failed;
        close_handle(piece);
        if (!ask_for_disk(disks.disk, [&] {
              if (sav_volume_mark(0, disks.disk, archive)) return true;
              notify(plat::sformat("%d 枚目ではありません", disks.disk));
              return false;
            }))
          return Copied::declined;
        return sav_open_pair(1, source.c_str(), nullptr, piece, nullptr) == 0 ? Copied::whole : Copied::failed;
      });
      if (r == Copied::whole && !piece_ended(in)) r = Copied::failed;
      close_handle(&in);
      close_handle(&out);
      if (r == Copied::declined) {
        restore.clear();
        return -1;
      }
      if (r == Copied::failed) bad = id;
    }
  }
  buffer.reset();

  // The staging folder when it cannot be made, or the table whose place cannot take it.
  std::string not_placed;
  if (bad < 0 && list_whole && !wfc_stage_begin(project)) not_placed = restore.fresh_folder();
  for (int id = 0; id < kSavTables && bad < 0 && not_placed.empty() && list_whole; id++)
    if (sizes[id] != 0 && restore.defined_id(id) && !restore.expand(id, checks)) bad = id;
  // The restored project is not the one that marks or journals left in the row name.
  if (bad < 0 && not_placed.empty() && list_whole && wfc_stage_commit(project, &not_placed, true) != 0 &&
      not_placed.empty())
    not_placed = restore.fresh_folder();
  restore.clear();

  if (bad >= 0 || !not_placed.empty() || !list_whole) {
    const std::string name = bad >= 0              ? packed_name(slots[bad])
                             : !not_placed.empty() ? not_placed
                                                   : std::string(bad_list);
    notify(plat::sformat("%s を復元できませんでした", name.c_str()));
    return -1;
  }
  return 0;
}

void sav_clear_temp(const TableHeader* slots) {
  const std::string temp = temp_folder();
  if (!plat::dir_exists(temp)) return;
  for (int id = 0; id < kSavTables; id++) {
    wfc_define(static_cast<int16_t>(id));
    if (defined(slots[id])) plat::delete_file(table_file(temp, slots[id]));
  }
}

int16_t sav_main(int16_t mode, const TableHeader* slots, const char* source, const char* target) {
  storage_hooks().wait_cursor(1);
  int r = mode != 0 ? sav_save(slots, source, target) : sav_restore(slots, source, target);
  storage_hooks().wait_cursor(0);
  return static_cast<int16_t>(r);
}
