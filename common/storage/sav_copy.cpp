// Table file copy through the platform's copy with expansion.
#include "common/storage/sav_copy.h"

#include <cstdint>
#include <string>

#include "common/platform/lzcopy.h"
#include "common/platform/text.h"
#include "common/storage/storage_hooks.h"
#include "common/storage/wfc_internal.h"

int sav_copy_file(const char* source, const char* target) {
  int64_t r = plat::lz_copy(source ? source : "", target ? target : "");
  if (r >= 0) return 0;
  const char* format = nullptr;
  switch (r) {
    case plat::LZ_READ:
    case plat::LZ_UNKNOWNALG: format = "認識できない[%s]->[%s]"; break;
    case plat::LZ_WRITE: format = "容量オーバー[%s]->[%s]"; break;
    case plat::LZ_GLOBALLOC:
    case plat::LZ_GLOBLOCK: format = "メモリー不足[%s]->[%s]"; break;
    default: break;  // a source or target that cannot be opened, a bad value: no box
  }
  if (format) storage_hooks().message_box(plat::sformat(format, source, target).c_str());
  return static_cast<int>(r);
}
