// Member self-weights of the load step.
#include "calculation/driver/load_members.h"

#include "common/storage/wfc_tables.h"
#include "common/tables/wlist.h"

double load_wlist_rec(int32_t index) {
  WlistRecord rec{};
  if (index < 0 || wfc_read(F_WLIST, index, 1, &rec) == -1) return 0.0;
  // The finish weight per face is kept in the low 16 bits.
  const auto per_face = static_cast<int16_t>(rec.finish_load & 0xffff);
  return rec.finished_faces * per_face / 1000.0;
}
