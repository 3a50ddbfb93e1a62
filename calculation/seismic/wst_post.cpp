// Stress step post-processing.
#include "calculation/seismic/wst_post.h"

#include <new>
#include <vector>

#include "common/storage/wfc_tables.h"
#include "common/tables/wt_ctl.h"
#include "common/tables/wt_elm.h"

namespace {
constexpr uint8_t kNoFloor = 255;
}  // namespace

int wst_post() {
  const int32_t count = wfc_rcnt(F_WT_CTL);
  std::vector<WtCtl> lines;
  try {
    lines.resize(static_cast<size_t>(count > 0 ? count : 0));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // A failed read of the line records also returns 0, with every ordinal left as it was.
  if (!lines.empty() && wfc_read(F_WT_CTL, 0, count, lines.data()) == -1) return 0;
  for (const WtCtl& line : lines) {
    uint8_t floor = kNoFloor, walls = 0, others = 0;  // byte-wide, as the field
    for (int32_t i = 0; i < line.walls + line.beams; ++i) {
      const int32_t rec = line.first_record + i;
      WtElm w{};
      // A record that is out of range or unreadable is passed over and uses up no ordinal.
      if (rec < 0 || rec >= wfc_rcnt(F_WT_ELM) || wfc_read(F_WT_ELM, rec, 1, &w) == -1) continue;
      // Both counts restart whenever the floor changes, so a floor's records must lie together
      // within the line, or its ordinals would repeat from 0.
      if (w.floor != floor) {
        walls = others = 0;
        floor = w.floor;
      }
      // Narrow members count with the walls: wall, girder, narrow on one floor get 0, 0, 1.
      if (w.kind == kWtElmWall || w.kind == kWtElmNarrow)
        w.ordinal = walls++;
      else
        w.ordinal = others++;
      wfc_writ(F_WT_ELM, rec, 1, &w);
    }
  }
  return 0;
}
