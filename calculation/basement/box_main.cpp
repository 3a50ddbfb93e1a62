// The step loop over the basement lists and the input check of a list.
#include <cstdio>
#include <cstring>

#include "calculation/basement/box.h"
#include "calculation/basement/frame/frm_k5load.h"
#include "calculation/basement/frame/frm_model.h"
#include "calculation/driver/calc_progress.h"
#include "calculation/sections/bars/bar_tables.h"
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

  box_input_errors(in, masters_read, rbar_is_deformed, [&](int byte, uint8_t value, const char* text) {
    std::snprintf(b.message, sizeof b.message, "地下室の設計 リスト番号[%3d]　%s\n", static_cast<int>(b.list), text);
    calc_progress(b.message);
    h.error[byte] = value;
  });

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
