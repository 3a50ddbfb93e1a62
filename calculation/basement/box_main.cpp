// The step loop over the basement lists and the input check of a list.
#include <cstdio>
#include <cstring>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_k5load.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/driver/calc_progress.h"
#include "common/storage/wfc_tables.h"

namespace {

BoxState g_box;

void report(const char* format) {
  BoxState& b = box_state();
  std::snprintf(b.message, sizeof b.message, format, static_cast<int>(b.list));
  calc_progress(b.message);
}

// The solver left every result array the extraction reads.
bool results_present() {
  const FrameModel& m = frm_model();
  for (int k = kFrmFoa; k <= kFrmFoo; k++)
    if (!m.list[k] && !m.table[k]) return false;
  return true;
}

void release_all() {
  frm_result_arrays(0);
  frm_analysis_arrays(0);
  frm_input_arrays(0);
}

}  // namespace

BoxState& box_state() { return g_box; }

void box_reset() {
  BoxState& b = g_box;
  std::memset(&b.inp, 0, sizeof b.inp);
  std::memset(&b.out, 0, sizeof b.out);
  std::memset(&b.mconc, 0, sizeof b.mconc);
  std::memset(&b.mtetsu, 0, sizeof b.mtetsu);
  b.list = 0;
  std::memset(b.message, 0, sizeof b.message);
  std::memset(b.weights, 0, sizeof b.weights);
  b.weight_count = 0;
  b.d = {};
  b.lateral_moment = 0;
  std::memset(b.extreme, 0, sizeof b.extreme);
}

// The record says 0 to 11; a larger byte would walk past the entries and the record (the
// input check refuses such a list before anything reads its loads).
int box_point_count(const BoxInp& inp) { return inp.point_count > kBoxPointLoads ? kBoxPointLoads : inp.point_count; }

bool box_has_member(const BoxInp& in, int kind) {
  const int n = in.spans;
  switch (kind) {
    case 1:
    case 3:
    case 6:
      return true;
    case 2:
      return n >= 2;
    case 4:
      for (int k = 0; k < n; k++)
        if (!((k == 0 && in.first_open == 1) || (k == n - 1 && in.last_open == 1))) return true;
      return false;
    default:
      return false;
  }
}

const char* box_member_name(int kind) {
  static const char* const name[] = {"", "左側壁", "中間壁", "右側壁", "頂版", "中版", "底版"};
  return kind >= 1 && kind <= kBoxKinds ? name[kind] : "";
}

int box_main() {
  BoxState& b = box_state();
  calc_progress("地下室の計算\n");
  wfc_del(F_BOX_OUTPUT);
  int32_t n = wfc_rcnt(F_BOX_INP);
  int32_t i = 0;
  for (int32_t j = 0; j < n; j++) {
    frm_forget_arrays();
    frm_input_arrays(1);
    std::memset(&b.inp, 0, sizeof b.inp);
    wfc_read(F_BOX_INP, j, 1, &b.inp);
    if (b.inp.run != 1) {
      frm_input_arrays(0);
      continue;
    }
    for (int p = 0; p < box_point_count(b.inp); p++) {
      b.inp.point[p].h_applied = 0;
      b.inp.point[p].v_applied = 0;
    }
    std::memset(&b.out, 0, sizeof b.out);
    b.list = static_cast<int16_t>(j + 1);
    if (box_check() == -1) {
      frm_input_arrays(0);
      continue;
    }
    // A list whose analysis stopped has no results to design from: it is reported and left
    // out like a list with an input error, and the output records stay without gaps.
    if (k5load() != 0 || !results_present()) {
      report("地下室の設計 リスト番号[%3d]　応力解析エラー\n");
      release_all();
      continue;
    }
    box_extract();
    BOX_dan();
    wfc_writ(F_BOX_OUTPUT, i, 1, b.out.bytes);
    wfc_writ(F_BOX_INP, j, 1, &b.inp);
    release_all();
    i++;
  }
  return 0;
}

int box_check() {
  BoxState& b = box_state();
  BoxInp& in = b.inp;
  BoxHead& h = b.out.head();
  std::memset(&b.mconc, 0, sizeof b.mconc);
  std::memset(&b.mtetsu, 0, sizeof b.mtetsu);
  // A master number 0 reads nothing and leaves the record zeroed; the check below reports it,
  // and a number that names no record as well (its zero stresses would design nothing).
  bool masters_read = in.concrete > 0 && in.steel > 0;
  if (in.concrete > 0 && wfc_read(F_MCONC, in.concrete - 1, 1, &b.mconc) == -1) masters_read = false;
  if (in.steel > 0 && wfc_read(F_MTETSU, in.steel - 1, 1, &b.mtetsu) == -1) masters_read = false;
  in.gamma_concrete = b.mconc.unit_weight;
  // The frame always divides every span and the height into 8 members.
  in.control = 1;
  in.span_divisions = 8;
  in.height_divisions = 8;
  in.base_level = 0.0f;

  if (!masters_read) {
    report("地下室の設計 リスト番号[%3d]　入力マスター番号エラー\n");
    h.error[0] = 1;
  }
  if (in.spans < 1 || in.spans > kBoxMaxSpans) {
    report("地下室の設計 リスト番号[%3d]　スパン数エラー\n");
    h.error[1] = 1;
  }
  // Lengths and the spring must be positive: a negative one is no frame, and spans such as
  // 2.0 and -2.0 would add up to 0 and divide the ground pressure by it.
  int spans = in.spans < kBoxMaxSpans ? in.spans : kBoxMaxSpans;
  for (int k = 0; k < spans; k++) {
    if (!(in.span[k] > 0.0f)) {
      report("地下室の設計 リスト番号[%3d]　スパン長エラー\n");
      h.error[3] = 2;
    }
  }
  if (!(in.height > 0.0f)) {
    report("地下室の設計 リスト番号[%3d]　高さエラー\n");
    h.error[3] = 2;
  }
  if (!(in.spring > 0.0f)) {
    report("地下室の設計 リスト番号[%3d]　支点の水平バネエラー\n");
    h.error[4] = 2;
  }

  // A member of no section carries nothing and the frame would not balance: the list names it
  // and stops, as it does for a span of no length. Only the members the box has are asked for.
  if (h.error[1] == 0)
    for (int kind = 1; kind <= kBoxKinds; kind++) {
      if (!box_has_member(in, kind) || in.thickness[kind - 1] > 0.0f) continue;
      std::snprintf(b.message, sizeof b.message, "地下室の設計 リスト番号[%3d]　部材厚さエラー：%sの厚さが %.1f cm\n",
                    static_cast<int>(b.list), box_member_name(kind), static_cast<double>(in.thickness[kind - 1]));
      calc_progress(b.message);
      h.error[5] = 2;
    }
  // The record holds 11 point loads; a count beyond them says loads were meant that are not
  // there, and is refused rather than cut to what fits.
  if (in.point_count > kBoxPointLoads) {
    std::snprintf(b.message, sizeof b.message, "地下室の設計 リスト番号[%3d]　集中荷重数エラー：%d（0～%d）\n",
                  static_cast<int>(b.list), static_cast<int>(in.point_count), kBoxPointLoads);
    calc_progress(b.message);
    h.error[2] = 1;
  }

  h.spans = in.spans;
  h.concrete = in.concrete;
  h.steel = in.steel;
  h.list = b.list;
  std::memcpy(h.name, in.name, sizeof h.name);
  std::memcpy(h.comment, in.comment, sizeof h.comment);
  for (uint8_t e : h.error)
    if (e != 0) return -1;

  if (in.term < 1 || in.term > 2) in.term = 1;
  if (in.snow < 1 || in.snow > 2) in.snow = 2;
  box_frame();
  box_loads();
  for (int p = 0; p < box_point_count(in); p++)
    if (box_point_outside(in, in.point[p])) {
      std::snprintf(b.message, sizeof b.message,
                    "地下室の設計 リスト番号[%3d]　集中荷重%2d は箱の外：計算に含めない\n", static_cast<int>(b.list),
                    p + 1);
      calc_progress(b.message);
    }
  if (box_floats(b.d.sum_w)) {
    std::snprintf(b.message, sizeof b.message,
                  "地下室の設計 リスト番号[%3d]　浮き上がり：重量 %.2f kN ≦ 浮力 %.2f kN\n", static_cast<int>(b.list),
                  b.d.weight, b.d.weight - b.d.sum_w);
    calc_progress(b.message);
  }
  return 0;
}
