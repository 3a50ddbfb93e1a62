// OUT_MEMO (table 181): the output selection of a project, one record that the output
// program's selection dialog writes on every OK and reads when it opens. The basement
// diagram pages read their options from it too.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kOutMemoItems = 220;   // item rows 0..219 (row 220 has no check box)
inline constexpr int kOutMemoLines = 216;   // frame-line list entries the record has room for
inline constexpr int kOutMemoFloors = 16;   // floor list entries the record has room for
inline constexpr int kOutMemoCases = 7;     // basement load cases

struct OutMemo {
  uint8_t items[kOutMemoItems];  // +0: 1 when the row's check box was checked
  uint8_t zero220[36];
  int32_t start_page;            // +256: 1 when the edit held no number or one below 1
  int32_t paper_index;           // +260: index in the paper combo box, -1 none
  uint8_t lines[kOutMemoLines];  // +264: frame-line list entries, 1 = chosen for printing
  uint8_t floors[kOutMemoFloors];  // +480: floor list entries, 1 = chosen
  uint8_t margin;                // +496: as entered (0 for no number or one below 1)
  uint8_t zero497[3];
  uint8_t printer;               // +500: 1 when the output target was the printer
  uint8_t show_date;             // +501: check box 1201
  uint8_t keep;                  // +502: "設定を保存": restore these settings at the next opening
  uint8_t edition3;              // +503: 1 when the edition was その３
  uint8_t group_wise;            // +504: "グループ別"
  uint8_t axial;                 // +505: axial plan option "軸力を表示"
  uint8_t basement_diagrams;     // +506: basement stress diagrams on
  uint8_t basement_cases[kOutMemoCases];  // +507: the load cases of dialog 553, in its order
  uint8_t per_sheet;             // +514: figures a sheet: 1 one, 2 two, otherwise four
  uint8_t seismic_axial;         // +515: axial plan option "地震用軸力表示"
  uint8_t zero516[236];
};
static_assert(sizeof(OutMemo) == 752);
static_assert(offsetof(OutMemo, start_page) == 256);
static_assert(offsetof(OutMemo, paper_index) == 260);
static_assert(offsetof(OutMemo, lines) == 264);
static_assert(offsetof(OutMemo, floors) == 480);
static_assert(offsetof(OutMemo, margin) == 496);
static_assert(offsetof(OutMemo, printer) == 500);
static_assert(offsetof(OutMemo, show_date) == 501);
static_assert(offsetof(OutMemo, keep) == 502);
static_assert(offsetof(OutMemo, edition3) == 503);
static_assert(offsetof(OutMemo, group_wise) == 504);
static_assert(offsetof(OutMemo, axial) == 505);
static_assert(offsetof(OutMemo, basement_diagrams) == 506);
static_assert(offsetof(OutMemo, basement_cases) == 507);
static_assert(offsetof(OutMemo, per_sheet) == 514);
static_assert(offsetof(OutMemo, seismic_axial) == 515);

// An older layout kept the four flags of +500 at +200, the axial option of +505 at +204 and
// the nine basement bytes of +506 at +214; the data-version migration moves them.
inline constexpr size_t kOutMemoOlderFlags = 200;
inline constexpr size_t kOutMemoOlderAxial = 204;
inline constexpr size_t kOutMemoOlderBasement = 214;
inline constexpr size_t kOutMemoBasementBytes = 9;
