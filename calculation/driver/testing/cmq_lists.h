// Test support of the member-load routines: the special-load lists of a floor division put
// straight into the load masters' arrays, each with its zeroed spare record, as cmq_begin
// leaves them. cmq_reset frees them.
#pragma once

#include <vector>

#include "calculation/driver/cmq_masters.h"
#include "common/framework/fw_memory.h"

namespace calc_test {

inline void install_special(const std::vector<Tlist>& list) {
  CmqMasters& kj = cmq_state().kj;
  cmq_free_special();
  kj.tkj = static_cast<Tlist*>(iimalloc((list.size() + 1) * sizeof(Tlist)));
  for (size_t i = 0; i < list.size(); ++i) kj.tkj[i] = list[i];
  kj.tkj_count = static_cast<int32_t>(list.size());
}

inline void install_cant_special(const std::vector<Ctlst>& list) {
  CmqMasters& kj = cmq_state().kj;
  iifree(kj.ctkj);
  kj.ctkj = static_cast<Ctlst*>(iimalloc((list.size() + 1) * sizeof(Ctlst)));
  for (size_t i = 0; i < list.size(); ++i) kj.ctkj[i] = list[i];
  kj.ctkj_count = static_cast<int32_t>(list.size());
}

}  // namespace calc_test
