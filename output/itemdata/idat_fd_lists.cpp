// Foundation input lists printed back: the foundation load concentration list, the pile list
// with its master names and size rows, the pile count list, the horizontal resistance
// settings, the representative data, the footing list and the foundation beam data.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "common/platform/memory.h"
#include "common/platform/text.h"
#include "common/storage/fnd_references.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftpil.h"
#include "common/tables/ftpind.h"
#include "common/tables/kmm.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/pile_master.h"
#include "output/itemdata/idat_fd_frame.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"

namespace {

constexpr char kUnentered[] = "UnName";  // the input form's default of a text never entered

// Load entries of a foundation list as the list shows them, and the fields of the load
// columns: entries 0-3 on the first line, 4-7 on the second, then four a line.
constexpr int kLoadEntries = 40;
constexpr int kLoadFieldsBase = 21;  // the fields in use when no entry beyond the eighth is

int load_field(int k, int shift) {
  if (k < 4) return 3 + k;
  if (k < 8) return 15 + (k - 4) - shift;
  return kLoadFieldsBase + (k - 8) - shift;
}

// The fields item 63 keeps in use for its widest load column c.
int load_field_count(int c) {
  if (c <= 8) return kLoadFieldsBase;
  return kLoadFieldsBase + 4 * ((c - 8 + 3) / 4);
}

// True when a named foundation list of the project stands on piles: the item then shows the
// pile columns.
bool has_pile_foundation() {
  KslistRecord k;
  for (int32_t n = 0; n < wfc_rcnt(F_KSLIST); ++n)
    if (idat_read(F_KSLIST, n, k) && k.name[0] != '\0' && k.footing_kind == 0) return true;
  return false;
}

// Narrows the item's fields in use to count (never beyond those its template defines). The
// engine lays out and frees only the fields in use, so the values of the others go here.
void keep_fields(int row, int count) {
  ItemWork* w = itw_row(row);
  if (w == nullptr || w->fields == nullptr || count >= w->field_count) return;
  for (int f = count; f < w->field_count; ++f) {
    TemplateField& fd = w->fields[f];
    plat::mem_free(fd.text_values);
    plat::mem_free(fd.long_values);
    plat::mem_free(fd.float_values);
    plat::mem_free(fd.short_values);
    fd.text_values = nullptr;
    fd.long_values = nullptr;
    fd.float_values = nullptr;
    fd.short_values = nullptr;
  }
  w->field_count = static_cast<int16_t>(count);
}

}  // namespace

int idat_fd_loads(int row) {
  FdRows r(row);
  const int shift = has_pile_foundation() ? 0 : 2;
  int widest = 0;
  idat_fd_each_record<KslistRecord>(F_KSLIST, r, [&](int32_t n, const KslistRecord& k) {
    if (k.name[0] == '\0') return false;
    r.text(0, "%3d", n + 1);
    r.text(1, "%s", idat_text(k.name).c_str());
    r.text(2, "%5d", k.centre_position);
    for (int e = 0; e < kLoadEntries; ++e) {
      if (k.members[e] == 0) continue;
      r.text(load_field(e, shift), "%4d %5.1f", k.members[e], k.shares[e]);
      widest = std::max(widest, e + 1);
    }
    if (shift == 0 && k.footing_kind == 0) {
      FtpilRecord p;
      if (idat_read(F_FTPIL, k.pile_list - 1, p)) r.text(7, "%s", idat_text(p.name).c_str());
      FtpindRecord c;
      // The first byte of a pile count record tells whether it is in use.
      if (idat_read(F_FTPIND, k.pile_count_list - 1, c) && (c.pile_count & 0xFF) != 0)
        r.text(8, "%3d", k.pile_count_list);
    }
    FtftinRecord f;
    if (idat_read(F_FTFTIN, k.footing_list - 1, f)) r.text(9 - shift, "%s", idat_text(f.name).c_str());
    r.real(10 - shift, k.seismic_x[0]);
    r.real(11 - shift, k.seismic_x[1]);
    r.real(12 - shift, k.added_load);
    r.text(13 - shift, "%s", k.footing_kind != 0 ? "直接基礎" : " 杭基礎 ");
    r.text(14 - shift, "%s", k.adjacent_site != 0 ? "あり" : "なし");
    r.real(19 - shift, k.seismic_y[0]);
    r.real(20 - shift, k.seismic_y[1]);
    return true;
  });
  keep_fields(row, load_field_count(widest));
  return r.line;
}

int idat_fd_pile_lists(int row) {
  FdRows r(row);
  auto master = std::make_unique<PileMasterRecord>();
  idat_fd_each_record<FtpilRecord>(F_FTPIL, r, [&](int32_t n, const FtpilRecord& p) {
    if (p.name[0] == '\0') return false;
    // A guideline that cannot be read leaves the record cleared: its names come out empty.
    idat_read(F_SISIN_MAST, p.guideline - 1, master.get(), sizeof *master);
    r.text(0, "リストNo=%3d          リスト名称 : %s", n + 1, idat_text(p.name).c_str());
    r.text(1, "%s", idat_text(master->guideline_name).c_str());
    const int type = p.type_no[0];
    if (type >= 1 && type <= kPileTypesPerGuideline) {
      const PileTypeBlock& b = master->pile_types[type - 1];
      r.text(2, "%s", idat_text(b.pile_type_name).c_str());
      r.text(3, "%8s  %2d", idat_text(b.pile_type_subname).c_str(), p.entry_no[0]);
    }
    // A description never entered holds the form's default text "UnName": it prints blank.
    std::string text = idat_text(p.description);
    if (text.starts_with(kUnentered) && text.find_first_not_of(' ', std::strlen(kUnentered)) == std::string::npos)
      text.clear();
    r.text(4, "%s", text.substr(0, plat::sjis_cut_len(text, 36)).c_str());
    r.real(5, p.ls);
    r.real(6, p.length);
    if (p.wet_casting <= 1) r.text(7, "%s", p.wet_casting == 0 ? "打設なし" : "打設あり");
    r.real(8, p.spacing);
    r.real(9, p.qu);
    r.real(10, p.fixity);
    r.text(11, "%2d", p.code197);
    r.text(12, "%2d", p.bar_grade);
    r.real(13, p.edge);
    r.real(14, p.lc);
    const char* const kHeads[] = {"自由", "ピン", "固定"};
    if (p.end_condition <= 2) r.text(15, "%s", kHeads[p.end_condition]);
    r.real(16, p.bar_cover);
    r.real(17, p.adjacent_pct);
    r.real(18, p.nh10);
    r.real(19, p.value204);
    r.real(20, p.min_bar_pct);
    r.real(21, p.single_pct);
    r.real(22, p.lh_mm);
    if (p.method <= 1) r.text(23, "%s", p.method == 0 ? " ｾﾝﾀｰ式 " : "認定工法");
    r.real(24, p.tip_n);
    r.text(25, "%3d", p.code199);
    if (p.formula_variant <= 1) r.text(26, "%s", p.formula_variant == 0 ? "ルートＡ" : "ルートＢ");
    r.real(27, p.ns);
    // Pile types 1, 2 and 8 give their diameters in whole millimetres.
    const bool whole = type == 1 || type == 2 || type == 8;
    for (int j = 0; j < kFtpilRows; ++j) {
      const int f = 28 + 14 * j;
      const FtpilSizeRow& s = p.rows[0][j];
      r.shorts(f, static_cast<int16_t>(j + 1));
      if (s.diameter < 0.00001f) {
        const int blanks[13] = {8, 6, 9, 9, 8, 8, 8, 10, 12, 9, 7, 2, 2};
        for (int c = 0; c < 13; ++c) r.text(f + 1 + c, "%*s", blanks[c], "");
        continue;  // the next size row
      }
      const char* mark = j + 1 == p.fixed_row[0] ? "*" : " ";
      r.text(f + 1, whole ? "%1s %6.0f" : "%1s %6.1f", mark, s.diameter);
      r.text(f + 2, whole ? "%6.0f" : "%6.1f", s.tip_diameter);
      r.text(f + 3, "%9.1f", s.given_long);
      r.text(f + 4, "%9.1f", s.given_short);
      r.text(f + 5, "%8.3f", s.spacing);
      r.text(f + 6, "%8.3f", s.edge);
      r.text(f + 7, "%8.1f", s.modulus);
      r.text(f + 8, "%10.1f", s.area);
      r.text(f + 9, "%12.1f", s.inertia);
      r.text(f + 10, "%9.2f", s.ground_modulus);
      r.text(f + 11, "%7.2f", s.kh);
      r.text(f + 12, "%2d", s.bar_size_middle);
      r.text(f + 13, "%2d", s.bar_size_head);
    }
    return true;
  });
  return r.line;
}

int idat_fd_pile_counts(int row) {
  FdRows r(row);
  idat_fd_each_record<FtpindRecord>(F_FTPIND, r, [&](int32_t n, const FtpindRecord& c) {
    r.text(0, "%3d", n + 1);
    r.text(1, "%4d", c.pile_count);
    r.text(2, "%4d", c.horizontal[0]);
    r.text(3, "%4d", c.horizontal[1]);
    return true;
  });
  return r.line;
}

int idat_fd_resistance(int row) {
  FdRows r(row);
  // A group naming a list that is missing or not a pile foundation's is marked: the report's
  // first sheet names the reference, and the foundation step leaves it out.
  bool marked[kKstGroups] = {};
  for (const FndReference& f : fnd_bad_references())
    if (f.table == F_KST && f.index >= 0 && f.index < kKstGroups) marked[f.index] = true;
  KstRecord k;
  for (int32_t n = 0; n < wfc_rcnt(F_KST) && !r.full(); ++n) {
    if (!idat_read(F_KST, n, k)) continue;
    for (int j = 0; j < kKstGroups && !r.full(); ++j) {
      const std::string name = idat_text(k.texts[j]);
      // Entries the user left empty or marked unused are no entries.
      if (name.empty() || name.compare(0, 2, "Un") == 0 || name.compare(0, 2, "  ") == 0) continue;
      r.text(0, "%3d", j + 1);
      r.text(1, "%s", marked[j] && n == 0 ? (plat::sjis_cut(name, kKstTextSize - 3) + "※").c_str() : name.c_str());
      r.real(2, k.values[j][0]);
      r.real(3, k.values[j][1]);
      r.next();
    }
  }
  return r.line;
}

int idat_fd_common(int row) {
  FdRows r(row);
  FtkyopiRecord k;
  if (r.full() || !idat_read(F_FTKYOPI, 0, k)) return 0;
  r.real(0, k.area_load);
  r.real(1, k.depth_df + 0.0001f);
  r.real(2, k.unit_weight);
  r.real(3, k.footing_values[0]);
  r.real(4, k.footing_values[1]);
  bool read = false;
  std::string name = idat_fd_master_name(F_MCONC, k.slab_concrete, &read);
  if (read) r.text(5, "%2d : %s", k.slab_concrete, name.c_str());
  name = idat_fd_master_name(F_MTETSU, k.slab_bar_master, &read);
  if (read) r.text(6, "%2d : %s", k.slab_bar_master, name.c_str());
  r.text(7, "D %2d", k.bar_sizes[0]);
  r.text(8, "D %2d", k.bar_sizes[1]);
  r.real(9, k.slab_bar_centre);
  r.real(10, k.value24);
  r.real(11, k.shear_factor);
  r.text(12, "D %2d", k.slab_bar1);
  r.text(13, "D %2d", k.slab_bar2);
  r.text(14, " %3d", k.slab_max_pitch_cm * 10);
  r.text(15, "%s", k.mat_uplift == 1 ? "する" : "しない");
  r.text(16, "   %4.2f", k.slab_pressure_factor);
  r.next();
  return r.line;
}

int idat_fd_footings(int row) {
  FdRows r(row);
  idat_fd_each_record<FtftinRecord>(F_FTFTIN, r, [&](int32_t n, const FtftinRecord& f) {
    // A footing whose masters cannot be read is left out of the list.
    bool concrete_read = false, bar_read = false;
    const std::string concrete = idat_fd_master_name(F_MCONC, f.concrete, &concrete_read);
    const std::string bar = idat_fd_master_name(F_MTETSU, f.bar_master, &bar_read);
    if (!concrete_read || !bar_read) return false;
    r.text(0, "%3d", n + 1);
    r.text(1, "%s", idat_text(f.name).c_str());
    r.real(2, f.area_load);
    r.real(3, f.depth_df + 0.0001f);
    r.real(4, f.unit_weight);
    r.real(5, f.pressure_factor);
    r.text(6, "%s", concrete.c_str());
    r.text(7, "%s", bar.c_str());
    r.text(8, "D%2d", f.bar_size);
    r.text(9, "D%2d", f.bar_code2);
    r.real(10, f.bar_centre);
    r.real(11, f.cover);
    r.text(12, "%3d", f.bar_count);
    r.real(13, f.length_x);
    r.real(14, f.length_y);
    r.real(15, f.depth);
    r.real(16, f.projection);
    return true;
  });
  return r.line;
}

int idat_fd_beams(int row) {
  FdRows r(row);
  idat_fd_each_record<KmmRecord>(F_KMM, r, [&](int32_t n, const KmmRecord& k) {
    r.text(0, "%3d", n + 1);
    r.text(1, "%s", idat_text(k.name).c_str());
    r.shorts(2, k.spans);
    r.shorts(3, k.end_list[0]);
    r.shorts(4, k.end_list[1]);
    r.real(5, k.value16);
    r.real(6, k.moment_factor[0]);
    r.real(7, k.moment_factor[1]);
    r.real(8, k.moment_factor[2]);
    r.real(9, k.head_factor[0]);
    r.real(10, k.head_factor[1]);
    r.real(11, k.height);
    r.text(12, "%s", k.flag40 != 0 ? " する " : "しない");
    return true;
  });
  return r.line;
}
