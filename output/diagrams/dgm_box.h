// Bounded readers of the basement design's records for the printed basement pages: the
// BOX_OUTPUT result image and its BOX_INP input image, read at the byte places the pages
// use. Every count that indexes a fixed region is cut to that region, every node, member,
// entry and support number is checked against its table, and texts are read within their
// fields, so no record, however damaged, sends a read outside itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr int kBoxImageSize = 170252;   // BOX_OUTPUT record
constexpr int kBoxInputSize = 1120;     // BOX_INP record
constexpr int kBoxMaxNodes = 101;
constexpr int kBoxMaxCaseMembers = 104;
constexpr int kBoxMaxTableEntries = 13;
constexpr int kBoxMaxSupports = 30;
constexpr int kBoxMaxPointLoads = 11;
constexpr int kBoxCaseCount = 8;        // load cases 0..7, 7 the combination

// One member record (of a load case or of the load member table).
struct BoxMember {
  int node_i = 0, node_j = 0, kind = 0, code = 0;
  double q_i = 0, q_j = 0, m_i = 0, m_c = 0, m_j = 0;
  double dx_i = 0, dy_i = 0, dx_j = 0, dy_j = 0;  // cm
  double n = 0;
};

struct BoxRecord {
  std::vector<uint8_t> bytes;

  // Values at a byte place; 0 outside the image.
  float f32(size_t at) const;
  int16_t i16(size_t at) const;
  uint8_t u8(size_t at) const;
  // A zero-terminated text of at most field bytes.
  std::string text(size_t at, size_t field) const;
};

// Reads BOX_OUTPUT record index (0-based) and the BOX_INP record number (1-based): false
// when the record is not there or cannot be read.
bool box_read_output(int index, BoxRecord& out);
bool box_read_input(int number, BoxRecord& in);

std::string box_name1(const BoxRecord& out);  // the list's two texts
std::string box_name2(const BoxRecord& out);
int box_node_count(const BoxRecord& out);     // cut to 0..101
int box_member_count(const BoxRecord& out);   // members of each case, cut to 0..104
bool box_skipped(const BoxRecord& out);
int box_label_count(const BoxRecord& out);
int box_input_number(const BoxRecord& out);   // 1-based
int box_table_count(const BoxRecord& out);    // load member and result entries, cut to 0..13
int box_support_count(const BoxRecord& out);  // cut to 0..30
bool box_is_support(const BoxRecord& out, int node);
// Node n (1..node count): false, with zeros, for another number.
bool box_node(const BoxRecord& out, int n, double& x, double& y);
// Member m (0-based) of load case c, and entry m of the load member table.
BoxMember box_case_member(const BoxRecord& out, int c, int m);
BoxMember box_table_member(const BoxRecord& out, int m);
// Type code and 1-based number of entry m of the member result table.
int box_result_type(const BoxRecord& out, int m);
int box_result_number(const BoxRecord& out, int m);

// Input values.
int box_point_count(const BoxRecord& in);  // cut to 0..11
