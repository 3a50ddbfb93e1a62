// Layouts of the foundation and pile tables: every named field lies at its offset with its
// width, and typed values land on the bytes the other programs read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/tables/fts_sui.h"
#include "common/tables/ftftin.h"
#include "common/tables/ftkyopi.h"
#include "common/tables/ftoutp.h"
#include "common/tables/ftpil.h"
#include "common/tables/ftpind.h"
#include "common/tables/ftsigy.h"
#include "common/tables/ftverp.h"
#include "common/tables/k_psan.h"
#include "common/tables/kslist.h"
#include "common/tables/kst.h"
#include "common/tables/s_kihon.h"

namespace {

// Pairs the place a field must have with the place it was found at. A list of F(...) entries
// builds these: mark fills in both halves, and expect_spans compares them. The checks thus work on
// the bytes of a live record, so nested members and array elements are covered the same way as
// plain fields.
struct Span {
  // Points at the string literal that F makes from the member path, which lives as long as the
  // program, so a Span can be copied into a vector freely.
  const char* name;
  size_t offset, width;  // where the field's bytes must lie
  // Measured by mark: the first marked byte, and the distance from there through the last one.
  size_t got_offset, got_width;
};

// Marks the field's bytes in an empty record and reports where the marks landed.
template <typename T, typename F>
Span mark(const char* name, size_t offset, size_t width, F field) {
  // Each use of F has a lambda type of its own, so each gets its own instantiation and its own
  // static record; records of some thousand bytes stay off the stack.
  static T rec;
  // Clears padding as well as fields: the scan below takes each non-zero byte for part of the
  // mark, so a leftover value anywhere would widen the span.
  std::memset(&rec, 0, sizeof rec);
  // The reference keeps an array member's type, so sizeof below covers the whole array, such as
  // the 400 bytes of shares, and not a pointer to its first element.
  auto& member = field(rec);
  // The fill only has to be non-zero in each byte; marking with a typed value such as 1 would
  // leave zero bytes that the scan skips, and the width would come out too small.
  std::memset(&member, 0xA5, sizeof member);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(&rec);
  // Starting first past the end lets std::min take the first hit. A member has at least one byte,
  // so the loop always replaces this start value.
  size_t first = sizeof rec, last = 0;
  for (size_t i = 0; i < sizeof rec; ++i)
    if (p[i]) {
      first = std::min(first, i);
      last = i;
    }
  // Both ends count, hence the + 1: a 4-byte field at 12 marks bytes 12 to 15, which gives offset
  // 12 and width 15 + 1 - 12 = 4.
  return {name, offset, width, first, last + 1 - first};
}

// The member path m is pasted after "r.", so it may hold indices and nested names, and #m gives
// the same path as text for the failure message. The return type must be auto&: plain auto would
// return a copy, and the mark would never reach the record.
#define F(T, m, off, width) mark<T>(#m, off, width, [](T& r) -> auto& { return r.m; })

// Uses EXPECT and not ASSERT, so one run reports each misplaced field by name; after an inserted
// or resized field, the first name that fails shows where the shift begins.
void expect_spans(const std::vector<Span>& spans) {
  for (const Span& s : spans) {
    EXPECT_EQ(s.got_offset, s.offset) << s.name;
    EXPECT_EQ(s.got_width, s.width) << s.name;
  }
}

// Reads a V from byte off of a record, as a program that knows only the offset would. T is
// deduced, V must be named. The caller keeps off + sizeof(V) within the record, since nothing
// checks it here.
template <typename V, typename T>
V at(const T& rec, size_t off) {
  V v;
  // Copying avoids reading through a cast pointer, which would break the aliasing rules and could
  // be misaligned for an odd offset.
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(&rec) + off, sizeof v);
  return v;
}

TEST(FoundationTables, InputListsFieldsLieAtTheirOffsets) {
  // Neighbouring entries check each other: shares at 216 with 400 bytes ends at 616, where
  // pile_list starts. Offsets that no entry covers, such as bytes 8 and 9 of KslistRecord, are
  // gaps that the test does not look at.
  expect_spans({
      F(KslistRecord, name, 0, 8), F(KslistRecord, member_count, 10, 2), F(KslistRecord, centre_position, 12, 4),
      F(KslistRecord, members, 16, 200), F(KslistRecord, shares, 216, 400), F(KslistRecord, pile_list, 616, 2),
      F(KslistRecord, pile_count_list, 618, 2), F(KslistRecord, added_load, 628, 4),
      F(KslistRecord, footing_list, 632, 2), F(KslistRecord, footing_kind, 634, 1),
      F(KslistRecord, adjacent_site, 635, 1), F(KslistRecord, seismic_x, 636, 8), F(KslistRecord, seismic_y, 644, 8),
      F(KslistRecord, n_long_sum, 652, 4), F(KslistRecord, point, 656, 2), F(KslistRecord, ns_sum, 660, 4),
      F(KslistRecord, spread_design, 664, 2),
      F(FtftinRecord, area_load, 12, 4), F(FtftinRecord, depth_df, 16, 4), F(FtftinRecord, unit_weight, 20, 4),
      F(FtftinRecord, pressure_factor, 24, 4), F(FtftinRecord, bar_centre, 28, 4), F(FtftinRecord, cover, 32, 4),
      F(FtftinRecord, length_x, 36, 4), F(FtftinRecord, length_y, 40, 4), F(FtftinRecord, depth, 44, 4),
      F(FtftinRecord, projection, 48, 4), F(FtftinRecord, concrete, 176, 2), F(FtftinRecord, bar_master, 178, 2),
      F(FtftinRecord, bar_size, 308, 1), F(FtftinRecord, bar_code2, 309, 1), F(FtftinRecord, bar_count, 310, 1),
      F(FtpindRecord, pile_count, 0, 2),
      F(KstRecord, texts, 0, 640), F(KstRecord, values, 640, 160),
      F(FtkyopiRecord, area_load, 0, 4), F(FtkyopiRecord, depth_df, 4, 4), F(FtkyopiRecord, unit_weight, 8, 4),
      F(FtkyopiRecord, shear_factor, 16, 4), F(FtkyopiRecord, slab_bar_centre, 20, 4),
      F(FtkyopiRecord, slab_concrete, 28, 2), F(FtkyopiRecord, slab_bar_master, 30, 2),
      F(FtkyopiRecord, pile_section_mode3, 37, 1), F(FtkyopiRecord, tip_n_limit, 44, 1),
      F(FtkyopiRecord, raised_tension, 48, 1), F(FtkyopiRecord, master_set, 51, 1),
      F(FtkyopiRecord, mat_uplift, 52, 1), F(FtkyopiRecord, footing_values, 56, 8),
  });
}

TEST(FoundationTables, PileListFieldsAndSizeRows) {
  // A row takes 88 bytes and a group of ten rows 880, so three groups make the 2640 bytes of rows,
  // and rows[k][r] starts at 256 + 880k + 88r. For rows[2][9] that is 256 + 1760 + 792 = 2808,
  // with its diameter at 2828. Entries written from base 260 count from row byte 4, so their +16
  // is the same byte as +20 from 256.
  expect_spans({
      F(FtpilRecord, guideline, 144, 1), F(FtpilRecord, type_no, 145, 3), F(FtpilRecord, fixed_row, 149, 3),
      F(FtpilRecord, spacing, 152, 4), F(FtpilRecord, edge, 156, 4), F(FtpilRecord, adjacent_pct, 160, 4),
      F(FtpilRecord, single_pct, 164, 4), F(FtpilRecord, kind, 168, 3), F(FtpilRecord, method, 171, 1),
      F(FtpilRecord, formula_variant, 172, 1), F(FtpilRecord, end_condition, 173, 1),
      F(FtpilRecord, length, 188, 4), F(FtpilRecord, fixity, 192, 4), F(FtpilRecord, wet_casting, 196, 1),
      F(FtpilRecord, bar_grade, 198, 1), F(FtpilRecord, bar_cover, 200, 4), F(FtpilRecord, min_bar_pct, 208, 4),
      F(FtpilRecord, tip_n, 212, 4), F(FtpilRecord, ns, 216, 4), F(FtpilRecord, qu, 220, 4), F(FtpilRecord, ls, 224, 4),
      F(FtpilRecord, lc, 228, 4), F(FtpilRecord, entry_no, 232, 6), F(FtpilRecord, nh10, 248, 2),
      F(FtpilRecord, lh_mm, 250, 2), F(FtpilRecord, rows, 256, 2640),
      // Rows in the other convention (base 260 + 880k + 88r): the diameter at +16 is row byte 20.
      F(FtpilRecord, rows[0][0].given_long, 260, 4), F(FtpilRecord, rows[1][3].diameter, 260 + 880 + 264 + 16, 4),
      F(FtpilRecord, rows[2][9].diameter, 256 + 1760 + 792 + 20, 4),
      F(FtpilRecord, rows[2][9].tip_diameter, 256 + 1760 + 792 + 24, 4),
      F(FtpilRecord, rows[0][1].given_short, 256 + 88 + 8, 4), F(FtpilRecord, rows[0][1].spacing, 256 + 88 + 12, 4),
      F(FtpilRecord, rows[0][1].edge, 256 + 88 + 16, 4), F(FtpilRecord, rows[0][1].modulus, 256 + 88 + 32, 4),
      F(FtpilRecord, rows[0][1].area, 256 + 88 + 36, 4), F(FtpilRecord, rows[0][1].inertia, 256 + 88 + 40, 4),
      F(FtpilRecord, rows[0][1].ground_modulus, 256 + 88 + 44, 4), F(FtpilRecord, rows[0][1].kh, 256 + 88 + 48, 4),
      F(FtpilRecord, rows[0][1].modulus2, 256 + 88 + 60, 4), F(FtpilRecord, rows[0][1].code, 256 + 88, 1),
      // The bar sizes of a cast-in-place row: middle at +52 and head at +54 from base 260.
      F(FtpilRecord, rows[0][2].bar_size_middle, 260 + 176 + 52, 2),
      F(FtpilRecord, rows[0][2].bar_size_head, 260 + 176 + 54, 2),
  });
  // The marks show only where a field lies, not its type: an integer of the same width would pass
  // them. A float written by name and read back by offset settles that too, and 1234.5 is exact in
  // binary, so plain equality holds.
  FtpilRecord rec{};
  rec.rows[2][9].diameter = 1234.5f;
  EXPECT_EQ(at<float>(rec, 256 + 1760 + 792 + 20), 1234.5f);
}

TEST(FoundationTables, HeadFixityIsOneValueForBothDirections) {
  // The list's one ratio at 192 is followed by the wet-casting flag and the bar grade; reading
  // a second float at 196 for Y would take those bytes for a ratio.
  FtpilRecord l{};
  l.fixity = 0.5f;
  // Non-zero neighbours make a wrong read visible: bytes 196 to 199 become 1, 0, 3, 0, which as a
  // float is a tiny number near zero and not 0.5.
  l.wet_casting = 1;
  l.bar_grade = 3;
  // Directions 0 and 1 must both give the value at 192.
  EXPECT_EQ(ftpil_head_fixity(l, 0), 0.5f);
  EXPECT_EQ(ftpil_head_fixity(l, 1), 0.5f);
  EXPECT_EQ(at<uint8_t>(l, 196), 1) << "the flag keeps its byte";
}

TEST(FoundationTables, PointAndResultRecordsFieldsLieAtTheirOffsets) {
  // In the pair arrays the last index steps 4 bytes and the first 8, so seismic[2][1] lies at 40 +
  // 16 + 4 = 60. Entries such as ns[0] or nh[0] fix only the start and the element width of their
  // array; qu is marked whole, and its 256 bytes from 1160 end at 1416, where nh begins.
  expect_spans({
      F(FtoutpRecord, list_name, 0, 8), F(FtoutpRecord, list_name2, 12, 8), F(FtoutpRecord, area_load, 24, 4),
      F(FtoutpRecord, depth_df, 28, 4), F(FtoutpRecord, unit_weight, 32, 4), F(FtoutpRecord, n_long, 36, 4),
      F(FtoutpRecord, seismic1, 40, 8), F(FtoutpRecord, torsion_values, 56, 68),
      F(FtoutpRecord, ground_group, 236, 2), F(FtoutpRecord, pile_list, 238, 2), F(FtoutpRecord, check_set, 240, 2),
      F(FtoutpRecord, pile_count_list, 242, 2), F(FtoutpRecord, pile_length_list, 244, 2),
      F(FtoutpRecord, skihon_rec, 248, 2), F(FtoutpRecord, check_rec, 250, 2), F(FtoutpRecord, psan_rec, 252, 2),
      F(FtoutpRecord, section_check_rec, 254, 2), F(FtoutpRecord, ssui_rec, 256, 4),
      F(FtoutpRecord, zero266, 266, 2), F(FtoutpRecord, kslist_rec, 268, 2), F(FtoutpRecord, torsion_codes, 334, 4),
      F(FtoutpRecord, adjacent_site, 341, 1), F(FtoutpRecord, pile_point, 344, 4), F(FtoutpRecord, seismic2, 356, 8),
      F(FtoutpRecord, line, 364, 1), F(FtoutpRecord, position, 365, 1), F(FtoutpRecord, runs_y, 495, 1),
      F(FtoutpRecord, torsion_results, 496, 160), F(FtoutpRecord, beam_list, 656, 4),
      F(SKihonRecord, point_name, 0, 8), F(SKihonRecord, n_long, 8, 4), F(SKihonRecord, dx, 12, 8),
      F(SKihonRecord, dy, 20, 8), F(SKihonRecord, design_long, 28, 12), F(SKihonRecord, seismic, 40, 24),
      F(SKihonRecord, seismic[2][1], 60, 4), F(SKihonRecord, capacity, 64, 24), F(SKihonRecord, capacity[1][1], 76, 4),
      F(SKihonRecord, ratio, 88, 24), F(SKihonRecord, ratio[2][1], 108, 4), F(SKihonRecord, weight, 112, 12),
      F(SKihonRecord, diameter, 124, 12), F(SKihonRecord, pile_list, 136, 2), F(SKihonRecord, pile_count, 138, 6),
      F(SKihonRecord, row, 144, 6), F(SKihonRecord, stamp150, 150, 2), F(SKihonRecord, stamp152, 152, 2),
      F(SKihonRecord, formula_kind, 154, 3), F(SKihonRecord, done, 157, 1),
      F(FtverpRecord, formula_kind, 8, 1), F(FtverpRecord, cert_selector, 12, 1), F(FtverpRecord, adjacent_site, 13, 1),
      F(FtverpRecord, slot_count, 14, 1), F(FtverpRecord, variant, 15, 1), F(FtverpRecord, ground_group, 16, 2),
      F(FtverpRecord, pile_list, 18, 2), F(FtverpRecord, pile_count, 20, 2), F(FtverpRecord, row, 22, 2),
      F(FtverpRecord, tip_depth_cm, 32, 2), F(FtverpRecord, diameter, 36, 4), F(FtverpRecord, tip_diameter, 48, 4),
      F(FtverpRecord, ap, 60, 4), F(FtverpRecord, psi, 64, 4), F(FtverpRecord, tip_n, 68, 4),
      F(FtverpRecord, length, 72, 4), F(FtverpRecord, l_over_d, 84, 4), F(FtverpRecord, ld_reduction, 88, 4),
      F(FtverpRecord, joint_reduction, 92, 4), F(FtverpRecord, single_pct, 96, 4), F(FtverpRecord, adjacent_pct, 100, 4),
      F(FtverpRecord, ra, 104, 8), F(FtverpRecord, material, 112, 8), F(FtverpRecord, ground, 120, 8),
      F(FtverpRecord, design, 128, 8), F(FtverpRecord, ns[0], 136, 4), F(FtverpRecord, ls[0], 648, 4),
      F(FtverpRecord, qu, 1160, 256), F(FtverpRecord, nh[0], 1416, 4), F(FtverpRecord, lc[0], 1672, 4),
      F(FtverpRecord, lh[0], 1928, 4), F(FtverpRecord, weight, 2192, 4), F(FtverpRecord, coefficients, 2196, 24),
      F(FtverpRecord, certified1, 2220, 36), F(FtverpRecord, certified2, 2256, 36), F(FtverpRecord, pile_weight, 2292, 4),
      F(FtverpRecord, beta, 2296, 4), F(FtverpRecord, fc, 2300, 4), F(FtverpRecord, fc_long, 2304, 4),
      F(FtverpRecord, fs_long, 2308, 4),
  });
  FtoutpRecord p{};
  // Four different bytes show both the width and the byte order. In little-endian order they lie
  // as 04 03 02 01, so a 16-bit read at the same offset gives 0x0304; a record number up to 32767
  // reads the same either way.
  p.ssui_rec = 0x01020304;
  // Negative values check that the sign survives in the narrow field: -3 is stored as the single
  // byte 0xFD.
  p.line = -3;
  EXPECT_EQ(at<int32_t>(p, 256), 0x01020304);
  EXPECT_EQ(at<int16_t>(p, 256), 0x0304);  // the footing routines read the low 16 bits
  EXPECT_EQ(at<int8_t>(p, 364), -3);
  KslistRecord k{};
  k.point = 17;
  // Takes two bytes, read back as a signed 16-bit number.
  k.spread_design = -5;
  EXPECT_EQ(at<int16_t>(k, 656), 17);
  EXPECT_EQ(at<int16_t>(k, 664), -5);
}

TEST(FoundationTables, HorizontalResistanceAndSectionRecords) {
  // Elements with high indices check the array strides. c_y0[1][3] lies at 148 + 16 + 12 = 176 and
  // ends at 180, where c_m0 starts. A node takes 36 bytes after an 8-byte head, so nodes[129]
  // starts at 8 + 4644 = 4652. In KPsanRecord the bases 532 and 820 already include 12 bytes for a
  // second index of 1: nk begins at 520, where nl ends, and nk[1][1][2] is 520 + 48 + 12 + 8 =
  // 588.
  expect_spans({
      F(FtsSuiRecord, outside, 8, 1), F(FtsSuiRecord, line, 9, 1), F(FtsSuiRecord, position, 10, 1),
      F(FtsSuiRecord, sui_no, 14, 2), F(FtsSuiRecord, sui_max, 16, 2), F(FtsSuiRecord, lst_no, 18, 2),
      F(FtsSuiRecord, hon, 20, 8), F(FtsSuiRecord, outp_design, 28, 2), F(FtsSuiRecord, outp_check, 30, 2),
      F(FtsSuiRecord, pile_class, 34, 2), F(FtsSuiRecord, kei_no, 36, 8), F(FtsSuiRecord, all_hon[1][2], 44 + 8 + 4, 2),
      F(FtsSuiRecord, thickness, 60, 16), F(FtsSuiRecord, kei, 76, 16), F(FtsSuiRecord, shear, 92, 8),
      F(FtsSuiRecord, alpha_r, 100, 8), F(FtsSuiRecord, beta_l, 108, 16), F(FtsSuiRecord, beta, 124, 16),
      F(FtsSuiRecord, kh_design, 140, 4), F(FtsSuiRecord, c_y0[1][3], 148 + 16 + 12, 4),
      F(FtsSuiRecord, c_m0, 180, 32), F(FtsSuiRecord, c_mmax, 212, 32), F(FtsSuiRecord, c_lm, 244, 32),
      F(FtsSuiRecord, kh_check, 276, 4), F(FtsSuiRecord, length, 280, 4), F(FtsSuiRecord, ng_depth, 284, 32),
      F(FtsSuiRecord, q_pile, 316, 32), F(FtsSuiRecord, modulus, 348, 16), F(FtsSuiRecord, inertia, 364, 16),
      F(FtsSuiRecord, n_pile, 380, 32), F(FtsSuiRecord, y0, 412, 32), F(FtsSuiRecord, m_head, 444, 32),
      F(FtsSuiRecord, m_max, 476, 32), F(FtsSuiRecord, m_tip, 508, 32), F(FtsSuiRecord, lm, 540, 32),
      F(FtsSuiRecord, q_all, 572, 32), F(FtsSuiRecord, sigl[1][3], 604 + 16 + 12, 4),
      F(FtsSuiRecord, pile_type, 636, 3), F(FtsSuiRecord, prc_class, 639, 3), F(FtsSuiRecord, error_design, 642, 1),
      F(FtsSuiRecord, error_check, 643, 1),
      F(FtsigyRecord, node_count, 0, 2), F(FtsigyRecord, length, 4, 4), F(FtsigyRecord, nodes[0].depth, 8, 4),
      F(FtsigyRecord, nodes[129].moment, 8 + 36 * 129 + 12, 4), F(FtsigyRecord, nodes[129].shear, 8 + 36 * 129 + 16, 4),
      F(FtsigyRecord, nodes[1].displacement, 8 + 36 + 4, 4), F(FtsigyRecord, nodes[1].rotation, 8 + 36 + 8, 4),
      F(KPsanRecord, length, 0, 4), F(KPsanRecord, d, 4, 12), F(KPsanRecord, t, 16, 12), F(KPsanRecord, ts, 28, 12),
      F(KPsanRecord, corrosion, 40, 24), F(KPsanRecord, ec, 64, 4), F(KPsanRecord, es, 68, 4),
      F(KPsanRecord, sigma_e, 72, 12), F(KPsanRecord, fc_design, 84, 12), F(KPsanRecord, f_steel, 96, 4),
      F(KPsanRecord, ae, 100, 12), F(KPsanRecord, as, 112, 12), F(KPsanRecord, ie, 124, 12), F(KPsanRecord, so, 136, 12),
      F(KPsanRecord, fb, 148, 12), F(KPsanRecord, fc_s, 160, 12), F(KPsanRecord, fd_s, 172, 12),
      F(KPsanRecord, tau_a, 184, 24), F(KPsanRecord, sc_s, 208, 12), F(KPsanRecord, st_s, 220, 12),
      F(KPsanRecord, ss_s, 232, 12), F(KPsanRecord, sigma_t_head, 244, 24), F(KPsanRecord, sigma_t_ground[0][1], 272, 4),
      F(KPsanRecord, sigma_c_head, 292, 24), F(KPsanRecord, sigma_c_ground, 316, 24), F(KPsanRecord, sigma_g, 340, 24),
      F(KPsanRecord, stress364, 364, 24), F(KPsanRecord, ratio_t, 388, 24), F(KPsanRecord, ratio_c, 412, 24),
      F(KPsanRecord, ratio_tau, 436, 24), F(KPsanRecord, h_depth, 460, 24), F(KPsanRecord, n_min, 484, 24),
      F(KPsanRecord, nl, 508, 12), F(KPsanRecord, nk[1][1][2], 532 + 48 + 8, 4), F(KPsanRecord, m_head[0][1], 628, 12),
      F(KPsanRecord, m_ground[1][0], 712 + 48, 12), F(KPsanRecord, q_head[1][1], 820 + 48, 12),
      F(KPsanRecord, force904, 904, 96), F(KPsanRecord, qd, 1000, 24), F(KPsanRecord, wf, 1024, 12),
      F(KPsanRecord, fc_l, 1036, 4), F(KPsanRecord, fc_s_last, 1040, 4), F(KPsanRecord, sfs, 1044, 4),
      F(KPsanRecord, ft_l, 1048, 8), F(KPsanRecord, ft_s, 1056, 8), F(KPsanRecord, pg, 1064, 16),
      F(KPsanRecord, ag, 1080, 16), F(KPsanRecord, tau_max, 1096, 24), F(KPsanRecord, bar_spacing, 1120, 8),
      F(KPsanRecord, bar_size, 1128, 2), F(KPsanRecord, bar_count, 1130, 2), F(KPsanRecord, group, 1132, 2),
      F(KPsanRecord, pile_list, 1134, 2), F(KPsanRecord, dia_no, 1136, 6), F(KPsanRecord, ground_group, 1143, 1),
      F(KPsanRecord, dt, 1144, 4), F(KPsanRecord, dia_no2, 1148, 6), F(KPsanRecord, pile_count, 1154, 6),
      F(KPsanRecord, h_count, 1160, 12), F(KPsanRecord, pile_type, 1174, 3), F(KPsanRecord, prc_class, 1177, 3),
      F(KPsanRecord, y_index, 1180, 2), F(KPsanRecord, x_index, 1184, 2), F(KPsanRecord, verdict, 1186, 2),
      F(KPsanRecord, point_name, 1188, 8), F(KPsanRecord, ng_codes, 1204, 8), F(KPsanRecord, incomplete, 1212, 1),
  });
  FtsSuiRecord s{};
  // This field is an integer among blocks of equal width; had it been a float, the same bytes
  // would not read back as 123456.
  s.sigl[1][3] = 123456;
  EXPECT_EQ(at<int32_t>(s, 604 + 16 + 12), 123456);
  KPsanRecord k{};
  // The first of three one-byte entries, so it alone must land on 1177.
  k.prc_class[0] = 6;
  k.verdict = -1;
  k.incomplete = 1;
  EXPECT_EQ(at<uint8_t>(k, 1177), 6);
  EXPECT_EQ(at<int16_t>(k, 1186), -1);
  EXPECT_EQ(at<uint8_t>(k, 1212), 1);
}

}  // namespace
