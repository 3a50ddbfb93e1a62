// Timber data file: the totals, the per-storey result blocks, axial forces and the section checks.
#include <new>
#include <vector>

#include "input/timber/d2w_model.h"
#include "input/timber/d2w_read.h"
#include "input/timber/d2w_sections.h"

namespace {

TimberModel& d2w_totals_M() { return d2w_model(); }

// Block b of the selected copy, or a scratch block for the blocks beyond the five.
FloorResultBlock& block(int64_t b, FloorResultBlock& scratch) {
  return d2w_row(d2w_state().results, b, kD2wBlocks, scratch);
}

// The count line of the block sections, "%d %d %d": blocks and the line numbers L1 and L2.
void block_counts(D2wFile& f, int32_t& blocks, int32_t& l1, int32_t& l2) {
  blocks = l1 = l2 = 0;
  D2wScan(f).d(blocks).d(l1).d(l2).nl();
}

// A heap array section: its count line, the previous array released, a new one of count + 4
// records when the count is above 0 and the file can hold the records, then read_record for
// each. A count that cannot be had becomes 0 and the section's lines are left to the loader.
template <class T, class ReadRecord>
void read_array(D2wFile& f, std::vector<T>& array, int32_t& count, int lines, ReadRecord read_record) {
  int32_t n = 0;
  D2wScan(f).d(n).nl();
  std::vector<T>().swap(array);
  count = d2w_heap_count(f, n, lines);
  if (count == 0) return;
  try {
    array.assign(static_cast<size_t>(count) + 4, T{});
  } catch (const std::bad_alloc&) {
    count = 0;
    return;
  }
  for (int32_t k = 0; k < count; ++k) read_record(array[k]);
}

// Node records: the count replaces the one before; records beyond the table are read and dropped.
template <class Body>
void read_node_forces(D2wFile& f, Body body) {
  int32_t n = d2w_counted(f, d2w_state().node_forces, kD2wNodeForces, body);
  d2w_totals_M().node_force_count = n < kD2wNodeForces ? n : kD2wNodeForces;
}

}  // namespace

int d2w_sec_kz(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  TimberModel& m = d2w_totals_M();
  D2wScan(f).hd(m.total_result_int, 16).nl();
  D2wScan(f).g(m.total_result_real, 20).nl();
  D2wScan(f).hd(&m.total_result_int[16], 20).nl();
  D2wScan(f).hd(&m.total_result_int[36], 20).nl();
  return 0;
}

int d2w_sec_kaibubun(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  int32_t blocks = 0;
  D2wScan(f).d(blocks).nl();
  FloorResultBlock scratch{};
  d2w_rows(f, blocks, [&](int64_t b) {
    FloorResultBlock& r = block(b, scratch);
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 4; ++j) D2wScan(f).g(r.part_r[i][j], 16).nl();
  });
  return 0;
}

int d2w_sec_kkt(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  int32_t blocks, l1, l2;
  block_counts(f, blocks, l1, l2);
  FloorResultBlock scratch{};
  d2w_rows(f, blocks, [&](int64_t b) {
    FloorResultBlock& r = block(b, scratch);
    D2wScan(f).hd(r.block_i, 16).nl();
    for (int line = 0; line < 3; ++line) D2wScan(f).g(&r.block_r[20 * line], 20).nl();
  });
  // The direction and line lines that follow are left to the loader, which skips them.
  return 0;
}

int d2w_sec_kaihoucal2(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  int32_t blocks, l1, l2;
  block_counts(f, blocks, l1, l2);
  FloorResultBlock scratch{};
  d2w_rows(f, blocks, [&](int64_t b) {
    FloorResultBlock& r = block(b, scratch);
    for (int d = 0; d < 2; ++d) {
      D2wScan(f).hd(&r.dir_i[d][16], 16).nl();
      for (int line = 0; line < 3; ++line) D2wScan(f).g(&r.dir_r[d][60 + 20 * line], 20).nl();
    }
  });
  return 0;
}

int d2w_sec_kaitoori2(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  int32_t blocks, l1, l2;
  block_counts(f, blocks, l1, l2);
  FloorResultBlock scratch{};
  int16_t scratch_i[32] = {};
  float scratch_r[80] = {};
  d2w_rows(f, blocks, [&](int64_t b) {
    FloorResultBlock& r = block(b, scratch);
    for (int d = 0; d < 2; ++d)
      d2w_rows(f, d == 0 ? l2 : l1, [&](int64_t t) {
        int16_t* line_i = t < kD2wLines ? r.line_i[d][t] : scratch_i;
        float* line_r = t < kD2wLines ? r.line_r[d][t] : scratch_r;
        D2wScan(f).hd(&line_i[16], 16).nl();
        D2wScan(f).g(&line_r[40], 20).nl();
        D2wScan(f).g(&line_r[60], 20).nl();
      });
  });
  return 0;
}

int d2w_sec_dok(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  read_array(f, d2w_state().axial_transfer, d2w_totals_M().axial_transfer_count, 1, [&](AxialTransferRecord& r) {
    D2wScan(f).hd(r.i, 6).g(r.r[0]).g(r.r[2]).g(r.r[3]).skip_g(3).nl();
  });
  return 0;
}

int d2w_sec_ndf(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  read_node_forces(f, [&](NodeForceRecord& r) {
    D2wScan s(f);
    s.hd(r.n, 3).g(r.r, 5);
    for (int k : {44, 46, 47, 48, 49, 50, 45}) s.g(r.r[k]);
    s.skip_g(2).nl();
  });
  return 0;
}

int d2w_sec_nd2f(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  read_node_forces(f, [&](NodeForceRecord& r) {
    D2wScan(f).skip_hd(17).nl();
    D2wScan s(f);
    s.g(&r.r[53], 4).skip_g(7);
    for (int k : {5, 6, 7, 27, 28, 29}) s.g(r.r[k]);
    s.nl();
    D2wScan(f).g(&r.r[8], 14).skip_g(3).nl();
    D2wScan(f).g(&r.r[30], 14).skip_g(3).nl();
  });
  return 0;
}

int d2w_sec_cken(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  read_array(f, d2w_state().column_check, d2w_totals_M().column_check_count, 6, [&](ColumnCheckRecord& r) {
    D2wScan(f).g(r.r[0]).g(&r.r[2], 14).g(r.r[1]).nl();
    D2wScan(f).g(&r.r[16], 10).g(&r.r[28], 6).nl();
    D2wScan(f).g(&r.r[36], 6).g(&r.r[44], 6).skip_g(4).nl();
    D2wScan(f).g(&r.r[50], 12).hd(r.i, 4).nl();
    D2wScan(f).g(r.r2, 20).nl();
    D2wScan(f).hd(r.i2, 10).skip_g(10).nl();
  });
  return 0;
}

int d2w_sec_gken(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  read_array(f, d2w_state().beam_check, d2w_totals_M().beam_check_count, 92, [&](BeamCheckRecord& r) {
    float* R = r.r;
    D2wScan h1(f);
    for (int k : {0, 1, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 2, 27}) h1.g(R[k]);
    h1.nl();
    for (int k = 0; k < 5; ++k)
      D2wScan(f).g(&R[28 + 12 * k], 6).skip_g(2).g(&R[34 + 12 * k], 6).skip_g(2).nl();
    for (int line = 0; line < 3; ++line) D2wScan(f).g(&R[88 + 12 * line], 12).nl();
    int16_t* I = r.i;
    D2wScan(f).hd(I[0]).hd(I[1]).hd(I[2]).hd(I[3]).hd(I[8]).hd(I[4]).hd(I[5]).hd(I[6]).hd(I[7]).skip_hd().nl();
    D2wScan(f).hd(&I[9], 5).skip_hd(4).hd(r.i2[0]).nl();  // I14
    D2wScan h12(f);
    for (int k : {22, 23, 24, 25, 26, 7, 9, 124, 125}) h12.g(R[k]);
    h12.skip_g().hd(r.i2[1]).hd(r.i2[2]);  // I15, I16
    for (int k : {17, 18, 19, 20, 21, 126, 127}) h12.g(R[k]);
    h12.skip_hd().nl();
    for (BeamCheckBlock& b : r.block) {
      D2wScan(f).g(b.b, 13).skip_g().nl();
      D2wScan(f).g(&b.b[13], 12).skip_g(2).nl();
      D2wScan(f).g(&b.b[25], 6).skip_g(2).skip_hd(6).nl();
      for (int k = 0; k < 5; ++k)
        D2wScan(f).g(&b.b[31 + 12 * k], 6).skip_g(2).g(&b.b[37 + 12 * k], 6).skip_g(2).nl();
    }
  });
  return 0;
}

int d2w_sec_kabekei(int mode, D2wFile& f) {
  if (mode != 0) return 0;
  read_array(f, d2w_state().wall_shape, d2w_totals_M().wall_shape_count, 7, [&](WallShapeRecord& r) {
    for (auto& text : r.t) d2w_marked(f, kD2wLine, text);  // written ":%s"
    D2wScan(f).g(r.r, 15).skip_g().nl();
    D2wScan(f).g(&r.r[15], 10).skip_g(6).nl();
    D2wScan(f).hd(r.w[0]).hd(r.w[1]).hd(r.w2[0]).hd(r.w2[1]).hd(&r.w[2], 10).skip_hd(6).nl();
  });
  return 0;
}
