// Storey-wise table input: the tables with one record per level or per storey, their default
// records and their selection window.
#include "input/sty_storey_wise.h"

#include <cstring>

#include "common/storage/wfc_tables.h"
#include "common/tables/ki_hoxy.h"
#include "common/tables/ki_mc.h"
#include "common/tables/ki_mg.h"
#include "common/tables/ki_qi.h"
#include "common/tables/ki_wl.h"
#include "common/tables/o_wari.h"
#include "common/tables/s_s.h"
#include "common/tables/so_gp.h"
#include "common/tables/so_gs.h"
#include "common/tables/wind.h"

const StyStoryTable sty_story_tables[kStyStoryTables] = {
    {F_SO_GS, 0}, {F_KI_WL, 0}, {F_O_WARI, 0}, {F_S_S, 0},     {F_SO_GP, 0},
    {F_KI_MC, 1}, {F_KI_MG, 0}, {F_KI_QI, 0},  {F_KI_HOXY, 1}, {F_WIND, 1},
};

namespace {

// The thresholds and master numbers that both reinforcement choice tables start with.
constexpr int16_t kThresholds[3] = {120, 150, 180};
constexpr int16_t kMasters[4] = {1, 2, 3, 4};

// Applies fill to the record seen as a T; the record need not be aligned for T.
template <typename T, typename F>
void edit_as(void* record, F fill) {
  T r;
  std::memcpy(&r, record, sizeof r);
  fill(r);
  std::memcpy(record, &r, sizeof r);
}

template <typename T>
void set_thresholds(T& r) {
  for (int d = 0; d < 2; ++d)
    for (int i = 0; i < 3; ++i) r.threshold[d][i] = kThresholds[i];
}

}  // namespace

void sty_default_story_record(int16_t table, void* record) {
  switch (table) {
    case F_KI_WL:
      edit_as<KiWl>(record, [](auto& r) {
        r.concrete = 1;
      });
      break;
    case F_SO_GS:
      edit_as<SoGs>(record, [](auto& r) {
        r.beam_concrete = 1;
        r.slab_concrete = 1;
      });
      break;
    case F_KI_QI:
      edit_as<KiQi>(record, [](auto& r) {
        for (int d = 0; d < 2; ++d) r.weight[d] = r.ai[d] = r.ci[d] = r.qi[d] = 0.0f;
        r.direct = 0;
      });
      break;
    case F_S_S:
      edit_as<SS>(record, [](auto& r) {
        r.area = 0.00001f;  // a zero area would raise the check's warning on every level
        r.cantilever_area = 0.0f;
        r.computed = 1;
      });
      break;
    case F_O_WARI:
      edit_as<OWari>(record, [](auto& r) {
        float* f[8] = {r.beam_long_moment,   r.beam_long_shear,   r.beam_seismic_moment,   r.beam_seismic_shear,
                       r.column_long_moment, r.column_long_shear, r.column_seismic_moment, r.column_seismic_shear};
        for (float* pair : f) pair[0] = pair[1] = 1.0f;
      });
      break;
    case F_SO_GP:
      edit_as<SoGp>(record, [](auto& r) {
        r.dt[0] = r.dt[1] = 6.0f;
      });
      break;
    case F_WIND:
      edit_as<Wind>(record, [](auto& r) {
        for (int d = 0; d < 2; ++d) r.pressure[d] = r.force_coefficient[d] = r.area[d] = 0.0f;
      });
      break;
    case F_KI_MC:
      edit_as<KiMc>(record, [](auto& r) {
        set_thresholds(r);
        constexpr int16_t kWallMasters[4] = {1, 2, 3, 3};
        for (int d = 0; d < 2; ++d)
          for (int i = 0; i < 4; ++i) {
            r.shear_master[d][i] = kMasters[i];
            r.wall_master[d][i] = kWallMasters[i];
          }
      });
      break;
    case F_KI_MG:
      edit_as<KiMg>(record, [](auto& r) {
        set_thresholds(r);
        for (int d = 0; d < 2; ++d)
          for (int i = 0; i < 4; ++i) r.beam_master[d][i] = kMasters[i];
      });
      break;
    case F_KI_HOXY:
      edit_as<KiHoxy>(record, [](auto& r) {
        r.force[0] = r.force[1] = 0.0f;
      });
      break;
    default:
      break;
  }
}

int16_t sty_default_records() { return 0; }
int16_t sty_story_select(int16_t, int16_t, const char*) { return 0; }
int16_t sty_close_story_select() { return 0; }
