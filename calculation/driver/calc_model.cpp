// Element model and storey table of a calculation run.
#include "calculation/driver/calc_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "calculation/driver/calc_grid.h"
#include "calculation/sections/wallgroup/wte_search.h"
#include "common/framework/fw_boxes.h"
#include "common/framework/fw_memory.h"
#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/storage/wfc_read_into.h"
#include "common/tables/s_s.h"
#include "common/tables/webase.h"
#include "common/tables/wekst.h"
#include "common/tables/wkouzsn.h"

namespace {

constexpr int16_t kCalcModelErrMemory = 7000;
constexpr int16_t kErrNoElements = 7001;
constexpr int16_t kErrNoStoreys = 7002;
constexpr int16_t kErrAccess = 7003;

CalcModel g_model;
WlElm g_refused;  // what a refused ELMS access gives: an element without pieces

void free_alod_names() {
  iifree(g_model.alod_names);
  g_model.alod_names = nullptr;
  g_model.alod_count = 0;
  g_model.alod_cursor = 0;
}

// Two independent 64-bit hashes of a record's bytes: a change that both miss is as good as
// impossible. Each hash runs four lanes over the 8-byte words in turn, so that the multiply of
// one word need not wait for the one before it, and folds them at the end. Every step is
// invertible in the lane and in the word, so a change of one word (any byte) always changes
// both hashes.
void fingerprint(const void* record, size_t bytes, uint64_t out[2]) {
  constexpr uint64_t kMulA = 0x100000001B3ull, kMulB = 0xFF51AFD7ED558CCDull;
  const unsigned char* p = static_cast<const unsigned char*>(record);
  auto step_a = [](uint64_t a, uint64_t w) {
    a = (a ^ w) * kMulA;
    return a ^ (a >> 29);
  };
  auto step_b = [](uint64_t b, uint64_t w) {
    b = (b + w) * kMulB;
    return b ^ (b >> 32);
  };
  auto word = [p](size_t at) {
    uint64_t w;
    std::memcpy(&w, p + at, 8);
    return w;
  };
  const uint64_t seed_a = 0x9E3779B97F4A7C15ull ^ bytes, seed_b = 0xC2B2AE3D27D4EB4Full + bytes;
  uint64_t a0 = seed_a, a1 = seed_a ^ 0x243F6A8885A308D3ull, a2 = seed_a ^ 0x13198A2E03707344ull,
           a3 = seed_a ^ 0xA4093822299F31D0ull;
  uint64_t b0 = seed_b, b1 = seed_b + 0x082EFA98EC4E6C89ull, b2 = seed_b + 0x452821E638D01377ull,
           b3 = seed_b + 0xBE5466CF34E90C6Cull;
  size_t i = 0;
  for (; i + 32 <= bytes; i += 32) {
    const uint64_t w0 = word(i), w1 = word(i + 8), w2 = word(i + 16), w3 = word(i + 24);
    a0 = step_a(a0, w0);
    a1 = step_a(a1, w1);
    a2 = step_a(a2, w2);
    a3 = step_a(a3, w3);
    b0 = step_b(b0, w0);
    b1 = step_b(b1, w1);
    b2 = step_b(b2, w2);
    b3 = step_b(b3, w3);
  }
  uint64_t a = step_a(step_a(step_a(a0, a1), a2), a3);
  uint64_t b = step_b(step_b(step_b(b0, b1), b2), b3);
  for (; i + 8 <= bytes; i += 8) {
    a = step_a(a, word(i));
    b = step_b(b, word(i));
  }
  for (; i < bytes; ++i) {
    a = (a ^ p[i]) * kMulA;
    b = (b + p[i]) * kMulB;
  }
  out[0] = a;
  out[1] = b;
}

// Writes the element records whose fingerprints changed since they were read (every record
// when they were not read whole), each run of adjacent ones in one call. False when a write
// failed.
bool write_changed_elements(const CalcModel& m) {
  const bool known = m.elm_prints.size() == 2 * static_cast<size_t>(m.elm_count);
  bool ok = true;
  for (int32_t i = 0; i < m.elm_count;) {
    auto changed = [&](int32_t n) {
      if (!known) return true;
      uint64_t now[2];
      fingerprint(&m.elms[n], sizeof(WlElm), now);
      return now[0] != m.elm_prints[2 * n] || now[1] != m.elm_prints[2 * n + 1];
    };
    if (!changed(i)) {
      ++i;
      continue;
    }
    int32_t end = i + 1;
    while (end < m.elm_count && changed(end)) ++end;
    if (wfc_writ(F_WL_ELM, i, end - i, &m.elms[i]) == -1) ok = false;
    i = end + 1;  // record end is unchanged (or the last)
  }
  return ok;
}

// Element records read at a time at the load (2.6 MB), fingerprinted while they are still in
// the cache; a whole number of the storage's read pieces, so that a read that fails stops at
// the piece where one read of the table would.
constexpr int32_t kLoadBlock = 400;
static_assert(kLoadBlock * sizeof(WlElm) % kWfcPiece == 0);

// Reads every element record with its fingerprint, straight into the model's block (fresh,
// zero-filled memory: the allocator clears none of what it takes fresh from the system, which
// fills each page at the read's first touch). The file is read and not mapped: the run changes
// most records, and a private mapping copies each page at its first write, a small page at a
// time, which costs more than one read into memory taken in huge pages. False when the table
// holds fewer records than the counts give or a read failed (the prints are then incomplete);
// a block whose read failed is cleared and read again through the table's reader, so that the
// records and the run log are those of that reader.
bool read_with_prints(CalcModel& m) {
  if (wfc_rcnt(F_WL_ELM) < m.elm_count) return false;
  m.elm_prints.resize(2 * static_cast<size_t>(m.elm_count));
  for (int32_t first = 0; first < m.elm_count; first += kLoadBlock) {
    const int32_t count = std::min(kLoadBlock, m.elm_count - first);
    if (wfc_read_into(F_WL_ELM, first, count, &m.elms[first]) != count) {
      std::memset(static_cast<void*>(&m.elms[first]), 0, static_cast<size_t>(count) * sizeof(WlElm));
      if (wfc_read(F_WL_ELM, first, count, &m.elms[first]) == -1) return false;
    }
    for (int32_t n = first; n < first + count; ++n) fingerprint(&m.elms[n], sizeof(WlElm), &m.elm_prints[2 * n]);
  }
  return true;
}

int refuse(int16_t code, const char* log_line) {
  wfc_error(code, -1, 0, 0);
  wfc_log(log_line);
  return -1;
}

// Entry areas from S_S (listed from the top): the last record onto entry 0 and upwards, for
// at most nz levels.
void areas_from_input(int32_t nz) {
  const int32_t m = wfc_rcnt(F_S_S);
  const int32_t n = std::min(m, nz);
  for (int32_t e = 0; e < n; ++e) {
    SS rec{};
    wfc_read(F_S_S, m - 1 - e, 1, &rec);
    KwStor& s = g_model.stor[e];
    if (rec.computed != 0) {
      s.SIF = 1;
      s.SI = 0.0f;
      s.CSI = 0.0f;
    } else {
      s.SIF = 0;
      s.SI = rec.area;
      s.CSI = rec.cantilever_area;
    }
  }
}

}  // namespace

CalcModel& calc_model() { return g_model; }

void calc_reset_model() {
  calc_free_model();
  free_alod_names();
  g_model = CalcModel{};
  std::memset(&g_refused, 0, sizeof g_refused);
  wte_reset();
}

int calc_load_storeys(int first) {
  CalcModel& m = g_model;
  wfc_read(F_KICNT, 0, 1, &m.kicnt);
  wfc_read(F_JIS_K, 0, 1, &m.jis_k);
  const int32_t nz = calc_nz();
  iifree(m.stor);
  m.stor_count = 0;
  m.stor = nz > 0 ? static_cast<KwStor*>(iimalloc(static_cast<size_t>(nz) * sizeof(KwStor))) : nullptr;
  if (!m.stor) return refuse(kCalcModelErrMemory, "kw_stor iimalloc error\n");
  m.stor_count = nz;

  if (first <= 1)
    areas_from_input(nz);
  else
    wfc_read(F_KW_STOR, 0, nz, m.stor);

  // The level of entry r is line n - 2 - r and the next lower line follows it, so the
  // table needs a line below the lowest level: fewer than nz + 1 lines is no storey table.
  const int32_t n = wfc_rcnt(F_WEKST);
  if (n <= 0 || n < nz + 1) return refuse(kErrNoStoreys, "出力用階データが有りません\n");
  auto* weks = static_cast<Wekst*>(iimalloc(static_cast<size_t>(n) * sizeof(Wekst)));
  if (!weks) return refuse(kCalcModelErrMemory, "weks malloc error\n");
  wfc_read(F_WEKST, 0, n, weks);
  auto* drops = static_cast<Wkouzsn*>(iimalloc(static_cast<size_t>(n) * sizeof(Wkouzsn)));
  if (!drops) {
    iifree(weks);
    return refuse(kCalcModelErrMemory, "sagari malloc error\n");
  }
  // Lines without a drop record keep drop 0.
  const int32_t nd = std::min(n, wfc_rcnt(F_WKOUZSN));
  if (nd > 0) wfc_read(F_WKOUZSN, 0, nd, drops);
  auto drop_x = [&](int32_t q) { return q >= 0 && q < n ? drops[q].hang_x : 0; };
  auto drop_y = [&](int32_t q) { return q >= 0 && q < n ? drops[q].hang_y : 0; };

  float sum = 0.0f;
  int previous = -1;
  for (int32_t r = 0; r < nz; ++r) {
    const int32_t q = n - 2 - r;
    const Wekst& line = weks[q];
    const Wekst& lower = weks[q + 1];
    if (line.output_storey != previous) sum = 0.0f;
    KwStor& s = m.stor[r];
    calc_copy_name(s.NAME, line.level_name);
    calc_copy_name(s.FLNAME, lower.storey_name);
    s.Z = line.output_storey;
    s.B = line.level_position;
    switch (line.level_position) {
      case 1:
      case 2:
        sum = static_cast<float>(sum + lower.storey_height / 1000.0);
        s.H = sum;
        s.HSX = static_cast<float>(s.H + (drop_x(q + 1) - drop_x(q)) / 1000.0);
        s.HSY = static_cast<float>(s.H + (drop_y(q + 1) - drop_y(q)) / 1000.0);
        break;
      case -1:
        sum = static_cast<float>(sum + line.storey_height / 1000.0);
        s.H = sum;
        s.HSX = static_cast<float>(s.H + (drop_x(q) - drop_x(q - 1)) / 1000.0);
        s.HSY = static_cast<float>(s.H + (drop_y(q) - drop_y(q - 1)) / 1000.0);
        break;
      case 0:
        s.H = 0.0f;
        break;
      default:
        break;
    }
    previous = line.output_storey;
  }
  iifree(weks);
  iifree(drops);

  // Every level of a group carries the names of the group's highest level.
  for (int32_t r = nz - 1; r >= 0; --r)
    for (int32_t e = 0; e < nz; ++e)
      if (e != r && m.stor[e].Z == m.stor[r].Z) {
        std::memcpy(m.stor[e].NAME, m.stor[r].NAME, sizeof m.stor[e].NAME);
        std::memcpy(m.stor[e].FLNAME, m.stor[r].FLNAME, sizeof m.stor[e].FLNAME);
      }

  Webase base{};
  wfc_read(F_WEBASE, 0, 1, &base);
  m.storey_counts[0] = base.above;
  m.storey_counts[1] = base.basement;
  m.storey_counts[2] = base.penthouse;
  m.storey_counts[3] = base.spans_x;
  m.storey_counts[4] = base.spans_y;
  // The wall-group searches pass over the penthouse storeys above these.
  wte_state().rn = base.above;
  wte_state().rb = base.basement;

  for (int32_t r = nz - 1; r >= 0; --r) {
    const KwStor& s = m.stor[r];
    wfc_logf("[%5s][%5s]Z(%d)B(%d)H(%f)SI(%f)CSI(%f)SIF(%d)\n", s.FLNAME, s.NAME, s.Z, s.B, s.H, s.SI, s.CSI,
             s.SIF);
  }
  return 0;
}

int calc_load_elements() {
  CalcModel& m = g_model;
  if (m.kicnt.ELM_CNT <= 0)
    return refuse(kErrNoElements, "自動処理を実行してからにしてもらえないでしょうか\n");
  iifree(m.elms);
  m.elm_count = 0;
  m.elms = static_cast<WlElm*>(iimalloc(static_cast<size_t>(m.kicnt.ELM_CNT) * sizeof(WlElm)));
  if (!m.elms) return refuse(kCalcModelErrMemory, "elms malloc error\n");
  m.elm_count = m.kicnt.ELM_CNT;
  m.elm_prints.clear();
  // Records the table does not hold (or could not give) are written back whatever they hold.
  if (!read_with_prints(m)) {
    m.elm_prints.clear();
    wfc_read(F_WL_ELM, 0, m.elm_count, m.elms);
  }
  iifree(m.glms);
  m.glms = nullptr;
  m.gl_count = 0;
  if (m.kicnt.GL_CNT > 0) {
    m.glms = static_cast<GlElm*>(iimalloc(static_cast<size_t>(m.kicnt.GL_CNT) * sizeof(GlElm)));
    if (!m.glms) return refuse(kCalcModelErrMemory, "glms malloc error\n");
    m.gl_count = m.kicnt.GL_CNT;
    wfc_read(F_GL_ELM, 0, m.gl_count, m.glms);
  }
  return 0;
}

WlElm* ELMS(int16_t x, int16_t y, int16_t z) {
  const IdSeg* cell = calc_cell(x, y, z);
  if (cell && g_model.elms && cell->element >= 0 && cell->element < g_model.elm_count)
    return &g_model.elms[cell->element];
  wfc_error(kErrAccess, -1, 0, 0);
  char text[64];
  std::snprintf(text, sizeof text, "ELMS Access Over (%d,%d,%d)", x, y, z);
  fw_fatal(text);
  std::memset(&g_refused, 0, sizeof g_refused);
  return &g_refused;
}

int alod_next(Alod* record) {
  CalcModel& m = g_model;
  std::memset(record, 0, sizeof *record);
  if (!m.alod_names) {
    const int32_t n = wfc_rcnt(F_ALOD);
    if (n <= 0) return 0;
    m.alod_names = static_cast<char*>(iimalloc(static_cast<size_t>(n) * kWfcListName));
    if (!m.alod_names) return 0;
    wfc_names(F_ALOD, m.alod_names, n);
    m.alod_count = n;
    m.alod_cursor = 0;
    for (int32_t i = n - 1; i >= 0; --i)
      if (m.alod_names[i * kWfcListName] != 0) {
        m.alod_cursor = i;
        break;
      }
  }
  int32_t found = -1;
  while (m.alod_cursor >= 0) {
    const int32_t i = m.alod_cursor--;
    if (m.alod_names[i * kWfcListName] != 0) {
      wfc_read(F_ALOD, i, 1, record);
      found = i;
    }
    if (record->in_calc != 0) break;
  }
  if (found < 0 || record->in_calc == 0) {
    free_alod_names();
    return 0;
  }
  return found + 1;
}

int calc_save_model() {
  CalcModel& m = g_model;
  bool ok = wfc_writ(F_KICNT, 0, 1, &m.kicnt) != -1;
  if (m.elms && m.elm_count > 0) ok = write_changed_elements(m) && ok;
  if (m.glms && m.gl_count > 0) ok = wfc_writ(F_GL_ELM, 0, m.gl_count, m.glms) != -1 && ok;
  if (m.stor && m.stor_count > 0) ok = wfc_writ(F_KW_STOR, 0, m.stor_count, m.stor) != -1 && ok;
  ok = wfc_writ(F_CCPM, 0, 1, &calc_grid().ccpm) != -1 && ok;
  return ok ? 0 : -1;
}

int calc_free_model() {
  CalcModel& m = g_model;
  iifree(m.stor);
  iifree(m.elms);
  iifree(m.glms);
  m.stor = nullptr;
  m.elms = nullptr;
  m.glms = nullptr;
  m.stor_count = m.elm_count = m.gl_count = 0;
  m.elm_prints = {};
  return 0;
}
