// Error overview: Error.dat of the project folder from the two error lists.
#include "output/shell/outp_errors.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/platform/files.h"
#include "common/storage/wfc_paths.h"
#include "output/report/ws_template.h"

namespace {

struct StepHeading {
  int32_t first, last;
  const char* text;
};

// The calculation steps by the thousands of their error codes; codes outside every range
// get no heading.
const StepHeading kStepHeadings[] = {
    {1000, 1999, "●開口分割\n"},
    {2000, 2999, "●壁自動\n"},
    {3000, 3999, "●床荷重分割\n"},
    {4100, 4199, "●杭の設計（入力データ）\n"},
    {5000, 5999, "●小梁荷重分割\n"},
    {6000, 6999, "●荷重計算\n"},
    {7000, 7999, "●計算イニシャライズ\n"},
    {8000, 8999, "●荷重計算\n"},
    {9000, 9999, "●軸力計算\n"},
    {10000, 10999, "●地震力用荷重\n"},
    {11000, 11999, "●地震力計算\n"},
    {12000, 12999, "●壁量・壁率（基準）\n"},
    {14000, 14999, "●壁量・壁率（基準案）\n"},
    {15000, 15999, "●剛性率変心率層間変形角\n"},
    {16000, 16999, "●剛性率変心率プリセット\n"},
    {17000, 17999, "●------------\n"},
    {18000, 18999, "●Ｐｓ算定Ａ\n"},
    {19000, 19999, "●Ｐｓ算定Ｂ\n"},
    {20000, 20999, "●応力計算\n"},
    {21000, 21999, "●梁断面検定\n"},
    {22000, 22999, "●柱断面検定\n"},
    {23000, 23999, "●終了処理\n"},
};

// The piece's leading decimal number (0 for text), held within the int32 range.
int32_t leading_code(const char* piece) {
  long long v = std::strtoll(piece, nullptr, 10);
  return static_cast<int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

// Copies one error list into out under its section heading; false when it cannot be opened.
bool copy_list(FILE* out, const char* path, const char* heading) {
  FILE* in = plat::file_open(path, "r");
  if (in == nullptr) return false;
  std::fputs(heading, out);
  char piece[kErrPieceBytes];
  while (std::fgets(piece, sizeof piece, in) != nullptr)
    outp_copy_error_file(out, leading_code(piece), piece);
  std::fclose(in);
  return true;
}

}  // namespace

OutpErrorState& outp_error_state() {
  static OutpErrorState state;
  return state;
}

void outp_error_reset() { outp_error_state() = OutpErrorState(); }

void outp_copy_error_file(FILE* out, int32_t code, const char* line) {
  int32_t& previous = outp_error_state().previous_code;
  // The heading whose range holds the code, at each new thousand and where a range within a
  // thousand (the pile design's hundred) begins or ends.
  auto heading = [](int32_t c) -> const char* {
    for (const StepHeading& h : kStepHeadings)
      if (c >= h.first && c <= h.last) return h.text;
    return nullptr;
  };
  const char* text = heading(code);
  if (text != nullptr && (code / 1000 != previous / 1000 || text != heading(previous))) std::fputs(text, out);
  std::fputs(line, out);
  previous = code;
}

int outp_build_error_list(int n) {
  char path[3][512];
  const char* names[3] = {"Error.dat", "Jerr.dat", "Cerr.dat"};
  for (int i = 0; i < 3; ++i) std::snprintf(path[i], sizeof path[i], "%szd%03d\\%s", wfc_datadir(), n, names[i]);
  plat::delete_file(path[0]);
  FILE* out = plat::file_open(path[0], "w");
  if (out == nullptr) return -1;
  int result = 0;
  if (!copy_list(out, path[1], "\n------------- 自動処理 -------------\n")) result += 10;
  if (!copy_list(out, path[2], "\n------------- 計算処理 -------------\n")) result += 1;
  // Report templates refused at this start, each named with its line.
  const std::vector<std::string>& templates = ws_state().problems;
  if (!templates.empty()) std::fputs("\n------------- 出力テンプレート -------------\n", out);
  for (const std::string& line : templates) std::fputs(line.c_str(), out);
  if (result == 11 && templates.empty()) std::fputs("\n   エラーはありません", out);
  std::fclose(out);
  return result;
}
