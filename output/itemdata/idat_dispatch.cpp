// Item data dispatcher: routes an item code to its family builder, to its own walk, or to the
// common record loop over the item's listed table.
#include "output/itemdata/idat_dispatch.h"

#include <cstdint>

#include "output/itemdata/idat_basement.h"
#include "output/itemdata/idat_builders.h"
#include "output/itemdata/idat_calc_results.h"
#include "output/itemdata/idat_foundation.h"
#include "output/itemdata/idat_members.h"
#include "output/itemdata/idat_slots.h"
#include "output/report/item_work.h"

namespace {

struct CodeRange {
  int16_t first, last;
};

// A family builder and the item codes it builds; a new family is one more entry.
struct Family {
  int (*build)(int code, int row);
  const CodeRange* codes;
  int count;
};

constexpr CodeRange kFoundationCodes[] = {{63, 69},   {77, 77},   {108, 108}, {165, 165}, {168, 169},
                                          {172, 175}, {177, 178}, {601, 606}, {611, 611}};
constexpr CodeRange kCalcResultCodes[] = {{122, 128}, {131, 131}, {133, 137}, {141, 142},
                                          {150, 164}, {300, 309}, {311, 317}};
constexpr CodeRange kBasementCodes[] = {{199, 199}, {607, 610}};

template <int N>
constexpr Family family(int (*build)(int, int), const CodeRange (&codes)[N]) {
  return {build, codes, N};
}

const Family kFamilies[] = {
    family(idat_foundation, kFoundationCodes),
    family(idat_calc_results, kCalcResultCodes),
    family(idat_basement, kBasementCodes),
};

// The items that walk their tables themselves and set their own line count.
constexpr int16_t kWalkCodes[] = {600, 400, 401, 57, 60};

bool listed(const CodeRange* codes, int count, int code) {
  for (int k = 0; k < count; ++k)
    if (code >= codes[k].first && code <= codes[k].last) return true;
  return false;
}

IdatLineBuilder loop_builder(int code) {
  if (IdatLineBuilder b = idat_input_builder(code)) return b;
  if (IdatLineBuilder b = idat_sheet_builder(code)) return b;
  return idat_member_builder(code);
}

}  // namespace

int idat_dispatch(int code, int row) {
  for (const Family& f : kFamilies)
    if (listed(f.codes, f.count, code)) return f.build(code, row) == -1 ? -1 : 0;
  for (int16_t walk : kWalkCodes)
    if (code == walk) return idat_member_walk(code, row) == -1 ? -1 : 1;

  const IdatLineBuilder build = loop_builder(code);
  const ItemWork* w = itw_row(row);
  if (build == nullptr || w == nullptr) return -1;
  IdatLine l{code, row, 0, w->value_slots, 0};
  for (l.record = 0; l.record < l.records; ++l.record) {
    const int made = build(l);
    if (made < 0) return -1;  // the line count stays as the engine set it
    if (made > 0) ++l.line;
    if (made == kIdatLastLine) break;
  }
  idat_set_lines(row, l.line);
  return 1;
}
