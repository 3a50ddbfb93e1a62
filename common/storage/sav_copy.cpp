// Table file copy through the platform's copy with expansion.
#include "common/storage/sav_copy.h"

#include <cstdint>
#include <string>

#include "common/platform/lzcopy.h"
#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_internal.h"

// Runs the platform's expanding copy and reduces its result to 0 or the negative code.
// sav_copy_file builds on it: a failed code goes through sav_copy_failure, and a box appears only
// when that returns a text. Null paths are treated as empty strings throughout.
int sav_copy_quietly(const char* source, const char* target) {
  const int64_t r = plat::lz_copy(source ? source : "", target ? target : "");
  // A result of 5000 gives 0, a result of -3 stays -3.
  return r >= 0 ? 0 : static_cast<int>(r);
}

std::string sav_copy_failure(int code, const char* source, const char* target) {
  const char* format = nullptr;
  switch (code) {
    case plat::LZ_READ:
    case plat::LZ_UNKNOWNALG: format = "認識できない[%s]->[%s]"; break;
    case plat::LZ_WRITE: format = "容量オーバー[%s]->[%s]"; break;
    case plat::LZ_GLOBALLOC:
    case plat::LZ_GLOBLOCK: format = "メモリー不足[%s]->[%s]"; break;
    default: return "";  // a source or target that cannot be opened, a bad value: no box
  }
  return plat::sformat(format, source ? source : "", target ? target : "");
}

int sav_copy_file(const char* source, const char* target) {
  const int r = sav_copy_quietly(source, target);
  if (r == 0) return 0;
  const std::string text = sav_copy_failure(r, source, target);
  // The code goes back to the caller whether or not a box was shown.
  if (!text.empty()) storage_hooks().message_box(text.c_str());
  return r;
}
