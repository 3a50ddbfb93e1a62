// Standard masters: the text sources hold what the master forms show (N/mm², kN/m³, N/m²,
// bar sizes in mm); the records hold what the programs read, so the concrete and steel
// stresses are stored × 100 and a concrete's derived values come from the concrete rule.
#include "install/tools/zmt_masters.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/platform/text.h"
#include "common/storage/wfc_state.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/mconc.h"
#include "common/tables/mhiwll.h"
#include "common/tables/mlgir.h"
#include "common/tables/mload.h"
#include "common/tables/mlwll.h"
#include "common/tables/mtetsu.h"

namespace {

namespace zmt_masters_fs = std::filesystem;

constexpr double kStoredScale = 100;  // MCONC and MTETSU keep 100 times the shown values
constexpr int kNameBytes = 8;         // the forms' name field: 8 characters and a NUL

// One field of a source line: its byte offset, its type ('c' text of width bytes, 's' int16,
// 'l' int32, 'f' float) and the factor from the shown to the stored value.
struct Column {
  size_t offset;
  char type;
  int width;
  double scale = 1;
};

struct Master {
  const char* name;
  int rsize;
  std::vector<Column> columns;
};

std::vector<Column> mlgir_columns() {
  std::vector<Column> g = {{0, 'c', kNameBytes},
                           {offsetof(Mlgir, value10), 's', 0},
                           {offsetof(Mlgir, value64), 's', 0},
                           {offsetof(Mlgir, main_steel), 's', 0},
                           {offsetof(Mlgir, value26), 's', 0},
                           {offsetof(Mlgir, value26) + 2, 's', 0},
                           {offsetof(Mlgir, value26) + 4, 's', 0},
                           {offsetof(Mlgir, stirrup_steel), 's', 0}};
  for (size_t k = 0; k < 12; ++k) g.push_back({offsetof(Mlgir, bars) + 2 * k, 's', 0});
  g.push_back({offsetof(Mlgir, value60), 'f', 0});
  return g;
}

const std::vector<Master>& masters() {
  static const std::vector<Master> m = {
      // name | kind | Fc: the rest follows from the concrete rule
      {"MCONC", sizeof(Mconc), {{0, 'c', kNameBytes}, {offsetof(Mconc, kind), 's', 0}, {offsetof(Mconc, strength), 'f', 0}}},
      // name | compression long | tension long | tension short | shear reinforcement long, short
      {"MTETSU",
       sizeof(Mtetsu),
       {{0, 'c', kNameBytes},
        {offsetof(Mtetsu, stress12), 'l', 0, kStoredScale},
        {offsetof(Mtetsu, ft_long), 'l', 0, kStoredScale},
        {offsetof(Mtetsu, ft_short), 'l', 0, kStoredScale},
        {offsetof(Mtetsu, stress24), 'l', 0, kStoredScale},
        {offsetof(Mtetsu, stress28), 'l', 0, kStoredScale}}},
      // name | load name | snow | slab | small beam | frame | seismic
      {"MLOAD",
       sizeof(Mload),
       {{0, 'c', kNameBytes},
        {offsetof(Mload, load_name), 'c', sizeof(Mload::load_name) - 1},
        {offsetof(Mload, load), 'l', 0},
        {offsetof(Mload, load) + 4, 'l', 0},
        {offsetof(Mload, load) + 8, 'l', 0},
        {offsetof(Mload, load) + 12, 'l', 0},
        {offsetof(Mload, load) + 16, 'l', 0}}},
      // name | arrangement | vertical sizes 1, 2 | horizontal sizes 1, 2 | pitches | steel
      {"MLWLL",
       sizeof(Mlwll),
       {{0, 'c', kNameBytes},
        {offsetof(Mlwll, arrangement), 's', 0},
        {offsetof(Mlwll, bar), 's', 0},
        {offsetof(Mlwll, bar) + 2, 's', 0},
        {offsetof(Mlwll, bar) + 4, 's', 0},
        {offsetof(Mlwll, bar) + 6, 's', 0},
        {offsetof(Mlwll, pitch), 's', 0},
        {offsetof(Mlwll, pitch) + 2, 's', 0},
        {offsetof(Mlwll, steel), 's', 0}}},
      // name | D1 | D2 | main steel | stirrup size, legs, pitch | stirrup steel | 12 counts |
      // layer distance
      {"MLGIR", sizeof(Mlgir), mlgir_columns()},
      // name | group 1 size, count, steel | group 2 size, count, steel
      {"MHIWLL",
       sizeof(Mhiwll),
       {{0, 'c', kNameBytes},
        {offsetof(Mhiwll, value12), 's', 0},
        {offsetof(Mhiwll, value20), 's', 0},
        {offsetof(Mhiwll, steel), 's', 0},
        {offsetof(Mhiwll, value14), 's', 0},
        {offsetof(Mhiwll, value22), 's', 0},
        {offsetof(Mhiwll, steel) + 2, 's', 0}}},
  };
  return m;
}

const Master* master(const std::string& name) {
  for (const Master& m : masters())
    if (name == m.name) return &m;
  return nullptr;
}

std::string trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Writes one field; false when the value does not fit it.
bool put(char* rec, const Column& c, const std::string& text, std::string& why) {
  if (c.type == 'c') {
    bool ok = false;
    const std::string sjis = plat::utf8_to_cp932(text, &ok);
    if (!ok || sjis.empty() || static_cast<int>(sjis.size()) > c.width) {
      why = "text \"" + text + "\" is empty, longer than " + std::to_string(c.width) + " bytes or not Shift-JIS";
      return false;
    }
    std::memcpy(rec + c.offset, sjis.data(), sjis.size());
    return true;
  }
  char* end = nullptr;
  const double shown = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') {
    why = "\"" + text + "\" is not a number";
    return false;
  }
  const double v = shown * c.scale;
  if (c.type == 's') {
    const int16_t x = static_cast<int16_t>(std::lround(v));
    std::memcpy(rec + c.offset, &x, sizeof x);
  } else if (c.type == 'l') {
    const int32_t x = static_cast<int32_t>(std::lround(v));
    std::memcpy(rec + c.offset, &x, sizeof x);
  } else {
    const float x = static_cast<float>(v);
    std::memcpy(rec + c.offset, &x, sizeof x);
  }
  return true;
}

// A concrete's record after its name, kind and Fc: the rule's unit weight and values, the
// stresses and moduli stored × 100.
void derive_concrete(char* rec) {
  Mconc c;
  std::memcpy(&c, rec, sizeof c);
  const MconcRule r = mconc_rule(c.kind, c.strength, c.unit_weight);
  c.strength = static_cast<float>(r.fc * kStoredScale);
  c.unit_weight = r.unit_weight;
  float* values = &c.young;
  for (int i = 0; i < 10; ++i) values[i] = static_cast<float>(r.values[i] * kStoredScale);
  std::memcpy(rec, &c, sizeof c);
}
static_assert(offsetof(Mconc, bond_short) - offsetof(Mconc, young) == 9 * sizeof(float));

bool read_file(const zmt_masters_fs::path& p, std::string& out) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

bool write_file(const zmt_masters_fs::path& p, const TableHeader& h, const std::vector<char>& records) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(&h), sizeof h);
  out.write(records.data(), static_cast<std::streamsize>(records.size()));
  return static_cast<bool>(out);
}

}  // namespace

const std::vector<std::string>& zmt_master_names() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Master& m : masters()) n.push_back(m.name);
    return n;
  }();
  return names;
}

bool zmt_parse_master(const std::string& name, const std::string& text, ZmtTable& out, std::string& error) {
  const Master* m = master(name);
  if (!m) {
    error = name + ": no master of that name";
    return false;
  }
  out = ZmtTable{name, m->rsize, {}};
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::stringstream parts(line);
    for (std::string f; std::getline(parts, f, '|');) fields.push_back(trim(f));
    const std::string where = name + ".txt line " + std::to_string(number) + ": ";
    if (fields.size() != m->columns.size()) {
      error = where + std::to_string(fields.size()) + " fields, " + std::to_string(m->columns.size()) + " expected";
      return false;
    }
    std::vector<char> rec(static_cast<size_t>(m->rsize), 0);
    for (size_t i = 0; i < fields.size(); ++i) {
      std::string why;
      if (!put(rec.data(), m->columns[i], fields[i], why)) {
        error = where + why;
        return false;
      }
    }
    if (name == "MCONC") derive_concrete(rec.data());
    out.records.insert(out.records.end(), rec.begin(), rec.end());
  }
  return true;
}

int zmt_write_tables(const std::string& source_dir, const std::string& out_dir, bool keep, std::string& error) {
  std::error_code ec;
  zmt_masters_fs::create_directories(out_dir, ec);
  for (int16_t id = 0; id < kWfcSlots; ++id) {
    wfc_define(id);
    TableHeader h = wfc_state().slots[id];
    if (!(h.flags & kWfcDefined)) continue;
    const zmt_masters_fs::path target = zmt_masters_fs::path(out_dir) / (std::string(h.name) + ".DAT");
    if (keep && zmt_masters_fs::exists(target)) continue;
    ZmtTable t;
    if (master(h.name)) {
      std::string text;
      const zmt_masters_fs::path source = zmt_masters_fs::path(source_dir) / (std::string(h.name) + ".txt");
      if (!read_file(source, text)) {
        error = source.string() + ": cannot be read";
        return -1;
      }
      if (!zmt_parse_master(h.name, text, t, error)) return -1;
      if (t.rsize != h.rsize) {
        error = std::string(h.name) + ": the layout and the catalogue differ in record size";
        return -1;
      }
    }
    // As a table file lies after it was written and closed.
    h.handle = 0;
    h.rcount = t.rsize ? static_cast<int32_t>(t.records.size() / static_cast<size_t>(t.rsize)) : 0;
    h.flags = static_cast<uint8_t>(kWfcDefined | kWfcOpen);
    if (!write_file(target, h, t.records)) {
      error = target.string() + ": cannot be written";
      return -1;
    }
  }
  return 0;
}
