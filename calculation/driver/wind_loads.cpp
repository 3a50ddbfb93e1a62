// Wind loads.
#include "calculation/driver/wind_loads.h"

#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/platform/text.h"
#include "common/storage/wfc_paths.h"
#include "common/storage/wfc_tables.h"
#include "common/tables/jis_k.h"
#include "common/tables/kw_wind.h"
#include "common/tables/wind.h"
#include "common/tables/wkai.h"
#include "common/tables/wkibo.h"

namespace {

constexpr float kEntered = 0.0001f;  // an entered q or Cf above this replaces the computed one

struct Terrain {
  float Zb, ZG, alpha;
  float gf_low, gf_high;  // Gf for H <= 10 m and for H >= 40 m
  float gf_c, gf_k;       // between: (gf_c - gf_k H) / 150
};
constexpr Terrain kTerrains[4] = {
    {5, 250, 0.1f, 2.0f, 1.8f, 310, 1},
    {5, 350, 0.15f, 2.2f, 2.0f, 340, 1},
    {5, 450, 0.2f, 2.5f, 2.1f, 395, 2},
    {10, 550, 0.27f, 3.1f, 2.3f, 505, 4},
};

float gust_factor(const Terrain& t, float H) {
  if (H <= 10.0f) return t.gf_low;
  if (H < 40.0f) return (t.gf_c - t.gf_k * H) / 150.0f;
  return t.gf_high;
}

}  // namespace

int wind_by_storey() {
  // Deleted before the storey count is checked, so a building with fewer storeys, or none, keeps
  // no old records.
  wfc_del(F_KW_WIND);
  Wkibo wkibo{};
  JisK jis{};
  wfc_read(F_WKIBO, 0, 1, &wkibo);
  wfc_read(F_JIS_K, 0, 1, &jis);
  const int n = wkibo.above + wkibo.penthouse;
  if (n <= 0) return 0;
  // z_k: height of level k from the top, m.
  std::vector<float> z(static_cast<size_t>(n + 1));
  std::vector<Wkai> rows(static_cast<size_t>(n + 1));
  for (int p = 1; p <= n; ++p) wfc_read(F_WKAI, p, 1, &rows[static_cast<size_t>(p)]);
  for (int k = 0; k <= n; ++k) {
    float sum = 0.0f;
    // Adds the storeys below level k. Storeys of 3000 and 3500 mm with a 200 mm offset give z =
    // 6.7, 3.7 and 0.2 m.
    for (int p = k + 1; p <= n; ++p) sum += static_cast<float>(rows[static_cast<size_t>(p)].storey_height);
    z[static_cast<size_t>(k)] = sum / 1000.0f + static_cast<float>(jis.ground_offset) / 1000.0f;
  }
  // Mean of the two heights, turned from mm to m: 10000 and 9000 give 9.5.
  const float H = static_cast<float>(jis.height + jis.eaves_height) / 2000.0f;
  const bool known = jis.terrain >= 1 && jis.terrain <= 4;
  if (!known) wfc_logf("WIND terrain category (%d) error\n", jis.terrain);
  const Terrain t = known ? kTerrains[jis.terrain - 1] : Terrain{};
  const float gf = known ? gust_factor(t, H) : 0.0f;
  const float v0 = jis.wind_speed;
  for (int i = 0; i < n; ++i) {
    Wind w{};
    // A storey without a WIND record keeps zeros, so q and Cf are computed but the zero area makes
    // its force 0.
    if (i < wfc_rcnt(F_WIND)) wfc_read(F_WIND, i, 1, &w);
    KwWind rec{};
    // The storey's second name, cut between characters and always ended.
    const Wkai& row = rows[static_cast<size_t>(i + 1)];
    std::string_view name(row.storey_name, strnlen(row.storey_name, sizeof row.storey_name));
    std::memcpy(rec.NAME, name.data(), plat::sjis_cut_len(name, sizeof rec.NAME - 1));
    for (int j = 0; j < 2; ++j) {
      float q = 0.0f, cf = 0.0f;
      if (w.pressure[j] > kEntered) {
        q = w.pressure[j];
      } else if (known) {
        // H counts as at least Zb. Category 3 with H 20 and wind speed 34 gives Er about 0.912, Gf
        // 2.367 and q about 1365.
        const float Z = H > t.Zb ? H : t.Zb;
        const float Er = 1.7f * std::pow(Z / t.ZG, t.alpha);
        const float E = Er * Er * gf;
        q = 0.6f * E * v0 * v0;
      }
      if (w.force_coefficient[j] > kEntered) {
        cf = w.force_coefficient[j];
      } else if (known) {
        float kz = 1.0f;
        if (H > t.Zb) {
          // z[i] is the height of the storey's top, also held to at least Zb. In category 3, zi 10
          // and H 20 give kz about 0.758 and Cf about 1.006.
          const float zi = z[static_cast<size_t>(i)] > t.Zb ? z[static_cast<size_t>(i)] : t.Zb;
          kz = std::pow(zi / H, 2.0f * t.alpha);
        }
        cf = 0.8f * kz + 0.4f;
      }
      rec.Q[j] = q;
      rec.CF[j] = cf;
      rec.P[j] = q * cf * w.area[j] / 1000.0f;
    }
    wfc_writ(F_KW_WIND, i, 1, &rec);
  }
  return 0;
}
