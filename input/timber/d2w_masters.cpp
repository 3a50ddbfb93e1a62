// Timber data file: defaults of a new model, the master text files, the joint, opening and room
// sections and the whole-building result sets.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/platform/files.h"
#include "input/timber/d2w_import.h"
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_read.h"
#include "input/timber/d2w_sections.h"

namespace {

// These capacities repeat the array lengths in TimberModel, such as 30 for both brace tables and
// 100 rooms a storey. They are passed to d2w_counted by hand, so an array and its constant must
// change together or records could land outside the array.
constexpr int kBraces = 30;
constexpr int kColumnJoints = 60;
constexpr int kFloorJoints = 10;
constexpr int kGirthJoints = 10;
constexpr int kWallFaces = 64;
constexpr int kOpenings = 64;
constexpr int kRooms = 100;
constexpr int kYbsiyou = 50;
// Equals the 64 rows of material_text and is the only bound on writes to it.
constexpr int kD2wMastersMaterialLines = 64;

TimberModel& d2w_masters_M() { return d2w_model(); }

// The finish loads of a new building, slots 0 to 22.
const char* const kLoadTexts[23] = {
    "畳仕上           : 畳  （根太含む） 290 + 床組 200             =  490",
    "畳仕上           : 畳  （根太含む） 290 + 床組 200 + 天井 200  =  690",
    "畳仕上           : 畳  （根太含む） 290 + 床組 200 + 天井 200  =  690",
    "亜鉛鉄板ぶき     : 鉄板     + 野地板 + たるき 250 + 小屋組 200 =  450",
    "ｾｯｺｳﾎﾞｰﾄﾞ 9mm    : つり木 + 野縁 + ｾｯｺｳﾎﾞｰﾄﾞ 200               =  200",
    "ｾｯｺｳﾎﾞｰﾄﾞ 9mm    : 仕上両面 250 + 軸組 150                     =  400",
    "ｾｯｺｳﾎﾞｰﾄﾞ 9mm    : 仕上両面 250 + 軸組 150                     =  400",
    "ｾｯｺｳﾎﾞｰﾄﾞ 9mm    : 仕上両面 250 + 軸組 150                     =  400",
    "ﾓﾙﾀﾙ仕上         : 外部仕上 690 + 軸組 150 + 内部仕上 150      =  990",
    "ﾓﾙﾀﾙ仕上         : 外部仕上 690 + 軸組 150 + 内部仕上 150      =  990",
    "ﾓﾙﾀﾙ仕上         : 外部仕上 690 + 軸組 150 + 内部仕上 150      =  990",
    "その他１         : 0",
    "その他２         : 0",
    "その他３         : 0",
    "その他４         : 0",
    "その他５         : 0",
    "その他６         : 0",
    "その他７         : 0",
    "その他８         : 0",
    "その他９         : 0",
    "畳仕上           : 畳  （根太含む） 290 + 床組 200 + 天井 200  =  690",
    "ｾｯｺｳﾎﾞｰﾄﾞ 9mm    : 仕上両面 250 + 軸組 150                     =  400",
    "ﾓﾙﾀﾙ仕上         : 外部仕上 690 + 軸組 150 + 内部仕上 150      =  990",
};

// Carries no number field: d2w_load_masters derives the number from the row's position.
struct JointType {
  const char* name;
  float a, b, c;
};
// Row order matters, because row k becomes joint type k + 1. The fourth row, for example, is
// stored in slot 3 as number 4 with 7.5, 1.4 and 1.4.
const JointType kJointTypes[12] = {
    {"い", 0, 0, 0},       {"ろ", 3.38f, 0.65f, 0.7f}, {"は", 5.07f, 1, 1},      {"に", 7.5f, 1.4f, 1.4f},
    {"ほ", 8.5f, 1.6f, 1.6f}, {"へ", 10, 1.8f, 1.8f},    {"と", 15, 2.8f, 2.8f},   {"ち", 20, 3.7f, 3.7f},
    {"り", 25, 4.7f, 4.7f},   {"ぬ", 30, 5.6f, 5.6f},    {"る", 0, 0, 1.9f},       {"を", 0, 0, 3},
};

struct Brace {
  int16_t number, kind;
  const char* code;
  const char* name;
  float factor;
};
const Brace kBraceRows[5] = {
    {1, 1, "S1", "鉄筋φ９", 1},
    {2, 1, "S2", "筋かい１５ｘ９０", 1},
    {3, 1, "S3", "筋かい３０ｘ９０", 1.5f},
    {4, 1, "S4", "筋かい４５ｘ９０", 2},
    {5, 1, "S5", "筋かい９０ｘ９０", 3},
};
// Numbers 3 and 4 each occur twice, with kind 1 and kind 0, so a number alone does not identify a
// row here; the code does.
const Brace kBraceEndRows[7] = {
    {1, 1, "S1", "鉄筋φ９、ＣＮ９０ｘ８", 1},
    {2, 1, "S2", "筋かい１５ｘ９０、Ｎ６５ｘ５平打ち", 1},
    {3, 1, "S3", "筋かい３０ｘ９０、鋼板添え板ｔ＝１．６", 1.5f},
    {3, 0, "S3B", "筋かい３０ｘ９０、ＢＰ", 1.5f},
    {4, 1, "S4", "筋かい４５ｘ９０、鋼板添え板ｔ＝２．３", 2},
    {4, 0, "S4B", "筋かい４５ｘ９０、金物：ＢＰ－２", 2},
    {5, 1, "S5", "筋かい９０ｘ９０、ボルト径１２", 3},
};

// Values 0-10 of the stress rows of species 1 to 4.
const float kStressRows[4][11] = {
    {810, 650, 1030, 90, 310, 1000000, 1480, 1180, 1880, 160, 560},
    {760, 590, 980, 80, 250, 900000, 1380, 1080, 1780, 140, 450},
    {700, 540, 920, 80, 200, 800000, 1280, 980, 1680, 140, 360},
    {650, 500, 810, 70, 200, 700000, 1180, 900, 1480, 120, 360},
};

// Overwrites the first n slots and leaves the rest as they are, so n must not exceed the table
// length of 30.
void set_braces(BraceRecord* table, const Brace* rows, int n) {
  for (int k = 0; k < n; ++k) {
    table[k].number = rows[k].number;
    table[k].kind = rows[k].kind;
    d2w_copy_text(table[k].code, rows[k].code);
    d2w_copy_text(table[k].name, rows[k].name);
    table[k].factor = rows[k].factor;
  }
}

// "Siyouzai.txt": the material texts of a new building.
void read_material_texts() {
  // A file that cannot be found or opened is no error: the texts and their count stay as they
  // were.
  D2wFile f;
  std::string path = d2w_install_path("Siyouzai.txt");
  if (path.empty() || !f.open(path)) return;
  TimberModel& m = d2w_masters_M();
  std::string line;
  int lines = 0;
  // Reading goes on to the end of the file, but lines after the 64th are dropped. The counter
  // moves only when a line is stored, so it stops at 64.
  while (f.read_line(line, kD2wLongLine))
    if (lines < kD2wMastersMaterialLines) d2w_copy_text(m.material_text[lines++], line.c_str());
  m.material_line_count = lines;
}

// A brace-like row: code, name and one dropped line.
template <class T>
void code_and_name(D2wFile& f, T& r) {
  // Works for any record with code and name arrays. It consumes the text lines that precede the
  // number line, so it must run before the caller's scan.
  d2w_marked(f, kD2wLine, r.code);
  d2w_marked(f, kD2wLine, r.name);
  d2w_drop_lines(f, 1);
}

// Both brace tables come through here because their file layout is the same. Seven further reals
// on the number line are passed over to keep the scan in step.
void read_braces(D2wFile& f, BraceRecord* table) {
  d2w_counted(f, table, kBraces, [&](BraceRecord& r) {
    code_and_name(f, r);
    D2wScan(f).hd(r.number).hd(r.kind).g(r.factor).skip_g(7).nl();
  });
}

// The heap result sets: released, then built again as a 2 x 2 set of count + 4 records.
template <class T, class ReadRecord>
int read_result_set(D2wFile& f, std::vector<T> (&set)[2][2], int32_t (&count)[2][2], int lines,
                    ReadRecord read_record) {
  // The argument lines is the number of text lines one record takes, and it must match what
  // read_record consumes: 4 for slabs, 2 for wall lines and 1 for the attic.
  D2wState& s = d2w_state();
  // Swapping with an empty vector gives the memory back, which clear() would not do, before new
  // blocks are requested.
  for (auto& row : set)
    for (auto& array : row) std::vector<T>().swap(array);
  // Set before any count is read, so the flag is true even when all four counts turn out to be 0.
  s.sets_present = true;
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) {
      int32_t n = 0;
      D2wScan(f).d(n).nl();
      n = d2w_heap_count(f, n, lines);
      count[i][j] = n;
      // The array was emptied above, so a count of 0 leaves it empty, without the four extra
      // records.
      if (n == 0) continue;
      try {
        // The records start zeroed, so fields that read_record does not fill are 0. With n = 10
        // there are 14 records, of which the last four stay zero.
        set[i][j].assign(static_cast<size_t>(n) + 4, T{});
      } catch (const std::bad_alloc&) {
        // The count is zeroed to agree with the array, which stays empty when the allocation
        // fails. The -1 ends the whole section, leaving the remaining arrays unread.
        count[i][j] = 0;
        return -1;
      }
      for (int32_t k = 0; k < n; ++k) read_record(set[i][j][k]);
    }
  return 0;
}

}  // namespace

// Sets selected cells and leaves the others alone, so it expects a model already zeroed by
// d2w_clear_model. The file-based tables come last.
void d2w_defaults() {
  D2wState& s = d2w_state();
  TimberModel& m = d2w_masters_M();
  // This names the storage array itself, so sizeof covers all 4 x 52 x 52 nodes. The member
  // s.nodes holds only row pointers.
  std::memset(static_cast<void*>(s.storage->nodes), 0, sizeof s.storage->nodes);

  static constexpr float kBeamDepths[18] = {10.5f, 12, 13, 13.5f, 15, 17, 18, 21, 24,
                                            27,    30, 33, 36,    39, 42, 45, 51, 60};
  for (int k = 0; k < 18; ++k) m.beam_depth[k] = kBeamDepths[k];
  m.beam_depth_count = 18;

  // All 50 records get the same start values, whether or not they are used later.
  for (FoundationListRecord& r : m.foundation_condition) {
    for (int k : {0, 1, 2, 5, 7}) r.i[k] = 1;
    r.i[9] = r.i[10] = 0;
    r.r[0] = r.r[2] = 200;
    r.r[3] = 7;
  }
  for (FoundationListRecord& r : m.manhole) {
    r.i[0] = 1;
    r.i[1] = r.i[2] = 0;
    r.r[0] = r.r[2] = 200;
    r.r[3] = 7;
  }
  for (SecondaryMemberRecord& r : m.secondary_member) r.sm_r2[1] = 100;

  // Only the flag changes here; the vectors themselves are released by d2w_clear_model.
  s.sets_present = false;
  m.shape_flag = 1;
  m.general[0].i = 1;

  m.syogen.syogen_r[0] = 91;   // line 1 values 5 and 6
  m.syogen.syogen_r[1] = 15;
  m.syogen.syogen_r[11] = 140;  // line 2 values 6, 7 and 8
  m.syogen.syogen_r[12] = 100;
  m.syogen.syogen_r[13] = 60;

  d2w_copy_text(m.model_header, "*******");
  d2w_copy_text(m.model_title, "0");
  d2w_copy_text(m.model_title_out, "0.00");
  d2w_copy_text(m.general_text_0, "ここに物件名称を入力します");
  d2w_copy_text(m.general_text_1, "ここに建築場所を入力します");
  d2w_copy_text(m.general_text_2, "ここに建築主名を入力します");
  d2w_copy_text(m.general_text_3, "ここに設計者名を入力します");

  // These cells are filled as reals, while general[0] above is an integer. The cells are unions,
  // so a reader must use the same member. Cells 18, 21 and 23 are the named snow cells, which
  // start at 20, 70 and 35.
  static constexpr struct {
    int cell;
    float value;
  } kGeneral[] = {{11, 0.2f}, {14, 0.5f}, {12, 100}, {16, 1},  {20, 100}, {18, 20},
                  {13, 30},   {21, 70},   {22, 35},  {23, 35}, {24, 35},  {25, 1}};
  for (const auto& g : kGeneral) m.general[g.cell].r = g.value;

  m.qsk1_2 = 1960;
  m.qsk1_5 = 10.5f;
  m.qsk1_6 = 1;
  d2w_copy_text(m.qsk_title, "住宅");

  // The velocity pressure of terrain roughness category 4 (Zb 10, ZG 550, alpha 0.27), Vo 32.
  m.wind[69].i = 4;
  // Cells 69 to 71 hold integers and 65 to 68 reals within one array, so the choice of .i or .r
  // matters: the integer 1 and the real 1.0 have different bits.
  m.wind[70].i = 1;
  m.wind[71].i = 1;
  m.wind[65].r = 10;
  m.wind[66].r = 550;
  m.wind[67].r = 0.27f;
  m.wind[68].r = 32;

  m.load_item_a[3] = 3;
  m.tate_real_1 = 0.91f;

  // Names count from 1 but slots from 0, so X1 sits in slot 0 and X50 in slot 49. Slots 50 to 63
  // get no name.
  for (int i = 1; i <= 50; ++i) {
    std::snprintf(m.span_name_x[i - 1], sizeof m.span_name_x[0], "X%d", i);
    std::snprintf(m.span_name_y[i - 1], sizeof m.span_name_y[0], "Y%d", i);
  }
  // The bound is inclusive, giving 19 spans of 0.91 in each direction, 17.29 in total.
  for (int k = 0; k <= 18; ++k) m.span_x[k] = m.span_y[k] = 0.91;

  for (int k = 0; k < 23; ++k) d2w_copy_text(m.load_text[k], kLoadTexts[k]);
  m.material_budget = 88;
  read_material_texts();

  m.stress_count = 4;
  static const char* const kSpecies[6] = {"１種", "２種", "３種", "４種", "-", "-"};
  // Six rows are named although stress_count is 4; the last two get a dash as a placeholder and no
  // values.
  for (int row = 0; row < 6; ++row) d2w_copy_text(m.stress_name[row], kSpecies[row]);
  // Only 11 of the 20 values in a row are set; the other nine keep what the model held.
  for (int row = 0; row < 4; ++row)
    for (int v = 0; v < 11; ++v) m.stress_row[row][v] = kStressRows[row][v];

  m.design[3].r = 1;
  m.design[11].r = 1;
  m.design[12].r = 1;
  m.design[49].r = 150;
  m.design[50].r = 200;

  for (auto& name : m.foundation.ki_name) d2w_copy_text(name, "0");

  // The result is ignored, so a new building does not depend on this file being there.
  d2w_read_ybsiyou();
  d2w_load_masters();
}

// Returns 1 if the file cannot be found or opened, otherwise 0. Each entry is a name line followed
// by a number line, and a repeated number overwrites the earlier entry.
int d2w_read_ybsiyou() {
  D2wFile f;
  std::string path = d2w_install_path("ybsiyou.txt");
  if (path.empty() || !f.open(path)) return 1;
  TimberModel& m = d2w_masters_M();
  // Takes the reals of entries whose number is out of range, so their lines can be scanned like
  // the others without touching the table.
  YbsiyouRecord scratch{};
  std::string name;
  while (f.read_line(name, kD2wLine)) {
    int32_t n = 0, v2 = 0, v8 = 0;
    D2wScan s(f);
    s.d(n);
    // Pairs outside 1 to 50 are read and dropped.
    bool kept = s.ok() && n >= 1 && n <= kYbsiyou;
    // The slot must be chosen before the rest of the line is scanned, because the five reals go
    // straight into the record. The range is checked on the 32-bit value: 65537 cut to 16 bits
    // would pass as 1.
    YbsiyouRecord& r = kept ? m.ybsiyou_table[n - 1] : scratch;
    s.d(v2).g(r.r, 5).d(v8).skip_d(3).nl();
    if (!kept) continue;
    r.number = static_cast<int16_t>(n);
    if (s.count() >= 2) r.value1 = static_cast<int16_t>(v2);
    // The number is value 1, v2 value 2, the reals values 3 to 7 and v8 value 8. A line that ends
    // after the reals gives a count of 7 and leaves value2 unchanged.
    if (s.count() >= 8) r.value2 = static_cast<int16_t>(v8);
    d2w_copy_text(r.name, name.c_str());
  }
  return 0;
}

// The built-in rows go in first and the files are read afterwards, so file sections replace what
// is already there. The brace tables have no tag in d2w_read_master and keep the built-in rows
// here.
void d2w_load_masters() {
  TimberModel& m = d2w_masters_M();
  for (int k = 0; k < 12; ++k) {
    JointTypeRecord& r = m.joint_type[k];
    r.a = kJointTypes[k].a;
    r.b = kJointTypes[k].b;
    r.c = kJointTypes[k].c;
    r.number = static_cast<int16_t>(k + 1);
    r.flag = 1;
    d2w_copy_text(r.name, kJointTypes[k].name);
    d2w_copy_text(r.text, "BBBB");
    d2w_copy_text(r.text2, "AAAA");
  }
  set_braces(m.brace, kBraceRows, 5);
  set_braces(m.brace_end, kBraceEndRows, 7);
  for (const char* name : {"CJOIN.TXT", "SJOIN.TXT", "DJOIN.TXT", "KAIKOU.TXT", "KABEMEN.TXT", "KYOYOUO.TXT"}) {
    std::string path = d2w_install_path(name);
    // The return code is dropped, so one absent or short file does not stop the others from
    // loading.
    if (!path.empty()) d2w_read_master(path.c_str());
  }
}

// Returns 3 for a null path, 2 if the file does not open, -1 or -2 if its first or second line is
// missing, and 0 otherwise. Those two lines are read but not interpreted.
int d2w_read_master(const char* path) {
  if (!path) return 3;
  D2wFile f;
  if (!f.open(path)) return 2;
  TimberModel& m = d2w_masters_M();
  std::string line;
  if (!f.read_line(line, kD2wLine)) return -1;
  if (!f.read_line(line, kD2wLine)) return -2;
  // A section reader consumes its lines from the same file object, so the loop resumes after the
  // section. A line that is no known tag is passed over; tags must match in full.
  while (f.read_line(line, kD2wLine)) {
    if (line == "*_CJOIN_柱接合部_*") {
      // Clearing first keeps old rows from surviving behind a shorter list: if 20 joints are
      // replaced by 12, slots 12 to 19 become empty. A table whose tag is absent is not cleared.
      std::memset(static_cast<void*>(m.column_joint), 0, sizeof m.column_joint);
      d2w_sec_cjoin(0, f);
    } else if (line == "*_SJOIN_床接合部_*") {
      std::memset(static_cast<void*>(m.floor_joint), 0, sizeof m.floor_joint);
      d2w_sec_sjoin(0, f);
    } else if (line == "*_DJOIN_胴差し接合部_*") {
      std::memset(static_cast<void*>(m.girth_joint), 0, sizeof m.girth_joint);
      d2w_sec_djoin(0, f);
    } else if (line == "*_KABEMEN_壁面仕様_*") {
      std::memset(static_cast<void*>(m.wall_face), 0, sizeof m.wall_face);
      d2w_sec_kabemen(0, f);
    } else if (line == "*_KAIKOU_開口仕様_*") {
      std::memset(static_cast<void*>(m.opening), 0, sizeof m.opening);
      d2w_sec_kaikou(0, f);
    } else if (line == "*_MOKUZAI_木材応力度_*" || line == ":ORYOKUDO") {
      // Rows 0-8 and the first 12 values of row 9: the first 192 values of the table.
      m.stress_count = 0;
      // Only the first four names are cleared here, so the dashes in rows 4 and 5 are left to the
      // section reader.
      for (int row = 0; row < 4; ++row) std::memset(m.stress_name[row], 0, sizeof m.stress_name[row]);
      std::memset(&m.stress_row[0][0], 0, 192 * sizeof(float));
      d2w_sec_mokuzai(0, f);
    } else if (line == "*_MOKUTANZAI_木材応力度(短期)_*") {
      d2w_sec_mokutanzai(0, f);
    } else if (line == "*_MOKU3ZAI_木材3応力度_*") {
      d2w_sec_moku3zai(0, f);
    } else if (line == "*_MOKU4ZAI_木材4応力度_*") {
      d2w_sec_moku4zai(0, f);
    }
  }
  return 0;
}

// As in the other section readers here, a mode other than 0 returns at once and consumes no lines.
int d2w_sec_brace(int mode, D2wFile& f) {
  if (mode == 0) read_braces(f, d2w_masters_M().brace);
  return 0;
}

int d2w_sec_bracetan(int mode, D2wFile& f) {
  if (mode == 0) read_braces(f, d2w_masters_M().brace_end);
  return 0;
}

int d2w_sec_cjoin(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  d2w_counted(f, d2w_masters_M().column_joint, kColumnJoints, [&](ColumnJointRecord& r) {
    code_and_name(f, r);
    // The file order is a, c, b: the reals 1, 2, 3 give a = 1, c = 2 and b = 3.
    D2wScan(f).hd(r.number).hd(r.kind).g(r.a).g(r.c).g(r.b).skip_g(5).nl();
  });
  return 0;
}

int d2w_sec_sjoin(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  d2w_counted(f, d2w_masters_M().floor_joint, kFloorJoints, [&](FloorJointRecord& r) {
    code_and_name(f, r);
    D2wScan(f).hd(r.number).hd(r.kind).skip_g(8).nl();
  });
  return 0;
}

int d2w_sec_djoin(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  d2w_counted(f, d2w_masters_M().girth_joint, kGirthJoints, [&](GirthJointRecord& r) {
    d2w_marked(f, kD2wLine, r.code);
    d2w_marked(f, kD2wLine, r.text2);  // the file gives the second text first
    d2w_marked(f, kD2wLine, r.text1);
    // The second 16-bit value is skipped because this record, unlike the other joints, has no kind
    // field.
    D2wScan(f).hd(r.number).skip_hd().skip_g(8).nl();
  });
  return 0;
}

int d2w_sec_kabemen(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = d2w_masters_M();
  d2w_counted(f, m.wall_face, kWallFaces, [&](WallFaceRecord& r) {
    d2w_marked(f, kD2wLine, r.name);
    d2w_drop_lines(f, 2);
    // Here the real comes before the number, the reverse of the joint sections.
    D2wScan(f).g(r.value).hd(r.number).skip_g(8).nl();
  });
  // Turns a zero flag into 1 but keeps any other value, and does so even if the section lists no
  // wall faces.
  if (m.shape_flag == 0) m.shape_flag = 1;
  return 0;
}

int d2w_sec_kaikou(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  d2w_counted(f, d2w_masters_M().opening, kOpenings, [&](OpeningRecord& r) {
    d2w_marked(f, kD2wLine, r.code);
    d2w_marked(f, kD2wLine, r.name);
    d2w_drop_lines(f, 1);
    D2wScan(f).g(r.r, 3).skip_g(7).nl();
  });
  return 0;
}

// The storey indexes both room and room_count, so an out-of-range one is refused before anything
// is read.
int d2w_sec_heyamei(int mode, D2wFile& f, int storey) {
  if (mode != 0 || storey < 0 || storey >= kD2wStoreys) return 0;
  TimberModel& m = d2w_masters_M();
  int32_t n = d2w_counted(f, m.room[storey], kRooms, [&](RoomRecord& r) {
    d2w_marked(f, kD2wLine, r.name);
    d2w_drop_lines(f, 15);
    D2wScan(f).hd(r.cell, 20).nl();
    D2wScan(f).skip_hd(20).nl();
    D2wScan(f).g(r.real, 16).skip_g(4).nl();
    D2wScan(f).skip_g(20).nl();
  });
  // The returned count can exceed the table: 120 is stored as 100, so loops over room_count stay
  // inside the array.
  m.room_count[storey] = n < kRooms ? n : kRooms;
  return 0;
}

// Returns -1 if memory for a set runs out, unlike the fixed-table sections, which return 0.
int d2w_sec_calslb(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wState& s = d2w_state();
  return read_result_set(f, s.slab_result, d2w_masters_M().slab_result_count, 4, [&](SlabResultRecord& r) {
    D2wScan a(f);
    // The file order differs from the word order: word 17 ends the first line, while words 15 and
    // 16 open the second. The reals are split likewise, with 24 and 25 placed before 14 to 23.
    a.hd(r.word, 15).hd(r.word[17]).nl();
    D2wScan b(f);
    b.hd(r.word[15]).hd(r.word[16]).hd(&r.word[18], 14).nl();
    D2wScan(f).g(r.real, 14).g(r.real[24]).g(r.real[25]).nl();
    D2wScan(f).g(&r.real[14], 10).g(&r.real[26], 6).nl();
  });
}

int d2w_sec_calwal(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wState& s = d2w_state();
  return read_result_set(f, s.wall_line_result, d2w_masters_M().wall_line_result_count, 2, [&](WallLineResultRecord& r) {
    // Words 11 and 12 follow the first three reals, so the scan has to alternate between types.
    // Words from 21 and reals from 11 are not in the file and stay zero.
    D2wScan(f).hd(r.word, 11).g(r.real, 3).hd(r.word[11]).hd(r.word[12]).nl();
    D2wScan(f).hd(&r.word[13], 8).g(&r.real[3], 8).nl();
  });
}

int d2w_sec_calkoya(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  D2wState& s = d2w_state();
  // One line fills the whole record, hence the line count of 1.
  return read_result_set(f, s.attic_result, d2w_masters_M().attic_result_count, 1,
                         [&](AtticResultRecord& r) { D2wScan(f).hd(r.word).g(r.real, 19).nl(); });
}
