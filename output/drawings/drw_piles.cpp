// The pile chain and names shared by the pile elevation and the pile moment diagrams.
#include "output/drawings/drw_piles.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "common/storage/wfc_paths.h"

namespace {

constexpr int32_t kPileAtMiddle = 9999999;

const char* const kPileKinds[11] = {"",       "ＰＨＣ", "ＰＨＣ", "  Ｓ  ", " ＳＣ ", " 場所 ",
                                    " ＴＢ ", "ＰＲＣ", " ＨＣ ", "",       ""};

// Reads record index of table into out; on failure writes the line of format with the index.
template <typename T>
bool read_or_log(int16_t table, int32_t index, T& out, const char* format) {
  if (wfc_read(table, index, 1, &out) != -1) return true;
  char line[96];
  std::snprintf(line, sizeof line, format, index);
  wfc_log(line);
  return false;
}

}  // namespace

const char* drw_pile_kind_name(int kind) { return kind >= 0 && kind <= 10 ? kPileKinds[kind] : ""; }

double drw_longest_pile() {
  double longest = 0;
  const int32_t n = wfc_rcnt(F_FTS_SUI);
  FtsSuiRecord pile{};
  for (int32_t r = 0; r < n && wfc_read(F_FTS_SUI, r, 1, &pile) != -1; ++r) longest = std::max<double>(longest, pile.length);
  return longest;
}

bool drw_pile_chain(const ElmPiece& piece, bool diagram, DrwPileChain& out) {
  out = DrwPileChain{};
  if (piece.FOOT_GRP == 0) return false;
  if (!read_or_log(F_KSLIST, piece.FOOT_GRP - 1, out.list, "F_KSLIST Read Error Rec[%3d]\n")) {
    if (diagram) return false;
    out.list = KslistRecord{};
  }
  // A list without a foundation point has no pile to draw: a spread footing's list (the
  // foundation step makes points for pile caps only), a list the step has not reached yet, or
  // one whose record could not be read. There is no result record to read for it.
  if (out.list.point < 1) return false;
  if (!read_or_log(F_FTOUTP, out.list.point - 1, out.result, "MORVIN32: F_FTOUTP Read Error Rec[%3d]\n")) return false;
  // The pile record number is the low 16 bits of the field.
  const int16_t number = static_cast<int16_t>(out.result.ssui_rec);
  if (number == 0) {
    if (diagram) wfc_log("CONTINUE : outp.ssui = 0\n");
    return false;
  }
  return read_or_log(F_FTS_SUI, number - 1, out.pile, "F_FTS_SUI Read Error Rec[%3d]\n");
}

int32_t drw_pile_offset(const KslistRecord& list, const ElmPiece& piece) {
  return list.centre_position == kPileAtMiddle ? piece.OT[0] / 2 : list.centre_position;
}

bool DrwListPoints::at(const ElmPiece& piece, int32_t x, int32_t y, int32_t level, int k) {
  if (!read_) {
    read_ = true;
    places_.assign(static_cast<size_t>(std::max(wfc_rcnt(F_KSLIST), 0)) + 1, Place{});
    const GridState& g = outp_grid();
    auto e = std::make_unique<WlElm>();
    for (int direction = 0; direction < 2; ++direction)
      for (int32_t z = 0; z < g.nz; ++z)
        for (int32_t outer = 0; outer < (direction == 0 ? g.ny : g.nx); ++outer)
          for (int32_t inner = 0; inner < (direction == 0 ? g.nx : g.ny); ++inner) {
            const int32_t cx = direction == 0 ? inner : outer, cy = direction == 0 ? outer : inner;
            const bool runs = direction == 0 ? cx % 2 == 0 && cy % 2 == 1 : cx % 2 == 1 && cy % 2 == 0;
            if (!runs) continue;
            const int n = drw_read_element(cx, cy, z, *e);
            for (int p = 0; p < n; ++p) {
              const int32_t list = e->ELM[p].FOOT_GRP;
              if (list > 0 && static_cast<size_t>(list) < places_.size() && places_[static_cast<size_t>(list)].x < 0)
                places_[static_cast<size_t>(list)] = Place{cx, cy, z, p};
            }
          }
  }
  const int32_t list = piece.FOOT_GRP;
  if (list <= 0 || static_cast<size_t>(list) >= places_.size()) return true;  // no list the plan knows
  const Place& f = places_[static_cast<size_t>(list)];
  return f.x < 0 || (f.x == x && f.y == y && f.level == level && f.piece == k);
}
