// Tests of the project archive: saves over several disks, restores with their checks, the
// size list, volume marks, the pair of handles and the free space.
#include "common/storage/sav_archive.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cinttypes>
#include <cstring>
#include <csignal>
#include <deque>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "common/platform/fault.h"
#include "common/platform/files.h"
#include "common/platform/tests/program_runs.h"
#include "common/platform/text.h"
#include "common/storage/bpe_codec.h"
#include "common/storage/tests/storage_fixture.h"
#include "common/storage/wfc_internal.h"

namespace storage_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kArchive = "A:\\zd001";
constexpr const char* kProjectDir = "C:\\ODRIX4\\DATA\\zd001";
constexpr const char* kTemp = "c/ODRIX4/DATA/TMP/";

// Drive A: as a floppy drive: the disk in it is the folder <root>/a, and the disks taken out
// wait on a shelf beside it. At each prompt the user puts in the next disk of offers (a new,
// empty one when it has not been seen), or answers No when none is left.
struct Drive {
  std::string root;
  int inserted = 1;
  std::deque<int> offers;
  uint64_t free = 1200000;
  std::vector<std::string> prompts;
  bool spoil_new_disks = false;  // a new disk holds a file where the archive folder goes

  std::string shelf(int disk) const { return root + "/disk" + std::to_string(disk); }
  void insert(int disk) {
    fs::rename(root + "/a", shelf(inserted));
    if (fs::exists(shelf(disk))) {
      fs::rename(shelf(disk), root + "/a");
    } else {
      fs::create_directories(root + "/a");
      if (spoil_new_disks) std::ofstream(root + "/a/zd001") << "x";
    }
    inserted = disk;
  }
  // The disk's files as they are now, in or out of the drive.
  std::string disk_dir(int disk) const { return disk == inserted ? root + "/a/zd001" : shelf(disk) + "/zd001"; }
};

Drive drive;

int drive_ask(const char* text) {
  rec.questions.push_back(text);
  if (std::string(text) == "復元実行") return rec.answer;
  drive.prompts.push_back(text);
  if (drive.offers.empty()) return 0;
  drive.insert(drive.offers.front());
  drive.offers.pop_front();
  return 1;
}

uint64_t drive_free(std::string_view) { return drive.free; }

std::vector<std::string> cursor_calls;
int record_cursor(int on) {
  cursor_calls.push_back(on ? "on" : "off");
  return 0;
}

std::string random_bytes(size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(gen());
  return s;
}

// A compressed stream of exactly n bytes (n of 6 or more, not 1 to 5 past a whole number of
// full blocks): blocks of literals, each its 4-byte table, its size and its data. The
// expanded bytes begin with start (a table's header), then letters.
std::string stream_of_size(size_t n, std::string* plain, const std::string& start = "") {
  std::string s;
  plain->clear();
  while (s.size() < n) {
    size_t data = std::min<size_t>(kBpeBlockSize, n - s.size() - 6);
    s += std::string("\xFE\x7F\xFE\xFF", 4);
    s += static_cast<char>(data / 256);
    s += static_cast<char>(data % 256);
    for (size_t i = 0; i < data; i++) {
      const size_t at = plain->size() + i;
      s += at < start.size() ? start[at] : static_cast<char>('a' + (i * 7 + s.size()) % 26);
    }
    plain->append(s.end() - static_cast<ptrdiff_t>(data), s.end());
  }
  return s;
}

// The compressed stream of plain: blocks of literals.
std::string literal_stream(const std::string& plain) {
  std::string s;
  for (size_t at = 0; at < plain.size() || at == 0; at += kBpeBlockSize) {
    const size_t data = std::min<size_t>(kBpeBlockSize, plain.size() - at);
    s += std::string("\xFE\x7F\xFE\xFF", 4);
    s += static_cast<char>(data / 256);
    s += static_cast<char>(data % 256);
    s += plain.substr(at, data);
  }
  return s;
}

// Every file below a folder, by path, with its bytes.
std::map<std::string, std::string> files_below(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder)) {
    files[e.path().string()] = e.is_regular_file() ? verta_test::file_bytes(e.path().string()) : "<folder>";
  }
  return files;
}

class Archive : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    sav_reset();
    drive = Drive();
    drive.root = root_;
    fs::create_directories(root_ + "/a");
    sav_state().free_bytes = drive_free;
    StorageHooks h = storage_hooks();
    h.ask = drive_ask;
    h.wait_cursor = record_cursor;
    storage_set_hooks(h);
    cursor_calls.clear();
    for (int id = 0; id < kSavTables && names_.size() < 6; id++) {
      wfc_define(static_cast<int16_t>(id));
      if (wfc_state().slots[id].flags & kWfcDefined) {
        ids_.push_back(id);
        names_.push_back(wfc_state().slots[id].name);
      }
    }
  }
  void TearDown() override {
    sav_reset();
    StorageTest::TearDown();
  }

  const TableHeader* slots() { return wfc_state().slots; }
  void put_table(int k, const std::string& bytes) { put(std::string(kProject) + names_[k] + ".DAT", bytes); }
  // An archive in A:\zd001 of tables 0 to count - 1 (3,000 bytes expanded, 1,000 more each):
  // the tables as a restore brings them back.
  std::vector<std::string> put_archive(int count) {
    std::vector<std::string> plain(static_cast<size_t>(count));
    std::map<int, std::string> lines;
    for (int k = 0; k < count; k++) {
      const std::string packed = stream_of_size(3000 + 1000 * k, &plain[static_cast<size_t>(k)], header(k, 0));
      put("a/zd001/" + names_[k] + ".DAT", packed);
      lines[ids_[k]] = std::to_string(packed.size());
    }
    put("a/zd001/odrix.wbd", size_list(lines));
    return plain;
  }

  // The header of table k as the project database writes it, counting count records.
  std::string header(int k, int32_t count) {
    wfc_define(static_cast<int16_t>(ids_[k]));
    TableHeader h = wfc_state().slots[ids_[k]];
    h.rcount = count;
    h.flags = 0;
    std::string bytes(sizeof h, '\0');
    std::memcpy(bytes.data(), &h, sizeof h);
    return bytes;
  }
  int32_t rsize(int k) {
    wfc_define(static_cast<int16_t>(ids_[k]));
    return wfc_state().slots[ids_[k]].rsize;
  }
  // Table k's file: its header, then the records that data fills whole, then the rest.
  std::string table_of(int k, const std::string& data) {
    return header(k, static_cast<int32_t>(data.size() / static_cast<size_t>(rsize(k)))) + data;
  }
  // A size list of 256 lines, 0 but for the lines given.
  static std::string size_list(const std::map<int, std::string>& lines) {
    std::string list;
    for (int id = 0; id < 256; id++) list += (lines.count(id) ? lines.at(id) : "0") + "\r\n";
    return list;
  }
  std::string size_line(int k) { return std::to_string(ids_[k]); }

  // The size list's sizes by table id.
  std::vector<int64_t> list_sizes(const std::string& list) {
    std::vector<int64_t> sizes;
    size_t at = 0;
    while (at < list.size()) {
      size_t end = list.find("\r\n", at);
      sizes.push_back(std::stoll(list.substr(at, end - at)));
      at = end + 2;
    }
    return sizes;
  }

  std::vector<int> ids_;
  std::vector<std::string> names_;
};

TEST_F(Archive, SavesOverThreeFloppiesAndRestoresThem) {
  // About 2.5 MB of compressed tables with a capacity of 1,024,000: three disks.
  const std::string tables[] = {table_of(0, random_bytes(900000, 1)), table_of(1, random_bytes(700000, 2)),
                                table_of(2, random_bytes(800000, 3)), table_of(3, std::string(5000, 'z'))};
  for (int k = 0; k < 4; k++) put_table(k, tables[k]);
  drive.offers = {2, 3};
  ASSERT_EQ(sav_main(1, slots(), kProjectDir, kArchive), 0);
  EXPECT_EQ(cursor_calls, (std::vector<std::string>{"on", "off"}));
  EXPECT_EQ(drive.prompts, (std::vector<std::string>{"2 枚目のフロッピーを入れてください",
                                                      "3 枚目のフロッピーを入れてください"}));
  ASSERT_GE(rec.boxes.size(), 2u);
  EXPECT_EQ(rec.boxes.back(), "保存終了");

  // The size list: 256 lines ending CR LF, the compressed sizes of the four tables.
  std::ifstream list_in(drive.disk_dir(1) + "/odrix.wbd", std::ios::binary);
  std::string list((std::istreambuf_iterator<char>(list_in)), {});
  std::vector<int64_t> sizes = list_sizes(list);
  ASSERT_EQ(sizes.size(), 256u);
  int64_t total = 0;
  for (int id = 0; id < 256; id++) {
    auto k = std::find(ids_.begin(), ids_.end(), id) - ids_.begin();
    EXPECT_EQ(sizes[id] > 0, k < 4) << id;
    total += sizes[id];
  }
  EXPECT_GT(total, 2179068);
  EXPECT_LT(total, 3000000);
  EXPECT_EQ(rec.boxes.front(), plat::sformat("必要容量 %" PRId64 " BYTEです(空き容量約      1200000 BYTE)", total));

  // Each disk holds its own mark; disk 1 has taken at least its capacity and less than one
  // chunk more; every piece but a table's last holds whole chunks.
  int64_t on_disks = 0;
  for (int disk = 1; disk <= 3; disk++) {
    std::string mark = disk == 1 ? "flp_1st.fld" : disk == 2 ? "flp_2nd.fld" : "flp_3th.fld";
    std::ifstream m(drive.disk_dir(disk) + "/" + mark, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(m)), {}), mark);
    int64_t pieces = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(drive.disk_dir(disk)))
      if (e.path().extension() == ".DAT") pieces += static_cast<int64_t>(e.file_size());
    if (disk < 3) {
      EXPECT_GE(pieces, 1024000);
      EXPECT_LT(pieces, 1024000 + kSavChunk);
    }
    on_disks += pieces;
  }
  EXPECT_EQ(on_disks, total);
  EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());

  // The restore, from disk 1 again; offered disk 2 once more where it wants disk 3.
  for (int k = 0; k < 4; k++) put_table(k, "changed");
  drive.prompts.clear();
  drive.offers = {1};
  drive.insert(1);
  drive.offers = {2, 2, 3};
  rec.boxes.clear();
  ASSERT_EQ(sav_main(0, slots(), kArchive, kProjectDir), 0);
  EXPECT_EQ(drive.prompts, (std::vector<std::string>{"2 枚目のフロッピーを入れてください",
                                                      "3 枚目のフロッピーを入れてください",
                                                      "3 枚目のフロッピーを入れてください"}));
  EXPECT_EQ(rec.boxes, (std::vector<std::string>{"3 枚目ではありません"}));
  for (int k = 0; k < 4; k++) EXPECT_TRUE(table(names_[k].c_str()) == tables[k]) << names_[k];
  EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());
}

TEST_F(Archive, ARestoreJoinsTheChunksWhereTheSaveSplitThem) {
  // Table 0's 900,000 compressed bytes, then table 1's 200,000: disk 1 takes all of table 0
  // and two chunks of table 1 (65,535 each); the third chunk (965,535 + 65,535 crosses the
  // capacity) and the last, of 3,395 bytes, come from disk 2.
  std::string plain0, plain1;
  std::string packed0 = stream_of_size(900000, &plain0, header(0, 1));
  std::string packed1 = stream_of_size(200000, &plain1, header(1, 2));
  ASSERT_EQ(packed1.size(), 200000u);
  put("a/zd001/odrix.wbd", size_list({{ids_[0], "900000"}, {ids_[1], "   200000 bytes"}}));
  put("a/zd001/flp_1st.fld", "flp_1st.fld");
  put("a/zd001/" + names_[0] + ".DAT", packed0);
  put("a/zd001/" + names_[1] + ".DAT", packed1.substr(0, 131070));
  put("disk2/zd001/flp_2nd.fld", "flp_2nd.fld");
  put("disk2/zd001/" + names_[1] + ".DAT", packed1.substr(131070));
  put("a/zd001/" + names_[2] + ".DAT", "a stale piece");  // listed with size 0
  put_table(2, "kept");
  drive.offers = {2};
  ASSERT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
  EXPECT_EQ(drive.prompts.size(), 1u);
  EXPECT_TRUE(table(names_[0].c_str()) == plain0);
  EXPECT_TRUE(table(names_[1].c_str()) == plain1);
  EXPECT_EQ(table(names_[2].c_str()), "kept");
  EXPECT_FALSE(has(std::string(kTemp) + names_[2] + ".DAT"));
  EXPECT_TRUE(rec.boxes.empty());
}

// A restore changes the project only when every table of the archive was joined, expanded
// and found whole: a damaged archive leaves every file of the project as it was and names
// the first table that failed. Without a check list a changed byte of a table's data, or a
// header changed into another that fits (a lower record count), cannot be seen.
TEST_F(Archive, ADamagedArchiveLeavesEveryFileOfTheProject) {
  const std::string good0 = table_of(0, std::string(3 * rsize(0), 'a'));
  const std::string good1 = table_of(1, std::string(3 * rsize(1), 'b'));
  const std::string good3 = table_of(3, std::string(2 * rsize(3), 'd'));
  // Table 1's header with one byte changed.
  auto flipped = [&](size_t at, char mask) {
    std::string t = good1;
    t[at] = static_cast<char>(t[at] ^ mask);
    return literal_stream(t);
  };
  const std::string whole_list = size_list({{ids_[0], std::to_string(literal_stream(good0).size())},
                                            {ids_[1], std::to_string(literal_stream(good1).size())},
                                            {ids_[3], std::to_string(literal_stream(good3).size())}});
  const size_t line1 = whole_list.find("\r\n" + std::to_string(literal_stream(good1).size()) + "\r\n") + 2;
  struct Case {
    const char* what;
    std::string piece1;     // table 1's piece; "-" none
    std::string list;       // the size list
    std::string named;      // the file the box names
  } cases[] = {
      {"table cut", literal_stream(good1).substr(0, 100), whole_list, names_[1] + ".DAT"},
      {"table longer than its size", literal_stream(good1) + "x", whole_list, names_[1] + ".DAT"},
      {"table missing", "-", whole_list, names_[1] + ".DAT"},
      {"stream damaged", literal_stream(good1).replace(4, 1, "\x20"), whole_list, names_[1] + ".DAT"},
      {"header: name", flipped(0, 0x01), whole_list, names_[1] + ".DAT"},
      {"header: record size", flipped(20, 0x04), whole_list, names_[1] + ".DAT"},
      {"header: record count", flipped(24, 0x40), whole_list, names_[1] + ".DAT"},
      {"header: data offset", flipped(28, 0x01), whole_list, names_[1] + ".DAT"},
      {"header: cut", literal_stream(good1.substr(0, 30)), size_list({{ids_[0], std::to_string(literal_stream(good0).size())}, {ids_[1], std::to_string(literal_stream(good1.substr(0, 30)).size())}}), names_[1] + ".DAT"},
      {"size beyond a long", literal_stream(good1), whole_list.substr(0, line1) + "99999999999" + whole_list.substr(whole_list.find("\r\n", line1)), names_[1] + ".DAT"},
      {"size without digits", literal_stream(good1), whole_list.substr(0, line1) + "x" + whole_list.substr(whole_list.find("\r\n", line1)), names_[1] + ".DAT"},
      {"size list cut inside table 1's line", literal_stream(good1), whole_list.substr(0, line1 + 1), names_[1] + ".DAT"},
      {"size list cut after table 1's line", literal_stream(good1), whole_list.substr(0, whole_list.find("\r\n", line1) + 2), names_[2] + ".DAT"},
      {"size list without its last line end", literal_stream(good1), whole_list.substr(0, whole_list.size() - 1), "odrix.wbd"},
      {"size list empty", literal_stream(good1), "", names_[0] + ".DAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ + "/a/zd001");
    put("a/zd001/odrix.wbd", c.list);
    put("a/zd001/" + names_[0] + ".DAT", literal_stream(good0));
    if (c.piece1 != "-") put("a/zd001/" + names_[1] + ".DAT", c.piece1);
    put("a/zd001/" + names_[3] + ".DAT", literal_stream(good3));
    put_table(0, "old 0");
    put_table(1, table_of(1, std::string(rsize(1), 'o')));
    put_table(2, "old 2");
    const auto before = files_below(root_ + "/c/ODRIX4/DATA/zd001");
    rec.boxes.clear();
    EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), -1);
    EXPECT_EQ(files_below(root_ + "/c/ODRIX4/DATA/zd001"), before);
    EXPECT_EQ(rec.boxes, (std::vector<std::string>{c.named + " を復元できませんでした"}));
    EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());
  }

  // The whole archive, for a project that does not exist yet: its folder comes with it, and an
  // identity of its own. A table saved from a file of no bytes comes back so.
  fs::remove_all(root_ + "/c/ODRIX4/DATA/zd001");
  put("a/zd001/odrix.wbd", size_list({{ids_[0], std::to_string(literal_stream(good0).size())},
                                      {ids_[1], std::to_string(literal_stream(good1).size())},
                                      {ids_[3], std::to_string(literal_stream(good3).size())},
                                      {ids_[4], std::to_string(literal_stream("").size())}}));
  put("a/zd001/" + names_[1] + ".DAT", literal_stream(good1));
  put("a/zd001/" + names_[4] + ".DAT", literal_stream(""));
  rec.boxes.clear();
  EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(table(names_[0].c_str()), good0);
  EXPECT_EQ(table(names_[1].c_str()), good1);
  EXPECT_EQ(table(names_[3].c_str()), good3);
  EXPECT_TRUE(has(std::string(kProject) + names_[4] + ".DAT"));
  EXPECT_EQ(table(names_[4].c_str()), "");
  EXPECT_EQ(files_below(root_ + "/c/ODRIX4/DATA/zd001").size(), 5u);  // the four tables and the project's identity
  EXPECT_EQ(get(std::string(kProject) + "PROJECT.ID").size(), 24u);
  EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());

  // A damaged archive for a project that does not exist leaves no folder behind.
  fs::remove_all(root_ + "/c/ODRIX4/DATA/zd001");
  put("a/zd001/" + names_[1] + ".DAT", "x");
  EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), -1);
  EXPECT_FALSE(has("c/ODRIX4/DATA/zd001"));
}

// The check list of a save: the size list's CRC-32, then one line a table of the archive in
// id order, each the CRC-32 of the table as the project holds it; lines end CR LF. The
// CRC-32 is zlib's, continued over pieces as over the whole.
TEST_F(Archive, ASaveWritesTheCheckListOfTheSizeListAndEveryTable) {
  EXPECT_EQ(sav_crc32(0, "123456789", 9), 0xCBF43926u);
  EXPECT_EQ(sav_crc32(sav_crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
  EXPECT_EQ(sav_crc32(0, "", 0), 0u);

  const std::string tables[] = {table_of(0, random_bytes(3000, 7)), "", table_of(3, std::string(2 * rsize(3), 'd'))};
  put_table(0, tables[0]);
  put_table(1, tables[1]);  // a table file of no bytes is in the archive too
  put_table(3, tables[2]);
  drive.free = 2000000000;
  ASSERT_EQ(sav_save(slots(), kProjectDir, kArchive), 0);
  const std::string list = get("a/zd001/odrix.wbd");
  auto line = [](const std::string& name, const std::string& bytes) {
    return plat::sformat("%s %08X\r\n", name.c_str(), sav_crc32(0, bytes.data(), bytes.size()));
  };
  EXPECT_EQ(get("a/zd001/odrix.crc"), line("odrix.wbd", list) + line(names_[0] + ".DAT", tables[0]) +
                                          line(names_[1] + ".DAT", tables[1]) + line(names_[3] + ".DAT", tables[2]));

  // It restores: every table as it was saved.
  for (int k : {0, 1, 3}) put_table(k, "changed");
  ASSERT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
  EXPECT_TRUE(table(names_[0].c_str()) == tables[0]);
  EXPECT_EQ(table(names_[1].c_str()), tables[1]);
  EXPECT_EQ(table(names_[3].c_str()), tables[2]);

  // A check list that cannot be written fails the save as a size list does.
  fs::remove_all(root_ + "/a/zd001");
  fs::create_directories(root_ + "/a/zd001/odrix.crc");
  rec.boxes.clear();
  EXPECT_EQ(sav_save(slots(), kProjectDir, kArchive), -1);
  EXPECT_EQ(rec.boxes.back(), "odrix.crc を保存できませんでした");
  EXPECT_FALSE(has("a/zd001/" + names_[0] + ".DAT"));
}

// With a check list, a restore takes no table whose bytes differ from those saved, even where
// its stream and header are sound (a data byte changed): the table is named and nothing of
// the project changes. The same archive without its list restores as an archive written
// before the list existed: the changed byte comes through.
TEST_F(Archive, ATableThatFailsItsCheckIsNamedAndNothingIsRestored) {
  const std::string good0 = table_of(0, std::string(3 * rsize(0), 'a'));
  const std::string good1 = table_of(1, random_bytes(40 * static_cast<size_t>(rsize(1)), 8));
  const std::string good3 = table_of(3, std::string(2 * rsize(3), 'd'));
  std::string changed1 = good1;
  changed1[good1.size() / 2] = static_cast<char>(changed1[good1.size() / 2] ^ 0x10);
  const std::string list = size_list({{ids_[0], std::to_string(literal_stream(good0).size())},
                                      {ids_[1], std::to_string(literal_stream(good1).size())},
                                      {ids_[3], std::to_string(literal_stream(good3).size())}});
  auto line = [](const std::string& name, const std::string& bytes) {
    return plat::sformat("%s %08X\r\n", name.c_str(), sav_crc32(0, bytes.data(), bytes.size()));
  };
  const std::string line0 = line(names_[0] + ".DAT", good0), line1 = line(names_[1] + ".DAT", good1),
                    line3 = line(names_[3] + ".DAT", good3), list_line = line("odrix.wbd", list);
  const std::string checks = list_line + line0 + line1 + line3;
  // A line's digits in lower case, with its line end.
  auto lower_digits = [](const std::string& l) {
    std::string digits = l.substr(l.rfind(' ') + 1);
    for (char& ch : digits) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return digits;
  };
  struct Case {
    const char* what;
    std::string piece1;  // table 1's piece
    std::string list;    // the size list
    std::string checks;  // the check list; "-" none, "/" a folder in its place
    std::string named;   // the file the box names; empty: restored
  } cases[] = {
      {"a data byte in the middle of table 1 changed", literal_stream(changed1), list, checks, names_[1] + ".DAT"},
      {"table 1 without its line", literal_stream(good1), list, list_line + line0 + line3, names_[1] + ".DAT"},
      {"table 1's line cut", literal_stream(good1), list, list_line + line0 + line1.substr(0, line1.size() - 3) + "\r\n" + line3, names_[1] + ".DAT"},
      {"table 1's line of another table", literal_stream(good1), list, list_line + line0 + line3 + line(names_[1] + ".DAT", good3), names_[1] + ".DAT"},
      {"the size list changed where its sizes read the same", literal_stream(good1), " " + list, list_line + line0 + line1 + line3, "odrix.wbd"},
      {"the size list without its line", literal_stream(good1), list, line0 + line1 + line3, "odrix.wbd"},
      {"the check list unreadable", literal_stream(good1), list, "/", "odrix.crc"},
      {"lines in another order, lower-case digits, a line of another file", literal_stream(good1), list,
       "OTHER.DAT 00000000\r\n" + line3 + line1 + names_[0] + ".DAT \t" + lower_digits(line0) + list_line, ""},
      {"no check list", literal_stream(changed1), list, "-", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_ + "/a/zd001");
    put("a/zd001/odrix.wbd", c.list);
    put("a/zd001/" + names_[0] + ".DAT", literal_stream(good0));
    put("a/zd001/" + names_[1] + ".DAT", c.piece1);
    put("a/zd001/" + names_[3] + ".DAT", literal_stream(good3));
    if (c.checks == "/") fs::create_directories(root_ + "/a/zd001/odrix.crc");
    else if (c.checks != "-") put("a/zd001/odrix.crc", c.checks);
    put_table(0, "old 0");
    put_table(1, table_of(1, std::string(rsize(1), 'o')));
    put_table(3, "old 3");
    const auto before = files_below(root_ + "/c/ODRIX4/DATA/zd001");
    rec.boxes.clear();
    if (c.named.empty()) {
      EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
      EXPECT_TRUE(rec.boxes.empty());
      EXPECT_EQ(table(names_[0].c_str()), good0);
      EXPECT_TRUE(table(names_[1].c_str()) == (c.checks == "-" ? changed1 : good1));
      EXPECT_EQ(table(names_[3].c_str()), good3);
    } else {
      EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), -1);
      EXPECT_EQ(files_below(root_ + "/c/ODRIX4/DATA/zd001"), before);
      EXPECT_EQ(rec.boxes, (std::vector<std::string>{c.named + " を復元できませんでした"}));
    }
    EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());
  }
}

// A table that cannot be put in place after others were brings those back as they were.
TEST_F(Archive, ATableThatCannotTakeItsPlaceBringsTheOthersBack) {
  const std::string good0 = table_of(0, std::string(rsize(0), 'a'));
  const std::string good1 = table_of(1, std::string(rsize(1), 'b'));
  put("a/zd001/odrix.wbd", size_list({{ids_[0], std::to_string(literal_stream(good0).size())},
                                      {ids_[1], std::to_string(literal_stream(good1).size())}}));
  put("a/zd001/" + names_[0] + ".DAT", literal_stream(good0));
  put("a/zd001/" + names_[1] + ".DAT", literal_stream(good1));
  put_table(0, "old 0");
  put_table(1, "old 1");
  // Table 1's place in the project is taken by a folder: table 0 is in place when it fails.
  fs::remove(root_ + "/" + kProject + names_[1] + ".DAT");
  fs::create_directories(root_ + "/" + kProject + names_[1] + ".DAT");
  const auto before = files_below(root_ + "/c/ODRIX4/DATA/zd001");
  EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), -1);
  EXPECT_EQ(files_below(root_ + "/c/ODRIX4/DATA/zd001"), before);
  EXPECT_EQ(rec.boxes, (std::vector<std::string>{names_[1] + ".DAT を復元できませんでした"}));
  EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());
}

// A restore ended at each of its counted calls in turn, as a kill ends it (in a copy of this
// process, which must end by SIGKILL): once the project is opened again and the temporary
// folder cleared, as the input program's start does, every file of the project is as before
// the restore or as the whole restore left it, and nothing of the restore is left behind.
TEST_F(Archive, ARestoreKilledAtEachCallLeavesTheProjectAsBeforeOrAsRestored) {
  // Tables 0 and 1 replace the project's, table 2 is new to it; table 3 is not in the archive.
  put_archive(3);
  put_table(0, "old 0");
  put_table(1, "old 1");
  put_table(3, "old 3");
  const std::string project = root_ + "/c/ODRIX4/DATA/zd001";
  // The identity a restore gives the project is drawn afresh each time: only whether the
  // project holds one counts. A restore ended after it drew one and before the restored tables
  // took their places leaves the tables as before, in a row already given its new identity.
  const auto project_files = [&] {
    auto files = files_below(project);
    if (auto it = files.find(project + "/PROJECT.ID"); it != files.end() && it->second.size() == 24) it->second = "an identity";
    return files;
  };
  const auto before = project_files();
  auto identified = before;
  identified[project + "/PROJECT.ID"] = "an identity";
  auto reset_project = [&] {
    fs::remove_all(project);
    fs::remove_all(root_ + "/c/ODRIX4/DATA/TMP");
    fs::create_directories(project);
    for (const auto& [path, bytes] : before) std::ofstream(path, std::ios::binary) << bytes;
  };
  plat::fault_set(plat::FaultKind::none, 0);
  ASSERT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
  const int64_t calls = plat::fault_count();
  const auto after = project_files();
  ASSERT_NE(after, before);
  ASSERT_TRUE(after.contains(project + "/PROJECT.ID"));
  ASSERT_GT(calls, 10);
  std::printf("restore: %lld calls\n", static_cast<long long>(calls));
  for (int64_t at = 1; at <= calls; at++) {
    SCOPED_TRACE("killed at call " + std::to_string(at) + " of " + std::to_string(calls));
    reset_project();
    const pid_t pid = fork();
    if (pid == 0) {
      plat::fault_set(plat::FaultKind::kill, at);
      sav_restore(slots(), kArchive, kProjectDir);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not killed: " << status;
    wfc_select(1);  // the next opening
    sav_clear_temp(slots());  // the input program's next start
    const auto found = project_files();
    EXPECT_TRUE(found == before || found == identified || found == after) << "neither as before nor as restored";
    EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());
  }
}

// A project refused for a journal that is not whole (here one of no bytes, with a table it
// moved aside) is brought back by a restore: the archive's tables take their places, the journal
// and its side files go, and the project opens again without its journal refused.
TEST_F(Archive, ARestoreBringsBackAProjectRefusedForItsJournal) {
  const std::vector<std::string> plain = put_archive(2);
  put_table(0, "mixed 0");
  put(std::string(kProject) + "ROLLBACK.JNL", "");
  put(std::string(kProject) + "ROLLBACK.001", "moved aside");
  wfc_select(1);
  ASSERT_TRUE(wfc_journal_broken(1));
  ASSERT_EQ(wfc_project_fault().kind, WfcFault::journal);
  ASSERT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
  EXPECT_FALSE(has(std::string(kProject) + "ROLLBACK.JNL"));
  EXPECT_FALSE(has(std::string(kProject) + "ROLLBACK.001"));
  EXPECT_TRUE(table(names_[0].c_str()) == plain[0]);
  EXPECT_TRUE(table(names_[1].c_str()) == plain[1]);
  wfc_select(1);
  EXPECT_FALSE(wfc_journal_broken(1));
  EXPECT_NE(wfc_project_fault().kind, WfcFault::journal);
}

// A deletion mark of the row's earlier project that outlived a restore into the row (a restore
// that did not take it away first, or its removal lost with the power): the restored project
// has an identity of its own, so the next listing refuses the mark, says so and keeps the
// restored project.
TEST_F(Archive, ARestoredProjectIsNotDeletedForAStaleDeletionMark) {
  const std::vector<std::string> plain = put_archive(2);
  ASSERT_TRUE(wfc_project_id_renew(kProjectDir));
  put_table(0, "earlier project");
  const std::string mark = stopped_deletion_mark();
  ASSERT_FALSE(mark.empty()) << "no deletion left its mark";
  put("c/ODRIX4/DATA/DELETING.001", mark);
  ASSERT_EQ(sav_restore(slots(), kArchive, kProjectDir), 0);
  rec.boxes.clear();
  EXPECT_FALSE(wfc_deletion_unfinished(1));
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0], "DELETING.001 を使えません: この物件の印ではありません\n何もせず、そのままにします");
  EXPECT_TRUE(table(names_[0].c_str()) == plain[0]);
  EXPECT_TRUE(table(names_[1].c_str()) == plain[1]);
  EXPECT_EQ(get("c/ODRIX4/DATA/DELETING.001"), mark);
}

TEST_F(Archive, ARestoreDeclinedOrCancelledLeavesTheProject) {
  std::string plain;
  put("a/zd001/odrix.wbd", size_list({{ids_[1], "1100000"}}));
  // Disk 1 takes 16 chunks of the table, as many as reach its capacity.
  put("a/zd001/" + names_[1] + ".DAT", stream_of_size(1100000, &plain, header(1, 0)).substr(0, 16 * kSavChunk));
  put_table(1, "old");
  rec.answer = 0;
  EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), -1);
  EXPECT_TRUE(drive.prompts.empty());
  rec.answer = 1;
  EXPECT_EQ(sav_restore(slots(), kArchive, kProjectDir), -1);  // No at the prompt for disk 2
  EXPECT_EQ(drive.prompts.size(), 1u);
  EXPECT_EQ(table(names_[1].c_str()), "old");
  EXPECT_EQ(sav_restore(slots(), "A:\\none", kProjectDir), -1);  // no size list
  EXPECT_TRUE(rec.boxes.empty());
}

TEST_F(Archive, AStaleFileOfAnotherSaveNeverReachesTheArchive) {
  std::string plain;
  put(std::string(kTemp) + names_[1] + ".DAT", stream_of_size(3000, &plain));
  put_table(0, std::string(2000, 'q'));
  drive.free = 2000000000;
  ASSERT_EQ(sav_save(slots(), kProjectDir, kArchive), 0);
  std::vector<int64_t> sizes = list_sizes(get("a/zd001/odrix.wbd"));
  ASSERT_EQ(sizes.size(), 256u);
  EXPECT_GT(sizes[ids_[0]], 0);
  EXPECT_EQ(sizes[ids_[1]], 0);
  EXPECT_FALSE(has("a/zd001/" + names_[1] + ".DAT"));
  EXPECT_TRUE(drive.prompts.empty());
  EXPECT_EQ(rec.boxes.front(), plat::sformat("必要容量 %" PRId64 " BYTEです(空き容量約   2000000000 BYTE)", sizes[ids_[0]]));
}

TEST_F(Archive, ASaveThatCannotWriteEndsWithItsFailure) {
  put_table(0, random_bytes(1100000, 4));
  put_table(1, random_bytes(30000, 5));
  drive.spoil_new_disks = true;
  drive.offers = {2};
  EXPECT_EQ(sav_save(slots(), kProjectDir, kArchive), -1);
  EXPECT_EQ(drive.prompts.size(), 1u);
  EXPECT_EQ(rec.boxes.back(), names_[0] + ".DAT を保存できませんでした");
  EXPECT_EQ(std::count(rec.boxes.begin(), rec.boxes.end(), "保存終了"), 0);
  EXPECT_TRUE(plat::list_dir("C:\\ODRIX4\\DATA\\TMP").empty());
}

// A size list cut short (here by a file-size limit, as by a full disk) cannot restore the
// archive: the save tells it as it tells a table that could not be saved.
TEST_F(Archive, ASizeListNotWrittenWholeShowsTheSaveFailure) {
  put_table(0, "abc");
  drive.free = 2000000000;
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit low = old;
  low.rlim_cur = 300;  // the compressed table fits, the 256 lines of the list do not
  auto* old_handler = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
  const int rc = sav_save(slots(), kProjectDir, kArchive);
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, old_handler);
  EXPECT_EQ(rc, -1);
  ASSERT_FALSE(rec.boxes.empty());
  EXPECT_EQ(rec.boxes.back(), "odrix.wbd を保存できませんでした");
  EXPECT_EQ(std::count(rec.boxes.begin(), rec.boxes.end(), "保存終了"), 0);
  EXPECT_FALSE(has("a/zd001/" + names_[0] + ".DAT"));
}

TEST_F(Archive, SpaceRules) {
  put_table(0, random_bytes(3000, 6));
  // A drive whose root is no folder: its free space cannot be read; boxes and no save.
  put("q", "not a folder");
  EXPECT_EQ(sav_save(slots(), kProjectDir, "Q:\\zd001"), -1);
  ASSERT_EQ(rec.boxes.size(), 4u) << testing::PrintToString(rec.boxes);
  EXPECT_EQ(rec.boxes[0], "ディスクエラー");
  EXPECT_TRUE(rec.boxes[1].find("(空き容量約            0 BYTE)") != std::string::npos) << rec.boxes[1];
  EXPECT_EQ(rec.boxes[2], "ディスクエラー");
  EXPECT_EQ(rec.boxes[3], "容量不足です");

  // Less free space than the save needs on a floppy.
  rec.boxes.clear();
  drive.free = 1000;
  EXPECT_EQ(sav_save(slots(), kProjectDir, kArchive), -1);
  EXPECT_EQ(rec.boxes.back(), "容量不足です");
  EXPECT_FALSE(has("a/zd001/odrix.wbd"));

  // 4 GiB and more free give the largest capacity; the free space is shown whole.
  rec.boxes.clear();
  drive.free = 5000000000ull;
  EXPECT_EQ(sav_save(slots(), kProjectDir, kArchive), 0);
  EXPECT_TRUE(rec.boxes[0].find("(空き容量約   5000000000 BYTE)") != std::string::npos) << rec.boxes[0];
  EXPECT_EQ(sav_free_space('A'), 5000000000ull);
  EXPECT_EQ(sav_free_space('Q'), 0u);
}

TEST_F(Archive, VolumeMarks) {
  const char* names[] = {"flp_1st.fld", "flp_2nd.fld", "flp_3th.fld", "flp_4th.fld"};
  for (int disk = 1; disk <= 4; disk++) {
    EXPECT_EQ(sav_volume_mark(1, disk, kArchive), 0);  // no folder yet
    plat::make_dir(kArchive);
    EXPECT_EQ(sav_volume_mark(1, disk, kArchive), 1);
    EXPECT_EQ(get(std::string("a/zd001/") + names[disk - 1]), names[disk - 1]);
    EXPECT_EQ(sav_volume_mark(0, disk, kArchive), 1);
    fs::remove_all(root_ + "/a/zd001");
  }
  put("a/zd001/flp_2nd.fld", "flp_2nd.fld\r\nmore");
  put("a/zd001/flp_3th.fld", "flp_3th.f");
  EXPECT_EQ(sav_volume_mark(0, 2, kArchive), 1);
  EXPECT_EQ(sav_volume_mark(0, 3, kArchive), 0);  // shorter than the name
  EXPECT_EQ(sav_volume_mark(0, 4, kArchive), 0);  // missing
  EXPECT_EQ(sav_volume_mark(2, 2, kArchive), 0);
}

TEST_F(Archive, OpeningPairs) {
  put("c/P/SRC.DAT", "source");
  put("c/P/OLD.DAT", "old bytes");
  int s = -1, t = -1;
  EXPECT_EQ(sav_open_pair(1, "C:\\P\\NONE.DAT", "C:\\P\\NEW.DAT", &s, &t), -1);
  EXPECT_EQ(rec.traces.back(), "[C:\\P\\NONE.DAT]Source File Open Error\n");
  EXPECT_FALSE(has("c/P/NEW.DAT"));
  EXPECT_EQ(sav_open_pair(3, "C:\\P\\NONE.DAT", "C:\\P\\NEW.DAT", &s, &t), -1);
  EXPECT_FALSE(has("c/P/NEW.DAT"));
  struct Case {
    int flags;
    const char* target;
    std::string after;
  } cases[] = {
      {3, "C:\\P\\NEW.DAT", "xyz"},
      {2, "C:\\P\\OLD.DAT", "xyz"},
      {4, "C:\\P\\OLD.DAT", "xyzxyz"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(sav_open_pair(c.flags, "C:\\P\\SRC.DAT", c.target, &s, &t), 0);
    EXPECT_EQ(s >= 0, (c.flags & 1) != 0);
    EXPECT_EQ(plat::low_write(t, "xyz", 3), 3);
    if (s >= 0) plat::low_close(s);
    plat::low_close(t);
    EXPECT_EQ(get(std::string("c/P/") + (std::string(c.target).substr(5))), c.after) << c.flags;
  }
  EXPECT_EQ(sav_open_pair(2, nullptr, "C:\\NOFOLDER\\X.DAT", nullptr, &t), -1);
  EXPECT_EQ(rec.traces.back(), "Target File Open Error\n");
}

}  // namespace
}  // namespace storage_test
