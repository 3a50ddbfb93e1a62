// Timber data file: foundation beams, wall 仕様 (make-up) tables, placement settings, foundation,
// ground beams, sills and secondary members. The storey member and floor sections and the
// beam designations are written by the timber program but not read: their lines pass the
// loader as lines that are no tag.
#include "input/timber/d2w_model.h"
#include "input/timber/d2w_read.h"
#include "input/timber/d2w_sections.h"

namespace {

constexpr int kZ3Records = 100;

TimberModel& d2w_members_M() { return d2w_model(); }

// The four wall 仕様 (make-up) tables share one layout; their count is not kept.
void read_z3(D2wFile& f, Z3SpecRecord* table) {
  d2w_counted(f, table, kZ3Records, [&](Z3SpecRecord& r) {
    for (auto& text : r.text) d2w_marked(f, kD2wLine, text);  // each written as ":" and the text
    D2wScan(f).hd(r.num, 20).nl();
    D2wScan(f).hd(&r.num[20], 20).nl();
    for (int line = 0; line < 3; ++line) D2wScan(f).g(&r.real[20 * line], 20).nl();
  });
}

}  // namespace

int d2w_sec_kisoghai(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = d2w_members_M();
  int32_t n = d2w_counted(f, m.foundation_beam, kD2wMembers, [&](FoundationBeamRecord& r) {
    int16_t* h = r.head;
    D2wScan(f).hd(h[2]).hd(h[3]).hd(h[4]).hd(h[5]).hd(h[0]).hd(h[1]).nl();
    for (int line = 0; line < 3; ++line) D2wScan(f).hd(&r.res_i[20 * line], 20).nl();
    for (int line = 0; line < 3; ++line) D2wScan(f).g(&r.res_r[20 * line], 20).nl();
  });
  m.member_count[6][0] = n < kD2wMembers ? n : kD2wMembers;
  return 0;
}

int d2w_sec_z3kabes(int mode, D2wFile& f) {
  if (mode == 0) read_z3(f, d2w_members_M().z3_wall_spec);
  return 0;
}

int d2w_sec_z3kabem(int mode, D2wFile& f) {
  if (mode == 0) read_z3(f, d2w_members_M().z3_wall_face);
  return 0;
}

int d2w_sec_z3menzai(int mode, D2wFile& f) {
  if (mode == 0) read_z3(f, d2w_members_M().z3_face_material);
  return 0;
}

int d2w_sec_z3kugih(int mode, D2wFile& f) {
  if (mode == 0) read_z3(f, d2w_members_M().z3_nail_pattern);
  return 0;
}

int d2w_sec_hopt(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  int32_t* p = d2w_members_M().placement_setting;
  D2wScan s1(f);
  for (int k = 0; k < 5; ++k) s1.d(p[k]);
  s1.nl();
  D2wScan s2(f);
  for (int k = 5; k < 11; ++k) s2.d(p[k]);
  s2.nl();
  D2wScan(f).d(p[11]).d(p[12]).nl();
  D2wScan(f).d(p[13]).nl();
  return 0;
}

int d2w_sec_ki(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  FoundationRecord& k = d2w_members_M().foundation;
  D2wScan(f).d(k.ki_head).nl();
  D2wScan(f).g(k.ki_r, 3).d(k.ki_i[0]).d(k.ki_i[1]).nl();
  // The names follow number lines whose rest is skipped, so they keep their leading blanks.
  D2wScan(f).g(k.ki_r2, 7);
  f.skip_line();
  for (int row = 0; row < 10; ++row) {
    d2w_plain(f, kD2wLine, k.ki_name[row]);
    D2wScan(f).g(k.ki_row_a[row]).g(k.ki_row_b[row]);
    f.skip_line();
  }
  D2wScan(f).g(k.ki_r3, 5).nl();
  for (auto& pair : k.ki_pair) D2wScan(f).g(pair, 2).nl();
  return 0;
}

int d2w_sec_chig(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  for (GroundBeamRecord& r : d2w_members_M().ground_beam) {
    D2wScan(f).d(r.gb_i[0]).d(r.gb_i[1]).g(r.gb_r, 3).nl();
    D2wScan(f).g(&r.gb_r[3], 3).nl();
  }
  return 0;
}

int d2w_sec_chig2(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  for (GroundBeamRecord& r : d2w_members_M().ground_beam) {
    for (int line = 0; line < 4; ++line) D2wScan(f).hd(&r.gb2_i[20 * line], 20).nl();
    for (int line = 0; line < 4; ++line) D2wScan(f).g(&r.gb2_r[20 * line], 20).nl();
  }
  return 0;
}

int d2w_sec_doda(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  for (SillRecord& r : d2w_members_M().sill) D2wScan(f).d(r.sill_i[0]).d(r.sill_i[1]).g(r.sill_r, 5).nl();
  return 0;
}

int d2w_sec_2jib(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  for (SecondaryMemberRecord& r : d2w_members_M().secondary_member) {
    int32_t code = 0;
    D2wScan s(f);
    s.d(code).d(r.sm_i).g(r.sm_r, 5).nl();
    if (s.count() >= 1) {
      // Truncating division: the remainder takes the sign of the code.
      r.kind_hi = code / 100;
      r.kind_lo = code % 100;
    }
    D2wScan(f).g(r.sm_r2, 8).nl();
  }
  return 0;
}
