// Bounded readers of the basement result and input records.
#include "output/diagrams/dgm_box.h"

#include <algorithm>
#include <cstring>

#include "common/storage/wfc_tables.h"

namespace {

constexpr size_t kName1 = 0, kName1Field = 10, kName2 = 10, kName2Field = 20;
constexpr size_t kNodeCount = 74, kMemberCount = 80, kSkip = 92, kLabels = 94, kInputNumber = 100;
constexpr size_t kTableCount = 138, kSupportCount = 140, kSupports = 144;
// Nodes count from 1, so node 1 lies at 452 + 8 = 460 and node 101 at 1260. It ends at 1268, where
// the load page starts reading earth pressures.
constexpr size_t kNodes = 452, kNodeBytes = 8;
// A case block is exactly 104 members of 112 bytes (11648), so kBoxMaxCaseMembers and this stride
// must change together.
constexpr size_t kCaseMembers = 1460, kCaseBytes = 11648, kMemberBytes = 112;
constexpr size_t kTableMembers = 156212, kResults = 157718, kResultBytes = 592;
constexpr size_t kPointCount = 33;

template <typename T>
T get(const std::vector<uint8_t>& b, size_t at) {
  T v{};
  // The first test must come first: with a place beyond the end, the unsigned subtraction would
  // wrap to a huge size and pass. Copying the bytes also allows places that are not aligned for T.
  if (at <= b.size() && sizeof(T) <= b.size() - at) std::memcpy(&v, b.data() + at, sizeof(T));
  return v;
}

bool read_record(int16_t table, int index, int size, BoxRecord& r) {
  // Sized and zeroed before the checks, so an index out of range still leaves a full record that
  // reads as zeros.
  r.bytes.assign(static_cast<size_t>(size), 0);
  if (index < 0 || index >= wfc_rcnt(table)) return false;
  return wfc_read(table, index, 1, r.bytes.data()) != -1;
}

BoxMember member_at(const BoxRecord& r, size_t at) {
  BoxMember m;
  m.node_i = r.i16(at + 4);
  m.node_j = r.i16(at + 6);
  m.kind = r.i16(at + 8);
  m.code = r.i16(at + 10);
  m.q_i = r.f32(at + 40);
  m.q_j = r.f32(at + 48);
  m.m_i = r.f32(at + 52);
  m.m_c = r.f32(at + 56);
  m.m_j = r.f32(at + 60);
  m.dx_i = r.f32(at + 64);
  m.dy_i = r.f32(at + 68);
  m.dx_j = r.f32(at + 72);
  m.dy_j = r.f32(at + 76);
  m.n = r.f32(at + 80);
  return m;
}

// A negative count becomes 0, so loops over it do not run.
int cut(int v, int most) { return std::clamp(v, 0, most); }

}  // namespace

float BoxRecord::f32(size_t at) const { return get<float>(bytes, at); }
int16_t BoxRecord::i16(size_t at) const { return get<int16_t>(bytes, at); }
uint8_t BoxRecord::u8(size_t at) const { return get<uint8_t>(bytes, at); }
std::string BoxRecord::text(size_t at, size_t field) const {
  if (at >= bytes.size()) return std::string();
  const size_t n = std::min(field, bytes.size() - at);
  const char* p = reinterpret_cast<const char*>(bytes.data() + at);
  // A text that fills its field has no terminating zero; the bounded length stops it there, so the
  // first name cannot run on into the second at byte 10.
  return std::string(p, strnlen(p, n));
}

bool box_read_output(int index, BoxRecord& out) { return read_record(F_BOX_OUTPUT, index, kBoxImageSize, out); }
// Number 0 becomes index -1, which read_record refuses.
bool box_read_input(int number, BoxRecord& in) { return read_record(F_BOX_INP, number - 1, kBoxInputSize, in); }

std::string box_name1(const BoxRecord& out) { return out.text(kName1, kName1Field); }
std::string box_name2(const BoxRecord& out) { return out.text(kName2, kName2Field); }
int box_node_count(const BoxRecord& out) { return cut(out.i16(kNodeCount), kBoxMaxNodes); }
int box_member_count(const BoxRecord& out) { return cut(out.i16(kMemberCount), kBoxMaxCaseMembers); }
bool box_skipped(const BoxRecord& out) { return out.i16(kSkip) != 0; }
// Left uncut because the figures only compare it with 2 and index nothing by it.
int box_label_count(const BoxRecord& out) { return out.i16(kLabels); }
int box_input_number(const BoxRecord& out) { return out.i16(kInputNumber); }
int box_table_count(const BoxRecord& out) { return cut(out.i16(kTableCount), kBoxMaxTableEntries); }
int box_support_count(const BoxRecord& out) { return cut(out.i16(kSupportCount), kBoxMaxSupports); }

bool box_is_support(const BoxRecord& out, int node) {
  const int n = box_support_count(out);
  for (int k = 0; k < n; ++k)
    if (out.i16(kSupports + 2 * static_cast<size_t>(k)) == node) return true;
  return false;
}

bool box_node(const BoxRecord& out, int n, double& x, double& y) {
  x = y = 0;
  if (n < 1 || n > box_node_count(out)) return false;
  const size_t at = kNodes + kNodeBytes * static_cast<size_t>(n);
  x = out.f32(at);
  y = out.f32(at + 4);
  return true;
}

BoxMember box_case_member(const BoxRecord& out, int c, int m) {
  // The limit is the block's capacity, not the record's own member count; callers stop at
  // box_member_count. Case 7, member 0 lies at 1460 + 7 * 11648 = 82996.
  if (c < 0 || c >= kBoxCaseCount || m < 0 || m >= kBoxMaxCaseMembers) return BoxMember{};
  return member_at(out, kCaseMembers + kCaseBytes * static_cast<size_t>(c) + kMemberBytes * static_cast<size_t>(m));
}

BoxMember box_table_member(const BoxRecord& out, int m) {
  if (m < 0 || m >= kBoxMaxTableEntries) return BoxMember{};
  return member_at(out, kTableMembers + kMemberBytes * static_cast<size_t>(m));
}

int box_result_type(const BoxRecord& out, int m) {
  if (m < 0 || m >= kBoxMaxTableEntries) return 0;
  // Entries count from 0 here, unlike nodes: entry 1 has its type at 157718 + 592 + 6 = 158316.
  return out.i16(kResults + kResultBytes * static_cast<size_t>(m) + 6);
}

int box_result_number(const BoxRecord& out, int m) {
  if (m < 0 || m >= kBoxMaxTableEntries) return 0;
  return out.i16(kResults + kResultBytes * static_cast<size_t>(m) + 8);
}

// Eleven loads of 48 bytes from place 304 end at 832, within the 1120-byte input record; a stored
// count of 200 gives 11.
int box_point_count(const BoxRecord& in) { return cut(in.u8(kPointCount), kBoxMaxPointLoads); }
